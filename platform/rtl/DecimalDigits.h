#pragma once
// Decimal digits of a number, the common ground of rounding, formatting and
// reading numbers. A double enters as its shortest round-trip text, so every
// routine rounds the decimal value a user sees (2.675 is 2.675, not
// 2.67499999...), and Currency enters exactly.
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl::detail {

enum class RoundMode {
    HalfUp,     // halves away from zero
    HalfEven,   // halves to the even neighbour
    Trunc,      // toward zero
    Floor,      // toward minus infinity
    Ceil        // toward plus infinity
};

struct Decimal {
    static constexpr int Cap = 40;
    // value = (neg ? -1 : 1) * 0.d[0]d[1]...d[n-1] * 10^exp; n == 0 is zero.
    // d holds no leading or trailing zeros.
    bool neg = false;
    bool sticky = false;   // non-zero digits beyond Cap were dropped
    int n = 0;
    int exp = 0;
    char d[Cap];

    bool IsZero() const { return n == 0; }
    // Digit at position i counted from d[0]; '0' outside the stored digits.
    char DigitAt(int i) const { return (i >= 0 && i < n) ? d[i] : '0'; }
};

// v must be finite.
void FromDouble(double v, Decimal& out);
// raw * 10^-scale, exactly.
void FromScaled(int64_t raw, int scale, Decimal& out);
// Reads a normalised number text ("-123.45e-6": optional "-", digits, an
// optional "." with digits, an optional "e" with a signed exponent).
void FromNormalText(std::string_view text, Decimal& out);

// Keep kept digits of d (kept may be <= 0), rounding by mode.
void RoundDigits(Decimal& x, int kept, RoundMode mode);
// Keep decimals digits after the point (negative: round to tens, hundreds...).
inline void RoundFrac(Decimal& x, int decimals, RoundMode mode) {
    RoundDigits(x, x.exp + decimals, mode);
}

double ToDouble(const Decimal& x);
// The value times 10^scale as an integer, when it is one and fits in int64.
bool ToScaled(const Decimal& x, int scale, int64_t& raw);

// Validates a number typed by a user: blanks around it, an optional sign,
// digits with at most one decimal separator (at least one digit), an optional
// exponent "E" / "e" with optional sign and digits. Writes the normalised text
// FromNormalText and std::from_chars read. False when s is not a number.
bool NormaliseNumber(std::string_view s, char decimalSeparator, std::string& out);

}  // namespace rtl::detail
