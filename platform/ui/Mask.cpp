/*
 * Parses an edit mask into slots, one for each position of the display text, and edits that text
 * slot by slot. Because slot i describes character i, the display text keeps a fixed length:
 * characters are overwritten or blanked, not shifted. Format turns a value into display text and
 * Extract turns it back. TMaskEdit sends typing, pasting and deleting through the slots, and hands
 * over to TCustomEdit while there is no mask. User edits set Modified before they store the text,
 * and DoExit validates only when it is set.
 */
#include "platform/ui/Mask.h"

#include <algorithm>

#include "platform/rtl/CharCase.h"
#include "platform/ui/Clipbrd.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Internal.h"

namespace ui {

namespace {
const char* kInvalidInput = "Valor de entrada inválido. Use a tecla Esc para abandonar as alterações";
}

// The option fields are read from the end, so a semicolon earlier in the mask stays a literal.
// "(99) 99999-9999;0;_" splits into the mask of 15 slots, literals not saved, and blank "_".
TEditMask::TEditMask(std::string_view maskText) {
    std::u32string s = rtl::ToUtf32(maskText);
    size_t n = s.size();
    // A semicolon after a backslash belongs to the mask and does not separate a field.
    auto escaped = [&](size_t i) { return i > 0 && s[i - 1] == U'\\'; };
    std::u32string m = s;
    if (n >= 4 && s[n - 2] == U';' && s[n - 4] == U';' && !escaped(n - 4)) {
        m = s.substr(0, n - 4);
        saveLiterals_ = s[n - 3] != U'0';
        blank_ = s[n - 1];
    } else if (n >= 3 && s[n - 1] == U';' && s[n - 3] == U';' && !escaped(n - 3)) {
        // Both separators are there but the blank character is left out, as in "99/99;0;", so the
        // blank is a space.
        m = s.substr(0, n - 3);
        saveLiterals_ = s[n - 2] != U'0';
        blank_ = U' ';
    } else if (n >= 2 && s[n - 2] == U';' && !escaped(n - 2)) {
        // With only the save-literals field, as in "99/99;0", the blank keeps its default "_".
        m = s.substr(0, n - 2);
        saveLiterals_ = s[n - 1] != U'0';
    }
    // The case mode holds for the slots that follow until another mark changes it: ">LL<ll" gives
    // two upper case and two lower case slots. The marks take no slot themselves, so there can be
    // fewer slots than mask characters.
    int caseMode = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        char32_t c = m[i];
        TMaskSlot slot;
        switch (c) {
        case U'!': reverse_ = true; continue;
        case U'>':
            if (i + 1 < m.size() && m[i + 1] == U'<') {
                caseMode = 0;
                ++i;
            } else {
                caseMode = 1;
            }
            continue;
        case U'<': caseMode = 2; continue;
        case U'\\':
            // A backslash at the very end has nothing to escape and becomes a literal itself.
            if (i + 1 < m.size()) ++i;
            slot.literal = m[i];
            break;
        case U'0': slot.kind = TMaskSlot::Digit; slot.required = true; break;
        case U'9': slot.kind = TMaskSlot::Digit; break;
        case U'#': slot.kind = TMaskSlot::DigitOrSign; break;
        case U'L': slot.kind = TMaskSlot::Letter; slot.required = true; break;
        case U'l': slot.kind = TMaskSlot::Letter; break;
        case U'A': slot.kind = TMaskSlot::AlphaNum; slot.required = true; break;
        case U'a': slot.kind = TMaskSlot::AlphaNum; break;
        case U'C': slot.kind = TMaskSlot::AnyChar; slot.required = true; break;
        case U'c': slot.kind = TMaskSlot::AnyChar; break;
        default: slot.literal = c; break;
        }
        slot.caseMode = caseMode;
        slots_.push_back(slot);
    }
}

// c is changed only when it is accepted. A literal slot accepts nothing, not even its own
// character, so callers must put literals in place themselves.
bool TEditMask::Accepts(size_t i, char32_t& c) const {
    if (i >= slots_.size()) return false;
    const TMaskSlot& s = slots_[i];
    bool ok = false;
    switch (s.kind) {
    case TMaskSlot::Literal: return false;
    case TMaskSlot::Digit: ok = detail::IsDigit(c); break;
    case TMaskSlot::DigitOrSign: ok = detail::IsDigit(c) || c == U'+' || c == U'-'; break;
    case TMaskSlot::Letter: ok = detail::IsLetter(c); break;
    case TMaskSlot::AlphaNum: ok = detail::IsDigit(c) || detail::IsLetter(c); break;
    case TMaskSlot::AnyChar: ok = c >= 32; break;
    }
    if (!ok) return false;
    if (s.caseMode == 1) c = rtl::UpperChar(c);
    else if (s.caseMode == 2) c = rtl::LowerChar(c);
    return true;
}

