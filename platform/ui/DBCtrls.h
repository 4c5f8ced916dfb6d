#pragma once
// Data-aware controls: each shows one field of the current record of a data
// source (db::TDataSource) and writes the user's changes back into it.
//
// - The field's display text shows; the edit text (EditFormat) while the
//   control has focus.
// - Typing puts the set into edit when the source's AutoEdit is on (or the
//   set is already editing); a read-only control, field or set, or a
//   source without AutoEdit in browse state, refuses the typing.
// - Text typed into edits reaches the field when focus leaves the control
//   or when the set posts (TDataSet::UpdateRecord); check boxes, radio
//   groups, combo picks and lookups write at once.
// - In float, currency and BCD fields "," and "." both type the decimal
//   separator ",".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

// True for the field types that hold a number with decimals (shown on the
// right). A "," or "." typed into them is the decimal separator
// (rtl::TypeNumberKey); the field reads the text as the screens show numbers
// (rtl::TypedToCurr).
bool IsDecimalField(const db::TField* f);
// Writes what the user typed into the field (empty text clears a field that
// holds no text). A number the field cannot read is refused naming it as the
// window shows it (campo; the field's display label when empty).
// A "-" is refused so too unless the field's control takes a negative.
// (A refusal quotes digitado, what the user's keys typed, when given.)
void SetTypedText(db::TField& f, const std::string& text, std::string_view campo = {}, bool negativo = false,
                  std::string_view digitado = {});

// Ties a control to one field of a data source.
class TFieldDataLink : public db::TDataLink {
public:
    TFieldDataLink() = default;
    TFieldDataLink(const TFieldDataLink&) = delete;
    TFieldDataLink& operator=(const TFieldDataLink&) = delete;
    ~TFieldDataLink() override;

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* s);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string_view name);
    // The field while the set is open and has it; null otherwise.
    db::TField* Field() const { return field_; }
    db::TDataSet* DataSet() const { return source_ ? source_->DataSet() : nullptr; }
    bool Active() const { return DataSet() && DataSet()->Active(); }
    bool Editing() const;

    // The control's own read-only flag.
    bool ReadOnly = false;
    // The field could be changed (control, field and set allow it).
    bool CanModify() const;
    // The user may type now: CanModify and (editing, or AutoEdit).
    bool CanEdit() const;
    // Puts the set into edit when allowed; true when it is editing.
    bool Edit();
    // Edit, showing the field's value again (OnDataChange) when refused or
    // when the set raises.
    bool EditOrShow();
    // The control holds a value the field does not have yet.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Drops the pending value and shows the field's.
    void Reset();
    // Writes a pending value (OnUpdateData) into the field.
    void UpdateRecord() override;

    // The field's value to show changed (or another record, or the field).
    std::function<void()> OnDataChange;
    // The set's state or the link's field changed (read-only state to redo).
    std::function<void()> OnEditingChange;
    // Write the control's value into Field().
    std::function<void()> OnUpdateData;

    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled() override { dataChange(); }
    void RecordChanged(db::TField* f) override;
    void StateChanged() override;
    void DataSourceFreed() override;

private:
    void bind();
    void dataChange();
    db::TDataSource* source_ = nullptr;
    std::string fieldName_;
    db::TField* field_ = nullptr;
    bool modified_ = false;
    bool writing_ = false;
    int changesWhileWriting_ = 0;   // the write's own change, and any a handler made after it
};

namespace detail {
// A control bound to one field: its data source, field name and link.
template <class Base>
class TFieldControl : public Base {
public:
    explicit TFieldControl(TComponent* AOwner) : Base(AOwner) {}
    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* s) { link_.SetDataSource(s); }
    const std::string& DataField() const { return link_.FieldName(); }
    void SetDataField(std::string_view name) { link_.SetFieldName(name); }
    db::TField* Field() const { return link_.Field(); }
    // The control's own read-only flag (the field's and the set's add to it).
    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool r) { link_.ReadOnly = r; }
    TFieldDataLink& DataLink() { return link_; }

protected:
    TFieldDataLink link_;
};

// The data side shared by the data-aware edits (edit, memo, combo box).
template <class Base>
class TDBTextControl : public TFieldControl<Base> {
protected:
    using TFieldControl<Base>::link_;

public:
    explicit TDBTextControl(TComponent* AOwner) : TFieldControl<Base>(AOwner) {
        link_.OnDataChange = [this] { showField(); };
        link_.OnEditingChange = [this] { syncReadOnly(); };
        link_.OnUpdateData = [this] { writeField(); };
    }
    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool r) {
        link_.ReadOnly = r;
        syncReadOnly();
    }
    // Writes the typed value into the field now.
    void UpdateRecord() { link_.UpdateRecord(); }
    // The field's name as the window labels it, in the refusal of a text the
    // field cannot read (the field's display label when empty).
    std::string Campo;
    // Whether the field's meaning takes a negative (most money and quantities
    // do not: a "-" typed is then refused naming the field).
    bool AceitaNegativo = false;

    void DefaultKeyPress(char32_t& Key) override {
        if (Key == 27 && link_.IsModified()) {
            link_.Reset();
            Base::SelectAll();
            Key = 0;
            return;
        }
        Base::DefaultKeyPress(Key);
    }

