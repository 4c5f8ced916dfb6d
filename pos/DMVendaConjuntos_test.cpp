// Customer, carrier and term; orders, quotations and bundles; cancelling;
// external promotions; the search window.
#include <gtest/gtest.h>

#include "platform/db/IBQuery.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "pos/DMVenda.h"
#include "pos/TelaPesq.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using rtl::Currency;

namespace {

// ---- Customer, carrier and term ------------------------------------------------------------

class ClientePrazo : public VendaTeste {};

// The checks run twice: first by calling ValidarClientePrazo directly, where the refusal comes
// back in a string, then by writing to the PRAZO field, where the same refusal is raised as an
// error.
TEST_F(ClientePrazo, CreditoDoClienteNoPrazo) {
    // Days counted from the counter's today (the shop's).
    const rtl::TDateTime hoje = rtl::DateOf(dados->DataAtual());
    // T6 is unpaid and six days late. It is what makes customer 201 fail in the table, and its
    // date is moved further down.
    ExecutarSQL("insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, SITUACAO, VALOR) values ('T6', 201, " +
                DataSQL(rtl::IncDay(hoje, -6)) + ", 0, 10)");
    // T7 is sixty days late, yet customer 204 is expected to pass, which shows that the overdue
    // test is skipped for this customer.
    ExecutarSQL("insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, SITUACAO, VALOR) values ('T7', 204, " +
                DataSQL(rtl::IncDay(hoje, -60)) + ", 0, 10)");
    struct Caso {
        int cliente, prazo;
        double total;
        bool valido;
        std::string mensagem;
    };
    // The two rows of customer 205 sit on either side of the limit: -900 - 150 = -1050 is refused,
    // while -900 - 100 = -1000 equals the limit and passes.
    const Caso casos[] = {
        {202, 2, 10, false, "Cliente inativo"},
        {203, 2, 10, false, "Cliente negativado ou com restrições\r\nCHEQUE SEM FUNDO"},
        {204, 2, 10, true, ""},   // "V": no overdue or limit test
        {205, 2, 150, false, "Limite de crédito ultrapassado"},   // -900 - 150 < -1000
        {205, 2, 100, true, ""},
        {201, 2, 10, false, "Há contas vencidas para este cliente"},   // 6 days, 5 allowed
        {202, 1, 10, true, ""},   // paid now: no test
    };
    for (const Caso& c : casos) {
        // A new string for each case, so that an accepted case also proves that no message was
        // written.
        std::string m;
        EXPECT_EQ(venda->ValidarClientePrazo(c.cliente, c.prazo, m, C(c.total)), c.valido) << c.cliente;
        EXPECT_EQ(m, c.mensagem) << c.cliente;
    }
    // At exactly five days late the account is still within the tolerance, so the customer refused
    // above with term 2 and a total of 10 now passes.
    ExecutarSQL("update RECEBER set DATAVENCTO = " + DataSQL(rtl::IncDay(hoje, -5)) + " where NUMDOC = 'T6'");
    std::string m;
    EXPECT_TRUE(venda->ValidarClientePrazo(201, 2, m, Currency(10)));
    // Through the term field.
    Abrir();
    // Customer 203 is put in place while the term is still 1, so the refusal can only come from
    // the change of term that follows.
    venda->AtualizarCampoSemOnChange(V("CLIENTE"), rtl::Variant(203));
    EXPECT_EQ(Erro([&] { V("PRAZO").SetAsInteger(2); }),
              "Prazo inválido\r\n\r\nCliente negativado ou com restrições\r\nCHEQUE SEM FUNDO");
    // The refused 2 does not stay in the field: the term reads 1 after the error.
    EXPECT_EQ(V("PRAZO").AsInteger(), 1);
    // With customer 1 in place the next two errors come from the term itself, not from the
    // customer's credit.
    venda->AtualizarCampoSemOnChange(V("CLIENTE"), rtl::Variant(1));
    EXPECT_EQ(Erro([&] { V("PRAZO").SetAsInteger(8); }), "Quantidade de parcelas inválida");
    EXPECT_EQ(Erro([&] { V("PRAZO").SetAsInteger(999); }), "Prazo não encontrado");
    // The text fits two terms, so the search window is asked to choose. The fixture notes its
    // title and its number of rows.
    V("DESCRICAO_PRAZO").SetAsString("30/6");
    EXPECT_EQ(Pesquisas, std::vector<std::string>({"Escolha o prazo de pagamento"}));
    EXPECT_EQ(LinhasPesquisa, 2);
    // Empties RECEBER, so T6 and T7 do not outlive the test.
    ExecutarSQL("delete from RECEBER");
}

// One customer is reached by code, by name, by nickname and by document, and each way has its own
// rule on inactive customers.
TEST_F(ClientePrazo, ClientePorCodigoNomeEDocumento) {
    // The "matching" form overwrites a row 208 that is already there instead of failing on a
    // duplicate key. MARTA is needed as the second active name that starts with MAR.
    ExecutarSQL("update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, SITUACAO, ENDERECO) values "
                "(208, 'MARTA', 'TATA', 0, 9001) matching (CODIGO)");
    ExecutarSQL("update or insert into CLIENTES (CODIGO, SITUACAO) values (208, 'P') matching (CODIGO)");
    Abrir();
    EXPECT_EQ(Erro([&] { V("CLIENTE").SetAsInteger(202); }), "Código não encontrado");   // inactive
    // Setting the code also fills the name and state of the sale and the customer data that goes
    // on the receipt.
    V("CLIENTE").SetAsInteger(201);
    EXPECT_EQ(V("NOME_CLIENTE").AsString(), "MARCOS SOUZA");
    EXPECT_EQ(V("UF_CLIENTE").AsString(), "DF");
    EXPECT_EQ(venda->DadosClienteCupom.Nome, "MARCOS SOUZA");
    EXPECT_EQ(venda->DadosClienteCupom.Endereco(), "RUA A, N. 10");
    V("NOME_CLIENTE").SetAsString("MARQ");   // the nickname
    EXPECT_EQ(V("CLIENTE").AsInteger(), 201);
    // With the choice set to 1 the scripted window returns MARTA, code 208, and not MARCOS.
    EscolhaPesquisa = 1;
    V("NOME_CLIENTE").SetAsString("MAR");   // MARCOS and MARTA (MARIA is inactive)
    EXPECT_EQ(Pesquisas, std::vector<std::string>({"Escolha o cliente"}));
    EXPECT_EQ(LinhasPesquisa, 2);
    EXPECT_EQ(V("CLIENTE").AsInteger(), 208);
    EXPECT_EQ(Erro([&] { V("NOME_CLIENTE").SetAsString("ZZZ"); }), "Nome não encontrado");
    // The document typed at opening: an inactive customer of the company's state is taken.
    venda->AtualizarDadosCliente("52998224725");
    // Code 202 was refused above when typed into CLIENTE; by document the same customer is
    // accepted. The document is typed as bare digits and kept with its punctuation.
    EXPECT_EQ(V("CLIENTE").AsInteger(), 202);
    EXPECT_EQ(venda->DadosClienteCupom.CPFCNPJ, "529.982.247-25");
    // A person who is no customer, and a customer of another state: only the receipt changes.
    for (const char* doc : {"15350946056", "39053344705"}) {
        venda->AtualizarDadosCliente(doc);
        EXPECT_EQ(V("CLIENTE").AsInteger(), 202) << doc;
        EXPECT_EQ(venda->DadosClienteCupom.UF, "SP") << doc;
    }
    // The name belongs to the last document of the loop, so the second pass replaced what the
    // first one left.
    EXPECT_EQ(venda->DadosClienteCupom.Nome, "PAULISTA");
    // This document brings no name: the earlier PAULISTA must be cleared, or the receipt would
    // join one person's name to another's document.
    venda->AtualizarDadosCliente("00000000191");
    EXPECT_EQ(venda->DadosClienteCupom.Nome, "");
    EXPECT_EQ(venda->DadosClienteCupom.CPFCNPJ, "000.000.001-91");
    // Delivery.
    venda->DadosClienteCupom.AEntregar = true;
    venda->AtualizarTipoEntrega();
    EXPECT_EQ(V("TIPO_ENTREGA").AsInteger(), 1);
    // AEntregar is still true here, so the result 2 shows that waiting for pickup wins over
    // delivery when both flags are set.
    venda->DadosClienteCupom.AguardarRetirada = true;
    venda->AtualizarTipoEntrega();
    EXPECT_EQ(V("TIPO_ENTREGA").AsInteger(), 2);
}

// A client registered without an address is found at the counter, by code
// and by name, and sold to: the receipt carries no address.
TEST_F(ClientePrazo, ClienteSemEnderecoEEncontradoEVendido) {
    // ENDERECO is left out of the insert, unlike the one for person 208 above, which gives 9001.
    ExecutarSQL("update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, SITUACAO) values (209, "
                "'SEM ENDERECO', 'SE', 0) matching (CODIGO)");
    ExecutarSQL("update or insert into CLIENTES (CODIGO, SITUACAO) values (209, 'P') matching (CODIGO)");
    Abrir();
    V("CLIENTE").SetAsInteger(209);
    EXPECT_EQ(V("NOME_CLIENTE").AsString(), "SEM ENDERECO");
    EXPECT_EQ(venda->DadosClienteCupom.Nome, "SEM ENDERECO");
    EXPECT_EQ(venda->DadosClienteCupom.Endereco(), "");
    EXPECT_EQ(venda->DadosClienteCupom.UF, "");
    // Going back to customer 1 first makes the search by name prove itself: without it 209 would
    // already be in the field.
    V("CLIENTE").SetAsInteger(1);
    V("NOME_CLIENTE").SetAsString("SEM END");
    EXPECT_EQ(V("CLIENTE").AsInteger(), 209);
    // A single match is taken directly, without opening the search window.
    EXPECT_TRUE(Pesquisas.empty());
    Item("P1", 1, Currency(10));
    // Takes the place of the payment window while FecharVenda runs: it drops the pending rows,
    // pays the whole 10 in cash and returns true, as if the operator had confirmed.
    TelaPagamentoOK = [&] {
        venda->CancelarPagamentosPendentes();
        Pagamento(1, Currency(10));
        return true;
    };
    ASSERT_TRUE(venda->FecharVenda());
    const std::string numero = V("NUMERO").AsString();
    ASSERT_TRUE(venda->GravarVenda());
    // In SQL a null makes the whole concatenation null, so coalesce turns a missing address into
    // "-" and the customer code stays readable.
    EXPECT_EQ(ValorSQL("select CLIENTE || ':' || coalesce(ENDERECO, '-') from VENDAS where NUMERO = " + numero),
              "209:-");
    // The sale goes first, then the customer, then the person, so that no row is removed while
    // another still refers to it.
    ExecutarSQL("delete from VENDAS where CLIENTE = 209");
    ExecutarSQL("delete from CLIENTES where CODIGO = 209");
    ExecutarSQL("delete from PESSOAS where CODIGO = 209");
}

TEST_F(ClientePrazo, TransportadorEPagamentosQueSeguemOPrazo) {
    Abrir();
    V("TRANSPORTADOR").SetAsInteger(301);
    EXPECT_EQ(V("NOME_TRANSPORTADOR").AsString(), "TRANSPORTES RAPIDO");
    EXPECT_EQ(Erro([&] { V("TRANSPORTADOR").SetAsInteger(999); }), "Código não encontrado");
    // Clearing the carrier first shows that the later 301 comes from the search by part of the
    // name.
    V("TRANSPORTADOR").Clear();
    V("NOME_TRANSPORTADOR").SetAsString("TRANSP");
    EXPECT_EQ(V("TRANSPORTADOR").AsInteger(), 301);
    Item("P1", 10, Currency(10));
    // With a down payment both kinds stay; a term paid now removes the term rows.
    V("PRAZO").SetAsInteger(3);
    venda->CancelarPagamentosPendentes();
    // The rows add up to the 100 of the sale: 30 + 30 on the term forms 5 and 3, and 40 in cash on
    // form 1.
    Pagamento(5, Currency(30), 1);
    Pagamento(3, Currency(30), 1);
    Pagamento(1, Currency(40));
    V("PRAZO").SetAsInteger(1);
    ASSERT_EQ(venda->cdsPagamento.RecordCount(), 1);
    EXPECT_EQ(venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->AsInteger(), 1);
    // The paid amount is worked out again from what is left: 100 less the two term rows of 30
    // gives 40.
    EXPECT_EQ(V("VALOR_PAGO").AsCurrency(), Currency(40));
    // Fewer instalments in the new term bring the rows down.
    V("PRAZO").SetAsInteger(2);
    // The cash row went and a term row is being added in its place.
    EXPECT_EQ(venda->cdsPagamento.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->AsInteger(), 5);
    // The row that the change of term left in insert mode is completed by hand with three
    // instalments, one more than term 5 will allow.
    venda->cdsPagamento.FieldByName("NUM_PARCELAS")->SetAsInteger(3);
    venda->cdsPagamento.FieldByName("VALOR")->SetAsCurrency(Currency(100));
    venda->cdsPagamento.Post();
    V("PRAZO").SetAsInteger(5);
    venda->cdsPagamento.First();
    // Term 5 lowers the row from three instalments to two without removing it.
    EXPECT_EQ(venda->cdsPagamento.FieldByName("NUM_PARCELAS")->AsInteger(), 2);
}

// ---- Orders, quotations and bundles ---------------------------------------------------------

class Conjuntos : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        chave = ccPedido;
        // The function reads the member at each call, so a test can switch between order, control
        // number and bundle just by assigning to chave.
        venda->ChaveConjunto = [this] { return chave; };
        const std::string hoje = DataSQL(rtl::Date());
        // Headers come before their items. Order 900 carries a 10 percent discount, 901 shares its
        // control number 77, bundle 50 has prices of its own, 51 has a price of zero, and 60 is
        // marked by its configuration key as coming from outside.
        for (const std::string& s : std::vector<std::string>{
                 "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, NUMCTRLVEND, SUBTOTAL) values "
                 "(900, 'O', " + hoje + ", 201, 102, 1, 77, 7.5)",
                 "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, "
                 "PDESCONTO, VALORNORMAL) values (900, 1, 'P2', 3, 'UN', 1, 2.5, 7.5, 10, 2.5)",
                 "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, NUMCTRLVEND) values (901, 'P', " +
                     hoje + ", 201, 102, 1, 77)",
                 "insert into PACOTES (CODIGO, DESCRICAO, PERMITIR_EDICAO, TIPO_PRECIFICACAO) values (50, 'KIT', 0, 0)",
                 "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values (50, 1, 'P1', 2, "
                 "'UN', 9)",
                 "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values (50, 2, 'P2', 1, "
                 "'UN', 8)",
                 "insert into PACOTES (CODIGO, DESCRICAO, PERMITIR_EDICAO, TIPO_PRECIFICACAO) values (51, 'SOLTO', 1, 1)",
                 "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values (51, 1, 'P1', 1, "
                 "'CX', 0)",
                 "insert into PACOTES (CODIGO, DESCRICAO) values (60, 'DE FORA')",
                 "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pacotes.60.origem', 0, '1')",
             })
            ExecutarSQL(s);
    }
    TChaveConjunto chave = ccPedido;
};

