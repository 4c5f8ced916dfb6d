#pragma once
// Exceptions of the runtime layer. Every error of the system derives from
// rtl::Exception and carries the Portuguese text shown to the user.
#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string m) { message_ = std::move(m); }
    virtual ~Exception() = default;

private:
    std::string message_;
};

// A conversion from text (or between types) that cannot be made.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The silent abort: unwinds the current operation and shows nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

// A file or device operation that failed; ErrorCode is errno when known.
class EInOutError : public Exception {
public:
    explicit EInOutError(std::string message, int errorCode = 0)
        : Exception(std::move(message)), ErrorCode(errorCode) {}
    int ErrorCode;
};

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class EListError : public Exception {
public:
    using Exception::Exception;
};

// Raises EAbort.
[[noreturn]] void Abort();

}  // namespace rtl
