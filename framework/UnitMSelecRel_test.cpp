/*
 * Drives a small sales selection screen from its filters to the preview, the e-mail, the printer
 * and the INI file, with dialogs, spooler and SMTP server simulated. Each test opens
 * TFormRelVendasTeste through AbrirFormulario, fills its filters with Preencher and clicks the
 * real buttons, so the path runs through the screen's own VisualizaImprime, ExecutarRelatorio and
 * then the reset in the base class. Expected dialogs are queued before the click that opens them,
 * because the click returns when the whole run is over. The last tests cover the exclusive check
 * boxes, the text printer setting and the generic modal selection.
 */
#include "framework/UnitMSelecRel.h"

#include <gtest/gtest.h>

#include "common/IniComum.h"

#include "framework/SelecaoRelatorio.h"
#include "framework/filtroDataIniFin.h"
#include "framework/SelecaoTeste.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace quarv;

namespace {

// The names after the colons in the SQL must match those VisualizaImprime passes to
// AdicionarParametro. The two dates are also used in the title expression, so they reach the
// report both as query parameters and as report variables.
const char* ModeloVendas =
    "<report title=\"Vendas no período\"><page size=\"A4\"/>"
    "<dataset name=\"V\"><sql>select ID, DATA, CLIENTE, VALOR from TESTE_VENDAS "
    "where DATA between :DATA_INICIAL and :DATA_FINAL and VALOR >= :VALOR_MINIMO "
    "and CLIENTE starting with :CLIENTE order by DATA</sql></dataset>"
    "<title height=\"12\"><text left=\"0\" top=\"0\" width=\"180\" height=\"6\">"
    "Vendas de [DateToStr(DATA_INICIAL)] a [DateToStr(DATA_FINAL)] - [NomeEmpresa]</text></title>"
    "<master dataset=\"V\" height=\"5\">"
    "<text left=\"0\" top=\"0\" width=\"100\" height=\"5\">[V.CLIENTE]</text>"
    "<text left=\"100\" top=\"0\" width=\"40\" height=\"5\" align=\"right\" mask=\"#,##0.00\">[V.VALOR]</text>"
    "</master><summary height=\"6\"><text left=\"0\" top=\"0\" width=\"140\" height=\"5\" mask=\"#,##0.00\">"
    "Total: [SUM(V.VALOR)]</text></summary></report>";

// A selection screen of the test: a period, a minimum value and the start
// of the client's name, run as the stored report "VendasPeriodo".
class TFormRelVendasTeste : public TFormMSelecRel {
public:
    // The frame gets the addresses of inicio and fim, the same members VisualizaImprime reads when
    // it builds the parameters. All the filters have SbSelecao as parent, and the frame is created
    // first because the tests expect the focus on its initial date after a reset.
    explicit TFormRelVendasTeste(ui::TComponent* owner) : TFormMSelecRel(owner) {
        SetName("FormRelVendasTeste");
        SetCaption("Relatório - Vendas no período");
        frameData = new TframeFiltroDataIniFin(this);
        frameData->SetName("frameData");
        frameData->SetBounds(8, 8, 280, 68);
        frameData->SetParent(SbSelecao);
        frameData->DataInicial = &inicio;
        frameData->DataFinal = &fim;
        edValorMinimo = Edit("edValorMinimo", 84);
        edCliente = Edit("edCliente", 112);
    }
    TframeFiltroDataIniFin* frameData;
    ui::TEdit* edValorMinimo;
    ui::TEdit* edCliente;
    std::string NomeRelatorio = "VendasPeriodo";
    int execucoes = 0;

    // The filters are cleared before the base method runs, since the base scrolls and moves the
    // focus but knows nothing of the descendant's edits.
    void NovaSelecao() override {
        frameData->Limpar();
        for (ui::TEdit* e : {edValorMinimo, edCliente}) e->SetText("");
        TFormMSelecRel::NovaSelecao();
    }

