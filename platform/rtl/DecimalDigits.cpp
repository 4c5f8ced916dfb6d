/*
 * Turns numbers into a sign, a run of decimal digits and a power of ten, rounds them there, and
 * turns them back into a double or a scaled integer. A value enters through one of the From
 * functions, which fill the Decimal completely and strip trailing zeros; RoundDigits then edits it
 * in place. NormaliseNumber stands before FromNormalText and must have returned true for text a
 * user typed, since FromNormalText reports no errors and stops at the first character it can't
 * use. No state is kept between calls.
 */
#include "platform/rtl/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace rtl::detail {

namespace {

void StripTrailingZeros(Decimal& x) {
    while (x.n > 0 && x.d[x.n - 1] == '0') --x.n;
    // Zero keeps exp at 0, so digits that vanish in rounding leave the same digits and exponent as
    // a zero read directly.
    if (x.n == 0) x.exp = 0;
}

}  // namespace

void FromDouble(double v, Decimal& out) {
    out.neg = std::signbit(v);
    out.sticky = false;
    if (v == 0) {
        out.n = 0;
        out.exp = 0;
        return;
    }
    char buf[40];
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // double, so 2.675 gives "2.675e+00".
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const char* p = buf;
    const char* end = res.ptr;
    int n = 0;
    out.d[n++] = *p++;
    if (*p == '.') {
        ++p;
        while (p < end && *p != 'e') out.d[n++] = *p++;
    }
    ++p;   // 'e'
    int e = 0;
    // from_chars takes no leading "+", so it is stepped over.
    std::from_chars(*p == '+' ? p + 1 : p, end, e);
    out.n = n;
    // The text has one digit before its point and Decimal has none, hence the 1: 2.675 becomes
    // digits 2675 with exp 1.
    out.exp = e + 1;
    StripTrailingZeros(out);
}

void FromScaled(int64_t raw, int scale, Decimal& out) {
    out.neg = raw < 0;
    out.sticky = false;
    // Negating in unsigned arithmetic keeps INT64_MIN defined, whose magnitude has no int64_t.
    uint64_t u = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    if (u == 0) {
        out.n = 0;
        out.exp = 0;
        return;
    }
    auto res = std::to_chars(out.d, out.d + Decimal::Cap, u);
    out.n = static_cast<int>(res.ptr - out.d);
    // Must be taken before the zeros are stripped, as n shrinks there: raw 12500 at scale 4 gives
    // exp 5 - 4 = 1, then digits 125, which is 1.25.
    out.exp = out.n - scale;
    StripTrailingZeros(out);
}

void FromNormalText(std::string_view text, Decimal& out) {
    out.neg = false;
    out.sticky = false;
    out.n = 0;
    out.exp = 0;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.neg = true;
        ++i;
    }
    int pointPos = -1;   // digits (significant or not) before the point
    int seen = 0;        // digits read, leading zeros included
    int leadingZeros = 0;
    bool significant = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            pointPos = seen;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++seen;
        if (!significant) {
            if (c == '0') {
                ++leadingZeros;
                continue;
            }
            significant = true;
        }
        if (out.n < Decimal::Cap) {
            out.d[out.n++] = c;
        } else if (c != '0') {
            // Digits past Cap are not stored but still count in seen, so the exponent stays right;
            // only a non-zero one can affect rounding.
            out.sticky = true;
        }
    }
    int e = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) eneg = text[i++] == '-';
        long long acc = 0;
        // Accumulation stops at six digits to avoid overflow, while the remaining digits are still
        // consumed.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if (acc < 100000) acc = acc * 10 + (text[i] - '0');
        e = static_cast<int>(eneg ? -acc : acc);
    }
    if (pointPos < 0) pointPos = seen;
    // "0.00450e2" has pointPos 1, three leading zeros and e 2, so exp is 0 and digits 45 mean
    // 0.45.
    out.exp = pointPos - leadingZeros + e;
    StripTrailingZeros(out);
    if (out.n == 0) out.sticky = false;
}

