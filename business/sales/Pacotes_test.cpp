// Product bundles as a user keeps them: the window from the main menu, a
// bundle at the products' prices in another unit, the check of its items,
// item numbers after a deletion, bundles brought from elsewhere and the
// one-off conversion of the edit permission.
#include "business/sales/PacotesDados.h"

#include <gtest/gtest.h>

#include "business/sales/UnitPacotes.h"
#include "business/sales/VendasTeste.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ItensPacote.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// A product sold by the box of 12 at 10.00 that may also be sold by the
// unit, and a product whose box may not be sold.
void ProdutosDosPacotes(db::TIBDatabase& bd) {
    // The inserts match on the key, so a product left over from another test gets its price and
    // status back. PK-CX costs 10.00 the box of 12, which makes 0.8333 the unit. PK-UN has a CX
    // row with PERMITIR_VENDA 0: the unit exists but is refused in a bundle.
    Executar(bd, {"delete from ITPACOTES", "delete from PACOTES",
                  "delete from CONFIGURACAO where NOME starting with 'pacotes.'",
                  "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                  "PVISTA, SITUACAO) values ('PK-CX', 'PARAFUSO CAIXA', 1, 'CX', 12, 900, 10, 'A') matching (CODIGO)",
                  "update or insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, PERMITIR_VENDA) values "
                  "('PK-CX', 'UN', 1, 1) matching (PRODUTO, UNIDADE)",
                  "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                  "PVISTA, SITUACAO) values ('PK-UN', 'ARRUELA', 1, 'UN', 1, 900, 0.5, 'A') matching (CODIGO)",
                  "update or insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, PERMITIR_VENDA) values "
                  "('PK-UN', 'CX', 100, 0) matching (PRODUTO, UNIDADE)"});
}

// Only products with the PK- prefix go; those of the test base stay. The bundles and the settings
// under "pacotes." are removed whole, the conversion's marker with them.
void LimparPacotes(db::TIBDatabase& bd) {
    Executar(bd, {"delete from ITPACOTES", "delete from PACOTES",
                  "delete from CONFIGURACAO where NOME starting with 'pacotes.'",
                  "delete from PRODUTOS_UNIDADES where PRODUTO starting with 'PK-'",
                  "delete from PRODUTOS where CODIGO starting with 'PK-'"});
}

