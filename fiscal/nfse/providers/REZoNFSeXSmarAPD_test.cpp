// SmarAPD against the fake city server: the "nfd" RPS and its batch with the
// user and the password's digest, the batch query of "NOTA_FISCAL" rows,
// the link and the cancellation; the 2.03 and 2.04 wrappers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::smarapd {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Used both in the city's section and in the expected messages, so the namespace the tests look
// for is the one the component was configured with.
const std::string NsSmar = "http://smarapd.teste/";

// SetUp prepares the issuer, the certificate and the schemas but no city, because the layout
// depends on the version: each test calls Cidade before it writes or sends anything.
class SmarAPD : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        // The point is kept on purpose: the batch query must send the registration as it was
        // configured, "12.3", without reducing it to digits.
        g.Emitente.InscMun = "12.3";
        g.Emitente.WSUser = "11122233344";
        g.Emitente.WSSenha = "segredo";
        // With the follow-up query off, sending a batch makes a single request, which the request
        // counts and the positions q[0] to q[3] in the tests rely on.
        g.ConsultaLoteAposEnvio = false;
        // Makes the component save its messages, so that the batch test can read the "-soap.xml"
        // files and look for the password's digest in them.
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.UsarCertificado();
        // The schemas installed beside the programs, for the layout that
        // validates its messages.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
    }
    // An empty version or parameter list leaves its key out of the section instead of writing it
    // blank, so a plain Cidade() exercises the provider's default layout. It may be called again
    // in the same test to switch versions.
    void Cidade(const std::string& versao = {}, const std::string& params = {}) {
        std::string t = "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=SmarAPD\nProRecepcionar=" + s.Url("/ws") +
                        "\nHomRecepcionar=" + s.Url("/ws") + "\nProNameSpace=" + NsSmar + "\nHomNameSpace=" + NsSmar + "\n";
        if (!versao.empty()) t += "Versao=" + versao + "\n";
        if (!params.empty()) t += "Params=" + params + "\n";
        a.UsarCidade(3550308, t);
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // The values are chosen to expose the formatting: 1.5 must come out as "1,50", 10.25 as
    // "10,2500" and 2 as "2,00", while the name needs escaping and the CPF has punctuation. The
    // reference belongs to the component's list and ends with its Clear().
    TNFSe& Nota(const std::string& numero = "15") {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "1";
        n.DataEmissao = n.DataEmissaoRps = rtl::EncodeDate(2024, 5, 15);
        n.Competencia = rtl::EncodeDate(2024, 5, 15);
        n.Tomador.RazaoSocial = "A & B <Ltda>";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
        n.Servico.Valores.ValorPis = rtl::Currency::FromDouble(10.5);
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Quantidade = 1.5;
        i.ValorUnitario = rtl::Currency::FromDouble(10.25);
        i.Descricao = "Suporte";
        i.CodigoServicoMunicipal = "0107";
        i.Aliquota = 2;
        return n;
    }
    // The function is copied into the route and run on each request, so it can choose its answer
    // by the request. Whatever it captures by reference must still exist when the requests are
    // made. It returns the content of the envelope's body, which Soap11 wraps.
    void Responder(std::function<std::string(const TRequisicaoTeste&)> corpo) {
        s.Rota("POST", "/ws", [corpo](const TRequisicaoTeste& q) { return TServidorCidade::Soap11(corpo(q)); });
    }
    // Keeps the text as a sample and has xmllint parse it: an exit code other than 0 means it is
    // not well-formed, or that the tool could not run. The path is returned so that a test can
    // hand the file to another tool.
    std::string Amostra(const std::string& nome, const std::string& texto) {
        const std::string f = rtl::teste::GuardarAmostra("nfse/SmarAPD", nome, texto);
        EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0) << f;
        return f;
    }
    // Gives the form a fragment takes when a whole document travels as text inside the envelope.
    static std::string Escapar(const std::string& x) { return xml::EscapeText(x); }

    // Stands before the environment so that it is destroyed after it, since the component's
    // addresses point to this server.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(SmarAPD, RpsDocument) {
    Cidade();
    TNFSe& n = Nota();
    std::string x = a.Escrever(n);
    // Besides the decimal commas, these fragments fix two date forms: the RPS date as
    // day/month/year and the competence as month and year run together, 15 May 2024 giving
    // "052024". A note without its own number goes out as number 0 and is identified by its RPS.
    for (const std::string& parte :
         {std::string("<nfd xmlns=\"" + NsSmar + "\"><numeronfd>0</numeronfd>"), std::string("<tppessoa>F</tppessoa>"),
          std::string("<razaotomador>A &amp; B &lt;Ltda&gt;</razaotomador>"),
          std::string("<tbservico><servico><quantidade>1,50</quantidade><descricao>Suporte</descricao><codatividade>0107"
                      "</codatividade><valorunitario>10,2500</valorunitario><aliquota>2,00</aliquota><impostoretido>false"
                      "</impostoretido></servico></tbservico>"),
          std::string("<pis>10,50</pis>"), std::string("<numerort>15</numerort><codigoseriert>1</codigoseriert>"
                                                       "<dataemissaort>15/05/2024</dataemissaort>"),
          std::string("<fatorgerador>052024</fatorgerador>")})
        EXPECT_TRUE(Contem(x, parte)) << parte << "\n" << x;
    // Groups and fields with no data must be absent, not written empty.
    for (const char* fora : {"inscricaomunicipaltomador", "razaotransportadora", "totaldeducoesconstrucao", "tbfatura"})
        EXPECT_FALSE(Contem(x, fora)) << fora;
    // Once the note has its own number, that number replaces the 0 and the RPS reference is left
    // out.
    n.Numero = "123";
    // A zero date counts as no date, so "fatorgerador" disappears.
    n.Competencia = 0;
    // This nature of operation alone changes "impostoretido", from "false" in the first document
    // to "i".
    n.NaturezaOperacao = no400;
    // This municipality code turns the person type from "F" to "O", although the customer's CPF is
    // still filled in.
    n.Tomador.Endereco.CodigoMunicipio = "9999999";
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<numeronfd>123</numeronfd>"));
    EXPECT_FALSE(Contem(x, "numerort"));
    EXPECT_FALSE(Contem(x, "fatorgerador"));
    EXPECT_TRUE(Contem(x, "<impostoretido>i</impostoretido>"));
    EXPECT_TRUE(Contem(x, "<tppessoa>O</tppessoa>"));
    // With the item from Nota this makes 11, one above the limit of 10 that the alert names.
    for (int i = 0; i < 10; ++i) n.Servico.ItemServico.New().Descricao = "x";
    std::string alertas;
    // The text returned here is dropped and "x" is not assigned again, so the document read back
    // below is still the earlier one, with a single item.
    a.Escrever(n, &alertas);
    EXPECT_TRUE(Contem(alertas, "Máximo 10")) << alertas;

    // Read back as an RPS.
    const std::unique_ptr<TNFSe> l = a.Ler(x);
    EXPECT_EQ(l->tpXML, txmlRPS);
    EXPECT_EQ(l->Tomador.RazaoSocial, "A & B <Ltda>");
    EXPECT_EQ(l->Tomador.Endereco.CodigoMunicipio, "9999999");
    // One item, as in the document held by "x", and not the 11 the note has by now. The values
    // must also survive the trip through the decimal comma: "10,2500" is read as 10.25.
    ASSERT_EQ(l->Servico.ItemServico.Count(), 1);
    EXPECT_EQ(l->Servico.ItemServico[0].ValorUnitario, rtl::Currency::FromDouble(10.25));
    EXPECT_EQ(l->Servico.Valores.ValorPis, rtl::Currency::FromDouble(10.5));
}

