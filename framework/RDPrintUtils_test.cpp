/*
 * Sends printouts through a local SMTP test server and checks what arrives there. The fixture
 * writes account 2 to the settings and builds a two-page printout whose send-mail event leads to a
 * TRDPrintSendMail. Each test queues the answers to the dialogs first and then starts the sending,
 * because the questions are answered while the call is still running. One test goes through the
 * printout's event, one through a text page's preview, and the last covers the ways a sending
 * stops.
 */
#include "framework/RDPrintUtils.h"

#include <gtest/gtest.h>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/InputPassword.h"
#include "common/PastasTeste.h"
#include "framework/PaginaTexto.h"
#include "framework/VariantesTeste.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/report/Preview.h"
#include "platform/report/RDprint.h"
#include "platform/rtl/Files.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

// The server is a member, so it already listens on its port when SetUp stores that port in the
// settings.
class EnvioTexto : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        // Settings left in the database by an earlier test would change the account used. Without
        // relatorios.conta_email the default account applies, and the first test can check that it
        // is written.
        teste::Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'email.' or NOME = "
                              "'relatorios.conta_email'"});
        GravarConfiguracao("email.conta_unica", TipoConfigBooleano, rtl::Variant(0), bd);
        GravarConfiguracao("email.smtp.2.servername", TipoConfigTexto, rtl::Variant("127.0.0.1"), bd);
        GravarConfiguracao("email.smtp.2.port", TipoConfigInteiro, rtl::Variant(smtp.Porta()), bd);
        GravarConfiguracao("email.smtp.2.username", TipoConfigTexto, rtl::Variant("texto"), bd);
        // No SMTP password is stored, so the tests that get as far as the account must answer the
        // password dialog.
        GravarConfiguracao("email.smtp.2.email", TipoConfigTexto, rtl::Variant("vendas@demo.com.br"), bd);
        relatorio = ui::New<report::TRDprint>(nullptr);
        relatorio->TitulodoRelatorio = "Pedido 12/3";
        relatorio->Pagina.Write(1, 1, "PEDIDO 12");
        relatorio->Pagina.Write(3, 5, "PARAFUSO     10,00");
        relatorio->Pagina.NewPage();
        relatorio->Pagina.Write(1, 1, "FIM");
        // The printout is passed as the component's owner, which is why TearDown frees only
        // relatorio.
        envio = new TRDPrintSendMail(relatorio, "ana@cliente.com.br");
        envio->BancoDados = bd;
        // envio is looked up through this when the event fires, not copied here.
        relatorio->OnSendMail = [this](ui::TObject* s) { envio->EnviarEmail(s); };
    }
    void TearDown() override {
        ui::Free(relatorio);
        ui::UiTest::TearDown();
        pastas.reset();
    }
    net::teste::TServidorSmtpTeste smtp{{net::teste::TModoTlsSmtp::StartTls, "texto", "senha123"}};
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    report::TRDprint* relatorio = nullptr;
    TRDPrintSendMail* envio = nullptr;
};

TEST_F(EnvioTexto, ThePrintoutGoesAsAPdfToTheMainAndCopyRecipients) {
    const auto paginas = relatorio->PaginasPdf();
    ASSERT_EQ(paginas.Pages.size(), 2u);
    // One item for each written line. The start column shows as leading blanks: column 5 gives
    // four of them.
    ASSERT_EQ(paginas.Pages[0].Items.size(), 2u);
    EXPECT_EQ(paginas.Pages[0].Items[1].Text, "    PARAFUSO     10,00");
    EXPECT_NEAR(paginas.Pages[0].Items[1].Y - paginas.Pages[0].Items[0].Y, 2 * 25.4 / 6, 1e-9);

    // The third entry has no @ and is dropped when the text is split, so the confirmation lists
    // two addresses and no error is raised.
    dialogs->ExpectInput("Informe o e-mail dos destinatários separados por ;",
                         std::string("ana@cliente.com.br; bia@cliente.com.br; sem arroba"));
    dialogs->ExpectMessage("Destinatários do e-mail:\n\nana@cliente.com.br\nbia@cliente.com.br\n\nConfirma o envio?",
                           ui::mrYes);
    dialogs->ExpectModal("FormInputPassword", [](ui::TCustomForm& f) {
        EXPECT_EQ(f.Caption(), "Enviar e-mail");
        static_cast<TFormInputPassword&>(f).edSenha->SetText("senha123");
        f.SetModalResult(ui::mrOk);
    });
    relatorio->OnSendMail(relatorio);
    const auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].De, "vendas@demo.com.br");
    EXPECT_EQ(recebidos[0].Para, (std::vector<std::string>{"ana@cliente.com.br", "bia@cliente.com.br"}));
    // The slash and the blank of "Pedido 12/3" become underscores in the attachment's name.
    EXPECT_NE(recebidos[0].Dados.find("Pedido_12_3.pdf"), std::string::npos) << recebidos[0].Dados.substr(0, 1500);
    // SetUp deleted this setting, so the value can only come from the sending, which writes the
    // default it used.
    EXPECT_EQ(teste::Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'relatorios.conta_email'"), "2");
    EXPECT_TRUE(rtl::FindFiles(PastaAplicacao(), "*.pdf").empty()) << "no file is left in the program's folder";
}

