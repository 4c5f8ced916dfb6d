// The PSP base, the component and the Sicredi client against the fake PSP
// on loopback (mutual TLS with a certificate of the test authority).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>

#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/REZoPIXBRCode.h"
#include "payments/pix/REZoPIXPSPSicredi.h"
#include "payments/pix/testing/PSPFalso.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "platform/rtl/IniFile.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;
using net::teste::TRespostaTeste;
using quarv::testepix::TPSPFalso;

namespace {

// Joins a PSP server on the loopback, the component and a Sicredi client for the tests that
// exchange real requests. Members are destroyed in reverse order of declaration, so the client and
// the component go before the server they talk to; keep fake first.
class PSPNoFalso : public ::testing::Test {
protected:
    // The log is emptied before anything is sent: Log() returns the whole file, and tests look for
    // texts that must or must not be in it, so lines left by an earlier run would decide the
    // result. The component gets its data before ConfigurarCliente receives it together with the
    // client.
    void SetUp() override {
        pasta = xml::teste::PastaTeste("pix_psp");
        cd.ArqLOG = pasta + "/PIXCD.log";
        rtl::WriteFileBytes(cd.ArqLOG, "");
        cd.NivelLog = 4;
        cd.Ambiente = TREZoPixCDAmbiente::ambTeste;
        cd.Recebedor.SetNome("Empresa Teste Ltda");
        cd.Recebedor.SetCidade("Curitiba");
        fake.ConfigurarCliente(psp, cd);
        // The lambda reads relogio at each call, so a test moves the client's clock by assigning
        // the member and never has to wait. It captures this, which holds because psp lives in the
        // same fixture.
        psp.Agora = [this] { return relogio; };
    }

    // Fills the request and sends it without a txid, so the PSP chooses the id; the first call in
    // a test also fetches the token. False leaves the reason in Problema(). The CPF has right
    // check digits (3 and 5), and the charge is valid for 600 seconds.
    bool CriarCobranca(rtl::Currency valor = rtl::Currency(37)) {
        TREZoPIXCobSolicitada& s = psp.epCob().CobSolicitada;
        s.Setchave(psp.ChavePIX());
        s.calendario.expiracao = 600;
        s.valor.original = valor;
        s.devedor.Setcpf("11144477735");
        s.devedor.Setnome("Cliente Final");
        return psp.epCob().CriarCobrancaImediata();
    }

    std::string Log() const { return rtl::ReadFileBytes(cd.ArqLOG); }

