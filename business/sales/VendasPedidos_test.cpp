/*
 * Drives the sale module through the life of a stored order: editing and deleting it, authorising
 * a change, recomputing commissions, listing pre-sales and pending orders, and closing it into a
 * sale. Each test makes its orders through the module, then changes rows by plain SQL to reach
 * states the module would not produce itself, and reads the outcome back from the module or from
 * the tables. Since the SQL goes behind the open datasets, a test refreshes or locates again
 * before it trusts what the module shows. The user's rights, the lock wait and the form callback
 * are shared state, set before the step that depends on them.
 */
#include <gtest/gtest.h>

#include "business/sales/VendasDados.h"
#include "business/sales/VendasTeste.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"

using namespace quarv;

namespace {

class PedidosVenda : public teste::VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        // The wait is reached through a reference and outlives the test, so the old value is kept
        // for TearDown() to put back.
        esperaAntes = TDMVendas::EsperaBloqueioMs();
        TDMVendas::EsperaBloqueioMs() = 0;   // no other station answers here
        // The links to fiscal notes go before the notes they point at. Note ids from 9900 up
        // belong to these tests, so other rows stay as they are.
        teste::Executar(*bd, {"delete from LOTE_VENDA", "delete from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL >= 9900",
                              "delete from NOTASFISCAIS where ID_NOTAFISCAL >= 9900",
                              "delete from CONFIGURACAO where NOME starting with 'prevenda.' or NOME starting with "
                              "'parametros.vendas.'"});
        // Instead of opening a window, the callback notes the number of the order it was asked to
        // show, so a test can tell whether and for which order the form was requested.
        RegistrarFormVendasModal([this](TDMVendas& m) { formAberto.push_back(m.NumeroPedido()); });
    }
    void TearDown() override {
        // The callback holds this fixture's address and must be gone before the fixture is
        // destroyed.
        RegistrarFormVendasModal(nullptr);
        TDMVendas::EsperaBloqueioMs() = esperaAntes;
        VendasTeste::TearDown();
    }
    // A stored order of the type with one item of P1.
    int Pedido(const char* tipo, int prazo = 1) {
        NovaVenda(201, prazo, tipo);
        NovoItem("P1", 1);
        // A failed save is reported but does not stop the helper, so the number it returns means
        // something only when this check passed.
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsInteger();
    }
    // The register back on an order (a cancel closes it).
    void Abrir(int n) { ASSERT_TRUE(dm->Localizar("NUMERO", std::to_string(n))); }
    // The aggregate gives one row even when no setting has the name, so a missing key can be
    // compared like any other text.
    std::string Chave(const std::string& nome) {
        return Texto("select coalesce(max(VALOR), '') from CONFIGURACAO where NOME = '" + nome + "'");
    }
    // Gives the message of what was thrown, or an empty text when nothing was, so comparing it
    // with a message also proves that the call was refused.
    static std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    int esperaAntes = 200;
    // Order numbers in the sequence in which the form was requested.
    std::vector<int> formAberto;
};

