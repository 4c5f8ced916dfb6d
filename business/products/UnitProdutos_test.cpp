#include "business/products/UnitProdutos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "business/products/ProdutosDados.h"
#include "business/products/ServicosProdutos.h"
#include "common/MenuPrincipal.h"
#include "business/products/ProdutosTeste.h"
#include "common/Usuario.h"
#include "framework/InterfacesProdutos.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/Files.h"
#include "platform/ui/UiTest.h"
#include "registers/CadastrosProdutoForm.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Types into a data-aware edit and leaves it, as a user does.
void Digitar(ui::TDBEdit* e, ui::TWinControl* proximo, const std::string& texto) {
    e->SetFocus();
    ui::TypeText(e, texto);
    proximo->SetFocus();
}

class FormProdutos : public teste::TesteProdutos {};

TEST_F(FormProdutos, TheWindowCreatesAProductTypedIntoItsPages) {
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    EXPECT_EQ(f->Caption(), "Produtos");
    EXPECT_EQ(f->PCEdicao->PageCount(), 9);
    f->BtNovo->Click();
    Digitar(f->edDescricao, f->edUnidade, "PARAFUSO");
    Digitar(f->edUnidade, f->edSecao, "PC");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("DESCUNIDADE")->AsString(), "PECA");
    Digitar(f->edSecao, f->edFornecedor, "5");
    Digitar(f->edFornecedor, f->edPCompra, "7001");
    Digitar(f->edPCompra, f->edPVista, "2,50");
    Digitar(f->edPVista, f->edDescricao, "4");
    EXPECT_EQ(f->edPCustoR->Text(), "2,50");
    f->BtGravar->SetFocus();
    f->BtGravar->Click();
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from PRODUTOS where CODIGO = '" + codigo + "'"), "PARAFUSO");
    EXPECT_EQ(Valor(*bd, "select PCUSTOR from PRODUTOS where CODIGO = '" + codigo + "'"), "2,5");
    // Assets and inputs pages follow the type.
    EXPECT_FALSE(f->TSAtivoImobilizado->TabVisible());
    EXPECT_FALSE(f->TSInsumos->TabVisible());
    ui::Free(f);
}

// F6 in a code box opens the register the user's menu offers (nothing for a
// box without one); "Calcular" asks the days of the sales average.
TEST_F(FormProdutos, CodeBoxesOpenTheirRegistersAndTheSalesAverageAsksTheDays) {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    new TMenuPrincipal(*principal);
    RegistrarTelasCadastrosProduto();
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    ASSERT_EQ(ui::Screen().FindForm<TFormSecoes>(), nullptr);
    ui::SendKey(f->edSecao, ui::VK_F6);
    TFormSecoes* secoes = ui::Screen().FindForm<TFormSecoes>();
    ASSERT_NE(secoes, nullptr);
    ui::SendKey(f->edSecao, ui::VK_F6);   // the open window again
    EXPECT_EQ(ui::Screen().FindForm<TFormSecoes>(), secoes);
    const int abertas = ui::Screen().FormCount();
    ui::SendKey(f->edNCM, ui::VK_F6);   // no register window
    EXPECT_EQ(ui::Screen().FormCount(), abertas);

    dialogs->ExpectInput("quantidade de dias para média", std::string("15"));
    f->BitBtn1->Click();
    EXPECT_EQ(f->lbMediaVendas->Caption(), "Média diária de vendas (últimos 15 dias)");
    EXPECT_TRUE(dm->QyMedia.Active());
    dialogs->ExpectInput("quantidade de dias para média", std::string("0"));
    EXPECT_THROW(f->BitBtn1->Click(), rtl::Exception);
    ui::Free(secoes);
    ui::Free(f);
    ui::Free(principal);
    LimparRegistrosMenu();
}

TEST_F(FormProdutos, TheMenuOffersTheWindowOnceTheProductsAreRegistered) {
    RegistrarCadastrosProdutos();
    EXPECT_NE(TelaDoItem("ProdutosServios1"), nullptr);
    ASSERT_TRUE(ServicosProdutosDisponiveis());
    TDMCadastro* m = ServicosProdutos().CriarDMProdutos(nullptr, true);
    m->SetBancoDados(bd);
    EXPECT_TRUE(dynamic_cast<TDMProdutos*>(m)->ModoInterno());
    ui::Free(m);
    RegistrarServicosProdutos(nullptr);
    LimparRegistrosMenu();
}

// "Importar XML": each file chosen is imported with the section and
// supplier typed; a file that fails asks whether to go on.
TEST_F(FormProdutos, TheXmlImportImportsEachFileAndAsksAfterAnError) {
    Executar(*bd, {"delete from PRODUTOS where CODIGO = 'XF-1'"});
    const std::string bom = pastas->raiz + "/bom.xml", ruim = pastas->raiz + "/ruim.xml";
    rtl::WriteFileBytes(bom, "<produtos><item><prod><cProd>XF-1</cProd><xProd>DO ARQUIVO</xProd><uCom>UN</uCom>"
                             "<vUnTrib>3.25</vUnTrib></prod></item></produtos>");
    rtl::WriteFileBytes(ruim, "<produtos><item><prod>");
    auto* dm = ui::New<TDMProdutos>(nullptr, false, false, false);
    dm->SetBancoDados(bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm, false);
    f->Show();
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {ruim, bom});
    dialogs->ExpectInput("código da seção", std::string("5"));
    dialogs->ExpectInput("código do fornecedor", std::string("7001"));
    dialogs->ExpectMessage("Ocorreu um erro ao carregar o arquivo " + ruim, ui::mrYes, ui::mtError);
    dialogs->ExpectMessage("Importação concluída. 1 registros importados", ui::mrOk);
    f->btnImportarNFe->Click();
    EXPECT_EQ(Valor(*bd, "select SECAO || '/' || FORNECEDOR_CUSTO from PRODUTOS where CODIGO = 'XF-1'"), "5/7001");
    // Cancelled at the supplier: nothing imported, no summary.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {bom});
    dialogs->ExpectInput("código da seção", std::string("5"));
    dialogs->ExpectInput("código do fornecedor", std::nullopt);
    f->btnImportarNFe->Click();
    ui::Free(f);
    ui::Free(dm);
}

#ifdef QUARV_TESTE_QT
class FormProdutosJanela : public ui::qt::QtUiTest {};

// The register as a real window with a product shown (screenshot kept).
TEST_F(FormProdutosJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    teste::ReferenciasProdutos(bd);
    TUsuario antes = Usuario;
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA, PVISTA) values ('JAN-1', 'PRODUTO NA JANELA', 5, 'PC', 1, 7001, 10, 15) "
                  "matching (CODIGO)"});
    auto* dm = ui::New<TDMProdutos>(nullptr, false, false, false);
    dm->SetBancoDados(&bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm, false);
    f->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "JAN-1"));
    ui::Application().ProcessMessages();
    const std::string arquivo = OutputDir() + "/FormProdutos.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    for (const std::string& falha : ui::qt::CheckLayout(*f)) ADD_FAILURE() << falha;
    ui::Free(f);
    ui::Free(dm);
    Usuario = antes;
}
#endif

}  // namespace