// Runs the data module without a window, on the database that BaseVendas hands out and that the
// fixture does not own. The rows are therefore prepared before each test and removed after it.
class Pacotes : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVendas();
        ProdutosDosPacotes(*bd);
        // Deletions leave gaps in the numbers unless a test asks for renumbering.
        Executar(*bd, {"update PARAMETROS set ATUITEXC = 'N' where EMPRESA = 1"});
        // The module comes after the data, because its creation already reads the database and may
        // run the conversion.
        dm = ui::New<TDMPacotes>(nullptr, bd);
    }
    void TearDown() override {
        // The module is freed before the rows it may still have open are deleted.
        ui::Free(dm);
        LimparPacotes(*bd);
        ui::UiTest::TearDown();
    }
    // These two give the live field of whatever row is current, so a value read earlier does not
    // follow a later scroll.
    db::TField& Cab(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& Item(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    void NovoItem(const char* produto, double quantidade, const char* unidade = nullptr) {
        dm->TabelaDetalhe.Append();
        // The product goes first because it fills in its own unit; a unit set before it would be
        // overwritten, and could not be checked against the right product.
        Item("PRODUTO").SetAsString(produto);
        if (unidade) Item("UNIDADE").SetAsString(unidade);
        Item("QUANTIDADE").SetAsFloat(quantidade);
        dm->TabelaDetalhe.Post();
    }
    // A stored fixed-price bundle of the items, its code.
    int PacoteGravado(const char* descricao, std::initializer_list<const char*> produtos) {
        dm->Novo();
        Cab("DESCRICAO").SetAsString(descricao);
        // One of each product, in the order given, so item numbers follow the list: 1, 2, 3.
        for (const char* p : produtos) NovoItem(p, 1);
        EXPECT_TRUE(dm->Gravar());
        return Cab("CODIGO").AsInteger();
    }
    std::string Itens(int codigo) {
        // The rows are ordered in the inner select because list() joins them as they arrive. The
        // result reads the table and not the module, "1,2" for two items.
        return Valor(*bd, "select list(ITEM, ',') from (select ITEM from ITPACOTES where CODIGO = " +
                              std::to_string(codigo) + " order by ITEM)");
    }
    teste::TPastasTemporarias pastas;
    db::TIBDatabase* bd = nullptr;
    TDMPacotes* dm = nullptr;
};

TEST_F(Pacotes, PrecoOriginalEmOutraUnidadePelaJanelaDoMenu) {
    auto* menu = teste::NovoMenuPrincipal();
    RegistrarTelaPacotes();
    // The form is tied to the fixture's dm, so what the test writes through Cab and Item is what
    // the window shows. The tie must be in place before the menu item is clicked.
    teste::TelaNoModulo<TFormPacotes>("PacotesdeProdutos1", dm);
    ASSERT_NE(ClasseFormPacotes(), nullptr);
    menu->Item("PacotesdeProdutos1")->Click();
    auto* f = ui::Screen().FindForm<TFormPacotes>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    ASSERT_TRUE(dm->CabecalhoEmEdicao());
    // The defaults set by the new-record handler: fixed pricing and no editing in a sale.
    EXPECT_EQ(Cab("TIPO_PRECIFICACAO").AsInteger(), PrecificacaoFixa);
    EXPECT_EQ(Cab("PERMITIR_EDICAO").AsInteger(), 0);
    EXPECT_TRUE(f->ckPermitirEdicao->Enabled());
    Cab("DESCRICAO").SetAsString("KIT FIXACAO");
    NovoItem("PK-CX", 2, "UN");
    NovoItem("PK-CX", 1);
    EXPECT_EQ(Item("UNIDADE").AsString(), "CX") << "the product's own unit";
    // "Preço original": sale editing on, values from the products, not typed.
    f->cbTipoPrecificacao->UserSelect(1);
    // The choice in the combo reached the field, whose OnChange then switched the permission on;
    // with this pricing the user cannot take it away.
    EXPECT_EQ(Cab("TIPO_PRECIFICACAO").AsInteger(), PrecificacaoOriginal);
    EXPECT_EQ(Cab("PERMITIR_EDICAO").AsInteger(), 1);
    EXPECT_FALSE(f->ckPermitirEdicao->Enabled());
    EXPECT_TRUE(Item("VALORUNIT").ReadOnly);
    // The reload puts each item in the product's own unit; the unit typed
    // again keeps it by the unit.
    dm->TabelaDetalhe.First();
    EXPECT_EQ(Item("UNIDADE").AsString(), "CX");
    // Only the unit is typed again, so the unit value still in the row is that of the box until
    // the bundle is read back from the database.
    dm->TabelaDetalhe.Edit();
    Item("UNIDADE").SetAsString("UN");
    dm->TabelaDetalhe.Post();
    f->BtGravar->Click();
    ASSERT_FALSE(dm->CabecalhoEmEdicao());
    const int codigo = Cab("CODIGO").AsInteger();

    // Read back: 0.8333 the unit, 10.00 the box; 1.67 + 10.00 by item and
    // 11.6667 the bundle, all from the product's price now.
    ASSERT_TRUE(dm->Localizar("CODIGO", std::to_string(codigo)));
    // The bundle's own total is computed from unrounded items: 2 x 10 / 12 + 10 = 11.6667. Only
    // the display format brings it to 11,67.
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), rtl::Currency::FromDouble(11.6667));
    EXPECT_EQ(Cab("VALORTOTAL").DisplayText(), "11,67");
    dm->TabelaDetalhe.First();
    EXPECT_EQ(Item("VALORUNIT").AsCurrency(), rtl::Currency::FromDouble(0.8333));
    // The item goes from the four-decimal unit value: 2 x 0.8333 = 1.6666, to cents 1.67.
    EXPECT_EQ(Item("VALORTOTAL").AsCurrency(), rtl::Currency::FromDouble(1.67));
    dm->TabelaDetalhe.Next();
    EXPECT_EQ(Item("VALORUNIT").AsCurrency(), rtl::Currency(10));
    EXPECT_EQ(Item("VALORTOTAL").AsCurrency(), rtl::Currency(10));
    // At 24.00 the box, a unit is 24 / 12 = 2.00, and the bundle is 2 x 2 + 24 = 28.00. The bundle
    // itself is not touched; locating it again repeats the select that works out the values.
    Executar(*bd, {"update PRODUTOS set PVISTA = 24 where CODIGO = 'PK-CX'"});
    ASSERT_TRUE(dm->Localizar("CODIGO", std::to_string(codigo)));
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), rtl::Currency(28)) << "a price change follows at once";
    Executar(*bd, {"update PRODUTOS set PVISTA = 10 where CODIGO = 'PK-CX'"});
    // The window goes before the module, which TearDown frees.
    ui::Free(f);
    LimparRegistrosMenu();
}

