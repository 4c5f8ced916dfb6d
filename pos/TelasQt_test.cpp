// The point of sale's windows as real Qt windows (offscreen): the layout
// check and a screenshot of each (build/test-output/pdv/).
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "common/Senhas.h"
#include "common/Usuario.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/ConfiguracoesForm.h"
#include "pos/Dados.h"
#include "pos/MsgAlertaForm.h"
#include "pos/SelecionarTabela.h"
#include "pos/SuprimentoSangria.h"
#include "pos/Emitir2ViaCupomForm.h"
#include "pos/DMVenda.h"
#include "pos/TelaPesq.h"
#include "platform/db/DBClient.h"
#include "pos/TelaPrinc.h"
#include "pos/TestePDV.h"
#include "platform/ui/ColorDialog.h"
#include "pos/ConfigurarCoresForm.h"
#include "pos/EsquemaCores.h"
#include "pos/UnitQrCode.h"
#include "pos/MsgUsuarioForm.h"
#include "pos/UEditTef.h"
#include "pos/UMenuTef.h"
#include "platform/rtl/Files.h"
#include <cstdio>
#include "common/Parametro.h"
#include "platform/rtl/IniFile.h"

using namespace quarv;
using namespace quarv::pdv;

namespace {

// Fixture that opens the windows under Qt, tests each one's layout and saves its picture as a PNG.
// The tests put the database rows or settings they need in place, queue with ExpectModal a handler
// for each dialog about to open, then trigger the action that opens it. The handler runs while the
// dialog is up and must also close it, or the call that opened it would not return. Database state
// and the logged-in user outlive a test, so the tests delete the settings they wrote and TearDown
// clears the globals.
class TelasPDVQt : public ui::qt::QtUiTest {
protected:
    // The test database environment is prepared first, since dm is built after it and the tests
    // run SQL straight away.
    void SetUp() override {
        (void)quarv::pdv::teste::Ambiente();
        QtUiTest::SetUp();
        dm = std::make_unique<pdv::TDMDados>();
        std::filesystem::create_directories(OutputDir() + "/pdv");
    }
    // The base class finishes first, while dm still exists, and only then is dm released. Clearing
    // the loaded configuration and the global Usuario keeps one test's login and settings from
    // reaching the next.
    void TearDown() override {
        QtUiTest::TearDown();
        dm.reset();
        LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }
    // Shows the window, checks its layout and keeps its picture.
    void Verificar(ui::TCustomForm& f, const std::string& nome, const std::vector<std::string>& sobreposicoes = {}) {
        // Pending messages are handled before measuring, so sizes and positions set by Show or by
        // a handler have taken effect. Each fault is a non-fatal failure, so a window with three
        // faults reports all three and still leaves its picture. An entry of sobreposicoes such as
        // "shpMoldura/lblStatus" names two controls whose overlap is accepted.
        ui::Application().ProcessMessages();
        for (const std::string& falha : ui::qt::UnknownLayoutFaults(f, sobreposicoes)) ADD_FAILURE() << nome << ": " << falha;
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, OutputDir() + "/pdv/" + nome + ".png"));
    }
    std::unique_ptr<pdv::TDMDados> dm;
};

TEST_F(TelasPDVQt, LoginEQuadroDaTelaDeVenda) {
    quarv::pdv::teste::CriarOperador(801, "TELA", "OPERADORA DA TELA", GerarHashSenha("t"));
    // The row is written before the main window is created, and holds '0' where the default is
    // '1'. It is deleted at the end so that other tests don't inherit it.
    quarv::pdv::teste::ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                       "('pdv.1.usar_tela_inteira', 1, '0', '1')");
    // Queued before the main window is created, because the login dialog comes up on the way to
    // that window.
    dialogs->ExpectModal("FAcesso", [this](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        a.edMatricula->SetText("TELA");
        // Called directly because the handler only sets the text and never moves the focus out of
        // the field. The picture is then taken before the password is typed.
        a.edMatriculaExit();
        Verificar(a, "FAcesso");
        a.edSenha->SetText("t");
        a.BTOKClick();
    });
    auto* t = ui::New<TFTelaPrinc>(&ui::Application());
    t->Show();
    Verificar(*t, "FTelaPrinc");
    // Ties the login to the screen: the name given to CriarOperador for TELA must come back after
    // the "OPERADOR: " prefix.
    EXPECT_EQ(t->lblOperador->Caption(), "OPERADOR: OPERADORA DA TELA");
    quarv::pdv::teste::ExecutarSQL("delete from CONFIGURACAO where NOME = 'pdv.1.usar_tela_inteira'");
}

