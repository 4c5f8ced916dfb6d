#pragma once
// The Pefisa layout (bank 174): nosso-número digit ("P" for remainder 1),
// the bar code's free field, printed fields, the CNAB 400 remittance whose
// detail runs to 710 characters (the beneficiary, the payer's e-mail, the
// further discounts and the divergent-payment fields) with its message
// record, the CNAB 400 return and the code tables; CNAB 240 is refused.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoPefisa : public TREZoBancoClass {
public:
    explicit TREZoBancoPefisa(TREZoBanco* banco);

    std::string GetLocalPagamento() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) override;
    std::string GetCodigoEspecieDocumento(TREZoTitulo& t) override;
    void ValidarDigitoAgencia() override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    bool TemCNAB240() const override { return false; }
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
