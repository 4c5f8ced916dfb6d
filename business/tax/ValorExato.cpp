/*
 * Calculates taxes with exact fractions of 128-bit integers, so rounding happens only where it is
 * asked for. Values come in from Currency, text or double, and fracao brings them to lowest terms
 * with a positive denominator, a form the operators and the rounding rely on. Sums and products
 * that leave the 128-bit range raise EOverflow instead of wrapping. Unidades does the rounding,
 * and cur, r2 and ArredondarISSQN turn its result back into Currency.
 */
#include "business/tax/ValorExato.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace quarv {

namespace {

using i128 = __int128;

[[noreturn]] void estouro() { throw rtl::EOverflow("Valor fora do intervalo do cálculo de impostos"); }

i128 absoluto(i128 v) { return v < 0 ? -v : v; }

// Signs are ignored, and with one zero the other value is returned; fracao(0, d) thus becomes 0/1.
i128 mdc(i128 a, i128 b) {
    a = absoluto(a);
    b = absoluto(b);
    // Most values fit in 64 bits, where the binary algorithm is far cheaper.
    if (a <= INT64_MAX && b <= INT64_MAX) {
        uint64_t x = static_cast<uint64_t>(a), y = static_cast<uint64_t>(b);
        if (x == 0) return y;
        if (y == 0) return x;
        // The zero tests above must come first, as counting the trailing zeros of 0 is undefined.
        // For 12 and 18, k is 1 and x becomes 3; y goes 9, 6, 3, 0, and 3 << 1 gives 6.
        const int k = __builtin_ctzll(x | y);
        x >>= __builtin_ctzll(x);
        do {
            y >>= __builtin_ctzll(y);
            // Both are odd here, so the difference is even and the next round can shift it again.
            if (x > y) std::swap(x, y);
            y -= x;
        } while (y != 0);
        return static_cast<i128>(x << k);
    }
    while (b != 0) {
        i128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

i128 mult(i128 a, i128 b) {
    i128 r;
    if (__builtin_mul_overflow(a, b, &r)) estouro();
    return r;
}

i128 soma(i128 a, i128 b) {
    i128 r;
    if (__builtin_add_overflow(a, b, &r)) estouro();
    return r;
}

// Zero or a negative n gives 1. The largest power that fits is 10^38; beyond it mult raises.
i128 potencia10(int n) {
    i128 p = 1;
    for (int i = 0; i < n; ++i) p = mult(p, 10);
    return p;
}

}  // namespace

// The sign is moved to the numerator before reducing: 6/-8 becomes -6/8 and then -3/4.
TValorExato TValorExato::fracao(i128 n, i128 d) {
    if (d == 0) throw rtl::EZeroDivide("Divisão por zero no cálculo de impostos");
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const i128 g = mdc(n, d);
    TValorExato v;
    if (g > 1) {
        // In 64 bits where both fit (most values), a single division each.
        if (n >= INT64_MIN && n <= INT64_MAX && d <= INT64_MAX) {
            // g divides d, so it fits in 64 bits whenever d does and the cast loses nothing.
            n = static_cast<int64_t>(n) / static_cast<int64_t>(g);
            d = static_cast<int64_t>(d) / static_cast<int64_t>(g);
        } else {
            n /= g;
            d /= g;
        }
    }
    v.num_ = n;
    v.den_ = d;
    return v;
}

// Raw counts ten-thousandths: 12.50 is 125000/10000, kept as 25/2.
TValorExato::TValorExato(rtl::Currency c) {
    *this = fracao(c.Raw(), rtl::Currency::Scale);
}

// Takes a point or a comma as the decimal separator, but only one, so "1.234,5" is refused. For
// "-1,25e1", n is 125, casas 2 and expoente 1; e is -1, giving -125/10, kept as -25/2.
TValorExato TValorExato::Texto(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negativo = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negativo = s[i++] == '-';
    i128 n = 0;
    int casas = 0;
    bool separador = false, digitos = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            n = soma(mult(n, 10), c - '0');
            if (separador) ++casas;
            digitos = true;
        } else if ((c == '.' || c == ',') && !separador) {
            separador = true;
        } else {
            break;
        }
    }
    int expoente = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        expoente = std::atoi(s.c_str() + i + 1);
        i = s.size();
    }
    while (i < s.size() && s[i] == ' ') ++i;
    // At least one digit is required, which turns away an empty text, a lone sign or a lone
    // separator.
    if (!digitos || i != s.size()) throw rtl::EConvertError("'" + s + "' não é um valor numérico válido");
    if (negativo) n = -n;
    const int e = expoente - casas;
    return e >= 0 ? fracao(mult(n, potencia10(e)), 1) : fracao(n, potencia10(-e));
}

TValorExato TValorExato::Decimal(double v) {
    if (!std::isfinite(v)) estouro();
    if (v == 0) return {};
    char buf[64];
    // to_chars writes the shortest text that reads back as the same double, so 0.1 enters as 1/10
    // and not as its long binary expansion. It may use an exponent, which Texto reads.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return Texto(std::string(buf, r.ptr));
}

