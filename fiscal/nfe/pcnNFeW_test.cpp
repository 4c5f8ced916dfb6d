/*
 * Exercises the generator and the note writer built on it by writing documents and comparing the
 * text, the alert list or a validator's verdict with what is expected. Complete notes go from a
 * fixture through signing to the schema, with the generated validator and the library's each asked
 * to judge the same text. The generator tests drive a bare TGerador instead, field by field, and
 * the later ones write a changed model and look for fragments of the result. The fixtures share
 * one certificate made on first use. Clock offsets are pinned to the state-and-date rules wherever
 * a whole note is written, since the system's zone would change the text.
 */
#include "fiscal/nfe/pcnNFeW.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <regex>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/DanosXml.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

// Generated on the first call and kept for the whole process. Both the signing certificate and the
// PEM file handed to xmlsec1 come from this one value; if two were generated, the tool would be
// told to trust a certificate that did not sign the notes.
const xml::teste::TCertificadoTeste& Material() {
    static const xml::teste::TCertificadoTeste m = xml::teste::GerarCertificadoTeste();
    return m;
}

// Opened from the PKCS#12 bytes and password of the same generated material, once, and then shared
// by reference. Callers may keep the reference, because a function-level static lives until the
// process ends.
const xml::TCertificado& Certificado() {
    static const xml::TCertificado c = xml::TCertificado::CarregarDados(Material().Pkcs12, Material().Senha);
    return c;
}

// The folder comes from the build through QUARV_DATA_DIR, so the tests do not depend on the
// working directory. Callers hold the result in a shared pointer and validate many texts with it
// rather than asking for it inside their loops.
std::shared_ptr<const xml::TXmlSchema> SchemaNFe() {
    return xml::TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
}

// Adds nothing of its own to the test base: it gives the note tests a common suite name and is
// what the Escrita fixture builds on.
class NFeW : public ::testing::Test {
protected:
    void SetUp() override {
    }
};

// Puts one alert on each line, for use in failure messages; an empty list gives an empty text.
std::string Alertas(const TGerador& g) {
    std::string r;
    for (const auto& a : g.ListaDeAlertas) r += a + "\n";
    return r;
}

// ---------------------------------------------------------------------------
// Complete notes: written, signed, valid against the official schema and
// verified by xmlsec1; the signed files stay in the test output folder.

TEST_F(NFeW, FixturesAreSignedSchemaValidAndVerified) {
    // The PEM file must be on disk before the loop, because xmlsec1 is given it by path to decide
    // whether the signing certificate is trusted.
    const std::string dir = xml::teste::PastaTeste("nfew");
    xml::teste::GravarArquivo(dir + "/cert.pem", Material().CertPem);
    // The shell answers 0 when the command exists. Its absence fails the test through an EXPECT,
    // not an ASSERT, so the schema, canonical form and signature checks below still run for each
    // fixture and just the external verification is left out.
    const bool temXmlsec = std::system("command -v xmlsec1 >/dev/null 2>&1") == 0;
    EXPECT_TRUE(temXmlsec) << "xmlsec1 ausente (pacote xmlsec1)";
    auto schema = SchemaNFe();
    for (const auto& f : teste::FixturesNFe()) {
        SCOPED_TRACE(f.Nome);
        TNFe nfe;
        f.Preencher(nfe);
        TNFeW w(nfe);
        // With this mode the offset is worked out from the state and the date. Under the system
        // mode the date-times, and with them the signed bytes, would vary with the machine that
        // runs the test.
        w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        const std::string xmlAssinado = teste::AssinarNota(nfe, w, Certificado());
        EXPECT_TRUE(w.Gerador.ListaDeAlertas.empty()) << Alertas(w.Gerador);

        // Writing again changes nothing.
        ASSERT_TRUE(w.GerarXml() || !w.Gerador.ListaDeAlertas.empty());
        // The second writing starts from the model alone, so this equality holds only if signing
        // left the digest, the signature value and the certificate in the model and the default
        // signature option writes them back. It also shows that nothing, such as the random code,
        // is drawn again.
        EXPECT_EQ(w.Gerador.ArquivoFormatoXML(), xmlAssinado);

        // The list is turned into text by the lambda below when the expectation fails; on success
        // the streamed part is not evaluated.
        std::vector<std::string> erros;
        EXPECT_TRUE(schema->Validate(xmlAssinado, &erros)) << [&] {
            std::string s;
            for (const auto& e : erros) s += e + "\n";
            return s;
        }();
        // The canonical form taken from the written text is the parser's.
        const auto doc = xml::TXmlDocument::Parse(xmlAssinado);
        // The digest in the signature is taken over the canonical bytes of infNFe. One byte of
        // difference between the form computed from the text and the one a parser computes would
        // make the note fail verification elsewhere, even though it looks right.
        EXPECT_EQ(CanonicalizarGrupo(xmlAssinado, "infNFe", NAME_SPACE_NFE), doc.Root().Find("infNFe").Canonical());
        const auto v = xml::VerificarAssinaturaXml(xmlAssinado);
        EXPECT_TRUE(v.Valida) << v.Erro;

        const std::string arquivo = dir + "/" + f.Nome + ".xml";
        xml::teste::GravarArquivo(arquivo, xmlAssinado);
        rtl::teste::GuardarAmostra("nfe", std::string("nfe-") + f.Nome + ".xml", xmlAssinado);
        if (temXmlsec) {
            // Without a DTD, an XML library does not know which attribute is an identifier. The
            // id-attr option declares Id of infNFe as one, so that the signature's reference to
            // "#NFe..." can be resolved. Output is discarded and the exit status alone, 0 for a
            // verified signature, decides.
            const std::string cmd = "xmlsec1 --verify --trusted-pem " + dir +
                                    "/cert.pem --id-attr:Id infNFe " + arquivo + " >/dev/null 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
    }
}

// ---------------------------------------------------------------------------
// The validator generated from the schema at build time beside the library's
// (the whole suite also runs with both on every text it validates: see
// platform/xml/testing/conferencia).

std::string Juntar(const std::vector<std::string>& v) {
    std::string r;
    for (const auto& e : v) r += e + "\n";
    return r;
}

// Fills a note, signs it and returns the text. The parameter is a plain function pointer, so a
// lambda passed here must capture nothing. The writer keeps a reference to the note, which is why
// the note is declared first and so outlives it.
std::string NotaAssinada(void (*preencher)(TNFe&)) {
    TNFe nfe;
    preencher(nfe);
    TNFeW w(nfe);
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    return teste::AssinarNota(nfe, w, Certificado());
}

TEST(ValidadorGerado, AcceptsEveryFixtureAsTheLibraryDoes) {
    auto schema = SchemaNFe();
    // An ASSERT, because the comparisons that follow ask for the generated validator by name and
    // mean nothing when the schema on disk is not the one it was built from.
    ASSERT_TRUE(schema->TemValidadorGerado()) << "the schema files differ from the ones the validator was made of";
    for (const auto& f : teste::FixturesNFe()) {
        SCOPED_TRACE(f.Nome);
        const std::string xml = NotaAssinada(f.Preencher);
        std::vector<std::string> erros;
        EXPECT_TRUE(schema->Validate(xml, &erros, xml::TValidadorXml::Gerado)) << Juntar(erros);
        EXPECT_TRUE(schema->Validate(xml, &erros, xml::TValidadorXml::Libxml2)) << Juntar(erros);
        // The same note with a declaration, line breaks and a CDATA section.
        std::string outra = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml;
        // Replaces the 5 characters of the start tag by the same tag with line breaks and blanks
        // around it. White space between elements is allowed where the content is elements only.
        // The signature no longer matches after this, which does not matter to a schema check.
        outra.replace(outra.find("<ide>"), 5, "\n  <ide>\n    ");
        // Searched after the previous replacement, which moved the text. The 7 is the length of
        // the start tag, so nat is the first character of the value.
        const size_t nat = outra.find("<natOp>") + 7;
        // Once parsed, the CDATA section and the entity join into the single value "VENDA &
        // OUTRAS". A validator that looked at the raw characters, or at just the first piece of
        // text, would judge something else.
        outra.replace(nat, outra.find("</natOp>") - nat, "<![CDATA[VENDA]]> &amp; OUTRAS");
        EXPECT_TRUE(schema->Validate(outra, &erros, xml::TValidadorXml::Gerado)) << Juntar(erros);
        EXPECT_TRUE(schema->Validate(outra, &erros, xml::TValidadorXml::Libxml2)) << Juntar(erros);
    }
}

// Notes damaged at random (a character of a value changed, a simple element
// dropped or repeated, two neighbours swapped): both validators give the
// same verdict on every one.
TEST(ValidadorGerado, DamagedNotesGetTheLibrarysVerdict) {
    auto schema = SchemaNFe();
    ASSERT_TRUE(schema->TemValidadorGerado());
    std::vector<std::string> notas;
    for (const auto& f : teste::FixturesNFe()) notas.push_back(NotaAssinada(f.Preencher));
    // An empty divergencia would also come out if the damaged notes all stayed valid, so the count
    // of refusals is checked beside it to prove that the two validators were compared on refused
    // texts too.
    const auto r = xml::teste::ConferirDanos(*schema, notas, 1200, 127);
    EXPECT_EQ(r.divergencia, "");
    EXPECT_GT(r.recusados, 400) << "most damages break a rule";
}

// The same notes, damaged at random, with every end tag written "</x >":
// the same refusals, message for message, whichever way each element was read
// (an element of plain text alone in one step, any other element by element).
TEST(ValidadorGerado, EndTagsWrittenEitherWayGiveTheSameMessages) {
    auto schema = SchemaNFe();
    ASSERT_TRUE(schema->TemValidadorGerado());
    std::vector<std::string> notas;
    for (const auto& f : teste::FixturesNFe()) notas.push_back(NotaAssinada(f.Preencher));
    // Turns each "</x>" into "</x >", which XML allows and which means the same. The search goes
    // on two characters past the "</" just handled; starting again at p would find the same tag
    // for ever.
    auto espacado = [](std::string xml) {
        for (size_t p = xml.find("</"); p != std::string::npos; p = xml.find("</", p + 2))
            xml.insert(xml.find('>', p), " ");
        return xml;
    };
    // A repeated simple element, its second value refused: the path numbers it.
    std::string nve = notas[0];
    // The insertion point is just after the end tag, whose length is 6. Two NVE follow it:
    // "AB1234" is well formed and "AB12" is too short, so the message has to point to the second
    // as NVE[2]. This text goes first in the list, ahead of the random ones.
    const size_t ncm = nve.find("</NCM>") + 6;
    nve.insert(ncm, "<NVE>AB1234</NVE><NVE>AB12</NVE>");
    std::vector<std::string> textos = {nve};
    // A fixed seed for a generator whose sequence the standard defines, so the same 600 damaged
    // texts come out in each run and a failure can be repeated.
    std::mt19937 sorte(149);
    for (int i = 0; i < 600; ++i) textos.push_back(xml::teste::Danificar(notas[i % notas.size()], sorte));
    int recusados = 0;
    for (const std::string& xml : textos) {
        std::vector<std::string> direto, passo;
        const bool valido = schema->Validate(xml, &direto, xml::TValidadorXml::Gerado);
        // Both readings use the generated validator; what differs is the spelling of the end tags.
        // The verdict is compared before the messages, with the text printed on failure so that
        // the case can be replayed.
        ASSERT_EQ(schema->Validate(espacado(xml), &passo, xml::TValidadorXml::Gerado), valido) << xml;
        // (a text that does not parse is told by the column, which the spaces move)
        auto semColuna = [](const std::vector<std::string>& erros) {
            // Blanks out the column number, the one part of a message that the added spaces may
            // legitimately change. Path, value and rule must still agree word for word.
            return std::regex_replace(Juntar(erros), std::regex("coluna [0-9]+"), "coluna");
        };
        ASSERT_EQ(semColuna(direto), semColuna(passo)) << xml;
        recusados += !valido;
    }
    EXPECT_NE(Juntar([&] {
                  std::vector<std::string> e;
                  schema->Validate(nve, &e, xml::TValidadorXml::Gerado);
                  return e;
              }()).find("/prod/NVE[2]: o valor 'AB12'"),
              std::string::npos);
    EXPECT_GT(recusados, 200) << "most damages break a rule";
}

// A key unique among siblings is told by its whole value: the items' numbers
// 1 to 50 (a prefix of one another) stand, one written twice is refused, and
// an algorithm one byte off the other is not taken for it.
TEST(ValidadorGerado, KeysUniqueAmongSiblingsAreToldByTheirWholeValue) {
    // The lambda captures nothing, so it converts to the function pointer that NotaAssinada takes;
    // it is needed because the fifty-item filler has a second parameter.
    const std::string nota = NotaAssinada([](TNFe& nfe) { teste::NotaCinquentaItens(nfe, false); });
    auto schema = SchemaNFe();
    ASSERT_TRUE(schema->TemValidadorGerado());
    // Demands a refusal from both validators and hands back the generated one's messages, so each
    // case below needs to check just the wording. It runs again inside a failure message, which is
    // harmless since it changes nothing in the text.
    auto recusas = [&](const std::string& xml) {
        std::vector<std::string> erros;
        EXPECT_FALSE(schema->Validate(xml, &erros, xml::TValidadorXml::Gerado));
        EXPECT_FALSE(schema->Validate(xml, nullptr, xml::TValidadorXml::Libxml2));
        return Juntar(erros);
    };
    std::vector<std::string> erros;
    EXPECT_TRUE(schema->Validate(nota, &erros, xml::TValidadorXml::Gerado)) << Juntar(erros);
    const size_t ultimo = nota.find("<det nItem=\"50\">");
    ASSERT_NE(ultimo, std::string::npos);
    for (const char* repetido : {"1", "49", "5"}) {
        std::string xml = nota;
        // The value starts 12 characters after the beginning of the tag, past <det nItem=" with
        // its quote, and the two characters replaced are "50". With "5" the last item repeats the
        // fifth; the path still says det[50], because the path counts positions and not the
        // attribute's value.
        xml.replace(ultimo + 12, 2, repetido);
        EXPECT_NE(recusas(xml).find("/NFe/infNFe/det[50]: o valor '" + std::string(repetido) +
                                    "' do atributo 'nItem' se repete entre os elementos de 'infNFe'"),
                  std::string::npos)
            << repetido << "\n" << recusas(xml);
    }
    const std::string envelope = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
    const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    std::string xml = nota;
    // The last occurrence of the address is the second Transform's. It is replaced by the envelope
    // address with its final "e" turned into "E": same length, one byte different. The value is
    // outside the allowed list, and that must be the complaint; a comparison by length or by
    // prefix would call it a repetition of the first Transform.
    xml.replace(xml.rfind(c14n), c14n.size(), envelope.substr(0, envelope.size() - 1) + "E");
    const std::string r = recusas(xml);
    EXPECT_NE(r.find("não está entre os valores permitidos"), std::string::npos) << r;
    EXPECT_EQ(r.find("se repete"), std::string::npos) << r;
}

// The signature's value in base64 of many lengths, with a byte out of the
// alphabet (padding, white space, a character beyond ASCII) at every place:
// both validators give the same verdict.
TEST(ValidadorGerado, Base64ValuesGetTheLibrarysVerdictWhereverAByteFalls) {
    const std::string nota = NotaAssinada(teste::NotaUmItem);
    auto schema = SchemaNFe();
    ASSERT_TRUE(schema->TemValidadorGerado());
    // The 16 is the length of the start tag, so ini and fim enclose exactly the value that is
    // swapped in the loop.
    const size_t ini = nota.find("<SignatureValue>") + 16, fim = nota.find("</SignatureValue>");
    ASSERT_LT(ini, fim);
    int aceitos = 0, recusados = 0;
    // Base64 goes in groups of four, so the sizes mix multiples of four (16, 20, 32, 36, 48) with
    // others (15, 17, 31, 47). Long and short values with the foreign byte at each offset reach
    // the beginning, the middle and the tail of whatever block a reader handles at a time.
    for (size_t n : {15, 16, 17, 20, 31, 32, 36, 47, 48})
        for (size_t i = 0; i < n; ++i)
            for (const char* outro : {"=", "==", "*", " ", "\t", "-", "\xc3\xa9", "A"}) {
                std::string valor;
                // Twelve characters of the base64 alphabet, repeated, with "+" and "/" among them,
                // so that the untouched part of the value gives no reason for refusal.
                for (size_t k = 0; k < n; ++k) valor += "Zm9vYmFy+/09"[k % 12];
                // One character gives way to one or two bytes: "==" and the accented letter
                // lengthen the value by one, so a size of 15 can become a whole number of groups.
                // The "A" is the control, a byte of the alphabet that leaves the value as good or
                // bad as its length.
                valor.replace(i, 1, outro);
                std::string xml = nota;
                xml.replace(ini, fim - ini, valor);
                const bool gerado = schema->Validate(xml, nullptr, xml::TValidadorXml::Gerado);
                ASSERT_EQ(gerado, schema->Validate(xml, nullptr, xml::TValidadorXml::Libxml2)) << valor;
                (gerado ? aceitos : recusados)++;
            }
    // Both floors guard against a loop that tests one verdict only. The "A" replacements at the
    // five sizes divisible by four already give 16 + 20 + 32 + 36 + 48 = 152 well-formed values.
    EXPECT_GT(aceitos, 100);
    EXPECT_GT(recusados, 100);
}

// One broken rule of each kind, in a written NF-e (or the NFC-e): both
// validators refuse it, ours naming the element's path and the rule.
TEST(ValidadorGerado, EachKindOfBrokenRuleIsRefusedByBoth) {
    const std::string nfe = NotaAssinada(teste::NotaUmItem);
    const std::string nfce = NotaAssinada(teste::NotaNFCe);
    // One character more than the 60 that the name allows.
    const std::string longo(61, 'A');
    const std::string assinatura = "http://www.w3.org/2000/09/xmldsig#";
    // Spelled exactly as the writer puts it in the signature, because the cases find it by text:
    // adding a copy makes three Transforms, one over the maximum, and removing it leaves one,
    // below the minimum.
    const std::string envelope = "<Transform Algorithm=\"" + assinatura + "enveloped-signature\"/>";
    // Each case swaps the first occurrence of "de" for "para" in the signed NF-e, or in the NFC-e
    // when nfce is set, and expects "mensagem" somewhere in the generated validator's answer. The
    // label regra appears in the test trace alone. A case should break a single rule, or the
    // message found may belong to another one.
    struct TCaso {
        const char* regra;
        bool nfce;
        std::string de, para;
        std::string mensagem;
    } casos[] = {
        {"padrão", false, "<cEAN>SEM GTIN</cEAN>", "<cEAN>SEM-GTIN</cEAN>",
         "/NFe/infNFe/det[1]/prod/cEAN: o valor 'SEM-GTIN' não segue o padrão 'SEM GTIN|[0-9]{0}|[0-9]{8}|[0-9]{12,14}'"},
        {"padrão: caractere além de U+00FF", false, "<xFant>LOJA TESTE</xFant>", "<xFant>LOJA \u2014 TESTE</xFant>",
         "/NFe/infNFe/emit/xFant: o valor 'LOJA \u2014 TESTE' não segue o padrão"},
        {"padrão: espaço no fim", false, "<xFant>LOJA TESTE</xFant>", "<xFant>LOJA TESTE </xFant>",
         "/NFe/infNFe/emit/xFant: o valor 'LOJA TESTE ' não segue o padrão"},
        {"padrão do identificador", false, "Id=\"NFe35", "Id=\"NFe3X", "/NFe/infNFe/@Id: o valor 'NFe3X"},
        {"padrão do QR-Code", true, "|2|2|1|", "|2|9|1|", "/NFe/infNFeSupl/qrCode: o valor"},
        {"tamanho máximo", false, "<xNome>EMPRESA TESTE LTDA</xNome>", "<xNome>" + longo + "</xNome>",
         "/NFe/infNFe/emit/xNome: o valor '" + longo + "' tem 61 caracteres, mais que o máximo de 60"},
        {"tamanho mínimo", false, "<xNome>EMPRESA TESTE LTDA</xNome>", "<xNome>A</xNome>",
         "tem 1 caracteres, menos que o mínimo de 2"},
        {"enumeração", false, "<tpAmb>2</tpAmb>", "<tpAmb>3</tpAmb>",
         "/NFe/infNFe/ide/tpAmb: o valor '3' não está entre os valores permitidos ('1', '2')"},
        {"ordem", false, "<mod>55</mod><serie>1</serie>", "<serie>1</serie><mod>55</mod>",
         "/NFe/infNFe/ide: o elemento 'serie' não é esperado; esperado: 'mod'"},
        {"ocorrência: elemento obrigatório ausente", false, "<natOp>VENDA DE MERCADORIA</natOp>", "",
         "/NFe/infNFe/ide: o elemento 'mod' não é esperado; esperado: 'natOp'"},
        {"ocorrência: conteúdo que acaba cedo", false, "<procEmi>0</procEmi><verProc>QUARVERP 1.0</verProc>", "",
         "/NFe/infNFe/ide: conteúdo incompleto; esperado: 'procEmi'"},
        {"ocorrência: acima do máximo", false, envelope, envelope + envelope,
         "/Transforms: o elemento 'Transform' excede o máximo de 2 ocorrências"},
        {"ocorrência: abaixo do mínimo", false, envelope, "", "/Transforms: conteúdo incompleto; esperado: 'Transform'"},
        {"atributo obrigatório ausente", false, "<infNFe versao=\"4.00\" ", "<infNFe ",
         "/NFe/infNFe: falta o atributo obrigatório 'versao'"},
        {"atributo não declarado", false, "<ide>", "<ide tipo=\"1\">", "/NFe/infNFe/ide: o atributo 'tipo' não é permitido"},
        {"valor fixo", false, assinatura + "rsa-sha1", assinatura + "rsa-sha256",
         "SignatureMethod/@Algorithm: o valor '" + assinatura + "rsa-sha256' difere do valor fixo"},
        {"valor único entre irmãos", false, "REC-xml-c14n-20010315\"/></Transforms>",
         "REC-xml-c14n-20010315\"/>" + envelope + "</Transforms>", "excede o máximo"},
        {"texto em conteúdo só de elementos", false, "<ide><cUF>", "<ide>35<cUF>",
         "/NFe/infNFe/ide: texto não permitido neste elemento"},
        {"elemento estranho", false, "<cUF>35</cUF>", "<cUF>35</cUF><xUF>SP</xUF>",
         "o elemento 'xUF' não é esperado; esperado: 'cNF'"},
    };
    auto schema = SchemaNFe();
    ASSERT_TRUE(schema->TemValidadorGerado());
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.regra);
        std::string xml = c.nfce ? nfce : nfe;
        const size_t p = xml.find(c.de);
        // Stops if the fragment is gone from the fixture. Otherwise the untouched note would be
        // valid and the failure would look like a validator's mistake.
        ASSERT_NE(p, std::string::npos) << c.de;
        xml.replace(p, c.de.size(), c.para);
        std::vector<std::string> erros;
        EXPECT_FALSE(schema->Validate(xml, &erros, xml::TValidadorXml::Gerado));
        EXPECT_NE(Juntar(erros).find(c.mensagem), std::string::npos) << Juntar(erros);
        // Searching backwards from position 0 is a test for a prefix: the first message must begin
        // with the line and then the path. The line is 1 because the note is written without line
        // breaks.
        EXPECT_EQ(Juntar(erros).rfind("linha 1: /", 0), 0u) << Juntar(erros);
        EXPECT_FALSE(schema->Validate(xml, &erros, xml::TValidadorXml::Libxml2));
        // Of the library only a refusal with some message is required, not its words, which belong
        // to the library.
        EXPECT_FALSE(erros.empty());
    }
    // Two Transforms of the same algorithm: the unique constraint.
    std::string repetido = nfe;
    const std::string c14n = "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>";
    // Swapping the first of the two allowed Transforms keeps their number at two, so uniqueness is
    // the rule left to fail. Adding a third, as one of the cases in the table does, trips the
    // maximum instead.
    repetido.replace(repetido.find(c14n), c14n.size(), envelope);
    std::vector<std::string> erros;
    EXPECT_FALSE(schema->Validate(repetido, &erros, xml::TValidadorXml::Gerado));
    EXPECT_NE(Juntar(erros).find("do atributo 'Algorithm' se repete entre os elementos de 'Transforms'"),
              std::string::npos)
        << Juntar(erros);
    EXPECT_FALSE(schema->Validate(repetido, &erros, xml::TValidadorXml::Libxml2));
}

}  // namespace
}  // namespace quarv

