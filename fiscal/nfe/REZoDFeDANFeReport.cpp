/*
 * Forms the common base of the NF-e printouts: it links a report to its TREZoNFe component,
 * refuses the print operations a report class doesn't implement, and prepares the pieces of text
 * and the values that layouts show. The link works both ways, so SetREZoNFe and the destructor
 * keep the component's side in step. The text helpers follow the report's option fields, and
 * through the component its configured line-break mark. ManterXProd brings several of them
 * together for the description of one item.
 */
#include "fiscal/nfe/REZoDFeDANFeReport.h"

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

const char* const kCRLF = "\r\n";

std::string digitos(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// Fills with zeros on the left up to n characters; a longer text is left as it is.
std::string zeros(std::string s, size_t n) {
    if (s.size() < n) s.insert(0, n - s.size(), '0');
    return s;
}

// Guards the item helpers that answer an index out of range with an empty result.
bool itemValido(const TNFe& n, int i) { return i >= 0 && i < n.Det.Count(); }

std::string replaceAll(std::string s, std::string_view de, std::string_view para, bool ignorarCaixa = false) {
    // The text to replace may come from the configuration, so an empty one is met here and leaves
    // s unchanged.
    if (de.empty()) return s;
    return rtl::StringReplace(s, de, para, ignorarCaixa ? rtl::rfReplaceAll | rtl::rfIgnoreCase : rtl::rfReplaceAll);
}

}  // namespace

std::string FormatarValorDANFE(double valor) { return rtl::FormatFloat(",0.00", valor); }

// Works on the digits alone, so a document already punctuated gives the same result. Example:
// 12345678000195 becomes 12.345.678/0001-95.
std::string FormatarCNPJouCPFDANFE(std::string_view documento) {
    std::string d = digitos(documento);
    if (d.size() == 14) return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
    // Restores leading zeros lost when the document was held as a number: 1234567890 becomes
    // 012.345.678-90. An empty document comes out as zeros.
    d = zeros(d, 11);
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
}

TREZoDFeDANFeReport::TREZoDFeDANFeReport() = default;

TREZoDFeDANFeReport::~TREZoDFeDANFeReport() {
    if (!FREZoNFe) return;
    // The component may have been given another report since, and that one must stay in place.
    if (FREZoNFe->DANFE() == this) FREZoNFe->SetDANFE(nullptr);
    FREZoNFe->DesligarImpressao(this);
}

void TREZoDFeDANFeReport::SetREZoNFe(TREZoDFe* componente) {
    TREZoNFe* novo = nullptr;
    if (componente) {
        novo = dynamic_cast<TREZoNFe*>(componente);
        // Thrown before anything is changed, so the earlier link survives a component of the wrong
        // type.
        if (!novo) throw EREZoNFeException("REZoDANFE.NFE deve ser do tipo TREZoNFe");
    }
    // Setting the same component again just makes this report the current one; LigarImpressao
    // isn't repeated. Null on an unlinked report ends here too.
    if (novo == FREZoNFe) {
        if (novo) novo->SetDANFE(this);
        return;
    }
    // The old component lets go before the new one is taken, so the report isn't registered with
    // two at once.
    if (FREZoNFe) {
        if (FREZoNFe->DANFE()) FREZoNFe->SetDANFE(nullptr);
        FREZoNFe->DesligarImpressao(this);
    }
    FREZoNFe = novo;
    if (novo) {
        novo->SetDANFE(this);
        novo->LigarImpressao(this);
    }
}

void TREZoDFeDANFeReport::ErroNaoImplementado(std::string_view operacao) const {
    // NomeClasse is virtual, so the message names the concrete report class.
    throw EREZoNFeException(std::string(operacao) + " não implementado em: " + NomeClasse());
}

// The print methods below do the same: a report class overrides those it supports, and the rest
// raise the error.
void TREZoDFeDANFeReport::ImprimirDANFE(TNFe*) { ErroNaoImplementado("ImprimirDANFE"); }

// Runs the normal printout with Cancelada set for its duration. The flag is cleared on success and
// on an exception, so a failed print doesn't turn the next one into a cancelled one.
void TREZoDFeDANFeReport::ImprimirDANFECancelado(TNFe* NFE) {
    Cancelada = true;
    try {
        ImprimirDANFE(NFE);
    } catch (...) {
        Cancelada = false;
        throw;
    }
    Cancelada = false;
}

