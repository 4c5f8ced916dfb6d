/*
 * Checks the purchase entry from the pure arithmetic up to the saved rows. The first tests call
 * the apportionment and CFOP functions directly. The rest drive the purchase data module as a
 * screen would: open an entry, set header and item fields whose handlers fill other fields, adjust
 * the instalments, save, then read the tables back with SQL. They share one database connection
 * that outlives a test, so the fixture clears the purchase tables before each one, and tests that
 * change prices or settings set them again where their figures depend on them. Dialogs must be
 * announced before the call that opens them.
 */
#include "business/purchases/DadosCompras.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/CFOPEntrada.h"
#include "business/purchases/ConversaoUnidadeDialog.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "fiscal/dfe/testing/ChavesDigitadas.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

// Goes through a double, so the text is written with a decimal point, unlike the decimal comma of
// the expected strings. Up to four decimals matter here: "3.333" and "0.8333" are compared as they
// stand, not at two places.
Currency C(const char* s) { return Currency::FromDouble(rtl::TextToNumber(s)); }

// Joins the values at two decimals with single spaces, so a whole apportionment is compared in one
// string and a failure shows every share at once. An empty vector gives an empty string.
std::string Lista(const std::vector<Currency>& v) {
    std::string s;
    for (Currency c : v) s += (s.empty() ? "" : " ") + rtl::FormatFloat("0.00", c.ToDouble());
    return s;
}

TEST(RateioCompras, HeaderValuesAndRetentionsAddUpToWhatWasSpread) {
    struct Caso {
        const char* valor;
        std::vector<Currency> totais;
        const char* esperado;
    };
    // Each share is rounded to the cent and the difference is settled on one item. 10.00 over 1
    // and 2 gives 3.33 and 6.67. 0.04 over three equal items rounds to 0.01 each, 0.03 in all, so
    // the first takes the missing cent and gets 0.02. With totals that are all zero there is no
    // proportion to follow, and the first item takes the whole value.
    const Caso casos[] = {
        {"10.00", {C("1.00"), C("2.00")}, "3,33 6,67"},
        // 0.02 x 3 would be 0.06: the largest share gives the cent back.
        {"0.05", {C("1.00"), C("1.00"), C("1.00")}, "0,01 0,02 0,02"},
        {"0.04", {C("1.00"), C("1.00"), C("1.00")}, "0,02 0,01 0,01"},
        {"7.00", {Currency(), Currency()}, "7,00 0,00"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Lista(RatearValor(C(c.valor), c.totais)), c.esperado) << c.valor;

    // A tenth of each item is 3.334, 3.333 and 3.333, which round to 3.33 and add up to 9.99. The
    // missing cent goes to the first item, so the shares close at 10.00.
    EXPECT_EQ(Lista(RatearRetencao(Currency(10), Currency(100), {C("33.34"), C("33.33"), C("33.33")})),
              "3,34 3,33 3,33");
    // The exact variant keeps the digits beyond the cent: 33.33 x 10 / 100 stays 3.333 where the
    // apportioned share above is 3.33.
    EXPECT_EQ(RetencaoExata(Currency(10), Currency(100), C("33.33")), C("3.333"));
}

TEST(CFOPEntradaTeste, TheTablesOfTheSituations) {
    struct Caso {
        bool inter, st;
        int ramo, tipo, produto;
        bool combustivel;
        const char* modelo;
        int cfop;
    };
    // The first digit follows the state: product type 7 gives 1556 inside it and 2556 from another
    // one. Tax substitution changes the rest of the code, so the same product gives 1407 instead
    // of 1556. For an industry the entry type decides too: 1101 with type 1, 1111 with type 5.
    const Caso casos[] = {
        {false, false, 0, 0, 7, false, "55", 1556},   // use-and-consumption product on an order
        {false, true, 0, 0, 7, false, "55", 1407},
        {true, false, 0, 0, 0, true, "55", 2652},     // fuel from another state
        {true, false, 1, 1, 0, false, "57", 2352},    // transport document of an industry
        {false, false, 0, 0, 99, false, "55", 1949},
        {false, false, 1, 1, 0, false, "55", 1101},   // industry buys for production
        {false, false, 1, 5, 0, false, "55", 1111},
        {false, false, 2, 5, 0, false, "55", 1113},
        {true, false, 0, 10, 7, false, "55", 2556},   // drafts from another state
        {false, false, 0, 4, 3, false, "55", 1917},
    };
    for (const Caso& c : casos) {
        TSituacaoCFOPEntrada s;
        s.Interestadual = c.inter;
        s.SubstituicaoTributaria = c.st;
        s.RamoAtividade = c.ramo;
        s.TipoEntrada = c.tipo;
        s.TipoProduto = c.produto;
        s.Combustivel = c.combustivel;
        s.Modelo = c.modelo;
        // The message names entry type, product type and model, since the loop would otherwise not
        // tell which row of the table failed.
        EXPECT_EQ(SugerirCFOPEntrada(s), c.cfop) << c.tipo << "/" << c.produto << "/" << c.modelo;
    }
    // The last two digits decide: 60 counts as substitution and 90 does not, though both are valid
    // codes for an entry.
    EXPECT_TRUE(CSTSubstituicao("060"));
    EXPECT_FALSE(CSTSubstituicao("090"));
    EXPECT_TRUE(CSTICMSEntradaValido("090"));
    // A letter is refused in either part of the code, the two digits of the tax situation here and
    // the digit of origin in the next line.
    EXPECT_FALSE(CSTICMSEntradaValido("0AB"));
    EXPECT_FALSE(CSTICMSEntradaValido("X00"));
    auto l = ListaCSTICMS();
    // Nine origins, 0 to 8, times fifteen tax situations make 135 rows, ordered by origin, so the
    // last one is origin 8 with situation 90. The count is asserted first because index 134 is
    // read below.
    ASSERT_EQ(l->Count(), 135);
    EXPECT_EQ((*l)[0], "000 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8 - Tributada integralmente");
    EXPECT_EQ((*l)[134].substr(0, 6), "890 - ");
}

// Holds a fresh purchase module per test over the connection of the base fixture. Products and
// people stay in the database from one test to the next, while purchases, payables, payments and
// supplier codes start from a known state each time.
class Compras : public teste::TesteProdutos {
protected:
    void SetUp() override {
        TesteProdutos::SetUp();
        // Static, so the plain inserts run once per process: the rows outlive the test, and
        // inserting the same codes again for the next one would collide with them. 7002 is put in
        // PESSOAS alone, which makes it a person who is not a supplier.
        static bool feito = false;
        if (!feito) {
            feito = true;
            Executar(*bd, {"insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                           "PCOMPRA, SITUACAO, TIPO) values ('P1', 'PARAFUSO', 1, 'UN', 1, 7001, 2, 'A', 0)",
                           "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                           "PCOMPRA, SITUACAO, TIPO, FRACIONADO) values ('P2', 'PORCA', 1, 'UN', 1, 7001, 1, 'A', 0, 'N')",
                           "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7002, 'SO PESSOA', 0)"});
        }
        // Payments go before the payables they point to by ID, and payables before the purchases
        // they carry in COMPRA. The supplier codes are emptied as well because saving a purchase
        // can add to them. What remains is the one code CX-PORCA, a box of twelve P2. The
        // parameters are written before the module is created.
        Executar(*bd, {"delete from PAGAMENTOS", "delete from PAGAR", "delete from COMPRAS",
                       "delete from PRODUTOS_FORNECEDORES",
                       "insert into PRODUTOS_FORNECEDORES (FORNECEDOR, CODIGO, PRODUTO, UNIDADE, FATOR_UNIDADE) "
                       "values (7001, 'CX-PORCA', 'P2', 'CX', 12)",
                       "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'S', ATUITEXC = 'N'"});
        dm = teste::NovoModulo<TDMCompras>(*bd);
    }
    void TearDown() override {
        // The module works on the base fixture's connection, so it has to go before the base is
        // torn down.
        dm.reset();
        TesteProdutos::TearDown();
    }
    // These three shortcuts reach a field of the header, of the items and of the instalments. The
    // last two act on the current row, so a test moves to the row with First, Last or Append
    // before it uses them.
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& I(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    db::TField& P(const char* c) { return *dm->dstParcelamento.FieldByName(c); }
    // A numeric column read this way comes with a decimal comma, as in "0,8333", while a number
    // that the SQL itself joins to a text keeps the server's point, as in "14.3400". The expected
    // strings below differ for that reason.
    std::string Texto(const std::string& sql) { return teste::Valor(*bd, sql); }
    std::string Estoque(const char* p) {
        return Texto(std::string("select cast(ESTOQUEC as numeric(18,2)) from PRODUTOS where CODIGO = '") + p + "'");
    }

    // A purchase of 10 P1 at 2.00 and 2 boxes of P2 (by the supplier's code)
    // at 10.00 the box, with a freight of 3.00 spread over them.
    void NovaCompra() {
        dm->Novo();
        T("FORNECEDOR").SetAsInteger(7001);
        T("NOTAFISCAL").SetAsInteger(4567);
        T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
        dm->TabelaDetalhe.Append();
        // Setting the product brings its purchase price, 2.00 for P1, so the quantity of 10 alone
        // makes the item worth 20.00.
        I("PRODUTO").SetAsString("P1");
        I("QUANT").SetAsFloat(10);
        dm->TabelaDetalhe.Post();
        dm->TabelaDetalhe.Append();
        // The supplier must already be set, because the code is looked up among that supplier's
        // codes. It brings the product, the unit and the factor in one step.
        I("COD_ITEM").SetAsString("CX-PORCA");
        EXPECT_EQ(I("PRODUTO").AsString(), "P2");
        EXPECT_EQ(I("UNIDADE").AsString(), "CX");
        EXPECT_DOUBLE_EQ(I("FATOR_CONVERSAO").AsFloat(), 12);
        // The product's price of 1.00 per unit times 12. This needs PCOMPRA of P2 to be 1, and a
        // saved purchase of this kind leaves it at 0.8333, so a test running after such a save
        // puts the price back before calling this method.
        EXPECT_EQ(I("VALORUNIT").AsCurrency(), Currency(12)) << "the purchase price brought to the box";
        I("QUANT").SetAsFloat(2);
        I("VALORUNIT").SetAsCurrency(Currency(10));
        dm->TabelaDetalhe.Post();
        // Set last, since the header refuses freight while there are no items. Both items are
        // worth 20.00, so each receives 1.50.
        T("FRETE").SetAsCurrency(Currency(3));
    }

    TUsuario antesCompra;
    teste::TModulo<TDMCompras> dm;
};

