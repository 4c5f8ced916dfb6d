#pragma once
// The backup window ("Manutenção de Backup"): the company's recorded backups
// with their warnings, a backup of the connected database at once, and the
// copy of the kept backups to another drive.
#include <string>

#include "common/BackupAutomatico.h"
#include "common/BackupDados.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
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
    ui::TListView* lbBackups;       // "Últimos backups"
    ui::TButton* btnFazerBackup;
    ui::TButton* btnTransferir;
    ui::TButton* btnFechar;

    // Settings of the station (machine-wide INI, section "Backup." + the
    // base's name) and of the notifications (settings store).
    ui::TCheckBox* chkAtivar;        // "Ativar backup automático": enables gbConfiguracao
    ui::TGroupBox* gbConfiguracao;
    ui::TEdit* edDiretorio;          // "Diretório de destino:"
    ui::TSpinEdit* edIntervalo;      // "Intervalo (hs):"
    ui::TSpinEdit* edManter;         // "Quantidade a manter"
    ui::TComboBox* cbExecutar;       // "Executar backup:" the three moments
    ui::TCheckBox* chkCompactar;     // "Compactar arquivo destino"
    ui::TCheckBox* chkNotificarAvisos;   // "Notificar caso haja" n "ou mais avisos nos últimos" m ...
    ui::TSpinEdit* edQtdAvisos;
    ui::TSpinEdit* edQtdBackups;
    ui::TSpinEdit* edFrequencia;         // ... "backups a cada" h "horas"
    ui::TCheckBox* chkNotificarTransferencia;
    ui::TButton* btnGravar;              // "&Gravar configuração", enabled by a change
    ui::TLabel* lblSemPermissao;         // shown when the machine-wide INI cannot be written
    bool Modificado() const { return FModificado; }
    // Writes the settings and clears the mark.
    void GravarConfiguracao();
    // Refills the company box and the list from the module.
    void Atualizar();
    // Closing frees the window (false when its opener frees it). The
    // position is kept in any case.
    bool LiberarAoFechar = true;
    // The outcome of the last backup made from the window.
    bool UltimoBackupOk() const { return FUltimoOk; }

private:
    void btnFazerBackupClick();
    void btnTransferirClick();
    void HabilitarBotoes(bool b);
    void CriarConfiguracao();
    void CarregarConfiguracao();
    void Modificar();
    std::string NomeConfiguracao() const;
    TDMBackup& FModulo;
    TBancoBackup FBanco;
    bool FUltimoOk = false;
    bool FModificado = false;
    bool FCarregando = false;
};

// Whether the machine-wide INI can be written (a test write of section
// "UpdateTest", key "CurrenTimestamp").
bool IniComumGravavel();

// The start-up check of the recorded backups, for the main data module's
// database: when the notifications are on and at least
// "backup.frequencia_notificacao" whole hours passed since this user's last
// query, and the company has a CNPJ, the backup-status service is asked and
// its warnings shown, followed by the backup window. itemBackup is the main
// menu's "Manutenção de backup..." item: nothing when the user does not see it.
void VerificarBackups(const ui::TMenuItem* itemBackup);

// Opens the window modally for the main data module's database, after asking
// the backup-status service; nothing without a connected database.
void AbrirJanelaBackup();
// Makes the main menu's "Manutenção de backup" open the window.
void RegistrarJanelaBackup();

}  // namespace quarv
