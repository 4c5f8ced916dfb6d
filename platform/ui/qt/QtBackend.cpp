/*
 * Runs the model's controls on Qt widgets. InstallQtBackend creates the QApplication, the
 * interface font and the backend; attach then gives each control of a form a peer and sends it the
 * control's state. In the other direction, an application-wide event filter finds the control
 * behind a widget and passes keys, mouse and focus to the model, under a guard that holds
 * exceptions back until Qt's event processing has returned. The rest answers for screens,
 * clipboard and text sizes, and saves pictures of forms or plays scripted keys and clicks on them.
 */
#include "platform/ui/qt/QtBackend.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QFontMetrics>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QMenu>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <functional>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Roteiro.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

std::shared_ptr<IInteraction> MakeQtInteraction();

namespace {

// The backend constructed last. The destructor clears it only while it still points to the object
// being destroyed, so a new backend made before the old one goes is kept.
QtBackend* g_backend = nullptr;

// Turns a Qt key into the model's virtual key, or 0 when it has none. Digits and operators depend
// on the keypad modifier: Key_7 gives '7' from the main row and VK_NUMPAD0 + 7 from the keypad,
// while a main-row plus gives 0 and reaches the model as a character alone.
TKey vkOf(int key, Qt::KeyboardModifiers mods) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<TKey>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (mods & Qt::KeypadModifier) return static_cast<TKey>(VK_NUMPAD0 + (key - Qt::Key_0));
        return static_cast<TKey>('0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<TKey>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Asterisk: return (mods & Qt::KeypadModifier) ? VK_MULTIPLY : 0;
    case Qt::Key_Plus: return (mods & Qt::KeypadModifier) ? VK_ADD : 0;
    case Qt::Key_Minus: return (mods & Qt::KeypadModifier) ? VK_SUBTRACT : 0;
    case Qt::Key_Slash: return (mods & Qt::KeypadModifier) ? VK_DIVIDE : 0;
    default: return 0;
    }
}

TShiftState shiftOf(Qt::KeyboardModifiers m, int key) {
    TShiftState s = 0;
    // Qt reports Shift+Tab as Key_Backtab, which vkOf folds into VK_TAB; the shift bit set here is
    // what still tells the two directions apart.
    if (m & Qt::ShiftModifier || key == Qt::Key_Backtab) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    return s;
}

