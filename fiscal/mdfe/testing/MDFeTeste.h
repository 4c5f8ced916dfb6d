#pragma once
// Model manifests of the MDF-e tests: one per modal, each valid against the
// published schemas as written (issued in SP, March 2024).
#include <string>

#include "fiscal/mdfe/REZoMDFeClasses.h"

namespace quarv::mdfe::teste {

extern const char* const CNPJTransp;
extern const char* const CNPJOutro;
extern const char* const CPFMotorista;

// The key of a document of another issuer (SP, May 2024).
std::string ChaveDoc(int modelo, int numero);
// What every manifest carries: identification, issuer, documents, insurance.
void Base(TMDFe& m, TModalMDFe modal, TTpEmitenteMDFe emitente = emPrestadorServico);
void Rodo(TMDFe& m);
void Aereo(TMDFe& m);
void Aquav(TMDFe& m);
void Ferrov(TMDFe& m);

}  // namespace quarv::mdfe::teste
