// The price-history report from its selection: costs and one price table,
// the products of chosen purchase entries (purchase orders refused), and
// costs kept from a user who may not see them.
#include "business/products/UnitSEHistoricoPrecos.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/products/filtroPreco.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testing/Digitar.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Prepares two products and two purchases with negative numbers, and signs in a master user. HP-1
// has one cost and a price in tables 0 and 1; HP-2 has only a price in table 0. Purchase -5701 is
// an entry without items, while -5702 starts as a purchase order whose single item is HP-1.
class HistoricoPrecos : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        teste::ReferenciasProdutos(Banco());
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarHistoricoPrecos();
        CopiarModelos("business/products/Relatorios", {"HistoricoPrecos1"});
        EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 1);
        // Usuario is global, so it is saved here and put back in TearDown; otherwise the rights
        // set by one test would reach the next.
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        // The deletes and the "update or insert" statements let the same data be laid down again
        // when rows from an earlier test are still there. Items are deleted before their
        // purchases.
        Executar(Banco(), {
            "delete from ITCOMPRA where NUMPEDIDO in (-5701, -5702)",
            "delete from COMPRAS where NUMPEDIDO in (-5701, -5702)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) "
            "values ('HP-1', 'CANETA AZUL', 1, 'UN', 1, 7001) matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) "
            "values ('HP-2', 'LAPIS PRETO', 1, 'UN', 1, 7001) matching (CODIGO)",
            "delete from HISTORICO_CUSTO where PRODUTO starting with 'HP-'",
            "delete from HISTORICO_VENDA where PRODUTO starting with 'HP-'",
            "insert into HISTORICO_CUSTO (ID, PRODUTO, DATA_HORA, UNIDADE, PCOMPRA, PCUSTOR, PCUSTOG) values "
            "(-5701, 'HP-1', '2025-03-05 10:00', 'UN', 1.11, 1.22, 1.33)",
            "insert into HISTORICO_VENDA (ID, PRODUTO, DATA_HORA, PRECO, UNIDADE, VALOR) values "
            "(-5701, 'HP-1', '2025-03-06 11:00', 0, 'UN', 2.44)",
            "insert into HISTORICO_VENDA (ID, PRODUTO, DATA_HORA, PRECO, UNIDADE, VALOR) values "
            "(-5702, 'HP-1', '2025-03-06 11:00', 1, 'UN', 2.22)",
            "insert into HISTORICO_VENDA (ID, PRODUTO, DATA_HORA, PRECO, UNIDADE, VALOR) values "
            "(-5703, 'HP-2', '2025-03-07 09:00', 0, 'UN', 0.77)",
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, NOTAFISCAL, TOTAL_NOTA) values "
            "(-5701, 'EN', 7001, '2025-03-01', 123, 150.5)",
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (-5702, 'PC', 7001, '2025-03-01')",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values "
            "(-5702, 1, 'HP-1', 1, 'UN', 1)"});
    }
    void TearDown() override {
        Usuario = antes;
        // The registered function captures this fixture, so it must be replaced before the fixture
        // is destroyed.
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    std::string Impresso(const std::string& amostra) {
        return ImpressoComoAmostra("estoque", amostra);
    }
    // March 2025 covers all the history rows inserted in SetUp, which are dated from the 5th to
    // the 7th, so the period itself hides none of them.
    static void Marco(TFormSEHistoricoPrecos& f) {
        f.framePeriodo->SetDataInicial(rtl::StrToDate("01/03/2025"));
        f.framePeriodo->SetDataFinal(rtl::StrToDate("31/03/2025"));
    }
    TUsuario antes;
};