// Keys and focus of every peer widget pass through the model first.
class InputFilter : public QObject {
public:
    explicit InputFilter(QtBackend& b) : backend(b) {}
    QtBackend& backend;

protected:
    // Installed on the application, so it sees events of objects that belong to no control as
    // well; controlOf gives null for those and they pass through. Returning true ends the event
    // here, false lets Qt deliver it to the widget.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return key(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::ShortcutOverride: {
            // The form's own shortcuts come to the model as key presses;
            // the others stay Qt's (menu and button mnemonics, clipboard).
            auto* ke = static_cast<QKeyEvent*>(ev);
            auto* w = dynamic_cast<TWinControl*>(backend.controlOf(obj));
            TCustomForm* f = w ? (dynamic_cast<TCustomForm*>(w) ? static_cast<TCustomForm*>(w) : w->ParentForm()) : nullptr;
            TKey vk = vkOf(ke->key(), ke->modifiers());
            // An accepted override makes Qt send the key as an ordinary KeyPress instead of firing
            // its own shortcut, and that press then reaches the model through key().
            if (f && vk && f->HasShortCut(ShortCut(vk, shiftOf(ke->modifiers(), ke->key())))) ev->accept();
            return false;
        }
        case QEvent::ContextMenu: {
            TControl* c = backend.controlOf(obj);
            // The nearest control with a menu wins, starting at the one clicked and going up its
            // parents. PopupComponent is the control that owns the menu, which may be a parent of
            // the one clicked.
            for (TControl* k = c; k; k = k->Parent()) {
                if (TPopupMenu* m = k->PopupMenu()) {
                    QPoint at = static_cast<QContextMenuEvent*>(ev)->globalPos();
                    m->PopupComponent = k;
                    backend.guard([&] { m->Popup(at.x(), at.y()); });
                    return true;
                }
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return mouse(obj, static_cast<QMouseEvent*>(ev));
        case QEvent::Enter:
        case QEvent::Leave: {
            // The control's own widget only: its inner widgets map to it too.
            TControl* c = backend.controlOf(obj);
            if (!c || (obj->parent() && backend.controlOf(obj->parent()) == c)) return false;
            TNotifyEvent h = ev->type() == QEvent::Enter ? c->OnMouseEnter : c->OnMouseLeave;
            if (h) backend.guard([&] { h(c); });
            return false;
        }
        case QEvent::FocusIn: {
            auto* fe = static_cast<QFocusEvent*>(ev);
            // A plain setFocus() in Qt carries OtherFocusReason, so focus moved by code is not
            // reported back to the model; clicks, Tab and window activation carry other reasons
            // and go on.
            if (fe->reason() == Qt::OtherFocusReason) return false;
            TControl* c = backend.controlOf(obj);
            auto* w = dynamic_cast<TWinControl*>(c);
            TCustomForm* f = w ? w->ParentForm() : nullptr;
            // (A window being freed moves no focus: its controls run no exit.)
            if (w && f && f != w && !f->Destroying() && !w->Destroying() && f->ActiveControl() != w &&
                w->CanFocus()) {
                backend.guard([&] { f->FocusControl(w); });
                // The model may end up with another active control than the widget that just took
                // Qt's focus, for instance when an exit handler throws. Telling the active
                // control's peer lets the widgets follow the model again.
                if (f->ActiveControl() != w && f->ActiveControl()) f->ActiveControl()->Changed(TProp::Focus);
            }
            return false;
        }
        default: return false;
        }
    }

    // Mouse events of the control's own widget; a click on the controls
    // whose widgets have no click of their own (labels, images, panels).
    bool mouse(QObject* obj, QMouseEvent* e) {
        TControl* c = backend.controlOf(obj);
        QPoint p = e->position().toPoint();
        const QPoint local = p;
        // From here p is in the control's coordinates, while local stays in those of the widget
        // that got the event. Inner widgets without a registered mouse area are left out, so the
        // control gets no mouse events from them.
        if (!c || !backend.controlPoint(obj, c, p)) return false;
        TMouseButton b = e->button() == Qt::RightButton ? mbRight : e->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
        TShiftState shift = shiftOf(e->modifiers(), 0);
        // Any handler below may free the control, so it is checked again after OnUserInput and
        // before the click that follows OnMouseUp.
        TWeak<TControl> alive(c);
        if (e->type() != QEvent::MouseButtonRelease && Application().OnUserInput)
            backend.guard([&] { Application().OnUserInput(c); });
        if (!alive) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (c->OnMouseDown) backend.guard([&] { c->OnMouseDown(c, b, shift, p.x(), p.y()); });
            break;
        case QEvent::MouseButtonRelease:
            if (c->OnMouseUp) backend.guard([&] { c->OnMouseUp(c, b, shift, p.x(), p.y()); });
            // Qt sends the release to the widget that was pressed even when the pointer has left
            // it, so a release outside must not count as a click. The test uses local because p
            // may have been mapped to another coordinate system.
            if (alive && b == mbLeft && selfClicking(c) && QRect(QPoint(0, 0), static_cast<QWidget*>(obj)->size()).contains(local))
                backend.guard([&] { c->Click(); });
            break;
        default:
            if (c->OnDblClick) backend.guard([&] { c->OnDblClick(c); });
            break;
        }
        return false;
    }

    // The kinds of control whose Click is raised by mouse(). A kind whose widget reports clicks
    // itself must stay out of this list, or one click would run its handler twice.
    static bool selfClicking(TControl* c) {
        return dynamic_cast<TLabel*>(c) || dynamic_cast<TImage*>(c) || dynamic_cast<TPanel*>(c) ||
               dynamic_cast<TShape*>(c) || dynamic_cast<TGroupBox*>(c) || dynamic_cast<TCustomForm*>(c);
    }

    // Plays a key press in two steps: SendKeyDown with the virtual key, then SendKeyPress with the
    // character, if there is one. Either step can stop the key before Qt's widget sees it. A
    // release goes to SendKeyUp and always continues to Qt.
    bool key(QObject* obj, QKeyEvent* e) {
        TControl* c = backend.controlOf(obj);
        auto* target = dynamic_cast<TWinControl*>(c);
        if (!target) return false;
        TKey vk = vkOf(e->key(), e->modifiers());
        TShiftState shift = shiftOf(e->modifiers(), e->key());
        bool consumed = false;
        if (e->type() == QEvent::KeyRelease) {
            if (vk) backend.guard([&] { SendKeyUp(target, vk, shift); });
            return false;
        }
        TWeak<TWinControl> alive(target);
        bool goOn = true;
        if (vk) backend.guard([&] { goOn = SendKeyDown(target, vk, shift); });
        if (!goOn) return true;
        // The key-down handler may have freed the control, and its widget with it; the event is
        // ended so that nothing more is done with either.
        if (!alive) return true;
        // The character: the model types into its edits itself.
        QString text = e->text();
        // Return, Escape, Backspace and Tab get fixed characters whatever text Qt supplies. Other
        // text counts from code 32 up and without Ctrl or Alt, so Ctrl+C gives no character. Going
        // through toUcs4 keeps a character stored as two UTF-16 units whole.
        char32_t ch = 0;
        if (vk == VK_RETURN) ch = U'\r';
        else if (vk == VK_ESCAPE) ch = 27;
        else if (vk == VK_BACK) ch = 8;
        else if (vk == VK_TAB) ch = U'\t';
        else if (!text.isEmpty() && text.at(0).unicode() >= 32 && !(shift & (ssCtrl | ssAlt))) ch = text.toUcs4().value(0);
        bool edit = dynamic_cast<TCustomEdit*>(target) != nullptr;
        if (ch) {
            bool rest = true;
            backend.guard([&] { rest = SendKeyPress(target, ch); });
            // For an edit the character is always withheld from Qt, since the model has already
            // put it in and the widget would insert it a second time. Elsewhere it is withheld
            // when the model refused it.
            consumed = !rest || edit;
        }
        // Editing keys of the model's edits.
        if (edit && (vk == VK_DELETE || vk == VK_BACK)) consumed = true;
        return consumed;
    }
};

}  // namespace

