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
class TLeiturasLembradas {
public:
    explicit TLeiturasLembradas(db::TIBDatabase* Database = nullptr);
    ~TLeiturasLembradas();
    TLeiturasLembradas(const TLeiturasLembradas&) = delete;
    TLeiturasLembradas& operator=(const TLeiturasLembradas&) = delete;

    struct TLembradas;

private:
    std::unique_ptr<TLembradas> FLembradas;
};

}  // namespace quarv
