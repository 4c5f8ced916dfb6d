#include "platform/db/SharedEngine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/db/IBError.h"
#include "platform/os/Folders.h"

namespace db {

namespace fs = std::filesystem;

namespace {
const char* const NomeRaiz = "firebird-compartilhado";
const char* const ServerMode = "\n# Several processes may open one local database file.\nServerMode = SuperClassic\n";

std::string Raiz() { return os::GetSpecialFolder(os::TSpecialFolder::Runtime, true) + "/" + NomeRaiz; }

// A folder the install gives a group: set-group-ID and written by the group.
bool PastaDeGrupo(const std::string& pasta) {
    struct stat st {};
    return ::stat(pasta.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_gid != 0 && (st.st_mode & S_ISGID) &&
           (st.st_mode & S_IWGRP);
}
}  // namespace

std::string InstalledEngineRoot() {
    const char* env = std::getenv("FIREBIRD");
    if (env && *env && fs::path(env).filename() != NomeRaiz) return env;
#ifdef QUARV_FIREBIRD_ROOT
    return QUARV_FIREBIRD_ROOT;
#else
    return "/usr/lib/x86_64-linux-gnu/firebird/3.0";
#endif
}

namespace {
// The station's lock folder while the process's lock folder waits for its
// first local file; the folder chosen then.
std::string& EstacaoAdiada() {
    static std::string pasta;
    return pasta;
}
std::string& Escolhida() {
    static std::string pasta;
    return pasta;
}
bool& EscolhaConferida() {
    static bool conferida = false;
    return conferida;
}
// Names the folder a program chose for its engine, so that a program it
// starts chooses its own rather than take it as the environment's.
const char* const MarcaEscolhida = "QUARV_TRAVAS_ESCOLHIDAS";

void Escolher(const std::string& pasta) {
    ::setenv("FIREBIRD_LOCK", pasta.c_str(), 1);
    ::setenv(MarcaEscolhida, pasta.c_str(), 1);
}

// The account's own lock folder (in its runtime folder), made private; one
// that is a link, not the account's, or open to others is refused.
std::string PastaTravasPropria() {
    const std::string travas = os::GetSpecialFolder(os::TSpecialFolder::Runtime, true) + "/firebird";
    if (::mkdir(travas.c_str(), 0700) != 0 && errno != EEXIST)
        throw EDatabaseError("Não foi possível criar a pasta de travas do banco de dados " + travas + ": " +
                             std::strerror(errno));
    struct stat st {};
    if (::lstat(travas.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw EDatabaseError("A pasta de travas do banco de dados " + travas +
                             " não é uma pasta desta conta (é um link ou de outra conta): os bancos de dados dela "
                             "não são abertos por ela. Apague-a e tente de novo.");
    // One made before by the group's mask: closed now.
    if ((st.st_mode & 077) != 0 && ::chmod(travas.c_str(), 0700) != 0)
        throw EDatabaseError("A pasta de travas do banco de dados " + travas + " está aberta a outras contas e não "
                             "pôde ser fechada: " + std::strerror(errno));
    return travas;
}

// A file the group's accounts open together: of the station's lock folder's
// group, which reads and writes it, in a folder the group reaches. A file
// not there yet is judged as it will be made: of the folder's group where
// the folder hands its group down (set-group-ID), else of the process's, and
// open to its group (the engine makes a database 0660 whatever the mask).
bool ArquivoDoGrupo(const std::string& arquivo, const std::string& estacao) {
    struct stat pasta {}, st {};
    if (::stat(estacao.c_str(), &pasta) != 0) return false;
    const std::string dir = fs::path(arquivo).parent_path().string();
    struct stat sd {};
    if (::stat(dir.c_str(), &sd) != 0) return false;
    const bool alcancavel = (sd.st_gid == pasta.st_gid && (sd.st_mode & S_IXGRP)) || (sd.st_mode & S_IXOTH);
    if (::stat(arquivo.c_str(), &st) == 0)
        return alcancavel && st.st_gid == pasta.st_gid && (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP);
    if (errno != ENOENT) return false;
    const gid_t grupo = (sd.st_mode & S_ISGID) ? sd.st_gid : ::getegid();
    return alcancavel && grupo == pasta.st_gid;
}
}  // namespace

std::string PrepararPastaTravasMotor(const std::string& pastaTravasEstacao) {
    if (!Escolhida().empty()) return Escolhida();
    if (!EstacaoAdiada().empty()) return EstacaoAdiada();
    if (const char* atual = std::getenv("FIREBIRD_LOCK"); atual && *atual) {
        const char* herdada = std::getenv(MarcaEscolhida);
        if (!herdada || std::string(herdada) != atual) return atual;
        ::unsetenv("FIREBIRD_LOCK");
        ::unsetenv(MarcaEscolhida);
    }
    // The engines of every account of the group meet in the station's lock
    // folder for the files the group shares; root's engine would give the
    // lock files there to the server's account, locking the group out, so
    // root keeps its own (and is refused a file the group has open,
    // TTravaArquivoBanco).
    if (!pastaTravasEstacao.empty() && ::geteuid() != 0) {
        const std::string nativo = pastaTravasEstacao;
        if (::access(nativo.c_str(), F_OK) != 0 && PastaDeGrupo(fs::path(nativo).parent_path().string()) &&
            ::mkdir(nativo.c_str(), 02770) == 0)
            (void)::chmod(nativo.c_str(), 02770);
        if (PastaDeGrupo(nativo) && ::access(nativo.c_str(), R_OK | W_OK | X_OK) == 0) {
            // Which one the engine takes waits for the first local file
            // (PrepararTravasDoArquivo): an account's own database goes on
            // a lock folder of its own, where another account's trace
            // session sees nothing of it. Until then the station's stands.
            EstacaoAdiada() = nativo;
            Escolher(nativo);
            return nativo;
        }
    }
    // Otherwise the engines of every process of the user meet in one lock
    // folder of the user's. A folder that cannot be made is the engine's to
    // report, on connecting.
    try {
        const std::string travas = PastaTravasPropria();
        ::setenv("FIREBIRD_LOCK", travas.c_str(), 0);
        return travas;
    } catch (const std::exception&) {
        const std::string travas = os::GetSpecialFolder(os::TSpecialFolder::Runtime, true) + "/firebird";
        ::setenv("FIREBIRD_LOCK", travas.c_str(), 0);
        return travas;
    }
}

void PrepararTravasDoArquivo(const std::string& arquivo) {
    const std::string estacao = EstacaoAdiada();
    if (estacao.empty() || arquivo.empty() || arquivo.front() != '/') return;
    const bool doGrupo = ArquivoDoGrupo(arquivo, estacao);
    const std::string pasta = doGrupo ? estacao : PastaTravasPropria();
    if (Escolhida().empty()) {
        Escolher(pasta);
        Escolhida() = pasta;
        return;
    }
    if (Escolhida() == pasta) return;
    throw EDatabaseError("O banco de dados " + arquivo + (doGrupo ? " é do grupo da estação" : " é só desta conta") +
                         ", e este programa já abriu " +
                         (doGrupo ? "um banco de dados só da conta" : "um banco de dados do grupo da estação") +
                         ", cujas travas são outras: os dois não são abertos por um mesmo programa. Abra-o em outra "
                         "execução do programa.");
}

void TravasDaEstacaoParaTodosOsArquivos() {
    if (EstacaoAdiada().empty() || !Escolhida().empty()) return;
    Escolhida() = EstacaoAdiada();
    EstacaoAdiada().clear();
}

bool TravasDeOutroTipo(const std::string& arquivo) {
    const std::string estacao = EstacaoAdiada();
    if (estacao.empty() || Escolhida().empty() || arquivo.empty() || arquivo.front() != '/') return false;
    const std::string pasta = ArquivoDoGrupo(arquivo, estacao)
                                  ? estacao
                                  : os::GetSpecialFolder(os::TSpecialFolder::Runtime, true) + "/firebird";
    return pasta != Escolhida();
}

void ConferirTravasDoMotor() {
    if (Escolhida().empty() || EscolhaConferida()) return;
    std::error_code ec;
    const fs::path pasta = fs::weakly_canonical(Escolhida(), ec);
    for (fs::directory_iterator i("/proc/self/fd", ec), fim; !ec && i != fim; i.increment(ec)) {
        std::error_code erro;
        const fs::path alvo = fs::read_symlink(i->path(), erro);
        if (erro) continue;
        const std::string nome = alvo.filename().string();
        if (nome != "fb_init" && nome != "fb12_trace" && nome.rfind("fb_lock_", 0) != 0) continue;
        if (alvo.parent_path() != pasta)
            throw EDatabaseError("O motor do banco de dados deste programa já usa as travas de " +
                                 alvo.parent_path().string() + ", não as de " + pasta.string() +
                                 ": o banco de dados não é aberto. Feche o programa e abra-o de novo.");
    }
    EscolhaConferida() = true;
}

namespace {
// The marks lie far past any database's end: one byte a lock folder, an
// account's own at its uid, a group's folder's above 2^32; and, further on,
// one byte an account, at its uid.
constexpr off_t InicioMarcas = off_t(1) << 62;
constexpr off_t FaixaMarcas = off_t(1) << 33;
constexpr off_t InicioContas = InicioMarcas + (off_t(1) << 34);

off_t MarcaDaPastaTravas() {
    const char* pasta = std::getenv("FIREBIRD_LOCK");
    struct stat st {};
    if (pasta && *pasta && ::geteuid() != 0 && ::stat(pasta, &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISGID) && (st.st_mode & S_IWGRP))
        return (off_t(1) << 32) + static_cast<off_t>(st.st_ino % (1u << 31));
    return static_cast<off_t>(::geteuid());
}

// The first mark of another lock folder in [inicio, fim): its offset, or -1.
off_t OutraMarca(int fd, off_t inicio, off_t fim) {
    if (fim <= inicio) return -1;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = inicio;
    l.l_len = fim - inicio;
    if (::fcntl(fd, F_OFD_GETLK, &l) != 0 || l.l_type == F_UNLCK) return -1;
    return l.l_start;
}

std::string NomeConta(off_t marca) {
    if (marca >= (off_t(1) << 32)) return "pelas contas do grupo da estação";
    const uid_t uid = static_cast<uid_t>(marca);
    if (const passwd* p = ::getpwuid(uid)) return "pela conta " + std::string(p->pw_name);
    return "pela conta " + std::to_string(uid);
}
}  // namespace

std::unique_ptr<TTravaArquivoBanco> TTravaArquivoBanco::Tomar(const std::string& arquivo) {
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::unique_ptr<TTravaArquivoBanco> trava(new TTravaArquivoBanco(fd));
    const off_t propria = InicioMarcas + MarcaDaPastaTravas();
    // Besides, the account's own mark (which names the holder to another).
    const off_t conta = InicioContas + static_cast<off_t>(::geteuid());
    for (const off_t marca : {propria, conta}) {
        struct flock l {};
        l.l_type = F_RDLCK;
        l.l_whence = SEEK_SET;
        l.l_start = marca;
        l.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &l) != 0) return trava;   // a file system without such locks
    }
    // Marked first, then looked: of two processes arriving together, at
    // least one sees the other.
    off_t outra = OutraMarca(fd, InicioMarcas, propria);
    if (outra < 0) outra = OutraMarca(fd, propria + 1, InicioMarcas + FaixaMarcas);
    if (outra < 0) return trava;
    off_t holder = outra - InicioMarcas;
    if (holder >= (off_t(1) << 32)) {
        // A group's folder: the first other account that has the file open.
        off_t outraConta = OutraMarca(fd, InicioContas, conta);
        if (outraConta < 0) outraConta = OutraMarca(fd, conta + 1, InicioContas + (off_t(1) << 32));
        if (outraConta >= 0) holder = outraConta - InicioContas;
    }
    const passwd* eu = ::getpwuid(::geteuid());
    throw EDatabaseError("O banco de dados " + arquivo + " está aberto " + NomeConta(holder) +
                         ", cujas travas esta conta (" + (eu ? std::string(eu->pw_name) : std::to_string(::geteuid())) +
                         ") não vê: duas contas só abrem juntas um mesmo arquivo pela pasta de travas do grupo da "
                         "estação, feita pela instalação (para usuários do grupo), ou por um servidor Firebird. "
                         "Feche-o na outra conta, ou use um servidor Firebird para várias contas.");
}

TTravaArquivoBanco::~TTravaArquivoBanco() { ::close(fd_); }

int DonoExclusivoDoArquivo(const std::string& arquivo) {
    struct stat st {};
    if (::stat(arquivo.c_str(), &st) != 0) return 0;
    // "1: FLOCK  ADVISORY  WRITE 4321 fd:01:123456 0 EOF"; a waiter's line
    // carries "->" after its number.
    std::ifstream travas("/proc/locks");
    std::string linha;
    while (std::getline(travas, linha)) {
        std::istringstream campos(linha);
        std::string numero, tipo, modo, acesso, dispositivo;
        long pid = 0;
        if (!(campos >> numero >> tipo) || tipo == "->" || tipo != "FLOCK") continue;
        if (!(campos >> modo >> acesso >> pid >> dispositivo) || acesso != "WRITE" || pid <= 0) continue;
        const size_t p = dispositivo.rfind(':');
        if (p == std::string::npos) continue;
        // The inode alone: an overlay's device number is not the one stat gives.
        if (dispositivo.substr(p + 1) == std::to_string(st.st_ino)) return static_cast<int>(pid);
    }
    return 0;
}

void DescritoresDoMotorSoDoProcesso(const std::string& arquivo) {
    std::error_code ec;
    const fs::path banco = fs::weakly_canonical(arquivo, ec);
    std::string travas;
    if (const char* pasta = std::getenv("FIREBIRD_LOCK"); pasta && *pasta) {
        travas = fs::weakly_canonical(pasta, ec).string();
        if (!travas.empty() && travas.back() != '/') travas += '/';
    }
    for (fs::directory_iterator i("/proc/self/fd", ec), fim; !ec && i != fim; i.increment(ec)) {
        const int fd = std::atoi(i->path().filename().c_str());
        if (fd <= 2) continue;
        std::error_code erro;
        const std::string alvo = fs::read_symlink(i->path(), erro).string();
        if (erro || (alvo != banco.string() && (travas.empty() || alvo.rfind(travas, 0) != 0))) continue;
        const int marcas = ::fcntl(fd, F_GETFD);
        if (marcas >= 0 && !(marcas & FD_CLOEXEC)) ::fcntl(fd, F_SETFD, marcas | FD_CLOEXEC);
    }
}

bool EsperarFimDoProcesso(int pid, int ms) {
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH)) return true;
#ifdef SYS_pidfd_open
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        int r;
        while ((r = ::poll(&p, 1, ms)) < 0 && errno == EINTR) {
        }
        ::close(fd);
        return r > 0;
    }
