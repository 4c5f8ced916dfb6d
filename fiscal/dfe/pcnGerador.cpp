#include "fiscal/dfe/pcnGerador.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/DocumentosBR.h"
#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DigitosPares.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

constexpr std::string_view MsgNenhumValor = "Nenhum valor informado";
constexpr std::string_view MsgMenor = "Tamanho menor que o mínimo permitido";
constexpr std::string_view MsgMaior = "Tamanho maior que o máximo permitido";
constexpr std::string_view MsgInvalido = "Conteúdo inválido";

void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendZeros(std::string& out, int64_t v, int largura) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    const int n = static_cast<int>(r.ptr - buf);
    if (n < largura) out.append(static_cast<size_t>(largura - n), '0');
    out.append(buf, r.ptr);
}

// The shortest text that reads back to v (the unformatted value of alerts).
std::string TextoDouble(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string TextoCurrency(rtl::Currency v) {
    int64_t raw = v.Raw();
    std::string s;
    if (raw < 0) {
        s += '-';
        raw = -raw;
    }
    AppendInt(s, raw / rtl::Currency::Scale);
    int64_t frac = raw % rtl::Currency::Scale;
    if (frac != 0) {
        s += '.';
        std::string f;
        AppendZeros(f, frac, 4);
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += f;
    }
    return s;
}

// Fixed decimals from an integer of 10^-escala units already rounded:
// sinal, parte inteira, separador, casas (fracao below 10^casas). The usual
// value is made in `curto`, from its last digit back (left empty when it
// does not fit there, and then appended to out).
[[gnu::always_inline]] inline void AppendFixo(std::string& out, bool negativo, uint64_t inteiro, uint64_t fracao,
                                              int casas, std::string_view separador, int minimoTotal,
                                              TNumeroCurto* curto = nullptr) {
    TNumeroCurto local;
    TNumeroCurto& t = curto ? *curto : local;
    // At most 20 integer digits, 10 places and 8 bytes of separator, the
    // zeros to the minimum and the sign.
    if (separador.size() <= 8 && casas <= 10 && minimoTotal <= 48) {
        char* const fim = t.Texto + sizeof t.Texto;
        char* p = fim;
        int i = 0;
        for (; i + 2 <= casas; i += 2) {
            p = rtl::DoisDigitosAntes(p, fracao % 100);
            fracao /= 100;
        }
        if (i < casas) *--p = static_cast<char>('0' + fracao % 10);
        if (casas > 0) {
            if (separador.size() == 1) {
                *--p = separador[0];
            } else {
                p -= separador.size();
                for (size_t k = 0; k < separador.size(); ++k) p[k] = separador[k];
            }
        }
        p = rtl::DigitosAntes(p, inteiro);
        while (fim - p < minimoTotal) *--p = '0';
        if (negativo) *--p = '-';
        t.Inicio = static_cast<size_t>(p - t.Texto);
        t.Tamanho = static_cast<size_t>(fim - p);
        if (!curto) out.append(p, t.Tamanho);
        return;
    }
    t.Tamanho = 0;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, inteiro);
    const int nInt = static_cast<int>(r.ptr - buf);
    const int total = nInt + (casas > 0 ? casas + static_cast<int>(separador.size()) : 0);
    char fb[24];
    auto fr = std::to_chars(fb, fb + sizeof fb, fracao);
    const int nf = static_cast<int>(fr.ptr - fb);
    const int zeros = total < minimoTotal ? minimoTotal - total : 0;
    if (negativo) out += '-';
    if (zeros > 0) out.append(static_cast<size_t>(zeros), '0');
    out.append(buf, r.ptr);
    if (casas > 0) {
        out += separador;
        if (nf < casas) out.append(static_cast<size_t>(casas - nf), '0');
        out.append(fb, fr.ptr);
    }
}

// Halves away from zero on the exact value of the Currency.
void FormatarCurrency(std::string& out, rtl::Currency v, int casas, std::string_view sep, int minimo,
                      TNumeroCurto* curto = nullptr) {
    int64_t raw = v.Raw();
    const bool neg = raw < 0;
    uint64_t a = neg ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    uint64_t inteiro = a / 10000, fracao = a % 10000;
    if (casas < 4) {
        // By constants, which the compiler turns into multiplications.
        uint64_t q = 0;
        const auto arredondar = [&]<uint64_t div>() {
            constexpr uint64_t escala = 10000 / div;
            q = a / div + (a % div * 2 >= div ? 1 : 0);
            inteiro = q / escala;
            fracao = q % escala;
        };
        switch (casas) {
            case 3: arredondar.template operator()<10>(); break;
            case 2: arredondar.template operator()<100>(); break;
            case 1: arredondar.template operator()<1000>(); break;
            default: arredondar.template operator()<10000>(); break;
        }
        if (q == 0 && neg) {
            AppendFixo(out, false, 0, 0, casas, sep, minimo, curto);
            return;
        }
    } else if (casas > 4) {
        uint64_t mul = 1;
        for (int i = 4; i < casas; ++i) mul *= 10;
        fracao *= mul;
    }
    AppendFixo(out, neg && (inteiro != 0 || fracao != 0), inteiro, fracao, casas, sep, minimo, curto);
}

// Sign, zeros up to minimo characters, the integer digits, and at casas > 0
// the separator and the places (fracao completed with zeros to casas).
void AppendDecimal(std::string& out, bool neg, std::string_view inteiro, std::string_view fracao, int casas,
                   std::string_view sep, int minimo) {
    const int total = static_cast<int>(inteiro.size()) + (casas > 0 ? casas + static_cast<int>(sep.size()) : 0);
    if (neg) out += '-';
    if (total < minimo) out.append(static_cast<size_t>(minimo - total), '0');
    out += inteiro;
    if (casas > 0) {
        out += sep;
        out += fracao;
        if (static_cast<int>(fracao.size()) < casas) out.append(static_cast<size_t>(casas) - fracao.size(), '0');
    }
}

// Whether a (not negative, below 10^15) has a step finer than the last of
// casas places (0 to 10).
bool PassoFino(double a, int casas) {
    static constexpr double kUltimaCasa[] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};
    return a < 1e15 && std::nextafter(a, 1e16) - a < kUltimaCasa[casas];
}

