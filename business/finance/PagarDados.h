#pragma once
// The payables (PAGAR) with their payments (PAGAMENTOS). A new payable can
// be split into several monthly documents, each of the full typed amount;
// the description's macros name the due month and year; the running totals
// follow the payments typed; a creditor's credit limit, against the balance
// of the creditor's account statement, may call for a supervisor's release.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"

namespace quarv {

class TCampoEstrangeiro;
class TDMCentroCusto;
class TDMContas;
class TDMFormaPagamento;
class TDMFuncionarios;
class TDMPessoas2;

// "<<mes_vencimento_extenso>>" becomes the due month's name in capitals and
// "<<ano_vencimento>>" its four-digit year.
std::string ExpandirMacrosHistorico(const std::string& Texto, rtl::TDateTime Vencimento);

// The PIX payment of a payment row: the creditor's keys (the first is the
// one paid), the payee, the document and the amount, for the PIX window.
struct TPagamentoPIX {
    std::vector<std::string> Chaves;
    std::string Favorecido, Documento;
    rtl::Currency Valor;
};
// A receipt printout: its kind (0 a payment), the document (a payable's ID),
// the payment number, preview or print, the date range and the creditor.
struct TReciboPagamento {
    int Tipo = 0;
    std::string Documento;
    int Numero = 0;
    bool Visualizar = false;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    std::string NomeCredor;
    int Pessoa = 0;
};
// The PIX window and the receipt printout belong to their own subsystems,
// which register them at start-up; without one the payables say it is not
// available in this version.
void RegistrarPagamentoPIX(std::function<void(const TPagamentoPIX&)> Janela);
void RegistrarReciboPagamento(std::function<void(const TReciboPagamento&)> Impressao);
// The registered PIX window on the payment (not available without one).
void MostrarPagamentoPIX(const TPagamentoPIX& Pagamento);

class TDMPagar : public TDMCadastro1xNQUARV {
public:
    explicit TDMPagar(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                      bool ModoInterno = false);
    ~TDMPagar() override;

    int FNumeroParcelas = 1;
    int FMaiorNumPag = 0;
    // The registers of the look-ups, owned, in internal mode.
    TDMPessoas2* FDMPessoas = nullptr;               // the creditors (inactive people hidden)
    TDMContas* FDMContas = nullptr;                  // the accounts paid from
    TDMFuncionarios* FDMFuncionarios = nullptr;      // the responsible employees
    TDMFormaPagamento* FDMFormaPagamento = nullptr;  // the methods allowed in payments (PAGAR_CONTA = 1)
    TDMCentroCusto* FDMCentroCusto = nullptr;

    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    void PostarDataSets() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    void SetNumeroParcelas(int n) { FNumeroParcelas = n < 1 ? 1 : n; }
    // No purchase and no statement entry behind the payable.
    bool PermiteAlterarDados();
    // The number may change unless the payable came from a purchase
    // instalment without PARCELA (the update keeps the stored number then).
    bool PermiteAlterarNumero();
    bool CredorCadastrado();
    // The searches of the look-ups (the register's search window; the row
    // chosen gives its code, whose rules do the rest). The cost centre and
    // the creditor while the payable is edited or inserted, the responsible
    // while the payment row is; the method while the payable is edited or
    // inserted and has payments (inactive methods hidden), the current
    // payment row put into edit.
    void PesquisarCentroCusto();
    void PesquisarCredor();
    void PesquisarResponsavel();
    void PesquisarFormaPagamento();
    // A warning when another payable has the same number and creditor (the
    // value is kept).
    void ValidarDocumentoDuplicado();
    bool EditarPagamentoAtual();
    void DefinirContaPagamento(int Conta);
    int ContaPagamento();
    // False when the creditor's limit is passed and no release was given.
    bool VerificarLimiteCredito(bool ComPagamento);
    // The PIX window for the current payment.
    void PagarComPIX();
    // After the user's confirmation, the receipt of the current payment.
    void ImprimirRecibo();

private:
    struct TValores {
        rtl::Currency Juros, Desconto, Pago;
    };
    TValores valoresPagamento();
    void somarTotais(const TValores& Antes, const TValores& Depois);
    void verificarLimite(bool ComPagamento);
    void validarContaPagamento(db::TField& Campo);
    void siglaDigitada(db::TField& Campo);
    void definir(db::TField& Campo, const rtl::Variant& Valor);
    // The look-ups (PagarPesquisas.cpp): made and tied to their fields once
    // the registers exist.
    void criarPesquisas();
    void ligarPesquisas();
    void responsavelPadrao(db::TDataSet& Pagamento);
    void suspenderInterno(db::TField& Campo);
    std::unique_ptr<TCampoEstrangeiro> FCredor, FCentroCusto, FResponsavel, FFormaPagamento;
    std::pair<int, rtl::Variant> FNomeUsuario{-1, rtl::Variant()};   // the current user's name, read once
    TValores FAoEntrar;        // of the payment when it became current
    TValores FUltimos;         // at the last change
    bool FPagoAlterado = false;
    int FInterno = 0;
};

}  // namespace quarv
