#include "platform/db/ConsultaCacheada.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"

namespace db {

namespace {

// Entries whose connection closed or went, dropped at the next look-up.
std::atomic<int>& obsoletas() {
    static std::atomic<int> n{0};
    return n;
}

// One statement and, for a look-up, its transaction. It only marks itself
// stale when the connection closes or goes away: the connection is walking
// its clients then.
struct TEntradaConsulta : TIBDatabaseClient {
    TEntradaConsulta(TIBDatabase& bd, const std::string& sql, bool propria) : banco(&bd), tr(&bd), q(&bd, &tr) {
        if (propria)
            for (const char* p : {"read", "read_committed", "rec_version", "nowait"}) tr.Params().Add(p);
        q.SQL().SetText(sql);
        bd.AddClient(this);
    }
    ~TEntradaConsulta() override {
        if (banco) banco->RemoveClient(this);
    }
    void DatabaseDisconnecting() override { marcarObsoleta(); }
    void DatabaseFreed() override {
        marcarObsoleta();
        banco = nullptr;
    }
    void marcarObsoleta() {
        if (!obsoleta) ++obsoletas();
        obsoleta = true;
    }
    TIBDatabase* banco;
    bool obsoleta = false;
    TIBTransaction tr;
    TIBSQL q;
};

// Recursive: a transaction a look-up starts may run a statement of its own
// through the cache (its connection's start-of-transaction hook).
std::recursive_mutex& travaConsultas() {
    static std::recursive_mutex m;
    return m;
}

// By connection, text and whether the statement runs on a transaction of its own.
using TChaveConsulta = std::tuple<TIBDatabase*, std::string, bool>;

// Found by the text as given, without a copy of it.
struct TOrdemChave {
    using is_transparent = void;
    using TVista = std::tuple<TIBDatabase*, std::string_view, bool>;
    static TVista vista(const TChaveConsulta& c) { return {std::get<0>(c), std::get<1>(c), std::get<2>(c)}; }
    static const TVista& vista(const TVista& v) { return v; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return vista(a) < vista(b);
    }
};

std::map<TChaveConsulta, std::unique_ptr<TEntradaConsulta>, TOrdemChave>& consultas() {
    static std::map<TChaveConsulta, std::unique_ptr<TEntradaConsulta>, TOrdemChave> m;
    return m;
}

TEntradaConsulta& entrada(TIBDatabase& bd, const std::string& sql, bool propria) {
    auto& mapa = consultas();
    // Entries of connections that closed are dropped once one is known.
    if (obsoletas().exchange(0) > 0)
        for (auto it = mapa.begin(); it != mapa.end();)
            it = it->second->obsoleta ? mapa.erase(it) : std::next(it);
    auto it = mapa.find(TOrdemChave::TVista{&bd, sql, propria});
    if (it != mapa.end() && it->second->obsoleta) {
        mapa.erase(it);
        it = mapa.end();
    }
    if (it == mapa.end())
        it = mapa.emplace(TChaveConsulta{&bd, sql, propria}, std::make_unique<TEntradaConsulta>(bd, sql, propria)).first;
    return *it->second;
}

}  // namespace

TIBSQL& ConsultaCacheada(TIBDatabase& bd, const std::string& sql) {
    std::lock_guard<std::recursive_mutex> g(travaConsultas());
    // An attachment found dead goes before an entry is handed out: its
    // entries are stale then, and dropped here, never under their user.
    bd.DescartarSePerdida();
    TEntradaConsulta& e = entrada(bd, sql, true);
    if (!e.tr.InTransaction()) e.tr.StartTransaction();
    if (!e.q.Prepared()) e.q.Prepare();
    e.q.Close();
    return e.q;
}

TIBSQL& InstrucaoCacheada(TIBDatabase& bd, TIBTransaction& tr, const std::string& sql) {
    std::lock_guard<std::recursive_mutex> g(travaConsultas());
    bd.DescartarSePerdida();
    TEntradaConsulta& e = entrada(bd, sql, false);
    e.q.Close();
    e.q.SetTransaction(&tr);
    if (!e.q.Prepared()) e.q.Prepare();
    return e.q;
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
