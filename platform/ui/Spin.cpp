/*
 * Keeps an integer as the text of an edit, with no numeric field beside it. Value parses and
 * limits the text at each read, and stepping reads, adds Increment and writes back through
 * SetValue. A new range leaves the text alone; DoExit brings it into line.
 */
#include "platform/ui/Spin.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace ui {

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    SetBounds(0, 0, 121, 22);
    TCustomEdit::SetText("0");
}

int TSpinEdit::clamp(int v) const {
    // Equal limits, such as the initial 0 and 0, mean no limit.
    if (min_ < max_) return std::clamp(v, min_, max_);
    return v;
}

int TSpinEdit::Value() const {
    std::string t = TCustomEdit::Text();
    size_t b = t.find_first_not_of(' ');
    size_t e = t.find_last_not_of(' ');
    int v = 0;
    if (b == std::string::npos) return clamp(min_);
    auto r = std::from_chars(t.data() + b, t.data() + e + 1, v);
    // The whole trimmed text must be the number: " 12 " reads as 12, while "12a", a lone "-" or a
    // number too large for int reads as the minimum.
    if (r.ec != std::errc() || r.ptr != t.data() + e + 1) return clamp(min_);
    return clamp(v);
}

void TSpinEdit::SetValue(int v) { TCustomEdit::SetText(std::to_string(clamp(v))); }

void TSpinEdit::SetMinValue(int v) {
    min_ = v;
    Changed(TProp::Range);
}

void TSpinEdit::SetMaxValue(int v) {
    max_ = v;
    Changed(TProp::Range);
}

void TSpinEdit::TypeChar(char32_t c) {
    if (c == 8 || (c >= U'0' && c <= U'9') || (c == U'-' && SelStart() == 0)) TCustomEdit::TypeChar(c);
}

void TSpinEdit::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    if (ReadOnly()) return;
    if (Key == VK_UP) {
        SetValue(Value() + Increment);
        Key = 0;
    } else if (Key == VK_DOWN) {
        SetValue(Value() - Increment);
        Key = 0;
    } else {
        TCustomEdit::DefaultKeyDown(Key, Shift);
    }
}

bool TSpinEdit::WantsKey(TKey Key, TShiftState) const { return Key == VK_UP || Key == VK_DOWN; }

void TSpinEdit::DoExit() {
    // Leaves the field with a valid number in it.
    std::string v = std::to_string(Value());
    // The comparison spares a text that is already right the caret reset of SetText.
    if (v != TCustomEdit::Text()) TCustomEdit::SetText(v);
    TCustomEdit::DoExit();
}

}  // namespace ui
