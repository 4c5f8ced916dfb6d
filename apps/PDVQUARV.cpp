// PDVQUARV: the point of sale.
#include "apps/RegistroPDVQUARV.h"
#include "common/AcessoDados.h"
#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "platform/db/SharedEngine.h"
#include "platform/ui/Signals.h"
#include "platform/ui/qt/QtBackend.h"
#include "pos/Programa.h"

int main(int argc, char** argv) {
    // Before any thread: SIGTERM, SIGINT and SIGHUP end the program through
    // its loop, whatever window is open.
    ui::CaptureEndSignals();
    // The business-management program and other copies open the same
    // local database files.
    // What it writes is the owner's and the group's only.
    quarv::ArquivosDoDonoEDoGrupo();
    db::PrepararMotorEmbarcado(quarv::PastaTravasEstacao());
    // The terminal's own database opens beside the shop's: both on the
    // station's locks.
    db::TravasDaEstacaoParaTodosOsArquivos();
    quarv::RegistrarPDVQUARV();
    return quarv::pdv::ExecutarPDVQUARV([&] {
        ui::qt::InstallQtBackend(argc, argv);
        quarv::RegistrarCapturaTelaPorArquivo(ui::qt::SaveWindowPicture);
    });
}
