#pragma once
// A value for each name written in the code: the names are literals, so a
// name's address stands for it. A small table of the addresses last seen
// answers most look-ups; a map behind it holds them all.
#include <array>
#include <cstdint>
#include <unordered_map>

namespace rtl {

template <class V>
class TPorEndereco {
public:
    // Value-initialised the first time a name is asked for.
    V& operator[](const char* nome) {
        TEntrada& e = FTabela[(reinterpret_cast<uintptr_t>(nome) >> 3) % FTabela.size()];
        if (e.nome != nome) e = {nome, &FMapa[nome]};
        return *e.valor;
    }
    void clear() {
        FTabela.fill({});
        FMapa.clear();
    }

private:
    struct TEntrada {
        const char* nome = nullptr;
        V* valor = nullptr;
    };
    std::array<TEntrada, 512> FTabela{};
    std::unordered_map<const char*, V> FMapa;   // nodes stay in place as names are added
};

}  // namespace rtl
