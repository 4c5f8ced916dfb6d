// A sale at the counter paid in cash and by PIX through the fake PSP, on the
// embedded database with the Qt windows (offscreen): three items scanned, the
// payment window, the PIX window's picture read back by a QR reader, two
// ATIVA answers then CONCLUIDA, and the recorded PIX row. On a real X server
// with two screens (quarv_pos_xvfb), the providers of codes 1, 6 and 10 in
// turn: the charge left open after a failed query and cancelled from the
// payment window, a second one paid with the customer's screen on the second
// monitor, and its refund.
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/ContasIntegracao.h"
#include "common/Senhas.h"
#include "common/Usuario.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/REZoPIXBRCode.h"
#include "payments/pix/testing/MercadoPagoFalso.h"
#include "payments/pix/testing/PSPFalso.h"
#include "payments/pix/testing/ShipayFalso.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/FecharVenda.h"
#include "pos/QrCodePIXForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using quarv::testepix::TMercadoPagoFalso;
using quarv::testepix::TPSPFalso;
using quarv::testepix::TPerfilPSPFalso;
using quarv::testepix::TShipayFalso;

namespace {

// Runs a shell command and returns what it wrote to standard output. The exit status is dropped
// and a failed popen also gives an empty string, so callers judge by the text alone.
std::string Saida(const std::string& comando) {
    std::string r;
    if (FILE* p = popen(comando.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.append(buf, n);
        pclose(p);
    }
    return r;
}

// Sets up a sale module on the test database with a Sicredi account that talks to the fake PSP,
// and offers the two steps the tests share: opening a sale with items and going to its payment.
class VendaComPIXQt : public ui::qt::QtUiTest {
protected:
    void SetUp() override {
        (void)Ambiente();
        CriarCadastrosVenda();
        QtUiTest::SetUp();
        // The static initialiser runs once per process, so the operator and payment form 20, which
        // are plain inserts, are not inserted again by the next test.
        static bool feito = [] {
            CriarOperador(721, "CAIXAPIX", "CAIXA PIX", GerarHashSenha("1"), 1);
            ExecutarCadastro("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                             "values (20, 'PIX SICREDI', 'PIX', 1, 0, 99999, '17')");
            return true;
        }();
        (void)feito;
        // Sales and settings of earlier tests go first: the settings below are plain inserts, and
        // the recorded sale is later looked up as the highest NUMERO in VENDA_AVISTA.
        for (const char* s : {"delete from RECEBER", "delete from VENDA_AVISTA", "delete from VENDAS",
                              "delete from CONFIGURACAO where NOME starting with 'pdv.' or NOME starting with "
                              "'parametros.pix.'"})
            ExecutarSQL(s);
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                    "('pdv.1.informar_cpfcnpj_consumidor_abertura_venda', 1, '0')");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.bloquear_ncm_invalido', 1, '0')");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.usar_tela_inteira', 1, '0')");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, '" +
                    fake.Host() + "')");
        LimparUsuario(Usuario);
        // The released parameters and settings have to be read again, so this comes after the rows
        // above are written and before TDMDados is built.
        LiberarParametros();
        LiberarConfiguracoes();
        dm = std::make_unique<pdv::TDMDados>();
        LiberarParametros();
        // The account's PIX settings: Sicredi with the fake's credentials and certificate.
        TConfiguracaoPIX c;
        fake.PreencherConfiguracao(c);
        c.Gravar(99999, &dm->BDDados());
        // The module is released once the account is saved, then made again by the next call. The
        // fake's authority is added to that new instance; a later release drops it, which is why
        // Configurar adds its authorities again.
        LiberarDMIntegracaoPIX();
        DMIntegracaoPIX(&dm->BDDados()).Sicredi.HttpSend().AddTrustedAuthorities(TPSPFalso::AutoridadePem());
        venda = std::make_unique<TDMVenda>(*dm);
        std::filesystem::create_directories(OutputDir() + "/pdv");
    }
    void TearDown() override {
        QtUiTest::TearDown();
        // The station goes back to its defaults for the other tests.
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'pdv.' or NOME starting with "
                    "'parametros.pix.'");
        // The sale module refers to dm and the PIX module was given dm's database, so both go
        // before dm itself.
        venda.reset();
        LiberarDMIntegracaoPIX();
        dm.reset();
        LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }

    // The operator logs in and the items are scanned on the sale screen.
    TFTelaPrinc* AbrirVenda(std::initializer_list<const char*> codigos) {
        // The script for the login window is queued before the sale screen exists, because it must
        // be there by the time that window opens.
        dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
            auto& a = static_cast<TFAcesso&>(f);
            a.edMatricula->SetText("CAIXAPIX");
            a.edSenha->SetText("1");
            a.BTOKClick();
        });
        auto* t = ui::New<TFTelaPrinc>(&ui::Application());
        // The screen works on the test's own sale module, so a test can read its data sets and
        // replace its hooks while the windows run.
        t->Venda = venda.get();
        for (const char* codigo : codigos) {
            // The code is set as text and the Enter is given straight to the key handler, as a
            // scanner ending with a carriage return would do. The caller frees the returned
            // screen.
            t->EDProduto->SetText(codigo);
            char32_t enter = U'\r';
            t->EDProdutoKeyPress(enter);
        }
        return t;
    }
    // Enter on an empty product field: the payment window.
    static void FecharVenda(TFTelaPrinc& t) {
        t.EDProduto->SetText("");
        char32_t enter = U'\r';
        t.EDProdutoKeyPress(enter);
    }

    TPSPFalso fake;
    std::unique_ptr<pdv::TDMDados> dm;
    std::unique_ptr<TDMVenda> venda;
};