    void VisualizaImprime(ui::TObject* Sender) override {
        // Leaving here skips the base call at the end too, so rejected filters stay on the screen
        // for the user to correct.
        if (!frameData->Validar()) return;
        TParametroArray p;
        AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(inicio));
        AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(fim));
        // A minimum that is empty or not a whole number becomes 0, so the query's condition turns
        // into VALOR >= 0.
        AdicionarParametro(p, "VALOR_MINIMO", rtl::Variant(rtl::StrToIntDef(edValorMinimo->Text(), 0)));
        AdicionarParametro(p, "CLIENTE", rtl::Variant(edCliente->Text()));
        // Counted after the validation and before the run: it tells how often the filters were
        // accepted, even when the report itself then fails.
        ++execucoes;
        ExecutarRelatorio(Sender, NomeRelatorio, p);
        TFormMSelecRel::VisualizaImprime(Sender);
    }

private:
    // The form owns the edit and SbSelecao shows it. Owner and parent are set separately because
    // the owner decides the lifetime and the parent the place.
    ui::TEdit* Edit(const char* nome, int topo) {
        auto* e = new ui::TEdit(this);
        e->SetName(nome);
        e->SetBounds(68, topo, 120, 21);
        e->SetParent(SbSelecao);
        return e;
    }
    rtl::TDateTime inicio = 0, fim = 0;
};

class SelecaoRelatorio : public teste::TTesteSelecao {
protected:
    // The two optional arguments overwrite their edits as well, so values from an earlier call in
    // the same test do not leak into the next run.
    void Preencher(TFormRelVendasTeste* f, const char* inicio, const char* fim, const char* minimo = "",
                   const char* cliente = "") {
        f->frameData->edDataINI->SetText(inicio);
        f->frameData->edDataFIN->SetText(fim);
        f->edValorMinimo->SetText(minimo);
        f->edCliente->SetText(cliente);
    }
};

// The road of a report: a selection screen with a period and a parameter
// runs its stored report to the preview (e-mailed from there), to print,
// and is ready for the next one.
TEST_F(SelecaoRelatorio, VisualizarImprimirEEnviarPorEmail) {
    Importar("VendasPeriodo", "Vendas no período", ModeloVendas);
    net::teste::TServidorSmtpTeste servidor({net::teste::TModoTlsSmtp::StartTls, "rel", "senha-smtp"});
    TSMTP& smtp = DMRelatorio().SMTP();
    smtp.SetHost("127.0.0.1");
    smtp.SetPort(rtl::IntToStr(servidor.Porta()));
    smtp.SetUsername("rel");
    smtp.SetPassword("senha-smtp");
    smtp.SetFrom("relatorios@teste.com.br");

    // Opening the screen already runs the reset, which is why the initial date has the focus
    // before anything is typed.
    auto* f = AbrirFormulario<TFormRelVendasTeste>();
    EXPECT_EQ(f->ActiveControl(), f->frameData->edDataINI);
    Preencher(f, "01/03/2026", "31/03/2026", "100");
    int paginas = 0;
    // Queued before the click on BtVisualizar, since the preview is modal and that click does not
    // return until the handler has closed it. The handler first sends the e-mail and then closes,
    // and the two dialogs queued below answer the questions the sending asks.
    dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& janela) {
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(janela);
        paginas = static_cast<int>(previa.Relatorio().Pages.size());
        EXPECT_FALSE(f->BtVisualizar->Enabled());   // off while the report runs
        previa.sbEmail->Click();
        previa.btFecha->Click();
    });
    dialogs->ExpectInput("Informe o e-mail dos destinatários", std::string("ana@cliente.com.br"));
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    f->BtVisualizar->Click();
    EXPECT_EQ(paginas, 1);
    const std::string texto = teste::TextoDoPdf(DMRelatorio().GerarPdf(), pasta);
    // The expected texts have no blanks between words because that is how TextoDoPdf returns them.
    // The title shows that both date parameters and the company name were filled in.
    EXPECT_NE(texto.find("Vendasde01/03/2026a31/03/2026-EMPRESADOTESTE"), std::string::npos) << texto;
    EXPECT_NE(texto.find("ALFACOMÉRCIO"), std::string::npos);
    EXPECT_NE(texto.find("GAMASERVIÇOS"), std::string::npos);
    EXPECT_EQ(texto.find("BETA"), std::string::npos);   // 80,50 below the minimum, 999,99 in April
    EXPECT_NE(texto.find("Total:1.660,25"), std::string::npos) << texto;
    auto recebidos = servidor.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].Para, std::vector<std::string>{"ana@cliente.com.br"});
    EXPECT_NE(recebidos[0].Dados.find("application/pdf"), std::string::npos);

    // Ready for the next report: filters cleared, the first one focused,
    // both buttons on, the orientation kept.
    EXPECT_TRUE(f->frameData->edDataINI->Vazia());
    EXPECT_TRUE(f->frameData->edDataFIN->Vazia());
    EXPECT_EQ(f->edValorMinimo->Text(), "");
    EXPECT_EQ(f->ActiveControl(), f->frameData->edDataINI);
    EXPECT_TRUE(f->BtVisualizar->Enabled());
    EXPECT_TRUE(f->BtImprimir->Enabled());
    // The default of -1 tells a missing key from a saved 0, so the check proves that the run wrote
    // the portrait orientation.
    EXPECT_EQ(rtl::TIniFile(ArquivoIniUsuario()).ReadInteger("FormRelVendasTeste", "OrientacaoPagina", -1), 0);

    // Print: no preview, one job.
    Preencher(f, "01/03/2026", "31/03/2026", "", "BETA");
    f->BtImprimir->Click();
    // One job after both a preview and a print shows that the preview sent nothing to the spooler.
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    EXPECT_EQ(spooler.trabalhos[0].Copies, 1);
    const std::string impresso = teste::TextoDoPdf(DMRelatorio().GerarPdf(), pasta);
    EXPECT_NE(impresso.find("BETAINDÚSTRIA"), std::string::npos);
    EXPECT_EQ(impresso.find("ALFA"), std::string::npos);
    f->Close();
}

