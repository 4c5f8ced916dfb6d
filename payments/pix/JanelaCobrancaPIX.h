#pragma once
// The charge window ("Pagar com PIX" showing a charge created at the PSP and
// querying it until it is paid or removed) as the modules that charge by
// PIX see it. The program registers the window at start; the module reads
// the charge's last state from its end point after the window closes.
#include <functional>
#include <string>

#include "common/Usuario.h"
#include "platform/rtl/Currency.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TREZoPixEndPointCob;

struct TCobrancaPIXJanela {
    std::string Chave;        // the PSP's PIX key
    std::string TxId;         // the charge, also shown as the document
    std::string Favorecido;   // the company's corporate name
    std::string QRCode;       // copy-and-paste text
    rtl::Currency Valor;
    TREZoPixEndPointCob* Cob = nullptr;
    int MaximoTentativasCancelamento = 5;
    int MaximoErrosConsulta = 5;
    // The supervisor of a confirmation by hand: fills the authoriser with
    // his rights (code 0 or less: nobody authorised).
    std::function<void(const std::string& motivo, TUsuario& autorizador)> Autorizar;
    // The connection whose station settings choose the printer.
    db::TIBDatabase* BancoDados = nullptr;
};

// Shows the window modally; true when the payment was confirmed by hand.
using TJanelaCobrancaPIX = std::function<bool(const TCobrancaPIXJanela&)>;
void RegistrarJanelaCobrancaPIX(TJanelaCobrancaPIX janela);
// Raises "Janela de cobrança PIX não disponível" when none is registered.
bool MostrarJanelaCobrancaPIX(const TCobrancaPIXJanela& cobranca);

// A payment confirmed by hand ("Confirmar cobrança PIX manualmente"): the
// user's own when master or allowed to refund PIX charges, else a
// supervisor's with that right, asked through Autorizar (who answered goes
// into the authoriser, code 0 or less when nobody). Raises "Usuário sem
// permissões suficientes para esta operação" when nobody may.
using TAutorizarPIX = std::function<void(const std::string& motivo, TUsuario& autorizador)>;
void AutorizarConfirmacaoManualPIX(const TUsuario& usuario, const TAutorizarPIX& Autorizar);

}  // namespace quarv