QtBackend* currentBackend() { return g_backend; }

QtBackend::QtBackend() {
    g_backend = this;
    // The dispatcher and the filter are both taken from qApp, so the QApplication must exist
    // before a backend is made.
    dispatcher_ = QAbstractEventDispatcher::instance(qApp->thread());
    filter_ = new InputFilter(*this);
    qApp->installEventFilter(filter_);
}

QtBackend::~QtBackend() {
    if (qApp) qApp->removeEventFilter(filter_);
    // Deleting the filter also cuts the destroyed connections that use it as their context.
    // Widgets that outlive the backend would otherwise call lambdas holding a dead this.
    delete filter_;
    if (g_backend == this) g_backend = nullptr;
}

// Runs model code called from Qt, whose event loop must not be crossed by an exception. The
// application's handler gets it first; if that throws in turn, the first such exception is kept
// and rethrowDeferred raises it once processEvents has returned.
void QtBackend::guard(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        try {
            Application().HandleException(std::current_exception());
        } catch (...) {
            if (!deferred_) deferred_ = std::current_exception();
        }
    }
}

void QtBackend::rethrowDeferred() {
    if (deferred_) {
        auto e = deferred_;
        // Cleared before the throw, so that the same exception is not raised again at the next
        // turn of the loop.
        deferred_ = nullptr;
        std::rethrow_exception(e);
    }
}

// Maps a widget to its control; registering it again replaces the control without a second
// connection. The entry goes when the widget is destroyed, since a later widget may get the same
// address and would be taken for the old control.
void QtBackend::registerWidget(QWidget* w, TControl* c) {
    if (!controls_.contains(w))
        QObject::connect(w, &QObject::destroyed, filter_, [this, w] { controls_.remove(w); });
    controls_.insert(w, c);
}

// Lets an inner widget count as part of its control for the mouse. The map turns a point in w's
// coordinates into one in the control's, and controlPoint applies it.
void QtBackend::registerMouseArea(QWidget* w, std::function<QPoint(QPoint)> map) {
    if (!mouseAreas_.contains(w))
        QObject::connect(w, &QObject::destroyed, filter_, [this, w] { mouseAreas_.remove(w); });
    mouseAreas_.insert(w, std::move(map));
}

bool QtBackend::controlPoint(QObject* o, TControl* c, QPoint& p) const {
    if (directControl(o) == c) return true;
    auto it = mouseAreas_.find(o);
    if (it == mouseAreas_.end()) return false;
    p = it.value()(p);
    return true;
}

// Finds the control of an object or of its nearest registered ancestor. The climb stops after the
// first window, so a dialog or popup is not taken for part of the form that owns it.
TControl* QtBackend::controlOf(QObject* o) const {
    for (; o; o = o->parent()) {
        auto it = controls_.find(o);
        if (it != controls_.end()) return it.value();
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
    }
    return nullptr;
}