// An order in a lot or with a fiscal document is neither edited nor deleted
// while the company says so; a cancelled note does not count.
TEST_F(PedidosVenda, LotAndFiscalDocumentRefuseTheEditAndTheDeletion) {
    const int n = Pedido("V");
    const std::string num = std::to_string(n);
    teste::Executar(*bd, {"insert into LOTE_VENDA (LOTE, VENDA) values (7, " + num + ")"});
    EXPECT_EQ(dm->LotePedido(), 7);
    dm->Alterar();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit) << "the lot only counts when the company says so";
    dm->Desistir();
    Abrir(n);

    // One setting guards orders in a lot, the other orders with a fiscal document. Both are on
    // from here, so the cases below differ by the rows stored and not by the configuration.
    GravarConfiguracao("parametros.vendas.bloquear_alteracao_venda_em_lote", TipoConfigBooleano, rtl::Variant(1), bd);
    GravarConfiguracao("vendas.bloquear_alteracao_venda_df", TipoConfigBooleano, rtl::Variant(1), bd);
    // The lot number is padded to seven digits: lot 7 reads 0000007.
    EXPECT_EQ(Erro([&] { dm->Alterar(); }), "Pedido incluído no lote nº 0000007. Não é possível alterar.");
    EXPECT_EQ(Erro([&] { dm->Excluir(); }), "Pedido incluído no lote nº 0000007. Não é possível excluir.");
    // With the lot row gone, the refusals that follow can come only from the fiscal document.
    teste::Executar(*bd, {"delete from LOTE_VENDA"});

    // Note states tried in turn: 0 and 4 block the order, while 2, the cancelled note, lets the
    // edit through.
    struct {
        int situacao;
        bool recusa;
    } casos[] = {{0, true}, {4, true}, {2, false}};
    for (const auto& c : casos) {
        // Each turn replaces note 9900 with one in the state under test. The note is inserted
        // before its link to the order, and removed after it.
        teste::Executar(*bd, {"delete from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL >= 9900",
                              "delete from NOTASFISCAIS where ID_NOTAFISCAL >= 9900",
                              "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (9900, 55, " +
                                  std::to_string(c.situacao) + ")",
                              "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (" + num + ", 9900)"});
        SCOPED_TRACE(c.situacao);
        Abrir(n);
        if (c.recusa) {
            EXPECT_EQ(Erro([&] { dm->Alterar(); }), "Existe documento fiscal para o pedido. Alteração não permitida");
            EXPECT_EQ(Erro([&] { dm->Excluir(); }), "Existe documento fiscal para o pedido. Exclusão não permitida");
            EXPECT_TRUE(dm->TemDocumentoFiscal());
            EXPECT_FALSE(dm->PodeAlterarTipo());
        } else {
            dm->Alterar();
            EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
            dm->Desistir();
            Abrir(n);
        }
    }
    EXPECT_EQ(Chave("vendas.edicao_pedido." + num), "") << "a refused edit leaves no lock";
    // A new order keeps its default type when the company says so.
    dm->Novo();
    EXPECT_TRUE(dm->PodeAlterarTipo());
    dm->Desistir();
    GravarConfiguracao("vendas.permitir_alteracao_tipo_saida_padrao", TipoConfigBooleano, rtl::Variant(0), bd);
    dm->Novo();
    EXPECT_FALSE(dm->PodeAlterarTipo());
    dm->Desistir();
    // The refused deletions above must have left the order in the table.
    EXPECT_EQ(Texto("select count(*) from VENDAS where NUMERO = " + num), "1");
    teste::Executar(*bd, {"delete from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL >= 9900",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL >= 9900"});
}

// Who may change an order without a supervisor, by its type; the text the
// supervisor reads; the authoriser becomes the record's supervisor.
TEST_F(PedidosVenda, ChangingAnOrderNeedsTheRightOfItsType) {
    // The order type picks both the right that is needed and the wording of the request; the
    // order's number is appended to the text.
    struct {
        const char* tipo;
        const char* texto;
    } casos[] = {{"V", "Alteração de venda nº "},
                 {"O", "Alteração de orçamento/pré-venda nº "},
                 {"S", "Alteração de O.S./condicional nº "}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // The turn before ended with a user stripped of rights, so the master flag comes back
        // while the next order is made.
        Usuario.Master = 1;
        const int n = Pedido(c.tipo);
        UsuarioComum();
        Usuario.AlterarVenda = false;
        Usuario.AlterarOS = 0;
        Usuario.AlterarOrcamentoPrevenda = 0;
        // Emptied so that the count of one below covers the refused edit alone.
        Pedidos.clear();
        // Here an authoriser does answer, but lacks the right himself: the request is made once
        // and the edit still fails.
        Autoriza(SemDireitos());
        EXPECT_EQ(Erro([&] { dm->Alterar(); }), "Autorizador sem permissões suficientes");
        EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
        ASSERT_EQ(Pedidos.size(), 1u);
        EXPECT_EQ(Pedidos[0].Texto, c.texto + std::to_string(n));

        // This authoriser holds all three rights, so the same one serves whichever type the turn
        // is on.
        TUsuario autorizador = SemDireitos();
        autorizador.AlterarVenda = true;
        autorizador.AlterarOS = 1;
        autorizador.AlterarOrcamentoPrevenda = 1;
        Autoriza(autorizador);
        dm->Alterar();
        EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
        EXPECT_EQ(dm->FSupervisor, 103) << "kept through the framework's edit";
        dm->Desistir();
        Abrir(n);
    }
    // With the right of its type nobody is asked.
    Usuario.AlterarOS = 1;
    dm->Alterar();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    dm->Desistir();
}

// A pre-sale captured on a device has its item commissions worked out at
// its first edit only; the mark goes with the order's type.
TEST_F(PedidosVenda, APreSaleRecomputesItsCommissionsOnce) {
    const int n = Pedido("P");
    const std::string num = std::to_string(n);
    // Puts the order in the state of one captured on a device: no item commission and no
    // commission type.
    teste::Executar(*bd, {"update ITVENDA set COMISSAO = 0 where NUMERO = " + num,
                          "update VENDAS set TIPOCOM = null where NUMERO = " + num});
    // The rows were changed behind the datasets, so the module has to read them again before the
    // edit.
    dm->Atualizar();
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    EXPECT_EQ(Item("COMISSAO").AsFloat(), 0);
    dm->Alterar();
    EXPECT_EQ(Cab("TIPOCOM").AsString(), "P") << "TIPOCOMI F";
    EXPECT_EQ(Item("COMISSAO").AsFloat(), 4) << "the seller's cash rate";
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Chave(TDMVendas::ChaveRecalculouComissao(n)), "1");

    // A value of 1 tells the two outcomes apart: a second computation would bring the rate of 4
    // back.
    teste::Executar(*bd, {"update ITVENDA set COMISSAO = 1 where NUMERO = " + num});
    dm->Atualizar();
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    dm->Alterar();
    EXPECT_EQ(Item("COMISSAO").AsFloat(), 1) << "not again";
    dm->Desistir();
    Abrir(n);

    // Turned into another type, the order loses the mark.
    dm->Alterar();
    // The mark is dropped by the save and not by the change of type, so the key is read after
    // Gravar().
    Cab("TIPO").SetAsString("O");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Chave(TDMVendas::ChaveRecalculouComissao(n)), "");
}