void TREZoDFeDANFeReport::ImprimirDANFEResumido(TNFe*) { ErroNaoImplementado("ImprimirDANFEResumido"); }
void TREZoDFeDANFeReport::ImprimirDANFEPDF(TNFe*) { ErroNaoImplementado("ImprimirDANFEPDF"); }
void TREZoDFeDANFeReport::ImprimirDANFEPDF(rtl::TStream&, TNFe*) { ErroNaoImplementado("ImprimirDANFEPDF"); }
void TREZoDFeDANFeReport::ImprimirDANFEResumidoPDF(TNFe*) { ErroNaoImplementado("ImprimirDANFEResumidoPDF"); }
void TREZoDFeDANFeReport::ImprimirDANFEResumidoPDF(rtl::TStream&, TNFe*) {
    ErroNaoImplementado("ImprimirDANFEResumidoPDF");
}
void TREZoDFeDANFeReport::ImprimirEVENTO(TNFe*) { ErroNaoImplementado("ImprimirEVENTO"); }
void TREZoDFeDANFeReport::ImprimirEVENTOPDF(TNFe*) { ErroNaoImplementado("ImprimirEVENTOPDF"); }
void TREZoDFeDANFeReport::ImprimirEVENTOPDF(rtl::TStream&, TNFe*) { ErroNaoImplementado("ImprimirEVENTOPDF"); }
void TREZoDFeDANFeReport::ImprimirINUTILIZACAO(TNFe*) { ErroNaoImplementado("ImprimirINUTILIZACAO"); }
void TREZoDFeDANFeReport::ImprimirINUTILIZACAOPDF(TNFe*) { ErroNaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TREZoDFeDANFeReport::ImprimirINUTILIZACAOPDF(rtl::TStream&, TNFe*) {
    ErroNaoImplementado("ImprimirINUTILIZACAOPDF");
}

// Builds the PDF folder from the note being printed. With no component or no notes loaded there is
// nothing to build it from, and the path comes back unchanged.
std::string TREZoDFeDANFeReport::AplicarSeparadorPathPDF(std::string_view path) const {
    if (!FREZoNFe || FREZoNFe->NotasFiscais().Count() == 0) return std::string(path);
    int i = FIndexImpressaoIndividual;
    if (FREZoNFe->DANFE()) {
        std::string c = FREZoNFe->DANFE()->NomeClasse();
        // For these two classes the index counts from 1, so 1 means the first note.
        if (c == "TREZoNFeDANFEFR" || c == "TREZoNFeDANFCEFR") --i;
    }
    // An index out of range falls back to the first note, which exists because an empty list has
    // already returned.
    if (i < 0 || i >= FREZoNFe->NotasFiscais().Count()) i = 0;
    const TNFe& n = FREZoNFe->NotasFiscais()[i].NFe();
    auto& arq = FREZoNFe->Configuracoes().Arquivos();
    rtl::TDateTime data = arq.EmissaoPathNFe ? n.Ide.dEmi : rtl::Now();
    // Used as a folder name when AdicionarLiteral is on; models other than 55 and 65 take the
    // component's own name.
    std::string modelo = n.Ide.modelo == 55 ? "NFe" : n.Ide.modelo == 65 ? "NFCe" : FREZoNFe->GetNomeModeloDFe();
    return arq.GetPath(path, arq.AdicionarLiteral ? modelo : std::string(), n.Emit.CNPJCPF, n.Emit.IE, data,
                       FREZoNFe->GetNomeModeloDFe());
}

std::string TREZoDFeDANFeReport::CaractereQuebraDeLinha() const {
    if (FREZoNFe) return FREZoNFe->Configuracoes().WebServices().QuebradeLinha;
    return "|";
}

std::string TREZoDFeDANFeReport::SeparadorDetalhamentos() const {
    return QuebraLinhaEmDetalhamentos ? kCRLF : " - ";
}

std::string TREZoDFeDANFeReport::ManterCodigo(std::string_view scEAN, std::string_view scProd) const {
    std::string ean = rtl::Trim(scEAN);
    // "SEM GTIN" marks a product without a barcode, so the product's own code is printed then.
    if (ImprimeCodigoEan && !ean.empty() && ean != "SEM GTIN") return ean;
    return rtl::Trim(scProd);
}

std::string TREZoDFeDANFeReport::ManterNomeImpresso(std::string_view sXNome, std::string_view sXFant) const {
    if (ImprimeNomeFantasia && !sXFant.empty()) return std::string(sXFant);
    return std::string(sXNome);
}

// Gives the commercial unit and, on a second line, the taxable one. The quantities and unit prices
// below are stacked the same way, so the lines of the three columns match.
std::string TREZoDFeDANFeReport::ManterUnidades(std::string_view sUCom, std::string_view sUTrib) const {
    std::string r = rtl::Trim(sUCom), t = rtl::Trim(sUTrib);
    if (!t.empty()) r += kCRLF + t;
    return r;
}

std::string TREZoDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) const {
    std::string r = FormatarQuantidade(dQCom, true);
    // A taxable quantity of zero adds no second line.
    if (dQTrib > 0) r += kCRLF + FormatarQuantidade(dQTrib);
    return r;
}

