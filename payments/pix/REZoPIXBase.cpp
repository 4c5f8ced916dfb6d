/*
 * Supplies the rules shared by the PIX classes: enum texts, validation of keys and identifiers,
 * conversion of money, dates and CRC, and the base reading and writing of JSON groups and lists.
 * The Check functions return an empty string for accepted input and a message otherwise, leaving
 * the caller to decide whether to raise. The schema classes raise EREZoPixException themselves.
 * Reading a group clears it, checks its required fields and then calls the derived class; the
 * fields are required only while a TLeituraRespostaPIX is alive on the same thread, which is kept
 * in a thread-local pointer.
 */
#include "payments/pix/REZoPIXBase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <typeinfo>

#include "platform/json/Json.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The enum's numeric value is the index into the table; a value outside it gives an empty text
// instead of reading past the end.
template <size_t N>
std::string ParaTexto(const std::array<const char*, N>& textos, int i) {
    return i >= 0 && static_cast<size_t>(i) < N ? textos[static_cast<size_t>(i)] : "";
}

// Compares without regard to case or outer blanks, so " COBV " finds "cobv". Blank and unknown
// texts both give the enumerator 0.
template <class E, size_t N>
E DeTexto(const std::array<const char*, N>& textos, std::string_view s) {
    const std::string t = rtl::UpperCase(rtl::Trim(s));
    if (t.empty()) return static_cast<E>(0);
    // Starts at 1 because entry 0 is the empty text, the answer for no match.
    for (size_t i = 1; i < N; ++i)
        if (rtl::UpperCase(textos[i]) == t) return static_cast<E>(i);
    return static_cast<E>(0);
}

// The position of each text in these tables is the numeric value of its enumerator, so inserting
// or reordering an entry changes both directions of the conversion.
constexpr std::array<const char*, 5> kStatusCobranca{"", "ATIVA", "CONCLUIDA", "REMOVIDA_PELO_USUARIO_RECEBEDOR",
                                                     "REMOVIDA_PELO_PSP"};
constexpr std::array<const char*, 4> kStatusDevolucao{"", "EM_PROCESSAMENTO", "DEVOLVIDO", "NAO_REALIZADO"};
constexpr std::array<const char*, 3> kNatureza{"", "ORIGINAL", "RETIRADA"};
constexpr std::array<const char*, 4> kModalidadeAgente{"", "AGTEC", "AGTOT", "AGPSS"};
constexpr std::array<const char*, 3> kTipoCobranca{"", "cob", "cobv"};

// Plain ASCII ranges, so the result does not depend on the locale and an accented letter does not
// count.
bool AlfaNumerico(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Returns -1 when either character is missing or is not a digit, which callers use to refuse an
// offset.
int Digitos2(std::string_view s, size_t pos) {
    if (pos + 2 > s.size() || !rtl::digitos::EhDigito(s[pos]) || !rtl::digitos::EhDigito(s[pos + 1])) return -1;
    return (s[pos] - '0') * 10 + (s[pos + 1] - '0');
}

// Skips what is not a digit and stops at the end of the text, so it cannot fail: "x5" gives 5 and
// an empty range gives 0. Validity is left to the date and time encoders.
int NumeroEm(std::string_view s, size_t pos, size_t n) {
    int v = 0;
    for (size_t i = pos; i < pos + n && i < s.size(); ++i)
        if (rtl::digitos::EhDigito(s[i])) v = v * 10 + (s[i] - '0');
    return v;
}

}  // namespace

std::string PIXStatusCobrancaToString(TREZoPIXStatusCobranca v) { return ParaTexto(kStatusCobranca, int(v)); }
TREZoPIXStatusCobranca StringToPIXStatusCobranca(std::string_view s) {
    return DeTexto<TREZoPIXStatusCobranca>(kStatusCobranca, s);
}
std::string PIXStatusDevolucaoToString(TREZoPIXStatusDevolucao v) { return ParaTexto(kStatusDevolucao, int(v)); }
TREZoPIXStatusDevolucao StringToPIXStatusDevolucao(std::string_view s) {
    const TREZoPIXStatusDevolucao v = DeTexto<TREZoPIXStatusDevolucao>(kStatusDevolucao, s);
    // Here an unknown status is kept apart from a blank one, which the shared lookup would merge
    // into the same value.
    return v == TREZoPIXStatusDevolucao::stdNENHUM && !rtl::Trim(s).empty() ? TREZoPIXStatusDevolucao::stdDESCONHECIDO
                                                                             : v;
}
std::string PIXNaturezaDevolucaoToString(TREZoPIXNaturezaDevolucao v) { return ParaTexto(kNatureza, int(v)); }
TREZoPIXNaturezaDevolucao StringToPIXNaturezaDevolucao(std::string_view s) {
    return DeTexto<TREZoPIXNaturezaDevolucao>(kNatureza, s);
}
std::string PIXModalidadeAgenteToString(TREZoPIXModalidadeAgente v) {
    return ParaTexto(kModalidadeAgente, int(v));
}
TREZoPIXModalidadeAgente StringToPIXModalidadeAgente(std::string_view s) {
    return DeTexto<TREZoPIXModalidadeAgente>(kModalidadeAgente, s);
}
std::string PIXTipoCobrancaToString(TREZoPIXTipoCobranca v) { return ParaTexto(kTipoCobranca, int(v)); }
TREZoPIXTipoCobranca StringToPIXTipoCobranca(std::string_view s) {
    return DeTexto<TREZoPIXTipoCobranca>(kTipoCobranca, s);
}

