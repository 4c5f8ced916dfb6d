/*
 * Drives the controls the way a user and a program would: SendKey and TypeText send keys, setters
 * change properties, and the results are read back from the control and its event counters. The
 * fixture gives a test its own shown form, on which add() or Place puts the controls. Mask typing
 * and number reading are table driven, so a new case there is a new row. The two graphics tests at
 * the end need no form. Expected texts follow Brazilian number display, with "," for decimals and
 * "." for thousands.
 */
#include <cmath>

#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace ui;

namespace {

// Googletest builds a new fixture object for a test, so no control or focus carries over from one
// test to the next. The base SetUp runs first because the form is made from Application().
class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = New<TForm>(&Application());
        form->Show();
    }
    // Makes a control owned by the form and parented to it, with no name or bounds of its own. T
    // needs a constructor that takes the owner. The tests keep the raw pointer but leave deletion
    // to the owner.
    template <class T> T* add() {
        auto* c = new T(form);
        c->SetParent(form);
        return c;
    }
    // Null until SetUp has run, so add() is for test bodies and not for a fixture constructor.
    TForm* form = nullptr;
};

// A placed control is owned by the form it names (its parent when none is
// named), sits inside its parent at its bounds and shows its caption.
TEST_F(ControlsTest, PlaceOwnsNamesAndPositionsTheControl) {
    auto* painel = Place<TPanel>(form, "pnDados", 0, 0, 300, 100);
    // The label names the form as owner although it sits in the panel, which is why the form can
    // find it by name. The edit on the next line names no owner and so belongs to the panel.
    auto* rotulo = Place<TLabel>(painel, form, "lbNome", 8, 12, 60, 13, "&Nome:");
    auto* nome = Place<TEdit>(painel, "edNome", 70, 8, 200, 21);
    EXPECT_EQ(painel->Owner(), form);
    EXPECT_EQ(form->FindComponent("lbNome"), rotulo);
    EXPECT_EQ(rotulo->Parent(), painel);
    EXPECT_EQ(rotulo->Caption(), "&Nome:");
    EXPECT_EQ(nome->Owner(), painel);
    EXPECT_EQ(nome->Parent(), painel);
    EXPECT_EQ(nome->Name(), "edNome");
    // The rectangle holds edges, not sizes: left 70 plus width 200 gives right 270, and top 8 plus
    // height 21 gives bottom 29.
    EXPECT_EQ(nome->BoundsRect(), (TRect{70, 8, 270, 29}));
    EXPECT_EQ(nome->Text(), "");
    // The gap to the parent's right edge is taken where it is placed.
    nome->SetAnchors(akLeft | akTop | akRight);
    // The edit ended at 270 in a panel 300 wide, a gap of 30. In a panel 400 wide it must end at
    // 370, and with its left still at 70 that makes the width 300.
    painel->SetWidth(400);
    EXPECT_EQ(nome->Width(), 300);
}

// An upper-case edit turns letters as the text routines do, beyond Latin-1.
TEST_F(ControlsTest, EditCaseAgreesWithTheTextRoutines) {
    auto* e = add<TEdit>();
    e->SetCharCase(ecUpperCase);
    e->SetFocus();
    // The letter ÿ lies in Latin-1 but its capital Ÿ does not, and ł and ź lie outside it
    // altogether, so a case table for Latin-1 alone would fail here.
    const std::string texto = "ação łódź ÿ";
    TypeText(e, texto);
    EXPECT_EQ(e->Text(), rtl::AnsiUpperCase(texto));
    EXPECT_EQ(e->Text(), "AÇÃO ŁÓDŹ Ÿ");
    // This half goes through SetText instead of the keyboard, so the case rule is checked on both
    // ways in.
    e->SetCharCase(ecLowerCase);
    e->SetText("ŁÓDŹ");
    EXPECT_EQ(e->Text(), rtl::AnsiLowerCase("ŁÓDŹ"));
}

