/*
 * Opens each selection window from the menu, runs its report and searches the text extracted from
 * the resulting PDF, so that window, query and template are checked together. The fixture prepares
 * the database, the report templates and the menu; each test then saves a sale through the sale
 * module and patches by SQL the columns it needs. After a run the tests also look at the window
 * again, to see which choices were kept and where. With QUARV_TESTE_QT defined, a second class
 * shows the four windows and saves screenshots.
 */
#include "business/sales/SelecoesEntregasServicos.h"

#include <gtest/gtest.h>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/products/filtroProdutos.h"
#include "business/sales/VendasTeste.h"
#include "common/IniComum.h"
#include "common/UnitDados.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "framework/filtroVendedor.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ServicosPessoas.h"

using namespace quarv;
using quarv::teste::Erro;

namespace {

class SelecoesEntregas : public teste::VendasTeste {
protected:
    // The base SetUp comes first because the later steps use bd, which it must have made ready.
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarCadastrosPessoas();
        // The lambda captures the fixture, so the registration must not outlive it; TearDown
        // clears it.
        RegistrarBancoPrincipal([this] { return bd; });
        DMRelatorio().SetBancoDados(bd);
        // Templates are read from the source tree, so an edited XML is what the test prints.
        for (const char* nome : {"Entregas6", "Entregas5", "ServicosExecutados1", "AbatAcrescPeriodo1"})
            DMRelatorio().ImportarRelatorio(nome, nome, 0,
                                            std::string(QUARV_SOURCE_DIR) + "/business/sales/Relatorios/" + nome + ".xml");
        // The "update or insert ... matching" form lets this run on a database that already has
        // code 950. Deleting the stored settings makes the price base start from its default in
        // every test.
        teste::Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (950, "
                              "'TRANSPORTES LIGEIRO', 0) matching (CODIGO)",
                              "update or insert into TRANSPORTADORES (CODIGO) values (950) matching (CODIGO)",
                              "delete from CONFIGURACAO where NOME starting with 'relatorios.abatimentos'"});
        menu = teste::NovoMenuPrincipal(RegistrarSelecoesEntregasServicos);
    }
    void TearDown() override {
        // Cleared before the base tears down, so nobody can ask the lambda for a database that is
        // going away.
        RegistrarBancoPrincipal({});
        teste::VendasTeste::TearDown();
    }
    // Finds the window by its type after the click. A function that returns a value can't use
    // ASSERT_NE, so a missing window comes back as null and the caller has to stop the test
    // itself.
    template <class F>
    F* Abrir(const char* item) {
        menu->Item(item)->Click();
        auto* f = ui::Screen().FindForm<F>();
        EXPECT_NE(f, nullptr) << item;
        return f;
    }
    // The PDF's text of the report the button runs, its sample kept.
    std::string Relatorio(ui::TButton& botao, const std::string& amostra) {
        // Filled inside the modal handler; if no preview appears it stays empty and the function
        // returns an empty text.
        std::string pdf;
        // The expectation has to be in place before the click, because the preview runs modally
        // inside Click. The cast to a reference throws if some other window turns up.
        dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
            pdf = pastas.raiz + "/" + amostra;
            report::SavePdf(dynamic_cast<report::TFormVisualizaRelatorio&>(f).Relatorio(), pdf);
            f.SetModalResult(ui::mrOk);
        });
        botao.Click();
        if (pdf.empty()) return {};
        rtl::teste::GuardarAmostraArquivo("vendas", amostra, pdf);
        // The -raw option keeps the text in content stream order, without trying to rebuild the
        // page layout.
        EXPECT_EQ(os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode, 0);
        return rtl::ReadFileBytes(pdf + ".txt");
    }
    // Saves a sale through the real sale module and returns its number, which the tests need to
    // patch the rows. The type defaults to "V"; ExpectedDeliveries passes "O" to get a quotation.
    int Venda(int prazo, std::vector<std::pair<const char*, double>> itens, const char* tipo = "V") {
        NovaVenda(201, prazo, tipo);
        for (const auto& [produto, quant] : itens) NovoItem(produto, quant);
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsInteger();
    }
    teste::TPastasTemporarias pastas;
    TMenuPrincipal* menu = nullptr;
};

