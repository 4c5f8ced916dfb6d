/*
 * Ties the visual controls to the fields of a data set. A TFieldDataLink registers with a data
 * source, looks its field up by name and calls OnDataChange whenever the control has to show the
 * field again. In the other direction a control first asks the link to start an edit, then writes
 * the field itself or marks the link modified and lets UpdateRecord write. Controls raise loading_
 * while they show a value, so that their own Click or Change is not taken for the user's. The
 * navigator uses the same link without a field, to follow the state of the data set.
 */
#include "platform/ui/DBCtrls.h"

#include <algorithm>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StockGlyphs.h"

namespace ui {

using db::TDataSetState;
using db::TField;
using db::TFieldType;

// Integer types answer false and so skip the number check in SetTypedText. A null field answers
// false too.
bool IsDecimalField(const TField* f) {
    if (!f) return false;
    switch (f->DataType()) {
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency: return true;
    default: return false;
    }
}

// Checks a typed text against the field's type before handing it over, so that a refusal names the
// field as the user knows it. The message quotes digitado, the keys as typed, when that differs
// from text, and uses the field's DisplayLabel when campo is empty. A negative number passes only
// with negativo set.
void SetTypedText(TField& f, const std::string& text, std::string_view campo, bool negativo, std::string_view digitado) {
    // Empty means null for a number or a date, but in a text field it goes on to SetText. A text
    // of blanks is not empty: it skips both checks below and reaches the field as it is.
    if (text.empty() && !f.IsText()) return f.Clear();
    // A field with its own OnSetText has its own way of reading, so the general rule must not
    // refuse a text first. The numbers read in this block serve only as a check: the field still
    // gets the text.
    if (IsDecimalField(&f) && !f.OnSetText && !rtl::Trim(text).empty()) {
        rtl::Currency c;
        double d = 0;
        // A percentage may end with "%", as shown, and takes no currency symbol.
        const bool percentual = f.ShowsPercent();
        const std::string_view t = percentual ? rtl::TypedPercentNumber(text) : std::string_view(text);
        // Percentages are read as floats whatever the field's type, and so are ftFloat fields. The
        // other decimal fields are read as currency.
        const bool lido = f.DataType() == TFieldType::ftFloat || percentual ? rtl::TryTypedToFloat(t, d)
                                                                             : rtl::TryTypedToCurr(t, c);
        if (!lido || (!negativo && rtl::TypedNegative(t)))
            throw rtl::EConvertError(rtl::TypedRefusal(digitado.empty() ? std::string_view(text) : digitado,
                                                       campo.empty() ? f.DisplayLabel() : std::string(campo)));
    }
    if ((f.DataType() == TFieldType::ftDate || f.DataType() == TFieldType::ftDateTime) && !f.OnSetText &&
        !rtl::Trim(text).empty()) {
        // For dates the field does the reading, and a conversion error is raised again with the
        // message that names the field. Other exceptions pass through unchanged.
        try {
            f.SetText(text);
        } catch (const rtl::EConvertError&) {
            throw rtl::EConvertError(rtl::TypedDateRefusal(digitado.empty() ? std::string_view(text) : digitado,
                                                           campo.empty() ? f.DisplayLabel() : std::string(campo)));
        }
        return;
    }
    f.SetText(text);
}

// ---------------------------------------------------------- TFieldDataLink

TFieldDataLink::~TFieldDataLink() {
    // A source that still listed this link would go on notifying a destroyed object.
    if (source_) source_->RemoveLink(this);
}

// Leaves the old source before joining the new one, so the link is on one list at a time. The bind
// at the end runs for a null source too, and that is what empties the control.
void TFieldDataLink::SetDataSource(db::TDataSource* s) {
    if (s == source_) return;
    if (source_) source_->RemoveLink(this);
    source_ = s;
    if (source_) source_->AddLink(this);
    bind();
}

void TFieldDataLink::SetFieldName(std::string_view name) {
    fieldName_ = std::string(name);
    bind();
}

// Called when the source itself goes away. The pointer is just dropped, without RemoveLink, and
// bind then leaves the control with no field.
void TFieldDataLink::DataSourceFreed() {
    source_ = nullptr;
    bind();
}

// Looks the field up again and tells the control. The field is null unless the data set is open
// and has that name. Text still pending is dropped, since it was typed for the earlier field.
void TFieldDataLink::bind() {
    db::TDataSet* ds = DataSet();
    field_ = ds && ds->Active() && !fieldName_.empty() ? ds->FindField(fieldName_) : nullptr;
    modified_ = false;
    if (OnEditingChange) OnEditingChange();
    if (OnDataChange) OnDataChange();
}

bool TFieldDataLink::Editing() const {
    TDataSetState s = source_ ? source_->State() : TDataSetState::dsInactive;
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

// Tells whether the field may be written at all, whatever state the data set is in. bind sets
// field_ only when there is a data set, and the unchecked DataSet() call relies on that.
bool TFieldDataLink::CanModify() const {
    if (ReadOnly || !field_ || field_->ReadOnly || field_->Calculated()) return false;
    return DataSet()->CanModify();
}

// With AutoEdit off the control can still write once something else has started the edit.
bool TFieldDataLink::CanEdit() const { return CanModify() && (Editing() || source_->AutoEdit); }

// The state is read again after Edit(), so the answer is what the data set really did and not what
// was asked of it.
bool TFieldDataLink::Edit() {
    if (!CanEdit()) return false;
    if (!Editing()) DataSet()->Edit();
    return Editing();
}

// For controls that have already changed on screen when they ask, such as a check box just
// clicked. A refusal or an exception puts the field's value back, and the exception still reaches
// the caller.
bool TFieldDataLink::EditOrShow() {
    bool ok = false;
    try {
        ok = Edit();
    } catch (...) {
        Reset();
        throw;
    }
    if (!ok) Reset();
    return ok;
}

void TFieldDataLink::Reset() {
    modified_ = false;
    if (OnDataChange) OnDataChange();
}

// Has the control write its pending text through OnUpdateData. While that runs, writing_ holds
// back the refresh that the field's own change would cause, which could replace the text in the
// middle of the write.
void TFieldDataLink::UpdateRecord() {
    if (!modified_ || !field_ || !OnUpdateData) return;
    // Typed for an edit that has since ended (cancelled or posted while the
    // controls were not told): the text is dropped, not written into a record
    // that is no longer being edited.
    if (!Editing()) {
        Reset();
        return;
    }
    writing_ = true;
    changesWhileWriting_ = 0;
    try {
        OnUpdateData();
    } catch (...) {
        // modified_ stays true here, so the refused text remains pending and in the control for
        // the user to correct.
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
    // A handler of the field changed it again (a name put back to the
    // register's): the control shows what the field holds.
    if (changesWhileWriting_ > 1 && OnDataChange) OnDataChange();
}

// Outside a write, a change in the data wins over text not yet stored: the pending mark is cleared
// and the control shows the field.
void TFieldDataLink::dataChange() {
    if (writing_) {
        ++changesWhileWriting_;
        return;
    }
    modified_ = false;
    if (OnDataChange) OnDataChange();
}

void TFieldDataLink::ActiveChanged() { bind(); }

void TFieldDataLink::DataSetChanged() {
    // Fields may have been made again (the set reopened with others).
    db::TDataSet* ds = DataSet();
    db::TField* f = ds && ds->Active() && !fieldName_.empty() ? ds->FindField(fieldName_) : nullptr;
    // Pointers are compared because a reopened set may hold new field objects under the same
    // names. The old one must not be used again, and bind replaces it.
    if (f != field_) return bind();
    dataChange();
}

// A null field stands for the whole record. Changes to other fields are ignored, so they don't
// disturb a text being typed here.
void TFieldDataLink::RecordChanged(TField* f) {
    if (!f || f == field_) dataChange();
}

void TFieldDataLink::StateChanged() {
    if (OnEditingChange) OnEditingChange();
}

// ------------------------------------------------------------ TDBComboBox

TDBComboBox::TDBComboBox(TComponent* AOwner) : TDBTextControl(AOwner) {}

// A picked item is stored at once, without waiting for the control to lose the focus. Picking the
// text the field already has starts no edit. On a refusal the field is shown again and the
// inherited Click is skipped.
void TDBComboBox::Click() {
    TField* f = link_.Field();
    if (!loading_ && f && ItemIndex() >= 0 && Text() != f->Text()) {
        if (!startEdit()) return showField();
        link_.Modified();
        link_.UpdateRecord();
    }
    TDBTextControl::Click();
}

// ------------------------------------------------------------ TDBCheckBox

namespace {
// Looks for v among entries split by ";", ignoring case, so "S;Sim" holds "sim". The loop runs
// while at <= size so that an empty last entry counts: in "S;" the second pass compares "" at
// position 2, and an empty list holds just the empty value.
bool inValueList(const std::string& list, const std::string& v) {
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find(';', at);
        if (end == std::string::npos) end = list.size();
        if (rtl::SameText(std::string_view(list).substr(at, end - at), v)) return true;
        at = end + 1;
    }
    return false;
}
// Without a ";" find gives npos and the whole text is taken.
std::string firstValue(const std::string& list) { return list.substr(0, list.find(';')); }
}  // namespace

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TFieldControl(AOwner) {
    AllowGrayed = false;
    link_.OnDataChange = [this] { showField(); };
}

// No field shows as unchecked and a null one as grayed. Values that are not boolean are looked up
// in the two lists, the checked one first, and a value found in neither shows as grayed.
void TDBCheckBox::showField() {
    TCheckBoxState s = cbUnchecked;
    if (TField* f = link_.Field()) {
        if (f->IsNull()) s = cbGrayed;
        else if (f->DataType() == TFieldType::ftBoolean) s = f->AsBoolean() ? cbChecked : cbUnchecked;
        else {
            std::string t = f->AsString();
            s = inValueList(ValueChecked, t) ? cbChecked : inValueList(ValueUnchecked, t) ? cbUnchecked : cbGrayed;
        }
    }
    // SetState may raise Click, which would write the value just read back into the field and
    // start an edit nobody asked for.
    loading_ = true;
    SetState(s);
    loading_ = false;
}

void TDBCheckBox::Click() {
    if (!loading_ && link_.Field()) {
        // Taken before the edit starts, so that the value written is the user's choice even if
        // starting the edit refreshes the control.
        TCheckBoxState now = State();
        if (!link_.EditOrShow()) return;   // refused: back to the field's value
        TField* f = link_.Field();
        // Grayed is stored as null, matching what showField reads. For lists the first entry is
        // stored: with "S;Sim" a tick writes "S", although "Sim" would show as ticked too.
        if (now == cbGrayed) f->Clear();
        else if (f->DataType() == TFieldType::ftBoolean) f->SetAsBoolean(now == cbChecked);
        else f->SetAsString(firstValue(now == cbChecked ? ValueChecked : ValueUnchecked));
    }
    TCheckBox::Click();
}

// ---------------------------------------------------------- TDBRadioGroup

namespace {
// Item i of a list whose items stand for values: Values[i], or the item's own
// text when Values has no entry for it ("" for no item).
std::string valueOfItem(const rtl::TStringList& items, const rtl::TStringList& values, int i) {
    if (i < 0 || i >= items.Count()) return {};
    return i < values.Count() ? values[i] : items[i];
}
// The first match wins when two items share a value, and case matters here, unlike in the check
// box lists. With items "Retrato" and "Paisagem" and the single value "R", "R" gives 0, "Paisagem"
// gives 1 and "Retrato" gives -1.
int itemOfValue(const rtl::TStringList& items, const rtl::TStringList& values, const std::string& v) {
    for (int i = 0; i < items.Count(); ++i)
        if (valueOfItem(items, values, i) == v) return i;
    return -1;
}
}  // namespace

TDBRadioGroup::TDBRadioGroup(TComponent* AOwner) : TFieldControl(AOwner) {
    link_.OnDataChange = [this] { showField(); };
}

std::string TDBRadioGroup::valueOf(int i) const { return valueOfItem(Items(), values_, i); }

std::string TDBRadioGroup::Value() const { return valueOf(ItemIndex()); }

// Null and a value no item stands for both show as no selection.
void TDBRadioGroup::showField() {
    int idx = -1;
    if (TField* f = link_.Field(); f && !f->IsNull()) idx = itemOfValue(Items(), values_, f->AsString());
    loading_ = true;
    SetItemIndex(idx);
    loading_ = false;
}

// OnChange follows a write made by the user and not a refresh from the data. The inherited Click
// runs in both cases, but not after a refusal, when the old item is already back.
void TDBRadioGroup::Click() {
    if (!loading_ && link_.Field()) {
        if (!link_.EditOrShow()) return;
        if (ItemIndex() < 0) link_.Field()->Clear();
        else link_.Field()->SetAsString(Value());
        if (OnChange) OnChange(this);
    }
    TRadioGroup::Click();
}

// ------------------------------------------------------- TDBValueComboBox

TDBValueComboBox::TDBValueComboBox(TComponent* AOwner) : TFieldControl(AOwner) {
    // A list without free typing, so the text is one of the items or empty.
    SetStyle(csDropDownList);
    link_.OnDataChange = [this] { showField(); };
}

std::string TDBValueComboBox::valueOf(int i) const { return valueOfItem(Items(), values_, i); }

std::string TDBValueComboBox::Value() const { return valueOf(ItemIndex()); }

void TDBValueComboBox::showField() {
    int idx = -1;
    TField* f = link_.Field();
    // A null field shows the item stored as "" (when there is one).
    if (f) idx = itemOfValue(Items(), values_, f->IsNull() ? std::string() : f->AsString());
    loading_ = true;
    SetItemIndex(idx);
    loading_ = false;
    // Read-only follows the link: a field that can't be edited now locks the combo as well.
    // Without a field the link's own flag decides.
    bool ro = link_.ReadOnly || (f && !link_.CanEdit());
    if (ro != TComboBox::ReadOnly()) TComboBox::SetReadOnly(ro);
}

// Both Change and Click come here. Once the first call has written, the second finds the field
// equal to the choice and returns, so one pick makes one write.
void TDBValueComboBox::choose() {
    TField* f = link_.Field();
    if (loading_ || !f) return;
    const int idx = ItemIndex();
    const std::string v = valueOf(idx);
    // Null and the empty value count as the same choice, so picking the item for "none" on a null
    // field starts no edit. With no item selected a field that holds a value goes on and is
    // cleared.
    if (f->IsNull() ? v.empty() : (idx >= 0 && f->AsString() == v)) return;
    if (!link_.EditOrShow()) return;
    if (v.empty()) f->Clear();   // no item, or the item that stands for none
    else f->SetAsString(v);
}

// A key picks an item in this style, so it must be stopped before it moves the selection. Without
// a field the combo types as usual.
void TDBValueComboBox::TypeChar(char32_t c) {
    if (link_.Field() && !link_.CanEdit()) return;
    TComboBox::TypeChar(c);
}

void TDBValueComboBox::Change() {
    choose();
    TComboBox::Change();
}

void TDBValueComboBox::Click() {
    choose();
    TComboBox::Click();
}

// ------------------------------------------------------ TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner) : TFieldControl(AOwner) {
    SetStyle(csDropDownList);
    // list_ is a second link, registered with the source that fills the list. link_ follows the
    // field being edited.
    list_.owner = this;
    link_.OnDataChange = [this] { showField(); };
}

// list_ is taken off its source by hand here, for the same reason as in the field link. link_ does
// that in its own destructor.
TDBLookupComboBox::~TDBLookupComboBox() {
    if (list_.source) list_.source->RemoveLink(&list_);
}

void TDBLookupComboBox::SetListSource(db::TDataSource* s) {
    if (s == list_.source) return;
    if (list_.source) list_.source->RemoveLink(&list_);
    list_.source = s;
    if (s) s->AddLink(&list_);
    RefreshList();
}

void TDBLookupComboBox::SetKeyField(std::string_view n) {
    keyField_ = std::string(n);
    RefreshList();
}

void TDBLookupComboBox::SetListField(std::string_view n) {
    listField_ = std::string(n);
    RefreshList();
}

// Builds keys_ and the items side by side, so one index serves both. Both fields must be found in
// an open set, or the list stays empty. ListField may name several fields split by ";" and the
// first is shown. When it is empty the key field is shown.
void TDBLookupComboBox::RefreshList() {
    keys_.clear();
    Items().Clear();
    db::TDataSet* ds = list_.source ? list_.source->DataSet() : nullptr;
    TField* key = ds && ds->Active() ? ds->FindField(keyField_) : nullptr;
    TField* shown = ds && ds->Active() ? ds->FindField(firstValue(listField_.empty() ? keyField_ : listField_)) : nullptr;
    if (key && shown) {
        // Rows read in place: the list's cursor (and its events) stay put.
        ds->FetchAll();
        // Counted after FetchAll, so that rows not yet read from the server are in the list as
        // well.
        int n = ds->DisplayRowCount();
        keys_.reserve(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            // Points the fields at row r, so key and shown give that row's values without moving
            // the current record. The -1 after the loop ends this mode, and without it the fields
            // would go on reading from the last row.
            ds->SetDisplayRow(r);
            keys_.push_back(key->AsVariant());
            Items().Add(shown->DisplayText());
        }
        ds->SetDisplayRow(-1);
    }
    // Rebuilding the list lost the selection, so the field's value is looked up again among the
    // new keys.
    showField();
}

// Null when nothing is selected, which choose() then stores in the field.
rtl::Variant TDBLookupComboBox::KeyValue() const {
    int i = ItemIndex();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[static_cast<size_t>(i)] : rtl::Variant();
}

// Selects the item without writing to the field, since loading_ makes choose() return. Keys are
// compared as text, so a number 5 finds a key held as "5". Null matches no row, not even one with
// a null key, and the first of equal keys wins.
void TDBLookupComboBox::SetKeyValue(const rtl::Variant& v) {
    int idx = -1;
    if (!v.IsNull())
        for (size_t i = 0; i < keys_.size() && idx < 0; ++i)
            if (!keys_[i].IsNull() && keys_[i].AsString() == v.AsString()) idx = static_cast<int>(i);
    loading_ = true;
    SetItemIndex(idx);
    loading_ = false;
}

void TDBLookupComboBox::showField() {
    TField* f = link_.Field();
    SetKeyValue(f ? f->AsVariant() : rtl::Variant());
    bool ro = link_.ReadOnly || (f && !link_.CanEdit());
    if (ro != TComboBox::ReadOnly()) TComboBox::SetReadOnly(ro);
}

void TDBLookupComboBox::choose() {
    TField* f = link_.Field();
    if (loading_ || !f) return;
    // The chosen key is read before the edit starts, because a refresh from the data would select
    // the old item again.
    rtl::Variant v = KeyValue();
    if (!link_.EditOrShow()) return;
    f->SetAsVariant(v);
}

// Same rule as in the value combo: with a field that can't be edited, keys must not move the
// selection.
void TDBLookupComboBox::TypeChar(char32_t c) {
    if (link_.Field() && !link_.CanEdit()) return;
    TComboBox::TypeChar(c);
}

void TDBLookupComboBox::Change() {
    choose();
    TComboBox::Change();
}

void TDBLookupComboBox::Click() {
    choose();
    TComboBox::Click();
}

// ---------------------------------------------------------------- TDBText

TDBText::TDBText(TComponent* AOwner) : TFieldControl(AOwner) {
    // The label keeps the size it was given, whatever the length of the field's text from record
    // to record.
    AutoSize = false;
    link_.OnDataChange = [this] {
        TField* f = link_.Field();
        SetCaption(f ? f->DisplayText() : std::string());
    };
}

// --------------------------------------------------------------- TDBImage

TDBImage::TDBImage(TComponent* AOwner) : TFieldControl(AOwner) {
    SetBounds(0, 0, 105, 105);
    link_.OnDataChange = [this] { showField(); };
}

void TDBImage::showField() {
    TField* f = link_.Field();
    std::string bytes = f && !f->IsNull() ? f->AsString() : std::string();
    // Data notices arrive for reasons other than a new picture, so equal bytes skip the decoding
    // and the repaint.
    if (bytes == Picture().Bytes()) return;
    try {
        // Content that is no picture shows as an empty image. Letting the exception out would
        // break the notice that asked for the refresh, for instance while the user moves between
        // records.
        if (bytes.empty()) Picture().Clear();
        else Picture().LoadFromBytes(std::move(bytes));
    } catch (const EInvalidGraphic&) {
        Picture().Clear();
    }
    PictureChanged();
}

// Tries the bytes in a separate TPicture first, so a bad file raises before the data set enters
// the edit state. Empty bytes clear the field. The image on screen isn't touched here: it follows
// through showField when the field reports its change, which is also why plain Edit() will do.
bool TDBImage::LoadPicture(std::string bytes) {
    TPicture check;
    if (!bytes.empty()) check.LoadFromBytes(bytes);   // raises for no picture
    if (!link_.Edit()) return false;
    if (bytes.empty()) link_.Field()->Clear();
    else link_.Field()->SetAsString(bytes);
    return true;
}

// ----------------------------------------------------------- TDBNavigator

namespace {
// A button with a glyph shows no caption.
const char* const kNavCaption[] = {"|<", "<", ">", ">|", "+", "-", "^", "\u2713", "x"};
// Null means the button has no glyph and takes its caption from the table above. The three tables
// are indexed by TNavigateBtn, so their order must stay that of the enumeration.
const char* const kNavGlyph[] = {"first", "prior", "next", "last", "add", "remove", nullptr, nullptr, nullptr};
const char* const kNavHint[] = {"Primeiro", "Anterior", "Próximo", "Último", "Inserir",
                                "Excluir", "Alterar", "Gravar", "Cancelar"};
}  // namespace

TDBNavigator::TDBNavigator(TComponent* AOwner) : TPanel(AOwner) {
    SetBevelOuter(bvNone);
    SetCaption("");
    for (int i = nbFirst; i <= nbCancel; ++i) {
        auto* b = new TSpeedButton(this);
        if (kNavGlyph[i]) LoadStockGlyph(b->Glyph(), kNavGlyph[i]);
        else b->SetCaption(kNavCaption[i]);
        b->SetHint(kNavHint[i]);
        b->ShowHint = true;
        b->SetParent(this);
        // A new variable in each pass, captured by value, so each button's handler keeps its own
        // action.
        auto nb = static_cast<TNavigateBtn>(i);
        b->OnClick = [this, nb](TObject*) { BtnClick(nb); };
        buttons_[i] = b;
    }
    link_.OnDataChange = [this] { syncButtons(); };
    link_.OnEditingChange = [this] { syncButtons(); };
    // Sized after the loop, when the buttons exist to be laid out. The last call then sets their
    // enabled state, as nothing has been reported by a data source yet.
    SetBounds(0, 0, 240, 25);
    layout();
    syncButtons();
}

// Bit i stands for button i, and unknown bits are masked off. Hidden buttons stay in the array, so
// syncButtons can go on setting them without a check.
void TDBNavigator::SetVisibleButtons(TNavButtonSet b) {
    visible_ = b & nbAllButtons;
    for (int i = nbFirst; i <= nbCancel; ++i) buttons_[i]->SetVisible((visible_ >> i) & 1);
    layout();
}

// Hints go by position. An empty one brings back the default text, entries past the last button
// are ignored, and buttons beyond the end of a short list keep the hint they have.
void TDBNavigator::SetHints(const std::vector<std::string>& hints) {
    for (size_t i = 0; i < hints.size() && i <= nbCancel; ++i)
        buttons_[i]->SetHint(hints[i].empty() ? std::string(kNavHint[i]) : hints[i]);
}

void TDBNavigator::Resized() {
    TPanel::Resized();
    layout();
}

void TDBNavigator::layout() {
    // A resize may come before the constructor has made the buttons.
    if (!buttons_[0]) return;
    int n = 0;
    for (int i = nbFirst; i <= nbCancel; ++i) n += (visible_ >> i) & 1;
    // With no visible button the division below would be by zero.
    if (n == 0) return;
    // Whole pixels are shared out: 240 over 9 buttons gives 26 each, so eight take 208 and the
    // last gets the remaining 32, leaving no gap at the right edge.
    int w = Width() / n, x = 0, k = 0;
    for (int i = nbFirst; i <= nbCancel; ++i) {
        if (!((visible_ >> i) & 1)) continue;
        int bw = ++k == n ? Width() - x : w;   // the last takes the rest
        buttons_[i]->SetBounds(x, 0, bw, Height());
        x += bw;
    }
}

// Works out the enabled state from the data set on each notice. Bof, Eof and IsEmpty are asked
// only of an open set. Moving needs a set that isn't being edited, Post and Cancel need one that
// is, and Delete stays enabled during an edit.
void TDBNavigator::syncButtons() {
    db::TDataSet* ds = link_.DataSet();
    bool active = ds && ds->Active();
    bool editing = link_.Editing();
    bool canModify = active && ds->CanModify();
    bool browse = active && !editing;
    bool bof = active && ds->Bof(), eof = active && ds->Eof();
    bool empty = active && ds->IsEmpty();
    buttons_[nbFirst]->SetEnabled(browse && !bof);
    buttons_[nbPrior]->SetEnabled(browse && !bof);
    buttons_[nbNext]->SetEnabled(browse && !eof);
    buttons_[nbLast]->SetEnabled(browse && !eof);
    buttons_[nbInsert]->SetEnabled(canModify && !editing);
    buttons_[nbDelete]->SetEnabled(canModify && !empty);
    buttons_[nbEdit]->SetEnabled(canModify && browse && !empty);
    buttons_[nbPost]->SetEnabled(canModify && editing);
    buttons_[nbCancel]->SetEnabled(canModify && editing);
}

// BeforeAction may change the state of the data set or stop the action by raising, so the buttons
// are worked out again before the enabled check. A call for a disabled button does nothing to the
// data set but still raises OnClick. If the action itself raises, OnClick is not reached.
void TDBNavigator::BtnClick(TNavigateBtn b) {
    if (BeforeAction) BeforeAction(this, b);
    db::TDataSet* ds = link_.DataSet();
    syncButtons();
    if (ds && buttons_[b]->Enabled()) {
        switch (b) {
        case nbFirst: ds->First(); break;
        case nbPrior: ds->Prior(); break;
        case nbNext: ds->Next(); break;
        case nbLast: ds->Last(); break;
        case nbInsert: ds->Insert(); break;
        case nbEdit: ds->Edit(); break;
        case nbPost: ds->Post(); break;
        case nbCancel: ds->Cancel(); break;
        // With ConfirmDelete off the question is skipped altogether. Otherwise an answer other
        // than OK leaves the record alone.
        case nbDelete:
            if (!ConfirmDelete || MessageDlg("Excluir o registro?", mtConfirmation, mbOKCancel) == mrOk) ds->Delete();
            break;
        }
    }
    if (OnClick) OnClick(this, b);
}

}  // namespace ui
