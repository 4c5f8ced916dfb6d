// Deliveries of sale items: what is left to deliver of an order item after
// other deliveries, exchanges given up and returns; adding the items of a
// selection; the refusals of a quantity, an order or a recipient; the save.
#include "business/sales/EntregasDados.h"

#include <gtest/gtest.h>

#include "business/sales/VendasTeste.h"
#include "platform/rtl/Exception.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class Entregas : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVendas();
        // Client 201's sales with delivery: 10 P1 (order 9101), 2 boxes of
        // P3 (9102), 3 and 4 of P2 (9103, 9104); 9105 without delivery;
        // 9106 client 202's. Person 203 is inactive.
        Executar(*bd, {"delete from ITEM_ENTREGA", "delete from ENTREGA", "delete from TROCAS",
                       "delete from COMPRAS where TIPO = 'DV'", "delete from VENDAS",
                       "update or insert into CIDADES (CODIGO, CIDADE, UF) values (9101, 'CIDADE DAS ENTREGAS', 'RO') "
                       "matching (CODIGO)",
                       "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9101, "
                       "'RUA DAS FLORES', '10', 'CENTRO', '76800-000', 9101) matching (ID)",
                       "update PESSOAS set ENDERECO = 9101 where CODIGO = 201",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (203, "
                       "'CLIENTE INATIVO', 1, 9101) matching (CODIGO)"});
        Venda(9101, 201, 1, {{"P1", 10, "UN", 1}});
        Venda(9102, 201, 1, {{"P3", 2, "CX", 12}});
        Venda(9103, 201, 1, {{"P2", 3, "UN", 1}});
        Venda(9104, 201, 1, {{"P2", 4, "UN", 1}});
        Venda(9105, 201, 0, {{"P1", 1, "UN", 1}});
        Venda(9106, 202, 1, {{"P1", 1, "UN", 1}});
        dm = ui::New<TDMEntregas>(nullptr);
        dm->SetBancoDados(bd);
    }
    void TearDown() override {
        ui::Free(dm);
        Executar(*bd, {"delete from ITEM_ENTREGA", "delete from ENTREGA", "delete from TROCAS",
                       "delete from COMPRAS where TIPO = 'DV'", "update PESSOAS set ENDERECO = null where CODIGO = 201"});
        ui::UiTest::TearDown();
    }
    struct TLinha {
        const char* Produto;
        double Quant;
        const char* Unidade;
        double Fator;
    };
    void Venda(int numero, int cliente, int entrega, std::initializer_list<TLinha> itens) {
        const std::string n = std::to_string(numero);
        Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TIPO_ENTREGA) values (" + n +
                       ", 'V', current_date, " + std::to_string(cliente) + ", 101, " + std::to_string(entrega) + ")"});
        int item = 0;
        for (const TLinha& l : itens)
            Executar(*bd, {"insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                           "VALORTOTAL) values (" + n + ", " + std::to_string(++item) + ", '" + l.Produto + "', " +
                           rtl::FloatToStr(l.Quant, rtl::InvariantFormatSettings()) + ", '" + l.Unidade + "', " +
                           rtl::FloatToStr(l.Fator, rtl::InvariantFormatSettings()) + ", 1, 1)"});
    }
    // A stored delivery in the situation carrying the quantity of an order item.
    void EntregaGravada(int id, int situacao, int pedido, double quantidade) {
        Executar(*bd, {"insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (" + std::to_string(id) + ", " +
                           std::to_string(situacao) + ", 201)",
                       "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
                       "values (" + std::to_string(id) + ", " + std::to_string(pedido) + ", 1, " +
                           rtl::FloatToStr(quantidade, rtl::InvariantFormatSettings()) + ", 'UN', 1)"});
    }
    db::TField& Cab(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& Item(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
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
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 5);
    EXPECT_EQ(Item("PRODUTO").AsString(), "P1");
    dm->TabelaDetalhe.Next();
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 1.5) << "6 units of a box of 12";
    EXPECT_EQ(Item("UNIDADE").AsString(), "CX");
    // More than is left, or less than nothing: refused, the row as it was.
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    Recusa([&] { Item("QUANTIDADE").SetAsFloat(6); }, MsgQuantidadeEntregaMaior);
    Recusa([&] { Item("QUANTIDADE").SetAsFloat(-1); }, "Quantidade inválida");
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 5);
    Item("QUANTIDADE").SetAsFloat(4);
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select sum(QUANTIDADE) from ITEM_ENTREGA where NUMERO_VENDA = 9101 and ID > 0"), "4");
    // Adding the same selection again finds nothing new on this delivery.
    dm->Alterar();
    dm->AdicionarItens(9101, "", 0, 0, 0);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    dm->Desistir();
}

