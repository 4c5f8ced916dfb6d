#pragma once
// "Configurar Cores": edits the sale screen's colour scheme, one button per
// colour (each opens the colour dialog), with loading and saving of named
// schemes.
#include <string>

#include "platform/ui/Forms.h"
#include "pos/EsquemaCores.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
}  // namespace ui

namespace quarv::pdv {

class TFConfigurarCores : public ui::TForm {
public:
    explicit TFConfigurarCores(ui::TComponent* owner = nullptr);
    // The scheme being edited (the caller reads it after OK).
    TEsquemaCores FEsquemaCores;
    ui::TPanel* Amostras[QtdCoresEsquema];
    ui::TButton* Botoes[QtdCoresEsquema];
    ui::TLabel* lblEsquema;
    ui::TLabel* lblNomeEsquema;
    ui::TButton* btnCarregar;
    ui::TButton* btnSalvar;
    ui::TButton* btnOk;
    ui::TButton* btnCancelar;

    // The button of tag i: the colour chooser over that colour.
    void BotaoCorClick(int tag);
    void CarregarClick();
    void SalvarClick();
    const std::string& NomeEsquema() const { return nome_; }
    // Shows the edited colours.
    void MostrarCores();

private:
    std::string nome_;
};

}  // namespace quarv::pdv
