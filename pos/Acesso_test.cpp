/*
 * Exercises the identification window against a real database, with scripted dialogs and a clock
 * the tests advance by hand. The fixture registers the operators once, and Mostrar opens the
 * window, runs a handler inside its modal loop and returns the code it delivered. The cases cover
 * login, refusals, typed supervisors, remote requests and a lost connection, checking the rows
 * left in LOG_ACESSO, AUTORIZACAO and BINARIO as well as the screen. For one remote answer the
 * test program runs itself again as a second process, steered by an environment variable.
 */
#include "pos/Acesso.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "common/AcessoDados.h"
#include "common/Senhas.h"
#include "common/Usuario.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/Folders.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "pos/Dados.h"
#include "pos/TestePDV.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

// The engine shared between processes, so that a second process (the
// authorisation centre of another station) opens the same database.
const bool motorCompartilhado = db::PrepararMotorEmbarcado();

// The authorisation centre of another station: answers the request named by
// QUARV_PDV_CENTRAL ("id:situation:database") and ends. Runs only as that
// second process.
TEST(CentralAutorizacao, RespondeComoOutraEstacao) {
    // In an ordinary run the variable is absent and the test skips itself, so it does no harm
    // among the others.
    const char* pedido = std::getenv("QUARV_PDV_CENTRAL");
    if (!pedido) GTEST_SKIP() << "runs as the second station only";
    const std::string p = pedido;
    // Only the first two colons separate fields and the rest is the database, so a path may
    // contain colons itself. For "12:1:/x/y.fdb", a is 2 and b is 4, giving "12", "1" and
    // "/x/y.fdb".
    const size_t a = p.find(':'), b = p.find(':', a + 1);
    db::TIBDatabase bd;
    bd.DatabaseName = p.substr(b + 1);
    db::test::SetTestParams(bd);
    bd.Open();
    TDMAcesso centro(nullptr, &bd);
    // 602 is the supervisor the fixture registered; the parent process expects that code and name
    // back.
    centro.ResponderRequisicao(std::stoi(p.substr(0, a)), std::stoi(p.substr(a + 1, b - a - 1)), 602, "pode");
    bd.Close();
}