// A typed text is a value: quotes and SQL in it select nothing more.
TEST_F(SelecaoRelatorio, ParametroDeTextoEhSoValor) {
    Importar("VendasPeriodo", "Vendas no período", ModeloVendas);
    auto* f = AbrirFormulario<TFormRelVendasTeste>();
    Preencher(f, "01/01/2026", "31/12/2026", "", "' or 1=1 or CLIENTE starting with '");
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    const std::string texto = teste::TextoDoPdf(DMRelatorio().GerarPdf(), pasta);
    // Spliced into the statement, the typed text would have matched every client. Bound as a value
    // it is a name prefix no client has, so the report is still printed, with its total line and
    // no rows.
    EXPECT_EQ(texto.find("ALFA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Total:"), std::string::npos);
    f->Close();
}

TEST_F(SelecaoRelatorio, FalhasMostramSuaMensagemENaoExecutam) {
    Importar("VendasPeriodo", "Vendas no período", ModeloVendas);
    auto* f = AbrirFormulario<TFormRelVendasTeste>();
    struct Caso {
        const char *inicio, *fim, *mensagem;
    };
    // The first case has a day that does not exist, the second a final date one day before the
    // initial one (09/03 after 10/03). Both show their message as an error dialog.
    for (const Caso& c : {Caso{"31/02/2026", "31/03/2026", "Data inicial inválida!"},
                          Caso{"10/03/2026", "09/03/2026", "Data final não pode ser inferior à data inicial"}}) {
        Preencher(f, c.inicio, c.fim);
        dialogs->ExpectMessage(c.mensagem, ui::mrOk, ui::mtError);
        // The validation may end by returning false or by raising after its message. Either way
        // the run must not start, so the exception is swallowed and the counter is checked below.
        try {
            f->BtVisualizar->Click();
        } catch (const rtl::Exception&) {
            // an unreadable date is also an empty one for the frame
        }
        EXPECT_EQ(f->execucoes, 0) << c.mensagem;
        EXPECT_EQ(f->frameData->edDataINI->TextoData(), c.inicio);   // nothing reset
    }
    // A final date left empty takes another road than the cases above: it raises an exception with
    // its message, with no dialog queued for it.
    Preencher(f, "01/03/2026", "");
    try {
        f->BtVisualizar->Click();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Informe a data final");
    }
    // Checked before the missing report is tried, because that run passes the validation and
    // raises the counter before it fails.
    EXPECT_EQ(f->execucoes, 0);
    // A report missing from the store: its message, and the buttons come back.
    f->NomeRelatorio = "NaoCadastrado";
    Preencher(f, "01/03/2026", "31/03/2026");
    try {
        f->BtImprimir->Click();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Relatório 'NaoCadastrado' não encontrado.");
    }
    // The exception left VisualizaImprime before its base call, so the buttons were enabled again
    // by ExecutarRelatorio itself and not by the reset that follows a good run.
    EXPECT_TRUE(f->BtVisualizar->Enabled());
    EXPECT_TRUE(f->BtImprimir->Enabled());
    EXPECT_TRUE(spooler.trabalhos.empty());
    f->Close();
}

