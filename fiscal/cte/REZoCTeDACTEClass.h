#pragma once
// TREZoCTeDACTEClass: the base of the DACTE printouts. It is linked to one
// CT-e component both ways (the component's SetDACTE sets the back link) and
// each print operation of the base raises with its name: a real printout
// overrides them.
#include <string>

#include "fiscal/dfe/REZoDFeReport.h"
#include "fiscal/dfe/pcnConversao.h"

namespace quarv {

class TREZoCTe;
namespace cte {
class TCTe;
}

class TREZoCTeDACTEClass : public TREZoDFeReport {
public:
    TREZoCTeDACTEClass() = default;
    TREZoCTeDACTEClass(const TREZoCTeDACTEClass&) = delete;
    TREZoCTeDACTEClass& operator=(const TREZoCTeDACTEClass&) = delete;
    ~TREZoCTeDACTEClass() override;

    TREZoCTe* REZoCTE() const { return FREZoCTe; }
    // Links both ways (the previous component forgets this printout).
    void SetREZoCTE(TREZoCTe* c);

    TpcnTipoImpressao TipoDACTE = tiRetrato;
    // The protocol printed instead of the document's own, and the cancelled
    // mark; the stub's summary, its position and the discount caption.
    std::string Protocolo;
    bool Cancelada = false;
    bool ExibeResumoCanhoto = false;
    TPosRecibo PosCanhoto = prCabecalho;
    bool ImprimeDescPorc = false;

    virtual void ImprimirDACTE(cte::TCTe* cte = nullptr);
    virtual void ImprimirDACTEPDF(cte::TCTe* cte = nullptr);
    virtual void ImprimirEVENTO(cte::TCTe* cte = nullptr);
    virtual void ImprimirEVENTOPDF(cte::TCTe* cte = nullptr);
    virtual void ImprimirINUTILIZACAO(cte::TCTe* cte = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(cte::TCTe* cte = nullptr);

    // Called by the component when it is destroyed or linked elsewhere.
    void ComponenteDesligado() { FREZoCTe = nullptr; }

private:
    TREZoCTe* FREZoCTe = nullptr;
};

}  // namespace quarv
