#pragma once
// Internal to the database layer: the Firebird client's interfaces, the status
// check that turns a failed call into EIBError, and the text conversion of a
// connection. Not included by public headers.
#include <firebird/Interface.h>

#include <string>
#include <string_view>

#include "platform/db/IBError.h"
#include "platform/rtl/Encoding.h"

namespace db::fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();
Firebird::IProvider* Provider();

// Converts between the internal UTF-8 and the connection's character set.
struct TextCodec {
    rtl::TEncoding enc = rtl::TEncoding::ISO8859_1;
    int bytesPerChar = 1;
    std::string ToUtf8(const char* p, size_t n) const;
    void ToUtf8(const char* p, size_t n, std::string& out) const;
    std::string FromUtf8(std::string_view s) const;
    void FromUtf8(std::string_view s, std::string& out) const;   // reuses out's room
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
