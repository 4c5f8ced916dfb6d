/*
 * Tests the selection windows of the pre-sales reports and the sellers list they share. Sales are
 * entered through the sales data module and then marked by SQL as coming from a device, so that
 * the reports pick them up. The windows are opened from the menu, their options set, and the
 * button clicked; the Relatorio helper saves the preview as a PDF and returns its text for the
 * checks. Because a window clears its selection after a report, the options needed for each run
 * are set anew. Qt builds also take a screenshot of both windows.
 */
#include "business/sales/UnitSEPreVendas.h"

#include <gtest/gtest.h>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/products/filtroProdutos.h"
#include "business/sales/VendasTeste.h"
#include "common/UnitDados.h"
#include "registers/ServicosPessoas.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "framework/filtroFuncionarios.h"
#include "framework/filtroProduto.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;

namespace {

class PreVendasSelecao : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarCadastrosPessoas();
        RegistrarBancoPrincipal([this] { return bd; });
        // The report module is shared, so it is pointed at the test database before the templates
        // are imported; the windows later run them by these names.
        DMRelatorio().SetBancoDados(bd);
        for (const char* nome : {"PreVendasPeriodo1", "PreVendasProduto1", "PreVendasProduto2"})
            DMRelatorio().ImportarRelatorio(nome, nome, 0,
                                            std::string(QUARV_SOURCE_DIR) + "/business/sales/Relatorios/" + nome + ".xml");
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        teste::VendasTeste::TearDown();
    }
    // A pre-sale from the device: client, the device's number, the
    // delivery forecast in days from today and the products.
    int PreVenda(int cliente, int numeroAparelho, int previsao, std::vector<std::pair<const char*, double>> itens) {
        // The sale is saved like an ordinary one first, because its number exists only after that.
        // The update then gives it the device's number, which sets a pre-sale apart: the sale in
        // ByPeriodFromTheMenu that skips this step stands for one not from the device.
        NovaVenda(cliente, 1);
        for (const auto& [produto, quant] : itens) NovoItem(produto, quant);
        EXPECT_TRUE(dm->Gravar());
        const int n = Cab("NUMERO").AsInteger();
        teste::Executar(*bd, {"update VENDAS set PV_PEDIDO = " + std::to_string(numeroAparelho) + ", PV_SITUACAO = 0, "
                              "PREVISAO_ENTREGA = " + teste::DataSQL(rtl::IncDay(rtl::Date(), previsao)) +
                              " where NUMERO = " + std::to_string(n)});
        return n;
    }
    // The PDF's text of the report the button runs, its sample kept.
    std::string Relatorio(ui::TButton& botao, const std::string& amostra) {
        std::string pdf;
        // The handler runs inside Click and fills pdf through the reference. If no preview opens,
        // pdf stays empty and the helper returns an empty text.
        dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
            pdf = pastas.raiz + "/" + amostra;
            report::SavePdf(dynamic_cast<report::TFormVisualizaRelatorio&>(f).Relatorio(), pdf);
            f.SetModalResult(ui::mrOk);
        });
        botao.Click();
        if (pdf.empty()) return {};
        rtl::teste::GuardarAmostraArquivo("vendas", amostra, pdf);
        // The raw mode of pdftotext keeps the order in which the text was drawn, so a printed row
        // can be searched as one string, such as a product followed by its unit and quantity.
        EXPECT_EQ(os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode, 0);
        return rtl::ReadFileBytes(pdf + ".txt");
    }
    teste::TPastasTemporarias pastas;
};