TEST_F(SelecaoRelatorio, AbrirDeNovoTrazAJanelaComFiltrosLimpos) {
    auto* f = AbrirFormulario<TFormRelVendasTeste>();
    f->frameData->edDataINI->SetText("01/03/2026");
    f->edValorMinimo->SetFocus();
    // The form is still visible, so AbrirFormulario finds it by its class, brings it forward and
    // resets it. The typed date and the moved focus set up above show that the reset took place.
    EXPECT_EQ(AbrirFormulario<TFormRelVendasTeste>(), f);
    EXPECT_TRUE(f->frameData->edDataINI->Vazia());
    EXPECT_EQ(f->ActiveControl(), f->frameData->edDataINI);
    // Closed, it is freed: the next call makes a new one.
    ui::TWeak<TFormRelVendasTeste> antiga(f);
    f->Close();
    // Close does not free the form at once; the release waits for the message loop. The weak
    // reference becomes empty when it happens, which a plain pointer could not show.
    ui::Application().ProcessMessages();
    EXPECT_FALSE(antiga);
    auto* nova = AbrirFormulario<TFormRelVendasTeste>();
    EXPECT_TRUE(nova->Visible());
    nova->Close();
}

TEST_F(SelecaoRelatorio, EnterPassaAoProximoEOrientacaoLembrada) {
    // Written before the form is opened, since the form reads its remembered orientation while it
    // opens. The section is the form's Name.
    rtl::TIniFile(ArquivoIniUsuario()).WriteInteger("FormRelVendasTeste", "OrientacaoPagina", 1);
    auto* f = AbrirFormulario<TFormRelVendasTeste>();
    EXPECT_EQ(f->cbOrientacao->ItemIndex(), 1);
    EXPECT_EQ(f->Orientacao(), 1);
    EXPECT_FALSE(f->PnOpcoes->Visible());
    // With the key preview on, the form handles Enter first and moves the focus to the next
    // control, here from the initial to the final date.
    ui::SendKey(f->frameData->edDataINI, ui::VK_RETURN);
    ui::TWinControl* dataFinal = f->frameData->edDataFIN;
    EXPECT_EQ(f->ActiveControl(), dataFinal);
    // A frame that uses Enter itself switches the form's preview off.
    f->frameData->OnEnter = [f](ui::TObject* s) { f->DesabilitaKeyPreview(s); };
    f->frameData->OnExit = [f](ui::TObject* s) { f->HabilitaKeyPreview(s); };
    // The handler is called directly, so the effect of the switch is tested apart from the enter
    // and exit events attached above. While the preview is off, Enter leaves the focus where it
    // is.
    f->DesabilitaKeyPreview(f->frameData);
    ui::SendKey(dataFinal, ui::VK_RETURN);
    EXPECT_EQ(f->ActiveControl(), dataFinal);
    f->HabilitaKeyPreview(f->frameData);
    ui::SendKey(dataFinal, ui::VK_RETURN);
    EXPECT_EQ(f->ActiveControl(), f->edValorMinimo);
    f->Close();
}

TEST_F(SelecaoRelatorio, MarcarExclusivo) {
    auto* f = AbrirFormulario<TFormRelVendasTeste>();
    std::vector<ui::TCheckBox*> caixas;
    for (const char* nome : {"ckCliente", "ckData", "ckValor"}) {
        auto* c = new ui::TCheckBox(f);
        c->SetName(nome);
        c->SetParent(f->SbSelecao);
        caixas.push_back(c);
    }
    // The handlers hold caixas by reference, so the vector must stay alive as long as the boxes
    // can be clicked. SetChecked fires OnClick, which is how the calls below reach
    // MarcarExclusivo.
    for (auto* c : caixas) c->OnClick = [&caixas](ui::TObject* s) { TFormMSelecRel::MarcarExclusivo(s, caixas); };
    caixas[0]->SetChecked(true);
    caixas[1]->SetChecked(true);
    EXPECT_FALSE(caixas[0]->Checked());
    EXPECT_TRUE(caixas[1]->Checked());
    caixas[2]->SetChecked(true);
    EXPECT_FALSE(caixas[1]->Checked());
    // Clearing one leaves the others as they are.
    caixas[0]->SetChecked(true);
    caixas[2]->SetChecked(true);
    // The handler runs again here, now with a Sender that is not ticked. It must tick nothing
    // else, so the set ends with no box chosen.
    caixas[2]->SetChecked(false);
    EXPECT_FALSE(caixas[0]->Checked());
    EXPECT_FALSE(caixas[2]->Checked());
    f->Close();
}

