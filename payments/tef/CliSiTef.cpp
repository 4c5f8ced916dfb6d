/*
 * Runs card and cheque payments through the CliSiTef library, loaded at run time. The API class
 * finds the exports by name, converts texts to the 8-bit code page and calls through the kept
 * addresses. The provider class prepares answers, starts a function and, while the library returns
 * 10000, carries its prompts to the host's events and the replies back in one shared buffer. What
 * the library reports goes into the reply object, which later steps read. Inicializar must come
 * before a payment, and a payment is closed through FinalizarTransacao, reached by CNF and NCN.
 */
#include "payments/tef/CliSiTef.h"

#include <cmath>
#include <cstring>

#include "common/Funcoes.h"
#include "payments/tef/TEFD.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"

namespace quarv::tef {

namespace {

// The exports, in the order their addresses are kept.
constexpr const char* Exportacoes[] = {
    "ConfiguraIntSiTefInterativoEx", "IniciaFuncaoSiTefInterativo",  "ContinuaFuncaoSiTefInterativo",
    "FinalizaFuncaoSiTefInterativo", "EscreveMensagemPermanentePinPad", "ObtemQuantidadeTransacoesPendentes",
    "EnviaRecebeSiTefDireto",        "ValidaCampoCodigoEmBarras",     "VerificaPresencaPinPad",
    "ObtemDadoPinPadDiretoEx",       "LeDigitoPinPad"};
// These values index enderecos_, which is filled in the order of Exportacoes, so the two lists
// must stay in step. xContinua is 2 and Exportacoes[2] is "ContinuaFuncaoSiTefInterativo"; a name
// inserted in only one list would make later calls jump to the wrong function with the wrong
// signature.
enum {
    xConfigura,
    xInicia,
    xContinua,
    xFinaliza,
    xEscreveMensagem,
    xPendentes,
    xDireto,
    xCodigoBarras,
    xVerificaPresenca,
    xDadoPinPad,
    xLeDigito
};

using TConfigura = int32_t (*)(const char*, const char*, const char*, int16_t, const char*);
using TInicia = int32_t (*)(int32_t, const char*, const char*, const char*, const char*, const char*, const char*);
using TContinua = int32_t (*)(int16_t*, int32_t*, int16_t*, int16_t*, char*, int32_t, int32_t);
using TFinaliza = void (*)(int16_t, const char*, const char*, const char*, const char*);
using TEscreveMensagem = int32_t (*)(const char*);
using TPendentes = int32_t (*)(const char*, const char*);
using TDireto = int32_t (*)(int16_t, int16_t, int16_t, const char*, int32_t, char*, int32_t, int16_t*, int16_t,
                            const char*, const char*, const char*, const char*, int32_t);
using TCodigoBarras = int32_t (*)(const char*, int16_t*);
using TVerificaPresenca = int32_t (*)();
using TDadoPinPad = int32_t (*)(const char*, const char*, const char*, char*);
using TLeDigito = int32_t (*)(const char*, char*);

// Texts reach the library in the 8-bit code page of its platform.
std::string Ansi(const std::string& s) { return rtl::FromUtf8(s, rtl::TEncoding::Windows1252); }
// The reverse of Ansi, for texts that come back from the library.
std::string DeAnsi(std::string_view s) { return rtl::ToUtf8(s, rtl::TEncoding::Windows1252); }

// Control bytes at the end, such as a line break, go along with the blanks. The cast matters where
// char is signed: an accented letter like 0xE3 would be negative there, count as below 32 and be
// cut off.
std::string SemBrancosDireita(std::string s) {
    while (!s.empty() && (s.back() == ' ' || static_cast<unsigned char>(s.back()) < 32)) s.pop_back();
    return s;
}

// The text of an output area: up to its first zero byte.
std::string Area(const char* area, size_t tamanho) {
    // The size bounds the scan, so an area the library filled without a closing zero is not read
    // past its end.
    size_t n = 0;
    while (n < tamanho && area[n]) ++n;
    return std::string(area, n);
}

}  // namespace

// One empty slot for each export; a null slot means "not resolved yet" to Carregar and "cannot
// call" to the wrappers.
TREZoTEFCliSiTefAPI::TREZoTEFCliSiTefAPI() : enderecos_(std::size(Exportacoes), nullptr) {}

// The library is released with the object, so addresses taken from it must not outlive it.
TREZoTEFCliSiTefAPI::~TREZoTEFCliSiTefAPI() { Descarregar(); }

// Gives the path to load from: PathDLL when it is set, otherwise the program's folder, otherwise
// the bare name.
std::string TREZoTEFCliSiTefAPI::NomeCompleto() const {
    std::string pasta = rtl::Trim(PathDLL);
    if (pasta.empty()) {
        // As the system's own search would: the program's folder first.
        const std::string local = PastaAplicacao() + NomeBiblioteca;
        // The bare name leaves the search to the system's loader when the program's folder does
        // not hold the file.
        return rtl::FileExists(local) ? local : std::string(NomeBiblioteca);
    }
    // Either slash counts as an ending, so "C:/tef" and "C:/tef/" lead to the same path.
    if (pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
    return pasta + NomeBiblioteca;
}

// Setting the value does the work: true loads the library and may throw, false unloads it.
void TREZoTEFCliSiTefAPI::SetInicializada(bool valor) {
    if (valor) Carregar();
    else Descarregar();
}

// Resolves the exports one by one and throws at the first that cannot be found. Most wrappers call
// it first, so the library loads on first use, and the flag makes later calls cheap.
void TREZoTEFCliSiTefAPI::Carregar() {
    if (inicializada_) return;
    for (size_t i = 0; i < enderecos_.size(); ++i) {
        // Addresses found by an earlier attempt that failed halfway are kept, and only the missing
        // ones are looked up again.
        if (enderecos_[i]) continue;
        if (biblioteca_.Carregar(NomeCompleto())) enderecos_[i] = biblioteca_.Endereco(Exportacoes[i]);
        if (!enderecos_[i])
            throw EREZoTEFErro(std::string("Erro ao carregar a função:") + Exportacoes[i] + " de: " + NomeBiblioteca);
    }
    // Set only once the whole list is resolved, so a true flag means that no slot is null.
    inicializada_ = true;
}

void TREZoTEFCliSiTefAPI::Descarregar() {
    // Both conditions are needed: after a load that stopped at a missing export the flag is still
    // false, yet the library is held and has to be released.
    if (!inicializada_ && !biblioteca_.Carregada()) return;
    biblioteca_.Descarregar();
    // The addresses point into the library just released; emptying them makes Carregar look them
    // up again instead of leaving calls to dangling pointers.
    std::fill(enderecos_.begin(), enderecos_.end(), nullptr);
    inicializada_ = false;
}

// The temporaries made by Ansi live until the end of the full call expression, so their c_str
// pointers stay valid while the library runs. The other wrappers that pass converted texts inline
// rely on the same rule.
int32_t TREZoTEFCliSiTefAPI::ConfiguraIntSiTefInterativo(const std::string& pEnderecoIP, const std::string& pCodigoLoja,
                                                         const std::string& pNumeroTerminal, int16_t ConfiguraResultado,
                                                         const std::string& pParametrosAdicionais) {
    Carregar();
    auto f = reinterpret_cast<TConfigura>(enderecos_[xConfigura]);
    if (!f) return -1;
    return f(Ansi(pEnderecoIP).c_str(), Ansi(pCodigoLoja).c_str(), Ansi(pNumeroTerminal).c_str(), ConfiguraResultado,
             Ansi(pParametrosAdicionais).c_str());
}

// Only starts the function. A result of 10000 means that the dialogue goes on through
// ContinuaFuncaoSiTefInterativo; pValor is passed as text, already formatted by the caller.
int32_t TREZoTEFCliSiTefAPI::IniciaFuncaoSiTefInterativo(int32_t Modalidade, const std::string& pValor,
                                                         const std::string& pNumeroCuponFiscal,
                                                         const std::string& pDataFiscal, const std::string& pHorario,
                                                         const std::string& pOperador, const std::string& pParamAdic) {
    Carregar();
    auto f = reinterpret_cast<TInicia>(enderecos_[xInicia]);
    if (!f) return -1;
    return f(Modalidade, Ansi(pValor).c_str(), Ansi(pNumeroCuponFiscal).c_str(), Ansi(pDataFiscal).c_str(),
             Ansi(pHorario).c_str(), Ansi(pOperador).c_str(), Ansi(pParamAdic).c_str());
}

// The library writes the next command, field and size limits through the references. pBuffer works
// both ways, holding the answer on the way in and the library's text on the way out, and is passed
// as raw bytes: the caller does the code page conversion.
int32_t TREZoTEFCliSiTefAPI::ContinuaFuncaoSiTefInterativo(int16_t& ProximoComando, int32_t& TipoCampo,
                                                           int16_t& TamanhoMinimo, int16_t& TamanhoMaximo,
                                                           char* pBuffer, int32_t TamMaxBuffer,
                                                           int32_t ContinuaNavegacao) {
    Carregar();
    auto f = reinterpret_cast<TContinua>(enderecos_[xContinua]);
    if (!f) return -1;
    return f(&ProximoComando, &TipoCampo, &TamanhoMinimo, &TamanhoMaximo, pBuffer, TamMaxBuffer, ContinuaNavegacao);
}

// The library's function returns nothing, so a caller gets no status from here and cannot tell
// whether the finalisation was accepted.
void TREZoTEFCliSiTefAPI::FinalizaFuncaoSiTefInterativo(int16_t pConfirma, const std::string& pCupomFiscal,
                                                        const std::string& pDataFiscal, const std::string& pHoraFiscal,
                                                        const std::string& pParamAdic) {
    Carregar();
    auto f = reinterpret_cast<TFinaliza>(enderecos_[xFinaliza]);
    if (!f) return;
    f(pConfirma, Ansi(pCupomFiscal).c_str(), Ansi(pDataFiscal).c_str(), Ansi(pHoraFiscal).c_str(),
      Ansi(pParamAdic).c_str());
}

// Only the day of Data counts, since it is sent as yyyymmdd. A negative result is an error and not
// a count, as BackupJaConfirmado relies on.
int32_t TREZoTEFCliSiTefAPI::ObtemQuantidadeTransacoesPendentes(rtl::TDateTime Data, const std::string& CupomFiscal) {
    Carregar();
    auto f = reinterpret_cast<TPendentes>(enderecos_[xPendentes]);
    if (!f) return -1;
    return f(rtl::FormatDateTime("yyyymmdd", Data).c_str(), Ansi(CupomFiscal).c_str());
}

// Sends one message outside the interactive dialogue and waits for its reply. DadosRx is
// overwritten in every completed call, with an empty text when the status is zero or negative.
int32_t TREZoTEFCliSiTefAPI::EnviaRecebeSiTefDireto(int16_t RedeDestino, int16_t FuncaoSiTef, int16_t OffsetCartao,
                                                    const std::string& DadosTx, std::string& DadosRx,
                                                    int16_t& CodigoResposta, int16_t TempoEsperaRx,
                                                    const std::string& CupomFiscal, bool Confirmar,
                                                    const std::string& Operador) {
    Carregar();
    auto f = reinterpret_cast<TDireto>(enderecos_[xDireto]);
    if (!f) return -1;
    // The clock is read once, so the date and the time sent belong to the same instant even around
    // midnight. A host clock set in Agora takes precedence over the system's.
    const rtl::TDateTime agora = Agora ? Agora() : rtl::Now();
    const std::string data = rtl::FormatDateTime("yyyymmdd", agora), hora = rtl::FormatDateTime("hhnnss", agora);
    constexpr int32_t TamanhoResposta = 20001;
    std::vector<char> area(TamanhoResposta, 0);
    // Kept in a variable because both its pointer and its length are passed. The length is that of
    // the converted bytes plus the closing zero, which can differ from the UTF-8 length when there
    // are accents.
    const std::string tx = Ansi(DadosTx);
    const int32_t sts =
        f(RedeDestino, FuncaoSiTef, OffsetCartao, tx.c_str(), static_cast<int32_t>(tx.size()) + 1, area.data(),
          TamanhoResposta, &CodigoResposta, TempoEsperaRx, Ansi(CupomFiscal).c_str(), data.c_str(), hora.c_str(),
          Ansi(Operador).c_str(), Confirmar ? 1 : 0);
    std::string rx = Area(area.data(), area.size());
    // A positive status is used as the length of the reply: with "ABCDEFG" in the area and a
    // status of 5, "ABCDE" is kept. The smaller of the two sizes is taken, so resize can only
    // shorten the text.
    rx.resize(std::min(rx.size(), static_cast<size_t>(sts > 0 ? sts : 0)));
    while (!rx.empty() && rx.back() == ' ') rx.pop_back();
    // Converted last, because the status counts bytes in the library's code page and not UTF-8
    // bytes.
    DadosRx = DeAnsi(rx);
    return sts;
}

// Tipo is written by the library through the pointer, while the status is the return value.
int32_t TREZoTEFCliSiTefAPI::ValidaCampoCodigoEmBarras(const std::string& Dados, int16_t& Tipo) {
    Carregar();
    auto f = reinterpret_cast<TCodigoBarras>(enderecos_[xCodigoBarras]);
    if (!f) return -1;
    return f(Ansi(Dados).c_str(), &Tipo);
}

// Reads a document or phone number typed on the PIN pad, and gives an empty text on any failure.
// It does not load the library: while that is unloaded the slot is null and the result is empty.
std::string TREZoTEFCliSiTefAPI::ObtemDadoPinPadDiretoEx(int32_t TipoDocumento, const std::string& ChaveAcesso,
                                                          const std::string& Identificador) {
    auto f = reinterpret_cast<TDadoPinPad>(enderecos_[xDadoPinPad]);
    if (!f) return {};
    const char* modelo = nullptr;
    // The texts below carry the prompts and the display mask at fixed positions, so their blanks
    // are part of the layout and must not be trimmed or realigned. The CNPJ is asked in two parts,
    // 8 digits and then 6.
    switch (TipoDocumento) {
    case 1: modelo = "011111DIGITE O CPF                    CONFIRME O CPF  |xxx.xxx.xxx-xx  "; break;
    case 2:
        modelo = "020808CNPJ Entre os 8 digitos iniciais Confirma os 8 ?|xx.xxx.xxx/     0606CNPJ Entre os 6 "
                 "digitos finais  Confirma os 6 ? |xxxx-xx         ";
        break;
    case 3: modelo = "011111NUMERO CELULAR                  CONFIRME NUMERO |(xx) xxxxx-xxxx  "; break;
    default: return {};
    }
    // Zeroed beforehand, so that an area the library leaves partly filled still ends at a zero
    // byte.
    char area[23] = {};
    if (f(Ansi(ChaveAcesso).c_str(), Ansi(Identificador).c_str(), modelo, area) != 0) return {};
    std::string texto = SemBrancosDireita(Area(area, sizeof area));
    // The first 4 characters are skipped and a text no longer than that counts as empty; the size
    // test also keeps substr from throwing on a short one.
    texto = texto.size() > 4 ? texto.substr(4, TipoDocumento == 2 ? 19 : 14) : std::string();
    // For the CNPJ, two characters stand between the parts: after the skip, positions 0 to 7 hold
    // the first 8 digits and 8 to 9 are dropped, so the 6 that follow join them to make 14.
    if (TipoDocumento == 2 && texto.size() >= 8) texto.erase(8, 2);
    return DeAnsi(texto);
}

// Shows the message and returns what was typed. Like ObtemDadoPinPadDiretoEx it does not load the
// library, and an empty text stands for both a failure and no input.
std::string TREZoTEFCliSiTefAPI::LeDigitoPinPad(const std::string& MensagemDisplay) {
    auto f = reinterpret_cast<TLeDigito>(enderecos_[xLeDigito]);
    if (!f) return {};
    char area[6] = {};
    if (f(Ansi(MensagemDisplay).c_str(), area) != 0) return {};
    return DeAnsi(SemBrancosDireita(Area(area, sizeof area)));
}

// Returns the library's status, which ExibirMensagemPinPad turns into an exception when it is not
// 0.
int32_t TREZoTEFCliSiTefAPI::DefineMensagemPermanentePinPad(const std::string& Mensagem) {
    Carregar();
    auto f = reinterpret_cast<TEscreveMensagem>(enderecos_[xEscreveMensagem]);
    if (!f) return -1;
    return f(Ansi(Mensagem).c_str());
}

bool TREZoTEFCliSiTefAPI::VerificaPresencaPinPad() {
    Carregar();
    auto f = reinterpret_cast<TVerificaPresenca>(enderecos_[xVerificaPresenca]);
    // Only 1 counts as present; error codes and other values read as absent.
    return f && f() == 1;
}

// Codes of the configuration call, which have other meanings than those of a transaction: 10 is a
// folder access error here, while -10 in TraduzirErroTransacao is a missing parameter. A code
// outside the list gives an empty text, and Inicializar throws only on a non-empty one.
std::string TREZoTEFCliSiTefAPI::TraduzirErroInicializacao(int32_t Sts) {
    switch (Sts) {
    case 1: return "Endereço IP inválido ou não resolvido";
    case 2: return "Código da loja inválido";
    case 3: return "Código de terminal inválido";
    case 6: return "Erro na inicialização do TCP/IP";
    case 7: return "Falta de memória";
    case 8: return "Não encontrou a CliSiTef ou ela está com problemas";
    case 10:
        return "Erro de acesso na pasta CliSiTef (possível falta de permissão para escrita) \r\n"
               "ou o PinPad não está devidamente configurado no arquivo CliSiTef.ini \r\n"
               "ou parâmetros IdLoja e IdTerminal inválidos";
    case 11: return "Dados inválidos passados pela automação.";
    case 12: return "Modo seguro não ativo (possível falta de configuração no servidor SiTef do arquivo .cha).";
    case 13: return "Caminho da DLL inválido (o caminho completo das bibliotecas está muito grande).";
    default: return {};
    }
}

// Success gives an empty text, which callers take as nothing to show.
std::string TREZoTEFCliSiTefAPI::TraduzirErroTransacao(int32_t Sts) {
    switch (Sts) {
    case 0: return {};
    case -1: return "Módulo não inicializado";
    case -2: return "Operação cancelada pelo operador";
    case -3: return "Fornecido um código de função inválido";
    case -4: return "Falta de memória para rodar a função";
    case -5: return "Sem comunicação com o SiTef";
    case -6: return "Operação cancelada pelo usuário no PinPad";
    case -8: return "A CliSiTef não possui a implementação da função necessária, provavelmente está desatualizada";
    case -9:
        return "A automação chamou a rotina ContinuaFuncaoSiTefInterativo sem antes iniciar uma função iterativa";
    case -10: return "Algum parâmetro obrigatório não foi passado pela automação comercial";
    case -12:
        return "Erro na execução da rotina iterativa. Provavelmente o processo iterativo anterior não foi executado "
               "até o final";
    case -13: return "Documento fiscal não encontrado nos registros da CliSiTef.";
    case -15: return "Operação cancelada pela automação comercial";
    case -20: return "Parâmetro inválido passado para a função";
    case -21: return "Utilizada uma palavra proibida, por exemplo SENHA, para coletar dados em aberto no pinpad.";
    case -25: return "Erro no Correspondente Bancário: Deve realizar sangria.";
    case -30: return "Erro de acesso a arquivo";
    case -40: return "Transação negada pelo SiTef";
    case -41: return "Dados inválidos";
    case -43: return "Problema na execução de alguma das rotinas no pinpad";
    case -50: return "Transação não segura";
    case -100: return "Result interno do módulo";
    default:
        // The sign tells who refused: -99 becomes "Erros detectados internamente pela rotina
        // (-99)", while 5 becomes "Negada pelo autorizador (5)".
        return Sts < 0 ? "Erros detectados internamente pela rotina (" + std::to_string(Sts) + ")"
                       : "Negada pelo autorizador (" + std::to_string(Sts) + ")";
    }
}

// ---- The provider ------------------------------------------------------------------

TREZoTEFDCliSiTef::TREZoTEFDCliSiTef(TREZoTEFD& dono) : TREZoTEFDClass(dono) {
    // This provider talks to a library and not through request and reply files, so the file names
    // and the program name are left empty.
    SetArqReq("");
    SetArqResp("");
    SetArqSTS("");
    SetArqTemp("");
    SetGPExeName("");
    SetTipo(gpCliSiTef);
    SetName("CliSiTef", "TREZoTEFDCliSiTef");
    // RespCliSiTef casts the reply to this type without a check, so a reply of another type must
    // not be set on this provider.
    SetResp(std::make_unique<TREZoTEFDRespCliSiTef>());
}

// The cast is valid because the constructor installed a reply of exactly this type.
TREZoTEFDRespCliSiTef& TREZoTEFDCliSiTef::RespCliSiTef() { return static_cast<TREZoTEFDRespCliSiTef&>(Resp()); }

std::string TREZoTEFDCliSiTef::DocumentoFiscal() const {
    // With no document set, the time of day serves as one: 14:05:09 gives "140509". Two calls can
    // therefore give different values, which is why IniciarFuncaoIterativa takes it once and
    // stores it in the request.
    return documentoFiscal_.empty() ? rtl::FormatDateTime("hhnnss", Owner().Agora()) : documentoFiscal_;
}

rtl::TDateTime TREZoTEFDCliSiTef::DataHoraFiscal() const {
    // Zero means that no fiscal date was set. FinalizarTransacao puts it back to zero after using
    // it.
    return dataHoraFiscal_ == 0 ? Owner().Agora() : dataHoraFiscal_;
}

bool TREZoTEFDCliSiTef::RegraAutomacaoCielo() const {
    // Three conditions must hold together: a software house is named, the host handles the
    // subtotal event, and payments are not made automatically. The rule adds a parameter at
    // initialisation and a restriction to CRT and CHQ.
    return !Owner().Identificacao.SoftwareHouse().empty() && static_cast<bool>(Owner().OnComandaECFSubtotaliza) &&
           !Owner().AutoEfetuarPagamento();
}

namespace {
// The fields whose value is a secret: the supervisor's password (500), a
// typed card number (512), its expiry (513) and security code (514).
bool CampoSigiloso(int32_t campo) { return campo == 500 || campo == 512 || campo == 513 || campo == 514; }

// The value of a "Name=value" line; npos when the name is absent.
size_t LinhaDoNome(const std::vector<std::string>& linhas, const std::string& nome) {
    // Gives the index of the line, not its text. Names are compared without regard to case or
    // surrounding blanks, lines without "=" are skipped, and the first match wins.
    for (size_t i = 0; i < linhas.size(); ++i) {
        const size_t igual = linhas[i].find('=');
        if (igual != std::string::npos && rtl::SameText(rtl::Trim(linhas[i].substr(0, igual)), nome)) return i;
    }
    return std::string::npos;
}

// An amount as the library reads it: "1.234,50".
std::string ValorSiTef(double v) { return rtl::FormatFloat("#,##0.00", v); }

// "@" and "/n" become line breaks.
std::string QuebrarLinhas(const std::string& s) {
    // Used only on texts to be shown or encoded in a QR code; what goes into the reply keeps its
    // original marks.
    return rtl::StringReplace(rtl::StringReplace(s, "@", "\r\n", rtl::rfReplaceAll), "/n", "\r\n", rtl::rfReplaceAll);
}

// An amount the operator typed, read as a number edit reads it ("1.500" is
// 1,50, "1.234.567" and "R$ 15,00" what they say); refused, never 0, for a
// text that is no amount or a negative one.
bool LerValorDigitado(const std::string& s, rtl::Currency& valor) {
    return rtl::TryTypedToCurr(rtl::TypedKeyByKey(rtl::Trim(s)), valor) && !rtl::TypedNegative(s);
}

std::string Digitos(const std::string& s, size_t largura) {
    // Punctuation goes first, then extra digits are cut from the right and missing ones filled
    // with zeros on the left. With width 5, "12-3" gives "00123"; with width 6, "12345678" gives
    // "123456". An empty text gives only zeros.
    std::string d = rtl::SomenteNumeros(s);
    if (d.size() > largura) d.resize(largura);
    return std::string(largura - d.size(), '0') + d;
}
}  // namespace

// Joins the lines with ";" inside one pair of brackets and adds a second group for the two CNPJs.
// The lines "A=1" and "B=2" give "[A=1;B=2]", followed by ";[ParmsClient=1=...;2=...]" when both
// CNPJs are set.
std::string TREZoTEFDCliSiTef::TextoParametros() const {
    std::string texto;
    for (const std::string& l : ParametrosAdicionais) {
        if (!texto.empty()) texto += ';';
        texto += l;
    }
    texto = rtl::Trim(texto);
    if (!texto.empty()) texto = "[" + texto + "]";
    // One CNPJ alone is not sent; the group needs both.
    if (!CNPJEstabelecimento.empty() && !CNPJSoftwareHouse.empty()) {
        if (!texto.empty()) texto += ';';
        texto += "[ParmsClient=1=" + CNPJEstabelecimento + ";2=" + CNPJSoftwareHouse + "]";
    }
    return texto;
}

// Checks the events, loads the library, completes the parameters and configures the library, in
// this order. It can be called again after a failure, since the parameter lines are looked up
// before they are added and so do not pile up.
void TREZoTEFDCliSiTef::Inicializar() {
    if (Inicializado()) return;
    // The dialogue calls these two events without testing them, so a missing handler is refused
    // here rather than in the middle of a payment.
    if (!OnExibeMenu) throw EREZoTEFDErro("Evento \"OnExibeMenu\" não programado");
    if (!OnObtemCampo) throw EREZoTEFDErro("Evento \"OnObtemCampo\" não programado");
    api_.SetInicializada(true);
    if (PortaPinPad > 0) {
        const std::string linha = "PortaPinPad=" + std::to_string(PortaPinPad);
        const size_t i = LinhaDoNome(ParametrosAdicionais, "PortaPinPad");
        // An existing line is replaced, so the property wins over a value written by hand and the
        // name appears once. With PortaPinPad at zero the hand-written line stays as it is.
        if (i == std::string::npos) ParametrosAdicionais.push_back(linha);
        else ParametrosAdicionais[i] = linha;
    }
    // A value the host has already supplied is kept; the line is built only when the name is
    // absent.
    if (LinhaDoNome(ParametrosAdicionais, "VersaoAutomacaoCielo") == std::string::npos && RegraAutomacaoCielo()) {
        std::string casa = Owner().Identificacao.SoftwareHouse();
        // The name takes a fixed width of 8, cut or filled with blanks, so that "10" starts right
        // after it: "ABC" gives "ABC", five blanks and "10".
        casa = rtl::Copy(casa, 1, 8);
        while (rtl::Length(casa) < 8) casa += ' ';
        ParametrosAdicionais.push_back("VersaoAutomacaoCielo=" + casa + "10");
    }
    const std::string parametros = TextoParametros();
    GravaLog("*** ConfiguraIntSiTefInterativoEx. EnderecoIP: " + EnderecoIP + " CodigoLoja: " + CodigoLoja +
             " NumeroTerminal: " + NumeroTerminal + " Resultado: 0" + " ParametrosAdicionais: " + parametros);
    const int32_t sts = api_.ConfiguraIntSiTefInterativo(EnderecoIP, CodigoLoja, NumeroTerminal, 0, parametros);
    const std::string erro = TREZoTEFCliSiTefAPI::TraduzirErroInicializacao(sts);
    // The exception leaves the provider unmarked, though the library stays loaded for the next
    // attempt.
    if (!erro.empty()) throw EREZoTEFDErro(erro);
    GravaLog(Name() + " Inicializado CliSiTEF");
    if (VerificarPendentesAoInicializar) VerificarTransacoesPendentesClass(true);
    // Marked last, so an exception while configuring or checking pending transactions does not
    // leave the provider marked as ready.
    MarcarInicializado(true);
}

void TREZoTEFDCliSiTef::DesInicializar() {
    // The library is unloaded before the base class does its part; after this,
    // IniciarFuncaoIterativa refuses to start until the library is loaded again.
    api_.SetInicializada(false);
    TREZoTEFDClass::DesInicializar();
}

void TREZoTEFDCliSiTef::AtivarGP() { throw EREZoTEFDErro("CliSiTef não pode ser ativado localmente"); }

void TREZoTEFDCliSiTef::VerificarRequisicaoIniciada() {
    if (!iniciouRequisicao_) throw EREZoTEFDErro("Nenhuma Requisição Iniciada");
}

void TREZoTEFDCliSiTef::ExibirMensagemPinPad(const std::string& MsgPinPad) {
    // Turns the status into an exception for callers that do not look at return values.
    const int32_t sts = DefineMensagemPermanentePinPad(MsgPinPad);
    if (sts != 0) {
        const std::string erro = TREZoTEFCliSiTefAPI::TraduzirErroTransacao(sts);
        if (!erro.empty()) throw EREZoTEFDErro(erro);
    }
}

// ---- The dialogue ------------------------------------------------------------------

int TREZoTEFDCliSiTef::IniciarFuncaoIterativa(int Modalidade, const std::string& Nome, std::string Restricoes,
                                              std::string Documento, double Valor) {
    // The refusals come before the request is touched, so a call made while another dialogue is
    // open does not spoil that dialogue's data.
    if (!api_.Inicializada()) throw EREZoTEFDErro("CliSiTEF não inicializado");
    if (Documento.empty()) Documento = DocumentoFiscal();
    if (aguardandoResposta_) throw EREZoTEFDErro("Requisição anterior não concluida");
    // The request is filled before the library is called; its document is what
    // ContinuarFuncaoIterativa uses to undo an interrupted transaction.
    Req().Clear();
    Req().SetHeader(Nome);
    Req().SetDocumentoVinculado(Documento);
    Req().SetValorTotal(Valor);
    // The restriction applies only to card and cheque payments, and the search keeps it from being
    // added twice when the caller has passed it already.
    if (Restricoes.find("{TipoTratamento=4}") == std::string::npos && (Nome == "CRT" || Nome == "CHQ") &&
        RegraAutomacaoCielo())
        Restricoes += "{TipoTratamento=4}";
    iniciouRequisicao_ = true;
    // Taken once, so the library and the reply get exactly the same date and time, even when they
    // come from a running clock.
    const rtl::TDateTime quando = DataHoraFiscal();
    const std::string data = rtl::FormatDateTime("yyyymmdd", quando), hora = rtl::FormatDateTime("hhnnss", quando);
    const std::string valor = ValorSiTef(Valor);
    // Starting a function opens a new round of finalisations: a document number closed before may
    // be used and finalised again.
    documentosProcessados_.clear();
    GravaLog("*** IniciaFuncaoSiTefInterativo. Modalidade: " + std::to_string(Modalidade) + " Valor: " + valor +
             " Documento: " + Documento + " Data: " + data + " Hora: " + hora + " Operador: " + Operador +
             " Restricoes: " + Restricoes);
    const int sts = api_.IniciaFuncaoSiTefInterativo(Modalidade, valor, Documento, data, hora, Operador, Restricoes);
    TREZoTEFDResp& r = Resp();
    // Cleared only after the library has been called, so up to that point the previous reply can
    // still be read. It is cleared even when the start was refused.
    r.Clear();
    ++fpIDSeq;
    Req().SetID(fpIDSeq);
    if (Documento.empty()) Documento = std::to_string(fpIDSeq);
    // Code 899 holds data written by this program rather than by the library: the operation's
    // name, the sequence number, the document and the amount in cents.
    r.Conteudo().GravaInformacao(899, 100, Nome);
    r.Conteudo().GravaInformacao(899, 101, std::to_string(fpIDSeq));
    r.Conteudo().GravaInformacao(899, 102, Documento);
    // Rounding comes before the cast because the cast truncates: 0.29 * 100 is 28.999999999999996
    // in binary floating point, which would become 28 cents instead of 29.
    r.Conteudo().GravaInformacao(899, 103, std::to_string(static_cast<int64_t>(rtl::SimpleRoundTo(Valor * 100, 0))));
    // The date and time the function was started with: the library knows the
    // transaction by its document, date and time, and its finalisation
    // names the three.
    r.Conteudo().GravaInformacao(899, DataHoraFiscalDaResposta, data + hora);
    r.TipoGP = gpCliSiTef;
    return sts;
}

// Loops until the library returns something other than 10000. Each turn sends the last answer,
// receives a command with a field and a text, carries the command out and prepares the next
// answer. The final status is returned and kept in ultimoSTS_.
int TREZoTEFDCliSiTef::ContinuarFuncaoIterativa() {
    TREZoTEFD& dono = Owner();
    TREZoTEFDRespCliSiTef& resp = RespCliSiTef();
    std::string msgOperador, msgCliente, cabecalho, resposta;
    int navegacao = 0;
    bool interromper = false, interrompido = false, perguntar107 = false;
    iniciouRequisicao_ = true;
    // These flags describe the current transaction only. They are set by the fields that arrive
    // and read later by FinalizarTransacao, so values left from the previous one would change how
    // this one is closed.
    cancelamento_ = false;
    reimpressao_ = false;
    arqBackUp_.clear();
    aguardandoResposta_ = true;
    dono.BloquearMouseTeclado(true);
    // Runs on every way out, including an exception thrown by a host event. Without it the input
    // would stay locked and the next start would fail with "Requisição anterior não concluida".
    struct TFim {
        TREZoTEFDCliSiTef& p;
        ~TFim() {
            p.aguardandoResposta_ = false;
            if (p.Owner().TecladoBloqueado()) p.Owner().BloquearMouseTeclado(false);
        }
    } fim{*this};

    // Room for 20000 bytes and the closing zero. The same size is told to the library and limits
    // the answers copied back.
    constexpr int32_t TamanhoBuffer = 20001;
    std::vector<char> buffer(TamanhoBuffer, 0);
    // The starting value lets the test at the bottom serve every turn, because 10000 is the status
    // that asks for another call.
    int32_t sts = 10000;
    // The field the answer going out belongs to.
    int32_t campoRespondido = 0;
    do {
        // Logs the answer going out, which belongs to the field of the previous turn; hence
        // campoRespondido and not the field about to arrive.
        GravaLog("ContinuaFuncaoSiTefInterativo, Chamando: Continua = " + std::to_string(navegacao) +
                 " Buffer = " + (CampoSigiloso(campoRespondido) ? TextoOculto(resposta) : resposta));
        int16_t comando = 0, minimo = 0, maximo = 0;
        int32_t campo = 0;
        sts = api_.ContinuaFuncaoSiTefInterativo(comando, campo, minimo, maximo, buffer.data(), TamanhoBuffer,
                                                 navegacao);
        // Back to "go on" before the command is handled; only a request to return or to stop
        // changes it below.
        navegacao = 0;
        const std::string bruto = SemBrancosDireita(Area(buffer.data(), buffer.size()));
        // With UsaUTF8 the text passes unchanged in both directions; otherwise it is converted
        // here and back again before the next call.
        const std::string mensagem = UsaUTF8 ? bruto : DeAnsi(bruto);
        resposta.clear();
        // digitado starts as true so that commands which ask nothing are not taken for an
        // abandoned question.
        bool voltarMenu = false, digitado = true;
        GravaLog("ContinuaFuncaoSiTefInterativo, Retornos: STS = " + std::to_string(sts) +
                 " ProximoComando = " + std::to_string(comando) + " TipoCampo = " + std::to_string(campo) +
                 " Buffer = " + (comando == 0 && CampoSigiloso(campo) ? TextoOculto(mensagem) : mensagem) +
                 " Tam.Min = " + std::to_string(minimo) +
                 " Tam.Max = " + std::to_string(maximo));
        // Input is locked throughout the dialogue and opened only while the host collects a field.
        // The answer may arrive already filled from Respostas, and the handler sees it in
        // resposta.
        auto perguntarHost = [&](TREZoTEFDCliSiTefOperacaoCampo operacao) {
            dono.BloquearMouseTeclado(false);
            OnObtemCampo(mensagem, minimo, maximo, campo, operacao, resposta, digitado, voltarMenu);
            dono.BloquearMouseTeclado(true);
        };
        auto aguardarHost = [&](const char* arquivo) {
            // Cleared first, so an earlier request to stop does not carry over into this question.
            // Without a handler the answer is to keep waiting.
            interromper = false;
            if (dono.OnAguardaResp) dono.OnAguardaResp(arquivo, 0, interromper);
            return interromper;
        };
        if (sts == 10000) {
            if (campo > 0) {
                // A prepared answer is looked up by field number: with "516=123" in Respostas,
                // field 516 starts with "123". A command that does not set resposta itself sends
                // it as it is.
                const size_t i = LinhaDoNome(Respostas, std::to_string(campo));
                if (i != std::string::npos) resposta = Respostas[i].substr(Respostas[i].find('=') + 1);
            }
            switch (comando) {
            case 0:
                // Command 0 delivers a result field and expects no decision. The field is stored
                // first, so that a backup made just below already contains it.
                resp.GravaInformacao(campo, mensagem);
                switch (campo) {
                case 1:
                case 133:
                // CopiarResposta deletes the earlier backup before writing, so a transaction that
                // brings several of these fields keeps only the latest copy.
                case 952: arqBackUp_ = CopiarResposta(); break;
                case 15:
                case 25:
                case 29: resp.GravaInformacao(campo, "True"); break;
                case 56:
                case 57:
                // A reprint has nothing to confirm or undo, and this flag makes FinalizarTransacao
                // return at once.
                case 58: reimpressao_ = true; break;
                // From here on, each message for both displays also asks the host whether to keep
                // waiting.
                case 107: perguntar107 = true; break;
                // For a cancellation, FinalizarTransacao sends a confirmation even when called to
                // undo.
                case 110: cancelamento_ = true; break;
                default: break;
                }
                break;
            case 1:
                msgOperador = QuebrarLinhas(mensagem);
                dono.DoExibeMsg(opmExibirMsgOperador, msgOperador, campo == 5005);
                break;
            case 2:
                msgCliente = QuebrarLinhas(mensagem);
                dono.DoExibeMsg(opmExibirMsgCliente, msgCliente, campo == 5005);
                break;
            case 3:
                msgOperador = msgCliente = QuebrarLinhas(mensagem);
                dono.DoExibeMsg(opmExibirMsgOperador, msgOperador, campo == 5005);
                dono.DoExibeMsg(opmExibirMsgCliente, msgCliente, campo == 5005);
                // perguntar107 is tested first, so the host is not asked before field 107 has
                // arrived. Stopping here also marks the transaction to be undone after the loop.
                if (perguntar107 && aguardarHost("52")) {
                    navegacao = -1;
                    interrompido = true;
                }
                break;
            // Kept for the menu that comes in a later command; command 14 clears it.
            case 4: cabecalho = mensagem; break;
            case 11:
                msgOperador.clear();
                dono.DoExibeMsg(opmRemoverMsgOperador, "");
                break;
            case 12:
                msgCliente.clear();
                dono.DoExibeMsg(opmRemoverMsgCliente, "");
                break;
            case 13:
                msgOperador.clear();
                msgCliente.clear();
                dono.DoExibeMsg(opmRemoverMsgOperador, "");
                dono.DoExibeMsg(opmRemoverMsgCliente, "");
                break;
            case 14: cabecalho.clear(); break;
            case 20:
                // The library expects "0" for yes and "1" for no, the reverse of the usual boolean
                // reading.
                resposta = dono.DoExibeMsg(opmYesNo, mensagem.empty() ? "CONFIRMA ?" : mensagem) == TEFmrYes ? "0"
                                                                                                            : "1";
                // Answering no to this field drops a request to stop left from an earlier wait, so
                // the "1" goes out with navigation 0 instead of -1.
                if (campo == 5013 && resposta == "1") interromper = false;
                break;
            case 21: {
                // Options come as "1:Credito;2:Debito" and the answer is the part before the
                // colon: item 1, counted from zero, sends "2". An option without a colon is sent
                // whole.
                const std::vector<std::string> opcoes = rtl::SplitString(mensagem, ";");
                int item = -1;
                dono.BloquearMouseTeclado(false);
                OnExibeMenu(cabecalho, opcoes, item, voltarMenu);
                dono.BloquearMouseTeclado(true);
                if (!voltarMenu) {
                    // The index starts at -1, so a handler that chooses nothing, or gives an index
                    // outside the list, ends the function instead of sending a wrong option.
                    if (item < 0 || item >= static_cast<int>(opcoes.size())) digitado = false;
                    else resposta = opcoes[static_cast<size_t>(item)].substr(0, opcoes[static_cast<size_t>(item)].find(':'));
                }
                break;
            }
            case 22: dono.DoExibeMsg(opmOK, mensagem.empty() ? "PRESSIONE <ENTER>" : mensagem); break;
            case 23:
                // Stops the wait through the library only; unlike commands 3 and 52 it does not
                // mark the transaction to be undone here.
                if (aguardarHost("23")) navegacao = -1;
                break;
            case 30:
                perguntarHost(tcString);
                // A typed card number, expiry, security code or password
                // stays out of the reply (and so of its backup).
                if (!CampoSigiloso(campo)) resp.GravaInformacao(campo, resposta);
                break;
            case 31: perguntarHost(tcCMC7); break;
            case 34:
                // Asked again until it reads as an amount (or is given up).
                for (;;) {
                    perguntarHost(tcDouble);
                    // Tested before the amount is read, since an abandoned question has no text
                    // worth refusing.
                    if (!digitado || voltarMenu) break;
                    rtl::Currency valor;
                    if (LerValorDigitado(resposta, valor)) {
                        // Rewritten in the library's format whatever way it was typed: "1.500" is
                        // read as 1,50 and goes out as "1,50".
                        resposta = ValorSiTef(valor.ToDouble());
                        break;
                    }
                    // The library's prompt names the field in the refusal, with "Valor" when the
                    // prompt is blank.
                    const std::string campoValor = rtl::Trim(mensagem).empty() ? "Valor" : rtl::Trim(mensagem);
                    dono.DoExibeMsg(opmOK, rtl::TypedRefusal(resposta, campoValor));
                }
                break;
            case 35: perguntarHost(tcBarCode); break;
            case 41: perguntarHost(tcStringMask); break;
            case 50: dono.DoExibeQRCode(QuebrarLinhas(mensagem)); break;
            case 51: dono.DoExibeQRCode(""); break;
            case 52:
                // A stop during this wait may leave a transaction open, so it is marked to be
                // undone once the loop has ended.
                if (aguardarHost("52")) {
                    navegacao = -1;
                    interrompido = true;
                }
                break;
            default: break;
            }
        } else {
            // Any other status ends the dialogue, 0 being success; the text that came with it is
            // not handled as a command.
            GravaLog("*** ContinuaFuncaoSiTefInterativo, Finalizando: STS = " + std::to_string(sts));
        }
        // Returning to the previous menu takes precedence over giving up. The library gets 1 to go
        // back, -1 to stop and 0 to go on with the answer in the buffer.
        if (voltarMenu) navegacao = 1;
        else if (!digitado || interromper) navegacao = -1;
        // The question is being left, so its messages are taken off both displays rather than
        // staying over what comes next.
        if ((voltarMenu && sts == 10000) || !digitado) {
            dono.DoExibeMsg(opmRemoverMsgOperador, "");
            dono.DoExibeMsg(opmRemoverMsgCliente, "");
        }
        campoRespondido = campo;
        const std::string ansi = UsaUTF8 ? resposta : Ansi(resposta);
        // Cut to 20000 bytes so the closing zero fits. An empty answer writes just that zero,
        // which keeps the library's own text from being sent back to it as a reply.
        const size_t n = std::min(ansi.size(), static_cast<size_t>(TamanhoBuffer - 1));
        std::memcpy(buffer.data(), ansi.data(), n);
        buffer[n] = 0;
    } while (sts == 10000);

    // The dialogue is over and the reply is in memory, so the backup is dropped. An exception
    // inside the loop skips this line and leaves the file on disk.
    if (!rtl::Trim(arqBackUp_).empty() && rtl::FileExists(arqBackUp_)) rtl::DeleteFile(arqBackUp_);
    // The reply is converted below: the document is the request's.
    if (interrompido) FinalizarTransacao(false, Req().DocumentoVinculado());
    if (dono.TecladoBloqueado()) dono.BloquearMouseTeclado(false);
    if (LogDebug) GravaLog(resp.Conteudo().Texto());
    // Turns the stored fields into the reply's properties; the callers that process the payment
    // read those, so this has to happen before returning.
    resp.ConteudoToProperty();
    ultimoSTS_ = sts;
    aguardandoResposta_ = false;
    return sts;
}

void TREZoTEFDCliSiTef::MostrarErroTransacao(int Sts) {
    // Showing errors is the host's choice; the status is returned to the caller either way.
    if (!ExibirErroRetorno) return;
    const std::string texto = TREZoTEFCliSiTefAPI::TraduzirErroTransacao(Sts);
    if (!texto.empty()) Owner().DoExibeMsg(opmOK, texto);
}

// The path shared by the operations: start, go on with the dialogue only if the start returned
// 10000, then drop the prepared answers. Any other starting status is already final and is kept in
// ultimoSTS_, as the dialogue does with its own.
int TREZoTEFDCliSiTef::Executar(int Modalidade, const std::string& Nome, const std::string& Restr,
                                const std::string& Documento, double Valor) {
    int sts;
    try {
        sts = IniciarFuncaoIterativa(Modalidade, Nome, Restr, Documento, Valor);
        if (sts == 10000) sts = ContinuarFuncaoIterativa();
        else ultimoSTS_ = sts;
    } catch (...) {
        // Dropped on failure too; otherwise the cheque data or cancellation values of this
        // operation would answer the questions of the next one.
        Respostas.clear();
        throw;
    }
    // Prepared answers serve this dialogue only, finalised or not.
    Respostas.clear();
    if (sts != 0) MostrarErroTransacao(sts);
    return sts;
}

void TREZoTEFDCliSiTef::DefinirResposta(const std::string& codigo, const std::string& valor) {
    // Replaces an earlier answer to the same field. Adding a second line would have no effect,
    // because the lookup takes the first.
    const size_t i = LinhaDoNome(Respostas, codigo);
    if (i == std::string::npos) Respostas.push_back(codigo + "=" + valor);
    else Respostas[i] = codigo + "=" + valor;
}

void TREZoTEFDCliSiTef::ATV() {
    // The reply is processed only on status 0; a refusal has already been shown by Executar.
    if (Executar(OperacaoATV, "ATV", "", "", 0) == 0) ProcessarResposta();
}

bool TREZoTEFDCliSiTef::ADM() {
    const int sts = Executar(OperacaoADM, "ADM", Restricoes, "", 0);
    if (sts == 0) ProcessarResposta();
    return sts == 0;
}

// The result tells whether the transaction was approved; what happens in the payment steps
// afterwards does not change it.
bool TREZoTEFDCliSiTef::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            int) {
    // An amount of zero skips the validation and is passed on to the library as it is.
    if (Valor != 0) ValidarValorPagamento(Valor);
    // The default restriction is used only when the host has set none. With no document given, the
    // fiscal one is used, and if that is empty too the start falls back to the time of day.
    const int sts = Executar(OperacaoCRT, "CRT", Restricoes.empty() ? "[10]" : Restricoes,
                             DocumentoVinculado.empty() ? documentoFiscal_ : DocumentoVinculado, Valor);
    if (sts == 0) ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
    return sts == 0;
}

bool TREZoTEFDCliSiTef::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa,
                            rtl::TDateTime DataCheque, const std::string& Banco, const std::string& Agencia,
                            const std::string& AgenciaDC, const std::string& Conta, const std::string& ContaDC,
                            const std::string& Cheque, const std::string& ChequeDC, const std::string& Compensacao) {
    if (!DocumentoVinculado.empty() && Valor != 0) ValidarValorPagamento(Valor);
    // The cheque's data are stored as prepared answers before Executar, which uses them and then
    // clears them. The host's field event therefore finds them already filled in.
    DefinirResposta("501", TipoPessoa == 'J' ? "1" : "0");
    const std::string documento = rtl::SomenteNumeros(rtl::Trim(DocumentoPessoa));
    if (!rtl::Trim(DocumentoPessoa).empty()) DefinirResposta("502", documento);
    // Day, month and year without separators: 5 March 2024 gives "05032024". Without a date the
    // answer is not prepared and the field starts empty.
    if (DataCheque != 0) DefinirResposta("506", rtl::FormatDateTime("ddmmyyyy", DataCheque));
    // The magnetic line, when present, is sent whole behind "1:". Otherwise "0:" precedes 29
    // digits of fixed width (3+3+4+1+10+1+6+1), where bank "1" becomes "001" and a missing part
    // becomes zeros, so the positions hold.
    if (!rtl::Trim(CMC7).empty())
        DefinirResposta("517", "1:" + CMC7);
    else
        DefinirResposta("517", "0:" + Digitos(Compensacao, 3) + Digitos(Banco, 3) + Digitos(Agencia, 4) +
                                   Digitos(AgenciaDC, 1) + Digitos(Conta, 10) + Digitos(ContaDC, 1) +
                                   Digitos(Cheque, 6) + Digitos(ChequeDC, 1));
    const int sts = Executar(OperacaoCHQ, "CHQ", Restricoes.empty() ? "[15;25]" : Restricoes,
                             DocumentoVinculado.empty() ? documentoFiscal_ : DocumentoVinculado, Valor);
    if (sts == 0) ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
    return sts == 0;
}