TEST_F(SmarAPD, BatchQueryLinkAndCancellation) {
    Cidade();
    Nota("15");
    Nota("16");
    // The password is configured as "segredo", but the digest is taken over its upper-case form.
    // It is the Base64 of the raw SHA-1 bytes, not of their hexadecimal text.
    const std::string hash = rtl::Base64Encode(rtl::HashBytes(rtl::THashAlgorithm::SHA1, "SEGREDO"));
    // The row has no totals and no separate fields for the provider's address: these have to be
    // worked out from the item, the rate and the letterhead lines, as the checks after the batch
    // query show.
    const std::string nota =
        "<tbnfd><nfdok><NewDataSet><NOTA_FISCAL><NumeroNota>900</NumeroNota><ChaveValidacao>CV9</ChaveValidacao>"
        "<DataEmissao>2024-05-15</DataEmissao><NumeroRps>15</NumeroRps><SituacaoNf>Cancelada</SituacaoNf>"
        "<TimbreContribuinteLinha1>Prestadora</TimbreContribuinteLinha1><TimbreContribuinteLinha2>Rua A, 10 - Centro"
        "</TimbreContribuinteLinha2><TimbreContribuinteLinha3>CEP 01000000 - São Paulo - SP</TimbreContribuinteLinha3>"
        "<TimbreContribuinteLinha4>Inscrição Municipal: 12345 CPF/CNPJ: 12345678000195</TimbreContribuinteLinha4>"
        "<ClienteNomeRazaoSocial>Cliente</ClienteNomeRazaoSocial><Aliquota>2</Aliquota><ITENS><Quantidade>2</Quantidade>"
        "<Servico>Suporte</Servico><ValorUnitario>50</ValorUnitario><ValorTotal>100</ValorTotal><Aliquota>2</Aliquota>"
        "</ITENS></NOTA_FISCAL></NewDataSet></nfdok></tbnfd>";
    // The order of the tests matters: "sil:nfdEntrada" is also the beginning of
    // "sil:nfdEntradaCancelar", so the cancellation must be recognised first or it would get the
    // batch's receipt. The link query matches none of the three and falls to the last answer.
    Responder([&](const TRequisicaoTeste& q) -> std::string {
        if (Contem(q.Corpo, "sil:nfdEntradaCancelar"))
            return "<r><return>Erro: nota ja cancelada</return></r>";
        if (Contem(q.Corpo, "sil:nfdEntrada"))
            return "<r><return><nfd><recibo><codrecibo>R77</codrecibo><datahora>15/05/2024</datahora></recibo></nfd>"
                   "</return></r>";
        if (Contem(q.Corpo, "sil:nfdSaida")) return "<r><return>" + nota + "</return></r>";
        return "<r><return><util><urlAutenticidade>https://smar.teste/v?a=1&amp;CHAVE=ABCDEF123456XYZ"
               "</urlAutenticidade></util></return></r>";
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "R77");
    // A copy of the requests received so far; it does not grow with later calls, so it is taken
    // again after each step that sends something.
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // The credentials are plain elements, while the signed batch follows as escaped text inside
    // "nfd", hence the "&lt;" in the expected part.
    EXPECT_TRUE(Contem(q[0].Corpo, "<sil:nfdEntrada xmlns:sil=\"" + NsSmar + "\"><cpfUsuario>11122233344</cpfUsuario>"
                                   "<hashSenha>" + hash + "</hashSenha><nfd>&lt;tbnfd&gt;&lt;nfd&gt;&lt;numeronfd&gt;"))
        << q[0].Corpo.substr(0, 700);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "");
    const std::string lote = Amostra("lote.xml", e.ArquivoEnvio);
    // The path picks the signature that is a direct child of the root, the batch's own, and the
    // certificate chain is checked against the authority file in the environment's folder. An exit
    // code of 0 means that the digest, the signature and the chain all hold.
    EXPECT_EQ(std::system(("xmlsec1 --verify --node-xpath \"/*/*[local-name()='Signature']\" --trusted-pem '" + a.Pasta +
                           "/ca.pem' '" + lote + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    // The digest was found in the request that went out, but it must not be in the copies of the
    // envelopes saved to disk.
    for (const std::string& f : a.Arquivos("-soap.xml")) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), hash)) << f;

    a.Componente.ConsultarLoteRps("R77");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_TRUE(l.Sucesso) << l.Erros.Texto();
    EXPECT_EQ(l.NumeroNota, "900");
    // The returned row names its RPS, 15, and that number finds the note in the list.
    const TNFSe& n = a.Componente.NotasFiscais().FindByRps("15")->NFSe();
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.SituacaoNfse, snCancelado);
    // The row has no cancellation date, so the issue date, its only date, is expected here.
    EXPECT_EQ(n.NfseCancelamento.DataHora, rtl::EncodeDate(2024, 5, 15));
    // The address comes from cutting up the letterhead: "Rua A, 10 - Centro" gives street, number
    // and district, the third line gives the city and state after the postal code, and the fourth
    // the CNPJ after its label.
    EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua A");
    EXPECT_EQ(n.Prestador.Endereco.Numero, "10");
    EXPECT_EQ(n.Prestador.Endereco.Bairro, "Centro");
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "São Paulo");
    EXPECT_EQ(n.Prestador.Endereco.UF, "SP");
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678000195");
    // Both values are derived: the services total is the item's 100, and the tax is 2% of it, 100
    // x 2 / 100 = 2.
    EXPECT_EQ(n.Servico.Valores.ValorServicos, rtl::Currency(100));
    EXPECT_EQ(n.Servico.Valores.ValorIss, rtl::Currency(2));
    q = s.Recebidas();
    EXPECT_TRUE(Contem(q[1].Corpo, "<inscricaoMunicipal>12.3</inscricaoMunicipal><recibo>&lt;recibo&gt;&lt;codrecibo&gt;R77"))
        << q[1].Corpo;

    TNFSeConsultaLinkNFSeResponse& k = a.Componente.WebService().ConsultaLinkNFSe;
    // The provider is called directly here, so the test prepares the response object itself. The
    // criteria live in that same object: Clear removes the errors and the number together, which
    // is why the number is set again before the second call.
    k.Clear();
    k.InfConsultaLinkNFSe->NumeroNFSe = "900";
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X112"));
    k.Clear();
    k.InfConsultaLinkNFSe->NumeroNFSe = "900";
    k.InfConsultaLinkNFSe->SerieNFSe = "A";
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    // The "&amp;" of the answer must be decoded to "&" in the link. The protocol is taken from the
    // CHAVE parameter, cut to its first 12 characters: "ABCDEF123456XYZ" gives "ABCDEF123456".
    EXPECT_EQ(k.Link, "https://smar.teste/v?a=1&CHAVE=ABCDEF123456XYZ");
    EXPECT_EQ(k.Protocolo, "ABCDEF123456");

    TInfCancelamento c;
    c.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    // The number alone is not enough: the missing reason is reported as X110.
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X110"));
    c.MotCancelamento = "Erro & outro";
    a.Componente.SolicitarCancelamento(c);
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1);
    // The service reports its refusal as ordinary text in "return", not as a SOAP fault, so the
    // text itself has to be recognised as an error and passed on whole.
    EXPECT_EQ(r.Erros[0].Descricao, "Erro: nota ja cancelada");
    q = s.Recebidas();
    // Batch, batch query, link and cancellation make four. The link query without a series and the
    // cancellation without a reason were stopped before sending, or the count would be six.
    ASSERT_EQ(q.size(), 4u);
    // Escaped twice: "&" becomes "&amp;" in the inner document, and that document then becomes
    // text in the envelope, which turns it into "&amp;amp;".
    EXPECT_TRUE(Contem(q[3].Corpo, "&lt;motivocancelamento&gt;Erro &amp;amp; outro&lt;/motivocancelamento&gt;"))
        << q[3].Corpo;
    Amostra("cancelamento-soap.xml", q[3].Corpo);
    // (an answer without a "return" of its text, the service's verdict,
    // confirms nothing: the note stays authorised; one with it, cancelled)
    std::string resposta;
    // Captured by reference, so each assignment to "resposta" below changes the next answer
    // without setting the route again.
    Responder([&](const TRequisicaoTeste&) { return resposta; });
    // A "return" holding a single space counts as having no text, just like a missing one.
    for (const char* semVeredito : {"<r/>", "<r><return> </return></r>"}) {
        SCOPED_TRACE(semVeredito);
        resposta = semVeredito;
        a.Componente.SolicitarCancelamento(c);
        EXPECT_FALSE(r.Sucesso);
        EXPECT_TRUE(Contem(r.Erros.Texto(), "a NFS-e continua autorizada.")) << r.Erros.Texto();
    }
    resposta = "<r><return>Nota 900 cancelada</return></r>";
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
}

