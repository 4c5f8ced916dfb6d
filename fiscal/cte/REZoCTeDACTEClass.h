#pragma once
// TREZoCTeDACTEClass: the base of the DACTE printouts. It is linked to one
// CT-e component both ways (the component's SetDACTE sets the back link) and
// each print operation of the base raises with its name (exactly the
// operation's name): a real printout overrides them.
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoDFeReport.h"
#include "fiscal/dfe/pcnConversao.h"

namespace rtl {
class TStream;
}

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

    // The departure time printed, and its text.
    bool ImprimirHoraSaida = false;
    std::string ImprimirHoraSaida_Hora;
    // The layout (also the document's ide/tpImp when the document list
    // renders it; the printout that derives from this base sets it) and the
    // paper.
    TpcnTipoImpressao TipoDACTE = tiSemGeracao;
    TpcnTamanhoPapel TamanhoPapel = tpA4;
    // The protocol printed instead of the document's own, and the cancelled
    // mark; the stub's summary; the contingency's EPEC sent; the stub's
    // position and layout; the discount caption.
    std::string Protocolo;
    bool Cancelada = false;
    bool ExibeResumoCanhoto = false;
    bool EPECEnviado = false;
    TPosRecibo PosCanhoto = prCabecalho;
    TPosReciboLayout PosCanhotoLayout = prlPadrao;
    bool ImprimeDescPorc = false;

    // The PDF folder of the linked component's first document (its issue
    // date or now, its issuer, the model's literal), as the component's file
    // settings build it; the folder given when nothing is linked or the list
    // is empty.
    std::string AplicarSeparadorPathPDF(std::string_view path) const override;
    // The line break of observation texts: the component's services'
    // QuebradeLinha, "|" without a component.
    std::string CaractereQuebraDeLinha() const;

    virtual void ImprimirDACTE(cte::TCTe* cte = nullptr);
    virtual void ImprimirDACTEPDF(cte::TCTe* cte = nullptr);
    virtual void ImprimirDACTEPDF(rtl::TStream& AStream, cte::TCTe* cte = nullptr);
    virtual void ImprimirEVENTO(cte::TCTe* cte = nullptr);
    virtual void ImprimirEVENTOPDF(cte::TCTe* cte = nullptr);
    virtual void ImprimirEVENTOPDF(rtl::TStream& AStream, cte::TCTe* cte = nullptr);
    virtual void ImprimirINUTILIZACAO(cte::TCTe* cte = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(cte::TCTe* cte = nullptr);

    // Called by the component when it is destroyed or linked elsewhere.
    void ComponenteDesligado() { FREZoCTe = nullptr; }

private:
    TREZoCTe* FREZoCTe = nullptr;
};

}  // namespace quarv
