/*
 * Each case builds a context and one or more items by hand, runs them through the calculation and
 * compares the result with amounts worked out on paper. The helpers give a plain sale that tests
 * then alter one field at a time, so the expected figure follows from the fields set in that test.
 * Most tests keep one context and change it as they go, so a later block depends on what earlier
 * lines left in it, and moving or deleting a line can change what follows. The values of single
 * items come first, then the totals of whole notes, the invoice discount and the payments.
 */
#include "business/invoices/CalculoNotaFiscal.h"

#include <gtest/gtest.h>

using namespace quarv;
using rtl::CurrToDebugStr;

namespace {

// The literal is read from decimal text, so 17.5 or 0.1411 enters the computation exactly, with no
// binary fraction that could tip a rounding by a cent.
TValorExato D(const char* s) { return TValorExato::Texto(s); }
Currency C(const char* s) { return cur(D(s)); }
// "12.34" for a value of two decimals; a value with more shows them all.
std::string S(Currency c) {
    std::string s = CurrToDebugStr(c);
    // Drops the last two of four decimals only when both are zero: 12.3400 becomes "12.34", while
    // 0.0040 stays as it is. A value that was not rounded to cents therefore fails against a
    // two-decimal expectation instead of being shortened to match it.
    return s.size() > 2 && s.compare(s.size() - 2, 2, "00") == 0 ? s.substr(0, s.size() - 2) : s;
}

// A normal-regime NF-e exit in SP, without the reverse calculation, so that
// an item's product value is the source value.
TContextoCalculo Contexto() {
    // Fields not set here keep the header's defaults: an exit, model 55, normal regime, no PIS or
    // COFINS rates and empty look-ups. A test that needs a look-up has to supply it.
    TContextoCalculo c;
    // The same state on both sides keeps the interstate difference out, and resale as the
    // destination lets ST be charged, which a final consumer would stop.
    c.UFEmpresa = c.UFDestinatario = "SP";
    c.Destinacao = 1;
    c.DataEmissao = rtl::EncodeDate(2024, 3, 5);
    c.CalculoReversoDesonICMS = c.CalculoReversoICMSST = c.CalculoReversoIPI = false;
    return c;
}

// Without further arguments the item has CST 00 and a zero ICMS rate, so no ICMS arises unless a
// test asks for it. The rate also serves as the ISS rate when the item is used as a service.
TItemCalculo Item(const char* valor, const char* cst = "000", const char* aliquota = "0") {
    TItemCalculo i;
    i.PRODUTO = "P1";
    i.VALOR_TOTAL = C(valor);
    i.ICMS_CST = cst;
    i.ALIQUOTA = D(aliquota);
    // 07 marks an exempt operation, so PIS and COFINS stay out of tests that do not set another
    // code.
    i.PIS_CST = i.COFINS_CST = "07";
    return i;
}

// Deferral leaves the base whole and splits the tax: 1000 × 18 % = 180, of which 40 % (72) is
// deferred and 108 is due. A base reduction works on the base instead, and the tax it saves is the
// relieved amount.
TEST(CalculoICMS, BaseValuesDeferralAndRelief) {
    TContextoCalculo ctx = Contexto();
    TItemCalculo i = Item("1000", "000", "18");
    i.ICMS_DIFERIMENTO = 40;
    TValoresItem v = CalcularItem(i, 5102, ctx);
    EXPECT_EQ(S(v.BaseICMS), "1000.00");
    EXPECT_EQ(S(v.ValorICMSOperacao), "180.00");
    EXPECT_EQ(S(v.ValorICMS), "108.00");
    EXPECT_EQ(S(v.ValorICMSDiferido), "72.00");

    // The base falls to 1000 × 60 % = 600 and the tax to 108; the relief of 72 is what separates
    // that from the 180 due on the full base.
    i = Item("1000", "020", "18");
    i.ICMS_REDUCAO_BC = 40;
    i.ICMS_MOTIVO_DESON = 9;
    v = CalcularItem(i, 5102, ctx);
    EXPECT_EQ(S(v.BaseICMS), "600.00");
    EXPECT_EQ(S(v.ValorICMS), "108.00");
    EXPECT_EQ(S(v.ValorICMSDeson), "72.00");

    i = Item("1000", "040", "0");
    i.ICMS_MOTIVO_DESON = 9;   // no rate of its own: the configured 17.5 %
    v = CalcularItem(i, 5102, ctx);
    EXPECT_EQ(S(v.BaseICMS), "0.00");
    EXPECT_EQ(S(v.ValorICMSDeson), "175.00");

    // CST 90 has no base; 51 only with a deferral.
    EXPECT_TRUE(CalcularItem(Item("1000", "090", "18"), 5102, ctx).BaseICMS.IsZero());
    EXPECT_TRUE(CalcularItem(Item("1000", "051", "18"), 5102, ctx).BaseICMS.IsZero());
    // With everything deferred the base is still stated, and the reduction of 10 % applies to it:
    // 1000 − 100 = 900.
    i = Item("1000", "051", "18");
    i.ICMS_DIFERIMENTO = 100;
    i.ICMS_REDUCAO_BC = 10;
    EXPECT_EQ(S(CalcularItem(i, 5102, ctx).BaseICMS), "900.00");
}

// The first digit of "100" is the origin, so the CST proper is 00, fully taxed. PIS and COFINS
// have a code here but no rate: those come from the context of the test.
TItemCalculo ItemImportacao() {
    TItemCalculo i = Item("1000", "100", "18");
    i.IPI_CST = "00";
    i.IPI = 10;
    i.PIS_CST = i.COFINS_CST = "50";
    return i;
}

// The ICMS of an import is part of its own base. Goods, IPI, PIS and COFINS add up to 1000 + 100 +
// 21 + 96.50 = 1217.50, and dividing by 1 − 0.18 gives 1484.7561, stored as 1484.76.
TEST(CalculoICMS, ImportGrossUpAndSimplesNacional) {
    TContextoCalculo ctx = Contexto();
    ctx.Tipo = 'E';
    ctx.TipoNF = 5;
    ctx.PIS = D("2.1");
    ctx.COFINS = D("9.65");
    TValoresItem v = CalcularItem(ItemImportacao(), 3102, ctx);
    EXPECT_EQ(S(v.ValorIPI), "100.00");
    EXPECT_EQ(S(v.ValorPIS), "21.00");
    EXPECT_EQ(S(v.ValorCOFINS), "96.50");
    EXPECT_EQ(S(v.BaseICMS), "1484.76");   // r2(cur(1217.50 / 0.82))

    // The import IPI setting is the rate stored and the rate of the value.
    ctx.IPIImportacao = 5;
    // The setting of 5 wins over the item's own 10 %, so the IPI is 1000 × 5 % = 50.
    v = CalcularItem(ItemImportacao(), 3102, ctx);
    EXPECT_EQ(v.AliquotaIPI, TValorExato(5));
    EXPECT_EQ(S(v.ValorIPI), "50.00");

    // A rate of 100 makes the divisor 1 − 1 = 0, so the call has to raise an exception.
    TItemCalculo cem = ItemImportacao();
    cem.ALIQUOTA = 100;
    try {
        CalcularItem(cem, 3102, ctx);
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "100 % accepted";
    } catch (const rtl::Exception& e) {
        // Searching backwards from position 0 can match only at the start, so this checks a prefix
        // and leaves the rest of the message free.
        EXPECT_EQ(std::string(e.what()).rfind("Alíquota de ICMS de 100% ou mais não permite calcular a base de "
                                              "importação.", 0),
                  0u)
            << e.what();
    }

    // Under the Simples Nacional regime the same import shows neither base, value nor relief of
    // ICMS, though the item still names 18 %.
    ctx.CRT = 1;
    v = CalcularItem(ItemImportacao(), 3102, ctx);
    EXPECT_TRUE(v.BaseICMS.IsZero() && v.ValorICMS.IsZero() && v.ValorICMSDeson.IsZero());
}

// The context is changed cumulatively, so each expectation holds for all the settings made above
// it and not just for the last one.
TEST(CalculoICMS, EffectiveCodes) {
    TContextoCalculo ctx = Contexto();
    TItemCalculo i = Item("100", "210");
    i.IPI_CST = "00";
    EXPECT_EQ(CodigosEfetivos(i, ctx).ICMS_CST, "210");
    ctx.STConsumidorFinal = true;
    ctx.Destinacao = 0;
    // ST is dropped for a final consumer when the setting is on: 10 turns into 00, while the
    // origin digit 2 is kept.
    EXPECT_EQ(CodigosEfetivos(i, ctx).ICMS_CST, "200");
    // The entry codes of IPI have exit counterparts, and on an exit 00 becomes 50 and 49 becomes
    // 99.
    EXPECT_EQ(CodigosEfetivos(i, ctx).IPI_CST, "50");
    i.IPI_CST = "49";
    EXPECT_EQ(CodigosEfetivos(i, ctx).IPI_CST, "99");
    ctx.Modelo = "65";
    EXPECT_EQ(CodigosEfetivos(i, ctx).IPI_CST, "");
    // With the conversion on, a non-contributor's 90 becomes 41. The origin digit 0 of this CST is
    // also the one put before the CSOSN checked next, where 201 turns into 102.
    i.ICMS_CST = "090";
    ctx.ConverterCSTNaoContribuinte = true;
    ctx.IndicadorIE = 2;
    EXPECT_EQ(CodigosEfetivos(i, ctx).ICMS_CST, "041");
    i.CSOSN = "201";
    EXPECT_EQ(CodigosEfetivos(i, ctx).CSOSN, "0102");
    ctx.Tipo = 'E';
    ctx.TipoEntrada = "3";
    i.PIS_CST = "01";
    // The key is built from the entry type "3" and the item's own code "01". Any other key returns
    // the default, which is why COFINS, whose code is 07, is unchanged while PIS becomes 50.
    ctx.LerCSTEntrada = [](const std::string& chave, const std::string& padrao) {
        return chave == "impostos.pis.cst_entrada_3_01" ? std::string("50") : padrao;
    };
    EXPECT_EQ(CodigosEfetivos(i, ctx).PIS_CST, "50");
    EXPECT_EQ(CodigosEfetivos(i, ctx).COFINS_CST, "07");
}

// The margin raises the ST base to 100 × 1.40 = 140; 18 % of it is 25.20, and the item's own ICMS
// of 12.00 is taken off, leaving 13.20.
TEST(CalculoICMSST, SubstitutionFundsAndFloor) {
    TContextoCalculo ctx = Contexto();
    TItemCalculo i = Item("100", "010", "12");
    i.ICMS_MARGEM_ST = 40;
    i.ALIQUOTA_ST = 18;
    TValoresItem v = CalcularItem(i, 5102, ctx);
    EXPECT_EQ(S(v.BaseST), "140.00");
    EXPECT_EQ(S(v.ValorST), "13.20");

    // A final consumer pays no ST, unless the note is a purchase entry.
    ctx.Destinacao = 0;
    EXPECT_TRUE(CalcularItem(i, 5102, ctx).ValorST.IsZero());
    ctx.TipoNF = 5;
    EXPECT_EQ(S(CalcularItem(i, 5102, ctx).ValorST), "13.20");
    ctx.TipoNF = 0;
    // With the setting on, the item loses its ST code altogether, so the base is zero as well as
    // the value.
    ctx.STConsumidorFinal = true;
    v = CalcularItem(i, 5102, ctx);
    EXPECT_EQ(v.Codigos.ICMS_CST, "000");
    EXPECT_TRUE(v.BaseST.IsZero() && v.ValorST.IsZero());

    // A fresh context, because the final consumer set above would make the ST zero for another
    // reason than the floor tested here.
    ctx = Contexto();
    // 180 − 200 would be −20; the ST stops at zero instead of turning negative.
    TItemCalculo j = Item("1000", "010", "20");   // own ICMS 200 beats ST 180
    j.ALIQUOTA_ST = 18;
    EXPECT_TRUE(CalcularItem(j, 5102, ctx).ValorST.IsZero());

    // The fund is 1000 × 2 % = 20, and half of it is deferred. The full value, the part due and
    // the part deferred are kept in separate fields.
    TItemCalculo f = Item("1000", "000", "18");
    f.FCP = 2;
    f.ICMS_DIFERIMENTO_FCP = 50;
    v = CalcularItem(f, 5102, ctx);
    EXPECT_EQ(S(v.ValorFCP), "20.00");
    EXPECT_EQ(S(v.ValorFCPEfetivo), "10.00");
    EXPECT_EQ(S(v.ValorFCPDiferido), "10.00");

    // For CST 90 the fund's ST base is filled on its own: the ICMS ST base stays at zero, and so
    // does the fund's ST value.
    TItemCalculo n = Item("1000", "090", "18");
    n.FCP_ST = 2;
    n.FCP = 1;
    v = CalcularItem(n, 5102, ctx);
    EXPECT_EQ(S(v.BaseFCPST), "1000.00");
    EXPECT_TRUE(v.BaseST.IsZero());
    EXPECT_TRUE(v.ValorFCPST.IsZero());
}

// The difference is the internal rate less the interstate one, 18 − 12 = 6 %, on the item's base:
// 60 on 1000. The share then splits it, so 40 % leaves 24 to the destination and 36 to the origin
// state.
TEST(CalculoICMSST, InterstateDifferenceForANonContributor) {
    struct Caso {
        const char* cst;
        double reducao;
        int partilha;
        const char* destino;
        const char* origem;
    };
    const Caso casos[] = {
        {"000", 0, 100, "60.00", "0.00"},
        {"000", 0, 40, "24.00", "36.00"},
        {"020", 40, 100, "36.00", "0.00"},   // base 600: (18 − 12) × 600
    };
    for (const Caso& c : casos) {
        TContextoCalculo ctx = Contexto();
        ctx.UFDestinatario = "MG";
        ctx.Destinacao = 0;
        ctx.IndicadorIE = 2;
        // The checks inside the look-ups test the arguments they are called with: the internal
        // rate must be asked for the customer's state, and the interstate one from SP to MG with
        // the origin digit 0.
        ctx.AliquotaInternaDestino = [](const std::string&, const std::string& uf) {
            EXPECT_EQ(uf, "MG");
            return TAliquotaDestino{18, 0, 2};
        };
        ctx.AliquotaInterestadual = [](const std::string& o, const std::string& d, int origem, rtl::TDateTime) {
            EXPECT_EQ(o + d + std::to_string(origem), "SPMG0");
            return TTaxa(12);
        };
        const int partilha = c.partilha;
        ctx.PercentualPartilhaDestino = [partilha](rtl::TDateTime) { return TTaxa(partilha); };
        TItemCalculo i = Item("1000", c.cst, "12");
        i.ICMS_REDUCAO_BC = TValorExato::Decimal(c.reducao);
        TValoresItem v = CalcularItem(i, 6108, ctx);
        EXPECT_EQ(S(v.ValorICMSUFDest), c.destino) << c.cst << " " << c.partilha;
        EXPECT_EQ(S(v.ValorICMSUFRem), c.origem) << c.cst << " " << c.partilha;
        // The destination fund of 2 % follows the reduced base too: 12 on 600, 20 on 1000.
        EXPECT_EQ(S(v.ValorFCPUFDest), c.reducao ? "12.00" : "20.00");

        // The fields are filled by position, so adding or reordering one in TCondicoesDIFAL shifts
        // the values here. The state of taxation comes before the company's, and the 2 after them
        // is the presence code.
        TCondicoesDIFAL cond{0, "55", 0, "MG", "SP", 2, true, 2, ctx.DataEmissao, true};
        EXPECT_TRUE(ItemComDIFAL(v, cond));
        cond.Presenca = 1;   // in person, with the delivery-place setting on
        EXPECT_FALSE(ItemComDIFAL(v, cond));

        // A note issued on the last day of 2015 has no destination base, although states, customer
        // and rates are unchanged.
        ctx.DataEmissao = rtl::EncodeDate(2015, 12, 31);
        EXPECT_TRUE(CalcularItem(i, 6108, ctx).BaseUFDest.IsZero());
        // The date leaves 2015 before the model changes, so that the zero expected next is owed to
        // model 65.
        ctx.DataEmissao = rtl::EncodeDate(2016, 1, 1);
        ctx.Modelo = "65";
        EXPECT_TRUE(CalcularItem(i, 6108, ctx).BaseUFDest.IsZero());
    }
}

// Freight belongs to the IPI base: 100 + 10 = 110, and 10 % of it is 11. An exit code 99 clears
// base, value and even the stored rate, although the item still names 10 %.
TEST(CalculoOutrosImpostos, IPIAndPISCOFINS) {
    TContextoCalculo ctx = Contexto();
    TItemCalculo i = Item("100");
    i.VALOR_FRETE = 10;
    i.IPI_CST = "00";
    i.IPI = 10;
    TValoresItem v = CalcularItem(i, 5102, ctx);
    EXPECT_EQ(v.Codigos.IPI_CST, "50");
    EXPECT_EQ(S(v.BaseIPI), "110.00");
    EXPECT_EQ(S(v.ValorIPI), "11.00");
    i.IPI_CST = "49";
    v = CalcularItem(i, 5102, ctx);
    EXPECT_EQ(v.Codigos.IPI_CST, "99");
    EXPECT_TRUE(v.BaseIPI.IsZero() && v.ValorIPI.IsZero() && v.AliquotaIPI.Zero());

    ctx.PIS = D("1.65");
    ctx.COFINS = D("7.6");
    struct Caso {
        const char* cst;
        const char* base;
        const char* pis;
        const char* cofins;
    };
    // For 01 the item's ICMS leaves the base first: 1000 − 180 = 820, then 820 × 1.65 % = 13.53
    // and 820 × 7.6 % = 62.32. These use the rates of the note; the item's own 0.10 and 0.50 are
    // set in each row but count only for 03, where they are amounts per unit.
    const Caso casos[] = {
        {"01", "820.00", "13.53", "62.32"},
        {"", "820.00", "13.53", "62.32"},     // an unknown code counts as 01
        {"03", "150.00", "15.00", "75.00"},   // 150 units × 0.10 / 0.50
        {"06", "0.00", "0.00", "0.00"},
    };
    for (const Caso& c : casos) {
        TItemCalculo p = Item("1000", "000", "18");
        p.QUANTIDADE = 150;
        p.PIS_CST = p.COFINS_CST = c.cst;
        p.PIS_ALIQUOTA = D("0.10");
        p.COFINS_ALIQUOTA = D("0.50");
        v = CalcularItem(p, 5102, ctx);
        EXPECT_EQ(S(v.BasePIS), c.base) << c.cst;
        EXPECT_EQ(S(v.ValorPIS), c.pis) << c.cst;
        EXPECT_EQ(S(v.ValorCOFINS), c.cofins) << c.cst;
    }
    // A rate per unit on a fractional quantity: the base is the quantity to
    // its four decimals, the value that quantity times the rate (2,125 L at
    // R$ 2,00 is 4,25, where a base rounded to cents, 2,13, gave 4,26).
    const struct {
        // The conversion factor multiplies the quantity before the rate does: 0.5 × 3 = 1.5 units
        // at 0.1 give 0.15.
        const char *quantidade, *fator, *aliquota, *base, *valor;
    } fracoes[] = {
        {"2.1235", "1", "0.1411", "2.1235", "0.30"},
        {"2.125", "1", "2", "2.1250", "4.25"},
        {"0.333", "1", "0.6512", "0.3330", "0.22"},
        {"0.5", "3", "0.1", "1.5000", "0.15"},
    };
    for (const auto& f : fracoes) {
        SCOPED_TRACE(f.quantidade);
        TItemCalculo p = Item("10", "000", "18");
        p.QUANTIDADE = D(f.quantidade);
        p.FATOR_CONVERSAO = D(f.fator);
        p.PIS_CST = p.COFINS_CST = "03";
        p.PIS_ALIQUOTA = p.COFINS_ALIQUOTA = D(f.aliquota);
        v = CalcularItem(p, 5102, ctx);
        // Compared with all four decimals, since S would shorten 1.5000 to 1.50 and the table
        // spells the base out in full.
        EXPECT_EQ(rtl::CurrToDebugStr(v.BasePIS), f.base);
        EXPECT_EQ(rtl::CurrToDebugStr(v.BaseCOFINS), f.base);
        EXPECT_EQ(S(v.ValorPIS), f.valor);
    }
}

TEST(CalculoOutrosImpostos, ISSQNModesOnTheServiceBase) {
    // The first column is the service amount and the others are the ISS for modes 0 to 5. At 2 %,
    // 617.28 gives 12.3456, which tells cutting off (12.34) from rounding (12.35). 6.25 gives
    // 0.125, an exact half, which mode 2 alone takes up to 0.13. Mode 5 yields zero in both rows.
    const char* esperado[][7] = {{"617.28", "12.35", "12.34", "12.35", "12.34", "12.35", "0.00"},
                                 {"6.25", "0.12", "0.12", "0.13", "0.12", "0.12", "0.00"}};
    for (const auto& linha : esperado) {
        for (int modo = 0; modo <= 5; ++modo) {
            TContextoCalculo ctx = Contexto();
            ctx.Modelo = "3A";
            ctx.ModoArredondamentoISSQN = modo;
            TItemCalculo s = Item(linha[0], "000", "2");
            EXPECT_EQ(S(CalcularServico(s, ctx).ValorISS), linha[modo + 1]) << linha[0] << " mode " << modo;
        }
    }
    // Simples Nacional empties the service base for model 3A by the regime alone, while for 3R it
    // also takes the separate option switched on below.
    TContextoCalculo ctx = Contexto();
    ctx.Modelo = "3A";
    ctx.CRT = 1;
    EXPECT_TRUE(CalcularServico(Item("100", "000", "5"), ctx).Base.IsZero());
    ctx.Modelo = "3R";
    EXPECT_FALSE(CalcularServico(Item("100", "000", "5"), ctx).Base.IsZero());
    ctx.NFSeOptanteSimplesNacional = true;
    EXPECT_TRUE(CalcularServico(Item("100", "000", "5"), ctx).Base.IsZero());
}

// Single-phase ICMS is charged on quantity, not on the price: 100 × 1.2571 = 125.71, whatever the
// 500 of the item's total.
TEST(CalculoOutrosImpostos, SinglePhaseSimplesCreditAndFunrural) {
    TContextoCalculo ctx = Contexto();
    TItemCalculo m = Item("500", "002");
    m.QUANTIDADE = 100;
    m.ALIQUOTA_ADREM = D("1.2571");
    TValoresItem v = CalcularItem(m, 5656, ctx);
    EXPECT_TRUE(v.Monofasico);
    EXPECT_EQ(S(v.ValorMonoOperacao), "125.71");
    m.ICMS_CST = "053";
    // Half of 125.71 is 62.855. The deferred part rounds to 62.86 and the part due is 62.85, so
    // that the two add up to the whole; rounding both halves alike would give a cent too much.
    m.ICMS_DIFERIMENTO = 50;
    v = CalcularItem(m, 5656, ctx);
    EXPECT_EQ(S(v.ValorMonoDiferido), "62.86");
    EXPECT_EQ(S(v.ValorMono), "62.85");
    // For CST 61 the quantity is reported only in the field for tax withheld earlier, and the
    // other two quantity bases stay empty.
    m.ICMS_CST = "061";
    v = CalcularItem(m, 5656, ctx);
    EXPECT_TRUE(v.BaseQtdMono.IsZero() && v.BaseQtdMonoReten.IsZero());
    EXPECT_EQ(S(v.BaseQtdMonoRet), "100.00");

    ctx.CRT = 1;
    ctx.SN = D("2.5");
    TItemCalculo sn = Item("100");
    sn.CSOSN = "101";
    EXPECT_EQ(S(CalcularItem(sn, 5102, ctx).ValorCreditoSN), "2.50");
    // A non-contributor cannot use the credit: 101 becomes 102 and the 2.50 disappears with it.
    ctx.IndicadorIE = 2;
    v = CalcularItem(sn, 5102, ctx);
    EXPECT_EQ(v.Codigos.CSOSN, "0102");
    EXPECT_TRUE(v.ValorCreditoSN.IsZero());
    // Put back to contributor, so that the zero that follows comes from the consumer model alone.
    ctx.IndicadorIE = 0;
    ctx.Modelo = "65";
    EXPECT_TRUE(CalcularItem(sn, 5102, ctx).ValorCreditoSN.IsZero());

    ctx = Contexto();
    ctx.Funrural = D("1.5");
    v = CalcularItem(Item("1000"), 1102, ctx);
    EXPECT_EQ(S(v.BaseFunrural), "1000.00");
    EXPECT_EQ(S(v.ValorFunrural), "15.00");
}

// The sale price already contains the taxes, so the product value is the price divided by one plus
// their net rate. For ST that is 18 % × 1.40 = 25.2 % less the own 18 %, giving 107.20 ÷ 1.072 =
// 100. At an ST rate of 10 the 14 % falls below 18 % and the term drops out.
TEST(CalculoValorProduto, ReverseCalculation) {
    TContextoCalculo ctx = Contexto();
    ctx.CalculoReversoDesonICMS = ctx.CalculoReversoICMSST = ctx.CalculoReversoIPI = true;
    TItemCalculo st = Item("107.20", "010", "18");
    st.ALIQUOTA_ST = 18;
    st.ICMS_MARGEM_ST = 40;
    EXPECT_EQ(S(CalcularItem(st, 5102, ctx).ValorProduto), "100.00");   // ÷ 1.072
    st.ALIQUOTA_ST = 10;                                                   // G below F: no ST term
    EXPECT_EQ(S(CalcularItem(st, 5102, ctx).ValorProduto), "107.20");

    // Relief lowers the divisor, because it is deducted from the note: 1 − 0.18 × 0.40 = 0.928.
    // Under regime 1 no relief arises and the price stays 100, so the regime is restored before
    // the next block.
    TItemCalculo deson = Item("100", "020", "18");
    deson.ICMS_REDUCAO_BC = 40;
    deson.ICMS_MOTIVO_DESON = 9;
    EXPECT_EQ(S(CalcularItem(deson, 5102, ctx).ValorProduto), "107.76");   // ÷ 0.928
    ctx.CRT = 1;
    EXPECT_EQ(S(CalcularItem(deson, 5102, ctx).ValorProduto), "100.00");
    ctx.CRT = 3;

    TItemCalculo ipi = Item("100");
    ipi.IPI_CST = "00";   // 50 on an exit
    ipi.IPI = 10;
    EXPECT_EQ(S(CalcularItem(ipi, 5102, ctx).ValorProduto), "90.91");   // ÷ 1.1
    ipi.IPI_CST = "49";
    EXPECT_EQ(S(CalcularItem(ipi, 5102, ctx).ValorProduto), "100.00");

    // The extra discount is grossed up as well: 100 ÷ 0.95 = 105.26, and the 5.26 added is what
    // the note then takes off as discount.
    ctx.DescontoAdicionalSUFRAMA = 5;
    TItemCalculo suf = Item("100");
    suf.ICMS_MOTIVO_DESON = 7;
    TValoresItem v = CalcularItem(suf, 6109, ctx);
    EXPECT_EQ(S(v.ValorProduto), "105.26");
    EXPECT_EQ(S(v.DescontoSUFRAMA), "5.26");

    // Full relief at a rate of 100 % makes the divisor zero, so the call has to throw.
    TItemCalculo cem = Item("100", "040", "100");
    cem.ICMS_MOTIVO_DESON = 9;
    EXPECT_THROW(CalcularItem(cem, 5102, ctx), rtl::Exception);
}

// The reverse calculation gives back what the sale charged once the note's
// own taxes on top are added: an item of ST by margin and IPI, to a reseller
// and to a final consumer (whose note carries no ST, or whose CST the
// setting turns into 00), every CST that names an ST rate; the product, its
// IPI and its ST less the relieved ICMS within the cent of the rounding.
TEST(CalculoValorProduto, TheNoteOfAnItemWithSTAndIPITotalsWhatTheSaleCharged) {
    struct Caso {
        int destinacao;
        bool stConsumidorFinal;
        const char* cst;
        bool comST;   // the note charges ST
    } casos[] = {
        {1, false, "010", true},  {1, true, "010", true},  {0, false, "010", false}, {0, true, "010", false},
        {1, false, "070", true},  {0, false, "070", false}, {1, false, "030", true},  {1, false, "090", false},
        {0, false, "090", false},
    };
    for (const Caso& c : casos) {
        // The three amounts make the parts round differently. To a final consumer, 137.01 ÷ 1.1
        // gives a product of 124.55 and an IPI of 12.46, which return 137.01; 0.99 shows the same
        // for parts of a few cents.
        for (const char* venda : {"580.34", "137.01", "0.99"}) {
            SCOPED_TRACE(std::to_string(c.destinacao) + (c.stConsumidorFinal ? " ST to the consumer off, " : ", ") +
                         c.cst + ", " + venda);
            TContextoCalculo ctx = Contexto();
            ctx.CalculoReversoDesonICMS = ctx.CalculoReversoICMSST = ctx.CalculoReversoIPI = true;
            ctx.Destinacao = c.destinacao;
            ctx.STConsumidorFinal = c.stConsumidorFinal;
            TItemCalculo i = Item(venda, c.cst, "18");
            i.ALIQUOTA_ST = 18;
            i.ICMS_MARGEM_ST = 40;
            if (std::string(c.cst) == "070") i.ICMS_REDUCAO_BC = 10;   // the CST of a reduced base
            i.IPI_CST = "00";   // 50 on an exit
            i.IPI = 10;
            const TValoresItem v = CalcularItem(i, 5102, ctx);
            // These two checks keep the comparison below from passing on an item that simply
            // carries no tax.
            EXPECT_FALSE(v.ValorIPI.IsZero());
            EXPECT_EQ(!v.ValorST.IsZero(), c.comST);
            const Currency nota = v.ValorProduto + v.ValorIPI + v.ValorST - v.ValorICMSDeson;
            const Currency diferenca = nota - C(venda);
            // The absolute difference may reach one cent, because product, IPI, ST and relief are
            // each rounded on their own.
            EXPECT_LE(diferenca < Currency() ? Currency() - diferenca : diferenca, C("0.01"))
                << "product " << S(v.ValorProduto) << ", IPI " << S(v.ValorIPI) << ", ST " << S(v.ValorST)
                << ", relieved " << S(v.ValorICMSDeson);
        }
    }
}

// The share is the specific freight over the goods alone: 100 ÷ (1100 − 100) × 500 = 50. When
// services are aggregated the 50 goes into the product value instead and the freight stays empty.
TEST(CalculoValorProduto, SpecificServicesShares) {
    TContextoCalculo ctx = Contexto();
    ctx.Subtotal = 1100;
    ctx.FreteEspecifico = 100;
    TValoresItem v = CalcularItem(Item("500"), 5102, ctx);
    EXPECT_EQ(S(v.RateioFrete), "50.00");
    EXPECT_EQ(S(v.ValorFrete), "50.00");
    EXPECT_EQ(S(v.ValorProduto), "500.00");
    ctx.AgregarServicoEspecifico = true;
    v = CalcularItem(Item("500"), 5102, ctx);
    EXPECT_TRUE(v.ValorFrete.IsZero());
    EXPECT_EQ(S(v.ValorProduto), "550.00");
    // Subtotal less services is now 0, which would be the divisor, so no share is given.
    ctx.Subtotal = 100;   // all of it specific services: nothing to share
    EXPECT_TRUE(CalcularItem(Item("500"), 5102, ctx).RateioFrete.IsZero());
}

// The flagged amounts are added before rounding: 0.004 + 0.004 = 0.008 becomes 0.01, where
// rounding each of them first would give 0.
TEST(TotaisNota, SumsRoundedOnceAndTheImportTotal) {
    TContextoCalculo ctx = Contexto();
    TItemCalculo a = Item("10");
    TValoresItem va, vb, vc;
    va.ValorICMSUFRem = vb.ValorICMSUFRem = vc.ValorICMSUFRem = C("0.004");
    TTotaisNota t = TotalizarNota({{&a, &va, true}, {&a, &vb, true}, {&a, &vc, false}}, {}, ctx);
    EXPECT_EQ(S(t.ValorICMSUFRem), "0.01");

    ctx.Tipo = 'E';
    ctx.TipoNF = 5;
    ctx.PIS = D("2.1");
    ctx.COFINS = D("9.65");
    const TItemCalculo imp = ItemImportacao();
    const TValoresItem vi = CalcularItem(imp, 3102, ctx);
    // The context's CFOP, not the item's, decides how an import is totalled. With 3102 the PIS,
    // COFINS and ICMS join goods and IPI, which brings the total back to the ICMS base of 1484.76;
    // with 0 it is 1100. The item values are computed once, so only the totalling differs.
    ctx.CFOP = 3102;
    t = TotalizarNota({{&imp, &vi, false}}, {}, ctx);
    EXPECT_EQ(S(t.TotalNota), S(vi.ValorProduto + vi.ValorIPI + vi.ValorPIS + vi.ValorCOFINS + vi.ValorICMS));
    ctx.CFOP = 0;
    t = TotalizarNota({{&imp, &vi, false}}, {}, ctx);
    EXPECT_EQ(S(t.TotalNota), S(vi.ValorProduto + vi.ValorIPI));
}

TEST(TotaisNota, ReliefPISOfItemsAndServices) {
    TContextoCalculo ctx = Contexto();
    TItemCalculo d = Item("1000", "040");
    d.ICMS_MOTIVO_DESON = 9;
    d.PIS_CST = "02";   // the item's own rate, while the note's is 0
    d.PIS_ALIQUOTA = D("1.65");
    TValoresItem v = CalcularItem(d, 5102, ctx);
    TItemCalculo s = Item("200");
    s.PIS_CST = "02";
    s.PIS_ALIQUOTA = 1;
    TValoresServico vs = CalcularServico(s, ctx);
    TTotaisNota t = TotalizarNota({{&d, &v, false}}, {{&s, &vs}}, ctx);
    EXPECT_EQ(S(v.ValorPIS), "13.61");   // (1000 − 175 relieved) × 1.65 %
    // 13.61 from the item plus 200 × 1 % = 2.00 from the service. PIS is reported beside the total
    // and does not enter it.
    EXPECT_EQ(S(t.PIS), "15.61");
    EXPECT_EQ(S(t.TotalNota), "1025.00");   // 1000 + 200 − 175 relieved
    ctx.Modelo = "65";
    // For a consumer model the relieved ICMS is not taken off the total: 1000 + 200.
    EXPECT_EQ(S(TotalizarNota({{&d, &v, false}}, {{&s, &vs}}, ctx).TotalNota), "1200.00");
}

TEST(TotaisNota, InvoiceDiscountCarriedToTheTermAmount) {
    const struct {
        const char *subtotal, *desconto, *aPrazo, *esperado;
    } casos[] = {
        {"1000", "100", "450", "50.00"},   // p = 10: 450 × 10 ÷ 90
        {"300", "100", "200", "100.00"},   // p = 33.3333: 200 × 33.3333 ÷ 66.6667
        {"0", "0", "450", "0.00"},         // no subtotal
        {"1000", "1000", "450", "0.00"},   // p = 100: nothing to carry
        {"1000", "1200", "450", "0.00"},
        {"1000", "0", "450", "0.00"},
    };
    // The row with a discount of 1200 has p = 120, which would make the divisor −20 and the result
    // negative; it has to give 0 like the row where the divisor is exactly 0.
    for (const auto& c : casos)
        EXPECT_EQ(S(DescontoFatura(C(c.subtotal), C(c.desconto), C(c.aPrazo))), c.esperado) << c.subtotal << " " << c.desconto;
}

TEST(TotaisNota, ModelPredicates) {
    // A space after the separator is accepted, as in the usual way of writing such a list.
    EXPECT_TRUE(ContemModeloConsumidor("55, 65", ','));
    EXPECT_FALSE(ContemModeloConsumidor("55,01", ','));
    EXPECT_FALSE(ContemModeloConsumidor("", ','));
    EXPECT_FALSE(ContemModeloConsumidor(" 65", ','));   // the first part is not trimmed
    EXPECT_TRUE(CFOPImportacao(3102));
    EXPECT_FALSE(CFOPImportacao(2102));
}

// The payments brought to the note's total: the difference to the last row
// that is not cash, else to the last row's amount, the change staying as
// given; rows no rule brings to the total, or a difference above the limit
// (the cents of rounding), stay as they were.
TEST(TotaisNota, PaymentsBroughtToTheNotesTotal) {
    // A null limit selects the call without a third argument, where the default is the largest
    // Currency and no difference is refused for its size.
    const char* const semLimite = nullptr;
    // In the card row 40 + 50 − 7.37 = 82.63 was received against 82.64, so the card takes the
    // cent although cash comes last. The PIX row is chosen for not being cash and cannot give up
    // 10.01, and no cash row is tried in its place. With two cash rows, taking 15 from the last
    // one's 5 would leave −10, so nothing changes. A difference equal to the limit is still
    // accepted.
    const struct {
        const char* nome;
        std::vector<TPagamentoNota> linhas;
        const char* total;
        const char* limite;
        bool ajustado;
        const char* esperado;   // amount/change of each row
    } casos[] = {
        {"deposit after cash", {{"01", C("100"), C("0")}, {"16", C("37.01"), C("0")}}, "137.00", "0.02", true,
         "100.00/0.00 37.00/0.00"},
        {"card before cash with change", {{"03", C("40"), C("0")}, {"01", C("50"), C("7.37")}}, "82.64", "0.02", true,
         "40.01/0.00 50.00/7.37"},
        {"cash with change, a cent less", {{"01", C("150"), C("12.99")}}, "137.00", "0.02", true, "149.99/12.99"},
        {"cash with change, a cent more", {{"01", C("150"), C("12.99")}}, "137.02", "0.02", true, "150.01/12.99"},
        {"cash, a cent at the limit", {{"01", C("137.01"), C("0")}}, "137.00", "0.01", true, "137.00/0.00"},
        {"one cash row follows the total", {{"01", C("30"), C("0")}}, "20.00", semLimite, true, "20.00/0.00"},
        {"a gap above the limit", {{"01", C("20"), C("0")}}, "70.89", "0.03", false, "20.00/0.00"},
        {"a cheque's gap above the limit", {{"01", C("20"), C("0")}, {"02", C("50.89"), C("0")}}, "70.79", "0.03",
         false, "20.00/0.00 50.89/0.00"},
        {"a PIX row would fall to nothing", {{"01", C("30"), C("0")}, {"17", C("0.01"), C("0")}}, "20.00", semLimite,
         false, "30.00/0.00 0.01/0.00"},
        {"two cash rows past the total", {{"01", C("30"), C("0")}, {"01", C("5"), C("0")}}, "20.00", semLimite, false,
         "30.00/0.00 5.00/0.00"},
        {"already the total", {{"01", C("50"), C("5")}, {"17", C("10"), C("0")}}, "55.00", "0.00", true,
         "50.00/5.00 10.00/0.00"},
    };
    for (const auto& c : casos) {
        // The function changes the rows in place, so it works on a copy of the constant table.
        std::vector<TPagamentoNota> linhas = c.linhas;
        EXPECT_EQ(c.limite ? AjustarPagamentosAoTotal(linhas, C(c.total), C(c.limite))
                           : AjustarPagamentosAoTotal(linhas, C(c.total)),
                  c.ajustado)
            << c.nome;
        // All rows are written out in order, which also proves that refused cases and the change
        // given were left untouched.
        std::string r;
        for (const TPagamentoNota& p : linhas) r += (r.empty() ? "" : " ") + S(p.Valor) + "/" + S(p.Troco);
        EXPECT_EQ(r, c.esperado) << c.nome;
    }
    EXPECT_EQ(S(LimiteArredondamentoPagamentos(5, 2)), "0.07");
    // Without rows there is nothing to take the difference, so the answer is false even without a
    // limit.
    std::vector<TPagamentoNota> nenhuma;
    EXPECT_FALSE(AjustarPagamentosAoTotal(nenhuma, C("10")));
}

}  // namespace
