// The MercadoPago documents and client: the payments API behind the
// central bank's operations, against a fake payments API on loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "payments/pix/REZoPIXPSPMercadoPago.h"
#include "payments/pix/testing/MercadoPagoFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;
using quarv::testepix::TMercadoPagoFalso;

namespace {

// The JSON forms are checked with no server: the amount 12.3 goes out as a bare number, the
// payment method is written though this test never sets it, and fields left empty, such as the
// payer's identification, do not appear at all.
TEST(MercadoPagoEsquemas, FormasDoJSON) {
    TMercadoPagoPaymentRequest pedido;
    pedido.transactionAmount = rtl::Currency::FromDouble(12.3);
    pedido.payer.email = "a@b.com";
    EXPECT_EQ(pedido.AsJSON(), R"({"transaction_amount":12.3,"payment_method_id":"pix","payer":{"email":"a@b.com"}})");

    TMercadoPagoPayment p;
    // The answer is deliberately uneven: the id is a JSON number but is kept as text, and the
    // status has spaces around it and capitals, yet must still be read as approved. A reader that
    // compared the word exactly would give mpsNone here.
    p.SetAsJSON(R"({"id":1325410001,"status":" APPROVED ","transaction_amount":7,"date_created":"2026-12-17T09:00:00.000Z",
                   "refunds":[{"id":5,"amount":2.5,"status":"in_process","date_created":"2026-12-17T10:00:00.000Z"}]})");
    EXPECT_EQ(p.id, "1325410001");
    EXPECT_EQ(p.status, TMercadoPagoPaymentStatus::mpsApproved);
    EXPECT_EQ(p.transactionAmount, rtl::Currency(7));
    ASSERT_EQ(p.refunds.Count(), 1);
    EXPECT_EQ(p.refunds[0].status, TMercadoPagoRefundStatus::mrsInProcess);
    EXPECT_EQ(p.refunds[0].dataCreated, rtl::EncodeDateTime(2026, 12, 17, 10, 0, 0, 0));
    // The date must survive a round trip: it was read from text with three decimals and "Z", and
    // is written again in the same form.
    EXPECT_NE(p.refunds[0].AsJSON().find(R"("date_created":"2026-12-17T10:00:00.000Z")"), std::string::npos);
    EXPECT_EQ(StringToMercadoPagoIdentificationType("cnpj"), TMercadoPagoPayerIdentificationType::mitCNPJ);
    // An unknown status word gives mpsNone instead of an exception, so a word the provider adds
    // later does not by itself break the reading of a payment.
    EXPECT_EQ(StringToMercadoPagoPaymentStatus("desconhecido"), TMercadoPagoPaymentStatus::mpsNone);

    TMercadoPagoRefundRequest zero;
    // A refund request whose amount is zero writes no amount field, so a caller that forgets the
    // value sends an empty object and not "amount":0. The error document below does the opposite
    // and writes its empty fields.
    EXPECT_EQ(zero.AsJSON(), "{}");
    TMercadoPagoError erro;
    EXPECT_EQ(erro.AsJSON(), R"({"message":"","error":"","status":0})");
    TMercadoPagoPaymentPayerIdentification id;
    id.type_ = TMercadoPagoPayerIdentificationType::mitCPF;
    EXPECT_EQ(id.AsJSON(), R"({"identification":{"type":"CPF","number":""}})");
}

