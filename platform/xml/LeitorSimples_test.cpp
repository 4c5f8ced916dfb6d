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

// A byte (or reference) placed in a text: whether the reader takes it, and
// as what.
struct TByte {
    const char* byte;
    bool aceito;
    const char* lido;
};

// One byte (or reference) of each kind in a text of every length up to 40,
// at every place in it, with the document ending soon after or far after.
TEST(LeitorSimples, TextEndsWhereItsFirstByteOutsidePlainTextFalls) {
    const TByte casos[] = {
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

// The reader's events as one line; with kFolha the handler takes a leaf in
// one call, written down as the three events it stands for.
template <bool kFolha>
struct TRegistro {
    static constexpr bool kAmpersandComoReferencia = false;
    std::string eventos;
    int folhas = 0;
    void Inicio(std::string_view nome, const Ch*, bool, size_t n, const std::string_view* nomes,
                const std::string* valores, const char*) {
        eventos += "<" + std::string(nome);
        for (size_t i = 0; i < n; ++i) eventos += " " + std::string(nomes[i]) + "=[" + valores[i] + "]";
    }
    void Fim() { eventos += ">"; }
    void Texto(const char* p, size_t n) { eventos += "|" + std::string(p, n) + "|"; }
    void CData(const char* p, size_t n) { eventos += "[" + std::string(p, n) + "]"; }
    void Folha(std::string_view nome, const Ch* uri, const char* onde, const char* p, size_t n)
        requires kFolha
    {
        ++folhas;
        Inicio(nome, uri, false, 0, nullptr, nullptr, onde);
        if (n) Texto(p, n);
        Fim();
    }
};

// An element of plain text alone is read in one step: the same events, the
// same verdict as element by element, and wherever anything else is in it
// (a reference, a byte beyond ASCII, markup, an attribute, an end tag written
// otherwise) it is read element by element.
TEST(LeitorSimples, PlainLeavesAreReadInOneStepWithTheSameEvents) {
    const std::string longe = "<b>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</b>";
    const struct {
        std::string xml;
        int folhas;  // -1: refused
    } casos[] = {
        {"<r><a>v</a></r>", 1},
        {"<r><a>v</a>" + longe + "</r>", 2},
        {"<r><a></a></r>", 1},
        {"<r><a> \t\n</a></r>", 1},
        {"<r><abcdefghijklmnopq>v</abcdefghijklmnopq>" + longe + "</r>", 2},
        {"<r><a>x&amp;y</a></r>", 0},
        {"<r><a>\xc3\xa9</a></r>", 0},
        {"<r><a>x]y</a></r>", 0},
        {"<r><a>x<![CDATA[y]]></a></r>", 0},
        {"<r><a>v</a ></r>", 0},
        {"<r><a>v</a >" + longe + "</r>", 1},
        {"<r><a x=\"1\">v</a></r>", 0},
        {"<r><a xmlns=\"u\">v</a></r>", 0},
        {"<r><a>v<c/></a></r>", 0},
        {"<r><a>v<c>w</c></a></r>", 1},
        {"<r><a/></r>", 0},
        {"<a>v</a>", 0},
        {"<r><a>v</ab></r>", -1},
        {"<r><a>v</a:x></r>", -1},
        {"<r><a>v</b></r>", -1},
        {"<r><a>v</b>" + longe + "</r>", -1},
        {"<r><a>v</a", -1},
        {"<r><a>v</", -1},
        {"<r><a>v", -1},
        {"<r><a>v\r</a></r>", -1},
        {"<r><a>]]></a></r>", -1},
    };
    for (const auto& c : casos) {
        const std::string& xml = c.xml;
        TNomes nomes;
        TRegistro<false> passo;
        TRegistro<true> folha;
        const bool lido = TLeitor<TRegistro<false>>(xml, passo, nomes).Ler();
        ASSERT_EQ(TLeitor<TRegistro<true>>(xml, folha, nomes).Ler(), lido) << xml;
        EXPECT_EQ(lido, c.folhas >= 0) << xml;
        if (!lido) continue;
        EXPECT_EQ(folha.eventos, passo.eventos) << xml;
        EXPECT_EQ(folha.folhas, c.folhas) << xml;
    }
    // An end tag one byte off, or a byte short or long, for names of every
    // length, near the text's end and far from it.
    for (size_t n = 1; n <= 20; ++n)
        for (const std::string& depois : {std::string(), longe}) {
            const std::string nome = "n" + std::string(n - 1, 'm');
            std::vector<std::string> fins = {nome, nome + "m", nome.substr(0, n - 1), nome + " "};
            for (size_t i = 0; i < n; ++i) {
                fins.push_back(nome);
                fins.back()[i] = 'X';
            }
            for (const std::string& fim : fins) {
                const std::string xml = "<r><" + nome + ">v</" + fim + ">" + depois + "</r>";
                TNomes nomes;
                TRegistro<false> passo;
                TRegistro<true> folha;
                const bool lido = TLeitor<TRegistro<false>>(xml, passo, nomes).Ler();
                ASSERT_EQ(TLeitor<TRegistro<true>>(xml, folha, nomes).Ler(), lido) << xml;
                ASSERT_EQ(lido, fim == nome || fim == nome + " ") << xml;
                if (lido) {
                    EXPECT_EQ(folha.eventos, passo.eventos) << xml;
                }
            }
        }
}

// The first attribute's value of the last element that has one.
struct TValores {
    static constexpr bool kAmpersandComoReferencia = false;
    std::string valor;
    void Inicio(std::string_view, const Ch*, bool, size_t n, const std::string_view*, const std::string* valores,
                const char*) {
        if (n) valor = valores[0];
    }
    void Fim() {}
    void Texto(const char*, size_t) {}
    void CData(const char*, size_t) {}
};

// An attribute value of every length up to 24 with a byte (or reference) of
// each kind at every place, between either quote.
TEST(LeitorSimples, AttributeValuesAreReadWhereverTheirOtherBytesFall) {
    const TByte casos[] = {
        {"\t", true, " "},     {"\n", true, " "},      {"]", true, "]"},           {">", true, ">"},
        {"&amp;", true, "&"}, {"&lt;", true, "<"},    {"&#233;", true, "\xc3\xa9"}, {"\xc3\xa9", true, "\xc3\xa9"},
        {"\x7f", true, "\x7f"}, {"\r", false, ""},     {"<", false, ""},           {"\x01", false, ""},
        {"\xff", false, ""},   {"&x;", false, ""},
    };
    for (const auto& c : casos)
        for (char aspas : {'"', '\''})
            for (size_t n = 0; n <= 24; ++n)
                for (size_t i = 0; i <= n; ++i) {
                    const std::string antes(i, 'a'), resto(n - i, 'z');
                    const std::string xml = std::string("<r v=") + aspas + antes + c.byte + resto + aspas + "/>";
                    TNomes nomes;
                    TValores e;
                    ASSERT_EQ(TLeitor<TValores>(xml, e, nomes).Ler(), c.aceito) << xml;
                    if (c.aceito) {
                        ASSERT_EQ(e.valor, antes + c.lido + resto) << xml;
                    }
                }
    // The other quote is a byte of the value.
    TNomes nomes;
    TRegistro<false> e;
    ASSERT_TRUE(TLeitor<TRegistro<false>>("<r a=\"x'y\" b='x\"y'/>", e, nomes).Ler());
    EXPECT_EQ(e.eventos, "<r a=[x'y] b=[x\"y]>");
}

}  // namespace
}  // namespace xml::detail::leitor