// Where the shortest decimal that reads back to a (of a fine step) has at
// most casas places: its digits as an integer of k places.
bool DigitosCurtos(double a, int casas, uint64_t& digitos, int& k) {
    // The decimal of fewest places that reads back to the double is that
    // shortest form. Where its digits, as an integer of k places, are below
    // 2^53, that integer divided by 10^k in doubles is exactly how the
    // decimal reads back (both exact, the division rounded as reading
    // rounds); with the double's step finer than 10^-k no other decimal of k
    // places reads back to it.
    static constexpr double kPotencia[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    for (k = 0; k <= casas; ++k) {
        const double e = a * kPotencia[k];
        if (!(e < 9007199254740992.0)) break;
        const double m = std::nearbyint(e);
        if (m / kPotencia[k] != a) continue;
        digitos = static_cast<uint64_t>(m);
        return true;
    }
    return false;
}

constexpr uint64_t kPotenciaInteira[] = {1,         10,         100,         1000,
                                         10000,     100000,     1000000,     10000000,
                                         100000000, 1000000000, 10000000000ull};

// The digits of the shortest decimal that reads back to the double, when
// they hold no more than casas places and the double's step is finer than
// the last place: rounding at casas keeps that decimal (no half to round)
// and the fixed form of the double is it, completed with zeros.
bool FormatarDoubleCurto(std::string& out, double v, int casas, std::string_view sep, int minimo) {
    if (casas < 0 || casas > 10) return false;
    const double a = std::fabs(v);
    if (!PassoFino(a, casas)) return false;
    uint64_t digitos;
    int k;
    if (DigitosCurtos(a, casas, digitos, k)) {
        char ib[24], fb[24];
        const auto ri = std::to_chars(ib, ib + sizeof ib, digitos / kPotenciaInteira[k]);
        char* f = fb;
        if (k > 0) {
            // The k places, zeros on the left.
            char t[24];
            const auto rf = std::to_chars(t, t + sizeof t, digitos % kPotenciaInteira[k]);
            const int n = static_cast<int>(rf.ptr - t);
            for (int i = n; i < k; ++i) *f++ = '0';
            for (int i = 0; i < n; ++i) *f++ = t[i];
        }
        AppendDecimal(out, v < 0 && digitos != 0, std::string_view(ib, static_cast<size_t>(ri.ptr - ib)),
                      std::string_view(fb, static_cast<size_t>(f - fb)), casas, sep, minimo);
        return true;
    }
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
    if (res.ec != std::errc()) return false;
    const std::string_view t(buf, static_cast<size_t>(res.ptr - buf));
    const size_t ponto = t.find('.');
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : t.substr(ponto + 1);
    if (static_cast<int>(fracao.size()) > casas) return false;
    const bool neg = v < 0 && t.find_first_not_of("0.") != std::string_view::npos;
    AppendDecimal(out, neg, t.substr(0, ponto), fracao, casas, sep, minimo);
    return true;
}

// Halves away from zero on the decimal value of the double.
void FormatarDouble(std::string& out, double v, int casas, std::string_view sep, int minimo) {
    if (!std::isfinite(v)) v = 0;
    if (FormatarDoubleCurto(out, v, casas, sep, minimo)) return;
    const double r = rtl::SimpleRoundTo(v, -casas);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, casas);
    std::string_view t(buf, static_cast<size_t>(res.ptr - buf));
    const size_t ponto = t.find('.');
    std::string_view inteiro = ponto == std::string_view::npos ? t : t.substr(0, ponto);
    std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : t.substr(ponto + 1);
    const bool neg = r < 0 && t.find_first_not_of("0.") != std::string_view::npos;
    AppendDecimal(out, neg, inteiro, fracao, casas, sep, minimo);
}

void AppendDois(std::string& out, int v) {
    out += static_cast<char>('0' + (v / 10) % 10);
    out += static_cast<char>('0' + v % 10);
}

void AppendData(std::string& out, rtl::TDateTime d) {
    int a, m, dia;
    rtl::DecodeDate(d, a, m, dia);
    AppendZeros(out, a, 4);
    out += '-';
    AppendDois(out, m);
    out += '-';
    AppendDois(out, dia);
}

void AppendHora(std::string& out, rtl::TDateTime d) {
    int h, n, s, ms;
    rtl::DecodeTime(d, h, n, s, ms);
    AppendDois(out, h);
    out += ':';
    AppendDois(out, n);
    out += ':';
    AppendDois(out, s);
}

bool TemHora(rtl::TDateTime d) {
    int h, n, s, ms;
    rtl::DecodeTime(d, h, n, s, ms);
    return h != 0 || n != 0 || s != 0;
}

// What one pass over a value tells: whether it is all ASCII (its length in
// characters is then its size) and whether it needs the text filter (it
// holds accents, XML special characters, line breaks, other control
// characters, double blanks or any character beyond ASCII).
struct TExame {
    bool Ascii;
    bool PrecisaFiltro;
};

// Eight bytes at a time: in each mask the high bit of a byte is set when
// that byte matches (exactly, byte by byte).
constexpr uint64_t Uns = 0x0101010101010101ull, Altos = 0x8080808080808080ull, Baixos = 0x7f7f7f7f7f7f7f7full;
inline uint64_t BytesZero(uint64_t v) { return ~(((v & Baixos) + Baixos) | v) & Altos; }
inline uint64_t BytesIguais(uint64_t v, unsigned char c) { return BytesZero(v ^ (c * Uns)); }
// Bytes below 0x20 (control characters).
inline uint64_t BytesControle(uint64_t v) { return ~(((v & Baixos) + (0x60 * Uns)) | v) & Altos; }

#if defined(__SSE2__)
// Sixteen bytes at a time, a bit of each mask per byte. Up to sixteen bytes
// are read as two words, the second ending at the text's end (every pair of
// neighbours lies within one of them), put together in one register.
TExame ExaminarSse2(const char* p, size_t n, bool espacos) {
    unsigned alto = 0, especial = 0, duplo = 0;
    const auto mascaras = [&](__m128i v, unsigned& brancos) __attribute__((always_inline)) {
        alto |= static_cast<unsigned>(_mm_movemask_epi8(v));
        // Below 0x20 as signed bytes: the control characters, and every byte
        // from 0x80 (counted apart above). '&' and '\'' differ in their last
        // bit alone, '<' and '>' in the one before.
        const __m128i e =
            _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                                      _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(1)), _mm_set1_epi8('\''))),
                         _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(2)), _mm_set1_epi8('>')),
                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
        especial |= static_cast<unsigned>(_mm_movemask_epi8(e));
        brancos = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
    };
    // Letters, which match nothing, where a short text leaves room.
    constexpr uint64_t kLetras = 0x4141414141414141ull;
    unsigned b = 0;
    if (n >= 16) {
        const char* fim = p + n;
        unsigned anterior = 0;   // bit 0: the byte before the block is a blank
        for (; n >= 16; p += 16, n -= 16) {
            mascaras(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), b);
            duplo |= b & ((b << 1) | anterior);
            anterior = b >> 15;
        }
        if (n > 0) {
            // The last sixteen bytes, over some already seen.
            mascaras(_mm_loadu_si128(reinterpret_cast<const __m128i*>(fim - 16)), b);
            duplo |= b & (b << 1);
        }
    } else if (n >= 8) {
        uint64_t a, z;
        std::memcpy(&a, p, 8);
        std::memcpy(&z, p + n - 8, 8);
        mascaras(_mm_set_epi64x(static_cast<long long>(z), static_cast<long long>(a)), b);
        // The second word's first byte does not follow the first's last.
        duplo |= b & (b << 1) & ~0x100u;
    } else if (n >= 4) {
        uint32_t a, z;
        std::memcpy(&a, p, 4);
        std::memcpy(&z, p + n - 4, 4);
        mascaras(_mm_set_epi64x(static_cast<long long>(kLetras),
                                static_cast<long long>(a | (static_cast<uint64_t>(z) << 32))),
                 b);
        duplo |= b & (b << 1) & ~0x10u;
    } else if (n > 0) {
        // The first, the middle and the last byte are all of them, each in its place.
        const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
        const uint64_t v = byte(0) | (byte(n / 2) << (8 * (n / 2))) | (byte(n - 1) << (8 * (n - 1)));
        mascaras(_mm_set_epi64x(static_cast<long long>(kLetras), static_cast<long long>(v | (kLetras << (8 * n)))), b);
        duplo |= b & (b << 1);
    }
    const bool ascii = alto == 0;
    return {ascii, !ascii || especial != 0 || (espacos && duplo != 0)};
}
#endif

