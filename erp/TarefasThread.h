#pragma once
// The background tasks the main window starts every few seconds: the
// distribution checks of the fiscal documents addressed to the company (NF-e,
// CT-e, MDF-e), each at most once per its configured interval, run by the
// purchases subsystem on a connection of the task's own. One named mutex per
// database ("ConsultarDFeDestinados." + the database name) keeps the programs
// of this machine from checking at the same time.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Conexao.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TTarefasThread {
public:
    // What the task needs of the program, taken on the main thread when it
    // is started; the task reads nothing else of the main window.
    struct TContexto {
        bool Conectado = false;
        bool EntradasComprasVisivel = false;   // item "&Entradas/compras..."
        std::string NomeBase;                  // label of the per-user section
        db::TConexao Conexao;                  // the main connection's, to connect alike
        std::string ArquivoIniUsuario;
    };
    // The context of this program now (main thread).
    static TContexto ContextoAtual(bool entradasComprasVisivel);

    // Starts the task on its own thread, which ends by itself; returns false
    // (starting nothing) while the previous task of this process still runs.
    static bool Iniciar(TContexto contexto);
    // Whether a task of this process is running.
    static bool EmExecucao();
    // Waits until the running task, if any, has ended (shutdown and tests).
    static void AguardarTermino();

    // The work of one task, on the calling thread.
    static void Executar(const TContexto& contexto, rtl::TDateTime agora);

    // The checks in their order: the INI key of the last run (its interval
    // under the key + ".MinutosIntervalo", default 5).
    static const std::vector<std::string>& NomesConsultas();
};

}  // namespace quarv