bool TREZoTEFDCliSiTef::CNC() {
    const TREZoTEFDResp& r = Resp();
    // Cancels the transaction of the last reply. The overload takes its strings by value, which
    // matters because starting the cancellation clears the reply they come from.
    return CNC(r.Rede, r.NSU, r.DataHoraTransacaoComprovante, r.ValorTotal, r.CodigoAutorizacaoTransacao);
}

bool TREZoTEFDCliSiTef::CNC(std::string, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                            std::string) {
    // Written without the thousands point that ValorSiTef adds: 1234.5 gives "1234,50" and not
    // "1.234,50".
    const std::string valor = rtl::FormatFloat("0.00", Valor);
    DefinirResposta("146", valor);
    DefinirResposta("147", valor);
    DefinirResposta("515", rtl::FormatDateTime("ddmmyyyy", DataHoraTransacao));
    DefinirResposta("516", NSU);
    // The amount passed here is 0 because the value, date and number of the original transaction
    // travel in the prepared answers.
    const int sts = Executar(OperacaoCNC, "CNC", Restricoes.empty() ? "[10]" : Restricoes, "", 0);
    if (sts == 0) ProcessarResposta();
    return sts == 0;
}

bool TREZoTEFDCliSiTef::PRE(double Valor, const std::string&, int) {
    const int sts = Executar(OperacaoPRE, "PRE", Restricoes, "", Valor);
    if (sts == 0) ProcessarResposta();
    return sts == 0;
}

