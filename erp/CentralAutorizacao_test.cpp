// The authorisation centre, the internal messages and the active terminals
// on the embedded database, and two stations on the test server.
#include "erp/CentralAutorizacaoForm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "common/AcessoDados.h"
#include "common/MenuPrincipal.h"
#include "common/MensagensDados.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Senhas.h"
#include "common/Sons.h"
#include "common/TransacaoPropria.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCampo.h"
#include "platform/db/IBEvents.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "platform/ui/UiTest.h"
#include "erp/MensagensForm.h"
#include "erp/TerminaisAtivosForm.h"
#include "schema/EsquemaTeste.h"
#include "erp/PrincipalTeste.h"
#include "schema/Esquema.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;

namespace teste_central {

using teste::Sql;
using teste::Valor;

// ANA (101) asks, BETO (102, master) and CAIO (103) answer; ESTOQUE holds
// ANA and CAIO, VAZIO nobody.
void Pessoas(db::TIBDatabase& bd) {
    // Each person gets a PESSOAS and a FUNCIONARIOS row under the same code. The password is the
    // login in lower case, stored as a hash, so "beto" is what a test types for BETO.
    for (auto [codigo, login, master] : {std::tuple{101, "ANA", 0}, {102, "BETO", 1}, {103, "CAIO", 0}}) {
        Sql(bd, rtl::Format("insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, SITUACAO) "
                            "values (%d, 'F', 'PESSOA %s', '%s', 0)",
                            {codigo, std::string(login), std::string(login)}));
        Sql(bd, rtl::Format("insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) "
                            "values (%d, '%s', '%s', 'S', %d)",
                            {codigo, std::string(login), GerarHashSenha(rtl::LowerCase(login)), master}));
    }
    Sql(bd, "insert into GRUPOS (CODIGO, DESCRICAO) values ('E', 'ESTOQUE')");
    Sql(bd, "insert into GRUPOS (CODIGO, DESCRICAO) values ('V', 'VAZIO')");
    Sql(bd, "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (103, 'E')");
    Sql(bd, "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (101, 'E')");
}

// Makes the given person the current user without a login, by filling the global Usuario. It is
// cleared first so that nothing of the previous user remains. Only 102 is master, and any code
// other than 101 and 102 would be named CAIO.
void Entrar(int codigo) {
    LimparUsuario(Usuario);
    Usuario.Codigo = codigo;
    Usuario.Matricula = codigo == 101 ? "ANA" : codigo == 102 ? "BETO" : "CAIO";
    Usuario.Nome = "PESSOA " + Usuario.Matricula;
    Usuario.Master = codigo == 102;
}

// A request of the current user (with a capture when given).
int Pedir(const std::string& info, const std::string& captura = {}, int destinatario = 0) {
    // The module is made without a database argument, so the main database must be registered
    // before this is called. SolicitarAutorizacao is given no recipient; a non-zero one is written
    // into the row afterwards, and 0 leaves the request open to whoever may answer.
    TDMAcesso dm;
    dm.SetCapturaTela(captura);
    const int id = dm.SolicitarAutorizacao(info, "preciso");
    if (destinatario) Sql(*GetBancoDados(), rtl::Format("update AUTORIZACAO set DESTINATARIO = %d where ID = %d",
                                                        {destinatario, id}));
    return id;
}

// The password typed into the login dialog in authoriser mode.
std::function<void(ui::TCustomForm&)> Senha(const std::string& senha) {
    // Returns a handler that runs later, when the dialog opens, so the password is captured by
    // value. The click on BtOK submits it at once.
    return [senha](ui::TCustomForm& f) {
        auto& a = dynamic_cast<TFormAcesso&>(f);
        EXPECT_FALSE(a.edMatricula->Enabled()) << "the login is the answering user's, fixed";
        a.edSenha->SetText(senha);
        a.BtOK->Click();
    };
}

class Central : public ui::UiTest {
protected:
    // Creates the database file once for the whole suite, because building the schema and the
    // people for each test would be repeated work. The local connection is closed at the end; each
    // test then opens its own through caminho_.
    static void SetUpTestSuite() {
        // Set before Pessoas, which hashes the passwords, and still in force when the login dialog
        // checks them.
        DefinirIteracoesSenha(1000);
        // Static, so it is destroyed when the process ends and not when this function returns; the
        // tests still need the folder.
        static db::test::TempFolderCleanup limpeza;
        TOpcoesBaseDados o;
        o.GravacaoForcada = false;
        o.Senha = "masterkey";
        caminho_ = new std::string(db::test::TempFolder() + "/central.fdb");
        CriarBaseDados(*caminho_, o);
        db::TIBDatabase bd;
        bd.DatabaseName = *caminho_;
        db::test::SetTestParams(bd);
        bd.Open();
        Pessoas(bd);
        bd.Close();
    }
    // Opens the shared file and registers it as the main database, which Pedir and the forms made
    // without a module rely on. Requests, messages and captures are deleted because the file
    // outlives each test. The people stay, and so does LOG_ACESSO, which the tests that use it
    // must tidy themselves.
    void SetUp() override {
        ui::UiTest::SetUp();
        bd.DatabaseName = *caminho_;
        db::test::SetTestParams(bd);
        bd.Open();
        RegistrarBancoPrincipal([this] { return &bd; });
        Sql(bd, "delete from AUTORIZACAO");
        Sql(bd, "delete from MENSAGENS");
        Sql(bd, "delete from BINARIO");
        NumeroAcesso = 7;
    }
    // The windows go first, while their database is still open. The registered function returns
    // the address of this fixture's bd, so it is removed before bd is closed and destroyed, and
    // the global user and access number are reset for the next test.
    void TearDown() override {
        ui::UiTest::TearDown();
        RegistrarBancoPrincipal({});
        bd.Close();
        LimparUsuario(Usuario);
        NumeroAcesso = 0;
    }
    static std::string* caminho_;
    teste::TPastasTemporarias pastas;
    db::TIBDatabase bd;
};
std::string* Central::caminho_ = nullptr;

// Reads the listed IDs in list order. Walking the query moves its cursor, which is also the user's
// selection, so the selected ID is noted first and located again at the end; checks of the
// selection after this call remain valid.
std::vector<int> Listados(TDMAcesso& dm) {
    std::vector<int> ids;
    auto& q = dm.QyAutorizacao;
    const int atual = AutorizacaoSelecionada(dm);
    for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.FieldByName("ID")->AsInteger());
    q.Locate("ID", rtl::Variant(atual));
    return ids;
}