// The limit of 5 keeps "joão " with its trailing space. Since ã takes two bytes in UTF-8, a limit
// counted in bytes would stop one character sooner. OnChange comes once per accepted character,
// and the five refused ones raise nothing, hence 5 changes for 10 typed characters.
TEST_F(ControlsTest, EditLimitsCountCharactersAndApplyCase) {
    auto* e = add<TEdit>();
    int changes = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    e->SetMaxLength(5);
    e->SetCharCase(ecUpperCase);
    e->SetFocus();
    TypeText(e, "joão silva");
    EXPECT_EQ(e->Text(), "JOÃO ");
    EXPECT_EQ(e->TextLength(), 5);
    EXPECT_EQ(changes, 5);
    SendKey(e, VK_BACK);
    EXPECT_EQ(e->Text(), "JOÃO");
    // Backspace took the space to the left of the caret. With the caret moved to 0, Delete takes
    // the J to its right.
    e->SetSelStart(0);
    SendKey(e, VK_DELETE);
    EXPECT_EQ(e->Text(), "OÃO");
    // Read-only stops the keyboard but not SetText, as the next steps show.
    e->SetReadOnly(true);
    TypeText(e, "x");
    EXPECT_EQ(e->Text(), "OÃO");
    e->SetText("ok");   // programmatic changes still apply, cased
    EXPECT_EQ(e->Text(), "OK");
    e->SetPasswordChar(U'*');
    EXPECT_EQ(e->Text(), "OK") << "the mask is for display only";
}

TEST_F(ControlsTest, EnteringAnEditSelectsItsText) {
    auto* a = add<TEdit>();
    auto* b = add<TEdit>();
    b->SetText("12,50");
    a->SetFocus();
    // Tab goes to the form, which moves the focus from a to b, the control added after it. The
    // selection of 5 is the whole of "12,50", so the next key replaces it.
    SendKey(form, VK_TAB);
    EXPECT_EQ(b->SelLength(), 5);
    TypeText(b, "3");
    EXPECT_EQ(b->Text(), "3") << "typing replaces the selection";
}

// One row of the mask table: the mask, the keys typed, then the expected EditText with literals
// and blanks, and the expected Text. The mask has three parts split by ";": the pattern, 1 or 0
// for whether Text keeps the literals, and the character shown for an unfilled place.
struct MaskCase {
    const char* mask;
    const char* typed;
    const char* editText;
    const char* text;
};

// Takes the form and add() from ControlsTest. WithParamInterface adds just the parameter, where
// TestWithParam would bring in a second Test base class.
class MaskTest : public ControlsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, TypingFillsTheMask) {
    const MaskCase& c = GetParam();
    auto* m = add<TMaskEdit>();
    m->SetEditMask(c.mask);
    m->SetFocus();
    // Puts the caret on the first place of the mask, whatever selection the focus change left
    // behind.
    m->SetSelStart(0);
    TypeText(m, c.typed);
    EXPECT_EQ(m->EditText(), c.editText);
    EXPECT_EQ(m->Text(), c.text);
}

// The first two rows type the same keys and differ in the middle part of the mask, so Text loses
// or keeps the literals. In the third the letter is skipped and the 7 unfilled places of 11 come
// back as spaces in Text, not as "_". Stray characters are dropped in the "00000-000" row too, ">"
// turns letters to capitals, and a backslash makes the next character a literal.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    ::testing::Values(
        MaskCase{"(99) 99999-9999;0;_", "11987654321", "(11) 98765-4321", "11987654321"},
        MaskCase{"(99) 99999-9999;1;_", "11987654321", "(11) 98765-4321", "(11) 98765-4321"},
        MaskCase{"(99) 99999-9999;0;_", "11a98", "(11) 98___-____", "1198       "},
        MaskCase{"!99/99/0000;1;_", "15122026", "15/12/2026", "15/12/2026"},
        MaskCase{"!99/99/0000;1;_", "", "__/__/____", "  /  /    "},
        MaskCase{"00000-000;0;_", "89.0-10x100", "89010-100", "89010100"},
        MaskCase{">LL-0000;0;_", "ab1234", "AB-1234", "AB1234"},
        MaskCase{"000\\.000;1; ", "123456", "123.456", "123.456"}));

