/*
 * Runs an older banded layout from its query to the preview, the spooler, the e-mail and a test
 * print server, and checks what arrives at each. The fixture hands out a sales layout over the
 * test database, with its prints caught by a fake spooler. Dialogs are scripted: a test queues the
 * expected inputs, messages and modal windows first, and only then makes the call or click that
 * opens them, because that call does not return until they are answered. Layouts and previews
 * created with a null owner are freed by the test itself.
 */
#include "framework/UnitMRelatorio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/Parametro.h"
#include "framework/SelecaoTeste.h"
#include "framework/UnitMSelecRel.h"
#include "framework/UnitVisualizaRelatorio.h"
#include "platform/net/testing/ServidorIpp.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv;

namespace {

// An older layout of the test: the sales of a period.
class TFormRelVendasLayout : public TFormMRelatorio {
public:
    // Passes the test database explicitly, because a null connection would make the queries use
    // the main one.
    explicit TFormRelVendasLayout(ui::TComponent* owner) : TFormMRelatorio(owner, &teste::BaseSelecao()) {
        SetName("FormRelVendasLayout");
        // The slash, colon and blanks matter: the e-mail test checks how they are replaced in the
        // attachment's name, and the print test that the job keeps them.
        SetTitulo("Vendas 03/2026: resumo");
        // Both ends of the period are included by between, and the fixed order by ID keeps the
        // printed text and the stripes the same from run to run.
        QyRelatorio.SQL().SetText(
            "select ID, DATA, CLIENTE, VALOR from TESTE_VENDAS where DATA between :DATA_INICIAL and :DATA_FINAL "
            "order by ID");
        ColumnHeaderBand1 = {6, "<text left=\"0\" top=\"0\" width=\"100\" height=\"5\" bold=\"1\">Cliente</text>"};
        DetailBand1 = {5,
                       "<text left=\"0\" top=\"0\" width=\"100\" height=\"5\">[QyRelatorio.CLIENTE]</text>"
                       "<text left=\"100\" top=\"0\" width=\"40\" height=\"5\" align=\"right\" mask=\"#,##0.00\">"
                       "[QyRelatorio.VALOR]</text>"};
        // The sum runs over the rows the query returned, so a sale outside the period must not
        // reach it.
        SummaryBand1 = {6, "<text left=\"0\" top=\"0\" width=\"140\" height=\"5\" mask=\"#,##0.00\">"
                           "Total: [SUM(QyRelatorio.VALOR)]</text>"};
    }
};

rtl::TDateTime Dia(int a, int m, int d) { return rtl::EncodeDate(a, m, d); }

class RelatorioAntigo : public teste::TTesteSelecao {
protected:
    // Removes the settings that tests here write, so that one test's account or paper choice does
    // not leak into the next. A leftover relatorios.converter_papel_para_carta of 0, for example,
    // would turn the expected default of letter paper into A4.
    void SetUp() override {
        teste::TTesteSelecao::SetUp();
        teste::ExecutarSQL(teste::BaseSelecao(), {"delete from CONFIGURACAO where NOME starting with 'email.' or "
                                                  "NOME starting with 'relatorios.'"});
    }
    // Returns a layout ready to run for the period, both days included. It has no owner, so the
    // caller must release it with ui::Free.
    TFormRelVendasLayout* Layout(rtl::TDateTime inicio, rtl::TDateTime fim) {
        auto* r = ui::New<TFormRelVendasLayout>(nullptr);
        r->SetParamValor("DATA_INICIAL", db::TFieldType::ftDate, rtl::Variant::FromDate(inicio));
        r->SetParamValor("DATA_FINAL", db::TFieldType::ftDate, rtl::Variant::FromDate(fim));
        r->Spooler = &spooler;
        return r;
    }
    // E-mail account 2 on the fake server, without a stored password.
    void ContaDois(int porta) {
        // Needs the fake server to exist already, since its port is stored here. As no password is
        // written, sending has to ask for "Senha do SMTP", which the tests answer.
        db::TIBDatabase* bd = &teste::BaseSelecao();
        GravarConfiguracao("email.conta_unica", TipoConfigBooleano, rtl::Variant(0), bd);
        GravarConfiguracao("email.smtp.2.servername", TipoConfigTexto, rtl::Variant("127.0.0.1"), bd);
        GravarConfiguracao("email.smtp.2.port", TipoConfigInteiro, rtl::Variant(porta), bd);
        GravarConfiguracao("email.smtp.2.username", TipoConfigTexto, rtl::Variant("conta2"), bd);
        GravarConfiguracao("email.smtp.2.email", TipoConfigTexto, rtl::Variant("conta2@teste.com.br"), bd);
    }
};

// A selection screen that runs the older layout.
class TFormSelLayoutTeste : public TFormMSelecRel {
public:
    explicit TFormSelLayoutTeste(ui::TComponent* owner) : TFormMSelecRel(owner) { SetName("FormSelLayoutTeste"); }
    // Must be set before a button is clicked: left null, the layout would print to the system's
    // spooler.
    teste::TSpoolerGuardado* spooler = nullptr;
    // Creates the layout for one run and frees it on both ways out. The inherited method comes
    // last, so the orientation is saved and the selection reset only after a run that did not
    // throw.
    void VisualizaImprime(ui::TObject* Sender) override {
        auto* r = ui::New<TFormRelVendasLayout>(nullptr);
        r->SetParamValor("DATA_INICIAL", db::TFieldType::ftDate, rtl::Variant::FromDate(Dia(2026, 3, 1)));
        r->SetParamValor("DATA_FINAL", db::TFieldType::ftDate, rtl::Variant::FromDate(Dia(2026, 3, 31)));
        r->Spooler = spooler;
        try {
            // The flag comes from the button that was clicked: true opens the preview, false
            // prints. Both buttons stay disabled while this runs.
            ExecutarRelatorio(Sender, [r](bool visualizar) { r->Executar(visualizar); });
        } catch (...) {
            // The layout is a plain pointer, so without this an exception from the run would leak
            // it.
            ui::Free(r);
            throw;
        }
        ui::Free(r);
        TFormMSelecRel::VisualizaImprime(Sender);
    }
};

// Follows one selection screen through both buttons: preview with an e-mail sent from inside it,
// then a direct print.
TEST_F(RelatorioAntigo, SelecaoVisualizaEEnviaPelaContaDois) {
    net::teste::TServidorSmtpTeste servidor({net::teste::TModoTlsSmtp::StartTls, "conta2", "pw2"});
    ContaDois(servidor.Porta());
    auto* f = AbrirFormulario<TFormSelLayoutTeste>();
    f->spooler = &spooler;
    // This handler runs inside the later click on BtVisualizar, while the preview is open. The
    // e-mail button pressed in it consumes the inputs and the confirmation queued after this
    // block.
    dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& janela) {
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(janela);
        ASSERT_EQ(previa.Relatorio().Pages.size(), 1u);
        EXPECT_FALSE(previa.sePageCounter->Enabled());   // one page: no navigation
        EXPECT_FALSE(previa.sbFirst->Enabled());
        EXPECT_FALSE(previa.sbLast->Enabled());
        EXPECT_TRUE(previa.btImprime->Enabled());
        report::SavePng(previa.Relatorio().Pages.at(0), rtl::teste::PastaAmostras("relatorios") + "/RelatorioAntigo.png");
        // The extracted text comes without blanks, which is why the expected strings below are run
        // together, as in "EMPRESADOTESTE".
        const std::string texto = teste::TextoDoPdf(report::RenderPdf(previa.Relatorio()), pasta);
        EXPECT_NE(texto.find("Vendas03/2026:resumo"), std::string::npos) << texto;
        EXPECT_NE(texto.find("EMPRESADOTESTE"), std::string::npos);
        EXPECT_NE(texto.find("FolhaNº:1"), std::string::npos);
        EXPECT_NE(texto.find("QUARVERP1.2.3::"), std::string::npos);
        // Client and value are separate objects of the detail band; being on the same line of the
        // page, they come out side by side.
        EXPECT_NE(texto.find("BETAINDÚSTRIA80,50"), std::string::npos);
        // The April sale of 999,99 is left out of the total as well as out of the rows.
        EXPECT_NE(texto.find("Total:1.740,75"), std::string::npos);
        EXPECT_EQ(texto.find("999,99"), std::string::npos);   // April
        previa.sbEmail->Click();
        previa.btFecha->Click();
    });
    dialogs->ExpectInput("Informe o e-mail dos destinatários", std::string("ana@cliente.com.br; bia@cliente.com.br"));
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectInput("Senha do SMTP", std::string("pw2"));
    f->BtVisualizar->Click();
    // The preview's handler has finished by now, so the message must already have been delivered.
    auto recebidos = servidor.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].Usuario, "conta2");
    EXPECT_EQ(recebidos[0].De, "conta2@teste.com.br");
    // The typed list is split at the semicolon and the blank after it dropped; one message carries
    // both recipients.
    EXPECT_EQ(recebidos[0].Para, (std::vector<std::string>{"ana@cliente.com.br", "bia@cliente.com.br"}));
    // The title's "/", ":" and blanks become "_" in the attachment's name.
    EXPECT_NE(recebidos[0].Dados.find("Vendas_03_2026__resumo.pdf"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find("application/pdf"), std::string::npos);

    // No modal window is queued here, so this click must go straight to the spooler. It also shows
    // that the buttons were enabled again after the preview.
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    EXPECT_EQ(spooler.trabalhos[0].Title, "Vendas 03/2026: resumo");
    f->Close();
}