std::u32string TEditMask::Format(std::u32string_view value) const {
    std::u32string out;
    out.reserve(slots_.size());
    if (saveLiterals_) {
        // vi walks the value apart from the slots, and a literal is skipped in the value only when
        // it is there. With "99/99;1;_" both "12/34" and "1234" give "12/34".
        size_t vi = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            const TMaskSlot& s = slots_[i];
            if (s.kind == TMaskSlot::Literal) {
                out += s.literal;
                if (vi < value.size() && value[vi] == s.literal) ++vi;
                continue;
            }
            // A refused character still uses up its place, so the ones after it stay aligned:
            // "1x34" gives "1_/34".
            char32_t c = vi < value.size() ? value[vi++] : blank_;
            out += Accepts(i, c) ? c : blank_;
        }
        return out;
    }
    size_t editable = static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const TMaskSlot& s) { return s.kind != TMaskSlot::Literal; }));
    // Characters beyond the number of editable slots are cut from the end.
    std::u32string v(value.substr(0, std::min(value.size(), editable)));
    // Spaces in front push a short value to the end of the mask. With "!99/99;0;_", "123" becomes
    // " 123"; the digit slot refuses the space, and the result is "_1/23". Without "!" it is
    // "12/3_".
    if (reverse_ && v.size() < editable) v.insert(v.begin(), editable - v.size(), U' ');
    size_t vi = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const TMaskSlot& s = slots_[i];
        if (s.kind == TMaskSlot::Literal) {
            out += s.literal;
            continue;
        }
        char32_t c = vi < v.size() ? v[vi++] : blank_;
        out += Accepts(i, c) ? c : blank_;
    }
    return out;
}

// Literals come from the slots, not from editText. Empty positions become spaces so that later
// characters keep their place when Format reads the value again: "1_/34" gives "1 34" without
// literals. An edit with nothing typed therefore yields spaces, not an empty string.
std::u32string TEditMask::Extract(std::u32string_view editText) const {
    std::u32string out;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const TMaskSlot& s = slots_[i];
        if (s.kind == TMaskSlot::Literal) {
            if (saveLiterals_) out += s.literal;
            continue;
        }
        char32_t c = i < editText.size() ? editText[i] : blank_;
        out += c == blank_ ? U' ' : c;
    }
    return out;
}

// Positions missing from a short text count as empty. Optional slots play no part.
bool TEditMask::Complete(std::u32string_view editText) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].required && (i >= editText.size() || editText[i] == blank_)) return false;
    return true;
}

bool TEditMask::Blank(std::u32string_view editText) const {
    for (size_t i = 0; i < slots_.size() && i < editText.size(); ++i)
        if (slots_[i].kind != TMaskSlot::Literal && editText[i] != blank_) return false;
    return true;
}

std::string FormatMaskText(std::string_view editMask, std::string_view value) {
    TEditMask m(editMask);
    return rtl::FromUtf32(m.Format(rtl::ToUtf32(value)));
}

// -------------------------------------------------------------- TMaskEdit

TMaskEdit::TMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TMaskEdit::SetEditMask(std::string_view m) {
    // The value must be read before parsed_ is replaced, because Text extracts it with the current
    // mask. It is then laid into the new one.
    std::string value = Text();
    mask_ = std::string(m);
    parsed_ = TEditMask(m);
    if (IsMasked()) {
        // Each slot shows exactly one character, so the slot count is the length limit.
        SetMaxLength(static_cast<int>(parsed_.Slots().size()));
        setEditText(parsed_.Format(rtl::ToUtf32(value)), 0, false);
    } else {
        SetMaxLength(0);
        setEditText(rtl::ToUtf32(value), 0, false);
    }
}

std::string TMaskEdit::Text() const {
    if (!IsMasked()) return TCustomEdit::Text();
    return rtl::FromUtf32(parsed_.Extract(text32()));
}

void TMaskEdit::SetText(std::string_view s) {
    if (!IsMasked()) {
        TCustomEdit::SetText(s);
        return;
    }
    setEditText(parsed_.Format(rtl::ToUtf32(s)), 0);
}

