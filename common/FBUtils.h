#pragma once
// Database backup through the Firebird services manager and its report to the
// maker's backup-log service; shared by QUARVERP and ARQUIVEX.
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace quarv {

// The line of the backup's output that says the backup did not complete.
inline constexpr const char* TextoBackupIncompleto = "Exiting before completion due to errors";

// Backs bancoDados up into arquivoBackup (declared with the length figure
// tamanho) with verbose output appended to linhas and saved to arquivoLog
// (when given; an existing log is deleted first). True only when the service
// ran to its end without an error of its own and its output does not hold
// TextoBackupIncompleto. A failure the service reports once it has the backup
// is a failed run, as that line is; one before it (the services manager out of
// reach) is a failed preparation. With interativo the failures are shown in
// boxes; erro receives the reason of a failure in every case.
//
// Where the server runs on this machine (embedded, or a server on this host)
// the backup is written as "<arquivoBackup>.<station>-<process>.parcial" and
// renamed to arquivoBackup only after that success; a failure removes it. The
// backup and its report are made readable by their owner and group only
// (TArquivosPrivados); a backup a server of this machine wrote under its own
// account is copied into a file of this user's, and one that cannot be made
// private fails the backup, saying why (a server elsewhere writes into its
// own folders with its own mode: the report says so). A file under a backup's name is therefore always a complete backup. Before it
// starts, what interrupted backups of this station left in the folder (their
// process no longer runs) is removed.
bool FazerBackup(const std::string& bancoDados, const std::string& arquivoBackup, rtl::TStringList& linhas,
                 const std::string& arquivoLog, const std::string& usuario, const std::string& senha,
                 int tamanho, bool interativo, std::string* erro = nullptr);

// Whether the backup at `arquivo` (of bancoDados, a connection string) is
// the one the service wrote, whose output is linhas: the file itself, never a
// link, made by this account or, for a server of this machine, by root or
// the account that owns the database's file; of the size the service reported and
// opening as the engine's backups do. FazerBackup asks it before the name is
// taken and again after. The reason (the file and its owner named) when it
// is not; empty when it is.
std::string ConferirBackupGravado(const std::string& arquivo, const std::string& bancoDados,
                                  const rtl::TStringList& linhas);
// The same check, the file kept open: its descriptor (the caller closes it),
// or -1 with the reason in recusa. What is read, zipped or recorded after it
// is that file, whatever another account renames in the folder meanwhile.
int AbrirBackupGravado(const std::string& arquivo, const std::string& bancoDados, const rtl::TStringList& linhas,
                       std::string& recusa);
// Whether the name arquivo still holds the file open as fd: the reason,
// naming what is there and its account, when another file took the name.
std::string ConferirMesmoArquivo(const std::string& arquivo, int fd);

// The one rule for every file a program of the system writes (logs,
// settings with sealed values, the station's schedule, reports, exports,
// local databases): its owner's and its group's only, never readable by the
// station's other accounts (007 added to the process's mask, which the
// files rewritten in place obey too). Each program and tool sets it first
// thing in main().
void ArquivosDoDonoEDoGrupo();

// While it lives, the files this process makes are readable by their owner
// and group only and written by the owner alone (027 added to the process's
// mask), as the database is: a backup holds every customer's data and the
// users' password hashes.
class TArquivosPrivados {
public:
    TArquivosPrivados();
    ~TArquivosPrivados();
    TArquivosPrivados(const TArquivosPrivados&) = delete;
    TArquivosPrivados& operator=(const TArquivosPrivados&) = delete;

private:
    unsigned antes_;
};
// A backup's report (the service's output) saved beside it, made private
// as the backup: with backup given, open to no one the backup is not (the
// report of a backup its owner's alone is its owner's alone).
void GravarRelatorioBackup(const rtl::TStringList& linhas, const std::string& arquivo,
                           const std::string& backup = {});

// Whether the server part of a database path (db::TConexao::ServidorComPorta,
// with or without "/port") is this machine: empty, localhost, a loopback address or
// this machine's own name or address.
bool ServidorNestaMaquina(std::string_view servidor);
// Deletes from pasta the partial backups and archives this station left
// behind (their process no longer runs), with the zip library's temporaries
// of them ("<partial>.XXXXXX"); the number deleted.
int RemoverBackupsInterrompidos(const std::string& pasta);

// Reports one backup's outcome to the backup-log service ("/ws/WsLogBackup.php"
// of the maker's web services). Never raises; true when the service took it.
bool EnviarLogBackup(const std::string& cnpj, const std::string& nomeSistema, const std::string& dirDestino,
                     rtl::TDateTime dataHora, bool sucesso);

// The company's CNPJ of a database ("select CNPJ from PARAMETROS where
// EMPRESA = 1") on a connection of its own, closed again; empty when there is
// no row. Errors propagate. With uf, the state of the company's address.
std::string LerCNPJBanco(const std::string& bancoDados, const std::string& usuario, const std::string& senha,
                         std::string* uf = nullptr);

// Whether arquivo is a backup (".fbk" or ".zip") or a backup's ".log" that a
// backup entry made: a file right inside pasta whose name without its
// extension matches nomes (an ECMAScript expression of the entry's backup
// names, whole), not a link.
bool BackupDaEntrada(const std::string& arquivo, const std::string& pasta, const std::string& nomes);
// The text as an expression that matches it alone.
std::string ExpressaoLiteral(std::string_view texto);

// Frees a generation slot of a backup entry (its folder pasta, its backup
// names nomes): deletes the file recorded in it and that file's ".log",
// unless the record names the backup just written (two backups with the
// same name) - that one is kept. A record that names anything but a backup
// of the entry (BackupDaEntrada), whoever wrote it, deletes nothing: the
// reason is returned for the log (empty when the record was honoured).
std::string LiberarGeracao(const std::string& registrado, const std::string& novoBackup, const std::string& pasta,
                           const std::string& nomes);

// Zips backup (a ".fbk") into the same name with ".zip", holding the file
// under its own name (private as the backup); the zip's path. The archive is
// built as "<zip>.<station>-<process>.parcial" (which RemoverBackupsInterrompidos
// removes, with the zip library's temporaries beside it, once the process is
// gone) and takes the zip's name only when whole. Raises rtl::EZipError on
// failure and then leaves no archive behind. With fdBackup, the file open
// there is zipped (not what the name holds by then), and the zip taking its
// name is checked to be the one written (rtl::Exception when another
// account's file took it); fdZip, when given, gets the zip open.
std::string CompactarBackup(const std::string& backup, int fdBackup = -1, int* fdZip = nullptr);

// Whether a cloud-storage client ("Dropbox.exe", "MEGAsync.exe") is running.
bool AplicativoNuvemEmExecucao();

}  // namespace quarv
