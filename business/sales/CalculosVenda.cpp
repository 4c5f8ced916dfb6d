/*
 * Works out the money figures of a sale with free functions that keep nothing between calls.
 * Amounts are multiplied and divided as double, then become Currency through a cut, a half-away or
 * a half-to-even rounding, and that choice decides where an odd cent goes. What a step drops is
 * carried to a later row or handed out as a residue. The share from ParticipacaoPromocional feeds
 * ValorPromocional and ResiduoPromocional, and DescontoVenda yields an amount that
 * DistribuirDesconto can spread.
 */
#include "business/sales/CalculosVenda.h"

#include <algorithm>
#include <cmath>

#include "common/Funcoes.h"
#include "platform/rtl/Math.h"

namespace quarv {

using rtl::Currency;

namespace {

// A value carried to six decimals (the precision the rules "take" a product
// or a quotient to before cutting or rounding it).
double seisCasas(double v) { return rtl::SimpleRoundTo(v, -6); }

}  // namespace

Currency CortarCentavos(double v) { return Currency::FromDouble(TruncarCentavos(v)); }

Currency ArredondarCentavos(double v) { return Currency::FromDouble(rtl::SimpleRoundTo(v, -2)); }

Currency ArredondarCentavosPar(double v) { return Currency::FromDouble(rtl::RoundTo(v, -2)); }

double ArredondarPrecoUnitario(double v, int decimais) { return rtl::SimpleRoundTo(v, -std::max(decimais, 0)); }

Currency CalcularTotalItem(double quantidade, double valorUnitario, int forma) {
    // Six decimals first, so binary noise cannot push a product off an exact half cent: 3 x 33.345
    // = 100.035 gives 100.04 with forma 0 and 100.03 otherwise.
    const double t = seisCasas(quantidade * valorUnitario);
    return forma == 0 ? ArredondarCentavosPar(t) : CortarCentavos(t);
}

Currency DescontoDoPercentual(Currency total, double percentual) {
    // The 0.0002 lifts an exact half cent over the tie: 1 % of 0.50 is 0.005, becomes 0.0052 and
    // rounds to 0.01, where halves to even alone would give 0.00.
    const double d = rtl::SimpleRoundTo(total.ToDouble() * percentual / 100, -4) + 0.0002;
    return ArredondarCentavosPar(d);
}

// ---- Instalments ----

rtl::TDateTime VencimentoParcela(const TPrazoParcelas& prazo, const TParcelaPrazo& linha, rtl::TDateTime dataVenda) {
    // A fixed date returns before the working-day adjustment, so it stays even on a weekend.
    if (prazo.DataEspecifica) return rtl::DateOf(linha.Data);
    // Months go before days because IncMonth clamps to the month's end: 30 January 2026 plus 1
    // month and 2 days is 2 March; days first would give 1 March.
    rtl::TDateTime d = rtl::IncDay(rtl::IncMonth(rtl::DateOf(dataVenda), linha.Meses), linha.Dias);
    // Only the sign of AjusteDiaUtil counts, one day per pass. After 60 passes the date reached is
    // returned as it is.
    if (prazo.AjusteDiaUtil != 0) {
        // Sunday 1 ... Saturday 7.
        for (int guarda = 0; guarda < 60; ++guarda) {
            const int dia = rtl::DayOfWeek(d);
            if (dia != 1 && dia != 7 && !Feriado(d)) break;
            d = rtl::IncDay(d, prazo.AjusteDiaUtil > 0 ? 1 : -1);
        }
    }
    return d;
}

TParcelasGeradas CalcularParcelas(const TPrazoParcelas& prazo, Currency base, rtl::TDateTime dataVenda, int modo,
                                  const std::vector<int>& travadas) {
    TParcelasGeradas r;
    const double h = base.ToDouble();
    // How far the rounded instalments exceed their exact values. For 100 in 3, modo 0 adds it up
    // (0.6667, then 1.3333) and the last row pays 33.3333 - 1.3333 = 32; modo 1 takes it off the
    // next row at once, giving 34, 33, 33.
    double carry = 0;
    double residuo = 0;
    auto travada = [&](int p) { return std::find(travadas.begin(), travadas.end(), p) != travadas.end(); };
    for (const TParcelaPrazo& linha : prazo.Parcelas) {
        TParcelaGerada g;
        g.Parcela = linha.Parcela;
        // A locked row leaves both carry and residuo untouched, and its share is not spread over
        // the other rows.
        if (travada(linha.Parcela)) {
            g.Travada = true;
            r.Parcelas.push_back(g);
            continue;
        }
        g.Vencimento = VencimentoParcela(prazo, linha, dataVenda);
        const double fracao = prazo.Iguais ? (prazo.QtParc != 0 ? 1.0 / prazo.QtParc : 0.0) : linha.Taxa / 100;
        double f = h * fracao;
        if (modo == 1) f -= carry;
        if (prazo.Arredondar && linha.Parcela != prazo.QtParc) {
            // Without the six-decimal step, noise such as 50.0000000001 would be raised to 51.
            const double inteiro = static_cast<double>(rtl::Ceil(seisCasas(f)));
            g.Valor = Currency::FromDouble(inteiro);
            carry = (inteiro - f) + (modo == 0 ? carry : 0.0);
        } else {
            const double gv = modo == 0 ? f - carry : f;
            g.Valor = CortarCentavos(gv);
            residuo += gv - g.Valor.ToDouble();
        }
        r.Parcelas.push_back(g);
    }
    r.Residuo = Currency::FromDouble(residuo);
    if (r.Residuo != Currency()) {
        auto recebe = [&](TParcelaGerada& p) {
            p.Valor += r.Residuo;
            r.ParcelaResiduo = p.Parcela;
        };
        // With whole units the cents belong in the last unlocked instalment; with plain cuts the
        // first one takes them, as in 33.34, 33.33, 33.33.
        if (prazo.Arredondar) {
            auto it = std::find_if(r.Parcelas.rbegin(), r.Parcelas.rend(), [](const auto& p) { return !p.Travada; });
            if (it != r.Parcelas.rend()) recebe(*it);
        } else {
            auto it = std::find_if(r.Parcelas.begin(), r.Parcelas.end(), [](const auto& p) { return !p.Travada; });
            if (it != r.Parcelas.end()) recebe(*it);
        }
        r.ResiduoSemParcela = r.ParcelaResiduo == 0;
    }
    return r;
}

// ---- Discount ----

std::vector<Currency> DistribuirDesconto(const std::vector<TItemDesconto>& itens, Currency desconto, Currency subtotal,
                                         Currency totalTrocado) {
    Currency descontoTrocados;
    for (const TItemDesconto& i : itens)
        if (i.Trocado) descontoTrocados += i.Desconto;
    const double divisor = (subtotal - totalTrocado).ToDouble();
    // The exchanged items' discounts leave the numerator, so totalTrocado must cover the same
    // items for the sum to hold. A divisor of 0 gives the others no discount.
    const double e = divisor != 0 ? (desconto - descontoTrocados).ToDouble() / divisor : 0.0;
    std::vector<Currency> r;
    r.reserve(itens.size());
    double carry = 0;
    for (const TItemDesconto& i : itens) {
        if (i.Trocado) {
            r.push_back(i.Desconto);
            continue;
        }
        const double f = i.Total.ToDouble() * e;
        const double v = f + carry;
        const Currency d = v > 0 ? ArredondarCentavosPar(v) : Currency();
        // Holds the rounding error, possibly negative, for the next item. Spreading 18.33 over
        // 100, 50 and 33.33 gives 10.00 (carry -0.0016), 5.00 (carry -0.0025) and 3.33.
        carry = carry + f - d.ToDouble();
        r.push_back(d);
    }
    return r;
}

Currency DescontoVenda(double percentual, Currency subtotal) {
    // Percent times reais is already in cents: 10 x 183.33 = 1833.3, cut to 1833, is 18.33. The
    // 0.0002 keeps a product just under a whole cent from losing it.
    const double v = std::trunc(percentual * subtotal.ToDouble() + 0.0002);
    return Currency::FromDouble(v / 100);
}

// ---- Promotional part ----

double ParticipacaoPromocional(Currency totalNormal, Currency subtotal, Currency desconto, Currency creditos) {
    const double divisor = (totalNormal - desconto - creditos).ToDouble();
    if (divisor <= 0) return 0;
    return (totalNormal - subtotal).ToDouble() / divisor * 100;
}

namespace {

// Must be checked before promocionalExato, which divides by 100 - participacao. A large discount
// can take the share past 100.
bool semPromocao(double participacao, Currency subtotal) { return subtotal <= Currency() || participacao >= 100; }

double promocionalExato(bool dePromocional, Currency a, double participacao) {
    const double v = a.ToDouble();
    // A promotional value is first grossed up to its normal value: at a share of 16.6667, 50
    // becomes 60 and the part is 10. A normal value holds its share directly: 40 gives 6.6667.
    return dePromocional ? v * 100 / (100 - participacao) - v : v * participacao / 100;
}

}  // namespace

Currency ValorPromocional(bool dePromocional, Currency a, double participacao, Currency subtotal) {
    if (semPromocao(participacao, subtotal)) return Currency();
    return CortarCentavos(promocionalExato(dePromocional, a, participacao));
}

double ResiduoPromocional(bool dePromocional, Currency a, double participacao, Currency subtotal) {
    if (semPromocao(participacao, subtotal)) return 0;
    const double p = promocionalExato(dePromocional, a, participacao);
    return p - CortarCentavos(p).ToDouble();
}

Currency CorrecaoResiduo(double residuo) {
    // Isolates the third decimal: 0.027 gives 7 and is cut to 0.02, although plain rounding would
    // give 0.03; 0.028 gives 8 and becomes 0.03.
    const int terceira = static_cast<int>(static_cast<int64_t>(std::trunc(seisCasas(residuo) * 1000)) % 10);
    return terceira < 8 ? CortarCentavos(residuo) : ArredondarCentavos(residuo);
}

// ---- Payments ----

bool ParcelamentoConfere(const TTotaisPagamento& t) {
    // The down payment is at promotional value and the instalments at normal value, so its
    // promotional part is added before comparing. Normal 120 sold at 100, with 50 down and 60 in
    // instalments: 50 + 60 + 10 = 120 matches; less promotional parts of 10 and 10, it must equal
    // the ValorTotal of 100.
    const Currency promEntrada =
        ValorPromocional(true, t.Entrada, ParticipacaoPromocional(t.TotalNormal, t.Subtotal, t.Desconto, t.Creditos),
                         t.Subtotal);
    const Currency m = ArredondarCentavosPar((t.Entrada + t.TotalAPrazo + promEntrada).ToDouble());
    const Currency n = ArredondarCentavosPar((t.TotalNormal - t.Desconto - t.Creditos).ToDouble());
    const Currency o = ArredondarCentavos((m - t.TotalPromocional - t.DescPromocionalAVista).ToDouble());
    return m == n && o == t.ValorTotal;
}

bool CalcularTroco(std::vector<TPagamentoAVista>& linhas, Currency valorTotal, Currency totalAPrazo,
                   Currency totalPromocional) {
    Currency totalAVista;
    for (TPagamentoAVista& l : linhas) {
        l.Troco = Currency();
        totalAVista += l.Recebido;
    }
    Currency excesso = totalAVista - (valorTotal - (totalAPrazo - totalPromocional));
    if (excesso > Currency()) {
        for (TPagamentoAVista& l : linhas) {
            if (excesso <= Currency()) break;
            if (l.FormaPagamento != 1) continue;
            l.Troco = std::min(l.Recebido, excesso);
            excesso -= l.Troco;
        }
    }
    // Also true when the cash falls short, so it does not prove full payment. On false, the change
    // already given stays in the rows.
    return excesso <= Currency();
}

// ---- Commissions ----

double ComissaoPorVendedor(const TComissoesVendedor& c, bool servico, bool promocao, int tipoPagamento,
                           bool temDesconto, double fatorSecao, double fatorPrazo) {
    double taxa;
    if (servico) taxa = c.PercServicos;
    else if (promocao) taxa = c.PercPromocao;
    else if (tipoPagamento == 0) taxa = temDesconto ? c.PercAVistaDesconto : c.PercAVista;
    else taxa = temDesconto ? c.PercAPrazoDesconto : c.PercAPrazo;
    return fatorSecao * taxa / 100 * fatorPrazo / 100;
}

double ComissaoPorQuantidade(const std::vector<TFaixaComissao>& faixas, double qtd) {
    if (qtd <= 0) return 0;
    const TFaixaComissao* escolhida = nullptr;
    for (const TFaixaComissao& f : faixas)
        if (f.Quantidade <= qtd && (!escolhida || f.Quantidade > escolhida->Quantidade)) escolhida = &f;
    return escolhida ? escolhida->Comissao : 0;
}

Currency ValorComissao(double percentual, Currency base, bool porValor) {
    // Four decimals make 3 % of 33.50 exactly 1.005, which rounds to 1.01 and cuts to 1.00.
    const double v = rtl::SimpleRoundTo(percentual * base.ToDouble() / 100, -4);
    return porValor ? CortarCentavos(v) : ArredondarCentavos(v);
}

double PercentualComissaoVenda(Currency totalComissao, Currency subtotal, Currency desconto) {
    const double base = (subtotal - desconto).ToDouble();
    if (base == 0) return 0;
    return rtl::RoundTo(totalComissao.ToDouble() / base * 100, -3);
}

}  // namespace quarv