namespace quarv {
namespace {

bool Contem(const std::string& s, std::string_view parte) { return s.find(parte) != std::string::npos; }

// Counts matches that do not overlap, resuming after the end of the one found. The part searched
// must not be empty, since the step forward is its size.
size_t Ocorrencias(const std::string& s, std::string_view parte) {
    size_t n = 0;
    for (size_t p = s.find(parte); p != std::string::npos; p = s.find(parte, p + parte.size())) ++n;
    return n;
}

// Looks for the part anywhere in any one alert, so a caller may give the field alone, the message
// alone or the whole text with its group path.
bool TemAlerta(const TGerador& g, std::string_view parte) {
    for (const auto& a : g.ListaDeAlertas)
        if (a.find(parte) != std::string::npos) return true;
    return false;
}

// The written document stays complete and well-formed after alerts.
void EsperarCompleto(const std::string& xml) {
    // The parser throws on text that is not well formed, so this covers groups left open and
    // characters left unescaped after an alert.
    EXPECT_NO_THROW(xml::TXmlDocument::Parse(xml));
    // The two end tags are adjacent only in a note with neither supplement nor signature, so this
    // helper suits plain unsigned notes. On failure the last 200 characters are shown, or the
    // whole text if it is shorter.
    EXPECT_TRUE(Contem(xml, "</infNFe></NFe>")) << xml.substr(xml.size() > 200 ? xml.size() - 200 : 0);
}

// ---------------------------------------------------------------------------
// The field-writing convention of the generator

TEST(Gerador, FieldTypesFormatsAndEmptyValues) {
    // The arguments of wCampo are type, ID, tag, minimum size, maximum size, occurrences and
    // value. Occurrences of 1 write the field even when it is empty, 0 leaves out an empty or zero
    // value, and -1 leaves the field out whatever it holds, as the field "nunca" shows with its
    // "x".
    TGerador g;
    g.wGrupo("g");
    g.wCampo(tcInt, "A", "cep", 8, 8, 1, 1310100);           // zeros on the left
    g.wCampo(tcInt, "A", "zero", 1, 1, 1, 0);                // required zero written
    g.wCampo(tcInt, "A", "opc", 1, 3, 0, 0);                 // optional zero omitted
    g.wCampo(tcInt, "A", "txt", 1, 3, 1, std::string_view("12a"));   // not an integer: 0
    // A Currency holds 2.675 exactly, so the half rounds up to 2.68, whereas the nearest double
    // lies a little below the half. The next line, -2.665 giving -2.67, tells rounding away from
    // zero from rounding to even, which would give -2.66.
    g.wCampo(tcDe2, "A", "v2", 1, 15, 1, rtl::Currency::FromDouble(2.675));
    g.wCampo(tcDe2, "A", "v2n", 1, 15, 1, rtl::Currency::FromDouble(-2.665));
    g.wCampo(tcDe2, "A", "v2z", 1, 15, 1, rtl::Currency());
    g.wCampo(tcDe2, "A", "v2o", 1, 15, 0, rtl::Currency());
    g.wCampo(tcDe3, "A", "v3", 1, 15, 1, rtl::Currency::FromDouble(1.0005));
    g.wCampo(tcDe4, "A", "v4", 1, 15, 1, 62.5);
    g.wCampo(tcDe10, "A", "v10", 1, 21, 1, 0.12345678905);
    g.wCampo(tcDe10, "A", "c10", 1, 21, 1, rtl::Currency::FromDouble(1.5));
    g.wCampo(tcDat, "A", "d", 10, 10, 1, rtl::EncodeDate(2026, 2, 3));
    // A date of zero counts as not filled, so the optional field vanishes instead of showing the
    // calendar's day zero.
    g.wCampo(tcDat, "A", "d0", 10, 10, 0, 0.0);
    g.wCampo(tcHor, "A", "h", 8, 8, 1, rtl::EncodeTime(9, 5, 7, 0));
    // One value passes through the whole filter: blanks at the ends go, runs of blanks shrink to
    // one, accents are dropped and the markup characters become entities. With the filter off, as
    // on the next line, the entity already in the text is not escaped a second time.
    g.wCampo(tcStr, "A", "s", 1, 60, 1, "  Ação  &  <teste>  ");
    g.wCampo(tcStr, "A", "semFiltro", 1, 60, 1, "a&amp;b", "", false);
    g.wCampo(tcStr, "A", "vazio", 1, 60, 1, "");
    g.wCampo(tcStr, "A", "vazioOpc", 1, 60, 0, "   ");
    g.wCampo(tcStr, "A", "nunca", 1, 60, -1, "x");
    // A line break becomes one "|" whether it is written as CR LF or as LF; treating the two
    // characters of the first separately would give two bars.
    g.wCampo(tcStr, "A", "linhas", 1, 60, 1, "um\r\ndois\ntres");
    g.wGrupo("/g");
    EXPECT_EQ(g.ArquivoFormatoXML(),
              "<g><cep>01310100</cep><zero>0</zero><txt>0</txt><v2>2.68</v2><v2n>-2.67</v2n><v2z>0.00</v2z>"
              "<v3>1.001</v3><v4>62.5000</v4><v10>0.1234567891</v10><c10>1.5000000000</c10><d>2026-02-03</d>"
              "<h>09:05:07</h><s>Acao &amp; &lt;teste&gt;</s><semFiltro>a&amp;b</semFiltro><vazio/>"
              "<linhas>um|dois|tres</linhas></g>");
    // Only the empty required text is an alert.
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<g> ID:A/vazio() - Nenhum valor informado.");
}

// A double is written as the decimal rounding (halves away from zero) gives
// it, printed in fixed places: the digits of its shortest form where that is
// the same, and for every other value too (places beyond those asked,
// halves, large values, the neighbours of each).
TEST(Gerador, DoublesWrittenAsTheirDecimalRounding) {
    // Picked for their trouble: both zeros, halves that a double cannot hold, values too small for
    // the places asked, and sizes at which a double has few or no decimals left.
    std::vector<double> valores = {0.0,     -0.0,    1,          10.5,      11.5,        6.199,     0.12345678905,
                                   2.675,   -2.665,  1.0005,     0.1,       0.3,         1e-11,     -1e-11,
                                   123456.78901234, 999999.99999999995, 1e14, 9.99e14, 1e15, 3e20,   0.5e-10,
                                   1.00000000005, -0.00000000005, 4503599627370496.5, 262143.999999999};
    // A fixed seed and the xorshift steps below give the same 4000 numbers in each run.
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 4000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // Eight digits at most, divided by a power of ten from 0 to 10 taken from the top bits,
        // which gives decimals of up to ten places. The sign comes from another bit.
        const double m = static_cast<double>(x % 100000000) / std::pow(10.0, static_cast<double>((x >> 60) % 11));
        valores.push_back((x >> 59 & 1) ? -m : m);
        // The neighbour one step nearer to zero needs many more digits than m itself, so the pair
        // puts a short decimal and a long one at practically the same value.
        valores.push_back(std::nextafter(m, 0.0));
    }
    const TpcnTipoCampo tipos[] = {tcDe1, tcDe2, tcDe3, tcDe4, tcDe6, tcDe8, tcDe10};
    // Runs parallel to tipos: the number at position k is the decimal places of the type at
    // position k, and the two lists must change together.
    const int casasDe[] = {1, 2, 3, 4, 6, 8, 10};
    for (double v : valores)
        for (size_t k = 0; k < std::size(tipos); ++k) {
            const int casas = casasDe[k];
            // The expected text does not come from the generator: the value is rounded by
            // SimpleRoundTo and then printed in fixed places. The buffer of 400 characters has
            // ample room for the largest value, 3e20 with ten places.
            const double r = rtl::SimpleRoundTo(v, -casas);
            char buf[400];
            const auto fim = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, casas);
            std::string esperado(buf, fim.ptr);
            // The sign goes in only when some digit other than zero remains. With ten places
            // -1e-11 rounds to nothing and must read 0.0000000000, without a minus.
            if (r < 0 && esperado.find_first_not_of("0.") != std::string::npos) esperado.insert(0, "-");
            TGerador g;
            // A minimum of 0 and a maximum of 400 keep the size rules out of the comparison: no
            // zeros are added and no alert arises.
            g.wCampo(tipos[k], "A", "v", 0, 400, 1, v);
            EXPECT_EQ(g.ArquivoFormatoXML(), "<v>" + esperado + "</v>") << std::hexfloat << v << " " << casas;
        }
}

