#pragma once
// Conversions between the internal UTF-8 and the encodings of files, devices
// and fixed-width formats.
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace rtl {

enum class TEncoding { UTF8, Windows1252, ISO8859_1, CP850, ASCII };

class EEncodingError : public Exception {
public:
    using Exception::Exception;
};

enum class Unmappable {
    Raise,     // EEncodingError naming the character
    Replace,   // the replacement character ('?' by default)
    Translit   // closest plain letters, then replacement
};

// UTF-8 -> encoding.
std::string FromUtf8(std::string_view utf8, TEncoding to, Unmappable mode = Unmappable::Replace,
                     char replacement = '?');
// encoding -> UTF-8. Undefined bytes (e.g. 0x81 in Windows-1252) become U+FFFD
// unless mode is Raise.
std::string ToUtf8(std::string_view bytes, TEncoding from, Unmappable mode = Unmappable::Replace);

// Name as used in Firebird and iconv ("WIN1252", "ISO8859_1", "UTF8", ...).
TEncoding EncodingFromName(std::string_view name);
const char* EncodingName(TEncoding e);

}  // namespace rtl
