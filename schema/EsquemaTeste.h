#pragma once
// Tests with two stations: a new database on the private test server
// (scripts/test-services.sh), made by the schema, with two connections.
#include <fcntl.h>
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

// A person's balance, the running sum of its statement and what its open
// titles owe (payables to it less receivables from it), each read by a
// query of its own: "<balance> <statement> <titles>", to the centavo. A
// receivable owes in every situation but settled: in collection, at the
// lawyer, at SPC, in a wallet and lost too (a loss written in the register
// forgives nothing of the debt).
inline std::string SaldoExtratoTitulos(db::TIBDatabase& bd, int pessoa) {
    const std::string p = std::to_string(pessoa);
    const auto valor = [&](const std::string& expressao) {
        return db::test::FirstValue(bd, "select cast(cast(" + expressao + " as numeric(18,2)) as varchar(20)) from "
                                        "RDB$DATABASE");
    };
    return valor("(select SALDO from PESSOAS where CODIGO = " + p + ")") + " " +
           valor("(select coalesce(sum(VALOR_DC), 0) from SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', " +
                 p + "))") +
           " " +
           valor("coalesce((select sum(DEVIDO) from PAGAR where FORNECEDOR = " + p + " and QUITADO = 'N'), 0) - "
                 "coalesce((select sum(VALOR_DEVIDO) from RECEBER where CLIENTE = " + p + " and SITUACAO is distinct from 1), 0)");
}

// This program started again with the arguments given, with the environment
// of this one and the entries given ("NAME=value"), writing to the file
// saida (empty: where this one writes). Its process id; -1 when it could
// not start. An entry given replaces this one's of the same name: a name
// twice in the environment is read as its first, so the run's own
// (QUARV_FB_ENV naming the suite's server) would win over the test's.
inline pid_t IniciarDeNovo(const std::vector<std::string>& argumentos, const std::vector<std::string>& ambiente,
                           const std::string& saida = {}) {
    std::string self = "/proc/self/exe";
    std::vector<std::string> args = {self};
    args.insert(args.end(), argumentos.begin(), argumentos.end());
    const auto nome = [](const std::string& entrada) { return entrada.substr(0, entrada.find('=')); };
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
        const std::string herdada = *e;
        bool dada = false;
        for (const std::string& a : ambiente) dada = dada || nome(a) == nome(herdada);
        if (!dada) envs.push_back(herdada);
    }
    envs.insert(envs.end(), ambiente.begin(), ambiente.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    if (!saida.empty()) {
        posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&acoes, 1, 2);
    }
    pid_t pid = -1;
    const int r = posix_spawn(&pid, self.c_str(), &acoes, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    return r == 0 ? pid : -1;
}

// The other station: this test program started again to run only the test
// that filtro names, with the environment of this one and the entries given.
inline pid_t IniciarOutraEstacao(const std::string& filtro, const std::vector<std::string>& ambiente) {
    return IniciarDeNovo({"--gtest_filter=" + filtro}, ambiente);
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

// Another station's connection to the database `base` is open on, on the
// test server.
inline void OutraEstacaoNoServidor(db::TIBDatabase& outra, const db::TIBDatabase& base) {
    auto s = db::test::ServerSettings();
    TOpcoesBaseDados o;
    o.Usuario = s["QUARV_FB_USER"];
    o.Senha = s["QUARV_FB_PASSWORD"];
    o.GravacaoForcada = false;
    outra.DatabaseName = base.DatabaseName;
    AplicarOpcoes(outra, o);
    outra.Open();
}

}  // namespace quarv::teste
