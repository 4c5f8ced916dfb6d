/*
 * Checks that model controls and their Qt widgets stay in step, in both directions: setters must
 * show in the widget, and input given to the widget must come back through the model and its
 * events. A test builds a form, shows it, and crosses from control to widget with widgetOf, while
 * sendKey and answer play the user. The fixture installs the backend offscreen with scripted
 * dialogs, and a few tests swap in the real Qt ones. A real dialog blocks its caller, so whatever
 * answers it has to be posted or on a timer before it opens. The tests on X screens and on focus
 * skip themselves outside xcb.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/Exception.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtInternal.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace ui;

// Fontconfig keeps a cache for the life of the process; not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// The backend's pieces are no screens of the system: their pictures go with
// the windows spoilt on purpose.
std::string outputDir() {
    // Creating a folder that already exists is no error, so this can run before every picture a
    // test saves.
    std::filesystem::create_directories(qt::SpoiltWindowsDir());
    return qt::SpoiltWindowsDir();
}

// The sample entry form that several tests share: menu, aligned panel, masked and upper-case
// edits, and OK and Cancel buttons with modal results. The tests compare exact positions, texts
// and colours with the values set here, so a change to a size or caption has to be made in them
// too.
class TFormCliente : public TForm {
public:
    explicit TFormCliente(TComponent* owner) : TForm(owner) {
        SetName("FormCliente");
        SetCaption("Cadastro de Clientes");
        SetPosition(poScreenCenter);
        SetBorderStyle(bsDialog);
        SetClientWidth(420);
        SetClientHeight(260);
        Menu = new TMainMenu(this);
        auto* arquivo = new TMenuItem(this);
        arquivo->SetCaption("&Arquivo");
        auto* sair = new TMenuItem(this);
        sair->SetCaption("Sai&r");
        // Close runs on the captured form; the menu item has that same form as owner, so the
        // handler does not outlive it.
        sair->OnClick = [this](TObject*) { Close(); };
        arquivo->Add(sair);
        Menu->Items().Add(arquivo);
        SetMenu(Menu);

        // alTop keeps the panel at the top edge over the full client width. Its 34 pixels of
        // height are also what the screenshot test relies on to find navy near the top.
        pnTopo = add<TPanel>(this, 0, 0, 420, 34);
        pnTopo->SetAlign(alTop);
        pnTopo->SetCaption("Dados do cliente");
        pnTopo->SetColor(clNavy);
        TFont f;
        f.Color = clWhite;
        f.Style = fsBold;
        pnTopo->SetFont(f);

        auto* lbNome = add<TLabel>(this, 12, 48, 60, 16);
        lbNome->SetCaption("&Nome:");
        edNome = add<TEdit>(this, 90, 44, 310, 24);
        // The link behind the label's hotkey: the widget test expects it as the QLabel's buddy, so
        // Alt+N leads to this edit.
        lbNome->FocusControl = edNome;
        // The local variable hides the field of the same name, hence the this-> to store it for
        // the tests.
        this->lbNome = lbNome;
        edNome->SetCharCase(ecUpperCase);
        auto* lbFone = add<TLabel>(this, 12, 80, 60, 16);
        lbFone->SetCaption("&Telefone:");
        edFone = add<TMaskEdit>(this, 90, 76, 140, 24);
        // The second part, 0, keeps the literals out of the value, and the third is the character
        // shown for a digit not typed yet. So 11987654321 is the Text while the box shows (11)
        // 98765-4321.
        edFone->SetEditMask("(99) 99999-9999;0;_");
        cbTipo = add<TComboBox>(this, 240, 76, 160, 24);
        cbTipo->SetStyle(csDropDownList);
        cbTipo->Items().Add("Pessoa física");
        cbTipo->Items().Add("Pessoa jurídica");
        cbTipo->SetItemIndex(0);
        ckAtivo = add<TCheckBox>(this, 90, 108, 120, 20);
        ckAtivo->SetCaption("Ativo");
        ckAtivo->SetChecked(true);
        mmObs = add<TMemo>(this, 90, 134, 310, 50);
        mmObs->SetText("Cliente desde 2019.\r\nPrefere boleto.");
        BtOK = add<TButton>(this, 244, 196, 75, 27);
        BtOK->SetCaption("OK");
        BtOK->SetDefault(true);
        // A button with a ModalResult ends ShowModal with that value, without any OnClick handler.
        BtOK->ModalResult = mrOk;
        BtCancelar = add<TButton>(this, 325, 196, 75, 27);
        BtCancelar->SetCaption("Cancelar");
        BtCancelar->Cancel = true;
        BtCancelar->ModalResult = mrCancel;
        // The top given here does not last: the bar settles at the bottom of the client area, at
        // 260 - 22 = 238.
        sbStatus = add<TStatusBar>(this, 0, 0, 420, 22);
        sbStatus->AddPanel(120, "Usuário: MARIA");
        sbStatus->AddPanel(200, "Base: QUARV.FDB");
    }
    // Makes a control owned by the form and shown in parent, which may be another container. The
    // bounds are set before the parent, so the control already has its place when it joins the
    // layout.
    template <class T> T* add(TWinControl* parent, int l, int t, int w, int h) {
        auto* c = new T(this);
        c->SetBounds(l, t, w, h);
        c->SetParent(parent);
        return c;
    }
    TMainMenu* Menu;
    TLabel* lbNome;
    TPanel* pnTopo;
    TEdit* edNome;
    TMaskEdit* edFone;
    TComboBox* cbTipo;
    TCheckBox* ckAtivo;
    TMemo* mmObs;
    TButton* BtOK;
    TButton* BtCancelar;
    TStatusBar* sbStatus;
};

// The Qt widget behind a control, or null when the control has no peer yet or its widget is not a
// W. The static_cast is unchecked: it holds only while the Qt backend is the one that made the
// peers.
template <class W> W* widgetOf(TControl* c) {
    auto* p = static_cast<qt::Peer*>(c->Peer());
    return p ? qobject_cast<W*>(p->widget.data()) : nullptr;
}

// Delivers press and release straight to w, before returning and whether or not w has the focus.
// Tests that depend on the focus set it first. The text matters for characters: the key code alone
// does not say what is typed.
void sendKey(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// The scripted dialogs of UiTest, with the Qt windows and the real clock.
// The windows here try the backend's pieces, not screens of the system:
// their layout faults are kept apart.
class QtBackendTest : public qt::QtUiTest {
protected:
    // Built with the fixture, before SetUp, and destroyed after TearDown, so the fault handler and
    // the screenshot folder are switched for the whole test and then put back.
    qt::TLayoutFaultsKept pecas;
};

// Qt hands the whole C library the user's locale when it starts; numbers
// stay in the "C" form, the rest (texts, dates, messages) is the user's.
TEST_F(QtBackendTest, NumbersStayInTheCLocaleOnceQtStarts) {
    // A null locale only asks for the current one and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", 12.5);
    EXPECT_STREQ(buf, "12.50");
    // LC_ALL overrides the other locale variables, so when it is set and not empty its name must
    // be the one in force for times. Without it there is no single name to compare with, and the
    // check is left out.
    const char* ambiente = std::getenv("LC_ALL");
    if (ambiente && *ambiente) {
        EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), ambiente);
    }
}

// Follows one form through both directions in turn. The steps build on each other: the phone
// typed, the name left as JOSÉ and the check box left off are the starting points of later checks.
TEST_F(QtBackendTest, FormShowsAsAWindowFollowingTheModel) {
    auto* f = New<TFormCliente>(&Application());
    f->Show();
    Application().ProcessMessages();
    auto* win = widgetOf<QWidget>(f);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), "Cadastro de Clientes");
    // Layout by Align and the given sizes.
    auto* top = widgetOf<QWidget>(f->pnTopo);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 420, 34));
    auto* status = widgetOf<QWidget>(f->sbStatus);
    // The client height of 260 less the bar's 22 gives the top of 238.
    EXPECT_EQ(status->geometry(), QRect(0, 238, 420, 22));
    EXPECT_EQ(widgetOf<QLineEdit>(f->edNome)->geometry(), QRect(90, 44, 310, 24));
    EXPECT_EQ(widgetOf<QLineEdit>(f->edFone)->text(), "(__) _____-____");

    // Property setters reach the widget.
    f->edNome->SetText("José");
    // The model applies the upper case before the widget gets the text, accented letters included.
    EXPECT_EQ(widgetOf<QLineEdit>(f->edNome)->text(), "JOSÉ");
    f->ckAtivo->SetChecked(false);
    EXPECT_FALSE(widgetOf<QCheckBox>(f->ckAtivo)->isChecked());

    // Typing in the window goes through the model (mask, case).
    QLineEdit* fone = widgetOf<QLineEdit>(f->edFone);
    f->edFone->SetFocus();
    // Qt numbers the digit keys in sequence, so '7' gives Key_0 + 7, which is Key_7. Each digit
    // goes in as a keystroke of its own, so the mask places them one by one.
    for (QChar c : QString("11987654321")) sendKey(fone, Qt::Key_0 + (c.unicode() - '0'), QString(c));
    EXPECT_EQ(f->edFone->Text(), "11987654321");
    EXPECT_EQ(fone->text(), "(11) 98765-4321");
    QLineEdit* nome = widgetOf<QLineEdit>(f->edNome);
    f->edNome->SetFocus();
    // Puts the caret after the last letter, so that the A is appended whatever selection the focus
    // left.
    f->edNome->SetSelStart(f->edNome->TextLength());
    sendKey(nome, Qt::Key_A, "a");
    EXPECT_EQ(f->edNome->Text(), "JOSÉA");
    sendKey(nome, Qt::Key_Backspace);
    EXPECT_EQ(nome->text(), "JOSÉ");
    sendKey(nome, Qt::Key_Tab);
    EXPECT_EQ(f->ActiveControl(), f->edFone) << "Tab moves in the model's tab order";

    // A click on the window's check box toggles the model.
    int clicks = 0;
    // Set only after SetChecked(false) above, so the count covers the click alone. The box was
    // off, so one click must leave it on.
    f->ckAtivo->OnClick = [&](TObject*) { ++clicks; };
    widgetOf<QCheckBox>(f->ckAtivo)->click();
    EXPECT_TRUE(f->ckAtivo->Checked());
    EXPECT_EQ(clicks, 1);

    // Labels: the hotkey focuses the edit; a click runs OnClick.
    auto* label = widgetOf<QLabel>(f->lbNome);
    EXPECT_EQ(label->buddy(), widgetOf<QLineEdit>(f->edNome));
    int labelClicks = 0;
    f->lbNome->OnClick = [&](TObject*) { ++labelClicks; };
    // A click takes both events. The last button argument is the state after the event: left is
    // down at the press and nothing is down at the release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    EXPECT_EQ(labelClicks, 1);

    // Stops the test if nothing was saved, as the pixel checks below need a picture to read.
    ASSERT_TRUE(qt::SaveScreenshot(*f, outputDir() + "/FormCliente.png"));
    QImage shot(QString::fromStdString(outputDir() + "/FormCliente.png"));
    EXPECT_GE(shot.width(), 420);
    // The navy top panel is painted.
    QColor c = shot.pixelColor(200, shot.height() - 260 + 5);
    // The row was counted from the bottom because the picture also holds the menu bar above the
    // client area. Height - 260 is the client's first row, and 5 more falls inside the 34-pixel
    // panel, above its centred caption.
    EXPECT_EQ(c, QColor(0, 0, 128));
}

// A date box shows nothing while empty and unfocused; a read-only box in
// the button face is drawn in it.
TEST_F(QtBackendTest, EmptyMaskedBoxShowsBlankAndAButtonFaceBoxItsColour) {
    auto* f = New<TFormCliente>(&Application());
    f->edFone->BlankWhenEmpty = true;
    f->edNome->SetColor(clBtnFace);
    f->Show();
    Application().ProcessMessages();
    QLineEdit* fone = widgetOf<QLineEdit>(f->edFone);
    EXPECT_EQ(fone->text(), "");
    f->edFone->SetFocus();
    Application().ProcessMessages();
    EXPECT_EQ(fone->text(), "(__) _____-____") << "the mask shows while typing";
    sendKey(fone, Qt::Key_1, "1");
    f->edNome->SetFocus();
    Application().ProcessMessages();
    // One digit is enough for the value to count as not empty, so leaving the box keeps the mask
    // on view.
    EXPECT_EQ(fone->text(), "(1_) _____-____") << "a value begun stays shown";
    f->edFone->SetText("");
    EXPECT_EQ(fone->text(), "");
    // The expected colour comes from the application's palette for this widget, which the edit's
    // own colour does not touch. That keeps the check independent of the style in use.
    EXPECT_EQ(widgetOf<QLineEdit>(f->edNome)->palette().color(QPalette::Base),
              QApplication::palette(widgetOf<QLineEdit>(f->edNome)).color(QPalette::Button));
    f->edNome->SetColor(clWindow);
    EXPECT_EQ(widgetOf<QLineEdit>(f->edNome)->palette().color(QPalette::Base),
              QApplication::palette(widgetOf<QLineEdit>(f->edNome)).color(QPalette::Base));
    Free(f);
}

// The same form is shown three times, since ending ShowModal hides it without freeing it. Each run
// needs its own ExpectModal first. The user's act is posted from the callback, so it runs from the
// message loop and not inside the callback itself.
TEST_F(QtBackendTest, ModalFormEndsByItsButtonAndTheCloseBox) {
    auto* f = New<TFormCliente>(&Application());
    dialogs->ExpectModal("FormCliente", [](TCustomForm& form) {
        auto& d = static_cast<TFormCliente&>(form);
        Application().Post([&d] { widgetOf<QPushButton>(d.BtOK)->click(); });
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_FALSE(widgetOf<QWidget>(f)->isVisible());

    dialogs->ExpectModal("FormCliente", [](TCustomForm& form) {
        Application().Post([&form] { widgetOf<QWidget>(&form)->close(); });
    });
    // The close box has no button behind it, yet the caller still gets mrCancel.
    EXPECT_EQ(f->ShowModal(), mrCancel);

    dialogs->ExpectModal("FormCliente", [](TCustomForm& form) {
        auto& d = static_cast<TFormCliente&>(form);
        Application().Post([&d] { sendKey(widgetOf<QLineEdit>(d.edNome), Qt::Key_Escape); });
    });
    // The key goes to the edit, not to the button: the form has to pass it on to the button whose
    // Cancel is set.
    EXPECT_EQ(f->ShowModal(), mrCancel) << "Esc reaches the cancel button";
}

// Covers what a splash-like window needs: no frame, a region cut to an ellipse, a shape drawn with
// pen and brush, and a shortcut that works with no menu or button to carry it.
TEST_F(QtBackendTest, BorderlessRoundWindowWithShapesAndShortcuts) {
    auto* f = New<TForm>(&Application());
    f->SetName("FormRedondo");
    f->SetBorderStyle(bsNone);
    f->SetPosition(poScreenCenter);
    f->SetClientWidth(320);
    f->SetClientHeight(320);
    f->SetColor(clNavy);
    f->AlphaBlend = true;
    f->AlphaBlendValue = 200;
    // The region runs from 9 to 313 both ways, just outside the circle's box of 10 to 310, so the
    // cut does not eat into the pen.
    f->SetRegionEllipse({9, 9, 313, 313});
    auto* circle = new TShape(f);
    circle->SetBounds(10, 10, 300, 300);
    circle->SetShape(stCircle);
    circle->SetPen({clNavy, 15, psSolid});
    circle->SetBrush({clWhite, bsSolid});
    circle->SetParent(f);
    auto* label = new TLabel(f);
    label->SetBounds(60, 140, 200, 40);
    label->Alignment = taCenter;
    // The lone carriage return is a line break to the model; the label's widget must get it as a
    // newline, which is what QLabel breaks on.
    label->SetCaption("Versão 1.0\r(Compilação 1)");
    label->SetParent(f);
    auto* actions = new TActionList(f);
    int saved = 0;
    actions->Add("actGravar", "&Gravar", [&](TObject*) { ++saved; })->SetShortCut(TextToShortCut("Ctrl+S"));
    f->Show();
    // Without a frame the window is exactly its client width, so a screen 800 wide would put it at
    // (800 - 320) / 2 = 240.
    EXPECT_EQ(f->Left(), (Screen().Width() - 320) / 2);
    // The window system's monitors, the primary first.
    const std::vector<TRect> monitores = Screen().Monitors();
    ASSERT_EQ(monitores.size(), static_cast<size_t>(QGuiApplication::screens().size()));
    EXPECT_EQ(monitores.front().Left, QGuiApplication::primaryScreen()->availableGeometry().left());
    EXPECT_EQ(monitores.front().Width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    auto* win = widgetOf<QWidget>(f);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(win->mask().isEmpty());
    EXPECT_EQ(widgetOf<QLabel>(label)->text(), "Versão 1.0\n(Compilação 1)");
    // Ctrl+S typed in the window runs the form's action.
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier, "s");
    QApplication::sendEvent(win, &over);
    // Qt asks with ShortcutOverride before the key itself, and accepting it claims the key for
    // this window as an ordinary press. The action must wait for that press: if the question ran
    // it too, saved would reach 2.
    EXPECT_TRUE(over.isAccepted());
    sendKey(win, Qt::Key_S, "s", Qt::ControlModifier);
    EXPECT_EQ(saved, 1);
    ASSERT_TRUE(qt::SaveScreenshot(*f, outputDir() + "/FormRedondo.png"));
    QImage shot(QString::fromStdString(outputDir() + "/FormRedondo.png"));
    // The picture shows plain white although the form is blended at 200: the blending does not
    // reach the saved pixels. Row 60 is below the pen and above the label, which starts at 140.
    EXPECT_EQ(shot.pixelColor(160, 60), QColor(255, 255, 255)) << "the circle's fill";
    // The circle's top edge is at row 10 and its pen is 15 wide, so row 14 at the middle column
    // falls within the pen.
    EXPECT_EQ(shot.pixelColor(160, 14), QColor(0, 0, 128)) << "its pen";
}

// Clicks the button with the text on the dialog that is open.
void answer(const QString& buttonText, const QString& typed = {}) {
    // Call this before opening the dialog: the posted call runs once the dialog's own loop is
    // turning. The texts are captured by copy because answer has returned by then. The button's
    // text must match in full, with its & if it has one.
    Application().Post([buttonText, typed] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        // A null string, the default, leaves the edit alone, while an empty but non-null one would
        // clear it.
        if (auto* edit = dlg->findChild<QLineEdit*>(); edit && !typed.isNull()) edit->setText(typed);
        for (auto* b : dlg->findChildren<QPushButton*>())
            if (b->text() == buttonText) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << buttonText.toStdString();
    });
}

// Replaces the scripted dialogs by the real Qt ones, so the answers come from the buttons of the
// windows themselves. The same string goes through both queries, to show that OK writes it and
// Cancel does not.
TEST_F(QtBackendTest, RealDialogsAnswerWithTheButtonPressed) {
    Application().SetInteraction(qt::MakeQtInteraction());
    Application().SetTitle("Teralim QUARV");
    answer("&Não");
    EXPECT_EQ(MessageBox("Confirmação", "Confirma a saída do sistema?", mtConfirmation, mbYesNo, mbNo), mrNo);
    answer("OK", "cliente pediu");
    std::string j = "x";
    EXPECT_TRUE(InputQuery("Central de Autorização", "Justificativa", j));
    EXPECT_EQ(j, "cliente pediu");
    answer("Cancelar", "ignorado");
    // The text was typed before Cancel was pressed, so j keeping its earlier value shows that the
    // edit is copied back only on OK.
    EXPECT_FALSE(PasswordQuery("Acesso", "Senha", j));
    EXPECT_EQ(j, "cliente pediu");
}

// Qt widgets signal changes when a page or the selected item goes away, just as they do for the
// user. The single user change sets events to 1, and the frees after it must leave it there. The
// handlers count into a local that is still alive after the form is freed, so late events would
// show as well.
TEST_F(QtBackendTest, FreeingControlsOfAShownFormFiresNoUserEvents) {
    auto* f = New<TForm>(&Application());
    auto* pc = new TPageControl(f);
    pc->SetParent(f);
    auto* a = new TTabSheet(f);
    a->SetCaption("Geral");
    a->SetPageControl(pc);
    auto* b = new TTabSheet(f);
    b->SetCaption("Fiscal");
    b->SetPageControl(pc);
    auto* lb = new TListBox(f);
    lb->SetParent(f);
    lb->Items().Add("um");
    lb->SetItemIndex(0);
    int events = 0;
    pc->OnChange = [&](TObject*) { ++events; };
    lb->OnClick = [&](TObject*) { ++events; };
    f->Show();
    auto* tabs = widgetOf<QTabWidget>(pc);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Fiscal");
    tabs->setCurrentIndex(1);   // the user's click
    EXPECT_EQ(pc->ActivePage(), b);
    EXPECT_EQ(events, 1);
    // Frees the active page: the model has to move on to the remaining one without telling
    // OnChange.
    Free(b);
    EXPECT_EQ(pc->ActivePage(), a);
    EXPECT_EQ(tabs->count(), 1);
    Free(lb);
    Free(f);
    EXPECT_EQ(events, 1);
}

// A scroll box scrolls over the controls it shows: a hidden one adds
// nothing, a label counts at its text's width (not the width it was placed
// with), and the range follows a control shown or hidden later.
TEST_F(QtBackendTest, ScrollBoxRangeIsWhatItShows) {
    auto* f = New<TForm>(&Application());
    f->SetClientWidth(300);
    f->SetClientHeight(200);
    auto* sb = new TScrollBox(f);
    sb->SetParent(f);
    sb->SetAlign(alClient);
    auto* ed = new TEdit(f);
    ed->SetParent(sb);
    ed->SetBounds(8, 8, 200, 21);
    auto* lb = new TLabel(f);
    lb->SetParent(sb);
    lb->SetCaption("Nome");
    // Placed 400 wide on purpose: by these bounds the range would be 220 + 400 = 620, far past the
    // form's 300.
    lb->SetBounds(220, 8, 400, 16);
    auto* longe = new TEdit(f);
    longe->SetParent(sb);
    longe->SetBounds(8, 500, 600, 21);
    // Hidden before the first show, so its far corner must not count yet.
    longe->SetVisible(false);
    f->Show();
    // The widget that holds the children and moves under the scroll bars; its size is the scroll
    // range.
    QWidget* inner = static_cast<qt::Peer*>(sb->Peer())->childHost.data();
    ASSERT_NE(inner, nullptr);
    // The edit sets the height, 8 + 21 = 29; the label ends sooner, at 8 + 16 = 24.
    EXPECT_EQ(inner->height(), 29);
    EXPECT_EQ(inner->width(), 220 + widgetOf<QLabel>(lb)->width());
    EXPECT_LT(inner->width(), 300);
    longe->SetVisible(true);
    // Now the far edit sets both sides: 8 + 600 = 608 and 500 + 21 = 521.
    EXPECT_EQ(inner->size(), QSize(608, 521));
    longe->SetVisible(false);
    EXPECT_EQ(inner->height(), 29);
    Free(f);
}

// Each kind of control gets its own widget: a kind is told apart from the
// kinds it derives from (a spin edit, a combo box or a memo is an edit too;
// the data-aware controls derive from the plain ones).
TEST_F(QtBackendTest, EachControlKindGetsItsWidget) {
    auto* f = New<TForm>(&Application());
    auto* pc = new TPageControl(f);
    pc->SetParent(f);
    auto* ts = new TTabSheet(f);
    ts->SetPageControl(pc);
    struct Caso {
        TControl* control;
        const char* widget;
    };
    // Puts the control straight on the form and hands it back for the table. The controls get no
    // bounds, so they may lie over one another; faults found from that stay in the fixture's list.
    auto put = [f](TControl* c) {
        c->SetParent(f);
        return c;
    };
    // New cases go at the end: the browse button checks below pick TEdit and TFilenameEdit by
    // their places, 0 and 3. The page control and its sheet are listed without put, which would
    // take the sheet out of its page control.
    const Caso casos[] = {
        {put(new TEdit(f)), "QLineEdit"},
        {put(new TDBEdit(f)), "QLineEdit"},
        {put(new TMaskEdit(f)), "QLineEdit"},
        {put(new TFilenameEdit(f)), "QLineEdit"},
        {put(new TSpinEdit(f)), "QAbstractSpinBox"},
        {put(new TDBSpinEdit(f)), "QAbstractSpinBox"},
        {put(new TComboBox(f)), "QComboBox"},
        {put(new TDBComboBox(f)), "QComboBox"},
        {put(new TDBLookupComboBox(f)), "QComboBox"},
        {put(new TMemo(f)), "QPlainTextEdit"},
        {put(new TDBMemo(f)), "QPlainTextEdit"},
        {put(new TLabel(f)), "QLabel"},
        {put(new TDBText(f)), "QLabel"},
        {put(new TButton(f)), "QPushButton"},
        {put(new TBitBtn(f)), "QPushButton"},
        {put(new TSpeedButton(f)), "QToolButton"},
        {put(new TCheckBox(f)), "QCheckBox"},
        {put(new TDBCheckBox(f)), "QCheckBox"},
        {put(new TRadioButton(f)), "QRadioButton"},
        {put(new TRadioGroup(f)), "QGroupBox"},
        {put(new TDBRadioGroup(f)), "QGroupBox"},
        {put(new TGroupBox(f)), "QGroupBox"},
        {put(new TListBox(f)), "QListWidget"},
        {put(new TListView(f)), "QTreeWidget"},
        {put(new TDBGrid(f)), "QTableView"},
        {pc, "QTabWidget"},
        {ts, "QWidget"},
        {put(new TPanel(f)), "QFrame"},
        {put(new TDBNavigator(f)), "QFrame"},
        {put(new TBevel(f)), "QFrame"},
        {put(new TScrollBox(f)), "QScrollArea"},
        {put(new TProgressBar(f)), "QProgressBar"},
        {put(new TDateTimePicker(f)), "QDateTimeEdit"},
        {put(new TFrame(f)), "QWidget"},
        {put(new TStringGrid(f)), "QTableWidget"},
        {put(new TTabSet(f)), "QTabBar"},
        {put(new TDBValueComboBox(f)), "QComboBox"},
    };
    f->Show();
    for (const Caso& c : casos) {
        auto* p = static_cast<qt::Peer*>(c.control->Peer());
        ASSERT_TRUE(p && p->widget) << typeid(*c.control).name();
        // Compares the class name and does not cast, because a cast also accepts derived classes:
        // QLabel is a QFrame, so a label would pass for a panel's widget.
        EXPECT_STREQ(p->widget->metaObject()->className(), c.widget) << typeid(*c.control).name();
    }
    // A path edit's line edit carries the browse button; a plain one does not.
    EXPECT_NE(widgetOf<QLineEdit>(casos[3].control)->findChild<QAction*>("browse"), nullptr);
    EXPECT_EQ(widgetOf<QLineEdit>(casos[0].control)->findChild<QAction*>("browse"), nullptr);
}

// A string grid shows its fixed row as the titles and its check-box column
// as check states; a tab set's tabs follow the model and the user's click.
TEST_F(QtBackendTest, StringGridChecksAndTabSetTabs) {
    auto* f = New<TForm>(&Application());
    auto* g = new TStringGrid(f);
    g->SetParent(f);
    g->SetColCount(2);
    g->SetRowCount(3);
    // The arguments are column, then row, the reverse of QTableWidget::item below. Row 0 is the
    // fixed one and becomes the header, so model cell (1, 2) turns up as item(1, 1).
    g->SetCells(0, 0, "Título");
    g->SetCells(1, 0, "Fixa");
    g->SetCheckColumn(1, true);
    g->SetCells(0, 1, "A");
    g->SetCells(1, 2, "1");
    auto* t = new TTabSet(f);
    t->SetParent(f);
    t->SetTop(130);
    t->Tabs().Add("Produtos");
    t->Tabs().Add("Serviços");
    t->TabsChanged();
    f->Show();
    Application().ProcessMessages();
    auto* w = widgetOf<QTableWidget>(g);
    ASSERT_EQ(w->rowCount(), 2);
    EXPECT_EQ(w->horizontalHeaderItem(0)->text(), QString::fromUtf8("Título"));
    EXPECT_EQ(w->item(0, 0)->text(), "A");
    // This cell was never set, and an empty text in a check column must read as unchecked.
    EXPECT_EQ(w->item(0, 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->item(1, 1)->checkState(), Qt::Checked);
    // Resizing the section raises the same signal as dragging the header's edge.
    w->horizontalHeader()->resizeSection(0, 123);
    EXPECT_EQ(g->ColWidths(0), 123) << "the user's width reaches the model";
    auto* bar = widgetOf<QTabBar>(t);
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(1), QString::fromUtf8("Serviços"));
    int mudou = 0;
    t->OnChange = [&](TObject*) { ++mudou; };
    // The index change stands for the user's click. OnChange was set only after the window was
    // shown, so this is the one change it can count.
    bar->setCurrentIndex(1);
    EXPECT_EQ(t->TabIndex(), 1);
    EXPECT_EQ(mudou, 1);
}

// With the screenshot folder set, just showing a window writes its picture and a layout report. A
// message box also gets a text file with its contents, and the test looks for each of these by
// name.
TEST_F(QtBackendTest, ScreenshotSwitchSavesEachWindowAsShown) {
    std::string dir = outputDir() + "/shown";
    // Files left by an earlier run would satisfy the checks even if nothing were saved now.
    std::filesystem::remove_all(dir);
    {
        // Lives for this block only; at its end the folder goes back to the one the fixture had
        // chosen.
        qt::TScreenshotDirSet pasta(dir);
        auto* f = New<TForm>(&Application());
        f->SetName("FormVazio");
        f->SetCaption("Teralim QUARV - Gestão Empresarial");
        f->Show();
        // A message box, with its text beside the picture.
        auto real = qt::MakeQtInteraction();
        // Queued first because MessageBox returns only when the box is closed. The form is a
        // top-level window too, and the cast passes it over.
        Application().Post([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->accept();
        });
        TMessageRequest aviso;
        aviso.Caption = "Aviso";
        aviso.Text = "Backup concluído.";
        real->MessageBox(aviso);
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/FormVazio.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/FormVazio.layout.txt"));
    std::string descricao;
    // The box's file name is not known beforehand, so it is found by its start and end. A name
    // such as Mensagem-x.layout.txt also has the extension .txt, hence the separate test that
    // leaves the reports out. If no file matches, descricao stays empty and the check after the
    // loop fails.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("Mensagem-") && e.path().extension() == ".txt" &&
            !e.path().filename().string().ends_with(".layout.txt")) {
            std::ifstream texto(e.path());
            descricao.assign(std::istreambuf_iterator<char>(texto), std::istreambuf_iterator<char>());
            EXPECT_TRUE(std::filesystem::exists(e.path().parent_path() / (e.path().stem().string() + ".png")));
        }
    EXPECT_NE(descricao.find("Text: Backup concluído."), std::string::npos) << descricao;
    // Its layout check beside them, with nothing found.
    bool verificada = false;
    // An empty report means no fault was found. The flag starts false, so a missing report fails
    // as well.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("Mensagem-") && e.path().filename().string().ends_with(".layout.txt"))
            verificada = std::filesystem::file_size(e.path()) == 0;
    EXPECT_TRUE(verificada);
}

// Run must turn Qt's own event loop: it returns only because the timer, every 20 ms, calls
// Terminate on its third tick, after some 60 ms. A timer that never fired would leave the test
// hanging here, not failing.
TEST_F(QtBackendTest, TimersAndPostedCallsRunOnQtsLoop) {
    auto* t = new TTimer(&Application());
    t->SetInterval(20);
    int ticks = 0;
    t->SetOnTimer([&](TObject*) {
        if (++ticks == 3) Application().Terminate();
    });
    TForm* main = nullptr;
    Application().CreateForm(main);
    // Posts from a second thread while the main one enters its loop. The thread is joined after
    // Run, as destroying it unjoined would end the process.
    std::thread worker([] { Application().Post([] {}); });
    Application().Run();
    worker.join();
    EXPECT_EQ(ticks, 3);
}

// Two X screens (the X11 run: quarv_ui_qt_xvfb): the second one's monitor
// lies to the right of the first, and a window placed there opens on it.
TEST_F(QtBackendTest, SecondXScreenIsAMonitorToTheRight) {
    if (QGuiApplication::platformName() != "xcb" || QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "needs the two-screen X server of cmake/xvfb-teste.sh";
    QScreen* primeira = QGuiApplication::primaryScreen();
    // The primary screen need not be the first in Qt's list, so the second one is whichever is not
    // primary.
    QScreen* segunda = QGuiApplication::screens()[0] == primeira ? QGuiApplication::screens()[1]
                                                                 : QGuiApplication::screens()[0];
    const std::vector<TRect> m = Screen().Monitors();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].Left, 0);
    EXPECT_EQ(m[0].Width(), primeira->availableGeometry().width());
    // The offset is the first screen's full width, while the widths of the monitors are those left
    // free by panels and the like.
    EXPECT_EQ(m[1].Left, primeira->geometry().width());
    EXPECT_EQ(m[1].Top, 0);
    EXPECT_EQ(m[1].Width(), segunda->availableGeometry().width());
    EXPECT_EQ(m[1].Height(), segunda->availableGeometry().height());

    auto* f = New<TForm>(&Application());
    // With no frame the window manager has no border or title to add, which would shift the
    // positions compared below.
    f->SetBorderStyle(bsNone);
    f->SetBounds(m[1].Left + 10, m[1].Top + 20, 200, 100);
    f->Show();
    Application().ProcessMessages();
    auto* win = widgetOf<QWidget>(f);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->screen(), segunda);
    EXPECT_EQ(qt::MonitorOfWindow(*f), 1);
    // The window's position counts from the corner of its own X screen. With a first screen 1280
    // wide, the model's left of 1290 is 10 here.
    EXPECT_EQ(win->pos(), QPoint(10, 20));
    EXPECT_EQ(f->Left(), m[1].Left + 10) << "the model keeps desktop coordinates";
    // The same window must be able to go back: coordinates below the first screen's width bring it
    // to that screen, where both ways of counting agree.
    f->SetBounds(30, 40, 200, 100);
    Application().ProcessMessages();
    EXPECT_EQ(win->screen(), primeira);
    EXPECT_EQ(qt::MonitorOfWindow(*f), 0);
    EXPECT_EQ(win->pos(), QPoint(30, 40));
    Free(f);
}

}  // namespace

// A code whose exit check refuses it (a register's code not found), left by
// Tab and by a click on the next box, in real windows with the real message
// box (the X11 run: quarv_ui_qt_xvfb; the offscreen platform gives the
// window no focus back when the box closes): the user is told once each
// time, and the focus stays on the code, in the model and in the window.
TEST_F(QtBackendTest, ARefusedCodeTellsOnceAndKeepsTheFocus) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a window system (cmake/xvfb-teste.sh)";
    Application().SetInteraction(qt::MakeQtInteraction());
    db::TDataSet ds;
    ds.AddField("FORNECEDOR", db::TFieldType::ftInteger);
    ds.Open();
    // The field can take a value only while a record is being inserted or edited.
    ds.Append();
    // Throwing is how the check refuses the value; the text of the exception is what the message
    // box shows.
    ds.FieldByName("FORNECEDOR")->OnValidate = [](db::TField& f) {
        throw rtl::Exception("Código do fornecedor '" + f.AsString() + "' não encontrado.");
    };
    db::TDataSource src;
    src.SetDataSet(&ds);
    auto* f = New<TForm>(&Application());
    f->SetName("FormCodigo");
    f->SetClientWidth(300);
    f->SetClientHeight(120);
    auto* codigo = new TDBEdit(f);
    codigo->SetBounds(10, 10, 100, 24);
    codigo->SetParent(f);
    codigo->SetDataSource(&src);
    codigo->SetDataField("FORNECEDOR");
    auto* preco = new TEdit(f);
    preco->SetBounds(10, 50, 100, 24);
    preco->SetParent(f);
    f->Show();
    Application().ProcessMessages();
    int mensagens = 0;
    // The box runs its own loop and may open in the middle of a key or click, so a timer answers
    // it from there. It presses OK on whichever box is open and counts it, so a message shown
    // twice gives 2.
    QTimer ok;
    QObject::connect(&ok, &QTimer::timeout, [&] {
        if (QWidget* dlg = QApplication::activeModalWidget())
            for (auto* b : dlg->findChildren<QPushButton*>())
                if (b->text() == "OK") {
                    ++mensagens;
                    b->click();
                    return;
                }
    });
    ok.start(30);
    auto rodar = [] {
        // Turns the loop for at least 40 x 25 ms, one second. It does not stop at the first box,
        // so that a second one would have time to appear and be counted.
        for (int i = 0; i < 40; ++i) {
            QApplication::processEvents();
            QThread::msleep(25);
        }
    };
    // A real mouse click gives the window and the edit the focus through the window system; the
    // turns of the loop after it let that focus arrive before the keys are sent to whoever has it.
    ASSERT_TRUE(qt::ClickWithMouse(*codigo));
    rodar();
    sendKey(QApplication::focusWidget(), Qt::Key_4, "4");
    sendKey(QApplication::focusWidget(), Qt::Key_Tab);
    rodar();
    EXPECT_EQ(mensagens, 1) << "Tab";
    EXPECT_EQ(f->ActiveControl(), codigo);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf<QLineEdit>(codigo));
    // The refused 4 is still in the box, so leaving it by the mouse has to be refused afresh.
    mensagens = 0;
    qt::ClickWithMouse(*preco);
    rodar();
    EXPECT_EQ(mensagens, 1) << "click";
    EXPECT_EQ(f->ActiveControl(), codigo);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf<QLineEdit>(codigo));
    ok.stop();
    // Drops the record begun by Append, whose code would still be refused.
    ds.Cancel();
}
