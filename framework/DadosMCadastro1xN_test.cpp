/*
 * Runs the master/detail register against a real test database, through an order with three items
 * and one with none. Each test starts from freshly written rows and a new data module, edits or
 * searches the detail, and then checks the key list, the cursor or what was stored. The saves go
 * through Gravar, so the last test can also check that a refused item undoes the order's row.
 */
#include "framework/DadosMCadastro1xN.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/VariantesTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

class MestreDetalhe : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVariantes();
        // Items go before the orders they refer to. The log rows are cleared too, because one test
        // counts them.
        Executar(*bd, {"delete from VAR_ITEM", "delete from VAR_PEDIDO", "delete from LOG_TABELAS where TABELA = 'VAR_PEDIDO'",
                       "insert into VAR_PEDIDO (CODIGO, NOME) values (1, 'PRIMEIRO')",
                       "insert into VAR_PEDIDO (CODIGO, NOME) values (2, 'VAZIO')",
                       "insert into VAR_ITEM values (1, 1, 'Parafuso sextavado', 10)",
                       "insert into VAR_ITEM values (1, 2, 'Porca', 20)",
                       "insert into VAR_ITEM values (1, 3, 'Parafuso francês', 5)"});
        dm.reset(ui::New<TDMPedidoTeste>(nullptr, bd));
        // Positions the main record on order 1, which opens its items; a failure here keeps the
        // test body from running.
        ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    }
    void TearDown() override {
        // Frees the module before the base tears down the user interface; release() leaves the
        // pointer empty, so Liberar does not free it again.
        ui::Free(dm.release());
        ui::UiTest::TearDown();
    }
    db::TField& Campo(const char* nome) { return *dm->TabelaDetalhe.FieldByName(nome); }
    std::string Texto(const std::string& sql) { return Valor(*bd, sql); }

    db::TIBDatabase* bd = nullptr;
    // Objects made by ui::New are given back through ui::Free, not delete.
    struct Liberar {
        void operator()(TDMPedidoTeste* d) const { ui::Free(d); }
    };
    std::unique_ptr<TDMPedidoTeste, Liberar> dm;
};

TEST_F(MestreDetalhe, KeysOfTheOpenRowsAndTheDuplicateCheck) {
    ASSERT_EQ(dm->FChavesDetalhe.Count(), 3);
    EXPECT_TRUE(dm->ExisteChaveDetalhe("1;2"));
    // Filling the key list walks to the end, so this shows that the cursor and the remembered key
    // came back.
    EXPECT_EQ(dm->FChaveDetalheAtual, "1;1") << "back on the first row";
    EXPECT_FALSE(dm->FDetalheAlterado);

    dm->Alterar();
    dm->TabelaDetalhe.Locate("ITEM", 2);
    dm->TabelaDetalhe.Edit();
    EXPECT_THROW(
        {
            try {
                // Item 3 would give "1;3", the key of the third row.
                Campo("ITEM").SetAsInteger(3);
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "Registro duplicado!");
                throw;
            }
        },
        rtl::Exception);
    EXPECT_EQ(Campo("ITEM").AsInteger(), 2) << "the refused value is not kept";
    Campo("ITEM").SetAsInteger(9);
    // Nothing is posted yet, so "1;2" is still counted; it passes because it is the row's
    // remembered key.
    Campo("ITEM").SetAsInteger(2);   // its own previous key again: no duplicate
    Campo("ITEM").SetAsInteger(7);
    dm->TabelaDetalhe.Post();
    EXPECT_TRUE(dm->FDetalheAlterado);
    EXPECT_FALSE(dm->ExisteChaveDetalhe("1;2"));
    EXPECT_TRUE(dm->ExisteChaveDetalhe("1;7"));

    // A new row may not take a key in use either.
    dm->TabelaDetalhe.Append();
    // "1;7" is in use since the post above, which replaced "1;2".
    EXPECT_THROW(Campo("ITEM").SetAsInteger(7), rtl::Exception);
    Campo("ITEM").SetAsInteger(8);
    dm->TabelaDetalhe.Post();
    // The edited row kept its single entry and the appended row added one: 3 + 1.
    EXPECT_EQ(dm->FChavesDetalhe.Count(), 4);
    EXPECT_EQ(dm->GetUltimoValor(dm->TabelaDetalhe, "ITEM"), 8);

    // Saved with the main record: the detail rows are applied in the same save.
    ASSERT_TRUE(dm->Gravar());
    // Item 2 was stored as 7, and 8 is new.
    EXPECT_EQ(Texto("select list(ITEM, ',') from (select ITEM from VAR_ITEM where PEDIDO = 1 order by ITEM)"), "1,3,7,8");
}

// A row posted again after a row before it went and another came in its
// place (the rows no longer in the order their keys were kept): its new key
// replaces its own old one, not another row's; posted unchanged, it keeps one.
TEST_F(MestreDetalhe, KeysFollowRowsPostedAgainAfterDeletesAndInserts) {
    dm->Alterar();
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Delete();
    dm->TabelaDetalhe.First();
    // The list now holds "1;2" and "1;3". The new row stands first among the rows, but its key is
    // added at the end of the list.
    dm->TabelaDetalhe.Insert();
    Campo("ITEM").SetAsInteger(5);
    dm->TabelaDetalhe.Post();
    dm->TabelaDetalhe.First();
    ASSERT_EQ(Campo("ITEM").AsInteger(), 5);
    dm->TabelaDetalhe.Edit();
    // The row is at position 0, where the list has "1;2"; its own entry "1;5" must be found by
    // searching and become "1;15".
    Campo("ITEM").SetAsInteger(15);
    dm->TabelaDetalhe.Post();
    // Posted without a change or a scroll: the entry is found again and none is added.
    dm->TabelaDetalhe.Edit();
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(dm->FChavesDetalhe.Count(), 3);
    for (const char* k : {"1;2", "1;3", "1;15"}) EXPECT_TRUE(dm->ExisteChaveDetalhe(k)) << k;
    for (const char* k : {"1;1", "1;5"}) EXPECT_FALSE(dm->ExisteChaveDetalhe(k)) << k;
    dm->TabelaDetalhe.Last();
    // The last row is item 3, so 15 belongs to another row.
    dm->TabelaDetalhe.Edit();
    EXPECT_THROW(Campo("ITEM").SetAsInteger(15), rtl::Exception) << "another row's key";
    dm->TabelaDetalhe.Cancel();
}

