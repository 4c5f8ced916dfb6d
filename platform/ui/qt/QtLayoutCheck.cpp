// The layout check of a shown window: texts measured with the fonts the
// widgets really use, against the room each control gives them.
#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/rtl/Format.h"
#include "platform/ui/ComCtrls.h"
#include "platform/db/DB.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

namespace {

// The screen of a shop's station: no window may be larger.
constexpr int ScreenWidth = 1366, ScreenHeight = 768;

// The faults of a label's text in its room: one line whole, or, word-wrapped,
// every line inside it (and no word wider than it).
std::string labelFault(const QLabel* l, const QString& t, const char* what) {
    const QFontMetrics fm(l->font());
    const QRect r = l->contentsRect();
    if (t.isEmpty() || r.width() <= 0) return {};
    int needW = 0, needH = 0;
    if (l->wordWrap()) {
        const QRect b = fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap | Qt::AlignLeft, t);
        needW = b.width();
        needH = b.height() - 1;
    } else {
        for (const QString& line : t.split('\n')) needW = std::max(needW, fm.horizontalAdvance(line));
        needH = fm.height() * static_cast<int>(t.split('\n').size()) - 1;
    }
    if (needW <= r.width() && needH <= r.height()) return {};
    return rtl::Format("%s \"%s\" needs %dx%d px, has %dx%d", {what, u(t), needW, needH, r.width(), r.height()});
}

