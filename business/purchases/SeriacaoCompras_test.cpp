// Serial numbers of entry items: the "Seriação" dialog for a serialised
// product, the serial row written with the entry, the month fields, and the
// rows that go with their items.
#include <gtest/gtest.h>

#include <string>

#include "business/products/ProdutosTeste.h"
#include "business/products/TransformacaoDados.h"
#include "business/purchases/DadosCompras.h"
#include "platform/rtl/DateTime.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// The fixture sets up a purchases module over two products that differ in SERIACAO: 1 for SR1 and
// 0 for SR2. The serial dialog is replaced by a callback that counts the openings, keeps the last
// request in `pedido` and answers with `resposta`, so a test steers the dialog by changing
// `resposta` before it calls `EditarSeriacao`.
class SeriacaoEntrada : public teste::TesteProdutos {
protected:
    void SetUp() override {
        TesteProdutos::SetUp();
        Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7201, "
                       "'FORNECEDOR SERIE', 0) matching (CODIGO)",
                       "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                       "FORNECEDOR_CUSTO, SITUACAO, TIPO, SERIACAO) values ('SR1', 'VACINA X', 1, 'UN', 1, 7201, "
                       "'A', 0, 1) matching (CODIGO)",
                       "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                       "FORNECEDOR_CUSTO, SITUACAO, TIPO, SERIACAO) values ('SR2', 'SEM SERIE', 1, 'UN', 1, 7201, "
                       "'A', 0, 0) matching (CODIGO)",
                       "delete from SERIACAO where CODIGO in ('SR1', 'SR2')", "delete from PAGAMENTOS",
                       "delete from PAGAR", "delete from COMPRAS"});
        // `resposta` is read when the dialog opens, not when the callback is registered, so one
        // test can answer with different serials in turn.
        RegistrarDialogoSeriacaoTransformacao([this](const TPedidoSeriacaoTransformacao& p,
                                                     TRespostaSeriacaoTransformacao& r) {
            ++dialogos;
            pedido = p;
            r.Serie = resposta;
            return true;
        });
        resposta.NumeroSerie = "LOTE-001";
        resposta.Laboratorio = "LAB BOM";
        resposta.Lote = "L77";
        resposta.Fabricacao = "202503";
        resposta.Vencimento = "202709";
        resposta.QtdLote = 50;
        dm = teste::NovoModulo<TDMCompras>(*bd);
    }
    void TearDown() override {
        // The callback holds `this`, so it is unregistered first; left in place it would point to
        // a destroyed fixture. An entry still being edited is then given up, and the module goes
        // before the base class tears down.
        RegistrarDialogoSeriacaoTransformacao({});
        if (dm && dm->EmEdicao()) dm->Desistir();
        dm.reset();
        TesteProdutos::TearDown();
    }
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& I(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    db::TField& S(const char* c) { return *dm->dstSeriacao.FieldByName(c); }
    void novaEntrada() {
        dm->Novo();
        T("FORNECEDOR").SetAsInteger(7001);
        T("NOTAFISCAL").SetAsInteger(881);
        T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
    }
    // The row is appended but not posted, so `EditarSeriacao` meets an item that is still being
    // typed.
    void item(const char* produto, double quant) {
        dm->TabelaDetalhe.Append();
        I("PRODUTO").SetAsString(produto);
        I("QUANT").SetAsFloat(quant);
        I("VALORUNIT").SetAsFloat(4);
    }
    int dialogos = 0;
    TPedidoSeriacaoTransformacao pedido;
    TSerieTransformacao resposta;
    teste::TModulo<TDMCompras> dm;
};

