#include "platform/rtl/TypedNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"

using namespace rtl;

// A number typed in a screen, with or without its thousands grouped.
TEST(Format, TypedNumbers) {
    struct Case {
        const char* typed;
        const char* curr;   // CurrToDebugStr of what it reads; "" refused
        bool asFloat;       // the float reading agrees (false: refused)
    };
    const Case cases[] = {{"1.500,00", "1500.0000", true},   {"1500,00", "1500.0000", true},
                          {"1.500", "1500.0000", true},      {"12.345.678,9", "12345678.9000", true},
                          {" -1.500,25 ", "-1500.2500", true}, {"2.5", "2.5000", true},
                          {"2.50", "2.5000", true},          {"10.50", "10.5000", true},
                          {"1.50", "1.5000", true},          {".5", "0.5000", true},
                          {",5", "0.5000", true},            {"2,5", "2.5000", true},
                          {"1234.567", "1234.5670", true},   {"0,75", "0.7500", true},
                          // A first group of "0" is never thousands.
                          {"0.500", "0.5000", true},         {"0.001", "0.0010", true},
                          {"00.500", "0.5000", true},        {".500", "0.5000", true},
                          {"0.500.000", "", false},          {"0.500,00", "", false},
                          // The amount as a screen shows it, its symbol first.
                          {"R$ 1.500,00", "1500.0000", false}, {"R$1.500,00", "1500.0000", false},
                          {"-R$ 2,50", "-2.5000", false},    {"R$ -2,50", "-2.5000", false},
                          {"1.50,00", "", false},            {"1.2.3", "", false},
                          {"1.500.00", "", false},           {"1,500,00", "", false},
                          {"1,500.00", "", false},           {"1e3", "", false},
                          {"1E3", "", false},                {"2,5e1", "", false},
                          {"1 500,00", "", false},           {"0x10", "", false},
                          {"R$", "", false},                 {"R$ ", "", false},
                          {"--5", "", false},                {"5-", "", false},
                          {"1,5,0", "", false},              {",", "", false},
                          {".", "", false},                  {"inf", "", false},
                          {"abc", "", false},                {"", "", false}};
    for (const Case& c : cases) {
        const bool ok = *c.curr != '\0';
        Currency v;
        EXPECT_EQ(TryTypedToCurr(c.typed, v), ok) << c.typed;
        if (ok) {
            EXPECT_EQ(CurrToDebugStr(v), c.curr) << c.typed;
        }
        double d = 0;
        EXPECT_EQ(TryTypedToFloat(c.typed, d), c.asFloat) << c.typed;
        if (c.asFloat) {
            EXPECT_DOUBLE_EQ(d, v.ToDouble()) << c.typed;
        }
    }
    // Where the settings group nothing the text is read as it stands.
    Currency v;
    EXPECT_TRUE(TryTypedToCurr("1500.5", v, InvariantFormatSettings()));
    EXPECT_EQ(CurrToDebugStr(v), "1500.5000");
    EXPECT_FALSE(TryTypedToCurr("1,500.5", v, InvariantFormatSettings()));
}

// A field's text it cannot read is refused naming the field, never 0.
TEST(Format, TypedNumberRefusedNamingTheField) {
    EXPECT_EQ(CurrToDebugStr(TypedToCurr("R$ 1.500,00", "Valor")), "1500.0000");
    EXPECT_DOUBLE_EQ(TypedToFloat("2.50", "Quantidade"), 2.5);
    for (const char* t : {"1e3", "1,500.00", "abc"}) {
        try {
            TypedToCurr(t, "Desconto");
            ADD_FAILURE() << t << " read";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + t + "' não é um valor válido para o campo 'Desconto'");
        }
        EXPECT_THROW(TypedToFloat(t, "Quantidade"), EConvertError) << t;
    }
}

