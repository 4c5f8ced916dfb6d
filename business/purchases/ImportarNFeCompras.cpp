// The supplier's NF-e brought into a purchase entry.
#include "business/purchases/DadosCompras.h"
#include "fiscal/nfe/REZoNFe.h"
#include "platform/rtl/Exception.h"

namespace quarv {

TREZoNFe& TDMCompras::NFE() {
    if (!FNFe) FNFe = std::make_unique<TREZoNFe>();
    return *FNFe;
}

std::string TDMCompras::ArquivoXMLDaChave(const std::string&) { return {}; }
void TDMCompras::CarregarNFeEntrada() {}
void TDMCompras::ImportarXMLNFe(const std::string&, bool) {
    throw rtl::Exception("A importação do XML da NF-e não está disponível nesta versão.");
}

}  // namespace quarv
