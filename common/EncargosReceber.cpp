/*
 * Works out the charges on a title and splits amounts over rows. CalcularEncargos runs the chain:
 * the balance comes first because fine, interest, discount and commission take it as input, and
 * the commission also needs the other three. Fine, interest and discount are each rounded to cents
 * before they are added up. RatearProporcional stands apart from the chain, and
 * ExecutarFuncaoReceber reaches five of the calculations by name.
 */
#include "common/EncargosReceber.h"

#include <cmath>

#include "common/Global.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using rtl::Currency;
using rtl::TDateTime;

namespace {

// Whole days from a to b, cut towards zero.
int64_t dias(TDateTime de, TDateTime ate) { return static_cast<int64_t>(std::trunc(ate - de)); }

// A rate as the decimal it prints as.
Currency taxa(double t) { return Currency::FromDouble(t); }

}  // namespace

Currency CalcularSaldoAtualizado(int Carencia, bool Quitado, Currency Valor, Currency ValorMulta, Currency Juros,
                                 Currency Desconto, Currency Promocional, Currency TaxaCobranca,
                                 Currency ValorComissao, Currency ValorRec, Currency ValorRenegociado,
                                 TDateTime Vencimento, TDateTime Referencia) {
    if (Quitado) return Currency();
    Currency s = Valor + ValorMulta + Juros - Desconto + TaxaCobranca + ValorComissao - ValorRec - ValorRenegociado;
    // Due on the 10th with 5 days of grace, the promotion still counts on the 15th (0 days over)
    // and is gone on the 16th. Part of a day is cut off, so a time later on the 15th changes
    // nothing.
    if (dias(Vencimento + Carencia, Referencia) <= 0) s -= Promocional;
    return rtl::RoundCurrHalfUp(s, 2);
}

// The fine is a percentage of Valor, so partial receipts do not shrink it; Saldo only decides
// whether there is one.
Currency CalcularMulta(int Carencia, Currency Valor, Currency Saldo, TDateTime Vencimento, TDateTime Referencia,
                       double TaxaMulta, Currency MultaRegistrada) {
    if (dias(Vencimento + Carencia, Referencia) <= 0) return Currency();
    // A recorded fine is already inside the balance, which adds ValorMulta; another one here would
    // charge it twice.
    if (MultaRegistrada > Currency()) return Currency();
    if (Saldo <= Currency()) return Currency();
    return rtl::MulDivCurr(Valor, taxa(TaxaMulta), 1, 100, 2);
}

// Referencia comes before Vencimento here, the reverse of CalcularMulta. Both have the same type,
// so swapped arguments still compile.
Currency CalcularJuros(int Carencia, Currency Saldo, TDateTime Referencia, TDateTime Vencimento,
                       TDateTime UltimoRecebimento, double TaxaJuros) {
    const TDateTime limite = Vencimento + Carencia;
    const int64_t sobreLimite = dias(limite, UltimoRecebimento);
    // Only a receipt past the grace limit moves the start. Due on the 10th with 5 days of grace, a
    // receipt on the 20th starts the count there, while one on the 15th gives 0 and leaves it on
    // the 10th.
    const TDateTime base = sobreLimite > 0 ? std::max(Vencimento, UltimoRecebimento) : Vencimento;
    const int64_t d = dias(base, Referencia);
    if (d <= 0) return Currency();
    // Within the grace period nothing runs; a last receipt exactly on the last
    // day of grace skips the test.
    if (sobreLimite < 0 && d - Carencia <= 0) return Currency();
    // 3000 is 30 days times 100 for the percentage. Once grace is over its days count too: 100.00
    // at 3% on the 6th day after the due date gives 100 * 3 * 6 / 3000 = 0.60.
    return rtl::MulDivCurr(Saldo, taxa(TaxaJuros), d, 3000, 2);
}

Currency CalcularDescontoAntecipacao(bool Conceder, Currency Saldo, TDateTime Referencia, TDateTime Vencimento,
                                     double TaxaJuros) {
    if (!Conceder) return Currency();
    const int64_t d = dias(Referencia, Vencimento);
    if (d <= 0) return Currency();
    const Currency desconto = rtl::MulDivCurr(Saldo, taxa(TaxaJuros), d, 3000, 2);
    // A high rate or a long advance can exceed the balance; the cut keeps the discount from
    // turning a debt into a credit.
    return desconto > Saldo ? Saldo : desconto;
}

Currency CalcularPercentualSaldo(bool CobrarDoCliente, Currency Saldo, Currency Multa, Currency Juros,
                                 Currency Desconto, double Percentual) {
    // The collection fee is not part of this base, so it earns no commission.
    return CalcularPercentualValor(CobrarDoCliente, Saldo + Multa + Juros - Desconto, Percentual);
}

Currency CalcularPercentualDiferenca(Currency ValorRecebido, Currency TaxaCobranca, double Percentual) {
    return CalcularPercentualValor(false, ValorRecebido - TaxaCobranca, Percentual);
}

