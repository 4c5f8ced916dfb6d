// The counter's PIX against a PSP written from the central bank's published
// API alone (payments/pix/testing/PSPPublicado): the account's settings and
// the station's authorities as a shop keeps them, the charge paid as the
// payer pays it (once, twice, after the window, reported without "pix[]"),
// its token expiring in between, and refunds the PSP does not make asked
// again. Whatever the PSP reports, the sale holds what was charged once and
// every other cent goes back to the payer, never twice.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/testing/PSPPublicado.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pos/QrCodePIXForm.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using quarv::testepix::TPSPPublicado;

namespace {

class PIXPublicado : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        static bool feito = [] {
            ExecutarSQL("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, "
                        "TIPO_NFCE) values (21, 'PIX BALCAO', 'PXB', 1, 0, 99999, '17') matching (CODIGO)");
            return true;
        }();
        (void)feito;
        // The station trusts the PSP's authority as a shop sets it: a file
        // named in the user's settings.
        const std::string ca = ArquivoIniUsuario() + ".ca.pem";
        std::ofstream(ca, std::ios::binary) << net::teste::TServidorTeste::Autoridade().CertPem;
        rtl::TIniFile(ArquivoIniUsuario()).WriteString("Certificado", "ArquivoCA", ca);
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'parametros.pix.'");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, '" +
                    psp.Host() + "')");
        TConfiguracaoPIX c;
        psp.PreencherConfiguracao(c);
        c.Gravar(99999, &dados->BDDados());
        LiberarDMIntegracaoPIX();
        dialogs = std::make_shared<ui::TScriptedInteraction>();
        ui::Application().SetInteraction(dialogs);
        venda->MostrarQrCodePIX = [this](TFormQrCodePIX& j) {
            if (NaJanela) NaJanela(j.txId);
            j.tmrConsultaTimer();
        };
        Abrir();
        Item("P1", 2, rtl::Currency(10));
    }
    void TearDown() override {
        for (const auto& f : dialogs->Failures()) ADD_FAILURE() << f;
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        venda.reset();
        LiberarDMIntegracaoPIX();
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'parametros.pix.'");
        VendaTeste::TearDown();
    }
    db::TField& P(const char* c) { return *venda->cdsPagamento.FieldByName(c); }
    // The refunds the PSP made under the payment of the row.
    int DevolucoesDo(const std::string& e2e) {
        int n = 0;
        for (const std::string& d : psp.DevolucoesCriadas()) n += d.rfind(e2e + "/", 0) == 0;
        return n;
    }

    TPSPPublicado psp;
    std::shared_ptr<ui::TScriptedInteraction> dialogs;
    std::function<void(const std::string&)> NaJanela;
};

struct TPagamentoDoCaso {
    const char* Nome;
    int Pagamentos;          // PIX the payer made of the charge's amount
    bool DepoisDaJanela;     // paid after the window closed with the row open
    bool SemPix;             // the charge reported concluded without "pix[]"
    bool MaisNovoPrimeiro;   // "pix[]" listed newest first
    bool OrdemAlternada;     // ... or in another order at each query
    bool TokenExpira;        // the token expires while the window is open
    bool SemDevolucoes;      // payments listed without their "devolucoes"
};

class PIXPublicadoPago : public PIXPublicado, public ::testing::WithParamInterface<TPagamentoDoCaso> {};

