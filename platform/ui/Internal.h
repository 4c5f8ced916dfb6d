#pragma once
// Helpers private to the ui layer's sources (not for other folders).
#include <string>
#include <string_view>

namespace ui::detail {

// TODO: use rtl::SameText / rtl::ToUtf32 / rtl::FromUtf32 once available.
bool SameTextAscii(std::string_view a, std::string_view b);
std::u32string ToU32(std::string_view s);
std::string FromU32(std::u32string_view s);
std::string FromU32(char32_t c);
char32_t UpperChar(char32_t c);
char32_t LowerChar(char32_t c);
bool IsDigit(char32_t c);
bool IsLetter(char32_t c);

}  // namespace ui::detail
