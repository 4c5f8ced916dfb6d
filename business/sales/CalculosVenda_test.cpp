/*
 * Checks the sale arithmetic against small sums worked out by hand. Money is compared as exact
 * Currency values, so a shift of one cent, or even of a fraction of one, fails; shares and
 * residues that do not end in decimal get a tolerance. Each test builds its own inputs and needs
 * no other test to run first. Neighbouring cases often change a single setting, such as modo,
 * forma or porValor, to show what that branch alone does.
 */
#include "business/sales/CalculosVenda.h"

#include <gtest/gtest.h>


using namespace quarv;
using rtl::Currency;

namespace {

Currency R(double v) { return Currency::FromDouble(v); }

// Instalment i falls i months after the sale. Taxa stays 0 because equal instalments take 1 /
// QtParc instead.
TPrazoParcelas TresIguais(bool arredondar) {
    TPrazoParcelas p;
    p.QtParc = 3;
    p.Iguais = true;
    p.Arredondar = arredondar;
    for (int i = 1; i <= 3; ++i) p.Parcelas.push_back({i, i, 0, 0, 0});
    return p;
}

// One split of the same 100. A 0 in esperado also tells the loop that the row must be locked, so a
// case cannot expect an unlocked instalment of 0.
struct CasoParcelas {
    const char* nome;
    bool arredondar;
    int modo;
    std::vector<int> travadas;
    std::vector<double> esperado;   // 0 for a locked instalment
};

TEST(CalculosVenda, InstalmentsOfAHundredInThree) {
    // In the first case each cut leaves 0.003333; the three add up to 0.01 and make the first
    // instalment 33.34.
    const CasoParcelas casos[] = {
        {"cut, residue to the first", false, 0, {}, {33.34, 33.33, 33.33}},
        {"rounded, carry off the last", true, 0, {}, {34, 34, 32}},
        {"rounded, carry off the next", true, 1, {}, {34, 33, 33}},
        // The residue of the two cut instalments (0.0067) is added as it is.
        {"the first locked: the residue to the second", false, 0, {1}, {0, 33.3367, 33.33}},
    };
    const rtl::TDateTime venda = rtl::EncodeDate(2026, 1, 15);
    for (const CasoParcelas& c : casos) {
        const TParcelasGeradas r = CalcularParcelas(TresIguais(c.arredondar), R(100), venda, c.modo, c.travadas);
        // Stops the test here on a wrong count, since the loop below indexes three rows.
        ASSERT_EQ(r.Parcelas.size(), 3u) << c.nome;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(r.Parcelas[i].Travada, c.esperado[i] == 0) << c.nome;
            if (!r.Parcelas[i].Travada) {
                EXPECT_EQ(r.Parcelas[i].Valor, R(c.esperado[i])) << c.nome << " #" << i + 1;
            }
        }
        EXPECT_FALSE(r.ResiduoSemParcela) << c.nome;
    }
}

TEST(CalculosVenda, InstalmentDatesAndShares) {
    TPrazoParcelas p;
    p.QtParc = 2;
    p.Iguais = false;
    p.AjusteDiaUtil = 1;
    // Row 1 is 30 days and 40 %, row 2 one month and 60 %. Both end on Monday 2 February, row 2
    // without any move. The dates hold only while Feriado is false for 2 February and 30 January
    // 2026.
    p.Parcelas = {{1, 0, 30, 0, 40}, {2, 1, 0, 0, 60}};
    // 2026-01-02 + 30 days = 2026-02-01, a Sunday: moved to Monday the 2nd.
    const TParcelasGeradas r = CalcularParcelas(p, R(250), rtl::EncodeDate(2026, 1, 2), 0, {});
    EXPECT_EQ(r.Parcelas[0].Vencimento, rtl::EncodeDate(2026, 2, 2));
    EXPECT_EQ(r.Parcelas[1].Vencimento, rtl::EncodeDate(2026, 2, 2));
    EXPECT_EQ(r.Parcelas[0].Valor, R(100));
    EXPECT_EQ(r.Parcelas[1].Valor, R(150));
    p.AjusteDiaUtil = -1;
    // Backwards from Sunday 1 February, the loop passes Saturday the 31st and stops on Friday the
    // 30th.
    EXPECT_EQ(VencimentoParcela(p, p.Parcelas[0], rtl::EncodeDate(2026, 1, 2)), rtl::EncodeDate(2026, 1, 30));
    // Every instalment locked: the residue has nowhere to go.
    const TParcelasGeradas todas = CalcularParcelas(TresIguais(false), R(100), rtl::EncodeDate(2026, 1, 2), 0, {1, 2, 3});
    // Locked rows are skipped before any cut, so no residue arises at all.
    EXPECT_EQ(todas.Residuo, Currency());
    const TParcelasGeradas duas = CalcularParcelas(TresIguais(false), R(100), rtl::EncodeDate(2026, 1, 2), 0, {1, 2});
    // The third row keeps its own third, 33.33 plus its residue of 0.0033; the 66.67 of the locked
    // rows is not moved to it.
    EXPECT_EQ(duas.Parcelas[2].Valor, R(33.3333)) << "the only unlocked one takes the residue";
}

