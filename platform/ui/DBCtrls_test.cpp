#include <cmath>
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/DBCtrls.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/rtl/testing/DatasDigitadas.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"

using namespace ui;
using db::TFieldType;

namespace {

// A memory set of products: CODIGO, NOME, PRECO (BCD 2), ATIVO ("S"/"N"),
// TIPO ("P"/"S"), GRUPO (key into the groups set).
struct Produtos {
    db::TDataSet ds;
    Produtos() {
        ds.AddField("CODIGO", TFieldType::ftInteger);
        ds.AddField("NOME", TFieldType::ftString, 30);
        ds.AddField("PRECO", TFieldType::ftBCD, 2);
        ds.AddField("ATIVO", TFieldType::ftFixedChar, 1);
        ds.AddField("TIPO", TFieldType::ftFixedChar, 1);
        ds.AddField("GRUPO", TFieldType::ftInteger);
        ds.Open();
        add(1, "Arroz", "12,50", "S", "P", 10);
        add(2, "Feijão", "8,9", "N", "P", 20);
        add(3, "Entrega", "5,00", "S", "S", 10);
        ds.First();
    }
    void add(int code, const char* name, const char* price, const char* ativo, const char* tipo, int grupo) {
        ds.Append();
        ds.FieldByName("CODIGO")->SetAsInteger(code);
        ds.FieldByName("NOME")->SetAsString(name);
        ds.FieldByName("PRECO")->SetText(price);
        ds.FieldByName("ATIVO")->SetAsString(ativo);
        ds.FieldByName("TIPO")->SetAsString(tipo);
        ds.FieldByName("GRUPO")->SetAsInteger(grupo);
        ds.Post();
    }
    db::TField* f(const char* n) { return ds.FieldByName(n); }
};

class DBControls : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        src.SetDataSet(&p.ds);
        form = New<TForm>(nullptr);
        form->SetName("FormProdutos");
        edNome = make<TDBEdit>("edNome", "NOME");
        edPreco = make<TDBEdit>("edPreco", "PRECO");
    }
    void TearDown() override {
        Free(form);
        UiTest::TearDown();
    }
    template <class T> T* make(const char* name, const char* field) {
        auto* c = new T(form);
        c->SetName(name);
        c->SetParent(form);
        c->SetDataSource(&src);
        c->SetDataField(field);
        return c;
    }
    Produtos p;
    db::TDataSource src;
    TForm* form = nullptr;
    TDBEdit* edNome = nullptr;
    TDBEdit* edPreco = nullptr;
};

TEST_F(DBControls, EditShowsFieldAndFollowsTheCursor) {
    EXPECT_EQ(edNome->Text(), "Arroz");
    EXPECT_EQ(edPreco->Text(), "12,5");
    p.ds.Next();
    EXPECT_EQ(edNome->Text(), "Feijão");
    p.ds.Last();
    EXPECT_EQ(edNome->Text(), "Entrega");
}

TEST_F(DBControls, TypingEditsTheRecordAndCancelRestores) {
    edNome->SelectAll();
    TypeText(edNome, "Arroz integral");
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsEdit);
    // Not yet in the field: it goes there when the record is written.
    EXPECT_EQ(p.f("NOME")->AsString(), "Arroz");
    p.ds.Cancel();
    EXPECT_EQ(edNome->Text(), "Arroz");
    EXPECT_EQ(p.f("NOME")->AsString(), "Arroz");

    edNome->SelectAll();
    TypeText(edNome, "Arroz tipo 1");
    p.ds.Post();   // the typed text reaches the field before the post
    EXPECT_EQ(p.f("NOME")->AsString(), "Arroz tipo 1");
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);
}

TEST_F(DBControls, FocusLeavingTheControlUpdatesTheRecord) {
    form->Show();
    edNome->SetFocus();
    TypeText(edNome, "Milho");
    edPreco->SetFocus();
    EXPECT_EQ(p.f("NOME")->AsString(), "Milho");
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsEdit);
}

// Text typed for an edit that ended while the controls were not told (the
// record cancelled inside a handler that held them): leaving the control
// drops it instead of writing into a record no longer in edit ("... não está
// em modo de edição ou inclusão"); the same for a grid's editor.
TEST_F(DBControls, TextTypedForAnEditThatEndedIsDroppedOnExit) {
    form->Show();
    edNome->SetFocus();
    TypeText(edNome, "Milho");
    p.ds.DisableControls();
    p.ds.Cancel();
    EXPECT_NO_THROW(edPreco->SetFocus());
    p.ds.EnableControls();
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(p.f("NOME")->AsString(), "Arroz");
    EXPECT_EQ(edNome->Text(), "Arroz");

    auto* grade = new TDBGrid(form);
    grade->SetParent(form);
    grade->SetDataSource(&src);
    grade->SetFocus();
    grade->SetSelectedField(p.f("NOME"));
    TypeText(grade, "Trigo");
    ASSERT_EQ(p.ds.State(), db::TDataSetState::dsEdit);
    p.ds.DisableControls();
    p.ds.Cancel();
    EXPECT_NO_THROW(edNome->SetFocus());
    p.ds.EnableControls();
    EXPECT_EQ(p.f("NOME")->AsString(), "Arroz");
}