// ---- Rules ------------------------------------------------------------------------------------

bool PixEmailValido(std::string_view email) {
    const size_t arroba = email.find('@');
    if (arroba == std::string_view::npos || arroba == 0 || email.find('@', arroba + 1) != std::string_view::npos)
        return false;
    // The cast keeps bytes above 0x7F from being negative and so mistaken for control characters.
    for (char c : email)
        if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == ';' || c == '<' || c == '>') return false;
    const std::string_view dominio = email.substr(arroba + 1);
    const size_t ponto = dominio.rfind('.');
    return ponto != std::string_view::npos && ponto > 0 && ponto + 2 <= dominio.size() - 0 &&
           dominio.size() - ponto - 1 >= 2 && dominio.find("..") == std::string_view::npos && dominio[0] != '.';
}

// The tests run from the most specific shape to the least, and a key that enters a branch is
// settled there. The result depends on the text alone, after outer blanks are removed.
TREZoPIXTipoChave PixKeyKind(std::string_view chave) {
    const std::string k = rtl::Trim(chave);
    if (k.empty()) return TREZoPIXTipoChave::tchNenhuma;
    // A text of digits alone can only be a CPF or a CNPJ, so "11987654321" is never taken for a
    // phone: that needs the "+55" prefix.
    if (rtl::IsDigits(k)) {
        if (k.size() == 11 && rtl::ValidarCPF(k)) return TREZoPIXTipoChave::tchCPF;
        if (k.size() == 14 && rtl::ValidarCNPJ(k)) return TREZoPIXTipoChave::tchCNPJ;
        return TREZoPIXTipoChave::tchNenhuma;
    }
    if (k.size() == 14 && k.compare(0, 3, "+55") == 0 && rtl::IsDigits(std::string_view(k).substr(3)))
        return TREZoPIXTipoChave::tchCelular;
    // Comes before the length test, so an e-mail that happens to have 36 characters is not judged
    // as a random key.
    if (k.find('@') != std::string::npos)
        return PixEmailValido(k) ? TREZoPIXTipoChave::tchEmail : TREZoPIXTipoChave::tchNenhuma;
    if (k.size() == 36) {
        for (size_t i = 0; i < k.size(); ++i) {
            // Dashes at these indexes split the 36 characters into groups of 8, 4, 4, 4 and 12; a
            // dash elsewhere or a missing one refuses the key.
            const bool traco = i == 8 || i == 13 || i == 18 || i == 23;
            if (traco ? k[i] != '-' : !AlfaNumerico(k[i])) return TREZoPIXTipoChave::tchNenhuma;
        }
        return TREZoPIXTipoChave::tchAleatoria;
    }
    return TREZoPIXTipoChave::tchNenhuma;
}

std::string CheckPixKey(std::string_view chave) {
    if (PixKeyKind(chave) != TREZoPIXTipoChave::tchNenhuma) return {};
    return rtl::Format("Chave Inválida: %s", {std::string(chave)});
}

// Both limits are inclusive and apply to the trimmed text. A minimum of 0 lets an empty id
// through; with 26 and 35, lengths 25 and 36 are the first refused.
std::string CheckTxId(std::string_view txid, int maximo, int minimo) {
    const std::string t = rtl::Trim(txid);
    const int n = rtl::Length(t);
    if (n < minimo) return rtl::Format("Chave TxId inferior a %d Caracteres", {minimo});
    if (n > maximo) return rtl::Format("Chave TxId excede %d Caracteres", {maximo});
    for (char c : t)
        if (!AlfaNumerico(c)) return "Caracteres inválidos no TxId";
    return {};
}

std::string CheckEndToEndId(std::string_view id) {
    const std::string t = rtl::Trim(id);
    // An empty id means none was given and is accepted; anything else must have exactly 32
    // characters.
    if (t.empty()) return {};
    bool ok = t.size() == 32;
    for (char c : t) ok = ok && AlfaNumerico(c);
    return ok ? std::string() : "EndToEndIdentification deve ser 32 caracteres alfanuméricos";
}

