// São Paulo's own layout: the signed key strings, the RPS writer and
// reader, and the provider against the fake city server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderISSSaoPaulo.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::nfse {
namespace saopaulo {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// Used both as the XML namespace of the documents and as the prefix of the SOAP actions: Recebida
// and Responder compare an action with this text followed by a path such as /ws/envioRPS. Being a
// std::string, it also lets the literals around it be joined with +.
const std::string Ns(NameSpaceISSSaoPaulo);
// Schemas of the source data folder, used by the tests' own checks (ValidarXml, xmllint). SetUp
// points the component at another folder, the one beside the programs.
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfse/SaoPaulo/1/";

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Gives back the status of std::system, so 0 means the tool ran and succeeded, while a tool that
// isn't installed gives another value and fails the expectation. Output is thrown away; to see why
// a check failed, run the command by hand. Callers put paths in single quotes, so a path must not
// hold one.
int Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// The text between the first <nome> and its end tag ("" when absent).
std::string Entre(const std::string& texto, const std::string& nome) {
    // Only a start tag without attributes matches. The 2 stands for the angle brackets around the
    // name: in "<ab>xy</ab>" with nome "ab", a is 0 and b is 6, so the text starts at 0+2+2=4 and
    // is 6-0-2-2=2 characters long, "xy".
    const size_t a = texto.find("<" + nome + ">");
    const size_t b = texto.find("</" + nome + ">");
    if (a == std::string::npos || b == std::string::npos) return {};
    return texto.substr(a + nome.size() + 2, b - a - nome.size() - 2);
}

// The note the tests start from; each then changes just the fields it is about. Its values
// reappear in the expected texts: the rate is a percentage (5 is written as 0.05) and the
// customer's CNPJ has punctuation on purpose, since the key string and the XML must carry its
// digits alone.
void PreencherNota(TNFSe& n, const std::string& numero = "123") {
    n.IdentificacaoRps.Numero = numero;
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.TipoTributacaoRPS = ttTribnoMun;
    n.Servico.Valores.ValorServicos = 1500;
    n.Servico.Valores.Aliquota = 5;
    n.Servico.Valores.IssRetido = stNormal;
    n.Servico.ItemListaServico = "02919";
    n.Servico.Discriminacao = "Consultoria";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
    n.Tomador.RazaoSocial = "Cliente";
}

// Joins a component set up for São Paulo with a local server playing the city. A test fills notes
// through Nota, runs an operation on the component, then reads the component's response objects
// and the requests kept by the server. Tests that need another answer register the /sp route
// again.
class SaoPaulo : public ::testing::Test {
protected:
    // Prepares the component in an order that matters: the providers are registered before the
    // city is chosen, because choosing it is what leads Provedor to the São Paulo class. The
    // emitter's CNPJ and InscMun are the same as those PreencherNota gives the provider.
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TConfiguracoesNFSe& c = a.Componente.Configuracoes();
        c.Geral().Emitente.CNPJ = "12345678000195";
        c.Geral().Emitente.InscMun = "12345678";
        // The city entry below gives one address, which serves production. RefusalsBeforeSending
        // switches to homologation to reach the case without an address.
        c.WebServices().Ambiente = taProducao;
        a.UsarCertificado();
        // The schemas installed beside the programs.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
        a.UsarCidade(3550308, "[ISSSaoPaulo]\nProRecepcionar=" + s.Url("/sp") +
                                  "\nProLinkURL=https://nfe.teste/%NumeroNFSe%\n[3550308]\nNome=São Paulo\nUF=SP\n"
                                  "Provedor=ISSSaoPaulo\n");
        // The handler keeps this, which holds because the server is itself a member of the fixture
        // and goes away with it.
        s.Rota("POST", "/sp", [this](const TRequisicaoTeste& q) { return Responder(q); });
    }
    // The cast is to a reference, so if the configured city led to a provider of another class the
    // test would stop with std::bad_cast instead of going on with a null pointer.
    TREZoNFSeProviderISSSaoPaulo& Provedor() {
        return dynamic_cast<TREZoNFSeProviderISSSaoPaulo&>(*a.Componente.Provider());
    }
    // Writes the note through the provider's own ProduzirXml. Alerts are handed over only when a
    // pointer is given; with nullptr they are dropped, so a test that cares about them must ask. A
    // given string is overwritten, not appended to.
    std::string Escrever(TNFSe& n, std::string* alertas = nullptr) {
        std::string xml, al;
        Provedor().ProduzirXml(n, xml, al);
        if (alertas) *alertas = al;
        return xml;
    }
    // Reads a document through InterpretarXml, which also reports the treated text and the
    // document type. Both are dropped here: the tests look at tpXML of the note itself.
    std::unique_ptr<TNFSe> Ler(const std::string& texto) {
        auto n = std::make_unique<TNFSe>();
        std::string tratado;
        TtpXML tipo;
        Provedor().InterpretarXml(texto, *n, tratado, tipo);
        return n;
    }
    // Adds a filled note to the component's own list, the one EmitirLote sends. Only the RPS
    // number varies, so notes in a batch differ by it unless the test changes more.
    TNotaFiscal& Nota(const std::string& numero) {
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        PreencherNota(n.NFSe(), numero);
        return n;
    }
    // The signature (Base64) checked by openssl against the key string.
    bool Verifica(const std::string& texto, const std::string& assinatura, const std::string& nome) {
        // The name keeps the text and signature files of several checks in one test apart, for
        // example rps0 and rps1 in the batch test. The certificate and public key files are shared
        // and written again at each call.
        const std::string base = a.Pasta + "/" + nome;
        rtl::WriteFileBytes(base + ".txt", texto);
        // openssl dgst expects the raw signature bytes, hence the decoding of the Base64 text
        // carried in the XML.
        rtl::WriteFileBytes(base + ".sig", rtl::Base64Decode(assinatura));
        rtl::WriteFileBytes(a.Pasta + "/cert.pem", TAmbienteNFSe::Certificado().CertPem);
        // dgst -verify takes a public key and not a certificate, so the key is first taken out of
        // the test certificate. If this fails there is nothing to verify with, and the answer is
        // false.
        if (Executa("openssl x509 -pubkey -noout -in '" + a.Pasta + "/cert.pem' -out '" + a.Pasta + "/pub.pem'") != 0)
            return false;
        // Exit status 0 means the signature matches this exact text under SHA-1; one changed
        // character or padding blank in the key string gives another status. Using openssl keeps
        // the check independent of the provider's own signing code.
        return Executa("openssl dgst -sha1 -verify '" + a.Pasta + "/pub.pem' -signature '" + base + ".sig' '" + base +
                       ".txt'") == 0;
    }
    // The last request of the SOAP action Ns + caminho.
    TRequisicaoTeste Recebida(const std::string& caminho) {
        // Later matches overwrite earlier ones, so the last one stays. When none matches, the
        // request returned is a default one and Mensagem of it is "", which makes the expectations
        // that follow fail. The comparison is of the whole action, so /ws/consultaNFe doesn't also
        // catch /ws/consultaNFeEmitidas.
        TRequisicaoTeste r;
        for (const TRequisicaoTeste& q : s.Recebidas())
            if (TServidorCidade::AcaoDe(q) == Ns + caminho) r = q;
        return r;
    }
    // The request document the city received (MensagemXML unescaped once).
    static std::string Mensagem(const TRequisicaoTeste& q) {
        // The document travels as text inside the SOAP body, so an "&amp;" of its own arrives as
        // "&amp;amp;". One decoding gives back the document as it was signed; a second would leave
        // a bare "&", and neither xmllint nor the signature check would accept it.
        return DecodificarEntidades(Entre(q.Corpo, "nfe:MensagemXML"));
    }
    // An answer as the city gives it: the document escaped in RetornoXML.
    static TRespostaTeste Retorno(const std::string& operacao, const std::string& documento) {
        // Mirrors the request side: the answer document, with an XML declaration in front, is
        // escaped and placed as text in RetornoXML. The document passed in must therefore have no
        // declaration of its own, since a second one would make it malformed.
        return TServidorCidade::Soap11("<" + operacao + "Response xmlns=\"" + Ns + "\"><RetornoXML>" +
                                       xml::EscapeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + documento) +
                                       "</RetornoXML></" + operacao + "Response>");
    }
    // Puts the city's namespace on the root alone. Children would inherit it, so the fragments
    // passed in carry xmlns="" on their outer elements to step out of it, as the layout has them.
    static std::string Doc(const std::string& raiz, const std::string& conteudo) {
        return "<" + raiz + " xmlns=\"" + Ns + "\">" + conteudo + "</" + raiz + ">";
    }
    // A whole NFS-e as the city answers it (every element its layout
    // requires, in the schema's order), cancelled or not.
    static std::string NFe(const std::string& numero, const std::string& rps, bool cancelada = false) {
        // An empty rps leaves the ChaveRPS group out, giving a note that can't be matched to an
        // RPS sent. The values exercise the reader's conversions: the rate is a fraction (0.05 for
        // 5%), the service code has lost its leading zero, and "|" marks a line break in the
        // description.
        return "<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>" + numero +
               "</NumeroNFe><CodigoVerificacao>CV" + numero + "-AB</CodigoVerificacao></ChaveNFe>"
               "<DataEmissaoNFe>2024-03-05T10:00:00</DataEmissaoNFe>" +
               (rps.empty() ? std::string()
                            : "<ChaveRPS><InscricaoPrestador>12345678</InscricaoPrestador><SerieRPS>A</SerieRPS>"
                              "<NumeroRPS>" + rps + "</NumeroRPS></ChaveRPS>") +
               "<CPFCNPJPrestador><CNPJ>12345678000195</CNPJ></CPFCNPJPrestador><RazaoSocialPrestador>Empresa"
               "</RazaoSocialPrestador><EnderecoPrestador><Cidade>3550308</Cidade></EnderecoPrestador>" +
               (cancelada ? "<StatusNFe>C</StatusNFe><DataCancelamento>2024-03-06T00:00:00</DataCancelamento>"
                          : "<StatusNFe>N</StatusNFe>") +
               "<TributacaoNFe>T</TributacaoNFe><OpcaoSimples>0</OpcaoSimples><ValorServicos>1000</ValorServicos>"
               "<CodigoServico>2919</CodigoServico><AliquotaServicos>0.05</AliquotaServicos><ValorISS>50</ValorISS>"
               "<ValorCredito>0</ValorCredito><ISSRetido>false</ISSRetido><RazaoSocialTomador>A &amp; B"
               "</RazaoSocialTomador><Discriminacao>linha 1|linha 2</Discriminacao></NFe>";
    }
    TRespostaTeste Responder(const TRequisicaoTeste& q) {
        // The city's default behaviour: one fixed answer for each SOAP action, whatever the
        // request says. The tests' expected numbers (batch 777, notes 900, 901 and 950) come from
        // here.
        const std::string acao = TServidorCidade::AcaoDe(q);
        // Left open on purpose: each branch closes Cabecalho itself, so that the batch answer can
        // first add InformacoesLote inside it.
        const std::string ok = "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso>";
        if (acao == Ns + "/ws/envioLoteRPS")
            return Retorno("EnvioLoteRPS",
                           Doc("RetornoEnvioLoteRPS", ok + "<InformacoesLote><NumeroLote>777</NumeroLote>"
                                                           "</InformacoesLote></Cabecalho>"));
        // Accepts the RPS but with an alert. The alert's ChaveRPS is what the component turns into
        // the correction text "Numero/Série Rps: 123/A", and ChaveNFeRPS gives the note number and
        // verification code without a further query.
        if (acao == Ns + "/ws/envioRPS")
            return Retorno("EnvioRPS", Doc("RetornoEnvioRPS",
                                           ok + "</Cabecalho><Alerta xmlns=\"\"><Codigo>203</Codigo><Descricao>Aviso"
                                                "</Descricao><ChaveRPS><NumeroRPS>123</NumeroRPS><SerieRPS>A"
                                                "</SerieRPS></ChaveRPS></Alerta><ChaveNFeRPS xmlns=\"\"><ChaveNFe>"
                                                "<NumeroNFe>900</NumeroNFe><CodigoVerificacao>CV900"
                                                "</CodigoVerificacao></ChaveNFe><ChaveRPS><SerieRPS>A</SerieRPS>"
                                                "<NumeroRPS>123</NumeroRPS></ChaveRPS></ChaveNFeRPS>"));
        // Two notes answer RPS 123 and 124, the ones the batch test sends, and the third has no
        // RPS. The component should update the first two and add the last.
        if (acao == Ns + "/ws/consultaLote")
            return Retorno("ConsultaLote", Doc("RetornoConsulta", ok + "</Cabecalho>" + NFe("900", "123") +
                                                                      NFe("901", "124") + NFe("950", "")));
        // Sucesso is empty here, not "true": for this operation the component must read that as a
        // processed batch, unlike the cancellation, where an empty Sucesso confirms nothing.
        if (acao == Ns + "/ws/consultaInformacoesLote")
            return Retorno("ConsultaInformacoesLote",
                           Doc("RetornoInformacoesLote", "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso></Sucesso>"
                                                         "<InformacoesLote><NumeroLote>777</NumeroLote>"
                                                         "</InformacoesLote></Cabecalho>"));
        // The query by number and the query by period share one answer, a cancelled note, so both
        // can be checked with the same data.
        if (acao == Ns + "/ws/consultaNFe" || acao == Ns + "/ws/consultaNFeEmitidas")
            return Retorno("ConsultaNFe",
                           Doc("RetornoConsulta", ok + "</Cabecalho>" +
                                                      NFe("900", "123", true)));
        // A refusal with an Erro of its own. ACancellationIsConfirmedByItsSuccessAlone covers the
        // answers that have no Erro.
        if (acao == Ns + "/ws/cancelamentoNFe")
            return Retorno("CancelamentoNFe",
                           Doc("RetornoCancelamentoNFe",
                               "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>false</Sucesso></Cabecalho>"
                               "<Erro xmlns=\"\"><Codigo>1057</Codigo><Descricao>NFS-e já cancelada.</Descricao>"
                               "</Erro>"));
        // Reached for an action not listed above. The initial value is an HTTP 500, so an
        // unexpected action shows up as a failed operation.
        return Resposta;
    }

    // Also the place where BadAnswers puts the answer of the case being run, since its handler
    // returns this member.
    TRespostaTeste Resposta{500, "sem rota", "text/plain", {}, 0};
    // Declared before the environment, so it is built first and destroyed last: the component is
    // gone before the server it talks to.
    TServidorCidade s;
    // Named after the running test. The fixture is built anew for each test, when
    // current_test_info is already set.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The key string and its signature

