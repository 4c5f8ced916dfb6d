#include "fiscal/cte/REZoCTeDACTEClass.h"

#include "fiscal/cte/REZoCTe.h"

namespace quarv {

TREZoCTeDACTEClass::~TREZoCTeDACTEClass() {
    if (FREZoCTe) FREZoCTe->DACTEDestruido();
}

void TREZoCTeDACTEClass::SetREZoCTE(TREZoCTe* c) {
    if (c == FREZoCTe) return;
    TREZoCTe* anterior = FREZoCTe;
    FREZoCTe = c;
    if (anterior && anterior->DACTE() == this) anterior->SetDACTE(nullptr);
    if (c && c->DACTE() != this) c->SetDACTE(this);
}

#define QUARV_DACTE_NAO_IMPLEMENTADO(nome)                                                     \
    void TREZoCTeDACTEClass::nome(cte::TCTe*) {                                                \
        throw EREZoCTeException(std::string("Método ") + #nome + " não implementado no DACTE"); \
    }
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirDACTE)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirDACTEPDF)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirEVENTO)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirEVENTOPDF)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirINUTILIZACAO)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirINUTILIZACAOPDF)
#undef QUARV_DACTE_NAO_IMPLEMENTADO

}  // namespace quarv
