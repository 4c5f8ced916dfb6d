/*
 * Runs the whole start-up, loop and shutdown inside the test process, with scripted answers for
 * the dialogs. Most tests take the program's own start-up description, add or replace steps with
 * lambdas that record what happened, and hand it to ExecutarSistema. That call returns only once
 * the program has ended, so whatever must happen inside the loop is posted before it. The outcome
 * is then read from the recorded order, the dialogs shown, the log and the user's INI.
 */
#include "common/Inicializacao.h"

#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/PastasTeste.h"
#include "common/UnitSplash.h"
#include "platform/os/Folders.h"
#include "platform/os/Locks.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Signals.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

class Inicio : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;

    // A missing log reads as empty text, so a test can prove that nothing was written by comparing
    // with an empty string.
    std::string Log() {
        const std::string arquivo = rtl::ToNativePath(ArquivoLog({}, rtl::Now()));
        return rtl::FileExists(arquivo) ? rtl::ReadFileBytes(arquivo) : std::string();
    }
    // The rule allows several instances when the key is absent, so a test of the single-instance
    // path has to write false before anything reads it.
    void InstanciaUnica() {
        quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteBool("Configurações", "PermitirMultiplasInstancias", false);
    }
    // Closes the main window from the loop, as the user's click would.
    void FecharJanelaPrincipal() {
        // The main window does not exist yet when this is queued; it is looked up only when the
        // loop runs the lambda.
        ui::Application().Post([] { ui::Application().MainForm()->Close(); });
    }
};

TEST_F(Inicio, SplashJanelaPrincipalVaziaEConfirmacaoDeSaida) {
    std::vector<std::string> visto;
    auto ini = InicializacaoQUARVERP();
    // A and B go after the program's own modules, so they are created last and released first
    // among the modules.
    ini.Modulos.push_back({"A", [&] { visto.push_back("cria A"); }, [&] { visto.push_back("libera A"); }});
    ini.Modulos.push_back({"B", [&] { visto.push_back("cria B"); }, [&] { visto.push_back("libera B"); }});
    ini.CriarModuloDados = [&] {
        // The splash stands while the data module is made, under the hourglass.
        ASSERT_NE(FormSplash(), nullptr);
        EXPECT_TRUE(FormSplash()->Visible());
        EXPECT_EQ(FormSplash()->Label4.Caption(), "Aguarde... Carregando...");
        // rfind with position 0 is a starts-with test; the version number after the prefix is left
        // open.
        EXPECT_EQ(FormSplash()->Label3.Caption().rfind("Versão ", 0), 0u);
        MensagemSplash("Conectando ao banco de dados...");
        EXPECT_EQ(FormSplash()->Label4.Caption(), "Conectando ao banco de dados...");
        EXPECT_EQ(ui::Screen().Cursor(), ui::crHourGlass);
        EXPECT_EQ(ui::Application().Title(), "Teralim QUARV");
        visto.push_back("cria dados");
    };
    ini.LiberarModuloDados = [&] {
        // This runs from the finalisations, after ExecutarSistema has destroyed the application's
        // components, so a window still counted here would mean the order was broken.
        EXPECT_EQ(ui::Screen().FormCount(), 0) << "windows go before the data module";
        visto.push_back("libera dados");
    };

    // The first close is refused, the second accepted.
    dialogs->ExpectMessage("Confirma a saída do sistema?", ui::mrNo, ui::mtConfirmation)
        .ExpectMessage("Confirma a saída do sistema?", ui::mrYes, ui::mtConfirmation);
    // Proves that the posted checks ran to their end: a failed ASSERT inside the lambda leaves
    // only the lambda, not the test.
    bool conferido = false;
    ui::Application().Post([&] {
        EXPECT_EQ(FormSplash(), nullptr);
        EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
        auto* principal = ui::Application().MainForm();
        ASSERT_NE(principal, nullptr);
        EXPECT_EQ(principal->Caption(), "Teralim QUARV - Gestão Empresarial");
        EXPECT_TRUE(principal->Visible());
        // Uses up the first scripted answer, No. The close query is answered within the call, so
        // the next line already sees its effect.
        principal->Close();
        EXPECT_TRUE(principal->Visible()) << "No keeps the window open";
        conferido = true;
    });
    // Queued after the checks, so this close meets the second answer, Yes, and ends the loop.
    FecharJanelaPrincipal();

    EXPECT_EQ(ExecutarSistema(ini), 0);
    EXPECT_TRUE(conferido);
    // The data module's release is registered last, after those of all modules, and the list runs
    // backwards: data first, then B, then A.
    EXPECT_EQ(visto, (std::vector<std::string>{"cria A", "cria B", "cria dados", "libera dados",
                                               "libera B", "libera A"}));
    const auto& caixas = dialogs->Shown();
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[0].Caption, "Confirmação");
    EXPECT_EQ(caixas[0].Buttons, ui::mbYesNo);
    // The log got the start and the end; the window position was saved.
    const std::string log = Log();
    EXPECT_NE(log.find(": Início: versão "), std::string::npos) << log;
    EXPECT_NE(log.find(": Encerramento"), std::string::npos) << log;
    const rtl::TIniFile posicao(ArquivoIniUsuario());
    EXPECT_TRUE(posicao.ValueExists("FormPrincipal", "Largura"));

    // With the rule absent no instance lock was taken.
    os::TSingleInstance outra(rtl::ExtractFileName(os::ProgramFileName()));
    EXPECT_TRUE(outra.Acquired());
}

