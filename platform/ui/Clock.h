#pragma once
// The clock timers run on: the real monotonic clock in programs, a virtual
// one in tests (advance it and the due timers fire in order).
#include <cstdint>
#include <functional>

namespace ui {

class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t NowMs() const = 0;
    // True for a clock that only moves when told to.
    virtual bool Virtual() const = 0;
};

class TRealClock : public IClock {
public:
    int64_t NowMs() const override;
    bool Virtual() const override { return false; }
};

class TVirtualClock : public IClock {
public:
    int64_t NowMs() const override { return now_; }
    bool Virtual() const override { return true; }
    // Moves time forward; every timer of the application that falls due on
    // the way fires at its moment, in order.
    void Advance(int64_t ms);
    // Moves to the next timer's moment and fires it; false when no timer runs.
    bool AdvanceToNextTimer();

private:
    int64_t now_ = 0;
};

}  // namespace ui
