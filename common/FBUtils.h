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
// (TArquivosPrivados; a server elsewhere, or of another account, keeps its
// own mode). A
// file under a backup's name is therefore always a complete backup. Before it
// starts, what interrupted backups of this station left in the folder (their
// process no longer runs) is removed.
bool FazerBackup(const std::string& bancoDados, const std::string& arquivoBackup, rtl::TStringList& linhas,
                 const std::string& arquivoLog, const std::string& usuario, const std::string& senha,
                 int tamanho, bool interativo, std::string* erro = nullptr);

// While it lives, the files this process makes are readable by their owner
// and group only (027 added to the process's mask), as the database is: a
// backup holds every customer's data and the users' password hashes.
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
// as the backup.
void GravarRelatorioBackup(const rtl::TStringList& linhas, const std::string& arquivo);

// Whether the server part of a database path (db::TConexao::ServidorComPorta,
// with or without "/port") is this machine: empty, localhost, a loopback address or
// this machine's own name or address.
bool ServidorNestaMaquina(std::string_view servidor);
// Deletes from pasta the partial backups this station left behind (their
// process no longer runs); the number deleted.
int RemoverBackupsInterrompidos(const std::string& pasta);

// Reports one backup's outcome to the backup-log service ("/ws/WsLogBackup.php"
// of the maker's web services). Never raises; true when the service took it.
bool EnviarLogBackup(const std::string& cnpj, const std::string& nomeSistema, const std::string& dirDestino,
                     rtl::TDateTime dataHora, bool sucesso);

// The company's CNPJ of a database ("select CNPJ from PARAMETROS where
// EMPRESA = 1") on a connection of its own, closed again; empty when there is
// no row. Errors propagate.
std::string LerCNPJBanco(const std::string& bancoDados, const std::string& usuario, const std::string& senha);

// Frees a generation slot: deletes the file recorded in it and that file's
// ".log", unless the record names the backup just written (two backups with
// the same name) - that one is kept.
void LiberarGeracao(const std::string& registrado, const std::string& novoBackup);

// Zips backup (a ".fbk") into the same name with ".zip", holding the file
// under its own name (private as the backup); the zip's path. Raises rtl::EZipError on failure and
// then leaves no archive behind.
std::string CompactarBackup(const std::string& backup);

// Whether a cloud-storage client ("Dropbox.exe", "MEGAsync.exe") is running.
bool AplicativoNuvemEmExecucao();

}  // namespace quarv
