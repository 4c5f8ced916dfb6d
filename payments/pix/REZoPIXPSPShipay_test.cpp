// The Shipay order documents and client against a fake order API on
// loopback: each rewrite of the standard calls, the order built from a
// charge request, the answers read back, tokens and errors.
#include <gtest/gtest.h>

#include <cstdlib>

#include "payments/pix/REZoPIXPSPShipay.h"
#include "payments/pix/testing/ShipayFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;
using quarv::testepix::TShipayFalso;

namespace {

// A status text that isn't known still converts, but to a value whose text is empty. Of the seven
// texts, "outro" is the only one expected to come back empty, and "PendingV" shows that letter
// case doesn't matter.
TEST(ShipayEsquemas, StatusDatasEItens) {
    const struct {
        const char* Texto;
        TREZoPIXStatusCobranca Cobranca;
    } casos[] = {{"pending", TREZoPIXStatusCobranca::stcATIVA},
                 {"PendingV", TREZoPIXStatusCobranca::stcATIVA},
                 {"approved", TREZoPIXStatusCobranca::stcCONCLUIDA},
                 {"expired", TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP},
                 {"refund_pending", TREZoPIXStatusCobranca::stcCONCLUIDA},
                 {"partial_refunded", TREZoPIXStatusCobranca::stcNENHUM},
                 {"outro", TREZoPIXStatusCobranca::stcNENHUM}};
    for (const auto& c : casos) {
        TShipayOrderBase b;
        b.status = StringToShipayOrderStatus(c.Texto);
        EXPECT_EQ(ShipayOrderStatusToString(b.status).empty(), std::string(c.Texto) == "outro") << c.Texto;
    }
    // Two notations are accepted: ISO with milliseconds and "Z", and day first with no
    // milliseconds. The "Z" causes no shift to the station's zone, so 10:20:30.456 stays as
    // written. Empty text gives zero instead of an error.
    EXPECT_EQ(ShipayTextToDateTime("2024-01-31T10:20:30.456Z"), rtl::EncodeDateTime(2024, 1, 31, 10, 20, 30, 456));
    EXPECT_EQ(ShipayTextToDateTime("31/01/2024 10:20:30"), rtl::EncodeDateTime(2024, 1, 31, 10, 20, 30, 0));
    EXPECT_EQ(double(ShipayTextToDateTime("")), 0);

    TShipayOrderInfo i;
    // In the same answer "balance" is a whole number of cents while "total_order" is in units, so
    // 1234 and 12.34 are the same amount. Writing the object back must give cents again, or the
    // balance would change a hundredfold on a round trip.
    i.SetAsJSON(R"({"order_id":"x","status":"approved","balance":1234,"total_order":12.34})");
    EXPECT_EQ(i.balance, rtl::Currency::FromDouble(12.34));   // cents
    EXPECT_NE(i.AsJSON().find(R"("balance":1234)"), std::string::npos);

    TShipayOrder o;
    o.Setwallet("  PIX ");
    EXPECT_EQ(o.wallet(), "pix");
    // The check digits are verified on assignment: 111444777 calls for 35, so 00 throws. An
    // accepted document is stored as digits only, without the dots and the dash.
    EXPECT_THROW(o.buyer.Setcpf_cnpj("111.444.777-00"), EREZoPixException);
    o.buyer.Setcpf_cnpj("111.444.777-35");
    EXPECT_EQ(o.buyer.cpf_cnpj(), "11144477735");
}

// Each test runs on a new instance of this fixture, so the fake API, the client, its token and its
// loaded wallets start afresh. Tests steer the fake through its public fields and move time by
// assigning relogio.
class ShipayNoFalso : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = xml::teste::PastaTeste("pix_shipay");
        // The environment and the address go together: URLProducao is pointed at the fake below,
        // so the client has to run in production to reach it.
        cd.Ambiente = TREZoPixCDAmbiente::ambProducao;
        cd.ArqLOG = pasta + "/" + rtl::teste::CasoDeTeste() + ".log";
        cd.NivelLog = 4;
        psp.URLProducao = fake.Host();
        // The fake presents a certificate from its own test authority, which the client has to
        // trust before the first request.
        psp.HttpSend().AddTrustedAuthorities(TShipayFalso::AutoridadePem());
        psp.AccessKey = fake.AccessKey;
        psp.SetSecretKey(fake.SecretKey);
        psp.SetClientID(fake.ClientID);
        // The clock is read through the fixture at each call, not copied once, so a later change
        // to relogio reaches the token's validity and the expiration arithmetic.
        psp.Agora = [this] { return relogio; };
        cd.SetPSP(&psp);
    }
    void TearDown() override {
        std::string todos;
        for (const auto& q : fake.Recebidas()) todos += q.Metodo + " " + q.Caminho + "\n" + q.Corpo + "\n\n";
        rtl::teste::GuardarAmostra("pix", "shipay-pedidos.txt", todos);
    }
    // Fills the client's own request object and returns a reference to it, so a test can append
    // items before creating the charge. It is cleared first because one test creates several
    // charges and old additional information would leak into the next. An empty ref leaves
    // "order_ref" out altogether, which the error test relies on.
    TREZoPIXCobSolicitada& Pedido(const std::string& ref, rtl::Currency valor = rtl::Currency(30)) {
        TREZoPIXCobSolicitada& s = psp.epCob().CobSolicitada;
        s.Clear();
        s.calendario.expiracao = 600;
        s.valor.original = valor;
        s.devedor.Setcpf("11144477735");
        s.devedor.Setnome("Cliente Final");
        if (!ref.empty()) {
            TREZoPIXInfoAdicional* i = s.infoAdicionais.New();
            i->Setnome("order_ref");
            i->Setvalor(ref);
        }
        return s;
    }
    static void Item(TREZoPIXCobSolicitada& s, const std::string& nome, const std::string& valor) {
        TREZoPIXInfoAdicional* i = s.infoAdicionais.New();
        i->Setnome(nome);
        i->Setvalor(valor);
    }
    // Gives the first entry with that name. The marker for a missing name keeps it apart from an
    // entry whose value is empty.
    std::string Info(const TREZoPIXInfoAdicionalArray& a, const std::string& nome) {
        for (int i = 0; i < a.Count(); ++i)
            if (a[i].nome() == nome) return a[i].valor();
        return "(ausente)";
    }

    std::string pasta;
    TShipayFalso fake;
    TREZoPixCD cd;
    TREZoPSPShipay psp;
    rtl::TDateTime relogio = rtl::EncodeDateTime(2026, 12, 17, 10, 0, 0, 0);
};

