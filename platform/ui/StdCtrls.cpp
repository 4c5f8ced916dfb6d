/*
 * Holds the state and behaviour of the standard controls, announcing property changes through
 * Changed. Typing, pasting and program text in the edits end in TCustomEdit::setEditText, which
 * stores the text, keeps the keys behind it, places the caret and runs the virtual Change. Editing
 * methods work on UTF-32 copies, because positions count characters, and hand over the matching
 * keys in pendingKeys_ just before that call. Number edits parse their text at each read and check
 * it in DoExit. Memos, combos and list boxes own a string list whose OnChange leads back into the
 * control.
 */
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/rtl/CharCase.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"

namespace ui {


// ------------------------------------------------------------ TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
}

std::u32string TCustomEdit::text32() const { return rtl::ToUtf32(rawText()); }

char32_t TCustomEdit::applyCase(char32_t c) const {
    if (charCase_ == ecUpperCase) return rtl::UpperChar(c);
    if (charCase_ == ecLowerCase) return rtl::LowerChar(c);
    return c;
}

int TCustomEdit::TextLength() const { return static_cast<int>(text32().size()); }

// The result has the length of the text in either case, so callers can cut and insert in both at
// the same offsets. The lengths can differ after a memo's lines changed, since that bypasses
// keys_.
std::u32string TCustomEdit::keys32() const {
    std::u32string t = text32();
    return keys_.size() == t.size() ? keys_ : t;
}

std::string TCustomEdit::TypedText() const { return userTyped_ ? rtl::FromUtf32(keys32()) : Text(); }

void TCustomEdit::setEditText(std::u32string t, int caret, bool notify) {
    keys_ = pendingKeys_ && pendingKeys_->size() == t.size() ? std::move(*pendingKeys_) : t;
    // Dropped even when its length did not fit, so that old keys are not taken for a later text.
    pendingKeys_.reset();
    std::string s = rtl::FromUtf32(t);
    // rawText is virtual: a memo with changed lines joins them here, which also clears its stale
    // flag. Otherwise a later join would overwrite the text stored below.
    bool differs = s != rawText();
    if (differs) {
        text_ = std::move(s);
        Changed(TProp::Text);
    }
    selStart_ = std::clamp(caret, 0, static_cast<int>(t.size()));
    selLength_ = 0;
    Changed(TProp::Selection);
    // Runs last, so that a handler finds text, caret and keys already in place and may set the
    // text again.
    if (differs && notify) Change();
}

// Text set by the program puts the caret at the start, is not cut to MaxLength and no longer
// counts as typed, which also exempts it from the refusal of negatives in the number edits.
void TCustomEdit::SetText(std::string_view s) {
    std::u32string t = rtl::ToUtf32(s);
    if (charCase_ != ecNormal)
        for (char32_t& c : t) c = applyCase(c);
    setEditText(std::move(t), 0);
    userTyped_ = false;
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::SetMaxLength(int n) {
    // 0 means no limit; a negative length becomes 0. Text already there is not shortened.
    maxLength_ = std::max(0, n);
    Changed(TProp::MaxLength);
}

void TCustomEdit::SetPasswordChar(char32_t c) {
    passwordChar_ = c;
    Changed(TProp::PasswordChar);
}

void TCustomEdit::SetReadOnly(bool r) {
    readOnly_ = r;
    Changed(TProp::ReadOnly);
}

void TCustomEdit::SetCharCase(TEditCharCase c) {
    charCase_ = c;
    Changed(TProp::CharCase);
    // The present text is converted too, with the caret kept and OnChange run if it differs. Going
    // back to ecNormal does not restore the earlier letters.
    if (c != ecNormal) {
        std::u32string t = text32();
        for (char32_t& ch : t) ch = applyCase(ch);
        setEditText(std::move(t), selStart_);
    }
}

void TCustomEdit::SetSelStart(int p) {
    selStart_ = std::clamp(p, 0, TextLength());
    // Moving the start drops the selection, so the start has to be set before the length.
    selLength_ = 0;
    Changed(TProp::Selection);
}

void TCustomEdit::SetSelLength(int n) {
    selLength_ = std::clamp(n, 0, TextLength() - selStart_);
    Changed(TProp::Selection);
}

std::string TCustomEdit::SelText() const {
    std::u32string t = text32();
    // The start is limited again because a memo's text can shrink through its lines without the
    // caret being moved.
    return rtl::FromUtf32(t.substr(static_cast<size_t>(std::min<int>(selStart_, static_cast<int>(t.size()))),
                            static_cast<size_t>(selLength_)));
}

// Text put into t at the caret: in a number edit each separator as typed
// there (rtl::TypeNumberKey), so that a paste reads as the same text typed
// key by key ("1.250" pasted into a weight is 1,25).
void TCustomEdit::insertAt(std::u32string& t, size_t& at, std::u32string_view ins) const {
    if (!NumberKeys()) {
        t.insert(at, ins);
        at += ins.size();
        return;
    }
    for (char32_t c : ins) {
        if (rtl::IsNumberSeparatorKey(c)) {
            // The call gets the caret by reference and moves it itself, so nothing is added to it
            // here.
            rtl::TypeNumberKey(t, at, c);
        } else {
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), c);
            ++at;
        }
    }
}

