// The PIX window against the fake PSP: polling until paid, the manual
// confirmation, the close check with its countdown of cancellation attempts,
// the static code and the printed markup.
#include <gtest/gtest.h>

#include "common/Usuario.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/REZoPIXBRCode.h"
#include "payments/pix/REZoPIXPSPSicredi.h"
#include "payments/pix/testing/PSPFalso.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/UiTest.h"
#include "pos/QrCodePIXForm.h"

using namespace quarv;
using namespace quarv::pdv;
using quarv::testepix::TPSPFalso;

namespace {

// Every test starts from a charge of R$ 12 really created at the fake PSP and from a window in
// charge mode bound to it. Pauses and status texts are recorded rather than waited for or shown,
// so a test can check them as plain lists. The tests call the timer handler themselves, so no
// clock is involved.
class JanelaPIX : public ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Has to come before the charge is created, because that request already goes through the
        // client configured here.
        fake.ConfigurarCliente(psp, cd);
        TREZoPIXCobSolicitada& s = psp.epCob().CobSolicitada;
        s.Setchave(psp.ChavePIX());
        s.valor.original = rtl::Currency(12);
        ASSERT_TRUE(psp.epCob().CriarCobrancaImediata());
        f = ui::New<TFormQrCodePIX>(&ui::Application());
        f->SetTipo(tqpDinamico);
        f->epCob = &psp.epCob();
        // The queries and the cancellation look the charge up by this id; tests that need them to
        // fail overwrite it with an unknown one.
        f->txId = psp.epCob().CobGerada.txId();
        f->SetQRCode(psp.epCob().CobGerada.pixCopiaECola);
        f->Aguardar = [this](int ms) { pausas.push_back(ms); };
        f->QuandoMudarStatus = [this](const std::string& s) { status.push_back(s); };
        // Usuario is global, so it is cleared before and after each test; a permission left over
        // would let F8 through without a supervisor.
        LimparUsuario(Usuario);
    }
    void TearDown() override {
        // Also runs with a null pointer, since the tests that open their own window free this one
        // first and reset f.
        ui::Free(f);
        LimparUsuario(Usuario);
        UiTest::TearDown();
    }

    // Members are destroyed in reverse order, psp before the fake it was configured with. The
    // window is gone by then, as TearDown frees it while the endpoint it points to still exists.
    TPSPFalso fake;
    TREZoPixCD cd;
    TREZoPSPSicredi psp;
    TFormQrCodePIX* f = nullptr;
    std::vector<int> pausas;
    std::vector<std::string> status;
};

TEST_F(JanelaPIX, ConsultaACadaCincoSegundosAtePaga) {
    EXPECT_EQ(f->lblSair->Caption(), "ESC - sair | F8 - Confirmar manualmente");
    EXPECT_EQ(f->tmrConsulta->Interval(), 5000u);
    f->FormShow();
    EXPECT_TRUE(f->tmrConsulta->Enabled());
    // One status is used up per query: two open answers raise the counter to 2, the third ends the
    // wait with mrOk and stops the timer.
    fake.RoteiroStatus = {"ATIVA", "ATIVA", "CONCLUIDA"};
    f->tmrConsultaTimer();
    f->tmrConsultaTimer();
    EXPECT_EQ(f->Status(), "Aguardando pagamento... (2 tentativas efetuadas)");
    EXPECT_EQ(f->ModalResult(), ui::mrNone);
    EXPECT_EQ(status.front(), "Aguardando pagamento...");
    f->tmrConsultaTimer();
    EXPECT_EQ(f->ModalResult(), ui::mrOk);
    EXPECT_FALSE(f->tmrConsulta->Enabled());
    EXPECT_EQ(f->epCob->CobCompleta.status, TREZoPIXStatusCobranca::stcCONCLUIDA);
    EXPECT_TRUE(f->FormCloseQuery());   // paid: no question
}