TEST_F(SeriacaoEntrada, TheDialogGivesTheItemItsSerialAndTheEntryStoresIt) {
    novaEntrada();
    item("SR2", 3);
    dm->EditarSeriacao();
    EXPECT_EQ(dialogos, 0) << "a product without serial control opens no dialog";
    item("SR1", 3);
    dm->EditarSeriacao();
    ASSERT_EQ(dialogos, 1);
    EXPECT_EQ(pedido.Modo, 1);
    EXPECT_EQ(pedido.Produto, "SR1");
    EXPECT_EQ(pedido.Descricao, "VACINA X");
    EXPECT_EQ(I("NUMERO_SERIE").AsString(), "LOTE-001");
    EXPECT_EQ(I("QUANT").AsFloat(), 1) << "one unit a serial, whatever was typed";
    EXPECT_EQ(S("CODIGO").AsString(), "SR1");
    EXPECT_EQ(S("STATUS_REGISTRO").AsInteger(), 1);
    // Months stored year first, shown month first; typed month first.
    EXPECT_EQ(S("FABRICACAO").AsString(), "202503");
    EXPECT_EQ(S("FABRICACAO").DisplayText(), "03/2025");
    dm->dstSeriacao.Edit();
    S("VENCIMENTO").SetText("09/2028");
    EXPECT_EQ(S("VENCIMENTO").AsString(), "202809");
    dm->dstSeriacao.Post();
    // Opened again, the dialog shows what the row holds.
    dm->EditarSeriacao();
    EXPECT_EQ(pedido.Serie.NumeroSerie, "LOTE-001");
    EXPECT_EQ(pedido.Serie.Laboratorio, "LAB BOM");
    // Posts only if the second dialog left the item in an edit mode, before the instalments are
    // made from the entry.
    if (db::InEditModes(dm->TabelaDetalhe.State())) dm->TabelaDetalhe.Post();
    dm->GerarParcelas(5, 1, "", "", "COMPRAS", 7001, 30, rtl::EncodeDate(2027, 1, 10));
    ASSERT_TRUE(dm->Gravar());
    // The expiry is 202709 and not the 202809 typed above, because the second dialog answered with
    // the unchanged `resposta` and its months went into the row again.
    EXPECT_EQ(Valor(*bd, "select LABORATORIO || '|' || NUMERO_LOTE || '|' || FABRICACAO || '|' || VENCIMENTO from "
                         "SERIACAO where CODIGO = 'SR1' and NUMERO_SERIE = 'LOTE-001'"),
              "LAB BOM|L77|202503|202709");
    // `SetUp` deleted the serials of SR1, so a count of 1 shows that the second dialog reused the
    // first one's row.
    EXPECT_EQ(Valor(*bd, "select count(*) from SERIACAO where CODIGO = 'SR1'"), "1");
}

TEST_F(SeriacaoEntrada, ARowMadeInThisEditGoesWithItsItemOneStoredStays) {
    // Written straight to the table before the entry starts, so that the module meets ANTIGO as a
    // stored serial and not as one made during the edit.
    Executar(*bd, {"insert into SERIACAO (CODIGO, NUMERO_SERIE, LABORATORIO, EM_ESTOQUE) values ('SR1', 'ANTIGO', "
                   "'LAB VELHO', 1)"});
    novaEntrada();
    item("SR1", 1);
    dm->EditarSeriacao();
    ASSERT_EQ(I("NUMERO_SERIE").AsString(), "LOTE-001");
    dm->TabelaDetalhe.Delete();
    EXPECT_FALSE(dm->dstSeriacao.Locate("CODIGO;NUMERO_SERIE", {rtl::Variant("SR1"), rtl::Variant("LOTE-001")}));
    // An item on a serial of the database: deleting the item leaves it.
    item("SR1", 1);
    // The number picks the stored row, and the laboratory repeats what that row holds, so the
    // final check can expect LAB VELHO.
    resposta.NumeroSerie = "ANTIGO";
    resposta.Laboratorio = "LAB VELHO";
    dm->EditarSeriacao();
    dm->TabelaDetalhe.Delete();
    EXPECT_TRUE(dm->dstSeriacao.Locate("CODIGO;NUMERO_SERIE", {rtl::Variant("SR1"), rtl::Variant("ANTIGO")}));
    // Giving up the entry must spare the stored row too, so the last check reads the database and
    // not the module's dataset.
    dm->Desistir();
    EXPECT_EQ(Valor(*bd, "select LABORATORIO from SERIACAO where CODIGO = 'SR1' and NUMERO_SERIE = 'ANTIGO'"),
              "LAB VELHO");
}

}  // namespace
