#include "common/Global.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <mutex>

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Mask.h"

using namespace rtl;

namespace quarv {

// ---- Log file ---------------------------------------------------------------

std::string ArquivoLog(const TOpcoesLog& opcoes, TDateTime momento) {
    if (!opcoes.Arquivo.empty()) return opcoes.Arquivo;
    const std::string pasta = opcoes.Pasta.empty() ? PastaLogs() : opcoes.Pasta;
    std::string nome = NomeAplicacao();
    if (opcoes.Datado) nome += "-" + FormatDateTime("yyyy-mm-dd", momento);
    return IncludeTrailingPathDelimiter(pasta) + nome + ".log";
}

namespace {
std::mutex logMutex;

std::string DobrarLinhas(std::string_view mensagem) {
    std::string r;
    r.reserve(mensagem.size());
    for (char c : mensagem) {
        if (c == '\n') r += ' ';
        else if (c == '\r') r += " / ";
        else r += c;
    }
    return r;
}
}  // namespace

void GravarLog(std::string_view mensagem, const TOpcoesLog& opcoes) {
    GravarLog(mensagem, opcoes, Now());   // station's clock: the log's line
}

namespace {
// Appends the line to the file, creating its folder; 0 or the error.
int Anexar(const std::string& arquivo, const std::string& linha, std::string& falha) {
    const std::string pasta = ExtractFileDir(arquivo);
    if (!pasta.empty() && !DirectoryExists(pasta) && !ForceDirectories(pasta)) {
        const int erro = errno ? errno : EIO;
        falha = Format("Não foi possível criar a pasta de log \"%s\": %s", {pasta, SysErrorMessage(erro)});
        return erro;
    }
    // Appends go to the end even when another process writes the same file;
    // in a folder other accounts write, no link or file of theirs is taken.
    try {
        AppendFileBytes(arquivo, linha);
        return 0;
    } catch (const EInOutError& e) {
        falha = e.Message();
        return e.ErrorCode ? e.ErrorCode : EIO;
    }
}
}  // namespace

void GravarLog(std::string_view mensagem, const TOpcoesLog& opcoes, TDateTime momento) {
    const std::string arquivo = ToNativePath(ArquivoLog(opcoes, momento));
    const std::string carimbo = DateTimeToStr(momento) + ": ";
    const std::string linha =
        carimbo + (opcoes.Dobrar ? DobrarLinhas(mensagem) : std::string(mensagem)) + "\n";
    {
        std::lock_guard<std::mutex> lock(logMutex);
        std::string falha;
        if (const int erro = Anexar(arquivo, linha, falha)) throw EInOutError(falha, erro);
    }
    if (opcoes.Memo) opcoes.Memo->Add(carimbo + std::string(mensagem));
}

namespace {
// A rollback that failed on a transaction guard's way out goes to the log;
// the error that left the guarded work is the one raised.
const bool rollbackNoLog = [] {
    db::SetRollbackFailureLog(
        [](const std::string& texto) { GravarLog("[E] Falha ao desfazer a transação: " + texto); });
    return true;
}();
}  // namespace

// ---- Stored text codec ------------------------------------------------------

std::string CodificarTexto(std::string_view texto) {
    return "B" + Base64Encode(EmbaralharXOR(texto));
}

std::string DecodificarTexto(std::string_view texto) {
    if (texto.empty()) return {};
    if (texto.front() == 'B') {
        try {
            return EmbaralharXOR(Base64Decode(texto.substr(1)));
        } catch (const EConvertError&) {
            // Not Base64 after all: an older value whose scrambled bytes begin with "B".
        }
    }
    return EmbaralharXOR(texto);
}

std::string CalcularMD5(std::string_view texto) { return MD5Hex(texto, true); }

// ---- Numbers, dates and texts ----------------------------------------------

void CalcularIdade(TDateTime nascimento, int& anos, int& meses, int& dias) {
    CalcularIdade(nascimento, DiaLojaPadrao(), anos, meses, dias);
}

void CalcularIdade(TDateTime nascimento, TDateTime hoje, int& anos, int& meses, int& dias) {
    anos = meses = dias = 0;
    if (nascimento == 0 || DateOf(nascimento) > DateOf(hoje)) return;
    int aN, mN, dN, aH, mH, dH;
    DecodeDate(nascimento, aN, mN, dN);
    DecodeDate(hoje, aH, mH, dH);
    anos = aH - aN;
    if (mH < mN) {
        --anos;
        meses = mH - mN + 12;
    } else {
        meses = mH - mN;
    }
    if (dH < dN) {
        if (meses == 0) {
            meses = 11;
            --anos;
        } else {
            --meses;
        }
        // Days of the month before today's month; a birth day that month does
        // not have (31 before a 30-day month) counts from its last day.
        const int aAnterior = mH == 1 ? aH - 1 : aH;
        const int mAnterior = mH == 1 ? 12 : mH - 1;
        const int diasMesAnterior = DaysInAMonth(aAnterior, mAnterior);
        dias = diasMesAnterior + dH - rtl::Min(dN, diasMesAnterior);
    } else {
        dias = dH - dN;
    }
}

Currency CalcularPercentualValor(bool sobreLiquido, Currency valor, double percentual) {
    // The rate as the decimal it prints as; base × rate ÷ divisor exactly, to
    // four places with halves to even, then to cents.
    const Currency p = Currency::FromDouble(percentual);
    const Currency divisor = sobreLiquido ? Currency(100) - p : Currency(100);
    if (divisor.IsZero())
        throw EConvertError("Percentual sobre o valor líquido deve ser menor que 100%.");
    const Currency quatroCasas = MulDivCurr(valor, p, Currency::Scale, divisor.Raw(), 4, true);
    return RoundCurrHalfUp(quatroCasas, 2);
}

std::string DigitoEAN13(std::string_view digitos) {
    int soma = 0;
    int posicao = 1;
    for (char c : digitos) {
        if (c < '0' || c > '9')
            throw EConvertError(Format("'%s' não é um código EAN válido", {std::string(digitos)}));
        soma += (c - '0') * (posicao % 2 == 1 ? 1 : 3);
        ++posicao;
    }
    return IntToStr((10 - soma % 10) % 10);
}

std::string FormatarTelefone(std::string_view digitos) {
    const int n = Length(digitos);
    if (n == 11) return ui::FormatMaskText("(99) 90000-0000;0;_", digitos);
    if (n == 0) return ui::FormatMaskText("(99) 0000-00009;0;_", digitos);
    if (n == 10) {
        // The mask's last, optional digit stays empty: no blank char after the number.
        std::string r = ui::FormatMaskText("(99) 0000-00009;0;_", digitos);
        while (!r.empty() && (r.back() == '_' || r.back() == ' ')) r.pop_back();
        return r;
    }
    return std::string(digitos);
}

bool SessaoRemota() {
    // A session opened from another machine (remote desktop or SSH with
    // forwarded display) leaves its marks in the environment.
    for (const char* variavel : {"XRDP_SESSION", "SSH_CONNECTION", "SSH_CLIENT"})
        if (const char* v = std::getenv(variavel); v && *v) return true;
    const std::string suporte = ProgramaConfigurado(ProgramaSuporteRemoto);
    return !suporte.empty() && ProcessoEmExecucao(suporte);
}

bool Par(int64_t n) { return n % 2 == 0; }

std::string RemoverAcentos(std::string_view texto) { return RemoveAccents(texto); }

std::string TempoDecorrido(TDateTime de, TDateTime ate) {
    const int64_t ms = MilliSecondsBetween(de, ate);
    const double dias = static_cast<double>(ms) / MSecsPerDay;
    const auto texto = [](int64_t n, const char* singular, const char* plural) {
        return Format("%d %s atrás", {static_cast<long long>(n), n > 1 ? plural : singular});
    };
    if (const auto anos = static_cast<int64_t>(dias / 365.25); anos >= 1)
        return texto(anos, "ano", "anos");
    if (const auto meses = static_cast<int64_t>(dias / 30.4375); meses >= 1)
        return texto(meses, "mês", "meses");
    if (const auto d = ms / static_cast<int64_t>(MSecsPerDay); d >= 1)
        return texto(d, "dia", "dias");
    if (const auto horas = ms / (3600 * 1000); horas > 0) return texto(horas, "hora", "horas");
    if (const auto minutos = ms / (60 * 1000); minutos > 0)
        return texto(minutos, "minuto", "minutos");
    return "agora";
}

std::string NomeEnumeracao(std::string_view nome) {
    const auto maiuscula = [](char c) { return c >= 'A' && c <= 'Z'; };
    size_t inicio = 0;
    while (inicio < nome.size() && !maiuscula(nome[inicio])) ++inicio;
    if (inicio == nome.size()) return Trim(nome);
    std::string r(nome.substr(inicio));
    for (size_t i = 1; i < r.size(); ++i)
        if (maiuscula(r[i])) {
            r.insert(i, 1, ' ');
            break;
        }
    return Trim(r);
}

}  // namespace quarv
