#pragma once
// Small helpers the boleto register and the remittance batches share.
#include <string>
#include <vector>

#include "common/Funcoes.h"
#include "common/UnitDados.h"

namespace quarv::cobranca {

// The module's connection, or the main one.
inline db::TIBDatabase* Banco(db::TIBDatabase* bd) { return bd ? bd : GetBancoDados(); }

inline std::string Digitos(const std::string& s) { return ManterCaracteres(s, "0123456789"); }
inline std::string LetrasEDigitos(const std::string& s) {
    return ManterCaracteres(s, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

// The non-empty parts joined by the separator.
inline std::string Juntar(const std::vector<std::string>& partes, const std::string& separador) {
    std::string r;
    for (const auto& p : partes) {
        if (p.empty()) continue;
        if (!r.empty()) r += separador;
        r += p;
    }
    return r;
}

}  // namespace quarv::cobranca