// Deliveries by carrier: a carrier's sale taken at the counter shows as
// delivered at the sale unless the box is cleared.
TEST_F(SelecoesEntregas, DeliveriesByCarrier) {
    const int n = Venda(1, {{"P1", 1}});
    // Patched after saving, since Venda has no argument for the carrier or the kind of delivery.
    teste::Executar(*bd, {"update VENDAS set TRANSPORTADOR = 950, TIPO_ENTREGA = 0 where NUMERO = " +
                          std::to_string(n)});
    auto* f = Abrir<TFormSelecaoEntregasTransportador>("Portransportador1");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Entregas por transportador - Seleção");
    EXPECT_EQ(f->cbSituacao->Text(), "(todos)");
    EXPECT_TRUE(f->chkMostrarEntregasNaVenda->Checked());
    std::string t = Relatorio(*f->BtVisualizar, "Entregas6.pdf");
    for (const char* esperado : {"Transportador: 00950 - TRANSPORTES LIGEIRO", "Entregue na venda", "CLIENTE CARLOS"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    // Same sale, box cleared: the carrier had no other delivery here, so its name must vanish from
    // the report.
    f->chkMostrarEntregasNaVenda->SetChecked(false);
    t = Relatorio(*f->BtVisualizar, "Entregas6-vazio.pdf");
    EXPECT_EQ(t.find("TRANSPORTES LIGEIRO"), std::string::npos) << t;
    ui::Free(f);
}

// Expected deliveries: at least one kind, the display boxes kept per user
// (not after a refused run), grouping by date combining with the others.
TEST_F(SelecoesEntregas, ExpectedDeliveries) {
    // One product and one service in the same quotation, so that clearing chkMostrarServicos later
    // has something to leave out.
    const int n = Venda(1, {{"P1", 2}, {"SERV", 1}}, "O");
    teste::Executar(*bd, {"update VENDAS set PREVISAO_ENTREGA = " + teste::DataSQL(rtl::IncDay(rtl::Date(), 3)) +
                          " where NUMERO = " + std::to_string(n)});
    auto* f = Abrir<TFormSelecaoPrevisaoEntregas>("Previsodeentregas1");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkPreVendas->Checked());
    EXPECT_FALSE(f->chkMostrarObservacoes->Checked());
    EXPECT_FALSE(f->chkMostrarPrazo->Checked());
    f->chkAgruparData->SetChecked(true);
    f->chkAgruparCliente->SetChecked(true);
    // The handler is called by hand after SetChecked, so the test does not depend on a change made
    // in code raising the click event.
    f->chkAgruparCliente->OnClick(f->chkAgruparCliente);
    f->chkAgruparProduto->SetChecked(true);
    f->chkAgruparProduto->OnClick(f->chkAgruparProduto);
    EXPECT_FALSE(f->chkAgruparCliente->Checked());
    EXPECT_TRUE(f->chkAgruparData->Checked()) << "by date goes with any other";

    for (ui::TCheckBox* c : {f->chkPreVendas, f->chkOrcamentos, f->chkAgendamentos}) c->SetChecked(false);
    EXPECT_EQ(Erro([&] { f->BtVisualizar->Click(); }), "Selecione ao menos um tipo de previsão de entregas");
    // The default passed is true, so a missing key and a stored true both pass; a stored false
    // would show that the refused run had written the boxes.
    EXPECT_TRUE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool(f->Name(), "PreVendas", true)) << "nothing stored";

    f->chkOrcamentos->SetChecked(true);
    f->chkMostrarServicos->SetChecked(false);
    std::string t = Relatorio(*f->BtVisualizar, "Entregas5.pdf");
    for (const char* esperado : {"Produto: P1 - CAL HIDRATADA 20KG", "Orçamento", "CLIENTE CARLOS"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    EXPECT_EQ(t.find("MAO DE OBRA"), std::string::npos) << "services left out\n" << t;
    rtl::TIniFile ini(ArquivoIniUsuario());
    // Here the same default works the other way: false can come only from a key that was really
    // written.
    EXPECT_FALSE(ini.ReadBool("FormSelecaoPrevisaoEntregas", "PreVendas", true));
    EXPECT_FALSE(ini.ReadBool("FormSelecaoPrevisaoEntregas", "chkMostrarServicos", true));
    // The box began ticked, so finding it clear shows that the stored value was read. The product
    // grouping is cleared too, which shows that groupings start afresh.
    EXPECT_FALSE(f->chkPreVendas->Checked()) << "the new selection reads the stored boxes";
    EXPECT_FALSE(f->chkAgruparProduto->Checked());
    ui::Free(f);
}

// Services performed by their executor.
TEST_F(SelecoesEntregas, ServicesPerformed) {
    const int n = Venda(1, {{"SERV", 2}, {"P2", 1}});
    // The executor and the commission are set on the service item alone; P2 stays as an ordinary
    // product that the report must leave out.
    teste::Executar(*bd, {"update ITVENDA set FUNCIONARIO = 101, COMISSAO = 10 where PRODUTO = 'SERV' and NUMERO = " +
                          std::to_string(n)});
    auto* f = Abrir<TFormServicosExecutadosSelecao>("Serviosexecutados1");
    ASSERT_NE(f, nullptr);
    f->chkMostrarPercentualComissao->SetChecked(true);
    const std::string t = Relatorio(*f->BtVisualizar, "ServicosExecutados1.pdf");
    for (const char* esperado : {"Executor: 00101 - VENDEDORA ANA", "MAO DE OBRA", "10,00"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    EXPECT_EQ(t.find("ARGAMASSA"), std::string::npos) << "not a service\n" << t;
    // The box was ticked before the run, so this shows the choice is dropped afterwards.
    EXPECT_FALSE(f->chkMostrarPercentualComissao->Checked());
    ui::Free(f);
}

// Price reductions and increases: the boxes that depend on others, the
// refused increase on the sale price, the price base kept for everyone.
TEST_F(SelecoesEntregas, ReductionsAndIncreases) {
    const int n = Venda(1, {{"P2", 2}, {"P1", 1}});
    // P2 goes from 50 to 45, a reduction of 10 percent, and over 2 units that makes 10.00. P1 gets
    // equal original and sale prices, so it has no difference to list.
    teste::Executar(*bd, {"update ITVENDA set VALORUNIT = 45, VALORTOTAL = 90, VALORORIG = 50, VALORNORMAL = 50 "
                          "where PRODUTO = 'P2' and NUMERO = " + std::to_string(n),
                          "update ITVENDA set VALORORIG = VALORUNIT, VALORNORMAL = VALORUNIT where PRODUTO = 'P1' and "
                          "NUMERO = " + std::to_string(n)});
    auto* f = Abrir<TFormAbatimentosAcrescimosSelecao>("Abatimentosacrscimos1");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkSimplificadoProduto->Enabled());
    f->chkAgruparProduto->SetChecked(true);
    f->chkAgruparProduto->OnClick(f->chkAgruparProduto);
    EXPECT_TRUE(f->chkSimplificadoProduto->Enabled());
    f->chkSimplificadoProduto->SetChecked(true);
    f->chkAgruparCliente->SetChecked(true);
    f->chkAgruparCliente->OnClick(f->chkAgruparCliente);
    EXPECT_FALSE(f->chkAgruparProduto->Checked());
    EXPECT_FALSE(f->chkSimplificadoProduto->Enabled());
    EXPECT_FALSE(f->chkSimplificadoProduto->Checked()) << "unticked when it goes off";
    EXPECT_FALSE(f->chkUsarPrecoAtual->Enabled());

    // Index 2 means increases alone, and the base is still the default, so the run must be
    // refused.
    f->cbPercentualTipo->SetItemIndex(2);
    EXPECT_EQ(Erro([&] { f->BtVisualizar->Click(); }),
              "Para mostrar apenas acréscimos selecione o preço base 'Preço de tabela'");
    f->cbPercentualTipo->SetItemIndex(1);
    f->cbPrecoBase->SetItemIndex(1);
    // Changing the base by code is followed by its handler, which is what enables
    // chkUsarPrecoAtual.
    f->cbPrecoBase->OnChange(f->cbPrecoBase);
    EXPECT_TRUE(f->chkUsarPrecoAtual->Enabled());
    const std::string t = Relatorio(*f->BtVisualizar, "AbatAcrescPeriodo1.pdf");
    for (const char* esperado : {"Cliente: CLIENTE CARLOS", "ARGAMASSA", "-10,0", "-10,00"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    EXPECT_EQ(t.find("CAL HIDRATADA"), std::string::npos) << "sold at its price\n" << t;
    // The index of the base goes to the CONFIGURACAO table, not the user's INI, so other users get
    // it too.
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = "
                    "'relatorios.abatimentos_acrescimos_periodo.preco_base'"),
              "1");
    EXPECT_EQ(f->cbPrecoBase->ItemIndex(), 1) << "read back by the new selection";
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
// Does not derive from the fixture above, so it prepares its own folders and database.
class SelecoesEntregasJanelas : public ui::qt::QtUiTest {};

TEST_F(SelecoesEntregasJanelas, Screenshots) {
    teste::TPastasTemporarias pastas;
    teste::BaseVendas();
    // Usuario is global: it is set before the windows are built and cleared at the end, so that
    // later tests don't inherit a master user.
    Usuario.Master = 1;
    // The list is built before the loop starts, so the four windows exist together and are freed
    // one by one.
    for (ui::TForm* f : std::initializer_list<ui::TForm*>{
             ui::New<TFormSelecaoEntregasTransportador>(nullptr), ui::New<TFormSelecaoPrevisaoEntregas>(nullptr),
             ui::New<TFormServicosExecutadosSelecao>(nullptr), ui::New<TFormAbatimentosAcrescimosSelecao>(nullptr)}) {
        f->Show();
        // Lets pending layout and paint events run before the window is measured and captured.
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << f->Name();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/" + f->Name() + ".png"));
        ui::Free(f);
    }
    LimparUsuario(Usuario);
}
#endif

}  // namespace
