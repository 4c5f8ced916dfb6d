#pragma once
// The Qt 6 Widgets backend of the component model. This header has no Qt in
// it: programs call InstallQtBackend at start and everything else stays in
// the model.
#include <memory>
#include <string>

namespace ui {
class TCustomForm;
class IInteraction;
}

namespace ui::qt {

// Creates the Qt application (once) and makes it the backend and the
// interaction service (real dialogs) of ui::Application(). argc/argv must
// outlive the application, as Qt requires. When QUARV_SCREENSHOT_DIR is set,
// each window is saved there as "<form name>.png" when it is shown.
void InstallQtBackend(int& argc, char** argv);

// The real dialogs alone (InstallQtBackend already sets them).
std::shared_ptr<IInteraction> MakeQtInteraction();

// Renders the form's window to a PNG file; false when the form has no window
// or the file cannot be written.
bool SaveScreenshot(TCustomForm& form, const std::string& path);

}  // namespace ui::qt
