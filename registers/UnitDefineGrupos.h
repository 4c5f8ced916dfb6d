#pragma once
// The group picker: one toggle button per possible group letter (A to Z,
// 0 to 9), enabled for the groups that exist, each with the group's
// description as its hint.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TSpeedButton;
class TWinControl;
}  // namespace ui

namespace quarv {

// The 36 buttons, placed on a parent in rows of 12.
class TBotoesGrupos {
public:
    TBotoesGrupos(ui::TComponent* dono, ui::TWinControl* pai, int esquerda, int topo);

    // Enables exactly the buttons whose letter occurs (hints read from bd,
    // the main connection when null); the others go up.
    void SetGruposDisponiveis(const std::string& letras, db::TIBDatabase* bd = nullptr);
    // Puts down the enabled buttons of the letters, the others up.
    void SetGruposSelecionados(const std::string& letras);
    // The letters of the enabled buttons that are down, in button order.
    std::string GetGruposSelecionados() const;
    ui::TSpeedButton* Botao(char letra) const;
    const std::vector<ui::TSpeedButton*>& Botoes() const { return botoes_; }
    // A click on an enabled button, after it went down or up.
    std::function<void(char letra, bool abaixado)> OnClick;

private:
    std::vector<ui::TSpeedButton*> botoes_;
};

class TFormDefineGrupos : public ui::TForm {
public:
    explicit TFormDefineGrupos(ui::TComponent* AOwner = nullptr);

    TBotoesGrupos Grupos;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;

    void SetGruposDisponiveis(const std::string& letras) { Grupos.SetGruposDisponiveis(letras); }
    void SetGruposSelecionados(const std::string& letras) { Grupos.SetGruposSelecionados(letras); }
    std::string GetGruposSelecionados() const { return Grupos.GetGruposSelecionados(); }
};

}  // namespace quarv