TEST_F(SaoPaulo, SignatureStrings) {
    TNFSe n;
    PreencherNota(n);
    // Seven digits, to show the padding: the key string must start with 01234567, eight
    // characters.
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
    TREZoNFSeProviderISSSaoPaulo& p = Provedor();
    const std::string base = p.TextoAssinaturaRps(n);
    // The key is made of fixed widths: registration 8, series 5 padded with blanks, number 12,
    // date 8, then T, N and N for taxation, status and retained ISS, service value 15 and
    // deductions 15 in cents, service code 5, kind of document 1 and document 14. That adds up to
    // 86. The value 1500 appears as 000000000150000.
    EXPECT_EQ(base, "01234567A    00000000012320240305TNN000000000150000000000000000000029192" "11222333000181");
    EXPECT_EQ(base.size(), 86u);

    // Each case changes one thing in the base note and checks the total length and, where Fim is
    // given, the tail. The digit before the customer's document tells its kind: 3 for none,
    // followed by fourteen zeros, 1 for a CPF, filled to 14 with three zeros, and 2 for a CNPJ. An
    // intermediary adds 16 characters (kind, 14 digits, S or N for its retained ISS), so 86
    // becomes 102.
    struct Caso {
        const char* Nome;
        std::function<void(TNFSe&)> Mudar;
        size_t Tamanho;
        const char* Fim;
    } casos[] = {
        {"sem tomador", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj.clear(); }, 86, "3" "00000000000000"},
        {"tomador CPF", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "529.982.247-25"; }, 86,
         "1000" "52998224725"},
        {"intermediário CPF",
         [](TNFSe& x) {
             x.Intermediario.Identificacao.CpfCnpj = "52998224725";
             x.Intermediario.IssRetido = snSim;
         },
         102, "2" "11222333000181" "1000" "52998224725S"},
        {"centavos e retido",
         [](TNFSe& x) {
             x.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(1500.5);
             x.Servico.Valores.IssRetido = stRetencao;
         },
         86, nullptr},
        {"substituída", [](TNFSe& x) { x.SituacaoNfse = snSubstituido; }, 85, nullptr},
    };
    // A fresh note for each case keeps one change from leaking into the next.
    for (const Caso& c : casos) {
        TNFSe m;
        PreencherNota(m);
        m.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
        c.Mudar(m);
        const std::string t = p.TextoAssinaturaRps(m);
        EXPECT_EQ(t.size(), c.Tamanho) << c.Nome << ": " << t;
        if (c.Fim) {
            EXPECT_TRUE(rtl::EndsStr(c.Fim, t)) << c.Nome << ": " << t;
        }
    }
    TNFSe m;
    PreencherNota(m);
    // The value 1500.5 must come out as 150050 cents within 15 digits, and retention turns the
    // third letter from N to S, giving TNS followed by 000000000150050.
    m.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(1500.5);
    m.Servico.Valores.IssRetido = stRetencao;
    EXPECT_TRUE(Contem(p.TextoAssinaturaRps(m), "TNS000000000150050")) << p.TextoAssinaturaRps(m);
    // A long series is cut to five characters, a long number to twelve.
    m.IdentificacaoRps.Serie = "SERIE7";
    // The series starts at offset 8, right after the eight characters of the registration, and
    // takes five: SERIE7 becomes SERIE. A longer field would shift those after it.
    EXPECT_EQ(p.TextoAssinaturaRps(m).substr(8, 5), "SERIE");

    // Fills n.Assinatura. The note hasn't changed since base was computed, so the signature must
    // verify on that very text.
    p.GerarAssinaturaRps(n);
    EXPECT_TRUE(Verifica(base, n.Assinatura, "rps"));
    // The cancellation key is the registration followed by the note number filled with zeros to
    // 12, 20 characters in all. The registration is the 12345678 of the configured emitter, not
    // the 1234567 put in the note above.
    EXPECT_EQ(p.TextoAssinaturaCancelamento("900"), "12345678000000000900");
}

