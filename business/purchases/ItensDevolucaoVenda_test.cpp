// Returned-sale entries: an item filled from the sale item it gives back,
// what may come back by the return kind (deliveries, exchanges, earlier
// returns, units), and the search of sale items.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/ItemVendaDevolvido.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Numbers go straight into SQL text, so the decimal mark must be a point whatever the locale: 2,5
// would read as two values.
std::string Num(double v) { return rtl::FloatToStr(v, rtl::InvariantFormatSettings()); }

// Runs the purchases module against a real database. The helpers write sales and deliveries
// directly in SQL, then drive an entry through the module's own tables, so the field events do the
// filling and checking just as they do for a user.
class DevolucaoVenda : public teste::TesteProdutos {
protected:
    void SetUp() override {
        TesteProdutos::SetUp();
        // The people and the product are updated or inserted, so the set-up can run again over
        // rows left by an earlier test. Detail rows are deleted before their headers, and sales
        // only from number 9900 up, the range used here. DV1 is kept in UN and also has a box, CX,
        // of 12.
        Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7101, "
                       "'CLIENTE DEVOLUCAO', 0) matching (CODIGO)",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7102, "
                       "'OUTRO CLIENTE', 0) matching (CODIGO)",
                       "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                       "FORNECEDOR_CUSTO, SITUACAO, TIPO) values ('DV1', 'ARRUELA', 1, 'UN', 1, 7101, 'A', 0) "
                       "matching (CODIGO)",
                       "update or insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE) values "
                       "('DV1', 'CX', 12) matching (PRODUTO, UNIDADE)",
                       "delete from ITTROCA", "delete from TROCAS", "delete from ITEM_ENTREGA", "delete from ENTREGA",
                       "delete from COMPRAS", "delete from ITVENDA where NUMERO >= 9900",
                       "delete from VENDAS where NUMERO >= 9900"});
        dm = teste::NovoModulo<TDMCompras>(*bd);
    }
    void TearDown() override {
        // A test that ends early can leave an entry open; it is given up before the module is
        // freed, and the module is freed before the base class cleans up.
        if (dm && dm->EmEdicao()) dm->Desistir();
        dm.reset();
        TesteProdutos::TearDown();
    }
    // A sale of one item of DV1: quantity, unit, its factor, unit price,
    // discount rate and commission rate.
    void venda(int numero, int cliente, int entrega, double quant, const char* un = "UN", double fator = 1,
               double unitario = 2, double desconto = 0, double comissao = 0) {
        // The item is number 1 in each sale, which is what linha and entrega rely on. Subtotal and
        // item total are both quantity times unit price, before the discount; the discount is
        // stored only as a rate.
        const std::string n = std::to_string(numero);
        Executar(*bd, {"insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TIPO_ENTREGA, SUBTOTAL) values (1, " +
                           n + ", 'V', current_date, " + std::to_string(cliente) + ", 7102, " +
                           std::to_string(entrega) + ", " + Num(quant * unitario) + ")",
                       "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                       "VALORTOTAL, PDESCONTO, COMISSAO) values (" + n + ", 1, 'DV1', " + Num(quant) + ", '" + un +
                           "', " + Num(fator) + ", " + Num(unitario) + ", " + Num(quant * unitario) + ", " +
                           Num(desconto) + ", " + Num(comissao) + ")"});
    }
    // Delivers part of item 1 of a sale, counted in single units with factor 1.
    void entrega(int id, int venda, double quant) {
        Executar(*bd, {rtl::Format("insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (%d, 1, 7101)", {id}),
                       "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
                       "values (" + std::to_string(id) + ", " + std::to_string(venda) + ", 1, " + Num(quant) +
                           ", 'UN', 1)"});
    }
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& I(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    // Opens a return for customer 7101. The kind is set before any item exists, because both the
    // proposed quantity and the limit read it from the header.
    void novaDevolucao(int tipo) {
        dm->Novo();
        T("TIPO").SetAsString("DV");
        T("TIPO_DEVOLUCAO").SetAsInteger(tipo);
        T("FORNECEDOR").SetAsInteger(7101);
    }
    // Setting the second number completes the pair and fills the item, so the tests read PRODUTO
    // and QUANT straight afterwards.
    void linha(int venda) {
        dm->TabelaDetalhe.Append();
        I("PEDIDO_NUMERO").SetAsInteger(venda);
        I("PEDIDO_ITEM").SetAsInteger(1);
    }
    // Passes only if the action throws the quantity message. Going through counts as a failure,
    // and an exception of another type leaves this helper and fails the test.
    static void recusa(const std::function<void()>& f) {
        try {
            f();
            ADD_FAILURE() << "aceito";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.what(), std::string(MsgQuantidadeTrocaMaxima));
        }
    }
    teste::TModulo<TDMCompras> dm;
};

