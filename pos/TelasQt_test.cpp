// The point of sale's windows as real Qt windows (offscreen): the layout
// check and a screenshot of each (build/test-output/pdv/).
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Senhas.h"
#include "common/Usuario.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/ConfiguracoesForm.h"
#include "pos/Dados.h"
#include "pos/MsgAlertaForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TestePDV.h"

using namespace quarv;
using namespace quarv::pdv;

namespace {

class TelasPDVQt : public ui::qt::QtUiTest {
protected:
    void SetUp() override {
        (void)teste::Ambiente();
        QtUiTest::SetUp();
        dm = std::make_unique<pdv::TDMDados>();
        std::filesystem::create_directories(OutputDir() + "/pdv");
    }
    void TearDown() override {
        QtUiTest::TearDown();
        dm.reset();
        LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }
    // Shows the window, checks its layout and keeps its picture.
    void Verificar(ui::TCustomForm& f, const std::string& nome) {
        ui::Application().ProcessMessages();
        for (const std::string& falha : ui::qt::CheckLayout(f)) ADD_FAILURE() << nome << ": " << falha;
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, OutputDir() + "/pdv/" + nome + ".png"));
    }
    std::unique_ptr<pdv::TDMDados> dm;
};

TEST_F(TelasPDVQt, LoginEQuadroDaTelaDeVenda) {
    teste::CriarOperador(801, "TELA", "OPERADORA DA TELA", GerarHashSenha("t"));
    teste::ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                       "('pdv.1.usar_tela_inteira', 1, '0', '1')");
    dialogs->ExpectModal("FAcesso", [this](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        a.edMatricula->SetText("TELA");
        a.edMatriculaExit();
        Verificar(a, "FAcesso");
        a.edSenha->SetText("t");
        a.BTOKClick();
    });
    auto* t = ui::New<TFTelaPrinc>(&ui::Application());
    t->Show();
    Verificar(*t, "FTelaPrinc");
    EXPECT_EQ(t->lblOperador->Caption(), "OPERADOR: OPERADORA DA TELA");
    teste::ExecutarSQL("delete from CONFIGURACAO where NOME = 'pdv.1.usar_tela_inteira'");
}

TEST_F(TelasPDVQt, ConfiguracaoEAlerta) {
    auto* c = ui::New<TFConfiguracoes>(nullptr, nullptr);
    c->Show();
    Verificar(*c, "FConfiguracoes");
    c->pgConfiguracoes->SetActivePage(c->tsBalanca);
    c->cbBalanca->SetItemIndex(2);
    c->AtualizarVisibilidade();
    Verificar(*c, "FConfiguracoes-balanca");
    ui::Free(c);

    auto* dono = ui::New<ui::TForm>(nullptr);
    dono->SetBounds(0, 0, 1000, 600);
    dialogs->ExpectModal("FormMsgAlerta", [this](ui::TCustomForm& f) {
        Verificar(f, "FormMsgAlerta");
        ui::TKey esc = ui::VK_ESCAPE;
        static_cast<TFormMsgAlerta&>(f).FormKeyDown(esc, 0);
    });
    TFormMsgAlerta::Exibir("Estoque insuficiente", dono, false);
    ui::Free(dono);
}

}  // namespace
#endif
