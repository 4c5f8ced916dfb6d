#pragma once
// A count or a code typed into a number edit (TEditNumero with Inteiro), as
// an int: what it cannot read, and a number beyond an int's range, are
// refused naming the field as the edit names it, never taken as 0.
#include <cmath>
#include <limits>

#include "platform/rtl/Exception.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

inline int ValorInteiro(const TEditNumero& e) {
    const double v = e.Valor();
    if (v != std::trunc(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw rtl::EConvertError(rtl::TypedRefusal(e.TypedText(), e.Campo.empty() ? e.Name() : e.Campo));
    return static_cast<int>(v);
}

}  // namespace ui