// One purchase goes through its whole life, and each stage starts from the rows the one before it
// left: saved with three instalments, cut to two, one of them paid at once, refused because of a
// payment, and finally deleted.
TEST_F(Compras, APurchaseRaisesStockWritesPayablesAndFollowsItsInstalments) {
    NovaCompra();
    EXPECT_EQ(T("SUBTOTAL").AsCurrency(), Currency(40));
    dm->TabelaDetalhe.First();
    EXPECT_EQ(I("VALOR_FRETE").AsCurrency(), C("1.50"));
    dm->TabelaDetalhe.Last();
    EXPECT_EQ(I("VALOR_FRETE").AsCurrency(), C("1.50"));
    // With this flag the freight enters the note's total: 40.00 of goods plus 3.00 makes 43.00.
    T("AD_FRT_TNOTA").SetAsString("S");
    EXPECT_EQ(T("TOTALNOTA").AsCurrency(), Currency(43));
    EXPECT_EQ(T("TOTALGERAL").AsCurrency(), Currency(43));

    // Three instalments, 30 days apart, from 10 January 2027: 9 February and 11 March follow, as
    // that February has 28 days. A third of 43.00 is 14.33, the three add up to 42.99, and the
    // first takes the remaining cent.
    dm->GerarParcelas(5, 3, "", "", "COMPRAS", 7001, 30, rtl::EncodeDate(2027, 1, 10));
    ASSERT_EQ(dm->dstParcelamento.RecordCount(), 3);
    std::string valores;
    for (dm->dstParcelamento.First(); !dm->dstParcelamento.Eof(); dm->dstParcelamento.Next())
        valores += rtl::FormatFloat("0.00", P("VALOR").AsCurrency().ToDouble()) + "@" +
                   rtl::FormatDateTime("dd/mm", P("DATAVENCTO").AsDateTime()) + " ";
    EXPECT_EQ(valores, "14,34@10/01 14,33@09/02 14,33@11/03 ");
    // Read before the save, so the checks below compare differences and don't depend on the stock
    // the product already had.
    const std::string estoqueP1 = Estoque("P1"), estoqueP2 = Estoque("P2");
    ASSERT_TRUE(dm->Gravar());
    const std::string numero = T("NUMPEDIDO").AsString();
    // The items after the save (what the database filled read into them)
    // are the stored rows, as the items opened again show them.
    auto itens = [&] {
        std::string r;
        db::TDataSet& d = dm->TabelaDetalhe;
        for (d.First(); !d.Eof(); d.Next())
            for (int i = 0; i < d.Fields().Count(); ++i) r += d.Fields()[i]->AsString() + "|";
        return r;
    };
    EXPECT_FALSE(dm->TabelaDetalhe.UpdatesPending());
    // Taken before AbrirItens, so the comparison sets the rows held after the save against a new
    // read of the database.
    const std::string aposGravar = itens();
    dm->AbrirItens();
    EXPECT_EQ(itens(), aposGravar);

    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'COMPRAS' and TIPO = 'I'"), "1");
    // The inner select orders the rows before list() joins them, which keeps the instalments in
    // sequence. The history pads both numbers to seven digits, so purchase 12 would read "PED.
    // 0000012". The padding built here works for numbers of up to seven digits.
    EXPECT_EQ(Texto("select list(HISTORICO || '|' || VALOR, ';') from (select * from PAGAR where COMPRA = " + numero +
                    " order by PARCELA)"),
              "PED. " + std::string(7 - numero.size(), '0') + numero + ", NF 0004567, 1/3|14.3400;PED. " +
                  std::string(7 - numero.size(), '0') + numero + ", NF 0004567, 2/3|14.3300;PED. " +
                  std::string(7 - numero.size(), '0') + numero + ", NF 0004567, 3/3|14.3300");
    // The item rows carry the type of the entry, CP for an ordinary purchase.
    EXPECT_EQ(Texto("select count(*) from ITCOMPRA where TIPO = 'CP' and NUMPEDIDO = " + numero), "2");
    EXPECT_EQ(rtl::StrToFloat(Estoque("P1")) - rtl::StrToFloat(estoqueP1), 10);
    EXPECT_EQ(rtl::StrToFloat(Estoque("P2")) - rtl::StrToFloat(estoqueP2), 24) << "two boxes of twelve, in the product's unit";
    EXPECT_EQ(Texto("select PCOMPRA from PRODUTOS where CODIGO = 'P2'"), "0,8333") << "10.00 the box of 12";
    EXPECT_EQ(Texto("select FORNECEDOR_CUSTO from PRODUTOS where CODIGO = 'P1'"), "7001");

    // The third instalment removed: its payable goes, the others are renumbered.
    dm->Alterar();
    dm->dstParcelamento.Last();
    dm->ExcluirParcela();
    // The total stays at 43.00, so once an instalment is gone the others must make up for it:
    // 28.67 plus 14.33. Without this edit the save would be refused for the difference.
    dm->dstParcelamento.First();
    dm->dstParcelamento.Edit();
    P("VALOR").SetAsCurrency(C("28.67"));
    dm->dstParcelamento.Post();
    ASSERT_TRUE(dm->Gravar());
    // The history up to the instalment mark, "PED. 0000000, NF 0000000, ", has 26 characters, so
    // position 27 starts at "1/2". This shows both the renumbering and the new count.
    EXPECT_EQ(Texto("select list(PARCELA || ':' || substring(HISTORICO from 27) || '|' || VALOR, ';') from (select * "
                    "from PAGAR where COMPRA = " + numero + " order by PARCELA)"),
              "1:1/2|28.6700;2:2/2|14.3300");

    // An instalment paid at once makes no payable.
    dm->Alterar();
    dm->dstParcelamento.Last();
    dm->dstParcelamento.Edit();
    // Choosing form 1 fills TIPO and CONTA through the field's handler, before the row is posted.
    // Form 5, used when the instalments were generated, is the one that led to payables.
    P("FORMA_PAGAMENTO").SetAsInteger(1);
    EXPECT_EQ(P("TIPO").AsInteger(), 0);
    EXPECT_EQ(P("CONTA").AsInteger(), 99999);
    dm->dstParcelamento.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select list(PARCELA) from PAGAR where COMPRA = " + numero), "1");
    EXPECT_EQ(dm->GetTipoPagamento(), 1);

    // A paid payable is neither rewritten nor removed.
    const std::string id = Texto("select ID from PAGAR where COMPRA = " + numero);
    Executar(*bd, {"insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values (" + id +
                   ", 1, current_date, 5, 99999)"});
    dm->Alterar();
    // A harmless header change made along with the forbidden one. Finding it empty afterwards
    // shows that the refusal undid the whole save and not just the instalments.
    T("OBSERVACOES").SetAsString("NAO DEVE FICAR");
    dm->dstParcelamento.First();
    dm->ExcluirParcela();
    dm->dstParcelamento.First();
    dm->dstParcelamento.Edit();
    // The remaining instalment is raised to the full 43.00, so the check of totals passes and the
    // refusal can come only from the payment.
    P("VALOR").SetAsCurrency(Currency(43));
    dm->dstParcelamento.Post();
    // Announced before Gravar because the message appears during that call. The text is a part of
    // the message, and the second argument is the button the test presses.
    dialogs->ExpectMessage("já tem pagamentos e não pode ser excluída", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();
    EXPECT_EQ(Texto("select count(*) from PAGAR where COMPRA = " + numero), "1");
    EXPECT_EQ(Texto("select count(*) from PCCOMPRA where NUMPEDIDO = " + numero), "2");
    EXPECT_EQ(Texto("select coalesce(OBSERVACOES, '') from COMPRAS where NUMPEDIDO = " + numero), "");

    // Deleting the entry is refused while a payable has payments; without
    // them its payables and its stock go with it.
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", numero));
    dialogs->ExpectMessage("já tem pagamentos e não pode ser excluída", ui::mrOk);
    EXPECT_FALSE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from COMPRAS where NUMPEDIDO = " + numero), "1");
    Executar(*bd, {"delete from PAGAMENTOS"});
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from PAGAR where COMPRA = " + numero), "0");
    // The stock is compared as text with what it was before the first save: deleting takes back
    // the 10 units of P1 and the 24 of P2, no more and no less.
    EXPECT_EQ(Estoque("P1"), estoqueP1);
    EXPECT_EQ(Estoque("P2"), estoqueP2);
}

// The spread leaves the first item current with its own snapshot: an edit
// of it moves the header by that item's difference.
TEST_F(Compras, AnItemEditedAfterASpreadMovesTheHeaderByItsOwnDifference) {
    // An earlier save may have left 0.8333 here, and NovaCompra expects the box to come at 12
    // times 1.00.
    Executar(*bd, {"update PRODUTOS set PCOMPRA = 1 where CODIGO = 'P2'"});
    NovaCompra();
    ASSERT_EQ(I("PRODUTO").AsString(), "P1");
    // The header adds up quantities as they were entered: 10 units and 2 boxes make 12, not 34.
    EXPECT_DOUBLE_EQ(T("TOTAL_QTD").AsFloat(), 12);
    dm->TabelaDetalhe.Edit();
    I("QUANT").SetAsFloat(15);
    dm->TabelaDetalhe.Post();
    // Five more of P1 move the quantity from 12 to 17 and the subtotal from 40.00 to 50.00. Had
    // the snapshot been that of the last item spread, the difference would have been taken from 2
    // and not from 10. The freight typed in the header stays at 3.00.
    EXPECT_DOUBLE_EQ(T("TOTAL_QTD").AsFloat(), 17);
    EXPECT_EQ(T("SUBTOTAL").AsCurrency(), Currency(50));
    EXPECT_EQ(T("FRETE").AsCurrency(), Currency(3));
}

// The price update and the supplier check stay prepared on the connection;
// once it was closed and opened again, a save prepares them anew.
TEST_F(Compras, ASaveAfterAReconnectionStillUpdatesPrices) {
    for (int vez = 0; vez < 2; ++vez) {
        // The price goes back to 1 in each round, so the 0.8333 found after the second save can
        // only come from that save.
        Executar(*bd, {"delete from PAGAR", "delete from COMPRAS", "update PRODUTOS set PCOMPRA = 1 where CODIGO = 'P2'"});
        NovaCompra();
        // A new entry already has one instalment, without a value. It takes 40.00 and not 43.00
        // because the freight has not been added to the note's total here.
        dm->dstParcelamento.First();
        dm->dstParcelamento.Edit();
        P("VALOR").SetAsCurrency(Currency(40));
        dm->dstParcelamento.Post();
        ASSERT_TRUE(dm->Gravar()) << vez;
        EXPECT_EQ(Texto("select PCOMPRA from PRODUTOS where CODIGO = 'P2'"), "0,8333") << vez;
        EXPECT_EQ(Texto("select count(*) from PRODUTOS_FORNECEDORES where CODIGO = 'CX-PORCA'"), "1") << vez;
        // The module is released before the connection closes and a new one is created once it is
        // open again, so no data set of the old module is alive in between.
        dm.reset();
        bd->Close();
        bd->Open();
        dm = teste::NovoModulo<TDMCompras>(*bd);
    }
}

// Ten cans typed by hand at 100,00 with IPI of 5,00, ST of 12,00 and
// freight of 5,00 each: the item typed with ST takes the CST of ICMS charged
// by substitution (its CFOP follows), and the save costs the product as the
// update from an NF-e item does: the freight and the taxes per unit in its
// replacement cost (122,00 when the credits are not deducted from it; less
// the item's credits, on their bases, when they are), each part in its
// detail. What the shop recovers: no ICMS of an item under ST; the IPI only
// for an industry under the normal regime, a retailer's IPI staying in its
// cost.
TEST_F(Compras, AHandTypedPurchaseCostsItsProductAsAnNFeItemDoes) {
    // The product's cost as the other tests have it, put back at the end.
    const std::string antes = Texto("select 'update PRODUTOS set PCOMPRA = ' || coalesce(PCOMPRA, 0) || ', FRETE = ' || "
                                    "coalesce(FRETE, 0) || ', IMPOSTOS = ' || coalesce(IMPOSTOS, 0) || ', OUTROS = ' || "
                                    "coalesce(OUTROS, 0) || ', DESCONTO = ' || coalesce(DESCONTO, 0) || "
                                    "' where CODIGO = ''P1''' from PRODUTOS where CODIGO = 'P1'");
    // Restores in its destructor because a failed ASSERT returns from the test at once and would
    // skip any clean-up written at the end.
    struct TRestaurar {
        db::TIBDatabase& bd;
        std::string sql;
        ~TRestaurar() {
            Executar(bd, {sql, "delete from PRODUTO_CUSTO_AQUISICAO",
                          "delete from CONFIGURACAO where NOME = 'parametros.descontar_cred_impostos_custo_rep'",
                          "update PARAMETROS set RAMOCOML = '" + ramo + "' where EMPRESA = 1"});
        }
        // Third in the brace initialiser below, which follows the order of declaration:
        // connection, statement, line of business.
        std::string ramo;
    } restaurar{*bd, antes, Texto("select coalesce(RAMOCOML, '') from PARAMETROS where EMPRESA = 1")};
    int nota = 4600;
    // Four rounds: a retailer (V) and an industry (I), each without and with the credits deducted
    // from the replacement cost.
    for (const char* ramo : {"V", "I"})
    for (const bool descontar : {false, true}) {
        SCOPED_TRACE(std::string(ramo) + (descontar ? ", credits deducted" : ""));
        const bool industria = std::string(ramo) == "I";
        // Starts the round without purchases or cost details and writes the setting and the line
        // of business it runs under. The setting's row is inserted or updated by name, so it
        // doesn't matter whether it already exists.
        Executar(*bd, {"delete from PAGAR", "delete from COMPRAS", "delete from PRODUTO_CUSTO_AQUISICAO",
                       std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                   "('parametros.descontar_cred_impostos_custo_rep', 1, '") +
                           (descontar ? "1" : "0") + "') matching (NOME)",
                       std::string("update PARAMETROS set RAMOCOML = '") + ramo + "' where EMPRESA = 1"});
        dm->Novo();
        T("FORNECEDOR").SetAsInteger(7001);
        T("NOTAFISCAL").SetAsInteger(++nota);
        T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
        dm->TabelaDetalhe.Append();
        I("PRODUTO").SetAsString("P1");
        I("QUANT").SetAsFloat(10);
        I("VALORUNIT").SetAsCurrency(Currency(100));
        // Typed as fully taxed on purpose: the substitution value entered below is what has to
        // turn it into 060.
        I("CST_ICMS").SetAsString("000");
        // IPI holds the rate and VALOR_IPI the amount: 5% of 1000.00 is 50.00, or 5.00 per can.
        // The substitution of 120.00 and the freight of 50.00 come to 12.00 and 5.00 per can.
        I("BASECALC_IPI").SetAsCurrency(Currency(1000));
        I("IPI").SetAsFloat(5);
        I("VALOR_IPI").SetAsCurrency(Currency(50));
        I("BASECALC_ICMS_ST").SetAsCurrency(Currency(1220));
        I("VALOR_ICMS_ST").SetAsCurrency(Currency(120));
        I("VALOR_FRETE").SetAsCurrency(Currency(50));
        dm->TabelaDetalhe.Post();
        // Read after the post, with the new item still current. The remainder by 1000 drops the
        // digit that tells the sender's state, so 1403 and 2403 both count as 403.
        EXPECT_EQ(I("CST_ICMS").AsString(), "060");
        // Bought for resale, or by an industry for its production.
        EXPECT_EQ(I("CFOP").AsInteger() % 1000, industria ? 401 : 403) << I("CFOP").AsInteger();
        // A single instalment for the whole total, so the check of totals in the save passes.
        dm->GerarParcelas(1, 1, "", "", "COMPRAS", 0, 0, rtl::Date());
        ASSERT_TRUE(dm->Gravar());
        // The reference: the parts per unit, the credits of the item's rates
        // on their bases (a base of 0 is the item's gross value): no ICMS
        // under ST, the IPI of an industry alone.
        auto n = [&](const char* c) {
            return std::stod(Texto(std::string("select cast(coalesce(") + c +
                                   ", 0) as double precision) from ITCOMPRA where NUMPEDIDO = " + T("NUMPEDIDO").AsString()));
        };
        // Goods plus freight, insurance, expenses and other charges, less the discount: 1000 + 50
        // gives 1050 here when the others are zero.
        const double bruto = n("VALORTOTAL") + n("VALOR_FRETE") + n("VALOR_SEGURO") + n("VALOR_DESPESAS") +
                             n("VALOR_OUTROS") - n("VDESCONTO");
        double creditos = 0;
        // The IPI counts only for the industry: 5% of 1000 is 50, or 5.00 per can. PIS and COFINS
        // follow the rates the item was saved with, so the reference holds whether or not the item
        // received any.
        for (const auto& [taxa, base] : {std::pair{"IPI", "BASECALC_IPI"}, std::pair{"PIS", "BASECALC_PIS"},
                                         std::pair{"COFINS", "BASECALC_COFINS"}})
            if (industria || std::string(taxa) != "IPI") creditos += n(taxa) * (n(base) == 0 ? bruto : n(base)) / 100;
        // 17 is the 5.00 of IPI plus the 12.00 of substitution per can; the credits are for the
        // whole item, hence the division by its ten cans. With the IPI credit alone the taxes drop
        // to 12.
        const double impostos = 17 - (descontar ? creditos / 10 : 0);
        const auto produto = [&](const char* c) {
            return std::stod(Texto(std::string("select cast(") + c + " as double precision) from PRODUTOS where CODIGO = 'P1'"));
        };
        EXPECT_NEAR(produto("PCOMPRA"), 100, 1e-9);
        EXPECT_NEAR(produto("FRETE"), 5, 1e-9);
        // The tolerance is half of the fourth decimal, which allows for a stored value rounded to
        // four places.
        EXPECT_NEAR(produto("IMPOSTOS"), impostos, 0.00005);
        EXPECT_NEAR(produto("PCUSTOR"), 105 + impostos, 0.00005);
        if (!descontar) {
            EXPECT_NEAR(produto("PCUSTOR"), 122, 1e-9);
        }
        // The IPI credit is recorded for the industry in both rounds, whether or not it is
        // deducted from the cost: the setting changes PCUSTOR, not this detail.
        EXPECT_EQ(Texto("select ICMS_ST || '|' || IPI || '|' || FRETE || '|' || IPI_CRED from PRODUTO_CUSTO_AQUISICAO "
                        "where CODIGO = 'P1'"),
                  industria ? "12.0000|5.0000|5.0000|5.0000" : "12.0000|5.0000|5.0000|0.0000");
        EXPECT_EQ(Texto("select ICMS_CRED from PRODUTO_CUSTO_AQUISICAO where CODIGO = 'P1'"), "0");
        // Each round ends with a new module, so nothing held by this one is carried into the next.
        dm.reset();
        dm = teste::NovoModulo<TDMCompras>(*bd);
    }
}

