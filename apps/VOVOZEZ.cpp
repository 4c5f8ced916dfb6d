// VOVOZEZ: ore intake of a mining cooperative.
#include "common/AcessoDados.h"
#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "ore/Programa.h"
#include "platform/db/SharedEngine.h"
#include "platform/ui/Signals.h"
#include "platform/ui/qt/QtBackend.h"

int main(int argc, char** argv) {
    // Before any thread: SIGTERM, SIGINT and SIGHUP end the program through
    // its loop, whatever window is open.
    ui::CaptureEndSignals();
    // The business-management program opens the same local database files.
    // What it writes is the owner's and the group's only.
    quarv::ArquivosDoDonoEDoGrupo();
    db::PrepararMotorEmbarcado(quarv::PastaTravasEstacao());
    // Its own database opens beside the business database: both on the
    // station's locks.
    db::TravasDaEstacaoParaTodosOsArquivos();
    return quarv::vovozez::ExecutarVOVOZEZ([&] {
        ui::qt::InstallQtBackend(argc, argv);
        quarv::RegistrarCapturaTelaPorArquivo(ui::qt::SaveWindowPicture);
    });
}
