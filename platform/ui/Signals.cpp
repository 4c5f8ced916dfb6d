#include "platform/ui/Signals.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/ui/Forms.h"

namespace ui {

namespace {

[[noreturn]] void encerrarJa(int sinal, const char* motivo) {
    char texto[160];
    const int n = std::snprintf(texto, sizeof texto, "%s: %s; processo encerrado.\n", SignalName(sinal), motivo);
    if (n > 0) (void)!::write(STDERR_FILENO, texto, static_cast<size_t>(n));
    ::_exit(128 + sinal);
}

}  // namespace

const char* SignalName(int Signal) {
    switch (Signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: break;
    }
    static thread_local char outro[24];
    std::snprintf(outro, sizeof outro, "sinal %d", Signal);
    return outro;
}

void CaptureEndSignals(int ForceAfterMs) {
    static bool capturados = false;
    if (capturados) return;
    sigset_t sinais;
    sigemptyset(&sinais);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&sinais, s);
    const int fd = ::signalfd(-1, &sinais, SFD_CLOEXEC);
    if (fd < 0) return;   // the default handling stays
    if (pthread_sigmask(SIG_BLOCK, &sinais, nullptr) != 0) {
        ::close(fd);
        return;
    }
    capturados = true;
    std::thread([fd, ForceAfterMs] {
        using relogio = std::chrono::steady_clock;
        int primeiro = 0;
        relogio::time_point quando{};
        for (;;) {
            int espera = -1;
            if (primeiro) {
                const auto passado =
                    std::chrono::duration_cast<std::chrono::milliseconds>(relogio::now() - quando).count();
                espera = static_cast<int>(std::max<long long>(0, ForceAfterMs - passado));
            }
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, espera);
            if (r == 0) encerrarJa(primeiro, "o programa não terminou a tempo");
            if (r < 0) {
                if (errno == EINTR) continue;
                return;
            }
            signalfd_siginfo info;
            if (::read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
            const int sinal = static_cast<int>(info.ssi_signo);
            if (primeiro) {
                // The same signal sent at once to the process and to its group
                // (as `timeout` and session managers do) is one request; a
                // later one asks for the end at once.
                if (sinal == primeiro && relogio::now() - quando < std::chrono::seconds(1)) continue;
                encerrarJa(sinal, "segundo pedido de encerramento");
            }
            primeiro = sinal;
            quando = relogio::now();
            RequestEnd(sinal);
        }
    }).detach();
}

}  // namespace ui
