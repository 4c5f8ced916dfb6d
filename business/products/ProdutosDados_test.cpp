/*
 * Drives the product data module as the register form would: a product is created or changed field
 * by field, saved, and both the module's fields and the stored rows are compared with figures
 * worked out by hand. Dialogs and the supervisor's authorisation are scripted, so an expected
 * message is queued before the call that shows it. Several tests write a company setting, build
 * the module and put the setting back at once, which works because the module keeps what it read
 * when it was built. The GTIN tests talk to a local TLS server, and the tests of types,
 * references, costs and check digits call the free functions without a module.
 */
#include "business/products/ProdutosDados.h"

#include <gtest/gtest.h>
#include <fstream>
#include <algorithm>
#include "platform/rtl/Files.h"
#include "common/Parametro.h"

#include <memory>

#include "business/products/CustosProduto.h"
#include "business/products/TiposProduto.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "business/products/ProdutosModuloTeste.h"
#include "common/Usuario.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/net/Gtin.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/IniFile.h"
#include "platform/xml/testing/TestCertificates.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Fixture of the tests that need a product module. Modulo hands out a module on the test database
// and Novo starts a product that already has what a save requires, so each test sets just the
// fields it is about.
class Produtos : public teste::TesteModuloProdutos {
protected:
    // The registered authorisation is shared by the whole process, so it is cleared before the
    // base class takes down its part; one left behind would answer for the tests that follow.
    void TearDown() override {
        RegistrarAutorizacaoProdutos(nullptr);
        teste::TesteModuloProdutos::TearDown();
    }
    teste::TModulo<TDMProdutos> Modulo(bool interno = false) { return ModuloProdutos(interno); }
    static void Novo(TDMProdutos& dm, const std::string& descricao) { NovoProduto(dm, descricao); }
};

// Encodes a bitmap of the given size with nothing drawn on it as JPEG bytes at quality 60; the
// photo check depends on the dimensions alone.
std::string Jpeg(int largura, int altura) {
    ui::TBitmap b(largura, altura);
    return ui::GravarJPEG(b, 60);
}

// Follows one product through the whole chain. The order matters: costs come first, then the cash
// price, then what derives from that price (table price, unit price, promotion value), and the
// stored rows are compared after a single save.
TEST_F(Produtos, ANewProductIsSavedWithItsCostsPricesUnitsPromotionPhotoAndAuditRow) {
    auto dm = Modulo();
    Novo(*dm, "PRODUTO COMPLETO");
    db::TDataSet& t = dm->TabelaPrincipal;
    const std::string codigo = t.FieldByName("CODIGO")->AsString();
    EXPECT_FALSE(codigo.empty());
    EXPECT_EQ(t.FieldByName("FATOR_UNIDADE")->AsFloat(), 1);
    EXPECT_EQ(t.FieldByName("DESCUNIDADE")->AsString(), "UNIDADE");
    EXPECT_EQ(t.FieldByName("NOME_FORNECEDOR")->AsString(), "FORNECEDOR UM");
    // Every price table, inactive ones too, starts at 0; the user adds none.
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    // The module adds the price rows itself, one per price table, so inserting or deleting one
    // from outside ends in EAbort, which stops the operation without an error message.
    EXPECT_THROW(dm->TabelaDetalhe.Append(), rtl::EAbort);
    EXPECT_THROW(dm->TabelaDetalhe.Delete(), rtl::EAbort);

    // Each assignment recalculates the replacement cost in memory: 100 + 10 + 5 + 2 - 7 = 110. The
    // discount is the one part that is subtracted.
    for (auto [campo, valor] : {std::pair{"PCOMPRA", 100}, {"IMPOSTOS", 10}, {"FRETE", 5}, {"OUTROS", 2},
                                {"DESCONTO", 7}})
        t.FieldByName(campo)->SetAsCurrency(rtl::Currency(valor));
    EXPECT_EQ(t.FieldByName("PCUSTOR")->AsCurrency(), rtl::Currency(110));
    // The expenses are percentages of the managerial cost and not of the replacement cost, so they
    // divide: 110 / (1 - 0.12) = 125. Adding 12 % to 110 would give 123.20 instead.
    t.FieldByName("DESP_OPERACIONAIS")->SetAsFloat(10);
    t.FieldByName("OUTRAS_DESPESAS")->SetAsFloat(2);
    EXPECT_EQ(t.FieldByName("PCUSTOG")->AsCurrency(), rtl::Currency(125));
    dm->CalcularPrecoVista(60);   // markup over 125
    EXPECT_EQ(t.FieldByName("PVISTA")->AsCurrency(), rtl::Currency(200));
    EXPECT_DOUBLE_EQ(t.FieldByName("MLC")->AsFloat(), 60);
    // The two margins share the profit of 75 and differ in the base: 75 / 125 is 60 % over the
    // cost (MLC), 75 / 200 is 37.5 % of the price (MLV).
    EXPECT_DOUBLE_EQ(t.FieldByName("MLV")->AsFloat(), 37.5);
    // CalcularPrecoTabela works on the current price row, so the cursor is placed first and the
    // row posted afterwards. It too starts from the managerial cost: 125 plus 40 % is 175.
    dm->TabelaDetalhe.First();
    dm->CalcularPrecoTabela(40);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("VALOR")->AsCurrency(), rtl::Currency(175));

    dm->PrepararTributacaoEstado();
    // Choosing the exit rule in the state taxation row also brings the rule's ICMS rate, 18, into
    // the main product row.
    dm->dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsInteger(1);
    EXPECT_DOUBLE_EQ(t.FieldByName("ICMS")->AsFloat(), 18);

    dm->dstUnidades.Append();
    dm->dstUnidades.FieldByName("UNIDADE")->SetAsString("CX");
    dm->dstUnidades.FieldByName("TIPO_CODBARRA")->SetAsInteger(13);
    dm->dstUnidades.Post();
    // The factor was not typed: choosing the unit CX brought 12 from the unit register, and the
    // unit's price follows as 200 x 12 = 2400.
    EXPECT_EQ(dm->dstUnidades.FieldByName("FATOR_UNIDADE")->AsFloat(), 12);
    EXPECT_EQ(dm->dstUnidades.FieldByName("PRECO")->AsCurrency(), rtl::Currency(2400));

    dm->NovaPromocao();
    dm->dstPromocao.FieldByName("PROMG")->SetAsFloat(10);
    // Percentage and promotional value fill each other: 10 % off the cash price of 200 leaves 180.
    // PromotionLevelsDatesAndThePercentageInForce goes the opposite way.
    EXPECT_EQ(dm->dstPromocao.FieldByName("VALOR_PROMG")->AsCurrency(), rtl::Currency(180));
    dm->dstPromocao.Post();

    dm->CarregarFotoBytes(Jpeg(3000, 2000));
    ASSERT_TRUE(dm->Gravar());

    // These two read what the database worked out for the stored row. They must equal the 110 and
    // 125 shown while editing, or the user would see costs change by themselves after a save.
    EXPECT_EQ(Valor(*bd, "select PCUSTOR from PRODUTOS where CODIGO = '" + codigo + "'"), "110");
    EXPECT_EQ(Valor(*bd, "select PCUSTOG from PRODUTOS where CODIGO = '" + codigo + "'"), "125");
    EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTOS_PRECOS where PRODUTO = '" + codigo + "'"), "2");
    EXPECT_EQ(Valor(*bd, "select TRIB_ENTRADA from PRODUTOS_TRIBUTACOES where PRODUTO = '" + codigo + "'"), "1");
    EXPECT_EQ(Valor(*bd, "select FATOR_UNIDADE from PRODUTOS_UNIDADES where PRODUTO = '" + codigo + "'"), "12");
    // The kind of barcode of an additional unit is kept as a setting named by product and unit,
    // not as a column of PRODUTOS_UNIDADES, so it has to be looked up apart from the unit row.
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'produtos_unidades." + codigo +
                             ".CX.tipo_codbarra'"),
              "13");
    EXPECT_EQ(Valor(*bd, "select PROMG from PRODUTOS_PROMOCAO where CODIGO = '" + codigo + "' and NIVEL = 1"), "10");
    EXPECT_EQ(Valor(*bd, "select count(*) from HISTORICO_CUSTO where PRODUTO = '" + codigo + "'"), "1");
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'PRODUTOS' and CHAVE = '" + codigo + "'"), "1");
    // The photo is two rows: the image itself and the link from the product to it. Joining them
    // proves that the save wrote both and tied them together.
    const std::string foto = Valor(*bd, "select I.IMAGEM from IMAGEM I join FOTO_PRODUTO F on F.IMAGEM_ID = I.ID "
                                        "where F.PRODUTO = '" + codigo + "'");
    int largura = 0, altura = 0;
    ASSERT_TRUE(ui::DimensoesJPEG(foto, largura, altura));
    // The largest side is cut from 3000 to 960, a factor of 0.32, and the other side follows it:
    // 2000 x 0.32 = 640, so the proportions are kept.
    EXPECT_EQ(largura, 960);
    EXPECT_EQ(altura, 640);
    // Nothing special was asked for: no empty special rows.
    EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTO_AGROTOXICO where CODIGO = '" + codigo + "'"), "0");
    EXPECT_EQ(Valor(*bd, "select count(*) from SERVICO_ESPECIFICO where CODIGO = '" + codigo + "'"), "0");

    // Stock from scripted movements, read back by the module.
    Executar(*bd, {"insert into AJUSTE (NUMERO, DATA) values (90001, current_date)",
                   "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
                   "values (90001, 1, '" + codigo + "', 'CX', 12, 0, 2)"});
    // The movement was written behind the module's back, so the row must be read again before the
    // stock shows: 2 boxes counted against 0, at 12 units a box, make 24.
    dm->Atualizar();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("ESTOQUEC")->AsFloat(), 24);
    EXPECT_DOUBLE_EQ(dm->PercentualPromocao(0, rtl::Date(), rtl::Time()), 10);
}