    TPSPFalso fake;
    TREZoPixCD cd;
    TREZoPSPSicredi psp;
    std::string pasta;
    // Starts at 10:00:00 and stands still until a test assigns it, which makes the validity of a
    // token an exact value to compare.
    rtl::TDateTime relogio = rtl::EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
};

TEST(PSPBase, UrlDosSegmentosEParametros) {
    class TPSPEndereco : public TREZoPSP {
    public:
        // The blanks around the address and the slash at its end are there on purpose: joined to
        // "/cob" the result must have neither blanks nor a double slash.
        std::string ObterURLAmbiente(TREZoPixCDAmbiente) override { return " https://psp.example/v2/ "; }
    } psp;
    TREZoPixCD cd;
    cd.SetPSP(&psp);
    // The slash belongs to the segment, so it must leave as %2F; sent as it is, it would open
    // another level in the path.
    psp.URLPathParams().push_back("abc/");
    psp.URLQueryParams().Add("revisao", "2");
    EXPECT_EQ(psp.CalcularURLEndPoint("GET", "/cob"), "https://psp.example/v2/cob/abc%2F?revisao=2");
    // Without this the segment "abc/" and the parameter "revisao" would still be part of the next
    // address.
    psp.LimparHTTP();
    // A parameter without a name is dropped together with its value: "fora" does not appear in the
    // expected address, and the "?" is followed directly by the next one.
    psp.URLQueryParams().Add("", "fora");
    psp.URLQueryParams().Add("a b", "x&y=z");
    EXPECT_EQ(psp.CalcularURLEndPoint("GET", "/pix"), "https://psp.example/v2/pix?a%20b=x%26y%3Dz");
    // The marks from "!" to "~" stay as they are; the last five, @ " ` # and %, become %40 %22 %60
    // %23 %25. The percent sign has to be escaped too, or a text such as "%41" would be read back
    // as "A".
    EXPECT_EQ(PixURLEncode("!$'()*,-._~@\"`#%"), "!$'()*,-._~%40%22%60%23%25");

    EXPECT_EQ(psp.ScopesToString(psp.Scopes), "cob.write cob.read pix.write pix.read");
    // The same client id twice keeps the session; another one drops it.
    psp.SetClientID("a");
    // The session is set by hand, so the effect of SetClientID can be seen without any request.
    psp.SetAutenticado(true);
    psp.SetClientID("a");
    EXPECT_TRUE(psp.Autenticado());
    psp.SetClientID("b");
    EXPECT_FALSE(psp.Autenticado());
    EXPECT_EQ(psp.ClientID(), "b");
    psp.SetChavePIX("loja@empresa.com.br");
    EXPECT_THROW(psp.SetChavePIX(""), EREZoPixException);   // an empty key does not replace one
    EXPECT_EQ(psp.ChavePIX(), "loja@empresa.com.br");
    // The type is worked out from the key itself, here an e-mail address, and the refused empty
    // key has not disturbed it.
    EXPECT_EQ(psp.TipoChave(), TREZoPIXTipoChave::tchEmail);

    // Without a component nothing is sent.
    TREZoPSPSicredi solto;
    EXPECT_THROW(solto.PrepararHTTP(), EREZoPixException);
    EXPECT_THROW(solto.epCob().ConsultarCobrancaImediata(""), EREZoPixException);
}

// Takes one charge through its life: created, paid, refunded, then refused a revision. The steps
// depend on each other: the refund needs the end-to-end id that comes with the payment, and the
// revision is refused because the charge is concluded by then.
TEST_F(PSPNoFalso, CobrancaConsultaEDevolucao) {
    ASSERT_TRUE(CriarCobranca()) << psp.epCob().Problema().AsJSON();
    // A copy of what the server got so far. Two requests are expected because the first operation
    // fetches the token by itself: index 0 is the token, index 1 the charge.
    const auto recebidas = fake.Recebidas();
    ASSERT_EQ(recebidas.size(), 2u);
    EXPECT_EQ(recebidas[0].Caminho, "/oauth/token");
    EXPECT_EQ(recebidas[0].Parametro("scope"), "cob.write cob.read pix.write pix.read");
    // The name the server read from the client's certificate, which proves that the certificate
    // was really presented in the handshake.
    EXPECT_EQ(recebidas[0].CertificadoCliente, "QUARV PDV");
    EXPECT_EQ(recebidas[1].Metodo, "POST");
    EXPECT_EQ(recebidas[1].Caminho, "/api/v2/cob");
    EXPECT_EQ(recebidas[1].Cabecalho("Accept-Encoding"), "gzip, compress, deflate");
    // The request is emptied once sent, so the next charge cannot inherit the debtor or the amount
    // of this one; each charge has to be filled in full.
    EXPECT_TRUE(psp.epCob().CobSolicitada.IsEmpty());

    const std::string txid = psp.epCob().CobGerada.txId();
    EXPECT_EQ(txid, fake.UltimoTxId());
    EXPECT_EQ(psp.epCob().CobGerada.status, TREZoPIXStatusCobranca::stcATIVA);
    TREZoPIXQRCodeDinamico qr;
    qr.SetAsString(psp.epCob().CobGerada.pixCopiaECola);   // the PSP's code, CRC checked
    EXPECT_EQ(qr.URL(), psp.epCob().CobGerada.location);

    // Each query takes the next status of the script: the first finds the charge active, the
    // second concluded and with one payment in its list.
    fake.RoteiroStatus = {"ATIVA", "CONCLUIDA"};
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(fake.Recebidas().back().Caminho, "/api/v2/cob/" + txid);   // no "revisao" for revision 0
    EXPECT_EQ(psp.epCob().CobCompleta.status, TREZoPIXStatusCobranca::stcATIVA);
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));
    ASSERT_EQ(psp.epCob().CobCompleta.pix.Count(), 1);
    const std::string e2e = psp.epCob().CobCompleta.pix[0].endToEndId();
    // The creation and both queries went out with the same token.
    EXPECT_EQ(fake.TokensEmitidos(), 1);

    TREZoPIXDevolucaoSolicitada& d = psp.epPix().DevolucaoSolicitada;
    d.valor = rtl::Currency(37);
    d.natureza = TREZoPIXNaturezaDevolucao::ndORIGINAL;
    d.Setdescricao("Estorno de pagamento");
    std::string id = e2e;
    // The refund id is derived from the payment's: every capital E becomes D, so "E12E" would give
    // "D12D". It keeps the length and the other characters.
    for (char& c : id) if (c == 'E') c = 'D';
    fake.DevolucaoCom200 = true;   // the provider's 200 counts as created
    ASSERT_TRUE(psp.epPix().SolicitarDevolucaoPix(e2e, id)) << psp.epPix().Problema().AsJSON();
    EXPECT_EQ(fake.Recebidas().back().Caminho, "/api/v2/pix/" + e2e + "/devolucao/" + id);
    // The refund is read back from the payment, so what is checked is the state kept by the server
    // and not only the answer to the request.
    ASSERT_TRUE(psp.epPix().ConsultarPix(e2e));
    ASSERT_EQ(psp.epPix().Pix.devolucoes.Count(), 1);
    EXPECT_EQ(psp.epPix().Pix.devolucoes[0].status, TREZoPIXStatusDevolucao::stdDEVOLVIDO);

    // Revision and a refused one.
    psp.epCob().CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    // A refusal is a false return with the server's status and title in Problema(), not an
    // exception. The request is emptied all the same, which is why the second call below raises.
    EXPECT_FALSE(psp.epCob().RevisarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().Problema().status, 400);
    EXPECT_EQ(psp.epCob().Problema().title, "Cobranca concluida");
    EXPECT_THROW(psp.epCob().RevisarCobrancaImediata(txid), EREZoPixException);   // request not filled again
    // Too short to be an end-to-end id, so it raises instead of returning false.
    EXPECT_THROW(psp.epPix().ConsultarPix("E1"), EREZoPixException);

    // With a txid of our own the charge goes out as PUT.
    TREZoPIXCobSolicitada& s = psp.epCob().CobSolicitada;
    s.Setchave(psp.ChavePIX());
    s.calendario.expiracao = 60;
    s.valor.original = rtl::Currency(1);
    ASSERT_TRUE(psp.epCob().CriarCobrancaImediata("QUARV0000000000000000000000001"));
    EXPECT_EQ(fake.Recebidas().back().Metodo, "PUT");
    EXPECT_EQ(psp.epCob().CobGerada.txId(), "QUARV0000000000000000000000001");

    // Every body exchanged follows the API description.
    const std::string arquivo = pasta + "/corpos.json";
    // One entry for each body, with the name of the schema it must follow beside its text; the
    // validator reads the pairs from this file.
    json::TJSONArray a;
    for (const auto& c : fake.Corpos()) {
        json::TJSONObject& o = a.AddObject();
        o.AddPair("esquema", c.Esquema);
        o.AddPair("json", c.Json);
    }
    rtl::WriteFileBytes(arquivo, a.ToJSON());
    // The shell joins both outputs of the validator in validacao.txt, whose text is shown if the
    // exit code is not 0. The machine running the test needs python3 in its path.
    const std::string cmd = std::string("python3 ") + QUARV_SOURCE_DIR + "/payments/pix/testing/validar_openapi.py " +
                            QUARV_DATA_DIR + "/referencia/pix/openapi.yaml " + arquivo + " > " + pasta +
                            "/validacao.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << rtl::ReadFileBytes(pasta + "/validacao.txt");
}