std::string CheckIspb(int64_t ispb) {
    return ispb >= 100000000 ? "Código ISPB fora da Faixa, 0-99999999" : std::string();
}

// Accepts either INI content or the name of an INI file. Text holding '[', ']' and '=' anywhere is
// content; the rest is treated as a file name. The caller owns the object returned.
std::unique_ptr<rtl::TMemIniFile> PixIniDe(std::string_view aIniStr) {
    auto ini = std::make_unique<rtl::TMemIniFile>();
    const auto tem = [&](char c) { return aIniStr.find(c) != std::string_view::npos; };
    if (tem('[') && tem(']') && tem('=')) {
        ini->SetText(aIniStr);
        return ini;
    }
    const std::string nome = rtl::Trim(aIniStr);
    // Filters out text that could not be a file name, so it gets the message about an invalid
    // string and not one about a missing file. Path separators and the colon are allowed.
    const bool plausivel = !nome.empty() && rtl::Length(nome) <= 254 &&
                           std::none_of(nome.begin(), nome.end(), [](char c) {
                               return static_cast<unsigned char>(c) < ' ' || std::string_view("<>\"|?*").find(c) !=
                                                                                 std::string_view::npos;
                           });
    if (!plausivel) throw EREZoPixException("String INI informada não é válida.");
    if (!rtl::FileExists(nome)) throw EREZoPixException(rtl::Format("Arquivo: %s não encontrado.", {nome}));
    return std::make_unique<rtl::TMemIniFile>(nome);
}

std::string NewPixId() {
    // One generator for each thread, seeded on that thread's first call, so no lock is needed.
    static thread_local std::mt19937_64 gerador{std::random_device{}()};
    char buf[33];
    const uint64_t a = gerador(), b = gerador();
    // Each 64-bit number is padded to 16 hex digits, so the id always has 32 characters, within
    // the 26 to 35 of a dynamic TxId; the buffer's 33rd place holds the terminator.
    std::snprintf(buf, sizeof buf, "%016llX%016llX", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return buf;
}

std::string FormatAsGuid(std::string_view id) {
    std::string r(id);
    // The positions already count the dashes inserted before them, so they must stay in ascending
    // order. A 32-character id becomes 36; a shorter one receives only the dashes it reaches.
    for (size_t pos : {8u, 13u, 18u, 23u})
        if (r.size() >= pos) r.insert(pos, 1, '-');
    return r;
}

std::string AmountToPixText(rtl::Currency valor) {
    // Raw counts ten-thousandths, so dividing by 100 leaves cents and the remainder decides the
    // rounding, halves away from zero: 50 gives 0.01 and -50 gives -0.01. The remainder has the
    // sign of the amount, hence the two tests.
    int64_t centavos = valor.Raw() / 100;
    const int64_t resto = valor.Raw() % 100;
    if (resto >= 50) ++centavos;
    else if (resto <= -50) --centavos;
    // The sign is taken after rounding, so -5 prints "0.00" without a minus.
    const bool negativo = centavos < 0;
    const uint64_t abs = negativo ? static_cast<uint64_t>(-centavos) : static_cast<uint64_t>(centavos);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negativo ? "-" : "", static_cast<unsigned long long>(abs / 100),
                  static_cast<unsigned long long>(abs % 100));
    return buf;
}

// Reads a decimal text without passing through floating point. Text that is not a number gives
// zero rather than an error, so a caller that must tell the two apart has to check the form first,
// as LerValor does.
rtl::Currency PixTextToAmount(std::string_view texto) {
    std::string t = rtl::Trim(texto);
    // Only the last point or comma is the decimal mark and the earlier ones are dropped:
    // "1.234,56" becomes "1234.56", but "1.234" stays one and a fraction.
    const size_t ultimo = t.find_last_of(".,");
    if (ultimo != std::string::npos) {
        std::string limpo;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '.' || t[i] == ',') {
                if (i == ultimo) limpo += '.';
            } else {
                limpo += t[i];
            }
        }
        t = limpo;
    }
    if (t.empty()) return rtl::Currency();
    // Exact decimal reading: the integer part and up to four decimals.
    bool negativo = false;
    size_t i = 0;
    if (t[0] == '-' || t[0] == '+') { negativo = t[0] == '-'; i = 1; }
    int64_t inteiro = 0, fracao = 0;
    int casas = 0;
    bool algum = false, ponto = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !ponto) { ponto = true; continue; }
        if (!rtl::digitos::EhDigito(c)) return rtl::Currency();
        algum = true;
        if (!ponto) {
            // Keeps the integer part from passing 9223372036859, so the multiplication by 10000
            // below fits in 64 bits.
            if (inteiro > 922337203685LL) return rtl::Currency();
            inteiro = inteiro * 10 + (c - '0');
        } else if (casas < 4) {
            fracao = fracao * 10 + (c - '0');
            ++casas;
        } else if (casas == 4) {
            if (c >= '5') ++fracao;   // halves away from zero on the fifth decimal
            ++casas;
        }
    }
    // A sign or a point with no digits is not a number.
    if (!algum) return rtl::Currency();
    // Scales a short fraction to ten-thousandths: "10.5" has fracao 5 and one decimal, so it
    // becomes 5000.
    for (int k = std::min(casas, 4); k < 4; ++k) fracao *= 10;
    // A fraction rounded up to 10000 carries into the integer part by plain addition: 0.99995
    // gives 10000, that is 1.0000.
    const int64_t raw = inteiro * 10000 + fracao;
    return rtl::Currency::FromRaw(negativo ? -raw : raw);
}

