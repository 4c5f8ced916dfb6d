/*
 * Builds the lines of a declaration field by field and reads them back, in fixed-width or
 * delimited form. A record type is selected in the dictionary first; each value is then formatted
 * by its entry's format, placed in the current line, and the finished line is copied to block
 * storage as Windows-1252 bytes and counted under its type. Loading splits a text into the same
 * storage, from which lines return one by one to become the current line. A process-wide
 * classifier can override the format of a field, and a generation number tells the cached formats
 * when to resolve again.
 */
#include "business/declarations/Declaracoes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "business/declarations/ArquivoDeclaracao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv {

// ---- The process-wide classifier ---------------------------------------------

namespace {
// The local static is built on first use, so it is ready even when called from another static's
// constructor. The reference lets SetDeclaracaoAtual replace the pointer in place.
std::shared_ptr<IClassificadorCampos>& Classificador() {
    static std::shared_ptr<IClassificadorCampos> c;
    return c;
}
// Raised with every new classifier, so that the formats cached by the entries
// are resolved again.
uint64_t geracaoClassificador = 1;

// Folds ASCII letters only. Accented letters stay as they are, so comparisons built on this treat
// "ã" and "Ã" as different.
char Maiuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Maiuscula(a[i]) != Maiuscula(b[i])) return false;
    return true;
}

// Key form for the lookup maps. It folds exactly as IgualSemCaixa does, so a map lookup and a
// direct comparison agree on which types are equal.
std::string ChaveMaiuscula(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = Maiuscula(c);
    return r;
}

[[noreturn]] void ErroIndiceLista(int Indice) {
    throw EListError("Índice da lista fora dos limites (" + std::to_string(Indice) + ")");
}

// Windows-1252 text of a UTF-8 value (plain ASCII is copied as it is).
void ParaCp1252(std::string_view utf8, std::string& destino) {
    bool ascii = true;
    for (unsigned char c : utf8)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    // Pure ASCII has the same bytes in both encodings, so the conversion is skipped. Otherwise a
    // character with no Windows-1252 form is replaced instead of raising an error.
    if (ascii) destino.assign(utf8.data(), utf8.size());
    else destino = FromUtf8(utf8, TEncoding::Windows1252, Unmappable::Replace);
}

std::string ParaUtf8(std::string_view cp1252) {
    for (unsigned char c : cp1252)
        if (c >= 0x80) return ToUtf8(cp1252, TEncoding::Windows1252);
    return std::string(cp1252);
}

// The accent table of the clean-up, over Windows-1252 code points.
struct TTabelaAcentos {
    // Indexed by byte and filled first with the identity, so a byte outside the ranges below maps
    // to itself. For example 227 (ã) gives 'a' and 199 (Ç) gives 'C', while 209 (Ñ) and 197 (Å)
    // stay unchanged.
    unsigned char t[256];
    TTabelaAcentos() {
        for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
        auto faixa = [this](int de, int ate, char por) {
            for (int i = de; i <= ate; ++i) t[i] = static_cast<unsigned char>(por);
        };
        faixa(192, 196, 'A');
        faixa(224, 228, 'a');
        faixa(200, 203, 'E');
        faixa(232, 235, 'e');
        faixa(204, 207, 'I');
        faixa(236, 239, 'i');
        faixa(210, 214, 'O');
        faixa(242, 246, 'o');
        faixa(217, 220, 'U');
        faixa(249, 252, 'u');
        t[199] = 'C';
        t[231] = 'c';
    }
};
const TTabelaAcentos tabelaAcentos;

// Letters of Windows-1252.
bool Letra1252(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // Letters that Windows-1252 keeps outside the main accented block, such as Š, Œ, Ž, Ÿ, the
    // ordinals ª and º, and µ.
    switch (c) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
        return true;
    default:
        // From 0xC0 upwards every code is a letter except the multiplication sign (0xD7) and the
        // division sign (0xF7).
        return (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    }
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

// Cuts control characters as well as blanks at both ends. The cast to unsigned matters: with a
// signed char, accented letters would be negative and be trimmed as if they were blanks.
void Aparar(std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    if (b > 0 || e < s.size()) s = s.substr(b, e - b);
}

std::string Aparado(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

// Only lengthens: text already at or over the width is left alone, and a width of zero means no
// padding.
void PreencherEsquerda(std::string& s, int tamanho, char c) {
    if (tamanho > 0 && static_cast<int>(s.size()) < tamanho) s.insert(0, tamanho - s.size(), c);
}

// Decimal digits of an unsigned number into the end of s.
void AcrescentarInteiro(std::string& s, uint64_t v) {
    // The digits come out lowest first and are appended backwards. The largest 64-bit value has 20
    // digits, so 24 bytes are enough, and the do-while makes zero come out as "0".
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n) s += buf[--n];
}

void AcrescentarInteiroComSinal(std::string& s, int64_t v) {
    if (v < 0) {
        s += '-';
        // Adding 1 before negating keeps the smallest int64 from overflowing; the 1 is put back
        // once the number is unsigned.
        AcrescentarInteiro(s, static_cast<uint64_t>(-(v + 1)) + 1);
    } else {
        AcrescentarInteiro(s, static_cast<uint64_t>(v));
    }
}

// A currency amount with at most `casas` decimals (<= 4), trailing zeros
// dropped, the decimal comma and no thousands separator.
void AcrescentarMoeda(std::string& s, Currency c, int casas) {
    // The raw amount counts ten-thousandths. For raw 12345000 the whole part is 1234 and the rest
    // is 5000; dropping its trailing zeros leaves "1234,5" with a comma as separator. Decimals
    // beyond `casas` are cut, not rounded.
    int64_t raw = c.Raw();
    if (raw < 0) s += '-';
    uint64_t u = raw < 0 ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    AcrescentarInteiro(s, u / 10000);
    uint64_t frac = u % 10000;
    char d[4] = {static_cast<char>('0' + frac / 1000), static_cast<char>('0' + frac / 100 % 10),
                 static_cast<char>('0' + frac / 10 % 10), static_cast<char>('0' + frac % 10)};
    int n = std::min(casas, 4);
    while (n > 0 && d[n - 1] == '0') --n;
    if (n > 0) {
        s += FormatSettings().DecimalSeparator;
        s.append(d, n);
    }
}

// A double rounded to `casas` decimals (halves away from zero, on its
// shortest decimal text), fixed notation, trailing zeros dropped.
void AcrescentarFixo(std::string& s, double v, int casas) {
    // Infinity and NaN have no decimal text that a field could hold, so they stop here.
    if (!std::isfinite(v)) throw EConvertError("Valor numérico inválido");
    // Fixed notation of a double can take over 300 characters, for very large and very small
    // values alike. Writing starts at buf + 1 so that a carry out of the first digit has a free
    // byte in front.
    char buf[400];
    char* fim = std::to_chars(buf + 1, buf + sizeof buf, v, std::chars_format::fixed).ptr;
    char* inicio = buf + 1;
    const bool negativo = *inicio == '-';
    if (negativo) ++inicio;
    char* ponto = std::find(inicio, fim, '.');
    // Rounding works on the shortest text and not on the binary value. For 1.005 with two decimals
    // the text is "1.005"; the cut digit is 5, so the result is 1.01, although the stored double
    // lies slightly below 1.005.
    if (ponto != fim && fim - ponto - 1 > casas) {
        // Cut after `casas` decimals, carrying a half upwards.
        char* corte = ponto + 1 + casas;
        const bool sobe = *corte >= '5';
        // With no decimals the point goes too, so the carry starts at the last whole digit: 2.5
        // becomes 3.
        fim = casas == 0 ? ponto : corte;
        if (sobe) {
            char* p = fim - 1;
            // Walks left with the carry: a 9 turns to 0 and passes it on, the point is skipped,
            // and any other digit takes it and ends the loop.
            for (;; --p) {
                if (p < inicio) {
                    *--inicio = '1';   // 9.99 -> 10.0
                    break;
                }
                if (*p == '.') continue;
                if (*p == '9') {
                    *p = '0';
                    continue;
                }
                ++*p;
                break;
            }
            // The text may have gained a digit or lost its point, so the point is searched again
            // before the zeros are trimmed.
            ponto = std::find(inicio, fim, '.');
        }
    }
    if (ponto != fim) {
        while (fim > ponto + 1 && fim[-1] == '0') --fim;
        if (fim == ponto + 1) fim = ponto;
    }
    // A small negative that rounds to nothing gets no sign: -0.001 with two decimals gives "0",
    // not "-0".
    const bool zero = std::all_of(inicio, fim, [](char c) { return c == '0' || c == '.'; });
    if (negativo && !zero) s += '-';
    for (char* p = inicio; p < fim; ++p) s += (*p == '.') ? FormatSettings().DecimalSeparator : *p;
}

// Dates by the declaration's format: day, month and year letters in any case.
bool FormatoDDMMYYYY(std::string_view f) { return IgualSemCaixa(f, "ddmmyyyy"); }

std::string FormatarData(std::string_view formato, double data) {
    // Quick path for the plain eight-digit format. The bounds are the day numbers of 1 January of
    // year 1 and of the day after 31 December 9999, so the year fits in four digits. Anything else
    // goes to the general formatter.
    if (FormatoDDMMYYYY(formato) && data >= -693593 && data < 2958466) {
        int a, m, d;
        DecodeDate(data, a, m, d);
        const char r[8] = {static_cast<char>('0' + d / 10), static_cast<char>('0' + d % 10),
                           static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10),
                           static_cast<char>('0' + a / 1000), static_cast<char>('0' + a / 100 % 10),
                           static_cast<char>('0' + a / 10 % 10), static_cast<char>('0' + a % 10)};
        return std::string(r, 8);
    }
    return FormatDateTime(formato, data);
}