TEST(CalculosVenda, DiscountSpreadKeepsTheSum) {
    const std::vector<TItemDesconto> itens = {{R(100), {}, false}, {R(50), {}, false}, {R(33.33), {}, false}};
    const Currency subtotal = R(183.33);
    const Currency desconto = DescontoVenda(10, subtotal);
    EXPECT_EQ(desconto, R(18.33)) << "10 % of 183.33 cut to cents";
    const auto d = DistribuirDesconto(itens, desconto, subtotal, Currency());
    // The ratio is 18.33 / 183.33, slightly under 10 %, so the first two items are rounded up and
    // the negative carry brings the last from 3.3325 down to 3.33.
    EXPECT_EQ(d, (std::vector<Currency>{R(10), R(5), R(3.33)}));
    // An exchanged item keeps its discount; the others share the rest.
    const std::vector<TItemDesconto> comTroca = {{R(100), R(1), true}, {R(50), {}, false}, {R(50), {}, false}};
    // The ratio is (11 - 1) / (200 - 100) = 0.1, so each 50 takes 5 and the three still add up to
    // 11.
    const auto t = DistribuirDesconto(comTroca, R(11), R(200), R(100));
    EXPECT_EQ(t, (std::vector<Currency>{R(1), R(5), R(5)}));
    EXPECT_EQ(DistribuirDesconto(itens, Currency(), subtotal, Currency()),
              (std::vector<Currency>{Currency(), Currency(), Currency()}));
}

TEST(CalculosVenda, PromotionalResidueOfTheFirstInstalment) {
    EXPECT_EQ(CorrecaoResiduo(0.0249), R(0.02)) << "third decimal 4: cut";
    EXPECT_EQ(CorrecaoResiduo(0.0289), R(0.03)) << "third decimal 8: rounded";
    EXPECT_EQ(CorrecaoResiduo(0), Currency());
    // Normal 120.00 sold at 100.00: share 16.666...%.
    const double s = ParticipacaoPromocional(R(120), R(100), Currency(), Currency());
    EXPECT_NEAR(s, 16.6667, 1e-4);
    EXPECT_EQ(ValorPromocional(false, R(40), s, R(100)), R(6.66));
    // 40 x 16.6667 % is 6.66667; the cut keeps 6.66 and this is what it left.
    EXPECT_NEAR(ResiduoPromocional(false, R(40), s, R(100)), 0.00667, 1e-5);
    EXPECT_EQ(ValorPromocional(true, R(50), s, R(100)), R(10)) << "50 at promotion is 60 at normal value";
    EXPECT_EQ(ValorPromocional(false, R(40), 0, R(100)), Currency()) << "no promotion";
    EXPECT_EQ(ValorPromocional(false, R(40), 100, R(100)), Currency()) << "a share of 100 gives nothing";
    // 10 - 10 - 0 leaves a divisor of 0, which returns before the division.
    EXPECT_EQ(ParticipacaoPromocional(R(10), R(20), R(10), Currency()), 0) << "divisor not above 0";
}

TEST(CalculosVenda, PaymentsAgainstTheTotals) {
    TTotaisPagamento t;
    // Equal normal total and subtotal make the promotional share 0, so payments count at face
    // value and must reach 300 - 30 = 270.
    t.TotalNormal = t.Subtotal = R(300);
    t.Desconto = R(30);
    t.ValorTotal = R(270);
    t.TotalAPrazo = R(270);
    EXPECT_TRUE(ParcelamentoConfere(t));
    t.TotalAPrazo = R(269.99);
    EXPECT_FALSE(ParcelamentoConfere(t)) << "one cent short";
    t.TotalAPrazo = R(170);
    t.Entrada = R(100);
    EXPECT_TRUE(ParcelamentoConfere(t)) << "down payment and instalments";
}

