// Exchanges: what an exchange of each kind may take of an order item, the
// value of a row in its unit, the running totals, the search of sale items
// and the refusals that store nothing.
#include "business/sales/TrocasDados.h"

#include <gtest/gtest.h>

#include "business/sales/PreviaTeste.h"
#include "business/sales/UnitTrocas.h"
#include "business/sales/VendasTeste.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "framework/CadastrosBasicos.h"
#include "framework/FiltrosTeste.h"
#include "platform/db/IBSQL.h"
#include "framework/InterfacesVendas.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// The invariant settings write a point as decimal sign whatever the locale: 2.5 goes into the SQL
// as 2.5, while a comma would split it into two values.
std::string Num(double v) { return rtl::FloatToStr(v, rtl::InvariantFormatSettings()); }

// Exchanges, deliveries and sales are emptied whole, so the tests can read "from TROCAS" without
// naming a number. In each pair the item rows go before their header, and the exchanges before the
// sales they refer to.
void LimparTrocas(db::TIBDatabase& bd) {
    Executar(bd, {"delete from ITTROCA", "delete from TROCAS", "delete from ITEM_ENTREGA", "delete from ENTREGA",
                  "delete from COMPRAS where TIPO = 'DV'", "delete from VENDAS",
                  "delete from PRODUTOS_UNIDADES where PRODUTO = 'P1' and UNIDADE = 'CX'"});
}

// A sale of client 201 by seller 101 with one item of P1 (a product's row:
// no executor): quantity, unit price, discount rate and commission rate.
void VendaTroca(db::TIBDatabase& bd, int numero, int entrega, double quant, double unitario, double desconto = 0,
                double comissao = 0, const char* data = "current_date") {
    // The date is placed in the statement as an SQL expression and not as a quoted value, which
    // lets a caller pass "current_date - 3". VALORTOTAL is stored gross, before the discount: 20
    // units at 2.00 with 10 % are stored as 40.00.
    const std::string n = std::to_string(numero);
    Executar(bd, {"insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TIPO_ENTREGA) values (1, " + n +
                      ", 'V', " + data + ", 201, 101, " + std::to_string(entrega) + ")",
                  "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, "
                  "PDESCONTO, COMISSAO) values (" + n + ", 1, 'P1', " + Num(quant) + ", 'UN', 1, " +
                      Num(unitario) + ", " + Num(quant * unitario) + ", " + Num(desconto) + ", " + Num(comissao) +
                      ")"});
}

// Writes the exchange straight into the tables, past every check of the module, so a test can
// begin from an effective exchange ("E") or from quantities taken earlier. The header totals stay
// 0, and the row is in the same unit and factor as the sale made by VendaTroca.
void TrocaGravada(db::TIBDatabase& bd, int numero, int tipo, int pedido, double quant, const char* situacao = "P") {
    Executar(bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                  "TOTALCOMISSAO) values (" + std::to_string(numero) + ", current_date, 201, 101, '" + situacao +
                      "', " + std::to_string(tipo) + ", 0, 0)",
                  "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (" +
                      std::to_string(numero) + ", " + std::to_string(pedido) + ", 1, " + Num(quant) + ", 'UN', 1)"});
}