TExame Examinar(std::string_view s, bool espacos) {
#if defined(__SSE2__)
    return ExaminarSse2(s.data(), s.size(), espacos);
#endif
    const char* p = s.data();
    size_t n = s.size();
    uint64_t alto = 0, especial = 0, duplo = 0, brancoAnterior = 0;
    auto palavra = [&](uint64_t v) __attribute__((always_inline)) {
        alto |= v;
        // '&' and '\'' (0x26, 0x27) differ in their last bit alone, '<' and '>'
        // (0x3C, 0x3E) in the one before: each pair is one comparison.
        especial |= BytesControle(v) | BytesIguais(v | Uns, '\'') | BytesIguais(v | (2 * Uns), '>') |
                    BytesIguais(v, '"');
        const uint64_t branco = BytesIguais(v, ' ');
        // A blank after a blank: the byte before in the same word, or the
        // last byte of the word before.
        duplo |= branco & ((branco << 8) | (brancoAnterior >> 56));
        brancoAnterior = branco;
    };
    if constexpr (std::endian::native == std::endian::little) {
        if (n >= 8) {
            const char* fim = p + n;
            for (; n >= 8; p += 8, n -= 8) {
                uint64_t v;
                std::memcpy(&v, p, 8);
                palavra(v);
            }
            if (n > 0) {
                // The rest as the last eight bytes, over some already seen:
                // every pair of blanks they hold lies within the word.
                uint64_t v;
                std::memcpy(&v, fim - 8, 8);
                brancoAnterior = 0;
                palavra(v);
            }
        } else if (n > 0) {
            // Fewer than eight bytes put together in a register (a word
            // copied through memory byte by byte was read back whole before
            // its bytes had been stored), completed with letters, which
            // match nothing.
            uint64_t v;
            if (n >= 4) {
                uint32_t a, b;
                std::memcpy(&a, p, 4);
                std::memcpy(&b, p + n - 4, 4);
                v = a | (static_cast<uint64_t>(b) << (8 * (n - 4)));
            } else {
                const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
                v = byte(0) | (byte(n / 2) << (8 * (n / 2))) | (byte(n - 1) << (8 * (n - 1)));
            }
            palavra(v | (('A' * Uns) << (8 * n)));
        }
    } else {
        char anterior = 0;
        for (char c : s) {
            const auto b = static_cast<unsigned char>(c);
            alto |= b;
            especial |= b < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
            duplo |= c == ' ' && anterior == ' ';
            anterior = c;
        }
        alto &= 0x80;
    }
    const bool ascii = (alto & Altos) == 0;
    // Any text beyond ASCII goes through the filter: it may hold characters
    // the schemas refuse (above U+00FF).
    return {ascii, !ascii || especial != 0 || (espacos && duplo != 0)};
}

}  // namespace

// The value as given, for the alert texts (made only when an alert needs it).
struct TGerador::TValorOriginal {
    enum { Texto, Inteiro, Real, Moeda } Tipo = Texto;
    std::string_view T;
    int64_t I = 0;
    double D = 0;
    rtl::Currency C;

    std::string Str() const {
        switch (Tipo) {
            case Inteiro: {
                std::string r;
                AppendInt(r, I);
                return r;
            }
            case Real: return TextoDouble(D);
            case Moeda: return TextoCurrency(C);
            default: return std::string(T);
        }
    }
};

TGerador::TGerador() { AplicarOpcoes(); }

void TGerador::AplicarOpcoes() {
    FWriter.SetShortEmptyElements(Opcoes.TagVaziaNoFormatoResumido);
    FWriter.SetIndent(Opcoes.IdentarXML ? Opcoes.TamanhoIdentacao : 0);
    FWriter.SetLineBreak("\r\n");
}

void TGerador::LimparArquivo() {
    FWriter.Clear();
    FEscrito = {};
    FVigiadoAberto = false;
    FNiveis.clear();
    FCadeia.clear();
    ListaDeAlertas.clear();
    AplicarOpcoes();
}

bool TGerador::Ignorado(std::string_view abertura) {
    if (FIgnorarLido != IgnorarTagNivel) {
        FIgnorarLido = IgnorarTagNivel;
        FIgnorados.clear();
        size_t p = 0;
        while (p < FIgnorarLido.size()) {
            size_t q = FIgnorarLido.find('|', p);
            if (q == std::string::npos) q = FIgnorarLido.size();
            if (q > p) FIgnorados.emplace_back(p, q - p);
            p = q + 1;
        }
    }
    for (const auto& [inicio, tamanho] : FIgnorados)
        if (abertura.size() >= tamanho && abertura[0] == FIgnorarLido[inicio] &&
            std::memcmp(abertura.data(), FIgnorarLido.data() + inicio, tamanho) == 0)
            return true;
    return false;
}

void TGerador::Abrir(std::string_view tag, TAtributosXml atributos) {
    FWriter.StartElement(tag);
    const size_t inicioTag = FWriter.Size() - tag.size() - 1;
    for (const auto& [nome, valor] : atributos) FWriter.Attribute(nome, valor);
    // Stored in place: a level made on the stack and copied was read back
    // whole right after its flag had been written alone.
    TNivel& nivel = FNiveis.emplace_back();
    nivel.InicioTag = inicioTag;
    nivel.FimTag = FWriter.Size();
    if (!FGrupoVigiado.empty() && FEscrito.Tamanho == 0 && !FVigiadoAberto && tag == FGrupoVigiado) {
        // Its start tag is made again for the canonical form: what counts
        // is written after it.
        nivel.Vigiado = FVigiadoAberto = true;
        FInicioVigiado = inicioTag;
        FNaoCanonicosVigiado = FWriter.NaoCanonicos();
    }
}

// An open group's start tag stays as written until the group ends (the
// writer only appends), its attributes escaped as the chain shows them.
const std::string& TGerador::TagNivel() {
    FCadeia.clear();
    const std::string& texto = FWriter.Result();
    for (const TNivel& n : FNiveis) {
        const std::string_view abertura = std::string_view(texto).substr(n.InicioTag + 1, n.FimTag - n.InicioTag - 1);
        if (Ignorado(abertura)) continue;
        FCadeia += '<';
        FCadeia += abertura;
        FCadeia += '>';
    }
    return FCadeia;
}

void TGerador::Fechar() {
    if (FNiveis.empty()) return;
    const bool vigiado = FNiveis.back().Vigiado;
    FNiveis.pop_back();
    FWriter.EndElement();
    if (vigiado) {
        FVigiadoAberto = false;
        FEscrito.Tamanho = FWriter.Size() - FInicioVigiado;
        FEscrito.Canonico = FWriter.NaoCanonicos() == FNaoCanonicosVigiado;
    }
}

void TGerador::wGrupoVazio(std::string_view tag, TAtributosXml atributos) {
    FWriter.StartElement(tag);
    for (const auto& [nome, valor] : atributos) FWriter.Attribute(nome, valor);
    FWriter.SetShortEmptyElements(true);
    FWriter.EndElement();
    FWriter.SetShortEmptyElements(Opcoes.TagVaziaNoFormatoResumido);
}

void TGerador::wElementoVazio(std::string_view tag) {
    FWriter.SetShortEmptyElements(false);
    FWriter.StartElement(tag);
    FWriter.EndElement();
    FWriter.SetShortEmptyElements(Opcoes.TagVaziaNoFormatoResumido);
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view descricao,
                       std::string_view alerta) {
    if (rtl::Trim(alerta).empty()) return;
    std::string s = Opcoes.FormatoAlerta;
    auto trocar = [&s](std::string_view de, std::string_view para) {
        for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += para.size())
            s.replace(p, de.size(), para);
    };
    // %TAGNIVEL% before %TAG%, which is a prefix of it.
    trocar("%TAGNIVEL%", TagNivel());
    trocar("%TAG%", TAG);
    trocar("%ID%", ID);
    trocar("%MSG%", alerta);
    trocar("%DESCRICAO%", rtl::Trim(descricao));
    ListaDeAlertas.push_back(std::move(s));
}

void TGerador::wTexto(std::string_view texto) { FWriter.Raw(texto); }

void TGerador::SuspenderIdentacao(bool suspender) {
    FWriter.SetIndent(!suspender && Opcoes.IdentarXML ? Opcoes.TamanhoIdentacao : 0);
}

