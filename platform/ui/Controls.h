#pragma once
// TControl and TWinControl: parent, visibility, enabled state, text, hint,
// bounds and Align with its layout pass, tab order and focus, key events.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Graphics.h"

namespace ui {

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;

// A form's modal result (what the button or the box answered).
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                       mrIgnore = 5, mrYes = 6, mrNo = 7, mrClose = 8, mrHelp = 9,
                       mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// Panels, scroll boxes and edits use bsNone and bsSingle.
using TBorderStyle = TFormBorderStyle;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TShiftFlag : unsigned {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};
using TShiftState = unsigned;

// Virtual-key codes (letters and digits are their upper-case ASCII codes).
using TKey = uint16_t;
constexpr TKey VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
               VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32,
               VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
               VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_NUMPAD0 = 96,
               VK_NUMPAD9 = 105, VK_MULTIPLY = 106, VK_ADD = 107, VK_SEPARATOR = 108,
               VK_SUBTRACT = 109, VK_DECIMAL = 110, VK_DIVIDE = 111, VK_F1 = 112, VK_F2 = 113,
               VK_F3 = 114, VK_F4 = 115, VK_F5 = 116, VK_F6 = 117, VK_F7 = 118, VK_F8 = 119,
               VK_F9 = 120, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123;

using TKeyEvent = std::function<void(TObject* Sender, TKey& Key, TShiftState Shift)>;
// Key is the typed character; setting it to 0 swallows it.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

enum TCursor : int {
    crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeAll = -22,
    crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
    crHourGlass = -11, crDrag = -12, crNo = -18, crHSplit = -14, crVSplit = -15,
    crAppStart = -19, crHelp = -20, crHandPoint = -21
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

class EInvalidOperation : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner = nullptr);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* p);
    // The form the control sits on (through its parents), or null.
    TCustomForm* ParentForm() const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent (the original's Showing).
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled here and in every parent.
    bool EffectivelyEnabled() const;

    // Caption and Text are one property, as in the original.
    const std::string& Caption() const { return rawText(); }
    void SetCaption(std::string_view s) { SetText(s); }
    virtual std::string Text() const { return rawText(); }
    virtual void SetText(std::string_view s);

    const std::string& Hint() const { return hint_; }
    void SetHint(std::string_view h);
    bool ShowHint = false;

    // A control whose text is a secret (a key, a password) even where it is
    // shown: what records the user's input (the step log) keeps it masked.
    // An edit with a PasswordChar is one as well.
    bool Secreto = false;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }
    virtual void SetClientWidth(int v) { SetWidth(v); }
    virtual void SetClientHeight(int v) { SetHeight(v); }
    // Top-left corner relative to the form's client area.
    void FormOrigin(int& x, int& y) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);
    // For controls without Align: the parent's edges the control keeps its
    // distance to when the parent is resized (akRight with akLeft stretches).
    // The distances are taken when Anchors or the bounds are set.
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors a);

    TColor Color() const { return color_; }
    void SetColor(TColor c);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);

    TPopupMenu* PopupMenu() const { return popup_; }
    void SetPopupMenu(TPopupMenu* m);

    // The action a control is linked to gives it caption, enabled, visible,
    // hint and checked state, and its Execute runs on Click.
    TBasicAction* Action() const { return action_; }
    void SetAction(TBasicAction* a);
    virtual void ActionChanged();

    // Brings the control to the end of its parent's list (drawn on top; for
    // equally aligned controls, placed last).
    void BringToFront();
    void SendToBack();

    // Paints the control now (a splash reporting progress); nothing headless.
    void Repaint() { Changed(TProp::Other); }

    // Runs the click: the action's Execute when linked, else OnClick.
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    // The mouse came over the control or left it (the window backend tells;
    // headless, nothing moves the mouse).
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;

    virtual bool IsWinControl() const { return false; }

protected:
    void Notification(TComponent* c, bool removed) override;
    // After a change of size (not of position alone).
    virtual void Resized();
    // The stored text (a memo builds it from its lines when asked).
    virtual const std::string& rawText() const { return text_; }
    std::string text_;

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    std::string hint_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_ = akLeft | akTop;
    int gapRight_ = 0, gapBottom_ = 0;
    void takeAnchorGaps();
    TColor color_ = clBtnFace;
    TFont font_;
    TCursor cursor_ = crDefault;
    TPopupMenu* popup_ = nullptr;
    TBasicAction* action_ = nullptr;
};