// Each test gets its own module over the one shared test base. The base outlives the test, so the
// rows are cleaned on both sides of it.
class Trocas : public ui::UiTest {
protected:
    // Cleaning comes first as well as last, because a run that was cut short leaves its rows
    // behind and they would count as quantities already taken.
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVendas();
        LimparTrocas(*bd);
        // Gives P1 a second unit, a box of 12, beside the UN in which it is sold. The statement
        // can run again over an existing row.
        Executar(*bd, {"update or insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE) values "
                       "('P1', 'CX', 12) matching (PRODUTO, UNIDADE)"});
        dm = ui::New<TDMTrocas>(nullptr, bd);
    }
    // The module has no owner, so it is freed here, and before the cleaning, so that it is gone
    // when the rows it was reading are deleted.
    void TearDown() override {
        ui::Free(dm);
        LimparTrocas(*bd);
        ui::UiTest::TearDown();
    }
    // Cab and Item reach the current row of header and detail, so they follow whichever record the
    // module stands on.
    db::TField& Cab(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& Item(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    // Leaves a new exchange in edit. The kind has to be set before any row is added, since the
    // quantity a row is offered depends on it.
    void NovaTroca(int tipo) {
        dm->Novo();
        Cab("CLIENTE").SetAsInteger(201);
        Cab("FUNCIONARIO").SetAsInteger(101);
        Cab("TIPO_DEVOLUCAO").SetAsInteger(tipo);
    }
    // A new row of the order's item 1, filled as the search fills it.
    void NovaLinha(int pedido) {
        // PEDIDO goes in before ITEM, so the pair is complete when ITEM is set and the module can
        // read the sale item. The row stays unposted until the test calls Post or Desistir.
        dm->TabelaDetalhe.Append();
        Item("PEDIDO").SetAsInteger(pedido);
        Item("ITEM").SetAsInteger(1);
    }
    // Expects the action to throw an rtl::Exception with exactly this message. A mismatch is
    // recorded without ending the test, so the lines after the call still run; an exception of
    // another type goes on to the test framework and fails the test there.
    void Recusa(const std::function<void()>& acao, const std::string& mensagem) {
        try {
            acao();
            ADD_FAILURE() << "accepted; expected: " << mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.what(), mensagem);
        }
    }
    // As a member, it is built before SetUp creates the module and destroyed after TearDown has
    // freed it.
    teste::TPastasTemporarias pastas;
    db::TIBDatabase* bd = nullptr;
    TDMTrocas* dm = nullptr;
};

TEST_F(Trocas, QuantidadeOferecidaEMaximaPorTipo) {
    // 9301: 10 sold with delivery, 6 delivered, 1 given up by another
    // exchange, 2 brought back by another; 9302: 5 sold without delivery.
    VendaTroca(*bd, 9301, 1, 10, 2);
    VendaTroca(*bd, 9302, 0, 5, 2);
    Executar(*bd, {"insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (-1, 1, 201)",
                   "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
                   "values (-1, 9301, 1, 6, 'UN', 1)"});
    // A stored exchange counts only against its own kind. The 2 brought back leave the 3 still to
    // give up as they are (10 - 6 - 1), and the 1 given up leaves the 4 to bring back (6 - 2).
    TrocaGravada(*bd, -1, TrocaDesistencia, 9301, 1);
    TrocaGravada(*bd, -2, TrocaDevolucao, 9301, 2);
    const struct {
        int Pedido, Tipo;
        double Oferecido, Aceito, Recusado;
    } casos[] = {
        {9301, TrocaDesistencia, 3, 3, 4},   // 4 undelivered less 1 given up
        {9301, TrocaDevolucao, 4, 4, 4.5},   // 6 delivered less 2 brought back
        {9302, TrocaDesistencia, 0, 0, 1},   // nothing undelivered without delivery
        {9302, TrocaDevolucao, 5, 5, 6},     // all of it
    };
    // The refused quantity is tried before the accepted one, which shows that the limit itself is
    // allowed and that a refusal leaves the row usable. The 4.5 against 4 shows that fractions are
    // compared and not rounded away.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.Pedido) + " kind " + std::to_string(c.Tipo));
        NovaTroca(c.Tipo);
        NovaLinha(c.Pedido);
        // Nothing has been typed yet: setting ITEM alone has offered the largest quantity still
        // free.
        EXPECT_EQ(Item("QUANTIDADE").AsFloat(), c.Oferecido);
        EXPECT_EQ(Item("PRODUTO").AsString(), "P1");
        Recusa([&] { Item("QUANTIDADE").SetAsFloat(c.Recusado); }, MsgQuantidadeTrocaMaxima);
        EXPECT_EQ(Item("QUANTIDADE").AsFloat(), c.Oferecido) << "the refused quantity is not kept";
        Item("QUANTIDADE").SetAsFloat(c.Aceito);
        // Abandoning the exchange keeps the accepted quantity out of the base, so the next case on
        // the same order starts from the same figures.
        dm->Desistir();
    }
    // A box is 12 units: one box of the 4 brought back is too much.
    NovaTroca(TrocaDevolucao);
    NovaLinha(9301);
    // One unit fits within the 4, so the refusal that follows comes from the change of unit alone:
    // 1 CX counts as 12 UN.
    Item("QUANTIDADE").SetAsFloat(1);
    Recusa([&] { Item("UNIDADE").SetAsString("CX"); }, MsgQuantidadeTrocaMaxima);
    dm->Desistir();
}

