/*
 * Computes the taxes of invoice items and services in memory, then adds them up into note totals.
 * For an item, the effective tax codes are settled first, then a one-use calculator works back
 * from the amount charged to the product value and derives each tax from it, later steps reading
 * what earlier ones left in the shared result. Optional shares of note-level freight, insurance
 * and expenses can be prepared beforehand for all items together, so that they close to the cent.
 * Totals need the item and service results already computed. Intermediate amounts are exact
 * values, cut to Currency or to cents at chosen points.
 */
#include "business/invoices/CalculoNotaFiscal.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

using V = TValorExato;

const V Cem = 100;

// Exact text comparison, so codes must arrive trimmed and with their leading zero: "1" does not
// match "01".
bool umDe(const std::string& s, std::initializer_list<const char*> lista) {
    for (const char* c : lista)
        if (s == c) return true;
    return false;
}

// Text made only of spaces comes back empty. The casts to unsigned char matter because isspace is
// undefined for negative char values, which accented letters can have.
std::string aparar(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The ICMS CSTs of the layout; an unknown one counts as the first.
std::string cstICMSConhecido(const std::string& c) {
    return umDe(c, {"00", "02", "10", "15", "20", "30", "40", "41", "50", "51", "53", "60", "61", "70", "90"}) ? c
                                                                                                                 : "00";
}

// The PIS and COFINS CSTs of the layout; an unknown one (empty included)
// counts as the first, 01.
std::string cstPISConhecido(const std::string& c) {
    // Both characters are checked as digits before stoi, so it cannot throw. "57" falls between
    // two accepted ranges and becomes "01", as does "1" for being too short.
    if (c.size() == 2 && std::isdigit(static_cast<unsigned char>(c[0])) &&
        std::isdigit(static_cast<unsigned char>(c[1]))) {
        const int n = std::stoi(c);
        if ((n >= 1 && n <= 9) || n == 49 || (n >= 50 && n <= 56) || (n >= 60 && n <= 67) || (n >= 70 && n <= 75) ||
            n == 98 || n == 99)
            return c;
    }
    return "01";
}

bool pisPercentual(const std::string& c) { return CSTPISPercentual(c); }
bool pisQuantidade(const std::string& c) { return CSTPISPorUnidade(c); }

// Reads up to nine digits, which keeps stoi inside the range of int. Signs, letters, empty text
// and longer numbers all give 0 instead of an exception.
int numeroOuZero(const std::string& s) {
    const std::string t = aparar(s);
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(t);
}

// Drops the origin digit in front of a CSOSN: "0102" gives "102". Text of three characters or
// fewer is returned whole.
std::string ultimos3(const std::string& s) { return s.size() > 3 ? s.substr(s.size() - 3) : s; }

Currency r2c(Currency c) { return r2(V(c)); }

// PIS or COFINS value of an item from its base, rate and CST.
Currency valorPISCOFINS(const std::string& cst, Currency base, const TTaxa& taxa) {
    if (taxa.Zero() || base.IsZero()) return {};
    if (pisPercentual(cst)) return r2(V(base) * taxa / Cem);
    if (pisQuantidade(cst)) return r2(V(base) * taxa);
    return {};
}

// The rate that goes with a PIS or COFINS base.
TTaxa aliquotaPISCOFINS(const std::string& cst, Currency base, const TTaxa& daNota, const TTaxa& doItem) {
    if (base.IsZero()) return {};
    if (umDe(cst, {"01", "50", "53", "54", "55", "56"})) return daNota;
    if (umDe(cst, {"02", "03", "51", "52"})) return doItem;
    return {};
}

// Base, rate and value of PIS or COFINS, from the base rule of the item.
template <class FBase>
void preencherPISCOFINS(const std::string& cst, FBase base, const TTaxa& daNota, const TTaxa& doItem, Currency& b,
                        TTaxa& a, Currency& v) {
    // The order is fixed: the rate is left at zero when the base is zero, and the value is worked
    // out from both. The base rule is a parameter because items and services compute it
    // differently.
    b = base(cst);
    a = aliquotaPISCOFINS(cst, b, daNota, doItem);
    v = valorPISCOFINS(cst, b, a);
}

}  // namespace

bool ModeloConsumidor(const std::string& Modelo) { return Modelo == "02" || Modelo == "65"; }
bool ModeloServico(const std::string& Modelo) { return Modelo == "3A" || Modelo == "3E" || Modelo == "3R"; }

// Tests each part of the list, accepting "69" besides the two models of ModeloConsumidor. Parts
// after the first are trimmed and the first is compared as written: with a comma, "55, 65" matches
// and " 65" alone does not.
bool ContemModeloConsumidor(const std::string& Lista, char Separador) {
    if (Lista.empty()) return false;
    size_t inicio = 0;
    bool primeiro = true;
    while (true) {
        const size_t fim = Lista.find(Separador, inicio);
        std::string parte = Lista.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        if (!primeiro) parte = aparar(parte);
        if (parte == "02" || parte == "65" || parte == "69") return true;
        if (fim == std::string::npos) return false;
        inicio = fim + 1;
        primeiro = false;
    }
}

