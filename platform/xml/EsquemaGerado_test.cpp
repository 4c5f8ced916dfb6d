// The patterns of the generated schemas that are checked by their shape
// rather than by their automaton.
#include <gtest/gtest.h>

#include <random>
#include <cstring>
#include <string>
#include <vector>

#include "platform/xml/EsquemaGerado.h"
#include "platform/xml/Schema.h"
#include "platform/xml/XmlInternal.h"

#include <sys/mman.h>
#include <unistd.h>

namespace xml {
namespace {

using gerado::TForma;
using gerado::TPadrao;

// The generated validator's refusals of a text it must refuse, one a line.
std::string Recusas(const TXmlSchema& schema, const std::string& xml) {
    std::vector<std::string> erros;
    EXPECT_FALSE(schema.Validate(xml, &erros, TValidadorXml::Gerado));
    std::string todos;
    for (const auto& e : erros) todos += e + "\n";
    return todos;
}

const TPadrao* PadraoDoTexto(std::string_view texto) {
    for (const gerado::TEsquema* e : detail::EsquemasGerados())
        for (uint16_t i = 0; i < e->nPadroes; ++i)
            if (e->padroes[i].texto == texto) return &e->padroes[i];
    return nullptr;
}

// The values most notes hold take a shape; a pattern that means a little more
// than any shape keeps its automaton.
TEST(PadroesGerados, ShapesTakenWhereThePatternMeansExactlyThat) {
    const struct {
        const char* padrao;
        TForma forma;
    } casos[] = {
        {"0|0\\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?", TForma::Decimal},
        {"0|0\\.[0-9]{1,10}|[1-9]{1}[0-9]{0,10}|[1-9]{1}[0-9]{0,10}(\\.[0-9]{1,10})?", TForma::Decimal},
        {"0\\.[0-9]{1}[1-9]{1}|0\\.[1-9]{1}[0-9]{1}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?", TForma::Decimal},
        {"0\\.[0-9]{2,4}|[1-9]{1}[0-9]{0,2}(\\.[0-9]{2,4})?", TForma::Decimal},
        {"SEM GTIN|[0-9]{0}|[0-9]{8}|[0-9]{12,14}", TForma::Digitos},
        {"[0-9]{2}|[0-9]{8}", TForma::Digitos},
        {"[0-9]{11}|[0-9]{13}|ISENTO", TForma::Digitos},
        {"[!-\u00ff]{1}[ -\u00ff]{0,}[!-\u00ff]{1}|[!-\u00ff]{1}", TForma::Texto},
        // 100 apart, digits beyond ASCII, a first digit of its own.
        {"0(\\.[0-9]{2,4})?|[1-9]{1}[0-9]{0,1}(\\.[0-9]{2,4})?|100(\\.0{2,4})?", TForma::Automato},
        {"\\d{3}", TForma::Automato},
        {"[1,2,3,5,6,7]{1}[0-9]{3}", TForma::Automato},
        {"NFe[0-9]{44}", TForma::Automato},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.padrao);
        const TPadrao* p = PadraoDoTexto(c.padrao);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(static_cast<int>(p->forma), static_cast<int>(c.forma));
    }
}

// A value at each edge of each shape, and many made at random from the
// characters the shapes tell apart: on every pattern of every generated
// schema the check by shape gives the automaton's verdict.
TEST(PadroesGerados, EveryShapeGivesTheAutomatonsVerdict) {
    std::vector<std::string> valores = {
        "", "0", "00", "0.", ".5", "5.", "0.0", "0.00", "0.01", "0.10", "0.000", "0.0001", "01", "10", "1.5",
        "1.50", "1.505", "1.5050", "1.50505", "-1", "+1", "1e5", "1,50", " 1", "1 ", "9999999999999.99",
        "99999999999999.99", "1000000000000", "10000000000000", "0." + std::string(31, '1'),
        "1." + std::string(32, '1'), std::string(63, '1'), std::string(64, '1'), "SEM GTIN", "SEM GTI",
        "SEM GTINS", "sem gtin", "ISENTO", "ISENTOS", "ISENT0", "12345678", "1234567", "1234567890123",
        "12345678901234", "123456789012345", "A", " ", "A ", " A", "A B", "A  B", "A\tB", "\tA", "A\x7f", "~",
        "\xc3\x81GUA", "\xc3\xbf", "\xc4\x80", "A\xe2\x80\x94" "B", "\xc3\x81 ", "12345678\xc2\xa0",
    };
    // Every length of digits, and of a whole part and a fraction.
    for (size_t n = 0; n < 66; ++n) {
        valores.push_back(std::string(n, '7'));
        valores.push_back("0" + std::string(n, '0'));
    }
    for (size_t a = 0; a < 16; ++a)
        for (size_t b = 0; b < 13; ++b) {
            valores.push_back(std::string(a, '7') + "." + std::string(b, '3'));
            valores.push_back("0." + std::string(b, '0') + (a % 2 ? "" : "4"));
        }
    std::mt19937 sorte(147);
    const std::string alfabeto[] = {"0", "1", "5", "9", ".", " ", "A", "-", "\xc3\xa9", "\xc4\x80"};
    for (int i = 0; i < 4000; ++i) {
        std::string v;
        const int n = std::uniform_int_distribution<int>(0, 18)(sorte);
        const int letras = i % 2 ? 5 : 10;  // half of them digits and points only
        for (int k = 0; k < n; ++k) v += alfabeto[std::uniform_int_distribution<int>(0, letras - 1)(sorte)];
        valores.push_back(v);
    }
    int formas[4] = {};
    for (const gerado::TEsquema* e : detail::EsquemasGerados())
        for (uint16_t i = 0; i < e->nPadroes; ++i) {
            const TPadrao& p = e->padroes[i];
            if (p.forma == TForma::Automato) continue;
            ++formas[static_cast<int>(p.forma)];
            int aceitos = 0;
            for (const std::string& v : valores) {
                const bool automato = detail::CasaPeloAutomato(p, v);
                aceitos += automato;
                ASSERT_EQ(detail::CasaPadrao(p, v), automato) << e->raiz << ": '" << p.texto << "' on '" << v << "'";
            }
            EXPECT_GT(aceitos, 0) << p.texto;
        }
    EXPECT_GT(formas[static_cast<int>(TForma::Digitos)], 0);
    EXPECT_GT(formas[static_cast<int>(TForma::Decimal)], 0);
    EXPECT_GT(formas[static_cast<int>(TForma::Texto)], 0);
}

// A byte that is not printable ASCII (a control character, DEL, a character
// beyond ASCII) at every place of a text of every length up to 24: the text
// shape gives the automaton's verdict, and a length counts characters, not
// bytes (natOp: 1 to 60 characters).
TEST(PadroesGerados, TextIsCheckedAndCountedWhereverItsFirstOtherByteFalls) {
    std::vector<const TPadrao*> textos;
    for (const gerado::TEsquema* e : detail::EsquemasGerados())
        for (uint16_t i = 0; i < e->nPadroes; ++i)
            if (e->padroes[i].forma == TForma::Texto) textos.push_back(&e->padroes[i]);
    ASSERT_FALSE(textos.empty());
    const char* const outros[] = {"\t", "\x01", "\x1f", "\x7f", "\xc3\xa9", "\xe2\x80\x94"};
    for (size_t n = 1; n <= 24; ++n)
        for (size_t i = 0; i < n; ++i)
            for (const char* outro : outros) {
                const std::string v = std::string(i, 'A') + outro + std::string(n - 1 - i, 'B');
                for (const TPadrao* p : textos)
                    ASSERT_EQ(detail::CasaPadrao(*p, v), detail::CasaPeloAutomato(*p, v)) << p->texto << " '" << v << "'";
            }
    auto schema = TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
    ASSERT_TRUE(schema->TemValidadorGerado());
    for (size_t n : {59, 60, 61})
        for (size_t i = 0; i < n; i += 7) {
            const std::string natOp = std::string(i, 'A') + "\xc3\xa9" + std::string(n - 1 - i, 'B');
            const std::string xml = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
                                    std::string(44, '3') + "\"><ide><cUF>35</cUF><cNF>12345678</cNF><natOp>" + natOp +
                                    "</natOp></ide></infNFe></NFe>";
            const std::string todos = Recusas(*schema, xml);  // ide ends early
            EXPECT_EQ(todos.find("/natOp: o valor") == std::string::npos, n <= 60) << n << " " << i << "\n" << todos;
            if (n > 60) {
                EXPECT_NE(todos.find("tem 61 caracteres, mais que o máximo de 60"), std::string::npos) << todos;
            }
        }
}

// The URIs a signature names (its algorithms, its reference) are parsed once
// and then known on this thread; one that does not parse is refused each time.
TEST(PadroesGerados, UrisAcceptedAreKnownAfterwardAndRefusedOnesRefusedEachTime) {
    auto schema = TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
    ASSERT_TRUE(schema->TemValidadorGerado());
    auto nota = [](const std::string& referencia) {
        const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
        return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
               std::string(44, '3') + "\"/><Signature xmlns=\"" + dsig +
               "\"><SignedInfo><CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
               "<SignatureMethod Algorithm=\"" + dsig + "rsa-sha1\"/><Reference URI=\"" + referencia +
               "\"><Transforms><Transform Algorithm=\"" + dsig + "enveloped-signature\"/></Transforms>"
               "<DigestMethod Algorithm=\"" + dsig + "sha1\"/><DigestValue>AAAA</DigestValue></Reference>"
               "</SignedInfo><SignatureValue>AAAA</SignatureValue></Signature></NFe>";
    };
    const std::string primeira = nota("#NFe" + std::string(44, '3'));
    Recusas(*schema, primeira);  // infNFe is empty
    const size_t antes = detail::UrisLidos();
    EXPECT_EQ(Recusas(*schema, primeira).find("URI"), std::string::npos);
    EXPECT_EQ(detail::UrisLidos(), antes);
    EXPECT_EQ(Recusas(*schema, nota("#NFe" + std::string(44, '4'))).find("URI"), std::string::npos);
    EXPECT_EQ(detail::UrisLidos(), antes + 1);
    for (int vez = 0; vez < 2; ++vez) {
        const std::string todos = Recusas(*schema, nota("http://[::1"));
        EXPECT_NE(todos.find("/Reference/@URI: o valor 'http://[::1' não é um URI válido"), std::string::npos) << todos;
        EXPECT_EQ(detail::UrisLidos(), antes + 2 + vez);
    }
}

// A collapsed value (the note's Id) with white space at every place: at
// either end it goes, inside it stays and breaks the pattern.
TEST(PadroesGerados, CollapsedValuesLoseWhiteSpaceOnlyAtTheirEnds) {
    auto schema = TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
    ASSERT_TRUE(schema->TemValidadorGerado());
    const std::string id = "NFe" + std::string(44, '3');
    for (const char* espaco : {" ", "\t", "  "})
        for (size_t i = 0; i <= id.size(); ++i) {
            const std::string valor = id.substr(0, i) + espaco + id.substr(i);
            const std::string xml = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"" +
                                    valor + "\"></infNFe></NFe>";
            const std::string todos = Recusas(*schema, xml);  // no content
            const bool noMeio = i > 0 && i < id.size();
            const std::string recusa = "/NFe/infNFe/@Id: o valor '" + id.substr(0, i) + " " + id.substr(i) + "'";
            EXPECT_EQ(todos.find(noMeio ? recusa : "/@Id") != std::string::npos, noMeio) << i << "\n" << todos;
        }
}

// A child is told by its whole name: one that shares the expected name's
// length and first eight bytes is still another element.
TEST(PadroesGerados, ChildrenAreToldByTheirWholeName) {
    auto schema = TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
    ASSERT_TRUE(schema->TemValidadorGerado());
    for (const char* filho : {"infNFeSupl", "infNFeSupX", "infNFeSup", "infNFeSupll", "InfNFeSupl"}) {
        const std::string xml = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
                                std::string(44, '3') + "\"/><" + filho + "/></NFe>";
        const std::string todos = Recusas(*schema, xml);
        const bool esperado = std::string_view(filho) == "infNFeSupl";
        EXPECT_EQ(todos.find("/NFe: o elemento '" + std::string(filho) + "' não é esperado") == std::string::npos,
                  esperado)
            << filho << "\n" << todos;
    }
    // And by its namespace: the signature's element, in its own or in the note's.
    for (const char* ns : {" xmlns=\"http://www.w3.org/2000/09/xmldsig#\"", "", " xmlns=\"urn:outro\""}) {
        const std::string xml = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
                                std::string(44, '3') + "\"/><Signature" + ns + "/></NFe>";
        const std::string todos = Recusas(*schema, xml);
        const bool proprio = std::string_view(ns).find("xmldsig") != std::string_view::npos;
        EXPECT_EQ(todos.find("/NFe: o elemento 'Signature'") == std::string::npos, proprio) << ns << "\n" << todos;
    }
}

// A value unique among its siblings is refused where it repeats in its own
// scope, however many values came before it, and only there: the note's item
// numbers are not among the signature's transforms.
TEST(PadroesGerados, UniqueValuesRepeatOnlyWithinTheirScope) {
    auto schema = TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
    ASSERT_TRUE(schema->TemValidadorGerado());
    auto itens = [](int n) {
        std::string r;
        for (int i = 1; i <= n; ++i) r += "<det nItem=\"" + std::to_string(i) + "\"/>";
        return r;
    };
    auto transformacoes = [](std::initializer_list<const char*> as) {
        std::string r = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod/>"
                        "<SignatureMethod/><Reference URI=\"\"><Transforms>";
        for (const char* a : as) r += "<Transform Algorithm=\"" + std::string(a) + "\"/>";
        return r + "</Transforms></Reference></SignedInfo></Signature>";
    };
    const struct {
        std::string det, assinatura;
        std::string repete;  // empty: none
    } casos[] = {
        {itens(3), transformacoes({"4", "5"}), ""},
        {itens(2) + "<det nItem=\"1\"/>", "", "o valor '1' do atributo 'nItem'"},
        {itens(40) + "<det nItem=\"3\"/>", "", "o valor '3' do atributo 'nItem'"},
        {itens(3), transformacoes({"1", "2"}), ""},
        {itens(3), transformacoes({"2", "2"}), "o valor '2' do atributo 'Algorithm'"},
    };
    for (const auto& c : casos) {
        const std::string xml = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
                                std::string(44, '3') + "\"><ide/><emit/>" + c.det + "<total/><transp/><pag/></infNFe>" +
                                c.assinatura + "</NFe>";
        const std::string todos = Recusas(*schema, xml);
        EXPECT_EQ(todos.find("se repete") != std::string::npos, !c.repete.empty()) << c.repete << "\n" << todos;
        if (!c.repete.empty()) {
            EXPECT_NE(todos.find(c.repete), std::string::npos) << todos;
        }
    }
}

// A text the library parses (an end tag that is not the open element's) is
// read within its bounds: it ends where the next page may not be read.
TEST(PadroesGerados, TextLeftToTheLibraryIsReadWithinItsBounds) {
    auto schema = TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
    ASSERT_TRUE(schema->TemValidadorGerado());
    const std::string xml = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
                            std::string(44, '3') + "\"><ide></infNFe></NFe>";
    const size_t pagina = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* m = mmap(nullptr, 2 * pagina, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    char* fim = static_cast<char*>(m) + pagina;
    ASSERT_EQ(mprotect(fim, pagina, PROT_NONE), 0);
    std::memcpy(fim - xml.size(), xml.data(), xml.size());
    std::vector<std::string> erros;
    EXPECT_FALSE(schema->Validate(std::string_view(fim - xml.size(), xml.size()), &erros, TValidadorXml::Gerado));
    EXPECT_FALSE(erros.empty());
    munmap(m, 2 * pagina);
}

}  // namespace
}  // namespace xml