// A change handler that puts another value into the field (a name put back
// to the register's): the control shows what the field then holds.
TEST_F(DBControls, ValuePutBackByTheFieldsHandlerIsShown) {
    p.f("NOME")->OnChange = [](db::TField& f) {
        if (f.AsString() != "Arroz") f.SetAsString("Arroz");
    };
    form->Show();
    edNome->SetFocus();
    edNome->SelectAll();
    TypeText(edNome, "Arr");
    edPreco->SetFocus();
    EXPECT_EQ(p.f("NOME")->AsString(), "Arroz");
    EXPECT_EQ(edNome->Text(), "Arroz");
    p.f("NOME")->OnChange = nullptr;
}

TEST_F(DBControls, ReadOnlyFieldsSetsAndSourcesRefuseTyping) {
    p.f("NOME")->ReadOnly = true;
    src.SetDataSet(nullptr);   // fields are re-read on the next binding
    src.SetDataSet(&p.ds);
    edNome->SelectAll();
    TypeText(edNome, "X");
    EXPECT_EQ(edNome->Text(), "Arroz");
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);

    // Without AutoEdit the user must start the edit himself.
    src.AutoEdit = false;
    edPreco->SelectAll();
    TypeText(edPreco, "1");
    EXPECT_EQ(edPreco->Text(), "12,5");
    p.ds.Edit();
    edPreco->SelectAll();
    TypeText(edPreco, "1");
    EXPECT_EQ(edPreco->Text(), "1");
    p.ds.Cancel();

    p.ds.ReadOnly = true;
    src.AutoEdit = true;
    src.SetDataSet(nullptr);
    src.SetDataSet(&p.ds);
    edPreco->SelectAll();
    TypeText(edPreco, "2");
    EXPECT_EQ(edPreco->Text(), "12,5");

    edNome->SetReadOnly(true);
    EXPECT_TRUE(edNome->ReadOnly());
}

// A "," or "." typed is the decimal separator, a second one after what then
// reads as thousands keeps them; the field reads the text as the screens
// show numbers, and what is no number is refused naming the field.
TEST_F(DBControls, CommaAndPointReadAsTheScreensShowNumbers) {
    for (const auto& [typed, shown, raw] :
         {std::tuple{"3,75", "3,75", 37500}, {"3.75", "3,75", 37500}, {"1.500", "1,500", 15000},
          {"0.500", "0,500", 5000}, {"1.500,25", "1.500,25", 15002500}, {"R$ 2,50", "R$ 2,50", 25000}}) {
        edPreco->SelectAll();
        TypeText(edPreco, typed);
        EXPECT_EQ(edPreco->Text(), shown);
        p.ds.Post();
        EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency::FromRaw(raw)) << typed;
    }
    edPreco->SelectAll();
    TypeText(edPreco, "1e3");
    try {
        p.ds.Post();
        ADD_FAILURE() << "1e3 read";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'1e3' não é um valor válido para o campo '" + p.f("PRECO")->DisplayLabel() + "'");
    }
    p.ds.Cancel();
    // Typed or pasted, the refusal quotes what the user put in, not the
    // text the separator rule shows ("1.500.00").
    for (const bool colado : {false, true}) {
        edPreco->SelectAll();
        if (colado) edPreco->SetSelText("1,500.00");
        else TypeText(edPreco, "1,500.00");
        EXPECT_EQ(edPreco->Text(), "1.500.00");
        try {
            p.ds.Post();
            ADD_FAILURE() << "1,500.00 read";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      "'1,500.00' não é um valor válido para o campo '" + p.f("PRECO")->DisplayLabel() + "'")
                << (colado ? "pasted" : "typed");
        }
        p.ds.Cancel();
    }
    // A text field keeps the point.
    edNome->SelectAll();
    TypeText(edNome, "v1.5");
    EXPECT_EQ(edNome->Text(), "v1.5");
    p.ds.Cancel();
}

TEST_F(DBControls, AValueTheFieldRefusesKeepsTheTypingAndTheEdit) {
    edPreco->SelectAll();
    TypeText(edPreco, "doze");
    EXPECT_ANY_THROW(p.ds.Post());
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(edPreco->Text(), "doze");
    edPreco->SelectAll();
    TypeText(edPreco, "12,75");
    p.ds.Post();
    EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency::FromRaw(127500));
}

TEST_F(DBControls, CheckBoxStoresItsValues) {
    auto* ck = make<TDBCheckBox>("ckAtivo", "ATIVO");
    ck->ValueChecked = "S;Sim";
    ck->ValueUnchecked = "N;Não";
    src.SetDataSet(nullptr);
    src.SetDataSet(&p.ds);
    EXPECT_EQ(ck->State(), cbChecked);
    p.ds.Next();
    EXPECT_EQ(ck->State(), cbUnchecked);
    ck->Toggle();
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(p.f("ATIVO")->AsString(), "S");
    ck->Toggle();
    EXPECT_EQ(p.f("ATIVO")->AsString(), "N");
    p.f("ATIVO")->SetAsString("x");   // neither value
    EXPECT_EQ(ck->State(), cbGrayed);
    p.ds.Cancel();
    EXPECT_EQ(ck->State(), cbUnchecked);

    src.AutoEdit = false;   // refused: stays as the field says
    ck->Toggle();
    EXPECT_EQ(ck->State(), cbUnchecked);
    EXPECT_EQ(p.f("ATIVO")->AsString(), "N");
}