// Network and number are not used: the library identifies the transaction by document, date and
// time, which FinalizarTransacao works out.
void TREZoTEFDCliSiTef::CNF(std::string, std::string, std::string Finalizacao, std::string DocumentoVinculado) {
    FinalizarTransacao(true, DocumentoVinculado, Finalizacao);
}

void TREZoTEFDCliSiTef::NCN(std::string, std::string, std::string Finalizacao, double,
                            std::string DocumentoVinculado) {
    // The same route as CNF with the flag reversed, so the protection against finalising twice
    // covers both.
    FinalizarTransacao(false, DocumentoVinculado, Finalizacao);
}

// Confirms or undoes a transaction once per document, then tells the operator if it was undone or
// was a cancellation. The date and time must be those the function was started with, so most of
// the work is finding them.
void TREZoTEFDCliSiTef::FinalizarTransacao(bool Confirma, const std::string& DocumentoVinculado,
                                           const std::string& ParamAdic) {
    Respostas.clear();
    iniciouRequisicao_ = false;
    // The bars on both sides make the comparison exact: with "123|" on the list, "|12|" is not
    // found while "|123|" is. A repeated call for a document already closed returns silently.
    if (reimpressao_ || ("|" + documentosProcessados_).find("|" + DocumentoVinculado + "|") != std::string::npos)
        return;
    // Recorded before the library is called, so a nested or repeated call for the same document
    // cannot finalise it again.
    documentosProcessados_ += DocumentoVinculado + "|";
    rtl::TDateTime quando = 0;
    // The sources are tried in order: the date set by the host, the one stored with this
    // document's reply, the receipt's own if less than about three days old, and last the clock.
    if (dataHoraFiscal_ != 0) {
        quando = dataHoraFiscal_;
        // Used once and cleared, so that the next transaction does not inherit this date.
        dataHoraFiscal_ = 0;
    } else if ((quando = DataHoraFiscalDoDocumento(DocumentoVinculado)) != 0) {
        // the transaction's own, whichever reply came last
    } else if (Resp().DataHoraTransacaoComprovante > rtl::IncDay(rtl::Date(), -3)) {
        quando = Resp().DataHoraTransacaoComprovante;
    } else {
        quando = Owner().Agora();
    }
    const std::string data = rtl::FormatDateTime("yyyymmdd", quando), hora = rtl::FormatDateTime("hhnnss", quando);
    // A cancellation is confirmed whatever the caller asked: NCN on one still sends 1 and then
    // shows the success message below.
    const int16_t confirma = Confirma || cancelamento_ ? 1 : 0;
    GravaLog(std::string("*** FinalizaTransacaoSiTefInterativo. Confirma: ") + (confirma ? "SIM" : "NAO") +
             " Documento: " + DocumentoVinculado + " Data: " + data + " Hora: " + hora);
    api_.FinalizaFuncaoSiTefInterativo(confirma, DocumentoVinculado, data, hora, ParamAdic);
    // This tests the caller's request and not the value sent, so a cancellation closed through NCN
    // still reaches its message.
    if (Confirma) return;
    if (cancelamento_) {
        Owner().DoExibeMsg(opmOK, rtl::Format("Transação T.E.F. realizada com sucesso.\r\nPara reimpressão, favor "
                                              "solicitar o último cupom.\r\n%s\r\nNo caso da Cielo, utilize apenas "
                                              "os 6 últimos dígitos",
                                              {Resp().NSU}));
        return;
    }
    char estado = 'O';
    try {
        // The printer may fail to answer, and that must not hide the message, so a failure counts
        // as state 'O' and gives the text without the request to retain the receipt.
        estado = Owner().EstadoECF();
    } catch (...) {
        estado = 'O';
    }
    Owner().DoExibeMsg(opmOK, estado == 'O' ? "Transação T.E.F. não efetuada."
                                            : "Transação T.E.F. não efetuada.\r\nFavor reter o Cupom");
}