TEST_F(ControlsTest, MaskEditSettingTextAndValidation) {
    auto* m = add<TMaskEdit>();
    m->SetEditMask("(99) 99999-9999;0;_");
    // Ten digits go into a mask with eleven places. They fill it from the left, so the last place
    // stays blank.
    m->SetText("1132104455");
    EXPECT_EQ(m->EditText(), "(11) 32104-455_");
    auto* d = add<TMaskEdit>();
    d->SetEditMask("!99/99/0000;1;_");
    d->SetText("01/02/2026");
    EXPECT_EQ(d->EditText(), "01/02/2026");
    EXPECT_EQ(d->Text(), "01/02/2026");
    // A date half typed does not let the focus go.
    d->SetText("");
    d->SetFocus();
    TypeText(d, "0102");
    auto* other = add<TEdit>();
    // The refusal comes as an exception out of the other control's SetFocus, and the active
    // control must still be the masked edit afterwards.
    EXPECT_THROW(other->SetFocus(), EDBEditError);
    EXPECT_EQ(form->ActiveControl(), d);
    // Backspace steps back over the literal.
    SendKey(d, VK_BACK);
    EXPECT_EQ(d->EditText(), "01/0_/____");
    d->SetText("");
    EXPECT_NO_THROW(other->SetFocus()) << "an empty masked field is valid";
    // The same mask rules applied to a plain string, without a control. Here the 14 digits fill
    // the 14 places and the escaped characters go in between.
    EXPECT_EQ(FormatMaskText("00\\.000\\.000\\/0000\\-00;0;_", "12345678000195"), "12.345.678/0001-95");
}

