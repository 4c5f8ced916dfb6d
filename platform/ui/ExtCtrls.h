#pragma once
// Panels, radio groups, images, shapes, bevels, splitters, scroll boxes and timers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/StringList.h"
#include "platform/ui/Controls.h"

namespace ui {

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner = nullptr);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel b);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel b);
    int BevelWidth = 1;
    TBorderStyle BorderStyle = bsNone;
    TAlignment Alignment = taCenter;   // of the caption
    bool ParentBackground = true;
    TRect ClientRect() const override;

private:
    TPanelBevel bevelOuter_ = bvRaised;
    TPanelBevel bevelInner_ = bvNone;
};

// Radio buttons built from Items; ItemIndex is the checked one (-1 none).
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner = nullptr);
    rtl::TStringList& Items() { return items_; }
    const rtl::TStringList& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    // A change runs Click (OnClick), as in the original.
    void SetItemIndex(int i);
    int Columns() const { return columns_; }
    void SetColumns(int c);
    TRect ClientRect() const override;
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;

private:
    rtl::TStringList items_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner = nullptr);
    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // Loads into Picture and tells the peer.
    void LoadFromFile(const std::string& path);
    void LoadFromBytes(std::string bytes);
    void PictureChanged() { Changed(TProp::Picture); }
    bool Stretch = false;
    bool Center = false;
    bool Proportional = false;
    bool Transparent = false;
    bool AutoSize = false;
    // When set, the picture is drawn (scaled) into each rectangle it gives for
    // the control's size, clipped to the control; Stretch, Center and
    // Proportional are then not used.
    std::function<std::vector<TRect>(int Width, int Height)> Placements;

private:
    TPicture picture_;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner = nullptr);
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType s) { shape_ = s; Changed(TProp::Style); }
    const TPen& Pen() const { return pen_; }
    void SetPen(const TPen& p) { pen_ = p; Changed(TProp::Style); }
    const TBrush& Brush() const { return brush_; }
    void SetBrush(const TBrush& b) { brush_ = b; Changed(TProp::Style); }

private:
    TShapeType shape_ = stRectangle;
    TPen pen_;
    TBrush brush_;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner = nullptr) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }
    TBevelShape Shape = bsBox;
    TPanelBevel Style = bvLowered;
};

// Resizes the control aligned just before it (on the same side).
class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* AOwner = nullptr);
    int MinSize = 30;
    TNotifyEvent OnMoved;
    // The control the splitter resizes, or null.
    TControl* ResizeControl() const;
    // The user dragged the splitter by delta pixels (right/down positive).
    void MoveBy(int delta);
};

class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* AOwner = nullptr);
    TBorderStyle BorderStyle = bsSingle;
    bool AutoScroll = true;
    int HorzPosition() const { return hpos_; }
    int VertPosition() const { return vpos_; }
    void ScrollTo(int x, int y);
    // Scrolls so that the control is in view.
    void ScrollInView(TControl* c);

private:
    int hpos_ = 0, vpos_ = 0;
};

// Fires OnTimer every Interval milliseconds of the application's clock while
// Enabled and OnTimer are set. A handler still running is not re-entered.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    void SetOnTimer(TNotifyEvent e);
    const TNotifyEvent& OnTimer() const { return onTimer_; }

    // Application use: the next due time on the clock, and running it.
    int64_t Due() const { return due_; }
    bool Active() const { return enabled_ && interval_ > 0 && onTimer_ != nullptr; }
    void Fire();

private:
    friend class TApplication;
    void restart();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
    int64_t due_ = 0;
    bool running_ = false;
};

}  // namespace ui