TEST_F(JanelaPIX, ErrosDeConsultaContadosAtePerguntar) {
    // With a limit of 2, the first failure only shows in the status and the second asks the user.
    // No resets the count to 0 and polling goes on, so two more failures are needed before the
    // question returns; Yes then closes with mrCancel.
    f->QuantidadeMaximaErrosConsulta = 2;
    f->txId = "naoexiste00000000000000000000";
    f->tmrConsultaTimer();
    EXPECT_EQ(f->Status(), "Aguardando pagamento... (1 erros na consulta)");
    EXPECT_TRUE(f->tmrConsulta->Enabled());
    dialogs->ExpectMessage("Não foi possível consultar o pagamento", ui::mrNo);
    f->tmrConsultaTimer();
    EXPECT_EQ(f->QuantidadeErrosConsulta(), 0);
    EXPECT_TRUE(f->tmrConsulta->Enabled());
    f->tmrConsultaTimer();
    dialogs->ExpectMessage("Mensagem: Erro ao consultar cobrança", ui::mrYes);
    f->tmrConsultaTimer();
    EXPECT_EQ(f->ModalResult(), ui::mrCancel);
}

TEST_F(JanelaPIX, ContagemRegressivaDasTentativasDeCancelamento) {
    f->txId = "naoexiste00000000000000000000";   // every attempt fails
    // The answers are queued before the call because the dialogs open inside FormCloseQuery.
    dialogs->ExpectMessage("Cancelar a cobrança?", ui::mrYes);
    dialogs->ExpectMessage("Não foi possível cancelar a cobrança", ui::mrNo);
    dialogs->ExpectMessage("Não foi possível cancelar a cobrança", ui::mrYes);
    EXPECT_TRUE(f->FormCloseQuery());
    std::vector<std::string> contagem;
    // Takes the single digit after the parenthesis, which is enough while at most 9 attempts
    // remain.
    for (const std::string& s : status)
        if (rtl::StartsStr("Cancelando cobrança..", s)) contagem.push_back(s.substr(s.find('(') + 1, 1));
    // The default of 5 attempts counts the remaining ones from 4 to 0. No to giving up starts a
    // second full round; Yes after it lets the window close with the charge not cancelled.
    EXPECT_EQ(contagem, (std::vector<std::string>{"4", "3", "2", "1", "0", "4", "3", "2", "1", "0"}));

    // Answering No to the first question keeps the window while queries still work.
    dialogs->ExpectMessage("Cancelar a cobrança?", ui::mrNo);
    EXPECT_FALSE(f->FormCloseQuery());
}

TEST_F(JanelaPIX, CancelamentoAoFecharRemoveACobranca) {
    dialogs->ExpectMessage("Cancelar a cobrança?", ui::mrYes);
    EXPECT_TRUE(f->FormCloseQuery());
    // Exactly one pause, so the cancellation went through without a second round of waiting.
    EXPECT_EQ(pausas, std::vector<int>{500});
    EXPECT_EQ(f->epCob->CobCompleta.status, TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR);
    // One more request follows the PATCH, which is why it is looked up next to last.
    EXPECT_EQ(fake.Recebidas()[fake.Recebidas().size() - 2].Metodo, "PATCH");
}

TEST_F(JanelaPIX, ConfirmacaoManualPedeAutorizacao) {
    f->FormShow();
    int pedidos = 0;
    f->SolicitarAutorizacao = [&](const std::string& motivo) {
        EXPECT_EQ(motivo, "Confirmar cobrança PIX manualmente");
        ++pedidos;
        // The first request returns 0, nobody authorised, and the second returns 42, the only code
        // the loader below grants the right to.
        return pedidos == 1 ? 0 : 42;
    };
    f->CarregarPermissoesAutorizador = [](TUsuario& u, int codigo) { u.EstornarCobrancaPIX = codigo == 42; };
    // F8 from the control that has the focus.
    ui::TWinControl* foco = f->ActiveControl() ? f->ActiveControl() : f;
    // A try block instead of EXPECT_THROW because the message text is checked too; FAIL leaves the
    // test if nothing is thrown.
    try {
        ui::SendKeyDown(foco, ui::VK_F8, 0);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Usuário sem permissões suficientes para esta operação");
    }
    EXPECT_TRUE(f->tmrConsulta->Enabled());   // the polling goes on
    ui::SendKeyDown(foco, ui::VK_F8, 0);
    EXPECT_TRUE(f->ConfirmadoManual);
    EXPECT_EQ(f->ModalResult(), ui::mrOk);
    // The PSP never reported a payment, yet no question is expected: the manual confirmation alone
    // settles the close check.
    EXPECT_TRUE(f->FormCloseQuery());
}

