#pragma once
// The Sulcredi layout (bank 322): the nosso número after the convênio with
// its modulo-10 digit, the bar code and printed fields, the CNAB 240
// remittance (segments P, Q and R, counted while written and cleared by the
// trailer) and return, and the bank's code tables. CNAB 400 is the engine's.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoSulcredi : public TREZoBancoClass {
public:
    explicit TREZoBancoSulcredi(TREZoBanco* banco);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;

private:
    // "1" for a beneficiary whose carteira is not the simple one, else "2".
    std::string ObterFormaCadastramento(TREZoTitulo& t);
};

}  // namespace quarv::boleto
