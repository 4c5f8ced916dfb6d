/*
 * Tests the point-of-sale main window together with the windows it opens or depends on: login,
 * loading, skin chooser, alert, terminal configuration and QR code. Modal dialogs are scripted: a
 * test first queues a handler or an expected message on the dialogs object, then runs the action
 * that opens the dialog, so the queueing has to come first. Time moves by advancing a test clock,
 * which drives the timers without real waiting. The tests share one database, the terminal
 * configuration and the current user, so the fixture and several tests put back what they change.
 */
#include "platform/os/testing/PastasVigiadas.h"
#include "pos/TelaPrinc.h"

#include <gtest/gtest.h>

#include "common/Senhas.h"
#include "common/Usuario.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/ConfiguracoesForm.h"
#include "pos/Dados.h"
#include "pos/MsgAlertaForm.h"
#include "pos/TestePDV.h"
#include "pos/UnitQrCode.h"
#include "common/SelecionarSkin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/testing/Digitar.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

// Gives each test a new data module and a way to log in and create the main window. Creating the
// window opens the login dialog, so Login must be called before Criar.
class TelaVenda : public ui::UiTest {
protected:
    // The environment is brought up before the UI base and before the SQL that follows, which
    // needs its database.
    void SetUp() override {
        (void)Ambiente();
        UiTest::SetUp();
        // A function-level static runs its initialiser once per process, so the two operators are
        // inserted before the first test and not again for the later ones.
        static bool operadores = [] {
            CriarOperador(701, "JOAO", "JOAO DO CAIXA", GerarHashSenha("1"));
            CriarOperador(702, "MARIA", "MARIA DO CAIXA", GerarHashSenha("2"));
            return true;
        }();
        (void)operadores;
        // Two tests store their own idle limit. Removing the row here keeps a limit of 10 seconds
        // or zero from reaching the next test.
        ExecutarSQL("delete from CONFIGURACAO where NOME = 'pdv.tempo_desconexao_ociosidade'");
        dm = std::make_unique<pdv::TDMDados>();
    }
    // The UI base goes down while dm still exists, because the main window follows the state of
    // its connection. The configuration object and the current user are globals, so they are reset
    // or the next test would inherit them.
    void TearDown() override {
        UiTest::TearDown();
        dm.reset();
        LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }
    // Only queues the answer to the next login dialog; nothing is typed until that dialog opens.
    // The handler therefore copies both strings, since it runs after this method has returned.
    void Login(const std::string& matricula, const std::string& senha) {
        dialogs->ExpectModal("FAcesso", [=](ui::TCustomForm& f) {
            auto& a = static_cast<TFAcesso&>(f);
            a.edMatricula->SetText(matricula);
            a.edSenha->SetText(senha);
            a.BTOKClick();
        });
    }
    // The application owns the window, so a test frees it itself only when it needs it gone
    // earlier.
    TFTelaPrinc* Criar() { return ui::New<TFTelaPrinc>(&ui::Application()); }
    std::unique_ptr<pdv::TDMDados> dm;
};

