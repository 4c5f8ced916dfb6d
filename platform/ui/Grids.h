#pragma once
// TStringGrid: a table of texts. The first FixedRows rows are the titles;
// the body rows below them are selected one at a time (Row, Col). Columns
// listed as check-box columns draw their cells as check boxes, checked when
// the cell's text is "1".
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* AOwner = nullptr);

    int ColCount() const { return colCount_; }
    void SetColCount(int n);
    // Never below FixedRows + 1: a grid keeps one body row even when empty.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);

    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, std::string_view text);
    // Every body cell emptied (the titles stay), one body row left.
    void ClearBody();

    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    bool CheckColumn(int col) const;
    void SetCheckColumn(int col, bool on);
    bool CellChecked(int col, int row) const { return Cells(col, row) == "1"; }

    // The current cell; the row is a body row.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);

    // The user's mouse: a click selects the cell (OnSelectCell), a double
    // click runs OnDblClick too.
    void CellClick(int col, int row);
    void CellDblClick(int col, int row);
    TNotifyEvent OnSelectCell;

    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;

private:
    void resize();
    int colCount_ = 5, rowCount_ = 5, fixedRows_ = 1;
    int row_ = 1, col_ = 0;
    std::vector<std::vector<std::string>> cells_;   // [row][col]
    std::vector<int> widths_;
    std::vector<bool> checks_;
};

}  // namespace ui