TEST_F(Central, ListaOsPendentesDosOutrosParaOUsuarioOuParaNinguem) {
    Entrar(101);
    const int livre = Pedir("Desconto na venda 5");
    const int paraCaio = Pedir("Exclusão da venda 6", {}, 103);
    const int respondida = Pedir("Estorno");
    // A temporary module answers directly, with no dialogs and no password, so that one request is
    // already closed when the lists load.
    TDMAcesso(nullptr, &bd).ResponderRequisicao(respondida, SituacaoNegada, 102, "não");
    Entrar(102);
    const int doBeto = Pedir("Alteração de preço");

    // The users are declared before the modules that receive their addresses, and so are destroyed
    // after them.
    TUsuario beto = Usuario, caio;
    caio.Codigo = 103;
    TDMAcesso dmBeto(nullptr, &bd), dmCaio(nullptr, &bd);
    dmBeto.SetUsuario(&beto);
    dmCaio.SetUsuario(&caio);
    RecarregarAutorizacoes(dmBeto);
    RecarregarAutorizacoes(dmCaio);
    // Of the four requests BETO gets one: paraCaio is addressed to 103, respondida is already
    // denied and doBeto is his own. CAIO gets three, since BETO's open request is another person's
    // for him.
    EXPECT_EQ(Listados(dmBeto), (std::vector<int>{livre})) << "not his own, not another's, not answered";
    EXPECT_EQ(Listados(dmCaio), (std::vector<int>{livre, paraCaio, doBeto}));
    EXPECT_EQ(dmCaio.QyAutorizacao.FieldByName("NOME_EMISSOR")->AsString(), "PESSOA ANA");
    EXPECT_EQ(dmCaio.QyAutorizacao.FieldByName("JUSTIFICATIVA_AUTORIZACAO")->DisplayLabel(),
              "Justificativa de Autorização ou Negação");

    // The position stays on a row still pending, else goes to the first.
    ASSERT_TRUE(dmCaio.QyAutorizacao.Locate("ID", rtl::Variant(doBeto)));
    TDMAcesso(nullptr, &bd).ResponderRequisicao(livre, SituacaoAutorizada, 102, "ok");
    RecarregarAutorizacoes(dmCaio);
    // The answered request stood first in the list, so keeping the same row number would have
    // selected another request; the ID is what has to be kept.
    EXPECT_EQ(AutorizacaoSelecionada(dmCaio), doBeto);
    EXPECT_EQ(Listados(dmCaio), (std::vector<int>{paraCaio, doBeto}));
    TDMAcesso(nullptr, &bd).ResponderRequisicao(doBeto, SituacaoAutorizada, 103, "ok");
    RecarregarAutorizacoes(dmCaio);
    EXPECT_EQ(AutorizacaoSelecionada(dmCaio), paraCaio);
}

TEST_F(Central, AutorizarENegarComASenhaDoUsuario) {
    Entrar(101);
    // The bytes passed as capture are stored with the first request only, so the BINARIO count
    // further down can show that answering removes them.
    const int primeiro = Pedir("Desconto na venda 5", "\xFF\xD8jpeg");
    const int segundo = Pedir("Exclusão da venda 6");
    Entrar(102);
    std::vector<std::string> sons;
    RegistrarTocadorSom([&](const std::string& s) { sons.push_back(s); });

    // Made without a module, so the centre works for the global Usuario; Entrar(102) has to come
    // first.
    auto* f = ui::New<TFormCentralAutorizacao>(nullptr);
    f->Show();
    EXPECT_EQ(f->grdAutorizacoes->RowCount(), 2);
    EXPECT_EQ(f->frameEmissor->edNome->Text(), "PESSOA ANA");
    EXPECT_FALSE(f->frameEmissor->edCodigo->Enabled());

    // A wrong password, then cancelled: nothing is answered.
    dialogs->ExpectInput("Informe a justificativa para autorização", std::string("pode"))
        .ExpectModal("FormAcesso",
                     [](ui::TCustomForm& form) {
                         auto& a = dynamic_cast<TFormAcesso&>(form);
                         a.edSenha->SetText("errada");
                         a.BtOK->Click();
                         a.BtCancelar->Click();
                     })
        .ExpectMessage("Senha inválida!", ui::mrOk);
    // Click runs the whole answer before it returns, dialogs included, so everything it will show
    // has to be queued beforehand. The error message is queued after the login dialog because it
    // appears while that dialog's handler is running.
    f->btnAutorizar->Click();
    EXPECT_EQ(Valor(bd, rtl::Format("select SITUACAO from AUTORIZACAO where ID = %d", {primeiro})), "0");

    // Cancelling the justification asks nothing more.
    dialogs->ExpectInput("Informe a justificativa para negação", std::nullopt);
    // The null option stands for Cancel. No login dialog is queued, since responder returns before
    // NegarRequisicao is reached.
    f->btnNegar->Click();

    dialogs->ExpectInput("Informe a justificativa para autorização", std::string("pode"))
        .ExpectModal("FormAcesso", Senha("beto"));
    f->btnAutorizar->Click();
    // The four values are read as one text. In SQL a null makes the whole concatenation null, so
    // this also proves that the authoriser and the justification were written.
    EXPECT_EQ(Valor(bd, rtl::Format("select SITUACAO || ';' || AUTORIZADOR || ';' || JUSTIFICATIVA_AUTORIZACAO || "
                                    "';' || iif(DATAHORA_FECHAMENTO is null, 'aberta', 'fechada') "
                                    "from AUTORIZACAO where ID = %d",
                                    {primeiro})),
              "1;102;pode;fechada");
    EXPECT_EQ(Valor(bd, "select count(*) from BINARIO where DESCRICAO = 'IMGAUTORIZACAO_" +
                            std::to_string(primeiro) + "'"),
              "0")
        << "the capture goes with the answer";
    EXPECT_EQ(f->grdAutorizacoes->RowCount(), 1);
    // With the answered row gone, the selection has moved to the request that remains, which the
    // next steps answer.
    EXPECT_EQ(AutorizacaoSelecionada(f->Dados()), segundo);

    // Its requester's program died while it was listed: the answer is
    // refused with a word, and the list drops it.
    Sql(bd, rtl::Format("update AUTORIZACAO set CONEXAO = -1 where ID = %d", {segundo}));
    dialogs->ExpectInput("Informe a justificativa para autorização", std::string("pode"))
        .ExpectModal("FormAcesso", Senha("beto"))
        .ExpectMessage(rtl::Format("A requisição %d não é mais esperada: o programa que a fez foi fechado. A resposta "
                                   "não foi gravada.",
                                   {segundo}),
                       ui::mrOk, ui::mtError);
    f->btnAutorizar->Click();
    // AUTORIZADOR is still null for an unanswered request and would turn the joined text into
    // null; coalesce makes it 0, so "0;0" means pending and answered by nobody.
    EXPECT_EQ(Valor(bd, rtl::Format("select SITUACAO || ';' || coalesce(AUTORIZADOR, 0) from AUTORIZACAO "
                                    "where ID = %d",
                                    {segundo})),
              "0;0");
    EXPECT_EQ(f->grdAutorizacoes->RowCount(), 0);
    // Gives the second request the connection of the first, which this same process made over a
    // connection that is still open. The request counts as awaited again and returns to the list
    // at the next reload.
    Sql(bd, rtl::Format("update AUTORIZACAO set CONEXAO = (select CONEXAO from AUTORIZACAO where ID = %d) where ID = %d",
                        {primeiro, segundo}));
    f->Recarregar();
    ASSERT_EQ(f->grdAutorizacoes->RowCount(), 1);

    // Cancelled by its requester meanwhile: the answer is refused with a word
    // and the request stays cancelled.
    Sql(bd, rtl::Format("update AUTORIZACAO set SITUACAO = 3 where ID = %d", {segundo}));
    // The state was changed straight in the table and the centre was not reloaded, so the row is
    // still selected and the full set of dialogs runs before the answer is refused.
    dialogs->ExpectInput("Informe a justificativa para negação", std::string("não"))
        .ExpectModal("FormAcesso", Senha("beto"))
        .ExpectMessage("não está mais pendente (já foi cancelada). A resposta não foi gravada.", ui::mrOk,
                       ui::mtError);
    f->btnNegar->Click();
    EXPECT_EQ(Valor(bd, rtl::Format("select SITUACAO || ';' || coalesce(AUTORIZADOR, 0) from AUTORIZACAO "
                                    "where ID = %d",
                                    {segundo})),
              "3;0");
    EXPECT_EQ(f->grdAutorizacoes->RowCount(), 0);
    // Nothing selected: the buttons do nothing.
    f->btnAutorizar->Click();
    // No dialog is queued for these two clicks: with an empty list both must return without
    // showing anything.
    f->btnMostrarCaptura->Click();

    // The sound toggle flips the station's setting.
    const bool antes = Parametros().GetHabilitarSomCentralAutorizacao();
    // Tag must follow the new value of the setting: 0 if the sound was on before the click, 1 if
    // it was off. The second click puts the setting back as the test found it.
    f->btnSons->Click();
    EXPECT_NE(Parametros().GetHabilitarSomCentralAutorizacao(), antes);
    EXPECT_EQ(f->btnSons->Tag, antes ? 0 : 1);
    f->btnSons->Click();
    ui::Free(f);
    // The registered player writes to the local vector sons, so it is removed before that vector
    // goes out of scope.
    RegistrarTocadorSom({});
}

