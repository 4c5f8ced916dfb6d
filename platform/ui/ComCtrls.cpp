/*
 * Holds the state and the user-input rules of tabbed pages, status bars, progress bars, date
 * pickers and list views; drawing is left to whoever receives Changed. Setters adjust or check a
 * value, store it and signal which property moved. The User... methods stand for user actions:
 * they go through the same setters and then fire the events, which the plain setters do not. A
 * sheet and its page control point at each other, so joining, leaving and destruction must update
 * both sides.
 */
#include "platform/ui/ComCtrls.h"

#include <algorithm>
#include <cmath>

namespace ui {

// -------------------------------------------------------------- TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    // A sheet starts hidden; SetActivePage is what shows it.
    TabStop = false;
    TControl::SetVisible(false);
}

TTabSheet::~TTabSheet() {
    if (pageControl_) pageControl_->removePage(this);
}

// The order matters: pageControl_ must be set before insertPage, because SetActivePage refuses a
// sheet that belongs to another control. A null pc just takes the sheet off its control.
void TTabSheet::SetPageControl(TPageControl* pc) {
    if (pc == pageControl_) return;
    if (pageControl_) pageControl_->removePage(this);
    pageControl_ = pc;
    SetParent(pc);
    if (pc) pc->insertPage(this);
}

void TTabSheet::SetTabVisible(bool v) {
    if (v == tabVisible_) return;
    // Cleared before the search below, so FindNextPage passes over this sheet. When no other tab
    // is visible it answers null and no page stays active.
    tabVisible_ = v;
    Changed(TProp::TabVisible);
    if (pageControl_) pageControl_->Changed(TProp::Items);
    if (!v && pageControl_ && pageControl_->ActivePage() == this) {
        TTabSheet* n = pageControl_->FindNextPage(this, true, true);
        pageControl_->SetActivePage(n == this ? nullptr : n);
    }
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    for (int i = 0; i < pageControl_->PageCount(); ++i)
        if (pageControl_->Pages(i) == this) return i;
    return -1;
}

// ----------------------------------------------------------- TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 289, 193); }

TPageControl::~TPageControl() {
    // The sheets go with their parent (the base destructor); they must not
    // call back into a page control that is already gone.
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
    pages_.clear();
    active_ = nullptr;
}

void TPageControl::Resized() {
    TWinControl::Resized();
    sizePages();
}