// The text read back from a date field, by the same format.
double LerData(std::string_view formato, std::string_view texto) {
    // -1 marks a part not seen yet; the final check uses it to refuse a format that lacks day,
    // month or year.
    int dia = -1, mes = -1, ano = -1;
    size_t p = 0;
    auto invalida = [&]() -> double {
        throw EConvertError("'" + ParaUtf8(texto) + "' não é uma data válida");
    };
    for (size_t i = 0; i < formato.size();) {
        char c = Maiuscula(formato[i]);
        // A run of equal letters is handled as one unit, so "ddmmyyyy" gives runs of 2, 2 and 4
        // that read "31122024" as 31, 12 and 2024.
        size_t j = i;
        while (j < formato.size() && Maiuscula(formato[j]) == c) ++j;
        size_t largura = j - i;
        if (c == 'D' || c == 'M' || c == 'Y') {
            int v = 0;
            size_t k = 0;
            while (k < largura && p < texto.size() && Digito(texto[p])) v = v * 10 + (texto[p++] - '0'), ++k;
            // A run takes exactly as many digits as it has letters. Fewer digits, as in a blank
            // field, make the date invalid.
            if (k == 0 || (largura >= 2 && k != largura)) invalida();
            if (c == 'D') dia = v;
            else if (c == 'M') mes = v;
            else ano = (largura == 2) ? (v < 50 ? 2000 + v : 1900 + v) : v;
        } else {
            // Other characters of the format are separators and must appear in the text exactly as
            // written.
            for (size_t k = i; k < j; ++k) {
                if (p >= texto.size() || texto[p] != formato[k]) invalida();
                ++p;
            }
        }
        i = j;
    }
    TDateTime r;
    // Text left over after the format is an error as well, and TryEncodeDate refuses days that do
    // not exist, such as 31 February.
    if (p != texto.size() || dia < 0 || mes < 0 || ano < 0 || !TryEncodeDate(ano, mes, dia, r)) invalida();
    return r;
}
}  // namespace

void SetDeclaracaoAtual(std::shared_ptr<IClassificadorCampos> Classificador_) {
    Classificador() = std::move(Classificador_);
    // The new number makes each entry and each list of filled fields stale at once, without
    // visiting them. Passing a null classifier returns the fields to the built-in rules of
    // ResolverFormato.
    ++geracaoClassificador;
}

std::shared_ptr<IClassificadorCampos> GetDeclaracaoAtual() { return Classificador(); }

bool PalavraEspecial(std::string_view Texto) {
    // The same eight words appear in the table inside ResolverFormato, which also gives their
    // formats. A word added to one list must be added to the other for both to agree.
    static constexpr std::string_view palavras[] = {"CNPJ", "CPF", "IE", "ZERO", "ZEROS", "NOVE", "NOVES", "PIS"};
    for (auto p : palavras)
        if (IgualSemCaixa(Texto, p)) return true;
    return false;
}

// ---- TEntradaDoDicionario -----------------------------------------------------

TEntradaDoDicionario::TEntradaDoDicionario(int Inicio, int Tamanho, std::string Tipo, std::string Nome)
    : FInicio(Inicio), FTamanho(Tamanho), FTipo(std::move(Tipo)), FNome(std::move(Nome)) {}

TFormatoCampo TEntradaDoDicionario::GetFormato() const {
    // Writes the cache from a const method. The format is worked out on the first call and again
    // after the classifier changes; the other calls only compare two numbers.
    if (FGeracao != geracaoClassificador) {
        FFormato = ResolverFormato();
        FGeracao = geracaoClassificador;
    }
    return FFormato;
}