// Made inline in each wCampo: its arguments are many, and the call was a good part of a field.
[[gnu::always_inline]] inline void TGerador::Campo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                     int ocorrencias, std::string_view texto, bool vazio, const TValorOriginal& original,
                     const std::string_view& descricao, bool filtro, bool simples) {
    if (CasasDecimaisCampo(tipo) >= 0) {
        ++min;
        ++max;
    }
    // A simple text (digits, or a number or date this generator wrote) is
    // ASCII and holds nothing the filter would change.
    const TExame exame = simples ? TExame{true, false} : Examinar(texto, Opcoes.RetirarEspacos);
    const int tamanho = exame.Ascii ? static_cast<int>(texto.size()) : rtl::Length(texto);
    std::string_view msg;
    bool comValor = false;
    if (ocorrencias == 1 && vazio && min > 0) {
        msg = MsgNenhumValor;
    } else if (tamanho < min && !vazio) {
        msg = MsgMenor;
        comValor = true;
    }
    if (tamanho > max) {
        msg = MsgMaior;
        comValor = true;
    }
    if (!msg.empty()) {
        if (comValor) {
            std::string m(msg);
            m += " [";
            m += original.Str();
            m += ']';
            wAlerta(ID, TAG, descricao, m);
        } else {
            wAlerta(ID, TAG, descricao, msg);
        }
    }

    if (ocorrencias == 1 && vazio) {
        FWriter.EmptyElement(TAG);
    } else if (ocorrencias == 1 || !vazio) {
        if (filtro && exame.PrecisaFiltro) {
            const bool canonico =
                LimparTextoXml(FLimpo, texto, Opcoes.RetirarEspacos, Opcoes.RetirarAcentos, true, Opcoes.QuebraLinha);
            FWriter.EscapedElement(TAG, FLimpo, canonico);
        } else {
            // A text that needs no filter holds nothing canonical XML writes otherwise.
            FWriter.EscapedElement(TAG, texto, !exame.PrecisaFiltro);
        }
    }
}

bool TGerador::TextoSemFiltro(std::string_view s, bool espacos) {
    const TExame exame = Examinar(s, espacos);
    return exame.Ascii && !exame.PrecisaFiltro;
}

namespace {

// An amount of at most four places (the Currency's own) as FormatarCurrency
// writes it, with the places a constant: rounded by a constant divisor, its
// places and integer digits two at a time from their table, from the last back.
template <int C>
[[gnu::always_inline]] inline int MoedaFixa(int64_t raw, char separador, int minimo, TNumeroCurto& t) {
    static_assert(C >= 1 && C <= 4);
    constexpr uint64_t kDiv = C == 4 ? 1 : C == 3 ? 10 : C == 2 ? 100 : 1000;
    constexpr uint64_t kEscala = 10000 / kDiv;
    const bool neg = raw < 0;
    const uint64_t a = neg ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    const uint64_t q = kDiv == 1 ? a : a / kDiv + (a % kDiv * 2 >= kDiv ? 1 : 0);
    uint64_t inteiro = q / kEscala, fracao = q % kEscala;
    char* const fim = t.Texto + sizeof t.Texto;
    char* p = fim;
    if constexpr (C >= 2) {
        p = rtl::DoisDigitosAntes(p, fracao % 100);
        fracao /= 100;
    }
    if constexpr (C == 4) {
        p = rtl::DoisDigitosAntes(p, fracao);
    }
    if constexpr (C == 1 || C == 3) *--p = static_cast<char>('0' + fracao);
    *--p = separador;
    p = rtl::DigitosAntes(p, inteiro);
    while (fim - p < minimo) *--p = '0';
    if (neg && q != 0) *--p = '-';
    t.Inicio = static_cast<size_t>(p - t.Texto);
    t.Tamanho = static_cast<size_t>(fim - p);
    return static_cast<int>(t.Tamanho);
}

}  // namespace

int TGerador::TextoDecimal(rtl::Currency valor, int casas, char separador, int minimo, TNumeroCurto& t) {
    // Within these the text is always made in t.
    if (casas > 10 || minimo > 48) return 0;
    switch (casas) {
        case 2: return MoedaFixa<2>(valor.Raw(), separador, minimo, t);
        case 4: return MoedaFixa<4>(valor.Raw(), separador, minimo, t);
        case 3: return MoedaFixa<3>(valor.Raw(), separador, minimo, t);
        case 1: return MoedaFixa<1>(valor.Raw(), separador, minimo, t);
        default: break;
    }
    std::string nada;
    FormatarCurrency(nada, valor, casas, std::string_view(&separador, 1), minimo, &t);
    return static_cast<int>(t.Tamanho);
}

int TGerador::TextoDecimal(double valor, int casas, char separador, int minimo, TNumeroCurto& t) {
    // Within these the text is always made in t; a double that is not
    // finite, or whose shortest decimal holds more places, the general way.
    if (casas < 0 || casas > 10 || minimo > 48 || !std::isfinite(valor)) return 0;
    uint64_t digitos;
    int k;
    const double a = std::fabs(valor);
    if (!PassoFino(a, casas) || !DigitosCurtos(a, casas, digitos, k)) return 0;
    std::string nada;
    AppendFixo(nada, valor < 0 && digitos != 0, digitos / kPotenciaInteira[k],
               digitos % kPotenciaInteira[k] * kPotenciaInteira[casas - k], casas, std::string_view(&separador, 1),
               minimo, &t);
    return static_cast<int>(t.Tamanho);
}

void TGerador::wCampoTexto(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                           int ocorrencias, std::string_view valor, const std::string_view& descricao, bool filtro) {
    if (ocorrencias < 0) return;
    switch (tipo) {
        case tcInt:
        case tcInt64: {
            int64_t v = 0;
            const std::string_view t = Aparado(valor);
            auto r = std::from_chars(t.data(), t.data() + t.size(), v);
            if (r.ec != std::errc() || r.ptr != t.data() + t.size()) v = 0;
            wCampo(tipo, ID, TAG, min, max, ocorrencias, v, descricao, filtro);
            return;
        }
        case tcStr:
        case tcEsp:
        default: {
            const std::string_view t = Aparado(valor);
            // An empty optional field is not written, and no rule it could
            // break applies to it.
            if (t.empty() && ocorrencias == 0 && max >= 0) return;
            const bool digitos = tipo == tcEsp && !t.empty() && rtl::IsDigits(t);
            if (tipo == tcEsp && !t.empty() && !digitos) wAlerta(ID, TAG, descricao, MsgInvalido);
            TValorOriginal o;
            o.T = valor;
            Campo(tipo, ID, TAG, min, max, ocorrencias, t, t.empty(), o, descricao, filtro, digitos);
            return;
        }
    }
}

void TGerador::wCampo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                      int ocorrencias, int64_t valor, const std::string_view& descricao, bool filtro) {
    if (ocorrencias < 0) return;
    if (tipo == tcStr || tipo == tcEsp) {
        std::string t;
        AppendInt(t, valor);
        wCampo(tipo, ID, TAG, min, max, ocorrencias, std::string_view(t), descricao, filtro);
        return;
    }
    if (CasasDecimaisCampo(tipo) >= 0) {
        wCampo(tipo, ID, TAG, min, max, ocorrencias, rtl::Currency(static_cast<long long>(valor)), descricao,
               filtro);
        return;
    }
    FTexto.clear();
    if (valor < 0) {
        FTexto += '-';
        AppendZeros(FTexto, -valor, min - 1);
    } else {
        AppendZeros(FTexto, valor, min);
    }
    TValorOriginal o;
    o.Tipo = TValorOriginal::Inteiro;
    o.I = valor;
    Campo(tcInt, ID, TAG, min, max, ocorrencias, FTexto, valor == 0 && ocorrencias == 0, o, descricao, filtro, true);
}

