#pragma once
// Deflate compression (zlib): the zlib and raw formats and gzip.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace rtl {

// Compressed data that is damaged, incomplete or larger than allowed.
class ECompressError : public Exception {
public:
    using Exception::Exception;
};

enum class TZFormat {
    Zlib,   // RFC 1950: deflate with a 2-byte header and an Adler-32
    Raw,    // RFC 1951: bare deflate (zip entries, HTTP "deflate" of some servers)
    Gzip,   // RFC 1952: gzip members (.gz files, HTTP "gzip")
    Auto    // inflate only: zlib or gzip, told apart by the header
};

// Default upper bound of the output of Inflate: 256 MiB.
constexpr size_t kDefaultInflateLimit = size_t(256) << 20;

// level: 0 (store) .. 9 (best), -1 the zlib default (6).
std::string Deflate(std::string_view data, TZFormat format = TZFormat::Zlib, int level = -1);
inline std::string GzipCompress(std::string_view data, int level = -1) {
    return Deflate(data, TZFormat::Gzip, level);
}

// Decompresses data. Gzip input may hold several members (as "cat a.gz b.gz"
// makes); their contents are joined. An output larger than maxOutput bytes
// raises ECompressError before more memory is taken, so a small hostile input
// cannot exhaust memory. Trailing bytes after the end of the stream, damaged
// or truncated input raise ECompressError as well.
std::string Inflate(std::string_view data, TZFormat format = TZFormat::Auto,
                    size_t maxOutput = kDefaultInflateLimit);
inline std::string GzipDecompress(std::string_view data, size_t maxOutput = kDefaultInflateLimit) {
    return Inflate(data, TZFormat::Gzip, maxOutput);
}

}  // namespace rtl