TFormatoCampo TEntradaDoDicionario::ResolverFormato() const {
    // The classifier is asked first. If there is none, or it answers false, the built-in rules
    // decide below.
    if (const auto& c = Classificador()) {
        TFormatoCampo f;
        if (c->ClassificarCampo(*this, f)) return f;
    }
    auto especial = [](std::string_view w, TFormatoCampo& f) {
        struct P {
            std::string_view w;
            TFormatoCampo f;
        };
        static constexpr P ps[] = {{"CNPJ", fcCNPJ}, {"CPF", fcCPF},     {"IE", fcIE},       {"ZERO", fcZeros},
                                   {"ZEROS", fcZeros}, {"NOVE", fcNoves}, {"NOVES", fcNoves}, {"PIS", fcPIS}};
        for (const auto& p : ps)
            if (IgualSemCaixa(w, p.w)) {
                f = p.f;
                return true;
            }
        return false;
    };
    TFormatoCampo f;
    // The name wins over the type: a field named "CNPJ" with type "N" gets fcCNPJ, not fcNumerico.
    if (especial(FNome, f)) return f;
    if (especial(FTipo, f)) return f;
    struct K {
        std::string_view k;
        TFormatoCampo f;
    };
    // Type codes for fields with no special word. fcVazio and fcIEIsento appear in neither table,
    // so only a classifier can assign them.
    static constexpr K tabela[] = {{"A", fcAlfabetico}, {"AN", fcAlfanumerico}, {"N", fcNumerico},
                                   {"V", fcValor2},     {"3", fcValor3},        {"D", fcData}};
    for (const auto& k : tabela)
        if (IgualSemCaixa(FTipo, k.k)) return k.f;
    // An unknown type code is not an error; the field is written as plain text.
    return fcTexto;
}

void TEntradaDoDicionario::Erro(std::string_view Formato, std::string_view Valor) const {
    // Formato must hold two %s places, the field name first and then the value.
    throw EDeclaracao(Format(Formato, {FNome, std::string(Valor)}));
}

// ---- TListaDeEntradas ---------------------------------------------------------

int TListaDeEntradas::AdicionarCampoPosicional(int Inicio, int Tamanho, std::string Tipo, std::string Nome) {
    FEntradas.emplace_back(Inicio, Tamanho, std::move(Tipo), std::move(Nome));
    // Generations start at 1, so zero forces CamposPreenchidos to be rebuilt with the new entry
    // included.
    FGeracao = 0;
    // The result counts from zero, while field numbers count from 1: the first entry returns 0 and
    // is field 1.
    return Count() - 1;
}

int TListaDeEntradas::AdicionarCampo(int Tamanho, std::string Tipo, std::string Nome) {
    // Start 0 means that the entry has no column, as suits delimited layouts, where the order of
    // the entries gives the position.
    return AdicionarCampoPosicional(0, Tamanho, std::move(Tipo), std::move(Nome));
}

const TEntradaDoDicionario& TListaDeEntradas::Get(int Indice) const {
    if (Indice < 0 || Indice >= Count()) ErroIndiceLista(Indice);
    return FEntradas[Indice];
}

// Keeps the field numbers, counted from 1, whose content depends on their width alone.
// NovoRegistro fills them itself, so callers need not set them.
const std::vector<int>& TListaDeEntradas::CamposPreenchidos() const {
    if (FGeracao != geracaoClassificador) {
        FPreenchidos.clear();
        for (int i = 0; i < Count(); ++i) {
            TFormatoCampo f = FEntradas[i].GetFormato();
            if (f == fcNoves || f == fcZeros) FPreenchidos.push_back(i + 1);
        }
        FGeracao = geracaoClassificador;
    }
    return FPreenchidos;
}

// ---- TDicionarioGerado --------------------------------------------------------

const TEntradaDoDicionario& TDicionarioGerado::GetEntrada(int Indice) const {
    // Indexes here count from 1. With no record selected the error carries -1.
    if (!FSelecionado) ErroIndiceLista(-1);
    return FSelecionado->Get(Indice - 1);
}

int TDicionarioGerado::QuantidadeCampos() const {
    if (FSelecionado) return FSelecionado->Count();
    // With nothing selected yet the first layout answers. This lets SetCampoTipo check its index
    // before the first NovoRegistro, provided that the dictionary has at least one layout.
    if (FLayouts.empty()) ErroIndiceLista(0);
    return FLayouts.front()->Count();
}

int TDicionarioGerado::TamanhoTotal() const {
    if (!FSelecionado || FSelecionado->Count() == 0) return 0;
    // The last entry added is taken as the rightmost one, so positional entries must be added in
    // column order. A last field at column 91 with width 10 gives 91 + 10 - 1 = 100.
    const auto& e = FSelecionado->Get(FSelecionado->Count() - 1);
    return e.GetInicio() + e.GetTamanho() - 1;
}

const std::string& TDicionarioGerado::GetTipoAtual() const {
    if (FIndiceSelecionado < 0) ErroIndiceLista(-1);
    return FCodigos[FIndiceSelecionado];
}

int TDicionarioGerado::IndiceDe(std::string_view Tipo) const {
    // Type codes are found without regard to ASCII case; -1 means unknown.
    auto it = FIndice.find(ChaveMaiuscula(Tipo));
    return it == FIndice.end() ? -1 : it->second;
}

void TDicionarioGerado::SelecionarRegistro(std::string_view Tipo) {
    int i = IndiceDe(Tipo);
    if (i < 0) ErroIndiceLista(-1);
    SelecionarIndice(i);
}

void TDicionarioGerado::SelecionarIndice(int Indice) {
    if (Indice < 0 || Indice >= Quantidade()) ErroIndiceLista(Indice);
    FIndiceSelecionado = Indice;
    // A plain pointer is enough: each layout lives in its own allocation owned by FLayouts, so
    // adding more record types does not move it.
    FSelecionado = FLayouts[Indice].get();
}

TListaDeEntradas& TDicionarioGerado::AdicionarRegistro(std::string Tipo) {
    // The key must be made before Tipo is moved in the next line. A repeated type still gets a
    // layout of its own, which SelecionarRegistro does not find but SelecionarIndice can reach.
    FIndice.emplace(ChaveMaiuscula(Tipo), Quantidade());   // the first occurrence stays
    FCodigos.push_back(std::move(Tipo));
    FLayouts.push_back(std::make_unique<TListaDeEntradas>());
    return *FLayouts.back();
}

// ---- TDeclaracao --------------------------------------------------------------

struct TDeclaracao::TValor {
    // Carries a value from the setters to Formatar without copying text. Texto_ is only a view, so
    // the string behind it must live until DefinirCampo returns. Inteiro_ also holds booleans, as
    // 0 or 1.
    enum TTipo { Nulo, Texto, Moeda, Double, Data, Inteiro, Booleano } Tipo = Nulo;
    std::string_view Texto_;
    Currency Moeda_;
    double Double_ = 0;
    int64_t Inteiro_ = 0;

