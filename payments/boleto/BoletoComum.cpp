/*
 * Turns amounts, dates and texts into the fixed-width fields of boletos and CNAB files, and reads
 * them back. On the way out, amounts become whole cents, texts become Latin-1, and both are
 * appended to a record whose calls chain; a 43-digit bar code gains its check digit and is then
 * rearranged into the digitable line. On the way in, a file is split into views, and dates,
 * numbers and amounts are parsed from views of its lines. Errors are located by the address of the
 * field, so those views must still point into the text. The chain of readings and the cached year
 * are per thread.
 */
#include "payments/boleto/BoletoComum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

const rtl::TDateTime kBase2000 = 36710;   // 2000-07-03

// Tests eight bytes at a time: the mask keeps the top bit of each byte, which is set only outside
// ASCII. The memcpy allows a start at any alignment.
bool Ascii(std::string_view s) {
    const char* p = s.data();
    const size_t n = s.size();
    size_t i = 0;
    for (uint64_t w; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

}  // namespace

int FatorVencimentoBoleto(rtl::TDateTime vencimento) {
    // floor drops the time of day, so any hour of 2000-07-02 gives dias -1 and factor 999.
    const int64_t dias = static_cast<int64_t>(std::floor(vencimento)) - static_cast<int64_t>(kBase2000);
    if (dias >= 0) return static_cast<int>(dias % 9000) + 1000;
    if (dias >= -999) return static_cast<int>(dias + 1000);
    return 0;
}

// Raw counts ten-thousandths, and after the rounding it is a multiple of 100, so the division
// loses nothing: 12,50 is raw 125000 and gives 1250.
int64_t CentavosBoleto(rtl::Currency valor) { return rtl::RoundCurrABNT(valor, 2).Raw() / 100; }

int64_t EmCasas(rtl::Currency v, int casas) {
    if (casas >= 4) {
        rtl::Currency r = v;
        for (int i = 4; i < casas; ++i) r = r * 10;   // overflow raises
        return r.Raw();
    }
    // Rounding comes first, so the divisions below only strip zeros: 12,345 in two places goes
    // from raw 123450 to 123500, then to 1235.
    int64_t r = rtl::RoundCurrHalfUp(v, casas).Raw();
    for (int i = casas; i < 4; ++i) r /= 10;
    return r;
}

int64_t CentavosCodigoBarras(rtl::Currency valor) {
    const int64_t c = CentavosBoleto(valor);
    // The limit is tested on the rounded cents, so 99.999.999,996, which rounds up to
    // 100.000.000,00, is refused too.
    if (c > 9999999999LL || c < 0)
        throw EValorBoleto("Valor do boleto fora do limite do código de barras (0,00 a 99.999.999,99): " +
                           rtl::FormatCurr(",0.00", valor));
    return c;
}

char DigitoCodigoBarras(std::string_view codigo43) {
    rtl::TREZoCalcDigito calc;
    calc.Documento = std::string(codigo43);
    calc.Calcular();
    const int d = calc.DigitoFinal();
    return d == 0 ? '1' : static_cast<char>('0' + d);
}

// The digit becomes the fifth character: four digits, the check digit, then the other 39.
std::string InserirDigitoCodigoBarras(std::string_view codigo43) {
    std::string r(codigo43.substr(0, 4));
    r += DigitoCodigoBarras(codigo43);
    r.append(codigo43.substr(4));
    return r;
}

// Reorders the bar code: characters 1-4 with 20-24, then 25-34, then 35-44, each group closed by
// its own modulo 10 digit, then the bar code's check digit and the 14 characters after it. Any
// length but 44 gives an empty text.
std::string LinhaDigitavelBoleto(std::string_view b) {
    if (b.size() != 44) return {};
    auto campo = [](std::string d) {
        const int64_t soma = rtl::SomaPonderada(d, 2, 1, 2, true);
        const int r = static_cast<int>(soma % 10);
        // A sum of 27 leaves 7 and gives 3; a remainder of 0 must stay 0, since 10 would take two
        // characters.
        d += static_cast<char>('0' + (r == 0 ? 0 : 10 - r));
        return d.substr(0, 5) + "." + d.substr(5);
    };
    std::string l = campo(std::string(b.substr(0, 4)) + std::string(b.substr(19, 5)));
    l += ' ';
    l += campo(std::string(b.substr(24, 10)));
    l += ' ';
    l += campo(std::string(b.substr(34, 10)));
    l += ' ';
    l += b[4];
    l += ' ';
    l.append(b.substr(5, 14));
    return l;
}

std::string ParaLatin1(std::string_view utf8) {
    if (Ascii(utf8)) return std::string(utf8);
    return rtl::FromUtf8(utf8, rtl::TEncoding::ISO8859_1, rtl::Unmappable::Replace);
}

std::string DeLatin1(std::string_view latin1) {
    if (Ascii(latin1)) return std::string(latin1);
    return rtl::ToUtf8(latin1, rtl::TEncoding::ISO8859_1);
}

void DeLatin1(std::string_view latin1, std::string& destino) {
    if (Ascii(latin1)) destino.assign(latin1);
    else destino = rtl::ToUtf8(latin1, rtl::TEncoding::ISO8859_1);
}

// Each byte is replaced by exactly one byte, so the columns of a fixed-width record do not move.
std::string RemoverAcentosLatin1(std::string_view s) {
    // 0xC0..0xFF folded to their plain letters; others kept.
    static const char* const kPlano =
        "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
        "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
    std::string r(s);
    for (char& ch : r) {
        // char may be signed; without the cast an accented byte could be negative and fail the
        // comparison.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0xC0) ch = kPlano[c - 0xC0];
    }
    return r;
}

namespace {
// a-z and the accented small letters (but ÷ and ÿ) to their capitals.
struct TMaiusculas {
    unsigned char t[256];
    constexpr TMaiusculas() : t() {
        // A Latin-1 capital stands 32 below its small letter: é (0xE9) becomes É (0xC9). The two
        // exceptions have no capital there: 32 below ÷ is ×, and 32 below ÿ is ß.
        for (int c = 0; c < 256; ++c)
            t[c] = static_cast<unsigned char>((c >= 'a' && c <= 'z') || (c >= 0xE0 && c != 0xF7 && c != 0xFF) ? c - 32 : c);
    }
};
constexpr TMaiusculas kMaiusculas;
}  // namespace

// The temporary string selects the std::string&& overload, which does the work.
std::string MaiusculasLatin1(std::string_view s) { return MaiusculasLatin1(std::string(s)); }

std::string MaiusculasLatin1(std::string&& s) {
    for (char& ch : s) ch = static_cast<char>(kMaiusculas.t[static_cast<unsigned char>(ch)]);
    return std::move(s);
}

bool CabeNoCampo(int64_t valor, int n) {
    int64_t limite = 1;
    // Stops at 10^18, because one more multiplication would overflow. For n = 2 the limit is 100,
    // so 99 fits and 100 does not.
    for (int i = 0; i < n && limite <= INT64_MAX / 10; ++i) limite *= 10;
    return valor >= 0 && valor < limite;
}

std::string MensagemDiasExcedidos(std::string_view nossoNumero, std::string_view oque) {
    return "[" + std::string(nossoNumero) + "] Quantidade de dias para " + std::string(oque) +
           " excede o máximo permitido";
}

std::string EnderecoNoCampo(std::string_view logradouro, std::string_view depois, int largura) {
    const int resto = rtl::Length(depois), rua = rtl::Length(logradouro);
    if (rua + resto <= largura || resto >= largura) return std::string(logradouro) + std::string(depois);
    // With a width of 40 and 10 characters to follow, the street keeps 30; blanks left at the cut
    // are trimmed, so the result can be shorter than the width.
    return rtl::TrimRight(rtl::Copy(logradouro, 1, largura - resto)) + std::string(depois);
}

// Digits are gathered from the lowest up, so both branches read buf backwards. The sign is
// dropped, and 45 in five places is 00045. A number too wide loses its last digits (12345 in three
// places is 123), so a count that must not change has to pass CabeNoCampo first.
TRegistroCNAB& TRegistroCNAB::Z(int64_t valor, int n) {
    if (n <= 0) return *this;
    char buf[24];
    int len = 0;
    uint64_t v = valor < 0 ? static_cast<uint64_t>(-valor) : static_cast<uint64_t>(valor);
    // Runs at least once, so that zero still yields one digit.
    do {
        buf[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    if (len >= n) {
        for (int i = 0; i < n; ++i) s_ += buf[len - 1 - i];   // the leftmost digits stay
    } else {
        s_.append(static_cast<size_t>(n - len), '0');
        for (int i = len - 1; i >= 0; --i) s_ += buf[i];
    }
    return *this;
}

TRegistroCNAB& TRegistroCNAB::ZT(std::string_view texto, int n, char c) {
    if (n <= 0) return *this;
    if (static_cast<int>(texto.size()) >= n) {
        s_.append(texto.substr(0, static_cast<size_t>(n)));
    } else {
        s_.append(static_cast<size_t>(n) - texto.size(), c);
        s_.append(texto);
    }
    return *this;
}

TRegistroCNAB& TRegistroCNAB::X(std::string_view utf8, int n) {
    if (n <= 0) return *this;
    // Declared outside the if because t views it until the end. Converting before cutting matters:
    // é is two bytes in UTF-8, and the width counts bytes.
    std::string convertido;
    std::string_view t = utf8;
    if (!Ascii(utf8)) {
        convertido = ParaLatin1(utf8);   // one byte per character from here
        t = convertido;
    }
    if (static_cast<int>(t.size()) >= n) {
        s_.append(t.substr(0, static_cast<size_t>(n)));
    } else {
        s_.append(t);
        s_.append(static_cast<size_t>(n) - t.size(), ' ');
    }
    return *this;
}

TRegistroCNAB& TRegistroCNAB::C(int n, char c) {
    // The test also keeps a negative n from becoming a huge size_t.
    if (n > 0) s_.append(static_cast<size_t>(n), c);
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Data(rtl::TDateTime d, bool ano4) {
    if (d == 0) return C(ano4 ? 8 : 6, '0');
    int a, m, dia;
    rtl::DecodeDate(d, a, m, dia);
    Z(dia, 2).Z(m, 2);
    return ano4 ? Z(a, 4) : Z(a % 100, 2);
}

std::string DataCNAB(rtl::TDateTime d, bool ano4) {
    TRegistroCNAB r(8);
    r.Data(d, ano4);
    // Texto returns a reference, so the move is what takes the text out of the local record
    // instead of copying it.
    return std::move(r.Texto());
}

namespace {
// This year, looked up again only when the second changes: a return file
// reads thousands of two-digit years.
int AnoCorrente() {
    // No current time equals -1, so the first call on each thread looks the year up.
    thread_local time_t segundo = -1;
    thread_local int ano = 0;
    const time_t agora = std::time(nullptr);
    if (agora != segundo) {
        ano = rtl::YearOf(rtl::Date());
        segundo = agora;
    }
    return ano;
}
}  // namespace

rtl::TDateTime LerDataCNAB(std::string_view t, bool seculoLegado) {
    // Eight digits, the usual field, read at once.
    if (uint64_t v; t.size() == 8 && rtl::OitoAlgarismos(t.data(), v)) {
        if (v == 0) return 0;
        rtl::TDateTime r;
        // The number read is ddmmyyyy: 07032025 is 7032025, which splits into year 2025, month 3
        // and day 7.
        return rtl::TryEncodeDate(static_cast<int>(v % 10000), static_cast<int>(v / 10000 % 100),
                                  static_cast<int>(v / 1000000), r)
                   ? r
                   : 0;
    }
    if (t.size() != 6 && t.size() != 8) return 0;
    // Eight characters that the quick read refused end here with 0, so what follows serves the
    // six-digit form.
    for (char c : t)
        if (c < '0' || c > '9') return 0;
    const int dia = (t[0] - '0') * 10 + (t[1] - '0');
    const int mes = (t[2] - '0') * 10 + (t[3] - '0');
    int ano = 0;
    for (size_t i = 4; i < t.size(); ++i) ano = ano * 10 + (t[i] - '0');
    if (dia == 0 && mes == 0 && ano == 0) return 0;
    if (t.size() == 6) {
        if (seculoLegado) {
            // 69 becomes 2069 and 70 becomes 1970.
            ano += ano > 69 ? 1900 : 2000;
        } else {
            // A window of 100 years starting 50 years back. In 2025 it starts at 1975: 80 gives
            // 1980, while 30 gives 1930, which is too early and moves to 2030.
            const int base = AnoCorrente() - 50;
            ano += base / 100 * 100;
            if (ano < base) ano += 100;
        }
    }
    rtl::TDateTime r;
    return rtl::TryEncodeDate(ano, mes, dia, r) ? r : 0;
}

namespace {
// Where the next CR or LF is from i on (n when there is none): both looked
// for in one pass, sixteen bytes at a time where the processor allows.
size_t ProximaQuebra(const char* p, size_t i, size_t n) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    // One bit per byte, set where a CR or LF stands. It reads 16 bytes from k, so the caller must
    // have checked that they exist.
    auto quebras = [&](size_t k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    };
    // The second half goes to the upper 16 bits, so the lowest set bit is the first break of the
    // 32 bytes. __builtin_ctz is undefined for 0, hence the test of m.
    for (; i + 32 <= n; i += 32)
        if (const unsigned m = quebras(i) | quebras(i + 16) << 16) return i + static_cast<size_t>(__builtin_ctz(m));
    for (; i + 16 <= n; i += 16)
        if (const unsigned m = quebras(i)) return i + static_cast<size_t>(__builtin_ctz(m));
#endif
    for (; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n') return i;
    return n;
}
}  // namespace

std::vector<std::string_view> DividirLinhas(std::string_view texto) {
    std::vector<std::string_view> linhas;
    const char* p = texto.data();
    const size_t n = texto.size();
    size_t j = ProximaQuebra(p, 0, n);
    // Room for as many lines as the first one's length gives (the records of
    // a file are of one length); more are added as they come.
    if (j >= 16) linhas.reserve(n / (j + 1) + 2);
    for (size_t i = 0; i < n; j = ProximaQuebra(p, i, n)) {
        linhas.push_back(texto.substr(i, j - i));
        // CR LF counts as one break, so it adds no empty line; two LF in a row do give one. After
        // a last line without a break i passes n and the loop ends.
        i = j + (j + 1 < n && p[j] == '\r' && p[j + 1] == '\n' ? 2 : 1);
    }
    return linhas;
}

int64_t LerNumeroCNABDemais(std::string_view campo) {
    const char* p = campo.data();
    const size_t n = campo.size();
    // Blanks in front, then digits only; anything else reads as zero.
    size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    // The shortened field no longer starts with a blank, so this call cannot come back here a
    // second time.
    if (i > 0) return LerNumeroCNAB(campo.substr(i));   // the field's digits, by the usual way
    int64_t v = 0;
    for (uint64_t oito; n - i >= 8 && rtl::OitoAlgarismos(p + i, oito); i += 8)
        v = v * 100000000 + static_cast<int64_t>(oito);
    for (; i < n; ++i) {
        // The subtraction is unsigned: characters below '0' wrap to large values, and one
        // comparison refuses both sides.
        const unsigned d = static_cast<unsigned char>(p[i]) - unsigned{'0'};
        if (d > 9) return 0;
        v = v * 10 + d;
    }
    return v;
}

// Head of this thread's chain: the constructor links a reading in and the destructor restores the
// previous one, so readings must end in the reverse order of their creation.
thread_local TRetornoEmLeitura* TRetornoEmLeitura::atual_ = nullptr;

// Compares addresses, not contents, from the innermost reading outwards; a field copied into
// another string is reported as "campo".
std::string TRetornoEmLeitura::Local(std::string_view campo) {
    for (const TRetornoEmLeitura* r = atual_; r; r = r->anterior_)
        for (size_t i = 0; i < r->linhas_.size(); ++i) {
            const std::string_view l = r->linhas_[i];
            if (campo.data() >= l.data() && campo.data() + campo.size() <= l.data() + l.size() &&
                !(campo.empty() && campo.data() == l.data() + l.size())) {
                // A field of 13 characters at offset 76 is told as positions 77 to 89.
                const size_t de = static_cast<size_t>(campo.data() - l.data()) + 1;
                return "linha " + std::to_string(i + 1) + ", posições " + std::to_string(de) + " a " +
                       std::to_string(de + campo.size() - 1);
            }
        }
    return "campo";
}

void ValorCNABInvalido(std::string_view campo) {
    throw rtl::Exception("Valor inválido em " + TRetornoEmLeitura::Local(campo) + ": '" + std::string(campo) + "'");
}

rtl::Currency LerValorCNABDemais(std::string_view campo) {
    // A field left blank is one the bank did not fill (the layouts of several
    // banks leave their unused amounts blank): no amount.
    if (!campo.empty() && campo.find_first_not_of(' ') == std::string_view::npos) return rtl::Currency();
    // Campo gives an empty view when the line ends before the field, so a record cut short raises
    // here instead of reading as 0.
    if (campo.empty()) ValorCNABInvalido(campo);
    int64_t v = 0;
    for (const char c : campo) {
        const unsigned d = static_cast<unsigned char>(c) - unsigned{'0'};
        // The bound leaves room for the next digit and for the multiplication by 100 below, so
        // neither can overflow.
        if (d > 9 || v > (INT64_MAX / 100 - 9) / 10) ValorCNABInvalido(campo);
        v = v * 10 + d;
    }
    // The digits are cents and Raw is ten-thousandths: "1250" becomes raw 125000, which is 12,50.
    return rtl::Currency::FromRaw(v * 100);
}

rtl::Currency LerValorLiquidacao(std::string_view campo, std::string& emBranco) {
    if (!campo.empty() && campo.find_first_not_of(' ') == std::string_view::npos) {
        // The place is kept as text, so the later error does not depend on the lines still being
        // there.
        if (emBranco.empty()) emBranco = TRetornoEmLeitura::Local(campo) + ": '" + std::string(campo) + "'";
        return rtl::Currency();
    }
    return LerValorCNAB(campo);
}

void ExigirValorLiquidacao(const std::string& emBranco, bool liquidacao) {
    if (liquidacao && !emBranco.empty()) throw rtl::Exception("Valor inválido em " + emBranco);
}

std::string DigitoPesosPosicionais(std::string_view d, std::string_view pesos) {
    rtl::SomaPonderada(d, 1, 1, 1);   // the conversion error for a character that is not a digit
    int soma = 0;
    // Stops at the shorter of the two texts. Digits 123 with weights 731 give 7 + 6 + 3 = 16, so
    // the result is 4.
    for (size_t i = 0; i < d.size() && i < pesos.size(); ++i) soma += (d[i] - '0') * (pesos[i] - '0');
    return std::to_string(soma % 10 == 0 ? 0 : 10 - soma % 10);
}

std::string DigitosD1D2(std::string_view base) {
    const int m10 = static_cast<int>(rtl::SomaPonderada(base, 2, 1, 2, true) % 10);
    int d1 = m10 == 0 ? 0 : 10 - m10;
    // A remainder of 1 would need 10 as second digit, which does not fit one character, so the
    // first digit is raised and the sum redone. With a first digit of 3, remainder 4 gives "37"
    // and remainder 0 gives "30".
    for (;;) {
        const int r = static_cast<int>(rtl::SomaPonderada(std::string(base) + std::to_string(d1), 2, 7, 2) % 11);
        if (r == 0) return std::to_string(d1) + "0";
        if (r != 1) return std::to_string(d1) + std::to_string(11 - r);
        d1 = (d1 + 1) % 10;
    }
}

}  // namespace quarv
