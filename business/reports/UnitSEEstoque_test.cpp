// The stock report window opened from the menu, over products with stock
// counted and sold: the simple and the grouped templates, a simplified
// layout, the stock signs, the stored choices and a bad date.
#include "business/reports/UnitSEEstoque.h"
#include "business/reports/UnitSEProdEstBaixo.h"
#include "business/reports/UnitSEProdutosPeso.h"
#include "business/reports/UnitSEProdPromocao.h"
#include "business/reports/UnitSEProdMMVendidos.h"
#include "business/reports/UnitSEPacotes1.h"
#include "business/reports/UnitSEListaProdutos.h"
#include "framework/EdicaoNumero.h"
#include "framework/filtroDataIniFin.h"
#include "business/products/filtroSecao.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroProduto.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Ground shared by the tests of the product reports. Setup seeds section 57 afresh before each
// test, and a test then opens its window through the menu, fills in filters and reads back the
// printed or previewed text. Filtering by section 57 keeps the expected totals to the four RE-
// products, whatever else the database holds. The expected figures further down are worked from
// these rows, so changing a price, a count or a sale here changes them too.
class RelatorioEstoque : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    // Printed in the report heading; the stock test looks for it without its blanks, as
    // EMPRESADOTESTE.
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        // The base setup comes first, then the reference rows the products point to. The main
        // database is registered as a callback that captures this fixture, so it must not outlive
        // the test; TearDown clears it.
        teste::TTesteRelatorio::SetUp();
        teste::ReferenciasProdutos(Banco());
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarRelatoriosPadrao();
        // The template files must be in the folder before the import reads it. The count expected
        // below is the base template plus the five of the reports, 1 + 5 = 6, so adding a template
        // to the list means raising it.
        CopiarModelos("framework/Relatorios", {"RelatorioBase"});
        CopiarModelos("business/reports/Relatorios", {"Estoque1", "Estoque2", "Estoque3", "VendasProduto1", "ListagemProdutos1"});
        EXPECT_EQ(ImportarRelatoriosPasta(&Banco()), 6);
        // Section 57: a saw counted 10 at cost 5 and price 9, a file counted
        // and all sold (zero), a hammer sold without stock (-2); a service
        // of the section never counts.
        Executar(Banco(), {
            "update or insert into SECOES (CODIGO, DESCRICAO) values (57, 'ESTOQUE DO RELATORIO') matching (CODIGO)",
            "delete from ITAJUSTE where NUMERO = -5701", "delete from AJUSTE where NUMERO = -5701",
            "delete from ITVENDA where NUMERO = -5701", "delete from VENDAS where NUMERO = -5701",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
            "PCOMPRA, PVISTA, TAMANHO) values ('RE-1', 'SERROTE', 57, 'UN', 1, 7001, 5, 9, 'G') matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
            "PCOMPRA, PVISTA) values ('RE-2', 'LIMA', 57, 'UN', 1, 7001, 2, 4) matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
            "PCOMPRA, PVISTA) values ('RE-3', 'MARTELO', 57, 'UN', 1, 7001, 10, 20) matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
            "TIPO, PVISTA) values ('RE-9', 'AFIACAO', 57, 'UN', 1, 7001, 9, 15) matching (CODIGO)",
            "update PRODUTOS set SITUACAO = 'A', ESTOQUEMIN = 0 where CODIGO starting with 'RE-'",
            "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (-5701, '2026-02-10', '2026-02-10')",
            "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
            "values (-5701, 1, 'RE-1', 'UN', 1, 0, 10)",
            "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
            "values (-5701, 2, 'RE-2', 'UN', 1, 0, 1)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, -5701, 'V', '2026-02-12', 1, 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values "
            "(-5701, 1, 'RE-2', 1, 'UN', 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values "
            "(-5701, 2, 'RE-3', 2, 'UN', 1)"});
    }
    void TearDown() override {
        // Drops the callback that holds this fixture and the menu registrations before the base
        // class takes down its own part, so that nothing registered here reaches the next test.
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    // Opens the stock window as a user would, by clicking its menu item, then finds it among the
    // open forms of the screen. The window stays open after the return, and the caller ends it
    // with ui::Free.
    TFormSEEstoque* PeloMenu() {
        auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
        menu->Item("Estoque1")->Click();
        auto* f = ui::Screen().FindForm<TFormSEEstoque>();
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), "Estoque - Seleção");
        return f;
    }
    // Runs one variant for section 57 and returns the text of the result, keeping the PDF as a
    // sample under the given name. The complete variants and variant 5 go to the printer; 1, 2, 4,
    // 7 and 9 go through the preview. The change handler is called by hand after the index is set,
    // so that the window's options match the variant before the run. The section is set on each
    // call because a run clears it.
    std::string Imprimir(TFormSEEstoque& f, int variante, const std::string& amostra) {
        f.CBRelatorio->SetItemIndex(variante);
        f.CBRelatorioChange();
        f.FrameSecao->SetCodigo(57);
        if (!TFormSEEstoque::Completo(variante) && variante != 5) {
            // The simplified layouts, through their preview.
            std::string pdf;
            // The expectation must be in place before the click, since the preview is modal and
            // the callback runs while the click is still in progress. The report belongs to the
            // preview window, so it is rendered to PDF before that window is closed.
            dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
                pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
                janela.Close();
            });
            f.BtVisualizar->Click();
            rtl::teste::GuardarAmostra("relatorios/produtos", amostra + ".pdf", pdf);
            return teste::TextoDoPdf(pdf, pasta);
        }
        // The spooler keeps the jobs of earlier runs in the same test, so the check is for one job
        // more than before and not for a fixed number.
        const size_t antes = spooler.trabalhos.size();
        f.BtImprimir->Click();
        EXPECT_EQ(spooler.trabalhos.size(), antes + 1) << amostra;
        return ImpressoComoAmostra("relatorios/produtos", amostra);
    }
};