// An amount is written as its exact value rounded (halves away from zero) to
// the field's places: every digit, the separator, the zeros up to the minimum
// and the sign, for values from the smallest to the largest.
TEST(Gerador, AmountsWrittenInFixedPlaces) {
    // Raw amounts count ten-thousandths, so 99995 is 9.9995. Around the powers of ten the rounding
    // carries into a new digit, and the last value is the largest a signed 64-bit number can hold.
    std::vector<int64_t> brutos = {0, 1, 4, 5, 9, 10, 49, 50, 99, 100, 999, 1000, 5000, 9999, 10000, 99995,
                                   123456789, 1000000000000000000, 9223372036854775807};
    uint64_t x = 0x2545F4914F6CDD1Dull;
    for (int i = 0; i < 300; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // The top six bits choose a power of two from 2^0 to 2^63 as the bound, which spreads the
        // samples over all magnitudes instead of bunching them among the largest. The result stays
        // below 2^63 and so fits the signed type.
        brutos.push_back(static_cast<int64_t>(x % (uint64_t{1} << (x >> 58))));
    }
    // Taken before the loop, which appends to the same vector; comparing with the growing size
    // would never end. The smallest 64-bit value is added after it because its negation does not
    // fit in 64 bits.
    const size_t n = brutos.size();
    for (size_t i = 0; i < n; ++i) brutos.push_back(-brutos[i]);
    brutos.push_back(INT64_MIN);
    const TpcnTipoCampo tipos[] = {tcDe1, tcDe2, tcDe3, tcDe4, tcDe6, tcDe10};
    const int casasDe[] = {1, 2, 3, 4, 6, 10};
    for (const int64_t bruto : brutos)
        for (size_t k = 0; k < std::size(tipos); ++k)
            for (const int minimo : {0, 12}) {
                const int casas = casasDe[k];
                const bool negativo = bruto < 0;
                // Done in 128 bits for two reasons: the magnitude of the smallest value is 2^63,
                // beyond the signed 64-bit range, and ten places multiply the raw number by a
                // million.
                const unsigned __int128 a =
                    negativo ? static_cast<unsigned __int128>(-(static_cast<__int128>(bruto))) : bruto;
                unsigned __int128 escala = 1, q = a;
                if (casas < 4) {
                    for (int c = casas; c < 4; ++c) escala *= 10;
                    // Integer rounding with halves upwards, applied to the magnitude and so away
                    // from zero. For 99995 with three places escala is 10 and (199990 + 10) / 20
                    // gives 10000, which prints as 10,000.
                    q = (2 * a + escala) / (2 * escala);
                } else {
                    // Beyond four places nothing is rounded: a factor of ten for each further
                    // place adds zeros to the right of the stored value.
                    for (int c = 4; c < casas; ++c) q *= 10;
                }
                unsigned __int128 base = 1;
                for (int c = 0; c < casas; ++c) base *= 10;
                // Writes the digits by hand because the library's number-to-text functions need
                // not take 128-bit integers. The loop runs once even for zero, so the units always
                // show a digit, and the width pads the decimals: 5 in two places is "05".
                const auto texto = [](unsigned __int128 v, size_t largura) {
                    std::string t;
                    do {
                        t.insert(t.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
                        v /= 10;
                    } while (v != 0);
                    if (t.size() < largura) t.insert(0, largura - t.size(), '0');
                    return t;
                };
                std::string esperado = texto(q / base, 1) + "," + texto(q % base, static_cast<size_t>(casas));
                // The separator is not counted in the minimum, hence the added one. With a minimum
                // of 12, a zero in two places becomes 0000000000,00: twelve digits and the comma.
                // The sign goes in afterwards, in front of the zeros.
                if (static_cast<int>(esperado.size()) < minimo + 1)
                    esperado.insert(0, static_cast<size_t>(minimo + 1) - esperado.size(), '0');
                if (negativo && q != 0) esperado.insert(0, "-");
                TGerador g;
                // A separator other than the default one proves that the option is used and that
                // no point is fixed in the text.
                g.Opcoes.DecimalChar = ",";
                g.wCampo(tipos[k], "A", "v", minimo, 40, 1, rtl::Currency::FromRaw(bruto));
                EXPECT_EQ(g.ArquivoFormatoXML(), "<v>" + esperado + "</v>") << bruto << " " << casas << " " << minimo;
            }
}

TEST(Gerador, EveryAlertOfTheConventionAndItsText) {
    TGerador g;
    // The open groups, attributes included, become the path after "TAG:" in each alert. That is
    // how a message tells which item it concerns; once the groups are closed the path is empty, as
    // the last alert of the list shows.
    g.wGrupo("det", "H01", {{"nItem", "1"}});
    g.wGrupo("prod", "I01");
    g.wCampo(tcStr, "I04", "xProd", 1, 120, 1, "", " Descrição do produto ");
    g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "A", "Razão social");
    g.wCampo(tcStr, "I09", "uCom", 1, 6, 1, "UNIDADES", "Unidade");
    g.wCampo(tcDe2, "I11", "vProd", 1, 3, 1, rtl::Currency(12345), "Valor");
    g.wCampo(tcEsp, "I08", "CFOP", 4, 4, 1, "51A2", "CFOP");
    // The number of digits decides which document is checked: 14 are a CNPJ and 11 a CPF, here
    // both with wrong check digits. Thirteen digits are neither, and that one call leaves two
    // alerts, one for the CNPJ and one for the pair.
    g.wCampoCNPJCPF("C02", "C02a", "11222333000182");
    g.wCampoCNPJCPF("C02", "C02a", "123.456.789-00");
    g.wCampoCNPJCPF("C02", "C02a", "1234567890123", true, false);
    g.wCampoCNPJ("B17", "11.222.333/0001-80", 1058, true);
    g.wAlerta("H02", "nItem", "Numero do item", "Número de ocorrências maior que o máximo permitido - Máximo 990");
    g.wAlerta("X", "y", "z", "   ");   // a blank message is no alert
    g.wGrupo("/prod");
    g.wGrupo("/det");
    g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, "");
    const std::vector<std::string> esperado = {
        "TAG:<det nItem=\"1\"><prod> ID:I04/xProd(Descrição do produto) - Nenhum valor informado.",
        "TAG:<det nItem=\"1\"><prod> ID:C03/xNome(Razão social) - Tamanho menor que o mínimo permitido [A].",
        "TAG:<det nItem=\"1\"><prod> ID:I09/uCom(Unidade) - Tamanho maior que o máximo permitido [UNIDADES].",
        "TAG:<det nItem=\"1\"><prod> ID:I11/vProd(Valor) - Tamanho maior que o máximo permitido [12345].",
        "TAG:<det nItem=\"1\"><prod> ID:I08/CFOP(CFOP) - Conteúdo inválido.",
        "TAG:<det nItem=\"1\"><prod> ID:C02/CNPJ(CNPJ) - Conteúdo inválido.",
        "TAG:<det nItem=\"1\"><prod> ID:C02a/CPF(CPF) - Conteúdo inválido.",
        "TAG:<det nItem=\"1\"><prod> ID:C02/CNPJ(CNPJ) - Conteúdo inválido.",
        "TAG:<det nItem=\"1\"><prod> ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido.",
        "TAG:<det nItem=\"1\"><prod> ID:B17/CNPJ(CNPJ(MF)) - Conteúdo inválido.",
        "TAG:<det nItem=\"1\"><prod> ID:H02/nItem(Numero do item) - Número de ocorrências maior que o máximo "
        "permitido - Máximo 990.",
        "TAG: ID:B04/natOp() - Nenhum valor informado.",
    };
    // The whole list is compared, so the order of writing counts and an extra alert fails the test
    // just as a lost one does. Nothing stands for the blank message.
    EXPECT_EQ(g.ListaDeAlertas, esperado);
    // Too long values are written in full; CNPJ/CPF by their digits.
    const std::string& x = g.ArquivoFormatoXML();
    EXPECT_TRUE(Contem(x, "<uCom>UNIDADES</uCom><vProd>12345.00</vProd><CFOP>51A2</CFOP>"));
    EXPECT_TRUE(Contem(x, "<CNPJ>11222333000182</CNPJ><CPF>12345678900</CPF><CNPJ>1234567890123</CNPJ>"));
}

