/*
 * Checks the Domínio layout from its dictionary to the bytes on disk. Each test gets a new layout
 * from the fixture; most call a record factory, set fields through the generated class and read
 * the result from the layout's current line. The first test looks at the dictionary and the
 * generated header's text instead, and the last one saves a file. The classifier a layout installs
 * is process-wide, so the fixture withdraws it after each test.
 */
#include "business/declarations/LayoutDominioC.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "business/declarations/TiposDominioC.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"

using namespace quarv;
using namespace quarv::dominio;
using rtl::Currency;

namespace {

// Binary mode keeps the CR LF pairs the saved file is compared with. A file that cannot be opened
// gives an empty string.
std::string Ler(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class LayoutDominio : public ::testing::Test {
protected:
    void SetUp() override { l = TLayoutDominioC::Create(); }
    void TearDown() override { SetDeclaracaoAtual(nullptr); }
    // The text between the k-th and the next delimiter of the current line.
    std::string Campo(int k) {
        // The line opens with a delimiter, so field k starts just after the k-th one, counted from
        // 1. In "|5120||||" field 1 runs from 1 to 5, and field 2 starts and ends at 6, which
        // gives an empty text. k must not go past the record's fields.
        const std::string linha = l->GetLinhaAtual();
        size_t i = 0;
        for (int n = 0; n < k; ++n) i = linha.find('|', i) + 1;
        return linha.substr(i, linha.find('|', i) - i);
    }
    std::shared_ptr<TLayoutDominioC> l;
};

}  // namespace

// The dictionary holds the layout's 74 records and 1,084 fields, the kinds in
// their published numbers; the generated classes give every field but one a
// getter and a setter.
TEST_F(LayoutDominio, TheDictionaryAndTheClassesFollowTheTable) {
    auto d = DicionarioDominio();
    ASSERT_EQ(d->Quantidade(), 74);
    int campos = 0;
    std::map<std::string, int> tipos;
    std::map<std::string, int> porRegistro;
    for (int i = 0; i < d->Quantidade(); ++i) {
        const auto& lista = d->Layout(i);
        campos += lista.Count();
        porRegistro[d->Codigo(i)] = lista.Count();
        EXPECT_EQ(lista.Get(0).GetNome(), "Identificacao");
        for (int k = 0; k < lista.Count(); ++k) ++tipos[lista.Get(k).GetTipo()];
    }
    EXPECT_EQ(campos, 1084);
    // The ten kinds add up to the 1084 fields counted above.
    EXPECT_EQ(tipos, (std::map<std::string, int>{{"X", 318}, {"N", 260}, {"D", 53}, {"$", 388}, {"3", 36},
                                                 {"4", 5}, {"2", 1}, {"5", 2}, {"6", 2}, {"C", 19}}));
    EXPECT_EQ(d->Codigo(0), "0000");
    EXPECT_EQ(d->Codigo(73), "5420");
    EXPECT_EQ(porRegistro["0100"], 78);
    EXPECT_EQ(porRegistro["5200"], 21);

    // 2n accessors per record of n fields, 0100 less its field 44.
    const std::string h = Ler(QUARV_DECLARATIONS_GERADOS "/TiposDominioC.h");
    std::regex classe(R"(class TRegistro(\d{4}) final)");
    // Counts the lines indented by four spaces that begin with "void Set" or with a one-word
    // return type and "Get", so the layout of the generated text matters here.
    std::regex acessor(R"(\n    (?:void Set|\S+ Get)\w+\()");
    int registros = 0;
    for (auto it = std::sregex_iterator(h.begin(), h.end(), classe); it != std::sregex_iterator(); ++it) {
        const std::string codigo = (*it)[1];
        const size_t inicio = it->position() + it->length();
        // A class body is cut from its name to the first "};" after it.
        const std::string corpo = h.substr(inicio, h.find("};", inicio) - inicio);
        const auto n = std::distance(std::sregex_iterator(corpo.begin(), corpo.end(), acessor), std::sregex_iterator());
        // Record 0100 with its 78 fields has 154 accessors, 5200 with 21 has 42.
        EXPECT_EQ(n, 2 * porRegistro[codigo] - (codigo == "0100" ? 2 : 0)) << codigo;
        ++registros;
    }
    EXPECT_EQ(registros, 74);
    EXPECT_NE(h.find("GetDataVistoNFTrasnfCredICMSMG"), std::string::npos);
}

TEST_F(LayoutDominio, ANewRecordIsBlankWithItsCode) {
    l->Registro0000();
    // One delimiter opens the line and one closes each field, so n fields make n + 1 of them:
    // three here for two fields, nineteen for the eighteen of 5100.
    EXPECT_EQ(l->GetLinhaAtual(), "|0000||");
    l->Registro5120();
    EXPECT_EQ(l->GetLinhaAtual(), "|5120||||");
    auto r = l->Registro5100();
    EXPECT_EQ(r.GetIdentificacao(), "5100");
    r.SetIdentificacao("5100");   // the same code again
    EXPECT_EQ(l->GetLinhaAtual(), "|5100" + std::string(18, '|'));
}

TEST_F(LayoutDominio, EachKindWritesItsText) {
    auto r = l->Registro0000();
    struct TCaso {
        std::string valor, escrito;
    };
    // A number of eleven digits gets three zeros on the left to fill fourteen; an empty value
    // becomes fourteen zeros, not an empty field.
    for (const TCaso& c : {TCaso{"12345678000195", "12345678000195"}, TCaso{"12345678909", "00012345678909"},
                           TCaso{"", "00000000000000"}}) {
        r.SetInscricao(c.valor);
        EXPECT_EQ(Campo(2), c.escrito);
    }
    EXPECT_THROW(r.SetInscricao("12.345.678/0001-95"), EDeclaracao);

    auto e = l->Registro5110();
    e.SetHistorico("AÇÃO|NOVA");
    EXPECT_EQ(Campo(7), "ACAO NOVA");
    e.SetHistorico("  ABC ");
    EXPECT_EQ(Campo(7), "ABC");
    for (const auto& [valor, escrito] : std::vector<std::pair<Currency, std::string>>{
             {Currency::FromDouble(1234.5), "1234,5"}, {Currency(0), "0"}, {Currency::FromDouble(-10.25), "-10,25"},
             {Currency(10), "10"}, {Currency::FromRaw(12345), "1,2345"}}) {
        // Raw 12345 is 1.2345, as Currency counts ten-thousandths.
        e.SetValor(valor);
        EXPECT_EQ(Campo(5), escrito);
    }
    EXPECT_EQ(e.GetValor(), Currency::FromRaw(12345));
    e.SetData(rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(Campo(2), "05/03/2024");
    EXPECT_EQ(e.GetData(), rtl::EncodeDate(2024, 3, 5));
    EXPECT_THROW(e.SetIdentificacao("51100"), EDeclaracao) << "width 4";

    // "C" keeps its text: record 0010's first C field.
    auto d = DicionarioDominio();
    const auto& p = d->Layout(d->IndiceDe("0010"));
    int c = 0;
    for (int k = 0; k < p.Count() && !c; ++k)
        if (p.Get(k).GetTipo() == "C") c = k + 1;
    if (c) {
        l->Registro0010();
        l->SetCampo(c, rtl::Variant("AÇÃO|NOVA"));
        EXPECT_EQ(Campo(c), "AÇÃO|NOVA");
    }
}

TEST_F(LayoutDominio, InscriptionAndCpfFields) {
    auto p = l->Registro0010();
    for (const auto& [valor, escrito] : std::vector<std::pair<std::string, std::string>>{
             {"123.456.789-P", "123456789P"}, {"  ISENTO ", "ISENTO"}, {"isento", ""}}) {
        // "isento" gives nothing: it is not the upper-case word and has neither digits nor "P".
        p.SetIE(valor);
        EXPECT_EQ(p.GetIE(), escrito) << valor;
    }
    auto f = l->Registro0012();
    // A CPF field drops the punctuation, where SetInscricao raises on it.
    f.SetCPF("123.456.789-09");
    EXPECT_EQ(f.GetCPF(), "12345678909");
    auto s = l->Registro2080();
    s.SetCPF("123.456.789-09");
    EXPECT_EQ(s.GetCPF(), "12345678909");
}

TEST_F(LayoutDominio, OnlyWrittenLinesAreCountedAndSaved) {
    l->Registro0000().SetInscricao("12345678000195");
    l->Registro0000().Gravar();   // a second factory: the first line is lost
    for (int i = 0; i < 3; ++i) l->Registro5100().Gravar();
    l->Registro5110();   // built, never written
    EXPECT_EQ(l->TotalRegistros("5100"), 3);
    EXPECT_EQ(l->TotalRegistros("$Total"), 4);
    const std::string pasta = rtl::CreateTempDir({}, "quarv-dominio-");
    l->SalvarArquivo(pasta + "/d.txt");
    const std::string l5100 = "|5100" + std::string(18, '|') + "\r\n";
    // Field 2 of the saved 0000 is empty because the number was set on the first line, which was
    // dropped.
    EXPECT_EQ(Ler(pasta + "/d.txt"), "|0000||\r\n" + l5100 + l5100 + l5100);
    rtl::DeleteTree(pasta);
}
