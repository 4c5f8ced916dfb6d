#pragma once
// A flag set for the life of a scope and put back as it was when the scope is
// left, by a return or an exception (the marks that tell handlers work of the
// program's own is under way).
namespace rtl {

class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag, bool value = true) : flag_(flag), before_(flag) { flag_ = value; }
    ~TFlagGuard() { flag_ = before_; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& flag_;
    bool before_;
};

}  // namespace rtl