// A count or a code keyed into an input box: read as typed key by key, a
// fraction, a sign or a number beyond an int refused naming the field.
TEST(Format, KeyedCountRefusedNamingTheField) {
    struct Caso {
        const char* texto;
        int lido;   // -1: refused
    };
    for (const Caso& c : {Caso{" 12 ", 12}, Caso{"1.500.000", 1500000}, Caso{"2147483647", 2147483647},
                          Caso{"1.250", -1}, Caso{"12a", -1}, Caso{"-3", -1}, Caso{"2147483648", -1},
                          Caso{"", -1}}) {
        try {
            EXPECT_EQ(KeyedToInt(c.texto, "Item"), c.lido) << c.texto;
        } catch (const EConvertError& e) {
            EXPECT_EQ(c.lido, -1) << c.texto;
            EXPECT_EQ(e.Message(), "'" + Trim(c.texto) + "' não é um valor válido para o campo 'Item'");
        }
    }
}

// The reading of a whole text, as the header states it, written again from
// that statement alone: the sign, the integer digits and the decimal digits
// read, or false when refused. (Brazilian settings: "," decimal, "." thousands.)
struct TLido {
    bool negativo = false;
    std::string inteiro, fracao;
};

bool LerPelaRegra(std::string t, bool quantia, TLido& r) {
    auto aparar = [&] {
        while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.erase(0, 1);
        while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.pop_back();
    };
    bool sinal = false;
    auto lerSinal = [&] {
        if (!sinal && !t.empty() && (t[0] == '-' || t[0] == '+')) {
            sinal = true;
            r.negativo = t[0] == '-';
            t.erase(0, 1);
            aparar();
        }
    };
    aparar();
    lerSinal();
    if (quantia && t.size() > 2 && (t[0] == 'R' || t[0] == 'r') && t[1] == '$') {
        t.erase(0, 2);
        aparar();
        lerSinal();
    }
    size_t digitos = 0, virgulas = 0, pontos = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9') ++digitos;
        else if (c == ',') ++virgulas;
        else if (c == '.') ++pontos;
        else return false;
    }
    if (digitos == 0 || virgulas > 1) return false;
    const size_t v = t.find(',');
    const std::string antes = t.substr(0, v), depois = v == std::string::npos ? "" : t.substr(v + 1);
    if (pontos == 0) {
        r.inteiro = antes;
        r.fracao = depois;
        return true;
    }
    // Grouped: "d", "dd" or "ddd" not beginning with 0, then ".ddd" once or more.
    bool agrupado = depois.find('.') == std::string::npos;
    std::vector<std::string> grupos(1);
    for (char c : antes) {
        if (c == '.') grupos.emplace_back();
        else grupos.back() += c;
    }
    agrupado = agrupado && grupos.size() >= 2 && !grupos[0].empty() && grupos[0].size() <= 3 && grupos[0][0] != '0';
    for (size_t i = 1; agrupado && i < grupos.size(); ++i) agrupado = grupos[i].size() == 3;
    if (agrupado) {
        for (const std::string& g : grupos) r.inteiro += g;
        r.fracao = depois;
        return true;
    }
    if (virgulas == 0 && pontos == 1) {
        const size_t p = t.find('.');
        r.inteiro = t.substr(0, p);
        r.fracao = t.substr(p + 1);
        return true;
    }
    return false;
}

// Ten-thousandths, four decimals kept rounding half to even; false beyond a
// Currency's range (the texts are short enough for 128 bits).
bool DecimosDeMilesimo(const TLido& l, int64_t& r) {
    __int128 v = 0;
    for (char c : l.inteiro) v = v * 10 + (c - '0');
    std::string f = l.fracao + "0000";
    for (int i = 0; i < 4; ++i) v = v * 10 + (f[i] - '0');
    const std::string resto = l.fracao.size() > 4 ? l.fracao.substr(4) : "";
    const bool metade = !resto.empty() && resto[0] == '5' && resto.find_first_not_of('0', 1) == std::string::npos;
    const bool acima = !resto.empty() && (resto[0] > '5' || (resto[0] == '5' && !metade));
    if (acima || (metade && v % 2 == 1)) ++v;
    if (l.negativo) v = -v;
    if (v > INT64_MAX || v < INT64_MIN) return false;
    r = static_cast<int64_t>(v);
    return true;
}