// Splits the item's three-character ICMS code into origin and CST, adapts the codes to the
// recipient and the model, and joins them again. For example, "010" is origin 0 with CST 10; if
// the ST rule for final consumers applies, the CST becomes 00 and the joined code "000".
TCodigosEfetivos CodigosEfetivos(const TItemCalculo& Item, const TContextoCalculo& Ctx) {
    TCodigosEfetivos c;
    const std::string origem = Item.ICMS_CST.empty() ? "0" : Item.ICMS_CST.substr(0, 1);
    // A first character that is not a digit counts as origin 0 here, though the joined codes below
    // keep the character itself.
    c.Origem = std::isdigit(static_cast<unsigned char>(origem[0])) ? origem[0] - '0' : 0;
    std::string cst = cstICMSConhecido(Item.ICMS_CST.size() >= 3 ? Item.ICMS_CST.substr(1, 2) : "00");
    // A final consumer's sale carries no ST under this setting, so each CST with ST is replaced by
    // its counterpart without it. The later calculation sees only the replaced code.
    if (Ctx.STConsumidorFinal && Ctx.Destinacao == 0) {
        if (cst == "10") cst = "00";
        else if (cst == "15") cst = "02";
        else if (cst == "30") cst = "41";
        else if (cst == "70") cst = "20";
    }
    if (Ctx.ConverterCSTNaoContribuinte && Ctx.IndicadorIE == 2 && cst == "90") cst = "41";
    c.CST = cst;
    c.ICMS_CST = origem + cst;

    std::string csosn = ultimos3(aparar(Item.CSOSN));
    if (!csosn.empty()) {
        // This step must come before the next one. On model 65 with Destinacao 0, 201 first
        // becomes 101 and then 102, which also takes away the credit that creditoSN() gives to 101
        // and 201.
        if ((Ctx.Modelo == "65" || Ctx.STConsumidorFinal) && Ctx.Destinacao == 0 && csosn[0] == '2') csosn[0] = '1';
        if ((csosn == "101" || csosn == "201") && (Ctx.Modelo == "65" || Ctx.IndicadorIE == 2)) csosn[2] = '2';
        c.CSOSN = origem + csosn;
    }

    // Consumer models leave the IPI code empty, and the empty code is what makes ipi() skip the
    // item.
    if (!ModeloConsumidor(Ctx.Modelo)) {
        c.IPI_CST = aparar(Item.IPI_CST);
        // Turns an entry code into its exit counterpart by adding 50: "00" becomes "50" and "03"
        // becomes "53". An empty code stays empty, so no IPI appears where the item has none.
        if (Ctx.Tipo == 'S' && !c.IPI_CST.empty()) c.IPI_CST = std::to_string(numeroOuZero(c.IPI_CST) + 50);
    }

    // On entry notes the PIS and COFINS codes can be replaced through a lookup whose key joins the
    // prefix, the entry type and the item's code. The item's code is also handed over as the
    // second argument; without a lookup, or on other notes, it is used directly.
    auto entrada = [&](const std::string& prefixo, const std::string& codigo) {
        const std::string cod = aparar(codigo);
        if (Ctx.Tipo != 'E' || !Ctx.LerCSTEntrada) return cod;
        return Ctx.LerCSTEntrada(prefixo + Ctx.TipoEntrada + "_" + cod, cod);
    };
    c.PIS_CST = entrada("impostos.pis.cst_entrada_", Item.PIS_CST);
    c.COFINS_CST = entrada("impostos.cofins.cst_entrada_", Item.COFINS_CST);
    return c;
}

namespace {

// The computation of one item, value by value in the order they depend on
// each other.
class TCalculo {
public:
    // The item and the context are held by reference, so both must outlive the calculator. The
    // codes are settled here because every later step that chooses by CST or CSOSN reads them from
    // the result.
    TCalculo(const TItemCalculo& i, int cfop, const TContextoCalculo& c, const TRateioEspecifico* rateio)
        : it(i), ctx(c), rateio(rateio) {
        r.Codigos = CodigosEfetivos(it, ctx);
        r.CFOP = cfop;
        r.Importacao = CFOPImportacao(cfop);
        normal = RegimeNormal(ctx.CRT);
    }

    TValoresItem Calcular() {
        // The sequence carries the dependencies: the shares enter the product value, IPI enters
        // the ICMS base, ST deducts what proprio() found, DIFAL starts from the ICMS base, and PIS
        // and COFINS may subtract both the ICMS and the relieved ICMS. Moving a step up makes it
        // read zeros.
        rateios();
        valorProduto();
        // When the specific services are aggregated, their shares stay inside the product value,
        // so adding them to the freight, insurance or expenses as well would count them twice.
        r.ValorFrete = cur(V(it.VALOR_FRETE) + (ctx.AgregarServicoEspecifico ? V() : V(r.RateioFrete)));
        r.ValorSeguro = cur(V(it.VALOR_SEGURO) + (ctx.AgregarServicoEspecifico ? V() : V(r.RateioSeguro)));
        r.ValorDespesas = cur(V(it.VALOR_DESPESAS) + (ctx.AgregarServicoEspecifico ? V() : V(r.RateioDespesa)));
        // Taken on the product value alone. The same rate enters the divisor in valorProduto(),
        // which raises the product value to make room for this discount.
        if (!ctx.DescontoAdicionalSUFRAMA.Zero() && it.ICMS_MOTIVO_DESON == 7)
            r.DescontoSUFRAMA = r2(V(r.ValorProduto) * ctx.DescontoAdicionalSUFRAMA / Cem);
        ipi();
        pisCofinsImportacao();
        icms();
        proprio();
        desoneracao();
        st();
        fcp();
        difal();
        pisCofins();
        monofasico();
        creditoSN();
        funrural();
        return r;
    }

private:
    const TItemCalculo& it;
    const TContextoCalculo& ctx;
    const TRateioEspecifico* rateio;
    TValoresItem r;
    bool normal = true;

    const std::string& cst() const { return r.Codigos.CST; }

    // Product value + item freight + insurance + expenses − discount.
    V bruto() const {
        // Depends on the product value and on the three charges set at the start of Calcular(), so
        // it has no meaning before them. The shares are already inside the charges or inside the
        // product value.
        return V(r.ValorProduto) + V(r.ValorFrete) + V(r.ValorSeguro) + V(r.ValorDespesas) - V(it.VALOR_DESCONTO);
    }

    void rateios() {
        // Shares prepared for the whole note are taken as they are, since recomputing them here
        // would lose their closing to the cent.
        if (rateio) {
            r.RateioFrete = rateio->Frete;
            r.RateioSeguro = rateio->Seguro;
            r.RateioDespesa = rateio->Despesa;
            return;
        }
        // Without prepared shares, each service is spread by the item's part of the subtotal net
        // of those services. With a subtotal of 110.00 including 10.00 of freight, the divisor is
        // 100.00 and an item of 25.00 takes 2.50. A net subtotal of zero or less leaves the shares
        // at zero.
        const Currency d = cur(V(ctx.Subtotal) - V(ctx.FreteEspecifico) - V(ctx.SeguroEspecifico) -
                               V(ctx.DespesaEspecifica));
        if (d > Currency()) {
            r.RateioFrete = cur(V(ctx.FreteEspecifico) / V(d) * V(it.VALOR_TOTAL));
            r.RateioSeguro = cur(V(ctx.SeguroEspecifico) / V(d) * V(it.VALOR_TOTAL));
            r.RateioDespesa = cur(V(ctx.DespesaEspecifica) / V(d) * V(it.VALOR_TOTAL));
        }
    }