TEST_F(Trocas, ValorDaLinhaNaSuaUnidadeETotaisCorrentes) {
    // 20 units at 2.00 less 10 %, commission 5 %.
    VendaTroca(*bd, 9311, 0, 20, 2, 10, 5);
    NovaTroca(TrocaDevolucao);
    NovaLinha(9311);
    // The quantity drops to 1 before the unit becomes a box. The 20 offered would be 240 units as
    // boxes, far above the 20 sold, while one box is 12 and fits.
    Item("QUANTIDADE").SetAsFloat(1);
    Item("UNIDADE").SetAsString("CX");
    EXPECT_EQ(Item("VALOR_UNITARIO").AsFloat(), 24) << "a box of 12 units at 2.00";
    // The 10 % is taken from the gross value of the row in its new unit: 24.00 gives 2.40, and
    // 21.60 is left.
    EXPECT_EQ(Item("VDESCONTO").AsCurrency(), rtl::Currency::FromDouble(2.40));
    EXPECT_EQ(Item("VALORTOTAL").AsCurrency(), rtl::Currency::FromDouble(21.60));
    Recusa([&] { Item("UNIDADE").SetAsString("KG"); }, "Unidade KG inválida para este item");
    // Back in units: 15 units are 30.00 gross, 27.00 net, 1.35 of commission.
    Item("UNIDADE").SetAsString("UN");
    // The unit is already UN again here. With CX still in place, 15 would mean 180 units and be
    // refused.
    Item("QUANTIDADE").SetAsFloat(15);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), rtl::Currency::FromDouble(27));
    EXPECT_EQ(Cab("TOTALCOMISSAO").AsCurrency(), rtl::Currency::FromDouble(1.35));
    // Posting an edited row must replace its earlier share of the totals and not add to it. 10
    // units are 20.00 less 2.00, so 18.00, with 0.90 of commission; adding would give 45.00.
    dm->TabelaDetalhe.Edit();
    Item("QUANTIDADE").SetAsFloat(10);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), rtl::Currency::FromDouble(18));
    EXPECT_EQ(Cab("TOTALCOMISSAO").AsCurrency(), rtl::Currency::FromDouble(0.90));
    ASSERT_TRUE(dm->Gravar());
    // The one row in TROCAS is this exchange, as SetUp emptied the table. It is stored with the
    // running totals and as pending without the test setting either.
    EXPECT_EQ(Valor(*bd, "select VALORTOTAL || '/' || TOTALCOMISSAO || '/' || SITUACAO from TROCAS"),
              "18.0000/0.9000/P");
    dm->Alterar();
    // Deleting the only row must take its whole share away and leave exactly zero, with no
    // remainder from rounding.
    dm->TabelaDetalhe.Delete();
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), rtl::Currency());
    EXPECT_EQ(Cab("TOTALCOMISSAO").AsCurrency(), rtl::Currency());
    dm->Desistir();
}

TEST_F(Trocas, RecusasNaoGuardamNada) {
    VendaTroca(*bd, 9321, 0, 5, 2);
    // Without a client, and an unknown or blocked client.
    dm->Novo();
    Recusa([&] { dm->AdicionarItem(); }, "Antes de adicionar itens, defina o cliente");
    Executar(*bd, {"update CLIENTES set SITUACAO = 'N' where CODIGO = 202"});
    Recusa([&] { Cab("CLIENTE").SetAsInteger(202); }, "Cliente '202' não encontrado");
    // Client 202 goes back to 'P' at once, since the base is shared and other tests use this
    // client. A failed check in Recusa does not stop the test, so this line is still reached.
    Executar(*bd, {"update CLIENTES set SITUACAO = 'P' where CODIGO = 202"});
    Recusa([&] { Cab("CLIENTE").SetAsInteger(999); }, "Cliente '999' não encontrado");
    // An unknown responsible is taken without a word, the name as it was.
    Cab("FUNCIONARIO").SetAsInteger(101);
    // The 101 set before gives the name something to hold, so the check can tell a name left alone
    // from one that was cleared.
    Cab("FUNCIONARIO").SetAsInteger(999);
    EXPECT_EQ(Cab("NOME_RESPONSAVEL").AsString(), "VENDEDORA ANA");
    dm->Desistir();
    // An effective exchange takes no items and is not deleted.
    TrocaGravada(*bd, 905, TrocaDevolucao, 9321, 1, "E");
    ASSERT_TRUE(dm->Localizar("NUMERO", "905"));
    dm->Alterar();
    // Alterar itself goes through for an effective exchange; the refusal comes when an item is
    // added.
    Recusa([&] { dm->AdicionarItem(); }, "Esta troca não pode ser alterada, não é possível adicionar itens");
    dm->Desistir();
    ASSERT_TRUE(dm->Localizar("NUMERO", "905"));
    // Here the refusal is a message box and a false result, not an exception, so the answer must
    // be queued before Excluir is called.
    dialogs->ExpectMessage("Troca não pode ser excluída pois já foi efetivada", ui::mrOk);
    EXPECT_FALSE(dm->Excluir());
    EXPECT_EQ(Valor(*bd, "select count(*) from ITTROCA where NUMERO = 905"), "1");
}

