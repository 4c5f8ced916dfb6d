// Every window of PDVQUARV an operator reaches, as the operator meets it on
// a new account: the manager registers the operator in QUARVERP's people
// window (QUARVERP itself, started as a second process on its own steps,
// QUARV_ROTEIRO: its first use makes the account's database; a new employee
// is a seller), then PDVQUARV starts through its own registration (the Qt
// backend offscreen) with nothing prepared: it makes the terminal's two
// local files and takes the database QUARVERP uses on the account. The
// operator logs in with the initial password the people window told, then
// every item of the sale screen's menu and every key of each window's key
// table, pressed from the control that has the focus when the window shows
// (the product field on the sale screen) as the keyboard sends it; each
// window is shown with every page of its page controls. The pictures,
// their layout checks and the lists of the windows shown ("janelas.txt"), of
// the faults found ("falhas.txt") and of the messages met ("mensagens.txt")
// stay in build/test-output/janelas-pdv; a fault not on the list of known
// ones fails the test.
// With QUARV_JANELAS_BASE_ANTERIOR (the test quarv_janelas_pdv_base_anterior_test)
// the walk runs on a shop's database of the previous release instead
// (schema/testing/BaseAnterior), named in the program's settings, which the
// program's first connection brings up to this release; its cashier ("1")
// logs in. Afterwards the database is at this release's level and the
// shop's balances, stock, titles' situations and secrets are what its
// documents say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "apps/DigitacaoValores.h"
#include "apps/RegistroPDVQUARV.h"
#include "apps/RoteiroJanelas.h"
#include "common/ConfiguracaoCaminhoBD.h"
#include "common/Funcoes.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/Process.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Acesso.h"
#include "pos/Programa.h"
#include "pos/TelaPrinc.h"
#include "schema/testing/BaseAnterior.h"

using namespace quarv;

namespace {

// The operator logs in with the employee the manager registered wherever
// the login asks; everything else is answered as the other walks answer it.
class TInteracaoPDV : public teste::TInteracaoRoteiro {
public:
    TInteracaoPDV(teste::TRoteiroJanelas& roteiro, std::string matricula, std::string senha)
        : TInteracaoRoteiro(roteiro), kMatricula(std::move(matricula)), kSenha(std::move(senha)) {}
    const std::string kMatricula, kSenha;
    // While the keys are walked, F4 is answered No to the exit's question.
    bool ConfirmarSaida = true;
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        if (!ConfirmarSaida && r.Text.find("Confirma a saída do sistema") != std::string::npos) {
            Roteiro.Mensagens.push_back(Roteiro.Origem + ": " + r.Text);
            return ui::mrNo;
        }
        return TInteracaoRoteiro::MessageBox(r);
    }
    void ModalStarted(ui::TCustomForm& form) override {
        auto* acesso = dynamic_cast<pdv::TFAcesso*>(&form);
        if (!acesso) return TInteracaoRoteiro::ModalStarted(form);
        Roteiro.Registrar(form);
        acesso->edMatricula->SetText(kMatricula);
        acesso->edMatriculaExit();
        acesso->edSenha->SetText(kSenha);
        acesso->BTOKClick();
        if (form.ModalResult() == ui::mrNone) form.SetModalResult(ui::mrCancel);
    }
};

std::string Pasta() { return rtl::amostras::PastaAmostras("janelas-pdv"); }

