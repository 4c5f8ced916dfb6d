#pragma once
// The PayGo manager over the file exchange: the request carries the
// automation's identification and capabilities, card, administration and
// cancellation requests name the automation, and the reply is read with the
// manager's own receipt and card fields, the acquirer looked up in the
// PayGo network table.
#include "payments/tef/providers/DialScopeGetcard.h"

namespace quarv::tef {

class TREZoTEFDRespPayGo : public TREZoTEFDRespScopeGetcard {
public:
    void ProcessarTipoInterno(const TREZoTEFLinha& ALinha) override;
};

class TREZoTEFDPayGo : public TREZoTEFDClassTXT {
public:
    explicit TREZoTEFDPayGo(TREZoTEFD& AOwner);
    bool SuportaReajusteValor = false;
    bool SuportaNSUEstendido = true;
    bool SuportaViasDiferenciadas = true;

    void CompletarRequisicao() override;
    void FinalizarRequisicao() override;
    void ProcessarResposta() override;
    // A terminal without PayGo's folder but with Dial's takes Dial's files.
    void Inicializar() override;
    int Capacidades() const;
};

}  // namespace quarv::tef
