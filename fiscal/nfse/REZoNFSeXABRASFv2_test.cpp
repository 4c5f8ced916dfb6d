// The ABRASF 2.0x base: its RPS writer and NFS-e reader, and the provider
// base against the fake city server through the test provider.
#include <gtest/gtest.h>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ProvedorTeste.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;
using teste::TServidorCidade;

const char* NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";

// Builds a city table in INI form: the [AEG] section holds the addresses, and the city section
// [3550308] picks that provider by name and sets the layout version. Production and homologation
// get the same url, so the environment in force does not change where the provider points.
std::string Tabela(const std::string& url, const std::string& versao = "2.02") {
    return "[AEG]\nProRecepcionar=" + url + "\nHomRecepcionar=" + url + "\n[3550308]\nNome=São Paulo\nUF=SP\n" +
           "Provedor=AEG\nVersao=" + versao + "\n";
}

// Baseline note that the expected XML strings are worked out from. Several values come out
// changed: the masked CNPJ as 12345678000195, item 107 as 01.07, the rate 0.05 as 5.0000 and the
// issue time of 10:30 not at all. Changing a value here breaks the exact text in DefaultRps.
void PreencherNota(TNFSe& n) {
    n.IdentificacaoRps.Numero = "15";
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
    n.Competencia = rtl::EncodeDate(2024, 3, 1);
    n.Servico.Valores.ValorServicos = 100;
    n.Servico.Valores.ValorIss = 5;
    n.Servico.Valores.Aliquota = 0.05;
    n.Servico.ItemListaServico = "107";
    n.Servico.Discriminacao = "Suporte;mensal";
    n.Servico.CodigoMunicipio = "3550308";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12.345.678/0001-95";
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123";
}

