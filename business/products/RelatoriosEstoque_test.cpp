// The delivered stock reports, imported from the report folder as the
// program does and run from their selections: adjustments by period and by
// product, the stock movement of a product and the serial labels of a sale.
#include "business/products/AjustesSelecao.h"

#include <gtest/gtest.h>

#include "business/products/MovimentacaoSeriacao.h"
#include "business/products/MovimentoEstoqueSelecao.h"
#include "business/products/ProdutosTeste.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/EdicaoNumero.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Sets up one small stock history that the tests share. The tape RL-1 is counted at 10 on 10
// February, gains one box of 12 on the 11th and loses 3 on the 12th, which leaves 10 + 12 - 3 =
// 19. RL-2 is only counted, and RL-3 is counted and sold with serial SN-5601. The documents are
// deleted before they are inserted and the products are matched by code, so SetUp can run again on
// a database that already holds them.
class RelatoriosEstoque : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        teste::ReferenciasProdutos(Banco());
        // The windows under test are created without a database argument, so the main database has
        // to be registered before a test opens one.
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarSelecoesAjuste();
        RegistrarMovimentoEstoque();
        RegistrarMovimentacaoSeriacao();
        // The four templates are copied first because the import on the next line reads them from
        // the folder. The expectation is "at least four", so other templates there do no harm.
        CopiarModelos("business/products/Relatorios", {"AjustesPeriodo1", "AjustesProduto1", "MovEstoque1", "EtiqSeriacaoVenda"});
        EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 4);
        // A measuring tape counted in February (10, then a box of 12 more)
        // and sold (3), a level counted in the same adjustment, and a
        // serial-numbered drill sold with its serial.
        Executar(Banco(), {
            "update or insert into SECOES (CODIGO, DESCRICAO) values (56, 'ESTOQUE DOS TESTES') matching (CODIGO)",
            "delete from ITAJUSTE where NUMERO in (-5601, -5602)", "delete from AJUSTE where NUMERO in (-5601, -5602)",
            "delete from ITVENDA where NUMERO = -5601", "delete from VENDAS where NUMERO = -5601",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
            "PVISTA) values ('RL-1', 'TRENA 5M', 56, 'UN', 1, 7001, 20) matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) "
            "values ('RL-2', 'NIVEL DE BOLHA', 56, 'UN', 1, 7001) matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
            "SERIACAO) values ('RL-3', 'FURADEIRA SERIADA', 56, 'UN', 1, 7001, 1) matching (CODIGO)",
            "update or insert into SERIACAO (CODIGO, NUMERO_SERIE, NUMERO_LOTE) values ('RL-3', 'SN-5601', 'L7') "
            "matching (CODIGO, NUMERO_SERIE)",
            "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (-5601, '2026-02-10', '2026-02-10')",
            "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL, PVISTA) "
            "values (-5601, 1, 'RL-1', 'UN', 1, 0, 10, 20)",
            "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
            "values (-5601, 2, 'RL-2', 'UN', 1, 0, 4)",
            "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, NUMERO_SERIE, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, "
            "ESTOQUEREAL) values (-5601, 3, 'RL-3', 'SN-5601', 'UN', 1, 0, 1)",
            "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (-5602, '2026-02-11', '2026-02-11')",
            "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
            "values (-5602, 1, 'RL-1', 'CX', 12, 0, 1)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, -5601, 'V', '2026-02-12', 1, 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values "
            "(-5601, 1, 'RL-1', 3, 'UN', 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, NUMERO_SERIE) values "
            "(-5601, 2, 'RL-3', 1, 'UN', 1, 'SN-5601')"});
    }
    // The registered function captures this fixture, so it is replaced by an empty one before the
    // fixture is destroyed. The base is torn down last, in the reverse order of SetUp.
    void TearDown() override {
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    // The last report's text, its PDF kept as a sample.
    std::string Impresso(const std::string& amostra) {
        // The text comes back without spaces between words, which is why the expected strings in
        // the tests are run together.
        return ImpressoComoAmostra("estoque", amostra);
    }
    // The whole month takes in all three documents of the set-up, dated the 10th to the 12th.
    static void Fevereiro(TframeFiltroDataIniFin& f) {
        f.SetDataInicial(rtl::StrToDate("01/02/2026"));
        f.SetDataFinal(rtl::StrToDate("28/02/2026"));
    }
};