TEST_F(DevolucaoVenda, WhatMayComeBackByKind) {
    venda(9901, 7101, 0, 10);   // without delivery
    venda(9902, 7101, 1, 10);   // with delivery, 6 delivered
    entrega(-1, 9902, 6);
    // Sale 9902 splits its 10 between the kinds: the 6 delivered can be returned and the other 4
    // can be given up. Sale 9901 has no delivery step, so all 10 count as handed over.
    const struct {
        int Venda, Tipo;
        double Proposta;
    } casos[] = {
        {9901, TrocaDevolucao, 10},   // all of it came back
        {9901, TrocaDesistencia, 0},  // nothing undelivered to give up
        {9902, TrocaDesistencia, 4},
        {9902, TrocaDevolucao, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.Venda) + " kind " + std::to_string(c.Tipo));
        novaDevolucao(c.Tipo);
        linha(c.Venda);
        EXPECT_EQ(I("PRODUTO").AsString(), "DV1");
        EXPECT_EQ(I("QUANT").AsFloat(), c.Proposta);
        // One above the proposal is refused, so the proposal is also the limit; where it is 0,
        // even a quantity of 1 fails.
        recusa([&] { I("QUANT").SetAsFloat(c.Proposta + 1); });
        // The limit itself must be accepted: an exception here would end the test.
        if (c.Proposta > 0) I("QUANT").SetAsFloat(c.Proposta);
        // The entry is dropped rather than saved, so that it does not use up quantity in the next
        // case.
        dm->Desistir();
    }
}

TEST_F(DevolucaoVenda, ExchangesEarlierReturnsUnitsAndPrice) {
    // 10 delivered (no delivery), 1 exchanged and 2 returned before: 7 left,
    // both proposed and as the limit.
    venda(9903, 7101, 0, 10, "UN", 1, 3, 10, 5);
    // The exchange is written directly to its tables and takes 1 of the 10 sold.
    Executar(*bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                   "TOTALCOMISSAO) values (-1, current_date, 7101, 7102, 'P', 1, 0, 0)",
                   "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values "
                   "(-1, 9903, 1, 1, 'UN', 1)"});
    // An earlier return, saved as entry -1, takes 2 more. It is a different entry from the one
    // opened below, so its quantity counts against the limit.
    Executar(*bd, {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TIPO_DEVOLUCAO) values (-1, 'DV', "
                   "7101, current_date, 1)",
                   "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, PEDIDO_NUMERO, "
                   "PEDIDO_ITEM) values (-1, 1, 'DV1', 2, 'UN', 1, 9903, 1)"});
    novaDevolucao(TrocaDevolucao);
    linha(9903);
    EXPECT_EQ(I("QUANT").AsFloat(), 7);
    // The sale's price, its discount rate on the total, its commission.
    EXPECT_EQ(I("VALORTOTAL").AsCurrency(), rtl::Currency(21));
    // 7 x 3.00 is 21.00, and 10% of that is 2.10.
    EXPECT_EQ(I("VDESCONTO").AsCurrency(), rtl::Currency::FromDouble(2.10));
    EXPECT_EQ(I("COMISSAO").AsFloat(), 5);
    // 8 is still below the 10 sold; it is refused because 3 have already come back.
    recusa([&] { I("QUANT").SetAsFloat(8); });
    I("QUANT").SetAsFloat(7);
    dm->Desistir();

    // Sold in boxes of 12: 24 units are the 2 boxes sold.
    venda(9904, 7101, 0, 2, "CX", 12);
    novaDevolucao(TrocaDevolucao);
    linha(9904);
    EXPECT_EQ(I("UNIDADE").AsString(), "CX");
    // Unit and factor are changed before the quantity, because the check uses the factor the item
    // holds at that moment. With the factor still 12, 24 would mean 24 boxes and be refused.
    I("UNIDADE").SetAsString("UN");
    I("FATOR_UNIDADE").SetAsFloat(1);
    I("QUANT").SetAsFloat(24);
    // 25 / 12 is about 2.08 boxes, above the 2 sold.
    recusa([&] { I("QUANT").SetAsFloat(25); });
    dm->Desistir();
}

TEST_F(DevolucaoVenda, TheSaleItemSearch) {
    venda(9905, 7101, 0, 3);
    venda(9906, 7102, 0, 3);
    venda(9907, 7101, 0, 1);
    Executar(*bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                   "TOTALCOMISSAO) values (-2, current_date, 7101, 7102, 'P', 1, 0, 0)",
                   "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values "
                   "(-2, 9907, 1, 1, 'UN', 1)"});   // 9907 fully exchanged
    // Wraps the search in a query that returns the sale numbers as one sorted text. Filtering from
    // 9900 up keeps other sales in the database out of the comparison.
    auto vendas = [&](int cliente) {
        return Valor(*bd, "select list(NUMERO, ',') from (select ITV.NUMERO from (" +
                              TDMCompras::SQLItensDevolucao(cliente) + ") ITV where ITV.NUMERO >= 9900 order by 1)");
    };
    // 9906 belongs to the other customer, and 9907 has nothing left, since 1 exchanged is not
    // below 1 sold.
    EXPECT_EQ(vendas(7101), "9905");
    // With customer 0 the filter by person goes, so 9906 appears; 9907 stays out.
    EXPECT_EQ(vendas(0), "9905,9906");
    // Without a sender nothing is added.
    dm->Novo();
    // FORNECEDOR is left unset on purpose, so it reads as 0.
    T("TIPO").SetAsString("DV");
    try {
        dm->AdicionarItemDevolucao(false);
        ADD_FAILURE() << "aceito";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Informe o remetente antes de adicionar");
    }
    // The sender is checked before the append, so the refusal leaves no blank item behind.
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 0);
}

}  // namespace
