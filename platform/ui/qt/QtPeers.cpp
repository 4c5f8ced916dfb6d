// Peers: one Qt widget per model control, kept in step with the model's
// properties; the widgets' signals turned back into model events.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <optional>

#include "platform/ui/Buttons.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

namespace {

// A click the user made (not one caused while the peer updates itself) runs
// the control's action inside the backend's guard and reports what changed.
void onUserClick(Peer* peer, QAbstractButton* w, std::function<void()> action,
                 std::optional<TProp> changed = std::nullopt) {
    // Listens to clicked and not to toggled, so setChecked() calls made while an update runs do
    // not start the action. When clicked arrives Qt has already flipped a checkable button by
    // itself; naming the property in changed makes Changed() write the model's own state back over
    // it.
    QObject::connect(w, &QAbstractButton::clicked, [peer, action = std::move(action), changed] {
        if (peer->updating) return;
        peer->backend.guard(action);
        if (changed) peer->Changed(*changed);
    });
}

QStringList qlist(const rtl::TStringList& items) {
    QStringList out;
    out.reserve(items.Count());
    for (int i = 0; i < items.Count(); ++i) out << q(items[i]);
    return out;
}

Qt::Alignment qalign(TAlignment a, bool vcenter = true) {
    Qt::Alignment h = a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    return h | (vcenter ? Qt::AlignVCenter : Qt::AlignTop);
}

// An empty picture, or bytes Qt cannot decode, gives a null pixmap. Callers test isNull() for that
// and do not need to look at the picture first. No format is named, so Qt finds it from the data.
QPixmap pixmapOf(const TPicture& p) {
    QPixmap pm;
    if (!p.Empty())
        pm.loadFromData(reinterpret_cast<const uchar*>(p.Bytes().data()), static_cast<uint>(p.Bytes().size()));
    return pm;
}

// Model caret positions count a line break as CR LF; Qt's text has LF.
int toQtPos(const std::u32string& t, int pos) {
    // Takes off the CRs that stand before pos. In "a\r\nb" the letter b is at model position 3;
    // one CR comes before it, so Qt's position is 2.
    int cr = 0;
    for (int i = 0; i < pos && i < static_cast<int>(t.size()); ++i)
        if (t[static_cast<size_t>(i)] == U'\r') ++cr;
    return pos - cr;
}
// The way back: walks the model text and counts all but the CRs until qpos of them have gone by.
// In "a\r\nb", qpos 2 passes a, CR and LF and gives 3, the place of b.
int fromQtPos(const std::u32string& t, int qpos) {
    int model = 0, seen = 0;
    while (model < static_cast<int>(t.size()) && seen < qpos) {
        if (t[static_cast<size_t>(model)] != U'\r') ++seen;
        ++model;
    }
    if (model < static_cast<int>(t.size()) && t[static_cast<size_t>(model)] == U'\r') ++model;
    return model;
}
// One element per code point, so that an accented letter held in several bytes of the std::string
// still takes one place when caret positions are counted.
std::u32string u32(const std::string& s) {
    QString qs = q(s);
    auto v = qs.toUcs4();
    return std::u32string(v.begin(), v.end());
}

// ------------------------------------------------------------ the widgets

// A line edit that tells its peer when it gains or loses the focus (a
// masked edit may show nothing while it has no focus).
class FocusLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // May be empty. It is called after the base class has dealt with the event, when hasFocus()
    // already gives the new state; editPeer depends on that to choose between the text and a
    // blank.
    std::function<void()> focusChanged;

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (focusChanged) focusChanged();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        if (focusChanged) focusChanged();
    }
};

// A combo box that tells its control when the user opens the list.
class DropDownComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called before the base class opens the list, so the control's own handler runs while the
    // list is still closed. Empty until comboBoxPeer sets it.
    std::function<void()> opening;

    void showPopup() override {
        if (opening) opening();
        QComboBox::showPopup();
    }
};

// The top-level window of a form. Child controls live in the client widget and not in the window
// itself, so the model's (0, 0) stays just below the menu bar whether or not there is one. The
// window is therefore as high as ClientHeight() plus the bar, and each conversion between the two
// has to count barHeight().
class FormWindow : public QWidget {
public:
    FormWindow(QtBackend& b, TCustomForm* f) : backend(b), form(f) {
        client = new QWidget(this);
        client->setObjectName("client");
    }
    QtBackend& backend;
    TCustomForm* form;
    QWidget* client;
    QPointer<QMenuBar> bar;
    // Marks changes that are already being passed between window and form, so that the event
    // handlers below do not send them round again. It is separate from the Peer's flag of the same
    // name, and formPeer reads it too when the window state changes.
    bool updating = false;

    // isVisibleTo() tells whether the bar would show once the window does. isVisible() would be
    // false for a window not shown yet, and its first size would come out short by the bar's
    // height.
    int barHeight() const { return bar && bar->isVisibleTo(this) ? bar->sizeHint().height() : 0; }
    void layoutClient() {
        int mbh = barHeight();
        if (bar) bar->setGeometry(0, 0, form->ClientWidth(), mbh);
        client->setGeometry(0, mbh, form->ClientWidth(), form->ClientHeight());
    }
    // Model to window. The flag is up for the whole of it because move() and resize() call
    // moveEvent and resizeEvent, which would otherwise write half-applied bounds back to the form.
    void applyBounds() {
        updating = true;
        int mbh = barHeight();
        // A position on another virtual desktop moves the window to that screen.
        QPoint local;
        // The form keeps its position in one desktop spanning the screens; this finds the screen
        // under that point and gives in local the position to hand to move(). moveEvent does the
        // reverse with DesktopOffset().
        QScreen* target = ScreenAtDesktopPoint(QPoint(form->Left(), form->Top()), local);
        if (target && screen() && !screen()->virtualSiblings().contains(target)) setScreen(target);
        move(local);
        if (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin) {
            // setFixedSize() below works by setting the minimum and the maximum to the same size.
            // A form that becomes sizeable after that must have both limits opened first, or
            // resize() would be held to the old size.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(form->ClientWidth(), form->ClientHeight() + mbh);
        } else {
            setFixedSize(form->ClientWidth(), form->ClientHeight() + mbh);
        }
        layoutClient();
        updating = false;
    }

protected:
    // The event is refused so that Qt does not hide the window by itself. The form decides in
    // Close(), and if it does go away the window is hidden through the Visible case of formPeer's
    // update.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        backend.guard([this] { form->Close(); });
    }
    void changeEvent(QEvent* e) override {
        // ActivationChange comes both on gaining and on losing activation, hence the test of
        // isActiveWindow(): the form hears only of the gain.
        if (e->type() == QEvent::ActivationChange && isActiveWindow())
            backend.guard([this] { form->Activated(); });
        if (e->type() == QEvent::WindowStateChange && !updating) {
            TWindowState s = isMaximized() ? wsMaximized : isMinimized() ? wsMinimized : wsNormal;
            // With the flag up, the WindowState notice that the form sends back is skipped in
            // formPeer, which would otherwise call showMaximized() or showMinimized() from inside
            // the change itself.
            updating = true;
            backend.guard([&] { form->SetWindowState(s); });
            updating = false;
        }
        QWidget::changeEvent(e);
    }
    // Takes over only moves of a visible window in its normal state. The place of a maximized or
    // minimized window is not stored, so the form keeps the position to go back to. Width and
    // height are passed on as the form has them, since a move does not alter them.
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (updating || !isVisible() || isMaximized() || isMinimized()) return;
        updating = true;
        const QPoint desktop = pos() + DesktopOffset(screen());
        backend.guard([&] { form->SetBounds(desktop.x(), desktop.y(), form->Width(), form->Height()); });
        updating = false;
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (updating) return;
        // Both sizes are read before the form is told. SetClientWidth() can lead back to
        // applyBounds(), which resizes the window to the form's still old height; reading height()
        // after that would lose the new one. A window 322 high with a bar of 22 gives a client
        // height of 300.
        int w = width(), h = height() - barHeight();
        backend.guard([&] {
            if (w != form->ClientWidth()) form->SetClientWidth(w);
            if (h != form->ClientHeight()) form->SetClientHeight(h);
        });
        layoutClient();
    }
};

