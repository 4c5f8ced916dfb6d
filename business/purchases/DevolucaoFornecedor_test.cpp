// Returns to supplier: the register (number, look-ups, items and their
// movements, sums, notes), the window from the menu and a return made from a
// purchase entry with an open payable.
#include "business/purchases/DevolucaoFornecedorDados.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/DevolucaoFornecedorForm.h"
#include "business/purchases/filtroCompra.h"
#include "business/purchases/filtroCompras.h"
#include "business/purchases/filtroDevolucaoFornecedor.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoNumero.h"
#include "framework/SelecaoGridDialog.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace teste_devolucao {

// Goes through text so that fractional prices such as "4.50" can be given; whole amounts in these
// tests use Currency(n) directly.
Currency C(const char* s) { return Currency::FromDouble(rtl::TextToNumber(s)); }

// Every test gets a fresh return module on the shared test database, with the return, payable and
// entry tables emptied first. T() and I() reach the current master and detail rows of that module,
// so what they return depends on where the previous call left the cursor.
class DevolucaoFornecedor : public teste::TesteProdutos {
protected:
    void SetUp() override {
        TesteProdutos::SetUp();
        // Lives for the whole run, not for one test: the products and the carrier are inserted
        // once, since a second round would insert the same codes again.
        static bool feito = false;
        if (!feito) {
            feito = true;
            Executar(*bd, {"insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                           "PCOMPRA, SITUACAO, TIPO, CODIGO_BARRAS) values ('D1', 'CHAVE DE FENDA', 1, 'UN', 1, "
                           "7001, 4, 'A', 0, '7890000000017')",
                           "insert into REFERENCIAS (PRODUTO, REFERENCIA) values ('D1', 'REF-D1')",
                           "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                           "PCOMPRA, SITUACAO, TIPO) values ('D2', 'MARTELO', 1, 'UN', 1, 7001, 10, 'A', 0)",
                           "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                           "PCOMPRA, SITUACAO, TIPO) values ('D9', 'SERROTE ANTIGO', 1, 'UN', 1, 7001, 10, 'I', 0)",
                           // The barcode of D1 is also its box of 12.
                           "insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS) values "
                           "('D1', 'CX', 12, '7890000000017')",
                           "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7050, 'TRANSPORTES DEV', 0)",
                           "insert into TRANSPORTADORES (CODIGO) values (7050)"});
        }
        // Items are deleted before the returns they belong to. The empty table also matters to the
        // numbering, because the tests expect the first return to be number 1.
        Executar(*bd, {"delete from ITEM_DEVOLUCAO_FORNECEDOR", "delete from DEVOLUCAO_FORNECEDOR",
                       "delete from PAGAR", "delete from COMPRAS",
                       "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'S'"});
        // The lambda holds its own copy of bd, so the registered source does not depend on the
        // fixture object; TearDown replaces it with an empty one.
        RegistrarBancoPrincipal([b = bd] { return b; });
        dm = teste::NovoModulo<TDMDevolucaoFornecedor>(*bd);
    }
    void TearDown() override {
        // The module works on bd, so it goes before the base class takes its own part down.
        dm.reset();
        RegistrarBancoPrincipal({});
        Executar(*bd, {"delete from LOG_TABELAS where TABELA in ('COMPRAS', 'DEVOLUCAO_FORNECEDOR')"});
        LimparRegistrosMenu();
        TesteProdutos::TearDown();
    }
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& I(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    std::string Texto(const std::string& sql) { return teste::Valor(*bd, sql); }
    // A null stock reads as 0. The tests compare with a figure read at their start, never with a
    // fixed one, so stock left by another test does not matter.
    double Estoque(const char* p) {
        return rtl::StrToFloat(Texto(std::string("select coalesce(ESTOQUEC, 0) from PRODUTOS where CODIGO = '") + p + "'"));
    }
    // The product is set first, as it brings the unit price. After Post the cursor stays on the
    // new item, which lets the caller read it through I().
    void Item(const char* produto, double quant) {
        dm->TabelaDetalhe.Append();
        I("PRODUTO").SetAsString(produto);
        I("QUANTIDADE").SetAsFloat(quant);
        dm->TabelaDetalhe.Post();
    }
    teste::TModulo<TDMDevolucaoFornecedor> dm;
};