// A number that is no amount (a percentage, a quantity, a count) is read as
// every number typed in the windows: a "," or "." typed is its decimal
// separator, a second one after thousands keeps them, a negative is refused
// where the edit takes none; what it cannot read is refused naming the
// field, never taken as 0, and leaving the edit keeps the focus in it. A text
// pasted whole is read as the screens show numbers ("1.500" a thousand and
// a half).
TEST_F(ControlsTest, NumberEditsReadAsTheScreensShowNumbers) {
    // The "%" is shown after the number, and the format gives at least one decimal and up to four,
    // so 12 shows as "12,0%" and 1.25 as "1,25%".
    auto* perc = Numero(Place<TEditNumero>(form, "edPerc", 8, 8, 80, 21), "Percentual", "%", ",0.0###");
    auto* qtd = Numero(Place<TEditNumero>(form, "edQtd", 8, 40, 80, 21), "Quantidade");
    // With Inteiro set a fraction is refused: "2.50" fails here while the percentage reads it.
    // "1.500.000" is read by both, as 1500000.
    qtd->Inteiro = true;
    auto* outro = Place<TEdit>(form, "edOutro", 8, 72, 80, 21);
    // Marks a refusal in the table. NAN compares unequal even to itself, so the loop has to test
    // it with std::isnan and not with ==.
    const double refusado = NAN;
    // A lone "." is the decimal separator, so "1.500" is 1.5. Two of them make thousands, so
    // "1.500.000" is 1500000, and a "," after one leaves it as thousands, so "1.500,25" is
    // 1500.25. The reverse order, "1,500.00", is refused. A bare "%" reads as 0 in the percentage
    // and is refused in the quantity.
    const struct {
        const char* typed;
        double perc, qtd;   // NAN: refused
        const char* shown;   // in the percentage, once left
    } casos[] = {{"2.50", 2.5, refusado, "2,5%"},        {"2,5%", 2.5, refusado, "2,5%"},
                 {"0.500", 0.5, refusado, "0,5%"},      {"1.250", 1.25, refusado, "1,25%"},
                 {"1.500", 1.5, refusado, "1,5%"},      {"1.500,25", 1500.25, refusado, "1.500,25%"},
                 {"1.500.000", 1500000, 1500000, "1.500.000,0%"}, {".5", 0.5, refusado, "0,5%"},
                 {"12", 12, 12, "12,0%"},               {"1e3", refusado, refusado, nullptr},
                 {"1,500.00", refusado, refusado, nullptr}, {"R$ 2,50", refusado, refusado, nullptr},
                 {"-10", refusado, refusado, nullptr},  {"%", 0, refusado, "%"}};
    for (const auto& c : casos) {
        // Both edits get the same keys, and outro is merely the place the focus tries to move to.
        for (auto [e, esperado] : {std::pair{perc, c.perc}, std::pair{qtd, c.qtd}}) {
            e->SetFocus();
            e->SelectAll();
            TypeText(e, c.typed);
            // No accepted row expects a negative number, so a Ler that returned true without
            // setting v would be caught.
            double v = -1;
            if (std::isnan(esperado)) {
                try {
                    e->Valor();
                    ADD_FAILURE() << c.typed << " read in " << e->Name();
                } catch (const rtl::EConvertError& x) {
                    // Quoted as the keys typed it, not as the separator
                    // rule shows it ("1,500.00" shows "1.500.00").
                    EXPECT_EQ(x.Message(), "'" + std::string(c.typed) + "' não é um valor válido para o campo '" +
                                               e->Campo + "'");
                }
                // Ler reports by its result what Valor reports by raising.
                EXPECT_FALSE(e->Ler(v));
                EXPECT_ANY_THROW(outro->SetFocus()) << c.typed;
                EXPECT_EQ(form->ActiveControl(), e) << c.typed;
                // The refused text would hold the focus in this edit and make the next SetFocus
                // fail, so it is emptied first.
                e->SetText("");
                continue;
            }
            EXPECT_TRUE(e->Ler(v)) << c.typed;
            EXPECT_DOUBLE_EQ(v, esperado) << c.typed << " in " << e->Name();
            // Leaving the edit rewrites its text in the display format, so the shown text can be
            // compared only after this.
            outro->SetFocus();
            if (e == perc && c.shown) {
                EXPECT_EQ(perc->Text(), c.shown);
            }
        }
    }
    // A refusal is told once: leaving again with the same text is silent,
    // the focus still kept in the box; another text is read anew.
    qtd->SetFocus();
    TypeText(qtd, "1e3");
    // The first attempt raises the conversion error with its message. The second raises EAbort,
    // the exception that ends an action without telling the user anything.
    EXPECT_THROW(outro->SetFocus(), rtl::EConvertError);
    EXPECT_THROW(outro->SetFocus(), rtl::EAbort);
    EXPECT_EQ(form->ActiveControl(), qtd);
    // One more key makes it a different text, so the full error is due again.
    TypeText(qtd, "x");
    EXPECT_THROW(outro->SetFocus(), rtl::EConvertError);
    qtd->SetText("");
    outro->SetFocus();
    perc->SetValor(17.25);
    EXPECT_EQ(perc->Text(), "17,25%");
    EXPECT_DOUBLE_EQ(perc->Valor(), 17.25);
    // Pasted (by the window system or into the selection) or put in whole:
    // read as the same text typed key by key; what the program shows keeps
    // its thousands, also beside a paste.
    auto* peso = Numero(Place<TEditNumero>(form, "edPeso", 8, 104, 80, 21), "Peso", {}, ",0.000");
    const struct {
        const char* colado;
        double lido;
    } colagens[] = {{"1.250", 1.25}, {"0.500", 0.5}, {"1.500,25", 1500.25}, {"1.500.000", 1500000}, {"12", 12}};
    for (const auto& c : colagens) {
        // A text goes in by two routes, over the selection and as a whole new text, and both must
        // read the same. The edit is emptied in between so that the second reading can't be a
        // leftover of the first.
        peso->SetFocus();
        peso->SelectAll();
        peso->SetSelText(c.colado);
        EXPECT_DOUBLE_EQ(peso->Valor(), c.lido) << c.colado << " pasted";
        peso->SetText("");
        peso->UserSetText(c.colado, static_cast<int>(std::string(c.colado).size()));
        EXPECT_DOUBLE_EQ(peso->Valor(), c.lido) << c.colado << " put in by the window system";
    }
    // Shown by the program, "1.250,000" reads back as 1250, although "1.250" typed by a user would
    // be 1.25.
    peso->SetValor(1250);
    EXPECT_EQ(peso->Text(), "1.250,000");
    EXPECT_DOUBLE_EQ(peso->Valor(), 1250);
    peso->UserSetText("1.250,0005", 10);
    EXPECT_DOUBLE_EQ(peso->Valor(), 1250.0005) << "what the program showed stays as it was";
    // Where the number's meaning takes a negative.
    perc->AceitaNegativo = true;
    perc->SelectAll();
    TypeText(perc, "-0.5");
    EXPECT_DOUBLE_EQ(perc->Valor(), -0.5);
}