TEST_F(Compras, InstalmentsThatMissTheTotalAreRefusedAndNothingIsWritten) {
    struct Caso {
        const char* total;
        int n;
        const char* esperado;
    };
    // The shares are cut at the cent, not rounded, and the first instalment takes the rest. A
    // third of 0.02 is 0.0067, which gives 0.00 for the others and 0.02 for the first. Rounding
    // would have made 0.01 each, more than the total. 0.87 divides evenly, so nothing is left
    // over.
    for (const Caso& c : {Caso{"100.00", 3, "33,34 33,33 33,33"}, Caso{"0.87", 3, "0,29 0,29 0,29"},
                          Caso{"0.02", 3, "0,02 0,00 0,00"}}) {
        dm->Novo();
        T("FORNECEDOR").SetAsInteger(7001);
        dm->TabelaDetalhe.Append();
        I("PRODUTO").SetAsString("P1");
        I("QUANT").SetAsFloat(1);
        I("VALORTOTAL").SetAsCurrency(C(c.total));
        dm->TabelaDetalhe.Post();
        dm->GerarParcelas(5, c.n, "", "", "COMPRAS", 7001, 30, rtl::Date());
        std::vector<Currency> v;
        for (dm->dstParcelamento.First(); !dm->dstParcelamento.Eof(); dm->dstParcelamento.Next())
            v.push_back(P("VALOR").AsCurrency());
        EXPECT_EQ(Lista(v), c.esperado);
        // Each case is discarded without saving, so the table counts at the end of the test can be
        // zero.
        dm->Desistir();
    }

    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dm->TabelaDetalhe.Append();
    I("PRODUTO").SetAsString("P1");
    I("QUANT").SetAsFloat(1);
    I("VALORTOTAL").SetAsCurrency(Currency(100));
    dm->TabelaDetalhe.Post();
    dm->dstParcelamento.First();
    EXPECT_EQ(P("VALOR").AsCurrency(), Currency()) << "the first instalment was made before the items";
    dm->dstParcelamento.Edit();
    P("FORMA_PAGAMENTO").SetAsInteger(5);
    // One cent short of the 100.00 of the item, the smallest difference the check can meet in
    // cents.
    P("VALOR").SetAsCurrency(C("99.99"));
    dm->dstParcelamento.Post();
    dialogs->ExpectMessage(
        "Valor total do parcelamento não confere com total da nota!\r\rTotal da Nota: R$ 100,00\rTotal das Parcelas: "
        "R$ 99,99",
        ui::mrOk);
    // Refusal is reported by the return value after the message and raises nothing here. The entry
    // remains open for correction until it is cancelled.
    EXPECT_FALSE(dm->Gravar());
    EXPECT_TRUE(dm->GravacaoCancelada());
    EXPECT_TRUE(dm->EmEdicao()) << "the entry stays in edit";
    dm->Desistir();
    EXPECT_EQ(Texto("select count(*) from COMPRAS"), "0");
    EXPECT_EQ(Texto("select count(*) from PAGAR"), "0");
}

