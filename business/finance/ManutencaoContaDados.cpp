/*
 * Closes and reopens the movement of an account up to a day, in general (CAIXA) or for one
 * responsible (CAIXA_INDIVIDUAL). Whether a day is closed is derived from the latest closed date,
 * not from a row for that day. FecharMovimento and ReabrirMovimento hold one transaction over
 * their checks, the confirmation and the write, and leaving before the commit undoes it. The
 * queries all share one statement object, so they must run one after another, never inside each
 * other.
 */
#include "business/finance/ManutencaoContaDados.h"
#include "registers/GruposDados.h"

#include <algorithm>
#include <cmath>

#include "business/finance/AutorizacaoFinanceiro.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace quarv {

namespace {

// Runs a statement of the module on its transaction: inside the closing or
// reopening that started it, else on a short one of its own.
template <class F>
auto naTransacao(db::TIBSQL& q, db::TIBTransaction& tr, const std::string& sql, F trabalho) {
    db::TTransactionGuard guarda(tr, db::TTransactionGuard::IfStarted);
    try {
        q.Close();
        q.SQL().SetText(sql);
        // The result is taken before the statement closes, since the fields are read from the open
        // row. The work must return a value, which is why the writing calls return 0.
        auto r = trabalho(q);
        q.Close();
        guarda.Commit();
        return r;
    } catch (...) {
        // Closes the shared statement before passing the error on, so the next query finds it
        // free.
        q.Close();
        throw;
    }
}

std::string data(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }

}  // namespace

TDMManutencaoConta::TDMManutencaoConta(db::TIBDatabase* BancoDados, ui::TComponent* Dono)
    : bd_(BancoDados), dono_(Dono), q_(std::make_unique<db::TIBSQL>()) {
    tr_ = CriarTransacaoBD(*q_, bd_);
}

TDMManutencaoConta::~TDMManutencaoConta() = default;

// Gives the latest closed day without its time, or 0 when nothing is closed, which lies before any
// ordinary date.
rtl::TDateTime TDMManutencaoConta::UltimoFechamento(int Conta, int Responsavel, bool Geral) {
    const std::string sql =
        Geral ? "select first 1 DATA from CAIXA where CONTA = :CONTA and SITUACAO = 1 order by DATA desc"
              : "select first 1 DATA from CAIXA_INDIVIDUAL where CONTA = :CONTA and RESPONSAVEL = :RESPONSAVEL and "
                "SITUACAO = 1 order by DATA desc";
    return naTransacao(*q_, *tr_, sql, [&](db::TIBSQL& q) {
        q.ParamByName("CONTA")->SetAsInteger(Conta);
        if (!Geral) q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
        q.ExecQuery();
        return q.Eof() || q.Fields(0)->IsNull() ? rtl::TDateTime(0) : std::floor(q.Fields(0)->AsDateTime());
    });
}

// A day counts as closed when it is not after the latest closing: closed through the 10th, the 8th
// is closed even without a row of its own. With IncluirGeral and a responsible, the later limit
// wins: general through the 10th and individual through the 12th make the 11th closed.
TSituacaoMovimento TDMManutencaoConta::GetSituacao(int Conta, int Responsavel, bool IncluirGeral,
                                                    rtl::TDateTime Data) {
    rtl::TDateTime limite = 0;
    if (IncluirGeral || Responsavel == 0) limite = UltimoFechamento(Conta, 0, true);
    if (Responsavel > 0) {
        const rtl::TDateTime individual = UltimoFechamento(Conta, Responsavel, false);
        if (individual > limite) limite = individual;
    }
    return std::floor(Data) <= limite ? scFechado : scAberto;
}

rtl::Currency TDMManutencaoConta::CalcularSaldo(int Conta, int Responsavel, rtl::TDateTime Data) {
    // The balance before the next day: the months' sums kept for it and the
    // movements of that day's month.
    const std::string sql = "select cast(SALDO as DM_MOEDA) from SP_SALDO_CONTA_ANTERIOR(:CONTA, :RESPONSAVEL, :DATA)";
    return naTransacao(*q_, *tr_, sql, [&](db::TIBSQL& q) {
        q.ParamByName("CONTA")->SetAsInteger(Conta);
        // The procedure gives the balance before its date, so the next day is passed to include
        // the whole of Data: the 10th at 14:30 becomes the 11th.
        q.ParamByName("DATA")->SetAsDate(std::floor(Data) + 1);
        q.ParamByName("RESPONSAVEL")->SetAsInteger(std::max(Responsavel, 0));
        q.ExecQuery();
        return q.Eof() ? rtl::Currency() : q.Fields(0)->AsCurrency();
    });
}

std::string TDMManutencaoConta::DescricaoConta(int Conta) {
    return naTransacao(*q_, *tr_,
                       "select ct.NUMERO, ba.NOME from CONTAS ct left join BANCOS ba on (ba.NUMBANCO = ct.NUMBANCO) "
                       "where ct.CODIGO = :CODIGO",
                       [&](db::TIBSQL& q) {
                           q.ParamByName("CODIGO")->SetAsInteger(Conta);
                           q.ExecQuery();
                           if (q.Eof()) return std::string();
                           return Concatenar({q.Fields(0)->AsString(), q.Fields(1)->AsString()}, " - ");
                       });
}

std::string TDMManutencaoConta::GetNomeResponavel(int Codigo) {
    return naTransacao(*q_, *tr_, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO", [&](db::TIBSQL& q) {
        q.ParamByName("CODIGO")->SetAsInteger(Codigo);
        q.ExecQuery();
        return q.Eof() ? std::string() : q.Fields(0)->AsString();
    });
}

