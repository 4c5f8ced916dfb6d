#pragma once
// The reconciliation of an account with its bank statement: the statement's
// lines (read from an OFX file) beside the account's movements not yet
// reconciled; cheque movements are matched to the statement's lines by
// cheque number and the cheque's total, others are marked by hand, and the
// marks are written to the movements in one transaction.
#include <cstdint>
#include <string>
#include <vector>

#include "business/finance/QuitacaoReceberDados.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMMovContas;
class TOFXReader;

// What the automatic matching reads of a statement line and of a movement.
struct TLinhaConciliacao {
    std::string Documento;
    rtl::Currency Valor;   // a debit negative
    rtl::TDateTime Data = 0;
    int Id = 0;            // the line's number in the statement
    std::string Identificador;   // the bank's id of the transaction (FITID)
};
struct TMovimentoConciliacao {
    int64_t NumCheque = 0;   // 0: no cheque
    rtl::Currency ValorBase;   // a debit negative
    int Conciliado = 0;
    rtl::TDateTime Data = 0;
    int Id = 0;
    bool Alterado = false;
};
// For each line whose document is a number other than 0: the first movement
// of that cheque number and base value on the same side (a debit only with a
// debit) is marked with the line (whatever its mark), then every one of them
// not yet marked. Exact values only. A line undone by a later one of the
// same document and value on the other side (a cheque cleared and then
// returned) marks nothing, nor does the line that undoes it. Later is by the
// bank's date of the line, then by its id (FITID), never by where the line
// stands in the list: a statement listed newest first, or sorted by the
// user, reconciles what the same statement in the bank's order does.
void ConciliarCheques(const std::vector<TLinhaConciliacao>& Linhas, std::vector<TMovimentoConciliacao>& Movimentos);

// The account number a statement's account stands for, by its bank.
std::string NumeroContaExtrato(int Banco, const std::string& Conta);

class TDMConciliacaoBancaria : public ui::TComponent {
public:
    explicit TDMConciliacaoBancaria(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TDMConciliacaoBancaria() override;

    db::TClientDataSet cdsExtrato;
    db::TClientDataSet cdsMovimento;
    TDMMovContas* DMMovContas = nullptr;   // owned: the movements typed for a line

    void RegistrarObservador(IObservadorQuitacao* Observador);
    void RemoverObservador(IObservadorQuitacao* Observador);
    void NotificarObservadores();

    void CarregarMovimentos(int Conta, bool MostrarConciliados, rtl::TDateTime DataFinal, rtl::TDateTime DataInicial);
    // "Extrato sem lançamentos" for a statement without lines; a file that
    // does not read raises its error; both leave the lists as they were.
    void CarregarExtrato(const std::string& Arquivo);
    // The same from a reader already read.
    void CarregarExtrato(const TOFXReader& Leitor);
    void Conciliar();
    void AlternarConciliacao();
    bool LocalizarMovimento(int NumLancto);
    void LocalizarLinhaExtrato();
    void IncluirNovosMovimentos();
    // Every changed mark in one transaction: all are written or none.
    void GravarConciliacao();
    int QtdConciliado();
    int QtdAConciliar();
    rtl::Currency TotalConciliado();
    rtl::Currency TotalAConciliar();
    void OrdenarExtrato(const std::string& Campo);
    void OrdenarMovimentos(const std::string& Campo) { FOrdemMovimentos = Campo; }
    rtl::TDateTime PrimeiraDataNaoConciliada(int Conta);
    bool ExtratoVazio() { return !cdsExtrato.Active() || cdsExtrato.IsEmpty(); }
    db::TIBDatabase* BancoDados() const { return FBancoDados; }
    int Conta() const { return FConta; }

private:
    void criarConjuntos();
    void consultar(const std::function<void(db::TIBSQL&)>& Linha);
    void marcar(int Id, rtl::TDateTime Data);
    db::TIBDatabase* FBancoDados;
    int FConta = 0;
    bool FMostrarConciliados = false;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    bool FConciliando = false;
    std::string FOrdemExtrato, FOrdemMovimentos;
    std::vector<IObservadorQuitacao*> FObservadores;
};

}  // namespace quarv
