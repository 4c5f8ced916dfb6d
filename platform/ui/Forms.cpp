/*
 * Runs the life of windows: creation, showing, focus, closing and deferred destruction, together
 * with the screen's list of forms and its active one. Show and Hide work through Screen(), whose
 * list is ordered front to back and whose setActive fires the activation events and places the
 * first focus. ShowModal wraps Show and the application's modal loop, and closing a modal form
 * just sets its result. Handlers may free the form, move the focus or activate another window, so
 * several steps recheck a weak pointer or the current state after calling one.
 */
#include "platform/ui/Forms.h"

#include <algorithm>
#include <functional>

#include "platform/ui/ActnList.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

namespace {

constexpr int kFrameW = 16, kFrameH = 39;

void forEachControl(TWinControl* root, const std::function<void(TControl*)>& f) {
    for (int i = 0; i < root->ControlCount(); ++i) {
        TControl* c = root->Controls(i);
        f(c);
        if (c->IsWinControl()) forEachControl(static_cast<TWinControl*>(c), f);
    }
}

// Windowed controls below root, depth first, each parent's in tab order.
void tabFlatten(const TWinControl* root, std::vector<TWinControl*>& out) {
    for (TWinControl* w : root->TabList()) {
        out.push_back(w);
        tabFlatten(w, out);
    }
}

}  // namespace

// ------------------------------------------------------------- TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    // Forms start hidden.
    TControl::SetVisible(false);
    TabStop = false;
    clientWidth_ = 320;
    clientHeight_ = 240;
    // The outer size is the client size plus the frame: 320 by 240 becomes 336 by 279.
    TControl::SetBounds(0, 0, clientWidth_ + kFrameW, clientHeight_ + kFrameH);
    Screen().addForm(this);
}

TCustomForm::~TCustomForm() {
    Screen().removeForm(this);
    Application().formGone(this);
}

void TCustomForm::AfterConstruction() { doCreate(); }

void TCustomForm::doCreate() {
    // Reached from both AfterConstruction and the show paths; the flag makes OnCreate run once,
    // whichever comes first.
    if (created_) return;
    created_ = true;
    if (OnCreate) OnCreate(this);
}

void TCustomForm::BeforeDestruction() {
    if (Visible()) {
        TControl::SetVisible(false);
        // Leaves the screen list while the form is still whole, so another window can take over.
        // Going round Hide means OnHide does not run, and the destructor's own removeForm then
        // finds nothing to remove.
        Screen().removeForm(this);
    }
    if (created_ && OnDestroy) OnDestroy(this);
}

void TCustomForm::Notification(TComponent* c, bool removed) {
    TWinControl::Notification(c, removed);
    if (removed && c == menu_) menu_ = nullptr;
}

int TCustomForm::FrameWidth() const { return borderStyle_ == bsNone ? 0 : kFrameW; }
int TCustomForm::FrameHeight() const { return borderStyle_ == bsNone ? 0 : kFrameH; }

void TCustomForm::SetClientWidth(int v) {
    SetBounds(Left(), Top(), std::max(0, v) + FrameWidth(), Height());
}

void TCustomForm::SetClientHeight(int v) {
    SetBounds(Left(), Top(), Width(), std::max(0, v) + FrameHeight());
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    clientWidth_ = std::max(0, AWidth - FrameWidth());
    clientHeight_ = std::max(0, AHeight - FrameHeight());
    // Rebuilds the outer size from the limited client size so the two agree. With a frame of 16, a
    // requested width of 10 gives client width 0 and outer width 16.
    TWinControl::SetBounds(ALeft, ATop, clientWidth_ + FrameWidth(), clientHeight_ + FrameHeight());
}

void TCustomForm::SetBorderStyle(TFormBorderStyle b) {
    // The client size survives a border change and the outer size moves: a client width of 320
    // goes from 336 outside to 320 with bsNone.
    int cw = clientWidth_, ch = clientHeight_;
    borderStyle_ = b;
    TWinControl::SetBounds(Left(), Top(), cw + FrameWidth(), ch + FrameHeight());
    Changed(TProp::BorderStyle);
}

void TCustomForm::SetWindowState(TWindowState s) {
    if (s == windowState_) return;
    windowState_ = s;
    Changed(TProp::WindowState);
}

void TCustomForm::SetMenu(TMainMenu* m) {
    // Only the current menu stays registered, so Notification can clear menu_ when that menu is
    // freed.
    if (menu_) RemoveFreeNotification(menu_);
    menu_ = m;
    if (m) FreeNotification(m);
    Changed(TProp::Menu);
}

