// What every fuzz target shares: the input as text, and the rule that a
// reader refuses bad input with the system's own exception and nothing else.
// Any other exception, a crash or a sanitizer report is a fault to fix.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/rtl/Exception.h"

namespace quarv::fuzz {

inline std::string Texto(const uint8_t* dados, size_t tamanho) {
    return tamanho == 0 ? std::string() : std::string(reinterpret_cast<const char*>(dados), tamanho);
}

// A file of this process under TMPDIR for the readers that take a path,
// written with the input: "<TMPDIR>/fuzz-<nome>-<pid><extensao>".
inline std::string GravarTemporario(const char* nome, const char* extensao, const std::string& bytes) {
    static const std::string pasta = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp");
    }();
    std::string caminho = pasta + "/fuzz-" + nome + "-" + std::to_string(getpid()) + extensao;
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return caminho;
}

// Runs f; the system's exception is the reader's refusal, which is fine.
template <class F>
void Recusa(F&& f) {
    try {
        f();
    } catch (const rtl::Exception&) {
    }
}

// A promise a reader makes of what it accepted; broken, it is a fault found
// (an input taken with a wrong value), reported as a crash.
inline void Exigir(bool condicao, const char* promessa) {
    if (condicao) return;
    std::fprintf(stderr, "promessa do leitor quebrada: %s\n", promessa);
    std::abort();
}

}  // namespace quarv::fuzz
