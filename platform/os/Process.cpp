/*
 * Starts programs with posix_spawn, follows them through waitpid, and builds the one-shot helpers
 * on top of that. TProcess holds one child at a time: Start fills in the pid, Wait collects the
 * exit status through Reap, and Running is a Wait that does not block. Each started child has to
 * be collected once, either by Wait or, after Detach or destruction, by a background thread.
 * RunProgram, StartProgram and OpenDocument are short sequences of these calls, while
 * ParseCommandLine is plain text work that shares no state with them.
 */
#include "platform/os/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/rtl/Files.h"

extern char** environ;

namespace os {

namespace {

// A child that has ended stays in the process table until its parent waits for it. The thread
// takes the pid by value because it outlives the TProcess that handed it over.
void ReapInBackground(int pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

TProcess::~TProcess() {
    if (pid_ > 0 && !ended_) Detach();
}

void TProcess::Start(std::string_view program, const std::vector<std::string>& args,
                     std::string_view workingDir) {
    // An object whose child has ended may be started again; one whose child has not been collected
    // may not, since its pid would be lost.
    if (pid_ > 0 && !ended_) throw EOSError("O processo já foi iniciado");
    std::string prog(program);
    std::vector<std::string> argvText;
    argvText.push_back(prog);
    // All texts are in place before the pointers are taken below, because a growing vector would
    // move the strings and leave earlier pointers dangling.
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    // The argument vector must end with a null pointer; argv[0] is the program name as the caller
    // gave it.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    std::string dir = workingDir.empty() ? std::string() : rtl::ToNativePath(workingDir);
    // The change of directory takes place in the child, so the current directory of this process
    // stays as it is.
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // The child starts with default signal handling and nothing blocked,
    // whatever this process has set.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    // Without these flags the two signal sets stored above would be ignored.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int rc = prog.find('/') == std::string::npos
                 ? ::posix_spawnp(&pid, prog.c_str(), &actions, &attr, argv.data(), environ)
                 : ::posix_spawn(&pid, prog.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number itself, so the message is built from rc and not from
    // errno. The fields below change only after a successful start.
    if (rc != 0)
        throw EOSError("Não foi possível executar o programa \"" + prog + "\": " + rtl::SysErrorMessage(rc), rc);
    pid_ = pid;
    ended_ = false;
    exitCode_ = -1;
    signal_ = 0;
}

// Turns a waitpid status into the fields the accessors return. An exit with 7 gives exitCode_ 7
// and signal_ 0; an end by signal 9 gives signal_ 9 and exitCode_ 137.
void TProcess::Reap(int status) {
    ended_ = true;
    if (WIFEXITED(status)) {
        exitCode_ = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        signal_ = WTERMSIG(status);
        exitCode_ = 128 + signal_;
    }
}

bool TProcess::Running() {
    if (pid_ <= 0 || ended_) return false;
    // A single poll. If the child has ended, this call also collects it, so ExitCode is valid once
    // Running has returned false for a started child.
    return !Wait(0);
}

bool TProcess::Wait(int timeoutMs) {
    if (pid_ <= 0) throw EOSError("Nenhum processo foi iniciado");
    if (ended_) return true;
    // A negative time-out counts as 0 here, but the deadline then plays no part, because waitpid
    // itself blocks until the child ends.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, timeoutMs < 0 ? 0 : WNOHANG);
        if (r == pid_) {
            Reap(status);
            return true;
        }
        if (r < 0) {
            // A signal handler in this process can interrupt the call; that says nothing about the
            // child, so the wait is repeated.
            if (errno == EINTR) continue;
            throw EOSError("Falha ao aguardar o processo " + std::to_string(pid_) + ": " + rtl::SysErrorMessage(errno),
                           errno);
        }
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // The naps grow 1, 2, 4, 8, 16 and then stay at 20 ms, cut to the time left. The loop
        // polls once more after the last nap, so an end during it still counts.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

void TProcess::Kill(int signal) {
    // Until it is collected, an ended child keeps its pid reserved. After Reap the system may give
    // the number to another process, hence the test of ended_.
    if (pid_ > 0 && !ended_) ::kill(pid_, signal);
}

void TProcess::Detach() {
    if (pid_ > 0 && !ended_) ReapInBackground(pid_);
    // With pid_ at 0 the object no longer refers to the child: Wait throws, Kill does nothing and
    // Start may be called again.
    pid_ = 0;
    ended_ = false;
}

TRunResult RunProgram(std::string_view program, const std::vector<std::string>& args, int timeoutMs,
                      std::string_view workingDir) {
    TProcess p;
    p.Start(program, args, workingDir);
    TRunResult result;
    if (!p.Wait(timeoutMs)) {
        result.TimedOut = true;
        p.Kill(SIGKILL);
        // SIGKILL cannot be caught, so this wait has no limit. It also collects the status that
        // ExitCode reads below, normally 137.
        p.Wait();
    }
    result.ExitCode = p.ExitCode();
    return result;
}

int StartProgram(std::string_view program, const std::vector<std::string>& args, std::string_view workingDir) {
    TProcess p;
    p.Start(program, args, workingDir);
    // Read before Detach, which resets it to 0.
    int pid = p.Pid();
    p.Detach();
    return pid;
}

std::vector<std::string> ParseCommandLine(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < s.size()) {
        while (i < s.size() && blank(s[i])) ++i;
        if (i >= s.size()) break;
        std::string arg;
        bool quoted = false;
        // Blanks end an argument only outside quotes; a quote that is not closed runs to the end
        // of the text.
        while (i < s.size() && (quoted || !blank(s[i]))) {
            if (s[i] == '\\') {
                size_t n = 0;
                while (i < s.size() && s[i] == '\\') {
                    ++n;
                    ++i;
                }
                if (i < s.size() && s[i] == '"') {
                    // With an even count the quote is left in place, and the next round treats it
                    // as an opening or closing one. Two backslashes and a quote give one backslash
                    // and a toggle; three give one backslash and a literal quote.
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (s[i] == '"') {
                if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += s[i++];
            }
        }
        // Also reached with an empty arg, so a bare pair of quotes yields an empty argument.
        out.push_back(std::move(arg));
    }
    return out;
}

void OpenDocument(std::string_view pathOrUrl) {
    if (pathOrUrl.empty()) throw EOSError("Informe o documento a abrir");
    std::string target(pathOrUrl);
    bool url = target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
    if (!url) {
        target = rtl::ToNativePath(target);
        // A name starting with "-" would be read as an option.
        if (target[0] == '-') target = rtl::ExpandFileName(target);
    }
    // An empty variable counts as unset.
    const char* opener = std::getenv("QUARV_OPENER");
    StartProgram(opener && *opener ? opener : "xdg-open", {target});
}

}  // namespace os
