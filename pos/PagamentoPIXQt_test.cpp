// A sale at the counter paid in cash and by PIX through the fake PSP, on the
// embedded database with the Qt windows (offscreen): three items scanned, the
// payment window, the PIX window's picture read back by a QR reader, two
// ATIVA answers then CONCLUIDA, and the recorded PIX row.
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
#include "payments/pix/testing/PSPFalso.h"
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
#include "pos/PagamentoPIX.h"
#include "pos/QrCodePIXForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using quarv::testepix::TPSPFalso;

namespace {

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

class VendaComPIXQt : public ui::qt::QtUiTest {
protected:
    void SetUp() override {
        (void)Ambiente();
        CriarCadastrosVenda();
        QtUiTest::SetUp();
        static bool feito = [] {
            CriarOperador(721, "CAIXAPIX", "CAIXA PIX", GerarHashSenha("1"), 1);
            ExecutarCadastro("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                             "values (20, 'PIX SICREDI', 'PIX', 1, 0, 99999, '17')");
            return true;
        }();
        (void)feito;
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
        LiberarParametros();
        LiberarConfiguracoes();
        dm = std::make_unique<pdv::TDMDados>();
        LiberarParametros();
        // The account's PIX settings: Sicredi with the fake's credentials and certificate.
        TConfiguracaoPIX c;
        fake.PreencherConfiguracao(c);
        c.Gravar(99999, &dm->BDDados());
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
        venda.reset();
        LiberarDMIntegracaoPIX();
        dm.reset();
        LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }

    TPSPFalso fake;
    std::unique_ptr<pdv::TDMDados> dm;
    std::unique_ptr<TDMVenda> venda;
};

TEST_F(VendaComPIXQt, DinheiroEPIXConfirmadoNaVenda) {
    dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        a.edMatricula->SetText("CAIXAPIX");
        a.edSenha->SetText("1");
        a.BTOKClick();
    });
    auto* t = ui::New<TFTelaPrinc>(&ui::Application());
    t->Venda = venda.get();
    for (const char* codigo : {"7891000000011", "7891000000035", "7891000000042"}) {
        t->EDProduto->SetText(codigo);
        char32_t enter = U'\r';
        t->EDProdutoKeyPress(enter);
    }
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 3);
    const rtl::Currency total = venda->TotalGeral();
    const rtl::Currency pix = total - rtl::Currency(20);

    std::string lido, qrCode, textoCopiado, lidoCopia;
    venda->MostrarQrCodePIX = [&](TFormQrCodePIX& janela) {
        dialogs->ExpectModal("FormQrCodePIX", [&](ui::TCustomForm& f) {
            auto& j = static_cast<TFormQrCodePIX&>(f);
            ui::Application().ProcessMessages();
            const std::string png = OutputDir() + "/pdv/FormQrCodePIX.png";
            EXPECT_TRUE(ui::qt::SaveScreenshot(j, png));
            lido = rtl::Trim(Saida("zbarimg -q --raw '" + png + "' 2>/dev/null"));
            qrCode = j.QRCode();
            // The copy buttons: the text, then a 250 x 250 picture of it.
            j.btnCopiarTexto->Click();
            textoCopiado = ui::Clipboard().AsText();
            j.btnCopiarImagem->Click();
            EXPECT_TRUE(ui::Clipboard().AsText().empty());
            EXPECT_EQ(ui::Clipboard().Picture().Width(), 250);
            EXPECT_EQ(ui::Clipboard().Picture().Height(), 250);
            const std::string copia = OutputDir() + "/pdv/QrCodePIXCopiado.bmp";
            ui::Clipboard().Picture().SaveToFile(copia);
            lidoCopia = rtl::Trim(Saida("zbarimg -q --raw '" + copia + "' 2>/dev/null"));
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
        if (!db::InEditModes(p.State())) venda->NovoPagamento();
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        p.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(20));
        j.Confirmar();
        venda->NovoPagamento();
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(20);
        p.FieldByName("VALOR")->SetAsCurrency(pix);
        j.Confirmar();
        EXPECT_EQ(p.FieldByName("PIX_SITUACAO")->AsInteger(), 2);
        EXPECT_EQ(p.FieldByName("PIX_SITUACAO")->DisplayText(), "Confirmado");
        EXPECT_TRUE(j.miEstornarPIX->Enabled());
        if (j.ModalResult() != ui::mrOk) j.OK();
    });
    t->EDProduto->SetText("");
    char32_t enter = U'\r';
    t->EDProdutoKeyPress(enter);

    // The picture on screen is the charge's code, which parses with its CRC.
    ASSERT_FALSE(qrCode.empty());
    if (Saida("command -v zbarimg").empty()) {
        ADD_FAILURE() << "zbarimg (zbar-tools) ausente";
    } else {
        EXPECT_EQ(lido, qrCode);
        EXPECT_EQ(lidoCopia, textoCopiado) << "the copied picture holds the copied text";
    }
    EXPECT_EQ(textoCopiado, qrCode);
    TREZoPIXQRCodeDinamico q;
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
    EXPECT_TRUE(VendaComPIXConfirmado(dm->BDDados(), rtl::StrToInt(numero)));
    ui::Free(t);
}

}  // namespace
#endif