// A CNPJ of the alphanumeric form is written as it is, never cut to its
// digits (which would be another document, here a CPF of 9 digits padded):
// where the layout takes it (CT-e, MDF-e) with no alert, where it does not
// (the NF-e's) with an alert naming the field, which the note's validation
// shows; one with a wrong check digit is invalid either way.
TEST(Gerador, AnAlphanumericCnpjIsWrittenWholeAndToldWhereTheLayoutTakesNone) {
    for (const bool aceita : {false, true}) {
        SCOPED_TRACE(aceita);
        TGerador g;
        // The same calls run with the option off and on, and the written text is checked the same
        // way for both: the option governs the alerts, never what is written.
        g.Opcoes.CNPJAlfanumerico = aceita;
        g.wGrupo("dest", "E01");
        g.wCampoCNPJCPF("E02", "E03", "12.ABC.345/01DE-35");
        g.wCampoCNPJ("E04", "12ABC34501DE35", 1058, true);
        g.wCampoCNPJCPF("E05", "E06", "12ABC34501DE36");
        g.wGrupo("/dest");
        const std::string& x = g.ArquivoFormatoXML();
        EXPECT_TRUE(Contem(x, "<CNPJ>12ABC34501DE35</CNPJ><CNPJ>12ABC34501DE35</CNPJ><CNPJ>12ABC34501DE36</CNPJ>")) << x;
        EXPECT_FALSE(Contem(x, "<CPF>")) << x;
        std::vector<std::string> esperado;
        const std::string fora = "CNPJ alfanumérico (12ABC34501DE35), que o leiaute deste documento não admite: só CNPJ de 14 dígitos.";
        // The two numbers with good check digits are told only when the layout does not take
        // letters. The one ending in 36 instead of 35 is invalid either way, and raises that alert
        // alone.
        if (!aceita)
            esperado = {"TAG:<dest> ID:E02/CNPJ(CNPJ) - " + fora, "TAG:<dest> ID:E04/CNPJ(CNPJ) - " + fora};
        esperado.push_back("TAG:<dest> ID:E05/CNPJ(CNPJ) - Conteúdo inválido.");
        EXPECT_EQ(g.ListaDeAlertas, esperado);
    }
}

