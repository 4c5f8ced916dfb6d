/*
 * Drives the small dialogs, the column fitting and the window layout store through a simulated
 * user interface, then checks what is left in the fields, the boxes and the user's ini file. The
 * fixture gives each test a fresh data set and temporary folders. A test first registers a
 * callback under a dialog's name and then calls the code that shows it; the callback plays the
 * user, sending keys or clicks. A nested dialog or message therefore has to be announced before
 * the key or click that raises it.
 */
#include "framework/DialogosEdicao.h"

#include <gtest/gtest.h>

#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/LayoutForm.h"
#include "framework/SelecaoGridDialog.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/IniFile.h"
#include "common/Funcoes.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

// The rows are ANA, BRUNO and CARLA, with the cursor on ANA when a test starts. NOME has a display
// label and OBS has none, so captions can be checked both ways.
class DialogosPequenos : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        dados.AddField("NOME", db::TFieldType::ftString, 40)->SetDisplayLabel("Nome do cliente");
        dados.AddField("OBS", db::TFieldType::ftMemo);
        dados.CreateDataSet();
        for (const char* n : {"ANA", "BRUNO", "CARLA"}) {
            dados.Append();
            dados.FieldByName("NOME")->SetAsString(n);
            dados.Post();
        }
        dados.First();
    }
    // Reverse of SetUp: the base class is torn down while the temporary folders still exist, and
    // they are released after it.
    void TearDown() override {
        ui::UiTest::TearDown();
        pastas.reset();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TClientDataSet dados;
};

// Three dialogs are made one after the other, because the stored position shows only in a newly
// constructed one: confirmed at 120,80, cancelled at 300,300, then opened again to see which
// position survived.
TEST_F(DialogosPequenos, TheSelectionGridLeavesTheSetOnTheChosenRowAndStoresItsLayoutOnlyWhenConfirmed) {
    auto* d = ui::New<TdlgSelecaoGrid>(nullptr);
    d->SetDataSet(&dados);
    d->grdGrid->Columns().Add()->SetFieldName("NOME");
    d->TitulosMaiusculos();
    EXPECT_EQ(d->grdGrid->Columns()[0]->TitleCaption(), "NOME DO CLIENTE");
    dialogs->ExpectModal("dlgSelecaoGrid", [&](ui::TCustomForm& f) {
        // Stands for the user moving down a row: from ANA, where SetUp left the cursor, to BRUNO.
        // The dialog returns no row; the caller reads its choice from the shared set's cursor.
        dados.Next();
        f.SetBounds(120, 80, f.Width(), f.Height());
        ui::SendKey(static_cast<TdlgSelecaoGrid&>(f).grdGrid, ui::VK_RETURN);
    });
    EXPECT_EQ(d->ShowModal(), ui::mrOk);
    EXPECT_EQ(dados.FieldByName("NOME")->AsString(), "BRUNO");
    ui::Free(d);

    // Moved and then cancelled with Esc: the next one opens where the last
    // confirmed one was.
    d = ui::New<TdlgSelecaoGrid>(nullptr);
    EXPECT_EQ(d->Left(), 120);
    EXPECT_EQ(d->Top(), 80);
    d->SetDataSet(&dados);
    dialogs->ExpectModal("dlgSelecaoGrid", [&](ui::TCustomForm& f) {
        f.SetBounds(300, 300, f.Width(), f.Height());
        ui::SendKey(static_cast<TdlgSelecaoGrid&>(f).grdGrid, ui::VK_ESCAPE);
    });
    EXPECT_EQ(d->ShowModal(), ui::mrCancel);
    ui::Free(d);
    d = ui::New<TdlgSelecaoGrid>(nullptr);
    // Still 120 and not 300: closing with Esc stored nothing.
    EXPECT_EQ(d->Left(), 120);
    dialogs->ExpectModal("dlgSelecaoGrid", [&](ui::TCustomForm& f) {
        // A double click confirms just as Enter does; the handler is called directly, with no
        // sender.
        static_cast<TdlgSelecaoGrid&>(f).grdGrid->OnDblClick(nullptr);
    });
    d->SetDataSet(&dados);
    EXPECT_EQ(d->ShowModal(), ui::mrOk);
    ui::Free(d);
}