std::string TREZoDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) const {
    std::string r = FormatarValorUnitario(dVCom);
    if (dVTrib > 0) r += kCRLF + FormatarValorUnitario(dVTrib);
    return r;
}

// Ends the text with one line-break mark when more additional information follows it, and with
// none otherwise. Example with the mark "|": "ABC" plus CRLF becomes "ABC|" if infCpl is filled,
// else "ABC".
std::string TREZoDFeDANFeReport::ManterInfAdFisco(const TNFe& n) const {
    std::string r = n.InfAdic.infAdFisco;
    if (r.size() >= 2 && r.compare(r.size() - 2, 2, kCRLF) == 0) r.resize(r.size() - 2);
    if (!r.empty() && (!n.InfAdic.infCpl.empty() || !n.InfAdic.obsCont.Empty() || !n.InfAdic.obsFisco.Empty() ||
                       !n.InfAdic.procRef.Empty())) {
        std::string lb = CaractereQuebraDeLinha();
        // The size is compared first because the subtraction would wrap around for a text shorter
        // than the mark.
        if (r.size() < lb.size() || r.compare(r.size() - lb.size(), lb.size(), lb) != 0) r += lb;
    }
    return r;
}

std::string TREZoDFeDANFeReport::TrataDocumento(std::string_view s) const {
    if (s.empty()) return {};
    // The length of the text as passed picks the label, so the document has to come as bare
    // digits.
    return (s.size() == 14 ? " CNPJ: " : " CPF: ") + FormatarCNPJouCPFDANFE(s);
}

std::string TREZoDFeDANFeReport::ManterinfAdProd(const TNFe& n, int i) const {
    if (ExibeInforAdicProduto != infDescricao || !itemValido(n, i)) return {};
    std::string t = rtl::Trim(n.Det[i].infAdProd);
    if (t.empty()) return {};
    // Case is ignored because the configured mark may contain letters. With " - " as separator,
    // "LOTE 1|VAL 2" comes out as " - LOTE 1 - VAL 2".
    t = replaceAll(t, CaractereQuebraDeLinha(), SeparadorDetalhamentos(), true);
    return SeparadorDetalhamentos() + t;
}

std::string TREZoDFeDANFeReport::ManterXPedNItemPed(const TNFe& n, int i) const {
    if (!ImprimeXPedNItemPed) return {};
    const TProd& p = n.Det.Items(i).Prod;   // an invalid index fails as the list does
    if (p.xPed.empty() && p.nItemPed.empty()) return {};
    // The semicolon stands for the separator, which the next line puts in. Order 77 and item 3
    // give " - N.Pedido = 77  N.Item = 3".
    std::string r = ";N.Pedido = " + p.xPed + "  " + "N.Item = " + p.nItemPed;
    return replaceAll(r, ";", SeparadorDetalhamentos());
}

std::string TREZoDFeDANFeReport::ManterInfCompl(const TNFe& n) const {
    return n.InfAdic.infCpl.empty() ? std::string() : n.InfAdic.infCpl + "; ";
}

namespace {

template <class L, class F>
std::string juntar(const L& lista, const std::string& lb, F texto) {
    if (lista.Empty()) return {};
    std::string r;
    for (int i = 0; i < lista.Count(); ++i) {
        if (i) r += lb;
        r += texto(lista[i]);
    }
    // The mark also closes the list, so whatever is appended starts on a new line: two entries
    // give "A: 1|B: 2| ". An empty list returned before this and adds nothing.
    return r + lb + " ";
}

}  // namespace

