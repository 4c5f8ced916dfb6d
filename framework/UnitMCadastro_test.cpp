/*
 * Drives a small register window over the CAD_TESTE table through its buttons and checks the
 * status bar, the enabled buttons, the rows and the change log that result. TFormTeste supplies
 * two bound edits and makes its own data module when none is handed in; the FormCadastro fixture
 * empties the table before and after each test. Dialogs are scripted, so an expectation has to be
 * queued before the click or Close that raises it. Closed windows are watched through weak
 * pointers and checked after the message queue has run. The tests under QUARV_TESTE_QT go through
 * a real Qt window.
 */
#include "framework/UnitMCadastro.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/PastasTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/DadosMCadastro.h"
#include "framework/HistoricoAlteracoes.h"
#include "framework/UnitFiltrar.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using namespace quarv::teste;

namespace {

// A register with the fields NOME and VALOR, enough to test what the base window does by itself.
class TFormTeste : public TFormMCadastro {
public:
    // A null DM leaves the window to make its module through CriarDM; Liberar tells whether a
    // module handed in is freed together with the window.
    explicit TFormTeste(ui::TComponent* AOwner, TDMCadastro* DM = nullptr, bool Liberar = false)
        : TFormMCadastro(AOwner, DM, Liberar) {
        SetName("FormTeste");
        SetCaption("Cadastro de teste");
        // The form owns the edits and SBEdicao shows them. Each is tied to DSLocal by field name,
        // so it follows the current record.
        edNome = new ui::TDBEdit(this);
        edNome->SetName("edNome");
        edNome->SetDataSource(&DSLocal);
        edNome->SetDataField("NOME");
        edNome->SetBounds(8, 8, 200, 21);
        edNome->SetParent(SBEdicao);
        edValor = new ui::TDBEdit(this);
        edValor->SetName("edValor");
        edValor->SetDataSource(&DSLocal);
        edValor->SetDataField("VALOR");
        edValor->Campo = "Valor";
        edValor->SetBounds(8, 36, 100, 21);
        edValor->SetParent(SBEdicao);
    }
    // Owned by the form: every window opened without a module gets one of its own, which goes away
    // with it.
    TDMCadastro* CriarDM() override {
        auto* dm = ui::New<TDMTeste>(this, &BaseCadastro());
        return dm;
    }
    // Inserting and editing both pass here, so a new row followed by a change of it leaves the
    // count at 2.
    void AoEntrarEdicao() override { ++Entradas; }
    // The unchecked cast holds because each module made or handed in by these tests is a TDMTeste.
    TDMTeste& DM() { return static_cast<TDMTeste&>(*GetDM()); }

    ui::TDBEdit* edNome;
    ui::TDBEdit* edValor;
    int Entradas = 0;
};

// Joins the scripted dialogs of UiTest with temporary folders; each test starts from an empty
// CAD_TESTE.
class FormCadastro : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    // The log is cleared for CAD_TESTE only, leaving the entries of other tables. The generator
    // returns to 0 so that codes do not depend on which tests ran before.
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &BaseCadastro();
        Executar(*bd, {"delete from CAD_TESTE", "delete from LOG_TABELAS where TABELA = 'CAD_TESTE'",
                       "set generator GEN_CAD_TESTE to 0"});
    }
    void TearDown() override {
        ui::UiTest::TearDown();   // the forms go first
        // Other tests of the program use the same table.
        Executar(*bd, {"delete from CAD_TESTE", "delete from LOG_TABELAS where TABELA = 'CAD_TESTE'"});
    }
    // Opens the window non-modal and without closing on save. By default a window already open is
    // returned; novaInstancia asks for another one.
    TFormTeste* Abrir(bool novaInstancia = false) {
        return AbrirFormCadastro<TFormTeste>(nullptr, false, false, novaInstancia);
    }
    // Borrowed from BaseCadastro() in SetUp and not freed by the fixture.
    db::TIBDatabase* bd = nullptr;
};