// An empty password gives false and a malformed address an exception; in both cases the server
// must not even be contacted.
TEST_F(RelatorioAntigo, SemSenhaOuComEnderecoInvalidoNadaEhEnviado) {
    net::teste::TServidorSmtpTeste servidor({net::teste::TModoTlsSmtp::StartTls, "conta2", "pw2"});
    ContaDois(servidor.Porta());
    report::TPreparedReport r;
    r.Title = "T";
    // One blank page is enough, as the sending is stopped before the document matters.
    r.Pages.resize(1);
    dialogs->ExpectInput("Informe o e-mail dos destinatários", std::string("ana@cliente.com.br"));
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectInput("Senha do SMTP", std::string(""));
    EXPECT_FALSE(EnviarVisualizacaoPorEmail(r, &teste::BaseSelecao()));
    // No confirmation is queued this time: the bad address must be refused before the question.
    // One bad entry rejects the whole list, although the first address is good.
    dialogs->ExpectInput("Informe o e-mail dos destinatários", std::string("ana@cliente.com.br; bia@"));
    try {
        EnviarVisualizacaoPorEmail(r, &teste::BaseSelecao());
        // Reached only when nothing was thrown. FAIL returns from the test instead of throwing, so
        // the catch below cannot hide it.
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "E-mail 'bia@' inválido");
    }
    EXPECT_EQ(servidor.Conexoes(), 0);
}

