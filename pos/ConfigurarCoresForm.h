#pragma once
// "Configurar Cores": edits the sale screen's colour scheme, one button per
// colour, with loading and saving of named schemes; and the colour chooser
// its buttons open.
#include <string>

#include "platform/ui/Forms.h"
#include "pos/EsquemaCores.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
class TSpinEdit;
}  // namespace ui

namespace quarv::pdv {

// The colour chooser: the basic colours and the red, green and blue parts.
class TFSelecionarCor : public ui::TForm {
public:
    explicit TFSelecionarCor(ui::TComponent* owner = nullptr);
    ui::TPanel* pnAmostra;
    ui::TSpinEdit* edVermelho;
    ui::TSpinEdit* edVerde;
    ui::TSpinEdit* edAzul;
    ui::TButton* btnOk;
    ui::TButton* btnCancelar;
    ui::TColor Cor() const;
    void SetCor(ui::TColor cor);

private:
    void Atualizar();
    ui::TColor original_ = ui::clBlack;
    bool usarOriginal_ = false;
};
// Opens the chooser on cor; true (with the chosen colour) on OK.
bool SelecionarCor(ui::TColor& cor);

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
