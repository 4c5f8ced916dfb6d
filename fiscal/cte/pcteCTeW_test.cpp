// The CT-e writer and reader over one fixture per document type and modal:
// each written document is valid against the published schemas (the modal
// groups against their own), reads back into a tree that writes the same
// bytes, and leaves a sample under test-output/cte.
#include "fiscal/cte/pcteCTeW.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/testing/ChavesDigitadas.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/DanosXml.h"

using namespace quarv;
using namespace quarv::cte;

namespace {

// The folder ends in a slash because schema file names are appended to it directly. QUARV_DATA_DIR
// is a macro that has to be a string literal set by the build.
const std::string PastaSchemasCTe = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00/";

// Returns shared ownership, so a caller that dereferences the result inside one expression, such
// as the ConferirDanos call further down, keeps the schema alive until that whole expression ends.
std::shared_ptr<const xml::TXmlSchema> SchemaCTe(const std::string& nome) {
    return xml::TXmlSchema::Load(PastaSchemasCTe + nome);
}

using namespace quarv::cte::teste;

// montar fills a blank tree, schema judges the whole written text and schemaModal judges the group
// that GrupoModal cuts out of it. The tests look at the first character of schemaModal, so a row
// without a modal needs an empty string and not a null pointer.
struct Caso {
    const char* nome;
    std::function<void(TCTe&)> montar;
    const char* schema;
    const char* schemaModal;   // "" when the document has no modal group
};

// The road row is held to the procCTe schema because its fixture carries a protocol and is
// therefore written inside the cteProc wrapper. The rows name five document schemas and seven
// modal ones; less procCTe that makes the 11 which the damage test below expects, so a row with a
// new schema can change that number.
const Caso Casos[] = {
    {"rodoviario", Rodo, "procCTe_v4.00.xsd", "cteModalRodoviario_v4.00.xsd"},
    {"os_passageiros", OS, "cteOS_v4.00.xsd", "cteModalRodoviarioOS_v4.00.xsd"},
    {"gtve", GTVe, "GTVe_v4.00.xsd", ""},
    {"simplificado", [](TCTe& c) { Simp(c, false); }, "cteSimp_v4.00.xsd", "cteModalRodoviario_v4.00.xsd"},
    {"simplificado_substituto", [](TCTe& c) { Simp(c, true); }, "cteSimp_v4.00.xsd", "cteModalRodoviario_v4.00.xsd"},
    {"complemento", Complemento, "cte_v4.00.xsd", ""},
    {"substituto", Substituto, "cte_v4.00.xsd", "cteModalRodoviario_v4.00.xsd"},
    {"aereo", Aereo, "cte_v4.00.xsd", "cteModalAereo_v4.00.xsd"},
    {"aquaviario", Aquav, "cte_v4.00.xsd", "cteModalAquaviario_v4.00.xsd"},
    {"ferroviario", Ferrov, "cte_v4.00.xsd", "cteModalFerroviario_v4.00.xsd"},
    {"dutoviario", Duto, "cte_v4.00.xsd", "cteModalDutoviario_v4.00.xsd"},
    {"multimodal", Multimodal, "cte_v4.00.xsd", "cteMultiModal_v4.00.xsd"},
};

// The modal group inside infModal, with the layout's namespace.
std::string GrupoModal(const std::string& xml) {
    // The search text fixes the modal version at 4.00, so a document of an earlier layout gives an
    // empty string here, just like one without infModal.
    const size_t a = xml.find("<infModal versaoModal=\"4.00\">");
    const size_t b = xml.find("</infModal>");
    if (a == std::string::npos || b == std::string::npos) return {};
    // The opening tag is 29 characters long: a + 29 is where the group starts, and b - a - 29 is
    // its length up to the closing tag. Both numbers depend on the search text above.
    std::string g = xml.substr(a + 29, b - a - 29);
    // Inside the document the group inherits its namespace from the root; cut out, it has to
    // declare it itself to match the modal schema. The first blank or ">" ends the element name,
    // so "<rodo><RNTRC>" gets the declaration right after "rodo".
    const size_t fim = g.find_first_of(" >");
    g.insert(fim, " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
    return g;
}

// The tree is a non-const reference because writing stores the key, the numeric code and the check
// digit back into it; several tests read infCte.Id right after this call. The answer of GerarXml
// is dropped, since the alert list says the same and also names the cause.
std::string Escrever(TCTe& c, std::vector<std::string>* alertas = nullptr) {
    TCTeW w(c);
    // In this mode the offset follows the issuer's state and the date, which the expected -03:00,
    // -04:00 and -05:00 texts below rely on.
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    // These two belong to the writer and not to the tree, so a tree that was read back does not
    // bring them along. Every writing has to use the same pair, or the second text would differ
    // from the first in infRespTec.
    w.IdCSRT = 1;
    w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    w.GerarXml();
    // The caller's vector is replaced, not extended, so it holds the alerts of this writing alone.
    if (alertas) *alertas = w.Gerador.ListaDeAlertas;
    return w.Gerador.ArquivoFormatoXML();
}

}  // namespace

TEST(CTeW, EveryDocumentTypeAndModalIsSchemaValidAndReadsBackToTheSameBytes) {
    for (const Caso& caso : Casos) {
        SCOPED_TRACE(caso.nome);
        TCTe cte;
        caso.montar(cte);
        std::vector<std::string> alertas;
        const std::string xml = Escrever(cte, &alertas);
        // The fixtures are meant to write without a single alert, so each one recorded is reported
        // as a failure with its own text.
        for (const auto& a : alertas) ADD_FAILURE() << a;
        rtl::teste::GuardarAmostra("cte", std::string(caso.nome) + ".xml", xml);

        std::vector<std::string> erros;
        EXPECT_TRUE(SchemaCTe(caso.schema)->Validate(xml, &erros)) << testing::PrintToString(erros) << "\n" << xml;
        if (*caso.schemaModal) {
            const std::string modal = GrupoModal(xml);
            // A fatal check: with an empty group there is nothing to validate. It leaves the whole
            // test, so the remaining rows are not run either.
            ASSERT_FALSE(modal.empty());
            EXPECT_TRUE(SchemaCTe(caso.schemaModal)->Validate(modal, &erros)) << testing::PrintToString(erros) << "\n" << modal;
        }

        TCTe lido;
        TCTeR r(lido);
        ASSERT_TRUE(r.LerXml(xml));
        // The tree that was read goes through the writer again. Comparing whole texts covers each
        // field the fixture fills: one the reader skips or rounds shows up as a difference.
        EXPECT_EQ(Escrever(lido), xml);
        // A second reading into the same tree gives the same lists.
        ASSERT_TRUE(r.LerXml(xml));
        EXPECT_EQ(Escrever(lido), xml);
    }
}

// Each modal the writer writes, of each document type, passes the check a
// received CT-e goes through (its infModal held to the modal's own layout);
// and every field and group that modal's layout requires, taken out of it,
// is refused naming it (the fields from the generated tables, each one that
// the modal's own schema then refuses).
TEST(CTeW, EveryModalPassesTheReceivedDocumentsCheckAndEachOfItsRequiredFieldsIsNamed) {
    // The road modals' optional groups the fixtures leave out, with fields
    // of their own that the layout requires.
    const auto maisGrupos = [](TCTe& c) {
        // A normal CT-e keeps its road group in infCTeNorm and a simplified one in infModal. Both
        // are visited, and an empty RNTRC marks the one this fixture does not use, which must stay
        // empty.
        for (TRodo* r : {&c.infCTeNorm.rodo, &c.infModal.rodo}) {
            if (r->RNTRC.empty()) continue;
            auto& o = r->occ.New();
            o.serie = "1";
            o.nOcc = 4512;
            o.dEmi = rtl::EncodeDate(2024, 5, 8);
            o.emiOcc = {"11222333000181", "", "110042490114", "SP", "1133334444"};
        }
        TVeicOS& v = c.infCTeNorm.rodoOS.veic;
        // A filled plate marks the fixture of the passenger service; the other fixtures get no
        // owner group.
        if (!v.placa.empty()) v.prop = {"11222333000181", "123456789012", "", "FRETAMENTOS TESTE LTDA", "110042490114", "SP",
                                        tprTACAgregado};
    };
    // Counts are added up by the element name of the modal, because several rows share the road
    // group.
    std::map<std::string, size_t> porModal;
    for (const Caso& caso : Casos) {
        if (!*caso.schemaModal) continue;
        SCOPED_TRACE(caso.nome);
        TCTe cte;
        caso.montar(cte);
        // Has to run after montar, since it decides by the fields montar filled which groups to
        // extend.
        maisGrupos(cte);
        // The document alone: the fixture's protocol is of another key.
        const std::string escrito = Escrever(cte);
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(escrito);
        // The wrapped document is taken apart and its CTe element made into a text of its own,
        // while the other fixtures are used as they were written.
        const std::string xml = doc.Root().LocalName() == "cteProc" ? doc.Root().Find("CTe").StandaloneXml() : escrito;
        const auto tem = [&](const char* t) { return xml.find(t) != std::string::npos; };
        // "<CTe" alone would also match CTeOS and CTeSimp, so the two longer names are looked for
        // first and the plain CT-e is what remains.
        const TTipoDocumentoRecebido& tipo = tem("<CTeOS ") ? DocumentoCTeOS : tem("<CTeSimp ") ? DocumentoCTeSimp : DocumentoCTe;
        // The intact document has to pass first; otherwise a refusal in the loop below would prove
        // nothing about the field that was taken out.
        EXPECT_NO_THROW(VerificarDocumentoRecebido(xml, tipo, false));
        const std::string esquema = PastaSchemasCTe + std::string(xml::ArquivoDoLeiaute(tipo.Leiaute));
        // Each case returned holds the path of one required field or group, its name and the text
        // without it. The last argument hands the text back unchanged.
        const auto casos = xml::teste::SemCadaCampoObrigatorio(xml, tipo.Leiaute, esquema, std::string(tipo.Documento),
                                                               [](const std::string& x) { return x; });
        size_t doModal = 0;
        for (const auto& c : casos) {
            const size_t p = c.Caminho.find("/infModal/");
            // "/infModal/" has 10 characters, so p + 10 is where the modal's name starts, and a
            // further slash has to follow. A path ending in "/infModal/rodo" is left out, while
            // "/infModal/rodo/RNTRC" counts as a field of the modal.
            if (p == std::string::npos || c.Caminho.find('/', p + 10) == std::string::npos) continue;
            SCOPED_TRACE(c.Caminho);
            ++doModal;
            try {
                VerificarDocumentoRecebido(c.Texto, tipo, false);
                // Reached when the damaged text was accepted. ADD_FAILURE records without
                // throwing, so the handler below does not swallow it and the loop goes on to the
                // next field.
                ADD_FAILURE() << "taken";
            } catch (const EREZoDFeException& e) {
                // Being refused is not enough: the message has to name the field that was removed.
                EXPECT_TRUE(xml::teste::Nomeia(e.Message(), c.Campo)) << e.Message();
            }
        }
        const std::string modal = GrupoModal(xml);
        // GrupoModal put a blank right after the element name, so the name runs from index 1 to
        // that blank: in "<rodo xmlns" the blank is at 5 and four characters are taken. Counting
        // by name lets the final loop show that no modal passed with zero cases.
        porModal[modal.substr(1, modal.find(' ') - 1)] += doModal;
    }
    // Every modal of the layout, each with fields of its own.
    for (const char* m : {"rodo", "rodoOS", "aereo", "aquav", "ferrov", "duto", "multimodal"})
        EXPECT_GT(porModal[m], 0u) << m;
}

namespace {

bool Contem(const std::string& xml, const std::string& trecho) { return xml.find(trecho) != std::string::npos; }

// The output of a shell command (its trailing line break dropped).
std::string Saida(const std::string& comando) {
    // Stays empty when the command cannot be started. A missing tool gives empty output as well,
    // since only standard output is captured, and the callers' checks then fail with a hint about
    // the tool they need.
    std::string r;
    if (FILE* p = popen(comando.c_str(), "r")) {
        char b[4096];
        size_t n;
        while ((n = fread(b, 1, sizeof b, p)) > 0) r.append(b, n);
        pclose(p);
    }
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    return r;
}

// True when at least one alert contains the text, whatever other alerts are in the list.
bool AlertaCom(const std::vector<std::string>& alertas, const std::string& trecho) {
    for (const auto& a : alertas)
        if (Contem(a, trecho)) return true;
    return false;
}

}  // namespace

// Every kind of document damaged at random: the validator generated from its
// schema gives the library's verdict.
TEST(CTeW, DamagedDocumentsGetTheLibrarysVerdict) {
    // Texts are collected by schema first, so that fixtures of the same schema are damaged
    // together and each validator is checked in one go.
    std::map<std::string, std::vector<std::string>> porSchema;
    for (const Caso& caso : Casos) {
        TCTe cte;
        caso.montar(cte);
        const std::string xml = Escrever(cte);
        porSchema[caso.schema].push_back(xml);
        if (*caso.schemaModal) porSchema[caso.schemaModal].push_back(GrupoModal(xml));
    }
    int conferidos = 0;
    for (const auto& [schema, textos] : porSchema) {
        SCOPED_TRACE(schema);
        if (!SchemaCTe(schema)->TemValidadorGerado()) continue;  // procCTe: the library's
        ++conferidos;
        // The temporary pointer lives until the call has returned, so the reference passed here
        // stays valid throughout.
        const auto r = xml::teste::ConferirDanos(*SchemaCTe(schema), textos, 300, 4);
        EXPECT_EQ(r.divergencia, "");
        // Guards against an empty success: if nearly all damaged texts were still valid, both
        // validators would agree without having refused anything.
        EXPECT_GT(r.recusados, 60);
    }
    // Fails when a schema silently loses its generated validator, because the loop above would
    // merely skip it.
    EXPECT_EQ(conferidos, 11) << "CTe, CTeOS, GTVe and CTeSimp, and the seven modals";
}

TEST(CTeW, DocumentFrameKeyAndSignature) {
    {
        TCTe c;
        Simp(c, false);
        c.protCTe.nProt = "135240000000001";
        // A filled protocol number is what brings the wrapper, and the simplified CT-e has a
        // wrapper name of its own.
        EXPECT_TRUE(Escrever(c).starts_with("<cteSimpProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTeSimp xmlns="));
    }
    {
        TCTe c;
        Rodo(c);
        c.protCTe.nProt = "   ";   // blanks only: no wrapper, no protocol
        const std::string xml = Escrever(c);
        EXPECT_TRUE(xml.starts_with("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe" +
                                    c.infCte.Id.substr(3) + "\">"));
        // "CTe" plus the 44 characters of the access key.
        EXPECT_EQ(c.infCte.Id.size(), 47u);
        EXPECT_FALSE(Contem(xml, "protCTe"));
    }
    {
        TCTe c;
        OS(c);
        // For this document type the root element carries the version too, after the namespace,
        // whereas the plain CT-e above has it on infCte only.
        EXPECT_TRUE(Escrever(c).starts_with("<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte"));
    }
    {
        // A random numeric code, written back with the check digit; the next
        // generation keeps the key; punctuation of the CNPJ does not count.
        TCTe c;
        Rodo(c);
        // A zero code asks the writer to draw one. The two checks below require that it is neither
        // zero nor equal to the document number.
        c.ide.cCT = 0;
        Escrever(c);
        const std::string chave = c.infCte.Id.substr(3);
        EXPECT_NE(c.ide.cCT, 0);
        EXPECT_NE(c.ide.cCT, c.ide.nCT);
        // In the access key the first 35 positions are state 2, year and month 4, CNPJ 14, model
        // 2, series 3, number 9 and emission type 1. The numeric code takes the next eight, padded
        // with zeros, and the check digit is at index 43.
        EXPECT_EQ(PreencherZerosNumero(c.ide.cCT, 8), chave.substr(35, 8));
        EXPECT_EQ(std::to_string(c.ide.cDV), chave.substr(43, 1));
        Escrever(c);
        // The code written back is no longer zero, so the second writing draws nothing new and
        // arrives at the same key.
        EXPECT_EQ(c.infCte.Id.substr(3), chave);
        c.emit.CNPJ = CNPJEmit;
        Escrever(c);
        EXPECT_EQ(c.infCte.Id.substr(3), chave);
        // The check digit agrees with a modulo-11 computation of its own.
        const std::string script =
            "python3 -c \"k='" + chave.substr(0, 43) +
            "';s=sum(int(d)*w for d,w in zip(reversed(k),[2,3,4,5,6,7,8,9]*6));r=s%11;print(0 if r<2 else 11-r)\"";
        // The script weights the 43 digits from the right with 2 to 9, repeated; the list has 48
        // weights and zip stops at the last digit. A remainder below 2 gives 0, otherwise 11 minus
        // the remainder, so 4 gives 7.
        EXPECT_EQ(Saida(script), chave.substr(43, 1)) << "python3 is needed for this check";
    }
    {
        TCTe c;
        Rodo(c);
        // With value and certificate both empty the document counts as unsigned, and the default
        // option then writes no signature group.
        c.Signature.SignatureValue.clear();
        c.Signature.X509Certificate.clear();
        EXPECT_FALSE(Contem(Escrever(c), "<Signature"));
        TCTeW w(c);
        // Needs a writer of its own, since Escrever offers no access to this option. Here the
        // group appears even though its value is empty.
        w.Opcoes.GerarTagAssinatura = taSempre;
        w.GerarXml();
        EXPECT_TRUE(Contem(w.Gerador.ArquivoFormatoXML(), "<SignatureValue></SignatureValue>"));
        // The reference to the signed element is derived from the key during the writing and
        // stored in the tree.
        EXPECT_EQ(c.Signature.URI, "#CTe" + c.infCte.Id.substr(3));
    }
    // "<![CDATA[" and "]]>" make 12 characters, so 38 gives a size of 50 and 37 one of 49. The
    // pair sits on both sides of the minimum, and only the second may raise the alert.
    for (int n : {38, 37}) {
        // The size of the QR code counts its 12 CDATA characters.
        TCTe c;
        Rodo(c);
        c.infCTeSupl.qrCodCTe = std::string(static_cast<size_t>(n), 'q');
        std::vector<std::string> alertas;
        const std::string xml = Escrever(c, &alertas);
        EXPECT_TRUE(Contem(xml, "<qrCodCTe><![CDATA[" + c.infCTeSupl.qrCodCTe + "]]></qrCodCTe>"));
        EXPECT_EQ(AlertaCom(alertas, "Tamanho menor que o mínimo permitido"), n == 37) << n;
    }
}

TEST(CTeW, TechnicalResponsibleHashAgreesWithOpenssl) {
    TCTe c;
    Rodo(c);
    const std::string xml = Escrever(c);
    // Read after the writing, because the key that enters the hash is derived there.
    const std::string chave = c.infCte.Id.substr(3);
    const std::string esperado =
        Saida("printf '%s' 'G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO" + chave + "' | openssl sha1 -binary | base64");
    // SHA-1 gives 20 bytes, which Base64 turns into 28 characters. The command asks for binary
    // output and printf adds no line break; hexadecimal text or an extra character would give
    // another hash.
    ASSERT_EQ(esperado.size(), 28u) << "openssl is needed for this check";
    EXPECT_TRUE(Contem(xml, "<idCSRT>001</idCSRT><hashCSRT>" + esperado + "</hashCSRT>"));
}

TEST(CTeW, IdentificationPartiesAndTextRules) {
    // Hides the outer type of the same name inside this test. alterar changes a finished road
    // fixture, where montar builds one. An empty alerta means that no alert at all may appear.
    struct Caso {
        const char* nome;
        std::function<void(TCTe&)> alterar;
        std::vector<std::string> presentes;
        std::vector<std::string> ausentes;
        const char* alerta;   // "" when none is expected from the change
    };
    // Each row isolates one rule. A CPF of "123" is padded to 00000000123 and still raises an
    // alert. Country 249 is written as 0249, and that party gets a zero CNPJ, city 9999999 and
    // state EX. The row of eleven observations adds ten to what the fixture already has, which
    // goes past the limit of 10. A line break in a text becomes "|".
    const Caso casos[] = {
        {"dhEmi in Sao Paulo, 2024", [](TCTe& c) { c.ide.dhEmi = rtl::EncodeDate(2024, 1, 15) + rtl::EncodeTime(10, 20, 30, 0); },
         {"<dhEmi>2024-01-15T10:20:30-03:00</dhEmi>"}, {}, ""},
        {"dhEmi in Sao Paulo, summer 2018", [](TCTe& c) { c.ide.dhEmi = rtl::EncodeDate(2018, 1, 15) + rtl::EncodeTime(10, 20, 30, 0); },
         {"<dhEmi>2018-01-15T10:20:30-02:00</dhEmi>"}, {}, ""},
        {"dhEmi in Amazonas", [](TCTe& c) { c.ide.cUF = 13; c.ide.dhEmi = rtl::EncodeDate(2024, 1, 15) + rtl::EncodeTime(10, 20, 30, 0); },
         {"<dhEmi>2024-01-15T10:20:30-04:00</dhEmi>"}, {}, ""},
        {"dhEmi in Acre", [](TCTe& c) { c.ide.cUF = 12; c.ide.dhEmi = rtl::EncodeDate(2024, 1, 15) + rtl::EncodeTime(10, 20, 30, 0); },
         {"<dhEmi>2024-01-15T10:20:30-05:00</dhEmi>"}, {}, ""},
        {"a taker with a registration and no name is written once, as toma4",
         [](TCTe& c) { c.ide.toma4.toma = tmOutros; c.ide.toma4.IE = "ISENTO"; c.ide.toma4.CNPJCPF = CNPJEmit; Endereco(c.ide.toma4.enderToma); },
         {"<toma4><toma>4</toma><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE><xNome/>"}, {"<toma3>"}, "Nenhum valor informado"},
        {"a foreign sender", [](TCTe& c) { c.rem.enderReme.cPais = 249; c.rem.enderReme.cMun = 0; c.rem.enderReme.xPais = "EUA"; },
         {"<rem><CNPJ>00000000000000</CNPJ>", "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><CEP>01001000</CEP><UF>EX</UF><cPais>0249</cPais>"},
         {}, ""},
        {"a short CPF", [](TCTe& c) { c.dest.CNPJCPF = "123"; }, {"<dest><CPF>00000000123</CPF>"}, {}, "CPF"},
        {"registrations", [](TCTe& c) { c.dest.IE = "12.345.678"; }, {"<rem><CNPJ>33000167000101</CNPJ><IE>ISENTO</IE>", "<IE>12345678</IE>"}, {}, ""},
        {"eleven observations", [](TCTe& c) { for (int k = 0; k < 10; ++k) c.Compl.ObsCont.New().xTexto = "Obs"; },
         {}, {}, "Máximo 10"},
        {"test environment", [](TCTe& c) { c.ide.tpAmb = taHomologacao; c.ide.toma4.toma = tmOutros; c.ide.toma4.xNome = "Tomador Real"; c.ide.toma4.CNPJCPF = CNPJEmit; Endereco(c.ide.toma4.enderToma); },
         {"<rem><CNPJ>33000167000101</CNPJ><IE>ISENTO</IE><xNome>CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>",
          "<xNome>Tomador Real</xNome>", "<xNome>Transportes Caixa &amp; Cia &lt;ltda&gt;</xNome>"}, {}, ""},
        {"text filter", [](TCTe& c) { c.Compl.xObs = "Ação\nfinal"; }, {"<xObs>Acao|final</xObs>", "<natOp>Prestacao de servico de transporte</natOp>"}, {}, ""},
        {"a pasted dash and quotes, which the schema refuses", [](TCTe& c) { c.Compl.xObs = "Entrega — “urgente”"; },
         {"<xObs>Entrega - &quot;urgente&quot;</xObs>"}, {"\u2014"}, ""},
        {"an empty required integer", [](TCTe& c) { c.ide.cUF = 0; }, {"<cUF>00</cUF>"}, {}, "cUF"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TCTe c;
        Rodo(c);
        // Without a protocol the text is the bare document, so the expected and forbidden pieces
        // are looked for in that alone.
        c.protCTe.nProt.clear();
        caso.alterar(c);
        std::vector<std::string> alertas;
        const std::string xml = Escrever(c, &alertas);
        for (const auto& p : caso.presentes) EXPECT_TRUE(Contem(xml, p)) << p << "\n" << xml;
        for (const auto& a : caso.ausentes) EXPECT_FALSE(Contem(xml, a)) << a;
        if (*caso.alerta)
            EXPECT_TRUE(AlertaCom(alertas, caso.alerta)) << testing::PrintToString(alertas);
        else
            EXPECT_TRUE(alertas.empty()) << testing::PrintToString(alertas);
    }
    // A country 0 becomes Brazil in the tree.
    TCTe c;
    Rodo(c);
    // Zero stands for a country that was not filled in. The writer replaces it in the tree itself,
    // which is why the check reads the tree and not the text.
    c.rem.enderReme.cPais = 0;
    Escrever(c);
    EXPECT_EQ(c.rem.enderReme.cPais, 1058);
}

TEST(CTeW, OffsetsFollowTheOldDaylightSavingCalendar) {
    // Noon of every fourth day from 2008 to 2019 against the system's zone
    // data for Sao Paulo (SP), Cuiaba (MT) and Campo Grande (MS).
    const std::string arquivo = rtl::teste::PastaAmostras("") + "/datas-fuso.txt";
    std::vector<TDateTime> datas;
    {
        // The stream lives in a block of its own, so the file is flushed and closed before the
        // date command reads it.
        std::ofstream out(arquivo);
        // A date is a count of days, so adding 4 moves four days on and adding 0.5 means noon.
        // Noon stays clear of the midnight at which daylight saving began and ended.
        for (TDateTime d = rtl::EncodeDate(2008, 1, 1); d < rtl::EncodeDate(2020, 1, 1); d += 4) {
            datas.push_back(d + 0.5);
            out << DataHoraParaStr(d + 0.5).substr(0, 10) << " 12:00\n";
        }
    }
    TTimeZoneConf pcn;
    pcn.ModoDeteccao = tzPCN;
    for (auto [zona, uf] : {std::pair{"America/Sao_Paulo", "SP"}, {"America/Cuiaba", "MT"}, {"America/Campo_Grande", "MS"}}) {
        SCOPED_TRACE(zona);
        // With -f the date command reads one date per line and prints one offset per line, in the
        // zone given by TZ, so the whole range needs a single process per zone.
        const std::string saida = Saida(std::string("TZ=") + zona + " date -f '" + arquivo + "' +%z");
        std::vector<std::string> linhas;
        // Splits the output into lines. Saida has dropped the last line break, so the final line
        // ends at the size of the text; a then passes it and the loop stops.
        for (size_t a = 0, b; a < saida.size(); a = b + 1) {
            b = saida.find('\n', a);
            if (b == std::string::npos) b = saida.size();
            linhas.push_back(saida.substr(a, b - a));
        }
        // The comparison below pairs both lists by index, so a date the command did not accept
        // must end the test here.
        ASSERT_EQ(linhas.size(), datas.size());
        int diferencas = 0;
        for (size_t i = 0; i < datas.size(); ++i) {
            std::string esperado = linhas[i];
            // The system prints "-0300" and OffsetUTC gives "-03:00"; the colon goes in at index
            // 3, after the sign and the two hour digits.
            esperado.insert(3, ":");
            // The counter moves only on a real difference, because && evaluates its right side
            // last. The first four are printed in full and the total is checked after the loop.
            if (OffsetUTC(datas[i], uf, pcn) != esperado && ++diferencas < 5)
                ADD_FAILURE() << DataHoraParaStr(datas[i]) << " " << OffsetUTC(datas[i], uf, pcn) << " != " << esperado;
        }
        EXPECT_EQ(diferencas, 0);
    }
}

TEST(CTeR, BadInputGivesTheReadersErrors) {
    TCTe modelo;
    Rodo(modelo);
    const std::string xml = Escrever(modelo);
    // The caller passes in the tree, so it can look at what was already read when the reader
    // stopped with an error.
    auto lerCom = [](const std::string& texto, TCTe& c) {
        TCTeR r(c);
        r.LerXml(texto);
    };
    // Turns a reading into its error text, or into an empty string when it succeeded; an expected
    // message therefore also proves that the reader refused the text.
    auto mensagem = [&](const std::string& texto, TCTe& c) {
        try {
            lerCom(texto, c);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    std::string semId = xml;
    semId.replace(semId.find(" Id=\"CTe"), 48, "");
    TCTe a;
    EXPECT_EQ(mensagem(semId, a), "Não encontrei o atributo: Id");
    std::string semVersao = xml;
    semVersao.replace(semVersao.find("<infCte versao=\"4.00\""), 21, "<infCte versao=\"x\"");
    TCTe b;
    EXPECT_EQ(mensagem(semVersao, b), "Não encontrei o atributo: versao");
    // A version that is present but not a number gives the same message as a missing one, and
    // leaves -1 in the tree.
    EXPECT_EQ(b.infCte.versao, -1);
    std::string semCCT = xml;
    semCCT.replace(semCCT.find("<cCT>"), 18, "<cCT></cCT>");
    TCTe d;
    EXPECT_FALSE(mensagem(semCCT, d).empty());
    std::string dataImpossivel = xml;
    dataImpossivel.replace(dataImpossivel.find("<dhEmi>2024-05-02"), 17, "<dhEmi>2024-02-30");
    TCTe e;
    EXPECT_TRUE(Contem(mensagem(dataImpossivel, e), "dhEmi"));
    // The reader fills the tree as it goes and does not undo anything on an error. The fields
    // ahead of dhEmi keep their values, so after a failure the tree is only partly filled.
    EXPECT_EQ(e.ide.cUF, 35);   // what was read before stays
    EXPECT_EQ(e.ide.nCT, 1001);
    // The service's values read alone, with no check before: an absent or
    // negative one is refused by name, never read as 0.
    const auto sem = [&](const char* campo) { return ::xml::teste::SemElemento(xml, campo); };
    std::string negativo = xml;
    // "<vTPrest>" has 9 characters, so the sign lands directly before the first digit.
    negativo.insert(negativo.find("<vTPrest>") + 9, "-");
    // One tree per case, since a failed reading leaves values behind that could influence the next
    // one.
    TCTe f, g, h, k;
    EXPECT_EQ(mensagem(sem("vPrest"), f), "Grupo obrigatório ausente: vPrest (em infCte)");
    EXPECT_EQ(mensagem(sem("vTPrest"), g), "Campo obrigatório ausente: vTPrest (em vPrest)");
    EXPECT_EQ(mensagem(sem("vRec"), h), "Campo obrigatório ausente: vRec (em vPrest)");
    EXPECT_TRUE(mensagem(negativo, k).starts_with("Valor inválido em vTPrest: '-")) << mensagem(negativo, k);
}

TEST(CTeR, ReadingRules) {
    TCTe modelo;
    Rodo(modelo);
    std::string xml = Escrever(modelo);
    // A character reference above U+00FF and an entity of a document type
    // declaration: the first decoded, the second never expanded.
    xml.insert(0, "<?xml version=\"1.0\"?><!DOCTYPE cteProc [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>");
    xml.replace(xml.find("<xObs>"), 6, "<xObs>&#x2014;&xxe;");
    // An ICMS00 group with another CST does not count.
    xml.replace(xml.find("<ICMS00><CST>00</CST>"), 21, "<ICMS00><CST>20</CST>");
    TCTe c;
    // Set before reading as a marker: if the mismatched ICMS00 group is ignored, this value is
    // still there afterwards.
    c.imp.ICMS.SituacaoTributaria = cst90;
    TCTeR r(c);
    ASSERT_TRUE(r.LerXml(xml));
    // The character reference arrives as the dash itself, while the entity stays in the text as
    // its five literal characters.
    EXPECT_TRUE(c.Compl.xObs.starts_with("\u2014&xxe;"));
    EXPECT_EQ(c.imp.ICMS.SituacaoTributaria, cst90);
    // Each transport unit keeps its own quantity, not its cargo unit's.
    const auto& t = c.infCTeNorm.infDoc.infNFe[0].infUnidTransp[0];
    // The two units have different quantities, 1.5 and 2, so a reader that mixed up the levels
    // would be noticed.
    EXPECT_DOUBLE_EQ(t.qtdRat, 1.5);
    EXPECT_DOUBLE_EQ(t.infUnidCarga[0].qtdRat, 2);
    // The cargo unit belongs to the transport unit that encloses it and must not turn up directly
    // under the invoice as well.
    EXPECT_EQ(c.infCTeNorm.infDoc.infNFe[0].infUnidCarga.Count(), 0);
    EXPECT_EQ(c.Compl.Entrega.TipoData, pdNaData);
    EXPECT_EQ(c.Compl.Entrega.TipoHora, hrNoIntervalo);
    EXPECT_DOUBLE_EQ(c.Compl.Entrega.noInter.hFim, rtl::EncodeTime(17, 30, 0, 0));
    EXPECT_EQ(c.protCTe.xMotivo, "Autorizado o uso do CT-e & <ok>");

    // A transport unit without a quantity of its own reads 0.
    std::string semQtd = Escrever(modelo);
    // Layout 4.00 writes three decimals, so this text is the transport unit's quantity; the cargo
    // unit's is 2.000 and stays in place.
    semQtd.replace(semQtd.find("<qtdRat>1.500</qtdRat>"), 22, "");
    TCTe s;
    TCTeR(s).LerXml(semQtd);
    EXPECT_DOUBLE_EQ(s.infCTeNorm.infDoc.infNFe[0].infUnidTransp[0].qtdRat, 0);

    // A toma4 names the taker in toma03 too; ICMSOutraUF with 90 is the
    // other-state situation.
    TCTe sub;
    // Both the situation, which selects the group, and the code inside that group have to be set
    // before the document is written.
    Substituto(sub);
    sub.imp.ICMS.SituacaoTributaria = cstICMSOutraUF;
    sub.imp.ICMS.ICMSOutraUF.CST = cstICMSOutraUF;
    TCTe lido;
    TCTeR(lido).LerXml(Escrever(sub));
    EXPECT_EQ(lido.ide.toma03.toma, tmOutros);
    EXPECT_EQ(lido.imp.ICMS.SituacaoTributaria, cstICMSOutraUF);
}

TEST(CTeW, EarlierLayoutsWriteTheirOwnGroupsAndReadBack) {
    struct Caso {
        const char* nome;
        double versao;
        std::function<void(TCTe&)> montar;
        std::vector<std::string> presentes;
        std::vector<std::string> ausentes;
    };
    const Caso casos[] = {
        {"road 2.00", 2,
         [](TCTe& c) {
             Rodo(c);
             // Written by layout 2.00; the 3.00 complement below expects no forPag at all.
             c.ide.forPag = fpAPagar;
             // Brings the test environment text in place of the party names. Its wording in this
             // layout differs from the one expected for 4.00 above.
             c.ide.tpAmb = taHomologacao;
             auto& r = c.infCTeNorm.rodo;
             r.dPrev = rtl::EncodeDate(2024, 5, 9);
             r.lota = ltSim;
             r.CIOT = "123456789012";
             auto& v = r.veic.New();
             v.RENAVAM = "123456789";
             v.placa = "ABC1234";
             v.tara = 8000;
             v.capKG = 20000;
             v.capM3 = 60;
             v.tpProp = tpTerceiro;
             v.UF = "SP";
             v.prop.CNPJCPF = CNPJRem;
             v.prop.RNTRC = "ISENTO";
             v.prop.xNome = "Dono";
             v.prop.IE = "ISENTO";
             v.prop.UF = "SP";
             r.lacRodo.New().nLacre = "L9";
             auto& m = r.moto.New();
             m.xNome = "Motorista";
             m.CPF = CPFDest;
             auto& s = c.infCTeNorm.seg.New();
             s.respSeg = rsTomador;
             s.nAver = "AV1";
             // In this layout the dangerous goods come from infCTeNorm and stand after infModal,
             // while the air group of 4.00 holds them at its own end.
             auto& p = c.infCTeNorm.peri.New();
             p.nONU = "1203";
             p.xNomeAE = "Gasolina";
             p.xClaRisco = "3";
             p.qTotProd = "200";
         },
         {"<forPag>1</forPag>", "<dhEmi>2024-05-02T10:20:30</dhEmi>", "<toma03><toma>0</toma></toma03>",
          "<xNome>CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>",
          "<seg><respSeg>5</respSeg><nAver>AV1</nAver></seg><infModal versaoModal=\"2.00\"><rodo><RNTRC>12345678</RNTRC><dPrev>2024-05-09</dPrev><lota>1</lota><CIOT>123456789012</CIOT>",
          "<RNTRC>ISENTO</RNTRC><xNome>Dono</xNome><IE>ISENTO</IE>", "<lacRodo><nLacre>L9</nLacre></lacRodo><moto>",
          "</infModal><peri><nONU>1203</nONU><xNomeAE>Gasolina</xNomeAE>", "<qtdRat>1.50</qtdRat>",
          "<dhRecbto>2024-05-02T10:21:00-03:00</dhRecbto>"},
         {"<indIEToma>", "<infRespTec>", "<IEST>"}},
        {"complement 3.00", 3,
         [](TCTe& c) {
             Complemento(c);
             // The 3.00 layout writes this single reference. The fixture's list, which the 4.00
             // layout uses, must leave no trace, hence the key among the forbidden pieces.
             c.infCteComp.chCTe = ChaveCTe(801);
         },
         {"<toma3><toma>3</toma></toma3>", "<indIEToma>1</indIEToma>", "<dhEmi>2024-05-02T10:20:30-03:00</dhEmi>",
          "<infCteComp><chCTe>" + ChaveCTe(801) + "</chCTe></infCteComp>", "<CRT>3</CRT>"},
         {"<infCTeNorm>", "<forPag>", ChaveCTe(802)}},
        {"annulment 3.00", 3,
         [](TCTe& c) {
             // Built from the basic parts, because an annulment group is written in 3.00 but not
             // in 4.00 and so is missing from the table of fixtures.
             Base(c, 57, tcAnulacao, mdRodoviario);
             Partes(c);
             Valores(c);
             c.infCteAnu.chCte = ChaveCTe(601);
             c.infCteAnu.dEmi = rtl::EncodeDate(2024, 5, 1);
         },
         {"<infCteAnu><chCte>" + ChaveCTe(601) + "</chCte><dEmi>2024-05-01</dEmi></infCteAnu>"}, {"<infCTeNorm>"}},
        {"substitute 3.00", 3,
         [](TCTe& c) {
             Substituto(c);
             // The reference to the annulment has its place between the replaced key and
             // indAlteraToma.
             c.infCTeNorm.infCteSub.refCteAnu = ChaveCTe(602);
         },
         {"<infCteSub><chCte>" + ChaveCTe(700) + "</chCte><refCteAnu>" + ChaveCTe(602) + "</refCteAnu><indAlteraToma>1</indAlteraToma></infCteSub>",
          "<toma4><toma>4</toma>"},
         {"<tomaICMS>"}},
        {"complement 2.00", 2,
         [](TCTe& c) {
             Complemento(c);
             // Same data as in the 3.00 row, yet 2.00 names the element chave instead of chCTe.
             c.infCteComp.chCTe = ChaveCTe(801);
         },
         {"<infCteComp><chave>" + ChaveCTe(801) + "</chave></infCteComp>"}, {"<chCTe>"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TCTe c;
        caso.montar(c);
        // Set after montar so that it overrides the fixture's version; the layout is chosen from
        // it when the document is written.
        c.infCte.versao = caso.versao;
        const std::string xml = Escrever(c);
        rtl::teste::GuardarAmostra("cte", std::string(caso.nome) + ".xml", xml);
        for (const auto& p : caso.presentes) EXPECT_TRUE(Contem(xml, p)) << p << "\n" << xml;
        for (const auto& a : caso.ausentes) EXPECT_FALSE(Contem(xml, a)) << a;
        TCTe lido;
        TCTeR r(lido);
        ASSERT_TRUE(r.LerXml(xml));
        // The version is read back from the text as well; without it the second writing would use
        // another layout and could not match.
        EXPECT_EQ(Escrever(lido), xml);
    }
}

namespace {

// One change to a fixture and what the written document must then hold.
struct CasoGrupo {
    const char* nome;
    // Starts from a blank tree, so each row has to call a fixture function first and make its
    // change afterwards.
    std::function<void(TCTe&)> montar;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
    const char* alerta;   // "" when the document writes without alerts
};

// Checks the pieces and the alerts of each row, then reads the text back and writes it once more,
// so a row also covers the reader for its own special case.
void VerificarCasos(const std::vector<CasoGrupo>& casos) {
    for (const CasoGrupo& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TCTe c;
        caso.montar(c);
        std::vector<std::string> alertas;
        const std::string xml = Escrever(c, &alertas);
        for (const auto& p : caso.presentes) EXPECT_TRUE(Contem(xml, p)) << p << "\n" << xml;
        for (const auto& a : caso.ausentes) EXPECT_FALSE(Contem(xml, a)) << a;
        if (*caso.alerta) {
            EXPECT_TRUE(AlertaCom(alertas, caso.alerta)) << testing::PrintToString(alertas);
        } else {
            EXPECT_TRUE(alertas.empty()) << testing::PrintToString(alertas);
        }
        TCTe lido;
        TCTeR(lido).LerXml(xml);
        const std::string outra = Escrever(lido);
        // Finds the first position where the two texts differ, or the end of the shorter one if it
        // is a prefix of the other.
        size_t i = 0;
        while (i < xml.size() && i < outra.size() && xml[i] == outra[i]) ++i;
        // Compares 160 characters starting 60 before that position; a difference at 1000 shows 940
        // to 1099. Since the position lies inside the window, unequal texts cannot pass, and the
        // failure message stays short.
        EXPECT_EQ(outra.substr(i > 60 ? i - 60 : 0, 160), xml.substr(i > 60 ? i - 60 : 0, 160));
    }
}

}  // namespace

TEST(CTeW, ServiceValuesAndTaxes) {
    VerificarCasos({
        {"ICMS45 with its own CST", [](TCTe& c) {
             Rodo(c);
             // The situation picks the group and the code on the next line is what the group
             // writes; 41 shares the ICMS45 group.
             c.imp.ICMS.SituacaoTributaria = cst41;
             c.imp.ICMS.ICMS45.CST = cst41;
         }, {"<ICMS><ICMS45><CST>41</CST></ICMS45></ICMS>"}, {"vICMSDeson"}, ""},
        {"the exemption pair belongs to the group written", [](TCTe& c) {
             Rodo(c);
             // This value sits in a group that is not selected, so it must not leak into the
             // ICMS00 that is written.
             c.imp.ICMS.ICMS20.vICMSDeson = 10;
         }, {"<ICMS00>"}, {"vICMSDeson", "ICMS20"}, ""},
        {"a situation without a group", [](TCTe& c) {
             Rodo(c);
             c.imp.ICMS.SituacaoTributaria = cst10;
         }, {"<imp><ICMS/>"}, {}, ""},
        {"a negative exemption", [](TCTe& c) {
             Rodo(c);
             c.imp.ICMS.SituacaoTributaria = cst90;
             c.imp.ICMS.ICMS90.CST = cst90;
             // A negative amount leaves out both fields of the pair and raises no alert.
             c.imp.ICMS.ICMS90.vICMSDeson = -1;
         }, {"<ICMS90><CST>90</CST><vBC>0.00</vBC>"}, {"vICMSDeson", "cBenef"}, ""},
        {"components without a name or a value", [](TCTe& c) {
             Rodo(c);
             c.vPrest.Comp.Clear();
             // The first component has a value but no name, the next a name but no value; each is
             // dropped for lacking one half.
             c.vPrest.Comp.New().vComp = Currency(10);
             c.vPrest.Comp.New().xNome = "Zero";
         }, {"<vRec>1500.50</vRec></vPrest>"}, {"<Comp>"}, ""},
        {"an aliquot too wide", [](TCTe& c) {
             Rodo(c);
             // The value is too wide for its field, yet it is written in full; the alert is the
             // only sign of it.
             c.imp.ICMS.ICMS00.pICMS = Currency::FromDouble(1234.5);
         }, {"<pICMS>1234.50</pICMS>"}, {}, "Tamanho maior que o máximo permitido [1234.5]"},
        {"Simples Nacional in 4.00", [](TCTe& c) {
             Rodo(c);
             c.imp.ICMS.SituacaoTributaria = cstICMSSN;
             // The code set here is not what comes out: in 4.00 this group writes 90 whatever the
             // tree holds.
             c.imp.ICMS.ICMSSN.CST = cst41;
             c.imp.ICMS.ICMSSN.indSN = 1;
         }, {"<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>"}, {}, ""},
        {"Simples Nacional in 2.00", [](TCTe& c) {
             Rodo(c);
             c.infCte.versao = 2;
             // The 2.00 road group writes this date, and the row allows no alert, so the date has
             // to be filled in.
             c.infCTeNorm.rodo.dPrev = rtl::EncodeDate(2024, 5, 9);
             c.imp.ICMS.SituacaoTributaria = cstICMSSN;
             c.imp.ICMS.ICMSSN.indSN = 1;
         }, {"<ICMSSN><indSN>1</indSN></ICMSSN>"}, {"<CST>90"}, ""},
        {"an interstate service to a non-contributor", [](TCTe& c) {
             Rodo(c);
             c.ide.indIEToma = inNaoContribuinte;
         }, {"<ICMSUFFim><vBCUFFim>0.00</vBCUFFim><pFCPUFFim>0.00</pFCPUFFim><pICMSUFFim>0.00</pICMSUFFim><pICMSInter>0.00</pICMSInter>"
             "<vFCPUFFim>0.00</vFCPUFFim><vICMSUFFim>0.00</vICMSUFFim><vICMSUFIni>0.00</vICMSUFIni></ICMSUFFim>"}, {}, ""},
        {"INSS of a passenger service for a company", [](TCTe& c) {
             OS(c);
             // Clears the fixture's PIS so that the group can only come from the INSS, which is
             // written even when it is zero.
             c.imp.infTribFed.vPIS = Currency();
         }, {"<infTribFed><vINSS>0.00</vINSS></infTribFed>"}, {}, ""},
        {"no INSS for a person in Brazil", [](TCTe& c) {
             OS(c);
             c.imp.infTribFed.vPIS = Currency();
             // A taker with a CPF instead of a CNPJ gets no INSS; with PIS cleared as well, the
             // group has nothing left to hold.
             c.toma.CNPJCPF = CPFDest;
         }, {}, {"<infTribFed>"}, ""},
        {"a normal CT-e never writes federal taxes", [](TCTe& c) {
             Rodo(c);
             c.imp.infTribFed.vPIS = Currency(5);
         }, {}, {"<infTribFed>"}, ""},
    });
}

TEST(CTeW, NormalCTeCargoAndDocuments) {
    VerificarCasos({
        {"a complement has no normal group", [](TCTe& c) {
             Complemento(c);
             // Cargo is filled in on purpose, to show that the document type decides about the
             // group and not the data.
             Carga(c.infCTeNorm.infCarga);
         }, {}, {"<infCTeNorm>"}, ""},
        {"an intermediate redispatch has no documents", [](TCTe& c) {
             Rodo(c);
             c.ide.tpServ = tsRedespIntermediario;
         }, {"</infCarga><infModal"}, {"<infDoc>"}, ""},
        {"an empty document group is still opened", [](TCTe& c) {
             Rodo(c);
             c.infCTeNorm.infDoc.infNFe.Clear();
         }, {"<infDoc/>"}, {}, ""},
        {"a referenced document with a BP-e key writes it alone", [](TCTe& c) {
             OS(c);
             auto& d = c.infCTeNorm.infDocRef.New();
             d.chBPe = MontarChaveAcesso(35, rtl::EncodeDate(2024, 5, 1), CNPJEmit, 1, 5, 1, 11112222, 63);
             // The number is filled in as well, but a BP-e key takes precedence and the number is
             // not written.
             d.nDoc = "123";
         }, {"<infDocRef><chBPe>"}, {"<nDoc>"}, ""},
        {"a service of no quantity", [](TCTe& c) {
             OS(c);
             c.infCTeNorm.infServico.qCarga = Currency();
         }, {"<infServico><xDescServ>Fretamento de onibus</xDescServ></infServico>"}, {"<infQ>"}, ""},
        {"previous documents and their limit (one of an alphanumeric issuer, its letters kept)", [](TCTe& c) {
             Rodo(c);
             auto& e = c.infCTeNorm.docAnt.emiDocAnt.New();
             e.CNPJCPF = CNPJRem;
             e.IE = " ISENTO ";
             e.UF = "SP";
             e.xNome = "Transportadora Anterior";
             // Two electronic documents reach the limit of 2, and the one added below is the
             // third.
             for (int k = 0; k < 2; ++k) e.idDocAnt.New().idDocAntEle.New().chCTe = ChaveCTe(500 + k);
             // The key is given with its "CTe" prefix and is expected without it.
             e.idDocAnt.New().idDocAntEle.New().chCTe = "CTe" + quarv::teste::ChaveAlfanumerica(57);
         }, {"<emiDocAnt><CNPJ>33000167000101</CNPJ><IE>ISENTO</IE>", "<idDocAntEle><chCTe>",
             "<idDocAntEle><chCTe>" + quarv::teste::ChaveAlfanumerica(57) + "</chCTe>"}, {}, "Máximo 02"},
        {"an exempt word in other letters is no registration", [](TCTe& c) {
             Rodo(c);
             auto& e = c.infCTeNorm.docAnt.emiDocAnt.New();
             e.CNPJCPF = CNPJRem;
             // Just the capital form is taken as exempt. This spelling contains no digits, so the
             // registration comes out empty and raises an alert.
             e.IE = "Isento";
             e.UF = "SP";
             e.xNome = "Transportadora Anterior";
             e.idDocAnt.New().idDocAntEle.New().chCTe = ChaveCTe(500);
         }, {"<IE/>"}, {}, "Nenhum valor informado"},
        {"the cancelled CT-e of a valuables transport of an alphanumeric issuer keeps its letters", [](TCTe& c) {
             OS(c);
             c.ide.tpServ = tsTranspValores;
             c.infCTeNorm.refCTeCanc = quarv::teste::ChaveAlfanumerica(67);
         }, {"<refCTeCanc>" + quarv::teste::ChaveAlfanumerica(67) + "</refCTeCanc>"}, {}, ""},
        {"an NF-e of an alphanumeric issuer keeps its letters", [](TCTe& c) {
             Rodo(c);
             c.infCTeNorm.infDoc.infNFe[1].chave = quarv::teste::ChaveAlfanumerica(55);
         }, {"<chave>" + quarv::teste::ChaveAlfanumerica(55) + "</chave>"}, {}, ""},
        {"an invalid NF-e key", [](TCTe& c) {
             Rodo(c);
             // Index 43 is the check digit. Swapping it for 1 when it is 0, and for 0 otherwise,
             // gives a different digit in any case and leaves the other 43 alone.
             c.infCTeNorm.infDoc.infNFe[1].chave[43] = c.infCTeNorm.infDoc.infNFe[1].chave[43] == '0' ? '1' : '0';
         }, {}, {}, "ID:#298/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"},
    });
}

TEST(CTeW, ModalsAndClosingGroups) {
    VerificarCasos({
        {"an exempt carrier registration in other letters", [](TCTe& c) {
             Rodo(c);
             c.infCTeNorm.rodo.RNTRC = "isento";
         }, {"<rodo><RNTRC/>"}, {}, "Nenhum valor informado"},
        {"the pipeline tariff has six decimals", [](TCTe& c) { Duto(c); }, {"<vTar>0.123400</vTar>"}, {}, ""},
        {"a rail mode of own traffic has no mutual group", [](TCTe& c) {
             Ferrov(c);
             c.infCTeNorm.ferrov.tpTraf = ttProprio;
         }, {"<ferrov><tpTraf>0</tpTraf><fluxo>FLX001</fluxo></ferrov>"}, {"<trafMut>", "<ferroEnv>"}, ""},
        {"the fourth barge", [](TCTe& c) {
             Aquav(c);
             // The fixture already has one barge, so three more make four against a limit of 3.
             for (int k = 0; k < 3; ++k) c.infCTeNorm.aquav.balsa.New().xBalsa = "Balsa";
         }, {}, {}, "ID:#07/balsa(Identificador da Balsa) - Número de ocorrências maior que o máximo permitido - Máximo 3"},
        {"the air group ends with its dangerous goods", [](TCTe& c) { Aereo(c); },
         {"<natCarga><xDime>1234X5678X</xDime><cInfManu>01</cInfManu><cInfManu>12</cInfManu></natCarga><tarifa>",
          "</tarifa><peri><nONU>1203</nONU>"}, {}, ""},
        {"eleven complemented documents", [](TCTe& c) {
             Complemento(c);
             // Nine more on top of the fixture's two make eleven against a limit of 10.
             for (int k = 0; k < 9; ++k) c.infCteCompList.New().chCTe = ChaveCTe(810 + k);
         }, {}, {}, "ID:#382/infCteComp() - Número de ocorrências maior que o máximo permitido - Máximo 10"},
        {"an annulment of 4.00 has no annulment group", [](TCTe& c) {
             Base(c, 57, tcAnulacao, mdRodoviario);
             Partes(c);
             Valores(c);
             // The same data as in the 3.00 annulment above; in 4.00 it is left out without an
             // alert.
             c.infCteAnu.chCte = ChaveCTe(601);
         }, {}, {"<infCteAnu>"}, ""},
        {"billing with instalments only", [](TCTe& c) {
             Rodo(c);
             auto& d = c.infCTeNorm.cobr.dup.New();
             d.nDup = "1";
             d.vDup = Currency(100);
         }, {"<cobr><dup><nDup>1</nDup><vDup>100.00</vDup></dup></cobr>"}, {"<fat>"}, ""},
        {"twenty-six route states", [](TCTe& c) {
             OS(c);
             // Together with the fixture's three states this makes 26, one more than allowed.
             for (int k = 0; k < 23; ++k) c.ide.infPercurso.New().UFPer = "GO";
         }, {}, {}, "ID:#023/infPercurso() - Número de ocorrências maior que o máximo permitido - Máximo 25"},
        {"a simplified CT-e of rail has no modal group", [](TCTe& c) {
             Simp(c, false);
             c.ide.modal = mdFerroviario;
         }, {"<det nItem=\"1\">", "<det nItem=\"2\">", "<infNFe><chNFe>"}, {"<infModal"}, ""},
    });
    // The downloaders that repeat a party leave the tree as well.
    TCTe c;
    Rodo(c);
    Escrever(c);
    // Fatal, because the next line reads the first element, which needs a list that is not empty.
    ASSERT_EQ(c.autXML.Count(), 1);
    EXPECT_EQ(c.autXML[0].CNPJCPF, "11444777000161");
}
