// The supplier list and the cost detail windows of the product register.
#include "business/products/JanelasProduto.h"

#include "business/products/HistoricoPrecosForm.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosModuloTeste.h"
#include "common/Usuario.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace {

// The database, the dialog recorder and the module factory used in these tests come from the base
// fixture; this class adds no set-up of its own.
class JanelasProduto : public teste::TesteModuloProdutos {};

// One supplier gets two purchases, one other entry and one order of the same product, so that each
// total of the list has its own source. The expected line is then traced by hand: 10 + 30 = 40
// bought, 100 + 200 = 300 paid, 300 / 40 = 7,5 on average.
TEST_F(JanelasProduto, TheSupplierListSumsPurchasesOtherEntriesAndOrders) {
    // The product is written with "matching" and the old purchases and supplier codes are deleted
    // first, so the test can run again on the same database without doubling its sums.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO) values ('LF-1', 'PRODUTO LISTADO', 1, 'UN', 1, 7001) matching (CODIGO)",
                   "delete from COMPRAS where NUMPEDIDO between 980001 and 980004",
                   "delete from PRODUTOS_FORNECEDORES where PRODUTO = 'LF-1'",
                   "insert into PRODUTOS_FORNECEDORES (FORNECEDOR, CODIGO, PRODUTO) values (7001, 'ABC-9', 'LF-1')"});
    // The amount is text because it is pasted into the insert, where it fills both VALORTOTAL and
    // VALOR_CONTABIL; the list sums the second of these.
    struct TEntrada {
        int numero;
        const char *tipo, *data;
        int quant;
        const char* valor;
    };
    // CP counts as a purchase and PC as an order. BB is in none of the lists the query names, so
    // its quantity goes to the other entries.
    for (const TEntrada& e : {TEntrada{980001, "CP", "2026-03-01", 10, "100"}, {980002, "CP", "2026-05-01", 30, "200"},
                              {980003, "BB", "2026-06-01", 2, "0"}, {980004, "PC", "2026-09-01", 5, "50"}})
        Executar(*bd, {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA) values (" +
                           std::to_string(e.numero) + ", '" + e.tipo + "', 7001, '" + e.data + "', '" + e.data + "')",
                       "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL, "
                       "VALOR_CONTABIL) values (" +
                           std::to_string(e.numero) + ", 1, 'LF-1', " + std::to_string(e.quant) + ", 'UN', 1, " +
                           e.valor + ", " + e.valor + ")"});
    auto dm = ModuloProdutos();
    ASSERT_TRUE(dm->Localizar("CODIGO", "LF-1"));
    std::string linha;
    // The handler has to be registered before MostrarFornecedores, because it runs while that call
    // shows the window. It copies the row into a string, which is compared after the window has
    // closed.
    dialogs->ExpectModal("FormListaFornecedoresProduto", [&](ui::TCustomForm& f) {
        auto& l = static_cast<TFormListaFornecedoresProduto&>(f);
        EXPECT_EQ(l.lbProduto->Caption(), "LF-1 - PRODUTO LISTADO");
        db::TDataSet& q = dm->qryListaFornecedores;
        for (const char* c : {"FORNECEDOR", "COMPRAS", "QUANT_COMPRA", "CUSTO_COMPRA", "CUSTO_MEDIO", "QUANT_ENTRADA",
                              "QUANT_PEDIDO", "CODIGO_FORNECEDOR"})
            linha += rtl::Trim(q.FieldByName(c)->AsString()) + "|";
        // The last purchase is 01/05/2026, the later of the two CP entries; the later BB and PC
        // dates must not count.
        linha += rtl::DateToStr(q.FieldByName("ULTIMA_COMPRA")->AsDateTime());
        f.SetModalResult(ui::mrOk);
    });
    dm->MostrarFornecedores();
    EXPECT_EQ(linha, "7001|2|40|300|7,5|2|5|ABC-9|01/05/2026");
}