class TLayoutCheck {
public:
    TLayoutCheck(TCustomForm& form, const std::vector<std::string>& allowed) : form_(form) {
        for (const std::string& a : allowed) allowed_.insert(a);
        for (const std::string& a : form.MeantOverlaps) allowed_.insert(a);
    }
    std::vector<std::string> Run() {
        // (A maximised window takes the screen it is on.)
        if (QWidget* w = widgetOf(&form_); w && !w->isMaximized() && form_.WindowState() != wsMaximized) {
            const QSize outer = w->frameGeometry().size();
            if (outer.width() > ScreenWidth || outer.height() > ScreenHeight)
                faults_.push_back(rtl::Format("%s: window of %dx%d px is larger than a %dx%d screen",
                                              {form_.Name().empty() ? std::string("Form") : form_.Name(), outer.width(),
                                               outer.height(), ScreenWidth, ScreenHeight}));
        }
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
    // A picture drawn smaller than it is (a 32 x 32 tool-bar picture at 16).
    void iconSize(TControl* c, const QIcon& icon, QSize drawn) {
        if (icon.isNull()) return;
        QSize own;
        for (const QSize& s : icon.availableSizes())
            if (s.width() > own.width()) own = s;
        if (own.isValid() && (own.width() > drawn.width() || own.height() > drawn.height()))
            fault(c, rtl::Format("picture of %dx%d px drawn at %dx%d", {own.width(), own.height(), drawn.width(),
                                                                        drawn.height()}));
    }

    // Where the ink of a text drawn in r with the alignment lies (the
    // accents of capitals above the ascent, the descenders below the
    // baseline), against the widget's own room.
    void ink(TControl* c, const char* what, const QFontMetrics& fm, const QString& t, const QRect& r, Qt::Alignment a,
             QSize room) {
        if (t.isEmpty()) return;
        const int lines = static_cast<int>(t.split('\n').size());
        const int block = fm.height() * lines;
        int top = r.top();
        if (a & Qt::AlignBottom) top = r.bottom() + 1 - block;
        else if (a & Qt::AlignVCenter) top = r.top() + (r.height() - block) / 2;
        const QString first = t.split('\n').first(), last = t.split('\n').last();
        const int inkTop = top + fm.ascent() + fm.tightBoundingRect(first).top();
        const int inkBottom = top + fm.height() * (lines - 1) + fm.ascent() + fm.tightBoundingRect(last).bottom();
        // The glyphs' outline boxes take in the edge pixels of their
        // smoothing: one pixel outside the room is not yet a cut.
        if (inkTop < -1)
            fault(c, rtl::Format("%s \"%s\" has its accents cut at the top (%d px above its room)", {what, u(t), -inkTop}));
        if (inkBottom > room.height())
            fault(c, rtl::Format("%s \"%s\" has its descenders cut at the bottom (%d px below its room)",
                                 {what, u(t), inkBottom - room.height() + 1}));
    }

    void tooSmall(TControl* c, const char* what, const QString& text, int needW, int needH, int hasW, int hasH) {
        if (needW <= hasW && needH <= hasH) return;
        fault(c, rtl::Format("%s \"%s\" needs %dx%d px, has %dx%d", {what, u(text), needW, needH, hasW, hasH}));
    }

    // Texts of one control against its room.
    void control(TControl* c, QWidget* w) {
        const QFontMetrics fm(w->font());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->pixmap().isNull()) return;
            // A data-bound text is measured as the widget shows it.
            const bool dados = dynamic_cast<TDBText*>(c) != nullptr;
            const QString t = dados ? l->text() : plain(c->Caption());
            if (t.isEmpty()) return;
            const QRect r = l->contentsRect();
            if (const std::string f = labelFault(l, t, dados ? "data text" : "label"); !f.empty()) fault(c, f);
            if (l->wordWrap() || dados) return;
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
            iconSize(c, b->icon(), b->iconSize());
            return;
        }
        if (auto* b = qobject_cast<QToolButton*>(w)) {
            const QString t = b->text();
            if (t.isEmpty() && b->icon().isNull()) return fault(c, "button with neither caption nor glyph");
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + (t.isEmpty() ? 0 : 4);
            tooSmall(c, "button", t, textWidth(fm, t) + icon,
                     std::max(t.isEmpty() ? 0 : fm.height(), icon ? b->iconSize().height() : 0), b->width() - 4,
                     b->height() - 2);
            iconSize(c, b->icon(), b->iconSize());
            return;
        }
        if (auto* b = qobject_cast<QCheckBox*>(w); b || qobject_cast<QRadioButton*>(w)) {
            auto* ab = static_cast<QAbstractButton*>(w);
            const char* what = b ? "check box" : "radio button";
            item(c, ab, what, ab->geometry().size());
            return;
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const QString t = g->title();
            if (!t.isEmpty()) tooSmall(c, "group title", t, textWidth(fm, t) + 16, fm.height(), g->width(), g->height());
            // The items a radio group lays out inside itself (laid out only
            // once the group is on screen: its page's own picture checks them).
            if (!g->isVisible()) return;
            for (QRadioButton* r : g->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                const QRect inside = g->contentsRect();
                const QRect at = r->geometry();
                if (!inside.contains(at.adjusted(1, 1, -1, -1)))
                    fault(c, rtl::Format("item \"%s\" at %d,%d %dx%d is outside the group's room %dx%d",
                                         {u(r->text()), at.x(), at.y(), at.width(), at.height(), inside.width(),
                                          inside.height()}));
                item(c, r, "item", at.size());
            }
            return;
        }
        if (auto* t = qobject_cast<QTabWidget*>(w)) return tabs(c, t->tabBar(), t->width());
        if (auto* t = qobject_cast<QTabBar*>(w)) return tabs(c, t, t->width());
        if (auto* v = qobject_cast<QTableView*>(w)) {
            header(c, v->horizontalHeader());
            if (auto* g = dynamic_cast<TDBGrid*>(c)) fieldNameTitles(g);
            // Columns meant to be scrolled to lie wholly beyond the edge; a
            // grid that holds all but a piece of its last column cuts it.
            cutLastColumn(c, v, v->horizontalHeader());
            cells(c, v);
            return;
        }
        if (auto* v = qobject_cast<QTreeView*>(w)) {
            header(c, v->header());
            visibleColumns(c, v, v->header());
            return;
        }
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            tooSmall(c, "edit", q(c->Caption()).left(12), 0, fm.height() + 4, w->width(), w->height());
            contents(c, w);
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