// Joins the client under test to a fake payments API. SetUp points the client at the fake, gives
// it the token and a fixed clock, and only then hands it to the component; each test works through
// the endpoints and reads what the fake received. The fake is declared before the client, so it is
// destroyed after it.
class MercadoPagoNoFalso : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = xml::teste::PastaTeste("pix_mercadopago");
        cd.Ambiente = TREZoPixCDAmbiente::ambProducao;
        // Several tests read this log back: the order of the query, the payment passed over and
        // the absence of the token are all checked in it, so changing the path or the level
        // affects them.
        cd.ArqLOG = pasta + "/PIXCD.log";
        cd.NivelLog = 4;
        psp.URLBase = fake.Host();
        psp.HttpSend().AddTrustedAuthorities(TMercadoPagoFalso::AutoridadePem());
        psp.SetAccessToken(fake.AccessToken);
        // The client asks this function for the time, so expiries are computed from relogio and
        // can be compared exactly. The lambda reads the member at each call, so it follows any
        // change made to it.
        psp.Agora = [this] { return relogio; };
        UmRelogio();
        // Counts the authentications, which lets a test tell a session that was kept from one that
        // was opened again after a refusal.
        psp.OnDepoisAutenticar = [this](const std::string&, rtl::TDateTime) { ++autenticacoes; };
        cd.SetPSP(&psp);
    }
    void TearDown() override {
        json::TJSONArray a;
        for (const auto& q : fake.Recebidas()) {
            json::TJSONObject& o = a.AddObject();
            o.AddPair("metodo", q.Metodo);
            o.AddPair("caminho", q.Caminho);
            o.AddPair("corpo", q.Corpo);
        }
        rtl::teste::GuardarAmostra("pix", "mercadopago-pedidos.json", a.ToJSON());
        rtl::teste::GuardarAmostra("pix", "mercadopago-trace.log", rtl::ReadFileBytes(cd.ArqLOG));
    }
    // The fake creates its payments at the station's clock (the instant of
    // relogio in the machine's zone now), in the provider's offset; minutos
    // after it.
    void UmRelogio(int minutos = 0) {
        // Local time becomes UTC, then 240 minutes are taken off to get the clock time at
        // "-04:00", the offset the second argument writes. With the machine at UTC-3, 10:00 is
        // 13:00 UTC and the text says 09:00-04:00; with minutos at 90 it says 10:30-04:00. It must
        // be called again whenever TZ changes, since the conversion uses the zone in force.
        fake.Criacao = PixDateTimeToText(rtl::IncMinute(rtl::LocalToUTC(relogio), minutos - 240), 240);
    }
    bool Criar(rtl::Currency valor, int expiracao = 3600) {
        TREZoPIXCobSolicitada& s = psp.epCob().CobSolicitada;
        // The request object belongs to the endpoint and lives on between calls, so it is cleared
        // before it is filled; otherwise a second charge could carry fields of the first. A
        // refusal by the provider comes back as false, while an answer that cannot be accepted
        // leaves as an exception.
        s.Clear();
        s.Setchave("11222333000181");
        s.calendario.expiracao = expiracao;
        s.valor.original = valor;
        s.devedor.Setcpf("11144477735");
        s.devedor.Setnome("Cliente Final");
        return psp.epCob().CriarCobrancaImediata();
    }

    std::string pasta;
    TMercadoPagoFalso fake;
    TREZoPixCD cd;
    TREZoPSPMercadoPago psp;
    int autenticacoes = 0;
    rtl::TDateTime relogio = rtl::EncodeDateTime(2026, 12, 17, 10, 0, 0, 0);
};

