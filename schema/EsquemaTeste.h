#pragma once
// Tests with two stations: a new database on the private test server
// (scripts/test-services.sh), made by the schema, with two connections.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"

namespace quarv::teste {

// Makes "<nome>" on the test server (any older copy removed) and opens each
// connection on it. False, with nothing done, when no server was started.
inline bool BaseNoServidor(const std::string& nome, std::initializer_list<db::TIBDatabase*> conexoes,
                           TOpcoesBaseDados* usadas = nullptr) {
    auto s = db::test::ServerSettings();
    if (s.count("QUARV_FB_SERVER") == 0) return false;
    const std::string arquivo = s["QUARV_FB_DATA"] + "/" + nome;
    std::filesystem::remove(arquivo);
    TOpcoesBaseDados o;
    o.Usuario = s["QUARV_FB_USER"];
    o.Senha = s["QUARV_FB_PASSWORD"];
    o.GravacaoForcada = false;
    const std::string caminho = s["QUARV_FB_SERVER"] + ":" + arquivo;
    CriarBaseDados(caminho, o);
    for (db::TIBDatabase* bd : conexoes) {
        bd->DatabaseName = caminho;
        AplicarOpcoes(*bd, o);
        bd->Open();
    }
    if (usadas) *usadas = o;
    return true;
}

}  // namespace quarv::teste