TEST_F(ControlsTest, ComboBoxStylesAndSelection) {
    auto* cb = add<TComboBox>();
    cb->Items().Add("Dinheiro");
    cb->Items().Add("Cartão");
    cb->Items().Add("PIX");
    int changes = 0, selects = 0;
    cb->OnChange = [&](TObject*) { ++changes; };
    cb->SetItemIndex(1);
    EXPECT_EQ(cb->Text(), "Cartão");
    EXPECT_EQ(changes, 0) << "setting ItemIndex is not a user change";
    // The match ignores case, so "pix" finds item 2. "Cheque" matches nothing: the index falls to
    // -1, but this editable style keeps the text.
    cb->SetText("pix");
    EXPECT_EQ(cb->ItemIndex(), 2);
    cb->SetText("Cheque");
    EXPECT_EQ(cb->ItemIndex(), -1);
    EXPECT_EQ(cb->Text(), "Cheque");

    // In this style the text must be one of the items. Typing "p" jumps to "PIX", Up steps back to
    // "Cartão", and these two user choices are the 2 selects. An unknown text now leaves both the
    // index and the text empty.
    cb->SetStyle(csDropDownList);
    cb->SetItemIndex(0);
    cb->SetFocus();
    cb->OnSelect = [&](TObject*) { ++selects; };
    TypeText(cb, "p");
    EXPECT_EQ(cb->ItemIndex(), 2);
    SendKey(cb, VK_UP);
    EXPECT_EQ(cb->Text(), "Cartão");
    EXPECT_EQ(selects, 2);
    cb->SetText("Boleto");
    EXPECT_EQ(cb->ItemIndex(), -1);
    EXPECT_EQ(cb->Text(), "");
    cb->Items().Clear();
    EXPECT_EQ(cb->ItemIndex(), -1);
}

