/*
 * Tests the printing of sale, client and service contracts from end to end, on a test database
 * with real sales and INI files. The fixture replaces the text-page output with a lambda that
 * keeps titles and text in its own fields, so a text contract can be read back without a printer
 * or a window. Graphic contracts bypass that lambda: a modal expectation set before the call
 * receives the preview, and two tests save it as a PDF and search the text extracted from it.
 * Tests reach the printing directly, through the quick print's document object, through the
 * selection window and through the people register. Settings and stored texts outlive a single
 * call, so set-up and tear-down clear them around each fixture test.
 */
#include "business/sales/ImpressaoContrato.h"

#include <gtest/gtest.h>

#ifdef QUARV_TESTE_QT
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/sales/UnitImprimeComp.h"
#include "business/sales/UnitSEContrato.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasTeste.h"
#include "business/sales/filtroPedido.h"
#include "common/IniComum.h"
#include "common/UnitDados.h"
#include "framework/InterfacesVendas.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCliente.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"

using namespace quarv;
using quarv::teste::Erro;

namespace {

// The fixture owns what the registered output writes to. Its lambdas hold a pointer to this
// object, so they must be unregistered before it is destroyed.
class Contrato : public teste::VendasTeste {
protected:
    // The base set-up comes first because the statements below already use bd.
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        // Clearing both tables gives each test a known start: without a stored text the client
        // contract is refused, and without a stored title the default one has to be written again.
        teste::Executar(*bd, {"delete from TEXTOS where TIPO = 2",
                              "delete from CONFIGURACAO where NOME starting with 'formularios.contrato.'"});
        // Titles accumulate, one per document, with "imprimir " in front when the document was
        // printed rather than previewed. The text is overwritten, so it belongs to the last
        // document only and stays as it was when a call prints nothing.
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& titulo, bool visualizar) {
            saidas.push_back(visualizar ? titulo : "imprimir " + titulo);
            texto = p.Texto();
            paginas = p.Paginas();
        }});
    }
    // Undoes the registrations while the fixture is still alive, and deletes the texts before the
    // base tear-down, since bd is needed for that.
    void TearDown() override {
        RegistrarServicosVendas(nullptr);
        RegistrarSaidaPaginaTexto({});
        RegistrarBancoPrincipal({});
        teste::Executar(*bd, {"delete from TEXTOS where TIPO = 2"});
        teste::VendasTeste::TearDown();
    }
    // Saves a sale to client 201 with three units of P1 under the given payment term and order
    // type, and returns its stored number. A failed save is reported but does not stop the test,
    // so the number is then not to be relied on.
    int Venda(int prazo, const char* tipo = "V") {
        NovaVenda(201, prazo, tipo);
        NovoItem("P1", 3);
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsInteger();
    }
    // The contract's text pages, joined without the line breaks the page
    // width made.
    std::string Corrido() const {
        // Line breaks become spaces first and runs of spaces are then reduced to one: "saldo\r\n
        // será" ends as "saldo será". A phrase is thus found wherever the page wrapped it. Working
        // byte by byte is harmless to UTF-8 accents, whose bytes never equal a space or a line
        // break.
        std::string r;
        for (char c : texto) r += c == '\n' || c == '\r' ? ' ' : c;
        std::string s;
        for (char c : r)
            if (!(c == ' ' && !s.empty() && s.back() == ' ')) s += c;
        return s;
    }
    teste::TPastasTemporarias pastas;
    // Its size is the measure of whether a call printed text pages: an unchanged count means none
    // came out.
    std::vector<std::string> saidas;
    std::string texto;
    int paginas = 0;
};

