#pragma once
// A new embedded database for a benchmark, in the run's temporary folder,
// with the program's log and settings folders pointing there too.
#include <cstdlib>
#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"

namespace bench {

inline void AbrirBaseBench(db::TIBDatabase& bd, const std::string& arquivo) {
    db::test::CleanupTempFolderAtExit();
    ::setenv("QUARV_PROGRAM_DIR", db::test::TempFolder().c_str(), 1);
    ::setenv("QUARV_USER_DIR", db::test::TempFolder().c_str(), 1);
    // The machine-wide settings and the user's data too: a benchmark run by
    // hand (as root, say) must not leave settings or keys on the machine.
    ::setenv("QUARV_USER_DATA_DIR", db::test::TempFolder().c_str(), 1);
    ::setenv("QUARV_MACHINE_DIR", db::test::TempFolder().c_str(), 1);
    const std::string caminho = db::test::TempFolder() + "/" + arquivo;
    quarv::TOpcoesBaseDados o;
    o.GravacaoForcada = false;
    quarv::CriarBaseDados(caminho, o);
    bd.DatabaseName = caminho;
    db::test::SetTestParams(bd);
    bd.Open();
}

// An access key of 44 digits: the 43 given and their check digit (modulus
// 11, weights 2 to 9 from the right), as the fiscal files require.
inline std::string ChaveComDigito(const std::string& digitos43) {
    int soma = 0, peso = 2;
    for (auto i = digitos43.rbegin(); i != digitos43.rend(); ++i) {
        soma += (*i - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return digitos43 + std::to_string(resto < 2 ? 0 : 11 - resto);
}

}  // namespace bench
