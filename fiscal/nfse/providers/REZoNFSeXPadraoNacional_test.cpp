// The national NFS-e standard against a fake national service: the DPS
// writer and its schema, signing, emission with the packed DPS, rejections,
// the queries by key with the DANFSe, events, distribution and parameters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXGravarXml_PadraoNacional.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderPadraoNacional.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/NacionalTeste.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// Passed to xmlsec1 to qualify infDPS in SignedDpsVerifiesWithXmlsec, so it has to equal the
// namespace the writer puts on the DPS.
const std::string NS = "http://www.sped.fazenda.gov.br/nfse";
// Ends in a slash because Validar appends the schema's file name directly: Schemas +
// "DPS_v1.00.xsd".
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfse-nacional/v1.00/";
// The DPS identifier of NotaBasica.
const std::string IdDps = std::string("3550308") + "2" + "12345678000195" + "00001" + "000000000000025";
// Routes, answers and expected results share this one key. It starts with the same city, type
// digit and CNPJ as IdDps, and ReaderOfTheAuthorisedNfse cuts the 13-digit NFS-e number out of it,
// so a change of digits moves that expectation too.
const std::string Chave = "35503082123456780001950000000000001242490000000010";   // 50 digits

using TPacote = TREZoNFSeProviderPadraoNacional;

// Makes the fake server demand a client certificate, so a request reaches a route only when the
// component presents the one loaded by UsarCertificado in SetUp.
net::teste::TOpcoesServidorTeste ComCertificadoCliente() {
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = true;
    return o;
}

// A note with the provider by CNPJ, a taker by CPF and the service values.
void NotaBasica(TNFSe& n) {
    // Series and number stay unpadded here and in the XML (<serie>1</serie>, <nDPS>25</nDPS>). The
    // identifier pads them to 5 and 15 digits, which is why IdDps ends in "00001" and
    // "000000000000025".
    n.IdentificacaoRps.Serie = "1";
    n.IdentificacaoRps.Numero = "25";
    // Date and time of day add up to one value, written as 2024-03-02T10:30:00 followed by the
    // configured offset.
    n.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
    n.Competencia = rtl::EncodeDate(2024, 3, 2);
    n.verAplic = "QUARVERP 1.0";
    n.tpEmit = tePrestador;
    // The number of digits selects the element: these 14 give <CNPJ> and type digit 2 in the
    // identifier, while the 11 digits of a CPF give <CPF> and type digit 1.
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
    n.Prestador.Endereco.CodigoMunicipio = "3550308";
    n.Prestador.Endereco.UF = "SP";
    n.Prestador.Endereco.Endereco = "Rua A";   // not written: the provider issues
    n.OptanteSN = osnNaoOptante;
    n.RegimeEspecialTributacao = retNenhum;
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Tomador.RazaoSocial = "Cliente Teste";
    n.Tomador.Endereco.CodigoMunicipio = "3550308";
    n.Tomador.Endereco.CEP = "01001000";
    n.Tomador.Endereco.Endereco = "Praça da Sé";
    n.Tomador.Endereco.Numero = "1";
    n.Tomador.Endereco.Bairro = "Sé";
    n.Servico.CodigoMunicipio = "3550308";
    n.Servico.ItemListaServico = "010701";
    n.Servico.Discriminacao = "Suporte técnico";
    n.Servico.Valores.ValorServicos = 100;
    n.Servico.Valores.tribMun.tribISSQN = tis1;
    n.Servico.Valores.tribMun.tpRetISSQN = tri1;
    // Gives <indTotTrib>0</indTotTrib> as long as no approximate tax total is set. The deduction
    // case fills such totals without resetting this field, and the vTotTrib group is then written
    // in its place.
    n.Servico.Valores.totTrib.indTotTrib = itt0;
}

// Reads one string member of a JSON body and undoes TPacote::Empacotar on it, which is Base64
// around gzip. The fake routes use it to see the XML exactly as it was sent.
std::string Desempacotar(const std::string& json, const std::string& membro) {
    return TPacote::Desempacotar(json::ParseJSON(json).AsObject().GetString(membro));
}

