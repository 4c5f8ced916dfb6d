// The ABRASF 1.00 layout (RPS writer, NFS-e reader and provider base) and
// Betha, its largest member, against the fake city server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// Exercises the NFS-e code at three depths: a writer and a reader alone, the provider base
// building requests and reading answers typed in by hand, and whole operations of the component
// against a fake city server. For the last, a test writes a city section that selects the
// provider, sets a route with the city's answer, calls the component and then looks at the
// response object and at the requests the server recorded. That record keeps growing during a
// test, so positions in it follow the order of the calls. Signatures and well-formedness are
// judged by xmlsec1 and xmllint, outside the code under test.
const std::string NsV1(NameSpaceABRASFv1);
// The Betha namespace of the fixture's provider section.
// Betha's own namespace, the one its published 2.02 schema declares.
const std::string NsBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";
// The namespaces of Ginfes's and WebISS 1.00's published schemas, which their
// messages carry to be validated against them.
const std::string NsGinfes = "http://www.ginfes.com.br";
const std::string NsWebISS = "http://www.abrasf.org.br/nfse";

// Besides cleaning a text, this serves to count: the length lost, divided by the length of the
// piece removed, is the number of times it occurred. Several tests below compare lengths in that
// way.
std::string Sem(const std::string& texto, const std::string& de) { return rtl::StringReplace(texto, de, "", rtl::rfReplaceAll); }

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Both output streams are discarded and the status is meaningful only as zero or not zero. A
// program that is not installed also gives a status other than zero, so a check expecting success
// fails instead of being skipped.
int Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// Tells whether the file parses as XML, nothing more: a message that breaks its layout still
// passes here, which is why schema checks stand beside it where a schema exists.
bool BemFormadoV1(const std::string& arquivo) { return Executa("xmllint --noout '" + arquivo + "'") == 0; }

// The message with the namespace the schema declares, checked against it:
// the structure of the layout, whatever namespace the city gives it.
std::string ValidarEstrutura(TREZoNFSeX& c, const std::string& mensagem, const std::string& ns,
                             const std::string& schema) {
    const std::string arquivo = std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + schema;
    const std::string texto = rtl::ReadFileBytes(arquivo);
    // The match object keeps iterators into the text it searched, so the text must be a named
    // string that outlives it; searching a temporary would leave m[1] pointing at freed memory.
    // The first targetNamespace found in the file is the one used.
    const std::smatch m = [&] {
        std::smatch r;
        std::regex_search(texto, r, std::regex("targetNamespace=\"([^\"]*)\""));
        return r;
    }();
    // The namespace is replaced together with its quotation marks, so a longer address that merely
    // begins with the same text is left alone. The result is the validator's own message, empty
    // when the document passes, which lets callers compare with "" and see the complaint on
    // failure.
    return c.ValidarXml(rtl::StringReplace(mensagem, "\"" + ns + "\"", "\"" + m[1].str() + "\"", rtl::rfReplaceAll),
                        arquivo);
}

// A Betha 1.00 message (its root "ns3:" in Betha's namespace, the rest in
// none) with every element in Betha's namespace.
std::string UmNameSpaceBetha(std::string m) {
    // Turning the prefix declaration into a default one makes the unprefixed children inherit it:
    // a root "ns3:A" holding a plain "B" becomes "A" holding "B", both in Betha's namespace.
    // Opening and closing tags need separate replacements, because "<ns3:" does not occur inside
    // "</ns3:".
    m = rtl::StringReplace(m, "xmlns:ns3=\"" + NsBetha + "\"", "xmlns=\"" + NsBetha + "\"", rtl::rfReplaceAll);
    m = rtl::StringReplace(m, "</ns3:", "</", rtl::rfReplaceAll);
    return rtl::StringReplace(m, "<ns3:", "<", rtl::rfReplaceAll);
}

// The amounts agree with one another, 5 being 5% of 100, and the ISS is marked as not withheld.
// Tests that need a withheld tax, a taker or another rate change those fields after this call, so
// a new value here moves the expected texts of many tests.
void PreencherNota(TNFSe& n, const std::string& numero = "15") {
    n.IdentificacaoRps.Numero = numero;
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
    n.Servico.Valores.ValorServicos = 100;
    n.Servico.Valores.ValorIss = 5;
    n.Servico.Valores.Aliquota = 5;
    n.Servico.Valores.IssRetido = stNormal;
    n.Servico.ItemListaServico = "01.07";
    n.Servico.Discriminacao = "Suporte";
    n.Servico.CodigoMunicipio = "4204202";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123";
}

// A component in Chapecó whose city section names the provider and version,
// with a provider section giving the fake server's address and the Betha
// namespace.
class FixtureV1 : public ::testing::Test {
protected:
    void SetUp() override {
        // Providers are chosen by the name in the city section, so they have to be registered
        // before a test selects a city; that is why this stands first.
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        // Gives the component a certificate to sign with. The xmlsec1 checks trust the "ca.pem" of
        // the environment's folder, so a signature made with any certificate outside that chain
        // would fail them.
        a.UsarCertificado();
        // The schemas installed beside the programs, for the members that
        // validate their messages.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
    }
    // Cancels NFS-e 900 and expects the cancellation confirmed.
    const TNFSeCancelaNFSeResponse& Cancelar900(const char* codigo = "1") {
        TInfCancelamento c;
        c.NumeroNFSe = "900";
        c.CodCancelamento = codigo;
        a.Componente.SolicitarCancelamento(c);
        // The reference leads into the component and not to a copy: the next cancellation changes
        // what it shows. One test below relies on that, reading the errors of a second
        // cancellation through the reference returned for the first.
        const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
        EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
        EXPECT_EQ(k.RetCancelamento->Situacao, "Cancelado");
        return k;
    }
    // Without a version the section has no "Versao" line and the provider's default layout
    // applies, which for Betha is 1.00. With comUrl false the section still selects the provider
    // but gives it nowhere to send to. Both environments get the same address and namespace, so
    // the result does not depend on which one is active.
    void Cidade(const std::string& versao = {}, bool comUrl = true) {
        std::string t = "[Betha]\n";
        if (comUrl) t += "ProRecepcionar=" + s.Url("/betha") + "\nHomRecepcionar=" + s.Url("/betha") + "\n";
        t += "ProXMLNameSpace=" + NsBetha + "\nHomXMLNameSpace=" + NsBetha + "\n";
        t += "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=Betha\n";
        if (!versao.empty()) t += "Versao=" + versao + "\n";
        a.UsarCidade(4204202, t);
    }
    TNotaFiscal& Nota(const std::string& numero) {
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        PreencherNota(n.NFSe(), numero);
        return n;
    }
    // Asked anew at each call because selecting another city in the middle of a test can change
    // the provider. The pointer is null when the city's version is not listed, so tests that may
    // meet that case look at Provider() itself before using this.
    IREZoNFSeXProvider& Provedor() { return *a.Componente.Provider(); }

    // The server is declared first and so destroyed last, which keeps it in place while the
    // component is being torn down.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The bases alone: a provider of the ABRASF 1.00 defaults, driven step by step.
class TProvedorV1 : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    // Writer and reader are the plain ABRASF 1.00 classes, with no city's adjustments, so what the
    // tests of this group see are the defaults that the members start from. NovoWebservice gives
    // null: this provider can build a request and read an answer but has nothing to send with.
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& n) override { return TNFSeWClass::Criar<TNFSeW_ABRASFv1>(*this, n); }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& n) override { return TNFSeRClass::Criar<TNFSeR_ABRASFv1>(*this, n); }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe) override { return nullptr; }
};

class ABRASFv1 : public FixtureV1 {
protected:
    // Cidade selects Betha inside the component, but p is a second provider over the same
    // component, created and initialised by hand. The tests of this group therefore take the
    // emitter's data and the notes from the component while the layout comes from p.
    void SetUp() override {
        FixtureV1::SetUp();
        Cidade();
        p = std::make_unique<TProvedorV1>(&a.Componente);
        p->Inicializar();
    }
    std::string Escrever(TNFSe& n, std::string* alertas = nullptr, std::function<void(TNFSeW_ABRASFv1&)> ajustar = {}) {
        auto w = TNFSeWClass::Criar<TNFSeW_ABRASFv1>(*p, n);
        // The adjustment runs after the writer has taken its settings from the provider and before
        // the XML is generated; moved after GerarXml it would change nothing in the text. The
        // alerts are collected during generation, hence read after it.
        if (ajustar) ajustar(*w);
        w->GerarXml();
        if (alertas) *alertas = w->Alertas();
        return w->ObterXml();
    }
    // The reader fills the note through a reference, so the note is made on the heap and its
    // address stays the same when the pointer is returned. The reader itself ends with this call
    // and leaves nothing behind but the filled note.
    std::unique_ptr<TNFSe> Ler(const std::string& texto) {
        auto n = std::make_unique<TNFSe>();
        auto r = TNFSeRClass::Criar<TNFSeR_ABRASFv1>(*p, *n);
        r->Arquivo = texto;
        r->LerXml();
        return n;
    }
    std::unique_ptr<TProvedorV1> p;
};

// ---------------------------------------------------------------------------
// The writer

TEST_F(ABRASFv1, MinimalRps) {
    TNFSe n;
    // Only the digits of the number are kept, with their leading zeros: "00-12A" is written as
    // 0012. The Id is built from those digits and the series, which gives "Rps_0012A", the final A
    // being the series and not the letter of the number.
    PreencherNota(n, "00-12A");
    // Two fields that must leave no trace: the base writer does not write OutrasInformacoes, and a
    // taker of whom only the address complement is known is not enough to open the taker's group.
    // The comparison below is of the whole text, so any extra element would show.
    n.OutrasInformacoes = "nunca escrita";
    n.Tomador.Endereco.Complemento = "sala 2";
    std::string alertas;
    EXPECT_EQ(Escrever(n, &alertas),
              "<Rps xmlns=\"" + NsV1 +
                  "\"><InfRps Id=\"Rps_0012A\"><IdentificacaoRps><Numero>0012</Numero><Serie>A</Serie><Tipo>1</Tipo>"
                  "</IdentificacaoRps><DataEmissao>2024-03-02T10:30:00</DataEmissao><NaturezaOperacao>1"
                  "</NaturezaOperacao><OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivadorCultural>2"
                  "</IncentivadorCultural><Status>1</Status><Servico><Valores><ValorServicos>100.00</ValorServicos>"
                  "<IssRetido>2</IssRetido><ValorIss>5.00</ValorIss><Aliquota>5.0000</Aliquota></Valores>"
                  "<ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte</Discriminacao><CodigoMunicipio>"
                  "4204202</CodigoMunicipio></Servico><Prestador><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>123"
                  "</InscricaoMunicipal></Prestador></InfRps></Rps>");
    EXPECT_EQ(alertas, "");
}

TEST_F(ABRASFv1, RatesTakerAbroadAndRetainedIss) {
    struct Caso {
        double Aliquota;
        bool Dividir;
        bool DuasCasas;
        const char* Esperado;
    } casos[] = {{0.05, false, false, "<Aliquota>5.0000</Aliquota>"},
                 {0.05, false, true, "<Aliquota>5.00</Aliquota>"},
                 {0.05, true, false, "<Aliquota>0.0500</Aliquota>"}};
    // The note gives the rate as 0.05, yet without the division it is written as 5.0000, the same
    // text a rate of 5 gives: a fraction is first brought to a percentage. With DivAliq100 that
    // percentage is divided again, giving 0.0500. The number of decimal places is a separate
    // setting, applied to whichever value results.
    for (const Caso& c : casos) {
        TNFSe n;
        PreencherNota(n);
        n.Servico.Valores.Aliquota = c.Aliquota;
        const std::string x = Escrever(n, nullptr, [&](TNFSeW_ABRASFv1& w) {
            w.DivAliq100 = c.Dividir;
            if (c.DuasCasas) w.FormatoAliquota = fkDe2;
        });
        EXPECT_TRUE(Contem(x, c.Esperado)) << x;
    }
    // A taker abroad gets its country on four digits; one in Brazil none.
    TNFSe n;
    PreencherNota(n);
    n.Tomador.RazaoSocial = "Cliente";
    // This municipality code stands for a place abroad, and it is what brings the country out: 63
    // becomes 0063. With a Brazilian municipality the same country code, still set in the note, is
    // left out unless the occurrence setting makes the element required.
    n.Tomador.Endereco.CodigoMunicipio = "9999999";
    n.Tomador.Endereco.CodigoPais = 63;
    EXPECT_TRUE(Contem(Escrever(n), "<CodigoMunicipio>9999999</CodigoMunicipio><CodigoPais>0063</CodigoPais>"));
    n.Tomador.Endereco.CodigoMunicipio = "4204202";
    EXPECT_FALSE(Contem(Escrever(n), "CodigoPais"));
    EXPECT_TRUE(Contem(Escrever(n, nullptr, [](TNFSeW_ABRASFv1& w) { w.OcorrenciaCodigoPaisTomador = 1; }),
                       "<CodigoPais>0063</CodigoPais>"));
    // A withheld ISS of zero is not written; a value after ValorIss.
    EXPECT_FALSE(Contem(Escrever(n), "ValorIssRetido"));
    // The element follows ValorIss directly. Its place is part of the check, since the layout is a
    // sequence and the same value elsewhere would be refused by a schema.
    n.Servico.Valores.ValorIssRetido = 5;
    EXPECT_TRUE(Contem(Escrever(n), "<ValorIss>5.00</ValorIss><ValorIssRetido>5.00</ValorIssRetido>"));
}

// ---------------------------------------------------------------------------
// The reader

// The groups an ABRASF 2 city adds to the RPS to make it its NFS-e, which
// its layout requires.
const std::string GruposV2 =
    "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse>"
    "<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
    "</IdentificacaoPrestador><RazaoSocial>EMPRESA</RazaoSocial><Endereco><Endereco>RUA</Endereco><Numero>1</Numero>"
    "<Bairro>CENTRO</Bairro><CodigoMunicipio>4204202</CodigoMunicipio><Uf>SC</Uf><Cep>89801000</Cep></Endereco>"
    "</PrestadorServico><OrgaoGerador><CodigoMunicipio>4204202</CodigoMunicipio><Uf>SC</Uf></OrgaoGerador>";

// Builds one issued NFS-e. The first text goes inside the values group, the second at the end of
// the service, the third is the provider's CNPJ, so a test varies one part and keeps the rest. The
// provider's name is escaped twice and the taker's once; both have to come out with a plain "&".
// The observations carry a semicolon that is read as a line break.
std::string CompNfse(const std::string& valores, const std::string& extra = {}, const std::string& prestador = "12345678000195") {
    return "<CompNfse xmlns=\"" + NsV1 +
           "\"><Nfse><InfNfse Id=\"N1\"><Numero>900</Numero><CodigoVerificacao>CV9</CodigoVerificacao><DataEmissao>"
           "2024-03-02T10:31:00</DataEmissao><IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo>"
           "</IdentificacaoRps><OutrasInformacoes>linha 1;linha 2</OutrasInformacoes><Servico><Valores>" +
           valores + "</Valores><ItemListaServico>0107</ItemListaServico><Discriminacao>x</Discriminacao>" + extra +
           "</Servico><PrestadorServico><IdentificacaoPrestador><Cnpj>" + prestador +
           "</Cnpj></IdentificacaoPrestador><RazaoSocial>A &amp;amp; B</RazaoSocial><Endereco><Endereco>RUA</Endereco>"
           "<Numero>1</Numero><Bairro>CENTRO</Bairro><CodigoMunicipio>4204202</CodigoMunicipio><Uf>SC</Uf>"
           "<Cep>89801000</Cep></Endereco></PrestadorServico>"
           "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
           "<RazaoSocial>C &amp; D</RazaoSocial></TomadorServico></InfNfse></Nfse></CompNfse>";
}