TEST_F(Conjuntos, PedidoCarregadoEExcluidoDepoisDeGravado) {
    Abrir();
    // Two orders share the salesperson's control number.
    chave = ccFicha;
    // With -1 nothing is chosen in the window, so InserirConjunto must return false and leave the
    // sale as it was.
    EscolhaPesquisa = -1;
    EXPECT_FALSE(venda->InserirConjunto(77));
    EXPECT_EQ(Pesquisas, std::vector<std::string>({"Selecione o Orçamento"}));
    EXPECT_EQ(LinhasPesquisa, 2);
    chave = ccPedido;
    // By order key the number is that of the sale itself, so 900 is found without a choice between
    // two.
    ASSERT_TRUE(venda->InserirConjunto(900));
    venda->CarregarConjuntoParaVendaAtual(1);
    EXPECT_EQ(V("CLIENTE").AsInteger(), 201);
    EXPECT_EQ(V("NUMCTRLVEND").AsInteger(), 77);
    EXPECT_EQ(V("FUNCIONARIO").AsInteger(), 101);   // "pdv.atualizar_vendedor_pedido" off
    // The line is 3 x 2.5 = 7.5 before discount, and 10 percent of that is the 0.75 found on both
    // the item and the sale.
    EXPECT_EQ(I("VALORTOTAL").AsCurrency(), C(7.5));
    EXPECT_EQ(I("VDESCONTO").AsCurrency(), C(0.75));
    EXPECT_EQ(I("DESCRICAO").AsString(), "ACUCAR KG");
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), C(0.75));
    EXPECT_EQ(venda->PedidosNaVenda.ListaPedidos().Text(), "900\r\n");
    {
        // Each call uses the next expected message, so the repeated order must be tried before the
        // number that does not exist.
        TDialogos d;
        d.script.ExpectMessage("Orçamento já foi adicionado à venda", ui::mrOk);
        d.script.ExpectMessage("Orçamento inexistente", ui::mrOk);
        EXPECT_FALSE(venda->InserirConjunto(900));
        EXPECT_FALSE(venda->InserirConjunto(902));
    }
    // The receipt lines.
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.imprimir_pedidos_incluidos', 1, "
                "'1') matching (NOME)");
    // Order 901 joins the list alone; its items are not loaded into the sale. That is enough for
    // the receipt lines.
    venda->PedidosNaVenda.AddPedido(901);
    std::unique_ptr<rtl::TStringList> linhas = venda->PedidosNaVenda.ToStrings();
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->Count(), 4);
    EXPECT_EQ((*linhas)[0], "--- PEDIDOS INCLUIDOS ---");
    // The salesperson printed is 102, who made the order, not the 101 of the current sale. The
    // number has seven digits and the salesperson's code five.
    EXPECT_EQ((*linhas)[1], "0000900 " + rtl::DateToStr(rtl::Date()) + " 00102-GERENTE R$ 7,50");
    EXPECT_TRUE((*linhas)[2].starts_with("0000901 "));
    EXPECT_EQ((*linhas)[3], "-------------------------");
    // Order 901 has to leave the list before the sale is recorded, since ExcluirPedidosBase works
    // from this list and would be asked to delete it too.
    venda->PedidosNaVenda.LimparLista();
    venda->PedidosNaVenda.AddPedido(900);
    // Recorded: the order goes with an audit row.
    TelaPagamentoOK = [&] {
        venda->CancelarPagamentosPendentes();
        // The order comes to 7.50 - 0.75 = 6.75, so 10 in cash covers it.
        Pagamento(1, Currency(10));
        return true;
    };
    ASSERT_TRUE(venda->FecharVenda());
    ASSERT_TRUE(venda->GravarVenda());
    venda->LimparVenda();
    // The list of orders survives LimparVenda: the deletion still finds 900 after the sale has
    // been cleared, and empties the list itself.
    venda->ExcluirPedidosBase();
    EXPECT_EQ(venda->PedidosNaVenda.ListaPedidos().Count(), 0);
    EXPECT_EQ(ValorSQL("select count(*) from VENDAS where NUMERO = 900"), "0");
    EXPECT_EQ(ValorSQL("select count(*) from ITVENDA where NUMERO = 900"), "0");
    EXPECT_EQ(ValorSQL("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'E' and CHAVE = '900'"),
              "1");
}

