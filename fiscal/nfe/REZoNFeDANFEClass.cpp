/*
 * Builds the texts and percentages that a DANFE or DANFCE printout shows, from a TNFe and the
 * options of the report object. For an item, ManterinfAdProd joins the base text, the approximate
 * taxes and the details of vehicles, medicines, lots, weapons and fuel. For the whole note,
 * ManterInformacoesDadosAdicionais joins protocol, payments, references, contingency and other
 * texts and converts the line breaks last. The text helpers return an empty string when they have
 * nothing to print, so callers concatenate them without testing. The methods that build texts are
 * const; state changes only in the constructors and setters.
 */
#include "fiscal/nfe/REZoNFeDANFEClass.h"

#include <algorithm>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The line break of the finished text; until the last step the texts carry
// CaractereQuebraDeLinha() instead.
const char* const kCRLFClasse = "\r\n";

// Item indexes count from 0. The item methods test this first, so an index out of range gives an
// empty text and never reaches Det[i].
bool itemValidoClasse(const TNFe& n, int i) { return i >= 0 && i < n.Det.Count(); }

std::string dataCurta(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }
// In these masks "mm" is the month and "nn" the minutes.
std::string dataHora(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }
std::string mascara(const char* m, rtl::Currency v) { return rtl::FormatFloat(m, v.ToDouble()); }

// Entries of a detail text: "label" + value + separator each, the text
// starting with the separator once it has any.
class TDetalhes {
public:
    explicit TDetalhes(std::string sep) : sep_(std::move(sep)) {}
    // With ";" as separator, Add("LOTE: ", "A1") and Add("QTD: ", "2") make Texto() return ";LOTE:
    // A1;QTD: 2;".
    void Add(const std::string& label, const std::string& valor) { r_ += label + valor + sep_; }
    // Without entries the leading separator is left out too, so an item with no details adds
    // nothing to its description.
    std::string Texto() const { return r_.empty() ? std::string() : sep_ + r_; }
    // Gives direct access for text that has no label and value pair. Whoever appends here must add
    // the separator as well, or the next entry runs into it.
    std::string& Bruto() { return r_; }

private:
    std::string sep_;
    std::string r_;
};