TEST_F(RelatorioEstoque, TemplatesLayoutsESinaisDoEstoque) {
    TFormSEEstoque* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    // The defaults: today, positive stock only, replacement cost.
    EXPECT_EQ(f->edDataEstoque->Data(), rtl::Date());
    EXPECT_TRUE(f->chkComEstoque->Checked());
    EXPECT_EQ(f->rgPreco->ItemIndex(), 1);
    EXPECT_EQ(f->CBRelatorio->Items().Count(), 11);

    // Expected texts are written without blanks, as the text taken from the PDF comes that way.
    // The saw's row reads: 10 UN, cost 5,00, price 9,00, then 10 x 5 = 50,00 and 10 x 9 = 90,00.
    // It is the one product with positive stock, so the grand total repeats its figures.
    std::string texto = Imprimir(*f, 5, "Estoque1");
    for (const char* esperado : {"EMPRESADOTESTE", "FolhaNº1", "EstoqueSimples", "RE-1SERROTE10UN5,009,0050,0090,00",
                                 "TotalGeral1itens1050,0090,00"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    // The file was counted 1 and sold 1, and a stock of zero stays out while its box is not
    // ticked.
    EXPECT_EQ(texto.find("LIMA"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("AFIACAO"), std::string::npos) << "services hold no stock: " << texto;
    // The choice is kept for the next opening (the filters return to their
    // defaults after a run).
    EXPECT_EQ(GetIniFile().ReadInteger("Estoque", "Relatorio", -1), 5);
    // The variant stays chosen in the open window while the section goes back to 0, which is why a
    // further run has to set its filters again.
    EXPECT_EQ(f->CBRelatorio->ItemIndex(), 5);
    EXPECT_EQ(f->FrameSecao->GetCodigo(), 0);

    // By section, every sign of stock: zero and negative rows join in.
    f->chkEstoqueZero->SetChecked(true);
    f->chkEstoqueNeg->SetChecked(true);
    // Negative stock lowers the group's totals: quantity 10 + 0 - 2 = 8, cost 50 + 0 - 20 = 30,00
    // and sale value 90 + 0 - 40 = 50,00. The file adds nothing to the sums but still counts as
    // one of the 3 items.
    texto = Imprimir(*f, 0, "Estoque2-secao");
    for (const char* esperado : {"Seção:00057-ESTOQUEDORELATORIO", "RE-2LIMA0UN", "RE-3MARTELO-2UN",
                                 "Totaldogrupo3itens830,0050,00", "TotalGeral3itens"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    // By section and size: the saw's size, the others without one.
    f->chkEstoqueNeg->SetChecked(true);
    // The previous run cleared the box for negative stock, hence the new tick. The hammer needs it
    // to be listed, and as it has no size it brings in the group without one.
    texto = Imprimir(*f, 6, "Estoque2-secao-tamanho");
    EXPECT_NE(texto.find("Tamanho:G"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Tamanho:**Semtamanhoespecificado**"), std::string::npos) << texto;

    // By section and size, simplified: the saw's size within its section.
    texto = Imprimir(*f, 9, "EstoqueSecaoTamForn");
    // The boxes are back at positive stock, so the saw alone makes up the figures. Its size, the
    // supplier under that size and the size total therefore each show 10, 50,00 and 90,00. Section
    // codes are padded to five digits, 57 giving 00057.
    EXPECT_NE(texto.find("Seção:00057-ESTOQUEDORELATORIO"), std::string::npos) << texto;
    // The size's suppliers under it, each with its own figures.
    EXPECT_NE(texto.find("G1050,0090,0007001-FORNECEDORUM1050,0090,00TotaldotamanhoG1050,0090,00"), std::string::npos)
        << texto;

    // The simplified total of the section (positive stock only).
    texto = Imprimir(*f, 1, "EstoqueSecao");
    // The title carries the stock date, which was left at its default of today. The section's
    // total is 10; with the hammer's -2 let in it would be 8.
    EXPECT_NE(texto.find("Estoque-" + rtl::DateToStr(rtl::Date()) + "-PorSeção-Simplificado"), std::string::npos) << texto;
    EXPECT_NE(texto.find("00057ESTOQUEDORELATORIO10"), std::string::npos) << texto;
    ui::Free(f);
}

// Where the older layouts are enabled, the complete variants can run the
// old product-by-product layout, with the units of serial products.
TEST_F(RelatorioEstoque, ModeloAntigo) {
    // The setting and the serial number are written before the window is opened. The seed list
    // does not reset either of them, so the end of the test removes the serial number, clears the
    // product's mark and turns the setting off again for the tests that follow.
    GravarConfiguracao("relatorios.habilitar_modelos_antigos", TipoConfigBooleano, rtl::Variant(1), &Banco());
    Executar(Banco(), {"update PRODUTOS set SERIACAO = 1 where CODIGO = 'RE-1'",
                       "update or insert into SERIACAO (CODIGO, NUMERO_SERIE) values ('RE-1', 'SN-0001') matching (CODIGO, NUMERO_SERIE)"});
    TFormSEEstoque* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkUsarModeloAntigo->Visible());
    // Variant 1 is a simplified one, for which Completo is false, so the box is shown but cannot
    // be ticked. Going back to variant 0 must make it available again before it is ticked.
    f->CBRelatorio->SetItemIndex(1);
    f->CBRelatorioChange();
    EXPECT_FALSE(f->chkUsarModeloAntigo->Enabled()) << "only the complete variants";
    f->CBRelatorio->SetItemIndex(0);
    f->CBRelatorioChange();
    f->chkUsarModeloAntigo->SetChecked(true);
    // No handler is called by hand here: setting the tick is itself expected to disable the
    // product type choice.
    EXPECT_FALSE(f->cbTipoProduto->Enabled());
    f->chkMostrarSeriacao->SetChecked(true);
    f->FrameSecao->SetCodigo(57);
    std::string pdf;
    // Shows the chosen variant through the preview and returns its text. Imprimir does not serve
    // here, as it sends variant 0 to the printer. The PDF variable lives outside both lambdas
    // because the modal callback fills it during the click and the helper reads it afterwards.
    auto visualizar = [&](const char* amostra) {
        dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
            pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
            janela.Close();
        });
        f->BtVisualizar->Click();
        rtl::teste::GuardarAmostra("relatorios/produtos", std::string(amostra) + ".pdf", pdf);
        return teste::TextoDoPdf(pdf, pasta);
    };
    // With the default of positive stock the saw is again the only item, so its row, the group
    // total and the grand total agree at 10, 50,00 and 90,00. The serial number follows the values
    // on the same row.
    std::string texto = visualizar("EstoqueModeloAntigo");
    for (const char* s : {"Estoque-" , "Seção:00057-ESTOQUEDORELATORIO", "RE-1SERROTE10UN5,009,0050,0090,00SN-00010",
                          "Total1itens1050,0090,00", "TotalGeral1itens1050,0090,00"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_TRUE(GetIniFile().ReadBool("Estoque", "UsarModeloAntigo", false));
    // The choice returns; sold in February, negative stock: the filter line.
    EXPECT_TRUE(f->chkUsarModeloAntigo->Checked());
    // The filters are filled in again after the first run, while the tick for the old layout has
    // stayed. The sale is dated 12/02/2026, inside the range: the hammer passes with -2, the file
    // was sold too but has zero stock, and the saw was never sold.
    f->chkEstoqueNeg->SetChecked(true);
    f->FrameSecao->SetCodigo(57);
    f->FrameUltimaVenda->edDataINI->SetText("01/02/2026");
    f->FrameUltimaVenda->edDataFIN->SetText("28/02/2026");
    texto = visualizar("EstoqueModeloAntigo-UltimaVenda");
    for (const char* s : {"ÚltimaVenda:01/02/2026a28/02/2026", "RE-3MARTELO-2UN", "TotalGeral1itens-2"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("SERROTE"), std::string::npos) << texto;
    ui::Free(f);
    Executar(Banco(), {"delete from SERIACAO where CODIGO = 'RE-1'", "update PRODUTOS set SERIACAO = 0 where CODIGO = 'RE-1'"});
    GravarConfiguracao("relatorios.habilitar_modelos_antigos", TipoConfigBooleano, rtl::Variant(0), &Banco());
}

// The enabling rules of the variants.
TEST_F(RelatorioEstoque, OpcoesPorVariante) {
    TFormSEEstoque* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    // One row per variant with the options it should offer. Datas is checked against whether the
    // last purchase frame is visible; the other four are checked against whether their controls
    // are enabled.
    struct Caso {
        int Variante;
        bool Datas, Marca, Preco, Tamanho, Fornecedor;
    };
    // One window serves the whole table, so a case must also undo what the one before it switched
    // off, as going from 1 to 2 must bring size and supplier back. Variant 5 offers the dates
    // although it is not a complete one, but has no choice of price.
    for (const Caso& c : std::vector<Caso>{{0, true, true, true, true, true},
                                           {1, false, false, false, false, false},
                                           {2, false, false, false, true, true},
                                           {3, true, false, true, false, true},
                                           {5, true, true, false, true, true},
                                           {8, true, true, true, true, true},
                                           {9, false, false, false, true, true}}) {
        f->CBRelatorio->SetItemIndex(c.Variante);
        f->CBRelatorioChange();
        // Puts the variant number into the message of any check that fails in this pass, as the
        // checks themselves do not name it.
        SCOPED_TRACE(c.Variante);
        EXPECT_EQ(f->FrameUltimaCompra->Visible(), c.Datas);
        EXPECT_EQ(f->FrameMarca->Enabled(), c.Marca);
        EXPECT_EQ(f->rgPreco->Enabled(), c.Preco);
        EXPECT_EQ(f->edTamINI->Enabled(), c.Tamanho);
        EXPECT_EQ(f->FrameFornecedor->Enabled(), c.Fornecedor);
        // Where the price cannot be chosen, the group must rest on replacement cost, index 1, and
        // not on a choice the user can no longer change.
        if (!c.Preco) {
            EXPECT_EQ(f->rgPreco->ItemIndex(), 1);
        }
    }
    // Average cost: the current price box is off.
    f->CBRelatorio->SetItemIndex(0);
    f->CBRelatorioChange();
    // Index 2 is the average cost. The click handler is called by hand after the index is set, and
    // it must both disable the box and clear its tick.
    f->rgPreco->SetItemIndex(2);
    f->rgPrecoClick();
    EXPECT_FALSE(f->chkUsarPrecoAtual->Enabled());
    EXPECT_FALSE(f->chkUsarPrecoAtual->Checked());
    // A date that cannot be read: its message, nothing printed or stored.
    GetIniFile().WriteInteger("Estoque", "Relatorio", 3);
    // February has no day 31. The window is on variant 0 while the store was just given 3, so a
    // run that saved its choices in spite of the bad date would show up as a 0 in the last check.
    // The message is announced before the click that raises it.
    f->FrameUltimaCompra->edDataINI->SetText("31/02/2026");
    dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk, ui::mtError);
    f->BtImprimir->Click();
    EXPECT_TRUE(spooler.trabalhos.empty());
    EXPECT_EQ(GetIniFile().ReadInteger("Estoque", "Relatorio", -1), 3);
    ui::Free(f);
}

// Low stock: the saw (10, minimum 12) and the hammer (-2) are low, the file
// (0) only with zero stock shown; inactive products only when asked.
TEST_F(RelatorioEstoque, ProdutosComEstoqueBaixo) {
    // The minimum of 12 puts the saw 2 short with its stock of 10. The hammer is made inactive so
    // that it is listed only when inactive products are asked for. The next setup restores both
    // products.
    Executar(Banco(), {"update PRODUTOS set ESTOQUEMIN = 12 where CODIGO = 'RE-1'",
                       "update PRODUTOS set ESTOQUEMIN = 0, SITUACAO = 'I' where CODIGO = 'RE-3'"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
    menu->Item("ProdutoscomEstoqueBaixo1")->Click();
    auto* f = ui::Screen().FindForm<TFormSEProdEstBaixo>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Produtos com estoque baixo - Seleção");
    EXPECT_TRUE(f->chkExibirZerados->Checked());
    f->FrameSecao->SetCodigo(57);
    f->chkAgruparSecao->SetChecked(true);
    f->BtImprimir->Click();
    // The last figures of a row are stock, minimum and shortfall: the saw reads 10, 12 and 2, run
    // together as 10122. The file, at 0 against a minimum of 0, counts as low because zero stock
    // is shown by default, which makes 2 items.
    std::string texto = ImpressoComoAmostra("relatorios/produtos", "Estoque3");
    for (const char* esperado : {"Produtoscomestoquebaixo", "Seção:00057-ESTOQUEDORELATORIO", "RE-1SERROTEUN10122",
                                 "RE-2LIMAUN00", "2itens", "TotalGeral:2itens"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    EXPECT_EQ(texto.find("MARTELO"), std::string::npos) << "inactive: " << texto;
    // Without zero stock, with inactive products; the choices are kept.
    f->FrameSecao->SetCodigo(57);
    // Swaps both choices, so the file drops out and the hammer comes in with stock -2, minimum 0
    // and shortfall 2, printed as -202. Unlike the section, these two boxes keep their state after
    // the run.
    f->chkExibirZerados->SetChecked(false);
    f->chkExibirInativos->SetChecked(true);
    f->BtImprimir->Click();
    texto = ImpressoComoAmostra("relatorios/produtos", "Estoque3-inativos");
    EXPECT_EQ(texto.find("LIMA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("RE-3MARTELOUN-202"), std::string::npos) << texto;
    EXPECT_FALSE(f->chkExibirZerados->Checked());
    EXPECT_TRUE(f->chkExibirInativos->Checked());
    ui::Free(f);
}

// Weights: net and gross weight of the stock; only those without weight.
TEST_F(RelatorioEstoque, PesoDeProdutos) {
    // The saw's row gives the unit weights 0,5 and 0,75, then those of the stock: 10 x 0.5 = 5 and
    // 10 x 0.75 = 7,5. The file and the hammer weigh nothing, so the grand total is the same 5 and
    // 7,5.
    Executar(Banco(), {"update PRODUTOS set PESOLIQ = 0.5, PESOBRUTO = 0.75 where CODIGO = 'RE-1'",
                       "update PRODUTOS set PESOLIQ = 0, PESOBRUTO = 0 where CODIGO in ('RE-2', 'RE-3')"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
    menu->Item("PesodeProdutos1")->Click();
    auto* f = ui::Screen().FindForm<TFormSEProdutosPeso>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Peso de Produtos - Seleção");
    // Both passes use the same window, so the section and the box are set each time. The file has
    // no weight and is listed in both passes, even with zero stock; the saw must disappear in the
    // second.
    for (bool semPeso : {false, true}) {
        f->frameFiltroSecao->SetSecao(57);
        f->chkSemPeso->SetChecked(semPeso);
        std::string pdf;
        dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
            pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
            janela.Close();
        });
        f->BtVisualizar->Click();
        rtl::teste::GuardarAmostra("relatorios/produtos", semPeso ? "ProdutosPeso-sem-peso.pdf" : "ProdutosPeso.pdf", pdf);
        const std::string texto = teste::TextoDoPdf(pdf, pasta);
        EXPECT_NE(texto.find("PesodeProdutos"), std::string::npos) << texto;
        EXPECT_NE(texto.find("RE-2LIMA00"), std::string::npos) << texto;
        if (semPeso) {
            EXPECT_EQ(texto.find("SERROTE"), std::string::npos) << texto;
        } else {
            EXPECT_NE(texto.find("RE-1SERROTE0,50,7510UN57,5"), std::string::npos) << texto;
            EXPECT_NE(texto.find("TotalGeral57,5"), std::string::npos) << texto;
        }
    }
    ui::Free(f);
}

// Promotions: the level in force that is highest; an expired one and one of
// no percentage are not listed; a range that ends below its start is refused.
TEST_F(RelatorioEstoque, ProdutosEmPromocao) {
    // Old promotions are deleted first because these inserts do not replace existing rows. The saw
    // has two levels in force: level 1 with 10% and no end, and level 2 with 5% and 3%, ending in
    // 2099. Level 2 must win, so the saw gives one row and the count at the foot is 1.
    Executar(Banco(), {"delete from PRODUTOS_PROMOCAO where CODIGO starting with 'RE-'",
                       "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, DATAHORA_INICIO) values "
                       "('RE-1', 1, '0', 10, '2026-01-01 00:00')",
                       "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMV, PROMP, DATAHORA_INICIO, DATAHORA_FIM) "
                       "values ('RE-1', 2, '1', 5, 3, '2026-01-01 00:00', '2099-12-31 23:59')",
                       "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, DATAHORA_FIM) values "
                       "('RE-2', 1, '0', 20, '2026-01-31 23:59')",
                       "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('RE-3', 1, '0', 0)"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
    menu->Item("ProdutosemPromoo2")->Click();
    auto* f = ui::Screen().FindForm<TFormSEProdPromocao>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Produtos em Promoção - Seleção");
    // The range of products takes in the saw, the file and the hammer, so the last two are missing
    // from the text because of their promotions and not because of the filter.
    f->FrameProdutoInicial->SetProduto("RE-1");
    f->FrameProdutoFinal->SetProduto("RE-3");
    std::string pdf;
    dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
        pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
        janela.Close();
    });
    f->BtVisualizar->Click();
    rtl::teste::GuardarAmostra("relatorios/produtos", "ProdPromocao.pdf", pdf);
    const std::string texto = teste::TextoDoPdf(pdf, pasta);
    EXPECT_NE(texto.find("ProdutosemPromoção"), std::string::npos) << texto;
    EXPECT_NE(texto.find("RE-1-SERROTE9,00V/P-5%3%01/01/202600:0031/12/209923:59"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("LIMA"), std::string::npos) << "expired: " << texto;
    EXPECT_EQ(texto.find("MARTELO"), std::string::npos) << "no percentage: " << texto;
    EXPECT_NE(texto.find("Quant.:1"), std::string::npos) << texto;
    // A start of 50 above an end of 10 is refused with an exception. VisualizaImprime is called
    // directly, without the button's click, so that the exception arrives here and its message can
    // be compared.
    f->edPercINI->SetText("50");
    f->edPercFIN->SetText("10");
    try {
        f->VisualizaImprime(f->BtImprimir);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Percentual Final não pode ser inferior ao Inicial");
    }
    EXPECT_TRUE(spooler.trabalhos.empty());
    ui::Free(f);
}

// Best and least sold of February, by quantity and by value, the first one.
TEST_F(RelatorioEstoque, MaisEMenosVendidos) {
    // The totals are set so that the two rankings disagree: the hammer sold 2 for 40,00 and the
    // file sold 1 for 50,00. By quantity the hammer leads, by value the file does, and a ranking
    // that used the wrong measure would be noticed.
    Executar(Banco(), {"update ITVENDA set VALORTOTAL = 50 where NUMERO = -5701 and PRODUTO = 'RE-2'",
                       "update ITVENDA set VALORTOTAL = 40 where NUMERO = -5701 and PRODUTO = 'RE-3'"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
    menu->Item("MaisMenosVendidos1")->Click();
    auto* f = ui::Screen().FindForm<TFormSEProdMMVendidos>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblDescricaoMMVendidos->Caption(), "itens mais vendidos");
    EXPECT_EQ(f->edQuantItens->Valor(), 10);
    struct Caso {
        int Listar, Tipo;
        const char* Primeiro;
        const char* Ausente;
    };
    // Listar 0 asks for the most sold and 1 for the least; Tipo 0 ranks by quantity and 1 by
    // value. The expected row starts with its position, so 1RE-3MARTELOUN240,00 is first place, 2
    // units, 40,00.
    for (const Caso& c : std::vector<Caso>{{0, 0, "1RE-3MARTELOUN240,00", "LIMA"},
                                           {1, 0, "1RE-2LIMAUN150,00", "MARTELO"},
                                           {0, 1, "1RE-2LIMAUN150,00", "MARTELO"}}) {
        f->rgListar->SetItemIndex(c.Listar);
        f->rgListarClick();
        f->rgTipoSelecao->SetItemIndex(c.Tipo);
        // Limiting the list to one item makes the product that ranks second disappear, so the
        // order can be checked by presence and absence. Both sales are of 12/02/2026, inside the
        // period.
        f->edQuantItens->SetValor(1, false);
        f->frameFiltroDataIniFin->SetDataInicial(rtl::StrToDate("01/02/2026"));
        f->frameFiltroDataIniFin->SetDataFinal(rtl::StrToDate("28/02/2026"));
        f->BtImprimir->Click();
        // Both indexes go into the sample's name, so the three cases leave three files and none
        // overwrites another.
        const std::string texto =
            ImpressoComoAmostra("relatorios/produtos", rtl::Format("VendasProduto1-%d-%d", {c.Listar, c.Tipo}));
        EXPECT_NE(texto.find(c.Primeiro), std::string::npos) << texto;
        EXPECT_EQ(texto.find(c.Ausente), std::string::npos) << texto;
        EXPECT_NE(texto.find("TotalGeral:1itens"), std::string::npos) << texto;
    }
    EXPECT_EQ(GetIniFile().ReadInteger("FormSEProdMMVendidos", "QtdItens", 0), 1);
    EXPECT_EQ(f->edQuantItens->Valor(), 1) << "kept for the next run";
    ui::Free(f);
}

// Bundles of a period: items with their totals; a bundle without items
// still prints with its total; the stored totals sum once each.
TEST_F(RelatorioEstoque, ListagemDePacotes) {
    // The first bundle's stored total of 30 agrees with its items, 2 x 9 + 3 x 4. The second has
    // no items, and the third is dated in March to fall outside the period asked for.
    Executar(Banco(), {"delete from PACOTES where CODIGO in (5701, 5702, 5703)",
                       "insert into PACOTES (CODIGO, DATA, DESCRICAO, VALORTOTAL) values (5701, '2026-02-05', 'KIT MARCENEIRO', 30)",
                       "insert into PACOTES (CODIGO, DATA, DESCRICAO, VALORTOTAL) values (5702, '2026-02-06', 'KIT VAZIO', 0)",
                       "insert into PACOTES (CODIGO, DATA, DESCRICAO, VALORTOTAL) values (5703, '2026-03-06', 'KIT DE MARCO', 5)",
                       "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values (5701, 1, 'RE-1', 2, 'UN', 9)",
                       "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values (5701, 2, 'RE-2', 3, 'UN', 4)"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
    menu->Item("ListagemdePacotes1")->Click();
    auto* f = ui::Screen().FindForm<TFormSEPacotes1>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Listagem de Pacotes - Seleção");
    f->FramePeriodo->SetDataInicial(rtl::StrToDate("01/02/2026"));
    f->FramePeriodo->SetDataFinal(rtl::StrToDate("28/02/2026"));
    std::string pdf;
    dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
        pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
        janela.Close();
    });
    f->BtVisualizar->Click();
    rtl::teste::GuardarAmostra("relatorios/produtos", "Pacotes1.pdf", pdf);
    const std::string texto = teste::TextoDoPdf(pdf, pasta);
    // The total of a bundle shows the quantity and then the value: 2 + 3 = 5 units and 30,00, or 0
    // and 0,00 for the empty one. The grand total is 30 + 0; adding the stored total once per item
    // row would give 60,00 instead.
    for (const char* esperado : {"05701KITMARCENEIRO05/02/2026", "001RE-1SERROTE2UN9,0018,00", "002RE-2LIMA3UN4,0012,00",
                                 "TotaldoPacote530,00", "05702KITVAZIO06/02/2026", "TotaldoPacote00,00",
                                 "TotalGeral:30,00"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    EXPECT_EQ(texto.find("MARCO"), std::string::npos) << texto;
    // A date that cannot be read: its message, nothing shown.
    f->FramePeriodo->edDataINI->SetText("32/01/2026");
    dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk, ui::mtError);
    f->BtVisualizar->Click();
    ui::Free(f);
}

// The product listing: margins on cost and on price, their sign and range,
// the service kind, the products using an input with their inputs listed.
TEST_F(RelatorioEstoque, ListagemDeProdutos) {
    // The prices give one margin of each sign. The saw, cost 5 and price 9, makes 4 / 5 = 80% on
    // cost. The file, cost 2 and price 1, makes -1 / 2 = -50% on cost and -1 / 1 = -100% on price.
    // The file is also made an input of the hammer, 4 units of it.
    Executar(Banco(), {"update PRODUTOS set PVISTA = 9 where CODIGO = 'RE-1'",
                       "update PRODUTOS set PVISTA = 1 where CODIGO = 'RE-2'",
                       "delete from PRODUTOS_INSUMOS where CODIGO starting with 'RE-'",
                       "insert into PRODUTOS_INSUMOS (CODIGO, ITEM, COD_INSUMO, QUANTIDADE) values ('RE-3', 1, 'RE-2', 4)"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
    menu->Item("ListagemdeProdutos1")->Click();
    auto* f = ui::Screen().FindForm<TFormSEListaProdutos>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Listagem de produtos");
    // A negative margin typed ticks "Negativa"; zero changes nothing.
    f->chkMLNeg->SetChecked(false);
    f->edMargemInicial->SetText("0");
    EXPECT_FALSE(f->chkMLNeg->Checked());
    f->edMargemInicial->SetText("-5");
    EXPECT_TRUE(f->chkMLNeg->Checked());
    // Takes the typed margin back to 0, so that the -5 does not act as a limit in the cases below.
    f->edMargemInicial->SetText("0");
    struct Caso {
        int TipoML;
        bool Servicos, SoNegativa;
        const char* Insumo;
        std::vector<const char*> Presentes, Ausentes;
    };
    // The first case lists by margin on cost, with the service included. The second lists by
    // margin on price and leaves only the file, the one with a negative margin. The third asks for
    // the products that use the file: the hammer appears with its input under it, and the saw,
    // which does not use it, does not.
    for (const Caso& c : std::vector<Caso>{
             {0, true, false, "", {"RE-1SERROTEUN105,009,0080,00", "RE-2LIMAUN02,001,00-50,00", "AFIACAO", "MLC%"}, {}},
             {1, false, true, "", {"RE-2LIMAUN02,001,00-100,00", "MLV%", "TotalGeral:1produtos"}, {"SERROTE", "AFIACAO"}},
             {0, true, false, "RE-2", {"RE-3MARTELO", "RE-2LIMA4UN"}, {"SERROTE"}}}) {
        f->FrameSecao->SetSecao(57);
        f->cbTipoMLAExibir->SetItemIndex(c.TipoML);
        f->chkMostrarServicos->SetChecked(c.Servicos);
        f->chkSituacaoInativo->SetChecked(true);
        // The test never ticks these two boxes again. The third case expects the hammer, whose
        // margin on cost is 100%, so it relies on the window restoring them after a run.
        if (c.SoNegativa) {
            f->chkMLPos->SetChecked(false);
            f->chkMLZer->SetChecked(false);
        }
        f->FrameInsumo->SetProduto(c.Insumo);
        f->chkMostrarInsumos->SetChecked(*c.Insumo != 0);
        f->BtImprimir->Click();
        // The first and third cases share the margin type 0; adding the input's code to the name
        // keeps their samples apart.
        const std::string texto = ImpressoComoAmostra("relatorios/produtos", rtl::Format("ListagemProdutos1-%d", {c.TipoML}) + c.Insumo);
        for (const char* p : c.Presentes) EXPECT_NE(texto.find(p), std::string::npos) << p << "\n" << texto;
        for (const char* a : c.Ausentes) EXPECT_EQ(texto.find(a), std::string::npos) << a << "\n" << texto;
    }
    // The value left is that of the last case, 0, although the second ran with 1. The default of
    // -1 tells a stored 0 from nothing stored.
    EXPECT_EQ(GetIniFile().ReadInteger("FormSEListaProdutos", "cbTipoMLAExibir", -1), 0);
    ui::Free(f);
}

// Checks that two further menu items open their windows, each known by its form name and caption.
// The flag is set inside the modal callback, so a click that opened nothing would leave it false;
// it is cleared between the two clicks so that the first cannot vouch for the second.
TEST_F(RelatorioEstoque, CarregarEEditarRelatoriosPeloMenu) {
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
    bool aberto = false;
    dialogs->ExpectModal("dlgCarregarRelatorio", [&](ui::TCustomForm& janela) {
        aberto = true;
        EXPECT_EQ(janela.Caption(), "Carregar Relatório");
        janela.Close();
    });
    menu->Item("CarregarRelatrio1")->Click();
    EXPECT_TRUE(aberto);
    aberto = false;
    dialogs->ExpectModal("FormEditarRelatorio", [&](ui::TCustomForm& janela) {
        aberto = true;
        EXPECT_EQ(janela.Caption(), "Editar relatório");
        janela.Close();
    });
    menu->Item("EditarRelatrio1")->Click();
    EXPECT_TRUE(aberto);
}

}  // namespace