// Edits text and keys side by side: the keys take the insertion as it came, the text takes it as
// insertAt reads it. Read-only is not looked at here, which is why TMemo::TypeChar tests it before
// calling.
void TCustomEdit::SetSelText(std::string_view s) {
    std::u32string t = text32(), k = keys32();
    size_t at = static_cast<size_t>(std::min<int>(selStart_, static_cast<int>(t.size())));
    t.erase(at, static_cast<size_t>(selLength_));
    const std::u32string ins = rtl::ToUtf32(s);
    k.erase(at, static_cast<size_t>(selLength_));
    k.insert(at, ins);
    insertAt(t, at, ins);
    userTyped_ = true;
    pendingKeys_ = std::move(k);
    setEditText(std::move(t), static_cast<int>(at));
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = TextLength();
    Changed(TProp::Selection);
}

void TCustomEdit::UserSetText(std::string_view s, int selStart) {
    std::u32string t = rtl::ToUtf32(s);
    if (charCase_ != ecNormal)
        for (char32_t& c : t) c = applyCase(c);
    if (NumberKeys()) {
        // What the window system put in (a paste, a drop) is typed at its
        // place as the keys would have typed it; the rest stays as it was.
        const std::u32string antes = text32();
        // Finds what was put in by comparing old and new text from both ends. From "80" to
        // "81.50", p is 1 and q is 1, which leaves "1.5" as the insertion. Bounding q by what p
        // left over keeps the two ends from overlapping when characters repeat, as from "11" to
        // "111".
        size_t p = 0, q = 0;
        while (p < antes.size() && p < t.size() && antes[p] == t[p]) ++p;
        while (q < antes.size() - p && q < t.size() - p && antes[antes.size() - 1 - q] == t[t.size() - 1 - q]) ++q;
        const std::u32string inserido = t.substr(p, t.size() - p - q);
        std::u32string k = keys32();
        // The keys still have the length of the old text here, so p and q cut them at the same
        // places.
        k = k.substr(0, p) + inserido + k.substr(antes.size() - q);
        // With nothing inserted the user only deleted, and the text stands as the window system
        // gave it.
        if (!inserido.empty()) {
            std::u32string novo = antes.substr(0, p) + antes.substr(antes.size() - q);
            size_t at = p;
            insertAt(novo, at, inserido);
            t = std::move(novo);
            selStart = static_cast<int>(at);
        }
        pendingKeys_ = std::move(k);
    }
    // Cutting the text leaves the keys longer than it; setEditText then drops them and takes the
    // text itself as the keys.
    if (maxLength_ > 0 && static_cast<int>(t.size()) > maxLength_) t.resize(static_cast<size_t>(maxLength_));
    Modified = true;
    userTyped_ = true;
    setEditText(std::move(t), selStart);
}

