#include "business/invoices/issuing/CalculoItemNota.h"

#include <gtest/gtest.h>

#include <string>

#include "business/invoices/CalculoNotaFiscal.h"
#include "platform/rtl/Exception.h"

using namespace quarv;

namespace calculoitemteste {

TValorExato D(const char* s) { return TValorExato::Texto(s); }
Currency M(const char* s) { return cur(D(s)); }
// "12.34": two decimals (more when the value has them).
std::string T(Currency c) {
    std::string s = rtl::CurrToDebugStr(c);
    return s.size() > 2 && s.compare(s.size() - 2, 2, "00") == 0 ? s.substr(0, s.size() - 2) : s;
}

TItemCalculoNota Item(const char* total, const char* cst = "000", const char* icms = "0") {
    TItemCalculoNota i;
    i.VALOR_TOTAL = M(total);
    i.QUANTIDADE = 1;
    i.CFOP = 5102;
    i.ICMS_CST = cst;
    i.ICMS = D(icms);
    i.PIS_CST = i.COFINS_CST = "07";
    return i;
}

// The editing cascade of a typed total, in the order the change rules run
// it: II, IPI, the import's PIS and COFINS, ICMS with its relief, then the
// exit's PIS and COFINS (less the ICMS), FCP and ST.
TItemCalculoNota Editar(TItemCalculoNota i, const TNotaCalculo& n) {
    i.II_BASECALC = BaseII(i);
    i.IPI_BASECALC = BaseIPI(i);
    i.PIS_BASECALC = BasePIS(i, n);
    i.COFINS_BASECALC = BaseCOFINS(i, n);
    i.ICMS_BASECALC = BaseICMS(i, n);
    i.VALOR_ICMS = ValorICMS(i);
    i.VALOR_ICMS_DESON = ValorICMSDesonerado(i, n);
    i.PIS_BASECALC = BasePIS(i, n);
    i.COFINS_BASECALC = BaseCOFINS(i, n);
    i.ICMS_BASECALC_FCP = BaseFCP(i, n);
    i.ICMS_BASECALC_ST = BaseICMSST(i, n);
    i.ICMS_BASECALC_FCP_ST = BaseFCPST(i, n);
    i.CREDITO_SN = AliquotaCreditoSN(i, n);
    return i;
}

}  // namespace calculoitemteste
using namespace calculoitemteste;