    // The reverse calculation: the value that, with the taxes the recipient
    // pays on top and less the relieved ICMS, gives back what the source
    // charged.
    void valorProduto() {
        // The gross amount is divided by one plus the taxes added on top and minus the reliefs.
        // With 10% IPI counted in the reversal, 110.00 / 1.10 gives a product of 100.00.
        const V bruto = V(it.VALOR_TOTAL) + V(it.VALOR_FRETE) + V(r.RateioFrete) + V(it.VALOR_SEGURO) +
                        V(r.RateioSeguro) + V(it.VALOR_DESPESAS) + V(r.RateioDespesa) - V(it.VALOR_DESCONTO);
        V rr, t, w, o, u, v;
        const std::string& c = cst();
        // Each CST fills only the factors it uses; the rest stay zero and drop out of the formula.
        // A reduction of 100 stands for full relief, as in CST 40.
        if (c == "10") {
            rr = it.ALIQUOTA, t = it.ALIQUOTA_ST, w = it.ICMS_MARGEM_ST;
        } else if (c == "20") {
            rr = it.ALIQUOTA, o = it.ALIQUOTA, u = it.ICMS_REDUCAO_BC, v = it.ICMS_REDUCAO_BC_ST;
        } else if (c == "30") {
            rr = it.ALIQUOTA, t = it.ALIQUOTA_ST, w = it.ICMS_MARGEM_ST, o = it.ALIQUOTA, u = 100,
            v = it.ICMS_REDUCAO_BC_ST;
        } else if (c == "40") {
            rr = it.ALIQUOTA, o = it.ALIQUOTA, u = 100;
        } else if (c == "41" || c == "50") {
            u = 100;
        } else if (c == "70" || c == "90") {
            rr = it.ALIQUOTA, t = it.ALIQUOTA_ST, w = it.ICMS_MARGEM_ST, o = it.ALIQUOTA, u = it.ICMS_REDUCAO_BC,
            v = it.ICMS_REDUCAO_BC_ST;
        }
        const std::string& ipiCst = r.Codigos.IPI_CST;
        const V i = (ipiCst == "00" || ipiCst == "50") ? it.IPI : V();
        // The part of the price given up as relieved ICMS. With CST 20, a rate of 18 and a
        // reduction of 50, it is 0.09: a gross of 91.00 gives a product of 100.00, whose relief of
        // 9.00 leads back to 91.00.
        const V d = (ctx.CalculoReversoDesonICMS && normal && it.ICMS_MOTIVO_DESON) ? o * u / V(10000) : V();
        const V e = it.ICMS_MOTIVO_DESON == 7 ? ctx.DescontoAdicionalSUFRAMA / Cem : V();
        // The ST is left room for only where the note charges it (its value
        // is computed for the item): a final consumer's note carries none,
        // and the sale's amount is the product and its IPI.
        V g, f;
        if (ctx.CalculoReversoICMSST && t > V() && tributadoST(false) && calculaValorST()) {
            // ST per unit of product value, less the own ICMS it deducts. With an ST rate of 18, a
            // margin of 40, an own rate of 12 and no IPI, 0.252 - 0.12 adds 0.132 to the divisor:
            // 113.20 gives 100.00 of product and 13.20 of ST.
            g = t * (V(1) + w / Cem) * (V(1) + i / Cem) * (V(1) - v / Cem) / Cem;
            // A reduction of 100 marks a relieved operation, not a smaller base, so the own ICMS
            // is then deducted in full.
            const V h = u < Cem ? u : V();
            f = (V(1) - h / Cem) * rr / Cem;
            // st() never lets the value go below zero, so when the own ICMS exceeds the ST both
            // terms are dropped and the divisor leaves no room for it.
            if (g < f) g = f = V();
        }
        const V p = ctx.CalculoReversoIPI ? i / Cem : V();
        const V divisor = V(1) - d + g - f + p - e;
        // Reliefs that reach the whole price leave nothing to divide by, and a negative divisor
        // would turn the sign of the product value. The exception stops the item before any tax is
        // computed.
        if (divisor <= V())
            throw rtl::Exception("Não é possível calcular o valor do produto '" + it.PRODUTO +
                                 "': a soma das alíquotas da tributação é de 100% ou mais");
        V valor = V(cur(bruto / divisor));
        // The quotient still contains the item's own charges and has lost the discount, so both
        // are undone to leave the product alone. The shares go out too, unless they are to remain
        // in the product value.
        valor = valor - V(it.VALOR_FRETE) - V(it.VALOR_SEGURO) - V(it.VALOR_DESPESAS) + V(it.VALOR_DESCONTO);
        if (!ctx.AgregarServicoEspecifico) valor = valor - V(r.RateioFrete) - V(r.RateioSeguro) - V(r.RateioDespesa);
        r.ValorProduto = r2(valor);
    }

    void ipi() {
        const std::string& c = r.Codigos.IPI_CST;
        if (c.empty()) return;
        V b = V(cur(V(r.ValorProduto) - V(it.VALOR_DESCONTO)));
        // An import's IPI base leaves out freight, insurance and expenses; other operations
        // include them.
        if (!r.Importacao) b = V(cur(b + V(r.ValorFrete) + V(r.ValorSeguro) + V(r.ValorDespesas)));
        // These codes carry an IPI CST but no taxed base, so the method ends below with base, rate
        // and value at zero.
        if (umDe(c, {"01", "02", "03", "04", "05", "49", "51", "52", "53", "54", "55", "99"})) b = V();
        r.BaseIPI = r2(b);
        if (r.BaseIPI.IsZero()) return;
        r.AliquotaIPI = (r.Importacao && ctx.IPIImportacao > V()) ? ctx.IPIImportacao : it.IPI;
        // The value goes with the rate the item carries.
        if (!r.AliquotaIPI.Zero()) r.ValorIPI = r2(V(cur(r.AliquotaIPI * V(r.BaseIPI) / Cem)));
    }