// The period has no sales, so the error box must appear for preview and print alike and leave the
// spooler empty.
TEST_F(RelatorioAntigo, VazioAvisaOuImprimeQuandoIgnorado) {
    auto* r = Layout(Dia(2025, 1, 1), Dia(2025, 1, 31));
    dialogs->ExpectMessage("Nenhum registro selecionado.", ui::mrOk, ui::mtError);
    r->Executar(true);
    dialogs->ExpectMessage("Nenhum registro selecionado.", ui::mrOk, ui::mtError);
    r->Executar(false);
    EXPECT_TRUE(spooler.trabalhos.empty());
    // With IgnorarVazio set, the report prints without rows and without the message.
    r->Executar(false, true);
    EXPECT_EQ(spooler.trabalhos.size(), 1u);
    // The same layout run again with other parameters reads them.
    r->SetParamValor("DATA_FINAL", db::TFieldType::ftDate, rtl::Variant::FromDate(Dia(2026, 12, 31)));
    // The start is still 1 January 2025, so the period now takes in the sales of 2026. Printing
    // without the message proves that the query was opened again with the new value.
    r->Executar(false);
    EXPECT_EQ(spooler.trabalhos.size(), 2u);
    ui::Free(r);
}

// Page sizes are kept in tenths of a millimetre but set and rendered in millimetres: a margin of
// 150 is 15 mm.
TEST_F(RelatorioAntigo, PapelCartaPorPadraoEConfiguracoesDePagina) {
    auto* r = Layout(Dia(2026, 3, 1), Dia(2026, 3, 31));
    EXPECT_EQ(r->Pagina().Papel, tpCarta);
    EXPECT_EQ(r->Pagina().MargemDireita, 150);
    EXPECT_EQ(r->Pagina().MargemEsquerda, 100);
    auto paginas = r->Preparar();
    EXPECT_NEAR(paginas->Pages.at(0).Width, 215.9, 0.01);
    ui::Free(r);

    // Written before the next layout is created, because the paper and margins are already settled
    // when Layout returns.
    GravarConfiguracao("relatorios.converter_papel_para_carta", TipoConfigBooleano, rtl::Variant(0),
                       &teste::BaseSelecao());
    r = Layout(Dia(2026, 3, 1), Dia(2026, 3, 31));
    EXPECT_EQ(r->Pagina().Papel, tpA4);
    EXPECT_EQ(r->Pagina().MargemDireita, 100);
    int alteracoes = 0;
    // Counts one call for each of the three setters below.
    r->FOnAlterarPagina = [&](TFormMRelatorio&) { ++alteracoes; };
    r->SetOrientacao(orPaisagem);
    r->SetMargemEsquerda(20);
    // A fraction survives the conversion: 5.5 mm is stored as 55.
    r->SetMargemDireita(5.5);
    EXPECT_EQ(alteracoes, 3);
    EXPECT_EQ(r->GetOrientacao(), orPaisagem);
    EXPECT_EQ(r->Pagina().MargemDireita, 55);
    paginas = r->Preparar();
    // Landscape swaps the sides of A4, from 210 x 297 to 297 x 210.
    EXPECT_NEAR(paginas->Pages.at(0).Width, 297, 0.01);
    EXPECT_NEAR(paginas->Pages.at(0).Height, 210, 0.01);
    ui::Free(r);
}

