// Deliveries of sale items: what is left to deliver of an order item after
// other deliveries, exchanges given up and returns; adding the items of a
// selection; the refusals of a quantity, an order or a recipient; the save.
#include "business/sales/EntregasDados.h"

#include <gtest/gtest.h>

#include "business/sales/ControleEntrega.h"
#include "business/sales/EntregasForm.h"
#include "common/Parametro.h"
#include "business/sales/VendasTeste.h"
#include "common/MenuPrincipal.h"
#include "common/Usuario.h"
#include "framework/EdicaoData.h"
#include "framework/InterfacesVendas.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include "platform/ui/testing/Digitar.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// One item of a sale. Quant counts in Unidade, and Fator is how many single units one Unidade
// holds: {"P3", 2, "CX", 12} is 2 boxes of 12, or 24 units.
struct TLinha {
    const char* Produto;
    double Quant;
    const char* Unidade;
    double Fator;
};

// Writes a number for use inside SQL text. The invariant settings give a decimal point; a decimal
// comma would split the number into two values of the insert.
std::string Numero(double v) { return rtl::FloatToStr(v, rtl::InvariantFormatSettings()); }

// Stores a sale and then its items, numbered from 1 in the order given. entrega is 1 for a sale to
// be delivered and 0 for one without delivery. Prices are fixed at 1, since these tests look only
// at quantities.
void Venda(db::TIBDatabase& bd, int numero, int cliente, int entrega, std::initializer_list<TLinha> itens) {
    const std::string n = std::to_string(numero);
    Executar(bd, {"insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TIPO_ENTREGA) values (1, " + n +
                  ", 'V', current_date, " + std::to_string(cliente) + ", 101, " + std::to_string(entrega) + ")"});
    int item = 0;
    for (const TLinha& l : itens)
        Executar(bd, {"insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                      "VALORTOTAL) values (" + n + ", " + std::to_string(++item) + ", '" + l.Produto + "', " +
                      Numero(l.Quant) + ", '" + l.Unidade + "', " + Numero(l.Fator) + ", 1, 1)"});
}

// Deletes all deliveries and sales, not just those with the numbers used here, with the rows that
// refer to others going first. It runs before and after the tests, so one that stopped halfway
// doesn't disturb the next.
void LimparEntregas(db::TIBDatabase& bd) {
    Executar(bd, {"delete from ITEM_ENTREGA", "delete from ENTREGA", "delete from TROCAS",
                  "delete from COMPRAS where TIPO = 'DV'", "delete from VENDAS",
                  "update PESSOAS set ENDERECO = null where CODIGO = 201"});
}

// Client 201's sales with delivery: 10 P1 (order 9101), 2 boxes of P3
// (9102), 3 and 4 of P2 (9103, 9104); 9105 without delivery; 9106 client
// 202's. Person 203 is inactive. The client lives at a street of its own.
void VendasComEntrega(db::TIBDatabase& bd) {
    // The sales have fixed numbers, so earlier ones must be gone before they are inserted again.
    LimparEntregas(bd);
    // LimparEntregas() leaves the city, the address and person 203 in place; "update or insert"
    // with "matching" lets these statements run again over existing rows. The city precedes the
    // address that names it, and the address precedes the people who live there.
    Executar(bd, {"update or insert into CIDADES (CODIGO, CIDADE, UF) values (9101, 'CIDADE DAS ENTREGAS', 'RO') "
                  "matching (CODIGO)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9101, "
                  "'RUA DAS FLORES', '10', 'CENTRO', '76800-000', 9101) matching (ID)",
                  "update PESSOAS set ENDERECO = 9101 where CODIGO = 201",
                  "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (203, "
                  "'CLIENTE INATIVO', 1, 9101) matching (CODIGO)"});
    Venda(bd, 9101, 201, 1, {{"P1", 10, "UN", 1}});
    Venda(bd, 9102, 201, 1, {{"P3", 2, "CX", 12}});
    Venda(bd, 9103, 201, 1, {{"P2", 3, "UN", 1}});
    Venda(bd, 9104, 201, 1, {{"P2", 4, "UN", 1}});
    Venda(bd, 9105, 201, 0, {{"P1", 1, "UN", 1}});
    Venda(bd, 9106, 202, 1, {{"P1", 1, "UN", 1}});
}

