#pragma once
// Test support for CNAB records: fixture lines built by position and checks
// of a record's fields against a (position, value) table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quarv::teste {

// A fixed-width line built by positions (1-based), `c` elsewhere.
struct Linha {
    explicit Linha(int n, char c = ' ') : s(static_cast<size_t>(n), c) {}
    Linha& Em(int pos, const std::string& v) {
        s.replace(static_cast<size_t>(pos - 1), v.size(), v);
        return *this;
    }
    std::string s;
};

// Each value must stand at its 1-based position of the record.
inline void ConferirCampos(const std::string& registro, const std::vector<std::pair<int, std::string>>& campos,
                           const char* nome) {
    for (const auto& [pos, valor] : campos)
        EXPECT_EQ(registro.substr(static_cast<size_t>(pos - 1), valor.size()), valor)
            << nome << " na posição " << pos;
}

// The records of a file text; every one must end with CR LF.
inline std::vector<std::string> Registros(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < texto.size()) {
        const size_t j = texto.find("\r\n", i);
        if (j == std::string::npos) {
            ADD_FAILURE() << "registro sem CR LF";
            break;
        }
        r.push_back(texto.substr(i, j - i));
        i = j + 2;
    }
    return r;
}

}  // namespace quarv::teste