    // PIS and COFINS base of an import, which the import's ICMS base needs.
    void pisCofinsImportacao() {
        if (!r.Importacao) return;
        // An import's PIS and COFINS base uses neither ICMS nor relief, so the second run at the
        // end of Calcular() finds the same values.
        pisCofins();
    }

    void icms() {
        // Outside the normal regime the base and value stay zero, which also keeps difal() from
        // finding a base. The own ICMS that ST needs comes from proprio() instead.
        if (!normal) return;
        V b = V(cur(bruto()));
        if (b > V() && (r.Importacao || ctx.Destinacao == 0)) b = V(cur(b + V(r.ValorIPI)));
        if (r.Importacao) {
            // Checked before the division below, whose divisor would be zero or negative at such a
            // rate.
            if (it.ALIQUOTA >= Cem)
                throw rtl::Exception("Alíquota de ICMS de 100% ou mais não permite calcular a base de importação. "
                                     "Código do produto: '" +
                                     it.PRODUTO + "'");
            // The ICMS of an import is part of its own base, so the sum is divided by what remains
            // after the rate: 820.00 at 18% gives a base of 1000.00, whose tax is the missing
            // 180.00.
            b = V(cur(V(cur(b + V(r.ValorPIS) + V(r.ValorCOFINS))) / (V(1) - it.ALIQUOTA / Cem)));
        }
        const std::string& c = cst();
        if (c == "00" || c == "10") {
        } else if (c == "20" || c == "70") {
            b = V(cur(b * (Cem - it.ICMS_REDUCAO_BC) / Cem));
        } else if (c == "51") {
            // CST 51 has a base only when the item defers something; without a deferral
            // percentage, base and value remain zero.
            b = it.ICMS_DIFERIMENTO > V() ? V(cur(b * (Cem - it.ICMS_REDUCAO_BC) / Cem)) : V();
        } else {
            b = V();
        }
        r.BaseICMS = r2(b);
        if (it.ALIQUOTA.Zero()) return;
        // The tax of the operation is kept to Currency precision before the deferral splits it. On
        // 1000.00 at 18% with half deferred, the operation is 180.00, the ICMS due 90.00 and the
        // deferred part 90.00.
        const Currency operacao = cur(it.ALIQUOTA * V(r.BaseICMS) / Cem);
        r.ValorICMSOperacao = r2(V(operacao));
        r.ValorICMS = r2(V(cur(V(operacao) * (V(1) - it.ICMS_DIFERIMENTO / Cem))));
        if (!it.ICMS_DIFERIMENTO.Zero()) r.ValorICMSDiferido = r2(V(cur(V(operacao) * it.ICMS_DIFERIMENTO / Cem)));
    }

    // The own ICMS and FCP that ST and FCP-ST deduct, on the reduced base.
    void proprio() {
        // Computed without looking at the CST or the regime, because ST deducts an own ICMS even
        // where icms() leaves it at zero, as with CST 30 or outside the normal regime.
        V b = V(cur(bruto()));
        if (ctx.Destinacao == 0) b = V(cur(b + V(r.ValorIPI)));
        r.BaseICMSProprioIntegral = r2(b);
        b = V(cur(b * (Cem - it.ICMS_REDUCAO_BC) / Cem));
        r.BaseICMSProprio = r2(b);
        if (!it.ALIQUOTA.Zero()) r.ICMSProprio = r2(V(cur(it.ALIQUOTA * V(r.BaseICMSProprio) / Cem)));
        if (!it.FCP.Zero()) r.FCPProprio = r2(V(cur(it.FCP * V(r.BaseICMSProprio) / Cem)));
    }

    void desoneracao() {
        // The relief needs a motive on the item; a relieved CST alone yields nothing.
        if (!normal || !it.ICMS_MOTIVO_DESON) return;
        V b = V(cur(bruto()));
        if (ctx.Destinacao == 0) b = V(cur(b + V(r.ValorIPI)));
        V taxa;
        const std::string& c = cst();
        if (umDe(c, {"00", "10", "41", "50", "51", "60", "02", "15", "53", "61"})) {
            b = V();
        } else if (c == "20" || c == "70") {
            // Only the part removed from the base is relieved: 1000.00 with a reduction of 40 at
            // 18% gives 400.00 and a relief of 72.00.
            b = V(cur(it.ICMS_REDUCAO_BC * b / Cem));
            taxa = it.ALIQUOTA;
        } else if (c == "30" || c == "40") {
            taxa = it.ALIQUOTA;
        } else if (c == "90") {
            // CST 90 relieves the reduced part when there is a reduction, and the whole base
            // otherwise.
            if (it.ICMS_REDUCAO_BC > V()) b = V(cur(it.ICMS_REDUCAO_BC * b / Cem));
            taxa = it.ALIQUOTA;
        }
        // The context's rate steps in when the item has none, and only where there is a base to
        // relieve.
        if (b > V() && taxa.Zero()) taxa = ctx.AliquotaDesoneracao;
        r.ValorICMSDeson = r2(V(cur(b * taxa / Cem)));
    }

    // The normal regime decides by CST and the other by CSOSN. The flag adds CST 90 for FCP-ST,
    // and has no effect in the CSOSN case.
    bool tributadoST(bool fcp) const {
        if (normal) {
            const std::string& c = cst();
            return c == "10" || c == "30" || c == "70" || (fcp && c == "90");
        }
        const std::string s = ultimos3(r.Codigos.CSOSN);
        return s == "201" || s == "202" || s == "203";
    }