TEST_F(TelasPDVQt, EsquemaDeCoresJanelaDeCoresECarregando) {
    quarv::pdv::teste::CriarOperador(802, "CORESQT", "OPERADOR DAS CORES", GerarHashSenha("c"), 1);
    quarv::pdv::teste::ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                                   "('pdv.1.usar_tela_inteira', 1, '0', '1')");
    TEsquemaCores e;
    // The bytes run blue, green, red from the high end: 0x50, 0x30 and 0x10, so blue dominates.
    e.CorFundo = 0x00503010;                 // dark blue
    e.CorFonte = ui::clWhite;
    e.CorFonteBotoes = ui::clNavy;
    e.CorCamposEntrada = ui::clCream;
    e.CorGrid = 0x00F8F0E8;
    e.CorFundoUltimoItem = 0x00E0F0FF;
    e.CorCamposUltimoItem = ui::clWhite;
    e.CorFonteCamposUltimoItem = ui::clNavy;
    e.CorFundoValorTotal = ui::clBlack;
    e.CorCampoValorTotal = ui::clBlack;
    // Saved before the main window exists, so that the window is first shown and photographed with
    // these colours.
    SalvarEsquemaCores(e, EsquemaAtual);
    dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        a.edMatricula->SetText("CORESQT");
        a.edSenha->SetText("c");
        a.BTOKClick();
    });
    auto* t = ui::New<TFTelaPrinc>(&ui::Application());
    t->Show();
    Verificar(*t, "FTelaPrinc-esquema");
    dialogs->ExpectModal("FConfigurarCores", [this](ui::TCustomForm& f) {
        Verificar(f, "FConfigurarCores");
        // Nested expectation: the colour dialog opens on top of this one, so its handler is queued
        // here, just before the click that opens it. The inner dialog is cancelled first, then
        // control returns to this handler, which cancels the outer one.
        dialogs->ExpectModal("dlgCor", [this](ui::TCustomForm& c) {
            Verificar(c, "dlgCor");
            static_cast<ui::TColorDialogForm&>(c).btnCancelar->Click();
        });
        static_cast<TFConfigurarCores&>(f).Botoes[0]->Click();
        static_cast<TFConfigurarCores&>(f).btnCancelar->Click();
    });
    t->EsquemadeCores1Click();
    ui::Free(t);
    // Removes the colours saved above. UpdateFile then writes the removal out, so later tests
    // don't start with this scheme.
    GetIniFile().EraseSection("EsquemaCores");
    GetIniFile().UpdateFile();
    quarv::pdv::teste::ExecutarSQL("delete from CONFIGURACAO where NOME = 'pdv.1.usar_tela_inteira'");

    auto* carregando = ui::New<TFormCarregando>(nullptr);
    carregando->Show();
    // Time is moved by hand on the fixture's clock, so the picture doesn't depend on how fast the
    // machine runs.
    clock->Advance(200);
    Verificar(*carregando, "FormCarregando");
    ui::Free(carregando);
}

