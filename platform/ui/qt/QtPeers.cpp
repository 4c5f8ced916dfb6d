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
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

namespace {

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

QPixmap pixmapOf(const TPicture& p) {
    QPixmap pm;
    if (!p.Empty())
        pm.loadFromData(reinterpret_cast<const uchar*>(p.Bytes().data()), static_cast<uint>(p.Bytes().size()));
    return pm;
}

// Model caret positions count a line break as CR LF; Qt's text has LF.
int toQtPos(const std::u32string& t, int pos) {
    int cr = 0;
    for (int i = 0; i < pos && i < static_cast<int>(t.size()); ++i)
        if (t[static_cast<size_t>(i)] == U'\r') ++cr;
    return pos - cr;
}
int fromQtPos(const std::u32string& t, int qpos) {
    int model = 0, seen = 0;
    while (model < static_cast<int>(t.size()) && seen < qpos) {
        if (t[static_cast<size_t>(model)] != U'\r') ++seen;
        ++model;
    }
    if (model < static_cast<int>(t.size()) && t[static_cast<size_t>(model)] == U'\r') ++model;
    return model;
}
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
    bool updating = false;

    int barHeight() const { return bar && bar->isVisibleTo(this) ? bar->sizeHint().height() : 0; }
    void layoutClient() {
        int mbh = barHeight();
        if (bar) bar->setGeometry(0, 0, form->ClientWidth(), mbh);
        client->setGeometry(0, mbh, form->ClientWidth(), form->ClientHeight());
    }
    void applyBounds() {
        updating = true;
        int mbh = barHeight();
        move(form->Left(), form->Top());
        if (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin) {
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
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        backend.guard([this] { form->Close(); });
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && isActiveWindow())
            backend.guard([this] { form->Activated(); });
        if (e->type() == QEvent::WindowStateChange && !updating) {
            TWindowState s = isMaximized() ? wsMaximized : isMinimized() ? wsMinimized : wsNormal;
            updating = true;
            backend.guard([&] { form->SetWindowState(s); });
            updating = false;
        }
        QWidget::changeEvent(e);
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (updating || !isVisible() || isMaximized() || isMinimized()) return;
        updating = true;
        backend.guard([this] { form->SetBounds(x(), y(), form->Width(), form->Height()); });
        updating = false;
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (updating) return;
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
        if (bar->SimplePanel() || bar->PanelCount() == 0) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(rect().adjusted(4, 1, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, q(bar->SimpleText()));
            return;
        }
        int x = 0;
        for (int i = 0; i < bar->PanelCount(); ++i) {
            const TStatusPanel& sp = bar->Panels(i);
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
    QPixmap pixmap;

protected:
    void paintEvent(QPaintEvent*) override {
        if (pixmap.isNull()) return;
        QPainter p(this);
        if (image->Placements) {
            p.setClipRect(rect());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            for (const TRect& r : image->Placements(width(), height()))
                p.drawPixmap(QRect(r.Left, r.Top, r.Width(), r.Height()), pixmap);
            return;
        }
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
        int half = pen.Width / 2;
        QRect r = rect().adjusted(half, half, -half - (pen.Width % 2 ? 1 : 0), -half - (pen.Width % 2 ? 1 : 0));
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
    QPoint last;

protected:
    void mousePressEvent(QMouseEvent* e) override { last = e->globalPosition().toPoint(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        QPoint now = e->globalPosition().toPoint();
        bool horizontal = splitter->Align() == alLeft || splitter->Align() == alRight;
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

void applyFont(QWidget* w, const TFont& f) {
    static const TFont def;
    if (f.Name != def.Name || f.Size != def.Size || f.Style != def.Style) {
        QFont qf = w->font();
        // Tahoma (and the older dialog font it replaced) is the interface font.
        const bool interfaceFamily = f.Name == "Tahoma" || f.Name == "MS Sans Serif";
        qf.setFamily(interfaceFamily && !InterfaceFontFamily().isEmpty() ? InterfaceFontFamily() : q(f.Name));
        if (f.Size > 0) qf.setPixelSize(PixelsOfPoints(f.Size));
        qf.setBold(f.Style & fsBold);
        qf.setItalic(f.Style & fsItalic);
        qf.setUnderline(f.Style & fsUnderline);
        qf.setStrikeOut(f.Style & fsStrikeOut);
        w->setFont(qf);
    }
    if (f.Color != clWindowText && f.Color != clBtnText) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, qcolor(f.Color));
        pal.setColor(QPalette::Text, qcolor(f.Color));
        pal.setColor(QPalette::ButtonText, qcolor(f.Color));
        w->setPalette(pal);
    }
}

}  // namespace

// -------------------------------------------------------------------- Peer

Peer::Peer(QtBackend& b, TComponent* m, QWidget* w) : backend(b), model(m), widget(w) {}

Peer::~Peer() {
    if (!widget) return;
    // The model object is going: nothing the widgets emit while Qt takes
    // them apart may reach it.
    QList<QObject*> all = widget->findChildren<QObject*>();
    all.append(widget.data());
    for (QObject* o : all) {
        if (o->isWidgetType()) backend.unregisterWidget(static_cast<QWidget*>(o));
        o->blockSignals(true);
    }
    // A tab page leaving its QTabWidget changes the current tab: that is not
    // the user's choice (the model picks the next page itself).
    QTabWidget* tabs = nullptr;
    for (QWidget* p = widget->parentWidget(); p && !tabs; p = p->parentWidget()) {
        tabs = qobject_cast<QTabWidget*>(p);
        if (p->isWindow()) break;
    }
    bool was = tabs && tabs->blockSignals(true);
    delete widget.data();
    if (tabs) tabs->blockSignals(was);
}

void Peer::later(std::function<void()> f) {
    if (queued_ || !widget) return;
    queued_ = true;
    QMetaObject::invokeMethod(
        widget.data(),
        [this, f = std::move(f)] {
            queued_ = false;
            updating = true;
            f();
            updating = false;
        },
        Qt::QueuedConnection);
}

void Peer::Changed(TProp prop) {
    if (!widget) return;
    auto* c = dynamic_cast<TControl*>(model);
    updating = true;
    try {
        if (c && !dynamic_cast<TCustomForm*>(c)) {
            QWidget* w = widget;
            switch (prop) {
            case TProp::Bounds:
            case TProp::Layout: {
                TWinControl* par = c->Parent();
                if (par && !dynamic_cast<TTabSheet*>(c)) {
                    QWidget* host = backend.hostFor(par);
                    if (host && w->parentWidget() != host) w->setParent(host);
                    TRect cr = par->ClientRect();
                    if (dynamic_cast<TCustomForm*>(par)) cr = TRect{0, 0, 0, 0};
                    w->setGeometry(c->Left() + cr.Left, c->Top() + cr.Top, c->Width(), c->Height());
                    if (auto* sb = dynamic_cast<TScrollBox*>(par)) {
                        int mw = 0, mh = 0;
                        for (int i = 0; i < sb->ControlCount(); ++i) {
                            TControl* k = sb->Controls(i);
                            mw = std::max(mw, k->Left() + k->Width());
                            mh = std::max(mh, k->Top() + k->Height());
                        }
                        if (host) host->resize(mw, mh);
                    }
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
        if (prop == TProp::Other) widget->repaint();
    } catch (...) {
        updating = false;
        throw;
    }
    updating = false;
}

// ------------------------------------------------------------- factories

std::unique_ptr<Peer> QtBackend::makePeer(TControl& ctl, QWidget* parent) {
    TControl* c = &ctl;
    QtBackend& b = *this;
    std::unique_ptr<Peer> p;
    auto make = [&](QWidget* w) {
        p = std::make_unique<Peer>(b, c, w);
        registerWidget(w, c);
        return p.get();
    };

    if (auto* f = dynamic_cast<TCustomForm*>(c)) {
        auto* win = new FormWindow(b, f);
        Peer* peer = make(win);
        peer->childHost = win->client;
        registerWidget(win->client, c);
        peer->update = [win, f, this](TProp prop) {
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
                if (!(f->BorderIcons & biMaximize)) fl |= Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                        Qt::WindowCloseButtonHint |
                                                        ((f->BorderIcons & biMinimize) ? Qt::WindowMinimizeButtonHint : Qt::WindowType(0));
                win->setWindowFlags(fl);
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
                if (m->Peer()) {
                    m->Changed(TProp::Items);
                    break;
                }
                if (!win->bar) win->bar = new QMenuBar(win);
                auto* bar = win->bar.data();
                auto mp = std::make_unique<Peer>(*this, m, bar);
                mp->update = [this, m, bar, win](TProp) {
                    bar->clear();
                    for (int i = 0; i < m->Items().Count(); ++i) {
                        TMenuItem* it = m->Items().Items(i);
                        if (!it->Visible()) continue;
                        if (it->Count() > 0) {
                            QMenu* sub = bar->addMenu(q(it->Caption()));
                            sub->setEnabled(it->Enabled());
                            buildMenu(sub, *it);
                        } else {
                            QAction* a = bar->addAction(q(it->Caption()));
                            a->setEnabled(it->Enabled());
                            TWeak<TMenuItem> wi(it);
                            QObject::connect(a, &QAction::triggered, [this, wi] {
                                guard([&] { if (wi) wi->Click(); });
                            });
                        }
                    }
                    bar->show();
                    win->applyBounds();
                };
                m->SetPeer(std::move(mp));
                m->Changed(TProp::Items);
                break;
            }
            case TProp::Visible:
                if (f->Visible()) {
                    win->setWindowModality(f->Modal() ? Qt::ApplicationModal : Qt::NonModal);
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
                    screenshotOnShow(*f);
                } else {
                    win->hide();
                }
                break;
            case TProp::WindowState:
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

    if (auto* g = dynamic_cast<TDBGrid*>(c)) return MakeGridPeer(b, *g, parent);

    if (auto* e = dynamic_cast<TMemo*>(c)) {
        auto* w = new QPlainTextEdit(parent);
        Peer* peer = make(w);
        auto refresh = [w, e] {
            QString t = q(e->Caption());
            t.replace("\r\n", "\n");
            if (w->toPlainText() != t) w->setPlainText(t);
            auto t32 = u32(e->Caption());
            QTextCursor cur = w->textCursor();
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
            w->setLineWrapMode(e->WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        };
        QObject::connect(w, &QPlainTextEdit::textChanged, [peer, w, e] {
            if (peer->updating) return;
            QString t = w->toPlainText();
            t.replace("\n", "\r\n");
            auto t32 = u32(u(t));
            int pos = fromQtPos(t32, w->textCursor().position());
            peer->backend.guard([&] { e->UserSetText(u(t), pos); });
        });
        QObject::connect(w, &QPlainTextEdit::cursorPositionChanged, [peer, w, e] {
            if (peer->updating) return;
            auto t32 = u32(e->Caption());
            QTextCursor cur = w->textCursor();
            int a = fromQtPos(t32, cur.selectionStart()), z = fromQtPos(t32, cur.selectionEnd());
            peer->updating = true;
            e->SetSelStart(a);
            e->SetSelLength(z - a);
            peer->updating = false;
        });
        return p;
    }

    if (auto* cb = dynamic_cast<TComboBox*>(c)) {
        auto* w = new QComboBox(parent);
        Peer* peer = make(w);
        peer->update = [w, cb, peer, this](TProp prop) {
            switch (prop) {
            case TProp::Style:
                w->setEditable(cb->Style() != csDropDownList);
                if (w->lineEdit()) registerWidget(w->lineEdit(), cb);
                [[fallthrough]];
            case TProp::Items:
                peer->later([w, cb] {
                    w->clear();
                    w->addItems(qlist(cb->Items()));
                    w->setCurrentIndex(cb->ItemIndex());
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
        QObject::connect(w, qOverload<int>(&QComboBox::activated), [peer, cb](int i) {
            if (peer->updating) return;
            peer->backend.guard([&] { cb->UserSelect(i); });
        });
        return p;
    }

    if (dynamic_cast<TSpinEdit*>(c)) return MakeSpinEditPeer(b, static_cast<TCustomEdit&>(*c), parent);
    if (auto* lv = dynamic_cast<TListView*>(c)) return MakeListViewPeer(b, *lv, parent);

    if (auto* e = dynamic_cast<TCustomEdit*>(c)) {
        auto* w = new FocusLineEdit(parent);
        Peer* peer = make(w);
        if (auto* be = dynamic_cast<TCustomBrowseEdit*>(e)) AddBrowseButton(*peer, w, *be);
        auto* mascara = dynamic_cast<TMaskEdit*>(e);
        if (mascara && mascara->BlankWhenEmpty) w->focusChanged = [peer] { peer->Changed(TProp::Text); };
        peer->update = [w, e, mascara](TProp prop) {
            switch (prop) {
            case TProp::Text:
            case TProp::Selection: {
                const QString texto = mascara && mascara->ShowsBlank(w->hasFocus()) ? QString() : q(e->Caption());
                if (w->text() != texto) w->setText(texto);
                w->setCursorPosition(e->SelStart());
                if (e->SelLength() > 0) w->setSelection(e->SelStart(), e->SelLength());
                break;
            }
            case TProp::ReadOnly: w->setReadOnly(e->ReadOnly()); break;
            case TProp::PasswordChar: w->setEchoMode(e->PasswordChar() ? QLineEdit::Password : QLineEdit::Normal); break;
            case TProp::MaxLength: w->setMaxLength(e->MaxLength() > 0 ? e->MaxLength() : 32767); break;
            default: break;
            }
            w->setAlignment(qalign(e->Alignment));
        };
        QObject::connect(w, &QLineEdit::textEdited, [peer, w, e](const QString& t) {
            if (peer->updating) return;
            peer->backend.guard([&] {
                if (auto* m = dynamic_cast<TMaskEdit*>(e); m && m->IsMasked()) m->SetEditText(u(t));
                else e->UserSetText(u(t), w->cursorPosition());
            });
        });
        QObject::connect(w, &QLineEdit::selectionChanged, [peer, w, e] {
            if (peer->updating) return;
            peer->updating = true;
            if (w->hasSelectedText()) {
                e->SetSelStart(w->selectionStart());
                e->SetSelLength(w->selectionLength());
            }
            peer->updating = false;
        });
        QObject::connect(w, &QLineEdit::cursorPositionChanged, [peer, w, e](int, int now) {
            if (peer->updating || w->hasSelectedText()) return;
            peer->updating = true;
            e->SetSelStart(now);
            peer->updating = false;
        });
        return p;
    }

    if (auto* l = dynamic_cast<TLabel*>(c)) {
        auto* w = new QLabel(parent);
        w->setTextFormat(Qt::PlainText);
        Peer* peer = make(w);
        peer->update = [w, l](TProp prop) {
            if (prop == TProp::Text || prop == TProp::Layout) {
                // With a focus control the hotkey focuses it (Alt+letter).
                auto* buddy = l->FocusControl ? static_cast<Peer*>(l->FocusControl->Peer()) : nullptr;
                QString t = q(buddy && buddy->widget ? l->Caption() : StripHotkey(l->Caption()));
                t.replace("\r\n", "\n").replace('\r', '\n');
                w->setText(t);
                if (buddy && buddy->widget) w->setBuddy(buddy->widget);
            }
            KeepAccentRoom(w, l->Layout == tlTop);
            if (l->AutoSize && !l->WordWrap && l->Align() == alNone) w->resize(w->sizeHint());
            w->setWordWrap(l->WordWrap);
            Qt::Alignment v = l->Layout == tlCenter ? Qt::AlignVCenter : l->Layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
            w->setAlignment((qalign(l->Alignment) & Qt::AlignHorizontal_Mask) | v);
        };
        return p;
    }

    if (auto* bt = dynamic_cast<TButton*>(c)) {
        auto* w = new QPushButton(parent);
        w->setAutoDefault(false);
        Peer* peer = make(w);
        auto* bb = dynamic_cast<TBitBtn*>(bt);
        peer->update = [w, bt, bb](TProp prop) {
            if (prop == TProp::Text) w->setText(q(bt->Caption()).replace("\r\n", "\n").replace('\r', '\n'));
            if (prop == TProp::Default) w->setDefault(bt->Default());
            if (bb && (prop == TProp::Style || prop == TProp::Picture)) {
                QPixmap pm = pixmapOf(bb->Glyph());
                if (!pm.isNull()) w->setIcon(QIcon(pm));
            }
        };
        QObject::connect(w, &QPushButton::clicked, [peer, bt] {
            if (peer->updating) return;
            peer->backend.guard([&] { bt->Click(); });
        });
        return p;
    }

    if (auto* ck = dynamic_cast<TCheckBox*>(c)) {
        auto* w = new QCheckBox(parent);
        Peer* peer = make(w);
        peer->update = [w, ck](TProp prop) {
            if (prop == TProp::Text) w->setText(q(ck->Caption()));
            w->setTristate(ck->AllowGrayed);
            w->setCheckState(ck->State() == cbChecked ? Qt::Checked : ck->State() == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
        };
        QObject::connect(w, &QCheckBox::clicked, [peer, ck] {
            if (peer->updating) return;
            peer->backend.guard([&] { ck->Toggle(); });
            peer->Changed(TProp::Checked);
        });
        return p;
    }

    if (auto* rb = dynamic_cast<TRadioButton*>(c)) {
        auto* w = new QRadioButton(parent);
        w->setAutoExclusive(false);
        Peer* peer = make(w);
        peer->update = [w, rb](TProp prop) {
            if (prop == TProp::Text) w->setText(q(rb->Caption()));
            w->setChecked(rb->Checked());
        };
        QObject::connect(w, &QRadioButton::clicked, [peer, rb] {
            if (peer->updating) return;
            peer->backend.guard([&] { rb->SetChecked(true); });
            peer->Changed(TProp::Checked);
        });
        return p;
    }

    if (auto* sb = dynamic_cast<TSpeedButton*>(c)) {
        auto* w = new QToolButton(parent);
        w->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Peer* peer = make(w);
        peer->update = [w, sb](TProp prop) {
            if (prop == TProp::Text) w->setText(q(StripHotkey(sb->Caption())));
            w->setCheckable(sb->GroupIndex != 0);
            w->setChecked(sb->Down());
            w->setAutoRaise(sb->Flat);
            QPixmap pm = pixmapOf(sb->Glyph());
            if (!pm.isNull()) w->setIcon(QIcon(pm));
        };
        QObject::connect(w, &QToolButton::clicked, [peer, sb] {
            if (peer->updating) return;
            peer->backend.guard([&] { sb->Click(); });
            peer->Changed(TProp::Down);
        });
        return p;
    }

    if (auto* rg = dynamic_cast<TRadioGroup*>(c)) {
        auto* w = new QGroupBox(parent);
        Peer* peer = make(w);
        peer->update = [w, rg, peer](TProp prop) {
            if (prop == TProp::Text) w->setTitle(q(StripHotkey(rg->Caption())));
            if (prop == TProp::Items || prop == TProp::Columns || !w->layout()) {
                delete w->layout();
                for (QRadioButton* old : w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) delete old;
                auto* grid = new QGridLayout(w);
                int n = rg->Items().Count(), cols = rg->Columns();
                int rows = (n + cols - 1) / std::max(1, cols);
                for (int i = 0; i < n; ++i) {
                    auto* r = new QRadioButton(q(rg->Items()[i]), w);
                    r->setAutoExclusive(false);
                    grid->addWidget(r, rows ? i % rows : 0, rows ? i / rows : 0);
                    QObject::connect(r, &QRadioButton::clicked, [peer, rg, i] {
                        if (peer->updating) return;
                        peer->backend.guard([&] { rg->SetItemIndex(i); });
                        peer->Changed(TProp::ItemIndex);
                    });
                }
            }
            auto buttons = w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == rg->ItemIndex());
        };
        return p;
    }

    if (auto* gb = dynamic_cast<TGroupBox*>(c)) {
        auto* w = new QGroupBox(parent);
        Peer* peer = make(w);
        peer->update = [w, gb](TProp prop) {
            if (prop == TProp::Text) w->setTitle(q(StripHotkey(gb->Caption())));
        };
        return p;
    }

    if (auto* lb = dynamic_cast<TListBox*>(c)) {
        auto* w = new QListWidget(parent);
        Peer* peer = make(w);
        peer->update = [w, lb, peer](TProp prop) {
            w->setSelectionMode(lb->MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
            if (prop != TProp::Items) {
                if (w->count() == lb->Items().Count()) w->setCurrentRow(lb->ItemIndex());
                return;
            }
            peer->later([w, lb] {
                w->clear();
                w->addItems(qlist(lb->Items()));
                w->setCurrentRow(lb->ItemIndex());
            });
        };
        QObject::connect(w, &QListWidget::currentRowChanged, [peer, lb](int row) {
            if (peer->updating || row == lb->ItemIndex()) return;
            peer->backend.guard([&] { lb->UserSelect(row); });
        });
        QObject::connect(w, &QListWidget::itemDoubleClicked, [peer, lb](QListWidgetItem*) {
            peer->backend.guard([&] { if (lb->OnDblClick) lb->OnDblClick(lb); });
        });
        return p;
    }

    if (auto* pc = dynamic_cast<TPageControl*>(c)) {
        auto* w = new QTabWidget(parent);
        Peer* peer = make(w);
        peer->update = [w, pc](TProp prop) {
            if (prop != TProp::Items && prop != TProp::PageIndex && prop != TProp::Bounds) return;
            for (int i = 0; i < pc->PageCount(); ++i) {
                TTabSheet* s = pc->Pages(i);
                auto* sp = static_cast<Peer*>(s->Peer());
                if (!sp || !sp->widget) continue;
                int at = w->indexOf(sp->widget);
                if (at < 0) at = w->insertTab(i, sp->widget, q(s->Caption()));
                w->setTabText(at, q(s->Caption()));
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
                if (sp && sp->widget == page) target = pc->Pages(k);
            }
            if (target) peer->backend.guard([&] { pc->UserSelect(target); });
            peer->Changed(TProp::PageIndex);
        });
        return p;
    }

    if (auto* ts = dynamic_cast<TTabSheet*>(c)) {
        auto* w = new QWidget(parent);
        Peer* peer = make(w);
        peer->update = [ts](TProp prop) {
            if ((prop == TProp::Text || prop == TProp::TabVisible) && ts->PageControl())
                ts->PageControl()->Changed(TProp::Items);
        };
        (void)peer;
        return p;
    }

    // Widgets that paint the model themselves repaint on any change.
    auto painted = [&](QWidget* w) {
        w->setParent(parent);
        make(w)->update = [w](TProp) { w->update(); };
        return std::move(p);
    };
    if (auto* st = dynamic_cast<TStatusBar*>(c)) return painted(new StatusWidget(st));
    if (auto* sh = dynamic_cast<TShape*>(c)) return painted(new ShapeWidget(sh));

    if (auto* pb = dynamic_cast<TProgressBar*>(c)) {
        auto* w = new QProgressBar(parent);
        w->setTextVisible(false);
        Peer* peer = make(w);
        peer->update = [w, pb](TProp) {
            w->setRange(pb->Min(), pb->Max());
            w->setValue(pb->Position());
        };
        return p;
    }

    if (auto* im = dynamic_cast<TImage*>(c)) {
        auto* w = new ImageWidget(im);
        w->setParent(parent);
        Peer* peer = make(w);
        peer->update = [w, im](TProp prop) {
            if (prop == TProp::Picture || w->pixmap.isNull()) w->pixmap = pixmapOf(im->Picture());
            w->update();
        };
        return p;
    }


    if (auto* bv = dynamic_cast<TBevel*>(c)) {
        auto* w = new QFrame(parent);
        Peer* peer = make(w);
        peer->update = [w, bv](TProp) {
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

    if (auto* sp = dynamic_cast<TSplitter*>(c)) {
        auto* w = new SplitterWidget(b, sp);
        w->setParent(parent);
        make(w);
        return p;
    }

    if (auto* sc = dynamic_cast<TScrollBox*>(c)) {
        auto* w = new QScrollArea(parent);
        auto* inner = new QWidget;
        w->setWidget(inner);
        w->setWidgetResizable(false);
        Peer* peer = make(w);
        peer->childHost = inner;
        registerWidget(inner, c);
        peer->update = [w, sc](TProp prop) {
            if (prop == TProp::Position) {
                w->horizontalScrollBar()->setValue(sc->HorzPosition());
                w->verticalScrollBar()->setValue(sc->VertPosition());
            }
            w->setFrameShape(sc->BorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
        };
        return p;
    }

    if (auto* dp = dynamic_cast<TDateTimePicker*>(c)) {
        auto* w = new QDateTimeEdit(parent);
        Peer* peer = make(w);
        static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        peer->update = [w, dp](TProp) {
            bool date = dp->Kind == dtkDate;
            w->setCalendarPopup(date);
            w->setDisplayFormat(!dp->Format.empty() ? q(dp->Format) : date ? QString("dd/MM/yyyy") : QString("HH:mm:ss"));
            double v = dp->DateTime();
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

    if (auto* pn = dynamic_cast<TPanel*>(c)) {
        auto* w = new PanelWidget(pn);
        w->setParent(parent);
        Peer* peer = make(w);
        peer->update = [w, pn](TProp) {
            int shape = pn->BevelOuter() == bvNone && pn->BorderStyle != bsSingle ? QFrame::NoFrame : QFrame::Panel;
            w->setFrameShape(static_cast<QFrame::Shape>(shape));
            w->setFrameShadow(pn->BevelOuter() == bvLowered ? QFrame::Sunken : QFrame::Raised);
            w->setLineWidth(pn->BevelWidth);
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, qcolor(pn->Color()));
            w->setPalette(pal);
            w->setAutoFillBackground(!pn->ParentBackground || pn->Color() != clBtnFace);
            w->update();
        };
        return p;
    }

    // Frames, plain windowed controls and anything else: an empty widget.
    auto* w = new QWidget(parent);
    make(w);
    return p;
}

void QtBackend::buildMenu(QMenu* into, TMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) {
        TMenuItem* it = item.Items(i);
        if (!it->Visible()) continue;
        if (it->IsLine()) {
            into->addSeparator();
            continue;
        }
        QString text = q(it->Caption());
        if (it->ShortCut()) text += "\t" + q(ShortCutToText(it->ShortCut()));
        if (it->Count() > 0) {
            QMenu* sub = into->addMenu(q(it->Caption()));
            sub->setEnabled(it->Enabled());
            buildMenu(sub, *it);
            continue;
        }
        QAction* a = into->addAction(text);
        a->setEnabled(it->Enabled());
        a->setCheckable(it->Checked() || it->AutoCheck || it->RadioItem);
        a->setChecked(it->Checked());
        TWeak<TMenuItem> wi(it);
        QObject::connect(a, &QAction::triggered, [this, wi] {
            guard([&] { if (wi) wi->Click(); });
        });
    }
}

}  // namespace ui::qt