    V baseST(bool comIPI) const {
        // The margin is applied before the reduction, each step cut to Currency. From 100.00 plus
        // 10.00 of IPI, a margin of 40 gives 154.00 and a reduction of 10 then gives 138.60.
        V b = V(cur(bruto() + (comIPI ? V(r.ValorIPI) : V())));
        b = V(cur(b * (Cem + it.ICMS_MARGEM_ST) / Cem));
        b = V(cur(b * (Cem - it.ICMS_REDUCAO_BC_ST) / Cem));
        return b;
    }

    // Shared with valorProduto() so that the reversal leaves room for ST under the same condition
    // that charges it. Changing it in one place only would stop the item from adding back to the
    // source amount.
    bool calculaValorST() const {
        return ctx.Destinacao != 0 || ctx.TipoNF == 5 || ctx.TipoNF == 6 || ctx.TipoNF == 7;
    }

    void st() {
        // The ST base is recorded even when calculaValorST() keeps the value at zero.
        r.BaseST = tributadoST(false) ? r2(baseST(true)) : Currency();
        if (!it.FCP_ST.Zero() && tributadoST(true)) r.BaseFCPST = r2(baseST(false));
        if (calculaValorST()) {
            if (!it.ALIQUOTA_ST.Zero()) {
                const V v = V(cur(V(cur(it.ALIQUOTA_ST * V(r.BaseST) / Cem)) - V(r.ICMSProprio)));
                // The own ICMS can exceed the ST, for instance with a low margin; the value is
                // then zero, not a credit.
                r.ValorST = Maior(r2(v), Currency());
            }
            if (!it.FCP_ST.Zero()) {
                const V v = V(cur(V(cur(it.FCP_ST * V(r.BaseST) / Cem)) - V(r.FCPProprio)));
                r.ValorFCPST = Maior(r2(v), Currency());
            }
        }
        if (normal && it.ICMS_MOTIVO_DESON_ST)
            r.ValorICMSDesonST = r2(V(cur(V(r.BaseST) * it.ALIQUOTA_DESON_ICMS_ST / Cem)));
    }

    void fcp() {
        if (!normal || it.FCP.Zero()) return;
        V b = V(cur(bruto()));
        const std::string& c = cst();
        if (c == "00" || c == "10") {
        } else if (c == "20" || c == "51" || c == "70") {
            b = V(cur(b * (Cem - it.ICMS_REDUCAO_BC) / Cem));
        } else {
            b = V();
        }
        Currency base = r2(b);
        // IPI joins after the reduction and is not reduced itself: 100.00 with a reduction of 50
        // and 10.00 of IPI gives 60.00. A base of zero stays zero, so IPI alone never creates FCP.
        if (base > Currency() && ctx.Destinacao == 0) base = cur(V(base) + V(r.ValorIPI));
        r.BaseFCP = base;
        const Currency valor = cur(it.FCP * V(base) / Cem);
        // Holds the full FCP before any deferral; the amount after deferral goes to its own field.
        r.ValorFCP = r2(V(valor));
        r.ValorFCPEfetivo = r2(V(cur(V(valor) * (V(1) - it.ICMS_DIFERIMENTO_FCP / Cem))));
        if (!it.ICMS_DIFERIMENTO_FCP.Zero())
            r.ValorFCPDiferido = r2(V(cur(it.ICMS_DIFERIMENTO_FCP * V(valor) / Cem)));
    }

    void difal() {
        const std::string& uf = ctx.UFDestinatario;
        // DIFAL is for model 55 sales to a final consumer who is not a contributor, in another
        // state of the country, from 2016 on. Without a source for the destination rates the step
        // is skipped and its fields stay zero.
        if (ctx.Modelo != "55" || uf == ctx.UFEmpresa || uf == "EX" || ctx.Destinacao != 0 || ctx.IndicadorIE != 2 ||
            ctx.DataEmissao < rtl::EncodeDate(2016, 1, 1) || !ctx.AliquotaInternaDestino)
            return;
        const TAliquotaDestino destino = ctx.AliquotaInternaDestino(it.PRODUTO, uf);
        if (destino.Interna.Zero()) return;
        r.AliquotaInternaDestino = destino.Interna;
        r.AliquotaFCPDestino = destino.FCP;
        // Built on the ICMS base, so an item whose CST left that base at zero ends here, with the
        // destination rates filled in but no values.
        r.BaseUFDest = r2(V(cur(V(r.BaseICMS) * (Cem - destino.Reducao) / Cem)));
        if (r.BaseUFDest.IsZero()) return;
        // Set before the rate difference is tested, so the destination FCP remains even when there
        // is no ICMS difference to share.
        r.ValorFCPUFDest = r2(V(r.BaseUFDest) * destino.FCP / Cem);
        r.AliquotaInterestadual =
            ctx.AliquotaInterestadual ? ctx.AliquotaInterestadual(ctx.UFEmpresa, uf, r.Codigos.Origem, ctx.DataEmissao)
                                      : V();
        r.PartilhaDestino = ctx.PercentualPartilhaDestino ? ctx.PercentualPartilhaDestino(ctx.DataEmissao) : V();
        Currency diferenca;
        // CST 00 applies each rate to its own base, the others apply the rate difference to the
        // destination base. With 1000.00, a destination reduction of 10 and rates of 18 and 12,
        // the first gives 162.00 - 120.00 = 42.00 and the second 6% of 900.00 = 54.00.
        if (cst() == "00")
            diferenca = cur(V(r.BaseUFDest) * destino.Interna / Cem - V(r.BaseICMS) * r.AliquotaInterestadual / Cem);
        else
            diferenca = cur((destino.Interna - r.AliquotaInterestadual) * V(r.BaseUFDest) / Cem);
        if (diferenca <= Currency()) return;
        r.ValorICMSUFDest = r2(V(diferenca) * r.PartilhaDestino / Cem);
        // Found by subtraction, so the two states' parts add up to the difference whatever the
        // rounding of the first.
        r.ValorICMSUFRem = cur(V(diferenca) - V(r.ValorICMSUFDest));
    }

