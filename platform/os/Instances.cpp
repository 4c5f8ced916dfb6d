/*
 * Admits a process under a name while fewer than the allowed number run, and otherwise signals a
 * running one. Check, Count and the destructor each take the named lock, read the state file
 * through Ler and release the lock, so that a read and the rewrite after it form one step between
 * processes. An admitted copy also runs a listener thread on a local socket, and a refused copy
 * connects to the socket of the last entry. The destructor undoes both, the entry first and the
 * thread after.
 */
#include "platform/os/Instances.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/os/Locks.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"

namespace os {

namespace {

struct TEntrada {
    long pid = 0;
    std::string contato;
};

// Signal 0 delivers nothing and just tests for the process. A failure other than ESRCH, such as
// EPERM, still means that it exists. Zero and negative numbers are rejected first because kill
// takes them as process groups.
bool Vivo(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

// An abstract socket address ("\0" + name): no file to clean up.
socklen_t Endereco(const std::string& contato, sockaddr_un& a) {
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    const size_t n = std::min(contato.size(), sizeof(a.sun_path) - 1);
    std::memcpy(a.sun_path + 1, contato.data(), n);
    // The kernel compares abstract names by length, with no terminator, so both ends must pass the
    // exact size. A 35-character contact gives 2 (the family) + 1 (the zero byte) + 35 = 38;
    // passing sizeof a would make the padding part of the name.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

bool MesmoUsuario(int fd) {
    ucred c{};
    socklen_t n = sizeof c;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &n) == 0 && c.uid == ::getuid();
}

// Waits up to ms for the descriptor to be readable.
bool Esperar(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

}  // namespace

struct TCountedInstance::Impl {
    std::string nome, estado, contato;
    std::function<void()> aoTrazer;
    TNamedLock trava;
    int escuta = -1;
    std::thread ouvinte;
    std::atomic<bool> parar{false};
    bool registrado = false;

    Impl(std::string_view n, std::function<void()> f)
        : nome(n), aoTrazer(std::move(f)), trava(std::string(n) + " instancias", TLockScope::User) {
        // The space in the lock's name forces a digest into its file name: "PDV" gives
        // "PDV_instancias-<16 hex digits>.lock", and the state file is the same path ending in
        // ".estado".
        estado = trava.FileName();
        estado.replace(estado.size() - 5, 5, ".estado");   // ".lock"
        contato = "quarv-" + rtl::SHA256Hex(nome).substr(0, 24) + "-" + std::to_string(::getpid());
    }

    // Reads "pid contact" pairs up to the first one that does not parse; a missing file gives an
    // empty list. Dead processes are left out of the result here and leave the file at the next
    // Escrever. Callers hold trava.
    std::vector<TEntrada> Ler() const {
        std::vector<TEntrada> r;
        std::ifstream in(estado);
        TEntrada e;
        while (in >> e.pid >> e.contato)
            if (Vivo(e.pid)) r.push_back(e);
        return r;
    }
    void Escrever(const std::vector<TEntrada>& lista) const {
        std::ostringstream s;
        for (const TEntrada& e : lista) s << e.pid << ' ' << e.contato << '\n';
        rtl::WriteFileBytes(estado, s.str(), true);
    }

    bool Escutar() {
        escuta = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (escuta < 0) return false;
        sockaddr_un a;
        const socklen_t n = Endereco(contato, a);
        if (::bind(escuta, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(escuta, 4) != 0) {
            ::close(escuta);
            escuta = -1;
            return false;
        }
        ouvinte = std::thread([this] {
            while (!parar) {
                // The wait is cut into 200 ms slices so that the thread notices parar without
                // having to be woken.
                if (!Esperar(escuta, 200)) continue;
                const int c = ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0) continue;
                char buf[16] = {};
                // The one-second limit keeps a silent client from occupying the listener, which
                // serves one connection at a time. Reading at most 15 of the 16 zeroed bytes
                // leaves buf terminated for strncmp.
                if (MesmoUsuario(c) && Esperar(c, 1000) && ::read(c, buf, sizeof buf - 1) > 0 &&
                    std::strncmp(buf, "frente", 6) == 0) {
                    if (aoTrazer) aoTrazer();
                    (void)!::write(c, "ok\n", 3);
                }
                ::close(c);
            }
        });
        return true;
    }

    static void PedirFrente(const std::string& contato) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        sockaddr_un a;
        const socklen_t n = Endereco(contato, a);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), n) == 0 && MesmoUsuario(fd)) {
            (void)!::write(fd, "frente\n", 7);
            char buf[4];
            // The listener answers after its callback returns, so this waits for the window to
            // have been asked forward, for 5 seconds at most. What the answer says is not
            // examined.
            if (Esperar(fd, 5000)) (void)!::read(fd, buf, sizeof buf);
        }
        ::close(fd);
    }
};

TCountedInstance::TCountedInstance(std::string_view name, std::function<void()> onForward)
    : impl_(std::make_unique<Impl>(name, std::move(onForward))) {}

TCountedInstance::~TCountedInstance() {
    if (impl_->registrado) {
        try {
            // When the lock does not come in 10 seconds the entry stays in the file, and later
            // readers skip it once this process has ended.
            if (impl_->trava.Acquire(10000)) {
                std::vector<TEntrada> lista = impl_->Ler();
                std::erase_if(lista, [](const TEntrada& e) { return e.pid == ::getpid(); });
                impl_->Escrever(lista);
                impl_->trava.Release();
            }
        } catch (...) {
        }
    }
    impl_->parar = true;
    // The thread polls escuta until it ends, so the join comes before the close; otherwise the
    // descriptor number could be reused under it. The join also waits for a callback still
    // running.
    if (impl_->ouvinte.joinable()) impl_->ouvinte.join();
    if (impl_->escuta >= 0) ::close(impl_->escuta);
}

bool TCountedInstance::Check(int maximum) {
    if (impl_->registrado) return false;
    try {
        if (!impl_->trava.Acquire(30000)) return true;
    } catch (...) {
        return true;
    }
    // Starts as refused, so an exception while reading or writing the list leaves that answer, and
    // the lock is still released below.
    bool terminar = true;
    try {
        std::vector<TEntrada> lista = impl_->Ler();
        if (static_cast<int>(lista.size()) < maximum) {
            // Listening starts before the entry is written, so a copy that reads the contact finds
            // the socket already set up. With maximum 1 and one live entry, 1 < 1 fails and the
            // other branch runs.
            impl_->Escutar();
            lista.push_back({static_cast<long>(::getpid()), impl_->contato});
            impl_->Escrever(lista);
            impl_->registrado = true;
            terminar = false;
        } else if (!lista.empty()) {
            // Entries are appended, so the last one is the latest to register. With a maximum of 0
            // and an empty list the copy is refused and nobody is asked.
            Impl::PedirFrente(lista.back().contato);
        }
    } catch (...) {
    }
    impl_->trava.Release();
    return terminar;
}

// Zero means either that no copy is registered or that the lock was not obtained within 30
// seconds.
int TCountedInstance::Count() const {
    try {
        if (!impl_->trava.Acquire(30000)) return 0;
    } catch (...) {
        return 0;
    }
    const int n = static_cast<int>(impl_->Ler().size());
    impl_->trava.Release();
    return n;
}

bool TCountedInstance::Registered() const { return impl_->registrado; }

}  // namespace os