// Fixture that ties the component under test to the fake national service. Each test gets its own
// server and environment, registers the routes it needs on s, calls a.Componente and then reads
// the response objects, the requests received and the files saved.
class NFSeNacional : public ::testing::Test {
protected:
    void SetUp() override {
        // The registration comes before UsarCidade, so the providers are already known when the
        // city is set up and Provider() is asked for at the end of SetUp.
        RegistrarProvedoresNFSe();
        TConfiguracoesNFSe& c = a.Componente.Configuracoes();
        TGeralConfNFSe& g = c.Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "12345";
        g.LayoutNFSe = lnfsPadraoNacionalv1;
        // Schemas already names the final folder. With the default setting the provider's name and
        // the version are appended, as TheInstalledSchemasAreWhereTheDefaultSettingsLook shows,
        // and the validation would look in the wrong place.
        g.MontarPathSchema = false;
        c.Arquivos().SetPathSchemas(Schemas);
        // A fixed offset makes the expected dhEmi and dhEvento texts independent of the machine's
        // zone. The offset test replaces this setting with the default one.
        c.WebServices().TimeZoneConf.ModoDeteccao = tzManual;
        c.WebServices().TimeZoneConf.TimeZoneStr = "-03:00";
        c.WebServices().Salvar = true;
        a.UsarCertificado();
        // Both service addresses point at the fake server, so routes carry the prefixes
        // /SefinNacional and /contribuintes. In the link address, %CodVerif% is replaced by the
        // verification code when an NFS-e is read, which the reader test checks.
        a.UsarCidade(3550308, "[PadraoNacional]\nHomRecepcionar=" + s.Url("/SefinNacional") +
                                  "\nHomConsultarDFe=" + s.Url("/contribuintes") +
                                  "\nHomLinkURL=https://consulta.exemplo/?chave=%CodVerif%\n"
                                  "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=\n");
        // A fatal failure in SetUp keeps the test body from running, so Provedor() can dereference
        // the pointer without a check of its own.
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    IREZoNFSeXProvider& Provedor() { return *a.Componente.Provider(); }
    // The DPS of the note, signed as the emission signs it.
    std::string DpsAssinada(TNFSe& n, std::string* alertas = nullptr) {
        // Writes first and signs afterwards, since the signature covers the finished infDPS. The
        // writer's alerts replace whatever *alertas held, so a test may reuse one string for
        // several notes. A null pointer simply drops them.
        std::string xml, avisos;
        Provedor().ProduzirXml(n, xml, avisos);
        if (alertas) *alertas = avisos;
        return a.Componente.AssinarXml(xml, "DPS", "infDPS", {});
    }
    // Returns the validation message, which is empty when the XML passes. The tests compare with
    // "" so that a failure prints the schema error.
    std::string Validar(const std::string& xml, const std::string& schema) {
        return a.Componente.ValidarXml(xml, Schemas + schema);
    }
    // The NFS-e the service authorises for a DPS (signed by the test certificate).
    static std::string NFSeAutorizada(const std::string& dps, const std::string& numero = "123") {
        return teste::NFSeNacionalTeste(dps, Chave, numero);
    }

    // Declared before a, so the server exists first and is destroyed last: the component is gone
    // before the server it talks to.
    TServidorCidade s{ComCertificadoCliente()};
    // Named after the running test, which keeps the environments of different tests apart.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The DPS

TEST_F(NFSeNacional, DpsIdentifier) {
    // The parts are city (7), type digit (1), CNPJ or CPF (14), series (5) and number (15), 42
    // digits in all. Punctuation is stripped, so "12.345.678/0001-95" becomes 12345678000195. The
    // "DPS" prefix is not part of the result.
    EXPECT_EQ(TNFSeW_PadraoNacional::GerarIdDPS("3550308", "12.345.678/0001-95", "1", "25"),
              "3550308" "2" "12345678000195" "00001" "000000000000025");
    // A CPF has 11 digits and is padded on the left to the 14 of a CNPJ: 12345678909 becomes
    // 00012345678909.
    EXPECT_EQ(TNFSeW_PadraoNacional::GerarIdDPS("3550308", "123.456.789-09", "1", "25"),
              "3550308" "1" "00012345678909" "00001" "000000000000025");
}

TEST_F(NFSeNacional, DpsFixturesAreValidAgainstTheSchema) {
    // One variation of NotaBasica: preencher changes the note before it is written, then each text
    // in presentes has to occur in the signed XML and none in ausentes may.
    struct TCaso {
        const char* nome;
        std::function<void(TNFSe&)> preencher;
        std::vector<std::string> presentes, ausentes;
    };
    // Fragments are matched as plain text and many span several neighbouring elements, so they
    // also pin element order and number format. A harmless-looking change such as added white
    // space in the writer breaks them.
    const TCaso casos[] = {
        {"provider by CNPJ, taker by CPF", [](TNFSe&) {},
         {"<infDPS Id=\"DPS" + IdDps + "\">", "<tpAmb>2</tpAmb>",
          "<dhEmi>2024-03-02T10:30:00-03:00</dhEmi>", "<serie>1</serie>", "<nDPS>25</nDPS>",
          "<prest><CNPJ>12345678000195</CNPJ><IM>12345</IM><regTrib><opSimpNac>1</opSimpNac><regEspTrib>0"
          "</regEspTrib></regTrib></prest>",
          "<toma><CPF>12345678909</CPF><xNome>Cliente Teste</xNome><end><endNac><cMun>3550308</cMun><CEP>01001000"
          "</CEP></endNac><xLgr>Praca da Se</xLgr><nro>1</nro><xBairro>Se</xBairro></end></toma>",   // accents removed
          "<vServPrest><vServ>100.00</vServ></vServPrest>", "<totTrib><indTotTrib>0</indTotTrib></totTrib>"},
         {"<end><xLgr>Rua A", "cPaisPrestacao", "vDedRed"}},
        {"provider by CPF",
         [](TNFSe& n) { n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678909"; },
         {"<infDPS Id=\"DPS3550308" "1" "00012345678909" "00001" "000000000000025\">", "<prest><CPF>12345678909</CPF>"},
         {}},
        {"foreign taker",
         [](TNFSe& n) {
             // With CPF and city code cleared, the taker is identified by NIF and the address
             // becomes endExt. Country code 132 is written as AF, and UF supplies xEstProvReg. The
             // service's own code 1058 must leave cPaisPrestacao out.
             TDadosTomador& t = n.Tomador;
             t.IdentificacaoTomador.CpfCnpj.clear();
             t.IdentificacaoTomador.Nif = "A123456";
             t.Endereco.CodigoMunicipio.clear();
             t.Endereco.CodigoPais = 132;
             t.Endereco.CEP = "1001";
             t.Endereco.xMunicipio = "Kabul";
             t.Endereco.UF = "Kabul";
             n.Servico.CodigoPais = 1058;
         },
         {"<toma><NIF>A123456</NIF><xNome>Cliente Teste</xNome><end><endExt><cPais>AF</cPais><cEndPost>1001"
          "</cEndPost><xCidade>Kabul</xCidade><xEstProvReg>Kabul</xEstProvReg></endExt>"},
         {"cPaisPrestacao"}},
        {"deduction documents and approximate taxes",
         [](TNFSe& n) {
             // New() hands back a reference to the item inside the note's collection, so filling d
             // fills the note.
             TDocDeducaoCollectionItem& d = n.Servico.Valores.DocDeducao.New();
             d.chNFe = "35240312345678000195550010000000011000000010";
             d.tpDedRed = tdr2;
             d.dtEmiDoc = rtl::EncodeDate(2024, 2, 10);
             d.vDedutivelRedutivel = 30;
             d.vDeducaoReducao = 20;
             // Setting some of the three totals is enough to write the whole vTotTrib group. The
             // state total is never set here and still appears as 0.00 between the federal 5.00
             // and the municipal 2.00.
             n.Servico.Valores.totTrib.vTotTribFed = 5;
             n.Servico.Valores.totTrib.vTotTribMun = 2;
             n.Servico.Valores.DescontoIncondicionado = 10;
         },
         {"<vDescCondIncond><vDescIncond>10.00</vDescIncond></vDescCondIncond>",
          "<vDedRed><documentos><docDedRed><chNFe>35240312345678000195550010000000011000000010</chNFe><tpDedRed>2"
          "</tpDedRed><dtEmiDoc>2024-02-10</dtEmiDoc><vDedutivelRedutivel>30.00</vDedutivelRedutivel>"
          "<vDeducaoReducao>20.00</vDeducaoReducao></docDedRed></documentos></vDedRed>",
          "<totTrib><vTotTrib><vTotTribFed>5.00</vTotTribFed><vTotTribEst>0.00</vTotTribEst><vTotTribMun>2.00"
          "</vTotTribMun></vTotTrib></totTrib>"},
         {}},
        {"a percentage wins over a deduction value",
         [](TNFSe& n) {
             // Both forms of deduction are set on purpose. vDedRed takes one of them, so pDR 10.00
             // is written and the 7 must not show up as vDR.
             n.Servico.Valores.pDR = 10;
             n.Servico.Valores.ValorDeducoes = 7;
         },
         {"<vDedRed><pDR>10.00</pDR></vDedRed>"},
         {"<vDR>"}},
        {"a taker issues; the provider's address is written",
         [](TNFSe& n) {
             // When the provider is not the issuer, its address is written. NotaBasica gives only
             // the city, state and street, so the postal code, number and district are added here
             // to complete the group.
             n.tpEmit = teTomador;
             n.Prestador.Endereco.CEP = "01001000";
             n.Prestador.Endereco.Numero = "10";
             n.Prestador.Endereco.Bairro = "Centro";
         },
         {"<tpEmit>2</tpEmit>", "<prest><CNPJ>12345678000195</CNPJ><IM>12345</IM><end><endNac><cMun>3550308"},
         {}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh note for each case, so that what one preencher sets or clears does not leak into
        // the next.
        TNFSe n;
        NotaBasica(n);
        c.preencher(n);
        const std::string dps = DpsAssinada(n);
        // Turns the case name into part of a file name. Each blank, semicolon or comma becomes one
        // dash, so "provider by CNPJ, taker by CPF" gives "provider-by-CNPJ--taker-by-CPF", with
        // two dashes where the comma and blank stood.
        std::string nome = c.nome;
        for (char& ch : nome)
            if (ch == ' ' || ch == ';' || ch == ',') ch = '-';
        rtl::teste::GuardarAmostra("nfse", "dps-" + nome + ".xml", dps);
        // Non-fatal checks, so one run reports all missing or unwanted fragments of a case
        // together with the XML.
        for (const std::string& p : c.presentes) EXPECT_NE(dps.find(p), std::string::npos) << p << "\n" << dps;
        for (const std::string& p : c.ausentes) EXPECT_EQ(dps.find(p), std::string::npos) << p << "\n" << dps;
        // Validated after signing, so the signature element and its position are checked against
        // the schema as well.
        EXPECT_EQ(Validar(dps, "DPS_v1.00.xsd"), "") << dps;
    }
}

// With the component's own time-zone setting the DPS carries the offset of
// the provider's state, whatever zone the machine is set to.
TEST_F(NFSeNacional, DpsOffsetIsTheProvidersStateInAnyMachineZone) {
    // Drops the manual -03:00 from SetUp. Otherwise the AM case would get the fixed offset as
    // well.
    a.Componente.Configuracoes().WebServices().TimeZoneConf = TTimeZoneConf{};
    const char* antes = std::getenv("TZ");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string guardado = antes ? antes : "";
    // Two machine zones with different offsets, each tried with three states. tzset makes the C
    // library pick up the changed TZ, without which the second round could still run in the first
    // zone.
    for (const char* zona : {"UTC", "America/Manaus"}) {
        ::setenv("TZ", zona, 1);
        ::tzset();
        for (auto [uf, offset] : {std::pair{"DF", "-03:00"}, std::pair{"SP", "-03:00"}, std::pair{"AM", "-04:00"}}) {
            SCOPED_TRACE(std::string(zona) + " " + uf);
            TNFSe n;
            NotaBasica(n);
            n.Prestador.Endereco.UF = uf;
            const std::string dps = DpsAssinada(n);
            // Only the offset follows the state. The clock time stays 10:30:00 in all six
            // combinations, so AM gives 10:30:00-04:00 and not 09:30:00-04:00.
            EXPECT_NE(dps.find(std::string("<dhEmi>2024-03-02T10:30:00") + offset + "</dhEmi>"), std::string::npos)
                << dps;
        }
    }
    // Restores the zone for later tests in the same process, telling an unset TZ from an empty
    // one. The loop above uses non-fatal checks. A fatal ASSERT there would return early and leave
    // TZ changed.
    if (antes) ::setenv("TZ", guardado.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST_F(NFSeNacional, WriterAlertsDoNotStopIt) {
    TNFSe n;
    NotaBasica(n);
    // A service value of zero is left out, which leaves vServPrest as an empty element. The writer
    // still returns a DPS and leaves it to the schema validation to object.
    n.Servico.Valores.ValorServicos = 0;
    std::string alertas;
    const std::string dps = DpsAssinada(n, &alertas);
    EXPECT_NE(alertas.find("nDPS"), std::string::npos) << alertas;   // "25" is shorter than 15
    EXPECT_NE(alertas.find("Tamanho menor que o mínimo permitido [25]"), std::string::npos) << alertas;
    EXPECT_NE(dps.find("<vServPrest/>"), std::string::npos) << dps;

    // A country code the table does not know.
    n.Servico.CodigoPais = 9999;
    // The same note is written again. DpsAssinada overwrites alertas, so the texts checked below
    // belong to this second run. The unknown code 9999 is written as ZZ and reported as an alert.
    const std::string outro = DpsAssinada(n, &alertas);
    EXPECT_NE(outro.find("<cPaisPrestacao>ZZ</cPaisPrestacao>"), std::string::npos);
    EXPECT_NE(alertas.find("País não encontrado na tabela [9999]"), std::string::npos) << alertas;
}

// The signature verifies with the standard tool against the test authority.
TEST_F(NFSeNacional, SignedDpsVerifiesWithXmlsec) {
    TNFSe n;
    NotaBasica(n);
    const std::string arquivo = a.Pasta + "/dps.xml";
    xml::teste::GravarArquivo(arquivo, DpsAssinada(n));
    // --id-attr declares Id on infDPS to be an XML identifier. Without it xmlsec1 could not
    // resolve the signature's reference to that element. The trusted root is the environment's
    // ca.pem, and the tool's output goes to a log that is shown on failure.
    const std::string comando = "xmlsec1 --verify --id-attr:Id " + NS + ":infDPS --trusted-pem '" + a.Pasta +
                                "/ca.pem' '" + arquivo + "' >'" + a.Pasta + "/xmlsec.log' 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0) << rtl::ReadFileBytes(a.Pasta + "/xmlsec.log");
}

#ifdef QUARV_PASTA_PROGRAMAS
// The build puts the national schemas where the default settings look: the
// schema folder, the provider's name and the version.
TEST_F(NFSeNacional, TheInstalledSchemasAreWhereTheDefaultSettingsLook) {
    const char* antes = std::getenv("QUARV_PROGRAM_DIR");
    const std::string anterior = antes ? antes : "";
    setenv("QUARV_PROGRAM_DIR", QUARV_PASTA_PROGRAMAS, 1);
    // A second environment, because SetUp has already given the fixture's component an explicit
    // schema folder. It is built while QUARV_PROGRAM_DIR points at the build's program folder, and
    // PathSchemas() is called before the variable changes back.
    TAmbienteNFSe b("schemas-instalados");
    b.Componente.Configuracoes().Arquivos().PathSchemas();   // the default, taken now
    setenv("QUARV_PROGRAM_DIR", anterior.c_str(), 1);
    TGeralConfNFSe& g = b.Componente.Configuracoes().Geral();
    g.LayoutNFSe = lnfsPadraoNacionalv1;
    // This city section has no provider entry at all. The national provider follows from the
    // layout chosen just above.
    b.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\n");
    ASSERT_NE(b.Componente.Provider(), nullptr);
    // The path is the program folder, "/Schemas/", the provider's name and the layout version.
    // MontarPathSchema keeps its default here, unlike in SetUp.
    EXPECT_EQ(b.Componente.Provider()->ObterPastaSchemas(),
              std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/PadraoNacional/1.00/");
    for (const char* s : {"DPS_v1.00.xsd", "pedRegEvento_v1.00.xsd", "NFSe_v1.00.xsd"})
        EXPECT_TRUE(rtl::FileExists(b.Componente.Provider()->ObterPastaSchemas() + s)) << s;
}
#endif

// ---------------------------------------------------------------------------
// Emission

TEST_F(NFSeNacional, EmissionSendsThePackedSignedDps) {
    NotaBasica(a.Componente.NotasFiscais().New().NFSe());
    std::string dpsRecebida;
    // The fake service unpacks the DPS it gets and builds the NFS-e around it, so the answer
    // belongs to the DPS really sent. dpsRecebida is captured by reference and compared with the
    // note once EmitirLote has returned.
    s.Rota("POST", "/SefinNacional/nfse", [&](const TRequisicaoTeste& q) {
        dpsRecebida = Desempacotar(q.Corpo, "dpsXmlGZipB64");
        const std::string nfse = NFSeAutorizada(dpsRecebida);
        return TServidorCidade::Json("{\"tipoAmbiente\":2,\"dataHoraProcessamento\":\"2024-03-02T10:31:00-03:00\","
                                     "\"idDps\":\"DPS" + IdDps + "\",\"chaveAcesso\":\"" +
                                     Chave + "\",\"nfseXmlGZipB64\":\"" + TPacote::Empacotar(nfse) +
                                     "\",\"alertas\":[{\"codigo\":\"A1\",\"descricao\":\"Atenção\"}]}",
                                     201);
    });
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    // idNota keeps the service's idDps with its "DPS" prefix, and Link holds the bare access key,
    // not an address.
    EXPECT_EQ(r.idNota, "DPS" + IdDps);
    EXPECT_EQ(r.Link, Chave);
    // The JSON answer has no member for the number. 123 can come only from the packed NFS-e, so
    // this shows that it was unpacked and read.
    EXPECT_EQ(r.NumeroNota, "123");
    // Alerts come along with an accepted emission and do not turn Sucesso to false.
    ASSERT_EQ(r.Alertas.Count(), 1);
    EXPECT_EQ(r.Alertas[0].Descricao, "Atenção");

    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(q[0].CertificadoCliente, "EMPRESA TESTE LTDA:12345678000195");
    // One member, no white space; the packed DPS is the signed note's RPS.
    const json::TJSONValue corpo = json::ParseJSON(q[0].Corpo);
    ASSERT_EQ(corpo.AsObject().Count(), 1);
    EXPECT_EQ(q[0].Corpo.find(' '), std::string::npos);
    TNotaFiscal& nota = a.Componente.NotasFiscais()[0];
    // Compared byte for byte: any rewriting of the XML between signing and packing, even of white
    // space, could invalidate the signature.
    EXPECT_EQ(dpsRecebida, nota.XmlRps);
    EXPECT_EQ(Validar(dpsRecebida, "DPS_v1.00.xsd"), "");
    rtl::teste::GuardarAmostra("nfse", "pedido-emissao-dps.json", q[0].Corpo);
    rtl::teste::GuardarAmostra("nfse", "dps-enviada.xml", dpsRecebida);
    // A standard tool unpacks the recorded request the same way.
    const std::string pedido = a.Pasta + "/pedido.json", saida = a.Pasta + "/pedido.xml";
    xml::teste::GravarArquivo(pedido, q[0].Corpo);
    // Unpacks with Python's own modules, in the order JSON member, Base64, gzip. A mistake made
    // alike in Empacotar and Desempacotar would cancel out in the checks above but not here.
    const std::string comando = "python3 -c \"import json,base64,gzip,sys; sys.stdout.buffer.write(gzip.decompress("
                                "base64.b64decode(json.load(open(sys.argv[1]))['dpsXmlGZipB64'])))\" '" +
                                pedido + "' > '" + saida + "'";
    ASSERT_EQ(std::system(comando.c_str()), 0);
    EXPECT_EQ(rtl::ReadFileBytes(saida), nota.XmlRps);

    // The authorised NFS-e is in the note and in its file.
    EXPECT_EQ(Validar(nota.GetXmlNfse(), "NFSe_v1.00.xsd"), "");
    EXPECT_EQ(nota.NFSe().Numero, "123");
    EXPECT_EQ(nota.NFSe().CodigoVerificacao, Chave);
    // The answer is read into the note that was sent. It does not add a second one.
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 1u);
    EXPECT_EQ(a.Arquivos("-ger-nfse.json").size(), 1u);
}

// An authorised NFS-e answered without a group the national layout
// requires of its infNFSe (emit, valores, DPS) is refused naming the group:
// the note gets no NFS-e and no file.
TEST_F(NFSeNacional, AnNfseWithoutAGroupOfTheLayoutIsRefused) {
    for (const std::string grupo : {"emit", "valores", "DPS"}) {
        SCOPED_TRACE(grupo);
        // Each round must send exactly one DPS, since more than one is refused before sending. Old
        // NFS-e files are deleted too, so that the final check sees what this round left behind.
        a.Componente.NotasFiscais().Clear();
        for (const std::string& f : a.Arquivos("-nfse.xml")) rtl::DeleteFile(f);
        NotaBasica(a.Componente.NotasFiscais().New().NFSe());
        // The route is registered again in each round because its handler captures that round's
        // grupo and q by the loop's own scope; the name must still be alive when EmitirLote runs.
        s.Rota("POST", "/SefinNacional/nfse", [&](const TRequisicaoTeste& q) {
            // (the first of the group's name is the NFS-e's own, before its DPS)
            std::string nfse = NFSeAutorizada(Desempacotar(q.Corpo, "dpsXmlGZipB64"));
            // Cuts from the opening tag to the end of the closing one. The search text has no ">"
            // so that a tag with attributes is found as well. "</emit>" is 7 characters, the 4 of
            // the name plus 3, hence f + grupo.size() + 3 - i.
            const size_t i = nfse.find("<" + grupo), f = nfse.find("</" + grupo + ">", i);
            nfse.erase(i, f + grupo.size() + 3 - i);
            return TServidorCidade::Json("{\"tipoAmbiente\":2,\"dataHoraProcessamento\":\"2024-03-02T10:31:00-03:00\","
                                         "\"idDps\":\"DPS" + IdDps + "\",\"chaveAcesso\":\"" + Chave +
                                             "\",\"nfseXmlGZipB64\":\"" + TPacote::Empacotar(nfse) + "\"}",
                                         201);
        });
        a.Componente.EmitirLote("1");
        const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
        // The service answered 201, yet the result is a failure: a status of success is not enough
        // when the document lacks a required group.
        EXPECT_FALSE(r.Sucesso);
        EXPECT_NE(r.Erros.Texto().find("a NFS-e 123 na resposta não traz o grupo " + grupo +
                                       ", que o seu leiaute (1.00) exige; nada foi guardado."),
                  std::string::npos)
            << r.Erros.Texto();
        EXPECT_EQ(a.Componente.NotasFiscais()[0].GetXmlNfse(), "");
        EXPECT_TRUE(a.Arquivos("-nfse.xml").empty());
    }
}

TEST_F(NFSeNacional, EmissionChecksAndRejections) {
    // Two notes exceed the limit of one DPS per request. The check comes before the transport, so
    // the server sees nothing.
    NotaBasica(a.Componente.NotasFiscais().New().NFSe());
    NotaBasica(a.Componente.NotasFiscais().New().NFSe());
    a.Componente.EmitirLote("1");
    // Refers to the response object inside the component, which each EmitirLote fills again. The
    // later checks through r therefore see the latest call.
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Descricao, "Conjunto de DPS transmitidos (máximo de 1 DPS) excedido. Quantidade atual: 2");
    EXPECT_TRUE(s.Recebidas().empty());

    // Index 1 is the second note. One note is left, which passes the limit and reaches the route.
    a.Componente.NotasFiscais().Delete(1);
    // Mixes the shapes an error may take: a list "erros" with names in lower case or capitalised,
    // and a single object "erro" beside it.
    s.Rota("POST", "/SefinNacional/nfse", [](const TRequisicaoTeste&) {
        return TServidorCidade::Json("{\"erros\":[{\"codigo\":\"E1\",\"descricao\":\"D1\",\"complemento\":\"C1\"},"
                                     "{\"Codigo\":\"E2\",\"Descricao\":\"D2\"},{\"descricao\":\"sem código\"}],"
                                     "\"erro\":{\"codigo\":\"E3\",\"descricao\":\"D3\"}}",
                                     400);
    });
    a.Componente.EmitirLote("1");
    EXPECT_FALSE(r.Sucesso);
    // E1 and E2 come from the list and E3 from the single object. The list entry without a code
    // takes no place between E2 and E3, and the fourth error is X203.
    ASSERT_EQ(r.Erros.Count(), 4) << r.Erros.Texto();
    EXPECT_EQ(r.Erros[0].Codigo, "E1");
    // The service's "complemento" ends up in Correcao.
    EXPECT_EQ(r.Erros[0].Correcao, "C1");
    EXPECT_EQ(r.Erros[1].Codigo, "E2");
    EXPECT_EQ(r.Erros[2].Codigo, "E3");
    EXPECT_EQ(r.Erros[3].Codigo, "X203");

    // Without a certificate the DPS cannot be signed: "X801", nothing sent.
    const size_t enviados = s.Recebidas().size();
    a.Componente.Configuracoes().Certificados().SetDadosPFX("");
    a.Componente.EmitirLote("1");
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, "X801");
    EXPECT_EQ(r.Erros[0].Descricao, "Erro ao Assinar: Certificado digital não informado");
    EXPECT_EQ(s.Recebidas().size(), enviados);

    // Another send mode: nothing signed or validated, and the transport has
    // no such operation.
    a.Componente.EmitirLote("1", mdLoteAssincrono);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Descricao, "Erro de Conexão: Serviço não implementado para este provedor.");
}

// ---------------------------------------------------------------------------
// Queries by key

TEST_F(NFSeNacional, QueriesByDpsAndNfseKeyAndTheDanfse) {
    // The missing identifier is caught before any request is made.
    a.Componente.ConsultarPorRps("", "", "");
    EXPECT_EQ(a.Componente.WebService().ConsultaNFSeporRps.Erros[0].Codigo, "X126");
    EXPECT_TRUE(s.Recebidas().empty());

    const std::string dps = "DPS" + IdDps;
    s.Rota("GET", "/SefinNacional/dps/" + dps, [](const TRequisicaoTeste&) {
        return TServidorCidade::Json("{\"chaveAcesso\":\"" + Chave + "\"}");
    });
    a.Componente.ConsultarPorRps(dps, "", "");
    const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.idNota, Chave);
    // A GET has no body to record, so ArquivoEnvio holds the path of the query, without the
    // service prefix.
    EXPECT_EQ(r.ArquivoEnvio, "/dps/" + dps);
    EXPECT_EQ(s.Recebidas().back().Metodo, "GET");
    EXPECT_EQ(s.Recebidas().back().Corpo, "");

    TNFSe n;
    NotaBasica(n);
    // The number 77 differs from the default 123, so finding it in the note below proves that it
    // was read from this answer.
    const std::string nfse = NFSeAutorizada(DpsAssinada(n), "77");
    s.Rota("GET", "/SefinNacional/nfse/" + Chave, [&](const TRequisicaoTeste&) {
        return TServidorCidade::Json("{\"nfseXmlGZipB64\":\"" + TPacote::Empacotar(nfse) + "\"}");
    });
    // Holds bytes that are not valid UTF-8 (0xff, 0xfe and a lone 0x80) besides line feeds, so any
    // text conversion on the way to the file would change it.
    std::string pdf = "%PDF-1.4\n\xe2\x82\xac\xff\xfe binary \x80\n%%EOF";
    s.Rota("GET", "/SefinNacional/danfse/" + Chave, [&](const TRequisicaoTeste&) {
        net::teste::TRespostaTeste resposta;
        resposta.ContentType = "application/pdf";
        resposta.Corpo = pdf;
        return resposta;
    });
    // The filter belongs to the component and keeps its values between calls. The next queries
    // change one field at a time and rely on the rest staying set.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcPorChave;
    i.ChaveNFSe = Chave;
    a.Componente.ConsultarComFiltro();
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "77");

    // The same key with another return type goes to the danfse route instead of nfse. The PDF is
    // saved to a file named after the key.
    i.tpRetorno = trPDF;
    a.Componente.ConsultarComFiltro();
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    const auto arquivos = a.Arquivos(Chave + "-nfse.pdf");
    ASSERT_EQ(arquivos.size(), 1u);
    // Compared inside EXPECT_TRUE, so a failure does not print the binary content.
    EXPECT_TRUE(rtl::ReadFileBytes(arquivos[0]) == pdf);

    i.ChaveNFSe.clear();
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(c.Erros[0].Codigo, "X118");
}

// ---------------------------------------------------------------------------
// Events

TEST_F(NFSeNacional, CancellationEvent) {
    std::string pedido;
    // The service wraps the request it received into the registered event, so the identifiers in
    // the answer follow from what was really sent.
    s.Rota("POST", "/SefinNacional/nfse/" + Chave + "/eventos", [&](const TRequisicaoTeste& q) {
        pedido = Desempacotar(q.Corpo, "pedidoRegistroEventoXmlGZipB64");
        const std::string evento = teste::EventoNacionalTeste(pedido);
        return TServidorCidade::Json("{\"eventoXmlGZipB64\":\"" + TPacote::Empacotar(evento) + "\"}", 201);
    });
    TpedRegEvento& e = a.Componente.WebService().EnviarEvento.InfEvento->pedRegEvento;
    e.tpAmb = 2;
    e.verAplic = "QUARVERP 1.0";
    e.dhEvento = rtl::EncodeDate(2024, 3, 6) + rtl::EncodeTime(8, 59, 0, 0);
    e.chNFSe = Chave;
    // The sequence number is padded to three digits at the end of the event identifier: key, then
    // 101101 for the cancellation, then 001.
    e.nPedRegEvento = 1;
    e.tpEvento = tevCancelamento;
    e.cMotivo = 1;
    // The ampersand has to come out escaped as &amp; while the accent is kept, unlike the taker's
    // name and address in the DPS, which lose theirs.
    e.xMotivo = "Erro na emissão & no valor";
    a.Componente.EnviarEvento();
    const TNFSeEnviarEventoResponse& r = a.Componente.WebService().EnviarEvento;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.idEvento, Chave + "101101001");
    EXPECT_EQ(r.tpEvento, tevCancelamento);
    EXPECT_EQ(r.nSeqEvento, 1);
    EXPECT_EQ(r.idNota, Chave);
    EXPECT_NE(pedido.find("<infPedReg Id=\"PRE" + Chave + "101101001\"><tpAmb>2</tpAmb>"), std::string::npos)
        << pedido;
    // No author is set on e. The CNPJ expected here equals that of the emitter configured in
    // SetUp.
    EXPECT_NE(pedido.find("<dhEvento>2024-03-06T08:59:00-03:00</dhEvento><CNPJAutor>12345678000195</CNPJAutor>"),
              std::string::npos);
    EXPECT_NE(pedido.find("<e101101><xDesc>Cancelamento de NFS-e</xDesc><cMotivo>1</cMotivo><xMotivo>Erro na "
                          "emissão &amp; no valor</xMotivo></e101101>"),
              std::string::npos)
        << pedido;
    EXPECT_EQ(Validar(pedido, "pedRegEvento_v1.00.xsd"), "") << pedido;
    // Request and registered event are saved separately under the same event identifier, with
    // different endings.
    EXPECT_EQ(a.Arquivos(Chave + "101101001-procEveNFSe.xml").size(), 1u);
    EXPECT_EQ(a.Arquivos(Chave + "101101001-pedRegEvento.xml").size(), 1u);