// Gives each test newly stored sales and a data module of its own, with no window unless the test
// opens one.
class Entregas : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVendas();
        VendasComEntrega(*bd);
        dm = ui::New<TDMEntregas>(nullptr, bd);
    }
    void TearDown() override {
        // The module is freed first, so that it has no delivery open when the rows are deleted.
        ui::Free(dm);
        LimparEntregas(*bd);
        ui::UiTest::TearDown();
    }
    // A stored delivery in the situation carrying the quantity of an order item.
    void EntregaGravada(int id, int situacao, int pedido, double quantidade) {
        // Written directly to the tables, past the data module's checks. It takes item 1 of the
        // order and counts in single units, so it suits orders sold in "UN".
        Executar(*bd, {"insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (" + std::to_string(id) + ", " +
                           std::to_string(situacao) + ", 201)",
                       "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
                       "values (" + std::to_string(id) + ", " + std::to_string(pedido) + ", 1, " +
                           Numero(quantidade) + ", 'UN', 1)"});
    }
    db::TField& Cab(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    // Reads the current row of the detail table, so the result depends on the last First(), Next()
    // or Append().
    db::TField& Item(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    // Passes only when the action throws an rtl::Exception with exactly this message. An action
    // that is accepted is recorded as a failure, but the test goes on.
    void Recusa(const std::function<void()>& acao, const std::string& mensagem) {
        try {
            acao();
            ADD_FAILURE() << "accepted; expected: " << mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.what(), mensagem);
        }
    }
    teste::TPastasTemporarias pastas;
    db::TIBDatabase* bd = nullptr;
    TDMEntregas* dm = nullptr;
};

TEST_F(Entregas, QuantidadeAEntregarDescontaEntregasTrocasEDevolucoes) {
    // 10 sold: 4 delivered, 3 on a failed delivery (commits nothing), 1 given
    // up by an exchange; 2 boxes: 6 units returned by the client.
    EntregaGravada(-1, EntregaEntregue, 9101, 4);
    EntregaGravada(-2, EntregaNaoEntregue, 9101, 3);
    Executar(*bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                   "TOTALCOMISSAO) values (-1, current_date, 201, 101, 'P', 0, 0, 0)",
                   "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values "
                   "(-1, 9101, 1, 1, 'UN', 1)",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TIPO_DEVOLUCAO) values "
                   "(-1, 'DV', 201, current_date, 0)",
                   "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, PEDIDO_NUMERO, "
                   "PEDIDO_ITEM) values (-1, 1, 'P3', 6, 'UN', 1, 9102, 1)"});
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    EXPECT_EQ(Cab("NOME_DESTINATARIO").AsString(), "CLIENTE CARLOS");
    dm->AdicionarItens(9101, "", 0, 0, 0);
    dm->AdicionarItens(9102, "", 0, 0, 0);
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    dm->TabelaDetalhe.First();
    // 10 sold less 4 delivered less 1 given up leaves 5. Counting the 3 of the failed delivery
    // would leave 2.
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 5);
    EXPECT_EQ(Item("PRODUTO").AsString(), "P1");
    dm->TabelaDetalhe.Next();
    // 2 boxes are 24 units; less the 6 returned, 18 remain, and 18 / 12 gives 1.5 in the unit of
    // the sale, although the return was made in single units.
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 1.5) << "6 units of a box of 12";
    EXPECT_EQ(Item("UNIDADE").AsString(), "CX");
    // More than is left, or less than nothing: refused, the row as it was.
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    // One more than the 5 left. The refusal comes as the field is set, without waiting for Post().
    Recusa([&] { Item("QUANTIDADE").SetAsFloat(6); }, MsgQuantidadeEntregaMaior);
    Recusa([&] { Item("QUANTIDADE").SetAsFloat(-1); }, "Quantidade inválida");
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 5);
    Item("QUANTIDADE").SetAsFloat(4);
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());
    // ID > 0 leaves out the deliveries stored above as -1 and -2; with them the sum would be 11
    // and not the 4 saved here.
    EXPECT_EQ(Valor(*bd, "select sum(QUANTIDADE) from ITEM_ENTREGA where NUMERO_VENDA = 9101 and ID > 0"), "4");
    // Adding the same selection again finds nothing new on this delivery.
    dm->Alterar();
    // One unit of 9101 is still undelivered (10 - 4 - 1 - 4), yet its item is already on this
    // delivery and must not appear in a second row.
    dm->AdicionarItens(9101, "", 0, 0, 0);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    dm->Desistir();
}

