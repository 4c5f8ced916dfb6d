/*
 * Works out the four-digit CFOP of a goods item from the values it is given, with no database
 * access and nothing kept between calls. CFOPAutomatico checks the note kind, decides whether the
 * operation counts as inside the state, and then calls the function for that kind or settles the
 * simple kinds itself. The codes are chosen by product type, ICMS CST, destination and the fuel
 * and relief flags. Base codes are mostly those for the same state, with 1000 added for another
 * (5101 gives 6101). A result of 0 means that no code applies, so 1000 must not be added to it.
 */
#include "business/invoices/CFOPAutomatico.h"

#include "platform/rtl/Exception.h"

namespace quarv {

namespace {

bool produzido(const std::string& t) { return t == "01" || t == "03" || t == "04" || t == "05" || t == "06"; }

// The position of a product type in the list "00" .. "10", "99"; -1 outside it.
int posicaoTipo(const std::string& t) {
    // "99" takes place 11, right after "10", so that the position can index the twelve entries of
    // TCFOPSubstituicao::Interno. "11" to "19" pass the character test below and are turned away
    // by the n <= 10 check.
    if (t == "99") return 11;
    if (t.size() == 2 && t[0] >= '0' && t[0] <= '1' && t[1] >= '0' && t[1] <= '9') {
        const int n = (t[0] - '0') * 10 + (t[1] - '0');
        return n <= 10 ? n : -1;
    }
    return -1;
}

bool substituicao(const std::string& cst) {
    // A three-digit CST starts with the origin digit, so "060" is read as "60"; a two-digit one is
    // compared whole.
    const std::string c = cst.size() >= 3 ? cst.substr(1, 2) : cst;
    return c == "30" || c == "60" || c == "15" || c == "61";
}

bool modeloConsumidor(const std::string& m) { return m == "02" || m == "65"; }

// By destination 0/1/2; 0 for any other.
int porDestinacao(int d, int a, int b, int c) { return d == 0 ? a : d == 1 ? b : d == 2 ? c : 0; }

int venda(const TEntradaCFOP& e, const TRegrasCFOP& r, bool interno) {
    const std::string& t = e.TipoItem;
    const int n = posicaoTipo(t);
    if (n < 0) return 0;
    const bool consumidor = modeloConsumidor(e.Modelo);
    const int d = interno ? 0 : 1000;
    // A reference to a consumer note outranks fuel, relief and substitution; only an unknown
    // product type is settled earlier. When the note itself is of a consumer model, the flag is
    // ignored.
    if (!consumidor && e.ReferenciaConsumidor) return 5929 + d;
    if (e.Combustivel) {
        const int c = produzido(t) ? porDestinacao(e.Destinacao, 5653, 5652, 5651)
                                   : porDestinacao(e.Destinacao, 5656, 5655, 5654);
        // An unlisted destination gives 0 and has to stay 0; adding d regardless would turn it
        // into 1000.
        return c ? c + d : 0;
    }
    auto outros = [&](int padrao) {
        if (t == "02" || t == "07" || t == "10" || t == "99") return 5949 + d;
        if (t == "08") return 5551 + d;
        if (t == "09") return 5933 + d;
        return padrao;
    };
    // A relieved sale to the Manaus free zone or the free trade areas, from
    // the state or from another: the goods of third parties and those of
    // the shop's own production.
    if (e.Suframa) {
        if (t == "00" || t == "07") return 5110 + d;
        if (n >= 1 && n <= 6) return 5109 + d;
        return outros(0);
    }
    if (substituicao(e.ICMS_CST)) {
        // These codes are already complete for inside or outside the state, so d is not added. A
        // type "04" item with CST "060" on a consumer note has n = 4 and takes Interno[4], 5405 by
        // default; on another model in the same state it takes 5401.
        if (t == "00") return interno ? r.Substituicao.Interno[0] : r.Substituicao.Interestadual00;
        if (produzido(t)) return interno ? (consumidor ? r.Substituicao.Interno[n] : 5401) : 6401;
        return outros(0);
    }
    if (t == "00") return interno ? 5102 : (r.IndicadorIE == 2 ? 6108 : 6102);
    if (produzido(t)) return 5101 + d;
    return outros(0);
}

int devolucao(const TEntradaCFOP& e, bool st) {
    const std::string& t = e.TipoItem;
    int semST = 0, comST = 0, comb = 0;
    if (t == "00") semST = 5202, comST = 5411, comb = 5661;
    else if (produzido(t)) semST = 5201, comST = 5410, comb = 5660;
    else if (t == "02") semST = 5949, comST = 5949, comb = 5662;
    else if (t == "07") semST = 5556, comST = 5413, comb = 5662;
    else if (t == "08") semST = 5553, comST = 5412, comb = 5662;
    else if (t == "09" || t == "99") semST = 5949, comST = 5949, comb = 5662;
    else if (t == "10") semST = 5949, comST = 5949, comb = 5660;
    else return 0;
    // Still the same-state code: the caller adds the 1000. Fuel goes before substitution, so a
    // fuel item of type "00" gives 5661 whatever its CST.
    return e.Combustivel ? comb : st ? comST : semST;
}

int transferencia(const TEntradaCFOP& e, bool st, bool interno) {
    const std::string& t = e.TipoItem;
    if (posicaoTipo(t) < 0) return 0;
    int comb = 0;
    if (t == "00" || t == "02" || t == "99" || t == "07" || t == "08" || t == "09") comb = 5659;
    else comb = 5658;   // "10" and the produced types
    if (e.Combustivel) return interno ? comb : comb + 1000;
    // Outside the state the product type no longer matters: 6409 with substitution, 6152 without.
    if (!interno) return st ? 6409 : 6152;
    if (t == "00" || t == "02" || t == "10" || t == "99") return st ? 5409 : 5152;
    if (produzido(t)) return st ? 5408 : 5151;
    if (t == "07") return 5557;
    if (t == "08") return 5552;
    return 5933;   // "09"
}

int compra(const TEntradaCFOP& e, bool st, bool interno) {
    const std::string& t = e.TipoItem;
    const int d = interno ? 0 : 1000;
    int semST = 0, comST = 0, comb = 0;
    if (t == "00" || produzido(t) || t == "02" || t == "10" || t == "99") {
        semST = 1102, comST = 1403;
        comb = t == "00" ? 1652 : t == "99" ? 1949 : 1651;
    } else if (t == "07") {
        semST = 1556, comST = 1407, comb = 1653;
    } else if (t == "08") {
        semST = 1551, comST = 1406, comb = 1653;
    } else if (t == "09") {
        semST = 1933, comST = 1933, comb = 1652;
    } else {
        return 0;
    }
    // The SUFRAMA flag plays no part in a purchase, in the state or from outside.
    return (e.Combustivel ? comb : st ? comST : semST) + d;
}

int devolucaoCliente(const TEntradaCFOP& e, bool st, bool interno) {
    const std::string& t = e.TipoItem;
    const int n = posicaoTipo(t);
    if (n < 0) return 0;
    const int d = interno ? 0 : 1000;
    const bool grupoA = t == "00" || t == "01" || t == "02" || t == "07" || t == "08" || t == "10";
    const bool grupoB = n >= 3 && n <= 6;
    // Relief is tested first, then fuel, then substitution, so a relieved fuel item of type "00"
    // from the same state gives 1204 and not a fuel code.
    if (e.Suframa) {
        if (t == "00" || t == "02") return 1204 + d;
        if (t == "07" || t == "10" || t == "99") return 1202 + d;
        if (t == "08") return 1553 + d;
        if (t == "09") return 1933 + d;
        return 1203 + d;   // the produced types, "01" and "03" to "06"
    }
    if (e.Combustivel) {
        const int c = porDestinacao(e.Destinacao, 1662, 1661, 1660);
        return c ? c + d : 0;
    }
    // Types "09" and "99" are in neither group and end in 1949, with or without substitution.
    if (st) return (grupoA ? 1411 : grupoB ? 1410 : 1949) + d;
    return (grupoA ? 1202 : grupoB ? 1201 : 1949) + d;
}

int entrega(const TEntradaCFOP& e, bool interno) {
    const std::string& t = e.TipoItem;
    const int n = posicaoTipo(t);
    if (n < 0) return 0;
    const int d = interno ? 0 : 1000;
    if (n >= 3 && n <= 6) return 5116 + d;
    if (t == "09") return 5933 + d;
    if (t == "99") return 5949 + d;
    return 5117 + d;
}

}  // namespace

int CFOPAutomatico(const TEntradaCFOP& e, const TRegrasCFOP& r) {
    if (e.TipoNF < 0 || e.TipoNF > 10) throw rtl::Exception("Tipo de Nota Fiscal inválido");
    const bool mesmaUF = e.UF == r.UFEmpresa;
    // For kinds 0 and 8 a note of model "02" or "65" counts as inside the state even when the two
    // states differ, so d stays 0 for it.
    const bool interno =
        (e.TipoNF == 0 || e.TipoNF == 8) ? (modeloConsumidor(e.Modelo) || mesmaUF) : mesmaUF;
    const int d = interno ? 0 : 1000;
    const bool st = substituicao(e.ICMS_CST);
    switch (e.TipoNF) {
    case 0:
    case 8:
        return venda(e, r, interno);
    case 1: {
        const int c = devolucao(e, st);
        return c ? c + d : 0;
    }
    case 2:
        return 5919 + d;
    case 3:
        return transferencia(e, st, interno);
    case 4:
        return (e.Combustivel ? 5657 : 5904) + d;
    case 5:
        return compra(e, st, interno);
    case 6:
    case 9:
        return devolucaoCliente(e, st, interno);
    case 7: {
        const int c = porDestinacao(e.Destinacao, 1904, 1904, 1902);
        return c ? c + d : 0;
    }
    default:
        return entrega(e, interno);
    }
}

}  // namespace quarv
