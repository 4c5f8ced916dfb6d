#pragma once
// A whole program driven through its windows from a file of steps, as a user
// drives it: for tests that start a program as a second process. Nothing
// happens unless the environment names the file (QUARV_ROTEIRO).
//
// One step a line ("#" starts a comment); each runs on the loop after the one
// before it, a window step waiting up to a minute. A control is named by its
// component name, or by a path of names ("frameProduto/edCodigo": each name
// looked up among what the one before owns, at any depth); a plain name is
// looked up at any depth of the window.
//   janela <Name>            a shown form of that component name; the steps
//                            below act on it
//   menu <ItemName>          clicks the menu item (component name) of the form
//   menu <Menu>/<caption>    clicks the item of that caption ("&" ignored) of
//                            a pop-up menu or menu item the form owns
//   clique <Control>         clicks a control, which takes the focus first
//                            when it can: a button is pressed, a check box
//                            toggles, a radio button is checked
//   duplo <Control> [<n>]    double-clicks a control (a grid: its row n, 1 the
//                            first)
//   texto <Control> <t>      focuses an edit, selects what it holds and types
//                            the rest of the line over it
//   tecla <Key> [<Control>]  presses a key on the control (focused first), or
//                            on the window's focused control: Enter, Esc, Tab,
//                            Espaco, Backspace, Del, Insert, Home, End, PageUp,
//                            PageDown, Cima, Baixo, Esquerda, Direita, F1..F12,
//                            a letter or digit; "Ctrl+", "Alt+", "Shift+" before
//   marca <Control> sim|não  a check box ticked or not (toggled as a user does
//                            when it is not so already)
//   opcao <Control> <item>   a radio group's item (its caption, "&" ignored, or
//                            its number, 1 the first)
//   aba <Control> <tab>      a page control's or tab set's tab (caption or
//                            number), as a click on it
//   linha <Control> <n>      a list box's, combo box's, list view's or grid's
//                            row n (1 the first), as a click on it
//   item <Control> <text>    a list box's or combo box's item of that text
//   resposta <Button> [<t>]  the answer to the next message box: its button
//                            ("Sim", "Não", "OK", "Cancelar"...); with a text,
//                            to the next one that holds the text (answers are
//                            taken in the order given, each by the first
//                            dialog it fits; a message no answer fits takes
//                            its default button)
//   entrada <text>           the answer to the next input box (OK with text)
//   arquivo <path>[;<path>]  the answer to the next file or folder dialog
//                            (relative to the step file's folder)
//   cancela entrada|arquivo  the next input box or file dialog is cancelled
//   foto <file>              saves a picture of the form (relative to
//                            QUARV_SCREENSHOT_DIR, else to the step file's
//                            folder)
//   espera <ms>              lets the loop run that long
//   aguarda <file>           lets the loop run until the file exists (relative
//                            to the step file's folder; up to three minutes):
//                            a test checks the rows of the steps before and
//                            then makes the file
//   fim                      ends the program
// A step on a window while another is open modally above it fails (a user
// reaches only the modal one), but for its picture.
// Every step done appends "ok <step>" to the log (QUARV_ROTEIRO_LOG, else the
// step file + ".log"); a step that fails appends "FALHA <step>: <reason>"
// and ends the program. Message boxes do not wait for anyone: each is logged
// on one line as "mensagem: <text>" (its line breaks written " / ") and
// answered by the answer given for it, else with its default button (the
// same message ten times in a row with no answer given ends the run,
// answered No or Cancel). An input box or file dialog with no answer given
// is cancelled, logged as a failure, and ends the program; a password typed
// is never logged, nor one a message shows: the text of "texto" into a
// password box or a control marked secret is logged as "***", and so is the
// answer of every "entrada" step (the box, when it asks, logs
// "entrada: <prompt> = <answer>", or "entrada: <prompt> (senha)" for a
// password's); what follows a label that names a password ("Senha inicial:
// ...") in a message is logged as "****". A test that needs
// such a password names a file of its own (QUARV_ROTEIRO_SENHAS): those
// messages are appended there whole (the file made readable by its owner
// only).
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Dialogs.h"

namespace ui {

class TCustomForm;

// The interaction the program should install: the given one, or, with a
// step file named, one that answers message boxes, input boxes and file
// dialogs as said above while the steps run. picture saves a form's picture
// to a file (the backend's own).
std::shared_ptr<IInteraction> InteracaoComRoteiro(
    std::shared_ptr<IInteraction> interacao,
    std::function<bool(TCustomForm&, const std::string&)> foto);

}  // namespace ui