TEST_F(MestreDetalhe, RemovingItemsNeedsTheMainRecordInEdit) {
    // The main record is only being browsed, so both calls return without an error.
    dm->ExcluirItemDetalhe();
    dm->ExcluirTodosItensDetalhe();
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 3) << "browsing: nothing removed";

    dm->Alterar();
    dm->TabelaDetalhe.Locate("ITEM", 2);
    dm->ExcluirItemDetalhe();
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    EXPECT_FALSE(dm->ExisteChaveDetalhe("1;2"));
    // Two rows are left, and each deletion must take its key along.
    dm->ExcluirTodosItensDetalhe();
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    EXPECT_EQ(dm->FChavesDetalhe.Count(), 0);
    dm->ExcluirTodosItensDetalhe();   // empty: nothing to do
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from VAR_ITEM where PEDIDO = 1"), "0");
}

TEST_F(MestreDetalhe, LocatingItems) {
    // Starting on the last row shows that the search begins at the first row, not at the cursor.
    dm->TabelaDetalhe.Last();
    dm->LocalizarItem(Campo("PRODUTO"), "parafuso");
    EXPECT_EQ(Campo("ITEM").AsInteger(), 1) << "texts: beginning, any case, from the first row";
    // Skips "Porca" in row 2 and finds "Parafuso francês" in row 3.
    dm->LocalizarProximo();
    EXPECT_EQ(Campo("ITEM").AsInteger(), 3);
    try {
        dm->LocalizarProximo();
        FAIL() << "no further row";
    } catch (const rtl::Exception& e) {
        // The message shows the field's display label, not its column name.
        EXPECT_EQ(e.Message(), "Produto 'parafuso' não localizado");
    }
    EXPECT_EQ(Campo("ITEM").AsInteger(), 3) << "the row stays when nothing more is found";

    dm->LocalizarItem(Campo("QTD"), "20");
    EXPECT_EQ(Campo("ITEM").AsInteger(), 2);
    try {
        // The text "2" begins "20", but a number field is compared by value.
        dm->LocalizarItem(Campo("QTD"), "2");
        FAIL() << "numbers match exactly";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Quantidade '2' não localizado");
    }
    dm->LocalizarProximo();   // the failed search is forgotten: nothing happens
    EXPECT_EQ(Campo("ITEM").AsInteger(), 2);
}

TEST_F(MestreDetalhe, AnEmptyDetailHasNoKeysAndNoLastValue) {
    // Moving to order 2 opens the detail again, and the keys of order 1 must be gone.
    ASSERT_TRUE(dm->Localizar("CODIGO", "2"));
    EXPECT_EQ(dm->FChavesDetalhe.Count(), 0);
    EXPECT_EQ(dm->FChaveDetalheAtual, "");
    EXPECT_EQ(dm->GetUltimoValor(dm->TabelaDetalhe, "ITEM"), 0);
    // With no rows the walk ends at once, and the search fails like any other.
    EXPECT_THROW(dm->LocalizarItem(Campo("PRODUTO"), "x"), rtl::Exception);
}

}  // namespace

namespace {

// Reads the name inside the given transaction, so it also sees changes not yet committed there.
std::string NomeNaTransacao(db::TIBDatabase& bd, db::TIBTransaction& tr) {
    db::TIBSQL q(&bd, &tr);
    q.SQL().SetText("select NOME from VAR_PEDIDO where CODIGO = 1");
    q.ExecQuery();
    const std::string nome = q.Fields(0)->AsString();
    q.Close();
    return nome;
}

}  // namespace

// An item the database refuses undoes the order's row written before it in
// the same save; the edits stay to be saved again.
TEST_F(MestreDetalhe, ASaveFailingOnAnItemUndoesTheOrderAndKeepsTheEdits) {
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("ALTERADO");
    dm->TabelaDetalhe.Append();
    Campo("ITEM").SetAsInteger(4);
    Campo("PRODUTO").SetAsString("Arruela");
    dm->TabelaDetalhe.Post();
    // Takes key 1, 4 behind the module's back. The duplicate check could not know of it, since it
    // covers the open rows, so the database refuses the item during the save.
    Executar(*bd, {"insert into VAR_ITEM values (1, 4, 'Outra estação', 1)"});
    // Announced before the save, which shows the message while it runs.
    dialogs->ExpectMessage("", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    // If the order's row had not been undone, this would read ALTERADO.
    EXPECT_EQ(NomeNaTransacao(*bd, dm->TRLocal), "PRIMEIRO") << "undone in the save's own transaction";
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);

    // With the conflicting row gone, the same pending edits are saved without being typed again.
    Executar(*bd, {"delete from VAR_ITEM where PEDIDO = 1 and ITEM = 4"});
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select NOME || ';' || (select list(PRODUTO, ',') from VAR_ITEM where PEDIDO = 1 and ITEM = 4) "
                    "from VAR_PEDIDO where CODIGO = 1"),
              "ALTERADO;Arruela");
    // Gravar ran twice but there is one log row, so the failed save left none.
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'VAR_PEDIDO' and TIPO = 'A'"), "1");
}
