#pragma once
// Reading an NFS-e with the layout of another provider than the company's
// city has: the provider a user names for an imported file, and the one that
// produced a city's documents before it changed (Ariquemes, Agili, until
// February 2019). The city's provider is switched for one load and always
// restored.
#include <string>

#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

namespace nfse {
class TREZoNFSeX;
}

// "proAgili" for the provider Agili.
std::string NomeProvedorNFSe(nfse::TREZoNFSeX& Componente, nfse::TnfseProvedor Provedor);
// The company's city takes the provider from now on (its row of the city
// table rewritten, the city selected again).
void DefinirProvedorNFSe(nfse::TREZoNFSeX& Componente, nfse::TnfseProvedor Provedor);
// With the company's provider Fiorilli, its line-break marker in the loaded
// notes' service descriptions becomes "\r\n".
void CorrigirQuebrasFiorilli(nfse::TREZoNFSeX& Componente);
// The NFS-e text into the component's list read by the provider given; the
// company's provider is back afterwards, also when the load fails.
bool CarregarNFSeComProvedor(nfse::TREZoNFSeX& Componente, const std::string& XML, nfse::TnfseProvedor Provedor,
                             bool GerarRps = false);
// The provider whose layout a document of the city and date has: Agili for
// Ariquemes (1100023) before 2019-03-01, otherwise the city's own.
nfse::TnfseProvedor ProvedorDocumentoNFSe(int Cidade, rtl::TDateTime Data, nfse::TnfseProvedor Proprio);
// The NFS-e text of a document of that date into the component's list.
void CarregarNFSeArquivo(nfse::TREZoNFSeX& Componente, const std::string& XML, rtl::TDateTime Data,
                         bool GerarRps = false);

}  // namespace quarv