// The expiry is the true instant one hour ahead, whatever the machine's zone.
TEST_F(MercadoPagoNoFalso, CriacaoEmQualquerFuso) {
    const char* antes = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned. After the
    // loop that pointer serves only to tell whether TZ existed.
    const std::string tzAntes = antes ? antes : "";
    std::vector<std::string> chaves;
    // In this notation the number is what is added to local time to reach UTC, so "BRT3" is three
    // hours behind and "JST-9" nine ahead. At 10:00 local the expiry is 14:00, 02:00 and 11:00
    // UTC, written as 10:00, 22:00 of the day before and 07:00 at "-04:00".
    for (const char* tz : {"BRT3", "JST-9", "UTC0"}) {
        SCOPED_TRACE(tz);
        setenv("TZ", tz, 1);
        // Changing the variable is not enough: tzset makes the C library read it again. The fake's
        // creation time is then recomputed in the new zone, before the charge is made.
        tzset();
        UmRelogio();
        ASSERT_TRUE(Criar(rtl::Currency(50))) << psp.epCob().Problema().detail;
        const auto q = fake.Recebidas().back();
        EXPECT_EQ(q.Metodo + " " + q.Caminho, "POST /v1/payments");
        const json::TJSONObject corpo = json::TJSONObject::Parse(q.Corpo);
        EXPECT_EQ(json::TJSONObject::Parse(q.Corpo).Get("transaction_amount").ToJSON(), "50");
        EXPECT_EQ(corpo.GetObject("payer")->GetObject("identification")->GetString("type"), "CPF");
        const std::string expira = corpo.GetString("date_of_expiration");
        // This has to hold before the next step, which adds a fixed 4 hours to reach UTC and would
        // give a wrong instant for any other offset.
        ASSERT_TRUE(rtl::EndsStr("-04:00", expira)) << expira;
        // Clock time plus 4 hours is UTC.
        const rtl::TDateTime utc = rtl::IncHour(PixTextToDateTime(expira), 4);
        EXPECT_EQ(utc, rtl::IncHour(rtl::LocalToUTC(relogio), 1)) << expira;
        chaves.push_back(q.Cabecalho("X-Idempotency-Key"));

        const TREZoPIXCobGerada& g = psp.epCob().CobGerada;
        // The payment's id takes the place of the txid, so the later queries, refunds and
        // cancellations go by the id the provider gave.
        EXPECT_EQ(g.txId(), fake.UltimoId());
        EXPECT_EQ(g.status, TREZoPIXStatusCobranca::stcATIVA);
        EXPECT_EQ(g.location, "127.0.0.1/mp/qr/" + fake.UltimoId());
        EXPECT_TRUE(rtl::StartsStr("000201", g.pixCopiaECola));
    }
    // An unset TZ and an empty one are different states to the C library, so the variable is
    // removed, not emptied, when it did not exist before.
    if (antes) setenv("TZ", tzAntes.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    ASSERT_EQ(chaves.size(), 3u);
    // Two creations must not share an idempotency key, or the provider could take the second
    // charge for a repeat of the first and answer with the old payment.
    EXPECT_NE(chaves[0], chaves[1]);
    // Python's uuid.UUID raises on text that is no UUID, which ends the command with a status
    // other than 0; one bad key among the three is enough to fail.
    const std::string cmd = "python3 -c \"import sys, uuid; [uuid.UUID(a) for a in sys.argv[1:]]\" " + chaves[0] +
                            " " + chaves[1] + " " + chaves[2];
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Follows one payment from pending to paid and refunded, then a second one to its cancellation.
// The lists at the end depend on both: two charges in the period, of which only the first was
// paid.
TEST_F(MercadoPagoNoFalso, ConsultaEstornoListasECancelamento) {
    ASSERT_TRUE(Criar(rtl::Currency(50)));
    const std::string id = psp.epCob().CobGerada.txId();
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(id));
    EXPECT_EQ(psp.epCob().CobCompleta.status, TREZoPIXStatusCobranca::stcATIVA);
    EXPECT_EQ(psp.epCob().CobCompleta.pix.Count(), 0);
    fake.ProximoStatus = "approved";
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(id));
    EXPECT_EQ(psp.epCob().CobCompleta.status, TREZoPIXStatusCobranca::stcCONCLUIDA);
    ASSERT_EQ(psp.epCob().CobCompleta.pix.Count(), 1);
    EXPECT_EQ(psp.epCob().CobCompleta.pix[0].valor, rtl::Currency(50));
    EXPECT_EQ(psp.epCob().CobCompleta.calendario.expiracao, 3600);
    const std::string e2e = psp.epCob().CobCompleta.pix[0].endToEndId();
    // The payment's id also stands in for the end-to-end id, which is why the refund calls below
    // can build the payment's path from e2e alone.
    EXPECT_EQ(e2e, id);

    // The refund, its query and the PIX with it.
    TREZoPIXDevolucaoSolicitada& d = psp.epPix().DevolucaoSolicitada;
    d.valor = rtl::Currency(50);
    // The caller's own refund id, "D" and the payment's id, appears in neither the path nor the
    // body sent. The provider numbers the refund itself, so the queries that follow must use the
    // id read from the answer.
    ASSERT_TRUE(psp.epPix().SolicitarDevolucaoPix(e2e, "D" + e2e)) << psp.epPix().Problema().detail;
    auto q = fake.Recebidas().back();
    EXPECT_EQ(q.Metodo + " " + q.Caminho, "POST /v1/payments/" + id + "/refunds");
    EXPECT_EQ(q.Corpo, R"({"amount":50})");
    const std::string rid = psp.epPix().Devolucao.id();
    EXPECT_EQ(rid, "9001");
    EXPECT_EQ(psp.epPix().Devolucao.status, TREZoPIXStatusDevolucao::stdDEVOLVIDO);
    fake.StatusReembolso = "in_process";
    ASSERT_TRUE(psp.epPix().ConsultarDevolucaoPix(e2e, rid));
    EXPECT_EQ(fake.Recebidas().back().Caminho, "/v1/payments/" + id + "/refunds/" + rid);
    EXPECT_EQ(psp.epPix().Devolucao.status, TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO);
    EXPECT_EQ(psp.epPix().Devolucao.valor, rtl::Currency(50));
    // A status of the provider's that no word of the central bank's tells,
    // and one it never documented: neither made nor refused, its word kept.
    for (const char* status : {"authorized", "waiting_bank"}) {
        fake.StatusReembolso = status;
        ASSERT_TRUE(psp.epPix().ConsultarDevolucaoPix(e2e, rid));
        EXPECT_EQ(psp.epPix().Devolucao.status, TREZoPIXStatusDevolucao::stdDESCONHECIDO) << status;
        EXPECT_EQ(psp.epPix().Devolucao.statusPSP, status);
    }
    fake.StatusReembolso = "in_process";
    ASSERT_TRUE(psp.epPix().ConsultarPix(e2e));
    ASSERT_EQ(psp.epPix().Pix.devolucoes.Count(), 1);
    EXPECT_EQ(psp.epPix().Pix.devolucoes[0].id(), rid);

    // A second charge, cancelled.
    fake.ProximoStatus.clear();
    ASSERT_TRUE(Criar(rtl::Currency(8)));
    const std::string outro = psp.epCob().CobGerada.txId();
    psp.epCob().CobRevisada.Clear();
    psp.epCob().CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    // The standard revision becomes a PUT on the payment with nothing but the cancelled status,
    // and its answer is read into CobGerada, the same document a creation fills.
    ASSERT_TRUE(psp.epCob().RevisarCobrancaImediata(outro)) << psp.epCob().Problema().detail;
    q = fake.Recebidas().back();
    EXPECT_EQ(q.Metodo + " " + q.Caminho, "PUT /v1/payments/" + outro);
    EXPECT_EQ(q.Corpo, R"({"status":"cancelled"})");
    EXPECT_EQ(psp.epCob().CobGerada.status, TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR);

    // The lists: charges and received PIX.
    ASSERT_TRUE(psp.epCob().ConsultarCobrancas(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 31)));
    q = fake.Recebidas().back();
    EXPECT_EQ(q.Caminho, "/v1/payments/search");
    EXPECT_EQ(q.Parametros.size(), 4u);
    // In this order (the loopback server sorts what it received).
    EXPECT_NE(rtl::ReadFileBytes(cd.ArqLOG).find("/v1/payments/search?sort=date_created&criteria=asc&begin_date="
                                                 "2026-12-01T00%3A00%3A00.000Z&end_date="),
              std::string::npos);
    ASSERT_EQ(psp.epCob().CobsConsultadas.cobs.Count(), 2);
    // The search asks for ascending creation order, so index 0 is the first charge, the one with a
    // PIX; the cancelled one follows it.
    EXPECT_EQ(psp.epCob().CobsConsultadas.cobs[0].pix.Count(), 1);
    ASSERT_TRUE(psp.epPix().ConsultarPixRecebidos(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 31)));
    ASSERT_EQ(psp.epPix().PixConsultados.pix.Count(), 1);   // only the paid one
    EXPECT_EQ(psp.epPix().PixConsultados.pix[0].txid(), id);

    // The provider's error document.
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata("999"));
    EXPECT_EQ(psp.epCob().Problema().title, "not_found");
    EXPECT_EQ(psp.epCob().Problema().status, 404);
    EXPECT_EQ(psp.epCob().Problema().detail, "Payment not found");
    EXPECT_EQ(psp.ResponseError().message, "Payment not found");
}