TEST_F(PSPNoFalso, RenovacaoDoTokenNoRelogioVirtual) {
    // Set before the charge is created, because the token is issued during that call and carries
    // the validity known at that moment.
    fake.ExpiresIn = 60;
    ASSERT_TRUE(CriarCobranca());
    const std::string txid = psp.epCob().CobGerada.txId();
    // Counted from the virtual clock: issued at 10:00:00 with 60 seconds, the token is valid until
    // 10:01:00.
    EXPECT_EQ(psp.ValidadeToken(), rtl::IncSecond(relogio, 60));
    relogio = rtl::IncSecond(relogio, 60);   // at the moment of expiry: still used
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(fake.TokensEmitidos(), 1);
    // At 10:01:01 the validity has passed, so this query fetches the second token before it is
    // sent. The query at 10:01:00 did not: the limit itself still counts as valid.
    relogio = rtl::IncSecond(relogio, 1);
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(fake.TokensEmitidos(), 2);

    // A token from outside with a validity is taken; validity 0 is ignored.
    TREZoPSPSicredi outro;
    TREZoPixCD cd2;
    cd2.SetPSP(&outro);
    outro.HostTeste = fake.Host();
    outro.HttpSend().AddTrustedAuthorities(TPSPFalso::AutoridadePem());
    outro.SetPFX(TPSPFalso::CertificadoCliente().Pkcs12);
    outro.SetSenhaPFX(TPSPFalso::CertificadoCliente().Senha);
    outro.SetClientID(fake.ClientID);
    outro.SetClientSecret(fake.ClientSecret);
    // The handler may supply a token before the client asks for one. With a validity of zero the
    // text "de-fora" is not used and the client goes to the token service, which the third token
    // issued shows.
    outro.OnAntesAutenticar = [](std::string& token, rtl::TDateTime& validade) {
        token = "de-fora";
        validade = rtl::TDateTime();
    };
    ASSERT_TRUE(outro.epCob().ConsultarCobrancaImediata(txid));   // PFX in memory, own token
    EXPECT_EQ(fake.TokensEmitidos(), 3);
}

