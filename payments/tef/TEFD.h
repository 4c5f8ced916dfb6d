#pragma once
// The TEF component: the one object through which the point of sale pays by
// card. It keeps the application's identification, the host's events (the
// "ECF" commands of a point of sale without a fiscal printer, messages,
// waits, log lines) and the providers, forwards each operation to the
// current one and reports the providers' errors as EREZoTEFErro.
//
// Of the providers only CliSiTef (the outside client library) is here; the
// other kinds answer that they are not available in this version.
#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/Exception.h"

namespace quarv::tef {

class EREZoTEFErro : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};
class EREZoTEFDErro : public EREZoTEFErro {
public:
    using EREZoTEFErro::EREZoTEFErro;
};

// Provider kinds; stored replies and hosts use the ordinals.
enum TREZoTEFDTipo {
    gpNenhum, gpTefDial, gpTefDisc, gpHiperTef, gpCliSiTef, gpTefGpu, gpVeSPague, gpBanese, gpTefAuttar,
    gpGoodCard, gpFoxWin, gpCliDTEF, gpPetrocard, gpCrediShop, gpTicketCar, gpConvCard, gpCappta, gpPayGo,
    gpPayGoWeb, gpCliSiTefModular, gpTefDirecao, gpTefDialScopeGetcard, gpTefElgin
};
const char* NomeTipoTEF(TREZoTEFDTipo tipo);

enum TREZoTEFDOperacaoMensagem {
    opmOK, opmYesNo, opmExibirMsgOperador, opmRemoverMsgOperador, opmExibirMsgCliente, opmRemoverMsgCliente,
    opmDestaqueVia
};
enum TREZoTEFDOperacaoECF {
    opeAbreGerencial, opeFechaGerencial, opePulaLinhas, opeSubTotalizaCupom, opeFechaCupom, opeFechaVinculado,
    opeCancelaCupom, opeImprimePagamentos
};
const char* NomeOperacaoECF(TREZoTEFDOperacaoECF operacao);
enum TREZoTEFDInfoECF { ineSubTotal, ineEstadoECF, ineTotalAPagar };
enum TREZoTEFDTipoRelatorio { trGerencial, trVinculado };

// Modal results the message event answers.
inline constexpr int TEFmrOK = 1, TEFmrYes = 6, TEFmrNo = 7;

// The application as the providers announce it (each value trimmed).
class TREZoTEFDIdentificacao {
public:
    const std::string& NomeAplicacao() const { return nomeAplicacao_; }
    const std::string& VersaoAplicacao() const { return versaoAplicacao_; }
    const std::string& SoftwareHouse() const { return softwareHouse_; }
    const std::string& RazaoSocial() const { return razaoSocial_; }
    const std::string& RegistroCertificacao() const { return registroCertificacao_; }
    void SetNomeAplicacao(const std::string& v);
    void SetVersaoAplicacao(const std::string& v);
    void SetSoftwareHouse(const std::string& v);
    void SetRazaoSocial(const std::string& v);
    void SetRegistroCertificacao(const std::string& v);

private:
    std::string nomeAplicacao_, versaoAplicacao_, softwareHouse_, razaoSocial_, registroCertificacao_;
};

class TREZoTEFDCliSiTef;

class TREZoTEFD {
public:
    TREZoTEFD();
    ~TREZoTEFD();
    TREZoTEFD(const TREZoTEFD&) = delete;
    TREZoTEFD& operator=(const TREZoTEFD&) = delete;

    TREZoTEFDIdentificacao Identificacao;
    bool AutoEfetuarPagamento = false;
    bool AutoFinalizarCupom = true;
    bool ImprimirViaClienteReduzida = false;
    bool ConfirmarAntesDosComprovantes = false;
    int NumVias = 2;
    // Folder of the reply backups ("TEF" beside the program when empty).
    std::string PathBackup;
    std::string ArqLOG;

    // The host's events.
    std::function<void(TREZoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, int& AModalResult)> OnExibeMsg;
    std::function<void(const std::string& Arquivo, int SegundosTimeOut, bool& Interromper)> OnAguardaResp;
    std::function<void(const std::string& Dados)> OnExibeQRCode;
    std::function<void(bool Bloqueia, bool& Tratado)> OnBloqueiaMouseTeclado;
    std::function<void(TREZoTEFDOperacaoECF Operacao, int& RetornoECF)> OnComandaECF;
    std::function<void(double DescAcre, int& RetornoECF)> OnComandaECFSubtotaliza;
    std::function<void(const std::string& IndiceECF, double Valor, int& RetornoECF)> OnComandaECFPagamento;
    std::function<void(const std::string& COO, const std::string& IndiceECF, double Valor, int& RetornoECF)>
        OnComandaECFAbreVinculado;
    std::function<void(TREZoTEFDTipoRelatorio TipoRelatorio, int Via, const std::string& ImagemComprovante,
                       int& RetornoECF)>
        OnComandaECFImprimeVia;
    std::function<void(TREZoTEFDInfoECF Operacao, std::string& RetornoECF)> OnInfoECF;
    std::function<void(TREZoTEFDTipo GP, const std::string& ALogLine, bool& Tratado)> OnGravarLog;

    // The current provider kind.
    TREZoTEFDTipo GPAtual() const { return gpAtual_; }
    void SetGPAtual(TREZoTEFDTipo gp);
    TREZoTEFDCliSiTef& TEFCliSiTef() { return *cliSiTef_; }

    // Checks the host's events, makes the backup folder and initialises the
    // provider (de-initialising it again when that fails).
    void Inicializar(TREZoTEFDTipo GP = gpNenhum);
    void DesInicializar(TREZoTEFDTipo GP = gpNenhum);
    bool Inicializado(TREZoTEFDTipo GP = gpNenhum);
    // A message kept on the pin pad's display.
    void ExibirMensagemPinPad(const std::string& MsgPinPad);

    // A log line of a provider: the host's event, else the log file.
    void GravarLog(TREZoTEFDTipo gp, const std::string& linha);

private:
    void VerificarEventos(TREZoTEFDTipo gp) const;
    TREZoTEFDTipo gpAtual_ = gpPayGo;
    std::unique_ptr<TREZoTEFDCliSiTef> cliSiTef_;
};

// A TEF log line: "-- " + "dd/mm hh:nn:ss:zzz" + " - " + text.
std::string LinhaLogTEF(const std::string& texto);

}  // namespace quarv::tef