// ---------------------------------------------------------------------------
// The RPS document and the reader

TEST_F(SaoPaulo, RpsDocument) {
    TNFSe n;
    PreencherNota(n);
    // The writer copies this text as it is, so any will do here. It has to be filled because an
    // empty signature raises an alert, and this test expects none.
    n.Assinatura = "QUJD";
    n.Servico.Discriminacao = "Servico A & B";
    std::string alertas;
    const std::string x = Escrever(n, &alertas);
    // rfind with position 0 succeeds only when the text starts with the given one, so this fixes
    // the order of the elements from the root to the customer's document. It also shows the number
    // formats: 1500 without decimals, and the 5% rate as 0.05.
    EXPECT_EQ(x.rfind("<RPS xmlns=\"" + Ns + "\"><Assinatura>QUJD</Assinatura><ChaveRPS><InscricaoPrestador>12345678"
                      "</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>123</NumeroRPS></ChaveRPS><TipoRPS>RPS"
                      "</TipoRPS><DataEmissao>2024-03-05</DataEmissao><StatusRPS>N</StatusRPS><TributacaoRPS>T"
                      "</TributacaoRPS><ValorServicos>1500</ValorServicos><ValorDeducoes>0</ValorDeducoes>"
                      "<CodigoServico>02919</CodigoServico><AliquotaServicos>0.05</AliquotaServicos><ISSRetido>false"
                      "</ISSRetido><CPFCNPJTomador><CNPJ>11222333000181</CNPJ></CPFCNPJTomador>",
                      0),
              0u)
        << x;
    EXPECT_TRUE(Contem(x, "<Discriminacao>Servico A &amp; B</Discriminacao>")) << x;
    EXPECT_FALSE(Contem(x, "MunicipioPrestacao")) << "taxed in the city";
    EXPECT_EQ(alertas, "");

    // Each case needs one fragment present and may name one that must be absent. Values with cents
    // get two decimals (1500.50), while the rate is divided by 100 and keeps the digits it needs
    // (2.5 gives 0.025, and 0 gives 0). Without a customer document CPFCNPJTomador is left out,
    // but the empty address element stays.
    struct Caso {
        std::function<void(TNFSe&)> Mudar;
        const char* Presente;
        const char* Ausente;
    } casos[] = {
        {[](TNFSe& m) { m.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(1500.5); }, "<ValorServicos>1500.50</ValorServicos>", nullptr},
        {[](TNFSe& m) { m.Servico.Valores.Aliquota = 2.5; }, "<AliquotaServicos>0.025</AliquotaServicos>", nullptr},
        {[](TNFSe& m) { m.Servico.Valores.Aliquota = 0; }, "<AliquotaServicos>0</AliquotaServicos>", nullptr},
        {[](TNFSe& m) { m.Tomador.IdentificacaoTomador.CpfCnpj.clear(); }, "<EnderecoTomador/>", "CPFCNPJTomador"},
        {[](TNFSe& m) { m.Tomador.IdentificacaoTomador.CpfCnpj = "52998224725"; }, "<CPF>52998224725</CPF>", nullptr},
        {[](TNFSe& m) {
             m.Intermediario.Identificacao.CpfCnpj = "52998224725";
             m.Intermediario.Identificacao.InscricaoMunicipal = "55";
             m.Intermediario.IssRetido = snNao;
             m.Intermediario.Contato.Email = "i@x.br";
         },
         "<CPFCNPJIntermediario><CPF>52998224725</CPF></CPFCNPJIntermediario><InscricaoMunicipalIntermediario>55"
         "</InscricaoMunicipalIntermediario><ISSRetidoIntermediario>false</ISSRetidoIntermediario>"
         "<EmailIntermediario>i@x.br</EmailIntermediario>",
         nullptr},
        {[](TNFSe& m) {
             m.TipoTributacaoRPS = ttTribnoMunSuspensa;
             m.Servico.CodigoMunicipio = "3550308";
         },
         "<TributacaoRPS>X</TributacaoRPS>", nullptr},
        {[](TNFSe& m) {
             m.TipoTributacaoRPS = ttTribnoMunSuspensa;
             m.Servico.CodigoMunicipio = "3550308";
         },
         "<MunicipioPrestacao>3550308</MunicipioPrestacao>", nullptr},
        {[](TNFSe& m) { m.IdentificacaoRps.Tipo = trCupom; }, "<TipoRPS>RPS-C</TipoRPS>", nullptr},
    };
    for (const Caso& c : casos) {
        TNFSe m;
        PreencherNota(m);
        m.Assinatura = "QUJD";
        c.Mudar(m);
        const std::string y = Escrever(m);
        EXPECT_TRUE(Contem(y, c.Presente)) << c.Presente << "\n" << y;
        if (c.Ausente) {
            EXPECT_FALSE(Contem(y, c.Ausente)) << y;
        }
    }
    // A document with a wrong check digit and no signature: alerts, still written.
    TNFSe m;
    PreencherNota(m);
    // The same CNPJ with its last two digits changed from 81 to 00, so only the check digits are
    // wrong. Both findings must come as alerts and not stop the writing, since the wrong number is
    // still expected in the XML.
    m.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000100";
    const std::string y = Escrever(m, &alertas);
    EXPECT_TRUE(Contem(y, "<CNPJ>11222333000100</CNPJ>"));
    EXPECT_TRUE(Contem(alertas, "Conteúdo inválido")) << alertas;
    EXPECT_TRUE(Contem(alertas, "Assinatura")) << alertas;
}