// Only the cash account is split by responsible, so the other accounts get no such line. For an
// individual cash this runs a query for the name.
std::string TDMManutencaoConta::linhaCaixa(int Conta, int Responsavel, bool Geral) {
    if (Conta != ContaCaixa) return "";
    if (Geral) return "\r\nCaixa: (GERAL)";
    return "\r\nCaixa: " + std::to_string(Responsavel) + " - " + GetNomeResponavel(Responsavel);
}

std::string TDMManutencaoConta::cabecalho(int Conta, rtl::TDateTime Data, int Responsavel, bool Geral,
                                          const char* Separador) {
    return "Conta: " + std::to_string(Conta) + Separador + DescricaoConta(Conta) + "\r\nData: " + data(Data) +
           linhaCaixa(Conta, Responsavel, Geral);
}

void TDMManutencaoConta::FecharMovimento(int Conta, int Responsavel, bool Geral, rtl::TDateTime Data) {
    db::TTransactionGuard guarda(*tr_);
    // Code 0 stands for the general cash in GetSituacao and CalcularSaldo.
    const int responsavel = Geral ? 0 : Responsavel;
    // Compares with closings of the same scope only: a general closing does not count when an
    // individual cash is being closed. Closed through the 10th, the 8th is refused here and the
    // 11th goes on.
    if (GetSituacao(Conta, responsavel, false, Data) == scFechado)
        throw rtl::Exception("Movimento do dia já está fechado!\r\n\r\n" +
                             cabecalho(Conta, Data, Responsavel, Geral, " - "));
    if (!Confirmar("*** CONFIRMAR O FECHAMENTO DO MOVIMENTO ***\r\n\r\n" +
                   cabecalho(Conta, Data, Responsavel, Geral, " - ") + "\r\n\r\nConfirma o fechamento do movimento?"))
        return;   // rolled back by the guard
    // Calculated after the confirmation, so time spent in the dialog comes before the figure that
    // is stored.
    const rtl::Currency saldo = CalcularSaldo(Conta, responsavel, Data);
    naTransacao(*q_, *tr_,
                "execute procedure SP_FECHAR_CAIXA(:CONTA, :DATA, :RESPONSAVEL, :RESPONSAVEL_FECHAMENTO, :SALDO_FINAL);",
                [&](db::TIBSQL& q) {
                    q.ParamByName("CONTA")->SetAsInteger(Conta);
                    q.ParamByName("DATA")->SetAsDate(std::floor(Data));
                    // The closing procedure takes the general cash as a null responsible, unlike
                    // the balance procedure, which gets 0.
                    if (Geral) q.ParamByName("RESPONSAVEL")->Clear();
                    else q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
                    q.ParamByName("RESPONSAVEL_FECHAMENTO")->SetAsInteger(Usuario.Codigo);
                    q.ParamByName("SALDO_FINAL")->SetAsCurrency(saldo);
                    q.ExecQuery();
                    return 0;
                });
    guarda.Commit();
}

void TDMManutencaoConta::ReabrirMovimento(int Conta, int Responsavel, bool Geral, rtl::TDateTime Data) {
    db::TTransactionGuard guarda(*tr_);
    // A general closing covers the individual ones, so it must be reopened first; responsible 0
    // makes this test look at the general closings alone.
    if (!Geral && GetSituacao(Conta, 0, true, Data) == scFechado)
        throw rtl::Exception("Caixa geral fechado. Não é possível reabrir caixa individual");
    if (GetSituacao(Conta, Geral ? 0 : Responsavel, false, Data) == scAberto)
        throw rtl::Exception("Movimento do dia ainda não foi fechado!\r\n\r\n" +
                             cabecalho(Conta, Data, Responsavel, Geral, "-"));
    // TemPermissao, when set, decides alone and no authorisation is asked for. Otherwise
    // AutorizarOperacao looks for a user with ManterCaixa, and a result of 0 ends the reopening
    // with nothing changed.
    if (TemPermissao ? !TemPermissao()
                     : AutorizarOperacao(dono_, bd_, [](const TUsuario& u) { return u.ManterCaixa; },
                                         "Manutenção de caixa") == 0)
        return;
    if (!Confirmar("*** CONFIRMAR A REABERTURA DE MOVIMENTO  ***\r\n\r\n" +
                   cabecalho(Conta, Data, Responsavel, Geral, " - ") + "\r\n\r\nConfirma a reabertura do movimento?"))
        return;
    // Reopens the day and every later one, because one later closing would keep the day closed for
    // GetSituacao. With the 10th, 11th and 12th closed, reopening the 11th clears the 11th and
    // 12th, and the latest closing becomes the 10th.
    const std::string sql =
        Geral ? "update CAIXA set SITUACAO = 0, RESPONSAVEL_REABERTURA = :RESPONSAVEL_REABERTURA where CONTA = :CONTA "
                "and DATA >= :DATA"
              : "update CAIXA_INDIVIDUAL set SITUACAO = 0, RESPONSAVEL_REABERTURA = :RESPONSAVEL_REABERTURA where "
                "CONTA = :CONTA and RESPONSAVEL = :RESPONSAVEL and DATA >= :DATA";
    naTransacao(*q_, *tr_, sql, [&](db::TIBSQL& q) {
        q.ParamByName("RESPONSAVEL_REABERTURA")->SetAsInteger(Usuario.Codigo);
        q.ParamByName("CONTA")->SetAsInteger(Conta);
        q.ParamByName("DATA")->SetAsDate(std::floor(Data));
        // Only the individual statement has this parameter; the general one has no responsible to
        // bind.
        if (!Geral) q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
        q.ExecQuery();
        return 0;
    });
    guarda.Commit();
}

}  // namespace quarv
