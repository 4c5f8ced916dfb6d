#pragma once
// The documents the fake national NFS-e service answers with in tests, each
// valid against the national schemas (data/schemas/nfse-nacional/v1.00) and,
// where the schema asks for it, signed by the test certificate.
#include <string>

namespace quarv::nfse::teste {

inline constexpr const char* NsNacionalTeste = "http://www.sped.fazenda.gov.br/nfse";

// The NFS-e the service authorises for a signed DPS, under the access key
// (whose first seven digits are the municipality of incidence) and number,
// its issuer named as the national register holds it; its base, ISSQN and
// net value computed from what the DPS declares (its rate, else the city's
// 2 %), as the service computes them.
std::string NFSeNacionalTeste(const std::string& dps, const std::string& chave, const std::string& numero,
                              const std::string& municipio = "São Paulo",
                              const std::string& emitente = "Prestador Teste");
// The test issuer's request to register an event on the NFS-e of the key:
// "101101" its cancellation, "105102" its cancellation by substitution;
// numero is the request's number (nPedRegEvento). Unsigned (the schema
// leaves it optional).
std::string PedidoEventoNacionalTeste(const std::string& chave, const std::string& tipo, int numero = 1);
// The event the service registers on a request (its identifier from the
// request's), sequence number nSeqEvento.
std::string EventoNacionalTeste(const std::string& pedido, int sequencia = 1);

}  // namespace quarv::nfse::teste