TEST_F(Compras, ItemRulesAndTheChecksOfTheSave) {
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    // There is nothing to spread the freight over, so the header field itself refuses the value.
    EXPECT_THROW(T("FRETE").SetAsCurrency(Currency(5)), rtl::Exception) << "no items yet";
    dm->TabelaDetalhe.Append();
    I("PRODUTO").SetAsString("P2");
    EXPECT_THROW(I("QUANT").SetAsFloat(2.5), rtl::Exception) << "P2 is not sold in fractions";
    I("QUANT").SetAsFloat(3);
    // Typing the total works out the price: 10.00 / 3 is kept as 3.3333.
    I("VALORTOTAL").SetAsCurrency(Currency(10));
    EXPECT_EQ(I("VALORUNIT").AsCurrency(), C("3.3333"));
    I("NCM").SetAsString("12345678");
    // Eight digits were accepted in the line before; four are refused as soon as they are set,
    // without waiting for the post.
    EXPECT_THROW(I("NCM").SetAsString("1234"), rtl::Exception);
    EXPECT_THROW(I("CEST").SetAsString("12345"), rtl::Exception);
    EXPECT_THROW(I("CST_ICMS").SetAsString("0AB"), rtl::Exception);
    I("VALOR_ICMS").SetAsCurrency(Currency(1));
    EXPECT_THROW(I("VALORTOTAL").SetAsCurrency(Currency(11)), rtl::Exception)
        << "tax data imported from the XML guards the total";
    // The guard stops a total typed by hand, not one that is recalculated: 4 x 3.3333 is 13.3332,
    // stored as 13.33.
    I("QUANT").SetAsFloat(4);
    EXPECT_EQ(I("VALORTOTAL").AsCurrency(), C("13.33")) << "the total still follows quantity and price";
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(T("SUBTOTAL").AsCurrency(), C("13.33"));

    // Deleting the last item takes its values off the header without the guard.
    T("FRETE").SetAsCurrency(Currency(2));
    dm->TabelaDetalhe.Delete();
    EXPECT_EQ(T("SUBTOTAL").AsCurrency(), Currency());
    EXPECT_EQ(T("FRETE").AsCurrency(), Currency());

    // An item without a product: a draft saves, a purchase does not.
    dm->TabelaDetalhe.Append();
    I("QUANT").SetAsFloat(1);
    I("UNIDADE").SetAsString("UN");
    dm->TabelaDetalhe.Post();
    // The instalment that came with the new entry is removed, so the item without a product is
    // what the save stops at. The message says item 2 because the numbering goes on after the
    // deleted item.
    dm->dstParcelamento.First();
    dm->ExcluirParcela();
    dialogs->ExpectMessage("Produto não informado [Item: 2]", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    // The same entry, untouched except for its type, now saves: the product is required by the
    // type of entry and not by the item.
    T("TIPO").SetAsString("RA");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from ITCOMPRA where PRODUTO is null and TIPO = 'RA'"), "1");
    EXPECT_EQ(Texto("select count(*) from ENTRADA_RETENCAO"), "0") << "an all-zero retention row is not stored";
}

// The access key typed into an entry is read by the keys' shared rule: the
// letters of an issuer's alphanumeric CNPJ kept, the separators left out, its
// sender, number and model taken from it; a key of no sound form is refused.
TEST_F(Compras, TheTypedKeyKeepsTheLettersOfAnAlphanumericIssuer) {
    // Two senders that differ in the kind of CNPJ, one of digits alone and one with letters, so
    // the supplier found tells whether the letters survived. The supplier rows are deleted before
    // the people they refer to.
    Executar(*bd, {"delete from FORNECEDORES where CODIGO in (7101, 7102)", "delete from PESSOAS where CODIGO in (7101, 7102)",
                   "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (7101, 'NUMERICO', 0, "
                   "'11.222.333/0001-81')",
                   "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (7102, 'ALFANUMERICO', 0, "
                   "'12.ABC.345/01DE-35')",
                   "update or insert into FORNECEDORES (CODIGO) values (7101) matching (CODIGO)",
                   "update or insert into FORNECEDORES (CODIGO) values (7102) matching (CODIGO)"});
    for (const teste::TChaveDigitada& c : teste::ChavesDigitadas(55, "NFe")) {
        SCOPED_TRACE(c.Digitada);
        dm->Novo();
        // An empty expected key marks a typed text that has to be refused. SetText goes through
        // the path of typed input, and after the refusal the field must still be empty.
        if (c.Guardada.empty()) {
            EXPECT_THROW(T("CHAVE_DFE").SetText(c.Digitada), rtl::Exception);
            EXPECT_TRUE(T("CHAVE_DFE").AsString().empty());
        } else {
            // An accepted key leads to the question about downloading the document. Answering no
            // leaves the fields to be filled from the key alone.
            dialogs->ExpectMessage("Deseja fazer o download do documento fiscal?", ui::mrNo);
            T("CHAVE_DFE").SetText(c.Digitada);
            EXPECT_EQ(T("CHAVE_DFE").AsString(), c.Guardada);
            // Only the key of the second sender contains ABC, the letters of its CNPJ. Number 79
            // and model 55 are likewise read out of the key, as nothing else in the test sets
            // them.
            EXPECT_EQ(T("FORNECEDOR").AsInteger(), c.Guardada.find("ABC") == std::string::npos ? 7101 : 7102);
            EXPECT_EQ(T("NOTAFISCAL").AsInteger(), 79);
            EXPECT_EQ(T("MODELO").AsString(), "55");
        }
        dm->Desistir();
    }
}

TEST_F(Compras, SupplierCodesAreLearnedOnlyForSuppliers) {
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dm->TabelaDetalhe.Append();
    // An unknown code is kept and leaves the product empty. Choosing the product afterwards forms
    // the link, which is stored when the purchase is saved.
    I("COD_ITEM").SetAsString("NOVO-1");
    EXPECT_TRUE(I("PRODUTO").IsNull());
    I("PRODUTO").SetAsString("P1");
    I("QUANT").SetAsFloat(1);
    dm->TabelaDetalhe.Post();
    dm->dstParcelamento.First();
    dm->dstParcelamento.Edit();
    // One unit at P1's price of 2.00. The instalment has to match or the save would be refused
    // before any code is learned.
    P("VALOR").SetAsCurrency(Currency(2));
    dm->dstParcelamento.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select PRODUTO || '|' || UNIDADE || '|' || FATOR_UNIDADE from PRODUTOS_FORNECEDORES where "
                    "FORNECEDOR = 7001 and CODIGO = 'NOVO-1'"),
              "P1|UN|1.000000000000000");

    // A person who is not a supplier: the question, and nothing learned.
    dm->Novo();
    // Answering no raises an exception and the sender is not taken. With the type BB, set next,
    // the same person is accepted and no question is expected.
    dialogs->ExpectMessage("deve ser marcado como fornecedor. Continuar?", ui::mrNo);
    EXPECT_THROW(T("FORNECEDOR").SetAsInteger(7002), rtl::Exception);
    T("TIPO").SetAsString("BB");
    T("FORNECEDOR").SetAsInteger(7002);
    dm->TabelaDetalhe.Append();
    I("COD_ITEM").SetAsString("NOVO-2");
    I("PRODUTO").SetAsString("P1");
    I("QUANT").SetAsFloat(1);
    dm->TabelaDetalhe.Post();
    EXPECT_FALSE(dm->UnidadeDivergente());
    // A second item without a supplier's code. It is the current one when RemoverVinculo is
    // called, and having no link to remove it raises.
    dm->TabelaDetalhe.Append();
    I("PRODUTO").SetAsString("P1");
    I("QUANT").SetAsFloat(1);
    dm->TabelaDetalhe.Post();
    EXPECT_THROW(dm->RemoverVinculo(), rtl::Exception) << "Item não vinculado";
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from PRODUTOS_FORNECEDORES where CODIGO = 'NOVO-2'"), "0");
    // The one row left belongs to the purchase saved in the first half of the test.
    EXPECT_EQ(Texto("select count(*) from PCCOMPRA"), "1") << "a gift keeps no instalments";
}