void TCustomEdit::TypeChar(char32_t c) {
    if (readOnly_) return;
    if (c == 8) {
        DeleteChars(false);
        return;
    }
    if (c < 32) return;
    std::u32string t = text32(), k = keys32();
    size_t at = static_cast<size_t>(std::min<int>(selStart_, static_cast<int>(t.size())));
    t.erase(at, static_cast<size_t>(selLength_));
    // Tested after the selection is taken out, so a full edit still accepts a character typed over
    // a selection: with a limit of 3, "123" with one character selected counts as 2. Only the
    // local copy was cut so far, so a refused key leaves the edit and its selection untouched.
    if (maxLength_ > 0 && static_cast<int>(t.size()) >= maxLength_) return;
    Modified = true;
    userTyped_ = true;
    k.erase(at, static_cast<size_t>(selLength_));
    // The keys keep the separator as typed, while the text below may get another one in its place.
    k.insert(k.begin() + static_cast<std::ptrdiff_t>(at), applyCase(c));
    pendingKeys_ = std::move(k);
    if (NumberKeys() && rtl::IsNumberSeparatorKey(c)) {
        rtl::TypeNumberKey(t, at, c);
        setEditText(std::move(t), static_cast<int>(at));
        return;
    }
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), applyCase(c));
    setEditText(std::move(t), static_cast<int>(at) + 1);
}

void TCustomEdit::DeleteChars(bool forward) {
    if (readOnly_) return;
    std::u32string t = text32(), k = keys32();
    size_t at = static_cast<size_t>(std::min<int>(selStart_, static_cast<int>(t.size())));
    size_t n = static_cast<size_t>(selLength_);
    if (n == 0) {
        // Without a selection there is nothing to delete at the end going forward or at the start
        // going back. Returning here leaves Modified as it was.
        if (forward ? at >= t.size() : at == 0) return;
        n = 1;
        if (!forward) --at;
    }
    t.erase(at, n);
    k.erase(at, n);
    Modified = true;
    userTyped_ = true;
    pendingKeys_ = std::move(k);
    setEditText(std::move(t), static_cast<int>(at));
}

void TCustomEdit::DefaultKeyPress(char32_t& Key) {
    // Key is cleared even when TypeChar ignores the character, as in a read-only edit. Character
    // 127 is left out; the Delete key is handled in DefaultKeyDown.
    if (Key == 8 || Key == U'\r' || Key == U'\t' || (Key >= 32 && Key != 127)) {
        TypeChar(Key);
        Key = 0;
    }
}

void TCustomEdit::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    if (Key == VK_DELETE && !(Shift & (ssShift | ssCtrl))) {
        DeleteChars(true);
        Key = 0;
        return;
    }
    // Caret moves; with Shift (selecting) the window system does it.
    if (Shift & ssShift) return;
    switch (Key) {
    // With a selection the arrows go to its ends instead of moving by one: start 2 and length 3
    // give 2 for Left and 5 for Right. SetSelStart limits the position, so the ends of the text
    // need no test here.
    case VK_LEFT: SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1); break;
    case VK_RIGHT: SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(TextLength()); break;
    default: return;
    }
    Key = 0;
}

void TCustomEdit::DoEnter() {
    if (AutoSelect) SelectAll();
    TWinControl::DoEnter();
}

// ------------------------------------------------------------- TEditMoeda

bool TEditMoeda::Vazio() const { return rtl::Trim(Text()).empty(); }

rtl::Currency TEditMoeda::Valor() const {
    if (Vazio()) return rtl::Currency();
    const std::string campo = Campo.empty() ? Name() : Campo;
    // A blank edit has returned 0 above, so a failure here means that there is text. The minus
    // sign is refused only in text that the user typed.
    rtl::Currency v;
    // What the program shows (a balance it computed) is no typing.
    if (!rtl::TryTypedToCurr(Text(), v) || (!AceitaNegativo && UserTyped() && rtl::TypedNegative(Text())))
        throw rtl::EConvertError(rtl::TypedRefusal(TypedText(), campo));
    return v;
}

void TEditMoeda::SetValor(rtl::Currency v) { SetText(rtl::FormatCurr(Formato, v)); }

std::string CampoDoRotulo(std::string_view rotulo) {
    std::string c;
    for (size_t i = 0; i < rotulo.size(); ++i) {
        // A single mark is dropped and a doubled one gives one "&": "Descon&to:" becomes
        // "Desconto" once the colon is cut below, and "A && B" becomes "A & B".
        if (rotulo[i] == '&' && i + 1 < rotulo.size() && rotulo[i + 1] != '&') continue;
        if (rotulo[i] == '&') ++i;
        c += rotulo[i];
    }
    c = rtl::Trim(c);
    if (!c.empty() && c.back() == ':') c = rtl::Trim(std::string_view(c).substr(0, c.size() - 1));
    return c;
}

