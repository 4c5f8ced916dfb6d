#include "business/declarations/efd-contribuicoes/REZoTXTClass.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "business/declarations/ArquivoDeclaracao.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DigitosPares.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv::efd {

namespace {

bool Ascii(std::string_view s) {
    // Eight bytes at a time: no byte with its high bit set.
    const char* p = s.data();
    size_t n = s.size();
    uint64_t alto = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        alto |= w;
    }
    for (; n > 0; ++p, --n) alto |= static_cast<unsigned char>(*p);
    return (alto & 0x8080808080808080ULL) == 0;
}

std::string_view Aparado(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    size_t n = s.size();
    while (n > i && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    return s.substr(i, n - i);
}

// Number of characters of a UTF-8 text, and the byte length of its first n.
size_t Caracteres(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}
size_t BytesDosPrimeiros(std::string_view s, size_t n) {
    size_t i = 0;
    for (; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == 0) break;
            --n;
        }
    return i;
}

void AcrescentarInteiro(std::string& s, int64_t v) {
    char buf[24];
    char* p = buf + sizeof buf;
    uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *--p = '-';
    s.append(p, static_cast<size_t>(buf + sizeof buf - p));
}

// Money with the mask "#0.00": the value taken to four decimals, then to two
// with halves away from zero.
// The file's numbers use the decimal comma whatever the machine's settings.
const TFormatSettings& VirgulaDecimal() {
    static const TFormatSettings fs = [] {
        TFormatSettings f;
        f.DecimalSeparator = ',';
        f.ThousandSeparator = '.';
        return f;
    }();
    return fs;
}

void AnexarMoedaDuasCasas(std::string& s, int64_t raw) {
    const bool negativo = raw < 0;
    uint64_t u = negativo ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    u = (u + 50) / 100;
    // Written backwards into a buffer, then appended at once.
    char buf[32];
    char* p = buf + sizeof buf;
    p = rtl::DoisDigitosAntes(p, u % 100);
    *--p = ',';
    p = rtl::DigitosAntes(p, u / 100);
    if (negativo && u != 0) *--p = '-';
    s.append(p, static_cast<size_t>(buf + sizeof buf - p));
}

}  // namespace

bool VarNumerico(const Variant& Valor) {
    switch (Valor.Type()) {
    case TVarType::Integer:
    case TVarType::Int64:
    case TVarType::Double:
    case TVarType::Currency: return true;
    default: return false;
    }
}

namespace {
// The magnitude of the value scaled by 10^Decimais and rounded to a whole
// number, straight from the double, when no tie can be in doubt: the
// scaled value is below 2^42 (its rounding error and that of the shortest
// digits together stay under 1/400) and its fraction is farther than 1/256
// from a half, so the shortest digits round to the same whole number. The
// rest (ties, huge values) is left to the digit-by-digit routines.
bool EscaladoSemEmpate(double Numero, int Decimais, uint64_t& Escalado) {
    static constexpr double Potencias[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double x = std::fabs(Numero) * Potencias[Decimais];
    if (!(x < 4398046511104.0)) return false;   // 2^42
    const double inteiro = std::floor(x);
    const double fracao = x - inteiro;
    if (std::fabs(fracao - 0.5) <= 1.0 / 256) return false;
    Escalado = static_cast<uint64_t>(inteiro) + (fracao > 0.5 ? 1 : 0);
    return true;
}

// The whole number written with a decimal comma before its last Decimais
// digits ("-" in front of a negative value that is not zero).
void AnexarEscalado(std::string& s, uint64_t u, int Decimais, bool Negativo) {
    const bool zero = u == 0;
    char buf[40];
    char* p = buf + sizeof buf;
    for (int i = 0; i < Decimais; ++i, u /= 10) *--p = static_cast<char>('0' + u % 10);
    if (Decimais > 0) *--p = ',';
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (Negativo && !zero) *--p = '-';
    s.append(p, static_cast<size_t>(buf + sizeof buf - p));
}

// Appends the shortest decimal text of the value (the digits FormatFloat
// starts from), rounded half up to Decimais places: the same text as the
// mask "0.00…" gives, without going through the mask. False (nothing
// appended) for the values it leaves to the mask.
bool TextoDecimalRapido(double Numero, int Decimais, std::string& s) {
    if (!(std::fabs(Numero) < 1e15) || Decimais < 0 || Decimais > 8) return false;
    if (uint64_t u; EscaladoSemEmpate(Numero, Decimais, u)) {
        AnexarEscalado(s, u, Decimais, Numero < 0);
        return true;
    }
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Numero), std::chars_format::fixed);
    if (res.ec != std::errc()) return false;
    const char* fim = res.ptr;
    const char* ponto = std::find(static_cast<const char*>(buf), fim, '.');
    // Integer digits and the first Decimais fraction digits, then the
    // digit that decides the rounding.
    char digitos[48];
    size_t n = 0;
    for (const char* p = buf; p < ponto; ++p) digitos[n++] = *p;
    size_t inteiros = n;
    const char* f = ponto < fim ? ponto + 1 : fim;
    for (int i = 0; i < Decimais; ++i) digitos[n++] = f < fim ? *f++ : '0';
    if (f < fim && *f >= '5') {
        size_t i = n;
        while (i > 0 && digitos[i - 1] == '9') digitos[--i] = '0';
        if (i == 0) {
            std::memmove(digitos + 1, digitos, n);
            digitos[0] = '1';
            ++n;
            ++inteiros;
        } else {
            ++digitos[i - 1];
        }
    }
    const bool zero = std::all_of(digitos, digitos + n, [](char c) { return c == '0'; });
    if (Numero < 0 && !zero) s += '-';
    s.append(digitos, inteiros);
    if (Decimais > 0) {
        s += ',';
        s.append(digitos + inteiros, static_cast<size_t>(Decimais));
    }
    return true;
}
}  // namespace