void TGerador::wCampoReal(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                          int ocorrencias, double valor, const std::string_view& descricao, bool filtro) {
    if (ocorrencias < 0) return;
    std::string texto;
    bool vazio = false;
    switch (tipo) {
        case tcDat:
            vazio = std::trunc(valor) == 0;
            if (!vazio) AppendData(texto, valor);
            break;
        case tcHor:
            vazio = !TemHora(valor);
            if (!vazio) AppendHora(texto, valor);
            break;
        case tcDatHor:
            vazio = std::trunc(valor) == 0;
            if (!vazio) {
                AppendData(texto, valor);
                texto += 'T';
                AppendHora(texto, valor);
            }
            break;
        case tcInt:
        case tcInt64: {
            const double i = std::trunc(valor);
            wCampo(tipo, ID, TAG, min, max, ocorrencias,
                   (i == valor && std::fabs(i) < 9e18) ? static_cast<int64_t>(i) : int64_t{0}, descricao,
                   filtro);
            return;
        }
        case tcStr:
        case tcEsp:
            wCampo(tipo, ID, TAG, min, max, ocorrencias, std::string_view(TextoDouble(valor)), descricao,
                   filtro);
            return;
        default: {
            const int casas = CasasDecimaisCampo(tipo);
            vazio = valor == 0 && ocorrencias == 0;
            FormatarDouble(texto, valor, casas < 0 ? 2 : casas, Opcoes.DecimalChar, min + 1);
            tipo = casas < 0 ? tcDe2 : tipo;
            break;
        }
    }
    TValorOriginal o;
    o.Tipo = TValorOriginal::Real;
    o.D = valor;
    Campo(tipo, ID, TAG, min, max, ocorrencias, texto, vazio, o, descricao, filtro, true);
}

void TGerador::wCampoMoeda(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                           int ocorrencias, rtl::Currency valor, const std::string_view& descricao, bool filtro) {
    if (ocorrencias < 0) return;
    const int casas = CasasDecimaisCampo(tipo);
    if (casas < 0) {
        if (tipo == tcInt || tipo == tcInt64) {
            const int64_t raw = valor.Raw();
            wCampo(tipo, ID, TAG, min, max, ocorrencias,
                   raw % rtl::Currency::Scale == 0 ? raw / rtl::Currency::Scale : int64_t{0}, descricao, filtro);
        } else {
            wCampo(tipo, ID, TAG, min, max, ocorrencias, valor.ToDouble(), descricao, filtro);
        }
        return;
    }
    if (ocorrencias == 0 && valor.IsZero()) {
        // An optional zero is not written: only its size could raise an
        // alert, that of "0", the separator and the places, with zeros to
        // the minimum.
        const int zero = 1 + (casas > 0 ? casas + static_cast<int>(Opcoes.DecimalChar.size()) : 0);
        if (std::max(zero, min + 1) <= max + 1) return;
    }
    FTexto.clear();
    TNumeroCurto curto;
    FormatarCurrency(FTexto, valor, casas, Opcoes.DecimalChar, min + 1, &curto);
    TValorOriginal o;
    o.Tipo = TValorOriginal::Moeda;
    o.C = valor;
    Campo(tipo, ID, TAG, min, max, ocorrencias, curto.Tamanho ? curto.View() : std::string_view(FTexto),
          valor.IsZero() && ocorrencias == 0, o, descricao, filtro, true);
}

void TGerador::AlertarCNPJAlfanumerico(std::string_view ID, std::string_view CNPJ) {
    if (!Opcoes.CNPJAlfanumerico && rtl::TemLetraCPFCNPJ(CNPJ))
        wAlerta(ID, "CNPJ", "CNPJ", "CNPJ alfanumérico (" + std::string(CNPJ) +
                                        "), que o leiaute deste documento não admite: só CNPJ de 14 dígitos");
}

void TGerador::wCampoCNPJCPF(std::string_view ID1, std::string_view ID2, std::string_view CNPJCPF,
                             bool obrigatorio, bool preencheZeros) {
    // An alphanumeric CNPJ keeps its letters: its digits alone would be
    // another document (or a CPF).
    std::string numero = rtl::CaracteresCPFCNPJ(rtl::Trim(CNPJCPF));
    const int ocorrencia = obrigatorio ? 1 : 0;
    if (numero.size() > 11 || numero.empty() || rtl::TemLetraCPFCNPJ(numero)) {
        if (preencheZeros && (obrigatorio || !numero.empty()) && numero.size() != 14) {
            if (numero.size() > 14)
                numero.resize(14);
            else
                numero.insert(0, 14 - numero.size(), '0');
        }
        wCampo(tcStr, ID1, "CNPJ", 0, 14, ocorrencia, numero);
        if (!numero.empty() && !ValidarCNPJ(numero)) wAlerta(ID1, "CNPJ", "CNPJ", MsgInvalido);
        else AlertarCNPJAlfanumerico(ID1, numero);
    } else {
        if (preencheZeros && numero.size() != 11) numero.insert(0, 11 - numero.size(), '0');
        wCampo(tcStr, ID2, "CPF", 0, 11, ocorrencia, numero);
        if (!ValidarCPF(numero)) wAlerta(ID2, "CPF", "CPF", MsgInvalido);
    }
    if (numero.size() != 0 && numero.size() != 11 && numero.size() != 14) {
        std::string id(ID1);
        id += '-';
        id += ID2;
        wAlerta(id, "CNPJ-CPF", "CNPJ/CPF", MsgInvalido);
    }
}

void TGerador::wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio) {
    if (cPais == 1058) {
        const std::string numero = rtl::CaracteresCPFCNPJ(rtl::Trim(CNPJ));
        // (Its letters are no fault of a digits field: the layout's own
        // alert says whether it takes them.)
        wCampo(rtl::TemLetraCPFCNPJ(numero) ? tcStr : tcEsp, ID, "CNPJ", 14, 14, obrigatorio ? 1 : 0, numero, "CNPJ(MF)");
        if (!ValidarCNPJ(numero)) wAlerta(ID, "CNPJ", "CNPJ(MF)", MsgInvalido);
        else AlertarCNPJAlfanumerico(ID, numero);
    } else {
        wCampo(tcStr, ID, "CNPJ", 0, 0, 1, std::string_view());
    }
}

// ---------------------------------------------------------------------------
// Canonical form of a written group

namespace {

// The characters of text or of an attribute value as a parser gives them:
// references resolved, line ends normalised (and, in attributes, literal
// white space made blanks). False for an unknown entity.
bool Decodificar(std::string_view s, bool atributo, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '&') {
            const size_t fim = s.find(';', i);
            if (fim == std::string_view::npos) return false;
            const std::string_view ent = s.substr(i + 1, fim - i - 1);
            if (ent == "amp") out += '&';
            else if (ent == "lt") out += '<';
            else if (ent == "gt") out += '>';
            else if (ent == "quot") out += '"';
            else if (ent == "apos") out += '\'';
            else if (ent.size() > 1 && ent[0] == '#') {
                uint32_t cp = 0;
                const bool hex = ent[1] == 'x';
                const std::string_view num = ent.substr(hex ? 2 : 1);
                auto r = std::from_chars(num.data(), num.data() + num.size(), cp, hex ? 16 : 10);
                if (r.ec != std::errc() || r.ptr != num.data() + num.size() || num.empty()) return false;
                out += rtl::Utf8Char(static_cast<char32_t>(cp));
            } else {
                return false;
            }
            i = fim;
        } else if (c == '\r') {
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            out += atributo ? ' ' : '\n';
        } else if (atributo && (c == '\n' || c == '\t')) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return true;
}

bool NomeSimples(std::string_view n) { return !n.empty() && n.find(':') == std::string_view::npos; }

}  // namespace

