#pragma once
// The pictures of the buttons that screens draw with a glyph (history,
// reports, search, first/prior/next/last, print, zoom, folder...), embedded in
// the library from platform/ui/glyphs (16 x 16 PNG, see its README).
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class TPicture;

// The PNG bytes of the named glyph ("search", "history"...); empty when
// there is none of that name.
std::string StockGlyph(std::string_view name);
// The names there are, sorted.
std::vector<std::string> StockGlyphNames();
// Loads the named glyph into p; rtl::Exception for an unknown name.
void LoadStockGlyph(TPicture& p, std::string_view name);

}  // namespace ui