void TCustomForm::ApplyPosition() {
    const TCustomForm* ref = nullptr;
    switch (position_) {
    case poMainFormCenter:
        ref = Application().MainForm();
        break;
    case poOwnerFormCenter:
        ref = dynamic_cast<const TCustomForm*>(Owner());
        if (!ref) ref = Application().MainForm();
        break;
    case poScreenCenter:
    case poDesktopCenter:
        break;
    default:
        return;
    }
    // A form cannot be centred on itself, so the main form falls back to the screen, as does a
    // form whose reference is hidden.
    if (ref == this) ref = nullptr;
    int x, y;
    if (ref && ref->Visible()) {
        x = ref->Left() + (ref->Width() - Width()) / 2;
        y = ref->Top() + (ref->Height() - Height()) / 2;
    } else {
        x = (Screen().Width() - Width()) / 2;
        y = (Screen().Height() - Height()) / 2;
    }
    SetBounds(std::max(0, x), std::max(0, y), Width(), Height());
}

void TCustomForm::SetVisible(bool v) {
    if (v) Show();
    else Hide();
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

void TCustomForm::Show() {
    doCreate();
    if (!Visible()) {
        // The position is worked out on the first show only; later shows keep the place where the
        // window was left.
        if (!shownOnce_) {
            shownOnce_ = true;
            ApplyPosition();
        }
        if (!Peer()) Application().Backend().AttachForm(*this);
        TWeak<TCustomForm> alive(this);
        DoShow();
        // OnShow runs while the form is still hidden, and its handler may free or release it.
        // Going on would touch a dead object or show a window already on its way out.
        if (!alive || released_) return;
        TControl::SetVisible(true);
    }
    BringToFront();
}

void TCustomForm::Hide() {
    if (!Visible()) return;
    // Must come before activateTopmost, which picks the first visible form and would otherwise
    // choose this one again.
    TControl::SetVisible(false);
    DoHide();
    if (Screen().ActiveForm() == this) Screen().activateTopmost();
}

void TCustomForm::BringToFront() {
    if (!Visible()) return;
    Screen().raise(this);
    Screen().setActive(this);
}

void TCustomForm::Activated() { Screen().setActive(this); }

void TCustomForm::Deactivated() {
    if (Screen().ActiveForm() == this) Screen().setActive(nullptr);
}

bool TCustomForm::Active() const { return Screen().ActiveForm() == this; }

void TCustomForm::SetModalResult(TModalResult r) {
    modalResult_ = r;
    // A loop waiting for events looks at the result again.
    if (modal_ && r != mrNone) Application().Backend().WakeUp();
}

TModalResult TCustomForm::ShowModal() {
    if (Visible() || modal_)
        throw EInvalidOperation("Não é possível tornar modal uma janela visível");
    doCreate();
    modal_ = true;
    // Cleared before Show, so a result set inside OnShow is kept for the modal loop to see.
    modalResult_ = mrNone;
    TCursor saved = Screen().Cursor();
    // A dialog opened during a wait cursor gets the normal pointer; finish puts the saved one back
    // on both the normal and the exception path.
    Screen().SetCursor(crDefault);
    TWeak<TCustomForm> alive(this);
    auto finish = [&] {
        Screen().SetCursor(saved);
        if (!alive) return;
        modal_ = false;
        Hide();
    };
    try {
        Show();
        if (alive && !released_) Application().modalLoop(*this);
    } catch (...) {
        finish();
        throw;
    }
    // Read before finish, because Hide runs OnHide, which could change the result or free the
    // form. A form freed during the loop counts as cancelled.
    TModalResult r = alive ? modalResult_ : mrCancel;
    finish();
    return r;
}

bool TCustomForm::CloseQuery() {
    bool can = true;
    if (OnCloseQuery) OnCloseQuery(this, can);
    return can;
}

// Returns whether the form may leave its modal state. A refusal, from OnCloseQuery or through
// caNone, sets the result back to mrNone. Hiding is left to the end of ShowModal.
bool TCustomForm::closeModal() {
    if (!CloseQuery()) {
        modalResult_ = mrNone;
        return false;
    }
    TCloseAction a = caHide;
    DoClose(a);
    if (a == caNone) {
        modalResult_ = mrNone;
        return false;
    }
    if (a == caFree) Release();
    return true;
}

void TCustomForm::Close() {
    // No events run here for a modal form; OnCloseQuery and OnClose belong to closeModal, so
    // asking here as well would ask twice.
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction a = caHide;
    DoClose(a);
    if (a == caNone) return;
    // For the main form, any action except caNone ends the application, even caMinimize.
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    switch (a) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

// Hides at once but posts the destruction, so a handler of this form can call it and still return
// into a live object. The weak pointer covers a form freed before the posted call runs.
void TCustomForm::Release() {
    if (released_) return;
    released_ = true;
    Hide();
    TWeak<TCustomForm> w(this);
    Application().Post([w] {
        if (TCustomForm* f = w.get()) ui::Free(f);
    });
}

void TCustomForm::SetRegionEllipse(const TRect& r) {
    regionEllipse_ = r;
    Changed(TProp::Style);
}

bool TCustomForm::HasShortCut(TShortCut sc) const {
    // Zero stands for no shortcut; without this test it would match an action whose ShortCut is 0.
    if (sc == 0) return false;
    if (menu_ && menu_->Items().FindShortCut(sc)) return true;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* al = dynamic_cast<TActionList*>(Components(i)))
            for (int k = 0; k < al->ActionCount(); ++k) {
                TAction* a = al->Actions(k);
                if (a->ShortCut() == sc && a->Enabled() && a->Visible()) return true;
            }
    return false;
}

bool TCustomForm::RunKey(TKey& key, TShiftState shift) {
    // Other state bits are masked out so they cannot spoil the comparison. The first matching
    // entry wins and counts as handled even if its Run is empty.
    const TShiftState mods = shift & (ssShift | ssCtrl | ssAlt);
    for (TFormKey& k : Keys) {
        if (k.Key != key || k.Shift != mods) continue;
        ++k.Reached;
        // A copy: the handler may change the list, or free the window.
        const std::function<void(TKey&)> run = k.Run;
        if (run) run(key);
        return true;
    }
    return false;
}

bool TCustomForm::RunShortCut(TShortCut sc) {
    if (sc == 0) return false;
    // The menu is asked before the action lists, and the first to accept the shortcut ends the
    // search.
    if (menu_ && menu_->IsShortCut(sc)) return true;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* al = dynamic_cast<TActionList*>(Components(i)))
            if (al->IsShortCut(sc)) return true;
    return false;
}

