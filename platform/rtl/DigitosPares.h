#pragma once
// Decimal digits written two at a time from a table, from the last one back:
// the fixed-place amounts of the fiscal files and documents.
#include <cstdint>
#include <cstring>

namespace rtl {

// The digits of 00 to 99, two at a time.
inline constexpr char kParesDeDigitos[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the two digits of v (below 100) just before p; where they start.
[[gnu::always_inline]] inline char* DoisDigitosAntes(char* p, uint64_t v) {
    p -= 2;
    std::memcpy(p, kParesDeDigitos + 2 * v, 2);
    return p;
}

// Writes the decimal digits of v (at least one: 0 is "0") just before p;
// where they start.
[[gnu::always_inline]] inline char* DigitosAntes(char* p, uint64_t v) {
    while (v >= 100) {
        p = DoisDigitosAntes(p, v % 100);
        v /= 100;
    }
    if (v >= 10) return DoisDigitosAntes(p, v);
    *--p = static_cast<char>('0' + v);
    return p;
}

}  // namespace rtl
