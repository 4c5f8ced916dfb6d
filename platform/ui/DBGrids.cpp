/*
 * Shows a data set as a grid of columns and rows, and turns keys, clicks and typed text into moves
 * and edits on that set. Notices from the data source come in through the nested Link, whose
 * handlers rebuild default columns, close the cell editor or prune the selection. Typed text
 * gathers in editorText_ and editorKeys_ and reaches the field in UpdateCell, so code that moves
 * the row or column calls that first. The editor works on the cell at the set's current row and
 * selectedIndex_. Other rows are read by pointing the set at them for a moment through RowReader.
 */
#include "platform/ui/DBGrids.h"

#include <algorithm>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/DBCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"

namespace ui {

using db::TDataSetState;
using db::TField;

namespace {
// Makes the fields read one row of the set for as long as it lives.
class RowReader {
public:
    RowReader(db::TDataSet* ds, int row) : ds_(ds) { if (ds_) ds_->SetDisplayRow(row); }
    // Passes -1 rather than a remembered row, so an inner reader on the same set would end the
    // outer one's reading too.
    ~RowReader() { if (ds_) ds_->SetDisplayRow(-1); }
    // Not copyable: a copy's destructor would end the reading while the first reader was still in
    // use.
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

private:
    db::TDataSet* ds_;
};
}  // namespace

// Turns data link notices into calls on the grid that owns it. UpdateRecord is the one that asks
// for text still held in the editor.
struct TDBGrid::Link : db::TDataLink {
    explicit Link(TDBGrid& g) : grid(g) {}
    TDBGrid& grid;
    void ActiveChanged() override { grid.LinkActiveChanged(); }
    void DataSetChanged() override { grid.LinkDataChanged(); }
    void DataSetScrolled() override { grid.LinkScrolled(); }
    void RecordChanged(TField*) override { grid.Changed(TProp::Items); }
    void StateChanged() override { grid.LinkStateChanged(); }
    void UpdateRecord() override { grid.UpdateCell(); }
    void DataSourceFreed() override {
        // The pointer goes first, so that neither the refresh below nor the grid's destructor
        // reaches for the freed source.
        grid.source_ = nullptr;
        grid.LinkActiveChanged();
    }
};

// ---------------------------------------------------------------- TColumn

void TColumn::SetFieldName(std::string_view n) {
    fieldName_ = std::string(n);
    grid_->ColumnsChanged();
}

// Looks the field up by name on each call and keeps no pointer, so the result follows the set as
// it opens, closes or is replaced. Null without a set, with a closed one, with no field name or
// when the set has no such field; callers must check.
TField* TColumn::Field() const {
    db::TDataSet* ds = grid_->DataSet();
    return ds && ds->Active() && !fieldName_.empty() ? ds->FindField(fieldName_) : nullptr;
}

std::string TColumn::TitleCaption() const {
    if (!Title.Caption.empty()) return Title.Caption;
    // A closed set's fields keep their labels: a grid shown before its set
    // opens is titled as well.
    db::TDataSet* ds = grid_->DataSet();
    if (TField* f = ds && !fieldName_.empty() ? ds->FindField(fieldName_) : nullptr) return f->DisplayLabel();
    return fieldName_;
}

// An alignment set by hand wins, even over a later change of field. Otherwise integer and decimal
// fields go right, and the rest, as well as a column without a field, go left.
TAlignment TColumn::Alignment() const {
    if (alignmentSet_) return alignment_;
    TField* f = Field();
    if (!f) return taLeftJustify;
    switch (f->DataType()) {
    case db::TFieldType::ftSmallint:
    case db::TFieldType::ftInteger:
    case db::TFieldType::ftLargeint: return taRightJustify;
    default: return IsDecimalField(f) ? taRightJustify : taLeftJustify;
    }
}

void TColumn::SetAlignment(TAlignment a) {
    alignment_ = a;
    alignmentSet_ = true;
    grid_->ColumnsChanged();
}

void TColumn::SetWidth(int w) {
    width_ = std::max(0, w);
    grid_->ColumnsChanged();
}

void TColumn::SetVisible(bool v) {
    visible_ = v;
    grid_->ColumnsChanged();
}

int TColumn::Index() const {
    const TDBGridColumns& cs = grid_->Columns();
    for (int i = 0; i < cs.Count(); ++i)
        if (cs[i] == this) return i;
    return -1;
}

// --------------------------------------------------------- TDBGridColumns

TColumn* TDBGridColumns::Add() {
    // The first column added by hand drops the default ones, so TColumn pointers taken from the
    // default list are dead after this. Later calls append.
    if (!customized_) list_.clear();
    customized_ = true;
    list_.push_back(std::make_unique<TColumn>(grid_));
    grid_.ColumnsChanged();
    return list_.back().get();
}

void TDBGridColumns::Clear() {
    list_.clear();
    // Must be reset before LinkActiveChanged, which rebuilds the default columns only while
    // customized_ is false. That call also closes the editor and empties the row selection.
    customized_ = false;
    grid_.LinkActiveChanged();
}

// ---------------------------------------------------------- TBookmarkList

bool TBookmarkList::Contains(db::TBookmark b) const {
    // A null bookmark stands for no row and is never found.
    return b && std::find(list_.begin(), list_.end(), b) != list_.end();
}

bool TBookmarkList::CurrentRowSelected() const {
    db::TDataSet* ds = grid_.DataSet();
    return ds && ds->Active() && Contains(ds->GetBookmark());
}

void TBookmarkList::SetCurrentRowSelected(bool s) {
    db::TDataSet* ds = grid_.DataSet();
    if (ds && ds->Active()) set(ds->GetBookmark(), s);
}

// Keeps each bookmark in the list at most once, and ignores a null one. Selection is raised even
// if the list ends up the same.
void TBookmarkList::set(db::TBookmark b, bool s) {
    if (!b) return;
    auto it = std::find(list_.begin(), list_.end(), b);
    if (s && it == list_.end()) list_.push_back(b);
    if (!s && it != list_.end()) list_.erase(it);
    grid_.Changed(TProp::Selection);
}

void TBookmarkList::Clear() {
    if (list_.empty()) return;
    list_.clear();
    grid_.Changed(TProp::Selection);
}

// ---------------------------------------------------------------- TDBGrid

TDBGrid::TDBGrid(TComponent* AOwner)
    : TWinControl(AOwner), link_(std::make_unique<Link>(*this)), columns_(*this), selectedRows_(*this) {
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
}

TDBGrid::~TDBGrid() {
    // The source must let go of the link before link_ is destroyed, or it would go on notifying a
    // dead object.
    if (source_) source_->RemoveLink(link_.get());
}

void TDBGrid::SetDataSource(db::TDataSource* s) {
    if (s == source_) return;
    // Leaves the old source before joining the new one, so the link hangs on one source at a time.
    // LinkActiveChanged then discards what belonged to the old set: columns built from it,
    // bookmarks and the open editor.
    if (source_) source_->RemoveLink(link_.get());
    source_ = s;
    if (source_) source_->AddLink(link_.get());
    LinkActiveChanged();
}

void TDBGrid::SetOptions(TDBGridOptions o) {
    options_ = o;
    // Closes the editor without UpdateCell, so text typed but not yet stored is dropped.
    if (options_ & dgRowSelect) editorMode_ = false;
    if (!(options_ & dgMultiSelect)) selectedRows_.list_.clear();
    Changed(TProp::Style);
}

void TDBGrid::SetReadOnly(bool r) {
    readOnly_ = r;
    if (r) editorMode_ = false;
    Changed(TProp::ReadOnly);
}

// Rebuilds the list with one column per visible field, in field order. Columns added by hand are
// left alone, and a missing or closed set leaves the list empty.
void TDBGrid::buildDefaultColumns() {
    if (columns_.customized_) return;
    columns_.list_.clear();
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    for (TField* f : ds->Fields()) {
        if (!f->Visible) continue;
        auto c = std::make_unique<TColumn>(*this);
        // Writes the members directly: SetFieldName and SetWidth would raise ColumnsChanged for
        // each column while the list is half built.
        c->fieldName_ = f->FieldName();
        // Seven pixels a character plus four: a DisplayWidth of 10 gives 74. With zero or less the
        // column keeps its initial width.
        if (f->DisplayWidth > 0) c->width_ = f->DisplayWidth * 7 + 4;
        columns_.list_.push_back(std::move(c));
    }
}

void TDBGrid::ColumnsChanged() {
    // Pulls the selected index back when the list shrinks: index 4 with three columns left becomes
    // 2. With no columns it becomes 0, so an index of 0 does not prove that a column exists and
    // users still compare it with Count().
    if (selectedIndex_ >= columns_.Count()) selectedIndex_ = std::max(0, columns_.Count() - 1);
    Changed(TProp::Columns);
}

// Starts afresh after the set opens, closes or is swapped. The bookmarks and the anchor row refer
// to the former rows, so they go before anything is redrawn.
void TDBGrid::LinkActiveChanged() {
    editorMode_ = false;
    selectedRows_.list_.clear();
    anchorRow_ = -1;
    buildDefaultColumns();
    selectedIndex_ = std::clamp(selectedIndex_, 0, std::max(0, columns_.Count() - 1));
    ColumnsChanged();
    Changed(TProp::Items);
}

void TDBGrid::LinkDataChanged() {
    db::TDataSet* ds = DataSet();
    // While the set is in edit or insert the editor stays open, so a data notice in the middle of
    // typing does not lose the text.
    if (!ds || (ds->State() != TDataSetState::dsEdit && ds->State() != TDataSetState::dsInsert)) {
        editorMode_ = false;
        editorModified_ = false;
    }
    // Deleted rows leave the selection.
    auto& sel = selectedRows_.list_;
    if (ds && !sel.empty())
        sel.erase(std::remove_if(sel.begin(), sel.end(), [ds](db::TBookmark b) { return !ds->BookmarkValid(b); }),
                  sel.end());
    Changed(TProp::Items);
    Changed(TProp::Selection);
}

// The text belonged to the row just left, so it is dropped here, not stored. Code that moves the
// set must call UpdateCell beforehand, as moveToRow and walkEnter do.
void TDBGrid::LinkScrolled() {
    editorMode_ = false;
    editorModified_ = false;
    Changed(TProp::Items);
    Changed(TProp::Selection);
}

void TDBGrid::LinkStateChanged() {
    db::TDataSet* ds = DataSet();
    if (!ds || (ds->State() != TDataSetState::dsEdit && ds->State() != TDataSetState::dsInsert)) {
        editorMode_ = false;
        editorModified_ = false;
    }
    Changed(TProp::Items);
}

int TDBGrid::RowCount() const {
    db::TDataSet* ds = DataSet();
    return ds ? ds->DisplayRowCount() : 0;
}

int TDBGrid::Row() const {
    db::TDataSet* ds = DataSet();
    return ds ? ds->DisplayRow() : -1;
}

bool TDBGrid::RowSelected(int row) const {
    db::TDataSet* ds = DataSet();
    // The count is tested first, so with nothing selected no bookmark is fetched for the cells
    // being drawn.
    return ds && selectedRows_.Count() > 0 && selectedRows_.Contains(ds->DisplayRowBookmark(row));
}

std::string TDBGrid::CellText(int row, int col) const {
    if (col < 0 || col >= columns_.Count() || row < 0 || row >= RowCount()) return {};
    // The cell being edited shows the pending text, which the field does not hold yet.
    if (editorMode_ && row == Row() && col == selectedIndex_) return editorText_;
    TField* f = columns_[col]->Field();
    if (!f) return {};
    RowReader r(DataSet(), row);
    return f->DisplayText();
}

bool TColumn::Checked(int row) const {
    TField* f = Field();
    if (!CheckBox || !f || row < 0 || row >= grid_->RowCount()) return false;
    RowReader r(grid_->DataSet(), row);
    // Compares the field's plain string with ValueChecked exactly; any other value, an empty one
    // included, counts as unchecked.
    return f->AsString() == ValueChecked;
}

void TDBGrid::EditButtonClick() {
    if (selectedIndex_ < 0 || selectedIndex_ >= columns_.Count()) return;
    TColumn* c = columns_[selectedIndex_];
    // An automatic button exists only if the column has ButtonKeys; without them the call does
    // nothing.
    if (c->ButtonStyle == TColumn::cbsNone || (c->ButtonStyle == TColumn::cbsAuto && c->ButtonKeys.empty())) return;
    // Stores the typed text first, so the handler finds it in the field.
    UpdateCell();
    if (OnEditButtonClick) OnEditButtonClick(this);
}

bool TDBGrid::ToggleCheckBox() {
    if (selectedIndex_ < 0 || selectedIndex_ >= columns_.Count() || !columns_[selectedIndex_]->CheckBox) return false;
    TColumn* c = columns_[selectedIndex_];
    // Puts the set into edit if needed. Success also means that the column has a field, which is
    // why f is used below without a test.
    if (!startEditor()) return false;
    TField* f = c->Field();
    // Whatever is not ValueChecked turns into it, so a blank field becomes checked on the first
    // toggle.
    f->SetAsString(f->AsString() == c->ValueChecked ? c->ValueUnchecked : c->ValueChecked);
    Changed(TProp::Items);
    return true;
}

// Colours are laid in order: the column's own, then the highlight of a selected row, then the
// handler, which receives both by reference and has the last word.
void TDBGrid::CellColors(int row, int col, TColor& background, TFont& font) const {
    TColumn* c = col >= 0 && col < columns_.Count() ? columns_[col] : nullptr;
    background = c ? c->Color : Color();
    font = Font();
    if (RowSelected(row)) {
        background = clHighlight;
        font.Color = clHighlightText;
    }
    TGridDrawState st = 0;
    db::TDataSet* ds = DataSet();
    bool current = row == Row();
    if ((current && ((options_ & dgRowSelect) || col == selectedIndex_)) || RowSelected(row)) st |= gdSelected;
    if (current && col == selectedIndex_ && Focused()) st |= gdFocused;
    if (!OnGetCellColors || !ds || row < 0 || row >= RowCount()) return;
    RowReader r(ds, row);
    // Holds the row for as long as the handler runs and is -1 otherwise. The set's current row
    // does not change for this; RowReader redirects only what the fields return.
    paintRow_ = row;
    OnGetCellColors(const_cast<TDBGrid*>(this), c, st, background, font);
    paintRow_ = -1;
}

std::string TDBGrid::CellHint(int row, int col) const {
    db::TDataSet* ds = DataSet();
    if (!OnGetCellHint || !ds || row < 0 || row >= RowCount()) return {};
    TColumn* c = col >= 0 && col < columns_.Count() ? columns_[col] : nullptr;
    RowReader r(ds, row);
    paintRow_ = row;
    std::string dica = OnGetCellHint(const_cast<TDBGrid*>(this), c);
    paintRow_ = -1;
    return dica;
}

TField* TDBGrid::SelectedField() const {
    return selectedIndex_ < columns_.Count() ? columns_[selectedIndex_]->Field() : nullptr;
}

// Selects the first column that shows this field; a null field, or one without a column, changes
// nothing.
void TDBGrid::SetSelectedField(TField* f) {
    for (int i = 0; i < columns_.Count(); ++i)
        if (f && columns_[i]->Field() == f) return SetSelectedIndex(i);
}

void TDBGrid::SetSelectedIndex(int i) {
    if (i < 0 || i >= columns_.Count() || i == selectedIndex_) return;
    // Must run while selectedIndex_ still names the old column, since UpdateCell writes to
    // SelectedField(). If it throws, the selection has not moved. For the same reason OnColExit
    // sees the old index and OnColEnter the new one.
    UpdateCell();
    if (OnColExit) OnColExit(this);
    selectedIndex_ = i;
    editorMode_ = false;
    Changed(TProp::Selection);
    if (OnColEnter) OnColEnter(this);
}

bool TDBGrid::CanEditCell() const {
    if (!(options_ & dgEditing) || (options_ & dgRowSelect) || readOnly_) return false;
    if (selectedIndex_ >= columns_.Count() || columns_[selectedIndex_]->ReadOnly) return false;
    TField* f = SelectedField();
    db::TDataSet* ds = DataSet();
    // A field can only come from an open set, so ds is not null once f has passed.
    if (!f || f->ReadOnly || f->Calculated() || !ds->CanModify()) return false;
    bool editing = ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert;
    // A set that is merely browsing can be edited only if the source allows AutoEdit; one already
    // in edit or insert does not need it.
    return editing || source_->AutoEdit;
}

// Brings the set into an editing state but leaves editorMode_ alone, so ToggleCheckBox can use it
// without opening a text editor.
bool TDBGrid::startEditor() {
    if (!CanEditCell()) return false;
    db::TDataSet* ds = DataSet();
    if (ds->State() != TDataSetState::dsEdit && ds->State() != TDataSetState::dsInsert) ds->Edit();
    return true;
}

void TDBGrid::SetEditorMode(bool on) {
    if (on == editorMode_) return;
    if (!on) {
        // Switching off stores the text; dropping it is left to Escape.
        UpdateCell();
        return;
    }
    // The editor's fields are filled only after this succeeds, so a refusal leaves them untouched.
    if (!startEditor()) return;
    editorText_ = SelectedField()->Text();
    editorKeys_ = editorText_;
    editorMode_ = true;
    editorModified_ = false;
    Changed(TProp::Items);
}

// Opens the editor, fills it and stores the value in one call. False means that the cell cannot be
// edited.
bool TDBGrid::SetCellText(std::string_view text) {
    if (!startEditor()) return false;
    // Into a number's cell the text goes as its keys would type it.
    editorText_ = IsDecimalField(SelectedField()) ? rtl::TypedKeyByKey(text) : std::string(text);
    editorKeys_ = std::string(text);
    editorMode_ = true;
    editorModified_ = true;
    UpdateCell();
    return true;
}

void TDBGrid::UpdateCell() {
    if (!editorMode_) return;
    TField* f = SelectedField();
    db::TDataSet* ds = DataSet();
    // (Text typed for an edit that has since ended is dropped.)
    const bool editando = ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
    // An editor opened but left untouched closes without writing, so the field is not assigned its
    // own text.
    if (editorModified_ && f && editando) {
        // A value the field refuses keeps the editor open with the text; a
        // number it cannot read is refused naming the column's title.
        const TColumn* col = selectedIndex_ >= 0 && selectedIndex_ < columns_.Count() ? columns_[selectedIndex_] : nullptr;
        SetTypedText(*f, editorText_, col ? std::string_view(col->Title.Caption) : std::string_view(),
                     col && col->AceitaNegativo, editorKeys_);
    }
    // Reached only when SetTypedText returns; an exception from it skips these lines, and that is
    // how a refused value stays in the editor.
    editorMode_ = false;
    editorModified_ = false;
    Changed(TProp::Items);
}

void TDBGrid::typeEditor(char32_t c) {
    if (!editorMode_) {
        // Backspace on a closed editor does nothing, and is tested first so that it does not put
        // the set into edit.
        if (c == 8 || !startEditor()) return;
        editorMode_ = true;
        editorText_.clear();   // typing replaces the cell's value
        editorKeys_.clear();
    }
    // The keys as typed beside the text they make (what a refusal quotes).
    std::u32string t = rtl::ToUtf32(editorText_), k = rtl::ToUtf32(editorKeys_);
    // Backspace takes one character off both strings, so they must have the same length. When a
    // key has made them differ, as with "12" against keys "1.2", the keys start again from the
    // text.
    if (k.size() != t.size()) k = t;
    if (c == 8) {
        if (!k.empty()) k.pop_back();
    } else {
        k.push_back(c);
    }
    editorKeys_ = rtl::FromUtf32(k);
    if (c == 8) {
        if (!t.empty()) t.pop_back();
    } else if (rtl::IsNumberSeparatorKey(c) && IsDecimalField(SelectedField())) {
        // The key goes in at the end of the text, like the other characters here.
        size_t fim = t.size();
        rtl::TypeNumberKey(t, fim, c);
    } else {
        t.push_back(c);
    }
    editorText_ = rtl::FromUtf32(t);
    editorModified_ = true;
    Changed(TProp::Items);
}

void TDBGrid::moveToRow(int row) {
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    // Stores the text before the move, because LinkScrolled would throw it away.
    UpdateCell();
    int cur = Row();
    if (row == cur) return;
    if (ds->State() == TDataSetState::dsInsert || ds->State() == TDataSetState::dsEdit) ds->CheckBrowseMode();
    // Read again, since ending the edit may have changed the current row. MoveBy takes a distance:
    // from row 4 to row 7 it is 3. A target of -1, as Up gives on row 0, ends the edit but moves
    // nothing.
    cur = Row();
    if (cur >= 0 && row >= 0) ds->MoveBy(row - cur);
}

// Looks from the neighbour of from in direction dir, skipping hidden columns and, if editable is
// set, those that take no input. From -1 with dir 1 it starts at the first column, from Count()
// with dir -1 at the last. Returns -1 if none is left.
int TDBGrid::nextColumn(int from, int dir, bool editable) const {
    for (int i = from + dir; i >= 0 && i < columns_.Count(); i += dir) {
        TColumn* c = columns_[i];
        if (!c->Visible()) continue;
        if (editable) {
            TField* f = c->Field();
            if (c->ReadOnly || !f || f->ReadOnly || f->Calculated()) continue;
        }
        return i;
    }
    return -1;
}

// Enter goes to the next column that takes input, then to the next row. With three columns of
// which the middle one is read-only, it goes from 0 to 2, and from 2 to column 0 of the following
// row.
void TDBGrid::walkEnter() {
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    UpdateCell();
    bool editable = (options_ & dgEditing) && !readOnly_ && ds->CanModify();
    int next = nextColumn(selectedIndex_, 1, editable);
    if (next >= 0) return SetSelectedIndex(next);
    // From the last column: the row is done; on to the next one.
    if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) ds->Post();
    ds->Next();
    // Eof after Next means that there was no further row, so a new one is begun, provided the grid
    // and the source allow editing.
    if (ds->Eof() && editable && source_->AutoEdit) ds->Append();
    int first = nextColumn(-1, 1, editable);
    // With no column open to input, the first visible one is taken.
    if (first < 0) first = nextColumn(-1, 1, false);
    if (first >= 0) SetSelectedIndex(first);
}

