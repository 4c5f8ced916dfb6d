// The sale's windows as real Qt windows (offscreen), with their layout
// checked and a screenshot each (build/test-output/pdv/): the sale screen
// with items, the payment window, an item alert and the price look-up.
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Senhas.h"
#include "common/Usuario.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "pos/Acesso.h"
#include "pos/ConsultaPrecos.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/FecharVenda.h"
#include "pos/MsgAlertaForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using namespace quarv::pdv;

namespace {

// Runs the sale over the shared test database, with a TDMDados and a TDMVenda made afresh for each
// test and the windows answered by the dialogs queued with ExpectModal.
class TelasVendaQt : public ui::qt::QtUiTest {
protected:
    // The registers and settings are written before the two modules are built, so that both start
    // from this test's values.
    void SetUp() override {
        (void)teste::Ambiente();
        teste::CriarCadastrosVenda();
        QtUiTest::SetUp();
        // CriarOperador uses plain inserts, so a second call would insert person 811 again; the
        // static makes it run once per program.
        static bool feito = [] {
            teste::CriarOperador(811, "TELAV", "OPERADORA DA VENDA", GerarHashSenha("v"), 1);
            return true;
        }();
        (void)feito;
        for (const char* s : {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                              "('pdv.1.usar_tela_inteira', 1, '0') matching (NOME)",
                              "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                              "('pdv.1.bloquear_ncm_invalido', 1, '0') matching (NOME)",
                              "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                              "('pdv.1.informar_cpfcnpj_consumidor_abertura_venda', 1, '0') matching (NOME)"})
            teste::ExecutarSQL(s);
        LiberarConfiguracoes();
        dm = std::make_unique<pdv::TDMDados>();
        LiberarParametros();
        venda = std::make_unique<TDMVenda>(*dm);
        std::filesystem::create_directories(OutputDir() + "/pdv");
    }
    // The windows' side goes first, then venda before dm, because venda was built on *dm.
    void TearDown() override {
        QtUiTest::TearDown();
        venda.reset();
        dm.reset();
        LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }
    // Pending events run first, so the layout is measured and drawn as settled. Faults are
    // non-fatal, so the screenshot is still saved; sobreposicoes names the overlaps the check is
    // to accept.
    void Verificar(ui::TCustomForm& f, const std::string& nome, const std::vector<std::string>& sobreposicoes = {}) {
        ui::Application().ProcessMessages();
        for (const std::string& falha : ui::qt::UnknownLayoutFaults(f, sobreposicoes)) ADD_FAILURE() << nome << ": " << falha;
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, OutputDir() + "/pdv/" + nome + ".png"));
    }
    void Digitar(TFTelaPrinc* t, const std::string& texto) {
        t->EDProduto->SetText(texto);
        char32_t enter = U'\r';
        t->EDProdutoKeyPress(enter);
    }
    std::unique_ptr<pdv::TDMDados> dm;
    std::unique_ptr<TDMVenda> venda;
};

TEST_F(TelasVendaQt, TelaComItensPagamentoAlertaEConsulta) {
    // Queued before the screen is shown; the login matches operator 811 made in SetUp.
    dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        a.edMatricula->SetText("TELAV");
        a.edSenha->SetText("v");
        a.BTOKClick();
    });
    auto* t = ui::New<TFTelaPrinc>(&ui::Application());
    t->Show();
    Digitar(t, "2*P1");
    Digitar(t, "P2");
    // The prefix "2*" must not add a row: two entries, two items. The windows below need this
    // sale, so a mismatch ends the test.
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 2);
    Verificar(*t, "TelaPrinc-itens");

    dialogs->ExpectModal("FormMsgAlerta", [this](ui::TCustomForm& f) {
        Verificar(f, "MsgAlerta-item", {"shpMoldura/lblMsgAlerta", "shpMoldura/lblRetornar"});
        ui::TKey esc = ui::VK_ESCAPE;
        static_cast<TFormMsgAlerta&>(f).FormKeyDown(esc, 0);
    });
    // The part before the asterisk is no number, which brings up the alert queued above.
    Digitar(t, "x*P1");

    dialogs->ExpectModal("FConsultaPrecos", [this](ui::TCustomForm& f) {
        auto& c = static_cast<TFConsultaPrecos&>(f);
        c.edPesquisa->SetText("CAFE");
        c.Pesquisar();
        Verificar(c, "ConsultaPrecos");
        c.SetModalResult(ui::mrCancel);
    });
    ui::TKey f12 = ui::VK_F12;
    t->FormKeyDown(f12, 0);

    // The steps of PagarNaJanela with the check put between Confirmar and OK, so the picture shows
    // the confirmed payment. Two P1 at 10 and one P2 at 9.99 make 29.99, which 50 covers.
    dialogs->ExpectModal("FFecharVenda", [this](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        db::TDataSet& p = venda->cdsPagamento;
        if (!db::InEditModes(p.State())) venda->NovoPagamento();
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        p.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(50));
        j.Confirmar();
        Verificar(j, "FecharVenda");
        if (j.ModalResult() != ui::mrOk) j.OK();
    });
    // Enter on an empty entry, with items in the sale, leads to the payment window.
    Digitar(t, "");
    EXPECT_EQ(t->EstadoVenda, evVendaFechada);
    // Freed here, while the modules that TearDown destroys still exist.
    ui::Free(t);
}

}  // namespace
#endif
