// F4 on a sale item's product: the serial dialog chooses its lot.
#include <gtest/gtest.h>

#include "business/products/EdicaoSeriacaoProduto.h"
#include "business/sales/VendasTeste.h"
#include "common/UnitDados.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class VendaSeriacao : public teste::VendasTeste {};

TEST_F(VendaSeriacao, UmItemNovoRecebeOLoteQueVenceAntes) {
    // Only this test needs the main database provider. The lambda holds the fixture, so the last
    // line registers an empty one before the fixture goes away.
    RegistrarBancoPrincipal([this] { return bd; });
    // Each lot has one unit bought, and S-MAIO goes in ahead of S-FEV, so taking the row entered
    // first would give the wrong lot. The expiry of 2027-02-28 against 2027-05-31 is what must
    // decide. The settings can be plain inserts because SetUp deletes the 'vendas.' names.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, PVISTA, SERIACAO) values ('PS', 'MOTOSSERRA', 1, 'UN', 1, 900, 700, 1) "
                   "matching (CODIGO)",
                   "update or insert into SERIACAO (CODIGO, NUMERO_SERIE, DATA_VALIDADE) values ('PS', 'S-MAIO', "
                   "'2027-05-31') matching (CODIGO, NUMERO_SERIE)",
                   "update or insert into SERIACAO (CODIGO, NUMERO_SERIE, DATA_VALIDADE) values ('PS', 'S-FEV', "
                   "'2027-02-28') matching (CODIGO, NUMERO_SERIE)",
                   "update or insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, NUMERO_SERIE, QUANT, UNIDADE, "
                   "FATOR_UNIDADE, VALORTOTAL) values (1, 56, 'PS', 'S-MAIO', 1, 'UN', 1, 400) matching (NUMPEDIDO, ITEM)",
                   "update or insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, NUMERO_SERIE, QUANT, UNIDADE, "
                   "FATOR_UNIDADE, VALORTOTAL) values (1, 57, 'PS', 'S-FEV', 1, 'UN', 1, 400) matching (NUMPEDIDO, ITEM)",
                   "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('vendas.seriacao_automatica', 1, '1')",
                   "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('vendas.mostrar_estoque_seriacao', 1, '1')"});
    dm->SelecionarNumeroSerie();   // not in edit: nothing
    NovaVenda(201, 1);
    dm->TabelaDetalhe.Append();
    // The row stays unposted: the automatic choice needs the item still in insert state with an
    // empty serial.
    Item("PRODUTO").SetAsString("PS");
    std::string mostrado;
    dialogs->ExpectModal("dlgSeriacaoProduto", [&](ui::TCustomForm& janela) {
        auto& dlg = dynamic_cast<TdlgSeriacaoProduto&>(janela);
        mostrado = dlg.FrameSeriacao->GetNumeroSerie();
        EXPECT_TRUE(dlg.FrameSeriacao->MostrarDisponivel());
        EXPECT_EQ(dlg.FrameSeriacao->Modo(), 2);
        dlg.btnOk->Click();
    });
    // The handler runs inside this call, so the serial it saw is kept in mostrado and compared
    // afterwards.
    dm->SelecionarNumeroSerie();
    EXPECT_EQ(mostrado, "S-FEV");
    EXPECT_EQ(Item("NUMERO_SERIE").AsString(), "S-FEV");
    // Once it has one, the dialog starts on it; cancelling keeps it.
    dialogs->ExpectModal("dlgSeriacaoProduto", [&](ui::TCustomForm& janela) {
        auto& dlg = dynamic_cast<TdlgSeriacaoProduto&>(janela);
        mostrado = dlg.FrameSeriacao->GetNumeroSerie();
        dlg.btnCancelar->Click();
    });
    // The row is still being inserted but now has a serial, so no automatic choice is requested.
    // S-FEV reaches the dialog from the field, and the cancel returns before anything is written.
    dm->SelecionarNumeroSerie();
    EXPECT_EQ(mostrado, "S-FEV");
    EXPECT_EQ(Item("NUMERO_SERIE").AsString(), "S-FEV");
    dm->TabelaDetalhe.Cancel();
    dm->Desistir();
    RegistrarBancoPrincipal({});
}

}  // namespace