// Pays one sale in two rows, 20.00 in cash and the rest by PIX. The scripts nest: FecharVenda
// opens the payment window, confirming its PIX row calls MostrarQrCodePIX, and that opens the PIX
// window. The checks on the code and on the recorded sale come after all of them have closed.
TEST_F(VendaComPIXQt, DinheiroEPIXConfirmadoNaVenda) {
    TFTelaPrinc* t = AbrirVenda({"7891000000011", "7891000000035", "7891000000042"});
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 3);
    const rtl::Currency total = venda->TotalGeral();
    // The PIX takes what the cash leaves, so the two rows add up to the sale exactly: a total of
    // 50.00 would give a PIX of 30.00.
    const rtl::Currency pix = total - rtl::Currency(20);

    std::string lido, qrCode, textoCopiado, lidoCopia;
    // The hook queues the script for the PIX window and then shows it modally, so the confirmation
    // of the row waits here until the window closes.
    venda->MostrarQrCodePIX = [&](TFormQrCodePIX& janela) {
        dialogs->ExpectModal("FormQrCodePIX", [&](ui::TCustomForm& f) {
            auto& j = static_cast<TFormQrCodePIX&>(f);
            // Pending messages are processed first so that the window is painted before its
            // picture is taken.
            ui::Application().ProcessMessages();
            const std::string png = OutputDir() + "/pdv/FormQrCodePIX.png";
            EXPECT_TRUE(ui::qt::SaveScreenshot(j, png));
            // With --raw the reader prints just the decoded text, and Trim takes off the line
            // break after it. A picture that cannot be read leaves lido empty.
            lido = rtl::Trim(Saida("zbarimg -q --raw '" + png + "' 2>/dev/null"));
            qrCode = j.QRCode();
            // The copy buttons: the text, then a 250 x 250 picture of it.
            j.btnCopiarTexto->Click();
            textoCopiado = ui::Clipboard().AsText();
            j.btnCopiarImagem->Click();
            // Copying the picture replaces the text on the clipboard, so textoCopiado has to be
            // taken before this button is clicked.
            EXPECT_TRUE(ui::Clipboard().AsText().empty());
            EXPECT_EQ(ui::Clipboard().Picture().Width(), 250);
            EXPECT_EQ(ui::Clipboard().Picture().Height(), 250);
            const std::string copia = OutputDir() + "/pdv/QrCodePIXCopiado.bmp";
            ui::Clipboard().Picture().SaveToFile(copia);
            lidoCopia = rtl::Trim(Saida("zbarimg -q --raw '" + copia + "' 2>/dev/null"));
            // One answer is used per query, and the timer's handler is called directly, so nothing
            // waits for the clock. The two ATIVA answers bring the attempt count in the status to
            // 2, and the third ends the wait.
            fake.RoteiroStatus = {"ATIVA", "ATIVA", "CONCLUIDA"};
            j.tmrConsultaTimer();
            j.tmrConsultaTimer();
            EXPECT_EQ(j.Status(), "Aguardando pagamento... (2 tentativas efetuadas)");
            j.tmrConsultaTimer();   // paid: closes with OK
        });
        janela.ShowModal();
    };
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        db::TDataSet& p = venda->cdsPagamento;
        // The payment window may already have a row in edit or insert; a new one is started just
        // when it has not.
        if (!db::InEditModes(p.State())) venda->NovoPagamento();
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        p.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(20));
        j.Confirmar();
        venda->NovoPagamento();
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(20);
        p.FieldByName("VALOR")->SetAsCurrency(pix);
        // Returns after the PIX window has closed, so the checks below see the row as the payment
        // left it.
        j.Confirmar();
        EXPECT_EQ(p.FieldByName("PIX_SITUACAO")->AsInteger(), 2);
        EXPECT_EQ(p.FieldByName("PIX_SITUACAO")->DisplayText(), "Confirmado");
        EXPECT_TRUE(j.miEstornarPIX->Enabled());
        // Confirming the row that completes the total may already have ended the window with mrOk;
        // the closing is then not run a second time.
        if (j.ModalResult() != ui::mrOk) j.OK();
    });
    FecharVenda(*t);

    // The picture on screen is the charge's code, which parses with its CRC.
    ASSERT_FALSE(qrCode.empty());
    // The shell prints the reader's path when it is installed and nothing otherwise. Without it
    // the test fails with that reason, and the comparisons that would fail for the same cause are
    // skipped.
    if (Saida("command -v zbarimg").empty()) {
        ADD_FAILURE() << "zbarimg (zbar-tools) ausente";
    } else {
        EXPECT_EQ(lido, qrCode);
        EXPECT_EQ(lidoCopia, textoCopiado) << "the copied picture holds the copied text";
    }
    EXPECT_EQ(textoCopiado, qrCode);
    TREZoPIXQRCodeDinamico q;
    // Parses what was read from the screen, or the window's own text when nothing could be read,
    // so the format is checked in both cases.
    q.SetAsString(lido.empty() ? qrCode : lido);
    EXPECT_FALSE(q.URL().empty());

    // The recorded sale keeps the PIX row paid, with its end-to-end id.
    const std::string numero = ValorSQL("select max(NUMERO) from VENDA_AVISTA");
    EXPECT_EQ(ValorSQL("select PIX_SITUACAO from VENDA_AVISTA where NUMERO = " + numero + " and FORMA_PAGAMENTO = 20"),
              "2");
    const std::string e2e =
        ValorSQL("select PIX_E2E from VENDA_AVISTA where NUMERO = " + numero + " and FORMA_PAGAMENTO = 20");
    EXPECT_EQ(rtl::Trim(e2e).size(), 32u);
    EXPECT_EQ(ValorSQL("select PIX_TXID from VENDA_AVISTA where NUMERO = " + numero + " and FORMA_PAGAMENTO = 20"),
              fake.UltimoTxId());
    ui::Free(t);
}

