/*
 * Declares options, mostly public fields that a caller sets before printing, and the methods that
 * read them together with a TNFe to give texts, percentages or yes/no answers. Settings that
 * depend on one another are private and change through setters, which keep them consistent. The
 * sets choose which details appear, not in what order. The two classes are siblings under
 * TREZoDFeDANFeReport, so an option of one has no effect on the other, even where the names are
 * equal.
 */
#pragma once
// The two printout bases between the DANFE base and the concrete printouts:
// TREZoNFeDANFEClass (the NF-e DANFE: stub, item details of vehicles,
// medicines, weapons, fuels and traceability, tax percentages, payment and
// referenced-document texts) and TREZoNFeDANFCEClass (the NFC-e DANFCE:
// paper width, item lines, lateral QR code and logo, change, payment
// descriptions). Neither prints anything by itself.
#include <set>
#include <string>

#include "fiscal/nfe/REZoDFeDANFeReport.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "platform/rtl/StringList.h"

namespace quarv {

// A forward declaration is enough because the header uses the type just as a reference parameter.
class TpagCollectionItem;

// ManterVeiculos walks a std::set of these, which is sorted by value, so the order of declaration
// is the order of the printed vehicle details. Moving an entry moves its text.
enum TDetVeiculo : uint8_t {
    dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb, dv_nMotor,
    dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod,
    dv_cCorDENATRAN, dv_lota, dv_tpRest
};
// The lot, quantity and date values matter for layouts before 4; dm_vPMC applies to all layouts.
enum TDetMedicamento : uint8_t { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento : uint8_t { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel : uint8_t {
    dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
enum TDetRastro : uint8_t { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };
enum TDescricaoPagamento : uint8_t { icaTipo, icaBandeira, icaAutorizacao };

class TREZoNFeDANFEClass : public TREZoDFeDANFeReport {
public:
    TREZoNFeDANFEClass();
    std::string NomeClasse() const override { return "TREZoNFeDANFEClass"; }

    TImprimirUnidQtdeValor ImprimeValor = iuComercial;
    // Makes ManterVDesc return a percentage instead of an amount, so the column caption has to
    // match it.
    bool ImprimeDescPorPercentual = false;
    // Switches the five product-specific texts of ManterinfAdProd together; the sets below then
    // refine each of them.
    bool ImprimeDetalhamentoEspecifico = true;
    // Read by ManterColunaDesconto to decide whether a discount column is shown.
    TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
    TPosRecibo PosCanhoto = prCabecalho;
    TPosReciboLayout PosCanhotoLayout = prlPadrao;
    bool ExibeResumoCanhoto = true;
    std::string TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    bool ExibeDadosInscricaoSuframa = true;
    // Just part of the vehicle fields is on by default; for the other groups the full set is
    // selected.
    std::set<TDetVeiculo> DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab};
    std::set<TDetMedicamento> DetMedicamentos{dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC};
    std::set<TDetArmamento> DetArmamentos{da_tpArma, da_nSerie, da_nCano, da_descr};
    std::set<TDetCombustivel> DetCombustiveis{dc_cProdANP, dc_CODIF,     dc_qTemp,     dc_UFCons,
                                              dc_CIDE,     dc_qBCProd,   dc_vAliqProd, dc_vCIDE};
    std::set<TDetRastro> DetRastros{dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg};
    TpcnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
    // Anything but ptPersonalizado resets the custom percentage to 0.
    void SetTributosPercentual(TpcnPercentualTributos v);
    double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
    // Kept only while TributosPercentual is ptPersonalizado, else 0.
    void SetTributosPercentualPersonalizado(double v);
    bool ExpandirDadosAdicionaisAuto = false;
    // ManterPagamentos returns a text for eipAdicionais alone, so by default no payments appear in
    // the additional data.
    TpcnInformacoesDePagamento ExibeCampoDePagamento = eipNunca;
    bool Etiqueta = false;
    bool FormatarNumeroDocumento = true;
    bool ExibeCampoDuplicata = true;

    // inItem counts from 0; an index outside the items gives an empty string here and in the other
    // item methods of this class.
    std::string ManterinfAdProd(const TNFe& ANFe, int inItem) const override;
    virtual std::string ManterVeiculos(const TNFe& ANFe, int inItem) const;
    virtual std::string ManterMedicamentos(const TNFe& ANFe, int inItem) const;
    virtual std::string ManterArma(const TNFe& ANFe, int inItem) const;
    virtual std::string ManterCombustivel(const TNFe& ANFe, int inItem) const;
    virtual std::string ManterRastro(const TNFe& ANFe, int inItem) const;
    virtual double ManterVDesc(double dQCom, double dVUnCom, double dvDesc) const;
    virtual std::string ManterDocreferenciados(const TNFe& ANFe) const;
    virtual std::string ManterContingencia(const TNFe& ANFe) const;
    virtual std::string ManterICMSMonofasico(const TNFe& ANFe) const;
    virtual double ManterVTribPerc(double dVNF, double dVProd, double dVTotTrib) const;
    virtual std::string ManterValAprox(const TNFe& ANFe, int inItem) const;
    std::string ManterSuframa(const TNFe& ANFe) const;
    std::string ManterPagamentos(const TNFe& ANFe) const;

    // The point-of-sale additions.
    bool ManterColunaDesconto(double valor) const;
    std::string ManterProtocolo(const TNFe& ANFe) const;
    std::string ManterInformacoesDadosAdicionais(const TNFe& ANFe) const;

private:
    TpcnPercentualTributos FTributosPercentual = ptValorProdutos;
    // Other than 0 only while FTributosPercentual is ptPersonalizado; both setters keep to this,
    // so neither field should be written directly.
    double FTributosPercentualPersonalizado = 0;
};

class TREZoNFeDANFCEClass : public TREZoDFeDANFeReport {
public:
    TREZoNFeDANFCEClass();
    std::string NomeClasse() const override { return "TREZoNFeDANFCEClass"; }

    int LarguraBobina = 302;
    // A plain bool here, whereas the option of the same name in TREZoNFeDANFEClass is an
    // enumeration with a case for values above zero.
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    // The authorisation code is off by default and has to be added to the set to be printed.
    std::set<TDescricaoPagamento> DescricaoPagamentos{icaTipo, icaBandeira};
    bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
    void SetImprimeEmUmaLinha(bool v);
    bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
    void SetImprimeEmDuasLinhas(bool v);
    bool FormatarNumeroDocumento = true;
    rtl::Currency vTroco;
    bool ViaConsumidor = false;
    rtl::TStringList FormasPagamento;
    bool TrocoExpandido = false;

    virtual std::string ManterDescricaoPagamentos(const TpagCollectionItem& aPagto) const;

private:
    // Never true together with FImprimeEmDuasLinhas. Both start false, and each setter clears the
    // other flag when it sets its own.
    bool FImprimeEmUmaLinha = false;
    bool FImprimeEmDuasLinhas = false;
};

}  // namespace quarv