TEST(CalculoItemNota, EditingEdgeCases) {
    TNotaCalculo n;
    // A rate of 0 gives no value whatever the base.
    TItemCalculoNota z = Item("100");
    z.ICMS_BASECALC = z.IPI_BASECALC = z.II_BASECALC = z.ICMS_BASECALC_FCP = z.ICMS_BASECALC_ST = M("100");
    z.PIS_CST = "01";
    z.PIS_BASECALC = M("100");
    for (Currency v : {ValorICMS(z), ValorICMSOperacao(z), ValorIPI(z), ValorII(z), ValorFCP(z), ValorFCPEfetivo(z),
                       ValorICMSST(z, n), ValorPIS(z), ValorFUNRURAL(z), ValorCreditoSN(z)})
        EXPECT_TRUE(v.IsZero());

    // ST and FCP-ST below the own ICMS and FCP give 0, never less.
    TItemCalculoNota st = Item("1000", "010", "18");
    st.ICMS_FCP = 2;
    st.ICMS_ST = 10;
    st.ICMS_FCP_ST = 1;
    st.ICMS_BASECALC_ST = st.ICMS_BASECALC_FCP_ST = M("1000");
    EXPECT_EQ(T(ICMSProprio(st, n)), "180.00");
    EXPECT_TRUE(ValorICMSST(st, n).IsZero());
    EXPECT_TRUE(ValorFCPST(st, n).IsZero());
    st.ICMS_ST = 20;
    EXPECT_EQ(T(ValorICMSST(st, n)), "20.00");

    // CST 30 under the normal regime with a relief reason and no rate: the
    // configured relief rate on the whole gross value.
    TItemCalculoNota d = Item("100", "030");
    d.ComMotivoDesoneracao = true;
    EXPECT_EQ(T(ValorICMSDesonerado(d, n)), "17.50");
    n.AliquotaDesoneracao = 12;
    EXPECT_EQ(T(ValorICMSDesonerado(d, n)), "12.00");
    d.ComMotivoDesoneracao = false;
    EXPECT_TRUE(ValorICMSDesonerado(d, n).IsZero());
    n = TNotaCalculo();

    // A total typed on a quantity of 0 gives a unit price of 0.
    EXPECT_EQ(ValorUnitarioItem(M("10"), 0), 0);
    EXPECT_EQ(T(ValorTotalItem(3, 3.335)), "10.01");

    // An import for final consumption: (G + IPI + II + PIS + COFINS) / (1 − ICMS/100).
    TItemCalculoNota imp = Item("1000", "100", "18");
    imp.CFOP = 3102;
    imp.IPI_CST = "50";
    imp.IPI = 10;
    imp.II = 10;
    imp.PIS_CST = imp.COFINS_CST = "01";
    imp.PIS = D("2.1");
    imp.COFINS = D("9.65");
    imp = Editar(imp, n);
    EXPECT_EQ(T(imp.II_BASECALC), "1000.00");
    EXPECT_EQ(T(ValorII(imp)), "100.00");
    EXPECT_EQ(T(imp.IPI_BASECALC), "1100.00") << "the import's IPI base carries the II";
    EXPECT_EQ(T(ValorIPI(imp)), "110.00");
    EXPECT_EQ(T(imp.PIS_BASECALC), "1000.00") << "an import's PIS base is the total less the discount";
    // (1000 + 110 + 100 + 21 + 96.50) / 0.82 = 1618.9024…
    EXPECT_EQ(T(imp.ICMS_BASECALC), "1618.90");
    // The same item at 100 % is refused with a clear message.
    imp.ICMS = 100;
    imp.ComMotivoDesoneracao = true;
    try {
        BaseICMS(imp, n);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("100%"), std::string::npos);
    }
    EXPECT_THROW(ValorICMSDesonerado(imp, n), rtl::Exception);

    // Per-unit PIS takes the taxable unit's quantity as the item holds it
    // (four decimals), its value that quantity times the rate: 12,345 × 0,50
    // is 6,17, where a base rounded to cents gave 12,35 and 6,18.
    TItemCalculoNota u = Item("100");
    u.QUANTIDADE = 1;
    u.QuantidadeTributavel = D("12.345");
    u.PIS_CST = "03";
    u.PIS = D("0.5");
    u.PIS_BASECALC = BasePIS(u, n);
    EXPECT_EQ(T(u.PIS_BASECALC), "12.3450");
    EXPECT_EQ(T(ValorPIS(u)), "6.17");
    u.QuantidadeTributavel.reset();
    EXPECT_EQ(T(BasePIS(u, n)), "1.00");

    // Deferral from 0 to 100: no ICMS due, all of it deferred.
    TItemCalculoNota f = Item("1000", "051", "18");
    f.ICMS_BASECALC = M("1000");
    EXPECT_EQ(T(ValorICMS(f)), "180.00");
    f.ICMS_DIFERIMENTO = 100;
    EXPECT_TRUE(ValorICMS(f).IsZero());
    EXPECT_EQ(T(ValorICMSDiferido(f)), T(ValorICMSOperacao(f)));
}

