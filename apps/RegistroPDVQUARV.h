#pragma once
// What PDVQUARV puts together at start besides its windows: the report
// preview, printer set-up and access-code windows, the station's
// configuration window, the NFC-e issuer of a counter sale and the NFS-e
// providers of its note module. The program
// and the test of its windows start from it alike.
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "framework/JanelasCadastro.h"
#include "pos/ConfiguracoesForm.h"
#include "pos/nfce/NFCeDados.h"

namespace quarv {

inline void RegistrarPDVQUARV() {
    InstalarJanelasCadastro();
    pdv::RegistrarJanelaConfiguracoes();
    pdv::RegistrarEmissorNFCePDV();
    nfse::RegistrarProvedoresNFSe();
}

}  // namespace quarv