// Prints first with only the period set, then tries the entry box, and last prints again limited
// to the chosen entries.
TEST_F(HistoricoPrecos, CustosEVendaDaTabela) {
    auto* f = ui::New<TFormSEHistoricoPrecos>(nullptr);
    Marco(*f);
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    std::string texto = Impresso("HistoricoPrecos1");
    // The compared text carries no blanks, which is why "Histórico de preços" is looked for as one
    // word.
    EXPECT_NE(texto.find("Históricodepreços"), std::string::npos) << texto;
    EXPECT_NE(texto.find("HP-1-CANETAAZUL"), std::string::npos) << texto;
    // The three figures are PCOMPRA, PCUSTOR and PCUSTOG of the cost row, 1.11, 1.22 and 1.33,
    // printed in that order with a decimal comma.
    EXPECT_NE(texto.find("05/03/202510:00CustoUN1,111,221,33"), std::string::npos) << texto;
    EXPECT_NE(texto.find("06/03/202511:00VendaUN2,44"), std::string::npos) << "the cash price: " << texto;
    // 2.22 is HP-1's price in table 1. No table was chosen, so only table 0 and its 2.44 may
    // appear.
    EXPECT_EQ(texto.find("2,22"), std::string::npos) << "another table: " << texto;
    EXPECT_NE(texto.find("HP-2-LAPISPRETO"), std::string::npos) << texto;

    // An entry's number typed or pasted that is none is refused naming the
    // box, not looked up as entry 0.
    for (const auto& [texto, colado] : {std::pair{"57.02", false}, std::pair{"5702a", true}}) {
        ui::teste::Digitar(f->edPedido, texto, colado);
        try {
            f->btnAdicionarClick();
            // Reached only if no exception was raised, so a silently accepted number fails the
            // test.
            ADD_FAILURE() << texto << " taken";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.what(), std::string("'") + texto + "' não é um valor válido para o campo 'Entrada/Compra'");
        }
    }
    // Only the products of a chosen entry; a purchase order is refused.
    f->edPedido->SetText("-5702");
    EXPECT_THROW(f->btnAdicionarClick(), rtl::Exception) << "Entrada/Compra não localizada";
    // Only the type changes, so the acceptance that follows shows that the type was the reason for
    // the refusal.
    Executar(Banco(), {"update COMPRAS set TIPO = 'EN' where NUMPEDIDO = -5702"});
    f->edPedido->SetText("-5702");
    f->btnAdicionarClick();
    // Typed again because the successful addition cleared the box; an empty box would return
    // without any exception.
    f->edPedido->SetText("-5702");
    EXPECT_THROW(f->btnAdicionarClick(), rtl::Exception) << "Pedido já está adicionado à lista";
    f->edPedido->SetText("-5701");
    f->btnAdicionarClick();
    // The list keeps the order in which the entries were added, not numeric order.
    EXPECT_EQ(f->ListaPedidos(), "-5702,-5701");
    // Row 0 has the headings and row 1 has -5702, so row 2 is -5701, whose total of 150.5 is shown
    // as "150,50".
    EXPECT_EQ(f->grdPedidos->Cells(3, 2), "FORNECEDOR UM");
    EXPECT_EQ(f->grdPedidos->Cells(4, 2), "150,50");
    f->BtImprimir->Click();
    texto = Impresso("HistoricoPrecos1-entradas");
    EXPECT_NE(texto.find("HP-1-CANETAAZUL"), std::string::npos) << texto;
    // HP-1 is an item of -5702, while HP-2 belongs to neither entry and so must vanish, although
    // its price falls within the period.
    EXPECT_EQ(texto.find("LAPISPRETO"), std::string::npos) << texto;
    ui::Free(f);
}

// The rights are removed before the form is created, because its constructor decides the state of
// the cost box.
TEST_F(HistoricoPrecos, UsuarioSemCustosETabelaDePreco) {
    Usuario.Master = 0;
    Usuario.VerPCusto = false;
    auto* f = ui::New<TFormSEHistoricoPrecos>(nullptr);
    EXPECT_FALSE(f->chkMostrarCustos->Enabled());
    EXPECT_FALSE(f->chkMostrarCustos->Checked());
    Marco(*f);
    // Chooses table 1, so HP-1's sale must print as 2,22 instead of the 2,44 of table 0.
    f->framePreco->SetCodigo(1);
    f->BtImprimir->Click();
    const std::string texto = Impresso("HistoricoPrecos1-semcusto");
    // "Custoreal" may still be printed, so the test cannot demand that "Custo" be absent; it
    // compares where each is first found. The cost figure 1,11 is then checked on its own.
    EXPECT_EQ(texto.find("Custo"), texto.find("Custoreal")) << "no cost row: " << texto;
    EXPECT_EQ(texto.find("1,11"), std::string::npos) << texto;
    EXPECT_NE(texto.find("VendaUN2,22"), std::string::npos) << texto;
    // Without "Mostrar venda" the price table is hidden.
    f->chkMostrarVenda->SetChecked(false);
    EXPECT_FALSE(f->framePreco->Visible());
    ui::Free(f);
}

}  // namespace
