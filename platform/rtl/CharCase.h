#pragma once
// The case of one character, as rtl::AnsiUpperCase and rtl::AnsiLowerCase
// change it (ASCII, Latin-1 and Latin Extended-A), for code that works on
// characters rather than texts (edits, masks).

namespace rtl {

char32_t UpperChar(char32_t c);
char32_t LowerChar(char32_t c);

}  // namespace rtl
