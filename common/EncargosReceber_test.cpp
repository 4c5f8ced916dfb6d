/*
 * Pins the charge calculations to exact amounts. Titulo100 supplies a base title, and the chain
 * test changes the fields each case is about, runs it through CalcularEncargos and compares the
 * parts and their sum. The other tests cover commissions, rounding of negative amounts and the
 * proportional spread. Most amounts are text read by R, so no binary fraction enters the expected
 * values.
 */
#include "common/EncargosReceber.h"

#include <gtest/gtest.h>

using namespace quarv;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

Currency R(const char* texto) {
    // "12.34" as currency, exactly
    std::string s(texto);
    // The sign is set aside and applied to the whole raw value at the end; left on the integer
    // part, "-0.01" would lose it, since -0 parses as 0.
    const bool neg = !s.empty() && s[0] == '-';
    if (neg) s.erase(0, 1);
    const auto ponto = s.find('.');
    std::string inteiro = s.substr(0, ponto), frac = ponto == std::string::npos ? "" : s.substr(ponto + 1);
    // Pads or cuts to the four decimals of a raw value: "005" becomes "0050", so 100.005 is
    // 1000050.
    frac.resize(4, '0');
    int64_t raw = std::stoll(inteiro) * 10000 + std::stoll(frac);
    return Currency::FromRaw(neg ? -raw : raw);
}

// Fields not set here keep their defaults, so the title starts with nothing received and no fine
// recorded.
TTituloReceber Titulo100() {
    // due on the 10th, 5 days of grace, 3% a month, 2% fine
    TTituloReceber t;
    t.Carencia = 5;
    t.Valor = R("100");
    t.Vencimento = EncodeDate(2026, 3, 10);
    t.TaxaJuros = 3;
    t.TaxaMulta = 2;
    return t;
}

struct Caso {
    const char* nome;
    TTituloReceber titulo;
    int dia;              // day of March 2026 (may pass the month's end)
    bool conceder;        // early-payment discount granted
    const char* saldo;
    const char* multa;
    const char* juros;
    const char* desconto;
};

TEST(EncargosReceber, TheChainOnTheEdgeCases) {
    TTituloReceber promocao = Titulo100();
    promocao.Promocional = R("5");
    TTituloReceber pagoDia20 = Titulo100();   // 40.00 with the fine received on the 20th
    pagoDia20.ValorRec = R("40");
    pagoDia20.ValorMulta = R("2");
    // On the 30th the balance is 100 + 2 - 40 = 62.00, and ten days from this receipt give 62 * 3
    // * 10 / 3000 = 0.62. The recorded 2.00 keeps a new fine away.
    pagoDia20.UltimoRecebimento = EncodeDate(2026, 3, 20);
    TTituloReceber noLimite = Titulo100();    // last receipt on the last day of grace
    noLimite.ValorRec = R("10");
    // Zero days past the limit leave the start on the 10th, so on the 16th six days run on 90.00,
    // giving 0.54.
    noLimite.UltimoRecebimento = EncodeDate(2026, 3, 15);
    TTituloReceber quitado = Titulo100();
    quitado.Quitado = true;
    TTituloReceber pagoDemais = Titulo100();
    // Leaves -0.005, which rounds away from zero to -0.01; a balance below zero draws no fine, and
    // the interest on it rounds to 0.
    pagoDemais.ValorRec = R("100.005");
    TTituloReceber centavo = Titulo100();     // 1% of 100.50 is 1.005: the half goes up
    centavo.Valor = R("100.50");
    centavo.TaxaMulta = 1;
    TTituloReceber alto = Titulo100();
    // 45 days at this rate come to 450.00 on a balance of 100.00, which forces the cut.
    alto.TaxaJuros = 300;
    const Caso casos[] = {
        {"last day of grace", promocao, 15, false, "95", "0", "0", "0"},
        {"after grace", promocao, 16, false, "100", "2", "0.60", "0"},
        {"after grace, no promotion", Titulo100(), 16, false, "100", "2", "0.60", "0"},
        {"fine taken once, interest from the last receipt", pagoDia20, 30, false, "62", "0", "0.62", "0"},
        {"last receipt on the last day of grace", noLimite, 16, false, "90", "2", "0.54", "0"},
        {"settled", quitado, 40, false, "0", "0", "0", "0"},
        {"overpaid rounds symmetrically", pagoDemais, 40, false, "-0.01", "0", "0", "0"},
        {"45 days early", Titulo100(), -35, true, "100", "0", "0", "4.50"},
        {"early without the grant", Titulo100(), -35, false, "100", "0", "0", "0"},
        {"discount cut to the balance", alto, -35, true, "100", "0", "0", "100"},
        {"exact half of a cent", centavo, 16, false, "100.50", "1.01", "0.60", "0"},
    };
    for (const Caso& c : casos) {
        // The cases share the same expectation lines, so a failure needs the case's name to be
        // traced.
        SCOPED_TRACE(c.nome);
        // Day 1 is March 1, so 40 falls on April 9 and -35 on January 24, 45 days before the due
        // date.
        const auto e = CalcularEncargos(c.titulo, EncodeDate(2026, 3, 1) + (c.dia - 1), c.conceder, false, 0,
                                        Currency());
        EXPECT_EQ(e.Saldo, R(c.saldo));
        EXPECT_EQ(e.Multa, R(c.multa));
        EXPECT_EQ(e.Juros, R(c.juros));
        EXPECT_EQ(e.Desconto, R(c.desconto));
        EXPECT_EQ(e.Total, e.Saldo + e.Multa + e.Juros - e.Desconto);
    }
}