// The providers a counter account may name, each with its fake: how the
// account is set, what the next queries answer, and what the fake received.
struct TProvedorBalcao {
    // Also the start of the screenshots' file names, which keeps the pictures of the providers
    // apart.
    const char* Nome;
    std::function<void(TConfiguracaoPIX&)> Conta;
    // These set how the fake answers from then on, so each must be called before the query it is
    // meant for.
    std::function<void()> FalharConsulta, Pendente, Pago;
    // This and Estornou look through the requests the fake received, proving that the provider was
    // really asked and not just that the row changed its state.
    std::function<bool(const std::string& txid)> Cancelou;
    std::function<bool(const std::string& e2e)> Estornou;
};

// Looks for a request with this method and exactly this path, leaving out the query string:
// "/order/7?x=1" matches "/order/7", but "/order/7/refund" does not.
bool Recebeu(const std::vector<net::teste::TRequisicaoTeste>& r, const std::string& metodo,
             const std::string& caminho) {
    for (const auto& x : r)
        if (x.Metodo == metodo && x.Caminho.substr(0, x.Caminho.find('?')) == caminho) return true;
    return false;
}

// Adds the fakes of three more providers to the fixture above. Provedores describes each in the
// same terms, so that Vender can run the same sale through any of them.
class VendaPIXXvfb : public VendaComPIXQt {
protected:
    void SetUp() override {
        VendaComPIXQt::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the set-up would go on with modules that may not exist.
        if (HasFatalFailure()) return;
        // The hosts are written after the base SetUp, which deletes the settings under this
        // prefix; the base TearDown removes them again.
        for (const auto& [nome, valor] : std::vector<std::pair<std::string, std::string>>{
                 {"parametros.pix.bb.host_homologacao", bb.Host()},
                 {"parametros.pix.bb.host_token_homologacao", bb.Host()},
                 {"parametros.pix.shipay.url_sandbox", shipay.Host()},
                 {"parametros.pix.mercadopago.url", mp.Host()}})
            ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('" + nome + "', 0, '" + valor + "')");
        // One failed query and the operator may go on without the payment.
        ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                    "('integracao_pix.qtd_maxima_erros_consulta', 1, '1') matching (NOME)");
        // The sale module's pauses become empty calls, so the test does not sit through them.
        venda->Pausar = [](int) {};
    }
    void TearDown() override {
        // This name is outside the prefixes the base TearDown clears, so it is deleted here, or
        // the limit of one error would stay for other tests.
        ExecutarSQL("delete from CONFIGURACAO where NOME = 'integracao_pix.qtd_maxima_erros_consulta'");
        VendaComPIXQt::TearDown();
    }
    static TPerfilPSPFalso PerfilBBv1() {
        TPerfilPSPFalso p;
        // The paths that Provedores looks for in this fake's requests start with the same base.
        p.Base = "/pix/v1";
        p.Erro = TPerfilPSPFalso::TErro::BBStatusCode;
        p.StatusCriacaoPut = 200;
        p.ExigirCertificado = false;   // version 1 goes without a client certificate
        return p;
    }
    // The account of the PIX row set for the provider, its fakes trusted.
    void Configurar(const TProvedorBalcao& p) {
        TConfiguracaoPIX c;
        c.SetChavePIX("11222333000181");
        // The key common to the providers is set first, so the provider's own function may still
        // replace it. Saving to account 99999 puts this provider in the place of the Sicredi
        // account from the base SetUp.
        p.Conta(c);
        c.Gravar(99999, &dm->BDDados());
        LiberarDMIntegracaoPIX();
        TDMIntegracaoPIX& pix = DMIntegracaoPIX(&dm->BDDados());
        pix.BB.HttpSend().AddTrustedAuthorities(TPSPFalso::AutoridadePem());
        pix.Shipay.HttpSend().AddTrustedAuthorities(TShipayFalso::AutoridadePem());
        pix.MercadoPago.HttpSend().AddTrustedAuthorities(TMercadoPagoFalso::AutoridadePem());
    }
    std::vector<TProvedorBalcao> Provedores() {
        // A ready answer with HTTP status 500. The table's function copies this lambda, since the
        // local one is gone by the time it is called; the fakes are reached through the fixture
        // and live as long as it does.
        const auto recusa = [] {
            net::teste::TRespostaTeste r;
            r.Status = 500;
            r.ContentType = "application/json";
            r.Corpo = R"({"statusCode":500,"error":"Internal Server Error","message":"indisponivel"})";
            return r;
        };
        return {
            {"BancoDoBrasil",
             [&](TConfiguracaoPIX& c) {
                 c.SetPSP(pspBancoBrasil);
                 c.SetVersaoAPI(1);
                 c.SetClientID(bb.ClientID);
                 c.SetClientSecret(bb.ClientSecret);
                 c.SetAccessKey("app-key-123");
             },
             [&, recusa] { bb.Proxima(recusa()); }, [&] { bb.RoteiroStatus = {"ATIVA"}; },
             [&] { bb.RoteiroStatus = {"CONCLUIDA"}; },
             [&](const std::string& txid) { return Recebeu(bb.Recebidas(), "PATCH", "/pix/v1/cob/" + txid); },
             [&](const std::string& e2e) {
                 // The path ends in the id of the refund, which the test does not know, so the
                 // part before it is compared.
                 for (const auto& r : bb.Recebidas())
                     if (r.Metodo == "PUT" && r.Caminho.starts_with("/pix/v1/pix/" + e2e + "/devolucao/")) return true;
                 return false;
             }},
            {"Shipay",
             [&](TConfiguracaoPIX& c) { shipay.PreencherConfiguracao(c); },
             [&] { shipay.FalharProxima(); }, [&] { shipay.StatusConsulta = "pending"; },
             [&] { shipay.StatusConsulta = "approved"; },
             [&](const std::string&) { return Recebeu(shipay.Recebidas(), "DELETE", "/order/" + ultimoShipay_); },
             [&](const std::string&) {
                 // Shipay's refund goes by order and not by end-to-end id, so the argument is
                 // ignored. By then the last order is that of the second charge, the one paid.
                 return Recebeu(shipay.Recebidas(), "DELETE", "/order/" + shipay.UltimoOrderId() + "/refund");
             }},
            {"MercadoPago",
             [&](TConfiguracaoPIX& c) {
                 c.SetPSP(pspMercadoPago);
                 c.SetAccessKey(mp.AccessToken);
             },
             [&] { mp.FalharProxima(); }, [&] { mp.ProximoStatus.clear(); },
             [&] { mp.ProximoStatus = "approved"; },
             [&](const std::string& txid) {
                 // The path alone does not tell a cancellation from another update of the payment,
                 // so the body must carry the new status as well.
                 for (const auto& r : mp.Recebidas())
                     if (r.Metodo == "PUT" && r.Caminho == "/v1/payments/" + txid &&
                         r.Corpo.find("\"cancelled\"") != std::string::npos)
                         return true;
                 return false;
             },
             [&](const std::string& e2e) { return Recebeu(mp.Recebidas(), "POST", "/v1/payments/" + e2e + "/refunds"); }},
        };
    }

    void Vender(const TProvedorBalcao& p);

    TPSPFalso bb{PerfilBBv1()};
    TShipayFalso shipay;
    TMercadoPagoFalso mp;
    // The order of the first charge, kept by Vender before the second one changes what
    // UltimoOrderId returns. Shipay's Cancelou reads it when called, not when the table is built.
    std::string ultimoShipay_;
};