TEST_F(TelaVenda, CriacaoEntraComOOperadorEMostraOQuadro) {
    Login("JOAO", "1");
    TFTelaPrinc* t = Criar();
    EXPECT_TRUE(t->Caption().starts_with("Teralim ")) << t->Caption();
    EXPECT_TRUE(t->Caption().ends_with(" - " + Parametros().GetNome())) << t->Caption();
    EXPECT_EQ(t->lblPDV->Caption(), "PDV: 1");
    EXPECT_EQ(t->lblOperador->Caption(), "OPERADOR: JOAO DO CAIXA");
    // The login name is JOAO, while the label shows the longer display name and the current user
    // holds the code 701 given to CriarOperador.
    EXPECT_EQ(Usuario.Codigo, 701);
    EXPECT_EQ(t->ModoOperacao(), moOnline);
    EXPECT_EQ(t->lblModoOperacao->Caption(), "ON-LINE");
    EXPECT_EQ(t->lblModoOperacao->Color(), CorOnline);
    // Ten characters of date, one space and eight of time make 19.
    EXPECT_EQ(t->lblDataHora->Caption().size(), 19u);   // dd/mm/yyyy hh:nn:ss
    EXPECT_TRUE(t->tmrTarefas->Enabled());
    EXPECT_EQ(t->tmrTarefas->Interval(), 1000u);
    // Full screen by default ("pdv.1.usar_tela_inteira").
    EXPECT_EQ(t->BorderStyle(), ui::bsNone);
    EXPECT_EQ(t->WindowState(), ui::wsMaximized);

    // F11: another operator.
    Login("MARIA", "2");
    t->Show();
    // The key below is sent to the product field, so the test stops here if that field does not
    // have the focus. The shortcut has to work from where the operator normally types.
    ASSERT_EQ(t->ActiveControl(), t->EDProduto);
    ui::SendKeyDown(t->EDProduto, ui::VK_F11, 0);
    EXPECT_EQ(t->lblOperador->Caption(), "OPERADOR: MARIA DO CAIXA");
    EXPECT_EQ(Usuario.Codigo, 702);
}

TEST_F(TelaVenda, LoginRecusadoEncerraOPrograma) {
    dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) { static_cast<TFAcesso&>(f).BTCancelar->Click(); });
    // Cancelling the login leads to this message and then to a request to end the program. Criar
    // still returns normally, and the current user keeps code 0.
    dialogs->ExpectMessage("Acesso ao sistema negado!", ui::mrOk, ui::mtError);
    Criar();
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_EQ(Usuario.Codigo, 0);
}

TEST_F(TelaVenda, OciosoSemVendaFicaForaDoArEAProximaConsultaReconecta) {
    // The limit becomes 10 seconds and must be stored before the window is created. The steps
    // below work around it: 9 seconds is too short, 10 is enough.
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                "('pdv.tempo_desconexao_ociosidade', 4, '00:00:10', '00:30:00')");
    Login("JOAO", "1");
    TFTelaPrinc* t = Criar();
    clock->Advance(9000);
    EXPECT_EQ(t->ModoOperacao(), moOnline);
    // Input keeps it on-line: the idle time starts again.
    ui::Application().OnUserInput(t->EDProduto);
    // Now 18 seconds have passed since the creation but only 9 since the input, so the window is
    // still on-line. The next second completes the 10.
    clock->Advance(9000);
    EXPECT_EQ(t->ModoOperacao(), moOnline);
    clock->Advance(1000);
    EXPECT_EQ(t->ModoOperacao(), moOffline);
    EXPECT_EQ(t->lblModoOperacao->Caption(), "OFF-LINE");
    EXPECT_EQ(t->lblModoOperacao->Color(), CorOffline);
    EXPECT_FALSE(dm->Conectado());
    // The next query connects again.
    EXPECT_GT(dm->DataAtual(), 0);
    // The clock has not moved since the query, so the mode and its label follow the connection
    // itself and do not wait for a timer tick.
    EXPECT_EQ(t->ModoOperacao(), moOnline);
    EXPECT_EQ(t->lblModoOperacao->Caption(), "ON-LINE");

    // With a sale open it never disconnects.
    bool aberta = true;
    // The window asks through this callback whether a sale is open. The lambda captures the
    // variable by reference, so assigning aberta later changes the answer without setting the
    // callback again.
    t->VendaAberta = [&] { return aberta; };
    // Six times the limit passes with the sale open. After it closes the test waits a full 10
    // seconds, so it does not settle whether time spent during the sale counts as idle.
    clock->Advance(60000);
    EXPECT_EQ(t->ModoOperacao(), moOnline);
    aberta = false;
    clock->Advance(10000);
    EXPECT_EQ(t->ModoOperacao(), moOffline);
}

// Zero means no limit, not a limit that has already run out. Treating it as an ordinary duration
// would disconnect at the first check.
TEST_F(TelaVenda, ZeroDesligaADesconexao) {
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                "('pdv.tempo_desconexao_ociosidade', 4, '00:00:00', '00:30:00')");
    Login("JOAO", "1");
    TFTelaPrinc* t = Criar();
    clock->Advance(120000);
    EXPECT_EQ(t->ModoOperacao(), moOnline);
}

