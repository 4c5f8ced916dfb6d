#pragma once
// Exact values for tax arithmetic: a fraction of two 128-bit integers, so
// that rates, quantities and money combine without the errors of binary
// floating point, and are rounded only where a computation says so:
//   cur(x)  to four decimals, halves to even (money as held in memory);
//   r2(x)   to two decimals, halves away from zero (stored tax values);
//   ArredondarISSQN(x, modo)  the ISSQN rounding modes of the NFS-e setting.
// A rate read from the database as a double is taken as the shortest decimal
// that gives that double back (1.65, not 1.6499999999999999).
#include <string>

#include "platform/rtl/Currency.h"

namespace quarv {

class TValorExato {
public:
    TValorExato() = default;
    TValorExato(int v) : num_(v) {}                       // NOLINT: whole numbers mix freely
    TValorExato(rtl::Currency c);                          // NOLINT: money mixes freely
    // The shortest decimal of the double (a rate, a percentage, a quantity).
    static TValorExato Decimal(double v);
    // A decimal text with "." or "," before the decimals ("17,5", "-0.125").
    static TValorExato Texto(const std::string& s);

    TValorExato operator+(const TValorExato& o) const;
    TValorExato operator-(const TValorExato& o) const;
    TValorExato operator*(const TValorExato& o) const;
    TValorExato operator/(const TValorExato& o) const;   // division by zero raises rtl::EZeroDivide
    TValorExato operator-() const;
    TValorExato& operator+=(const TValorExato& o) { return *this = *this + o; }
    TValorExato& operator-=(const TValorExato& o) { return *this = *this - o; }

    int Sinal() const { return num_ > 0 ? 1 : num_ < 0 ? -1 : 0; }
    bool Zero() const { return num_ == 0; }
    bool operator==(const TValorExato& o) const { return num_ == o.num_ && den_ == o.den_; }
    bool operator<(const TValorExato& o) const { return (*this - o).Sinal() < 0; }
    bool operator>(const TValorExato& o) const { return (*this - o).Sinal() > 0; }
    bool operator<=(const TValorExato& o) const { return !(*this > o); }
    bool operator>=(const TValorExato& o) const { return !(*this < o); }

    // Rounded to `casas` decimals as a whole number of 10^-casas units.
    enum class Modo { MetadeParaPar, MetadeAfastada, ParaBaixo, ParaCima, ParaZero };
    __int128 Unidades(int casas, Modo modo) const;

    double ToDouble() const;
    std::string DebugStr() const;   // "num/den"

private:
    static TValorExato fracao(__int128 n, __int128 d);
    __int128 num_ = 0;
    __int128 den_ = 1;
};

// Four decimals, halves to even.
rtl::Currency cur(const TValorExato& x);
// Two decimals, halves away from zero (a negative value rounds its magnitude).
rtl::Currency r2(const TValorExato& x);
// The ISSQN value's rounding to two decimals: 0 nearest with halves to even,
// 1 down (towards minus infinity), 2 up, 3 towards zero, 4 the ABNT NBR 5891
// rule (on an exact value, halves to even); any other mode gives 0.
rtl::Currency ArredondarISSQN(const TValorExato& x, int modo);
// The larger of the two.
inline rtl::Currency Maior(rtl::Currency a, rtl::Currency b) { return a < b ? b : a; }

}  // namespace quarv