TEST_F(Pacotes, ItensInvalidosNaoSaoGravados) {
    dm->Novo();
    Cab("DESCRICAO").SetAsString("KIT COM PROBLEMAS");
    NovoItem("PK-CX", 1);
    // PK-UN is the last item posted and so the current row: the refused values below are all typed
    // over it.
    NovoItem("PK-UN", 3);
    // A unit the product does not sell, another product's unit and a code
    // that is not a product: refused where typed.
    for (const auto& [campo, valor, mensagem] :
         {std::tuple{"UNIDADE", "CX", "Unidade CX inválida para este item"},
          std::tuple{"UNIDADE", "KG", "Unidade KG inválida para este item"},
          std::tuple{"PRODUTO", "PK-NADA", "Produto 'PK-NADA' não encontrado"}}) {
        dm->TabelaDetalhe.Edit();
        try {
            // The refusal must come from the assignment itself, in the field's validation, and not
            // wait for the post.
            Item(campo).SetAsString(valor);
            ADD_FAILURE() << valor << " was taken";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), mensagem);
        }
        // The edit is dropped after each case, so that the next one starts from the item as it was
        // stored.
        dm->TabelaDetalhe.Cancel();
    }
    // A product made inactive after it was put in: the save lists it and
    // stores nothing.
    Executar(*bd, {"update PRODUTOS set SITUACAO = 'I' where CODIGO in ('PK-CX', 'PK-UN')"});
    // Taken before the save, because the expected message carries the code in five digits.
    const std::string codigo5 = rtl::Format("%5.5d", {Cab("CODIGO").AsInteger()});
    try {
        dm->Gravar();
        ADD_FAILURE() << "an inactive product was saved";
    } catch (const rtl::Exception& e) {
        // Both items appear, in item order, which shows that the check goes on after the first
        // problem.
        EXPECT_EQ(e.what(), "Pacote " + codigo5 +
                                " - KIT COM PROBLEMAS contém dados inválidos:\r\n\r\n"
                                "Item PK-CX - PARAFUSO CAIXA inativo\r\nItem PK-UN - ARRUELA inativo");
    }
    // A refused save leaves the bundle open, so the user can correct it or give up.
    EXPECT_TRUE(dm->CabecalhoEmEdicao());
    EXPECT_EQ(Valor(*bd, "select count(*) from PACOTES"), "0") << "nothing stored";
    dm->Desistir();
    // The check of a stored bundle, as the sale and the counter ask it.
    Executar(*bd, {"update PRODUTOS set SITUACAO = 'A' where CODIGO in ('PK-CX', 'PK-UN')"});
    // The products had to be active again first, since a new item looks its product up and refuses
    // an inactive one.
    const int codigo = PacoteGravado("KIT BOM", {"PK-CX"});
    EXPECT_NO_THROW(VerificarPacoteGravado(codigo, bd));
    // Written straight to the table, because the field's validation would not let such a unit in.
    Executar(*bd, {"update ITPACOTES set UNIDADE = 'XX' where CODIGO = " + std::to_string(codigo)});
    try {
        VerificarPacoteGravado(codigo, bd);
        ADD_FAILURE() << "a unit the product lacks passed";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Item PK-CX - PARAFUSO CAIXA com unidade inválida para venda: XX"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(Pacotes, NumeracaoDosItensAposExclusao) {
    // Item 2 of three is deleted. With "S" item 3 becomes 2 and the next new one is 3; with "N"
    // item 3 keeps its number and the next is 4.
    for (const auto& [renumerar, depois, proximo] :
         {std::tuple{"S", "1,2", 3}, std::tuple{"N", "1,3", 4}}) {
        SCOPED_TRACE(renumerar);
        Executar(*bd, {std::string("update PARAMETROS set ATUITEXC = '") + renumerar + "' where EMPRESA = 1"});
        const int codigo = PacoteGravado("KIT TRES", {"PK-CX", "PK-UN", "PK-CX"});
        ASSERT_TRUE(dm->Localizar("CODIGO", std::to_string(codigo)));
        // 10.00 + 0.50 + 10.00 = 20.50 before the deletion.
        const rtl::Currency total = Cab("VALORTOTAL").AsCurrency();
        dm->Alterar();
        dm->TabelaDetalhe.First();
        // The second row is PK-UN, worth 0.50.
        dm->TabelaDetalhe.Next();
        dm->TabelaDetalhe.Delete();
        // Read before any save, so this is the figure moved by the delete handler and not the full
        // sum made when saving.
        EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), total - rtl::Currency::FromDouble(0.5)) << "the running total";
        dm->TabelaDetalhe.Append();
        // The number is given at the append, before the post. Cancelling leaves the bundle with
        // two items to be saved.
        EXPECT_EQ(Item("ITEM").AsInteger(), proximo);
        dm->TabelaDetalhe.Cancel();
        ASSERT_TRUE(dm->Gravar());
        EXPECT_EQ(Itens(codigo), depois);
        // The value stored, 20.50 - 0.50, agrees with the running total in both rounds.
        EXPECT_EQ(Valor(*bd, "select VALORTOTAL from PACOTES where CODIGO = " + std::to_string(codigo)), "20");
    }
}