// The reader completes what the city leaves out. ISS withheld with no amount of its own takes
// ValorIss, 50. The federal withholdings add up to 6.5 + 30 = 36.5. The net value becomes 1000 -
// 36.5 - 50 = 913.5, replacing the 1000 stated in the document. The rate 0.05 becomes 5, and the
// place of the service supplies both municipality fields.
TEST_F(ABRASFv1, ReadsValuesAndDerivedFields) {
    const auto lido = Ler(CompNfse("<ValorServicos>1000</ValorServicos><ValorPis>6.5</ValorPis><ValorCofins>30"
                                 "</ValorCofins><IssRetido>1</IssRetido><ValorIss>50</ValorIss><Aliquota>0.05"
                                 "</Aliquota><ValorLiquidoNfse>1000</ValorLiquidoNfse>",
                                 "<MunicipioPrestacaoServico>4204202</MunicipioPrestacaoServico>"));
    const TNFSe& n = *lido;
    const TValores& v = n.Servico.Valores;
    EXPECT_EQ(n.tpXML, txmlNFSe);
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(v.ValorIssRetido, rtl::Currency(50));
    EXPECT_EQ(v.SomaRetencoesFederais, rtl::Currency::FromDouble(36.5));
    EXPECT_EQ(v.ValorLiquidoNfse, rtl::Currency::FromDouble(913.5));
    EXPECT_EQ(v.TotalNota, rtl::Currency(1000));
    EXPECT_DOUBLE_EQ(v.Aliquota, 5);
    EXPECT_EQ(n.Servico.CodigoMunicipio, "4204202");
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 4204202);
    EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
    EXPECT_FALSE(n.Servico.xItemListaServico.empty());
    EXPECT_EQ(n.OutrasInformacoes, "linha 1\r\nlinha 2");
    EXPECT_EQ(n.Prestador.RazaoSocial, "A & B");
    EXPECT_EQ(n.Tomador.RazaoSocial, "C & D");
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    EXPECT_EQ(n.StatusRps, srNormal);
    // The CNPJ of 13 digits gains its leading zero, one of 15 loses its last.
    EXPECT_EQ(Ler(CompNfse("", "", "2345678000195"))->Prestador.IdentificacaoPrestador.CpfCnpj, "02345678000195");
    EXPECT_EQ(Ler(CompNfse("", "", "123456780001959"))->Prestador.IdentificacaoPrestador.CpfCnpj, "12345678000195");
}

TEST_F(ABRASFv1, ReadsTheCancellation) {
    // The text stops inside the open Confirmacao element; each case adds its own content and
    // closes what is open. Cities date a confirmation in two ways, within
    // InfConfirmacaoCancelamento or directly as DataHoraCancelamento, and both must lead to a
    // cancelled note with that date.
    const std::string inicio = "<CompNfse><Nfse><InfNfse><Numero>9</Numero></InfNfse></Nfse><NfseCancelamento><Confirmacao>";
    const auto a1 = Ler(inicio + "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2024-03-03T09:00:00"
                                  "</DataHora></InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento></CompNfse>");
    EXPECT_EQ(a1->SituacaoNfse, snCancelado);
    EXPECT_EQ(a1->NfseCancelamento.DataHora, rtl::EncodeDate(2024, 3, 3) + rtl::EncodeTime(9, 0, 0, 0));
    const auto a2 = Ler(inicio + "<DataHoraCancelamento>2024-03-04T08:00:00</DataHoraCancelamento></Confirmacao>"
                                  "</NfseCancelamento></CompNfse>");
    EXPECT_EQ(a2->SituacaoNfse, snCancelado);
    EXPECT_EQ(a2->NfseCancelamento.DataHora, rtl::EncodeDate(2024, 3, 4) + rtl::EncodeTime(8, 0, 0, 0));
    // The mere presence of the cancellation group proves nothing: with neither form of date inside
    // the confirmation, the note stays normal.
    EXPECT_EQ(Ler(inicio + "</Confirmacao></NfseCancelamento></CompNfse>")->SituacaoNfse, snNormal);
}

// Writes a note and reads the text back, so that the two halves are held to the same rules. The
// CNPJ starts with 13 digits and returns with 14, the lost leading zero restored; the "&" survives
// one escaping and one unescaping; the document is recognised as an RPS and not as an NFS-e.
TEST_F(ABRASFv1, RpsRoundTrip) {
    TNFSe n;
    PreencherNota(n);
    n.StatusRps = srCancelado;
    n.Tomador.RazaoSocial = "A & B";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "2345678000195";
    const auto lida = Ler(Escrever(n));
    EXPECT_EQ(lida->tpXML, txmlRPS);
    EXPECT_EQ(lida->StatusRps, srCancelado);
    EXPECT_EQ(lida->Tomador.RazaoSocial, "A & B");
    EXPECT_EQ(lida->Tomador.IdentificacaoTomador.CpfCnpj, "02345678000195");
    EXPECT_EQ(lida->Servico.Valores.ValorServicos, rtl::Currency(100));
    EXPECT_EQ(lida->IdentificacaoRps.Numero, "15");
}

// ---------------------------------------------------------------------------
// The provider base

TEST_F(ABRASFv1, EmissionChecksAllReportTogether) {
    // The response object doubles as the request: mode, batch number and limits are set in it, and
    // the errors or the built message come back in it. The component holds no notes here and no
    // batch number is given, so three checks fail at once and they are reported in a fixed order.
    TNFSeEmiteResponse r;
    r.ModoEnvio = mdLoteAssincrono;
    r.MaxRps = 50;
    r.MinRps = 1;
    p->MontarPedidoEmite(r);
    // The minimum count is not met either.
    ASSERT_EQ(r.Erros.Count(), 3);
    EXPECT_EQ(r.Erros[0].Codigo, "X111");
    EXPECT_EQ(r.Erros[1].Codigo, "X002");
    EXPECT_EQ(r.Erros[2].Descricao, "Conjunto de RPS transmitidos (mínimo de 1 RPS). Quantidade atual: 0");
    EXPECT_EQ(r.ArquivoEnvio, "");

    // Three notes against a maximum of two, sent in the synchronous mode, which the ABRASF 1.00
    // base does not offer. The refusal of the mode comes first and the limit is still checked
    // after it. In both halves of the test the message stays empty: with one error recorded,
    // nothing is built.
    for (int i = 0; i < 3; ++i) Nota(std::to_string(i + 1));
    TNFSeEmiteResponse s;
    s.ModoEnvio = mdLoteSincrono;
    s.NumeroLote = "1";
    s.MaxRps = 2;
    p->MontarPedidoEmite(s);
    ASSERT_EQ(s.Erros.Count(), 2);
    EXPECT_EQ(s.Erros[0].Codigo, "X001");
    EXPECT_EQ(s.Erros[1].Descricao, "Conjunto de RPS transmitidos (máximo de 2 RPS) excedido. Quantidade atual: 3");
    EXPECT_EQ(s.ArquivoEnvio, "");
}

TEST_F(ABRASFv1, BatchMessage) {
    Nota("15");
    TNFSeEmiteResponse r;
    r.ModoEnvio = mdLoteAssincrono;
    r.NumeroLote = "7";
    r.MaxRps = 50;
    // With the signature of each RPS switched off the text of the batch is predictable from end to
    // end of its beginning, and can be compared literally.
    p->ConfigAssinar().Rps = false;
    p->MontarPedidoEmite(r);
    ASSERT_TRUE(r.Erros.Empty()) << r.Erros.Texto();
    // Searching backwards from position 0 can succeed only at the very start, so a result of 0
    // means that the text begins with this piece. The same test of a beginning is used through the
    // rest of the code.
    EXPECT_EQ(r.ArquivoEnvio.rfind("<EnviarLoteRpsEnvio xmlns=\"" + NsV1 + "\"><LoteRps Id=\"Lote_7\"><NumeroLote>7"
                                   "</NumeroLote><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
                                   "<QuantidadeRps>1</QuantidadeRps><ListaRps><Rps><InfRps Id=\"Rps_15A\">",
                                   0),
              0u)
        << r.ArquivoEnvio;
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/ABRASFv1", "lote.xml", r.ArquivoEnvio)));
}

TEST_F(ABRASFv1, QueriesAndTheirRefusals) {
    TNFSeConsultaNFSeResponse q;
    // The number is sent as typed, leading zeros included. The query names the number alone, with
    // no range or dates, which is the form the ABRASF 1.00 base knows how to ask.
    q.InfConsultaNFSe->NumeroIniNFSe = "000123";
    p->MontarPedidoConsultaNFSe(q);
    EXPECT_EQ(q.ArquivoEnvio, "<ConsultarNfseEnvio xmlns=\"" + NsV1 +
                                  "\"><Prestador><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
                                  "</Prestador><NumeroNfse>000123</NumeroNfse></ConsultarNfseEnvio>");
    EXPECT_EQ(ValidarEstrutura(a.Componente, q.ArquivoEnvio, NsV1, "ABRASF/1.00/nfse_v100.xsd"), "");
    // Query types the base does not implement. Each is refused with the same code and leaves the
    // message empty, so a caller that looks only at the text to send also has nothing to send.
    for (TTipoConsultaNFSe t : {tcPorFaixa, tcServicoPrestado, tcServicoTomado, tcPorCodigoVerificacao, tcPorChave}) {
        TNFSeConsultaNFSeResponse x;
        x.InfConsultaNFSe->tpConsulta = t;
        p->MontarPedidoConsultaNFSe(x);
        EXPECT_EQ(x.Erros.Texto().substr(0, 4), "X001");
        EXPECT_EQ(x.ArquivoEnvio, "");
    }
    TNFSeSubstituiNFSeResponse sub;
    // Replacement is refused in two ways at once: the error is recorded in the response and an
    // exception is thrown. The response belongs to the caller, so the recorded error can still be
    // read after the exception has been caught.
    EXPECT_THROW(p->MontarPedidoSubstituiNFSe(sub), std::exception);
    EXPECT_EQ(sub.Erros[0].Codigo, "X001");
}

TEST_F(ABRASFv1, AnswerReading) {
    // Messages without their list, and one without text.
    TNFSeEmiteResponse e;
    // The messages stand directly under the root, without the list element that usually wraps
    // them, and must be found there as well. The second has a code but an empty text and is
    // dropped, so one error remains out of two.
    e.ArquivoRetorno = "<EnviarLoteRpsResposta><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Falhou</Mensagem>"
                       "</MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem/></MensagemRetorno>"
                       "</EnviarLoteRpsResposta>";
    p->LerRespostaEmite(e);
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "E1");
    // A situation with an error is situation 3 whatever it said.
    TNFSeConsultaSituacaoResponse s;
    // The answer claims situation 4 and reports an error at the same time. The error wins and the
    // situation reads 3, so that whoever polls the batch does not go on to fetch notes that were
    // not issued.
    s.ArquivoRetorno = "<R><Situacao>4</Situacao><ListaMensagemRetorno><MensagemRetorno><Codigo>E</Codigo>"
                       "<Mensagem>m</Mensagem></MensagemRetorno></ListaMensagemRetorno></R>";
    p->LerRespostaConsultaSituacao(s);
    EXPECT_EQ(s.Situacao, "3");
    // ComplNfse and tcCompNfse read as CompNfse; RPS "0" matched by the NFS-e number.
    TNFSe& nota = Nota("15").NFSe();
    // The note starts with RPS 15 and NFS-e number 901. The answer brings number 900 for RPS 15
    // and number 901 for an RPS "0", which identifies no RPS. The outcome is two notes, 900 in the
    // first place and 901 in the second, so the zero must not be taken for a real RPS number.
    nota.Numero = "901";
    const std::string inf1 = "<Nfse><InfNfse><Numero>900</Numero><CodigoVerificacao>A</CodigoVerificacao>"
                             "<DataEmissao>2024-03-02T10:30:00</DataEmissao>"
                             "<IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>" +
                             teste::ServicoV1() + teste::PrestadorV1() + teste::OrgaoGeradorV1() + "</InfNfse></Nfse>";
    const std::string inf2 = "<Nfse><InfNfse><Numero>901</Numero><CodigoVerificacao>B</CodigoVerificacao>"
                             "<DataEmissao>2024-03-02T10:30:00</DataEmissao><IdentificacaoRps><Numero>0</Numero>"
                             "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>" + teste::ServicoV1() +
                             teste::PrestadorV1() + teste::OrgaoGeradorV1() + "</InfNfse></Nfse>";
    TNFSeConsultaLoteRpsResponse l;
    l.ArquivoRetorno = "<R><SituacaoLoteRps>4</SituacaoLoteRps><ListaNfse><ComplNfse><tcCompNfse>" + inf1 +
                       "</tcCompNfse><tcCompNfse>" + inf2 + "</tcCompNfse></ComplNfse></ListaNfse></R>";
    p->LerRespostaConsultaLoteRps(l);
    ASSERT_TRUE(l.Erros.Empty()) << l.Erros.Texto();
    EXPECT_EQ(l.Situacao, "4");
    ASSERT_EQ(l.Resumos.Count(), 2);
    // The response has a single field for the code and two NFS-e to take it from; the last one
    // read stays. Callers that need the data of each note use the list of summaries or the notes
    // of the component.
    EXPECT_EQ(l.CodigoVerificacao, "B");
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "901");
    // A broken answer is an error of the response.
    TNFSeConsultaLoteRpsResponse b;
    // The elements are left open, so the text cannot be parsed. The failure is turned into an
    // error of the response rather than an exception, and the caller finds it where it finds the
    // refusals of the city.
    b.ArquivoRetorno = "<R><ListaNfse>";
    p->LerRespostaConsultaLoteRps(b);
    EXPECT_EQ(b.Erros.Texto().substr(0, 4), "X220");
}

// The request is built first and the answer is then placed in the same response object, because
// the document kept of a cancellation is made from both sides. The test reads two answers for one
// request: a confirmation that carries just a date and one with its detailed group.
TEST_F(ABRASFv1, CancellationDocument) {
    TNFSeCancelaNFSeResponse r;
    r.InfCancelamento->NumeroNFSe = "900";
    r.InfCancelamento->CodCancelamento = "1";
    p->MontarPedidoCancelaNFSe(r);
    EXPECT_EQ(ValidarEstrutura(a.Componente, r.ArquivoEnvio, NsV1, "ABRASF/1.00/nfse_v100.xsd"), "");
    const std::string confirmacao =
        "<Pedido><InfPedidoCancelamento Id=\"Canc_12345678000195123900\"><IdentificacaoNfse><Numero>900</Numero>"
        "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>";
    // Without its confirmation details: the date of the confirmation, no document.
    r.ArquivoRetorno = "<CancelarNfseResposta><Cancelamento><Confirmacao>" + confirmacao +
                       "<DataHoraCancelamento>2024-03-03T09:00:00</DataHoraCancelamento></Confirmacao></Cancelamento>"
                       "</CancelarNfseResposta>";
    p->LerRespostaCancelaNFSe(r);
    EXPECT_EQ(r.RetCancelamento->Situacao, "Cancelado");
    EXPECT_EQ(r.RetCancelamento->Pedido.IdentificacaoNfse.Numero, "900");
    // The date alone is enough to mark the note as cancelled, but no "-procCancNFSe.xml" file is
    // stored for it. The second answer below, with the detailed confirmation, is the one that
    // produces the file.
    EXPECT_TRUE(a.Arquivos("-procCancNFSe.xml").empty());
    // A request root without attributes gives a bare start tag.
    r.ArquivoEnvio = rtl::StringReplace(r.ArquivoEnvio, " xmlns=\"" + NsV1 + "\"", "", rtl::rfReplaceAll);
    r.ArquivoRetorno = "<CancelarNfseResposta><Cancelamento><Confirmacao>" + confirmacao +
                       "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2024-03-03T09:00:00</DataHora>"
                       "</InfConfirmacaoCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>";
    p->LerRespostaCancelaNFSe(r);
    const std::vector<std::string> docs = a.Arquivos("-procCancNFSe.xml");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(rtl::ReadFileBytes(docs[0]).find("<Cancelamento><Pedido>"), 0u) << rtl::ReadFileBytes(docs[0]);
}

// A cancellation answer is the city's confirmation only with its success
// and date: Sucesso=false (Belo Horizonte's refusal), an empty Confirmacao,
// an InfConfirmacaoCancelamento without DataHora confirm nothing, say so and
// keep no record of a cancellation.
TEST_F(ABRASFv1, ACancellationTheCityDoesNotConfirmIsRefused) {
    const std::string pedido =
        "<Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>900</Numero></IdentificacaoNfse>"
        "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>";
    // Each case pairs the content of the confirmation with the reason expected in the error. The
    // missing field is named as it would appear in that form: DataHoraCancelamento when there is
    // no detailed group, DataHora or Sucesso when the group is there but incomplete. The last case
    // has no reason and is the confirmation that must still be accepted.
    const struct {
        std::string Confirmacao, Recusa;
    } casos[] = {
        {pedido + "<InfConfirmacaoCancelamento><Sucesso>false</Sucesso><DataHora>2024-03-03T09:00:00</DataHora>"
                  "</InfConfirmacaoCancelamento>",
         "Sucesso=false"},
        {"", "a confirmação não traz o campo DataHoraCancelamento"},
        {pedido + "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso></InfConfirmacaoCancelamento>",
         "a confirmação não traz o campo DataHora"},
        {pedido + "<InfConfirmacaoCancelamento><DataHora>2024-03-03T09:00:00</DataHora></InfConfirmacaoCancelamento>",
         "a confirmação não traz o campo Sucesso"},
        {pedido + "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2024-03-03T09:00:00</DataHora>"
                  "</InfConfirmacaoCancelamento>",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Recusa);
        // Files stored by an earlier case would spoil the count of this one, so the folder is
        // cleared of them before each case. The response is also new each time and carries no
        // error over.
        for (const std::string& f : a.Arquivos("-procCancNFSe.xml")) rtl::DeleteFile(f);
        TNFSeCancelaNFSeResponse r;
        r.InfCancelamento->NumeroNFSe = "900";
        r.InfCancelamento->CodCancelamento = "1";
        p->MontarPedidoCancelaNFSe(r);
        r.ArquivoRetorno = "<CancelarNfseResposta><Cancelamento><Confirmacao>" + c.Confirmacao +
                           "</Confirmacao></Cancelamento></CancelarNfseResposta>";
        p->LerRespostaCancelaNFSe(r);
        if (c.Recusa.empty()) {
            EXPECT_TRUE(r.Erros.Empty()) << r.Erros.Texto();
            EXPECT_EQ(r.RetCancelamento->Situacao, "Cancelado");
            EXPECT_EQ(a.Arquivos("-procCancNFSe.xml").size(), 1u);
            continue;
        }
        // The message gives the reason and also says that the NFS-e is still authorised, which is
        // what the user has to know after a refusal. The situation stays empty and nothing is
        // stored, so no later step can take the note for cancelled.
        EXPECT_NE(r.Erros.Texto().find("X204 - O provedor não confirmou o cancelamento: " + c.Recusa +
                                       "; a NFS-e continua autorizada."),
                  std::string::npos)
            << r.Erros.Texto();
        EXPECT_EQ(r.RetCancelamento->Situacao, "");
        EXPECT_TRUE(a.Arquivos("-procCancNFSe.xml").empty());
    }
}