TEST_F(JanelaPIX, EstaticoEImpressao) {
    auto* e = ui::New<TFormQrCodePIX>(f);
    e->SetTipo(tqpEstatico);
    // No build step is called: the code read back below already reflects the key, amount and
    // document given to the setters.
    e->SetChave("+5541999998888");
    e->SetValor(rtl::Currency(15));
    e->SetDocumento("PED-0001/2");
    TREZoPIXQRCodeEstatico q;
    q.SetAsString(e->QRCode());
    EXPECT_EQ(q.MerchantName(), "***");   // no payee
    // Only letters and digits of the document reach the transaction id, so the hyphen and the
    // slash drop out.
    EXPECT_EQ(q.TxId(), "PED00012");
    EXPECT_EQ(q.PixKey(), "+5541999998888");
    EXPECT_TRUE(e->FormCloseQuery());
    EXPECT_TRUE(TFormQrCodePIX::ChaveValida("+5511123456789"));
    EXPECT_TRUE(TFormQrCodePIX::ChaveValida("loja@empresa.com.br"));
    EXPECT_TRUE(TFormQrCodePIX::ChaveValida("11144477735"));
    EXPECT_FALSE(TFormQrCodePIX::ChaveValida("11144477736"));
    // A mobile number without "+55" has eleven digits like a CPF and is judged as one: its first
    // check digit would have to be 7, but a 2 stands there.
    EXPECT_FALSE(TFormQrCodePIX::ChaveValida("11987654321"));

    e->SetFavorecido("Empresa Teste");
    const std::vector<std::string> l = e->LinhasImpressao(24, 4);
    // Fatal on purpose, since the lines below index up to l[14].
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(l[0], "</zera></ce>");
    EXPECT_EQ(l[3], "Favorecido: <n>Empresa Teste</n>");
    EXPECT_EQ(l[5], "Documento no.: <n>PED-0001/2</n>");
    // The gap fills the line: 24 columns less 8 for "Valor R$" and 5 for "15,00" leave 11 spaces.
    EXPECT_EQ(l[7], "<e>Valor R$" + std::string(11, ' ') + "15,00</e>");   // the expanded font's 24 columns
    EXPECT_EQ(l[11], "</ce><qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>4"
                     "</qrcode_largura><qrcode>" + e->QRCode() + "</qrcode>");
    EXPECT_EQ(l[14], "</corte_parcial>");

    // A graphic receipt printer gets the stored report.
    std::string relatorio;
    std::vector<std::pair<std::string, rtl::Variant>> parametros;
    e->ModeloImpressoraRecibo = [] { return 14; };
    e->ImprimirRelatorio = [&](const std::string& r, const std::vector<std::pair<std::string, rtl::Variant>>& p) {
        relatorio = r;
        parametros = p;
    };
    // The apostrophe must arrive unchanged, neither doubled nor escaped, in the report's
    // parameter.
    e->SetFavorecido("D'Ávila");
    e->Imprimir();
    EXPECT_EQ(relatorio, "QRCodePIX1");
    ASSERT_EQ(parametros.size(), 5u);
    EXPECT_EQ(parametros[0].second.AsString(), "D'Ávila");
    EXPECT_EQ(parametros[4].second.AsCurrency(), rtl::Currency(15));
    ui::Free(e);

    // One monitor only: no second window.
    f->btnSegundaTela->SetDown(true);
    EXPECT_THROW(f->AlternarSegundaTela(), rtl::Exception);
    EXPECT_EQ(f->SegundaTela(), nullptr);
    // The second area starts at x = 800, which is where the customer's window must appear.
    RegistrarMonitores([] { return std::vector<ui::TRect>{{0, 0, 800, 600}, {800, 0, 1824, 768}}; });
    f->btnSegundaTela->SetDown(true);
    f->AlternarSegundaTela();
    ASSERT_NE(f->SegundaTela(), nullptr);
    EXPECT_EQ(f->SegundaTela()->Left(), 800);
    fake.RoteiroStatus = {"CONCLUIDA"};
    f->tmrConsultaTimer();
    EXPECT_EQ(f->SegundaTela()->lblStatus->Caption(), "PAGAMENTO CONFIRMADO");
    EXPECT_EQ(pausas, std::vector<int>{2000});
    // The registration is not part of the fixture and would carry over into later tests if it
    // stayed.
    RegistrarMonitores(nullptr);
}

