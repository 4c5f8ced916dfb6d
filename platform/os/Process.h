#pragma once
// Starting programs. A program is always started directly with an argument
// vector, never through a shell, so no character of an argument is ever
// interpreted. A program name without "/" is looked up in PATH.
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/OSError.h"

namespace os {

class TProcess {
public:
    TProcess() = default;
    // A process still running is left running (and reaped when it ends).
    ~TProcess();
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // EOSError when the program cannot be started (missing, not executable).
    void Start(std::string_view program, const std::vector<std::string>& args = {},
               std::string_view workingDir = {});
    int Pid() const { return pid_; }
    bool Running();
    // Waits up to timeoutMs (negative: without limit); true when it ended.
    bool Wait(int timeoutMs = -1);
    // After the end: the exit status, or 128 + the signal that ended it.
    int ExitCode() const { return exitCode_; }
    bool Signaled() const { return signal_ != 0; }
    int TermSignal() const { return signal_; }
    // Sends a signal (SIGTERM by default); nothing when it has ended.
    void Kill(int signal = 15);
    // Leaves the process running on its own; it is reaped when it ends.
    void Detach();

private:
    void Reap(int status);
    int pid_ = 0;
    bool ended_ = false;
    int exitCode_ = -1;
    int signal_ = 0;
};

struct TRunResult {
    bool TimedOut = false;   // killed (SIGKILL) after the time-out
    int ExitCode = -1;       // 128 + signal when ended by a signal
};

// Starts a program and waits for it. On time-out the process is killed.
TRunResult RunProgram(std::string_view program, const std::vector<std::string>& args = {},
                      int timeoutMs = -1, std::string_view workingDir = {});
// Starts a program and leaves it running.
int StartProgram(std::string_view program, const std::vector<std::string>& args = {},
                 std::string_view workingDir = {});

// Splits a stored Windows command line into program and arguments, by the
// Windows rules: blanks separate arguments outside double quotes; 2n
// backslashes before a quote give n backslashes and the quote opens or closes
// a quoted part, 2n+1 give n backslashes and a literal quote; "" inside a
// quoted part is a literal quote; other backslashes are kept.
// ParseCommandLine("\"C:\\Program Files\\x.exe\" /s \"a b\"") gives
// {"C:\\Program Files\\x.exe", "/s", "a b"}.
std::vector<std::string> ParseCommandLine(std::string_view commandLine);

// Opens a document (a stored path text is converted with rtl::ToNativePath)
// or a URL with the desktop's opener, xdg-open, or the program named by
// $QUARV_OPENER. The target is passed as one argument. Does not wait.
void OpenDocument(std::string_view pathOrUrl);

}  // namespace os