TEST_F(Compras, TheUnitConversionDialogTurnsBoxesIntoUnits) {
    // 2 boxes (CX, 12 units each) of P2 at 10.00, by the supplier's code.
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dm->TabelaDetalhe.Append();
    I("COD_ITEM").SetAsString("CX-PORCA");
    I("QUANT").SetAsFloat(2);
    I("VALORUNIT").SetAsCurrency(Currency(10));
    dm->TabelaDetalhe.Post();
    // Without the unit change only the factor is taken: dividing by 4 gives 0.25.
    dialogs->ExpectModal("dlgConversaoUnidade", [](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgConversaoUnidade&>(f);
        EXPECT_EQ(d.GetTipoConversao(), TTipoConversao::Multiplicar);
        EXPECT_DOUBLE_EQ(d.GetFator(), 12);
        EXPECT_DOUBLE_EQ(d.GetQuantidadeEstoque(), 24);
        EXPECT_EQ(d.lbDescricao->Caption(), "Cada CX (CAIXA) de entrada equivale a 12,00 UN (UNIDADE) de estoque");
        d.SetTipoConversao(TTipoConversao::Dividir);
        // Setting the text does not recalculate anything; FatorSaiu stands for leaving the field.
        // Dividing the 2 boxes by 4 gives 0.5 in stock.
        d.edFator->SetText("4");
        d.FatorSaiu();
        EXPECT_DOUBLE_EQ(d.GetQuantidadeEstoque(), 0.5);
        // Leaving the stock quantity as the factor gave it (rounded as shown)
        // keeps the factor typed.
        d.SetTipoConversao(TTipoConversao::Multiplicar);
        // 2 x 6.0024 is 12.0048, shown as 12,005. Working back from the shown figure would give
        // 6.0025, so the typed factor survives only because the quantity was left untouched.
        d.edFator->SetText("6.0024");
        d.FatorSaiu();
        EXPECT_EQ(d.edQuantEstoque->Text(), "12,005");
        d.QuantEstoqueSaiu();
        EXPECT_DOUBLE_EQ(d.GetFator(), 6.0024);
        d.SetTipoConversao(TTipoConversao::Dividir);
        d.edFator->SetText("4");
        d.FatorSaiu();
        d.SetModalResult(ui::mrOk);
    });
    dm->ConverterUnidadeItem();
    EXPECT_DOUBLE_EQ(I("FATOR_CONVERSAO").AsFloat(), 0.25);
    EXPECT_EQ(I("UNIDADE").AsString(), "CX");

    // A factor below 1 opens as a division; leaving the stock quantity
    // recomputes the factor; with the unit change the entry goes to units
    // at the same total.
    dialogs->ExpectModal("dlgConversaoUnidade", [](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgConversaoUnidade&>(f);
        // The 0.25 stored by the first conversion is shown as a division by 4, which is easier to
        // read than a multiplication by a fraction.
        EXPECT_EQ(d.GetTipoConversao(), TTipoConversao::Dividir);
        EXPECT_DOUBLE_EQ(d.GetFator(), 4);
        d.SetTipoConversao(TTipoConversao::Multiplicar);
        // This time the stock quantity is typed, so the factor follows it: 24 / 2 boxes is 12.
        d.edQuantEstoque->SetText("24");
        d.QuantEstoqueSaiu();
        EXPECT_DOUBLE_EQ(d.GetFator(), 12);
        EXPECT_FALSE(d.btnPesquisarUnidade->Enabled());
        // The unit can be searched for and edited only while the unit change is ticked.
        d.cbAlterarUnidade->SetChecked(true);
        EXPECT_TRUE(d.btnPesquisarUnidade->Enabled());
        EXPECT_FALSE(d.edUnidadeEstoque->ReadOnly());
        d.SetModalResult(ui::mrOk);
    });
    dm->ConverterUnidadeItem();
    // The 2 boxes become 24 units with factor 1. The total of 20.00 is what is preserved, and the
    // price is derived from it: 20.00 / 24 is 0.8333.
    EXPECT_EQ(I("UNIDADE").AsString(), "UN");
    EXPECT_DOUBLE_EQ(I("FATOR_CONVERSAO").AsFloat(), 1);
    EXPECT_DOUBLE_EQ(I("QUANT").AsFloat(), 24);
    EXPECT_EQ(I("VALORTOTAL").AsCurrency(), Currency(20));
    EXPECT_EQ(I("VALORUNIT").AsCurrency(), C("0.8333"));
    EXPECT_FALSE(dm->UnidadeDivergente());

    // A factor of 0 is refused with or without the unit change; the item stays.
    for (bool alterar : {true, false}) {
        dialogs->ExpectModal("dlgConversaoUnidade", [alterar](ui::TCustomForm& f) {
            auto& d = dynamic_cast<TdlgConversaoUnidade&>(f);
            d.edFator->SetText("0");
            d.FatorSaiu();
            d.cbAlterarUnidade->SetChecked(alterar);
            d.SetModalResult(ui::mrOk);
        });
        // Caught by hand and not with EXPECT_THROW, so that the text of the message can be checked
        // too. ADD_FAILURE reports the case where nothing was raised.
        try {
            dm->ConverterUnidadeItem();
            ADD_FAILURE() << "a factor of 0 was taken";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Fator deve ser maior que 0");
        }
        EXPECT_DOUBLE_EQ(I("QUANT").AsFloat(), 24);
        EXPECT_DOUBLE_EQ(I("FATOR_CONVERSAO").AsFloat(), 1);
    }
    dm->Desistir();
}

