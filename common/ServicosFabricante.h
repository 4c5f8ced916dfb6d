#pragma once
// The maker's web services (backup log, version service): their base address
// and the client that reaches them. Both come from the machine-wide INI,
// section "ServicosWeb": "Endereco" (base address, no trailing "/") and
// "Autoridades" (a PEM file of authorities trusted besides the system's).
#include <string>
#include <string_view>

namespace net {
class THttpClient;
}

namespace quarv {

inline constexpr const char* EnderecoPadraoServicosWeb = "https://ws.teralimrudaziza.com.br";

std::string EnderecoServicosWeb();
// Base address + path.
std::string UrlServicoWeb(std::string_view caminho);
// One client for the process, reused across requests; its trusted
// authorities follow the setting at first use.
net::THttpClient& ClienteServicosWeb();

}  // namespace quarv
