#include "pos/Programa.h"

#include <iostream>
#include <memory>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/os/Folders.h"
#include "platform/os/Instances.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Forms.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/TelaPrinc.h"

namespace quarv::pdv {

namespace {
std::unique_ptr<os::TCountedInstance>& InstanciaContada() {
    static std::unique_ptr<os::TCountedInstance> i;
    return i;
}
}  // namespace

bool LerPermitirMultiplasInstancias() {
    const bool maquina = GetIniFile2().ReadBool("OpcoesGerais", "PermitirMultiplasInstancias", false);
    return GetIniFile().ReadBool("OpcoesGerais", "PermitirMultiplasInstancias", maquina);
}

void TrazerParaFrente() {
    ui::TCustomForm* alvo = nullptr;
    auto& s = ui::Screen();
    for (int i = 0; i < s.FormCount(); ++i) {
        ui::TCustomForm* f = s.Forms(i);
        if (f->Visible() && f->Modal()) alvo = f;
    }
    if (!alvo) alvo = FTelaPrinc;
    if (!alvo) return;
    if (alvo->WindowState() == ui::wsMinimized) alvo->SetWindowState(ui::wsNormal);
    alvo->BringToFront();
    if (DMDados) DMDados->GravarLog("Outra cópia do programa foi iniciada: janela trazida para a frente");
}

bool VerificarInstanciaAnterior(int maximo) {
    if (!InstanciaContada())
        InstanciaContada() = std::make_unique<os::TCountedInstance>(
            os::ProgramFileName(), [] { ui::Application().Post([] { TrazerParaFrente(); }); });
    return InstanciaContada()->Check(maximo);
}

int ExecutarPDVQUARV(const std::function<void()>& instalarInterface) {
    // Before any window or connection, without a message.
    if (VerificarInstanciaAnterior(LerPermitirMultiplasInstancias() ? 9999 : 1)) return 0;
    if (instalarInterface) instalarInterface();
    auto& app = ui::Application();
    app.SetTitle("PDV QUARV");
    if (app.ExeName.empty()) app.ExeName = os::ProgramFileName();
    int codigo = 0;
    TDMDados* dados = nullptr;
    TDMVenda* venda = nullptr;
    try {
        dados = new TDMDados(nullptr);
        venda = new TDMVenda(*dados, nullptr);
        if (dados->Terminar()) {
            codigo = 1;
        } else {
            TFTelaPrinc* tela = nullptr;
            app.CreateForm(tela);
            if (!app.Terminated()) app.Run();
        }
    } catch (const std::exception& e) {
        app.ShowException(e);
        codigo = 1;
    }
    // The windows go before the data module; the count last.
    app.DestroyComponents();
    if (venda) ui::Free(venda);
    if (dados) ui::Free(dados);
    LiberarConfiguracoes();
    LiberarParametros();
    InstanciaContada().reset();
    return codigo;
}

}  // namespace quarv::pdv