void RoundDigits(Decimal& x, int kept, RoundMode mode) {
    if (x.n == 0) return;
    if (kept >= x.n && !x.sticky) return;
    bool up = false;
    if (kept >= x.n) {
        // Only the sticky tail is dropped: non-zero, below half a unit.
        up = (mode == RoundMode::Floor && x.neg) || (mode == RoundMode::Ceil && !x.neg);
        kept = x.n;
    } else {
        switch (mode) {
            // A negative kept means the value is below a tenth of the rounding unit, so no half
            // can be reached.
            case RoundMode::HalfUp: up = kept >= 0 && x.d[kept] >= '5'; break;
            case RoundMode::HalfEven:
                if (kept >= 0) {
                    char first = x.d[kept];
                    bool rest = x.sticky || kept + 1 < x.n;
                    // With kept at 0 the digit before is an implied even 0, so 0.5 goes to 0 under
                    // HalfEven and to 1 under HalfUp.
                    bool oddLast = kept > 0 && ((x.d[kept - 1] - '0') & 1);
                    up = first > '5' || (first == '5' && (rest || oddLast));
                }
                break;
            case RoundMode::Trunc: up = false; break;
            case RoundMode::Floor: up = x.neg; break;
            case RoundMode::Ceil: up = !x.neg; break;
        }
    }
    x.sticky = false;
    if (!up) {
        x.n = kept > 0 ? kept : 0;
        StripTrailingZeros(x);
        return;
    }
    if (kept <= 0) {
        // Nothing is kept, so the result is one whole rounding unit: 0.003 raised to two decimals
        // has exp -2 and kept 0, giving digit 1 with exp -1, which is 0.01.
        x.exp = x.exp - kept + 1;
        x.d[0] = '1';
        x.n = 1;
        return;
    }
    int i = kept - 1;
    while (i >= 0 && x.d[i] == '9') --i;
    // Every kept digit was 9, so the carry adds a place: 9.99 at one decimal becomes digit 1 with
    // exp 2, which is 10.
    if (i < 0) {
        x.d[0] = '1';
        x.n = 1;
        x.exp += 1;
    } else {
        ++x.d[i];
        // The nines after i have turned into zeros, and cutting them here leaves nothing to strip.
        x.n = i + 1;
    }
}

double ToDouble(const Decimal& x) {
    if (x.n == 0) return x.neg ? -0.0 : 0.0;
    char buf[Decimal::Cap + 24];
    char* p = buf;
    if (x.neg) *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    std::memcpy(p, x.d, static_cast<size_t>(x.n));
    p += x.n;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, x.exp).ptr;
    double v = 0;
    auto res = std::from_chars(buf, p, v);
    // from_chars leaves v alone when out of range, so the sign of exp tells overflow (infinity)
    // from underflow (signed zero).
    if (res.ec == std::errc::result_out_of_range)
        v = x.exp > 0 ? (x.neg ? -HUGE_VAL : HUGE_VAL) : (x.neg ? -0.0 : 0.0);
    return v;
}

bool ToScaled(const Decimal& x, int scale, int64_t& raw) {
    if (x.n == 0) {
        raw = 0;
        return true;
    }
    int digits = x.exp + scale;   // integer digits of value * 10^scale
    if (x.n > digits || x.sticky) return false;   // not an integer at that scale
    // INT64_MAX has 19 digits; this also bounds the loop and keeps acc far inside 128 bits.
    if (digits > 19) return false;
    unsigned __int128 acc = 0;
    for (int i = 0; i < digits; ++i) acc = acc * 10 + static_cast<unsigned>(x.DigitAt(i) - '0');
    // The negative side reaches one further, so INT64_MIN is accepted. On failure raw is left
    // untouched.
    unsigned __int128 limit = x.neg ? (static_cast<unsigned __int128>(INT64_MAX) + 1) : INT64_MAX;
    if (acc > limit) return false;
    raw = x.neg ? static_cast<int64_t>(0 - static_cast<uint64_t>(acc)) : static_cast<int64_t>(acc);
    return true;
}

bool NormaliseNumber(std::string_view s, char decimalSeparator, std::string& out) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    out.clear();
    size_t i = b;
    if (i < e && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out.push_back('-');
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < e; ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            out.push_back(c);
            ++digits;
        } else if (c == decimalSeparator && !point) {
            point = true;
            out.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-')) {
            if (s[i] == '-') out.push_back('-');
            ++i;
        }
        int expDigits = 0;
        for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) out.push_back(s[i]);
        // On false, out may already hold part of the text, so callers must not use it.
        if (expDigits == 0) return false;
    }
    return i == e;
}

}  // namespace rtl::detail
