// PDVQUARV: the point of sale.
#include "common/AcessoDados.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/SharedEngine.h"
#include "platform/ui/Signals.h"
#include "platform/ui/qt/QtBackend.h"
#include "pos/ConfiguracoesForm.h"
#include "pos/Programa.h"
#include "pos/nfce/NFCeDados.h"

int main(int argc, char** argv) {
    // Before any thread: SIGTERM, SIGINT and SIGHUP end the program through
    // its loop, whatever window is open.
    ui::CaptureEndSignals();
    // The business-management program and other copies open the same
    // local database files.
    db::PrepararMotorEmbarcado();
    // The report preview, printer set-up and access-code windows.
    quarv::InstalarJanelasCadastro();
    quarv::pdv::RegistrarJanelaConfiguracoes();
    quarv::pdv::RegistrarEmissorNFCePDV();
    return quarv::pdv::ExecutarPDVQUARV([&] {
        ui::qt::InstallQtBackend(argc, argv);
        quarv::RegistrarCapturaTelaPorArquivo(ui::qt::SaveWindowPicture);
    });
}
