#pragma once
// Text codecs for bytes: Base64, URL (percent) encoding and hexadecimal.
// Invalid input raises EConvertError.
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace rtl {

// RFC 4648 Base64 with "+/" and "=" padding.
std::string Base64Encode(std::string_view data);
// The URL-safe alphabet "-_"; padding is left out unless asked for.
std::string Base64UrlEncode(std::string_view data, bool padding = false);
// Decoding skips spaces, tabs and line breaks and accepts missing padding;
// any other character outside the alphabet, a misplaced "=" or a length that
// cannot be Base64 raises EConvertError.
std::string Base64Decode(std::string_view text);
std::string Base64UrlDecode(std::string_view text);

enum class TUrlEncoding {
    Form,        // application/x-www-form-urlencoded: space as "+"
    Component,   // a query value or one path segment: only A-Z a-z 0-9 - . _ ~ kept
    Path         // a whole path: as Component, keeping "/"
};
// Bytes outside the kept set become %XX (upper-case hex).
std::string UrlEncode(std::string_view s, TUrlEncoding flavour = TUrlEncoding::Component);
// %XX sequences decoded; with Form also "+" as space. A "%" not followed by
// two hex digits raises EConvertError.
std::string UrlDecode(std::string_view s, TUrlEncoding flavour = TUrlEncoding::Component);

std::string HexEncode(std::string_view data, bool upperCase = false);
// Either case; an odd length or a non-hex character raises EConvertError.
std::string HexDecode(std::string_view text);

}  // namespace rtl
