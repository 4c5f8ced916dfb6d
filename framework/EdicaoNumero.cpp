/*
 * Edits a whole number as plain digits and shows it formatted once the focus leaves. The text is
 * the only store of the value: Valor parses it back even when formatted, so a display format must
 * not add digits of its own or drop any.
 */
#include "framework/EdicaoNumero.h"

#include "platform/rtl/Strings.h"
#include "platform/rtl/Format.h"

namespace quarv {

TEdicaoNumero::TEdicaoNumero(ui::TComponent* AOwner) : ui::TCustomEdit(AOwner) { Alignment = ui::taRightJustify; }

void TEdicaoNumero::SetDisplayFormat(std::string_view f) {
    displayFormat_ = std::string(f);
    mostrar(Focused());
}

bool TEdicaoNumero::Vazio() const {
    for (char c : Text())
        if (c >= '0' && c <= '9') return false;
    return true;
}

int64_t TEdicaoNumero::Valor() const {
    int64_t v = 0;
    bool negativo = false, algum = false;
    for (char c : Text()) {
        // A minus counts only before the first digit; other non-digits, such as separators, are
        // skipped.
        if (c == '-' && !algum) negativo = true;
        if (c < '0' || c > '9') continue;
        algum = true;
        // Up to 922337203685477579, one more digit still fits in 64 bits; beyond that the
        // remaining digits are ignored.
        if (v > (INT64_MAX - 9) / 10) break;   // more digits than a code holds
        v = v * 10 + (c - '0');
    }
    return negativo ? -v : v;
}

std::string TEdicaoNumero::texto(int64_t v, bool editando) const {
    if (editando || displayFormat_.empty()) return rtl::IntToStr(v);
    return rtl::FormatFloat(displayFormat_, static_cast<double>(v));
}

void TEdicaoNumero::SetValor(int64_t v, bool notificar) {
    setEditText(rtl::ToUtf32(texto(v, Focused())), 0, notificar);
}

void TEdicaoNumero::Limpar(bool notificar) { setEditText({}, 0, notificar); }

void TEdicaoNumero::mostrar(bool editando) {
    if (Vazio()) return;
    // Only the look changes, so OnChange stays silent; when editing begins the caret goes to the
    // end.
    setEditText(rtl::ToUtf32(texto(Valor(), editando)), editando ? TextLength() : 0, false);
}

void TEdicaoNumero::TypeChar(char32_t c) {
    // Character 8 is backspace. A minus is taken only at the start and only once.
    if (c == 8 || (c >= U'0' && c <= U'9') || (c == U'-' && SelStart() == 0 && Text().find('-') == std::string::npos))
        ui::TCustomEdit::TypeChar(c);
}

void TEdicaoNumero::DoEnter() {
    // The text is made plain before the base class handles the entry.
    mostrar(true);
    ui::TCustomEdit::DoEnter();
}

void TEdicaoNumero::DoExit() {
    mostrar(false);
    ui::TCustomEdit::DoExit();
}

}  // namespace quarv
