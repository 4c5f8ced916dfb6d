// The main window of VOVOZEZ on the two databases of a new installation:
// the login check, the menu each user sees, the version check, and (in Qt)
// the window and those its maintenance menu opens.
#include "ore/PrincipalForm.h"

#include <gtest/gtest.h>

#include "common/Usuario.h"
#include "ore/TesteVovozez.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using namespace quarv::vovozez;
using namespace quarv::vovozez::teste;

namespace {

class JanelaPrincipal : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        (void)Dados();
    }
    // The visible items, each with its parents' names ("Minrio1/N3").
    static std::vector<std::string> Visiveis(TFormPrincipal& f) {
        std::vector<std::string> r;
        std::function<void(ui::TMenuItem&, const std::string&)> andar = [&](ui::TMenuItem& i, const std::string& p) {
            for (int k = 0; k < i.Count(); ++k) {
                ui::TMenuItem& c = *i.Items(k);
                if (!c.Visible()) continue;
                r.push_back(p + c.Name());
                andar(c, p + c.Name() + "/");
            }
        };
        andar(f.MenuPrincipal->Items(), "");
        return r;
    }
    static std::vector<std::string> BotoesVisiveis(TFormPrincipal& f) {
        std::vector<std::string> r;
        for (const auto& b : f.Botoes())
            if (b.Botao->Visible()) r.push_back(b.Botao->Name());
        return r;
    }
    static const std::vector<std::string>& Fixos() {
        static const std::vector<std::string> f = {"Minrio1", "Minrio1/N4", "Minrio1/N3",
                                                   "Minrio1/VovozezTrocarUsuario1", "Minrio1/VovozezSair1",
                                                   "Ajuda1", "Ajuda1/VovozezSobre"};
        return f;
    }
};

TEST_F(JanelaPrincipal, SemFuncionarioSoAsEntradasFixas) {
    Executar(Dados().bdQuarv, "delete from FUNCIONARIOS");
    dialogs->ExpectMessage(MsgNenhumUsuario, ui::mrOk, ui::mtError);
    auto* f = ui::New<TFormPrincipal>(nullptr);
    EXPECT_EQ(Usuario.Codigo, 0);
    EXPECT_FALSE(ui::Application().Terminated());
    f->FormShow();
    EXPECT_EQ(Visiveis(*f), Fixos());
    EXPECT_EQ(BotoesVisiveis(*f), std::vector<std::string>{"btnSair"});
    ui::Free(f);
}

TEST_F(JanelaPrincipal, MenuDeCadaUsuario) {
    Executar(Dados().bdQuarv,
             "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
             "(701, 'F', 'MARIA DA BALANCA', 0) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, USUARIO) values (701, 'MARIA', 'S') "
                              "matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into GRUPOS (CODIGO, DESCRICAO) values ('F', 'FATURAMENTO') "
                              "matching (CODIGO)");
    Executar(Dados().bdQuarv, "delete from FUNCIONARIO_GRUPO where FUNCIONARIO = 701");
    Executar(Dados().bdQuarv, "delete from ACESSO where GRUPO = 'F'");
    TFormPrincipal f(nullptr);
    LimparUsuario(Usuario);
    Usuario.Codigo = 701;
    Usuario.Nome = "MARIA DA BALANCA";
    // No rights: the fixed entries, the tool bar hidden.
    f.AplicarPermissoesMenu();
    EXPECT_EQ(Visiveis(f), Fixos());
    EXPECT_FALSE(f.ToolBar1->Visible());
    // Only billing: its parent, the fixed entries and two buttons.
    Executar(Dados().bdQuarv, "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (701, 'F')");
    Executar(Dados().bdQuarv, "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('F', 'VovozezFaturamento1', 1)");
    Executar(Dados().bdQuarv, "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('F', 'ItemQueNaoExiste', 1)");
    f.AplicarPermissoesMenu();
    EXPECT_EQ(Visiveis(f), (std::vector<std::string>{"Minrio1", "Minrio1/VovozezFaturamento1", "Minrio1/N4",
                                                     "Minrio1/N3", "Minrio1/VovozezTrocarUsuario1",
                                                     "Minrio1/VovozezSair1", "Ajuda1", "Ajuda1/VovozezSobre"}));
    EXPECT_EQ(BotoesVisiveis(f), (std::vector<std::string>{"btUnidades", "btnSair"}));
    EXPECT_TRUE(f.ToolBar1->Visible());
    // The master sees everything.
    Usuario.Master = 1;
    f.AplicarPermissoesMenu();
    EXPECT_EQ(Visiveis(f).size(), 25u);
    EXPECT_EQ(BotoesVisiveis(f).size(), 6u);
    // The status bar: the program, its database, the user's first name.
    f.AtualizarBarraStatus();
    EXPECT_EQ(f.sbPrincipal->Panels(2).Text, "VOVOZEZ");
    EXPECT_EQ(f.sbPrincipal->Panels(3).Text, Dados().CaminhoBDDados());
    EXPECT_EQ(f.sbPrincipal->Panels(4).Text, "MARIA");
    EXPECT_EQ(NomeBarraStatus("JO SILVA SANTOS"), "JO SILVA");
    EXPECT_EQ(NomeBarraStatus("ANA"), "ANA");
    LimparUsuario(Usuario);
}