// The widget in which a parent's children are created: its inner childHost where the peer has one,
// otherwise its own widget. Null without a parent or while the parent has no peer.
QWidget* QtBackend::hostFor(TWinControl* parent) const {
    auto* p = static_cast<Peer*>(parent ? parent->Peer() : nullptr);
    if (!p) return nullptr;
    return p->childHost ? p->childHost.data() : p->widget.data();
}

namespace {

// The state a new peer is sent, in this order: a list's items come before the index into them, a
// range before the position in it, and the bounds last.
constexpr TProp kInitial[] = {TProp::Text, TProp::Font, TProp::Color, TProp::Hint, TProp::Enabled,
                              TProp::Cursor, TProp::ReadOnly, TProp::PasswordChar, TProp::MaxLength,
                              TProp::Style, TProp::Items, TProp::ItemIndex, TProp::Checked, TProp::Down,
                              TProp::Range, TProp::Position, TProp::Picture, TProp::Panels, TProp::Default,
                              TProp::Date, TProp::Columns, TProp::Selection, TProp::Bounds};

}  // namespace

// Creates the peers that are missing, parent before children, because hostFor needs the parent's
// widget. A control that has a peer keeps it and its children are still visited, so a second call
// picks up controls added since the first.
void QtBackend::attach(TControl& c) {
    if (!c.Peer()) {
        QWidget* host = hostFor(c.Parent());
        auto peer = makePeer(c, host);
        Peer* raw = peer.get();
        c.SetPeer(std::move(peer));
        for (TProp p : kInitial) raw->Changed(p);
        // A form is not told of its visibility here, so attaching it does not show it.
        if (!dynamic_cast<TCustomForm*>(&c)) raw->Changed(TProp::Visible);
    }
    if (auto* w = dynamic_cast<TWinControl*>(&c)) {
        for (int i = 0; i < w->ControlCount(); ++i) attach(*w->Controls(i));
        if (w->ControlCount() > 0) {
            // Tab pages are placed once their sheets exist.
            w->Changed(TProp::Items);
        }
    }
}

void QtBackend::AttachForm(TCustomForm& form) {
    attach(form);
    // Labels learn their focus controls' widgets once all exist.
    std::function<void(TWinControl&)> labels = [&](TWinControl& w) {
        for (int i = 0; i < w.ControlCount(); ++i) {
            TControl* c = w.Controls(i);
            if (auto* l = dynamic_cast<TLabel*>(c); l && l->FocusControl) l->Changed(TProp::Layout);
            if (auto* k = dynamic_cast<TWinControl*>(c)) labels(*k);
        }
    };
    labels(form);
    form.Changed(TProp::BorderStyle);
    form.Changed(TProp::Menu);
}

// For one control outside AttachForm's walk, with its children. Components that are not controls
// have no widget and are ignored.
void QtBackend::AttachComponent(TComponent& c) {
    if (auto* ctl = dynamic_cast<TControl*>(&c)) {
        attach(*ctl);
        ctl->Changed(TProp::Layout);
    }
}

bool QtBackend::ProcessEvents() {
    dispatcher_->processEvents(QEventLoop::AllEvents);
    rethrowDeferred();
    // Qt's own bookkeeping counts as events too; report none so that a
    // ProcessMessages loop ends once the model's queue is empty.
    return false;
}

void QtBackend::WaitForEvents(int timeoutMs) {
    // Zero returns at once, a positive time starts a timer whose event ends the wait, and a
    // negative time waits until some event or WakeUp comes.
    if (timeoutMs == 0) return;
    QTimer timer;
    if (timeoutMs > 0) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(timeoutMs);
    }
    dispatcher_->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    rethrowDeferred();
}

void QtBackend::WakeUp() { dispatcher_->wakeUp(); }

void QtBackend::CursorChanged() {
    TCursor c = Screen().Cursor();
    bool busy = c == crHourGlass || c == crAppStart;
    // Qt stacks override cursors, so each one set needs one restore. The flag keeps at most one on
    // the stack, however often the model reports a change.
    if (busy && !overrideCursor_) {
        QApplication::setOverrideCursor(c == crHourGlass ? Qt::WaitCursor : Qt::BusyCursor);
        overrideCursor_ = true;
    } else if (!busy && overrideCursor_) {
        QApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    }
}

