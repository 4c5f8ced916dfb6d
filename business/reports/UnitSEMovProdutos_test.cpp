// The product movement report opened from the menu, over a section whose
// products moved by every kind of movement: the layout variants as PDFs,
// the filters and options as cases, the stored choices and bad input.
#include "business/reports/UnitSEMovProdutos.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/products/filtroSecao.h"
#include "business/reports/MovimentosTeste.h"
#include "business/reports/UnitREMovProdutos.h"
#include "business/reports/UnitSEEstoque.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroColecaoIniFin.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Gives each test the sample products and movements, a registered main database and no stored
// choices. The tests open the window with PeloMenu, fill it with Periodo and read a preview with
// Visualizar.
class RelatorioMovimentacao : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        teste::ReferenciasProdutos(Banco());
        teste::MovimentosDoTeste(Banco());
        // The callback holds this fixture's pointer, which is why TearDown replaces it with an
        // empty one before the fixture goes away.
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarRelatoriosPadrao();
        // The section carries the name the form gives itself. Erased, it makes the variant start
        // from its default of 0.
        GetIniFile().EraseSection("FormSEMovProdutos");
        // The same keys the form uses, spelled out again. Deleting them keeps a choice saved by
        // one test from changing the defaults seen by the next.
        for (const char* chave : {"relatorios.mov_produtos.mostrar_itens_sem_movimento",
                                  "movimentacao_produtos.mostrar_giro", "movimentacao_produtos.tipo_calculo_giro"})
            ExcluirConfiguracao(chave, &Banco());
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    // Opens the window by clicking its menu item, so the registration of the item is covered too.
    // The window stays open and the test that asked for it frees it.
    TFormSEMovProdutos* PeloMenu() {
        auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
        EXPECT_EQ(menu->Item("MovimentaodeProdutos1")->Caption(), "&Movimentação de produtos...");
        menu->Item("MovimentaodeProdutos1")->Click();
        auto* f = ui::Screen().FindForm<TFormSEMovProdutos>();
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), "Movimentação de produtos - Seleção");
        return f;
    }
    // A completed run empties the filters, so this is called again before the next one. Section 58
    // confines the report to the products of the sample.
    static void Periodo(TFormSEMovProdutos& f, const char* ini = "05/03/2026", const char* fim = "31/03/2026") {
        f.frameFiltroData->edDataINI->SetText(ini);
        f.frameFiltroData->edDataFIN->SetText(fim);
        f.FrameSecao->SetCodigo(58);
    }
    // The report previewed as text, its PDF kept as a sample.
    std::string Visualizar(TFormSEMovProdutos& f, int variante, const std::string& amostra) {
        // Setting the index from code is followed by the change handler, as a choice by the user
        // would be.
        f.CBRelatorio->SetItemIndex(variante);
        f.CBRelatorioChange();
        std::string pdf;
        // Queued before the click because the preview opens inside it. The handler renders the
        // report and closes the window, which lets the click return.
        dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
            // The cast to a reference throws if some other window opened in place of the preview.
            pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
            janela.Close();
        });
        f.BtVisualizar->Click();
        EXPECT_FALSE(pdf.empty()) << amostra;
        rtl::teste::GuardarAmostra("relatorios/produtos", amostra + ".pdf", pdf);
        // The text comes back without spaces, so the expected strings below run words and figures
        // together.
        return teste::TextoDoPdf(pdf, pasta);
    }
};

// Opening: 95; purchases and returned returns 12; sales 5; service order 1;
// supplier return 8; exchanges and sale returns 3; transfers 3 + 1 - 2;
// production -6 + 2; adjustment -1; closing 93, as the current stock.
constexpr const char* LinhaParafuso = "MP-1PARAFUSO951251832-4-19393";
// Reads as opening 20, entries 5, seven columns at 0, closing 25 and current stock 22. It is the
// one product of the three whose closing and current stock differ.
constexpr const char* LinhaArruela = "MP-2ARRUELA20500000002522";
// Eleven zeros: neither stock nor movement, so this row depends on the option to list products
// without movement.
constexpr const char* LinhaPorca = "MP-3PORCA00000000000";
// The sums of the three rows: opening 95 + 20 + 0 = 115, entries 12 + 5 = 17, closing 93 + 25 =
// 118 and current 93 + 22 = 115.
constexpr const char* TotalSecao = "3itens1151751832-4-1118115";