TEST_F(DBControls, RadioGroupStoresItsValues) {
    auto* rg = new TDBRadioGroup(form);
    rg->SetParent(form);
    rg->Items().Add("Produto");
    rg->Items().Add("Serviço");
    rg->Values().Add("P");
    rg->Values().Add("S");
    rg->SetDataSource(&src);
    rg->SetDataField("TIPO");
    EXPECT_EQ(rg->ItemIndex(), 0);
    p.ds.Last();
    EXPECT_EQ(rg->ItemIndex(), 1);
    EXPECT_EQ(rg->Value(), "S");
    rg->SetItemIndex(0);
    EXPECT_EQ(p.f("TIPO")->AsString(), "P");
    p.ds.Post();
    p.ds.First();
    p.f("TIPO")->DataSet().Edit();
    p.f("TIPO")->SetAsString("Z");
    EXPECT_EQ(rg->ItemIndex(), -1);
    p.ds.Cancel();
}

TEST_F(DBControls, ValueComboShowsCaptionsAndStoresValues) {
    auto* cb = new TDBValueComboBox(form);
    cb->SetParent(form);
    cb->Items().Add("Produto");
    cb->Items().Add("Serviço");
    cb->Values().Add("P");
    cb->Values().Add("S");
    cb->SetDataSource(&src);
    cb->SetDataField("TIPO");
    EXPECT_EQ(cb->ItemIndex(), 0);
    EXPECT_EQ(cb->Text(), "Produto");
    p.ds.Last();
    EXPECT_EQ(cb->Text(), "Serviço");
    cb->UserSelect(0);
    EXPECT_EQ(p.f("TIPO")->AsString(), "P");
    EXPECT_EQ(cb->Value(), "P");
    p.ds.Post();
    p.ds.First();
    p.ds.Edit();
    p.f("TIPO")->SetAsString("Z");
    EXPECT_EQ(cb->ItemIndex(), -1) << "a value in no item selects none";
    p.ds.Cancel();
    src.AutoEdit = false;
    cb->UserSelect(1);
    EXPECT_EQ(p.f("TIPO")->AsString(), "P") << "refused: the field keeps its value";
    EXPECT_EQ(cb->ItemIndex(), 0);
}

TEST_F(DBControls, LookupComboStoresTheKeyOfTheChosenRow) {
    db::TDataSet grupos;
    grupos.AddField("ID", TFieldType::ftInteger);
    grupos.AddField("DESCRICAO", TFieldType::ftString, 20);
    grupos.Open();
    for (auto [id, d] : {std::pair{10, "Alimentos"}, {20, "Grãos"}, {30, "Serviços"}}) {
        grupos.Append();
        grupos.FieldByName("ID")->SetAsInteger(id);
        grupos.FieldByName("DESCRICAO")->SetAsString(d);
        grupos.Post();
    }
    grupos.First();
    int scrolls = 0;
    grupos.AfterScroll = [&](db::TDataSet&) { ++scrolls; };
    db::TDataSource listSrc(&grupos);
    auto* lk = make<TDBLookupComboBox>("lkGrupo", "GRUPO");
    lk->SetListSource(&listSrc);
    lk->SetKeyField("ID");
    lk->SetListField("DESCRICAO");
    ASSERT_EQ(lk->Items().Count(), 3);
    EXPECT_EQ(scrolls, 0);   // the list is read without moving its cursor
    EXPECT_EQ(lk->Text(), "Alimentos");
    p.ds.Next();
    EXPECT_EQ(lk->Text(), "Grãos");
    lk->UserSelect(2);
    EXPECT_EQ(p.f("GRUPO")->AsInteger(), 30);
    EXPECT_EQ(lk->KeyValue().AsInt64(), 30);
    p.ds.Cancel();
    EXPECT_EQ(lk->Text(), "Grãos");
}

TEST_F(DBControls, ComboBoxPickWritesTheText) {
    auto* cb = make<TDBComboBox>("cbTipo", "TIPO");
    cb->Items().Add("P");
    cb->Items().Add("S");
    EXPECT_EQ(cb->Text(), "P");
    cb->UserSelect(1);
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(p.f("TIPO")->AsString(), "S");
    p.ds.Cancel();
    EXPECT_EQ(cb->Text(), "P");
    src.AutoEdit = false;
    cb->UserSelect(1);   // refused
    EXPECT_EQ(cb->Text(), "P");
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);
}

