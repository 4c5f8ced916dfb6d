#pragma once
// A write that meets the rows another station is writing at the same moment
// (an update conflict) is no failure of its own: what it wrote is undone and
// written again, the register's save's way, until the tries run out.
#include <chrono>
#include <functional>

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db

namespace quarv {

// Whether a write that met a conflict at its try number tentativa (the first
// is 1), begun at primeira, tries again: the tries the point of sale gives
// its sale and at least as long as that many waits for a held row.
bool TentarDeNovoAposConflito(int tentativa, std::chrono::steady_clock::time_point primeira);
// A short pause drawn at random before the next try, longer at each.
void PausaEntreTentativas(int tentativa);

// Runs Trabalho under a savepoint (Nome) of Tr; while it meets an update
// conflict and the tries last, the savepoint undoes what it wrote and it
// runs again. The last conflict, and any other failure, is raised with what
// it wrote undone; the savepoint of a success is released.
void RepetirEmConflito(db::TIBDatabase* Bd, db::TIBTransaction& Tr, const char* Nome,
                       const std::function<void()>& Trabalho);

}  // namespace quarv
