/*
 * Exercises forms, modal loops, focus, layout, timers, posted calls and dialogs, with simulated
 * clicks and keys in place of a user. A modal test queues a script with ExpectModal and then calls
 * ShowModal; the script runs inside the nested loop and has to bring about its end, or leave
 * behind a posted call that does. What must happen on a later turn of the loop is posted, and a
 * form closed with caFree goes away only when the loop next handles its queue. Application and
 * Screen are process-wide, so titles, hooks and timeouts set on them are shared state, while
 * dialogs and clock come from the UiTest fixture.
 */
#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Signals.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace ui;

namespace {

// A small dialog as a screen would declare it: controls created in the
// constructor, handlers bound to members.
class TFormDados : public TForm {
public:
    // The order of creation matters: it gives the tab order edNome, edCodigo, BtOK, BtCancelar
    // that the focus tests rely on. The name is set here too, so two of these forms under one
    // owner would clash unless one is renamed or owned elsewhere.
    explicit TFormDados(TComponent* owner) : TForm(owner) {
        SetName("FormDados");
        SetCaption("Dados");
        SetClientWidth(300);
        SetClientHeight(120);
        edNome = new TEdit(this);
        edNome->SetName("edNome");
        edNome->SetParent(this);
        edCodigo = new TEdit(this);
        edCodigo->SetName("edCodigo");
        edCodigo->SetParent(this);
        BtOK = new TButton(this);
        BtOK->SetName("BtOK");
        BtOK->SetCaption("OK");
        BtOK->SetParent(this);
        // Default makes Enter press this button and Cancel makes Esc press the other; the
        // ModalResult of each is what ShowModal then returns.
        BtOK->SetDefault(true);
        BtOK->ModalResult = mrOk;
        BtCancelar = new TButton(this);
        BtCancelar->SetName("BtCancelar");
        BtCancelar->SetCaption("Cancelar");
        BtCancelar->SetParent(this);
        BtCancelar->Cancel = true;
        BtCancelar->ModalResult = mrCancel;
        // Handlers are bound in the constructor because OnCreate fires afterwards, from
        // AfterConstruction; bound any later, "create;" would be missing from the log.
        OnCreate = [this](TObject*) { log += "create;"; };
        OnShow = [this](TObject*) { log += "show;"; };
        OnActivate = [this](TObject*) { log += "activate;"; };
        OnCloseQuery = [this](TObject*, bool& can) {
            log += "query;";
            // Both answers are read from fields at the moment of closing, so a test can change
            // allowClose or closeAction between two calls of Close on the same form.
            can = allowClose;
        };
        OnClose = [this](TObject*, TCloseAction& a) {
            log += "close;";
            a = closeAction;
        };
        OnDestroy = [this](TObject*) {
            log += "destroy;";
            // The flag lives in the test, outside the form, so it can still be read once the form
            // is gone. It must outlive the form.
            if (destroyed) *destroyed = true;
        };
    }
    // The form owns these controls and frees them with itself; the pointers are plain and are not
    // reset when a control is freed on its own.
    TEdit* edNome;
    TEdit* edCodigo;
    TButton* BtOK;
    TButton* BtCancelar;
    // Events are appended in the order they fire, each ended by a semicolon, so one string
    // comparison checks both order and number. A test that replaces a handler also loses that
    // handler's entry.
    std::string log;
    bool allowClose = true;
    TCloseAction closeAction = caHide;
    bool* destroyed = nullptr;
};

class FormsTest : public UiTest {};

TEST_F(FormsTest, LifeCycleRunsInOrderAndActivatesOnEveryActivation) {
    auto* f = New<TFormDados>(&Application());
    auto* other = New<TForm>(&Application());
    // New runs AfterConstruction, so the creation event is already logged before the first Show.
    EXPECT_EQ(f->log, "create;");
    f->Show();
    EXPECT_EQ(f->log, "create;show;activate;");
    EXPECT_EQ(Screen().ActiveForm(), f);
    // The first control in tab order has the focus.
    EXPECT_EQ(f->ActiveControl(), f->edNome);
    other->Show();
    EXPECT_EQ(Screen().ActiveForm(), other);
    ASSERT_EQ(Screen().FormCount(), 2);
    EXPECT_EQ(Screen().Forms(0), other) << "z-order: the last activated first";
    EXPECT_EQ(Screen().Forms(1), f);
    // Hiding the active form hands activation to the next one in z-order. f gets a second
    // "activate;" but no second "show;", since it was visible all along.
    other->Hide();
    EXPECT_EQ(Screen().ActiveForm(), f);
    EXPECT_EQ(f->log, "create;show;activate;activate;");
}

TEST_F(FormsTest, CloseQueryRefusingKeepsTheFormOpen) {
    auto* f = New<TFormDados>(&Application());
    f->Show();
    f->allowClose = false;
    f->Close();
    EXPECT_TRUE(f->Visible());
    // A refused query stops Close before OnClose, which is why the log ends with "query;" and has
    // no "close;".
    EXPECT_EQ(f->log, "create;show;activate;query;");
    f->allowClose = true;
    f->Close();
    EXPECT_FALSE(f->Visible());
    // Here the query agrees and OnClose does run; it is the action caNone that leaves the form on
    // screen.
    f->closeAction = caNone;
    f->Show();
    f->Close();
    EXPECT_TRUE(f->Visible()) << "caNone keeps it";
}

TEST_F(FormsTest, FreeOnCloseFreesFromTheLoopAfterTheHandler) {
    bool destroyed = false;
    auto* f = New<TFormDados>(&Application());
    f->destroyed = &destroyed;
    f->closeAction = caFree;
    f->Show();
    // The weak reference empties itself when the form is destroyed, so it can be tested after the
    // free, when f itself must no longer be used.
    TWeak<TForm> weak(f);
    f->Close();
    // Close has hidden the form but only queued its destruction, so code still running in one of
    // its handlers keeps a valid object. ProcessMessages then carries out the free.
    EXPECT_FALSE(destroyed) << "freed later, not inside Close";
    EXPECT_FALSE(f->Visible());
    Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(weak);
    EXPECT_EQ(Screen().FormCount(), 0);
}

TEST_F(FormsTest, ModalResultFromButtonsAndEnterEsc) {
    auto* f = New<TFormDados>(&Application());
    // The script is matched to the form by its name and is queued first, because ShowModal does
    // not return until the modal loop has ended.
    dialogs->ExpectModal("FormDados", [](TCustomForm& form) {
        auto& d = static_cast<TFormDados&>(form);
        TypeText(d.edNome, "Maria");
        d.BtOK->Click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(f->edNome->Text(), "Maria");
    EXPECT_FALSE(f->Visible());
    // A modal form goes through the same query and close events as a plain one, after its result
    // is set.
    EXPECT_EQ(f->log, "create;show;activate;query;close;");

    // The same form goes modal again: closing with caHide only hides it, so it and its controls
    // stay usable.
    dialogs->ExpectModal("FormDados", [](TCustomForm& form) { SendKey(&form, VK_RETURN); });
    EXPECT_EQ(f->ShowModal(), mrOk) << "Enter presses the default button";
    dialogs->ExpectModal("FormDados", [](TCustomForm& form) { SendKey(&form, VK_ESCAPE); });
    EXPECT_EQ(f->ShowModal(), mrCancel) << "Esc presses the cancel button";
}

TEST_F(FormsTest, ModalCloseQueryRefusalKeepsTheLoopRunning) {
    auto* f = New<TFormDados>(&Application());
    f->allowClose = false;
    dialogs->ExpectModal("FormDados", [](TCustomForm& form) {
        auto& d = static_cast<TFormDados&>(form);
        d.BtOK->Click();   // refused by the close query
        // Click only records the result; the close query is asked later by the modal loop, so mrOk
        // is still there right after the click.
        EXPECT_EQ(form.ModalResult(), mrOk);
        // Posting puts this check on a later turn, after the loop has asked the query, been
        // refused and reset the result to mrNone. Without that reset the form would keep trying to
        // close with the old answer.
        Application().Post([&d] {
            EXPECT_EQ(d.ModalResult(), mrNone) << "the refusal cleared the result";
            d.allowClose = true;
            d.BtCancelar->Click();
        });
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST_F(FormsTest, OnClickMayTakeTheModalResultBack) {
    auto* f = New<TFormDados>(&Application());
    int clicks = 0;
    f->BtOK->OnClick = [&](TObject*) {
        // The button's ModalResult is stored before OnClick runs, so the handler has the last
        // word: the first click ends with mrNone and the loop goes on, the second leaves mrOk in
        // place.
        if (++clicks == 1) f->SetModalResult(mrNone);   // validation failed
    };
    dialogs->ExpectModal("FormDados", [](TCustomForm& form) {
        auto& d = static_cast<TFormDados&>(form);
        d.BtOK->Click();
        // The second click is posted so that the loop gets a turn with the result taken back; had
        // it ended there, clicks would stay at 1.
        Application().Post([&d] { d.BtOK->Click(); });
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FormsTest, NestedModalReturnsToTheOuterLoop) {
    auto* outer = New<TFormDados>(&Application());
    auto* inner = new TFormDados(outer);   // names are unique per owner
    inner->SetName("FormInterno");
    // Plain new does not fire OnCreate, so the creation step is run by hand, after the rename.
    inner->AfterConstruction();
    std::string order;
    dialogs->ExpectModal("FormDados", [&](TCustomForm& form) {
        order += "outer;";
        // This call blocks within the outer form's script, so "inner;" is logged before "back;".
        // When it returns, the outer form must be active again.
        EXPECT_EQ(inner->ShowModal(), mrYes);
        order += "back;";
        EXPECT_EQ(Screen().ActiveForm(), &form);
        static_cast<TFormDados&>(form).BtOK->Click();
    });
    dialogs->ExpectModal("FormInterno", [&](TCustomForm& form) {
        order += "inner;";
        form.SetModalResult(mrYes);
    });
    EXPECT_EQ(outer->ShowModal(), mrOk);
    EXPECT_EQ(order, "outer;inner;back;");
    // The second "activate;" comes from the inner form closing; the query and close entries belong
    // to the outer form alone, as the inner one keeps its own log.
    EXPECT_EQ(outer->log, "create;show;activate;activate;query;close;");
}

TEST_F(FormsTest, ModalFormFreedOnCloseIsFreedAfterShowModalReturns) {
    bool destroyed = false;
    // With no owner, nothing but the caFree action frees this form.
    auto* f = New<TFormDados>(nullptr);
    f->destroyed = &destroyed;
    f->closeAction = caFree;
    dialogs->ExpectModal("FormDados", [](TCustomForm& form) { form.SetModalResult(mrOk); });
    EXPECT_EQ(f->ShowModal(), mrOk);
    // The caller may still read the form after ShowModal, for example its edits, because the free
    // waits for the next turn of the loop.
    EXPECT_FALSE(destroyed);
    Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
}

TEST_F(FormsTest, TerminateEndsModalLoopsAndReleasedFormsMayBeFreedFirst) {
    auto* f = New<TFormDados>(&Application());
    // The comma expression shows the form first, so it is ShowModal that throws. The form stays
    // visible, and the Hide below is needed before it can go modal.
    EXPECT_THROW((f->Show(), f->ShowModal()), EInvalidOperation) << "a visible form cannot go modal";
    f->Hide();
    // Terminate sets no result on the form; the modal loop ends by itself and reports mrCancel, so
    // callers take a shutdown for a refusal.
    dialogs->ExpectModal("FormDados", [](TCustomForm&) { Application().Terminate(); });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    // The caller frees a form that was released: the loop's free is skipped.
    auto* g = New<TForm>(nullptr);
    g->Show();
    // Release queues a free that Free then overtakes; the queued call must notice that the form is
    // gone, or ProcessMessages would destroy it twice.
    g->Release();
    Free(g);
    Application().ProcessMessages();
}

// An end asked from another thread (a signal's watcher) reaches the innermost
// loop: nobody is asked (an unexpected box would fail the test), the modal
// form runs its close query and close and returns Cancel, then the shown
// windows close as Close would and the main one runs its close without its
// close query.
TEST_F(FormsTest, AnEndRequestFromAnotherThreadClosesEverythingWithoutAQuestion) {
    TFormDados* main = nullptr;
    Application().CreateForm(main);
    main->OnCloseQuery = [&](TObject*, bool& can) {
        main->log += "query;";
        // No answer is scripted for this question, so merely asking it would fail the test; the
        // check on "query;" further down also proves that the handler was not run.
        can = MessageDlg("Confirma a saída do sistema?", mtConfirmation, mbYesNo) == mrYes;
    };
    auto* janela = New<TFormDados>(nullptr);
    janela->SetName("FormJanela");
    std::vector<TModalResult> respostas;
    janela->OnCloseQuery = [&](TObject*, bool& can) {
        respostas.push_back(MessageDlg("Confirma alterações?", mtConfirmation, mbYesNoCancel));
        can = respostas.back() != mrCancel;
    };
    auto* modal = New<TFormDados>(nullptr);
    modal->SetName("FormModal");
    modal->OnCloseQuery = [&](TObject*, bool& can) {
        modal->log += "query;";
        // Once the end is requested, a message box returns its declining answer without being
        // shown, and the input box below reports Cancel and leaves its text alone.
        respostas.push_back(MessageDlg("Deseja gravar?", mtConfirmation, mbYesNo));
        std::string texto = "x";
        EXPECT_FALSE(InputQuery("Justificativa", "Informe", texto));
        EXPECT_EQ(texto, "x");
        can = true;
    };
    int sinal = 0;
    SetOnEndRequest([&](int s) { sinal = s; });
    TModalResult resultado = mrNone;
    main->OnShow = [&](TObject*) {
        janela->Show();
        // ShowModal is posted rather than called in OnShow, so the modal loop runs nested in Run's
        // own loop with main already shown.
        Application().Post([&] { resultado = modal->ShowModal(); });
    };
    dialogs->ExpectModal("FormModal", [](TCustomForm&) {
        // The request comes from a second thread as a signal's watcher would make it; join makes
        // sure that it is registered before the script returns to the modal loop.
        std::thread([] { RequestEnd(15); }).join();
    });
    Application().Run();
    EXPECT_TRUE(EndRequested());
    EXPECT_EQ(sinal, 15);
    EXPECT_EQ(EndSignal(), 15);
    EXPECT_EQ(resultado, mrCancel);
    EXPECT_NE(modal->log.find("query;close;"), std::string::npos) << modal->log;
    // Run returns with this window still open. Closing the remaining windows is a separate step,
    // done by CloseFormsForEnd, and only then is its question answered.
    EXPECT_TRUE(janela->Visible());
    CloseFormsForEnd();
    EXPECT_FALSE(janela->Visible());
    ASSERT_EQ(respostas.size(), 2u);
    // The order follows the closing: the modal form's answer comes first, then that of the window
    // closed by CloseFormsForEnd.
    EXPECT_EQ(respostas[0], mrNo);
    EXPECT_EQ(respostas[1], mrNo) << "an edit is cancelled as No would";
    EXPECT_EQ(main->log.find("query;"), std::string::npos) << "no exit question: " << main->log;
    EXPECT_NE(main->log.find("close;"), std::string::npos) << main->log;
    const struct {
        TMsgDlgButtons botoes;
        // Each row pairs a set of buttons with the answer given for it while an end is requested:
        // No where it is offered, otherwise Cancel or Abort, and OK when it is the sole button.
        TModalResult resposta;
    } casos[] = {{mbYesNoCancel, mrNo}, {mbOKCancel, mrCancel}, {mbAbortRetryIgnore, mrAbort}, {mbOK, mrOk},
                 {mbRetry | mbCancel, mrCancel}};
    for (const auto& c : casos) EXPECT_EQ(MessageDlg("?", mtConfirmation, c.botoes), c.resposta) << c.botoes;
    EXPECT_EQ(Application().MessageBox("?", "", MB_YESNO), IDNO);
    // The handler captures a local variable by reference, so it is removed before that variable
    // goes out of scope.
    SetOnEndRequest(nullptr);
    Free(modal);
    Free(janela);
}

TEST_F(FormsTest, ClosingTheMainFormEndsRun) {
    TFormDados* main = nullptr;
    Application().CreateForm(main);
    EXPECT_EQ(Application().MainForm(), main);
    // The close is posted so that it runs on a turn of Run's loop, not in the middle of showing
    // the form.
    main->OnShow = [&](TObject*) { Application().Post([&] { main->Close(); }); };
    Application().Run();
    EXPECT_TRUE(Application().Terminated());
}

TEST_F(FormsTest, UnansweredModalFormStallsInsteadOfHanging) {
    Application().StallTimeoutMs = 50;
    auto* f = New<TFormDados>(&Application());
    // The null script makes the form expected but leaves nobody to close it. With no timers on the
    // virtual clock nothing could ever wake the loop, so it throws after 50 ms instead of waiting
    // forever.
    dialogs->ExpectModal("FormDados", nullptr);
    EXPECT_THROW(f->ShowModal(), ELoopStalled);
    EXPECT_FALSE(f->Visible());
}

TEST_F(FormsTest, TabOrderFocusEnterExitAndEnterAsTab) {
    auto* f = New<TFormDados>(&Application());
    std::string log;
    f->edNome->OnExit = [&](TObject*) { log += "exit nome;"; };
    f->edCodigo->OnEnter = [&](TObject*) { log += "enter codigo;"; };
    // Moving edCodigo to position 0 pushes edNome to 1, so the first focus goes to edCodigo.
    f->edCodigo->SetTabOrder(0);
    f->Show();
    EXPECT_EQ(f->ActiveControl(), f->edCodigo);
    SendKey(f, VK_TAB);
    EXPECT_EQ(f->ActiveControl(), f->edNome);
    SendKey(f, VK_TAB, ssShift);
    EXPECT_EQ(f->ActiveControl(), f->edCodigo);
    // Traced: Show enters codigo; Tab goes to nome, whose entry has no handler; Shift+Tab leaves
    // nome and enters codigo again. Exit is logged before enter.
    EXPECT_EQ(log, "enter codigo;exit nome;enter codigo;");
    // With this set, Enter in an edit moves on instead of pressing the default button BtOK.
    f->EnterAsTab = true;
    SendKey(f, VK_RETURN);
    EXPECT_EQ(f->ActiveControl(), f->edNome);
    f->edCodigo->SetEnabled(false);
    EXPECT_THROW(f->edCodigo->SetFocus(), EInvalidOperation);
}

TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndMaySwallowThem) {
    auto* f = New<TFormDados>(&Application());
    f->KeyPreview = true;
    f->OnKeyPress = [](TObject*, char32_t& k) {
        // The key is passed by reference: zero swallows it, and another value replaces it. From
        // "axb", 'a' (97) becomes 'A' (65), 'x' is dropped and 'b' becomes 'B', so the edit
        // receives "AB".
        if (k == U'x') k = 0;
        else if (k >= U'a' && k <= U'z') k -= 32;
    };
    f->Show();
    TypeText(f, "axb");
    EXPECT_EQ(f->edNome->Text(), "AB");
}

TEST_F(FormsTest, ShortcutsOfMenusAndActionsRunBeforeTheControl) {
    auto* f = New<TFormDados>(&Application());
    auto* menu = new TMainMenu(f);
    auto* item = new TMenuItem(f);
    item->SetCaption("&Gravar");
    item->SetShortCut(TextToShortCut("Ctrl+S"));
    int saved = 0;
    item->OnClick = [&](TObject*) { ++saved; };
    menu->Items().Add(item);
    f->SetMenu(menu);
    auto* list = new TActionList(f);
    int searched = 0;
    TAction* act = list->Add("actPesquisar", "&Pesquisar", [&](TObject*) { ++searched; });
    // F5 belongs to an action with no menu item or button attached; being in a list owned by the
    // form is enough for its shortcut to be found.
    act->SetShortCut(ShortCut(VK_F5, 0));
    f->Show();
    SendKey(f, 'S', ssCtrl);
    SendKey(f, VK_F5);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(searched, 1);
    // A disabled item or action no longer answers its shortcut, so both counters stay at 1.
    item->SetEnabled(false);
    act->SetEnabled(false);
    SendKey(f, 'S', ssCtrl);
    SendKey(f, VK_F5);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(ShortCutToText(item->ShortCut()), "Ctrl+S");
    EXPECT_EQ(StripHotkey("Sai&r"), "Sair");
    // Find ignores the '&' that marks the hotkey in the caption "&Gravar".
    EXPECT_EQ(menu->Items().Find("Gravar"), item);
}

TEST_F(FormsTest, ActionGivesItsStateToLinkedControls) {
    auto* f = New<TForm>(&Application());
    auto* list = new TActionList(f);
    int runs = 0;
    TAction* a = list->Add("actTratar", "Tratar &Retorno...", [&](TObject*) { ++runs; });
    auto* b = new TButton(f);
    b->SetParent(f);
    // Linking copies the caption and ties the enabled state; the button has no OnClick of its own,
    // so its click runs the action.
    b->SetAction(a);
    EXPECT_EQ(b->Caption(), "Tratar &Retorno...");
    a->SetEnabled(false);
    EXPECT_FALSE(b->Enabled());
    a->SetEnabled(true);
    b->Click();
    EXPECT_EQ(runs, 1);
    // The action may be freed before the controls linked to it; the button must drop its pointer
    // then, or a later click would reach a dead object.
    Free(a);
    EXPECT_EQ(b->Action(), nullptr);
}

TEST_F(FormsTest, SpeedButtonGroupsAndRadioButtons) {
    auto* f = New<TForm>(&Application());
    auto* p = new TPanel(f);
    p->SetParent(f);
    auto* s1 = new TSpeedButton(f);
    auto* s2 = new TSpeedButton(f);
    for (auto* s : {s1, s2}) {
        s->SetParent(p);
        // Buttons of one parent with the same non-zero GroupIndex exclude each other, so pressing
        // s2 releases s1.
        s->GroupIndex = 1;
    }
    s1->Click();
    EXPECT_TRUE(s1->Down());
    s2->Click();
    EXPECT_TRUE(s2->Down());
    EXPECT_FALSE(s1->Down());
    s2->Click();
    EXPECT_TRUE(s2->Down()) << "the last one down stays without AllowAllUp";

    auto* r1 = new TRadioButton(f);
    auto* r2 = new TRadioButton(f);
    r1->SetParent(p);
    r2->SetParent(p);
    int clicks = 0;
    r2->OnClick = [&](TObject*) { ++clicks; };
    r1->SetChecked(true);
    r2->SetChecked(true);
    EXPECT_FALSE(r1->Checked());
    // Setting Checked from code fires OnClick just as a user's click would, once for the change.
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, OwnedComponentsAreFreedWithTheOwnerAndFoundByName) {
    auto* f = New<TFormDados>(&Application());
    // Names are compared without regard to case, and the lookup also checks the type asked for.
    EXPECT_EQ(f->Find<TEdit>("EDNOME"), f->edNome);
    auto* t = new TTimer(f);
    t->SetName("tmrTarefas");
    // The form already owns an edNome, and names must be unique within an owner, whatever the
    // class of the component.
    EXPECT_THROW(t->SetName("edNome"), EComponentError);
    TWeak<TTimer> wt(t);
    TWeak<TEdit> we(f->edNome);
    Free(f);
    EXPECT_FALSE(wt);
    EXPECT_FALSE(we);
}

// A component whose creation step (a form's OnCreate) throws is destroyed
// and taken out of its owner before the error reaches the caller.
TEST_F(FormsTest, AComponentWhoseCreationStepThrowsIsDestroyed) {
    struct TFalha : TComponent {
        TFalha(TComponent* dono, bool& destruido) : TComponent(dono), destruido_(destruido) { SetName("Falha"); }
        ~TFalha() override { destruido_ = true; }
        void AfterConstruction() override { throw std::runtime_error("falhou"); }
        // A reference to the test's variable, so the destructor's mark can be read after the
        // object is gone.
        bool& destruido_;
    };
    bool destruido = false;
    EXPECT_THROW(New<TFalha>(&Application(), destruido), std::runtime_error);
    EXPECT_TRUE(destruido);
    EXPECT_EQ(Application().FindComponent("Falha"), nullptr);
}

TEST_F(FormsTest, FreeingAParentFreesItsControls) {
    auto* f = New<TForm>(&Application());
    auto* p = new TPanel(f);
    p->SetParent(f);
    auto* e = new TEdit(f);
    e->SetParent(p);
    TWeak<TEdit> we(e);
    Free(p);
    EXPECT_FALSE(we);
    // The edit is owned by f but sits on the panel. Freeing the panel frees it as well and takes
    // both out of the owner's list, so f does not free them a second time.
    EXPECT_EQ(f->ComponentCount(), 0);
    EXPECT_EQ(f->ControlCount(), 0);
}

// A windowed control freed while its parent stays (a frame replaced, a
// field's editor) leaves the parent's tab order and the form's focus: the
// next Tab walks only living controls.
TEST_F(FormsTest, AFreedWindowedControlLeavesTheTabOrderAndTheFocus) {
    auto* f = New<TFormDados>(&Application());
    auto* p = new TPanel(f);
    p->SetParent(f);
    auto* dentro = new TEdit(f);
    dentro->SetParent(p);
    f->Show();
    auto contem = [](const TWinControl* pai, const void* c) {
        // Compares addresses only and never follows c, which by then points to a freed control.
        for (TWinControl* w : pai->TabList())
            if (w == c) return true;
        return false;
    };
    // The edit alone, focused; then the panel holding the other one.
    f->edCodigo->SetFocus();
    // The address is kept before the free, to be looked for afterwards in the tab list.
    const void* codigo = f->edCodigo;
    Free(f->edCodigo);
    EXPECT_FALSE(contem(f, codigo));
    EXPECT_NE(static_cast<const void*>(f->ActiveControl()), codigo);
    dentro->SetFocus();
    const void* painel = p;
    Free(p);
    EXPECT_FALSE(contem(f, painel));
    // The focused edit was inside the panel, not the panel itself, so freeing a parent must also
    // clear a focus held by one of its children.
    EXPECT_EQ(f->ActiveControl(), nullptr);
    EXPECT_EQ(f->TabList(), (std::vector<TWinControl*>{f->edNome, f->BtOK, f->BtCancelar}));
    f->edNome->SetFocus();
    SendKey(f, VK_TAB);
    EXPECT_EQ(f->ActiveControl(), f->BtOK);
    // The two Tabs go from BtOK to BtCancelar and then wrap round to edNome.
    SendKey(f, VK_TAB);
    SendKey(f, VK_TAB);
    EXPECT_EQ(f->ActiveControl(), f->edNome);
}

// ------------------------------------------------------------------ Align

TEST_F(FormsTest, AlignLaysOutTopBottomLeftRightClient) {
    auto* f = New<TForm>(&Application());
    f->SetClientWidth(400);
    f->SetClientHeight(300);
    auto make = [&](TAlign a, int w, int h, int top = 0, int left = 0) {
        auto* p = new TPanel(f);
        p->SetBounds(left, top, w, h);
        p->SetParent(f);
        p->SetAlign(a);
        return p;
    };
    auto* top1 = make(alTop, 10, 30);
    // Controls with the same alignment are stacked by their position: with top 100 against 0, top2
    // goes below top1 and takes 30 to 50.
    auto* top2 = make(alTop, 10, 20, 100);
    auto* bottom = make(alBottom, 10, 19);
    auto* left = make(alLeft, 50, 10);
    auto* right = make(alRight, 60, 10);
    auto* client = make(alClient, 1, 1);
    EXPECT_EQ(top1->BoundsRect(), (TRect{0, 0, 400, 30}));
    EXPECT_EQ(top2->BoundsRect(), (TRect{0, 30, 400, 50}));
    EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 281, 400, 300}));
    EXPECT_EQ(left->BoundsRect(), (TRect{0, 50, 50, 281}));
    EXPECT_EQ(right->BoundsRect(), (TRect{340, 50, 400, 281}));
    // The client area is what the others leave: 50 to 400 - 60 = 340 across, and 30 + 20 = 50 to
    // 300 - 19 = 281 down.
    EXPECT_EQ(client->BoundsRect(), (TRect{50, 50, 340, 281}));

    // Resizing the form, hiding a control and a splitter re-run the layout.
    f->SetClientWidth(500);
    // 500 less the left 50 and the right 60.
    EXPECT_EQ(client->Width(), 390);
    top2->Hide();
    EXPECT_EQ(client->Top(), 30);
    auto* sp = new TSplitter(f);
    // Left = 50 places the splitter just after the left panel, which is how it finds the control
    // it resizes.
    sp->SetBounds(50, 0, 3, 10);
    sp->SetParent(f);
    EXPECT_EQ(sp->ResizeControl(), left);
    sp->MoveBy(20);
    EXPECT_EQ(left->Width(), 70);
    // The left panel grows from 50 to 70 and the splitter takes 3 more, so the client panel starts
    // at 73.
    EXPECT_EQ(client->Left(), 73);
    // Children of an aligned panel follow it, inside its bevel.
    auto* inner = new TPanel(f);
    inner->SetParent(client);
    inner->SetAlign(alClient);
    EXPECT_EQ(inner->BoundsRect(), (TRect{1, 1, client->Width() - 1, client->Height() - 1}));
}

TEST_F(FormsTest, AnchorsKeepTheDistanceToTheParentsEdges) {
    auto* f = New<TForm>(&Application());
    f->SetClientWidth(400);
    f->SetClientHeight(300);
    auto* ok = new TButton(f);
    ok->SetBounds(310, 260, 75, 25);
    ok->SetParent(f);
    // Anchored right and bottom only, the button keeps its size and moves with those edges: 100
    // wider and 50 higher takes it from (310, 260) to (410, 310).
    ok->SetAnchors(akRight | akBottom);
    auto* memo = new TPanel(f);
    memo->SetBounds(10, 10, 380, 240);
    memo->SetParent(f);
    // Anchored on all four sides, it stretches instead: the width goes from 380 to 480 and the
    // height from 240 to 290, with the top left corner fixed.
    memo->SetAnchors(akLeft | akTop | akRight | akBottom);
    f->SetClientWidth(500);
    f->SetClientHeight(350);
    EXPECT_EQ(ok->BoundsRect(), (TRect{410, 310, 485, 335}));
    EXPECT_EQ(memo->BoundsRect(), (TRect{10, 10, 490, 300}));
}

// ----------------------------------------------------------------- timers

TEST_F(FormsTest, TimersFireInOrderOnTheVirtualClock) {
    auto* f = New<TForm>(&Application());
    std::string log;
    auto* a = new TTimer(f);
    a->SetInterval(100);
    a->SetOnTimer([&](TObject*) { log += "a" + std::to_string(clock->NowMs()) + ";"; });
    auto* b = new TTimer(f);
    b->SetInterval(250);
    b->SetOnTimer([&](TObject*) {
        log += "b" + std::to_string(clock->NowMs()) + ";";
        // A timer may switch itself off in its own handler; b therefore fires once, at 250, and
        // not again at 500.
        b->SetEnabled(false);
    });
    clock->Advance(99);
    EXPECT_EQ(log, "");
    // The clock goes from 99 to 400 in one step, yet each handler sees the time at which it was
    // due, and the two timers interleave by due time.
    clock->Advance(301);
    EXPECT_EQ(log, "a100;a200;b250;a300;a400;");
    a->SetEnabled(false);
    clock->Advance(1000);
    EXPECT_EQ(log, "a100;a200;b250;a300;a400;");
    // Re-enabling starts a full interval again.
    a->SetEnabled(true);
    clock->Advance(100);
    EXPECT_EQ(log, "a100;a200;b250;a300;a400;a1500;");
}

TEST_F(FormsTest, TimerHandlerIsNotReenteredAndErrorsGoToTheExceptionBox) {
    auto* t = new TTimer(&Application());
    t->SetInterval(10);
    int depth = 0, maxDepth = 0, runs = 0;
    t->SetOnTimer([&](TObject*) {
        ++runs;
        maxDepth = std::max(maxDepth, ++depth);
        // Five more intervals pass while the handler is running. They must not call it again, so
        // maxDepth stays at 1 and runs is still 1 when it returns.
        if (runs == 1) clock->Advance(50);   // nested time passing
        // Lowered before the throw below, so that the count stays right when the second run ends
        // in an exception.
        --depth;
        if (runs == 2) throw rtl::Exception("Falha na tarefa");
    });
    Application().SetTitle("Teralim QUARV");
    dialogs->ExpectMessage("Falha na tarefa", mrOk, mtError);
    clock->Advance(10);
    EXPECT_EQ(maxDepth, 1);
    clock->Advance(10);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(dialogs->Shown().size(), 1u);
    EXPECT_EQ(dialogs->Shown()[0].Caption, "Teralim QUARV");
    // The box ends the exception's text with a full stop that the text itself lacks; the
    // expectation above still matches, as it gives only part of the message.
    EXPECT_EQ(dialogs->Shown()[0].Text, "Falha na tarefa.");
}

// ------------------------------------------------------------ posted calls

TEST_F(FormsTest, CallsPostedFromOtherThreadsRunOnTheLoopInOrder) {
    std::vector<int> seen;
    std::atomic<int> sent{0};
    // The thread may post before Run starts: the calls wait in the queue. seen needs no lock
    // because it is changed only by the posted calls, on the loop's thread.
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            Application().Post([&seen, i] { seen.push_back(i); });
            ++sent;
        }
        // Send blocks the worker until the loop has run the call, so Terminate is posted only
        // after the loop has worked through the queue up to that point.
        Application().Send([] {});
        Application().Post([] { Application().Terminate(); });
    });
    TForm* main = nullptr;
    Application().CreateForm(main);
    Application().Run();
    worker.join();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
}

TEST_F(FormsTest, IdleAndUserInputHooks) {
    auto* f = New<TFormDados>(&Application());
    int idles = 0, inputs = 0;
    Application().OnIdle = [&](TObject*, bool& done) {
        // The count is 1, then 2, both with Done false, so the hook is called again at once; the
        // third call sets Done and closes the form, which for a modal form means mrCancel.
        done = ++idles >= 3;   // asks twice to be called again at once
        if (done) f->Close();
    };
    Application().OnUserInput = [&](TObject*) { ++inputs; };
    f->OnShow = [](TObject*) {};
    dialogs->ExpectModal("FormDados", [](TCustomForm& form) {
        SendKey(&form, 'A');
        EXPECT_EQ(form.ModalResult(), mrNone);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(idles, 3);
    EXPECT_EQ(inputs, 2) << "key down and its character";
}

TEST_F(FormsTest, HourglassCursorIsRestored) {
    {
        // The scope is what matters: the cursor is put back when wait is destroyed, even if an
        // exception leaves the block.
        TWaitCursor wait;
        EXPECT_EQ(Screen().Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

// ---------------------------------------------------------------- dialogs

TEST_F(FormsTest, ScriptedDialogSequence) {
    Application().SetTitle("Teralim QUARV");
    // Answers are used up in the order queued, and each text need only be part of the message or
    // prompt. A null input stands for Cancel.
    dialogs->ExpectMessage("Confirma a saída", mrYes, mtConfirmation)
        .ExpectInput("Justificativa", std::string("cliente pediu"))
        .ExpectInput("Senha", std::nullopt)
        .ExpectFile(TDialogKind::OpenFile, {"/tmp/nota.xml"})
        .ExpectMessage("", mrOk);
    EXPECT_EQ(MessageBox("Confirmação", "Confirma a saída do sistema?", mtConfirmation, mbYesNo, mbNo), mrYes);
    std::string j;
    EXPECT_TRUE(InputQuery("Central de Autorização", "Justificativa", j));
    EXPECT_EQ(j, "cliente pediu");
    std::string pw = "x";
    EXPECT_FALSE(PasswordQuery("Acesso", "Senha", pw));
    EXPECT_EQ(pw, "x") << "Cancel leaves the value";
    TOpenDialog dlg(nullptr);
    dlg.Filter = "XML (*.xml)|*.xml";
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "/tmp/nota.xml");
    ShowMessage("Pronto");
    auto shown = dialogs->Shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].Caption, "Confirmação");
    EXPECT_EQ(shown[0].Buttons, mbYesNo);
    EXPECT_EQ(shown[0].Default, mbNo);
    EXPECT_EQ(shown[2].Kind, TDialogKind::Password);
    // ShowMessage takes no caption, so the box falls back to the application's title.
    EXPECT_EQ(shown[4].Caption, "Teralim QUARV");
}

TEST_F(FormsTest, InputBoxGivesTheDefaultOnCancel) {
    dialogs->ExpectInput("Quantidade", std::nullopt).ExpectInput("Quantidade", std::string("3"));
    // The first queued answer is Cancel, which gives back the default "1"; the second returns the
    // typed "3".
    EXPECT_EQ(InputBox("Itens", "Quantidade", "1"), "1");
    EXPECT_EQ(InputBox("Itens", "Quantidade", "1"), "3");
}

TEST_F(FormsTest, WindowsStyleMessageBoxFlags) {
    dialogs->ExpectMessage("Confirma", mrNo);
    // MB_DEFBUTTON2 picks the second button, which is No in a Yes/No box, and the question icon
    // gives the type mtConfirmation.
    EXPECT_EQ(Application().MessageBox("Confirma?", "Confirmação", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    auto shown = dialogs->Shown();
    EXPECT_EQ(shown[0].Type, mtConfirmation);
    EXPECT_EQ(shown[0].Default, mbNo);
}

TEST_F(FormsTest, UnexpectedDialogFailsTheTest) {
    // Nothing expected: the box is recorded, fails, and is not swallowed by
    // the program's own handlers.
    bool caughtByProgram = false;
    try {
        try {
            MessageDlg("Registro gravado", mtInformation, mbOK);
        } catch (const rtl::Exception&) {
            caughtByProgram = true;
        }
        FAIL() << "no failure raised";
    } catch (const EUnexpectedDialog& e) {
        EXPECT_NE(std::string(e.what()).find("Registro gravado"), std::string::npos);
    }
    EXPECT_FALSE(caughtByProgram);
    EXPECT_EQ(dialogs->Failures().size(), 1u);
    // A wrong answer (not one of the buttons) and a wrong text fail too.
    dialogs->ExpectMessage("Excluir", mrYes);
    EXPECT_THROW(MessageDlg("Excluir?", mtConfirmation, mbOKCancel), EUnexpectedDialog);
    dialogs->ExpectMessage("Excluir", mrOk);
    EXPECT_THROW(MessageDlg("Gravar?", mtConfirmation, mbOKCancel), EUnexpectedDialog);
    // One failure from the unexpected box and two from the mismatches: each is recorded as well as
    // thrown.
    EXPECT_EQ(dialogs->Failures().size(), 3u);
    dialogs->Clear();
}

TEST_F(FormsTest, ExceptionInAPostedCallShowsTheBoxAndAbortIsSilent) {
    Application().SetTitle("QUARV");
    dialogs->ExpectMessage("Código não encontrado", mrOk, mtError);
    Application().Post([] { throw rtl::Exception("Código não encontrado"); });
    Application().Post([] { rtl::Abort(); });
    // Neither exception leaves ProcessMessages: the first goes to the error box and the abort is
    // dropped, so one box is shown for two failed calls.
    Application().ProcessMessages();
    EXPECT_EQ(dialogs->Shown().size(), 1u);
}

}  // namespace