TEST_F(SmarAPD, AbrasfVersions) {
    // "Corpo" is the exact beginning expected inside the SOAP body and "Acao" the expected SOAP
    // action. Two wrappers are covered: 2.03 sends the message in a CDATA section with no action,
    // 2.04 uses the ABRASF request with its header and an action, and "SubVersao:1" takes 2.04
    // back to the first form.
    struct {
        std::string Versao, Params, Corpo, Acao;
    } casos[] = {
        {"2.03", "", "<nfse:recepcionarLoteRps><xml><![CDATA[<EnviarLoteRpsEnvio", ""},
        {"2.04", "SubVersao:1", "<nfse:recepcionarLoteRps><xml><![CDATA[<EnviarLoteRpsEnvio", ""},
        {"2.04", "", "<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.04\"",
         "http://nfse.abrasf.org.br/RecepcionarLoteRps"},
    };
    // The server is shared by all the cases and keeps every request, so the expected total grows
    // by one with each turn.
    size_t n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Versao + " " + c.Params);
        Cidade(c.Versao, c.Params);
        // The component is shared too: without this, the second case would send the first one's
        // note along with its own.
        a.Componente.NotasFiscais().Clear();
        // What the ABRASF layout requires of the note (2.04 checks it
        // against its schema before sending).
        TNFSe& x = Nota();
        x.Servico.Valores.ValorServicos = 100;
        x.Servico.ItemListaServico = "01.07";
        x.Servico.Discriminacao = "Suporte";
        x.Servico.CodigoMunicipio = "3550308";
        x.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        // The answer does not matter here; the test examines the request alone and does not ask
        // for success.
        Responder([](const TRequisicaoTeste&) { return std::string("<r><return>x</return></r>"); });
        a.Componente.EmitirLote("10", mdLoteAssincrono);
        const auto q = s.Recebidas();
        ASSERT_EQ(q.size(), ++n) << a.Componente.WebService().Emite.Erros.Texto();
        // "<soapenv:Body>" has 14 characters, so b + 14 is the first one after the tag. Comparing
        // at that position requires the body to begin with the wrapper, where a search would
        // accept it anywhere.
        const size_t b = q.back().Corpo.find("<soapenv:Body>");
        EXPECT_EQ(q.back().Corpo.compare(b + 14, c.Corpo.size(), c.Corpo), 0) << q.back().Corpo.substr(b, 300);
        EXPECT_EQ(TServidorCidade::AcaoDe(q.back()), c.Acao);
        EXPECT_TRUE(Contem(q.back().Corpo, "xmlns:nfse=\"http://nfse.abrasf.org.br\""));
    }
}

