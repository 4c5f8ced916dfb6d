// Order batches: the window from the main menu filling a batch from a
// selection of invoiced orders, its totals and refusals, the deletion right,
// and "Lotes por cidade" of a batch.
#include "business/sales/UnitLotes.h"

#include <gtest/gtest.h>

#include "framework/filtroProduto.h"
#include "business/products/filtroProdutos.h"
#include "business/sales/FiltrosEntregaTroca.h"
#include "business/sales/LotesPedidoDados.h"
#include "business/sales/PreviaTeste.h"
#include "business/sales/UnitSERomaneio.h"
#include "business/sales/VendasTeste.h"
#include "common/PastasTeste.h"
#include "framework/EdicaoNumero.h"
#include "framework/PaginaTexto.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CidadesDados.h"

using namespace quarv;

namespace {

// Fixture with two clients in two cities and four sales: 9851 to 9853 are invoiced (type V) and
// worth 100, 50 and 30, and 9854 is a quotation (type O) worth 70. Batches start empty, and the
// tests either fill them through the window or insert them by SQL.
class Lotes : public teste::VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        // The city codes are looked up by name and state, so the addresses below point at the rows
        // whose names the reports print.
        const std::string campinas = std::to_string(CodigoCidade("Campinas", "SP", bd)),
                          santos = std::to_string(CodigoCidade("Santos", "SP", bd));
        // Links go before batches, and addresses come before the people and clients that refer to
        // them. The "update or insert" form lets every test run this again, since TearDown leaves
        // these people and addresses in place.
        teste::Executar(*bd, {
            "delete from LOTE_VENDA", "delete from LOTES",
            "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, CEP, CIDADE) values (-8851, 'RUA A', '1', "
            "'13.010-000', " + campinas + ") matching (ID)",
            "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, CEP, CIDADE) values (-8852, 'RUA B', '2', "
            "'11.010-000', " + santos + ") matching (ID)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, TIPO_PESSOA, ENDERECO, SITUACAO) "
            "values (8851, 'MERCADO CAMPINEIRO LTDA', 'MERCADINHO', 'J', -8851, 0) matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, ENDERECO, SITUACAO) "
            "values (8852, 'JOSE DE SANTOS', 'F', -8852, 0) matching (CODIGO)",
            "update or insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (8851, 'P', 0) matching (CODIGO)",
            "update or insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (8852, 'P', 0) matching (CODIGO)",
        });
        // The amounts tell the cases apart: the three invoiced orders add up to 180, and the
        // quotation, if let in, would make it 250.
        for (auto [numero, cliente, tipo, total] : {std::tuple{9851, 8851, "V", 100}, std::tuple{9852, 8851, "V", 50},
                                                    std::tuple{9853, 8852, "V", 30}, std::tuple{9854, 8852, "O", 70}})
            teste::Executar(*bd, {rtl::Format("insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) "
                                              "values (1, %d, '%s', current_date, %d, 101, %d)",
                                              {numero, std::string(tipo), cliente, total})});
        // One instalment of order 9851, whose due date the report by city is expected to print as
        // 10/03/2030.
        teste::Executar(*bd, {"insert into RECEBER (NUMDOC, NUMFATURA, NUMPARCELA, CLIENTE, DATAVENCTO, VALOR) values "
                              "('9851/1', 9851, 1, 8851, '2030-03-10', 100)"});
    }
    void TearDown() override {
        // Rows that refer to others go first: batch links before batches, then receivables and
        // items before the sales themselves.
        teste::Executar(*bd, {"delete from LOTE_VENDA", "delete from LOTES", "delete from RECEBER where NUMFATURA = 9851",
                              "delete from ITVENDA where NUMERO between 9851 and 9854",
                              "delete from VENDAS where NUMERO between 9851 and 9854"});
        // The tests register the batch window in the menu, so the registrations are dropped before
        // the base class takes down the rest.
        LimparRegistrosMenu();
        VendasTeste::TearDown();
    }
};