TEST_F(Entregas, SelecaoPorProdutoRepartidaEntrePedidos) {
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    // Order 0 and an empty period leave only the product as the filter. The orders hold 3 and 4 of
    // P2, so 5 can't come from one of them alone.
    dm->AdicionarItens(0, "P2", 0, 0, 5);
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    double soma = 0;
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next()) {
        soma += Item("QUANTIDADE").AsFloat();
        // Each row stays within its own order, but the split itself is left open: 3 and 2 would
        // pass, and so would 1 and 4.
        EXPECT_LE(Item("QUANTIDADE").AsFloat(), Item("NUMERO_VENDA").AsInteger() == 9103 ? 3 : 4);
    }
    EXPECT_EQ(soma, 5) << "the quantity is spread and the walk stops";
    ASSERT_TRUE(dm->Gravar());
    // A second delivery of everything of P2 finds the 2 left.
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    // With a product given, quantity 0 sets no limit and takes what is left: 3 + 4 - 5 = 2.
    dm->AdicionarItens(0, "P2", 0, 0, 0);
    soma = 0;
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        soma += Item("QUANTIDADE").AsFloat();
    EXPECT_EQ(soma, 2);
    dm->Desistir();
}

TEST_F(Entregas, RecusasNaoGuardamNada) {
    dm->Novo();
    // The recipient is empty here too, yet the message is about the quantity: the parameters are
    // checked before the recipient.
    Recusa([&] { dm->AdicionarItens(0, "", 0, 0, 2); },
           "Parâmetros inválidos na seleção: \r\r- Quantidade maior que zero e nenhum produto informado");
    Recusa([&] { dm->AdicionarItens(0, "", 0, 0, 0); }, "Informe o destinatário da entrega para adicionar itens");
    // Person 203 exists but is stored with SITUACAO 1; the message shows the code padded to seven
    // digits. The next code belongs to nobody and gets a different message.
    Recusa([&] { Cab("DESTINATARIO").SetAsInteger(203); }, "Destinatário 0000203 - CLIENTE INATIVO inativo");
    Recusa([&] { Cab("DESTINATARIO").SetAsInteger(99999); }, "Destinatário '99999' não encontrado");
    // An empty recipient takes the first order's client; another client's
    // order and a sale without delivery are refused where typed.
    dm->TabelaDetalhe.Append();
    // The row is typed by hand instead of coming from AdicionarItens(). With order and item both
    // known, the quantity left is filled in, here all 10.
    Item("NUMERO_VENDA").SetAsInteger(9101);
    Item("ITEM_VENDA").SetAsInteger(1);
    EXPECT_EQ(Cab("DESTINATARIO").AsInteger(), 201);
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 10);
    dm->TabelaDetalhe.Post();
    for (const auto& [pedido, mensagem] :
         {std::pair{9106, MsgPedidoOutroDestinatario}, std::pair{9105, "Nenhum registro selecionado"}}) {
        dm->TabelaDetalhe.Append();
        // The item goes in before the order, so that setting the order completes the pair and is
        // the step that gets refused.
        Item("ITEM_VENDA").SetAsInteger(1);
        Recusa([&, p = pedido] { Item("NUMERO_VENDA").SetAsInteger(p); }, mensagem);
        // Discards the half-filled row, so that the next round starts on a new one and the count
        // below stays at 1.
        dm->TabelaDetalhe.Cancel();
    }
    // Through the selection the same order ends in a message on screen and not in an exception.
    // The expected dialog must be queued before the call that shows it.
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    dm->AdicionarItens(9105, "", 0, 0, 0);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    dm->Desistir();
    // The delivery had a recipient and a posted item, but without Gravar() nothing of it may reach
    // the table.
    EXPECT_EQ(Valor(*bd, "select count(*) from ENTREGA"), "0");
}

