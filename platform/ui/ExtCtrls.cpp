/*
 * Holds the state and geometry behind simple containers, choices, pictures, splitters and timers.
 * Setters store a value and then call Changed with the property concerned, while the ClientRect
 * overrides keep an edge strip free of children. A splitter stores no link to its neighbour but
 * finds it by touching edges at each move. A timer has no clock of its own: it reports changes to
 * the application and does its work when Fire is called.
 */
#include "platform/ui/ExtCtrls.h"

#include <algorithm>

#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"

namespace ui {

// ----------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = false;
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TPanelBevel b) {
    bevelOuter_ = b;
    // A bevel changes the inset in ClientRect, so aligned children must be laid out again before
    // the peer hears of the new style.
    Realign();
    Changed(TProp::Style);
}

void TPanel::SetBevelInner(TPanelBevel b) {
    bevelInner_ = b;
    Realign();
    Changed(TProp::Style);
}

TRect TPanel::ClientRect() const {
    int inset = BorderWidth();
    if (bevelOuter_ != bvNone) inset += BevelWidth;
    if (bevelInner_ != bvNone) inset += BevelWidth;
    if (BorderStyle == bsSingle) inset += 1;
    // With BorderWidth 0, a raised outer bevel of width 1 and no border, a 185 by 41 panel gives
    // {1, 1, 184, 40}. The max calls keep right and bottom from falling below left and top on a
    // tiny panel.
    return {inset, inset, std::max(inset, Width() - inset), std::max(inset, Height() - inset)};
}

// ------------------------------------------------------------ TRadioGroup

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 185, 105);
    items_.OnChange = [this] {
        // Keeps the index below Count when items go away: with index 2 of 3 items, removing one
        // leaves Count at 2 and unchecks the group. This path does not run Click.
        if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
        Changed(TProp::Items);
    };
}

void TRadioGroup::SetItemIndex(int i) {
    if (i < -1 || i >= items_.Count()) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    Changed(TProp::ItemIndex);
    // Runs last, so a handler already reads the new index. Setting the same index again returns
    // earlier and runs nothing.
    Click();
}

void TRadioGroup::SetColumns(int c) {
    columns_ = std::max(1, c);
    Changed(TProp::Columns);
}

TRect TRadioGroup::ClientRect() const {
    return {2, 15, std::max(2, Width() - 2), std::max(15, Height() - 2)};
}

void TRadioGroup::DefaultKeyDown(TKey& Key, TShiftState) {
    int n = items_.Count();
    if (n == 0) return;
    if (Key == VK_DOWN || Key == VK_RIGHT) {
        // From -1 this checks item 0. On the last item min gives the same index, so no Click runs,
        // yet the key is still consumed.
        SetItemIndex(std::min(n - 1, itemIndex_ + 1));
        Key = 0;
    } else if (Key == VK_UP || Key == VK_LEFT) {
        SetItemIndex(std::max(0, itemIndex_ - 1));
        Key = 0;
    }
}

bool TRadioGroup::WantsKey(TKey Key, TShiftState) const {
    return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
}

// ----------------------------------------------------------------- TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TImage::LoadFromFile(const std::string& path) {
    picture_.LoadFromFile(path);
    if (AutoSize && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
    PictureChanged();
}

void TImage::LoadFromBytes(std::string bytes) {
    picture_.LoadFromBytes(std::move(bytes));
    if (AutoSize && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
    PictureChanged();
}

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 65); }

// -------------------------------------------------------------- TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

// Looks among visible siblings with the same alignment for one whose edge meets the splitter
// exactly. For alLeft, a control at 0 with width 100 matches a splitter at Left 100. If several
// touch, the last in Controls order wins.
TControl* TSplitter::ResizeControl() const {
    TWinControl* p = Parent();
    if (!p || Align() == alNone || Align() == alClient) return nullptr;
    // The neighbour on the splitter's edge facing the aligned side.
    TControl* best = nullptr;
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        bool touches = false;
        switch (Align()) {
        case alLeft: touches = c->Left() + c->Width() == Left(); break;
        case alRight: touches = c->Left() == Left() + Width(); break;
        case alTop: touches = c->Top() + c->Height() == Top(); break;
        case alBottom: touches = c->Top() == Top() + Height(); break;
        default: break;
        }
        if (touches) best = c;
    }
    return best;
}

void TSplitter::MoveBy(int delta) {
    TControl* c = ResizeControl();
    if (!c || delta == 0) return;
    TWinControl* p = Parent();
    TRect cr = p->ClientRect();
    bool horizontal = Align() == alLeft || Align() == alRight;
    int size = horizontal ? c->Width() : c->Height();
    // On the right or bottom the splitter lies before its control, so a positive drag makes that
    // control smaller.
    int sign = (Align() == alLeft || Align() == alTop) ? 1 : -1;
    int room = horizontal ? cr.Width() : cr.Height();
    // Leave MinSize for the other side too.
    int others = 0;
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* o = p->Controls(i);
        if (o->Visible() && o != c && (o->Align() == alLeft || o->Align() == alRight) == horizontal &&
            o->Align() != alNone && o->Align() != alClient)
            others += horizontal ? o->Width() : o->Height();
    }
    // With room 400, others 3 (the splitter itself) and MinSize 30, a control of 100 dragged by
    // 300 stops at 367 instead of 400. The inner max keeps the upper bound at or above MinSize, as
    // std::clamp requires.
    int newSize = std::clamp(size + sign * delta, MinSize, std::max(MinSize, room - others - MinSize));
    if (newSize == size) return;
    if (horizontal) c->SetWidth(newSize);
    else c->SetHeight(newSize);
    if (OnMoved) OnMoved(this);
}

// ------------------------------------------------------------- TScrollBox

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = false;
    SetBounds(0, 0, 185, 41);
    SetColor(clWindow);
}

void TScrollBox::ScrollTo(int x, int y) {
    hpos_ = std::max(0, x);
    vpos_ = std::max(0, y);
    Changed(TProp::Position);
}

void TScrollBox::ScrollInView(TControl* c) {
    if (!c || !ContainsControl(c)) return;
    int x = 0, y = 0;
    // Sums offsets up the parent chain, so a control nested in a panel is measured from the box,
    // not from its direct parent.
    for (const TControl* k = c; k && k != this; k = k->Parent()) {
        x += k->Left();
        y += k->Top();
    }
    int h = hpos_, v = vpos_;
    if (x < h) h = x;
    else if (x + c->Width() > h + ClientWidth()) h = x + c->Width() - ClientWidth();
    if (y < v) v = y;
    else if (y + c->Height() > v + ClientHeight()) v = y + c->Height() - ClientHeight();
    ScrollTo(h, v);
}

// ----------------------------------------------------------------- TTimer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// The application must forget the timer before its memory goes.
TTimer::~TTimer() { Application().timerRemoved(this); }

void TTimer::restart() { Application().timerChanged(this); }

void TTimer::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    restart();
}

void TTimer::SetInterval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    restart();
}

void TTimer::SetOnTimer(TNotifyEvent e) {
    onTimer_ = std::move(e);
    restart();
}

void TTimer::Fire() {
    if (running_ || !Active()) return;
    running_ = true;
    // Tells after the handler whether the timer still exists; running_ may be written only if it
    // does. The flag is also cleared on an exception, otherwise later calls to Fire would return
    // at once.
    TWeak<TTimer> alive(this);
    try {
        TNotifyEvent handler = onTimer_;   // the handler may free the timer
        handler(this);
    } catch (...) {
        if (alive) running_ = false;
        throw;
    }
    if (alive) running_ = false;
}

}  // namespace ui