// One scenario whose steps build on each other: the batch saved here is the one searched for,
// printed and finally deleted, so moving a step changes what the later ones find.
TEST_F(Lotes, ABatchFilledFromTheWindowAndItsReportByCity) {
    // The test makes the data module itself and hands it to the window, so it can drive the window
    // and read the data sets behind it. It therefore also frees both at the end.
    auto* lotes = ui::New<TDMLotesPedido>(nullptr, bd);
    auto* menu = teste::NovoMenuPrincipal([&] { teste::TelaNoModulo<TFormLotes>("LotesdePedidos1", lotes); });
    menu->Item("LotesdePedidos1")->Click();
    auto* f = ui::Screen().FindForm<TFormLotes>();
    // An ASSERT and not an EXPECT, as the lines below dereference f.
    ASSERT_NE(f, nullptr);
    // Orders can be added only while a batch is being entered: the button comes on with BtNovo.
    EXPECT_FALSE(f->btnAdicionar->Enabled());
    f->BtNovo->Click();
    EXPECT_TRUE(f->btnAdicionar->Enabled());
    f->edPedidoInicial->SetValor(9851, false);
    // A final number of 0 does not close the range: starting at 9851 the window still takes 9851,
    // 9852 and 9853.
    f->edPedidoFinal->SetValor(0, false);
    f->btnAdicionarClick();
    db::TDataSet& d = lotes->TabelaDetalhe;
    EXPECT_EQ(d.RecordCount(), 3) << "the quotation is not invoiced";
    // 100 + 50 + 30 = 180, the header total following the rows added.
    EXPECT_EQ(lotes->TabelaPrincipal.FieldByName("VALORTOTAL")->AsCurrency(), teste::Reais(180));
    f->edPedidoInicial->SetValor(9851, false);
    f->btnAdicionarClick();
    EXPECT_EQ(d.RecordCount(), 3) << "an order already in the batch is not added again";
    // Typed by hand: a quotation is refused.
    d.Append();
    // The refusal comes when the field is set, not at the post, so the appended row is still
    // pending and has to be cancelled.
    EXPECT_THROW(d.FieldByName("VENDA")->SetAsInteger(9854), rtl::Exception);
    d.Cancel();
    f->BtGravar->Click();
    // Read after the save, and kept because the messages, searches and reports below are compared
    // with it.
    const int lote = lotes->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    ASSERT_GT(lote, 0);
    // The join repeats the batch's total for each of its orders, so three rows of 180 add up to
    // 540.
    EXPECT_EQ(teste::Valor(*bd, "select count(*) || ' ' || sum(L.VALORTOTAL) from LOTE_VENDA LV join LOTES L on "
                                "L.NUMERO = LV.LOTE"),
              "3 540.0000") << "three orders of a batch of 180";

    // Another batch cannot take an order of the first.
    lotes->Novo();
    d.Append();
    // Caught by hand because the text matters too: it must name the order and the batch that holds
    // it, padded to five digits.
    try {
        d.FieldByName("VENDA")->SetAsInteger(9852);
        ADD_FAILURE() << "an order of another batch was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), rtl::Format("Pedido nº '9852' já está relacionado no lote nº %5.5d", {lote}));
    }
    d.Cancel();
    // Drops the unsaved second batch, so that 9852 is found in the first one only.
    lotes->Desistir();

    // The search finds a batch by one of its orders; a batch without orders
    // is saved and stays shown, but is not listed.
    ASSERT_TRUE(lotes->Localizar("VENDA", "9852"));
    EXPECT_EQ(lotes->TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), lote);
    lotes->Novo();
    ASSERT_TRUE(lotes->Gravar());
    const int vazio = lotes->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    // The new batch has a higher number than the first, which shows that a second row was stored
    // although it has no orders.
    EXPECT_GT(vazio, lote);
    EXPECT_FALSE(lotes->Localizar("NUMERO", std::to_string(vazio)));
    // Removed by SQL because the search cannot reach this batch, and the count of LOTES at the end
    // must come to zero.
    teste::Executar(*bd, {"delete from LOTES where NUMERO = " + std::to_string(vazio)});

    // "Por cidade..." from the batch: its number in the selection, grouped by city.
    ASSERT_TRUE(lotes->Localizar("NUMERO", std::to_string(lote)));
    // Declared outside the handler so that the folders last as long as the previews written to
    // them.
    teste::TPastasTemporarias pastas;
    // The handler is set before the click that opens the dialog and runs while it is shown. It has
    // to close the window, or the click would not come back.
    dialogs->ExpectModal("FormSELotesCidade", [&](ui::TCustomForm& janela) {
        auto& s = dynamic_cast<TFormSELotesCidade&>(janela);
        EXPECT_EQ(s.FrameLote->GetLote(), lote);
        const std::string texto = teste::TextoDaPrevia(*dialogs, *bd, pastas.raiz, "lotes", "LotesCidade1",
                                                       [&] { s.BtVisualizar->Click(); });
        // The city sums follow the clients: Campinas has 100 + 50 = 150, Santos has 30, and the
        // grand total is 180.
        for (const char* esperado : {"Lotes por Cidade", "Cidade: Campinas", "Cidade: Santos",
                                     "MERCADO CAMPINEIRO LTDA (MERCADINHO)", "10/03/2030", "150,00", "30,00",
                                     "Total Geral", "180,00"})
            EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
        janela.Close();
    });
    f->PorCidade1->Click();

    // A user without the right whose supervisor has it deletes the batch.
    UsuarioComum();
    TUsuario sem = SemDireitos();
    // The first supervisor lacks the right too, so the deletion is refused with a message and the
    // batch stays for the second attempt.
    Autoriza(sem);
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    EXPECT_FALSE(lotes->Excluir());
    TUsuario liberador = SemDireitos();
    // The right is given to the supervisor alone. The logged-in user still has none, so success
    // here comes from the authorisation.
    liberador.ExcluirLotePed = true;
    Autoriza(liberador);
    EXPECT_TRUE(lotes->Excluir());
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from LOTES"), "0");
    // The links must go with the batch, or its orders would stay tied to a number that no longer
    // exists.
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from LOTE_VENDA"), "0");
    EXPECT_EQ(teste::Valor(*bd, "select SUPERVISOR from LOG_TABELAS where TABELA = 'LOTES' and TIPO = 'E'"), "103")
        << "the supervisor in the audit row";
    // The window goes before the module it works on.
    ui::Free(f);
    ui::Free(lotes);
}

