#pragma once
// TDBGrid: the rows of a data source's set as a table, one column per field
// (or per TColumn when Columns were given). The current record is the
// current row; the selected column is SelectedIndex.
//
// - Keys: Up/Down, PageUp/PageDown, Ctrl+Home/End move the cursor; Left,
//   Right, Tab (dgTabs), Home/End pick the column; Enter writes the cell and
//   walks to the next visible, editable column, and from the last one posts
//   the row and goes to the first column of the next row (a new row is
//   appended at the end when the grid can edit); Insert inserts; Esc drops
//   the cell's typing, then cancels the row.
// - Editing (dgEditing, not ReadOnly, column and field writable, the source's
//   AutoEdit or the set already editing): typing starts the cell editor with
//   the typed character (F2 starts it with the field's text); the text goes to
//   the field when the cell is left, on Enter, or when the set posts; the
//   field reads a number as the screens show them (rtl::TypedToCurr); in a
//   field with decimals a "," or "." typed is the decimal separator
//   (rtl::TypeNumberKey).
// - Selection: dgRowSelect selects whole rows (no editing); dgMultiSelect
//   keeps SelectedRows (bookmarks): Ctrl+click toggles a row, Shift+click
//   extends from the last clicked row, a plain click selects only that row;
//   Ctrl+Space toggles the current row.
// - Cell hints: OnGetCellHint gives the text shown while the mouse rests on
//   a cell, with the fields reading that cell's row.
// - Row colours: OnGetCellColors runs for each painted cell with the fields
//   reading that cell's row (no scrolling); it may change the background and
//   the font.
// - Cell editors: a column with ButtonStyle cbsEllipsis shows a button in
//   its cell; pressing it, or one of the column's ButtonKeys (F4, F5 ...),
//   runs OnEditButtonClick with that column selected.
// - Check-box columns: a column with CheckBox set shows its field as a box,
//   checked when the field holds ValueChecked; while the cell can be edited
//   any printable key (or a click on the current cell) toggles it between
//   ValueChecked and ValueUnchecked.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Controls.h"

namespace ui {

class TDBGrid;

struct TColumnTitle {
    std::string Caption;   // empty: the field's display label
    TAlignment Alignment = taLeftJustify;
};

class TColumn {
public:
    explicit TColumn(TDBGrid& grid) : grid_(&grid) {}
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string_view n);
    // The column's field in the open set (null when none).
    db::TField* Field() const;
    TColumnTitle Title;
    // The title shown: Title.Caption, or the field's display label.
    std::string TitleCaption() const;
    int Width() const { return width_; }
    void SetWidth(int w);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Whether the column's field takes a negative typed (most money and
    // quantities do not: a "-" is then refused naming the column).
    bool AceitaNegativo = false;
    bool ReadOnly = false;
    // Numbers align right unless an alignment was given.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment a);
    TColor Color = clWindow;
    // Values offered while the cell is edited.
    rtl::TStringList PickList;
    // The cell's editor button and the keys that press it too.
    enum TButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
    TButtonStyle ButtonStyle = cbsAuto;
    std::vector<TKey> ButtonKeys;
    // Shown and edited as a check box over the values below.
    bool CheckBox = false;
    std::string ValueChecked = "S";
    std::string ValueUnchecked = "N";
    // Whether row's cell of a check-box column is checked.
    bool Checked(int row) const;
    int Index() const;
    TDBGrid& Grid() const { return *grid_; }

private:
    friend class TDBGrid;
    TDBGrid* grid_;
    std::string fieldName_;
    int width_ = 64;
    bool visible_ = true;
    bool alignmentSet_ = false;
    TAlignment alignment_ = taLeftJustify;
};

// The grid's columns. Empty (csDefault): one column per visible field of
// the open set, rebuilt when it reopens; after Add: only the columns given.
class TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid& g) : grid_(g) {}
    int Count() const { return static_cast<int>(list_.size()); }
    TColumn* Items(int i) const { return list_.at(static_cast<size_t>(i)).get(); }
    TColumn* operator[](int i) const { return Items(i); }
    TColumn* Add();
    void Clear();
    // Columns given by the program (not made from the fields).
    bool Customized() const { return customized_; }

private:
    friend class TDBGrid;
    TDBGrid& grid_;
    std::vector<std::unique_ptr<TColumn>> list_;
    bool customized_ = false;
};

// Rows chosen in a grid with dgMultiSelect, as bookmarks in choosing order.
class TBookmarkList {
public:
    int Count() const { return static_cast<int>(list_.size()); }
    db::TBookmark Items(int i) const { return list_.at(static_cast<size_t>(i)); }
    db::TBookmark operator[](int i) const { return Items(i); }
    bool Contains(db::TBookmark b) const;
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool s);
    void Clear();

private:
    friend class TDBGrid;
    explicit TBookmarkList(TDBGrid& g) : grid_(g) {}
    void set(db::TBookmark b, bool s);
    TDBGrid& grid_;
    std::vector<db::TBookmark> list_;
};