// The additional units' barcode kinds go with the save: a save refused after
// the first unit's kind was written leaves neither, and the next save writes
// both.
TEST_F(Produtos, AFailedSaveLeavesNoUnitBarcodeKind) {
    // Two units are needed here: the kind of the first must already be written when the second one
    // fails, otherwise there would be nothing to undo.
    auto dm = Modulo();
    Novo(*dm, "TIPOS DAS UNIDADES");
    for (const char* u : {"CX", "PC"}) {
        dm->dstUnidades.Append();
        dm->dstUnidades.FieldByName("UNIDADE")->SetAsString(u);
        dm->dstUnidades.Post();
    }
    ASSERT_TRUE(dm->Gravar());
    const std::string prefixo = "produtos_unidades." + dm->TabelaPrincipal.FieldByName("CODIGO")->AsString() + ".";
    // Gathers the stored kinds of this product as one text of NAME=VALUE pairs ordered by name.
    // The coalesce turns the null that list gives for no rows into an empty text, so "nothing
    // stored" can be compared like any other result.
    const std::string gravados = "select coalesce(list(NOME || '=' || VALOR, ' '), '') from (select NOME, VALOR "
                                 "from CONFIGURACAO where NOME starting with '" + prefixo + "' order by NOME)";
    // A unit saved without a kind leaves no setting at all, so an entry found later can come only
    // from the saves below.
    EXPECT_EQ(Valor(*bd, gravados), "");

    dm->Alterar();
    for (auto [unidade, tipo] : {std::pair{"CX", 13}, std::pair{"PC", -2}}) {
        // The edit goes to whichever row is current, so each unit is located by its code first;
        // the order of the rows in the data set is not relied on.
        ASSERT_TRUE(dm->dstUnidades.Locate("UNIDADE", rtl::Variant(std::string(unidade))));
        dm->dstUnidades.Edit();
        dm->dstUnidades.FieldByName("TIPO_CODBARRA")->SetAsInteger(tipo);
        dm->dstUnidades.Post();
    }
    // Another station holds the second unit's kind while this one saves.
    {
        // A second transaction on the same database plays the other station. Its row is inserted
        // but not committed, which is enough to hold the name against the module's save.
        db::TIBTransaction tr(bd);
        for (const char* p : {"read_committed", "rec_version", "nowait"}) tr.Params().Add(p);
        db::TIBSQL q(bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText("insert into CONFIGURACAO (NOME, TIPO, VALOR) values (:NOME, 0, '8')");
        q.ParamByName("NOME")->SetAsString(prefixo + "PC.tipo_codbarra");
        q.ExecQuery();
        // Gravar runs on the same thread that later rolls the other transaction back, so it has to
        // fail at once on the held name; a save that waited for it would never return.
        dialogs->ExpectMessage("", ui::mrOk);
        EXPECT_FALSE(dm->Gravar());
        // Frees the name, so the next save meets no obstacle. The check that follows then sees the
        // effect of the failed save alone: the CX kind written before the failure must be gone
        // too.
        tr.Rollback();
    }
    EXPECT_EQ(Valor(*bd, gravados), "");
    EXPECT_FALSE(dm->dstUnidades.ControlsDisabled()) << "the unit grid shows its rows again";
    // Saved again without touching a field: the typed kinds must have survived the refusal in
    // memory, and both are now written.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, gravados), prefixo + "CX.tipo_codbarra=13 " + prefixo + "PC.tipo_codbarra=-2");
}

// The mask concerns what is displayed. The purchase price can still be assigned by a user who does
// not see costs, and the fields worked out from it are masked along with it, in the main row and
// in the price rows.
TEST_F(Produtos, UsersWithoutCostRightsSeeMaskedCosts) {
    Usuario.Master = 0;
    Usuario.VerPCusto = false;
    auto dm = Modulo();
    Novo(*dm, "MASCARA");
    dm->TabelaPrincipal.FieldByName("PCOMPRA")->SetAsCurrency(rtl::Currency(12));
    for (const char* n : {"PCOMPRA", "PCUSTOR", "PCUSTOG", "MLC"})
        EXPECT_EQ(dm->TabelaPrincipal.FieldByName(n)->DisplayText(), "*****") << n;
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("MLC")->DisplayText(), "*****");
    dm->Desistir();
}

