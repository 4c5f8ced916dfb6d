#pragma once
// The backup window ("Manutenção de Backup"): the company's recorded backups
// with their warnings, a backup of the connected database at once, and the
// copy of the kept backups to another drive.
#include <string>

#include "common/BackupAutomatico.h"
#include "common/BackupDados.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TFormBackup : public ui::TForm {
public:
    // modulo and banco are the opener's; the window does not free them.
    TFormBackup(ui::TComponent* AOwner, TDMBackup& modulo, TBancoBackup banco);
    ui::TLabel* lblTitulo;
    ui::TLabel* lblCNPJ;
    ui::TLabel* lblRazao;
    ui::TLabel* lblUltimoBackup;
    ui::TLabel* lblUltimaTransferencia;
    ui::TListBox* lbBackups;       // "Últimos backups"
    ui::TButton* btnFazerBackup;
    ui::TButton* btnTransferir;
    ui::TButton* btnFechar;
    // Refills the company box and the list from the module.
    void Atualizar();
    // The outcome of the last backup made from the window.
    bool UltimoBackupOk() const { return FUltimoOk; }

private:
    void btnFazerBackupClick();
    void btnTransferirClick();
    void HabilitarBotoes(bool b);
    TDMBackup& FModulo;
    TBancoBackup FBanco;
    bool FUltimoOk = false;
};

// Opens the window modally for the main data module's database, after asking
// the backup-status service; nothing without a connected database.
void AbrirJanelaBackup();
// Makes the main menu's "Manutenção de backup" open the window.
void RegistrarJanelaBackup();

}  // namespace quarv
