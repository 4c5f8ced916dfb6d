// Production runs: raw materials from the bills of materials, the products
// made valued by them, the stock they move, the links that refuse a
// deletion, the date rule, the purchase-price update and the cost tables.
#include "business/products/TransformacaoDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "business/products/EdicaoSeriacaoProduto.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/RelatorioProdutosTeste.h"
#include "business/products/UnitProdutos.h"
#include "business/products/UnitRelTransformacao.h"
#include "business/products/UnitTransformacao.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/testing/Digitar.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Fixture for the run tests. Its products' codes start with 'TR-', the prefix by which SetUp
// clears old rows. dm is the module most tests drive; the database bd and the queue of expected
// dialogs come from the base class.
class Transformacao : public teste::TesteProdutos {
protected:
    // The base SetUp goes first because everything below uses bd. The provider registered next
    // captures this, so TearDown has to replace it before the fixture object goes away.
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        // Order matters: runs and raw-material rows are found through the movements of 'TR-'
        // products, so they are deleted while those movements still exist. The product rows
        // themselves stay, and the configuration rows go so that a setting written by one test
        // does not reach the next.
        Executar(*bd, {"delete from TRANSFORMACAO where ID in (select TRANSFORMACAO_ID from TRANSFORMACAO_ENTRADA e "
                       "inner join MOVIMENTO_PRODUTO m on (m.ID = e.MOVIMENTO_ID) where m.PRODUTO starting with 'TR-')",
                       "delete from TRANSFORMACAO_SAIDA where MOVIMENTO_ID in (select ID from MOVIMENTO_PRODUTO where "
                       "PRODUTO starting with 'TR-')",
                       "delete from MOVIMENTO_PRODUTO where PRODUTO starting with 'TR-'",
                       "delete from HISTORICO_CUSTO where PRODUTO starting with 'TR-'",
                       "delete from PRODUTOS_INSUMOS where CODIGO starting with 'TR-'",
                       "delete from SERIACAO where CODIGO starting with 'TR-'",
                       "delete from TABELA_CUSTO where CODIGO = 1",
                       "delete from CONFIGURACAO where NOME starting with 'producao.' or NOME starting with "
                       "'transformacao.'"});
        // The cost text fills both PCOMPRA and PCUSTOR, so the two start equal. The apostrophe is
        // doubled for the SQL literal: TR-X'1 is sent as 'TR-X''1' and stored with one quote.
        // "matching" lets the statement overwrite a product left by an earlier test.
        for (auto [codigo, descricao, custo] : {std::tuple{"TR-A", "FARINHA", "3"}, {"TR-B", "FERMENTO", "8"},
                                                {"TR-P", "PAO", "1"}, {"TR-X'1", "COM APOSTROFO", "1"}})
            Executar(*bd, {rtl::Format("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, "
                                       "FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, PCUSTOR, IMPOSTOS, FRETE) values "
                                       "('%s', '%s', 1, 'UN', 1, 7001, %s, %s, 0, 0) matching (CODIGO)",
                                       {rtl::StringReplace(codigo, "'", "''", rtl::rfReplaceAll), std::string(descricao),
                                        std::string(custo), std::string(custo)})});
        // The figures the tests build on: one TR-P takes 2 of TR-A at 3 and 0.5 of TR-B at 8,
        // which is 6 + 4 = 10. One TR-X'1 takes 1 of TR-A, which is 3. Cost table 1 has two items,
        // so a run that copied it can be told by its count.
        Executar(*bd, {"insert into PRODUTOS_INSUMOS (CODIGO, ITEM, COD_INSUMO, QUANTIDADE) values ('TR-P', 1, 'TR-A', 2)",
                       "insert into PRODUTOS_INSUMOS (CODIGO, ITEM, COD_INSUMO, QUANTIDADE) values ('TR-P', 2, 'TR-B', 0.5)",
                       "insert into PRODUTOS_INSUMOS (CODIGO, ITEM, COD_INSUMO, QUANTIDADE) values ('TR-X''1', 1, 'TR-A', 1)",
                       "insert into TABELA_CUSTO (CODIGO) values (1)",
                       "insert into ITEM_CUSTO (CODIGO, ITEM, DESCRICAO, PORCENTAGEM) values (1, 1, 'ENERGIA', 4.5)",
                       "insert into ITEM_CUSTO (CODIGO, ITEM, DESCRICAO, PORCENTAGEM) values (1, 2, 'MAO DE OBRA', 10)"});
        // New cost tables are numbered after the fixture's.
        Valor(*bd, "select gen_id(GEN_TABCUSTO_CODIGO, iif(gen_id(GEN_TABCUSTO_CODIGO, 0) < 5, 5, 0)) from RDB$DATABASE");
        RegistrarTransformacao();
        // Built after the configuration rows are cleared, so no setting of an earlier test is
        // there to be read. It has no owner, so TearDown frees it.
        dm = ui::New<TDMTransformacao>(nullptr, bd);
    }
    // The module is freed while bd still exists, since its datasets work on it. The provider is
    // emptied because it holds a pointer to this fixture.
    void TearDown() override {
        ui::Free(dm);
        LimparRegistrosMenu();
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
    // A null stock counts as 0. The code goes into the SQL literal as it stands, so callers pass
    // one without an apostrophe. Since product rows outlive a test, compare the result with a
    // reading taken earlier, not with a fixed number.
    double Estoque(const std::string& codigo) {
        return rtl::StrToFloat(Valor(*bd, "select cast(coalesce(ESTOQUEC, 0) as double precision) from PRODUTOS where CODIGO = '" +
                                              codigo + "'"));
    }
    // The raw materials listed as "product quantity/planned unit value".
    std::string Insumos() {
        // Walks TBSaida itself, so the cursor ends on the last row: call First() before working on
        // another one. The rows come in dataset order, and %g drops trailing zeros, giving for
        // example "TR-A 20/20 3;".
        std::string s;
        auto& d = dm->TBSaida;
        for (d.First(); !d.Eof(); d.Next())
            s += rtl::Format("%s %g/%g %g;", {d.FieldByName("PRODUTO")->AsString(), d.FieldByName("QUANTIDADE")->AsFloat(),
                                              d.FieldByName("QTD_PREVISTA")->AsFloat(),
                                              d.FieldByName("VALOR_UNITARIO")->AsFloat()});
        return s;
    }
    // The product is set before the quantity because choosing a product can fill other columns; a
    // serial-numbered one sets the quantity to 1. In a production run the Post is what expands the
    // bill, so the raw materials can be read as soon as this returns.
    void Fazer(const char* produto, double quantidade) {
        dm->TBEntrada.Append();
        dm->TBEntrada.FieldByName("PRODUTO")->SetAsString(produto);
        dm->TBEntrada.FieldByName("QUANTIDADE")->SetAsFloat(quantidade);
        dm->TBEntrada.Post();
    }
    TDMTransformacao* dm = nullptr;
};