TEST_F(RelatorioAntigo, LinhasZebradasComecamBrancas) {
    auto* r = Layout(Dia(2026, 3, 1), Dia(2026, 3, 31));
    // Prepares the report again on each call and collects the colours of the filled rectangles on
    // the first page, in printing order.
    auto fundos = [&] {
        std::vector<uint32_t> cores;
        const auto paginas = r->Preparar();
        for (const auto& p : paginas->Pages.at(0).Items)
            if (p.kind == report::TPrimitive::Kind::Rect && p.Filled) cores.push_back(p.FillColor);
        return cores;
    };
    // Without stripes the layout draws no filled rectangle, so the colours found afterwards can
    // only be the rows' backgrounds.
    EXPECT_TRUE(fundos().empty());
    r->FZebrado = true;
    // March has four rows, and the white ones are painted too. The default FCorZebra, 15395541, is
    // hexadecimal EAEAD5 in the blue, green, red order of TColor, hence D5EAEA as red, green,
    // blue.
    EXPECT_EQ(fundos(), (std::vector<uint32_t>{0xFFFFFF, 0xD5EAEA, 0xFFFFFF, 0xD5EAEA}));
    ui::Free(r);
}

TEST_F(RelatorioAntigo, PerguntaAImpressoraAntesDeImprimir) {
    // Replaces the printer list for the whole program, so the test puts it back with nullptr at
    // the end.
    SetListaImpressoras([] { return std::vector<std::string>{"Laser", "Matricial"}; });
    auto* r = Layout(Dia(2026, 3, 1), Dia(2026, 3, 31));
    r->FPerguntarImpressora = true;
    // A printer left from before must not be used silently: the set-up opens with none selected.
    r->Trabalho.Printer = "Laser";
    dialogs->ExpectModal("FormConfiguraImpressao", [](ui::TCustomForm& janela) {
        auto& d = static_cast<TFormConfiguraImpressao&>(janela);
        EXPECT_EQ(d.cbImpressora->ItemIndex(), -1);   // the chosen printer was cleared
        // Index 1 of the list given above is "Matricial".
        d.cbImpressora->UserSelect(1);
        d.seCopias->SetValue(2);
        d.BtOK->Click();
    });
    r->Executar(false);
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    EXPECT_EQ(spooler.trabalhos[0].Printer, "Matricial");
    EXPECT_EQ(spooler.trabalhos[0].Copies, 2);
    // Cancelled, or confirmed without a printer: nothing printed.
    dialogs->ExpectModal("FormConfiguraImpressao", [](ui::TCustomForm& janela) {
        static_cast<TFormConfiguraImpressao&>(janela).BtCancelar->Click();
    });
    // The printer chosen in the first run is cleared again, so OK here confirms with no printer at
    // all.
    dialogs->ExpectModal("FormConfiguraImpressao", [](ui::TCustomForm& janela) {
        static_cast<TFormConfiguraImpressao&>(janela).BtOK->Click();
    });
    r->Executar(false);
    r->Executar(false);
    // Still the job of the first run: neither of the last two added one.
    EXPECT_EQ(spooler.trabalhos.size(), 1u);
    ui::Free(r);
    SetListaImpressoras(nullptr);
}

