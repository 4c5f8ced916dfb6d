// The reader of plain XML that feeds the schema validators: where a text or
// a name ends, whatever its length and wherever the byte that ends it falls.
#include "platform/xml/LeitorSimples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xml::detail::leitor {
namespace {

struct TEventos {
    static constexpr bool kAmpersandComoReferencia = false;
    std::vector<std::string> nomes;
    std::string texto;
    void Inicio(std::string_view nome, const Ch*, bool, size_t, const std::string_view*, const std::string*,
                const char*) {
        nomes.emplace_back(nome);
    }
    void Fim() {}
    void Texto(const char* p, size_t n) { texto.append(p, n); }
    void CData(const char* p, size_t n) { texto.append(p, n); }
};

bool Ler(const std::string& xml, TEventos& e) {
    TNomes nomes;
    TLeitor<TEventos> leitor(xml, e, nomes);
    return leitor.Ler();
}

// One byte (or reference) of each kind in a text of every length up to 40,
// at every place in it, with the document ending soon after or far after.
TEST(LeitorSimples, TextEndsWhereItsFirstByteOutsidePlainTextFalls) {
    const struct {
        const char* byte;
        bool aceito;
        const char* lido;
    } casos[] = {
        {"\t", true, "\t"},       {"\n", true, "\n"},      {"\r", false, ""},       {"\x01", false, ""},
        {"\x1f", false, ""},      {"\x7f", true, "\x7f"},  {" ", true, " "},        {">", true, ">"},
        {"]", true, "]"},         {"]]>", false, ""},      {"&amp;", true, "&"},    {"&lt;", true, "<"},
        {"&#233;", true, "\xc3\xa9"}, {"\xc3\xa9", true, "\xc3\xa9"}, {"\xe2\x80\x94", true, "\xe2\x80\x94"},
        {"\xff", false, ""},      {"\xc3", false, ""},     {"\x80", false, ""},
    };
    for (const auto& c : casos)
        for (size_t n = 0; n <= 40; ++n)
            for (size_t i = 0; i <= n; ++i)
                for (const char* depois : {"", "<b>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</b>"}) {
                    const std::string antes(i, 'a'), resto(n - i, 'z');
                    const std::string xml = "<r>" + antes + c.byte + resto + depois + "</r>";
                    TEventos e;
                    ASSERT_EQ(Ler(xml, e), c.aceito) << xml;
                    if (c.aceito) {
                        ASSERT_EQ(e.texto, antes + c.lido + resto + (*depois ? "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" : ""))
                            << xml;
                    }
                }
}

// A name of every length up to 40 holding each kind of name character, or a
// byte that no name holds, at every place.
TEST(LeitorSimples, NameEndsWhereItsFirstByteThatNoNameHoldsFalls) {
    const struct {
        const char* byte;
        bool aceito;
    } casos[] = {
        {"-", true}, {".", true}, {"_", true}, {"0", true}, {"9", true}, {"A", true}, {"Z", true},
        {"a", true}, {"z", true}, {":", false}, {"\xc3\xa9", false}, {"@", false}, {"[", false},
        {"`", false}, {"{", false}, {"/", false}, {"\x7f", false},
    };
    for (const auto& c : casos)
        for (size_t n = 0; n <= 40; ++n)
            for (size_t i = 0; i <= n; ++i) {
                const std::string nome = "n" + std::string(i, 'q') + c.byte + std::string(n - i, 'w');
                const std::string xml = "<r><" + nome + ">v</" + nome + "></r>";
                TEventos e;
                ASSERT_EQ(Ler(xml, e), c.aceito) << xml;
                if (c.aceito) {
                    ASSERT_EQ(e.nomes.size(), 2u);
                    ASSERT_EQ(e.nomes[1], nome);
                }
            }
}

// An end tag names the open element and nothing more, whatever the name's
// length, wherever a byte differs, and near the text's end or far from it.
TEST(LeitorSimples, EndTagNamesTheOpenElementExactly) {
    for (size_t n = 1; n <= 20; ++n)
        for (const char* depois : {"", "<b>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</b>"}) {
            const std::string nome = "n" + std::string(n - 1, 'm');
            auto documento = [&](const std::string& fim) { return "<r><" + nome + ">v" + fim + depois + "</r>"; };
            TEventos e;
            EXPECT_TRUE(Ler(documento("</" + nome + ">"), e)) << nome;
            EXPECT_TRUE(Ler(documento("</" + nome + " \n>"), e)) << nome;
            EXPECT_FALSE(Ler(documento("</" + nome + "m>"), e)) << nome;
            EXPECT_FALSE(Ler(documento("</" + nome + ":x>"), e)) << nome;
            EXPECT_FALSE(Ler(documento("</" + nome.substr(0, n - 1) + ">"), e)) << nome;
            for (size_t i = 0; i < n; ++i) {
                std::string outro = nome;
                outro[i] = 'X';
                EXPECT_FALSE(Ler(documento("</" + outro + ">"), e)) << outro;
            }
        }
}

// Elements are read down to the reader's depth, an empty one at the bottom
// counting as a level; one level more is left to the library.
TEST(LeitorSimples, DepthUpToTheLimitIsReadAndBeyondItIsNot) {
    for (size_t abertos : {kProfundidadeMaxima - 2, kProfundidadeMaxima - 1, kProfundidadeMaxima}) {
        std::string xml;
        for (size_t i = 0; i < abertos; ++i) xml += "<e>";
        xml += "<vazio/>";
        for (size_t i = 0; i < abertos; ++i) xml += "</e>";
        TEventos e;
        const bool cabe = abertos + 1 <= kProfundidadeMaxima;
        EXPECT_EQ(Ler(xml, e), cabe) << abertos;
        if (cabe) {
            EXPECT_EQ(e.nomes.size(), abertos + 1);
        }
    }
}

}  // namespace
}  // namespace xml::detail::leitor