TEST_P(PIXPublicadoPago, AVendaTemOCobradoUmaVezEODemaisVolta) {
    const TPagamentoDoCaso& caso = GetParam();
    std::string txid;
    auto pagar = [&] {
        for (int i = 0; i < caso.Pagamentos; ++i) psp.Pagar(txid);
    };
    psp.OmitirPix = caso.SemPix;
    psp.MaisNovoPrimeiro = caso.MaisNovoPrimeiro;
    psp.OrdemAlternada = caso.OrdemAlternada;
    psp.OmitirDevolucoes = caso.SemDevolucoes;
    NaJanela = [&](const std::string& t) {
        txid = t;
        if (caso.TokenExpira) psp.ExpirarTokens();
        if (!caso.DepoisDaJanela) pagar();
    };
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(psp.Cobrancas(), 1);
    if (caso.DepoisDaJanela) {
        // The customer's payment arrives once the window closed; the
        // operator confirms the row again.
        ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 1);
        pagar();
        NaJanela = nullptr;
        venda->cdsPagamento.Edit();
        venda->ConfirmarPagamento();
    }
    EXPECT_EQ(psp.Cobrancas(), 1) << "charged again";
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_EQ(V("VALOR_PAGO").AsCurrency(), rtl::Currency(20));
    const std::string e2e = rtl::Trim(P("PIX_E2E").AsString());
    ASSERT_EQ(e2e.size(), 32u);
    EXPECT_EQ(DevolucoesDo(e2e), 0) << "the sale's own payment given back";
    EXPECT_EQ(psp.DevolvidoCentavos(txid), (caso.Pagamentos - 1) * 2000L);
    if (caso.TokenExpira) {
        EXPECT_GE(psp.TokensEmitidos(), 2);
    }

    ASSERT_TRUE([&] {
        TelaPagamentoOK = [] { return true; };
        return venda->FecharVenda();
    }());
    ASSERT_TRUE(venda->GravarVenda());
    const std::string n = V("NUMERO").AsString();
    EXPECT_EQ(ValorSQL("select PIX_SITUACAO || ':' || VALOR_RECEBIDO || ':' || PIX_E2E from VENDA_AVISTA where "
                       "NUMERO = " + n),
              "2:20.0000:" + e2e);
    // The next start asks nothing back.
    venda->RetomarCobrancasPIX();
    EXPECT_EQ(psp.DevolvidoCentavos(txid), (caso.Pagamentos - 1) * 2000L) << "refunded twice";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PIXPublicadoPago,
    ::testing::Values(TPagamentoDoCaso{"UmaVez", 1, false, false, false, false, false, false},
                      TPagamentoDoCaso{"DuasVezes", 2, false, false, false, false, false, false},
                      TPagamentoDoCaso{"DuasVezesMaisNovoPrimeiro", 2, false, false, true, false, false, false},
                      TPagamentoDoCaso{"DuasVezesOrdemAlternada", 2, false, false, false, true, false, false},
                      TPagamentoDoCaso{"DuasVezesSemPix", 2, false, true, false, false, false, false},
                      TPagamentoDoCaso{"SemPixTokenExpirado", 1, false, true, false, false, true, false},
                      TPagamentoDoCaso{"DepoisDaJanela", 1, true, false, false, false, false, false},
                      TPagamentoDoCaso{"DuasVezesDepoisDaJanela", 2, true, false, false, false, true, false},
                      TPagamentoDoCaso{"DuasVezesSemDevolucoes", 2, false, false, false, false, false, true},
                      TPagamentoDoCaso{"DuasVezesSemPixNemDevolucoes", 2, false, true, true, false, false, true}),
    [](const auto& i) { return std::string(i.param.Nome); });

// The program dies once the PSP answered the charge paid twice and its
// excess was given back, before the sale was recorded: the next start gives
// the payer the rest, once, and a start after asks nothing more.
TEST_F(PIXPublicado, PagaDuasVezesEMortaAntesDeGravarDevolveOQueFaltaUmaVez) {
    std::string txid;
    NaJanela = [&](const std::string& t) {
        txid = t;
        psp.Pagar(t);
        psp.Pagar(t);
    };
    psp.MaisNovoPrimeiro = true;
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    ASSERT_EQ(psp.DevolvidoCentavos(txid), 2000);
    const std::string numero = V("NUMERO").AsString();
    venda.reset();
    venda = std::make_unique<TDMVenda>(*dados);
    venda->Pausar = [](int) {};
    const std::vector<std::string> linhas = venda->RetomarCobrancasPIX();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_NE(linhas[0].find("não foi gravada: o valor foi estornado ao pagador."), std::string::npos) << linhas[0];
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 4000);
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 2u);
    EXPECT_TRUE(venda->RetomarCobrancasPIX().empty());
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 2u);
    EXPECT_EQ(psp.Cobrancas(), 1);
    EXPECT_EQ(ValorSQL("select count(*) from VENDAS where NUMERO = " + numero), "0");
}