    // Without a key nothing is built.
    e.chNFSe.clear();
    // The other fields still hold the valid values from above, so X004 can come only from the
    // cleared key.
    a.Componente.EnviarEvento();
    EXPECT_EQ(r.Erros[0].Codigo, "X004");
}

// The fake service's documents are what the national schemas describe, so
// that the readers here read the answers the service gives.
TEST_F(NFSeNacional, TheFakeServicesDocumentsPassTheNationalSchemas) {
    TNFSe n;
    NotaBasica(n);
    EXPECT_EQ(Validar(NFSeAutorizada(DpsAssinada(n)), "NFSe_v1.00.xsd"), "");
    // Covers plain cancellation and cancellation by substitution. The request is validated before
    // the event, because the event is built from it.
    for (const char* tipo : {"101101", "105102"}) {
        const std::string pedido = teste::PedidoEventoNacionalTeste(Chave, tipo, 2);
        EXPECT_EQ(Validar(pedido, "pedRegEvento_v1.00.xsd"), "") << tipo;
        EXPECT_EQ(Validar(teste::EventoNacionalTeste(pedido, 2), "evento_v1.00.xsd"), "") << tipo;
    }
}

TEST_F(NFSeNacional, EventQueries) {
    std::vector<std::string> caminhos;
    // Catch-all route that records the path and answers with an empty list. The exact path
    // registered next takes precedence over it, and both append to caminhos in the order of the
    // calls.
    s.Rota("GET", "*", [&](const TRequisicaoTeste& q) {
        caminhos.push_back(q.Caminho);
        return TServidorCidade::Json("{\"eventos\":[]}");
    });
    s.Rota("GET", "/SefinNacional/nfse/" + Chave + "/eventos/101101/002", [&](const TRequisicaoTeste& q) {
        caminhos.push_back(q.Caminho);
        // Answers a query for 101101 with a 105102 event on purpose. r.tpEvento must then report
        // the substitution, which shows that the type is read from the document and not copied
        // from the query.
        const std::string evento = teste::EventoNacionalTeste(teste::PedidoEventoNacionalTeste(Chave, "105102", 2), 2);
        // Packed once more for the query of one event.
        return TServidorCidade::Json("{\"eventos\":[{\"chaveAcesso\":\"" + Chave +
                                     "\",\"tipoEvento\":\"105102\",\"arquivoXml\":\"" +
                                     rtl::Base64Encode(TPacote::Empacotar(evento)) + "\"}]}");
    });
    // Sequence 2 becomes 002 in the path. Without a sequence that part is left out, and without a
    // type the path ends at /eventos, as the two later calls show.
    a.Componente.ConsultarEvento(Chave, tevCancelamento, 2);
    const TNFSeConsultarEventoResponse& r = a.Componente.WebService().ConsultarEvento;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos[0].Descricao, "Evento de Cancelamento de NFS-e por Substituicao");
    EXPECT_EQ(r.tpEvento, tevCancelamentoSubstituicao);
    a.Componente.ConsultarEvento(Chave);
    a.Componente.ConsultarEvento(Chave, tevConfirmacaoTacita);
    EXPECT_EQ(caminhos, (std::vector<std::string>{"/SefinNacional/nfse/" + Chave + "/eventos/101101/002",
                                                  "/SefinNacional/nfse/" + Chave + "/eventos",
                                                  "/SefinNacional/nfse/" + Chave + "/eventos/205204"}));
    a.Componente.ConsultarEvento("");
    EXPECT_EQ(r.Erros[0].Codigo, "X118");
}