// First sends a note through writer and reader and expects the values back, then reads an NFS-e
// written by hand, where the reader has more to convert and to deduce.
TEST_F(SaoPaulo, ReadsRpsAndNFSe) {
    TNFSe n;
    PreencherNota(n);
    n.Assinatura = "QUJD";
    n.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(1500.5);
    n.Servico.Valores.Aliquota = 2.5;
    // The line break has to survive the trip: whatever form it takes in the XML, the reader must
    // give back the same carriage return and line feed.
    n.Servico.Discriminacao = "linha 1\r\nlinha 2";
    n.Intermediario.Identificacao.CpfCnpj = "52998224725";
    n.Intermediario.IssRetido = snSim;
    const auto r = Ler(Escrever(n));
    EXPECT_EQ(r->tpXML, txmlRPS);
    EXPECT_EQ(r->Assinatura, "QUJD");
    EXPECT_EQ(r->IdentificacaoRps.Numero, "123");
    EXPECT_EQ(r->IdentificacaoRps.Serie, "A");
    // The identifier is the RPS number followed by the series, 123 and A.
    EXPECT_EQ(r->InfID.ID, "123A");
    EXPECT_EQ(r->DataEmissao, rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(r->Servico.Valores.ValorServicos, rtl::Currency::FromDouble(1500.5));
    EXPECT_DOUBLE_EQ(r->Servico.Valores.Aliquota, 2.5);
    EXPECT_EQ(r->Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(r->Servico.ItemListaServico, "02919");
    EXPECT_EQ(r->Servico.Discriminacao, "linha 1\r\nlinha 2");
    EXPECT_EQ(r->Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
    EXPECT_EQ(r->Intermediario.Identificacao.CpfCnpj, "52998224725");
    EXPECT_EQ(r->Intermediario.IssRetido, snSim);

    // An RPS whose description holds the letters NFe reads as an NFS-e.
    n.Servico.Discriminacao = "Emissão de NFe";
    EXPECT_EQ(Ler(Escrever(n))->tpXML, txmlNFSe);

    // A single note chosen to reach many conversions at once: a cancelled status with its date,
    // the suspended taxation X, a service code without its leading zero, an empty ISSRetido, no
    // MunicipioPrestacao, and different cities for provider and customer.
    const std::string nfe =
        "<NFe xmlns=\"" + Ns + "\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>900"
        "</NumeroNFe><CodigoVerificacao>AB12</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>2024-03-05T10:11:12"
        "</DataEmissaoNFe><NumeroLote>777</NumeroLote><ChaveRPS><InscricaoPrestador>12345678</InscricaoPrestador>"
        "<SerieRPS>A</SerieRPS><NumeroRPS>123</NumeroRPS></ChaveRPS><TipoRPS>RPS</TipoRPS><DataEmissaoRPS>2024-03-04"
        "</DataEmissaoRPS><CPFCNPJPrestador><CNPJ>12345678000195</CNPJ></CPFCNPJPrestador><RazaoSocialPrestador>"
        "Empresa</RazaoSocialPrestador><EnderecoPrestador><Logradouro>Rua A</Logradouro><Cidade>3550308</Cidade>"
        "</EnderecoPrestador><StatusNFe>C</StatusNFe><DataCancelamento>2024-03-06</DataCancelamento><TributacaoNFe>X"
        "</TributacaoNFe><OpcaoSimples>0</OpcaoSimples><ValorServicos>1000</ValorServicos><ValorDeducoes>0"
        "</ValorDeducoes><ValorPIS>10</ValorPIS><ValorCOFINS>5</ValorCOFINS><CodigoServico>2919</CodigoServico>"
        "<AliquotaServicos>0.05</AliquotaServicos><ValorISS>50</ValorISS><ISSRetido></ISSRetido><CPFCNPJTomador><CPF>"
        "52998224725</CPF></CPFCNPJTomador><RazaoSocialTomador>A &amp; B</RazaoSocialTomador><EnderecoTomador>"
        "<Cidade>3304557</Cidade></EnderecoTomador><Discriminacao>a|b</Discriminacao></NFe>";
    const auto f = Ler(nfe);
    EXPECT_EQ(f->tpXML, txmlNFSe);
    EXPECT_EQ(f->Numero, "900");
    EXPECT_EQ(f->CodigoVerificacao, "AB12");
    EXPECT_EQ(f->NumeroLote, "777");
    EXPECT_EQ(f->DataEmissao, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0));
    // The layout has no separate field for the period in this note, so the reader takes the issue
    // date and time for it.
    EXPECT_EQ(f->Competencia, f->DataEmissao);
    EXPECT_EQ(f->DataEmissaoRps, rtl::EncodeDate(2024, 3, 4));
    EXPECT_EQ(f->SituacaoNfse, snCancelado);
    EXPECT_EQ(f->NfseCancelamento.DataHora, rtl::EncodeDate(2024, 3, 6));
    EXPECT_EQ(f->TipoTributacaoRPS, ttTribnoMunSuspensa);
    EXPECT_EQ(f->OptanteSimplesNacional, snNao);
    // The reader turns 2919 into the five digits 02919 and puts a dot after the third. For an RPS,
    // checked above, the code stays as written, 02919.
    EXPECT_EQ(f->Servico.ItemListaServico, "029.19");
    EXPECT_DOUBLE_EQ(f->Servico.Valores.Aliquota, 5);
    EXPECT_EQ(f->Servico.Valores.IssRetido, stRetencao) << "an empty ISSRetido of an NFS-e is retained";
    // 1000 less PIS 10 and COFINS 5 gives 985; the ISS of 50 doesn't enter into it.
    EXPECT_EQ(f->Servico.Valores.ValorLiquidoNfse, rtl::Currency(985));
    EXPECT_EQ(f->ValoresNfse.ValorIss, rtl::Currency(50));
    EXPECT_EQ(f->Servico.Discriminacao, "a\r\nb");
    EXPECT_EQ(f->Prestador.IdentificacaoPrestador.CpfCnpj, "12345678000195");
    // The XML carries just the code 3550308; the name and the state are looked up from it.
    EXPECT_EQ(f->Prestador.Endereco.xMunicipio, "São Paulo");
    EXPECT_EQ(f->Prestador.Endereco.UF, "SP");
    EXPECT_EQ(f->Tomador.IdentificacaoTomador.CpfCnpj, "52998224725");
    EXPECT_EQ(f->Tomador.RazaoSocial, "A & B");
    EXPECT_EQ(f->Servico.CodigoMunicipio, "3550308") << "no MunicipioPrestacao: the provider's city";
    EXPECT_EQ(f->Servico.MunicipioIncidencia, 3550308) << "\"X\" counts as taxed in the city";
    EXPECT_EQ(f->Link, "https://nfe.teste/900");

    // An empty text and one with crossed tags must both raise an exception. The reader is used
    // directly here, without InterpretarXml, so the expectation is about LerXml itself.
    for (const char* ruim : {"", "<NFe><a></NFe>"}) {
        TNFSe x;
        auto leitor = Provedor().NovoLeitorXml(x);
        leitor->Arquivo = ruim;
        EXPECT_ANY_THROW(leitor->LerXml()) << ruim;
    }
}

// ---------------------------------------------------------------------------
// The provider against the fake city

TEST_F(SaoPaulo, BatchSentSignedAndQueried) {
    Nota("123").NFSe().Servico.Valores.ValorServicos = 1000;
    TNFSe& segunda = Nota("124").NFSe();
    // Earlier than the first note's date, though this note comes second: the batch header must
    // take the lowest and highest dates (1 and 5 March) and not those of the first and last notes.
    // The values add up to 1000 + 250.50 = 1250.50.
    segunda.DataEmissao = rtl::EncodeDate(2024, 3, 1);
    segunda.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(250.5);
    segunda.Servico.Discriminacao = "Pecas & servicos <urgente>";
    TNotasFiscais& notas = a.Componente.NotasFiscais();
    // Taken before the emission, because the batch query that follows it overwrites the notes with
    // the city's data. A key computed afterwards could differ from the one signed.
    const std::string chaves[] = {Provedor().TextoAssinaturaRps(notas[0].NFSe()),
                                  Provedor().TextoAssinaturaRps(notas[1].NFSe())};
    // One call makes two requests here: the batch is sent, and then it is queried with the number
    // 777 the city gave. Both are examined below.
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroLote, "777");

    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), Ns + "/ws/envioLoteRPS");
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:nfe=\"" + Ns + "\""));
    EXPECT_TRUE(Contem(q[0].Corpo, "<nfe:EnvioLoteRPSRequest><nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML>"));
    const std::string lote = Mensagem(q[0]);
    // xmllint and xmlsec1 work on files, so the document is stored and its path kept.
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo", "lote-assinado.xml", lote);
    EXPECT_EQ(lote.rfind("<PedidoEnvioLoteRPS xmlns=\"" + Ns + "\"><Cabecalho xmlns=\"\" Versao=\"1\">"
                         "<CPFCNPJRemetente><CNPJ>12345678000195</CNPJ></CPFCNPJRemetente><transacao>false"
                         "</transacao><dtInicio>2024-03-01</dtInicio><dtFim>2024-03-05</dtFim><QtdRPS>2</QtdRPS>"
                         "<ValorTotalServicos>1250.50</ValorTotalServicos><ValorTotalDeducoes>0</ValorTotalDeducoes>"
                         "</Cabecalho><RPS xmlns=\"\"><Assinatura>",
                         0),
              0u)
        << lote;
    EXPECT_FALSE(Contem(lote, "\n"));
    EXPECT_FALSE(Contem(lote, "<?xml"));
    // The description arrives as it was written.
    EXPECT_TRUE(Contem(lote, "<Discriminacao>Pecas &amp; servicos &lt;urgente&gt;</Discriminacao>")) << lote;
    EXPECT_EQ(Executa("xmllint --noout '" + arquivo + "'"), 0);
    // ValidarXml returns the problems found as text, so "" means the document fits the schema. The
    // xmllint call before it checks only that the XML is well formed.
    EXPECT_EQ(a.Componente.ValidarXml(lote, Schemas + "PedidoEnvioLoteRPS_v01.xsd"), "");
    // The batch signature covers the whole document.
    EXPECT_EQ(Executa("xmlsec1 --verify --trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "'"), 0);
    // Each RPS signature verifies on its key string.
    for (int i = 0; i < 2; ++i) {
        // By now the notes have been updated from the city's answer, so this also shows that the
        // update kept each signature. The loop stops at 2 because the third note came from the
        // city and was never signed here.
        TNFSe& n = notas[i].NFSe();
        EXPECT_TRUE(Contem(lote, "<Assinatura>" + n.Assinatura + "</Assinatura>"));
        EXPECT_TRUE(Verifica(chaves[i], n.Assinatura, "rps" + std::to_string(i))) << i;
        // The saved RPS keeps the layout's namespace.
        EXPECT_TRUE(Contem(notas[i].XmlRps, "<RPS xmlns=\"" + Ns + "\">")) << notas[i].XmlRps;
    }

    // The batch query after the emission: two notes updated by RPS number,
    // one new note.
    EXPECT_EQ(TServidorCidade::AcaoDe(q[1]), Ns + "/ws/consultaLote");
    const std::string consulta = Mensagem(q[1]);
    rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo", "consulta-lote.xml", consulta);
    EXPECT_TRUE(Contem(consulta, "<NumeroLote>777</NumeroLote>"));
    EXPECT_EQ(a.Componente.ValidarXml(consulta, Schemas + "PedidoConsultaLote_v01.xsd"), "");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << l.Erros.Texto();
    // The city's three notes meet two in the list: RPS 123 and 124 are matched and get numbers 900
    // and 901, and note 950, without an RPS, is added at the end.
    ASSERT_EQ(notas.Count(), 3);
    EXPECT_EQ(notas[0].NFSe().Numero, "900");
    EXPECT_EQ(notas[1].NFSe().Numero, "901");
    EXPECT_EQ(notas[2].NFSe().Numero, "950");
    // The customer was "Cliente" when sent, so the city's data has replaced what the note had.
    EXPECT_EQ(notas[0].NFSe().Tomador.RazaoSocial, "A & B");
    EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 3u);
}

