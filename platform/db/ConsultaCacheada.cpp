#include "platform/db/ConsultaCacheada.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"

namespace db {

namespace {

// One statement and its transaction. It only marks itself stale when the
// connection closes or goes away: the connection is walking its clients then.
struct TEntradaConsulta : TIBDatabaseClient {
    TEntradaConsulta(TIBDatabase& bd, const std::string& sql) : banco(&bd), tr(&bd), q(&bd, &tr) {
        for (const char* p : {"read", "read_committed", "rec_version", "nowait"}) tr.Params().Add(p);
        q.SQL().SetText(sql);
        bd.AddClient(this);
    }
    ~TEntradaConsulta() override {
        if (banco) banco->RemoveClient(this);
    }
    void DatabaseDisconnecting() override { obsoleta = true; }
    void DatabaseFreed() override {
        obsoleta = true;
        banco = nullptr;
    }
    TIBDatabase* banco;
    bool obsoleta = false;
    TIBTransaction tr;
    TIBSQL q;
};

std::mutex& travaConsultas() {
    static std::mutex m;
    return m;
}

std::map<std::pair<TIBDatabase*, std::string>, std::unique_ptr<TEntradaConsulta>>& consultas() {
    static std::map<std::pair<TIBDatabase*, std::string>, std::unique_ptr<TEntradaConsulta>> m;
    return m;
}

}  // namespace

TIBSQL& ConsultaCacheada(TIBDatabase& bd, const std::string& sql) {
    std::lock_guard<std::mutex> g(travaConsultas());
    auto& mapa = consultas();
    // Entries of connections that closed are dropped as they are met.
    for (auto it = mapa.begin(); it != mapa.end();)
        it = it->second->obsoleta ? mapa.erase(it) : std::next(it);
    auto& entrada = mapa[{&bd, sql}];
    if (!entrada) entrada = std::make_unique<TEntradaConsulta>(bd, sql);
    if (!entrada->tr.InTransaction()) entrada->tr.StartTransaction();
    if (!entrada->q.Prepared()) entrada->q.Prepare();
    entrada->q.Close();
    return entrada->q;
}

void ConsultarCacheada(TIBDatabase& bd, const std::string& sql, const std::function<void(TIBSQL&)>& Parametros,
                       const std::function<void(TIBSQL&)>& Linha) {
    TIBSQL& q = ConsultaCacheada(bd, sql);
    if (Parametros) Parametros(q);
    q.ExecQuery();
    try {
        for (; !q.Eof(); q.Next()) Linha(q);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

}  // namespace db
