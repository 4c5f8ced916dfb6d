#pragma once
// TREZoDFeDANFeReport: the base of every NF-e / NFC-e printout. It links the
// printout to the NF-e component (whose DANFE it becomes), holds the options
// every DANFE kind shares, declares the print entry points (each answers
// "not implemented" until a printout overrides it) and the "Manter" texts
// that turn fields of the document into the texts of the item rows and of
// the additional-information box, so every layout prints them alike.
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoDFeReport.h"
#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/Currency.h"

namespace rtl {
class TStream;
}

namespace quarv {

class TNFe;
class TREZoDFe;
class TREZoNFe;

enum TpcnTributos : uint8_t { trbNenhum, trbNormal, trbSeparadamente };
enum TinfAdcProd : uint8_t { infNenhum, infDescricao, infSeparadamente };

class TREZoDFeDANFeReport : public TREZoDFeReport {
public:
    TREZoDFeDANFeReport();
    ~TREZoDFeDANFeReport() override;
    TREZoDFeDANFeReport(const TREZoDFeDANFeReport&) = delete;
    TREZoDFeDANFeReport& operator=(const TREZoDFeDANFeReport&) = delete;

    // The class name of the printout (messages and the PDF folder rule).
    virtual std::string NomeClasse() const { return "TREZoDFeDANFeReport"; }

    TREZoNFe* REZoNFe() const { return FREZoNFe; }
    // Raises "REZoDANFE.NFE deve ser do tipo TREZoNFe" for a component of
    // another kind (the link is kept); nullptr unlinks.
    void SetREZoNFe(TREZoDFe* componente);
    // Called by the component when it is destroyed.
    void ComponenteDestruido() { FREZoNFe = nullptr; }

    TpcnTipoImpressao TipoDANFE() const { return FTipoDANFE; }
    virtual void SetTipoDANFE(TpcnTipoImpressao v) { FTipoDANFE = v; }

    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = false;
    TpcnTributos ImprimeTributos = trbNormal;
    bool ExibeICMSDesoneradoComoDesconto = false;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ImprimeNomeFantasia = false;
    bool ImprimeXPedNItemPed = false;

    std::string Protocolo;
    bool Cancelada = false;
    rtl::Currency vTribFed, vTribEst, vTribMun;
    std::string FonteTributos;
    std::string ChaveTributos;

    // Which note and event the next printout takes: 0 or below every note of
    // the component's list, n the n-th; -1 single-document entry points, -2
    // events accumulated into one printout. Events count from 1 (0 reads 1).
    int FIndexImpressaoIndividual = 0;
    int FIndexImpressaoEventosIndividual = 0;

    // Print entry points (NFE: a document printed instead of the list).
    virtual void ImprimirDANFE(TNFe* NFE = nullptr);
    // Prints with Cancelada on, cleared again afterwards (also on failure).
    virtual void ImprimirDANFECancelado(TNFe* NFE = nullptr);
    virtual void ImprimirDANFEResumido(TNFe* NFE = nullptr);
    virtual void ImprimirDANFEPDF(TNFe* NFE = nullptr);
    virtual void ImprimirDANFEPDF(rtl::TStream& AStream, TNFe* NFE = nullptr);
    virtual void ImprimirDANFEResumidoPDF(TNFe* NFE = nullptr);
    virtual void ImprimirDANFEResumidoPDF(rtl::TStream& AStream, TNFe* NFE = nullptr);
    virtual void ImprimirEVENTO(TNFe* NFE = nullptr);
    virtual void ImprimirEVENTOPDF(TNFe* NFE = nullptr);
    virtual void ImprimirEVENTOPDF(rtl::TStream& AStream, TNFe* NFE = nullptr);
    virtual void ImprimirINUTILIZACAO(TNFe* NFE = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(TNFe* NFE = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(rtl::TStream& AStream, TNFe* NFE = nullptr);

    // The PDF folder by the component's file settings.
    std::string AplicarSeparadorPathPDF(std::string_view path) const override;

    // Texts
    virtual std::string SeparadorDetalhamentos() const;
    virtual std::string ManterCodigo(std::string_view scEAN, std::string_view scProd) const;
    virtual std::string ManterNomeImpresso(std::string_view sXNome, std::string_view sXFant) const;
    virtual std::string ManterUnidades(std::string_view sUCom, std::string_view sUTrib) const;
    virtual std::string ManterQuantidades(double dQCom, double dQTrib) const;
    virtual std::string ManterValoresUnitarios(double dVCom, double dVTrib) const;
    virtual std::string ManterInfAdFisco(const TNFe& ANFe) const;
    virtual std::string TrataDocumento(std::string_view sCNPJCPF) const;
    virtual std::string ManterinfAdProd(const TNFe& ANFe, int inItem) const;
    virtual std::string ManterXPedNItemPed(const TNFe& ANFe, int inItem) const;
    virtual std::string ManterInfCompl(const TNFe& ANFe) const;
    virtual std::string ManterInfContr(const TNFe& ANFe) const;
    virtual std::string ManterObsFisco(const TNFe& ANFe) const;
    virtual std::string ManterProcreferenciado(const TNFe& ANFe) const;
    virtual std::string ManterVprod(double dvDesc, double dVProd) const;
    virtual std::string ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST) const;
    virtual std::string ManterdvTotTrib(double dvTotTrib) const;

    // Values: bits of ATipoCalculo: 1 and 8 freight and insurance, 2
    // discount (and the relief when it counts as discount), 4 other costs.
    rtl::Currency CalcularValorLiquidoItem(const TNFe& ANFe, int inItem, int ATipoCalculo) const;
    rtl::Currency CalcularValorLiquidoItem(const TNFe& ANFe, int inItem) const {
        return CalcularValorLiquidoItem(ANFe, inItem, 15);
    }
    rtl::Currency CalcularValorDescontoItem(const TNFe& ANFe, int inItem) const;
    rtl::Currency CalcularValorDescontoTotal(const TNFe& ANFe) const;
    std::string CaractereQuebraDeLinha() const;
    std::string ManterXProd(const TNFe& ANFe, int inItem) const;

protected:
    // Raises "<operação> não implementado em: <classe>".
    [[noreturn]] void ErroNaoImplementado(std::string_view operacao) const;

private:
    TREZoNFe* FREZoNFe = nullptr;
    TpcnTipoImpressao FTipoDANFE = tiRetrato;
};

// Amounts as the printouts show them: ",0.00", comma decimals, full-stop
// thousands, whatever the machine's locale (1234.5 gives "1.234,50").
std::string FormatarValorDANFE(double valor);
inline std::string FormatarValorDANFE(rtl::Currency valor) { return FormatarValorDANFE(valor.ToDouble()); }
// A CNPJ (14 digits, "99.999.999/9999-99") or a CPF (else, "999.999.999-99"),
// its digits left-padded with zeros.
std::string FormatarCNPJouCPFDANFE(std::string_view documento);

}  // namespace quarv