TEST_F(Conjuntos, PacotesInseridosECancelados) {
    chave = ccPacote;
    Abrir();
    Item("P3", 1, Currency(1));   // item 1, no bundle
    ASSERT_TRUE(venda->InserirConjunto(50));
    // The argument multiplies the bundle: with 3, the two P1 and one P2 of bundle 50 become 6 and
    // 3.
    venda->CarregarConjuntoParaVendaAtual(3);
    ASSERT_TRUE(venda->InserirConjunto(50));
    venda->CarregarConjuntoParaVendaAtual(1);
    ASSERT_TRUE(venda->InserirConjunto(51));
    venda->CarregarConjuntoParaVendaAtual(1);
    struct Linha {
        int item;
        std::string produto;
        double quant;
        int id;
    };
    std::vector<Linha> linhas;
    // Rows without a bundle are skipped, so item 1 stays out and five rows remain: two, two and
    // one.
    for (venda->cdsItemVenda.First(); !venda->cdsItemVenda.Eof(); venda->cdsItemVenda.Next())
        if (!I("PACOTE").IsNull())
            linhas.push_back({I("ITEM").AsInteger(), I("PRODUTO").AsString(), I("QUANT").AsFloat(),
                              I("IDPACOTE").AsInteger()});
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0].produto, "P1");
    EXPECT_DOUBLE_EQ(linhas[0].quant, 6);
    EXPECT_DOUBLE_EQ(linhas[1].quant, 3);
    EXPECT_EQ(linhas[0].id, 1);
    EXPECT_EQ(linhas[1].id, 1);
    EXPECT_EQ(linhas[2].id, 2);   // the next free value, not a random one
    EXPECT_EQ(linhas[4].id, 3);
    venda->cdsItemVenda.Locate("ITEM", rtl::Variant(linhas[4].item));
    EXPECT_EQ(I("VALORUNIT").AsCurrency(), Currency(120));   // original price of a box
    struct Caso {
        int item;
        std::vector<int> itens;
    };
    // A row of a bundle brings the whole insertion it belongs to, and not the other insertion of
    // the same bundle. A plain item brings itself, and an unknown number brings nothing.
    for (const Caso& c : {Caso{linhas[2].item, {linhas[2].item, linhas[3].item}}, Caso{linhas[4].item, {linhas[4].item}},
                          Caso{1, {1}}, Caso{99, {}}})
        EXPECT_EQ(venda->CarregarListaItensCancelar(c.item), c.itens) << c.item;
    {
        TDialogos d;
        d.script.ExpectMessage("Código do pacote não encontrado", ui::mrOk);
        EXPECT_FALSE(venda->InserirConjunto(60));   // an outside party's bundle
        // An own bundle with an inactive product is refused as the register
        // refuses it.
        ExecutarSQL("update PRODUTOS set SITUACAO = 'I' where CODIGO = 'P2'");
        d.script.ExpectMessage("Pacote 00050 - KIT contém dados inválidos:", ui::mrOk);
        EXPECT_FALSE(venda->InserirConjunto(50));
        // P2 is made active again, so that the inactive product does not reach beyond this check.
        ExecutarSQL("update PRODUTOS set SITUACAO = 'A' where CODIGO = 'P2'");
    }
    // Cancelling needs the right, asked for each row.
    Usuario.Master = 0;
    // The two deletions below take these people in turn: 103 lacks the right and the first call
    // fails, 102 has it and is noted as the supervisor.
    Autorizadores = {103, 102};
    {
        TDialogos d;
        d.script.ExpectMessage("Usuário sem permissões suficientes para esta operação", ui::mrOk);
        EXPECT_FALSE(venda->ExcluirItemVenda(linhas[2].item));
    }
    EXPECT_TRUE(venda->ExcluirItemVenda(linhas[2].item));
    EXPECT_EQ(CodSupervisorVenda, 102);
    EXPECT_EQ(Motivos, std::vector<std::string>(2, "Cancelamento de item"));
    Usuario.AlterarVenda = true;
    // Now the user's own right is enough. The row is still there because ExcluirItemVenda removes
    // one row, not the whole bundle as CarregarListaItensCancelar would list it.
    EXPECT_TRUE(venda->ExcluirItemVenda(linhas[3].item));
    EXPECT_FALSE(venda->ExcluirItemVenda(99));
}