bool QtBackend::ClipboardText(std::string& text) const {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return false;
    text = c->text().toStdString();
    return true;
}

void QtBackend::SetClipboard(const std::string& text, const TPicture* picture) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return;
    // A picture that is not empty takes precedence over the text; with neither, the clipboard is
    // emptied.
    if (picture && !picture->Empty()) {
        const std::string& b = picture->Bytes();
        c->setImage(QImage::fromData(reinterpret_cast<const uchar*>(b.data()), static_cast<int>(b.size())));
    } else if (!text.empty()) {
        c->setText(QString::fromStdString(text));
    } else {
        c->clear();
    }
}

void QtBackend::Popup(TPopupMenu& menu, int x, int y) {
    QMenu m;
    buildMenu(&m, menu.Items());
    // popup() returns at once, so the loop below keeps this call, and the local menu, alive until
    // the menu closes. Meanwhile the application's own messages go on being handled.
    m.popup(QPoint(x, y));
    while (m.isVisible()) Application().HandleMessage();
}

int QtBackend::ScreenWidth() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1920;
}

int QtBackend::ScreenHeight() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 1080;
}

namespace {

// The screens with their desktop offsets: the primary's virtual desktop first
// (offsets zero), then each further virtual desktop to the right of the
// desktops before it, top-aligned with the primary's.
std::vector<std::pair<QScreen*, QPoint>> DesktopScreens() {
    std::vector<std::pair<QScreen*, QPoint>> r;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return r;
    const QRect first = primary->virtualGeometry();
    // The first free column to the right. It is computed because QRect::right() is one less than
    // left plus width.
    int right = first.left() + first.width();
    for (QScreen* s : primary->virtualSiblings()) r.emplace_back(s, QPoint(0, 0));
    for (QScreen* s : QGuiApplication::screens()) {
        bool placed = false;
        for (const auto& p : r) placed = placed || p.first == s;
        if (placed) continue;
        const QRect g = s->virtualGeometry();
        // Moves a further desktop so that its left edge lands on the free column and its top on
        // the primary's. With a primary desktop 1920 wide at (0, 0) and a second one of 1280 also
        // at (0, 0), the offset is (1920, 0) and a third would start at 3200.
        const QPoint offset(right - g.left(), first.top() - g.top());
        for (QScreen* sibling : s->virtualSiblings()) r.emplace_back(sibling, offset);
        right += g.width();
    }
    return r;
}

}  // namespace

QPoint DesktopOffset(const QScreen* screen) {
    for (const auto& [s, offset] : DesktopScreens())
        if (s == screen) return offset;
    return QPoint(0, 0);
}

// The reverse of adding DesktopOffset: with a screen at offset (1920, 0), the point (2000, 50)
// becomes (80, 50) in local. A point on no screen gives the primary screen, which may be null, and
// comes back unchanged.
QScreen* ScreenAtDesktopPoint(QPoint point, QPoint& local) {
    for (const auto& [s, offset] : DesktopScreens())
        if (s->geometry().translated(offset).contains(point)) {
            local = point - offset;
            return s;
        }
    local = point;
    return QGuiApplication::primaryScreen();
}

namespace {

// The screens in the order of Monitors(): the primary first.
std::vector<std::pair<QScreen*, QPoint>> MonitorScreens() {
    std::vector<std::pair<QScreen*, QPoint>> telas = DesktopScreens(), r;
    QScreen* primeiro = QGuiApplication::primaryScreen();
    for (const auto& t : telas)
        if (t.first == primeiro) r.push_back(t);
    for (const auto& t : telas)
        if (t.first != primeiro) r.push_back(t);
    return r;
}

}  // namespace

std::vector<TRect> QtBackend::Monitors() const {
    std::vector<TRect> r;
    for (const auto& [s, offset] : MonitorScreens()) {
        const QRect g = s->availableGeometry().translated(offset);
        // Right and Bottom lie one past the last pixel, so a screen 1920 wide at 0 gives 0 and
        // 1920. Panels the desktop reserves are left out by availableGeometry.
        r.push_back(TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    }
    if (r.empty()) r.push_back(TRect{0, 0, ScreenWidth(), ScreenHeight()});
    return r;
}

// The index fits the list from Monitors(), since both follow MonitorScreens; a change of order
// must be made there. It is -1 for a form without a widget.
int MonitorOfWindow(TCustomForm& form) {
    auto* p = static_cast<Peer*>(form.Peer());
    if (!p || !p->widget) return -1;
    const QScreen* tela = p->widget->window()->screen();
    const std::vector<std::pair<QScreen*, QPoint>> telas = MonitorScreens();
    for (size_t i = 0; i < telas.size(); ++i)
        if (telas[i].first == tela) return static_cast<int>(i);
    return -1;
}

int QtBackend::ColorDepth() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 32;
}