class PanelWidget : public QFrame {
public:
    explicit PanelWidget(TPanel* p) : panel(p) {}
    TPanel* panel;

protected:
    // The frame is painted first and the caption over it, 4 pixels in from each side and centred
    // in height. An & that marks a hotkey is taken out, because drawText() is given no mnemonic
    // flag.
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        std::string cap = StripHotkey(panel->Caption());
        if (cap.empty()) return;
        QPainter painter(this);
        painter.setPen(qcolor(panel->Font().Color));
        painter.drawText(contentsRect().adjusted(4, 0, -4, 0), static_cast<int>(qalign(panel->Alignment)), q(cap));
    }
};

class StatusWidget : public QWidget {
public:
    explicit StatusWidget(TStatusBar* s) : bar(s) {}
    TStatusBar* bar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        // A bar without panels is drawn like a simple one, so its SimpleText shows even when
        // SimplePanel is off.
        if (bar->SimplePanel() || bar->PanelCount() == 0) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(rect().adjusted(4, 1, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, q(bar->SimpleText()));
            return;
        }
        int x = 0;
        for (int i = 0; i < bar->PanelCount(); ++i) {
            const TStatusPanel& sp = bar->Panels(i);
            // The last panel takes what is left of the bar, but not less than its own width. On a
            // bar of 420 with panels of 74 and 40, the second is max(40, 420 - 74) = 346 wide.
            int w = i == bar->PanelCount() - 1 ? std::max(sp.Width, width() - x) : sp.Width;
            QRect r(x, 2, w - 2, height() - 3);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(3, 0, -3, 0), static_cast<int>(qalign(sp.Alignment)), q(sp.Text));
            x += w;
        }
    }
};

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(TImage* i) : image(i) {}
    TImage* image;
    // The decoded picture, kept so that painting does not decode it again. imagePeer fills it when
    // the picture changes; while it is null nothing is drawn.
    QPixmap pixmap;

protected:
    void paintEvent(QPaintEvent*) override {
        if (pixmap.isNull()) return;
        QPainter p(this);
        // When Placements is set it gives the rectangles to draw the picture in, worked out from
        // the widget's present size, and Stretch, Proportional and Center play no part.
        if (image->Placements) {
            p.setClipRect(rect());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            for (const TRect& r : image->Placements(width(), height()))
                p.drawPixmap(QRect(r.Left, r.Top, r.Width(), r.Height()), pixmap);
            return;
        }
        // Starts from the picture's own size at the top left. A picture of 200x100 in a widget of
        // 100x100 with Stretch and Proportional becomes 100x50, and Center then moves it down to y
        // 25. Without Stretch a larger picture is cut at the widget's edge.
        QRect target(0, 0, pixmap.width(), pixmap.height());
        if (image->Stretch) {
            if (image->Proportional) {
                QSize s = pixmap.size().scaled(size(), Qt::KeepAspectRatio);
                target = QRect(QPoint(0, 0), s);
            } else {
                target = rect();
            }
        }
        if (image->Center) target.moveCenter(rect().center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target, pixmap);
    }
};

class ShapeWidget : public QWidget {
public:
    explicit ShapeWidget(TShape* s) : shape(s) {}
    TShape* shape;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TPen& pen = shape->Pen();
        QPen qp(qcolor(pen.Color));
        qp.setWidth(pen.Width);
        if (pen.Style == psClear) qp.setStyle(Qt::NoPen);
        p.setPen(qp);
        if (shape->Brush().Style == bsClear) p.setBrush(Qt::NoBrush);
        else p.setBrush(qcolor(shape->Brush().Color));
        // Draws the outline inside the widget, since a pen is centred on its line. A pen of 3
        // moves the left and top in by 1 and the right and bottom by 2; a pen of 1 moves only the
        // right and bottom, by 1, because drawRect() puts those two lines one pixel past the
        // rectangle.
        int half = pen.Width / 2;
        QRect r = rect().adjusted(half, half, -half - (pen.Width % 2 ? 1 : 0), -half - (pen.Width % 2 ? 1 : 0));
        // The first switch only narrows the rectangle: the square kinds get a centred square of
        // the shorter side, so 100x60 becomes 60x60. The second one draws, and plain rectangles
        // and squares share its default case.
        switch (shape->Shape()) {
        case stCircle:
        case stSquare:
        case stRoundSquare: {
            int side = std::min(r.width(), r.height());
            QRect sq(0, 0, side, side);
            sq.moveCenter(r.center());
            r = sq;
            break;
        }
        default: break;
        }
        switch (shape->Shape()) {
        case stEllipse:
        case stCircle: p.drawEllipse(r); break;
        case stRoundRect:
        case stRoundSquare: p.drawRoundedRect(r, 8, 8); break;
        default: p.drawRect(r); break;
        }
    }
};

class SplitterWidget : public QWidget {
public:
    SplitterWidget(QtBackend& b, TSplitter* s) : backend(b), splitter(s) {}
    QtBackend& backend;
    TSplitter* splitter;
    // The pointer's last place in global coordinates. The splitter itself moves during the drag,
    // so positions relative to it would shift with each step.
    QPoint last;

protected:
    void mousePressEvent(QMouseEvent* e) override { last = e->globalPosition().toPoint(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        // buttons() is the set of buttons held down; button() is empty in a move event and could
        // not tell a drag from plain hovering.
        if (!(e->buttons() & Qt::LeftButton)) return;
        QPoint now = e->globalPosition().toPoint();
        bool horizontal = splitter->Align() == alLeft || splitter->Align() == alRight;
        // The step since the last event, not since the press, as MoveBy() takes a relative
        // distance. A splitter aligned left or right moves across, the others move up and down.
        int delta = horizontal ? now.x() - last.x() : now.y() - last.y();
        last = now;
        backend.guard([&] { splitter->MoveBy(delta); });
    }
};

Qt::CursorShape qcursor(TCursor c) {
    switch (c) {
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crHSplit:
    case crSizeWE: return Qt::SplitHCursor;
    case crVSplit:
    case crSizeNS: return Qt::SplitVCursor;
    case crCross: return Qt::CrossCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crHelp: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

// Name, size and style are applied only when they differ from a default TFont, so a control with
// the default font goes on using the one it inherits from its parents and the application. The
// colour is handled apart, through the palette.
void applyFont(QWidget* w, const TFont& f) {
    static const TFont def;
    if (f.Name != def.Name || f.Size != def.Size || f.Style != def.Style) {
        QFont qf = w->font();
        // Tahoma (and the older dialog font it replaced) is the interface font.
        const bool interfaceFamily = f.Name == "Tahoma" || f.Name == "MS Sans Serif";
        // The two dialog font names stand for the interface font found on this system. If none was
        // found, the name is passed to Qt as it is and Qt picks its own substitute.
        qf.setFamily(interfaceFamily && !InterfaceFontFamily().isEmpty() ? InterfaceFontFamily() : q(f.Name));
        // The fixed-width fonts of the screens fall back to this system's.
        if (f.Name == "Consolas" || f.Name == "Courier New" || f.Name == "Courier" || f.Name == "Lucida Console") {
            qf.setStyleHint(QFont::Monospace);
            qf.setFixedPitch(true);
        }
        if (f.Size > 0) qf.setPixelSize(PixelsOfPoints(f.Size));
        qf.setBold(f.Style & fsBold);
        qf.setItalic(f.Style & fsItalic);
        qf.setUnderline(f.Style & fsUnderline);
        qf.setStrikeOut(f.Style & fsStrikeOut);
        w->setFont(qf);
    }
    // These two system colours count as no colour of the control's own. Any other one goes into
    // the three text roles, as different widgets read different ones.
    if (f.Color != clWindowText && f.Color != clBtnText) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, qcolor(f.Color));
        pal.setColor(QPalette::Text, qcolor(f.Color));
        pal.setColor(QPalette::ButtonText, qcolor(f.Color));
        // setPalette() also sets WA_SetPalette on the widget, and that is how the branch below
        // knows on a later call that there may be a colour to take back.
        w->setPalette(pal);
    } else if (w->testAttribute(Qt::WA_SetPalette)) {
        // Back to the default colour after another one was given.
        QPalette pal = w->palette();
        // Only the three text roles are put back from the application's palette. Replacing the
        // whole palette would wipe out the background that Peer::Changed() sets through the Window
        // and Base roles.
        const QPalette padrao = QApplication::palette(w);
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(r, padrao.color(r));
        w->setPalette(pal);
    }
}

}  // namespace

