#include "fiscal/nfse/providers/REZoNFSeXProviders.h"

#include "fiscal/nfse/REZoNFSeXServicos.h"

namespace quarv::nfse {

void RegistrarProvedoresNFSe() { RegistrarServicosNFSe(); }

}  // namespace quarv::nfse