TEST_F(Transformacao, ProducaoPelaFichaTecnica) {
    // Stock is checked as a difference from these readings throughout the test, after the first
    // save, the edit and the deletion.
    const double a = Estoque("TR-A"), b = Estoque("TR-B"), p = Estoque("TR-P");
    dm->Novo();
    EXPECT_EQ(dm->GetTipo(), 0);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TIPO")->DisplayText(), "0 - Produção");
    // floor drops the time of day, so the comparison is between whole days and a new run's final
    // date is today.
    EXPECT_EQ(std::floor(dm->TabelaPrincipal.FieldByName("DATA_FINAL")->AsDateTime()), std::floor(rtl::Date()));
    // The default cost table's items are copied into the new run.
    EXPECT_EQ(dm->TBCusto.RecordCount(), 2);
    Fazer("TR-P", 10);
    // 10 pieces need 10 x 2 = 20 of TR-A and 10 x 0.5 = 5 of TR-B. Quantity and planned quantity
    // agree because neither material has a serial dialog in which another amount could be taken.
    EXPECT_EQ(Insumos(), "TR-A 20/20 3;TR-B 5/5 8;");
    EXPECT_DOUBLE_EQ(dm->TBEntrada.FieldByName("VALOR_UNITARIO")->AsFloat(), 10) << "(60 + 40) / 10";
    ASSERT_TRUE(dm->Gravar());
    // Saving is what moves stock: raw materials go out and the product made comes in.
    EXPECT_DOUBLE_EQ(Estoque("TR-A"), a - 20);
    EXPECT_DOUBLE_EQ(Estoque("TR-B"), b - 5);
    EXPECT_DOUBLE_EQ(Estoque("TR-P"), p + 10);
    const std::string id = dm->TabelaPrincipal.FieldByName("ID")->AsString();
    EXPECT_EQ(Valor(*bd, "select count(*) from TRANSFORMACAO_CUSTO where TRANSFORMACAO_ID = " + id), "2");

    // Edited to 4: both generated rows replaced, the old movements gone.
    dm->Alterar();
    dm->TBEntrada.First();
    dm->TBEntrada.Edit();
    dm->TBEntrada.FieldByName("QUANTIDADE")->SetAsFloat(4);
    dm->TBEntrada.Post();
    // 4 x 2 = 8 and 4 x 0.5 = 2. Had the rows of the first expansion stayed, the list would also
    // show 20 and 5.
    EXPECT_EQ(Insumos(), "TR-A 8/8 3;TR-B 2/2 8;");
    // A generated raw material cannot be deleted by hand.
    dm->TBSaida.First();
    // ADD_FAILURE does not throw, so it marks the case where the deletion is let through. The try
    // block is used instead of EXPECT_THROW because the message text is checked as well.
    try {
        dm->TBSaida.Delete();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Item vinculado a um produto industrializado. Não é permitida a exclusão.");
    }
    ASSERT_TRUE(dm->Gravar());
    // Measured from the stock before the first save: the edit must replace the movement of 20, not
    // add to it, which would leave a - 28.
    EXPECT_DOUBLE_EQ(Estoque("TR-A"), a - 8);
    EXPECT_DOUBLE_EQ(Estoque("TR-B"), b - 2);
    EXPECT_DOUBLE_EQ(Estoque("TR-P"), p + 4);
    // Three movements: one out for each of the two raw materials and one in for the product made.
    EXPECT_EQ(Valor(*bd, "select count(*) from MOVIMENTO_PRODUTO where PRODUTO in ('TR-A', 'TR-B', 'TR-P')"), "3")
        << "no orphan movement is left";

    // Deleting the finished product takes its raw materials.
    dm->Alterar();
    dm->TBEntrada.First();
    // The same rows that refused a deletion by hand go when the product that generated them is
    // deleted. The run is then saved with both lists empty, and the stock returns to the first
    // readings.
    dm->TBEntrada.Delete();
    EXPECT_TRUE(dm->TBSaida.IsEmpty());
    ASSERT_TRUE(dm->Gravar());
    EXPECT_DOUBLE_EQ(Estoque("TR-A"), a);
    EXPECT_DOUBLE_EQ(Estoque("TR-P"), p);
    EXPECT_EQ(Valor(*bd, "select count(*) from MOVIMENTO_PRODUTO where PRODUTO in ('TR-A', 'TR-B', 'TR-P')"), "0");
}