TEST(Gerador, FilterAndLengthSeeEveryByteAtAnyPosition) {
    struct Caso {
        std::string_view dentro, escrito;
    };
    const Caso casos[] = {{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"},  {"'", "&#39;"},  {"\"", "&quot;"},
                          {"  ", " "},    {"\xC3\xA3", "a"}, {"\n", "|"}, {"=?%", "=?%"}};
    for (size_t pos = 0; pos < 20; ++pos) {
        for (const auto& c : casos) {
            // Letters around it, so that trimming takes no blank away.
            const std::string antes = "x" + std::string(pos, 'a'), depois = std::string(19 - pos, 'b') + "y";
            TGerador g;
            g.wCampo(tcStr, "A", "s", 1, 60, 1, antes + std::string(c.dentro) + depois);
            EXPECT_EQ(g.ArquivoFormatoXML(), "<s>" + antes + std::string(c.escrito) + depois + "</s>")
                << pos << " " << c.escrito;
        }
        // The size limit counts characters: twenty of them, one accented.
        TGerador g;
        // Twenty characters in twenty-one bytes. The limit of 20 must accept it and the limit of
        // 19 must not; counting bytes would raise an alert for both. The filter is off so that the
        // accented letter reaches the output whole.
        const std::string valor = std::string(pos, 'a') + "\xC3\xA7" + std::string(19 - pos, 'b');
        g.wCampo(tcStr, "A", "s", 1, 20, 1, valor, "", false);
        g.wCampo(tcStr, "A", "t", 1, 19, 1, valor, "", false);
        EXPECT_EQ(g.ArquivoFormatoXML(), "<s>" + valor + "</s><t>" + valor + "</t>");
        ASSERT_EQ(g.ListaDeAlertas.size(), 1u) << pos;
        EXPECT_TRUE(TemAlerta(g, "ID:A/t() - Tamanho maior que o máximo permitido")) << g.ListaDeAlertas[0];
    }
}

// An optional empty text or zero amount is not written; a rule still
// applies to it where its text would break the maximum size: that of a
// zero counts its places and the zeros up to the minimum.
TEST(Gerador, OptionalEmptyValuesWriteNothingButTheirSizeRule) {
    // An amount's text may have one character more than the maximum, for the separator. "0.00"
    // thus needs a maximum of 3 and "0.0000" one of 5. The alert quotes the value as 0 and not the
    // text that was measured.
    TGerador g;
    g.wGrupo("g");
    g.wCampo(tcStr, "A", "s", 1, 60, 0, "  ");
    g.wCampo(tcEsp, "A", "e", 4, 4, 0, "");
    g.wCampo(tcStr, "A", "negativo", 1, -1, 0, "");            // no size fits: the alert stays
    g.wCampo(tcDe2, "A", "v2", 1, 15, 0, rtl::Currency());
    g.wCampo(tcDe2, "A", "v2curto", 1, 2, 0, rtl::Currency());  // "0.00" over 3
    g.wCampo(tcDe4, "A", "v4justo", 1, 5, 0, rtl::Currency());  // "0.0000" in 6
    g.wCampo(tcDe4, "A", "v4curto", 1, 4, 0, rtl::Currency());
    g.wCampo(tcDe2, "A", "minimo", 5, 5, 0, rtl::Currency());   // "000.00" in 6
    g.wCampo(tcDe2, "A", "minimoCurto", 5, 4, 0, rtl::Currency());
    g.wCampo(tcDe2, "A", "v2sim", 1, 15, 0, rtl::Currency(1));
    g.wGrupo("/g");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<g><v2sim>1.00</v2sim></g>");
    const std::vector<std::string> esperado = {
        "TAG:<g> ID:A/negativo() - Tamanho maior que o máximo permitido [].",
        "TAG:<g> ID:A/v2curto() - Tamanho maior que o máximo permitido [0].",
        "TAG:<g> ID:A/v4curto() - Tamanho maior que o máximo permitido [0].",
        "TAG:<g> ID:A/minimoCurto() - Tamanho maior que o máximo permitido [0].",
    };
    EXPECT_EQ(g.ListaDeAlertas, esperado);
}

// A code of a table is written, and raises the alerts, as the same text
// given to wCampo: a code that fits goes straight in; a missing one, one of a
// size the rule refuses and anything but letters and digits take wCampo's way.
TEST(Gerador, CodesWrittenAsTheirTextWouldBe) {
    struct TCaso {
        std::string_view codigo;
        int min, max, ocorrencias;
    };
    const TCaso casos[] = {
        {"0", 1, 1, 1},   {"00", 2, 2, 1}, {"101", 3, 3, 1}, {"Ab9", 1, 3, 1}, {"", 1, 1, 1},
        {"", 1, 1, 0},    {"1", 2, 2, 1},  {"123", 1, 2, 1}, {"12345", 1, 9, 1}, {"1", 1, 1, -1},
        {" 1", 1, 1, 1},  {"1 ", 1, 2, 1}, {"&", 1, 1, 1},   {"<1", 1, 2, 1}, {"\xC3\xA7", 1, 2, 1},
        {"1\x01", 1, 2, 1}, {"1'", 1, 2, 1},
    };
    // The expected result is what wCampo makes of the same code, so the table holds inputs alone.
    // Both generators open the same group, because the alerts carry its path.
    for (const auto& c : casos) {
        TGerador codigo, texto;
        for (TGerador* g : {&codigo, &texto}) g->wGrupo("g");
        codigo.wCodigo("A", "c", c.min, c.max, c.ocorrencias, c.codigo, "Código");
        texto.wCampo(tcStr, "A", "c", c.min, c.max, c.ocorrencias, c.codigo, "Código");
        for (TGerador* g : {&codigo, &texto}) g->wGrupo("/g");
        EXPECT_EQ(codigo.ArquivoFormatoXML(), texto.ArquivoFormatoXML()) << c.codigo;
        EXPECT_EQ(codigo.ListaDeAlertas, texto.ListaDeAlertas) << c.codigo;
    }
}

// A text of any size, with a byte the filter changes at any place, or two
// blanks at any two neighbouring places, is written as the filter writes
// it; a text it leaves alone is written as it is.
TEST(Gerador, TextsOfEverySizeSeeEveryByteTheFilterChanges) {
    // Bytes that the filter alters go in the first list and bytes that must come through untouched
    // in the second, including 0x7F and punctuation that stands near the markup characters in
    // ASCII.
    const std::string_view trocados[] = {"&", "<", ">", "'", "\"", "\x01", "\x1F", "\n", "\xC3\xA7"};
    const std::string_view mantidos[] = {" ", "=", "?", "%", ";", "~", "\x7F", "(", "]"};
    for (size_t n = 1; n <= 40; ++n)
        for (size_t pos = 0; pos < n; ++pos) {
            const auto texto = [&](std::string_view dentro) {
                std::string t(n, 'a');
                t.replace(pos, 1, dentro);
                return t;
            };
            // Control characters and blanks inside, where trimming takes none away.
            const auto aparado = [&](std::string_view dentro) {
                // At either end of the text a blank or control character would be trimmed, which
                // is another rule, so those cases are skipped. The cast matters where char is
                // signed: the first byte of the accented letter would be negative there and would
                // pass for a control character.
                return static_cast<unsigned char>(dentro[0]) <= ' ' && (pos == 0 || pos == n - 1);
            };
            for (const auto dentro : trocados) {
                if (aparado(dentro)) continue;
                const std::string t = texto(dentro);
                TGerador g;
                g.wCampo(tcStr, "A", "s", 1, 60, 1, t);
                // The expectation comes from LimparTextoXml itself, so a change in what the filter
                // does needs no change here, while a disagreement between wCampo and the filter
                // shows at once with its size and position.
                EXPECT_EQ(g.ArquivoFormatoXML(), "<s>" + LimparTextoXml(t) + "</s>") << n << " " << pos;
            }
            for (const auto dentro : mantidos) {
                if (aparado(dentro)) continue;
                const std::string t = texto(dentro);
                TGerador g;
                g.wCampo(tcStr, "A", "s", 1, 60, 1, t);
                EXPECT_EQ(g.ArquivoFormatoXML(), "<s>" + t + "</s>") << n << " " << pos;
            }
            if (pos > 0 && pos + 2 < n) {
                // The two blanks replace one letter and make the text one longer; the cut brings
                // it back to n. With n = 4 and pos = 1 it is "a  a". The condition above keeps
                // both blanks away from the ends.
                const std::string t = texto("  ").substr(0, n);
                TGerador g;
                g.wCampo(tcStr, "A", "s", 1, 60, 1, t);
                EXPECT_EQ(g.ArquivoFormatoXML(), "<s>" + LimparTextoXml(t) + "</s>") << n << " " << pos;
                TGerador comEspacos;
                comEspacos.Opcoes.RetirarEspacos = false;
                comEspacos.wCampo(tcStr, "A", "s", 1, 60, 1, t);
                EXPECT_EQ(comEspacos.ArquivoFormatoXML(), "<s>" + t + "</s>") << n << " " << pos;
            }
        }
}

// A text or an amount whose size is just within its rule is written with no
// alert; one a character beyond either bound, or empty where it is
// required, is written with its alert. An amount's separator and places
// count in its size, and it is completed with zeros up to its minimum; at
// the first field after a start tag the tag is closed.
TEST(Gerador, SizeRulesHoldAtTheirBoundsForTextsAndAmounts) {
    // An empty texto with a type other than tcStr means that the amount in bruto, in
    // ten-thousandths, is written. One of the texts splits its literal after the accented letter
    // because the "abc" that follows would be read as more hexadecimal digits of the escape.
    struct Caso {
        TpcnTipoCampo tipo;
        int min, max, ocorrencias;
        std::string_view texto;   // "" with an amount
        int64_t bruto;
        std::string_view escrito, alerta;   // alerta "": none
    };
    // For amounts the sign and the separator count against a limit of the maximum plus one.
    // "-2.34" has five characters: too long with a maximum of 3, right with 4. Zeros complete the
    // digits up to the minimum, as in 012.34 for a minimum of 5.
    const Caso casos[] = {
        {tcStr, 4, 4, 1, "abcd", 0, "abcd", ""},
        {tcStr, 5, 9, 1, "abcd", 0, "abcd", "menor que o mínimo permitido [abcd]"},
        {tcStr, 1, 3, 0, "abcd", 0, "abcd", "maior que o máximo permitido [abcd]"},
        {tcStr, 1, 3, 1, " ab ", 0, "ab", ""},
        {tcStr, 1, 9, 1, "", 0, "", "Nenhum valor informado"},
        {tcStr, 0, 9, 1, "", 0, "", ""},
        {tcStr, 1, 4, 1, "\xC3\xA7" "abc", 0, "cabc", ""},   // four characters
        {tcEsp, 4, 4, 1, " 5102 ", 0, "5102", ""},
        {tcEsp, 5, 9, 1, "5102", 0, "5102", "menor que o mínimo permitido [5102]"},
        {tcEsp, 1, 3, 1, "5102", 0, "5102", "maior que o máximo permitido [5102]"},
        {tcEsp, 1, 9, 1, "5.10", 0, "5.10", "Conteúdo inválido"},
        {tcEsp, 1, 9, 1, "51 0", 0, "51 0", "Conteúdo inválido"},
        {tcDe2, 4, 4, 1, "", 123400, "12.34", ""},
        {tcDe2, 5, 9, 1, "", 123400, "012.34", ""},   // zeros up to the minimum
        {tcDe2, 1, 3, 1, "", 123400, "12.34", "maior que o máximo permitido [12.34]"},
        {tcDe2, 1, 3, 1, "", -23400, "-2.34", "maior que o máximo permitido [-2.34]"},
        {tcDe2, 1, 4, 0, "", -23400, "-2.34", ""},
        {tcDe4, 1, 5, 1, "", 1, "0.0001", ""},
        {tcDe3, 1, 5, 1, "", 99995, "10.000", ""},   // rounded into the units
        {tcDe1, 2, 2, 1, "", -499, "0.0", ""},
        {tcDe2, 1, 15, 1, "", 0, "0.00", ""},
    };
    for (const auto& c : casos) {
        TGerador g;
        g.wGrupo("g", "", {{"a", "1"}});
        if (c.texto.empty() && c.tipo != tcStr)
            g.wCampo(c.tipo, "A", "v", c.min, c.max, c.ocorrencias, rtl::Currency::FromRaw(c.bruto), "V");
        else
            g.wCampo(c.tipo, "A", "v", c.min, c.max, c.ocorrencias, c.texto, "V");
        g.wGrupo("/g");
        // A required empty field still appears, as the short empty element, so the expected text
        // differs in form and not just in content.
        const std::string campo = c.escrito.empty() ? "<v/>" : "<v>" + std::string(c.escrito) + "</v>";
        EXPECT_EQ(g.ArquivoFormatoXML(), "<g a=\"1\">" + campo + "</g>") << c.escrito << " " << c.max;
        if (c.alerta.empty()) {
            EXPECT_TRUE(g.ListaDeAlertas.empty()) << c.escrito << " " << g.ListaDeAlertas[0];
        } else {
            ASSERT_EQ(g.ListaDeAlertas.size(), 1u) << c.escrito;
            EXPECT_TRUE(TemAlerta(g, c.alerta)) << g.ListaDeAlertas[0];
        }
    }
    // The same of amounts given as doubles, those written as their shortest
    // decimal and those rounded.
    struct CasoReal {
        TpcnTipoCampo tipo;
        int min, max, ocorrencias;
        double valor;
        std::string_view escrito, alerta;
    };
    const CasoReal reais[] = {
        {tcDe4, 1, 5, 1, 2.5, "<v>2.5000</v>", ""},
        {tcDe4, 1, 4, 1, 2.5, "<v>2.5000</v>", "maior que o máximo permitido [2.5]"},
        {tcDe4, 6, 9, 1, 2.5, "<v>02.5000</v>", ""},
        {tcDe2, 1, 3, 1, 2.345, "<v>2.35</v>", ""},
        {tcDe2, 1, 2, 1, -2.345, "<v>-2.35</v>", "maior que o máximo permitido [-2.345]"},
        {tcDe2, 1, 3, 1, -0.0, "<v>0.00</v>", ""},
        {tcDe2, 1, 15, 0, 0.0, "", ""},
        {tcDe2, 1, 2, 0, 0.0, "", "maior que o máximo permitido [0]"},
        {tcDe10, 1, 11, 1, 1.1, "<v>1.1000000000</v>", ""},
    };
    for (const auto& c : reais) {
        TGerador g;
        g.wGrupo("g", "", {{"a", "1"}});
        g.wCampo(c.tipo, "A", "v", c.min, c.max, c.ocorrencias, c.valor, "V");
        g.wGrupo("/g");
        // A group in which nothing was written closes as a short empty tag, which shows that its
        // start tag is still open when the first field would arrive.
        EXPECT_EQ(g.ArquivoFormatoXML(), c.escrito.empty() ? "<g a=\"1\"/>" : "<g a=\"1\">" + std::string(c.escrito) + "</g>")
            << c.valor << " " << c.max;
        if (c.alerta.empty()) {
            EXPECT_TRUE(g.ListaDeAlertas.empty()) << c.valor << " " << g.ListaDeAlertas[0];
        } else {
            ASSERT_EQ(g.ListaDeAlertas.size(), 1u) << c.valor;
            EXPECT_TRUE(TemAlerta(g, c.alerta)) << g.ListaDeAlertas[0];
        }
    }
}

TEST(Gerador, CNPJCPFFilling) {
    TGerador g;
    g.wCampoCNPJCPF("E02", "E03", "");               // required, empty: fourteen zeros
    g.wCampoCNPJCPF("F02", "F02a", "", true, false); // not filled: empty CNPJ element
    g.wCampoCNPJCPF("I23d", "I23d1", "", false);     // optional and empty: nothing
    g.wCampoCNPJCPF("X04", "X05", "1234567890");     // ten digits: a CPF filled to eleven
    g.wCampoCNPJ("B17", "", 5860, true);             // abroad: empty required CNPJ
    EXPECT_EQ(g.ArquivoFormatoXML(), "<CNPJ>00000000000000</CNPJ><CNPJ/><CPF>01234567890</CPF><CNPJ/>");
}

TEST(Gerador, OptionsIndentationAndEmptyTags) {
    TGerador g;
    // The options are set before the first group is written. The expected text then has three
    // blanks for each level, CR LF as the break, and the empty field as a pair of tags instead of
    // the short form. The alert holds just the two parts that its format names.
    g.Opcoes.IdentarXML = true;
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.Opcoes.FormatoAlerta = "%ID%:%MSG%";
    g.LimparArquivo();
    g.wGrupo("a");
    g.wGrupo("b");
    g.wCampo(tcStr, "B1", "c", 1, 5, 1, "");
    g.wGrupo("/b");
    g.wGrupo("/a");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<a>\r\n   <b>\r\n      <c></c>\r\n   </b>\r\n</a>");
    EXPECT_EQ(g.ListaDeAlertas, std::vector<std::string>{"B1:Nenhum valor informado"});
}

TEST(Gerador, CanonicalFormOfAWrittenGroup) {
    const std::string ns = "http://exemplo/ns";
    // The first text packs many changes into one group: attributes to be sorted, character
    // references to be resolved, quotes written as entities that canonical text holds literally,
    // line ends to be unified and stray blanks inside tags. The second group named g must not be
    // taken, and the namespace declared on the parent must appear in the result.
    const std::string casos[] = {
        "<doc xmlns=\"http://exemplo/ns\"><g versao=\"1.00\" Id=\"X1\"><a/><b>1 &amp; 2 &lt; 3 &gt; 0 &quot;q&quot; "
        "&#39;s&#39; &#xE9;&#233;</b><c at=\"&lt;&gt;&quot;&amp;'\" z=\"1\"  a=\"2\" >x</c >\r\n   <d>\r\nlinha\rfim</d>"
        "<e xCampo=\"a&#x9;b&#xA;c&#xD;d\tz\"/></g><g>outro</g></doc>",
        "<doc xmlns=\"http://exemplo/ns\"><g/></doc>",
        "<doc xmlns=\"http://exemplo/ns\"><g>A\xC3\xA7\xC3\xA3o &#x1F600; ]]&gt;</g></doc>",
    };
    for (const auto& xmlTexto : casos) {
        SCOPED_TRACE(xmlTexto);
        const auto doc = xml::TXmlDocument::Parse(xmlTexto);
        EXPECT_EQ(CanonicalizarGrupo(xmlTexto, "g", ns), doc.Root().Child("g").Canonical());
    }
    // What it does not handle it leaves to the parser.
    for (const char* t : {"<g><![CDATA[x]]></g>", "<g><!-- c --></g>", "<g><p:a xmlns:p=\"u\"/></g>",
                          "<g xmlns=\"u\"/>", "<g>&nbsp;</g>", "<h/>", "<g>", "<g><a b=\"1\" xmlns=\"u\">x</a></g>"}) {
        // An empty result is an answer and not a failure: a CDATA section, a comment, a prefix,
        // another namespace, an unknown entity, or a group that is missing or unclosed is left to
        // the parser. A guessed form would give a wrong digest without any sign of it.
        EXPECT_EQ(CanonicalizarGrupo(t, "g", ns), "") << t;
        EXPECT_TRUE(FormaCanonicaDoGrupo(t, "g", ns).Vazia()) << t;
    }
}

// The canonical form kept as written where the text is canonical already:
// the same bytes, and so the same digest, as every token made again and as
// the parser's own form, token by token through the texts that need a change.
TEST(Gerador, CanonicalFormKeptAsWrittenIsTheRewrittenOne) {
    // The pieces count how often the text had to be changed. The start tag of the group is always
    // made again, as it must carry the inherited namespace. With <b/> in the middle there are
    // four: that tag, the text up to b, the rewritten b and the rest. When both tags of b carry
    // stray blanks there are six.
    const std::string ns = "http://exemplo/ns";
    const struct {
        const char* grupo;       // inside <doc xmlns=ns>...</doc>
        size_t pedacos;          // pieces of the form kept as written
    } casos[] = {
        // Canonical already: the start tag made again, the rest one view.
        {"<g Id=\"X1\" versao=\"1.00\"><a>1</a><b c=\"2\" d=\"3\">x</b></g>", 2},
        {"<g><a>1 &amp; 2 &lt; 3 &gt; 0</a><b>\xC3\xA1 ' \" ]]&gt;</b></g>", 2},
        {"<g><a>\n\tlinha</a>  <b>x</b>\n</g>", 2},
        {"<g><a c=\"'&gt;\">x</a></g>", 2},
        {"<g><a c=\"x>y\" d=\"'\">z</a></g>", 2},
        // A token that changes is made again; the text around it stays a view.
        {"<g><a>x</a><b/><c>y</c></g>", 4},
        {"<g><a>x</a><b>&quot;q&quot; &#39;s&#39;</b><c>y</c></g>", 4},
        {"<g><a>x</a><b>fim\r\nlinha\r</b><c>y</c></g>", 4},
        {"<g><a>x</a><b>a > b</b><c>y</c></g>", 4},
        {"<g><a>x</a><b z=\"1\" a=\"2\">t</b><c>y</c></g>", 4},
        {"<g><a>x</a><b a='\"q\"'>t</b><c>y</c></g>", 4},
        {"<g><a>x</a><b a=\"&quot;q&quot; &lt;\">t</b><c>y</c></g>", 4},
        {"<g><a>x</a><b a=\"1\tz\nw\">t</b><c>y</c></g>", 4},
        {"<g><a>x</a><b  a=\"1\" >t</b ><c>y</c></g>", 6},
        {"<g><a>x</a><b a = \"1\">t</b><c>y</c></g>", 4},
        {"<g><a>x</a><b a=\"1\"/><c>y</c></g>", 4},
        {"<g><a>&#xE9;&#233;</a><b>x</b></g>", 4},
        {"<g/>", 1},
    };
    const auto& cert = Certificado();
    for (const auto& c : casos) {
        const std::string texto = "<doc xmlns=\"" + ns + "\">" + c.grupo + "<g>outro</g></doc>";
        SCOPED_TRACE(texto);
        // The pieces kept as written are views, so the text has to outlive this value and must not
        // change while it is in use.
        const TFormaCanonica direta = FormaCanonicaDoGrupo(texto, "g", ns);
        const TFormaCanonica reescrita = FormaCanonicaDoGrupo(texto, "g", ns, TModoCanonico::Reescrito);
        const std::string doParser = xml::TXmlDocument::Parse(texto).Root().Child("g").Canonical();
        ASSERT_FALSE(direta.Vazia());
        EXPECT_EQ(direta.Texto(), doParser);
        EXPECT_EQ(reescrita.Texto(), doParser);
        EXPECT_EQ(direta.Pedacos().size(), c.pedacos);
        // Signing over the separate pieces must give the digest of the joined text. If the pieces
        // were hashed with a gap or out of order, the form would read right and the signature
        // would still fail.
        EXPECT_EQ(xml::AssinarCanonico(direta.Pedacos(), "X1", cert).DigestValue,
                  xml::AssinarCanonico(doParser, "X1", cert).DigestValue);
    }
}

// The group the generator watches is taken as it was written exactly when
// everything written inside it after its start tag was canonical already;
// either way its form is the parser's.
TEST(Gerador, CanonicalFormTakenWhileWriting) {
    const std::string ns = "http://exemplo/ns";
    using TEscrever = std::function<void(TGerador&)>;
    // The flag says whether the generator must report the group as canonical while writing it.
    // Escaped markup is canonical already. Quotes written as entities, a short empty tag, unsorted
    // attributes, ready-made text and indentation are not, or cannot be vouched for.
    const struct {
        const char* nome;
        bool canonico;
        TEscrever escrever;
    } casos[] = {
        {"campos", true,
         [](TGerador& g) {
             g.wCampo(tcStr, "A1", "a", 1, 60, 1, "TEXTO SIMPLES");
             g.wCampo(tcDe2, "A2", "b", 1, 15, 1, rtl::Currency::FromRaw(123456));
             g.wGrupo("h", "", {{"Id", "X"}, {"nItem", "1"}});
             g.wCampo(tcInt, "A3", "c", 1, 3, 1, 7);
             g.wGrupo("/h");
             g.wElementoVazio("v");
         }},
        {"filtrado", true, [](TGerador& g) { g.wCampo(tcStr, "A1", "a", 1, 60, 1, "A & B < C > D  G\r\nH"); }},
        {"aspas", false, [](TGerador& g) { g.wCampo(tcStr, "A1", "a", 1, 60, 1, "\"E\" 'F'"); }},
        {"vazio curto", false, [](TGerador& g) { g.wGrupoVazio("v", {{"a", "1"}}); }},
        {"atributos fora de ordem", false,
         [](TGerador& g) {
             g.wGrupo("h", "", {{"z", "1"}, {"a", "2"}});
             g.wGrupo("/h");
         }},
        {"texto pronto", false, [](TGerador& g) { g.wTexto("<x>1</x>"); }},
        {"identado", false,
         [](TGerador& g) {
             g.SuspenderIdentacao(false);
             g.wCampo(tcStr, "A1", "a", 1, 60, 1, "X");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TGerador g;
        // Indentation is set for this case alone and before the file is cleared, so that the
        // writing starts with it. Watching the group comes next, before any group is opened.
        if (std::string_view(c.nome) == "identado") g.Opcoes.IdentarXML = true;
        g.LimparArquivo();
        g.VigiarGrupo("g");
        g.wGrupo("doc", "", {{"xmlns", ns}});
        // These attributes are out of canonical order on purpose. The start tag of the watched
        // group does not count against it, because it is made again anyway to carry the namespace.
        g.wGrupo("g", "", {{"versao", "1.00"}, {"Id", "G1"}});
        c.escrever(g);
        g.wGrupo("/g");
        // A second group of the same name, after the first is closed: what was noted must go on
        // describing the first, which is also the one the parser's Child returns.
        g.wGrupo("g");
        g.wCampo(tcStr, "B1", "outro", 1, 9, 1, "x");
        g.wGrupo("/g");
        g.wGrupo("/doc");
        const std::string& texto = g.ArquivoFormatoXML();
        const std::string doParser = xml::TXmlDocument::Parse(texto).Root().Child("g").Canonical();
        EXPECT_EQ(g.GrupoEscrito().Canonico, c.canonico) << texto;
        const TFormaCanonica escrita = FormaCanonicaEscrita(texto, "g", ns, g.GrupoEscrito());
        EXPECT_EQ(escrita.Texto(), doParser) << texto;
        if (c.canonico) {
            EXPECT_EQ(escrita.Pedacos().size(), 2u);
        }
        // A declaration before the text moves nothing.
        EXPECT_EQ(FormaCanonicaEscrita("<?xml version=\"1.0\"?>" + texto, "g", ns, g.GrupoEscrito()).Texto(), doParser);
    }
}

// ---------------------------------------------------------------------------
// Date-times with offset

TEST(Gerador, TimeZoneOffsets) {
    TTimeZoneConf tz;
    tz.ModoDeteccao = tzPCN;
    struct Caso {
        int a, m, d;
        const char* uf;
        const char* offset;
    };
    // The pairs of neighbouring dates bracket each change of the clock, such as 14 and 15 October
    // 2017, and the states include ones that keep their offset all year. An empty state gets the
    // offset of SP.
    const Caso casos[] = {
        {2026, 12, 15, "SP", "-03:00"}, {2026, 12, 15, "AC", "-05:00"}, {2026, 12, 15, "AM", "-04:00"},
        {2026, 12, 15, "MT", "-04:00"}, {2026, 12, 15, "", "-03:00"},   {2017, 12, 1, "SP", "-02:00"},
        {2017, 12, 1, "MS", "-03:00"},  {2017, 12, 1, "BA", "-03:00"},  {2017, 12, 1, "", "-02:00"},
        {2017, 12, 1, "AM", "-04:00"},  {2017, 10, 14, "SP", "-03:00"}, {2017, 10, 15, "SP", "-02:00"},
        {2018, 2, 17, "RJ", "-02:00"},  {2018, 2, 18, "RJ", "-03:00"},  {2018, 10, 21, "SP", "-03:00"},
        {2018, 11, 4, "SP", "-02:00"},  {2019, 11, 3, "SP", "-03:00"},
        // 2012: the third Sunday of February was Carnival Sunday: one week more.
        {2012, 2, 20, "SP", "-02:00"},  {2012, 2, 26, "SP", "-03:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.a) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d) + " " + c.uf);
        // Noon keeps the check away from the hours around midnight, where the clock changes, so
        // that each case depends on the day alone.
        EXPECT_EQ(OffsetUTC(rtl::EncodeDateTime(c.a, c.m, c.d, 12, 0, 0, 0), c.uf, tz), c.offset);
    }
    EXPECT_EQ(DataHoraParaStrUTC(rtl::EncodeDateTime(2026, 1, 2, 3, 4, 5, 0), "SP", tz), "2026-01-02T03:04:05-03:00");
    tz.ModoDeteccao = tzManual;
    // In the manual mode the text given is used for any state: AC would otherwise have -05:00.
    tz.TimeZoneStr = "-01:00";
    EXPECT_EQ(DataHoraParaStrUTC(rtl::EncodeDateTime(2026, 1, 2, 3, 4, 5, 0), "AC", tz), "2026-01-02T03:04:05-01:00");
    tz.ModoDeteccao = tzSistema;
    // The value depends on the machine, so only its shape can be checked: a sign and six
    // characters in all.
    const std::string s = OffsetUTC(rtl::EncodeDate(2026, 1, 2), "SP", tz);
    EXPECT_EQ(s.size(), 6u);
    EXPECT_TRUE(s[0] == '+' || s[0] == '-');
}

}  // namespace
}  // namespace quarv

namespace quarv {
namespace {

// The text of the first element `tag` after position `de` ("" when absent).
std::string Elemento(const std::string& xml, std::string_view tag, size_t de = 0) {
    // Matches a start tag without attributes, so a group that has them must be taken with Grupo.
    // An empty answer does not tell an absent element from one written as a pair with nothing
    // inside.
    const std::string abre = "<" + std::string(tag) + ">", fecha = "</" + std::string(tag) + ">";
    const size_t p = xml.find(abre, de);
    if (p == std::string::npos) return {};
    const size_t q = xml.find(fecha, p);
    return xml.substr(p + abre.size(), q - p - abre.size());
}

// Finds the first start tag that begins with the name, with or without attributes, and therefore
// also a longer name with the same beginning: "ICMS" would match an ICMS61 that came first. It
// works because the outer group is written before the ones inside it. Without an end tag, the rest
// of the text is returned.
std::string Grupo(const std::string& xml, std::string_view tag) {
    const size_t p = xml.find("<" + std::string(tag));
    if (p == std::string::npos) return {};
    const std::string fecha = "</" + std::string(tag) + ">";
    const size_t q = xml.find(fecha, p);
    return q == std::string::npos ? xml.substr(p) : xml.substr(p, q + fecha.size() - p);
}

// Writes a note with a new writer on each call and keeps that writer in w, so that a test can read
// its alerts and its key afterwards. The writer refers to the caller's note, which must live as
// long as w is used. The hook ajuste runs before the writing and stays in force for later calls
// until it is replaced; what a writing stores in the note stays there too.
class Escrita : public NFeW {
protected:
    std::string Escrever(TNFe& nfe) {
        w = std::make_unique<TNFeW>(nfe);
        w->Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        ajuste(*w);
        w->GerarXml();
        return w->Gerador.ArquivoFormatoXML();
    }
    std::function<void(TNFeW&)> ajuste = [](TNFeW&) {};
    std::unique_ptr<TNFeW> w;
};

// A note breaking every kind of rule: each break is an alert and the whole
// document is still written.
TEST_F(Escrita, BrokenRulesBecomeAlertsAndWritingGoesOn) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    nfe.Ide.natOp = "";                                  // required, empty
    nfe.Emit.xNome = "X";                                // below the minimum
    nfe.InfAdic.infCpl = std::string(5001, 'a');         // above the maximum
    nfe.Det[0].Prod.CFOP = "";                           // required tcEsp, empty
    nfe.Det[0].Prod.NCM = "8471";                        // NCM of 4 digits
    nfe.Dest.CNPJCPF = "11222333000182";                 // wrong check digit
    // The cast copies just the address part that both types share. The identification of the
    // pick-up place is left as it was and is set on the next line.
    static_cast<TEndereco&>(nfe.Retirada) = nfe.Emit.EnderEmit;
    nfe.Retirada.CNPJCPF = "1234567890123";              // 13 digits: neither
    for (int i = 0; i < 6; ++i) nfe.Transp.Reboque.New().placa = "ABC1D23";
    // With the one the fixture brings, 122 duplicates against a limit of 120. Like the six
    // trailers against a limit of 5, they must all be written, with a single kind of alert to tell
    // of them.
    for (int i = 0; i < 121; ++i) {
        auto& d = nfe.Cobr.Dup.New();
        d.nDup = std::to_string(i + 2);
        d.dVenc = rtl::EncodeDate(2027, 1, 1);
        d.vDup = rtl::Currency(1);
    }
    const std::string xml = Escrever(nfe);
    EXPECT_FALSE(w->Gerador.ListaDeAlertas.empty());
    const auto& g = w->Gerador;
    EXPECT_TRUE(TemAlerta(g, "TAG:<ide> ID:B04/natOp(Descrição da natureza da operação) - Nenhum valor informado."));
    EXPECT_TRUE(TemAlerta(g, "ID:C03/xNome(Razão social ou nome do emitente) - Tamanho menor que o mínimo permitido [X]."));
    EXPECT_TRUE(TemAlerta(g, "TAG:<infAdic> ID:Z03/infCpl("));
    EXPECT_TRUE(TemAlerta(g, "- Tamanho maior que o máximo permitido [aaaa"));
    EXPECT_TRUE(TemAlerta(g, "TAG:<det nItem=\"1\"><prod> ID:I08/CFOP(Código fiscal de operações e prestações) - "
                             "Nenhum valor informado."));
    EXPECT_TRUE(TemAlerta(g, "TAG:<det nItem=\"1\"><prod> ID:I05/NCM(Código NCM) - Conteúdo inválido."));
    EXPECT_TRUE(TemAlerta(g, "TAG:<dest> ID:E02/CNPJ(CNPJ) - Conteúdo inválido."));
    EXPECT_TRUE(TemAlerta(g, "TAG:<retirada> ID:F02-F02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."));
    EXPECT_TRUE(TemAlerta(g, "TAG:<transp> ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo "
                             "permitido - Máximo 5."));
    EXPECT_TRUE(TemAlerta(g, "TAG:<cobr> ID:Y07/dup(Numero do item) - Número de ocorrências maior que o máximo "
                             "permitido - Máximo 120."));
    EsperarCompleto(xml);
    EXPECT_EQ(Ocorrencias(xml, "<reboque>"), 6u);
    EXPECT_EQ(Ocorrencias(xml, "<dup>"), 122u);
    EXPECT_TRUE(Contem(xml, "<natOp/>"));
    EXPECT_TRUE(Contem(xml, "<CFOP/>"));
    // The full length proves that a value over its maximum is reported but never cut.
    EXPECT_EQ(Elemento(xml, "infCpl").size(), 5001u);
}

// Indented notes sign and verify too: SignedInfo keeps the form it was
// signed in.
TEST_F(Escrita, IndentedNFCeStillVerifiesAfterRewriting) {
    TNFe nfce;
    teste::NotaNFCe(nfce);
    TNFeW wr(nfce);
    wr.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    wr.Gerador.Opcoes.IdentarXML = true;
    const std::string x = teste::AssinarNota(nfce, wr, Certificado());
    EXPECT_TRUE(Contem(x, "\r\n   <infNFe versao=\"4.00\""));
    // The note is indented, yet SignedInfo and its first child stay adjacent. White space inside
    // SignedInfo is part of the bytes that the signature value covers, so a line break put there
    // after signing would spoil the verification.
    EXPECT_TRUE(Contem(x, "<SignedInfo><CanonicalizationMethod"));
    const auto v = xml::VerificarAssinaturaXml(x);
    EXPECT_TRUE(v.Valida) << v.Erro;
    EXPECT_TRUE(SchemaNFe()->Validate(x));
}

TEST_F(Escrita, MunicipalitiesCompletedFromTheCityTable) {
    const std::string dir = xml::teste::PastaTeste("nfew-ibge");
    // One city for each line: code, name and state separated by semicolons. The two notes'
    // addresses use it both ways, one giving the name and lacking the code, the other giving the
    // code and lacking name and state.
    xml::teste::GravarArquivo(dir + "/REZoIBGE.txt", "3509502;Campinas;SP\n3304557;Rio de Janeiro;RJ\n");
    TNFe nfe;
    teste::NotaUmItem(nfe);
    nfe.Emit.EnderEmit.cMun = 0;
    nfe.Emit.EnderEmit.xMun = "Campinas";
    nfe.Dest.EnderDest.cMun = 3304557;
    nfe.Dest.EnderDest.xMun.clear();
    nfe.Dest.EnderDest.UF.clear();
    ajuste = [&dir](TNFeW& wr) {
        wr.Opcoes.NormatizarMunicipios = true;
        wr.Opcoes.PathArquivoMunicipios = dir;
    };
    const std::string x = Escrever(nfe);
    EXPECT_TRUE(Contem(Grupo(x, "enderEmit"), "<cMun>3509502</cMun><xMun>Campinas</xMun><UF>SP</UF>"));
    EXPECT_TRUE(Contem(Grupo(x, "enderDest"), "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF>"));
    // Without the option the model's values are written as held.
    ajuste = [](TNFeW&) {};
    // The same note is written again and its code is still 0, so the completed values went into
    // the text and not into the model.
    EXPECT_TRUE(Contem(Grupo(Escrever(nfe), "enderEmit"), "<cMun>0</cMun><xMun>Campinas</xMun>"));
}

TEST_F(Escrita, PickUpAndDeliveryPlaces) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    // A country of zero counts as Brazil. Were it taken for a foreign one, the pick-up place would
    // lose its municipality, as happens further down.
    nfe.Emit.EnderEmit.cPais = 0;   // not filled: the issuer is in Brazil
    static_cast<TEndereco&>(nfe.Retirada) = nfe.Dest.EnderDest;
    nfe.Retirada.CNPJCPF.clear();
    static_cast<TEndereco&>(nfe.Entrega) = nfe.Dest.EnderDest;
    nfe.Entrega.CNPJCPF = "11222333000181";
    // A number of the right length that is no municipality. The alert must name the delivery
    // field, G07, and not its twin in the pick-up group, which has a good code.
    nfe.Entrega.cMun = 1234567;
    std::string x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "<retirada><CNPJ/><xLgr>"));
    EXPECT_TRUE(Contem(Grupo(x, "retirada"), "<cMun>3509502</cMun><xMun>Campinas</xMun><UF>SP</UF>"));
    EXPECT_TRUE(TemAlerta(w->Gerador, "TAG:<entrega> ID:G07/cMun(Código do município) - Conteúdo inválido."));
    EXPECT_FALSE(TemAlerta(w->Gerador, "ID:F07"));
    // Only the issuer's country changes, and the municipality, name and state written for the
    // pick-up place become those used for abroad. The place follows the issuer and not its own
    // address.
    nfe.Emit.EnderEmit.cPais = 2496;
    x = Escrever(nfe);
    EXPECT_TRUE(Contem(Grupo(x, "retirada"), "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"));
}