protected:
    void TypeChar(char32_t c) override {
        if (c != U'\r' && c != U'\t') {
            // Going into edit may show the field anew (a new row of an empty
            // set with its default): what is typed then replaces the whole
            // value shown, as it replaces the selection otherwise.
            const std::string antes = Base::Text();
            const int inicio = Base::SelStart(), tamanho = Base::SelLength();
            if (!startEdit()) return;
            if (Base::Text() != antes) {
                Base::SelectAll();
            } else {
                Base::SetSelStart(inicio);
                Base::SetSelLength(tamanho);
            }
        }
        Base::TypeChar(c);
    }
    void DeleteChars(bool forward) override {
        if (!startEdit()) return;
        Base::DeleteChars(forward);
    }
    void Change() override {
        if (!loading_ && link_.Field()) {
            // Text set natively (the window system's editing) arrives here.
            if (!link_.Editing() && !startEdit()) {
                showField();
                return;
            }
            link_.Modified();
        }
        Base::Change();
    }
    void DoEnter() override {
        if (!link_.IsModified()) showField(true);
        Base::DoEnter();
    }
    void DoExit() override {
        // An invalid value keeps focus here (the error propagates).
        link_.UpdateRecord();
        showField(false);
        Base::DoExit();
    }
    virtual std::string fieldText(db::TField& f, bool editing) const {
        return editing ? f.Text() : f.DisplayText();
    }
    virtual void setFieldText(db::TField& f, const std::string& text) {
        SetTypedText(f, text, Campo, AceitaNegativo, Base::TypedText());
    }
    void showField() { showField(Base::Focused()); }
    void showField(bool editing) {
        loading_ = true;
        try {
            db::TField* f = link_.Field();
            std::string t = f ? fieldText(*f, editing && link_.CanEdit()) : std::string();
            if (t != Base::Text()) Base::SetText(t);
        } catch (...) {
            loading_ = false;
            throw;
        }
        loading_ = false;
        syncReadOnly();
    }
    void writeField() {
        if (db::TField* f = link_.Field()) setFieldText(*f, Base::Text());
    }
    bool startEdit() {
        if (!link_.Field()) return !link_.ReadOnly;
        return link_.CanEdit() && link_.EditOrShow();
    }
    void syncReadOnly() {
        bool ro = link_.ReadOnly || (link_.Field() && !link_.CanEdit());
        if (ro != Base::ReadOnly()) Base::SetReadOnly(ro);
    }
    bool loading_ = false;
};
}  // namespace detail

class TDBEdit : public detail::TDBTextControl<TEdit> {
public:
    explicit TDBEdit(TComponent* AOwner = nullptr) : TDBTextControl(AOwner) {}

protected:
    // A field with decimals takes "," and "." as its decimal separator.
    bool NumberKeys() const override { return IsDecimalField(Field()); }
};

// An integer field in a spin edit: digits typed, Up and Down (and the
// arrows of its window) step the value while the field can be edited.
class TDBSpinEdit : public detail::TDBTextControl<TSpinEdit> {
public:
    explicit TDBSpinEdit(TComponent* AOwner = nullptr) : TDBTextControl(AOwner) { TCustomEdit::SetText(""); }

protected:
    // The field's own text stays (a null field shows empty, not 0).
    void DoExit() override {
        link_.UpdateRecord();
        showField(false);
        TCustomEdit::DoExit();
    }
};

// Shows and edits a text (memo) field, line breaks kept.
class TDBMemo : public detail::TDBTextControl<TMemo> {
public:
    explicit TDBMemo(TComponent* AOwner = nullptr) : TDBTextControl(AOwner) {}

protected:
    std::string fieldText(db::TField& f, bool) const override { return f.AsString(); }
    void setFieldText(db::TField& f, const std::string& text) override { f.SetAsString(text); }
};

// An edit with a list of texts to pick from; the field stores the text.
class TDBComboBox : public detail::TDBTextControl<TComboBox> {
public:
    explicit TDBComboBox(TComponent* AOwner = nullptr);
    // A picked item is written into the field at once.
    void Click() override;
};

// A check box over a field: checked when the field's text is one of the
// ";"-separated ValueChecked texts (any case), unchecked for ValueUnchecked,
// grayed otherwise (null included). Boolean fields need no values. A toggle
// stores the first of ValueChecked or ValueUnchecked.
class TDBCheckBox : public detail::TFieldControl<TCheckBox> {
public:
    explicit TDBCheckBox(TComponent* AOwner = nullptr);
    std::string ValueChecked = "True";
    std::string ValueUnchecked = "False";
    void Click() override;

private:
    void showField();
    bool loading_ = false;
};