TEST_F(JanelaPrincipal, VersaoDiferenteFechaAsDuasConexoes) {
    Executar(Dados().bdDados, "update GERAL set VERSAO_BANCO = '0.9.1'");
    TFormPrincipal f(nullptr);
    dialogs->ExpectMessage("Versão do Banco de Dados: 0.9.1", ui::mrOk, ui::mtError);
    f.VerificarVersaoBanco();
    EXPECT_FALSE(Dados().bdDados.Connected());
    EXPECT_FALSE(Dados().bdQuarv.Connected());
    // Disconnected: the maintenance entries to correct the paths.
    LimparUsuario(Usuario);
    f.EfetuarLogin();
    EXPECT_EQ(Usuario.Codigo, -1);
    EXPECT_EQ(Usuario.Nome, "DESCONECTADO");
    f.AplicarPermissoesMenu();
    EXPECT_EQ(Visiveis(f), (std::vector<std::string>{"Minrio1", "Minrio1/VovozezTrocarUsuario1", "Minrio1/VovozezSair1",
                                                     "Manutencao1", "Manutencao1/VovozezCaminhoBD1",
                                                     "Manutencao1/VovozezCaminhoBD2", "Ajuda1",
                                                     "Ajuda1/VovozezSobre"}));
    // A query on a closed connection opens it first.
    Executar(Dados().bdDados, "update GERAL set VERSAO_BANCO = '" + VersaoPrograma() + "'");
    EXPECT_TRUE(Dados().bdDados.Connected());
    EXPECT_EQ(Dados().VersaoBancoQuarv(), "");   // tests the state, does not connect
    Dados().bdQuarv.Open();
    f.VerificarVersaoBanco();
    EXPECT_TRUE(Dados().bdQuarv.Connected());
}

#ifdef QUARV_TESTE_QT
// In Qt: the main window and every window of its maintenance and help menus,
// opened through the menu.
TEST_F(JanelaPrincipal, JanelasDoMenuNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "vovozez");
    LimparUsuario(Usuario);
    Usuario.Codigo = 701;
    Usuario.Nome = "MARIA DA BALANCA";
    Usuario.Master = 1;
    // The login on the business database (the user it gives).
    dialogs->ExpectModal("FormAcesso", [&](ui::TCustomForm& j) {
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormAcesso.png"));
        Usuario.Codigo = 701;
        Usuario.Nome = "MARIA DA BALANCA";
        Usuario.Master = 1;
        j.SetModalResult(ui::mrOk);
    });
    auto* f = ui::New<TFormPrincipal>(nullptr);
    EXPECT_EQ(f->Caption(), Dados().NomeEmpresa() + " - Teralim QUARV Minério");
    // Widened as on a station's screen: the status bar's path panel fills it.
    f->SetClientWidth(900);
    f->Show();
    f->AplicarPermissoesMenu();
    f->AtualizarBarraStatus();
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormPrincipal.png"));
    const struct {
        const char* item;
        const char* janela;
    } itens[] = {
        {"VovozezParametros1", "FormParametro"},   {"VovozezCaminhoBD1", "FormCaminhoBD"},
        {"VovozezCaminhoBD2", "FormCaminhoBDQuarv"}, {"VovozezAtualizador", ""},
        {"VovozezCarregarRelatorio1", ""},          {"VovozezEditarRelatorio1", ""},
        {"VovozezSobre", ""},                        {"VovozezDefineAcesso", ""},
    };
    for (const auto& i : itens) {
        bool aberta = false;
        dialogs->ExpectModal(i.janela, [&](ui::TCustomForm& j) {
            aberta = true;
            ui::Application().ProcessMessages();
            EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{}) << i.item;
            EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/" + j.Name() + ".png")) << i.item;
            j.SetModalResult(ui::mrCancel);
        });
        f->Executar(i.item);
        EXPECT_TRUE(aberta) << i.item;
    }
    ui::Free(f);
    LimparUsuario(Usuario);
}
#endif

}  // namespace
