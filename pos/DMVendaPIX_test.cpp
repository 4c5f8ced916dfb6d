// The PIX step of the sale module's payment rows against the fake PSP: the
// charge with its debtor, reuse of an active charge, cancellation, refund
// with the "D" id and the rule that a removed charge is never a payment.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

#include "business/finance/CaixaOperador.h"
#include "common/ContasIntegracao.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/testing/PSPFalso.h"
#include "payments/pix/testing/ShipayFalso.h"
#include "platform/db/RespostaCommit.h"
#include "platform/json/Json.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pos/CobrancasPIXLocais.h"
#include "pos/QrCodePIXForm.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using quarv::testepix::TPSPFalso;
using quarv::testepix::TShipayFalso;

namespace {

class VendaPIX : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        static bool feito = [] {
            ExecutarSQL("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                        "values (21, 'PIX BALCAO', 'PXB', 1, 0, 99999, '17')");
            return true;
        }();
        (void)feito;
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'parametros.pix.'");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, '" +
                    fake.Host() + "')");
        TConfiguracaoPIX c;
        fake.PreencherConfiguracao(c);
        c.Gravar(99999, &dados->BDDados());
        LiberarDMIntegracaoPIX();
        DMIntegracaoPIX(&dados->BDDados()).Sicredi.HttpSend().AddTrustedAuthorities(TPSPFalso::AutoridadePem());
        dialogs = std::make_shared<ui::TScriptedInteraction>();
        ui::Application().SetInteraction(dialogs);
        venda->MostrarQrCodePIX = [this](TFormQrCodePIX& j) {
            ++janelas;
            qr = j.QRCode();
            for (int i = 0; i < consultas; ++i) j.tmrConsultaTimer();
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
    // The payment window closed with OK and the payments checked.
    bool Fechar() {
        TelaPagamentoOK = [] { return true; };
        return venda->FecharVenda();
    }
    int Criacoes() const {
        int n = 0;
        for (const auto& r : fake.Recebidas()) n += r.Metodo == "POST" && r.Caminho == "/api/v2/cob";
        return n;
    }
    json::TJSONObject UltimaCriacao() const {
        for (const auto& c : fake.Corpos())
            if (c.Esquema == "CobSolicitada") ultimo_ = c.Json;
        return json::TJSONObject::Parse(ultimo_);
    }

    TPSPFalso fake;
    std::shared_ptr<ui::TScriptedInteraction> dialogs;
    int janelas = 0, consultas = 1;
    std::string qr;
    mutable std::string ultimo_;
};

TEST_F(VendaPIX, PagoComDevedorEEstornadoComIdD) {
    venda->AtualizarCampoSemOnChange(V("CPFCNPJ_CLIENTE"), rtl::Variant(std::string("111.444.777-35")));
    venda->AtualizarCampoSemOnChange(V("NOME_CLIENTE"), rtl::Variant(std::string("CLIENTE PIX")));
    fake.RoteiroStatus = {"CONCLUIDA"};
    Pagamento(21, rtl::Currency(20));
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    const json::TJSONObject pedido = UltimaCriacao();
    ASSERT_NE(pedido.GetObject("devedor"), nullptr);
    EXPECT_EQ(pedido.GetObject("devedor")->GetString("cpf"), "11144477735");
    EXPECT_EQ(pedido.GetObject("devedor")->GetString("nome"), "CLIENTE PIX");
    EXPECT_EQ(pedido.GetObject("valor")->GetString("original"), "20.00");
    EXPECT_EQ(pedido.GetObject("calendario")->GetInt("expiracao"), 3600);
    const std::string e2e = P("PIX_E2E").AsString();
    ASSERT_EQ(e2e.size(), 32u);
    EXPECT_EQ(P("PIX_TXID").AsString(), fake.UltimoTxId());
    // A paid row cannot be changed.
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.Delete(); }),
              "Não é possível alterar ou remover o pagamento com cobrança PIX confirmada");

    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    venda->EstornarPagamentoPIX();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 4);
    std::string id = e2e;
    for (char& c : id)
        if (c == 'E') c = 'D';
    bool pedido_estorno = false;
    for (const auto& r : fake.Recebidas())
        pedido_estorno = pedido_estorno || (r.Metodo == "PUT" && r.Caminho == "/api/v2/pix/" + e2e + "/devolucao/" + id);
    EXPECT_TRUE(pedido_estorno);
    EXPECT_EQ(id[0], 'D');
    EXPECT_EQ(Pausas.back(), 1000);
}