// The edge cases of the cost chain and the prices.
TEST_F(Produtos, MarginsRoundingsAndTheFactorRescale) {
    auto dm = Modulo();
    Novo(*dm, "MARGENS");
    db::TDataSet& t = dm->TabelaPrincipal;
    // Raw currency values count ten-thousandths, so 101234 is 10.1234. A typed cash price is
    // brought to two decimals as it is assigned: 10.1234 becomes 10.12 and 10.1280 becomes 10.13.
    t.FieldByName("PVISTA")->SetAsCurrency(rtl::Currency::FromRaw(101234));
    EXPECT_EQ(t.FieldByName("PVISTA")->AsCurrency(), rtl::Currency::FromRaw(101200));
    t.FieldByName("PVISTA")->SetAsCurrency(rtl::Currency::FromRaw(101280));
    EXPECT_EQ(t.FieldByName("PVISTA")->AsCurrency(), rtl::Currency::FromRaw(101300));

    t.FieldByName("PCOMPRA")->SetAsCurrency(rtl::Currency(80));
    t.FieldByName("CUSTO_VARIAVEL")->SetAsFloat(10);
    // The net margin is taken from the price together with the variable cost, so the cost is what
    // remains of it: 80 / (1 - 0.10 - 0.10) = 100.
    EXPECT_EQ(dm->PrecoPorMargem(*t.FieldByName("PVISTA"), tmMargemLiquida, 10), rtl::Currency(100));
    // With a variable cost of 10 %, a margin of 95 leaves less than nothing for the cost and
    // raises.
    EXPECT_THROW(dm->PrecoPorMargem(*t.FieldByName("PVISTA"), tmMargemLiquida, 95), rtl::Exception);
    // A margin of 90 adds up to exactly 100 %, where the divisor is zero; here the price is left
    // as it stands instead of raising. The two limits therefore behave differently, and callers
    // may meet either.
    EXPECT_EQ(dm->PrecoPorMargem(*t.FieldByName("PVISTA"), tmMargemLiquida, 90), t.FieldByName("PVISTA")->AsCurrency());
    // The price is rounded once to the sale decimals, from the exact value.
    const struct {
        // Cost and expected price are raw ten-thousandths: 100000 is 10.00 and 123400 is 12.34.
        int64_t custo;
        int tipo;
        // The percentage is applied by kind: a markup of 23.4496 gives 10 x 1.234496 = 12.34496,
        // while a sale margin of 50 gives 10 / (1 - 0.50) = 20. The sale margin of 18.9953 leads
        // to nearly the same 12.34496 by division, so both ways meet the same rounding trap.
        double margem;
        int decimais;
        int64_t preco;
    } precos[] = {{100000, tmMarkup, 23.4496, 2, 123400},   // 12.34496, not 12.3450 and then 12.35
                  {10000, tmMarkup, 0.5, 2, 10100},         // 1.005: half away from zero
                  {100000, tmMarkup, 23.4496, 4, 123450},   // four decimals: halves to even
                  {100000, tmMargemVenda, 50, 2, 200000},
                  {100000, tmMargemVenda, 18.9953, 2, 123400}};
    // Calls the free function, not the method of the module, so the number of decimals can vary
    // from case to case without changing the settings.
    for (const auto& c : precos)
        EXPECT_EQ(PrecoPorMargem(rtl::Currency::FromRaw(c.custo), c.tipo, c.margem, 0, rtl::Currency(), c.decimais),
                  rtl::Currency::FromRaw(c.preco))
            << c.custo << " " << c.margem << " " << c.decimais;

    // Expenses of 100 % are refused and leave the managerial cost.
    t.FieldByName("DESP_OPERACIONAIS")->SetAsFloat(60);
    // The sum of both percentages is what counts: 60 + 40 leaves nothing of the price to divide
    // by. The managerial cost stays at the value it had with 60 % alone, 80 / 0.40 = 200.
    EXPECT_THROW(t.FieldByName("OUTRAS_DESPESAS")->SetAsFloat(40), rtl::Exception);
    EXPECT_EQ(t.FieldByName("PCUSTOG")->AsCurrency(), rtl::Currency(200));
    t.FieldByName("DESP_OPERACIONAIS")->SetAsFloat(0);

    ASSERT_TRUE(dm->Gravar());
    dm->Alterar();
    // Cost and price are given for a factor of 1 before the factor changes; the change to 12 then
    // rescales both, 2.50 to 30 and 4 to 48, and the replacement cost follows the new purchase
    // price.
    t.FieldByName("PCOMPRA")->SetAsCurrency(rtl::Currency::FromRaw(25000));
    t.FieldByName("PVISTA")->SetAsCurrency(rtl::Currency(4));
    t.FieldByName("FATOR_UNIDADE")->SetAsFloat(12);
    EXPECT_EQ(t.FieldByName("PCOMPRA")->AsCurrency(), rtl::Currency(30));
    EXPECT_EQ(t.FieldByName("PVISTA")->AsCurrency(), rtl::Currency(48));
    EXPECT_EQ(t.FieldByName("PCUSTOR")->AsCurrency(), rtl::Currency(30));
    dm->Desistir();
}

TEST_F(Produtos, PricesFollowTheCashPriceOrKeepTheirMarginsAsTheSettingsSay) {
    // Both settings are in force just long enough for the module to read them. Putting them back
    // straight after the construction keeps them away from other modules, and the test also shows
    // that an open module does not read them again.
    Executar(*bd, {"update PARAMETROS set ATUALIZAR_OUTROS_PRECOS = 1, MANTERMARGLUCRO = 'S'"});
    auto dm = Modulo();
    Executar(*bd, {"update PARAMETROS set ATUALIZAR_OUTROS_PRECOS = 0, MANTERMARGLUCRO = 'N'"});
    Novo(*dm, "SEGUE");
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("PCOMPRA")->SetAsCurrency(rtl::Currency(50));
    t.FieldByName("PVISTA")->SetAsCurrency(rtl::Currency(75));
    EXPECT_DOUBLE_EQ(t.FieldByName("MLC")->AsFloat(), 50);
    dm->TabelaDetalhe.First();
    // The table price is set to 50 first so that its change can be told apart from that of the
    // cash price, which goes from 75 to 82.50.
    dm->TabelaDetalhe.Edit();
    dm->TabelaDetalhe.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(50));
    dm->TabelaDetalhe.Post();
    t.FieldByName("PVISTA")->SetAsCurrency(rtl::Currency::FromRaw(825000));   // +10 %
    // The new cash price has rewritten the price rows, so the cursor is placed on the first one
    // again before reading. It moved by the same proportion: 50 x 1.10 = 55.
    dm->TabelaDetalhe.First();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("VALOR")->AsCurrency(), rtl::Currency(55));
    // The cash price keeps its markup when the cost rises.
    t.FieldByName("MLC")->SetAsFloat(50);
    // The replacement cost goes from 50 to 60, and the price is worked out again from the markup:
    // 60 plus 50 % is 90.
    t.FieldByName("PCOMPRA")->SetAsCurrency(rtl::Currency(60));
    EXPECT_EQ(t.FieldByName("PVISTA")->AsCurrency(), rtl::Currency(90));
    dm->Desistir();
}