TEST_F(Conjuntos, CancelarEExcluirVenda) {
    Abrir();
    Item("P1", 1, Currency(10));
    Pagamento(1, Currency(10));
    venda->cdsPagamento.Edit();
    venda->AtualizarCampoSemOnChange(*venda->cdsPagamento.FieldByName("PIX_SITUACAO"), rtl::Variant(1));
    venda->cdsPagamento.Post();
    // With 1 in PIX_SITUACAO the cancelling is refused and the sale stays open. With 3, set below,
    // the same call goes through.
    EXPECT_EQ(Erro([&] { venda->CancelarVenda(); }),
              "Não é possível alterar ou remover o pagamento com cobrança PIX ativa");
    EXPECT_TRUE(venda->VendaAberta());
    venda->cdsPagamento.Edit();
    venda->AtualizarCampoSemOnChange(*venda->cdsPagamento.FieldByName("PIX_SITUACAO"), rtl::Variant(3));
    venda->cdsPagamento.Post();
    venda->CancelarVenda();
    EXPECT_FALSE(venda->VendaAberta());
    // A recorded term sale goes whole: items, instalments, cash rows, receivables.
    Abrir();
    V("CLIENTE").SetAsInteger(201);
    V("PRAZO").SetAsInteger(3);
    Item("P1", 1, Currency(100));
    TelaPagamentoOK = [&] {
        venda->CancelarPagamentosPendentes();
        // 30 paid now and 70 on a term form make up the 100, so the sale leaves both a cash row
        // and a receivable to delete.
        Pagamento(1, Currency(30));
        Pagamento(5, Currency(70), 1);
        return true;
    };
    ASSERT_TRUE(venda->FecharVenda());
    const int numero = V("NUMERO").AsInteger();
    ASSERT_TRUE(venda->GravarVenda());
    bool alterar = false;
    // GravarVenda has already generated the receivable. Doing it again must find it by its
    // document number and update it, which is why the count below is still 1.
    venda->GravarParcelas(numero, alterar);
    venda->LimparVenda();
    const std::string n = std::to_string(numero);
    ASSERT_EQ(ValorSQL("select count(*) from RECEBER where NUMFATURA = " + n), "1");
    EXPECT_TRUE(venda->ExcluirVenda(numero, 102, "teste"));
    // ExcluirVenda itself deletes from RECEBER and VENDAS; the item, instalment and cash rows are
    // checked here because they must disappear with the header.
    for (const char* t : {"VENDAS", "ITVENDA", "PCVENDA", "VENDA_AVISTA"})
        EXPECT_EQ(ValorSQL(std::string("select count(*) from ") + t + " where NUMERO = " + n), "0") << t;
    EXPECT_EQ(ValorSQL("select count(*) from RECEBER where NUMFATURA = " + n), "0");
    EXPECT_EQ(ValorSQL("select SUPERVISOR || ':' || JUSTIFICATIVA from LOG_TABELAS where TABELA = 'VENDAS' and TIPO "
                       "= 'E' and CHAVE = '" + n + "'"),
              "102:teste");
    EXPECT_TRUE(venda->ExcluirVenda(987654, 0, "nada"));   // nothing to delete, still audited
    EXPECT_EQ(ValorSQL("select count(*) from LOG_TABELAS where CHAVE = '987654'"), "1");
}

