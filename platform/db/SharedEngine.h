#pragma once
// The embedded engine as every program and tool of the system runs it.
//
// Its lock files go to the station's lock folder, the one the install gives
// the group of the programs' users (set-group-ID, written by the group), so
// that the engines of every account of the group opening one file meet the
// same locks; an account that may not write there (or root, whose engine
// would hand the lock files to the server's account) uses its own runtime
// folder. The engine's default (/tmp/firebird) belongs to the Firebird server
// where the server package is installed.
//
// Engines with different lock folders never see each other's locks: two of
// them writing one file lose each other's writes and may corrupt its pages.
// Each connection to a local file therefore marks the file with its lock
// folder (TTravaArquivoBanco) and is refused while the file is open with
// another one, naming the account that holds it.
//
// It runs in its multi-process mode: several processes (two programs of the
// system, or two copies of one) open one local database file at once, each
// with its own engine coordinated through those lock files. Without it the
// first process to open a file holds it alone. The mode is a setting of the
// engine's own configuration, read when the client library starts; the
// process gets a private engine root (in the user's runtime folder) that is
// the installed one with that setting added, and the library is pointed at it.
#include <functional>
#include <memory>
#include <string>

namespace db {

// Prepares the process's embedded engine (lock folder and multi-process
// mode). Call it first thing in main(), before any connection is made.
// True when the engine will run in the shared mode; false (the process keeps
// the installed configuration, with its lock folder still moved) when the
// installed engine's files are not found or the root cannot be made.
// pastaTravasEstacao is the station's lock folder (empty: none); it is made
// (mode 02770) when missing where its parent is the group's folder.
bool PrepararMotorEmbarcado(const std::string& pastaTravasEstacao = {});

// The lock folder alone (FIREBIRD_LOCK), unless the environment names one
// already (one a program of the system chose for itself and passed on to
// this one is not taken: this one chooses its own); what a local
// connection needs at the least. Returns the folder. Where the station's
// folder is this account's to use, the folder the engine takes waits for the
// first local file opened (PrepararTravasDoArquivo); the station's is
// returned meanwhile.
std::string PrepararPastaTravasMotor(const std::string& pastaTravasEstacao = {});

// Before a local file is opened (or made): the engine's lock folder for it.
// A file the group shares (of the station folder's group, which reads and
// writes it in a folder it reaches) takes the station's; any other, the
// account's own, private (made 0700 in its runtime folder; refused when a
// link, another's, or open to others and not closable), so that another
// account's trace session in the station's folder is handed nothing of it.
// The engine reads its lock folder once: the first file decides, and a file
// of the other kind is then refused (EDatabaseError) naming it.
void PrepararTravasDoArquivo(const std::string& arquivo);

// For a program that opens a database the group shares beside one of the
// account's own (the point of sale's terminal database): every local file
// on the station's lock folder, where one was prepared, as before that
// choice was made by the file.
void TravasDaEstacaoParaTodosOsArquivos();

// True when the local file would be refused so: the engine took the other
// kind's lock folder already.
bool TravasDeOutroTipo(const std::string& arquivo);

// After that first open: raises EDatabaseError when the engine turns out to
// use another lock folder than the one chosen (it had started before).
void ConferirTravasDoMotor();

// Removes from the lock folder the copies of the trace configuration
// ("fb_trace_" and six characters) that engines killed before their end left
// there, one each time: only while no engine uses the folder (none maps its
// trace memory, fb12_trace, on which every live engine holds a shared lock,
// and none is starting: the folder's start mutex, fb_init, taken meanwhile),
// when none of them is in use. With a live engine nothing is removed. True
// when it looked (the folder free); false when an engine lives there or the
// locks cannot be taken.
bool RemoverRastreiosOrfaos(const std::string& pastaTravas);

// While it lives, the local database file is marked as open by this process
// with its lock folder (an open-file-description lock far past the file's
// end, which the engine never reads or locks). Tomar raises EDatabaseError,
// naming the account, when the file is open by a process with another lock
// folder; null when the file cannot be opened (the engine reports that).
class TTravaArquivoBanco {
public:
    static std::unique_ptr<TTravaArquivoBanco> Tomar(const std::string& arquivo);
    ~TTravaArquivoBanco();
    TTravaArquivoBanco(const TTravaArquivoBanco&) = delete;
    TTravaArquivoBanco& operator=(const TTravaArquivoBanco&) = delete;

private:
    explicit TTravaArquivoBanco(int fd) : fd_(fd) {}
    int fd_;
};

// The process that holds the local database file alone: the exclusive lock
// an engine in the single-process mode (a tool, a program of another
// install, a server) takes on the whole file, which ends only when that
// process is gone (a process killed goes on holding it until its last
// thread has ended). Its id, or 0 when no such lock is seen.
int DonoExclusivoDoArquivo(const std::string& arquivo);

// Marks the descriptors the engine keeps on the local database file and on
// the files of its lock folder as this process's alone (close-on-exec): the
// engine opens them inheritable, and a program this process starts (a print
// command, a helper) that outlived it would go on holding the file's lock.
void DescritoresDoMotorSoDoProcesso(const std::string& arquivo);

// Waits at most ms milliseconds for the process to end; true once it has
// (or when it is no more).
bool EsperarFimDoProcesso(int pid, int ms);

// The process's program name ("" when it is gone).
std::string NomeDoProcesso(int pid);

// How long an open waits for a local file another process holds alone
// before it says so, in milliseconds.
extern int EsperaArquivoEmUsoMs;

// Told (on the thread that opens) when an open begins to wait for such a
// file, with the text of what it waits for; none by default.
void AvisoDeEsperaDoArquivo(std::function<void(const std::string&)> aviso);
const std::function<void(const std::string&)>& AvisoDeEsperaDoArquivo();

// The installed engine root the shared one is made from: $FIREBIRD when set
// and not made by this routine, else the build's engine folder.
std::string InstalledEngineRoot();

}  // namespace db
