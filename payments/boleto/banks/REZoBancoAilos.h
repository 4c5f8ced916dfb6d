#pragma once
// The Ailos layout (bank 085): a 17-digit nosso número of the account with
// its digit and the title's number, the bar code and printed fields, the
// CNAB 400 remittance (detail "7" with its fine record "5"), the CNAB 240
// remittance (segments P, Q, R with a fine, S with messages), both return
// readers and the bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoAilos : public TREZoBancoClass {
public:
    explicit TREZoBancoAilos(TREZoBanco* banco);

    // The CNAB 240 batch's total and its R and S segments, cleared by the header.
    rtl::Currency ValorTotalLote240;
    int QtdeSegmentosR = 0, QtdeSegmentosS = 0;

    std::string GetLocalPagamento() override;
    std::string GetCodigoProtesto(TREZoTitulo& t) override;
    void ValidarDigitoConta() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    int CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                         const std::string& convenio) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
    void ZerarContadoresLote() override;

    // The account with its digit (8) and the title's number (9).
    std::string ComporNossoNumero(TREZoTitulo& t);

private:
    // The protest (code "1") or negativation ("2") date and days of a title.
    void DefinirDadosProtesto(TREZoTitulo& t, rtl::TDateTime& data, int& dias);
};

}  // namespace quarv::boleto
