// Peers of the controls that need more than one plain widget: spin edits,
// report-style list views and the browse button of the path edits. One
// function per kind, called by the backend's peer factory.
#include <QAbstractSpinBox>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

#include <cstdlib>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StockGlyphs.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

namespace {

// Gives only the horizontal part, with left for every other value; callers that need vertical
// centring add AlignVCenter.
Qt::Alignment horizontal(TAlignment a) {
    return a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
}

// The edit with up and down arrows; the text and the steps are the model's.
class SpinWidget : public QAbstractSpinBox {
public:
    explicit SpinWidget(QWidget* parent) : QAbstractSpinBox(parent) {}
    // lineEdit() is protected in QAbstractSpinBox; this opens it to the peer, which writes the
    // text and listens to the typing there.
    QLineEdit* edit() const { return lineEdit(); }
    std::function<void(int)> onStep;
    bool steppable = true;
    // Qt calls this for the arrows, the wheel and the step keys, with a negative count for down.
    // The text isn't touched here: it changes when the model answers the step.
    void stepBy(int steps) override {
        if (onStep) onStep(steps);
    }

protected:
    // Both directions stay enabled whatever the value is, because the widget knows no minimum or
    // maximum; any limit is the model's to apply.
    StepEnabled stepEnabled() const override {
        return steppable && isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
    }
};

}  // namespace

// Gives a null pixmap when the glyph has no bytes or they can't be decoded.
QPixmap StockPixmap(const char* name) {
    QPixmap pm;
    const std::string bytes = StockGlyph(name);
    if (!bytes.empty())
        pm.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    return pm;
}

std::unique_ptr<Peer> MakeSpinEditPeer(QtBackend& b, TCustomEdit& e, QWidget* parent) {
    auto* w = new SpinWidget(parent);
    w->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    w->setKeyboardTracking(true);
    auto p = NewPeer(b, e, w);
    Peer* peer = p.get();
    QLineEdit* le = w->edit();
    peer->update = [w, le, &e](TProp prop) {
        switch (prop) {
        case TProp::Text:
        case TProp::Selection:
            // setText moves the cursor and clears the undo history, so it is skipped when the text
            // already matches, as it does after the user's own typing.
            if (le->text() != q(e.Caption())) le->setText(q(e.Caption()));
            le->setCursorPosition(e.SelStart());
            // The selection must come after the cursor, since setCursorPosition drops any
            // selection. With a length of 0 only the cursor is placed.
            if (e.SelLength() > 0) le->setSelection(e.SelStart(), e.SelLength());
            break;
        case TProp::ReadOnly:
            w->setReadOnly(e.ReadOnly());
            w->steppable = !e.ReadOnly();
            // The arrows are drawn from stepEnabled(), so a change of steppable shows only after a
            // repaint.
            w->update();
            break;
        // A model length of 0 or less means no limit, which becomes 32767, the default of
        // QLineEdit.
        case TProp::MaxLength: le->setMaxLength(e.MaxLength() > 0 ? e.MaxLength() : 32767); break;
        default: break;
        }
        w->setAlignment(horizontal(e.Alignment) | Qt::AlignVCenter);
    };
    // The arrows (and the wheel) step the model as its Up and Down keys do.
    w->onStep = [peer, &e](int steps) {
        if (peer->updating) return;
        peer->backend.guard([&] {
            // One key press per step: steps = -3 sends VK_DOWN three times. The key is declared
            // inside the loop so that each press starts from the same code.
            for (int i = 0; i < std::abs(steps); ++i) {
                TKey k = steps > 0 ? VK_UP : VK_DOWN;
                e.DefaultKeyDown(k, 0);
            }
        });
    };
    // textEdited fires for the user's edits and not for setText, so the text written by update
    // doesn't come back here. The cursor position goes along so that the model can keep its own
    // selection in step.
    QObject::connect(le, &QLineEdit::textEdited, [peer, le, &e](const QString& t) {
        if (peer->updating) return;
        peer->backend.guard([&] { e.UserSetText(u(t), le->cursorPosition()); });
    });
    return p;
}

