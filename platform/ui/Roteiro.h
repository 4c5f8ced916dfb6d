#pragma once
// A whole program driven through its windows from a file of steps, as a user
// drives it: for tests that start a program as a second process. Nothing
// happens unless the environment names the file (QUARV_ROTEIRO).
//
// One step a line ("#" starts a comment); each runs on the loop after the one
// before it, a window step waiting up to a minute:
//   janela <Name>            a shown form of that component name; the steps
//                            below act on it
//   menu <ItemName>          clicks the menu item (component name) of the form
//   clique <ControlName>     clicks a control of the form
//   texto <ControlName> <t>  focuses an edit of the form and types the rest of
//                            the line into it
//   foto <file>              saves a picture of the form (relative to
//                            QUARV_SCREENSHOT_DIR, else to the step file's
//                            folder)
//   espera <ms>              lets the loop run that long
//   fim                      ends the program
// Every step done appends "ok <step>" to the log (QUARV_ROTEIRO_LOG, else the
// step file + ".log"); a step that fails appends "FALHA <step>: <reason>"
// and ends the program. Message boxes do not wait for anyone: each is logged
// as "mensagem: <text>" and answered with its default button.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Dialogs.h"

namespace ui {

class TCustomForm;

// The interaction the program should install: the given one, or, with a
// step file named, one that answers message boxes as said above (the
// others go to the given one) while the steps run. picture saves a form's
// picture to a file (the backend's own).
std::shared_ptr<IInteraction> InteracaoComRoteiro(
    std::shared_ptr<IInteraction> interacao,
    std::function<bool(TCustomForm&, const std::string&)> foto);

}  // namespace ui
