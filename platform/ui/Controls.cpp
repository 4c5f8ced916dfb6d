/*
 * Keeps the control tree consistent and carries keyboard input through it. A parent's child list,
 * its tab order and each child's parent pointer change together in insertControl and
 * removeControl, which SetParent and the destructors use. Changes of bounds, alignment or
 * visibility lead to the parent's Realign, which moves children through SetBounds; a resized
 * windowed child then lays out its own children. Most setters end in Changed so that an attached
 * peer re-reads the property. The Send functions resolve the focused control, offer the key to
 * form and control handlers in turn, and check after handlers that the target still exists.
 */
#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/ui/ActnList.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// A windowed control has already left its parent in ~TWinControl, so parent_ is null here for it;
// the removal below serves the non-windowed ones.
TControl::~TControl() {
    if (parent_) parent_->removeControl(this);
    if (action_) action_->UnregisterClient(this);
}

void TControl::SetParent(TWinControl* p) {
    if (p == parent_) return;
    // The check comes before any change, so a refused move leaves the old parent in place. It
    // rejects the control itself and anything below it, since a cycle would make the parent walks
    // such as ParentForm run forever.
    if (p == this || (p && IsWinControl() && static_cast<TWinControl*>(this)->ContainsControl(p)))
        throw EInvalidOperation("Um controle não pode ser pai de si mesmo");
    if (parent_) parent_->removeControl(this);
    // parent_ is set before insertControl because inserting an aligned control runs Realign, whose
    // SetBounds call on this control consults parent_.
    parent_ = p;
    if (p) {
        p->insertControl(this);
        takeAnchorGaps();
        TCustomForm* f = ParentForm();
        // A form that already has a peer is on show, so a control added to it late has to be
        // attached here.
        if (f && f->Peer()) Application().Backend().AttachComponent(*this);
    }
    Changed(TProp::Layout);
}

// Climbs to the topmost control and tests that one only: a form without a parent returns itself,
// and a tree not yet placed on a form gives null.
TCustomForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    // A control being hidden, or anything inside it, must not stay the active control, or keys
    // would still be routed to it. The pointer is cleared directly, so this step does not call
    // DoExit.
    if (!v && IsWinControl()) {
        TCustomForm* f = ParentForm();
        if (f && f != this && f->ActiveControl() &&
            static_cast<TWinControl*>(this)->ContainsControl(f->ActiveControl()))
            f->activeControl_ = nullptr;
    }
    visible_ = v;
    Changed(TProp::Visible);
    // Hidden aligned children take no space in Realign, so the siblings must be laid out again in
    // both directions.
    if (parent_ && align_ != alNone) parent_->Realign();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

// Disabling drops the focus from this subtree just as hiding does, but needs no new layout because
// Realign ignores the enabled state.
void TControl::SetEnabled(bool e) {
    if (e == enabled_) return;
    if (!e && IsWinControl()) {
        TCustomForm* f = ParentForm();
        if (f && f != this && f->ActiveControl() &&
            static_cast<TWinControl*>(this)->ContainsControl(f->ActiveControl()))
            f->activeControl_ = nullptr;
    }
    enabled_ = e;
    Changed(TProp::Enabled);
}

bool TControl::EffectivelyEnabled() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void TControl::SetText(std::string_view s) {
    if (s == text_) return;
    text_ = std::string(s);
    Changed(TProp::Text);
}

void TControl::SetHint(std::string_view h) {
    hint_ = std::string(h);
    Changed(TProp::Hint);
}

// Negative sizes become 0 before the comparison, and an unchanged rectangle returns without
// notifying anyone, which also ends the recursion when a layout pass reaches a control already in
// place.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
    bool sized = AWidth != width_ || AHeight != height_;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    Changed(TProp::Bounds);
    // While the parent is laying out, the gaps are left alone: they hold the distances to restore.
    // Retaking them after a width was clamped to 0 would lose the intended distance for good.
    if (parent_ && !parent_->aligning_) {
        takeAnchorGaps();
        if (align_ != alNone) parent_->Realign();
    }
    if (sized) Resized();
}