// A payable's payment: the creditor's keys offered, the first one in the code.
TEST_F(JanelaPIX, PagamentoDeUmaContaAPagar) {
    ui::Free(f);   // the charge window of the fixture holds the name
    f = nullptr;
    // The checks sit in a callback that runs only if the window opens; without this flag a window
    // never shown would pass.
    bool mostrada = false;
    dialogs->ExpectModal("FormQrCodePIX", [&](ui::TCustomForm& janela) {
        auto& j = static_cast<TFormQrCodePIX&>(janela);
        mostrada = true;
        EXPECT_EQ(j.Tipo(), tqpEstatico);
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test.
        ASSERT_EQ(j.cbChave->Items().Count(), 2);
        EXPECT_EQ(j.Chave(), "loja@empresa.com.br");
        TREZoPIXQRCodeEstatico q;
        q.SetAsString(j.QRCode());
        EXPECT_EQ(q.PixKey(), "loja@empresa.com.br");
        EXPECT_EQ(q.MerchantName(), "IMOBILIARIA UM");
        EXPECT_EQ(j.Valor(), rtl::Currency(40));
        EXPECT_EQ(j.Documento(), "777");
        janela.SetModalResult(ui::mrCancel);
    });
    MostrarPagamentoPIXEstatico({"loja@empresa.com.br", "+5541999998888"}, "IMOBILIARIA UM", "777", rtl::Currency(40));
    EXPECT_TRUE(mostrada);
}

}  // namespace

// The window as the business-management program opens it for a sale's cash
// row: the charge shown as given, and F8 by a user without the right asks
// the module's supervisor until one with the right authorises.
TEST_F(JanelaPIX, CobrancaDeUmaVendaConfirmadaPeloSupervisor) {
    ui::FreeAndNil(f);   // the function makes its own window
    // A logged-in user without the right to confirm, which forces F8 to go through Autorizar.
    Usuario.Codigo = 7;
    TCobrancaPIXJanela c;
    c.Chave = psp.ChavePIX();
    c.TxId = psp.epCob().CobGerada.txId();
    c.Favorecido = "EMPRESA TESTE LTDA";
    c.QRCode = psp.epCob().CobGerada.pixCopiaECola;
    c.Valor = rtl::Currency(12);
    c.Cob = &psp.epCob();
    std::vector<std::string> motivos;
    c.Autorizar = [&](const std::string& motivo, TUsuario& quem) {
        motivos.push_back(motivo);
        // The list has already grown, so the first call gives code 21 without the right and the
        // second gives 22 with it.
        quem.Codigo = 20 + static_cast<int>(motivos.size());
        quem.EstornarCobrancaPIX = motivos.size() > 1;
    };
    fake.RoteiroStatus = {"ATIVA"};
    dialogs->ExpectModal("FormQrCodePIX", [&](ui::TCustomForm& janela) {
        auto& j = dynamic_cast<TFormQrCodePIX&>(janela);
        EXPECT_EQ(j.Tipo(), tqpDinamico);
        // The charge carries no document of its own here, and the window shows the transaction id
        // in that field.
        EXPECT_EQ(j.Documento(), c.TxId);
        EXPECT_EQ(j.Favorecido(), "EMPRESA TESTE LTDA");
        EXPECT_EQ(j.edValor->Text(), "12,00");
        j.tmrConsultaTimer();
        ui::TWinControl* foco = j.ActiveControl() ? j.ActiveControl() : &j;
        EXPECT_THROW(ui::SendKeyDown(foco, ui::VK_F8, 0), rtl::Exception) << "an authoriser without the right";
        EXPECT_FALSE(j.ConfirmadoManual);
        ui::SendKeyDown(foco, ui::VK_F8, 0);
        EXPECT_TRUE(j.ConfirmadoManual);
    });
    // The callback sets no modal result; true comes from the confirmation by hand, while the only
    // scripted query answered that the charge was still open.
    EXPECT_TRUE(MostrarCobrancaPIX(c));
    // Each press of F8 asks anew, so a refusal is followed by a second request with the same
    // reason.
    EXPECT_EQ(motivos, (std::vector<std::string>{"Confirmar cobrança PIX manualmente",
                                                 "Confirmar cobrança PIX manualmente"}));
}
