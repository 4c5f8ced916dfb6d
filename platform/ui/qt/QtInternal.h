#pragma once
// Internal to the Qt backend: the peers and the backend object.
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Controls.h"

class QAbstractEventDispatcher;
class QMenu;
class QMenuBar;
class QScreen;

class QLabel;
class QLineEdit;
class QPixmap;

namespace ui {
class TMenuItem;
class TMenu;
class TDBGrid;
class TCustomEdit;
class TCustomBrowseEdit;
class TListView;
class TStringGrid;
class TTabSet;
class TCheckListBox;
class TSpinButton;
}

namespace ui::qt {

class QtBackend;

// Text between the model (UTF-8) and Qt.
inline QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string u(const QString& s) { return s.toUtf8().toStdString(); }
// A model colour (system colours resolved) as Qt's.
inline QColor qcolor(TColor c) {
    TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The family of the interface font the backend installed (Tahoma's metrics,
// or the fallback); font sizes in points become pixels at 96 per inch.
QString& InterfaceFontFamily();
inline int PixelsOfPoints(int points) { return (points * 96 + 36) / 72; }

// The desktop the model's coordinates live on: every screen of the primary
// one's virtual desktop where the window system puts it, and the screens of
// further virtual desktops (separate X screens) to its right, each desktop
// after the one before. A screen's offset is added to its own coordinates.
QPoint DesktopOffset(const QScreen* screen);
// The screen under a point of the desktop (the primary one where none is),
// and the point in that screen's own coordinates.
QScreen* ScreenAtDesktopPoint(QPoint point, QPoint& local);

// The window-side object of one model component.
class Peer : public IPeer {
public:
    Peer(QtBackend& backend, TComponent* model, QWidget* widget);
    ~Peer() override;
    void Changed(TProp prop) override;

    QtBackend& backend;
    TComponent* model;
    QPointer<QWidget> widget;
    // Kind-specific update, run after the common properties.
    std::function<void(TProp)> update;
    // Where the children's widgets go (a form's client area, a scroll box's
    // inner widget); the widget itself when null.
    QPointer<QWidget> childHost;
    bool updating = false;   // the model is being copied into the widget
    // Runs f once at the loop's next turn however often it is asked for
    // before that (lists and memos filled line by line are copied once).
    void later(std::function<void()> f);

private:
    bool queued_ = false;
};

class QtBackend : public IBackend {
public:
    QtBackend();
    ~QtBackend() override;

    void AttachForm(TCustomForm& form) override;
    void AttachComponent(TComponent& c) override;
    bool ProcessEvents() override;
    void WaitForEvents(int timeoutMs) override;
    void WakeUp() override;
    void CursorChanged() override;
    void Popup(TPopupMenu& menu, int x, int y) override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    int ColorDepth() const override;
    std::vector<TRect> Monitors() const override;
    void SetStyleSheet(const std::string& css) override;
    unsigned KeyboardState() const override;
    void DiscardKeyEvents() override;
    void SetClipboard(const std::string& text, const TPicture* picture) override;
    bool ClipboardText(std::string& text) const override;
    int TextWidth(const TFont& font, std::string_view text) const override;
    int TextHeight(const TFont& font) const override;

    // Runs model code from a Qt callback: exceptions go to the application's
    // handler; the ones tests raise are kept and rethrown by ProcessEvents.
    void guard(const std::function<void()>& f);
    void rethrowDeferred();

    // The model control a widget (or one of its inner widgets) stands for.
    TControl* controlOf(QObject* o) const;
    // The control whose own widget o is (not one of its inner widgets).
    TControl* directControl(QObject* o) const { return controls_.value(o, nullptr); }
    // Widgets leave the map when Qt deletes them (no stale addresses).
    void registerWidget(QWidget* w, TControl* c);
    void unregisterWidget(QWidget* w) { controls_.remove(w); }
    // An inner widget whose mouse events are its control's own, at the point
    // map gives for the inner widget's one (the control's coordinates).
    void registerMouseArea(QWidget* w, std::function<QPoint(QPoint)> map);
    // Where a mouse point of o is for its control (false: not its own).
    bool controlPoint(QObject* o, TControl* c, QPoint& p) const;
    QWidget* hostFor(TWinControl* parent) const;

    void buildMenu(QMenu* into, TMenuItem& item);
    void screenshotOnShow(TCustomForm& form);

private:
    void attach(TControl& c);
    std::unique_ptr<Peer> makePeer(TControl& c, QWidget* parent);
    QHash<QObject*, TControl*> controls_;
    QHash<QObject*, std::function<QPoint(QPoint)>> mouseAreas_;
    std::exception_ptr deferred_;
    QAbstractEventDispatcher* dispatcher_ = nullptr;
    QObject* filter_ = nullptr;
    bool overrideCursor_ = false;
};

QtBackend* currentBackend();

// A new peer of c shown by w, the widget registered as c's: every kind's
// factory starts from it.
std::unique_ptr<Peer> NewPeer(QtBackend& b, TControl& c, QWidget* w);

// The data grid's peer (QtGrid.cpp).
std::unique_ptr<Peer> MakeGridPeer(QtBackend& b, TDBGrid& grid, QWidget* parent);
// Spin edits (also data-aware), report-style list views, and the browse
// button of a path edit's line edit (QtControls.cpp).
std::unique_ptr<Peer> MakeSpinEditPeer(QtBackend& b, TCustomEdit& e, QWidget* parent);
std::unique_ptr<Peer> MakeListViewPeer(QtBackend& b, TListView& lv, QWidget* parent);
void AddBrowseButton(Peer& peer, QLineEdit* w, TCustomBrowseEdit& e);
// String grids (titles from the fixed rows, check-box columns) and tab sets.
std::unique_ptr<Peer> MakeStringGridPeer(QtBackend& b, TStringGrid& sg, QWidget* parent);
std::unique_ptr<Peer> MakeTabSetPeer(QtBackend& b, TTabSet& ts, QWidget* parent);
// Check list boxes and spin buttons (QtCheckList.cpp).
std::unique_ptr<Peer> MakeCheckListBoxPeer(QtBackend& b, TCheckListBox& list, QWidget* parent);
std::unique_ptr<Peer> MakeSpinButtonPeer(QtBackend& b, TSpinButton& spin, QWidget* parent);
// How far the font's capitals with accents reach above its ascent: the
// room a top-aligned label keeps above its text, as the system the screens
// were drawn on keeps it inside the line (else "Ú" reads "U").
int AccentRoom(const QFont& font);
void KeepAccentRoom(QLabel* label, bool top);
// The layout check of a message box as shown (QtLayoutCheck.cpp): its
// texts and buttons whole, the box inside a station's screen.
std::vector<std::string> CheckMessageBox(QWidget& box);
// QUARV_SCREENSHOT_DIR, made when missing; empty when not set.
std::string ScreenshotDir();
// Writes a text file whole (nothing when it cannot be opened).
void WriteText(const std::string& path, const std::string& text);
// The named glyph of StockGlyphs as a pixmap (null when unknown).
QPixmap StockPixmap(const char* name);

}  // namespace ui::qt