TEST_F(Produtos, TheAcquisitionBreakdownDetailsTheSummaryAndTypingTheSummaryDropsIt) {
    auto dm = Modulo();
    Novo(*dm, "DETALHE");
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("PCOMPRA")->SetAsCurrency(rtl::Currency(100));
    t.FieldByName("IMPOSTOS")->SetAsCurrency(rtl::Currency(12));
    // The summary holds a tax total that cannot be split among the separate taxes of the
    // breakdown, so opening it warns the user. The message must be queued before the call, as it
    // appears inside it.
    dialogs->ExpectMessage("Total de impostos", ui::mrOk);
    dm->PrepararCustoAquisicao();
    // The 12 is not lost: it goes into the expenses of the breakdown, which the summary counts
    // under OUTROS. IMPOSTOS becomes 0 and the cost stays at 100 + 12 = 112.
    EXPECT_EQ(dm->dstCustoReposicao.FieldByName("DESPESAS")->AsCurrency(), rtl::Currency(12));
    EXPECT_EQ(t.FieldByName("IMPOSTOS")->AsCurrency(), rtl::Currency());
    EXPECT_EQ(t.FieldByName("OUTROS")->AsCurrency(), rtl::Currency(12));
    EXPECT_EQ(t.FieldByName("PCUSTOR")->AsCurrency(), rtl::Currency(112));
    db::TDataSet& a = dm->dstCustoReposicao;
    a.FieldByName("ICMS_ST")->SetAsCurrency(rtl::Currency(10));
    a.FieldByName("IPI")->SetAsCurrency(rtl::Currency(5));
    a.FieldByName("ICMS_DESON")->SetAsCurrency(rtl::Currency(1));
    a.FieldByName("ICMS_CRED")->SetAsCurrency(rtl::Currency(3));
    // The summary's taxes are the charges less what is relieved or credited: 10 + 5 - 1 - 3 = 11.
    EXPECT_EQ(t.FieldByName("IMPOSTOS")->AsCurrency(), rtl::Currency(11));
    // From here on the summary no longer matches the details, so typing in it takes the breakdown
    // out of editing; otherwise the next recalculation from the details could overwrite what was
    // typed.
    t.FieldByName("FRETE")->SetAsCurrency(rtl::Currency(1));
    EXPECT_FALSE(db::InEditModes(a.State()));
    dm->Desistir();
}

TEST_F(Produtos, PromotionLevelsDatesAndThePercentageInForce) {
    auto dm = Modulo();
    Novo(*dm, "PROMOCAO");
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("PVISTA")->SetAsCurrency(rtl::Currency(50));
    db::TDataSet& p = dm->dstPromocao;
    dm->NovaPromocao();
    EXPECT_EQ(p.FieldByName("NIVEL")->AsInteger(), 1);
    // Typing the value works out the percentage: 40 on a cash price of 50 is 20 % off.
    p.FieldByName("VALOR_PROMG")->SetAsCurrency(rtl::Currency(40));
    EXPECT_DOUBLE_EQ(p.FieldByName("PROMG")->AsFloat(), 20);
    // Level 1 is still being edited at this point. NovaPromocao keeps that row before adding the
    // next one, as the 20 % found after the save shows, and numbers the new row one above the
    // last.
    dm->NovaPromocao();
    EXPECT_EQ(p.FieldByName("NIVEL")->AsInteger(), 2);
    // A row of type 1 has separate percentages: PROMV answers for the cash price (TipoPreco 0) and
    // PROMP for the term price.
    p.FieldByName("TIPO")->SetAsString("1");
    p.FieldByName("PROMV")->SetAsFloat(5);
    p.FieldByName("PROMP")->SetAsFloat(3);
    // A date typed without a time is accepted. As the end of a period it covers the whole day,
    // which the query at 23:59:59 on the 12th checks below; a text that is no date raises.
    p.FieldByName("DATAHORA_INICIO")->SetText("10/03/2026");
    p.FieldByName("DATAHORA_FIM")->SetText("12/03/2026");
    EXPECT_THROW(p.FieldByName("DATAHORA_FIM")->SetText("31/02/x"), rtl::Exception);
    dm->NovaPromocao();
    EXPECT_EQ(p.FieldByName("NIVEL")->AsInteger(), 3);
    // Level 3 was added only to see its number; cancelling it leaves two levels to be saved.
    p.Cancel();
    // Percentages of 0 cash price change nothing.
    ASSERT_TRUE(dm->Gravar());
    const rtl::TDateTime dia = rtl::EncodeDate(2026, 3, 12);
    EXPECT_DOUBLE_EQ(dm->PercentualPromocao(0, dia, rtl::EncodeTime(23, 59, 59, 0)), 5);
    EXPECT_DOUBLE_EQ(dm->PercentualPromocao(1, dia, rtl::EncodeTime(8, 0, 0, 0)), 3);
    // One day after the end and one hour before the start, level 2 does not hold, so the query
    // falls back to level 1, whose general 20 % serves every kind of price.
    EXPECT_DOUBLE_EQ(dm->PercentualPromocao(2, rtl::EncodeDate(2026, 3, 13), 0), 20);
    EXPECT_DOUBLE_EQ(dm->PercentualPromocao(0, rtl::EncodeDate(2026, 3, 9), rtl::EncodeTime(23, 0, 0, 0)), 20);
    dm->Alterar();
    t.FieldByName("PVISTA")->SetAsCurrency(rtl::Currency());
    p.First();
    p.Edit();
    const double antes = p.FieldByName("PROMG")->AsFloat();
    // With a cash price of 0 the value cannot be turned into a percentage, as that would divide by
    // zero, so the percentage already in the row is kept.
    dm->PercentualPorValorPromocional(*p.FieldByName("PROMG"), rtl::Currency(10));
    EXPECT_DOUBLE_EQ(p.FieldByName("PROMG")->AsFloat(), antes);
    dm->Desistir();
}

// Promotions are changed by users with ALTERAPROMOCAO, or once a supervisor
// with it authorised the product; a refusal changes nothing, also when the
// promotion page edits the rows directly.
TEST_F(Produtos, PromotionChangesNeedTheirRight) {
    auto dm = Modulo();
    Novo(*dm, "PROMOCAO VIGIADA");
    const std::string cod = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // The rights are taken away after the product was started, so what is refused below is the
    // promotion and not the product itself.
    Usuario.Master = 0;
    Usuario.AlterarProduto = 2;
    Usuario.AlterarPromocao = false;
    std::vector<std::string> pedidos;
    bool autoriza = false;
    // Stands in for the supervisor. It always answers with a valid code, so the refusals come from
    // the authoriser's missing right and not from a cancelled dialog; each description asked for
    // is recorded so the requests can be counted.
    dm->Autorizacao = [&](const std::string& descricao, const std::string&, TUsuario& a) {
        pedidos.push_back(descricao);
        a.Codigo = 5;
        a.AlterarPromocao = autoriza;
        return 5;
    };
    db::TDataSet& p = dm->dstPromocao;
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    dm->NovaPromocao();
    EXPECT_TRUE(p.IsEmpty());
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    // The data set guards itself against a direct insert as well. The caller gets EAbort here,
    // while NovaPromocao just returns after the notice.
    EXPECT_THROW(p.Append(), rtl::EAbort);
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0], "Alteração de promoção de produto: " + cod + " - PROMOCAO VIGIADA");
    // Authorised once, the product's promotions go on unasked.
    autoriza = true;
    // This is the third request and the first one granted. The grant belongs to the product read,
    // so the second new level and the deletion below ask nothing, and the count stays at 3.
    dm->NovaPromocao();
    p.FieldByName("PROMG")->SetAsFloat(5);
    dm->NovaPromocao();
    dm->ExcluirPromocao();
    EXPECT_EQ(pedidos.size(), 3u);
    // The deletion took level 2, the current row; level 1 was kept when the second level was
    // added.
    EXPECT_EQ(p.RecordCount(), 1);
    ASSERT_TRUE(dm->Gravar());
    // Saved, the next change asks again; a user with the right is not asked.
    autoriza = false;
    dm->Alterar();
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    // The save ended the grant, so this is the fourth request. It is refused, and the row must
    // stay in browse and not be left half open for editing.
    dm->AlterarPromocao();
    EXPECT_EQ(p.State(), db::TDataSetState::dsBrowse);
    Usuario.AlterarPromocao = true;
    dm->AlterarPromocao();
    EXPECT_EQ(p.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(pedidos.size(), 4u);
    dm->Desistir();
}