TEST_F(RelatorioAntigo, ParametroDataZeroViraNulo) {
    auto* r = Layout(Dia(2026, 3, 1), Dia(2026, 3, 31));
    // The last argument decides what a zero date means: with true the parameter becomes null, with
    // false it stays a real date value.
    r->SetParamValor("DATA_INICIAL", db::TFieldType::ftDate, rtl::Variant::FromDate(0), true);
    EXPECT_TRUE(r->QyRelatorio.ParamByName("DATA_INICIAL")->IsNull());
    r->SetParamValor("DATA_INICIAL", db::TFieldType::ftDate, rtl::Variant::FromDate(0), false);
    EXPECT_FALSE(r->QyRelatorio.ParamByName("DATA_INICIAL")->IsNull());
    // A null start date selects nothing: the empty report's message.
    r->SetParamValor("DATA_INICIAL", db::TFieldType::ftDate, rtl::Variant::FromDate(0), true);
    dialogs->ExpectMessage("Nenhum registro selecionado.", ui::mrOk, ui::mtError);
    r->Executar(true);
    ui::Free(r);
}

// The set-up's choices are kept in the preview and used by its next print, without asking again.
TEST_F(RelatorioAntigo, ConfiguracaoDaImpressoraVaiParaAImpressaoDaVisualizacao) {
    SetListaImpressoras([] { return std::vector<std::string>{"Laser", "Matricial"}; });
    auto paginas = std::make_shared<report::TPreparedReport>();
    paginas->Title = "X";
    paginas->Pages.resize(2);
    auto* previa = NovaVisualizacao(nullptr, paginas);
    // Set before printing, so that the job is caught instead of going to the system's spooler.
    previa->Spooler = &spooler;
    dialogs->ExpectModal("FormConfiguraImpressao", [](ui::TCustomForm& janela) {
        auto& d = static_cast<TFormConfiguraImpressao&>(janela);
        d.cbImpressora->UserSelect(0);
        d.seCopias->SetValue(3);
        d.BtOK->Click();
    });
    previa->BtConfiguraImpressao->Click();
    previa->btImprime->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    EXPECT_EQ(spooler.trabalhos[0].Printer, "Laser");
    EXPECT_EQ(spooler.trabalhos[0].Copies, 3);
    ui::Free(previa);
    SetListaImpressoras(nullptr);
}