TEST_F(Transformacao, ErrosDeDigitacaoEDatas) {
    dm->Novo();
    // The type is changed before any row is added, because the raw materials of a production run
    // are generated and those of type 1 are typed.
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(1);
    dm->TBSaida.Append();
    try {
        dm->TBSaida.FieldByName("PRODUTO")->SetAsString("NAO-HA");
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Produto 'NAO-HA' não encontrado");
    }
    // The refused code leaves the appended row open for input, so a valid product can be typed
    // into it without another Append.
    dm->TBSaida.FieldByName("PRODUTO")->SetAsString("TR-A");
    // TR-A is registered with the unit UN. The text after << is printed when the check fails; it
    // is not compared with the exception's message.
    EXPECT_THROW(dm->TBSaida.FieldByName("UNIDADE")->SetAsString("CX"), rtl::Exception)
        << "Unidade CX inválida para este item";
    dm->TBSaida.FieldByName("QUANTIDADE")->SetAsFloat(3);
    dm->TBSaida.Post();
    // Typed raw materials of a run other than production stay typed.
    Fazer("TR-P", 2);
    // The planned quantity is 0 because no bill produced the row. An expansion of 2 TR-P would
    // have added 4 of TR-A and 1 of TR-B.
    EXPECT_EQ(Insumos(), "TR-A 3/0 3;");
    // Without an expansion there are no totals to divide, so the value is the 1 SetUp stored for
    // TR-P and not the 10 its bill would give.
    EXPECT_DOUBLE_EQ(dm->TBEntrada.FieldByName("VALOR_UNITARIO")->AsFloat(), 1) << "its real cost";

    // A final date before the initial one is refused; moved earlier, the
    // raw materials dated after it follow when asked.
    db::TIBDataSet& t = dm->TabelaPrincipal;
    const rtl::TDateTime hoje = std::floor(rtl::Date());
    // The dates are chosen around today: the run starts 10 days back and the raw material leaves 1
    // day back. A final date 11 days back falls before the start and is refused; 5 days back is
    // valid but earlier than the raw material's date, which raises the question.
    t.FieldByName("DATA_INICIAL")->SetAsDateTime(hoje - 10);
    // Insumos() left the cursor on the last row, which here is the single one, so it can be edited
    // without moving first.
    dm->TBSaida.Edit();
    dm->TBSaida.FieldByName("DATA")->SetAsDateTime(hoje - 1);
    dm->TBSaida.Post();
    try {
        t.FieldByName("DATA_FINAL")->SetAsDateTime(hoje - 11);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Data final não pode ser inferior à data inicial");
    }
    // Queued before the assignment because the question is asked while the field is being set.
    dialogs->ExpectMessage("Ajustar data de saída das matérias-primas com a nova data final?", ui::mrYes);
    t.FieldByName("DATA_FINAL")->SetAsDateTime(hoje - 5);
    EXPECT_EQ(std::floor(dm->TBSaida.FieldByName("DATA")->AsDateTime()), hoje - 5);
    ASSERT_TRUE(dm->Gravar());
    dm->Excluir();
}