// The account's search lists a card payment (no expiry, no QR code) and a
// PIX payment whose dates cannot be read among its PIX charges: the charges
// are listed, the card's payment is none of them and the unreadable one is
// named in the log and passed over.
TEST_F(MercadoPagoNoFalso, UmaBuscaComPagamentoDeCartaoListaOsPIX) {
    ASSERT_TRUE(Criar(rtl::Currency(12)));
    const std::string primeiro = psp.epCob().CobGerada.txId();
    ASSERT_TRUE(Criar(rtl::Currency(8)));
    // Both extra payments reach the client only through the search. The first is told apart by its
    // method and is passed over in silence; the second is a PIX with no date_created, so it is
    // tried, fails and is logged.
    fake.OutrosNaBusca = {
        R"({"id":77001,"status":"approved","payment_method_id":"visa","payment_type_id":"credit_card",)"
        R"("transaction_amount":50,"date_created":"2026-12-17T09:30:00.000-04:00","currency_id":"BRL"})",
        R"({"id":77002,"status":"pending","payment_method_id":"pix","transaction_amount":5,"currency_id":"BRL"})"};
    // One unreadable payment must not fail the whole list: the call still succeeds and gives two
    // charges out of the four payments found.
    ASSERT_TRUE(psp.epCob().ConsultarCobrancas(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 31)))
        << psp.epCob().Problema().detail;
    ASSERT_EQ(psp.epCob().CobsConsultadas.cobs.Count(), 2);
    EXPECT_EQ(psp.epCob().CobsConsultadas.cobs[0].txId(), primeiro);
    const std::string log = rtl::ReadFileBytes(cd.ArqLOG);
    EXPECT_NE(log.find("Pagamento 77002 ignorado na consulta: Data de criação ausente em date_created"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("77001 ignorado"), std::string::npos) << "a card payment is no PIX charge to read";
}

