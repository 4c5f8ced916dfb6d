/*
 * Turns the ending signals into reads from a descriptor, so that they are handled in an ordinary
 * thread and not inside a signal handler. CaptureEndSignals opens the signalfd, blocks the signals
 * and starts the detached watcher, which passes the first signal to RequestEnd. The same watcher
 * then polls with a deadline and, if need be, ends the process through encerrarJa.
 */
#include "platform/ui/Signals.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/ui/Forms.h"

namespace ui {

namespace {

// Uses write and _exit, so neither stdio buffers nor exit handlers and static destructors can hold
// the end back. SIGTERM (15) gives status 143.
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
    // One buffer per thread: the text holds until the same thread names another unlisted signal.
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
    // Set only after both steps worked, so a call that failed can be repeated.
    capturados = true;
    std::thread([fd, ForceAfterMs] {
        int primeiro = 0;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // Before the first signal the wait has no limit, so a result of 0 means the deadline
            // after it ran out.
            const int r = ::poll(&p, 1, primeiro ? ForceAfterMs : -1);
            if (r == 0) encerrarJa(primeiro, "o programa não terminou a tempo");
            if (r < 0) {
                if (errno == EINTR) continue;
                return;
            }
            signalfd_siginfo info;
            if (::read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
            const int sinal = static_cast<int>(info.ssi_signo);
            if (primeiro) encerrarJa(sinal, "segundo pedido de encerramento");
            primeiro = sinal;
            RequestEnd(sinal);
        }
    }).detach();
}

}  // namespace ui
