#pragma once
// The arithmetic of a product's cost chain and prices: replacement and
// managerial cost, the three margins of a price, the price that gives a
// margin, and the roundings. The database computes the stored PCUSTOR and
// PCUSTOG with the same steps (schema/sql/072_estoque.sql), so the two agree
// to the last decimal.
#include "platform/rtl/Currency.h"

namespace quarv {

// Margin kinds of "produtos.tipo_calculo_margem_lucro".
enum TTipoMargem { tmMarkup = 0, tmMargemVenda = 1, tmMargemLiquida = 2 };

// PCOMPRA + IMPOSTOS + FRETE + OUTROS - DESCONTO, exact.
rtl::Currency CustoReposicao(rtl::Currency PCompra, rtl::Currency Impostos, rtl::Currency Frete,
                             rtl::Currency Outros, rtl::Currency Desconto);
// PCUSTOR / (1 - (Despesas + Outras) / 100) rounded to the ten-thousandth
// with halves to even. Expenses of 100 % or more raise "Percentual inválido".
rtl::Currency CustoGerencial(rtl::Currency PCustoR, double DespOperacionais, double OutrasDespesas);

// (P / C - 1) x 100, 0 when C is 0.
double MargemMLC(rtl::Currency Preco, rtl::Currency CustoG);
// (P - C) / P x 100, 0 when P is 0.
double MargemMLV(rtl::Currency Preco, rtl::Currency CustoG);
// (P - max(C, 0)) / P x 100 - V, 0 when P is 0.
double MargemMLL(rtl::Currency Preco, rtl::Currency CustoG, double CustoVariavel);

// The price that gives the margin over the managerial cost, rounded once to
// the sale decimals (halves away from zero; four decimals, halves to even,
// when the sale decimals are not 1 to 3). Kinds 1 and 2 (2 adds the variable cost to the margin):
// above 100 raises "Percentual inválido", exactly 100 gives Atual. Any other
// kind gives 0.
rtl::Currency PrecoPorMargem(rtl::Currency CustoG, int Tipo, double Margem, double CustoVariavel,
                             rtl::Currency Atual, int DecimaisVenda);

// A price rounded to the sale decimals, halves away from zero (nothing when
// the decimals are not above 0).
rtl::Currency ArredondarVenda(rtl::Currency Valor, int DecimaisVenda);
// A money value computed in double (an amount times a rate or a ratio)
// kept at four decimals, halves to even.
rtl::Currency MoedaCalculada(double Calculado);

}  // namespace quarv