// The item's CST of ICMS is the entry CST of the product's rule in the
// sender's state, else the product's own; one the item refuses is shown and
// the item keeps its product. With the PIS/COFINS credit on, the credit CSTs
// take the company's rates. The retained CFEM follows the emission type.
TEST_F(Compras, TheItemTaxesFollowTheSendersStateTheCreditsAndTheEmission) {
    const std::string uf = dm->Parametros().GetUF();
    ASSERT_FALSE(uf.empty());
    // The company must be outside BA, otherwise the supplier from Bahia would share its state and
    // the cases below could not tell the two rules apart.
    ASSERT_NE(uf, "BA");
    // The CST is the origin followed by the type: rule 7361 gives 160, 7363 gives 200, and 7362
    // gives 0X0, which the item refuses. P4 has 7363 in the company's own state. Its PIS code 50
    // gives a credit and its COFINS code 99 does not.
    Executar(*bd, {"update or insert into CIDADES (CODIGO, CIDADE, UF) values (8391, 'SALVADOR', 'BA') "
                   "matching (CODIGO)",
                   "update or insert into ENDERECOS (ID, LOGRADOURO, CEP, CIDADE) values (7392, 'RUA BAIANA', "
                   "'40000-000', 8391) matching (ID)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values "
                   "(7396, 'FORNECEDOR BAIANO', 0, 7392) matching (CODIGO)",
                   "update or insert into FORNECEDORES (CODIGO) values (7396) matching (CODIGO)",
                   "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                   "(7361, '1', '1', '60', 18) matching (CODIGO)",
                   "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                   "(7362, '1', '0', 'X0', 18) matching (CODIGO)",
                   "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                   "(7363, '1', '2', '00', 18) matching (CODIGO)",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                   "PCOMPRA, SITUACAO, TIPO, PIS_CST, COFINS_CST, CEFEM) values ('P4', 'LAMPADA', 1, 'UN', 1, 7001, 3, "
                   "'A', 0, '50', '99', 2.5) matching (CODIGO)",
                   "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('P4', '" + uf +
                       "', 7363) matching (PRODUTO, UF)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.usar_credito_pis_cofins', "
                   "1, '1') matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.pis', 0, '1,65') "
                   "matching (NOME)"});
    struct Caso {
        int remetente;
        const char* tributacaoBA;
        const char* cst;
        const char* mensagem;
    };
    // A local sender gets the product's own 200, a Bahian one the 160 of its entry rule. With no
    // entry rule the result is 200 again and not 160, although the exit rule for BA is also 7361,
    // so that exit rule is not used as a fallback. The refused 0X0 leaves the item at 000.
    for (const Caso& c : {Caso{7001, "7361", "200", nullptr}, Caso{7396, "7361", "160", nullptr},
                          Caso{7396, "null", "200", nullptr}, Caso{7396, "7362", "000", "CST inválido"}}) {
        SCOPED_TRACE(std::to_string(c.remetente) + " " + c.tributacaoBA);
        Executar(*bd, {std::string("update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, TRIB_ENTRADA) "
                                   "values ('P4', 'BA', 7361, ") + c.tributacaoBA + ") matching (PRODUTO, UF)"});
        dm->Novo();
        T("FORNECEDOR").SetAsInteger(c.remetente);
        dm->TabelaDetalhe.Append();
        if (c.mensagem) dialogs->ExpectMessage(c.mensagem, ui::mrOk);
        I("PRODUTO").SetAsString("P4");
        EXPECT_EQ(I("PRODUTO").AsString(), "P4");
        EXPECT_EQ(I("CST_ICMS").AsString(), c.cst);
        EXPECT_EQ(I("PIS").AsCurrency(), C("1.65"));
        EXPECT_TRUE(I("COFINS").IsNull()) << "CST 99 gives no credit";
        dm->Desistir();
    }
    // Removed as soon as the cases end: the rest of this test expects the credit to be off, and
    // the settings would otherwise stay in the database for other tests.
    Executar(*bd, {"delete from CONFIGURACAO where NOME in ('impostos.usar_credito_pis_cofins', 'impostos.pis')"});

    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dm->TabelaDetalhe.Append();
    I("PRODUTO").SetAsString("P4");
    EXPECT_TRUE(I("PIS").IsNull()) << "the credit off";
    EXPECT_TRUE(I("CEFEM_RETIDO").IsNull()) << "a supplier's note";
    I("QUANT").SetAsFloat(1);
    I("VALORTOTAL").SetAsCurrency(Currency(100));
    dm->TabelaDetalhe.Post();
    dm->TabelaDetalhe.Append();
    I("QUANT").SetAsFloat(1);
    I("UNIDADE").SetAsString("UN");
    dm->TabelaDetalhe.Post();
    // Changing the type of the note goes through the items already posted: 2.5% of 100.00 retains
    // 2.50 on the first one, and the total of the retentions follows.
    T("TIPO_NOTA_FISCAL").SetAsInteger(0);
    dm->TabelaDetalhe.First();
    EXPECT_DOUBLE_EQ(I("CEFEM_RETIDO").AsFloat(), 2.5);
    EXPECT_EQ(I("VALOR_CFEM_RETIDO").AsCurrency(), C("2.50"));
    EXPECT_EQ(dm->RetencaoTotal, C("2.50"));
    dm->TabelaDetalhe.Last();
    EXPECT_TRUE(I("CEFEM_RETIDO").IsNull()) << "an item without a product is left alone";
    // Going back to type 1 clears the retained rate on the item and brings the total back to zero.
    T("TIPO_NOTA_FISCAL").SetAsInteger(1);
    dm->TabelaDetalhe.First();
    EXPECT_TRUE(I("CEFEM_RETIDO").IsNull());
    EXPECT_EQ(dm->RetencaoTotal, Currency());
    dm->Desistir();
}