// PIS and COFINS rates follow their CST; the genre typed or taken from the
// NCM brings its description; the collection is hidden from who may not
// see it.
TEST_F(Produtos, TaxRatesByCSTGenresAndTheHiddenCollection) {
    // Both rates are stored just for the construction of the module and removed straight after it;
    // the module goes on with the 1.65 and 7.6 it read.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.pis', 0, '1.65') "
                   "matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.cofins', 0, '7.6') "
                   "matching (NOME)"});
    auto dm = Modulo();
    Executar(*bd, {"delete from CONFIGURACAO where NOME in ('impostos.pis', 'impostos.cofins')"});
    Novo(*dm, "TRIBUTOS");
    db::TDataSet& t = dm->TabelaPrincipal;
    struct TCaso {
        // The codes fall into three groups: 01 and 50 take the company's rates, 02 and 52 keep the
        // rate the product already has, and 70 clears it, leaving the field empty and not 0.
        const char* cst;
        const char* pis;   // after an own rate of 2
        const char* cofins;
    };
    for (const TCaso& c : {TCaso{"01", "1,65", "7,6"}, {"50", "1,65", "7,6"}, {"02", "2", "2"}, {"52", "2", "2"},
                           {"70", "", ""}}) {
        // Each round starts from an own rate of 2. Without this a kept rate could not be told from
        // one left over from the round before.
        for (const char* n : {"PIS_ALIQUOTA", "COFINS_ALIQUOTA"}) t.FieldByName(n)->SetAsFloat(2);
        t.FieldByName("PIS_CST")->SetAsString(c.cst);
        t.FieldByName("COFINS_CST")->SetAsString(c.cst);
        EXPECT_EQ(t.FieldByName("PIS_ALIQUOTA")->AsString(), c.pis) << c.cst;
        EXPECT_EQ(t.FieldByName("COFINS_ALIQUOTA")->AsString(), c.cofins) << c.cst;
    }

    // The genre is the chapter of the NCM, its first two digits: 01012100 gives genre 1, and its
    // description is looked up in the same step.
    t.FieldByName("NCM")->SetAsString("01012100");
    EXPECT_EQ(t.FieldByName("GENERO")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("DESCRICAO_GENERO")->AsString(), "Animais vivos");
    t.FieldByName("GENERO")->SetAsInteger(2);
    EXPECT_EQ(t.FieldByName("DESCRICAO_GENERO")->AsString(), "Carnes e miudezas, comestíveis");
    try {
        t.FieldByName("GENERO")->SetAsInteger(99);
        FAIL() << "a genre nobody has";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Gênero '99' não encontrado");
    }
    // The refused 99 must not stay in the field: the genre goes back to the last one that was
    // found.
    EXPECT_EQ(t.FieldByName("GENERO")->AsInteger(), 2);

    t.FieldByName("COLECAO")->SetAsString("VERAO");
    Usuario.Master = 0;
    Usuario.VerColecao = false;
    // The mask is decided each time the field is shown, so a change of the right takes effect on a
    // module already open. Text is checked too, because it is what an edit box shows and would
    // otherwise give the value away.
    EXPECT_EQ(t.FieldByName("COLECAO")->DisplayText(), "*****");
    EXPECT_EQ(t.FieldByName("COLECAO")->Text(), "*****");
    Usuario.VerColecao = true;
    EXPECT_EQ(t.FieldByName("COLECAO")->DisplayText(), "VERAO");
    Usuario.Master = 1;
    dm->Desistir();
}

TEST_F(Produtos, CodeRulesAndFieldAuthorisation) {
    auto dm = Modulo();
    Novo(*dm, "CODIGOS");
    db::TDataSet& t = dm->TabelaPrincipal;
    // A code made of spaces counts as no code and is refused as it is typed, before any save.
    EXPECT_THROW(t.FieldByName("CODIGO")->SetText("   "), rtl::Exception);
    ASSERT_TRUE(dm->Gravar());
    const std::string existente = t.FieldByName("CODIGO")->AsString();
    Novo(*dm, "OUTRO");
    try {
        // The duplicate is found when the field is assigned, not when the product is saved, so the
        // user learns of it while still on the field.
        t.FieldByName("CODIGO")->SetAsString(existente);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Código '" + existente + "' já está cadastrado");
    }
    dm->Desistir();

    // ALTERAPRO 1: free fields go, others need an authoriser with level 2.
    Usuario.Master = 0;
    Usuario.AlterarProduto = 1;
    int pedidos = 0;
    // Returning 0 means that nobody authorised. The counter tells the fields that ask from those
    // that do not.
    dm->Autorizacao = [&](const std::string&, const std::string&, TUsuario& a) {
        ++pedidos;
        a.Codigo = 0;
        return 0;
    };
    dm->Localizar("CODIGO", existente);
    dm->Alterar();
    t.FieldByName("LOCACAO")->SetAsString("A1");
    EXPECT_EQ(pedidos, 0);
    // The check comes with the change itself: a refusal raises and the field keeps its old text,
    // so nothing unauthorised is left waiting for the save.
    EXPECT_THROW(t.FieldByName("DESCRICAO")->SetAsString("NOVA"), rtl::Exception);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(t.FieldByName("DESCRICAO")->AsString(), "CODIGOS");
    dm->Desistir();
}

TEST_F(Produtos, SaleDecimalsAndReactivation) {
    auto dm = Modulo();
    Novo(*dm, "INATIVO");
    dm->TabelaPrincipal.FieldByName("SITUACAO")->SetAsString("I");
    ASSERT_TRUE(dm->Gravar());
    const std::string cod = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    const std::string logs = "select count(*) from LOG_TABELAS where TABELA = 'PRODUTOS' and CHAVE = '" + cod + "'";
    // Counted after the first save, so the row logged for the new product is part of the starting
    // figure and the reactivation has to add exactly one.
    const std::string antes = Valor(*bd, logs);
    ReativarProduto(cod, bd);
    EXPECT_EQ(Valor(*bd, "select SITUACAO from PRODUTOS where CODIGO = '" + cod + "'"), "A");
    EXPECT_EQ(std::stoi(Valor(*bd, logs)), std::stoi(antes) + 1);
    ReativarProduto(cod, bd);   // already active: nothing written
    EXPECT_EQ(std::stoi(Valor(*bd, logs)), std::stoi(antes) + 1);
}

