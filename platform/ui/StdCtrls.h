#pragma once
// Standard controls: labels, edits, memos, combos, list boxes, buttons, check
// boxes, radio buttons and group boxes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Controls.h"

namespace ui {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// Text editing common to edits, masked edits, memos and spin edits. Positions
// (SelStart, SelLength, MaxLength) count characters, not bytes.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner = nullptr);

    void SetText(std::string_view s) override;
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n);
    char32_t PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char32_t c);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase c);
    TAlignment Alignment = taLeftJustify;
    bool AutoSelect = true;
    bool Modified = false;

    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelStart(int p);
    void SetSelLength(int n);
    std::string SelText() const;
    virtual void SetSelText(std::string_view s);   // replaces the selection (a paste)
    void SelectAll();
    void Clear() { SetText(""); }
    int TextLength() const;   // characters

    TNotifyEvent OnChange;

    // The backend reports text the user edited natively (fires OnChange);
    // in a number edit what was put in reads as typed key by key.
    void UserSetText(std::string_view s, int selStart);
    // The text as the user's keys (and pastes) put it, before a number
    // edit's separator rule rewrote it ("1,500.00" typed shows "1.500.00"):
    // what a refusal quotes. The text itself when the program set it.
    std::string TypedText() const;

    void DefaultKeyPress(char32_t& Key) override;
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;

protected:
    virtual void Change();
    // Typing at the caret: the character, or 8 for Back.
    virtual void TypeChar(char32_t c);
    // Whether the edit holds a number: "," and "." typed are then its
    // decimal separator (rtl::TypeNumberKey).
    virtual bool NumberKeys() const { return false; }
    // Whether the text is the user's (typed or pasted since the program
    // last set it).
    bool UserTyped() const { return userTyped_; }
    // Deletes (count) characters at the caret, forward or backward.
    virtual void DeleteChars(bool forward);
    // Puts ins into t at the caret, moving it past: in a number edit as
    // typed key by key.
    void insertAt(std::u32string& t, size_t& at, std::u32string_view ins) const;
    // Sets the text without the caret reset; fires Change when it differs.
    void setEditText(std::u32string t, int caret, bool notify = true);
    std::u32string text32() const;
    char32_t applyCase(char32_t c) const;
    void DoEnter() override;

private:
    int maxLength_ = 0;
    char32_t passwordChar_ = 0;
    bool readOnly_ = false;
    TEditCharCase charCase_ = ecNormal;
    int selStart_ = 0;
    int selLength_ = 0;
    bool userTyped_ = false;
    // The keys behind the text, character for character (the separator
    // rule keeps the positions); the next setEditText takes pendingKeys_
    // when one is given, else the text itself.
    std::u32string keys_;
    std::optional<std::u32string> pendingKeys_;
    std::u32string keys32() const;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

// The name a field's label gives it, for the messages about the field: its
// caption without hotkey marks and final colon ("Descon&to", "Valor R$:").
std::string CampoDoRotulo(std::string_view rotulo);

// An edit of an amount of money. A "," or "." typed is the decimal separator
// (rtl::TypeNumberKey: "2.50" typed is 2,50, "1.500,00" typed is 1.500,00);
// a text pasted or put in whole by the user reads as the same text typed key
// by key ("1.250" pasted is 1,25); the text is read by rtl::TypedToCurr (the
// program's own "1.500,00" is 1.500,00); text it cannot read is refused naming the field
// (Campo, as the window labels it), never taken as 0. Leaving it refuses such
// text (the focus stays) and shows what was read in Formato (when Formato
// shows that very amount).
class TEditMoeda : public TEdit {
public:
    explicit TEditMoeda(TComponent* AOwner = nullptr) : TEdit(AOwner) {}
    std::string Campo;
    std::string Formato = ",0.00";
    // Whether the amount's meaning takes a negative (a balance, a change of
    // price); without it a "-" the user typed is refused naming the field.
    bool AceitaNegativo = false;
    // Nothing typed (blanks only).
    bool Vazio() const;
    // The amount typed; 0 when nothing is. Raises for text it cannot read.
    rtl::Currency Valor() const;
    // Shows the amount in Formato.
    void SetValor(rtl::Currency v);

protected:
    void DoExit() override;
    bool NumberKeys() const override { return true; }

private:
    std::string recusado_;   // the text last refused on leaving
};