// A text page's preview (a delivery's control, a contract, a price list)
// sends by the same action: its e-mail button proposes the page's
// recipients, confirms them and sends the pages through the reports'
// account.
TEST_F(EnvioTexto, ATextPagesPreviewSendsThroughTheSameAction) {
    // The program's own connection is the one its settings are read from.
    const auto antes = BancoPrincipalRegistrado();
    RegistrarBancoPrincipal([b = bd] { return b; });
    // Puts the former main connection back when the test ends, also when a failed ASSERT leaves it
    // early; later tests would otherwise read this database as the main one.
    struct Voltar {
        std::function<db::TIBDatabase*()> b;
        ~Voltar() { RegistrarBancoPrincipal(b); }
    } voltar{antes};
    TPaginaTexto pagina(66, 80);
    pagina.Escrever(1, 1, "CONTROLE DE ENTREGA 000012");
    // The click runs the whole sending inside this callback. The recipients, confirmation and
    // password dialogs queued below appear while the preview is still open, so they must be queued
    // before ImprimirPaginaTexto is called.
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& f) {
        auto& v = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        ASSERT_TRUE(v.sbEmail->Enabled());
        v.sbEmail->Click();
        f.SetModalResult(ui::mrOk);
    });
    dialogs->ExpectInput("Informe o e-mail dos destinatários separados por ;", std::string("ana@cliente.com.br"));
    dialogs->ExpectMessage("Destinatários do e-mail:\n\nana@cliente.com.br\n\nConfirma o envio?", ui::mrYes);
    dialogs->ExpectModal("FormInputPassword", [](ui::TCustomForm& f) {
        static_cast<TFormInputPassword&>(f).edSenha->SetText("senha123");
        f.SetModalResult(ui::mrOk);
    });
    ImprimirPaginaTexto(pagina, "Controle de Entrega - 000012", true, 1, "ana@cliente.com.br");
    // An empty queue shows that the preview and the three dialogs of the sending really appeared.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    const auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].De, "vendas@demo.com.br");
    EXPECT_EQ(recebidos[0].Para, std::vector<std::string>{"ana@cliente.com.br"});
    EXPECT_NE(recebidos[0].Dados.find("Controle_de_Entrega_-_000012.pdf"), std::string::npos)
        << recebidos[0].Dados.substr(0, 1500);
}

TEST_F(EnvioTexto, NothingIsSentForAnotherSenderABadAddressACancelOrNoPassword) {
    try {
        // The sender component is a TObject but no printout, so the cast fails and the error comes
        // before a dialog is shown; none is queued.
        envio->EnviarEmail(envio);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Enviar e-mail: Tipo inválido");
    }
    // Unlike an entry without @, "errado@" survives the splitting and is refused by the
    // validation. The error comes before the confirmation, so no message is queued.
    dialogs->ExpectInput("Informe o e-mail", std::string("ana@cliente.com.br; errado@"));
    try {
        envio->EnviarEmail(relatorio);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "E-mail 'errado@' inválido");
    }
    // nullopt stands for a cancelled question, which ends the sending without an error.
    dialogs->ExpectInput("Informe o e-mail", std::nullopt);
    envio->EnviarEmail(relatorio);
    // The confirmation's default is No; then an empty password sends nothing.
    dialogs->ExpectInput("Informe o e-mail", std::string("ana@cliente.com.br"));
    dialogs->ExpectMessage("Confirma o envio?", ui::mrNo);
    envio->EnviarEmail(relatorio);
    dialogs->ExpectInput("Informe o e-mail", std::string("ana@cliente.com.br"));
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    // OK is pressed with the password left empty.
    dialogs->ExpectModal("FormInputPassword", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrOk); });
    envio->EnviarEmail(relatorio);
    EXPECT_TRUE(smtp.Recebidos().empty());
    // Goes through both confirmations shown above and checks that Enter alone would not have sent
    // the report.
    for (const ui::TDialogRecord& d : dialogs->Shown())
        if (d.Text.find("Confirma o envio?") != std::string::npos) {
            EXPECT_EQ(d.Default, ui::mbNo);
        }
}

}  // namespace