TEST_F(PSPNoFalso, Resposta401ObrigaNovoToken) {
    ASSERT_TRUE(CriarCobranca());
    const std::string txid = psp.epCob().CobGerada.txId();
    // Refused before its validity ends: a new token asked once and the
    // query sent again with it.
    fake.RevogarTokens();
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(fake.TokensEmitidos(), 2);
    // Refused again with the new one: the refusal stands, the token dropped.
    fake.Proxima(testepix::RespostaJSON(401, R"({"title":"Nao autorizado","status":401})"));
    // Two refusals are queued because one query can use both: one for the first attempt and one
    // for the repetition with the new token. With a single one the repetition would succeed.
    fake.Proxima(testepix::RespostaJSON(401, R"({"title":"Nao autorizado","status":401})"));
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().Problema().status, 401);
    EXPECT_FALSE(psp.Autenticado());
    EXPECT_EQ(fake.TokensEmitidos(), 3);
    // The token was dropped after the second refusal, so this query starts by asking for the
    // fourth and then succeeds.
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(fake.TokensEmitidos(), 4);

    // Wrong credentials: the token service's refusal is raised.
    psp.SetClientSecret("outro");
    try {
        // The new secret ended the session, otherwise the token held would still serve and the
        // token service would not be called. The error therefore names the POST to /oauth/token
        // and not the query that was asked for.
        psp.epCob().ConsultarCobrancaImediata(txid);
        FAIL();
    } catch (const EREZoPixHttpException& e) {
        EXPECT_EQ(std::string(e.what()), "Erro HTTP: 401, Metodo: POST, URL: " + fake.Host() + "/oauth/token");
    }
}

TEST_F(PSPNoFalso, SemCertificadoClienteRecusado) {
    TREZoPSPSicredi semCert;
    cd.SetPSP(&semCert);
    semCert.HostTeste = fake.Host();
    // The server's authority is accepted, so the client certificate is the one thing lacking and
    // the failure can be put down to it.
    semCert.HttpSend().AddTrustedAuthorities(TPSPFalso::AutoridadePem());
    semCert.SetClientID(fake.ClientID);
    semCert.SetClientSecret(fake.ClientSecret);
    try {
        semCert.epCob().ConsultarCobrancaImediata("x");
        FAIL();
    } catch (const EREZoPixHttpException& e) {
        // Status 0 stands for no HTTP answer at all: the connection ends in the handshake. Just
        // the start of the message is compared, and the count of tokens confirms that nothing was
        // issued.
        EXPECT_TRUE(rtl::StartsStr("Erro HTTP: 0, Metodo: POST", e.what())) << e.what();
    }
    EXPECT_EQ(fake.TokensEmitidos(), 0);
    EXPECT_NE(Log().find("EREZoPixHttpException: Erro HTTP: 0"), std::string::npos);
}

TEST_F(PSPNoFalso, Redirecionamentos) {
    ASSERT_TRUE(CriarCobranca());
    const std::string txid = psp.epCob().CobGerada.txId();
    // Builds a redirect with the given status and target; queued with Proxima, it is the answer to
    // the next request in place of the server's own.
    const auto redirecao = [](int status, const std::string& destino) {
        TRespostaTeste r;
        r.Status = status;
        r.Cabecalhos.emplace_back("Location", destino);
        return r;
    };
    // 302 to a POST: followed with GET, without the body.
    fake.Proxima(redirecao(302, "/api/v2/cob/" + txid + "; motivo"));
    TREZoPIXCobSolicitada& s = psp.epCob().CobSolicitada;
    s.Setchave(psp.ChavePIX());
    s.valor.original = rtl::Currency(2);
    EXPECT_FALSE(psp.epCob().CriarCobrancaImediata());   // the GET answers 200, not the 201 of a creation
    auto r = fake.Recebidas();
    EXPECT_EQ(r.back().Metodo, "GET");
    // The target was sent with "; motivo" after the path, and the request received ends at the
    // txid: the text from the semicolon on is not part of the address.
    EXPECT_EQ(r.back().Caminho, "/api/v2/cob/" + txid);   // a "/" target is relative to the host
    EXPECT_TRUE(r.back().Corpo.empty());

    // 307: the same method and body; a relative target replaces the last segment.
    fake.Proxima(redirecao(307, txid));
    psp.epCob().CobRevisada.SetsolicitacaoPagador("Obrigado");
    // The revision is sent to /cob/outro, and the bare txid in the target takes the place of
    // "outro", so the charge created above is the one revised.
    ASSERT_TRUE(psp.epCob().RevisarCobrancaImediata("outro"));
    r = fake.Recebidas();
    EXPECT_EQ(r.back().Metodo, "PATCH");
    EXPECT_EQ(r.back().Caminho, "/api/v2/cob/" + txid);
    EXPECT_NE(r.back().Corpo.find("Obrigado"), std::string::npos);
    // The last but one request is the one that was redirected and the last is its repetition. Both
    // went to the same origin, so the token goes along.
    EXPECT_EQ(r[r.size() - 2].Cabecalho("Authorization"), r.back().Cabecalho("Authorization"));

    // Another origin gets no credentials.
    const std::string outroHost = rtl::StringReplace(fake.Host(), "127.0.0.1", "localhost", rtl::rfReplaceAll);
    // "localhost" reaches the same server on the same port, but the host name differs and that is
    // enough to make it another origin.
    fake.Proxima(redirecao(301, outroHost + "/api/v2/cob/" + txid));
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(txid));
    // Without the token the server answers 401, and this refusal stands: the last request received
    // is still the one without Authorization, so no new token was tried for it.
    EXPECT_EQ(psp.epCob().Problema().status, 401);
    EXPECT_TRUE(fake.Recebidas().back().Cabecalho("Authorization").empty());

    // The twelfth redirect in a row is returned as it is.
    for (int i = 0; i < 12; ++i) fake.Proxima(redirecao(302, txid));
    // The first query takes one redirect and eleven are followed, each meeting the next of the
    // queue: 1 + 11 = 12. The last one comes back as the result, which keeps a circle of redirects
    // from running for ever.
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().Problema().status, 302);
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));   // the queue is empty again
}