// An edit of a number that is not an amount: a percentage, a rate, a
// quantity, a weight, a count. It types and reads as TEditMoeda does ("0.500"
// typed or pasted is 0,5; "1.500" the program shows is 1.500), without the
// currency symbol;
// with Sufixo ("%") the number may be followed by it, as the edit shows it.
// A count (Inteiro) refuses a fraction. Text it cannot read is refused naming
// the field (Campo), never taken as 0; leaving the edit refuses it (the focus
// stays) and shows what was read in Formato, followed by Sufixo.
class TEditNumero : public TEdit {
public:
    explicit TEditNumero(TComponent* AOwner = nullptr) : TEdit(AOwner) {}
    std::string Campo;
    std::string Formato = ",0.####";
    std::string Sufixo;
    bool Inteiro = false;
    // Whether the number's meaning takes a negative (a change of price, a
    // margin, a coordinate); without it a "-" typed is refused naming the
    // field.
    bool AceitaNegativo = false;
    // Nothing typed (blanks, or the suffix alone).
    bool Vazio() const;
    // The number typed; 0 when nothing is. Raises for text it cannot read.
    double Valor() const;
    // The same without raising (while the user types): false, and v left as
    // it was, for text it cannot read.
    bool Ler(double& v) const;
    // Shows the number in Formato, followed by Sufixo.
    void SetValor(double v);

protected:
    void DoExit() override;
    bool NumberKeys() const override { return true; }

private:
    std::string numero() const;
    std::string recusado_;   // the text last refused on leaving
};

// Sets a number edit's field name (as its label shows it), suffix ("%") and
// format (when given); returns the edit.
TEditNumero* Numero(TEditNumero* e, std::string_view Campo, std::string_view Sufixo = {},
                    std::string_view Formato = {});

class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner = nullptr);
    // The lines, kept in step with Text (lines joined by CR LF, no final break).
    rtl::TStringList& Lines() { return lines_; }
    const rtl::TStringList& Lines() const { return lines_; }
    void SetText(std::string_view s) override;
    TScrollStyle ScrollBars = ssNone;
    bool WordWrap = true;
    bool WantReturns = true;
    bool WantTabs = false;
    bool WantsKey(TKey Key, TShiftState Shift) const override;
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;

protected:
    void Change() override;
    void TypeChar(char32_t c) override;
    const std::string& rawText() const override;

private:
    void linesChanged();
    rtl::TStringList lines_;
    bool syncing_ = false;
    // Lines changed since the text was last joined (joined when read, so
    // that adding many lines stays linear).
    mutable bool textStale_ = false;
};

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner = nullptr);
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool AutoSize = true;
    bool WordWrap = false;
    bool Transparent = false;
    TWinControl* FocusControl = nullptr;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner = nullptr);
    TRect ClientRect() const override;
};

class TButtonControl : public TWinControl {
public:
    using TWinControl::TWinControl;
};

// A push button. Default buttons take Enter, Cancel buttons take Esc; a
// ModalResult other than mrNone is given to the form on Click, which closes
// a modal form.
class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner = nullptr);
    bool Default() const { return default_; }
    void SetDefault(bool d);
    bool Cancel = false;
    // False for a button that drops what is being edited ("Desistir"): the
    // focus coming to it, by a click or its shortcut, runs no exit of the
    // control it leaves, so that a text its field cannot read is neither
    // checked nor refused on the way.
    bool CausesValidation = true;
    TModalResult ModalResult = mrNone;
    void Click() override;
    void DefaultKeyPress(char32_t& Key) override;

private:
    bool default_ = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* AOwner = nullptr);
    bool Checked() const { return state_ == cbChecked; }
    // A change runs Click (OnClick), as in the original.
    void SetChecked(bool c);
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState s);
    bool AllowGrayed = false;
    TAlignment Alignment = taRightJustify;
    // The user's toggle (space bar, mouse).
    void Toggle();
    void DefaultKeyPress(char32_t& Key) override;
    void ActionChanged() override;

private:
    TCheckBoxState state_ = cbUnchecked;
};

// Checking one radio button unchecks the others of the same parent.
class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner = nullptr);
    bool Checked() const { return checked_; }
    void SetChecked(bool c);
    TAlignment Alignment = taRightJustify;
    void DefaultKeyPress(char32_t& Key) override;

private:
    bool checked_ = false;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TCustomEdit {
public:
    explicit TComboBox(TComponent* AOwner = nullptr);
    rtl::TStringList& Items() { return items_; }
    const rtl::TStringList& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    // Selects the item (its text becomes Text); -1 clears. No OnChange.
    void SetItemIndex(int i);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s);
    int DropDownCount = 8;
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool s) { items_.SetSorted(s); }
    void SetText(std::string_view s) override;

    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    // The user picked an item: OnClick, then OnSelect (or OnChange without it).
    void UserSelect(int i);
    // The user opens the list (OnDropDown).
    void DropDown() {
        if (OnDropDown) OnDropDown(this);
    }
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;

protected:
    void TypeChar(char32_t c) override;

private:
    void itemsChanged();
    rtl::TStringList items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = csDropDown;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner = nullptr);
    rtl::TStringList& Items() { return items_; }
    const rtl::TStringList& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i);
    bool MultiSelect = false;
    bool Selected(int i) const;
    void SetSelected(int i, bool s);
    int SelCount() const;
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool s) { items_.SetSorted(s); }
    int Count() const { return items_.Count(); }
    void Clear() { items_.Clear(); }
    // Items drawn in bold (asked for each item whenever the items change).
    std::function<bool(int)> ItemBold;
    // The user picked an item (OnClick).
    void UserSelect(int i);
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;

private:
    void itemsChanged();
    rtl::TStringList items_;
    int itemIndex_ = -1;
    std::vector<bool> selected_;
};

}  // namespace ui