TEST_F(Pacotes, PacotesDeOutraOrigemEConversaoUnica) {
    const int proprio = PacoteGravado("KIT PROPRIO", {"PK-CX"});
    const int externo = PacoteGravado("KIT DE FORA", {"PK-UN"});
    const std::string p = std::to_string(proprio), e = std::to_string(externo);
    // The key alone moves the bundle out of the list; its rows in PACOTES stay as they were saved.
    GravarConfiguracao("pacotes." + e + ".origem", TipoConfigTexto, rtl::Variant(std::string("1")), bd);
    EXPECT_TRUE(dm->Localizar("CODIGO", p));
    EXPECT_FALSE(dm->Localizar("CODIGO", e)) << "a bundle of another origin is not listed";

    // The old keys of the edit permission, on a schema that had them.
    const std::string versao = Valor(*bd, "select VERSAO_BANCO from GERAL");
    GravarConfiguracao("pacotes.permitir_edicao." + p, TipoConfigTexto, rtl::Variant(std::string("1")), bd);
    // Creating a module on the connected database is enough to run the conversion; nothing else is
    // done with it.
    auto abrir = [this] {
        auto* outro = ui::New<TDMPacotes>(nullptr, bd);
        ui::Free(outro);
    };
    auto permitir = [&] { return Valor(*bd, "select PERMITIR_EDICAO from PACOTES where CODIGO = " + p); };
    abrir();
    // The old key already says 1, so a conversion run too early would show here.
    EXPECT_EQ(permitir(), "0") << "an older schema converts nothing";
    // The version without its last part must count as having reached 2.12.0.0.
    Executar(*bd, {"update GERAL set VERSAO_BANCO = '2.12.0'"});
    abrir();
    // Now the value of the old key is in the column, and the marker records the version.
    EXPECT_EQ(permitir(), "1");
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'pacotes.dados.versao_atualizada'"), "2.12.0.0");
    // The old key still holds 1, so putting the column back to 0 makes a second run visible: it
    // would turn the value to 1 again.
    Executar(*bd, {"update PACOTES set PERMITIR_EDICAO = 0"});
    abrir();
    EXPECT_EQ(permitir(), "0") << "the conversion runs once";
    Executar(*bd, {"update GERAL set VERSAO_BANCO = '" + versao + "'"});
}