TEST_F(DBControls, TextImageAndMemo) {
    auto* tx = make<TDBText>("txNome", "NOME");
    EXPECT_EQ(tx->Caption(), "Arroz");
    p.ds.Next();
    EXPECT_EQ(tx->Caption(), "Feijão");

    db::TDataSet fotos;
    fotos.AddField("FOTO", TFieldType::ftBlob);
    fotos.AddField("OBS", TFieldType::ftMemo);
    fotos.Open();
    db::TDataSource fs(&fotos);
    auto* im = new TDBImage(form);
    im->SetDataSource(&fs);
    im->SetDataField("FOTO");
    auto* memo = new TDBMemo(form);
    memo->SetDataSource(&fs);
    memo->SetDataField("OBS");
    // A 1x1 PNG.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
        0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
        0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    EXPECT_THROW(im->LoadPicture("not a picture"), EInvalidGraphic);
    EXPECT_TRUE(im->LoadPicture(std::string(reinterpret_cast<const char*>(png), sizeof png)));
    EXPECT_EQ(fotos.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(im->Picture().Format(), "png");
    EXPECT_EQ(im->Picture().Width(), 1);
    TypeText(memo, "linha 1\rlinha 2");
    fotos.Post();
    EXPECT_EQ(fotos.FieldByName("OBS")->AsString(), "linha 1\r\nlinha 2");
    fotos.Edit();
    fotos.FieldByName("FOTO")->SetAsString("garbage");   // no picture: nothing shown
    EXPECT_TRUE(im->Picture().Empty());
    fotos.Cancel();
    EXPECT_FALSE(im->Picture().Empty());
}

TEST_F(DBControls, NavigatorMovesAndEnablesItsButtons) {
    auto* nav = new TDBNavigator(form);
    nav->SetParent(form);
    nav->SetDataSource(&src);
    nav->SetVisibleButtons((1u << nbFirst) | (1u << nbPrior) | (1u << nbNext) | (1u << nbLast));
    nav->SetHints({"Primeiro", "Anterior", "Próximo", "Último"});
    EXPECT_FALSE(nav->Button(nbPrior)->Enabled());
    EXPECT_TRUE(nav->Button(nbNext)->Enabled());
    EXPECT_FALSE(nav->Button(nbInsert)->Visible());
    nav->Button(nbNext)->Click();
    EXPECT_EQ(p.ds.RecNo(), 2);
    nav->BtnClick(nbLast);
    EXPECT_EQ(p.ds.RecNo(), 3);
    EXPECT_FALSE(nav->Button(nbNext)->Enabled());
    nav->BtnClick(nbNext);   // disabled: nothing
    EXPECT_EQ(p.ds.RecNo(), 3);
    p.ds.Edit();
    EXPECT_FALSE(nav->Button(nbFirst)->Enabled());
    EXPECT_TRUE(nav->Button(nbPost)->Enabled());
    p.ds.Cancel();

    dialogs->ExpectMessage("Excluir o registro?", mrCancel, mtConfirmation);
    nav->BtnClick(nbDelete);
    EXPECT_EQ(p.ds.RecordCount(), 3);
    dialogs->ExpectMessage("Excluir o registro?", mrOk, mtConfirmation);
    nav->BtnClick(nbDelete);
    EXPECT_EQ(p.ds.RecordCount(), 2);
}

TEST_F(DBControls, ControlsSurviveTheirSourceAndSet) {
    auto* src2 = new db::TDataSource(&p.ds);
    auto* ed = new TDBEdit(form);
    ed->SetDataSource(src2);
    ed->SetDataField("NOME");
    EXPECT_EQ(ed->Text(), "Arroz");
    delete src2;
    EXPECT_EQ(ed->DataSource(), nullptr);
    EXPECT_EQ(ed->Text(), "");
}

// ------------------------------------------------------------------ grid

class DBGridTest : public DBControls {
protected:
    void SetUp() override {
        DBControls::SetUp();
        grid = new TDBGrid(form);
        grid->SetName("grid");
        grid->SetParent(form);
        grid->SetDataSource(&src);
    }
    std::vector<std::string> rowTexts(int row) {
        std::vector<std::string> r;
        for (int c = 0; c < grid->Columns().Count(); ++c) r.push_back(grid->CellText(row, c));
        return r;
    }
    TDBGrid* grid = nullptr;
};

TEST_F(DBGridTest, ShowsRowsAndColumns) {
    ASSERT_EQ(grid->Columns().Count(), 6);   // one per field
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Columns()[1]->TitleCaption(), "NOME");
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"2", "Feijão", "8,9", "N", "P", "20"}));
    EXPECT_EQ(p.ds.RecNo(), 1);   // reading rows does not move the cursor

    // Given columns replace the default ones.
    TColumn* c = grid->Columns().Add();
    c->SetFieldName("NOME");
    c->Title.Caption = "Descrição";
    c->SetWidth(200);
    TColumn* c2 = grid->Columns().Add();
    c2->SetFieldName("PRECO");
    c2->ReadOnly = true;
    ASSERT_EQ(grid->Columns().Count(), 2);
    EXPECT_EQ(grid->Columns()[0]->TitleCaption(), "Descrição");
    EXPECT_EQ(rowTexts(2), (std::vector<std::string>{"Entrega", "5"}));

    // An inserted row shows at its place while being inserted.
    p.ds.Next();
    p.ds.Insert();
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(rowTexts(2)[0], "Feijão");
    p.ds.Cancel();
    EXPECT_EQ(grid->RowCount(), 3);
}