class ABRASFv2 : public ::testing::Test {
protected:
    // Has to run before Provedor() or Escrever(), which dereference the provider this city
    // selects. ASSERT_NE needs a function that returns void, and on failure it leaves this helper
    // only, not the calling test.
    void Selecionar(const std::string& versao = "2.02", const std::string& url = "https://127.0.0.1:1/ws") {
        a.UsarCidade(3550308, Tabela(url, versao));
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    IREZoNFSeXProvider& Provedor() { return *a.Componente.Provider(); }
    // Writes the note and returns the XML. The version is set first, then ajustar may change the
    // writer's settings, and both must precede GerarXml(), which builds the text. The writer works
    // on n itself: after the call n.InfID.ID is filled in.
    std::string Escrever(TNFSe& n, TVersaoNFSe versao, std::string* alertas = nullptr,
                         std::function<void(TNFSeW_ABRASFv2&)> ajustar = {}) {
        auto w = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(Provedor(), n);
        w->Versao = versao;
        // An empty std::function throws when called, so the default argument must be skipped.
        if (ajustar) ajustar(*w);
        w->GerarXml();
        if (alertas) *alertas = w->Alertas();
        return w->ObterXml();
    }

    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The writer

TEST_F(ABRASFv2, DefaultRps) {
    Selecionar();
    // The same document for every layout version of the family.
    for (TVersaoNFSe v : {ve200, ve201, ve202, ve203, ve204}) {
    SCOPED_TRACE(VersaoNFSeToStr(v));
    TNFSe n;
    PreencherNota(n);
    std::string alertas;
    const std::string xml = Escrever(n, v, &alertas);
    // The whole text is compared, so element order, the absence of empty groups such as Tomador
    // and each number's decimals are all fixed here. Amounts have two decimals, the rate four.
    EXPECT_EQ(xml,
              std::string("<Rps xmlns=\"") + NsAbrasf +
                  "\"><InfDeclaracaoPrestacaoServico Id=\"Dec_15A\"><Rps><IdentificacaoRps><Numero>15</Numero>"
                  "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-02</DataEmissao>"
                  "<Status>1</Status></Rps><Competencia>2024-03-01</Competencia><Servico><Valores>"
                  "<ValorServicos>100.00</ValorServicos><ValorIss>5.00</ValorIss><Aliquota>5.0000</Aliquota>"
                  "</Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico>"
                  "<Discriminacao>Suporte;mensal</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
                  "<ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj>"
                  "</CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal></Prestador>"
                  "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
                  "</InfDeclaracaoPrestacaoServico></Rps>");
    // Two identifiers are in play: the XML carries Dec_15A on the declaration, while the note is
    // left with Rps_15A, both made of prefix, number and series.
    EXPECT_EQ(n.InfID.ID, "Rps_15A");
    EXPECT_EQ(n.DataEmissaoRps, n.DataEmissao);
    // The competence and issue dates are shorter than their declared 19.
    EXPECT_NE(alertas.find("Competencia"), std::string::npos) << alertas;
    }
}

// The one who retains the ISS goes with a retained ISS alone: an ISS the
// provider pays names no one, whoever the note names.
TEST_F(ABRASFv2, TheRetentionResponsibleOnlyWithARetainedISS) {
    Selecionar();
    for (TVersaoNFSe v : {ve200, ve201, ve202, ve203, ve204}) {
        SCOPED_TRACE(VersaoNFSeToStr(v));
        TNFSe n;
        PreencherNota(n);
        n.Servico.ResponsavelRetencao = rtTomador;
        n.Servico.Valores.IssRetido = stNormal;
        EXPECT_EQ(Escrever(n, v).find("<ResponsavelRetencao>"), std::string::npos);
        n.Servico.Valores.IssRetido = stRetencao;
        const std::string retido = Escrever(n, v);
        // The pair is searched as one string, which fixes both codes and the position right after
        // IssRetido.
        EXPECT_NE(retido.find("<IssRetido>1</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"),
                  std::string::npos)
            << retido;
    }
}

TEST_F(ABRASFv2, IdentifiersAndDates) {
    Selecionar();
    TNFSe n;
    PreencherNota(n);
    // The hyphen and the letter are dropped while the leading zeros stay, giving 0012. The A at
    // the end of Dec_0012A is the series: had the number kept its letter, the id would end in AA.
    n.IdentificacaoRps.Numero = "00-12A";
    const std::string xml = Escrever(n, ve202);
    EXPECT_NE(xml.find("<InfDeclaracaoPrestacaoServico Id=\"Dec_0012A\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Numero>0012</Numero>"), std::string::npos);
    EXPECT_EQ(n.InfID.ID, "Rps_0012A");

    TNFSe sem;
    PreencherNota(sem);
    // Without a number the RPS identification group is left out and the id is built from the
    // series alone. It also keeps the prefix Dec_, since no RPS id takes its place in the note.
    sem.IdentificacaoRps.Numero.clear();
    const std::string x2 = Escrever(sem, ve202);
    // The outer Rps element has an xmlns attribute, so this text without one can match the inner
    // Rps only.
    EXPECT_EQ(x2.find("<Rps><Identificacao"), std::string::npos);
    EXPECT_EQ(sem.InfID.ID, "Dec_A");
}

TEST_F(ABRASFv2, ForeignTakerByVersion) {
    Selecionar();
    // Fills a note passed by reference, as TNFSe has no copy constructor. The taker has a NIF and
    // no CPF or CNPJ, and UF is set to EX, the value the reader also gives an address abroad.
    auto nota = [](TNFSe& n) {
        PreencherNota(n);
        n.Tomador.RazaoSocial = "Cliente";
        n.Tomador.IdentificacaoTomador.Nif = "NIF-9";
        n.Tomador.Endereco.UF = "EX";
        n.Tomador.Endereco.Endereco = "Main St 1";
        n.Tomador.Endereco.CodigoPais = 2496;
    };
    TNFSe n204, n203, n202;
    nota(n204);
    nota(n203);
    nota(n202);
    const std::string x204 = Escrever(n204, ve204);
    EXPECT_NE(x204.find("<Tomador><NifTomador>NIF-9</NifTomador><RazaoSocial>Cliente</RazaoSocial>"
                        "<EnderecoExterior><CodigoPais>2496</CodigoPais><EnderecoCompletoExterior>Main St 1"
                        "</EnderecoCompletoExterior></EnderecoExterior></Tomador>"),
              std::string::npos)
        << x204;
    // 2.03 knows the NIF but still writes the ordinary Endereco group: EX appears as Uf and
    // country code 2496 is not written.
    const std::string x203 = Escrever(n203, ve203);
    EXPECT_NE(x203.find("<NifTomador>NIF-9</NifTomador>"), std::string::npos);
    EXPECT_NE(x203.find("<Endereco><Endereco>Main St 1</Endereco><Uf>EX</Uf></Endereco>"), std::string::npos) << x203;
    // 2.02 has neither element, so the taker's NIF does not reach the XML at all.
    const std::string x202 = Escrever(n202, ve202);
    EXPECT_EQ(x202.find("NifTomador"), std::string::npos);
    EXPECT_EQ(x202.find("EnderecoExterior"), std::string::npos);

    // 2.03 and 2.04 always write the intermediary's city.
    TNFSe i;
    // The intermediary has a name and no city, so 2.03 writes an empty CodigoMunicipio element
    // where 2.02 leaves it out.
    PreencherNota(i);
    i.Intermediario.RazaoSocial = "Intermediario";
    EXPECT_NE(Escrever(i, ve203).find("<RazaoSocial>Intermediario</RazaoSocial><CodigoMunicipio/>"),
              std::string::npos);
    EXPECT_EQ(Escrever(i, ve202).find("<CodigoMunicipio/>"), std::string::npos);
}

TEST_F(ABRASFv2, OptionalGroups) {
    Selecionar();
    // One row per case: preencher adds to the baseline note, presentes lists texts that must occur
    // in the XML and ausentes those that must not. Texts that span neighbouring elements also
    // prove their order.
    struct TCaso {
        const char* nome;
        std::function<void(TNFSe&)> preencher;
        std::vector<std::string> presentes, ausentes;
    };
    const TCaso casos[] = {
        {"country of a foreign city",
         [](TNFSe& n) {
             n.Tomador.RazaoSocial = "T";
             // The city code 9999999 brings the country code out even though Uf is SP, and the CEP
             // loses its hyphen.
             n.Tomador.Endereco.CodigoMunicipio = "9999999";
             n.Tomador.Endereco.UF = "SP";
             n.Tomador.Endereco.CodigoPais = 1058;
             n.Tomador.Endereco.CEP = "01001-000";
         },
         {"<Uf>SP</Uf><CodigoPais>1058</CodigoPais><Cep>01001000</Cep>"},
         {}},
        {"no country by default",
         [](TNFSe& n) {
             n.Tomador.RazaoSocial = "T";
             n.Tomador.Endereco.CodigoMunicipio = "3550308";
         },
         {"<CodigoMunicipio>3550308</CodigoMunicipio></Endereco>"},
         {"<CodigoPais>"}},
        {"a complement alone is no address",
         [](TNFSe& n) {
             n.Tomador.RazaoSocial = "T";
             n.Tomador.Endereco.Complemento = "Sala 2";
         },
         {"<Tomador><RazaoSocial>T</RazaoSocial></Tomador>"},
         {"Sala 2"}},
        {"an e-mail alone makes the taker",
         [](TNFSe& n) { n.Tomador.Contato.Email = "t@x.com"; },
         {"<Tomador><Contato><Email>t@x.com</Email></Contato></Tomador>"},
         {}},
        {"construction work with an ART only",
         [](TNFSe& n) { n.ConstrucaoCivil.Art = "ART1"; },
         {"<ConstrucaoCivil><Art>ART1</Art></ConstrucaoCivil>"},
         {"CodigoObra"}},
        {"construction work with a code only",
         [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra = "OB1"; },
         {"<ConstrucaoCivil><CodigoObra>OB1</CodigoObra></ConstrucaoCivil>"},
         {"<Art>"}},
        {"no construction work", [](TNFSe&) {}, {}, {"ConstrucaoCivil", "<Tomador>", "<Intermediario>"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFSe n;
        PreencherNota(n);
        c.preencher(n);
        const std::string xml = Escrever(n, ve202);
        for (const std::string& p : c.presentes) EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;
        for (const std::string& p : c.ausentes) EXPECT_EQ(xml.find(p), std::string::npos) << p << "\n" << xml;
    }
}

TEST_F(ABRASFv2, RatesPlacesAndLineBreaks) {
    Selecionar();
    TNFSe n;
    PreencherNota(n);
    // This rate is written as given, 0.0500, while the ISS rate of the same 0.05 is written as
    // 5.0000.
    n.Servico.Valores.AliquotaPis = 0.05;
    n.Servico.Discriminacao = "linha 1;linha 2";
    // A derived writer moves the description behind CodigoNbs and turns PIS on.
    const std::string xml = Escrever(n, ve202, nullptr, [](TNFSeW_ABRASFv2& w) {
        // These settings choose whether an element is written: -1 drops Discriminacao from its
        // first place, 1 writes it at the second and forces CodigoNbs out even though it is empty,
        // and 0 lets AliquotaPis through, which has a value here.
        w.OcorrenciaDiscriminacao = -1;
        w.OcorrenciaDiscriminacao2 = 1;
        w.OcorrenciaCodigoNbs = 1;
        w.OcorrenciaAliquotaPis = 0;
    });
    EXPECT_NE(xml.find("<AliquotaPis>0.0500</AliquotaPis>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Aliquota>5.0000</Aliquota>"), std::string::npos);
    EXPECT_NE(xml.find("<CodigoMunicipio>3550308</CodigoMunicipio><CodigoNbs/><Discriminacao>"), std::string::npos)
        << xml;

    // The provider's line-break text replaces the options' one; "Dividir100"
    // divides the rate by 100, "Aliquota2Casas" writes two places.
    Provedor().ConfigGeral().SeparadorLinhas = "|";
    // Two switches, parted by a bar, each a name and a colon with no value after it. Both act on
    // the rate at once: instead of 5.0000 the note's 0.05 is written as 0.05. They stay in force
    // for the writes that follow in this test.
    Provedor().ConfigGeral().Params.CarregarParams("Dividir100:|Aliquota2Casas:");
    TNFSe m;
    PreencherNota(m);
    m.Servico.Discriminacao = "linha 1;linha 2";
    const std::string x2 = Escrever(m, ve202);
    EXPECT_NE(x2.find("<Discriminacao>linha 1|linha 2</Discriminacao>"), std::string::npos) << x2;
    EXPECT_NE(x2.find("<Aliquota>0.05</Aliquota>"), std::string::npos) << x2;

    TNFSe s;
    PreencherNota(s);
    // Without the service fields the group ends after Valores. The rate has two decimals because
    // the parameters set above still apply.
    EXPECT_NE(Escrever(s, ve202, nullptr, [](TNFSeW_ABRASFv2& w) { w.GerarCamposServico = false; })
                  .find("<Servico><Valores><ValorServicos>100.00</ValorServicos><ValorIss>5.00</ValorIss><Aliquota>"
                        "0.05</Aliquota></Valores></Servico>"),
              std::string::npos);
}

// ---------------------------------------------------------------------------
// The reader

std::string CompNfseEmitida(const std::string& extra = {}, const std::string& declaracaoValores =
                                                        "<ValorServicos>100.00</ValorServicos>") {
    // Builds an issued note around two variable parts: extra goes after Nfse, where a cancellation
    // belongs, and declaracaoValores fills the Valores of the declaration. The net value is 90
    // against a service value of 100, so a reader that mixed them up would be caught. The
    // provider's name is escaped twice, and the taker's address abroad has no Uf.
    return std::string("<CompNfse xmlns=\"") + NsAbrasf +
           "\"><Nfse><InfNfse Id=\"N1\"><Numero>321</Numero><CodigoVerificacao>ABC-1</CodigoVerificacao>"
           "<DataEmissao>2024-03-02T10:30:00</DataEmissao><OutrasInformacoes>a;b</OutrasInformacoes>"
           "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>0.05</Aliquota><ValorIss>5.00</ValorIss>"
           "<ValorLiquidoNfse>90.00</ValorLiquidoNfse></ValoresNfse>"
           "<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
           "</IdentificacaoPrestador><RazaoSocial>A &amp;amp; B</RazaoSocial></PrestadorServico>"
           "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>15</Numero>"
           "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-02</DataEmissao>"
           "<Status>1</Status></Rps><Competencia>2024-03-01</Competencia><Servico><Valores>" +
           declaracaoValores +
           "</Valores><IssRetido>2</IssRetido><ItemListaServico>101</ItemListaServico>"
           "<Discriminacao>x</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>"
           "<Tomador><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
           "<RazaoSocial>Cliente</RazaoSocial><EnderecoExterior><EnderecoCompletoExterior>Rua X"
           "</EnderecoCompletoExterior><CodigoPais>249</CodigoPais></EnderecoExterior></Tomador>"
           "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>" +
           extra + "</CompNfse>";
}

TEST_F(ABRASFv2, ReadsAnNfseWithItsCancellation) {
    Selecionar();
    TNFSe n;
    std::string tratado;
    TtpXML tipo = txmlRPS;
    ASSERT_TRUE(Provedor().InterpretarXml(
        CompNfseEmitida("<NfseCancelamento><Confirmacao Id=\"C1\"><DataHora>2024-03-05T08:00:00</DataHora></Confirmacao>"
                 "</NfseCancelamento>"),
        n, tratado, tipo));
    EXPECT_EQ(tipo, txmlNFSe);
    EXPECT_EQ(n.Numero, "321");
    EXPECT_EQ(n.CodigoVerificacao, "ABC-1");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
    EXPECT_EQ(n.Servico.ItemListaServico, "01.01");
    EXPECT_EQ(n.Servico.Valores.ValorServicos, 100);
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, 90);
    // The document's fraction 0.05 is stored as a percentage, 5.
    EXPECT_EQ(n.Servico.Valores.Aliquota, 5);
    // Parsing the XML undoes one level of escaping and the reader the second one, so a plain
    // ampersand is left.
    EXPECT_EQ(n.Prestador.RazaoSocial, "A & B");
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    // The document gives no Uf: EnderecoExterior alone makes it EX.
    EXPECT_EQ(n.Tomador.Endereco.UF, "EX");
    EXPECT_EQ(n.OutrasInformacoes, "a\r\nb");
    // A new TNFSe has no1 and rtTomador here; the reader replaces both, as the document names
    // neither.
    EXPECT_EQ(n.NaturezaOperacao, noNenhum);
    EXPECT_EQ(n.Servico.ResponsavelRetencao, rtNenhum);
    EXPECT_EQ(n.NfseCancelamento.IdConfirmacao, "C1");
    EXPECT_GT(n.NfseCancelamento.DataHora, 0);
    EXPECT_EQ(n.SituacaoNfse, snCancelado);

    // The same inside a tcCompNfse wrapper; without the declaration's
    // ValorServicos there is no service value: the net one is no stand-in.
    TNFSe m;
    const std::string sem = CompNfseEmitida({}, "");
    const std::string envolta = rtl::StringReplace(rtl::StringReplace(sem, "<Nfse>", "<tcCompNfse><Nfse>", {}),
                                                   "</Nfse>", "</Nfse></tcCompNfse>", {});
    ASSERT_TRUE(Provedor().InterpretarXml(envolta, m, tratado, tipo));
    EXPECT_EQ(m.Numero, "321");
    EXPECT_EQ(m.Servico.Valores.ValorServicos, 0);
    EXPECT_EQ(m.Servico.Valores.ValorLiquidoNfse, 90);
}

TEST_F(ABRASFv2, ReadsABareRpsAndWithheldIss) {
    Selecionar();
    TNFSe escrita;
    PreencherNota(escrita);
    escrita.Servico.Valores.IssRetido = stRetencao;
    // The input is the writer's own output, so this test also ties writer and reader together. A
    // cancelled StatusRps must come back as SituacaoNfse snCancelado.
    escrita.StatusRps = srCancelado;
    const std::string xml = Escrever(escrita, ve202);
    TNFSe n;
    std::string tratado;
    TtpXML tipo = txmlNFSe;
    ASSERT_TRUE(Provedor().InterpretarXml(xml, n, tratado, tipo));
    EXPECT_EQ(tipo, txmlRPS);
    EXPECT_EQ(n.SituacaoNfse, snCancelado);
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    // With the ISS withheld, the written ValorIss of 5 is moved to ValorIssRetido and ValorIss
    // ends at 0. The net value is worked out as 100 - 5 = 95.
    EXPECT_EQ(n.Servico.Valores.ValorIssRetido, 5);
    EXPECT_EQ(n.Servico.Valores.ValorIss, 0);
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, 95);
    EXPECT_EQ(n.Servico.Discriminacao, "Suporte\r\nmensal");

    // An empty document raises an exception instead of returning false.
    EXPECT_THROW(Provedor().InterpretarXml("", n, tratado, tipo), std::exception);
}

}  // namespace
}  // namespace quarv::nfse