std::unique_ptr<Peer> MakeListViewPeer(QtBackend& b, TListView& lv, QWidget* parent) {
    auto* w = new QTreeWidget(parent);
    w->setRootIsDecorated(false);
    w->setUniformRowHeights(true);
    w->setAllColumnsShowFocus(true);
    w->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->header()->setStretchLastSection(false);
    w->header()->setSectionsMovable(false);
    auto p = NewPeer(b, lv, w);
    // The mouse events of a scroll area arrive at its viewport, not at the tree itself, so the
    // viewport is registered for the same control.
    b.registerWidget(w->viewport(), &lv);
    Peer* peer = p.get();
    auto columns = [w, &lv] {
        // A list without columns still gets one, so that its items have somewhere to show their
        // text; the header is hidden in that case.
        const int n = std::max(1, lv.ColumnCount());
        w->setColumnCount(n);
        QStringList titles;
        for (int i = 0; i < lv.ColumnCount(); ++i) titles << q(lv.Columns(i).Caption);
        w->setHeaderLabels(titles);
        w->setHeaderHidden(lv.ViewStyle != vsReport || lv.ColumnCount() == 0);
        for (int i = 0; i < lv.ColumnCount(); ++i) {
            const TListColumn& c = lv.Columns(i);
            w->headerItem()->setTextAlignment(i, horizontal(c.Alignment) | Qt::AlignVCenter);
            // Stretched columns share the width the others leave, and Qt ignores a width set on
            // them, so c.Width is used only for the rest.
            if (c.AutoSize) {
                w->header()->setSectionResizeMode(i, QHeaderView::Stretch);
            } else {
                w->header()->setSectionResizeMode(i, QHeaderView::Interactive);
                w->setColumnWidth(i, c.Width);
            }
        }
    };
    // Rebuilds all rows from the model. The items are made without a parent and added in one call,
    // so the tree takes ownership and is notified once, not row by row.
    auto rows = [w, &lv] {
        w->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(lv.ItemCount());
        for (int r = 0; r < lv.ItemCount(); ++r) {
            auto* it = new QTreeWidgetItem;
            for (int c = 0; c < std::max(1, lv.ColumnCount()); ++c) {
                it->setText(c, q(lv.Cell(r, c)));
                if (c < lv.ColumnCount()) it->setTextAlignment(c, horizontal(lv.Columns(c).Alignment) | Qt::AlignVCenter);
            }
            items << it;
        }
        w->addTopLevelItems(items);
        if (lv.ItemIndex() >= 0) w->setCurrentItem(w->topLevelItem(lv.ItemIndex()));
    };
    peer->update = [peer, w, &lv, columns, rows](TProp prop) {
        switch (prop) {
        case TProp::Columns: columns(); break;
        case TProp::Items: peer->later(rows); break;
        case TProp::ItemIndex:
            // As long as the counts differ, the rows wait for a rebuild, which selects the item
            // itself. An index of -1 clears the current item.
            if (w->topLevelItemCount() == lv.ItemCount())
                w->setCurrentItem(lv.ItemIndex() >= 0 ? w->topLevelItem(lv.ItemIndex()) : nullptr);
            break;
        default: break;
        }
        w->setRootIsDecorated(false);
    };
    QObject::connect(w, &QTreeWidget::currentItemChanged, [peer, w, &lv](QTreeWidgetItem* now, QTreeWidgetItem*) {
        if (peer->updating) return;
        // No current item, as after clear(), becomes -1, the model's value for no selection.
        const int row = now ? w->indexOfTopLevelItem(now) : -1;
        if (row == lv.ItemIndex()) return;
        peer->backend.guard([&] { lv.UserSelect(row); });
    });
    return p;
}

// Tells by how many pixels accented capitals rise above the font's ascent, the height a label
// reserves. The bounding box's top is negative above the baseline, hence the sign change: a top of
// -16 with an ascent of 14 gives 2. Fonts whose accents fit give 0.
int AccentRoom(const QFont& font) {
    const QFontMetrics fm(font);
    // The highest of the capitals with accents the system writes.
    const int top = -fm.boundingRect(QString::fromUtf8("ÁÂÃÊÍÓÔÚÇÀÉ")).top();
    return std::max(0, top - fm.ascent());
}

// Adds the accent room above the text when top is set and takes it away otherwise. Margins are
// written only when the top one changes, which spares a needless new layout.
void KeepAccentRoom(QLabel* label, bool top) {
    const int room = top ? AccentRoom(label->font()) : 0;
    if (label->contentsMargins().top() != room) label->setContentsMargins(0, room, 0, 0);
}

// The handler holds peer and e by reference, so both must outlive the line edit, which owns the
// action.
void AddBrowseButton(Peer& peer, QLineEdit* w, TCustomBrowseEdit& e) {
    QAction* a = w->addAction(QIcon(StockPixmap(e.ButtonGlyph())), QLineEdit::TrailingPosition);
    a->setObjectName("browse");
    QObject::connect(a, &QAction::triggered, [&peer, &e] {
        // Checked at each click, since the control may have been disabled or made read-only after
        // the button was added.
        if (!e.Enabled() || e.ReadOnly()) return;
        peer.backend.guard([&] { e.ButtonClick(); });
    });
}