// SmarAPD 2.04's messages are the ABRASF 2.04 layout of SmarAPD's published
// schema, which each is checked against before sending: the batch and RPS
// queries unsigned (the schema has no signature in them), the range query
// with its final number even when it equals the first. A note without its
// service description, or a query the schema refuses, stops there, and
// nothing is sent.
TEST_F(SmarAPD, Abrasf204MessagesPassItsSchema) {
    Cidade("2.04");
    // Keeps the cancellation to its own message, with no query of the note after it.
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    // An empty answer is enough, because the checks below look at the message sent and for schema
    // errors, never at whether the operation succeeded.
    Responder([](const TRequisicaoTeste&) { return std::string("<r/>"); });
    auto nota = [&](const std::string& numero) -> TNFSe& {
        TNFSe& x = a.Componente.NotasFiscais().New().NFSe();
        teste::PreencherRpsServico(x, numero, "3550308");
        x.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
        x.Tomador.RazaoSocial = "A & B <Ltda>";
        return x;
    };
    const std::string schema =
        std::string(QUARV_DATA_DIR) + "/schemas/nfse/SmarAPD/2.04/schema_nfse_v2-04.xsd";
    // Two independent checks: the component must report no error whose code begins with "X80", and
    // the message it kept is validated again here against the schema file. Other errors, such as
    // those caused by the empty answer, are let through.
    auto confere = [&](const char* nome, const TNFSeWebserviceResponse& r) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(r.Erros.Texto().find("X80"), std::string::npos) << r.Erros.Texto();
        EXPECT_TRUE(teste::XmlValidoNoSchema(rtl::teste::GuardarAmostra("nfse/SmarAPD204", nome, r.ArquivoEnvio), schema))
            << r.ArquivoEnvio;
    };
    auto& w = a.Componente.WebService();
    nota("15");
    // The same note is sent in the three modes in turn, since each mode builds a different
    // message.
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    confere("lote-assinado.xml", w.Emite);
    a.Componente.EmitirLote("10", mdLoteSincrono);
    confere("lote-sincrono-assinado.xml", w.Emite);
    a.Componente.EmitirLote("10", mdGerarNFSe);
    confere("gerar-assinado.xml", w.Emite);
    TInfCancelamento k;
    k.NumeroNFSe = "900";
    k.CodCancelamento = "1";
    k.CodMunicipio = 3550308;
    a.Componente.SolicitarCancelamento(k);
    confere("cancelar-assinado.xml", w.CancelaNFSe);
    // The cancellation data is reused: substitution needs it as well as the RPS of the replacing
    // note, the 15 still in the list.
    k.NumeroRps = 15;
    k.SerieRps = "A";
    a.Componente.SubstituirNFSe(k);
    confere("substituir-assinado.xml", w.SubstituiNFSe);
    TInfConsultaNFSe& i = *w.ConsultaNFSe.InfConsultaNFSe;
    i.DataInicial = rtl::EncodeDate(2024, 3, 1);
    i.DataFinal = rtl::EncodeDate(2024, 3, 31);
    i.tpConsulta = tcServicoPrestado;
    a.Componente.ConsultarComFiltro();
    confere("consultar-prestado.xml", w.ConsultaNFSe);
    i.tpConsulta = tcServicoTomado;
    a.Componente.ConsultarComFiltro();
    confere("consultar-tomado.xml", w.ConsultaNFSe);
    a.Componente.ConsultarLoteRps("P1", "10");
    confere("consultar-lote.xml", w.ConsultaLoteRps);
    a.Componente.ConsultarPorRps("15", "A", "1");
    confere("consultar-rps.xml", w.ConsultaNFSeporRps);
    a.Componente.ConsultarPorNumero("900");
    // A query for one number is sent as a range whose two ends are both 900.
    confere("consultar-faixa-um-numero.xml", w.ConsultaNFSe);
    EXPECT_TRUE(Contem(w.ConsultaNFSe.ArquivoEnvio,
                       "<NumeroNfseInicial>900</NumeroNfseInicial><NumeroNfseFinal>900</NumeroNfseFinal>"))
        << w.ConsultaNFSe.ArquivoEnvio;
    for (const std::string* x : {&w.ConsultaLoteRps.ArquivoEnvio, &w.ConsultaNFSeporRps.ArquivoEnvio})
        EXPECT_FALSE(Contem(*x, "Signature")) << *x;
    // What was sent is what was checked.
    const std::string ultima = s.Recebidas().back().Corpo;
    // In this wrapper the message travels as text, so the fragment has to be escaped before it is
    // looked for in the envelope.
    EXPECT_TRUE(Contem(ultima, Escapar("<NumeroNfseFinal>900</NumeroNfseFinal>"))) << ultima;

    // Each of those three refused by the schema when spoiled: a protocol
    // longer than its 50 characters, a series longer than its 5, a range
    // without its final number.
    struct {
        const char* Nome;
        // Returns a reference to the response kept by the component. The lambdas spell out their
        // return type for this reason: a deduced one would return a copy, and the reference would
        // be left pointing to a temporary.
        std::function<const TNFSeWebserviceResponse&()> Consultar;
    } estragadas[] = {
        {"lote", [&]() -> const TNFSeWebserviceResponse& {
             // 51 characters, one more than the protocol may have.
             a.Componente.ConsultarLoteRps(std::string(51, '7'), "10");
             return w.ConsultaLoteRps;
         }},
        {"rps", [&]() -> const TNFSeWebserviceResponse& {
             // Six letters, one more than the series may have; the number and type are those of
             // the query accepted above.
             a.Componente.ConsultarPorRps("15", "ABCDEF", "1");
             return w.ConsultaNFSeporRps;
         }},
        {"faixa", [&]() -> const TNFSeWebserviceResponse& {
             // Clears the criteria of the earlier queries first, so that no final number is left
             // to complete the range. The criteria object is then fetched again instead of going
             // through "i", so nothing depends on Clear keeping the same object.
             w.ConsultaNFSe.Clear();
             TInfConsultaNFSe& f = *w.ConsultaNFSe.InfConsultaNFSe;
             f.tpConsulta = tcPorFaixa;
             f.NumeroIniNFSe = "900";
             a.Componente.ConsultarComFiltro();
             return w.ConsultaNFSe;
         }},
    };
    for (auto& c : estragadas) {
        SCOPED_TRACE(c.Nome);
        // The number of requests is taken before the query: finding it unchanged afterwards proves
        // that the refusal came from the local check and not from the server.
        const size_t antes = s.Recebidas().size();
        const TNFSeWebserviceResponse& r = c.Consultar();
        EXPECT_FALSE(r.Sucesso);
        EXPECT_NE(r.Erros.Texto().find("X800"), std::string::npos) << r.Erros.Texto();
        EXPECT_EQ(s.Recebidas().size(), antes);
    }

    // The valid note 15 is removed, so the batch holds the spoiled one alone.
    a.Componente.NotasFiscais().Clear();
    nota("16").Servico.Discriminacao.clear();
    const size_t enviadas = s.Recebidas().size();
    a.Componente.EmitirLote("11", mdLoteAssincrono);
    EXPECT_NE(w.Emite.Erros.Texto().find("X800"), std::string::npos) << w.Emite.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), enviadas);
}

}  // namespace
}  // namespace quarv::nfse::smarapd