// A column's editor button: its keys press it (plain keys only), other
// columns ignore them; a check-box column toggles its field by any
// printable key or a click on the current cell, only while it can edit.
TEST_F(DBGridTest, EditorButtonsAndCheckBoxColumns) {
    grid->Columns().Add()->SetFieldName("NOME");
    TColumn* ativo = grid->Columns().Add();
    ativo->SetFieldName("ATIVO");
    ativo->CheckBox = true;
    grid->Columns()[0]->ButtonStyle = TColumn::cbsEllipsis;
    grid->Columns()[0]->ButtonKeys = {VK_F4};
    std::vector<std::string> abertos;
    grid->OnEditButtonClick = [&](TObject*) { abertos.push_back(grid->SelectedField()->FieldName()); };
    form->Show();
    grid->SetFocus();
    SendKey(grid, VK_F4);
    SendKey(grid, VK_F4, ssShift);
    SendKey(grid, VK_F5);
    grid->EditButtonClick();
    EXPECT_EQ(abertos, (std::vector<std::string>{"NOME", "NOME"}));
    grid->SetSelectedIndex(1);
    SendKey(grid, VK_F4);
    grid->EditButtonClick();
    EXPECT_EQ(abertos.size(), 2u);

    EXPECT_TRUE(ativo->Checked(0));
    EXPECT_FALSE(ativo->Checked(1));
    SendKeyPress(grid, U'x');
    EXPECT_EQ(p.f("ATIVO")->AsString(), "N");
    EXPECT_FALSE(grid->EditorMode());
    SendKeyPress(grid, U' ');
    EXPECT_EQ(p.f("ATIVO")->AsString(), "S");
    grid->CellClick(1, 1);   // moving onto the cell does not toggle it
    EXPECT_EQ(p.f("ATIVO")->AsString(), "N");
    grid->CellClick(1, 1);
    EXPECT_EQ(p.f("ATIVO")->AsString(), "S");
    p.ds.Cancel();
    grid->SetReadOnly(true);
    SendKeyPress(grid, U'x');
    EXPECT_EQ(p.f("ATIVO")->AsString(), "N");
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);
}

TEST_F(DBGridTest, KeysMoveTheCursorAndTheColumn) {
    form->Show();
    grid->SetFocus();
    SendKey(grid, VK_DOWN);
    EXPECT_EQ(p.ds.RecNo(), 2);
    SendKey(grid, VK_DOWN);
    SendKey(grid, VK_DOWN);   // stays on the last
    EXPECT_EQ(p.ds.RecNo(), 3);
    SendKey(grid, VK_UP);
    EXPECT_EQ(p.ds.RecNo(), 2);
    SendKey(grid, VK_HOME, ssCtrl);
    EXPECT_EQ(p.ds.RecNo(), 1);
    SendKey(grid, VK_RIGHT);
    EXPECT_EQ(grid->SelectedField()->FieldName(), "NOME");
    grid->CellClick(2, 2);
    EXPECT_EQ(p.ds.RecNo(), 3);
    EXPECT_EQ(grid->SelectedField()->FieldName(), "PRECO");
}

