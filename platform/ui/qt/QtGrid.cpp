// The data grid's peer: a table view over a model that reads the cells from
// the TDBGrid (which reads the rows in place). Keys go to the model through
// the backend's filter; clicks, title clicks and column resizes are passed on.
// The mouse over the cells and titles reaches the grid's mouse events in the
// grid's own layout: the indicator 12 wide, then the columns at their widths
// from the first (whatever the scrolling), so the column under the pointer
// is found from the widths. Rows are read from the set as the view scrolls
// to its end, a batch at a time.
#include <QAbstractTableModel>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/ui/DBGrids.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

namespace {

// Used both for the width of the vertical header and for the mouse points passed to the grid; the
// two must agree, or the column found from the widths is off.
constexpr int IndicatorWidth = 12;
constexpr int FetchBatch = 100;

// Two column numberings meet here. A view column is a position in cols, a grid column an index
// into Columns(): with three columns and the middle one hidden, cols is {0, 2} and view column 1
// is grid column 2. The model stores no cell values, and rows is the count last announced to the
// view.
class GridModel : public QAbstractTableModel {
public:
    // Maps the columns but leaves rows at 0, so the view is empty until the first reset().
    explicit GridModel(TDBGrid* g) : grid(g) { mapColumns(); }
    TDBGrid* grid;
    std::vector<int> cols;   // visible columns: view column -> grid column
    int rows = 0;            // rows the view knows of

    void mapColumns() {
        cols.clear();
        for (int i = 0; i < grid->Columns().Count(); ++i)
            if (grid->Columns()[i]->Visible()) cols.push_back(i);
    }
    // Columns and row count change between the begin and end calls, so the view drops its old
    // indexes together with them. It loses its current cell and selection by this, and the caller
    // has to set them again.
    void reset() {
        beginResetModel();
        mapColumns();
        rows = grid->RowCount();
        endResetModel();
    }
    // More rows to read: only while browsing (an edited or inserted row
    // keeps its place).
    bool canFetchMore(const QModelIndex& parent) const override {
        db::TDataSet* ds = grid->DataSet();
        return !parent.isValid() && ds && ds->Active() && ds->State() == db::TDataSetState::dsBrowse &&
               !ds->FetchedAll();
    }
    void fetchMore(const QModelIndex& parent) override {
        if (!canFetchMore(parent)) return;
        grid->DataSet()->FetchMore(FetchBatch);
        // The new count is asked of the grid, as a batch may bring fewer rows than requested. With
        // 200 rows known and 250 now there, rows 200 to 249 are announced; with none added, the
        // view is told nothing.
        int now = grid->RowCount();
        if (now <= rows) return;
        beginInsertRows({}, rows, now - 1);
        rows = now;
        endInsertRows();
    }
    // The reverse of cols: a grid column's place in the view, or -1 when it is hidden.
    int viewColumn(int gridCol) const {
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i] == gridCol) return static_cast<int>(i);
        return -1;
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(cols.size());
    }
    QVariant data(const QModelIndex& idx, int role) const override {
        // The row is checked against the grid's present count, not against rows, which can be
        // behind it: after a reset at 5 rows and the loss of one, row 4 gives an empty value
        // instead of a read past the end.
        if (!idx.isValid() || idx.column() >= static_cast<int>(cols.size()) || idx.row() >= grid->RowCount())
            return {};
        int col = cols[static_cast<size_t>(idx.column())];
        TColumn* column = grid->Columns()[col];
        switch (role) {
        case Qt::DisplayRole:
            // A check box column shows no text; its state comes through CheckStateRole below.
            if (column->CheckBox) return {};
            // An editor button reads as "…" at the cell's end.
            if (column->ButtonStyle == TColumn::cbsEllipsis && idx.row() == grid->Row() &&
                col == grid->SelectedIndex())
                return q(grid->CellText(idx.row(), col)) + QString::fromUtf8(" \u2026");
            return q(grid->CellText(idx.row(), col));
        case Qt::ToolTipRole: {
            const std::string dica = grid->CellHint(idx.row(), col);
            return dica.empty() ? QVariant() : QVariant(q(dica));
        }
        case Qt::CheckStateRole:
            if (!column->CheckBox) return {};
            return column->Checked(idx.row()) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole: {
            TAlignment a = grid->Columns()[col]->Alignment();
            int h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
            return h | Qt::AlignVCenter;
        }
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole: {
            // Each of the three roles asks the grid for the cell's colours and font again and
            // picks its part. An invalid value leaves that part to the style, and
            // CellColorsDelegate relies on this to tell which cells have a background of their
            // own.
            TColor bg;
            TFont font;
            grid->CellColors(idx.row(), col, bg, font);
            if (role == Qt::BackgroundRole)
                return bg == clWindow || bg == clDefault ? QVariant() : QVariant(qcolor(bg));
            if (role == Qt::ForegroundRole)
                return font.Color == clWindowText ? QVariant() : QVariant(qcolor(font.Color));
            if (!font.Style) return {};
            // Just the four style flags are set on a fresh font, so family and size still come
            // from the view.
            QFont f;
            f.setBold(font.Style & fsBold);
            f.setItalic(font.Style & fsItalic);
            f.setUnderline(font.Style & fsUnderline);
            f.setStrikeOut(font.Style & fsStrikeOut);
            return f;
        }
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // The vertical header serves as the indicator: a triangle at the grid's current row, an
        // empty text at the others.
        if (o == Qt::Vertical) return section == grid->Row() ? QString::fromUtf8("\u25B6") : QString();
        if (section < 0 || section >= static_cast<int>(cols.size())) return {};
        return q(grid->Columns()[cols[static_cast<size_t>(section)]]->TitleCaption());
    }
};