TEST_F(VendaPIX, CobrancaAtivaReusadaCanceladaENuncaAceitaRemovida) {
    V("CPFCNPJ_CLIENTE").SetAsString("11.222.333/0001-81");
    fake.RoteiroStatus = {"ATIVA"};
    Pagamento(21, rtl::Currency(20));   // unconfirmed PIX allowed by default: the row stays in state 1
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 1);
    EXPECT_EQ(UltimaCriacao().GetObject("devedor")->GetString("cnpj"), "11222333000181");
    const std::string primeiro = qr;

    // Confirming again shows the same code without a second charge.
    venda->cdsPagamento.Edit();
    venda->ConfirmarPagamento();
    EXPECT_EQ(janelas, 2);
    EXPECT_EQ(qr, primeiro);
    EXPECT_EQ(Criacoes(), 1);

    // The open charge blocks changes of the row.
    venda->cdsPagamento.Edit();
    EXPECT_EQ(Erro([&] { P("VALOR").SetAsCurrency(rtl::Currency(19)); }),
              "Não é possível alterar ou remover o pagamento com cobrança PIX ativa");
    venda->cdsPagamento.Cancel();

    dialogs->ExpectMessage("Deseja realmente cancelar a cobrança?", ui::mrYes);
    venda->CancelarPagamentoPIX();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 3);
    // A removed charge is no payment, whatever the setting says.
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.Post(); }),
              "Pagamento PIX não confirmado. Tente novamente ou selecione outra forma de pagamento.");
    // After the cancellation the amount may change and a new charge is made.
    P("VALOR").SetAsCurrency(rtl::Currency(20));
    fake.RoteiroStatus = {"CONCLUIDA"};
    venda->ConfirmarPagamento();
    EXPECT_EQ(Criacoes(), 2);
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
}

// A charge the customer pays twice after the window closed: confirming the
// row again records the payment of what was charged, with no new charge,
// and the second payment is given back through the PSP's refund of it.
TEST_F(VendaPIX, CobrancaPagaDuasVezesGravaOCobradoEDevolveOExcesso) {
    fake.RoteiroStatus = {"ATIVA"};
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 1);
    fake.RoteiroStatus = {"CONCLUIDA"};
    fake.PagaDuasVezes = true;
    venda->cdsPagamento.Edit();
    venda->ConfirmarPagamento();
    EXPECT_EQ(Criacoes(), 1);
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_EQ(V("VALOR_PAGO").AsCurrency(), rtl::Currency(20));
    const std::string primeiro = P("PIX_E2E").AsString();
    std::string devolucao;
    for (const auto& r : fake.Recebidas())
        if (r.Metodo == "PUT" && r.Caminho.find("/devolucao/") != std::string::npos) {
            EXPECT_EQ(devolucao, "") << "refunded twice";
            devolucao = r.Caminho;
            EXPECT_EQ(json::TJSONObject::Parse(r.Corpo).GetString("valor"), "20.00");
        }
    ASSERT_NE(devolucao, "");
    EXPECT_EQ(devolucao.find("/api/v2/pix/" + primeiro + "/"), std::string::npos) << "the sale's own payment refunded";
}

// A charge answered concluded without its payments: they are asked by the
// txid's own query and the row is confirmed with the payment found there.
TEST_F(VendaPIX, CobrancaConcluidaSemPixConsultaOsPixDoTxid) {
    fake.RoteiroStatus = {"CONCLUIDA"};
    fake.PixSoNaLista = true;
    Pagamento(21, rtl::Currency(20));
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_EQ(P("PIX_E2E").AsString().size(), 32u);
    bool lista = false;
    for (const auto& r : fake.Recebidas())
        for (const auto& [k, v] : r.Parametros)
            lista = lista || (r.Metodo == "GET" && k == "txid" && v == P("PIX_TXID").AsString());
    EXPECT_TRUE(lista);
}