// ---------------------------------------------------------------------------
// Distribution and parameters

TEST_F(NFSeNacional, DistributionByNsu) {
    TNFSe n;
    NotaBasica(n);
    const std::string nfse = NFSeAutorizada(DpsAssinada(n), "88");
    const std::string evento = teste::EventoNacionalTeste(teste::PedidoEventoNacionalTeste(Chave, "101101"));
    // Asked from NSU 41, the service returns the documents that follow, 42 and 43: one NFS-e and
    // one event in a single batch, each packed on its own.
    s.Rota("GET", "/contribuintes/DFe/41", [&](const TRequisicaoTeste&) {
        return TServidorCidade::Json("{\"StatusProcessamento\":\"DOCUMENTOS_LOCALIZADOS\",\"LoteDFe\":[{\"NSU\":42,"
                                     "\"ChaveAcesso\":\"" + Chave + "\",\"TipoDocumento\":\"NFSE\",\"ArquivoXml\":\"" +
                                     TPacote::Empacotar(nfse) + "\"},{\"NSU\":43,\"ChaveAcesso\":\"" + Chave +
                                     "\",\"TipoDocumento\":\"EVENTO\",\"ArquivoXml\":\"" + TPacote::Empacotar(evento) +
                                     "\"}]}");
    });
    // When nothing is found the list still holds one empty object, which must not be counted as a
    // document.
    s.Rota("GET", "/contribuintes/DFe/99", [&](const TRequisicaoTeste&) {
        return TServidorCidade::Json("{\"StatusProcessamento\":\"NENHUM_DOCUMENTO_LOCALIZADO\",\"LoteDFe\":[{}]}");
    });
    a.Componente.ConsultarDFe(int64_t{41});
    const TNFSeConsultarDFeResponse& r = a.Componente.WebService().ConsultarDFe;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    ASSERT_EQ(r.Resumos.Count(), 2);
    EXPECT_EQ(r.Resumos[0].NSU, 42);
    EXPECT_EQ(r.Resumos[1].TipoDoc, "EVENTO");
    // Both documents appear in Resumos, but just the NFS-e becomes a note. The event shows in
    // idEvento instead.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "88");
    EXPECT_EQ(r.idEvento, Chave + "101101001");

    a.Componente.ConsultarDFe(int64_t{99});
    // Finding no document counts as success. The count falling from 2 to 0 also shows that the
    // earlier batch is cleared from the reused response.
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.Resumos.Count(), 0);
    EXPECT_EQ(r.Situacao, "NENHUM_DOCUMENTO_LOCALIZADO");
}