// ---------------------------------------------------------------------------
// Betha

// The fake Betha server of version 1.00: the request root says the operation.
class Betha : public FixtureV1 {
protected:
    // Sets the route but no city: each test chooses the version first, and may put another route
    // on the same path when it needs a different answer.
    void SetUp() override {
        FixtureV1::SetUp();
        s.Rota("POST", "/betha", [this](const TRequisicaoTeste& q) { return Responder(q); });
    }
    // Wraps each answer in the root that matches the request, with the root in Betha's namespace
    // and the elements of the layout inside it. The operation is recognised in the body because
    // version 1.00 sends an empty SOAP action, as the batch test checks.
    TRespostaTeste Responder(const TRequisicaoTeste& q) {
        auto resposta = [](const std::string& raiz, const std::string& conteudo) {
            return TServidorCidade::Soap11("<ns3:" + raiz + " xmlns:ns3=\"" + NsBetha + "\">" + conteudo + "</ns3:" +
                                           raiz + ">");
        };
        // Each name is searched with its opening "<ns3:" and its ending "Envio", so the query of
        // the situation and the query of the batch, whose names share most of their text, are not
        // mistaken for one another whatever the order of the tests.
        const std::string& c = q.Corpo;
        if (Contem(c, "<ns3:EnviarLoteRpsEnvio"))
            return resposta("EnviarLoteRpsResposta", "<NumeroLote>10</NumeroLote><DataRecebimento>2024-03-02T10:31:00"
                                                     "</DataRecebimento><Protocolo>P1</Protocolo>");
        if (Contem(c, "<ns3:ConsultarSituacaoLoteRpsEnvio"))
            return resposta("ConsultarSituacaoLoteRpsResposta", "<NumeroLote>10</NumeroLote><Situacao>4</Situacao>");
        if (Contem(c, "<ns3:ConsultarLoteRpsEnvio"))
            return resposta("ConsultarLoteRpsResposta",
                            "<SituacaoLoteRps>4</SituacaoLoteRps><ListaNfse>" + Comp("900", "15") + Comp("901", "16") +
                                "</ListaNfse>");
        if (Contem(c, "<ns3:CancelarNfseEnvio"))
            return resposta("CancelarNfseResposta",
                            "<Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse>"
                            "<Numero>900</Numero><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
                            "<CodigoMunicipio>4204202</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2"
                            "</CodigoCancelamento></InfPedidoCancelamento></Pedido><InfConfirmacaoCancelamento><Sucesso>"
                            "true</Sucesso><DataHora>2024-03-03T09:00:00</DataHora></InfConfirmacaoCancelamento>"
                            "</Confirmacao></Cancelamento>");
        if (Contem(c, "<ns3:ConsultarNfseEnvio"))
            return resposta("ConsultarNfseResposta",
                            "<ListaNfse>" +
                                Comp("900", "15",
                                     "<NfseCancelamento><Confirmacao><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
                                     "<DataHora>2024-03-03T09:00:00</DataHora></InfConfirmacaoCancelamento></Confirmacao>"
                                     "</NfseCancelamento>") +
                                "</ListaNfse>");
        // An operation that is not known here gets status 500, so a request with an unexpected
        // root fails the test instead of receiving some other operation's answer.
        TRespostaTeste n;
        n.Status = 500;
        return n;
    }
    // Builds one NFS-e with every element under the prefix, unlike the requests, where the root
    // alone has it. The extra text goes after the note and before the end of CompNfse, the place
    // where the cancellation group belongs.
    static std::string Comp(const std::string& numero, const std::string& rps, const std::string& extra = {}) {
        return "<ns3:CompNfse><ns3:Nfse><ns3:InfNfse><ns3:Numero>" + numero +
               "</ns3:Numero><ns3:CodigoVerificacao>CV" + numero +
               "</ns3:CodigoVerificacao><ns3:DataEmissao>2024-03-02T10:31:00</ns3:DataEmissao><ns3:IdentificacaoRps>"
               "<ns3:Numero>" + rps + "</ns3:Numero><ns3:Serie>A</ns3:Serie><ns3:Tipo>1</ns3:Tipo></ns3:IdentificacaoRps>"
               "" + teste::ServicoV1("ns3:") + teste::PrestadorV1("ns3:") +
               "<ns3:TomadorServico><ns3:RazaoSocial>A &amp; B</ns3:RazaoSocial></ns3:TomadorServico>" +
               teste::OrgaoGeradorV1("ns3:") + "</ns3:InfNfse></ns3:Nfse>" +
               extra + "</ns3:CompNfse>";
    }
    // The request's SOAP body.
    static std::string Corpo(const TRequisicaoTeste& q) { return TServidorCidade::CorpoSoap(q.Corpo); }
    // xmlsec1 verifies the signature that the XPath selects, with Id attributes of the elements.
    int Verificar(const std::string& arquivo, const std::string& xpath, const std::string& elementos) {
        // Without a DTD an XML parser does not know which attributes are identifiers, and the
        // reference of a signature such as "#Lote_10" would find nothing. Each element named in
        // the list gets its own option that declares its Id; leaving out the signed one makes the
        // verification fail even when the signature is good.
        std::string ids;
        for (const std::string& e : rtl::SplitString(elementos, ",")) ids += " --id-attr:Id " + e;
        return Executa("xmlsec1 --verify" + ids + " --node-xpath \"" + xpath + "\" --trusted-pem '" + a.Pasta +
                       "/ca.pem' '" + arquivo + "'");
    }
};

// One call to EmitirLote produces three requests: the batch, the query of its situation and, since
// that answers 4, the query of the batch that brings the NFS-e. The notes loaded in the component
// then take the numbers 900 and 901 through their RPS, and keep their order.
TEST_F(Betha, BatchPolledReadAndCancelled) {
    Cidade();
    ASSERT_NE(a.Componente.Provider(), nullptr);
    Nota("15");
    Nota("16").NFSe().Tomador.RazaoSocial = "A & B";
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1");
    EXPECT_EQ(a.Componente.WebService().ConsultaSituacao.Situacao, "4");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << l.Erros.Texto();
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "901");
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Tomador.RazaoSocial, "A & B");

    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "");
    // Inside the envelope (whose namespace is its default one) the message
    // root declares an empty default: the message itself is that text
    // without it.
    const std::string lote = Sem(Corpo(q[0]), " xmlns=\"\"");
    EXPECT_EQ(lote.rfind("<ns3:EnviarLoteRpsEnvio xmlns:ns3=\"" + NsBetha + "\"><LoteRps Id=\"Lote_10\"><NumeroLote>", 0), 0u)
        << lote;
    // Removing the five characters of "<Rps>" twice shortens the text by 10. A start tag with an
    // attribute would not match, so the length shows both that there are two elements and that
    // neither has attributes.
    EXPECT_EQ(Sem(lote, "<Rps>").size(), lote.size() - 2 * 5) << "each Rps carries no attribute";
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/Betha", "lote-assinado.xml", lote);
    EXPECT_TRUE(BemFormadoV1(arquivo));
    // The two RPS signatures and the batch signature, each where it stands.
    const std::string ids = "InfRps,LoteRps";
    // The brackets around the path matter: the index then counts in the whole document, so [1] and
    // [2] are the signatures of the first and of the second RPS. Without them the index would
    // count among the children of each RPS. The signature stands beside InfRps, as a sibling and
    // not inside it.
    EXPECT_EQ(Verificar(arquivo, "(//*[local-name()='InfRps']/../*[local-name()='Signature'])[1]", ids), 0);
    EXPECT_EQ(Verificar(arquivo, "(//*[local-name()='InfRps']/../*[local-name()='Signature'])[2]", ids), 0);
    // The signature of the batch is a direct child of the root, beside LoteRps. It is made over a
    // batch that already contains the signed RPS, so any later change to one of them would break
    // this one as well.
    EXPECT_EQ(Verificar(arquivo, "/*/*[local-name()='Signature']", ids), 0);
    rtl::teste::GuardarAmostra("nfse/Betha", "consulta-situacao.xml", Corpo(q[1]));
    rtl::teste::GuardarAmostra("nfse/Betha", "consulta-lote.xml", Corpo(q[2]));
    // Betha 1.00 publishes no schema of its own. Its messages name the
    // root alone in its namespace; read as one namespace, the queries and
    // the cancellation are the ABRASF 1.00 layout, while the batch departs
    // from it by Betha's design: no "versao" on "LoteRps" and the payment
    // condition group of its RPS.
    for (const std::string& m : {Corpo(q[1]), Corpo(q[2])})
        EXPECT_EQ(ValidarEstrutura(a.Componente, UmNameSpaceBetha(m), NsBetha, "ABRASF/1.00/nfse_v100.xsd"), "") << m;
    // Here the validation is expected to complain, and the complaint must name the two departures.
    // If the batch began to pass, or failed for another reason alone, the two checks below would
    // tell.
    const std::string estruturaLote =
        ValidarEstrutura(a.Componente, UmNameSpaceBetha(lote), NsBetha, "ABRASF/1.00/nfse_v100.xsd");
    EXPECT_NE(estruturaLote.find("versao"), std::string::npos) << estruturaLote;
    EXPECT_NE(estruturaLote.find("CondicaoPagamento"), std::string::npos) << estruturaLote;

    // The helper sends two requests: the cancellation and then the query of the NFS-e, which shows
    // the note as the city now holds it. Added to the three of the batch they make five, the
    // cancellation being at index 3.
    const TNFSeCancelaNFSeResponse& k = Cancelar900("2");
    ASSERT_TRUE(k.Sucesso);
    const auto q2 = s.Recebidas();
    ASSERT_EQ(q2.size(), 5u);
    const std::string canc = Sem(Corpo(q2[3]), " xmlns=\"\"");
    EXPECT_EQ(canc.rfind("<ns3:CancelarNfseEnvio xmlns:ns3=\"" + NsBetha + "\"><Pedido", 0), 0u) << canc;
    // Seven characters lost mean a single "<Pedido". The search leaves out the closing bracket, so
    // the element is counted with or without attributes.
    EXPECT_EQ(Sem(canc, "<Pedido").size(), canc.size() - 7) << "one Pedido";
    const std::string arquivoCanc = rtl::teste::GuardarAmostra("nfse/Betha", "cancelamento-assinado.xml", canc);
    EXPECT_EQ(ValidarEstrutura(a.Componente, UmNameSpaceBetha(canc), NsBetha, "ABRASF/1.00/nfse_v100.xsd"), "") << canc;
    EXPECT_EQ(Verificar(arquivoCanc, "//*[local-name()='Signature']", "InfPedidoCancelamento"), 0);
    EXPECT_EQ(a.Componente.WebService().ConsultaNFSe.Situacao, "4");
    // Two notes were loaded before; after the query that follows the cancellation the component
    // holds just the one it asked for, already marked as cancelled. A caller that still needs the
    // other notes must not count on finding them in the list.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().SituacaoNfse, snCancelado);
    EXPECT_EQ(a.Arquivos("-procCancNFSe.xml").size(), 1u);
}

TEST_F(Betha, PaymentCondition) {
    Cidade();
    TNFSe n;
    PreencherNota(n);
    // The note is captured by reference, so each call writes it as it stands at that moment. The
    // two texts come back together, letting a check look at the XML, at the alerts or at both.
    auto escrever = [&] {
        std::string xml, alertas;
        Provedor().ProduzirXml(n, xml, alertas);
        return std::make_pair(xml, alertas);
    };
    n.CondicaoPagamento.Condicao = cpCartaoCredito;
    n.CondicaoPagamento.QtdParcela = 2;
    // A credit card is not a term payment for this layout: the condition is written as A_VISTA and
    // the two instalments are left out. The end of InfRps in the expected text shows that the
    // group is the last one of the RPS.
    EXPECT_TRUE(Contem(escrever().first, "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento></InfRps>"));
    // A term payment without instalments has nothing to list, and is written as A_VISTA as well.
    // A_PRAZO therefore needs both the condition and a number of instalments above zero.
    n.CondicaoPagamento.Condicao = cpAPrazo;
    n.CondicaoPagamento.QtdParcela = 0;
    EXPECT_TRUE(Contem(escrever().first, "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento>"));
    n.CondicaoPagamento.QtdParcela = 11;
    for (int i = 1; i <= 11; ++i) {
        TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
        p.Parcela = std::to_string(i);
        p.DataVencimento = rtl::EncodeDate(2024, 4, i);
        p.Valor = 10;
    }
    const auto [xml, alertas] = escrever();
    // "<Parcelas>" has 10 characters, so 110 fewer means that the eleven instalments were all
    // written. Passing the maximum of 10 raises an alert and does not cut the list, which leaves
    // it to the caller to read the alerts before sending.
    EXPECT_EQ(xml.size() - Sem(xml, "<Parcelas>").size(), 11u * 10);
    EXPECT_TRUE(Contem(xml, "<Condicao>A_PRAZO</Condicao><QtdParcela>11</QtdParcela><Parcelas><Parcela>1</Parcela>"
                            "<DataVencimento>01/04/2024</DataVencimento><Valor>10.00</Valor></Parcelas>"));
    EXPECT_TRUE(Contem(alertas, "Número de ocorrências maior que o máximo permitido - Máximo 10")) << alertas;
    // Read back, the texts compare without regard to case; an unknown one is "A_VISTA".
    std::string tratado;
    TtpXML tipo;
    TNFSe lida;
    Provedor().InterpretarXml(rtl::StringReplace(xml, "A_PRAZO", "a_prazo", rtl::rfReplaceAll), lida, tratado, tipo);
    EXPECT_EQ(lida.CondicaoPagamento.Condicao, cpAPrazo);
    EXPECT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 11);
    bool ok = true;
    // The return value alone cannot tell an unknown text from a real A_VISTA. The flag does: it
    // starts as true here and must be turned to false, so callers have to look at it before
    // trusting the value.
    EXPECT_EQ(Provedor().StrToCondicaoPag(ok, "BOLETO"), cpAVista);
    EXPECT_FALSE(ok);
}

TEST_F(Betha, VersionsAndFailures) {
    // An unlisted version selects no provider.
    Cidade("2.03");
    EXPECT_EQ(a.Componente.Provider(), nullptr);
    Nota("15");
    try {
        // Without a provider the emission throws, whereas the refusals further down are recorded
        // in the response. Code that calls the component has to be ready for both.
        a.Componente.EmitirLote("1");
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nenhum provedor selecionado");
    }
    // A missing address sends nothing.
    Cidade({}, false);
    ASSERT_NE(a.Componente.Provider(), nullptr);
    // The note created while no provider was selected is still in the component, so this emission
    // has something to send and fails for the missing address alone. The message names the service
    // and the provider, and the list of received requests confirms that nothing went out.
    a.Componente.EmitirLote("1");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "X010 - O endereço de envio de lote do provedor Betha"))
        << a.Componente.WebService().Emite.Erros.Texto();
    EXPECT_TRUE(s.Recebidas().empty());
    // A broken answer is "X220" (it came: no connection failed) and the request file stays.
    Cidade();
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    // Replaces the route set by the fixture. The start tag is not closed, so the whole envelope
    // cannot be parsed, although the server did answer. The request file is kept in that case,
    // since the batch may well have reached the city.
    s.Rota("POST", "/betha", [](const TRequisicaoTeste&) { return TServidorCidade::Soap11("<ns3:EnviarLoteRpsResposta>"); });
    a.Componente.EmitirLote("2");
    EXPECT_EQ(a.Componente.WebService().Emite.Erros.Texto().substr(0, 4), "X220");
    EXPECT_FALSE(a.Arquivos("-env-lot.xml").empty());
}

