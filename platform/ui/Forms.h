#pragma once
// Forms, frames, the screen and the application object.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/WaitCursor.h"

namespace ui {

class TMainMenu;
using TShortCut = uint16_t;
class TButton;
class IInteraction;
class IBackend;
class IClock;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
    poDesktopCenter, poMainFormCenter, poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner = nullptr);
    ~TCustomForm() override;

    // Fires OnCreate (once). ui::New and TApplication::CreateForm call it; a
    // form created with plain new gets it at its first Show.
    void AfterConstruction() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;     // every time the form becomes the active one
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;

    void Show();
    void Hide();
    void SetVisible(bool v) override;   // Show or Hide
    // Runs a nested loop until ModalResult is set (and the close query
    // agrees) or the application terminates; returns the result.
    TModalResult ShowModal();
    // Modal: sets ModalResult to mrCancel. Otherwise asks CloseQuery, then
    // OnClose with caHide (caFree for a form that was so created); the action
    // hides, minimises or frees (Release) the form. Closing the main form
    // terminates the application.
    void Close();
    // Frees the form from the loop, after the running handler has finished.
    void Release();
    // OnCloseQuery of the form (and of its modal child forms); true to close.
    virtual bool CloseQuery();

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r);
    bool Modal() const { return modal_; }
    bool Active() const;

    TWinControl* ActiveControl() const { return activeControl_; }
    // EInvalidOperation when the control cannot take focus.
    void SetActiveControl(TWinControl* c);
    // Focus to the next (or previous) control in tab order after current.
    void SelectNext(TWinControl* current, bool forward = true, bool checkTabStop = true);
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
    void FocusControl(TWinControl* c);   // used by SetFocus

    // The form's handlers see keys before the focused control.
    bool KeyPreview = false;
    // The keys the window answers whichever of its controls has the focus,
    // each with what it does: the window's own list, run by the key
    // dispatch after the menu shortcuts and before the focused control. A
    // handler that leaves the key non-zero lets it go on to the control.
    // Reached counts the keys that came to the entry.
    struct TFormKey {
        TKey Key = 0;
        TShiftState Shift = 0;   // exactly these of Shift, Ctrl and Alt
        std::function<void(TKey&)> Run;
        int Reached = 0;
    };
    std::vector<TFormKey> Keys;
    // Runs the entry of the key (of the shift state's Shift, Ctrl and Alt);
    // false when the window declares none.
    bool RunKey(TKey& key, TShiftState shift);
    // Controls of one parent the window lays over each other on purpose, as
    // "controlA/controlB": the layout check passes them.
    std::vector<std::string> MeantOverlaps;
    // Enter moves to the next control (not in memos nor on buttons).
    bool EnterAsTab = false;

    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle b);
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TFormStyle FormStyle = fsNormal;
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState s);
    bool AlphaBlend = false;
    int AlphaBlendValue = 255;
    // Clips the window to the ellipse inscribed in r (client coordinates);
    // an empty rectangle removes the clipping.
    void SetRegionEllipse(const TRect& r);
    const TRect& RegionEllipse() const { return regionEllipse_; }

    // True when an enabled menu item or action of the form has the shortcut.
    bool HasShortCut(TShortCut sc) const;
    // Runs that item or action; false when there is none.
    bool RunShortCut(TShortCut sc);

    // Forms keep their size as the client area; Width/Height add the frame.
    int ClientWidth() const override { return clientWidth_; }
    int ClientHeight() const override { return clientHeight_; }
    void SetClientWidth(int v) override;
    void SetClientHeight(int v) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    TRect ClientRect() const override { return {0, 0, clientWidth_, clientHeight_}; }
    int FrameWidth() const;    // Width - ClientWidth
    int FrameHeight() const;   // Height - ClientHeight

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* m);

    // The default and cancel buttons (Default / Cancel properties).
    TButton* DefaultButton() const;
    TButton* CancelButton() const;

    // Centres the form as Position asks (called when shown).
    void ApplyPosition();
    void BringToFront();

    // Called by the backend on a window's activation or system close.
    void Activated();
    void Deactivated();

protected:
    void BeforeDestruction() override;
    void Notification(TComponent* c, bool removed) override;
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);

private:
    friend class TApplication;
    friend class TScreen;
    friend class TControl;
    friend class TWinControl;
    void doCreate();
    void focusFirst();
    bool closeModal();
    bool created_ = false;
    bool modal_ = false;
    bool shownOnce_ = false;
    bool released_ = false;
    bool activatedOnce_ = false;
    TModalResult modalResult_ = mrNone;
    TWinControl* activeControl_ = nullptr;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TWindowState windowState_ = wsNormal;
    int clientWidth_ = 0, clientHeight_ = 0;
    TMainMenu* menu_ = nullptr;
    TRect regionEllipse_;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// A reusable piece of screen with its own components, placed on a form.