// Distances from the control's right and bottom edges to those of the parent's client area. In a
// client area 200 wide, a control at left 10 with width 100 gets gapRight_ 90. A control reaching
// past the edge gets a negative gap, which keeps its overhang. Without a parent nothing is
// measured; SetParent does it later.
void TControl::takeAnchorGaps() {
    if (!parent_) return;
    TRect cr = parent_->ClientRect();
    gapRight_ = cr.Width() - (left_ + width_);
    gapBottom_ = cr.Height() - (top_ + height_);
}

void TControl::SetAnchors(TAnchors a) {
    anchors_ = a;
    takeAnchorGaps();
}

void TControl::Resized() {
    if (OnResize) OnResize(this);
}

void TControl::FormOrigin(int& x, int& y) const {
    x = 0;
    y = 0;
    const TControl* c = this;
    while (c->parent_) {
        TRect cr = c->parent_->ClientRect();
        x += c->left_ + cr.Left;
        y += c->top_ + cr.Top;
        c = c->parent_;
    }
}

void TControl::SetAlign(TAlign a) {
    if (a == align_) return;
    align_ = a;
    if (parent_) parent_->Realign();
}

void TControl::SetColor(TColor c) {
    color_ = c;
    Changed(TProp::Color);
}

void TControl::SetFont(const TFont& f) {
    font_ = f;
    Changed(TProp::Font);
}

void TControl::SetCursor(TCursor c) {
    cursor_ = c;
    Changed(TProp::Cursor);
}

void TControl::SetPopupMenu(TPopupMenu* m) {
    if (popup_) RemoveFreeNotification(popup_);
    popup_ = m;
    if (m) FreeNotification(m);
}

// The old action is released before the new one registers this control, so the control is a client
// of one action at a time. Passing null only unlinks: caption, enabled state and the rest keep
// their last values.
void TControl::SetAction(TBasicAction* a) {
    if (a == action_) return;
    if (action_) {
        action_->UnregisterClient(this);
        RemoveFreeNotification(action_);
    }
    action_ = a;
    if (a) {
        a->RegisterClient(this);
        FreeNotification(a);
        ActionChanged();
    }
}

// Copies state from a TAction; any other kind of action stays linked but gives no properties. A
// check box is touched only when its checked state differs.
void TControl::ActionChanged() {
    auto* a = dynamic_cast<TAction*>(action_);
    if (!a) return;
    SetCaption(a->Caption());
    SetEnabled(a->Enabled());
    SetVisible(a->Visible());
    SetHint(a->Hint());
    if (auto* cb = dynamic_cast<TCheckBox*>(this)) {
        if (cb->Checked() != a->Checked()) cb->SetState(a->Checked() ? cbChecked : cbUnchecked);
    }
}

// Forgets a menu or action that is being removed, so that neither ~TControl nor Click goes through
// a pointer to a freed object.
void TControl::Notification(TComponent* c, bool removed) {
    if (!removed) return;
    if (c == popup_) popup_ = nullptr;
    if (c == action_) action_ = nullptr;
}

// Relies on a control with a parent being in that parent's list, since the result of find is
// erased unchecked. The end of the list is the front.
void TControl::BringToFront() {
    if (!parent_) return;
    auto& v = parent_->controls_;
    v.erase(std::find(v.begin(), v.end(), this));
    v.push_back(this);
    if (align_ != alNone) parent_->Realign();
    Changed(TProp::Layout);
}

void TControl::SendToBack() {
    if (!parent_) return;
    auto& v = parent_->controls_;
    v.erase(std::find(v.begin(), v.end(), this));
    v.insert(v.begin(), this);
    if (align_ != alNone) parent_->Realign();
    Changed(TProp::Layout);
}

// An assigned OnClick replaces the linked action: Execute runs only when there is no handler.
void TControl::Click() {
    if (OnClick) {
        OnClick(this);
    } else if (action_) {
        action_->Execute();
    }
}