#endif
    // A kernel without process descriptors: asked again every tenth of a second.
    for (int esperado = 0; esperado < ms; esperado += 100) {
        ::poll(nullptr, 0, std::min(100, ms - esperado));
        if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    }
    return false;
}

int EsperaArquivoEmUsoMs = 30000;

namespace {
std::function<void(const std::string&)>& avisoDeEspera() {
    static std::function<void(const std::string&)> aviso;
    return aviso;
}
}  // namespace

void AvisoDeEsperaDoArquivo(std::function<void(const std::string&)> aviso) { avisoDeEspera() = std::move(aviso); }

const std::function<void(const std::string&)>& AvisoDeEsperaDoArquivo() { return avisoDeEspera(); }

std::string NomeDoProcesso(int pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string nome;
    std::getline(comm, nome);
    return nome;
}

bool RemoverRastreiosOrfaos(const std::string& pastaTravas) {
    if (pastaTravas.empty()) return false;
    // Neither file is made here: an engine makes them.
    const int inicio = ::open((pastaTravas + "/fb_init").c_str(), O_RDONLY | O_CLOEXEC);
    if (inicio < 0) return false;
    bool livre = false;
    if (::flock(inicio, LOCK_EX | LOCK_NB) == 0) {
        const int memoria = ::open((pastaTravas + "/fb12_trace").c_str(), O_RDONLY | O_CLOEXEC);
        livre = memoria < 0 || ::flock(memoria, LOCK_EX | LOCK_NB) == 0;
        if (livre) {
            std::error_code ec;
            for (fs::directory_iterator i(pastaTravas, ec), fim; !ec && i != fim; i.increment(ec)) {
                const std::string nome = i->path().filename().string();
                if (nome.rfind("fb_trace_", 0) == 0 && nome.size() == 15 && i->is_regular_file(ec))
                    fs::remove(i->path(), ec);
            }
        }
        if (memoria >= 0) ::close(memoria);   // the locks go with the descriptors
    }
    ::close(inicio);
    return livre;
}

