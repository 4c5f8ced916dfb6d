#pragma once
// The maker's web services (backup log, version service): their base address
// and the client that reaches them. Both come from the machine-wide INI,
// section "ServicosWeb": "Endereco" (base address, no trailing "/"; the user's
// own value first, TIniComum) and "Autoridades" (a PEM file of authorities
// trusted besides the system's; the machine-wide file only). The installation
// sets the address: without one the services are not used (the backup log is
// not sent, the backup-status check does not run, and what asks a service
// directly is told that it is not configured).
#include <string>
#include <string_view>

namespace net {
class THttpClient;
}

namespace quarv {

// Empty when not configured.
std::string EnderecoServicosWeb();
// Base address + path; raises rtl::Exception when no address is configured.
std::string UrlServicoWeb(std::string_view caminho);
// One client for the process, reused across requests; its trusted
// authorities follow the setting (a file named anew is added).
net::THttpClient& ClienteServicosWeb();

}  // namespace quarv