std::string TREZoDFeDANFeReport::ManterInfContr(const TNFe& n) const {
    if (!ImprimeInfContr) return {};
    return juntar(n.InfAdic.obsCont, CaractereQuebraDeLinha(),
                  [](const TobsItem& o) { return o.xCampo + ": " + o.xTexto; });
}

std::string TREZoDFeDANFeReport::ManterObsFisco(const TNFe& n) const {
    return juntar(n.InfAdic.obsFisco, CaractereQuebraDeLinha(),
                  [](const TobsItem& o) { return o.xCampo + ": " + o.xTexto; });
}

std::string TREZoDFeDANFeReport::ManterProcreferenciado(const TNFe& n) const {
    static const char* const origem[] = {"SEFAZ", "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL", "SECEX / RFB", "CONFAZ",
                                         "OUTROS"};
    return juntar(n.InfAdic.procRef, CaractereQuebraDeLinha(), [](const TprocRefCollectionItem& p) {
        // Values above 5 take the last entry, "OUTROS", instead of reading past the table.
        return "PROCESSO OU ATO CONCESSÓRIO Nº: " + p.nProc + " - ORIGEM: " +
               origem[std::min<int>(p.indProc, 5)];
    });
}

std::string TREZoDFeDANFeReport::ManterVprod(double dvDesc, double dVProd) const {
    // With ImprimeTotalLiquido on, a product of 100 with a discount of 10 shows 90.
    return FormatarValorDANFE(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

std::string TREZoDFeDANFeReport::ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST) const {
    // The normal regimes print the CST. The codes 02, 15, 53 and 61 print as CST under any regime;
    // everything else prints the CSOSN.
    if (dCRT == crtSimplesExcessoReceita || dCRT == crtRegimeNormal || dCST == cst02 || dCST == cst15 ||
        dCST == cst53 || dCST == cst61)
        return CSTICMSParaStr(dCST);
    return CSOSNParaStr(dCSOSN);
}

std::string TREZoDFeDANFeReport::ManterdvTotTrib(double v) const {
    // With the option off, the column shows a formatted zero and not a blank.
    return FormatarValorDANFE(ExibeTotalTributosItem ? v : 0.0);
}

// tipo is a set of bits added to the gross value: 2 takes off the discount, 4 adds other expenses,
// 1 or 8 adds freight and insurance. Example: product 100, discount 10, freight 5, insurance 1 and
// tipo 3 give 96; tipo 0 gives 100.
rtl::Currency TREZoDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& n, int i, int tipo) const {
    if (!itemValido(n, i)) return {};
    const auto& d = n.Det[i];
    rtl::Currency r = d.Prod.vProd;
    if (tipo & 2) {
        r = r - d.Prod.vDesc;
        if (ExibeICMSDesoneradoComoDesconto) r = r - d.Imposto.ICMS.vICMSDeson;
    }
    if (tipo & 4) r = r + d.Prod.vOutro;
    // Bits 1 and 8 are tested together, so freight and insurance are added once even when both are
    // set.
    if (tipo & (1 | 8)) r = r + d.Prod.vFrete + d.Prod.vSeg;
    return r;
}

rtl::Currency TREZoDFeDANFeReport::CalcularValorDescontoItem(const TNFe& n, int i) const {
    if (!itemValido(n, i)) return {};
    const auto& d = n.Det[i];
    // Follows the same option as the net value above, so discount and net value of an item agree.
    return ExibeICMSDesoneradoComoDesconto ? d.Prod.vDesc + d.Imposto.ICMS.vICMSDeson : d.Prod.vDesc;
}

rtl::Currency TREZoDFeDANFeReport::CalcularValorDescontoTotal(const TNFe& n) const {
    const auto& t = n.Total.ICMSTot;
    // The same rule applied to the note's totals, to match the sum of the item discounts.
    return ExibeICMSDesoneradoComoDesconto ? t.vDesc + t.vICMSDeson : t.vDesc;
}

std::string TREZoDFeDANFeReport::ManterXProd(const TNFe& n, int i) const {
    // Checked before the pieces are joined, because ManterXPedNItemPed lets the list fail on an
    // invalid index.
    if (!itemValido(n, i)) return {};
    return n.Det[i].Prod.xProd + ManterinfAdProd(n, i) + ManterXPedNItemPed(n, i);
}

}  // namespace quarv