// "Por produto..." from the batch window: the products of the batch's
// orders only, summed, the batch kept after the run; a product list leaves
// the others out.
TEST_F(Lotes, TheBatchProductsReportFromTheWindow) {
    // Batch 25 holds P1 twice (2 + 3 = 5 units, 20 + 30 = 50) and P2 once (50), so its total is
    // 100. Batch 26 holds P3 alone and is there to show whether rows of another batch leak in.
    teste::Executar(*bd, {
        "insert into LOTES (NUMERO, DATASAIDA) values (25, '2030-03-05')",
        "insert into LOTE_VENDA (LOTE, VENDA) values (25, 9851)", "insert into LOTE_VENDA (LOTE, VENDA) values (25, 9853)",
        "insert into LOTES (NUMERO, DATASAIDA) values (26, '2030-03-06')",
        "insert into LOTE_VENDA (LOTE, VENDA) values (26, 9852)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(9851, 1, 'P1', 2, 'UN', 1, 10, 20)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(9851, 2, 'P2', 1, 'UN', 1, 50, 50)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(9853, 1, 'P1', 3, 'UN', 1, 10, 30)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(9852, 1, 'P3', 7, 'UN', 1, 1, 7)",
    });
    auto* lotes = ui::New<TDMLotesPedido>(nullptr, bd);
    auto* menu = teste::NovoMenuPrincipal([&] { teste::TelaNoModulo<TFormLotes>("LotesdePedidos1", lotes); });
    menu->Item("LotesdePedidos1")->Click();
    auto* f = ui::Screen().FindForm<TFormLotes>();
    ASSERT_NE(f, nullptr);
    // The dialog takes its batch from the module's current record, so the batch must be found
    // before the menu item is clicked.
    ASSERT_TRUE(lotes->Localizar("NUMERO", "25"));
    teste::TPastasTemporarias pastas;
    dialogs->ExpectModal("FormSELotesProduto", [&](ui::TCustomForm& janela) {
        auto& s = dynamic_cast<TFormSELotesProduto&>(janela);
        EXPECT_EQ(s.FrameLote->GetLote(), 25);
        std::string texto = teste::TextoDaPrevia(*dialogs, *bd, pastas.raiz, "lotes", "LotesProduto1",
                                                 [&] { s.BtVisualizar->Click(); });
        // The 5 proves that P1 was summed over two orders, and 100,00 is 50 for P1 plus 50 for P2.
        for (const char* esperado : {"Lotes por produto", "Lote nº 00025 - saída 05/03/2030", "CAL HIDRATADA 20KG UN 5",
                                     "ARGAMASSA UN 1", "Total do lote", "Total Geral", "100,00"})
            EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
        EXPECT_EQ(texto.find("PREGO"), std::string::npos) << "another batch's order\n" << texto;
        EXPECT_EQ(s.FrameLote->GetLote(), 25) << "the batch stays for the next run";
        // With P2 in the list the second run must drop P1, although P1 is still in the batch.
        s.FrameProdutos->frameProduto->SetProduto("P2");
        s.FrameProdutos->btAddProdutoClick();
        texto = teste::TextoDaPrevia(*dialogs, *bd, pastas.raiz, "lotes", "LotesProduto1",
                                     [&] { s.BtVisualizar->Click(); });
        EXPECT_NE(texto.find("ARGAMASSA"), std::string::npos) << texto;
        EXPECT_EQ(texto.find("CAL HIDRATADA"), std::string::npos) << texto;
        janela.Close();
    });
    // Opens the dialog and runs the handler above before returning.
    f->PorProduto1->Click();
    ui::Free(f);
    ui::Free(lotes);
}

