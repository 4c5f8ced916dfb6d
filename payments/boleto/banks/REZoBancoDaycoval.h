#pragma once
// The Daycoval layout (bank 707): a modulo-10 nosso-número digit over the
// carteira (and the agency, outside the short carteiras), its own bar code,
// the CNAB 400 remittance (detail, messages, one record per linked NF-e)
// and return, with the wallet modality (3, 4 or 6) taken from
// LayoutVersaoLote by the writer and LayoutVersaoArquivo by the reader.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoDaycoval : public TREZoBancoClass {
public:
    explicit TREZoBancoDaycoval(TREZoBanco* banco);

    // The modulo-10 digit with weights 2, 1, 2, 1 … from the rightmost digit
    // (Daycoval's and ABC Brasil's nosso número).
    static std::string DigitoModulo10(rtl::TREZoCalcDigito& calculo, const std::string& documento);

    // One record "4" for each NF-e linked to the title.
    void GerarRegistrosNFe400(TREZoTitulo& t, TListaRegistros& linhas);

    std::string GetLocalPagamento() override;
    std::string ComporCarteiraNossoNumero(TREZoTitulo& t) override;
    std::string GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) override;
    std::string LerNossoNumeroRetorno(const std::string& linha) override;
    int GetPosicaoNossoNumeroRetorno() override;
    int GetTamanhoNossoNumeroRetorno() override;
    void LerMotivosRejeicaoRetorno(const std::string& linha, TREZoTitulo& t) override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    std::string GetNomeArquivoRemessa() override;
};

}  // namespace quarv::boleto