// Random texts of digits, separators, blanks, signs and the symbol, read by
// the reader and by the statement above: equal on every one, or both
// refusing. QUARV_SEMENTE gives another seed (the failing one is printed).
TEST(Format, TypedNumberAgreesWithItsStatementOnRandomTexts) {
    const char* env = std::getenv("QUARV_SEMENTE");
    const unsigned semente = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20270102u;
    std::mt19937 gerador(semente);
    const char* pecas[] = {"0", "1", "2", "5", "9", "0", "3", "7", ".", ",", " ", "-", "+", "R$", "r$", "00", "500"};
    const int n = sizeof(pecas) / sizeof(pecas[0]);
    std::uniform_int_distribution<int> peca(0, n - 1), tamanho(0, 7);
    int lidos = 0, recusados = 0, falhas = 0;
    for (int k = 0; k < 200000 && falhas < 20; ++k) {
        std::string t;
        for (int i = tamanho(gerador); i >= 0; --i) t += pecas[peca(gerador)];
        for (bool quantia : {true, false}) {
            TLido l;
            int64_t esperadoMoeda = 0;
            const bool esperado = LerPelaRegra(t, quantia, l) && (!quantia || DecimosDeMilesimo(l, esperadoMoeda));
            Currency c;
            double d = 0;
            const bool lido = quantia ? TryTypedToCurr(t, c) : TryTypedToFloat(t, d);
            bool igual = lido == esperado;
            if (igual && lido && quantia) igual = c.Raw() == esperadoMoeda;
            if (igual && lido && !quantia) {
                const std::string plano = (l.negativo ? "-" : "") + (l.inteiro.empty() ? "0" : l.inteiro) + "." +
                                          (l.fracao.empty() ? "0" : l.fracao);
                igual = d == std::strtod(plano.c_str(), nullptr);
            }
            if (!igual) {
                ++falhas;
                ADD_FAILURE() << "semente " << semente << ": '" << t << "' " << (quantia ? "quantia" : "número")
                              << ": leitor " << (lido ? (quantia ? CurrToDebugStr(c) : std::to_string(d)) : "recusa")
                              << ", regra " << (esperado ? l.inteiro + "," + l.fracao : "recusa");
            }
            (lido ? lidos : recusados) += 1;
        }
    }
    // Both outcomes met often: the texts are not all of one kind.
    EXPECT_GT(lidos, 40000);
    EXPECT_GT(recusados, 40000);
}

// Typed key by key, "," and "." alike are the decimal separator; a second
// one after what reads as thousands keeps them thousands.
TEST(Format, TypedKeyByKey) {
    struct Case {
        const char* typed;
        const char* text;   // what the edit holds
        const char* read;   // what it reads as; "" refused
    };
    const Case cases[] = {{"0.500", "0,500", "0.5000"},         {"1.250", "1,250", "1.2500"},
                          {"2.50", "2,50", "2.5000"},           {".5", ",5", "0.5000"},
                          {"2,5", "2,5", "2.5000"},             {"1.500,00", "1.500,00", "1500.0000"},
                          {"1,500,00", "1.500,00", "1500.0000"}, {"1.500.000", "1.500.000", "1500000.0000"},
                          {"1.500.000,5", "1.500.000,5", "1500000.5000"}, {"R$ 1.500,00", "R$ 1.500,00", "1500.0000"},
                          {"1,500.00", "1.500.00", ""},         {"0.500,00", "0,500,00", ""},
                          {"1.5.0", "1,5,0", ""},               {"-0.5", "-0,5", "-0.5000"},
                          {"1.500", "1,500", "1.5000"}};
    for (const Case& c : cases) {
        const std::string t = TypedKeyByKey(c.typed);
        EXPECT_EQ(t, c.text) << c.typed;
        Currency v;
        EXPECT_EQ(TryTypedToCurr(t, v), *c.read != '\0') << c.typed;
        if (*c.read) {
            EXPECT_EQ(CurrToDebugStr(v), c.read) << c.typed;
        }
    }
    // Typed in the middle of a text that holds one already: a second one.
    std::u32string t = U"1,50";
    size_t caret = 1;
    TypeNumberKey(t, caret, U'.');
    EXPECT_EQ(FromUtf32(t), "1,,50");
    EXPECT_EQ(caret, 2u);
}
