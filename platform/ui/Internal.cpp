/*
 * Classifies single code points by fixed ranges, whatever the locale.
 */
#include "platform/ui/Internal.h"

namespace ui::detail {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsLetter(char32_t c) {
    // 0xD7 and 0xF7 are the multiplication and division signs.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

}  // namespace ui::detail