TEST_F(DevolucaoFornecedor, ItemsMoveStockOutAndTheSumsFollowThem) {
    const double antes1 = Estoque("D1"), antes2 = Estoque("D2");
    dm->Novo();
    EXPECT_EQ(T("NUMERO").AsInteger(), 1) << "the first return";
    EXPECT_EQ(T("TIPO").AsInteger(), 7);
    T("FORNECEDOR").SetAsInteger(7001);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "FORNECEDOR UM");
    T("TRANSPORTADOR").SetAsInteger(7050);
    Item("D1", 3);
    EXPECT_EQ(I("VALOR_UNITARIO").AsCurrency(), Currency(4)) << "the purchase price";
    Item("D2", 2);
    // Acts on the current item, D2, and leaves the row open, hence the Post after it. The argument
    // is a percentage but the field keeps a fraction: 10 is stored as 0.1, and 10% of 2 x 10 gives
    // a discount of 2.
    dm->AplicarPercentualDesconto(10);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(I("VALOR_DESCONTO").AsCurrency(), Currency(2));
    EXPECT_DOUBLE_EQ(I("PERC_DESCONTO").AsFloat(), 0.1);
    EXPECT_DOUBLE_EQ(T("QTD_TOTAL").AsFloat(), 5);
    // 3 x 4 + 2 x 10 = 32 before discounts; the total below takes off the 2 and gives 30.
    EXPECT_EQ(T("SUB_TOTAL").AsCurrency(), Currency(32));
    EXPECT_EQ(T("TOTAL_GERAL").AsCurrency(), Currency(30));
    // Deleting the last item lowers the sums; the next item takes its number again.
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Delete();
    // Only D1 is left, 3 x 4 = 12, and the discount went away with the D2 line.
    EXPECT_EQ(T("SUB_TOTAL").AsCurrency(), Currency(12));
    EXPECT_EQ(T("VALOR_DESCONTO").AsCurrency(), Currency());
    Item("D2", 1);
    EXPECT_EQ(I("ITEM").AsInteger(), 2);
    ASSERT_TRUE(dm->Gravar());
    const std::string id = T("ID").AsString();
    // Joins through MOVIMENTO_ID, so it also proves that each item points at its own movement.
    // Each entry reads type:product:quantity:person, the type being the return's TIPO.
    EXPECT_EQ(Texto("select list(M.TIPO || ':' || M.PRODUTO || ':' || cast(M.QUANTIDADE as integer) || ':' || "
                    "M.PESSOA_CODIGO, ' ') from ITEM_DEVOLUCAO_FORNECEDOR I join MOVIMENTO_PRODUTO M on M.ID = "
                    "I.MOVIMENTO_ID where I.DEVOLUCAO_ID = " + id),
              "7:D1:3:7001 7:D2:1:7001");
    EXPECT_DOUBLE_EQ(Estoque("D1"), antes1 - 3);
    EXPECT_DOUBLE_EQ(Estoque("D2"), antes2 - 1);
    // Read back with its sums; a deleted item takes its movement with it.
    dm->Atualizar();
    // 12 from D1 plus one D2 at 10, this time computed from the stored rows.
    EXPECT_EQ(T("SUB_TOTAL").AsCurrency(), Currency(22));
    dm->Alterar();
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Delete();
    ASSERT_TRUE(dm->Gravar());
    // Counts in the movement table itself, since a join through the deleted item would find
    // nothing even if the movement had stayed behind.
    EXPECT_EQ(Texto("select count(*) from MOVIMENTO_PRODUTO M where M.PRODUTO = 'D2' and M.TIPO = 7"), "0");
    EXPECT_DOUBLE_EQ(Estoque("D2"), antes2);
    // The return deleted: its movements go, the stock comes back.
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from MOVIMENTO_PRODUTO M where M.TIPO = 7 and M.PESSOA_CODIGO = 7001"), "0");
    EXPECT_DOUBLE_EQ(Estoque("D1"), antes1);
}