std::string PixCRC16(std::string_view bytes) {
    // The register starts at 0xFFFF, takes the bits from the highest down and has no final XOR.
    // Changing any of these changes every code written and rejects those already issued.
    uint16_t crc = 0xFFFF;
    for (unsigned char c : bytes) {
        crc ^= static_cast<uint16_t>(c) << 8;
        // The top bit is tested before the shift discards it; when set, the polynomial 0x1021 is
        // applied.
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    char buf[5];
    // Padded to four digits, because the BR Code declares the CRC with length 04 even when its
    // value is small.
    std::snprintf(buf, sizeof buf, "%04X", crc);
    return buf;
}

// Writes dt as it stands, without shifting it; bias only selects the suffix. It counts the minutes
// to add to reach UTC, so 180 prints "-03:00", -60 prints "+01:00" and 0 prints "Z".
std::string PixDateTimeToText(rtl::TDateTime dt, int bias) {
    int y, m, d, h, n, s, z;
    rtl::DecodeDateTime(dt, y, m, d, h, n, s, z);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", y, m, d, h, n, s, z);
    std::string r = buf;
    if (bias == 0) return r + "Z";
    const int a = bias < 0 ? -bias : bias;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", bias > 0 ? '-' : '+', a / 60, a % 60);
    return r + buf;
}

// The lenient reader: an unreadable date gives the zero date, and any offset is ignored, leaving
// local time. PixLerDataHora is the strict one.
rtl::TDateTime PixTextToDateTime(std::string_view t) {
    if (t.size() < 10) return rtl::TDateTime();
    rtl::TDateTime data = 0, hora = 0;
    if (!rtl::TryEncodeDate(NumeroEm(t, 0, 4), NumeroEm(t, 5, 2), NumeroEm(t, 8, 2), data)) return rtl::TDateTime();
    int ms = 0;
    // Takes up to three decimals and scales shorter ones: ".5" is 500 ms, ".12" is 120 ms.
    if (t.size() > 20 && t[19] == '.') {
        int casas = 0;
        for (size_t i = 20; i < t.size() && i < 23 && rtl::digitos::EhDigito(t[i]); ++i, ++casas) ms = ms * 10 + (t[i] - '0');
        for (; casas < 3 && casas > 0; ++casas) ms *= 10;
    }
    // A text with a date but no valid time still returns the date, at midnight.
    if (t.size() >= 19 && !rtl::TryEncodeTime(NumeroEm(t, 11, 2), NumeroEm(t, 14, 2), NumeroEm(t, 17, 2), ms, hora))
        hora = rtl::TDateTime();
    return rtl::TDateTime(double(data) + double(hora));
}

int PixTextToBias(std::string_view t) {
    if (!t.empty() && (t.back() == 'Z' || t.back() == 'z')) return 0;
    if (t.size() < 6) return -1;
    // Looks at the last six characters only. For "-03:00" the hours are at 1 and the minutes at 4,
    // giving 180; without that shape the answer is -1.
    const std::string_view s = t.substr(t.size() - 6);
    const int h = Digitos2(s, 1), m = Digitos2(s, 4);
    if ((s[0] != '+' && s[0] != '-') || s[3] != ':' || h < 0 || m < 0) return -1;
    const int minutos = h * 60 + m;
    return s[0] == '-' ? minutos : -minutos;
}

// Reports by its return value whether an offset exists and leaves bias untouched when there is
// none, so no number has to stand for absence.
bool PixTextOffset(std::string_view t, int& bias) {
    // After the time of day ("yyyy-mm-ddThh:nn:ss"), not the date's dashes.
    if (t.size() <= 19) return false;
    if (t.back() == 'Z' || t.back() == 'z') {
        bias = 0;
        return true;
    }
    // 19 characters of date and time plus 6 of offset are the shortest text that can carry a
    // numeric one.
    if (t.size() < 25) return false;
    const std::string_view s = t.substr(t.size() - 6);
    const int h = Digitos2(s, 1), m = Digitos2(s, 4);
    if ((s[0] != '+' && s[0] != '-') || s[3] != ':' || h < 0 || m < 0) return false;
    bias = s[0] == '-' ? h * 60 + m : -(h * 60 + m);
    return true;
}

// The strict reader: all of the text must match, and v and bias are written only on success. An
// empty bias means a valid time without an offset.
bool PixLerDataHora(std::string_view t, rtl::TDateTime& v, std::optional<int>& bias) {
    // Unlike NumeroEm, one character that is not a digit makes the whole field -1, which is
    // refused before the encoders are called.
    const auto digitos = [&](size_t pos, size_t n) {
        if (pos + n > t.size()) return -1;
        int r = 0;
        for (size_t i = pos; i < pos + n; ++i) {
            if (!rtl::digitos::EhDigito(t[i])) return -1;
            r = r * 10 + (t[i] - '0');
        }
        return r;
    };
    // The length comes first because the tests after it index up to position 16.
    if (t.size() < 19 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != 't' && t[10] != ' ') ||
        t[13] != ':' || t[16] != ':')
        return false;
    const int ano = digitos(0, 4), mes = digitos(5, 2), dia = digitos(8, 2);
    const int h = digitos(11, 2), n = digitos(14, 2), sg = digitos(17, 2);
    size_t i = 19;
    int ms = 0, casas = 0;
    if (i < t.size() && t[i] == '.') {
        // Decimals beyond the third are consumed and counted but not used: ".123456" gives 123 ms,
        // cut and not rounded.
        for (++i; i < t.size() && rtl::digitos::EhDigito(t[i]); ++i, ++casas)
            if (casas < 3) ms = ms * 10 + (t[i] - '0');
        if (casas == 0) return false;
        for (int c = casas; c < 3; ++c) ms *= 10;
    }
    std::optional<int> b;
    const std::string_view resto = t.substr(i);
    if (resto == "Z" || resto == "z") {
        b = 0;
    } else if (!resto.empty()) {
        const int oh = Digitos2(resto, 1), om = Digitos2(resto, 4);
        // The size is checked before resto is indexed; the two Digitos2 calls above check their
        // own bounds.
        if (resto.size() != 6 || (resto[0] != '+' && resto[0] != '-') || resto[3] != ':' || oh < 0 || oh > 23 ||
            om < 0 || om > 59)
            return false;
        b = resto[0] == '-' ? oh * 60 + om : -(oh * 60 + om);
    }
    rtl::TDateTime data = 0, hora = 0;
    if (ano < 0 || mes < 0 || dia < 0 || h < 0 || n < 0 || sg < 0 || !rtl::TryEncodeDate(ano, mes, dia, data) ||
        !rtl::TryEncodeTime(h, n, sg, ms, hora))
        return false;
    v = rtl::TDateTime(double(data) + double(hora));
    bias = b;
    return true;
}

