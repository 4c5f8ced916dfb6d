#include "common/EncargosReceber.h"

#include <cmath>

#include "common/Global.h"
#include "platform/rtl/Math.h"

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
    if (dias(Vencimento + Carencia, Referencia) <= 0) s -= Promocional;
    return rtl::RoundCurrHalfUp(s, 2);
}

Currency CalcularMulta(int Carencia, Currency Valor, Currency Saldo, TDateTime Vencimento, TDateTime Referencia,
                       double TaxaMulta, Currency MultaRegistrada) {
    if (dias(Vencimento + Carencia, Referencia) <= 0) return Currency();
    if (MultaRegistrada > Currency()) return Currency();
    if (Saldo <= Currency()) return Currency();
    return rtl::MulDivCurr(Valor, taxa(TaxaMulta), 1, 100, 2);
}

Currency CalcularJuros(int Carencia, Currency Saldo, TDateTime Referencia, TDateTime Vencimento,
                       TDateTime UltimoRecebimento, double TaxaJuros) {
    const TDateTime limite = Vencimento + Carencia;
    const int64_t sobreLimite = dias(limite, UltimoRecebimento);
    const TDateTime base = sobreLimite > 0 ? std::max(Vencimento, UltimoRecebimento) : Vencimento;
    const int64_t d = dias(base, Referencia);
    if (d <= 0) return Currency();
    // Within the grace period nothing runs; a last receipt exactly on the last
    // day of grace skips the test.
    if (sobreLimite < 0 && d - Carencia <= 0) return Currency();
    return rtl::MulDivCurr(Saldo, taxa(TaxaJuros), d, 3000, 2);
}

Currency CalcularDescontoAntecipacao(bool Conceder, Currency Saldo, TDateTime Referencia, TDateTime Vencimento,
                                     double TaxaJuros) {
    if (!Conceder) return Currency();
    const int64_t d = dias(Referencia, Vencimento);
    if (d <= 0) return Currency();
    const Currency desconto = rtl::MulDivCurr(Saldo, taxa(TaxaJuros), d, 3000, 2);
    return desconto > Saldo ? Saldo : desconto;
}

Currency CalcularPercentualSaldo(bool CobrarDoCliente, Currency Saldo, Currency Multa, Currency Juros,
                                 Currency Desconto, double Percentual) {
    return CalcularPercentualValor(CobrarDoCliente, Saldo + Multa + Juros - Desconto, Percentual);
}

Currency CalcularPercentualDiferenca(Currency ValorRecebido, Currency TaxaCobranca, double Percentual) {
    return CalcularPercentualValor(false, ValorRecebido - TaxaCobranca, Percentual);
}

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
    if (soma == Currency()) return partes;
    Currency resto = Total;
    for (size_t i = 0; i < Pesos.size(); ++i) {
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
                partes[i] -= centavo;
                resto += centavo;
            }
    }
    return partes;
}

}  // namespace quarv