TEST_F(PedidosVenda, ThePreSalesListFiltersBySellerDatesPlaceAndState) {
    // Gives client 201 a city and a region, so that the place filters have something to match.
    teste::Executar(*bd, {"insert into CIDADES (CODIGO, CIDADE, UF) values (9901, 'LAVRAS', 'MG')",
                          "insert into ENDERECOS (ID, LOGRADOURO, CEP, CIDADE) values (9901, 'RUA A', '37200-000', 9901)",
                          "update PESSOAS set ENDERECO = 9901 where CODIGO = 201",
                          "update CLIENTES set REGIAO = 'SUL' where CODIGO = 201"});
    const rtl::TDateTime hoje = rtl::Date();
    // State and age in days of five pre-sales. The position in this table is what lista() prints,
    // and row 4 repeats state 0 at ten days old to separate the state filter from the date filter.
    struct {
        int situacao;
        int dias;
    } linhas[] = {{0, 0}, {1, -1}, {2, -2}, {3, -3}, {0, -10}};
    std::vector<int> n;
    for (const auto& l : linhas) {
        n.push_back(Pedido("P"));
        // A device number makes the order eligible for the list; adding 900000 to the order number
        // keeps it distinct.
        teste::Executar(*bd, {rtl::Format("update VENDAS set PV_PEDIDO = %d, PV_SITUACAO = %d, DATA = %s where NUMERO = %d",
                                          {n.back() + 900000, l.situacao, teste::DataSQL(rtl::IncDay(hoje, l.dias)),
                                           n.back()})});
    }
    Pedido("P");   // captured here: no device number, never listed
    // Prints each row as its distance from the first order, so "2,1,0" means the third, second and
    // first rows of the table. This relies on the orders getting consecutive numbers.
    auto lista = [&] {
        std::string r;
        for (dm->QyPreVendas.First(); !dm->QyPreVendas.Eof(); dm->QyPreVendas.Next())
            r += (r.empty() ? "" : ",") + std::to_string(dm->QyPreVendas.FieldByName("NUMERO")->AsInteger() - n[0]);
        return r;
    };
    // The four flags admit states 0, 1, 2 and 3 in that order. A zero seller and zero dates set no
    // limit.
    dm->AbrirPreVendas(0, "", 0, 0, "", true, true, true, true);
    EXPECT_EQ(lista(), "4,3,2,1,0") << "oldest first";
    // Both ends of the period count: the rows of today and of two days ago are in, those of three
    // and ten days ago are out.
    dm->AbrirPreVendas(0, "", rtl::IncDay(hoje, -2), hoje, "", true, true, true, false);
    EXPECT_EQ(lista(), "2,1,0");
    dm->AbrirPreVendas(0, "", 0, 0, "", true, false, false, false);
    EXPECT_EQ(lista(), "4,0");
    // City and region match the whole set, so the flags decide: states 1 and 2 leave rows 1 and 2.
    dm->AbrirPreVendas(0, "LAVRAS", 0, 0, "SUL", false, true, true, false);
    EXPECT_EQ(lista(), "2,1");
    dm->AbrirPreVendas(0, "BELEM", 0, 0, "", true, true, true, true);
    EXPECT_EQ(lista(), "");
    dm->AbrirPreVendas(102, "", 0, 0, "NORTE", true, true, true, true);
    EXPECT_EQ(lista(), "");
    dm->AbrirPreVendas(101, "", 0, 0, "", true, true, true, true);
    EXPECT_EQ(lista(), "4,3,2,1,0");
    EXPECT_EQ(dm->QyPreVendas.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "CLIENTE CARLOS");

    // A refresh stays on the same row; opening it edits it in the sale form.
    ASSERT_TRUE(dm->QyPreVendas.Locate("NUMERO", rtl::Variant(n[2])));
    // Another row changes state first, so the refresh has new data to bring while the cursor must
    // hold its place.
    teste::Executar(*bd, {"update VENDAS set PV_SITUACAO = 1 where NUMERO = " + std::to_string(n[0])});
    dm->AtualizarPreVendas();
    EXPECT_EQ(dm->QyPreVendas.FieldByName("NUMERO")->AsInteger(), n[2]);
    dm->AbrirPreVendaSelecionada();
    EXPECT_EQ(formAberto, std::vector<int>{}) << "the sale form is not on this user's menu";
    dm->FecharPreVendas();
    EXPECT_FALSE(dm->QyPreVendas.Active());
    // Undone in reverse: the person lets go of the address, then the address goes, then its city.
    teste::Executar(*bd, {"update PESSOAS set ENDERECO = null where CODIGO = 201", "delete from ENDERECOS where ID = 9901",
                          "delete from CIDADES where CODIGO = 9901", "update CLIENTES set REGIAO = null where CODIGO = 201"});
}

