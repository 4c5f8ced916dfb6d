#pragma once
// Internal to this folder: what the curl-based clients share.
#include <string>

#include "platform/net/Http.h"

namespace net::detail {
// curl_global_init (and the OpenSSL providers), once per process.
void CurlGlobalInit();
// The kind of failure of a CURLcode.
TTipoFalhaRede TipoFalhaCurl(int rc);
// The host of an address ("" when it cannot be read).
std::string HostDaUrl(const char* url);
// Puts the name (or address) the server's certificate must carry into the
// handshake's own check (an SSL_CTX of curl's, in its context callback), so
// that a certificate of another name ends the handshake before anything of
// ours - a client certificate, a password - goes out. False when it cannot.
bool ExigirNomeNoHandshake(void* sslctx, const std::string& host);
// Whether a failed handshake was a server answering without TLS at all.
bool SemTLS(int rc, const std::string& detalhe);
}  // namespace net::detail