std::unique_ptr<Peer> MakeStringGridPeer(QtBackend& b, TStringGrid& sg, QWidget* parent) {
    auto* w = new QTableWidget(parent);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->verticalHeader()->setVisible(false);
    w->verticalHeader()->setDefaultSectionSize(20);
    auto p = NewPeer(b, sg, w);
    b.registerWidget(w->viewport(), &sg);
    Peer* peer = p.get();
    // The fixed rows are the titles (the last of them shown as the header).
    auto fill = [w, &sg] {
        // Widget rows are model rows less the fixed ones: with RowCount 5 and FixedRows 1 the
        // table has 4 rows, and model row 1 is widget row 0. Every crossing between the two adds
        // or subtracts this number.
        const int fixed = sg.FixedRows();
        w->setColumnCount(sg.ColCount());
        w->setRowCount(sg.RowCount() - fixed);
        QStringList titles;
        for (int c = 0; c < sg.ColCount(); ++c) titles << (fixed > 0 ? q(sg.Cells(c, fixed - 1)) : QString());
        w->setHorizontalHeaderLabels(titles);
        w->horizontalHeader()->setVisible(fixed > 0);
        for (int c = 0; c < sg.ColCount(); ++c) w->setColumnWidth(c, sg.ColWidths(c));
        for (int r = fixed; r < sg.RowCount(); ++r)
            for (int c = 0; c < sg.ColCount(); ++c) {
                auto* it = new QTableWidgetItem;
                if (sg.CheckColumn(c)) {
                    // Without ItemIsUserCheckable Qt draws the box but doesn't toggle it. The
                    // click reaches the model through CellClick, and the mark follows the model.
                    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    it->setCheckState(sg.CellChecked(c, r) ? Qt::Checked : Qt::Unchecked);
                } else {
                    it->setText(q(sg.Cells(c, r)));
                }
                // The table takes ownership of the item and deletes the one it replaces.
                w->setItem(r - fixed, c, it);
            }
        w->setCurrentCell(sg.Row() - fixed, sg.Col());
    };
    peer->update = [peer, w, &sg, fill](TProp prop) {
        switch (prop) {
        case TProp::Items:
        case TProp::Columns: peer->later(fill); break;
        case TProp::Selection: w->setCurrentCell(sg.Row() - sg.FixedRows(), sg.Col()); break;
        default: break;
        }
    };
    QObject::connect(w, &QTableWidget::cellClicked, [peer, &sg](int row, int col) {
        if (peer->updating) return;
        // The model takes the column first and counts the fixed rows: a click on widget row 0 with
        // one fixed row is model row 1.
        peer->backend.guard([&] { sg.CellClick(col, row + sg.FixedRows()); });
    });
    QObject::connect(w, &QTableWidget::cellDoubleClicked, [peer, &sg](int row, int col) {
        if (peer->updating) return;
        peer->backend.guard([&] { sg.CellDblClick(col, row + sg.FixedRows()); });
    });
    // A column the user widens keeps its width in the model (windows store it).
    QObject::connect(w->horizontalHeader(), &QHeaderView::sectionResized, [peer, &sg](int section, int, int size) {
        if (peer->updating) return;
        // Marks the peer as updating while the width goes to the model, so that signals raised by
        // the model's response are ignored by the handlers above.
        peer->updating = true;
        peer->backend.guard([&] { sg.SetColWidths(section, size); });
        peer->updating = false;
    });
    fill();
    return p;
}

std::unique_ptr<Peer> MakeTabSetPeer(QtBackend& b, TTabSet& ts, QWidget* parent) {
    auto* w = new QTabBar(parent);
    w->setDrawBase(false);
    // Tabs keep the width their text needs and don't spread over the whole bar.
    w->setExpanding(false);
    auto p = NewPeer(b, ts, w);
    Peer* peer = p.get();
    // Rebuilds the bar from the model, with the index set last because removing and adding tabs
    // moves the current one.
    auto fill = [w, &ts] {
        while (w->count() > 0) w->removeTab(0);
        for (int i = 0; i < ts.Tabs().Count(); ++i) w->addTab(q(ts.Tabs()[i]));
        w->setCurrentIndex(ts.TabIndex());
    };
    peer->update = [w, &ts, fill](TProp prop) {
        if (prop == TProp::Items) fill();
        else if (prop == TProp::PageIndex) w->setCurrentIndex(ts.TabIndex());
    };
    QObject::connect(w, &QTabBar::currentChanged, [peer, w, &ts](int i) {
        if (peer->updating || i == ts.TabIndex()) return;
        peer->backend.guard([&] { ts.UserSelect(i); });
        // The model may not accept the tab. If the user clicks tab 2 and TabIndex stays 0, the bar
        // already shows 2, so the peer is told of a PageIndex change to bring it back to 0.
        if (w->currentIndex() != ts.TabIndex()) peer->Changed(TProp::PageIndex);
    });
    fill();
    return p;
}

}  // namespace ui::qt