// -------------------------------------------------------------------- Peer

Peer::Peer(QtBackend& b, TComponent* m, QWidget* w) : backend(b), model(m), widget(w) {}

Peer::~Peer() {
    // Qt may have deleted the widget already together with its parent; then nothing is left to do
    // here.
    if (!widget) return;
    // The model object is going: nothing the widgets emit while Qt takes
    // them apart may reach it.
    QList<QObject*> all = widget->findChildren<QObject*>();
    // findChildren() goes through all levels but leaves out the widget itself, so it is added by
    // hand. Parts a widget made for itself, such as the line edit in a combo box, are taken off
    // the backend's register here as well.
    all.append(widget.data());
    for (QObject* o : all) {
        if (o->isWidgetType()) backend.unregisterWidget(static_cast<QWidget*>(o));
        o->blockSignals(true);
    }
    // A tab page leaving its QTabWidget changes the current tab: that is not
    // the user's choice (the model picks the next page itself).
    QTabWidget* tabs = nullptr;
    // A page's direct parent is the stack inside the QTabWidget and not the QTabWidget, so the
    // search climbs. It ends at the window, beyond which no tab widget can hold this one.
    for (QWidget* p = widget->parentWidget(); p && !tabs; p = p->parentWidget()) {
        tabs = qobject_cast<QTabWidget*>(p);
        if (p->isWindow()) break;
    }
    // Keeps the former state, so that a tab widget whose signals were already blocked, for
    // instance because its own peer is being destroyed, is still blocked afterwards.
    bool was = tabs && tabs->blockSignals(true);
    delete widget.data();
    if (tabs) tabs->blockSignals(was);
}

// Puts off a refresh to the event loop and merges repeats: while one is waiting, further calls are
// dropped. This works because the functions passed read the model when they run and not when they
// are queued, so a hundred lines added in a row cost one refresh that sees them all. A peer must
// therefore pass one function that refreshes everything.
void Peer::later(std::function<void()> f) {
    if (queued_ || !widget) return;
    queued_ = true;
    // The widget is the context object: Qt throws away the queued call when the widget is deleted.
    // ~Peer() deletes it, so the call cannot reach a peer that is gone.
    QMetaObject::invokeMethod(
        widget.data(),
        [this, f = std::move(f)] {
            queued_ = false;
            // Changed() has long returned and lowered the flag by the time this runs. It goes up
            // again so that the signals caused by f() are not taken for the user's.
            updating = true;
            f();
            updating = false;
        },
        Qt::QueuedConnection);
}

// Model to widget. What the controls have in common is applied first, then the peer's own update()
// runs, and last a surrounding scroll box is measured again. The order counts: an auto-sized
// label, for example, gets the model's bounds first, then its update() fits it to its text, and
// only then is its size right for the scroll box. Signal handlers see updating and stay quiet.
void Peer::Changed(TProp prop) {
    if (!widget) return;
    auto* c = dynamic_cast<TControl*>(model);
    updating = true;
    try {
        // Forms place and paint themselves in formPeer's update(). A main menu has a peer too but
        // is no TControl, so c is null for it and only update() runs.
        if (c && !dynamic_cast<TCustomForm*>(c)) {
            QWidget* w = widget;
            switch (prop) {
            case TProp::Bounds:
            case TProp::Layout: {
                TWinControl* par = c->Parent();
                // A tab sheet's place, size and visibility belong to the QTabWidget that holds it;
                // setting them here would work against it.
                if (par && !dynamic_cast<TTabSheet*>(c)) {
                    QWidget* host = backend.hostFor(par);
                    // setParent() hides the widget, so the setVisible() a few lines below is
                    // needed after a change of parent and not only when Visible changes.
                    if (host && w->parentWidget() != host) w->setParent(host);
                    TRect cr = par->ClientRect();
                    // A form's children already sit in its client widget, which starts at the
                    // client area, so nothing is added. In other parents Left and Top count from
                    // the client rectangle, and its corner has to be added.
                    if (dynamic_cast<TCustomForm*>(par)) cr = TRect{0, 0, 0, 0};
                    w->setGeometry(c->Left() + cr.Left, c->Top() + cr.Top, c->Width(), c->Height());
                    w->setVisible(c->Visible());
                }
                break;
            }
            case TProp::Visible:
                if (!dynamic_cast<TTabSheet*>(c)) w->setVisible(c->Visible());
                break;
            case TProp::Enabled: w->setEnabled(c->Enabled()); break;
            case TProp::Hint: w->setToolTip(q(c->Hint())); break;
            case TProp::Font: applyFont(w, c->Font()); break;
            case TProp::Cursor: w->setCursor(qcursor(c->Cursor())); break;
            case TProp::Focus: w->setFocus(Qt::OtherFocusReason); break;
            case TProp::Color:
                // The three system colours mean the control's usual look. Any other one is set for
                // both Window and Base, because plain widgets fill with the first and boxes for
                // text with the second; without autoFillBackground a plain child widget would not
                // paint its colour.
                if (c->Color() != clBtnFace && c->Color() != clWindow && c->Color() != clDefault) {
                    QPalette pal = w->palette();
                    pal.setColor(QPalette::Window, qcolor(c->Color()));
                    pal.setColor(QPalette::Base, qcolor(c->Color()));
                    w->setPalette(pal);
                    w->setAutoFillBackground(true);
                } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
                    // A box in the button face (a read-only description) or
                    // back in the window colour.
                    QPalette pal = w->palette();
                    const QPalette base = QApplication::palette(w);
                    pal.setColor(QPalette::Base, c->Color() == clBtnFace ? base.color(QPalette::Button)
                                                                          : base.color(QPalette::Base));
                    w->setPalette(pal);
                }
                break;
            default: break;
            }
        }
        if (update) update(prop);
        // A scroll box scrolls over what it shows: the controls not hidden,
        // each at the size its widget has (a label at its text's).
        if (c && (prop == TProp::Bounds || prop == TProp::Layout || prop == TProp::Visible || prop == TProp::Text ||
                  prop == TProp::Caption || prop == TProp::Font))
            if (auto* sb = dynamic_cast<TScrollBox*>(c->Parent()))
                if (QWidget* inner = backend.hostFor(sb)) {
                    // Only direct children count, as deeper ones lie within them. isHidden() is
                    // used because isVisible() is false for all of them until the window itself is
                    // shown.
                    QRect used;
                    for (QWidget* k : inner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                        if (!k->isHidden()) used = used.united(k->geometry());
                    // right() and bottom() are the last pixels inside, hence the + 1. A button at
                    // 120 with a width of 110 ends at 229 and makes the inner widget 230 wide, so
                    // a box of 200 scrolls. With no child showing, the empty rectangle gives 0 by
                    // 0.
                    inner->resize(std::max(0, used.right() + 1), std::max(0, used.bottom() + 1));
                }
        // repaint() paints at once, where update() would wait for the event loop to be free.
        if (prop == TProp::Other) widget->repaint();
    } catch (...) {
        // Without this an exception would leave the flag up, and the peer would ignore all that
        // the user does from then on.
        updating = false;
        throw;
    }
    updating = false;
}