TEST_F(Central, CapturaMostradaDosBytesGuardados) {
    // The requests are made as ANA and read as BETO, because a centre does not list the user's own
    // requests.
    Entrar(101);
    // A small PNG stands for the captured screen.
    const std::string png = ui::StockGlyph("search");
    Pedir("Com captura", png);
    Pedir("Sem captura");
    Entrar(102);
    TDMAcesso dm(nullptr, &bd);
    dm.SetUsuario(&Usuario);
    RecarregarAutorizacoes(dm);
    dialogs->ExpectModal("dlgMostrarImagem", [](ui::TCustomForm& f) { f.Close(); });
    MostrarCapturaAutorizacao(dm);
    // Moves from the request with a capture to the one without; the module is used directly, so
    // the selection is the query's current record.
    dm.QyAutorizacao.Next();
    // The inner handler checks the text and throws again, because EXPECT_THROW sees only the
    // exception's type.
    EXPECT_THROW(
        {
            try {
                MostrarCapturaAutorizacao(dm);
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "Captura de tela não disponível");
                throw;
            }
        },
        rtl::Exception);
}

TEST_F(Central, IndicadorDePendentesESom) {
    std::vector<std::string> sons;
    RegistrarTocadorSom([&](const std::string& s) { sons.push_back(s); });
    bool sinal = true, visivel = true;
    // Two functions are registered: one receives whether anything is pending, the other tells
    // whether the indicator is visible. Both refer to local variables, so an empty registration
    // replaces them before the test ends.
    RegistrarIndicadorAutorizacoes({[&](bool tem) { sinal = tem; }, [&] { return visivel; }});
    Parametros().SetHabilitarSomCentralAutorizacao(true);
    // Checked first with an empty table: sinal starts as true, so finding it false proves that the
    // function was called.
    VerificarAutorizacoesPendentes();
    EXPECT_FALSE(sinal);
    Entrar(101);
    Pedir("Uma");
    VerificarAutorizacoesPendentes();
    EXPECT_TRUE(sinal) << "the station's own request counts";
    EXPECT_EQ(sons, (std::vector<std::string>{"autrcvd"}));
    // The two conditions for the sound are broken one at a time: first hidden with the sound on,
    // then visible with the sound off. The request stays pending throughout, so the count staying
    // at 1 is due to them.
    visivel = false;
    VerificarAutorizacoesPendentes();
    Parametros().SetHabilitarSomCentralAutorizacao(false);
    visivel = true;
    VerificarAutorizacoesPendentes();
    EXPECT_EQ(sons.size(), 1u) << "no sound with the item hidden or the sound off";
    Parametros().SetHabilitarSomCentralAutorizacao(true);
    RegistrarIndicadorAutorizacoes({});
    RegistrarTocadorSom({});
}

// ---- Messages -------------------------------------------------------------------------

