#pragma once
// "Importar Dados": the source ("Guia da Farmácia", "SPED Fiscal", "Teralim
// QUARV", "Teralim PDV"), its folder or file as last used, and the import
// with its progress.
#include "framework/UnitMDialogo.h"

namespace ui {
class TComboBox;
class TDirectoryEdit;
class TFilenameEdit;
class TLabel;
class TProgressBar;
}  // namespace ui

namespace quarv {

class TDMImportar;

class TFormImportar : public TdlgModelo {
public:
    explicit TFormImportar(ui::TComponent* AOwner = nullptr);

    ui::TComboBox* cbImportarDe = nullptr;
    ui::TLabel *lbOrigem = nullptr, *lbArquivo = nullptr;
    ui::TDirectoryEdit* edOrigem = nullptr;
    ui::TFilenameEdit* edArquivo = nullptr;
    ui::TProgressBar* pbProgresso = nullptr;

    TDMImportar& DM() { return *FDM; }
    void cbImportarDeChange();
    void btnImportarClick();

private:
    TDMImportar* FDM = nullptr;
};

// The dialog of the main menu's item.
void RegistrarImportar();

}  // namespace quarv