    // What an edit, a spin edit or a closed combo box shows, whole in the
    // room it gives its text.
    void contents(TControl* c, QWidget* w) {
        QString t;
        int room = 0;
        QFont font = w->font();
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            t = cb->currentText();
            QStyleOptionComboBox opt;
            opt.initFrom(cb);
            opt.editable = cb->isEditable();
            opt.currentText = t;
            room = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).width() - 2;
        } else {
            auto* le = qobject_cast<QLineEdit*>(w);
            const bool spin = qobject_cast<QAbstractSpinBox*>(w) != nullptr;
            if (!le) le = w->findChild<QLineEdit*>();
            if (!le || le->echoMode() != QLineEdit::Normal) return;
            // A text the clerk types scrolls in its box (a path, a note),
            // also while its option keeps it disabled; a value only shown
            // (read-only) or a number must fit.
            if (!spin && !le->isReadOnly() && !(le->alignment() & Qt::AlignRight)) return;
            t = le->text();
            font = le->font();
            QStyleOptionFrame opt;
            opt.initFrom(le);
            opt.rect = le->rect();
            opt.lineWidth = le->hasFrame() ? le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, le) : 0;
            const QMargins m = le->textMargins();
            // The line edit keeps 2 px on each side of its text.
            room = le->style()->subElementRect(QStyle::SE_LineEditContents, &opt, le).width() - m.left() - m.right() - 4;
            // Its own buttons (a browse button) take their room.
            for (QAction* a : le->actions())
                if (a->isVisible()) room -= le->height();
        }
        if (t.isEmpty()) return;
        const int need = QFontMetrics(font).horizontalAdvance(t);
        // (A secret's text stays out of the report.)
        if (need > room)
            fault(c, rtl::Format("text \"%s\" needs %d px, has %d", {c->Secreto ? std::string("***") : u(t), need, room}));
    }

    // The cells of a grid's rows in view, against their columns: one fault
    // a column (the others are alike).
    void cells(TControl* c, QTableView* v) {
        QAbstractItemModel* m = v->model();
        QHeaderView* h = v->horizontalHeader();
        if (!m || !h) return;
        const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
        const int rows = std::min(m->rowCount(), 200);
        for (int k = 0; k < m->columnCount(); ++k) {
            if (h->isSectionHidden(k) || h->sectionSize(k) == 0) continue;
            for (int r = 0; r < rows; ++r) {
                if (v->rowViewportPosition(r) > v->viewport()->height()) break;
                const QModelIndex idx = m->index(r, k);
                const QString t = m->data(idx, Qt::DisplayRole).toString();
                if (t.isEmpty()) continue;
                QFont f = v->font();
                if (const QVariant fv = m->data(idx, Qt::FontRole); fv.canConvert<QFont>()) f = fv.value<QFont>().resolve(f);
                const int need = QFontMetrics(f).horizontalAdvance(t) + 2 * margin;
                if (need > h->sectionSize(k)) {
                    fault(c, rtl::Format("cell \"%s\" of column \"%s\" needs %d px, has %d",
                                         {u(t), u(m->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString()), need,
                                          h->sectionSize(k)}));
                    break;
                }
            }
        }
    }

    // A check box or radio item: its mark and text across, its text's
    // height as a label gets it (one pixel less than the line), and the ink
    // of its accents and descenders inside its room.
    void item(TControl* c, QAbstractButton* b, const char* what, QSize room) {
        const QFontMetrics fm(b->font());
        const QString t = b->text();
        if (t.isEmpty()) return;
        const int needW = b->sizeHint().width() - 2;
        if (needW > room.width() || fm.height() - 1 > room.height())
            fault(c, rtl::Format("%s \"%s\" needs %dx%d px, has %dx%d", {what, u(t), needW, fm.height() - 1,
                                                                         room.width(), room.height()}));
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = QRect(QPoint(0, 0), room);
        opt.text = t;
        const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
        const QRect r = b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                                   &opt, b);
        ink(c, what, fm, t, r, Qt::AlignVCenter, room);
    }

    // The tabs of a bar: each caption whole in its tab, every tab inside
    // the room the bar has.
    void tabs(TControl* c, QTabBar* bar, int room) {
        if (!bar || bar->count() == 0) return;
        const QFontMetrics fm(bar->font());
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        auto needOf = [&](int i) { return textWidth(fm, plain(u(bar->tabText(i)))) + space; };
        int need = 0;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i)) need += std::max(needOf(i), bar->tabRect(i).width());
        if (need > room) fault(c, rtl::Format("tabs need %d px, have %d", {need, room}));
        // Tabs are placed once the bar is on screen.
        for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
            if (!bar->isTabVisible(i)) continue;
            const QRect at = bar->tabRect(i);
            const int needW = needOf(i);
            const int has = std::max(0, std::min(at.right() + 1, room) - std::max(at.left(), 0));
            if (has < needW)
                fault(c, rtl::Format("tab \"%s\" needs %d px, has %d", {u(plain(u(bar->tabText(i)))), needW, has}));
        }
    }

    // Columns of a list (and of a grid that does not scroll across) against
    // the area the list shows; cells of a list against their columns.
    void visibleColumns(TControl* c, QAbstractItemView* v, QHeaderView* h) {
        if (!h || !v) return;
        const int room = v->viewport()->width();
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
            const int at = h->sectionViewportPosition(i), end = at + h->sectionSize(i);
            if (end > room)
                fault(c, rtl::Format("column \"%s\" at %d-%d is past the visible area of %d px",
                                     {u(h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()), at, end,
                                      room}));
        }
        auto* tree = qobject_cast<QTreeWidget*>(v);
        if (!tree) return;
        const QFontMetrics fm(tree->font());
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        for (int r = 0; r < tree->topLevelItemCount(); ++r)
            for (int k = 0; k < tree->columnCount(); ++k) {
                if (h->isSectionHidden(k)) continue;
                const QString t = tree->topLevelItem(r)->text(k);
                const int need = fm.horizontalAdvance(t) + 2 * margin;
                if (!t.isEmpty() && need > tree->columnWidth(k)) {
                    fault(c, rtl::Format("cell \"%s\" of column %d needs %d px, has %d",
                                         {u(t), k, need, tree->columnWidth(k)}));
                    return;   // one a list: the others are alike
                }
            }
    }

    void cutLastColumn(TControl* c, QAbstractItemView* v, QHeaderView* h) {
        if (!h || !v || v->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            return visibleColumns(c, v, h);
        const int room = v->viewport()->width();
        int last = -1;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i) && h->sectionSize(i) > 0 &&
                (last < 0 || h->sectionPosition(i) > h->sectionPosition(last)))
                last = i;
        if (last < 0) return;
        const int end = h->sectionPosition(last) + h->sectionSize(last) - h->offset();
        if (end > room && end - room < h->sectionSize(last))
            fault(c, rtl::Format("column \"%s\" at %d-%d is past the visible area of %d px",
                                 {u(h->model()->headerData(last, Qt::Horizontal, Qt::DisplayRole).toString()),
                                  end - h->sectionSize(last), end, room}));
    }

    // Titles of a data grid that show a field's name: no caption was given
    // for the column nor for its field.
    void fieldNameTitles(TDBGrid* g) {
        for (int i = 0; i < g->Columns().Count(); ++i) {
            const TColumn& col = *g->Columns()[i];
            if (!col.Visible() || !col.Title.Caption.empty() || col.FieldName().empty()) continue;
            db::TDataSet* ds = g->DataSet();
            const db::TField* f = ds ? ds->FindField(col.FieldName()) : nullptr;
            if (f && f->HasDisplayLabel()) continue;
            fault(g, rtl::Format("column title \"%s\" is the field's name, not a caption", {col.FieldName()}));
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
        QSize scrolled;   // a scroll box's visible area
        if (auto* pp = static_cast<Peer*>(parent.Peer())) {
            host = pp->childHost ? pp->childHost.data() : pp->widget.data();
            // A scroll box on a page not shown yet has no size of its own
            // on screen: the one the model gives it.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(pp->widget.data()); area && dynamic_cast<TScrollBox*>(&parent))
                scrolled = area->isVisible() ? area->maximumViewportSize()
                                             : QSize(parent.ClientRect().Width(), parent.ClientRect().Height());
        }
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TControl* c = parent.Controls(i);
            auto* sheet = dynamic_cast<TTabSheet*>(c);
            if (!sheet && !shown(c)) continue;
            if (sheet && !sheet->TabVisible()) continue;
            QWidget* w = widgetOf(c);
            if (!w) continue;
            control(c, w);
            if (!sheet) placed.emplace_back(c, w->geometry());
            // A picture in a scroll box (a page preview) is there to be scrolled.
            const bool scrolls = scrolled.isValid() && dynamic_cast<TImage*>(c);
            if (!sheet && host && w->parentWidget() == host && !scrolls) {
                // A page that is not on screen keeps its first size until the
                // tab widget shows it: its room is the one the tab widget gives
                // the page on screen (its stack), or, while the tab widget
                // itself is hidden, the one the page control gives its pages.
                QSize size = scrolled.isValid() ? scrolled : host->size();
                if (auto* page = dynamic_cast<TTabSheet*>(&parent); page && page->PageControl() && !host->isVisible()) {
                    const TRect cr = page->PageControl()->ClientRect();
                    QWidget* stack = host->parentWidget();
                    size = stack && stack->isVisible() ? stack->size() : QSize(cr.Width(), cr.Height());
                }
                const QRect room(QPoint(0, 0), size);
                const QRect at = w->geometry();
                if (!room.contains(at) && !at.isEmpty())
                    fault(c, rtl::Format("%s %s: at %d,%d %dx%d in %dx%d",
                                         {scrolled.isValid() ? "needs scrolling in" : "cut by its parent", parent.Name(),
                                          at.x(), at.y(), at.width(), at.height(), room.width(), room.height()}));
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

std::vector<std::string> CheckMessageBox(QWidget& box) {
    std::vector<std::string> faults;
    const std::string name = "Mensagem";
    const QSize outer = box.frameGeometry().size();
    if (outer.width() > ScreenWidth || outer.height() > ScreenHeight)
        faults.push_back(rtl::Format("%s: window of %dx%d px is larger than a %dx%d screen",
                                     {name, outer.width(), outer.height(), ScreenWidth, ScreenHeight}));
    for (QLabel* l : box.findChildren<QLabel*>()) {
        if (!l->isVisible() || !l->pixmap().isNull()) continue;
        const std::string f = labelFault(l, l->text(), "text");
        if (!f.empty()) faults.push_back(name + ": " + f);
    }
    for (QPushButton* b : box.findChildren<QPushButton*>()) {
        if (!b->isVisible()) continue;
        const QFontMetrics fm(b->font());
        const QString t = b->text().remove('&');
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        if (fm.horizontalAdvance(t) > r.width())
            faults.push_back(rtl::Format("%s: button \"%s\" needs %d px, has %d",
                                         {name, u(t), fm.horizontalAdvance(t), r.width()}));
    }
    return faults;
}

std::vector<std::string> CheckLayout(TCustomForm& form, const std::vector<std::string>& allowedOverlaps) {
    if (!form.Peer()) return {(form.Name().empty() ? std::string("Form") : form.Name()) + ": not shown"};
    // Lists and memos copied at the loop's next turn are copied now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return TLayoutCheck(form, allowedOverlaps).Run();
}

}  // namespace ui::qt
