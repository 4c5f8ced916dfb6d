#pragma once
// What a debtor owes on a receivable title on a given day: the outstanding
// balance, the late fine, the interest, the early-payment discount and the
// collector's commission, and the order in which they are chained. Pure
// functions in exact decimals: they read no table and no setting.
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace quarv {

// The balance: face value plus the charges recorded, less what was received
// and renegotiated, less the promotional discount until the last day of
// grace; 0 for a settled title; in cents, no floor at zero.
rtl::Currency CalcularSaldoAtualizado(int Carencia, bool Quitado, rtl::Currency Valor, rtl::Currency ValorMulta,
                                      rtl::Currency Juros, rtl::Currency Desconto, rtl::Currency Promocional,
                                      rtl::Currency TaxaCobranca, rtl::Currency ValorComissao,
                                      rtl::Currency ValorRec, rtl::Currency ValorRenegociado,
                                      rtl::TDateTime Vencimento, rtl::TDateTime Referencia);
// TaxaMulta % of the face value, once per title, after the grace period,
// while something is due.
rtl::Currency CalcularMulta(int Carencia, rtl::Currency Valor, rtl::Currency Saldo, rtl::TDateTime Vencimento,
                            rtl::TDateTime Referencia, double TaxaMulta, rtl::Currency MultaRegistrada);
// Simple interest of TaxaJuros % a month (30 days) on the balance, from the
// due date (or from the last receipt when it came after the grace period).
rtl::Currency CalcularJuros(int Carencia, rtl::Currency Saldo, rtl::TDateTime Referencia,
                            rtl::TDateTime Vencimento, rtl::TDateTime UltimoRecebimento, double TaxaJuros);
// The title's monthly rate applied backwards for each day paid early, at
// most the balance.
rtl::Currency CalcularDescontoAntecipacao(bool Conceder, rtl::Currency Saldo, rtl::TDateTime Referencia,
                                          rtl::TDateTime Vencimento, double TaxaJuros);
// The collector's commission on what is collected (grossed up when it is
// charged to the debtor).
rtl::Currency CalcularPercentualSaldo(bool CobrarDoCliente, rtl::Currency Saldo, rtl::Currency Multa,
                                      rtl::Currency Juros, rtl::Currency Desconto, double Percentual);
// The commission of one receipt on what was received less the fee.
rtl::Currency CalcularPercentualDiferenca(rtl::Currency ValorRecebido, rtl::Currency TaxaCobranca,
                                          double Percentual);

// A total shared over rows in proportion to their weights, each share in
// cents: what rounding leaves over goes to the first row; what rounding took
// too much is taken back a cent at a time from the last rows with a share,
// so the shares never add up to more than the total. All zero when the
// weights add up to zero.
std::vector<rtl::Currency> RatearProporcional(rtl::Currency Total, const std::vector<rtl::Currency>& Pesos);

// The amounts of a title that the chain reads.
struct TTituloReceber {
    int Carencia = 0;
    bool Quitado = false;
    rtl::Currency Valor, ValorMulta, Juros, Desconto, Promocional, TaxaCobranca, ValorComissao, ValorRec,
        ValorRenegociado;
    rtl::TDateTime Vencimento = 0;
    rtl::TDateTime UltimoRecebimento = 0;   // 0: none
    double TaxaMulta = 0;
    double TaxaJuros = 0;
};

struct TEncargosReceber {
    rtl::Currency Saldo, Multa, Juros, Desconto, Comissao, Acrescimos, Total;
};

// The amount due on Referencia: each charge on the balance, independent of
// one another; the fee and (when charged to the debtor) the commission on top.
TEncargosReceber CalcularEncargos(const TTituloReceber& Titulo, rtl::TDateTime Referencia,
                                  bool ConcederDescontoAntecipado, bool CobrarComissaoDoCliente,
                                  double PercentualComissao, rtl::Currency TaxaCobranca);

// The receivable functions a report template calls, by name without regard
// to case, with the arguments in the order the templates declare them:
//   CalcularValorDevido(Valor, Multa, Juros, Desconto, DescontoPromocional,
//     TaxaCobranca, ValorComissao, ValorRecebido, ValorRenegociado, Vencimento,
//     DataUltimoRecebimento, Carencia, Quitado, DataCalculo): Double
//   CalcularMulta(ValorDocumento, ValorDevido, DataVencimento, DataPagamento,
//     TaxaMulta, Carencia, ValorMultaPaga): Currency
//   CalcularJuros(ValorDevido, DataPagamento, Vencimento, DataUltimoPagamento,
//     TaxaJuros, Carencia): Double
//   CalcularDesconto(ValorDevido, DataPagamento, Vencimento, TaxaJuros,
//     ConcederDescontoAntecipado): Currency
//   CalcularValorComissaoCobrador(ValorDevido, ValorMulta, ValorJuros,
//     ValorDesconto, Taxa, IncluirValorComissaoValorDevido): Currency
// Nothing for another name or too few arguments.
std::optional<rtl::Variant> ExecutarFuncaoReceber(const std::string& Nome, const std::vector<rtl::Variant>& Args);
// The five names, in their declaration order.
const std::vector<std::string>& FuncoesReceber();

}  // namespace quarv