TEST_F(TelasPDVQt, ConfiguracaoEAlerta) {
    auto* c = ui::New<TFConfiguracoes>(nullptr, nullptr);
    c->Show();
    c->cbBalanca->SetItemIndex(2);   // every control of the scale shown
    c->cbModeloLeitor->SetItemIndex(1);
    // Brings the visible controls into line with the two indexes just set, before any page is
    // measured.
    c->AtualizarVisibilidade();
    // Page by page: the window system sizes only the page in front.
    for (ui::TTabSheet* pagina : {c->tsGeral, c->tsImpressao, c->tsLeitor, c->tsBalanca, c->tsTEF}) {
        c->pgConfiguracoes->SetActivePage(pagina);
        ui::Application().ProcessMessages();
        for (const std::string& falha : ui::qt::UnknownLayoutFaults(*c)) {
            // Drops faults about pages that aren't in front. The offset 18 skips "cut by its
            // parent " and lands on the page name. With tsGeral in front, "cut by its parent
            // tsGeral:" matches and is reported, while "cut by its parent tsTEF:" is skipped. The
            // colon in the comparison keeps a name from matching a longer one that begins with it.
            // Faults without this phrase are reported on every page.
            const size_t p = falha.find("cut by its parent ts");
            if (p != std::string::npos && falha.compare(p + 18, pagina->Name().size() + 1, pagina->Name() + ":") != 0)
                continue;   // a control of a page behind
            ADD_FAILURE() << pagina->Name() << ": " << falha;
        }
        EXPECT_TRUE(ui::qt::SaveScreenshot(*c, OutputDir() + "/pdv/FConfiguracoes-" + pagina->Name() + ".png"));
    }
    ui::Free(c);

    // An owner of known size, 1000 by 600, for both alerts, so their layout is measured against
    // the same window each time.
    auto* dono = ui::New<ui::TForm>(nullptr);
    dono->SetBounds(0, 0, 1000, 600);
    dialogs->ExpectModal("FormMsgAlerta", [this](ui::TCustomForm& f) {
        // The frame surrounds the texts.
        Verificar(f, "FormMsgAlerta", {"shpMoldura/lblMsgAlerta", "shpMoldura/lblRetornar"});
        // Escape is handed to the key handler directly, which is how this handler ends the alert.
        ui::TKey esc = ui::VK_ESCAPE;
        static_cast<TFormMsgAlerta&>(f).FormKeyDown(esc, 0);
    });
    TFormMsgAlerta::Exibir("Estoque insuficiente", dono, false);
    // A text of two lines at that width grows the window: nothing cut.
    dialogs->ExpectModal("FormMsgAlerta", [this](ui::TCustomForm& f) {
        Verificar(f, "FormMsgAlerta-impressora", {"shpMoldura/lblMsgAlerta", "shpMoldura/lblRetornar"});
        ui::TKey esc = ui::VK_ESCAPE;
        static_cast<TFormMsgAlerta&>(f).FormKeyDown(esc, 0);
    });
    TFormMsgAlerta::Exibir("Erro ao inicializar a impressora: desligada", dono, false);
    ui::Free(dono);
}

TEST_F(TelasPDVQt, PesquisaETabelaDePrecos) {
    // An in-memory table stands in for a query. The fields are declared before CreateDataSet,
    // which builds the structure from them.
    db::TClientDataSet d;
    d.AddField("CODIGO", db::TFieldType::ftInteger);
    d.AddField("DESCRICAO", db::TFieldType::ftString, 40);
    d.CreateDataSet();
    // As the sale's searches label the fields of their queries.
    d.FieldByName("CODIGO")->SetDisplayLabel("Código");
    d.FieldByName("DESCRICAO")->SetDisplayLabel("Descrição");
    for (int i = 0; i < 5; ++i) {
        d.Append();
        d.FieldByName("CODIGO")->SetAsInteger(i);
        // Row 0 gets "(padrão)" and rows 1 to 4 get "TABELA 1" to "TABELA 4".
        d.FieldByName("DESCRICAO")->SetAsString(i == 0 ? "(padrão)" : "TABELA " + std::to_string(i));
        d.Post();
    }
    dialogs->ExpectModal("FTelaPesq", [this](ui::TCustomForm& f) {
        Verificar(f, "FTelaPesq");
        static_cast<TFTelaPesq&>(f).btnOK->Click();
    });
    // OK must give true here, and cancelling the table choice below must give false. Both windows
    // work on the same dataset.
    EXPECT_TRUE(TFTelaPesq::Pesquisar("Escolha o cliente", d));
    dialogs->ExpectModal("dlgSelecionarTabela", [this](ui::TCustomForm& f) {
        Verificar(f, "dlgSelecionarTabela");
        static_cast<TdlgSelecionarTabela&>(f).btnCancelar->Click();
    });
    EXPECT_FALSE(TdlgSelecionarTabela::Selecionar(d));
}

// The supply window without and with the accounting fields, as a
// withdrawal.
TEST_F(TelasPDVQt, SuprimentoESangria) {
    // Starts from a missing row, so a value left in the database can't show the accounting fields
    // in the first picture.
    pdv::teste::ExecutarSQL("delete from CONFIGURACAO where NOME = 'pdv.habilitar_campos_contabeis'");
    auto* s = new TFormSuprimentoSangria(nullptr, *dm, nullptr);
    s->Show();
    Verificar(*s, "FormSuprimentoSangria-suprimento");
    ui::Free(s);
    pdv::teste::ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                            "('pdv.habilitar_campos_contabeis', 1, '1') matching (NOME)");
    // A second window is built after the setting changes, instead of reusing the first, and its
    // type is set before it is shown.
    s = new TFormSuprimentoSangria(nullptr, *dm, nullptr);
    s->SetTipoLancamento(tlSangria);
    s->Show();
    Verificar(*s, "FormSuprimentoSangria-sangria-contabil");
    ui::Free(s);
    pdv::teste::ExecutarSQL("delete from CONFIGURACAO where NOME = 'pdv.habilitar_campos_contabeis'");
}

