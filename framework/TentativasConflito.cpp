#include "framework/TentativasConflito.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <random>
#include <thread>

#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"

namespace quarv {

namespace {
// The tries of a save that meets another station's rows (the point of sale
// tries its sale as many times), and the least time they take together: as
// long as that many waits for a held row. Most conflicts are with a save that
// has already ended (a station holds its rows for a few milliseconds) and are
// over in a moment; on a busy network the same row may be met at try after
// try, each time by such a save. A row held all along is told once both the
// tries and the time have run out.
constexpr int TentativasGravacao = 5;
constexpr auto TempoTentativasGravacao = std::chrono::seconds(TentativasGravacao * EsperaBloqueioSegundos);
}  // namespace

bool TentarDeNovoAposConflito(int tentativa, std::chrono::steady_clock::time_point primeira) {
    return tentativa < TentativasGravacao || std::chrono::steady_clock::now() - primeira < TempoTentativasGravacao;
}

// Up to twice as long at each try (5, 10, 20, 40 ms, then 40 ms): stations
// that met on each other's rows do not meet again at once, and a row many
// stations are saving gets to each in turn.
void PausaEntreTentativas(int tentativa) {
    static thread_local std::minstd_rand sorteio(std::random_device{}());
    std::uniform_int_distribution<int> ms(0, 5 << (std::min(tentativa, 4) - 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms(sorteio)));
}

namespace {
// The lost connection that cut the commit's answer (the work ran whole and
// the commit was sent when the connection broke); null when it was answered.
std::exception_ptr repetir(db::TIBDatabase* Bd, const std::function<void(db::TIBTransaction&)>& Trabalho) {
    const auto primeira = std::chrono::steady_clock::now();
    for (int tentativa = 1;; ++tentativa) {
        std::unique_ptr<db::TIBTransaction> tr = NovaTransacaoGravacao(Bd);
        bool enviado = false;
        try {
            db::TTransactionGuard guarda(*tr);
            Trabalho(*tr);
            enviado = true;
            guarda.Commit();
            return nullptr;
        } catch (const db::EIBError& e) {
            if (enviado && e.IsConnectionLost()) return std::current_exception();
            if (!e.IsUpdateConflict() || !TentarDeNovoAposConflito(tentativa, primeira)) throw;
        }
        PausaEntreTentativas(tentativa);
    }
}
}  // namespace

void RepetirTransacaoEmConflito(db::TIBDatabase* Bd, const std::function<void(db::TIBTransaction&)>& Trabalho) {
    if (const std::exception_ptr perdida = repetir(Bd, Trabalho)) std::rethrow_exception(perdida);
}

std::optional<bool> GuardadaNoServidor(db::TIBDatabase* Bd, const TGuardadaNoServidor& Guardada) {
    try {
        db::TIBDatabase* bd = Bd ? Bd : GetBancoDados();
        bd->GarantirConectado();
        return NaTransacaoPropria(bd, [&](db::TIBSQL& q) { return Guardada(q); });
    } catch (const db::EIBError& e) {
        if (!e.IsConnectionLost()) throw;
        return std::nullopt;
    }
}

TSelecaoGravada& TSelecaoGravada::Titulo(const std::string& Documento, std::initializer_list<rtl::Currency> Valores) {
    std::vector<int64_t> valores;
    for (const rtl::Currency v : Valores) valores.push_back(v.Raw());
    titulos_.emplace_back(Documento, std::move(valores));
    return *this;
}

TSelecaoGravada& TSelecaoGravada::Valor(rtl::Currency Valor) {
    if (titulos_.empty()) titulos_.emplace_back(std::string(), std::vector<int64_t>());
    titulos_.back().second.push_back(Valor.Raw());
    return *this;
}

TSelecaoGravada& TSelecaoGravada::Escolha(const std::string& Valor) {
    escolhas_.push_back(Valor);
    return *this;
}

std::string TSelecaoGravada::Documentos() const {
    std::string texto;
    for (const auto& t : titulos_) texto += (texto.empty() ? "" : ", ") + t.first;
    return texto;
}

bool TSelecaoGravada::operator==(const TSelecaoGravada& Outra) const {
    if (escolhas_ != Outra.escolhas_ || titulos_.size() != Outra.titulos_.size()) return false;
    auto estes = titulos_, aqueles = Outra.titulos_;
    std::sort(estes.begin(), estes.end());
    std::sort(aqueles.begin(), aqueles.end());
    return estes == aqueles;
}

TFimGravacao RepetirTransacaoEmConflito(db::TIBDatabase* Bd,
                                        const std::function<void(db::TIBTransaction&)>& Trabalho,
                                        const TGuardadaNoServidor& Guardada, const std::string& Texto) {
    const std::exception_ptr perdida = repetir(Bd, Trabalho);
    if (!perdida) return TFimGravacao::Confirmada;
    const std::optional<bool> guardada = GuardadaNoServidor(Bd, Guardada);
    if (!guardada) throw EGravacaoNaoConfirmada(Texto);
    if (*guardada) return TFimGravacao::GuardadaAposQueda;
    // Not kept: as a connection lost before the commit.
    std::rethrow_exception(perdida);
}

}  // namespace quarv