TEST_F(DBGridTest, EditingInTheGridAndEnterWalkingTheColumns) {
    grid->Columns().Add()->SetFieldName("CODIGO");
    grid->Columns()[0]->ReadOnly = true;
    grid->Columns().Add()->SetFieldName("NOME");
    grid->Columns().Add()->SetFieldName("PRECO");
    form->Show();
    grid->SetFocus();
    grid->SetSelectedIndex(1);
    TypeText(grid, "Soja");
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->CellText(0, 1), "Soja");
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsEdit);
    SendKey(grid, VK_RETURN);
    EXPECT_EQ(p.f("NOME")->AsString(), "Soja");
    EXPECT_EQ(grid->SelectedIndex(), 2);
    TypeText(grid, "7.5");
    EXPECT_EQ(grid->CellText(0, 2), "7,5");   // the dot typed is the decimal separator
    SendKey(grid, VK_RETURN);   // last column: post, next row, first editable column
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(p.ds.RecNo(), 2);
    EXPECT_EQ(grid->SelectedIndex(), 1);
    p.ds.First();
    EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency::FromRaw(75000));
    // A text set whole into the cell reads as the same text typed.
    grid->SetSelectedIndex(2);
    ASSERT_TRUE(grid->SetCellText("1.250"));
    EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency::FromRaw(12500));
    ASSERT_TRUE(grid->SetCellText("1.500,25"));
    EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency::FromRaw(15002500));
    // Pasted into the cell (Ctrl+V, Shift+Insert), it reads as typed too,
    // its first line only; into a text cell it goes as it is.
    struct Caso {
        const char* colado;
        TShiftState shift;
        TKey tecla;
        int64_t lido;
    };
    for (const Caso& c : {Caso{"1.250", ssCtrl, 'V', 12500}, Caso{"0.500\r\n7", ssShift, VK_INSERT, 5000},
                          Caso{"1.500,25\t9", ssCtrl, 'V', 15002500}}) {
        Clipboard().SetAsText(c.colado);
        SendKeyDown(grid, c.tecla, c.shift);
        grid->UpdateCell();
        EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency::FromRaw(c.lido)) << c.colado;
    }
    grid->SetSelectedIndex(1);
    Clipboard().SetAsText("Soja 1.250");
    SendKeyDown(grid, 'V', ssCtrl);
    grid->UpdateCell();
    EXPECT_EQ(p.f("NOME")->AsString(), "Soja 1.250");
    grid->SetSelectedIndex(2);
    p.ds.Cancel();
    grid->SetSelectedIndex(1);

    // Esc drops the typing, then cancels the row.
    TypeText(grid, "Nada");
    SendKey(grid, VK_ESCAPE);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->CellText(0, 1), "Soja");
    SendKey(grid, VK_ESCAPE);
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);

    // Enter from the last column of the last row appends a row.
    p.ds.Last();
    grid->SetSelectedIndex(2);
    SendKey(grid, VK_RETURN);
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(grid->RowCount(), 4);
    p.ds.Cancel();

    // F2 opens the cell with the field's text; without AutoEdit the grid
    // refuses typing until the set is put into edit.
    p.ds.First();
    grid->SetSelectedIndex(1);
    SendKey(grid, VK_F2);
    EXPECT_EQ(grid->EditorText(), "Soja");
    SendKey(grid, VK_ESCAPE);
    SendKey(grid, VK_ESCAPE);
    src.AutoEdit = false;
    TypeText(grid, "x");
    EXPECT_FALSE(grid->EditorMode());
    p.ds.Edit();
    TypeText(grid, "x");
    EXPECT_EQ(grid->CellText(0, 1), "x");
    p.ds.Cancel();
    src.AutoEdit = true;

    // A read-only grid appends nothing and refuses typing.
    grid->SetReadOnly(true);
    p.ds.Last();
    SendKey(grid, VK_RETURN);
    SendKey(grid, VK_RETURN);
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);
    TypeText(grid, "x");
    EXPECT_FALSE(grid->EditorMode());
}

// A date typed key by key into a date column's focused cell, or pasted
// there (Ctrl+V), reads as the date box reads it, by the rule of typed
// dates: "1/10/2027" is 01/10/2027 and "01102027" too, a date and time's
// cell takes the time after a blank; a date that is none is refused naming
// the column, the cell keeping what was typed and the field its value. The
// forms checked: the exemplars, then texts of every form each part chosen
// apart, against the date worked out from the rule's statement.
TEST_F(DBGridTest, ADateTypedOrPastedIntoADateCellIsTheDayItNames) {
    db::TDataSet contas;
    contas.AddField("VENCIMENTO", TFieldType::ftDate);
    contas.AddField("PAGAMENTO", TFieldType::ftDateTime);
    contas.AddField("DOCUMENTO", TFieldType::ftString, 10);
    contas.Open();
    const rtl::TDateTime antes = rtl::EncodeDate(2026, 12, 15);
    contas.Append();
    contas.FieldByName("VENCIMENTO")->SetAsDateTime(antes);
    contas.FieldByName("PAGAMENTO")->SetAsDateTime(antes);
    contas.FieldByName("DOCUMENTO")->SetAsString("A1");
    contas.Post();
    db::TDataSource fonte;
    fonte.SetDataSet(&contas);
    grid->SetDataSource(&fonte);
    for (const char* campo : {"VENCIMENTO", "PAGAMENTO", "DOCUMENTO"}) grid->Columns().Add()->SetFieldName(campo);
    grid->Columns()[0]->Title.Caption = "Vencimento";
    grid->Columns()[1]->Title.Caption = "Pagamento";
    form->Show();
    grid->SetFocus();
    ASSERT_EQ(form->ActiveControl(), grid);

    // The text put into the cell (col) as a user does: a click on it, the
    // keys or the clipboard's paste, then Enter. The refusal, or "".
    auto digitar = [&](int col, const std::string& texto, bool colado) -> std::string {
        grid->CellClick(0, col);
        if (colado) {
            Clipboard().SetAsText(texto);
            SendKeyDown(form, 'V', ssCtrl);
        } else {
            TypeText(form, texto);
        }
        try {
            SendKey(form, VK_RETURN);
        } catch (const rtl::EConvertError& e) {
            EXPECT_TRUE(grid->EditorMode()) << texto;
            EXPECT_EQ(grid->EditorText(), texto) << "the cell keeps what was typed";
            SendKey(form, VK_ESCAPE);   // the typing dropped
            return e.Message();
        }
        EXPECT_EQ(grid->SelectedIndex(), col + 1) << texto;
        return {};
    };
    auto valor = [&](int col) { return contas.FieldByName(col == 0 ? "VENCIMENTO" : "PAGAMENTO")->AsDateTime(); };
    for (const int col : {0, 1}) {
        const std::string titulo = col == 0 ? "Vencimento" : "Pagamento";
        for (const bool colado : {false, true}) {
            const char* como = colado ? " colado" : " digitado";
            for (const auto& e : rtl::teste::DatasExemplares()) {
                EXPECT_EQ(digitar(col, e.Texto, colado), "") << e.Texto << como;
                EXPECT_EQ(valor(col), rtl::EncodeDate(e.Ano, e.Mes, e.Dia)) << e.Texto << como << " em " << titulo;
            }
            for (const char* t : rtl::teste::DatasRecusadas) {
                contas.FieldByName(col == 0 ? "VENCIMENTO" : "PAGAMENTO")->SetAsDateTime(antes);
                EXPECT_EQ(digitar(col, t, colado),
                          "'" + std::string(t) + "' não é uma data válida para o campo '" + titulo + "'")
                    << t << como;
                EXPECT_EQ(valor(col), antes) << t << como << ": the field keeps its value";
            }
        }
    }
    // The date and time's cell: the time after a blank.
    for (const bool colado : {false, true}) {
        EXPECT_EQ(digitar(1, "2/10/27 14:30", colado), "");
        EXPECT_EQ(valor(1), rtl::EncodeDate(rtl::teste::AnoDoSeculo(27), 10, 2) + rtl::EncodeTime(14, 30, 0, 0)) << colado;
    }

    std::mt19937 gerador(20270104);
    for (int i = 0; i < 300; ++i) {
        const rtl::teste::TDataDigitada c = rtl::teste::DataDigitadaAoAcaso(gerador);
        for (const bool colado : {false, true}) {
            contas.FieldByName("VENCIMENTO")->SetAsDateTime(antes);
            const std::string recusa = digitar(0, c.Texto, colado);
            ASSERT_EQ(recusa.empty(), c.Valida) << "'" << c.Texto << "'" << (colado ? " colado: " : " digitado: ") << recusa;
            ASSERT_EQ(valor(0), c.Valida ? c.Data : antes) << "'" << c.Texto << "'" << (colado ? " colado" : " digitado");
        }
    }
    contas.Cancel();
}