// A radio group over a field: item i stands for Values[i] (the item's own
// text when Values has no entry for it); a value in no item checks none.
class TDBRadioGroup : public detail::TFieldControl<TRadioGroup> {
public:
    explicit TDBRadioGroup(TComponent* AOwner = nullptr);
    rtl::TStringList& Values() { return values_; }
    // The stored value of the checked item ("" when none).
    std::string Value() const;
    void Click() override;
    TNotifyEvent OnChange;

private:
    std::string valueOf(int i) const;
    void showField();
    rtl::TStringList values_;
    bool loading_ = false;
};

// A drop-down list over a field whose items are captions: item i stands for
// Values[i] (the item's own text when Values has no entry for it), as a radio
// group does; a value in no item selects none. An item stored as "" stands
// for a null field.
class TDBValueComboBox : public detail::TFieldControl<TComboBox> {
public:
    explicit TDBValueComboBox(TComponent* AOwner = nullptr);
    rtl::TStringList& Values() { return values_; }
    // The stored value of the selected item ("" when none).
    std::string Value() const;

protected:
    void Change() override;
    void Click() override;
    void TypeChar(char32_t c) override;

private:
    std::string valueOf(int i) const;
    void showField();
    void choose();
    rtl::TStringList values_;
    bool loading_ = false;
};

// Picks the key of a row of another data set: the list shows ListField of
// ListSource's rows; the chosen row's KeyField is stored in DataField.
class TDBLookupComboBox : public detail::TFieldControl<TComboBox> {
public:
    explicit TDBLookupComboBox(TComponent* AOwner = nullptr);
    ~TDBLookupComboBox() override;
    db::TDataSource* ListSource() const { return list_.source; }
    void SetListSource(db::TDataSource* s);
    const std::string& KeyField() const { return keyField_; }
    void SetKeyField(std::string_view n);
    // The first of several names separated by ";" is shown.
    const std::string& ListField() const { return listField_; }
    void SetListField(std::string_view n);
    // The key of the chosen row (Null when none).
    rtl::Variant KeyValue() const;
    void SetKeyValue(const rtl::Variant& v);
    // Re-reads the rows of the list source.
    void RefreshList();

protected:
    void Change() override;
    void TypeChar(char32_t c) override;
    void Click() override;

private:
    struct ListLink : db::TDataLink {
        TDBLookupComboBox* owner = nullptr;
        db::TDataSource* source = nullptr;
        void ActiveChanged() override { owner->RefreshList(); }
        void DataSetChanged() override { owner->RefreshList(); }
        void DataSourceFreed() override { source = nullptr; owner->RefreshList(); }
    };
    void showField();
    void choose();
    ListLink list_;
    std::string keyField_, listField_;
    std::vector<rtl::Variant> keys_;
    bool loading_ = false;
};

// Shows a field's display text.
class TDBText : public detail::TFieldControl<TLabel> {
public:
    explicit TDBText(TComponent* AOwner = nullptr);
};

// Shows the picture stored in a blob field (PNG, JPEG, BMP, GIF); a value
// that is no picture shows nothing. LoadPicture stores a picture's bytes.
class TDBImage : public detail::TFieldControl<TImage> {
public:
    explicit TDBImage(TComponent* AOwner = nullptr);
    // Puts the set into edit (when allowed) and stores the bytes; false when
    // refused. EInvalidGraphic for bytes that are no picture.
    bool LoadPicture(std::string bytes);

private:
    void showField();
};

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel };
using TNavButtonSet = unsigned;   // bits 1 << TNavigateBtn
constexpr TNavButtonSet nbAllButtons = (1u << (nbCancel + 1)) - 1;
using TNavClickEvent = std::function<void(TObject* Sender, TNavigateBtn Button)>;

// Buttons that move through a data source's set and edit it; each is
// enabled when its action makes sense in the set's state.
class TDBNavigator : public TPanel {
public:
    explicit TDBNavigator(TComponent* AOwner = nullptr);
    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* s) { link_.SetDataSource(s); }
    TNavButtonSet VisibleButtons() const { return visible_; }
    void SetVisibleButtons(TNavButtonSet b);
    // One hint per button, in TNavigateBtn order (empty keeps the default).
    void SetHints(const std::vector<std::string>& hints);
    // Asks "Excluir o registro?" before deleting.
    bool ConfirmDelete = true;
    TSpeedButton* Button(TNavigateBtn b) const { return buttons_[b]; }
    // Runs a button's action (what a click does): BeforeAction, the action
    // (when the button is enabled), OnClick.
    void BtnClick(TNavigateBtn b);
    TNavClickEvent BeforeAction;
    TNavClickEvent OnClick;

protected:
    void Resized() override;

private:
    void layout();
    void syncButtons();
    TFieldDataLink link_;
    TSpeedButton* buttons_[nbCancel + 1] = {};
    TNavButtonSet visible_ = nbAllButtons;
};

}  // namespace ui