// Follows one window from closed to insert, browse, edit and closed again, checking at each stop
// that the status text and the buttons agree.
TEST_F(FormCadastro, BotoesEStatusSeguemOEstadoDoCadastro) {
    TFormTeste* f = Abrir();
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Arquivo de dados fechado");
    EXPECT_TRUE(f->BtNovo->Enabled());
    EXPECT_FALSE(f->BtExcluir->Enabled());
    EXPECT_FALSE(f->BtGravar->Enabled());
    EXPECT_FALSE(f->btnDefinirValorSequencia->Visible());
    EXPECT_FALSE(f->btnRelatorios->Visible());

    f->BtNovo->Click();
    EXPECT_EQ(f->Entradas, 1);
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Inserindo registro");
    EXPECT_FALSE(f->BtNovo->Enabled());
    EXPECT_FALSE(f->BtPesquisar->Enabled());
    EXPECT_TRUE(f->BtGravar->Enabled());
    EXPECT_TRUE(f->BtDesistir->Enabled());
    EXPECT_TRUE(f->BtExcluir->Enabled());

    // The value goes straight into the field, without the edit, so this checks the save alone.
    f->DM().TabelaPrincipal.FieldByName("NOME")->SetAsString("PELO FORM");
    f->BtGravar->Click();
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Visualizando registros");
    EXPECT_TRUE(f->BtNovo->Enabled());
    EXPECT_FALSE(f->BtGravar->Enabled());
    EXPECT_TRUE(f->BtHistoAlt->Enabled());
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE"), "PELO FORM");

    f->BtAlterar->Click();
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Editando registro");
    EXPECT_EQ(f->Entradas, 2);
    // Giving up this edit ends with the file closed, not browsing, so there is no record for the
    // history button to act on.
    f->BtDesistir->Click();
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Arquivo de dados fechado");
    EXPECT_FALSE(f->BtHistoAlt->Enabled());

    f->SetTextoStatusCadastro("importando");
    EXPECT_EQ(f->GetTextoStatusCadastro(), "importando");
    // A status sent by the module lands in the same text the window sets for itself, and the
    // module takes the screen name from the window's caption.
    f->DM().MostrarStatus("outro");
    EXPECT_EQ(f->GetTextoStatusCadastro(), "outro");
    EXPECT_EQ(f->DM().GetNomeTela(), "Cadastro de teste");
}

// A second window must differ in name and in data module, so that an edit in one does not move the
// record of the other.
TEST_F(FormCadastro, MenuSemShiftReusaAJanelaComShiftAbreOutra) {
    TFormTeste* a = Abrir();
    EXPECT_EQ(Abrir(), a);
    TFormTeste* b = Abrir(true);
    EXPECT_NE(b, a);
    EXPECT_NE(b->Name(), a->Name());
    EXPECT_NE(b->GetDM(), a->GetDM());
    // Which of the two windows comes back is left open; only the start of its name is checked, as
    // rfind from position 0 gives 0 just for a match at the beginning.
    EXPECT_EQ(MostrarFormCadastro<TFormTeste>(false)->Name().rfind("FormTeste", 0), 0u);
}

// A module handed in without the free flag still belongs to the caller: it outlives the window and
// is freed here. Asking again with the same module finds the same window, while another module
// gets a window of its own.
TEST_F(FormCadastro, ModuloDeOutraTelaNaoELiberadoEReusadoSoComOMesmoModulo) {
    auto* dm = ui::New<TDMTeste>(nullptr, bd);
    ui::TWeak<TDMTeste> vivo(dm);
    TFormTeste* f = AbrirFormCadastro<TFormTeste>(dm);
    EXPECT_EQ(f->GetDM(), dm);
    EXPECT_EQ(AbrirFormCadastro<TFormTeste>(dm), f);
    auto* outro = ui::New<TDMTeste>(nullptr, bd);
    TFormTeste* g = AbrirFormCadastro<TFormTeste>(outro);
    EXPECT_NE(g, f);
    ui::TWeak<TFormTeste> form(f);
    f->Close();
    // The queue is run before the check so that a release still pending after Close has taken
    // place.
    ui::Application().ProcessMessages();
    EXPECT_FALSE(form);
    EXPECT_TRUE(vivo);
    // g goes before outro, the module it is still attached to.
    ui::Free(g);
    ui::Free(dm);
    ui::Free(outro);

    // Given with the free flag, the module goes with the form.
    auto* dado = ui::New<TDMTeste>(nullptr, bd);
    ui::TWeak<TDMTeste> dadoVivo(dado);
    // The last argument is the free flag; freeing the window at once shows that the module goes
    // with it.
    ui::Free(CreateComDM<TFormTeste>(&ui::Application(), dado, true));
    EXPECT_FALSE(dadoVivo);
}