TEST_F(Entregas, SelecaoPorProdutoRepartidaEntrePedidos) {
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    dm->AdicionarItens(0, "P2", 0, 0, 5);
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    double soma = 0;
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next()) {
        soma += Item("QUANTIDADE").AsFloat();
        EXPECT_LE(Item("QUANTIDADE").AsFloat(), Item("NUMERO_VENDA").AsInteger() == 9103 ? 3 : 4);
    }
    EXPECT_EQ(soma, 5) << "the quantity is spread and the walk stops";
    ASSERT_TRUE(dm->Gravar());
    // A second delivery of everything of P2 finds the 2 left.
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    dm->AdicionarItens(0, "P2", 0, 0, 0);
    soma = 0;
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        soma += Item("QUANTIDADE").AsFloat();
    EXPECT_EQ(soma, 2);
    dm->Desistir();
}

TEST_F(Entregas, RecusasNaoGuardamNada) {
    dm->Novo();
    Recusa([&] { dm->AdicionarItens(0, "", 0, 0, 2); },
           "Parâmetros inválidos na seleção: \r\r- Quantidade maior que zero e nenhum produto informado");
    Recusa([&] { dm->AdicionarItens(0, "", 0, 0, 0); }, "Informe o destinatário da entrega para adicionar itens");
    Recusa([&] { Cab("DESTINATARIO").SetAsInteger(203); }, "Destinatário 0000203 - CLIENTE INATIVO inativo");
    Recusa([&] { Cab("DESTINATARIO").SetAsInteger(99999); }, "Destinatário '99999' não encontrado");
    // An empty recipient takes the first order's client; another client's
    // order and a sale without delivery are refused where typed.
    dm->TabelaDetalhe.Append();
    Item("NUMERO_VENDA").SetAsInteger(9101);
    Item("ITEM_VENDA").SetAsInteger(1);
    EXPECT_EQ(Cab("DESTINATARIO").AsInteger(), 201);
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 10);
    dm->TabelaDetalhe.Post();
    for (const auto& [pedido, mensagem] :
         {std::pair{9106, MsgPedidoOutroDestinatario}, std::pair{9105, "Nenhum registro selecionado"}}) {
        dm->TabelaDetalhe.Append();
        Item("ITEM_VENDA").SetAsInteger(1);
        Recusa([&, p = pedido] { Item("NUMERO_VENDA").SetAsInteger(p); }, mensagem);
        dm->TabelaDetalhe.Cancel();
    }
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    dm->AdicionarItens(9105, "", 0, 0, 0);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    dm->Desistir();
    EXPECT_EQ(Valor(*bd, "select count(*) from ENTREGA"), "0");
}

TEST_F(Entregas, EntregaQueVoltaDeNaoEntregueEConferidaAoGravar) {
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    Cab("SITUACAO").SetAsInteger(EntregaNaoEntregue);
    Cab("DATAHORA_ENTREGA").SetAsDateTime(rtl::EncodeDateTime(2026, 12, 20, 0, 0, 0, 0));
    Cab("HORA_ENTREGA").SetAsDateTime(rtl::EncodeTime(14, 30, 0, 0));
    dm->AdicionarItens(9101, "", 0, 0, 0);
    ASSERT_TRUE(dm->Gravar());
    const int falhou = Cab("ID").AsInteger();
    EXPECT_EQ(Valor(*bd, "select DATAHORA_ENTREGA from ENTREGA where ID = " + std::to_string(falhou)),
              "20/12/2026 14:30:00");
    // Its 10 went on another delivery, delivered.
    dm->Novo();
    Cab("DESTINATARIO").SetAsInteger(201);
    dm->AdicionarItens(9101, "", 0, 0, 0);
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    EXPECT_EQ(Item("QUANTIDADE").AsFloat(), 10);
    Cab("SITUACAO").SetAsInteger(EntregaEntregue);
    ASSERT_TRUE(dm->Gravar());
    // The failed one brought back would deliver them twice.
    ASSERT_TRUE(dm->Localizar("ID", std::to_string(falhou)));
    dm->Alterar();
    Cab("SITUACAO").SetAsInteger(EntregaAgendada);
    Recusa([&] { dm->Gravar(); }, std::string(MsgQuantidadeEntregaMaior) + " (pedido 9101, item 1)");
    dm->Desistir();
    EXPECT_EQ(Valor(*bd, "select SITUACAO from ENTREGA where ID = " + std::to_string(falhou)), "2");
}

}  // namespace