enum TDBGridOption : unsigned {
    dgEditing = 1, dgAlwaysShowEditor = 2, dgTitles = 4, dgIndicator = 8, dgColumnResize = 16,
    dgColLines = 32, dgRowLines = 64, dgTabs = 128, dgRowSelect = 256, dgAlwaysShowSelection = 512,
    dgConfirmDelete = 1024, dgCancelOnExit = 2048, dgMultiSelect = 4096
};
using TDBGridOptions = unsigned;
constexpr TDBGridOptions dgDefaultOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                                            dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit;

enum TGridDrawFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

using TDBGridColumnEvent = std::function<void(TObject* Sender, TColumn* Column)>;
using TDBGridCellHintEvent = std::function<std::string(TObject* Sender, TColumn* Column)>;
using TDBGridCellColorsEvent =
    std::function<void(TObject* Sender, TColumn* Column, TGridDrawState State, TColor& Background, TFont& Font)>;

class TDBGrid : public TWinControl {
public:
    explicit TDBGrid(TComponent* AOwner = nullptr);
    ~TDBGrid() override;

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* s);
    db::TDataSet* DataSet() const { return source_ ? source_->DataSet() : nullptr; }

    TDBGridColumns& Columns() { return columns_; }
    const TDBGridColumns& Columns() const { return columns_; }
    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions o);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r);
    TFont TitleFont;

    // The selected column (index into Columns) and its field.
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int i);
    db::TField* SelectedField() const;
    void SetSelectedField(db::TField* f);
    TBookmarkList& SelectedRows() { return selectedRows_; }

    // The rows shown (the set's records plus one being inserted) and the
    // current one (-1 without a record).
    int RowCount() const;
    int Row() const;
    // The row is among SelectedRows.
    bool RowSelected(int row) const;
    // A cell's text: the editor's text in the cell being edited, else the
    // field's display text.
    std::string CellText(int row, int col) const;
    // Background and font of a cell (OnGetCellColors applied).
    void CellColors(int row, int col, TColor& background, TFont& font) const;
    // The hint shown while the mouse rests on a cell: OnGetCellHint with the
    // fields reading that cell's row (no scrolling); empty for none.
    std::string CellHint(int row, int col) const;

    // The cell editor: on while the user types into the current cell.
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool on);
    const std::string& EditorText() const { return editorText_; }
    // The cell could be edited now (options, column, field, set, AutoEdit).
    bool CanEditCell() const;
    // Writes a text into the current cell's field (the set goes into edit),
    // a number's as typed key by key ("1.250" is 1,25); false when the cell
    // cannot be edited.
    bool SetCellText(std::string_view text);
    // Writes the editor's text into the field and ends the editor.
    void UpdateCell();

    // What the user's mouse does: a click on a cell (moves the cursor and
    // the column; with dgMultiSelect, Ctrl toggles and Shift extends), a
    // click on a title, a title border dragged to a new width.
    void CellClick(int row, int col, TShiftState shift = 0);
    void TitleClick(int col);
    void ColumnResized(int col, int width);

    TDBGridColumnEvent OnTitleClick;
    TDBGridColumnEvent OnColumnResized;
    TDBGridColumnEvent OnCellClick;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;
    TDBGridCellColorsEvent OnGetCellColors;
    TDBGridCellHintEvent OnGetCellHint;
    // Inside OnGetCellColors: the row whose cell is painted (0 the first).
    int PaintedRow() const { return paintRow_; }

    // The selected column's editor button was pressed (by the user or one
    // of its keys): OnEditButtonClick when the column has one.
    void EditButtonClick();
    TNotifyEvent OnEditButtonClick;
    // A check-box cell of the current row toggled, when it can be edited;
    // false otherwise.
    bool ToggleCheckBox();

    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    void DefaultKeyPress(char32_t& Key) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;
    void DoExit() override;

    // Data link events (kept in step with the set).
    void LinkActiveChanged();
    void LinkDataChanged();
    void LinkScrolled();
    void LinkStateChanged();
    void ColumnsChanged();

private:
    struct Link;
    void buildDefaultColumns();
    void moveToRow(int row);
    void walkEnter();
    int nextColumn(int from, int dir, bool editable) const;
    bool startEditor();
    void typeEditor(char32_t c);
    std::unique_ptr<Link> link_;
    db::TDataSource* source_ = nullptr;
    TDBGridColumns columns_;
    TBookmarkList selectedRows_;
    TDBGridOptions options_ = dgDefaultOptions;
    mutable int paintRow_ = -1;
    bool readOnly_ = false;
    int selectedIndex_ = 0;
    bool editorMode_ = false;
    bool editorModified_ = false;
    std::string editorText_;
    std::string editorKeys_;   // the keys behind editorText_, as typed
    int anchorRow_ = -1;
};

}  // namespace ui