TEST_F(Central, MensagemAoGrupoEDepoisRecebidasEmOrdem) {
    Entrar(102);
    auto* f = ui::New<TFormMensagens>(nullptr);
    // An empty text is refused.
    f->frameUsuario->SetCodigo(103);
    // The text is checked before anything is written, hence the count of 0 after the exception.
    EXPECT_THROW(f->btnEnviarClick(), rtl::Exception);
    EXPECT_EQ(Valor(bd, "select count(*) from MENSAGENS"), "0");
    // To a group: one row per member; a group without members sends nothing.
    f->rgDestinatario->SetItemIndex(1);
    f->frameGrupo->SetText("ESTOQUE");
    f->mmMensagem->SetText("Inventário amanhã");
    f->btnEnviarClick();
    // Each pair is recipient:sender. The inner query orders by ID, so the text shows that ANA's
    // row was made before CAIO's, both from BETO.
    EXPECT_EQ(Valor(bd, "select list(DESTINO || ':' || EMISSOR, ',') from (select DESTINO, EMISSOR from MENSAGENS "
                        "order by ID)"),
              "101:102,103:102");
    EXPECT_EQ(f->rgDestinatario->ItemIndex(), 0) << "the window is reset after sending";
    EXPECT_TRUE(f->mmMensagem->Text().empty());
    f->rgDestinatario->SetItemIndex(1);
    f->frameGrupo->SetText("VAZIO");
    f->mmMensagem->SetText("ninguém");
    f->btnEnviarClick();
    EXPECT_EQ(Valor(bd, "select count(*) from MENSAGENS"), "2");
    // Sending resets the window, so the recipient has to be chosen again for each message. The
    // recipient kind is back at 0, a single user, after the group sends.
    f->frameUsuario->SetCodigo(103);
    f->mmMensagem->SetText("Segunda");
    f->btnEnviarClick();
    f->frameUsuario->SetCodigo(103);
    f->mmMensagem->SetText("Terceira");
    f->btnEnviarClick();
    ui::Free(f);

    // CAIO's three, oldest first, each marked read before it is shown.
    Entrar(103);
    std::vector<std::string> vistas;
    // Runs while the receiving window is open. DATAHORAREC is already filled at that moment, which
    // shows that the reading is recorded before display; Valor gives "<null>" for a null column.
    auto ver = [&](ui::TCustomForm& form) {
        auto& r = dynamic_cast<TFormRecMensagem&>(form);
        vistas.push_back(r.mmMensagem->Text());
        EXPECT_EQ(r.lblEmissor->Caption(), "PESSOA BETO");
        EXPECT_NE(Valor(bd, "select DATAHORAREC from MENSAGENS where ID = " + std::to_string(r.Mensagem().ID)),
                  "<null>");
        r.btnFechar->Click();
    };
    dialogs->ExpectModal("FormRecMensagem", ver).ExpectModal("FormRecMensagem", ver).ExpectModal("FormRecMensagem", ver);
    // Each call shows one message and returns true; the fourth finds none for CAIO and ends the
    // loop. Three dialogs are queued, so a message shown twice would have no expectation to meet.
    while (ReceberMensagem()) {
    }
    EXPECT_EQ(vistas, (std::vector<std::string>{"Inventário amanhã", "Segunda", "Terceira"}));

    // A station not connected fetches nothing; the message stays unread.
    Entrar(101);
    bd.Close();
    // ANA still has her copy of the group message, so the false result comes from the closed
    // connection and not from an empty table. The count after reopening confirms that the row was
    // not marked as read.
    EXPECT_FALSE(ReceberMensagem());
    bd.Open();
    EXPECT_EQ(Valor(bd, "select count(*) from MENSAGENS where DESTINO = 101 and DATAHORAREC is null"), "1");
}

TEST_F(Central, ResponderAbreOEnvioParaOEmissor) {
    // The sending window, on the right of its menu item.
    LimparRegistrosMenu();
    // The reply button opens the sending window through the menu registrations, so a main form
    // with a menu must exist and the window must be registered under its item's name.
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    new TMenuPrincipal(*principal);
    RegistrarTela<TFormMensagens>("EnviarMensagem1");
    Entrar(101);
    EnviarMensagem(102, "Pode liberar?");
    Entrar(102);
    // The second dialog opens inside the first: its handler runs while the click on btnResponder
    // has not yet returned. Hence the order of the queue.
    dialogs
        ->ExpectModal("FormRecMensagem",
                      [](ui::TCustomForm& form) { dynamic_cast<TFormRecMensagem&>(form).btnResponder->Click(); })
        .ExpectModal("FormMensagens", [](ui::TCustomForm& form) {
            auto& m = dynamic_cast<TFormMensagens&>(form);
            // The sender of the message, ANA, is already chosen as recipient and the cursor is in
            // the text, so only the answer is left to type.
            EXPECT_EQ(m.frameUsuario->GetCodigo(), 101);
            EXPECT_EQ(m.ActiveControl(), m.mmMensagem);
            m.mmMensagem->SetText("Liberado");
            m.btnEnviar->Click();
            EXPECT_EQ(m.frameUsuario->GetCodigo(), 0) << "the preselection is forgotten";
            m.btnFechar->Click();
        });
    EXPECT_TRUE(ReceberMensagem());
    // The reply went to ANA, so nothing is left for BETO, who is the current user.
    EXPECT_FALSE(ReceberMensagem());
    EXPECT_EQ(Valor(bd, "select MENSAGEM from MENSAGENS where DESTINO = 101"), "Liberado");
    // The form goes before the registrations are cleared, so the next test starts with neither.
    ui::Free(principal);
    LimparRegistrosMenu();
}

// ---- Active terminals -----------------------------------------------------------------