TEST_F(Transformacao, CustoDoInsumoNaData) {
    // Turns off valuing by the current cost, so a raw material takes the cost in force at its own
    // date.
    GravarConfiguracao("producao.usar_custo_insumo_atual", TipoConfigBooleano, rtl::Variant(0), bd);
    const rtl::TDateTime hoje = std::floor(rtl::Date());
    Executar(*bd, {rtl::Format("insert into HISTORICO_CUSTO (ID, PRODUTO, DATA_HORA, PCUSTOR) values "
                               "(gen_id(GEN_HISTORICO_CUSTO_ID, 1), 'TR-A', '%s', 2.5)",
                               {rtl::FormatDateTime("yyyy-mm-dd", hoje - 40)})});
    // This test has its own module, created after the setting is written, so the setting applies
    // even if it is read at construction.
    auto* m = ui::New<TDMTransformacao>(nullptr, bd);
    m->Novo();
    m->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(9);
    m->TBSaida.Append();
    // The date is set first so that choosing the product already values it by that date. The
    // history row is 40 days old: 30 days back it applies and gives 2.5, while 50 days back it
    // does not exist yet. The second assignment touches the date alone, so a change of date must
    // value the row again.
    m->TBSaida.FieldByName("DATA")->SetAsDateTime(hoje - 30);
    m->TBSaida.FieldByName("PRODUTO")->SetAsString("TR-A");
    EXPECT_DOUBLE_EQ(m->TBSaida.FieldByName("VALOR_UNITARIO")->AsFloat(), 2.5) << "last month's history";
    m->TBSaida.FieldByName("DATA")->SetAsDateTime(hoje - 50);
    EXPECT_DOUBLE_EQ(m->TBSaida.FieldByName("VALOR_UNITARIO")->AsFloat(), 3) << "no history then: the current value";
    // The row was never posted or saved; giving up the edit closes it before the module is freed.
    m->Desistir();
    ui::Free(m);
}

TEST_F(Transformacao, AtualizaPrecoDeCompraDosProdutosFeitos) {
    // dm was built in SetUp, so this setting takes effect only if the module reads it after
    // construction, as late as the save.
    GravarConfiguracao("producao.atualizar_preco_produto", TipoConfigBooleano, rtl::Variant(1), bd);
    dm->Novo();
    Fazer("TR-P", 10);
    // Both products draw on TR-A, but each is valued by its own bill: 4 x 1 x 3 = 12, divided by 4
    // pieces, gives 3, while TR-P keeps its 10.
    Fazer("TR-X'1", 4);
    ASSERT_TRUE(dm->Gravar()) << "a new run is updated without a question";
    // Concatenating in SQL gives each number with its four decimals, hence 10.0000 here and a
    // plain 3 in the next check.
    EXPECT_EQ(Valor(*bd, "select PCOMPRA || '/' || IMPOSTOS || '/' || FRETE from PRODUTOS where CODIGO = 'TR-P'"),
              "10.0000/0.0000/0.0000");
    EXPECT_EQ(Valor(*bd, "select PCOMPRA from PRODUTOS where CODIGO = 'TR-X''1'"), "3")
        << "a code with a quote is only a value";
    // Saved again: asked first, No keeps the prices.
    Executar(*bd, {"update PRODUTOS set PCOMPRA = 7 where CODIGO = 'TR-P'"});
    // The 7 just written is a price the run could not produce, since its value for TR-P is 10.
    // Finding 7 after the save shows that No left the price alone.
    dm->Alterar();
    dialogs->ExpectMessage("Atualizar preços de custo dos produtos industrializados", ui::mrNo);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select PCOMPRA from PRODUTOS where CODIGO = 'TR-P'"), "7");
    dm->Excluir();
}