// ---- The end of the creation ------------------------------------------------------

TEST_F(TelaVenda, SemOrigemDosTributosAvisaENoFimMostraAIENaoHabilitada) {
    // The setting and the data module fields below are prepared before the creation, because both
    // messages appear while the window is being created.
    ExecutarSQL("update CONFIGURACAO set VALOR = '0' where NOME = 'impostos.origem_tributos'");
    dm->FValidarIEHabilitada = true;
    dm->FIEHabilitada = false;
    dm->FRazaoIE = "EMPRESA TESTE LTDA";
    dm->FSituacaoIE = "SUSPENSO";
    Login("JOAO", "1");
    dialogs->ExpectMessage("Lei Federal 12.741/2012, encontra-se DESATIVADO no sistema.\rInformações de tributos "
                           "aproximados não serão exibidos.",
                           ui::mrOk, ui::mtWarning);
    // The text is assembled from the registration number in the parameters and from the company
    // name and status held by the data module, so the values set above must appear in it
    // unchanged.
    dialogs->ExpectMessage("IE do emitente não está habilitada na SEFAZ. Emissão de NFCe não permitida.\r\n\r\nIE: " +
                               Parametros().GetInscricaoEstadual() +
                               "\r\nRazão social: EMPRESA TESTE LTDA\r\nSituação: SUSPENSO\r\n\r\n"
                               "Regularize a situação junto ao fisco.",
                           ui::mrOk, ui::mtError);
    TFTelaPrinc* t = Criar();
    // Restores a tax source for the second creation below and for later tests, which use the same
    // database.
    ExecutarSQL("update CONFIGURACAO set VALOR = '2' where NOME = 'impostos.origem_tributos'");
    // The loading window went with the end of the creation.
    EXPECT_EQ(ui::Screen().FindForm<TFormCarregando>(), nullptr);
    // Neither message stops the start: the task timer runs even when issuing is not permitted.
    EXPECT_TRUE(t->tmrTarefas->Enabled());

    // With a source and an enabled registration, neither shows.
    ui::Free(t);
    // Only the registration flag changes; its validation stays on. No message is queued for this
    // second creation, just the login.
    dm->FIEHabilitada = true;
    Login("JOAO", "1");
    Criar();
}

TEST_F(TelaVenda, CarregandoGiraEnquantoVisivel) {
    auto* f = ui::New<TFormCarregando>(&ui::Application());
    const int inicio = f->Passo();
    clock->Advance(500);
    EXPECT_EQ(f->Passo(), inicio) << "still while hidden";
    f->Show();
    clock->Advance(300);
    // Three steps in 300 ms means one step every 100 ms. The remainder wraps the position back to
    // the first dot after the last, so the check holds whatever the starting step.
    EXPECT_EQ(f->Passo(), (inicio + 3) % TFormCarregando::QtdPontos);
    EXPECT_EQ(f->Pontos[f->Passo()]->Brush().Color, ui::TColor(0x00B06000));
    f->Hide();
    clock->Advance(500);
    // Hiding stops the movement but keeps the position: another 500 ms leaves the step where it
    // was.
    EXPECT_EQ(f->Passo(), (inicio + 3) % TFormCarregando::QtdPontos);
    ui::Free(f);
}