// Runs, on one component, the single RPS, the batch situation, the query by number, the query by
// period and the cancellation. The server keeps the requests of them all, so the later ones are
// picked out by their SOAP action.
TEST_F(SaoPaulo, OtherOperations) {
    // One RPS: its errors and alerts, the note's number.
    Nota("123");
    // This mode uses the operation for a single RPS. The answer already brings the note's number
    // and code, so no query follows, and one request is expected where the batch made two.
    a.Componente.EmitirLote("1", mdGerarNFSe);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(e.CodigoVerificacao, "CV900");
    EXPECT_EQ(e.NumeroRps, "123");
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Correcao, "Numero/Série Rps: 123/A");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    const std::string unitario = Mensagem(q[0]);
    rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo", "envio-rps.xml", unitario);
    // The header here has just the sender: the dates, counts and totals of the batch header don't
    // belong to this document. The text stops at "<RPS" so as not to depend on that element's
    // attributes.
    EXPECT_EQ(unitario.rfind("<PedidoEnvioRPS xmlns=\"" + Ns + "\"><Cabecalho xmlns=\"\" Versao=\"1\">"
                             "<CPFCNPJRemetente><CNPJ>12345678000195</CNPJ></CPFCNPJRemetente></Cabecalho><RPS",
                             0),
              0u)
        << unitario;
    EXPECT_EQ(a.Componente.ValidarXml(unitario, Schemas + "PedidoEnvioRPS_v01.xsd"), "");

    // The batch situation: an empty "Sucesso" is a processed batch.
    a.Componente.ConsultarSituacao("", "777");
    const TNFSeConsultaSituacaoResponse& sit = a.Componente.WebService().ConsultaSituacao;
    ASSERT_TRUE(sit.Sucesso) << sit.Erros.Texto();
    EXPECT_EQ(sit.DescSituacao, "Lote Processado com Sucesso");
    EXPECT_EQ(sit.NumeroLote, "777");

    // By number: the note cancelled by the city.
    a.Componente.NotasFiscais().Clear();
    a.Componente.ConsultarPorNumero("900");
    // A reference into the component, not a copy: after the query by period the same c is read
    // again and shows the outcome of that one.
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().SituacaoNfse, snCancelado);

    // Services provided in a period.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcServicoPrestado;
    // Given with punctuation; the request checked below must carry the 14 digits alone, inside a
    // CNPJ element.
    i.CNPJCPFTomador = "11.222.333/0001-81";
    i.DataInicial = rtl::EncodeDate(2024, 3, 1);
    i.DataFinal = rtl::EncodeDate(2024, 3, 31);
    a.Componente.ConsultarComFiltro();
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();

    // The cancellation: its signature on the 20-character key; the city's error.
    TInfCancelamento k;
    k.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(k);
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    EXPECT_FALSE(r.Sucesso);
    // The text of the city's Sucesso is kept as it came, beside the error it sent.
    EXPECT_EQ(r.Situacao, "false");
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, "1057");
    const std::string periodo = Mensagem(Recebida("/ws/consultaNFeEmitidas"));
    rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo", "consulta-periodo.xml", periodo);
    EXPECT_TRUE(Contem(periodo, "<CPFCNPJ><CNPJ>11222333000181</CNPJ></CPFCNPJ><dtInicio>2024-03-01</dtInicio>"
                                "<dtFim>2024-03-31</dtFim><NumeroPagina>1</NumeroPagina>"))
        << periodo;
    EXPECT_EQ(a.Componente.ValidarXml(periodo, Schemas + "PedidoConsultaNFePeriodo_v01.xsd"), "");
    const std::string canc = Mensagem(Recebida("/ws/cancelamentoNFe"));
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo", "cancelamento.xml", canc);
    EXPECT_TRUE(Contem(canc, "<Cabecalho xmlns=\"\" Versao=\"1\"><CPFCNPJRemetente><CNPJ>12345678000195</CNPJ>"
                             "</CPFCNPJRemetente><transacao>false</transacao></Cabecalho><Detalhe xmlns=\"\"><ChaveNFe>"
                             "<InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>900</NumeroNFe></ChaveNFe>"))
        << canc;
    // The cancellation carries two signatures. This one, on the key made of registration 12345678
    // and number 000000000900, sits in its own element; the xmlsec1 check below is for the XML
    // signature of the document.
    EXPECT_TRUE(Verifica("12345678000000000900", Entre(canc, "AssinaturaCancelamento"), "canc"));
    EXPECT_EQ(a.Componente.ValidarXml(canc, Schemas + "PedidoCancelamentoNFe_v01.xsd"), "");
    EXPECT_EQ(Executa("xmlsec1 --verify --trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "'"), 0);
}

// The refusals here must be decided from the configuration and the parameters alone. The server
// would answer if it were asked, so its empty list of requests is what proves that nothing was
// sent.
TEST_F(SaoPaulo, RefusalsBeforeSending) {
    // Synchronous batch: only X001.
    Nota("1");
    Nota("2");
    a.Componente.EmitirLote("1", mdLoteSincrono);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "X001");
    // 51 notes.
    for (int i = 3; i <= 51; ++i) Nota(std::to_string(i));
    a.Componente.EmitirLote("1");
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
    // With no note at all the emission is refused with a code of its own, X002.
    a.Componente.NotasFiscais().Clear();
    a.Componente.EmitirLote("1");
    EXPECT_EQ(e.Erros[0].Codigo, "X002");

    // Gives "" when there is no error, so a refusal that didn't happen shows as a difference of
    // codes instead of an access beyond the end of the list.
    auto primeiro = [](const TNFSeWebserviceResponse& r) { return r.Erros.Empty() ? std::string() : r.Erros[0].Codigo; };
    // The first argument isn't enough for this city: without the batch number, both the situation
    // and the batch query are refused with X111.
    a.Componente.ConsultarSituacao("P1", "");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaSituacao), "X111");
    a.Componente.ConsultarLoteRps("P1", "");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaLoteRps), "X111");
    // The RPS number is asked for first (X102), then the series (X103); each call leaves out just
    // one of them.
    a.Componente.ConsultarPorRps("", "A", "1");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSeporRps), "X102");
    a.Componente.ConsultarPorRps("10", "", "1");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSeporRps), "X103");
    a.Componente.ConsultarPorNumero("");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X108");
    TInfCancelamento k;
    // The request has no note number, and gives the same code X108 as the query by number without
    // one.
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(primeiro(a.Componente.WebService().CancelaNFSe), "X108");

    // Each row leaves out one thing: the CNPJ, the start or the end. A date of 0 counts as not
    // filled in and 1 as filled in, so the exact day has no importance.
    struct Periodo {
        const char* Cnpj;
        rtl::TDateTime Inicio, Fim;
        const char* Codigo;
    } periodos[] = {{"", 1, 1, "X127"}, {"11222333000181", 0, 1, "X115"}, {"11222333000181", 1, 0, "X116"}};
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    // All four filter fields are set on each turn, because the filter object is the same one
    // throughout and would keep the values of the turn before.
    for (const Periodo& p : periodos) {
        i.tpConsulta = tcServicoTomado;
        i.CNPJCPFTomador = p.Cnpj;
        i.DataInicial = p.Inicio;
        i.DataFinal = p.Fim;
        a.Componente.ConsultarComFiltro();
        EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), p.Codigo);
    }
    // A query by verification code is built as one by number, then refused.
    i.tpConsulta = tcPorCodigoVerificacao;
    // Filled so that the refusal can't be the one for an empty note number, X108.
    i.NumeroIniNFSe = "900";
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X001");
    // Covers everything above: not one of the refused operations reached the city.
    EXPECT_TRUE(s.Recebidas().empty());

    // In homologation the city has no address.
    a.Componente.Configuracoes().WebServices().Ambiente = taHomologacao;
    // The number is valid, so the only thing lacking is the address. The message names the
    // provider and takes the city and state from the entry given in SetUp.
    a.Componente.ConsultarPorNumero("900");
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    ASSERT_EQ(c.Erros.Count(), 1);
    EXPECT_EQ(c.Erros[0].Descricao, "O endereço de consulta de NFS-e do provedor ISSSaoPaulo para São Paulo/SP não está "
                                    "configurado: informe o \"Endereço de homologação\" em Parâmetros › Fiscal › NFS-e › \"Endereços...\".");
    EXPECT_TRUE(s.Recebidas().empty());
}