// Covers both restore routines: RestaurarPosicaoFormIni is checked for the position,
// RestaurarLayoutForm also for the client width and the window state. The ini section is the
// form's name, so the name must be set before either runs.
TEST_F(DialogosPequenos, TheLayoutStoreCentresAWindowAtZeroAndKeepsOneOnTheScreen) {
    ui::TForm f;
    f.SetName("FormLayout");
    f.SetBounds(5, 5, 300, 200);
    {
        // The block ends the ini object's life before the restore reads the same file; UpdateFile
        // writes the values out.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("FormLayout", "Esquerda", 0);
        ini.WriteInteger("FormLayout", "Topo", 0);
        ini.UpdateFile();
    }
    RestaurarPosicaoFormIni(f);
    EXPECT_EQ(f.Left(), (ui::Screen().Width() - f.Width()) / 2);
    EXPECT_EQ(f.Top(), (ui::Screen().Height() - f.Height()) / 2);
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        // A position 500 pixels past the right edge, with state 1 for a minimised window. The same
        // values are read twice below: the full layout restore ignores the position and centres,
        // while the position restore clamps it.
        ini.WriteInteger("FormLayout", "Esquerda", ui::Screen().Width() + 500);
        ini.WriteInteger("FormLayout", "Topo", 40);
        ini.WriteInteger("FormLayout", "Largura", 410);
        ini.WriteInteger("FormLayout", "EstadoForm", 1);
        ini.UpdateFile();
    }
    RestaurarLayoutForm(f);
    EXPECT_EQ(f.Left(), (ui::Screen().Width() - f.Width()) / 2) << "a minimised window comes back centred";
    EXPECT_EQ(f.ClientWidth(), 410);
    EXPECT_EQ(f.WindowState(), ui::wsNormal);
    f.SetWindowState(ui::wsNormal);
    RestaurarPosicaoFormIni(f);
    // The left edge is pulled back until 10 pixels remain on the screen: on a screen 1024 wide,
    // the stored 1524 becomes 1014. The top of 40 already fits and is kept.
    EXPECT_EQ(f.Left(), ui::Screen().Width() - 10);
    EXPECT_EQ(f.Top(), 40);
    f.SetWindowState(ui::wsMaximized);
    SalvarLayoutForm(f);
    rtl::TIniFile ini(ArquivoIniUsuario());
    // State 2 stands for maximised, as 1 did for minimised. The size is stored as the client area,
    // without the window's frame, which matches the ClientWidth check above.
    EXPECT_EQ(ini.ReadInteger("FormLayout", "EstadoForm", -1), 2);
    EXPECT_EQ(ini.ReadInteger("FormLayout", "Altura", -1), f.ClientHeight());
}

// The expected width is the widest text, title included, measured in the grid's own font, plus 8
// pixels.
TEST_F(DialogosPequenos, ColumnsAreFittedToTheirWidestTextAndAnEmptySetToItsTitles) {
    ui::TForm f;
    auto* g = new ui::TDBGrid(&f);
    g->SetParent(&f);
    db::TDataSource ds;
    ds.SetDataSet(&dados);
    g->SetDataSource(&ds);
    g->Columns().Add()->SetFieldName("NOME");
    auto* semCampo = g->Columns().Add();
    // A column bound to no field has nothing to measure, so its width of 33 must come through
    // untouched.
    semCampo->SetWidth(33);
    // Parks the cursor on the last row, so that a fitting pass that walked the rows without
    // returning would be noticed.
    dados.Last();
    const ui::IBackend& b = ui::Application().Backend();
    AjustarLarguraColunas(*g);
    // Here the title wins, being wider than ANA, BRUNO and CARLA; the long name appended below
    // makes a row win instead.
    EXPECT_EQ(g->Columns()[0]->Width(), b.TextWidth(g->Font(), "Nome do cliente") + 8);
    EXPECT_EQ(g->Columns()[1]->Width(), 33);
    EXPECT_EQ(dados.FieldByName("NOME")->AsString(), "CARLA") << "the position is kept";
    dados.Append();
    dados.FieldByName("NOME")->SetAsString("UM NOME BEM MAIS COMPRIDO QUE O TÍTULO DA COLUNA");
    dados.Post();
    AjustarLarguraColunas(*g);
    EXPECT_EQ(g->Columns()[0]->Width(),
              b.TextWidth(g->Font(), "UM NOME BEM MAIS COMPRIDO QUE O TÍTULO DA COLUNA") + 8);
    // With the long row gone the column has to shrink back to its title, so fitting narrows as
    // well as widens.
    dados.EmptyDataSet();
    AjustarLarguraColunas(*g);
    EXPECT_EQ(g->Columns()[0]->Width(), b.TextWidth(g->Font(), "Nome do cliente") + 8);
    // A window opened before its set is read: the titles are whole.
    g->Columns()[0]->SetWidth(20);
    // The width of 20 just set keeps this check honest: the previous pass had already left the
    // title's width, so doing nothing would otherwise pass.
    dados.Close();
    AjustarLarguraColunas(*g);
    EXPECT_EQ(g->Columns()[0]->Width(), b.TextWidth(g->Font(), "Nome do cliente") + 8);
    EXPECT_EQ(g->Columns()[1]->Width(), 33);
}

