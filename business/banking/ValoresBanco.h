#pragma once
// Amounts as the bank operations' windows show them (a typed amount is read
// by ui::TEditMoeda).
#include <string>

#include "platform/db/DB.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"

namespace quarv {

inline std::string MoedaTexto(rtl::Currency v) { return rtl::FormatCurr(",0.00", v); }

// A money field's value, 0 when empty.
inline rtl::Currency Moeda(const db::TField& f) { return f.IsNull() ? rtl::Currency() : f.AsCurrency(); }

}  // namespace quarv
