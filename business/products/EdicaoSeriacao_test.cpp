// The serial frames of a document line: which lots a sale may choose and in
// what order, what each has available for the line, the months of a vaccine
// and the read-only grid.
#include "business/products/EdicaoSeriacaoProduto.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/products/SeriacaoDocumento.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// The rows written here are keyed by product SR-1 and by document number -5613, so every test
// starts from the same three lots. RegistrarBancoPrincipal hands out the test database for code
// that asks for the main one instead of being given a connection.
class Seriacao : public teste::TesteProdutos {
protected:
    // Item lines go before their documents and the serials after the lines that name them, so rows
    // left by an interrupted run cannot get in the way. The adjustment raises ESGOTADO from 0 to 5
    // and sale -5613 takes those 5, which leaves 0 in stock. LOTE-MAR is inserted before LOTE-JAN,
    // so a list in insertion order would fail the tests.
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        // Three lots of a serial-controlled product: March (30), January
        // (24) and one sold out; their stock comes from an adjustment.
        Executar(*bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (56, 'ESTOQUE DOS TESTES') matching (CODIGO)",
                       "delete from ITVENDA where NUMERO = -5613", "delete from VENDAS where NUMERO = -5613",
                       "delete from ITAJUSTE where NUMERO = -5613", "delete from AJUSTE where NUMERO = -5613",
                       "delete from SERIACAO where CODIGO = 'SR-1'",
                       "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                       "FORNECEDOR_CUSTO, SERIACAO) values ('SR-1', 'VACINA EM LOTES', 56, 'UN', 1, 7001, 1) "
                       "matching (CODIGO)",
                       "insert into SERIACAO (CODIGO, NUMERO_SERIE, DATA_VALIDADE, VENCIMENTO) values "
                       "('SR-1', 'LOTE-MAR', '2027-03-31', '202703')",
                       "insert into SERIACAO (CODIGO, NUMERO_SERIE, DATA_VALIDADE, VENCIMENTO) values "
                       "('SR-1', 'LOTE-JAN', '2027-01-31', '202505')",
                       "insert into SERIACAO (CODIGO, NUMERO_SERIE) values ('SR-1', 'ESGOTADO')",
                       "insert into AJUSTE (NUMERO, DATA) values (-5613, '2026-01-05')",
                       "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, NUMERO_SERIE, UNIDADE, FATOR_UNIDADE, "
                       "ESTOQUEATUAL, ESTOQUEREAL) values (-5613, 1, 'SR-1', 'LOTE-MAR', 'UN', 1, 0, 30)",
                       "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, NUMERO_SERIE, UNIDADE, FATOR_UNIDADE, "
                       "ESTOQUEATUAL, ESTOQUEREAL) values (-5613, 2, 'SR-1', 'LOTE-JAN', 'UN', 1, 0, 24)",
                       "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, NUMERO_SERIE, UNIDADE, FATOR_UNIDADE, "
                       "ESTOQUEATUAL, ESTOQUEREAL) values (-5613, 3, 'SR-1', 'ESGOTADO', 'UN', 1, 0, 5)",
                       "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, -5613, 'V', "
                       "'2026-01-06', 1, 1)",
                       "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, NUMERO_SERIE) "
                       "values (-5613, 1, 'SR-1', 5, 'UN', 1, 'ESGOTADO')"});
    }
    // The registered callback captures this fixture, so it is cleared before the fixture goes
    // away; a later call would otherwise reach a destroyed object.
    void TearDown() override {
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
    // Copies the combo's items in display order, so one comparison checks both which lots are
    // offered and their sequence.
    static std::vector<std::string> Series(TFrameEdicaoSeriacaoProdutoForm& f) {
        std::vector<std::string> r;
        for (int i = 0; i < f.cbNumeroSerie->Items().Count(); ++i) r.push_back(f.cbNumeroSerie->Items()[i]);
        return r;
    }
};