// ---------------------------------------------------------------------------
// Betha 2.02

TEST_F(Betha, Version202RoundTrip) {
    Cidade("2.02");
    ASSERT_NE(a.Componente.Provider(), nullptr);
    // Records the operations asked for, in order. The count of one checked below shows that the
    // synchronous batch, whose answer already brings the NFS-e, is not followed by a query.
    std::vector<std::string> acoes;
    s.Rota("POST", "/betha", [&](const TRequisicaoTeste& q) {
        const std::string acao = TServidorCidade::AcaoDe(q);
        acoes.push_back(acao);
        // The answer travels as text: it is escaped and put inside "return", so the component has
        // to unescape it once to get the document. The company name inside, already written with
        // an entity, is therefore escaped twice on the wire.
        auto ret = [](const std::string& x) { return TServidorCidade::Soap11("<ns2:r><return>" + xml::EscapeText(x) + "</return></ns2:r>"); };
        const std::string ns = " xmlns=\"" + NsBetha + "\"";
        // The 2.0x default is the synchronous batch.
        if (acao == "RecepcionarLoteRpsSincronoEnvio")
            return ret("<EnviarLoteRpsSincronoResposta" + ns + "><NumeroLote>10</NumeroLote><Protocolo>P2</Protocolo>"
                       "<ListaNfse><CompNfse><Nfse><InfNfse><Numero>77</Numero><CodigoVerificacao>X</CodigoVerificacao>"
                       "<DataEmissao>2024-03-02T10:30:00</DataEmissao>" +
                       GruposV2 + "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>12"
                       "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-01</DataEmissao><Status>1"
                       "</Status></Rps><Competencia>2024-03-01</Competencia><Servico><Valores>"
                       "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido><ItemListaServico>0107"
                       "</ItemListaServico><Discriminacao>x</Discriminacao><CodigoMunicipio>4204202</CodigoMunicipio>"
                       "<ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj>"
                       "</CpfCnpj></Prestador><Tomador><RazaoSocial>A &amp; B</RazaoSocial></Tomador>"
                       "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
                       "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
                       "</CompNfse></ListaNfse></EnviarLoteRpsSincronoResposta>");
        TRespostaTeste n;
        // An operation this route does not expect gets status 500 with its own name as the body,
        // so the error of the response tells which one was asked for.
        n.Status = 500;
        n.Corpo = acao;
        return n;
    });
    // The number is reduced to its digits, so the RPS is written with the Id "rps12". The answer
    // names RPS 12 too, and by it the NFS-e 77 reaches the note. The Id prefixes differ from those
    // of version 1.00: "rps" and "lote" here, against "Rps_" and "Lote_" there.
    TNotaFiscal& nota = Nota("12-A");
    nota.NFSe().Competencia = rtl::EncodeDate(2024, 3, 1);
    nota.NFSe().Tomador.RazaoSocial = "A & B";
    nota.NFSe().Tomador.Endereco.Endereco = "Rua";
    nota.NFSe().Tomador.Endereco.CodigoMunicipio = "9999999";
    nota.NFSe().Tomador.Endereco.CodigoPais = 63;
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P2");
    EXPECT_EQ(e.NumeroNota, "77");
    ASSERT_EQ(acoes.size(), 1u);
    const TNotaFiscal* lida = a.Componente.NotasFiscais().FindByNFSe("77");
    ASSERT_NE(lida, nullptr);
    EXPECT_EQ(lida->NFSe().Tomador.RazaoSocial, "A & B");

    const auto q = s.Recebidas();
    const std::string corpo = Corpo(q[0]);
    EXPECT_EQ(corpo.rfind("<tns:RecepcionarLoteRpsSincrono><nfseCabecMsg>&lt;cabecalho versao=\"2.02\"", 0), 0u) << corpo;
    rtl::teste::GuardarAmostra("nfse/Betha202", "envio-soap.xml", q[0].Corpo);
    // The message is checked as the component built it, before it is put in the envelope. A
    // country is written for the taker abroad; nobody is named as responsible for withholding in a
    // note whose ISS is not withheld.
    const std::string& msg = e.ArquivoEnvio;
    EXPECT_TRUE(Contem(msg, "<InfDeclaracaoPrestacaoServico Id=\"rps12\">")) << msg;
    EXPECT_TRUE(Contem(msg, "<CodigoPais>0063</CodigoPais>")) << msg;
    EXPECT_FALSE(Contem(msg, "ResponsavelRetencao")) << msg;
    EXPECT_TRUE(Contem(msg, "<EnviarLoteRpsSincronoEnvio xmlns=\"" + NsBetha + "\"><LoteRps Id=\"lote10\"")) << msg;
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/Betha202", "lote-assinado.xml", msg);
    EXPECT_EQ(Verificar(arquivo, "/*/*[local-name()='Signature']", "InfDeclaracaoPrestacaoServico,LoteRps"), 0);
    EXPECT_EQ(Verificar(arquivo, "//*[local-name()='Rps']/*[local-name()='Signature']",
                        "InfDeclaracaoPrestacaoServico,LoteRps"),
              0);
    // This layout has a schema of its own, and the signed message has to pass it as a whole,
    // unlike the 1.00 batch, which is compared with the general ABRASF layout and is known to
    // depart from it.
    EXPECT_EQ(ValidarEstrutura(a.Componente, msg, NsBetha, "Betha/2.02/nfse_v202.xsd"), "");
}

// ---------------------------------------------------------------------------
// The other members: each emission against the fake city server

namespace membros1 {

const std::string WsTeste = "http://ws.teste/";

// The cases fill these members by position, so their order must stay as it is. Those with a
// default may be left out at the end of a case; to set a late one, the ones before it have to be
// written too, which is why many cases carry an empty header and an explicit false.
struct TCaso {
    const char* Provedor;
    const char* Versao;
    const char* Membro;      // the sample folder
    const char* Params;
    std::string Acao;        // the SOAP action, after the service namespace ("" none)
    std::string Corpo;       // how the SOAP body starts
    std::string Resultado;   // the element that carries the answer
    std::string Resposta;    // the answer's root
    // When true, the answer is put in the result element as escaped text, and the component must
    // unescape it before parsing. When false, it is placed there as real elements and must be read
    // as it is. Members differ in this, and a reader that expects one form finds no protocol in
    // the other.
    bool Escapado;           // the answer travels escaped inside Resultado
    std::vector<std::string> Mensagem;   // parts of the message
    std::string CabecalhoSoap = {};      // part of the SOAP header ("" none)
    bool Verificavel = false;            // the batch signature verifies where it stands
    // Otherwise the action is the service namespace joined to Acao with exactly one "/" between
    // them, even though the test namespace ends with one and some actions begin with one. Cases
    // that give a full address or a "urn:" set this flag, since joining would spoil it.
    bool AcaoSemNameSpace = false;       // the SOAP action is Acao alone
    // Some members write the attribute as "id" and others as "Id". XML tells the two apart, so the
    // check of the signature has to declare the very spelling that the message uses.
    const char* IdAttr = "Id";           // the attribute the signatures refer to
    std::string Esquema = {};            // the published schema the message passes ("" none)
};

// The XML namespace the city table gives a member: that of its published
// schemas where its messages are validated against them.
std::string XmlDoMembro(const std::string& provedor) {
    if (provedor == "Ginfes" || provedor == "ISSFortaleza" || provedor == "ISSSJP") return NsGinfes;
    if (provedor == "WebISS") return NsWebISS;
    // The remaining members share this one value. It carries no meaning for them beyond being
    // recognisable: the expected texts of their cases, such as those of Tinus, are written with
    // the same constant.
    return NsBetha;
}

// The parameter comes from the separate interface class because the fixture already derives from
// the plain test class; deriving from the usual parameterised base as well would bring that class
// in twice.
class Membro1 : public FixtureV1, public ::testing::WithParamInterface<TCaso> {};

// Runs one emission for each case: select the city, load a note, answer the batch, then check the
// SOAP action, the start of the body, the header, parts of the message and the protocol read back.
// Schema and signature are checked where the case asks for it. The message and the envelope are
// stored as samples in the member's folder.
TEST_P(Membro1, SendsItsEnvelopeAndReadsItsAnswer) {
    const TCaso& c = GetParam();
    std::string t = std::string("[") + c.Provedor + "]\nProNameSpace=" + WsTeste + "\nHomNameSpace=" + WsTeste +
                    "\nProXMLNameSpace=" + XmlDoMembro(c.Provedor) + "\n[4204202]\nNome=Chapecó\nUF=SC\nProvedor=" + c.Provedor +
                    "\nProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n";
    // Tests whether the first character is the terminator, that is, whether the text is empty. An
    // empty version leaves the line out of the section, which selects the member's default layout
    // and is not the same as a version that is not listed.
    if (*c.Versao) t += std::string("Versao=") + c.Versao + "\n";
    if (*c.Params) t += std::string("Params=") + c.Params + "\n";
    a.UsarCidade(4204202, t);
    ASSERT_NE(a.Componente.Provider(), nullptr) << c.Provedor << " " << c.Versao;
    // Without the query after the batch there is exactly one request to examine, whatever the mode
    // in which the member sends.
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    TNFSe& n = Nota("15").NFSe();
    n.Competencia = rtl::EncodeDate(2024, 3, 1);
    n.Tomador.RazaoSocial = "A & B";
    s.Rota("POST", "/ws", [&](const TRequisicaoTeste&) {
        // One answer in the ABRASF 2 shape serves all the members, the 1.00 ones too, with just
        // its root changing. What the test requires from it is that the batch counts as accepted
        // and that the protocol is found; the reading of the notes is tested elsewhere.
        const std::string r = "<" + c.Resposta + " xmlns=\"" + NsV1 + "\"><NumeroLote>10</NumeroLote><Protocolo>P1"
                              "</Protocolo><ListaNfse><CompNfse><Nfse><InfNfse><Numero>900</Numero><CodigoVerificacao>CV900"
                              "</CodigoVerificacao><DataEmissao>2024-03-02T10:30:00</DataEmissao>" + GruposV2 +
                              "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>"
                              "15</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-01</DataEmissao>"
                              "<Status>1</Status></Rps><Competencia>2024-03-01</Competencia><Servico>"
                              "<Valores><ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
                              "<ItemListaServico>0107</ItemListaServico><Discriminacao>x</Discriminacao><CodigoMunicipio>"
                              "4204202</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador>"
                              "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj></Prestador><OptanteSimplesNacional>2"
                              "</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal></InfDeclaracaoPrestacaoServico>"
                              "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></ListaNfse></" + c.Resposta + ">";
        return TServidorCidade::Soap11("<x><" + c.Resultado + ">" + (c.Escapado ? xml::EscapeText(r) : r) + "</" +
                                       c.Resultado + "></x>");
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u) << e.Erros.Texto();
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1") << e.ArquivoRetorno;
    // (the base given with its closing "/": joined to a path with one)
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]),
              c.Acao.empty() || c.AcaoSemNameSpace ? c.Acao : JuntarUrl(WsTeste, c.Acao));
    const std::string corpo = TServidorCidade::CorpoSoap(q[0].Corpo);
    ASSERT_FALSE(corpo.empty());
    // Compares as many characters as the case gives, from the start of the body, so a case can
    // stop where the rest becomes variable, for instance before a signature. The failure message
    // shows the first 300 characters actually sent.
    EXPECT_EQ(corpo.compare(0, c.Corpo.size(), c.Corpo), 0) << corpo.substr(0, 300);
    for (const std::string& m : c.Mensagem) EXPECT_TRUE(Contem(e.ArquivoEnvio, m)) << m << "\n" << e.ArquivoEnvio;
    if (!c.CabecalhoSoap.empty()) {
        EXPECT_TRUE(Contem(q[0].Corpo, c.CabecalhoSoap)) << q[0].Corpo.substr(0, 400);
    }
    // The taker's "&" is an entity of the message wherever it travels.
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "A &amp; B")) << e.ArquivoEnvio;
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra(std::string("nfse/") + c.Membro, "envio-soap.xml", q[0].Corpo)));
    const std::string msg = rtl::teste::GuardarAmostra(std::string("nfse/") + c.Membro, "mensagem.xml", e.ArquivoEnvio);
    EXPECT_TRUE(BemFormadoV1(msg));
    if (!c.Esquema.empty()) {
        EXPECT_TRUE(teste::XmlValidoNoSchema(msg, std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + c.Esquema))
            << e.ArquivoEnvio;
        // A member that validates before sending stops a note without its
        // service description there, and sends nothing.
        if (a.Componente.Provider()->ConfigSchemas().Validar) {
            // The note already sent is removed so that the second batch holds just the faulty one.
            // The reference e still shows the response of the component and now gives the errors
            // of this second emission, while the number of requests received stays at one.
            a.Componente.NotasFiscais().Clear();
            Nota("16").NFSe().Servico.Discriminacao.clear();
            a.Componente.EmitirLote("11");
            EXPECT_TRUE(Contem(e.Erros.Texto(), "X800")) << e.Erros.Texto();
            EXPECT_EQ(s.Recebidas().size(), 1u);
        }
    }
    if (c.Verificavel) {
        // The attribute is declared for both LoteRps and InfRps, though the path picks the
        // signature of the batch alone. A signature moved to another place in the message would
        // not be found by that path, and the check would fail.
        const std::string id = std::string(" --id-attr:") + c.IdAttr;
        EXPECT_EQ(Executa("xmlsec1 --verify" + id + " LoteRps" + id + " InfRps --node-xpath \"/*/*[local-name()="
                          "'Signature']\" --trusted-pem '" + a.Pasta + "/ca.pem' '" + msg + "'"),
                  0);
    }
}