#ifdef QUARV_TESTE_QT
// Runs with the Qt window back end, so it does not share the Pacotes fixture and has to prepare
// and remove its rows in the test itself.
class FormPacotesJanela : public ui::qt::QtUiTest {};

TEST_F(FormPacotesJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVendas();
    ProdutosDosPacotes(bd);
    auto* menu = teste::NovoMenuPrincipal();
    auto* dm = ui::New<TDMPacotes>(nullptr, &bd);
    teste::TelaNoModulo<TFormPacotes>("PacotesdeProdutos1", dm);
    menu->Item("PacotesdeProdutos1")->Click();
    auto* f = ui::Screen().FindForm<TFormPacotes>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("KIT FIXACAO");
    for (const char* p : {"PK-CX", "PK-UN"}) {
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(p);
        // Two of each give totals with different values on the screen: 20.00 and 1.00.
        dm->TabelaDetalhe.FieldByName("QUANTIDADE")->SetAsFloat(2);
        dm->TabelaDetalhe.Post();
    }
    // Pending events are handled first, so that the window is drawn with the items before the
    // picture is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormPacotes.png"));
    // The bundle is given up, not saved; the picture needs only the state on the screen.
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
    LimparPacotes(bd);
    LimparRegistrosMenu();
}
#endif

}  // namespace

namespace {

// Bundles in a sale: the one of the products' prices twice, the fixed one
// locked, the whole bundle removed with one of its items.
class PacotesNaVenda : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        ProdutosDosPacotes(*bd);
        // The purchase brings in 10 boxes of 12, 120 units of PK-CX. Bundle 1 has zero in its
        // stored values, so any price seen in a sale must come from the product. Bundle 2 has
        // fixed values, 2 x 9 + 1 x 2 = 20, and may not be edited in a sale.
        Executar(*bd, {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (-59, 'CP', 900, "
                       "current_date - 1)",
                       "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
                       "values (-59, 1, 'PK-CX', 10, 'CX', 12, 100)",
                       "insert into PACOTES (CODIGO, DESCRICAO, VALORTOTAL, PERMITIR_EDICAO, TIPO_PRECIFICACAO) "
                       "values (1, 'KIT ORIGINAL', 0, 1, 1)",
                       "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values "
                       "(1, 1, 'PK-CX', 2, 'UN', 0)",
                       "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values "
                       "(1, 2, 'PK-CX', 1, 'CX', 0)",
                       "insert into PACOTES (CODIGO, DESCRICAO, VALORTOTAL, PERMITIR_EDICAO, TIPO_PRECIFICACAO) "
                       "values (2, 'KIT FIXO', 20, 0, 0)",
                       "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values "
                       "(2, 1, 'P1', 2, 'UN', 9)",
                       "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values "
                       "(2, 2, 'P2', 1, 'UN', 2)"});
    }
    void TearDown() override {
        // The base class finishes first, and the rows of the sales go before the products they
        // refer to.
        teste::VendasTeste::TearDown();
        Executar(*bd, {"delete from VENDAS", "delete from COMPRAS where NUMPEDIDO = -59"});
        LimparPacotes(*bd);
    }
    std::vector<std::string> Itens() {
        std::vector<std::string> r;
        // Walks the sale to its end and leaves it there, so a test must choose its row again
        // afterwards. The text uses the decimal comma, as in "0,83".
        for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
            r.push_back(Item("PRODUTO").AsString() + " " + Item("QUANT").AsString() + " " + Item("UNIDADE").AsString() +
                        " " + Item("VALORUNIT").AsString() + " " + Item("PACOTE").AsString());
        return r;
    }
};

