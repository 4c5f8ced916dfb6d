/*
 * Connects the people registers to the rest of the program through two interfaces and the main
 * menu. One implementation creates the employee and client data modules and sets their filters,
 * the other opens the modal dialogs and hands back their results. RegistrarCadastrosPessoas
 * publishes both, registers the screens under their menu item names and then the standard reports,
 * so it has to run before an item is used.
 */
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "registers/ServicosPessoas.h"

#include "common/MenuPrincipal.h"
#include "framework/InterfacesPessoas.h"
#include "registers/CapturarFotoWebCamDialog.h"
#include "registers/Cidades.h"
#include "registers/ContatosForm.h"
#include "registers/DadosClientes.h"
#include "registers/EquipesFuncionarios.h"
#include "registers/FuncionariosDados.h"
#include "registers/HistoricoPessoaSelecao.h"
#include "registers/ListaEmailsDialog.h"
#include "registers/TextosForm.h"
#include "registers/TransportadoresDados.h"
#include "registers/UnitDefineGrupos.h"
#include "registers/UnitPrecos.h"
#include "registers/VeiculosMotoristaSelecaoDialog.h"

namespace quarv {

namespace {

// The modules leave here as TDMCadastro, so callers need no header of the concrete classes. The
// setters cast back and do nothing when given a module of another class.
class TServicosCadastroPessoas : public IServicosPessoas {
public:
    TDMCadastro* CriarDMFuncionarios(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) override {
        return ui::New<TDMFuncionarios>(dono, bd, modoInterno);
    }
    void SetMostrarInativosFuncionarios(TDMCadastro& funcionarios, bool mostrar) override {
        if (auto* f = dynamic_cast<TDMFuncionarios*>(&funcionarios)) f->SetMostrarInativos(mostrar);
    }
    TDMCadastro* CriarDMClientes(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) override {
        return ui::New<TDMClientes>(dono, bd, modoInterno);
    }
    void SetOcultarInativos(TDMCadastro& clientes, bool ocultar) override {
        if (auto* c = dynamic_cast<TDMClientes*>(&clientes)) c->SetOcultarInativos(ocultar);
    }
    void SetOcultarBloqueados(TDMCadastro& clientes, bool ocultar) override {
        if (auto* c = dynamic_cast<TDMClientes*>(&clientes)) c->SetOcultarBloqueados(ocultar);
    }
};

class TJanelasCadastroPessoas : public IJanelasPessoas {
public:
    // The caller's text changes only when the dialog ends with OK; on cancel it stays as it was.
    // The result is read before the dialog is freed.
    bool EditarEmails(std::string& emails) override {
        auto* dlg = ui::New<TdlgListaEmails>(nullptr);
        dlg->SetEmails(emails);
        const bool ok = dlg->ShowModal() == ui::mrOk;
        if (ok) emails = dlg->GetEmails();
        ui::Free(dlg);
        return ok;
    }
    // Same contract as EditarEmails: the selection is written back on OK alone.
    bool EscolherGrupos(const std::string& disponiveis, std::string& selecionados) override {
        auto* f = ui::New<TFormDefineGrupos>(nullptr);
        f->SetGruposDisponiveis(disponiveis);
        f->SetGruposSelecionados(selecionados);
        const bool ok = f->ShowModal() == ui::mrOk;
        if (ok) selecionados = f->GetGruposSelecionados();
        ui::Free(f);
        return ok;
    }
    // The qualification is needed: without it the name would resolve to this method, which would
    // call itself without end.
    bool CapturarFotoWebCam(ui::TBitmap& foto) override { return quarv::CapturarFotoWebCam(foto); }
    bool SelecionarVeiculosMotorista(TDMCadastro& transportadores, bool comMotoristas, int a, int b, int c,
                                     int d) override {
        // Unlike the setters above, this cast is to a reference and throws std::bad_cast for
        // another class of module. It is evaluated before the dialog is constructed.
        auto* dlg = ui::New<TdlgSelecaoVeiculosMotorista>(nullptr, &dynamic_cast<TDMTransportadores&>(transportadores),
                                                          comMotoristas);
        dlg->SetValores(a, b, c, d);
        bool ok = false;
        // An exception leaving the modal loop must not leave the dialog behind: it is freed and
        // the exception goes on to the caller.
        try {
            ok = dlg->ShowModal() == ui::mrOk;
        } catch (...) {
            ui::Free(dlg);
            throw;
        }
        ui::Free(dlg);
        return ok;
    }
};

}  // namespace

void RegistrarCadastrosPessoas() {
    // Registration keeps a pointer, so the object is static: it outlives this call, and a repeated
    // call registers the same one.
    static TServicosCadastroPessoas servicos;
    RegistrarServicosPessoas(&servicos);
    static TJanelasCadastroPessoas janelas;
    RegistrarJanelasPessoas(&janelas);
    RegistrarTela<TFormCidades>("Cidades1");
    RegistrarTela<TFormEquipesFuncionarios>("EquipesdeFuncionrios1");
    RegistrarTela<TFormPrecos>("Precos");
    RegistrarTela<TFormTextos>("Textos1");
    RegistrarTela<TFormContatos>("Pessoas1");
    // "&Histórico..." of clients, suppliers and members: the person history
    // of the item's kind, the open one of that kind brought back.
    for (const auto& [item, tipo] : {std::pair{"Histrico3", 0}, std::pair{"Histrico2", 1}, std::pair{"Histrico1", 2}})
        RegistrarTela(item, TTela{&typeid(TFormHistoricoPessoaSelecao),
                                  [tipo](ui::TComponent* dono) -> ui::TCustomForm* {
                                      // The kind is captured by value, because these functions are
                                      // called long after the loop variable is gone.
                                      return new TFormHistoricoPessoaSelecao(dono, tipo);
                                  },
                                  [tipo](const ui::TCustomForm& f) {
                                      // The cast is unchecked and needs a form of the class named
                                      // in the entry. Comparing the kind lets three windows of one
                                      // class stay open side by side, one per menu item.
                                      return static_cast<const TFormHistoricoPessoaSelecao&>(f).TipoPessoa() == tipo;
                                  }});
    // The person history reports, complete and simplified.
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