// An end asked from outside (SIGTERM) on the main window: no exit question,
// the window closes through its close (its position saved), the log says
// why and ends as always.
TEST_F(Inicio, PedidoDeEncerramentoDeForaTerminaSemPergunta) {
    bool janela = false;
    ui::Application().Post([&] {
        janela = ui::Application().MainForm() && ui::Application().MainForm()->Visible();
        // Asks for the end directly, without raising a real signal; SIGTERM is passed so that its
        // name can be looked for in the log.
        ui::RequestEnd(SIGTERM);
    });
    EXPECT_EQ(ExecutarSistema(InicializacaoQUARVERP()), 0);
    // ExecutarSistema leaves its end-request handler installed, so it is taken out here before
    // other tests run.
    ui::SetOnEndRequest(nullptr);
    EXPECT_TRUE(janela);
    EXPECT_TRUE(dialogs->Shown().empty()) << dialogs->Shown().front().Text;
    const std::string log = Log();
    const size_t pedido = log.find(": Encerramento pedido pelo sistema (SIGTERM)");
    EXPECT_NE(pedido, std::string::npos) << log;
    // Searching from the request's position proves that the normal closing line comes after it.
    // The line break in the pattern keeps the request line itself, which begins with the same
    // word, from matching.
    EXPECT_NE(log.find(": Encerramento\n", pedido), std::string::npos) << log;
    EXPECT_TRUE(rtl::TIniFile(ArquivoIniUsuario()).ValueExists("FormPrincipal", "Largura"));
}

// The saved position must win over the centred bounds the window is given first. Left and top are
// read inside the loop because the window is gone once ExecutarSistema returns; -1 would show that
// the lambda never ran.
TEST_F(Inicio, JanelaPrincipalVoltaOndeFoiDeixada) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger("FormPrincipal", "Esquerda", 7);
    ini.WriteInteger("FormPrincipal", "Topo", 9);
    dialogs->ExpectMessage("Confirma a saída do sistema?", ui::mrYes);
    int esquerda = -1, topo = -1;
    ui::Application().Post([&] {
        esquerda = ui::Application().MainForm()->Left();
        topo = ui::Application().MainForm()->Top();
    });
    FecharJanelaPrincipal();
    EXPECT_EQ(ExecutarSistema(InicializacaoQUARVERP()), 0);
    EXPECT_EQ(esquerda, 7);
    EXPECT_EQ(topo, 9);
}

TEST_F(Inicio, SegundaInstanciaTerminaSemNada) {
    InstanciaUnica();
    // The test plays the first instance by holding the lock under the name AplicacaoJaAberta uses.
    // It must stay alive until ExecutarSistema has returned, or the second instance would be let
    // in.
    os::TSingleInstance primeira(rtl::ExtractFileName(os::ProgramFileName()));
    ASSERT_TRUE(primeira.Acquired());
    bool criou = false;
    auto ini = InicializacaoQUARVERP();
    ini.Modulos.push_back({"A", [&] { criou = true; }, {}});
    EXPECT_EQ(ExecutarSistema(ini), 0);
    EXPECT_FALSE(criou);
    EXPECT_EQ(ui::Screen().FormCount(), 0);
    EXPECT_TRUE(dialogs->Shown().empty());
    EXPECT_EQ(Log(), "") << "nothing written";
    // The refusal returns before the title is set, so an empty title shows how early the start-up
    // stopped.
    EXPECT_TRUE(ui::Application().Title().empty());
}