// Lines are joined with "\r\n" and no break after the last one, while a bare "\n" is accepted on
// the way in.
TEST_F(ControlsTest, MemoLinesAndTextStayInStep) {
    auto* m = add<TMemo>();
    m->Lines().Add("primeira");
    m->Lines().Add("segunda");
    EXPECT_EQ(m->Text(), "primeira\r\nsegunda");
    m->SetText("a\nb\nc");
    ASSERT_EQ(m->Lines().Count(), 3);
    EXPECT_EQ(m->Lines()[2], "c");
    int changes = 0;
    m->OnChange = [&](TObject*) { ++changes; };
    auto* big = add<TMemo>();
    // A large list appended line by line, to check that Text and TextLength agree, breaks
    // included. The first 16 characters are 7 for "linha 0", 2 for the break and 7 for "linha 1".
    for (int i = 0; i < 20000; ++i) big->Lines().Add("linha " + std::to_string(i));
    EXPECT_EQ(big->Lines().Count(), 20000);
    EXPECT_EQ(big->Text().substr(0, 16), "linha 0\r\nlinha 1");
    EXPECT_EQ(big->TextLength(), static_cast<int>(big->Text().size()));
    m->SetFocus();
    m->SetSelStart(m->TextLength());
    SendKey(m, VK_RETURN);
    TypeText(m, "d");
    EXPECT_EQ(m->Lines().Count(), 4);
    EXPECT_EQ(m->Lines()[3], "d");
    // One change for Return and one for "d". The handler was set after the earlier SetText, and
    // the big memo has none.
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, CheckBoxListBoxRadioGroupSpinEditProgress) {
    auto* ck = add<TCheckBox>();
    int clicks = 0;
    ck->OnClick = [&](TObject*) { ++clicks; };
    ck->SetChecked(true);
    // Setting the value it already has raises no click, so the count stays at 1.
    ck->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    ck->SetFocus();
    SendKey(ck, VK_SPACE);
    EXPECT_FALSE(ck->Checked());

    auto* lb = add<TListBox>();
    lb->Items().Add("a");
    lb->Items().Add("b");
    lb->SetFocus();
    // Nothing is selected at first, so the first Down lands on item 0 and not on item 1.
    SendKey(lb, VK_DOWN);
    EXPECT_EQ(lb->ItemIndex(), 0);
    SendKey(lb, VK_DOWN);
    EXPECT_EQ(lb->ItemIndex(), 1);
    EXPECT_TRUE(lb->Selected(1));

    auto* rg = add<TRadioGroup>();
    rg->Items().Add("Retrato");
    rg->Items().Add("Paisagem");
    int rgClicks = 0;
    rg->OnClick = [&](TObject*) { ++rgClicks; };
    rg->SetItemIndex(1);
    // An index past the end clears the selection instead of raising, and it counts as a click
    // because the index did change.
    rg->SetItemIndex(5);
    EXPECT_EQ(rg->ItemIndex(), -1);
    EXPECT_EQ(rgClicks, 2);

    auto* sp = add<TSpinEdit>();
    sp->SetMinValue(1);
    sp->SetMaxValue(10);
    // Values are held within the limits, so 12 becomes 10, and a text that is no number reads as
    // 1, the minimum here.
    sp->SetValue(12);
    EXPECT_EQ(sp->Value(), 10);
    sp->SetText("abc");
    EXPECT_EQ(sp->Value(), 1);
    sp->SetValue(5);
    sp->SetFocus();
    SendKey(sp, VK_UP);
    EXPECT_EQ(sp->Value(), 6);

    auto* pb = add<TProgressBar>();
    pb->SetMax(3);
    pb->SetPosition(7);
    EXPECT_EQ(pb->Position(), 3);
}

TEST_F(ControlsTest, PageControlChangingMayRefuse) {
    auto* pc = add<TPageControl>();
    auto* t1 = new TTabSheet(form);
    t1->SetPageControl(pc);
    auto* t2 = new TTabSheet(form);
    t2->SetPageControl(pc);
    // The first sheet attached becomes the active page without being asked for, and the second one
    // stays hidden.
    EXPECT_EQ(pc->ActivePage(), t1);
    EXPECT_TRUE(t1->Visible());
    EXPECT_FALSE(t2->Visible());
    bool allow = false;
    int changes = 0;
    pc->OnChanging = [&](TObject*, bool& a) { a = allow; };
    pc->OnChange = [&](TObject*) { ++changes; };
    // The handler gets its flag by reference and sets it to false, so the page stays. OnChange
    // must not fire for this, which is why the later count is 1 and not 2.
    EXPECT_FALSE(pc->UserSelect(t2));
    allow = true;
    EXPECT_TRUE(pc->UserSelect(t2));
    EXPECT_EQ(pc->ActivePageIndex(), 1);
    EXPECT_EQ(changes, 1);
    // Hiding the tab of the active page hands over to the other page. Freeing a sheet takes it out
    // of the page control, while the sheet with the hidden tab still counts.
    t2->SetTabVisible(false);
    EXPECT_EQ(pc->ActivePage(), t1);
    Free(t1);
    EXPECT_EQ(pc->PageCount(), 1);
}