// Closes the same edit four times: a save that throws, a save refused by flag, Cancel and No. Only
// the last may free the window.
TEST_F(FormCadastro, FecharEmEdicaoPerguntaEMantemAJanelaQuandoNaoGrava) {
    TFormTeste* f = Abrir();
    // f must not be used once the window is freed, so its life is followed here; the ASSERT after
    // each Close stops the test before f is touched again.
    ui::TWeak<TFormTeste> vivo(f);
    f->BtNovo->Click();
    f->DM().TabelaPrincipal.FieldByName("NOME")->SetAsString("FECHANDO");

    // Yes with a save that fails: the window stays, in edit.
    f->DM().HookAntesConfirmar = [] { throw rtl::Exception("recusado na conferência"); };
    // Queued in the order they appear: first the question, then the error raised by the hook while
    // saving.
    dialogs->ExpectMessage("Confirma alterações?", ui::mrYes)
        .ExpectMessage("Mensagem: recusado na conferência", ui::mrOk, ui::mtError);
    f->Close();
    ui::Application().ProcessMessages();
    ASSERT_TRUE(vivo);
    EXPECT_TRUE(f->DM().EmEdicao());
    EXPECT_TRUE(f->BtGravar->Enabled());

    // Yes with a save the register refuses: the window stays, nothing written.
    f->DM().HookAntesConfirmar = nullptr;
    // A refusal through the flag throws nothing, so the question is the only dialog expected.
    f->DM().HookAntesGravar = [](bool& cancelar) { cancelar = true; };
    dialogs->ExpectMessage("Confirma alterações?", ui::mrYes);
    f->Close();
    ui::Application().ProcessMessages();
    ASSERT_TRUE(vivo);
    EXPECT_TRUE(f->DM().EmEdicao());
    EXPECT_EQ(Valor(*bd, "select count(*) from CAD_TESTE"), "0");

    // Cancel keeps it, and is what Enter answers: a key pressed in haste
    // neither saves nor drops the row. No drops the edits and closes.
    dialogs->ExpectMessage("Confirma alterações?", ui::mrCancel);
    f->Close();
    ui::Application().ProcessMessages();
    ASSERT_TRUE(vivo);
    EXPECT_EQ(dialogs->Shown().back().Default, ui::mbCancel);
    dialogs->ExpectMessage("Confirma alterações?", ui::mrNo);
    f->Close();
    ui::Application().ProcessMessages();
    EXPECT_FALSE(vivo);
    EXPECT_EQ(Valor(*bd, "select count(*) from CAD_TESTE"), "0");
}

// Saving closes the modal window by itself, so the first script never sets a modal result; the
// second leaves without saving, by Escape.
TEST_F(FormCadastro, ModalComFecharAoGravarFechaComEscapeEDepoisDeGravar) {
    dialogs->ExpectModal("FormTeste", [](ui::TCustomForm& form) {
        auto& f = static_cast<TFormTeste&>(form);
        // This flag is what makes Escape press BtFechar, which the second half relies on.
        EXPECT_TRUE(f.BtFechar->Cancel);
        f.BtNovo->Click();
        f.DM().TabelaPrincipal.FieldByName("NOME")->SetAsString("MODAL");
        f.BtGravar->Click();
    });
    // Modal, closing on save and a new instance. The script queued above runs inside this call,
    // and the result is held weakly because the closed window is released by the queue.
    ui::TWeak<TFormTeste> vivo(AbrirFormCadastro<TFormTeste>(nullptr, true, true, true));
    ui::Application().ProcessMessages();
    EXPECT_FALSE(vivo);   // freed once closed
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE"), "MODAL");

    dialogs->ExpectModal("FormTeste", [](ui::TCustomForm& form) { ui::SendKey(&form, ui::VK_ESCAPE); });
    vivo = AbrirFormCadastro<TFormTeste>(nullptr, true, true, true);
    ui::Application().ProcessMessages();
    EXPECT_FALSE(vivo);
}