// A new item has no factor until its product (or a conversion) gives one,
// so a unit nobody converted stops the save; emptying the product takes
// its unit and data with it.
TEST_F(Compras, ANewItemHasNoFactorUntilItsProductGivesOne) {
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dm->TabelaDetalhe.Append();
    EXPECT_DOUBLE_EQ(I("FATOR_CONVERSAO").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(I("FATOR_UNIDADE").AsFloat(), 0);
    I("PRODUTO").SetAsString("P1");
    EXPECT_DOUBLE_EQ(I("FATOR_CONVERSAO").AsFloat(), 1);
    EXPECT_DOUBLE_EQ(I("FATOR_UNIDADE").AsFloat(), 1);
    EXPECT_EQ(I("VALORUNIT").AsCurrency(), Currency(2));
    // The factor stays at 1 and does not return to the 0 of a new item, while the price goes back
    // to zero.
    I("PRODUTO").Clear();
    for (const char* c : {"UNIDADE", "DESCRICAO", "UNIDADE_PRODUTO", "NCM"}) EXPECT_TRUE(I(c).IsNull()) << c;
    EXPECT_DOUBLE_EQ(I("FATOR_UNIDADE").AsFloat(), 1);
    EXPECT_EQ(I("VALORUNIT").AsCurrency(), Currency());
    dm->Desistir();
}

// Marking or reactivating a sender needs the client-alteration level (or a
// supervisor who has it); a refused authorisation is raised once, not also
// shown.
TEST_F(Compras, ReactivatingASenderNeedsTheClientAlterationLevel) {
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7397, "
                   "'FORNECEDOR PARADO', 1) matching (CODIGO)",
                   "update or insert into FORNECEDORES (CODIGO) values (7397) matching (CODIGO)"});
    // Every other right over clients is granted, so the refusal can come only from the missing
    // alteration level.
    Usuario.Master = 0;
    Usuario.AlterarPessoa = 0;
    Usuario.AlterarOpcoesCli = Usuario.AlterarPadroesCli = true;
    dm->Novo();
    // Two dialogs in sequence: the question, answered yes, and then the form asking for someone
    // with the right, which is cancelled.
    dialogs->ExpectMessage("está inativo, deseja reativar?", ui::mrYes)
        .ExpectModal("FormAcesso", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    try {
        T("FORNECEDOR").SetAsInteger(7397);
        ADD_FAILURE() << "reactivated without the level";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Autorizador sem permissões suficientes");
    }
    // The refusal leaves no trace: the sender isn't set on the entry and the person is still
    // inactive in the database.
    EXPECT_TRUE(T("FORNECEDOR").IsNull());
    EXPECT_EQ(Texto("select SITUACAO from PESSOAS where CODIGO = 7397"), "1");

    // With the level granted only the question is expected, without the access form.
    Usuario.AlterarPessoa = 1;
    dialogs->ExpectMessage("está inativo, deseja reativar?", ui::mrYes);
    T("FORNECEDOR").SetAsInteger(7397);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "FORNECEDOR PARADO");
    // The reactivation is already in the database while the entry itself is still unsaved, so it
    // doesn't wait for the purchase to be stored.
    EXPECT_EQ(Texto("select SITUACAO from PESSOAS where CODIGO = 7397"), "0");
    dm->Desistir();
}

}  // namespace
