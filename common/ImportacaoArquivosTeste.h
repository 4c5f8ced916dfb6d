#pragma once
// For the tests of an "Importar XML" road as a user takes it: the files
// chosen in the window's dialog, what each asks, the button pressed, and the
// message of the last file refused. Include only from *_test.cpp files.
#include <functional>
#include <string>
#include <vector>

#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/ui/ScriptedInteraction.h"

namespace quarv::teste {

// `arquivos` answer the dialog; `perguntas` queues what the files ask (and
// the count at the end); `clicar` presses the window's button.
inline void ImportarPelaJanela(ui::TScriptedInteraction& dialogos, const std::vector<std::string>& arquivos,
                               const std::function<void()>& perguntas, const std::function<void()>& clicar) {
    dialogos.ExpectFile(ui::TDialogKind::OpenFile, arquivos);
    perguntas();
    clicar();
}

// The text of the last "Ocorreu um erro ao carregar o arquivo ..." shown.
inline std::string UltimaRecusa(const ui::TScriptedInteraction& dialogos) {
    const auto mostrados = dialogos.Shown();
    for (auto i = mostrados.rbegin(); i != mostrados.rend(); ++i)
        if (i->Text.find("Ocorreu um erro ao carregar o arquivo") != std::string::npos) return i->Text;
    return "(nenhuma)";
}

// A master user and the program's main connection for the windows the
// menu opens, as the program's session has them; put back at the end.
class TSessaoDeJanelas {
public:
    explicit TSessaoDeJanelas(db::TIBDatabase& bd) : antes_(Usuario) {
        RegistrarBancoPrincipal([b = &bd] { return b; });
        Usuario.Codigo = 1;
        Usuario.Master = 1;
    }
    ~TSessaoDeJanelas() {
        RegistrarBancoPrincipal({});
        Usuario = antes_;
    }
    TSessaoDeJanelas(const TSessaoDeJanelas&) = delete;
    TSessaoDeJanelas& operator=(const TSessaoDeJanelas&) = delete;

private:
    TUsuario antes_;
};

}  // namespace quarv::teste
