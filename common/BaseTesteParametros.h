#pragma once
// For the tests of the settings and stored files: one schema database with
// the demonstration company, made on first use, connected.
#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"

namespace quarv::teste {

inline db::TIBDatabase& BaseParametros() {
    static db::TIBDatabase bd;
    if (!bd.Connected()) {
        static const std::string caminho = [] {
            (void)db::test::TempFolder();
            static db::test::TempFolderCleanup limpeza;
            std::string c = db::test::TempFolder() + "/parametros.fdb";
            TOpcoesBaseDados o;
            o.GravacaoForcada = false;
            CriarBaseDados(c, o);
            return c;
        }();
        bd.DatabaseName = caminho;
        db::test::SetTestParams(bd);
        bd.Open();
    }
    return bd;
}

}  // namespace quarv::teste