TButton* TCustomForm::DefaultButton() const {
    TButton* found = nullptr;
    forEachControl(const_cast<TCustomForm*>(this), [&](TControl* c) {
        // The walk cannot stop early, so the test on found keeps the first match in depth-first
        // order.
        auto* b = dynamic_cast<TButton*>(c);
        if (!found && b && b->Default() && b->Showing() && b->EffectivelyEnabled()) found = b;
    });
    return found;
}

TButton* TCustomForm::CancelButton() const {
    TButton* found = nullptr;
    forEachControl(const_cast<TCustomForm*>(this), [&](TControl* c) {
        auto* b = dynamic_cast<TButton*>(c);
        if (!found && b && b->Cancel && b->Showing() && b->EffectivelyEnabled()) found = b;
    });
    return found;
}

void TCustomForm::SetActiveControl(TWinControl* c) {
    if (c && (c == this || !ContainsControl(c) || !c->CanFocus()))
        throw EInvalidOperation("Não é possível focar uma janela desabilitada ou invisível");
    // A hidden form just remembers the control; focusFirst enters it properly, with its events, on
    // activation.
    if (Visible()) FocusControl(c);
    else activeControl_ = c;
}

// Moves the focus with exit events going outward and enter events going inward, leaving out
// containers that hold both controls. From an edit in panel A to one in sibling panel B, the order
// is old edit, A, B, new edit. Within one panel, just the two edits are told.
void TCustomForm::FocusControl(TWinControl* c) {
    if (c == activeControl_) return;
    TWinControl* old = activeControl_;
    // Exit from the old control and its containers that do not hold the new
    // one; none toward a button that drops the edit.
    const auto* botao = dynamic_cast<const TButton*>(c);
    // A button with CausesValidation off starts the walk at null, so no exit handler runs on the
    // way to it.
    for (TWinControl* w = botao && !botao->CausesValidation ? nullptr : old; w && w != this; w = w->Parent()) {
        if (c && w->ContainsControl(c)) break;
        w->DoExit();
        if (activeControl_ != old) return;   // a handler moved the focus
    }
    activeControl_ = c;
    std::vector<TWinControl*> entering;
    for (TWinControl* w = c; w && w != this; w = w->Parent()) {
        if (old && w->ContainsControl(old)) break;
        entering.push_back(w);
    }
    // The list was gathered from the inside out, so it is read backwards to enter the outermost
    // container first.
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        (*it)->DoEnter();
        if (activeControl_ != c) return;
    }
    if (c) c->Changed(TProp::Focus);
}