namespace {

// Reads a number edit's text as it is left: a text it refused is told once,
// a second leaving of the same text (the window's focus coming back to where
// the click went, while the message was shown) stays silent, the focus
// still kept in the edit.
template <class Ler>
auto LerAoSair(const std::string& texto, std::string& recusado, Ler ler) {
    // "abc" left once raises the conversion error and is remembered; left again unchanged it
    // raises EAbort instead. Any other text is read afresh, and one that can be read clears the
    // memory.
    if (!recusado.empty() && texto == recusado) throw rtl::EAbort("");
    try {
        auto v = ler();
        recusado.clear();
        return v;
    } catch (const rtl::EConvertError&) {
        recusado = texto;
        throw;
    }
}

}  // namespace

// A refusal is thrown before the inherited DoExit is reached, so that part of the exit does not
// run for text that cannot be read.
void TEditMoeda::DoExit() {
    if (!Vazio()) {
        // Shown as read, unless the format would show another amount (more
        // decimals typed than it shows).
        const rtl::Currency v = LerAoSair(Text(), recusado_, [this] { return Valor(); });
        const std::string t = rtl::FormatCurr(Formato, v);
        rtl::Currency mostrado;
        // The formatted text is read back and compared: with two decimals 1,5 becomes "1,50", but
        // 1,255 would read back as another amount, so the typed text stays. SetText also marks the
        // text as the program's, after the check for a negative has passed.
        if (!ReadOnly() && rtl::TryTypedToCurr(t, mostrado) && mostrado == v) SetText(t);
    }
    TEdit::DoExit();
}

// ------------------------------------------------------------ TEditNumero

std::string TEditNumero::numero() const {
    std::string t = rtl::Trim(Text());
    // One suffix at the end is removed, along with blanks before it: "12,5 %" with the suffix "%"
    // gives "12,5". The suffix alone gives an empty text, which Vazio reports as nothing typed.
    if (!Sufixo.empty() && t.size() >= Sufixo.size() && t.compare(t.size() - Sufixo.size(), Sufixo.size(), Sufixo) == 0)
        t = rtl::Trim(std::string_view(t).substr(0, t.size() - Sufixo.size()));
    return t;
}

bool TEditNumero::Vazio() const { return numero().empty(); }

double TEditNumero::Valor() const {
    if (Vazio()) return 0;
    const std::string campo = Campo.empty() ? Name() : Campo;
    double v = 0;
    // A count accepts 2,0, since truncating leaves it equal, and refuses 2,5.
    if (!rtl::TryTypedToFloat(numero(), v) || (Inteiro && v != std::trunc(v)) ||
        (!AceitaNegativo && UserTyped() && rtl::TypedNegative(numero())))
        throw rtl::EConvertError(rtl::TypedRefusal(UserTyped() ? TypedText() : numero(), campo));
    return v;
}

bool TEditNumero::Ler(double& v) const {
    try {
        // v is assigned only after Valor returns, so a refusal leaves it alone. An empty edit
        // counts as read and gives 0.
        v = Valor();
        return true;
    } catch (const rtl::EConvertError&) {
        return false;
    }
}

TEditNumero* Numero(TEditNumero* e, std::string_view Campo, std::string_view Sufixo, std::string_view Formato) {
    e->Campo = std::string(Campo);
    // Field name and suffix are replaced even by empty values, so leaving out the suffix clears
    // one set before; only an empty format keeps the present one.
    e->Sufixo = std::string(Sufixo);
    if (!Formato.empty()) e->Formato = std::string(Formato);
    return e;
}

void TEditNumero::SetValor(double v) { SetText(rtl::FormatFloat(Formato, v) + Sufixo); }