// The second copy's window over the day's sales.
TEST_F(TelasPDVQt, SegundaVia) {
    // Built on dm and used by the window, so the order of release matters: the window is freed
    // below, venda ends with the test, and dm goes last in TearDown.
    TDMVenda venda(*dm);
    auto* f = new TFormEmitir2ViaCupom(nullptr, venda);
    f->Show();
    Verificar(*f, "FormEmitir2ViaCupom");
    ui::Free(f);
}

// From the sale screen's options menu: the change voucher and the
// updater; and the payment and consumer windows' searches of accounts,
// agreements and carriers over their registers.
TEST_F(TelasPDVQt, ValeTrocoAtualizadorEPesquisasDoCaixa) {
    using quarv::pdv::teste::ExecutarSQL;
    quarv::pdv::teste::CriarOperador(805, "TELAM", "OPERADOR MASTER", GerarHashSenha("m"), 1);
    // Rows that others point to come first: bank '001' before the account that uses it, and
    // persons 803 and 804 before the carrier and the agreement with the same codes. The register
    // rows aren't deleted afterwards; matching on the key makes a second run update them instead
    // of adding duplicates.
    for (const char* s : {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                          "('pdv.1.usar_tela_inteira', 1, '0', '1') matching (NOME)",
                          "update or insert into BANCOS (NUMBANCO, NOME) values ('001', 'BANCO DO BRASIL') matching "
                          "(NUMBANCO)",
                          "update or insert into CONTAS (CODIGO, NUMERO, NUMBANCO, DESCRICAO) values (802, '12345', "
                          "'001', 'MOVIMENTO') matching (CODIGO)",
                          "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values (803, "
                          "'TRANSPORTES RAPIDO LTDA', '11.222.333/0001-81', 0) matching (CODIGO)",
                          "update or insert into TRANSPORTADORES (CODIGO, RNTRC, ROTA) values (803, '123', 'CENTRO') "
                          "matching (CODIGO)",
                          "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (804, "
                          "'CONVENIO SAUDE', 0) matching (CODIGO)",
                          "update or insert into CONVENIO (CODIGO, SITUACAO_PROMOCIONAL) values (804, 1) matching "
                          "(CODIGO)"})
        ExecutarSQL(s);
    dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        a.edMatricula->SetText("TELAM");
        a.edSenha->SetText("m");
        a.BTOKClick();
    });
    auto* t = ui::New<TFTelaPrinc>(&ui::Application());
    t->Show();
    // Looks only at the top level of the menu and compares the whole caption, including the "&" of
    // the shortcut letter. Returns null when nothing matches.
    auto item = [t](const std::string& texto) -> ui::TMenuItem* {
        for (int i = 0; i < t->MenuFiscal->Items().Count(); ++i)
            if (t->MenuFiscal->Items().Items(i)->Caption() == texto) return t->MenuFiscal->Items().Items(i);
        return nullptr;
    };
    for (const auto& [legenda, janela] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Emitir vale-troco...", "FormValeTroco"}, {"&Atualizador...", "FAtualizador"}}) {
        ui::TMenuItem* m = item(legenda);
        // Fatal, unlike the layout failures, because the item is dereferenced just below.
        ASSERT_NE(m, nullptr) << legenda;
        dialogs->ExpectModal(janela, [this, janela](ui::TCustomForm& f) {
            Verificar(f, janela);
            // Setting the modal result closes either window without casting to its own type.
            f.SetModalResult(ui::mrCancel);
        });
        m->Click();
    }
    ui::Free(t);
    ExecutarSQL("delete from CONFIGURACAO where NOME = 'pdv.1.usar_tela_inteira'");

    TDMVenda venda(*dm);
    // Run before the list below is built: the agreements come from a plain accessor, while the
    // other two entries call a method that opens their search.
    venda.LocalizarConvenio(0, "", false);
    // Holds pointers to datasets reached through venda, which therefore has to outlive the loop.
    const std::tuple<const char*, const char*, db::TDataSet*> pesquisas[] = {
        {"Pesquisar contas", "contas", &venda.AbrirPesquisaContas()},
        {"Pesquisar Convênio", "convenios", &venda.qryConvenios()},
        {"Pesquisar Transportador", "transportadores", &venda.AbrirPesquisaTransportadores()}};
    for (const auto& [titulo, arquivo, dados] : pesquisas) {
        // The rows inserted at the start must be found; an empty search would leave OK with
        // nothing to choose.
        EXPECT_FALSE(dados->IsEmpty()) << titulo;
        dialogs->ExpectModal("FTelaPesq", [this, arquivo](ui::TCustomForm& f) {
            Verificar(f, std::string("FTelaPesq-") + arquivo);
            static_cast<TFTelaPesq&>(f).btnOK->Click();
        });
        EXPECT_TRUE(TFTelaPesq::Pesquisar(titulo, *dados));
        dados->Close();
    }
}