    static TValor De(const Variant& v) {
        TValor r;
        switch (v.Type()) {
        case TVarType::Null: r.Tipo = Nulo; break;
        case TVarType::Boolean: r.Tipo = Booleano; r.Inteiro_ = v.AsBoolean(); break;
        case TVarType::Integer:
        case TVarType::Int64: r.Tipo = Inteiro; r.Inteiro_ = v.AsInt64(); break;
        case TVarType::Double: r.Tipo = Double; r.Double_ = v.AsDouble(); break;
        case TVarType::Currency: r.Tipo = Moeda; r.Moeda_ = v.AsCurrency(); break;
        case TVarType::DateTime: r.Tipo = Data; r.Double_ = v.AsDouble(); break;
        case TVarType::String: r.Tipo = Texto; break;   // the caller points Texto_ at it
        }
        return r;
    }
    // Reads the value as a number for the decimal formats. Text is trimmed first, and a true
    // boolean counts as -1.
    double ComoDouble() const {
        switch (Tipo) {
        case Texto: return StrToFloat(Aparado(Texto_));
        case Moeda: return Moeda_.ToDouble();
        case Double:
        case Data: return Double_;
        case Inteiro:
        case Booleano: return static_cast<double>(Tipo == Booleano ? -Inteiro_ : Inteiro_);
        case Nulo: break;
        }
        return Variant().AsDouble();   // the platform's conversion error
    }
    double ComoData() const {
        switch (Tipo) {
        // not typed: a value of a declaration's layout
        case Texto: return StrToDateTime(Aparado(Texto_));
        case Nulo: return Variant().AsDateTime();
        // Numbers are taken as day numbers, the form in which dates are held.
        default: return ComoDouble();
        }
    }
};

std::shared_ptr<TDeclaracao> TDeclaracao::Create(std::shared_ptr<TDicionarioGerado> Dicionario,
                                                 int TamanhoRegistro) {
    // The delimiter passed here has no effect on a fixed-width declaration. A TamanhoRegistro of
    // zero takes the line width from the selected layout and turns off the length check in
    // Acrescentar.
    return std::make_shared<TDeclaracao>(std::move(Dicionario), false, '|', TamanhoRegistro);
}

std::shared_ptr<TDeclaracao> TDeclaracao::CreateDelimitado(std::shared_ptr<TDicionarioGerado> Dicionario,
                                                           char Delimitador) {
    return std::make_shared<TDeclaracao>(std::move(Dicionario), true, Delimitador, 0);
}

TDeclaracao::TDeclaracao(std::shared_ptr<TDicionarioGerado> Dicionario, bool Delimitado, char Delimitador,
                         int TamanhoRegistro)
    : FDicionario(std::move(Dicionario)),
      FDelimitado(Delimitado),
      FDelimitador(Delimitador),
      FTamanhoRegistro(Delimitado ? 0 : TamanhoRegistro) {
    if (!FDicionario) throw EDeclaracao("Dicionário não informado");
    // Fills the clean-up table, which has no usable content before this. It must run after the
    // delimiter members are set, because the table maps the delimiter to a blank.
    SetRemoverAcentos(false);
}

TDeclaracao::~TDeclaracao() = default;

const TListaDeEntradas& TDeclaracao::LayoutAtual() const {
    const TListaDeEntradas* l = FDicionario->Selecionado();
    if (!l) ErroIndiceLista(-1);
    return *l;
}

const TEntradaDoDicionario& TDeclaracao::Entrada(int Indice) const { return LayoutAtual().Get(Indice - 1); }

void TDeclaracao::SetCampoTipo(int Indice) {
    // Zero switches the type field off: NovoRegistro then writes no type, and each stored line is
    // counted under "0".
    if (Indice == 0) {
        FModoCampoTipo = 0;
        FCampoTipo = 0;
        return;
    }
    if (Indice < 1 || Indice > FDicionario->QuantidadeCampos())
        throw EDeclaracao(Format("Índice %d inválido", {Indice}));
    FCampoTipo = Indice;
    // Mode 1 means that the type is written to its field and 2 that it is not; NovoRegistro
    // chooses between them for each record.
    FModoCampoTipo = 1;
}

void TDeclaracao::NovoRegistro(std::string_view Tipo) {
    // The selection comes first because the width, the field entries and the checks below depend
    // on the selected layout.
    FDicionario->SelecionarRegistro(Tipo);
    const TListaDeEntradas& layout = LayoutAtual();
    const int n = layout.Count();
    if (FDelimitado) {
        // Two extra pieces, one before the first field and one after the last, stay empty so that
        // the joined line starts and ends with the delimiter: two fields give "|A|B|". The vector
        // only grows, so its strings keep their memory from record to record.
        FQtdPedacos = n + 2;
        if (static_cast<int>(FPedacos.size()) < FQtdPedacos) FPedacos.resize(FQtdPedacos);
        for (int i = 0; i < FQtdPedacos; ++i) FPedacos[i].clear();
    } else {
        const int largura = FTamanhoRegistro > 0 ? FTamanhoRegistro : FDicionario->TamanhoTotal();
        FLinhaFixa.assign(std::max(largura, 0), ' ');
    }
    // The zero passed is not used: the fcNoves and fcZeros formats write their own digit across
    // the width of the field.
    for (int k : layout.CamposPreenchidos()) SetCampo(k, Variant(0));
    if (FModoCampoTipo != 0) {
        // A type made of digits is written to the type field here. Any other type, such as one
        // with a letter in it, is left for the caller to set, and must be set before Gravar if the
        // line is to be counted under it.
        bool digitos = !Tipo.empty() && std::all_of(Tipo.begin(), Tipo.end(), Digito);
        FModoCampoTipo = digitos ? 1 : 2;
        if (digitos) SetCampoTexto(FCampoTipo, Tipo);
    }
}

void TDeclaracao::SetCampo(int Indice, const Variant& Valor) {
    TValor v = TValor::De(Valor);
    // Owns the text while DefinirCampo runs, since the value holds just a view of it.
    std::string texto;
    if (v.Tipo == TValor::Texto) {
        texto = Valor.AsString();
        v.Texto_ = texto;
    }
    DefinirCampo(Indice, v);
}

void TDeclaracao::SetCampoTexto(int Indice, std::string_view Valor) {
    TValor v;
    v.Tipo = TValor::Texto;
    v.Texto_ = Valor;
    DefinirCampo(Indice, v);
}

void TDeclaracao::SetCampoMoeda(int Indice, Currency Valor) {
    TValor v;
    v.Tipo = TValor::Moeda;
    v.Moeda_ = Valor;
    DefinirCampo(Indice, v);
}

void TDeclaracao::SetCampoDouble(int Indice, double Numero) {
    TValor v;
    v.Tipo = TValor::Double;
    v.Double_ = Numero;
    DefinirCampo(Indice, v);
}

void TDeclaracao::SetCampoData(int Indice, double Data) {
    TValor v;
    v.Tipo = TValor::Data;
    v.Double_ = Data;
    DefinirCampo(Indice, v);
}

void TDeclaracao::SetCampos(const std::vector<Variant>& Valores) {
    // The first value goes to field 1. A shorter list leaves the remaining fields untouched, and a
    // longer one fails at the first index beyond the layout.
    for (size_t i = 0; i < Valores.size(); ++i) SetCampo(static_cast<int>(i) + 1, Valores[i]);
}

void TDeclaracao::PreencherCampo(char Caractere, int Indice) {
    const int tamanho = Entrada(Indice).GetTamanho();
    // Passes through the field's format like any other text, so a fill of blanks is refused by an
    // fcNumerico field.
    SetCampoTexto(Indice, std::string(std::max(tamanho, 0), Caractere));
}