void TEditNumero::DoExit() {
    if (!Vazio()) {
        // Shown as read, unless the format would show another number (more
        // decimals typed than it shows).
        const double v = LerAoSair(Text(), recusado_, [this] { return Valor(); });
        const std::string t = rtl::FormatFloat(Formato, v);
        double mostrado = 0;
        // The comparison uses the number without its suffix, which is added only to the text
        // shown. With the format ",0.####", 0,12345 does not survive the rounding and stays as
        // typed.
        if (!ReadOnly() && rtl::TryTypedToFloat(t, mostrado) && mostrado == v) SetText(t + Sufixo);
    }
    TEdit::DoExit();
}

// ------------------------------------------------------------------ TMemo

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
    SetBounds(0, 0, 185, 89);
    AutoSelect = false;
    // Lets the program's changes to the list reach the text; the opposite way goes through Change.
    lines_.OnChange = [this] { linesChanged(); };
}

void TMemo::SetText(std::string_view s) {
    // One line break form inside: CR LF.
    std::string t;
    t.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            t += "\r\n";
            // Skips the LF of a CR LF pair, which would otherwise count as a second break.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (s[i] == '\n') {
            t += "\r\n";
        } else {
            t += s[i];
        }
    }
    TCustomEdit::SetText(t);
}

void TMemo::linesChanged() {
    // While Change fills the list from the text, the list's own notice must not mark that text
    // stale.
    if (syncing_) return;
    textStale_ = true;
    Changed(TProp::Lines);
    // The base method is called on purpose: the memo's own Change would refill the list from which
    // the text is about to be joined.
    TCustomEdit::Change();
}

const std::string& TMemo::rawText() const {
    if (textStale_) {
        textStale_ = false;
        std::string t;
        for (int i = 0; i < lines_.Count(); ++i) {
            // The break goes before every line but the first, so "a" and "b" give "a\r\nb" with
            // none at the end.
            if (i) t += "\r\n";
            t += lines_[i];
        }
        const_cast<TMemo*>(this)->text_ = std::move(t);
    }
    return text_;
}

void TMemo::Change() {
    if (!syncing_) {
        syncing_ = true;
        try {
            lines_.SetText(rawText());
        } catch (...) {
            // The flag must fall on an error too, or linesChanged would ignore later changes to
            // the list.
            syncing_ = false;
            throw;
        }
        syncing_ = false;
    }
    Changed(TProp::Lines);
    TCustomEdit::Change();
}

void TMemo::TypeChar(char32_t c) {
    if (c == U'\r' || c == U'\t') {
        // A break goes in through SetSelText because it is two characters and the base TypeChar
        // drops those below 32. When the memo does not want the key, or is read-only, the key is
        // used up without effect.
        if ((c == U'\r' ? WantReturns : WantTabs) && !ReadOnly()) {
            Modified = true;
            SetSelText(c == U'\r' ? "\r\n" : "\t");
        }
        return;
    }
    TCustomEdit::TypeChar(c);
}

void TMemo::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    // Lines make caret moves the window system's job; Delete is ours.
    if (Key == VK_DELETE && !(Shift & (ssShift | ssCtrl))) {
        DeleteChars(true);
        Key = 0;
    }
}

bool TMemo::WantsKey(TKey Key, TShiftState Shift) const {
    // Ctrl+Enter is not claimed even when the memo takes returns.
    if (Key == VK_RETURN) return WantReturns && !(Shift & ssCtrl);
    if (Key == VK_TAB) return WantTabs;
    return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
}

// ----------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 13); }

// -------------------------------------------------------------- TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = false;
    SetBounds(0, 0, 185, 105);
}

