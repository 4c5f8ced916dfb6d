// The layout check of a shown window: texts measured with the fonts the
// widgets really use, against the room each control gives them.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/rtl/Format.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

namespace {

class TLayoutCheck {
public:
    TLayoutCheck(TCustomForm& form, const std::vector<std::string>& allowed) : form_(form) {
        for (const std::string& a : allowed) allowed_.insert(a);
    }
    std::vector<std::string> Run() {
        walk(form_);
        return std::move(faults_);
    }

private:
    static QWidget* widgetOf(TControl* c) {
        auto* p = static_cast<Peer*>(c->Peer());
        return p ? p->widget.data() : nullptr;
    }
    std::string nameOf(TControl* c) const {
        std::string n = c->Name().empty() ? std::string("(") + typeid(*c).name() + ")" : c->Name();
        return (form_.Name().empty() ? std::string("Form") : form_.Name()) + "." + n;
    }
    void fault(TControl* c, const std::string& what) { faults_.push_back(nameOf(c) + ": " + what); }

    static int textWidth(const QFontMetrics& fm, const QString& t) {
        int w = 0;
        for (const QString& line : t.split('\n')) w = std::max(w, fm.horizontalAdvance(line));
        return w;
    }
    static int textHeight(const QFontMetrics& fm, const QString& t) {
        return fm.height() * static_cast<int>(t.split('\n').size());
    }
    static QString plain(const std::string& caption) {
        QString t = q(StripHotkey(caption));
        t.replace("\r\n", "\n").replace('\r', '\n');
        return t;
    }
    void tooSmall(TControl* c, const char* what, const QString& text, int needW, int needH, int hasW, int hasH) {
        if (needW <= hasW && needH <= hasH) return;
        fault(c, rtl::Format("%s \"%s\" needs %dx%d px, has %dx%d", {what, u(text), needW, needH, hasW, hasH}));
    }

