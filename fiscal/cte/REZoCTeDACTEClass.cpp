/*
 * Links a printout to its CT-e component and takes from that component the PDF folder and the line
 * break of printed texts. The link is kept on both sides: changing or destroying either end has to
 * tell the other, or a dangling pointer remains. The print operations here only raise.
 */
#include "fiscal/cte/REZoCTeDACTEClass.h"

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeClasses.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

TREZoCTeDACTEClass::~TREZoCTeDACTEClass() {
    if (FREZoCTe) FREZoCTe->DACTEDestruido();
}

void TREZoCTeDACTEClass::SetREZoCTE(TREZoCTe* c) {
    // The new pointer is stored before either component is told, so a call that comes back here
    // with the same component ends at this test.
    if (c == FREZoCTe) return;
    TREZoCTe* anterior = FREZoCTe;
    FREZoCTe = c;
    if (anterior && anterior->DACTE() == this) anterior->SetDACTE(nullptr);
    if (c && c->DACTE() != this) c->SetDACTE(this);
}

std::string TREZoCTeDACTEClass::AplicarSeparadorPathPDF(std::string_view path) const {
    if (!FREZoCTe || FREZoCTe->Conhecimentos().Count() == 0) return std::string(path);
    const cte::TCTe& c = FREZoCTe->Conhecimentos()[0].CTe();
    TArquivosConfCTe& arquivos = FREZoCTe->Configuracoes().Arquivos();
    const rtl::TDateTime data = arquivos.EmissaoPathCTe ? c.ide.dhEmi : rtl::Now();
    std::string literal;
    if (arquivos.AdicionarLiteral) {
        // A model outside these cases, such as 64, keeps the literal empty and gets no literal
        // folder.
        switch (c.ide.mod) {
            case 0: literal = FREZoCTe->GetNomeModeloDFe(); break;
            case 57: literal = "CTe"; break;
            case 67: literal = "CTeOS"; break;
            default: break;
        }
    }
    return arquivos.GetPath(path, literal, c.emit.CNPJ, c.emit.IE, data, literal);
}

std::string TREZoCTeDACTEClass::CaractereQuebraDeLinha() const {
    return FREZoCTe ? FREZoCTe->Configuracoes().WebServices().QuebradeLinha : std::string("|");
}

// An operation no printout implements raises its own name.
#define QUARV_DACTE_NAO_IMPLEMENTADO(nome) \
    void TREZoCTeDACTEClass::nome(cte::TCTe*) { throw EREZoCTeException(#nome); }
// The macro makes only the forms without a stream; the two stream overloads are written out below.
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirDACTE)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirDACTEPDF)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirEVENTO)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirEVENTOPDF)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirINUTILIZACAO)
QUARV_DACTE_NAO_IMPLEMENTADO(ImprimirINUTILIZACAOPDF)
#undef QUARV_DACTE_NAO_IMPLEMENTADO
void TREZoCTeDACTEClass::ImprimirDACTEPDF(rtl::TStream&, cte::TCTe*) { throw EREZoCTeException("ImprimirDACTEPDF"); }
void TREZoCTeDACTEClass::ImprimirEVENTOPDF(rtl::TStream&, cte::TCTe*) { throw EREZoCTeException("ImprimirEVENTOPDF"); }

}  // namespace quarv