// An NFS-e of an answer without an element its layout requires of it (each
// one xmllint refuses the answer without, against the carried schema) is
// refused naming the element and nothing is kept; without an element the
// schema lets it leave out it is taken. The city's whole answer, and answers
// generated from the schema and judged by xmllint, are taken and kept.
TEST_F(SaoPaulo, AnNFSeWithoutWhatItsLayoutRequiresIsRefused) {
    // The notes kept (not the requests and answers saved beside them).
    const auto notasGuardadas = [&] {
        // The suffix -nfse.xml is shared by notes, queries and answers, so the last two are
        // filtered out by the other marks in their names.
        std::vector<std::string> r;
        for (const std::string& f : a.Arquivos("-nfse.xml"))
            if (!Contem(f, "-con-nfse.xml") && !Contem(f, "-ped-") && !Contem(f, "-ret")) r.push_back(f);
        return r;
    };
    // The query by number answered with `documento`: "" when taken (and
    // then kept), the refusal otherwise (and then nothing kept).
    const auto recusa = [&](const std::string& documento) {
        // Starts each answer from an empty list and no saved note, so that the counts below belong
        // to this answer alone. The files must go too, or a note saved by an accepted answer would
        // be counted again after a refusal.
        a.Componente.NotasFiscais().Clear();
        for (const std::string& f : notasGuardadas()) rtl::DeleteFile(f);
        // The handler refers to documento, so it serves only the query made within this same call.
        // Each call registers its own route before asking.
        s.Rota("POST", "/sp", [&](const TRequisicaoTeste&) { return Retorno("ConsultaNFe", documento); });
        a.Componente.ConsultarPorNumero("900");
        const TNFSeConsultaNFSeResponse& r = a.Componente.WebService().ConsultaNFSe;
        if (r.Sucesso) {
            EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);
            EXPECT_EQ(notasGuardadas().size(), 1u);
            return std::string();
        }
        EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
        EXPECT_TRUE(notasGuardadas().empty());
        // The added blank keeps a refusal with an empty text from looking like "", which here
        // means that the note was taken.
        return r.Erros.Texto() + " ";
    };
    const std::string pasta = rtl::teste::PastaAmostras("nfse/ISSSaoPaulo") + "/sem-elemento";
    const std::string inteira =
        Doc("RetornoConsulta", "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso></Cabecalho>" +
                                   NFe("900", "123"));
    // Takes the children of NFe out one at a time and compares xmllint's verdict on each result
    // with that of recusa. Disagreements are gathered in Falhas, and the files are left in pasta
    // for the two checks below.
    const auto v = xml::teste::ConferirSemCadaFilho(inteira, "NFe", Schemas + "RetornoConsulta_v01.xsd", pasta, recusa);
    EXPECT_EQ(v.Falhas, "");
    // (the groups and the values: the key, the provider, the values, the service)
    EXPECT_GE(v.Mutacoes, 15);
    // The file name holds the position of the child taken out, counted from 0: in what NFe writes,
    // ChaveNFe is 0 and ValorServicos is 9. Adding or moving an element there changes these names.
    // Without ChaveNFe the message has no number to give, while the other one can say 900.
    EXPECT_TRUE(Contem(recusa(rtl::ReadFileBytes(pasta + "/sem-0-ChaveNFe.xml")),
                       "a NFS-e na resposta não traz o grupo ChaveNFe, que o seu leiaute (1.00) exige; nada foi guardado."));
    EXPECT_TRUE(Contem(recusa(rtl::ReadFileBytes(pasta + "/sem-9-ValorServicos.xml")),
                       "a NFS-e 900 na resposta não traz o campo ValorServicos, que o seu leiaute (1.00) exige; nada foi "
                       "guardado."));

    // The whole note, judged and taken.
    const std::string amostra = rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo", "retorno-consulta.xml", inteira);
    EXPECT_EQ(Executa("xmllint --noout --nonet --schema '" + Schemas + "RetornoConsulta_v01.xsd' '" + amostra + "'"),
              0);
    EXPECT_EQ(recusa(inteira), "");
    // Answers of every shape the schema allows, each note taken (the one
    // note asked, the company's: its CNPJ the provider's) but another
    // provider's.
    const auto corpus = xml::teste::GerarCorpus(
        std::string(QUARV_SOURCE_DIR) + "/platform/xml/testing/gerar_documentos.py", Schemas + "RetornoConsulta_v01.xsd",
        xml::teste::PastaTeste("nfse/ISSSaoPaulo/retornos"),
        {"--raiz", "RetornoConsulta", "--exigir", "NFe", "--fixo", "NFe/ChaveNFe/NumeroNFe=900",
         "--fixo", "NFe/CPFCNPJPrestador/CNPJ=12345678000195", "--limite", "1", "--fixo",
         "Cabecalho/Sucesso=true", "--sem", "Erro", "--semente", "175", "--quantos", "12"});
    const auto separado = xml::teste::Separar(corpus);
    EXPECT_EQ(separado.Falhas, "");
    // Stops the test if too few documents were generated, since the loop below would then prove
    // little.
    ASSERT_GE(separado.Sons.size(), 12u);
    for (const xml::teste::TDocumentoGerado& d : separado.Sons) {
        SCOPED_TRACE(d.Arquivo);
        if (d.Valido) {
            std::string texto = xml::TextoXmlEmUtf8(rtl::ReadFileBytes(d.Arquivo));
            // Retorno puts a declaration in front of what it sends, so the one of the generated
            // file is removed. The text was turned into UTF-8 just before, to agree with the
            // encoding that declaration states.
            if (texto.rfind("<?xml", 0) == 0) texto.erase(0, texto.find("?>") + 2);
            // (a note whose provider is a person, the schema's other
            // branch, is another provider's)
            if (Contem(texto, "<CPFCNPJPrestador><CPF>"))
                EXPECT_TRUE(Contem(recusa(texto), "na resposta é do prestador "));
            else
                EXPECT_EQ(recusa(texto), "");
        }
    }
}

