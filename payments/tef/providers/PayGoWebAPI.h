/*
 * Holds one client library and its dialogue behind a single object that the host configures,
 * starts and answers. Settings and events are stored first; Inicializar then readies the library,
 * and IniciarTransacao, ExecutarTransacao and FinalizarTransacao mark the stages of a transaction.
 * ObterDados receives an array of capture requests, the private ObterDado methods each take a
 * single request, and the events hand the host's answers back through reference parameters. The
 * methods share the loaded, initialised and in-transaction flags, two parameter lists and a table
 * of function pointers.
 */
#pragma once
// The binding to the PayGo Web client library ("PGWebLib.dll"): where the
// library is found, its functions, its start and shut-down, reading its
// information and adding transaction parameters, the idle processing it
// asks for, the PIN-pad calls; the transaction dialogue (open, execute with
// the data capture the library asks for, read the information, confirm or
// reverse, settle a pending transaction). Every call is logged under the
// library's symbolic names. All of it runs on the main thread; the host
// answers the dialogue through the events.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "payments/tef/TEFComum.h"
#include "payments/tef/providers/PayGoWebCodigos.h"
#include "payments/tef/providers/PayGoWebRegistro.h"
#include "platform/os/Biblioteca.h"

namespace ui {
// The name alone is enough here because the class holds the timer by pointer. The source that
// defines the destructor needs the full type, since unique_ptr deletes the timer there.
class TTimer;
}

namespace quarv::tef {

// Unscoped, like the two enums below, so the enumerators land directly in quarv::tef; the qre, tm
// and pp prefixes keep them from clashing.
enum TREZoTEFPGWebAPIExibicaoQRCode { qreNaoSuportado, qreAuto, qreExibirNoPinPad, qreExibirNoCheckOut };
enum TREZoTEFPGWebAPITerminalMensagem { tmTodas, tmOperador, tmCliente };
// Values follow position, from ppGetCard = 0 to ppLerQRCode = 14, so an entry inserted in the
// middle renumbers all that follow. ppConfirmData (5) and ppDataConfirmation (7) are two different
// operations despite their names.
enum TREZoTEFPGWebAPIOperacaoPinPad {
    ppGetCard, ppGetPIN, ppGetData, ppGoOnChip, ppFinishChip, ppConfirmData, ppGenericCMD, ppDataConfirmation,
    ppDisplay, ppGetUserData, ppWaitEvent, ppRemoveCard, ppGetPINBlock, ppTestKey, ppLerQRCode
};
std::string NomeTerminalMensagem(TREZoTEFPGWebAPITerminalMensagem t);
std::string NomeOperacaoPinPad(TREZoTEFPGWebAPIOperacaoPinPad o);

// Our own validations beside the library's.
inline constexpr uint8_t ValidacaoSenhaGerente = 100;
// The three values 100 to 102 lie well above the PWVAL codes, which end at 6, so both sets fit the
// one uint8_t ValidacaoDado without overlapping.
inline constexpr uint8_t ValidacaoSenhaTecnica = 101;
inline constexpr uint8_t ValidacaoParcelas = 102;

// A typed field as the host gets it.
struct TREZoTEFPGWebAPIDefinicaoCampo {
    std::string Titulo;
    std::string MascaraDeCaptura;
    uint8_t TiposEntradaPermitidos = 0;
    // The length limits are signed while the value limits below are unsigned. Comparing an int32_t
    // with a uint32_t converts the signed side, so -1 would count as 4294967295.
    int32_t TamanhoMinimo = 0;
    int32_t TamanhoMaximo = 0;
    uint32_t ValorMinimo = 0;
    uint32_t ValorMaximo = 0;
    bool OcultarDadosDigitados = false;
    // The default 0 equals PWVAL_Nenhuma, so a definition left untouched asks for no validation.
    uint8_t ValidacaoDado = 0;
    bool AceitaNulo = false;
    std::string ValorInicial;
    bool bTeclasDeAtalho = false;
    std::string MsgValidacao, MsgConfirmacao, MsgDadoMaior, MsgDadoMenor;
    uint8_t TipoEntradaCodigoBarras = 0;
    bool OmiteMsgAlerta = false;
};

using TREZoTEFPGWebAPIGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
using TREZoTEFPGWebAPIExibeMenu = std::function<void(const std::string& Titulo, const std::vector<std::string>& Opcoes,
                                                     int32_t& ItemSelecionado, bool& Cancelado)>;
using TREZoTEFPGWebAPIObtemCampo = std::function<void(const TREZoTEFPGWebAPIDefinicaoCampo& DefinicaoCampo,
                                                      std::string& Resposta, bool& Validado, bool& Cancelado)>;
using TREZoTEFPGWebAPIExibeMensagem = std::function<void(const std::string& Mensagem,
                                                         TREZoTEFPGWebAPITerminalMensagem Terminal,
                                                         int32_t MilissegundosExibicao)>;
using TREZoTEFPGWebAPIExibeQRCode = std::function<void(const std::string& Dados)>;
using TREZoTEFPGWebAPIAguardaPinPad = std::function<void(TREZoTEFPGWebAPIOperacaoPinPad OperacaoPinPad, bool& Cancelar)>;
using TREZoTEFPGWebAPIAvaliarTransacaoPendente =
    std::function<void(uint32_t& Status, const std::string& pszReqNum, const std::string& pszLocRef,
                       const std::string& pszExtRef, const std::string& pszVirtMerch, const std::string& pszAuthSyst)>;

// Meant to live as one long-lived object: it owns the library handle, the idle timer and the
// capture buffer, and its events are called from inside its own methods.
class TREZoTEFPGWebAPI {
public:
    static constexpr const char* NomeBiblioteca = "PGWebLib.dll";
    // Each group is padded to four digits, so two versions in this form sort correctly even as
    // plain text: "0004.0000.0082.0003" comes before "0004.0000.0100.0000". Without the padding
    // "82" would sort after "100".
    static constexpr const char* VersaoMinima = "0004.0000.0082.0003";
    static constexpr const char* VarPathPGWebLib = "PathPGWebLib";