// Escape is claimed only while there is an editor or an edit to cancel, and Tab only with dgTabs;
// otherwise the answer is false.
bool TDBGrid::WantsKey(TKey Key, TShiftState Shift) const {
    (void)Shift;
    if (Key == VK_RETURN) return true;
    if (Key == VK_TAB) return (options_ & dgTabs) != 0;
    if (Key == VK_ESCAPE) {
        db::TDataSet* ds = DataSet();
        return editorMode_ || (ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert));
    }
    return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_PRIOR ||
           Key == VK_NEXT || Key == VK_HOME || Key == VK_END;
}

// Key set to 0 marks the key as used. Cases that break reach the line at the end that does so;
// those that return early leave the key as it was.
void TDBGrid::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    // The column's own button keys come before the grid's use of the same key, but only without
    // Shift, Ctrl or the like.
    if (selectedIndex_ >= 0 && selectedIndex_ < columns_.Count() && Shift == 0) {
        const std::vector<TKey>& teclas = columns_[selectedIndex_]->ButtonKeys;
        if (std::find(teclas.begin(), teclas.end(), Key) != teclas.end()) {
            Key = 0;
            EditButtonClick();
            return;
        }
    }
    bool ctrl = Shift & ssCtrl;
    // A paste (Ctrl+V, Shift+Insert) types the clipboard's first line into
    // the cell as its keys would, so that a number pasted reads as typed
    // ("1.250" into a weight is 1,25).
    if ((Shift == ssCtrl && Key == 'V') || (Shift == ssShift && Key == VK_INSERT)) {
        Key = 0;
        if (!CanEditCell()) return;
        const std::u32string texto = rtl::ToUtf32(Clipboard().TextoColado());
        for (char32_t c : texto) {
            // A tab ends the paste as a line break does; other control characters are skipped. As
            // typeEditor does the work, an open editor is added to and a closed one has its value
            // replaced.
            if (c == U'\r' || c == U'\n' || c == U'\t') break;
            if (c >= 32) typeEditor(c);
        }
        return;
    }
    int cur = Row();
    switch (Key) {
    case VK_UP: moveToRow(cur - 1); break;
    case VK_DOWN: moveToRow(cur + 1); break;
    case VK_PRIOR: moveToRow(std::max(0, cur - 10)); break;
    // Ten rows a page, kept within the set: with 14 rows, from row 8 it goes to 13 and not 18. An
    // empty set gives -1, which moveToRow does not move to.
    case VK_NEXT: moveToRow(std::min(RowCount() - 1, cur + 10)); break;
    case VK_HOME:
        if (ctrl) {
            // First and Last move the set without moveToRow, so the text is stored and the edit
            // ended here.
            UpdateCell();
            ds->CheckBrowseMode();
            ds->First();
        } else if (int c = nextColumn(-1, 1, false); c >= 0) {
            SetSelectedIndex(c);
        }
        break;
    case VK_END:
        if (ctrl) {
            UpdateCell();
            ds->CheckBrowseMode();
            ds->Last();
        } else if (int c = nextColumn(columns_.Count(), -1, false); c >= 0) {
            SetSelectedIndex(c);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (editorMode_) return;   // the editor moves its caret
        if (int c = nextColumn(selectedIndex_, Key == VK_LEFT ? -1 : 1, false); c >= 0) SetSelectedIndex(c);
        break;
    case VK_TAB:
        if (!(options_ & dgTabs)) return;
        if (int c = nextColumn(selectedIndex_, (Shift & ssShift) ? -1 : 1, false); c >= 0) SetSelectedIndex(c);
        break;
    case VK_RETURN: walkEnter(); break;
    case VK_ESCAPE:
        // The first Escape discards the typed text, and the next one cancels the record's edit. If
        // nothing was typed, the first already cancels it.
        if (editorMode_ && editorModified_) {
            editorMode_ = false;
            editorModified_ = false;
            Changed(TProp::Items);
        } else {
            editorMode_ = false;
            ds->Cancel();
        }
        break;
    case VK_INSERT:
        // A read-only column under the cursor does not prevent a new row; it is enough that the
        // grid and the set accept changes.
        if (!CanEditCell() && !((options_ & dgEditing) && !readOnly_ && ds->CanModify())) return;
        UpdateCell();
        ds->Insert();
        break;
    case VK_F2: SetEditorMode(!editorMode_); break;
    case VK_SPACE:
        if (!(ctrl && (options_ & dgMultiSelect))) return;
        selectedRows_.SetCurrentRowSelected(!selectedRows_.CurrentRowSelected());
        break;
    default: return;
    }
    Key = 0;
}