// Reads s by position, where SetText reads it as a value. With "99/99;0;_", "1234" gives "12/4_"
// here because the "3" stands at the literal's place; SetText gives "12/34".
void TMaskEdit::SetEditText(std::string_view s) {
    if (!IsMasked()) {
        TCustomEdit::SetText(s);
        return;
    }
    std::u32string in = rtl::ToUtf32(s), out;
    const auto& slots = parsed_.Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].kind == TMaskSlot::Literal) {
            out += slots[i].literal;
            continue;
        }
        char32_t c = i < in.size() ? in[i] : parsed_.Blank();
        out += parsed_.Accepts(i, c) ? c : parsed_.Blank();
    }
    setEditText(std::move(out), 0);
}

// Works on a copy of the text and stores it only when the key is taken, so a refused key leaves
// both text and selection as they were.
void TMaskEdit::TypeChar(char32_t c) {
    if (!IsMasked()) {
        TCustomEdit::TypeChar(c);
        return;
    }
    if (ReadOnly()) return;
    if (c == 8) {
        DeleteChars(false);
        return;
    }
    const auto& slots = parsed_.Slots();
    std::u32string t = text32();
    // Brings the copy to one character per slot, which the indexing below relies on.
    t.resize(slots.size(), parsed_.Blank());
    size_t pos = static_cast<size_t>(SelStart());
    for (size_t i = pos; i < pos + static_cast<size_t>(SelLength()) && i < slots.size(); ++i)
        if (slots[i].kind != TMaskSlot::Literal) t[i] = parsed_.Blank();
    // Typing the literal under the caret steps over it.
    if (pos < slots.size() && slots[pos].kind == TMaskSlot::Literal && c == slots[pos].literal) {
        setEditText(std::move(t), static_cast<int>(pos + 1));
        return;
    }
    // A date or time separator where a digit belongs ends the part when the
    // part's digits were typed before the caret and the part ends at that
    // separator: they move to the part's end, zeros before them.
    if ((c == U'/' || c == U':') && pos < slots.size() && slots[pos].kind != TMaskSlot::Literal) {
        // The part is the run of editable slots around the caret, from ini up to but not including
        // fim. For "1/" typed into "99/99/9999", ini is 0, the caret 1 and fim 2; the part becomes
        // "01" and the caret goes to 3.
        size_t ini = pos, fim = pos;
        while (ini > 0 && slots[ini - 1].kind != TMaskSlot::Literal) --ini;
        while (fim < slots.size() && slots[fim].kind != TMaskSlot::Literal) ++fim;
        // A caret at the start of a part has no digits before it. After "12" the caret has already
        // passed the separator, so a "/" typed then is swallowed at the return below instead of
        // ending the next part too.
        bool digitos = pos > ini, vazioDepois = true;
        for (size_t i = ini; i < fim; ++i) {
            if (slots[i].kind != TMaskSlot::Digit) digitos = false;
            if (i < pos && t[i] == parsed_.Blank()) digitos = false;
            if (i >= pos && t[i] != parsed_.Blank()) vazioDepois = false;
        }
        if (fim >= slots.size() || slots[fim].literal != c || !digitos || !vazioDepois) return;
        const std::u32string parte = t.substr(ini, pos - ini);
        for (size_t i = ini; i < fim; ++i) t[i] = U'0';
        t.replace(fim - parte.size(), parte.size(), parte);
        Modified = true;
        setEditText(std::move(t), static_cast<int>(fim + 1));
        return;
    }
    while (pos < slots.size() && slots[pos].kind == TMaskSlot::Literal) ++pos;
    // Accepts also applies the slot's case to c, so the store below writes the cased character.
    if (pos >= slots.size() || !parsed_.Accepts(pos, c)) return;
    t[pos] = c;
    ++pos;
    while (pos < slots.size() && slots[pos].kind == TMaskSlot::Literal) ++pos;
    Modified = true;
    setEditText(std::move(t), static_cast<int>(pos));
}

// Control characters are dropped here, since TypeChar would take character 8 as a backspace. Each
// TypeChar moves the caret, which places the next character.
void TMaskEdit::typeText(std::u32string_view s) {
    for (char32_t c : s) {
        if (c == U'\r' || c == U'\n') break;
        if (c >= 32) TypeChar(c);
    }
}

void TMaskEdit::SetSelText(std::string_view s) {
    if (!IsMasked()) {
        TCustomEdit::SetSelText(s);
        return;
    }
    if (ReadOnly()) return;
    // The test is needed: with no selection, DeleteChars(true) would blank the slot after the
    // caret.
    if (SelLength() > 0) DeleteChars(true);
    typeText(rtl::ToUtf32(s));
}