// Runs the seven layout variants one after the other in the same window, which also shows that a
// run leaves it ready for the next.
TEST_F(RelatorioMovimentacao, VariantesDoLayoutComGruposETotais) {
    TFormSEMovProdutos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    // The defaults of a new database.
    EXPECT_TRUE(f->chkMostrarProdutosSemMovimentacao->Checked());
    EXPECT_FALSE(f->chkMostrarPercGiro->Checked());
    // The combo follows the unticked turnover box from the start, without a click.
    EXPECT_FALSE(f->cbTipoCalculoGiro->Enabled());
    EXPECT_EQ(f->CBRelatorio->ItemIndex(), 0);
    // The layout table and the variant numbers in the form count on these ten positions.
    EXPECT_EQ(f->CBRelatorio->Items().Count(), 10);

    // Ausentes matters as much as Presentes: the simplified variants are told from the complete
    // ones by the product names that must not appear.
    struct Caso {
        int Variante;
        const char* Amostra;
        std::vector<std::string> Presentes, Ausentes;
    };
    // The expected strings also fix the order. Supplier 07002 comes before 07001 because the sort
    // goes by name, DOIS before UM, and the product without a collection comes ahead of INVERNO
    // and VERAO. In the listing, the service MONTAGEM and the inactive PREGO stay out until their
    // boxes are ticked.
    const std::vector<Caso> casos = {
        {0, "MovProdutos-Listagem",
         {"Movimentaçãodeprodutos-Listagem-05/03/2026a31/03/2026", "EMPRESADEMONSTRAÇÃO", "FolhaNº:1",
          std::string(LinhaArruela) + LinhaParafuso + LinhaPorca,
          std::string("TotalGeral:") + TotalSecao},
         {"MONTAGEM", "PREGO", "Seção:"}},
        {1, "MovProdutos-SecaoTamanho",
         {"Seção:00058MOVIMENTO", std::string("Tamanho:G") + LinhaArruela + LinhaPorca + "Total:2itens20500000002522",
          std::string("Tamanho:P") + LinhaParafuso + "Total:1itens951251832-4-19393",
          std::string("Total:") + TotalSecao, std::string("TotalGeral:") + TotalSecao},
         {}},
        {2, "MovProdutos-SecaoTamanhoSimplificado",
         {"Tamanho:GTotal:2itens", "Tamanho:PTotal:1itens951251832-4-19393", std::string("TotalGeral:") + TotalSecao},
         {"PARAFUSO", "ARRUELA"}},
        {3, "MovProdutos-Fornecedor",
         {std::string("Fornecedor:07002FORNECEDORDOIS") + LinhaArruela + "Total:1itens",
          std::string("Fornecedor:07001FORNECEDORUM") + LinhaParafuso + LinhaPorca + "Total:2itens95125183"},
         {}},
        {4, "MovProdutos-FornecedorSimplificado",
         {"Fornecedor:07002FORNECEDORDOISTotal:1itens", "Fornecedor:07001FORNECEDORUMTotal:2itens"}, {"PORCA"}},
        {5, "MovProdutos-ColecaoFornecedor",
         {std::string("Coleção:Fornecedor:07001FORNECEDORUM") + LinhaPorca,
          std::string("Coleção:INVERNOFornecedor:07002FORNECEDORDOIS") + LinhaArruela,
          std::string("Coleção:VERAOFornecedor:07001FORNECEDORUM") + LinhaParafuso},
         {}},
        {6, "MovProdutos-ColecaoFornecedorSimplificado",
         {"Coleção:VERAOFornecedor:07001FORNECEDORUMTotal:1itens", std::string("TotalGeral:") + TotalSecao},
         {"PARAFUSO"}},
    };
    for (const Caso& c : casos) {
        Periodo(*f);
        const std::string texto = Visualizar(*f, c.Variante, c.Amostra);
        // The whole text goes into the message, since a failed search alone would not show what
        // was printed.
        for (const std::string& s : c.Presentes) EXPECT_NE(texto.find(s), std::string::npos) << c.Amostra << ": " << s << "\n" << texto;
        for (const std::string& s : c.Ausentes) EXPECT_EQ(texto.find(s), std::string::npos) << c.Amostra << ": " << s << "\n" << texto;
        // After each run the filters are empty again; the variant stays.
        EXPECT_EQ(f->frameFiltroData->edDataINI->Text().find_first_of("0123456789"), std::string::npos);
        // The field itself is back at 0, not just the control on screen, so the next run cannot
        // inherit the section.
        EXPECT_EQ(f->FSecao, 0);
        EXPECT_EQ(f->CBRelatorio->ItemIndex(), c.Variante);
        // Read with -1 as the default, so that variant 0 counts as stored and not as absent.
        EXPECT_EQ(GetIniFile().ReadInteger("FormSEMovProdutos", "CBRelatorio", -1), c.Variante);
    }
    ui::Free(f);
}

