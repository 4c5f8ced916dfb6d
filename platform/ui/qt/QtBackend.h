#pragma once
// The Qt 6 Widgets backend of the component model. This header has no Qt in
// it: programs call InstallQtBackend at start and everything else stays in
// the model.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class TCustomForm;
class TControl;
class TWinControl;
class IInteraction;
}

namespace ui::qt {

// Creates the Qt application (once) and makes it the backend and the
// interaction service (real dialogs) of ui::Application(). argc/argv must
// outlive the application, as Qt requires. When QUARV_SCREENSHOT_DIR is set,
// each window is saved there as "<form name>.png" when it is shown (through
// SaveScreenshot, so with its layout check), and each message box as
// "Mensagem-<n>.png" with its caption and text beside it.
void InstallQtBackend(int& argc, char** argv);

// The real dialogs alone (InstallQtBackend already sets them).
std::shared_ptr<IInteraction> MakeQtInteraction();

// For tests of real dialogs: the first message box shown within WithinMs is
// accepted (looked for every 20 ms while the loop runs).
void AcceptNextMessageBox(int WithinMs = 10000);

// Renders the form's window to a PNG file; false when the form has no window
// or the file cannot be written.
bool SaveWindowPicture(TCustomForm& form, const std::string& path);

// The index in Screen().Monitors() of the monitor the form's window is on;
// -1 when the form has no window.
int MonitorOfWindow(TCustomForm& form);

// The screenshot of a window for a reviewer: its picture (SaveWindowPicture),
// and its layout check (CheckLayout with the form's MeantOverlaps), whose
// faults, one a line, are written beside the picture as "<name>.layout.txt"
// (empty when there is none) and handed to the layout-fault handler.
bool SaveScreenshot(TCustomForm& form, const std::string& path);

// Who hears of the faults each screenshot's check finds: the picture's path
// and the faults (tests make them failures). None by default.
using TLayoutFaultHandler = std::function<void(const std::string& picture, const std::vector<std::string>& faults)>;
void SetLayoutFaultHandler(TLayoutFaultHandler handler);
const TLayoutFaultHandler& LayoutFaultHandler();

// For tests: the popup menu a key or a click left open closed, as Esc
// closes it; the texts of its items, empty when no menu was open.
std::vector<std::string> ClosePopupMenu();

// For tests: function key F<number> pressed and released on the control's
// window as the window system delivers it (through the backend's key
// routing); false when the control has no window.
bool PressFunctionKey(TWinControl& control, int number);
// For tests, as the window system delivers them: the text typed key by key
// on the control's window; Esc pressed there; a left click of the mouse on
// the middle of the control's window (the window system moving the focus as
// it does for the control's kind). False when the control has no window.
bool TypeOnWindow(TWinControl& control, const std::string& text);
bool PressEscape(TWinControl& control);
bool ClickWithMouse(TControl& control);

// The layout check of a shown window, one text per fault naming the window
// and the control ("FormBancos.BtNovo: ..."): a caption, label, button,
// check box, radio item, group title, tab, column title or status panel
// wider or taller than the room its control gives it (measured with the
// fonts the window really uses); a button with neither caption nor glyph;
// two visible controls of one parent that overlap. Overlaps that the screen
// means are named in the form's MeantOverlaps or in allowedOverlaps as
// "controlA/controlB" (either order).
// Every page of a page control is checked, not only the one shown.
std::vector<std::string> CheckLayout(TCustomForm& form, const std::vector<std::string>& allowedOverlaps = {});

}  // namespace ui::qt
