/*
 * Compresses and decompresses in memory by driving zlib's streaming calls over growing strings. In
 * both directions Feed hands over the input in pieces, offset counts the bytes handed over and
 * produced the bytes written, and the string is cut to produced at the end. Inflate also enforces
 * the output limit and joins gzip members. Errors found in its loop are noted and thrown only
 * after inflateEnd, so zlib's memory is released first.
 */
#include "platform/rtl/Compress.h"

#include <zlib.h>

#include <algorithm>

namespace rtl {

namespace {

// zlib encodes the format in the window size: 15 is a 32 KiB window with zlib header, a negative
// value means no header, 16 more means gzip, and 32 more lets inflate detect zlib or gzip. Auto
// therefore compresses as zlib.
int WindowBits(TZFormat format, bool inflating) {
    switch (format) {
        case TZFormat::Zlib: return 15;
        case TZFormat::Raw: return -15;
        case TZFormat::Gzip: return 15 + 16;
        case TZFormat::Auto: return inflating ? 15 + 32 : 15;
    }
    return 15;
}

// z_stream counts in uInt; feed large inputs in pieces.
constexpr size_t kMaxChunk = size_t(1) << 30;

// Refills only when the last piece is used up, otherwise unread bytes would be lost. Once offset
// reaches the end, zlib may still hold unread input in avail_in.
void Feed(z_stream& z, std::string_view data, size_t& offset) {
    if (z.avail_in == 0 && offset < data.size()) {
        size_t n = std::min(kMaxChunk, data.size() - offset);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + offset));
        z.avail_in = static_cast<uInt>(n);
        offset += n;
    }
}

}  // namespace

std::string Deflate(std::string_view data, TZFormat format, int level) {
    if (level < -1 || level > 9) throw ECompressError("Nível de compactação inválido: " + std::to_string(level));
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, WindowBits(format, false), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ECompressError("Não foi possível iniciar a compactação");
    std::string out;
    out.resize(std::max<size_t>(64, std::min<size_t>(deflateBound(&z, static_cast<uLong>(std::min(data.size(), kMaxChunk))), kMaxChunk)));
    size_t offset = 0, produced = 0;
    int rc;
    do {
        Feed(z, data, offset);
        if (produced == out.size()) out.resize(out.size() * 2);
        size_t room = std::min(out.size() - produced, kMaxChunk);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = static_cast<uInt>(room);
        // Z_FINISH starts once the last piece is handed over and stays in force, because offset no
        // longer moves. Empty input finishes at once and still gives a valid stream.
        rc = deflate(&z, offset == data.size() ? Z_FINISH : Z_NO_FLUSH);
        produced += room - z.avail_out;
    } while (rc == Z_OK || rc == Z_BUF_ERROR);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw ECompressError("Falha ao compactar os dados");
    out.resize(produced);
    return out;
}

std::string Inflate(std::string_view data, TZFormat format, size_t maxOutput) {
    z_stream z{};
    if (inflateInit2(&z, WindowBits(format, true)) != Z_OK)
        throw ECompressError("Não foi possível iniciar a descompactação");
    std::string out;
    out.resize(std::min(maxOutput, std::max<size_t>(256, std::min(data.size() * 4, kMaxChunk))));
    size_t offset = 0, produced = 0;
    bool gzip = format == TZFormat::Gzip ||
                (format == TZFormat::Auto && data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1F &&
                 static_cast<unsigned char>(data[1]) == 0x8B);
    const char* error = nullptr;
    for (;;) {
        Feed(z, data, offset);
        if (produced == out.size()) {
            // Output that ends exactly at maxOutput is allowed, but zlib may still have to read
            // the trailer. Offering one spare byte tells the two cases apart.
            if (out.size() >= maxOutput) {
                // Full: one more byte of output would pass the limit.
                unsigned char probe;
                z.next_out = &probe;
                z.avail_out = 1;
                int rc = inflate(&z, Z_NO_FLUSH);
                // Tested before the return code, since the byte over the limit can arrive together
                // with Z_STREAM_END.
                if (z.avail_out == 0) {
                    error = "os dados descompactados excedem o limite permitido";
                    break;
                }
                if (rc == Z_STREAM_END) goto member_end;
                if (rc == Z_BUF_ERROR && z.avail_in == 0 && offset == data.size()) {
                    error = "dados compactados incompletos";
                    break;
                }
                if (rc != Z_OK && rc != Z_BUF_ERROR) {
                    error = "dados compactados inválidos";
                    break;
                }
                continue;
            }
            out.resize(std::min(maxOutput, out.size() * 2));
        }
        {
            size_t room = std::min(out.size() - produced, kMaxChunk);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
            z.avail_out = static_cast<uInt>(room);
            int rc = inflate(&z, Z_NO_FLUSH);
            produced += room - z.avail_out;
            if (rc == Z_STREAM_END) goto member_end;
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                error = "dados compactados inválidos";
                break;
            }
            // Free output room with no input left means that zlib is waiting for bytes that do not
            // exist. With the output full, the loop goes round to enlarge it instead.
            if (z.avail_in == 0 && offset == data.size() && z.avail_out != 0) {
                error = "dados compactados incompletos";
                break;
            }
            continue;
        }
    member_end:
        // Another gzip member may follow; anything else after the end is an error.
        Feed(z, data, offset);
        // All input used at the end of a member is the successful way out.
        if (z.avail_in == 0 && offset == data.size()) break;
        if (gzip && z.avail_in >= 2 && z.next_in[0] == 0x1F && z.next_in[1] == 0x8B) {
            // Keeps the window settings and the unread input. produced is not reset, so the limit
            // covers all members together.
            inflateReset(&z);
            continue;
        }
        error = "há dados a mais depois do fim dos dados compactados";
        break;
    }
    inflateEnd(&z);
    if (error) throw ECompressError(std::string("Falha ao descompactar: ") + error);
    out.resize(produced);
    return out;
}

}  // namespace rtl