// The options as cases over the listing.
TEST_F(RelatorioMovimentacao, FiltrosEOpcoes) {
    // One window serves all the cases, so whatever the form stores carries over from one to the
    // next.
    TFormSEMovProdutos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    // Preparar changes the window between the common filters and the run, so a case states just
    // what sets it apart.
    struct Caso {
        const char* Nome;
        std::function<void(TFormSEMovProdutos&)> Preparar;
        std::vector<std::string> Presentes, Ausentes;
    };
    // The order of the cases counts. The turnover options and "sem movimento" are stored and
    // outlast their case, while the remaining filters are emptied after the run; "sem movimento"
    // comes last because it hides MP-3 from then on.
    const std::vector<Caso> casos = {
        // Only the arruela differs, but the totals take every row.
        {"diferenca", [](TFormSEMovProdutos& f) { f.chkDiferenca->SetChecked(true); },
         {std::string(LinhaArruela) + "TotalGeral:" + TotalSecao}, {"PARAFUSO", "PORCA"}},
        {"inativos e servicos",
         [](TFormSEMovProdutos& f) {
             // The service and the inactive product add two rows to the usual three, hence the 5
             // items expected.
             f.chkInativos->SetChecked(true);
             f.chkServicos->SetChecked(true);
         },
         // A service closes at 0 whatever it moved; the inactive nail counted 7.
         {"MP-9MONTAGEM00000000000", "MP-4PREGO00000000777", "5itens"}, {}},
        {"lista de produtos",
         [](TFormSEMovProdutos& f) {
             f.FrameProdutos->Produto = "MP-2";
             f.FrameProdutos->frameProduto->SetProduto("MP-2");
             // Adds the product through the handler of the add button, as the window does, so the
             // test does not write to FProdutos itself.
             f.FrameProdutos->btAddProdutoClick();
         },
         {std::string(LinhaArruela) + "TotalGeral:1itens"}, {"PARAFUSO"}},
        {"fornecedor", [](TFormSEMovProdutos& f) { f.frameFiltroFornecedor->SetCodigo(7002); },
         {std::string(LinhaArruela) + "TotalGeral:1itens"}, {"PORCA"}},
        // Only the initial collection: the title ends in " a ".
        {"colecao",
         [](TFormSEMovProdutos& f) { f.FrameFiltroColecaoIniFin1->frameInicial->SetText("VERAO"); },
         {"Listagem-05/03/2026a31/03/2026-Coleção:VERAOa", std::string(LinhaParafuso) + "TotalGeral:1itens"},
         {"ARRUELA"}},
        // Turnover over the outputs: 19 / 17; over the sales: 5 / 3.
        {"giro saidas",
         [](TFormSEMovProdutos& f) {
             // Leaves the parafuso alone in the report. The 17 and 19 agree with its line: 12 + 3
             // + 2 on the positive side, 5 + 1 + 8 + 4 + 1 on the negative one.
             f.FrameFiltroColecaoIniFin1->frameInicial->SetText("VERAO");
             f.chkMostrarPercGiro->SetChecked(true);
         },
         {"Giro(saídas):111,76%"}, {}},
        {"giro vendas",
         [](TFormSEMovProdutos& f) {
             f.FrameFiltroColecaoIniFin1->frameInicial->SetText("VERAO");
             f.chkMostrarPercGiro->SetChecked(true);
             // Index 1 is "Por Vendas"; the run stores it, and the window comes back with it.
             f.cbTipoCalculoGiro->SetItemIndex(1);
         },
         {"Giro(vendas):166,67%"}, {}},
        // No entries: 0.
        {"giro sem entradas",
         [](TFormSEMovProdutos& f) {
             f.chkMostrarPercGiro->SetChecked(true);
             // Back to the outputs, since the case before left the sales stored.
             f.cbTipoCalculoGiro->SetItemIndex(0);
             // MP-3 has no entries to divide by; the expected result is 0% and not an error.
             f.FrameProdutos->Produto = "MP-3";
             f.FrameProdutos->frameProduto->SetProduto("MP-3");
             f.FrameProdutos->btAddProdutoClick();
         },
         {"Giro(saídas):0%"}, {}},
        // Stored at once: the next runs keep it.
        {"sem movimento",
         [](TFormSEMovProdutos& f) { f.chkMostrarProdutosSemMovimentacao->SetChecked(false); },
         {std::string(LinhaArruela) + LinhaParafuso + "TotalGeral:" + TotalSecao}, {"PORCA"}},
    };
    for (const Caso& c : casos) {
        // Comes before Preparar, so that a case adds to the common filters or overrides them.
        Periodo(*f);
        c.Preparar(*f);
        const std::string texto = Visualizar(*f, 0, std::string("MovProdutos-") + c.Nome);
        for (const std::string& s : c.Presentes) EXPECT_NE(texto.find(s), std::string::npos) << c.Nome << ": " << s << "\n" << texto;
        for (const std::string& s : c.Ausentes) EXPECT_EQ(texto.find(s), std::string::npos) << c.Nome << ": " << s << "\n" << texto;
    }
    // The turnover and "sem movimentação" options were kept.
    EXPECT_TRUE(f->chkMostrarPercGiro->Checked());
    EXPECT_TRUE(f->cbTipoCalculoGiro->Enabled());
    // The default passed is false, so true can only come from the stored value.
    EXPECT_TRUE(LerConfiguracaoBool("movimentacao_produtos.mostrar_giro", false, false, &Banco()));
    EXPECT_FALSE(f->chkMostrarProdutosSemMovimentacao->Checked());
    // With -1 as the default, 0 proves that the unticked state was written and not merely absent.
    EXPECT_EQ(LerConfiguracaoInt("relatorios.mov_produtos.mostrar_itens_sem_movimento", -1, false, &Banco()), 0);

    // Both dates empty: no period in the title, opening stock at 29/12/1899
    // (none), every movement counted.
    f->FrameSecao->SetCodigo(58);
    // Periodo is left out on purpose: the previous run emptied the dates, and just the section is
    // filled again.
    std::string texto = Visualizar(*f, 0, "MovProdutos-SemPeriodo");
    // The title runs straight into the page label, so no period was added after the variant's
    // name.
    EXPECT_NE(texto.find("Movimentaçãodeprodutos-ListagemFolha"), std::string::npos) << texto;
    // Arruela: 0 + 5 - 3 + 20 = 22, now equal to the current stock. Parafuso: 0 + 12 - 10 - 1 - 8
    // + 3 + 2 - 4 + 99 = 93. With no limits on the period the closing stock meets the current one
    // in both.
    EXPECT_NE(texto.find("MP-2ARRUELA05300000202222MP-1PARAFUSO012101832-4999393"), std::string::npos)
        << "the earlier and later movements count: " << texto;
    ui::Free(f);
}