TEST_F(ShipayNoFalso, PedidoComItensEReferencia) {
    TREZoPIXCobSolicitada& s = Pedido("ABC-REZO", rtl::Currency(30));
    // Items as the counter writes them (a JSON object), with the gap a
    // cancelled item leaves, and one in lines.
    Item(s, "item_3", R"({"ean": "", "item_title": "CAL 20KG", "quantity": 2.5, "sku": "SC", "unit_price": 4})");
    // Added after item_3 but expected first in the order: the number in the name decides the
    // position, not the order of insertion.
    Item(s, "item_1", R"({"ean": "7891234567895", "item_title": "AREIA", "quantity": 1, "sku": "M3", "unit_price": 10})");
    // Number 10 must come after 3, which a plain text sort would reverse. The line form also takes
    // a decimal comma, so "2,5" becomes 2.5 in the order.
    Item(s, "item_10", "ean=\nitem_title=BRITA\nquantity=2\nsku=UN\nunit_price=2,5");
    ASSERT_TRUE(psp.epCob().CriarCobrancaImediata("QUARV0000000000000000000000001"))
        << psp.epCob().Problema().detail;
    // Entry 0 is the token request, so the checks start at 1.
    const auto r = fake.Recebidas();
    EXPECT_EQ(r[1].Metodo + " " + r[1].Caminho, "GET /v1/wallets");
    EXPECT_EQ(r[2].Metodo + " " + r[2].Caminho, "POST /order");   // the txid dropped
    const json::TJSONObject o = json::TJSONObject::Parse(fake.Orders().back());
    EXPECT_EQ(o.GetString("order_ref"), "ABC-REZO");
    EXPECT_EQ(o.GetString("wallet"), "pix");
    // The total comes from the charge's value and not from the items, which add up to 25 (1 x 10 +
    // 2.5 x 4 + 2 x 2.5).
    EXPECT_EQ(o.Get("total").ToJSON(), "30");
    EXPECT_EQ(o.GetObject("buyer")->GetString("cpf_cnpj"), "11144477735");
    const json::TJSONArray& itens = *o.GetArray("items");
    ASSERT_EQ(itens.Count(), 3);
    EXPECT_EQ(itens[0].AsObject().GetString("item_title"), "AREIA");
    EXPECT_EQ(itens[1].AsObject().GetString("item_title"), "CAL 20KG");
    EXPECT_EQ(itens[1].AsObject().Get("quantity").ToJSON(), "2.5");
    EXPECT_EQ(itens[2].AsObject().GetString("item_title"), "BRITA");
    EXPECT_EQ(itens[2].AsObject().Get("unit_price").ToJSON(), "2.5");

    const TREZoPIXCobGerada& g = psp.epCob().CobGerada;
    // The charge's txid is the order id without its hyphens, not the txid passed to the call.
    // Later queries depend on this, since the order id is rebuilt from it.
    EXPECT_EQ(g.txId(), rtl::StringReplace(fake.UltimoOrderId(), "-", "", rtl::rfReplaceAll));
    // The 600 seconds asked for by Pedido do not come back: an answer without an expiration date
    // is read as one hour.
    EXPECT_EQ(g.calendario.expiracao, 3600);   // no expiration date
    EXPECT_EQ(PixDateTimeToText(g.calendario.criacao, g.calendario.criacao_Bias),
              PixDateTimeToText(rtl::LocalToUTC(relogio), 0))
        << "created at the station's instant, in UTC as the charge writes it";
    EXPECT_EQ(g.status, TREZoPIXStatusCobranca::stcATIVA);
    EXPECT_EQ(g.location, "127.0.0.1/shipay/" + fake.UltimoOrderId());
    // The order id is also kept with its hyphens, as the order API wrote it.
    EXPECT_EQ(Info(g.infoAdicionais, "order_id"), fake.UltimoOrderId());
    EXPECT_EQ(Info(g.infoAdicionais, "pix_psp"), "Banco Falso");
    EXPECT_EQ(Info(g.infoAdicionais, "order_ref"), "ABC-REZO");
    EXPECT_EQ(g.devedor.cpf(), "11144477735");
    rtl::teste::GuardarAmostra("pix", "shipay-order.json", fake.Orders().back());

    // A lower-case reference gets the suffix; no items: the default one.
    fake.ComExpiracao = true;
    Pedido("abc");
    ASSERT_TRUE(psp.epCob().CriarCobrancaImediata());
    const json::TJSONObject o2 = json::TJSONObject::Parse(fake.Orders().back());
    EXPECT_EQ(o2.GetString("order_ref"), "abc-rezo");
    // The default item carries the charge's whole value as its unit price, so an order without
    // items still has one line worth 30.
    const json::TJSONObject& padrao = (*o2.GetArray("items"))[0].AsObject();
    EXPECT_EQ(padrao.GetString("item_title"), "Item Vendido");
    EXPECT_EQ(padrao.GetString("sku"), "00001");
    EXPECT_EQ(padrao.Get("unit_price").ToJSON(), "30");
    const std::string ean = padrao.GetString("ean");
    // The last digit is the EAN-13 check digit: 2 x 1 + 1 x 3 = 5, and 5 more completes the ten.
    EXPECT_EQ(ean, "2000010000005");
    // An independent library confirms the code. This needs python3 with the stdnum module on the
    // machine; without it the command returns non-zero and the test fails.
    EXPECT_EQ(std::system(("/usr/bin/python3 -c \"from stdnum import ean; ean.validate('" + ean + "')\"").c_str()), 0);
    EXPECT_EQ(psp.epCob().CobGerada.calendario.expiracao, 1800);   // 10:30 against 10:00
    // The clock has not moved, so the second order reuses the token as well as the wallets.
    EXPECT_EQ(fake.Recebidas().size(), 4u);   // token, wallets (once), two orders

    // An expiry given with its offset is that instant, whatever the
    // station's zone: half an hour after the station's 10:00 in UTC and in
    // São Paulo's offset.
    const rtl::TDateTime utc = rtl::LocalToUTC(rtl::IncMinute(relogio, 30));
    // The bias is in minutes to add to reach UTC, so a text three hours behind UTC goes with 180.
    // Both texts name one instant and must give the same 1800 seconds.
    for (const std::string& expira : {PixDateTimeToText(utc, 0), PixDateTimeToText(rtl::IncHour(utc, -3), 180)}) {
        fake.Expiracao = expira;
        Pedido("abc");
        ASSERT_TRUE(psp.epCob().CriarCobrancaImediata()) << expira;
        EXPECT_EQ(psp.epCob().CobGerada.calendario.expiracao, 1800) << expira;
    }
}