TEST_F(PSPNoFalso, RespostasCompactadas) {
    fake.Gzip = true;
    ASSERT_TRUE(CriarCobranca());
    const std::string txid = psp.epCob().CobGerada.txId();
    EXPECT_EQ(psp.epCob().CobGerada.valor.original, rtl::Currency(37));
    // Turned off so that the encoding of each reply below is just the one given to it by hand.
    fake.Gzip = false;

    // A full answer written by hand; revision 3 is the mark looked for after unpacking.
    const std::string corpo = R"({"calendario":{"criacao":"2026-12-17T09:30:00.000-03:00","expiracao":600},)"
                              R"("valor":{"original":"37.00"},"txid":")" + txid +
                              R"(","status":"ATIVA","revisao":3,"chave":"loja@empresa.com.br"})";
    const auto compactada = [](const std::string& codificacao, const std::string& bytes) {
        TRespostaTeste r;
        r.ContentType = "application/octet-stream";   // the server compresses no further
        r.Cabecalhos.emplace_back("Content-Encoding", codificacao);
        r.Corpo = bytes;
        return r;
    };
    // Deflate data inside the zlib wrapper, with its header and checksum.
    fake.Proxima(compactada("deflate", rtl::Deflate(corpo, rtl::TZFormat::Zlib)));
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().CobCompleta.revisao, 3);

    // A zip archive announced as "gzip" is also opened, and the content of its entry is taken as
    // the answer.
    const std::string zip = pasta + "/resposta.zip";
    rtl::TZipWriter w(zip);
    w.AddData("resposta.json", corpo);
    // The archive's directory is written on closing, so the file must be closed before its bytes
    // are read.
    w.Close();
    fake.Proxima(compactada("gzip", rtl::ReadFileBytes(zip)));
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().CobCompleta.revisao, 3);

    // A body announced as compressed but plain is taken as it is.
    fake.Proxima(compactada("gzip", corpo));
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));

    // A bomb stops at the bound and is no answer.
    fake.Proxima(compactada("gzip", rtl::GzipCompress(std::string(size_t(20) << 20, '0'))));
    // The body unpacks to 20 << 20 = 20,971,520 characters, though it travels in a small fraction
    // of that. The query fails with status 0, as if there had been no answer, even though the
    // reply itself arrived.
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().Problema().status, 0);
}

TEST_F(PSPNoFalso, ProblemasEAtrasos) {
    ASSERT_TRUE(CriarCobranca());
    const std::string txid = psp.epCob().CobGerada.txId();
    // The body carries just a title, so the client completes the problem: the status comes from
    // the HTTP answer (422) and the detail is the raw body.
    TRespostaTeste soTitulo;
    soTitulo.Status = 422;
    soTitulo.ContentType = "application/json";
    soTitulo.Corpo = R"({"title":"Cobranca invalida"})";
    fake.Proxima(soTitulo);
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().Problema().title, "Cobranca invalida");
    EXPECT_EQ(psp.epCob().Problema().status, 422);
    EXPECT_EQ(psp.epCob().Problema().detail, soTitulo.Corpo);

    // Here the body is not JSON at all: the text goes whole into the detail, the status is the
    // HTTP one, and a title is still supplied, so whoever shows the problem has something to show.
    TRespostaTeste texto;
    texto.Status = 503;
    texto.Corpo = "servico fora do ar";
    fake.Proxima(texto);
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().Problema().status, 503);
    EXPECT_EQ(psp.epCob().Problema().detail, "servico fora do ar");
    EXPECT_FALSE(psp.epCob().Problema().title.empty());

    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata("naoexiste0000000000000000000"));
    EXPECT_EQ(psp.epCob().Problema().status, 404);
    EXPECT_EQ(psp.epCob().Problema().title, "Cobranca nao encontrada");

    // The client gives up after 300 ms while the server takes 3000 ms to answer; the result is the
    // same status 0 as for a connection that fails.
    cd.TimeOut = 300;
    fake.AtrasoMs = 3000;
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp.epCob().Problema().status, 0);
    fake.AtrasoMs = 0;
}

