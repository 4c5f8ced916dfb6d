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

}  // namespace bench