// A refund the PSP did not make is asked again under an id of its own; the
// payment's list then holds both, the old one not made first, and the
// refund is read from the one asked last. A refund whose answer is lost
// (made at the PSP, the connection dropped) is found made, not asked anew.
TEST_F(PIXPublicado, EstornoNaoRealizadoPedidoDeNovoEUmaRespostaPerdida) {
    NaJanela = [&](const std::string& t) { psp.Pagar(t); };
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    const std::string e2e = rtl::Trim(P("PIX_E2E").AsString());
    const std::string txid = rtl::Trim(P("PIX_TXID").AsString());

    // The token expires before the refund is asked: renewed, the refund goes.
    psp.ExpirarTokens();
    psp.DesfechoDevolucao = {"NAO_REALIZADO"};
    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    EXPECT_EQ(Erro([&] { venda->EstornarPagamentoPIX(); }),
              "O PSP informou que o estorno não foi realizado. O pagamento continua confirmado.\r\nMotivo "
              "informado pelo PSP: " + psp.MotivoNaoRealizado);
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 1u);
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 0);

    psp.DesfechoDevolucao = {"EM_PROCESSAMENTO", "DEVOLVIDO"};
    psp.PerderRespostaDevolucao = true;
    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    venda->EstornarPagamentoPIX();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 4);
    const std::vector<std::string> feitas = psp.DevolucoesCriadas();
    ASSERT_EQ(feitas.size(), 2u);
    EXPECT_NE(feitas[0].substr(0, feitas[0].find(' ')), feitas[1].substr(0, feitas[1].find(' ')));
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 2000);

    // Asked once more (a second operator, the next start): nothing more.
    venda->RetomarCobrancasPIX();
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 2u);
}

// A refund the PSP answers in a status of its own ("authorized", no word
// of the API's), its payment listed without its refunds: the refund stands
// asked, the operator told so in the PSP's word, and it is never asked again
// (not at the sale's closing, nor at the next start) while the PSP keeps it
// so; once the PSP returns it, the next start ends it.
TEST_F(PIXPublicado, EstornoNumaSituacaoDoPSPFicaPedidoENuncaEPedidoDeNovo) {
    NaJanela = [&](const std::string& t) { psp.Pagar(t); };
    psp.OmitirDevolucoes = true;
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    const std::string txid = rtl::Trim(P("PIX_TXID").AsString());
    psp.DesfechoDevolucao = {"authorized"};
    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    EXPECT_EQ(Erro([&] { venda->EstornarPagamentoPIX(); }),
              "O PSP respondeu o estorno do PIX de R$ 20,00 com a situação \"authorized\", que o programa não "
              "conhece: o estorno continua pedido (não é pedido de novo) e pendente, e será conferido no fechamento "
              "da venda e na próxima abertura.");
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 4) << "given back, as far as the sale knows";
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 1u);
    // The sale goes on without it; the next start asks the PSP again.
    Pagamento(1, rtl::Currency(20));
    ASSERT_TRUE([&] {
        TelaPagamentoOK = [] { return true; };
        return venda->FecharVenda();
    }());
    venda->cdsPagamento.First();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 4);
    const std::vector<std::string> pendente = venda->RetomarCobrancasPIX();
    ASSERT_EQ(pendente.size(), 1u);
    EXPECT_NE(pendente[0].find("com a situação \"authorized\""), std::string::npos) << pendente[0];
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 1u) << "asked again";
    psp.DecidirDevolucoes("DEVOLVIDO");
    const std::vector<std::string> feito = venda->RetomarCobrancasPIX();
    EXPECT_EQ(psp.DevolucoesCriadas().size(), 1u);
    for (const std::string& l : feito) ADD_FAILURE() << l;
    EXPECT_EQ(psp.DevolvidoCentavos(txid), 2000);
    EXPECT_TRUE(venda->RetomarCobrancasPIX().empty());
}

// A charge's query answered with a status of success whose body is the
// API's problem document: the operator is told the PSP's own title and
// detail, and the row keeps its charge for the next query.
TEST_F(PIXPublicado, UmDocumentoDeProblemaComStatusDeSucessoEDitoComAsPalavrasDoPSP) {
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 1);
    const std::string txid = rtl::Trim(P("PIX_TXID").AsString());
    psp.ProblemasEmSucesso = 1;
    venda->cdsPagamento.Edit();
    EXPECT_EQ(Erro([&] { venda->ConfirmarPagamento(); }),
              std::string("Erro ao consultar cobrança\r\n") + TPSPPublicado::TituloProblemaEmSucesso + "\r\n" +
                  TPSPPublicado::DetalheProblemaEmSucesso);
    EXPECT_EQ(P("PIX_TXID").AsString(), txid);
    NaJanela = [&](const std::string& t) { psp.Pagar(t); };
    venda->ConfirmarPagamento();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_EQ(psp.Cobrancas(), 1);
    ASSERT_TRUE([&] {
        TelaPagamentoOK = [] { return true; };
        return venda->FecharVenda();
    }());
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_TRUE(venda->RetomarCobrancasPIX().empty());
}

}  // namespace