TEST_F(PSPNoFalso, NenhumSegredoNoLog) {
    ASSERT_TRUE(CriarCobranca());
    const std::string txid = psp.epCob().CobGerada.txId();
    fake.RevogarTokens();
    ASSERT_TRUE(psp.epCob().ConsultarCobrancaImediata(txid));   // a new token asked, the query sent again
    const std::string log = Log();
    // Checked first because the searches below look for absence: an empty log would pass all of
    // them without proving anything.
    ASSERT_NE(log.find("TransmitirHttp( POST"), std::string::npos);
    EXPECT_NE(log.find("Authorization: ****"), std::string::npos);
    EXPECT_NE(log.find("\"access_token\":\"****\""), std::string::npos);
    // The secret is also looked for as it travels in the token request, Base64 of "id:secret".
    // Token() gives just the token now held, the one after the renewal. The piece of the key
    // starts at character 40, beyond the PEM header line.
    for (const std::string& segredo :
         {fake.ClientSecret, rtl::Base64Encode(fake.ClientID + ":" + fake.ClientSecret), psp.Token(),
          std::string("tok-1-"), TPSPFalso::CertificadoCliente().KeyPem.substr(40, 40)})
        EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
}

TEST(PixCD, QRCodesDoComponente) {
    TREZoPixCD cd;
    try {
        // Both missing fields are reported in one message, one per line, and not just the first
        // one found.
        cd.GerarQRCodeDinamico("pix.example/qr/1");
        FAIL();
    } catch (const EREZoPixException& e) {
        EXPECT_STREQ(e.what(), "Nome do Recebedor não informado\r\nCidade do Recebedor não informada\r\n");
    }
    cd.Recebedor.SetNome("José da Silva Comércio de Peças");
    // The accents are removed and the name is cut at 25 characters, the limit of this field in the
    // code; "Jose da Silva Comercio de" is exactly 25.
    EXPECT_EQ(cd.Recebedor.Nome(), "Jose da Silva Comercio de");
    cd.Recebedor.SetCidade("São José dos Pinhais");
    cd.Recebedor.SetCEP("83.005-000");
    EXPECT_THROW(cd.Recebedor.SetCodCategoriaComerciante(99), EREZoPixException);
    EXPECT_THROW(cd.Recebedor.SetUF("XX"), EREZoPixException);
    const std::string d = cd.GerarQRCodeDinamico("https://pix.example/qr/1", "", rtl::Currency());
    TREZoPIXQRCodeDinamico q;
    q.SetAsString(d);
    EXPECT_EQ(q.URL(), "pix.example/qr/1");
    EXPECT_FALSE(q.Has(54));
    EXPECT_EQ(q.TxId(), "***");
    // This form takes the key from the PSP of the component; the one below receives the key as its
    // first argument.
    EXPECT_THROW(cd.GerarQRCodeEstatico(rtl::Currency(1)), EREZoPixException);   // no PSP
    try {
        cd.GerarQRCodeEstatico("", rtl::Currency(1), "", "");
        FAIL();
    } catch (const EREZoPixException& e) {
        EXPECT_STREQ(e.what(), "Chave Pix não informada\r\nChave Pix inválida\r\n");
    }
    TREZoPIXQRCodeEstatico e;
    e.SetAsString(cd.GerarQRCodeEstatico("+5541999998888", rtl::Currency(5), "Pedido 1", "PED1"));
    EXPECT_EQ(e.PixKey(), "+5541999998888");
    EXPECT_EQ(e.TxId(), "PED1");

    // The log handler may take the lines.
    std::vector<std::string> linhas;
    cd.QuandoGravarLog = [&](const std::string& l, bool& tratado) {
        linhas.push_back(l);
        tratado = true;
    };
    (void)cd.GerarQRCodeDinamico("pix.example/qr/2");
    EXPECT_FALSE(linhas.empty());
}

