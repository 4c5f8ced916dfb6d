#pragma once
// The day closings of the accounts: a day of an account is closed for all
// its responsibles (CAIXA) or, on the cash desk, for one responsible's own
// cash (CAIXA_INDIVIDUAL), with its final balance; a closed day can be
// reopened, which reopens every later closed day too. The test whether a
// day is closed serves the closing, the reopening, the cashier desk's
// status and the point of sale.
#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
}  // namespace db
namespace ui {
class TComponent;
}

namespace quarv {

enum TSituacaoMovimento { scAberto, scFechado };

class TDMManutencaoConta {
public:
    // Dono: the window that asks (its capture goes with an authorisation).
    explicit TDMManutencaoConta(db::TIBDatabase* BancoDados = nullptr, ui::TComponent* Dono = nullptr);
    ~TDMManutencaoConta();
    TDMManutencaoConta(const TDMManutencaoConta&) = delete;
    TDMManutencaoConta& operator=(const TDMManutencaoConta&) = delete;

    // The latest closed day (no time), 0 when none: of the whole account
    // with Geral, else of the responsible.
    rtl::TDateTime UltimoFechamento(int Conta, int Responsavel, bool Geral);
    // Closed when the day is on or before the last closing of the
    // responsible's own cash or, with IncluirGeral or responsible 0, of the
    // whole account.
    TSituacaoMovimento GetSituacao(int Conta, int Responsavel, bool IncluirGeral, rtl::TDateTime Data);
    // The account's balance at the end of the day, of one responsible
    // (greater than 0) or of all.
    rtl::Currency CalcularSaldo(int Conta, int Responsavel, rtl::TDateTime Data);
    // Closes (after the user's confirmation) or reopens (under MANTEMCAIXA
    // or a supervisor's authorisation, then confirmed) the day. Refusals
    // raise their messages; nothing is written then.
    void FecharMovimento(int Conta, int Responsavel, bool Geral, rtl::TDateTime Data);
    void ReabrirMovimento(int Conta, int Responsavel, bool Geral, rtl::TDateTime Data);
    // Who may reopen: MANTEMCAIXA or a supervisor's authorisation through the
    // business program's window by default; the point of sale asks through
    // its own supervisor window. False (or a raise) refuses.
    std::function<bool()> TemPermissao;
    // "<number> - <bank>" of the account.
    std::string DescricaoConta(int Conta);
    std::string GetNomeResponavel(int Codigo);

private:
    std::string linhaCaixa(int Conta, int Responsavel, bool Geral);
    std::string cabecalho(int Conta, rtl::TDateTime Data, int Responsavel, bool Geral, const char* Separador);
    db::TIBDatabase* bd_;
    ui::TComponent* dono_;
    std::unique_ptr<db::TIBSQL> q_;
    db::TIBTransaction* tr_ = nullptr;
};

}  // namespace quarv