namespace {

// An empty name or a size of zero or less keeps the application font's own, as set by
// InstallInterfaceFont.
QFont fonteQt(const TFont& f) {
    QFont qf = QApplication::font();
    if (!f.Name.empty()) qf.setFamily(QString::fromStdString(f.Name));
    if (f.Size > 0) qf.setPointSize(f.Size);
    qf.setBold(f.Style & fsBold);
    qf.setItalic(f.Style & fsItalic);
    return qf;
}

}  // namespace

int QtBackend::TextWidth(const TFont& font, std::string_view text) const {
    return QFontMetrics(fonteQt(font)).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

int QtBackend::TextHeight(const TFont& font) const { return QFontMetrics(fonteQt(font)).height(); }

namespace {

// Eats the key events delivered while it is installed.
class ComedorTeclas : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride;
    }
};

}  // namespace

void QtBackend::DiscardKeyEvents() {
    ComedorTeclas comedor;
    // Qt runs the filter installed last first, so keys are eaten before InputFilter can pass them
    // to the model. It must be in place before processEvents fetches what the window system holds.
    // Other events in that turn run as usual, which is why a deferred exception may be waiting at
    // the end.
    qApp->installEventFilter(&comedor);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    // The keys the window system holds reach the filter and end there.
    dispatcher_->processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&comedor);
    rethrowDeferred();
}

unsigned QtBackend::KeyboardState() const {
    // Asks the window system for the keys held now; keyboardModifiers() would give the state as of
    // the last event received.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    unsigned estado = 0;
    if (m & Qt::ShiftModifier) estado |= ssShift;
    if (m & Qt::ControlModifier) estado |= ssCtrl;
    if (m & Qt::AltModifier) estado |= ssAlt;
    return estado;
}

void QtBackend::SetStyleSheet(const std::string& css) {
    qApp->setStyleSheet(QString::fromUtf8(css.data(), static_cast<qsizetype>(css.size())));
}

namespace {
// What a reviewer (or a test) reads beside the picture: the caption, the
// status bar's panels and the visible items of the main menu, one a line,
// indented by level.
std::string DescribeForm(TCustomForm& form) {
    std::string out = "Caption: " + form.Caption() + "\n";
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* bar = dynamic_cast<TStatusBar*>(form.Components(i))) {
            out += "StatusBar:";
            for (int p = 0; p < bar->PanelCount(); ++p) out += " [" + bar->Panels(p).Text + "]";
            out += "\n";
        }
    if (TMainMenu* menu = form.Menu()) {
        out += "Menu:\n";
        std::function<void(const TMenuItem&, int)> walk = [&](const TMenuItem& item, int level) {
            for (int i = 0; i < item.Count(); ++i) {
                const TMenuItem& child = *item.Items(i);
                // A hidden item hides its whole submenu too, as the walk does not go below it.
                // Top-level items are indented by two spaces, their children by four.
                if (!child.Visible()) continue;
                out += std::string(static_cast<size_t>(level) * 2, ' ') + child.Caption() + "\n";
                walk(child, level + 1);
            }
        };
        walk(menu->Items(), 1);
    }
    return out;
}
}  // namespace

// Does nothing unless the screenshot folder is set. A form called Main leaves Main.png,
// Main.layout.txt and Main.txt; forms with the same name, or with none, overwrite one another's
// files.
void QtBackend::screenshotOnShow(TCustomForm& form) {
    const std::string dir = ScreenshotDir();
    if (dir.empty()) return;
    const std::string name = form.Name().empty() ? "Form" : form.Name();
    SaveScreenshot(form, dir + "/" + name + ".png");
    WriteText(dir + "/" + name + ".txt", DescribeForm(form));
}

std::string ScreenshotDir() {
    const char* dir = std::getenv("QUARV_SCREENSHOT_DIR");
    if (!dir || !*dir) return {};
    QDir().mkpath(QString::fromUtf8(dir));
    return dir;
}

void WriteText(const std::string& path, const std::string& text) {
    QFile f(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.data(), static_cast<qint64>(text.size()));
}