TEST_F(DialogosPequenos, MemoAndTextEditorsEditTheCallersFieldInPlace) {
    db::TDataSource ds;
    ds.SetDataSet(&dados);
    auto* memo = ui::New<TFormEditarMemo>(nullptr);
    EXPECT_EQ(memo->Caption(), "Editar: ");
    dialogs->ExpectModal("FormEditarMemo", [&](ui::TCustomForm& f) {
        auto& m = static_cast<TFormEditarMemo&>(f);
        // OBS was added without a display label, so the field's own name is shown; NOME below
        // shows its label.
        EXPECT_EQ(f.Caption(), "OBS");
        EXPECT_EQ(f.ActiveControl(), m.edMemo);
        m.edMemo->SetText("nota da venda");
        // Closes as a cancel on purpose: the memo writes to the caller's field, so the text is
        // expected to stay.
        f.SetModalResult(ui::mrCancel);
    });
    memo->Editar(&ds, "OBS");
    EXPECT_EQ(dados.FieldByName("OBS")->AsString(), "nota da venda") << "cancelling undoes nothing";
    ui::Free(memo);
    auto* texto = ui::New<TFormEditarTexto>(nullptr);
    dialogs->ExpectModal("FormEditarTexto", [&](ui::TCustomForm& f) {
        auto& t = static_cast<TFormEditarTexto&>(f);
        EXPECT_EQ(f.Caption(), "Nome do cliente");
        t.edTexto->SetFocus();
        t.edTexto->SetText("ANA MARIA");
        ui::SendKey(t.edTexto, ui::VK_RETURN);
        EXPECT_TRUE(t.btnOk->Focused()) << "Enter moves on";
        // Esc from the button closes this editor too, and the name typed is still in the field
        // afterwards.
        ui::SendKey(t.btnOk, ui::VK_ESCAPE);
    });
    texto->Editar(&ds, "NOME");
    EXPECT_EQ(dados.FieldByName("NOME")->AsString(), "ANA MARIA");
    ui::Free(texto);
}