// Only hidden sheets are sized by hand; the shown one gets its place from its alClient alignment.
void TPageControl::sizePages() {
    const TRect r = ClientRect();
    for (TTabSheet* p : pages_)
        if (!p->Visible()) p->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPageControl::insertPage(TTabSheet* p) {
    pages_.push_back(p);
    p->SetAlign(alClient);
    Realign();
    sizePages();
    // The first sheet added becomes the active one; later ones stay as they are until selected.
    if (!active_) SetActivePage(p);
    Changed(TProp::Items);
}

void TPageControl::removePage(TTabSheet* p) {
    auto it = std::find(pages_.begin(), pages_.end(), p);
    if (it == pages_.end()) return;
    pages_.erase(it);
    p->pageControl_ = nullptr;
    if (active_ == p) {
        // Cleared before SetActivePage, which would otherwise try to hide the leaving sheet,
        // possibly in the middle of its destructor. The first sheet with a visible tab takes over,
        // and with none active_ stays null.
        active_ = nullptr;
        for (TTabSheet* s : pages_)
            if (s->TabVisible()) {
                SetActivePage(s);
                break;
            }
    }
    if (!Destroying()) Changed(TProp::Items);
}

// Leaves 4 pixels at the sides and bottom and 24 at the top: the default 289 x 193 gives 4, 24,
// 285, 189. The max calls keep a very small control from yielding a negative size.
TRect TPageControl::ClientRect() const {
    return {4, 24, std::max(4, Width() - 4), std::max(24, Height() - 4)};
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

// An index out of range leaves no page active.
void TPageControl::SetActivePageIndex(int i) {
    SetActivePage(i >= 0 && i < PageCount() ? pages_[static_cast<size_t>(i)] : nullptr);
}

// Null is accepted and hides the current page; a sheet of another control is ignored.
void TPageControl::SetActivePage(TTabSheet* p) {
    if (p && p->pageControl_ != this) return;
    if (p == active_) return;
    TTabSheet* old = active_;
    active_ = p;
    if (p) p->TControl::SetVisible(true);
    if (old) old->TControl::SetVisible(false);
    Changed(TProp::PageIndex);
}

// Answers true only when the page really changed: a null, hidden-tab or already active sheet, or a
// refusal from OnChanging, gives false and no OnChange.
bool TPageControl::UserSelect(TTabSheet* p) {
    if (!p || p == active_ || !p->TabVisible()) return false;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return false;
    SetActivePage(p);
    if (OnChange) OnChange(this);
    return true;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* cur, bool forward, bool checkVisible) const {
    int n = PageCount();
    if (n == 0) return nullptr;
    // Without a current sheet the start is chosen so that the first step lands on page 0 going
    // forward, or on the last page going back.
    int start = cur ? cur->PageIndex() : (forward ? n - 1 : 0);
    for (int k = 1; k <= n; ++k) {
        // The added n keeps the index positive when wrapping backwards: with n = 3, start 0 and k
        // = 1, -1 becomes 2. At k = n the search is back at cur, which is returned if nothing else
        // fits.
        int i = ((start + (forward ? k : -k)) % n + n) % n;
        TTabSheet* p = pages_[static_cast<size_t>(i)];
        if (!checkVisible || p->TabVisible()) return p;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool forward) {
    TTabSheet* p = FindNextPage(active_, forward, true);
    if (p) UserSelect(p);
}

// ------------------------------------------------------------- TStatusBar

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = false;
    SetBounds(0, 0, 300, 19);
    SetAlign(alBottom);
}

// The reference points into a vector, so it holds only until panels are added or cleared.
TStatusPanel& TStatusBar::AddPanel(int width, std::string text) {
    panels_.push_back(TStatusPanel{std::move(text), width});
    Changed(TProp::Panels);
    return panels_.back();
}

// An index out of range throws std::out_of_range.
void TStatusBar::SetPanelText(int i, std::string_view text) {
    panels_.at(static_cast<size_t>(i)).Text = std::string(text);
    Changed(TProp::Panels);
}

void TStatusBar::SetPanelWidth(int i, int width) {
    panels_.at(static_cast<size_t>(i)).Width = width;
    Changed(TProp::Panels);
}

void TStatusBar::ClearPanels() {
    panels_.clear();
    Changed(TProp::Panels);
}

void TStatusBar::SetSimplePanel(bool s) {
    simplePanel_ = s;
    Changed(TProp::Panels);
}

void TStatusBar::SetSimpleText(std::string_view s) {
    simpleText_ = std::string(s);
    Changed(TProp::Panels);
}

// ----------------------------------------------------------- TProgressBar

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = false;
    SetBounds(0, 0, 150, 17);
}

// Moving one end past the other drags the other along: a minimum of 120 on 0..100 gives 120..120.
void TProgressBar::SetMin(int v) { SetRange(v, std::max(v, max_)); }
void TProgressBar::SetMax(int v) { SetRange(std::min(min_, v), v); }

// A reversed range collapses to mn, and the position is pulled inside the new limits.
void TProgressBar::SetRange(int mn, int mx) {
    min_ = mn;
    max_ = std::max(mn, mx);
    position_ = std::clamp(position_, min_, max_);
    Changed(TProp::Range);
}

void TProgressBar::SetPosition(int v) {
    v = std::clamp(v, min_, max_);
    if (v == position_) return;
    position_ = v;
    Changed(TProp::Position);
}

// -------------------------------------------------------- TDateTimePicker

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 186, 21);
    SetColor(clWindow);
}

// Limits compare whole days and keep the time of day: with MaxDate 100, 103.25 becomes 100.25.
rtl::TDateTime TDateTimePicker::clamp(rtl::TDateTime v) const {
    if (MinDate != 0 && std::floor(v) < std::floor(MinDate)) v = std::floor(MinDate) + (v - std::floor(v));
    if (MaxDate != 0 && std::floor(v) > std::floor(MaxDate)) v = std::floor(MaxDate) + (v - std::floor(v));
    return v;
}

void TDateTimePicker::SetDateTime(rtl::TDateTime v) {
    v = clamp(v);
    if (v == value_) return;
    value_ = v;
    Changed(TProp::Date);
}