// Confirms a filter, cancels a second filter dialog, then changes a record and opens its history.
TEST_F(FormCadastro, FiltroConfirmadoReabreAListaEHistoricoDoRegistro) {
    // Rows inserted directly by SQL leave nothing in the change log, so the history line counted
    // at the end comes from the edit alone.
    Executar(*bd, {"insert into CAD_TESTE (CODIGO, NOME, VALOR) values (1, 'UM', 10)",
                   "insert into CAD_TESTE (CODIGO, NOME, VALOR) values (2, 'DOIS', 20)",
                   "insert into CAD_TESTE (CODIGO, NOME, VALOR) values (3, 'TRES', 30)"});
    TFormTeste* f = Abrir();
    dialogs->ExpectModal("FormFiltrar", [](ui::TCustomForm& form) {
        auto& d = static_cast<TFormFiltrar&>(form);
        // Keeps the rows worth 20 and 30 and leaves out the one worth 10, hence the count of 2.
        d.ListaFiltro->Items().Add("C.VALOR >= 20");
        d.BtnOKClick();
    });
    f->BtFiltrar->Click();
    EXPECT_TRUE(f->DM().Filtrado());
    // RecordCount covers only the rows already fetched, so all are brought in before counting.
    f->DM().TabelaPrincipal.FetchAll();
    EXPECT_EQ(f->DM().TabelaPrincipal.RecordCount(), 2);
    // Cancelling must keep the filter confirmed before: the count stays 2 and does not return to
    // 3.
    dialogs->ExpectModal("FormFiltrar", [](ui::TCustomForm& form) { form.SetModalResult(ui::mrCancel); });
    f->BtFiltrar->Click();
    f->DM().TabelaPrincipal.FetchAll();
    EXPECT_EQ(f->DM().TabelaPrincipal.RecordCount(), 2);

    f->BtAlterar->Click();
    f->DM().TabelaPrincipal.FieldByName("NOME")->SetAsString("DOIS ALTERADO");
    f->BtGravar->Click();
    ASSERT_TRUE(f->BtHistoAlt->Enabled());
    // Starts at -1 so that a history window that never opened is told apart from one with no rows.
    int linhas = -1;
    dialogs->ExpectModal("FormHistoricoAlt", [&](ui::TCustomForm& form) {
        auto& h = static_cast<TFormHistoricoAlt&>(form);
        linhas = h.DM().QyHistoAlt.RecordCount();
        form.SetModalResult(ui::mrCancel);
    });
    f->BtHistoAlt->Click();
    EXPECT_EQ(linhas, 1);
}

TEST_F(FormCadastro, CampoObrigatorioVazioRecebeOFoco) {
    TFormTeste* f = Abrir();
    f->Show();
    f->BtNovo->Click();
    // Moves the focus away first; otherwise edNome could have it merely from starting the insert,
    // and the check would prove nothing about the refused save.
    f->BtFechar->SetFocus();
    dialogs->ExpectMessage("Informe o valor do campo 'Nome'", ui::mrOk, ui::mtError);
    f->BtGravar->Click();
    EXPECT_EQ(f->ActiveControl(), f->edNome);
    EXPECT_TRUE(f->BtGravar->Enabled());
    // Ends the insert so that the window is torn down with no edit pending.
    f->BtDesistir->Click();
}

// A shortcut saves while the edit still has the focus: what was typed in it
// is saved and satisfies the required-field check.
TEST_F(FormCadastro, GravarComOFocoNoCampoLevaOTextoDigitado) {
    TFormTeste* f = Abrir();
    f->Show();
    f->BtNovo->Click();
    f->edNome->SetFocus();
    f->edNome->SetText("DIGITADO");
    // Click() runs the save without first moving the focus, so no change of focus has handed the
    // typed text to the field.
    f->BtGravar->Click();
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE"), "DIGITADO");
}