// The canonical form is made token by token. A token already written as the
// canonical form writes it stays a view into the text (TFormaCanonica keeps
// the run of them as one piece); any other token is made again by the general
// rules below, and a token that neither recognises makes the whole form empty.
namespace {

// Bytes that end a run of text kept as written: markup, references, '>',
// CR and the other control characters (the general rules drop those).
// In a value between double quotes: the quote, references, '<' and the
// white-space controls.
struct TParadas {
    bool texto[256] = {};
    bool valor[256] = {};
    bool nome[256] = {};   // what ends a name in a tag
    TParadas() {
        for (int c = 0; c < 0x20; ++c) {
            texto[c] = c != '\t' && c != '\n';
            valor[c] = c == '\t' || c == '\n' || c == '\r';
        }
        for (char c : {'<', '&', '>'}) texto[static_cast<unsigned char>(c)] = true;
        for (char c : {'"', '&', '<'}) valor[static_cast<unsigned char>(c)] = true;
        for (char c : {' ', '/', '>', '\t', '\r', '\n', '=', ':'}) nome[static_cast<unsigned char>(c)] = true;
    }
};
const TParadas kParadas;

class TCanonizador {
public:
    TCanonizador(std::string_view xml, bool reescrever, std::vector<TFormaCanonica::TPedaco>& pedacos,
                 std::string& trocas)
        : xml_(xml), reescrever_(reescrever), pedacos_(pedacos), trocas_(trocas) {}

    // From the start tag at ini to the group's end; false when outside what
    // these rules handle.
    bool Grupo(size_t ini, std::string_view nameSpace) {
        pendente_ = ini;
        size_t i = ini;
        int nivel = 0;
        const size_t n = xml_.size();
        while (i < n) {
            if (xml_[i] != '<') {
                size_t fim = i;
                bool pronto = true;
                for (;;) {
                    while (fim < n && !kParadas.texto[static_cast<unsigned char>(xml_[fim])]) ++fim;
                    if (fim >= n) return false;
                    if (xml_[fim] == '<') break;
                    if (xml_[fim] == '&' && Referencia(fim)) continue;   // &amp; &lt; &gt; read and written alike
                    pronto = false;
                    fim = xml_.find('<', fim);
                    if (fim == std::string_view::npos) return false;
                    break;
                }
                if (!pronto || reescrever_) {
                    const std::string_view texto = xml_.substr(i, fim - i);
                    Trocar(i);
                    if (texto.find_first_of("&\r>") == std::string_view::npos) {
                        trocas_ += texto;
                    } else {
                        if (!Decodificar(texto, false, tmp_)) return false;
                        trocas_ += xml::EscapeText(tmp_);
                    }
                    Trocado(fim);
                }
                i = fim;
                continue;
            }
            if (i + 1 >= n) return false;
            const char c = xml_[i + 1];
            if (c == '!' || c == '?') return false;
            if (c == '/') {
                size_t fim = i + 2;
                while (fim < n && xml_[fim] != '>') ++fim;   // names are short
                if (fim >= n) return false;
                if (reescrever_ || static_cast<unsigned char>(xml_[fim - 1]) <= ' ') {
                    std::string_view nome = xml_.substr(i + 2, fim - i - 2);
                    while (!nome.empty() && static_cast<unsigned char>(nome.back()) <= ' ') nome.remove_suffix(1);
                    Trocar(i);
                    trocas_ += "</";
                    trocas_ += nome;
                    trocas_ += '>';
                    Trocado(fim + 1);
                }
                i = fim + 1;
                if (--nivel == 0) {
                    Trocar(i);
                    return true;
                }
                continue;
            }
            size_t fim;
            bool vazio = false;
            if (nivel > 0 && !reescrever_ && InicioPronto(i, fim)) {
                // kept as written
            } else {
                Trocar(i);
                if (!Inicio(i, nivel == 0 ? nameSpace : std::string_view(), fim, vazio)) return false;
                Trocado(fim);
            }
            i = fim;
            if (!vazio) ++nivel;
            else if (nivel == 0) {
                Trocar(i);
                return true;
            }
        }
        return false;
    }

    // The group at ini of `tamanho` bytes, written as canonical XML writes
    // it after its start tag: that tag made again, the rest as it is.
    bool GrupoEscrito(size_t ini, size_t tamanho, std::string_view nameSpace) {
        pendente_ = ini;
        size_t fimTag = 0;
        bool vazio = false;
        Trocar(ini);
        if (!Inicio(ini, nameSpace, fimTag, vazio) || vazio || fimTag > ini + tamanho) return false;
        Trocado(fimTag);
        Trocar(ini + tamanho);
        return true;
    }

private:
    // &amp;, &lt; or &gt; at p: p moved past it.
    bool Referencia(size_t& p) const {
        const std::string_view r = xml_.substr(p + 1, 4);
        const size_t n = r.starts_with("amp;") ? 5 : (r.starts_with("lt;") || r.starts_with("gt;")) ? 4 : 0;
        p += n;
        return n != 0;
    }

    // A start tag already canonical: '<', the name, each attribute as
    // ` name="value"` in the order of the names with nothing to escape
    // differently, then '>'. fim: past it.
    bool InicioPronto(size_t i, size_t& fim) const {
        const size_t n = xml_.size();
        size_t j = i + 1;
        while (j < n && !kParadas.nome[static_cast<unsigned char>(xml_[j])]) ++j;
        if (j == i + 1) return false;
        std::string_view anterior;
        for (;;) {
            if (j >= n) return false;
            if (xml_[j] == '>') {
                fim = j + 1;
                return true;
            }
            if (xml_[j] != ' ') return false;
            const size_t a = ++j;
            while (j < n && !kParadas.nome[static_cast<unsigned char>(xml_[j])]) ++j;
            const std::string_view nome = xml_.substr(a, j - a);
            if (nome.empty() || nome == "xmlns" || !(anterior < nome)) return false;
            if (j + 1 >= n || xml_[j] != '=' || xml_[j + 1] != '"') return false;
            j += 2;
            while (j < n && !kParadas.valor[static_cast<unsigned char>(xml_[j])]) ++j;
            if (j >= n || xml_[j] != '"') return false;
            ++j;
            anterior = nome;
        }
    }

    // The general rules for a start tag at i (the group's own gets the
    // namespace it inherits).
    bool Inicio(size_t i, std::string_view nameSpace, size_t& fim, bool& vazio) {
        const std::string_view xml = xml_;
        size_t j = i + 1;
        while (j < xml.size() && xml[j] != ' ' && xml[j] != '/' && xml[j] != '>' && xml[j] != '\t' &&
               xml[j] != '\r' && xml[j] != '\n')
            ++j;
        const std::string_view nome = xml.substr(i + 1, j - i - 1);
        if (!NomeSimples(nome)) return false;
        atributos_.clear();
        vazio = false;
        for (;;) {
            while (j < xml.size() && static_cast<unsigned char>(xml[j]) <= ' ') ++j;
            if (j >= xml.size()) return false;
            if (xml[j] == '>') {
                ++j;
                break;
            }
            if (xml[j] == '/') {
                if (j + 1 >= xml.size() || xml[j + 1] != '>') return false;
                vazio = true;
                j += 2;
                break;
            }
            const size_t igual = xml.find('=', j);
            if (igual == std::string_view::npos) return false;
            std::string_view an = xml.substr(j, igual - j);
            while (!an.empty() && static_cast<unsigned char>(an.back()) <= ' ') an.remove_suffix(1);
            if (!NomeSimples(an) || an == "xmlns") return false;
            size_t q = igual + 1;
            while (q < xml.size() && static_cast<unsigned char>(xml[q]) <= ' ') ++q;
            if (q >= xml.size() || (xml[q] != '"' && xml[q] != '\'')) return false;
            const size_t fq = xml.find(xml[q], q + 1);
            if (fq == std::string_view::npos) return false;
            const std::string_view valor = xml.substr(q + 1, fq - q - 1);
            if (xml[q] == '"' && valor.find_first_of("&<\t\n\r") == std::string_view::npos) {
                atributos_.push_back({an, std::string(valor)});
            } else {
                if (!Decodificar(valor, true, tmp_)) return false;
                atributos_.push_back({an, xml::EscapeAttribute(tmp_)});
            }
            j = fq + 1;
        }
        if (atributos_.size() > 1)
            std::sort(atributos_.begin(), atributos_.end(),
                      [](const TAtributo& a, const TAtributo& b) { return a.Nome < b.Nome; });
        trocas_ += '<';
        trocas_ += nome;
        if (!nameSpace.empty()) {
            trocas_ += " xmlns=\"";
            trocas_ += xml::EscapeAttribute(nameSpace);
            trocas_ += '"';
        }
        for (const auto& a : atributos_) {
            trocas_ += ' ';
            trocas_ += a.Nome;
            trocas_ += "=\"";
            trocas_ += a.Valor;
            trocas_ += '"';
        }
        trocas_ += '>';
        if (vazio) {
            trocas_ += "</";
            trocas_ += nome;
            trocas_ += '>';
        }
        fim = j;
        return true;
    }

