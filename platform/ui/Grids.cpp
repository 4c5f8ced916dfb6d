/*
 * Keeps the grid's texts, column widths, check-box flags and current cell in step with its row and
 * column counts. The setters for counts store the request and leave resize() to correct it, refit
 * the vectors and pull the current cell back into the body. Mouse and keyboard both end in
 * CellClick, so a selection made by the user takes one path and runs OnSelectCell, while SetRow
 * and SetCol alone do not.
 */
#include "platform/ui/Grids.h"

#include <algorithm>

namespace ui {

TStringGrid::TStringGrid(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 320, 120);
    TabStop = true;
    // The counts start at 5 but the vectors start empty; the range checks rely on the two
    // agreeing.
    resize();
}

// Restores the invariants: at least one column and one body row, vectors sized to the counts,
// current cell in the body. The counts come first because std::clamp needs its low bound not above
// its high one. With one title row, a requested count of 1 becomes 2. Shrinking drops the texts
// outside, and growing again brings back empty cells.
void TStringGrid::resize() {
    rowCount_ = std::max(rowCount_, fixedRows_ + 1);
    colCount_ = std::max(colCount_, 1);
    cells_.resize(static_cast<size_t>(rowCount_));
    for (auto& r : cells_) r.resize(static_cast<size_t>(colCount_));
    widths_.resize(static_cast<size_t>(colCount_), 64);
    checks_.resize(static_cast<size_t>(colCount_), false);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    col_ = std::clamp(col_, 0, colCount_ - 1);
    Changed(TProp::Items);
}

void TStringGrid::SetColCount(int n) {
    colCount_ = n;
    resize();
}

void TStringGrid::SetRowCount(int n) {
    rowCount_ = n;
    resize();
}

void TStringGrid::SetFixedRows(int n) {
    fixedRows_ = std::max(n, 0);
    resize();
}

std::string TStringGrid::Cells(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return {};
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCells(int col, int row, std::string_view text) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return;
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::string(text);
    Changed(TProp::Items);
}

void TStringGrid::ClearBody() {
    rowCount_ = fixedRows_ + 1;
    cells_.resize(static_cast<size_t>(rowCount_));
    // One body row is left here, and it still holds its old texts.
    for (int r = fixedRows_; r < rowCount_; ++r)
        for (auto& c : cells_[static_cast<size_t>(r)]) c.clear();
    resize();
}

int TStringGrid::ColWidths(int col) const {
    return col >= 0 && col < colCount_ ? widths_[static_cast<size_t>(col)] : 0;
}

void TStringGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= colCount_ || widths_[static_cast<size_t>(col)] == width) return;
    widths_[static_cast<size_t>(col)] = width;
    Changed(TProp::Columns);
}

bool TStringGrid::CheckColumn(int col) const {
    return col >= 0 && col < colCount_ && checks_[static_cast<size_t>(col)];
}

void TStringGrid::SetCheckColumn(int col, bool on) {
    if (col < 0 || col >= colCount_) return;
    checks_[static_cast<size_t>(col)] = on;
    Changed(TProp::Items);
}

void TStringGrid::SetRow(int row) {
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    if (row == row_) return;
    row_ = row;
    Changed(TProp::Selection);
}

void TStringGrid::SetCol(int col) {
    col = std::clamp(col, 0, colCount_ - 1);
    if (col == col_) return;
    col_ = col;
    Changed(TProp::Selection);
}

// Clicks on titles or outside the grid are ignored. The cell is made current before the event, so
// a handler reads the new Row and Col; the event runs even when the cell was already current.
void TStringGrid::CellClick(int col, int row) {
    if (row < fixedRows_ || row >= rowCount_ || col < 0 || col >= colCount_) return;
    SetRow(row);
    SetCol(col);
    if (OnSelectCell) OnSelectCell(this);
}

void TStringGrid::CellDblClick(int col, int row) {
    CellClick(col, row);
    // The row is tested again after OnSelectCell, whose handler may have removed rows.
    if (row >= fixedRows_ && row < rowCount_ && OnDblClick) OnDblClick(this);
}

void TStringGrid::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    int r = row_, c = col_;
    switch (Key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_LEFT: --c; break;
    case VK_RIGHT: ++c; break;
    case VK_HOME: r = fixedRows_; break;
    case VK_END: r = rowCount_ - 1; break;
    default: TWinControl::DefaultKeyDown(Key, Shift); return;
    }
    // At an edge the clamp gives the same cell again, and OnSelectCell still runs.
    CellClick(std::clamp(c, 0, colCount_ - 1), std::clamp(r, fixedRows_, rowCount_ - 1));
    Key = 0;
}

// Must list the same keys as the switch in DefaultKeyDown.
bool TStringGrid::WantsKey(TKey Key, TShiftState) const {
    return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_HOME || Key == VK_END;
}

}  // namespace ui