TEST_F(Escrita, SignatureOptions) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    // What each option does with a note that has no signature yet: the group is then either left
    // out or written with empty values to be filled later.
    const std::pair<TpcnTagAssinatura, bool> semAssinatura[] = {
        {taSempre, true}, {taNunca, false}, {taSomenteSeAssinada, false}, {taSomenteParaNaoAssinada, true}};
    for (const auto& [opcao, escreve] : semAssinatura) {
        ajuste = [opcao](TNFeW& wr) { wr.Opcoes.GerarTagAssinatura = opcao; };
        EXPECT_EQ(Contem(Escrever(nfe), "<Signature "), escreve) << int(opcao);
    }
    // These three values make the note count as signed, so the default option writes the group,
    // and the option for unsigned notes, tried at the end, leaves it out.
    nfe.signature.DigestValue = "ZGlnZXN0";
    nfe.signature.SignatureValue = "c2lnbmF0dXJl";
    nfe.signature.X509Certificate = "Y2VydA==";
    ajuste = [](TNFeW&) {};
    const std::string x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "<DigestValue>ZGlnZXN0</DigestValue></Reference></SignedInfo><SignatureValue>c2lnbmF0dXJl"
                          "</SignatureValue><KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate>"));
    // The writer puts the reference into the model as well, derived from the note's identifier, so
    // it need not be filled by hand and cannot disagree with the Id attribute.
    EXPECT_EQ(nfe.signature.URI, "#" + nfe.infNFe.IdCompleto());
    ajuste = [](TNFeW& wr) { wr.Opcoes.GerarTagAssinatura = taSomenteParaNaoAssinada; };
    EXPECT_FALSE(Contem(Escrever(nfe), "<Signature "));
}