// The charge lasts from the payment's creation to its expiry as instants:
// the provider's "-04:00" and the station's zone apart, an hour asked is an
// hour read, in every zone; the creation is kept as its instant. An expiry
// before the creation (a provider's clock an hour and a half ahead) is
// refused, naming both.
// The API's answers require what a payment carries: a payment made is
// read with its approval as the PIX's time, and one without it is refused,
// naming the field, with nothing kept; the key, the revision and the
// location's id a payment has not are not asked of it.
TEST_F(MercadoPagoNoFalso, UmPagamentoFeitoSemAprovacaoEhRecusado) {
    ASSERT_TRUE(Criar(rtl::Currency(50)));
    const std::string id = psp.epCob().CobGerada.txId();
    EXPECT_EQ(psp.epCob().CobGerada.chave(), "");
    fake.ProximoStatus = "approved";
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(id));
    ASSERT_EQ(psp.epCob().CobCompleta.pix.Count(), 1);
    EXPECT_EQ(PixDateTimeToText(psp.epCob().CobCompleta.pix[0].horario, 0), "2026-12-17T13:05:00.000Z");
    // From here the fake answers an approved payment without its approval time, the only source of
    // the PIX's horario.
    fake.Aprovacao.clear();
    for (const bool cobranca : {true, false}) {
        SCOPED_TRACE(cobranca ? "cobrança" : "pix");
        std::string erro;
        try {
            if (cobranca) psp.epCob().ConsultarCobrancaImediata(id);
            else psp.epPix().ConsultarPix(id);
        } catch (const EREZoPixException& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, "Campo ausente em horario");
        // The charge had been read successfully just before, so "{}" shows that the refused answer
        // also removed the earlier content and no stale charge can be taken for the new one.
        EXPECT_EQ(cobranca ? psp.epCob().CobCompleta.AsJSON() : psp.epPix().Pix.AsJSON(), "{}");
    }
}