// Tells in which unit a fuel is measured: 1 for kg, 2 for litres, 0 for a code in neither list.
// ManterCombustivel turns the result into the printed word. The search is linear, so the lists
// need no sorting, but a code present in both would count as kg.
int codigoANP(int c) {
    static const int kg[] = {210203001, 210203003, 210203004, 210203005};
    static const int litros[] = {320101001, 320101002, 320102001, 320102002, 320102003, 320102005, 320103001,
                                 320103002, 320103003, 320201001, 320301001, 320301002, 420102004, 420102005,
                                 420105001, 420201001, 420201003, 420301002, 810102001, 810102003, 810102004,
                                 820101001, 820101012, 820101013, 820101033, 820101034};
    if (std::find(std::begin(kg), std::end(kg), c) != std::end(kg)) return 1;
    if (std::find(std::begin(litros), std::end(litros), c) != std::end(litros)) return 2;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// TREZoNFeDANFEClass

TREZoNFeDANFEClass::TREZoNFeDANFEClass() = default;

void TREZoNFeDANFEClass::SetTributosPercentual(TpcnPercentualTributos v) {
    FTributosPercentual = v;
    if (v != ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

// The mode has to be set first: a value of 12.5 given while another mode is active is stored as 0
// and does not come back when ptPersonalizado is chosen later.
void TREZoNFeDANFEClass::SetTributosPercentualPersonalizado(double v) {
    FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? v : 0;
}

std::string TREZoNFeDANFEClass::ManterinfAdProd(const TNFe& n, int i) const {
    if (!itemValidoClasse(n, i)) return {};
    // The qualified call runs the base version; without the class name this method would call
    // itself without end. The approximate taxes stand outside the switch below and depend on
    // ExibeTotalTributosItem instead.
    std::string r = TREZoDFeDANFeReport::ManterinfAdProd(n, i) + ManterValAprox(n, i);
    if (ImprimeDetalhamentoEspecifico)
        r += ManterVeiculos(n, i) + ManterMedicamentos(n, i) + ManterRastro(n, i) + ManterArma(n, i) +
             ManterCombustivel(n, i);
    return r;
}

std::string TREZoNFeDANFEClass::ManterValAprox(const TNFe& n, int i) const {
    if (!itemValidoClasse(n, i) || !ExibeTotalTributosItem) return {};
    const auto& d = n.Det[i];
    double trib = d.Imposto.vTotTrib.ToDouble();
    if (trib == 0) return {};
    // The percentage refers to the product value, except in ptValorNF mode, where freight, other
    // costs, insurance, IPI and ICMS-ST are added. With taxes of 18 and products of 200 it is 9%;
    // with 20 of freight and 20 of IPI on top the base is 240 and it is 7.5%.
    double base = d.Prod.vProd.ToDouble();
    if (FTributosPercentual == ptValorNF)
        base = (d.Prod.vProd + d.Prod.vFrete + d.Prod.vOutro + d.Prod.vSeg + d.Imposto.IPI.vIPI +
                d.Imposto.ICMS.vICMSST)
                   .ToDouble();
    std::string r = SeparadorDetalhamentos() + "Val Aprox Tributos: " + FormatarValorDANFE(trib);
    // A base of zero would mean a division by zero, so then the amount is printed without a
    // percentage.
    if (base != 0) r += " (" + FormatarValorDANFE(trib * 100 / base) + "%)";
    return r;
}

std::string TREZoNFeDANFEClass::ManterVeiculos(const TNFe& n, int i) const {
    if (!itemValidoClasse(n, i)) return {};
    const TveicProd& v = n.Det[i].Prod.veicProd;
    // The chassis number decides whether the item is a vehicle at all; without it the other
    // vehicle fields are ignored.
    if (v.chassi.empty()) return {};
    TDetalhes t(SeparadorDetalhamentos());
    // A selected field is printed even when its value is empty, so its label then stands alone. A
    // new TDetVeiculo value needs a case here, as there is no default branch.
    for (TDetVeiculo m : DetVeiculos) {
        switch (m) {
        case dv_tpOp: t.Add("TIPO DA OPERAÇÃO: ", TipoOperacaoParaDescricao(v.tpOP)); break;
        case dv_chassi: t.Add("CHASSI: ", v.chassi); break;
        case dv_cCor: t.Add("CÓDIGO DA COR: ", v.cCor); break;
        case dv_xCor: t.Add("NOME DA COR: ", v.xCor); break;
        case dv_pot: t.Add("POTÊNCIA DO MOTOR: ", v.pot); break;
        case dv_cilin: t.Add("CILINDRADAS: ", v.Cilin); break;
        case dv_pesoL: t.Add("PESO LÍQUIDO: ", v.pesoL); break;
        case dv_pesoB: t.Add("PESO BRUTO: ", v.pesoB); break;
        case dv_nSerie: t.Add("NÚMERO DE SÉRIE: ", v.nSerie); break;
        case dv_tpComb: t.Add("COMBUSTÍVEL: ", CombustivelParaDescricao(v.tpComb)); break;
        case dv_nMotor: t.Add("NÚMERO DO MOTOR: ", v.nMotor); break;
        case dv_CMT: t.Add("CAP. MÁX. TRAÇÃO: ", v.CMT); break;
        case dv_dist: t.Add("DISTÂNCIA ENTRE EIXOS: ", v.dist); break;
        case dv_anoMod: t.Add("ANO DO MODELO: ", rtl::IntToStr(v.anoMod)); break;
        case dv_anoFab: t.Add("ANO DE FABRICAÇÃO: ", rtl::IntToStr(v.anoFab)); break;
        case dv_tpPint: t.Add("TIPO DE PINTURA: ", v.tpPint); break;
        case dv_tpVeic: t.Add("TIPO DE VEÍCULO: ", TipoVeiculoParaDescricao(v.tpVeic)); break;
        case dv_espVeic: t.Add("ESPÉCIE DO VEÍCULO: ", EspecieVeiculoParaDescricao(v.espVeic)); break;
        case dv_VIN: t.Add("VIN (CHASSI): ", VINParaDescricao(v.VIN)); break;
        case dv_condVeic: t.Add("CONDIÇÃO DO VEÍCULO: ", CondicaoVeiculoParaDescricao(v.condVeic)); break;
        case dv_cMod: t.Add("CÓDIGO MARCA MODELO: ", v.cMod); break;
        case dv_cCorDENATRAN: t.Add("CÓDIGO COR DENATRAN: ", CorVeiculoParaDescricao(v.cCorDENATRAN)); break;
        case dv_lota: t.Add("CAPACIDADE MÁXIMA DE LOTAÇÃO: ", rtl::IntToStr(v.lota)); break;
        case dv_tpRest: t.Add("RESTRIÇÃO: ", RestricaoVeiculoParaDescricao(v.tpRest)); break;
        }
    }
    return t.Texto();
}

std::string TREZoNFeDANFEClass::ManterMedicamentos(const TNFe& n, int i) const {
    if (!itemValidoClasse(n, i)) return {};
    const auto& meds = n.Det[i].Prod.med;
    if (meds.Empty()) return {};
    TDetalhes t(SeparadorDetalhamentos());
    for (int k = 0; k < meds.Count(); ++k) {
        const auto& m = meds[k];
        // From layout 4 on, the ANVISA registration is printed whatever DetMedicamentos holds, and
        // lot, quantity and dates come from the rastro group through ManterRastro. Older layouts
        // carry them in the medicine itself.
        if (n.infNFe.Versao >= 4) {
            t.Add("Registro ANVISA ", m.cProdANVISA);
        } else {
            if (DetMedicamentos.count(dm_nLote)) t.Add("LOTE: ", m.nLote);
            if (DetMedicamentos.count(dm_qLote)) t.Add("QTD: ", mascara(",0.000", m.qLote));
            if (DetMedicamentos.count(dm_dFab)) t.Add("FAB: ", dataCurta(m.dFab));
            if (DetMedicamentos.count(dm_dVal)) t.Add("VAL: ", dataCurta(m.dVal));
        }
        // Applies to both layouts; a price of zero counts as not informed and is left out.
        if (DetMedicamentos.count(dm_vPMC) && m.vPMC.ToDouble() > 0)
            t.Add("PMC: R$", FormatarValorDANFE(m.vPMC));
    }
    return t.Texto();
}

std::string TREZoNFeDANFEClass::ManterRastro(const TNFe& n, int i) const {
    // An empty selection ends here, before the item is read, which makes clearing DetRastros the
    // way to turn the lot texts off.
    if (!itemValidoClasse(n, i) || DetRastros.empty()) return {};
    const auto& rs = n.Det[i].Prod.rastro;
    if (rs.Empty()) return {};
    TDetalhes t(SeparadorDetalhamentos());
    // The lots follow one another in a single text, each with its selected fields in this fixed
    // order.
    for (int k = 0; k < rs.Count(); ++k) {
        const auto& r = rs[k];
        if (DetRastros.count(dr_nLote)) t.Add("LOTE: ", r.nLote);
        if (DetRastros.count(dr_qLote)) t.Add("QTD: ", mascara(",0.000", r.qLote));
        if (DetRastros.count(dr_dFab)) t.Add("FAB: ", dataCurta(r.dFab));
        if (DetRastros.count(dr_dVal)) t.Add("VAL: ", dataCurta(r.dVal));
        // The aggregation code is the one lot field skipped when empty; the others print their
        // label regardless.
        if (DetRastros.count(dr_cAgreg) && !r.cAgreg.empty()) t.Add("C.AGREGAÇÃO: ", r.cAgreg);
    }
    return t.Texto();
}

std::string TREZoNFeDANFEClass::ManterArma(const TNFe& n, int i) const {
    if (!itemValidoClasse(n, i)) return {};
    const auto& as = n.Det[i].Prod.arma;
    if (as.Empty()) return {};
    TDetalhes t(SeparadorDetalhamentos());
    for (int k = 0; k < as.Count(); ++k) {
        const auto& a = as[k];
        // Two texts cover the type: whatever is not taUsoPermitido is printed as restricted use.
        if (DetArmamentos.count(da_tpArma))
            t.Add("TIPO DE ARMA: ", a.tpArma == taUsoPermitido ? "0-USO PERMITIDO" : "1-USO RESTRITO");
        if (DetArmamentos.count(da_nSerie)) t.Add("No. SÉRIE ARMA: ", a.nSerie);
        if (DetArmamentos.count(da_nCano)) t.Add("No. SÉRIE CANO: ", a.nCano);
        if (DetArmamentos.count(da_descr)) t.Add("DESCRIÇÃO ARMA: ", a.descr);
    }
    return t.Texto();
}

std::string TREZoNFeDANFEClass::ManterCombustivel(const TNFe& n, int i) const {
    if (!itemValidoClasse(n, i)) return {};
    const auto& d = n.Det[i];
    const TComb& c = d.Prod.comb;
    // An ANP code of 0 means that the item is not a fuel, and neither pump readings nor ICMS texts
    // are printed for it.
    if (c.cProdANP == 0) return {};
    std::string sep = SeparadorDetalhamentos();
    TDetalhes t(sep);
    if (DetCombustiveis.count(dc_cProdANP)) t.Add("CÓD. PRODUTO ANP: ", rtl::IntToStr(c.cProdANP));
    if (DetCombustiveis.count(dc_CODIF) && !c.CODIF.empty()) t.Add("AUTORIZAÇÃO/CODIF: ", c.CODIF);
    if (DetCombustiveis.count(dc_qTemp) && c.qTemp.ToDouble() > 0)
        t.Add("QTD. FATURADA TEMP. AMBIENTE: ", mascara(",0.0000", c.qTemp));
    if (DetCombustiveis.count(dc_UFCons)) t.Add("UF DE CONSUMO: ", c.UFcons);
    // The three CIDE lines need a positive base quantity as well as their own switch, so an item
    // without CIDE shows no zero lines.
    if (c.CIDE.qBCProd.ToDouble() > 0) {
        if (DetCombustiveis.count(dc_qBCProd)) t.Add("BASE DE CÁLCULO CIDE: ", mascara(",0.0000", c.CIDE.qBCProd));
        if (DetCombustiveis.count(dc_vAliqProd)) t.Add("ALÍQUOTA CIDE: ", mascara(",0.0000", c.CIDE.vAliqProd));
        if (DetCombustiveis.count(dc_vCIDE)) t.Add("VALOR CIDE: ", FormatarValorDANFE(c.CIDE.vCIDE));
    }
    const Tencerrante& e = c.encerrante;
    // The pump readings depend on the nozzle number alone, not on DetCombustiveis. The pump number
    // is optional and left out when it is 0, while the tank is printed in any case.
    if (e.nBico > 0) {
        // A heading without a value, hence the raw append with its own separator.
        t.Bruto() += "ENCERRANTE" + sep;
        t.Add("BICO: ", rtl::IntToStr(e.nBico));
        if (e.nBomba > 0) t.Add("BOMBA: ", rtl::IntToStr(e.nBomba));
        t.Add("TANQUE: ", rtl::IntToStr(e.nTanque));
        t.Add("NO INÍCIO: ", mascara(",0.000", e.vEncIni));
        t.Add("NO FINAL: ", mascara(",0.000", e.vEncFin));
    }
    // 210203001 is in the first list and gives "kg", 320101001 gives "litros", and a code in
    // neither list gives the neutral "quantidade".
    int u = codigoANP(c.cProdANP);
    std::string unidade = u == 1 ? "kg" : u == 2 ? "litros" : "quantidade";
    const TICMS& icms = d.Imposto.ICMS;
    // Shared by CST 02 and CST 15. It is a lambda so that the text is formatted just for the two
    // cases that print it.
    auto proprio = [&] {
        return rtl::Format("ICMS nonofásico próprio: BC %s (em %s); Alíquota: R$ %4.4f; ICMS mono: R$ %s",
                           {mascara(",0.####", icms.qBCMono), unidade, icms.adRemICMS.ToDouble(),
                            FormatarValorDANFE(icms.vICMSMono)});
    };
    // The tax situation selects the single-phase ICMS text: 02 prints the own tax, 15 the own tax
    // and the retained one, 53 and 61 a fixed sentence on deferral or earlier collection. Other
    // situations add nothing, and DetCombustiveis has no influence here.
    switch (icms.CST) {
    case cst02: t.Bruto() += proprio() + sep; break;
    case cst15:
        t.Bruto() += proprio() + sep +
                     rtl::Format("ICMS monofásico sujeito a retenção: BC %s (em %s); Alíquota: R$ %4.4f; ICMS mono: R$ %s",
                                 {FormatarValorDANFE(icms.qBCMonoReten), unidade, icms.adRemICMSReten.ToDouble(),
                                  FormatarValorDANFE(icms.vICMSMonoReten)}) +
                     sep;
        break;
    case cst53:
        t.Bruto() += "ICMS monofásico sobre combustíveis diferido conforme Convênio ICMS 199/2022" + sep;
        break;
    case cst61:
        t.Bruto() += "ICMS monofásico sobre combustíveis cobrado anteriormente conforme Convênio ICMS 199/2022" + sep;
        break;
    default: break;
    }
    return t.Texto();
}

std::string TREZoNFeDANFEClass::ManterICMSMonofasico(const TNFe& n) const {
    const auto& t = n.Total.ICMSTot;
    std::string r;
    // Quantity or value is enough to print the part. The totals carry no product code to derive a
    // unit from, so the word "quantidade" is used.
    if (t.qBCMono.ToDouble() > 0 || t.vICMSMono.ToDouble() > 0)
        r += rtl::Format("ICMS nonofásico próprio: BC %s (em %s), ICMS mono: R$ %s",
                         {mascara(",0.###", t.qBCMono), "quantidade", FormatarValorDANFE(t.vICMSMono)}) +
             ";";
    if (t.qBCMonoReten.ToDouble() > 0 || t.vICMSMonoReten.ToDouble() > 0)
        r += rtl::Format("ICMS monofásico sujeito a retenção: BC %s (em %s), ICMS mono: R$ %s",
                         {mascara(",0.###", t.qBCMonoReten), "quantidade", FormatarValorDANFE(t.vICMSMonoReten)}) +
             ";";
    if (t.vICMSMonoRet.ToDouble() > 0)
        r += "ICMS monofásico sobre combustíveis cobrado anteriormente conforme Convênio ICMS 199/2022";
    if (!r.empty()) r += "; ";
    return r;
}

// Returns the discount as an amount or, with ImprimeDescPorPercentual, as a percentage of the
// gross value: 4 units at 50 with a discount of 10 give 10 * 100 / 200 = 5. In percentage mode the
// result is 0 unless all three arguments are positive, which also rules out a division by zero.
double TREZoNFeDANFEClass::ManterVDesc(double dQCom, double dVUnCom, double dvDesc) const {
    if (!ImprimeDescPorPercentual) return dvDesc;
    if (dQCom > 0 && dVUnCom > 0 && dvDesc > 0) return dvDesc * 100 / (dVUnCom * dQCom);
    return 0;
}

// Taxes of 30 on products of 150 in a note of 200 give 20 in ptValorProdutos mode and 15 in
// ptValorNF mode. The custom mode ignores the arguments. A base that is zero or negative gives 0.
double TREZoNFeDANFEClass::ManterVTribPerc(double dVNF, double dVProd, double dVTotTrib) const {
    switch (FTributosPercentual) {
    case ptValorProdutos: return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case ptValorNF: return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case ptPersonalizado: return FTributosPercentualPersonalizado;
    }
    return 0;
}

std::string TREZoNFeDANFEClass::ManterDocreferenciados(const TNFe& n) const {
    if (!ExibeDadosDocReferenciados || n.Ide.NFref.Empty()) return {};
    std::string r;
    // Writes the label when its kind first appears and then just the entry: two NF-e keys give
    // "NFe Ref.:(key1), (key2)". The label is searched for as a substring of the text so far, so
    // no label may be contained in another.
    auto parte = [&r](const std::string& label, const std::string& entrada) {
        if (r.empty()) r += label;
        else if (r.find(label) != std::string::npos) r += ", ";
        else r += ", " + label;
        r += "(" + entrada + ")";
    };
    for (int k = 0; k < n.Ide.NFref.Count(); ++k) {
        const auto& f = n.Ide.NFref[k];
        // The tests are independent of each other, so every kind of reference filled in an entry
        // is printed.
        if (!f.refNFe.empty()) {
            std::string d = rtl::SomenteNumeros(f.refNFe);
            // The model stands in digits 21 and 22 of the access key, after state, year and month,
            // and CNPJ. The length test keeps substr from throwing on a short key, which is then
            // labelled as an NF-e.
            std::string mod = d.size() >= 22 ? d.substr(20, 2) : std::string();
            parte(mod == "65" ? "NFCe Ref.:" : mod == "59" ? "CFe-SAT Ref.:" : "NFe Ref.:", FormatarChaveAcesso(f.refNFe));
        }
        if (!f.refCTe.empty()) parte("CTe Ref.:", FormatarChaveAcesso(f.refCTe));
        if (f.RefECF.modelo != ECFModRefVazio)
            parte("ECF Ref.:", "modelo: " + ModeloECFParaStr(f.RefECF.modelo) + " ECF: " + f.RefECF.nECF +
                                   " COO: " + f.RefECF.nCOO);
        if (!f.RefNF.CNPJ.empty())
            parte("NF Ref.:", "série: " + rtl::IntToStr(f.RefNF.serie) + " número: " + rtl::IntToStr(f.RefNF.nNF) +
                                  " emit: " + FormatarCNPJouCPFDANFE(f.RefNF.CNPJ) +
                                  " modelo: " + rtl::IntToStr(f.RefNF.modelo));
        if (f.RefNFP.nNF > 0)
            parte("NFP Ref.:", "série: " + rtl::IntToStr(f.RefNFP.serie) + " número: " + rtl::IntToStr(f.RefNFP.nNF) +
                                   " modelo: " + f.RefNFP.modelo + " emit: " + FormatarCNPJouCPFDANFE(f.RefNFP.CNPJCPF) +
                                   " IE: " + f.RefNFP.IE + " UF: " + CodigoUFParaUF(f.RefNFP.cUF));
    }
    return r.empty() ? r : r + SeparadorDetalhamentos();
}

std::string TREZoNFeDANFEClass::ManterContingencia(const TNFe& n) const {
    std::string lb = CaractereQuebraDeLinha();
    switch (n.Ide.tpEmis) {
    case teNormal: return {};
    case teDPEC:
        // A missing date or reason is printed as a single space, so both labelled lines stay in
        // place.
        return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL" + lb +
               "DATA/HORA INÍCIO: " + (n.Ide.dhCont == 0 ? std::string(" ") : dataHora(n.Ide.dhCont)) + lb +
               "MOTIVO CONTINGÊNCIA: " + (n.Ide.xJust.empty() ? std::string(" ") : n.Ide.xJust) + lb;
    // Every emission type other than normal and DPEC shares this general notice.
    default: return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS" + lb;
    }
}

std::string TREZoNFeDANFEClass::ManterSuframa(const TNFe& n) const {
    if (n.Dest.ISUF.empty() || !ExibeDadosInscricaoSuframa) return {};
    return "INSCRIÇÃO SUFRAMA: " + n.Dest.ISUF + CaractereQuebraDeLinha();
}

std::string TREZoNFeDANFEClass::ManterPagamentos(const TNFe& n) const {
    // The payments go into this text just for eipAdicionais; the other values of the option leave
    // it empty.
    if (ExibeCampoDePagamento != eipAdicionais || n.pag.Empty()) return {};
    std::string r = "Pagamento(s): (";
    for (int k = 0; k < n.pag.Count(); ++k) {
        if (k) r += ", ";
        r += FormaPagamentoParaDescricao(n.pag[k].tPag, n.pag[k].xPag) + " R$" + FormatarValorDANFE(n.pag[k].vPag);
    }
    return r + ")" + SeparadorDetalhamentos();
}

bool TREZoNFeDANFEClass::ManterColunaDesconto(double valor) const {
    switch (ImprimeDescAcrescItem) {
    case idaiNunca: return false;
    // A line without discount gets no column here, while the remaining option values show it even
    // for 0.
    case idaiComValor: return valor > 0;
    default: return true;
    }
}

std::string TREZoNFeDANFEClass::ManterProtocolo(const TNFe& n) const {
    // Covers notes issued on contingency forms that were authorised afterwards: status 100 means
    // use authorised. Before that there is no protocol to print.
    if ((n.Ide.tpEmis == teContingencia || n.Ide.tpEmis == teFSDA) && n.procNFe.cStat == 100)
        return "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + n.procNFe.nProt + " " + dataHora(n.procNFe.dhRecbto) +
               CaractereQuebraDeLinha();
    return {};
}

std::string TREZoNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& n) const {
    // The order of the calls is the order on paper.
    std::string r = ManterProtocolo(n) + ManterSuframa(n) + ManterPagamentos(n) + ManterDocreferenciados(n) +
                    ManterInfAdFisco(n) + ManterObsFisco(n) + ManterProcreferenciado(n) + ManterInfContr(n) +
                    ManterInfCompl(n) + ManterContingencia(n) + ManterICMSMonofasico(n);
    // Has to come last, since the helpers above write their breaks as CaractereQuebraDeLinha().
    // The replacement runs over the whole text, so the same mark inside free text of the note
    // becomes a line break too.
    return rtl::StringReplace(r, CaractereQuebraDeLinha(), kCRLFClasse, rtl::rfReplaceAll);
}

// ---------------------------------------------------------------------------
// TREZoNFeDANFCEClass

TREZoNFeDANFCEClass::TREZoNFeDANFCEClass() {
    FormularioContinuo = true;
    SetTipoDANFE(tiNFCe);
}

// The two layouts exclude each other: switching one on switches the other off. Switching one off
// leaves the other as it was, so both may be off.
void TREZoNFeDANFCEClass::SetImprimeEmUmaLinha(bool v) {
    FImprimeEmUmaLinha = v;
    if (v) FImprimeEmDuasLinhas = false;
}

void TREZoNFeDANFCEClass::SetImprimeEmDuasLinhas(bool v) {
    FImprimeEmDuasLinhas = v;
    if (v) FImprimeEmUmaLinha = false;
}

// Joins the selected parts in the order type, card brand, authorisation. The authorisation is
// added just when the payment has one, even if it is selected.
std::string TREZoNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem& p) const {
    try {
        std::string r;
        if (DescricaoPagamentos.count(icaTipo)) r += FormaPagamentoParaDescricao(p.tPag, p.xPag) + " ";
        if (DescricaoPagamentos.count(icaBandeira)) r += BandeiraCartaoParaDescricao(p.tBand) + " ";
        if (DescricaoPagamentos.count(icaAutorizacao) && !p.cAut.empty()) r += "- Aut: " + p.cAut;
        return r;
    } catch (const std::exception&) {
        // When a description throws, the text built so far is dropped with the try block and the
        // payment type alone is returned, whatever DescricaoPagamentos selects. A failing card
        // brand thus does not stop the printout.
        return FormaPagamentoParaDescricao(p.tPag, p.xPag) + " ";
    }
}

}  // namespace quarv