// A term sale's built-in contract: the parties, the total in words, the
// instalments with their documents, a down payment when there is one; a
// cash sale has no balance paragraph. The text pages are 160 columns wide.
TEST_F(Contrato, TheBuiltInTextOfASale) {
    // Term 2 yields the three instalments that the balance paragraph is expected to name.
    const int n = Venda(2);
    ImprimirContrato(tcContratoPedido, 0, n, true, icContratoMatricial, bd);
    ASSERT_EQ(saidas, std::vector<std::string>{"Contrato"});
    // Searched in the raw text, because Corrido would reduce the three spaces between the
    // spaced-out words to one and the title would not match.
    EXPECT_NE(texto.find("C O N T R A T O   D E   C O M P R A"), std::string::npos) << "the title in double width";
    const std::string t = Corrido();
    for (const char* esperado : {"CLIENTE CARLOS", "11144477735",
                                 "RESERVA DE DOMÍNIO", "Não houve pagamento de entrada",
                                 "O saldo será pago em 3 prestações", "CLÁUSULA OITAVA"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << texto;
    // The expected words are computed from the stored total, so the check follows the test prices
    // instead of repeating a fixed amount.
    EXPECT_NE(t.find(rtl::Format("%s", {ValorPorExtenso(Numero("select TOTALGERAL from VENDAS where NUMERO = " +
                                                                std::to_string(n)))})),
              std::string::npos)
        << texto;
    for (const std::string& linha : rtl::SplitString(texto, "\n")) {
        size_t colunas = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are
        // skipped. "Ó" is C3 93 and counts as one column, so accented lines are not measured too
        // long.
        for (unsigned char c : linha) colunas += (c & 0xC0) != 0x80;
        EXPECT_LE(colunas, 160u) << linha;
    }
    EXPECT_EQ(TituloDocumentoContrato(tcContratoPedido, bd), "CONTRATO DE COMPRA E VENDA COM RESERVA DE DOMÍNIO");
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'formularios.contrato.1.titulo'"),
              "CONTRATO DE COMPRA E VENDA COM RESERVA DE DOMÍNIO")
        << "the default title is stored for the user to change";
    rtl::teste::GuardarAmostra("vendas", "contrato-pedido.txt", texto);

    // The down payment is added straight to the database after the sale was saved, and the same
    // sale is printed again: 100 must appear both as "100,00" and in words.
    teste::Executar(*bd, {"insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO) values (" +
                          std::to_string(n) + ", 1, 'EN', 100)"});
    ImprimirContrato(tcContratoPedido, 0, n, false, icContratoMatricial, bd);
    EXPECT_NE(Corrido().find("Uma entrada de R$ 100,00 (CEM REAIS)"), std::string::npos) << texto;
    EXPECT_EQ(saidas.back(), "imprimir Contrato");

    // The text left by the previous print contains the balance paragraph, so its absence also
    // proves that a new document arrived. The second clause shows that only that paragraph was
    // dropped.
    const int avista = Venda(1);
    ImprimirContrato(tcContratoPedido, 0, avista, true, icContratoMatricial, bd);
    EXPECT_EQ(Corrido().find("O saldo será pago"), std::string::npos) << texto;
    EXPECT_NE(Corrido().find("CLÁUSULA SEGUNDA"), std::string::npos) << texto;
}

// The standard texts: markers filled from the client; a client contract or a
// service contract without its text is refused; a missing client, sale or
// service order prints nothing, and a sale is no service order.
TEST_F(Contrato, StandardTextsAndWhatIsRefused) {
    EXPECT_EQ(Erro([&] { ImprimirContrato(tcContratoCliente, 201, 0, true, icContratoMatricial, bd); }),
              "Contrato por Cliente não está definido");
    // The line break is joined in with ascii_char, so the stored text really has two lines and the
    // print must keep both.
    teste::Executar(*bd, {"insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO) values (gen_id(GEN_TEXTOS_CODIGO, 1), 2, "
                          "'Contrato por Cliente', 'Eu, <<Contrato:NOME_CLIENTE>>, CPF <<Contrato:CPFCNPJ_CLIENTE>>, aceito.' || "
                          "ascii_char(13) || ascii_char(10) || 'Segunda linha')"});
    ImprimirContrato(tcContratoCliente, 201, 0, true, icContratoMatricial, bd);
    ASSERT_EQ(saidas.size(), 1u);
    EXPECT_NE(texto.find("Eu, CLIENTE CARLOS, CPF 11144477735, aceito."), std::string::npos) << texto;
    EXPECT_NE(texto.find("Segunda linha"), std::string::npos) << texto;

    // The client text exists by now, so a missing client is met without an error and only the
    // unchanged count tells the outcome.
    ImprimirContrato(tcContratoCliente, 99999, 0, true, icContratoMatricial, bd);
    ImprimirContrato(tcContratoPedido, 0, 99999, true, icContratoMatricial, bd);
    const int venda = Venda(2);
    // No service text is stored, yet no error is raised here: an order that is not a service order
    // ends the call before the missing text matters. The "S" order below does reach that refusal.
    ImprimirContrato(tcContratoServico, 0, venda, true, icContratoMatricial, bd);
    EXPECT_EQ(saidas.size(), 1u) << "nothing to print";

    const int os = Venda(1, "S");
    EXPECT_EQ(Erro([&] { ImprimirContratoDaVenda(os, icContratoMatricial, true, bd); }),
              "Contrato de prestação de serviços não está definido");
    // The same function chooses the contract by the type of the order: the "S" order asked for the
    // service text, this one takes the built-in sale contract.
    ImprimirContratoDaVenda(venda, icContratoMatricial, true, bd);
    ASSERT_EQ(saidas.size(), 2u) << "a sale prints the sale contract";
    EXPECT_NE(texto.find("CLÁUSULA PRIMEIRA"), std::string::npos);
}

// The graphic contract: the report with the title and the paragraphs, its
// preview on the whole page, the PDF's text.
TEST_F(Contrato, TheGraphicContract) {
    const int n = Venda(2);
    TDMRelatorio& r = DMRelatorio();
    // The report module must point at the test database before the template is imported from the
    // source tree.
    r.SetBancoDados(bd);
    r.ImportarRelatorio("Contrato1", "Contrato1", 0,
                        std::string(QUARV_SOURCE_DIR) + "/business/sales/Relatorios/Contrato1.xml");
    std::string pdf;
    // The expectation has to be set before printing, since the preview is modal and the handler
    // runs inside that call. The PDF is saved there, while the window still exists, and the modal
    // result then closes it.
    dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
        // Casting to a reference throws if another window appears, so a wrong form cannot pass
        // unnoticed.
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        EXPECT_TRUE(previa.PaginaInteiraAoMostrar);
        pdf = pastas.raiz + "/Contrato1.pdf";
        report::SavePdf(previa.Relatorio(), pdf);
        f.SetModalResult(ui::mrOk);
    });
    ImprimirContrato(tcContratoPedido, 0, n, true, icContratoGrafico, bd);
    // The path is filled only by the handler, so an empty one means that the preview never came
    // up.
    ASSERT_FALSE(pdf.empty());
    rtl::teste::GuardarAmostraArquivo("vendas", "Contrato1.pdf", pdf);
    // Needs the pdftotext program on the machine running the tests. Its text file is written
    // beside the PDF in the temporary folder.
    ASSERT_EQ(os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode, 0);
    const std::string saida = rtl::ReadFileBytes(pdf + ".txt");
    for (const char* esperado : {"CONTRATO DE COMPRA E VENDA COM RESERVA DE DOMÍNIO", "CLIENTE CARLOS",
                                 "CLÁUSULA PRIMEIRA", "CLÁUSULA OITAVA"})
        EXPECT_NE(saida.find(esperado), std::string::npos) << esperado << "\n" << saida;
    EXPECT_TRUE(saidas.empty()) << "no text pages";
}

