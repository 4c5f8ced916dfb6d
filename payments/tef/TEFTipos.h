#pragma once
// What every part of the TEF card payment shares: the provider kinds, the
// message, "ECF" and state enumerations of the component's events, the
// error family and the log line form.
#include <string>

#include "platform/rtl/Exception.h"

namespace quarv::tef {

// The error family: file errors, misuse and limits, a manager that does not
// answer, a status file of another request, a provider not initialised and
// the failures of the host's printer ("ECF") commands.
class EREZoTEFErro : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};
class EREZoTEFArquivo : public EREZoTEFErro {
public:
    using EREZoTEFErro::EREZoTEFErro;
};
class EREZoTEFDErro : public EREZoTEFErro {
public:
    using EREZoTEFErro::EREZoTEFErro;
};
class EREZoTEFDGPNaoResponde : public EREZoTEFDErro {
public:
    using EREZoTEFDErro::EREZoTEFDErro;
};
class EREZoTEFDSTSInvalido : public EREZoTEFDErro {
public:
    using EREZoTEFDErro::EREZoTEFDErro;
};
class EREZoTEFDGPNaoInicializado : public EREZoTEFDErro {
public:
    using EREZoTEFDErro::EREZoTEFDErro;
};
class EREZoTEFDECF : public EREZoTEFDErro {
public:
    using EREZoTEFDErro::EREZoTEFDErro;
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
const char* NomeOperacaoMensagem(TREZoTEFDOperacaoMensagem operacao);
enum TREZoTEFDOperacaoECF {
    opeAbreGerencial, opeFechaGerencial, opePulaLinhas, opeSubTotalizaCupom, opeFechaCupom, opeFechaVinculado,
    opeCancelaCupom, opeImprimePagamentos
};
const char* NomeOperacaoECF(TREZoTEFDOperacaoECF operacao);
enum TREZoTEFDInfoECF { ineSubTotal, ineEstadoECF, ineTotalAPagar };
const char* NomeInfoECF(TREZoTEFDInfoECF operacao);
enum TREZoTEFDTipoRelatorio { trGerencial, trVinculado };

enum TREZoTEFDReqEstado {
    reqNenhum, reqIniciando, reqCriandoArquivo, reqAguardandoResposta, reqConferindoResposta, reqFinalizada
};
enum TREZoTEFDRespEstado { respNenhum, respAguardandoResposta, respProcessando, respConcluida };

// Modal results the message event answers.
inline constexpr int TEFmrOK = 1, TEFmrYes = 6, TEFmrNo = 7;

// A TEF log line: "-- " + "dd/mm hh:nn:ss:zzz" + " - " + text.
std::string LinhaLogTEF(const std::string& texto);
// The text with every run of 13 to 19 digits (a card number's length) shown
// by its last four digits only, the others as "*": what the card road logs.
std::string MascararNumerosCartao(const std::string& texto);

// How often a step the managers or the disk keep refusing (a confirmation or
// undo of a stored reply, deleting its file, an empty answer of the host) is
// tried before it is given up and named to the operator.
inline constexpr int TentativasTEF = 3;

}  // namespace quarv::tef