// The provider's client is kept across uses: the station's authorities are
// what its file holds at each use, so one taken off the file (the file
// replaced) is no longer trusted at the next, and one put back is again.
TEST(IntegracaoPIX, UmaAutoridadeTiradaDoArquivoDaEstacaoNaoEMaisConfiavel) {
    const auto daEstacao = xml::teste::GerarAutoridadeTeste("AUTORIDADE DA ESTACAO");
    const auto outra = xml::teste::GerarAutoridadeTeste("OUTRA AUTORIDADE");
    testepix::TPerfilPSPFalso perfil;
    // The server's certificate is issued by this authority, so whether the client connects depends
    // on the file holding it. The profile keeps a pointer, hence daEstacao is declared before both
    // the profile and the server.
    perfil.Emissor = &daEstacao;
    TPSPFalso fake(perfil);
    const std::string arquivo = xml::teste::PastaTeste("pix_autoridades") + "/autoridades.pem";
    xml::teste::GravarArquivo(arquivo, daEstacao.CertPem);
    rtl::TIniFile(ArquivoIniUsuario()).WriteString("Certificado", "ArquivoCA", arquivo);
    // The user's ini file outlasts the test. The destructor takes the key out on every way out,
    // also when an ASSERT returns early, so other tests do not find an authority file that is no
    // longer theirs.
    struct TSemAutoridades {
        ~TSemAutoridades() { rtl::TIniFile(ArquivoIniUsuario()).DeleteKey("Certificado", "ArquivoCA"); }
    } semAutoridades;
    auto trocar = [&](const std::string& pem) {
        rtl::ReplaceFileBytes(arquivo, pem, 0644);   // a new file in its place
    };

    // One module serves all three uses on purpose; a new one each time would start with a fresh
    // client and could not show an old authority being kept.
    TDMIntegracaoPIX dm;
    dm.PIXCD.Ambiente = TREZoPixCDAmbiente::ambTeste;
    dm.Sicredi.HostTeste = fake.Host();
    TConfiguracaoPIX cfg;
    fake.PreencherConfiguracao(cfg);
    // Each use takes the set-up first, as every operation of the module does.
    auto consultar = [&] {
        dm.AtualizarConfiguracaoPIX_PSP(cfg);
        try {
            (void)dm.PIXCD.PSP()->epCob().ConsultarCobrancaImediata("QUARV0000000000000000000000009", 0);
        } catch (const std::exception&) {
        }
        // The total of requests that reached the server is the measure: a handshake refused by the
        // client adds none. Exceptions are swallowed above since a failed connection is one of the
        // expected results.
        return fake.Recebidas().size();
    };
    const size_t primeira = consultar();
    ASSERT_GT(primeira, 0u);
    trocar(outra.CertPem);
    EXPECT_EQ(consultar(), primeira) << "the authority taken off is still trusted";
    trocar(outra.CertPem + daEstacao.CertPem);
    // The right authority is now the second certificate in the file, so this also shows that
    // reading does not stop at the first.
    EXPECT_GT(consultar(), primeira);
}