// Inputs → every column the rule writes, one row per case.
TEST(CalculoItemNota, BasesByCodeAndRegime) {
    struct Caso {
        const char* nome;
        const char* cst;
        int csosn, crt, destinacao;
        const char* reducao;
        const char* ipiCst;
        const char* icms, *st, *ipi;   // expected bases
    };
    const Caso casos[] = {
        // G = 1000 + 50 freight − 50 discount = 1000; IPI 10 % on CST 50.
        {"00 consumo", "000", 0, 3, 0, "0", "50", "1100.00", "0.00", "1000.00"},
        {"00 revenda", "000", 0, 3, 1, "0", "50", "1000.00", "0.00", "1000.00"},
        {"20 reduzida", "020", 0, 3, 1, "40", "", "600.00", "0.00", "0.00"},
        {"51 sem diferimento", "051", 0, 3, 1, "40", "", "0.00", "0.00", "0.00"},
        {"10 com ST", "010", 0, 3, 1, "0", "50", "1000.00", "1485.00", "1000.00"},
        {"40 isenta", "040", 0, 3, 1, "0", "99", "0.00", "0.00", "0.00"},
        {"desconhecido", "099", 0, 3, 1, "0", "77", "0.00", "0.00", "1000.00"},
        {"SN 201", "000", 201, 1, 1, "0", "", "0.00", "1350.00", "0.00"},
        {"SN 102", "010", 102, 4, 1, "0", "", "0.00", "0.00", "0.00"},
    };
    for (const Caso& c : casos) {
        TNotaCalculo n;
        n.CRT = c.crt;
        n.Destinacao = c.destinacao;
        TItemCalculoNota i = Item("1000", c.cst, "18");
        i.VALOR_FRETE = M("50");
        i.VALOR_DESCONTO = M("50");
        i.CSOSN = c.csosn;
        i.ICMS_REDUCAO_BC = D(c.reducao);
        i.IPI_CST = c.ipiCst;
        i.IPI = 10;
        i.ICMS_MARGEM_ST = 35;
        i = Editar(i, n);
        EXPECT_EQ(T(i.ICMS_BASECALC), c.icms) << c.nome;
        EXPECT_EQ(T(i.ICMS_BASECALC_FCP), c.icms) << c.nome << ": the FCP base is the ICMS base";
        EXPECT_EQ(T(i.ICMS_BASECALC_ST), c.st) << c.nome;
        EXPECT_EQ(T(i.ICMS_BASECALC_FCP_ST), c.st) << c.nome;
        EXPECT_EQ(T(i.IPI_BASECALC), c.ipi) << c.nome;
    }
}

TEST(CalculoItemNota, DestinationStateShare) {
    struct Caso {
        const char* cst;
        const char* base;   // ICMS base of the item
        const char* partilha;
        const char* destino, *remetente;
    };
    const Caso casos[] = {
        {"000", "1000", "100", "60.00", "0.00"},   // 18 % of 1000 − 12 % of 1000
        {"000", "1000", "40", "24.00", "36.00"},
        {"000", "0", "100", "180.00", "0.00"},     // CST 00 deducts the interstate ICMS of the ICMS base
        {"020", "600", "100", "60.00", "0.00"},    // other codes: (18 − 12) % of the destination base
        {"000", "1000", "100", "0.00", "0.00"},    // destination base 500: a negative difference is 0
    };
    int k = 0;
    for (const Caso& c : casos) {
        TItemCalculoNota i = Item("1000", c.cst);
        i.ICMS_BASECALC = M(c.base);
        i.ICMS_BASECALC_UF_DEST = M(++k == 5 ? "500" : "1000");
        i.ICMS_UF_DEST = 18;
        i.ICMS_INTERESTADUAL = 12;
        i.ICMS_PART_UF_DEST = D(c.partilha);
        const TPartilhaICMS p = PartilhaICMSUFDestino(i);
        EXPECT_EQ(T(p.Destino), c.destino) << k;
        EXPECT_EQ(T(p.Remetente), c.remetente) << k;
    }
    TItemCalculoNota f = Item("1000");
    f.VALOR_FRETE = M("100");
    f.ICMS_BASECALC_FCP_UF_DEST = M("500");
    f.ICMS_FCP_UF_DEST = 2;
    EXPECT_EQ(T(ValorFCPUFDestino(f, true, false)), "10.00");
    EXPECT_EQ(T(ValorFCPUFDestino(f, false, false)), "22.00") << "in the state: the gross value";
    EXPECT_TRUE(ValorFCPUFDestino(f, false, true).IsZero());
}