TEST_F(Transformacao, TabelaDeCustoPadrao) {
    auto* t = ui::New<TDMTabelaCusto>(nullptr, bd);
    t->Novo();
    // The item is added while the table itself is still unsaved; a single Gravar stores both.
    t->TabelaDetalhe.Append();
    t->TabelaDetalhe.FieldByName("DESCRICAO")->SetAsString("EMBALAGEM");
    t->TabelaDetalhe.FieldByName("PORCENTAGEM")->SetAsFloat(2);
    t->TabelaDetalhe.Post();
    ASSERT_TRUE(t->Gravar());
    EXPECT_FALSE(t->EhPadrao());
    // No Gravar follows: the setting is written at once, and EhPadrao reads the change straight
    // away.
    t->SetPadrao(true);
    EXPECT_TRUE(t->EhPadrao());
    // Kept as text now because the record is deleted and the module freed before the last query
    // needs the code.
    const std::string codigo = t->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    dm->Novo();
    // One item tells the new table from table 1, which has two. ASSERT stops the test here, since
    // the next line reads the current row.
    ASSERT_EQ(dm->TBCusto.RecordCount(), 1);
    EXPECT_EQ(dm->TBCusto.FieldByName("DESCRICAO")->AsString(), "EMBALAGEM");
    dm->Desistir();
    t->SetPadrao(false);
    // A run started with no setting stored copies table 1, so giving up the default has to store 0
    // and not merely remove the setting.
    EXPECT_EQ(LerConfiguracaoInt("transformacao.tabela_custo_padrao", 1, false, bd), 0);
    t->Excluir();
    ui::Free(t);
    EXPECT_EQ(Valor(*bd, "select count(*) from ITEM_CUSTO where CODIGO = " + codigo), "0");
}

TEST_F(Transformacao, SeriesDosInsumosEDosProdutosFeitos) {
    // TR-S is a raw material with two lots on file and TR-V a numbered product that takes 5 of it,
    // so one piece calls for serials on both sides.
    Executar(*bd, {"delete from SERIACAO where CODIGO starting with 'TR-'",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                   "PCOMPRA, SERIACAO) values ('TR-S', 'RESINA EM LOTES', 1, 'UN', 1, 7001, 2, 1) matching (CODIGO)",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                   "PCOMPRA, SERIACAO) values ('TR-V', 'PECA NUMERADA', 1, 'UN', 1, 7001, 1, 1) matching (CODIGO)",
                   "insert into SERIACAO (CODIGO, NUMERO_SERIE) values ('TR-S', 'LOTE-A')",
                   "insert into SERIACAO (CODIGO, NUMERO_SERIE) values ('TR-S', 'LOTE-B')",
                   "insert into PRODUTOS_INSUMOS (CODIGO, ITEM, COD_INSUMO, QUANTIDADE) values ('TR-V', 1, 'TR-S', 5)"});
    dm->Novo();
    // The made piece's new serial first, then the 5 of resin from two lots:
    // 3 of the first; the second offers 9 but only the 2 still needed go.
    dialogs->ExpectModal("dlgSeriacaoProduto", [](ui::TCustomForm& d) {
        auto& f = *static_cast<TdlgSeriacaoProduto&>(d).FrameSeriacao;
        // Mode 1 captures the new serial of a product made; the lots below expect mode 2, which
        // chooses an existing serial of a raw material.
        EXPECT_EQ(f.Modo(), 1);
        f.SetNumeroSerie("PECA-001");
        d.SetModalResult(ui::mrOk);
    });
    // Queues the answer to one lot dialog. The inner handler copies serie and quantidade because
    // it runs after this call has returned.
    auto lote = [&](const char* serie, double quantidade) {
        dialogs->ExpectModal("dlgSeriacaoProduto", [=](ui::TCustomForm& d) {
            auto& f = *static_cast<TdlgSeriacaoProduto&>(d).FrameSeriacao;
            EXPECT_EQ(f.Modo(), 2);
            f.SetNumeroSerie(serie);
            f.SetQtdMovimento(quantidade);
            d.SetModalResult(ui::mrOk);
        });
    };
    dm->TBEntrada.Append();
    // Choosing the product opens the capture dialog, so its answer had to be queued before this
    // line and the serial is in the row before the Post.
    dm->TBEntrada.FieldByName("PRODUTO")->SetAsString("TR-V");
    EXPECT_EQ(dm->TBEntrada.FieldByName("NUMERO_SERIE")->AsString(), "PECA-001");
    EXPECT_DOUBLE_EQ(dm->TBEntrada.FieldByName("QUANTIDADE")->AsFloat(), 1) << "one serial, one piece";
    // The lots are asked for during the Post, when the bill is expanded. One piece needs 5: LOTE-A
    // gives 3 and leaves 2, so the 9 offered by LOTE-B is cut to 2.
    lote("LOTE-A", 3);
    lote("LOTE-B", 9);
    dm->TBEntrada.Post();
    // One bill line becomes a row for each lot, and the planned quantity is split along with it: 3
    // + 2 = 5.
    EXPECT_EQ(Insumos(), "TR-S 3/3 2;TR-S 2/2 2;");
    std::vector<std::string> series;
    for (dm->TBSaida.First(); !dm->TBSaida.Eof(); dm->TBSaida.Next())
        series.push_back(dm->TBSaida.FieldByName("NUMERO_SERIE")->AsString());
    EXPECT_EQ(series, (std::vector<std::string>{"LOTE-A", "LOTE-B"}));
    // A second piece whose serial dialog is given up stores no serial.
    dialogs->ExpectModal("dlgSeriacaoProduto", [](ui::TCustomForm& d) { d.SetModalResult(ui::mrCancel); });
    dm->TBEntrada.Append();
    dm->TBEntrada.FieldByName("PRODUTO")->SetAsString("TR-V");
    // With quantity 0 the bill needs 0 x 5 = 0 of resin, so no lot dialog is queued for this Post.
    dm->TBEntrada.FieldByName("QUANTIDADE")->SetAsFloat(0);
    dm->TBEntrada.Post();
    ASSERT_TRUE(dm->Gravar());
    // list() joins every serial stored for the product, so this exact text also rules out a second
    // row for the cancelled piece.
    EXPECT_EQ(Valor(*bd, "select list(NUMERO_SERIE) from SERIACAO where CODIGO = 'TR-V'"), "PECA-001");
    dm->Excluir();
}

