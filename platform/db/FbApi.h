#pragma once
// Internal to the database layer: the Firebird client's interfaces, the status
// check that turns a failed call into EIBError, and the text conversion of a
// connection. Not included by public headers.
#include <firebird/Interface.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/db/IBError.h"
#include "platform/rtl/Encoding.h"

namespace db {
class TIBDatabase;
}

namespace db::fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();
Firebird::IProvider* Provider();

// Converts between the internal UTF-8 and the connection's character set.
// Whether the bytes are all ASCII (the same in every character set read),
// eight at a time, the last eight read over the ones before them: every
// fetched row's texts pass here.
inline bool IsAscii(const char* p, size_t n) {
    uint64_t alto = 0, w;
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, p + i, 8);
            alto |= w;
        }
        std::memcpy(&w, p + n - 8, 8);
        return ((alto | w) & 0x8080808080808080ULL) == 0;
    }
    for (size_t i = 0; i < n; ++i) alto |= static_cast<unsigned char>(p[i]);
    return (alto & 0x80) == 0;
}

struct TextCodec {
    rtl::TEncoding enc = rtl::TEncoding::ISO8859_1;
    // The connection whose texts these are: told when an error shows it lost.
    TIBDatabase* conexao = nullptr;
    int bytesPerChar = 1;
    std::string ToUtf8(const char* p, size_t n) const;
    // Into out, reusing its room.
    void ToUtf8(const char* p, size_t n, std::string& out) const {
        if (enc == rtl::TEncoding::UTF8 || IsAscii(p, n)) out.assign(p, n);
        else converter(p, n, out);
    }
    std::string FromUtf8(std::string_view s) const;
    void FromUtf8(std::string_view s, std::string& out) const;   // reuses out's room

private:
    void converter(const char* p, size_t n, std::string& out) const;
};
TextCodec CodecFor(std::string_view charsetName);

// A status object for one call sequence; Check() raises EIBError when the
// last call failed.
class Status {
public:
    Status() : st_(Master()->getStatus()), w_(st_) {}
    ~Status() { st_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::CheckStatusWrapper* operator&() { return &w_; }
    Firebird::CheckStatusWrapper* w() { return &w_; }
    bool Failed() const { return (st_->getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void Check(const TextCodec* codec = nullptr) {
        if (Failed()) Raise(codec);
    }
    [[noreturn]] void Raise(const TextCodec* codec = nullptr);
    void Clear() { w_.init(); }

private:
    Firebird::IStatus* st_;
    Firebird::CheckStatusWrapper w_;
};

// Builds EIBError from a status vector.
EIBError MakeError(const Firebird::IStatus* st, const TextCodec* codec);

}  // namespace db::fb
