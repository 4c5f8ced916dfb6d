#pragma once
// For the tests of an operation that writes many tables (an import): the
// rows of every table before and after it. Include only from *_test.cpp files.
#include <map>
#include <set>
#include <string>

#include "framework/CadastroTeste.h"

namespace quarv::teste {

// The rows of each table of the database (its own, not the system's), by
// name: what an operation wrote is what changed between two of them.
inline std::map<std::string, long long> LinhasDasTabelas(db::TIBDatabase& bd) {
    const std::string todas = Valor(
        bd,
        "execute block returns (R varchar(32000)) as declare variable T varchar(63); declare variable N bigint; "
        "begin R = ''; for select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
        "and RDB$VIEW_BLR is null and coalesce(RDB$RELATION_TYPE, 0) = 0 order by 1 into :T do begin "
        "execute statement 'select count(*) from \"' || T || '\"' into :N; R = R || T || '=' || N || ';'; end "
        "suspend; end");
    std::map<std::string, long long> r;
    for (size_t i = 0, f; (f = todas.find(';', i)) != std::string::npos; i = f + 1) {
        const std::string par = todas.substr(i, f - i);
        r[par.substr(0, par.find('='))] = std::stoll(par.substr(par.find('=') + 1));
    }
    return r;
}

// The tables whose rows differ between two counts, each with both ("T: 3 → 4"),
// but those of `fora`.
inline std::string TabelasMudadas(const std::map<std::string, long long>& antes,
                                  const std::map<std::string, long long>& depois,
                                  const std::set<std::string>& fora = {}) {
    std::string r;
    for (const auto& [t, n] : depois) {
        if (fora.count(t)) continue;
        const auto a = antes.find(t);
        const long long m = a == antes.end() ? 0 : a->second;
        if (m != n) r += t + ": " + std::to_string(m) + " → " + std::to_string(n) + "\n";
    }
    return r;
}

}  // namespace quarv::teste