// A save that the server refuses after the row was written (the change log's
// trigger) leaves the row and the change log as they were and the window in
// edit with what was typed; corrected, the same edit saves once.
TEST_F(FormCadastro, GravacaoRecusadaPeloServidorDesfazEPermiteCorrigir) {
    // The trigger fires on the insert into LOG_TABELAS and looks for 'PROIBIDO' in CAD_TESTE, so
    // it can refuse only after the changed row has been written in the same transaction.
    Executar(*bd, {"insert into CAD_TESTE (CODIGO, NOME, VALOR) values (1, 'UM', 10)",
                   "create exception E_TESTE_GRAVAR 'nome proibido'",
                   "create trigger TESTE_GRAVAR for LOG_TABELAS before insert as begin "
                   "if (new.TABELA = 'CAD_TESTE' and exists(select 1 from CAD_TESTE where NOME = 'PROIBIDO')) "
                   "then exception E_TESTE_GRAVAR; end"});
    // Cleans up in a destructor because a failed ASSERT returns from the test early. The trigger
    // is dropped before the exception it depends on.
    struct Limpar {
        db::TIBDatabase* bd;
        ~Limpar() { Executar(*bd, {"drop trigger TESTE_GRAVAR", "drop exception E_TESTE_GRAVAR"}); }
    } limpar{bd};
    // Counts the log entries of CAD_TESTE afresh at each call, once after the refusal and once
    // after the good save.
    auto logs = [&] { return Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'CAD_TESTE'"); };
    TFormTeste* f = Abrir();
    f->Show();
    ASSERT_TRUE(f->DM().Localizar("CODIGO", "1"));
    f->BtAlterar->Click();
    f->edNome->SetFocus();
    f->edNome->SetText("PROIBIDO");
    dialogs->ExpectMessage("nome proibido", ui::mrOk, ui::mtError);
    f->BtGravar->Click();
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Editando registro");
    EXPECT_TRUE(f->BtGravar->Enabled());
    // The window keeps the refused text for correction, while the table is back to 'UM'.
    EXPECT_EQ(f->edNome->Text(), "PROIBIDO");
    // Seen from another transaction once the window's has committed what it kept.
    f->DM().TRLocal.CommitRetaining();
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE where CODIGO = 1"), "UM");
    EXPECT_EQ(logs(), "0");

    f->edNome->SetText("PERMITIDO");
    f->BtGravar->Click();
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Visualizando registros");
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE where CODIGO = 1"), "PERMITIDO");
    // First the exact entry, a change of key 1, then the total: together they show that the
    // refused attempt left no extra line.
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'CAD_TESTE' and TIPO = 'A' and CHAVE = '1'"),
              "1");
    EXPECT_EQ(logs(), "1");
}

// The generator holds the last code given, so asking for 100 next stores 99.
TEST_F(FormCadastro, ProximoCodigoDigitadoVaiParaOGeradorMenosUm) {
    TFormTeste* f = Abrir();
    dialogs->ExpectInput("Informe o código desejado para o próximo registro: ", std::string("100"));
    // The button is hidden in this window, as the first test checks, yet Click() still runs its
    // handler.
    f->btnDefinirValorSequencia->Click();
    EXPECT_EQ(f->GetDM()->GetValorSequencia(), 99);
    // The digit 1 is enough to look for: an answer of 100 would contain it and the prompt has
    // none.
    EXPECT_EQ(dialogs->Shown().back().Text.find("1"), std::string::npos);   // the prompt, not the value
    dialogs->ExpectInput("próximo registro", std::string("abc"));
    // Called directly so that the exception reaches the test. The text is no number, so the
    // generator must keep its 99.
    EXPECT_THROW(f->btnDefinirValorSequenciaClick(nullptr), rtl::Exception);
    EXPECT_EQ(f->GetDM()->GetValorSequencia(), 99);
}

// The confirmation comes before the check for a record, so both dialogs appear even with nothing
// to delete.
TEST_F(FormCadastro, ExcluirEmListaVaziaAvisaNenhumRegistro) {
    TFormTeste* f = Abrir();
    // The search finds nothing but leaves the table open, and that is what enables BtExcluir on an
    // empty list.
    ASSERT_FALSE(f->GetDM()->Localizar("CODIGO", "5"));
    EXPECT_TRUE(f->BtExcluir->Enabled());
    dialogs->ExpectMessage("Confirma a exclusão do registro?", ui::mrYes)
        .ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    f->BtExcluir->Click();
}

TEST_F(FormCadastro, EnterPassaParaOProximoCampo) {
    TFormTeste* f = Abrir();
    f->Show();
    f->BtNovo->Click();
    f->edNome->SetFocus();
    char32_t k = U'\r';
    // The key is passed by reference: setting it to zero marks Enter as used up, so the edit does
    // not handle it as well.
    f->FormKeyPress(f, k);
    EXPECT_EQ(k, U'\0');
    EXPECT_NE(f->ActiveControl(), f->edNome);
    f->BtDesistir->Click();
}