// Each case is one member in one version or with one set of parameters. Parameters are joined by a
// bar and each ends with a colon. A worked pair: WebISS writes the rate of 5 as 0.0500, and with
// "NaoDividir100:|Aliquota2Casas:" as 5.00, the first parameter removing the division and the
// second the extra places. Members that write taxes of zero list them in their expected parts. The
// prefix given at the top keeps these names apart from the other suites.
INSTANTIATE_TEST_SUITE_P(
    ABRASFv1, Membro1,
    ::testing::Values(
        TCaso{"WebISS", "", "WebISS", "", "INfseServices/RecepcionarLoteRps",
              "<RecepcionarLoteRps xmlns=\"" + WsTeste + "\"><cabec>&lt;cabecalho versao=\"1.00\"", "RecepcionarLoteRpsResult",
              "EnviarLoteRpsResposta", true,
              {"<EnviarLoteRpsEnvio xmlns=\"" + NsWebISS + "\">", "<Aliquota>0.0500</Aliquota>",
               "<ItemListaServico>0107</ItemListaServico>", "<Signature"},
              "", true, false, "Id", "WebISS/1.07/servico_enviar_lote_rps_envio_v1.0.7.xsd"},
        TCaso{"WebISS", "", "WebISS-NaoDividir100", "NaoDividir100:|Aliquota2Casas:", "INfseServices/RecepcionarLoteRps",
              "<RecepcionarLoteRps", "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta", true,
              {"<Aliquota>5.00</Aliquota>"}, "", false, false, "Id", "WebISS/1.07/servico_enviar_lote_rps_envio_v1.0.7.xsd"},
        TCaso{"WebISS", "2.02", "WebISS202", "", "/RecepcionarLoteRpsSincrono",
              "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.02\"", "outputXML",
              "EnviarLoteRpsSincronoResposta", true, {"<ItemListaServico>0107</ItemListaServico>"}, "", false, false, "Id",
              "WebISS/2.02/nfse v2 02.xsd"},
        TCaso{"Pronim", "", "Pronim", "", "INFSEGeracao/RecepcionarLoteRps",
              "<tem:RecepcionarLoteRps><tem:xmlEnvio>&lt;EnviarLoteRpsEnvio&gt;&lt;LoteRps id=\"Lote_10\"&gt;",
              "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta", true,
              {"<EnviarLoteRpsEnvio><LoteRps id=\"Lote_10\">", "<ValorPis>0.00</ValorPis>", "<BaseCalculo>0.00</BaseCalculo>"},
              "<soapenv:Header><tem:cabecalho versao=\"1.00\"><tem:versaoDados>1.00</tem:versaoDados></tem:cabecalho>"},
        TCaso{"Pronim", "2.02", "Pronim202", "", "INFSEGeracao/EnviarLoteRpsSincrono",
              "<tem:EnviarLoteRpsSincrono><tem:xmlEnvio><![CDATA[<EnviarLoteRpsSincronoEnvio><LoteRps",
              "EnviarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta", false,
              {"<ValorServicos>100</ValorServicos>"},
              "<tem:cabecalho versao=\"202\"><tem:versaoDados>2.02</tem:versaoDados></tem:cabecalho>"},
        TCaso{"Pronim", "2.03", "Pronim203", "NaoSuprimirDecimais:", "INFSEGeracao/EnviarLoteRpsSincrono",
              "<tem:EnviarLoteRpsSincrono>", "EnviarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta", false,
              {"<ValorServicos>100.00</ValorServicos>"},
              "<tem:cabecalho versao=\"203\"><tem:versaoDados>2.03</tem:versaoDados></tem:cabecalho>"},
        TCaso{"Ginfes", "", "Ginfes", "", "",
              "<ns1:RecepcionarLoteRpsV3 xmlns:ns1=\"" + WsTeste + "\"><arg0>&lt;ns2:cabecalho versao=\"3\" xmlns:ns2=\"" +
                  NsGinfes + "/cabecalho_v03.xsd\"&gt;&lt;versaoDados&gt;3&lt;/versaoDados&gt;&lt;/ns2:cabecalho&gt;</arg0>"
                  "<arg1>&lt;ns3:EnviarLoteRpsEnvio xmlns:ns3=",
              "return", "EnviarLoteRpsResposta", true,
              {"<ns3:EnviarLoteRpsEnvio xmlns:ns3=\"" + NsGinfes + "/servico_enviar_lote_rps_envio_v03.xsd\" xmlns:ns4=\"" +
                   NsGinfes + "/tipos_v03.xsd\"><ns3:LoteRps Id=\"Lote_10\">",
               "<ns4:Aliquota>0.0500</ns4:Aliquota>", "<ns4:ValorPis>0.00</ns4:ValorPis>",
               "<ns4:ItemListaServico>01.07</ns4:ItemListaServico>", "</ns3:LoteRps><Signature"},
              "", true, false, "Id", "Ginfes/3/servico_enviar_lote_rps_envio_v03.xsd"},
        TCaso{"ISSFortaleza", "", "ISSFortaleza", "", "",
              "<ns1:RecepcionarLoteRpsV3 xmlns:ns1=\"" + WsTeste + "\"><Cabecalho>&lt;ns2:cabecalho versao=\"3\" "
                  "xmlns:ns2=\"" + NsGinfes + "/cabecalho_v03.xsd\"&gt;&lt;versaoDados&gt;3&lt;/versaoDados&gt;&lt;"
                  "/ns2:cabecalho&gt;</Cabecalho><EnviarLoteRpsEnvio>&lt;ns3:EnviarLoteRpsEnvio xmlns:ns3=",
              "EnviarLoteRpsResposta", "EnviarLoteRpsResposta", true,
              {"<ns3:EnviarLoteRpsEnvio xmlns:ns3=\"" + NsGinfes + "/servico_enviar_lote_rps_envio_v03.xsd\" xmlns:ns4=\"" +
                   NsGinfes + "/tipos_v03.xsd\"><ns3:LoteRps Id=\"Lote_10\">",
               "<ns4:Aliquota>0.0500</ns4:Aliquota>", "<ns4:ValorPis>0.00</ns4:ValorPis>", "</ns3:LoteRps><Signature"},
              "", true, false, "Id", "Ginfes/3/servico_enviar_lote_rps_envio_v03.xsd"},
        TCaso{"ISSSJP", "", "ISSSJP", "", "RecepcionarLoteRpsV3",
              "<nfse:nfse_RecepcionarLoteRpsV3><arg0>&lt;ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + NsGinfes +
                  "/cabecalho_v03.xsd\"&gt;&lt;versaoDados&gt;3&lt;/versaoDados&gt;&lt;/ns2:cabecalho&gt;</arg0>"
                  "<arg1>&lt;EnviarLoteRpsEnvio xmlns=",
              "return", "EnviarLoteRpsResposta", true,
              {"<EnviarLoteRpsEnvio xmlns=\"" + NsGinfes + "/servico_enviar_lote_rps_envio_v03.xsd\" xmlns:tipos=\"" +
                   NsGinfes + "/tipos_v03.xsd\"><LoteRps Id=\"Lote_10\"><tipos:NumeroLote>10</tipos:NumeroLote>",
               "<tipos:Aliquota>0.0500</tipos:Aliquota>", "</LoteRps><Signature"},
              "xmlns:nfse=\"" + WsTeste + "\"", true, true, "Id", "Ginfes/3/servico_enviar_lote_rps_envio_v03.xsd"},
        // Tinus 1.00: the message unchanged in "tin:<op>", its root renamed
        // "Arg"; signed, it is carried as XML, so the envelope declares the
        // operation's namespace on the operation itself (xmlns, not a prefix
        // in scope of the signed parts).
        TCaso{"Tinus", "", "Tinus", "", NsBetha + "/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps",
              "<RecepcionarLoteRps xmlns=\"" + NsBetha + "\"><Arg xmlns=\"" + NsBetha + "\"><LoteRps id=\"Lote_10\">",
              "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta", true,
              {"<Aliquota>0.0500</Aliquota>", "<ValorIss>5.00</ValorIss>", "</LoteRps><Signature", "</Arg>"},
              "<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Header/><Body>", true, true, "id"},
        TCaso{"Tinus", "1.01", "Tinus101", "", NsBetha + "/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps",
              "<RecepcionarLoteRps xmlns=\"" + NsBetha + "\"><EnviarLoteRpsEnvio xmlns=\"" + NsBetha +
                  "\"><LoteRps id=\"Lote_10\">",
              "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta", true, {"</EnviarLoteRpsEnvio>"}, "", true, true,
              "id"},
        TCaso{"Tinus", "1.02", "Tinus102", "NaoDividir100:",
              std::string(NameSpaceABRASFv2) + "/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps",
              "<RecepcionarLoteRps xmlns=\"" + std::string(NameSpaceABRASFv2) + "\"><EnviarLoteRpsEnvio xmlns=\"" +
                  std::string(NameSpaceABRASFv2) + "\"><LoteRps Id=\"Lote_10\">",
              "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta", true, {"<Aliquota>5.0000</Aliquota>"},
              "", true, true},
        TCaso{"SimplISS", "2.03", "SimplISS203", "", "/INfseService/RecepcionarLoteRps",
              "<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\"", "outputXML",
              "EnviarLoteRpsResposta", true, {"<ValorPis>0.00</ValorPis>", "<Aliquota>5.00</Aliquota>", "<Rps Id="},
              "xmlns:nfse=\"" + WsTeste + "\"", false, false, "Id", "SimplISS/2.03/nfse_v2.0.3.xsd"},
        // EL 2.04: header and message each in one CDATA section.
        TCaso{"EL", "2.04", "EL204", "", "/RecepcionarLoteRpsSincrono",
              "<nfse:RecepcionarLoteRpsSincrono><nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg><![CDATA[<cabecalho "
              "versao=\"2.04\"",
              "outputXML", "EnviarLoteRpsSincronoResposta", true,
              {"<Aliquota>5.00</Aliquota>", "<TomadorServico>", "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj>"},
              "xmlns:nfse=\"" + WsTeste + "\""},
        // Thema: one note goes to the "Limitado" operation.
        TCaso{"Thema", "", "Thema", "", "urn:recepcionarLoteRpsLimitado",
              "<recepcionarLoteRpsLimitado xmlns=\"" + WsTeste + "\"><xml>&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV1 +
                  "\"&gt;&lt;LoteRps id=\"Lote_10\"&gt;",
              "return", "EnviarLoteRpsResposta", true,
              {"<ValorPis>0.00</ValorPis>", "<ValorCofins>0.00</ValorCofins>", "<ValorInss>0.00</ValorInss>",
               "<ValorIr>0.00</ValorIr>", "<ValorCsll>0.00</ValorCsll>", "<Aliquota>0.0500</Aliquota>"},
              "", true, true, "id"}),
    [](const auto& i) {
        // Test names may hold only letters, digits and underscores, so "WebISS-NaoDividir100"
        // becomes "WebISS_NaoDividir100". The names must also differ from one another, and since
        // the same text names the sample folder, a repeated one would overwrite the files of the
        // other case.
        std::string n = i.param.Membro;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

// A city of one of the "_v03" providers, its namespaces on the test hosts and its
// address on the fake server.
std::string CidadeV03(const std::string& provedor, int codigo, const std::string& nome, const std::string& uf,
                      const std::string& url) {
    // The code of the city is also the title of its section, which is why it is needed as text.
    // The service and XML namespaces go in the provider's section and the address in the city's,
    // so the cities of one provider share the former and differ in the latter.
    const std::string c = std::to_string(codigo);
    return "[" + provedor + "]\nProNameSpace=" + WsTeste + "\nHomNameSpace=" + WsTeste + "\nProXMLNameSpace=" + NsGinfes +
           "\nHomXMLNameSpace=" + NsGinfes + "\n[" + c + "]\nNome=" + nome + "\nUF=" + uf + "\nProvedor=" + provedor +
           "\nProRecepcionar=" + url + "\nHomRecepcionar=" + url + "\n";
}

// Ginfes cancels with a message of its own: default namespaces written out, the code on four digits.
TEST_F(FixtureV1, GinfesCancellation) {
    a.UsarCidade(4204202, CidadeV03("Ginfes", 4204202, "Chapecó", "SC", s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    // The route answers whatever arrives with this confirmation. The query that follows the
    // cancellation receives it too, so the test draws no conclusion from that query beyond the
    // fact that it was sent.
    s.Rota("POST", "/ws", [](const TRequisicaoTeste&) {
        const std::string r = "<ns3:CancelarNfseResposta xmlns:ns3=\"" + NsGinfes + "/c.xsd\"><ns3:Cancelamento><ns3:Confirmacao>"
                              "<ns3:Pedido><ns3:InfPedidoCancelamento><ns3:IdentificacaoNfse><ns3:Numero>900</ns3:Numero>"
                              "</ns3:IdentificacaoNfse><ns3:CodigoCancelamento>0001</ns3:CodigoCancelamento>"
                              "</ns3:InfPedidoCancelamento></ns3:Pedido><ns3:InfConfirmacaoCancelamento><ns3:Sucesso>true</ns3:Sucesso><ns3:DataHora>"
                              "2024-03-03T09:00:00</ns3:DataHora></ns3:InfConfirmacaoCancelamento></ns3:Confirmacao>"
                              "</ns3:Cancelamento></ns3:CancelarNfseResposta>";
        return TServidorCidade::Soap11("<ns1:CancelarNfseV3Response xmlns:ns1=\"x\"><return>" + xml::EscapeText(r) +
                                       "</return></ns1:CancelarNfseV3Response>");
    });
    // The code is passed as "1" and written as 0001. The inner group goes back to the types
    // namespace after a Pedido declared in none, and each change of namespace is written out on
    // the element itself; the beginning of the message is compared literally for that reason.
    const TNFSeCancelaNFSeResponse& k = Cancelar900();
    EXPECT_EQ(k.ArquivoEnvio.rfind("<CancelarNfseEnvio xmlns=\"" + NsGinfes + "/servico_cancelar_nfse_envio_v03.xsd\" "
                                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/"
                                   "XMLSchema-instance\"><Pedido xmlns=\"\"><InfPedidoCancelamento xmlns=\"" + NsGinfes +
                                   "/tipos_v03.xsd\"><IdentificacaoNfse><Numero>900</Numero><Cnpj>12345678000195</Cnpj>"
                                   "<InscricaoMunicipal>123</InscricaoMunicipal><CodigoMunicipio>4204202</CodigoMunicipio>"
                                   "</IdentificacaoNfse><CodigoCancelamento>0001</CodigoCancelamento>"
                                   "</InfPedidoCancelamento>",
                                   0),
              0u)
        << k.ArquivoEnvio;
    EXPECT_TRUE(Contem(k.ArquivoEnvio, "<Signature")) << k.ArquivoEnvio;
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u) << "the cancellation, then the query of the NFS-e";
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:ns1=\"" + WsTeste + "\"")) << q[0].Corpo.substr(0, 400);
    EXPECT_TRUE(Contem(q[0].Corpo, "<soapenv:Body><ns1:CancelarNfseV3><arg0>")) << q[0].Corpo.substr(0, 400);
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/Ginfes", "cancelamento-soap.xml", q[0].Corpo)));
}

// ISSFortaleza cancels by the emitter and the NFS-e number alone (no code), with the
// "_v03.xsd" endings off its declarations, and reads Sucesso and DataHora at the answer's root.
TEST_F(FixtureV1, ISSFortalezaCancellation) {
    a.UsarCidade(2304400, CidadeV03("ISSFortaleza", 2304400, "Fortaleza", "CE", s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    s.Rota("POST", "/ws", [](const TRequisicaoTeste&) {
        const std::string r = "<CancelarNfseResposta xmlns=\"" + NsGinfes + "/c\"><Sucesso>true</Sucesso><DataHora>"
                              "2024-03-03T09:00:00</DataHora></CancelarNfseResposta>";
        return TServidorCidade::Soap11("<ns1:CancelarNfseResponse xmlns:ns1=\"x\"><CancelarNfseResposta>" +
                                       xml::EscapeText(r) + "</CancelarNfseResposta></ns1:CancelarNfseResponse>");
    });
    // The structure is still empty, with no NFS-e number. The request is refused with X108 before
    // anything is sent, and the query that normally follows a cancellation is not made either.
    TInfCancelamento c;
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.Erros.Texto(), "X108"));
    // Kept as the position of the first request of the real cancellation. The route accepts
    // anything, so a request sent by mistake in the refused attempt would appear in this count.
    const size_t antes = s.Recebidas().size();
    EXPECT_EQ(antes, 0u) << "neither the cancellation nor a query of an empty number is sent";

    c.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    // This city puts the success and the date directly under the root, without the Cancelamento
    // and Confirmacao groups. Both still have to end up in the same fields that the other cities
    // fill.
    EXPECT_EQ(k.RetCancelamento->Sucesso, "true");
    EXPECT_GT(k.RetCancelamento->DataHora, 0);
    EXPECT_EQ(k.ArquivoEnvio.rfind("<ns3:CancelarNfseEnvio xmlns:ns3=\"" + NsGinfes + "/servico_cancelar_nfse_envio\" "
                                   "xmlns:ns4=\"" + NsGinfes + "/tipos\"><ns3:Prestador><ns4:Cnpj>12345678000195</ns4:Cnpj>"
                                   "<ns4:InscricaoMunicipal>123</ns4:InscricaoMunicipal></ns3:Prestador><ns3:NumeroNfse>900"
                                   "</ns3:NumeroNfse>",
                                   0),
              0u)
        << k.ArquivoEnvio;
    EXPECT_TRUE(Contem(k.ArquivoEnvio, "<Signature")) << k.ArquivoEnvio;
    const auto q = s.Recebidas();
    ASSERT_GT(q.size(), antes);
    // Picks the cancellation itself: the query sent after it comes later in the list. In this
    // envelope the prefix is declared on the operation, and the message follows as escaped text in
    // its single argument.
    const std::string& corpo = q[antes].Corpo;
    EXPECT_TRUE(Contem(corpo, "<ns1:CancelarNfse xmlns:ns1=\"" + WsTeste + "\"><CancelarNfseEnvio>&lt;ns3:"))
        << corpo.substr(0, 400);
    EXPECT_FALSE(Contem(corpo, "Cabecalho")) << "the cancellation carries no header";
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/ISSFortaleza", "cancelamento-soap.xml", corpo)));
}

// ISSSJP: the cancellation goes unsigned under the default namespace, its
// "Pedido" unqualified as Ginfes's schema has it (the message passes that
// schema), and the NFS-e query that follows it names the emitter's CNPJ as
// the Id of its root.
TEST_F(FixtureV1, ISSSJPCancellationAndQuery) {
    a.UsarCidade(4125506, CidadeV03("ISSSJP", 4125506, "São José dos Pinhais", "PR", s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    s.Rota("POST", "/ws", [](const TRequisicaoTeste&) {
        const std::string r = "<CancelarNfseResposta xmlns=\"" + NsGinfes + "/c\"><Cancelamento><Confirmacao><Pedido>"
                              "<InfPedidoCancelamento><IdentificacaoNfse><Numero>900</Numero></IdentificacaoNfse>"
                              "</InfPedidoCancelamento></Pedido><DataHoraCancelamento>2024-03-03T09:00:00"
                              "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>";
        // The answer has line breaks and spaces around "return". They become text nodes of the
        // operation's element, and the reader has to pass over them to reach the result.
        return TServidorCidade::Soap11("<nfse:nfse_CancelarNfseV3Response xmlns:nfse=\"x\">\n  <return>" +
                                       xml::EscapeText(r) + "</return>\n</nfse:nfse_CancelarNfseV3Response>");
    });
    const TNFSeCancelaNFSeResponse& k = Cancelar900();
    EXPECT_EQ(k.ArquivoEnvio.rfind("<CancelarNfseEnvio xmlns=\"" + NsGinfes + "/servico_cancelar_nfse_envio_v03.xsd\" "
                                   "xmlns:tipos=\"" + NsGinfes + "/tipos_v03.xsd\"><Pedido xmlns=\"\">"
                                   "<tipos:InfPedidoCancelamento",
                                   0),
              0u)
        << k.ArquivoEnvio;
    // Unlike the other two cities of this family, nothing is signed here, although the component
    // has a certificate loaded. The message is then held to the published schema, which shows that
    // the signature is not required by it.
    EXPECT_FALSE(Contem(k.ArquivoEnvio, "<Signature")) << k.ArquivoEnvio;
    EXPECT_TRUE(teste::XmlValidoNoSchema(rtl::teste::GuardarAmostra("nfse/ISSSJP", "cancelamento.xml", k.ArquivoEnvio),
                                         std::string(QUARV_DATA_DIR) + "/schemas/nfse/Ginfes/3/servico_cancelar_nfse_envio_v03.xsd"))
        << k.ArquivoEnvio;
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u) << "the cancellation, then the query of the NFS-e";
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "CancelarNfseV3");
    EXPECT_EQ(TServidorCidade::AcaoDe(q[1]), "ConsultarNfseV3");
    // The query travels escaped, so it is searched in that form. The Id of its root is the
    // emitter's CNPJ; it comes before the namespace declaration, and the text compared depends on
    // that order.
    EXPECT_TRUE(Contem(q[1].Corpo, "&lt;ConsultarNfseEnvio Id=\"12345678000195\" xmlns=")) << q[1].Corpo.substr(0, 600);
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/ISSSJP", "cancelamento-soap.xml", q[0].Corpo)));
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/ISSSJP", "consulta-nfse-soap.xml", q[1].Corpo)));
    // A cancellation code longer than the schema's four characters stops
    // there: no cancellation is sent (the query after it still runs).
    TInfCancelamento c;
    // Five characters where the schema allows four. The error is read through k, which shows the
    // component's current response and therefore the second cancellation, not the first.
    c.NumeroNFSe = "900";
    c.CodCancelamento = "12345";
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X800")) << k.Erros.Texto();
    size_t cancelamentos = 0;
    // A comparison counts as 1 when true and as 0 when false, so the sum is the number of
    // cancellations received. Counting by action ignores the query that still runs after the
    // refused attempt.
    for (const auto& r : s.Recebidas()) cancelamentos += TServidorCidade::AcaoDe(r) == "CancelarNfseV3";
    EXPECT_EQ(cancelamentos, 1u);
}

// ---------------------------------------------------------------------------
// Tinus and Thema

const std::string SiteTinus = "http://www.tinus.teste", SiteTinusTeste = "http://wwwtst.tinus.teste";

std::string CidadeTinusThema(const std::string& provedor, const std::string& versao, const std::string& url) {
    // The two XML namespaces differ between production and test, unlike in the other city helpers,
    // which lets a test see from which environment a name was taken. The service namespace and the
    // address are the same in both.
    std::string t = "[" + provedor + "]\nProNameSpace=" + WsTeste + "\nHomNameSpace=" + WsTeste +
                    "\nProXMLNameSpace=" + SiteTinus + "\nHomXMLNameSpace=" + SiteTinusTeste +
                    "\n[4204202]\nNome=Chapecó\nUF=SC\nProvedor=" + provedor + "\nProRecepcionar=" + url +
                    "\nHomRecepcionar=" + url + "\n";
    if (!versao.empty()) t += "Versao=" + versao + "\n";
    return t;
}

// In the test environment a Tinus 1.00 request names the test site (message and
// envelope) while the action keeps the production site; the cancellation's root is
// "Arg" and its signed part keeps its name.
TEST_F(FixtureV1, TinusTestHostAndRenamedRoots) {
    a.UsarCidade(4204202, CidadeTinusThema("Tinus", "", s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    s.Rota("POST", "/ws", [](const TRequisicaoTeste& q) {
        // The operation is recognised by its name anywhere in the body. The result element is
        // named after it as well, since the component looks for the answer in an element that
        // depends on the operation.
        const bool canc = Contem(q.Corpo, "CancelarNfse");
        const std::string r = canc ? "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>"
                                     "2024-03-03T09:00:00</DataHoraCancelamento></Confirmacao></Cancelamento>"
                                     "</CancelarNfseResposta>"
                                   : "<EnviarLoteRpsResposta><Protocolo>P1</Protocolo></EnviarLoteRpsResposta>";
        const std::string res = canc ? "CancelarNfseResult" : "RecepcionarLoteRpsResult";
        return TServidorCidade::Soap11("<x><" + res + ">" + xml::EscapeText(r) + "</" + res + "></x>");
    });
    Nota("15");
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1");
    EXPECT_EQ(e.ArquivoEnvio.rfind("<Arg xmlns=\"" + SiteTinusTeste + "\"><LoteRps id=\"Lote_10\">", 0), 0u) << e.ArquivoEnvio;
    EXPECT_FALSE(Contem(e.ArquivoEnvio, "www.tinus.teste"));
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // The message and the envelope carry the name of the test site but the action does not: the
    // city's service is known by the production name in both environments. Deriving the action
    // from the namespace of the message would give the wrong one here.
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), SiteTinus + "/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps");
    // The operation declares the test site as its own namespace (the signed
    // message travels as XML: no prefix of the envelope reaches it).
    EXPECT_TRUE(Contem(q[0].Corpo, "<RecepcionarLoteRps xmlns=\"" + SiteTinusTeste + "\">")) << q[0].Corpo.substr(0, 400);

    TInfCancelamento c;
    c.NumeroNFSe = "900";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    EXPECT_EQ(k.ArquivoEnvio.rfind("<Arg xmlns=\"" + SiteTinusTeste + "\"><Pedido><InfPedidoCancelamento id=", 0), 0u)
        << k.ArquivoEnvio;
    EXPECT_TRUE(Contem(k.ArquivoEnvio, "</InfPedidoCancelamento><Signature")) << k.ArquivoEnvio;
    q = s.Recebidas();
    // At least two, because a query may follow the cancellation. The cancellation is the second
    // request in any case, after the batch.
    ASSERT_GE(q.size(), 2u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[1]), SiteTinus + "/WSNFSE.CancelarNfse.CancelarNfse");
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/Tinus", "cancelamento-soap.xml", q[1].Corpo)));

    // Layout 1.02 queries an NFS-e with the ABRASF 2.0x namespace in its action.
    a.UsarCidade(4204202, CidadeTinusThema("Tinus", "1.02", s.Url("/ws")));
    // Queries directly, without loading a note or sending a batch. The answer does not matter
    // here; the action of the last request is what is examined, the earlier requests still being
    // in the list.
    a.Componente.ConsultarPorNumero("900");
    q = s.Recebidas();
    EXPECT_EQ(TServidorCidade::AcaoDe(q.back()), std::string(NameSpaceABRASFv2) + "/WSNFSE.ConsultarNfse.ConsultarNfse");
}