TEST_F(Escrita, KeyIdAndRandomCodeStayStable) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    // Zero asks the writer to draw a code. The code goes into the model, as the assertions below
    // show, and the key, the identifier and the check digit follow from it.
    nfe.Ide.cNF = 0;
    const std::string x1 = Escrever(nfe);
    const std::string chave = w->ChaveNFe();
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    EXPECT_EQ(nfe.infNFe.IdCompleto(), "NFe" + chave);
    EXPECT_EQ(nfe.Ide.cNF, ExtrairCodigoNumericoChave(chave));
    EXPECT_EQ(nfe.Ide.cDV, ExtrairDigitoChave(chave));
    EXPECT_NE(nfe.Ide.cNF, 0);
    EXPECT_TRUE(Contem(x1, "<infNFe versao=\"4.00\" Id=\"NFe" + chave + "\">"));
    // The key has 44 digits: the eight from position 35 are the code and the last is the check
    // digit. The comparison is made as text because the code may start with zeros.
    EXPECT_EQ(Elemento(x1, "cNF"), chave.substr(35, 8));
    // The code in the model is no longer zero, so nothing new is drawn and the second text equals
    // the first. Drawing again would give the note another key.
    w->GerarXml();
    EXPECT_EQ(w->Gerador.ArquivoFormatoXML(), x1);
}

TEST_F(Escrita, LayoutVersions) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    nfe.infNFe.Versao = 3.1;
    std::string x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "versao=\"3.10\""));
    EXPECT_EQ(Elemento(x, "indPag"), "0");
    EXPECT_TRUE(Contem(x, "<dhEmi>2026-12-15T10:30:00-03:00</dhEmi>"));
    EXPECT_TRUE(Contem(x, "<indFinal>0</indFinal>"));
    EXPECT_TRUE(Contem(x, "<cEAN/>"));   // no "SEM GTIN" before 4.00
    EXPECT_FALSE(Contem(x, "<pag>"));    // an NF-e of 3.10 has no payment group
    EXPECT_TRUE(Contem(x, "<vUnCom>11.5000000000</vUnCom>"));

    // The date and the time are separate fields in this layout. The two alternatives allow the
    // exit time to be present or not.
    nfe.infNFe.Versao = 2;
    x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "<dEmi>2026-12-15</dEmi><dSaiEnt>2026-12-15</dSaiEnt><hSaiEnt>00:00:00</hSaiEnt>") ||
                Contem(x, "<dEmi>2026-12-15</dEmi><dSaiEnt>2026-12-15</dSaiEnt>"));
    EXPECT_FALSE(Contem(x, "dhEmi"));
    // Writing in the old layout sets this field in the model, where it stays for the later
    // writings of the same note. That is why the order of the versions in this test matters.
    EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);

    nfe.infNFe.Versao = 4;
    x = Escrever(nfe);
    EXPECT_FALSE(Contem(x, "<indPag>1</indPag><mod>"));
    EXPECT_EQ(nfe.Det[0].Prod.cEAN, "SEM GTIN");
}

TEST_F(Escrita, RecipientRules) {
    TNFe nfce;
    teste::NotaNFCe(nfce);
    std::string x = Escrever(nfce);
    EXPECT_FALSE(Contem(x, "<dest>"));
    // Only item number 1 of an NFC-e in the test environment is renamed.
    EXPECT_EQ(Ocorrencias(x, "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"), 1u);
    EXPECT_TRUE(Contem(x, "<xProd>REFRIGERANTE 2L</xProd>"));

    TNFe nfe;
    teste::NotaUmItem(nfe);
    // An NF-e must have a recipient, so an empty one still yields the group, with a CNPJ of zeros
    // and the fixed name of the test environment. In the NFC-e above the whole group is left out.
    nfe.Dest = TDest();
    x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "<dest><CNPJ>00000000000000</CNPJ><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM "
                          "VALOR FISCAL</xNome><enderDest>"));

    TNFe ex;
    teste::NotaExportacao(ex);
    // A recipient abroad without a document still gets the element, empty, because the schema
    // wants one of the three identifications there.
    ex.Dest.idEstrangeiro.clear();
    x = Escrever(ex);
    EXPECT_TRUE(Contem(x, "<dest><idEstrangeiro/>"));
    EXPECT_TRUE(Contem(x, "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"));
}

TEST_F(Escrita, ReferencesAndOccurrenceLimits) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    auto& ecf = nfe.Ide.NFref.New();
    ecf.RefECF.modelo = ECFModRef2D;
    ecf.RefECF.nECF = "7";
    ecf.RefECF.nCOO = "1234";
    // The pointer w is null until Escrever runs, so each reference gets the 44 ones. With the ECF
    // before them that makes 1000, one more than allowed.
    for (int i = 0; i < 999; ++i) nfe.Ide.NFref.New().refNFe = w ? "" : std::string(44, '1');
    const std::string x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "<refECF><mod>2D</mod><nECF>007</nECF><nCOO>001234</nCOO></refECF>"));
    EXPECT_EQ(Ocorrencias(x, "<NFref>"), 1000u);
    size_t limite = 0;
    for (const auto& a : w->Gerador.ListaDeAlertas)
        if (Contem(a, "ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o máximo "
                      "permitido - Máximo 999."))
            ++limite;
    // The limit is told once for the whole list and not for each reference beyond it.
    EXPECT_EQ(limite, 1u);
    EXPECT_TRUE(TemAlerta(w->Gerador, "ID:B13/refNFe"));   // 44 ones is no valid key
}

TEST_F(Escrita, SupplementSignatureAndProtocol) {
    TNFe nfce;
    teste::NotaNFCe(nfce);
    nfce.infNFeSupl.qrCode = std::string(120, 'q');
    nfce.infNFeSupl.urlChave = "https://nfce.fazenda.sp.gov.br/consulta";
    // An unsigned note written with this option has an empty digest but already carries the
    // reference to its own key. The supplement has to come between infNFe and the signature.
    ajuste = [](TNFeW& wr) { wr.Opcoes.GerarTagAssinatura = taSempre; };
    std::string x = Escrever(nfce);
    EXPECT_TRUE(Contem(x, "<qrCode><![CDATA[" + std::string(120, 'q') + "]]></qrCode>"));
    EXPECT_TRUE(Contem(x, "<DigestValue></DigestValue>"));
    EXPECT_TRUE(Contem(x, "<Reference URI=\"#NFe" + w->ChaveNFe() + "\">"));
    EXPECT_TRUE(Contem(x, "</infNFeSupl><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));

    TNFe nfe;
    teste::NotaUmItem(nfe);
    // The protocol number is what marks the note as authorised: the note is then wrapped in
    // nfeProc, which carries the version, and followed by protNFe.
    nfe.procNFe.nProt = "135260000012345";
    nfe.procNFe.tpAmb = taHomologacao;
    nfe.procNFe.verAplic = "SP_NFE_PL009";
    nfe.procNFe.chNFe = "35261212345678000195550010000010011202411303";
    nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2026, 12, 15, 10, 31, 0, 0);
    nfe.procNFe.digVal = "abc=";
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
    ajuste = [](TNFeW&) {};
    x = Escrever(nfe);
    EXPECT_TRUE(x.starts_with("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns="));
    EXPECT_TRUE(x.ends_with("</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009</verAplic>"
                            "<chNFe>35261212345678000195550010000010011202411303</chNFe><dhRecbto>2026-12-15T10:31:00-03:00"
                            "</dhRecbto><nProt>135260000012345</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>"
                            "Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>"));
    EXPECT_FALSE(Contem(x, "<Signature"));   // not signed: no Signature by default
}

TEST_F(Escrita, ItemAndProductRules) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    auto& p = nfe.Det[0].Prod;
    // A CFOP of an import calls for the II group even when the model has nothing to put in it, so
    // the amounts are written as zeros.
    p.CFOP = "3102";
    auto& di = p.DI.New();
    di.nDi = "1";
    di.xLocDesemb = "SANTOS";
    di.UFDesemb = "SP";
    // By sea the freight surcharge field is written even at zero. The second declaration, by air,
    // goes straight on to the next field.
    di.tpViaTransp = tvMaritima;
    auto& di2 = p.DI.New();
    di2.nDi = "2";
    di2.xLocDesemb = "GUARULHOS";
    di2.UFDesemb = "SP";
    di2.tpViaTransp = tvAerea;
    p.med.New().cProdANVISA = "1234567890123";
    p.med.New().cProdANVISA = "ISENTO";
    auto& det2 = teste::AdicionarItem(nfe);
    // Both items now say 1, and both det groups are written so: the attribute comes from the
    // product's own number and not from its place in the list.
    det2.Prod.nItem = 1;   // the attribute is the item's own number
    det2.Prod.comb.cProdANP = 210203001;
    det2.Prod.comb.descANP = "GLP";
    // A full hundred is written as 100.00, while other percentages in the same group have four
    // places, zero among them.
    det2.Prod.comb.pGLP = rtl::Currency(100);
    det2.Prod.comb.pGNn = rtl::Currency::FromDouble(62.5);
    det2.Prod.comb.UFcons = "SP";
    const std::string x = Escrever(nfe);
    EXPECT_EQ(Ocorrencias(x, "<det nItem=\"1\">"), 2u);
    EXPECT_TRUE(Contem(x, "<tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM>"));
    EXPECT_TRUE(Contem(x, "<tpViaTransp>4</tpViaTransp><tpIntermedio>"));
    // An import CFOP always gets II, with four zero amounts.
    EXPECT_TRUE(Contem(x, "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"));
    EXPECT_TRUE(TemAlerta(w->Gerador, "ID:K01/med(Numero do item) - Número de ocorrências maior que o máximo "
                                      "permitido - Máximo 1."));
    EXPECT_TRUE(Contem(x, "<pGLP>100.00</pGLP><pGNn>62.5000</pGNn><pGNi>0.0000</pGNi><vPart>0.00</vPart>"));
    EXPECT_FALSE(Contem(x, "<encerrante>"));
}

// The presumed credits of an item: their values are money, written with two
// places and read back to the cent.
TEST_F(Escrita, PresumedCreditsAreMoney) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    auto& p = nfe.Det[0].Prod;
    p.cBenef = "SP123456";
    // Chosen because 0.29 has no exact double: multiplied by 100 and truncated it gives 28. A path
    // that went through doubles without rounding would lose a cent here.
    const rtl::Currency valores[] = {rtl::Currency::FromDouble(0.29), rtl::Currency::FromDouble(1234567.89)};
    for (const rtl::Currency& v : valores) {
        auto& c = p.CredPresumido.New();
        c.cCredPresumido = "SP654321";
        c.pCredPresumido = 1.5;
        c.vCredPresumido = v;
    }
    const std::string x = Escrever(nfe);
    EXPECT_EQ(Ocorrencias(x, "<gCred><cCredPresumido>SP654321</cCredPresumido><pCredPresumido>"), 2u) << x;
    EXPECT_TRUE(Contem(x, "<vCredPresumido>0.29</vCredPresumido></gCred>"));
    EXPECT_TRUE(Contem(x, "<vCredPresumido>1234567.89</vCredPresumido></gCred>"));
    // Reading the text back and comparing the amounts exactly shows that writer and reader agree
    // on the field and on its scale.
    TNFe lida;
    TNFeR r(lida);
    ASSERT_TRUE(r.LerXml(x));
    const auto& creditos = lida.Det[0].Prod.CredPresumido;
    ASSERT_EQ(creditos.Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(creditos[i].vCredPresumido, valores[i]);
}