TEST(EncargosReceber, Commissions) {
    // 10% on 90.00: grossed up when the debtor pays it
    EXPECT_EQ(CalcularPercentualSaldo(true, R("90"), R("0"), R("0"), R("0"), 10), R("10"));
    EXPECT_EQ(CalcularPercentualSaldo(false, R("90"), R("0"), R("0"), R("0"), 10), R("9"));
    EXPECT_EQ(CalcularPercentualDiferenca(R("105"), R("5"), 10), R("10"));
    // In the chain the fee and the commission charged to the debtor go on top.
    const auto e = CalcularEncargos(Titulo100(), EncodeDate(2026, 3, 10), false, true, 10, R("2"));
    // On the due date the base is the bare 100.00, and 11.11 is 10% of the grossed-up 111.11.
    EXPECT_EQ(e.Comissao, R("11.11"));
    EXPECT_EQ(e.Total, R("113.11"));
    EXPECT_EQ(CalcularEncargos(Titulo100(), EncodeDate(2026, 3, 10), false, false, 10, R("2")).Total, R("102"));
}

TEST(EncargosReceber, NegativeAmountsRoundAsTheirAbsoluteValue) {
    // The first three values lie exactly on half a cent and the last just below it. Only the two
    // signs are compared with each other, so this shows symmetry, not which way a half goes.
    for (const char* v : {"0.005", "0.015", "1.235", "0.0049"}) {
        TTituloReceber t;
        t.ValorRec = R(v);
        const Currency negativo = CalcularSaldoAtualizado(0, false, Currency(), Currency(), Currency(), Currency(),
                                                          Currency(), Currency(), Currency(), R(v), Currency(), 0, 0);
        const Currency positivo = CalcularSaldoAtualizado(0, false, R(v), Currency(), Currency(), Currency(),
                                                          Currency(), Currency(), Currency(), Currency(), Currency(), 0, 0);
        EXPECT_EQ(negativo, -positivo) << v;
    }
}

}  // namespace

// A spread never passes its total: leftover cents go to the first row,
// cents taken too much come back from the last rows.
TEST(EncargosReceber, ProportionalSpread) {
    auto c = [](double v) { return Currency::FromDouble(v); };
    // In turn: a cent left over, a cent too much, two cents too much, weights that add up to zero,
    // and an exact split.
    struct Caso {
        double total;
        std::vector<double> pesos, partes;
    } casos[] = {
        {10, {10, 10, 10}, {3.34, 3.33, 3.33}},
        {0.02, {10, 10, 10}, {0.01, 0.01, 0}},
        {1, {1, 1, 1, 1, 1, 1}, {0.17, 0.17, 0.17, 0.17, 0.16, 0.16}},
        {5, {0, 0}, {0, 0}},
        {30, {10, 20}, {10, 20}},
    };
    for (const Caso& k : casos) {
        std::vector<Currency> pesos;
        for (double p : k.pesos) pesos.push_back(c(p));
        const std::vector<Currency> partes = RatearProporcional(c(k.total), pesos);
        // Stops the test on a size mismatch, because the loop below indexes the expected shares by
        // the size of the result.
        ASSERT_EQ(partes.size(), k.partes.size());
        for (size_t i = 0; i < partes.size(); ++i) EXPECT_EQ(partes[i], c(k.partes[i])) << k.total << " " << i;
    }
}