void TDeclaracao::PreencherCampos(char Caractere, const std::vector<int>& Indices) {
    for (int i : Indices) PreencherCampo(Caractere, i);
}

void TDeclaracao::LimparCampo(int Indice) { Colocar(Entrada(Indice), Indice, {}); }

void TDeclaracao::LimparCampos(const std::vector<int>& Indices) {
    for (int i : Indices) LimparCampo(i);
}

// A negative result sets no limit, so amounts are written with up to four decimals and doubles as
// FloatToStr gives them.
int TDeclaracao::CasasDecimais(const TEntradaDoDicionario&) const { return -1; }

void TDeclaracao::DefinirCampo(int Indice, const TValor& Valor) {
    const TEntradaDoDicionario& e = Entrada(Indice);
    // One scratch string serves each field and also Gravar, to save allocations. Its content lasts
    // only until the next use, so Colocar must copy it.
    std::string& texto = FTrabalho;
    Formatar(e, e.GetFormato(), Valor, texto);
    const int tamanho = e.GetTamanho();
    // A width of zero means free length. Trimming is limited to those fields, since in the others
    // blanks may be part of the columns.
    if (FApararValores && tamanho == 0) Aparar(texto);
    // The text is already Windows-1252 here, one byte per character, so the byte count is the
    // number of columns: "São" takes 3. An error leaves the current line as it was, because
    // Colocar has not run yet.
    if (tamanho > 0 && static_cast<int>(texto.size()) > tamanho) {
        if (FTruncarExcedente) {
            texto.resize(tamanho);
        } else {
            throw EDeclaracao(Format(
                "Registro tipo '%s'\rCampo[%d] '%s':\rO valor '%s' possui comprimento(%d) maior que o esperado(%d).",
                {FDicionario->GetTipoAtual(), Indice, e.GetNome(), ParaUtf8(texto), static_cast<int>(texto.size()),
                 tamanho}));
        }
    }
    Colocar(e, Indice, texto);
}

// The written text of a value (Windows-1252) by the field's format.
void TDeclaracao::Formatar(const TEntradaDoDicionario& e, TFormatoCampo f, const TValor& v,
                           std::string& t) const {
    t.clear();
    const int tamanho = e.GetTamanho();
    // The value's text form.
    auto formaTexto = [&]() {
        // Decimals are asked for only when the value can have them; the other kinds are written
        // whole.
        const int casas = (v.Tipo == TValor::Moeda || v.Tipo == TValor::Double) ? CasasDecimais(e) : -1;
        switch (v.Tipo) {
        case TValor::Nulo: break;
        case TValor::Texto:
            // OEM text is taken as code page 850 and goes through UTF-8 on its way to
            // Windows-1252.
            if (FConverterOEM) ParaCp1252(ToUtf8(v.Texto_, TEncoding::CP850), t);
            else ParaCp1252(v.Texto_, t);
            break;
        case TValor::Inteiro: AcrescentarInteiroComSinal(t, v.Inteiro_); break;
        case TValor::Booleano: t = v.Inteiro_ ? "True" : "False"; break;
        case TValor::Moeda:
            if (casas >= 0 && casas < 4) {
                // Raw units in one step of the last decimal allowed. With two decimals, raw 12345
                // (1.2345) leaves 45 over 100 and is rounded to 1.23, while raw 12300 leaves 0 and
                // is written unchanged.
                static constexpr int64_t unidade[] = {10000, 1000, 100, 10};
                // Rounded only when it has more decimals than the field allows.
                AcrescentarMoeda(t, v.Moeda_.Raw() % unidade[casas] ? RoundCurrHalfUp(v.Moeda_, casas) : v.Moeda_, 4);
            } else {
                AcrescentarMoeda(t, v.Moeda_, 4);
            }
            break;
        case TValor::Double:
            if (casas >= 0) AcrescentarFixo(t, v.Double_, casas);
            else t = FloatToStr(v.Double_);
            break;
        case TValor::Data: ParaCp1252(Variant::FromDate(v.Double_).AsString(), t); break;
        }
    };
    switch (f) {
    case fcTexto: formaTexto(); break;
    case fcVazio: break;
    case fcNoves: t.assign(std::max(tamanho, 0), '9'); break;
    case fcZeros: t.assign(std::max(tamanho, 0), '0'); break;
    case fcCNPJ:
    case fcCPF:
    case fcPIS:
    case fcIE: {
        formaTexto();
        // A CNPJ of the alphanumeric form: the positional layouts hold
        // digits only, and its digits alone are another document.
        const auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        if ((f == fcCNPJ || f == fcCPF) && std::any_of(t.begin(), t.end(), letra))
            e.Erro("Campo \"%s\": o CNPJ %s é alfanumérico, e o leiaute deste arquivo só admite CPF/CNPJ de dígitos", ParaUtf8(t));
        // Drops dots, slashes, dashes and blanks: "1.234-5" in a field of 8 becomes "00012345".
        // For fcPIS and fcIE letters are dropped here too, as the check above covers only fcCNPJ
        // and fcCPF. An empty value becomes all zeros.
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return !Digito(c); }), t.end());
        PreencherEsquerda(t, tamanho, '0');
        break;
    }
    case fcIEIsento: {
        formaTexto();
        // The word must be in capitals to be kept. Otherwise digits and the capital letter P
        // remain, and no zeros are added.
        if (Aparado(t) == "ISENTO") t = "ISENTO";
        else t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return !Digito(c) && c != 'P'; }), t.end());
        break;
    }
    case fcAlfabetico: {
        formaTexto();
        // Runs before the check so that the letters tested are the ones to be written. Blanks and
        // digits are not letters, so a name of two words is refused, as is a delimiter that the
        // clean-up turned into a blank.
        TratarTexto(t);
        for (unsigned char c : t)
            if (!Letra1252(c)) e.Erro("Campo alfabético \"%s\" contém caracteres inválidos: %s", ParaUtf8(t));
        break;
    }
    case fcAlfanumerico:
        formaTexto();
        TratarTexto(t);
        break;
    case fcNumerico:
        formaTexto();
        // A sign or a decimal comma is refused too, so negative or fractional values fail here. An
        // empty value passes and is filled with zeros: 42 in a field of 5 gives "00042".
        for (char c : t)
            if (!Digito(c)) e.Erro("Campo numérico \"%s\" contém caracteres inválidos :%s", ParaUtf8(t));
        PreencherEsquerda(t, tamanho, '0');
        break;
    case fcValor2:
    case fcValor3: {
        // The decimals are implied and no separator is written: 1234.56 in an fcValor2 field of 10
        // becomes "0000123456".
        const int casas = f == fcValor2 ? 2 : 3;
        int64_t n;
        if (v.Tipo == TValor::Moeda) {
            // Stays in integers, so no binary error can enter: 1234.5678 is cut to raw 12345600,
            // and dividing by 100 gives 123456.
            n = TruncCurr(v.Moeda_, casas).Raw() / (casas == 2 ? 100 : 10);
        } else if (v.Tipo == TValor::Inteiro) {
            n = v.Inteiro_ * (casas == 2 ? 100 : 1000);
        } else {
            // Cut on the decimal value, so 0.29 gives 29 and not 28.
            const double d = TruncTo(v.ComoDouble(), casas);
            // The product may fall just beside a whole number, so it is rounded to the nearest one
            // instead of being cut a second time.
            n = static_cast<int64_t>(std::llround(d * (casas == 2 ? 100.0 : 1000.0)));
        }
        AcrescentarInteiroComSinal(t, n);
        // The test is on the cut number, so -0.001 with two decimals is already 0 and passes.
        if (n < 0 && FRecusarNegativos)
            e.Erro("Campo \"%s\" não aceita valor negativo: %s", ParaUtf8(t));
        // Accepted negatives keep their sign and get no zeros, since padding on the left would put
        // zeros before the minus.
        if (n >= 0) PreencherEsquerda(t, tamanho, '0');
        break;
    }
    case fcData: t = FormatarData(FFormatoData, v.ComoData()); break;
    }
}