namespace {
TLayoutFaultHandler& faultHandler() {
    // A static inside the function exists from its first use, so a handler can be set even while
    // other files' globals are being constructed.
    static TLayoutFaultHandler h;
    return h;
}
}  // namespace

void SetLayoutFaultHandler(TLayoutFaultHandler handler) { faultHandler() = std::move(handler); }
const TLayoutFaultHandler& LayoutFaultHandler() { return faultHandler(); }

bool SaveScreenshot(TCustomForm& form, const std::string& path) {
    if (!SaveWindowPicture(form, path)) return false;
    const std::vector<std::string> faults = CheckLayout(form);
    std::string text;
    for (const std::string& f : faults) text += f + "\n";
    const std::string base = path.size() > 4 && path.ends_with(".png") ? path.substr(0, path.size() - 4) : path;
    // Written even without faults, so that an empty file replaces the list of an earlier run.
    // "shots/Main.png" gives "shots/Main.layout.txt". Faults do not change the result: true means
    // that the picture was saved.
    WriteText(base + ".layout.txt", text);
    if (!faults.empty() && faultHandler()) faultHandler()(path, faults);
    return true;
}

// Returns the captions of the open popup menu and closes it; empty when no menu is open. Popup()
// blocks until its menu closes, so for such a menu this has to be called from something its loop
// runs.
std::vector<std::string> ClosePopupMenu() {
    std::vector<std::string> itens;
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!m) return itens;
    for (QAction* a : m->actions())
        if (!a->isSeparator()) itens.push_back(a->text().toStdString());
    m->close();
    return itens;
}

bool PressFunctionKey(TWinControl& control, int number) {
    auto* p = static_cast<Peer*>(control.Peer());
    if (!p || !p->widget || number < 1 || number > 24) return false;
    const int key = Qt::Key_F1 + (number - 1);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    // The press may run a handler that frees the widget; the QPointer then turns null and the
    // release is not sent. Sent events pass through the application's filters, so the key reaches
    // the model as a typed one does.
    QPointer<QWidget> w(p->widget);
    QCoreApplication::sendEvent(w, &press);
    if (w) QCoreApplication::sendEvent(w, &release);
    return true;
}

