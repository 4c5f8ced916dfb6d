#pragma once
// Camaçari's NFS-e service (an ABRASF 2.01 city) in the fake city process:
// its routes on the path "/camacari". See cidade_falsa_camacari.cpp.
#include <string>

#include "fiscal/nfse/testing/ServidorCidade.h"

namespace quarv::teste {

// Registers the city's route; every message received (the ABRASF message
// out of the envelope) and every answer's ABRASF message are written into
// `pasta` (made at the first) as "NN-pedido-<element>.xml" and
// "NN-resposta-<element>.xml", for
// the test to judge against the layout's schema. `razaoSocial`: the
// provider's name as the city's register holds it.
void RotasCamacari(nfse::teste::TServidorCidade& cidade, const std::string& pasta, const std::string& razaoSocial);

}  // namespace quarv::teste