    Currency basePISCOFINS(const std::string& cstPis) {
        const std::string c = cstPISConhecido(cstPis);
        V b = V(cur(V(r.ValorProduto) - V(it.VALOR_DESCONTO)));
        if (!r.Importacao) {
            b = V(cur(b + V(r.ValorFrete) + V(r.ValorSeguro) + V(r.ValorDespesas)));
            // Relies on icms() and desoneracao() having run. Each deduction stops at zero, so an
            // ICMS larger than the base cannot make it negative.
            if (ctx.AbaterICMSBasePISCOFINS) b = V(Maior(Currency(), cur(b - V(r.ValorICMS))));
            if (ctx.AbaterICMSDesonBasePISCOFINS) b = V(Maior(Currency(), cur(b - V(r.ValorICMSDeson))));
        }
        if (pisPercentual(c)) return r2(b);
        // The base of a rate per unit is the quantity to the four decimals
        // the item holds, not a sum of money.
        if (pisQuantidade(c)) return cur(it.QUANTIDADE * it.FATOR_CONVERSAO);
        return {};
    }

    void pisCofins() {
        const std::string pis = cstPISConhecido(r.Codigos.PIS_CST), cofins = cstPISConhecido(r.Codigos.COFINS_CST);
        // The rule is called once per tax because PIS and COFINS may carry different CSTs and so
        // different bases.
        auto base = [this](const std::string& c) { return basePISCOFINS(c); };
        preencherPISCOFINS(pis, base, ctx.PIS, it.PIS_ALIQUOTA, r.BasePIS, r.AliquotaPIS, r.ValorPIS);
        preencherPISCOFINS(cofins, base, ctx.COFINS, it.COFINS_ALIQUOTA, r.BaseCOFINS, r.AliquotaCOFINS,
                           r.ValorCOFINS);
    }

    void monofasico() {
        const std::string& c = cst();
        if (!umDe(c, {"02", "15", "53", "61"})) return;
        r.Monofasico = true;
        const Currency q = r2(V(cur(it.FATOR_CONVERSAO * it.QUANTIDADE)));
        // CST 15 fills both the own and the withheld quantity, CST 61 only the previously withheld
        // one, and 02 and 53 only the own one. The values below follow from this, since a quantity
        // left at zero gives a zero value.
        if (c != "61") r.BaseQtdMono = q;
        if (c == "15") r.BaseQtdMonoReten = q;
        if (c == "61") r.BaseQtdMonoRet = q;
        // The rate is money per unit: 10 packs with a factor of 50 are 500 units, and at 1.20 each
        // the operation is 600.00.
        if (!it.ALIQUOTA_ADREM.Zero()) r.ValorMonoOperacao = r2(V(cur(it.ALIQUOTA_ADREM * V(r.BaseQtdMono))));
        if (c == "53" && !it.ICMS_DIFERIMENTO.Zero())
            r.ValorMonoDiferido = r2(V(cur(V(r.ValorMonoOperacao) * it.ICMS_DIFERIMENTO / Cem)));
        r.ValorMono = cur(V(r.ValorMonoOperacao) - V(r.ValorMonoDiferido));
        if (!it.ALIQUOTA_ADREM_RET.Zero()) {
            r.ValorMonoReten = r2(V(cur(it.ALIQUOTA_ADREM_RET * V(r.BaseQtdMonoReten))));
            r.ValorMonoRet = r2(V(cur(it.ALIQUOTA_ADREM_RET * V(r.BaseQtdMonoRet))));
        }
    }

    void creditoSN() {
        const std::string s = ultimos3(r.Codigos.CSOSN);
        if (normal || (s != "101" && s != "201")) return;
        r.CreditoSN = ctx.SN;
        // The credit is taken on the amount the source charged less the discount, not on the
        // recalculated product value.
        if (!r.CreditoSN.Zero())
            r.ValorCreditoSN = r2(V(cur(V(cur(V(it.VALOR_TOTAL) - V(it.VALOR_DESCONTO))) * r.CreditoSN / Cem)));
    }

    void funrural() {
        if (ctx.Funrural.Zero()) return;
        const Currency b = cur(V(r.ValorProduto) - V(it.VALOR_DESCONTO));
        r.BaseFunrural = r2(V(b));
        r.ValorFunrural = r2(V(cur(V(b) * ctx.Funrural / Cem)));
    }
};

}  // namespace

// A null Rateio makes the item work out its own shares from the context. To have them close over
// the note, pass the entry of RatearServicosEspecificos at the item's position.
TValoresItem CalcularItem(const TItemCalculo& Item, int CFOP, const TContextoCalculo& Ctx,
                          const TRateioEspecifico* Rateio) {
    return TCalculo(Item, CFOP, Ctx, Rateio).Calcular();
}

