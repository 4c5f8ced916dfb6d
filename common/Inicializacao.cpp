#include "common/Inicializacao.h"

#include <algorithm>
#include <exception>

#include "common/AcessoDados.h"
#include "common/BackupAutomatico.h"
#include "common/BackupForm.h"
#include "common/Credenciais.h"
#include "common/FAtualizador.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "common/MenuPrincipal.h"
#include "common/QUARVAPIWS.h"
#include "common/SelecionarSkin.h"
#include "common/UnitDados.h"
#include "common/UnitSobre.h"
#include "common/UnitSplash.h"
#include "platform/os/Folders.h"
#include "platform/os/Locks.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Signals.h"

namespace quarv {

bool PermiteMultiplasInstancias() {
    const TIniComum ini;
    return ini.ReadBool("Configurações", "PermitirMultiplasInstancias", true);
}

bool AplicacaoJaAberta() {
    try {
        return !os::ClaimSingleInstance(rtl::ExtractFileName(os::ProgramFileName()));
    } catch (const rtl::Exception&) {
        return true;   // a lock that cannot be taken counts as taken
    }
}

namespace {
std::vector<IAlteracoesPendentes*>& ModulosPendentes() {
    static std::vector<IAlteracoesPendentes*> lista;
    return lista;
}
}  // namespace

void RegistrarAlteracoesPendentes(IAlteracoesPendentes* modulo) {
    auto& lista = ModulosPendentes();
    if (std::find(lista.begin(), lista.end(), modulo) == lista.end()) lista.push_back(modulo);
}

void RemoverAlteracoesPendentes(IAlteracoesPendentes* modulo) {
    auto& lista = ModulosPendentes();
    lista.erase(std::remove(lista.begin(), lista.end(), modulo), lista.end());
}

bool PodeSairDoSistema() {
    bool pode = true;
    // A copy: settling a module's changes may close and unregister modules.
    const auto modulos = ModulosPendentes();
    for (IAlteracoesPendentes* m : modulos) {
        const auto& atuais = ModulosPendentes();
        if (std::find(atuais.begin(), atuais.end(), m) == atuais.end()) continue;
        if (!m->ResolverAlteracoesPendentes()) pode = false;
    }
    return pode && Confirmar("Confirma a saída do sistema?");
}

namespace {
// The main window until the program's own arrives: empty, with the close
// query, and remembering its position.
ui::TCustomForm* CriarJanelaPrincipalVazia(const std::string& titulo) {
    ui::TForm* form = nullptr;
    ui::Application().CreateForm(form);
    form->SetName("FormPrincipal");
    form->SetCaption(titulo);
    form->SetClientWidth(1000);
    form->SetClientHeight(640);
    // Centred the first time; afterwards where the user left it.
    form->SetBounds((ui::Screen().Width() - form->Width()) / 2,
                    (ui::Screen().Height() - form->Height()) / 2, form->Width(), form->Height());
    form->OnCloseQuery = [](ui::TObject*, bool& podeFechar) { podeFechar = PodeSairDoSistema(); };
    form->OnClose = [form](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*form); };
    RestaurarPosicaoForm(*form);
    return form;
}

void Registrar(std::string_view mensagem) {
    try {
        GravarLog(mensagem);
    } catch (const rtl::Exception&) {
        // A log that cannot be written must not stop the program.
    }
}

// Runs the finalisations in reverse order, each even when another fails.
class TFinalizacoes {
public:
    void Adicionar(std::function<void()> f) {
        if (f) lista_.push_back(std::move(f));
    }
    ~TFinalizacoes() {
        for (auto it = lista_.rbegin(); it != lista_.rend(); ++it) {
            try {
                (*it)();
            } catch (const std::exception& e) {
                Registrar(std::string("[E] Finalização: ") + e.what());
            }
        }
    }

private:
    std::vector<std::function<void()>> lista_;
};
}  // namespace