TEST_F(TelaVenda, SkinDoTerminalSoComEfeitosVisuais) {
    // The skin files go into the program's own folder, so the writes are wrapped in the
    // administrator helper.
    quarv::vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(Ambiente().programa + "Skins");
        rtl::WriteFileBytes(Ambiente().programa + "Skins/Azul.skn", "QWidget { background: #DDEEFF; }");
        rtl::WriteFileBytes(Ambiente().programa + "Skins/Verde.skn", "QWidget { background: #DDFFDD; }");
    });
    // A skin is chosen while visual effects are off, so the checks below show that the choice
    // alone applies nothing.
    Configuracoes().SetSkin("Azul.skn");
    // Off (the default): no skin, the menu item disabled.
    Login("JOAO", "1");
    TFTelaPrinc* t = Criar();
    EXPECT_EQ(t->SkinAplicada(), "");
    EXPECT_EQ(ui::CurrentSkin(), "");
    EXPECT_FALSE(t->miSkins->Enabled());

    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                "('pdv.1.ativar_efeitos_visuais', 1, '1', '0')");
    // The effects setting is read again on this call, so the window need not be recreated.
    // SkinAplicada then holds the path of the file, and CurrentSkin its contents.
    t->AplicarSkin();
    EXPECT_EQ(t->SkinAplicada(), Ambiente().programa + "Skins/Azul.skn");
    EXPECT_EQ(ui::CurrentSkin(), "QWidget { background: #DDEEFF; }");
    EXPECT_TRUE(t->miSkins->Enabled());

    // "&Skins...": the chooser on the terminal's skin; OK keeps the choice.
    Usuario.Master = true;
    dialogs->ExpectModal("FormSelecionarSkin", [](ui::TCustomForm& f) {
        auto& s = static_cast<TFormSelecionarSkin&>(f);
        EXPECT_TRUE(s.AtivarSkins());
        EXPECT_EQ(s.SkinSelecionada(), "Azul.skn");
        s.SetSkinSelecionada("Verde.skn");
        // Setting the selection from code is followed by the click handler, as a user's click on
        // the list would do.
        s.SkinClicada();
        s.btnOk->Click();
    });
    t->Skins1Click();
    EXPECT_EQ(Configuracoes().Skin, "Verde.skn");
    // Drops the configuration object in memory, so the next access has to load it. The check after
    // it thus proves that the choice was saved and not just remembered.
    LiberarConfiguracoes();   // read again from the file
    EXPECT_EQ(Configuracoes().Skin, "Verde.skn");
    EXPECT_EQ(ui::CurrentSkin(), "QWidget { background: #DDFFDD; }");
    // Without the row the setting falls back to its default, off, and applying again must clear
    // the skin that is already active.
    ExecutarSQL("delete from CONFIGURACAO where NOME = 'pdv.1.ativar_efeitos_visuais'");
    t->AplicarSkin();
    EXPECT_EQ(ui::CurrentSkin(), "");
    // The choice was saved to the terminal's file, so without this line later tests would start
    // with Verde.skn.
    Configuracoes().SetSkin("ClearLooks-BLUE.skn");
}

// ---- The alert window ----------------------------------------------------------

TEST_F(TelaVenda, AlertaSobreATelaEmMaiusculasSoFechaComEsc) {
    // On a 1000 by 600 area the alert is 600 wide and 100 high. It leaves 200 on each side, but
    // its top is at 240, slightly above the exact middle of 250.
    EXPECT_EQ(TFormMsgAlerta::Posicao({0, 0, 1000, 600}), (ui::TRect{200, 240, 800, 340}));
    auto* dono = ui::New<ui::TForm>(&ui::Application());
    dono->SetBorderStyle(ui::bsNone);
    dono->SetBounds(0, 0, 1000, 600);
    dialogs->ExpectModal("FormMsgAlerta", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFormMsgAlerta&>(f);
        // The accented letters must change case too: "ação" becomes "AÇÃO", which a conversion
        // limited to ASCII would not do.
        EXPECT_EQ(a.lblMsgAlerta->Caption(), "ESTOQUE INSUFICIENTE PARA AÇÃO");
        EXPECT_EQ(a.Left(), 200);
        EXPECT_EQ(a.Top(), 240);
        EXPECT_EQ(a.ClientWidth(), 600);
        EXPECT_EQ(a.ClientHeight(), 100);
        ui::TKey altF4 = ui::VK_F4;
        a.FormKeyDown(altF4, ui::ssAlt);   // swallowed
        a.Close();                          // the window manager's close is refused
        EXPECT_TRUE(a.Visible());
        ui::TKey esc = ui::VK_ESCAPE;
        // Esc ends the modal state; until then the Exibir call at the end of the test does not
        // return.
        a.FormKeyDown(esc, 0);
    });
    TFormMsgAlerta::Exibir("Estoque insuficiente para ação", dono, false);
}