// A made vehicle's years typed or pasted that are no year are refused
// naming the box before the serial dialog closes, never stored as none;
// the years typed are stored with its serial.
TEST_F(Transformacao, OsAnosDoVeiculoFeito) {
    // The PRODUTO_VEICULO row is what this product has beyond TR-V; with it the dialog is expected
    // to show the vehicle boxes.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                   "PCOMPRA, SERIACAO) values ('TR-CARRO', 'CARRETA MONTADA', 1, 'UN', 1, 7001, 1, 1) matching (CODIGO)",
                   "update or insert into PRODUTO_VEICULO (CODIGO) values ('TR-CARRO') matching (CODIGO)"});
    dm->Novo();
    dialogs->ExpectModal("dlgSeriacaoProduto", [](ui::TCustomForm& d) {
        auto& dlg = static_cast<TdlgSeriacaoProduto&>(d);
        // A dynamic_cast to a reference throws if the frame is of another class, so a wrong frame
        // fails here and not at the first box used.
        auto& f = dynamic_cast<TFrameEdicaoSeriacaoProdutoForm&>(*dlg.FrameSeriacao);
        ASSERT_TRUE(f.gbVeiculos->Visible());
        f.edNumeroSerie->SetText("CH-0001");
        // One refused entry: the box that receives it, the text, the field name expected in the
        // message, and whether the text is pasted instead of typed.
        struct Caso {
            ui::TEdit* caixa;
            const char *texto, *campo;
            bool colado;
        };
        // The texts come close to a year: a thousands point, a letter O in place of the zero, and
        // a minus sign.
        for (const Caso& c : {Caso{f.edAnoFabricacao, "2.026", "Ano Fab.", false},
                              Caso{f.edAnoModelo, "2O27", "Ano Mod.", true},
                              Caso{f.edAnoFabricacao, "-2026", "Ano Fab.", false}}) {
            // The other box gets a valid year, so the error can come only from the box under test.
            for (ui::TEdit* e : std::initializer_list<ui::TEdit*>{f.edAnoFabricacao, f.edAnoModelo})
                if (e != c.caixa) e->SetText("2026");
            ui::teste::Digitar(c.caixa, c.texto, c.colado);
            try {
                dlg.btnOk->Click();
                ADD_FAILURE() << c.texto << " taken";
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.what(), std::string("'") + c.texto + "' não é um valor válido para o campo '" + c.campo + "'");
            }
            // mrNone means the dialog is still open after the refusal, so the next case goes on in
            // the same window.
            EXPECT_EQ(dlg.ModalResult(), ui::mrNone);
        }
        ui::teste::Digitar(f.edAnoFabricacao, "2026", false);
        ui::teste::Digitar(f.edAnoModelo, "2027", true);
        // Here the button itself sets mrOk, so unlike the other handlers this one does not set the
        // modal result.
        dlg.btnOk->Click();
        EXPECT_EQ(dlg.ModalResult(), ui::mrOk);
    });
    dm->TBEntrada.Append();
    dm->TBEntrada.FieldByName("PRODUTO")->SetAsString("TR-CARRO");
    EXPECT_EQ(dm->TBEntrada.FieldByName("NUMERO_SERIE")->AsString(), "CH-0001");
    // TR-CARRO has no bill of materials, so this Post opens no dialog for raw materials.
    dm->TBEntrada.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select ANO_FABRICACAO || '/' || ANO_MODELO from SERIACAO where CODIGO = 'TR-CARRO'"),
              "2026/2027");
    dm->Excluir();
}