bool PrepararMotorEmbarcado(const std::string& pastaTravasEstacao) {
    try {
        // What engines killed there left, before this one starts.
        RemoverRastreiosOrfaos(PrepararPastaTravasMotor(pastaTravasEstacao));
    } catch (const std::exception&) {
        // The connection reports what the engine meets.
    }
    try {
        const fs::path origem = InstalledEngineRoot();
        if (!fs::exists(origem / "firebird.conf") || !fs::exists(origem / "plugins")) return false;
        const fs::path raiz = Raiz();
        fs::create_directories(raiz);
        for (const auto& e : fs::directory_iterator(origem)) {
            const fs::path nome = e.path().filename();
            if (nome == "firebird.conf") continue;
            const fs::path destino = raiz / nome;
            std::error_code ec;
            if (nome == "intl") {
                // The character-set module is not loaded through a linked
                // folder: a folder of its own with the files linked (or
                // copied when the file system refuses a hard link).
                if (fs::is_symlink(fs::symlink_status(destino, ec))) fs::remove(destino, ec);
                fs::create_directories(destino);
                for (const auto& i : fs::directory_iterator(e.path())) {
                    const fs::path alvo = destino / i.path().filename();
                    if (fs::exists(alvo, ec)) continue;
                    fs::create_hard_link(fs::canonical(i.path()), alvo, ec);
                    if (ec) fs::copy_file(fs::canonical(i.path()), alvo, fs::copy_options::skip_existing, ec);
                }
                continue;
            }
            if (fs::is_symlink(fs::symlink_status(destino, ec))) {
                if (fs::read_symlink(destino, ec) == e.path()) continue;
                fs::remove(destino, ec);
            }
            fs::create_symlink(e.path(), destino, ec);   // another process may have made it meanwhile
        }
        // The configuration: the installed one with the mode appended, put in
        // place whole (rename), so a process starting meanwhile reads either
        // the old or the new file, never half of one.
        std::ifstream in(origem / "firebird.conf", std::ios::binary);
        std::ostringstream texto;
        texto << in.rdbuf() << ServerMode;
        const fs::path conf = raiz / "firebird.conf";
        std::ifstream atual(conf, std::ios::binary);
        std::ostringstream lido;
        if (atual) lido << atual.rdbuf();
        if (!atual || lido.str() != texto.str()) {
            const fs::path tmp = raiz / ("firebird.conf." + std::to_string(::getpid()));
            {
                std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
                out << texto.str();
                if (!out) return false;
            }
            fs::rename(tmp, conf);
        }
        ::setenv("FIREBIRD", raiz.c_str(), 1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace db
