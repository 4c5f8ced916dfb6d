#pragma once
// Dial's exchange for the managers of the Scope/GetCard family, which take
// the application's identification and capabilities and answer with
// separate customer (full or reduced) and establishment receipts. The
// helpers below serve the PayGo provider as well, whose manager speaks the
// same fields.
#include "payments/tef/TEFDClass.h"

namespace quarv::tef {

class TREZoTEFDRespScopeGetcard : public TREZoTEFDRespTXT {
public:
    void ConteudoToProperty() override;
    void ProcessarTipoInterno(const TREZoTEFLinha& ALinha) override;
};

class TREZoTEFDDialScopeGetcard : public TREZoTEFDClassTXT {
public:
    explicit TREZoTEFDDialScopeGetcard(TREZoTEFD& AOwner);
    bool SuportaViasDiferenciadas = true;
    void CompletarRequisicao() override;
    void FinalizarRequisicao() override;
    void ProcessarResposta() override;
    // The capability number of field 706.
    int Capacidades() const;
};

// 733 (the version), 735, 736, 738 and 716 from the component's
// identification, and 706 (the capabilities).
void CompletarIdentificacaoTEF(TREZoTEFD& tef, TREZoTEFDReq& req, const std::string& versao, int capacidades);
// 717 = the receipt's date and time ("YYMMDDhhnnss") of a request that
// refers to one.
void CompletarDataHoraComprovanteTEF(TREZoTEFDReq& req);
// The receipts, card kind, payment kind and confirmation of a reply of
// these managers (fields 710 to 715, 729, 731, 732 and 737).
void LerViasDiferenciadasTEF(TREZoTEFResp& r);

}  // namespace quarv::tef
