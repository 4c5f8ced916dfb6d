#include "fiscal/nfse/providers/REZoNFSeXProviders.h"

#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderPadraoNacional.h"

namespace quarv::nfse {

void RegistrarProvedoresNFSe() {
    RegistrarServicosNFSe();
    RegistrarClasseProvedor<TREZoNFSeProviderPadraoNacional>("TREZoNFSeProviderPadraoNacional");
}

}  // namespace quarv::nfse
