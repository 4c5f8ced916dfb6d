#pragma once
// A write that meets the rows another station is writing at the same moment
// (an update conflict) is no failure of its own: what it wrote is undone and
// written again, the register's save's way, until the tries run out. Undone
// whole: a write that kept the rows it had taken while it waited for the
// next one would hold what the other station waits for (two stations taking
// the same rows in opposite orders would wait for each other until both
// gave up).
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

// Runs Trabalho on a save's transaction of its own (NovaTransacaoGravacao),
// committed once it returns. While it meets an update conflict and the tries
// last, the whole transaction is rolled back, letting go of every row it
// held (a station that waits for one goes on), and it runs again from its
// start on a new one. The last conflict, and any other failure, is raised
// with nothing written.
void RepetirTransacaoEmConflito(db::TIBDatabase* Bd, const std::function<void(db::TIBTransaction&)>& Trabalho);

}  // namespace quarv