TEST_F(PedidosVenda, PendingOrdersOfADayAndTheirPosition) {
    const rtl::TDateTime hoje = rtl::Date();
    const int orcamento = Pedido("O");
    const int venda = Pedido("V");
    const int previsto = Pedido("P");
    const int outroDia = Pedido("S");
    // Both orders are dated five days back, but one is expected to be billed today. That forecast
    // alone puts it in today's list; the other stays out.
    teste::Executar(*bd, {rtl::Format("update VENDAS set DATA = %s, PREVISAO_FATURAMENTO = %s where NUMERO = %d",
                                      {teste::DataSQL(rtl::IncDay(hoje, -5)), teste::DataSQL(hoje), previsto}),
                          rtl::Format("update VENDAS set DATA = %s where NUMERO = %d",
                                      {teste::DataSQL(rtl::IncDay(hoje, -5)), outroDia})});
    dm->AbrirPedidosPendentes(hoje);
    std::vector<int> r;
    for (dm->dstPedidosPendentes.First(); !dm->dstPedidosPendentes.Eof(); dm->dstPedidosPendentes.Next())
        r.push_back(dm->dstPedidosPendentes.FieldByName("NUMERO")->AsInteger());
    EXPECT_EQ(r, (std::vector<int>{orcamento, previsto})) << "no sale, no other day; newest first";
    (void)venda;

    // Locating moves the register there and keeps the list's place for the
    // next refresh; an order gone since is named.
    ASSERT_TRUE(dm->dstPedidosPendentes.Locate("NUMERO", rtl::Variant(previsto)));
    dm->LocalizarPedidoPendente();
    EXPECT_EQ(dm->NumeroPedido(), previsto);
    // The cursor is moved off the row, so only the saved place can explain the refresh coming back
    // to it.
    dm->dstPedidosPendentes.First();
    dm->AtualizarPedidosPendentes();
    EXPECT_EQ(dm->dstPedidosPendentes.FieldByName("NUMERO")->AsInteger(), previsto);
    dm->dstPedidosPendentes.First();
    dm->AtualizarPedidosPendentes();
    EXPECT_EQ(dm->dstPedidosPendentes.FieldByName("NUMERO")->AsInteger(), orcamento) << "the saved place is used once";

    // The list was not refreshed, so its current row still shows the order just deleted and
    // locating it has to fail.
    teste::Executar(*bd, {"delete from VENDAS where NUMERO = " + std::to_string(orcamento)});
    EXPECT_EQ(Erro([&] { dm->LocalizarPedidoPendente(); }), "Nº pedido '" + std::to_string(orcamento) + "' não encontrado");
}