TEST_F(Central, TerminaisAtivosPorTerminalEPorUsuario) {
    // SetUp does not empty this table, and rows left in it would add lines to the lists compared
    // below.
    Sql(bd, "delete from LOG_ACESSO");
    // ANA on machines 1 and 2, BETO later on machine 2; an access of 40 days
    // ago on machine 3 is out.
    int id = 0;
    // The counter is captured by reference and increased before use, so the accesses get the IDs 1
    // to 4 and the second statement finds the row just inserted.
    auto acesso = [&](int maquina, const char* nome, int usuario, int diasAtras) {
        Sql(bd, rtl::Format("insert into LOG_ACESSO (ID_ACESSO, IP_TERMINAL, NOME_TERMINAL, STATUS, USUARIO, "
                            "ID_MAQUINA) values (%d, '10.0.0.%d', '%s', 0, %d, %d)",
                            {++id, maquina, std::string(nome), usuario, maquina}));
        // The insert takes the server's time; the access is moved back.
        Sql(bd, rtl::Format("update LOG_ACESSO set DATAHORA_ACESSO = dateadd(-%d day to localtimestamp) "
                            "where ID_ACESSO = %d",
                            {diasAtras, id}));
    };
    acesso(1, "CAIXA1", 101, 5);
    acesso(2, "CAIXA2", 101, 3);
    acesso(2, "CAIXA2", 102, 1);
    acesso(3, "CAIXA3", 103, 40);
    auto* f = ui::New<TFormTerminaisAtivos>(nullptr);
    auto linhas = [&] {
        std::vector<std::string> r;
        auto& q = f->qyTerminais;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back(q.FieldByName("NOME_TERMINAL")->AsString() + "/" + q.FieldByName("USUARIO")->AsString() +
                        "/" + q.FieldByName("QTD_ACESSOS")->AsString());
        return r;
    };
    // One line per machine, with its latest access. Machine 2 shows BETO, who came 1 day ago, and
    // not ANA, 3 days ago. Its count is 1 although two accesses were made there, so the accesses
    // of the user shown are what is counted.
    EXPECT_EQ(linhas(), (std::vector<std::string>{"CAIXA1/101/1", "CAIXA2/102/1"}));
    f->rbPorUsuario->SetChecked(true);
    f->Listar();
    // One line per user instead: ANA's latest access is the one on CAIXA2, so CAIXA1 disappears.
    EXPECT_EQ(linhas(), (std::vector<std::string>{"CAIXA2/101/1", "CAIXA2/102/1"}));
    EXPECT_EQ(f->grdTerminais->CellText(0, 5), "3 dias atrás");
    // A title click orders by the column, a second one descending.
    f->rbPorTerminal->SetChecked(true);
    f->Listar();
    // Column 3 is the user. The first click appends the order as the last line of the SQL, and the
    // second reverses it, which puts 102 ahead of 101.
    f->grdTerminais->TitleClick(3);
    EXPECT_EQ(f->qyTerminais.SQL()[f->qyTerminais.SQL().Count() - 1], "order by l.USUARIO");
    f->grdTerminais->TitleClick(3);
    EXPECT_EQ(linhas(), (std::vector<std::string>{"CAIXA2/102/1", "CAIXA1/101/1"}));
    // Widths are kept per database.
    f->grdTerminais->ColumnResized(0, 55);
    ui::Free(f);
    // A new window has to read the width of 55 from storage, since the one that was resized no
    // longer exists.
    f = ui::New<TFormTerminaisAtivos>(nullptr);
    EXPECT_EQ(f->grdTerminais->Columns()[0]->Width(), 55);
    EXPECT_GE(f->grdTerminais->Columns()[4]->Width(), 20);
    ui::Free(f);
}

// ---- Two stations on the test server ---------------------------------------------------
// The requester's station (this process) asks for an authorisation and
// waits; the supervisors' station (a second process) is told by "novaaut",
// answers in its centre with BETO's password, and a second centre there
// (CAIO's) answers late. Then a message to ESTOQUE reaches both members'
// stations through "novamsg".

// Counts the events of a station, told on the event thread.
struct TEscuta {
    // Written on the event thread and read by Aguardar on the test's thread, hence atomic.
    std::atomic<int> autorizacoes{0}, mensagens{0};
    db::TIBEvents eventos;
    explicit TEscuta(db::TIBDatabase& bd) : eventos(&bd) {
        // Runs each notice at once on the thread that brings it, so the counters rise even when no
        // window loop is running. This setting is global; the destructor clears it.
        db::SetEventPoster([](std::function<void()> fn) { fn(); });
        eventos.Events().Add(EventoNovaAutorizacao);
        eventos.Events().Add(EventoNovaMensagem);
        // One alert can stand for several postings of the same event, so n is added and not 1.
        eventos.OnEventAlert = [this](db::TIBEvents&, const std::string& nome, int n) {
            if (nome == EventoNovaAutorizacao) autorizacoes += n;
            if (nome == EventoNovaMensagem) mensagens += n;
        };
        // Comes after the names and the handler are in place, so the first alert already finds
        // both.
        eventos.RegisterEvents();
    }
    ~TEscuta() {
        // Stops the events first, so that no alert arrives for counters that are being destroyed.
        eventos.UnRegisterEvents();
        db::SetEventPoster(nullptr);
    }
    // Waits (processing the window loop) until the counter passes de.
    static bool Aguardar(std::atomic<int>& contador, int de) {
        // Waits at most 300 times 100 ms, about 30 seconds. The comparison is strict: pass the
        // count seen before the action, or 0 for the first event ever.
        for (int i = 0; i < 300 && contador <= de; ++i) {
            ui::Application().ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return contador > de;
    }
};

// Base for tests that use two processes. It opens no database: each test makes or joins one on the
// server, and the child process runs its own instance of this fixture.
class DuasEstacoes : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        DefinirIteracoesSenha(1000);
    }
    void TearDown() override {
        ui::UiTest::TearDown();
        RegistrarBancoPrincipal({});
        LimparUsuario(Usuario);
        NumeroAcesso = 0;
    }
    teste::TPastasTemporarias pastas;
};

// The centres of BETO (the current user) and of CAIO (a module of his own),
// both shown on bd.
struct TCentraisBetoECaio {
    // Declared first, so it is destroyed last, after the module that was given its address.
    TUsuario usuarioCaio;
    TDMAcesso* dmCaio;
    TFormCentralAutorizacao* beto;
    TFormCentralAutorizacao* caio;
    // BETO's centre gets no module and so takes the current user: call Entrar(102) and register
    // the main database before building this. CAIO's centre works through dmCaio, which makes two
    // different users possible in one process.
    explicit TCentraisBetoECaio(db::TIBDatabase& bd) : dmCaio(new TDMAcesso(nullptr, &bd)) {
        usuarioCaio.Codigo = 103;
        usuarioCaio.Matricula = "CAIO";
        dmCaio->SetUsuario(&usuarioCaio);
        beto = ui::New<TFormCentralAutorizacao>(nullptr);
        caio = ui::New<TFormCentralAutorizacao>(nullptr, dmCaio);
        beto->Show();
        caio->Show();
    }
    ~TCentraisBetoECaio() {
        // The forms go before dmCaio, because CAIO's form has a data source on that module's
        // query.
        ui::Free(beto);
        ui::Free(caio);
        ui::Free(dmCaio);
    }
};

