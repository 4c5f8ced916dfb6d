/*
 * Runs the periodic distribution checks off the main thread. Iniciar raises executando under
 * estadoMutex and hands the context to a detached thread, which runs Executar, lowers the flag and
 * wakes AguardarTermino. Executar takes a named lock, reads in the user's INI file when a check
 * last ran, and calls the purchases service for those that are due. Failures inside the task go to
 * the log.
 */
#include "erp/TarefasThread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/REZoException.h"
#include "framework/InterfacesCompras.h"
#include "platform/db/IBDatabase.h"
#include "platform/os/Locks.h"
#include "platform/rtl/IniFile.h"

namespace quarv {

namespace {

std::mutex estadoMutex;
std::condition_variable terminou;
bool executando = false;

// A task's failure; a service that could not be reached (asked again at the
// next turn) is a warning.
void Registrar(const std::string& operacao, const std::string& erro, bool aviso = false) {
    try {
        GravarLog((aviso ? "[A] " : "[E] ") + operacao + ": " + erro);
    } catch (...) {
        // a log that cannot be written must not end the task
    }
}

}  // namespace

// Executar pairs this list with its tipos array by index, and the strings are INI keys: a renamed
// entry would lose its last run and its configured interval.
const std::vector<std::string>& TTarefasThread::NomesConsultas() {
    static const std::vector<std::string> nomes = {"ConsultarNFeDestinadas", "ConsultarCTeDestinados",
                                                   "ConsultarMDFeDestinados"};
    return nomes;
}

TTarefasThread::TContexto TTarefasThread::ContextoAtual(bool entradasComprasVisivel) {
    TContexto c;
    c.Conectado = DMDados && DMDados->Conectado();
    c.EntradasComprasVisivel = entradasComprasVisivel;
    if (c.Conectado) {
        c.NomeBase = NomeBaseDados();
        c.Conexao = db::TConexao::De(DMDados->BDDados);
    }
    c.ArquivoIniUsuario = ArquivoIniUsuario();
    return c;
}

void TTarefasThread::Executar(const TContexto& contexto, rtl::TDateTime agora) {
    if (!ServicosComprasDisponiveis() || !contexto.Conectado || !contexto.EntradasComprasVisivel) return;
    os::TNamedLock trava("ConsultarDFeDestinados." + contexto.NomeBase);
    // When the lock is held elsewhere nothing is written to the INI file, so the checks stay due
    // for a later call.
    if (!trava.Acquire()) return;
    std::unique_ptr<db::TIBDatabase> bd;
    const std::string secao = "Tarefas." + contexto.NomeBase;
    const TDocumentoDestinado tipos[] = {TDocumentoDestinado::NFe, TDocumentoDestinado::CTe,
                                         TDocumentoDestinado::MDFe};
    for (size_t i = 0; i < NomesConsultas().size(); ++i) {
        const std::string& nome = NomesConsultas()[i];
        try {
            rtl::TIniFile ini(contexto.ArquivoIniUsuario);
            const int intervalo = ini.ReadInteger(secao, nome + ".MinutosIntervalo", 5);
            const rtl::TDateTime ultima = ini.ReadDateTime(secao, nome, 0);
            // With a last run at 10:00 and the default 5 minutes, 10:04 is skipped and 10:05 runs.
            // A missing entry reads as 0, so far back that the check is due at once.
            if (agora < rtl::IncMinute(ultima, intervalo)) continue;
            // Written before the check, so that a failing one waits its turn too.
            ini.WriteDateTime(secao, nome, agora);
            ini.UpdateFile();
            // Opened at the first check that is due and shared by the rest; a turn with nothing
            // due makes no connection.
            if (!bd) {
                bd = std::make_unique<db::TIBDatabase>();
                contexto.Conexao.Aplicar(*bd);
                bd->Open();
            }
            ServicosCompras().ConsultarDocumentosDestinados(tipos[i], *bd);
        } catch (const std::exception& e) {
            Registrar(nome, e.what(), FalhaDeComunicacao(e));
            // A connection that did not open or was lost is dropped, so that the next due check
            // builds a new one.
            if (bd && !bd->Connected()) bd.reset();
        }
    }
    try {
        if (bd) bd->Close();
    } catch (const std::exception& e) {
        Registrar("Tarefas", e.what());
    }
}

bool TTarefasThread::Iniciar(TContexto contexto) {
    {
        std::lock_guard<std::mutex> g(estadoMutex);
        if (executando) return false;
        executando = true;
    }
    try {
        std::thread([c = std::move(contexto)] {
            try {
                Executar(c, rtl::Now());   // station's clock: the station's own schedule of its tasks
            } catch (const std::exception& e) {
                Registrar("Tarefas", e.what());
            } catch (...) {
                Registrar("Tarefas", "erro desconhecido");
            }
            std::lock_guard<std::mutex> g(estadoMutex);
            executando = false;
            terminou.notify_all();
        }).detach();
    } catch (...) {
        // No thread was created to lower the flag; left up, it would make Iniciar refuse from then
        // on and AguardarTermino wait forever.
        std::lock_guard<std::mutex> g(estadoMutex);
        executando = false;
        throw;
    }
    return true;
}

bool TTarefasThread::EmExecucao() {
    std::lock_guard<std::mutex> g(estadoMutex);
    return executando;
}

void TTarefasThread::AguardarTermino() {
    std::unique_lock<std::mutex> g(estadoMutex);
    terminou.wait(g, [] { return !executando; });
}

}  // namespace quarv