void TDeclaracao::TratarTexto(std::string& t) const {
    if (t.empty()) return;
    // One pass with the table of the options in force.
    for (char& c : t) c = static_cast<char>(FLimpeza[static_cast<unsigned char>(c)]);
}

void TDeclaracao::SetRemoverAcentos(bool Valor) {
    FRemoverAcentos = Valor;
    for (int i = 0; i < 256; ++i) FLimpeza[i] = Valor ? tabelaAcentos.t[i] : static_cast<unsigned char>(i);
    // Must follow the loop, which would otherwise overwrite it. A delimiter inside a cleaned value
    // becomes a blank and so cannot split the field when the line is read back.
    if (FDelimitado) FLimpeza[static_cast<unsigned char>(FDelimitador)] = ' ';
}

void TDeclaracao::Colocar(const TEntradaDoDicionario& e, int Indice, std::string_view Texto) {
    if (FDelimitado) {
        if (Indice + 1 >= FQtdPedacos) {
            FQtdPedacos = Indice + 2;
            if (static_cast<int>(FPedacos.size()) < FQtdPedacos) FPedacos.resize(FQtdPedacos);
        }
        // The field number is used without a shift, because piece 0 is the one before the first
        // delimiter.
        FPedacos[Indice].assign(Texto.data(), Texto.size());
    } else {
        // Columns count from 1; a start of 0 is treated as the first column.
        const size_t inicio = e.GetInicio() > 0 ? e.GetInicio() - 1 : 0;
        // The line grows with blanks when a field lies beyond its end. If a record length is set,
        // Acrescentar will refuse the longer line.
        if (FLinhaFixa.size() < inicio + Texto.size()) FLinhaFixa.resize(inicio + Texto.size(), ' ');
        FLinhaFixa.replace(inicio, Texto.size(), Texto);
    }
}

// Gives the raw Windows-1252 bytes as a view into the current line, good only until that line
// changes. The fixed form needs a selected record to find the columns; the delimited form does
// not.
std::string_view TDeclaracao::TextoCampo(int Indice) const {
    if (FDelimitado) {
        // The piece after the last delimiter is not a field: "|A|B|" has four pieces, and index 3
        // reads as empty, like any index outside the line.
        if (Indice < 0 || Indice + 1 >= FQtdPedacos) return {};
        return FPedacos[Indice];
    }
    const TEntradaDoDicionario& e = Entrada(Indice);
    const size_t inicio = e.GetInicio() > 0 ? e.GetInicio() - 1 : 0;
    if (inicio >= FLinhaFixa.size()) return {};
    // A line that ends inside the field gives the part that is there, as substr stops at the end.
    return std::string_view(FLinhaFixa).substr(inicio, std::max(e.GetTamanho(), 0));
}

// Undoes Formatar by the same format, so the record type of the current line must be selected
// first; loading a line does not select it.
Variant TDeclaracao::LerCampo(int Indice) const {
    const TEntradaDoDicionario& e = Entrada(Indice);
    const std::string_view t = TextoCampo(Indice);
    switch (e.GetFormato()) {
    case fcTexto:
    case fcNoves:
    case fcZeros:
    case fcCNPJ:
    case fcCPF:
    case fcPIS:
        return Variant(ParaUtf8(t));
    // fcVazio writes nothing, but a loaded line may have text there, and it is returned trimmed.
    case fcVazio:
    case fcIE:
    case fcIEIsento:
    case fcAlfabetico:
    case fcAlfanumerico:
        return Variant(ParaUtf8(Aparado(t)));
    case fcNumerico: {
        // Removes the padding zeros, so "00042" gives "42". A field of zeros only is returned
        // whole and not as an empty text.
        size_t i = 0;
        while (i < t.size() && t[i] == '0') ++i;
        return Variant(ParaUtf8(i == t.size() ? t : t.substr(i)));
    }
    case fcValor2:
        // Puts the implied decimals back: "0000123456" gives 1234.56. The rounding removes the
        // binary remainder of the division.
        return Variant(SimpleRoundTo(StrToFloat(Aparado(t)) / 100.0, -2));
    case fcValor3:
        return Variant(SimpleRoundTo(StrToFloat(Aparado(t)) / 1000.0, -3));
    case fcData:
        return Variant::FromDate(LerData(FFormatoData, t));
    }
    return Variant(ParaUtf8(t));
}

std::string TDeclaracao::LerTexto(int Indice) const { return LerCampo(Indice).AsString(); }

std::string TDeclaracao::LinhaAtualBruta() const {
    if (!FDelimitado) return FLinhaFixa;
    std::string r;
    for (int i = 0; i < FQtdPedacos; ++i) {
        // A delimiter goes between pieces, not after each one; the empty outer pieces give the
        // line its first and last delimiter.
        if (i) r += FDelimitador;
        r += FPedacos[i];
    }
    return r;
}

std::string TDeclaracao::GetLinhaAtual() const { return ParaUtf8(LinhaAtualBruta()); }

// Each line is kept followed by its CR LF, so that the lines of a block lie
// one after the other as the file holds them and are saved without a copy.
void TDeclaracao::TLiberarBloco::operator()(char* p) const { std::free(p); }

namespace {
// Blocks of 2 MiB on their own huge page where the system offers them: a
// file of many megabytes is then filled with few page faults.
constexpr size_t TamanhoBloco = 2 << 20;

// Both allocators used here are released with std::free, which is what TLiberarBloco calls. The
// madvise call is only a hint, so its result is not checked and ordinary pages serve as well.
char* NovoBloco(size_t tamanho) {
    void* p = nullptr;
    if (tamanho == TamanhoBloco) {
        p = std::aligned_alloc(TamanhoBloco, TamanhoBloco);
        if (p) ::madvise(p, TamanhoBloco, MADV_HUGEPAGE);
    } else {
        p = std::malloc(tamanho);
    }
    if (!p) throw std::bad_alloc();
    return static_cast<char*>(p);
}
}  // namespace