TEST_F(PacotesNaVenda, DuasVezesNaVendaComTravaERemocao) {
    NovaVenda(201, 1);
    dm->IncluirPacote(1, 1);
    // The second argument multiplies the quantities: 2 UN and 1 CX become 4 UN and 2 CX. The
    // bundle is added as new rows, not joined to the ones from the first time.
    dm->IncluirPacote(1, 2);
    // The products' prices now, in the sale's own decimals.
    EXPECT_EQ(Itens(), (std::vector<std::string>{"PK-CX 2 UN 0,83 1", "PK-CX 1 CX 10 1", "PK-CX 4 UN 0,83 1",
                                                 "PK-CX 2 CX 10 1"}));
    // A bundle the sale may edit: its items change as any other.
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    // The answer is lined up before the change that asks the question; "no" keeps the price the
    // bundle brought.
    dialogs->ExpectMessage("Recalcular o preço de venda do item?", ui::mrNo);
    Item("QUANT").SetAsFloat(3);
    dm->TabelaDetalhe.Post();

    // Adds P1 and P2 to the four rows already there, six in all, with P2 last.
    dm->IncluirPacote(2, 1);
    dm->TabelaDetalhe.Last();
    EXPECT_EQ(Item("PRODUTO").AsString(), "P2");
    EXPECT_EQ(Item("VALORUNIT").AsCurrency(), rtl::Currency(2)) << "the fixed value, not the product's 50.00";
    EXPECT_EQ(Item("PERCPROM").AsFloat(), 0);
    dm->TabelaDetalhe.Edit();
    for (const char* campo : {"QUANT", "VALORUNIT"}) {
        try {
            // The lock acts on the assignment, for the quantity as well as for the value.
            Item(campo).SetAsFloat(5);
            ADD_FAILURE() << campo << " of a locked bundle item changed";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Item ligado a um pacote. Não é possível alterar.");
        }
    }
    dm->TabelaDetalhe.Cancel();
    // Removing one of its items removes the bundle, once the user agrees.
    dialogs->ExpectMessage("Item está ligado a um pacote", ui::mrNo);
    // Refused, the removal leaves the six rows as they were.
    dm->ExcluirItemDetalhe();
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 6);
    dialogs->ExpectMessage("Item está ligado a um pacote", ui::mrYes);
    dm->ExcluirItemDetalhe();
    // Accepted, it takes P1 away together with P2, the row that was current, and leaves the four
    // rows of bundle 1.
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 4);
    ASSERT_TRUE(dm->Gravar());
    // Row count and lowest bundle code in one text: the four stored items belong to bundle 1.
    EXPECT_EQ(Texto("select count(*) || '/' || min(PACOTE) from ITVENDA"), "4/1");

    // An invalid bundle adds nothing.
    Executar(*bd, {"update PRODUTOS set SITUACAO = 'I' where CODIGO = 'P2'"});
    dm->Alterar();
    try {
        // Only P2 is inactive, yet P1 must not go in either, so the bundle has to be checked
        // before its first item is added.
        dm->IncluirPacote(2, 1);
        ADD_FAILURE() << "an inactive product went in";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Item P2 - ARGAMASSA inativo"), std::string::npos) << e.what();
    }
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 4);
    dm->Desistir();
    // P2 belongs to the test base and not to the bundle products reset by the fixture, so it is
    // made active again here.
    Executar(*bd, {"update PRODUTOS set SITUACAO = 'A' where CODIGO = 'P2'"});
}

}  // namespace
