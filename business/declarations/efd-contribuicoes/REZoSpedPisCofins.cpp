#include "business/declarations/efd-contribuicoes/REZoSpedPisCofins.h"

#include <string>
#include <vector>

#include "business/declarations/ArquivoDeclaracao.h"
#include "business/declarations/CamposDelimitados.h"
#include "business/declarations/efd-contribuicoes/ConferenciaEFD.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv::efd {

TDateTime DataInicioBlocoI() { return EncodeDate(2014, 1, 1); }

TREZoSPEDPisCofins::TREZoSPEDPisCofins() {
    FArquivoTXT.SetLinhasBuffer(1000);
    MarcarBlocosSemDados();
    for (TBlocoEFD* b : std::initializer_list<TBlocoEFD*>{&FBloco_A, &FBloco_C, &FBloco_D, &FBloco_F, &FBloco_I,
                                                          &FBloco_M, &FBloco_P, &FBloco_1})
        b->Bloco_0 = &FBloco_0;
    SetPath(os::GetSpecialFolder(os::TSpecialFolder::Program));
    SetDelimitador("|");
    // A delimiter inside a text would add a field to the line.
    SetReplaceDelimitador(true);
    SetCurMascara("#0.00");
    SetTrimString(true);
}

TREZoSPEDPisCofins::~TREZoSPEDPisCofins() = default;

void TREZoSPEDPisCofins::ParaTodosOsBlocos(const std::function<void(TREZoSPED&)>& Acao) {
    for (TREZoSPED* b : std::initializer_list<TREZoSPED*>{&FBloco_0, &FBloco_A, &FBloco_C, &FBloco_D, &FBloco_F,
                                                          &FBloco_I, &FBloco_M, &FBloco_P, &FBloco_1, &FBloco_9})
        Acao(*b);
}

void TREZoSPEDPisCofins::MarcarBlocosSemDados() {
    for (TBlocoEFD* b : std::initializer_list<TBlocoEFD*>{&FBloco_A, &FBloco_C, &FBloco_D, &FBloco_F, &FBloco_I,
                                                          &FBloco_M, &FBloco_P, &FBloco_1})
        b->Abertura().IND_MOV = TREZoIndMov::imSemDados;
}

void TREZoSPEDPisCofins::SetPath(std::string_view Valor) {
    FPath = Trim(Valor);
    if (!FPath.empty() && !IsPathDelimiter(FPath.back())) FPath += PathDelim;
}

void TREZoSPEDPisCofins::SetArquivo(std::string_view Valor) {
    if (Valor == FArquivo) return;
    FArquivo = ExtractFileName(Valor);
    const std::string pasta = ExtractFilePath(Valor);
    if (!pasta.empty()) SetPath(pasta);
}

void TREZoSPEDPisCofins::SetDelimitador(std::string Valor) {
    FDelimitador = std::move(Valor);
    ParaTodosOsBlocos([&](TREZoSPED& b) { b.SetDelimitador(FDelimitador); });
}
void TREZoSPEDPisCofins::SetReplaceDelimitador(bool Valor) {
    FReplaceDelimitador = Valor;
    ParaTodosOsBlocos([&](TREZoSPED& b) { b.SetReplaceDelimitador(Valor); });
}
void TREZoSPEDPisCofins::SetTrimString(bool Valor) {
    FTrimString = Valor;
    ParaTodosOsBlocos([&](TREZoSPED& b) { b.SetTrimString(Valor); });
}
void TREZoSPEDPisCofins::SetCurMascara(std::string Valor) {
    FCurMascara = std::move(Valor);
    ParaTodosOsBlocos([&](TREZoSPED& b) { b.SetCurMascara(FCurMascara); });
}
void TREZoSPEDPisCofins::SetOnError(TErrorEvent Valor) {
    FOnError = std::move(Valor);
    ParaTodosOsBlocos([&](TREZoSPED& b) { b.SetOnError(FOnError); });
    FArquivoTXT.SetOnError(FOnError);
}
void TREZoSPEDPisCofins::SetDT_INI(TDateTime Valor) {
    FDT_INI = Valor;
    ParaTodosOsBlocos([&](TREZoSPED& b) { b.DT_INI = Valor; });
    FBloco_0.Registro0000()->DT_INI = Valor;
}
void TREZoSPEDPisCofins::SetDT_FIN(TDateTime Valor) {
    FDT_FIN = Valor;
    ParaTodosOsBlocos([&](TREZoSPED& b) { b.DT_FIN = Valor; });
    FBloco_0.Registro0000()->DT_FIN = Valor;
}

