/*
 * Exercises the column filter and its exclusion dialog against a small table, and then the pair of
 * city and region filters built on it. The fixture makes the table once for the suite and a new
 * form with its frame for each test. Dialogs are driven by handlers registered with ExpectModal
 * before the key or click that opens them, since ShowModal returns only after the handler has
 * closed the form.
 */
#include "framework/filtroCampo.h"

#include <gtest/gtest.h>

#include "framework/FiltrosTeste.h"
#include "framework/filtroCampoExclusao.h"
#include "framework/filtroCidadeRegiao.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

class FiltroCampo : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    static void SetUpTestSuite() {
        teste::ExecutarSQL("recreate table TESTE_FILTRO_CAMPO (VALOR varchar(20))");
        // Seven rows leave three values: NORTE is there twice, while the empty text, the blanks
        // and the null are dropped. O'NEIL carries a quote for the literals to double.
        for (const char* v : {"'NORTE'", "''", "'  '", "null", "'SUL'", "'NORTE'", "'O''NEIL'"})
            teste::ExecutarSQL(std::string("insert into TESTE_FILTRO_CAMPO (VALOR) values (") + v + ")");
    }
    void SetUp() override {
        ui::UiTest::SetUp();
        form = ui::New<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        // Owned by the form, so TearDown frees only the form.
        frame = new TframeFiltroCampo(form);
        frame->SetParent(form);
        frame->SetBancoDados(&teste::BaseFiltros());
        frame->Inicializar("Região", "TESTE_FILTRO_CAMPO", "VALOR", 0);
    }
    void TearDown() override {
        ui::Free(form);
        ui::UiTest::TearDown();
    }
    ui::TForm* form = nullptr;
    TframeFiltroCampo* frame = nullptr;
};

TEST_F(FiltroCampo, ValoresDistintosSemVaziosAoEntrar) {
    EXPECT_EQ(frame->lblCampo->Caption(), "Região");
    EXPECT_EQ(frame->cbCampo->Items().Count(), 0) << "read only when entered";
    // X is not in the column, so it can only survive the reload if CarregarValores puts the text
    // back.
    frame->cbCampo->SetText("X");
    // Showing the form gives the combo the focus, and its OnEnter runs the query; the test makes
    // no call to CarregarValores itself.
    form->Show();
    EXPECT_TRUE(frame->cbCampo->Focused());
    const auto& itens = frame->cbCampo->Items();
    ASSERT_EQ(itens.Count(), 3) << itens.Text();
    EXPECT_TRUE(itens.Contains("NORTE"));
    EXPECT_TRUE(itens.Contains("SUL"));
    EXPECT_TRUE(itens.Contains("O'NEIL"));
    EXPECT_EQ(frame->Text(), "X") << "a typed value stays";
}

TEST_F(FiltroCampo, NomesQueNaoSaoIdentificadoresRecusados) {
    // One case for each way to fail: blanks and dashes after a name, a semicolon, a digit first, a
    // blank inside, and a dot with quotes.
    for (const char* nome : {"VALOR from RDB$DATABASE --", "A;B", "1ABC", "x y", "T.\"C\""})
        EXPECT_THROW(frame->SetNomeCampo(nome), rtl::Exception) << nome;
    EXPECT_THROW(frame->SetTabela("TESTE; drop table X"), rtl::Exception);
    // The refused names were never stored, so the one given in SetUp is still there.
    EXPECT_EQ(frame->NomeCampo(), "VALOR");
    EXPECT_TRUE(IdentificadorValido("RDB$DATABASE"));
    EXPECT_TRUE(IdentificadorValido("_campo1"));
}

TEST_F(FiltroCampo, BotaoDaListaDeExclusaoUmaVez) {
    const int largura = frame->cbCampo->Width();
    EXPECT_FALSE(frame->btnListaExclusao->Visible());
    frame->SetHabilitarListaExclusao(true);
    // The repeated call must change nothing; taking the room twice would make the combo 54
    // narrower.
    frame->SetHabilitarListaExclusao(true);
    EXPECT_TRUE(frame->btnListaExclusao->Visible());
    // 27 is the button's width of 23 plus the gap of 4.
    EXPECT_EQ(frame->cbCampo->Width(), largura - 27);
    EXPECT_EQ(frame->btnListaExclusao->Left(), frame->cbCampo->Left() + frame->cbCampo->Width() + 4);
    frame->SetHabilitarListaExclusao(false);
    EXPECT_EQ(frame->cbCampo->Width(), largura);
    EXPECT_FALSE(frame->btnListaExclusao->Visible());

    // Measured after the button is hidden again, so the edge is that of the full-width combo.
    const int direita = frame->cbCampo->Left() + frame->cbCampo->Width();
    frame->SetMargemEsquerda(20);
    EXPECT_EQ(frame->cbCampo->Left(), 20);
    EXPECT_EQ(frame->cbCampo->Left() + frame->cbCampo->Width(), direita);
}