rtl::TDateTime TDateTimePicker::Date() const { return std::floor(value_); }
rtl::TDateTime TDateTimePicker::Time() const { return value_ - std::floor(value_); }

void TDateTimePicker::SetDate(rtl::TDateTime d) { SetDateTime(std::floor(d) + Time()); }
void TDateTimePicker::SetTime(rtl::TDateTime t) { SetDateTime(Date() + (t - std::floor(t))); }

void TDateTimePicker::SetChecked(bool c) {
    checked_ = c;
    Changed(TProp::Checked);
}

// Compares the stored value, not the request, so a change undone by the limits is silent: with
// MaxDate 100, one day up from 100.5 comes back to 100.5 and OnChange does not fire.
void TDateTimePicker::UserSetDateTime(rtl::TDateTime v) {
    rtl::TDateTime before = value_;
    SetDateTime(v);
    if (value_ != before && OnChange) OnChange(this);
}

void TDateTimePicker::DefaultKeyDown(TKey& Key, TShiftState) {
    if (Kind != dtkDate) return;
    if (Key == VK_UP) UserSetDateTime(value_ + 1);
    else if (Key == VK_DOWN) UserSetDateTime(value_ - 1);
    else return;
    // Zero marks the key as used.
    Key = 0;
}

bool TDateTimePicker::WantsKey(TKey Key, TShiftState) const { return Key == VK_UP || Key == VK_DOWN; }

// ---------------------------------------------------------------- TListView

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 250, 150);
    TabStop = true;
}

TListColumn& TListView::AddColumn(std::string caption, int width, TAlignment alignment) {
    columns_.push_back(TListColumn{std::move(caption), width, alignment, false});
    Changed(TProp::Columns);
    return columns_.back();
}

// The returned reference is lost once the rows are next added to, deleted or replaced.
TListItem& TListView::AddItem(std::string caption, std::vector<std::string> subItems) {
    items_.push_back(TListItem{std::move(caption), std::move(subItems)});
    Changed(TProp::Items);
    return items_.back();
}

// Column 2 reads SubItems[1]; a row index out of range throws.
std::string TListView::Cell(int i, int c) const {
    const TListItem& it = Items(i);
    if (c == 0) return it.Caption;
    return c - 1 < static_cast<int>(it.SubItems.size()) ? it.SubItems[static_cast<size_t>(c - 1)] : std::string();
}

void TListView::Clear() {
    items_.clear();
    itemIndex_ = -1;
    Changed(TProp::Items);
}

void TListView::SetItems(std::vector<TListItem> Items) {
    items_ = std::move(Items);
    itemIndex_ = -1;
    Changed(TProp::Items);
}

void TListView::DeleteItem(int i) {
    if (i < 0 || i >= ItemCount()) return;
    items_.erase(items_.begin() + i);
    // Deleting the last of three rows while it is selected moves the index from 2 to 1; deleting
    // the only row gives -1.
    if (itemIndex_ >= ItemCount()) itemIndex_ = ItemCount() - 1;
    Changed(TProp::Items);
    // Signalled even if the number is the same, since another row may now stand at it.
    Changed(TProp::ItemIndex);
}

// An index out of range clears the selection.
void TListView::SetItemIndex(int i) {
    if (i < -1 || i >= ItemCount()) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    Changed(TProp::ItemIndex);
}

// OnSelectItem fires even when the row was already selected.
void TListView::UserSelect(int i) {
    SetItemIndex(i);
    if (OnSelectItem) OnSelectItem(this);
}

void TListView::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    const int n = ItemCount();
    if (n > 0 && (Key == VK_UP || Key == VK_DOWN || Key == VK_HOME || Key == VK_END)) {
        // With nothing selected (-1), both Up and Down pick row 0.
        int i = itemIndex_;
        if (Key == VK_UP) i = std::max(0, i - 1);
        else if (Key == VK_DOWN) i = std::min(n - 1, i + 1);
        else if (Key == VK_HOME) i = 0;
        else i = n - 1;
        UserSelect(i);
        Key = 0;
        return;
    }
    TWinControl::DefaultKeyDown(Key, Shift);
}

bool TListView::WantsKey(TKey Key, TShiftState) const {
    return Key == VK_UP || Key == VK_DOWN || Key == VK_HOME || Key == VK_END;
}

}  // namespace ui