namespace {
// The fixed-point value (four decimals) of a double, from its shortest
// digits with halves to even: what Currency::FromDouble gives, for the
// values of ordinary amounts. False for the others.
bool RawMoedaRapido(double Numero, int64_t& Raw) {
    if (!(std::fabs(Numero) < 1e11)) return false;
    if (uint64_t u; EscaladoSemEmpate(Numero, 4, u)) {
        Raw = Numero < 0 ? -static_cast<int64_t>(u) : static_cast<int64_t>(u);
        return true;
    }
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Numero), std::chars_format::fixed);
    if (res.ec != std::errc()) return false;
    const char* fim = res.ptr;
    int64_t u = 0;
    const char* p = buf;
    for (; p < fim && *p != '.'; ++p) u = u * 10 + (*p - '0');
    const char* f = p < fim ? p + 1 : fim;
    for (int i = 0; i < 4; ++i) u = u * 10 + (f < fim ? *f++ - '0' : 0);
    if (f < fim) {
        const int decide = *f++ - '0';
        const bool resto = std::any_of(f, fim, [](char c) { return c != '0'; });
        if (decide > 5 || (decide == 5 && (resto || (u % 2) != 0))) ++u;
    }
    Raw = Numero < 0 ? -u : u;
    return true;
}
}  // namespace

std::string TextoDecimal(double Numero, int Decimais) {
    std::string rapido;
    if (TextoDecimalRapido(Numero, Decimais, rapido)) return rapido;
    std::string mascara = "0";
    if (Decimais > 0) {
        mascara += '.';
        mascara.append(static_cast<size_t>(Decimais), '0');
    }
    return FormatFloat(mascara, Numero, VirgulaDecimal());
}

// ---- lines and file ----------------------------------------------------------

int TREZoTXTClass::AdicionarLinha(std::string Linha, bool Fechar) {
    const std::string_view texto = FTrimString ? Aparado(Linha) : std::string_view(Linha);
    if (texto.empty()) return -1;
    FPendentes += texto;
    if (Fechar) FPendentes += FDelimitador;
    FPendentes += "\r\n";
    FFimLinhas.push_back(FPendentes.size());
    const int indice = static_cast<int>(FFimLinhas.size()) - 1;
    if (FLinhasBuffer > 0 && static_cast<int>(FFimLinhas.size()) >= FLinhasBuffer) GravarLinhas();
    return indice;
}

std::vector<std::string> TREZoTXTClass::LinhasPendentes() const {
    std::vector<std::string> linhas;
    linhas.reserve(FFimLinhas.size());
    size_t inicio = 0;
    for (size_t fim : FFimLinhas) {
        linhas.emplace_back(FPendentes, inicio, fim - inicio - 2);
        inicio = fim;
    }
    return linhas;
}

