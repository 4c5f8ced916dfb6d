/*
 * Works out costs, margins and sale prices as functions without state, on Currency amounts whose
 * raw value counts ten-thousandths. Replacement cost leads to managerial cost, which the margins
 * and PrecoPorMargem take as their base. Results computed in double return to Currency through a
 * single rounding, so no error builds up from rounding twice.
 */
#include "business/products/CustosProduto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/rtl/Exception.h"

namespace quarv {

namespace {

// q rounded to a whole number, halves to even (q finite).
int64_t arredondarPar(double q) {
    // floor goes down for negatives as well, so r stays between 0 and 1: -2.5 gives f = -3 and r =
    // 0.5, and the odd -3 moves to -2. Likewise 2.5 stays at 2 and 3.5 becomes 4.
    double f = std::floor(q);
    const double r = q - f;
    if (r > 0.5 || (r == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
    return static_cast<int64_t>(f);
}

}  // namespace

rtl::Currency CustoReposicao(rtl::Currency PCompra, rtl::Currency Impostos, rtl::Currency Frete,
                             rtl::Currency Outros, rtl::Currency Desconto) {
    return PCompra + Impostos + Frete + Outros - Desconto;
}

rtl::Currency CustoGerencial(rtl::Currency PCustoR, double DespOperacionais, double OutrasDespesas) {
    const double divisor = 1.0 - (DespOperacionais + OutrasDespesas) / 100.0;
    // Written as a negation so that a NaN percentage is refused too.
    if (!(divisor > 0)) throw rtl::Exception("Percentual inválido");
    return rtl::Currency::FromRaw(arredondarPar(static_cast<double>(PCustoR.Raw()) / divisor));
}

double MargemMLC(rtl::Currency Preco, rtl::Currency CustoG) {
    if (CustoG.Raw() == 0) return 0;
    return (Preco.ToDouble() / CustoG.ToDouble() - 1.0) * 100.0;
}

double MargemMLV(rtl::Currency Preco, rtl::Currency CustoG) {
    if (Preco.Raw() == 0) return 0;
    return (Preco.ToDouble() - CustoG.ToDouble()) / Preco.ToDouble() * 100.0;
}

double MargemMLL(rtl::Currency Preco, rtl::Currency CustoG, double CustoVariavel) {
    if (Preco.Raw() == 0) return 0;
    return (Preco.ToDouble() - std::max(CustoG.ToDouble(), 0.0)) / Preco.ToDouble() * 100.0 - CustoVariavel;
}

rtl::Currency ArredondarVenda(rtl::Currency Valor, int DecimaisVenda) {
    if (DecimaisVenda <= 0 || DecimaisVenda >= 4) return Valor;
    int64_t passo = 1;
    for (int i = DecimaisVenda; i < 4; ++i) passo *= 10;
    const int64_t raw = Valor.Raw();
    const int64_t resto = raw % passo;
    int64_t base = raw - resto;
    // With two decimals passo is 100: 12.3450 is raw 123450, resto 50, and 2 x 50 reaches 100, so
    // it becomes 12.35. resto has the sign of raw, hence the step away from zero on both sides.
    if (2 * std::llabs(resto) >= passo) base += raw < 0 ? -passo : passo;
    return rtl::Currency::FromRaw(base);
}

rtl::Currency MoedaCalculada(double Calculado) { return rtl::Currency::FromRaw(arredondarPar(Calculado * 10000.0)); }

rtl::Currency PrecoPorMargem(rtl::Currency CustoG, int Tipo, double Margem, double CustoVariavel,
                             rtl::Currency Atual, int DecimaisVenda) {
    double calculado = 0;   // before its one rounding
    if (Tipo == tmMarkup) {
        calculado = CustoG.ToDouble() * (1.0 + Margem / 100.0);
    } else if (Tipo == tmMargemVenda || Tipo == tmMargemLiquida) {
        // A cost of 75 with margin 20 and variable cost 5 gives 75 / 0.75 = 100.
        if (Tipo == tmMargemLiquida) Margem += CustoVariavel;
        if (Margem > 100) throw rtl::Exception("Percentual inválido");
        // The divisor would be zero, so the current price stays.
        if (Margem == 100) return Atual;
        calculado = CustoG.ToDouble() / (1.0 - Margem / 100.0);
    } else {
        return rtl::Currency();
    }
    if (DecimaisVenda <= 0 || DecimaisVenda >= 4) return MoedaCalculada(calculado);
    // Rounded once, from the exact quotient: 12.34496 is 12.34, not 12.3450
    // and then 12.35. The tolerance takes back what binary fractions lose
    // (1.005 is held as 1.00499999...).
    const double escala = std::pow(10.0, DecimaisVenda);
    const double q = std::fabs(calculado) * escala;
    const double r = std::floor(q + 0.5 + q * 1e-12) / escala;
    // Rounding was done on the absolute value; the sign returns here.
    return rtl::Currency::FromRaw(static_cast<int64_t>(std::llround((calculado < 0 ? -r : r) * 10000.0)));
}

}  // namespace quarv