TEST(CalculosVenda, ChangeGoesToCashRows) {
    // 110 received for 100 leaves 10 over; only the row with method 1 may return it.
    std::vector<TPagamentoAVista> l = {{1, R(50), {}}, {3, R(60), {}}};
    EXPECT_TRUE(CalcularTroco(l, R(100), Currency(), Currency()));
    EXPECT_EQ(l[0].Troco, R(10));
    EXPECT_EQ(l[1].Troco, Currency());
    std::vector<TPagamentoAVista> outras = {{2, R(50), {}}, {3, R(60), {}}};
    EXPECT_FALSE(CalcularTroco(outras, R(100), Currency(), Currency())) << "no cash row to give change";
    std::vector<TPagamentoAVista> pouco = {{1, R(5), {}}, {3, R(110), {}}};
    // 115 received leaves 15 over. The method 1 row returns the 5 it took, and the other 10 make
    // the call fail.
    EXPECT_FALSE(CalcularTroco(pouco, R(100), Currency(), Currency())) << "change above the cash row";
    EXPECT_EQ(pouco[0].Troco, R(5));
}

TEST(CalculosVenda, CommissionRates) {
    TComissoesVendedor c;
    c.PercAVista = 4;
    c.PercAVistaDesconto = 3;
    c.PercAPrazo = 5;
    c.PercAPrazoDesconto = 4.5;
    c.PercPromocao = 1;
    c.PercServicos = 10;
    struct {
        bool servico, promocao;
        int tipo;
        bool desconto;
        // Section and term factors are percentages, so 100 leaves the rate unchanged: 50 x 3 / 100
        // x 100 / 100 = 1.5 in the first case.
        double secao, prazo, esperado;
    } casos[] = {
        {false, false, 0, true, 50, 100, 1.5},    // cash with discount, half by the section
        {false, false, 0, false, 100, 100, 4},
        {false, false, 1, true, 100, 100, 4.5},
        {false, false, 2, false, 100, 50, 2.5},   // agreement counts as term; half by the term
        {false, true, 0, false, 100, 100, 1},
        {true, true, 1, true, 100, 100, 10},      // a service before anything else
    };
    for (const auto& k : casos)
        EXPECT_DOUBLE_EQ(ComissaoPorVendedor(c, k.servico, k.promocao, k.tipo, k.desconto, k.secao, k.prazo), k.esperado);
    const std::vector<TFaixaComissao> faixas = {{10, 1}, {50, 2}};
    // 49 is still below the range that starts at 50, so the one from 10 applies; 9 reaches no
    // range and gives 0.
    EXPECT_EQ(ComissaoPorQuantidade(faixas, 49), 1);
    EXPECT_EQ(ComissaoPorQuantidade(faixas, 50), 2);
    EXPECT_EQ(ComissaoPorQuantidade(faixas, 9), 0);
    EXPECT_EQ(ComissaoPorQuantidade(faixas, 0), 0);
    EXPECT_EQ(ValorComissao(2.5, R(33.33), false), R(0.83));
    EXPECT_EQ(ValorComissao(2.5, R(33.33), true), R(0.83));
    EXPECT_EQ(ValorComissao(3, R(33.35), false), R(1.00)) << "1.0005 rounds up";
    EXPECT_EQ(ValorComissao(3, R(33.35), true), R(1.00));
    EXPECT_EQ(ValorComissao(3, R(33.45), true), R(1.00)) << "1.0035 cut";
    EXPECT_EQ(ValorComissao(3, R(33.45), false), R(1.00));
    // Of the amounts tried here, only 33.50 tells the two modes apart, since 1.005 sits exactly on
    // the half cent.
    EXPECT_EQ(ValorComissao(3, R(33.5), false), R(1.01)) << "1.005 rounded away";
    EXPECT_EQ(ValorComissao(3, R(33.5), true), R(1.00));
    EXPECT_DOUBLE_EQ(PercentualComissaoVenda(R(9), R(300), R(0)), 3);
    EXPECT_DOUBLE_EQ(PercentualComissaoVenda(R(1), R(0), R(0)), 0);
}

TEST(CalculosVenda, ItemTotalsAndDiscounts) {
    EXPECT_EQ(CalcularTotalItem(3, 33.335, 1), R(100)) << "100.005 cut";
    EXPECT_EQ(CalcularTotalItem(3, 33.335, 0), R(100)) << "100.005: the even neighbour";
    // 100.035 lies between 100.03 and 100.04, and the even neighbour is now the upper one, unlike
    // 100.005 above.
    EXPECT_EQ(CalcularTotalItem(3, 33.345, 0), R(100.04));
    EXPECT_EQ(CalcularTotalItem(0.333, 10, 1), R(3.33));
    EXPECT_EQ(DescontoDoPercentual(R(100), 10), R(10));
    // 3.333 + 0.0002 = 3.3332, still well under the half cent, so the addition changes nothing
    // here.
    EXPECT_EQ(DescontoDoPercentual(R(33.33), 10), R(3.33));
    EXPECT_EQ(ArredondarPrecoUnitario(12.345, 2), 12.35);
}

}  // namespace