// The set-up's choices travel with the job to the print server: the
// system's `lp` prints to a test IPP printer, which keeps what each job
// carried; the printer list is the server's, through `lpstat`.
TEST_F(RelatorioAntigo, ConfiguracaoDaImpressoraChegaAoServidorDeImpressao) {
    net::teste::TServidorIppTeste servidor("Laser");
    // Declared after the server, so it is destroyed first and does not outlive the server it
    // refers to.
    net::teste::TCupsServerDefinido cups(servidor);
    // Drops any replaced list, so the printers offered are those the system reports.
    SetListaImpressoras(nullptr);
    auto paginas = std::make_shared<report::TPreparedReport>();
    paginas->Title = "Vendas do mês";
    paginas->Pages.resize(4);
    // Each page carries its own number, so the document received can be checked page by page.
    for (size_t i = 0; i < paginas->Pages.size(); ++i) {
        report::TPrimitive texto;
        texto.Text = "Folha " + std::to_string(i + 1);
        texto.X = texto.Y = 20;
        texto.W = 100;
        texto.H = 8;
        paginas->Pages[i].Items.push_back(texto);
    }
    auto* previa = NovaVisualizacao(nullptr, paginas);
    dialogs->ExpectModal("FormConfiguraImpressao", [](ui::TCustomForm& janela) {
        auto& d = static_cast<TFormConfiguraImpressao&>(janela);
        ASSERT_EQ(d.cbImpressora->Items().IndexOf("Laser"), 0);
        // With nothing chosen yet, the set-up starts with all pages and collated copies.
        EXPECT_TRUE(d.rbTodas->Checked());
        EXPECT_TRUE(d.cbAgrupar->Checked());
        d.cbImpressora->UserSelect(0);
        d.seCopias->SetValue(2);
        d.cbAgrupar->SetChecked(false);
        d.sePaginaInicial->SetValue(2);
        d.sePaginaFinal->SetValue(3);
        EXPECT_TRUE(d.rbPaginas->Checked());   // typing a page chooses the range
        d.cbBandeja->UserSelect(d.cbBandeja->Items().IndexOf("Bandeja 2"));
        d.cbCor->UserSelect(d.cbCor->Items().IndexOf("Monocromática"));
        d.cbQualidade->UserSelect(d.cbQualidade->Items().IndexOf("Alta"));
        d.cbFrenteVerso->UserSelect(d.cbFrenteVerso->Items().IndexOf("Virar na borda curta"));
        d.BtOK->Click();
    });
    previa->BtConfiguraImpressao->Click();
    previa->btImprime->Click();
    auto trabalhos = servidor.Trabalhos();
    ASSERT_EQ(trabalhos.size(), 1u);
    const net::teste::TTrabalhoIpp& t = trabalhos[0];
    EXPECT_EQ(t.Fila, "Laser");
    EXPECT_EQ(t.Valor("job-name"), "Vendas do mês");
    EXPECT_EQ(t.Valor("copies"), "2");
    EXPECT_EQ(t.Valor("page-ranges"), "2-3");
    EXPECT_EQ(t.Valor("collate"), "false");
    EXPECT_EQ(t.Valor("print-color-mode"), "monochrome");
    // In IPP, print-quality 5 is high and 4 is normal.
    EXPECT_EQ(t.Valor("print-quality"), "5");
    EXPECT_EQ(t.Valor("sides"), "two-sided-short-edge");
    // The tray may arrive as an attribute of its own or inside media-col. Joining the two accepts
    // either form, and fails when both or neither are sent.
    EXPECT_EQ(t.Valor("media-source") + t.Valor("media-col.media-source"), "tray-2");
    // The document the printer got, kept as a sample and read back whole.
    const std::string amostra = rtl::teste::GuardarAmostra("impressao", "trabalho.pdf", t.Documento);
    const std::string texto = teste::TextoDoPdf(rtl::ReadFileBytes(amostra), pasta);
    // All four pages are sent even though pages 2 to 3 were chosen: the range travels as
    // page-ranges and is applied on the printing side.
    EXPECT_EQ(texto, "Folha1Folha2Folha3Folha4");

    // A range beyond the report's pages is refused and the job stays as it was.
    dialogs->ExpectModal("FormConfiguraImpressao", [](ui::TCustomForm& janela) {
        auto& d = static_cast<TFormConfiguraImpressao&>(janela);
        EXPECT_TRUE(d.rbPaginas->Checked());   // the last choices shown again
        EXPECT_EQ(d.sePaginaInicial->Value(), 2);
        EXPECT_EQ(d.cbFrenteVerso->Text(), "Virar na borda curta");
        // The start stays at 2, so the range becomes 2 to 5 in a report of four pages.
        d.sePaginaFinal->SetValue(5);
        d.cbCor->UserSelect(1);
        d.BtOK->Click();
    });
    dialogs->ExpectMessage("Intervalo de páginas inválido: o relatório tem 4 página(s).", ui::mrOk, ui::mtError);
    previa->BtConfiguraImpressao->Click();
    // The refused dialog leaves the stored job with the range end and colour of the earlier
    // confirmation.
    EXPECT_EQ(previa->Trabalho.LastPage, 3);
    EXPECT_EQ(previa->Trabalho.Color, report::TPrintColor::Monochrome);

    // Printing right after the set-up; choices back at the queue's own
    // settings send nothing of theirs (the CUPS client may name the queue's
    // defaults), and one copy no collation.
    previa->ImprimirAposConfigurar = true;
    dialogs->ExpectModal("FormConfiguraImpressao", [](ui::TCustomForm& janela) {
        auto& d = static_cast<TFormConfiguraImpressao&>(janela);
        d.seCopias->SetValue(1);
        d.rbTodas->SetChecked(true);
        // The first entry of each list stands for the queue's own setting.
        for (ui::TComboBox* c : {d.cbBandeja, d.cbCor, d.cbQualidade, d.cbFrenteVerso}) c->UserSelect(0);
        d.BtOK->Click();
    });
    // There is no click on btImprime after this one: confirming the set-up must itself produce the
    // second job.
    previa->BtConfiguraImpressao->Click();
    trabalhos = servidor.Trabalhos();
    ASSERT_EQ(trabalhos.size(), 2u);
    // Only these three attributes may carry a value, and only this one; the others checked below
    // must be empty.
    const std::map<std::string, std::string> padroes = {{"print-color-mode", "auto"}, {"print-quality", "4"},
                                                        {"sides", "one-sided"}};
    for (const char* a : {"page-ranges", "collate", "print-color-mode", "print-quality", "sides",
                          "media-source", "media-col.media-source"}) {
        const std::string v = trabalhos[1].Valor(a);
        EXPECT_TRUE(v.empty() || (padroes.count(a) && padroes.at(a) == v)) << a << " = " << v;
    }
    EXPECT_TRUE(trabalhos[1].Valor("copies").empty() || trabalhos[1].Valor("copies") == "1");
    ui::Free(previa);
}