TEST_F(NFSeNacional, MunicipalParameters) {
    std::vector<std::string> caminhos;
    // One answer with rates, agreement and retention data serves the three kinds of query, since
    // the path is what differs between them.
    s.Rota("GET", "*", [&](const TRequisicaoTeste& q) {
        caminhos.push_back(q.Caminho);
        return TServidorCidade::Json(
            "{\"mensagem\":\"ok\",\"dataHoraProcessamento\":\"06-03-2024\",\"aliquotas\":{\"01.07.01.000\":[{\"aliq\":"
            "2.5,\"dtIni\":\"2024-01-01\"}]},\"parametrosConvenio\":{\"aderenteAmbienteNacional\":1},"
            "\"retencoes\":{\"art6\":{\"habilitado\":true,\"hist\":[{\"dtIni\":\"2023-01-01\",\"dtFim\":\"2023-12-31\"}]}}}");
    });
    a.Componente.ConsultarParam(pmAliquota, 3550308, "010701000", rtl::EncodeDate(2024, 3, 6));
    const TNFSeConsultarParamResponse& r = a.Componente.WebService().ConsultarParam;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    // The answer's date is day first, the reverse of the path: "06-03-2024" is 6 March. Reading it
    // month first would give 3 June.
    EXPECT_EQ(r.Data, rtl::EncodeDate(2024, 3, 6));
    std::vector<std::string> linhas;
    for (int i = 0; i < r.Parametros.Count(); ++i) linhas.push_back(r.Parametros[i]);
    // Pins order and wording of the lines. Agreement fields absent from the answer still give
    // their label with nothing after it, while the rate, which has no dtFim, gives no "Data Final"
    // line.
    EXPECT_EQ(linhas, (std::vector<std::string>{"Mensagem: ok", "Alíquota: 2.5",
                                                "Data Inicial: " + rtl::DateToStr(rtl::EncodeDate(2024, 1, 1)),
                                                "Aderente ao Ambiente Nacional: 1", "Aderente ao Emissor Nacional: ",
                                                "Aderente ao MAN: ", "orig Cad: ",
                                                "Permite Aproveitameto de Créditos: ", "Habilitado: true",
                                                "Data Inicial: " + rtl::DateToStr(rtl::EncodeDate(2023, 1, 1)),
                                                "Data Final: " + rtl::DateToStr(rtl::EncodeDate(2023, 12, 31))}));
    // The agreement query takes a service code and a date like the others but uses neither in its
    // path. For benefits, the number B1 stands where the service code would.
    a.Componente.ConsultarParam(pmConvenio, 3550308, "010701000", rtl::EncodeDate(2024, 3, 6));
    a.Componente.ConsultarParam(pmBeneficios, 3550308, "", rtl::EncodeDate(2024, 3, 6), "B1");
    EXPECT_EQ(caminhos,
              (std::vector<std::string>{"/SefinNacional/parametros_municipais/3550308/01.07.01.000/03-06-2024/aliquota",
                                        "/SefinNacional/parametros_municipais/3550308/convenio",
                                        "/SefinNacional/parametros_municipais/3550308/B1/03-06-2024/beneficio"}));
}