    // The text from pendente_ up to p as it is; what follows is made again.
    void Trocar(size_t p) {
        if (p > pendente_) pedacos_.push_back({false, pendente_, p - pendente_});
        pendente_ = p;
        inicioTroca_ = trocas_.size();
    }
    // What was made again since Trocar stands for the text up to p.
    void Trocado(size_t p) {
        if (trocas_.size() > inicioTroca_) {
            auto& ultimo = pedacos_;
            if (!ultimo.empty() && ultimo.back().Trocado && ultimo.back().Inicio + ultimo.back().Tamanho == inicioTroca_)
                ultimo.back().Tamanho += trocas_.size() - inicioTroca_;
            else
                pedacos_.push_back({true, inicioTroca_, trocas_.size() - inicioTroca_});
        }
        pendente_ = p;
    }

    struct TAtributo {
        std::string_view Nome;
        std::string Valor;
    };
    std::string_view xml_;
    bool reescrever_;
    std::vector<TFormaCanonica::TPedaco>& pedacos_;
    std::string& trocas_;
    size_t pendente_ = 0;
    size_t inicioTroca_ = 0;
    std::string tmp_;
    std::vector<TAtributo> atributos_;
};

}  // namespace

std::vector<std::string_view> TFormaCanonica::Pedacos() const {
    std::vector<std::string_view> r;
    r.reserve(FPedacos.size());
    for (const auto& p : FPedacos)
        r.push_back((p.Trocado ? std::string_view(FTrocas) : FTexto).substr(p.Inicio, p.Tamanho));
    return r;
}

std::string TFormaCanonica::Texto() const {
    std::string r;
    size_t n = 0;
    for (const auto& p : FPedacos) n += p.Tamanho;
    r.reserve(n);
    for (std::string_view p : Pedacos()) r += p;
    return r;
}

namespace {
// Where the first start tag of grupo begins; npos when there is none.
size_t InicioDoGrupo(std::string_view xml, std::string_view grupo) {
    for (size_t p = xml.find('<'); p != std::string_view::npos; p = xml.find('<', p + 1)) {
        const std::string_view resto = xml.substr(p + 1);
        if (resto.starts_with(grupo) && resto.size() > grupo.size() &&
            (resto[grupo.size()] == ' ' || resto[grupo.size()] == '>' || resto[grupo.size()] == '/'))
            return p;
    }
    return std::string_view::npos;
}
}  // namespace

TFormaCanonica FormaCanonicaEscrita(std::string_view xml, std::string_view grupo, std::string_view nameSpace,
                                    const TGrupoEscrito& escrito) {
    const size_t ini = escrito.Canonico && escrito.Tamanho ? InicioDoGrupo(xml, grupo) : std::string_view::npos;
    // The group ends where the generator closed it.
    const size_t fim = ini == std::string_view::npos ? 0 : ini + escrito.Tamanho;
    if (ini == std::string_view::npos || fim > xml.size() || fim < grupo.size() + 3 ||
        xml.substr(fim - grupo.size() - 3, 2) != "</" || xml.substr(fim - grupo.size() - 1, grupo.size()) != grupo ||
        xml[fim - 1] != '>')
        return FormaCanonicaDoGrupo(xml, grupo, nameSpace);
    TFormaCanonica f;
    f.FTexto = xml;
    TCanonizador c(xml, false, f.FPedacos, f.FTrocas);
    if (!c.GrupoEscrito(ini, escrito.Tamanho, nameSpace)) return FormaCanonicaDoGrupo(xml, grupo, nameSpace);
    return f;
}

TFormaCanonica FormaCanonicaDoGrupo(std::string_view xml, std::string_view grupo, std::string_view nameSpace,
                                    TModoCanonico modo) {
    TFormaCanonica f;
    const size_t ini = InicioDoGrupo(xml, grupo);
    if (ini == std::string_view::npos) return f;
    f.FTexto = xml;
    TCanonizador c(xml, modo == TModoCanonico::Reescrito, f.FPedacos, f.FTrocas);
    if (!c.Grupo(ini, nameSpace)) {
        f.FPedacos.clear();
        f.FTrocas.clear();
    }
    return f;
}

std::string CanonicalizarGrupo(std::string_view xml, std::string_view grupo, std::string_view nameSpace) {
    return FormaCanonicaDoGrupo(xml, grupo, nameSpace).Texto();
}

// ---------------------------------------------------------------------------
// Time zone

namespace {

rtl::TDateTime Pascoa(int ano) {
    const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31, dia = ((h + l - 7 * m + 114) % 31) + 1;
    return rtl::EncodeDate(ano, mes, dia);
}

// The n-th Sunday of the month.
rtl::TDateTime Domingo(int ano, int mes, int n) {
    rtl::TDateTime d = rtl::EncodeDate(ano, mes, 1);
    while (rtl::DayOfWeek(d) != 1) d += 1;
    return d + 7 * (n - 1);
}

rtl::TDateTime InicioVerao(int ano) { return ano == 2018 ? Domingo(2018, 11, 1) : Domingo(ano, 10, 3); }

rtl::TDateTime FimVerao(int anoInicio) {
    rtl::TDateTime fim = Domingo(anoInicio + 1, 2, 3);
    if (fim == Pascoa(anoInicio + 1) - 49) fim += 7;
    return fim;
}

bool HorarioDeVerao(rtl::TDateTime d) {
    const int ano = rtl::YearOf(d);
    if (ano <= 2018 && d >= InicioVerao(ano)) return true;
    if (ano - 1 <= 2018 && d < FimVerao(ano - 1)) return true;
    return false;
}

std::string OffsetSistema(rtl::TDateTime d) {
    int a, m, dia, h, n, s, ms;
    rtl::DecodeDateTime(d, a, m, dia, h, n, s, ms);
    std::tm t{};
    t.tm_year = a - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = dia;
    t.tm_hour = h;
    t.tm_min = n;
    t.tm_sec = s;
    t.tm_isdst = -1;
    const std::time_t tt = std::mktime(&t);
    std::tm local{};
    localtime_r(&tt, &local);
    long off = local.tm_gmtoff / 60;
    std::string r(1, off < 0 ? '-' : '+');
    if (off < 0) off = -off;
    AppendDois(r, static_cast<int>(off / 60));
    r += ':';
    AppendDois(r, static_cast<int>(off % 60));
    return r;
}

}  // namespace