TInicializacao InicializacaoQUARVERP() {
    // The global modules join Modulos in this order as they are built: the
    // stored-file module, the approximate-tax table, the report store, the
    // three shared INI objects; then the data module and the main window.
    TInicializacao ini;
    ini.Titulo = "Teralim QUARV";
    ini.TituloJanelaPrincipal = "Teralim QUARV - Gestão Empresarial";
    // The installation's credential key, made at the first start.
    ini.Modulos.push_back({"ChaveCredenciais", [] { PrepararChaveCredenciais(true); }, nullptr});
    // The automatic backup joins the data module before it connects.
    ini.Modulos.push_back({"BackupAutomatico", RegistrarBackupAutomatico, nullptr});
    // The login signs in to the maker's API when its address is set.
    ini.Modulos.push_back({"APIQUARV", RegistrarAutenticacaoQUARVAPI, [] { RegistrarAutenticacaoAPI(nullptr); }});
    // Screens of the application core that the main menu opens.
    ini.Modulos.push_back({"Telas", [] {
                               RegistrarJanelaBackup();
                               RegistrarJanelaAtualizador();
                               RegistrarJanelaSobre();
                           },
                           nullptr});
    // The skin engine the data module applies the user's skin with.
    ini.Modulos.push_back({"Skin",
                           [] {
                               const TSkinData motor = MotorSkinJanelas();
                               ServicosDados().CarregarSkin = motor.Carregar;
                               ServicosDados().DesativarSkin = motor.Desativar;
                           },
                           [] {
                               ServicosDados().CarregarSkin = nullptr;
                               ServicosDados().DesativarSkin = nullptr;
                           }});
    ini.CriarModuloDados = CriarDMDados;
    ini.LiberarModuloDados = LiberarDMDados;
    ini.PrepararJanelaPrincipal = InstalarMenuPrincipal;
    return ini;
}

namespace {
std::string TextoExcecao(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "erro desconhecido";
    }
}
}  // namespace

int ExecutarSistema(const TInicializacao& inicializacao) {
    // The instance rule comes before anything that shows or writes.
    if (!PermiteMultiplasInstancias() && AplicacaoJaAberta()) return 0;

    if (inicializacao.InstalarInterface) inicializacao.InstalarInterface();
    auto& app = ui::Application();
    ui::SetOnEndRequest([](int sinal) {
        Registrar(std::string("Encerramento pedido pelo sistema (") + ui::SignalName(sinal) +
                  "): edições em andamento canceladas, sessão encerrada");
    });
    TFinalizacoes finalizacoes;
    try {
        for (const auto& modulo : inicializacao.Modulos) {
            if (modulo.Criar) modulo.Criar();
            finalizacoes.Adicionar(modulo.Liberar);
        }
        app.SetTitle(inicializacao.Titulo);
        if (app.ExeName.empty()) app.ExeName = os::ProgramFileName();
        Registrar("Início: versão " + LerInfoVersao("", "FileVersion"));

        MostrarSplash();
        try {
            ui::TWaitCursor ampulheta;
            finalizacoes.Adicionar(inicializacao.LiberarModuloDados);
            if (inicializacao.CriarModuloDados) inicializacao.CriarModuloDados();
            if (!app.Terminated()) {
                if (inicializacao.CriarFormPrincipal) inicializacao.CriarFormPrincipal();
                else {
                    ui::TCustomForm* janela = CriarJanelaPrincipalVazia(inicializacao.TituloJanelaPrincipal);
                    if (inicializacao.PrepararJanelaPrincipal) inicializacao.PrepararJanelaPrincipal(*janela);
                }
            }
        } catch (...) {
            FecharSplash();
            throw;
        }
        FecharSplash();
    } catch (...) {
        const auto erro = std::current_exception();
        Registrar("[E] Inicialização: " + TextoExcecao(erro));
        app.HandleException(erro);
        app.DestroyComponents();
        return 1;
    }

    // A termination asked for while starting ends the loop at once.
    if (!app.Terminated()) app.Run();
    // Ended from outside: the windows close without a question (edits are
    // cancelled), the main one through its close, which ends the session.
    if (ui::EndRequested()) ui::CloseFormsForEnd();
    // The windows and what the application owns go before the data module.
    app.DestroyComponents();
    Registrar("Encerramento");
    return 0;
}

}  // namespace quarv