// Finds the date and time a document's function was started with, first in the current reply and
// then among the pending ones. Zero means not found and sends the caller to its next source.
rtl::TDateTime TREZoTEFDCliSiTef::DataHoraFiscalDoDocumento(const std::string& Documento) {
    auto deResposta = [&](TREZoTEFResp& r) -> rtl::TDateTime {
        // An empty document matches nothing, so replies without a document are not mistaken for
        // each other.
        if (Documento.empty() || r.DocumentoVinculado != Documento) return 0;
        // Reads back what IniciarFuncaoIterativa stored as date followed by time, for instance
        // "20240305140509".
        return r.Conteudo().LeInformacao(899, DataHoraFiscalDaResposta).AsTimeStampSQL();
    };
    if (const rtl::TDateTime t = deResposta(Resp())) return t;
    TREZoTEFDRespostasPendentes& pendentes = Owner().RespostasPendentes();
    for (int i = 0; i < pendentes.Count(); ++i)
        if (pendentes.Objects(i).TipoGP == gpCliSiTef)
            if (const rtl::TDateTime t = deResposta(pendentes.Objects(i))) return t;
    return 0;
}

// ---- The result steps ---------------------------------------------------------------

std::string TREZoTEFDCliSiTef::CopiarResposta() {
    // Removes this transaction's earlier backup before the base class writes a new one, so only
    // one file is left to clean up at the end.
    if (!rtl::Trim(arqBackUp_).empty()) {
        if (rtl::FileExists(arqBackUp_)) {
            rtl::DeleteFile(arqBackUp_);
            // Checked again after deleting, because a file still in place would leave two backups
            // of the same transaction.
            if (rtl::FileExists(arqBackUp_))
                throw EREZoTEFArquivo(rtl::Format("Não foi possivel apagar o arquivo \"%s\" de backup!", {arqBackUp_}));
        }
        arqBackUp_.clear();
    }
    return TREZoTEFDClass::CopiarResposta();
}

