#pragma once
// What PDVQUARV puts together at start besides its windows: the station's
// configuration window and the NFC-e issuer of a counter sale. The program
// and the test of its windows start from it alike.
#include "pos/ConfiguracoesForm.h"
#include "pos/nfce/NFCeDados.h"

namespace quarv {

inline void RegistrarPDVQUARV() {
    pdv::RegistrarJanelaConfiguracoes();
    pdv::RegistrarEmissorNFCePDV();
}

}  // namespace quarv
