#pragma once
// Ending a program from outside: the signals that ask it (SIGTERM, SIGINT,
// SIGHUP) brought into the ui loop, and what the loop and the dialogs do
// once it was asked.
#include <functional>

#include "platform/ui/Dialogs.h"

namespace ui {

// Asks the program to end: safe from any thread. At its next turn the loop,
// nested or not, runs the handler of SetOnEndRequest (the program logs why)
// and terminates the application; from then on no question is asked: every
// modal form runs its close query and close and returns mrCancel, message
// boxes answer without showing (AnswerWhenEnding), inputs and file choices
// are cancelled.
void RequestEnd(int Signal);
// The signal of the request (0 when none came).
int EndSignal();
// True once the loop of the current application has taken the request.
bool EndRequested();
void SetOnEndRequest(std::function<void(int Signal)> Handler);
// After the loop ended by request: closes every form still shown, the most
// recent first, as Close would (its close query answered as above); the
// main form only through its OnClose, without its close query. Errors go to
// the application's exception box (answered too).
void CloseFormsForEnd();
// The answer of a box while the program ends: No, else Cancel, else Abort,
// else OK, else the default button's.
TModalResult AnswerWhenEnding(TMsgDlgButtons Buttons, TMsgDlgBtn Default);

// Blocks the three signals in the calling thread (call it first in main,
// before any thread starts, so that every thread inherits the mask and no
// library's handler sees them) and hands each one to RequestEnd from a
// watcher thread that reads them from a signalfd. When the program has not
// ended ForceAfterMs after the first signal, or another one comes, the
// watcher ends the process at once with exit status 128 + the signal,
// saying why on stderr. Child processes start with nothing blocked
// (os::TProcess).
void CaptureEndSignals(int ForceAfterMs = 4000);

// "SIGTERM", "SIGINT", "SIGHUP"; "sinal N" for any other.
const char* SignalName(int Signal);

}  // namespace ui