// What each writer always writes, leaves out or names its own way.
TEST_F(FixtureV1, TinusAndThemaWriters) {
    TNFSe n;
    PreencherNota(n);
    // Rate and tax are cleared so that the difference shows between a value that is written as
    // zero and one that is left out. That is where the two writers depart from each other.
    n.Servico.Valores.Aliquota = 0;
    n.Servico.Valores.ValorIss = 0;
    auto escrever = [&] {
        // The provider is asked for inside the function, so the same call uses whichever writer
        // the city selected just before it. The note is also shared, and changes made to it hold
        // for the calls after.
        std::string xml, alertas;
        Provedor().ProduzirXml(n, xml, alertas);
        return xml;
    };
    a.UsarCidade(4204202, CidadeTinusThema("Tinus", "", s.Url("/ws")));
    n.OptanteSimplesNacional = snNao;
    std::string x = escrever();
    EXPECT_FALSE(Contem(x, "<Aliquota>")) << x;
    EXPECT_TRUE(Contem(x, "<ValorIss>0.00</ValorIss>")) << x;
    EXPECT_FALSE(Contem(x, "<ValorPis>")) << x;
    // With a rate of zero, Tinus leaves the element out for an ordinary provider and writes 0.0000
    // for one in the Simples Nacional. The amount of the tax, in contrast, is written even when it
    // is zero.
    n.OptanteSimplesNacional = snSim;
    EXPECT_TRUE(Contem(escrever(), "<Aliquota>0.0000</Aliquota>"));

    a.UsarCidade(4204202, CidadeTinusThema("Thema", "", s.Url("/ws")));
    n.OptanteSimplesNacional = snNao;
    x = escrever();
    // The text compared stops after two decimal places and has no closing tag, so it matches an
    // amount such as 0.00 as well as a rate with four places, 0.0000.
    for (const char* t : {"ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "ValorIss", "Aliquota"})
        EXPECT_TRUE(Contem(x, std::string("<") + t + ">0.00")) << t << "\n" << x;
    EXPECT_FALSE(Contem(x, "ConstrucaoCivil>"));
    n.ConstrucaoCivil.CodigoObra = "123";
    n.ConstrucaoCivil.Art = "A1";
    x = escrever();
    // Thema's own tag lacks an "s", and the writer must keep that spelling. The reader looks for
    // it in the same form, so correcting it on one side would lose the construction data without
    // an error.
    EXPECT_TRUE(Contem(x, "<ContrucaoCivil><CodigoObra>123</CodigoObra><Art>A1</Art></ContrucaoCivil>")) << x;
    std::string tratado;
    TtpXML tipo;
    TNFSe lida;
    Provedor().InterpretarXml(x, lida, tratado, tipo);
    EXPECT_EQ(lida.ConstrucaoCivil.Art, "A1");
    // The ABRASF spelling is not Thema's.
    TNFSe outra;
    // Read into a note that has not been used before, because the previous one already holds the
    // code and would hide a failure to read. The field remains empty: the usual spelling is not
    // accepted as an alternative.
    Provedor().InterpretarXml(rtl::StringReplace(x, "ContrucaoCivil", "ConstrucaoCivil", rtl::rfReplaceAll), outra,
                              tratado, tipo);
    EXPECT_EQ(outra.ConstrucaoCivil.CodigoObra, "");
    EXPECT_EQ(Provedor().NaturezaOperacaoToDescricao(no64), "6.4 - Tributacao fora do municipio sem retenção de ISS");
}

// Thema: four notes go to "recepcionarLoteRps", in both modes; the synchronous batch
// needs no batch number and reads the NFS-e it is answered with.
TEST_F(FixtureV1, ThemaSynchronousBatch) {
    a.UsarCidade(4204202, CidadeTinusThema("Thema", "", s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    const std::string grupos = teste::ServicoV1() + teste::PrestadorV1() + teste::OrgaoGeradorV1();
    // Not constant, and captured by reference by the route: the last part of the test changes this
    // text to make the server answer something else without setting a new route.
    std::string lista = "<ListaNfse><CompNfse><Nfse><InfNfse><Numero>900</Numero><CodigoVerificacao>CV900"
                        "</CodigoVerificacao><DataEmissao>2024-03-02T10:30:00</DataEmissao><IdentificacaoRps><Numero>15"
                        "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>" + grupos + "</InfNfse></Nfse></CompNfse><CompNfse><Nfse><InfNfse>"
                        "<Numero>901</Numero><CodigoVerificacao>CV901</CodigoVerificacao><DataEmissao>2024-03-02T10:30:00"
                        "</DataEmissao><IdentificacaoRps><Numero>16</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>" + grupos +
                        "</InfNfse></Nfse></CompNfse></ListaNfse>";
    s.Rota("POST", "/ws", [&](const TRequisicaoTeste&) {
        const std::string r = "<ns2:EnviarLoteRpsResposta xmlns:ns2=\"" + NsV1 + "\">\n <ns2:Protocolo>P2</ns2:Protocolo>" +
                              rtl::StringReplace(rtl::StringReplace(lista, "<", "<ns2:", rtl::rfReplaceAll), "<ns2:/",
                                                 "</ns2:", rtl::rfReplaceAll) +
                              "</ns2:EnviarLoteRpsResposta>";
        return TServidorCidade::Soap11("<ns1:r xmlns:ns1=\"x\"><return>" + xml::EscapeText(r) + "</return></ns1:r>");
    });
    // A batch of one note goes to the "Limitado" operation, as the table of members shows; four
    // are already past it. The number of notes, and not the mode, decides which operation is
    // called.
    for (const char* rps : {"15", "16", "17", "18"}) Nota(rps);
    a.Componente.EmitirLote("10");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "urn:recepcionarLoteRps");

    // The number is left empty on purpose of the mode: no error is raised and the batch goes out
    // with the Id "Lote_" and an empty NumeroLote. In the asynchronous mode a missing number is an
    // error.
    a.Componente.EmitirLote("", mdLoteSincrono);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P2");
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[1]), "urn:recepcionarLoteRps");
    EXPECT_EQ(e.ArquivoEnvio.rfind("<EnviarLoteRpsEnvio xmlns=\"" + NsV1 + "\"><LoteRps id=\"Lote_\"><NumeroLote></NumeroLote>", 0), 0u)
        << e.ArquivoEnvio.substr(0, 200);
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/Thema", "lote-sincrono-soap.xml", q[1].Corpo)));
    // The answer holds RPS 15 and 16 alone, so the first two notes get the numbers 900 and 901.
    // The other two are not mentioned and stay in the component as they were, which is why the
    // count is still four.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 4);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "901");

    // An answer without NFS-e, and one without the list.
    for (const auto& [resposta, codigo] : {std::pair<std::string, std::string>{"<ListaNfse></ListaNfse>", "X203"},
                                           {"", "X202"}}) {
        // The route reads this text when the next request arrives, so the change takes effect at
        // once. An empty list and a list that is not there get different codes, X203 and X202,
        // though in both cases no NFS-e came back.
        lista = resposta;
        a.Componente.EmitirLote("", mdLoteSincrono);
        EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), codigo)) << a.Componente.WebService().Emite.Erros.Texto();
    }
    // No note: nothing is built or sent.
    a.Componente.NotasFiscais().Clear();
    // The record of requests is not cleared between the parts of the test, so the count is taken
    // before the call and compared after it. With no notes the emission ends in X002 and the two
    // counts are equal.
    const size_t antes = s.Recebidas().size();
    a.Componente.EmitirLote("", mdLoteSincrono);
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "X002"));
    EXPECT_EQ(s.Recebidas().size(), antes);
}

// ---------------------------------------------------------------------------
// SimplISS

const std::string ServicoSimplISS = "http://simpliss.teste/Sistema.Ws.Nfse";
// The namespace of SimplISS's published schema, which its messages carry.
const std::string NsSimplISS = "http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd";

std::string CidadeSimplISS(const std::string& versao, const std::string& params, const std::string& url) {
    // The service namespace and the XML namespace are different here and both appear in the
    // envelope: the first qualifies the operation, the second the content of the message. Version
    // and parameters are added when given, and their lines belong to the city's section.
    std::string t = "[SimplISS]\nProNameSpace=" + ServicoSimplISS + "\nHomNameSpace=" + ServicoSimplISS +
                    "\nProXMLNameSpace=" + NsSimplISS + "\n[3304557]\nNome=Rio\nUF=RJ\nProvedor=SimplISS\n"
                    "ProRecepcionar=" + url + "\nHomRecepcionar=" + url + "\n";
    if (!versao.empty()) t += "Versao=" + versao + "\n";
    if (!params.empty()) t += "Params=" + params + "\n";
    return t;
}