namespace {
// The control's window, its top window made the active one as the window
// system makes it for what the user types or clicks on (the focus moving
// then as it does on a desktop).
QWidget* windowOf(TControl& control) {
    auto* p = static_cast<Peer*>(control.Peer());
    if (!p || !p->widget) return nullptr;
    // Activating the window runs events, and those may destroy the widget. The QPointer makes the
    // result null in that case.
    QPointer<QWidget> w(p->widget.data());
    if (QWidget* top = w->window(); !top->isActiveWindow()) {
        QApplication::setActiveWindow(top);
        QCoreApplication::processEvents();
    }
    return w.data();
}
void sendKeyTo(QWidget* target, int key, const QString& text) {
    QPointer<QWidget> w(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    if (w) QCoreApplication::sendEvent(w, &release);
}
}  // namespace

bool TypeOnWindow(TWinControl& control, const std::string& text) {
    QWidget* w = windowOf(control);
    if (!w) return false;
    for (const QChar c : QString::fromStdString(text)) {
        // The key code ignores case: 'b' and 'B' both give Key_A + 1, and '7' gives Key_0 + 7. The
        // case survives in the event's text, from which key() takes the character.
        const int key = c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                        : c.isDigit()                     ? Qt::Key_0 + (c.unicode() - '0')
                                                          : c.unicode();
        sendKeyTo(w, key, QString(c));
    }
    return true;
}

bool PressEscape(TWinControl& control) {
    QWidget* w = windowOf(control);
    if (!w) return false;
    sendKeyTo(w, Qt::Key_Escape, QString(QChar(27)));
    return true;
}

bool ClickWithMouse(TControl& control) {
    QPointer<QWidget> w(windowOf(control));
    if (!w) return false;
    // The centre of the widget, which also lies inside the rectangle that mouse() checks before it
    // raises a click.
    const QPointF at(w->width() / 2, w->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The window system's press gives a widget taking click focus the focus
    // first (an event sent here is not the window system's: Qt gives none).
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    // Focus and press handlers can each free the widget. The click counts as made by then, so the
    // result is true and the remaining events are dropped.
    if (!w) return true;
    QCoreApplication::sendEvent(w, &press);
    if (!w) return true;
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
    return true;
}

bool SaveWindowPicture(TCustomForm& form, const std::string& path) {
    auto* p = static_cast<Peer*>(form.Peer());
    if (!p || !p->widget) return false;
    QWidget* w = p->widget;
    // Lists and memos copied at the loop's next turn are copied now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // A widget that was not yet shown may still lack its style and font, which would change the
    // picture.
    w->ensurePolished();
    QPixmap pm = w->grab();
    if (pm.isNull()) return false;
    QImage out = pm.toImage();
    if (form.BorderStyle() != bsNone) {
        // A plain caption bar, so that the picture shows the window's title
        // (the window system's frame is not part of the widget).
        const int bar = 26;
        // The window is drawn below the bar: one of 400 x 300 gives a picture of 400 x 326. A form
        // without a border is saved as it is.
        QImage framed(out.width(), out.height() + bar, QImage::Format_ARGB32);
        framed.fill(QColor(0x2B, 0x57, 0x9A));
        QPainter painter(&framed);
        painter.drawImage(0, bar, out);
        QFont f = painter.font();
        f.setBold(true);
        painter.setFont(f);
        painter.setPen(Qt::white);
        painter.drawText(QRect(8, 0, out.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
                         w->windowTitle());
        painter.end();
        out = framed;
    }
    return out.save(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())), "PNG");
}

namespace {
// The screens were laid out for Tahoma 8 at 96 dots per inch (11 pixels).
// Debian's fonts-wine has a free font of the same metrics, outside the
// folders fontconfig reads: the program loads it itself. Without it the
// interface falls back to DejaVu Sans at the same pixel size (a little
// wider: some captions are then cut).
constexpr const char* kInterfaceFontFiles[] = {"tahoma.ttf", "tahomabd.ttf"};

void InstallInterfaceFont() {
    static bool done = false;
    if (done) return;
    done = true;
    QStringList dirs;
    if (const char* d = std::getenv("QUARV_FONT_DIR"); d && *d) dirs << QString::fromUtf8(d);
    dirs << "/usr/share/wine/fonts";
    QString family;
    // The folder from the environment is tried first, and the search ends at the first folder that
    // yields a family. Both files of a folder are loaded, so that the bold face is there too; a
    // missing file gives -1 and is passed over.
    for (const QString& dir : dirs) {
        for (const char* file : kInterfaceFontFiles) {
            int id = QFontDatabase::addApplicationFont(dir + "/" + file);
            if (id >= 0 && family.isEmpty()) family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        if (!family.isEmpty()) break;
    }
    InterfaceFontFamily() = family.isEmpty() ? QString("DejaVu Sans") : family;
    QFont f(InterfaceFontFamily());
    // A size in pixels, not points, keeps the text the same size whatever the screen's dots per
    // inch, as the fixed layouts need.
    f.setPixelSize(PixelsOfPoints(8));
    f.setStyleHint(QFont::SansSerif);
    QApplication::setFont(f);
}
}  // namespace

// Empty until InstallInterfaceFont fills it through this reference.
QString& InterfaceFontFamily() {
    static QString family;
    return family;
}

// Puts the model on Qt. The QApplication is made once and reused by later calls, which install a
// fresh backend and interaction. Qt keeps the reference to argc and the argv pointer, so both must
// stay valid as long as the application does.
void InstallQtBackend(int& argc, char** argv) {
    if (!qApp) {
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
        // Closing the last window must not end Qt's loop; when the program ends is left to the
        // model.
        QApplication::setQuitOnLastWindowClosed(false);
        // The application lives until the process ends (the model's windows
        // may outlive main), so Qt never stops the threads its shared pool
        // keeps after converting or scaling a picture: they are joined here
        // at exit, before the process ends under them.
        std::atexit([] {
            if (QThreadPool* pool = QThreadPool::globalInstance()) pool->waitForDone();
        });
    }
    // Qt takes the user's locale for the whole C library; numbers stay in the
    // "C" form, which the libraries below and any number written or read
    // through the C library count on.
    std::setlocale(LC_NUMERIC, "C");
    InstallInterfaceFont();
    // Comes after the QApplication, which the backend's constructor uses, and before the style
    // sheet, which is set through the installed backend.
    Application().SetBackend(std::make_shared<QtBackend>());
    Application().SetInteraction(InteracaoComRoteiro(MakeQtInteraction(), SaveScreenshot));
    if (!CurrentSkin().empty()) Application().Backend().SetStyleSheet(CurrentSkin());
}

}  // namespace ui::qt