// ------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Children go with their parent, as in the original.
    while (!controls_.empty()) {
        // Each destroyed child takes itself out of controls_ through removeControl, so the last
        // element is read afresh each time and the loop ends.
        TControl* c = controls_.back();
        DestroyComponent(c);
    }
    // Out of the parent here, while this is still a windowed control: by the
    // time ~TControl runs, IsWinControl() answers false, and the parent's tab
    // order (and the form's active control) would keep a freed control that
    // the next Tab walks into.
    if (TWinControl* p = Parent()) p->removeControl(this);
}

bool TWinControl::ContainsControl(const TControl* c) const {
    for (; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

void TWinControl::insertControl(TControl* c) {
    controls_.push_back(c);
    if (c->IsWinControl()) tabOrder_.push_back(static_cast<TWinControl*>(c));
    if (c->Align() != alNone) Realign();
    ControlsChanged();
}

// Does nothing for a control that is not in the list.
void TWinControl::removeControl(TControl* c) {
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end()) return;
    controls_.erase(it);
    if (c->IsWinControl()) {
        auto* w = static_cast<TWinControl*>(c);
        tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), w), tabOrder_.end());
        TCustomForm* f = ParentForm();
        // Tested while the subtree is still linked: ContainsControl climbs from the active control
        // up to w.
        if (f && f->activeControl_ && w->ContainsControl(f->activeControl_)) f->activeControl_ = nullptr;
    }
    c->parent_ = nullptr;
    // A parent being destroyed skips layout and ControlsChanged, as its remaining children are
    // about to go too.
    if (!Destroying()) {
        if (c->Align() != alNone) Realign();
        ControlsChanged();
    }
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& v = Parent()->tabOrder_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& v = Parent()->tabOrder_;
    auto it = std::find(v.begin(), v.end(), this);
    if (it == v.end()) return;
    v.erase(it);
    // The upper limit is the size after the erase, so the control can still go last. With A, B, C,
    // moving A to 2 leaves B, C and inserts at the end, giving B, C, A; an order of 99 ends the
    // same way.
    order = std::clamp(order, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + order, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabOrder_; }