// Runs the two adjustment reports from their own windows. Each window is created without an owner
// and so is freed by hand at the end of its part.
TEST_F(RelatoriosEstoque, AjustesPorPeriodoEPorProduto) {
    auto* periodo = ui::New<TFormSEAjuste>(nullptr);
    Fevereiro(*periodo->FrameEstoque);
    periodo->RGOrdenacao->SetItemIndex(2);   // by description
    periodo->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    std::string texto = Impresso("AjustesPeriodo1");
    EXPECT_NE(texto.find("Ajustesporperíodo"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Estoque:01/02/2026a28/02/2026"), std::string::npos) << texto;
    // Within the adjustment by description: the drill, the level, the tape.
    const auto furadeira = texto.find("FURADEIRASERIADA"), nivel = texto.find("NIVELDEBOLHA");
    // An assertion and not an expectation, because the position found is the reference for the
    // next two checks.
    ASSERT_NE(nivel, std::string::npos) << texto;
    // Also fails when the drill is missing: find then returns npos, the largest value, which is
    // not less than the level's position.
    EXPECT_LT(furadeira, nivel);
    // The search starts at the level, so a tape printed only before it would not count.
    EXPECT_NE(texto.find("TRENA5M", nivel), std::string::npos) << texto;
    EXPECT_NE(texto.find("SN-5601"), std::string::npos);
    // One number only.
    periodo->edNumero->SetValor(-5602);
    periodo->BtImprimir->Click();
    texto = Impresso("AjustesPeriodo1-numero");
    // Adjustment -5602 holds the tape alone. The level, printed in the previous run, must now be
    // gone, which shows that the number narrowed the same period.
    EXPECT_EQ(texto.find("NIVELDEBOLHA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("TRENA5M"), std::string::npos) << texto;
    ui::Free(periodo);

    // By product: only the listed ones, a code with a quote being just text.
    auto* produto = ui::New<TFormSEAjustesProduto>(nullptr);
    Fevereiro(*produto->FrameEstoque);
    // If the second code were read as part of the SQL, its OR '1'='1' would match every product
    // and bring the level into the report. As plain text it matches no product and adds nothing.
    for (const char* codigo : {"RL-1", "X' OR '1'='1"}) {
        produto->FrameProdutos->frameProduto->SetProduto(codigo);
        produto->FrameProdutos->btAddProdutoClick();
    }
    // Both codes stay in the list, including the one that no product has.
    EXPECT_EQ(produto->FrameProdutos->Count(), 2);
    produto->BtImprimir->Click();
    texto = Impresso("AjustesProduto1");
    EXPECT_NE(texto.find("Ajustesporproduto"), std::string::npos) << texto;
    EXPECT_NE(texto.find("RL-1-TRENA5M"), std::string::npos) << texto;
    // The two adjustments are -5601 (10 units) and -5602 (one box of 12). The sale of the 12th is
    // not counted among them.
    EXPECT_NE(texto.find("Totaldoproduto(2ajustes)"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("NIVELDEBOLHA"), std::string::npos) << texto;
    ui::Free(produto);
}

// The movement of the tape from the product register's entry: the stock
// before February, each movement with its balance, the totals.
TEST_F(RelatoriosEstoque, MovimentoDoEstoqueDeUmProduto) {
    auto* f = ui::New<TFormMovimentoEstoqueSelecao>(nullptr, "RL-1");
    // Starting on the 11th leaves the count of the 10th outside the period, so its 10 units must
    // appear as the opening stock and not as a movement.
    f->FramePeriodo->SetDataInicial(rtl::StrToDate("11/02/2026"));
    f->FramePeriodo->SetDataFinal(rtl::StrToDate("28/02/2026"));
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    const std::string texto = Impresso("MovEstoque1");
    EXPECT_NE(texto.find("Movimentodoestoque"), std::string::npos) << texto;
    EXPECT_NE(texto.find("RL-1-TRENA5M(UN)Estoqueanterior:10"), std::string::npos) << texto;
    // Run together, the line ends in -5602, 1, 12 and 22: the box counts as 1 x 12 units, and 10 +
    // 12 = 22.
    EXPECT_NE(texto.find("11/02/2026Ajuste-560211222"), std::string::npos) << "12 in, balance 22: " << texto;
    // The balance carries on from the line before: 22 - 3 = 19.
    EXPECT_NE(texto.find("12/02/2026VendaV-56011319"), std::string::npos) << "3 out, balance 19: " << texto;
    // The totals are 12 in, 3 out and the final balance of 19; the opening 10 is not part of the
    // 12.
    EXPECT_NE(texto.find("Totaldoproduto(2movimentos)12319"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("NIVELDEBOLHA"), std::string::npos) << texto;
    EXPECT_EQ(f->FProduto, "RL-1") << "the fixed product stays";
    ui::Free(f);
}

TEST_F(RelatoriosEstoque, EtiquetaDeSeriacaoDaVenda) {
    TDMSeriacao dm(&Banco());
    // An empty selection is refused with an exception. This runs before any dialog is expected, so
    // no preview may open here.
    EXPECT_THROW(dm.ImprimirEtiquetas({}), rtl::Exception);
    // The preview is modal, so its handler has to be in place before the labels are requested;
    // closing the window lets ImprimirEtiquetas return.
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& janela) { janela.Close(); });
    dm.ImprimirEtiquetas({{-5601, 2}});
    const std::string texto = Impresso("EtiqSeriacaoVenda");
    EXPECT_NE(texto.find("RL-3-FURADEIRASERIADA"), std::string::npos) << texto;
    // The sale line stores only the serial; lot L7 is in the product's SERIACAO row.
    EXPECT_NE(texto.find("Série:SN-5601Lote:L7"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("TRENA"), std::string::npos) << "only the line chosen: " << texto;
}

}  // namespace