// The sale-price history per price table with the costs of each moment and
// their margins; a user who may not see costs gets the sale view, masked.
TEST_F(JanelasProduto, ThePriceHistoryShowsEachPriceWithTheMarginsOfItsMoment) {
    // The first cost holds from 10 January and the second from 10 February. The second is later
    // than each price inserted below, so a 100 in the cost column would mean the query took a cost
    // from the future.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO) values ('HP-1', 'PRODUTO COM PRECOS', 1, 'UN', 1, 7001) matching (CODIGO)",
                   "delete from HISTORICO_VENDA where PRODUTO = 'HP-1'",
                   "delete from HISTORICO_CUSTO where PRODUTO = 'HP-1'",
                   "insert into HISTORICO_CUSTO (ID, PRODUTO, DATA_HORA, PCUSTOG, CUSTO_VARIAVEL) values "
                   "(gen_id(GEN_HISTORICO_CUSTO_ID, 1), 'HP-1', '2026-01-10 10:00', 80, 5)",
                   "insert into HISTORICO_CUSTO (ID, PRODUTO, DATA_HORA, PCUSTOG, CUSTO_VARIAVEL) values "
                   "(gen_id(GEN_HISTORICO_CUSTO_ID, 1), 'HP-1', '2026-02-10 10:00', 100, 0)"});
    struct TPreco {
        const char* data;
        int tabela;
        const char* valor;
    };
    // The first price is older than any cost, the second falls under the first cost, and the third
    // belongs to price table 1, so it must appear only after that table is chosen.
    for (const TPreco& p : {TPreco{"2026-01-05 08:00", 0, "90"}, {"2026-01-20 08:00", 0, "100"},
                            {"2026-01-21 08:00", 1, "120"}})
        Executar(*bd, {std::string("insert into HISTORICO_VENDA (ID, PRODUTO, DATA_HORA, PRECO, UNIDADE, VALOR) "
                                   "values (gen_id(GEN_HISTORICO_VENDA_ID, 1), 'HP-1', '") +
                       p.data + "', " + std::to_string(p.tabela) + ", 'UN', " + p.valor + ")"});
    auto dm = ModuloProdutos();
    ASSERT_TRUE(dm->Localizar("CODIGO", "HP-1"));
    // Writes each row as VALOR|PCUSTOG|MLC|MLV|MLL followed by a space. It leaves the query at its
    // end, which is why First is called again before a single row is looked at.
    auto margens = [&] {
        std::string r;
        db::TDataSet& q = dm->qryHistoricoVenda;
        for (q.First(); !q.Eof(); q.Next())
            for (const char* c : {"VALOR", "PCUSTOG", "MLC", "MLV", "MLL"})
                r += q.FieldByName(c)->AsString() + (std::string(c) == "MLL" ? " " : "|");
        return r;
    };
    std::string vista, atacado;
    bool venda = false;
    dialogs->ExpectModal("FormHistoricoPrecos", [&](ui::TCustomForm& f) {
        auto& h = static_cast<TFormHistoricoPrecos&>(f);
        venda = h.rbVenda->Checked() && !h.rbCusto->Enabled() && h.grdVenda->Visible() && !h.grdCusto->Visible();
        EXPECT_EQ(h.grdVenda->Columns().Count(), 8);
        EXPECT_EQ(h.lbPrecos->Items()[0], "00000 - A VISTA");
        vista = margens();
        dm->qryHistoricoVenda.First();
        // The mask changes the displayed text alone: the string read from the same row through
        // AsString still holds the cost of 80.
        EXPECT_EQ(dm->qryHistoricoVenda.FieldByName("MLC")->DisplayText(), "*****");
        EXPECT_EQ(dm->qryHistoricoVenda.FieldByName("PCUSTOG")->DisplayText(), "*****");
        // Setting the index in code is followed by a direct call of the click handler, and the
        // margins are read again for the table chosen.
        h.lbPrecos->SetItemIndex(h.lbPrecos->Items().IndexOf("00001 - ATACADO"));
        h.lbPrecosClick(nullptr);
        atacado = margens();
        h.BitBtn1Click(nullptr);
    });
    // The rights are taken away after the module was created, when its cost formats had already
    // been set, so each open module is told to set them again before the window opens.
    Usuario.Master = 0;
    Usuario.VerPCusto = false;
    for (TDMProdutos* p : TDMProdutos::Abertos()) p->ConfigurarFormatosCusto();
    dm->MostrarHistoricoPrecos();
    EXPECT_TRUE(venda);
    // Newest first; before any cost the whole price is margin.
    EXPECT_EQ(vista, "100|80|25|20|15 90||0|100|100 ");
    // With price 120 and cost 80, MLC is 40 / 80 = 50, MLV is 40 / 120 = 33,33, and MLL takes the
    // variable cost of 5 off it, 28,33. The cash price of 100 gives 25, 20 and 15 in the same way.
    EXPECT_EQ(atacado, "120|80|50|33,33333333333333|28,33333333333333 ");
}