// A cell whose colours the grid decided (OnGetCellColors) is drawn in them
// also when selected, not in the style's highlight.
class CellColorsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Works on a copy, as the option is const. Dropping the selected state makes the style
        // paint the cell's own background; a cell with just its text colour changed has no valid
        // background and keeps the highlight.
        QStyleOptionViewItem o(option);
        if ((o.state & QStyle::State_Selected) && index.data(Qt::BackgroundRole).isValid())
            o.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, o, index);
    }
};

}  // namespace

// Builds the view and joins it to the grid both ways: peer->update carries the grid's changes to
// the view, and the signal handlers carry presses, title clicks and resizes to the grid. The
// handlers return at once while peer->updating is set, so that changes made by the program are not
// taken for the user's. The lambdas hold plain pointers to view, model and grid.
std::unique_ptr<Peer> MakeGridPeer(QtBackend& b, TDBGrid& grid, QWidget* parent) {
    auto* w = new QTableView(parent);
    auto* model = new GridModel(&grid);
    // setModel() does not take ownership, so the view is made the model's parent and deletes it.
    model->setParent(w);
    w->setModel(model);
    w->setItemDelegate(new CellColorsDelegate(w));
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->verticalHeader()->setDefaultSectionSize(20);
    w->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    w->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    w->verticalHeader()->setFixedWidth(IndicatorWidth);
    auto p = NewPeer(b, grid, w);
    Peer* peer = p.get();
    TDBGrid* g = &grid;
    // Presses and double clicks on the cells and the titles are the grid's.
    auto indicator = [w] { return w->verticalHeader()->isVisible() ? IndicatorWidth : 0; };
    // From a point in the visible part to the grid's whole layout. With the indicator shown and
    // the view scrolled 40 pixels sideways, x 30 becomes 12 + 30 + 40 = 82; y gains the height of
    // the titles and the rows scrolled away. Visibility is asked at each call, as the options may
    // change it.
    b.registerMouseArea(w->viewport(), [w, indicator](QPoint p) {
        int title = w->horizontalHeader()->isVisible() ? w->horizontalHeader()->height() : 0;
        return QPoint(indicator() + p.x() + w->horizontalHeader()->offset(),
                      title + p.y() + w->verticalHeader()->offset());
    });
    // The titles are at the top of the grid's layout, so y passes unchanged, while x is shifted as
    // for the cells.
    b.registerMouseArea(w->horizontalHeader()->viewport(), [w, indicator](QPoint p) {
        return QPoint(indicator() + p.x() + w->horizontalHeader()->offset(), p.y());
    });

    auto widths = [w, model, g] {
        for (size_t i = 0; i < model->cols.size(); ++i)
            w->setColumnWidth(static_cast<int>(i), g->Columns()[model->cols[i]]->Width());
    };
    auto current = [w, model, g] {
        w->setSelectionBehavior((g->Options() & dgRowSelect) ? QAbstractItemView::SelectRows
                                                             : QAbstractItemView::SelectItems);
        int row = g->Row(), col = model->viewColumn(g->SelectedIndex());
        // No current row, or a selected column that is hidden, leaves no cell to mark, so the
        // selection is cleared.
        if (row < 0 || col < 0) {
            w->selectionModel()->clearSelection();
            return;
        }
        QModelIndex idx = model->index(row, col);
        w->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                      ((g->Options() & dgRowSelect) ? QItemSelectionModel::Rows
                                                                                    : QItemSelectionModel::NoUpdate));
        w->scrollTo(idx);
    };
    auto apply = [w, g] {
        w->horizontalHeader()->setVisible(g->Options() & dgTitles);
        w->verticalHeader()->setVisible(g->Options() & dgIndicator);
        w->setShowGrid(g->Options() & (dgColLines | dgRowLines));
        w->horizontalHeader()->setSectionResizeMode((g->Options() & dgColumnResize) ? QHeaderView::Interactive
                                                                                   : QHeaderView::Fixed);
    };
    peer->update = [w, peer, model, widths, current, apply](TProp prop) {
        switch (prop) {
        case TProp::Columns:
        case TProp::Items:
        case TProp::Style:
            // The order matters: reset() first, since widths() goes by the new cols, and current()
            // last, since the reset took the selection away and the options decide between a row
            // and a cell.
            peer->later([model, widths, current, apply] {
                model->reset();
                widths();
                apply();
                current();
            });
            break;
        case TProp::Selection:
            current();
            w->viewport()->update();   // rows chosen in a multiple selection
            break;
        default: break;
        }
    };
    QObject::connect(w, &QTableView::pressed, [peer, model, g](const QModelIndex& idx) {
        if (peer->updating || !idx.isValid()) return;
        TShiftState shift = 0;
        Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
        if (m & Qt::ShiftModifier) shift |= ssShift;
        if (m & Qt::ControlModifier) shift |= ssCtrl;
        int col = model->cols[static_cast<size_t>(idx.column())];
        // The model's column is turned into the grid's before the call, as hidden columns shift
        // the numbers. Qt has already moved its own current cell by now, so the selection is
        // notified afterwards for the view to follow the row the grid is on.
        peer->backend.guard([&] { g->CellClick(idx.row(), col, shift); });
        peer->Changed(TProp::Selection);
    });
    QObject::connect(w->horizontalHeader(), &QHeaderView::sectionClicked, [peer, model, g](int section) {
        if (peer->updating || section < 0 || section >= static_cast<int>(model->cols.size())) return;
        peer->backend.guard([&] { g->TitleClick(model->cols[static_cast<size_t>(section)]); });
    });
    QObject::connect(w->horizontalHeader(), &QHeaderView::sectionResized, [peer, model, g](int section, int, int size) {
        if (peer->updating || section < 0 || section >= static_cast<int>(model->cols.size())) return;
        // Set while the grid stores the new width, so that resize signals raised meanwhile are not
        // reported as more drags by the user.
        peer->updating = true;
        peer->backend.guard([&] { g->ColumnResized(model->cols[static_cast<size_t>(section)], size); });
        peer->updating = false;
    });
    // The first fill runs directly, in the same order as in update, so the peer is returned with
    // its rows, widths and selection in place.
    model->reset();
    widths();
    apply();
    current();
    return p;
}

}  // namespace ui::qt