// ---- External promotions ----------------------------------------------------------------------

class PromocaoExterna : public VendaTeste {
protected:
    // Writes a bundle, its products numbered from 1 with one unit each, and one configuration row
    // per key, named as in "pacotes.60.paga".
    void Pacote(int codigo, std::vector<std::pair<std::string, std::string>> chaves,
                const std::vector<std::string>& produtos) {
        ExecutarSQL("insert into PACOTES (CODIGO, DESCRICAO) values (" + std::to_string(codigo) + ", 'PROMO')");
        int item = 0;
        for (const std::string& p : produtos)
            ExecutarSQL("insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE) values (" +
                        std::to_string(codigo) + ", " + std::to_string(++item) + ", '" + p + "', 1, 'UN')");
        for (auto& [k, v] : chaves)
            ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pacotes." + std::to_string(codigo) + "." +
                        k + "', 4, '" + v + "')");
    }
    // Adds to the given keys those of a promotion in force: it began yesterday and ends tomorrow,
    // so today falls inside whatever the hour. The list comes by value because it is extended
    // here.
    void Externo(int codigo, const std::string& tipo, const std::string& quantidade,
                 std::vector<std::pair<std::string, std::string>> outras, const std::vector<std::string>& produtos) {
        outras.push_back({"origem", "1"});
        outras.push_back({"situacao", "1"});
        outras.push_back({"tipo_promocao", tipo});
        outras.push_back({"quantidade", quantidade});
        outras.push_back({"vigencia_inicial", rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(rtl::Date(), -1))});
        outras.push_back({"vigencia_final", rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(rtl::Date(), 1))});
        Pacote(codigo, outras, produtos);
    }
    // Reads the discounts in item order and leaves the cursor at the end of the items.
    std::vector<Currency> Descontos() {
        std::vector<Currency> d;
        for (venda->cdsItemVenda.First(); !venda->cdsItemVenda.Eof(); venda->cdsItemVenda.Next())
            d.push_back(I("VDESCONTO").AsCurrency());
        return d;
    }
};