// After a sale the quick print's contract prints the sale's contract while
// its mark is set, in the print type of the user's "Contrato" section: text
// pages, or the report's preview.
TEST_F(Contrato, AfterASaleFromTheQuickPrint) {
    const int n = Venda(2);
    // Registered before the document object is asked for by name; the tear-down removes the
    // registration.
    RegistrarServicosVendasModulo();
    auto contrato = CriarDocumentoVenda("Imprimir contrato", 2);
    ASSERT_EQ(contrato->NomeClasse(), "TContrato");
    contrato->SetImprimir(false);
    contrato->Imprimir(n, true);
    EXPECT_TRUE(saidas.empty());
    contrato->SetImprimir(true);
    contrato->Imprimir(n, true);
    ASSERT_EQ(saidas, std::vector<std::string>{"Contrato"});
    EXPECT_NE(Corrido().find("O saldo será pago em 3 prestações"), std::string::npos) << texto;
    // The default is false, so true can only come from the mark having been stored under the
    // document's class name.
    EXPECT_TRUE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("Comprovante", "TContrato", false));

    {
        // The block closes the INI before the next print. The contract object was created earlier
        // and still changes to the report, so the print type is not fixed at its creation.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("Contrato", "TipoImpressao", icContratoGrafico);
        ini.UpdateFile();
    }
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(bd);
    r.ImportarRelatorio("Contrato1", "Contrato1", 0,
                        std::string(QUARV_SOURCE_DIR) + "/business/sales/Relatorios/Contrato1.xml");
    bool previa = false;
    dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
        previa = dynamic_cast<report::TFormVisualizaRelatorio*>(&f) != nullptr;
        f.SetModalResult(ui::mrOk);
    });
    contrato->Imprimir(n, true);
    EXPECT_TRUE(previa);
    // The one entry is from the first text print; the graphic print added nothing.
    EXPECT_EQ(saidas.size(), 1u) << "no text pages";
}