// Copies the line and returns its address, which stays valid until CarregarTexto or the destructor
// frees the blocks, since blocks are not moved or resized.
const char* TDeclaracao::Guardar(std::string_view Linha) {
    // Two bytes more for the CR LF written after the text; the length kept in FLinhas leaves them
    // out.
    const size_t n = Linha.size() + 2;
    char* p;
    // The limit is 512 KiB. It bounds the space wasted when a line does not fit in the rest of a
    // block and a new one is opened.
    if (n > TamanhoBloco / 4) {
        // A long line has a block of its own; the current block stays open.
        std::unique_ptr<char, TLiberarBloco> bloco(NovoBloco(n));
        p = bloco.get();
        // Goes in before the last block, so the one being filled remains at the back.
        FBlocos.insert(FBlocos.end() - (FBlocos.empty() ? 0 : 1), std::move(bloco));
    } else {
        if (FLivreBloco < n) {
            FBlocos.emplace_back(NovoBloco(TamanhoBloco));
            FPosBloco = FBlocos.back().get();
            FLivreBloco = TamanhoBloco;
        }
        p = FPosBloco;
        FPosBloco += n;
        FLivreBloco -= n;
    }
    std::memcpy(p, Linha.data(), Linha.size());
    p[Linha.size()] = '\r';
    p[Linha.size() + 1] = '\n';
    return p;
}

void TDeclaracao::Contar(std::string_view Tipo) {
    // Runs of the same type are common in such files, so the last counter is tried first, by exact
    // text and without building a key. Other spellings of the same type go through the map.
    if (FUltimoContador >= 0 && FContadores[FUltimoContador].Tipo == Tipo) {
        ++FContadores[FUltimoContador].Quantidade;
        return;
    }
    std::string chave = ChaveMaiuscula(Tipo);
    auto it = FIndiceContadores.find(chave);
    int i;
    if (it == FIndiceContadores.end()) {
        i = static_cast<int>(FContadores.size());
        // The counter keeps the spelling of the first occurrence, and the order of first
        // appearance is the order of TiposRegistro. The map holds indexes, which stay right when
        // the list grows.
        FContadores.push_back({std::string(Tipo), 0});
        FIndiceContadores.emplace(std::move(chave), i);
    } else {
        i = it->second;
    }
    ++FContadores[i].Quantidade;
    FUltimoContador = i;
}

void TDeclaracao::Acrescentar(std::string_view Linha) {
    // Checked before anything is stored, so a refused line changes neither the list nor the
    // counters. Lengths are in Windows-1252 bytes.
    if (!FDelimitado && FTamanhoRegistro > 0 && static_cast<int>(Linha.size()) != FTamanhoRegistro)
        throw EDeclaracao(Format("Tamanho de registro incompatível: %d", {static_cast<int>(Linha.size())}));
    // The type is field CampoTipo of the current line as it reads back.
    std::string outro;
    std::string_view tipo = "0";
    if (FModoCampoTipo != 0) {
        // Read from this object's current line and not from Linha, which matters for GravarLinha
        // and GravarRegistro, where the two can differ.
        tipo = TextoCampo(FCampoTipo);
        // Follows the cases of LerCampo but avoids a new string for the text formats. A change in
        // how LerCampo reads a format must be repeated here, or lines would be counted under
        // another type.
        switch (Entrada(FCampoTipo).GetFormato()) {
        case fcTexto: case fcNoves: case fcZeros: case fcCNPJ: case fcCPF: case fcPIS: break;
        case fcVazio: case fcIE: case fcIEIsento: case fcAlfabetico: case fcAlfanumerico: {
            size_t b = 0, e = tipo.size();
            while (b < e && static_cast<unsigned char>(tipo[b]) <= ' ') ++b;
            while (e > b && static_cast<unsigned char>(tipo[e - 1]) <= ' ') --e;
            tipo = tipo.substr(b, e - b);
            break;
        }
        default:
            outro = LerCampo(FCampoTipo).AsString();
            tipo = outro;
            break;
        }
        // An ASCII type is used as a view with no copy. Otherwise it is converted, so the counters
        // hold UTF-8, and `outro` keeps the text alive while `tipo` points to it.
        if (outro.empty())
            for (unsigned char c : tipo)
                if (c >= 0x80) {
                    outro = ParaUtf8(tipo);
                    tipo = outro;
                    break;
                }
    }
    const char* p = Guardar(Linha);
    FLinhas.push_back({p, static_cast<uint32_t>(Linha.size())});
    Contar(tipo);
    FPosicaoLinha = QuantidadeLinhas() - 1;
}

// Stores the current line without clearing it, so a second call stores it again along with any
// fields changed since. NovoRegistro starts a clean one.
void TDeclaracao::Gravar() {
    if (!FDelimitado) {
        Acrescentar(FLinhaFixa);
        return;
    }
    // The line is put together in the scratch text, reused line after line.
    std::string& linha = FTrabalho;
    linha.clear();
    for (int i = 0; i < FQtdPedacos; ++i) {
        if (i) linha += FDelimitador;
        linha += FPedacos[i];
    }
    Acrescentar(linha);
}

void TDeclaracao::GravarLinha(std::string_view Linha) {
    std::string bytes;
    // The caller's text is UTF-8 and must be converted before the length check, which counts bytes
    // of the stored form.
    ParaCp1252(Linha, bytes);
    Acrescentar(bytes);
}

// The source line is already Windows-1252, so its bytes go in without conversion, but this
// object's record length still applies.
void TDeclaracao::GravarRegistro(const TDeclaracao& Origem) { Acrescentar(Origem.LinhaAtualBruta()); }

int TDeclaracao::TotalRegistros(std::string_view Tipo) const {
    // "$Total", in any case, asks for the sum of all types. The counters grow only in Acrescentar:
    // lines brought in by CarregarTexto are not included, and SubstituirLinha changes no count.
    if (IgualSemCaixa(Tipo, "$Total")) {
        int total = 0;
        for (const auto& c : FContadores) total += c.Quantidade;
        return total;
    }
    auto it = FIndiceContadores.find(ChaveMaiuscula(Tipo));
    return it == FIndiceContadores.end() ? 0 : FContadores[it->second].Quantidade;
}

std::vector<std::string> TDeclaracao::TiposRegistro(const std::vector<std::string>& Excluir) const {
    std::vector<std::string> r;
    for (const auto& c : FContadores) {
        bool fora = false;
        for (const auto& x : Excluir)
            if (IgualSemCaixa(x, c.Tipo)) fora = true;
        if (!fora) r.push_back(c.Tipo);
    }
    return r;
}

std::string_view TDeclaracao::LinhaBruta(int Indice) const {
    if (Indice < 0 || Indice >= QuantidadeLinhas()) ErroIndiceLista(Indice);
    const TLinhaRef& l = FLinhas[Indice];
    // The view leaves out the CR LF and points into the blocks, so it ends when CarregarTexto
    // frees them.
    return {l.Texto, l.Tamanho};
}