TEST_F(ShipayNoFalso, ConsultasEstornoCancelamentoEListas) {
    // Makes the fake refuse these orders on "/order", which forces the second attempt on "/orderv"
    // checked below.
    fake.PedidosComVencimento = true;
    Pedido("R1");
    ASSERT_TRUE(psp.epCob().CriarCobrancaImediata());
    // Copied now because CobGerada is filled again by the later calls.
    const std::string txid = psp.epCob().CobGerada.txId();
    const std::string orderId = fake.UltimoOrderId();
    fake.StatusConsulta = "approved";
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid)) << psp.epCob().Problema().detail;
    auto r = fake.Recebidas();
    EXPECT_EQ(r[r.size() - 2].Caminho, "/order/" + orderId);   // the 32 characters in GUID form
    EXPECT_EQ(r.back().Caminho, "/orderv/" + orderId);         // answered 400: a due-date order
    const TREZoPIXCobCompleta& c = psp.epCob().CobCompleta;
    EXPECT_EQ(c.status, TREZoPIXStatusCobranca::stcCONCLUIDA);
    ASSERT_EQ(c.pix.Count(), 1);
    const std::string e2e = c.pix[0].endToEndId();
    // The payment's end-to-end id is the order id in its 32-character form, not the wallet's id.
    // That lets a refund or a Pix query, which receive only this id, find the order. The wallet's
    // own id is kept in the additional information.
    EXPECT_EQ(e2e, rtl::StringReplace(orderId, "-", "", rtl::rfReplaceAll));
    EXPECT_EQ(c.pix[0].valor, rtl::Currency(30));
    EXPECT_EQ(Info(c.infoAdicionais, "wallet_payment_id").substr(0, 1), "E");

    // The refund goes to the order; its answer must be that order's.
    TREZoPIXDevolucaoSolicitada& d = psp.epPix().DevolucaoSolicitada;
    d.valor = rtl::Currency(30);
    // The return id "qualquer" appears in neither the path nor the body: the order API gets just
    // the order and the amount.
    ASSERT_TRUE(psp.epPix().SolicitarDevolucaoPix(e2e, "qualquer")) << psp.epPix().Problema().detail;
    r = fake.Recebidas();
    EXPECT_EQ(r.back().Metodo + " " + r.back().Caminho, "DELETE /order/" + orderId + "/refund");
    EXPECT_EQ(r.back().Corpo, R"({"amount":30})");
    EXPECT_EQ(psp.epPix().Devolucao.status, TREZoPIXStatusDevolucao::stdDEVOLVIDO);
    fake.StatusEstorno = "partial_refunded";
    psp.epPix().DevolucaoSolicitada.valor = rtl::Currency(10);
    ASSERT_TRUE(psp.epPix().SolicitarDevolucaoPix(e2e, "qualquer"));
    // A refund of 10 out of 30 leaves the order "partial_refunded", which is reported as still in
    // process and not as returned.
    EXPECT_EQ(psp.epPix().Devolucao.status, TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO);
    fake.OrderIdDoEstorno = "outro-pedido";
    psp.epPix().DevolucaoSolicitada.valor = rtl::Currency(10);
    try {
        psp.epPix().SolicitarDevolucaoPix(e2e, "qualquer");
        FAIL();
    } catch (const EREZoPixException& e) {
        // An answer about another order throws instead of returning false, so its status can't be
        // taken for this refund's.
        EXPECT_STREQ(e.what(), "order_id diferente do informado");
    }
    fake.StatusConsulta = "refunded";
    // Orders are answered on "/order" again, so the Pix query below ends there without a second
    // attempt.
    fake.PedidosComVencimento = false;
    Pedido("R2");
    ASSERT_TRUE(psp.epCob().CriarCobrancaImediata());
    const std::string outro = fake.UltimoOrderId();
    ASSERT_TRUE(psp.epPix().ConsultarPix(rtl::StringReplace(outro, "-", "", rtl::rfReplaceAll)));
    EXPECT_EQ(fake.Recebidas().back().Caminho, "/order/" + outro);
    ASSERT_EQ(psp.epPix().Pix.devolucoes.Count(), 1);
    EXPECT_EQ(psp.epPix().Pix.devolucoes[0].status, TREZoPIXStatusDevolucao::stdDEVOLVIDO);
    EXPECT_EQ(psp.epPix().Pix.devolucoes[0].motivo(), "Estorno efetuado");

    // Cancelling: "DELETE" on the order, without a body.
    psp.epCob().CobRevisada.Clear();
    // This status is what turns the revision of a charge into a cancellation of the order.
    psp.epCob().CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    ASSERT_TRUE(psp.epCob().RevisarCobrancaImediata(rtl::StringReplace(outro, "-", "", rtl::rfReplaceAll)));
    EXPECT_EQ(fake.Recebidas().back().Metodo + " " + fake.Recebidas().back().Caminho, "DELETE /order/" + outro);
    EXPECT_TRUE(fake.Recebidas().back().Corpo.empty());
    // The status comes from the order's answer, so it differs from the one requested above.
    EXPECT_EQ(psp.epCob().CobGerada.status, TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP);

    // The list: dates converted, the document and status filters dropped.
    fake.StatusConsulta = "partial_refunded";
    ASSERT_TRUE(psp.epCob().ConsultarCobrancas(PixTextToDateTime("2024-01-31T10:00:00.000Z"),
                                               rtl::EncodeDateTime(2024, 2, 1, 18, 0, 0, 0), "11144477735", true,
                                               TREZoPIXStatusCobranca::stcATIVA, 1, 50));
    const auto q = fake.Recebidas().back();
    EXPECT_EQ(q.Caminho, "/orders/list");
    // The milliseconds and the "Z" are dropped and the hour is left as it was.
    EXPECT_EQ(q.Parametro("start_date"), "2024-01-31T10:00:00");
    EXPECT_EQ(q.Parametro("end_date"), "2024-02-01T18:00:00");
    // The page number goes out unchanged as the offset; it is not multiplied by the page size.
    EXPECT_EQ(q.Parametro("offset"), "1");
    EXPECT_EQ(q.Parametro("limit"), "50");
    for (const char* fora : {"cpf", "cnpj", "locationPresente", "status", "inicio"})
        EXPECT_TRUE(q.Parametro(fora).empty()) << fora;
    ASSERT_EQ(psp.epCob().CobsConsultadas.cobs.Count(), 2);
    // The filter asked for active charges, yet these have no status of a charge: the filter is
    // neither sent nor applied to the answer.
    EXPECT_EQ(psp.epCob().CobsConsultadas.cobs[0].status, TREZoPIXStatusCobranca::stcNENHUM);
    EXPECT_EQ(psp.epCob().CobsConsultadas.cobs[0].calendario.expiracao, 3600);
}