TRect TGroupBox::ClientRect() const {
    int b = BorderWidth();
    // The inset is 2 on the sides and bottom and 15 at the top, plus the border: 185 by 105
    // without border gives 2, 15, 183, 103. The maxima keep a box smaller than its insets from
    // giving a rectangle with its edges crossed.
    return {2 + b, 15 + b, std::max(2 + b, Width() - 2 - b), std::max(15 + b, Height() - 2 - b)};
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::SetDefault(bool d) {
    default_ = d;
    Changed(TProp::Default);
}

void TButton::Click() {
    // The form gets the result first, so that OnClick may take it back.
    if (TCustomForm* f = ParentForm()) {
        if (ModalResult != mrNone) f->SetModalResult(ModalResult);
    }
    TButtonControl::Click();
}

void TButton::DefaultKeyPress(char32_t& Key) {
    if (Key == U' ') {
        // Taken before the click, so that the key counts as used even if a handler raises.
        Key = 0;
        Click();
    }
}

// -------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

void TCheckBox::SetChecked(bool c) { SetState(c ? cbChecked : cbUnchecked); }

void TCheckBox::SetState(TCheckBoxState s) {
    // An unchanged state runs no Click, which also ends the round when a handler sets the same
    // state again.
    if (s == state_) return;
    state_ = s;
    Changed(TProp::Checked);
    Click();
}

void TCheckBox::Toggle() {
    switch (state_) {
    case cbUnchecked: SetState(cbChecked); break;
    // The cycle is unchecked, checked, grayed, unchecked; without AllowGrayed the grayed step is
    // left out, though a box grayed by the program still goes to unchecked.
    case cbChecked: SetState(AllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
    }
}

void TCheckBox::DefaultKeyPress(char32_t& Key) {
    if (Key == U' ') {
        Key = 0;
        Toggle();
    }
}

void TCheckBox::ActionChanged() {
    TButtonControl::ActionChanged();
    if (auto* a = dynamic_cast<TAction*>(Action())) {
        TCheckBoxState s = a->Checked() ? cbChecked : cbUnchecked;
        if (s != state_) {
            // Written directly, since SetState would run Click as if the user had changed the box.
            // The action knows two states only, so a grayed box becomes checked or unchecked.
            state_ = s;
            Changed(TProp::Checked);
        }
    }
}

// ----------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    Changed(TProp::Checked);
    // Unchecking ends here: it runs no Click and leaves the other buttons alone.
    if (!c) return;
    TabStop = true;
    if (TWinControl* p = Parent()) {
        for (int i = 0; i < p->ControlCount(); ++i) {
            auto* r = dynamic_cast<TRadioButton*>(p->Controls(i));
            if (r && r != this && r->checked_) {
                // The others are cleared without SetChecked and before this button's Click, so
                // OnClick runs only for the button checked and already finds the group consistent.
                r->checked_ = false;
                r->Changed(TProp::Checked);
            }
        }
    }
    Click();
}

void TRadioButton::DefaultKeyPress(char32_t& Key) {
    if (Key == U' ') {
        Key = 0;
        SetChecked(true);
    }
}

// -------------------------------------------------------------- TComboBox

TComboBox::TComboBox(TComponent* AOwner) : TCustomEdit(AOwner) {
    SetBounds(0, 0, 145, 21);
    items_.OnChange = [this] { itemsChanged(); };
}

void TComboBox::itemsChanged() {
    // An index past the end is dropped while the text stays; only an emptied list clears the text
    // as well, without OnChange.
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    if (items_.Count() == 0 && !text_.empty()) setEditText({}, 0, false);
    Changed(TProp::Items);
}

void TComboBox::SetItemIndex(int i) {
    // An index outside the list is no error: it selects nothing and empties the text.
    if (i < -1 || i >= items_.Count()) i = -1;
    itemIndex_ = i;
    std::u32string t = i >= 0 ? rtl::ToUtf32(items_[i]) : std::u32string();
    setEditText(std::move(t), 0, false);
    Changed(TProp::ItemIndex);
}

void TComboBox::SetStyle(TComboBoxStyle s) {
    style_ = s;
    // A drop-down list shows only text from its items, so text typed under another style is
    // replaced by the selected item's, or by nothing.
    if (s == csDropDownList) SetItemIndex(itemIndex_);
    Changed(TProp::Style);
}

void TComboBox::SetText(std::string_view s) {
    int i = items_.IndexOf(s);
    if (style_ == csDropDownList) {
        // Text that is not among the items has index -1 and so clears the selection.
        SetItemIndex(i);
        return;
    }
    TCustomEdit::SetText(s);
    if (itemIndex_ != i) {
        itemIndex_ = i;
        Changed(TProp::ItemIndex);
    }
}

void TComboBox::UserSelect(int i) {
    SetItemIndex(i);
    Click();
    if (OnSelect) OnSelect(this);
    else Change();
}

void TComboBox::TypeChar(char32_t c) {
    if (style_ == csDropDownList) {
        if (c == 8 || items_.Count() == 0) return;
        char32_t up = rtl::UpperChar(c);
        int n = items_.Count();
        for (int k = 1; k <= n; ++k) {
            // The search starts after the current item and wraps round, so repeating a letter
            // steps through the items that begin with it. With 4 items and index 2 the order is 3,
            // 0, 1, 2; from -1 it starts at 0.
            int i = (itemIndex_ + k) % n;
            std::u32string t = rtl::ToUtf32(items_[i]);
            if (!t.empty() && rtl::UpperChar(t[0]) == up) {
                UserSelect(i);
                return;
            }
        }
        return;
    }
    TCustomEdit::TypeChar(c);
    // The index follows what was typed: the matching item, or -1 for text that is not in the list.
    int i = items_.IndexOf(text_);
    if (i != itemIndex_) {
        itemIndex_ = i;
        Changed(TProp::ItemIndex);
    }
}

void TComboBox::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    if (Key == VK_DOWN || Key == VK_UP) {
        int i = itemIndex_ + (Key == VK_DOWN ? 1 : -1);
        // With nothing selected Down picks the first item, while Up gives -2 and does nothing. The
        // key is used up either way, also at the ends of the list.
        if (i >= 0 && i < items_.Count() && i != itemIndex_) UserSelect(i);
        Key = 0;
        return;
    }
    // Deleting and caret keys are for editable text, which this style does not have.
    if (style_ == csDropDownList) return;
    TCustomEdit::DefaultKeyDown(Key, Shift);
}