std::string TDeclaracao::Linha(int Indice) const { return ParaUtf8(LinhaBruta(Indice)); }

void TDeclaracao::SubstituirLinha(int Indice, std::string_view Linha) {
    if (Indice < 0 || Indice >= QuantidadeLinhas()) ErroIndiceLista(Indice);
    // The new text is stored apart and the old bytes stay in their block unused. The bytes are
    // taken as they come, with no conversion and no length check.
    const char* p = Guardar(Linha);
    FLinhas[Indice] = {p, static_cast<uint32_t>(Linha.size())};
}

int TDeclaracao::LocalizarLinha(std::string_view Linha) const {
    // Compares whole lines one after the other against the stored bytes, so Linha must be
    // Windows-1252 to match accented text.
    for (int i = 0; i < QuantidadeLinhas(); ++i)
        if (IgualSemCaixa(LinhaBruta(i), Linha)) return i;
    return -1;
}

// Takes the line as the current one without checking it against a layout.
void TDeclaracao::DefinirLinhaAtual(std::string_view Linha) {
    if (!FDelimitado) {
        FLinhaFixa.assign(Linha);
        return;
    }
    // Only the count is reset; the strings are reused. "|A|B|" splits into "", "A", "B" and "",
    // which puts field 1 at index 1, and an empty line gives one empty piece.
    FQtdPedacos = 0;
    size_t inicio = 0;
    for (;;) {
        size_t fim = Linha.find(FDelimitador, inicio);
        if (static_cast<int>(FPedacos.size()) <= FQtdPedacos) FPedacos.resize(FQtdPedacos + 1);
        FPedacos[FQtdPedacos++].assign(Linha.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio));
        if (fim == std::string_view::npos) break;
        inicio = fim + 1;
    }
}

void TDeclaracao::ProximaLinha() {
    if (FPosicaoLinha < 0 || FPosicaoLinha >= QuantidadeLinhas()) ErroIndiceLista(FPosicaoLinha);
    // The line is copied into the current one, so later changes to its fields do not touch the
    // stored line.
    DefinirLinhaAtual(LinhaBruta(FPosicaoLinha));
    ++FPosicaoLinha;
}

void TDeclaracao::CarregarTexto(std::string_view Texto) {
    // The references are dropped before the blocks they point into. Texto must not be a view of
    // this object's own lines, since their memory is freed here.
    FLinhas.clear();
    FBlocos.clear();
    // Zero free bytes make the next Guardar open a new block instead of writing to the freed one.
    FLivreBloco = 0;
    FPosBloco = nullptr;
    size_t i = 0;
    while (i < Texto.size()) {
        size_t fim = Texto.find_first_of("\r\n", i);
        if (fim == std::string_view::npos) fim = Texto.size();
        std::string_view l = Texto.substr(i, fim - i);
        FLinhas.push_back({Guardar(l), static_cast<uint32_t>(l.size())});
        i = fim;
        // CR LF counts as one ending, and a lone CR or LF also ends a line. Empty lines are kept,
        // so "A\n\nB" gives three, but an ending at the very end adds none.
        if (i < Texto.size()) i += (Texto[i] == '\r' && i + 1 < Texto.size() && Texto[i + 1] == '\n') ? 2 : 1;
    }
}

void TDeclaracao::CarregarArquivo(const std::string& NomeArquivo) { CarregarTexto(ReadFileBytes(NomeArquivo)); }

void TDeclaracao::CarregarStream(TStream& Stream) {
    std::string dados;
    char buf[65536];
    for (;;) {
        // A read may return less than asked, so the loop goes on until zero or a negative count.
        // Lines are split only afterwards, so an ending cut between two reads still counts once.
        int64_t n = Stream.Read(buf, sizeof buf);
        if (n <= 0) break;
        dados.append(buf, static_cast<size_t>(n));
    }
    CarregarTexto(dados);
}

// Hands the lines to the callback in list order, with the CR LF that Guardar put after each one.
// Contexto is passed on untouched, and an empty list makes no call.
void TDeclaracao::EscreverLinhas(void (*Saida)(void*, const char*, size_t), void* Contexto) const {
    // Runs of lines that lie one after the other go out in one piece.
    constexpr size_t Limite = 1 << 20;
    const char* inicio = nullptr;
    size_t tamanho = 0;
    for (size_t i = 0; i < FLinhas.size(); ++i) {
        const TLinhaRef& l = FLinhas[i];
        // The next line extends the piece only if it starts where the piece ends. "AB" and "C"
        // stored together go out as one piece of 4 + 3 bytes. A replaced line or a new block
        // starts another piece, and so does reaching 1 MiB.
        if (inicio && l.Texto == inicio + tamanho && tamanho < Limite) {
            tamanho += l.Tamanho + 2;
            continue;
        }
        if (inicio) Saida(Contexto, inicio, tamanho);
        inicio = l.Texto;
        tamanho = l.Tamanho + 2;
    }
    // The loop writes a piece only when the next one starts, so the last is still pending here.
    if (inicio) Saida(Contexto, inicio, tamanho);
}

namespace {
void EscreverTemporario(void* c, const char* dados, size_t n) {
    // The context must be the object type that this function expects, as the cast is not checked;
    // each Salvar method passes the matching pair.
    static_cast<TArquivoTemporario*>(c)->Escrever(std::string_view(dados, n));
}

void EscreverStream(void* c, const char* dados, size_t n) {
    static_cast<TStream*>(c)->WriteBuffer(dados, static_cast<int64_t>(n));
}
}  // namespace

void TDeclaracao::SalvarArquivo(const std::string& NomeArquivo) const {
    TArquivoTemporario arquivo(NomeArquivo);
    EscreverLinhas(EscreverTemporario, &arquivo);
    // Reached only after all lines were written, since an exception in between skips it.
    arquivo.Concluir();
}

void TDeclaracao::SalvarStream(TStream& Stream) const { EscreverLinhas(EscreverStream, &Stream); }

// ---- TRegistroGerado ----------------------------------------------------------

TRegistroGerado::TRegistroGerado(std::shared_ptr<TDeclaracao> Declaracao, std::string Codigo, bool Inicializar_)
    : FDeclaracao(std::move(Declaracao)), FCodigo(std::move(Codigo)) {
    // Runs during the base constructor, when the derived part does not exist yet, so it cannot
    // reach an override in a derived class. With false the call is left to the code that builds
    // the object.
    if (Inicializar_) Inicializar();
}


// The four typed readers fetch the field again on each call and leave the conversion, and its
// errors, to Variant.
std::string TRegistroGerado::CampoTexto(int Indice) const { return GetCampo(Indice).AsString(); }
Currency TRegistroGerado::CampoMoeda(int Indice) const { return GetCampo(Indice).AsCurrency(); }
double TRegistroGerado::CampoNumero(int Indice) const { return GetCampo(Indice).AsDouble(); }
double TRegistroGerado::CampoData(int Indice) const { return GetCampo(Indice).AsDateTime(); }

}  // namespace quarv
