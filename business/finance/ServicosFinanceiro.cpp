/*
 * Connects the finance registers to the rest of the program through two service interfaces and a
 * set of screen registrations under text keys. RegistrarFinanceiro is the entry point: it sets the
 * shop clock, hands over one long-lived object per interface, then registers screens, prints and
 * selections. Data modules are passed around as TDMCadastro, and the service methods cast them
 * back to the type they need. The due-date warning and the new-user action go the other way: a
 * callback is stored here and the collection service runs it when asked.
 */
#include "business/finance/ServicosFinanceiro.h"

#include "business/finance/CobrancaDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/pcnGerador.h"
#include "business/finance/ContasDados.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/PagarDados.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/RenegociacaoReceberForm.h"
#include "business/finance/ResumoFinanceiro.h"
#include "business/finance/FormaPagamento.h"
#include "business/finance/FichaPessoaDados.h"
#include "business/finance/ImpressaoDuplicata.h"
#include "business/finance/ImpressaoRecibo.h"
#include "business/finance/UnitSERecibo.h"
#include "business/finance/ImpressaoPromissoria.h"
#include "business/finance/UnitSEPromissoria.h"
#include "business/finance/ConfirmacaoRecebimentos.h"
#include "business/finance/UnitQtReceber.h"
#include "business/finance/AgendaCobrancaForm.h"
#include "business/finance/CompensacaoContas.h"
#include "business/finance/DRESelecaoForm.h"
#include "business/finance/FluxoCaixaForm.h"
#include "business/finance/IntegracaoPIXCfgDialog.h"
#include "business/finance/LucroResumoAnualSelecao.h"
#include "business/finance/CompensacaoContasSelecao.h"
#include "business/finance/UnitFichaPessoa.h"
#include "business/finance/UnitSEBoletos.h"
#include "business/finance/UnitSEHistoricoPagar.h"
#include "business/finance/UnitSEHistoricoReceber.h"
#include "business/finance/UnitSEReceberRelatorios.h"
#include "business/finance/UnitCobranca.h"
#include "business/finance/UnitSECobranca.h"
#include "business/finance/UnitClassesCli.h"
#include "business/finance/UnitHistoricoCli.h"
#include "framework/Interfaces.h"
#include "registers/ContatosDados.h"
#include "business/finance/UnitCaixa.h"
#include "business/finance/UnitCheques.h"
#include "business/finance/UnitContas.h"
#include "business/finance/UnitEmitentes.h"
#include "business/finance/UnitPagar.h"
#include "business/finance/UnitReceber.h"
#include "business/finance/UnitSECaixa.h"
#include "business/finance/UnitSEDuplicata.h"
#include "business/finance/UnitSEImpCheques.h"
#include "common/MenuPrincipal.h"
#include "framework/AbrirCadastro.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "framework/InterfacesCobranca.h"
#include "framework/InterfacesFinanceiro.h"
#include "registers/UnitBancos.h"

