// What every fuzz target shares: the input as text, and the rule that a
// reader refuses bad input with the system's own exception and nothing else.
// Any other exception, a crash or a sanitizer report is a fault to fix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/Exception.h"

namespace quarv::fuzz {

inline std::string Texto(const uint8_t* dados, size_t tamanho) {
    return tamanho == 0 ? std::string() : std::string(reinterpret_cast<const char*>(dados), tamanho);
}

// Runs f; the system's exception is the reader's refusal, which is fine.
template <class F>
void Recusa(F&& f) {
    try {
        f();
    } catch (const rtl::Exception&) {
    }
}

}  // namespace quarv::fuzz