// The cash desk closes an order into a sale; a refused save leaves it as
// stored and unlocked; a refused edit sends the user to the sale form.
TEST_F(PedidosVenda, ClosingAnOrderIntoASale) {
    const int n = Pedido("P", 2);
    const std::string num = std::to_string(n);
    EXPECT_TRUE(dm->FecharPedido());
    EXPECT_EQ(Texto("select TIPO from VENDAS where NUMERO = " + num), "V");
    // Term 2 produces three receivables for this order.
    EXPECT_EQ(Texto("select count(*) from RECEBER where NUMFATURA = " + num), "3") << "its receivables";
    EXPECT_EQ(Chave("vendas.edicao_pedido." + num), "");

    const int recusado = Pedido("O", 2);
    // Without items the save is refused, which is the failure wanted here.
    teste::Executar(*bd, {"delete from ITVENDA where NUMERO = " + std::to_string(recusado)});
    dm->Atualizar();
    ASSERT_TRUE(dm->Localizar("NUMERO", std::to_string(recusado)));
    // The two dialogs are queued in the order they come: the date question is declined, then the
    // refusal is acknowledged.
    VendasTeste::dialogs->ExpectMessage("Deseja alterar a data da venda para a data atual?", ui::mrNo);
    VendasTeste::dialogs->ExpectMessage("Gravação de pedido/venda sem item desativada pelo administrador", ui::mrOk);
    EXPECT_FALSE(dm->FecharPedido());
    EXPECT_NE(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(Texto("select TIPO from VENDAS where NUMERO = " + std::to_string(recusado)), "O");
    EXPECT_EQ(Chave("vendas.edicao_pedido." + std::to_string(recusado)), "");
    EXPECT_TRUE(formAberto.empty());

    // Another window of the program edits it: the sale form opens on it for
    // a user whose menu holds the sale form; one without its right is told
    // why the order was not closed, and no sale form opens.
    auto outra = teste::NovoModulo<TDMVendas>(*bd);
    ASSERT_TRUE(outra->Localizar("NUMERO", std::to_string(recusado)));
    outra->Alterar();
    Abrir(recusado);
    EXPECT_NE(Erro([&] { dm->FecharPedido(); }), "");
    EXPECT_TRUE(formAberto.empty()) << "opened without the sale form's right";
    // Builds a main form with a menu that holds the sale form. The same locked order then returns
    // false and asks for the form, where before it raised an error.
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    new TMenuPrincipal(*principal);
    RegistrarTela<ui::TForm>("SadasVendas1");
    Abrir(recusado);
    EXPECT_FALSE(dm->FecharPedido());
    EXPECT_EQ(formAberto, std::vector<int>{recusado});
    // The menu and its registrations are shared, so they are removed before another test can find
    // them.
    ui::Free(principal);
    LimparRegistrosMenu();
    outra->Desistir();
}

}  // namespace