TEST_F(PromocaoExterna, CadaTipo) {
    struct Caso {
        const char* nome;
        std::string tipo, quantidade;
        std::vector<std::pair<std::string, std::string>> chaves;
        std::vector<std::pair<double, double>> itens;   // units of P1, unit price
        std::vector<double> descontos;
    };
    // Seven units make two kits of 3, with one unit of 5 free in each: 10, or 5 when limited to
    // one kit. A kit at 15 saves 5 on 2 x 10. Ten percent of 9.99 is rounded to 1.00. Six units
    // make three kits at 2.5: 7.50.
    const Caso casos[] = {
        {"leve 3 pague 2", "0", "3", {{"paga", "2"}}, {{7, 5}}, {10}},
        {"com limite de 1 kit", "0", "3", {{"paga", "2"}, {"limite", "1"}}, {{7, 5}}, {5}},
        {"a unidade gratis sai do item mais novo", "0", "3", {{"paga", "2"}}, {{2, 4}, {2, 4}}, {0, 4}},
        {"preco do kit", "3", "2", {{"preco", "15"}}, {{2, 10}}, {5}},
        {"percentual com o resto no maior item", "4", "3", {{"desconto", "10"}}, {{3, 3.33}}, {1.00}},
        {"valor por kit", "5", "2", {{"desconto", "2.5"}}, {{6, 10}}, {7.50}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Bundles and keys of the previous case are removed, so that a single promotion is in
        // force in each pass.
        ExecutarSQL("delete from PACOTES");
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'pacotes.'");
        Externo(60, c.tipo, c.quantidade, c.chaves, {"P1"});
        Abrir();
        for (auto [q, p] : c.itens) Item("P1", q, C(p));
        venda->AplicarPromocaoExterna();
        std::vector<Currency> esperados;
        Currency total;
        for (double d : c.descontos) esperados.push_back(C(d)), total += C(d);
        EXPECT_EQ(Descontos(), esperados);
        EXPECT_EQ(V("VDESCONTO").AsCurrency(), total);
        EXPECT_TRUE(venda->DadosVenda.PromocaoExterna);
        venda->CancelarVenda();
    }
}

TEST_F(PromocaoExterna, BeneficioDescontoManualECaixaDasLetras) {
    // Kind 2: each kit of P1 gives one P2 free (the benefit bundle 61 holds P2, one unit per kit).
    Pacote(61, {{"quantidade", "1"}}, {"P2"});
    Externo(60, "2", "1", {{"codigo_beneficio", "61"}}, {"P1"});
    Abrir();
    Item("P1", 2, Currency(10));
    Item("P2", 3, C(9.99));
    venda->AplicarPromocaoExterna();
    // Two units of P1 earn two free units of P2, so the P2 row gets 2 x 9.99 = 19.98 and its third
    // unit is paid in full.
    EXPECT_EQ(Descontos(), std::vector<Currency>({Currency(), C(19.98)}));
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), C(19.98));
    // A deleted item takes the promotion away until the next time.
    ASSERT_TRUE(venda->ExcluirItemVenda(1));
    EXPECT_FALSE(venda->DadosVenda.PromocaoExterna);
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), Currency());
    EXPECT_EQ(Descontos(), std::vector<Currency>({Currency()}));
    venda->CancelarVenda();
    // A promotion in force whose products are not sold removes manual discounts.
    Abrir();
    Item("P3", 1, Currency(10));
    DescontoNoItem(Currency(1));
    venda->AplicarPromocaoExterna();
    EXPECT_EQ(Descontos(), std::vector<Currency>({Currency()}));
    EXPECT_FALSE(venda->DadosVenda.PromocaoExterna);
    venda->CancelarVenda();
    // Codes and units match whatever their case and blanks.
    Abrir();
    {
        TDialogos d;   // no tax rule is found for the code in small letters
        d.script.ExpectMessage("Alíquota não programada para a UF 'DF'. Código do ítem: p1", ui::mrOk);
        Item("p1", 7, Currency(5), " un ");
    }
    // Promotion 60 changes to kind 0 with a kit of one unit and none to pay, so all seven units
    // are free: 7 x 5 = 35.
    ExecutarSQL("update CONFIGURACAO set VALOR = '0' where NOME = 'pacotes.60.tipo_promocao'");
    ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pacotes.60.paga', 4, '0')");
    venda->AplicarPromocaoExterna();
    EXPECT_EQ(Descontos(), std::vector<Currency>({Currency(35)}));
    // Set to true beforehand, so that the false checked below must have come from FecharVenda. The
    // refused payment window makes FecharVenda return false.
    PermitiuDesconto = true;
    TelaPagamentoOK = [] { return false; };
    EXPECT_FALSE(venda->FecharVenda());
    EXPECT_FALSE(PermitiuDesconto);   // the payment window may not change the discount
}