TEST_F(DBGridTest, MultipleSelectionTitleClickResizeAndRowColours) {
    grid->SetOptions(grid->Options() | dgMultiSelect | dgRowSelect);
    grid->CellClick(0, 0);
    grid->CellClick(2, 0, ssShift);
    EXPECT_EQ(grid->SelectedRows().Count(), 3);
    grid->CellClick(1, 0, ssCtrl);
    EXPECT_EQ(grid->SelectedRows().Count(), 2);
    EXPECT_FALSE(grid->SelectedRows().CurrentRowSelected());
    grid->CellClick(1, 0);
    EXPECT_EQ(grid->SelectedRows().Count(), 1);
    EXPECT_TRUE(grid->RowSelected(1));
    EXPECT_FALSE(grid->RowSelected(0));
    EXPECT_TRUE(grid->SelectedRows().CurrentRowSelected());
    TypeText(grid, "x");   // row select: no editing
    EXPECT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);

    std::string clicked;
    grid->OnTitleClick = [&](TObject*, TColumn* c) { clicked = c->FieldName(); };
    grid->TitleClick(1);
    EXPECT_EQ(clicked, "NOME");
    int resized = -1;
    grid->OnColumnResized = [&](TObject*, TColumn* c) { resized = c->Width(); };
    grid->ColumnResized(1, 150);
    EXPECT_EQ(resized, 150);

    grid->OnGetCellColors = [](TObject* g, TColumn*, TGridDrawState, TColor& bg, TFont& font) {
        auto* gr = static_cast<TDBGrid*>(g);
        if (gr->DataSet()->FieldByName("ATIVO")->AsString() == "N") {
            bg = clRed;
            font.Style = fsBold;
        }
    };
    TColor bg;
    TFont font;
    grid->CellColors(1, 0, bg, font);
    EXPECT_EQ(bg, clRed);
    EXPECT_EQ(font.Style, fsBold);
    grid->CellColors(0, 0, bg, font);
    EXPECT_EQ(bg, clWindow);
    EXPECT_EQ(p.ds.RecNo(), 2);
}

}  // namespace