// The turnover prints white when not asked for; the detail rule to 4 decimals.
TEST_F(RelatorioMovimentacao, GiroBrancoERegraDoDetalhe) {
    TFormSEMovProdutos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    Periodo(*f);
    // CriarLayout is called directly here, so the validation that VisualizaImprime does before it
    // has to be done by hand.
    f->frameFiltroData->Validar(false, true);
    for (bool giro : {false, true}) {
        f->chkMostrarPercGiro->SetChecked(giro);
        // Variant 1 has two levels of groups, which gives the turnover several places to appear
        // in.
        TFormREMovProdutos* r = f->CriarLayout(1);
        // Prepares the pages without opening a preview, because the colour of a text cannot be
        // read from the extracted text.
        auto paginas = r->Preparar();
        int giros = 0;
        for (const report::TPage& p : paginas->Pages)
            for (const report::TPrimitive& t : p.Items)
                if (t.Text.starts_with("Giro (saídas): ")) {
                    ++giros;
                    // The text is on the page in both passes; black or white is what tells them
                    // apart.
                    EXPECT_EQ(t.Font.Color, giro ? 0x000000u : 0xFFFFFFu) << t.Text;
                }
        // Keeps the colour check from passing merely because no turnover text was found.
        EXPECT_EQ(giros, 4) << "two sizes, the section and the summary";
        // The form returned by CriarLayout belongs to the caller.
        ui::Free(r);
    }
    ui::Free(f);
}

