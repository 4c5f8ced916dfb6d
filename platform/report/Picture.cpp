/*
 * Reads a picture's format and pixel size out of its header bytes. PictureInfo offers the bytes to
 * the PNG, JPEG and BMP readers in turn, and the first to accept them names the format. The
 * readers share w and h, and one limit check follows for all; the caller's width and height are
 * written only when it passes.
 */
#include "platform/report/Picture.h"

#include <cstdint>

namespace report {

namespace {

// Bytes go through uint8_t because a signed char above 0x7F would widen with its sign. None of
// these four helpers checks bounds; that is up to the caller.
uint32_t be32(std::string_view d, size_t i) {
    return (uint32_t(uint8_t(d[i])) << 24) | (uint32_t(uint8_t(d[i + 1])) << 16) | (uint32_t(uint8_t(d[i + 2])) << 8) |
           uint8_t(d[i + 3]);
}
uint32_t be16(std::string_view d, size_t i) { return (uint32_t(uint8_t(d[i])) << 8) | uint8_t(d[i + 1]); }
uint32_t le16(std::string_view d, size_t i) { return (uint32_t(uint8_t(d[i + 1])) << 8) | uint8_t(d[i]); }
uint32_t le32(std::string_view d, size_t i) { return (le16(d, i + 2) << 16) | le16(d, i); }

bool pngSize(std::string_view d, long& w, long& h) {
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    if (d.size() < 33 || d.substr(0, 8) != std::string_view(sig, 8) || d.substr(12, 4) != "IHDR") return false;
    w = be32(d, 16);
    h = be32(d, 20);
    return true;
}

bool jpegSize(std::string_view d, long& w, long& h) {
    if (d.size() < 4 || uint8_t(d[0]) != 0xFF || uint8_t(d[1]) != 0xD8 || uint8_t(d[2]) != 0xFF) return false;
    size_t i = 2;
    while (i + 4 <= d.size()) {
        if (uint8_t(d[i]) != 0xFF) return false;
        uint8_t m = uint8_t(d[i + 1]);
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes, so below 2 it is broken, and the next marker stands
        // 2 + len further on.
        uint32_t len = be16(d, i + 2);
        if (len < 2) return false;
        // Start of frame (baseline, progressive ...), not DHT/JPG/DAC.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            if (i + 9 > d.size()) return false;
            h = be16(d, i + 5);
            w = be16(d, i + 7);
            return true;
        }
        if (m == 0xD9 || m == 0xDA) return false;   // no frame before the scan
        i += 2 + len;
    }
    return false;
}

bool bmpSize(std::string_view d, long& w, long& h) {
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
    uint32_t offBits = le32(d, 10), hdr = le32(d, 14);
    if (hdr < 40 || offBits >= d.size() || 14 + hdr > d.size()) return false;
    w = static_cast<int32_t>(le32(d, 18));
    int32_t hh = static_cast<int32_t>(le32(d, 22));
    h = hh < 0 ? -static_cast<long>(hh) : hh;
    uint32_t bpp = le16(d, 28), comp = le32(d, 30);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (comp != 0 && !(comp == 3 && bpp == 32)) return false;   // uncompressed only
    if (w <= 0) return false;
    // Rows are padded to four bytes: 7 pixels of 24 bits give (168 + 31) / 32 * 4 = 24.
    uint64_t stride = ((uint64_t(w) * bpp + 31) / 32) * 4;
    return offBits + stride * uint64_t(h) <= d.size();
}

}  // namespace

TPictureFormat PictureInfo(std::string_view data, int* width, int* height) {
    long w = 0, h = 0;
    TPictureFormat f = TPictureFormat::None;
    if (pngSize(data, w, h)) f = TPictureFormat::Png;
    else if (jpegSize(data, w, h)) f = TPictureFormat::Jpeg;
    else if (bmpSize(data, w, h)) f = TPictureFormat::Bmp;
    // The sides are tested before the product, which therefore cannot overflow; 10000 x 7000
    // passes the sides but is 70 million pixels, so it is refused.
    if (f == TPictureFormat::None || w <= 0 || h <= 0 || w > 16384 || h > 16384 || w * h > 64L * 1000 * 1000)
        return TPictureFormat::None;
    if (width) *width = static_cast<int>(w);
    if (height) *height = static_cast<int>(h);
    return f;
}

}  // namespace report
