#include "business/declarations/efd-contribuicoes/REZoTXTClass.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "business/declarations/ArquivoDeclaracao.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv::efd {

namespace {

bool Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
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
std::string MoedaDuasCasas(double Valor) {
    const int64_t raw = Currency::FromDouble(Valor).Raw();
    const bool negativo = raw < 0;
    uint64_t u = negativo ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    u = (u + 50) / 100;
    std::string s;
    if (negativo && u != 0) s += '-';
    AcrescentarInteiro(s, static_cast<int64_t>(u / 100));
    s += ',';
    s += static_cast<char>('0' + (u / 10) % 10);
    s += static_cast<char>('0' + u % 10);
    return s;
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

std::string TextoDecimal(double Valor, int Decimais) {
    std::string mascara = "0";
    if (Decimais > 0) {
        mascara += '.';
        mascara.append(static_cast<size_t>(Decimais), '0');
    }
    return FormatFloat(mascara, Valor, FormatSettings());
}

// ---- lines and file ----------------------------------------------------------

int TREZoTXTClass::AdicionarLinha(std::string Linha, bool Fechar) {
    if (FTrimString) {
        const std::string_view a = Aparado(Linha);
        if (a.size() != Linha.size()) Linha = std::string(a);
    }
    if (Linha.empty()) return -1;
    if (Fechar) Linha += FDelimitador;
    FLinhasPendentes.push_back(std::move(Linha));
    const int indice = static_cast<int>(FLinhasPendentes.size()) - 1;
    if (FLinhasBuffer > 0 && static_cast<int>(FLinhasPendentes.size()) >= FLinhasBuffer) GravarLinhas();
    return indice;
}

void TREZoTXTClass::GravarLinhas() {
    if (FNomeArquivo.empty()) throw EREZoTXTClassErro("\"NomeArquivo\" não especificado");
    std::string dados;
    size_t total = 0;
    for (const std::string& l : FLinhasPendentes) total += l.size() + 2;
    dados.reserve(total);
    for (const std::string& l : FLinhasPendentes) {
        if (Ascii(l))
            dados += l;
        else
            dados += FromUtf8(l, TEncoding::Windows1252);
        dados += "\r\n";
    }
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
    if (FLinhasBuffer > 0) FLinhasPendentes.clear();
}

void TREZoTXTClass::LimparArquivo() {
    FLinhasPendentes.clear();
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
    if (Nulo && Valor.empty()) return FDelimitador;
    std::string semDelimitador;
    if (FReplaceDelimitador && !FDelimitador.empty() && Valor.find(FDelimitador) != std::string_view::npos) {
        semDelimitador = StringReplace(Valor, FDelimitador, "", rfReplaceAll);
        Valor = semDelimitador;
    }
    if (FTrimString) Valor = Aparado(Valor);
    std::string r;
    r.reserve(FDelimitador.size() + Valor.size() + (Tamanho > 0 ? static_cast<size_t>(Tamanho) : 0));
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
    return r;
}

std::string TREZoTXTClass::CampoInteiro(int64_t Valor, int Tamanho, bool Nulo, char Fill) const {
    if (Nulo && Valor == 0) return FDelimitador;
    std::string s;
    AcrescentarInteiro(s, Valor);
    return CampoTexto(s, Tamanho, false, Fill);
}

std::string TREZoTXTClass::CampoNumero(double Valor, int Tamanho, int Decimais, bool Nulo, char Fill,
                                       std::string_view Mascara) const {
    const std::string_view mascara = Mascara.empty() ? std::string_view(FCurMascara) : Mascara;
    if (Nulo && Valor == 0) return FDelimitador;
    if (!mascara.empty() && mascara != "#") {
        if (mascara == "#0.00") return FDelimitador + MoedaDuasCasas(Valor);
        return FDelimitador + FormatCurr(mascara, Currency::FromDouble(Valor), FormatSettings());
    }
    std::string s = TextoDecimal(Valor, Decimais);
    if (Decimais > 0) {
        const int pos = static_cast<int>(s.size()) - Decimais;   // 1-based position of the separator
        if (pos >= 1) s.erase(static_cast<size_t>(pos - 1), 1);
    }
    if (Nulo) return CampoInteiro(std::strtoll(s.c_str(), nullptr, 10), Tamanho, Nulo, Fill);
    return CampoTexto(s, Tamanho, false, Fill);
}

std::string TREZoTXTClass::CampoNumeroVariante(const Variant& Valor, int Tamanho, int Decimais, char Fill,
                                               std::string_view Mascara) const {
    if (Valor.IsNull()) return FDelimitador;
    if (!VarNumerico(Valor)) throw EREZoTXTClassErro("Parâmetro \"Value\" não possui um valor numérico.");
    return CampoNumero(Valor.AsDouble(), Tamanho, Decimais, false, Fill, Mascara);
}

std::string TREZoTXTClass::CampoDecimal(double Valor, int Decimais, bool Nulo) const {
    if (Nulo && Valor == 0) return FDelimitador;
    return FDelimitador + TextoDecimal(Valor, Decimais);
}

std::string TREZoTXTClass::CampoDecimalVariante(const Variant& Valor, int Decimais) const {
    if (Valor.IsNull()) return FDelimitador;
    if (!VarNumerico(Valor)) throw EREZoTXTClassErro("Parâmetro \"Value\" não possui um valor numérico.");
    return CampoDecimal(Valor.AsDouble(), Decimais, false);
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