void TREZoSPEDPisCofins::IniciaGeracao() {
    if (FInicializado) return;
    if (FDT_INI == 0) throw Exception("Informe a data inicial das informações contidas no arquivo!");
    if (FDT_FIN == 0) throw Exception("Informe a data final das informações contidas no arquivo!");
    if (Trim(FArquivo).empty() || Trim(FPath).empty()) throw Exception("Caminho ou nome do arquivo não informado!");
    FArquivoTXT.SetNomeArquivo(FPath + FArquivo);
    FArquivoTXT.LimparLinhasPendentes();
    // The blocks append to a temporary file beside the final one, which takes
    // its place once the file is complete.
    FTemporario = std::make_unique<TArquivoTemporario>(FArquivoTXT.NomeArquivo());
    ParaTodosOsBlocos([&](TREZoSPED& b) {
        b.SetNomeArquivo(FTemporario->Temporario());
        b.SetLinhasBuffer(FArquivoTXT.LinhasBuffer());
        b.Gravado = false;
        b.LimparLinhasPendentes();
        b.ZerarContadores();
    });
    FArquivoTXT.Validar(DayOf(FDT_INI) == 1,
                        "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
    FArquivoTXT.Validar(FDT_FIN >= FDT_INI, "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
    // A period ending after the day the file is written is refused, a zone's
    // hours either way.
    const TDateTime hoje = Date();   // station's clock: the component has no database
    FArquivoTXT.ValidarFmt(hoje >= FDT_FIN,
                           "CHECAGEM INICIAL: A data final \"%s\" não pode ser superior a data atual \"%s\"!",
                           {DateToStr(FDT_FIN), DateToStr(hoje)});
    const TDateTime fim = DateOf(FDT_FIN);
    FArquivoTXT.Validar(DayOf(fim) == DaysInAMonth(YearOf(fim), MonthOf(fim)),
                        "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
    FInicializado = true;
}

void TREZoSPEDPisCofins::Descartar() {
    FTemporario.reset();
    FArquivoTXT.LimparLinhasPendentes();
    ParaTodosOsBlocos([](TREZoSPED& b) { b.LimparLinhasPendentes(); });
    FInicializado = false;
}

void TREZoSPEDPisCofins::GravarArquivo() {
    try {
        IniciaGeracao();
        GravarBloco_0();
        for (TBlocoEFD* b : std::initializer_list<TBlocoEFD*>{&FBloco_A, &FBloco_C, &FBloco_D, &FBloco_F, &FBloco_I,
                                                              &FBloco_M, &FBloco_P, &FBloco_1}) {
            if (b->Abertura().IND_MOV != TREZoIndMov::imComDados) continue;
            if (b == &FBloco_A) GravarBloco_A();
            else if (b == &FBloco_C) GravarBloco_C();
            else if (b == &FBloco_D) GravarBloco_D();
            else if (b == &FBloco_F) GravarBloco_F();
            else if (b == &FBloco_I) GravarBloco_I();
            else if (b == &FBloco_M) GravarBloco_M();
            else if (b == &FBloco_P) GravarBloco_P();
            else GravarBloco_1();
        }
        GravarBloco_9();
        if (FConferirConteudo) ConferirConteudo();
        FTemporario->Concluir();
    } catch (...) {
        // The model stays as it was filled, so the same call can be repeated.
        Descartar();
        throw;
    }
    FTemporario.reset();
    LimparBlocos();
    FArquivoTXT.LimparLinhasPendentes();
    FInicializado = false;
}

void TREZoSPEDPisCofins::ConferirConteudo() const {
    const std::string texto = ReadFileBytes(FTemporario->Temporario());
    std::vector<std::string> linhas;
    for (size_t i = 0, j; (j = texto.find("\r\n", i)) != std::string::npos; i = j + 2)
        linhas.push_back(texto.substr(i, j - i));
    const std::vector<std::string> erros = RegrasDoConteudoEFD(linhas);
    if (erros.empty()) return;
    std::string mensagem = "O arquivo da EFD-Contribuições de " + FormatDateTime("mm/yyyy", FDT_INI) +
                           " não foi gravado: os registros abaixo contradizem o leiaute.\r";
    mensagem += declaracoes::ListaDeFaltas(erros);
    throw EConteudoEFD(mensagem + "\r\rConfira os documentos e as apurações do período e gere o arquivo novamente.");
}

void TREZoSPEDPisCofins::Entrada9900(const std::string& Registro, int Quantidade) {
    TRegistro9900* r = FBloco_9.Registro9900().New();
    r->REG_BLC = Registro;
    r->QTD_REG_BLC = Quantidade;
}

void TREZoSPEDPisCofins::GravarBloco_0() {
    if (FBloco_0.Gravado) return;
    if (!FInicializado) throw Exception("Métodos \"IniciaGeracao\" não foi executado");
    Entrada9900("0000", 1);
    FBloco_0.GravarRegistro0000();
    FBloco_0.GravarRegistro0001();
    Entrada9900("0001", 1);
    if (FBloco_0.Registro0001()->IND_MOV == TREZoIndMov::imComDados) {
        const TBloco_0& b = FBloco_0;
        const std::pair<const char*, int> filhos[] = {
            {"0035", b.QtdRegistros0035}, {"0100", b.QtdRegistros0100}, {"0110", b.QtdRegistros0110},
            {"0111", b.QtdRegistros0111}, {"0120", b.QtdRegistros0120}, {"0140", b.QtdRegistros0140},
            {"0145", b.QtdRegistros0145}, {"0150", b.QtdRegistros0150}, {"0190", b.QtdRegistros0190},
            {"0200", b.QtdRegistros0200}, {"0205", b.QtdRegistros0205}, {"0206", b.QtdRegistros0206},
            {"0208", b.QtdRegistros0208}, {"0400", b.QtdRegistros0400}, {"0450", b.QtdRegistros0450},
            {"0500", b.QtdRegistros0500}, {"0600", b.QtdRegistros0600}, {"0900", b.QtdRegistros0900}};
        for (const auto& [registro, quantidade] : filhos)
            if (quantidade > 0) Entrada9900(registro, quantidade);
    }
    Entrada9900("0990", 1);
    FBloco_0.GravarRegistro0990();
    FBloco_0.GravarLinhas();
    FBloco_0.LimparLinhasPendentes();
    FBloco_0.Gravado = true;
}

void TREZoSPEDPisCofins::GravarBlocoEFD(TBlocoEFD& Bloco, bool Fechar) {
    Bloco.GravarAbertura();
    if (Bloco.QtdLinhas() == 0) {
        // The block wrote no opening line (not part of the layout for the
        // period): it is left out of the file and of block 9.
        Bloco.LimparLinhasPendentes();
        Bloco.Gravado = true;
        return;
    }
    if (Fechar) {
        const std::string letra = Bloco.Letra();
        Entrada9900(letra + "001", 1);
        if (Bloco.Abertura().IND_MOV == TREZoIndMov::imComDados) {
            std::vector<TEntrada9900> filhos;
            Bloco.Entradas9900(filhos);
            for (const TEntrada9900& e : filhos) Entrada9900(e.REG_BLC, e.QTD_REG_BLC);
        }
        Entrada9900(letra + "990", 1);
        Bloco.GravarEncerramento();
    }
    Bloco.GravarLinhas();
    Bloco.LimparLinhasPendentes();
    if (Fechar) Bloco.Gravado = true;
}

void TREZoSPEDPisCofins::GravarBloco_A(bool Fechar) {
    if (FBloco_A.Gravado) return;
    GravarBloco_0();
    FBloco_A.LiberarEscritos = !Fechar;
    GravarBlocoEFD(FBloco_A, Fechar);
}

void TREZoSPEDPisCofins::GravarBloco_C(bool Fechar) {
    if (FBloco_C.Gravado) return;
    GravarBloco_A();
    FBloco_C.LiberarEscritos = !Fechar;
    GravarBlocoEFD(FBloco_C, Fechar);
}

void TREZoSPEDPisCofins::GravarBloco_D() {
    if (FBloco_D.Gravado) return;
    GravarBloco_C();
    GravarBlocoEFD(FBloco_D, true);
}

void TREZoSPEDPisCofins::GravarBloco_F() {
    if (FBloco_F.Gravado) return;
    GravarBloco_D();
    GravarBlocoEFD(FBloco_F, true);
}

void TREZoSPEDPisCofins::GravarBloco_I() {
    if (FBloco_I.Gravado || FDT_INI < DataInicioBlocoI()) return;
    GravarBloco_F();
    GravarBlocoEFD(FBloco_I, true);
}

void TREZoSPEDPisCofins::GravarBloco_M() {
    if (FBloco_M.Gravado) return;
    GravarBloco_F();
    GravarBlocoEFD(FBloco_M, true);
}

void TREZoSPEDPisCofins::GravarBloco_P() {
    GravarBloco_M();
    if (FBloco_P.Gravado) return;
    if (FBloco_0.QtdRegistros0145 > 0 || FBloco_P.Abertura().IND_MOV == TREZoIndMov::imSemDados)
        GravarBlocoEFD(FBloco_P, true);
}

void TREZoSPEDPisCofins::GravarBloco_1() {
    if (FBloco_1.Gravado) return;
    GravarBloco_P();
    GravarBlocoEFD(FBloco_1, true);
}

void TREZoSPEDPisCofins::GravarBloco_9() {
    if (FBloco_9.Gravado) return;
    GravarBloco_1();
    Entrada9900("9001", 1);
    FBloco_9.GravarRegistro9001();
    Entrada9900("9900", Quantidade9900(FBloco_9.Registro9900().Count()));
    Entrada9900("9990", 1);
    Entrada9900("9999", 1);
    FBloco_9.GravarRegistro9900();
    int total = FBloco_0.Registro0990()->QTD_LIN_0;
    for (TBlocoEFD* b : std::initializer_list<TBlocoEFD*>{&FBloco_1, &FBloco_A, &FBloco_C, &FBloco_D, &FBloco_F,
                                                          &FBloco_M, &FBloco_P})
        total += b->QtdLinhas();
    if (FDT_INI >= DataInicioBlocoI()) total += FBloco_I.QtdLinhas();
    FBloco_9.Registro9999()->QTD_LIN = total + FBloco_9.Registro9990()->QTD_LIN_9;
    FBloco_9.GravarRegistro9990();
    FBloco_9.GravarRegistro9999();
    FBloco_9.GravarLinhas();
    FBloco_9.LimparLinhasPendentes();
    FBloco_9.Gravado = true;
}

void TREZoSPEDPisCofins::LimparBlocos() {
    ParaTodosOsBlocos([](TREZoSPED& b) { b.LimparBloco(); });
    MarcarBlocosSemDados();
}

}  // namespace quarv::efd