bool TREZoTEFDCliSiTef::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
    // The base class carries out the payment steps; this provider supplies only the question shown
    // when printing fails.
    return RegistrarPagamentoAprovado(IndiceFPG_ECF, Valor, "Erro na impressão.\r\nDeseja tentar novamente ?");
}

// Asks the library how many transactions are still pending for the document on its day: none means
// it was already confirmed, one or more that it was not.
bool TREZoTEFDCliSiTef::BackupJaConfirmado(const TREZoTEFDResp& r) const {
    // A reply without a receipt date is looked up under today's date.
    const rtl::TDateTime data = r.DataHoraTransacaoComprovante > 0 ? r.DataHoraTransacaoComprovante : rtl::Now();
    // The query is not a const method, though this one is; the cast is only there to reach it.
    auto& eu = const_cast<TREZoTEFDCliSiTef&>(*this);
    const int32_t n = eu.ObtemQuantidadeTransacoesPendentes(data, r.DocumentoVinculado);
    // An error is not an answer: taking it as either confirmed or pending could settle the
    // transaction wrongly, so it is thrown with the library's code and text.
    if (n < 0)
        throw EREZoTEFDErro(rtl::Format("Não foi possível saber se a transação do documento %s já foi confirmada: "
                                        "%d %s",
                                        {r.DocumentoVinculado, static_cast<int>(n), TREZoTEFCliSiTefAPI::TraduzirErroTransacao(n)}));
    return n == 0;
}