// The selection window from the menu: the kind and the printing from the
// user's INI, the boxes the kind uses, an order that is not there refused,
// the choices kept.
TEST_F(Contrato, TheSelectionWindowFromTheMenu) {
    const int n = Venda(2);
    {
        // Only the common INI gets the contract kind, so the window can show it only by falling
        // back from the user's settings.
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteInteger("Contrato", "TipoContrato", tcContratoCliente);
        ini.UpdateFile();
    }
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTela<TFormSEContrato>("Contrato1"); });
    menu->Item("Contrato1")->Click();
    auto* f = ui::Screen().FindForm<TFormSEContrato>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Contrato - Seleção");
    EXPECT_EQ(f->cbContrato->ItemIndex(), tcContratoCliente) << "the common INI when the user has none";
    EXPECT_EQ(f->cbTipoImpressao->ItemIndex(), icContratoMatricial);
    EXPECT_TRUE(f->FrameCliente->Enabled());
    EXPECT_FALSE(f->frameFiltroPedido->Enabled());

    f->cbContrato->SetItemIndex(tcContratoPedido);
    // The handler is called by hand after the index is set in code, so the boxes are switched
    // whether or not setting the index fires the event.
    f->cbContrato->OnChange(f->cbContrato);
    EXPECT_FALSE(f->FrameCliente->Enabled());
    EXPECT_TRUE(f->frameFiltroPedido->Enabled());
    f->frameFiltroPedido->SetNumero(999999);
    // Registered before the click that raises it. The window stays open after the refusal, and the
    // next lines correct the number and print from it.
    dialogs->ExpectMessage("Pedido 999999 não localizado", ui::mrOk);
    f->BtVisualizar->Click();
    EXPECT_TRUE(saidas.empty());
    f->frameFiltroPedido->SetNumero(n);
    f->BtVisualizar->Click();
    ASSERT_EQ(saidas, std::vector<std::string>{"Contrato"});
    EXPECT_NE(Corrido().find("O saldo será pago em 3 prestações"), std::string::npos) << texto;
    // Opened after printing so that it reads what the window saved. The default of -1 makes a key
    // that was not stored fail the comparison.
    rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_EQ(ini.ReadInteger("Contrato", "TipoContrato", -1), tcContratoPedido);
    EXPECT_EQ(ini.ReadInteger("Contrato", "TipoImpressao", -1), icContratoMatricial);
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
class ContratoJanela : public ui::qt::QtUiTest {};

TEST_F(ContratoJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    teste::BaseVendas();
    auto* f = ui::New<TFormSEContrato>(nullptr);
    f->NovaSelecao();
    f->Show();
    // Lets the pending window messages run before the layout is checked and the picture taken.
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormSEContrato.png"));
    ui::Free(f);
}
#endif

}  // namespace

namespace {

// "&Contrato do Cliente..." of the people register prints the current
// client's contract in the print kind of the machine-wide "Contrato"
// section: the report, previewed, with the client's name.
TEST_F(Contrato, TheClientContractFromThePeopleRegister) {
    RegistrarServicosVendasModulo();
    teste::Executar(*bd, {"insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO) values (gen_id(GEN_TEXTOS_CODIGO, 1), 2, "
                          "'Contrato por Cliente', 'Eu, <<Contrato:NOME_CLIENTE>>, compro com reserva.')"});
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(bd);
    r.ImportarRelatorio("Contrato1", "Contrato1", 0,
                        std::string(QUARV_SOURCE_DIR) + "/business/sales/Relatorios/Contrato1.xml");
    {
        // The user's own print type would take precedence, so it is removed for the machine-wide
        // value to be the one used.
        rtl::TIniFile usuario(ArquivoIniUsuario());
        usuario.DeleteKey("Contrato", "TipoImpressao");
        TIniComum comum;
        comum.WriteInteger("Contrato", "TipoImpressao", icContratoGrafico);
    }
    auto* pessoas = ui::New<TDMContatos>(nullptr, bd);
    auto* janela = ui::New<TFormContatos>(nullptr, pessoas, false);
    janela->Show();
    // Makes client 201 the current record, which is the one the menu item prints.
    ASSERT_TRUE(pessoas->Localizar("CODIGO", "201", 0, false));
    ASSERT_TRUE(janela->miContratoCliente->Enabled());
    std::string pdf;
    dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        pdf = pastas.raiz + "/ContratoCliente.pdf";
        report::SavePdf(previa.Relatorio(), pdf);
        f.SetModalResult(ui::mrOk);
    });
    janela->miContratoCliente->Click();
    // The window goes first because it was built on the data module.
    ui::Free(janela);
    ui::Free(pessoas);
    // The machine-wide key is removed before the assertions that can end the test early, so a
    // failure there does not leave the graphic type set for later tests.
    TIniComum().DeleteKey("Contrato", "TipoImpressao");
    ASSERT_FALSE(pdf.empty());
    rtl::teste::GuardarAmostraArquivo("vendas", "ContratoCliente.pdf", pdf);
    ASSERT_EQ(os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode, 0);
    const std::string saida = rtl::ReadFileBytes(pdf + ".txt");
    for (const char* esperado : {"CONTRATO DE COMPRA E VENDA COM RESERVA DE DOMÍNIO", "Eu, CLIENTE CARLOS, compro"})
        EXPECT_NE(saida.find(esperado), std::string::npos) << esperado << "\n" << saida;
    EXPECT_TRUE(saidas.empty()) << "no text pages";
}

}  // namespace