// The walk stops short of the form, so the form's own visible and enabled states do not matter
// here, unlike in Showing and EffectivelyEnabled.
bool TWinControl::CanFocus() const {
    TCustomForm* f = ParentForm();
    if (!f) return false;
    for (const TControl* c = this; c && c != f; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    TCustomForm* f = ParentForm();
    return f && f->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    TCustomForm* f = ParentForm();
    if (!f || !CanFocus())
        throw EInvalidOperation("Não é possível focar uma janela desabilitada ou invisível");
    // A form is not made its own active control; it is brought to the front instead.
    if (f == this) {
        f->BringToFront();
        return;
    }
    f->FocusControl(this);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// DisableAlign calls nest, and only the one bringing the count back to 0 runs the layout, once for
// all changes made meanwhile. A surplus call does nothing.
void TWinControl::EnableAlign() {
    if (alignLock_ > 0 && --alignLock_ == 0) Realign();
}

void TWinControl::SetBorderWidth(int w) {
    borderWidth_ = std::max(0, w);
    Realign();
    Changed(TProp::Layout);
}

// The max keeps the rectangle from turning inside out: with a width of 6 and a border of 5, Right
// would be 1 but becomes 5, giving width 0.
TRect TWinControl::ClientRect() const {
    int b = borderWidth_;
    return {b, b, std::max(b, Width() - b), std::max(b, Height() - b)};
}

void TWinControl::Resized() {
    Realign();
    TControl::Resized();
}

// Order decides who gets the corners: top, bottom, left, right, then client. In a 100 by 100 area,
// a top child 20 high spans the full width, and a left child 30 wide then gets the remaining
// height of 80. Client children all receive the same leftover rectangle. Calls arriving while a
// pass runs return at once and are not queued.
void TWinControl::Realign() {
    if (alignLock_ > 0 || aligning_) return;
    aligning_ = true;
    TRect r = ClientRect();
    auto pick = [&](TAlign a) {
        std::vector<TControl*> v;
        for (TControl* c : controls_)
            if (c->Align() == a && c->Visible()) v.push_back(c);
        // Children nearest the edge are placed first; for example, of two bottom children the one
        // reaching lower stays lower. The sort is stable, so ties keep the order of controls_,
        // which BringToFront and SendToBack change.
        std::stable_sort(v.begin(), v.end(), [a](TControl* x, TControl* y) {
            switch (a) {
            case alTop: return x->Top() < y->Top();
            case alBottom: return x->Top() + x->Height() > y->Top() + y->Height();
            case alLeft: return x->Left() < y->Left();
            case alRight: return x->Left() + x->Width() > y->Left() + y->Width();
            default: return false;
            }
        });
        return v;
    };
    try {
        for (TControl* c : pick(alTop)) {
            c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
            r.Top = std::min(r.Bottom, r.Top + c->Height());
        }
        for (TControl* c : pick(alBottom)) {
            c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
            r.Bottom = std::max(r.Top, r.Bottom - c->Height());
        }
        for (TControl* c : pick(alLeft)) {
            c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
            r.Left = std::min(r.Right, r.Left + c->Width());
        }
        for (TControl* c : pick(alRight)) {
            c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
            r.Right = std::max(r.Left, r.Right - c->Width());
        }
        for (TControl* c : pick(alClient)) c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        TRect cr = ClientRect();
        // Unaligned children anchored right or bottom follow the resized area, hidden ones
        // included. With left 10, width 100 and gapRight_ 90, growth from 200 to 300 gives width
        // 200 when akLeft is also set, or left 110 with the width kept when it is not.
        for (TControl* c : controls_) {
            TAnchors a = c->anchors_;
            if (c->align_ != alNone || !(a & (akRight | akBottom))) continue;
            int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
            if (a & akRight) {
                if (a & akLeft) w = std::max(0, cr.Width() - c->gapRight_ - l);
                else l = cr.Width() - c->gapRight_ - w;
            }
            if (a & akBottom) {
                if (a & akTop) h = std::max(0, cr.Height() - c->gapBottom_ - t);
                else t = cr.Height() - c->gapBottom_ - h;
            }
            c->SetBounds(l, t, w, h);
        }
    } catch (...) {
        // Without this reset, an error thrown by a resize handler would leave aligning_ set and
        // block every later layout of this control.
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

// ---------------------------------------------------------------- dispatch

namespace {

// A form stands for its active control, or for itself when it has none; any other target receives
// the key directly.
TWinControl* keyTarget(TWinControl* target) {
    if (auto* f = dynamic_cast<TCustomForm*>(target)) {
        if (f->ActiveControl()) return f->ActiveControl();
    }
    return target;
}

TCustomForm* formOf(TWinControl* c) {
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f;
    return c->ParentForm();
}

bool usable(TControl* c) { return c && c->Showing() && c->EffectivelyEnabled(); }

}  // namespace

bool SendKeyDown(TWinControl* target, TKey key, TShiftState shift) {
    if (!target) return true;
    TWinControl* c = keyTarget(target);
    if (Application().OnUserInput) Application().OnUserInput(c);
    TCustomForm* form = formOf(c);
    // Handlers may free the control, so this reference is tested after them before c is used
    // again.
    TWeak<TWinControl> alive(c);
    if (form && key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) {
        TShortCut sc = ShortCut(key, shift);
        // Plain and shifted letters skip the shortcut lookup, so typing S goes to the control
        // while Ctrl+S is looked up.
        if ((shift & (ssCtrl | ssAlt)) || (key >= VK_F1 && key <= VK_F12) || key == VK_DELETE ||
            key == VK_INSERT) {
            if (form->RunShortCut(sc)) return false;
        }
    }
    if (form && key != 0) {
        TWeak<TCustomForm> formAlive(form);
        // A true result from RunKey ends the dispatch only if the key is now 0 or the control or
        // form is gone; otherwise the key travels on.
        if (form->RunKey(key, shift) && (key == 0 || !alive || !formAlive)) return false;
        if (!formAlive) return false;
    }
    // When the form itself is the target, its handler runs once, through c->OnKeyDown below.
    if (form && form != c && form->KeyPreview && form->OnKeyDown) {
        form->OnKeyDown(form, key, shift);
        if (key == 0 || !alive) return false;
    }
    if (c->OnKeyDown) {
        c->OnKeyDown(c, key, shift);
        if (key == 0 || !alive) return false;
    }
    // Form navigation applies only to keys the control does not want for itself. Tab and Enter
    // still count with Shift held, which reverses the direction of SelectNext; Esc must come with
    // no shift state at all.
    if (form && !c->WantsKey(key, shift)) {
        if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
            form->SelectNext(c == form ? nullptr : c, !(shift & ssShift), true);
            return false;
        }
        if (key == VK_RETURN && !(shift & (ssCtrl | ssAlt))) {
            // A focused button answers Enter itself, ahead of EnterAsTab and the default button.
            // If none of the three applies, the key falls through to DefaultKeyDown.
            if (auto* b = dynamic_cast<TButton*>(c)) {
                b->Click();
                return false;
            }
            if (form->EnterAsTab && c != form) {
                form->SelectNext(c, !(shift & ssShift), true);
                return false;
            }
            TButton* b = form->DefaultButton();
            if (usable(b)) {
                b->Click();
                return false;
            }
        }
        if (key == VK_ESCAPE && shift == 0) {
            TButton* b = form->CancelButton();
            if (usable(b)) {
                b->Click();
                return false;
            }
        }
    }
    c->DefaultKeyDown(key, shift);
    return key != 0;
}

// The handlers get ch by reference, so they can replace the character as well as swallow it: one
// that turns a comma into a point makes the control receive the point.
bool SendKeyPress(TWinControl* target, char32_t ch) {
    if (!target) return true;
    TWinControl* c = keyTarget(target);
    if (Application().OnUserInput) Application().OnUserInput(c);
    TCustomForm* form = formOf(c);
    TWeak<TWinControl> alive(c);
    if (form && form != c && form->KeyPreview && form->OnKeyPress) {
        form->OnKeyPress(form, ch);
        if (ch == 0 || !alive) return false;
    }
    if (c->OnKeyPress) {
        c->OnKeyPress(c, ch);
        if (ch == 0 || !alive) return false;
    }
    c->DefaultKeyPress(ch);
    return ch != 0;
}

// Key up has no default step and no result, and it does not report to OnUserInput.
void SendKeyUp(TWinControl* target, TKey key, TShiftState shift) {
    if (!target) return;
    TWinControl* c = keyTarget(target);
    TCustomForm* form = formOf(c);
    TWeak<TWinControl> alive(c);
    if (form && form != c && form->KeyPreview && form->OnKeyUp) {
        form->OnKeyUp(form, key, shift);
        if (key == 0 || !alive) return;
    }
    if (c->OnKeyUp) c->OnKeyUp(c, key, shift);
}

void SendKey(TWinControl* target, TKey key, TShiftState shift) {
    TWeak<TWinControl> alive(target);
    // The character follows only an unconsumed key down. Key up is sent even after a consumed one,
    // provided the target still exists. Each stage resolves the target again, so on a form it
    // follows a focus moved by a handler.
    if (SendKeyDown(target, key, shift) && alive) {
        char32_t ch = 0;
        if (!(shift & (ssCtrl | ssAlt))) {
            if (key == VK_RETURN) ch = U'\r';
            else if (key == VK_ESCAPE) ch = 27;
            else if (key == VK_BACK) ch = 8;
            else if (key == VK_TAB) ch = U'\t';
            else if (key == VK_SPACE) ch = U' ';
            else if (key >= 'A' && key <= 'Z') ch = (shift & ssShift) ? key : key + 32;
            else if (key >= '0' && key <= '9' && !(shift & ssShift)) ch = key;
            else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) ch = U'0' + (key - VK_NUMPAD0);
        }
        if (ch) SendKeyPress(target, ch);
    }
    if (alive) SendKeyUp(target, key, shift);
}

// Stops as soon as a key press has freed the target. When the target is a form, each character
// goes to whichever control is active at that moment.
void TypeText(TWinControl* target, std::string_view text) {
    TWeak<TWinControl> alive(target);
    for (char32_t ch : rtl::ToUtf32(text)) {
        if (!alive) return;
        SendKeyPress(target, ch);
    }
}

}  // namespace ui