bool TREZoTEFDCliSiTef::CDP(const std::string& EntidadeCliente, std::string& Resposta) {
    // "F" asks for a CPF and "J" for a CNPJ; any other value asks for a mobile number.
    const int tipo = EntidadeCliente == "F" ? 1 : EntidadeCliente == "J" ? 2 : 3;
    Resposta = ObtemDadoPinPadDiretoEx(tipo, PinPadChaveAcesso, PinPadIdentificador);
    // The empty text is the only sign of failure, whether the pad was unavailable or the operator
    // gave up.
    return !Resposta.empty();
}

// ---- The library's other services ---------------------------------------------------

int32_t TREZoTEFDCliSiTef::DefineMensagemPermanentePinPad(const std::string& Mensagem) {
    // This and the next service methods write a log line and pass the call on unchanged; the
    // status goes back to the caller untranslated.
    GravaLog("DefineMensagemPermanentePinPad: " + Mensagem);
    return api_.DefineMensagemPermanentePinPad(Mensagem);
}

int32_t TREZoTEFDCliSiTef::ObtemQuantidadeTransacoesPendentes(rtl::TDateTime Data, const std::string& CupomFiscal) {
    GravaLog("ObtemQuantidadeTransacoesPendentes: " + rtl::FormatDateTime("yyyymmdd", Data) + " " + CupomFiscal);
    return api_.ObtemQuantidadeTransacoesPendentes(Data, CupomFiscal);
}

