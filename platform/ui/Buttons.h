#pragma once
// Bitmap buttons and speed buttons.
#include "platform/ui/StdCtrls.h"

namespace ui {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner = nullptr);
    TBitBtnKind Kind() const { return kind_; }
    // A kind sets its caption, ModalResult (and Default/Cancel) as the original.
    void SetKind(TBitBtnKind k);
    TPicture& Glyph() { return glyph_; }
    TButtonLayout Layout = blGlyphLeft;
    int Spacing = 4;
    int NumGlyphs = 1;
    void Click() override;

private:
    TBitBtnKind kind_ = bkCustom;
    TPicture glyph_;
};

// A graphic button. With GroupIndex > 0 it stays down when pressed and raises
// the others of its group (same parent, same index); AllowAllUp lets a click
// raise it again.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner = nullptr);
    int GroupIndex = 0;
    bool AllowAllUp = false;
    bool Flat = false;
    bool Down() const { return down_; }
    void SetDown(bool d);
    TPicture& Glyph() { return glyph_; }
    TButtonLayout Layout = blGlyphLeft;
    void Click() override;

private:
    bool down_ = false;
    TPicture glyph_;
};

}  // namespace ui