// Runs only inside the second process.
TEST_F(DuasEstacoes, EstacaoDosSupervisores) {
    // The parent test passes the database and the name of the ready file in the environment. In an
    // ordinary run of the whole program they are absent and the test is skipped.
    const char* base = std::getenv("QUARV_CENTRAL_BASE");
    const char* pronto = std::getenv("QUARV_CENTRAL_PRONTO");
    if (!base || !pronto) GTEST_SKIP() << "runs as the supervisors' station only";
    auto s = db::test::ServerSettings();
    db::TIBDatabase bd;
    bd.DatabaseName = base;
    TOpcoesBaseDados o;
    o.Usuario = s["QUARV_FB_USER"];
    o.Senha = s["QUARV_FB_PASSWORD"];
    AplicarOpcoes(bd, o);
    bd.Open();
    RegistrarBancoPrincipal([&] { return &bd; });
    // Listening starts before the ready file is written, and the parent asks only once that file
    // exists, so its request cannot be announced before this station hears events.
    TEscuta escuta(bd);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream(pronto) << "pronto\n";
    ASSERT_TRUE(TEscuta::Aguardar(escuta.autorizacoes, 0)) << "the request was not announced";

    // The user is set before the centres are built, since BETO's centre uses the current one.
    Entrar(102);
    NumeroAcesso = 20;
    // Held by a pointer so that both centres can be closed halfway, before the current user
    // becomes CAIO.
    auto centrais = std::make_unique<TCentraisBetoECaio>(bd);
    auto* centralBeto = centrais->beto;
    auto* centralCaio = centrais->caio;
    ASSERT_EQ(centralBeto->grdAutorizacoes->RowCount(), 1);
    ASSERT_EQ(centralCaio->grdAutorizacoes->RowCount(), 1);
    const int id = AutorizacaoSelecionada(centralBeto->Dados());
    EXPECT_EQ(centralBeto->mmInformacao->Text(), "Desconto de 20% na venda 9");

    dialogs->ExpectInput("Informe a justificativa para autorização", std::string("pode dar"))
        .ExpectModal("FormAcesso", Senha("beto"));
    // Nothing reloads CAIO's centre after this click, so his list is out of date when he denies
    // the same request.
    centralBeto->btnAutorizar->Click();
    // CAIO's centre still shows it: his answer comes too late.
    dialogs->ExpectInput("Informe a justificativa para negação", std::string("não"))
        .ExpectModal("FormAcesso", Senha("caio"))
        .ExpectMessage("não está mais pendente (já foi autorizada). A resposta não foi gravada.", ui::mrOk,
                       ui::mtError);
    centralCaio->btnNegar->Click();
    // The first answer stands with its author and its text; the late one changed none of the
    // three.
    EXPECT_EQ(Valor(bd, rtl::Format("select SITUACAO || ';' || AUTORIZADOR || ';' || JUSTIFICATIVA_AUTORIZACAO "
                                    "from AUTORIZACAO where ID = %d",
                                    {id})),
              "1;102;pode dar");
    EXPECT_EQ(centralCaio->grdAutorizacoes->RowCount(), 0);
    centrais.reset();

    // CAIO's station is told by "novamsg" (the only one posted here) and
    // shows the message to his group.
    Entrar(103);
    ASSERT_TRUE(TEscuta::Aguardar(escuta.mensagens, 0)) << "no message announced";
    std::string recebida;
    dialogs->ExpectModal("FormRecMensagem", [&](ui::TCustomForm& f) {
        recebida = dynamic_cast<TFormRecMensagem&>(f).mmMensagem->Text();
        f.Close();
    });
    // The reading is tried only after the event was counted, so the row is already there to fetch.
    EXPECT_TRUE(ReceberMensagem());
    EXPECT_EQ(recebida, "Inventário amanhã");
    RegistrarBancoPrincipal({});
    bd.Close();
}

