#pragma once
// "Banco:": a bank number typed (three characters) with the bank's name
// beside it, or chosen in the search over the banks register; the number
// goes into the owner's text variable at every change.
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TEdit;
class TLabel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TframeFiltroBanco : public ui::TFrame {
public:
    explicit TframeFiltroBanco(ui::TComponent* AOwner = nullptr);
    ui::TLabel* lblBanco = nullptr;
    ui::TEdit* edNumBanco = nullptr;
    ui::TEdit* edNomeBanco = nullptr;   // read only
    ui::TSpeedButton* btnPesqBanco = nullptr;
    // The owner's variable (set before the first change).
    std::string* Banco = nullptr;
    // The name of the typed bank ("" for none), the number into the variable.
    void edNumBancoChange();
    // The search window over "Bancos"; the chosen bank's number in the edit.
    void btnPesqBancoClick();
    void Limpar();
};

}  // namespace quarv