// A cancellation is the city's "Sucesso" true: false without an Erro, or
// none, confirms nothing and says so; true confirms it.
TEST_F(SaoPaulo, ACancellationIsConfirmedByItsSuccessAlone) {
    // The three forms of Sucesso come without an Erro, so the component has just this field to go
    // by.
    for (const char* sucesso : {"false", "", "true"}) {
        SCOPED_TRACE(sucesso);
        // The handler reads the value of the current turn; the query that uses it is made in the
        // same turn, after the route is replaced.
        s.Rota("POST", "/sp", [&](const TRequisicaoTeste&) {
            return Retorno("CancelamentoNFe",
                           Doc("RetornoCancelamentoNFe", "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>" +
                                                             std::string(sucesso) + "</Sucesso></Cabecalho>"));
        });
        TInfCancelamento k;
        k.NumeroNFSe = "900";
        a.Componente.SolicitarCancelamento(k);
        const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
        if (std::string(sucesso) == "true") {
            EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
            continue;
        }
        EXPECT_FALSE(r.Sucesso);
        // An empty Sucesso is reported as a field the answer doesn't bring, and "false" is quoted
        // as it came. *sucesso is the first character, which is zero for "".
        EXPECT_TRUE(Contem(r.Erros.Texto(), std::string("O provedor não confirmou o cancelamento: ") +
                                                (*sucesso ? "Sucesso=false" : "a resposta não traz o campo Cabecalho/Sucesso") +
                                                "; a NFS-e continua autorizada."))
            << r.Erros.Texto();
    }
}

