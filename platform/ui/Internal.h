#pragma once
// Helpers private to the ui layer's sources (not for other folders). Texts,
// their UTF-8 and the case of letters are rtl's (platform/rtl/Strings.h).

namespace ui::detail {

bool IsDigit(char32_t c);
// ASCII letters and the accented Latin ones (Latin-1 and Latin Extended).
bool IsLetter(char32_t c);

}  // namespace ui::detail