TEST_F(SelecaoRelatorio, ModeloDaImpressoraDeTexto) {
    EXPECT_EQ(ModeloImpressoraTexto(), mitEpson);   // no setting
    {
        // The inner block ends the life of the station's INI object once its value is written,
        // before the model is read again.
        TIniComum estacao;
        estacao.WriteInteger("Padrao", "ModeloImp", 3);
        estacao.UpdateFile();
    }
    EXPECT_EQ(ModeloImpressoraTexto(), mitRima) << "the station's model when the user chose none";
    struct Caso {
        int valor;
        TModeloImpressoraTexto modelo;
    };
    // The station still holds 3 during these cases. That 4 and 0 give Epson and not Rima shows
    // that a value of the user's wins even when it names no model.
    for (const Caso& c : {Caso{1, mitHP}, Caso{2, mitGrafico}, Caso{3, mitRima}, Caso{4, mitEpson}, Caso{0, mitEpson}}) {
        rtl::TIniFile(ArquivoIniUsuario()).WriteInteger("Padrao", "ModeloImp", c.valor);
        EXPECT_EQ(ModeloImpressoraTexto(), c.modelo) << c.valor;
    }
}

// The transfer report runs from its filter values, without a window.

#ifdef QUARV_TESTE_QT
// The selection screen as a real window (screenshot kept).
TEST_F(SelecaoRelatorio, JanelaDeSelecao) {
    const std::string saida = teste::JanelasReais(dialogs);
    rtl::TIniFile(ArquivoIniUsuario()).WriteInteger("FormRelVendasTeste", "OrientacaoPagina", 1);
    auto* f = AbrirFormulario<TFormRelVendasTeste>();
    // PnOpcoes is hidden by default. It is shown here so that the picture includes the orientation
    // box, set to landscape by the INI value above.
    f->PnOpcoes->SetVisible(true);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/SelecaoRelatorio.png"));
    f->Close();
}
#endif

// The generic selection remembers how it was left.
class TFormSelecaoTeste : public TFormSelecaoRelatorio {
public:
    explicit TFormSelecaoTeste(ui::TComponent* owner) : TFormSelecaoRelatorio(owner) { SetName("FormSelecaoTeste"); }
    void VisualizaImprime(ui::TObject* Sender) override {
        TFormSelecaoRelatorio::VisualizaImprime(Sender);
        // Setting the modal result ends ShowModal, so the test can read the flags the base method
        // left behind. BtFechar does not pass through here.
        SetModalResult(ui::mrOk);
    }
};

TEST_F(SelecaoRelatorio, SelecaoGenericaLembraComoFoiDeixada) {
    struct Caso {
        const char* botao;
        bool cancelado, visualizar;
    };
    // The three buttons cover the results a caller can get: closing gives Cancelado, while the
    // other two are told apart by Visualizar.
    for (const Caso& c : {Caso{"BtFechar", true, false}, Caso{"BtVisualizar", false, true},
                          Caso{"BtImprimir", false, false}}) {
        auto* f = new TFormSelecaoTeste(nullptr);
        dialogs->ExpectModal("FormSelecaoTeste", [&](ui::TCustomForm& janela) {
            static_cast<ui::TButton*>(janela.FindComponent(c.botao))->Click();
        });
        f->AfterConstruction();
        f->ShowModal();
        EXPECT_EQ(f->Cancelado(), c.cancelado) << c.botao;
        EXPECT_EQ(f->Visualizar(), c.visualizar) << c.botao;
        // Made without an owner, so the test frees it, and does so after the flags are read
        // because they live in the form.
        ui::Free(f);
    }
}

}  // namespace