// A page not shown has the page area all the same, and so have the controls
// aligned on it, before and after the page control is resized.
TEST_F(ControlsTest, HiddenPagesTakeThePageArea) {
    auto* pc = add<TPageControl>();
    pc->SetBounds(0, 0, 400, 300);
    auto* t1 = new TTabSheet(form);
    t1->SetPageControl(pc);
    auto* t2 = new TTabSheet(form);
    t2->SetPageControl(pc);
    // Placed at 10 by 10 on purpose, so that only the alignment can bring it to the size of the
    // page area.
    auto* caixa = Place<TScrollBox>(t2, "sbOculta", 0, 0, 10, 10);
    caixa->SetAlign(alClient);
    const TRect area = pc->ClientRect();
    EXPECT_FALSE(t2->Visible());
    EXPECT_EQ(t2->Width(), area.Width());
    EXPECT_EQ(t2->Height(), area.Height());
    EXPECT_EQ(caixa->Width(), area.Width());
    pc->SetBounds(0, 0, 600, 500);
    EXPECT_EQ(t2->Width(), pc->ClientRect().Width());
    EXPECT_EQ(caixa->Height(), pc->ClientRect().Height());
    EXPECT_EQ(t1->Width(), pc->ClientRect().Width());
}

TEST_F(ControlsTest, StatusBarPanelsAndDatePicker) {
    auto* sb = add<TStatusBar>();
    for (int w : {74, 40, 100, 400, 100}) sb->AddPanel(w);
    sb->SetPanelText(3, "Usuário: MARIA");
    EXPECT_EQ(sb->PanelCount(), 5);
    EXPECT_EQ(sb->Panels(3).Text, "Usuário: MARIA");
    EXPECT_EQ(sb->Align(), alBottom);

    auto* dp = add<TDateTimePicker>();
    dp->MinDate = 46000;
    // The whole part is the day and the fraction the time. The day is raised to the minimum and
    // the half day kept, giving 46000.5. SetDate below replaces just the day, so the .9 is dropped
    // and .5 stays.
    dp->SetDateTime(45000.5);
    EXPECT_DOUBLE_EQ(dp->DateTime(), 46000.5);
    dp->SetDate(46010.9);
    EXPECT_DOUBLE_EQ(dp->DateTime(), 46010.5);
}

// Blue sits in the high byte and red in the low one, so "$00FF0000" is blue and "255" is red.
// Names match in any case, and a colour without a name is written as "$" and eight hex digits. The
// names stay in English, so "azul" raises.
TEST(GraphicsTest, ColorTextsRoundTrip) {
    EXPECT_EQ(StringToColor("clNavy"), clNavy);
    EXPECT_EQ(StringToColor("CLWHITE"), clWhite);
    EXPECT_EQ(StringToColor("$00FF0000"), clBlue);
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_EQ(ColorToString(clNavy), "clNavy");
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(StringToColor(ColorToString(clBtnFace)), clBtnFace);
    EXPECT_THROW(StringToColor("azul"), rtl::EConvertError);
}

TEST(GraphicsTest, PictureReadsPngSize) {
    // The length is given because the bytes contain zeros, which would end the string early. There
    // is no pixel data: format and size must come from the header alone.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\x40\0\0\0\xF0", 24);
    TPicture p;
    p.LoadFromBytes(png);
    EXPECT_EQ(p.Format(), "png");
    EXPECT_EQ(p.Width(), 320);
    EXPECT_EQ(p.Height(), 240);
    EXPECT_THROW(p.LoadFromBytes("not an image"), EInvalidGraphic);
}

}  // namespace