TWinControl* TCustomForm::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
    std::vector<TWinControl*> list;
    tabFlatten(this, list);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)] == current) start = i;
    // An unknown or null current starts one step outside the range: with 3 controls, forward
    // begins at 2 and first tries 0, backward begins at 0 and first tries 2.
    if (start < 0) start = forward ? n - 1 : 0;
    for (int k = 1; k <= n; ++k) {
        // The added n is needed because % keeps a negative sign in C++: -1 % 3 is -1, and (-1 + 3)
        // % 3 is 2.
        int i = ((start + (forward ? k : -k)) % n + n) % n;
        TWinControl* w = list[static_cast<size_t>(i)];
        if (w == current) break;
        if (w->CanFocus() && (!checkTabStop || w->TabStop)) return w;
    }
    return nullptr;
}

void TCustomForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    TWinControl* n = FindNextControl(current, forward, checkTabStop);
    if (!n) return;
    if (Visible()) FocusControl(n);
    else activeControl_ = n;
}

void TCustomForm::focusFirst() {
    if (activeControl_) {
        if (activeControl_->CanFocus()) {
            TWinControl* c = activeControl_;
            // FocusControl returns early when the control is already active, so the field is
            // cleared first to make the enter events run.
            activeControl_ = nullptr;
            FocusControl(c);
            return;
        }
        activeControl_ = nullptr;
    }
    if (TWinControl* n = FindNextControl(nullptr, true, true)) FocusControl(n);
}

// ----------------------------------------------------------------- TScreen

void TScreen::addForm(TCustomForm* f) { forms_.push_back(f); }

void TScreen::removeForm(TCustomForm* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    if (active_ == f) {
        // Cleared first, so setActive sees no old form and does not call OnDeactivate on the one
        // being removed.
        active_ = nullptr;
        activateTopmost();
    }
}

void TScreen::raise(TCustomForm* f) {
    auto it = std::find(forms_.begin(), forms_.end(), f);
    if (it == forms_.end()) return;
    forms_.erase(it);
    forms_.insert(forms_.begin(), f);
}

void TScreen::activateTopmost() {
    for (TCustomForm* f : forms_)
        if (f->Visible() && !f->Destroying()) {
            raise(f);
            setActive(f);
            return;
        }
    setActive(nullptr);
}

void TScreen::setActive(TCustomForm* f) {
    if (f == active_) return;
    TCustomForm* old = active_;
    // Set before OnDeactivate, so the handler already sees the new active form. If it activates
    // yet another or frees this one, the rest is dropped.
    active_ = f;
    TWeak<TCustomForm> wf(f);
    if (old && old->created_ && !old->Destroying() && old->OnDeactivate) old->OnDeactivate(old);
    if (!wf || active_ != f) return;
    if (f) {
        // Later activations keep the control that had the focus and do not repeat its enter
        // events.
        if (!f->activatedOnce_ || !f->activeControl_) {
            f->activatedOnce_ = true;
            f->focusFirst();
        }
        if (wf && active_ == f && f->OnActivate) f->OnActivate(f);
    }
}

TWinControl* TScreen::ActiveControl() const { return active_ ? active_->ActiveControl() : nullptr; }

void TScreen::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    Application().Backend().CursorChanged();
}

int TScreen::Width() const { return Application().Backend().ScreenWidth(); }
int TScreen::Height() const { return Application().Backend().ScreenHeight(); }
std::vector<TRect> TScreen::Monitors() const { return Application().Backend().Monitors(); }

std::vector<TRect> IBackend::Monitors() const { return {TRect{0, 0, ScreenWidth(), ScreenHeight()}}; }
int TScreen::ColorDepth() const { return Application().Backend().ColorDepth(); }

// Saving the previous cursor lets these objects nest: an inner one saves and restores the
// hourglass, and the outermost brings back the original cursor.
TWaitCursor::TWaitCursor() : previous_(Screen().Cursor()) { Screen().SetCursor(crHourGlass); }
TWaitCursor::~TWaitCursor() { Screen().SetCursor(static_cast<TCursor>(previous_)); }

}  // namespace ui
