/*
 * Converts bytes to and from Base64, percent-encoded and hexadecimal text. Both Base64 variants
 * share one encoder and one decoder and differ only in the alphabet passed in. URL encoding asks
 * KeepUrl which bytes stay as they are, and both URL and hex decoding read digits through
 * HexValue. Nothing is kept between calls, and decoders throw EConvertError rather than return a
 * partial result.
 */
#include "platform/rtl/Codec.h"

#include <array>
#include <cstdint>

namespace rtl {

namespace {

constexpr char kStd[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Differs from kStd only in its last two characters, the values 62 and 63.
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kHexLower[] = "0123456789abcdef";
constexpr char kHexUpper[] = "0123456789ABCDEF";

// Packs 3 bytes into 24 bits and writes them as four 6-bit indexes. A rest of 1 or 2 bytes gives 2
// or 3 characters: "fo" is 0x666F00 as 24 bits, indexes 25, 38 and 60, so "Zm8" and one "=" when
// padding is wanted.
std::string Encode64(std::string_view data, const char* alphabet, bool padding) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Goes through unsigned char because a byte from 0x80 up would otherwise be sign-extended and
    // spoil the higher bits of v.
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(data[k])); };
    for (; i + 3 <= data.size(); i += 3) {
        uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    size_t rest = data.size() - i;
    if (rest > 0) {
        uint32_t v = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        if (rest == 2) out += alphabet[(v >> 6) & 63];
        if (padding) out.append(rest == 1 ? "==" : "=");
    }
    return out;
}

[[noreturn]] void BadBase64(const char* why) {
    throw EConvertError(std::string("Texto Base64 inválido: ") + why);
}

// Collects 6 bits per character and emits a byte as soon as 8 are there. Padding is only counted
// on the way and judged at the end, when the number of data characters is known.
std::string Decode64(std::string_view text, const char* alphabet) {
    std::array<int8_t, 256> value{};
    value.fill(-1);
    for (int k = 0; k < 64; ++k) value[static_cast<unsigned char>(alphabet[k])] = static_cast<int8_t>(k);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0, count = 0, pad = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++pad;
            continue;
        }
        int v = value[static_cast<unsigned char>(c)];
        if (v < 0) BadBase64("caractere fora do alfabeto");
        if (pad) BadBase64("dados depois do preenchimento \"=\"");
        // Old bits run off the top of the unsigned accumulator harmlessly: at most 6 are still
        // waiting when a character arrives.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        ++count;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // A single character left over holds 6 bits, too few for a byte. Rests of 2 and 3 are valid
    // unpadded endings.
    if (count % 4 == 1) BadBase64("tamanho incompleto");
    if (pad && (count + pad) % 4 != 0) BadBase64("preenchimento \"=\" incorreto");
    // Catches padding that completes a group by itself: "Zm9v====" has 4 + 4 characters and passes
    // the test above.
    if (pad > 2) BadBase64("preenchimento \"=\" incorreto");
    return out;
}

// Returns -1 for a character that is not a hex digit; callers must test for it before shifting.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool KeepUrl(unsigned char c, TUrlEncoding flavour) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (flavour) {
        // Form keeps "*" and encodes "~"; the other two flavours do the reverse.
        case TUrlEncoding::Form: return c == '-' || c == '.' || c == '_' || c == '*';
        case TUrlEncoding::Path: return c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        case TUrlEncoding::Component: return c == '-' || c == '.' || c == '_' || c == '~';
    }
    return false;
}

}  // namespace

std::string Base64Encode(std::string_view data) { return Encode64(data, kStd, true); }

std::string Base64UrlEncode(std::string_view data, bool padding) {
    return Encode64(data, kUrl, padding);
}

std::string Base64Decode(std::string_view text) { return Decode64(text, kStd); }

std::string Base64UrlDecode(std::string_view text) { return Decode64(text, kUrl); }

std::string UrlEncode(std::string_view s, TUrlEncoding flavour) {
    std::string out;
    out.reserve(s.size() * 3 / 2);
    for (char ch : s) {
        // Works on bytes, so a UTF-8 "é" becomes two sequences, %C3%A9. The unsigned value also
        // keeps the index c >> 4 below 16.
        auto c = static_cast<unsigned char>(ch);
        if (KeepUrl(c, flavour)) {
            out += ch;
        } else if (c == ' ' && flavour == TUrlEncoding::Form) {
            // No ambiguity arises for UrlDecode, since a real "+" is not in the kept set and is
            // written as %2B.
            out += '+';
        } else {
            out += '%';
            out += kHexUpper[c >> 4];
            out += kHexUpper[c & 15];
        }
    }
    return out;
}

std::string UrlDecode(std::string_view s, TUrlEncoding flavour) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            // Both digits must lie inside the text; "%4" at the end yields -1 and raises below.
            int hi = i + 2 < s.size() ? HexValue(s[i + 1]) : -1;
            int lo = i + 2 < s.size() ? HexValue(s[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi << 4 | lo);
                // Skips the two digits; the loop's own step passes the "%".
                i += 2;
                continue;
            }
            throw EConvertError("Texto codificado para URL inválido: \"%\" sem dois dígitos hexadecimais");
        }
        // Only a literal "+" gets here. One decoded from %2B was already added above and stays a
        // plus.
        out += (c == '+' && flavour == TUrlEncoding::Form) ? ' ' : c;
    }
    return out;
}

std::string HexEncode(std::string_view data, bool upperCase) {
    const char* digits = upperCase ? kHexUpper : kHexLower;
    std::string out;
    out.reserve(data.size() * 2);
    for (char ch : data) {
        auto c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string HexDecode(std::string_view text) {
    // Checked first, because the loop reads text[i + 1] without a further test.
    if (text.size() % 2 != 0) throw EConvertError("Texto hexadecimal inválido: tamanho ímpar");
    std::string out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) throw EConvertError("Texto hexadecimal inválido: caractere não hexadecimal");
        out += static_cast<char>(hi << 4 | lo);
    }
    return out;
}

}  // namespace rtl