// Runs the centre as a second process and waits for it (generous deadline).
bool ResponderEmOutroProcesso(int id, int situacao) {
    // The strings are built before the fork, leaving the child little to do but set the variable
    // and replace itself. The exec gives it a fresh database engine instead of a copy of the
    // parent's; 127 is its exit code if the exec fails.
    const std::string pedido = std::to_string(id) + ":" + std::to_string(situacao) + ":" + Ambiente().banco;
    const std::string programa = os::ProgramFileName();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QUARV_PDV_CENTRAL", pedido.c_str(), 1);
        ::execl(programa.c_str(), programa.c_str(), "--gtest_filter=CentralAutorizacao.*", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // 1200 rounds of 100 ms make 120 seconds of real time, independent of the tests' clock.
    for (int i = 0; i < 1200; ++i) {   // two minutes
        // WNOHANG keeps the wait from blocking, so the deadline can apply. A failed assertion in
        // the child gives a non-zero exit code and so counts as false here.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ::usleep(100000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // By now the child has been killed and reaped, so a hung station leaves no process behind.
    return false;
}

// Each test gets its own TDMDados, while the operators stay in the database shared by the whole
// run. Expectations that count or order log rows must therefore allow for rows of earlier tests.
class AcessoPDV : public ui::UiTest {
protected:
    void SetUp() override {
        (void)Ambiente();
        UiTest::SetUp();
        // A static initialiser runs once per process, so the second test does not register the
        // same operators again.
        static bool operadores = [] {
            // Not "ANA": the sale fixtures of the same test program register that one.
            CriarOperador(601, "ANACX", "ANA CAIXA", DigestoMD5Senha("segredo"));
            // Unlike 601, whose password is stored as an MD5 digest, this one already has the
            // newer hash.
            CriarOperador(602, "SUP", "SUPERVISORA", GerarHashSenha("chefe"), 1);
            // The "N" makes this a person who does not sell, whom the login must treat as unknown.
            CriarOperador(603, "NAOVENDE", "SO USUARIO", GerarHashSenha("x"), 0, "N");
            return true;
        }();
        (void)operadores;
        dm = std::make_unique<pdv::TDMDados>();
    }
    void TearDown() override {
        UiTest::TearDown();
        dm.reset();
        // Usuario is global; without this the operator set by one test would still be there in the
        // next.
        LimparUsuario(Usuario);
    }
    // The window answered by the handler; returns the code it gave.
    int Mostrar(TModoUsuario modo, std::function<void(TFAcesso&)> handler, std::string* nome = nullptr,
                const std::string& motivo = {}, std::string imagem = {}) {
        // A start value no window returns, so the check for 0 below proves that the constructor
        // did the clearing.
        int codigo = -99;
        std::string n;
        auto* f = new TFAcesso(nullptr, &codigo, &n, modo);
        f->SetHint(motivo);
        if (!imagem.empty()) f->SetImagemTela(std::move(imagem));
        EXPECT_EQ(codigo, 0) << "the window clears the code when it opens";
        // Registered before ShowModal, which blocks until the handler has closed the window.
        dialogs->ExpectModal("FAcesso", [&](ui::TCustomForm& form) { handler(static_cast<TFAcesso&>(form)); });
        f->ShowModal();
        ui::Free(f);
        if (nome) *nome = n;
        return codigo;
    }
    // Setting the text by code does not leave the field, so the exit lookup is called explicitly.
    static void Digitar(TFAcesso& a, const std::string& matricula, const std::string& senha) {
        a.edMatricula->SetText(matricula);
        a.edMatriculaExit();
        a.edSenha->SetText(senha);
    }
    std::unique_ptr<pdv::TDMDados> dm;
};

// A digest in the old form must still open the door, and the same login must rewrite it:
// afterwards the stored value starts with the PBKDF2 prefix.
TEST_F(AcessoPDV, SenhaMD5EntraEPassaAFormaNova) {
    std::string nome;
    const int codigo = Mostrar(muAcesso,
                               [](TFAcesso& a) {
                                   EXPECT_EQ(a.Caption(), "Acesso ao Sistema");
                                   EXPECT_TRUE(a.BTConfigurar->Visible());
                                   EXPECT_FALSE(a.btnSolicitar->Visible());
                                   Digitar(a, "ANACX", "segredo");
                                   EXPECT_EQ(a.edCodigo->Text(), "00601");   // shown before OK
                                   EXPECT_EQ(a.edNomeUsuario->Text(), "ANA CAIXA");
                                   a.BTOKClick();
                               },
                               &nome);
    EXPECT_EQ(codigo, 601);
    EXPECT_EQ(nome, "ANA CAIXA");
    EXPECT_TRUE(ValorSQL("select SENHA from FUNCIONARIOS where CODIGO = 601").starts_with(PrefixoSenhaPBKDF2));
    // After a login NumeroAcesso holds the id of its log row, which must carry status 1 and the
    // operator's code.
    EXPECT_EQ(ValorSQL("select STATUS from LOG_ACESSO where ID_ACESSO = " + std::to_string(NumeroAcesso)), "1");
    EXPECT_EQ(ValorSQL("select USUARIO from LOG_ACESSO where ID_ACESSO = " + std::to_string(NumeroAcesso)), "601");
}

// Three refused OKs in one window. The log query takes the newest three rows, newest first, so the
// expected list runs opposite to the typing order.
TEST_F(AcessoPDV, MatriculaDesconhecidaNaoVendedorESenhaErrada) {
    const int codigo = Mostrar(muAcesso, [this](TFAcesso& a) {
        // The messages are queued in the order they will appear. NINGUEM causes two, from leaving
        // the field and from OK; the other matrículas are set without the exit call and cause one
        // each.
        dialogs->ExpectMessage("Usuário não encontrado!", ui::mrOk, ui::mtError);   // leaving the field
        dialogs->ExpectMessage("Usuário não encontrado!", ui::mrOk, ui::mtError);   // and OK
        dialogs->ExpectMessage("Usuário não encontrado!", ui::mrOk, ui::mtError);   // not a seller
        dialogs->ExpectMessage("Senha inválida!", ui::mrOk, ui::mtError);
        a.edMatricula->SetText("NINGUEM");
        a.edMatriculaExit();
        a.BTOKClick();
        a.edMatricula->SetText("NAOVENDE");
        a.edSenha->SetText("x");
        a.BTOKClick();
        a.edMatricula->SetText("ANACX");
        a.edSenha->SetText("errada");
        a.BTOKClick();
        EXPECT_EQ(a.ModalResult(), ui::mrNone) << "the window stays open";
        a.BTCancelar->Click();
    });
    EXPECT_EQ(codigo, 0);
    // Each refusal of the OK is in the access log with the login typed and
    // the station, the password nowhere.
    EXPECT_EQ(ValorSQL("select list(MATRICULA_INFORMADA, ',') from (select first 3 MATRICULA_INFORMADA from "
                       "LOG_ACESSO where STATUS = -2 and USUARIO is null and NOME_TERMINAL is not null "
                       "order by ID_ACESSO desc)"),
              "ANACX,NAOVENDE,NINGUEM");
    EXPECT_EQ(ValorSQL("select count(*) from LOG_ACESSO where MATRICULA_INFORMADA containing 'errada'"), "0");
}

TEST_F(AcessoPDV, SupervisorDigitadoGravaStatusMenosUmSemMudarOAcesso) {
    // A recognisable number standing for the operator's open session. The supervisor's approval
    // adds its own row, with status -1, and must leave this number alone.
    NumeroAcesso = 4242;
    const int codigo = Mostrar(muAutorizacao, [](TFAcesso& a) {
        EXPECT_EQ(a.Caption(), "Supervisor");
        EXPECT_FALSE(a.BTConfigurar->Visible());
        EXPECT_TRUE(a.btnSolicitar->Visible());
        Digitar(a, "SUP", "chefe");
        a.BTOKClick();
    });
    EXPECT_EQ(codigo, 602);
    EXPECT_EQ(NumeroAcesso, 4242);
    EXPECT_EQ(ValorSQL("select first 1 STATUS from LOG_ACESSO where USUARIO = 602 order by ID_ACESSO desc"), "-1");
}

// A new database's only master (as the schema tool makes it: a user of the
// system, master, no seller) approves at the supervisor prompt an operation
// the operator has no right to; it does not log in to sell.
TEST_F(AcessoPDV, OMestreQueNaoVendeAutorizaComoSupervisor) {
    static bool mestre = [] {
        CriarOperador(604, "ADMIN", "ADMINISTRADOR", GerarHashSenha("mestre"), 1, "N");
        return true;
    }();
    (void)mestre;
    LimparUsuario(Usuario);
    // Only the code is set after the clearing, so the operator holds no rights and the check has
    // to open the supervisor window.
    Usuario.Codigo = 601;
    dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        EXPECT_EQ(a.Caption(), "Supervisor");
        Digitar(a, "ADMIN", "mestre");
        EXPECT_EQ(a.edNomeUsuario->Text(), "ADMINISTRADOR");
        a.BTOKClick();
    });
    // The returned code is the approver's, 604, not the operator's 601. With a null tela no
    // picture is taken.
    EXPECT_EQ(VerificarPermissaoSupervisor(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV", nullptr), 604);
    // The same person at the login is not found, because there the query accepts sellers only.
    const int codigo = Mostrar(muAcesso, [this](TFAcesso& a) {
        dialogs->ExpectMessage("Usuário não encontrado!", ui::mrOk, ui::mtError);
        a.edMatricula->SetText("ADMIN");
        a.edSenha->SetText("mestre");
        a.BTOKClick();
        a.BTCancelar->Click();
    });
    EXPECT_EQ(codigo, 0);
    LimparUsuario(Usuario);
}

TEST_F(AcessoPDV, PedidoRemotoAutorizadoNegadoECancelado) {
    ASSERT_TRUE(motorCompartilhado);
    // These two values must reappear in the request row, as EMISSOR and SESSAO_ID.
    Usuario.Codigo = 601;
    NumeroAcesso = 77;
    db::TIBDatabase central;   // the authorisation centre's own connection
    central.DatabaseName = Ambiente().banco;
    db::test::SetTestParams(central);
    // A connection apart from the window's, so an answer is visible to the window only once it has
    // been committed.
    central.Open();
    TDMAcesso centro(nullptr, &central);

    // Authorised: the window closes with the authoriser.
    std::string nome;
    int codigo = Mostrar(
        muAutorizacao,
        [&](TFAcesso& a) {
            dialogs->ExpectInput("Justificativa", std::string("preciso liberar"));
            a.btnSolicitarClick();
            ASSERT_TRUE(a.AguardandoAutorizacao());
            EXPECT_TRUE(a.pnAguarde->Visible());
            EXPECT_EQ(a.tmAguarde->Interval(), 100u);
            // INFO is the reason passed as the window's hint; the justification is the text given
            // to the input box.
            EXPECT_EQ(ValorSQL("select INFO || '|' || JUSTIFICATIVA_EMISSAO || '|' || EMISSOR || '|' || SESSAO_ID "
                               "from AUTORIZACAO where ID = " + std::to_string(a.AutorizacaoID())),
                      "Estoque insuficiente|preciso liberar|601|77");
            // 300 ms are three ticks of the 100 ms timer, each finding the request still pending.
            clock->Advance(300);   // still pending: the window keeps waiting
            EXPECT_EQ(a.ModalResult(), ui::mrNone);
            EXPECT_TRUE(ResponderEmOutroProcesso(a.AutorizacaoID(), SituacaoAutorizada));
            // The clock stood still while the other process answered, so this single tick is the
            // one that reads the answer.
            clock->Advance(100);
        },
        &nome, "Estoque insuficiente");
    EXPECT_EQ(codigo, 602);
    EXPECT_EQ(nome, "SUPERVISORA");

    // Denied: the message, and the window stays open for another attempt.
    codigo = Mostrar(muAutorizacao, [&](TFAcesso& a) {
        dialogs->ExpectInput("Justificativa", std::string("de novo"));
        dialogs->ExpectMessage("A requisição foi NEGADA pelo usuário SUPERVISORA com a justificativa: \r\rnão",
                               ui::mrOk, ui::mtError);
        a.btnSolicitarClick();
        // Answered from this process, since the route through a second one was covered above.
        centro.ResponderRequisicao(a.AutorizacaoID(), SituacaoNegada, 602, "não");
        clock->Advance(100);
        EXPECT_FALSE(a.AguardandoAutorizacao());
        EXPECT_EQ(a.ModalResult(), ui::mrNone);
        a.BTCancelar->Click();
    });
    EXPECT_EQ(codigo, 0);

    // Cancelled by the operator: 3, and the picture sent with it removed.
    int id = 0;
    codigo = Mostrar(
        muAutorizacao,
        [&](TFAcesso& a) {
            dialogs->ExpectInput("Justificativa", std::string("engano"));
            a.btnSolicitarClick();
            // Kept outside the handler because the window is freed before the last queries need
            // the id.
            id = a.AutorizacaoID();
            // The picture is stored under a name built from the request's id. It must exist here
            // for its absence after the cancelling to prove anything.
            EXPECT_EQ(ValorSQL("select count(*) from BINARIO where DESCRICAO = 'IMGAUTORIZACAO_" + std::to_string(id) +
                               "'"),
                      "1");
            a.btnCancelarRequisicaoClick();
            EXPECT_FALSE(a.AguardandoAutorizacao());
            a.BTCancelar->Click();
        },
        nullptr, "Cancelar venda", "\xFF\xD8\xFF\xE0 imagem");
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(ValorSQL("select SITUACAO from AUTORIZACAO where ID = " + std::to_string(id)), "3");
    EXPECT_EQ(ValorSQL("select count(*) from BINARIO where DESCRICAO = 'IMGAUTORIZACAO_" + std::to_string(id) + "'"),
              "0");
    central.Close();
}

TEST_F(AcessoPDV, ForaDoArARecusaEhAVersao) {
    dm->SetConectado(false);
    const std::string caminho = dm->ConexaoQUARV.DatabaseName;
    // Pointing the connection at another path makes every reconnection fail until the path is
    // restored below.
    dm->ConexaoQUARV.DatabaseName = Ambiente().raiz + "/parado/QUARV.FDB";   // the server stopped
    const int codigo = Mostrar(muAcesso, [&](TFAcesso& a) {
        dialogs->ExpectMessage("Erro ao conectar-se à base de dados remota.\r\rMensagem: ", ui::mrOk, ui::mtError);
        dialogs->ExpectMessage("A versão do banco de dados é incompatível com esta versão do sistema.", ui::mrOk,
                               ui::mtError);
        a.edMatricula->SetText("ANACX");
        a.edMatriculaExit();   // tries to connect and says why it cannot
        a.edSenha->SetText("segredo");
        // The version check refuses before the lookup, so one message appears here and not a
        // second connection error.
        a.BTOKClick();         // refused with the version text
        EXPECT_EQ(a.ModalResult(), ui::mrNone);
        dm->ConexaoQUARV.DatabaseName = caminho;   // the server is back
        // Leaving the field again is what reconnects; the OK after it then passes the version
        // check.
        a.edMatriculaExit();
        EXPECT_EQ(a.edNomeUsuario->Text(), "ANA CAIXA");
        // The password typed earlier is still in its field, since it is cleared only after a
        // successful login.
        a.BTOKClick();
    });
    EXPECT_EQ(codigo, 601);
}

}  // namespace
