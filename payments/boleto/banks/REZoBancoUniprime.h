#pragma once
// Uniprime's return reason texts, which the Nordeste layout shares with
// four rows of its own wording.
#include <string>

#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

// The text of a reason code under an occurrence kind; a code the bank's
// table does not give reads as its two digits and " - Outros Motivos".
std::string TextoMotivoUniprime(TREZoTipoOcorrencia tipo, int codigo, bool termosNordeste = false);

}  // namespace quarv::boleto
