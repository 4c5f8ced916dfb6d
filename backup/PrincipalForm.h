#pragma once
// The schedule window of the backup program and its entry frame.
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TEdit;
class TSpinEdit;
class TCheckBox;
class TButton;
class TListView;
class TFilenameEdit;
class TDirectoryEdit;
}  // namespace ui

namespace quarv::arquivex {

class TDMBackup;

// The fields of one entry.
class TFrameNovoAgendamento : public ui::TFrame {
public:
    explicit TFrameNovoAgendamento(ui::TComponent* AOwner);
    std::string BancoDados() const;
    std::string DestinoCopiaSeguraca() const;
    std::string Username() const;
    std::string Password() const;
    int Preservar() const;
    bool Zip() const;

    ui::TFilenameEdit* edBancoDados;
    ui::TDirectoryEdit* edDestinoBackup;
    ui::TEdit* edUsername;
    ui::TEdit* edPassword;
    ui::TSpinEdit* edPreservar;
    ui::TCheckBox* chkZip;
};

class TFormPrincipal : public ui::TForm {
public:
    TFormPrincipal(ui::TComponent* AOwner, TDMBackup& ADMBackup);
    TDMBackup& DMBackup() { return FDMBackup; }

    void RefreshListView();
    void AdicionarItemLista(const std::string& banco, const std::string& destino, int preservar, bool zip);

    TFrameNovoAgendamento* FrameNovoAgendamento1;
    ui::TButton* AddButton;
    ui::TButton* DelButton;
    // One row per entry: database, destination, generations, "True"/"False".
    ui::TListView* lstBackupsAgendados;
    ui::TButton* btnExecutar;
    ui::TButton* BitBtn1;

private:
    TDMBackup& FDMBackup;
};

// Shows the window modally on the module (the program's MostrarJanela).
void MostrarJanelaAgendamento(TDMBackup& dm);

}  // namespace quarv::arquivex
