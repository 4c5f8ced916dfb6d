/*
 * Checks the money side of a lot on plain TLote values, without a database. CalcularValores turns
 * weights, grades, quotations and percentages into the dry weight, the contained tin and the
 * amounts to pay, PercLMEBase picks the term percentage from a table, and IniciarFaturamento fills
 * an analysed lot from the billing data and leaves it computed. Several tests start from the same
 * worked lot and change just the fields they are about. The last test feeds its cases to a Python
 * script and compares the two results, so it needs python3 and a writable test folder.
 */
#include "ore/EntradaVovozezDados.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "ore/LacreDados.h"
#include "ore/TesteVovozez.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"

using namespace quarv;
using namespace quarv::vovozez;
using namespace quarv::vovozez::teste;
using rtl::Currency;

namespace {

// The worked example of the valuation: 1,000 kg at 5 % moisture, 60 % tin,
// 3 % iron over a limit of 2, LME 20,000 at R$ 5, term 80 % less a 2 % fee,
// arsenic 0.5 over 0.2 at US$ 12, retention 2 %.
TLote Exemplo() {
    TLote l;
    l.PesoUmido = 1000;
    l.PercUmidade = 5;
    l.TeorEstanho = 60;
    l.TeorFerro = 3;
    // Set by hand because CalcularValores takes the iron penalty as given; deriving it from the
    // grade and the limit is the work of IniciarFaturamento.
    l.PercPenalFerro = 0.2;
    l.ValorLME = 20000;
    l.ValorDolar = 5;
    l.PercLMEBase = 80;
    l.PercLMETaxa = 2;
    l.PercRetencao = 2;
    l.Teor[0] = 0.5;
    l.DescTeor[0] = 0.2;
    l.ValorPenalPorcTeor[0] = Currency(12);
    l.Teor[1] = 0.1;   // zinc below its tolerance
    l.DescTeor[1] = 0.3;
    l.ValorPenalPorcTeor[1] = Currency(50);
    return l;
}

// Rounds to cents and writes a decimal comma, so expected amounts read like "17,10".
std::string Texto(Currency c) { return rtl::FormatFloat("0.00", c.ToDouble()); }

TEST(Valoracao, ExemploDoLote) {
    TLote l = Exemplo();
    CalcularValores(l);
    EXPECT_DOUBLE_EQ(l.PercLME, 78);
    EXPECT_DOUBLE_EQ(l.PesoSeco, 950);
    EXPECT_DOUBLE_EQ(l.EstanhoContido, 570);
    EXPECT_NEAR(l.PenalTeor[0], 0.3, 1e-12);
    EXPECT_EQ(l.PenalTeor[1], 0);   // never negative
    EXPECT_EQ(l.ValorPenalTeor[1], Currency());
    // 0.3 points over the tolerance x US$ 12 x 0.95 dry tonnes x R$ 5 = 17.10.
    EXPECT_EQ(Texto(l.ValorPenalTeor[0]), "17,10");
    EXPECT_EQ(Texto(l.ValorPenalTotal()), "17,10");
    EXPECT_EQ(Texto(l.ValorKgSeco), "46,62");
    // Agrees with 20000 x 5 x 78 % = 78 per kg of tin, x (60 - 0.2) % = 46.644 per dry kg, x 950 =
    // 44311.80, less the 17.10 of arsenic. Multiplying the two-decimal price instead, 46.62 x 950,
    // would give 44289.00.
    EXPECT_EQ(Texto(l.ValorLote), "44294,70");
    EXPECT_EQ(Texto(l.ValorRetencao), "885,89");
    EXPECT_EQ(Texto(l.ValorAReceber), "43408,81");
    EXPECT_EQ(Texto(l.ValorTaxa), "1136,20");
}

TEST(Valoracao, PercentualDoLMEPorTeor) {
    // Each row holds the grade threshold, then the percentage for condition 1, then the one for
    // condition 0. The highest threshold not above the lot's grade decides.
    const std::vector<TLinhaLME> tabela = {{50, 80, 85}, {65, 90, 95}};
    struct {
        double teor;
        int condicao;
        double esperado;
    } casos[] = {
        {60, 1, 80}, {60, 0, 85},   // the 65 row is above the grade
        {65, 1, 90}, {65, 0, 95},   // a grade equal to a threshold takes it
        {49.99, 1, 100},            // below the smallest threshold
        {70, 2, 100},               // an unknown condition keeps no candidate
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(PercLMEBase(tabela, c.teor, c.condicao), c.esperado) << c.teor << " " << c.condicao;
    EXPECT_DOUBLE_EQ(PercLMEBase({}, 60, 1), 100);
    // A percentage of 0 in the matching row counts as no answer and falls back to 100, just as an
    // empty table does.
    EXPECT_DOUBLE_EQ(PercLMEBase({{50, 0, 85}}, 60, 1), 100);   // a matching 0 %
}

TEST(Valoracao, InicioDoFaturamentoPenalidadeDoFerro) {
    TDadosFaturamento d;
    d.TabelaLME = {{50, 80, 85}, {65, 90, 95}};
    d.TeorFerroPenalidade = 2;
    d.TaxaLME = 2;
    d.PercRetencao = 2;
    d.CotacaoLME = 20000;
    d.CotacaoDolar = 5;
    d.DescTeor[0] = 0.2;
    d.ValorPenalPorcTeor[0] = Currency(12);
    struct {
        double ferro, penal;
    } casos[] = {{3, 0.2}, {2, 0}, {2.5, 0.1}, {1, 0}};
    // The penalty is 0.2 for each point of iron over the limit of 2, in proportion: 2.5 gives 0.1,
    // while 2 and anything below give 0.
    for (const auto& c : casos) {
        TLote l = Exemplo();
        l.Situacao = slAnalisado;
        l.TeorFerro = c.ferro;
        // A stale value that must be overwritten, also with 0 when the iron is within the limit.
        l.PercPenalFerro = 7;
        IniciarFaturamento(l, d);
        EXPECT_EQ(l.Situacao, slFaturado);
        EXPECT_NEAR(l.PercPenalFerro, c.penal, 1e-12) << c.ferro;
        EXPECT_DOUBLE_EQ(l.PercLMEBase, 80);
        EXPECT_EQ(l.CondicaoPagamento, 1);
    }
    TLote l = Exemplo();
    l.Situacao = slAnalisado;
    IniciarFaturamento(l, d);
    EXPECT_EQ(Texto(l.ValorLote), "44294,70");
    // A billed lot opened again keeps its stored values.
    TLote faturado = Exemplo();
    faturado.Situacao = slFaturado;
    faturado.PercLMEBase = 90;
    IniciarFaturamento(faturado, d);
    EXPECT_DOUBLE_EQ(faturado.PercLMEBase, 90);
}

TEST(Valoracao, SemCalcularNadaMuda) {
    TLote l = Exemplo();
    l.Calcular = 0;
    l.ValorLote = Currency(123);
    CalcularValores(l);
    EXPECT_EQ(l.ValorLote, Currency(123));
    // With Calcular at 0 even the dry weight stays untouched, so the stored amounts cannot be
    // mixed with freshly derived weights.
    EXPECT_EQ(l.PesoSeco, 0);
}

TEST(Valoracao, ConfereComAritmeticaDecimal) {
    struct TCaso {
        double umido, umidade, sn, ferro, lme, dolar, base, multa, taxa, ret, tas, das, vas;
    };
    const TCaso casos[] = {
        {1000, 5, 60, 0.2, 20000, 5, 80, 0, 2, 2, 0.5, 0.2, 12},
        {2537.5, 7.25, 71.3, 0, 25780.5, 5.4321, 92.5, 1.5, 1.5, 2, 0.81, 0.3, 15.75},
        {0, 0, 60, 0, 20000, 5, 80, 0, 2, 2, 0.5, 0.2, 12},          // no weight
        {812.33, 12.5, 49.9, 0.35, 31000, 4.9876, 100, 0, 1.5, 0, 0.1, 0.2, 10},
        {1500, 3, 65, 0.1, 0, 5.1, 90, 0, 2, 2, 1.2, 0.2, 20},       // no LME quotation
        {333.33, 4.44, 55.55, 0.05, 28888.88, 5.5555, 85, 0.25, 1.75, 2.5, 0.45, 0.45, 33.3333},
    };
    std::ostringstream entrada;
    entrada.imbue(std::locale::classic());
    // 17 significant digits carry a double through text without loss, so the script starts from
    // the same inputs. The classic locale keeps the decimal point whatever the machine's settings.
    entrada.precision(17);
    for (const TCaso& c : casos)
        entrada << c.umido << ' ' << c.umidade << ' ' << c.sn << ' ' << c.ferro << ' ' << c.lme << ' ' << c.dolar << ' '
                << c.base << ' ' << c.multa << ' ' << c.taxa << ' ' << c.ret << ' ' << c.tas << ' ' << c.das << ' '
                << c.vas << '\n';
    const std::string arquivo = Ambiente().raiz + "/casos.txt";
    {
        FILE* f = std::fopen(arquivo.c_str(), "w");
        std::fputs(entrada.str().c_str(), f);
        std::fclose(f);
    }
    std::string saida;
    const std::string cmd = "python3 '" QUARV_SOURCE_DIR "/ore/tools/valoracao.py' < '" + arquivo + "'";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) saida += buf;
        ::pclose(p);
    }
    // If the script could not run, this stream is empty and the first read below stops the test,
    // showing whatever output there was.
    std::istringstream linhas(saida);
    linhas.imbue(std::locale::classic());
    int n = 0;
    for (const TCaso& c : casos) {
        TLote l;
        l.PesoUmido = c.umido;
        l.PercUmidade = c.umidade;
        l.TeorEstanho = c.sn;
        l.PercPenalFerro = c.ferro;
        l.ValorLME = c.lme;
        l.ValorDolar = c.dolar;
        l.PercLMEBase = c.base;
        l.PercLMEMulta = c.multa;
        l.PercLMETaxa = c.taxa;
        l.PercRetencao = c.ret;
        l.Teor[0] = c.tas;
        l.DescTeor[0] = c.das;
        l.ValorPenalPorcTeor[0] = Currency::FromDouble(c.vas);
        CalcularValores(l);
        double seco, contido, vpen, pk, kg, lote, ret, receber, vtaxa;
        ASSERT_TRUE(linhas >> seco >> contido >> vpen >> pk >> kg >> lote >> ret >> receber >> vtaxa) << saida;
        EXPECT_NEAR(l.PesoSeco, seco, 1e-9) << n;
        EXPECT_NEAR(l.EstanhoContido, contido, 1e-9) << n;
        // Weights are allowed 1e-9 of floating-point noise, but the money must agree to the last
        // digits of a double, so a rounding step done in another order shows up here.
        EXPECT_DOUBLE_EQ(l.ValorPenalTeor[0].ToDouble(), vpen) << n;
        EXPECT_DOUBLE_EQ(l.ValorKgSeco.ToDouble(), kg) << n;
        EXPECT_DOUBLE_EQ(l.ValorLote.ToDouble(), lote) << n;
        EXPECT_DOUBLE_EQ(l.ValorRetencao.ToDouble(), ret) << n;
        EXPECT_DOUBLE_EQ(l.ValorAReceber.ToDouble(), receber) << n;
        EXPECT_DOUBLE_EQ(l.ValorTaxa.ToDouble(), vtaxa) << n;
        ++n;
    }
}

}  // namespace
