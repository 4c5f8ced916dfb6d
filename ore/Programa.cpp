/*
 * Runs the program from start-up to exit code. The first phase fills the registries that later
 * phases depend on: the report catalogue, the menu windows and the callback that picks a database.
 * Then the data module and the main form are built and the message loop runs. Teardown follows on
 * the normal path and after a caught exception alike, with the forms going before the data module.
 */
#include "ore/Programa.h"

#include "common/Global.h"
#include "common/UnitFormBaseDados.h"
#include "framework/JanelasCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "ore/AnaliseForm.h"
#include "ore/EmbarqueForm.h"
#include "ore/EntradaVovozez.h"
#include "ore/ListagemEntradaSelecao.h"
#include "ore/Parametro.h"
#include "ore/PesagemForm.h"
#include "ore/SelecoesEmbarque.h"
#include "ore/PrincipalForm.h"
#include "ore/UnitDados.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Signals.h"

namespace quarv::vovozez {

void RegistrarRelatorios() {
    // The static's initializer does the work, so the catalogue is filled on the first call and
    // later calls leave it alone.
    static const bool feito = [] {
        const char* const entradas[][2] = {
            {"RelatorioBase", "Relatório Base"},
            {"EntradaVovozez", "Demonstrativo de Entrada"},
            {"DemonstrativoLacres", "Demonstrativo de Entrada - Lacres"},
            {"EmbarqueVovozez", "Demonstrativo de Embarque"},
            {"EntradaVovozez1", "Entrada de Minério - Simplificado"},
            {"EntradaVovozez2", "Entrada de Minério - Detalhado"},
            {"DemonstrativoLacres2", "Embarque de Minério - Lacres de Entrada"},
            {"DemonstrativoLacres3", "Embarque de Minério - Lacres"},
            {"EntradaVovozez3", "Entradas por embarque"},
            {"ReciboVovozez1", "Recibo de Entrega de Minério"},
            {"BoletimAnaliseMin1", "Boletim de Análise"},
            {"EtiquetaPesagemMin1", "Etiqueta de Pesagem"},
            {"ReciboDestinatario1", "Recibo de Entrega"},
            {"EmbarqueVovozez1", "Listagem de Embarques"},
            {"EmbarqueVovozez2", "Spread de Embarques"},
            {"EntradaVovozez4", "Entrada de Minério - Simplificado por Cooperado"},
        };
        // The template name doubles as the file name: "EntradaVovozez" is registered with
        // "EntradaVovozez.xml".
        for (const auto& e : entradas) TRelatorio(e[0], e[1], std::string(e[0]) + ".xml").Registrar();
        return true;
    }();
    (void)feito;
}

void RegistrarJanelas() {
    RegistrarJanelaMenu<TFormPesagem>("VovozezPesagem1", true);
    RegistrarJanelaMenu<TFormAnalise>("VovozezAnalise1", true);
    RegistrarJanelaMenu<TFormEntradaVovozez>("VovozezFaturamento1", true);
    RegistrarJanelaMenu<TFormEmbarque>("VovozezEmbarque1", true);
    RegistrarJanelaMenu<TFormListagemEntradaSelecao>("VovozezListagem1", false);
    RegistrarJanelaMenu<TFormSelecaoListagemEmbarque>("ListagemdeEmbarque1", false);
    RegistrarJanelaMenu<TFormSelecaoSpreadEmbarque>("SpreaddeEmbarque1", false);
}

// Has to run before a TDMDados is constructed, since the callback answers the choice made at
// start.
void InstalarEscolhaBaseDados() {
    // "Selecione a base de dados": the chosen entry's description names the
    // database (its own keys of the business connection), its path opens it.
    TDMDados::EscolherBaseDados() = [](std::string& nome, std::string& caminho) {
        return SelecionarBaseDados(nome, caminho);
    };
}

int ExecutarVOVOZEZ(const std::function<void()>& instalarInterface) {
    PastaRelatoriosPadrao() = "RelatoriosVovozez";
    RegistrarRelatorios();
    RegistrarJanelas();
    InstalarJanelasCadastro();
    InstalarEscolhaBaseDados();
    // An empty std::function throws when called, so a caller may pass none.
    if (instalarInterface) instalarInterface();
    auto& app = ui::Application();
    // The handler only logs and captures nothing; the forms are closed further down, once the loop
    // has returned.
    ui::SetOnEndRequest([](int sinal) {
        GravarLog(std::string("Encerramento pedido pelo sistema (") + ui::SignalName(sinal) +
                  "): edições em andamento canceladas, sessão encerrada");
    });
    app.SetTitle(TituloAplicacao);
    if (app.ExeName.empty()) app.ExeName = os::ProgramFileName();
    int codigo = 0;
    // Declared outside the try so that teardown can reach it; it stays null if the constructor
    // throws.
    TDMDados* dados = nullptr;
    try {
        dados = new TDMDados(nullptr);
        TFormPrincipal* principal = nullptr;
        app.CreateForm(principal);
        // Start-up itself may have asked to terminate, in which case the loop is skipped and the
        // code stays 0.
        if (!app.Terminated()) app.Run();
    } catch (const std::exception& e) {
        app.ShowException(e);
        codigo = 1;
    }
    if (ui::EndRequested()) ui::CloseFormsForEnd();
    app.DestroyComponents();
    // Built without an owner, so it is freed here by hand, after the components that may still use
    // it.
    if (dados) ui::Free(dados);
    LiberarDMRelatorio();
    return codigo;
}

}  // namespace quarv::vovozez