rtl::TDateTime PixDataHoraDoCampo(std::string_view t, std::string_view campo, std::optional<int>& bias) {
    rtl::TDateTime v = 0;
    // Quotes at most 64 characters of the refused text, so a long value does not flood the
    // message.
    if (!PixLerDataHora(t, v, bias))
        throw EREZoPixException("Data e hora inválida em " + std::string(campo) + ": '" +
                                rtl::Copy(std::string(t), 1, 64) + "'");
    return v;
}

rtl::TDateTime PixTextToUTC(std::string_view t) {
    const rtl::TDateTime v = PixTextToDateTime(t);
    int bias = 0;
    // Without a readable date or an offset there is nothing to convert, so the value returns
    // unshifted. With "10:20:30-03:00" the 180 minutes added give 13:20:30.
    if (double(v) == 0 || !PixTextOffset(t, bias)) return v;
    return rtl::IncMinute(v, bias);
}

int SegundosAteExpiracao(rtl::TDateTime criacao, rtl::TDateTime expiracao) {
    const int64_t segundos = rtl::SecondsBetween(expiracao, criacao);
    // The millisecond test lets two instants that differ only by floating-point noise count as
    // equal instead of as an expiry before the creation.
    if (expiracao < criacao && rtl::MilliSecondsBetween(expiracao, criacao) > 0)
        throw EREZoPixException("Expiração da cobrança (" + PixDateTimeToText(expiracao, 0) +
                                ") anterior à sua criação (" + PixDateTimeToText(criacao, 0) + ")");
    return static_cast<int>(segundos);
}

std::string PixDateToText(rtl::TDateTime d) {
    int y, m, dd;
    rtl::DecodeDate(d, y, m, dd);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
    return buf;
}

