/*
 * Drives real forms through step files and checks two results, the fields the form's handlers
 * filled and the log the run wrote. The form records what reaches it in public members, which the
 * tests read once the run has ended. A run needs its step file and environment variables in place
 * before the interaction is built, since that is what looks for them. After that each turn of the
 * application's loop lets the steps advance until one ends the program. Step file and log share
 * one temporary folder, so the log is deleted before a run. Most runs use the fixture's virtual
 * clock, while the modal ones need the real clock and a loop of their own.
 */
#include "platform/ui/Roteiro.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/rtl/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/UiTest.h"

using namespace ui;

namespace {

// A window with what a user reaches: an edit inside a frame, keys, a check
// box, a radio group, tabs, a list, and a button that asks a question, an
// input and a file.
class TFormRoteiro : public TForm {
public:
    // The controls are owned by the form, and the handlers capture this to write into its members.
    // A test therefore reads those members before it frees the form.
    explicit TFormRoteiro(TComponent* owner) : TForm(owner) {
        SetName("FormRoteiro");
        SetBounds(0, 0, 600, 400);
        auto* quadro = Place<TFrame>(this, "frameProduto", 8, 8, 200, 40);
        edCodigo = Place<TEdit>(quadro, quadro, "edCodigo", 4, 4, 100, 21);
        // Counts each loss of focus, so a test can tell a click that moves the focus first from
        // one that merely toggles its target.
        edCodigo->OnExit = [this](TObject*) { saidasCodigo++; };
        edCodigo->OnKeyDown = [this](TObject*, TKey& k, TShiftState s) {
            // Writes the key's number after its modifier, with a space to close it: F5 with Ctrl
            // held gives "Ctrl+116 ".
            teclas += (s & ssCtrl ? "Ctrl+" : "") + std::to_string(k) + " ";
        };
        chkAtivo = Place<TCheckBox>(this, "chkAtivo", 8, 60, 100, 17, "Ativo");
        rgTipo = Place<TRadioGroup>(this, "rgTipo", 8, 80, 150, 60);
        // The "&" marks the access key. The steps name the item as "Jurídica", so the match has to
        // leave the mark out.
        rgTipo->Items().Add("&Física");
        rgTipo->Items().Add("&Jurídica");
        pc = Place<TPageControl>(this, "pc", 220, 8, 300, 200);
        // These captions begin with a digit, so "aba pc 2 Outros" has to be taken as a whole
        // caption and not as the tab number 2 followed by something else.
        for (const char* aba : {"&1 Geral", "&2 Outros"}) {
            auto* s = new TTabSheet(pc);
            s->SetCaption(aba);
            s->SetPageControl(pc);
        }
        // Set after the sheets are in place, so that building the page control is not counted as a
        // change by the user.
        pc->OnChange = [this](TObject*) { mudancasAba++; };
        // A tab set that refuses its last tab.
        ts = Place<TTabSet>(this, "ts", 220, 210, 300, 21);
        for (const char* aba : {"NF-e", "CT-e", "NFS-e"}) ts->Tabs().Add(aba);
        ts->TabsChanged();
        ts->SetTabIndex(0);
        // Indexes start at 0, so NFS-e (2) is refused while CT-e (1), which a step selects, is let
        // through.
        ts->OnChanging = [](TObject*, int nova, bool& permitir) { permitir = nova != 2; };
        lbItens = Place<TListBox>(this, "lbItens", 8, 150, 150, 80);
        for (const char* i : {"UM", "DOIS", "TRÊS"}) lbItens->Items().Add(i);
        auto* repetir = Place<TButton>(this, "btImprimir", 120, 240, 100, 25, "Imprimir");
        repetir->OnClick = [](TObject*) {
            // Yes is both the default button and the answer that asks again. With no answer given
            // the loop would go on for ever, which is what the limit on repeated messages has to
            // stop.
            while (MessageDlg("Erro ao imprimir. Tentar novamente?", mtError, mbYesNo, mbYes) == mrYes) {
            }
        };
        auto* cadastrar = Place<TButton>(this, "btCadastrar", 340, 240, 100, 25, "Cadastrar");
        cadastrar->OnClick = [](TObject*) {
            // The two messages put the label in different places: here on a last line of its own
            // after others, below at the very start with more words after the value.
            MessageDlg("Novo usuário cadastrado\r\rMatrícula: 7\rSenha inicial: Xy9k2q", mtInformation, mbOK);
            MessageDlg("Senha: 1234 não é o código desta estação", mtError, mbOK);
        };
        auto* modal = Place<TButton>(this, "btModal", 230, 240, 100, 25, "Autorizar");
        modal->OnClick = [this](TObject*) {
            // The form has no owner, so the handler frees it itself, once ShowModal has returned
            // and the result is stored.
            auto* m = New<TForm>(nullptr);
            m->SetName("FormModal");
            auto* ok = Place<TButton>(m, "btOK", 8, 8, 75, 25, "OK");
            // Setting the modal result is what makes ShowModal return. Until then the click that
            // opened the form is still running, and further steps are carried out from inside the
            // modal loop.
            ok->OnClick = [m](TObject*) { m->SetModalResult(mrOk); };
            resultadoModal = m->ShowModal();
            ui::Free(m);
        };
        // A pop-up menu whose items have captions only.
        menuOpcoes = new TPopupMenu(this);
        // A step reaches the items as "menuOpcoes/<caption>", so the menu needs a component name
        // even though its items have none.
        menuOpcoes->SetName("menuOpcoes");
        for (const char* legenda : {"&Suprimento...", "San&gria..."}) {
            auto* i = new TMenuItem(this);
            i->SetCaption(legenda);
            // The caption is captured as a pointer to a string literal, which stays valid long
            // after the loop has ended.
            i->OnClick = [this, legenda](TObject*) { escolhidos += std::string(legenda) + " "; };
            menuOpcoes->Items().Add(i);
        }
        auto* bt = Place<TButton>(this, "btPerguntar", 8, 240, 100, 25, "Perguntar");
        bt->OnClick = [this](TObject*) {
            // Mixes a doubled "\r" with a "\r\n" pair, so the log's treatment of both kinds of
            // break is checked by one message.
            MessageDlg("Registro gravado.\r\rCódigo: 7\r\nSituação: ativo", mtInformation, mbOK);
            // Yes is the default, so a No in resposta can come only from an answer the steps gave.
            resposta = MessageDlg("Confirma a gravação?", mtConfirmation, mbYesNoCancel, mbYes);
            entrada.clear();
            entrou = InputQuery("Senha", "Informe a senha do supervisor", entrada);
            // FileName is read only when Execute reports a choice. A cancelled dialog leaves
            // arquivo as it was.
            TOpenDialog d(this);
            if (d.Execute()) arquivo = d.FileName;
        };
    }
    TEdit* edCodigo;
    TCheckBox* chkAtivo;
    TRadioGroup* rgTipo;
    TPageControl* pc;
    TTabSet* ts;
    TListBox* lbItens;
    TPopupMenu* menuOpcoes;
    // Filled by the handlers in the order things happen. teclas and escolhidos grow by one entry
    // and a space each time, while entrada and arquivo hold the last answer.
    std::string teclas, entrada, arquivo, escolhidos;
    // mrNone stands for a dialog that was never shown, which keeps it apart from any button's
    // result.
    TModalResult resposta = mrNone, resultadoModal = mrNone;
    bool entrou = false;
    int mudancasAba = 0;
    int saidasCodigo = 0;
};

// Holds what the runs share: the folder, the log's path and the way to run a script. A test that
// makes several runs has to reset the application and delete the log itself between them.
class Roteiro : public UiTest {
protected:
    std::string pasta, log;
    void SetUp() override {
        UiTest::SetUp();
        pasta = ::testing::TempDir() + "roteiro";
        rtl::ForceDirectories(pasta);
        log = pasta + "/passos.log";
        // A run appends to its log, so one left by an earlier test would mix old "ok" and "FALHA"
        // entries with the new ones.
        rtl::DeleteFile(log);
    }
    // The variables belong to the whole process. Left set, they would turn the step file on for
    // later tests too.
    void TearDown() override {
        ::unsetenv("QUARV_ROTEIRO");
        ::unsetenv("QUARV_ROTEIRO_LOG");
        UiTest::TearDown();
    }
    // Runs the steps on the form until they end (at most a minute of the
    // virtual clock); returns the log.
    std::string executar(const std::string& passos) {
        // The stream is a temporary, closed at the end of this statement, so the steps are fully
        // on disk before the interaction is built.
        std::ofstream(pasta + "/passos.roteiro") << passos;
        ::setenv("QUARV_ROTEIRO", (pasta + "/passos.roteiro").c_str(), 1);
        ::setenv("QUARV_ROTEIRO_LOG", log.c_str(), 1);
        // The given interaction is the fixture's own dialog driver. There is no picture function
        // here, so scripts run this way leave out "foto".
        Application().SetInteraction(InteracaoComRoteiro(dialogs, nullptr));
        // 600 turns of 100 ms make the 60 virtual seconds. Running out of turns is not reported
        // here, so a test that expects success has to look for "ok fim" in the log.
        for (int i = 0; i < 600 && !Application().Terminated(); ++i) {
            clock->Advance(100);
            Application().ProcessMessages();
        }
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Roteiro, ReachesWhatAUserReaches) {
    auto* f = New<TFormRoteiro>(nullptr);
    f->Show();
    // Made before the run so that "aguarda conferido" is met at once. The step asks only that the
    // file exists, so an empty one will do.
    std::ofstream(pasta + "/conferido") << "";
    // The answers are given in the opposite order to the messages they fit. "Registro gravado."
    // holds neither text and takes its default OK, "Confirma a gravação?" takes the second answer,
    // and the first one waits for the printing error.
    const std::string saida = executar(
        "janela FormRoteiro\n"
        "aguarda conferido\n"
        "texto frameProduto/edCodigo ABC\n"
        "texto edCodigo 123\n"
        "tecla Enter frameProduto/edCodigo\n"
        "tecla Ctrl+F5\n"
        "tecla Baixo\n"
        "clique chkAtivo\n"
        "marca chkAtivo sim\n"
        "opcao rgTipo Jurídica\n"
        "aba pc 2 Outros\n"
        "aba ts CT-e\n"
        "linha lbItens 3\n"
        "menu menuOpcoes/sangria...\n"
        "resposta Não Tentar novamente\n"
        "resposta Não gravação\n"
        "entrada s3gr3do\n"
        "arquivo nota.xml\n"
        "clique btPerguntar\n"
        "espera 200\n"
        "clique btImprimir\n"
        "espera 200\n"
        "fim\n");
    EXPECT_EQ(saida.find("FALHA"), std::string::npos) << saida;
    EXPECT_NE(saida.find("ok fim"), std::string::npos) << saida;
    EXPECT_EQ(f->edCodigo->Text(), "123") << "typed over what it held";
    EXPECT_EQ(f->saidasCodigo, 1) << "a click took the focus from the edit";
    // 13 is Enter, 116 is F5 and 40 is the down arrow. The characters typed by "texto" do not show
    // up here, so they do not come through OnKeyDown.
    EXPECT_EQ(f->teclas, "13 Ctrl+116 40 ");
    EXPECT_TRUE(f->chkAtivo->Checked()) << "the click toggled it; ticked already";
    EXPECT_EQ(f->rgTipo->ItemIndex(), 1);
    EXPECT_EQ(f->pc->ActivePageIndex(), 1);
    EXPECT_EQ(f->mudancasAba, 1);
    EXPECT_EQ(f->ts->TabIndex(), 1) << "a tab set's tab by its caption";
    // Steps count rows from 1 and ItemIndex from 0, so "linha lbItens 3" gives 2.
    EXPECT_EQ(f->lbItens->ItemIndex(), 2);
    EXPECT_EQ(f->escolhidos, "San&gria... ") << "a pop-up's item by its caption, \"&\" and case ignored";
    EXPECT_EQ(f->resposta, mrNo);
    EXPECT_TRUE(f->entrou);
    EXPECT_EQ(f->entrada, "s3gr3do");
    EXPECT_EQ(f->arquivo, pasta + "/nota.xml");
    // The doubled "\r" becomes two separators, hence the two spaces between the slashes, while
    // "\r\n" counts as a single break.
    EXPECT_NE(saida.find("mensagem: Registro gravado. /  / Código: 7 / Situação: ativo\nbotão: OK\n"),
              std::string::npos)
        << "a message's lines on one line of the log: " << saida;
    EXPECT_NE(saida.find("mensagem: Confirma a gravação?\nbotão: Não\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("entrada: Informe a senha do supervisor = s3gr3do"), std::string::npos) << saida;
    EXPECT_NE(saida.find("mensagem: Erro ao imprimir. Tentar novamente?\nbotão: Não\n"), std::string::npos)
        << "answered by its text, after the question before it";
    Free(f);
}

// A password a message shows stays out of the log; whole only in the file a
// test names for it, the owner's alone.
TEST_F(Roteiro, PasswordsShownInMessagesAreMaskedInTheLog) {
    const std::string senhas = pasta + "/senhas.txt";
    // Messages are appended to this file as well, so an old copy could satisfy the check below by
    // itself.
    rtl::DeleteFile(senhas);
    ::setenv("QUARV_ROTEIRO_SENHAS", senhas.c_str(), 1);
    auto* f = New<TFormRoteiro>(nullptr);
    f->Show();
    // The variable for the password file is unset straight after the run, because this fixture's
    // TearDown clears just the other two.
    const std::string saida = executar("janela FormRoteiro\nclique btCadastrar\nespera 200\nfim\n");
    ::unsetenv("QUARV_ROTEIRO_SENHAS");
    EXPECT_NE(saida.find("mensagem: Novo usuário cadastrado /  / Matrícula: 7 / Senha inicial: ****\n"),
              std::string::npos)
        << saida;
    // The mask covers the rest of the line and not only "1234": the words after the number are
    // gone as well.
    EXPECT_NE(saida.find("mensagem: Senha: ****\n"), std::string::npos) << saida;
    EXPECT_EQ(saida.find("Xy9k2q"), std::string::npos) << saida;
    EXPECT_EQ(saida.find("1234"), std::string::npos) << saida;
    std::ifstream in(senhas);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("Senha inicial: Xy9k2q"), std::string::npos) << s.str();
    struct stat st {};
    // An assertion and not an expectation, since the mode means nothing if stat failed.
    ASSERT_EQ(::stat(senhas.c_str(), &st), 0);
    // The mask 0777 drops the file type bits. 0600 leaves reading and writing to the owner and
    // nothing to group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Free(f);
}

// A login: the password typed into its password box, and a key typed into
// a control the window marks as secret (shown, not masked on screen), reach
// the controls whole and the log as "***"; other texts stay as typed.
TEST_F(Roteiro, TextTypedIntoSecretControlsIsMaskedInTheLog) {
    auto* f = New<TForm>(nullptr);
    f->SetName("FormAcesso");
    f->SetBounds(0, 0, 300, 200);
    auto* matricula = Place<TEdit>(f, "edMatricula", 8, 8, 100, 21);
    auto* senha = Place<TEdit>(f, "edSenha", 8, 36, 100, 21);
    // One of two separate reasons to mask a text: this box hides what is typed, while the key's
    // edit below shows it and is marked by Secreto alone.
    senha->SetPasswordChar(U'*');
    auto* chave = Place<TEdit>(f, "edChavePIX", 8, 64, 200, 21);
    chave->Secreto = true;
    // The certificate's password asked in a password box.
    std::string doCertificado;
    auto* certificado = Place<TButton>(f, "btCertificado", 8, 92, 100, 25, "Certificado");
    // Captures locals by reference, which holds because the click happens inside executar, while
    // they are still alive.
    certificado->OnClick = [&](TObject*) { PasswordQuery("Certificado", "Informe a senha", doCertificado); };
    f->Show();
    // The last "texto" names a control the form does not have, so the run ends there and "fim" is
    // never reached.
    const std::string saida = executar(
        "janela FormAcesso\n"
        "texto edMatricula 17\n"
        "texto edSenha s3nh4 c0m espaco\n"
        "texto edChavePIX 5f0e2a7c-chave\n"
        "entrada c3rt-s3nh4\n"
        "clique btCertificado\n"
        "espera 200\n"
        "texto edSumiu outr4s3nh4\n"
        "fim\n");
    EXPECT_EQ(matricula->Text(), "17");
    EXPECT_EQ(senha->Text(), "s3nh4 c0m espaco");
    EXPECT_EQ(chave->Text(), "5f0e2a7c-chave");
    EXPECT_EQ(doCertificado, "c3rt-s3nh4");
    EXPECT_NE(saida.find("ok texto edMatricula 17\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("ok texto edSenha ***\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("ok texto edChavePIX ***\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("ok entrada ***\n"), std::string::npos) << saida;
    EXPECT_NE(saida.find("entrada: Informe a senha (senha)\n"), std::string::npos) << saida;
    // (A control that is not there may be the password's: its text is kept out too.)
    EXPECT_NE(saida.find("FALHA texto edSumiu ***: controle inexistente"), std::string::npos) << saida;
    // Looks for fragments and not whole values, so a text masked only in part would be caught too.
    for (const char* segredo : {"s3nh4", "5f0e2a7c", "outr4s3nh4", "c3rt"})
        EXPECT_EQ(saida.find(segredo), std::string::npos) << segredo << "\n" << saida;
    Free(f);
}

// What the steps did not foresee ends the run with the reason: a control
// that is not there, a button the message lacks, an input box with no
// answer (cancelled).
TEST_F(Roteiro, WhatTheStepsDidNotForeseeEndsTheRun) {
    // Each case pairs a script with the failure it must log. "Abortar" fails because the first
    // message offers only OK, and btImprimir fails because its default Yes brings the same
    // question back until the tenth time.
    struct Caso {
        const char* passos;
        const char* falha;
    } const casos[] = {
        {"janela FormRoteiro\nclique frameProduto/edNada\nfim\n", "FALHA clique frameProduto/edNada: controle inexistente"},
        {"janela FormRoteiro\nresposta Abortar\nclique btPerguntar\nespera 500\nfim\n",
         "FALHA resposta Abortar: a mensagem não tem esse botão"},
        {"janela FormRoteiro\nclique btPerguntar\nespera 500\nfim\n",
         "FALHA entrada: \"Informe a senha do supervisor\" sem resposta no roteiro"},
        {"janela FormRoteiro\ntecla Ctrl+Q9\nfim\n", "FALHA tecla Ctrl+Q9: tecla desconhecida"},
        {"janela FormRoteiro\naba ts MDF-e\nfim\n", "FALHA aba ts MDF-e: aba inexistente"},
        {"janela FormRoteiro\naba lbItens 1\nfim\n", "FALHA aba lbItens 1: controle não tem abas"},
        {"janela FormRoteiro\nclique btImprimir\nespera 500\nfim\n",
         "FALHA mensagem: a mesma mensagem voltou dez vezes"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passos);
        // The case before left the application terminated, and executar's loop would stop before
        // its first turn. The reset comes before the clock is set, so that the new application
        // gets it.
        ResetApplication();
        Application().SetClock(clock);
        rtl::DeleteFile(log);
        auto* f = New<TFormRoteiro>(nullptr);
        f->Show();
        const std::string saida = executar(c.passos);
        EXPECT_NE(saida.find(c.falha), std::string::npos) << saida;
        EXPECT_EQ(saida.find("ok fim"), std::string::npos) << saida;
        Free(f);
    }
}

// A window open modally takes every step until it closes: a step on the
// window beneath fails, as a user could not reach it (the modal loop runs on
// the real clock, as the program's does).
TEST_F(Roteiro, AModalWindowHoldsTheStepsUntilItCloses) {
    // marcado tells whether the check box beneath was reached, and so also how the modal form
    // closed: by its OK button, or cancelled when the failed step ended the run.
    struct Caso {
        const char* passos;
        const char* esperado;
        bool marcado;
    } const casos[] = {
        {"janela FormRoteiro\nclique btModal\nclique chkAtivo\nfim\n",
         "FALHA clique chkAtivo: a janela FormModal está aberta sobre FormRoteiro", false},
        {"janela FormRoteiro\nclique btModal\nfoto tela.png\njanela FormModal\nclique btOK\n"
         "janela FormRoteiro\nclique chkAtivo\nfim\n",
         "ok fim", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passos);
        ResetApplication();
        Application().SetClock(std::make_shared<TRealClock>());
        rtl::DeleteFile(log);
        auto* f = New<TFormRoteiro>(nullptr);
        f->Show();
        // The dialog driver fails on a modal form nobody expected, so one expectation is queued
        // per case, with a handler that does nothing.
        dialogs->ExpectModal("FormModal", [](TCustomForm&) {});   // left open for the steps
        std::ofstream(pasta + "/passos.roteiro") << c.passos;
        ::setenv("QUARV_ROTEIRO", (pasta + "/passos.roteiro").c_str(), 1);
        ::setenv("QUARV_ROTEIRO_LOG", log.c_str(), 1);
        // The picture function just reports success. It lets "foto" pass while FormModal is open
        // above the current window, the one step allowed there.
        Application().SetInteraction(
            InteracaoComRoteiro(dialogs, [](TCustomForm&, const std::string&) { return true; }));
        // Up to 200 turns with a 10 ms pause, about 2 s of pauses. A turn may last much longer,
        // since the whole modal loop runs inside ProcessMessages.
        for (int i = 0; i < 200 && !Application().Terminated(); ++i) Application().ProcessMessages(), usleep(10000);
        std::ifstream in(log);
        std::stringstream saida;
        saida << in.rdbuf();
        EXPECT_NE(saida.str().find(c.esperado), std::string::npos) << saida.str();
        EXPECT_EQ(f->chkAtivo->Checked(), c.marcado);
        EXPECT_EQ(f->resultadoModal, c.marcado ? mrOk : mrCancel);
        Free(f);
    }
}

}  // namespace
