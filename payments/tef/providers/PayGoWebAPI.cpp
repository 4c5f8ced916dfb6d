/*
 * Loads the PayGo Web client library at run time, starts it and runs one transaction at a time
 * through it. IniciarTransacao opens a transaction and sends its parameters; ExecutarTransacao
 * then calls the library in a loop, and when data is requested ObterDados answers from the
 * settings, the host's events or the PIN pad. When the loop ends, the results are copied to
 * dadosDaTransacao_, the transaction is closed and a pending one is settled. The flags
 * inicializada_ and emTransacao_ guard this order, and library failures become exceptions or a
 * message to the operator.
 */
#include "payments/tef/providers/PayGoWebAPI.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "common/Funcoes.h"
#include "platform/os/AmbienteUsuario.h"
#include "platform/rtl/DateTime.h"
#include "payments/tef/TEFTipos.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"

namespace quarv::tef {

namespace {

// The library's functions, in the order they are bound.
struct TFuncaoPGWeb {
    const char* nome;
    // When true, a library without this function is refused; when false, the pointer stays null
    // and callers must test it before the call.
    bool requerida;
};
// The position of a name here is its index in funcoes_, so this table and the enum below must keep
// the same order. A swapped pair would call one function through the signature of another.
const TFuncaoPGWeb FuncoesPGWeb[] = {
    {"PW_iInit", true},           {"PW_iGetResult", true},         {"PW_iNewTransac", true},
    {"PW_iAddParam", true},       {"PW_iExecTransac", true},       {"PW_iConfirmation", true},
    {"PW_iIdleProc", true},       {"PW_iGetOperations", true},     {"PW_iPPEventLoop", true},
    {"PW_iPPAbort", true},        {"PW_iPPGetCard", true},         {"PW_iPPGetPIN", true},
    {"PW_iPPGetData", true},      {"PW_iPPGoOnChip", true},        {"PW_iPPFinishChip", true},
    {"PW_iPPConfirmData", true},  {"PW_iPPGenericCMD", true},      {"PW_iPPDisplay", true},
    {"PW_iPPGetUserData", true},  {"PW_iPPWaitEvent", true},       {"PW_iPPRemoveCard", true},
    {"PW_iPPGetPINBlock", false}, {"PW_iPPCommTest", false},       {"PW_iTransactionInquiry", true},
    {"PW_iPPDataConfirmation", false}, {"PW_iPPTestKey", false},   {"PW_iWaitConfirmation", false},
    {"PW_iGetOperationsEx", false}, {"PW_End", false}};
// Indexes into the table above and into funcoes_. fTotal must stay last, because it serves as the
// count.
enum {
    fInit, fGetResult, fNewTransac, fAddParam, fExecTransac, fConfirmation, fIdleProc, fGetOperations, fPPEventLoop,
    fPPAbort, fPPGetCard, fPPGetPIN, fPPGetData, fPPGoOnChip, fPPFinishChip, fPPConfirmData, fPPGenericCMD,
    fPPDisplay, fPPGetUserData, fPPWaitEvent, fPPRemoveCard, fPPGetPINBlock, fPPCommTest, fTransactionInquiry,
    fPPDataConfirmation, fPPTestKey, fWaitConfirmation, fGetOperationsEx, fEnd, fTotal
};
// Catches an entry added on one side only. It compares counts, not order, so a swap still
// compiles.
static_assert(std::size(FuncoesPGWeb) == fTotal);

using TPGWebSemArgumentos = int16_t (*)();
using TPGWebInit = int16_t (*)(const char*);
using TPGWebGetResult = int16_t (*)(int16_t, char*, uint32_t);
using TPGWebNewTransac = int16_t (*)(uint8_t);
using TPGWebAddParam = int16_t (*)(uint16_t, const char*);
using TPGWebExecTransac = int16_t (*)(PW_GetData*, int16_t*);
using TPGWebConfirmation = int16_t (*)(uint32_t, const char*, const char*, const char*, const char*, const char*);
using TPGWebBuffer = int16_t (*)(char*, uint32_t);
using TPGWebIndice = int16_t (*)(uint16_t);
using TPGWebTexto = int16_t (*)(const char*);
using TPGWebGetUserData = int16_t (*)(uint16_t, uint8_t, uint8_t, int16_t, char*);
using TPGWebCommTest = int16_t (*)(char*, uint32_t, uint8_t*);

// Room for one information value. Buffers are allocated one byte larger, so a value that fills the
// whole size still ends in a zero.
constexpr uint32_t TamanhoInfo = 10240;
constexpr uint32_t TamanhoDisplay = 512;
// Five minutes in milliseconds, the longest interval the idle timer is given.
constexpr int IntervaloOcioso = 300000;

// The library takes Windows-1252 text while the rest of the program uses UTF-8, so strings are
// converted on the way in here and on the way out in DeAnsi.
std::string Ansi(const std::string& s) { return rtl::FromUtf8(s, rtl::TEncoding::Windows1252); }
std::string DeAnsi(const char* s, size_t maximo) {
    // strnlen stops at the field's size, so a field filled to its last byte without a terminator
    // is not read past its end.
    return rtl::ToUtf8(std::string_view(s, ::strnlen(s, maximo)), rtl::TEncoding::Windows1252);
}
template <size_t N> std::string Texto(const char (&campo)[N]) { return DeAnsi(campo, N); }
// Converts first and cuts afterwards: Windows-1252 has one byte per character, so a cut at N - 1
// cannot split a character as it could in UTF-8. The last byte is kept for the terminator.
template <size_t N> void Escrever(char (&campo)[N], const std::string& v) {
    const std::string a = Ansi(v);
    const size_t n = std::min(a.size(), N - 1);
    std::memcpy(campo, a.data(), n);
    campo[n] = '\0';
}

std::string Booleano(bool v) { return v ? "True" : "False"; }

// A version's parts compared as numbers from the left (an empty part is 0).
int CompararVersoes(const std::string& a, const std::string& b) {
    // Parts are compared as numbers, not as text, so "1.10" is above "1.9". A missing part counts
    // as 0, which makes "1.2" equal to "1.2.0".
    const auto pa = rtl::SplitString(a, "."), pb = rtl::SplitString(b, ".");
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        auto numero = [](const std::vector<std::string>& p, size_t i) -> long long {
            if (i >= p.size()) return 0;
            const std::string t = rtl::Trim(p[i]);
            return t.empty() ? 0 : std::atoll(t.c_str());
        };
        const long long x = numero(pa, i), y = numero(pb, i);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool NumeroNaoNegativo(const std::string& t, long& n) {
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit long and atol cannot
    // overflow.
    if (t.size() > 9) return false;
    n = std::atol(t.c_str());
    return true;
}

// Weights 2, 3, ..., 9 from the rightmost digit; a product above 9 counts as its digits' sum.
bool Modulo10Valido(const std::string& d) {
    if (!rtl::IsDigits(d)) return false;
    int soma = 0, peso = 2;
    // The test decrements before the body runs, so the loop starts at the digit left of the check
    // digit and ends after index 0 without the unsigned index going below zero.
    for (size_t i = d.size() - 1; i-- > 0;) {
        int p = (d[i] - '0') * peso;
        // The largest product is 9 times 9 = 81, which gives 8 + 1 = 9, so one pass of adding the
        // two digits is enough.
        if (p > 9) p = p / 10 + p % 10;
        soma += p;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // For "1234" the digits 3, 2 and 1 with weights 2, 3 and 4 give 6 + 6 + 4 = 16, so the check
    // digit is 10 - 6 = 4 and the number passes. The outer remainder turns a 10 into 0 when the
    // sum ends in 0.
    const int dv = (10 - soma % 10) % 10;
    return dv == d.back() - '0';
}

bool DataValida(int ano, int mes, int dia) {
    rtl::TDateTime d;
    return rtl::TryEncodeDate(ano, mes, dia, d);
}

std::string Oculto(const std::string& v) { return TextoOculto(v); }

// An information whose value is card data.
bool InfoSigilosa(uint16_t info) { return info == PWINFO_CARDFULLPAN || info == PWINFO_CARDEXPDATE; }

// A field whose answer is a secret: typed hidden, a password, a card number or its date.
bool Secreto(const PW_GetData& r, const TREZoTEFPGWebAPIDefinicaoCampo& d) {
    // The card type is tested besides the two card codes, because a typed card number and its
    // expiry date are both captured from the same PWDAT_CARDINF record, whatever its identifier
    // says.
    return d.OcultarDadosDigitados || r.bTipoDeDado == PWDAT_USERAUTH || r.wIdentificador == PWINFO_CARDFULLPAN ||
           r.wIdentificador == PWINFO_CARDEXPDATE || r.bTipoDeDado == PWDAT_CARDINF;
}

std::string CNPJInvalido(const std::string& digitos) {
    // A CPF has 11 digits and a CNPJ has 14, so anything longer than 11 is reported as a CNPJ.
    return digitos.size() > 11 ? "CNPJ inválido" : "CPF inválido";
}

}  // namespace

std::string NomeTerminalMensagem(TREZoTEFPGWebAPITerminalMensagem t) {
    // The value indexes the table directly, so a new terminal value needs its name at the same
    // position.
    static const char* const nomes[] = {"tmTodas", "tmOperador", "tmCliente"};
    return nomes[t];
}

std::string NomeOperacaoPinPad(TREZoTEFPGWebAPIOperacaoPinPad o) {
    // Indexed by the enum value without a range check, so the names must follow the order of the
    // enum.
    static const char* const nomes[] = {"ppGetCard",    "ppGetPIN",      "ppGetData",          "ppGoOnChip",
                                        "ppFinishChip", "ppConfirmData", "ppGenericCMD",       "ppDataConfirmation",
                                        "ppDisplay",    "ppGetUserData", "ppWaitEvent",        "ppRemoveCard",
                                        "ppGetPINBlock", "ppTestKey",    "ppLerQRCode"};
    return nomes[o];
}

// ---- construction, settings ---------------------------------------------

TREZoTEFPGWebAPI::TREZoTEFPGWebAPI()
    : Agora([] { return rtl::Now(); }),
      Dormir([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      timerOcioso_(std::make_unique<ui::TTimer>()),
      funcoes_(fTotal, nullptr),
      registros_(std::make_unique<PW_GetData[]>(PGWebRegistrosDados)) {
    // The timer starts off. ProcessarTempoOcioso arms it once the library has named a moment for
    // its idle processing.
    timerOcioso_->SetEnabled(false);
    timerOcioso_->SetInterval(IntervaloOcioso);
    timerOcioso_->SetOnTimer([this](ui::TObject*) { ChamarOcioso(); });
}

TREZoTEFPGWebAPI::~TREZoTEFPGWebAPI() {
    // The log event is removed first, so that the shut-down below cannot call into a host that may
    // already be partly destroyed. GravarLog returns at once when no handler is set.
    OnGravarLog = nullptr;
    try {
        DesInicializar();
    } catch (const std::exception&) {  // shutting down: nothing left to tell
    }
    timerOcioso_->SetEnabled(false);
}

void TREZoTEFPGWebAPI::SetPathLib(const std::string& v) {
    if (v == pathLib_) return;
    // The loaded library cannot be exchanged while it runs, so a change is refused until
    // DesInicializar. Setting the same value again has already returned above.
    if (inicializada_) LevantarErro("Biblioteca PGWebLib já foi inicializada");
    GravarLog("TREZoTEFPGWebAPI.SetPathLib( " + v + " )");
    // The value is read as a file name and only its folder is kept: "/opt/tef/lib.so" becomes
    // "/opt/tef/". LibFullName relies on the trailing delimiter when it appends the library's
    // name.
    const std::string pasta = rtl::ExtractFilePath(v);
    pathLib_ = pasta.empty() ? std::string() : rtl::IncludeTrailingPathDelimiter(pasta);
}

void TREZoTEFPGWebAPI::SetDiretorioTrabalho(const std::string& v) {
    if (v == diretorioTrabalho_) return;
    if (inicializada_) LevantarErro("Biblioteca PGWebLib já foi inicializada");
    GravarLog("TREZoTEFPGWebAPI.SetDiretorioTrabalho( " + v + " )");
    diretorioTrabalho_ = v;
}

namespace {
std::string Cortado(const std::string& v, size_t n) {
    std::string t = rtl::Trim(v);
    // Text is trimmed before it is measured, so outer blanks do not use up the limit. Longer text
    // is cut silently, with no error.
    return rtl::Length(t) > static_cast<int>(n) ? rtl::Copy(t, 1, static_cast<int>(n)) : t;
}
}  // namespace

void TREZoTEFPGWebAPI::SetSoftwareHouse(const std::string& v) { softwareHouse_ = Cortado(v, 50); }
void TREZoTEFPGWebAPI::SetNomeAplicacao(const std::string& v) { nomeAplicacao_ = Cortado(v, 128); }
void TREZoTEFPGWebAPI::SetVersaoAplicacao(const std::string& v) { versaoAplicacao_ = Cortado(v, 128); }
void TREZoTEFPGWebAPI::SetNomeEstabelecimento(const std::string& v) { nomeEstabelecimento_ = Cortado(v, 100); }
void TREZoTEFPGWebAPI::SetEnderecoIP(const std::string& v) { enderecoIP_ = rtl::Trim(v); }
void TREZoTEFPGWebAPI::SetPortaTCP(const std::string& v) { portaTCP_ = rtl::Trim(v); }

void TREZoTEFPGWebAPI::SetCNPJEstabelecimento(const std::string& v) {
    const std::string d = rtl::SomenteNumeros(v);
    // The comparison is made on digits only, so the same document written with other punctuation
    // counts as unchanged.
    if (d == cnpjEstabelecimento_) return;
    if (!d.empty() && !rtl::ValidarCNPJouCPF(d)) LevantarErro("SetCNPJEstabelecimento: " + CNPJInvalido(d));
    cnpjEstabelecimento_ = d;
}

// Keeps the first 11 digits and drops the rest silently, unlike the CNPJ setter, which raises an
// error on bad input.
void TREZoTEFPGWebAPI::SetPontoCaptura(const std::string& v) { pontoCaptura_ = rtl::SomenteNumeros(v).substr(0, 11); }

void TREZoTEFPGWebAPI::SetInicializada(bool v) {
    if (v == inicializada_) return;
    GravarLog("TREZoTEFPGWebAPI.SetInicializada( " + Booleano(v) + " )");
    if (v) Inicializar();
    else DesInicializar();
}

void TREZoTEFPGWebAPI::SetIsDebug(bool v) {
    if (v == isDebug_) return;
    const std::string atual = GetPathPGWebLib();
    // With no usable path in the environment variable there is nothing to switch; the method
    // returns without an error and isDebug_ keeps its old value.
    if (atual.empty() || !rtl::FileExists(atual)) return;
    std::string novo = atual;
    const bool temDebug = atual.find("DEBUG") != std::string::npos;
    // The debug build stands in the folder "DEBUG" below the library's "PGWebLib" folder.
    const std::string normal = "PGWebLib/", debug = "PGWebLib/DEBUG/";
    if (v && !temDebug) {
        const size_t p = novo.find(normal);
        // Replaces the first match only: "/x/PGWebLib/lib.so" becomes "/x/PGWebLib/DEBUG/lib.so".
        // A path without that folder stays as it is, and the flag is still updated below.
        if (p != std::string::npos) novo.replace(p, normal.size(), debug);
    } else if (!v && temDebug) {
        const size_t p = novo.find(debug);
        if (p != std::string::npos) novo.replace(p, debug.size(), normal);
    }
    if (novo != atual) {
        // The target is tested before the variable is written, so a missing debug library leaves
        // the environment pointing at the file that exists.
        if (!rtl::FileExists(novo)) LevantarErro("Biblioteca não encontrada: " + novo);
        if (!SetPathPGWebLib(novo))
            LevantarErro("Erro Definindo a valor: " + novo + " para variável " + VarPathPGWebLib + " ");
    }
    isDebug_ = v;
}

// ---- environment ----------------------------------------------------------

bool TREZoTEFPGWebAPI::GravarVariavel(const std::string& nome, const std::string& valor) {
    // Writes at user level, so the value is kept outside this object. The variables hold settings
    // that the library's side reads or writes.
    return os::GravarVariavelUsuario(nome, valor);
}

std::string TREZoTEFPGWebAPI::GetPathPGWebLib() const { return rtl::Trim(os::LerVariavelUsuario(VarPathPGWebLib)); }
bool TREZoTEFPGWebAPI::SetPathPGWebLib(const std::string& APathLib) { return GravarVariavel(VarPathPGWebLib, APathLib); }
bool TREZoTEFPGWebAPI::GetPGWebLibAtualiza() const {
    // Any value other than "true", in any letter case, counts as no update, and so does a missing
    // one.
    return rtl::LowerCase(rtl::Trim(os::LerVariavelUsuario("PGWebLibAtualiza"))) == "true";
}
bool TREZoTEFPGWebAPI::SetPGWebLibPermiteAtualiza(bool PermiteAtualizacao) {
    return GravarVariavel("PGWebLibPermiteAtualiza", Booleano(PermiteAtualizacao));
}

// ---- errors and log ---------------------------------------------------------

void TREZoTEFPGWebAPI::GravarLog(const std::string& AString, bool Traduz) {
    if (!OnGravarLog) return;
    bool tratado = false;
    // Every text passes through the card number mask before the host sees it. The host's answer in
    // tratado is not used afterwards.
    OnGravarLog(MascararNumerosCartao(Traduz ? TraduzirControles(AString) : AString), tratado);
}

void TREZoTEFPGWebAPI::LevantarErroPGWeb(const std::string& mensagem) {
    // A blank message raises nothing and the method returns. Callers that must not go on follow it
    // with LevantarErro or return a code of their own.
    if (rtl::Trim(mensagem).empty()) return;
    GravarLog("EREZoTEFPayGoWeb: " + mensagem);
    throw EREZoTEFPayGoWeb(mensagem);
}

void TREZoTEFPGWebAPI::LevantarErro(const std::string& mensagem) {
    LevantarErroPGWeb(mensagem);
    // Reached only for a blank message, where the call above returned. This makes the method throw
    // in every case, which the switches below depend on, since their cases have no break.
    throw EREZoTEFPayGoWeb(mensagem);
}

std::string TREZoTEFPGWebAPI::ObterUltimoRetorno() { return ObterInfo(PWINFO_RESULTMSG); }
// Asks the library for its own text and raises it. If the library has none, this returns, so the
// usual pattern is to call LevantarErro with the name of the return code right after it.
void TREZoTEFPGWebAPI::LevantarUltimoRetorno() { LevantarErroPGWeb(ObterUltimoRetorno()); }

// ---- loading -------------------------------------------------------------------

std::string TREZoTEFPGWebAPI::LibFullName() {
    // A folder set by the application wins even when the file is not there; the failure then shows
    // up while the functions are being bound.
    if (!pathLib_.empty()) {
        GravarLog(std::string("LibFullName: Usando \"PathLib\" informado pela aplicação: ") + pathLib_);
        return pathLib_ + NomeBiblioteca;
    }
    const std::string variavel = GetPathPGWebLib();
    // The variable holds a full file name, not a folder, and is used only if that file exists.
    if (!variavel.empty() && rtl::FileExists(variavel)) {
        GravarLog(std::string("LibFullName: Usando Path da Váriável de Ambiente \"") + VarPathPGWebLib + "\": " + variavel);
        return variavel;
    }
    // A bare name leaves the search to the system's loader and its own rules.
    return NomeBiblioteca;
}

void TREZoTEFPGWebAPI::LoadDLLFunctions() {
    // Many methods call this before they use a function, so it must cost nothing once the library
    // is bound.
    if (carregada_) return;
    bibliotecaNome_ = LibFullName();
    GravarLog("TREZoTEFPGWebAPI.LoadDLLFunctions - " + bibliotecaNome_);
    for (int i = 0; i < fTotal; ++i) {
        // A function bound by an earlier attempt that failed part way is kept, and only the gaps
        // are tried again.
        if (funcoes_[static_cast<size_t>(i)]) continue;
        const auto& f = FuncoesPGWeb[i];
        GravarLog(std::string("   ") + f.nome);
        if (biblioteca_.Carregar(bibliotecaNome_)) funcoes_[static_cast<size_t>(i)] = biblioteca_.Endereco(f.nome);
        if (funcoes_[static_cast<size_t>(i)]) continue;
        if (f.requerida) LevantarErro(std::string("Erro ao carregar a função: ") + f.nome + " de: " + bibliotecaNome_);
        GravarLog(std::string("     Função não requerida: ") + f.nome + " não encontrada em: " + bibliotecaNome_);
    }
    // Set only after the whole table has been walked. A missing required function throws before
    // this, so the next call tries again.
    carregada_ = true;
}

void TREZoTEFPGWebAPI::UnLoadDLLFunctions() {
    if (!carregada_) return;
    biblioteca_.Descarregar();
    carregada_ = false;
    // The pointers lead into a library that is no longer loaded, so they are cleared; tests such
    // as the one in ChamarOcioso then see null.
    std::fill(funcoes_.begin(), funcoes_.end(), nullptr);
}

// ---- start and shut-down ---------------------------------------------------------

void TREZoTEFPGWebAPI::Inicializar() {
    if (inicializada_) return;
    GravarLog("TREZoTEFPGWebAPI.Inicializar");
    // The handlers are checked before anything is loaded, because the capture methods call
    // OnObtemCampo, OnExibeMenu and OnAguardaPinPad without testing them.
    if (!OnObtemCampo) LevantarErro("Evento OnObtemCampo não atribuido");
    if (!OnExibeMenu) LevantarErro("Evento OnExibeMenu não atribuido");
    if (!OnExibeMensagem) LevantarErro("Evento OnExibeMensagem não atribuido");
    if (!OnAguardaPinPad) LevantarErro("Evento OnAguardaPinPad não atribuido");
    // Without a handler that can show a QR code at the checkout, the code goes to the PIN pad.
    // This must be settled before the first transaction, as AdicionarDadosObrigatorios reports the
    // choice to the library.
    if (!OnExibeQRCode && ExibicaoQRCode == qreExibirNoCheckOut) ExibicaoQRCode = qreExibirNoPinPad;
    if (diretorioTrabalho_.empty())
        diretorioTrabalho_ = PastaDados() + "TEF/PGWeb";
    if (!rtl::DirectoryExists(diretorioTrabalho_)) rtl::ForceDirectories(diretorioTrabalho_);
    // Updating is forbidden while the library runs. DesInicializar writes the configured choice
    // back once the library has been released.
    GravarVariavel("PGWebLibPermiteAtualiza", "False");
    if (!pontoCaptura_.empty()) GravarVariavel("PontoDeCaptura", pontoCaptura_);
    if (!cnpjEstabelecimento_.empty()) GravarVariavel("CPFCNPJ", cnpjEstabelecimento_);
    LoadDLLFunctions();
    GravarLog(GetPGWebLibAtualiza() ? "Atualização disponível para PGWebLib" : "PGWebLib sem atualização");
    GravarLog("PW_iInit( " + diretorioTrabalho_ + " )");
    const int16_t r = reinterpret_cast<TPGWebInit>(Funcao(fInit))(Ansi(diretorioTrabalho_).c_str());
    GravarLog("  " + PWRETParaString(r));
    if (r == PWRET_WRITERR) LevantarErro("Falha de gravação no diretório " + diretorioTrabalho_);
    // PWRET_INVCALL is accepted as a successful start, just like PWRET_OK. For other codes the
    // library's own text is preferred, and the name of the code is the fallback.
    if (r != PWRET_OK && r != PWRET_INVCALL) {
        LevantarUltimoRetorno();
        LevantarErro(PWRETParaString(r));
    }
    // Must be set before VersaoLib: that method calls Inicializar again, which returns at once
    // because of this flag. DefinirEmTransacao also ignores calls while it is false.
    inicializada_ = true;
    emTransacao_ = false;
    usouPinPad_ = false;
    ultimoQRCode_.clear();
    std::string versao;
    try {
        versao = VersaoLib();
    } catch (...) {
        // If the version cannot be read, the library is shut down before the error goes on, so the
        // object is not left started with an unchecked library.
        DesInicializar();
        throw;
    }
    // The version can be asked only from a running library, so one that is too old is started
    // first and then shut down again before the error is raised.
    if (CompararVersoes(versao, VersaoMinima) < 0) {
        const std::string nome = bibliotecaNome_;
        DesInicializar();
        LevantarErro("Biblioteca " + nome + " tem versão " + versao + ", inferior a " + VersaoMinima);
    }
}

void TREZoTEFPGWebAPI::DesInicializar() {
    if (!inicializada_) return;
    GravarLog("TREZoTEFPGWebAPI.DesInicializar");
    // The timer stops before the library is unloaded, because its tick would call PW_iIdleProc.
    timerOcioso_->SetEnabled(false);
    // PW_End is optional in the table, so its pointer may be null.
    if (Funcao(fEnd)) reinterpret_cast<TPGWebSemArgumentos>(Funcao(fEnd))();
    UnLoadDLLFunctions();
    GravarVariavel("PGWebLibPermiteAtualiza", Booleano(AtualizaPGWebLibAutomaticamente));
    inicializada_ = false;
    emTransacao_ = false;
}

// The version comes from a transaction of its own, PWOPER_VERSION, whose result message holds the
// text. It therefore raises an error if another transaction is open, and it replaces the data of
// the last one.
std::string TREZoTEFPGWebAPI::VersaoLib() {
    Inicializar();
    IniciarTransacao(PWOPER_VERSION);
    ExecutarTransacao();
    return dadosDaTransacao_.ValueInfo(PWINFO_RESULTMSG);
}

// ---- information and parameters ---------------------------------------------

std::string TREZoTEFPGWebAPI::ObterInfo(uint16_t iINFO) {
    LoadDLLFunctions();
    GravarLog("PW_iGetResult( " + PWINFOParaString(iINFO) + " )");
    // The library is told a size one byte below the real one, so the last byte stays zero whatever
    // it writes.
    std::vector<char> buffer(TamanhoInfo + 1, '\0');
    const int16_t r = reinterpret_cast<TPGWebGetResult>(Funcao(fGetResult))(static_cast<int16_t>(iINFO), buffer.data(),
                                                                       TamanhoInfo);
    if (r == PWRET_OK) {
        std::string valor = DeAnsi(buffer.data(), TamanhoInfo);
        GravarLog("  " + (InfoSigilosa(iINFO) ? Oculto(valor) : valor), true);
        return valor;
    }
    GravarLog("  " + PWRETParaString(r));
    switch (r) {
        // The cases need no break, since LevantarErro does not return.
        case PWRET_NOTINST: LevantarErro("É necessário efetuar uma transação de Instalação");
        case PWRET_BUFOVFLW: LevantarErro("O valor da informação solicitada não cabe no Buffer alocado");
        case PWRET_TRNNOTINIT: LevantarErro("Não foi iniciada uma Transação");
        case PWRET_DLLNOTINIT: LevantarErro("Biblioteca PGWebLib não foi inicializada");
        // An absent value is not an error: callers receive an empty string and decide for
        // themselves.
        case PWRET_NODATA: return {};
        // Raises the name of the code rather than calling LevantarUltimoRetorno, which reads its
        // text through this same method and could recurse without end.
        default: LevantarErro(PWRETParaString(r));
    }
}

void TREZoTEFPGWebAPI::AdicionarParametro(uint16_t iINFO, const std::string& AValor) {
    AdicionarParametro(iINFO, AValor, false);
}

void TREZoTEFPGWebAPI::AdicionarParametro(uint16_t iINFO, const std::string& AValor, bool ocultar) {
    // Passwords and card data never reach the log.
    ocultar = ocultar || InfoSigilosa(iINFO);
    GravarLog("PW_iAddParam( " + PWINFOParaString(iINFO) + ", " + (ocultar ? Oculto(AValor) : AValor) + " )");
    const int16_t r = reinterpret_cast<TPGWebAddParam>(Funcao(fAddParam))(iINFO, Ansi(AValor).c_str());
    GravarLog("  " + PWRETParaString(r));
    switch (r) {
        case PWRET_OK: return;
        case PWRET_INVPARAM:
            LevantarErro("Valor " + (ocultar ? Oculto(AValor) : AValor) + " Inválido para parâmetro " +
                         PWINFOParaString(iINFO));
        case PWRET_NOTINST: LevantarErro("É necessário efetuar uma transação de Instalação");
        case PWRET_TRNNOTINIT: LevantarErro("Não foi iniciada uma Transação");
        case PWRET_DLLNOTINIT: LevantarErro("Biblioteca PGWebLib não foi inicializada");
        default:
            // The library's own explanation is tried first; the line after it makes sure that some
            // error is raised when there is none.
            LevantarUltimoRetorno();
            LevantarErro(PWRETParaString(r));
    }
}

void TREZoTEFPGWebAPI::AdicionarParametro(const std::string& AKeyValueStr) {
    std::string chave, valor;
    // A line that is not a key and a value, or whose key is not a number, is skipped without an
    // error.
    if (!SepararChaveValor(AKeyValueStr, chave, valor)) return;
    long codigo = 0;
    // The codes are 16 bits wide, so a larger number is dropped instead of wrapping: 65537 would
    // otherwise be sent as code 1.
    if (!NumeroNaoNegativo(chave, codigo) || codigo > 65535) return;
    AdicionarParametro(static_cast<uint16_t>(codigo), valor);
}

// ---- idle processing -----------------------------------------------------------

void TREZoTEFPGWebAPI::ProcessarTempoOcioso(const std::string& valorDado) {
    const rtl::TDateTime agora = Agora();
    // With no value given, the library is asked again only after the last known moment has passed,
    // which saves a call at the end of most transactions.
    if (valorDado.empty() && agora < proximoOcioso_) return;
    std::string valor = valorDado.empty() ? rtl::Trim(ObterInfo(PWINFO_IDLEPROCTIME)) : valorDado;
    if (valor.empty()) return;
    rtl::TDateTime quando = 0;
    if (valor.size() == 12 && rtl::IsDigits(valor)) {
        // Reads the two digits that start at position p. "250314153000" gives year 25, month 3,
        // day 14 and the time 15:30:00.
        auto n = [&](size_t p) { return std::atoi(valor.substr(p, 2).c_str()); };
        // The value has a two-digit year, so the century is taken from the current date: 2025 /
        // 100 * 100 is 2000, plus 25.
        const int ano = rtl::YearOf(agora) / 100 * 100 + n(0);
        rtl::TDateTime d;
        if (rtl::TryEncodeDate(ano, n(2), n(4), d) && n(6) < 24 && n(8) < 60 && n(10) < 60)
            quando = rtl::EncodeDateTime(ano, n(2), n(4), n(6), n(8), n(10), 0);
    }
    // A value of the wrong length, with other characters or with an impossible date or time leaves
    // quando at 0 and is ignored, so the earlier schedule stays.
    if (quando == 0) return;
    if (quando <= agora) {
        ChamarOcioso();
    } else if (quando != proximoOcioso_) {
        timerOcioso_->SetEnabled(false);
        const int64_t faltam = rtl::MilliSecondsBetween(quando, agora);
        // The wait is held between 1 ms and five minutes. A moment one hour ahead is 3600000 ms
        // away, so the timer is set to 300000 ms; a difference that rounds to 0 still gives a
        // valid interval.
        timerOcioso_->SetInterval(static_cast<unsigned>(std::min<int64_t>(IntervaloOcioso, std::max<int64_t>(faltam, 1))));
        timerOcioso_->SetEnabled(true);
    }
    // Remembered as the moment before which a call without a value returns at once, and to avoid
    // arming the timer again for the same moment.
    proximoOcioso_ = quando;
}

void TREZoTEFPGWebAPI::ChamarOcioso() {
    // Each tick switches the timer off, so it fires once for each time it is armed.
    timerOcioso_->SetEnabled(false);
    // A late tick may arrive after the shut-down, when the pointers are null.
    if (!inicializada_ || !Funcao(fIdleProc)) return;
    GravarLog("PW_iIdleProc");
    const int16_t r = reinterpret_cast<TPGWebSemArgumentos>(Funcao(fIdleProc))();
    GravarLog("  " + PWRETParaString(r));
}

// ---- PIN pad -----------------------------------------------------------------------

int16_t TREZoTEFPGWebAPI::AbortarTransacao() {
    GravarLog("PW_iPPAbort");
    const int16_t r = reinterpret_cast<TPGWebSemArgumentos>(Funcao(fPPAbort))();
    GravarLog("  " + PWRETParaString(r));
    // A successful abort is reported as PWRET_CANCEL, so the capture loop stops and
    // ExecutarTransacao handles it like a cancellation by the user.
    if (r == PWRET_OK) return PWRET_CANCEL;
    if (r == PWRET_DLLNOTINIT) LevantarErro("Biblioteca PGWebLib não foi inicializada");
    if (r == PWRET_PPCOMERR) LevantarErro("Falha na comunicação com o PIN-pad.");
    LevantarUltimoRetorno();
    return r;
}

void TREZoTEFPGWebAPI::ExibirMensagemPinPad(const std::string& MsgPinPad) {
    // The caller marks line breaks with "|", and the display takes a carriage return:
    // "TOTAL|10,00" is shown on two lines.
    const std::string texto = rtl::StringReplace(MsgPinPad, "|", "\r", rtl::rfReplaceAll);
    GravarLog("PW_iPPDisplay( " + texto + " )", true);
    LoadDLLFunctions();
    const int16_t r = reinterpret_cast<TPGWebTexto>(Funcao(fPPDisplay))(Ansi(texto).c_str());
    GravarLog("  " + PWRETParaString(r));
    if (r != PWRET_OK) {
        LevantarUltimoRetorno();
        LevantarErro(PWRETParaString(r));
    }
}

std::string TREZoTEFPGWebAPI::ObterDadoPinPad(uint16_t iMessageId, uint8_t MinLen, uint8_t MaxLen, int16_t TimeOutSec) {
    GravarLog("PW_iPPGetUserData( " + PWDPINParaString(iMessageId) + ", " + std::to_string(MinLen) + ", " +
              std::to_string(MaxLen) + ", " + std::to_string(TimeOutSec) + " )");
    LoadDLLFunctions();
    // The buffer never has fewer than 51 bytes. For MaxLen 6 the size is 50 + 1, and for 255 it is
    // 256 + 1, so there is always a zero after the longest answer.
    std::vector<char> buffer(std::max<size_t>(50, static_cast<size_t>(MaxLen) + 1) + 1, '\0');
    const int16_t r =
        reinterpret_cast<TPGWebGetUserData>(Funcao(fPPGetUserData))(iMessageId, MinLen, MaxLen, TimeOutSec, buffer.data());
    GravarLog("  " + PWRETParaString(r));
    switch (r) {
        case PWRET_OK: {
            std::string valor = DeAnsi(buffer.data(), buffer.size() - 1);
            // A security code typed on the PIN pad is hidden in the log; the other answers are
            // written as they are.
            GravarLog("  " + (iMessageId == PWDPIN_DIGITE_CODIGO_DE_SEGURANCA ? Oculto(valor) : valor), true);
            return valor;
        }
        case PWRET_CANCEL:
        case PWRET_TIMEOUT:
        case PWRET_PPS_CANCEL:
        case PWRET_PPS_TIMEOUT:
        case PWRET_PPS_CANCEL2:
        // Cancelling and running out of time both give an empty string, so the caller cannot tell
        // them apart from an empty answer.
        case PWRET_PPS_TIMEOUT2: return {};
        case PWRET_NOTINST: LevantarErro("É necessário efetuar uma transação de Instalação");
        case PWRET_DLLNOTINIT: LevantarErro("Biblioteca PGWebLib não foi inicializada");
        case PWRET_INVCALL: LevantarErro("Não é possível capturar dados em um PIN-pad não ABECS");
        case PWRET_PPCOMERR: LevantarErro("Falha na comunicação com o PIN-pad.");
        default: LevantarUltimoRetorno(); return {};
    }
}

uint8_t TREZoTEFPGWebAPI::VerificarPresencaPinPad() {
    LoadDLLFunctions();
    // Without the library's test there is nothing to ask: no PIN pad found.
    if (!Funcao(fPPCommTest)) return 0;
    int16_t r = PWRET_NOTHING;
    // The test runs in steps: while it answers PWRET_NOTHING its text is shown and it is called
    // again. Any other code ends the loop.
    while (r == PWRET_NOTHING) {
        GravarLog("PW_iPPCommTest");
        std::vector<char> buffer(TamanhoDisplay + 1, '\0');
        uint8_t saida = 0;
        r = reinterpret_cast<TPGWebCommTest>(Funcao(fPPCommTest))(buffer.data(), TamanhoDisplay, &saida);
        const std::string texto = DeAnsi(buffer.data(), TamanhoDisplay);
        GravarLog("  " + PWRETParaString(r) + ", " + texto + ", " + std::to_string(saida), true);
        if (r == PWRET_NOTHING) ExibirMensagemPGWeb(texto, tmOperador, -1);
        else if (r == PWRET_OK) return saida;
        else if (r == PWRET_INVPARAM)
            LevantarErro("O valor de uiIndex informado não corresponde a uma captura de dados deste tipo.");
        else if (r == PWRET_DLLNOTINIT) LevantarErro("Biblioteca PGWebLib não foi inicializada");
        else LevantarUltimoRetorno();
    }
    return 0;
}

// ---- the transaction -----------------------------------------------------------

void TREZoTEFPGWebAPI::IniciarTransacao(uint8_t iOPER, const std::vector<std::string>* extra) {
    // The library handles one transaction at a time, and dadosDaTransacao_ has room for only one,
    // so a second start is refused before the library is called.
    if (emTransacao_) LevantarErro("Já foi iniciada uma Transação");
    GravarLog("PW_iNewTransac( " + PWOPERParaString(iOPER) + " )");
    LoadDLLFunctions();
    const int16_t r = reinterpret_cast<TPGWebNewTransac>(Funcao(fNewTransac))(iOPER);
    GravarLog("  " + PWRETParaString(r));
    if (r == PWRET_NOTINST) LevantarErro("É necessário efetuar uma transação de Instalação");
    if (r == PWRET_DLLNOTINIT) LevantarErro("Biblioteca PGWebLib não foi inicializada");
    if (r != PWRET_OK) {
        LevantarUltimoRetorno();
        LevantarErro(PWRETParaString(r));
    }
    // Must come before the parameters are sent: the reversal in the handler below does nothing
    // while emTransacao_ is false.
    DefinirEmTransacao(true);
    try {
        AdicionarDadosObrigatorios();
        // Works on a copy of the lines. They are sent after the mandatory data, and the caller's
        // extra lines go last.
        const std::vector<std::string> adicionais = parametrosAdicionais_.Strings();
        for (const auto& linha : adicionais) AdicionarParametro(linha);
        // Cleared once they have been sent, so that they serve a single transaction and do not
        // leak into the next one.
        parametrosAdicionais_.Clear();
        if (extra)
            for (const auto& linha : *extra) AdicionarParametro(linha);
    } catch (const std::exception& e) {
        const std::string mensagem = e.what();
        // The library already has an open transaction, so it is reversed if it asks for
        // confirmation, and only then marked as closed. The other order would skip the reversal.
        EstornarTransacaoEmAndamento();
        DefinirEmTransacao(false);
        throw EREZoTEFPayGoWeb(mensagem);
    }
}

void TREZoTEFPGWebAPI::AdicionarDadosObrigatorios() {
    GravarLog("TREZoTEFPGWebAPI.AdicionarDadosObrigatorios");
    AdicionarParametro(PWINFO_AUTNAME, nomeAplicacao_);
    AdicionarParametro(PWINFO_AUTVER, versaoAplicacao_);
    AdicionarParametro(PWINFO_AUTDEV, softwareHouse_);
    // The capabilities are added up as powers of two, starting from a fixed 4. With separate
    // receipts (8) and a QR code (256) the sum is 4 + 8 + 256 = 268.
    int capacidades = 4;
    if (SuportaSaque) capacidades += 1;
    if (SuportaDesconto) capacidades += 2;
    if (SuportaViasDiferenciadas) capacidades += 8;
    if (ImprimeViaClienteReduzida) capacidades += 16;
    if (UtilizaSaldoTotalVoucher) capacidades += 32;
    if (RemocaoCartaoPinPad) capacidades += 64;
    if (ExibeMensagemCheckout) capacidades += 128;
    if (ExibicaoQRCode != qreNaoSuportado) capacidades += 256;
    AdicionarParametro(PWINFO_AUTCAP, std::to_string(capacidades));
    AdicionarParametro(PWINFO_MERCHADDDATA4, "REZoTEFPGWebAPI 1.0.1");
    // The display preference is sent only for the two modes that name a place: "2" for the
    // checkout and "1" for the PIN pad.
    if (ExibicaoQRCode == qreExibirNoPinPad || ExibicaoQRCode == qreExibirNoCheckOut)
        AdicionarParametro(PWINFO_DSPQRPREF, ExibicaoQRCode == qreExibirNoCheckOut ? "2" : "1");
}

void TREZoTEFPGWebAPI::DefinirEmTransacao(bool v) {
    // A repeated call with the same value does nothing, so the end-of-transaction steps below run
    // once.
    if (!inicializada_ || v == emTransacao_) return;
    emTransacao_ = v;
    if (v) {
        // The results are cleared at the start and not at the end, so the caller can still read
        // them after a transaction has closed.
        dadosDaTransacao_.Clear();
        usouPinPad_ = false;
    } else {
        ProcessarTempoOcioso();
        // An empty text sent to all terminals tells the host that the last message no longer
        // applies.
        ExibirMensagemPGWeb({}, tmTodas, -1);
    }
}

void TREZoTEFPGWebAPI::ExibirMensagemPGWeb(const std::string& texto, TREZoTEFPGWebAPITerminalMensagem terminal,
                                           int32_t ms) {
    GravarLog("  OnExibeMensagem( " + texto + ", " + NomeTerminalMensagem(terminal) + ", " + std::to_string(ms) + " )",
              true);
    std::string t = texto;
    // One leading carriage return is dropped from the text for the host, while the log keeps the
    // text as it came.
    if (!t.empty() && t.front() == '\r') t.erase(0, 1);
    if (OnExibeMensagem) OnExibeMensagem(t, terminal, ms);
}

bool TREZoTEFPGWebAPI::ExecutarTransacao() {
    // Starts as a cancellation, so an exception before the first library call cannot leave a
    // result that reads as success.
    int16_t resultado = PWRET_CANCEL;
    try {
        GravarLog("TREZoTEFPGWebAPI.ExecutarTransacao");
        ultimoQRCode_.clear();
        usouPinPad_ = false;
        std::string mensagem;
        // Errors inside this block become a message, so that the reversal and the collection of
        // results below still take place.
        try {
            const std::string processando = rtl::Trim(ObterInfo(PWINFO_PROCESSMSG));
            if (!processando.empty()) ExibirMensagemPGWeb(processando, tmCliente, -1);
            resultado = PWRET_OK;
            PW_GetData* registros = registros_.get();
            // The loop goes on while the library asks for data or time. ObterDados returns
            // PWRET_OK once the answers are sent, which leads to another PW_iExecTransac; a
            // cancellation or an error leaves the loop.
            while (resultado == PWRET_OK || resultado == PWRET_NOTHING || resultado == PWRET_MOREDATA) {
                int16_t quantidade = PGWebRegistrosPedidos;
                // The records are cleared before each call, because the last round's answers, and
                // the changes ObterDadoCartaoDigitado makes to them, are still in the array.
                std::memset(registros, 0, sizeof(PW_GetData) * PGWebRegistrosDados);
                GravarLog("PW_iExecTransac()");
                resultado = reinterpret_cast<TPGWebExecTransac>(Funcao(fExecTransac))(registros, &quantidade);
                GravarLog("  " + PWRETParaString(resultado) + ", NumParams: " + std::to_string(quantidade));
                if (resultado == PWRET_MOREDATA) {
                    // The count comes from the library, so it is limited to the number of records
                    // that were allocated.
                    resultado = ObterDados(registros, std::min<int16_t>(quantidade, PGWebRegistrosDados));
                } else if (resultado == PWRET_NOTHING) {
                    // The library has nothing to report yet; the pause of 300 ms keeps this from
                    // becoming a busy loop.
                    Dormir(300);
                } else if (resultado == PWRET_OK) {
                    break;
                }
            }
            // If a QR code was shown during the loop, the host is now told to take it away,
            // whether the transaction succeeded or not.
            if (!ultimoQRCode_.empty()) {
                ultimoQRCode_.clear();
                ExibirQRCodePGWeb({});
            }
            switch (resultado) {
                case PWRET_OK: break;
                case PWRET_DLLNOTINIT: mensagem = "Biblioteca PGWebLib não foi inicializada"; break;
                case PWRET_NOTINST: mensagem = "É necessário efetuar uma transação de Instalação"; break;
                case PWRET_TRNNOTINIT: mensagem = "Não foi iniciada uma Transação"; break;
                case PWRET_NOMANDATORY: mensagem = "Parâmetros obrigatórios não informados"; break;
                // A cancellation has a text of its own in the library, separate from the general
                // result message.
                case PWRET_CANCEL: mensagem = ObterInfo(PWINFO_CNCDSPMSG); break;
                default: mensagem = ObterUltimoRetorno(); break;
            }
        } catch (const std::exception& e) {
            mensagem = e.what();
        }
        if (!mensagem.empty()) {
            ExibirMensagemPGWeb(mensagem, tmOperador, 5000);
            const std::string pinpad = ObterInfo(PWINFO_CNCPPMSG);
            if (!pinpad.empty()) {
                GravarLog("xPW_iPPDisplay( " + pinpad + " )", true);
                const int16_t r = reinterpret_cast<TPGWebTexto>(Funcao(fPPDisplay))(Ansi(pinpad).c_str());
                GravarLog("  " + PWRETParaString(r));
            }
            // Done while the transaction is still open, because EstornarTransacaoEmAndamento
            // returns at once after it has closed.
            EstornarTransacaoEmAndamento();
            // An exception may have come while resultado was still PWRET_OK. It is changed here,
            // so that a failed transaction does not return true.
            if (resultado == PWRET_OK) resultado = PWRET_INVCALL;
        }
    } catch (...) {
        // Even when the error handling itself fails, the results are collected and the transaction
        // is closed before the exception goes on; otherwise the next IniciarTransacao would be
        // refused.
        ObterDadosDaTransacao();
        dadosDaTransacao_.SetValueInfo(PWINFO_RET, std::to_string(resultado));
        DefinirEmTransacao(false);
        throw;
    }
    ObterDadosDaTransacao();
    // Set after the collection, which clears the list first and would drop the return code.
    dadosDaTransacao_.SetValueInfo(PWINFO_RET, std::to_string(resultado));
    DefinirEmTransacao(false);
    // The host refused this transaction because an earlier one is open. That one is settled after
    // this one has closed, and the call still returns false, so the caller must run the operation
    // again.
    if (resultado == PWRET_FROMHOSTPENDTRN) TratarTransacaoPendente();
    return resultado == PWRET_OK;
}

void TREZoTEFPGWebAPI::ValorEscapado(const char* buffer, std::string& v) {
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer); *p; ++p) {
        // Control characters and bytes above 127 are written as a backslash, an x and two hex
        // digits, which keeps every value on one line: a carriage return, 13, becomes \x0D. The
        // text is added to v without clearing it.
        if (*p < 32 || *p > 127) {
            v += "\\x";
            v += hex[*p >> 4];
            v += hex[*p & 15];
        } else {
            v += static_cast<char>(*p);
        }
    }
}

void TREZoTEFPGWebAPI::ObterDadosDaTransacao() {
    GravarLog("TREZoTEFPGWebAPI.ObterDadosDaTransacao");
    dadosDaTransacao_.Clear();
    std::string ocioso;
    {
        const auto getResult = reinterpret_cast<TPGWebGetResult>(Funcao(fGetResult));
        std::vector<char> buffer(TamanhoInfo + 1, '\0');
        for (const uint16_t codigo : CodigosPWINFO()) {
            // Codes outside the range of transaction data, and PWINFO_PPINFO, are not asked for.
            if (codigo < PWINFO_OPERATION || codigo > PWINFO_UNIQUEID || codigo == PWINFO_PPINFO) continue;
            buffer[0] = '\0';
            // A value the library does not have is left out, so ValueInfo finds no line for it.
            // This loop calls the library directly because ObterInfo would raise an error for some
            // codes and write more to the log.
            if (getResult(static_cast<int16_t>(codigo), buffer.data(), TamanhoInfo) != PWRET_OK) continue;
            buffer[TamanhoInfo] = '\0';
            std::string linha = std::to_string(codigo);
            linha += '=';
            const size_t inicio = linha.size();
            ValorEscapado(buffer.data(), linha);
            if (OnGravarLog) GravarLog("  " + PWINFOParaString(codigo) + linha.substr(inicio - 1));
            // Kept until all values have been read, since ProcessarTempoOcioso may call
            // PW_iIdleProc at once when the moment has already passed.
            if (codigo == PWINFO_IDLEPROCTIME) ocioso = linha.substr(inicio);
            dadosDaTransacao_.Add(std::move(linha));
        }
    }
    if (!ocioso.empty()) ProcessarTempoOcioso(ocioso);
}

void TREZoTEFPGWebAPI::FinalizarTransacao(uint32_t Status, const std::string& pszReqNum, const std::string& pszLocRef,
                                          const std::string& pszExtRef, const std::string& pszVirtMerch,
                                          const std::string& pszAuthSyst) {
    GravarLog("PW_iConfirmation( " + PWCNFParaString(Status) + ", " + pszReqNum + ", " + pszLocRef + ", " + pszExtRef +
              ", " + pszVirtMerch + ", " + pszAuthSyst + " ) ");
    LoadDLLFunctions();
    // Each converted string is a temporary that lives until the end of this full expression, so
    // the pointers stay valid during the call.
    const int16_t r = reinterpret_cast<TPGWebConfirmation>(Funcao(fConfirmation))(
        Status, Ansi(pszReqNum).c_str(), Ansi(pszLocRef).c_str(), Ansi(pszExtRef).c_str(), Ansi(pszVirtMerch).c_str(),
        Ansi(pszAuthSyst).c_str());
    GravarLog("  " + PWRETParaString(r));
    if (r == PWRET_OK) return;
    if (r == PWRET_NOTINST) LevantarErro("É necessário efetuar uma transação de Instalação");
    if (r == PWRET_DLLNOTINIT) LevantarErro("Biblioteca PGWebLib não foi inicializada");
    // The library no longer knows the transaction, or it was settled before. This gets its own
    // text so that it can be told from a failure in the communication.
    if (r == PWRET_INVALIDTRN)
        LevantarErro("A transação informada para confirmação não existe ou já foi confirmada anteriormente");
    LevantarUltimoRetorno();
    LevantarErro(PWRETParaString(r));
}

void TREZoTEFPGWebAPI::EstornarTransacaoEmAndamento() {
    GravarLog("TREZoTEFPGWebAPI.EstornarTransacaoEmAndamento");
    // Only a transaction that the library marks as needing confirmation is reversed. In the other
    // cases there is nothing to undo.
    if (!emTransacao_ || rtl::Trim(ObterInfo(PWINFO_CNFREQ)) != "1") return;
    auto info = [this](uint16_t c) { return rtl::Trim(ObterInfo(c)); };
    // The identifiers are read straight from the library, because dadosDaTransacao_ is filled only
    // later, after the loop has ended.
    const std::string reqNum = info(PWINFO_REQNUM), locRef = info(PWINFO_AUTLOCREF), extRef = info(PWINFO_AUTEXTREF),
                      virtMerch = info(PWINFO_VIRTMERCH), authSyst = info(PWINFO_AUTHSYST);
    FinalizarTransacao(PWCNF_REV_ABORT, reqNum, locRef, extRef, virtMerch, authSyst);
}

void TREZoTEFPGWebAPI::TratarTransacaoPendente() {
    auto valor = [this](uint16_t c) {
        std::string v = dadosDaTransacao_.ValueInfo(c);
        // The collected results are used first; the library is asked only for a value they do not
        // have.
        return v.empty() ? rtl::Trim(ObterInfo(c)) : v;
    };
    const std::string authSyst = valor(PWINFO_PNDAUTHSYST), virtMerch = valor(PWINFO_PNDVIRTMERCH),
                      reqNum = valor(PWINFO_PNDREQNUM), locRef = valor(PWINFO_PNDAUTLOCREF),
                      extRef = valor(PWINFO_PNDAUTEXTREF);
    // Confirmation is the default. A handler receives this status and may change it; without a
    // handler, ConfirmarTransacoesPendentesNoHost set to false turns it into a reversal.
    uint32_t status = PWCNF_CNF_MANU_AUT;
    if (OnAvaliarTransacaoPendente) OnAvaliarTransacaoPendente(status, reqNum, locRef, extRef, virtMerch, authSyst);
    else if (!ConfirmarTransacoesPendentesNoHost) status = PWCNF_REV_MANU_AUT;
    // A handler that sets the status to 0 leaves the transaction pending, and nothing is sent.
    if (status != 0) FinalizarTransacao(status, reqNum, locRef, extRef, virtMerch, authSyst);
}

// ---- data capture ------------------------------------------------------------------

int16_t TREZoTEFPGWebAPI::ObterDados(PW_GetData* registros, int16_t quantidade) {
    GravarLog("TREZoTEFPGWebAPI.ObterDados( " + std::to_string(quantidade) + " )");
    int16_t resultado = PWRET_OK;
    // Stops at the first record that does not end in PWRET_OK, so the records after a cancellation
    // are not shown to the user.
    for (int i = 0; resultado == PWRET_OK && i < quantidade; ++i) {
        PW_GetData& r = registros[i];
        LogarPW_GetData(r, i);
        // A record answered from the settings is complete: neither its previous message nor its
        // repeated captures are run.
        if (ObterDadoAutomatico(r)) continue;
        const std::string previa = rtl::Trim(Texto(r.szMsgPrevia));
        if (!previa.empty()) ExibirMensagemPGWeb(previa, tmOperador, 5000);
        // A count of 0 still means one capture, while a count of 2 runs the same record twice.
        const int vezes = std::max<int>(r.bNumeroCapturas, 1);
        for (int k = 0; k < vezes && resultado == PWRET_OK; ++k) {
            switch (r.bTipoDeDado) {
                case PWDAT_MENU: resultado = ObterDadoMenu(r); break;
                case PWDAT_TYPED:
                case PWDAT_USERAUTH: resultado = ObterDadoDigitado(r); break;
                case PWDAT_CARDINF: resultado = ObterDadoCartao(r, i); break;
                case PWDAT_PPENTRY: resultado = RealizarOperacaoPinPad(i, ppGetData); break;
                case PWDAT_PPENCPIN: resultado = RealizarOperacaoPinPad(i, ppGetPIN); break;
                case PWDAT_CARDOFF: resultado = RealizarOperacaoPinPad(i, ppGoOnChip); break;
                case PWDAT_CARDONL: resultado = RealizarOperacaoPinPad(i, ppFinishChip); break;
                case PWDAT_PPCONF: resultado = RealizarOperacaoPinPad(i, ppConfirmData); break;
                case PWDAT_BARCODE: resultado = ObterDadoCodigoBarras(r); break;
                case PWDAT_PPREMCRD:
                    // The request to remove the card is shown only if a PIN pad operation has run
                    // since the transaction began executing.
                    if (usouPinPad_) {
                        ExibirMensagemPGWeb("REMOVER O CARTAO", tmTodas, -1);
                        usouPinPad_ = false;
                    }
                    resultado = RealizarOperacaoPinPad(i, ppRemoveCard);
                    break;
                case PWDAT_PPGENCMD: resultado = RealizarOperacaoPinPad(i, ppGenericCMD); break;
                case PWDAT_PPDATAPOSCNF: resultado = RealizarOperacaoPinPad(i, ppDataConfirmation); break;
                case PWDAT_TSTKEY: resultado = RealizarOperacaoPinPad(i, ppTestKey); break;
                case PWDAT_DSPCHECKOUT: resultado = ExibirCheckout(r); break;
                case PWDAT_DSPQRCODE: {
                    const std::string qr = ObterInfo(PWINFO_AUTHPOSQRCODE);
                    // The library may send the same record again while it waits for the payment,
                    // so the code is passed to the host only when it differs from the one on
                    // display.
                    if (qr != ultimoQRCode_) {
                        ultimoQRCode_ = qr;
                        ExibirQRCodePGWeb(qr);
                    }
                    resultado = ExibirCheckout(r);
                    break;
                }
                case 0: break;
                default: LevantarErro("Não sei tratar Tipo de Dado: " + std::to_string(r.bTipoDeDado));
            }
        }
    }
    return resultado;
}

bool TREZoTEFPGWebAPI::ObterDadoAutomatico(const PW_GetData& r) {
    // Only menus and typed data can be answered in advance. Cards and PIN pad operations always go
    // through their own capture.
    if (r.bTipoDeDado != PWDAT_MENU && r.bTipoDeDado != PWDAT_TYPED && r.bTipoDeDado != PWDAT_USERAUTH) return false;
    const uint16_t codigo = r.wIdentificador;
    std::string resposta;
    bool achou = false;
    for (const auto& linha : parametrosAdicionais_.Strings()) {
        std::string chave, valor;
        const bool par = SepararChaveValor(linha, chave, valor);
        long n = -1;
        if (!par || !NumeroNaoNegativo(chave, n)) {
            // A line that names this code but cannot be read is refused.
            if (rtl::Trim(chave.empty() ? linha : chave) == std::to_string(codigo))
                LevantarErro("ParametrosAdicionais: Valor " + linha + " é inválido para " + PWINFOParaString(codigo));
            continue;
        }
        if (n == codigo) {
            resposta = valor;
            achou = true;
            // The first matching line wins; later lines with the same code are not read.
            break;
        }
    }
    // A line given by the application takes precedence over the settings below.
    if (!achou) {
        switch (codigo) {
            case PWINFO_POSID: resposta = pontoCaptura_; break;
            case PWINFO_DESTTCPIP:
                if (!enderecoIP_.empty()) {
                    // The default port is stored in the setting itself, so later reads of it see
                    // this value.
                    if (portaTCP_.empty()) portaTCP_ = "17502";
                    resposta = enderecoIP_ + ":" + portaTCP_;
                }
                break;
            case PWINFO_MERCHCNPJCPF: resposta = rtl::SomenteNumeros(cnpjEstabelecimento_); break;
            case PWINFO_MERCHNAMEPDC: resposta = nomeEstabelecimento_; break;
            case PWINFO_USINGPINPAD: resposta = PortaPinPad >= 0 ? "1" : "0"; break;
            case PWINFO_PPCOMMPORT: resposta = std::to_string(PortaPinPad); break;
            default: break;
        }
    }
    // Without a value the record is left to the normal capture, so an unset setting leads to a
    // question and not to an empty parameter.
    if (resposta.empty()) return false;
    GravarLog("  ParametrosAdicionais");
    if (r.bNumOpcoesMenu > 0) {
        bool valido = false;
        // For a menu the prepared answer must equal one of the option values, not its text or
        // position. Checking it here names the wrong setting in the error.
        for (int k = 0; k < std::min<int>(r.bNumOpcoesMenu, 40) && !valido; ++k)
            valido = Texto(r.vszValorMenu[k]) == resposta;
        if (!valido)
            LevantarErro("ParametrosAdicionais: Valor " + resposta + " é inválido para " + PWINFOParaString(codigo));
    }
    AdicionarParametro(codigo, resposta);
    return true;
}

int16_t TREZoTEFPGWebAPI::ObterDadoMenu(const PW_GetData& r) {
    const int n = std::min<int>(r.bNumOpcoesMenu, 40);
    std::vector<std::string> opcoes;
    opcoes.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // Shown to the user with shortcuts as "1 - " and the text, counted from 1, while the
        // selected index is counted from 0.
        std::string t = rtl::Trim(Texto(r.vszTextoMenu[k]));
        if (r.bTeclasDeAtalho == 1) t = std::to_string(k + 1) + " - " + t;
        opcoes.push_back(std::move(t));
    }
    // The library's suggested option is passed in, so a handler that leaves the number alone
    // selects it.
    int32_t selecionado = r.bItemInicial;
    bool cancelado = false;
    const std::string titulo = Texto(r.szPrompt);
    GravarLog("  OnExibeMenu( " + titulo + " )", true);
    OnExibeMenu(rtl::Trim(titulo), opcoes, selecionado, cancelado);
    GravarLog("    Resposta: " + std::to_string(selecionado) + ", Cancelado: " + Booleano(cancelado));
    // An index outside the menu counts as a cancellation, which also protects the array access
    // below.
    if (cancelado || selecionado < 0 || selecionado >= r.bNumOpcoesMenu) return PWRET_CANCEL;
    // The library expects the option's value, not the text the user saw.
    AdicionarParametro(r.wIdentificador, Texto(r.vszValorMenu[selecionado]));
    return PWRET_OK;
}

TREZoTEFPGWebAPIDefinicaoCampo TREZoTEFPGWebAPI::PreencherDefinicaoCampo(const PW_GetData& r) const {
    TREZoTEFPGWebAPIDefinicaoCampo d;
    d.Titulo = rtl::Trim(Texto(r.szPrompt));
    d.MascaraDeCaptura = rtl::Trim(Texto(r.szMascaraDeCaptura));
    // Codes above the known range are brought back into it: entry types are limited to 7, and an
    // unknown validation becomes 0.
    d.TiposEntradaPermitidos = std::min<uint8_t>(r.bTiposEntradaPermitidos, 7);
    d.TamanhoMinimo = r.bTamanhoMinimo;
    d.TamanhoMaximo = r.bTamanhoMaximo;
    d.ValorMinimo = r.ulValorMinimo;
    d.ValorMaximo = r.ulValorMaximo;
    d.OcultarDadosDigitados = r.bOcultarDadosDigitados == 1;
    d.ValidacaoDado = r.bValidacaoDado > 6 ? 0 : r.bValidacaoDado;
    d.AceitaNulo = r.bAceitaNulo == 1;
    d.ValorInicial = rtl::Trim(Texto(r.szValorInicial));
    d.bTeclasDeAtalho = r.bTeclasDeAtalho == 1;
    d.MsgValidacao = rtl::Trim(Texto(r.szMsgValidacao));
    d.MsgConfirmacao = rtl::Trim(Texto(r.szMsgConfirmacao));
    d.MsgDadoMaior = rtl::Trim(Texto(r.szMsgDadoMaior));
    d.MsgDadoMenor = rtl::Trim(Texto(r.szMsgDadoMenor));
    d.TipoEntradaCodigoBarras = r.bTipoEntradaCodigoBarras;
    d.OmiteMsgAlerta = r.bOmiteMsgAlerta == 1;
    // For these identifiers the record's own validation code is replaced, so the host can tell an
    // instalment count or a password from ordinary input. Passwords are also hidden, whatever the
    // record says.
    switch (r.wIdentificador) {
        case PWINFO_INSTALLMENTS: d.ValidacaoDado = ValidacaoParcelas; break;
        case PWINFO_AUTHMNGTUSER:
        case PWINFO_AUTHTECHUSER: {
            const bool gerente = r.wIdentificador == PWINFO_AUTHMNGTUSER;
            d.ValidacaoDado = gerente ? ValidacaoSenhaGerente : ValidacaoSenhaTecnica;
            d.TiposEntradaPermitidos = 7;
            d.OcultarDadosDigitados = true;
            if (d.Titulo.empty()) d.Titulo = gerente ? "INFORME A SENHA DO GERENTE" : "INFORME A SENHA TÉCNICA";
            break;
        }
        default: break;
    }
    return d;
}

bool TREZoTEFPGWebAPI::ObterCampo(const PW_GetData& r, std::string& resposta) {
    TREZoTEFPGWebAPIDefinicaoCampo d = PreencherDefinicaoCampo(r);
    resposta = d.ValorInicial;
    std::string primeira;
    bool temPrimeira = false;
    bool validado = false, cancelado = false;
    // A handler may accept the answer by setting validado, and then no check is made here. If it
    // leaves both flags false, the answer is checked below and the question is repeated until it
    // passes or is cancelled.
    while (!validado && !cancelado) {
        GravarLog("  OnObtemCampo");
        OnObtemCampo(d, resposta, validado, cancelado);
        GravarLog("    Resposta: " + (Secreto(r, d) ? Oculto(resposta) : resposta) + ", Valido: " + Booleano(validado) +
                  ", Cancelado: " + Booleano(cancelado));
        if (validado || cancelado) break;
        resposta = rtl::Trim(resposta);
        std::string texto;
        // Double typing takes two rounds: the first answer is stored and the title changes to the
        // confirmation text, then the second answer is compared with the first.
        if (d.ValidacaoDado == PWVAL_DuplaDigitacao) {
            if (!temPrimeira) {
                primeira = resposta;
                temPrimeira = true;
                d.Titulo = rtl::Trim(Texto(r.szMsgConfirmacao));
                resposta = d.ValorInicial;
                continue;
            }
            if (resposta != primeira) texto = d.MsgValidacao.empty() ? "Os valores digitados não conferem" : d.MsgValidacao;
        } else {
            texto = ValidarRespostaCampo(resposta, d);
        }
        // An empty text is the sign that the answer is valid, so a failed check must produce a
        // message.
        validado = texto.empty();
        if (!validado && !d.OmiteMsgAlerta) ExibirMensagemPGWeb(texto, tmOperador, 5000);
    }
    return !cancelado;
}

// Returns an empty string for a valid answer and the message to show otherwise. For the
// digit-based checks it also reduces AResposta to its digits, so "12/27" is sent on as "1227".
std::string TREZoTEFPGWebAPI::ValidarRespostaCampo(std::string& AResposta, const TREZoTEFPGWebAPIDefinicaoCampo& d) {
    std::string texto = rtl::Trim(d.MsgValidacao);
    bool valido = true;
    if (d.ValidacaoDado >= PWVAL_Modulo10 && d.ValidacaoDado <= PWVAL_DDMMAA) {
        AResposta = rtl::SomenteNumeros(AResposta);
        const std::string& a = AResposta;
        switch (d.ValidacaoDado) {
            case PWVAL_Modulo10: valido = Modulo10Valido(a); break;
            case PWVAL_CPF_CNPJ: valido = !a.empty() && rtl::ValidarCNPJouCPF(a); break;
            case PWVAL_MMAA:
                // "1227" is read as month 12 of 2027, with day 1 added only to form a complete
                // date.
                valido = a.size() == 4 && DataValida(2000 + std::atoi(a.substr(2, 2).c_str()),
                                                     std::atoi(a.substr(0, 2).c_str()), 1);
                break;
            default:
                // Day, month and two-digit year, with the current century: "310125" becomes 31
                // January 2025, while "310225" fails because February has no day 31.
                valido = a.size() == 6 &&
                         DataValida(rtl::YearOf(Agora()) / 100 * 100 + std::atoi(a.substr(4, 2).c_str()),
                                    std::atoi(a.substr(2, 2).c_str()), std::atoi(a.substr(0, 2).c_str()));
                break;
        }
        // A failed check needs a text of its own when the library gave none.
        if (!valido && texto.empty()) texto = "Valor inválido";
    } else {
        valido = !(d.ValidacaoDado == PWVAL_NaoVazio && AResposta.empty());
        if (!valido && texto.empty()) texto = "Valor não pode ser vazio";
        if (valido && d.TiposEntradaPermitidos == PWTYP_Numerico) {
            long long n = -1;
            // Up to 18 digits fit a 64-bit integer. Empty, longer or non-numeric input keeps n at
            // -1, which falls below any minimum other than 0.
            if (!AResposta.empty() && AResposta.size() <= 18 && rtl::IsDigits(AResposta)) n = std::atoll(AResposta.c_str());
            // A limit of 0 means no limit. With a minimum of 100, the answer "50" fails and gets
            // the text for a value that is too small.
            if (d.ValorMaximo != 0 && n > static_cast<long long>(d.ValorMaximo)) {
                texto = rtl::Trim(d.MsgDadoMaior);
                valido = false;
            } else if (d.ValorMinimo != 0 && n < static_cast<long long>(d.ValorMinimo)) {
                texto = rtl::Trim(d.MsgDadoMenor);
                valido = false;
            }
            // A text is needed here, because returning an empty one would make the caller accept
            // the rejected value.
            if (!valido && texto.empty()) texto = "Valor fora dos limites";
        }
    }
    return valido ? std::string() : texto;
}

int16_t TREZoTEFPGWebAPI::ObterDadoDigitado(const PW_GetData& r) {
    std::string resposta;
    if (!ObterCampo(r, resposta)) return PWRET_CANCEL;
    // A handler may have accepted the answer with its punctuation, so the document number is
    // reduced to digits before it is sent.
    if (r.wIdentificador == PWINFO_MERCHCNPJCPF) resposta = rtl::SomenteNumeros(resposta);
    AdicionarParametro(r.wIdentificador, resposta, Secreto(r, PreencherDefinicaoCampo(r)));
    return PWRET_OK;
}

int16_t TREZoTEFPGWebAPI::ObterDadoCodigoBarras(const PW_GetData& r) {
    std::string resposta;
    if (!ObterCampo(r, resposta)) return PWRET_CANCEL;
    AdicionarParametro(PWINFO_BARCODE, resposta);
    // The way the code was entered goes as a second parameter. It is taken from the record as the
    // library sent it, not from what the user did.
    AdicionarParametro(PWINFO_BARCODENTMODE, std::to_string(r.bTipoEntradaCodigoBarras));
    return PWRET_OK;
}

int16_t TREZoTEFPGWebAPI::ObterDadoCartao(PW_GetData& r, int i) {
    // Type 1 goes straight to typing, and the other types start at the PIN pad. Type 2 does not
    // offer typing after a cancelled reading, though a fallback reported by the library leads to
    // typing in any case.
    if (r.ulTipoEntradaCartao == 1) return ObterDadoCartaoDigitado(r);
    const int16_t res = RealizarOperacaoPinPad(i, ppGetCard);
    if (res == PWRET_FALLBACK ||
        (r.ulTipoEntradaCartao != 2 && res == PWRET_CANCEL && PerguntarCartaoDigitadoAposCancelarLeitura))
        return ObterDadoCartaoDigitado(r);
    return res;
}

int16_t TREZoTEFPGWebAPI::ObterDadoCartaoDigitado(PW_GetData& r) {
    // A record without entry types would leave the host with nothing to accept, so it is given
    // type 1 before the field is built.
    if (r.bTiposEntradaPermitidos == 0) r.bTiposEntradaPermitidos = 1;
    std::string resposta;
    if (!ObterCampo(r, resposta)) return PWRET_CANCEL;
    AdicionarParametro(PWINFO_CARDFULLPAN, resposta);
    // The expiry date is asked for only when this field is 0.
    if (r.bCapturarDataVencCartao != 0) return PWRET_OK;
    // The same record is rewritten to ask the second question. Its type stays unchanged, so
    // Secreto still hides the answer in the log.
    Escrever(r.szPrompt, "VENCIMENTO CARTAO");
    Escrever(r.szMascaraDeCaptura, "@@/@@");
    r.bValidacaoDado = PWVAL_MMAA;
    // Without this the date field would open with the initial value meant for the card number.
    r.szValorInicial[0] = '\0';
    if (!ObterCampo(r, resposta)) return PWRET_CANCEL;
    AdicionarParametro(PWINFO_CARDEXPDATE, resposta);
    return PWRET_OK;
}

int16_t TREZoTEFPGWebAPI::RealizarOperacaoPinPad(int i, TREZoTEFPGWebAPIOperacaoPinPad op) {
    usouPinPad_ = true;
    // If an optional function is absent, nothing is called and this value stays, so the operation
    // ends as cancelled unless the library has a message to raise.
    int16_t r = PWRET_CANCEL;
    const uint16_t indice = static_cast<uint16_t>(i);
    // The library identifies the capture by the record's position in the array it filled, so i
    // must be that index and not a count of its own.
    auto chamar = [&](int f) {
        GravarLog(std::string(FuncoesPGWeb[f].nome) + "( " + std::to_string(i) + " )");
        r = reinterpret_cast<TPGWebIndice>(Funcao(f))(indice);
    };
    switch (op) {
        case ppGetCard: chamar(fPPGetCard); break;
        case ppGetPIN: chamar(fPPGetPIN); break;
        case ppGetData: chamar(fPPGetData); break;
        case ppGoOnChip: chamar(fPPGoOnChip); break;
        case ppFinishChip: chamar(fPPFinishChip); break;
        case ppConfirmData: chamar(fPPConfirmData); break;
        case ppGenericCMD: chamar(fPPGenericCMD); break;
        case ppDataConfirmation:
            if (Funcao(fPPDataConfirmation)) chamar(fPPDataConfirmation);
            break;
        case ppTestKey:
            if (Funcao(fPPTestKey)) chamar(fPPTestKey);
            break;
        case ppRemoveCard:
            GravarLog("PW_iPPRemoveCard");
            // Removing the card concerns the device and no record, so this function takes no
            // index.
            r = reinterpret_cast<TPGWebSemArgumentos>(Funcao(fPPRemoveCard))();
            break;
        default: LevantarErro("Parâmetros obrigatórios não informados");
    }
    GravarLog("  " + PWRETParaString(r));
    // PWRET_OK means only that the operation has started; its outcome comes from the event loop.
    if (r == PWRET_OK) return AguardarOperacaoPinPad(op);
    if (r == PWRET_INVPARAM)
        LevantarErro("O valor de uiIndex informado não corresponde a uma captura de dados deste tipo.");
    if (r == PWRET_DLLNOTINIT) LevantarErro("Biblioteca PGWebLib não foi inicializada");
    // Raises the library's text if there is one; otherwise the code is returned and ends the
    // transaction's loop.
    LevantarUltimoRetorno();
    return r;
}

int16_t TREZoTEFPGWebAPI::AguardarOperacaoPinPad(TREZoTEFPGWebAPIOperacaoPinPad op) {
    int16_t resultado = PWRET_CANCEL;
    bool cancelar = false;
    std::vector<char> buffer(TamanhoDisplay + 1, '\0');
    const auto eventLoop = reinterpret_cast<TPGWebBuffer>(Funcao(fPPEventLoop));
    while (!cancelar) {
        GravarLog("PW_iPPEventLoop");
        // Cleared on every round, so that a text from the last one cannot be shown again.
        buffer.assign(buffer.size(), '\0');
        const int16_t r = eventLoop(buffer.data(), TamanhoDisplay);
        GravarLog("  " + PWRETParaString(r));
        // These four codes end the operation and go back to the caller, where PWRET_FALLBACK can
        // lead to typing the card.
        if (r == PWRET_OK || r == PWRET_CANCEL || r == PWRET_TIMEOUT || r == PWRET_FALLBACK) {
            resultado = r;
            break;
        }
        if (r == PWRET_DISPLAY) ExibirMensagemPGWeb(DeAnsi(buffer.data(), TamanhoDisplay), tmTodas, -1);
        else if (r == PWRET_NOTHING) Dormir(300);
        else if (r == PWRET_INVCALL) LevantarErro("Não há captura de dados no PIN-pad em curso.");
        else if (r == PWRET_DLLNOTINIT) LevantarErro("Biblioteca PGWebLib não foi inicializada");
        else if (r == PWRET_PPCOMERR) LevantarErro("Falha na comunicação com o PIN-pad.");
        else {
            LevantarUltimoRetorno();
            LevantarErro(PWRETParaString(r));
        }
        // The host is asked after every round that did not finish, which gives it a chance to keep
        // its screen alive or to cancel.
        AguardarPinPad(op, cancelar);
    }
    // The device is still waiting when the host cancels, so the operation must be aborted in the
    // library too.
    if (cancelar) resultado = AbortarTransacao();
    return resultado;
}

void TREZoTEFPGWebAPI::AguardarPinPad(TREZoTEFPGWebAPIOperacaoPinPad op, bool& cancelar) {
    // Reset before the call, so a handler that does nothing lets the operation go on.
    cancelar = false;
    GravarLog("  OnAguardaPinPad( " + NomeOperacaoPinPad(op) + " )");
    OnAguardaPinPad(op, cancelar);
    GravarLog("    Cancelado: " + Booleano(cancelar));
}

int16_t TREZoTEFPGWebAPI::ExibirCheckout(const PW_GetData& r) {
    const std::string prompt = rtl::Trim(Texto(r.szPrompt));
    if (!prompt.empty()) ExibirMensagemPGWeb(prompt, tmCliente, -1);
    bool cancelar = false;
    // The host's event is called once for each record. The repetition comes from the library
    // sending the record again, which lets the user cancel while a QR code is on display.
    AguardarPinPad(ppLerQRCode, cancelar);
    if (cancelar) return AbortarTransacao();
    // The record must be answered even though nothing was typed, so that the library can go on
    // with the transaction.
    AdicionarParametro(r.wIdentificador, {});
    return PWRET_OK;
}

void TREZoTEFPGWebAPI::ExibirQRCodePGWeb(const std::string& dados) {
    GravarLog("  OnExibeQRCode( " + dados + " )");
    if (OnExibeQRCode) OnExibeQRCode(dados);
}

void TREZoTEFPGWebAPI::LogarPW_GetData(const PW_GetData& r, int i) {
    auto texto = [](const std::string& t) { return TraduzirControles(t); };
    std::string s = " PW_GetData: " + std::to_string(i);
    // Every field is appended to one string, so the record reaches the log in a single call and
    // other entries cannot fall between its lines.
    auto linha = [&s](const std::string& nome, const std::string& valor) { s += "\r\n  " + nome + ": " + valor; };
    linha("wIdentificador", PWINFOParaString(r.wIdentificador));
    linha("bTipoDeDado", PWDATParaString(r.bTipoDeDado));
    linha("szPrompt", texto(Texto(r.szPrompt)));
    linha("bNumOpcoesMenu", std::to_string(r.bNumOpcoesMenu));
    // The count comes from the library, so it is limited to 40 options, as it is in the capture
    // methods.
    for (int k = 0; k < std::min<int>(r.bNumOpcoesMenu, 40); ++k) {
        linha("vszTextoMenu_" + std::to_string(k), texto(Texto(r.vszTextoMenu[k])));
        linha("vszValorMenu_" + std::to_string(k), texto(Texto(r.vszValorMenu[k])));
    }
    linha("szMascaraDeCaptura", texto(Texto(r.szMascaraDeCaptura)));
    linha("bTiposEntradaPermitidos", PWTYPParaString(r.bTiposEntradaPermitidos));
    linha("bTamanhoMinimo", std::to_string(r.bTamanhoMinimo));
    linha("bTamanhoMaximo", std::to_string(r.bTamanhoMaximo));
    linha("ulValorMinimo", std::to_string(r.ulValorMinimo));
    linha("ulValorMaximo", std::to_string(r.ulValorMaximo));
    linha("bOcultarDadosDigitados", std::to_string(r.bOcultarDadosDigitados));
    linha("bValidacaoDado", PWVALParaString(r.bValidacaoDado));
    linha("bAceitaNulo", std::to_string(r.bAceitaNulo));
    linha("szValorInicial", texto(Texto(r.szValorInicial)));
    linha("bTeclasDeAtalho", std::to_string(r.bTeclasDeAtalho));
    linha("szMsgValidacao", texto(Texto(r.szMsgValidacao)));
    linha("szMsgConfirmacao", texto(Texto(r.szMsgConfirmacao)));
    linha("szMsgDadoMaior", texto(Texto(r.szMsgDadoMaior)));
    linha("szMsgDadoMenor", texto(Texto(r.szMsgDadoMenor)));
    linha("bCapturarDataVencCartao", std::to_string(r.bCapturarDataVencCartao));
    linha("ulTipoEntradaCartao", std::to_string(r.ulTipoEntradaCartao));
    linha("bItemInicial", std::to_string(r.bItemInicial));
    linha("bNumeroCapturas", std::to_string(r.bNumeroCapturas));
    linha("szMsgPrevia", texto(Texto(r.szMsgPrevia)));
    linha("bTipoEntradaCodigoBarras", std::to_string(r.bTipoEntradaCodigoBarras));
    linha("bOmiteMsgAlerta", std::to_string(r.bOmiteMsgAlerta));
    linha("bIniciaPelaEsquerda", std::to_string(r.bIniciaPelaEsquerda));
    linha("bNotificarCancelamento", std::to_string(r.bNotificarCancelamento));
    linha("bAlinhaPelaDireita", std::to_string(r.bAlinhaPelaDireita));
    GravarLog(s);
}

}  // namespace quarv::tef