// Uses the first ten characters and ignores what follows, so a full timestamp gives its written
// date with no change of time zone. An invalid date gives zero.
rtl::TDateTime PixTextToDate(std::string_view t) {
    rtl::TDateTime d = 0;
    if (t.size() < 10 || !rtl::TryEncodeDate(NumeroEm(t, 0, 4), NumeroEm(t, 5, 2), NumeroEm(t, 8, 2), d))
        return rtl::TDateTime();
    return d;
}

// ---- Schema contract --------------------------------------------------------------------------

void TREZoPIXSchema::NaoImplementado(const char* metodo) const {
    // typeid on *this names the derived class of the object, not this base; the exact spelling
    // depends on the compiler.
    throw EREZoPixException(
        rtl::Format("Método %s não implementado para Classe %s", {metodo, typeid(*this).name()}));
}
// These bodies raise until a derived class replaces them, so a forgotten override shows at run
// time. Clear is needed even by a class that is only read, because ReadFromJSon calls it first.
void TREZoPIXSchema::Clear() { NaoImplementado("Clear"); }
void TREZoPIXSchema::AssignSchema(const TREZoPIXSchema&) { NaoImplementado("AssignSchema"); }
void TREZoPIXSchema::DoWriteToJSon(json::TJSONObject&) const { NaoImplementado("DoWriteToJSon"); }
void TREZoPIXSchema::DoReadFromJSon(const json::TJSONObject&) { NaoImplementado("DoReadFromJSon"); }

void TREZoPIXSchema::WriteToJSon(json::TJSONObject& aJSon) const {
    // An empty group leaves no trace in the JSON, not even an empty object under its name.
    if (IsEmpty()) return;
    if (fpObjectName.empty()) {
        DoWriteToJSon(aJSon);
        return;
    }
    // Reuses an object already present under that name, so its pairs are added to and the key is
    // not duplicated. Without a group name the fields go straight into the caller's object.
    json::TJSONObject* alvo = aJSon.GetObject(fpObjectName);
    DoWriteToJSon(alvo ? *alvo : aJSon.AddObject(fpObjectName));
}

namespace {
// The innermost reading scope of this thread, or null outside of one.
thread_local TLeituraRespostaPIX* leituraAtual = nullptr;
}  // namespace

TLeituraRespostaPIX::TLeituraRespostaPIX(std::vector<std::string> naoInformados)
    : naoInformados_(std::move(naoInformados)), anterior_(leituraAtual) {
    // The previous scope is kept in anterior_ and put back by the destructor, so scopes may nest
    // but must end in reverse order on the thread that opened them.
    leituraAtual = this;
}
TLeituraRespostaPIX::~TLeituraRespostaPIX() { leituraAtual = anterior_; }

// Outside a scope no field is demanded. Inside one, each field asked about is, unless its name was
// listed as not informed: "group.field" for a named group, the field alone otherwise.
bool TLeituraRespostaPIX::Exige(std::string_view grupo, std::string_view campo) {
    if (!leituraAtual) return false;
    const std::string nome = grupo.empty() ? std::string(campo) : std::string(grupo) + "." + std::string(campo);
    const auto& n = leituraAtual->naoInformados_;
    return std::find(n.begin(), n.end(), nome) == n.end();
}

void TREZoPIXSchema::ConferirCampos(const json::TJSONObject& o) const {
    for (const std::string& campo : fCamposExigidos) {
        const json::TJSONValue* v = o.Find(campo);
        // Missing, null and blank text all count as absent; a zero or a false is a value and
        // passes.
        const bool ausente = !v || v->IsNull() || (v->IsString() && rtl::Trim(v->AsString()).empty());
        if (ausente && TLeituraRespostaPIX::Exige(fpObjectName, campo))
            throw EREZoPixException("Campo ausente em " + campo);
    }
}

void TREZoPIXSchema::ReadFromJSon(const json::TJSONObject& aJSon) {
    // Clearing first keeps old values from surviving for fields the new JSON does not bring. The
    // required fields are checked before the derived class reads any of them.
    Clear();
    if (fpObjectName.empty()) {
        ConferirCampos(aJSon);
        DoReadFromJSon(aJSon);
        return;
    }
    // A group is an object: anything else in its place is no group of the
    // API, and one the answer must carry is never read as empty.
    const json::TJSONValue* v = aJSon.Find(fpObjectName);
    if (v && v->IsObject()) {
        ConferirCampos(v->AsObject());
        // A null in the group's place is treated as absence, which raises only for a mandatory
        // group; an optional one simply stays cleared.
        DoReadFromJSon(v->AsObject());
    } else if (v && !v->IsNull()) {
        throw EREZoPixException("Grupo inválido em " + fpObjectName + ": " + v->ToJSON());
    } else if (fObrigatorio) {
        throw EREZoPixException("Grupo ausente em " + fpObjectName);
    }
}

std::string TREZoPIXSchema::AsJSON() const {
    json::TJSONObject o;
    WriteToJSon(o);
    return o.ToJSON();
}

