#pragma once
// The Banco Mercantil layout (bank 389): the 15-character full nosso número
// shared by the bar code, the printed boleto and the remittance, the CNAB 400
// remittance and the code tables the engine's CNAB 400 reader uses.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoMercantil : public TREZoBancoClass {
public:
    explicit TREZoBancoMercantil(TREZoBanco* banco);

    int GetTamanhoContaRetorno() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;

    // Agency (4), modality (2), carteira (2), number (6) and digit (1).
    std::string ComporNossoNumeroCompleto(TREZoTitulo& t);

private:
    // The beneficiary's two-character modality, "22" otherwise.
    std::string Modalidade() const;
};

}  // namespace quarv::boleto
