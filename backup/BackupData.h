#pragma once
// The backup program's data module: its switches, the entry list kept in its
// settings file, and the run that backs every entry up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFile.h"

namespace quarv::arquivex {

// Settings file: section "Geral", key "QtdAgendamentos", and one section per
// entry named by its number from "1".
inline constexpr const char* SecaoGeral = "Geral";

// What an unattended run with no entry logs and says (it ends with 1).
inline constexpr const char* TextoNenhumAgendamento =
    "Nenhum banco de dados agendado para backup: inclua-os na janela de agendamento (ARQUIVEX sem /EXECUTAR).";

// One backup entry as the run reads it.
struct TAgendamento {
    std::string BancoDados;
    std::string Destino;
    std::string Username;
    std::string Password;   // clear text
    int Preservar = 10;
    bool Zip = false;
};

// Outcome of one entry of a run.
struct TResultadoAgendamento {
    int Item = 0;
    std::string BancoDados;
    bool Sucesso = false;
    std::string Arquivo;   // the kept file (".zip" or ".fbk") on success
    std::string Erro;      // why it failed
};

// N of the backup files of a database at a moment:
// "<name>_yyyymmdd_hhnnss_<weekday>", the name being the database's file name
// without folder (after the last "/", "\" or ":") and extension.
std::string NomeBackup(std::string_view bancoDados, rtl::TDateTime momento);
// The names NomeBackup gives a database's backups, as an expression, with
// the entry's number an entry sharing its folder and database name with
// another adds (TDMBackup): the only files an entry's run deletes
// (LiberarGeracao).
std::string PadraoNomesBackup(std::string_view bancoDados);
// "dom", "seg", "ter", "qua", "qui", "sex", "sab".
std::string AbreviaturaDiaSemana(rtl::TDateTime data);

class TDMBackup {
public:
    // The settings object lives as long as the program; the module only uses it.
    explicit TDMBackup(rtl::TCustomIniFile& ini);

    // Handles the command line (the first argument only, in upper case):
    // none or "/CONFIGURAR" shows the schedule window, "/EXECUTAR" runs every
    // entry unattended; anything else does nothing. The result is the
    // program's exit status: 1 when an unattended run had a failing entry,
    // or none to run (TextoNenhumAgendamento, in the log and on the standard
    // error).
    int DataModuleCreate(const std::vector<std::string>& argumentos);

    void Add(const std::string& ABancoDados, const std::string& ADestino, const std::string& Username,
             const std::string& Password, int APreservar, bool AZip);
    // Removes the entry numbered Item (from 1), its generations' records with
    // it; one made by another account is refused (Exception, RecusaDaRemocao's
    // text) but to root.
    void Remove(int Item);
    // The account that made the entry (empty for an entry older than the
    // record), and why this account may not remove it (empty: it may).
    std::string DonoDoAgendamento(int item) const;
    std::string RecusaDaRemocao(int item) const;
    int QtdAgendamentos() const;
    TAgendamento LerAgendamento(int item) const;

    // Backs every entry up, one after the other. A failing entry is logged and
    // reported and the run goes on with the next one. True when every entry
    // succeeded.
    bool Run(bool MostrarMsgErros);
    const std::vector<TResultadoAgendamento>& Resultados() const { return resultados_; }
    // Backs the entries up in a run of this program of its own (/EXECUTAR),
    // waited for; their results as that run's outcome.
    bool ExecutarEmOutroProcesso(const std::vector<int>& itens, bool mostrarMsgErros);

    // Shows the schedule window modally (installed by the program when it has
    // a window layer).
    std::function<void(TDMBackup&)> MostrarJanela;
    // The moment used for file names and reports (replaceable by tests).
    // station's clock: the backup runs on the station's schedule (cron's) and names its files so
    std::function<rtl::TDateTime()> Agora = [] { return rtl::Now(); };
    // The program log: beside the program, named after it with ".log".
    std::string ArquivoLog;
    // Why the station's schedule cannot be read by this account, naming
    // the file (empty when it can): an unattended run says it, and fails
    // when the account has no entry of its own to run (the window lists the
    // account's own entries).
    std::string AgendaIlegivel;
    // Password used when an entry has none stored.
    std::string SenhaPadrao() const;

    rtl::TCustomIniFile& Ini() { return ini_; }
    // What the last unattended run could not back up, as the schedule window
    // tells it when it opens; empty when it backed everything up.
    std::string AvisoUltimaExecucao() const;

private:
    TResultadoAgendamento Executar(int item, bool mostrarMsgErros);
    // The unattended run's moment and failures, kept in the settings.
    void RegistrarExecucaoAutomatica(const std::vector<std::string>& falhas);
    void GravarLogPrograma(const std::string& mensagem);
    // A generation replaced, deleted when it is the entry's (else logged).
    void Descartar(int item, const std::string& registrado, const std::string& novo, const std::string& pasta,
                   const std::string& nomes);
    // What a run of the entry cut short left (its temporaries, its files
    // not recorded, the generation it had still to delete) removed, and
    // said in the log.
    void RetomarInterrompido(int item, const std::string& pasta, const std::string& nomes);
    // N of the entry's backup at the moment: NomeBackup, and "_<entry>" after
    // it when another entry backs a database of the same file name up into
    // the same folder (two shops' "QUARV.FDB"), so that neither run takes the
    // other's file.
    // A name another file already takes in the folder (a link or a file no
    // entry records, put there by whoever writes in it) is neither followed
    // nor replaced: the backup takes the next number, and the log says so.
    std::string NomeDaEntrada(int item, const TAgendamento& a, rtl::TDateTime momento);
    // The other entry whose generation record (or run in progress) names the
    // file, or 0: what another entry records is never deleted for this one.
    int EntradaQueRegistra(int item, const std::string& arquivo) const;
    rtl::TCustomIniFile& ini_;
    std::vector<TResultadoAgendamento> resultados_;
    std::string ufLoja_;   // the company's state of the last database read
};

// Why this account's run does not back the entry up (empty when it does):
// the database, a file of this machine, is another account's (root backs
// any up); the destination is another account's (it would read and replace
// what is written there); or, for root, other accounts write in it. The
// text names the database, the destination and their accounts.
std::string RecusaDaEntrada(const TAgendamento& a);

// Stored form of an entry's password, and back.
std::string EmbaralharSenha(const std::string& senha);
std::string DesembaralharSenha(const std::string& armazenada);

// The program's main block: the application's title, the settings file, the
// module and its command line. An error raised outside the run ends the
// program with 1; it is shown in a box when a window layer is installed,
// and always written to the program log and to the standard error.
int ExecutarArquivex(const std::vector<std::string>& argumentos,
                     const std::function<void(TDMBackup&)>& mostrarJanela = nullptr);

// Whether the command line asks for the unattended run (no window needed).
bool ExecucaoAutomatica(const std::vector<std::string>& argumentos);
// Whether it asks for the schedule window (no switch, or "/CONFIGURAR"); the
// program needs a display only then.
bool PedeJanelaAgendamento(const std::vector<std::string>& argumentos);

}  // namespace quarv::arquivex
