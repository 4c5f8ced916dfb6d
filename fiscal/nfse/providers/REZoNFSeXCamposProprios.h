#pragma once
// Small text pieces the own-layout providers build their key strings,
// fixed-width fields and requests from.
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"

namespace quarv::nfse {
class TREZoNFSeXProvider;
}

namespace quarv::nfse::proprio {

// The host a provider's namespaces are written on ("http://host:port", no
// "/" at its end): the provider section's XMLNameSpace key for the
// environment, or the scheme, host and port of the emission's address.
std::string HostNameSpace(const TREZoNFSeXProvider& provedor);

// Trimmed, "0" in front up to n characters, the first n kept when longer.
std::string Zeros(std::string_view texto, size_t n);
// Filled with c on the right up to n characters, the first n kept when longer.
std::string Direita(std::string_view texto, size_t n, char c = ' ');
// An amount as its digits in cents, without sign ("1500.5" gives "150050").
std::string Centavos(rtl::Currency v);
// An amount "0.00" with "." and no grouping.
std::string Valor2(rtl::Currency v);
// "<nome>" + escaped value + "</nome>".
std::string Tag(std::string_view nome, std::string_view valor);

}  // namespace quarv::nfse::proprio
