/*
 * Turns register values into the lines of the file, block by block. A factory inherited from
 * TBaseDeclaracaoSPED hands out a register, its fields are set, and Gravar appends the line.
 * FecharBloco goes back to the opening line AbrirBloco wrote, because whether a block has content
 * is known only at its end. Both work through FBlocoAberto, so blocks are written one after
 * another, never nested. GerarBloco9 totals the lines appended so far and therefore comes last.
 * Timing and the log stand apart from the lines.
 */
#include "business/declarations/DeclaracaoSPED.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "business/declarations/ArquivoDeclaracao.h"
#include "common/Funcoes.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

using namespace rtl;

namespace quarv::spedfiscal {

namespace {
// Zero until IniciarCronometro runs, and shared by all declarations: a new start moves the origin
// of each later TempoDecorrido.
TDateTime inicioCronometro = 0;

bool Comeca(std::string_view s, std::string_view prefixo) { return s.substr(0, prefixo.size()) == prefixo; }
}  // namespace

// True means Formato was decided here; false leaves it untouched. The name rules run before the
// kind rules, since an IE or CPF/CNPJ field may also have kind "X" and would otherwise be taken as
// plain text.
bool TClassificadorSPED::ClassificarCampo(const TEntradaDoDicionario& Entrada, TFormatoCampo& Formato) const {
    const std::string& nome = Entrada.GetNome();
    // The underscore matters: "IE_Remetente" matches, while "IEColeta" does not and falls through
    // to the rules by kind.
    if (nome == "IE" || Comeca(nome, "IE_")) {
        Formato = fcIEIsento;
        return true;
    }
    // A CPF or a CNPJ in one field: its length tells which it is, so it is
    // never padded with zeros (a padded CPF reads as a CNPJ).
    if (Comeca(nome, "CpfCnpj") || Comeca(nome, "CnpjCpf")) {
        Formato = fcAlfanumerico;
        return true;
    }
    const std::string& tipo = Entrada.GetTipo();
    if ((tipo == "$" || tipo == "X" || tipo == "x" || tipo == "3" || tipo == "4") && !Entrada.GetNomeEspecial()) {
        Formato = fcAlfanumerico;
        return true;
    }
    return false;
}

std::shared_ptr<TDeclaracaoSPED> TDeclaracaoSPED::Create() { return std::make_shared<TDeclaracaoSPED>(); }

TDeclaracaoSPED::TDeclaracaoSPED()
    : TBaseDeclaracaoSPED(DicionarioSPEDFiscal(), true, '|', 0), FClassificador(std::make_shared<TClassificadorSPED>()) {
    SetCampoTipo(1);
    SetRemoverAcentos(true);
    SetApararValores(true);
    SetFormatoData("DDMMYYYY");
    SetDeclaracaoAtual(FClassificador);
}

// Kinds "1" to "6" are their own number of decimals, so "6" writes 1/3 as 0,333333. The -1 marks a
// kind without a decimal count, such as "X" or "N".
int TDeclaracaoSPED::CasasDecimais(const TEntradaDoDicionario& Entrada) const {
    const std::string& tipo = Entrada.GetTipo();
    if (tipo == "$") return 2;
    if (tipo.size() == 1 && tipo[0] >= '1' && tipo[0] <= '6') return tipo[0] - '0';
    return -1;
}

// The letter is matched exactly, so 'c' is refused. '9' is refused too, as GerarBloco9 writes that
// block. AbrirBloco calls this first, so a refused letter writes nothing.
TRegistroGerado TDeclaracaoSPED::RegistroAbertura(char Bloco) {
    switch (Bloco) {
    case '0': return Registro0001();
    case '1': return Registro1001();
    case 'B': return RegistroB001();
    case 'C': return RegistroC001();
    case 'D': return RegistroD001();
    case 'E': return RegistroE001();
    case 'G': return RegistroG001();
    case 'H': return RegistroH001();
    case 'K': return RegistroK001();
    default:
        throw Exception(Format("Bloco '%s' inválido.\r\rValores válidos para AbrirBloco(): '0', 'B', 'C', 'D', "
                               "'E', 'G', 'H', 'K' e '1'",
                               {std::string(1, Bloco)}));
    }
}

TRegistroGerado TDeclaracaoSPED::RegistroEncerramento(char Bloco) {
    switch (Bloco) {
    case '0': return Registro0990();
    case '1': return Registro1990();
    case 'B': return RegistroB990();
    case 'C': return RegistroC990();
    case 'D': return RegistroD990();
    case 'E': return RegistroE990();
    case 'G': return RegistroG990();
    case 'H': return RegistroH990();
    case 'K': return RegistroK990();
    default: throw EListError("Índice da lista fora dos limites (-1)");   // no block open
    }
}

void TDeclaracaoSPED::AbrirBloco(char Bloco) {
    TRegistroGerado r = RegistroAbertura(Bloco);
    r.SetCampo(1, Variant(std::string(1, Bloco) + "001"));
    r.Gravar();
    // Set only after Gravar, so a failure while writing leaves the previous state.
    FBlocoAberto = Bloco;
}

int TDeclaracaoSPED::ContarRegistrosBloco(char Bloco) const {
    int total = 0;
    // The match is on the first character alone, so 0000 counts in block 0 although it is written
    // before 0001.
    for (const std::string& tipo : TiposRegistro())
        if (!tipo.empty() && tipo[0] == Bloco) total += TotalRegistros(tipo);
    return total;
}

void TDeclaracaoSPED::FecharBloco() {
    // The closing line counts itself but is not appended yet, hence the + 1: 0000, 0001 and 0005
    // give 3, and 0990 says 4.
    const int quantidade = ContarRegistrosBloco(FBlocoAberto) + 1;
    TRegistroGerado r = RegistroEncerramento(FBlocoAberto);
    r.SetCampo(1, Variant(std::string(1, FBlocoAberto) + "990"));
    r.SetCampo(2, Variant(IntToStr(quantidade)));
    r.Gravar();
    // The search depends on the indicator still being empty: "|C001||" is found and becomes
    // "|C001|0|" or "|C001|1|".
    const std::string abertura = "|" + std::string(1, FBlocoAberto) + "001||";
    const int i = LocalizarLinha(abertura);
    if (i < 0) throw EListError("Índice da lista fora dos limites (-1)");
    std::string linha(LinhaBruta(i));
    const size_t p = linha.find("||");
    // Opening and closing lines alone make 2, so a block B without content gets 1, and anything
    // above 2 gets 0.
    linha.replace(p, 2, quantidade > 2 ? "|0|" : "|1|");
    SubstituirLinha(i, linha);
    FBlocoAberto = '\0';
}

void TDeclaracaoSPED::GerarBloco9() {
    {
        auto r = Registro9001();
        r.SetTipo("9001");
        r.SetMovimento("0");
        r.Gravar();
    }
    // A copy taken after 9001 and before the first 9900: 9001 gets its total in the loop, while
    // 9900 is left to totalizar. The loop is also unaffected by the types its own Gravar calls
    // add.
    const std::vector<std::string> tipos = TiposRegistro();
    for (const std::string& t : tipos) {
        auto r = Registro9900();
        r.SetTipo("9900");
        r.SetTipoTotalizado(t);
        r.SetQuantidade(IntToStr(TotalRegistros(t)));
        r.Gravar();
    }
    auto totalizar = [this](const char* tipo, int quantidade) {
        auto r = Registro9900();
        r.SetTipo("9900");
        r.SetTipoTotalizado(tipo);
        r.SetQuantidade(IntToStr(quantidade));
        r.Gravar();
    };
    // Needed before the 9900 lines are complete, because one of them states their own number: 10
    // types plus 9900, 9990 and 9999 give 13.
    const int linhas9900 = Quantidade9900(static_cast<int>(tipos.size()));
    totalizar("9900", linhas9900);
    totalizar("9990", 1);
    totalizar("9999", 1);
    {
        auto r = Registro9990();
        r.SetTipo("9990");
        r.SetQtdLinhas(IntToStr(LinhasBloco9(linhas9900)));
        r.Gravar();
    }
    auto r = Registro9999();
    // The + 1 is the 9999 line itself, not yet appended.
    r.SetQtdLinhas(IntToStr(QuantidadeLinhas() + 1));
    r.Gravar();
}

// station's clock: an elapsed time
void TDeclaracaoSPED::IniciarCronometro() { inicioCronometro = Now(); }

// station's clock: an elapsed time
TDateTime TDeclaracaoSPED::TempoDecorrido() { return Now() - inicioCronometro; }

std::string TDeclaracaoSPED::ArquivoLogSped() { return PastaLogs() + "SpedFiscal.log"; }

void TDeclaracaoSPED::GravarLogSped(std::string_view Texto) {
    const std::string arquivo = ArquivoLogSped();
    const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) throw EInOutError("Não foi possível gravar o arquivo \"" + arquivo + "\": " + SysErrorMessage(errno), errno);
    std::string linha(Texto);
    linha += "\r\n";
    size_t feito = 0;
    int erro = 0;
    // write may take only part of the line, so the loop goes on from feito; an interrupted call is
    // simply repeated.
    while (feito < linha.size()) {
        const ssize_t n = ::write(fd, linha.data() + feito, linha.size() - feito);
        if (n < 0) {
            if (errno == EINTR) continue;
            erro = errno;
            break;
        }
        feito += static_cast<size_t>(n);
    }
    // The file is closed after a failed write too. An earlier error is kept, since it tells the
    // cause better than a failure of close.
    if (::close(fd) != 0 && erro == 0) erro = errno;
    if (erro) throw EInOutError("Não foi possível gravar o arquivo \"" + arquivo + "\": " + SysErrorMessage(erro), erro);
}

}  // namespace quarv::spedfiscal