// The GTIN service faked on 127.0.0.1 with mutual TLS: each status gives its
// kind of barcode; a client without the certificate is refused.
TEST_F(Produtos, TheGTINQueryGivesTheKindOfEachStatus) {
    net::teste::TServidorTeste servidor({true, true});
    servidor.Rota("POST", "/ccgConsGTIN", [](const net::teste::TRequisicaoTeste& r) {
        // Takes the code asked for out of the request, six characters after the start of the tag,
        // so one route can answer each code with its own status. A request without the tag gives
        // an empty code and falls into the last status, 9491.
        const size_t i = r.Corpo.find("<GTIN>");
        const std::string gtin = i == std::string::npos ? "" : r.Corpo.substr(i + 6, r.Corpo.find('<', i + 6) - i - 6);
        const std::string status = gtin == "7891000100103"   ? "9490"
                                   : gtin == "7891000315507" ? "9494"
                                   : gtin == "0012345678905" ? "9492"
                                                             : "9491";
        net::teste::TRespostaTeste resp;
        resp.ContentType = "application/soap+xml; charset=utf-8";
        resp.Corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                     "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                     "<ccgConsGTINResult xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin\">"
                     "<retConsGTIN versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><verAplic>T</verAplic>"
                     "<cStat>" + status + "</cStat><xMotivo>Teste</xMotivo><dhResp>2026-12-16T10:00:00-03:00</dhResp>"
                     "<GTIN>" + gtin + "</GTIN><tpGTIN>13</tpGTIN><xProd>LEITE</xProd><NCM>04012010</NCM>"
                     "</retConsGTIN></ccgConsGTINResult></soap12:Body></soap12:Envelope>";
        return resp;
    });
    // The service's address and the files' folders are settings.
    const std::string arquivos = pastas->raiz + "/gtin", envelopes = pastas->raiz + "/ws/{anomes}";
    // The address and folders are stored before the module is built. The first folder has no month
    // in its setting while the second uses the {anomes} placeholder; further down both are
    // searched under the month's folder.
    for (auto [nome, valor] : {std::pair{"gtin.url", servidor.Url("/ccgConsGTIN")},
                               std::pair{"gtin.arquivos.pathgtin", arquivos},
                               std::pair{"gtin.arquivos.pathws", envelopes}})
        Executar(*bd, {std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('") + nome +
                       "', 4, '" + valor + "') matching (NOME)"});
    auto dm = Modulo();
    Novo(*dm, "GTIN");
    db::TField& tipo = *dm->TabelaPrincipal.FieldByName("TIPO_CODBARRA");
    net::TClienteGTIN& cliente = dm->ClienteGTIN();
    // The test server's certificate comes from an authority no station knows, so the client must
    // be told to accept it; without this the connection would fail before the client certificate
    // mattered.
    cliente.AdicionarAutoridades(net::teste::TServidorTeste::Autoridade().CertPem);
    // Without the company's certificate the server refuses: logged, false.
    EXPECT_FALSE(dm->ConsultarGTIN("7891000100103", false, tipo, true));
    // The same refusal as above, but with Exibir set it is raised to the caller, as the user asked
    // for the query and has to see why it failed.
    EXPECT_THROW(dm->ConsultarGTIN("7891000100103", true, tipo, true), std::exception);
    // The station's certificate file and the company's password, as the
    // fiscal documents sign.
    const auto certificado = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA TESTE LTDA");
    const std::string pfx = pastas->raiz + "/empresa.pfx";
    rtl::WriteFileBytes(pfx, certificado.Pkcs12);
    {
        TParametros par(bd);
        par.SetArquivoCertificadoEstacao(pfx);
        par.SetSenhaCertificado(certificado.Senha);
    }
    // The client was already set up on first use, without a certificate, and does that once; after
    // the settings change it must be called again or the queries would still go out unsigned.
    dm->ConfigurarGTIN();
    struct TCaso {
        const char* codigo;
        bool achou;
        int tipo;
    };
    // Found and kind are separate answers. Status 9490 finds the code and gives kind 13; 9492
    // gives the kind as well but still counts as not found; 9494 gives -1 and 9491 gives -2.
    for (const TCaso& c : {TCaso{"7891000100103", true, 13}, TCaso{"7891000315507", false, -1},
                           TCaso{"0012345678905", false, 13}, TCaso{"7891000100110", false, -2},
                           TCaso{"1234567890", false, -2}}) {
        // The kind is put back to 0 before each query, so a value seen afterwards was written by
        // that query.
        tipo.SetAsInteger(0);
        EXPECT_EQ(dm->ConsultarGTIN(c.codigo, false, tipo, true), c.achou) << c.codigo;
        EXPECT_EQ(tipo.AsInteger(), c.tipo) << c.codigo;
    }
    // A wrong check digit never reaches the service.
    const size_t antes = servidor.Recebidas().size();
    tipo.SetAsInteger(0);
    EXPECT_FALSE(dm->ConsultarGTIN("7891000100104", false, tipo, true));
    EXPECT_EQ(tipo.AsInteger(), -2);
    EXPECT_EQ(servidor.Recebidas().size(), antes);
    // A service that cannot be reached (a station off the network) is a
    // warning of the log, not an error line.
    cliente.Url = "https://127.0.0.1:1/ccgConsGTIN";
    EXPECT_FALSE(dm->ConsultarGTIN("7891000100103", false, tipo, true));
    {
        std::ifstream arquivo(ArquivoLog({}, rtl::Now()));
        const std::string log((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find("[A] TDMProdutos.ConsultarGTIN: Falha na comunicação com"), std::string::npos) << log;
    }
    cliente.Url = servidor.Url("/ccgConsGTIN");
    dm->Desistir();

    // The request and answer of each query, and their envelopes, kept in
    // the folders of the settings (monthly); never the password.
    const std::string mes = rtl::FormatDateTime("yyyymm", rtl::Date());
    rtl::TFindOptions caminhos;
    caminhos.FullPaths = true;
    const auto xml = rtl::FindFiles(arquivos + "/" + mes, "7891000100103-*", caminhos);
    const auto soap = rtl::FindFiles(pastas->raiz + "/ws/" + mes, "7891000100103-*", caminhos);
    auto termina = [](const std::vector<std::string>& nomes, const std::string& fim) {
        return std::count_if(nomes.begin(), nomes.end(), [&](const std::string& n) { return n.ends_with(fim); });
    };
    EXPECT_GE(termina(xml, "-ret-cons-gtin.xml"), 1);
    // The name of an answer, "-ret-cons-gtin.xml", also ends in "-cons-gtin.xml", so this count
    // takes in both kinds of file: one request and one answer already make 2.
    EXPECT_GE(termina(xml, "-cons-gtin.xml"), 2);
    EXPECT_GE(termina(soap, "-ret-cons-gtin-soap.xml"), 1);
    for (const auto* lista : {&xml, &soap})
        for (const std::string& n : *lista) {
            EXPECT_EQ(rtl::ReadFileBytes(n).find(certificado.Senha), std::string::npos) << n;
        }
    // Switched off: nothing kept.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('gtin.arquivos.salvar', 1, '0') "
                   "matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('gtin.webservices.salvar', 1, '0') "
                   "matching (NOME)"});
    // The folders are taken from the settings when the client is set up, so switching the files
    // off needs another call before the two folders come back empty.
    dm->ConfigurarGTIN();
    EXPECT_EQ(dm->PastaArquivosGTIN(), "");
    EXPECT_EQ(dm->PastaEnvelopesGTIN(), "");
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'gtin.'"});
    {
        TParametros par(bd);
        par.SetArquivoCertificadoEstacao("");
        par.SetSenhaCertificado("");
    }
}