// A charge cancelled and the row paid in cash instead: the cash row keeps
// nothing of the charge, in memory and as recorded.
TEST_F(VendaPIX, CobrancaCanceladaPagaEmDinheiroEsqueceACobranca) {
    fake.RoteiroStatus = {"ATIVA"};
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 1);
    dialogs->ExpectMessage("Deseja realmente cancelar a cobrança?", ui::mrYes);
    venda->CancelarPagamentoPIX();
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 3);
    ASSERT_FALSE(P("PIX_TXID").AsString().empty());
    P("FORMA_PAGAMENTO").SetAsInteger(1);
    venda->ConfirmarPagamento();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 0);
    for (const char* c : {"PIX_TXID", "PIX_E2E", "PIX_QRCODE"}) EXPECT_EQ(P(c).AsString(), "") << c;
    ASSERT_TRUE(Fechar());
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(ValorSQL("select FORMA_PAGAMENTO || '|' || PIX_SITUACAO || '|' || coalesce(PIX_TXID, '') || '|' || "
                    "VALOR_RECEBIDO from VENDA_AVISTA where NUMERO = " + V("NUMERO").AsString()),
              "1|0||20.0000");
}

// A refunded PIX pays nothing: the sale is open again for that amount, and
// the closing refuses it until something else pays it.
TEST_F(VendaPIX, PIXEstornadoNaoContaComoPago) {
    fake.RoteiroStatus = {"CONCLUIDA"};
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(V("VALOR_PAGO").AsCurrency(), rtl::Currency(20));
    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    venda->EstornarPagamentoPIX();
    venda->cdsPagamento.Post();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 4);
    EXPECT_EQ(V("VALOR_PAGO").AsCurrency(), rtl::Currency());
    bool gravar = false;
    EXPECT_FALSE(venda->ConcluiuPagamento(gravar));
    EXPECT_EQ(Erro([&] { Fechar(); }).find("Total dos pagamentos é inferior ao total a pagar."), 0u);
    // Paid in cash: the refunded row goes on record without an amount.
    Pagamento(1, rtl::Currency(20));
    EXPECT_EQ(V("VALOR_PAGO").AsCurrency(), rtl::Currency(20));
    ASSERT_TRUE(Fechar());
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(ValorSQL("select list(FORMA_PAGAMENTO || ':' || PIX_SITUACAO || ':' || VALOR_RECEBIDO, ' ') from "
                    "(select * from VENDA_AVISTA where NUMERO = " + V("NUMERO").AsString() + " order by ITEM)"),
              "21:4:0.0000 1:0:20.0000");
}

