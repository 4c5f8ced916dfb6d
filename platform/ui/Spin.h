#pragma once
// Spin edits: an integer edit with up/down steps.
#include "platform/ui/StdCtrls.h"

namespace ui {

class TSpinEdit : public TCustomEdit {
public:
    explicit TSpinEdit(TComponent* AOwner = nullptr);
    // The typed value: text that is not a number reads as MinValue; the
    // value is kept within MinValue..MaxValue when MinValue < MaxValue.
    int Value() const;
    void SetValue(int v);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetMinValue(int v);
    void SetMaxValue(int v);
    int Increment = 1;
    void StepUp() { SetValue(Value() + Increment); }
    void StepDown() { SetValue(Value() - Increment); }
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;

protected:
    void TypeChar(char32_t c) override;
    void DoExit() override;

private:
    int clamp(int v) const;
    int min_ = 0, max_ = 0;
};

}  // namespace ui
