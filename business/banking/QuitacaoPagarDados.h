#pragma once
// The settlement of payables in a batch: the payables gathered into a
// working list, each with the interest, discount, amount and payment method
// of this payment (or a split over several methods), the totals of each
// creditor checked against its credit limit, and the settlement written in
// one transaction: a payment per row (PAGAMENTOS), optionally the cheques
// that pay them (per payment or per creditor, CHEQUES and their links
// CHEQUE_PAGAMENTO) and a change-log row for each. A failure writes nothing
// and keeps the list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/finance/ImpressaoRecibo.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
}  // namespace db
namespace ui {
class TLabel;
class TProgressBar;
}  // namespace ui

namespace quarv {

class TDMFormaPagamento;
class TDMPagar;
class TDMPessoas2;

using TItemDocumentoArray = std::vector<TItemDocumento>;

// The progress window of a long step, registered by the windows' unit:
// shown with the text until the call it returns runs.
using TMostrarProgresso = std::function<std::function<void()>(const std::string& Texto)>;
void RegistrarProgressoQuitacao(TMostrarProgresso Mostrar);
// The balance of a person on a day (0: the current one), under "Calculando
// saldo..." when it is the statement's.
rtl::Currency SaldoCredor(TDMPessoas2& Pessoas, rtl::TDateTime Data);

class TDMQuitacaoPagar : public ui::TComponent {
public:
    explicit TDMQuitacaoPagar(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TDMQuitacaoPagar() override;

    db::TClientDataSet cdsSelecao;
    db::TClientDataSet cdsPagamentos;
    db::TClientDataSet cdsTotalCredor;
    TDMFormaPagamento* FDMFormaPagamento = nullptr;   // owned: active methods that pay payables

    void RegistrarObservador(IObservadorQuitacao* Observador);
    void RemoverObservador(IObservadorQuitacao* Observador);
    void NotificarObservadores();

    void NovaQuitacao();
    // The open payables that pass the filters, due order; with a positive
    // limit, their amounts until the limit is used up. Empty texts, 0 and
    // the empty date: any.
    void AdicionarContas(const std::string& Despesa, const std::string& Grupo, bool NaoCooperado, bool Cooperado,
                         int FormaPagamento, ui::TProgressBar* Barra, ui::TLabel* Rotulo, int Credor,
                         rtl::Currency Limite, int NumPedido, const std::string& NomeCredor,
                         rtl::TDateTime DataFinal, rtl::TDateTime DataInicial);
    // The payables register's search: one payable becomes the current row's,
    // several are appended.
    void PesquisarContas();
    bool SelecaoVazia();
    rtl::Currency TotalQuitacao();
    rtl::Currency TotalDesconto();
    rtl::Currency TotalJuros();
    void SetDataQuitacao(rtl::TDateTime Data);
    rtl::TDateTime DataQuitacao() const { return FDataQuitacao; }
    void SetOrdenarSelecao(bool Ordenar);
    bool CredorComAtencao();
    int ProximoNumeroCheque(int Conta);
    // Cheque: the first number in, the last one used out. A settlement
    // whose commit went unanswered (the connection lost) is asked of the
    // server: kept, the user is told it is saved and it ends as saved; the
    // server unreachable, the user is told so and the next Quitar asks the
    // server before writing anything.
    bool Quitar(ui::TProgressBar* Barra, ui::TLabel* Rotulo, bool PorCredor, int& Cheque, bool EmitirCheques,
                int Responsavel, int Conta);
    const TItemDocumentoArray& ItensQuitados() const { return FItensQuitados; }
    // Within the credit limit (true), for the current creditor row.
    bool VerificarLimiteCredito();

    // The split payments of the current selection row.
    void FiltrarPagamentos();
    void CancelarFiltroPagamentos();
    void NovoPagamento();
    bool AlterarPagamento();
    void RemoverPagamento();
    void ConfirmarPagamento(int FormaPagamento, rtl::Currency Desconto, rtl::Currency Juros, rtl::Currency Valor);
    void SetModoDesdobramento(int Modo) { FModo = Modo; }
    int ModoDesdobramento() const { return FModo; }
    int FormaPagamentoAtual();
    rtl::Currency JurosAtual();
    rtl::Currency DescontoAtual();
    rtl::Currency ValorAtual();

    void PagarComPIXSelecao();
    void PagarComPIXCredor();
    void PagarComPIXPagamento();

    void SetCodigoUsuario(int Codigo) { FUsuario = Codigo; }
    int CodigoUsuario() const { return FUsuario; }
    void SetSupervisor(int Supervisor) { FSupervisor = Supervisor; }
    int Supervisor() const { return FSupervisor; }
    db::TIBDatabase* BancoDados() const { return FBancoDados; }

    // Every live module (the main window gives them a new user's code).
    static const std::vector<TDMQuitacaoPagar*>& Instancias();

private:
    struct TValores {
        rtl::Currency Juros, Desconto, Pago;
    };
    void criarConjuntos();
    void validarID(db::TField& Campo);
    void carregarConta(db::TField& Campo);
    void alterarJuros(db::TField& Campo);
    void alterarDesconto(db::TField& Campo);
    void sincronizarPagamentos();
    void validarFormaPagamento(db::TField& Campo);
    void alterarFormaPagamento(db::TField& Campo);
    void siglaDigitada(db::TField& Campo, const std::string& Texto);
    void pagamentosParaSelecao();
    void selecaoPostada();
    void antesExcluirSelecao();
    void credorAntesPostar();
    void verificarCredores();
    TValores valoresSelecao();
    std::string siglaForma(int Codigo, const db::TField& Campo);
    void log(db::TIBTransaction& Transacao, const std::string& Tabela, const std::string& Chave, const char* Tipo);
    void emitirCheque(db::TIBTransaction& Transacao, int& Cheque, bool PorCredor, int Conta, int Id, int NumPag,
                      const std::string& NomeCredor, rtl::Currency Valor);
    void pagarConta(db::TIBTransaction& Transacao, db::TIBSQL& Titulo, db::TIBSQL& Proximo, db::TIBSQL& Pagamento,
                    int Id, const std::string& Credor, rtl::Currency DevidoNaSelecao, int Conta, int Responsavel,
                    bool EmitirCheques, bool PorCredor, int& Cheque, TItemDocumentoArray& Escritos);

    db::TIBDatabase* FBancoDados;
    db::TClientDataSet cdsClone;   // the duplicate check's cursor
    TDMPessoas2* FDMPessoas = nullptr;
    TDMPagar* FDMPagar = nullptr;
    int FUsuario = 0, FSupervisor = 0;
    rtl::TDateTime FDataQuitacao = 0;
    TValores FRef, FAoEntrar, FCredorAoEntrar;
    int FIdCarregado = 0;
    bool FSincronizacaoSuspensa = false, FTotaisSuspensos = false, FAdicionando = false;
    int FModo = 0;
    bool FOrdenada = false;
    TItemDocumentoArray FItensQuitados;
    // The payments of the settlement whose commit went unanswered, by whom,
    // the mark of its audit rows and the last cheque it used.
    TItemDocumentoArray FNaoConfirmados;
    int FResponsavelNaoConfirmado = 0, FChequeNaoConfirmado = 0;
    int64_t FMarcaNaoConfirmada = 0;
    // What it was of: the server's answer ends only a settlement of the same
    // payables, payments and choices.
    TSelecaoGravada FSelecaoNaoConfirmada;
    TSelecaoGravada selecaoQuitada(bool PorCredor, bool EmitirCheques, int Responsavel, int Conta);
    // The mark of the audit rows of the settlement being written (MarcaDeGravacao).
    int64_t FMarcaQuitacao = 0;
    std::vector<IObservadorQuitacao*> FObservadores;
    struct TChequeEmitido {
        int NumLancto = 0;
        std::string Favorecido;
    };
    std::vector<TChequeEmitido> FCheques;
};

}  // namespace quarv
