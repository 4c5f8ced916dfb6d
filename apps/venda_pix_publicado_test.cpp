// QUARVERP's sale and its open charges' list against a PSP written from the
// central bank's published API alone (payments/pix/testing/PSPPublicado),
// set up as a shop sets it (the account's PIX settings, the station's
// authorities): a charge paid twice and reported without "pix[]", its
// refund asked on an expired token with its answer lost, left in
// processing, not made, asked again. The sale keeps what was charged once;
// the payer gets the rest back, never more than was paid.
#include <gtest/gtest.h>

#include <fstream>

#include "business/sales/CobrancasPIXForm.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasTeste.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/REZoPixCD.h"
#include "payments/pix/testing/PSPPublicado.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::testepix::TPSPPublicado;
using rtl::Currency;

namespace {

class VendaPIXPublicado : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        const std::string ca = ArquivoIniUsuario() + ".ca.pem";
        std::ofstream(ca, std::ios::binary) << net::teste::TServidorTeste::Autoridade().CertPem;
        rtl::TIniFile(ArquivoIniUsuario()).WriteString("Certificado", "ArquivoCA", ca);
        teste::Executar(*bd, {
            "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, ANALITICA) "
            "values (502, 1, 'B', current_date, '7788-9', 'BANCO DO PIX', 1, 0) matching (CODIGO)",
            "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) values "
            "(13, 'PIX DA LOJA', 1, 0, 502, '17') matching (CODIGO)",
            "delete from CONFIGURACAO where NOME starting with 'parametros.pix.'",
            "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')",
            "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, '" +
                psp.Host() + "')",
        });
        TConfiguracaoPIX c;
        psp.PreencherConfiguracao(c);
        c.Gravar(502, bd);
        LiberarDMIntegracaoPIX();
        dm->Pausar = [](int) {};
    }
    void TearDown() override {
        RegistrarJanelaCobrancaPIX(nullptr);
        LiberarDMIntegracaoPIX();
        TConfiguracaoPIX().Gravar(502, bd);
        teste::Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'parametros.pix.'",
                              "delete from PIX_ESTORNO_PENDENTE", "delete from CAIXA where CONTA = 502"});
        teste::VendasTeste::TearDown();
    }
    db::TField& AV(const char* c) { return dm->AVista(c); }
    // A sale of P2 paid by PIX of 50,00, the payer paying the charge the
    // times given in its window; its number (txid: the charge's).
    std::string VendaPagaPorPIX(int vezes, std::string& txid) {
        RegistrarJanelaCobrancaPIX([&txid, vezes, this](const TCobrancaPIXJanela& c) {
            txid = c.TxId;
            for (int i = 0; i < vezes; ++i) psp.Pagar(c.TxId);
            EXPECT_TRUE(c.Cob->ConsultarCobrancaImediata(c.TxId, 0));
            return false;
        });
        NovaVenda(201, 1);
        NovoItem("P2", 1);
        dm->dstAVista.Append();
        AV("FORMA_PAGAMENTO").SetAsInteger(13);
        AV("VALOR_RECEBIDO").SetAsCurrency(Currency(50));
        dm->GravarPagamentoAVista();
        EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 2);
        EXPECT_EQ(AV("VALOR_RECEBIDO").AsCurrency(), Currency(50));
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsString();
    }
    // "Cobranças PIX em aberto..." from the menu.
    TFormCobrancasPIX* CobrancasEmAberto() {
        TMenuPrincipal* menu = teste::NovoMenuPrincipal([this] {
            RegistrarTela("CobrancasPIXemAberto1",
                          TTela{&typeid(TFormCobrancasPIX),
                                [this](ui::TComponent* dono) -> ui::TCustomForm* { return new TFormCobrancasPIX(dono, bd); },
                                {}});
        });
        menu->Item("CobrancasPIXemAberto1")->Click();
        auto* f = ui::Screen().FindForm<TFormCobrancasPIX>();
        if (f) f->Pausar = [](int) {};
        return f;
    }
    std::string Armazenado(const std::string& numero) {
        return Texto("select PIX_SITUACAO || '/' || cast(VALOR_RECEBIDO as integer) from VENDA_AVISTA where NUMERO = " +
                     numero);
    }

    TPSPPublicado psp;
};

