#pragma once
// The cash of the operator at the counter (account 99999): supplies and
// withdrawals with their receipts, the day's movement report, and the
// closing and reopening of the operator's own cash day. Receipts come as
// lines in the receipt printer's markup, or plain for the graphic printer.
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMManutencaoConta;

// The company block on top of a receipt: plain (48 columns, dashed) or in
// markup; without the title.
std::vector<std::string> CabecalhoEmpresaCupom(bool SemFormatacao, db::TIBDatabase* BancoDados = nullptr);
// The server's date and time, five blanks and the operator as
// "00007-NAME" (the name cut at a word, at most 20 characters).
std::string LinhaOperadorCupom(db::TIBDatabase* BancoDados = nullptr);
// "A|B" as one line of the width: A flush left, B flush right, cut to the
// width when longer.
std::string AlinharExtremos(const std::string& Texto, int Largura);

struct TLancamentoCaixa {
    std::string NumDoc, Despesa, Grupo, CCusto, Discriminacao;
    rtl::Currency Valor;
    int Responsavel = 0;
};
// The entry into (supply) or out of (withdrawal) the cash, dated on the
// shop's day (DiaLoja), committed; its number. A failure is logged with the
// prefix "LancarSuprimento: " or "LancarSangria: ", rolled back and raised.
int LancarSuprimento(const TLancamentoCaixa& Lancamento, db::TIBDatabase* BancoDados = nullptr);
int LancarSangria(const TLancamentoCaixa& Lancamento, db::TIBDatabase* BancoDados = nullptr);

// The receipt of a supply or withdrawal: 48 columns plain, 55 in markup.
std::vector<std::string> LinhasSuprimentoSangria(bool Suprimento, rtl::Currency Valor, const std::string& Historico,
                                                 bool SemFormatacao, db::TIBDatabase* BancoDados = nullptr);

// One row of the movement report.
struct TLinhaMovimentoCaixa {
    int Ordem = 0;
    std::string Tipo;
    int FormaPagamento = 0;
    std::string Descricao;
    rtl::Currency Valor;
};
// The operator's day: cash sales (the money the day booked for them, under
// the method each was booked with: a PIX once paid; a card on the day it was
// taken, before the acquirer's fee), down payments (with
// "resumo_diario.mostrar_entradas"), money received after the sale (a PIX
// confirmed later, a payment changed on a later day), refunds and
// cancellations, term sales, receipts, cash purchases, payments, other
// credits and debits of the cash, in that order. A row changed on a later
// day leaves the earlier day's report as it was printed.
// Its one statement (parameters DATA, VENDEDOR, MOSTRAR_ENTRADAS).
const std::string& SQLMovimentoCaixa();
std::vector<TLinhaMovimentoCaixa> LerMovimentoCaixa(rtl::TDateTime Data, int Operador,
                                                    db::TIBDatabase* BancoDados = nullptr);
// The report's lines (the logged-in operator's day; Data 0: the shop's
// today): header when asked, operator and date, the cash's state, each
// group with its total and rows, the balance.
std::vector<std::string> MontarMovimentoCaixa(bool SemFormatacao, bool ImprimirCabecalho, rtl::TDateTime Data,
                                              db::TIBDatabase* BancoDados = nullptr);

// Closes the logged-in operator's day of today ("Caixa já está fechado"
// when it is): whether it is closed afterwards (the operator may decline).
bool FecharCaixaOperador(TDMManutencaoConta& Manutencao, db::TIBDatabase* BancoDados = nullptr);
// Reopens it ("Caixa desse dia ainda não foi fechado" when it is not):
// whether it is open afterwards, the general cash counted.
bool ReabrirCaixaOperador(TDMManutencaoConta& Manutencao, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
