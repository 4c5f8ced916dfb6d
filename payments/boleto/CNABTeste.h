#pragma once
// Test support for CNAB records: fixture lines built by position and checks
// of a record's fields against a (position, value) table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "payments/boleto/BoletoComum.h"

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

// One field of a record layout: first position (1-based), size, value.
struct Campo {
    int de, tamanho;
    std::string valor;
};

// A record checked against its whole layout: the fields must follow one
// another from position 1 to the record's last, each value must have its
// field's size and stand at its position.
inline void ConferirLayout(const std::string& registro, const std::vector<Campo>& campos, const std::string& nome) {
    int proxima = 1;
    for (const auto& c : campos) {
        EXPECT_EQ(c.de, proxima) << nome << ": a tabela pula ou repete posições antes de " << c.de;
        EXPECT_EQ(static_cast<int>(c.valor.size()), c.tamanho) << nome << ": valor de tamanho errado na posição " << c.de;
        proxima = c.de + c.tamanho;
        EXPECT_EQ(registro.substr(static_cast<size_t>(c.de - 1), static_cast<size_t>(c.tamanho)), c.valor)
            << nome << " na posição " << c.de;
    }
    EXPECT_EQ(static_cast<int>(registro.size()), proxima - 1) << nome << ": tamanho do registro";
}

// n blanks, n zeros, and a text left-aligned (padded with blanks) or
// right-aligned (padded with zeros) in n characters.
inline std::string B(int n) { return std::string(static_cast<size_t>(n), ' '); }
inline std::string Z(int n) { return std::string(static_cast<size_t>(n), '0'); }
inline std::string E(const std::string& t, int n) { return (t + B(n)).substr(0, static_cast<size_t>(n)); }
inline std::string D(const std::string& t, int n) { return (Z(n) + t).substr(t.size()); }

// Latin-1 bytes of a UTF-8 text, as the files carry it.
inline std::string L1(const std::string& s) { return ParaLatin1(s); }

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