// Non-windowed controls (labels, images, speed buttons, shapes).
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner = nullptr);
    ~TWinControl() override;

    bool IsWinControl() const override { return true; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }
    bool ContainsControl(const TControl* c) const;   // c is this or below it

    // Position among the parent's windowed controls in tab order, from 0;
    // setting it moves the others along.
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop = true;

    bool CanFocus() const;
    bool Focused() const;
    // EInvalidOperation when the control is hidden or disabled.
    void SetFocus();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // Lays the aligned children out (and their children).
    void Realign();
    void DisableAlign() { ++alignLock_; }
    void EnableAlign();
    // The area children are laid out in, in the control's own coordinates.
    virtual TRect ClientRect() const;
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);

    // The windowed children in tab order.
    std::vector<TWinControl*> TabList() const;

    // Key handling, as called by the dispatch functions below. Subclasses
    // override the Default* steps to edit their text, toggle, click...
    virtual void DefaultKeyDown(TKey& Key, TShiftState Shift) { (void)Key; (void)Shift; }
    virtual void DefaultKeyPress(char32_t& Key) { (void)Key; }
    // True when the control uses the key itself (so that Tab, Enter or Esc do
    // not move focus or press the form's buttons).
    virtual bool WantsKey(TKey Key, TShiftState Shift) const { (void)Key; (void)Shift; return false; }

    // OnEnter / OnExit (the form calls them as focus moves).
    virtual void DoEnter();
    virtual void DoExit();

protected:
    void Resized() override;
    virtual void ControlsChanged() {}

private:
    friend class TControl;
    friend class TCustomForm;
    void insertControl(TControl* c);
    void removeControl(TControl* c);
    std::vector<TControl*> controls_;   // in creation order; z-order
    std::vector<TWinControl*> tabOrder_;
    int alignLock_ = 0;
    bool aligning_ = false;
    int borderWidth_ = 0;
};

// How a screen places a control: a new T owned by `owner` (by `parent` when
// not given), named, at its bounds inside `parent`, with its caption (a
// button's, a label's, an edit's text) when one is given.
template <class T>
T* Place(TWinControl* parent, TComponent* owner, std::string_view name, int left, int top, int width, int height,
         std::string_view caption = {}) {
    T* c = new T(owner);
    c->SetName(name);
    c->SetBounds(left, top, width, height);
    if (!caption.empty()) c->SetCaption(caption);
    c->SetParent(parent);
    return c;
}
template <class T>
T* Place(TWinControl* parent, std::string_view name, int left, int top, int width, int height,
         std::string_view caption = {}) {
    return Place<T>(parent, parent, name, left, top, width, height, caption);
}
// The same for a control that fills an edge of its parent (or what the others
// leave): the alignment gives its place.
template <class T>
T* Place(TWinControl* parent, TComponent* owner, std::string_view name, TAlign align) {
    T* c = new T(owner);
    c->SetName(name);
    c->SetAlign(align);
    c->SetParent(parent);
    return c;
}

// Input dispatch, used by the backends and by tests. Keys go to the focused
// control of the target's form (or to the target itself when it is a control
// with focus). Order: shortcuts of the form's menus and actions; the form's
// handler when KeyPreview; the control's handler; Tab, Enter and Esc for the
// form (next control, default and cancel buttons); the control's own editing.
// Returns false when some step consumed the key.
bool SendKeyDown(TWinControl* target, TKey key, TShiftState shift = 0);
bool SendKeyPress(TWinControl* target, char32_t ch);
void SendKeyUp(TWinControl* target, TKey key, TShiftState shift = 0);
// Key down, the character it types (for Enter, Esc, Back, Tab, Space, letters
// and digits), key up.
void SendKey(TWinControl* target, TKey key, TShiftState shift = 0);
// Types each character of the UTF-8 text (key press only).
void TypeText(TWinControl* target, std::string_view text);

}  // namespace ui