TEST_F(Inicio, TravaQueNaoPodeSerCriadaContaComoAberta) {
    InstanciaUnica();
    // A regular file stands where the lock path needs a folder, so nothing can be created below
    // it. Taking the lock then fails, and AplicacaoJaAberta must answer true instead of letting
    // the error out.
    rtl::WriteFileBytes(pastas.raiz + "/arquivo", "x");
    ::setenv("QUARV_LOCK_DIR", (pastas.raiz + "/arquivo/sub").c_str(), 1);
    const bool aberta = AplicacaoJaAberta();
    EXPECT_TRUE(aberta);
    EXPECT_FALSE(PermiteMultiplasInstancias());
}

// A failure in the data module passes two handlers: the inner one closes the splash, the outer one
// logs the error, shows it, destroys the windows and returns 1. The finalisations run as the
// function returns.
TEST_F(Inicio, ErroAoCriarOsModulosFechaSplashEMostraErro) {
    bool liberou = false;
    auto ini = InicializacaoQUARVERP();
    // Module A has no creation step, yet its release is still registered and must run after the
    // failed start.
    ini.Modulos.push_back({"A", {}, [&] { liberou = true; }});
    ini.CriarModuloDados = [] { throw rtl::Exception("Banco de dados indisponível"); };
    dialogs->ExpectMessage("Banco de dados indisponível", ui::mrOk, ui::mtError);
    EXPECT_EQ(ExecutarSistema(ini), 1);
    EXPECT_EQ(FormSplash(), nullptr);
    EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
    EXPECT_EQ(ui::Screen().FormCount(), 0);
    EXPECT_TRUE(liberou);
    EXPECT_NE(Log().find("[E] Inicialização: Banco de dados indisponível"), std::string::npos);
}

// Once the application is terminated, ExecutarSistema skips both the main window and the loop, yet
// still returns 0, since a start given up by the user is not an error.
TEST_F(Inicio, TerminarDuranteOInicioNaoRodaOLaco) {
    bool criouJanela = false;
    auto ini = InicializacaoQUARVERP();
    ini.CriarModuloDados = [] { ui::Application().Terminate(); };   // e.g. login cancelled
    // Only detects whether the window step was reached; the returned pointer is not used by
    // ExecutarSistema, so null will do.
    ini.CriarFormPrincipal = [&]() -> ui::TCustomForm* {
        criouJanela = true;
        return nullptr;
    };
    EXPECT_EQ(ExecutarSistema(ini), 0);
    EXPECT_FALSE(criouJanela);
    EXPECT_TRUE(dialogs->Shown().empty()) << "no close query";
    EXPECT_EQ(FormSplash(), nullptr);
}

// A module with a fixed answer that counts how often it is asked. It is registered exactly as long
// as it lives, so leaving a block is enough to take it off the list.
class Modulo : public IAlteracoesPendentes {
public:
    explicit Modulo(bool aceita) : aceita_(aceita) { RegistrarAlteracoesPendentes(this); }
    ~Modulo() override { RemoverAlteracoesPendentes(this); }
    bool ResolverAlteracoesPendentes() override {
        ++perguntas;
        return aceita_;
    }
    int perguntas = 0;

private:
    bool aceita_;
};

TEST_F(Inicio, ConsultaDeFechamentoPerguntaATodosOsModulos) {
    {
        // The refusing module registers first, so the accepting one is asked after a refusal,
        // which is the case that an early exit from the loop would miss.
        Modulo recusa(false), aceita(true);
        EXPECT_FALSE(PodeSairDoSistema());   // no exit question after a refusal
        EXPECT_EQ(recusa.perguntas, 1);
        EXPECT_EQ(aceita.perguntas, 1) << "asked even after another refused";
    }
    // The first two modules are unregistered by now. With this one accepting, the exit question
    // finally appears and its Yes decides the result.
    Modulo aceita(true);
    dialogs->ExpectMessage("Confirma a saída do sistema?", ui::mrYes);
    EXPECT_TRUE(PodeSairDoSistema());
    EXPECT_EQ(aceita.perguntas, 1);
}

}  // namespace
