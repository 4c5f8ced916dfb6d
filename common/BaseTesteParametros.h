#pragma once
// For the tests of the settings and stored files: one schema database with
// the demonstration company, made on first use, connected.
#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"

namespace quarv::teste {

// A new schema database of that name in the test program's folder, with the
// demonstration company, made on first use and connected.
inline void AbrirBaseNova(db::TIBDatabase& bd, const std::string& nome) {
    if (bd.Connected()) return;
    (void)db::test::TempFolder();
    static db::test::TempFolderCleanup limpeza;
    const std::string caminho = db::test::TempFolder() + "/" + nome;
    if (bd.DatabaseName != caminho) {
        TOpcoesBaseDados o;
        o.GravacaoForcada = false;
        CriarBaseDados(caminho, o);
        bd.DatabaseName = caminho;
    }
    db::test::SetTestParams(bd);
    bd.Open();
}

inline db::TIBDatabase& BaseParametros() {
    static db::TIBDatabase bd;
    AbrirBaseNova(bd, "parametros.fdb");
    return bd;
}

}  // namespace quarv::teste