TEST(CalculoItemNota, ServiceRows) {
    TServicoCalculoNota s;
    s.VALOR_TOTAL = M("100");
    s.QUANTIDADE = 10;
    s.PIS_CST = "03";
    s.PIS = D("0.5");
    s.PIS_BASECALC = BasePISServico(s);
    EXPECT_EQ(T(s.PIS_BASECALC), "10.00");
    EXPECT_EQ(T(ValorPISServico(s)), "5.00");
    s.PIS_CST = "49";
    EXPECT_TRUE(BasePISServico(s).IsZero());
    s.PIS_BASECALC = {};
    EXPECT_TRUE(ValorPISServico(s).IsZero());

    // An ISS half-way between two cents: 10.10 × 5 % = 0.505.
    s.BASE_CALCULO = M("10.10");
    s.ISS = 5;
    const struct {
        int modo;
        const char* iss;
    } modos[] = {{0, "0.50"}, {1, "0.50"}, {2, "0.51"}, {3, "0.50"}, {4, "0.50"}, {9, "0.00"}};
    for (const auto& m : modos) EXPECT_EQ(T(ValorISSServico(s, m.modo)), m.iss) << m.modo;

    s.VALOR_DESCONTO = M("10");
    EXPECT_EQ(T(BaseISSQNServico(s, 3)), "90.00");
    EXPECT_EQ(T(BaseISSQNServico(s, 2)), "90.00");
    EXPECT_TRUE(BaseISSQNServico(s, 1).IsZero());
    EXPECT_TRUE(BaseISSQNServico(s, 0).IsZero());
}