// The module keeps its GTIN client: the station's authorities are what its
// file holds at each query, so one taken off the file (the file replaced)
// is no longer trusted at the next query, and one put back is again.
TEST_F(Produtos, AnAuthorityTakenOffTheStationsFileIsNoLongerTrustedByTheGTINClient) {
    // The first authority issues the server's certificate and the second has nothing to do with
    // it, so whether a query succeeds depends on which of the two the station's file holds.
    const auto daEstacao = xml::teste::GerarAutoridadeTeste("AUTORIDADE DA ESTACAO");
    const auto outra = xml::teste::GerarAutoridadeTeste("OUTRA AUTORIDADE");
    net::teste::TOpcoesServidorTeste opcoes;
    // The options keep a pointer to the authority, so it has to be declared before the server and
    // outlive it.
    opcoes.Emissor = &daEstacao;
    net::teste::TServidorTeste servidor(opcoes);
    servidor.Rota("POST", "/ccgConsGTIN", [](const net::teste::TRequisicaoTeste&) {
        net::teste::TRespostaTeste resp;
        resp.ContentType = "application/soap+xml; charset=utf-8";
        resp.Corpo = "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                     "<ccgConsGTINResult xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin\">"
                     "<retConsGTIN versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><verAplic>T</verAplic>"
                     "<cStat>9490</cStat><xMotivo>Teste</xMotivo><dhResp>2026-12-16T10:00:00-03:00</dhResp>"
                     "<GTIN>7891000100103</GTIN><tpGTIN>13</tpGTIN><xProd>LEITE</xProd><NCM>04012010</NCM>"
                     "</retConsGTIN></ccgConsGTINResult></soap12:Body></soap12:Envelope>";
        return resp;
    });
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('gtin.url', 4, '" +
                   servidor.Url("/ccgConsGTIN") + "') matching (NOME)"});
    const std::string arquivo = pastas->raiz + "/autoridades-estacao.pem";
    xml::teste::GravarArquivo(arquivo, daEstacao.CertPem);
    rtl::TIniFile(ArquivoIniUsuario()).WriteString("Certificado", "ArquivoCA", arquivo);
    // Undoes the INI key and the settings when the test ends, also when an ASSERT leaves it early.
    // It is declared before the module, so the module is destroyed first and never sees them
    // removed.
    struct TLimpar {
        db::TIBDatabase* bd;
        ~TLimpar() {
            rtl::TIniFile(ArquivoIniUsuario()).DeleteKey("Certificado", "ArquivoCA");
            Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'gtin.'"});
        }
    } limpar{bd};
    auto trocar = [&](const std::string& pem) {
        // Replacing the file, and not writing into the open one, is how a station's file is
        // usually renewed; the client must notice the new file under the same path.
        rtl::ReplaceFileBytes(arquivo, pem, 0644);   // a new file in its place
    };
    auto dm = Modulo();
    Novo(*dm, "GTIN");
    db::TField& tipo = *dm->TabelaPrincipal.FieldByName("TIPO_CODBARRA");
    EXPECT_TRUE(dm->ConsultarGTIN("7891000100103", false, tipo, true));
    ASSERT_EQ(servidor.Recebidas().size(), 1u);
    trocar(outra.CertPem);
    EXPECT_FALSE(dm->ConsultarGTIN("7891000100103", false, tipo, true));
    // The client breaks off during the TLS handshake, before sending anything, so the server's
    // count must still be 1.
    EXPECT_EQ(servidor.Recebidas().size(), 1u) << "the authority taken off is still trusted";
    // The file may hold several authorities one after the other. The right one is placed second
    // here, so reading just the first would fail the query.
    trocar(outra.CertPem + daEstacao.CertPem);
    EXPECT_TRUE(dm->ConsultarGTIN("7891000100103", false, tipo, true));
    EXPECT_EQ(servidor.Recebidas().size(), 2u);
    dm->Desistir();
}

TEST_F(Produtos, ANewProductStartsWithTheDataOfTheLastOneSavedWhenTheCompanyAsks) {
    Executar(*bd, {"update PARAMETROS set ULTPROD = 'S'"});
    auto dm = Modulo();
    Executar(*bd, {"update PARAMETROS set ULTPROD = 'N'"});
    Novo(*dm, "PRIMEIRO");
    dm->TabelaPrincipal.FieldByName("SECAO")->SetAsInteger(5);
    dm->TabelaPrincipal.FieldByName("UNIDADE")->SetAsString("CX");
    dm->TabelaPrincipal.FieldByName("NCM")->SetAsString("04");
    ASSERT_TRUE(dm->Gravar());
    // Calls the module's own Novo and not the fixture's helper, which would fill the fields itself
    // and hide whether they were copied from the last product.
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("SECAO")->AsInteger(), 5);
    // The copied keys bring what depends on them: the section's description is looked up, and the
    // unit CX sets the factor to 12.
    EXPECT_EQ(t.FieldByName("DESCSECAO")->AsString(), "FERRAGENS");
    EXPECT_EQ(t.FieldByName("UNIDADE")->AsString(), "CX");
    EXPECT_EQ(t.FieldByName("FATOR_UNIDADE")->AsFloat(), 12);
    EXPECT_EQ(t.FieldByName("FORNECEDOR_CUSTO")->AsInteger(), 7001);
    EXPECT_EQ(t.FieldByName("TIPO")->AsInteger(), 0);
    dm->Desistir();
}

TEST(TiposProduto, CodesOrdinalsAndUnitFactors) {
    // A code that is not in the list falls back to the first type, while an ordinal past the end
    // gives an empty code. The codes are not the ordinals: code 99 is at position 11.
    EXPECT_EQ(TipoProdutoPorCodigo("xx"), 0);
    EXPECT_EQ(TipoProdutoPorCodigo("99"), 11);
    EXPECT_EQ(CodigoTipoProduto(12), "");
    EXPECT_EQ(NomeTipoProduto(TipoProdutoDoValor(99)), "Outras");
    EXPECT_EQ(NomeTipoProduto(TipoProdutoDoValor(42)), "Mercadoria para revenda");
}

// An automatic reference through its number format: literals stay where
// they are written, "#" only while digits are left, no mask the plain digits.
TEST(TiposProduto, ReferencesFollowTheirNumberFormat) {
    const struct {
        const char* mascara;
        long long numero;
        const char* esperado;
    } casos[] = {{"R-000000", 123, "R-000123"}, {"REF######", 42, "REF42"}, {"00000000", 7, "00000007"},
                 {"000", 12345, "12345"},         {"", 901, "901"}};
    // A number longer than its mask is never cut: 12345 with "000" stays 12345, since dropping
    // digits could make two references equal. With "#" nothing is padded, so 42 follows REF
    // directly.
    for (const auto& c : casos) EXPECT_EQ(FormatarReferencia(c.numero, c.mascara), c.esperado) << c.mascara;
}