// The sellers list: a user who may only see himself finds himself listed
// and the buttons off; an employee added twice is refused; removing
// rebuilds the codes from the list.
TEST_F(PreVendasSelecao, TheSellersList) {
    // The frame writes the codes straight into this vector through a pointer, so the vector has to
    // outlive the frame, which is freed at the end of the test.
    std::vector<int> codigos;
    auto* quadro = new TframeFiltroFuncionarios(nullptr);
    quadro->Funcionarios = &codigos;
    quadro->frameFuncionario->DataModule()->SetBancoDados(bd);
    // The rights are set before Limpar because that call applies them: it fills in the user's own
    // employee and turns the buttons off, or empties the list and turns them on.
    Usuario.Master = 0;
    Usuario.ConsultarOutrosVendedores = 0;
    quadro->Limpar();
    EXPECT_EQ(codigos, std::vector<int>{101});
    ASSERT_EQ(quadro->lbFuncionarios->Items().Count(), 1);
    EXPECT_EQ(quadro->lbFuncionarios->Items()[0], "00101 - VENDEDORA ANA");
    EXPECT_FALSE(quadro->btnAdicionar->Enabled());
    EXPECT_FALSE(quadro->btnRemover->Enabled());
    EXPECT_FALSE(quadro->lbFuncionarios->Enabled());

    Usuario.Master = 1;
    quadro->Limpar();
    EXPECT_TRUE(codigos.empty());
    EXPECT_TRUE(quadro->btnAdicionar->Enabled());
    quadro->btnAdicionar->Click();
    EXPECT_TRUE(codigos.empty()) << "no employee in the filter adds nothing";
    // Added in descending order, so the later comparison with 102, 101 shows that the codes keep
    // the order of entry and are not sorted.
    for (int c : {102, 101}) {
        quadro->frameFuncionario->SetCodigo(c);
        quadro->btnAdicionar->Click();
        EXPECT_EQ(quadro->frameFuncionario->GetCodigo(), 0) << "the filter is emptied";
    }
    quadro->frameFuncionario->SetCodigo(102);
    // The message has to be expected before the click that raises it. The refused code leaves the
    // list as it was.
    dialogs->ExpectMessage("Item já está na lista", ui::mrOk);
    quadro->btnAdicionar->Click();
    EXPECT_EQ(codigos, (std::vector<int>{102, 101}));
    // Index 0 is employee 102, the first one added, so 101 is what remains in the codes.
    quadro->lbFuncionarios->SetItemIndex(0);
    quadro->btnRemover->Click();
    EXPECT_EQ(codigos, std::vector<int>{101});
    ui::Free(quadro);
}

