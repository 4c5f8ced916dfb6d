// ARQUIVEX: backs the databases up; "/EXECUTAR" runs unattended (for a systemd
// timer or cron), no switch or "/CONFIGURAR" shows the schedule window.
#include <functional>
#include <string>
#include <vector>

#include "backup/BackupData.h"
#include "backup/PrincipalForm.h"
#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "platform/db/SharedEngine.h"
#ifdef QUARV_ARQUIVEX_QT
#include "platform/ui/Signals.h"
#include "platform/ui/qt/QtBackend.h"
#endif

int main(int argc, char** argv) {
    // The backups run on the embedded engine as the other programs run it,
    // beside them on the same local files.
    // What it writes is the owner's and the group's only.
    quarv::ArquivosDoDonoEDoGrupo();
    db::PrepararMotorEmbarcado(quarv::PastaTravasEstacao());
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    std::function<void(quarv::arquivex::TDMBackup&)> janela;
#ifdef QUARV_ARQUIVEX_QT
    // Only the schedule window needs a display.
    if (quarv::arquivex::PedeJanelaAgendamento(argumentos)) {
        // The window ends through its loop on SIGTERM, SIGINT and SIGHUP.
        ui::CaptureEndSignals();
        ui::qt::InstallQtBackend(argc, argv);
        janela = quarv::arquivex::MostrarJanelaAgendamento;
    }
#endif
    return quarv::arquivex::ExecutarArquivex(argumentos, janela);
}