TEST(CustosProduto, StoredCostsEqualTheModulesOverAwkwardValues) {
    db::TIBDatabase& bd = teste::BaseVariantes();
    teste::ReferenciasProdutos(bd);
    struct TCaso {
        int64_t compra, impostos, frete, outros, desconto;
        double desp, outras;
    };
    // Amounts are raw ten-thousandths, chosen to sit near rounding limits. In the first case
    // 0.0001 / 0.666667 is 1.49999925 raw units, just under a half, and in the fourth the expenses
    // reach 99.99 %, so the cost is divided by 0.0001 and any small error grows ten thousand
    // times.
    const TCaso casos[] = {{1, 0, 0, 0, 0, 33.3333, 0},   {99999, 3, 7, 11, 13, 12.5, 0.125},
                           {10000, 0, 0, 0, 0, 66.6, 0},   {123456789, 1, 2, 3, 4, 0.01, 99.98},
                           {33333, 33333, 0, 0, 1, 14.2857, 14.2857}};
    int n = 0;
    for (const TCaso& c : casos) {
        const std::string cod = "CUSTO-" + std::to_string(++n);
        // The row is inserted by plain SQL, without the module, so the costs read back are the
        // database's own. The amounts carry four decimals and the percentages six, so no digit of
        // the cases is lost on the way.
        Executar(bd, {rtl::Format("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                                  "FORNECEDOR_CUSTO, PCOMPRA, IMPOSTOS, FRETE, OUTROS, DESCONTO, DESP_OPERACIONAIS, "
                                  "OUTRAS_DESPESAS) values ('%s', 'X', 1, 'UN', 1, 7001, %s, %s, %s, %s, %s, %s, %s)",
                                  {cod, FormatarNumeroPonto(rtl::Currency::FromRaw(c.compra).ToDouble(), 4),
                                   FormatarNumeroPonto(rtl::Currency::FromRaw(c.impostos).ToDouble(), 4),
                                   FormatarNumeroPonto(rtl::Currency::FromRaw(c.frete).ToDouble(), 4),
                                   FormatarNumeroPonto(rtl::Currency::FromRaw(c.outros).ToDouble(), 4),
                                   FormatarNumeroPonto(rtl::Currency::FromRaw(c.desconto).ToDouble(), 4), FormatarNumeroPonto(c.desp, 6),
                                   FormatarNumeroPonto(c.outras, 6)})});
        const rtl::Currency r =
            CustoReposicao(rtl::Currency::FromRaw(c.compra), rtl::Currency::FromRaw(c.impostos),
                           rtl::Currency::FromRaw(c.frete), rtl::Currency::FromRaw(c.outros),
                           rtl::Currency::FromRaw(c.desconto));
        const rtl::Currency g = CustoGerencial(r, c.desp, c.outras);
        // Compares whole ten-thousandths and not decimal text, so the two results must agree to
        // the last stored digit.
        EXPECT_EQ(Valor(bd, "select cast(PCUSTOR * 10000 as bigint) from PRODUTOS where CODIGO = '" + cod + "'"),
                  std::to_string(r.Raw()))
            << cod;
        EXPECT_EQ(Valor(bd, "select cast(PCUSTOG * 10000 as bigint) from PRODUTOS where CODIGO = '" + cod + "'"),
                  std::to_string(g.Raw()))
            << cod;
    }
}

}  // namespace

// The daily sales average: cash sales (V) of the period only, line totals
// less discounts, divided by the days; the days become the next default.
TEST_F(Produtos, TheSalesAverageOfTheLastDays) {
    auto dm = Modulo();
    Novo(*dm, "MEDIA");
    ASSERT_TRUE(dm->Gravar());
    const std::string cod = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    int numero = 880000;
    // Each entry is sale type, days ago and quantity. With 30 days only the first two count: O and
    // P are other types, with quantities large enough to show at once if let in, and the last cash
    // sale is 40 days old.
    for (auto [tipo, dias, quant] : {std::tuple{"V", 3, 4.0}, std::tuple{"V", 10, 2.0}, std::tuple{"O", 2, 50.0},
                                     std::tuple{"P", 2, 50.0}, std::tuple{"V", 40, 70.0}}) {
        ++numero;
        // The line total is stored before the discount and the 10 % apart, so the query has to
        // take it off: 6 x 25 = 150, less 10 % is 135, and 135 / 30 = 4.50.
        Executar(*bd, {"insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, " +
                           std::to_string(numero) + ", '" + tipo + "', current_date - " + std::to_string(dias) +
                           ", 1, 1)",
                       "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                       "VALORTOTAL, PDESCONTO) values (" + std::to_string(numero) + ", 1, '" + cod + "', " +
                           rtl::NumberToText(quant) + ", 'UN', 1, 25, " + rtl::NumberToText(quant * 25) + ", 10)"});
    }
    try {
        dm->CalcularMediaVendas(0);
        FAIL() << "zero days";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Quantidade de dias inválida");
    }
    dm->CalcularMediaVendas(30);
    // 6 sold for 150 less 10 %: 0.2 a day, 4.50 a day.
    EXPECT_DOUBLE_EQ(dm->QyMedia.FieldByName("QTD_MEDIA")->AsFloat(), 0.2);
    EXPECT_EQ(dm->QyMedia.FieldByName("VALOR_MEDIO")->AsCurrency(), rtl::Currency::FromDouble(4.5));
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'produtos.dias_media_vendas'"), "30");
    dm->CalcularMediaVendas(5);
    // In 5 days just the sale of 4 units three days ago remains: 4 / 5 = 0.8. The divisor is the
    // number of days asked for, not the days with sales.
    EXPECT_DOUBLE_EQ(dm->QyMedia.FieldByName("QTD_MEDIA")->AsFloat(), 0.8);
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'produtos.dias_media_vendas'"), "5");
    Executar(*bd, {"delete from ITVENDA where NUMERO between 880001 and 880005",
                   "delete from VENDAS where NUMERO between 880001 and 880005"});
}

// The local GTIN check: check digits as an independent implementation
// (python3-stdnum) judges them, then the GS1 prefix (a short code's own
// first three digits).
TEST(ValidacaoGTIN, CheckDigitsAgreeWithAnIndependentImplementationAndPrefixesAreChecked) {
    std::ifstream f(std::string(QUARV_SOURCE_DIR) + "/fiscal/dfe/testdata/documentos.txt");
    ASSERT_TRUE(f.good());
    std::string linha;
    int casos = 0;
    while (std::getline(f, linha)) {
        if (!linha.starts_with("GTIN;")) continue;
        // The number lies between the five characters of "GTIN;" and the last semicolon; the digit
        // after that is the verdict, 1 for a correct check digit.
        const std::string numero = linha.substr(5, linha.rfind(';') - 5);
        const bool valido = linha.ends_with(";1");
        std::string mensagem;
        ValidarGTIN(numero, mensagem);
        // The return value is left out on purpose of the comparison: a number with a correct check
        // digit can still fail for its prefix, so only the check-digit message tells whether the
        // two implementations agree.
        if (valido)
            EXPECT_NE(mensagem, "Código GTIN inválido.") << linha;
        else
            EXPECT_EQ(mensagem, "Código GTIN inválido.") << linha;
        ++casos;
    }
    // Guards against a file that was emptied or changed its format, with which the loop would
    // compare nothing and the test would still pass.
    EXPECT_GE(casos, 300);
    const struct {
        const char* Codigo;
        // ValidarGTIN returns true when the code fails, not when it is valid. The padded code
        // 00000015000002 is judged like the short 15000002 inside it, by 150 and not by its
        // leading zeros, and a text that has no GTIN length or is not all digits passes with an
        // empty message.
        bool Falha;
        const char* Mensagem;
    } prefixos[] = {{"7891000100103", false, ""},
                    {"96300008", false, ""},
                    {"1500000000004", true, "Prefixo \"150\" do GTIN \"1500000000004\" informado inválido"},
                    {"15000002", true, "Prefixo \"150\" do GTIN \"15000002\" informado inválido"},
                    {"00000015000002", true, "Prefixo \"150\" do GTIN \"00000015000002\" informado inválido"},
                    {"1234567890", false, ""},     // no GTIN length: not checked
                    {"789100010010X", false, ""}};  // not digits
    for (const auto& c : prefixos) {
        std::string mensagem;
        EXPECT_EQ(ValidarGTIN(c.Codigo, mensagem), c.Falha) << c.Codigo;
        EXPECT_EQ(mensagem, c.Mensagem) << c.Codigo;
    }
}