void TMaskEdit::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    if (IsMasked() && ((Shift == ssCtrl && Key == 'V') || (Shift == ssShift && Key == VK_INSERT))) {
        // The key is consumed even when the edit is read-only, so the base class does not handle
        // the paste as well.
        Key = 0;
        if (!ReadOnly()) typeText(rtl::ToUtf32(Clipboard().TextoColado()));
        return;
    }
    TCustomEdit::DefaultKeyDown(Key, Shift);
}

// Finds the changed stretch, blanks its slots and types what was inserted. If "12/34" comes back
// as "134", p is 1 and q is 2, nothing was inserted, and the result is "1_/34" with the caret at
// 1.
void TMaskEdit::UserSetEditText(std::string_view s) {
    if (!IsMasked()) {
        UserSetText(s, SelStart());
        return;
    }
    // What changed: the text between what the two share at their start and
    // at their end (the window system may have cut the end off at the
    // mask's length).
    const std::u32string antes = text32(), depois = rtl::ToUtf32(s);
    size_t p = 0, q = 0;
    while (p < antes.size() && p < depois.size() && antes[p] == depois[p]) ++p;
    // Subtracting p keeps the shared end from overlapping the shared start. From "11" to "1", p is
    // 1 and q must stay 0, or the length of inserido would wrap below zero.
    while (q < antes.size() - p && q < depois.size() - p &&
           antes[antes.size() - 1 - q] == depois[depois.size() - 1 - q])
        ++q;
    const std::u32string inserido = depois.substr(p, depois.size() - p - q);
    const auto& slots = parsed_.Slots();
    std::u32string t = antes;
    t.resize(slots.size(), parsed_.Blank());
    for (size_t i = p; i < antes.size() - q && i < slots.size(); ++i)
        if (slots[i].kind != TMaskSlot::Literal) t[i] = parsed_.Blank();
    Modified = true;
    // Puts the caret at the start of the change, where typeText begins.
    setEditText(std::move(t), static_cast<int>(p));
    typeText(inserido);
}

// Blanks slots without closing the gap. Literals stay, and when no editable slot is found nothing
// changes, Modified included.
void TMaskEdit::DeleteChars(bool forward) {
    if (!IsMasked()) {
        TCustomEdit::DeleteChars(forward);
        return;
    }
    if (ReadOnly()) return;
    const auto& slots = parsed_.Slots();
    std::u32string t = text32();
    t.resize(slots.size(), parsed_.Blank());
    int pos = SelStart();
    if (SelLength() > 0) {
        for (int i = pos; i < pos + SelLength() && i < static_cast<int>(slots.size()); ++i)
            if (slots[static_cast<size_t>(i)].kind != TMaskSlot::Literal) t[static_cast<size_t>(i)] = parsed_.Blank();
    } else if (forward) {
        while (pos < static_cast<int>(slots.size()) && slots[static_cast<size_t>(pos)].kind == TMaskSlot::Literal) ++pos;
        if (pos >= static_cast<int>(slots.size())) return;
        t[static_cast<size_t>(pos)] = parsed_.Blank();
        // Deleting forward leaves the caret where it was, even if literals were skipped to find
        // the slot.
        pos = SelStart();
    } else {
        // Backspace skips literals to the left and leaves the caret on the blanked slot: in
        // "12/34" with the caret at 3, it gives "1_/34" and caret 1.
        --pos;
        while (pos >= 0 && slots[static_cast<size_t>(pos)].kind == TMaskSlot::Literal) --pos;
        if (pos < 0) return;
        t[static_cast<size_t>(pos)] = parsed_.Blank();
    }
    Modified = true;
    setEditText(std::move(t), pos);
}

bool TMaskEdit::ShowsBlank(bool focused) const {
    return BlankWhenEmpty && !focused && IsMasked() && parsed_.Blank(text32());
}

void TMaskEdit::ValidateEdit() {
    if (!IsMasked()) return;
    std::u32string t = text32();
    // With the mask "00/00", "__/__" passes and "1_/__" raises.
    if (!parsed_.Blank(t) && !parsed_.Complete(t)) throw EDBEditError(kInvalidInput);
}

void TMaskEdit::DoExit() {
    // Validates first, so when it raises, the base class's exit handling does not run. Text set
    // only by the program is not checked here.
    if (IsMasked() && Modified) ValidateEdit();
    TCustomEdit::DoExit();
}

}  // namespace ui
