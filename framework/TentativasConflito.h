#pragma once
// A write that meets the rows another station is writing at the same moment
// (an update conflict) is no failure of its own: what it wrote is undone and
// written again, the register's save's way, until the tries run out. Undone
// whole: a write that kept the rows it had taken while it waited for the
// next one would hold what the other station waits for (two stations taking
// the same rows in opposite orders would wait for each other until both
// gave up).
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"

namespace db {
class TIBDatabase;
class TIBSQL;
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

// Whether the server kept a save, asked by its own rows (its numbers and its
// audit row) on a transaction of its own.
using TGuardadaNoServidor = std::function<bool(db::TIBSQL&)>;

// A save whose commit was sent while the connection broke, and the server
// still unreachable: nobody knows yet whether it kept it. Its message says
// so and that the save is checked on the server before it is made again.
class EGravacaoNaoConfirmada : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// How a save ended.
enum class TFimGravacao {
    Confirmada,          // the server answered its commit
    GuardadaAposQueda,   // the answer was lost, and the server had kept it
};

// RepetirTransacaoEmConflito for a save that can be cut at its commit: when
// the connection breaks once the commit was sent, Guardada is asked on the
// connection again. Kept, the save is told GuardadaAposQueda (never written
// twice); not kept, the lost connection is raised (nothing was written); the
// server still unreachable, EGravacaoNaoConfirmada is raised with Texto, and
// the caller asks GuardadaNoServidor before writing that save again.
TFimGravacao RepetirTransacaoEmConflito(db::TIBDatabase* Bd,
                                        const std::function<void(db::TIBTransaction&)>& Trabalho,
                                        const TGuardadaNoServidor& Guardada, const std::string& Texto);

// Asks the server whether it kept a save (Guardada, on a transaction of its
// own, the connection made again when lost); nothing when it cannot be
// reached.
std::optional<bool> GuardadaNoServidor(db::TIBDatabase* Bd, const TGuardadaNoServidor& Guardada);

// What a run over a selection of titles writes (a settlement, a generation
// of boletos): each title with its amounts, and the run's choices (the
// account, the wallet, the form of payment). A run whose commit went
// unanswered is answered by the server's check at the next run only when
// that run is of the same selection; a run of another selection is told the
// earlier one's fate apart and then made.
class TSelecaoGravada {
public:
    // A title of the selection, with its amounts (in any order of titles).
    TSelecaoGravada& Titulo(const std::string& Documento, std::initializer_list<rtl::Currency> Valores = {});
    // One more amount of the last title (a payment line of a payable).
    TSelecaoGravada& Valor(rtl::Currency Valor);
    TSelecaoGravada& Escolha(const std::string& Valor);
    TSelecaoGravada& Escolha(int64_t Valor) { return Escolha(std::to_string(Valor)); }
    bool Vazia() const { return titulos_.empty() && escolhas_.empty(); }
    // The titles' documents as the user selected them ("T-1, T-2").
    std::string Documentos() const;
    bool operator==(const TSelecaoGravada& Outra) const;

private:
    std::vector<std::pair<std::string, std::vector<int64_t>>> titulos_;
    std::vector<std::string> escolhas_;
};

}  // namespace quarv