// QUARVERP started as the manager does on the account, offscreen, driven by
// its steps: its first use makes the account's database; the first employee
// is registered in the people window, which tells the initial password.
// Returns that password (the step driver keeps the messages that show one,
// whole, in a file of its own).
std::string CadastrarOperadorNoQUARVERP() {
    const std::string pasta = (std::filesystem::temp_directory_path() / "quarverp-operador").string();
    rtl::ForceDirectories(pasta);
    rtl::WriteFileBytes(pasta + "/passos",
                        "janela FormPrincipal\n"
                        "menu Pessoas1\n"
                        "janela FormContatos\n"
                        "clique BtNovo\n"
                        "espera 300\n"
                        "opcao rgPessoa Masculino\n"
                        "texto edNome JOSE DA SILVA OPERADOR\n"
                        "texto edCPFCNPJ 52998224725\n"
                        "marca chkFuncionario sim\n"
                        "texto edLogradouro QUADRA 10 CASA 5\n"
                        "texto edBairro ASA SUL\n"
                        "texto edCEP 70200000\n"
                        "texto edCidade Brasília\n"
                        "tecla Tab\n"
                        "clique BtGravar\n"
                        "espera 1000\n"
                        "fim\n");
    const std::pair<const char*, std::string> ambiente[] = {{"QUARV_ROTEIRO", pasta + "/passos"},
                                                            {"QUARV_ROTEIRO_LOG", pasta + "/passos.log"},
                                                            {"QUARV_ROTEIRO_SENHAS", pasta + "/senhas"},
                                                            {"QT_QPA_PLATFORM", "offscreen"}};
    for (const auto& [nome, valor] : ambiente) ::setenv(nome, valor.c_str(), 1);
    const os::TRunResult r = os::RunProgram(QUARV_QUARVERP, {}, 180000);
    for (const auto& [nome, valor] : ambiente) ::unsetenv(nome);
    const std::string log = rtl::FileExists(pasta + "/passos.log") ? rtl::ReadFileBytes(pasta + "/passos.log") : "";
    EXPECT_EQ(r.ExitCode, 0) << log;
    EXPECT_NE(log.find("ok fim"), std::string::npos) << log;
    const std::string senhas = rtl::FileExists(pasta + "/senhas") ? rtl::ReadFileBytes(pasta + "/senhas") : "";
    const std::string rotulo = "Senha inicial: ";
    const size_t p = senhas.find(rotulo);
    EXPECT_NE(p, std::string::npos) << log;
    if (p == std::string::npos) return {};
    const size_t i = p + rotulo.size();
    return senhas.substr(i, senhas.find_first_of(" \r\n", i) - i);
}

}  // namespace