namespace quarv {

namespace {

// The cast is on a reference, so a data module that is not a TDMFormaPagamento raises
// std::bad_cast here and the two setters below never touch it.
TDMFormaPagamento& formas(TDMCadastro& dm) { return dynamic_cast<TDMFormaPagamento&>(dm); }

// Factory for the finance data modules and forms. It keeps no state, so one shared instance serves
// all callers, and they receive base-class pointers without needing the concrete headers.
class TServicosFinanceiro : public IServicosFinanceiro {
public:
    TDMCadastro* CriarDMFormaPagamento(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) override {
        return ui::New<TDMFormaPagamento>(dono, bd, modoInterno);
    }
    void SetFiltroTipo(TDMCadastro& dm, uint8_t flags) override { formas(dm).SetFiltroTipo(flags); }
    void SetMostrarInativos(TDMCadastro& dm, bool mostrar) override { formas(dm).SetMostrarInativos(mostrar); }
    TDMCadastro* CriarDMContas(ui::TComponent* dono, db::TIBDatabase* bd) override {
        return ui::New<TDMContas>(dono, bd, 0);
    }
    TDMCadastro* CriarDMFichaPessoa(ui::TComponent* dono, db::TIBDatabase* bd) override {
        return ui::New<TDMFichaPessoa>(dono, bd);
    }
    void SetPessoa(TDMCadastro& dm, int pessoa) override { dynamic_cast<TDMFichaPessoa&>(dm).SetPessoaFixa(pessoa); }
    ui::TCustomForm* CriarFormFichaPessoa(ui::TComponent* dono, TDMCadastro& ficha) override {
        ExigirTelaDoMenu("LanamentoemFicha1");
        return ui::New<TFormFichaPessoa>(dono, &ficha, false);
    }
    bool FichaPessoaDisponivel() const override { return true; }
    TDMCadastro* CriarDMPagar(ui::TComponent* dono, db::TIBDatabase* bd) override {
        return ui::New<TDMPagar>(dono, bd);
    }
    TDMCadastro* CriarDMReceber(ui::TComponent* dono, db::TIBDatabase* bd) override {
        return ui::New<TDMReceber>(dono, bd);
    }
    ui::TCustomForm* CriarFormHistoricoCli(TDMCadastro& contatos) override {
        return ui::New<TFormHistoricoCli>(nullptr, dynamic_cast<TDMContatos&>(contatos));
    }
    bool HistoricoCliDisponivel() const override { return true; }
    void AplicarNovoUsuario() override {}
    // The quarv:: prefix picks the free function. Without it the name would find this method again
    // and the call would recurse without end.
    ui::TCustomForm* FormAbertoPorModo(int modo) override { return quarv::FormAbertoPorModo(modo); }
};

// The collection services the receivables give: the agenda indicator and
// the collection-note register.
std::function<void(bool, bool, bool, bool)>& avisoVencimentos() {
    // A local static exists from the first call on, whatever order other units initialise in. It
    // starts empty, and the returned reference serves both to store the callback and to run it.
    static std::function<void(bool, bool, bool, bool)> f;
    return f;
}
std::function<void()>& novoUsuario() {
    static std::function<void()> f;
    return f;
}

class TServicosCobrancaReceber : public IServicosCobranca {
public:
    bool ExisteAgendaCobrancaHoje() override { return quarv::ExisteAgendaCobrancaHoje(); }
    void AvisarVencimentos(bool pagar, bool receber, bool emitidos, bool recebidos) override {
        // Calling an empty std::function throws std::bad_function_call, so an unregistered warning
        // is skipped. The four flags are all bool, so a swapped pair would compile unnoticed.
        if (avisoVencimentos()) avisoVencimentos()(pagar, receber, emitidos, recebidos);
    }
    void AplicarNovoUsuario() override {
        if (novoUsuario()) novoUsuario()();
    }
    TDMCadastro* CriarDMCobranca(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) override {
        return ui::New<TDMCobranca>(dono, bd, modoInterno);
    }
};

}  // namespace

void RegistrarAvisoVencimentosCobranca(std::function<void(bool, bool, bool, bool)> Aviso) {
    // There is one slot, not a list: a later registration replaces the earlier one, and an empty
    // function switches the warning off.
    avisoVencimentos() = std::move(Aviso);
}

void RegistrarNovoUsuarioCobranca(std::function<void()> Aplicar) { novoUsuario() = std::move(Aplicar); }

void RegistrarRelogioLojaDaEmpresa() {
    // The state is read from the connection handed in, not from a main database, so the hour
    // follows the company of that connection. It is read when the clock is asked, not here, so
    // registering needs no open database.
    RegistrarRelogioLoja(
        [](db::TIBDatabase& bd) { return AgoraNoFuso(TParametros(&bd).GetUF(), TTimeZoneConf()); });
}

void RegistrarFinanceiro() {
    RegistrarRelogioLojaDaEmpresa();
    // Static because the registration takes a plain pointer: an ordinary local would be gone once
    // this function returns. A repeated call, as from the SetUp of several tests, hands over the
    // same objects again.
    static TServicosCobrancaReceber cobranca;
    RegistrarServicosCobranca(&cobranca);
    static TServicosFinanceiro servicos;
    RegistrarServicosFinanceiro(&servicos);
    RegistrarTela<TFormContas>("ContasBancrias1");
    RegistrarTela<TFormFormaPagamento>("FormasdePagamento1");
    RegistrarTela<TFormPagar>("Lanamento1");
    RegistrarTela<TFormReceber>("Lanamento2");
    RegistrarTela<TFormRenegociacaoReceber>("Renegociao1");
    RegistrarTela<TFormCaixa>("MovimentodoCaixa1");
    RegistrarTela<TFormEmitentes>("EmitentesdeCheques1");
    RegistrarTela<TFormCheques>("Cadastro1");
    RegistrarImpressaoCheques();
    RegistrarImpressaoDuplicata();
    RegistrarSelecaoDuplicata();
    RegistrarImpressaoRecibo();
    RegistrarSelecaoRecibo();
    RegistrarImpressaoPromissoria();
    RegistrarSelecaoPromissoria();
    RegistrarSelecaoCobranca();
    RegistrarQuitacaoReceber();
    RegistrarConfirmacaoRecebimentos();
    RegistrarAgendaCobranca();
    RegistrarTelaCobranca();
    RegistrarCompensacaoContas();
    RegistrarFluxoCaixa();
    RegistrarDRE();
    RegistrarIntegracaoContas();
    RegistrarLucroResumoAnual();
    RegistrarFichaPessoa();
    RegistrarSelecaoHistoricoReceber();
    RegistrarSelecaoCompensacao();
    RegistrarSelecoesReceber();
    RegistrarSelecaoHistoricoPagar();
    RegistrarSelecaoBoletos();
    RegistrarClassesCli();
    RegistrarHistoricoCli();
    // The windows the modules open on a record of theirs.
    auto sobre = [](auto* tipo) {
        using T = std::remove_pointer_t<decltype(tipo)>;
        // The null pointer given as tipo carries only a type and is never dereferenced: with
        // static_cast<TFormCheques*>(nullptr), T becomes TFormCheques. The inner lambda captures
        // nothing, so it stays valid after sobre goes out of scope.
        return [](TDMCadastro& dm, bool fechar) { AbrirFormCadastro<T>(&dm, true, fechar, true); };
    };
    // These keys repeat ones given to RegistrarTela above, except Bancos1, whose form comes from
    // the registers folder. A key changed in one list must change in the other.
    RegistrarCadastroModulo("EmitentesdeCheques1", sobre(static_cast<TFormEmitentes*>(nullptr)));
    RegistrarCadastroModulo("Cadastro1", sobre(static_cast<TFormCheques*>(nullptr)));
    RegistrarCadastroModulo("Renegociao1", sobre(static_cast<TFormRenegociacaoReceber*>(nullptr)));
    RegistrarCadastroModulo("Bancos1", sobre(static_cast<TFormBancos*>(nullptr)));
    RegistrarCadastroModulo("MovimentodoCaixa1", sobre(static_cast<TFormCaixa*>(nullptr)));
    RegistrarResumoFinanceiro();
    RegistrarSelecaoCaixa();
}

}  // namespace quarv
