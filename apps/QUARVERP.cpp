// QUARVERP: business management.
#include "apps/RegistroQUARVERP.h"
#include "common/AcessoDados.h"
#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "platform/db/SharedEngine.h"
#include "platform/ui/Signals.h"
#include "platform/ui/qt/QtBackend.h"

int main(int argc, char** argv) {
    // Before any thread: SIGTERM, SIGINT and SIGHUP end the program through
    // its loop, whatever window is open.
    ui::CaptureEndSignals();
    // The point of sale and other copies open the same local database files.
    // What it writes is the owner's and the group's only.
    quarv::ArquivosDoDonoEDoGrupo();
    db::PrepararMotorEmbarcado(quarv::PastaTravasEstacao());
    auto inicializacao = quarv::RegistrarQUARVERP();
    inicializacao.InstalarInterface = [&] {
        ui::qt::InstallQtBackend(argc, argv);
        quarv::RegistrarCapturaTelaPorArquivo(ui::qt::SaveWindowPicture);
    };
    return quarv::ExecutarSistema(inicializacao);
}
