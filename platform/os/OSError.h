#pragma once
#include <string>

#include "platform/rtl/Exception.h"

namespace os {

// A call to the operating system that failed; ErrorCode is errno when known.
class EOSError : public rtl::Exception {
public:
    explicit EOSError(std::string message, int errorCode = 0)
        : rtl::Exception(std::move(message)), ErrorCode(errorCode) {}
    int ErrorCode;
};

}  // namespace os