void TREZoTXTClass::GravarLinhas() {
    if (FNomeArquivo.empty()) throw EREZoTXTClassErro("\"NomeArquivo\" não especificado");
    // CR LF is the same in both encodings, so the whole buffer converts at once.
    std::string convertido;
    const bool ascii = Ascii(FPendentes);
    if (!ascii) convertido = FromUtf8(FPendentes, TEncoding::Windows1252);
    const std::string& dados = ascii ? FPendentes : convertido;
    const std::string nome = ToNativePath(FNomeArquivo);
    const bool existia = FileExists(nome);
    const int fd = ::open(nome.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) ErroGravacaoArquivo(FNomeArquivo, errno);
    if (existia && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int erro = errno;
        ::close(fd);
        ErroGravacaoArquivo(FNomeArquivo, erro);
    }
    const char* p = dados.data();
    size_t n = dados.size();
    int erro = 0;
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            erro = errno;
            break;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    if (::close(fd) != 0 && erro == 0) erro = errno;
    if (erro != 0) ErroGravacaoArquivo(FNomeArquivo, erro);
    // The buffer keeps its room for the next lines.
    if (FLinhasBuffer > 0) LimparLinhasPendentes();
}

void TREZoTXTClass::LimparArquivo() {
    LimparLinhasPendentes();
    if (!FNomeArquivo.empty() && FileExists(FNomeArquivo)) DeleteFile(FNomeArquivo);
}

// ---- checks --------------------------------------------------------------------

void TREZoTXTClass::NotificarErro(const std::string& Mensagem) const {
    if (FOnError) FOnError(Mensagem);
}

void TREZoTXTClass::Validar(bool Condicao, const std::string& Mensagem) const {
    if (!Condicao) NotificarErro(Mensagem);
}

void TREZoTXTClass::ValidarFmt(bool Condicao, std::string_view Formato, std::initializer_list<FormatArg> Argumentos) const {
    const std::string mensagem = Format(Formato, Argumentos);
    Validar(Condicao, mensagem);
}

// ---- fields ----------------------------------------------------------------------

std::string TREZoTXTClass::CampoTexto(std::string_view Valor, int Tamanho, bool Nulo, char Fill) const {
    std::string r;
    AnexarTexto(r, Valor, Tamanho, Nulo, Fill);
    return r;
}

void TREZoTXTClass::AnexarTexto(std::string& r, std::string_view Valor, int Tamanho, bool Nulo, char Fill) const {
    if (Nulo && Valor.empty()) {
        r += FDelimitador;
        return;
    }
    // The most frequent field: a text with nothing to fill, cut, trim or
    // take out, appended with its one-character delimiter.
    if (FDelimitador.size() == 1 && Tamanho <= 0 &&
        (!FTrimString || Valor.empty() ||
         (static_cast<unsigned char>(Valor.front()) > ' ' && static_cast<unsigned char>(Valor.back()) > ' ')) &&
        (!FReplaceDelimitador || Valor.find(FDelimitador[0]) == std::string_view::npos)) {
        r += FDelimitador[0];
        r.append(Valor.data(), Valor.size());
        return;
    }
    std::string semDelimitador;
    const bool temDelimitador = FDelimitador.size() == 1 ? Valor.find(FDelimitador[0]) != std::string_view::npos
                                                          : Valor.find(FDelimitador) != std::string_view::npos;
    if (FReplaceDelimitador && !FDelimitador.empty() && temDelimitador) {
        semDelimitador = StringReplace(Valor, FDelimitador, "", rfReplaceAll);
        Valor = semDelimitador;
    }
    if (FTrimString) Valor = Aparado(Valor);
    r += FDelimitador;
    if (Tamanho > 0) {
        const size_t tamanho = static_cast<size_t>(Tamanho);
        const size_t caracteres = Ascii(Valor) ? Valor.size() : Caracteres(Valor);
        if (caracteres > tamanho)
            Valor = Valor.substr(0, Valor.size() == caracteres ? tamanho : BytesDosPrimeiros(Valor, tamanho));
        else if (caracteres < tamanho)
            r.append(tamanho - caracteres, Fill);
    }
    r += Valor;
}

std::string TREZoTXTClass::CampoInteiro(int64_t Valor, int Tamanho, bool Nulo, char Fill) const {
    if (Nulo && Valor == 0) return FDelimitador;
    std::string s;
    AcrescentarInteiro(s, Valor);
    return CampoTexto(s, Tamanho, false, Fill);
}