    TREZoTEFPGWebAPI();
    ~TREZoTEFPGWebAPI();
    // Copying is ruled out because the timer, the buffer and the library handle have one owner.
    // Declaring these also suppresses the implicit moves, so the object keeps its address for
    // life.
    TREZoTEFPGWebAPI(const TREZoTEFPGWebAPI&) = delete;
    TREZoTEFPGWebAPI& operator=(const TREZoTEFPGWebAPI&) = delete;

    // ---- settings ----
    const std::string& PathLib() const { return pathLib_; }
    void SetPathLib(const std::string& v);
    const std::string& DiretorioTrabalho() const { return diretorioTrabalho_; }
    void SetDiretorioTrabalho(const std::string& v);
    bool IsDebug() const { return isDebug_; }
    void SetIsDebug(bool v);
    // A plain public field, like those from PortaPinPad down: assigning it runs no code here,
    // unlike the Set methods, so a change counts only from the next time the value is read.
    bool AtualizaPGWebLibAutomaticamente = true;
    const std::string& SoftwareHouse() const { return softwareHouse_; }
    void SetSoftwareHouse(const std::string& v);
    const std::string& NomeAplicacao() const { return nomeAplicacao_; }
    void SetNomeAplicacao(const std::string& v);
    const std::string& VersaoAplicacao() const { return versaoAplicacao_; }
    void SetVersaoAplicacao(const std::string& v);
    const std::string& NomeEstabelecimento() const { return nomeEstabelecimento_; }
    void SetNomeEstabelecimento(const std::string& v);
    const std::string& CNPJEstabelecimento() const { return cnpjEstabelecimento_; }
    void SetCNPJEstabelecimento(const std::string& v);
    const std::string& PontoCaptura() const { return pontoCaptura_; }
    void SetPontoCaptura(const std::string& v);
    const std::string& EnderecoIP() const { return enderecoIP_; }
    void SetEnderecoIP(const std::string& v);
    const std::string& PortaTCP() const { return portaTCP_; }
    void SetPortaTCP(const std::string& v);
    int32_t PortaPinPad = 0;
    bool SuportaSaque = false;
    bool SuportaDesconto = false;
    bool ImprimeViaClienteReduzida = false;
    bool SuportaViasDiferenciadas = true;
    bool UtilizaSaldoTotalVoucher = false;
    bool RemocaoCartaoPinPad = false;
    bool ExibeMensagemCheckout = true;
    TREZoTEFPGWebAPIExibicaoQRCode ExibicaoQRCode = qreAuto;
    bool ConfirmarTransacoesPendentesNoHost = true;
    bool PerguntarCartaoDigitadoAposCancelarLeitura = false;

