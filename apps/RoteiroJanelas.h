#pragma once
// What the tests that walk a program's windows share: each window shown is
// pictured with every page of its page controls, its layout faults are
// gathered by picture (a fault not on the list of known ones fails the
// test), and the lists a reviewer reads beside the pictures are written:
// the windows shown ("janelas.txt"), the faults found ("falhas.txt") and the
// messages met ("mensagens.txt").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Inicializacao.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace quarv::teste {

class TRoteiroJanelas {
public:
    // One window shown: how it was reached and the pictures taken of it.
    struct TJanela {
        std::string Nome, Titulo, Origem;
        std::vector<std::string> Figuras;
    };

    // The folder (emptied) takes the pictures, and the layout faults of
    // every window shown from now on are gathered.
    explicit TRoteiroJanelas(std::string pasta) : pasta_(std::move(pasta)), mostradas_((preparar(), pasta_)) {
        ui::qt::SetLayoutFaultHandler([this](const std::string& figura, const std::vector<std::string>& f) {
            auto& lista = falhas_[std::filesystem::path(figura).filename().string()];
            lista.insert(lista.end(), f.begin(), f.end());
            for (const std::string& x : f)
                if (!ui::qt::IsKnownLayoutFault(x)) ADD_FAILURE() << x << "\n  (" << figura << ")";
        });
    }
    ~TRoteiroJanelas() { ui::qt::LayoutFaultsFailTests(); }

    std::string Origem;   // the menu item or key being run
    std::vector<TJanela> Janelas;
    std::vector<std::string> Mensagens;
    // Run on each window a step left open, once it is pictured and before
    // it is closed (a second picture of it in another state).
    std::function<void(ui::TCustomForm&)> AposRegistrar;
    // Run on each modal window met, once it is pictured and before it is
    // cancelled.
    std::function<void(ui::TCustomForm&)> AntesDeFecharModal;

    // The window with each page of its page controls, each a picture (a
    // window met again is pictured again under a numbered name).
    void Registrar(ui::TCustomForm& form) {
        ui::Application().ProcessMessages();
        const int vez = ++vezes_[form.Name()];
        const std::string base = vez == 1 ? form.Name() : form.Name() + "-" + std::to_string(vez);
        TJanela j{form.Name(), form.Caption(), Origem, {base + ".png"}};
        ui::qt::SaveScreenshot(form, pasta_ + "/" + base + ".png");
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
                        const std::string figura = base + "-" + pc->Name() + "-" + std::to_string(p) + ".png";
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

    // One step of the walk (a menu item, a key): what it raises is kept as
    // the message the program's handler shows; the windows it leaves open
    // that are not modal are pictured and closed.
    void Passo(const std::string& origem, const std::function<void()>& passo) {
        std::set<ui::TCustomForm*> antes;
        for (int i = 0; i < ui::Screen().FormCount(); ++i) antes.insert(ui::Screen().Forms(i));
        Origem = origem;
        try {
            passo();
        } catch (const std::exception& e) {
            Mensagens.push_back(origem + ": " + e.what());
        }
        ui::Application().ProcessMessages();
        std::vector<ui::TCustomForm*> novas;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (!antes.count(ui::Screen().Forms(i)) && ui::Screen().Forms(i)->Visible())
                novas.push_back(ui::Screen().Forms(i));
        for (ui::TCustomForm* f : novas) {
            Registrar(*f);
            if (!AposRegistrar) continue;
            try {
                AposRegistrar(*f);
            } catch (const std::exception& e) {
                Mensagens.push_back(Origem + ": " + e.what());   // the state it was put in
            }
            Origem = origem;
        }
        for (ui::TCustomForm* f : novas) ui::Free(f);
        ui::Application().ProcessMessages();
    }

    // The three lists; the number of windows with faults.
    int EscreverListas() {
        std::ofstream lista(pasta_ + "/janelas.txt");
        int comFalhas = 0;
        for (const TJanela& j : Janelas) {
            size_t n = 0;
            for (const std::string& fig : j.Figuras) n += falhas_.count(fig) ? falhas_[fig].size() : 0;
            if (n) ++comFalhas;
            lista << j.Nome << " \"" << j.Titulo << "\" (" << j.Origem << "): " << j.Figuras.size()
                  << " figura(s), " << n << " falha(s)\n";
        }
        lista << Janelas.size() << " janelas, " << comFalhas << " com falhas\n";
        std::ofstream todas(pasta_ + "/falhas.txt");
        for (const auto& [fig, f] : falhas_)
            for (const std::string& x : f) todas << fig << ": " << x << "\n";
        std::ofstream mensagens(pasta_ + "/mensagens.txt");
        for (const std::string& m : Mensagens) mensagens << m << "\n";
        return comFalhas;
    }

private:
    void preparar() {
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
    }
    std::string pasta_;
    ui::qt::TScreenshotDirSet mostradas_;
    std::map<std::string, int> vezes_;
    std::map<std::string, std::vector<std::string>> falhas_;   // picture -> faults
};

// The dialogs a user meets on the way, answered so that nothing changes:
// a question gets "Não" (or "Cancelar") but the program's exit, which is
// confirmed; a notice "OK"; an input or file dialog is cancelled; each modal
// window is pictured with its pages and closed.
class TInteracaoRoteiro : public ui::IInteraction {
public:
    explicit TInteracaoRoteiro(TRoteiroJanelas& roteiro) : Roteiro(roteiro) {}
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        Roteiro.Mensagens.push_back(Roteiro.Origem + ": " + r.Text);
        if (r.Text.find("Confirma a saída do sistema") != std::string::npos) return ui::mrYes;
        if (r.Buttons & ui::mbNo) return ui::mrNo;
        if (r.Buttons & ui::mbCancel) return ui::mrCancel;
        return ui::mrOk;
    }
    bool Input(const ui::TInputRequest&, std::string&) override { return false; }
    bool FileDialog(const ui::TFileRequest&, std::vector<std::string>&) override { return false; }
    void ModalStarted(ui::TCustomForm& form) override {
        Roteiro.Registrar(form);
        if (Roteiro.AntesDeFecharModal) Roteiro.AntesDeFecharModal(form);
        form.SetModalResult(ui::mrCancel);
    }

protected:
    TRoteiroJanelas& Roteiro;
};

// Whether the form is still shown (a step may have freed it).
inline bool JanelaAberta(ui::TCustomForm& form) {
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (ui::Screen().Forms(i) == &form) return form.Visible();
    return false;
}

// A button that opens a search, by its caption or its name.
inline bool BotaoDePesquisa(const ui::TControl& c) {
    const std::string n = rtl::UpperCase(c.Name());
    return c.Caption() == "..." || n.find("PESQ") != std::string::npos || n.find("PROCURAR") != std::string::npos ||
           n.find("BUSCA") != std::string::npos;
}

// A program started as its users start it (its own registration ini), on
// the Qt backend offscreen, its dialogs answered by interacao.
inline void IniciarOffscreen(TInicializacao& ini, const char* programa, std::shared_ptr<ui::IInteraction> interacao) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static std::string nome;
    static char* argv[] = {nullptr, nullptr};
    nome = programa;
    argv[0] = nome.data();
    ini.InstalarInterface = [interacao] {
        ui::qt::InstallQtBackend(argc, argv);
        ui::Application().SetInteraction(interacao);
    };
}

}  // namespace quarv::teste