TValorExato TValorExato::operator+(const TValorExato& o) const {
    if (den_ == o.den_) return fracao(soma(num_, o.num_), den_);
    // Taking out the common factor keeps the products small. For 1/6 + 1/4, g is 2, a is 3 and b
    // is 2: (2 + 3)/12 = 5/12.
    const i128 g = mdc(den_, o.den_);
    const i128 a = den_ / g, b = o.den_ / g;
    return fracao(soma(mult(num_, b), mult(o.num_, a)), mult(den_, b));
}

TValorExato TValorExato::operator-(const TValorExato& o) const { return *this + (-o); }

TValorExato TValorExato::operator-() const {
    TValorExato v = *this;
    v.num_ = -v.num_;
    return v;
}

TValorExato TValorExato::operator*(const TValorExato& o) const {
    if (num_ == 0 || o.num_ == 0) return {};
    // Cancelling before multiplying avoids needless overflow: for 2/3 * 9/4, g1 is 2 and g2 is 3,
    // leaving 3/2.
    const i128 g1 = mdc(num_, o.den_), g2 = mdc(o.num_, den_);
    // Both fractions are reduced and the cross factors are out: the product is reduced.
    TValorExato r;
    r.num_ = mult(num_ / g1, o.num_ / g2);
    r.den_ = mult(den_ / g2, o.den_ / g1);
    if (r.den_ < 0) {
        r.num_ = -r.num_;
        r.den_ = -r.den_;
    }
    return r;
}

TValorExato TValorExato::operator/(const TValorExato& o) const {
    if (o.num_ == 0) throw rtl::EZeroDivide("Divisão por zero no cálculo de impostos");
    TValorExato inverso;
    inverso.num_ = o.den_;
    inverso.den_ = o.num_;
    // Swapping a negative fraction puts the sign below, so it is moved back up: the inverse of
    // -2/3 is -3/2.
    if (inverso.den_ < 0) {
        inverso.num_ = -inverso.num_;
        inverso.den_ = -inverso.den_;
    }
    return *this * inverso;
}

// Returns the value counted in units of the given decimal place. 2.345 is 469/200; with two places
// n is 46900, q is 234 and r is 100, an exact half. MetadeAfastada gives 235, MetadeParaPar keeps
// the even 234.
i128 TValorExato::Unidades(int casas, Modo modo) const {
    const i128 n = mult(num_, potencia10(casas));
    i128 q = n / den_;   // truncated towards zero
    const i128 r = n % den_;
    if (r == 0) return q;
    const int sinal = n < 0 ? -1 : 1;
    // Twice the remainder is compared with the denominator, so the half is found in whole numbers.
    const i128 dobro = mult(absoluto(r), 2);
    switch (modo) {
    case Modo::ParaZero:
        return q;
    case Modo::ParaBaixo:
        // Down means towards minus infinity: -1.5 with no decimals is truncated to -1 and becomes
        // -2. ParaCima mirrors this for positive values.
        return sinal < 0 ? q - 1 : q;
    case Modo::ParaCima:
        return sinal > 0 ? q + 1 : q;
    case Modo::MetadeAfastada:
        return dobro >= den_ ? q + sinal : q;
    case Modo::MetadeParaPar:
        if (dobro > den_ || (dobro == den_ && q % 2 != 0)) return q + sinal;
        return q;
    }
    return q;
}

double TValorExato::ToDouble() const { return static_cast<double>(num_) / static_cast<double>(den_); }

std::string TValorExato::DebugStr() const {
    auto texto = [](i128 v) {
        if (v == 0) return std::string("0");
        std::string s;
        const bool neg = v < 0;
        i128 a = absoluto(v);
        while (a > 0) {
            // Digits come out lowest first, so each is put at the front.
            s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(a % 10)));
            a /= 10;
        }
        return neg ? "-" + s : s;
    };
    return texto(num_) + "/" + texto(den_);
}

namespace {

// casas may be at most 4. With 2, 1235 units become 123500 raw, or 12.35; the range is checked
// before narrowing to 64 bits.
rtl::Currency deUnidades(i128 u, int casas) {
    const i128 raw = mult(u, potencia10(4 - casas));
    if (raw > INT64_MAX || raw < INT64_MIN) estouro();
    return rtl::Currency::FromRaw(static_cast<int64_t>(raw));
}

}  // namespace

rtl::Currency cur(const TValorExato& x) { return deUnidades(x.Unidades(4, TValorExato::Modo::MetadeParaPar), 4); }

// Halves go away from zero on both sides: 2.345 gives 2.35 and -2.345 gives -2.35, while cur sends
// its halves to the even digit.
rtl::Currency r2(const TValorExato& x) { return deUnidades(x.Unidades(2, TValorExato::Modo::MetadeAfastada), 2); }

rtl::Currency ArredondarISSQN(const TValorExato& x, int modo) {
    using M = TValorExato::Modo;
    switch (modo) {
    case 0:
    case 4:
        return deUnidades(x.Unidades(2, M::MetadeParaPar), 2);
    case 1:
        return deUnidades(x.Unidades(2, M::ParaBaixo), 2);
    case 2:
        return deUnidades(x.Unidades(2, M::ParaCima), 2);
    case 3:
        return deUnidades(x.Unidades(2, M::ParaZero), 2);
    default:
        return rtl::Currency();
    }
}

}  // namespace quarv
