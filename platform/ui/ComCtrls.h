#pragma once
// Page controls, status bars, progress bars and date pickers.
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Controls.h"

namespace ui {

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner = nullptr);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    // Puts the sheet on a page control (also its parent).
    void SetPageControl(TPageControl* pc);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    int PageIndex() const;
    int ImageIndex = -1;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner = nullptr);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int i) const { return pages_.at(static_cast<size_t>(i)); }
    TTabSheet* ActivePage() const { return active_; }
    // Shows the sheet (only it is visible); no OnChanging/OnChange.
    void SetActivePage(TTabSheet* p);
    int ActivePageIndex() const;
    void SetActivePageIndex(int i);
    TRect ClientRect() const override;
    // The user clicked a tab: OnChanging may refuse, then OnChange.
    bool UserSelect(TTabSheet* p);
    void SelectNextPage(bool forward);
    TTabSheet* FindNextPage(TTabSheet* cur, bool forward, bool checkVisible) const;
    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    // Every sheet, shown or not, takes the page area: a hidden page's
    // controls are laid out in the room they will have when it is shown.
    void Resized() override;

private:
    friend class TTabSheet;
    void sizePages();
    void insertPage(TTabSheet* p);
    void removePage(TTabSheet* p);
    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
};

enum TStatusPanelStyle { psText, psOwnerDraw };

struct TStatusPanel {
    std::string Text;
    int Width = 50;
    TAlignment Alignment = taLeftJustify;
    TStatusPanelStyle Style = psText;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner = nullptr);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    const TStatusPanel& Panels(int i) const { return panels_.at(static_cast<size_t>(i)); }
    TStatusPanel& AddPanel(int width = 50, std::string text = "");
    void SetPanelText(int i, std::string_view text);
    void SetPanelWidth(int i, int width);
    void ClearPanels();
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool s);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(std::string_view s);
    bool SizeGrip = true;

private:
    std::vector<TStatusPanel> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
};

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner = nullptr);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v);
    void SetMax(int v);
    void SetRange(int mn, int mx);
    // Kept within Min..Max.
    void SetPosition(int v);
    int Step = 10;
    void StepIt() { SetPosition(position_ + Step); }
    void StepBy(int d) { SetPosition(position_ + d); }
    bool Smooth = false;

private:
    int min_ = 0, max_ = 100, position_ = 0;
};

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* AOwner = nullptr);
    rtl::TDateTime DateTime() const { return value_; }
    // Kept within MinDate..MaxDate when those are set (non-zero).
    void SetDateTime(rtl::TDateTime v);
    rtl::TDateTime Date() const;
    void SetDate(rtl::TDateTime d);   // keeps the time part
    rtl::TDateTime Time() const;
    void SetTime(rtl::TDateTime t);   // keeps the date part
    TDateTimeKind Kind = dtkDate;
    TDTDateFormat DateFormat = dfShort;
    std::string Format;   // display format, empty = the kind's default
    bool ShowCheckbox = false;
    bool Checked() const { return checked_; }
    void SetChecked(bool c);
    rtl::TDateTime MinDate = 0;
    rtl::TDateTime MaxDate = 0;
    TNotifyEvent OnChange;
    // The user changed the value (OnChange).
    void UserSetDateTime(rtl::TDateTime v);
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;

private:
    rtl::TDateTime clamp(rtl::TDateTime v) const;
    rtl::TDateTime value_ = 0;
    bool checked_ = true;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// A titled column of a report-style list view. Width 0 with AutoSize takes
// the width the other columns leave.
struct TListColumn {
    std::string Caption;
    int Width = 50;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = false;
};

// One row: its caption is the first column, the sub-items the others.
struct TListItem {
    std::string Caption;
    std::vector<std::string> SubItems;
};

// A list of rows under titled columns (report style).
class TListView : public TWinControl {
public:
    explicit TListView(TComponent* AOwner = nullptr);
    TViewStyle ViewStyle = vsReport;
    bool RowSelect = true;
    bool ReadOnly = true;
    bool GridLines = false;

    TListColumn& AddColumn(std::string caption, int width = 50, TAlignment alignment = taLeftJustify);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const TListColumn& Columns(int i) const { return columns_.at(static_cast<size_t>(i)); }
    TListColumn& Columns(int i) { return columns_.at(static_cast<size_t>(i)); }

    TListItem& AddItem(std::string caption, std::vector<std::string> subItems = {});
    int ItemCount() const { return static_cast<int>(items_.size()); }
    const TListItem& Items(int i) const { return items_.at(static_cast<size_t>(i)); }
    // The text of row i in column c (0 the caption); empty past its sub-items.
    std::string Cell(int i, int c) const;
    void Clear();
    // Every row replaced at once.
    void SetItems(std::vector<TListItem> Items);
    // Row i removed; the selection stays on the row after it (the one
    // before it at the end), none when the list is left empty.
    void DeleteItem(int i);
    // The selected row; -1 for none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i);
    // The user picked a row (OnSelectItem).
    void UserSelect(int i);
    TNotifyEvent OnSelectItem;
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;

private:
    std::vector<TListColumn> columns_;
    std::vector<TListItem> items_;
    int itemIndex_ = -1;
};

}  // namespace ui