TEST_F(PromocaoExterna, SemPromocaoNadaMuda) {
    Abrir();
    Item("P3", 1, Currency(10));
    DescontoNoItem(Currency(1));
    venda->AplicarPromocaoExterna();
    // With no promotion in force the manual discount of 1 stays, unlike the case above where a
    // promotion in force removed it.
    EXPECT_EQ(Descontos(), std::vector<Currency>({Currency(1)}));
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), Currency(1));
}

// ---- The search window ------------------------------------------------------------------------

TEST_F(ClientePrazo, JanelaDePesquisa) {
    venda->ConsultarPreco("", "", ocDescricao);   // every active product
    db::TIBQuery& q = venda->qryConsultaPrecos();
    // More than three rows, so that moving to record 3 below is a real choice.
    ASSERT_GT(q.RecordCount(), 3);
    TDialogos d;
    // The window works on the query it receives: the chosen record is simply where the cursor
    // stands when OK is pressed.
    d.script.ExpectModal("FTelaPesq", [](ui::TCustomForm& f) {
        auto& t = static_cast<TFTelaPesq&>(f);
        EXPECT_EQ(t.Caption(), "Resultado da Pesquisa");
        EXPECT_EQ(t.lblTitulo->Caption(), "Escolha");
        t.grdPesquisa->DataSet()->SetRecNo(3);
        t.btnOK->Click();
    });
    d.script.ExpectModal("FTelaPesq", [](ui::TCustomForm& f) { static_cast<TFTelaPesq&>(f).btnCancelar->Click(); });
    // After OK the query must still be open on record 3, since the caller reads the choice from
    // it. The second call meets the cancel button and returns false.
    EXPECT_TRUE(TFTelaPesq::Pesquisar("Escolha", q));
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_FALSE(TFTelaPesq::Pesquisar("Escolha", q));
}

}  // namespace
