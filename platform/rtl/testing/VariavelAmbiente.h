#pragma once
// A variable of the environment set for a scope and given back afterwards:
// a fixture that moves a folder of the session (TMPDIR, XDG_RUNTIME_DIR)
// leaves the session's own to the tests after it, not a fallback of the
// machine's (/tmp).
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace rtl::test {

class TVariavelDefinida {
public:
    // valor null: the variable removed.
    TVariavelDefinida(std::string nome, const char* valor) : FNome(std::move(nome)) {
        if (const char* antes = std::getenv(FNome.c_str())) FAntes = antes;
        if (valor) ::setenv(FNome.c_str(), valor, 1);
        else ::unsetenv(FNome.c_str());
    }
    TVariavelDefinida(std::string nome, const std::string& valor) : TVariavelDefinida(std::move(nome), valor.c_str()) {}
    ~TVariavelDefinida() {
        if (FAntes) ::setenv(FNome.c_str(), FAntes->c_str(), 1);
        else ::unsetenv(FNome.c_str());
    }
    TVariavelDefinida(const TVariavelDefinida&) = delete;
    TVariavelDefinida& operator=(const TVariavelDefinida&) = delete;

private:
    std::string FNome;
    std::optional<std::string> FAntes;
};

// The station's zone (TZ) for a scope: the clock's readings follow it at
// once, and the zone before it afterwards.
class TZonaDefinida {
public:
    explicit TZonaDefinida(const char* zona) {
        FTZ.emplace("TZ", zona);
        ::tzset();
    }
    ~TZonaDefinida() {
        FTZ.reset();
        ::tzset();
    }
    TZonaDefinida(const TZonaDefinida&) = delete;
    TZonaDefinida& operator=(const TZonaDefinida&) = delete;

private:
    std::optional<TVariavelDefinida> FTZ;
};

}  // namespace rtl::test