// The two fees are separate amounts: t.TaxaCobranca is already counted in Saldo, while the
// TaxaCobranca parameter is added in Acrescimos. Comissao is filled in even when the debtor does
// not pay it, and then stays out of Total.
TEncargosReceber CalcularEncargos(const TTituloReceber& t, TDateTime Referencia, bool ConcederDescontoAntecipado,
                                  bool CobrarComissaoDoCliente, double PercentualComissao, Currency TaxaCobranca) {
    TEncargosReceber e;
    e.Saldo = CalcularSaldoAtualizado(t.Carencia, t.Quitado, t.Valor, t.ValorMulta, t.Juros, t.Desconto,
                                      t.Promocional, t.TaxaCobranca, t.ValorComissao, t.ValorRec,
                                      t.ValorRenegociado, t.Vencimento, Referencia);
    e.Multa = CalcularMulta(t.Carencia, t.Valor, e.Saldo, t.Vencimento, Referencia, t.TaxaMulta, t.ValorMulta);
    e.Juros = CalcularJuros(t.Carencia, e.Saldo, Referencia, t.Vencimento, t.UltimoRecebimento, t.TaxaJuros);
    e.Desconto = CalcularDescontoAntecipacao(ConcederDescontoAntecipado, e.Saldo, Referencia, t.Vencimento,
                                             t.TaxaJuros);
    e.Comissao =
        CalcularPercentualSaldo(CobrarComissaoDoCliente, e.Saldo, e.Multa, e.Juros, e.Desconto, PercentualComissao);
    e.Acrescimos = e.Multa + e.Juros - e.Desconto + TaxaCobranca + (CobrarComissaoDoCliente ? e.Comissao : Currency());
    e.Total = e.Saldo + e.Acrescimos;
    return e;
}

std::vector<Currency> RatearProporcional(Currency Total, const std::vector<Currency>& Pesos) {
    std::vector<Currency> partes(Pesos.size());
    Currency soma;
    for (Currency p : Pesos) soma += p;
    // soma is the divisor below, so a zero sum has to leave before the loop.
    if (soma == Currency()) return partes;
    Currency resto = Total;
    for (size_t i = 0; i < Pesos.size(); ++i) {
        // Scale over the raw sum divides by the sum in currency units: a weight of 10.00 out of
        // 30.00 with a Total of 10.00 gives 3.33.
        partes[i] = rtl::MulDivCurr(Pesos[i], Total, Currency::Scale, soma.Raw(), 2);
        resto -= partes[i];
    }
    if (partes.empty()) return partes;
    const Currency centavo = Currency::FromRaw(Currency::Scale / 100);
    if (resto > Currency()) {
        partes.front() += resto;
    } else {
        // Each share was rounded by less than a cent: the excess is at most a
        // cent for every row, so one pass from the end takes it all back.
        for (size_t i = partes.size(); i-- > 0 && resto < Currency();)
            if (partes[i] > Currency()) {
                // Rows at zero are passed over, so no share turns negative. For 0.02 over three
                // equal weights each share rounds to 0.01, resto is -0.01 and the last row drops
                // to 0.
                partes[i] -= centavo;
                resto += centavo;
            }
    }
    return partes;
}

std::optional<rtl::Variant> ExecutarFuncaoReceber(const std::string& Nome, const std::vector<rtl::Variant>& A) {
    // A null column of the template (no receipt yet) reads as zero.
    auto m = [&](size_t i) { return A[i].IsNull() ? rtl::Currency() : A[i].AsCurrency(); };
    auto d = [&](size_t i) { return A[i].IsNull() ? rtl::TDateTime(0) : A[i].AsDateTime(); };
    // The names compared below must be written in upper case, or they would never match.
    const std::string nome = rtl::UpperCase(Nome);
    if (nome == "CALCULARVALORDEVIDO" && A.size() >= 14)
        return rtl::Variant(CalcularSaldoAtualizado(A[11].AsInteger(), A[12].AsBoolean(), m(0), m(1), m(2), m(3), m(4),
                                                    m(5), m(6), m(7), m(8), d(9), d(13))
                                .ToDouble());
    if (nome == "CALCULARMULTA" && A.size() >= 7)
        return rtl::Variant(CalcularMulta(A[5].AsInteger(), m(0), m(1), d(2), d(3), A[4].AsDouble(), m(6)));
    if (nome == "CALCULARJUROS" && A.size() >= 6)
        return rtl::Variant(CalcularJuros(A[5].AsInteger(), m(0), d(1), d(2), d(3), A[4].AsDouble()).ToDouble());
    if (nome == "CALCULARDESCONTO" && A.size() >= 5)
        return rtl::Variant(CalcularDescontoAntecipacao(A[4].AsBoolean(), m(0), d(1), d(2), A[3].AsDouble()));
    if (nome == "CALCULARVALORCOMISSAOCOBRADOR" && A.size() >= 6)
        return rtl::Variant(CalcularPercentualSaldo(A[5].AsBoolean(), m(0), m(1), m(2), m(3), A[4].AsDouble()));
    return std::nullopt;
}

// Nothing ties this list to the comparisons in ExecutarFuncaoReceber: a function added there must
// be added here too.
const std::vector<std::string>& FuncoesReceber() {
    static const std::vector<std::string> nomes{"CalcularValorDevido", "CalcularMulta", "CalcularJuros",
                                                "CalcularDesconto", "CalcularValorComissaoCobrador"};
    return nomes;
}

}  // namespace quarv
