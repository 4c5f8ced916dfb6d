#pragma once
// What a window system provides to the component model. The headless backend
// (the default) attaches no peers and waits on a condition variable.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Graphics.h"

namespace ui {

class TCustomForm;
class TPopupMenu;
struct TRect;

class IBackend {
public:
    virtual ~IBackend() = default;
    // Attaches peers to the form and everything on it (when it is shown).
    virtual void AttachForm(TCustomForm& form) = 0;
    // A component created or re-parented on a form that already has peers.
    virtual void AttachComponent(TComponent& c) = 0;
    // Handles pending native events; true when there were any.
    virtual bool ProcessEvents() = 0;
    // Blocks until a native event, a WakeUp or the time-out (ms, -1 = none).
    virtual void WaitForEvents(int timeoutMs) = 0;
    // Thread-safe: ends a WaitForEvents.
    virtual void WakeUp() = 0;
    virtual void CursorChanged() = 0;
    virtual void Popup(TPopupMenu& menu, int x, int y) = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual int ColorDepth() const = 0;
    // The work areas of the monitors the window system has, the primary
    // first; by default one of the screen's size.
    virtual std::vector<TRect> Monitors() const;
    // A skin as a style sheet; backends without styles ignore it.
    virtual void SetStyleSheet(const std::string& css) { (void)css; }
    // The modifier keys held right now (ssShift | ssCtrl | ssAlt of
    // Controls.h); none without a keyboard.
    virtual unsigned KeyboardState() const { return 0; }
    // Drops the keys typed and not yet handled; none without a keyboard.
    virtual void DiscardKeyEvents() {}
    // Puts the text, or the picture when there is one, on the window
    // system's clipboard; the headless backend has none.
    virtual void SetClipboard(const std::string& text, const TPicture* picture) {
        (void)text;
        (void)picture;
    }
    // The text on the window system's clipboard (copied by any program);
    // false without one (the headless backend), the program's own copy
    // standing then.
    virtual bool ClipboardText(std::string& text) const {
        (void)text;
        return false;
    }
    // Width and height in pixels of a text drawn in the font. The headless
    // backend estimates them from the font's size (two thirds of the size a
    // character, one and two thirds of it a line), so layouts are the same
    // on every machine.
    virtual int TextWidth(const TFont& font, std::string_view text) const;
    virtual int TextHeight(const TFont& font) const;
};

// A text wider than its room (a path, a connection string) keeps its start
// and its end, its middle given as "…", so that nothing is cut unseen;
// whole where it fits or where there is no room to measure.
std::string FitMiddle(const IBackend& backend, const TFont& font, const std::string& text, int width);

std::shared_ptr<IBackend> MakeHeadlessBackend();

}  // namespace ui