// A second alert while one is shown (a second Enter on the product field)
// shows its text in the same window: one window, closed by one Esc.
TEST_F(TelaVenda, SegundoAlertaUsaAJanelaJaMostrada) {
    auto* dono = ui::New<ui::TForm>(&ui::Application());
    dono->SetBounds(0, 0, 1000, 600);
    int janelas = 0;
    dialogs->ExpectModal("FormMsgAlerta", [&](ui::TCustomForm& f) {
        auto& a = static_cast<TFormMsgAlerta&>(f);
        // This call runs inside the handler of the first alert. It must replace the text and
        // return at once, since no second modal handler is queued and the first window is still
        // open.
        EXPECT_NO_THROW(TFormMsgAlerta::Exibir("NCM inválido", dono, false));
        for (int i = 0; i < ui::Screen().FormCount(); ++i) janelas += ui::Screen().Forms(i)->Name() == "FormMsgAlerta";
        EXPECT_EQ(a.lblMsgAlerta->Caption(), "NCM INVÁLIDO");
        ui::TKey esc = ui::VK_ESCAPE;
        a.FormKeyDown(esc, 0);
    });
    // The call blocks until the handler has sent Esc, so the count of windows is final when it is
    // checked below.
    TFormMsgAlerta::Exibir("Quantidade inválida", dono, false);
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(dialogs->Pending(), 0u);
    // Closed, the next alert opens a window again.
    dialogs->ExpectModal("FormMsgAlerta", [](ui::TCustomForm& f) {
        EXPECT_EQ(static_cast<TFormMsgAlerta&>(f).MsgAlerta(), "PREÇO INVÁLIDO");
        ui::TKey esc = ui::VK_ESCAPE;
        static_cast<TFormMsgAlerta&>(f).FormKeyDown(esc, 0);
    });
    TFormMsgAlerta::Exibir("Preço inválido", dono, false);
    EXPECT_EQ(dialogs->Pending(), 0u);
    ui::Free(dono);
}

TEST_F(TelaVenda, AlertaComValidacaoPedeSupervisorEFicaAbertoSeCancelado) {
    Usuario.Codigo = 701;
    // Loads the rights of operator 701 into the current user, so that Esc on the alert has to ask
    // for a supervisor.
    dm->CarregarPermissoes(Usuario, 701);   // no right to maintain the terminal
    bool recusado = false;
    dialogs->ExpectModal("FormMsgAlerta", [&](ui::TCustomForm& f) {
        auto& a = static_cast<TFormMsgAlerta&>(f);
        // Queued from inside the alert's handler because the supervisor login opens on top of the
        // alert, when Esc is pressed. Its hint carries the alert text, already in capitals.
        dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& s) {
            EXPECT_EQ(s.Caption(), "Supervisor");
            EXPECT_EQ(s.Hint(), "TEF: PINPAD DESCONECTADO");
            static_cast<TFAcesso&>(s).BTCancelar->Click();
        });
        ui::TKey esc = ui::VK_ESCAPE;
        try {
            // Cancelling the supervisor login makes the key handler throw the no-permission
            // message. The outcome is kept in recusado and checked once the alert has closed.
            a.FormKeyDown(esc, 0);
        } catch (const rtl::Exception& e) {
            recusado = e.Message() == MsgSemPermissao;
        }
        // No modal result was set, so the refused Esc leaves the alert open and the operator can
        // try again.
        EXPECT_EQ(a.ModalResult(), ui::mrNone);
        // A master operator passes at once.
        Usuario.Master = 1;
        // The key variable is loaded again before reuse, as a key handler may clear the key it has
        // dealt with. No login is queued for this second press.
        esc = ui::VK_ESCAPE;
        a.FormKeyDown(esc, 0);
    });
    // The last argument turns on the supervisor check; the earlier alerts pass false and close on
    // a plain Esc.
    TFormMsgAlerta::Exibir("TEF: pinpad desconectado", nullptr, true);
    EXPECT_TRUE(recusado);
}