// An amount selected whole and typed over in a record not yet in edit is
// replaced by what is typed: going into edit keeps the selection.
TEST_F(DBControls, TypingOverTheSelectedValueReplacesIt) {
    p.f("PRECO")->DisplayFormat = ",0.00";
    form->Show();
    edNome->SetFocus();
    // A "." typed is the decimal separator; after thousands a "," keeps them.
    for (const auto& [typed, shown, read] : {std::tuple{"2.50", "2,50", 2.5}, std::tuple{"0.500", "0,500", 0.5},
                                             std::tuple{"1.500,00", "1.500,00", 1500.0}}) {
        edPreco->SetFocus();
        ASSERT_EQ(p.ds.State(), db::TDataSetState::dsBrowse);
        edPreco->SelectAll();
        TypeText(edPreco, typed);
        EXPECT_EQ(edPreco->Text(), shown);
        edNome->SetFocus();
        p.ds.Post();
        EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency::FromDouble(read)) << typed;
    }
    // A negative typed where the field's control takes none: refused naming it.
    edPreco->SetFocus();
    edPreco->SelectAll();
    TypeText(edPreco, "-10");
    try {
        edNome->SetFocus();
        ADD_FAILURE() << "a negative price read";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'-10' não é um valor válido para o campo '" + p.f("PRECO")->DisplayLabel() + "'");
    }
    EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency(1500));
    edPreco->DataLink().Reset();
    edPreco->AceitaNegativo = true;
    edNome->SetFocus();
    edPreco->SetFocus();
    edPreco->SelectAll();
    TypeText(edPreco, "-10");
    edNome->SetFocus();
    EXPECT_EQ(p.f("PRECO")->AsCurrency(), rtl::Currency(-10));
    p.ds.Cancel();
}

// Typed into an empty set, the first key starts a new row showing its
// default: what is typed replaces that value, not comes before it.
TEST_F(DBControls, TypingIntoAnEmptySetReplacesTheNewRowsDefault) {
    db::TDataSet vazio;
    vazio.AddField("VALOR", TFieldType::ftBCD, 2)->DisplayFormat = ",0.00";
    vazio.Open();
    vazio.OnNewRecord = [](db::TDataSet& d) { d.FieldByName("VALOR")->SetAsCurrency(rtl::Currency()); };
    db::TDataSource fonte;
    fonte.SetDataSet(&vazio);
    auto* ed = make<TDBEdit>("edValor", "VALOR");
    ed->SetDataSource(&fonte);
    ed->SetDataField("VALOR");
    form->Show();
    ed->SetFocus();
    ed->SelectAll();
    TypeText(ed, "2.50");
    EXPECT_EQ(ed->Text(), "2,50");
    edNome->SetFocus();
    EXPECT_EQ(vazio.FieldByName("VALOR")->AsCurrency(), rtl::Currency::FromRaw(25000));
}

// A percentage shown with its sign ("2,5%") is edited as shown: a data edit
// takes what it shows back, and refuses an amount's currency symbol.
TEST_F(DBControls, APercentageTypedAsShown) {
    db::TDataSet taxas;
    taxas.AddField("TAXA", TFieldType::ftBCD, 4)->DisplayFormat = "##0.###%";
    taxas.AddField("ALIQ", TFieldType::ftFloat, 0)->DisplayFormat = "##0.##%";
    taxas.Open();
    taxas.Append();
    taxas.FieldByName("TAXA")->SetAsCurrency(rtl::Currency(7));
    taxas.Post();
    db::TDataSource fonte;
    fonte.SetDataSet(&taxas);
    auto* taxa = make<TDBEdit>("edTaxa", "TAXA");
    taxa->SetDataSource(&fonte);
    taxa->SetDataField("TAXA");
    form->Show();
    EXPECT_EQ(taxa->Text(), "7%");
    const struct {
        const char* typed;
        double read;   // NAN: refused
    } casos[] = {{"2,5%", 2.5}, {"2.50 %", 2.5}, {"1.500%", 1.5}, {"1.500,5%", 1500.5}, {"3", 3},
                 {"R$ 2,50", NAN}, {"1e3%", NAN}, {"2,5%%", NAN}, {"%2", NAN}, {"-2", NAN}};
    for (const auto& c : casos) {
        taxa->SelectAll();
        TypeText(taxa, c.typed);
        EXPECT_EQ(taxa->Text(), rtl::TypedKeyByKey(c.typed));
        try {
            taxas.Post();
            EXPECT_FALSE(std::isnan(c.read)) << c.typed << " read";
            EXPECT_DOUBLE_EQ(taxas.FieldByName("TAXA")->AsFloat(), c.read) << c.typed;
        } catch (const rtl::EConvertError& e) {
            EXPECT_TRUE(std::isnan(c.read)) << c.typed << " refused";
            EXPECT_EQ(e.Message(), "'" + std::string(c.typed) + "' não é um valor válido para o campo '" +
                                       taxas.FieldByName("TAXA")->DisplayLabel() + "'");
            taxas.Cancel();
        }
    }
    // The field itself, as a grid or a program sets it.
    taxas.Edit();
    db::TField* aliq = taxas.FieldByName("ALIQ");
    aliq->SetText("17,5%");
    EXPECT_DOUBLE_EQ(aliq->AsFloat(), 17.5);
    aliq->SetText(aliq->DisplayText());
    EXPECT_DOUBLE_EQ(aliq->AsFloat(), 17.5);
    EXPECT_THROW(aliq->SetText("R$ 1,00"), rtl::EConvertError);
    taxas.Cancel();
    // A field that is no percentage takes no "%".
    p.ds.Edit();
    EXPECT_THROW(p.f("PRECO")->SetText("2,5%"), rtl::EConvertError);
    p.ds.Cancel();
}
