#pragma once
// Internal to this folder: what the curl-based clients share.
#include "platform/net/Http.h"

namespace net::detail {
// curl_global_init (and the OpenSSL providers), once per process.
void CurlGlobalInit();
// The kind of failure of a CURLcode.
TTipoFalhaRede TipoFalhaCurl(int rc);
}  // namespace net::detail