// A refund the PSP leaves in processing, and the operator stops asking: the
// row is refunded from the moment it is asked for, so the sale closes
// without the PIX as a receipt (paid in cash instead); the closing asks the
// PSP once more, and the next start settles it: the PSP did not make it
// after all, so the payment is received again and booked today.
TEST_F(VendaPIX, EstornoEmProcessamentoNaoFechaAVendaComOPIXRecebido) {
    fake.RoteiroStatus = {"CONCLUIDA"};
    fake.RoteiroDevolucao = {"EM_PROCESSAMENTO"};
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    dialogs->ExpectMessage("Consulta do estorno: EM PROCESSAMENTO. Tentar consultar novamente?", ui::mrNo);
    venda->EstornarPagamentoPIX();
    venda->cdsPagamento.Post();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 4);
    EXPECT_EQ(V("VALOR_PAGO").AsCurrency(), rtl::Currency());
    Pagamento(1, rtl::Currency(20));
    ASSERT_TRUE(Fechar());
    venda->ValidarFechamento();
    ASSERT_TRUE(venda->GravarVenda());
    const std::string n = V("NUMERO").AsString();
    EXPECT_EQ(ValorSQL("select list(FORMA_PAGAMENTO || ':' || PIX_SITUACAO || ':' || VALOR_RECEBIDO, ' ') from "
                       "(select * from VENDA_AVISTA where NUMERO = " + n + " order by ITEM)"),
              "21:4:0.0000 1:0:20.0000");
    auto movimentos = [&] {
        return ValorSQL("select list(trim(TIPOLANCTO) || ':' || coalesce(CONTA_CREDITO, -CONTA_DEBITO) || ':' || "
                        "cast(VALOR as integer), ' ') from (select * from MOVCONTAS where NUMVENDA = " + n +
                        " order by NUMLANCTO)");
    };
    EXPECT_EQ(movimentos(), "VV:99999:20") << "the PIX being refunded is no receipt";
    venda->LimparVenda();

    // The next start: still in processing, it is kept for the start after;
    // then the PSP says it was not made.
    std::vector<std::string> linhas = venda->RetomarCobrancasPIX();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0], "Venda " + std::to_string(std::stoi(n)) +
                             ": o estorno do PIX de R$ 20,00 continua em processamento no PSP. Ele será conferido "
                             "na próxima abertura.");
    fake.RoteiroDevolucao = {"NAO_REALIZADO"};
    linhas = venda->RetomarCobrancasPIX();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0], "Venda " + std::to_string(std::stoi(n)) +
                             ": o PSP não realizou o estorno do PIX de R$ 20,00. O pagamento continua recebido e foi "
                             "lançado no caixa de hoje.");
    EXPECT_EQ(ValorSQL("select PIX_SITUACAO || ':' || VALOR_RECEBIDO from VENDA_AVISTA where NUMERO = " + n +
                       " and ITEM = 1"),
              "2:20.0000");
    EXPECT_EQ(movimentos(), "VV:99999:20 RV:99999:20");
    EXPECT_TRUE(venda->RetomarCobrancasPIX().empty());
}

// The database server keeps UTC and the shop is in São Paulo: in the
// evening the server's date is already the next day's. The counter's
// connection tells the database the shop's clock, so that a sale made now,
// a PIX of yesterday refunded now and a supply now are all the shop's day
// (a month's last, while the server is on the next month's first: the run
// on that faked clock, quarv_pos_dia_da_loja, meets it).
TEST_F(VendaPIX, OnAServerInUTCTheMoneyOfTheEveningIsTheShopsDay) {
    db::TIBDatabase& bd = dados->BDDados();
    const std::string servidor = ValorSQL("select current_date from RDB$DATABASE");
    // The shop's clock: São Paulo is three hours behind UTC.
    const auto agora = std::chrono::system_clock::now() - std::chrono::hours(3);
    const std::time_t t = std::chrono::system_clock::to_time_t(agora);
    std::tm tm{};
    gmtime_r(&t, &tm);
    const rtl::TDateTime hoje = rtl::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    const std::string loja = rtl::FormatDateTime("yyyy-mm-dd", hoje);
    if (std::getenv("QUARV_DIAS_DIFERENTES")) {
        ASSERT_NE(servidor, loja) << "the faked clock puts them apart";
    }
    EXPECT_EQ(ValorSQL(bd, "select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE"), loja);

    // A sale now.
    fake.RoteiroStatus = {"CONCLUIDA"};
    Pagamento(21, rtl::Currency(20));
    ASSERT_TRUE(Fechar());
    ASSERT_TRUE(venda->GravarVenda());
    const std::string n = V("NUMERO").AsString();
    venda->LimparVenda();
    EXPECT_EQ(ValorSQL("select cast(DATA as varchar(10)) from VENDAS where NUMERO = " + n), loja);
    EXPECT_EQ(ValorSQL("select list(trim(TIPOLANCTO) || ':' || cast(DATA as varchar(10))) from MOVCONTAS where NUMVENDA = " + n),
              "VV:" + loja);

    // A PIX of yesterday, refunded now as the list of charges writes it.
    ExecutarSQL("execute block as begin insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values (9851, 'V', " +
                DataSQL(rtl::IncDay(hoje, -1)) + ", 1, 101, 1); "
                "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, RESPONSAVEL, "
                "PIX_SITUACAO, PIX_TXID) values (9851, 1, 'VV', 21, 30, 99999, 101, 2, 'TXONTEM'); end");
    GravarSituacaoPIXAVista(&bd, 9851, 1, 4, 2);
    EXPECT_EQ(ValorSQL("select list(trim(TIPOLANCTO) || ':' || cast(DATA as varchar(10)), ' ') from (select * from "
                       "MOVCONTAS where NUMVENDA = 9851 order by NUMLANCTO)"),
              "VV:" + rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(hoje, -1)) + " EV:" + loja);

    // A supply now.
    const int l = LancarSuprimento({"", "SUPRIMENTO", "", "", "TROCO", rtl::Currency(50), 101}, &bd);
    EXPECT_EQ(ValorSQL("select cast(DATA as varchar(10)) from MOVCONTAS where NUMLANCTO = " + std::to_string(l)), loja);
}