TEST_F(Seriacao, AVendaEscolheOLoteQueVenceAntesEOItemEditadoGuardaOSeu) {
    auto* f = ui::New<TFrameEdicaoSeriacaoProdutoForm>(nullptr);
    f->SetBancoDados(bd);
    f->SetVacina(true);
    // All the frames here run in mode 2, the one in which a lot without stock is left out of the
    // choice.
    f->SetModo(2);
    f->SetMostrarDisponivel(true);
    f->SetProduto("SR-1");
    f->Atualizar();
    EXPECT_EQ(Series(*f), (std::vector<std::string>{"LOTE-JAN", "LOTE-MAR"})) << "January first, the sold-out hidden";
    // Filling the list is one step and choosing from it another: the getters below are read only
    // after the first lot is selected.
    f->SelecionarPrimeiro();
    EXPECT_EQ(f->GetNumeroSerie(), "LOTE-JAN");
    EXPECT_EQ(f->GetQtdDisponivel(), 24);
    // The month comes from the lot's VENCIMENTO and not from its DATA_VALIDADE: LOTE-JAN stores
    // 202505 beside a date in January 2027, so a month derived from the date would give 202701 and
    // fail.
    EXPECT_EQ(f->GetVencimento(), "202505");
    EXPECT_EQ(f->edVencimento->EditText(), "05/2025");
    // The same lot for a line in boxes of 12: 2 boxes available.
    f->SetFatorUnidade(12);
    // The serial is set again after the factor so that the quantity is read for the new unit: 24
    // units / 12 per box = 2.
    f->SetNumeroSerie("LOTE-JAN");
    EXPECT_EQ(f->GetQtdDisponivel(), 2);
    ui::Free(f);

    // The sale line that took the last 5 of a lot, edited: its lot is
    // offered with its own 5 available.
    f = ui::New<TFrameEdicaoSeriacaoProdutoForm>(nullptr);
    f->SetBancoDados(bd);
    f->SetModo(2);
    f->SetProduto("SR-1");
    // The original quantity is what the edited line already took. It is added back to the lot's
    // balance, 0 + 5 = 5, and it must be set before the serial that it applies to.
    f->SetQtdOriginal(5);
    f->SetNumeroSerie("ESGOTADO");
    // Setting the serial is enough to fill the list here, as Atualizar is not called. ESGOTADO has
    // no expiry date and comes after the dated lots.
    EXPECT_EQ(Series(*f), (std::vector<std::string>{"LOTE-JAN", "LOTE-MAR", "ESGOTADO"}));
    EXPECT_EQ(f->GetNumeroSerie(), "ESGOTADO");
    EXPECT_EQ(f->GetQtdDisponivel(), 5);
    ui::Free(f);
}

// The grid shares the form's setters for database, mode and product, but refuses those that would
// change the serial's data.
TEST_F(Seriacao, AGradeSoMostra) {
    auto* g = ui::New<TFrameEdicaoSeriacaoProdutoGrade>(nullptr);
    g->SetBancoDados(bd);
    g->SetModo(2);
    g->SetProduto("SR-1");
    g->Atualizar();
    // The grid stands on the first lot right after Atualizar, with no call to SelecionarPrimeiro.
    EXPECT_EQ(g->GetNumeroSerie(), "LOTE-JAN");
    // Each setter runs in its own try block, so one that wrongly accepts a value is reported and
    // the others are still checked.
    for (const auto& atribuir : std::vector<std::function<void()>>{[&] { g->SetChassi("9BW"); },
                                                                    [&] { g->SetQtdMovimento(1); },
                                                                    [&] { g->SetVencimento("202601"); }}) {
        try {
            atribuir();
            ADD_FAILURE() << "the grid took a value";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), MsgAtribuicaoNaoPermitida);
        }
    }
    ui::Free(g);
}

// The document's request: a new line without a serial gets the lot that
// expires first when it asks so; a product without serials asks nothing.
TEST_F(Seriacao, OPedidoDoDocumentoAbreODialogo) {
    TPedidoSeriacao pedido;
    pedido.Produto = "SR-1";
    pedido.Descricao = "VACINA EM LOTES";
    pedido.SelecionarPrimeiro = true;
    pedido.BancoDados = bd;
    // The handler has to be in place before SolicitarSeriacao opens the window. It clicks OK
    // without touching the list, so the LOTE-JAN expected below can only come from
    // SelecionarPrimeiro.
    dialogs->ExpectModal("dlgSeriacaoProduto", [](ui::TCustomForm& janela) {
        auto& dlg = dynamic_cast<TdlgSeriacaoProduto&>(janela);
        EXPECT_EQ(dlg.Caption(), "Seriação");
        EXPECT_EQ(dlg.FrameSeriacao->lblDescricaoItem->Caption(), "VACINA EM LOTES");
        dlg.btnOk->Click();
    });
    std::string serie;
    EXPECT_TRUE(SolicitarSeriacao(pedido, serie));
    EXPECT_EQ(serie, "LOTE-JAN");
    // The same request is reused with only the product changed, so the product alone decides that
    // the answer is false.
    pedido.Produto = "AJ-SEM-SERIE";
    EXPECT_FALSE(SolicitarSeriacao(pedido, serie));
    // The product was stored with SERIACAO = 1: it is controlled by serial without being a
    // vehicle.
    EXPECT_FALSE(LerProdutoSeriado("SR-1", bd).Veiculo);
    EXPECT_TRUE(LerProdutoSeriado("SR-1", bd).Seriacao);
}

}  // namespace