TEST_F(RelatorioAntigo, VisualizacaoNaoModalSeLiberaAoFechar) {
    auto paginas = std::make_shared<report::TPreparedReport>();
    paginas->Title = "X";
    paginas->Pages.resize(3);
    // The weak pointer does not keep the window alive; it becomes empty when the window is
    // destroyed, which is what the test observes.
    ui::TWeak<report::TFormVisualizaRelatorio> janela(TQRCustomPreviewInterface::Show(paginas));
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->Visible());
    // Three pages enable the page counter, unlike the one-page report of the first test.
    EXPECT_TRUE(janela->sePageCounter->Enabled());
    EXPECT_TRUE(janela->sbEmail->Enabled());
    EXPECT_TRUE(janela->BtConfiguraImpressao->Enabled());
    janela->btFecha->Click();
    // The window is not freed within the click itself, so the pending messages are processed
    // before looking.
    ui::Application().ProcessMessages();
    EXPECT_FALSE(janela);
}

#ifdef QUARV_TESTE_QT
// The printer set-up as a real window (screenshot kept).
TEST_F(RelatorioAntigo, JanelaDeConfiguracaoDaImpressora) {
    const std::string saida = teste::JanelasReais(dialogs);
    // Created with plain new, so AfterConstruction has to be called by hand before the form is
    // used.
    auto* f = new TFormConfiguraImpressao(nullptr, {"Laser", "Matricial"});
    f->AfterConstruction();
    report::TPrintJob t;
    t.Printer = "Laser";
    t.FirstPage = 2;
    t.LastPage = 3;
    // Fills the controls from the job, here a named printer and pages 2 to 3, so the screenshot
    // shows a set-up in use.
    f->Mostrar(t);
    f->Show();
    // Lets the window finish showing before its layout is checked and its picture taken.
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormConfiguraImpressao.png"));
    ui::Free(f);
}
#endif

}  // namespace
