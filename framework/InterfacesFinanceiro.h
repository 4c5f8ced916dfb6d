#pragma once
// Receivables, payables and cash, as the core and the register framework
// use them.
#include <cstdint>

#include "framework/Interfaces.h"

namespace quarv {

// Flags of SetFiltroTipo of the payment-methods module.
inline constexpr uint8_t FiltroFormaAVista = 1;     // TIPO 0
inline constexpr uint8_t FiltroFormaAPrazo = 2;     // TIPO 1
inline constexpr uint8_t FiltroFormaPagarConta = 4; // PAGAR_CONTA 1

class IServicosFinanceiro {
public:
    virtual ~IServicosFinanceiro() = default;
    // The payment-methods register module (FORMA_PAGAMENTO: CODIGO, SIGLA,
    // DESCRICAO, SITUACAO 1 active, TIPO 0 cash / 1 term).
    virtual TDMCadastro* CriarDMFormaPagamento(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) = 0;
    // Kept for every later search of the module (0: no limit).
    virtual void SetFiltroTipo(TDMCadastro& formas, uint8_t flags) = 0;
    // False: later searches show only active methods.
    virtual void SetMostrarInativos(TDMCadastro& formas, bool mostrar) = 0;
    // The bank and cash accounts register module (CONTAS joined to BANCOS:
    // CODIGO, TIPO "B"/"C"/"O", NUMERO, NOME_BANCO).
    virtual TDMCadastro* CriarDMContas(ui::TComponent* dono, db::TIBDatabase* bd) = 0;
    // The statement-entry register module (FICHA_PESSOA) and its person
    // for new entries (0 = none); its register form on that module.
    virtual TDMCadastro* CriarDMFichaPessoa(ui::TComponent* dono, db::TIBDatabase* bd) = 0;
    virtual void SetPessoa(TDMCadastro& ficha, int pessoa) = 0;
    virtual ui::TCustomForm* CriarFormFichaPessoa(ui::TComponent* dono, TDMCadastro& ficha) = 0;
    // Whether that register exists in this version (the callers say so
    // before anything else, a supervisor's authorisation included).
    virtual bool FichaPessoaDisponivel() const = 0;
    // The payables and receivables register modules.
    virtual TDMCadastro* CriarDMPagar(ui::TComponent* dono, db::TIBDatabase* bd) = 0;
    virtual TDMCadastro* CriarDMReceber(ui::TComponent* dono, db::TIBDatabase* bd) = 0;
    // "Histórico do cliente" over the people register module.
    virtual ui::TCustomForm* CriarFormHistoricoCli(TDMCadastro& contatos) = 0;
    virtual bool HistoricoCliDisponivel() const = 0;
    // After every login: the open receivable settlement modules take the
    // new user (their supervisor cleared when it is the same user) and the
    // open cash centre runs its activation again.
    virtual void AplicarNovoUsuario() = 0;
    // The financial summary of the mode (0 daily, 1 period, 2 monthly,
    // 3 yearly): the open one of that mode, else a new one; shown.
    virtual ui::TCustomForm* FormAbertoPorModo(int modo) = 0;
};

void RegistrarServicosFinanceiro(IServicosFinanceiro* servicos);
IServicosFinanceiro& ServicosFinanceiro();
bool ServicosFinanceiroDisponiveis();
// The statement-entry register and the client history window can open.
bool FichaPessoaDisponivel();
bool HistoricoCliDisponivel();

// Register forms offered while their main-menu item is visible.
const TTela* ClasseFormFormaPagamento();   // FormasdePagamento1
const TTela* ClasseFormClassesCli();       // ClassesdeClientes1
const TTela* ClasseFormFichaPessoa();      // LanamentoemFicha1
const TTela* ClasseFormPagar();            // Lanamento1
const TTela* ClasseFormReceber();          // Lanamento2

}  // namespace quarv