// 1.00: the message re-rooted under "sis:", the credentials after it, both escaped,
// the password kept out of the saved files; the answer's prefixes taken off.
TEST_F(FixtureV1, SimplISSBatchAndCredentials) {
    a.UsarCidade(3304557, CidadeSimplISS("", "", s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
    g.ConsultaLoteAposEnvio = false;
    // User and password contain characters that XML reserves. They go into elements of the
    // envelope and must be escaped there; written raw, the ampersand alone would make the whole
    // request impossible to parse.
    g.Emitente.WSUser = "us&r";
    g.Emitente.WSSenha = "p&'ss<";
    s.Rota("POST", "/ws", [](const TRequisicaoTeste&) {
        // The prefixes "ns2" and "ns9" are used without being declared, which a parser that
        // follows namespaces refuses. The component has to take them off before reading, and the
        // protocol is found only if it does.
        return TServidorCidade::Soap11("<RecepcionarLoteRpsResponse xmlns=\"" + ServicoSimplISS + "\"><RecepcionarLoteRpsResult>"
                                       "<ns2:Protocolo>P1</ns2:Protocolo><ns9:X>1</ns9:X></RecepcionarLoteRpsResult>"
                                       "</RecepcionarLoteRpsResponse>");
    });
    TNFSe& n = Nota("15").NFSe();
    // The leading zero is dropped for this version, so 01.05 is sent as 1.05 with its dot kept.
    // The separate item below has its own group, with quantity and unit price on two decimal
    // places.
    n.Servico.ItemListaServico = "01.05";
    TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
    item.Descricao = "Hora extra";
    item.Quantidade = 2;
    item.ValorUnitario = 50;
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), ServicoSimplISS + "/INfseService/RecepcionarLoteRps");
    const std::string& corpo = q[0].Corpo;
    // Checks the pieces in the request as sent, not in the message kept by the response, because
    // the new root, the prefixes and the credentials belong to the envelope. The credentials
    // follow the closing of the message and stay inside the operation.
    for (const std::string& parte :
         {"xmlns:sis=\"" + ServicoSimplISS + "\"", "xmlns:sis1=\"" + ServicoSimplISS + ".Cn\"", "xmlns:nfse=\"" + NsSimplISS + "\"",
          std::string("<soapenv:Body><sis:RecepcionarLoteRps><sis:EnviarLoteRpsEnvio><nfse:LoteRps id=\"Lote_10\">"),
          std::string("<nfse:ItemListaServico>1.05</nfse:ItemListaServico>"),
          std::string("<nfse:ItensServico><nfse:Descricao>Hora extra</nfse:Descricao><nfse:Quantidade>2.00"
                      "</nfse:Quantidade><nfse:ValorUnitario>50.00</nfse:ValorUnitario></nfse:ItensServico>"),
          std::string("</sis:EnviarLoteRpsEnvio><sis:pParam><sis1:P1>us&amp;r</sis1:P1><sis1:P2>p&amp;&#39;ss&lt;"
                      "</sis1:P2></sis:pParam></sis:RecepcionarLoteRps>")})
        EXPECT_TRUE(Contem(corpo, parte)) << parte << "\n" << corpo.substr(0, 900);
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/SimplISS", "envio-soap.xml", corpo)));
    // Searches each stored XML file for the escaped form, which is how the password stands in the
    // request. The check covers the files of the batch just sent, so storing the envelope before
    // hiding the password would be caught.
    for (const std::string& f : a.Arquivos(".xml")) {
        const std::string t = rtl::ReadFileBytes(f);
        EXPECT_FALSE(Contem(t, "p&amp;&#39;ss")) << f;
    }

    // A root the re-rooting does not recognise leaves the "sis:" element empty.
    TNFSeEmiteResponse r;
    // The namespace is between single quotes, while the provider's own messages use double ones.
    // The start of the root is not recognised and the content is lost, leaving an empty element: a
    // message made elsewhere has to be written in the expected form to pass through here.
    r.ArquivoEnvio = "<nfse:EnviarLoteRpsEnvio xmlns:nfse='" + NsSimplISS + "'><nfse:LoteRps/></nfse:EnviarLoteRpsEnvio>";
    // ValidarSchema is called on the provider's base class and not on its interface. A cast to a
    // reference throws when the object is of another class, so no null has to be tested.
    dynamic_cast<TREZoNFSeXProvider&>(Provedor()).ValidarSchema(r, svRecepcionar);
    EXPECT_EQ(r.ArquivoEnvio, "<sis:EnviarLoteRpsEnvio></sis:EnviarLoteRpsEnvio>");

    // 999 service items are allowed; the thousandth is written with an alert.
    TNFSe muitos;
    PreencherNota(muitos);
    // Exactly the maximum, which must give no alert. The boundary lies between this count and the
    // next: one more item raises the alert.
    for (int i = 0; i < 999; ++i) muitos.Servico.ItemServico.New().Descricao = "x";
    std::string xml, alertas;
    Provedor().ProduzirXml(muitos, xml, alertas);
    EXPECT_EQ(alertas, "");
    muitos.Servico.ItemServico.New().Descricao = "x";
    Provedor().ProduzirXml(muitos, xml, alertas);
    EXPECT_TRUE(Contem(alertas, "Máximo 999")) << alertas;
    // "<nfse:ItensServico>" has 19 characters, and the length lost is that of a thousand of them.
    // The item beyond the maximum is written like the rest; the alert is the sole sign that the
    // limit was passed.
    EXPECT_EQ(xml.size() - Sem(xml, "<nfse:ItensServico>").size(), 1000u * 19);
}

// 2.03: its regime codes, the rate places, the required zeros, the services'
// OutrasInformacoes and a cancellation only under Confirmacao/DataHoraCancelamento.
TEST_F(FixtureV1, SimplISS203WriterReaderAndCodes) {
    a.UsarCidade(3304557, CidadeSimplISS("2.03", "Aliquota2Casas:", s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    IREZoNFSeXProvider& p = Provedor();
    bool ok = false;
    // The codes are tested in both directions, since a code that is written but not understood on
    // reading would lose the regime. A regime this version does not have is written as an empty
    // text, and an unknown code reads as retNenhum with the flag turned to false.
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retTribFaturamentoVariavel), "7");
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "7"), retTribFaturamentoVariavel);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retLucroReal), "");
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "13"), retNenhum);
    EXPECT_FALSE(ok);

    TNFSe n;
    PreencherNota(n);
    std::string xml, alertas;
    p.ProduzirXml(n, xml, alertas);
    EXPECT_TRUE(Contem(xml, "<Aliquota>5.00</Aliquota>")) << xml;
    EXPECT_TRUE(Contem(xml, "<ValorPis>0.00</ValorPis>")) << xml;
    EXPECT_TRUE(Contem(xml, "<ValTotTributos>0.00</ValTotTributos>")) << xml;
    EXPECT_FALSE(Contem(xml, "OutrasInformacoes")) << xml;
    // The expression asks for an Id with at least one character, directly followed by the
    // identification of the RPS. The value itself is left open, the point being that the attribute
    // exists and is not empty.
    EXPECT_TRUE(std::regex_search(xml, std::regex("<Rps Id=\"[^\"]+\"><IdentificacaoRps>"))) << xml;
    a.UsarCidade(3304557, CidadeSimplISS("2.03", "Aliquota4Casas:", s.Url("/ws")));
    // The provider is asked for again instead of using p, which was taken before the city changed.
    // The same rate of 5 now comes out with four places, following the new parameter.
    Provedor().ProduzirXml(n, xml, alertas);
    EXPECT_TRUE(Contem(xml, "<Aliquota>5.0000</Aliquota>")) << xml;

    // The observations are inside the service, not at the usual place, and are escaped twice.
    // Parsing the XML leaves "um&lt;br&gt;dois", a second unescaping gives a "br" tag, and the tag
    // becomes a line break, so the text ends up on two lines.
    const std::string nfse = "<CompNfse xmlns=\"" + std::string(NameSpaceABRASFv2) + "\"><Nfse><InfNfse><Numero>9</Numero>"
                             "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Servico><Valores><ValorServicos>"
                             "10</ValorServicos></Valores><OutrasInformacoes>um&amp;lt;br&amp;gt;dois</OutrasInformacoes>"
                             "</Servico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
                             "</CompNfse>";
    TNFSe lida;
    std::string tratado;
    TtpXML tipo;
    Provedor().InterpretarXml(nfse, lida, tratado, tipo);
    EXPECT_EQ(lida.OutrasInformacoes, "um\r\ndois");

    // A cancellation told the ABRASF way is not SimplISS's.
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    s.Rota("POST", "/ws", [](const TRequisicaoTeste&) {
        // The date is there, but under ConfirmacaoCancelamento and not under Confirmacao. This
        // reader does not accept that path, so the note is not reported as cancelled and the
        // description of its situation stays empty.
        const std::string r = "<ConsultarNfseRpsResposta><CompNfse><Nfse><InfNfse><Numero>9</Numero></InfNfse></Nfse>"
                              "<NfseCancelamento><ConfirmacaoCancelamento><DataHora>2024-03-03T09:00:00</DataHora>"
                              "</ConfirmacaoCancelamento></NfseCancelamento></CompNfse></ConsultarNfseRpsResposta>";
        return TServidorCidade::Soap11("<r><outputXML>" + xml::EscapeText(r) + "</outputXML></r>");
    });
    a.Componente.ConsultarPorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_FALSE(c.NfseCancelada);
    EXPECT_EQ(c.DescSituacao, "");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), ServicoSimplISS + "/INfseService/ConsultarNfseRps");
    EXPECT_TRUE(Contem(q[0].Corpo, "<soapenv:Body><nfse:ConsultarNfseRpsRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\""))
        << q[0].Corpo.substr(0, 600);
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/SimplISS203", "consulta-rps-soap.xml", q[0].Corpo)));
}

// ---------------------------------------------------------------------------
// ISSNet

const std::string ServicoISSNet = "http://issnet.teste/webservice/nfd";
// The namespaces of its published schemas, which the messages must carry to validate.
const std::string SchemasISSNet = "http://www.issnetonline.com.br/webserviceabrasf/vsd/";

std::string CidadeISSNet(const std::string& params, const std::string& url) {
    // The namespace given ends with a "/" because the names of the schema files are added to it:
    // each message, and each set of types, has its own namespace made of this base and a file
    // name.
    std::string t = "[ISSNet]\nProNameSpace=" + ServicoISSNet + "\nHomNameSpace=" + ServicoISSNet + "\nProXMLNameSpace=" +
                    SchemasISSNet + "\n[5002704]\nNome=Campo Grande\nUF=MS\nProvedor=ISSNet\nProRecepcionar=" + url +
                    "\nHomRecepcionar=" + url + "\n";
    if (!params.empty()) t += "Params=" + params + "\n";
    return t;
}

// The batch: its namespaces, the "tc:" elements, the emitter's Cnpj put in "tc:CpfCnpj"
// before signing, so that xmlsec1 verifies what is sent; the batch query and the
// cancellation of its own, signed in its final root.
TEST_F(FixtureV1, ISSNetMessages) {
    a.UsarCidade(5002704, CidadeISSNet("", s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    // With the query of the situation switched off, the batch is followed directly by the query of
    // the batch. That makes two requests instead of three and fixes the positions used further
    // down, the cancellation being at index 2.
    Provedor().ConfigGeral().ConsultaSituacaoAposEnvio = false;
    s.Rota("POST", "/ws", [](const TRequisicaoTeste& q) {
        std::string r, res;
        // The space after the name is part of the search: the operation carries a namespace
        // declaration, so a space follows it, while a longer name such as that of the message
        // would continue with letters.
        if (Contem(q.Corpo, "<CancelarNfse ")) {
            res = "CancelarNfseResult";
            r = "<p1:CancelarNfseResposta xmlns:p1=\"x\"><p1:Cancelamento><tc:Confirmacao xmlns:tc=\"y\"><tc:DataHoraCancelamento>"
                "2024-03-03T09:00:00</tc:DataHoraCancelamento></tc:Confirmacao></p1:Cancelamento></p1:CancelarNfseResposta>";
        } else if (Contem(q.Corpo, "<ConsultarLoteRps ")) {
            res = "ConsultarLoteRpsResult";
            r = "<ConsultarLoteRpsResposta><ListaNfse><CompNfse><tc:Nfse xmlns:tc=\"y\"><tc:InfNfse><tc:Numero>900</tc:Numero>"
                "<tc:CodigoVerificacao>CV900</tc:CodigoVerificacao><tc:DataEmissao>2024-03-02T10:30:00</tc:DataEmissao>"
                "<tc:IdentificacaoRps><tc:Numero>15</tc:Numero><tc:Serie>A</tc:Serie><tc:Tipo>1</tc:Tipo>"
                "</tc:IdentificacaoRps>" +
                // (ISSNet's service names its city as MunicipioPrestacaoServico)
                rtl::StringReplace(teste::ServicoV1("tc:"), "</tc:Servico>",
                           "<tc:MunicipioPrestacaoServico>4204202</tc:MunicipioPrestacaoServico></tc:Servico>", rtl::rfReplaceAll) +
                rtl::StringReplace(teste::PrestadorV1("tc:"), "<tc:Cnpj>12345678000195</tc:Cnpj>",
                                   "<tc:CpfCnpj><tc:Cnpj>12345678000195</tc:Cnpj></tc:CpfCnpj>", rtl::rfReplaceAll) + "<tc:TomadorServico><tc:RazaoSocial>A &amp; B</tc:RazaoSocial>"
                "</tc:TomadorServico>" + teste::OrgaoGeradorV1("tc:") + "</tc:InfNfse></tc:Nfse></CompNfse></ListaNfse>"
                "</ConsultarLoteRpsResposta>";
        } else {
            res = "RecepcionarLoteRpsResult";
            r = "<EnviarLoteRpsResposta><Protocolo>P1</Protocolo></EnviarLoteRpsResposta>";
        }
        // The answer begins with an XML declaration of its own, inside a document that already has
        // one. It is legal there because it is escaped text, and it must be dealt with once the
        // text is unescaped and parsed.
        return TServidorCidade::Soap11("<x><" + res + ">" + xml::EscapeText("<?xml version=\"1.0\"?>\n" + r) + "</" + res +
                                       "></x>");
    });
    TNFSe& n = Nota("15").NFSe();
    n.Tomador.RazaoSocial = "A & B";
    // The taker is abroad by both the municipality and the state. This layout has no place for a
    // country, so none is written, and the address uses the names Cidade and Estado.
    n.Tomador.Endereco.CodigoMunicipio = "9999999";
    n.Tomador.Endereco.UF = "EX";
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1");
    const std::string& m = e.ArquivoEnvio;
    for (const std::string& parte :
         {"<EnviarLoteRpsEnvio xmlns=\"" + SchemasISSNet + "servico_enviar_lote_rps_envio.xsd\" xmlns:tc=\"" + SchemasISSNet +
              "tipos_complexos.xsd\"><LoteRps><tc:NumeroLote>10</tc:NumeroLote><tc:CpfCnpj><tc:Cnpj>12345678000195</tc:Cnpj>"
              "</tc:CpfCnpj><tc:InscricaoMunicipal>123</tc:InscricaoMunicipal><tc:QuantidadeRps>1</tc:QuantidadeRps>"
              "<tc:ListaRps><tc:Rps>",
          std::string("<tc:Aliquota>0.0500</tc:Aliquota>"), std::string("<tc:ValorPis>0.00</tc:ValorPis>"),
          std::string("<tc:ValorCsll>0.00</tc:ValorCsll>"), std::string("<tc:ItemListaServico>107</tc:ItemListaServico>"),
          std::string("<tc:MunicipioPrestacaoServico>4204202</tc:MunicipioPrestacaoServico>"),
          std::string("<tc:Prestador><tc:CpfCnpj><tc:Cnpj>12345678000195</tc:Cnpj></tc:CpfCnpj>"),
          std::string("<tc:Cidade>9999999</tc:Cidade><tc:Estado>EX</tc:Estado>"), std::string("</LoteRps><Signature")})
        EXPECT_TRUE(Contem(m, parte)) << parte << "\n" << m.substr(0, 1200);
    EXPECT_FALSE(Contem(m, "CodigoPais"));
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u) << "the batch, then the batch query";
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), ServicoISSNet + "/RecepcionarLoteRps");
    EXPECT_TRUE(Contem(q[0].Corpo, "<soapenv:Body><RecepcionarLoteRps xmlns=\"" + ServicoISSNet +
                                       "\"><xml>&lt;?xml version=\"1.0\" encoding=\"UTF-8\"?&gt;&lt;EnviarLoteRpsEnvio"))
        << q[0].Corpo.substr(0, 500);
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/ISSNet", "envio-soap.xml", q[0].Corpo)));
    const std::string amostraLote = rtl::teste::GuardarAmostra("nfse/ISSNet", "lote.xml", m);
    EXPECT_TRUE(BemFormadoV1(amostraLote));
    // The signature covers the batch as it is sent.
    const auto verificar = [&](const std::string& arquivo) {
        // No identifying attribute is declared here, unlike in the checks of Betha: LoteRps is
        // written without an Id, so there is none for the signature to refer to. The file must be
        // the message exactly as sent, since a change made after signing would break the
        // verification.
        return Executa("xmlsec1 --verify --trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "'");
    };
    EXPECT_EQ(verificar(amostraLote), 0) << m;
    // The emitter of the query is wrapped in "tc:CpfCnpj" in the same way as in the batch, while
    // Prestador and Protocolo themselves have no prefix. The text shows where the prefix starts:
    // inside the group, not on it.
    const std::string lote = a.Componente.WebService().ConsultaLoteRps.ArquivoEnvio;
    EXPECT_TRUE(Contem(lote, "<Prestador><tc:CpfCnpj><tc:Cnpj>12345678000195</tc:Cnpj></tc:CpfCnpj><tc:InscricaoMunicipal>123"
                             "</tc:InscricaoMunicipal></Prestador><Protocolo>P1</Protocolo>"))
        << lote;
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900")
        << a.Componente.WebService().ConsultaLoteRps.Erros.Texto();
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Tomador.RazaoSocial, "A & B");

    TInfCancelamento c;
    c.NumeroNFSe = "900";
    c.CodCancelamento = "2";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    // Here the root has a prefix and Pedido has none, the reverse of the batch, and the three
    // namespaces are declared in a fixed order. In the identification the Cnpj is not wrapped in
    // "tc:CpfCnpj", so the rule that wraps it elsewhere must leave this message alone.
    EXPECT_EQ(k.ArquivoEnvio.rfind("<p1:CancelarNfseEnvio xmlns:ts=\"" + SchemasISSNet + "tipos_simples.xsd\" xmlns:tc=\"" +
                                       SchemasISSNet + "tipos_complexos.xsd\" xmlns:p1=\"" + SchemasISSNet +
                                       "servico_cancelar_nfse_envio.xsd\"><Pedido><tc:InfPedidoCancelamento>"
                                       "<tc:IdentificacaoNfse><tc:Numero>900</tc:Numero><tc:Cnpj>12345678000195</tc:Cnpj>",
                                   0),
              0u)
        << k.ArquivoEnvio;
    EXPECT_TRUE(Contem(k.ArquivoEnvio, "</tc:InfPedidoCancelamento><Signature")) << k.ArquivoEnvio;
    q = s.Recebidas();
    ASSERT_GE(q.size(), 3u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[2]), ServicoISSNet + "/CancelarNfse");
    const std::string amostraCancelamento = rtl::teste::GuardarAmostra("nfse/ISSNet", "cancelamento.xml", k.ArquivoEnvio);
    EXPECT_TRUE(BemFormadoV1(amostraCancelamento));
    EXPECT_EQ(verificar(amostraCancelamento), 0) << k.ArquivoEnvio;

    // An emitter without municipal registration: only its Cnpj goes in "tc:CpfCnpj".
    a.Componente.Configuracoes().Geral().Emitente.InscMun.clear();
    // In the other messages the registration follows the Cnpj directly. Here the group ends right
    // after it, and the wrapping must close at the Cnpj itself instead of relying on the next
    // element to find its end.
    a.Componente.ConsultarSituacao("P1");
    const std::string sit = a.Componente.WebService().ConsultaSituacao.ArquivoEnvio;
    EXPECT_TRUE(Contem(sit, "<Prestador><tc:CpfCnpj><tc:Cnpj>12345678000195</tc:Cnpj></tc:CpfCnpj></Prestador>")) << sit;
}