// The runs' reports and windows, opened from their menu items.
// F6 on a product of a run's grid, in the window the menu opens: the
// product register opens on that product. (Made from
// the menu's screen, the register had no module until shown: the product
// was not found, and the register opened anywhere.)
TEST_F(Transformacao, F6OnARunsProductOpensItsRegisterOnIt) {
    // (the program's main window, its menu and the product register as the
    // program registers it, a master user)
    const TUsuario antes = Usuario;
    // Usuario is global, so its earlier value is copied above and put back at the end of the test.
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    RegistrarTela<TFormProdutos>("ProdutosServios1");
    // (a product neither first nor last in the register)
    const std::string codigo = "TR-B";
    // The window is opened through the menu item and then looked up, because how the menu builds
    // the screen is part of what is tested.
    menu->Item("IndustrializaoTransformao1")->Click();
    auto* f = ui::Screen().FindForm<TFormTransformacao>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    db::TDataSet& feitos = f->DMTransformacao()->TBEntrada;
    feitos.Append();
    feitos.FieldByName("PRODUTO")->SetAsString(codigo);
    // F6 is sent to the grid, so the product column has to be the selected one first.
    f->grdEntrada->SetSelectedField(feitos.FieldByName("PRODUTO"));
    std::string aberto;
    // The handler runs inside SendKey, while aberto and codigo are still alive, so capturing by
    // reference holds. It notes the register's current product and closes the window.
    dialogs->ExpectModal("FormProdutos", [&](ui::TCustomForm& p) {
        auto& produtos = dynamic_cast<TFormMCadastro&>(p);
        ASSERT_NE(produtos.GetDM(), nullptr);
        aberto = produtos.GetDM()->TabelaPrincipal.FieldByName("CODIGO")->AsString();
        p.SetModalResult(ui::mrCancel);
    });
    ui::SendKey(f->grdEntrada, ui::VK_F6);
    // Nothing pending means the register window really opened; the next check then tells whether
    // it stood on the right product.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_EQ(aberto, codigo);
    f->BtDesistir->Click();
    ui::Free(f);
    ui::Free(principal);
    Usuario = antes;
}

// Fixture for the printed reports. It uses runs with fixed numbers and dates in 2020, inserted
// straight into the table, so the periods asked for do not depend on today.
class RelatoriosTransformacao : public teste::TTesteRelatorioProdutos {
protected:
    void SetUp() override {
        teste::TTesteRelatorioProdutos::SetUp();
        CopiarModelos("business/products/Relatorios", {"Transformacao1", "Transformacao2"});
        RegistrarTransformacao();
        // The import reads the folder, so the two models are copied before it; at least those two
        // must be taken in.
        EXPECT_GE(ImportarRelatoriosPasta(bd), 2);
        // Own production without a final date; production by others ended
        // in March; own production of January.
        Executar(*bd, {"delete from TRANSFORMACAO where ID between 9801 and 9803",
                       "insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL, TIPO, TIPO_PRODUCAO, ORDEM_PRODUCAO_ID) "
                       "values (9801, '2020-01-10', null, 0, 0, 'OP-ABERTA')",
                       "insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL, TIPO, TIPO_PRODUCAO, ORDEM_PRODUCAO_ID) "
                       "values (9802, '2020-01-05', '2020-03-20', 1, 1, 'OP-TERCEIROS')",
                       "insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL, TIPO, TIPO_PRODUCAO, ORDEM_PRODUCAO_ID) "
                       "values (9803, '2020-01-02', '2020-01-03', 9, 0, 'OP-JANEIRO')"});
    }
    // The three runs are removed before the base class tears down, since bd is needed for it.
    // SetUp deletes the same numbers too, which covers a test that stopped before reaching this
    // point.
    void TearDown() override {
        Executar(*bd, {"delete from TRANSFORMACAO where ID between 9801 and 9803"});
        teste::TTesteRelatorioProdutos::TearDown();
    }
};