    // Texts of one control against its room.
    void control(TControl* c, QWidget* w) {
        const QFontMetrics fm(w->font());
        if (dynamic_cast<TDBText*>(c)) return;   // data, not a caption
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->pixmap().isNull() || l->wordWrap()) return;
            const QString t = plain(c->Caption());
            if (t.isEmpty()) return;
            const QRect r = l->contentsRect();
            tooSmall(c, "label", t, textWidth(fm, t), textHeight(fm, t) - 1, r.width(), r.height());
            // Accents above the ascent stay inside the widget.
            if ((l->alignment() & Qt::AlignTop) && AccentRoom(l->font()) > r.top())
                fault(c, rtl::Format("label \"%s\" has its accents cut at the top", {u(t)}));
            return;
        }
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            const QString t = plain(c->Caption());
            if (t.isEmpty() && b->icon().isNull()) return fault(c, "button with neither caption nor glyph");
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            tooSmall(c, "button", t, textWidth(fm, t) + icon, fm.height(), r.width(), r.height() + 2);
            return;
        }
        if (auto* b = qobject_cast<QToolButton*>(w)) {
            const QString t = b->text();
            if (t.isEmpty() && b->icon().isNull()) return fault(c, "button with neither caption nor glyph");
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + (t.isEmpty() ? 0 : 4);
            tooSmall(c, "button", t, textWidth(fm, t) + icon, std::max(t.isEmpty() ? 0 : fm.height(), icon ? 16 : 0),
                     b->width() - 4, b->height() - 2);
            return;
        }
        if (auto* b = qobject_cast<QCheckBox*>(w); b || qobject_cast<QRadioButton*>(w)) {
            auto* ab = static_cast<QAbstractButton*>(w);
            const QString t = ab->text();
            tooSmall(c, b ? "check box" : "radio button", t, ab->sizeHint().width() - 2, fm.height() - 1, ab->width(),
                     ab->height());
            return;
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const QString t = g->title();
            if (!t.isEmpty()) tooSmall(c, "group title", t, textWidth(fm, t) + 16, fm.height(), g->width(), g->height());
            // The items a radio group lays out inside itself.
            for (QRadioButton* r : g->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                const QRect inside = g->contentsRect();
                const QRect at = r->geometry();
                const int needW = r->sizeHint().width() - 2;
                if (at.width() < needW || at.height() < fm.height() - 1 || !inside.contains(at.adjusted(1, 1, -1, -1)))
                    fault(c, rtl::Format("item \"%s\" needs %dx%d px, has %dx%d at %d,%d inside %dx%d",
                                         {u(r->text()), needW, fm.height() - 1, at.width(), at.height(), at.x(), at.y(),
                                          inside.width(), inside.height()}));
            }
            return;
        }
        if (auto* t = qobject_cast<QTabWidget*>(w)) {
            QTabBar* bar = t->tabBar();
            int need = 0;
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i)) need += bar->tabRect(i).width();
            if (need > t->width())
                fault(c, rtl::Format("tabs need %d px, have %d", {need, t->width()}));
            return;
        }
        if (auto* v = qobject_cast<QTableView*>(w)) return header(c, v->horizontalHeader());
        if (auto* v = qobject_cast<QTreeView*>(w)) return header(c, v->header());
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            tooSmall(c, "edit", q(c->Caption()).left(12), 0, fm.height() + 4, w->width(), w->height());
            return;
        }
        if (auto* s = dynamic_cast<TStatusBar*>(c)) {
            int x = 0;
            for (int i = 0; i < s->PanelCount(); ++i) {
                const TStatusPanel& p = s->Panels(i);
                const int pw = i == s->PanelCount() - 1 ? std::max(p.Width, w->width() - x) : p.Width;
                const QString t = q(p.Text);
                if (!t.isEmpty())
                    tooSmall(c, rtl::Format("panel %d", {i}).c_str(), t, textWidth(fm, t), fm.height(), pw - 8,
                             w->height() - 3);
                x += pw;
            }
        }
    }

    void header(TControl* c, QHeaderView* h) {
        if (!h || h->isHidden() || !h->model()) return;
        const QFontMetrics fm(h->font());
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i)) continue;
            const QString t = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (t.isEmpty()) continue;
            const int need = textWidth(fm, t) + 2 * margin;
            if (need > h->sectionSize(i))
                fault(c, rtl::Format("column title \"%s\" needs %d px, has %d", {u(t), need, h->sectionSize(i)}));
        }
    }

    static bool shown(TControl* c) { return c->Visible(); }

    void walk(TWinControl& parent) {
        std::vector<std::pair<TControl*, QRect>> placed;
        // What the parent's room cuts off (a scroll box scrolls instead).
        QWidget* host = nullptr;
        if (auto* pp = static_cast<Peer*>(parent.Peer()); pp && !dynamic_cast<TScrollBox*>(&parent))
            host = pp->childHost ? pp->childHost.data() : pp->widget.data();
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TControl* c = parent.Controls(i);
            auto* sheet = dynamic_cast<TTabSheet*>(c);
            if (!sheet && !shown(c)) continue;
            if (sheet && !sheet->TabVisible()) continue;
            QWidget* w = widgetOf(c);
            if (!w) continue;
            control(c, w);
            if (!sheet) placed.emplace_back(c, w->geometry());
            if (!sheet && host && w->parentWidget() == host) {
                // A page that is not on screen keeps its first size until the
                // tab widget shows it: its room is the one the tab widget gives
                // the page on screen (its stack), or, while the tab widget
                // itself is hidden, the one the page control gives its pages.
                QSize size = host->size();
                if (auto* page = dynamic_cast<TTabSheet*>(&parent); page && page->PageControl() && !host->isVisible()) {
                    const TRect cr = page->PageControl()->ClientRect();
                    QWidget* stack = host->parentWidget();
                    size = stack && stack->isVisible() ? stack->size() : QSize(cr.Width(), cr.Height());
                }
                const QRect room(QPoint(0, 0), size);
                const QRect at = w->geometry();
                if (!room.contains(at) && !at.isEmpty())
                    fault(c, rtl::Format("cut by its parent %s: at %d,%d %dx%d in %dx%d",
                                         {parent.Name(), at.x(), at.y(), at.width(), at.height(), room.width(),
                                          room.height()}));
            }
            if (auto* k = dynamic_cast<TWinControl*>(c)) walk(*k);
        }
        for (size_t a = 0; a < placed.size(); ++a)
            for (size_t b = a + 1; b < placed.size(); ++b) {
                const QRect both = placed[a].second.intersected(placed[b].second);
                if (both.isEmpty()) continue;
                TControl* x = placed[a].first;
                TControl* y = placed[b].first;
                if (allowed_.count(x->Name() + "/" + y->Name()) || allowed_.count(y->Name() + "/" + x->Name())) continue;
                fault(x, rtl::Format("overlaps %s by %dx%d px", {y->Name(), both.width(), both.height()}));
            }
    }

    TCustomForm& form_;
    std::set<std::string> allowed_;
    std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> CheckLayout(TCustomForm& form, const std::vector<std::string>& allowedOverlaps) {
    if (!form.Peer()) return {(form.Name().empty() ? std::string("Form") : form.Name()) + ": not shown"};
    // Lists and memos copied at the loop's next turn are copied now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return TLayoutCheck(form, allowedOverlaps).Run();
}

}  // namespace ui::qt