    // ---- events ----
    TREZoTEFPGWebAPIGravarLog OnGravarLog;
    // An event is an empty std::function until the host assigns it, and calling an empty one
    // throws std::bad_function_call, so test it before the call.
    TREZoTEFPGWebAPIExibeMenu OnExibeMenu;
    TREZoTEFPGWebAPIObtemCampo OnObtemCampo;
    TREZoTEFPGWebAPIExibeMensagem OnExibeMensagem;
    TREZoTEFPGWebAPIExibeQRCode OnExibeQRCode;
    TREZoTEFPGWebAPIAguardaPinPad OnAguardaPinPad;
    // Status comes in by reference, so the host's decision is written there. The five texts have
    // the same order as in FinalizarTransacao and can be passed straight on.
    TREZoTEFPGWebAPIAvaliarTransacaoPendente OnAvaliarTransacaoPendente;

    // ---- state ----
    bool Carregada() const { return carregada_; }
    bool Inicializada() const { return inicializada_; }
    void SetInicializada(bool v);
    bool EmTransacao() const { return emTransacao_; }
    TREZoTEFParametros& DadosDaTransacao() { return dadosDaTransacao_; }
    // Returns the member itself, not a copy, as DadosDaTransacao does: what the caller changes
    // through it changes this object's own list.
    TREZoTEFParametros& ParametrosAdicionais() { return parametrosAdicionais_; }
    // The full name the library is loaded by.
    std::string LibFullName();

    // ---- binding ----
    void Inicializar();
    void DesInicializar();
    std::string ObterInfo(uint16_t iINFO);
    void GravarLog(const std::string& AString, bool Traduz = false);
    void AdicionarParametro(uint16_t iINFO, const std::string& AValor);
    void AdicionarParametro(const std::string& AKeyValueStr);
    int16_t AbortarTransacao();
    void ExibirMensagemPinPad(const std::string& MsgPinPad);
    // The timeout is in seconds, whereas Dormir and OnExibeMensagem count milliseconds: five
    // seconds is 5 here and 5000 there. The lengths are uint8_t, so neither can exceed 255.
    std::string ObterDadoPinPad(uint16_t iMessageId, uint8_t MinLen, uint8_t MaxLen, int16_t TimeOutSec);
    std::string VersaoLib();
    uint8_t VerificarPresencaPinPad();
    static std::string GetVarPathPGWebLib() { return VarPathPGWebLib; }
    std::string GetPathPGWebLib() const;
    bool SetPathPGWebLib(const std::string& APathLib);
    bool GetPGWebLibAtualiza() const;
    bool SetPGWebLibPermiteAtualiza(bool PermiteAtualizacao);
    // The idle call the library asks for: with a value ("YYMMDDhhnnss") it
    // is scheduled at once; without, only when the stored time was reached.
    void ProcessarTempoOcioso(const std::string& valor = {});
    // When the next idle call is due (0: none scheduled).
    rtl::TDateTime ProximoTempoOcioso() const { return proximoOcioso_; }

    // ---- transaction ----
    void IniciarTransacao(uint8_t iOPER, const std::vector<std::string>* ParametrosAdicionaisTransacao = nullptr);
    bool ExecutarTransacao();
    void ObterDadosDaTransacao();
    // Five texts of the same type stand side by side, so the compiler cannot notice two swapped
    // ones. The order is request number, local reference, external reference, virtual merchant,
    // authorising system.
    void FinalizarTransacao(uint32_t Status, const std::string& pszReqNum, const std::string& pszLocRef,
                            const std::string& pszExtRef, const std::string& pszVirtMerch,
                            const std::string& pszAuthSyst);
    void EstornarTransacaoEmAndamento();
    void TratarTransacaoPendente();

    // ---- data capture ----
    int16_t ObterDados(PW_GetData* registros, int16_t quantidade);
    // AResposta is a mutable reference, so the caller must go on with the string as it stands
    // after the call and not with an earlier copy.
    std::string ValidarRespostaCampo(std::string& AResposta, const TREZoTEFPGWebAPIDefinicaoCampo& ADefinicaoCampo);

