#pragma once
// Model transport documents of the CT-e tests and benchmark: one per document
// type and modal, each valid against the published schemas as written.
#include <string>

#include "fiscal/cte/REZoCTeClasses.h"

namespace quarv::cte::teste {

inline constexpr const char* CNPJEmit = "11222333000181";
inline constexpr const char* CNPJRem = "33000167000101";
inline constexpr const char* CPFDest = "11144477735";

// Keys of model documents (issued in SP, May 2024).
std::string ChaveNFe(int numero);
std::string ChaveCTe(int numero, int modelo = 57);

void Endereco(TEndereco& e, int cPais = 1058);
// What every document carries: identification, issuer, signature values.
void Base(TCTe& c, int mod, TTipoCTe tipo, TpcteModal modal, TTipoServicoCTe servico = tsNormal);
void Partes(TCTe& c);
void Valores(TCTe& c);
void Carga(TInfCarga& carga);
// A normal CT-e of the mode, with three NF-e keys.
void CTeNormal(TCTe& c, TpcteModal modal);
void Rodo(TCTe& c);
void OS(TCTe& c);
void GTVe(TCTe& c);
void Simp(TCTe& c, bool substituto);
void Complemento(TCTe& c);
void Substituto(TCTe& c);
void Aereo(TCTe& c);
void Aquav(TCTe& c);
void Ferrov(TCTe& c);
void Duto(TCTe& c);
void Multimodal(TCTe& c);

}  // namespace quarv::cte::teste