// A "," or "." typed is the decimal separator ("12.5" typed is 12,5), a
// text set whole reads as the screens show numbers ("1.500" is 1.500); "OK"
// over what cannot be read keeps the dialog open, naming the field.
TEST_F(DialogosPequenos, PercentAndQuantityTakeCommaOrDotAndACancelKeepsTheValue) {
    double valor = 7;
    dialogs->ExpectModal("FormCalcula", [](ui::TCustomForm& f) {
        auto& c = static_cast<TFormCalcula&>(f);
        EXPECT_EQ(c.CasasDecimais(), 4);
        c.edPercentual->SetText("12");
        // Puts the caret after the two digits, so that the keys are appended: "12", then "." shown
        // as ",", then "5" gives "12,5".
        c.edPercentual->SetSelStart(2);
        for (char32_t k : {U'.', U'5'}) ui::SendKeyPress(c.edPercentual, k);
        EXPECT_EQ(c.edPercentual->Text(), "12,5");
        EXPECT_DOUBLE_EQ(c.Percentual(), 12.5);
        ui::SendKey(c.edPercentual, ui::VK_ESCAPE);
    });
    EXPECT_FALSE(CalcularPercentual(valor, 4));
    // The dialog held 12,5 when Esc closed it, yet the caller's variable still has its 7.
    EXPECT_EQ(valor, 7);
    dialogs->ExpectModal("FormCalcula", [this](ui::TCustomForm& f) {
        auto& c = static_cast<TFormCalcula&>(f);
        EXPECT_EQ(c.CasasDecimais(), 2);
        c.edPercentual->SetText("1e3");
        dialogs->ExpectMessage("'1e3' não é um valor válido para o campo 'Informe o percentual'", ui::mrOk,
                               ui::mtError);
        c.btnOk->Click();   // refused as the dialog would close
        // Queued to run after the click has been dealt with, when the refusal has been shown and
        // the dialog is still open. The pointer to the dialog stays valid because the modal call
        // has not returned.
        ui::Application().Post([this, d = &c] {
            EXPECT_EQ(dialogs->Pending(), 0u) << "the refusal shown";
            EXPECT_EQ(d->ModalResult(), ui::mrNone) << "the dialog stays open";
            d->edPercentual->SetText("3.75");
            d->FormatarPercentual();
            // The formatted text carries a percent sign, and the value returned below is 3.75, so
            // reading the box copes with the sign.
            EXPECT_EQ(d->edPercentual->Text(), "3,75%");
            d->btnOk->Click();
        });
    });
    EXPECT_TRUE(CalcularPercentual(valor));
    EXPECT_DOUBLE_EQ(valor, 3.75);
    // F4: the calculator's confirmed value fills the box; a cancelled one
    // leaves it.
    dialogs->ExpectModal("FormCalcula", [this](ui::TCustomForm& f) {
        auto& c = static_cast<TFormCalcula&>(f);
        c.edPercentual->SetFocus();
        c.edPercentual->SetText("3,75");
        dialogs->ExpectModal("FormCalculadora", [](ui::TCustomForm& k) {
            auto& calc = static_cast<TFormCalculadora&>(k);
            // The calculator starts from the number in the box.
            EXPECT_EQ(calc.edExpressao->Text(), "3,75");
            calc.edExpressao->SetText("(10 + 5,5) / 2");
            // 10 + 5,5 is 15,5, and half of that is 7,75; the label follows the text before
            // anything is confirmed.
            EXPECT_EQ(calc.lblResultado->Caption(), "= 7,75");
            calc.btnOk->Click();
        });
        ui::SendKey(c.edPercentual, ui::VK_F4);
        EXPECT_EQ(c.edPercentual->Text(), "7,75%");
        dialogs->ExpectModal("FormCalculadora", [](ui::TCustomForm& k) {
            static_cast<TFormCalculadora&>(k).edExpressao->SetText("2 * x");
            EXPECT_EQ(static_cast<TFormCalculadora&>(k).lblResultado->Caption(), "");
            // Sets the result directly instead of clicking "OK". Even a dialog closed with OK must
            // not change the box when its text is no expression, so 7,75% stays.
            k.SetModalResult(ui::mrOk);
        });
        c.btnCalculadora->Click();
        EXPECT_EQ(c.edPercentual->Text(), "7,75%");
        c.btnOk->Click();
    });
    valor = 3.75;
    EXPECT_TRUE(CalcularPercentual(valor));
    EXPECT_DOUBLE_EQ(valor, 7.75);

    auto* q = ui::New<TFormQuant>(nullptr);
    q->SetQuantidade(1234.5);
    EXPECT_EQ(q->edQuant->Text(), "1.234,5");
    EXPECT_DOUBLE_EQ(q->GetQuantidade(), 1234.5);
    q->edQuant->SetText("2");
    q->edQuant->SetSelStart(1);
    // Typed after the "2", both separators appear as commas, giving "2,2,5", which is no number.
    for (char32_t k : {U'.', U'2', U',', U'5'}) ui::SendKeyPress(q->edQuant, k);
    EXPECT_EQ(q->edQuant->Text(), "2,2,5");
    // Caught by hand rather than with EXPECT_THROW because the message text is checked too.
    try {
        q->GetQuantidade();
        ADD_FAILURE() << "2,2,5 read";
    } catch (const rtl::EConvertError& e) {
        // Quoted as the keys put it, not as the separator rule shows it.
        EXPECT_EQ(e.Message(), "'2.2,5' não é um valor válido para o campo 'Quantidade'");
    }
    // Set whole, the dot groups thousands, so this reads as 1500; typed key by key it would have
    // been a decimal separator.
    q->edQuant->SetText("1.500");
    EXPECT_DOUBLE_EQ(q->GetQuantidade(), 1500);
    q->edQuant->SetText("0,125");
    EXPECT_DOUBLE_EQ(q->GetQuantidade(), 0.125);
    ui::Free(q);
}

TEST_F(DialogosPequenos, OnlyAMasterUserMayChangeTheResponsiblePerson) {
    db::TClientDataSet parcelas;
    parcelas.AddField("RESPONSAVEL", db::TFieldType::ftInteger);
    parcelas.AddField("NOME_RESPONSAVEL", db::TFieldType::ftString, 60);
    parcelas.CreateDataSet();
    parcelas.Append();
    db::TDataSource ds;
    ds.SetDataSet(&parcelas);
    // Usuario is shared by the whole program; the copy is put back at the end so that later tests
    // do not inherit the changed Master flag.
    const TUsuario antes = Usuario;
    for (int master : {0, 1}) {
        // Set before the dialog is constructed, so that the panel's enabled state and the first
        // focus both follow this user.
        Usuario.Master = master;
        auto* d = ui::New<TdlgResponsavel>(nullptr, &ds, "RESPONSAVEL", "NOME_RESPONSAVEL", nullptr);
        dialogs->ExpectModal("dlgResponsavel", [&](ui::TCustomForm& f) {
            auto& r = static_cast<TdlgResponsavel&>(f);
            EXPECT_EQ(r.frameEdicaoResponsavel->Enabled(), master == 1);
            if (master)
                EXPECT_FALSE(r.btnFechar->Focused());
            else
                EXPECT_TRUE(r.btnFechar->Focused());
            // For an ordinary user the focus is already on the close button, since the panel is
            // disabled; for a master user it is not. Esc is sent to the button in both cases.
            ui::SendKey(r.btnFechar, ui::VK_ESCAPE);
        });
        EXPECT_EQ(d->ShowModal(), ui::mrOk) << "Esc closes with OK, the changes staying";
        ui::Free(d);
    }
    Usuario = antes;
}

}  // namespace