// The same items through the generation's formulas and the editing ones:
// the columns where they part, and why.
TEST(CalculoItemNota, EditingAgainstGeneration) {
    struct Caso {
        const char* nome;
        const char* cst;
        int cfop, crt, destinacao;
        const char* ipi, *reducao, *fcp, *mva, *ii;
        const char* frete;
        bool tributavel;      // the editing item has a taxable unit of quantity × factor
        const char* diferem;  // the columns that differ
    };
    const Caso casos[] = {
        // Without an FCP rate generation keeps no FCP base; editing's is the ICMS base.
        {"00 com IPI, consumo", "000", 5102, 3, 0, "10", "0", "0", "0", "0", "0", true, "BaseFCP"},
        {"20 sem IPI, com FCP", "020", 5102, 3, 1, "0", "40", "2", "0", "0", "0", true, ""},
        // Generation adds the IPI to the FCP base after the reduction.
        {"20 com IPI e FCP, consumo", "020", 5102, 3, 0, "10", "40", "2", "0", "0", "0", true, "BaseFCP ValorFCP"},
        {"10 com ST, revenda", "010", 5102, 3, 1, "0", "0", "0", "40", "0", "0", true, "BaseFCP"},
        // Import: editing's IPI base carries freight and II; generation's neither.
        {"importação", "100", 3102, 3, 0, "10", "0", "0", "0", "10", "20", true,
         "BaseIPI ValorIPI BaseICMS ValorICMS BaseFCP"},
        // Per-unit PIS without a taxable-unit row: editing takes the item's quantity.
        {"PIS por unidade", "000", 5102, 3, 1, "0", "0", "0", "0", "0", "0", false, "BaseFCP BasePIS ValorPIS"},
        // SN credit: editing on G (with freight), generation on total − discount.
        {"SN 101 com frete", "000", 5102, 1, 1, "0", "0", "0", "0", "0", "20", true, "ValorCreditoSN"},
        {"SN 101 sem frete", "000", 5102, 1, 1, "0", "0", "0", "0", "0", "0", true, ""},
    };
    for (const Caso& c : casos) {
        // Generation.
        TContextoCalculo ctx;
        ctx.UFEmpresa = ctx.UFDestinatario = "SP";
        ctx.CRT = c.crt;
        ctx.Destinacao = c.destinacao;
        ctx.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        ctx.CalculoReversoDesonICMS = ctx.CalculoReversoICMSST = ctx.CalculoReversoIPI = false;
        ctx.SN = D("1.25");
        ctx.PIS = D("1.65");
        TItemCalculo g;
        g.PRODUTO = "P1";
        g.VALOR_TOTAL = M("1000");
        g.VALOR_FRETE = M(c.frete);
        g.QUANTIDADE = 4;
        g.FATOR_CONVERSAO = 3;
        g.ICMS_CST = c.cst;
        g.CSOSN = c.crt == 1 ? "101" : "";
        g.ALIQUOTA = 18;
        g.ALIQUOTA_ST = 18;
        g.ICMS_REDUCAO_BC = D(c.reducao);
        g.FCP = D(c.fcp);
        g.ICMS_MARGEM_ST = D(c.mva);
        g.IPI_CST = D(c.ipi).Zero() ? "" : "00";
        g.IPI = D(c.ipi);
        g.PIS_CST = std::string(c.nome) == "PIS por unidade" ? "03" : "01";
        g.PIS_ALIQUOTA = D("1.65");
        g.COFINS_CST = "07";
        const TValoresItem v = CalcularItem(g, c.cfop, ctx);

        // Editing the same item.
        TNotaCalculo n;
        n.CRT = c.crt;
        n.Destinacao = c.destinacao;
        n.SN = D("1.25");
        TItemCalculoNota e;
        e.VALOR_TOTAL = M("1000");
        e.VALOR_FRETE = M(c.frete);
        e.QUANTIDADE = 4;
        if (c.tributavel) e.QuantidadeTributavel = 12;
        e.CFOP = c.cfop;
        e.ICMS_CST = c.cst;
        e.CSOSN = c.crt == 1 ? 101 : 0;
        e.ICMS = 18;
        e.ICMS_ST = 18;
        e.ICMS_REDUCAO_BC = D(c.reducao);
        e.ICMS_FCP = D(c.fcp);
        e.ICMS_MARGEM_ST = D(c.mva);
        e.IPI_CST = g.IPI_CST.empty() ? "" : "50";
        e.IPI = D(c.ipi);
        e.II = D(c.ii);
        e.PIS_CST = g.PIS_CST;
        e.PIS = D("1.65");
        e.COFINS_CST = "07";
        e = Editar(e, n);

        std::string diferem;
        auto comparar = [&](const char* coluna, Currency geracao, Currency edicao) {
            if (geracao != edicao) diferem += (diferem.empty() ? "" : " ") + std::string(coluna);
        };
        comparar("BaseIPI", v.BaseIPI, e.IPI_BASECALC);
        comparar("ValorIPI", v.ValorIPI, ValorIPI(e));
        comparar("BaseICMS", v.BaseICMS, e.ICMS_BASECALC);
        comparar("ValorICMS", v.ValorICMS, ValorICMS(e));
        comparar("BaseFCP", v.BaseFCP, e.ICMS_BASECALC_FCP);
        // Generation charges the FCP of an import on its own base; editing's
        // follows the grossed-up ICMS base (no FCP rate here).
        comparar("ValorFCP", v.ValorFCP, ValorFCP(e));
        comparar("BaseST", v.BaseST, e.ICMS_BASECALC_ST);
        comparar("BasePIS", v.BasePIS, e.PIS_BASECALC);
        comparar("ValorPIS", v.ValorPIS, ValorPIS(e));
        comparar("ValorCreditoSN", v.ValorCreditoSN, ValorCreditoSN(e));
        EXPECT_EQ(diferem, c.diferem) << c.nome;
    }
}
