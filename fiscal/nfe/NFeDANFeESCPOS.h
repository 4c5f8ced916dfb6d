#pragma once
// The DANFCE (the consumer's printout of an NFC-e), the receipt of an NF-e
// event and the receipt of a disabled number range on a receipt printer:
// the receipt is written as lines of the printer's tag markup into its
// buffer, which the printer then prints.
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"

namespace dev {
class TREZoPosPrinter;
}

namespace quarv {

class TNFe;
class TREZoNFe;
class TpagCollectionItem;

// Where the items' additional information goes.
enum TpcnInformacoesDeProduto { infNenhum, infDescricao, infSeparadamente };
// How the approximate taxes are printed.
enum TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };

class TREZoNFeDANFeESCPOS {
public:
    dev::TREZoPosPrinter* PosPrinter = nullptr;
    bool SuportaCondensado = true;
    TREZoNFe* REZoNFe = nullptr;

    // The printout settings.
    bool Cancelada = false;
    bool ImprimeNomeFantasia = false;
    bool ImprimeInfContr = true;
    TpcnTributos ImprimeTributos = trbNormal;
    rtl::Currency vTribFed, vTribEst, vTribMun;
    TpcnInformacoesDeProduto ExibeInforAdicProduto = infDescricao;
    bool ExibeICMSDesoneradoComoDesconto = false;
    bool ImprimeItens = true;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeEmUmaLinha = false;
    bool ImprimeQRCodeLateral = true;
    bool ImprimeLogoLateral = true;
    bool FormatarNumeroDocumento = true;
    bool ViaConsumidor = true;
    rtl::Currency vTroco;
    bool TrocoExpandido = false;
    // Lines "description|value" supplied by the caller in place of the note's.
    std::vector<std::string> FormasPagamento;
    std::string Logo, Sistema, Site;
    int NumCopias = 1;
    // The character that stands for a line break in the note's texts.
    std::string CaractereQuebraDeLinha = ";";

    // The full receipt (the event receipt when Cancelada is set).
    void ImprimirDANFE(const TNFe* nfe = nullptr);
    // Without the item block.
    void ImprimirDANFEResumido(const TNFe* nfe = nullptr);
    // The receipt of the component's event batch (cancellation, correction).
    void ImprimirDANFECancelado(const TNFe* nfe = nullptr);
    void ImprimirEVENTO(const TNFe* nfe = nullptr) { ImprimirDANFECancelado(nfe); }
    // The receipt of the component's disablement response.
    void ImprimirINUTILIZACAO(const TNFe* nfe = nullptr);
    // Free text lines, as the printer's report.
    void ImprimirRelatorio(const std::vector<std::string>& linhas, int copias = 1, bool cortar = true);

    // Helpers of the printouts (also used by the bases' other printouts).
    static std::string ManterCodigo(const std::string& cEAN, const std::string& cProd);
    std::string ManterDescricaoPagamentos(const TpagCollectionItem& pag) const;
    static std::string FormatarQuantidade(double q);
    static std::string FormatarValorUnitario(double v);

private:
    void PrepararImpressora();
    const TNFe& Nota(const TNFe* nfe, bool exigirNota);
    void MontarDANFCE(bool semItens);
    int W() const;
    std::string C() const;
    bool PodeUsarModoPagina() const;
    rtl::Currency Troco() const;
    void Add(const std::string& entrada);
    std::string QuebraLinhas(const std::string& t) const;
    std::string Logotipo() const;
    void MontarCabecalhoEmitente();
    void MontarTituloDANFCE();
    void MontarItens();
    void MontarTotais();
    void MontarPagamentos();
    void MontarConsultaChave();
    std::string ObterTextoQRCode();
    std::string MontarAvisosAmbienteContingencia(const std::string& preenchimento, bool comPreenchimento) const;
    std::string MontarConsumidor(int largura) const;
    std::string MontarIdentificacaoNFCe(int largura, bool lateral) const;
    std::string MontarMensagensFisco() const;
    std::string MontarBlocoQRCode(const std::string& qr, bool legenda) const;
    void MontarInformacoesContribuinte();
    void MontarTributosAproximados();
    void MontarRodape();
    void MontarDadosEvento();
    void MontarJustificativaEvento();
    void MontarTituloInutilizacao();
    void MontarDadosInutilizacao();
    std::string NumeroNota() const;
    rtl::Currency CalcularValorDescontoItem(int i) const;
    rtl::Currency CalcularValorDescontoTotal() const;
    const TNFe* FpNFe = nullptr;
};

}  // namespace quarv
