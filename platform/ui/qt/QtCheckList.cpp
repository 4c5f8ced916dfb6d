// The check list box (entries with check marks, moved by a Ctrl+drag) and
// the spin button (two arrows) of the Qt backend.
#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/CheckLst.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

namespace {

// A drag starts only with Ctrl held; the drop tells the model, which moves
// the entry and has the list drawn again from it.
class CheckListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Receives the row the drag began on (de) and the row it was dropped on (para). It stays empty
    // until the peer sets it, so dropEvent tests it first.
    std::function<void(int de, int para)> onDrop;
    bool arrastarComCtrl = false;

protected:
    void startDrag(Qt::DropActions actions) override {
        if (arrastarComCtrl && (QApplication::keyboardModifiers() & Qt::ControlModifier))
            QListWidget::startDrag(actions);
    }
    void dropEvent(QDropEvent* e) override {
        // The dragged entry is taken to be the current row, since the press that starts a drag
        // also makes its row current.
        const int de = currentRow();
        QListWidgetItem* alvo = itemAt(e->position().toPoint());
        // A drop on the blank area below the entries counts as a drop on the last one: with 5
        // entries, para is 4.
        const int para = alvo ? row(alvo) : count() - 1;
        // With a move action Qt would delete the dragged row itself once the drag ends. Reporting
        // IgnoreAction leaves the rows alone, so that only the model changes the order.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        if (onDrop) onDrop(de, para);
    }
};

}  // namespace

std::unique_ptr<Peer> MakeCheckListBoxPeer(QtBackend& b, TCheckListBox& list, QWidget* parent) {
    TCheckListBox* lb = &list;
    auto* w = new CheckListWidget(parent);
    w->setDragDropMode(QAbstractItemView::InternalMove);
    w->setDefaultDropAction(Qt::MoveAction);
    auto p = NewPeer(b, list, w);
    Peer* peer = p.get();
    peer->update = [w, lb, peer](TProp prop) {
        w->arrastarComCtrl = lb->ArrastarComCtrl;
        if (prop != TProp::Items) {
            // While the row counts differ, a rebuild is still due and the model's index may not
            // fit the rows shown. The rebuild sets the current row itself at its end.
            if (w->count() == lb->Items().Count()) w->setCurrentRow(lb->ItemIndex());
            return;
        }
        peer->later([w, lb] {
            w->clear();
            for (int i = 0; i < lb->Items().Count(); ++i) {
                // Constructing the item with the list as parent appends it and gives the list
                // ownership; clear() deletes it at the next rebuild.
                auto* item = new QListWidgetItem(q(lb->Items()[i]), w);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
                item->setCheckState(lb->Checked(i) ? Qt::Checked : Qt::Unchecked);
            }
            w->setCurrentRow(lb->ItemIndex());
        });
    };
    QObject::connect(w, &QListWidget::currentRowChanged, [peer, lb](int row) {
        // A row equal to the model's index is an echo of a change the model already has, so it
        // isn't sent back as a user selection.
        if (peer->updating || row == lb->ItemIndex()) return;
        peer->backend.guard([&] { lb->UserSelect(row); });
    });
    QObject::connect(w, &QListWidget::itemChanged, [peer, lb, w](QListWidgetItem* item) {
        if (peer->updating) return;
        const int i = w->row(item);
        const bool marcado = item->checkState() == Qt::Checked;
        // itemChanged also fires for text and flag changes, so only a mark that differs from the
        // model's goes on. The range test covers a widget that briefly has more or fewer rows than
        // the model.
        if (i < 0 || i >= lb->Items().Count() || lb->Checked(i) == marcado) return;
        peer->backend.guard([&] { lb->UserCheck(i, marcado); });
    });
    w->onDrop = [peer, lb](int de, int para) { peer->backend.guard([&] { lb->UserDrag(de, para); }); };
    return p;
}

std::unique_ptr<Peer> MakeSpinButtonPeer(QtBackend& b, TSpinButton& spin, QWidget* parent) {
    TSpinButton* sb = &spin;
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* cima = new QToolButton(w);
    auto* baixo = new QToolButton(w);
    cima->setArrowType(Qt::UpArrow);
    baixo->setArrowType(Qt::DownArrow);
    for (QToolButton* t : {cima, baixo}) {
        t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A click on an arrow leaves the keyboard focus where it was.
        t->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(t);
    }
    auto p = NewPeer(b, spin, w);
    Peer* peer = p.get();
    // The hint goes on both arrows because together they cover the whole widget, which would
    // otherwise never show it.
    peer->update = [cima, baixo, sb](TProp) {
        cima->setToolTip(q(sb->Hint()));
        baixo->setToolTip(q(sb->Hint()));
    };
    QObject::connect(cima, &QToolButton::clicked, [peer, sb] { peer->backend.guard([&] { sb->UpClick(); }); });
    QObject::connect(baixo, &QToolButton::clicked, [peer, sb] { peer->backend.guard([&] { sb->DownClick(); }); });
    return p;
}

}  // namespace ui::qt