// ------------------------------------------------------------- factories

std::unique_ptr<Peer> NewPeer(QtBackend& b, TControl& c, QWidget* w) {
    auto p = std::make_unique<Peer>(b, &c, w);
    // The register leads from a widget back to its control. ~Peer() takes the entry out again.
    b.registerWidget(w, &c);
    return p;
}

namespace {

// Widgets that paint the model themselves repaint on any change.
std::unique_ptr<Peer> paintedPeer(QtBackend& b, TControl& c, QWidget* w, QWidget* parent) {
    w->setParent(parent);
    auto p = NewPeer(b, c, w);
    // Whatever the property, a repaint is asked for. update() only schedules it, so several
    // changes in a row end in one painting.
    p->update = [w](TProp) { w->update(); };
    return p;
}

// The parent is not used: a form is a window of its own. Both the window and its client widget are
// registered for the form, since either can be the one an event reaches, and the children go into
// the client.
std::unique_ptr<Peer> formPeer(QtBackend& b, TCustomForm& form, QWidget*) {
    TCustomForm* f = &form;
    auto* win = new FormWindow(b, f);
    auto p = NewPeer(b, form, win);
    p->childHost = win->client;
    b.registerWidget(win->client, f);
    p->update = [win, f, &b](TProp prop) {
        switch (prop) {
        case TProp::Text:
            win->setWindowTitle(q(f->Caption()));
            break;
        case TProp::Bounds:
            win->applyBounds();
            break;
        case TProp::BorderStyle: {
            Qt::WindowFlags fl = Qt::Window;
            if (f->BorderStyle() == bsNone) fl |= Qt::FramelessWindowHint;
            if (f->BorderStyle() == bsDialog) fl |= Qt::Dialog;
            if (f->FormStyle == fsStayOnTop) fl |= Qt::WindowStaysOnTopHint;
            // CustomizeWindowHint turns off the default title bar buttons, so each one wanted must
            // be named again. A form without biMaximize keeps its title and close button, and the
            // minimize button only if biMinimize is set.
            if (!(f->BorderIcons & biMaximize)) fl |= Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint |
                                                    ((f->BorderIcons & biMinimize) ? Qt::WindowMinimizeButtonHint : Qt::WindowType(0));
            win->setWindowFlags(fl);
            // Has to follow a change of border style, as applyBounds() gives a sizeable window
            // free limits and the others a fixed size.
            win->applyBounds();
            break;
        }
        case TProp::Color: {
            QPalette pal = win->palette();
            pal.setColor(QPalette::Window, qcolor(f->Color()));
            win->setPalette(pal);
            win->setAutoFillBackground(true);
            break;
        }
        case TProp::Font: applyFont(win, f->Font()); break;
        case TProp::Style: {
            // The ellipse is in client coordinates, so the mask moves down by the menu bar's
            // height. A width or height of zero means no region, and the window gets its full
            // rectangle back.
            const TRect& r = f->RegionEllipse();
            if (r.Width() > 0 && r.Height() > 0)
                win->setMask(QRegion(QRect(r.Left, r.Top + win->barHeight(), r.Width(), r.Height()), QRegion::Ellipse));
            else
                win->clearMask();
            break;
        }
        case TProp::Menu: {
            TMainMenu* m = f->Menu();
            if (!m) {
                if (win->bar) win->bar->hide();
                win->applyBounds();
                break;
            }
            // The menu already has a peer: its items are filled in again and no second peer is
            // made.
            if (m->Peer()) {
                m->Changed(TProp::Items);
                break;
            }
            if (!win->bar) win->bar = new QMenuBar(win);
            auto* bar = win->bar.data();
            auto mp = std::make_unique<Peer>(b, m, bar);
            // Rebuilds the whole bar from the model on any change. Items with children become
            // menus, and those without become actions that can be clicked right in the bar.
            mp->update = [&b, m, bar, win](TProp) {
                bar->clear();
                for (int i = 0; i < m->Items().Count(); ++i) {
                    TMenuItem* it = m->Items().Items(i);
                    if (!it->Visible()) continue;
                    if (it->Count() > 0) {
                        QMenu* sub = bar->addMenu(q(it->Caption()));
                        sub->setEnabled(it->Enabled());
                        b.buildMenu(sub, *it);
                    } else {
                        QAction* a = bar->addAction(q(it->Caption()));
                        a->setEnabled(it->Enabled());
                        // A weak reference, because the menu item may be freed while its action
                        // still exists. It is tested at the moment of the click.
                        TWeak<TMenuItem> wi(it);
                        QObject::connect(a, &QAction::triggered, [&b, wi] {
                            b.guard([&] { if (wi) wi->Click(); });
                        });
                    }
                }
                // Shown before applyBounds(), since barHeight() counts only a bar that shows. The
                // other way round, the window would not grow by the bar and the client would lie
                // under it.
                bar->show();
                win->applyBounds();
            };
            m->SetPeer(std::move(mp));
            m->Changed(TProp::Items);
            break;
        }
        case TProp::Visible:
            if (f->Visible()) {
                // Modality, opacity and bounds come before the window is shown: Qt does not apply
                // a new modality to a window that is already visible, and the others would show as
                // a jump.
                win->setWindowModality(f->Modal() ? Qt::ApplicationModal : Qt::NonModal);
                // Maps 0..255 to Qt's 0.0..1.0; a value of 51 gives 0.2.
                win->setWindowOpacity(f->AlphaBlend ? f->AlphaBlendValue / 255.0 : 1.0);
                win->applyBounds();
                switch (f->WindowState()) {
                case wsMaximized: win->showMaximized(); break;
                case wsMinimized: win->showMinimized(); break;
                default: win->show(); break;
                }
                if (QGuiApplication::platformName() != "offscreen") {
                    win->raise();
                    win->activateWindow();
                }
                b.screenshotOnShow(*f);
            } else {
                win->hide();
            }
            break;
        case TProp::WindowState:
            // A hidden form's state waits for the Visible case, which shows the window maximized,
            // minimized or normal. With win->updating up, the window itself reported the state and
            // already has it.
            if (!f->Visible() || win->updating) break;
            if (f->WindowState() == wsMaximized) win->showMaximized();
            else if (f->WindowState() == wsMinimized) win->showMinimized();
            else win->showNormal();
            break;
        default: break;
        }
    };
    return p;
}

std::unique_ptr<Peer> memoPeer(QtBackend& b, TMemo& memo, QWidget* parent) {
    TMemo* e = &memo;
    auto* w = new QPlainTextEdit(parent);
    auto p = NewPeer(b, memo, w);
    Peer* peer = p.get();
    auto refresh = [w, e] {
        QString t = q(e->Caption());
        t.replace("\r\n", "\n");
        // setPlainText() throws away the undo history and moves the caret and the scroll position,
        // so it is called only when the text really differs.
        if (w->toPlainText() != t) w->setPlainText(t);
        auto t32 = u32(e->Caption());
        QTextCursor cur = w->textCursor();
        // The first setPosition() sets both anchor and caret; the second, with KeepAnchor, moves
        // only the caret and so makes the selection. Both go through toQtPos(), because the
        // widget's text has no CRs.
        cur.setPosition(toQtPos(t32, std::min(e->SelStart(), e->TextLength())));
        if (e->SelLength() > 0)
            cur.setPosition(toQtPos(t32, e->SelStart() + e->SelLength()), QTextCursor::KeepAnchor);
        w->setTextCursor(cur);
    };
    peer->update = [w, e, peer, refresh](TProp prop) {
        switch (prop) {
        case TProp::Text:
        case TProp::Lines:
        case TProp::Selection: peer->later(refresh); break;
        case TProp::ReadOnly: w->setReadOnly(e->ReadOnly()); break;
        default: break;
        }
        // WordWrap is a plain member of the model, so it is read again on each update, whatever
        // the property.
        w->setLineWrapMode(e->WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    };
    QObject::connect(w, &QPlainTextEdit::textChanged, [peer, w, e] {
        if (peer->updating) return;
        QString t = w->toPlainText();
        t.replace("\n", "\r\n");
        auto t32 = u32(u(t));
        // The position must be worked out on the new text with its CRs in, the same text that is
        // handed to the model along with it.
        int pos = fromQtPos(t32, w->textCursor().position());
        peer->backend.guard([&] { e->UserSetText(u(t), pos); });
    });
    QObject::connect(w, &QPlainTextEdit::cursorPositionChanged, [peer, w, e] {
        if (peer->updating) return;
        auto t32 = u32(e->Caption());
        QTextCursor cur = w->textCursor();
        // selectionStart() is the lower end whichever way the user dragged. With nothing selected
        // both ends are equal, and the length becomes 0.
        int a = fromQtPos(t32, cur.selectionStart()), z = fromQtPos(t32, cur.selectionEnd());
        peer->updating = true;
        e->SetSelStart(a);
        e->SetSelLength(z - a);
        peer->updating = false;
    });
    return p;
}

std::unique_ptr<Peer> comboBoxPeer(QtBackend& b, TComboBox& combo, QWidget* parent) {
    TComboBox* cb = &combo;
    auto* w = new DropDownComboBox(parent);
    auto p = NewPeer(b, combo, w);
    Peer* peer = p.get();
    w->opening = [peer, cb] { peer->backend.guard([&] { cb->DropDown(); }); };
    peer->update = [w, cb, peer, &b](TProp prop) {
        switch (prop) {
        case TProp::Style:
            w->setEditable(cb->Style() != csDropDownList);
            // setEditable(true) makes the inner line edit, so it has to be registered for the
            // combo here, once it exists. For csDropDownList there is none.
            if (w->lineEdit()) b.registerWidget(w->lineEdit(), cb);
            [[fallthrough]];
        case TProp::Items:
            peer->later([w, cb] {
                w->clear();
                w->addItems(qlist(cb->Items()));
                w->setCurrentIndex(cb->ItemIndex());
                // Comes last because addItems() and setCurrentIndex() change the edit's text
                // themselves. A typed text that matches no item, with ItemIndex at -1, would
                // otherwise be lost.
                if (w->lineEdit()) w->lineEdit()->setText(q(cb->Caption()));
            });
            break;
        case TProp::ItemIndex:
        case TProp::Text:
        case TProp::Selection:
            w->setCurrentIndex(cb->ItemIndex());
            if (w->lineEdit()) {
                w->lineEdit()->setText(q(cb->Caption()));
                w->lineEdit()->setCursorPosition(cb->SelStart());
                if (cb->SelLength() > 0) w->lineEdit()->setSelection(cb->SelStart(), cb->SelLength());
            }
            break;
        default: break;
        }
    };
    // activated comes only when the user chooses an item, even the one already chosen;
    // currentIndexChanged would also fire for changes made by the program.
    QObject::connect(w, qOverload<int>(&QComboBox::activated), [peer, cb](int i) {
        if (peer->updating) return;
        peer->backend.guard([&] { cb->UserSelect(i); });
    });
    return p;
}

// Plain, masked and path edits (the path edit's browse button at the end).
std::unique_ptr<Peer> editPeer(QtBackend& b, TCustomEdit& edit, QWidget* parent) {
    TCustomEdit* e = &edit;
    auto* w = new FocusLineEdit(parent);
    auto p = NewPeer(b, edit, w);
    Peer* peer = p.get();
    if (auto* be = dynamic_cast<TCustomBrowseEdit*>(e)) AddBrowseButton(*peer, w, *be);
    auto* mascara = dynamic_cast<TMaskEdit*>(e);
    // Gaining or losing the focus can turn the display from blank to mask and back with no change
    // in the model, so the text is put through the update again.
    if (mascara && mascara->BlankWhenEmpty) w->focusChanged = [peer] { peer->Changed(TProp::Text); };
    peer->update = [w, e, mascara](TProp prop) {
        switch (prop) {
        case TProp::Text:
        case TProp::Selection: {
            const QString texto = mascara && mascara->ShowsBlank(w->hasFocus()) ? QString() : q(e->Caption());
            // setText() clears the undo history and moves the caret, so a text that is already
            // there is left alone. This matters while typing, when the model reports the very text
            // the user entered.
            if (w->text() != texto) w->setText(texto);
            w->setCursorPosition(e->SelStart());
            if (e->SelLength() > 0) w->setSelection(e->SelStart(), e->SelLength());
            break;
        }
        case TProp::ReadOnly: w->setReadOnly(e->ReadOnly()); break;
        case TProp::PasswordChar: w->setEchoMode(e->PasswordChar() ? QLineEdit::Password : QLineEdit::Normal); break;
        // 0 stands for no limit in the model, while in Qt it would let nothing be typed; 32767 is
        // QLineEdit's own default.
        case TProp::MaxLength: w->setMaxLength(e->MaxLength() > 0 ? e->MaxLength() : 32767); break;
        default: break;
        }
        w->setAlignment(qalign(e->Alignment));
    };
    // textEdited is sent for the user's typing and not for setText(). A masked edit gets the whole
    // text to fit into its mask; the others also get the caret position.
    QObject::connect(w, &QLineEdit::textEdited, [peer, w, e, mascara](const QString& t) {
        if (peer->updating) return;
        peer->backend.guard([&] {
            if (mascara && mascara->IsMasked()) mascara->UserSetEditText(u(t));
            else e->UserSetText(u(t), w->cursorPosition());
        });
    });
    QObject::connect(w, &QLineEdit::selectionChanged, [peer, w, e] {
        if (peer->updating) return;
        peer->updating = true;
        // Only a real selection is stored here. When it is dropped, the cursor handler below
        // records the plain caret position.
        if (w->hasSelectedText()) {
            e->SetSelStart(w->selectionStart());
            e->SetSelLength(w->selectionLength());
        }
        peer->updating = false;
    });
    QObject::connect(w, &QLineEdit::cursorPositionChanged, [peer, w, e](int, int now) {
        // While text is selected the caret may stand at its far end. With characters 2 to 5
        // selected by dragging right it is at 5, and storing that would overwrite the SelStart of
        // 2.
        if (peer->updating || w->hasSelectedText()) return;
        peer->updating = true;
        e->SetSelStart(now);
        peer->updating = false;
    });
    return p;
}

std::unique_ptr<Peer> labelPeer(QtBackend& b, TLabel& label, QWidget* parent) {
    TLabel* l = &label;
    auto* w = new QLabel(parent);
    // Plain text, so that a caption with angle brackets shows as written; by default QLabel
    // guesses whether a text is rich text.
    w->setTextFormat(Qt::PlainText);
    auto p = NewPeer(b, label, w);
    p->update = [w, l](TProp prop) {
        if (prop == TProp::Text || prop == TProp::Layout) {
            // With a focus control the hotkey focuses it (Alt+letter).
            auto* buddy = l->FocusControl ? static_cast<Peer*>(l->FocusControl->Peer()) : nullptr;
            // QLabel treats & as a hotkey mark only when it has a buddy and would print it
            // otherwise, so it is stripped then. The focus control may have no peer yet; the link
            // is then made on a later Text or Layout change.
            QString t = q(buddy && buddy->widget ? l->Caption() : StripHotkey(l->Caption()));
            // CR LF goes first: replacing single CRs before it would turn each line break into
            // two.
            t.replace("\r\n", "\n").replace('\r', '\n');
            w->setText(t);
            if (buddy && buddy->widget) w->setBuddy(buddy->widget);
        }
        KeepAccentRoom(w, l->Layout == tlTop);
        // Only a label that is free to take its own width is fitted to its text. A wrapped one
        // needs the width it was given, and an aligned one gets its size from its parent.
        if (l->AutoSize && !l->WordWrap && l->Align() == alNone) w->resize(w->sizeHint());
        w->setWordWrap(l->WordWrap);
        Qt::Alignment v = l->Layout == tlCenter ? Qt::AlignVCenter : l->Layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
        w->setAlignment((qalign(l->Alignment) & Qt::AlignHorizontal_Mask) | v);
    };
    return p;
}

// Buttons, and bit buttons with their glyph.
std::unique_ptr<Peer> buttonPeer(QtBackend& b, TButton& button, QWidget* parent) {
    TButton* bt = &button;
    auto* w = new QPushButton(parent);
    w->setAutoDefault(false);
    auto p = NewPeer(b, button, w);
    Peer* peer = p.get();
    auto* bb = dynamic_cast<TBitBtn*>(bt);
    peer->update = [w, bt, bb](TProp prop) {
        if (prop == TProp::Text) w->setText(q(bt->Caption()).replace("\r\n", "\n").replace('\r', '\n'));
        if (prop == TProp::Default) w->setDefault(bt->Default());
        if (bb && (prop == TProp::Style || prop == TProp::Picture)) {
            QPixmap pm = pixmapOf(bb->Glyph());
            // A null pixmap leaves the button's icon as it is.
            if (!pm.isNull()) {
                w->setIcon(QIcon(pm));
                w->setIconSize(pm.size());   // drawn at its own size
            }
        }
    };
    onUserClick(peer, w, [bt] { bt->Click(); });
    return p;
}

std::unique_ptr<Peer> checkBoxPeer(QtBackend& b, TCheckBox& check, QWidget* parent) {
    TCheckBox* ck = &check;
    auto* w = new QCheckBox(parent);
    auto p = NewPeer(b, check, w);
    Peer* peer = p.get();
    peer->update = [w, ck](TProp prop) {
        if (prop == TProp::Text) w->setText(q(ck->Caption()));
        w->setTristate(ck->AllowGrayed);
        w->setCheckState(ck->State() == cbChecked ? Qt::Checked : ck->State() == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    };
    // Qt steps the box through its own states on a click. Toggle() decides the model's state, and
    // the Checked report then puts that one on the box.
    onUserClick(peer, w, [ck] { ck->Toggle(); }, TProp::Checked);
    return p;
}

std::unique_ptr<Peer> radioButtonPeer(QtBackend& b, TRadioButton& radio, QWidget* parent) {
    TRadioButton* rb = &radio;
    auto* w = new QRadioButton(parent);
    // Qt would otherwise uncheck the other radio buttons under the same parent by itself, and
    // would refuse to uncheck the last one checked. The model keeps the groups, and the widgets
    // only show the result.
    w->setAutoExclusive(false);
    auto p = NewPeer(b, radio, w);
    Peer* peer = p.get();
    peer->update = [w, rb](TProp prop) {
        if (prop == TProp::Text) w->setText(q(rb->Caption()));
        w->setChecked(rb->Checked());
    };
    // Without Qt's exclusive mode, a click on a checked button unchecks it. SetChecked(true)
    // changes nothing in the model then, but the Checked report that follows puts the mark back.
    onUserClick(peer, w, [rb] { rb->SetChecked(true); }, TProp::Checked);
    return p;
}

std::unique_ptr<Peer> speedButtonPeer(QtBackend& b, TSpeedButton& button, QWidget* parent) {
    TSpeedButton* sb = &button;
    auto* w = new QToolButton(parent);
    w->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto p = NewPeer(b, button, w);
    Peer* peer = p.get();
    peer->update = [w, sb](TProp prop) {
        if (prop == TProp::Text) w->setText(q(StripHotkey(sb->Caption())));
        // Only a button in a group can stay down. Qt toggles such a button on a click, and the
        // Down report at the end of onUserClick sets it to what the model decided.
        w->setCheckable(sb->GroupIndex != 0);
        w->setChecked(sb->Down());
        w->setAutoRaise(sb->Flat);
        QPixmap pm = pixmapOf(sb->Glyph());
        if (!pm.isNull()) {
            w->setIcon(QIcon(pm));
            w->setIconSize(pm.size());   // drawn at its own size
        }
    };
    onUserClick(peer, w, [sb] { sb->Click(); }, TProp::Down);
    return p;
}

std::unique_ptr<Peer> radioGroupPeer(QtBackend& b, TRadioGroup& group, QWidget* parent) {
    TRadioGroup* rg = &group;
    auto* w = new QGroupBox(parent);
    auto p = NewPeer(b, group, w);
    Peer* peer = p.get();
    peer->update = [w, rg, peer](TProp prop) {
        if (prop == TProp::Text) w->setTitle(q(StripHotkey(rg->Caption())));
        // The buttons are made anew only when items or columns change, or the first time, whatever
        // property comes first. Other changes just set the marks below.
        if (prop == TProp::Items || prop == TProp::Columns || !w->layout()) {
            // A widget takes only one layout, so the old one goes before the new one is made. It
            // does not own the buttons, which are deleted one by one.
            delete w->layout();
            for (QRadioButton* old : w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) delete old;
            auto* grid = new QGridLayout(w);
            // As the screens were drawn: the items share the room below the
            // title evenly, with no margins of the layout's own.
            grid->setContentsMargins(6, 0, 4, 0);
            grid->setVerticalSpacing(0);
            grid->setHorizontalSpacing(4);
            int n = rg->Items().Count(), cols = rg->Columns();
            // Rounds up, and the items run down each column before the next one starts. 5 items in
            // 2 columns make (5 + 1) / 2 = 3 rows; item 3 goes to row 3 % 3 = 0, column 3 / 3 = 1.
            int rows = (n + cols - 1) / std::max(1, cols);
            for (int i = 0; i < n; ++i) {
                auto* r = new QRadioButton(q(rg->Items()[i]), w);
                r->setAutoExclusive(false);
                grid->addWidget(r, rows ? i % rows : 0, rows ? i / rows : 0);
                onUserClick(peer, r, [rg, i] { rg->SetItemIndex(i); }, TProp::ItemIndex);
            }
        }
        // The children come in the order they were made, so a button's place in the list is its
        // item's index. An ItemIndex of -1 leaves all of them unmarked.
        auto buttons = w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == rg->ItemIndex());
    };
    return p;
}

std::unique_ptr<Peer> groupBoxPeer(QtBackend& b, TGroupBox& group, QWidget* parent) {
    TGroupBox* gb = &group;
    auto* w = new QGroupBox(parent);
    auto p = NewPeer(b, group, w);
    p->update = [w, gb](TProp prop) {
        if (prop == TProp::Text) w->setTitle(q(StripHotkey(gb->Caption())));
    };
    return p;
}

std::unique_ptr<Peer> listBoxPeer(QtBackend& b, TListBox& list, QWidget* parent) {
    TListBox* lb = &list;
    auto* w = new QListWidget(parent);
    auto p = NewPeer(b, list, w);
    Peer* peer = p.get();
    peer->update = [w, lb, peer](TProp prop) {
        w->setSelectionMode(lb->MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        if (prop != TProp::Items) {
            // When the counts differ, the items changed and their refill is still queued, so the
            // row may not exist yet. The refill sets the current row itself.
            if (w->count() == lb->Items().Count()) w->setCurrentRow(lb->ItemIndex());
            return;
        }
        peer->later([w, lb] {
            w->clear();
            w->addItems(qlist(lb->Items()));
            // ItemBold is asked for each row only when the list is filled, so a change in its
            // answers shows after the next Items change.
            if (lb->ItemBold)
                for (int i = 0; i < w->count(); ++i)
                    if (lb->ItemBold(i)) {
                        QFont f = w->item(i)->font();
                        f.setBold(true);
                        w->item(i)->setFont(f);
                    }
            w->setCurrentRow(lb->ItemIndex());
        });
    };
    QObject::connect(w, &QListWidget::currentRowChanged, [peer, lb](int row) {
        // A row equal to the model's is no new choice and is not reported.
        if (peer->updating || row == lb->ItemIndex()) return;
        peer->backend.guard([&] { lb->UserSelect(row); });
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked, [peer, lb](QListWidgetItem*) {
        peer->backend.guard([&] { if (lb->OnDblClick) lb->OnDblClick(lb); });
    });
    return p;
}

std::unique_ptr<Peer> pageControlPeer(QtBackend& b, TPageControl& pages, QWidget* parent) {
    TPageControl* pc = &pages;
    auto* w = new QTabWidget(parent);
    auto p = NewPeer(b, pages, w);
    Peer* peer = p.get();
    peer->update = [w, pc](TProp prop) {
        if (prop != TProp::Items && prop != TProp::PageIndex && prop != TProp::Bounds) return;
        for (int i = 0; i < pc->PageCount(); ++i) {
            TTabSheet* s = pc->Pages(i);
            auto* sp = static_cast<Peer*>(s->Peer());
            // A page whose widget does not exist yet is passed over, and a later Items change
            // brings it in. Until then, tab numbers and page numbers can differ, which is why the
            // tab is looked up by its widget.
            if (!sp || !sp->widget) continue;
            int at = w->indexOf(sp->widget);
            if (at < 0) at = w->insertTab(i, sp->widget, q(s->Caption()));
            w->setTabText(at, q(s->Caption()));
            // A hidden page keeps its tab in the QTabWidget and is only made invisible, so it can
            // come back in the same place.
            w->setTabVisible(at, s->TabVisible());
        }
        if (pc->ActivePage() && pc->ActivePage()->Peer()) {
            auto* ap = static_cast<Peer*>(pc->ActivePage()->Peer());
            if (ap->widget) w->setCurrentWidget(ap->widget);
        }
    };
    QObject::connect(w, &QTabWidget::currentChanged, [peer, w, pc](int i) {
        if (peer->updating) return;
        QWidget* page = w->widget(i);
        TTabSheet* target = nullptr;
        for (int k = 0; k < pc->PageCount(); ++k) {
            auto* sp = static_cast<Peer*>(pc->Pages(k)->Peer());
            // Found by widget and not by number, for the same reason as in the update above.
            if (sp && sp->widget == page) target = pc->Pages(k);
        }
        if (target) peer->backend.guard([&] { pc->UserSelect(target); });
        // Puts the tab widget back on the model's active page, in case the model did not accept
        // the user's choice.
        peer->Changed(TProp::PageIndex);
    });
    return p;
}

std::unique_ptr<Peer> tabSheetPeer(QtBackend& b, TTabSheet& sheet, QWidget* parent) {
    TTabSheet* ts = &sheet;
    auto p = NewPeer(b, sheet, new QWidget(parent));
    p->update = [ts](TProp prop) {
        // The caption and visibility of a tab are held by the QTabWidget, so the sheet passes the
        // change on to its page control, whose update writes all the tabs again.
        if ((prop == TProp::Text || prop == TProp::TabVisible) && ts->PageControl())
            ts->PageControl()->Changed(TProp::Items);
    };
    return p;
}

std::unique_ptr<Peer> statusBarPeer(QtBackend& b, TStatusBar& bar, QWidget* parent) {
    return paintedPeer(b, bar, new StatusWidget(&bar), parent);
}

std::unique_ptr<Peer> shapePeer(QtBackend& b, TShape& shape, QWidget* parent) {
    return paintedPeer(b, shape, new ShapeWidget(&shape), parent);
}

std::unique_ptr<Peer> progressBarPeer(QtBackend& b, TProgressBar& bar, QWidget* parent) {
    TProgressBar* pb = &bar;
    auto* w = new QProgressBar(parent);
    w->setTextVisible(false);
    auto p = NewPeer(b, bar, w);
    p->update = [w, pb](TProp) {
        // The range goes first, because QProgressBar ignores a value outside its present range.
        w->setRange(pb->Min(), pb->Max());
        w->setValue(pb->Position());
    };
    return p;
}

std::unique_ptr<Peer> imagePeer(QtBackend& b, TImage& image, QWidget* parent) {
    TImage* im = &image;
    auto* w = new ImageWidget(im);
    w->setParent(parent);
    auto p = NewPeer(b, image, w);
    p->update = [w, im](TProp prop) {
        // Decodes the picture again only when it changed or none has been decoded yet; a new size
        // or Stretch setting only needs repainting.
        if (prop == TProp::Picture || w->pixmap.isNull()) w->pixmap = pixmapOf(im->Picture());
        w->update();
    };
    return p;
}

std::unique_ptr<Peer> bevelPeer(QtBackend& b, TBevel& bevel, QWidget* parent) {
    TBevel* bv = &bevel;
    auto* w = new QFrame(parent);
    auto p = NewPeer(b, bevel, w);
    p->update = [w, bv](TProp) {
        switch (bv->Shape) {
        case bsTopLine:
        case bsBottomLine: w->setFrameShape(QFrame::HLine); break;
        case bsLeftLine:
        case bsRightLine: w->setFrameShape(QFrame::VLine); break;
        case bsSpacer: w->setFrameShape(QFrame::NoFrame); break;
        default: w->setFrameShape(QFrame::Box); break;
        }
        w->setFrameShadow(bv->Style == bvRaised ? QFrame::Raised : QFrame::Sunken);
    };
    return p;
}

std::unique_ptr<Peer> splitterPeer(QtBackend& b, TSplitter& splitter, QWidget* parent) {
    auto* w = new SplitterWidget(b, &splitter);
    w->setParent(parent);
    return NewPeer(b, splitter, w);
}

std::unique_ptr<Peer> scrollBoxPeer(QtBackend& b, TScrollBox& box, QWidget* parent) {
    TScrollBox* sc = &box;
    auto* w = new QScrollArea(parent);
    auto* inner = new QWidget;
    w->setWidget(inner);
    // With widgetResizable on, the scroll area would fit the inner widget to its own view. The
    // size is set at the end of Peer::Changed() instead, from the controls that show.
    w->setWidgetResizable(false);
    auto p = NewPeer(b, box, w);
    p->childHost = inner;
    b.registerWidget(inner, sc);
    p->update = [w, sc](TProp prop) {
        if (prop == TProp::Position) {
            w->horizontalScrollBar()->setValue(sc->HorzPosition());
            w->verticalScrollBar()->setValue(sc->VertPosition());
        }
        w->setFrameShape(sc->BorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    };
    return p;
}

std::unique_ptr<Peer> dateTimePickerPeer(QtBackend& b, TDateTimePicker& picker, QWidget* parent) {
    TDateTimePicker* dp = &picker;
    auto* w = new QDateTimeEdit(parent);
    auto p = NewPeer(b, picker, w);
    Peer* peer = p.get();
    // Day zero of the model's dates, which are days and fractions of a day held in a double. Both
    // directions below count from here.
    static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    peer->update = [w, dp](TProp) {
        bool date = dp->Kind == dtkDate;
        w->setCalendarPopup(date);
        w->setDisplayFormat(!dp->Format.empty() ? q(dp->Format) : date ? QString("dd/MM/yyyy") : QString("HH:mm:ss"));
        double v = dp->DateTime();
        // 1.5 days make 129,600,000 ms, which is noon on 31 December 1899. It is rounded and not
        // cut, since a time of day is seldom an exact binary fraction and cutting could lose a
        // millisecond.
        qint64 ms = static_cast<qint64>(std::llround(v * 86400000.0));
        w->setDateTime(base.addMSecs(ms));
    };
    QObject::connect(w, &QDateTimeEdit::dateTimeChanged, [peer, dp](const QDateTime& dt) {
        if (peer->updating) return;
        double v = static_cast<double>(base.msecsTo(dt)) / 86400000.0;
        peer->backend.guard([&] { dp->UserSetDateTime(v); });
    });
    return p;
}

std::unique_ptr<Peer> panelPeer(QtBackend& b, TPanel& panel, QWidget* parent) {
    TPanel* pn = &panel;
    auto* w = new PanelWidget(pn);
    w->setParent(parent);
    auto p = NewPeer(b, panel, w);
    p->update = [w, pn](TProp) {
        int shape = pn->BevelOuter() == bvNone && pn->BorderStyle != bsSingle ? QFrame::NoFrame : QFrame::Panel;
        w->setFrameShape(static_cast<QFrame::Shape>(shape));
        w->setFrameShadow(pn->BevelOuter() == bvLowered ? QFrame::Sunken : QFrame::Raised);
        w->setLineWidth(pn->BevelWidth);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, qcolor(pn->Color()));
        w->setPalette(pal);
        // A panel in the button face that takes its parent's background stays unfilled and lets
        // the parent show through. One with another colour, or without ParentBackground, is
        // filled.
        w->setAutoFillBackground(!pn->ParentBackground || pn->Color() != clBtnFace);
        w->update();
    };
    return p;
}

// One kind of control and how its peer is made: the factory gets the
// control as its own kind.
struct PeerKind {
    // Matches derived classes as well, being a dynamic_cast. make() casts with static_cast, so it
    // may be called only for a control that matches() has accepted.
    bool (*matches)(const TControl& c);
    std::unique_ptr<Peer> (*make)(QtBackend& b, TControl& c, QWidget* parent);
};

template <class T, auto Factory>
constexpr PeerKind kind = {
    [](const TControl& c) { return dynamic_cast<const T*>(&c) != nullptr; },
    [](QtBackend& b, TControl& c, QWidget* parent) { return Factory(b, static_cast<T&>(c), parent); },
};

// Tried in this order, the first kind the control is wins: a kind stands
// before the kinds it derives from (memos, combo boxes and spin edits are
// edits; the data-aware controls are their plain kinds).
constexpr PeerKind kPeerKinds[] = {
    kind<TCustomForm, formPeer>,
    kind<TDBGrid, MakeGridPeer>,
    kind<TMemo, memoPeer>,
    kind<TComboBox, comboBoxPeer>,
    kind<TSpinEdit, MakeSpinEditPeer>,
    kind<TListView, MakeListViewPeer>,
    kind<TStringGrid, MakeStringGridPeer>,
    kind<TTabSet, MakeTabSetPeer>,
    kind<TCustomEdit, editPeer>,
    kind<TLabel, labelPeer>,
    kind<TButton, buttonPeer>,
    kind<TCheckBox, checkBoxPeer>,
    kind<TRadioButton, radioButtonPeer>,
    kind<TSpeedButton, speedButtonPeer>,
    kind<TRadioGroup, radioGroupPeer>,
    kind<TGroupBox, groupBoxPeer>,
    kind<TCheckListBox, MakeCheckListBoxPeer>,
    kind<TListBox, listBoxPeer>,
    kind<TSpinButton, MakeSpinButtonPeer>,
    kind<TPageControl, pageControlPeer>,
    kind<TTabSheet, tabSheetPeer>,
    kind<TStatusBar, statusBarPeer>,
    kind<TShape, shapePeer>,
    kind<TProgressBar, progressBarPeer>,
    kind<TImage, imagePeer>,
    kind<TBevel, bevelPeer>,
    kind<TSplitter, splitterPeer>,
    kind<TScrollBox, scrollBoxPeer>,
    kind<TDateTimePicker, dateTimePickerPeer>,
    kind<TPanel, panelPeer>,
};

}  // namespace

std::unique_ptr<Peer> QtBackend::makePeer(TControl& c, QWidget* parent) {
    // The table is searched from the top and ends at the first match, so a new kind has to be put
    // before any entry for one of its base classes or it will get that one's peer.
    for (const PeerKind& k : kPeerKinds)
        if (k.matches(c)) return k.make(*this, c, parent);
    // Frames, plain windowed controls and anything else: an empty widget.
    return NewPeer(*this, c, new QWidget(parent));
}

// Fills one menu and calls itself for items with children. Those only open their submenu: they get
// no click action and no shortcut text.
void QtBackend::buildMenu(QMenu* into, TMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) {
        TMenuItem* it = item.Items(i);
        if (!it->Visible()) continue;
        if (it->IsLine()) {
            into->addSeparator();
            continue;
        }
        QString text = q(it->Caption());
        // Qt shows what follows a tab character in the shortcut column. It is only text: no key is
        // registered with the action here.
        if (it->ShortCut()) text += "\t" + q(ShortCutToText(it->ShortCut()));
        if (it->Count() > 0) {
            QMenu* sub = into->addMenu(q(it->Caption()));
            sub->setEnabled(it->Enabled());
            buildMenu(sub, *it);
            continue;
        }
        QAction* a = into->addAction(text);
        a->setEnabled(it->Enabled());
        // The action must be checkable before setChecked() has any effect, so an item that is
        // merely checked now counts as well, not only the self-checking and radio ones.
        a->setCheckable(it->Checked() || it->AutoCheck || it->RadioItem);
        a->setChecked(it->Checked());
        TWeak<TMenuItem> wi(it);
        QObject::connect(a, &QAction::triggered, [this, wi] {
            guard([&] { if (wi) wi->Click(); });
        });
    }
}

}  // namespace ui::qt