void TREZoPIXSchema::SetAsJSON(std::string_view texto) {
    Clear();
    // An answer refused leaves nothing of it read.
    try {
        // Parsing is inside the try as well, so malformed text and a refused field end alike, with
        // the object cleared and the same exception passed on.
        ReadFromJSon(json::TJSONObject::Parse(texto));
    } catch (...) {
        Clear();
        throw;
    }
}

// A derived list replaces this to create an element of its own type; Assign and ReadFromJSon get
// all their elements through it and use the pointer at once, so it must not return null.
TREZoPIXSchema* TREZoPIXSchemaArray::NewSchema() {
    throw EREZoPixException(
        rtl::Format("Método %s não implementado para Classe %s", {"NewSchema", typeid(*this).name()}));
}

// The list takes ownership. The pointer returned stays valid while the list grows, since the
// element itself does not move, and ends when the element is removed.
TREZoPIXSchema* TREZoPIXSchemaArray::Adicionar(std::unique_ptr<TREZoPIXSchema> s) {
    itens_.push_back(std::move(s));
    return itens_.back().get();
}

void TREZoPIXSchemaArray::Assign(const TREZoPIXSchemaArray& source) {
    Clear();
    // Copies element by element into objects made by this list, so the two lists share nothing
    // that belongs to the array.
    for (const auto& e : source.itens_) NewSchema()->AssignSchema(*e);
}

void TREZoPIXSchemaArray::WriteToJSon(json::TJSONObject& aJSon) const {
    // A mandatory list is written even when empty, as an empty array; an optional one is left out.
    if (IsEmpty() && !fObrigatoria) return;
    json::TJSONArray& a = aJSon.AddArray(fpArrayName);
    for (const auto& e : itens_) {
        // Each element writes to its own object, so an empty element still takes its place in the
        // array as an object without pairs.
        json::TJSONObject o;
        e->WriteToJSon(o);
        a.Add(std::move(o));
    }
}

void TREZoPIXSchemaArray::ReadFromJSon(const json::TJSONObject& aJSon) {
    Clear();
    // A list is an array of groups: anything else in its place, or as one
    // of its items, is no list of the API.
    const json::TJSONValue* l = aJSon.Find(fpArrayName);
    // A missing key and a null are the same here and raise only for a mandatory list.
    if (!l || l->IsNull()) {
        if (fObrigatoria) throw EREZoPixException("Lista ausente em " + fpArrayName);
        return;
    }
    if (!l->IsArray()) throw EREZoPixException("Lista inválida em " + fpArrayName + ": " + l->ToJSON());
    for (const json::TJSONValue& v : l->AsArray()) {
        if (!v.IsObject()) throw EREZoPixException("Item inválido em " + fpArrayName + ": " + v.ToJSON());
        // The new element fills itself from the item, applying its own required-field checks.
        NewSchema()->ReadFromJSon(v.AsObject());
    }
}

std::string TREZoPIXSchemaArray::AsJSON() const {
    json::TJSONObject o;
    WriteToJSon(o);
    return o.ToJSON();
}

void TREZoPIXSchemaArray::SetAsJSON(std::string_view texto) {
    Clear();
    ReadFromJSon(json::TJSONObject::Parse(texto));
}

// ---- JSON helpers -------------------------------------------------------------------------------