// The service item and rate forms of its writer.
TEST_F(FixtureV1, ISSNetItemAndRate) {
    // A local type that hides the one of the same name used for the table of members. For the
    // item, the default form drops the dot and the leading zero: 01.07 becomes 107 and 14.01
    // becomes 1401; the parameter keeps it as typed. For the rate, 5 stays a percentage with the
    // first parameter, and the second reduces it to two places.
    struct TCaso {
        const char* Params;
        const char* Item;
        const char* Esperado;
    } casos[] = {
        {"", "01.07", "<tc:ItemListaServico>107</tc:ItemListaServico>"},
        {"", "14.01", "<tc:ItemListaServico>1401</tc:ItemListaServico>"},
        {"NaoFormatarItemServico:", "01.07", "<tc:ItemListaServico>01.07</tc:ItemListaServico>"},
        {"NaoDividir100:", "01.07", "<tc:Aliquota>5.0000</tc:Aliquota>"},
        {"NaoDividir100:|Aliquota2Casas:", "01.07", "<tc:Aliquota>5.00</tc:Aliquota>"},
    };
    for (const TCaso& c : casos) {
        // Selected again for each case, because the parameters are part of the city's section. The
        // note is also new, so nothing set by one case reaches the next.
        a.UsarCidade(5002704, CidadeISSNet(c.Params, s.Url("/ws")));
        TNFSe n;
        PreencherNota(n);
        n.Servico.ItemListaServico = c.Item;
        std::string xml, alertas;
        Provedor().ProduzirXml(n, xml, alertas);
        EXPECT_TRUE(Contem(xml, c.Esperado)) << c.Params << " " << c.Item << "\n" << xml;
    }
}

// ISSNet 2.04: the message pair sent as it is, its writer's rules, the cancellation's
// test municipality and the NFS-e link query.
TEST_F(FixtureV1, ISSNet204) {
    const std::string ws = "http://abrasf.teste";
    std::string cidade = "[ISSNet]\nProNameSpace=" + ws + "\nHomNameSpace=" + ws + "\n[5002704]\nNome=Campo Grande\nUF=MS\n"
                         "Provedor=ISSNet\nVersao=2.04\nProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n";
    a.UsarCidade(5002704, cidade);
    ASSERT_NE(a.Componente.Provider(), nullptr);
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    std::string resposta;
    // Captures the text by reference: the test assigns a new answer before each operation and the
    // same route returns it. The answer is put in the envelope as real XML, not escaped, which is
    // how this version exchanges messages.
    s.Rota("POST", "/ws", [&](const TRequisicaoTeste&) { return TServidorCidade::Soap11("<nfse:R xmlns:nfse=\"x\">" + resposta + "</nfse:R>"); });
    // A protocol and an error in the same answer. The errors have to be reported even though a
    // protocol came, and the text is taken from the list of messages.
    resposta = "<EnviarLoteRpsSincronoResposta xmlns=\"" + std::string(NameSpaceABRASFv2) + "\"><Protocolo>P9</Protocolo>"
               "<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Recusado</Mensagem>"
               "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>";
    Nota("15").NFSe().Tomador.RazaoSocial = "A & B";
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(Contem(e.Erros.Texto(), "Recusado")) << e.Erros.Texto();
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), ws + "/RecepcionarLoteRpsSincrono");
    // Header and data are sent as elements and not as text. The operation declares a default
    // namespace, so each of its two arguments cancels it with an empty one, and the documents
    // inside declare their own; without that the arguments would fall into the service's
    // namespace.
    EXPECT_TRUE(Contem(q[0].Corpo, "<Body><RecepcionarLoteRpsSincrono xmlns=\"" + ws + "\"><nfseCabecMsg xmlns=\"\">"
                                   "<cabecalho xmlns=\"" + std::string(NameSpaceABRASFv2) + "\" versao=\"1.00\">"
                                   "<versaoDados>2.04</versaoDados></cabecalho></nfseCabecMsg><nfseDadosMsg xmlns=\"\">"
                                   "<EnviarLoteRpsSincronoEnvio"))
        << q[0].Corpo.substr(0, 600);
    for (const char* parte : {"<Aliquota>5.00</Aliquota>", "<TomadorServico><RazaoSocial>A &amp; B</RazaoSocial>",
                              "</ItemListaServico><Discriminacao>Suporte</Discriminacao><CodigoMunicipio>4204202</CodigoMunicipio>"})
        EXPECT_TRUE(Contem(e.ArquivoEnvio, parte)) << parte << "\n" << e.ArquivoEnvio.substr(0, 900);
    EXPECT_TRUE(BemFormadoV1(rtl::teste::GuardarAmostra("nfse/ISSNet204", "envio-soap.xml", q[0].Corpo)));

    // The service's country only for an export to a taker abroad; the rate of a
    // Simples Nacional provider by the city's parameter.
    TNFSe n;
    PreencherNota(n);
    // The state alone marks the taker as abroad. The country of the service also needs the export
    // condition, so the first text has no country and the second, after that one change, has 0063.
    n.Tomador.Endereco.UF = "EX";
    n.Servico.CodigoPais = 63;
    std::string xml, alertas;
    Provedor().ProduzirXml(n, xml, alertas);
    EXPECT_FALSE(Contem(xml, "CodigoPais")) << xml;
    n.Servico.ExigibilidadeISS = exiExportacao;
    Provedor().ProduzirXml(n, xml, alertas);
    EXPECT_TRUE(Contem(xml, "<CodigoPais>0063</CodigoPais>")) << xml;
    // A rate of zero from a provider in the Simples Nacional is left out by default. The parameter
    // of the city makes the element required, and it is then written as 0.00, with the two places
    // this version uses.
    n.Servico.Valores.Aliquota = 0;
    n.OptanteSimplesNacional = snSim;
    Provedor().ProduzirXml(n, xml, alertas);
    EXPECT_FALSE(Contem(xml, "<Aliquota>")) << xml;
    // The new line is inserted right after the version, so it falls within the city's section,
    // where the parameters are read. The note is not changed between the two writings; the section
    // alone makes the difference.
    a.UsarCidade(5002704, rtl::StringReplace(cidade, "Versao=2.04\n", "Versao=2.04\nParams=TagAliquotaObrigSN:\n", rtl::rfReplaceAll));
    Provedor().ProduzirXml(n, xml, alertas);
    EXPECT_TRUE(Contem(xml, "<Aliquota>0.00</Aliquota>")) << xml;

    // The cancellation of the test environment names municipality 5002704.
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    resposta = "<CancelarNfseResposta xmlns=\"" + std::string(NameSpaceABRASFv2) + "\"/>";
    TInfCancelamento c;
    c.NumeroNFSe = "900";
    c.CodCancelamento = "1";
    // The municipality given by the caller is replaced in the test environment, where the message
    // carries 5002704 whatever was asked. The answer has neither confirmation nor error, but the
    // check is on the message sent, which is already built by then.
    c.CodMunicipio = 4204202;
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.ArquivoEnvio, "<CodigoMunicipio>5002704</CodigoMunicipio>"))
        << a.Componente.WebService().CancelaNFSe.ArquivoEnvio;

    // The link query: refused without a page, the NFS-e number chosen over the RPS,
    // the first link with an address kept.
    TNFSeConsultaLinkNFSeResponse& l = a.Componente.WebService().ConsultaLinkNFSe;
    const size_t antes = s.Recebidas().size();
    // The response also holds the parameters of the query, so it is cleared before each new one; a
    // number left from an earlier query would otherwise take part in the choice of what to ask.
    // Without a page the query is refused and nothing is sent.
    l.Clear();
    l.InfConsultaLinkNFSe->NumeroNFSe = "900";
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(Contem(l.Erros.Texto(), "X132"));
    EXPECT_EQ(s.Recebidas().size(), antes);
    resposta = "<ConsultarUrlNfseResposta xmlns=\"" + std::string(NameSpaceABRASFv2) + "\"><ListaLinks><Links><IdentificacaoNfse>"
               "<Numero>900</Numero></IdentificacaoNfse><IdentificacaoRps><Numero>15</Numero></IdentificacaoRps></Links>"
               "<Links><IdentificacaoNfse><Numero>901</Numero></IdentificacaoNfse><IdentificacaoRps><Numero>16</Numero>"
               "</IdentificacaoRps><UrlVisualizacaoNfse>https://nfse.teste/v?a=1&amp;b=2</UrlVisualizacaoNfse></Links>"
               "</ListaLinks></ConsultarUrlNfseResposta>";
    l.Clear();
    l.InfConsultaLinkNFSe->NumeroNFSe = "900";
    // Number and RPS are both given. The message must contain the number alone, which is why the
    // expected text goes straight from NumeroNfse to the page with no group of the RPS in between.
    l.InfConsultaLinkNFSe->NumeroRps = 15;
    l.InfConsultaLinkNFSe->SerieRps = "A";
    l.InfConsultaLinkNFSe->TipoRps = "1";
    l.InfConsultaLinkNFSe->Pagina = 1;
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(l.Sucesso) << l.Erros.Texto();
    EXPECT_TRUE(Contem(l.ArquivoEnvio, "<Pedido><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>123"
                                       "</InscricaoMunicipal></Prestador><NumeroNfse>900</NumeroNfse><Pagina>1</Pagina></Pedido>"))
        << l.ArquivoEnvio;
    EXPECT_TRUE(Contem(l.ArquivoEnvio, "<Signature")) << l.ArquivoEnvio;
    // Both links are listed, although the first has no address. The fields of the response itself
    // come from the second, the first that can be opened: number 901 and its link, with the entity
    // of the "&" already resolved.
    EXPECT_EQ(l.Resumos.Count(), 2);
    EXPECT_EQ(l.NumeroNota, "901");
    EXPECT_EQ(l.Link, "https://nfse.teste/v?a=1&b=2");
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), ws + "/ConsultarUrlNfse");
    // By competence of the current month the period ends today.
    l.Clear();
    // Today's date, so the competence is the month in course. Its last day may still lie ahead,
    // and the period is closed at today instead.
    l.InfConsultaLinkNFSe->Competencia = rtl::Date();
    l.InfConsultaLinkNFSe->Pagina = 1;
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(Contem(l.ArquivoEnvio, "<DataFinal>" + rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()) + "</DataFinal>"))
        << l.ArquivoEnvio;
    // An answer of messages only is a failure.
    resposta = "<ConsultarUrlNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>L1</Codigo><Mensagem>Sem links"
               "</Mensagem></MensagemRetorno></ListaMensagemRetorno></ConsultarUrlNfseResposta>";
    // The parameters of the previous query are used again, since nothing was cleared. The answer
    // is well formed and has no links, just a message, and that must be enough to turn the success
    // off and put the text among the errors.
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_FALSE(l.Sucesso);
    EXPECT_TRUE(Contem(l.Erros.Texto(), "Sem links")) << l.Erros.Texto();
}

TEST_F(FixtureV1, UnlistedVersionsSelectNoProvider) {
    for (const char* c : {"Pronim=2.04", "WebISS=2.03"}) {
        const std::string p(c);
        // Splits at the equals sign: "Pronim=2.04" gives the name "Pronim" and the version "2.04".
        // Both providers exist in other versions tested above, so the null comes from the version
        // and not from an unknown name.
        const std::string nome = p.substr(0, p.find('=')), versao = p.substr(p.find('=') + 1);
        a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=" + nome + "\nVersao=" + versao + "\n");
        EXPECT_EQ(a.Componente.Provider(), nullptr) << c;
    }
}

}  // namespace membros1

// Every municipal schema package is installed beside the programs where its
// provider looks, and its request schemas compile as they stand (SmarAPD's
// main file with the one change its copy carries).
TEST(SchemasMunicipais, InstalledWhereTheirProvidersLook) {
    // This is the folder the programs are installed in, the one the component is given in the
    // fixture, whereas the validations above read the schemas from the data folder. A package
    // present in one and absent from the other would be noticed here.
    const std::string pasta = std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/";
    for (const char* s : {"ABRASF/1.00/nfse_v100.xsd", "ABRASF/2.01/nfse_v201.xsd", "ABRASF/2.02/nfse_v202.xsd",
                          "ABRASF/2.04/nfse_v2-04.xsd", "Betha/2.02/nfse_v202.xsd", "BHISS/1.00/nfse_v100.xsd",
                          "ISSDSF/1.00/ReqEnvioLoteRPS.xsd", "Equiplano/1.00/esRecepcionarLoteRpsEnvio_v01.xsd",
                          "Fiorilli/2.00/nfse_v201.xsd", "Fiorilli/2.01/nfse_v201.xsd",
                          "Giss/2.04/enviar-lote-rps-envio-v2_04.xsd", "Ginfes/2/servico_enviar_lote_rps_envio_v02.xsd",
                          "Ginfes/3/servico_enviar_lote_rps_envio_v03.xsd", "ISSNet/1.00/servico_enviar_lote_rps_envio.xsd",
                          "ISSNet/1.00/servico_cancelar_nfse_envio.xsd", "Infisc/1.00/SchemaCaxias-NFSe.xsd",
                          "Publica/3/schema_nfse_v03.xsd", "ISSSaoPaulo/1.00/PedidoEnvioLoteRPS_v01.xsd",
                          "SigISS/1.00/GerarNota.xsd", "SimplISS/2.03/nfse_v2.0.3.xsd", "SimplISS/3/nfse_3.xsd",
                          "SmarAPD/2.04/servico_gerar_nfse_envio_v2.0.4.xsd", "SmarAPD/2.04/schema_nfse_v2-04.xsd",
                          "WebISS/1.07/servico_enviar_lote_rps_envio_v1.0.7.xsd", "WebISS/2.02/nfse v2 02.xsd",
                          "ISSCuritiba/1.00/4106902.xsd", "PadraoNacional/1.00/DPS_v1.00.xsd"}) {
        // Declared outside the check so that the result can be examined after it. If loading
        // throws, the pointer keeps its null and both checks report the same file, and the loop
        // goes on to the next one.
        std::shared_ptr<const xml::TXmlSchema> x;
        EXPECT_NO_THROW(x = xml::TXmlSchema::Load(pasta + s)) << s;
        EXPECT_NE(x, nullptr) << s;
    }
}

}  // namespace
}  // namespace quarv::nfse