std::string TREZoTXTClass::CampoNumero(double Numero, int Tamanho, int Decimais, bool Nulo, char Fill,
                                       std::string_view Mascara) const {
    const std::string_view mascara = Mascara.empty() ? std::string_view(FCurMascara) : Mascara;
    if (Nulo && Numero == 0) return FDelimitador;
    if (!mascara.empty() && mascara != "#") {
        if (mascara == "#0.00") {
            std::string r = FDelimitador;
            int64_t raw = 0;
            AnexarMoedaDuasCasas(r, RawMoedaRapido(Numero, raw) ? raw : Currency::FromDouble(Numero).Raw());
            return r;
        }
        return FDelimitador + FormatCurr(mascara, Currency::FromDouble(Numero), VirgulaDecimal());
    }
    std::string s = TextoDecimal(Numero, Decimais);
    if (Decimais > 0) {
        const int pos = static_cast<int>(s.size()) - Decimais;   // 1-based position of the separator
        if (pos >= 1) s.erase(static_cast<size_t>(pos - 1), 1);
    }
    if (Nulo) return CampoInteiro(std::strtoll(s.c_str(), nullptr, 10), Tamanho, Nulo, Fill);
    return CampoTexto(s, Tamanho, false, Fill);
}

std::string TREZoTXTClass::CampoMoeda(Currency Valor, bool Nulo) const {
    std::string r;
    AnexarMoeda(r, Valor, Nulo);
    return r;
}

void TREZoTXTClass::AnexarMoeda(std::string& Linha, Currency Valor, bool Nulo) const {
    if (!FMascaraDuasCasas) {
        Linha += CampoNumero(Valor.ToDouble(), 0, 2, Nulo);
        return;
    }
    Linha += FDelimitador;
    if (Nulo && Valor.Raw() == 0) return;
    AnexarMoedaDuasCasas(Linha, Valor.Raw());
}

std::string TREZoTXTClass::CampoNumeroVariante(const Variant& Valor, int Tamanho, int Decimais, char Fill,
                                               std::string_view Mascara) const {
    if (Valor.IsNull()) return FDelimitador;
    if (!VarNumerico(Valor)) throw EREZoTXTClassErro("Parâmetro \"Value\" não possui um valor numérico.");
    return CampoNumero(Valor.AsDouble(), Tamanho, Decimais, false, Fill, Mascara);
}

std::string TREZoTXTClass::CampoDecimal(double Numero, int Decimais, bool Nulo) const {
    std::string r;
    AnexarDecimal(r, Numero, Decimais, Nulo);
    return r;
}

void TREZoTXTClass::AnexarDecimal(std::string& Linha, double Numero, int Decimais, bool Nulo) const {
    Linha += FDelimitador;
    if (Nulo && Numero == 0) return;
    if (!TextoDecimalRapido(Numero, Decimais, Linha)) Linha += TextoDecimal(Numero, Decimais);
}

std::string TREZoTXTClass::CampoDecimalVariante(const Variant& Valor, int Decimais) const {
    std::string r;
    AnexarDecimalVariante(r, Valor, Decimais);
    return r;
}

void TREZoTXTClass::AnexarDecimalVariante(std::string& Linha, const Variant& Valor, int Decimais) const {
    if (Valor.IsNull()) {
        Linha += FDelimitador;
        return;
    }
    if (!VarNumerico(Valor)) throw EREZoTXTClassErro("Parâmetro \"Value\" não possui um valor numérico.");
    // A Currency is a decimal: to fewer places its halves go up as written
    // (2,1235 to 2,124), not by the nearest binary fraction of it.
    if (Valor.Type() == TVarType::Currency && Decimais >= 0 && Decimais < 4)
        AnexarDecimal(Linha, RoundCurrHalfUp(Valor.AsCurrency(), Decimais).ToDouble(), Decimais, false);
    else
        AnexarDecimal(Linha, Valor.AsDouble(), Decimais, false);
}

std::string TREZoTXTClass::CampoData(TDateTime Valor, std::string_view Formato, bool Nulo) const {
    if (Nulo && Valor == 0) return FDelimitador;
    if (Formato == "ddmmyyyy") {
        int a, m, d;
        DecodeDate(Valor, a, m, d);
        char buf[16];
        buf[0] = static_cast<char>('0' + d / 10);
        buf[1] = static_cast<char>('0' + d % 10);
        buf[2] = static_cast<char>('0' + m / 10);
        buf[3] = static_cast<char>('0' + m % 10);
        for (int i = 7; i >= 4; --i, a /= 10) buf[i] = static_cast<char>('0' + a % 10);
        return FDelimitador + std::string(buf, 8);
    }
    return FDelimitador + FormatDateTime(Formato, Valor, FormatSettings());
}

}  // namespace quarv::efd
