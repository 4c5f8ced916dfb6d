#pragma once
// The Caixa Econômica Federal layout (bank 104, SIGCB): carteira "RG" or
// "SR" with who issues the boleto gives the modality that leads the nosso
// número; a beneficiary code of 6 digits with its check digit, or 7 without;
// the bar code composed whole here; CNAB 240 segments P, Q, R and S with the
// batch's own count and total; the CNAB 400 remittance with its message
// record; both return readers and the bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoCaixaEconomica : public TREZoBancoClass {
public:
    explicit TREZoCaixaEconomica(TREZoBanco* banco);

    // Amount and detail records of the CNAB 240 batch being written.
    rtl::Currency ValorTotalLote;
    int QuantidadeSegmentosLote = 0;

    // The two-digit modality (11, 14, 21, 24) of a title; a carteira other
    // than "RG"/"SR" is refused.
    std::string GetCodigoModalidade(TREZoTitulo& t);
    int GetModalidadeNumero(const std::string& carteira, TREZoTitulo& t);
    // "RG" for 11 and 14, "SR" for 21 and 24; any other modality is refused.
    std::string ModalidadeToCarteira(int modalidade);
    // The modality followed by the 15 nosso-número digits.
    std::string MontarNossoNumeroCompleto(TREZoTitulo& t);
    // The beneficiary code in 6 characters, or 7 with the 7-digit layout version.
    std::string FormatarCodigoCedente(const TREZoCedente& c);
    std::string CalcularDigitoCodigoCedente(TREZoTitulo& t);
    std::string MontarMensagensSegmentoR(TREZoTitulo& t);
    std::string MontarMensagensSegmentoS(TREZoTitulo& t);
    std::string CodigoLiquidacaoToDescricao(int codigo);
    // Whether the 7-digit beneficiary code is in use (layout 107/67, or 7).
    bool CodigoCedente7() const;

    std::string GetLocalPagamento() override;
    std::string GetCodigoAceiteSN(TREZoTitulo& t) override;
    void ValidarDigitoAgencia() override;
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
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
    void ZerarContadoresLote() override;

private:
    std::string carteiraConferida(TREZoTitulo& t);
    std::string codigoCedenteConferido();
};

}  // namespace quarv::boleto