TEST_F(Trocas, ComprovanteComItensEValor) {
    VendaTroca(*bd, 9351, 0, 5, 2);
    TrocaGravada(*bd, 907, TrocaDevolucao, 9351, 2);
    // TrocaGravada stores a total of 0, so the value is set by hand: 2 units at 2.00 are 4. It is
    // done before Localizar, so that the record is read with it.
    Executar(*bd, {"update TROCAS set VALORTOTAL = 4 where NUMERO = 907"});
    ASSERT_TRUE(dm->Localizar("NUMERO", "907"));
    const std::string texto =
        teste::TextoDaPrevia(*dialogs, *bd, pastas.raiz, "trocas", "Troca1", [&] { dm->ImprimirComprovante(); });
    // Order and exchange numbers are looked for padded to seven digits, and the value with a
    // decimal comma.
    for (const char* esperado : {"CAL HIDRATADA 20KG", "CLIENTE CARLOS", "0000907", "0009351", "4,00"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

TEST_F(Trocas, PesquisaDeItensDeVenda) {
    // Three sales of client 201 (the latest last), one of client 202; the
    // oldest fully exchanged.
    VendaTroca(*bd, 9331, 0, 2, 1, 0, 0, "current_date - 3");
    VendaTroca(*bd, 9332, 0, 2, 1, 0, 0, "current_date - 2");
    VendaTroca(*bd, 9333, 0, 2, 1, 0, 0, "current_date - 1");
    // The latest sale now belongs to the other client, which lets the client filter and the limit
    // give different answers.
    Executar(*bd, {"update VENDAS set CLIENTE = 202 where NUMERO = 9333"});
    // Takes 2 of the 2 sold, so nothing of 9331 is left to exchange.
    TrocaGravada(*bd, -1, TrocaDevolucao, 9331, 2);
    // Runs the search and joins the order numbers with commas, so one comparison checks both the
    // rows and their order. The order by is added here, so the SQL of the search must end where
    // such a clause can follow.
    auto numeros = [&](int limite, int cliente) {
        std::string lista;
        ConsultarLinhas(
            SQLItensTroca(limite, cliente) + " order by VD.DATA desc, VD.NUMERO desc", [](db::TIBSQL&) {},
            [&](db::TIBSQL& q) { lista += (lista.empty() ? "" : ",") + q.Fields(0)->AsString(); }, bd);
        return lista;
    };
    EXPECT_EQ(numeros(0, 0), "9333,9332") << "fully exchanged left out";
    EXPECT_EQ(numeros(0, 201), "9332");
    // The limit counts sales from the latest backwards, so a limit of 1 leaves only 9333.
    EXPECT_EQ(numeros(1, 0), "9333");
    // Through the window: the order item chosen fills the row; the options
    // are kept for the next time.
    NovaTroca(TrocaDevolucao);
    dm->FPesquisarTodas = false;
    dm->FPesquisarLimiteVendas = true;
    dm->FPesquisarLimiteVendasQtd = 7;
    // The choice is queued first, because AdicionarItem opens the search window and returns only
    // once it has closed.
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("NUMERO", "9332"));
    dm->AdicionarItem();
    EXPECT_EQ(Item("PEDIDO").AsInteger(), 9332);
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 2);
    dm->Desistir();
    // The options outlive the abandoned exchange. The defaults given to the reads, 0 and true,
    // differ from the expected values, so a missing key fails the test.
    rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_EQ(ini.ReadInteger("Trocas", "PesquisarLimiteVendasQtd", 0), 7);
    EXPECT_FALSE(ini.ReadBool("Trocas", "PesquisarTodas", true));
    // A second module must find the stored limit when it is built, without any call to load it.
    auto* outro = ui::New<TDMTrocas>(nullptr);
    EXPECT_EQ(outro->FPesquisarLimiteVendasQtd, 7);
    ui::Free(outro);
}

// The window from the main menu: a new exchange whose kind is chosen before
// any item, an item added through the search, the total shown.
TEST_F(Trocas, PelaJanelaDoMenu) {
    VendaTroca(*bd, 9341, 0, 4, 2.5);
    auto* menu = teste::NovoMenuPrincipal();
    RegistrarTelaTrocas();
    // The window works on the fixture's own module, so Cab, Item and dm show what its buttons do.
    teste::TelaNoModulo<TFormTrocas>("rocas1", dm);
    ASSERT_NE(ClasseFormTrocas(), nullptr);
    menu->Item("rocas1")->Click();
    auto* f = ui::Screen().FindForm<TFormTrocas>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    ASSERT_TRUE(dm->CabecalhoEmEdicao());
    EXPECT_TRUE(f->edData->Focused());
    EXPECT_EQ(f->cbTipoDevolucao->Text(), "Devolução");
    EXPECT_EQ(f->edSituacao->Text(), "Pendente");
    EXPECT_TRUE(f->cbTipoDevolucao->Enabled());
    Cab("CLIENTE").SetAsInteger(201);
    Cab("FUNCIONARIO").SetAsInteger(101);
    f->ckPesquisarTodas->SetChecked(false);
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("NUMERO", "9341"));
    f->btnAdicionar->Click();
    // The button leaves the new row open. Only posting it brings its 4 x 2.50 into the total and
    // fixes the kind.
    dm->TabelaDetalhe.Post();
    EXPECT_FALSE(f->cbTipoDevolucao->Enabled()) << "the kind is fixed once there are items";
    EXPECT_EQ(f->edValorTotal->Text(), "10,00");
    f->BtGravar->Click();
    EXPECT_FALSE(dm->CabecalhoEmEdicao());
    // The kind stored as 1 is the "Devolução" the window proposed, which the test never changed.
    EXPECT_EQ(Valor(*bd, "select VALORTOTAL || '/' || TIPO_DEVOLUCAO from TROCAS"), "10.0000/1");
    EXPECT_TRUE(f->btnGerarNotaFiscal->Enabled());
    // The window goes before TearDown frees the module it is using.
    ui::Free(f);
    LimparRegistrosMenu();
}