// ---- The terminal configuration window ---------------------------------------------

TEST_F(TelaVenda, JanelaDeConfiguracaoVisibilidadeEGravacao) {
    const std::string arquivo = Ambiente().raiz + "/terminal.ini";
    rtl::WriteFileBytes(arquivo, "[DocFiscal]\r\nNumCaixa=4\r\n[INF]\r\nBaudRate=12345\r\n[TEF]\r\nPortaPinpad=3\r\n");
    rtl::TIniFile ini(arquivo);
    TConfiguracoes c(&ini);
    // Created without an owner, so the test frees it explicitly.
    auto* f = new TFConfiguracoes(nullptr, &c);
    // No "Protocolo" nor "Modelo": the window opens on what the object reads.
    EXPECT_EQ(f->cbProtocolo->Text(), "Epson");
    EXPECT_EQ(f->cbTaxa->ItemIndex(), -1);   // 12345 is not in the list
    EXPECT_EQ(f->cbPinpad->Text(), "COM3");
    EXPECT_TRUE(f->cbPorta->Visible());
    EXPECT_FALSE(f->edIP->Visible());

    // Changing the index from code is followed by an explicit refresh, here and below, before
    // visibility is checked.
    f->cbTipo->SetItemIndex(1);   // TCP: address and port only
    f->AtualizarVisibilidade();
    EXPECT_TRUE(f->edIP->Visible());
    EXPECT_TRUE(f->edPortaTcp->Visible());
    EXPECT_FALSE(f->cbPorta->Visible());
    EXPECT_FALSE(f->cbImpressora->Visible());
    EXPECT_TRUE(f->edColunas->Visible());
    // A number typed or pasted that is none is refused naming its box,
    // nothing of the terminal's written.
    struct Caso {
        ui::TTabSheet* pagina;
        ui::TEdit* caixa;
        const char *texto, *campo;
        bool colado;
    };
    // The whole file is compared byte by byte after each refusal, so a save that stopped halfway
    // through the fields would be noticed.
    const std::string antes = rtl::ReadFileBytes(arquivo);
    // The cases run while TCP is chosen, when the port and column boxes are both visible. "91OO"
    // ends in two letters O, not zeros, and "-48" shows that a well-formed negative number is
    // refused as well.
    for (const Caso& caso : {Caso{f->tsGeral, f->edNumCaixa, "4.5", "Nº do caixa", false},
                             Caso{f->tsGeral, f->edNumCaixa, "4a", "Nº do caixa", true},
                             Caso{f->tsImpressao, f->edPortaTcp, "91OO", "Porta", true},
                             Caso{f->tsImpressao, f->edColunas, "-48", "Colunas", false}}) {
        const std::string texto = caso.caixa->Text();
        f->pgConfiguracoes->SetActivePage(caso.pagina);
        ui::teste::Digitar(caso.caixa, caso.texto, caso.colado);
        try {
            f->btnOKClick();
            // Reached only if OK accepted the bad text without throwing.
            ADD_FAILURE() << caso.texto << " taken";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.what(), std::string("'") + caso.texto + "' não é um valor válido para o campo '" + caso.campo + "'");
        }
        EXPECT_EQ(rtl::ReadFileBytes(arquivo), antes) << caso.texto;
        // Puts the valid text back, so the next case is refused for its own box and not for this
        // one.
        caso.caixa->SetText(texto);
    }
    f->cbTipo->SetItemIndex(2);   // RAW: the system's printers
    f->AtualizarVisibilidade();
    EXPECT_TRUE(f->cbImpressora->Visible());
    f->cbProtocolo->SetItemIndex(0);   // graphic: the printer alone
    f->AtualizarVisibilidade();
    EXPECT_FALSE(f->cbTipo->Visible());
    EXPECT_TRUE(f->cbImpressora->Visible());
    EXPECT_FALSE(f->edColunas->Visible());
    f->chkDesativarTEF->SetChecked(true);
    EXPECT_FALSE(f->cbQrCode->Visible());
    EXPECT_FALSE(f->gbLeitorCartao->Visible());
    EXPECT_FALSE(f->cbPortaBalanca->Visible());   // no scale chosen

    f->cbPorta->SetText("COM17");   // typed by hand
    f->cbPinpad->SetItemIndex(6);   // COM7
    f->btnOKClick();
    // A new reader on the same path sees what was written to disk, not values held by the object
    // used for saving.
    rtl::TIniFile lido(arquivo);
    // The first protocol in the list is stored as -1, not as its position 0.
    EXPECT_EQ(lido.ReadString("INF", "Protocolo", ""), "-1");
    EXPECT_EQ(lido.ReadInteger("INF", "BaudRate", 0), 12345) << "nothing chosen keeps the stored number";
    EXPECT_EQ(lido.ReadString("INF", "Porta", ""), "COM17");
    // The stored value is the COM number, one more than the list position: item 6 is COM7 and is
    // saved as 7.
    EXPECT_EQ(lido.ReadInteger("TEF", "PortaPinpad", 0), 7);
    EXPECT_TRUE(lido.ReadBool("TEF", "DesativarTEF", false));
    ui::Free(f);

    // From the login: the general page only, and the TEF settings left alone.
    rtl::TIniFile ini2(arquivo);
    TConfiguracoes c2(&ini2);
    auto* g = new TFConfiguracoes(nullptr, &c2);
    // The file now has TEF disabled. Clearing the box below and pressing OK must not change that,
    // while the terminal number on the general page is still saved.
    g->SomenteGeral();
    EXPECT_FALSE(g->tsTEF->TabVisible());
    EXPECT_EQ(g->pgConfiguracoes->ActivePage(), g->tsGeral);
    g->edNumCaixa->SetText("9");
    g->chkDesativarTEF->SetChecked(false);
    g->btnOKClick();
    rtl::TIniFile lido2(arquivo);
    EXPECT_EQ(lido2.ReadInteger("DocFiscal", "NumCaixa", 0), 9);
    EXPECT_TRUE(lido2.ReadBool("TEF", "DesativarTEF", false));
    ui::Free(g);
}

}  // namespace

