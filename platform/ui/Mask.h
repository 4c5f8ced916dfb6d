#pragma once
// Masked edits with the original's edit-mask syntax:
//   "<mask>;<save literals 0|1>;<blank char>", e.g. "(99) 99999-9999;0;_".
// Mask characters: 0 digit required, 9 digit optional, # digit/sign optional,
// L letter required, l letter optional, A alphanumeric required, a optional,
// C any character required, c optional, > upper case after, < lower case
// after, <> case off, ! drop optional blanks at the start instead of the end,
// \ next character literal, : and / the time and date separators, anything
// else a literal. With save-literals 0, Text holds only the typed characters.
// A Text shorter than the mask fills it from the start, or from the end
// when the mask has "!".
// Typed into a masked edit, a date or time separator ("/", ":") where a
// digit belongs ends that part: the digits typed in it move to its end,
// zeros before them ("1/" is "01/"), and the caret goes to the next part. A
// paste (Ctrl+V, Shift+Insert, or the window system's own) reads as the same
// text typed key by key at the caret ("01102027" into a date is 01/10/2027).
#include <string>
#include <string_view>

#include "platform/ui/StdCtrls.h"

namespace ui {

class EDBEditError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// One position of a parsed mask.
struct TMaskSlot {
    enum Kind { Literal, Digit, DigitOrSign, Letter, AlphaNum, AnyChar } kind = Literal;
    bool required = false;
    char32_t literal = 0;
    int caseMode = 0;   // 0 none, 1 upper, 2 lower
};

class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(std::string_view mask);
    bool Empty() const { return slots_.empty(); }
    bool SaveLiterals() const { return saveLiterals_; }
    char32_t Blank() const { return blank_; }
    bool LeadingBlanksDropped() const { return reverse_; }
    const std::vector<TMaskSlot>& Slots() const { return slots_; }

    // The display text (literals in place, blank char where empty) for a
    // value given as Text would hold it.
    std::u32string Format(std::u32string_view value) const;
    // The Text for a display text: the typed characters alone (save
    // literals 0) or with the literals (1); empty positions as spaces.
    std::u32string Extract(std::u32string_view editText) const;
    // True when c may stand in the slot; c is cased as the slot asks.
    bool Accepts(size_t slot, char32_t& c) const;
    // True when every required slot of the display text is filled.
    bool Complete(std::u32string_view editText) const;
    // True when no slot is filled.
    bool Blank(std::u32string_view editText) const;

private:
    std::vector<TMaskSlot> slots_;
    bool saveLiterals_ = true;
    char32_t blank_ = U'_';
    bool reverse_ = false;
};

// The value laid into the mask, as the original's FormatMaskText.
std::string FormatMaskText(std::string_view editMask, std::string_view value);

class TMaskEdit : public TCustomEdit {
public:
    explicit TMaskEdit(TComponent* AOwner = nullptr);
    const std::string& EditMask() const { return mask_; }
    void SetEditMask(std::string_view m);
    bool IsMasked() const { return !parsed_.Empty(); }
    // The text as shown: literals and blank chars included.
    std::string EditText() const { return TCustomEdit::Text(); }
    void SetEditText(std::string_view s);
    // The edit text as the window system left it after editing the user did
    // there (a paste, a cut): what it put in is typed at its place key by key.
    void UserSetEditText(std::string_view s);
    // The value: see the save-literals flag above.
    std::string Text() const override;
    void SetText(std::string_view s) override;
    // EDBEditError when a required position is
    // empty while some position is filled (an empty edit is valid).
    void ValidateEdit();
    const TEditMask& Mask() const { return parsed_; }
    // Shown as nothing at all while no position is filled and the edit has
    // no focus (a date box), instead of its bare literals ("  /  /").
    bool BlankWhenEmpty = false;
    // Whether the edit shows nothing now (see BlankWhenEmpty), focused or not.
    bool ShowsBlank(bool focused) const;

protected:
    void TypeChar(char32_t c) override;
    void DeleteChars(bool forward) override;
    void DoExit() override;
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    // A masked edit's paste: the selection emptied, then the text typed.
    void SetSelText(std::string_view s) override;
    // Types the text at the caret as keys, up to its first line's end.
    void typeText(std::u32string_view s);

private:
    std::string mask_;
    TEditMask parsed_;
};

}  // namespace ui