TEST_F(Entregas, EntregaQueVoltaDeNaoEntregueEConferidaAoGravar) {
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    Cab("SITUACAO").SetAsInteger(EntregaNaoEntregue);
    // Date and time are set through two fields and stored together in one column, as the query
    // below reads them back.
    Cab("DATAHORA_ENTREGA").SetAsDateTime(rtl::EncodeDateTime(2026, 12, 20, 0, 0, 0, 0));
    Cab("HORA_ENTREGA").SetAsDateTime(rtl::EncodeTime(14, 30, 0, 0));
    dm->AdicionarItens(9101, "", 0, 0, 0);
    ASSERT_TRUE(dm->Gravar());
    // Kept because Novo() moves the module to another record, and the failed delivery is needed
    // again later.
    const int falhou = Cab("ID").AsInteger();
    EXPECT_EQ(Valor(*bd, "select DATAHORA_ENTREGA from ENTREGA where ID = " + std::to_string(falhou)),
              "20/12/2026 14:30:00");
    // Its 10 went on another delivery, delivered.
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    dm->AdicionarItens(9101, "", 0, 0, 0);
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    // The failed delivery doesn't hold its items, so the full 10 are offered again.
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 10);
    Cab("SITUACAO").SetAsInteger(EntregaEntregue);
    ASSERT_TRUE(dm->Gravar());
    // The failed one brought back would deliver them twice.
    ASSERT_TRUE(dm->Localizar("ID", std::to_string(falhou)));
    dm->Alterar();
    // In this situation the quantity counts once more, making 20 against the 10 sold. The change
    // of the field is accepted; the check comes with the save and names the order and item.
    Cab("SITUACAO").SetAsInteger(EntregaAgendada);
    Recusa([&] { dm->Gravar(); }, std::string(MsgQuantidadeEntregaMaior) + " (pedido 9101, item 1)");
    dm->Desistir();
    // The stored situation is still EntregaNaoEntregue, which has the code 2.
    EXPECT_EQ(Valor(*bd, "select SITUACAO from ENTREGA where ID = " + std::to_string(falhou)), "2");
}

// "Selecionar Nota Fiscal": a delivery never saved links nothing; a stored
// one takes the note with its save (not when the edit is given up), and then
// only the master user may change it.
TEST_F(Entregas, NotaSelecionadaGravadaComAEntrega) {
    // Usuario is shared by the whole program and read by the rule on notes, so it is cleared
    // before and after. Its Master is set only near the end; until then 101 is an ordinary user.
    LimparUsuario(Usuario);
    Usuario.Codigo = 101;
    Executar(*bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (9191, 555, 0)"});
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    dm->AdicionarItens(9101, "", 0, 0, 0);
    EXPECT_TRUE(dm->PodeSelecionarNotaFiscal());
    dm->PesquisarNotaFiscal(9191);
    EXPECT_TRUE(Cab("ID_NOTAFISCAL").IsNull()) << "never saved";
    ASSERT_TRUE(dm->Gravar());
    const std::string id = Cab("ID").AsString();
    // coalesce turns a null link into 0, so that "no note" can be compared as text like a real id.
    const std::string nota = "select coalesce(ID_NOTAFISCAL, 0) from ENTREGA where ID = " + id;
    dm->Alterar();
    dm->PesquisarNotaFiscal(9191);
    EXPECT_EQ(Cab("NOTA_FISCAL").AsInteger(), 555);
    dm->Desistir();
    EXPECT_EQ(Valor(*bd, nota), "0") << "given up";
    ASSERT_TRUE(dm->Localizar("ID", id));
    dm->Alterar();
    dm->PesquisarNotaFiscal(9191);
    // The note is linked only in the open edit and not yet stored, and the rule already counts it.
    EXPECT_FALSE(dm->PodeSelecionarNotaFiscal()) << "a note linked: only the master user changes it";
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, nota), "9191");
    dm->Alterar();
    EXPECT_FALSE(dm->PodeSelecionarNotaFiscal());
    // Only the user changes, within the same open edit, which shows that the right is worked out
    // anew at each call.
    Usuario.Master = 1;
    EXPECT_TRUE(dm->PodeSelecionarNotaFiscal());
    dm->Desistir();
    LimparUsuario(Usuario);
    // The link is cleared before its note is deleted. TearDown() removes the deliveries but not
    // the notes, so this row has to go here.
    Executar(*bd, {"update ENTREGA set ID_NOTAFISCAL = null", "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9191"});
}

