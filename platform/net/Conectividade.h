#pragma once
// Whether a service can be reached: a TCP connection to the host and port of
// an address ("https://host[:port]/path"; 443 for https, 80 for http when no
// port is given) made within the time-out and closed at once. Nothing is
// sent.
#include <string_view>

namespace net {

bool TestarConexaoURL(std::string_view url, int timeoutMs);

}  // namespace net