// Returns one entry per item, in the same order. The shares are all zero when the services are
// aggregated, because the items then keep them in the product value.
std::vector<TRateioEspecifico> RatearServicosEspecificos(const std::vector<const TItemCalculo*>& Itens,
                                                         const TContextoCalculo& Ctx) {
    std::vector<TRateioEspecifico> r(Itens.size());
    if (Ctx.AgregarServicoEspecifico || Itens.empty()) return r;
    V d;
    for (const TItemCalculo* i : Itens) d += V(i->VALOR_TOTAL);
    // One routine serves the three charges through member pointers. It rounds own charge plus
    // share to cents, then corrects the sum: 10.00 over three equal items gives 3.33 each, and the
    // missing cent goes to the first.
    auto ratear = [&](Currency Especifico, Currency TItemCalculo::*Proprio, Currency TRateioEspecifico::*Parte) {
        std::vector<Currency> alvo(Itens.size());
        V proprios;
        size_t maior = 0;
        Currency soma;
        for (size_t i = 0; i < Itens.size(); ++i) {
            const Currency proprio = Itens[i]->*Proprio;
            // With no item total to divide by, every share starts at zero and the correction below
            // places the whole service on a single item.
            const Currency parte = d > V() ? cur(V(Especifico) / d * V(Itens[i]->VALOR_TOTAL)) : Currency();
            alvo[i] = r2(V(proprio) + V(parte));
            proprios += V(proprio);
            soma += alvo[i];
            // The strict comparison keeps the first of equal items, so the result depends only on
            // the order of the items.
            if (alvo[i] > alvo[maior]) maior = i;
        }
        Currency resto = r2(proprios + V(Especifico)) - soma;
        if (resto > Currency()) alvo[maior] += resto;
        // Rounding up went over: a cent back at a time from the greatest.
        const Currency centavo = Currency::FromRaw(100);
        // 0.05 over three equal items rounds to 0.02 each, one cent too many, and the first drops
        // to 0.01. Searching again each time spreads larger excesses, and the break prevents an
        // endless loop when no positive amount is left.
        while (resto < Currency()) {
            maior = static_cast<size_t>(std::max_element(alvo.begin(), alvo.end()) - alvo.begin());
            if (!(alvo[maior] > Currency())) break;
            alvo[maior] -= centavo;
            resto += centavo;
        }
        // Only the share is returned: adding the item's own charge back, as TCalculo does, gives
        // the rounded target again.
        for (size_t i = 0; i < Itens.size(); ++i) r[i].*Parte = alvo[i] - Itens[i]->*Proprio;
    };
    ratear(Ctx.FreteEspecifico, &TItemCalculo::VALOR_FRETE, &TRateioEspecifico::Frete);
    ratear(Ctx.SeguroEspecifico, &TItemCalculo::VALOR_SEGURO, &TRateioEspecifico::Seguro);
    ratear(Ctx.DespesaEspecifica, &TItemCalculo::VALOR_DESPESAS, &TRateioEspecifico::Despesa);
    return r;
}

bool ItemComDIFAL(const TValoresItem& V, const TCondicoesDIFAL& C) {
    // Needs a computed item, since the destination base is zero until difal() fills it. A sale
    // with presence 1 and delivery on the spot is ruled out even when the customer's state
    // differs.
    return (C.TipoNF == 0 || C.TipoNF == 3 || C.TipoNF == 8) && V.BaseUFDest > Currency() && C.Modelo == "55" &&
           C.Destinacao == 0 && C.UFTributacao != C.UFEmpresa && C.UFTributacao != "EX" &&
           !(C.Presenca == 1 && C.LocalEntregaPresencial) && C.IndicadorIE == 2 &&
           C.DataEmissao >= rtl::EncodeDate(2016, 1, 1) && C.CalcularDIFALNaoContribuinte;
}

TValoresServico CalcularServico(const TItemCalculo& S, const TContextoCalculo& Ctx) {
    TValoresServico r;
    const bool simples = !RegimeNormal(Ctx.CRT);
    // In these cases the base stays zero, and with it ISS, INSS, IR and CSLL, while the ISS rate
    // is still recorded. PIS and COFINS use a base of their own and are not affected.
    if (!((Ctx.Modelo == "3A" && simples) ||
          (Ctx.Modelo == "3R" && Ctx.NFSeOptanteSimplesNacional && !Ctx.NFSeGerarBaseCalcSimplesNacional)))
        r.Base = cur(V(S.VALOR_TOTAL) - V(S.VALOR_DESCONTO));
    r.ISS = S.ALIQUOTA;
    r.ValorISS = ArredondarISSQN(V(r.Base) * S.ALIQUOTA / Cem, Ctx.ModoArredondamentoISSQN);
    r.ValorINSS = r2(V(r.Base) * Ctx.INSS / Cem);
    r.ValorIR = r2(V(r.Base) * Ctx.IR / Cem);
    r.ValorCSLL = r2(V(r.Base) * Ctx.CSLL / Cem);
    // Unlike for items, an empty or unlisted CST is not read as 01: it gives a zero base, and so
    // no PIS or COFINS.
    auto base = [&](const std::string& cst) {
        const V b = V(S.VALOR_TOTAL) + V(S.VALOR_FRETE) + V(S.VALOR_SEGURO) + V(S.VALOR_DESPESAS) - V(S.VALOR_DESCONTO);
        if (cst == "01" || cst == "02") return r2(V(cur(b)));
        if (cst == "03") return cur(S.QUANTIDADE * S.FATOR_CONVERSAO);
        return Currency();
    };
    const std::string pis = aparar(S.PIS_CST), cofins = aparar(S.COFINS_CST);
    preencherPISCOFINS(pis, base, Ctx.PIS, S.PIS_ALIQUOTA, r.BasePIS, r.AliquotaPIS, r.ValorPIS);
    preencherPISCOFINS(cofins, base, Ctx.COFINS, S.COFINS_ALIQUOTA, r.BaseCOFINS, r.AliquotaCOFINS, r.ValorCOFINS);
    return r;
}