    // The clock and the pauses (tests replace them).
    std::function<rtl::TDateTime()> Agora;
    std::function<void(int ms)> Dormir;

private:
    // The attribute promises that control never comes back, so every path must throw; returning
    // would be undefined behaviour. LevantarErroPGWeb below makes no such promise, and code after
    // a call to it must be ready to run.
    [[noreturn]] void LevantarErro(const std::string& mensagem);
    void LevantarErroPGWeb(const std::string& mensagem);
    // The public overloads take one or two arguments. Access is checked only after the overload is
    // chosen, so a host passing a third argument gets a compile error and cannot reach ocultar.
    void AdicionarParametro(uint16_t iINFO, const std::string& AValor, bool ocultar);
    void LevantarUltimoRetorno();
    std::string ObterUltimoRetorno();
    void LoadDLLFunctions();
    void UnLoadDLLFunctions();
    // The index is not checked: it must be at least 0 and below funcoes_.size(), since -1 turns
    // into a huge size_t. The caller casts the result to the exact signature, and the pointer
    // holds only while the library stays loaded.
    void* Funcao(int i) const { return funcoes_[static_cast<size_t>(i)]; }
    void ChamarOcioso();
    void AdicionarDadosObrigatorios();
    void DefinirEmTransacao(bool v);
    void ExibirMensagemPGWeb(const std::string& texto, TREZoTEFPGWebAPITerminalMensagem terminal, int32_t ms);
    // The value appended with bytes below 32 or above 127 as "\\xHH".
    static void ValorEscapado(const char* buffer, std::string& destino);
    bool GravarVariavel(const std::string& nome, const std::string& valor);

    bool ObterDadoAutomatico(const PW_GetData& r);
    int16_t ObterDadoMenu(const PW_GetData& r);
    int16_t ObterDadoDigitado(const PW_GetData& r);
    bool ObterCampo(const PW_GetData& r, std::string& resposta);
    TREZoTEFPGWebAPIDefinicaoCampo PreencherDefinicaoCampo(const PW_GetData& r) const;
    // The request is mutable here and in ObterDadoCartaoDigitado, while the menu, typed and
    // barcode methods take it const; i travels along as the request's index.
    int16_t ObterDadoCartao(PW_GetData& r, int i);
    int16_t ObterDadoCartaoDigitado(PW_GetData& r);
    int16_t ObterDadoCodigoBarras(const PW_GetData& r);
    int16_t RealizarOperacaoPinPad(int i, TREZoTEFPGWebAPIOperacaoPinPad op);
    int16_t AguardarOperacaoPinPad(TREZoTEFPGWebAPIOperacaoPinPad op);
    void AguardarPinPad(TREZoTEFPGWebAPIOperacaoPinPad op, bool& cancelar);
    int16_t ExibirCheckout(const PW_GetData& r);
    void ExibirQRCodePGWeb(const std::string& dados);
    void LogarPW_GetData(const PW_GetData& r, int i);

    std::string pathLib_, diretorioTrabalho_, softwareHouse_, nomeAplicacao_, versaoAplicacao_;
    std::string nomeEstabelecimento_, cnpjEstabelecimento_, pontoCaptura_, enderecoIP_, portaTCP_;
    bool isDebug_ = false;
    // Three separate stages: a loaded library need not be initialised, and an initialised one need
    // not be in a transaction.
    bool carregada_ = false, inicializada_ = false, emTransacao_ = false;
    bool usouPinPad_ = false;
    std::string ultimoQRCode_;
    TREZoTEFParametros dadosDaTransacao_, parametrosAdicionais_;
    rtl::TDateTime proximoOcioso_ = 0;
    std::unique_ptr<ui::TTimer> timerOcioso_;
    os::TBibliotecaDinamica biblioteca_;
    std::string bibliotecaNome_;
    std::vector<void*> funcoes_;
    // The array pointer keeps no element count, so the number of requests has to travel beside it,
    // as quantidade does in ObterDados.
    std::unique_ptr<PW_GetData[]> registros_;
};

}  // namespace quarv::tef