// Four ways for an answer to be of no use, each with its own code: an empty RetornoXML (X201), a
// SOAP fault (X999, with the fault's text), a body that isn't XML (X220), and a successful answer
// without a note (X203). An empty Trecho checks the code alone, because "" is found in any text.
TEST_F(SaoPaulo, BadAnswers) {
    struct Caso {
        TRespostaTeste Resposta;
        const char* Codigo;
        const char* Trecho;
    } casos[] = {
        {TServidorCidade::Soap11("<ConsultaNFeResponse xmlns=\"" + Ns + "\"><RetornoXML></RetornoXML>"
                                                                          "</ConsultaNFeResponse>"),
         "X201", ""},
        {TServidorCidade::FalhaSoap11("soap:Server", "Falha interna"), "X999", "Falha interna"},
        {TRespostaTeste{200, "Serviço indisponível", "text/plain", {}, 0}, "X220", "A resposta do provedor não pôde ser lida: "},
        {Retorno("ConsultaNFe", Doc("RetornoConsulta", "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso>"
                                                       "</Cabecalho>")),
         "X203", ""},
    };
    for (const Caso& c : casos) {
        // Copied to the member because the handler captures this and returns what the member holds
        // when the request arrives.
        Resposta = c.Resposta;
        s.Rota("POST", "/sp", [this](const TRequisicaoTeste&) { return Resposta; });
        a.Componente.ConsultarPorNumero("900");
        const TNFSeConsultaNFSeResponse& r = a.Componente.WebService().ConsultaNFSe;
        EXPECT_FALSE(r.Sucesso) << c.Codigo;
        ASSERT_FALSE(r.Erros.Empty()) << c.Codigo;
        EXPECT_EQ(r.Erros[0].Codigo, c.Codigo) << r.Erros.Texto();
        EXPECT_TRUE(Contem(r.Erros[0].Descricao, c.Trecho)) << r.Erros.Texto();
    }
    // The requests were kept.
    EXPECT_FALSE(a.Arquivos("-con-nfse.xml").empty());
}

// An answer whose notes are not the ones asked, or not the company's, takes
// none of them, naming the value (each answer valid by the city's schema);
// the number asked written with zeros in front is the same note.
TEST_F(SaoPaulo, AnAnswerOfAnotherNoteTakesNone) {
    const auto consulta = [](const std::string& notas) {
        return Doc("RetornoConsulta", "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso></Cabecalho>" + notas);
    };
    std::string outraEmpresa = NFe("900", "123");
    // 27 is the length of the CNPJ element replaced: 6 for the start tag, 14 digits and 7 for the
    // end tag. The provider's is the only CNPJ in this text, so the first one found is the right
    // one.
    outraEmpresa.replace(outraEmpresa.find("<CNPJ>12345678000195</CNPJ>"), 27, "<CNPJ>99888777000161</CNPJ>");
    std::string zeros = NFe("900", "123");
    // The 15 characters are the start tag (11), the number 900 and the "<" after it, which makes
    // sure the whole number is matched. The number becomes 0900.
    zeros.replace(zeros.find("<NumeroNFe>900<"), 15, "<NumeroNFe>0900<");
    struct Caso {
        const char* Nome;
        std::string Documento;
        // The return type is written out in each lambda because the responses have different
        // classes and must come back as references to the common base. Left to deduction, a lambda
        // would return a copy, and the reference given by std::function would refer to an object
        // already gone.
        std::function<const TNFSeWebserviceResponse&()> Consultar;
        const char* Trecho;  // "" when the note is taken
    } casos[] = {
        {"por-numero-outro-numero", consulta(NFe("901", "123")),
         [&]() -> const TNFSeWebserviceResponse& {
             a.Componente.ConsultarPorNumero("900");
             return a.Componente.WebService().ConsultaNFSe;
         },
         "a resposta traz a NFS-e 901 (ChaveNFe/NumeroNFe), não a NFS-e 900 consultada; nada foi guardado."},
        {"por-numero-outro-prestador", consulta(outraEmpresa),
         [&]() -> const TNFSeWebserviceResponse& {
             a.Componente.ConsultarPorNumero("900");
             return a.Componente.WebService().ConsultaNFSe;
         },
         "a NFS-e 900 na resposta é do prestador 99.888.777/0001-61, não da empresa (12.345.678/0001-95); nada foi "
         "guardado."},
        {"por-numero-zeros-a-esquerda", consulta(zeros),
         [&]() -> const TNFSeWebserviceResponse& {
             a.Componente.ConsultarPorNumero("900");
             return a.Componente.WebService().ConsultaNFSe;
         },
         ""},
        {"por-rps-outro-rps", consulta(NFe("900", "124")),
         [&]() -> const TNFSeWebserviceResponse& {
             a.Componente.ConsultarPorRps("123", "A", "1");
             return a.Componente.WebService().ConsultaNFSeporRps;
         },
         "a NFS-e 900 na resposta é do RPS 124 (ChaveRPS/NumeroRPS), não do RPS 123 consultado; nada foi guardado."},
        {"lote-um-numero-dois-rps", consulta(NFe("900", "123") + NFe("900", "124")),
         [&]() -> const TNFSeWebserviceResponse& {
             a.Componente.ConsultarLoteRps("", "777");
             return a.Componente.WebService().ConsultaLoteRps;
         },
         "o número de NFS-e 900 aparece em mais de uma nota da resposta; nada foi guardado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string amostra = rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo/outra-nota", std::string(c.Nome) + ".xml",
                                                               c.Documento);
        // First shows that the answer fits the schema, so that a refusal can come only from
        // comparing the note with what was asked.
        EXPECT_EQ(Executa("xmllint --noout --nonet --schema '" + Schemas + "RetornoConsulta_v01.xsd' '" + amostra + "'"),
                  0);
        // Without this, the note taken in the case with zeros would still be in the list when the
        // next cases expect it to be empty.
        a.Componente.NotasFiscais().Clear();
        const std::string documento = c.Documento;
        s.Rota("POST", "/sp", [&](const TRequisicaoTeste&) { return Retorno("ConsultaNFe", documento); });
        const TNFSeWebserviceResponse& r = c.Consultar();
        // An empty Trecho marks the case where the note must be taken, with 0900 recognised as the
        // 900 asked for.
        if (*c.Trecho == 0) {
            EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
            EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);
            continue;
        }
        EXPECT_FALSE(r.Sucesso);
        EXPECT_TRUE(Contem(r.Erros.Texto(), c.Trecho)) << r.Erros.Texto();
        // Nothing may be kept, not even in part: in the batch case two notes share number 900, and
        // neither of them enters the list.
        EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
    }
}

}  // namespace
}  // namespace saopaulo
}  // namespace quarv::nfse