TEST_F(FiltroCampo, ListaDeExclusaoPeloDialogo) {
    EXPECT_EQ(frame->ListaExclusaoStr(), "");
    frame->SetHabilitarListaExclusao(true);
    frame->ListaExclusao().Add("A");
    dialogs->ExpectModal("FiltroCampoExclusaoDialog", [](ui::TCustomForm& f) {
        auto& d = static_cast<TFiltroCampoExclusaoDialog&>(f);
        EXPECT_EQ(d.Caption(), "Lista de exclusão");
        // The dialog starts with the value added to the frame's list above; Text ends each line
        // with CR and LF.
        EXPECT_EQ(d.lstExclusao->Items().Text(), "A\r\n");
        EXPECT_EQ(d.FrameCampo->lblCampo->Caption(), "Região");
        d.FrameCampo->cbCampo->SetText("O'NEIL");
        d.btnAdd->Click();
        EXPECT_EQ(d.FrameCampo->Text(), "") << "emptied for the next one";
        // A came in from the frame and was not added in the dialog, so the check for duplicates
        // must cover the lines copied in as well.
        d.FrameCampo->cbCampo->SetText("A");
        EXPECT_THROW(
            {
                try {
                    // The inner catch checks the message and throws again, so that EXPECT_THROW
                    // still sees the exception.
                    d.btnAdd->Click();
                } catch (const rtl::Exception& e) {
                    EXPECT_STREQ(e.what(), "Item já está adicionado à lista");
                    throw;
                }
            },
            rtl::Exception);
        d.FrameCampo->cbCampo->SetText("SUL");
        d.btnAdd->Click();
        // The list is now A, O'NEIL, SUL, the refused A not having been added; index 2 is SUL.
        d.lstExclusao->SetItemIndex(2);
        d.miRemover->Click();
        // Closes with mrCancel, yet the edits are expected in the frame below.
        d.BitBtn1->Click();
    });
    form->Show();
    ui::SendKey(frame->cbCampo, ui::VK_F4);
    EXPECT_EQ(frame->ListaExclusaoStr(), "'A','O''NEIL'");

    dialogs->ExpectModal("FiltroCampoExclusaoDialog", [](ui::TCustomForm& f) {
        auto& d = static_cast<TFiltroCampoExclusaoDialog&>(f);
        d.miLimpar->Click();
        // Ends with mrOk this time: the list comes back the same way whatever the result.
        d.SetModalResult(ui::mrOk);
    });
    frame->btnListaExclusao->Click();
    EXPECT_EQ(frame->ListaExclusaoStr(), "");

    frame->ListaExclusao().Add("X");
    frame->cbCampo->SetText("SUL");
    frame->Limpar();
    EXPECT_EQ(frame->Text(), "");
    EXPECT_EQ(frame->ListaExclusao().Count(), 0);
}

// The list starts disabled, so the frame leaves F4 to the combo.
TEST_F(FiltroCampo, SemListaF4NaoAbreDialogo) {
    form->Show();
    ui::SendKey(frame->cbCampo, ui::VK_F4);   // no modal expected
}

TEST_F(FiltroCampo, CidadeERegiao) {
    // Removes rows that an interrupted run may have left, as the deletes at the end are not
    // reached when an exception stops the test.
    teste::ExecutarSQL("delete from CIDADES where CODIGO in (900001, 900002)");
    teste::ExecutarSQL("insert into CIDADES (CODIGO, CIDADE, UF) values (900001, 'PORTO VELHO', 'RO')");
    auto* cr = new TframeFiltroCidadeRegiao(form);
    cr->SetParent(form);
    cr->SetBancoDados(&teste::BaseFiltros());
    EXPECT_EQ(cr->frameFiltroCidade->lblCampo->Caption(), "Cidade");
    EXPECT_EQ(cr->frameFiltroRegiao->lblCampo->Caption(), "Regiao");
    EXPECT_EQ(cr->frameFiltroRegiao->Tabela(), "CLIENTES");
    teste::ExecutarSQL("delete from PESSOAS where CODIGO = 900001");
    teste::ExecutarSQL("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (900001, 'CLIENTE DO NORTE')");
    teste::ExecutarSQL("insert into CLIENTES (CODIGO, REGIAO) values (900001, 'NORTE')");
    cr->frameFiltroCidade->CarregarValores();
    // Contains allows for other cities in the table. The region check below compares the whole
    // text, so it needs NORTE to be the only non-empty region in CLIENTES.
    EXPECT_TRUE(cr->frameFiltroCidade->cbCampo->Items().Contains("PORTO VELHO"));
    cr->frameFiltroRegiao->CarregarValores();
    EXPECT_EQ(cr->frameFiltroRegiao->cbCampo->Items().Text(), "NORTE\r\n");
    cr->frameFiltroCidade->cbCampo->SetText("PORTO VELHO");
    cr->frameFiltroRegiao->cbCampo->SetText("NORTE");
    EXPECT_EQ(cr->GetCidade(), "PORTO VELHO");
    EXPECT_EQ(cr->GetRegiao(), "NORTE");
    // Clears both filters with one call, which the two empty results below confirm.
    cr->Limpar();
    EXPECT_EQ(cr->GetCidade(), "");
    EXPECT_EQ(cr->GetRegiao(), "");
    teste::ExecutarSQL("delete from CIDADES where CODIGO = 900001");
    teste::ExecutarSQL("delete from PESSOAS where CODIGO = 900001");
}

}  // namespace