TEST_F(ShipayNoFalso, ErrosETokens) {
    // No reference.
    Pedido("");
    // Neither a reference nor a txid is given here, and either would do according to the message.
    // FAIL leaves the whole test, so the later cases run only if the exception came.
    try {
        psp.epCob().CriarCobrancaImediata();
        FAIL();
    } catch (const EREZoPixException& e) {
        EXPECT_STREQ(e.what(), "\"order_ref\" ou \"txid\" não informado");
    }
    // A buyer with an invalid CPF or CNPJ, as the order builder reads it.
    try {
        psp.PedidoParaOrder(R"({"calendario":{"expiracao":60},"devedor":{"cpf":"11144477700","nome":"X"},)"
                            R"("valor":{"original":"1.00"},"infoAdicionais":[{"nome":"order_ref","valor":"A"}]})");
        FAIL();
    } catch (const EREZoPixException& e) {
        EXPECT_STREQ(e.what(), "CPF inválido: 11144477700");
    }
    TShipayBuyer b;
    try {
        // Fourteen digits are judged as a CNPJ, whose check digits here would be 81. The message
        // repeats the text as it was given, punctuation included.
        b.Setcpf_cnpj("11.222.333/0001-00");
        FAIL();
    } catch (const EREZoPixException& e) {
        EXPECT_STREQ(e.what(), "CNPJ inválido: 11.222.333/0001-00");
    }
    // No wallets.
    fake.Carteiras.clear();
    Pedido("X2");
    try {
        psp.epCob().CriarCobrancaImediata();
        FAIL();
    } catch (const EREZoPixHttpException& e) {
        // This failure is an EREZoPixHttpException, while a missing reference or a bad document is
        // caught as EREZoPixException.
        EXPECT_STREQ(e.what(), "Nenhuma Carteira associada a essa conta");
    }
    // A wallet named by the request needs none; the token lasts 4 hours,
    // then the refresh token renews it.
    fake.Carteiras = {"picpay"};
    TREZoPIXCobSolicitada& c = Pedido("X3");
    Item(c, "wallet", "PicPay");
    ASSERT_TRUE(psp.epCob().CriarCobrancaImediata());
    EXPECT_EQ(json::TJSONObject::Parse(fake.Orders().back()).GetString("wallet"), "picpay");
    // Counted from the client's clock: a token obtained at 10:00 is valid until 14:00.
    EXPECT_EQ(psp.ValidadeToken(), rtl::IncHour(relogio, 4));
    EXPECT_EQ(fake.Autenticacoes(), 1);
    // One second past the validity, 14:00:01, is enough for the next call to renew. The count of
    // authentications staying at 1 shows that the credentials were not sent again.
    relogio = rtl::IncSecond(rtl::IncHour(relogio, 4), 1);
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(psp.epCob().CobGerada.txId()));
    EXPECT_EQ(fake.Renovacoes(), 1);
    EXPECT_EQ(fake.Autenticacoes(), 1);
    // Error answers with "message": code and message.
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata("00000000000000000000000000000000"));
    // An error answer to a query makes the call return false and fills Problema, unlike the cases
    // above, which throw.
    EXPECT_EQ(psp.epCob().Problema().status, 404);
    EXPECT_EQ(psp.epCob().Problema().detail, "Order not found");
    EXPECT_TRUE(psp.epCob().Problema().title.empty());
    // Wrong credentials.
    TREZoPSPShipay outro;
    // This second client gets an address and the authority but no keys.
    TREZoPixCD cd2;
    cd2.Ambiente = TREZoPixCDAmbiente::ambProducao;
    outro.URLProducao = fake.Host();
    outro.HttpSend().AddTrustedAuthorities(TShipayFalso::AutoridadePem());
    cd2.SetPSP(&outro);
    try {
        // Loading the wallets needs a token first, so the error names the authentication address
        // and not the one for wallets.
        outro.GetWallets();
        FAIL();
    } catch (const EREZoPixHttpException& e) {
        EXPECT_EQ(std::string(e.what()), "Erro HTTP: 401, Metodo: POST, URL: " + fake.Host() + "/pdvauth");
    }
    // The log was written at level 4 through authentication, renewal and errors, and the secret
    // key must appear nowhere in it.
    EXPECT_EQ(rtl::ReadFileBytes(cd.ArqLOG).find(fake.SecretKey), std::string::npos);
}

}  // namespace