// Follows the boxes that depend on the variant first, then what is and is not stored when a run
// fails, is refused or has no variant.
TEST_F(RelatorioMovimentacao, OpcoesDeDivergenciaEEscolhasGuardadas) {
    TFormSEMovProdutos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    f->CBRelatorio->SetItemIndex(9);
    f->CBRelatorioChange();
    EXPECT_TRUE(f->chkUsarCustoAtual->Enabled());
    // Variant 9 alone is not enough: the option also waits for "diferença".
    EXPECT_FALSE(f->chkConsiderarDivergenciaValor->Enabled());
    // No handler is called by hand here: changing the box runs its click handler, which updates
    // the other option.
    f->chkDiferenca->SetChecked(true);
    EXPECT_TRUE(f->chkConsiderarDivergenciaValor->Enabled());
    f->chkConsiderarDivergenciaValor->SetChecked(true);
    f->chkUsarCustoAtual->SetChecked(true);
    EXPECT_FALSE(f->chkConsiderarDivergenciaValor->Enabled());
    // Unticked as well as disabled, so the template does not receive an option the user can no
    // longer see as available.
    EXPECT_FALSE(f->chkConsiderarDivergenciaValor->Checked());
    // Away from 9 both are off; the exclusion list only for 7 and 8.
    f->CBRelatorio->SetItemIndex(7);
    f->CBRelatorioChange();
    EXPECT_FALSE(f->chkUsarCustoAtual->Enabled());
    EXPECT_FALSE(f->chkUsarCustoAtual->Checked());
    EXPECT_TRUE(f->FrameSecao->PermitirExclusao());
    f->CBRelatorio->SetItemIndex(9);
    f->CBRelatorioChange();
    // The permission granted for variant 7 is withdrawn again on the way back to 9.
    EXPECT_FALSE(f->FrameSecao->PermitirExclusao());

    // Unchecking "sem movimentação" is stored at once.
    f->chkMostrarProdutosSemMovimentacao->SetChecked(false);
    // The default is true here, so false must have been stored, and that without a run.
    EXPECT_FALSE(LerConfiguracaoBool("relatorios.mov_produtos.mostrar_itens_sem_movimento", true, false, &Banco()));

    // A template missing from the store: its message, and nothing of the
    // run stored.
    Executar(Banco(), {"delete from RELATORIO where NOME = 'MovProdutos1'"});
    f->CBRelatorio->SetItemIndex(7);
    f->chkMostrarPercGiro->SetChecked(true);
    // Caught by hand because the message matters, not just the type of the exception.
    try {
        f->VisualizaImprime(f->BtImprimir);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Relatório 'MovProdutos1' não encontrado.");
    }
    // The storing comes after the run in VisualizaImprime, so the exception skips it even though
    // the box was ticked.
    EXPECT_FALSE(LerConfiguracaoBool("movimentacao_produtos.mostrar_giro", false, false, &Banco()));
    // The failed run must leave the window usable for another attempt.
    EXPECT_TRUE(f->BtImprimir->Enabled());

    // Bad dates: the frame's message, nothing run or stored.
    for (const auto& [ini, fim, mensagem] :
         std::vector<std::tuple<const char*, const char*, const char*>>{
             {"31/02/2026", "", "Data inicial inválida!"},
             {"01/03/2026", "99/99/2026", "Data final inválida!"},
             {"10/03/2026", "01/03/2026", "Data final não pode ser inferior à data inicial"}}) {
        // The variant is a valid one, so the dates are the sole reason for the run to stop.
        f->CBRelatorio->SetItemIndex(0);
        Periodo(*f, ini, fim);
        // Queued before the run, since the message is shown and answered inside it.
        dialogs->ExpectMessage(mensagem, ui::mrOk);
        f->VisualizaImprime(f->BtVisualizar);
        // Nothing pending means that the expected message did appear.
        EXPECT_EQ(dialogs->Pending(), 0u) << mensagem;
    }
    // The section was erased in SetUp and no run has completed since, so the default -1 comes
    // back.
    EXPECT_EQ(GetIniFile().ReadInteger("FormSEMovProdutos", "CBRelatorio", -1), -1);

    // A stored variant beyond the items: none chosen; a run prints nothing
    // but stores the choices and resets the window.
    GetIniFile().WriteInteger("FormSEMovProdutos", "CBRelatorio", 12);
    // Reads the ini file again, as opening the window would.
    f->NovaSelecao();
    EXPECT_EQ(f->CBRelatorio->ItemIndex(), -1);
    Periodo(*f);
    f->chkMostrarPercGiro->SetChecked(true);
    f->VisualizaImprime(f->BtImprimir);
    // With index -1 neither the layout nor a template is run, so no job reaches the printer.
    EXPECT_TRUE(spooler.trabalhos.empty());
    // The turnover choice is stored all the same, in contrast with the failed run above.
    EXPECT_TRUE(LerConfiguracaoBool("movimentacao_produtos.mostrar_giro", false, false, &Banco()));
    // The reset at the end of the run took place too.
    EXPECT_EQ(f->FSecao, 0);
    ui::Free(f);
}