class TFrame : public TWinControl {
public:
    explicit TFrame(TComponent* AOwner = nullptr) : TWinControl(AOwner) { TabStop = false; }
};

class TScreen {
public:
    // Every existing form, the most recently active first.
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int i) const { return forms_.at(static_cast<size_t>(i)); }
    template <class T> T* FindForm() const {
        for (TCustomForm* f : forms_)
            if (auto* t = dynamic_cast<T*>(f)) return t;
        return nullptr;
    }
    TCustomForm* ActiveForm() const { return active_; }
    TWinControl* ActiveControl() const;

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);

    int Width() const;
    int Height() const;
    int ColorDepth() const;   // bits per pixel
    // The work areas of the monitors, the primary first.
    std::vector<TRect> Monitors() const;
    int PixelsPerInch() const { return 96; }

private:
    friend class TCustomForm;
    friend class TApplication;
    void addForm(TCustomForm* f);
    void removeForm(TCustomForm* f);
    void setActive(TCustomForm* f);
    void raise(TCustomForm* f);
    void activateTopmost();
    std::vector<TCustomForm*> forms_;
    TCustomForm* active_ = nullptr;
    TCursor cursor_ = crDefault;
};

using TExceptionEvent = std::function<void(TObject* Sender, std::exception_ptr E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

class TTimer;

class ELoopStalled : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view t);
    std::string ExeName;   // full path of the program, when known

    TCustomForm* MainForm() const { return mainForm_; }
    // Creates a form owned by the application; the first becomes the main form.
    template <class T> void CreateForm(T*& ref) {
        ref = new T(this);
        registerCreated(ref);
        ref->AfterConstruction();
    }
    bool ShowMainForm = true;

    // Shows the main form and runs the loop until it closes or Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles what is pending (native events, posted calls, due timers) and
    // returns; may be called from any handler, also inside ShowModal.
    void ProcessMessages();
    // One turn of the loop: handles what is pending or waits for something.
    void HandleMessage();

    // Runs f on the loop's thread at its next turn. Safe from any thread.
    void Post(std::function<void()> f);
    // Posts f and waits until it has run; from another thread, while the
    // loop runs (from the loop's thread it runs f at once).
    void Send(std::function<void()> f);
    bool InLoopThread() const;

    // When the queue is empty; Done = false asks to be called again at once.
    TIdleEvent OnIdle;
    // Every key or mouse press of the user (Sender: the control it went to),
    // before the control sees it: for idle-time logoffs and the like.
    TNotifyEvent OnUserInput;
    // Called for every posted call before it runs; set Handled to skip it.
    std::function<void(bool& Handled)> OnMessage;
    TExceptionEvent OnException;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // The default exception box (an error message with the exception text);
    // EAbort shows nothing. OnException replaces it when set.
    void HandleException(std::exception_ptr e);
    void ShowException(const std::exception& e);

    // Windows-style box: MB_* flags; returns IDOK, IDYES...
    int MessageBox(std::string_view text, std::string_view caption, unsigned flags = 0);

    // Services (the backend, the dialogs, the clock). The defaults are the
    // headless backend, a strict scripted interaction and the real clock.
    IBackend& Backend();
    void SetBackend(std::shared_ptr<IBackend> b);
    IInteraction& Interaction();
    void SetInteraction(std::shared_ptr<IInteraction> i);
    IClock& Clock();
    void SetClock(std::shared_ptr<IClock> c);

    // When the loop has nothing to do for this long under a virtual clock
    // with no timers, it raises ELoopStalled (a test left a modal form open).
    int StallTimeoutMs = 3000;

    // Frees every form and component the application owns (tests).
    void DestroyComponents();

    // Timers (TTimer uses these).
    void timerChanged(TTimer* t);
    void timerRemoved(TTimer* t);
    int64_t NextTimerDue() const;   // ms on the clock, or INT64_MAX
    void FireDueTimers();

private:
    friend class TCustomForm;
    void registerCreated(TCustomForm* f);
    void formGone(TCustomForm* f);
    void modalLoop(TCustomForm& f);
    bool processPending();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string title_;
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool running_ = false;
};

// Skins: a Qt style sheet under the window backend; nothing when headless.
void ApplySkin(const std::string& styleSheet);
const std::string& CurrentSkin();

// The process-wide objects. ResetApplication frees the application and its
// forms and makes a fresh one (tests).
TApplication& Application();
TScreen& Screen();
void ResetApplication();

// Windows message-box flags for TApplication::MessageBox.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2,
                   MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
                   MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONHAND = 0x10,
                   MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONEXCLAMATION = 0x30,
                   MB_ICONINFORMATION = 0x40, MB_ICONASTERISK = 0x40, MB_DEFBUTTON1 = 0x0,
                   MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

}  // namespace ui