TEST_F(DuasEstacoes, CentralDeOutraEstacaoRespondeEMensagemAoGrupo) {
    db::TIBDatabase bd;
    TOpcoesBaseDados usadas;
    // Without a server the test fails and is not skipped, so a run cannot pass with this scenario
    // left out.
    if (!teste::BaseNoServidor("central_estacoes.fdb", {&bd}, &usadas))
        GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    Pessoas(bd);
    RegistrarBancoPrincipal([&] { return &bd; });
    const std::string pronto = db::test::TempFolder() + "/supervisores.pronto";
    // A file left by an earlier run would be taken as the signal, so it is removed before the
    // child starts.
    std::filesystem::remove(pronto);
    const pid_t pid = teste::IniciarOutraEstacao("DuasEstacoes.EstacaoDosSupervisores",
                                                 {"QUARV_CENTRAL_BASE=" + bd.DatabaseName,
                                                  "QUARV_CENTRAL_PRONTO=" + pronto});
    ASSERT_GT(pid, 0);
    // Waits up to about 30 seconds for the child to connect and start listening.
    for (int i = 0; i < 300 && !std::filesystem::exists(pronto); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(std::filesystem::exists(pronto)) << "the supervisors' station did not start";

    // ANA asks and waits; the other station's answer lets her go on with BETO.
    Entrar(101);
    NumeroAcesso = 10;
    TEscuta escuta(bd);
    TUsuario autorizador;
    dialogs
        ->ExpectModal("FormAcesso",
                      [&](ui::TCustomForm& form) {
                          auto& a = dynamic_cast<TFormAcesso&>(form);
                          a.btnSolicitar->Click();
                          // The dialog's timers run on the test clock while the answer comes from
                          // a real process, so both times advance by 100 ms per turn. The limit of
                          // 300 turns keeps a missing answer from hanging the test.
                          for (int i = 0; i < 300 && a.Aguardando(); ++i) {
                              clock->Advance(100);
                              std::this_thread::sleep_for(std::chrono::milliseconds(100));
                          }
                          EXPECT_FALSE(a.Aguardando()) << "no answer came";
                      })
        .ExpectInput("Justificativa", std::string("cliente antigo"));
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    f->SetCaption(CaptionAutorizacao);
    f->Info = "Desconto de 20% na venda 9";
    f->SetUsuario(&autorizador);
    // ShowModal returns mrOk because the other station authorised the request; autorizador then
    // holds BETO, who never typed anything at this station.
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    ui::Free(f);
    EXPECT_EQ(autorizador.Codigo, 102);
    EXPECT_EQ(autorizador.Nome, "PESSOA BETO");

    // To ESTOQUE (ANA and CAIO): this station is ANA's and shows hers.
    const int antes = escuta.mensagens;
    auto* m = ui::New<TFormMensagens>(nullptr);
    m->rgDestinatario->SetItemIndex(1);
    m->frameGrupo->SetText("ESTOQUE");
    m->mmMensagem->SetText("Inventário amanhã");
    m->btnEnviarClick();
    ui::Free(m);
    // Compared with the count taken before sending, so that an earlier event cannot satisfy the
    // wait.
    EXPECT_TRUE(TEscuta::Aguardar(escuta.mensagens, antes)) << "novamsg did not reach this station";
    std::string recebida;
    dialogs->ExpectModal("FormRecMensagem", [&](ui::TCustomForm& r) {
        recebida = dynamic_cast<TFormRecMensagem&>(r).mmMensagem->Text();
        r.Close();
    });
    EXPECT_TRUE(ReceberMensagem());
    // The group message made one row per member: ANA has one to read, and CAIO's is left to the
    // other process.
    EXPECT_FALSE(ReceberMensagem());
    EXPECT_EQ(recebida, "Inventário amanhã");

    int status = 0;
    // The child must finish before the count below, since it reads CAIO's copy, and before the
    // database is dropped, since it is connected to it.
    waitpid(pid, &status, 0);
    // The child's exit code is 0 only when its own test passed, so a failed check over there fails
    // this test too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the supervisors' station failed";
    EXPECT_EQ(Valor(bd, "select count(*) from MENSAGENS where DATAHORAREC is null"), "0")
        << "both members read it";
    RegistrarBancoPrincipal({});
    bd.DropDatabase();
}

// Two database users of the test server, as a shop's administrator makes
// them for its stations: neither SYSDBA nor the database's owner, each with
// every right on the shop's tables, views, procedures, functions, packages,
// generators and exceptions. Dropped with the object.
struct TUsuariosDoBanco {
    // A reference: the owner's connection must be open when this object is built, because the
    // users and rights are created through it.
    db::TIBDatabase& dono;
    // Users belong to the server and not to one database, so the process number in the names keeps
    // two test runs from colliding.
    std::string requisitante, supervisor;
    const std::string senha = "Est4c4o-qv";
    explicit TUsuariosDoBanco(db::TIBDatabase& bd)
        : dono(bd), requisitante("QVREQ" + std::to_string(::getpid())), supervisor("QVSUP" + std::to_string(::getpid())) {
        for (const auto& u : {requisitante, supervisor}) Sql(dono, "create user " + u + " password '" + senha + "'");
        // Each query lists the names of one kind of user-made object, and the text beside it is
        // what goes between "grant" and the name. System objects are filtered out by their flag.
        const std::vector<std::pair<std::string, std::string>> objetos = {
            {"select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0", "all on "},
            {"select trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
             "execute on procedure "},
            {"select trim(RDB$FUNCTION_NAME) from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
             "and RDB$PACKAGE_NAME is null",
             "execute on function "},
            {"select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
             "usage on generator "},
            {"select trim(RDB$EXCEPTION_NAME) from RDB$EXCEPTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
             "usage on exception "},
            {"select trim(RDB$PACKAGE_NAME) from RDB$PACKAGES where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
             "execute on package "},
        };
        std::vector<std::string> direitos;
        // Valor returns a single value, so the names come joined by ";" and are split here; a kind
        // with no objects gives "<null>" and is passed over. A table PESSOAS yields "grant all on
        // PESSOAS to" followed by the user, once for each of the two.
        for (const auto& [sql, direito] : objetos)
            for (const std::string& nome : rtl::SplitString(Valor(dono, "select list(n, ';') from (" + sql + ") x(n)"), ";"))
                if (!nome.empty() && nome != "<null>")
                    for (const auto& u : {requisitante, supervisor}) direitos.push_back("grant " + direito + nome + " to " + u);
        for (const auto& d : direitos) Sql(dono, d);
    }
    ~TUsuariosDoBanco() {
        for (const auto& u : {requisitante, supervisor}) {
            try {
                Sql(dono, "drop user " + u);
            } catch (const std::exception&) {
            }
        }
    }
    // A connection as the user to the owner's database.
    void Abrir(db::TIBDatabase& bd, const std::string& usuario) const {
        // Same database as the owner's, other credentials; the options are applied before opening
        // because they carry the login.
        TOpcoesBaseDados o;
        o.Usuario = usuario;
        o.Senha = senha;
        o.GravacaoForcada = false;
        bd.DatabaseName = dono.DatabaseName;
        AplicarOpcoes(bd, o);
        bd.Open();
    }
};

// Runs only inside the second process: ANA's station, connected as its own
// database user, asks through the login dialog and waits (until killed).
TEST_F(DuasEstacoes, EstacaoQuePedeComoOutroUsuario) {
    // All four values must come from the parent test; if one is missing this is an ordinary run
    // and the test is skipped.
    const char* base = std::getenv("QUARV_CENTRAL_BASE");
    const char* pronto = std::getenv("QUARV_CENTRAL_PRONTO");
    const char* usuario = std::getenv("QUARV_CENTRAL_USUARIO");
    const char* senha = std::getenv("QUARV_CENTRAL_SENHA");
    if (!base || !pronto || !usuario || !senha) GTEST_SKIP() << "runs as the requester's station only";
    db::TIBDatabase bd;
    bd.DatabaseName = base;
    TOpcoesBaseDados o;
    o.Usuario = usuario;
    o.Senha = senha;
    AplicarOpcoes(bd, o);
    bd.Open();
    RegistrarBancoPrincipal([&] { return &bd; });
    Entrar(101);
    NumeroAcesso = 11;
    dialogs
        ->ExpectModal("FormAcesso",
                      [&](ui::TCustomForm& form) {
                          auto& a = dynamic_cast<TFormAcesso&>(form);
                          a.btnSolicitar->Click();
                          // Written after the click has returned, so for the parent the file means
                          // that the request exists and not merely that the process started.
                          std::ofstream(pronto) << "pronto\n";
                          // Keeps the dialog waiting for good: the clock is advanced so that its
                          // timers go on renewing the request. The loop has no exit, and the
                          // parent ends it by killing the process.
                          for (;;) {
                              clock->Advance(100);
                              std::this_thread::sleep_for(std::chrono::milliseconds(100));
                          }
                      })
        .ExpectInput("Justificativa", std::string("cliente antigo"));
    TUsuario autorizador;
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    f->SetCaption(CaptionAutorizacao);
    f->Info = "Desconto de 30% na venda 12";
    f->SetUsuario(&autorizador);
    f->ShowModal();
}

// The requester and the supervisors connected as two database users of the
// server (the supervisors see none of the requester's connections): the
// centres offer the request while its station waits; killed, an answer to
// it is refused and the supervisor told, and a centre left open drops it by
// itself, with no event.
TEST_F(DuasEstacoes, RequisitanteDeOutroUsuarioDoBancoMortoEnquantoACentralOLista) {
    db::TIBDatabase dono;
    if (!teste::BaseNoServidor("central_usuarios.fdb", {&dono}))
        GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    Pessoas(dono);
    // Built after the schema and the people exist, because rights are granted on the objects found
    // at that moment.
    TUsuariosDoBanco usuarios(dono);
    db::TIBDatabase bd;
    // The centres connect as the supervisor and not as the owner, so they work with an ordinary
    // user's view of the server.
    usuarios.Abrir(bd, usuarios.supervisor);
    RegistrarBancoPrincipal([&] { return &bd; });
    const std::string pronto = db::test::TempFolder() + "/requisitante-outro-usuario.pronto";
    std::filesystem::remove(pronto);
    const pid_t pid = teste::IniciarOutraEstacao(
        "DuasEstacoes.EstacaoQuePedeComoOutroUsuario",
        {"QUARV_CENTRAL_BASE=" + bd.DatabaseName, "QUARV_CENTRAL_PRONTO=" + pronto,
         "QUARV_CENTRAL_USUARIO=" + usuarios.requisitante, "QUARV_CENTRAL_SENHA=" + usuarios.senha});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 300 && !std::filesystem::exists(pronto); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool pediu = std::filesystem::exists(pronto);
    // A failed ASSERT leaves the function at once, so the child, which never ends by itself, is
    // killed before it.
    if (!pediu) ::kill(pid, SIGKILL);
    ASSERT_TRUE(pediu) << "the requester's station did not ask";
    // The database is new and one request was made in it, so the highest ID is that request's.
    const int id = std::stoi(Valor(dono, "select max(ID) from AUTORIZACAO"));
    EXPECT_EQ(Valor(dono, rtl::Format("select trim(USUARIO_BANCO) from AUTORIZACAO where ID = %d", {id})),
              usuarios.requisitante);

    Entrar(102);
    NumeroAcesso = 21;
    auto centrais = std::make_unique<TCentraisBetoECaio>(bd);
    auto* centralBeto = centrais->beto;
    auto* centralCaio = centrais->caio;
    // Still offered some seconds on: the waiting station renews it.
    std::this_thread::sleep_for(std::chrono::seconds(SegundosEsperaRequisicao + 2));
    // More than SegundosEsperaRequisicao have passed, so a request that its station had stopped
    // renewing would no longer be offered here.
    centralBeto->Recarregar();
    centralCaio->Recarregar();
    EXPECT_EQ(AutorizacaoSelecionada(centralBeto->Dados()), id) << "the waiting requester's request is not offered";
    EXPECT_EQ(AutorizacaoSelecionada(centralCaio->Dados()), id);
    EXPECT_EQ(centralBeto->mmInformacao->Text(), "Desconto de 30% na venda 12");

    ::kill(pid, SIGKILL);
    int status = 0;
    // Collects the killed process, so it is certain to be gone before the wait starts. The pause
    // then exceeds SegundosEsperaRequisicao, which makes the last renewal too old.
    waitpid(pid, &status, 0);
    std::this_thread::sleep_for(std::chrono::seconds(SegundosEsperaRequisicao + 1));
    // CAIO's centre, left open, drops it by itself at its next reload; BETO
    // clicks before his centre's.
    centralBeto->tmRecarregar->SetEnabled(false);
    // One full interval on the test clock fires CAIO's timer. BETO's is stopped, so his list keeps
    // the dead request and his click can test the refusal of the answer itself.
    clock->Advance(SegundosRenovacaoEspera * 1000);
    EXPECT_EQ(centralCaio->grdAutorizacoes->RowCount(), 0) << "the open centre still lists the dead request";
    ASSERT_EQ(AutorizacaoSelecionada(centralBeto->Dados()), id);
    dialogs->ExpectInput("Informe a justificativa para autorização", std::string("pode dar"))
        .ExpectModal("FormAcesso", Senha("beto"))
        .ExpectMessage(rtl::Format("A requisição %d não é mais esperada: o programa que a fez foi fechado. A resposta "
                                   "não foi gravada.",
                                   {id}),
                       ui::mrOk, ui::mtError);
    centralBeto->btnAutorizar->Click();
    EXPECT_EQ(Valor(dono, rtl::Format("select SITUACAO || ';' || coalesce(AUTORIZADOR, 0) from AUTORIZACAO where ID = %d",
                                      {id})),
              "0;0");
    // His timer is still off: the row left because responder reloads after a refused answer as
    // well.
    EXPECT_EQ(centralBeto->grdAutorizacoes->RowCount(), 0);
    // The centres close first, then the registration and the supervisor's connection, so that no
    // connection of this process other than the owner's is open when the database is dropped.
    centrais.reset();
    RegistrarBancoPrincipal({});
    bd.Close();
    dono.DropDatabase();
}

#ifdef QUARV_TESTE_QT
// The windows with rows, as real windows: pictures under
// build/test-output/quarverp/central and the layout check.
TEST_F(Central, JanelasNoQt) {
    // Replaces the test's dialogs with real windows and returns the folder for the pictures.
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/central");
    auto verificar = [&](ui::TCustomForm& f) {
        // Lets the window handle its pending messages, painting among them, before the picture is
        // taken.
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, saida + "/" + f.Name() + ".png"));
    };
    // The two requests are ANA's, and the window is opened as BETO, so that the list has rows to
    // show.
    Entrar(101);
    Pedir("Desconto de 15% na venda 7");
    Pedir("Alteração de preço de 10 para 8");
    Sql(bd, "insert into LOG_ACESSO (ID_ACESSO, IP_TERMINAL, NOME_TERMINAL, STATUS, USUARIO, ID_MAQUINA) "
            "values (900, '10.0.0.5', 'CAIXA5', 1, 101, 5)");
    Entrar(102);
    auto* c = ui::New<TFormCentralAutorizacao>(nullptr);
    c->Show();
    verificar(*c);
    ui::Free(c);
    // The second argument preselects ANA as recipient, as the reply button does.
    auto* m = ui::New<TFormMensagens>(nullptr, 101);
    m->Show();
    m->mmMensagem->SetText("Pode liberar o desconto da venda 7?");
    verificar(*m);
    ui::Free(m);
    auto* r = ui::New<TFormRecMensagem>(nullptr);
    // The message is filled by hand and passed to Mostrar, so the window can be pictured without a
    // row in MENSAGENS.
    TMensagemRecebida msg;
    msg.NomeEmissor = "PESSOA ANA";
    msg.DataHoraEmissao = rtl::Now();
    msg.Mensagem = "Inventário amanhã às 8h.";
    r->Mostrar(msg);
    r->Show();
    verificar(*r);
    ui::Free(r);
    auto* t = ui::New<TFormTerminaisAtivos>(nullptr);
    t->Show();
    verificar(*t);
    ui::Free(t);
    // SetUp does not clear LOG_ACESSO, so the row is removed here and does not reach other tests
    // on the same file.
    Sql(bd, "delete from LOG_ACESSO where ID_ACESSO = 900");
}
#endif

}  // namespace teste_central