// ---------------------------------------------------------------------------
// Reading an NFS-e back

TEST_F(NFSeNacional, ReaderOfTheAuthorisedNfse) {
    TNFSe n;
    NotaBasica(n);
    // Retention by the taker. The reader turns it into stRetencao and takes the retained amount
    // from the NFS-e's ISS value: 2 of 100, which leaves 98 net.
    n.Servico.Valores.tribMun.tpRetISSQN = tri2;
    n.subst.chSubstda = Chave;
    n.subst.cMotivo = ms01;
    const std::string nfse = NFSeAutorizada(DpsAssinada(n));
    TNFSe lida;
    std::string tratado;
    // Starts at the opposite value, so that txmlNFSe afterwards proves the reader recognised the
    // document. The second reading has to turn it back.
    TtpXML tipo = txmlRPS;
    ASSERT_TRUE(Provedor().InterpretarXml(nfse, lida, tratado, tipo));
    EXPECT_EQ(tipo, txmlNFSe);
    EXPECT_EQ(lida.CodigoVerificacao, Chave);
    // The "DPS" prefix of the Id attribute is removed on reading.
    EXPECT_EQ(lida.InfID.ID, IdDps);
    EXPECT_EQ(lida.Numero, "123");
    EXPECT_EQ(lida.Prestador.RazaoSocial, "Prestador Teste");
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    EXPECT_EQ(lida.Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(lida.Servico.Valores.ValorIssRetido, 2);
    EXPECT_EQ(lida.Servico.Valores.ValorLiquidoNfse, 98);
    // The number of the replaced NFS-e is cut from its key: 13 digits from position 23, here
    // "0000000000012".
    EXPECT_EQ(lida.NfseSubstituida, Chave.substr(23, 13));
    EXPECT_NE(lida.OutrasInformacoes.find("\r\nChave da NFSe Substituida: " + Chave), std::string::npos);
    // Built from HomLinkURL in the city settings, with %CodVerif% replaced by the key.
    EXPECT_EQ(lida.Link, "https://consulta.exemplo/?chave=" + Chave);

    // A bare DPS: retention without the NFS-e's ISS value.
    TNFSe dps;
    // The same note read before authorisation, into a fresh object so that no value of the NFS-e
    // carries over. Retention is still asked for, but a DPS has no ISS value to take the amount
    // from.
    ASSERT_TRUE(Provedor().InterpretarXml(DpsAssinada(n), dps, tratado, tipo));
    EXPECT_EQ(tipo, txmlRPS);
    EXPECT_EQ(dps.Servico.Valores.ValorIssRetido, 0);
    EXPECT_EQ(dps.IdentificacaoRps.Numero, "25");
}

}  // namespace
}  // namespace quarv::nfse