// Unconfirmed PIX is allowed by default, but the closing asks before it
// goes without its payment.
TEST_F(VendaPIX, FechamentoComPIXNaoPagoPergunta) {
    fake.RoteiroStatus = {"ATIVA"};
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 1);
    dialogs->ExpectMessage("Pagamento PIX não confirmado: R$ 20,00 em 1 cobrança(s)", ui::mrNo);
    EXPECT_THROW(venda->ValidarFechamento(), rtl::EAbort);
    dialogs->ExpectMessage("Pagamento PIX não confirmado: R$ 20,00", ui::mrYes);
    EXPECT_NO_THROW(venda->ValidarFechamento());
}

TEST_F(VendaPIX, RemovidaNaJanelaERecusaDoPSP) {
    fake.RoteiroStatus = {"REMOVIDA_PELO_PSP"};
    EXPECT_EQ(Erro([&] { Pagamento(21, rtl::Currency(20)); }),
              "Pagamento PIX não confirmado. Tente novamente ou selecione outra forma de pagamento.");
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 3);
    EXPECT_TRUE(P("PIX_TXID").AsString().empty());
    EXPECT_TRUE(P("PIX_QRCODE").AsString().empty());
    EXPECT_TRUE(UltimaCriacao().GetObject("devedor") == nullptr);   // no customer document, no debtor

    // The PSP refuses the charge: state 5, the question, No leaves it at 0.
    net::teste::TRespostaTeste recusa;
    recusa.Status = 400;
    recusa.ContentType = "application/json";
    recusa.Corpo = R"({"type":"x","title":"Cobranca invalida","status":400,"detail":"valor"})";
    fake.Proxima(recusa);
    dialogs->ExpectMessage("Erro ao criar cobrança", ui::mrNo);
    venda->ConfirmarPagamento();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 0);
    EXPECT_EQ(janelas, 1);
}