// The window from the main menu: a transported delivery of an order's items
// through the selection, the situation's list and what it offers.
TEST_F(Entregas, PelaJanelaDoMenu) {
    auto* menu = teste::NovoMenuPrincipal();
    RegistrarTelaEntregas();
    // Ties the window to the fixture's module, so that Cab() and Item() read the same records the
    // window edits.
    teste::TelaNoModulo<TFormEntregas>("Entregas2", dm);
    ASSERT_NE(ClasseFormEntregas(), nullptr);
    menu->Item("Entregas2")->Click();
    auto* f = ui::Screen().FindForm<TFormEntregas>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    ASSERT_TRUE(dm->CabecalhoEmEdicao());
    EXPECT_TRUE(f->cbTipo->Focused());
    // A new delivery starts in this situation, and the next two checks follow from it: the date is
    // a forecast and no reason can be chosen.
    EXPECT_EQ(f->cbSituacao->Text(), "Em entrega");
    EXPECT_EQ(f->lbDataEntrega->Caption(), "Data prevista");
    EXPECT_FALSE(f->cbMotivo->Enabled());
    f->cbTipo->UserSelect(1);
    EXPECT_EQ(Cab("TIPO").AsInteger(), 1);
    Cab("DESTINATARIO").SetAsInteger(201);
    EXPECT_EQ(Cab("LOGRADOURO").AsString(), "RUA DAS FLORES");
    EXPECT_EQ(Cab("CIDADE").AsString(), "CIDADE DAS ENTREGAS");
    EXPECT_FALSE(f->edQuantidade->Enabled()) << "no product chosen";
    // An order's number typed or pasted that is none is refused naming the
    // box, nothing added.
    for (const auto& [texto, colado] : {std::pair{"9.101", false}, std::pair{"9101a", true}}) {
        ui::teste::Digitar(f->edPedido, texto, colado);
        dialogs->ExpectMessage(std::string("'") + texto + "' não é um valor válido para o campo 'Nº Pedido'", ui::mrOk);
        f->btnAdicionar->Click();
        // Zero pending dialogs proves that the message really appeared; a click that did nothing
        // would leave it waiting.
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 0) << texto;
    }
    // Takes out the refused "9101a" before the valid number is typed.
    f->edPedido->SetText("");
    ui::TypeText(f->edPedido, "9101");
    f->btnAdicionar->Click();
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 10);
    // The position in the list isn't the code: position 3 is "Não entregue", stored as 2.
    f->cbSituacao->UserSelect(3);
    EXPECT_EQ(Cab("SITUACAO").AsInteger(), EntregaNaoEntregue);
    EXPECT_EQ(f->lbDataEntrega->Caption(), "Data");
    EXPECT_TRUE(f->cbMotivo->Enabled());
    // The blank text holds position 0, so position 2 gives code 1.
    f->cbMotivo->UserSelect(2);
    EXPECT_EQ(Cab("MOTIVO_NAO_ENTREGA").AsInteger(), 1) << "\"Recusado\"";
    f->BtGravar->Click();
    EXPECT_FALSE(dm->CabecalhoEmEdicao());
    // In SQL, joining with a null gives null, so this one comparison also shows that all four
    // columns were filled. The address 9101 came with the recipient.
    EXPECT_EQ(Valor(*bd, "select TIPO || '/' || SITUACAO || '/' || MOTIVO_NAO_ENTREGA || '/' || ENDERECO from ENTREGA"),
              "1/2/1/9101");
    // The reports button's "Controle de Entrega" of the delivery shown.
    std::string titulo;
    // Catches the report's title instead of printing. The function refers to a local variable and
    // the registration outlives the test, so it must be withdrawn below, as must the setting.
    RegistrarSaidaTexto({[&](const TPaginasTexto&, const std::string& t, const std::string&) { titulo = t; }, {}});
    GravarConfiguracao("entregas.layout_impressao", TipoConfigTexto, rtl::Variant(std::string("1")), bd);
    f->Find<ui::TMenuItem>("ControledeEntrega1")->Click();
    // "%6.6d" fills the number with zeros to six digits: 12 becomes 000012.
    EXPECT_EQ(titulo, "Controle de Entrega - " + rtl::Format("%6.6d", {Cab("ID").AsInteger()}));
    RegistrarSaidaTexto({});
    ExcluirConfiguracao("entregas.layout_impressao", bd);
    // The window goes before the data module it shows, which TearDown() frees.
    ui::Free(f);
    LimparRegistrosMenu();
}

#ifdef QUARV_TESTE_QT
// Runs on the Qt backend and not on the Entregas fixture, so the test has to store its sales,
// create its module and clean up by itself.
class FormEntregasJanela : public ui::qt::QtUiTest {};

TEST_F(FormEntregasJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVendas();
    VendasComEntrega(bd);
    auto* menu = teste::NovoMenuPrincipal();
    auto* dm = ui::New<TDMEntregas>(nullptr, &bd);
    teste::TelaNoModulo<TFormEntregas>("Entregas2", dm);
    menu->Item("Entregas2")->Click();
    auto* f = ui::Screen().FindForm<TFormEntregas>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    dm->TabelaPrincipal.FieldByName("DESTINATARIO")->SetAsInteger(201);
    // With no filter at all, everything client 201 still has to receive is added: orders 9101 to
    // 9104. 9105 has no delivery and 9106 belongs to another client.
    dm->AdicionarItens(0, "", 0, 0, 0);
    // Lets waiting events run, so that the picture shows the window with the new rows.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormEntregas.png"));
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
    LimparEntregas(bd);
    LimparRegistrosMenu();
}
#endif

}  // namespace
