// Every window of QUARVERP as a user meets it: the program starts as it does
// (its own registration, a new database, the Qt backend offscreen), every
// menu item that opens a window is run, and each window is shown with every
// page of its page controls. Each picture and its layout check stay in
// build/test-output/janelas, with the list of the windows shown
// ("janelas.txt") and of the faults found ("falhas.txt"); a fault not on
// the list of known ones fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/RegistroQUARVERP.h"
#include "common/MenuPrincipal.h"
#include "platform/rtl/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;

namespace {

// Items that end the session or reach beyond the machine instead of
// opening a window.
const std::set<std::string> kFora = {"TrocarUsurio1", "Sair1", "Fechartodosossistemasnarede1", "MeuIP1",
                                     "Ativardrumelo1", "Calculadora1"};

// One window shown: how it was reached and the pictures taken of it.
struct TJanela {
    std::string Nome, Titulo, Origem;
    std::vector<std::string> Figuras;
};

class TRoteiro;

// The dialogs a user meets on the way, answered so that nothing changes:
// a question gets "Não" (or "Cancelar"), a notice "OK", an input or file
// dialog is cancelled; each modal window is recorded with its pages and
// closed. The close query of the program is confirmed.
class TInteracaoJanelas : public ui::IInteraction {
public:
    explicit TInteracaoJanelas(TRoteiro& roteiro) : roteiro_(roteiro) {}
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override;
    bool Input(const ui::TInputRequest&, std::string&) override { return false; }
    bool FileDialog(const ui::TFileRequest&, std::vector<std::string>&) override { return false; }
    void ModalStarted(ui::TCustomForm& form) override;
    std::vector<std::string> Mensagens;

private:
    TRoteiro& roteiro_;
};

class TRoteiro {
public:
    explicit TRoteiro(std::string pasta) : pasta_(std::move(pasta)) {}
    std::string Origem;   // the menu item being run
    std::vector<TJanela> Janelas;

    // The window with each page of its page controls, each a picture.
    void Registrar(ui::TCustomForm& form) {
        ui::Application().ProcessMessages();
        TJanela j{form.Name(), form.Caption(), Origem, {form.Name() + ".png"}};
        ui::qt::SaveScreenshot(form, pasta_ + "/" + form.Name() + ".png");
        std::function<void(ui::TWinControl&)> paginas = [&](ui::TWinControl& pai) {
            for (int i = 0; i < pai.ControlCount(); ++i) {
                auto* k = dynamic_cast<ui::TWinControl*>(pai.Controls(i));
                if (!k) continue;
                auto* pc = dynamic_cast<ui::TPageControl*>(k);
                if (!pc || !pc->Visible()) {
                    paginas(*k);
                    continue;
                }
                ui::TTabSheet* ativa = pc->ActivePage();
                for (int p = 0; p < pc->PageCount(); ++p) {
                    ui::TTabSheet* folha = pc->Pages(p);
                    if (!folha->TabVisible()) continue;
                    if (folha != ativa) {
                        pc->SetActivePage(folha);
                        ui::Application().ProcessMessages();
                        const std::string figura = form.Name() + "-" + pc->Name() + "-" + std::to_string(p) + ".png";
                        ui::qt::SaveScreenshot(form, pasta_ + "/" + figura);
                        j.Figuras.push_back(figura);
                    }
                    paginas(*folha);
                }
                if (ativa) pc->SetActivePage(ativa);
            }
        };
        paginas(form);
        Janelas.push_back(std::move(j));
    }

private:
    std::string pasta_;
};

ui::TModalResult TInteracaoJanelas::MessageBox(const ui::TMessageRequest& r) {
    Mensagens.push_back(roteiro_.Origem + ": " + r.Text);
    if (r.Text.find("Confirma a saída do sistema") != std::string::npos) return ui::mrYes;
    if (r.Buttons & ui::mbNo) return ui::mrNo;
    if (r.Buttons & ui::mbCancel) return ui::mrCancel;
    return ui::mrOk;
}

void TInteracaoJanelas::ModalStarted(ui::TCustomForm& form) {
    roteiro_.Registrar(form);
    form.SetModalResult(ui::mrCancel);
}

std::string Pasta() { return ui::qt::TestOutputDir() + "/janelas"; }

}  // namespace

TEST(JanelasQUARVERP, CadaJanelaDoMenuComSuasPaginasPassaNaVerificacao) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string pasta = Pasta();
    std::filesystem::remove_all(pasta);
    rtl::ForceDirectories(pasta);
    ui::qt::TScreenshotDirSet mostradas(pasta);
    std::map<std::string, std::vector<std::string>> falhas;   // picture -> faults
    ui::qt::SetLayoutFaultHandler([&](const std::string& figura, const std::vector<std::string>& f) {
        auto& lista = falhas[std::filesystem::path(figura).filename().string()];
        lista.insert(lista.end(), f.begin(), f.end());
        for (const std::string& x : f)
            if (!ui::qt::IsKnownLayoutFault(x)) ADD_FAILURE() << x << "\n  (" << figura << ")";
    });

    ui::ResetApplication();
    TRoteiro roteiro(pasta);
    auto interacao = std::make_shared<TInteracaoJanelas>(roteiro);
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
            std::set<ui::TCustomForm*> antes;
            for (int i = 0; i < ui::Screen().FormCount(); ++i) antes.insert(ui::Screen().Forms(i));
            roteiro.Origem = item.Nome;
            ++itens;
            try {
                menu->Executar(item.Nome);
            } catch (const std::exception& e) {
                // What the program's handler shows the user in a message.
                interacao->Mensagens.push_back(std::string(item.Nome) + ": " + e.what());
            }
            ui::Application().ProcessMessages();
            std::vector<ui::TCustomForm*> novas;
            for (int i = 0; i < ui::Screen().FormCount(); ++i)
                if (!antes.count(ui::Screen().Forms(i)) && ui::Screen().Forms(i)->Visible())
                    novas.push_back(ui::Screen().Forms(i));
            for (ui::TCustomForm* f : novas) roteiro.Registrar(*f);
            for (ui::TCustomForm* f : novas) ui::Free(f);
            ui::Application().ProcessMessages();
        }
        roteiro.Origem = "(saída)";
        principal->Close();
    });
    EXPECT_EQ(ExecutarSistema(ini), 0);
    ui::qt::LayoutFaultsFailTests();

    // What a reviewer reads beside the pictures.
    std::ofstream lista(pasta + "/janelas.txt");
    int comFalhas = 0;
    for (const TJanela& j : roteiro.Janelas) {
        size_t n = 0;
        for (const std::string& fig : j.Figuras) n += falhas.count(fig) ? falhas[fig].size() : 0;
        if (n) ++comFalhas;
        lista << j.Nome << " \"" << j.Titulo << "\" (" << j.Origem << "): " << j.Figuras.size() << " figura(s), " << n
              << " falha(s)\n";
    }
    lista << roteiro.Janelas.size() << " janelas, " << comFalhas << " com falhas\n";
    std::ofstream todas(pasta + "/falhas.txt");
    for (const auto& [fig, f] : falhas)
        for (const std::string& x : f) todas << fig << ": " << x << "\n";
    std::ofstream mensagens(pasta + "/mensagens.txt");
    for (const std::string& m : interacao->Mensagens) mensagens << m << "\n";
    EXPECT_GE(itens, 20);
    EXPECT_GE(roteiro.Janelas.size(), 20u);
}