// Pre-sales by period through the menu: complete by client, the seller
// filter, the forecast range, simplified; a bad period runs nothing.
TEST_F(PreVendasSelecao, ByPeriodFromTheMenu) {
    // The forecasts lie 2 and 20 days ahead, so a range that ends in 10 days keeps 7001 and drops
    // 7002.
    PreVenda(201, 7001, 2, {{"P1", 2}, {"P2", 1}});
    PreVenda(202, 7002, 20, {{"P3", 3}});
    NovaVenda(201, 1);
    NovoItem("P2", 5);
    ASSERT_TRUE(dm->Gravar()) << "a sale not from the device";

    auto* menu = teste::NovoMenuPrincipal(RegistrarSelecoesPreVendas);
    menu->Item("PorPerodo8")->Click();
    auto* f = ui::Screen().FindForm<TFormSEPreVendas>();
    ASSERT_NE(f, nullptr);
    f->frameVendedores->frameFuncionario->DataModule()->SetBancoDados(bd);
    EXPECT_EQ(f->Caption(), "Pré-Vendas por Período - Seleção");
    EXPECT_EQ(f->rgTipoRelatorio->ItemIndex(), 0);
    f->chkAgruparVendedor->SetChecked(true);
    f->chkAgruparCliente->SetChecked(true);
    // The handler is called directly to run the rule that ticking one grouping clears the other.
    f->chkAgruparCliente->OnClick(f->chkAgruparCliente);
    EXPECT_FALSE(f->chkAgruparVendedor->Checked()) << "one grouping at a time";

    std::string t = Relatorio(*f->BtVisualizar, "PreVendasPeriodo1-completo.pdf");
    for (const char* esperado : {"Cliente: 00201 - CLIENTE CARLOS", "Cliente: 00202 - CLIENTE DORA", "7001", "7002",
                                 "CAL HIDRATADA 20KG", "ARGAMASSA", "PREGO"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    EXPECT_EQ(t.find("00000 - "), std::string::npos) << t;
    EXPECT_EQ(f->rgTipoRelatorio->ItemIndex(), 0) << "the selection starts anew";

    // The first report has reset the window, so this run sets the forecast limit and the
    // simplified type on a fresh selection.
    f->framePrevisao->SetDataFinal(rtl::IncDay(rtl::Date(), 10));
    f->rgTipoRelatorio->SetItemIndex(1);
    t = Relatorio(*f->BtVisualizar, "PreVendasPeriodo1-simplificado.pdf");
    EXPECT_NE(t.find("7001"), std::string::npos) << t;
    EXPECT_EQ(t.find("7002"), std::string::npos) << "forecast after the range\n" << t;
    EXPECT_EQ(t.find("CAL HIDRATADA"), std::string::npos) << "no items\n" << t;

    // The forecast limit is gone again by now, which leaves the seller as the filter that keeps
    // 7001 out.
    f->frameVendedores->frameFuncionario->SetCodigo(102);
    f->frameVendedores->btnAdicionar->Click();
    t = Relatorio(*f->BtVisualizar, "PreVendasPeriodo1-vendedor.pdf");
    EXPECT_EQ(t.find("7001"), std::string::npos) << "another seller's\n" << t;

    // The period starts tomorrow and ends today. A message is expected and no preview is, as the
    // click must stop before the report.
    f->framePeriodo->SetDataInicial(rtl::IncDay(rtl::Date(), 1));
    f->framePeriodo->SetDataFinal(rtl::Date());
    dialogs->ExpectMessage("", ui::mrOk);
    f->BtVisualizar->Click();
    ui::Free(f);
}

// Pre-sales by product: the product list (Enter adds, Enter in an empty box
// moves on), complete grouped by brand-less section, simplified totals.
TEST_F(PreVendasSelecao, ByProductFromTheMenu) {
    // Product P1 is sold 2 times here and 3 times in the next pre-sale, which gives the 5 looked
    // for in the simplified report. P2 is there to show the effect of the product list.
    PreVenda(201, 7101, 1, {{"P1", 2}, {"P2", 1}});
    PreVenda(202, 7102, 1, {{"P1", 3}});

    auto* menu = teste::NovoMenuPrincipal(RegistrarSelecoesPreVendas);
    menu->Item("PorProduto11")->Click();
    auto* f = ui::Screen().FindForm<TFormSEPreVendasProduto>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Pré-vendas por produto - Seleção");
    auto* caixa = f->frameProdutos->frameProduto->edProduto;
    caixa->SetText("P1");
    char32_t enter = U'\r';
    caixa->OnKeyPress(caixa, enter);
    EXPECT_EQ(f->frameProdutos->Count(), 1);
    // A key handler may change the key it is given, so Enter is set again before the second press.
    // The first press emptied the box, so this one has nothing to add.
    enter = U'\r';
    caixa->OnKeyPress(caixa, enter);
    EXPECT_EQ(f->frameProdutos->Count(), 1) << "an empty box adds nothing";
    f->chkAgruparSecao->SetChecked(true);
    f->chkAgruparSecao->OnClick(f->chkAgruparSecao);

    std::string t = Relatorio(*f->BtVisualizar, "PreVendasProduto1.pdf");
    for (const char* esperado : {"Seção: GERAL", "CAL HIDRATADA 20KG", "CLIENTE CARLOS", "CLIENTE DORA", "50,00"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    EXPECT_EQ(t.find("ARGAMASSA"), std::string::npos) << "not on the list\n" << t;

    // The list with P1 was cleared after the first report, so this one also covers ARGAMASSA.
    f->rgTipoRelatorio->SetItemIndex(1);
    t = Relatorio(*f->BtVisualizar, "PreVendasProduto2.pdf");
    EXPECT_NE(t.find("ARGAMASSA"), std::string::npos) << "no list: every product\n" << t;
    EXPECT_NE(t.find("CAL HIDRATADA 20KG UN 5"), std::string::npos) << "both pre-sales summed\n" << t;
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
// Stands apart from the other fixture, so the test builds the sales database itself and resets the
// global user at the end.
class PreVendasJanelas : public ui::qt::QtUiTest {};

TEST_F(PreVendasJanelas, Screenshots) {
    teste::TPastasTemporarias pastas;
    teste::BaseVendas();
    Usuario.Master = 1;
    for (ui::TForm* f : std::initializer_list<ui::TForm*>{ui::New<TFormSEPreVendas>(nullptr),
                                                          ui::New<TFormSEPreVendasProduto>(nullptr)}) {
        f->Show();
        // Lets the pending layout and paint events run before the window is measured and captured.
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << f->Name();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/" + f->Name() + ".png"));
        ui::Free(f);
    }
    LimparUsuario(Usuario);
}
#endif

}  // namespace
