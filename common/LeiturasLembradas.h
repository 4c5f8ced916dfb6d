#pragma once
// Settings read once for a piece of work.
#include <memory>

namespace db {
class TIBDatabase;
}

namespace quarv {

// While an object of this class lives, the keys and the company-row columns
// read through its connection on this thread are read once and remembered:
// for one piece of work (a fiscal document's build) that reads the same
// settings again and again and during which they cannot change. A key this
// program writes or deletes meanwhile is read again. Objects nest; the
// innermost one for a connection serves.
class TLeiturasGuardadas;

class TLeiturasLembradas {
public:
    explicit TLeiturasLembradas(db::TIBDatabase* Database = nullptr);
    // Starts from what the last piece of work kept in Guardadas read, unless
    // the parameters changed in this program since (ParametrosAlterados, a
    // key written); at its end leaves its reads there for the next, unless
    // they changed meanwhile. Secrets are never kept.
    TLeiturasLembradas(db::TIBDatabase* Database, TLeiturasGuardadas& Guardadas);
    ~TLeiturasLembradas();
    TLeiturasLembradas(const TLeiturasLembradas&) = delete;
    TLeiturasLembradas& operator=(const TLeiturasLembradas&) = delete;

    struct TLembradas;

private:
    std::unique_ptr<TLembradas> FLembradas;
    TLeiturasGuardadas* FGuardadas = nullptr;
    unsigned FGeracao = 0;
};

// The settings and company columns one kind of work reads, kept from one
// piece of work to the next (a module's builds: a module reads its settings
// once, and again when the parameters change in this program; a change made
// by another program or station is seen by a new module).
class TLeiturasGuardadas {
public:
    TLeiturasGuardadas();
    ~TLeiturasGuardadas();
    TLeiturasGuardadas(const TLeiturasGuardadas&) = delete;
    TLeiturasGuardadas& operator=(const TLeiturasGuardadas&) = delete;

private:
    friend class TLeiturasLembradas;
    std::unique_ptr<TLeiturasLembradas::TLembradas> FLembradas;
    unsigned FGeracao = 0;
};

}  // namespace quarv