TEST_F(VendaPIXPublicado, PagaDuasVezesEstornadaComPerdasERecusasDevolveSoOQueFoiPago) {
    psp.OmitirPix = true;
    std::string txid;
    const std::string n = VendaPagaPorPIX(2, txid);
    EXPECT_EQ(psp.Cobrancas(), 1);
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 5000) << "the second payment given back";
    EXPECT_EQ(Armazenado(n), "2/50");

    // The sale refunded: the token expired meanwhile, the PSP makes the
    // refund and its answer is lost, then it stays in processing.
    psp.ExpirarTokens();
    psp.PerderRespostaDevolucao = true;
    psp.DesfechoDevolucao = {"EM_PROCESSAMENTO"};
    dm->Alterar();
    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    dialogs->ExpectMessage("Consulta do estorno: EM PROCESSAMENTO. Tentar consultar novamente?", ui::mrNo);
    dm->EstornarCobrancaPIX();
    dm->Desistir();
    EXPECT_EQ(Armazenado(n), "4/0");
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 10000);

    // Followed from the open charges' list until the PSP says it was not made.
    auto* f = CobrancasEmAberto();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qyCobrancas.Locate("NUMERO", rtl::Variant(std::stoi(n))));
    EXPECT_EQ(f->qyCobrancas.FieldByName("PENDENCIA")->AsString(), "Estorno em andamento");
    psp.DecidirDevolucoes("NAO_REALIZADO");
    dialogs->ExpectMessage("O PSP não realizou o estorno do PIX de R$ 50,00. O pagamento continua recebido e foi "
                           "lançado no caixa de hoje.\r\nMotivo informado pelo PSP: " + psp.MotivoNaoRealizado,
                           ui::mrOk);
    f->btnConsultar->Click();
    EXPECT_EQ(Armazenado(n), "2/50");
    EXPECT_TRUE(f->qyCobrancas.IsEmpty());
    f->Close();
    ui::Free(f);
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 5000);

    // Asked again from the sale: a refund of its own, made.
    psp.DesfechoDevolucao = {"DEVOLVIDO"};
    ASSERT_TRUE(dm->Localizar("NUMERO", n));
    dm->Alterar();
    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    dm->EstornarCobrancaPIX();
    dm->Desistir();
    EXPECT_EQ(Armazenado(n), "4/0");
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 10000);
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 3u);
    EXPECT_EQ(Texto("select count(*) from PIX_ESTORNO_PENDENTE"), "0");
}

// A refund the PSP answers in a status of its own ("authorized"), the
// payments listed without their refunds: the sale keeps it as refunded
// (never written back to paid nor booked again), the user is told the PSP's
// word, and following it from the open charges' list asks nothing anew
// until the PSP returns it.
TEST_F(VendaPIXPublicado, EstornoNumaSituacaoDoPSPFicaEstornadoESemSegundoPedido) {
    psp.OmitirDevolucoes = true;
    std::string txid;
    const std::string n = VendaPagaPorPIX(1, txid);
    psp.DesfechoDevolucao = {"authorized"};
    dm->Alterar();
    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    dialogs->ExpectMessage("O PSP respondeu o estorno do PIX de R$ 50,00 com a situação \"authorized\", que o "
                           "programa não conhece: o estorno continua pedido (não é pedido de novo) e pendente, e será "
                           "conferido em \"Cobranças PIX em aberto...\".",
                           ui::mrOk);
    dm->EstornarCobrancaPIX();
    dm->Desistir();
    EXPECT_EQ(Armazenado(n), "4/0");
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 1u);

    auto* f = CobrancasEmAberto();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qyCobrancas.Locate("NUMERO", rtl::Variant(std::stoi(n))));
    dialogs->ExpectMessage("com a situação \"authorized\", que o programa não conhece", ui::mrOk);
    f->btnConsultar->Click();
    EXPECT_EQ(Armazenado(n), "4/0");
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 1u) << "asked again";
    ASSERT_TRUE(f->qyCobrancas.Locate("NUMERO", rtl::Variant(std::stoi(n))));
    psp.DecidirDevolucoes("DEVOLVIDO");
    dialogs->ExpectMessage("Estorno do PIX confirmado pelo PSP.", ui::mrOk);
    f->btnConsultar->Click();
    EXPECT_TRUE(f->qyCobrancas.IsEmpty());
    f->Close();
    ui::Free(f);
    EXPECT_EQ(Armazenado(n), "4/0");
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 1u);
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 5000);
    EXPECT_EQ(Texto("select count(*) from PIX_ESTORNO_PENDENTE"), "0");
}

}  // namespace
