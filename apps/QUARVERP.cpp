// QUARVERP: business management.
#include "common/AcessoDados.h"
#include "common/Inicializacao.h"
#include "platform/ui/qt/QtBackend.h"

int main(int argc, char** argv) {
    auto inicializacao = quarv::InicializacaoQUARVERP();
    inicializacao.InstalarInterface = [&] {
        ui::qt::InstallQtBackend(argc, argv);
        quarv::RegistrarCapturaTelaPorArquivo(ui::qt::SaveScreenshot);
    };
    return quarv::ExecutarSistema(inicializacao);
}
