#pragma once
// Tests with two stations: a new database on the private test server
// (scripts/test-services.sh), made by the schema, with two connections.
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"

namespace quarv::teste {

// The other station: this test program started again to run only the test
// that filtro names, with the environment of this one and the entries given
// ("NAME=value"). Its process id; -1 when it could not start.
inline pid_t IniciarOutraEstacao(const std::string& filtro, const std::vector<std::string>& ambiente) {
    std::string self = "/proc/self/exe";
    std::vector<std::string> args = {self, "--gtest_filter=" + filtro};
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    envs.insert(envs.end(), ambiente.begin(), ambiente.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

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