// The pointers inside the item and service entries are followed without a test, so each must be
// set and its values already computed.
TTotaisNota TotalizarNota(const std::vector<TItemTotal>& Itens, const std::vector<TServicoTotal>& Servicos,
                          const TContextoCalculo& Ctx) {
    TTotaisNota t;
    Currency icms, fcp, deson, fcpDest, icmsDest, icmsRem, mono, monoReten, monoRet, funrural, produtos;
    Currency servicos, desconto, suframa, frete, seguro, despesas;
    for (const TItemTotal& i : Itens) {
        const TValoresItem& v = *i.Valores;
        t.BaseICMS += v.BaseICMS;
        icms += v.ValorICMS;
        t.BaseST += v.BaseST;
        t.ValorST += v.ValorST;
        // An item with the destination state's values carries no FCP of its own.
        if (!i.DIFAL) fcp += v.ValorFCP;
        t.ValorFCPST += v.ValorFCPST;
        deson += v.ValorICMSDeson;
        if (i.DIFAL) {
            fcpDest += v.ValorFCPUFDest;
            icmsDest += v.ValorICMSUFDest;
            icmsRem += v.ValorICMSUFRem;
        }
        t.BaseQtdMono += v.BaseQtdMono;
        mono += v.ValorMonoOperacao;
        t.BaseQtdMonoReten += v.BaseQtdMonoReten;
        monoReten += v.ValorMonoReten;
        t.BaseQtdMonoRet += v.BaseQtdMonoRet;
        monoRet += v.ValorMonoRet;
        funrural += v.ValorFunrural;
        produtos += v.ValorProduto;
        // Discounts and charges come from the source rows, not from the computed values, whose
        // freight, insurance and expenses may already contain shares.
        desconto += i.Item->VALOR_DESCONTO;
        suframa += v.DescontoSUFRAMA;
        frete += i.Item->VALOR_FRETE;
        seguro += i.Item->VALOR_SEGURO;
        despesas += i.Item->VALOR_DESPESAS;
        t.IPI += v.ValorIPI;
        t.PIS += v.ValorPIS;
        t.COFINS += v.ValorCOFINS;
        t.CreditoSN += v.ValorCreditoSN;
    }
    for (const TServicoTotal& s : Servicos) {
        servicos += s.Servico->VALOR_TOTAL;
        desconto += s.Servico->VALOR_DESCONTO;
        frete += s.Servico->VALOR_FRETE;
        seguro += s.Servico->VALOR_SEGURO;
        despesas += s.Servico->VALOR_DESPESAS;
        t.ISSQN += s.Valores->ValorISS;
        // The header carries what the service rows carry.
        t.PIS += s.Valores->ValorPIS;
        t.COFINS += s.Valores->ValorCOFINS;
    }
    // The note's specific services are added once here, because the rows above contributed only
    // their own charges. When aggregated they are already in the product values.
    if (!Ctx.AgregarServicoEspecifico) {
        frete += Ctx.FreteEspecifico;
        seguro += Ctx.SeguroEspecifico;
        despesas += Ctx.DespesaEspecifica;
    }
    // Sums are rounded after adding, so amounts that hold more than two decimals do not gather a
    // rounding error per item.
    t.ValorICMS = r2c(icms);
    t.ValorFCP = r2c(fcp);
    t.ValorICMSDeson = r2c(deson);
    t.ValorFCPUFDest = r2c(fcpDest);
    t.ValorICMSUFDest = r2c(icmsDest);
    t.ValorICMSUFRem = r2c(icmsRem);
    t.ValorMono = r2c(mono);
    t.ValorMonoReten = r2c(monoReten);
    t.ValorMonoRet = r2c(monoRet);
    t.Funrural = Ctx.Funrural.Zero() ? Currency() : r2c(funrural);
    t.Produtos = r2c(produtos);
    t.Servicos = r2c(servicos);
    t.Desconto = r2c(desconto);
    t.DescontoSUFRAMA = Ctx.DescontoAdicionalSUFRAMA.Zero() ? Currency() : r2c(suframa);
    t.Frete = r2c(frete);
    t.Seguro = r2c(seguro);
    t.Despesas = r2c(despesas);
    t.IPI = r2c(t.IPI);
    t.ISSQN = r2c(t.ISSQN);
    t.PIS = r2c(t.PIS);
    t.COFINS = r2c(t.COFINS);
    t.CreditoSN = r2c(t.CreditoSN);
    // ICMS and FCP are contained in the price and stay out of the sum; IPI, ST and FCP-ST are
    // charged on top. Products of 100.00 with 10.00 of IPI and 13.20 of ST make 123.20 before
    // freight and the other charges.
    Currency total = t.Produtos + t.Servicos - t.Desconto + t.IPI + t.ValorST + t.ValorFCPST - t.Funrural;
    // The relieved ICMS lowers what the recipient pays, except on consumer models, where the total
    // keeps it.
    if (!ModeloConsumidor(Ctx.Modelo)) total -= t.ValorICMSDeson;
    total += t.Frete + t.Seguro + t.Despesas - t.DescontoSUFRAMA;
    // The item calculation leaves these taxes out of an import's product value, so the note adds
    // them here.
    if (CFOPImportacao(Ctx.CFOP)) total += t.PIS + t.COFINS + t.ValorICMS;
    t.TotalNota = total;
    return t;
}

Currency DescontoFatura(Currency Subtotal, Currency Desconto, Currency APrazo) {
    if (Subtotal.IsZero()) return {};
    // Finds the discount that belongs to an amount already net of it, using the sale's percentage.
    // With a discount of 20.00 on 200.00, a term amount of 90.00 came from 100.00, so the result
    // is 10.00.
    const V p = V(Desconto) / V(Subtotal) * 100;
    // A discount of the whole subtotal or more leaves no net part to work back from and gives
    // zero.
    if (!(p < V(100))) return {};
    return r2(V(cur(V(APrazo) * V(cur(p)) / (V(100) - V(cur(p))))));
}

// Makes the payments, net of change, equal the total by moving a small difference into one of
// them. False means nothing was altered: there are no payments, the difference exceeds the limit
// either way, or the payment it falls to would not stay positive.
bool AjustarPagamentosAoTotal(std::vector<TPagamentoNota>& Pagamentos, Currency Total, Currency Limite) {
    Currency liquido;
    for (const TPagamentoNota& p : Pagamentos) liquido += p.Valor - p.Troco;
    const Currency resto = Total - liquido;
    if (resto == Currency()) return true;
    if (Pagamentos.empty() || resto > Limite || Currency() - resto > Limite) return false;
    // The last payment whose form is not "01" is preferred. For a total of 100.00 paid as 60.00 by
    // "03" and 39.99 by "01", the missing cent makes the first 60.01.
    for (auto p = Pagamentos.rbegin(); p != Pagamentos.rend(); ++p)
        if (p->Forma != "01" && p->Valor + resto - p->Troco > Currency()) {
            p->Valor += resto;
            return true;
        }
    TPagamentoNota& ultimo = Pagamentos.back();
    if (ultimo.Valor + resto - ultimo.Troco <= Currency()) return false;
    ultimo.Valor += resto;
    return true;
}

Currency LimiteArredondamentoPagamentos(size_t Itens, size_t Pagamentos) {
    // One cent for each item and each payment, as a raw unit is a ten-thousandth: three items and
    // two payments allow 0.05.
    return Currency::FromRaw(100 * static_cast<int64_t>(Itens + Pagamentos));
}

}  // namespace quarv
