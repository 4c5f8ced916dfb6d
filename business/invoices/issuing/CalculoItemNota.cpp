/*
 * Works out tax bases and tax values for one item or service row, returning each result without
 * storing it. Most value functions read a base column of the record, so the caller must write a
 * base back before asking for its value. For an import the order is II, IPI, PIS and COFINS, then
 * ICMS, whose base contains them all; for other items PIS and COFINS come after the ICMS and its
 * relief, which they deduct. The CST or CSOSN picks the branch, and a code that matches none falls
 * to that formula's default.
 */
#include "business/invoices/issuing/CalculoItemNota.h"

#include <cctype>
#include <initializer_list>

#include "business/tax/CodigosTributarios.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using rtl::Currency;
using V = TValorExato;

namespace calculoitem {

const V Cem = 100;

bool umDe(const std::string& s, std::initializer_list<const char*> lista) {
    for (const char* c : lista)
        if (s == c) return true;
    return false;
}

// Chooses the code a formula looks at: CSOSN when true, ICMS_CST when false.
bool simples(const TNotaCalculo& N) { return !RegimeNormal(N.CRT); }

// The PIS and COFINS CST groups of the item formulas; a code outside the
// layout's list counts as "01".
enum class TGrupoCST { Percentual, PorUnidade, Zero };
// The two list checks go first, so the numeric ranges decide just the codes neither list takes. Of
// those, 04 to 09, 49 and 60 upwards give Zero, and the rest fall through to Percentual.
TGrupoCST grupoCST(const std::string& codigo) {
    const std::string c = rtl::Trim(codigo);
    if (CSTPISPorUnidade(c)) return TGrupoCST::PorUnidade;
    if (CSTPISPercentual(c)) return TGrupoCST::Percentual;
    // Both characters must be digits before stoi runs, as it throws on text such as "" or "AB".
    if (c.size() == 2 && std::isdigit(static_cast<unsigned char>(c[0])) &&
        std::isdigit(static_cast<unsigned char>(c[1]))) {
        const int n = std::stoi(c);
        if ((n >= 4 && n <= 9) || n == 49 || n >= 60) return TGrupoCST::Zero;
    }
    return TGrupoCST::Percentual;
}

// IPI CSTs with a base: "00", "50" and any code outside the layout's list.
bool ipiComBase(const std::string& codigo) {
    // An empty code is not in the list and so passes as having a base; BaseIPI rules it out
    // beforehand.
    return !umDe(rtl::Trim(codigo), {"49", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"});
}

// A money amount times a percentage, back to money.
Currency parte(const V& valor, const V& taxa) { return cur(valor * taxa / Cem); }

// Steps 1 and 2 of the ICMS base: the gross value, the IPI when the goods
// are imported or consumed, and for an import the II, PIS and COFINS with
// the ICMS included in its own base.
V baseBrutaICMS(const TItemCalculoNota& I, const TNotaCalculo& N) {
    V b = ValorBrutoItem(I);
    const bool importacao = ItemImportacao(I);
    // ValorIPI multiplies the stored IPI_BASECALC, so that column must be current before the ICMS
    // base is computed.
    if (importacao || N.Destinacao == 0) b += V(ValorIPI(I));
    if (importacao) {
        // At 100 % the divisor below would be 0, and above it negative.
        if (I.ICMS >= Cem)
            throw rtl::Exception("Alíquota de ICMS de 100% ou mais não permite calcular a base de cálculo do item "
                                 "de importação (CFOP " + std::to_string(I.CFOP) + ")");
        b += V(ValorII(I)) + V(ValorPIS(I)) + V(ValorCOFINS(I));
        // Dividing by one minus the rate puts the tax inside its own base: 820 at 18 % gives 820 /
        // 0.82 = 1000, whose ICMS of 180 leaves the 820.
        b = V(cur(b / (V(1) - I.ICMS / Cem)));
    }
    return b;
}

// Takes the reduction as the percentage removed, not kept: 1000 with 40 gives 600.
V reduzida(const V& b, const V& reducao) { return V(cur(b * (Cem - reducao) / Cem)); }

// Both taxes share this, each passing its own CST. It reads VALOR_ICMS and VALOR_ICMS_DESON from
// the record, so those columns must be current for an item that is not an import.
Currency basePISCOFINS(const TItemCalculoNota& I, const TNotaCalculo& N, const std::string& cst) {
    V b;
    if (ItemImportacao(I)) {
        b = V(I.VALOR_TOTAL) - V(I.VALOR_DESCONTO);
    } else {
        b = ValorBrutoItem(I);
        // Each deduction stops at 0 on its own. A gross value of 1000 with ICMS of 180 and no
        // relief leaves 820.
        if (N.AbaterDesoneradoPISCOFINS && !N.RemoverDesoneracao)
            b = V(Maior(Currency(), cur(b - V(I.VALOR_ICMS_DESON))));
        if (N.AbaterICMSPISCOFINS) b = V(Maior(Currency(), cur(b - V(I.VALOR_ICMS))));
    }
    switch (grupoCST(cst)) {
        case TGrupoCST::Percentual: return r2(b);
        // A quantity, kept to the four decimals the item holds.
        case TGrupoCST::PorUnidade: return cur(I.QuantidadeTributavel ? *I.QuantidadeTributavel : I.QUANTIDADE);
        case TGrupoCST::Zero: break;
    }
    return {};
}

// The base is money or a quantity depending on the CST, so it must have been computed under the
// same code. Per unit, 12.345 × 0.50 = 6.1725 gives 6.17.
Currency valorPISCOFINS(const std::string& cst, Currency base, const V& taxa) {
    switch (grupoCST(cst)) {
        case TGrupoCST::Percentual: return r2(V(parte(V(base), taxa)));
        case TGrupoCST::PorUnidade: return r2(V(cur(V(base) * taxa)));
        case TGrupoCST::Zero: break;
    }
    return {};
}

}  // namespace calculoitem
using namespace calculoitem;

std::string CSTICMSItem(const std::string& ICMS_CST) {
    // The length test keeps substr from throwing on an empty code.
    const std::string c = ICMS_CST.size() >= 3 ? ICMS_CST.substr(1, 2) : std::string();
    return umDe(c, {"00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90", "91", "02",
                    "15", "53", "61"})
               ? c
               : std::string();
}

bool CSTICMSValido(const std::string& ICMS_CST) {
    return ICMS_CST.size() == 3 && ICMS_CST[0] >= '0' && ICMS_CST[0] <= '8' && !CSTICMSItem(ICMS_CST).empty();
}

bool ItemImportacao(const TItemCalculoNota& I) { return CFOPImportacao(I.CFOP); }

// Not rounded or floored, so a discount above the other amounts gives a negative value.
V ValorBrutoItem(const TItemCalculoNota& I) {
    return V(I.VALOR_TOTAL) + V(I.VALOR_FRETE) + V(I.VALOR_SEGURO) + V(I.VALOR_DESPESAS) - V(I.VALOR_DESCONTO);
}

Currency BaseICMS(const TItemCalculoNota& I, const TNotaCalculo& N) {
    if (simples(N)) return {};
    // Runs before the CST is looked at, so an import at 100 % raises even when its code would give
    // a base of 0.
    V b = baseBrutaICMS(I, N);
    const std::string cst = CSTICMSItem(I.ICMS_CST);
    // The empty branch is deliberate in effect: these codes keep the whole base, while unlisted
    // ones end at 0 below.
    if (cst == "00" || cst == "10") {
    } else if (cst == "20" || cst == "70") {
        b = reduzida(b, I.ICMS_REDUCAO_BC);
    } else if (cst == "51") {
        b = I.ICMS_DIFERIMENTO > V() ? reduzida(b, I.ICMS_REDUCAO_BC) : V();
    } else {
        b = V();
    }
    return r2(b);
}

Currency BaseFCP(const TItemCalculoNota& I, const TNotaCalculo& N) { return BaseICMS(I, N); }

Currency BaseICMSST(const TItemCalculoNota& I, const TNotaCalculo& N) {
    bool tributado;
    if (simples(N)) {
        // The remainder strips the origin digit: 1201 becomes 201.
        const int csosn = I.CSOSN % 1000;
        tributado = csosn == 201 || csosn == 202 || csosn == 203;
    } else {
        tributado = umDe(CSTICMSItem(I.ICMS_CST), {"10", "30", "70"});
    }
    if (!tributado) return {};
    // The IPI enters here whatever the destination of the goods, unlike in the ICMS base.
    V s = ValorBrutoItem(I) + V(ValorIPI(I));
    // The margin comes before the reduction: 1100 with 35 % is 1485, and a 10 % reduction then
    // leaves 1336.50.
    s = V(cur(s * (Cem + I.ICMS_MARGEM_ST) / Cem));
    s = reduzida(s, I.ICMS_REDUCAO_BC_ST);
    return r2(s);
}

Currency BaseFCPST(const TItemCalculoNota& I, const TNotaCalculo& N) { return BaseICMSST(I, N); }

Currency BaseIPI(const TItemCalculoNota& I) {
    if (rtl::Trim(I.IPI_CST).empty() || !ipiComBase(I.IPI_CST)) return {};
    V b = ValorBrutoItem(I);
    // ValorII reads II_BASECALC, so BaseII has to be stored first. The II is added just when the
    // gross value is above 0.
    if (b > V() && ItemImportacao(I)) b += V(ValorII(I));
    return cur(b);
}

Currency BaseII(const TItemCalculoNota& I) {
    if (I.II.Zero()) return {};
    return I.VALOR_TOTAL - I.VALOR_DESCONTO;
}

Currency BasePIS(const TItemCalculoNota& I, const TNotaCalculo& N) { return basePISCOFINS(I, N, I.PIS_CST); }
Currency BaseCOFINS(const TItemCalculoNota& I, const TNotaCalculo& N) { return basePISCOFINS(I, N, I.COFINS_CST); }

Currency BaseFUNRURAL(const TItemCalculoNota& I, const TNotaCalculo& N) {
    return N.Tipo == 'E' ? I.VALOR_TOTAL - I.VALOR_DESCONTO : Currency();
}

// Looks at neither regime nor CST, so the ST formulas still have an own ICMS to deduct where
// BaseICMS gives 0.
Currency BaseICMSProprio(const TItemCalculoNota& I, const TNotaCalculo& N) {
    V b = ValorBrutoItem(I);
    if (N.Destinacao == 0) b += V(ValorIPI(I));
    return r2(reduzida(b, I.ICMS_REDUCAO_BC));
}

Currency ValorICMSOperacao(const TItemCalculoNota& I) {
    if (I.ICMS.Zero()) return {};
    return r2(V(parte(V(I.ICMS_BASECALC), I.ICMS)));
}

Currency ValorICMSDiferido(const TItemCalculoNota& I) {
    if (I.ICMS.Zero()) return {};
    return r2(V(parte(V(parte(V(I.ICMS_BASECALC), I.ICMS)), I.ICMS_DIFERIMENTO)));
}

// The part left after deferral: base 1000 at 18 % with 25 % deferred gives 135 here, 45 in
// ValorICMSDiferido and 180 in ValorICMSOperacao.
Currency ValorICMS(const TItemCalculoNota& I) {
    if (I.ICMS.Zero()) return {};
    return r2(V(parte(V(parte(V(I.ICMS_BASECALC), I.ICMS)), Cem - I.ICMS_DIFERIMENTO)));
}

Currency ValorFCP(const TItemCalculoNota& I) {
    if (I.ICMS_FCP.Zero()) return {};
    return r2(V(parte(V(I.ICMS_BASECALC_FCP), I.ICMS_FCP)));
}

Currency ValorFCPDiferido(const TItemCalculoNota& I) {
    if (I.ICMS_FCP.Zero() || I.ICMS_DIFERIMENTO_FCP.Zero()) return {};
    return r2(V(parte(V(parte(V(I.ICMS_BASECALC_FCP), I.ICMS_FCP)), I.ICMS_DIFERIMENTO_FCP)));
}

Currency ValorFCPEfetivo(const TItemCalculoNota& I) {
    if (I.ICMS_FCP.Zero()) return {};
    return r2(V(parte(V(parte(V(I.ICMS_BASECALC_FCP), I.ICMS_FCP)), Cem - I.ICMS_DIFERIMENTO_FCP)));
}

Currency ICMSProprio(const TItemCalculoNota& I, const TNotaCalculo& N) {
    if (I.ICMS.Zero()) return {};
    return r2(V(parte(V(BaseICMSProprio(I, N)), I.ICMS)));
}

Currency FCPProprio(const TItemCalculoNota& I, const TNotaCalculo& N) {
    if (I.ICMS_FCP.Zero()) return {};
    return r2(V(parte(V(BaseICMSProprio(I, N)), I.ICMS_FCP)));
}

// Charges the ST on its stored base less the own ICMS, which is recomputed rather than read from
// VALOR_ICMS: 1485 at 18 % is 267.30, less 180 gives 87.30.
Currency ValorICMSST(const TItemCalculoNota& I, const TNotaCalculo& N) {
    if (I.ICMS_ST.Zero()) return {};
    return Maior(Currency(), r2(V(parte(V(I.ICMS_BASECALC_ST), I.ICMS_ST)) - V(ICMSProprio(I, N))));
}

Currency ValorFCPST(const TItemCalculoNota& I, const TNotaCalculo& N) {
    if (I.ICMS_FCP_ST.Zero()) return {};
    return Maior(Currency(), r2(V(parte(V(I.ICMS_BASECALC_FCP_ST), I.ICMS_FCP_ST)) - V(FCPProprio(I, N))));
}

Currency ValorIPI(const TItemCalculoNota& I) {
    if (I.IPI.Zero()) return {};
    return r2(V(parte(V(I.IPI_BASECALC), I.IPI)));
}

Currency ValorII(const TItemCalculoNota& I) {
    if (I.II.Zero()) return {};
    return r2(V(parte(V(I.II_BASECALC), I.II)));
}

Currency ValorPIS(const TItemCalculoNota& I) { return valorPISCOFINS(I.PIS_CST, I.PIS_BASECALC, I.PIS); }
Currency ValorCOFINS(const TItemCalculoNota& I) { return valorPISCOFINS(I.COFINS_CST, I.COFINS_BASECALC, I.COFINS); }

Currency ValorFUNRURAL(const TItemCalculoNota& I) {
    if (I.FUNRURAL.Zero()) return {};
    return r2(V(parte(V(I.VALOR_TOTAL) - V(I.VALOR_DESCONTO), I.FUNRURAL)));
}

// CREDITO_SN must already hold the rate, which AliquotaCreditoSN supplies.
Currency ValorCreditoSN(const TItemCalculoNota& I) {
    if (I.CREDITO_SN.Zero()) return {};
    return r2(V(parte(ValorBrutoItem(I), I.CREDITO_SN)));
}

Currency ValorICMSDesonerado(const TItemCalculoNota& I, const TNotaCalculo& N) {
    if (simples(N) || !I.ComMotivoDesoneracao) return {};
    V b = baseBrutaICMS(I, N);
    V taxa;
    const std::string cst = CSTICMSItem(I.ICMS_CST);
    if (umDe(cst, {"00", "10", "41", "50", "51", "60", "02", "15", "53", "61"})) {
        return {};
    } else if (cst == "20" || cst == "70") {
        // The relief is the tax on the part the reduction removed: 1000 with 40 % is 400, at 18 %
        // 72.
        b = V(parte(b, I.ICMS_REDUCAO_BC));
        taxa = I.ICMS;
    } else if (cst == "30" || cst == "40") {
        taxa = I.ICMS;
    } else if (cst == "90") {
        // Without a reduction, CST 90 is relieved on the whole base.
        if (I.ICMS_REDUCAO_BC > V()) b = V(parte(b, I.ICMS_REDUCAO_BC));
        taxa = I.ICMS;
    }
    // The configured rate steps in when the item has none. Codes without a branch above, such as
    // 45, also arrive with no rate and take it.
    if (b > V() && taxa.Zero()) taxa = N.AliquotaDesoneracao;
    return r2(V(parte(b, taxa)));
}

V AliquotaCreditoSN(const TItemCalculoNota& I, const TNotaCalculo& N) {
    const int csosn = I.CSOSN % 1000;
    return simples(N) && (csosn == 101 || csosn == 201) ? N.SN : V();
}

Currency ValorFCPUFDestino(const TItemCalculoNota& I, bool OutraUF, bool Exterior) {
    // OutraUF is tested first and wins if both flags are set.
    const V base = OutraUF ? V(I.ICMS_BASECALC_FCP_UF_DEST) : Exterior ? V() : V(cur(ValorBrutoItem(I)));
    return r2(V(parte(base, I.ICMS_FCP_UF_DEST)));
}

TPartilhaICMS PartilhaICMSUFDestino(const TItemCalculoNota& I) {
    const std::string cst = I.ICMS_CST.size() >= 3 ? I.ICMS_CST.substr(1, 2) : std::string();
    V d;
    // CST 00 subtracts the interstate ICMS on the item's own ICMS base; other codes, short ones
    // included, apply the rate difference to the destination base.
    if (cst != "00")
        d = V(cur((I.ICMS_UF_DEST - I.ICMS_INTERESTADUAL) * V(I.ICMS_BASECALC_UF_DEST) / Cem));
    else
        d = V(cur(I.ICMS_UF_DEST * V(I.ICMS_BASECALC_UF_DEST) / Cem - I.ICMS_INTERESTADUAL * V(I.ICMS_BASECALC) / Cem));
    if (d < V()) d = V();
    TPartilhaICMS p;
    p.Destino = r2(V(parte(d, I.ICMS_PART_UF_DEST)));
    // The sender gets the remainder, not a percentage of its own: 60 with a share of 40 gives 24
    // and 36.
    p.Remetente = r2(d - V(p.Destino));
    return p;
}

Currency ValorTotalItem(double Quantidade, double ValorUnitario) {
    // The factors become decimals before multiplying, so 3 × 3.335 is 10.005 and rounds to 10.01.
    return r2(V::Decimal(Quantidade) * V::Decimal(ValorUnitario));
}

double ValorUnitarioItem(Currency Total, double Quantidade) {
    // Left unrounded: 10 over 3 stays 3.333…
    return Quantidade == 0 ? 0 : Total.ToDouble() / Quantidade;
}

Currency ValorTributosItem(Currency Total, Currency Desconto, const V& Carga) {
    return r2((V(Total) - V(Desconto)) * Carga / Cem);
}

// ---- Service rows ----

namespace calculoitem {

V brutoServico(const TServicoCalculoNota& S) {
    return V(S.VALOR_TOTAL) + V(S.VALOR_FRETE) + V(S.VALOR_SEGURO) + V(S.VALOR_DESPESAS) - V(S.VALOR_DESCONTO);
}

// Narrower than for items: no ICMS is deducted, and a code other than 01, 02 or 03 gives 0, not a
// percentage base.
Currency baseServico(const TServicoCalculoNota& S, const std::string& codigo) {
    const std::string c = rtl::Trim(codigo);
    if (c == "01" || c == "02") return r2(brutoServico(S));
    if (c == "03") return cur(S.QUANTIDADE);
    return {};
}

// A base left over from an earlier code yields 0 once the CST is in neither list.
Currency valorServico(const std::string& codigo, Currency base, const V& taxa) {
    const std::string c = rtl::Trim(codigo);
    if (CSTPISPercentual(c)) return r2(V(base) * taxa / Cem);
    if (CSTPISPorUnidade(c)) return r2(V(base) * taxa);
    return {};
}

}  // namespace calculoitem
using namespace calculoitem;

Currency BasePISServico(const TServicoCalculoNota& S) { return baseServico(S, S.PIS_CST); }
Currency BaseCOFINSServico(const TServicoCalculoNota& S) { return baseServico(S, S.COFINS_CST); }
Currency ValorPISServico(const TServicoCalculoNota& S) { return valorServico(S.PIS_CST, S.PIS_BASECALC, S.PIS); }
Currency ValorCOFINSServico(const TServicoCalculoNota& S) {
    return valorServico(S.COFINS_CST, S.COFINS_BASECALC, S.COFINS);
}

Currency ValorISSServico(const TServicoCalculoNota& S, int ModoArredondamento) {
    // The product goes in unrounded, so the mode sees the exact half: 10.10 at 5 % is 0.505, which
    // mode 2 makes 0.51 and mode 0 makes 0.50.
    return ArredondarISSQN(V(S.BASE_CALCULO) * S.ISS / Cem, ModoArredondamento);
}

// INSS, IR and CSLL share BASE_CALCULO with the ISS, so changing that column calls for all four
// values again.
Currency ValorINSSServico(const TServicoCalculoNota& S) { return r2(V(S.BASE_CALCULO) * S.INSS / Cem); }
Currency ValorIRServico(const TServicoCalculoNota& S) { return r2(V(S.BASE_CALCULO) * S.IR / Cem); }
Currency ValorCSLLServico(const TServicoCalculoNota& S) { return r2(V(S.BASE_CALCULO) * S.CSLL / Cem); }

Currency BaseISSQNServico(const TServicoCalculoNota& S, int CRT) {
    return CRT == 2 || CRT == 3 ? r2(V(S.VALOR_TOTAL) - V(S.VALOR_DESCONTO)) : Currency();
}

}  // namespace quarv