// One sale through the provider: the charge left open and cancelled, a
// second one paid with the customer's screen, then refunded.
void VendaPIXXvfb::Vender(const TProvedorBalcao& p) {
    // Both early exits come before a script is queued or a window made, so nothing is left pending
    // when the test stops here.
    if (ui::Screen().Monitors().size() < 2) GTEST_SKIP() << "needs the two-screen X server of cmake/xvfb-teste.sh";
    if (Saida("command -v zbarimg").empty()) FAIL() << "zbarimg (zbar-tools) ausente";
    const std::string pasta = OutputDir() + "/pdv/xvfb";
    std::filesystem::create_directories(pasta);
    // The account is changed before the sale screen opens, so both charges go to this provider.
    Configurar(p);
    TFTelaPrinc* t = AbrirVenda({"7891000000011"});
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    const rtl::Currency total = venda->TotalGeral();
    const std::string nome = pasta + "/" + p.Nome;
    std::string lido, mostrado, gravado, lidoSegunda, txidCancelado, confirmado;
    // No monitor has this index, so the check at the end fails if the second screen never opened.
    int monitorSegunda = -1;

    // First charge: the code on screen, then a failed query; the
    // operator goes on without the payment, leaving the charge open.
    venda->MostrarQrCodePIX = [&](TFormQrCodePIX& janela) {
        dialogs->ExpectModal("FormQrCodePIX", [&](ui::TCustomForm& f) {
            auto& j = static_cast<TFormQrCodePIX&>(f);
            ui::Application().ProcessMessages();
            EXPECT_TRUE(ui::qt::SaveScreenshot(j, nome + "-FormQrCodePIX.png"));
            lido = rtl::Trim(Saida("zbarimg -q --raw '" + nome + "-FormQrCodePIX.png' 2>/dev/null"));
            mostrado = j.QRCode();
            p.Pendente();
            j.tmrConsultaTimer();
            EXPECT_EQ(j.Status(), "Aguardando pagamento... (1 tentativas efetuadas)");
            // SetUp set the limit to one failed query, so this single failure already brings up
            // both questions. Yes goes on without the payment, and No to cancelling leaves the
            // charge open for the menu to cancel later.
            p.FalharConsulta();
            dialogs->ExpectMessage("Não foi possível consultar o pagamento", ui::mrYes);
            dialogs->ExpectMessage("Cancelar a cobrança?", ui::mrNo);
            j.tmrConsultaTimer();
        });
        janela.ShowModal();
    };
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        db::TDataSet& pg = venda->cdsPagamento;
        if (!db::InEditModes(pg.State())) venda->NovoPagamento();
        pg.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(20);
        pg.FieldByName("VALOR")->SetAsCurrency(total);
        j.Confirmar();
        // The row's state follows the whole test: 1 with the charge open, 3 once cancelled, 2 when
        // the second charge is paid and 4 after the refund.
        EXPECT_EQ(pg.FieldByName("PIX_SITUACAO")->AsInteger(), 1);
        gravado = pg.FieldByName("PIX_QRCODE")->AsString();
        // Taken now, because the second charge brings a txid of its own and the cancellation has
        // to be looked up under this one.
        txidCancelado = rtl::Trim(pg.FieldByName("PIX_TXID")->AsString());
        ultimoShipay_ = shipay.UltimoOrderId();
        EXPECT_TRUE(j.miCancelarPIX->Enabled());
        EXPECT_FALSE(j.miEstornarPIX->Enabled());
        // Puts the fake back to an unpaid charge after the failure, so that the cancellation meets
        // one that can still be cancelled.
        p.Pendente();
        dialogs->ExpectMessage("Deseja realmente cancelar a cobrança?", ui::mrYes);
        j.miCancelarPIX->Click();
        EXPECT_EQ(pg.FieldByName("PIX_SITUACAO")->AsInteger(), 3);
        EXPECT_TRUE(p.Cancelou(txidCancelado)) << txidCancelado;

        // Second charge: the customer's screen on the second monitor,
        // its code read there too, then paid.
        venda->MostrarQrCodePIX = [&](TFormQrCodePIX& janela) {
            // The hook is replaced while the payment window is still open; the next Confirmar uses
            // this script, with the customer's screen and a payment.
            dialogs->ExpectModal("FormQrCodePIX", [&](ui::TCustomForm& f2) {
                auto& q = static_cast<TFormQrCodePIX&>(f2);
                q.btnSegundaTela->Click();
                ASSERT_NE(q.SegundaTela(), nullptr);
                ui::Application().ProcessMessages();
                // Monitors are counted from zero, so the 1 expected at the end is the second
                // monitor.
                monitorSegunda = ui::qt::MonitorOfWindow(*q.SegundaTela());
                const std::string tela2 = nome + "-FormQrCodePIX2Tela.png";
                EXPECT_TRUE(ui::qt::SaveScreenshot(*q.SegundaTela(), tela2));
                lidoSegunda = rtl::Trim(Saida("zbarimg -q --raw '" + tela2 + "' 2>/dev/null"));
                EXPECT_EQ(lidoSegunda, q.QRCode());
                // Stands in for the window's wait after the payment. It runs while the customer's
                // screen is still open, the moment to take its picture and keep its caption for
                // the check made after the windows have closed.
                q.Aguardar = [&](int) {
                    ui::Application().ProcessMessages();
                    EXPECT_TRUE(
                        ui::qt::SaveScreenshot(*q.SegundaTela(), nome + "-FormQrCodePIX2Tela-pago.png"));
                    confirmado = q.SegundaTela()->lblStatus->Caption();
                };
                p.Pago();
                q.tmrConsultaTimer();   // paid: closes with OK
            });
            janela.ShowModal();
        };
        // The test sets the amount on the current row again, without calling NovoPagamento or
        // entering the payment form a second time.
        pg.FieldByName("VALOR")->SetAsCurrency(total);
        j.Confirmar();
        EXPECT_EQ(pg.FieldByName("PIX_SITUACAO")->AsInteger(), 2);
        EXPECT_EQ(pg.FieldByName("PIX_SITUACAO")->DisplayText(), "Confirmado");
        // Kept before the refund, since Estornou needs the id to find the request at the fake.
        const std::string e2e = rtl::Trim(pg.FieldByName("PIX_E2E")->AsString());
        EXPECT_FALSE(e2e.empty());
        EXPECT_TRUE(j.miEstornarPIX->Enabled());
        dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
        j.miEstornarPIX->Click();
        EXPECT_EQ(pg.FieldByName("PIX_SITUACAO")->AsInteger(), 4);
        EXPECT_TRUE(p.Estornou(e2e)) << e2e;
        // With its one payment refunded the sale is no longer paid, so the window is left as
        // cancelled instead of through OK.
        j.SetModalResult(ui::mrCancel);
    });
    FecharVenda(*t);

    // Without this check, a code never shown and a picture never read would be two empty strings
    // and pass as equal below.
    EXPECT_FALSE(mostrado.empty());
    EXPECT_EQ(lido, mostrado) << "the code on screen is the charge's";
    EXPECT_EQ(rtl::Trim(gravado), mostrado);
    EXPECT_EQ(monitorSegunda, 1) << "the customer's screen opens on the second monitor";
    EXPECT_EQ(confirmado, "PAGAMENTO CONFIRMADO");
    ui::Free(t);
}

// The index follows the order of the list in Provedores. The temporary list lives until the end of
// the full expression, so the reference given to Vender stays valid throughout the sale.
TEST_F(VendaPIXXvfb, Codigo1BancoDoBrasil) { Vender(Provedores()[0]); }
TEST_F(VendaPIXXvfb, Codigo6Shipay) { Vender(Provedores()[1]); }
TEST_F(VendaPIXXvfb, Codigo10MercadoPago) { Vender(Provedores()[2]); }

}  // namespace
#endif
