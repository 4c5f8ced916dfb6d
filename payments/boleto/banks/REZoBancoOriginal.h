#pragma once
// The Banco Original layout (bank 212): the modulo-10 digit, the bar code of
// agency, carteira, operation and number, the printed fields, the CNAB 400
// remittance with its information record and the CNAB 400 return.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoOriginal : public TREZoBancoClass {
public:
    explicit TREZoBancoOriginal(TREZoBanco* banco);

    std::string GetLocalPagamento() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;

private:
    // "090", agency (4), agency digit (1) and operation (7).
    std::string CodigoBeneficiario() const;
};

}  // namespace quarv::boleto