// What an earlier run left, settled at the next start: a sale recorded with
// its charge unpaid follows the PSP (paid since: its row is confirmed with
// the payment's id); a charge paid for a sale that was never recorded (the
// program died) is refunded once; an open one is cancelled; nothing is left
// for the start after.
TEST_F(VendaPIX, AberturaSeguinteConfereAsCobrancasDeixadas) {
    fake.RoteiroStatus = {"ATIVA"};
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 1);
    ASSERT_TRUE(Fechar());
    ASSERT_TRUE(venda->GravarVenda());
    const std::string gravada = V("NUMERO").AsString();
    const std::string txGravada = fake.UltimoTxId();
    venda->LimparVenda();
    // The next sale's charge is shown, and the program dies.
    auto morta = [&](rtl::Currency valor) {
        Abrir();
        Item("P1", 1, valor);
        Pagamento(21, valor);
        const std::string numero = V("NUMERO").AsString();
        venda.reset();
        venda = std::make_unique<TDMVenda>(*dados);
        venda->Pausar = [](int) {};
        venda->ModoImpressaoCupom = [this] { return Modo; };
        venda->MostrarQrCodePIX = [](TFormQrCodePIX& j) { j.tmrConsultaTimer(); };
        return numero;
    };
    const std::string perdida = morta(rtl::Currency(15));
    const std::string txPerdida = fake.UltimoTxId();
    // Both paid since.
    fake.DefinirRoteiroStatus({"CONCLUIDA"});
    const std::vector<std::string> linhas = venda->RetomarCobrancasPIX();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0], "Venda " + std::to_string(std::stoi(gravada)) +
                             ": o PIX de R$ 20,00 gravado sem confirmação foi pago e está confirmado.");
    EXPECT_EQ(linhas[1].find("O PIX de R$ 15,00 (E2E "), 0u) << linhas[1];
    EXPECT_NE(linhas[1].find("foi pago, mas a venda " + std::to_string(std::stoi(perdida)) +
                             " não foi gravada: o valor foi estornado ao pagador."),
              std::string::npos)
        << linhas[1];
    std::map<std::string, testepix::TPSPFalso::TCobrancaFeita> cobrancas;
    for (const auto& c : fake.Cobrancas()) cobrancas[c.TxId] = c;
    EXPECT_EQ(ValorSQL("select PIX_SITUACAO || '|' || PIX_E2E from VENDA_AVISTA where NUMERO = " + gravada),
              "2|" + cobrancas[txGravada].E2E);
    EXPECT_EQ(cobrancas[txGravada].Devolucoes, 0);
    EXPECT_EQ(cobrancas[txPerdida].Devolucoes, 1);
    EXPECT_EQ(ValorSQL("select count(*) from VENDAS where NUMERO = " + perdida), "0");

    // An open charge of a sale never recorded is cancelled at its PSP.
    fake.DefinirRoteiroStatus({"ATIVA"});
    const std::string aberta = morta(rtl::Currency(7));
    const std::string txAberta = fake.UltimoTxId();
    const std::vector<std::string> depois = venda->RetomarCobrancasPIX();
    ASSERT_EQ(depois.size(), 1u);
    EXPECT_EQ(depois[0], "Cobrança PIX de R$ 7,00 da venda " + std::to_string(std::stoi(aberta)) +
                             ", não concluída e não paga: cancelada.");
    for (const auto& c : fake.Cobrancas()) {
        if (c.TxId == txAberta) {
            EXPECT_EQ(c.Status, "REMOVIDA_PELO_USUARIO_RECEBEDOR");
        }
    }
    EXPECT_TRUE(venda->RetomarCobrancasPIX().empty());
}

// A sale paid by PIX whose commit's answer is lost (the connection dropped
// as the server confirmed it): the counter finds the sale kept, says it is
// saved and marks its charge recorded, so that the next start neither asks
// about it nor refunds the payer; the sale and its PIX are booked once.
TEST_F(VendaPIX, VendaCortadaNoCommitGuardaSeuPIXSemEstorno) {
    fake.RoteiroStatus = {"CONCLUIDA"};
    Pagamento(21, rtl::Currency(20));
    ASSERT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    ASSERT_TRUE(Fechar());
    const std::string numero = V("NUMERO").AsString();
    const std::string txid = fake.UltimoTxId();
    bool cortado = false, dentro = false;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction&) {
        if (cortado || dentro) return false;
        rtl::TFlagGuard g(dentro);   // (the query's own commit)
        if (ValorSQL("select count(*) from VENDAS where NUMERO = " + numero) != "1") return false;
        cortado = true;
        return true;
    };
    dialogs->ExpectMessage("mas o servidor a guardou: a venda está gravada", ui::mrOk, ui::mtInformation);
    const bool gravada = venda->GravarVenda();
    db::teste::RespostaDoCommitPerdida() = nullptr;
    ASSERT_TRUE(cortado) << "the sale's commit was never cut";
    EXPECT_TRUE(gravada);
    EXPECT_EQ(ValorSQL("select count(*) || '|' || min(PIX_SITUACAO) || '|' || min(PIX_TXID) from VENDA_AVISTA where "
                       "NUMERO = " + numero),
              "1|2|" + txid);
    for (const TCobrancaPIXLocal& c : TCobrancasPIXLocais().Pendentes())
        EXPECT_NE(c.TxId, txid) << "the terminal's record keeps the charge as not recorded with its sale";
    venda->LimparVenda();
    EXPECT_TRUE(venda->RetomarCobrancasPIX().empty()) << "the next start asks about a charge already recorded";
    for (const auto& c : fake.Cobrancas()) EXPECT_EQ(c.Devolucoes, 0) << c.TxId;
}

