#pragma once
// The automatic backup of the connected database (before connecting and
// after disconnecting, by the interval set for the database), with its
// generations and zip, and the copy of the kept backups to another drive.
#include <string>

#include "platform/rtl/DateTime.h"

namespace quarv {

// Backup settings of one database in the machine-wide INI: each value of
// section "Configurações" (the station default) overridden by section
// "Backup." + the base name.
struct TConfiguracaoBackup {
    bool Ativar = false;          // "AutoCopia" / "Ativar"
    int Momento = 0;              // "VerificarCopia" / "TipoVerificacao": 0 start, 1 end, 2 both
    int IntervaloHoras = 6;       // "IntervaloCopia" / "Intervalo"
    std::string Diretorio;        // "DestinoCopia" / "DiretorioDestino"; default "COPIA" beside the program
    int Manter = 6;               // "ManterCopias" / "Manter"
    bool Compactar = false;       // "CompactarBackup" / "Compactar"
};
TConfiguracaoBackup LerConfiguracaoBackup(const std::string& nomeBase);

// The connection being backed up.
struct TBancoBackup {
    std::string Caminho;         // database path or "host[/port]:path"
    std::string Usuario;
    std::string Senha;
    std::string NomeBase;        // the file name without folder and extension (per-user INI section)
    std::string NomeSelecionado; // the chosen base's description; empty: NomeBase
    std::string NomeSistema;     // product name for the report
};

// The name of the base's backup settings (section "Backup." + it): the
// chosen base's description, or the file name without one.
std::string NomeConfiguracaoBackup(const TBancoBackup& banco);

// momento 0 before connecting, 1 after disconnecting; with verificar false
// the backup is made at once whatever the settings. Every outcome, failures
// included, is reported to the backup-log service. True when a backup was
// made; false when it was not due or failed (the failure shown).
bool BackupAutomatico(const TBancoBackup& banco, int momento, bool verificar, rtl::TDateTime agora);
bool BackupAutomatico(const TBancoBackup& banco, int momento, bool verificar);

// Copies the kept backups of the base into destino (another drive) and shows
// the outcome; the number of files copied. nomeConfiguracao names the base's
// backup settings (NomeConfiguracaoBackup); empty: nomeBase.
int CopiarBackups(const std::string& nomeBase, const std::string& destino, const std::string& nomeConfiguracao = {});

// The main data module's connection as the backup sees it; an empty path
// when there is no module or no database.
TBancoBackup BancoBackupDoModulo();
// Installs the two routines above as the main data module's automatic backup
// and copy of backups (its connection, user, password and base names), to be
// called once at start-up before the module connects.
void RegistrarBackupAutomatico();

}  // namespace quarv