void TDBGrid::DefaultKeyPress(char32_t& Key) {
    // Enter, Tab and Escape are handled as key-downs, so their characters are swallowed here and
    // never typed into a cell.
    if (Key == U'\r' || Key == U'\t' || Key == 27 || Key == 0) {
        Key = 0;
        return;
    }
    // In a check box column any printable character toggles, not just the space, and it is used up
    // even if the toggle is refused.
    if (Key >= 32 && selectedIndex_ >= 0 && selectedIndex_ < columns_.Count() && columns_[selectedIndex_]->CheckBox) {
        ToggleCheckBox();
        Key = 0;
        return;
    }
    if (Key == 8 || Key >= 32) {
        typeEditor(Key);
        Key = 0;
    }
}

void TDBGrid::DoExit() {
    // The text is stored before the base class handles the exit, so what runs there finds the
    // field up to date.
    UpdateCell();
    TWinControl::DoExit();
}

void TDBGrid::CellClick(int row, int col, TShiftState shift) {
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || row < 0 || row >= RowCount()) return;
    // Taken before the moves below, which would make it true for any click. Thus the first click
    // on a check box cell selects it and the next one toggles it.
    const bool jaAtual = row == Row() && col == selectedIndex_;
    moveToRow(row);
    if (col >= 0 && col < columns_.Count()) SetSelectedIndex(col);
    if (jaAtual && col >= 0 && col < columns_.Count() && columns_[col]->CheckBox) ToggleCheckBox();
    if (options_ & dgMultiSelect) {
        if (shift & ssCtrl) {
            selectedRows_.SetCurrentRowSelected(!selectedRows_.CurrentRowSelected());
        } else if ((shift & ssShift) && anchorRow_ >= 0) {
            // The anchor may lie on either side: anchor 6 and a click on row 3 select rows 3 to 6.
            // The list is filled directly, so one notice serves the whole range.
            int from = std::min(anchorRow_, Row()), to = std::max(anchorRow_, Row());
            selectedRows_.list_.clear();
            for (int r = from; r <= to; ++r)
                if (db::TBookmark b = ds->DisplayRowBookmark(r)) selectedRows_.list_.push_back(b);
            Changed(TProp::Selection);
        } else {
            selectedRows_.list_.clear();
            selectedRows_.SetCurrentRowSelected(true);
        }
        // Shift leaves the anchor in place, so a second Shift click stretches or shrinks the range
        // from the same row.
        if (!(shift & ssShift)) anchorRow_ = Row();
    }
    // Comes last, so the handler sees the new row, column and selection.
    if (OnCellClick && col >= 0 && col < columns_.Count()) OnCellClick(this, columns_[col]);
}

void TDBGrid::TitleClick(int col) {
    if (col < 0 || col >= columns_.Count()) return;
    if (OnTitleClick) OnTitleClick(this, columns_[col]);
}

void TDBGrid::ColumnResized(int col, int width) {
    if (col < 0 || col >= columns_.Count() || !(options_ & dgColumnResize)) return;
    // SetWidth raises a negative width to 0, so the handler should read the width from the column.
    columns_[col]->SetWidth(width);
    if (OnColumnResized) OnColumnResized(this, columns_[col]);
}

}  // namespace ui