TEST(IntegracaoPIX, CodigosDosPSPs) {
    TDMIntegracaoPIX dm;
    EXPECT_EQ(dm.PIXCD.Ambiente, TREZoPixCDAmbiente::ambProducao);
    TConfiguracaoPIX nenhum;
    dm.PIXCD.TimeOut = 1234;
    // A configuration without a PSP changes nothing: the timeout of 1234 stays and no PSP is
    // chosen.
    dm.AtualizarConfiguracaoPIX_PSP(nenhum);
    EXPECT_EQ(dm.PIXCD.TimeOut, 1234);
    EXPECT_EQ(dm.PIXCD.PSP(), nullptr);

    const std::string pem = TPSPFalso::CertificadoCliente().CertPem, chave = TPSPFalso::CertificadoCliente().KeyPem;
    // For each code, the client that must become the current one and a check of where that client
    // keeps the values of the configuration.
    struct Caso {
        TPSP codigo;
        TREZoPSP* psp;
        std::function<void()> verificar;
    };
    const Caso casos[] = {
        {pspBancoBrasil, &dm.BB,
         [&] {
             EXPECT_EQ(dm.BB.BBAPIVersao, TREZoBBAPIVersao::apiVersao1);
             EXPECT_EQ(dm.BB.DeveloperApplicationKey, "chave-acesso");
             EXPECT_TRUE(dm.BB.PFX().empty());   // version 1 takes no certificate
         }},
        {pspSantander, &dm.Santander, [&] { EXPECT_EQ(dm.Santander.ConsumerKey(), "id"); }},
        {pspItau, &dm.Itau,
         [&] {
             EXPECT_EQ(dm.Itau.Certificado(), pem);
             EXPECT_EQ(dm.Itau.ChavePrivada(), chave);
         }},
        {pspSicoob, &dm.Sicoob,
         [&] {
             EXPECT_EQ(dm.Sicoob.ScopesToString(dm.Sicoob.Scopes),
                       "cob.write cob.read cobv.write cobv.read pix.write pix.read");
             EXPECT_EQ(dm.Sicoob.ChavePrivada(), chave);
             EXPECT_TRUE(dm.Sicoob.ArquivoChavePrivada().empty());   // in memory, no file
         }},
        {pspSicredi, &dm.Sicredi,
         [&] { EXPECT_EQ(dm.Sicredi.ScopesToString(dm.Sicredi.Scopes), "cob.write cob.read pix.write pix.read"); }},
        {pspShipay, &dm.Shipay, [&] { EXPECT_EQ(dm.Shipay.AccessKey, "chave-acesso"); }},
        {pspPagSeguro, &dm.PagSeguro, [&] { EXPECT_EQ(dm.PagSeguro.TokenPay, "chave-acesso"); }},
        {pspGerenciaNet, &dm.GerenciaNet,
         [&] {
             EXPECT_EQ(dm.GerenciaNet.Certificado(), pem);
             EXPECT_TRUE(dm.GerenciaNet.ChavePrivada().empty());
         }},
        {pspMercadoPago, &dm.MercadoPago, [&] { EXPECT_EQ(dm.MercadoPago.AccessToken(), "chave-acesso"); }},
        {pspCielo, &dm.Cielo, [&] { EXPECT_TRUE(dm.Cielo.ChavePIX().empty()); }},
    };
    // All the cases receive the same values, so what differs is how each client distributes them.
    // They share one module, which also shows that changing from one PSP to the next works.
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.codigo));
        TConfiguracaoPIX cfg;
        cfg.SetPSP(c.codigo);
        cfg.SetChavePIX("11222333000181");
        cfg.SetClientID("id");
        cfg.SetClientSecret("segredo");
        cfg.SetAccessKey("chave-acesso");
        cfg.SetCertificado(pem);
        cfg.SetChavePrivada(chave);
        // A different timeout for each code, so a value left by the case before cannot pass for
        // the one just applied.
        cfg.SetTimeout(4000 + int(c.codigo));
        dm.AtualizarConfiguracaoPIX_PSP(cfg);
        EXPECT_EQ(dm.PIXCD.PSP(), c.psp);
        EXPECT_EQ(dm.PIXCD.TimeOut, 4000 + int(c.codigo));
        if (c.codigo != pspMercadoPago) {
            EXPECT_EQ(c.psp->ClientID(), "id");
        }
        c.verificar();
    }

    // Version 2 of Banco do Brasil and Bradesco read the company's
    // certificate (this program has no database: the read fails).
    for (TPSP codigo : {pspBancoBrasil, pspBradesco}) {
        TConfiguracaoPIX cfg;
        cfg.SetPSP(codigo);
        cfg.SetVersaoAPI(2);
        cfg.SetChavePIX("11222333000181");
        EXPECT_THROW(dm.AtualizarConfiguracaoPIX_PSP(cfg), rtl::Exception);
    }

    TConfiguracaoPIX desconhecido;
    // A number forced into the enumeration, for which there is no client: it must raise and not
    // leave the previous PSP in use unnoticed.
    desconhecido.SetPSP(static_cast<TPSP>(12));
    EXPECT_THROW(dm.AtualizarConfiguracaoPIX_PSP(desconhecido), EREZoPixException);

    // An invalid key is refused, also an empty one after a valid one.
    for (const char* chaveInvalida : {"chave ruim", ""}) {
        TConfiguracaoPIX cfg;
        cfg.SetPSP(pspItau);
        cfg.SetChavePIX(chaveInvalida);
        try {
            dm.AtualizarConfiguracaoPIX_PSP(cfg);
            FAIL();
        } catch (const EREZoPixException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Chave Inválida: ") + chaveInvalida);
        }
        // The key is still the one the loop above gave to this client: the refusal comes before
        // the old key is touched. This check therefore depends on the loop having run.
        EXPECT_EQ(dm.Itau.ChavePIX(), "11222333000181");
    }

    TConfiguracaoPIX sicredi;
    sicredi.SetPSP(pspSicredi);
    sicredi.SetChavePIX("11222333000181");
    sicredi.SetClientID("id");
    sicredi.SetClientSecret("segredo");
    sicredi.SetTimeout(7000);
    dm.AtualizarConfiguracaoPIX_PSP(sicredi);
    EXPECT_EQ(dm.PIXCD.PSP(), &dm.Sicredi);
    EXPECT_EQ(dm.PIXCD.TimeOut, 7000);
    EXPECT_EQ(dm.Sicredi.ScopesToString(dm.Sicredi.Scopes), "cob.write cob.read pix.write pix.read");
    // A txid made of blanks counts as empty and raises.
    EXPECT_THROW(dm.ConsultarCobrancaPIX(sicredi, "   "), rtl::Exception);
    EXPECT_EQ(dm.PIXCD.PSP(), &dm.Sicredi);   // configured before the refusal
    try {
        // The same rule for refunds: without an end-to-end id the query ends in an exception whose
        // text is meant for the user.
        dm.ConsultarDevolucaoPIX(sicredi, "");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenhum E2E para consultar");
    }
}

}  // namespace