TEST_F(RelatoriosTransformacao, DemonstrativosDoPeriodo) {
    auto* f = Abrir<TFormSelecaoDemonstrativoTransformacao>("Demonstrativo1");
    ASSERT_NE(f, nullptr);
    // February: only the run without a final date.
    f->framePeriodo->SetDataInicial(rtl::EncodeDate(2020, 2, 1));
    // Run 9802 was under way in February, from 5 January to 20 March, yet is not expected: this
    // report goes by the final date, and a run without one is listed as still open.
    f->framePeriodo->SetDataFinal(rtl::EncodeDate(2020, 2, 28));
    f->BtImprimir->Click();
    std::string t = ImpressoComoAmostra("estoque", "Transformacao1-fevereiro");
    // Runs are looked for by number, which the report prints with six digits: 9801 appears as
    // 009801.
    EXPECT_NE(t.find("009801"), std::string::npos) << t;
    EXPECT_EQ(t.find("009802"), std::string::npos) << t;
    EXPECT_EQ(t.find("009803"), std::string::npos) << t;
    EXPECT_FALSE(f->pbCarregando->Visible());
    EXPECT_TRUE(f->BtImprimir->Enabled());
    // March: the run by others ended then joins it, each on its own page.
    f->framePeriodo->SetDataInicial(rtl::EncodeDate(2020, 3, 1));
    f->framePeriodo->SetDataFinal(rtl::EncodeDate(2020, 3, 31));
    f->BtImprimir->Click();
    t = ImpressoComoAmostra("estoque", "Transformacao1-marco");
    EXPECT_NE(t.find("009801"), std::string::npos) << t;
    EXPECT_NE(t.find("009802"), std::string::npos) << t;
    // Two runs are listed in March, so two pages show that each begins its own.
    EXPECT_EQ(DMRelatorio().Resultado().Pages.size(), 2u);
    EXPECT_EQ(f->framePeriodo->GetDataInicial(), 0) << "the period is cleared after a run";

    auto* g = Abrir<TFormTransformacaoPeriodoSelecao>("Porperodo9");
    ASSERT_NE(g, nullptr);
    g->framePeriodo->SetDataInicial(rtl::EncodeDate(2020, 1, 1));
    // January takes 9803, ended on the 3rd, and the open 9801. Run 9802 began on the 5th but ended
    // in March, so it stays out. This report is checked by the order text instead of the run
    // number.
    g->framePeriodo->SetDataFinal(rtl::EncodeDate(2020, 1, 31));
    g->BtImprimir->Click();
    t = ImpressoComoAmostra("estoque", "Transformacao2");
    EXPECT_NE(t.find("OP-ABERTA"), std::string::npos) << t;
    EXPECT_NE(t.find("OP-JANEIRO"), std::string::npos) << t;
    EXPECT_EQ(t.find("OP-TERCEIROS"), std::string::npos) << "ended in March: " << t;
}

#ifdef QUARV_TESTE_QT
TEST_F(RelatoriosTransformacao, JanelasNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/produtos");
    RegistrarTela("IndustrializaoTransformao1",
                  TTela{&typeid(TFormTransformacao), [this](ui::TComponent* dono) -> ui::TCustomForm* {
                            auto* m = ui::New<TDMTransformacao>(nullptr, bd);
                            return ui::New<TFormTransformacao>(dono, m, true);
                        }, {}});
    auto* f = Abrir<TFormTransformacao>("IndustrializaoTransformao1");
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    // Pending events are handled first so that the panels have been shown or hidden and painted
    // before they are checked and captured.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(f->pnCusto->Visible());
    EXPECT_FALSE(f->pnSaida->Visible()) << "a production run's raw materials come from the bills";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormTransformacao.png"));
    // Index 1 is industrialisation, whose raw materials are typed: their panel appears and the
    // cost panel goes, the reverse of a production run.
    f->rgTipo->SetItemIndex(1);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(f->pnSaida->Visible());
    EXPECT_FALSE(f->pnCusto->Visible());
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormTransformacao-industrializacao.png"));
    dialogs->ExpectModal("FormTabelaCusto", [&](ui::TCustomForm& d) {
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(d, saida + "/FormTabelaCusto.png"));
        d.SetModalResult(ui::mrCancel);
    });
    // The cost table window is modal and runs inside this click, so its screenshot is taken by the
    // handler queued above.
    f->btTabelaCusto->Click();
    f->BtDesistir->Click();
    for (auto [item, arquivo] : {std::pair{"Demonstrativo1", "FormSelecaoDemonstrativoTransformacao"},
                                 {"Porperodo9", "FormTransformacaoPeriodoSelecao"}}) {
        menu->Item(item)->Click();
        ui::Application().ProcessMessages();
        // The two period windows are of different classes, so each is taken as the active form
        // right after its menu item is clicked.
        ui::TCustomForm* r = ui::Screen().ActiveForm();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(ui::qt::SaveScreenshot(*r, saida + "/" + arquivo + ".png"));
    }
}
#endif

}  // namespace