// "&Romaneio..." from the batch window: the delivery list of the batch's
// goods, a product of two orders on one line at its average unit value, the
// batch's counts and cities in the header; values shown or not as chosen
// (the choice kept); an empty batch prints its header and a zero total.
TEST_F(Lotes, TheDeliveryListOfABatch) {
    // P1 is sold at two prices, 2 units for 18 and 3 for 32. Its average is 50 / 5 = 10,00, which
    // equals neither price, so a line that merely copied one of them would fail. The two sales
    // also get delivery addresses in different cities for the header.
    teste::Executar(*bd, {
        "insert into LOTES (NUMERO, DATASAIDA) values (25, '2030-03-05')",
        "insert into LOTE_VENDA (LOTE, VENDA) values (25, 9851)", "insert into LOTE_VENDA (LOTE, VENDA) values (25, 9853)",
        "update VENDAS set ENDERECO = -8851 where NUMERO = 9851", "update VENDAS set ENDERECO = -8852 where NUMERO = 9853",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(9851, 1, 'P1', 2, 'UN', 1, 9, 18)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(9851, 2, 'P2', 1, 'UN', 1, 50, 50)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(9853, 1, 'P1', 3, 'UN', 1, 10.6667, 32)",
    });
    RegistrarBancoPrincipal([this] { return bd; });
    // One entry per run, in the order of the clicks: 0 with values, 1 without values, 2 the empty
    // batch, 3 the loading list by section.
    std::vector<std::string> textos;
    std::vector<int> paginas;
    // Takes the place of the preview: the text and page count are collected here and checked after
    // the dialog has closed.
    RegistrarSaidaPaginaTexto({[&](const TPaginaTexto& p, const std::string& titulo, bool visualizar) {
        EXPECT_EQ(titulo, "Romaneio de Produtos");
        EXPECT_TRUE(visualizar);
        textos.push_back(p.Texto());
        paginas.push_back(p.Paginas());
    }});
    auto* lotes = ui::New<TDMLotesPedido>(nullptr, bd);
    auto* menu = teste::NovoMenuPrincipal([&] { teste::TelaNoModulo<TFormLotes>("LotesdePedidos1", lotes); });
    menu->Item("LotesdePedidos1")->Click();
    auto* f = ui::Screen().FindForm<TFormLotes>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(lotes->Localizar("NUMERO", "25"));
    dialogs->ExpectModal("FormSERomaneio", [&](ui::TCustomForm& janela) {
        auto& s = dynamic_cast<TFormSERomaneio&>(janela);
        EXPECT_EQ(s.FrameLote->GetLote(), 25);
        EXPECT_TRUE(s.chkMostrarValores->Checked()) << "values shown by default";
        // Grouping by section is offered only while the loading list is chosen; the box is ticked
        // and unticked to see both states.
        EXPECT_FALSE(s.chkAgruparSecao->Enabled());
        s.chkCarregamento->SetChecked(true);
        EXPECT_TRUE(s.chkAgruparSecao->Enabled());
        s.chkCarregamento->SetChecked(false);
        s.BtVisualizar->Click();
        s.chkMostrarValores->SetChecked(false);
        s.BtVisualizar->Click();
        EXPECT_FALSE(s.chkMostrarValores->Checked()) << "the choice kept for the next run";
        // No batch 99 was inserted, so this run prints a batch without orders.
        s.FrameLote->SetLote(99);
        s.BtVisualizar->Click();
        // Back on the batch: the loading list by section.
        EXPECT_EQ(s.FrameLote->GetLote(), 25);
        // The loading list is ticked first because it enables the section box.
        s.chkCarregamento->SetChecked(true);
        s.chkAgruparSecao->SetChecked(true);
        s.BtVisualizar->Click();
        janela.Close();
    });
    f->Romaneio1->Click();
    // Both hooks captured this test's locals or the fixture, so they are emptied before those go
    // out of scope.
    RegistrarSaidaPaginaTexto({});
    RegistrarBancoPrincipal({});
    // An ASSERT, since the entries are read by index below.
    ASSERT_EQ(textos.size(), 4u);
    rtl::teste::GuardarAmostra("lotes", "romaneio.txt", textos[0]);
    rtl::teste::GuardarAmostra("lotes", "romaneio-carregamento.txt", textos[3]);
    EXPECT_NE(textos[3].find("    SEÇÃO: 00001 - "), std::string::npos) << textos[3];
    EXPECT_NE(textos[3].find("EMBALAGEM  LOCAÇÃO"), std::string::npos) << textos[3];
    const std::string& t = textos[0];
    for (const char* esperado : {"R O M A N E I O   D E   P R O D U T O S", "PÁGINA:",
                                 "| Nº LOTE: 00025 | CLIENTES:     2 | PEDIDOS:     2 | CIDADE: Campinas, Santos",
                                 "   VALOR UNIT.   DESCONTO           SOMA", "TOTAL GERAL:"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    // Two orders of P1: 5 units worth 50 (10 each); P2 once.
    const std::string cal = "P1" + std::string(10, ' ') + " CAL HIDRATADA 20KG" + std::string(25, ' ') + " " +
                            std::string(10, ' ') + "    " + "      5,00" + "    " + "      0,00" + "    " + "     10,00" +
                            " " + "      0,00" + "   " + "       50,00\n";
    // The pieces spell out the column widths: the code fills 12 characters and the description 43.
    // In the line, 5,00 is the quantity, 10,00 the average unit value and 50,00 the sum.
    EXPECT_NE(t.find(cal), std::string::npos) << t;
    EXPECT_NE(t.find("P2           ARGAMASSA"), std::string::npos) << t;
    EXPECT_EQ(textos[1].find("VALOR UNIT."), std::string::npos) << textos[1];
    // Hiding the values takes away the price columns but leaves the quantity.
    EXPECT_NE(textos[1].find("      5,00"), std::string::npos) << textos[1];
    // An empty batch: one page, counts of zero, the total on line 10.
    EXPECT_EQ(paginas[2], 1);
    EXPECT_NE(textos[2].find("| Nº LOTE: 00099 | CLIENTES:     0 | PEDIDOS:     0 | CIDADE: "), std::string::npos)
        << textos[2];
    // The line number is the count of line breaks before the total, plus one.
    int linha = 1;
    for (size_t i = 0, n = textos[2].find("TOTAL GERAL:"); i < n; ++i)
        if (textos[2][i] == '\n') ++linha;
    EXPECT_EQ(linha, 10) << textos[2];
    ui::Free(f);
    ui::Free(lotes);
}

}  // namespace
