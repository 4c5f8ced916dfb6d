// Every window of PDVQUARV an operator reaches, as the operator meets it: a
// new database made by the schema tool with its first user (marked a seller,
// as the employee register does for an operator), the terminal's
// two local files beside the program, the program started through its own
// registration (the Qt backend offscreen), the operator's login, then every
// item of the sale screen's menu and every key that opens a window; each
// window is shown with every page of its page controls. The pictures, their
// layout checks and the lists of the windows shown ("janelas.txt"), of the
// faults found ("falhas.txt") and of the messages met ("mensagens.txt") stay
// in build/test-output/janelas-pdv; a fault not on the list of known ones
// fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "apps/RegistroPDVQUARV.h"
#include "apps/RoteiroJanelas.h"
#include "common/Funcoes.h"
#include "common/UnitCaminhoBD.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Acesso.h"
#include "pos/Programa.h"
#include "pos/TelaPrinc.h"
#include "schema/Esquema.h"

using namespace quarv;

namespace {

const char* const kMatricula = "ADMIN";
const char* const kSenha = "pdv-janelas";

// The operator logs in with the database's first user wherever the login
// asks; everything else is answered as the other walks answer it.
class TInteracaoPDV : public teste::TInteracaoRoteiro {
public:
    using TInteracaoRoteiro::TInteracaoRoteiro;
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

std::string Pasta() { return ui::qt::TestOutputDir() + "/janelas-pdv"; }

}  // namespace

TEST(JanelasPDVQUARV, CadaJanelaDoOperadorComSuasPaginasPassaNaVerificacao) {
    // The sale screen fills the station's screen: an offscreen one of a
    // shop's monitor (1366 by 768), not the 800-pixel square of the plugin.
    const std::string tela = (std::filesystem::temp_directory_path() / "tela-pdv.json").string();
    rtl::WriteFileBytes(tela, R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [)"
                              R"({"name": "PDV", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                              R"( "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})");
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + tela).c_str(), 1);
    // The shared database as the schema tool makes it, with its first user,
    // named in the station's settings; the terminal's files in the user's
    // data folder of the program.
    const std::string dados = std::getenv("XDG_DATA_HOME");
    const std::string programa = std::getenv("QUARV_PROGRAM_DIR");
    rtl::ForceDirectories(dados);
    rtl::ForceDirectories(programa);
    TOpcoesBaseDados opcoes;
    opcoes.SenhaInicial = kSenha;
    CriarBaseDados(dados + "/QUARV.FDB", opcoes);
    {
        // Only a seller operates the terminal: the manager marks the first
        // user so in the employee register.
        db::TIBDatabase bd;
        bd.DatabaseName = dados + "/QUARV.FDB";
        AplicarOpcoes(bd, opcoes);
        bd.Open();
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        db::TIBSQL q(&bd, &tr);
        q.SQL().SetText("update FUNCIONARIOS set VENDEDOR = 'S' where MATRICULA = :MATRICULA");
        q.ParamByName("MATRICULA")->SetAsString(kMatricula);
        q.ExecQuery();
        q.Close();
        tr.Commit();
        bd.Close();
    }
    TConfiguracaoCaminhoBDIni().GravarBaseUsuario(dados + "/QUARV.FDB");
    CriarBasesLocais(PastaDados(), opcoes);

    ui::ResetApplication();
    teste::TRoteiroJanelas roteiro(Pasta());
    auto interacao = std::make_shared<TInteracaoPDV>(roteiro);
    static int argc = 1;
    static char nome[] = "PDVQUARV";
    static char* argv[] = {nome, nullptr};
    RegistrarPDVQUARV();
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
        // The keys that open a window: price tables (F7), a quotation or
        // order (F9), the second copy of a fiscal document (Shift+F9), the
        // operator's change (F11), the price query (F12).
        for (const auto& [nomeTecla, tecla, shift] :
             {std::tuple{"F7", ui::VK_F7, ui::TShiftState(0)}, std::tuple{"F9", ui::VK_F9, ui::TShiftState(0)},
              std::tuple{"Shift+F9", ui::VK_F9, ui::TShiftState(ui::ssShift)},
              std::tuple{"F11", ui::VK_F11, ui::TShiftState(0)}, std::tuple{"F12", ui::VK_F12, ui::TShiftState(0)}}) {
            ++passos;
            roteiro.Passo(std::string("tecla ") + nomeTecla, [tela, tecla = tecla, shift = shift] {
                // From the options button, as the operator leaves the product box.
                if (tela->btnMenu->CanFocus()) tela->btnMenu->SetFocus();
                ui::SendKeyDown(tela, tecla, shift);
            });
        }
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
    // The operator got in, and reached the windows of the menu and the keys.
    for (const std::string& m : roteiro.Mensagens) {
        EXPECT_EQ(m.find("Acesso ao sistema negado"), std::string::npos) << m;
        EXPECT_EQ(m.find("Esta tela não está disponível nesta versão."), std::string::npos) << m;
    }
    EXPECT_GE(passos, 10);
    EXPECT_GE(roteiro.Janelas.size(), 4u);
    // The program folder is an installed copy's: nothing of the session is
    // written beside the programs.
    for (const auto& e : std::filesystem::recursive_directory_iterator(programa)) ADD_FAILURE() << e.path();
}
