#pragma once
// The hourglass while a long operation runs, for code without a window of
// its own (data modules).

namespace ui {

// Sets the hourglass while it lives, the previous cursor after.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    int previous_;
};

}  // namespace ui