// The windows of a card payment: the menu, the field and the status, and
// the QR code of a PIX by card shown on screen (read back by zbarimg).
TEST_F(TelasPDVQt, JanelasDoTEF) {
    std::filesystem::create_directories(OutputDir() + "/tef");
    // Same steps as Verificar, but the pictures go to the tef folder.
    auto salvar = [this](ui::TCustomForm& f, const std::string& nome, const std::vector<std::string>& sobreposicoes = {}) {
        ui::Application().ProcessMessages();
        for (const std::string& falha : ui::qt::UnknownLayoutFaults(f, sobreposicoes)) ADD_FAILURE() << nome << ": " << falha;
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, OutputDir() + "/tef/" + nome + ".png"));
    };
    auto* menu = new TFormMenuTef();
    menu->SetTitulo("Selecione a forma de pagamento");
    menu->SetOpcoes({"1:A vista", "2:Parcelado pelo estabelecimento", "3:Parcelado pela administradora"});
    menu->Show();
    salvar(*menu, "FormMenuTef");
    ui::Free(menu);

    auto* campo = new TFormEditTef();
    campo->SetTitulo("Forneca o numero de parcelas");
    // The limit is set before the window is shown; the answer "3" given afterwards fits within its
    // 2 characters.
    campo->TamanhoMaximo = 2;
    campo->Show();
    campo->SetResposta("3");
    salvar(*campo, "FormEditTef");
    ui::Free(campo);

    // This window is obtained by reference from a function, not created here, so it is hidden at
    // the end and not freed.
    TFormMsgUsuario& status = FormMsgUsuario();
    status.SetStatus("Insira ou passe o cartão");
    status.Show();
    salvar(status, "FormMsgUsuario", {"shpMoldura/pnlTitulo", "shpMoldura/lblStatus"});
    status.Hide();

    const std::string pix = "00020101021226830014br.gov.bcb.pix2561pix.exemplo.com.br/qr/v2/cobv/9d36b84f-c70b-478f-b95c"
                            "-12729b90ca255204000053039865406123.455802BR5913FULANO DE TAL6008BRASILIA62070503***6304ABCD";
    auto* qr = new TFormQrCode();
    // The client area is made square, 360 by 360, before the code is prepared and shown.
    qr->SetClientWidth(360);
    qr->SetClientHeight(360);
    qr->Iniciarlizar(pix);
    qr->Show();
    const std::string imagem = OutputDir() + "/tef/QRCodeTela.png";
    ui::Application().ProcessMessages();
    // Fatal because the rest of the test reads this picture. The window can be freed right after,
    // as only the file is needed from here on.
    ASSERT_TRUE(ui::qt::SaveScreenshot(*qr, imagem));
    ui::Free(qr);
    std::string lido;
    // With --raw the tool prints just the decoded text, without the symbol type in front. If it
    // can't be run, lido stays empty and the comparison at the end fails, so this test needs
    // zbarimg installed.
    if (FILE* z = ::popen(("zbarimg --raw -q '" + imagem + "'").c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, z)) lido.append(buf, n);
        ::pclose(z);
    }
    while (!lido.empty() && (lido.back() == '\n' || lido.back() == '\r')) lido.pop_back();
    // Compared in full after the trailing line break is trimmed, so a single wrong or lost
    // character in the drawn code fails the test.
    EXPECT_EQ(lido, pix);
}

}  // namespace
#endif