// The Shipay provider: the order's reference carries the cash and sale
// numbers, every remaining item goes (a cancelled one leaves a gap), and the
// refund goes to the order.
class VendaShipay : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'parametros.pix.'");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')");
        ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.shipay.url_sandbox', 0, '" +
                    fake.Host() + "')");
        ExecutarSQL("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                    "values (21, 'PIX BALCAO', 'PXB', 1, 0, 99999, '17') matching (CODIGO)");
        TConfiguracaoPIX c;
        fake.PreencherConfiguracao(c);
        c.Gravar(99999, &dados->BDDados());
        LiberarDMIntegracaoPIX();
        DMIntegracaoPIX(&dados->BDDados()).Shipay.HttpSend().AddTrustedAuthorities(TShipayFalso::AutoridadePem());
        dialogs = std::make_shared<ui::TScriptedInteraction>();
        ui::Application().SetInteraction(dialogs);
        venda->MostrarQrCodePIX = [](TFormQrCodePIX& j) { j.tmrConsultaTimer(); };
    }
    void TearDown() override {
        for (const auto& f : dialogs->Failures()) ADD_FAILURE() << f;
        venda.reset();
        LiberarDMIntegracaoPIX();
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'parametros.pix.'");
        VendaTeste::TearDown();
    }
    db::TField& P(const char* c) { return *venda->cdsPagamento.FieldByName(c); }

    TShipayFalso fake;
    std::shared_ptr<ui::TScriptedInteraction> dialogs;
};

TEST_F(VendaShipay, ItemCanceladoReferenciaEEstorno) {
    Abrir();
    Item("P1", 2, rtl::Currency(10));
    Item("P2", 1, rtl::Currency(5));
    Item("P3", 3, rtl::Currency(1));
    ASSERT_TRUE(venda->ExcluirItemVenda(2));
    fake.StatusConsulta = "approved";
    Pagamento(21, rtl::Currency(23));
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 2);
    ASSERT_FALSE(fake.Orders().empty());
    const json::TJSONObject o = json::TJSONObject::Parse(fake.Orders().back());
    const json::TJSONArray& itens = *o.GetArray("items");
    ASSERT_EQ(itens.Count(), 2);
    EXPECT_EQ(itens[0].AsObject().Get("quantity").ToJSON(), "2");
    EXPECT_EQ(itens[0].AsObject().Get("unit_price").ToJSON(), "10");
    EXPECT_EQ(itens[1].AsObject().Get("quantity").ToJSON(), "3");
    const std::string ref = o.GetString("order_ref");
    EXPECT_TRUE(rtl::EndsStr("-1-" + V("NUMERO").AsString() + "-rezo", ref)) << ref;
    EXPECT_EQ(ref.size(), std::string("yymmddhhnnss").size() + 3 + V("NUMERO").AsString().size() + 5);
    const std::string orderId = fake.UltimoOrderId();
    EXPECT_EQ(P("PIX_E2E").AsString(), rtl::StringReplace(orderId, "-", "", rtl::rfReplaceAll));

    dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    venda->EstornarPagamentoPIX();
    EXPECT_EQ(P("PIX_SITUACAO").AsInteger(), 4);
    EXPECT_EQ(fake.Recebidas().back().Caminho, "/order/" + orderId);   // the refund's status queried
    bool estorno = false;
    for (const auto& r : fake.Recebidas())
        estorno = estorno || (r.Metodo == "DELETE" && r.Caminho == "/order/" + orderId + "/refund");
    EXPECT_TRUE(estorno);
}

}  // namespace