#ifdef QUARV_TESTE_QT
// The arguments are static because Qt keeps referring to argc and argv for as long as the
// application lives. The scripted dialogs are set after the backend, so that they keep answering.
void InstalarQt(const std::shared_ptr<ui::IInteraction>& dialogs) {
    static int argc = 1;
    static char nome[] = "quarv_framework_test";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    ui::Application().SetInteraction(dialogs);
}

TEST_F(FormCadastro, JanelaQt) {
    InstalarQt(dialogs);
    Executar(*bd, {"insert into CAD_TESTE (CODIGO, NOME, VALOR) values (1, 'NA JANELA', 1)"});
    TFormTeste* f = Abrir();
    ASSERT_TRUE(f->GetDM()->Localizar("CODIGO", "1"));
    f->Show();
    ui::Application().ProcessMessages();
    // The picture goes to the samples folder; the test checks that it was saved, not what it
    // shows.
    const std::string saida = rtl::amostras::PastaAmostras("telas");
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormMCadastro.png"));
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Visualizando registros");
    f->BtAlterar->Click();
    EXPECT_TRUE(f->BtGravar->Enabled());
    f->BtDesistir->Click();
}

// In the window, as the user does it: a number half typed, that its field
// cannot read, is left by a click on "Desistir" whatever it holds, or put
// back by Esc in the field; the record stays as it was, nothing refused, and
// the window browses again.
TEST_F(FormCadastro, DesistirSaiDaEdicaoEEscDesfazOCampoComONumeroPelaMetade) {
    InstalarQt(dialogs);
    Executar(*bd, {"insert into CAD_TESTE (CODIGO, NOME, VALOR) values (1, 'UM', 10)"});
    TFormTeste* f = Abrir();
    ASSERT_TRUE(f->GetDM()->Localizar("CODIGO", "1"));
    f->Show();
    ui::Application().ProcessMessages();
    // Brings the window to the same point for both cases. The record is located again each time
    // because Desistir may have closed the file.
    const auto meioNumero = [&] {
        ASSERT_TRUE(f->GetDM()->Localizar("CODIGO", "1"));
        f->BtAlterar->Click();
        ASSERT_EQ(f->SBBarra->Panels(0).Text, "Editando registro");
        f->edValor->SetFocus();
        f->edValor->SelectAll();
        // Typed as keys on the window, unlike SetText, so the edit takes it as input from the
        // user.
        ASSERT_TRUE(ui::qt::TypeOnWindow(*f->edValor, "-5"));
        ASSERT_EQ(f->edValor->Text(), "-5");
    };
    meioNumero();
    // A real click goes through the window's own mouse and focus handling, which Click() skips;
    // leaving edValor with that text is the point of the case.
    ASSERT_TRUE(ui::qt::ClickWithMouse(*f->BtDesistir));
    ui::Application().ProcessMessages();
    EXPECT_NE(f->SBBarra->Panels(0).Text, "Editando registro");
    // Esc in the field puts back what it held, the record still in edit (Esc
    // is the focused control's, never the whole record's: a grid's Esc drops
    // only its row); "Desistir" then leaves it.
    meioNumero();
    ASSERT_TRUE(ui::qt::PressEscape(*f->edValor));
    ui::Application().ProcessMessages();
    EXPECT_EQ(f->SBBarra->Panels(0).Text, "Editando registro");
    EXPECT_NE(f->edValor->Text(), "-5");
    ASSERT_TRUE(ui::qt::ClickWithMouse(*f->BtDesistir));
    ui::Application().ProcessMessages();
    EXPECT_NE(f->SBBarra->Panels(0).Text, "Editando registro");
    // No dialog was expected, so each one shown counts as a failure and its text is reported.
    for (const auto& d : dialogs->Shown()) ADD_FAILURE() << d.Text;
    // VALOR has two decimals, so the untouched 10 reads back as 10.00.
    EXPECT_EQ(Valor(*bd, "select NOME || '|' || VALOR from CAD_TESTE"), "UM|10.00");
}
#endif

}  // namespace
