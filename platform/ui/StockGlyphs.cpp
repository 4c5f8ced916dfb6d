/*
 * Looks up embedded PNG glyphs by exact name in a table that ends at a null name; LoadStockGlyph
 * turns StockGlyph's empty result into an exception.
 */
#include "platform/ui/StockGlyphs.h"

#include <cstddef>

#include "platform/rtl/Exception.h"
#include "platform/ui/Graphics.h"

namespace ui {

namespace detail {
struct TGlyphData { const char* name; const char* bytes; std::size_t size; };
extern const TGlyphData kStockGlyphs[];
}  // namespace detail

std::string StockGlyph(std::string_view name) {
    // The stored size is used because PNG data holds zero bytes.
    for (const detail::TGlyphData* g = detail::kStockGlyphs; g->name; ++g)
        if (name == g->name) return std::string(g->bytes, g->size);
    return {};
}

std::vector<std::string> StockGlyphNames() {
    std::vector<std::string> out;
    // Nothing sorts here: the table's order is the result's.
    for (const detail::TGlyphData* g = detail::kStockGlyphs; g->name; ++g) out.emplace_back(g->name);
    return out;
}

void LoadStockGlyph(TPicture& p, std::string_view name) {
    std::string bytes = StockGlyph(name);
    if (bytes.empty()) throw rtl::Exception("Glyph '" + std::string(name) + "' not found");
    p.LoadFromBytes(std::move(bytes));
}

}  // namespace ui
