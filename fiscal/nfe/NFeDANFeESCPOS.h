#pragma once
// The DANFCE (the consumer's printout of an NFC-e), the receipt of an NF-e
// event and the receipt of a disabled number range on a receipt printer:
// the receipt is written as lines of the printer's tag markup into its
// buffer, which the printer then prints.
#include <string>
#include <vector>

#include "fiscal/nfe/REZoNFeDANFEClass.h"

namespace dev {
class TREZoPosPrinter;
}

namespace quarv {

class TNFe;

class TREZoNFeDANFeESCPOS : public TREZoNFeDANFCEClass {
public:
    std::string NomeClasse() const override { return "TREZoNFeDANFeESCPOS"; }
    dev::TREZoPosPrinter* PosPrinter = nullptr;
    bool SuportaCondensado = true;

    // The full receipt (the event receipt when Cancelada is set).
    void ImprimirDANFE(TNFe* NFE = nullptr) override;
    // Without the item block.
    void ImprimirDANFEResumido(TNFe* NFE = nullptr) override;
    // The receipt of the component's event batch (cancellation, correction).
    void ImprimirDANFECancelado(TNFe* NFE = nullptr) override;
    void ImprimirEVENTO(TNFe* NFE = nullptr) override { ImprimirDANFECancelado(NFE); }
    // The receipt of the component's disablement response.
    void ImprimirINUTILIZACAO(TNFe* NFE = nullptr) override;
    // Free text lines, as the printer's report.
    void ImprimirRelatorio(const std::vector<std::string>& linhas, int copias = 1, bool cortar = true);

private:
    void PrepararImpressora();
    const TNFe& Nota(TNFe* nfe, bool exigirNota);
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
    const TNFe* FpNFe = nullptr;
};

}  // namespace quarv