bool TComboBox::WantsKey(TKey Key, TShiftState) const { return Key == VK_UP || Key == VK_DOWN; }

// --------------------------------------------------------------- TListBox

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    items_.OnChange = [this] { itemsChanged(); };
}

void TListBox::itemsChanged() {
    // Keeps one flag per item, which the indexing in SetItemIndex and SetSelected relies on. A
    // change of the items thus clears a multiple selection, while a single one lives in itemIndex_
    // and stays if still in range.
    selected_.assign(static_cast<size_t>(items_.Count()), false);
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    Changed(TProp::Items);
}

void TListBox::SetItemIndex(int i) {
    if (i < -1 || i >= items_.Count()) i = -1;
    itemIndex_ = i;
    // With MultiSelect the flags of the other items stay, so moving the index adds to the
    // selection.
    if (!MultiSelect) std::fill(selected_.begin(), selected_.end(), false);
    if (i >= 0) selected_[static_cast<size_t>(i)] = true;
    Changed(TProp::ItemIndex);
}

bool TListBox::Selected(int i) const {
    if (i < 0 || i >= items_.Count()) throw rtl::EListError("Índice da lista fora dos limites (" + std::to_string(i) + ")");
    return MultiSelect ? selected_[static_cast<size_t>(i)] : i == itemIndex_;
}

void TListBox::SetSelected(int i, bool s) {
    if (i < 0 || i >= items_.Count()) throw rtl::EListError("Índice da lista fora dos limites (" + std::to_string(i) + ")");
    if (!MultiSelect) {
        // Deselecting matters only for the current item: with index 2, clearing item 1 keeps 2 and
        // clearing item 2 gives -1.
        SetItemIndex(s ? i : (i == itemIndex_ ? -1 : itemIndex_));
        return;
    }
    selected_[static_cast<size_t>(i)] = s;
    Changed(TProp::ItemIndex);
}

int TListBox::SelCount() const {
    if (!MultiSelect) return itemIndex_ >= 0 ? 1 : 0;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void TListBox::UserSelect(int i) {
    SetItemIndex(i);
    Click();
}

void TListBox::DefaultKeyDown(TKey& Key, TShiftState) {
    int n = items_.Count();
    if (n == 0) return;
    int i = itemIndex_;
    switch (Key) {
    // With nothing selected both Down and Up arrive at item 0. At the ends the index stays, so the
    // key is used up but UserSelect and its Click do not run.
    case VK_DOWN: i = std::min(n - 1, i + 1); break;
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = n - 1; break;
    default: return;
    }
    Key = 0;
    if (i != itemIndex_) UserSelect(i);
}

bool TListBox::WantsKey(TKey Key, TShiftState) const {
    return Key == VK_UP || Key == VK_DOWN || Key == VK_HOME || Key == VK_END;
}

}  // namespace ui
