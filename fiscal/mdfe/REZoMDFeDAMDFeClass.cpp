/*
 * Keeps a printout and its MDF-e component linked in both directions and derives the PDF folder
 * from the component's first document. The print operations here only raise, so a derived printout
 * supplies them.
 */
#include "fiscal/mdfe/REZoMDFeDAMDFeClass.h"

#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/REZoMDFeWebServices.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

TREZoMDFeDAMDFeClass::~TREZoMDFeDAMDFeClass() {
    // The component drops its pointer here; otherwise it would keep the address of a destroyed
    // printout.
    if (FREZoMDFe) FREZoMDFe->DAMDFEDestruido();
}

void TREZoMDFeDAMDFeClass::SetREZoMDFe(TREZoMDFe* c) {
    if (c == FREZoMDFe) return;
    TREZoMDFe* anterior = FREZoMDFe;
    // The new link is stored before either component is called. When SetDAMDFE calls back with the
    // same component, the test at the top returns at once, which ends the mutual calls.
    FREZoMDFe = c;
    if (anterior && anterior->DAMDFE() == this) anterior->SetDAMDFE(nullptr);
    if (c && c->DAMDFE() != this) c->SetDAMDFE(this);
}

std::string TREZoMDFeDAMDFeClass::AplicarSeparadorPathPDF(std::string_view path) const {
    // Without a component or a document there is no issuer or date to build from, so the path
    // comes back unchanged.
    if (!FREZoMDFe || FREZoMDFe->Manifestos().Count() == 0) return std::string(path);
    const mdfe::TMDFe& m = FREZoMDFe->Manifestos()[0].MDFe();
    TArquivosConfMDFe& a = FREZoMDFe->Configuracoes().Arquivos();
    return a.GetPath(path, "MDFe", m.emit.CNPJCPF, m.emit.IE, a.EmissaoPathMDFe ? m.ide.dhEmi : rtl::Now(), "MDFe");
}

std::string TREZoMDFeDAMDFeClass::CaractereQuebraDeLinha() const {
    return FREZoMDFe ? FREZoMDFe->Configuracoes().WebServices().QuebradeLinha : std::string("|");
}

// The base prints nothing: each operation raises with its own name.
void TREZoMDFeDAMDFeClass::ImprimirDAMDFe(mdfe::TMDFe*) { throw std::runtime_error("ImprimirDAMDFe"); }
void TREZoMDFeDAMDFeClass::ImprimirDAMDFePDF(mdfe::TMDFe*) { throw std::runtime_error("ImprimirDAMDFePDF"); }
void TREZoMDFeDAMDFeClass::ImprimirDAMDFePDF(std::string&, mdfe::TMDFe*) {
    throw std::runtime_error("ImprimirDAMDFePDF");
}
void TREZoMDFeDAMDFeClass::ImprimirEVENTO(mdfe::TMDFe*) { throw std::runtime_error("ImprimirEVENTO"); }
void TREZoMDFeDAMDFeClass::ImprimirEVENTOPDF(mdfe::TMDFe*) { throw std::runtime_error("ImprimirEVENTOPDF"); }
void TREZoMDFeDAMDFeClass::ImprimirEVENTOPDF(std::string&, mdfe::TMDFe*) {
    throw std::runtime_error("ImprimirEVENTOPDF");
}

}  // namespace quarv