// The simplified variants and the divergence run their templates.
TEST_F(RelatorioMovimentacao, ModelosSimplificadosEDivergencia) {
    // The templates are looked up in the database at the run, so they are copied and imported
    // before the window is used.
    CopiarModelos("framework/Relatorios", {"RelatorioBase"});
    CopiarModelos("business/reports/Relatorios", {"MovProdutos1", "MovProdutos2"});
    ImportarRelatoriosPasta(&Banco());
    TFormSEMovProdutos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    struct Caso {
        int Variante;
        const char* Amostra;
        std::vector<std::string> Presentes;
    };
    // Variant 7 prints one row for the section, 8 one for the type, both with the figures of
    // TotalSecao. In 9 the arruela shows -3, the current 22 less the closing 25.
    for (const Caso& c : std::vector<Caso>{
             {7, "MovProdutos1-Secao", {"Seção", "00058MOVIMENTO31151751832-4-1118115", "TotalGeral:3itens"}},
             {8, "MovProdutos1-Tipo", {"Tipo00", "TotalGeral:3itens1151751832-4-1118115"}},
             {9, "MovProdutos2", {"Seção:00058-MOVIMENTO", "MP-2ARRUELA202522-3", "Total:1itens-3"}}}) {
        Periodo(*f);
        f->CBRelatorio->SetItemIndex(c.Variante);
        f->CBRelatorioChange();
        // Set after the variant and for 9 alone; the other two need all three products for their
        // totals.
        if (c.Variante == 9) f->chkDiferenca->SetChecked(true);
        const size_t antes = spooler.trabalhos.size();
        // Prints instead of previewing, so the result is picked up from the spooler and not from a
        // window.
        f->BtImprimir->Click();
        // Exactly one new job: a run that printed nothing would otherwise leave the text of the
        // previous case to be checked.
        EXPECT_EQ(spooler.trabalhos.size(), antes + 1) << c.Amostra;
        const std::string texto = ImpressoComoAmostra("relatorios/produtos", c.Amostra);
        for (const std::string& s : c.Presentes) EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
        if (c.Variante == 9) {
            // The parafuso closes at 93 with 93 in stock, so it has no difference to list.
            EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;
        }
    }
    ui::Free(f);
}

}  // namespace