TEST_F(Escrita, IcmsGroups) {
    // The preparation gets the note as well as the tax, since the issuer's regime lies outside the
    // tax and decides between the CST and the CSOSN groups. The last field defaults to the 4.00
    // layout.
    struct Caso {
        const char* nome;
        std::function<void(TNFe&, TICMS&)> preparar;
        const char* esperado;
        double versao = 4;
    };
    // Clears the amounts but keeps the two codes, so it must come after the code is chosen and
    // before any amount is set. The calculation mode it leaves appears as 3 in the expected texts.
    auto zerar = [](TICMS& i) {
        const auto cst = i.CST;
        const auto csosn = i.CSOSN;
        i = TICMS();
        i.CST = cst;
        i.CSOSN = csosn;
        i.modBC = dbiValorOperacao;
    };
    const Caso casos[] = {
        {"simples com cst60 usa CSOSN", [](TNFe& n, TICMS& i) { n.Emit.CRT = crtSimplesNacional; i.CST = cst60; i.CSOSN = csosn102; },
         "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"},
        {"simples com cst61 monofasico", [&](TNFe& n, TICMS& i) { n.Emit.CRT = crtSimplesNacional; i.CST = cst61; zerar(i); },
         "<ICMS><ICMS61><orig>0</orig><CST>61</CST><qBCMonoRet>0.0000</qBCMonoRet><adRemICMSRet>0.0000</adRemICMSRet>"
         "<vICMSMonoRet>0.00</vICMSMonoRet></ICMS61></ICMS>"},
        {"cst40 sem desoneracao 3.10", [&](TNFe&, TICMS& i) { i.CST = cst40; zerar(i); },
         "<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>", 3.1},
        {"cst60 forcado 938", [&](TNFe&, TICMS& i) { i.CST = cst60; zerar(i); },
         "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST><vICMSSubstituto>0.00"
         "</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>"},
        {"cst90 vazio", [&](TNFe&, TICMS& i) { i.CST = cst90; zerar(i); },
         "<ICMS><ICMS90><orig>0</orig><CST>90</CST></ICMS90></ICMS>"},
        {"cstRep60 3.10", [&](TNFe&, TICMS& i) {
             i.CST = cstRep60; zerar(i);
             i.vBCSTRet = 1; i.vICMSSTRet = 2; i.vBCSTDest = 3; i.vICMSSTDest = 4; },
         "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>1.00</vBCSTRet><vICMSSTRet>2.00</vICMSSTRet>"
         "<vBCSTDest>3.00</vBCSTDest><vICMSSTDest>4.00</vICMSSTDest></ICMS60></ICMS>", 3.1},
        {"cst51 sem modBC", [&](TNFe&, TICMS& i) { i.CST = cst51; zerar(i); i.modBC = dbiNenhum; },
         "<ICMS><ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
         "<vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51></ICMS>"},
        {"cstPart10 sem UFST", [&](TNFe&, TICMS& i) { i.CST = cstPart10; zerar(i); },
         "<ICMS><ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
         "<vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST>"
         "</ICMSPart></ICMS>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        teste::NotaUmItem(nfe);
        nfe.infNFe.Versao = c.versao;
        c.preparar(nfe, nfe.Det[0].Imposto.ICMS);
        // Applied to each case, not just to the one named after it: the exact comparison that
        // follows also shows that the groups of the other codes gain no field from it.
        ajuste = [](TNFeW& wr) { wr.Opcoes.ForcarGerarTagRejeicao938 = fgtSempre; };
        const std::string x = Escrever(nfe);
        EXPECT_EQ(Grupo(x, "ICMS"), c.esperado);
    }
    // pMVAST: two decimals in ICMS90, four in ICMS10.
    for (auto cst : {cst90, cst10}) {
        TNFe nfe;
        teste::NotaUmItem(nfe);
        auto& i = nfe.Det[0].Imposto.ICMS;
        i.CST = cst;
        // Four significant decimals make the difference visible: the same margin reads 40.12 in
        // one group and 40.1234 in the other.
        i.pMVAST = rtl::Currency::FromDouble(40.1234);
        ajuste = [](TNFeW&) {};
        EXPECT_EQ(Elemento(Escrever(nfe), "pMVAST"), cst == cst90 ? "40.12" : "40.1234");
    }
    // Effective ICMS forced only for a final consumer.
    for (auto final : {cfNao, cfConsumidorFinal}) {
        TNFe nfe;
        teste::NotaUmItem(nfe);
        nfe.Ide.indFinal = final;
        auto& i = nfe.Det[0].Imposto.ICMS;
        i.CST = cst60;
        zerar(i);
        ajuste = [](TNFeW& wr) { wr.Opcoes.ForcarGerarTagRejeicao906 = fgtSempre; };
        EXPECT_EQ(Contem(Escrever(nfe), "<pRedBCEfet>0.0000</pRedBCEfet>"), final == cfConsumidorFinal);
    }
}

TEST_F(Escrita, OtherItemTaxes) {
    TNFe nfce;
    teste::NotaNFCe(nfce);
    auto& pis = nfce.Det[0].Imposto.PIS;
    // All amounts at zero. For a taxed code an NFC-e leaves the whole group out, while the code
    // that needs no amounts is written, which is why the text has a single PIS. The NF-e further
    // down writes the same zeros.
    pis = TPIS();
    pis.CST = pis01;
    nfce.Det[1].Imposto.PIS = TPIS();
    nfce.Det[1].Imposto.PIS.CST = pis07;
    std::string x = Escrever(nfce);
    EXPECT_EQ(Ocorrencias(x, "<PIS>"), 1u);
    EXPECT_TRUE(Contem(x, "<PIS><PISNT><CST>07</CST></PISNT></PIS>"));

    TNFe nfe;
    teste::NotaUmItem(nfe);
    auto& imp = nfe.Det[0].Imposto;
    imp.PIS = TPIS();
    imp.IPI = TIPI();
    imp.IPI.CST = ipi00;
    imp.IPI.vIPI = rtl::Currency(1);
    // Percentage and quantity are both filled, and they exclude each other. The writer puts down
    // one group for each way and records an alert, rather than choosing for the user.
    imp.PISST.vBc = rtl::Currency(10);
    imp.PISST.pPis = rtl::Currency(1);
    imp.PISST.qBCProd = rtl::Currency(2);
    imp.PISST.vAliqProd = rtl::Currency(3);
    imp.COFINS = TCOFINS();
    imp.COFINS.CST = cof99;
    imp.COFINS.qBCProd = rtl::Currency(5);
    imp.COFINS.vAliqProd = rtl::Currency(1);
    nfe.Det[0].pDevol = rtl::Currency(50);
    nfe.Det[0].obsCont.xCampo = std::string(25, 'c');
    nfe.Det[0].obsCont.xTexto = "observação";
    x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"));
    EXPECT_TRUE(Contem(x, "<cEnq>999</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>1.00</vIPI>"));
    // The default code went into the model too, so the model and the text agree after the writing.
    EXPECT_EQ(imp.IPI.cEnq, "999");
    EXPECT_EQ(Ocorrencias(x, "<PISST>"), 2u);
    EXPECT_TRUE(TemAlerta(w->Gerador, "ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser "
                                      "informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."));
    EXPECT_TRUE(Contem(x, "<COFINSOutr><CST>99</CST><qBCProd>5.0000</qBCProd><vAliqProd>1.0000</vAliqProd>"));
    EXPECT_FALSE(TemAlerta(w->Gerador, "COFINSOutr"));
    EXPECT_TRUE(Contem(x, "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>0.00</vIPIDevol></IPI></impostoDevol>"));
    EXPECT_TRUE(Contem(x, "<obsItem><obsCont xCampo=\"" + std::string(25, 'c') + "\"><xTexto>observacao</xTexto>"));
    EXPECT_TRUE(TemAlerta(w->Gerador, "ID:VA03/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido."));

    // IPI not taxed: only with the option.
    nfe.Det[0].Imposto.IPI = TIPI();
    nfe.Det[0].Imposto.IPI.CST = ipi53;
    x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"));
    ajuste = [](TNFeW& wr) { wr.Opcoes.GerarTagIPIparaNaoTributado = false; };
    x = Escrever(nfe);
    EXPECT_FALSE(Contem(x, "<IPI><cEnq>"));
}

TEST_F(Escrita, ServiceItemAndRegistrations) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    // Filling this group makes the item a service, and the ICMS group then disappears from its
    // taxes.
    auto& is = nfe.Det[0].Imposto.ISSQN;
    is.cListServ = "14.01";
    is.vBC = rtl::Currency(100);
    is.vAliq = rtl::Currency(5);
    is.vISSQN = rtl::Currency(5);
    is.cMunFG = 3550308;
    nfe.Emit.IE.clear();
    ajuste = [](TNFeW& wr) {
        wr.Opcoes.ValidarListaServicos = true;
        wr.Opcoes.ValidarInscricoes = true;
    };
    const std::string x = Escrever(nfe);
    const std::string imposto = Grupo(x, "imposto");
    EXPECT_FALSE(Contem(imposto, "<ICMS>"));
    EXPECT_TRUE(Contem(imposto, "<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308"
                                "</cMunFG><cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo>"
                                "</ISSQN>")) << imposto;
    // The expectation asks the same function about the code without its point, so the test holds
    // whether or not the table has that service.
    EXPECT_EQ(TemAlerta(w->Gerador, "ID:U06/cListServ"), !ValidarItemListaServico(1401));
    EXPECT_TRUE(TemAlerta(w->Gerador, "TAG:<emit> ID:C17/IE(Inscrição Estadual do emitente) - Nenhum valor informado."));
    EXPECT_TRUE(Contem(x, "<IE/>"));
}

TEST_F(Escrita, TotalsTransportBillingPaymentAndClosing) {
    TNFe nfe;
    teste::NotaUmItem(nfe);
    nfe.Total.ICMSTot.qBCMono = rtl::Currency::FromDouble(12.3456);
    // An amount withheld does not by itself make the totals of services worth writing: the group
    // is still left out.
    nfe.Total.ISSQNtot.vISSRet = rtl::Currency(3);
    nfe.Cobr.Fat = TFat();
    nfe.Cobr.Fat.nFat = "123";
    nfe.Cobr.Dup.Clear();
    // The CFOP alone is enough for the whole transport withholding group to be written, with its
    // amounts at zero and an alert for the municipality that was not given.
    nfe.Transp.retTransp.CFOP = "5353";
    // The two lists of observations differ: the leading blanks of the field's name are dropped for
    // the fisco's and kept for the taxpayer's.
    nfe.InfAdic.obsFisco.New().xCampo = "  Campo";
    nfe.InfAdic.obsFisco[0].xTexto = "texto";
    nfe.InfAdic.obsCont[0].xCampo = "  Campo";
    nfe.infIntermed.CNPJ = "12345678000195";
    auto& pr = nfe.InfAdic.procRef.New();
    pr.nProc = "123";
    pr.tpAto = taNenhum;
    ajuste = [](TNFeW& wr) {
        // The identifier is padded to two digits. The hash is computed from the code joined with
        // this note's key, so it can be checked only after the writing. Its 28 characters are the
        // base64 of the 20 bytes of a SHA-1.
        wr.IdCSRT = 1;
        wr.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    };
    std::string x = Escrever(nfe);
    EXPECT_EQ(Elemento(x, "qBCMono"), "12.35");
    EXPECT_FALSE(Contem(x, "<ISSQNtot>"));
    EXPECT_FALSE(Contem(x, "<retTrib>"));
    EXPECT_TRUE(Contem(x, "<fat><nFat>123</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq></fat>"));
    EXPECT_TRUE(Contem(x, "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet><vICMSRet>"
                          "0.00</vICMSRet><CFOP>5353</CFOP><cMunFG>0</cMunFG></retTransp>"));
    EXPECT_TRUE(TemAlerta(w->Gerador, "ID:X17/cMunFG(Código do Município FG) - Conteúdo inválido."));
    EXPECT_TRUE(Contem(x, "<obsCont xCampo=\"  Campo\">"));
    EXPECT_TRUE(Contem(x, "<obsFisco xCampo=\"Campo\">"));
    EXPECT_TRUE(Contem(x, "<procRef><nProc>123</nProc><indProc>0</indProc></procRef>"));
    EXPECT_TRUE(Contem(x, "<infIntermed><CNPJ>12345678000195</CNPJ><idCadIntTran/></infIntermed>"));
    EXPECT_TRUE(TemAlerta(w->Gerador, "ID:YB03/idCadIntTran("));
    EXPECT_EQ(Elemento(x, "idCSRT"), "01");
    EXPECT_EQ(Elemento(x, "hashCSRT"), CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", w->ChaveNFe()));
    EXPECT_EQ(Elemento(x, "hashCSRT").size(), 28u);
    EXPECT_FALSE(Contem(x, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));

    // Replacing the hook also drops the technical responsible's code, because each writing starts
    // with a new writer and those fields belong to the writer and not to the note.
    ajuste = [](TNFeW& wr) { wr.Opcoes.CamposFatObrigatorios = false; };
    x = Escrever(nfe);
    EXPECT_TRUE(Contem(x, "<fat><nFat>123</nFat></fat>"));
    EXPECT_FALSE(Contem(x, "<idCSRT>"));

    // Layout 3.10: an NFC-e gets one pag per payment and no change.
    TNFe nfce;
    teste::NotaNFCe(nfce);
    nfce.infNFe.Versao = 3.1;
    ajuste = [](TNFeW&) {};
    x = Escrever(nfce);
    EXPECT_EQ(Ocorrencias(x, "<pag>"), 2u);
    EXPECT_FALSE(Contem(x, "vTroco"));
    EXPECT_FALSE(Contem(x, "<detPag>"));
}

}  // namespace
}  // namespace quarv