namespace {

TEST_F(TelaVenda, QrCodeQuadradoNaEsquerdaDaJanela) {
    TBitmapQr b;
    b.Largura = b.Altura = 29;
    b.Pretos.assign(29 * 29, false);
    // The side is the smaller of width and height, and the square starts at the top left corner:
    // 500 by 300 gives 300, 200 by 500 gives 200.
    EXPECT_EQ(TFormQrCode::AreaDesenho(500, 300, b), (ui::TRect{0, 0, 300, 300}));
    EXPECT_EQ(TFormQrCode::AreaDesenho(200, 500, b), (ui::TRect{0, 0, 200, 200}));
    // An empty bitmap has nothing to draw and gives an empty rectangle, whatever the window size.
    EXPECT_EQ(TFormQrCode::AreaDesenho(500, 300, TBitmapQr{}), (ui::TRect{}));
    TFormQrCode& f = FormQrCode();
    f.SetClientWidth(500);
    f.SetClientHeight(300);
    f.Iniciarlizar("00020126360014br.gov.bcb.pix");
    EXPECT_EQ(f.QRCodeBitmap.Largura, f.QRCodeBitmap.Altura);
    // The smallest QR code is 21 modules wide, and a quiet zone of 4 on each side adds 8, so 29 is
    // the lower bound; longer text may need more.
    EXPECT_GE(f.QRCodeBitmap.Largura, 21 + 8);   // the code and its quiet zone
    EXPECT_FALSE(f.QRCodeBitmap.Pretos.front()) << "the quiet zone is white";
    // The paint box takes the side worked out for the 500 by 300 client area, which was set before
    // the code was generated.
    EXPECT_EQ(f.PaintBox->Width(), 300);
    EXPECT_EQ(f.PaintBox->Height(), 300);
    EXPECT_EQ(&FormQrCode(), &f) << "one window per process";
}

}  // namespace