namespace pixjson {

// These writers leave out a value equal to its empty state unless sempre is set, so a caller that
// needs an explicit "" or 0 must ask for it.
void Texto(json::TJSONObject& o, std::string_view chave, const std::string& v, bool sempre) {
    if (sempre || !v.empty()) o.AddPair(chave, json::TJSONValue(v));
}
void Inteiro(json::TJSONObject& o, std::string_view chave, int64_t v, bool sempre) {
    if (sempre || v != 0) o.AddPair(chave, json::TJSONValue(static_cast<long long>(v)));
}
// A flag has no value that means "not given", so false is written too.
void Flag(json::TJSONObject& o, std::string_view chave, bool v) { o.AddPair(chave, json::TJSONValue(v)); }
// Writes money as text with two decimals, such as "10.00"; Numero below writes a JSON number
// instead.
void Valor(json::TJSONObject& o, std::string_view chave, rtl::Currency v, bool sempre) {
    if (sempre || v != rtl::Currency()) o.AddPair(chave, json::TJSONValue(AmountToPixText(v)));
}
void Numero(json::TJSONObject& o, std::string_view chave, rtl::Currency v, bool sempre) {
    if (sempre || v != rtl::Currency()) o.AddPair(chave, json::TJSONValue(v.ToDouble()));
}
// The zero date stands for "not set" and is skipped.
void DataHora(json::TJSONObject& o, std::string_view chave, rtl::TDateTime v, int bias, bool sempre) {
    if (sempre || double(v) > 0) o.AddPair(chave, json::TJSONValue(PixDateTimeToText(v, bias)));
}
void Data(json::TJSONObject& o, std::string_view chave, rtl::TDateTime v, bool sempre) {
    if (sempre || double(v) > 0) o.AddPair(chave, json::TJSONValue(PixDateToText(v)));
}

std::string LerTexto(const json::TJSONObject& o, std::string_view chave) { return o.GetString(chave); }
int64_t LerInteiro(const json::TJSONObject& o, std::string_view chave) { return o.GetInt64(chave); }
bool LerFlag(const json::TJSONObject& o, std::string_view chave) { return o.GetBoolean(chave); }
namespace {
// The APIs' form of money ("^\d{1,10}\.\d{2}$" and its shorter forms):
// digits, then at most two decimals after a point; no sign, no exponent.
bool FormaDeValor(std::string_view texto) {
    // Without a point, ponto is npos and the first substr takes the whole text. "10" and "10.5"
    // pass; "10.", ".50", "-1", "1e3" and "10.005" do not.
    const size_t ponto = texto.find('.');
    const std::string_view inteiro = texto.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : texto.substr(ponto + 1);
    auto algarismos = [](std::string_view t) {
        // all_of is true for an empty range, so the test below checks separately that the digits
        // exist.
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return !inteiro.empty() && inteiro.size() <= 13 && algarismos(inteiro) &&
           (ponto == std::string_view::npos || (!fracao.empty() && fracao.size() <= 2 && algarismos(fracao)));
}
std::string TextoDoValor(const json::TJSONValue& v) {
    // Kinds other than text and number keep their JSON form, which serves the error message.
    return v.IsString() || v.IsNumber() ? rtl::Trim(v.AsString()) : v.ToJSON();
}
[[noreturn]] void ValorInvalido(std::string_view chave, const std::string& texto) {
    throw EREZoPixException("Valor inválido em " + std::string(chave) + ": '" + texto + "'");
}
}  // namespace

double LerNumeroValor(const json::TJSONObject& o, std::string_view chave, bool& presente) {
    const json::TJSONValue* v = o.Find(chave);
    // Tells whether the key exists, not whether it holds a value: a null sets it to true and is
    // then refused below.
    presente = v != nullptr;
    if (!v) return 0;
    // A number, or a string of money's form; no sign, no exponent in a string.
    const std::string texto = TextoDoValor(*v);
    bool ok = false;
    double d = 0;
    if (v->IsNumber()) {
        d = v->AsDouble();
        // Numbers are limited to the same 13 integer digits as FormaDeValor, but their decimals
        // are not restricted.
        ok = std::isfinite(d) && d >= 0 && d < 1e13;
    } else if (v->IsString()) {
        ok = FormaDeValor(texto);
        // Converted only after the form is accepted, and with invariant settings so the point is
        // the decimal mark in any locale.
        if (ok) d = rtl::StrToFloat(texto, rtl::InvariantFormatSettings());
    }
    if (!ok) ValorInvalido(chave, texto);
    return d;
}

rtl::Currency LerValor(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = o.Find(chave);
    if (!v) return rtl::Currency();
    // Money has one form whether the PSP writes it as a string or as a
    // number: 10.005 or 1e3 is no amount of the API, in either.
    const std::string texto = TextoDoValor(*v);
    // The form must be checked before the conversion, because PixTextToAmount would turn an
    // unreadable text into zero. A null also fails here; only a missing key reads as zero.
    if (!(v->IsString() || v->IsNumber()) || !FormaDeValor(texto)) ValorInvalido(chave, texto);
    return PixTextToAmount(texto);
}

rtl::Currency LerValorObrigatorio(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = o.Find(chave);
    // Catches a missing or null amount first, so the message says it is absent and not that it is
    // invalid.
    if (!v || v->IsNull()) throw EREZoPixException("Valor ausente em " + std::string(chave));
    return LerValor(o, chave);
}
void LerDataHora(const json::TJSONObject& o, std::string_view chave, rtl::TDateTime& v, int& bias) {
    const json::TJSONValue* j = o.Find(chave);
    // With nothing to read, v and bias keep what the caller had; a text that is present but
    // malformed raises, naming the key.
    if (!j || j->IsNull()) return;
    const std::string t = j->AsString();
    if (t.empty()) return;
    std::optional<int> lido;
    v = PixDataHoraDoCampo(t, chave, lido);
    // A time without an offset is marked with -1, as PixTextToBias does.
    bias = lido.value_or(-1);
}
rtl::TDateTime LerData(const json::TJSONObject& o, std::string_view chave) {
    // Dates go through the lenient reader, so one that cannot be read becomes the zero date
    // without an exception.
    return PixTextToDate(o.GetString(chave));
}

}  // namespace pixjson

}  // namespace quarv