TEST(JanelasPDVQUARV, CadaJanelaDoOperadorComSuasPaginasPassaNaVerificacao) {
    const bool anterior = std::getenv("QUARV_JANELAS_BASE_ANTERIOR") != nullptr;
    const std::string baseAnterior = db::test::TempFolder() + "/loja-anterior.fdb";
    std::string matricula = "1", senha = "caixa-1";
    if (anterior) {
        teste::CriarLojaAnterior(baseAnterior);
        TConfiguracaoCaminhoBDIni().GravarBaseUsuario(baseAnterior);
    } else {
        // Nothing but what the manager does in QUARVERP: the program makes
        // the rest at its start.
        senha = CadastrarOperadorNoQUARVERP();
    }
    ASSERT_FALSE(senha.empty());
    // The sale screen fills the station's screen: an offscreen one of a
    // shop's monitor (1366 by 768), not the 800-pixel square of the plugin.
    const std::string tela = (std::filesystem::temp_directory_path() / "tela-pdv.json").string();
    rtl::WriteFileBytes(tela, R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [)"
                              R"({"name": "PDV", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                              R"( "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})");
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + tela).c_str(), 1);
    const std::string programa = std::getenv("QUARV_PROGRAM_DIR");
    // (The program's data folder: of this test program's name here.)
    const std::string locais = PastaDados();
    EXPECT_FALSE(rtl::FileExists(locais + "PDVQUARV.FDB"));

    ui::ResetApplication();
    teste::TRoteiroJanelas roteiro(Pasta());
    auto interacao = std::make_shared<TInteracaoPDV>(roteiro, matricula, senha);
    static int argc = 1;
    static char nome[] = "PDVQUARV";
    static char* argv[] = {nome, nullptr};
    RegistrarPDVQUARV();
    // The amounts typed into every money control (the supply's, the
    // withdrawal's, the change voucher's).
    teste::TDigitacaoValores valores(roteiro);
    // Each key of a window's own table, from the control that has the focus
    // as the window is shown, as the keyboard sends it: it reaches its
    // entry. (A window its keys open is pictured; its own keys are not
    // pressed then.)
    std::map<std::string, int> teclasPorJanela;
    bool nasTeclas = false;
    auto pressionarTeclas = [&](ui::TCustomForm& form) {
        if (nasTeclas || form.Keys.empty()) return;
        nasTeclas = true;
        ui::TWeak<ui::TCustomForm> viva(&form);
        ui::TWinControl* foco = form.ActiveControl() ? form.ActiveControl() : &form;
        ui::TWeak<ui::TWinControl> focoVivo(foco);
        for (size_t i = 0; viva && focoVivo && i < form.Keys.size(); ++i) {
            const ui::TKey tecla = form.Keys[i].Key;
            const ui::TShiftState shift = form.Keys[i].Shift;
            const int antes = form.Keys[i].Reached;
            ui::SendKeyDown(foco, tecla, shift);
            if (!viva) break;
            EXPECT_EQ(form.Keys[i].Reached, antes + 1)
                << form.Name() << ": " << ui::ShortCutToText(ui::ShortCut(tecla, shift)) << " from " << foco->Name();
            ++teclasPorJanela[form.Name()];
        }
        nasTeclas = false;
    };
    roteiro.AposRegistrar = [&](ui::TCustomForm& form) {
        valores.Janela(form);
        pressionarTeclas(form);
    };
    roteiro.AntesDeFecharModal = [&](ui::TCustomForm& form) {
        valores.Janela(form);
        pressionarTeclas(form);
    };
    roteiro.Origem = "(início)";
    int passos = 0;
    // The walk starts once the sale screen is up after the login, nothing
    // modal in front of it (the login's own loop runs the timer too).
    ui::TTimer relogio;
    relogio.SetInterval(50);
    relogio.SetOnTimer([&](ui::TObject*) {
        pdv::TFTelaPrinc* tela = pdv::FTelaPrinc;
        bool modal = false;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            modal = modal || (ui::Screen().Forms(i)->Visible() && ui::Screen().Forms(i)->Modal());
        if (!tela || !tela->Visible() || modal) return;
        relogio.SetEnabled(false);
        roteiro.Origem = "(tela de venda)";
        roteiro.Registrar(*tela);
        // The sale screen's menu, item by item.
        ui::TMenuItem& itens = tela->MenuFiscal->Items();
        for (int i = 0; i < itens.Count(); ++i) {
            ui::TMenuItem* m = itens.Items(i);
            if (m->Caption() == "-" || !m->Visible() || !m->OnClick) continue;
            ++passos;
            roteiro.Passo("menu " + ui::StripHotkey(m->Caption()), [m] { m->OnClick(m); });
        }
        // The sale screen's own key table, each key a step pressed from the
        // product field, where the focus is during a sale (F4's exit
        // answered No).
        EXPECT_EQ(tela->ActiveControl(), tela->EDProduto);
        interacao->ConfirmarSaida = false;
        for (size_t i = 0; i < tela->Keys.size(); ++i) {
            const ui::TKey tecla = tela->Keys[i].Key;
            const ui::TShiftState shift = tela->Keys[i].Shift;
            ++passos;
            roteiro.Passo("tecla " + ui::ShortCutToText(ui::ShortCut(tecla, shift)), [&, i, tecla, shift] {
                if (tela->EDProduto->CanFocus()) tela->EDProduto->SetFocus();
                const int antes = tela->Keys[i].Reached;
                ui::SendKeyDown(tela->ActiveControl(), tecla, shift);
                EXPECT_EQ(tela->Keys[i].Reached, antes + 1) << ui::ShortCutToText(ui::ShortCut(tecla, shift));
                ++teclasPorJanela[tela->Name()];
            });
        }
        interacao->ConfirmarSaida = true;
        roteiro.Origem = "(saída)";
        tela->Close();
    });
    const int codigo = pdv::ExecutarPDVQUARV([&] {
        ui::qt::InstallQtBackend(argc, argv);
        ui::Application().SetInteraction(interacao);
        relogio.SetEnabled(true);
    });
    EXPECT_EQ(codigo, 0);
    roteiro.EscreverListas();
    valores.Escrever(Pasta() + "/valores.txt");
    EXPECT_GE(valores.Controles, 3) << "the supply's, the withdrawal's and the voucher's amount";
    // The operator got in, and reached the windows of the menu and the keys.
    for (const std::string& m : roteiro.Mensagens) {
        EXPECT_EQ(m.find("Acesso ao sistema negado"), std::string::npos) << m;
        EXPECT_EQ(m.find("Esta tela não está disponível nesta versão."), std::string::npos) << m;
    }
    EXPECT_GE(passos, 10);
    // Every key of the sale screen's table (the legend's), and the tables of
    // the windows they and the menu open.
    EXPECT_GE(teclasPorJanela["FTelaPrinc"], 11);
    {
        std::ofstream lista(Pasta() + "/teclas.txt");
        for (const auto& [janela, n] : teclasPorJanela) lista << janela << ": " << n << " tecla(s)\n";
    }
    EXPECT_GE(roteiro.Janelas.size(), 4u);
    // The terminal's files, made by the program in the user's data folder.
    EXPECT_TRUE(rtl::FileExists(locais + "PDVQUARV.FDB"));
    EXPECT_TRUE(rtl::FileExists(locais + "DADOS.FDB"));
    // The program folder is an installed copy's: nothing of the session is
    // written beside the programs.
    for (const auto& e : std::filesystem::recursive_directory_iterator(programa)) ADD_FAILURE() << e.path();
    if (anterior)
        for (const std::string& f : teste::ConferirLojaAtualizada(baseAnterior)) ADD_FAILURE() << f;
}
