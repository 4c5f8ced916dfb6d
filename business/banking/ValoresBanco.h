#pragma once
// Amounts as the bank operations' windows show and read them.
#include <string>

#include "platform/db/DB.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"

namespace quarv {

inline std::string MoedaTexto(rtl::Currency v) { return rtl::FormatCurr(",0.00", v); }

// The digits, the sign and the decimal comma of a typed amount (0 when it
// does not read).
inline rtl::Currency LerMoeda(const std::string& Texto) {
    std::string s;
    for (char c : Texto)
        if ((c >= '0' && c <= '9') || c == ',' || c == '-') s += c;
    rtl::Currency v;
    return rtl::TryStrToCurr(s, v) ? v : rtl::Currency();
}

// A money field's value, 0 when empty.
inline rtl::Currency Moeda(const db::TField& f) { return f.IsNull() ? rtl::Currency() : f.AsCurrency(); }

}  // namespace quarv
