// Every window of QUARVERP as a user meets it: the program starts as it does
// (its own registration, a new database, the Qt backend offscreen), every
// menu item that opens a window is run, and each window is shown with every
// page of its page controls. Each picture and its layout check stay in
// build/test-output/janelas, with the list of the windows shown
// ("janelas.txt"), of the faults found ("falhas.txt") and of the messages
// met ("mensagens.txt"); a fault not on the list of known ones fails the
// test.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "apps/RegistroQUARVERP.h"
#include "apps/RoteiroJanelas.h"
#include "common/MenuPrincipal.h"

using namespace quarv;

namespace {

// Items that end the session or reach beyond the machine instead of
// opening a window.
const std::set<std::string> kFora = {"TrocarUsurio1", "Sair1", "Fechartodosossistemasnarede1", "MeuIP1",
                                     "Ativardrumelo1", "Calculadora1"};

std::string Pasta() { return ui::qt::TestOutputDir() + "/janelas"; }

}  // namespace

TEST(JanelasQUARVERP, CadaJanelaDoMenuComSuasPaginasPassaNaVerificacao) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::ResetApplication();
    teste::TRoteiroJanelas roteiro(Pasta());
    auto interacao = std::make_shared<teste::TInteracaoRoteiro>(roteiro);
    static int argc = 1;
    static char nome[] = "QUARVERP";
    static char* argv[] = {nome, nullptr};
    auto ini = RegistrarQUARVERP();
    ini.InstalarInterface = [&] {
        ui::qt::InstallQtBackend(argc, argv);
        ui::Application().SetInteraction(interacao);
    };
    int itens = 0;
    ui::Application().Post([&] {
        ui::TCustomForm* principal = ui::Application().MainForm();
        ASSERT_NE(principal, nullptr);
        roteiro.Origem = "(início)";
        roteiro.Registrar(*principal);
        TMenuPrincipal* menu = TMenuPrincipal::De(*principal);
        ASSERT_NE(menu, nullptr);
        for (const TItemMenuPrincipal& item : ItensMenuPrincipal()) {
            if (kFora.count(item.Nome) || !TelaDisponivel(item.Nome)) continue;
            ++itens;
            roteiro.Passo(item.Nome, [&] { menu->Executar(item.Nome); });
        }
        roteiro.Origem = "(saída)";
        principal->Close();
    });
    EXPECT_EQ(ExecutarSistema(ini), 0);
    roteiro.EscreverListas();
    EXPECT_GE(itens, 20);
    EXPECT_GE(roteiro.Janelas.size(), 20u);
}