TEST_F(DevolucaoFornecedor, BadInputIsRefusedWithItsMessage) {
    dm->Novo();
    // A number another return has, typed.
    T("FORNECEDOR").SetAsInteger(7001);
    ASSERT_TRUE(dm->Gravar());
    dm->Novo();
    // Number 1 was stored just above, so the proposal moves on to 2.
    EXPECT_EQ(T("NUMERO").AsInteger(), 2);
    try {
        // The refusal comes from setting the field, before any save; reaching the next line means
        // that the number was accepted.
        T("NUMERO").SetAsInteger(1);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Número '1' já está cadastrado");
    }
    struct Caso {
        const char *campo, *valor, *mensagem;
    };
    // One open item serves all the cases. This works because a refused value leaves PRODUTO null,
    // so every case starts from the same state.
    dm->TabelaDetalhe.Append();
    for (const Caso& c : {Caso{"PRODUTO", "D9", "Operação não permitida. Produto inativo.\r\rCódigo: D9\rDescrição: SERROTE ANTIGO"},
                          Caso{"PRODUTO", "NADA", "Produto 'NADA' não cadastrado"},
                          Caso{"REFERENCIA", "REF-X", "Referência 'REF-X' não cadastrada"},
                          Caso{"CODIGO_BARRAS", "123", "Cód. Barras '123' não cadastrado"}}) {
        try {
            I(c.campo).SetAsString(c.valor);
            ADD_FAILURE() << c.valor;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        EXPECT_TRUE(I("PRODUTO").IsNull()) << c.valor;
    }
    // A barcode of two units: the choice; cancelled, the item keeps no product.
    dialogs->ExpectModal("dlgSelecaoGrid", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    // The code belongs both to D1 itself and to its box of 12, so the grid dialog has to open.
    // Cancelling it surfaces as an exception from the field, the same way an unknown code does.
    EXPECT_THROW(I("CODIGO_BARRAS").SetAsString("7890000000017"), rtl::Exception);
    EXPECT_TRUE(I("PRODUTO").IsNull());
    dialogs->ExpectModal("dlgSelecaoGrid", [](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgSelecaoGrid&>(f);
        // The last row of the choice is the box, as the unit CX and the factor 12 checked below
        // show.
        d.dsGrid.DataSet()->Last();
        f.SetModalResult(ui::mrOk);
    });
    I("CODIGO_BARRAS").SetAsString("7890000000017");
    EXPECT_EQ(I("PRODUTO").AsString(), "D1");
    EXPECT_EQ(I("UNIDADE").AsString(), "CX");
    EXPECT_DOUBLE_EQ(I("MULTIPLICADOR_UNIDADE").AsFloat(), 12);
    // The price follows the unit: 4 for one piece times 12 pieces is 48.
    EXPECT_EQ(I("VALOR_UNITARIO").AsCurrency(), Currency(48)) << "the price of the box";
    I("REFERENCIA").SetAsString("REF-D1");
    EXPECT_EQ(I("PRODUTO").AsString(), "D1");
    dm->Desistir();
    // Linking a note to a return never saved changes nothing.
    dm->Novo();
    // Written as update or insert so that the statement can run again on a database which already
    // holds this note.
    Executar(*bd, {"update or insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (9880, 880, 0) "
                   "matching (ID_NOTAFISCAL)"});
    // The return has no stored row yet, so the call must leave the field null and not raise.
    dm->AtribuirNotaFiscal(9880);
    EXPECT_TRUE(T("ID_NOTAFISCAL").IsNull());
    dm->Desistir();
    // A stored one takes it.
    ASSERT_TRUE(dm->Localizar("NUMERO", "1"));
    dm->Alterar();
    dm->AtribuirNotaFiscal(9880);
    // The link is kept by the note's id, 9880, while this field shows the note's own number, 880.
    EXPECT_EQ(T("NOTA_FISCAL").AsInteger(), 880);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select ID_NOTAFISCAL from DEVOLUCAO_FORNECEDOR where NUMERO = 1"), "9880");
}

// Two stations proposed the same number: the later save takes the next one.
TEST_F(DevolucaoFornecedor, AProposedNumberTakenMeanwhileGivesWayAtTheSave) {
    auto outro = teste::NovoModulo<TDMDevolucaoFornecedor>(*bd);
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    outro->Novo();
    outro->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    // Both modules propose before either saves, so they hold the same number. Without this check
    // the test could pass with no conflict at all.
    EXPECT_EQ(T("NUMERO").AsInteger(), outro->TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
    ASSERT_TRUE(outro->Gravar());
    // The second save finds 1 taken and must store 2 without raising. A number typed by the user
    // is treated differently: it is refused, as the test above shows.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select list(NUMERO, ',') from (select NUMERO from DEVOLUCAO_FORNECEDOR order by NUMERO)"), "1,2");
}

// "Devolução" of a stored entry with three items and an open payable: the
// warning lists the payable; the return opens with the entry's items.
TEST_F(DevolucaoFornecedor, AReturnFromAnEntryWithAnOpenPayable) {
    teste::NovoMenuPrincipal([] {
        RegistrarTelaDevolucaoFornecedor();
    });
    auto compras = teste::NovoModulo<TDMCompras>(*bd);
    compras->Novo();
    compras->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    compras->TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(8890);
    compras->TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
    // D1 comes twice at different prices, to show that the return keeps the entry's lines apart
    // and does not merge them by product.
    for (auto [p, q, u] : {std::tuple{"D1", 5.0, "4.00"}, std::tuple{"D2", 2.0, "10.00"}, std::tuple{"D1", 1.0, "4.50"}}) {
        compras->TabelaDetalhe.Append();
        compras->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(p);
        compras->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(q);
        compras->TabelaDetalhe.FieldByName("VALORUNIT")->SetAsCurrency(C(u));
        compras->TabelaDetalhe.Post();
    }
    compras->TabelaDetalhe.First();
    compras->TabelaDetalhe.Edit();
    // The discount goes to the first line only. The entry is then worth 5 x 4 + 2 x 10 + 1 x 4.50
    // - 1 = 43.50, the amount looked for in the warning.
    compras->TabelaDetalhe.FieldByName("VDESCONTO")->SetAsCurrency(Currency(1));
    compras->TabelaDetalhe.Post();
    // The due date given here is the 10/02/2027 expected in the text of the warning.
    compras->GerarParcelas(5, 1, "", "", "COMPRAS", 7001, 30, rtl::EncodeDate(2027, 2, 10));
    ASSERT_TRUE(compras->Gravar());
    const double antes = Estoque("D1");
    // Expectations are set before the call, in the order the dialogs appear: first the warning,
    // then the return window.
    dialogs->ExpectMessage("Há contas a pagar pendentes para esta entrada.", ui::mrOk);
    // Runs while the window is open inside GerarDevolucaoFornecedor, so the captured references
    // are still alive.
    dialogs->ExpectModal("FormDevolucaoFornecedor", [&](ui::TCustomForm& f) {
        auto& janela = dynamic_cast<TFormDevolucaoFornecedor&>(f);
        TDMDevolucaoFornecedor& d = *janela.DMDevolucao();
        EXPECT_EQ(d.TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger(), 7001);
        std::string itens;
        for (d.TabelaDetalhe.First(); !d.TabelaDetalhe.Eof(); d.TabelaDetalhe.Next())
            itens += d.TabelaDetalhe.FieldByName("ITEM")->AsString() + ":" + d.TabelaDetalhe.FieldByName("PRODUTO")->AsString() +
                     ":" + rtl::FormatFloat("0", d.TabelaDetalhe.FieldByName("QUANTIDADE")->AsFloat()) + ":" +
                     rtl::FormatFloat("0.00", d.TabelaDetalhe.FieldByName("VALOR_UNITARIO")->AsFloat()) + ":" +
                     rtl::FormatFloat("0.00", d.TabelaDetalhe.FieldByName("VALOR_DESCONTO")->AsFloat()) + " ";
        // Item, product, quantity, price and discount of each line; the numbers carry the decimal
        // comma of FormatFloat.
        EXPECT_EQ(itens, "1:D1:5:4,00:1,00 2:D2:2:10,00:0,00 3:D1:1:4,50:0,00 ");
        // The return is saved from within the window; the stock check after the call relies on it.
        janela.BtGravar->Click();
        f.SetModalResult(ui::mrOk);
    });
    compras->GerarDevolucaoFornecedor();
    // Both D1 lines count: 5 + 1 = 6.
    EXPECT_DOUBLE_EQ(Estoque("D1"), antes - 6) << "kind 7 takes the goods out";
    const auto mostradas = dialogs->Shown();
    ASSERT_FALSE(mostradas.empty());
    EXPECT_NE(mostradas.front().Text.find("FORNECEDOR UM 10/02/2027 43,50 43,50"), std::string::npos)
        << mostradas.front().Text;
    // Without confirming the warning nothing is made.
    dialogs->ExpectMessage("Há contas a pagar pendentes para esta entrada.", ui::mrCancel);
    // A cancelled warning ends the call with an exception, before any window opens. The count
    // stays at the one return saved above.
    EXPECT_THROW(compras->GerarDevolucaoFornecedor(), rtl::Exception);
    EXPECT_EQ(Texto("select count(*) from DEVOLUCAO_FORNECEDOR"), "1");
}

// The filter frames: the return's number, the entries' list.
TEST_F(DevolucaoFornecedor, TheFilterFrames) {
    // Made without an owner, so the test must free the frame itself.
    auto* f = new TFrameFiltroDevolucaoFornecedor(nullptr);
    EXPECT_EQ(f->GetNumero(), 0);
    f->SetNumero(12);
    // The number is shown padded to seven digits and is read back without the padding.
    EXPECT_EQ(f->edNumero->Text(), "0000012");
    EXPECT_EQ(f->GetNumero(), 12);
    ui::Free(f);

    TPedidosArray pedidos;
    auto* l = new TframeFiltroCompras(nullptr);
    // The frame works on the caller's array through this pointer, so the array must outlive it.
    l->Pedidos = &pedidos;
    l->Adicionar();   // empty: only the focus moves
    EXPECT_TRUE(pedidos.empty());
    l->FrameCompra->SetNumero(35);
    l->Adicionar();
    l->FrameCompra->SetNumero(35);
    dialogs->ExpectMessage("Item já está na lista", ui::mrOk);
    // A number already listed brings the message and is not added again, which is why 35 appears
    // once below.
    l->Adicionar();
    l->FrameCompra->SetNumero(7);
    l->Adicionar();
    // The numbers stay in the order they were added, not sorted.
    EXPECT_EQ(pedidos, (TPedidosArray{35, 7}));
    EXPECT_EQ(l->lbPedidos->Items()[0], "0000035");
    l->lbPedidos->SetItemIndex(0);
    l->Remover();
    EXPECT_EQ(pedidos, (TPedidosArray{7}));
    // Remover takes the selected line, so the test selects again after the first removal.
    l->lbPedidos->SetItemIndex(0);
    l->Remover();
    EXPECT_TRUE(pedidos.empty());
    ui::Free(l);
    EXPECT_EQ(TFrameFiltroCompra::Destaques().size(), 4u);
}

}  // namespace teste_devolucao