#ifdef QUARV_TESTE_QT
// Shares nothing with the Trocas fixture, so the test below makes and cleans up its own rows,
// module and window.
class FormTrocasJanela : public ui::qt::QtUiTest {};

TEST_F(FormTrocasJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVendas();
    LimparTrocas(bd);
    VendaTroca(bd, 9351, 0, 4, 2.5, 10, 5);
    auto* menu = teste::NovoMenuPrincipal();
    auto* dm = ui::New<TDMTrocas>(nullptr, &bd);
    teste::TelaNoModulo<TFormTrocas>("rocas1", dm);
    menu->Item("rocas1")->Click();
    auto* f = ui::Screen().FindForm<TFormTrocas>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    dm->TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(201);
    dm->TabelaPrincipal.FieldByName("FUNCIONARIO")->SetAsInteger(101);
    // The row is filled directly, with no search window. The 4 units at 2.50 less 10 % show 9.00
    // in the picture.
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("PEDIDO")->SetAsInteger(9351);
    dm->TabelaDetalhe.FieldByName("ITEM")->SetAsInteger(1);
    dm->TabelaDetalhe.Post();
    // Lets the pending events run, so the window is up to date when it is captured.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormTrocas.png"));
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
    LimparTrocas(bd);
    LimparRegistrosMenu();
}
#endif

TEST(Totalizador, SomaPorNomeSemDiferencaDeCaixa) {
    TTotalizador t;
    // The first spelling is the one kept, and entries stay in the order in which they first came.
    // The third call finds "ICMS 18%" and makes it 10.50 + 0.25 = 10.75.
    t.Adicionar("ICMS 18%", rtl::Currency::FromDouble(10.5));
    t.Adicionar("Isento", rtl::Currency::FromDouble(3));
    t.Adicionar("icms 18%", rtl::Currency::FromDouble(0.25));
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetLinha(0), "ICMS 18%=10,75");
    // SetValor replaces the amount: the 3.00 becomes 1.00, not 4.00.
    t.SetValor(1, rtl::Currency::FromDouble(1));
    EXPECT_EQ(t.GetLinha(1), "Isento=1,00");
}

}  // namespace