bool DeveGerarAssinatura(TpcnTagAssinatura opcao, const TSignature& s) {
    const bool digest = !rtl::Trim(s.DigestValue).empty();
    const bool valor = !rtl::Trim(s.SignatureValue).empty();
    const bool certificado = !rtl::Trim(s.X509Certificate).empty();
    switch (opcao) {
        case taSempre: return true;
        case taSomenteSeAssinada: return digest && valor && certificado;
        case taSomenteParaNaoAssinada: return !digest && !valor && !certificado;
        default: return false;
    }
}

void GerarAssinaturaXml(TGerador& gerador, const TSignature& s) {
    static constexpr std::string_view DSIG_NS = "http://www.w3.org/2000/09/xmldsig#";
    static constexpr std::string_view DSIG_C14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    static constexpr std::string_view DSIG_RSA_SHA1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
    static constexpr std::string_view DSIG_ENVELOPED = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
    static constexpr std::string_view DSIG_SHA1 = "http://www.w3.org/2000/09/xmldsig#sha1";
    gerador.wGrupo("Signature", "XS01", {{"xmlns", DSIG_NS}});
    // SignedInfo is written as it was signed (without white space): indented,
    // its signature would no longer verify.
    gerador.SuspenderIdentacao(true);
    gerador.wGrupo("SignedInfo", "XS02");
    gerador.wGrupoVazio("CanonicalizationMethod", {{"Algorithm", DSIG_C14N}});
    gerador.wGrupoVazio("SignatureMethod", {{"Algorithm", DSIG_RSA_SHA1}});
    gerador.wGrupo("Reference", "XS07", {{"URI", s.URI}});
    gerador.wGrupo("Transforms", "XS10");
    gerador.wGrupoVazio("Transform", {{"Algorithm", DSIG_ENVELOPED}});
    gerador.wGrupoVazio("Transform", {{"Algorithm", DSIG_C14N}});
    gerador.wGrupo("/Transforms");
    gerador.wGrupoVazio("DigestMethod", {{"Algorithm", DSIG_SHA1}});
    // Empty values are written as start and end tag.
    // A certificate in Base64 is longer than 999 characters (about 1,200 for
    // a 2048-bit key, 2,000 for the usual A1 files): its limit is one no
    // certificate reaches, so that a signed note writes without alerts.
    auto valor = [&gerador](std::string_view id, std::string_view tag, const std::string& v, int maximo = 999) {
        if (v.empty()) {
            gerador.wElementoVazio(tag);
        } else {
            gerador.wCampo(tcStr, id, tag, 0, maximo, 1, v, "", false);
        }
    };
    valor("XS17", "DigestValue", s.DigestValue);
    gerador.wGrupo("/Reference");
    gerador.wGrupo("/SignedInfo");
    gerador.SuspenderIdentacao(false);
    valor("XS18", "SignatureValue", s.SignatureValue);
    gerador.wGrupo("KeyInfo", "XS19");
    gerador.wGrupo("X509Data", "XS20");
    valor("XS21", "X509Certificate", s.X509Certificate, 65536);
    gerador.wGrupo("/X509Data");
    gerador.wGrupo("/KeyInfo");
    gerador.wGrupo("/Signature");
}

std::string OffsetUTC(rtl::TDateTime dataHora, std::string_view uf, const TTimeZoneConf& conf) {
    switch (conf.ModoDeteccao) {
        case tzManual: return rtl::Trim(conf.TimeZoneStr);
        case tzSistema: return OffsetSistema(dataHora);
        case tzPCN:
        default: break;
    }
    if (uf == "AC") return "-05:00";
    const bool verao = HorarioDeVerao(dataHora);
    if (uf == "MT" || uf == "MS") return verao ? "-03:00" : "-04:00";
    if (uf == "AM" || uf == "RR" || uf == "RO") return "-04:00";
    static constexpr std::string_view comVerao[] = {"GO", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"};
    std::string_view estado = uf.empty() ? std::string_view("DF") : uf;
    if (verao)
        for (auto e : comVerao)
            if (e == estado) return "-02:00";
    return "-03:00";
}

std::string DataHoraParaStr(rtl::TDateTime dataHora) {
    std::string r;
    r.reserve(19);
    AppendData(r, dataHora);
    r += 'T';
    AppendHora(r, dataHora);
    return r;
}

std::string DataHoraParaStrUTC(rtl::TDateTime dataHora, std::string_view uf, const TTimeZoneConf& conf) {
    return DataHoraParaStr(dataHora) + OffsetUTC(dataHora, uf, conf);
}

bool MinutosDoOffset(std::string_view texto, int& minutos) {
    const std::string t = rtl::Trim(texto);
    auto dig = [&](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
    if (t.size() != 6 || (t[0] != '+' && t[0] != '-') || t[3] != ':' || !dig(1) || !dig(2) || !dig(4) || !dig(5))
        return false;
    const int m = ((t[1] - '0') * 10 + (t[2] - '0')) * 60 + (t[4] - '0') * 10 + (t[5] - '0');
    if (m > 14 * 60) return false;
    minutos = t[0] == '-' ? -m : m;
    return true;
}

namespace {

// The offset of the document clock at a UTC instant; false for the station's zone.
bool MinutosNoFuso(rtl::TDateTime utc, std::string_view uf, const TTimeZoneConf& conf, int& minutos) {
    switch (conf.ModoDeteccao) {
        case tzSistema: return false;
        case tzManual: return MinutosDoOffset(conf.TimeZoneStr, minutos);
        case tzPCN:
        default: break;
    }
    // The state's rule is told by the state's own clock: three hours behind
    // UTC is near enough to tell a former summer-time day.
    return MinutosDoOffset(OffsetUTC(utc - 3.0 / 24, uf, conf), minutos);
}

}  // namespace

rtl::TDateTime AgoraUTC() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return rtl::UnixToDateTime(ms / 1000) + double(ms % 1000) / rtl::MSecsPerDay;
}

rtl::TDateTime DataHoraUTCNoFuso(rtl::TDateTime utc, std::string_view uf, const TTimeZoneConf& conf) {
    int minutos = 0;
    if (!MinutosNoFuso(utc, uf, conf, minutos)) return rtl::UTCToLocal(utc);
    return utc + double(minutos) / (24.0 * 60.0);
}

rtl::TDateTime DataHoraNoFuso(rtl::TDateTime local, std::string_view uf, const TTimeZoneConf& conf) {
    if (local <= 0 || conf.ModoDeteccao == tzSistema) return local;
    const rtl::TDateTime utc = rtl::LocalToUTC(local);
    int minutos = 0;
    if (!MinutosNoFuso(utc, uf, conf, minutos)) return local;
    return utc + double(minutos) / (24.0 * 60.0);
}

rtl::TDateTime DataHoraDoFuso(rtl::TDateTime noFuso, std::string_view uf, const TTimeZoneConf& conf) {
    if (noFuso <= 0 || conf.ModoDeteccao == tzSistema) return noFuso;
    int minutos = 0;
    if (!MinutosNoFuso(noFuso + 3.0 / 24, uf, conf, minutos)) return noFuso;
    return rtl::UTCToLocal(noFuso - double(minutos) / (24.0 * 60.0));
}

rtl::TDateTime AgoraNoFuso(std::string_view uf, const TTimeZoneConf& conf) {
    if (conf.ModoDeteccao == tzSistema) return rtl::Now();
    const rtl::TDateTime utc = AgoraUTC();
    int minutos = 0;
    if (!MinutosNoFuso(utc, uf, conf, minutos)) return rtl::Now();
    return utc + double(minutos) / (24.0 * 60.0);
}

std::string UFDoOrgao(int cOrgao) { return cOrgao == 90 || cOrgao == 91 ? std::string("DF") : CodigoUFParaUF(cOrgao); }

}  // namespace quarv