// Asking for CUSTO_VARIAVEL must land on the first variable cost, V.ICMS, with the breakdown in
// edit and the managerial cost locked. The focus is read inside the handler, while the window is
// still open.
TEST_F(JanelasProduto, TheCostDetailOpensOnTheFieldAskedAndOnlyForWhoSeesCosts) {
    auto dm = ModuloProdutos();
    NovoProduto(*dm, "DETALHE");
    bool focado = false;
    dialogs->ExpectModal("FormDetalhementoCustosProduto", [&](ui::TCustomForm& f) {
        auto& d = static_cast<TFormDetalhementoCustosProduto&>(f);
        focado = d.Campo("V.ICMS")->Focused();
        EXPECT_TRUE(db::InEditModes(dm->dstCustoVariavel.State())) << "the breakdowns are ready to type";
        EXPECT_TRUE(d.Campo("PCUSTOG")->ReadOnly());
        f.SetModalResult(ui::mrOk);
    });
    dm->MostrarDetalhamentoCustos("CUSTO_VARIAVEL");
    EXPECT_TRUE(focado);
    // A user who is neither master nor allowed to see costs must get an exception, and no further
    // window is expected here.
    Usuario.Master = 0;
    Usuario.VerPCusto = 0;
    EXPECT_THROW(dm->MostrarDetalhamentoCustos(""), rtl::Exception);
    // Usuario is shared by the whole program, so the master right is given back before the unsaved
    // product is dropped.
    Usuario.Master = 1;
    dm->Desistir();
}

#ifdef QUARV_TESTE_QT
class JanelasProdutoQt : public ui::qt::QtUiTest {};

// The cost detail and the supplier list as real windows: layout checked,
// screenshots kept.
TEST_F(JanelasProdutoQt, LayoutAndScreenshots) {
    // This fixture comes from the Qt test class, not from the product one, so the database and its
    // surroundings are built here.
    teste::TAmbienteProdutos ambiente;
    db::TIBDatabase& bd = ambiente.bd;
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA, PVISTA) values ('JAN-2', 'PRODUTO DAS JANELAS', 1, 'UN', 1, 7001, 10, 15) "
                  "matching (CODIGO)"});
    auto* dm = ui::New<TDMProdutos>(nullptr, &bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "JAN-2"));
    // The product goes into edit first, since the cost window puts the breakdown rows in edit as
    // it is created.
    dm->Alterar();
    dm->qryListaFornecedores.ParamByName("PRODUTO")->SetAsString("JAN-2");
    dm->qryListaFornecedores.Open();
    ui::TForm* janelas[] = {new TFormDetalhementoCustosProduto(nullptr, *dm),
                            new TFormListaFornecedoresProduto(nullptr, *dm)};
    for (ui::TForm* f : janelas) {
        f->Show();
        // Pending events are handled first, so that the window has been laid out and painted when
        // the picture is taken.
        ui::Application().ProcessMessages();
        const std::string arquivo = OutputDir() + "/" + f->Name() + ".png";
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
        EXPECT_TRUE(std::filesystem::exists(arquivo));
        ui::Free(f);
    }
    // The windows, which hold a reference to the module, are already freed. The edit is abandoned
    // next and the module, created without an owner, is freed last.
    dm->Desistir();
    ui::Free(dm);
}
#endif

}  // namespace