int32_t TREZoTEFDCliSiTef::EnviaRecebeSiTefDireto(int16_t RedeDestino, int16_t FuncaoSiTef, int16_t OffsetCartao,
                                                  const std::string& DadosTx, std::string& DadosRx,
                                                  int16_t& CodigoResposta, int16_t TempoEsperaRx,
                                                  const std::string& CupomFiscal, bool Confirmar,
                                                  const std::string& Operador) {
    GravaLog("EnviaRecebeSiTefDireto -> Rede:" + std::to_string(RedeDestino) + ", Funcao:" +
             std::to_string(FuncaoSiTef) + ", OffSetCartao:" + std::to_string(OffsetCartao) + ", DadosTX:" + DadosTx +
             ", TimeOut" + std::to_string(TempoEsperaRx) + " Cupom:" + CupomFiscal + ", " +
             (Confirmar ? "Confirmar" : "NAO Confirmar"));
    // DadosRx and CodigoResposta are filled by the call, so they mean nothing before it returns,
    // and the status must be looked at first.
    return api_.EnviaRecebeSiTefDireto(RedeDestino, FuncaoSiTef, OffsetCartao, DadosTx, DadosRx, CodigoResposta,
                                       TempoEsperaRx, CupomFiscal, Confirmar, Operador);
}

int32_t TREZoTEFDCliSiTef::ValidaCampoCodigoEmBarras(const std::string& Dados, int16_t& Tipo) {
    GravaLog("ValidaCampoCodigoEmBarras -> Dados:" + Dados);
    return api_.ValidaCampoCodigoEmBarras(Dados, Tipo);
}

bool TREZoTEFDCliSiTef::VerificaPresencaPinPad() {
    GravaLog("VerificaPresencaPinpad");
    return api_.VerificaPresencaPinPad();
}

std::string TREZoTEFDCliSiTef::ObtemDadoPinPadDiretoEx(int32_t TipoDocumento, const std::string& ChaveAcesso,
                                                       const std::string& Identificador) {
    return api_.ObtemDadoPinPadDiretoEx(TipoDocumento, ChaveAcesso, Identificador);
}

}  // namespace quarv::tef
