// The production suggestion: the exits planned by pre-sales and quotations
// less the stock, by the kinds of exit chosen (kept per user), the period
// and the listed products.
#include "business/products/UnitSESugestaoProducao.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/products/filtroProdutos.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Fixture for the report test. It works on the test database, registers that database and the
// report for the form under test, and seeds two products whose planned exits and stock are known,
// so the printed text can be compared with exact figures.
class SugestaoProducao : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    // The base fixture runs first, then the reference rows that the products point to. Rows with
    // the same numbers are deleted before the inserts, items ahead of their headers, so a database
    // that already holds them causes no clash. The 4 in stock for SG-1 comes from an adjustment
    // with ESTOQUEREAL 4; SG-2 has no adjustment, so its stock is 0.
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        teste::ReferenciasProdutos(Banco());
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarSugestaoProducao();
        // The model must be copied before the folder is imported, and at least one report has to
        // come in or there is nothing to print.
        CopiarModelos("business/products/Relatorios", {"SugestaoProducao1"});
        EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 1);
        // Bread with 4 in stock, 10 in a pre-sale and 5 in a quotation;
        // cake with 2 in a quotation of another month.
        Executar(Banco(), {
            "delete from ITVENDA where NUMERO in (-5711, -5712, -5713)",
            "delete from VENDAS where NUMERO in (-5711, -5712, -5713)",
            "delete from ITAJUSTE where NUMERO = -5711", "delete from AJUSTE where NUMERO = -5711",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) "
            "values ('SG-1', 'PAO CASEIRO', 1, 'UN', 1, 7001) matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) "
            "values ('SG-2', 'BOLO DE MILHO', 1, 'UN', 1, 7001) matching (CODIGO)",
            "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (-5711, '2025-01-02', '2025-01-02')",
            "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
            "values (-5711, 1, 'SG-1', 'UN', 1, 0, 4)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, -5711, 'P', '2025-05-10', 1, 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values "
            "(-5711, 1, 'SG-1', 10, 'UN', 1)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, -5712, 'O', '2025-05-11', 1, 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values "
            "(-5712, 1, 'SG-1', 5, 'UN', 1)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, -5713, 'O', '2025-06-01', 1, 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values "
            "(-5713, 1, 'SG-2', 2, 'UN', 1)"});
    }
    void TearDown() override {
        // The registered callback captures this fixture, so it is replaced with an empty one
        // before the fixture goes away.
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    std::string Impresso(const std::string& amostra) {
        return ImpressoComoAmostra("estoque", amostra);
    }
};

TEST_F(SugestaoProducao, PrevistoMenosEstoque) {
    auto* f = ui::New<TFormSESugestaoProducao>(nullptr);
    EXPECT_TRUE(f->chkPreVendas->Checked());
    EXPECT_TRUE(f->chkOrcamentos->Checked());
    f->BtImprimir->Click();
    std::string texto = Impresso("SugestaoProducao1");
    // The sample text carries no blanks, so the columns run together: unit UN, then 15 planned (10
    // + 5), 4 in stock and 11 to produce.
    EXPECT_NE(texto.find("SG-1PAOCASEIROUN15411"), std::string::npos) << "15 planned, 4 in stock: " << texto;
    // No period is set yet, so the June quotation counts: 2 planned, 0 in stock, 2 to produce.
    EXPECT_NE(texto.find("SG-2BOLODEMILHOUN202"), std::string::npos) << texto;

    // Pre-sales only, in May, the bread listed: 10 less 4.
    f->chkOrcamentos->SetChecked(false);
    f->framePeriodo->SetDataInicial(rtl::StrToDate("01/05/2025"));
    f->framePeriodo->SetDataFinal(rtl::StrToDate("31/05/2025"));
    // Setting the product fills the picker; the add handler then puts it in the list that the
    // report filters by.
    f->frameProdutos->frameProduto->SetProduto("SG-1");
    f->frameProdutos->btAddProdutoClick();
    f->BtImprimir->Click();
    texto = Impresso("SugestaoProducao1-prevendas");
    // With quotations off the 5 of -5712 drop out, which leaves UN, 10, 4 and 6.
    EXPECT_NE(texto.find("SG-1PAOCASEIROUN1046"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("BOLO"), std::string::npos) << texto;
    // The kinds chosen are kept for the user's next selection.
    EXPECT_FALSE(f->chkOrcamentos->Checked());
    // The default passed is true, so reading false proves that the key was really written.
    EXPECT_FALSE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool(f->Name(), "Orcamentos", true));

    // With both kinds unchecked there is nothing to plan from, and printing must raise an
    // exception.
    f->chkPreVendas->SetChecked(false);
    EXPECT_THROW(f->VisualizaImprime(f->BtImprimir), rtl::Exception);
    ui::Free(f);
}

}  // namespace