TEST_F(MercadoPagoNoFalso, ExpiracaoEmInstantesEmQualquerFuso) {
    for (const char* tz : {"BRT3", "JST-9", "UTC0"}) {
        SCOPED_TRACE(tz);
        // The variable holds for one pass of the loop, through this object's lifetime. The tzset
        // after the loop makes the C library take up the value left when the last object is gone.
        const rtl::test::TVariavelDefinida fuso("TZ", tz);
        tzset();
        UmRelogio();
        ASSERT_TRUE(Criar(rtl::Currency(10))) << psp.epCob().Problema().detail;
        EXPECT_EQ(psp.epCob().CobGerada.calendario.expiracao, 3600);
        const std::string id = psp.epCob().CobGerada.txId();
        ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(id));
        const TREZoPIXCobCompleta& c = psp.epCob().CobCompleta;
        EXPECT_EQ(c.calendario.expiracao, 3600);
        // The creation is stored as clock time plus a bias in minutes, and their sum is UTC.
        // Comparing the sums checks the instant whatever offset it was written in.
        EXPECT_EQ(PixDateTimeToText(rtl::IncMinute(c.calendario.criacao, c.calendario.criacao_Bias), 0),
                  PixDateTimeToText(rtl::LocalToUTC(relogio), 0));
        // The fake now creates its payment 90 minutes after the station's clock while the expiry
        // asked is 60 minutes after it, a duration of minus 30 minutes. With the station at UTC-3
        // that is a creation at 14:30 UTC and an expiry at 14:00 UTC.
        UmRelogio(90);
        try {
            Criar(rtl::Currency(10));
            ADD_FAILURE() << "a reversed expiry was taken";
        } catch (const EREZoPixException& e) {
            const rtl::TDateTime utc = rtl::LocalToUTC(relogio);
            EXPECT_EQ(std::string(e.what()), "Expiração da cobrança (" + PixDateTimeToText(rtl::IncHour(utc, 1), 0) +
                                                 ") anterior à sua criação (" +
                                                 PixDateTimeToText(rtl::IncMinute(utc, 90), 0) + ")");
        }
    }
    tzset();
}

TEST_F(MercadoPagoNoFalso, Recusa401EQRCodeInvalido) {
    ASSERT_TRUE(Criar(rtl::Currency(5)));
    const std::string id = psp.epCob().CobGerada.txId();
    EXPECT_EQ(autenticacoes, 1);
    fake.Recusar401();
    // The refused call gives false and drops the session but does not try again by itself. The
    // next call authenticates anew with the same token, which takes the counter from 1 to 2.
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(id));
    EXPECT_FALSE(psp.Autenticado());
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(id));
    EXPECT_EQ(autenticacoes, 2);
    EXPECT_EQ(fake.Recebidas().back().Cabecalho("Authorization"), "Bearer " + fake.AccessToken);
    // The level used here logs the requests, so the access token has to be hidden before the
    // header is written to the file.
    EXPECT_EQ(rtl::ReadFileBytes(cd.ArqLOG).find(fake.AccessToken), std::string::npos);

    // The payment itself is created, but a copy-and-paste code that cannot be parsed is refused
    // with an exception, so the caller never gets a charge whose code nobody can pay.
    fake.QRCode = "nao e um br code";
    try {
        Criar(rtl::Currency(5));
        FAIL();
    } catch (const EREZoPixException& e) {
        EXPECT_STREQ(e.what(), "String EMV inválida");
    }
}

}  // namespace
