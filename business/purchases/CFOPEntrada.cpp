/*
 * Picks a four-digit CFOP by table lookup: the entry type and tax situation choose a row of twelve
 * codes, and the product type chooses the column. The rows hold in-state codes, and a purchase
 * from another state is normally moved up by 1000 at the end. SugerirCFOPEntrada drives this and
 * keeps no state between calls. CSTSubstituicao and RamoAtividadeCFOP turn raw text into values of
 * the form its SubstituicaoTributaria and RamoAtividade inputs take. The last two functions stand
 * apart from the lookup: one builds the CST texts on offer, the other checks a typed CST.
 */
#include "business/purchases/CFOPEntrada.h"

#include <array>

namespace quarv {

namespace {

using Linha = std::array<int, 12>;

// Builds a row for entry types whose code does not depend on the product, so callers can index it
// like any other row.
Linha todos(int c) {
    Linha l{};
    l.fill(c);
    return l;
}

// Same state, commerce, by entry type (PC ... RA): without and with substitution.
Linha geralComercio(int tipo, bool st) {
    // Position in a row is what coluna returns: 0 to 10 are the product types themselves and 11 is
    // type 99. A new code must keep all twelve positions aligned.
    static const Linha compra = {1102, 1101, 1101, 1101, 1101, 1101, 1101, 1556, 1551, 1933, 1101, 1949};
    static const Linha compraST = {1403, 1401, 1401, 1401, 1401, 1401, 1401, 1407, 1406, 1933, 1403, 1949};
    static const Linha consumo = {1556, 1556, 1556, 1556, 1556, 1556, 1556, 1556, 1551, 1933, 1556, 1949};
    static const Linha consumoST = {1407, 1407, 1407, 1407, 1407, 1407, 1407, 1407, 1551, 1933, 1407, 1949};
    static const Linha consignada = {1113, 1111, 1111, 1111, 1111, 1111, 1111, 1113, 1113, 1113, 1113, 1113};
    static const Linha transf = {1152, 1151, 1151, 1151, 1151, 1151, 1151, 1557, 1552, 1933, 1152, 1152};
    static const Linha transfST = {1409, 1408, 1408, 1408, 1408, 1408, 1408, 1557, 1552, 1933, 1409, 1409};
    static const Linha devol = {1202, 1201, 1201, 1201, 1201, 1201, 1201, 1202, 1553, 1933, 1202, 1202};
    static const Linha devolST = {1415, 1414, 1414, 1414, 1414, 1414, 1414, 1415, 1553, 1933, 1415, 1415};
    switch (tipo) {
    case 2: return st ? consumoST : consumo;
    case 4: return todos(1917);
    case 5: return consignada;
    case 6: return st ? transfST : transf;
    case 7: return todos(1904);
    case 8: return st ? devolST : devol;
    case 9: return todos(1910);
    default: return st ? compraST : compra;   // PC, CP, RD, RA
    }
}

// Fuel rows take no substitution flag, so the tax situation does not change the result here.
Linha combustivel(int tipo) {
    switch (tipo) {
    case 2: return {1653, 1653, 1653, 1653, 1653, 1653, 1653, 1653, 1653, 1933, 1653, 1949};
    case 3: return {1664, 1664, 1664, 1664, 1664, 1664, 1664, 1664, 1664, 1933, 1664, 1949};
    case 4: return todos(1917);
    case 5: return {1113, 1111, 1111, 1111, 1111, 1111, 1111, 1113, 1113, 1113, 1113, 1113};
    case 6: return {1659, 1658, 1658, 1658, 1658, 1658, 1658, 1659, 1659, 1933, 1659, 1949};
    case 7: return todos(1904);
    case 8: return {1661, 1660, 1660, 1660, 1660, 1660, 1660, 1662, 1662, 1661, 1662, 1949};
    case 9:
    // Differs from the default row only in column 7, which gives 1556 here and 1653 there.
    case 10: return {1652, 1651, 1651, 1651, 1651, 1651, 1651, 1556, 1551, 1933, 1651, 1949};
    default: return {1652, 1651, 1651, 1651, 1651, 1651, 1651, 1653, 1551, 1933, 1651, 1949};   // PC, CP
    }
}

// Expects an in-state code: 1102 becomes 2102. Applied to a code already in the 2000s it would
// give a 3000s one.
int outroEstado(int cfop) { return cfop + 1000; }

// Result stays within 0 to 11, which the unchecked indexing of the rows relies on. Type 99 maps to
// 11, and an unknown value such as 42 or -1 falls back to column 0.
int coluna(int tipoProduto) {
    if (tipoProduto == 99) return 11;
    return tipoProduto >= 0 && tipoProduto <= 10 ? tipoProduto : 0;
}

}  // namespace

bool CSTSubstituicao(const std::string& CSTICMS) {
    // With three or more characters the origin digit is skipped, so "060" gives "60"; a shorter
    // text is compared whole, so "60" matches too.
    const std::string c = CSTICMS.size() >= 3 ? CSTICMS.substr(1, 2) : CSTICMS;
    return c == "10" || c == "15" || c == "30" || c == "60" || c == "61";
}

// Only the first letter counts, in either case; empty text and other letters mean commerce.
int RamoAtividadeCFOP(const std::string& RamoComercial) {
    if (RamoComercial.empty()) return 0;
    const char c = RamoComercial[0];
    return c == 'I' || c == 'i' ? 1 : c == 'S' || c == 's' ? 2 : 0;
}

// The match is exact: "7" or "8b" is not recognised, since the leading zero and the capital letter
// are part of the model.
bool ModeloTransporte(const std::string& Modelo) {
    for (const char* m : {"57", "63", "67", "07", "08", "8B", "09", "10", "11", "26", "27"})
        if (Modelo == m) return true;
    return false;
}

int SugerirCFOPEntrada(const TSituacaoCFOPEntrada& s) {
    const int col = coluna(s.TipoProduto);
    // An entry type outside 0 to 10 is treated as 1, which lands in the default purchase rows.
    const int tipo = s.TipoEntrada >= 0 && s.TipoEntrada <= 10 ? s.TipoEntrada : 1;
    int cfop = 0;
    // The order of these branches is the precedence: a transport model wins over entry type,
    // product and fuel, and the Suframa return is tested before fuel.
    if (ModeloTransporte(s.Modelo)) {
        static const int transporte[3] = {1353, 1352, 1351};
        // Indexed by branch of activity, with anything outside 0 to 2 read as commerce: services
        // in the same state give 1351, from another state 2351.
        cfop = transporte[s.RamoAtividade >= 0 && s.RamoAtividade <= 2 ? s.RamoAtividade : 0];
    } else if (tipo == 8 && s.DevolucaoSuframa) {
        static const Linha suframa = {1204, 1203, 1204, 1203, 1203, 1203, 1203, 1202, 1553, 1933, 1202, 1202};
        cfop = suframa[static_cast<size_t>(col)];
    } else if (s.Combustivel) {
        cfop = combustivel(tipo)[static_cast<size_t>(col)];
    } else {
        // This row already holds 2000s codes, so it returns at once; reaching the final step would
        // add 1000 again. Substitution and branch of activity play no part in it.
        if (s.Interestadual && tipo == 10) {
            static const Linha rascunho = {2102, 2101, 2101, 2101, 2101, 2101, 2101, 2556, 2551, 2933, 2101, 2949};
            return rascunho[static_cast<size_t>(col)];
        }
        cfop = geralComercio(tipo, s.SubstituicaoTributaria)[static_cast<size_t>(col)];
        // The general rows are written for commerce, so industry swaps the resale codes for their
        // industrial counterparts. For example, type 1, product 0 with substitution from another
        // state goes 1403, then 1401, then 2401. Codes not listed, such as 1556, pass unchanged.
        if (s.RamoAtividade == 1) {
            switch (cfop) {
            case 1102: cfop = 1101; break;
            case 1152: cfop = 1151; break;
            case 1202: cfop = 1201; break;
            case 1403: cfop = 1401; break;
            case 1409: cfop = 1408; break;
            case 1415: cfop = 1414; break;
            default: break;
            }
            // Type 5 overrides whatever column was read, so industry gets 1111 for every product.
            if (tipo == 5) cfop = 1111;
        } else if (s.RamoAtividade == 2 && tipo == 5 && !s.SubstituicaoTributaria) {
            cfop = 1113;
        }
    }
    return s.Interestadual ? outroEstado(cfop) : cfop;
}

// The caller owns the returned list. Lines are added origin by origin, with the CSTs in table
// order inside each.
std::unique_ptr<rtl::TStringList> ListaCSTICMS() {
    static const char* const origens[9] = {
        "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8",
        "Estrangeira - Importação direta, exceto a indicada no código 6",
        "Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7",
        "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40%",
        "Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos",
        "Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
        "Estrangeira - Importação direta, sem similar nacional",
        "Estrangeira - Adquirida no mercado interno, sem similar nacional",
        "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento)"};
    struct CST {
        const char* codigo;
        const char* texto;
    };
    static const CST csts[15] = {
        {"00", " - Tributada integralmente"},
        {"02", " - Tributação monofásica própria sobre combustíveis"},
        {"10", " - Tributada e com cobrança do ICMS por substituição tributária"},
        {"15", " - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis"},
        {"20", " - Com redução de base de cálculo"},
        {"30", " - Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
        {"40", " - Isenta"},
        {"41", " - Não tributada"},
        {"50", " - Suspensão"},
        {"51", " - Diferimento"},
        {"53", " - Tributação monofásica sobre combustíveis com recolhimento diferido"},
        {"60", " - ICMS cobrado anteriormente por substituição tributária"},
        {"61", " - Tributação monofásica sobre combustíveis cobrada anteriormente"},
        {"70", " - Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
        {"90", " - Outras"}};
    auto l = std::make_unique<rtl::TStringList>();
    // The CST texts carry their own leading separator, so only the one after the code is added
    // here. Origin 0 with "40" starts "040 - Nacional" and ends " - Isenta".
    for (int o = 0; o < 9; ++o)
        for (const CST& c : csts) l->Add(std::to_string(o) + c.codigo + " - " + origens[o] + c.texto);
    return l;
}

bool CSTICMSEntradaValido(const std::string& CST) {
    // The length test comes first, so reading the first character and cutting off the rest always
    // have something to work on.
    if (CST.size() != 3 || CST[0] < '0' || CST[0] > '9') return false;
    const std::string c = CST.substr(1);
    // Wider than what ListaCSTICMS offers: 45, 80, 81 and 91 pass here, as does origin 9, so "945"
    // is accepted though no line shows it. A CST added to that list must be added here too, or it
    // would be rejected.
    for (const char* v : {"00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90", "91",
                          "02", "15", "53", "61"})
        if (c == v) return true;
    return false;
}

}  // namespace quarv
