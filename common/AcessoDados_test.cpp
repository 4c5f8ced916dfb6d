/*
 * Runs the logins, password checks, access log and authorisation requests against real Firebird
 * databases built from the schema. The fixture creates one database for its whole suite and gives
 * each test two connections to it, so that one can act as the requester and the other as the
 * supervisor's station. Rows stay from test to test, so tests use employee codes of their own or
 * compare with counts and ids read beforehand. Usuario and NumeroAcesso, both global, stand for
 * the current login. Dialog tests queue the script of the modal form before ShowModal runs it. The
 * server tests start a second process that runs one named test and signals through a file when it
 * is ready.
 */
#include "common/AcessoDados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

#include "common/CRC.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/QUARVAPIWS.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitDados.h"
#include "platform/db/IBEvents.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Hash.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "schema/Esquema.h"
#include "schema/EsquemaTeste.h"

using namespace quarv;

namespace {

// Creates a database with the system's schema under the temporary folder and returns its path. The
// name must be unique among the databases of the run: the suite's is "acesso.fdb", so a test that
// needs an untouched one picks another name.
std::string CriarBase(const std::string& nome) {
    (void)db::test::TempFolder();
    // A static local is built at the first call and destroyed at exit in reverse order of
    // construction. Asking for the folder beforehand means that whatever statics that call sets up
    // are still there when the cleanup runs.
    static db::test::TempFolderCleanup limpeza;
    std::string c = db::test::TempFolder() + "/" + nome;
    TOpcoesBaseDados o;
    // Without forced writes the server need not push each page to the disk at once, a fair trade
    // for a database that lives as long as the run.
    o.GravacaoForcada = false;
    o.Senha = "masterkey";
    CriarBaseDados(c, o);
    return c;
}

// Opens an unconnected bd on an existing database. Name and parameters have to be in place before
// Open, which attaches with them.
void Conectar(db::TIBDatabase& bd, const std::string& caminho) {
    bd.DatabaseName = caminho;
    db::test::SetTestParams(bd);
    bd.Open();
}

// Runs statements (committed) on the connection.
void Sql(db::TIBDatabase& bd, const std::string& sql) {
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(sql);
    q.ExecQuery();
    // The commit makes the row visible to the second connection and to the transactions the module
    // starts afterwards, so a test can check the module's view right after this call.
    tr.Commit();
}

std::string Valor(db::TIBDatabase& bd, const std::string& sql) {
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(sql);
    q.ExecQuery();
    // Eof is asked first because without a row there is no field to look at.
    std::string v = q.Eof() ? "<none>" : q.Fields(0)->IsNull() ? "<null>" : q.Fields(0)->AsString();
    q.Close();
    tr.Commit();
    return v;
}

// Adds a person and the employee with the same code. `senha` goes into the column as it is, so
// callers pass a stored form (a hash, an older digest or nothing), not the password to be typed.
// By the cases below, `situacao` 0 is an active person and `usuario` "S" an employee who may log
// in.
void Funcionario(db::TIBDatabase& bd, int codigo, const std::string& matricula, const std::string& senha,
                 int situacao = 0, const char* usuario = "S", int master = 0) {
    Sql(bd, "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, SITUACAO) values (" +
                std::to_string(codigo) + ", 'F', 'PESSOA " + matricula + "', '" + matricula + "', " +
                std::to_string(situacao) + ")");
    Sql(bd, "insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (" +
                std::to_string(codigo) + ", '" + matricula + "', '" + senha + "', '" + usuario + "', " +
                std::to_string(master) + ")");
}

// The fixture of the tests that need no server: one database per suite, two fresh connections per
// test.
class Acesso : public ui::UiTest {
protected:
    // googletest calls this once, before the first test of the suite, so the employees and groups
    // added here are common ground. A test that changes a password adds its own employee, except
    // for the upgrade of ANA's digest.
    static void SetUpTestSuite() {
        // A low work factor keeps the many hashes fast. It has to be set before the GerarHashSenha
        // calls below, and AlterarSenhaGravaHashSalgado expects this same 1000 in the stored text.
        DefinirIteracoesSenha(1000);
        caminho_ = new std::string(CriarBase("acesso.fdb"));
        db::TIBDatabase bd;
        Conectar(bd, *caminho_);
        // ANA: an older MD5 digest (lower case) of "ana123"; BETO: a supervisor.
        Funcionario(bd, 101, "ANA", "5390489da3971cbbcd22c159d54d24da");
        // The fifth argument is the person's situation, the sixth the user flag and the seventh
        // the master flag; BETO is the one master here.
        Funcionario(bd, 102, "BETO", GerarHashSenha("chefe"), 0, "S", 1);
        Funcionario(bd, 103, "CAIO", GerarHashSenha("caio"), 1);        // person inactive
        Funcionario(bd, 104, "DUDA", GerarHashSenha("duda"), 0, "N");   // not a user
        Funcionario(bd, 105, "EVA", "");                                 // no password
        // Groups A and B are built so that neither is stronger in everything: B wins ALTERACLI (2
        // over 1), A wins EXCLUIPRO (1 over 0) and LIMITE (5.5 over 2.25). A user in both must
        // therefore get a mix, which simply taking the last group read would not give.
        Sql(bd, "insert into GRUPOS (CODIGO, DESCRICAO, ALTERACLI, EXCLUIPRO, LIMITE, CONSULTAR_CLIENTES, "
                "TIPO_SAIDA_HABILITADO) values ('A', 'CAIXA', 1, 1, 5.5, 0, null)");
        Sql(bd, "insert into GRUPOS (CODIGO, DESCRICAO, ALTERACLI, EXCLUIPRO, LIMITE, CONSULTAR_CLIENTES, "
                "TIPO_SAIDA_HABILITADO, LIBERAR_PAGAMENTO) values ('B', 'VENDAS', 2, 0, 2.25, 0, 'VO', 258)");
        Sql(bd, "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (101, 'A')");
        Sql(bd, "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (101, 'B')");
        bd.Close();
    }
    // The base fixture is set up first, then the connections. The global login is cleared because
    // it outlives a test: a user left by one would be the requester of the next.
    void SetUp() override {
        ui::UiTest::SetUp();
        Conectar(bd, *caminho_);
        Conectar(outra, *caminho_);
        LimparUsuario(Usuario);
        NumeroAcesso = 0;
    }
    // Modules and forms created in a test's body are gone by now, so nothing is using the
    // connections when they close. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        bd.Close();
        outra.Close();
        ui::UiTest::TearDown();
    }
    // Held by pointer and created in SetUpTestSuite, since the path is known only once the
    // database exists.
    static std::string* caminho_;
    teste::TPastasTemporarias pastas;
    db::TIBDatabase bd, outra;   // this station and a second one
};
std::string* Acesso::caminho_ = nullptr;


// Follows one login through the module: look-up, password check with the upgrade of an old digest,
// loading of the merged rights, and the access rows.
TEST_F(Acesso, LoginRegistraSessaoECarregaDireitosDosGrupos) {
    TDMAcesso dm(nullptr, &bd);
    TUsuario u;
    dm.SetUsuario(&u);
    ASSERT_EQ(dm.LocalizarUsuario("ANA").Codigo, 101);
    EXPECT_EQ(dm.LocalizarUsuario("ana").Codigo, 0) << "logins match exactly";
    ASSERT_TRUE(dm.SenhaValida("ANA", "ana123"));
    // The older digest is replaced by the salted hash at the successful check.
    const std::string senha = Valor(bd, "select SENHA from FUNCIONARIOS where CODIGO = 101");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with the
    // prefix".
    EXPECT_EQ(senha.rfind(PrefixoSenhaPBKDF2, 0), 0u) << senha;
    EXPECT_TRUE(dm.SenhaValida("ANA", "ana123")) << "the new form is accepted";
    EXPECT_FALSE(dm.SenhaValida("ANA", "ana124"));
    // Neither the successful check of the new form nor the failed one rewrote the column: a new
    // hash would carry a new salt and differ from the text read above.
    EXPECT_EQ(Valor(bd, "select SENHA from FUNCIONARIOS where CODIGO = 101"), senha);

    dm.CarregarUsuario(101);
    EXPECT_EQ(u.Codigo, 101);
    EXPECT_EQ(u.Nome, "PESSOA ANA");
    EXPECT_EQ(u.Matricula, "ANA");
    EXPECT_EQ(u.Master, 0);
    // The strongest right of groups A and B: the larger of 1 and 2.
    EXPECT_EQ(u.AlterarPessoa, 2);
    EXPECT_TRUE(u.ExcluirProduto);
    // The larger of 5.5 and 2.25, which comes from the other group than the right to change
    // people.
    EXPECT_DOUBLE_EQ(u.LimiteDimPreco, 5.5);
    EXPECT_EQ(u.ConsultarOutrosClientes, 0);
    // Group B stores 258, that is 256 + 2, and the record keeps 258 mod 256 = 2. Group A did not
    // set the column.
    EXPECT_EQ(u.LiberarPagamento, 2) << "the low byte";
    // Neither insert names this column, so the value comes from the schema's default and changes
    // with it.
    EXPECT_EQ(u.AlterarOrcamentoPrevenda, 1) << "column default";
    // Group A has a null here and contributes "VOSCPM", group B contributes "VO". The groups may
    // be read in either order, so both joinings are accepted.
    std::string tipos = u.TiposSaidaPermitidos;
    EXPECT_TRUE(tipos == "VOSCPM,VO" || tipos == "VO,VOSCPM") << tipos;

    int id = dm.RegistrarAcesso(101, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(NumeroAcesso, id);
    EXPECT_EQ(Valor(bd, "select STATUS || ';' || USUARIO from LOG_ACESSO where ID_ACESSO = " + std::to_string(id)),
              "1;101");
    EXPECT_NE(Valor(bd, "select DATAHORA_ACESSO from LOG_ACESSO where ID_ACESSO = " + std::to_string(id)), "<null>");
    // A false second argument writes the row with status -1 and leaves NumeroAcesso alone.
    // Otherwise a supervisor's approval would take the place of the operator's own access.
    int aut = dm.RegistrarAcesso(102, false);
    EXPECT_EQ(NumeroAcesso, id) << "an authoriser's row is no access";
    EXPECT_EQ(Valor(bd, "select STATUS from LOG_ACESSO where ID_ACESSO = " + std::to_string(aut)), "-1");
}

TEST_F(Acesso, RecusasNaoAlteramNada) {
    TDMAcesso dm(nullptr, &bd);
    // Codes and stored passwords folded into one text: a rewrite of any of them during the refused
    // checks would make the later comparison fail.
    const std::string antes = Valor(bd, "select list(CODIGO || SENHA, '|') from FUNCIONARIOS");
    const std::string acessos = Valor(bd, "select count(*) from LOG_ACESSO");
    struct Caso {
        const char* matricula;
        const char* senha;
    };
    // In order: an unknown login, a wrong password, the right password of an inactive person, the
    // right password of an employee who is no user, an empty password against an empty stored one,
    // and nothing at all. The case of EVA matters most: two equal empty texts must not count as a
    // match.
    for (Caso c : {Caso{"XX", "x"}, Caso{"BETO", "errada"}, Caso{"CAIO", "caio"}, Caso{"DUDA", "duda"},
                   Caso{"EVA", ""}, Caso{"", ""}}) {
        EXPECT_FALSE(dm.SenhaValida(c.matricula, c.senha)) << c.matricula;
    }
    EXPECT_EQ(dm.LocalizarUsuario("CAIO").Codigo, 0) << "inactive person";
    EXPECT_EQ(dm.LocalizarUsuario("DUDA").Codigo, 0) << "not a user";
    TUsuario u;
    dm.SetUsuario(&u);
    try {
        dm.CarregarUsuario(103);
        // Reached when no exception came. FAIL records the failure and returns from the test; it
        // does not throw, so the catch below cannot swallow it.
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Código não encontrado");
    }
    // A refused load leaves the code at 0, so the record cannot pass for a logged-in user.
    EXPECT_EQ(u.Codigo, 0);
    EXPECT_EQ(Valor(bd, "select list(CODIGO || SENHA, '|') from FUNCIONARIOS"), antes);
    // The module's check writes no access row by itself; the refused attempts that the dialog
    // tests find in the log come from using the form.
    EXPECT_EQ(Valor(bd, "select count(*) from LOG_ACESSO"), acessos);
    EXPECT_EQ(dm.UsuarioMaster("BETO"), 1);
    EXPECT_EQ(dm.UsuarioMaster("CAIO"), 0);
}

TEST_F(Acesso, AlterarSenhaGravaHashSalgado) {
    // An employee of its own with an older digest, so that the change of password also replaces
    // the old form.
    Funcionario(bd, 110, "FABI", DigestoMD5Senha("velha"));
    TDMAcesso dm(nullptr, &bd);
    ASSERT_TRUE(dm.AlterarSenha("FABI", "nova senha"));
    const std::string s = Valor(bd, "select SENHA from FUNCIONARIOS where CODIGO = 110");
    // The stored text names the algorithm and the iteration count it was made with, here the
    // suite's 1000. That lets a later check recognise a weaker hash.
    EXPECT_EQ(s.rfind("$pbkdf2-sha256$1000$", 0), 0u) << s;
    EXPECT_FALSE(dm.SenhaValida("FABI", "velha"));
    EXPECT_TRUE(dm.SenhaValida("FABI", "nova senha"));
    // An unknown login is reported by the result, not by an exception; the exception is kept for
    // database errors.
    EXPECT_FALSE(dm.AlterarSenha("NINGUEM", "x"));

    // The database's work factor: a stronger one rewrites a weaker hash at
    // the next successful check.
    Sql(bd, "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('acesso.iteracoes_senha', 0, "
            "'2000', '')");
    // A second module is needed because the work factor is read once per module: dm has already
    // used 1000 and would not see the new setting.
    TDMAcesso dm2(nullptr, &bd);
    EXPECT_TRUE(dm2.SenhaValida("FABI", "nova senha"));
    // The same password is now stored with 2000 iterations. The rewrite happens at a successful
    // check because that is when the plain password is at hand.
    EXPECT_EQ(Valor(bd, "select SENHA from FUNCIONARIOS where CODIGO = 110").rfind("$pbkdf2-sha256$2000$", 0), 0u);
    // The setting is in the shared database; left there, it would raise the work factor for the
    // modules of later tests.
    Sql(bd, "delete from CONFIGURACAO where NOME = 'acesso.iteracoes_senha'");
}

TEST_F(Acesso, RequisicaoRespondidaPorOutraEstacao) {
    // The request takes its requester and session from these globals, as the "101;77" read back
    // below shows.
    Usuario.Codigo = 101;
    NumeroAcesso = 77;
    TDMAcesso dm(nullptr, &bd);
    // The length is given because the bytes contain a zero, at which a plain C string would end: 2
    // + 4 + 1 + 5 = 12. Getting all 12 back shows the capture is handled as binary.
    dm.SetCapturaTela(std::string("\xFF\xD8jpeg\0bytes", 12));
    int id = dm.SolicitarAutorizacao("Alteração de preço de 10 para 8", "cliente antigo");
    ASSERT_GT(id, 0);
    EXPECT_EQ(dm.LerResposta(id).Situacao, SituacaoPendente);
    EXPECT_EQ(Valor(bd, "select EMISSOR || ';' || SESSAO_ID || ';' || coalesce(PERMISSAO, 'nulo') from AUTORIZACAO "
                        "where ID = " + std::to_string(id)),
              "101;77;nulo");

    // The supervisor's side works through the other connection, so it finds the request only if
    // the first side committed it.
    TDMAcesso central(nullptr, &outra);
    EXPECT_EQ(central.CapturaRequisicao(id), std::string("\xFF\xD8jpeg\0bytes", 12));
    central.ResponderRequisicao(id, SituacaoAutorizada, 102, "ok");
    TRespostaAutorizacao r = dm.LerResposta(id);
    EXPECT_EQ(r.Situacao, SituacaoAutorizada);
    EXPECT_EQ(r.Autorizador, 102);
    EXPECT_EQ(r.NomeAutorizador, "PESSOA BETO");
    EXPECT_EQ(r.Justificativa, "ok");

    // The requester's cancel comes too late: the answer stays.
    EXPECT_FALSE(dm.CancelarRequisicao(id, 3));
    EXPECT_EQ(dm.LerResposta(id).Situacao, SituacaoAutorizada);
    EXPECT_NO_THROW(central.CapturaRequisicao(id)) << "the capture stays with the answer";

    // A second answer is refused with a message, and changes nothing.
    try {
        central.ResponderRequisicao(id, SituacaoNegada, 102, "não");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find("não está mais pendente"), std::string::npos) << e.Message();
    }
    // Read again after the refused second answer: neither the situation nor the justification of
    // the first one was overwritten.
    r = dm.LerResposta(id);
    EXPECT_EQ(r.Situacao, SituacaoAutorizada);
    EXPECT_EQ(r.Justificativa, "ok");
}

// The capture goes through the stored-file module, with the request: its
// hash as that module writes it, and nothing left when the request fails.
TEST_F(Acesso, CapturaDaRequisicaoPeloModuloDeArquivosGuardados) {
    Usuario.Codigo = 101;
    NumeroAcesso = 80;
    // A capture whose CRC-32 has a zero top byte: the module's hash text has
    // six digits, not eight.
    std::string captura;
    // About one CRC-32 in 256 lies below 0x01000000, so a counter in the content soon finds one.
    // The test for an empty text forces the first pass. Nothing here is random, so each run ends
    // on the same capture.
    for (int i = 0; captura.empty() || rtl::Crc32(captura) >= 0x01000000u; ++i)
        captura = "\xFF\xD8jpeg" + std::to_string(i);
    TDMAcesso dm(nullptr, &bd);
    dm.SetCapturaTela(captura);
    const int id = dm.SolicitarAutorizacao("Exclusão de venda 7", "");
    // The capture is tied to its request by its description, the fixed prefix followed by the
    // request's id; there the hash is found.
    EXPECT_EQ(Valor(bd, "select HASH from BINARIO where DESCRICAO = 'IMGAUTORIZACAO_" + std::to_string(id) + "'"),
              TextoHash(rtl::Crc32(captura)));
    EXPECT_EQ(TextoHash(rtl::Crc32(captura)).size(), 6u);
    EXPECT_EQ(TDMAcesso(nullptr, &outra).CapturaRequisicao(id), captura);

    const std::string capturas = "select count(*) from BINARIO where DESCRICAO starting with 'IMGAUTORIZACAO_'";
    const std::string antes = Valor(bd, capturas);
    // 1001 characters do not fit the justification's column, so the insert of the request fails. A
    // capture stored in a transaction apart from it would remain as an extra row, which the count
    // below would show.
    EXPECT_THROW(dm.SolicitarAutorizacao("Exclusão de venda 8", std::string(1001, 'j')), rtl::Exception)
        << "a justification longer than its column";
    EXPECT_EQ(Valor(bd, capturas), antes) << "a failed request leaves no capture";
}

TEST_F(Acesso, CancelamentoDeRequisicaoPendente) {
    Usuario.Codigo = 101;
    NumeroAcesso = 78;
    TDMAcesso dm(nullptr, &bd);
    int id = dm.SolicitarAutorizacao("Exclusão", "");
    try {
        // Kinds 3 and 4 are the two accepted; another one raises an error before the request is
        // touched, as the later cancel of the same request shows.
        dm.CancelarRequisicao(id, 2);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Tipo de cancelamento inválido");
    }
    // The request was made under access 78. From access 79 the cancel finds nothing of its own and
    // returns false, so one login cannot withdraw the request of another.
    NumeroAcesso = 79;
    EXPECT_FALSE(dm.CancelarRequisicao(id, 4)) << "another access's request";
    NumeroAcesso = 78;
    EXPECT_TRUE(dm.CancelarRequisicao(id, 4));
    EXPECT_EQ(dm.LerResposta(id).Situacao, SituacaoCancelada);
    TDMAcesso central(nullptr, &outra);
    try {
        // No capture was attached to this request, so this checks the message for a request
        // without one, not a removal by the cancel.
        central.CapturaRequisicao(id);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Captura de tela não disponível");
    }
    // The supervisor who answers the cancelled request is told so.
    EXPECT_THROW(central.ResponderRequisicao(id, SituacaoAutorizada, 102, ""), rtl::Exception);
    EXPECT_EQ(dm.LerResposta(id).Situacao, SituacaoCancelada);
}

// Three tables get change-log rows and two are expected: in alphabetical order, not in order of
// insertion, and without "NADA".
TEST_F(Acesso, TabelasComHistoricoEApiIndisponivel) {
    Sql(bd, "insert into LOG_TABELAS (ID, TABELA, TIPO, DATAHORA) values (gen_id(GEN_LOGTABELAS, 1), 'PESSOAS', "
            "'A', localtimestamp)");
    Sql(bd, "insert into LOG_TABELAS (ID, TABELA, TIPO, DATAHORA) values (gen_id(GEN_LOGTABELAS, 1), 'GRUPOS', "
            "'I', localtimestamp)");
    Sql(bd, "insert into LOG_TABELAS (ID, TABELA, TIPO, DATAHORA) values (gen_id(GEN_LOGTABELAS, 1), 'NADA', "
            "'I', localtimestamp)");
    TDMAcesso dm(nullptr, &bd);
    EXPECT_EQ(dm.TabelasComHistorico(), (std::vector<std::string>{"GRUPOS", "PESSOAS"}));

    EXPECT_FALSE(dm.AutenticarAPI("ANA", "ana123")) << "no client registered";
    struct TApi : IAutenticacaoAPI {
        std::string visto;
        bool Autenticar(const std::string& m, const std::string& s) override {
            visto = m + "/" + s;
            return true;
        }
    } api;
    RegistrarAutenticacaoAPI(&api);
    EXPECT_TRUE(dm.AutenticarAPI("ANA", "ana123"));
    EXPECT_EQ(api.visto, "ANA/ana123");
    // The registration holds a plain pointer to a local object, so it is withdrawn before the
    // object goes out of scope.
    RegistrarAutenticacaoAPI(nullptr);
}

TEST_F(Acesso, LoginEntraNaAPIDoFabricanteSoComEndereco) {
    net::teste::TServidorTeste servidor;
    // Guards `corpos`, which the route handlers fill while the server is answering. The test reads
    // it after AutenticarAPI has returned, when the request is over.
    std::mutex m;
    std::vector<std::string> corpos;
    servidor.Rota("POST", "/login", [&](const net::teste::TRequisicaoTeste& r) {
        std::lock_guard l(m);
        corpos.push_back(r.Corpo);
        net::teste::TRespostaTeste resposta;
        resposta.Corpo = R"({"sucess":true,"token":"t"})";
        resposta.ContentType = "application/json";
        return resposta;
    });
    TQUARVAPIWS api;
    // The client is told to accept the test server's own certificate authority; without it the
    // https connection would be refused.
    api.AdicionarAutoridades(net::teste::TServidorTeste::Autoridade().CertPem);
    const auto autenticacao = CriarAutenticacaoAPI(api, &bd);
    RegistrarAutenticacaoAPI(autenticacao.get());
    TDMAcesso dm(nullptr, &bd);
    // Without a configured address the result is the same false as without a registered client,
    // and the empty list shows that no request went out.
    EXPECT_FALSE(dm.AutenticarAPI("ANA", "ana123"));
    EXPECT_TRUE(corpos.empty()) << "no address: the API is not called";
    GravarConfiguracao("parametros.url_quarv_api", TipoConfigTexto, rtl::Variant(servidor.Url("/")), &bd);
    EXPECT_TRUE(dm.AutenticarAPI("ANA", "ana 123"));
    ASSERT_EQ(corpos.size(), 1u);
    // The body is form-encoded: the blank in "ana 123" becomes "+" and the "/" becomes "%2F". A
    // change of field names or order shows up here.
    EXPECT_EQ(corpos[0], "app=QUARV&cnpj=11.222.333%2F0001-81&matricula=ANA&senha=ana+123");
    // A plain-http address (a server of another hand) gets no password.
    net::teste::TServidorTeste simples(net::teste::TOpcoesServidorTeste{.Https = false});
    // This route also records into `corpos`, so a password sent over plain http would appear as a
    // second entry.
    simples.Rota("POST", "/login", [&](const net::teste::TRequisicaoTeste& r) {
        std::lock_guard l(m);
        corpos.push_back(r.Corpo);
        return net::teste::TRespostaTeste{};
    });
    GravarConfiguracao("parametros.url_quarv_api", TipoConfigTexto, rtl::Variant(simples.Url("/")), &bd);
    EXPECT_FALSE(dm.AutenticarAPI("ANA", "ana 123"));
    EXPECT_EQ(corpos.size(), 1u) << "http: the password is not sent";
    // Address and client are both removed: the address is in the shared database, and the
    // registered pointer would outlive `autenticacao`.
    ExcluirConfiguracao("parametros.url_quarv_api", &bd);
    RegistrarAutenticacaoAPI(nullptr);
}

// The login without employees depends on the history of the database, not just on its present
// rows, hence a second database that starts empty.
TEST_F(Acesso, CadastroInicialSoEmBaseQueNuncaTeveUsuarios) {
    TDMAcesso dm(nullptr, &bd);
    EXPECT_FALSE(dm.CadastroInicialPermitido());
    db::TIBDatabase nova;
    Conectar(nova, CriarBase("nova.fdb"));
    TDMAcesso dmNova(nullptr, &nova);
    EXPECT_TRUE(dmNova.CadastroInicialPermitido()) << "a new database";
    TUsuario u;
    TDMAcesso::PreencherUsuarioCadastro(u);
    EXPECT_EQ(u.Codigo, -1);
    EXPECT_EQ(u.Nome, "(cadastrar)");
    EXPECT_EQ(u.Master, 1);
    // Once an employee was saved, deleting every one no longer opens it.
    Funcionario(nova, 1, "PRIMEIRO", GerarHashSenha("x"));
    EXPECT_FALSE(dmNova.CadastroInicialPermitido());
    Sql(nova, "delete from FUNCIONARIOS");
    // The table is empty again, just as in a new database, so a rule that counted rows would open
    // the login here. The refusal after it has to come from what the database remembers.
    EXPECT_EQ(Valor(nova, "select count(*) from FUNCIONARIOS"), "0");
    EXPECT_FALSE(dmNova.CadastroInicialPermitido());
    nova.Close();
}

}  // namespace

namespace {

// A cast to a reference throws std::bad_cast when the modal form is of another class, so a wrong
// dialog fails the test instead of being misread.
TFormAcesso& Form(ui::TCustomForm& f) { return dynamic_cast<TFormAcesso&>(f); }

TEST_F(Acesso, FormLoginComSenhaErradaDepoisCerta) {
    // The handler is only queued here; it runs when ShowModal opens the form. The message expected
    // after it is the one that the first click on OK brings up, and its answer is given in
    // advance.
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) {
               auto& f = Form(form);
               EXPECT_EQ(f.Caption(), "Acesso ao QUARV");
               EXPECT_FALSE(f.btnSolicitar->Visible());
               ui::TypeText(f.edMatricula, "BETO");
               EXPECT_EQ(f.edNome->Text(), "PESSOA BETO");
               // The look-up by login fills in the code padded to five digits: 102 is shown as
               // "00102".
               EXPECT_EQ(f.edCodigo->Text(), "00102");
               ui::TypeText(f.edSenha, "errada");
               f.BtOK->Click();
               // After a wrong password the dialog stays open with the focus back on the password,
               // so the user can simply type again.
               EXPECT_EQ(f.ActiveControl(), f.edSenha);
               f.edSenha->SetText("chefe");
               f.BtOK->Click();
           })
        .ExpectMessage("Senha inválida!", ui::mrOk, ui::mtError);
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    // The global record itself is filled, so the confirmed dialog is what makes BETO the current
    // user.
    f->SetUsuario(&Usuario);
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    ui::Free(f);
    EXPECT_EQ(Usuario.Codigo, 102);
    EXPECT_EQ(Usuario.Master, 1);
    ASSERT_GT(NumeroAcesso, 0);
    EXPECT_EQ(Valor(bd, "select STATUS || ';' || USUARIO from LOG_ACESSO where ID_ACESSO = " +
                            std::to_string(NumeroAcesso)),
              "1;102");
}

TEST_F(Acesso, FormMatriculaInvalidaECancelar) {
    const std::string acessos = Valor(bd, "select count(*) from LOG_ACESSO");
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) {
               auto& f = Form(form);
               ui::TypeText(f.edMatricula, "CAIO");   // an inactive person
               ui::TypeText(f.edSenha, "caio");
               f.BtOK->Click();
               // CAIO's password is right but the person is inactive, so the login is what gets
               // rejected and receives the focus.
               EXPECT_EQ(f.ActiveControl(), f.edMatricula);
               f.BtCancelar->Click();
           })
        .ExpectMessage("Matrícula inválida!", ui::mrOk, ui::mtError);
    // The record starts out filled, so that the checks after the cancel show it was cleared. A
    // cancelled login must not leave the previous user's rights in force.
    TUsuario u;
    u.Codigo = 101;
    u.Matricula = "ANA";
    u.ExcluirProduto = true;
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    f->SetUsuario(&u);
    EXPECT_EQ(f->ShowModal(), ui::mrCancel);
    ui::Free(f);
    EXPECT_EQ(u.Codigo, 0);
    EXPECT_FALSE(u.ExcluirProduto);
    // Only the refused attempt is recorded: no access was opened.
    EXPECT_EQ(Valor(bd, "select count(*) from LOG_ACESSO"), std::to_string(std::stoi(acessos) + 1));
    // The highest id is the newest row. "nulo" in the last place confirms that the refused attempt
    // names no user, although the login typed belongs to an employee.
    EXPECT_EQ(Valor(bd, "select first 1 STATUS || ';' || MATRICULA_INFORMADA || ';' || coalesce(USUARIO, 'nulo') "
                        "from LOG_ACESSO order by ID_ACESSO desc"),
              "-2;CAIO;nulo");
}

// A refused login or authorisation (an unknown login, a wrong password, in
// the login and in the change of password) is recorded with the station and
// the login typed, never the password; it opens no access and names no user
// nor machine, so the active terminals and users are those that logged in.
TEST_F(Acesso, TentativasRecusadasFicamNoLogDeAcessoSemASenha) {
    struct Caso {
        // Which dialog and which button: the first flag opens the form in authorisation mode, the
        // second presses the change of password instead of OK.
        bool autorizacao, mudarSenha;
        const char* matricula;
        // The wrong passwords share the marker "Errad4", which a search of the log's text columns
        // can look for afterwards.
        const char* senha;
        const char* mensagem;
        // The login is kept to 15 characters: "NINGUEM-COM-ESSE-LOGIN" is expected as
        // "NINGUEM-COM-ESS". Status -2 is a refused login or change of password, -3 a refused
        // authorisation.
        const char* linha;   // STATUS;MATRICULA_INFORMADA
    } const casos[] = {
        {false, false, "BETO", "Errad4-login", "Senha inválida!", "-2;BETO"},
        {false, false, "NINGUEM-COM-ESSE-LOGIN", "Errad4-nome", "Matrícula inválida!", "-2;NINGUEM-COM-ESS"},
        {false, true, "BETO", "Errad4-troca", "Senha inválida!", "-2;BETO"},
        {true, false, "BETO", "Errad4-autoriza", "Senha inválida!", "-3;BETO"},
        {true, false, "DUDA", "duda", "Matrícula inválida!", "-3;DUDA"},
    };
    Usuario.Codigo = 101;
    NumeroAcesso = 60;
    // The tests share the log, so the highest id so far marks where this test's rows begin; 0
    // stands in when the table is empty.
    const std::string antes = Valor(bd, "select coalesce(max(ID_ACESSO), 0) from LOG_ACESSO");
    // count(distinct ...) skips nulls. Refused rows without machine and user leave both numbers as
    // they were, while a row that named a new one would raise them.
    const std::string terminais = Valor(bd, "select count(distinct ID_MAQUINA) || ';' || count(distinct USUARIO) "
                                            "from LOG_ACESSO");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.matricula) + " " + c.senha);
        dialogs->ExpectModal("FormAcesso", [&](ui::TCustomForm& form) {
                   auto& f = Form(form);
                   ui::TypeText(f.edMatricula, c.matricula);
                   ui::TypeText(f.edSenha, c.senha);
                   (c.mudarSenha ? f.BtMudarSenha : f.BtOK)->Click();
                   f.BtCancelar->Click();
               })
            .ExpectMessage(c.mensagem, ui::mrOk, ui::mtError);
        TUsuario u;
        auto* f = ui::New<TFormAcesso>(nullptr, &bd);
        // The caption is what switches the form to authorisation mode, so it is set before the
        // form is shown.
        if (c.autorizacao) f->SetCaption(CaptionAutorizacao);
        f->SetUsuario(&u);
        EXPECT_EQ(f->ShowModal(), ui::mrCancel);
        ui::Free(f);
        EXPECT_EQ(Valor(bd, "select first 1 STATUS || ';' || MATRICULA_INFORMADA || ';' || coalesce(USUARIO, 'nulo') "
                            "|| ';' || coalesce(ID_MAQUINA, 'nulo') || ';' || iif(NOME_TERMINAL = '" +
                            NomeComputador() + "', 'estação', '?') || ';' || iif(DATAHORA_ACESSO is null, '?', 'hora') "
                            "from LOG_ACESSO order by ID_ACESSO desc"),
                  std::string(c.linha) + ";nulo;nulo;estação;hora");
    }
    EXPECT_EQ(Valor(bd, "select count(*) from LOG_ACESSO where ID_ACESSO > " + antes), "5");
    // `containing` ignores case in Firebird, so the marker would be found in another spelling too.
    EXPECT_EQ(Valor(bd, "select count(*) from LOG_ACESSO where ID_ACESSO > " + antes +
                        " and (MATRICULA_INFORMADA containing 'Errad4' or NOME_TERMINAL containing 'Errad4' "
                        "or IP_TERMINAL containing 'Errad4')"),
              "0")
        << "no password typed is kept";
    EXPECT_EQ(Valor(bd, "select count(distinct ID_MAQUINA) || ';' || count(distinct USUARIO) from LOG_ACESSO"),
              terminais);
    EXPECT_EQ(NumeroAcesso, 60) << "no access opened";
}

TEST_F(Acesso, FormMudarSenha) {
    // An employee of this test's own, because the password is really changed.
    Funcionario(bd, 120, "GIL", GerarHashSenha("um"));
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) {
               auto& f = Form(form);
               ui::TypeText(f.edMatricula, "GIL");
               ui::TypeText(f.edSenha, "um");
               // With the old password right, this button does not close the form but reveals the
               // fields for the new one and enlarges it.
               f.BtMudarSenha->Click();
               EXPECT_TRUE(f.MudandoSenha());
               EXPECT_TRUE(f.edNovaSenha->Visible());
               EXPECT_EQ(f.Height(), TFormAcesso::AlturaMaxima);
               ui::TypeText(f.edNovaSenha, "dois");
               // "Dois" against "dois" differs in case alone, and that is enough for the
               // confirmation to be refused. The dialog stays in this mode and accepts the
               // corrected text.
               ui::TypeText(f.edConfirmacao, "Dois");
               f.BtOK->Click();
               f.edConfirmacao->SetText("dois");
               f.BtOK->Click();
           })
        .ExpectMessage("Confirmação de senha não confere", ui::mrOk, ui::mtError);
    TUsuario u;
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    f->SetUsuario(&u);
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    ui::Free(f);
    // Changing the password also completes the login: the record is filled without a second round.
    EXPECT_EQ(u.Codigo, 120);
    TDMAcesso dm(nullptr, &bd);
    EXPECT_TRUE(dm.SenhaValida("GIL", "dois"));
    EXPECT_FALSE(dm.SenhaValida("GIL", "um"));
}

TEST_F(Acesso, FormAutorizacaoNoLocal) {
    Usuario.Codigo = 101;
    NumeroAcesso = 55;
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) {
        auto& f = Form(form);
        // The button for asking another station is there in authorisation mode; the plain login
        // above hides it.
        EXPECT_TRUE(f.btnSolicitar->Visible());
        EXPECT_TRUE(f.btnInfo->Visible());
        ui::TypeText(f.edMatricula, "BETO");
        ui::TypeText(f.edSenha, "chefe");
        f.BtOK->Click();
    });
    // The supervisor goes into a record apart from Usuario. The operator remains the current user,
    // which the checks on Usuario and NumeroAcesso confirm.
    TUsuario autorizador;
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    f->SetCaption(CaptionAutorizacao);
    f->Info = "Alteração de lançamento em caixa";
    f->SetUsuario(&autorizador);
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    ui::Free(f);
    EXPECT_EQ(autorizador.Codigo, 102);
    EXPECT_EQ(autorizador.Master, 1);
    EXPECT_EQ(NumeroAcesso, 55) << "the login's access stays";
    EXPECT_EQ(Usuario.Codigo, 101);
    EXPECT_EQ(Valor(bd, "select first 1 STATUS || ';' || USUARIO from LOG_ACESSO order by ID_ACESSO desc"), "-1;102");
}

TEST_F(Acesso, FormRequisicaoRemotaNegadaCanceladaEAutorizada) {
    Usuario.Codigo = 101;
    NumeroAcesso = 56;
    // Answers through the second connection while the form waits on the first, so the form can
    // learn of the answer only from the database.
    TDMAcesso central(nullptr, &outra);
    int cancelada = 0;
    dialogs
        ->ExpectModal("FormAcesso",
                      [&](ui::TCustomForm& form) {
                          auto& f = Form(form);
                          // Denied: the reason is shown and the dialog stays.
                          f.btnSolicitar->Click();
                          // An ASSERT inside the handler returns from the handler, not from the
                          // test; the form would then still be open.
                          ASSERT_TRUE(f.Aguardando());
                          EXPECT_TRUE(f.pnAguarde->Visible());
                          // The test clock is moved by hand, which drives the form's polling
                          // without real waiting. With no answer stored, the form keeps waiting.
                          clock->Advance(300);
                          EXPECT_TRUE(f.Aguardando()) << "still pending";
                          // The answer changes nothing on the form until its next poll; the
                          // following 100 ms are enough for one.
                          central.ResponderRequisicao(f.AutorizacaoID(), SituacaoNegada, 102, "sem motivo");
                          clock->Advance(100);
                          EXPECT_FALSE(f.Aguardando());
                          EXPECT_FALSE(f.pnAguarde->Visible());
                          // Answered before the cancel arrives: the answer stays.
                          f.btnSolicitar->Click();
                          cancelada = f.AutorizacaoID();
                          // The clock is not advanced after this answer, so the form still
                          // believes the request is pending when the cancel is clicked. That is
                          // the race being tested: the cancel reaches a request already
                          // authorised, and the form goes back to its idle state.
                          central.ResponderRequisicao(cancelada, SituacaoAutorizada, 102, "ok");
                          f.btnCancelarAguarde->Click();
                          EXPECT_FALSE(f.Aguardando());
                          // Authorised from the other station.
                          f.btnSolicitar->Click();
                          // No button is pressed after this: the poll finds the authorisation,
                          // fills the record with supervisor 102 and closes the form with mrOk.
                          central.ResponderRequisicao(f.AutorizacaoID(), SituacaoAutorizada, 102, "pode");
                          clock->Advance(100);
                      })
        .ExpectInput("Justificativa", std::string("cliente antigo"))
        .ExpectMessage("A requisição foi NEGADA pelo usuário PESSOA BETO com a justificativa: \r\rsem motivo",
                       ui::mrOk, ui::mtError)
        .ExpectInput("Justificativa", std::string("de novo"))
        .ExpectInput("Justificativa", std::string("outra vez"));
    TUsuario autorizador;
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    f->SetCaption(CaptionAutorizacao);
    f->Info = "Exclusão de venda 12";
    f->SetUsuario(&autorizador);
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    ui::Free(f);
    EXPECT_EQ(autorizador.Codigo, 102);
    ASSERT_GT(cancelada, 0);
    EXPECT_EQ(central.LerResposta(cancelada).Situacao, SituacaoAutorizada) << "the cancel did not overwrite it";
    // The highest id belongs to the third request, so it carries the third justification typed;
    // the three requests are separate rows.
    EXPECT_EQ(Valor(bd, "select first 1 JUSTIFICATIVA_EMISSAO || ';' || INFO from AUTORIZACAO order by ID desc"),
              "outra vez;Exclusão de venda 12");
}

TEST_F(Acesso, FormAdiarAutorizacao) {
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) { Form(form).btnAtrasar->Click(); })
        .ExpectMessage("Confirma?", ui::mrYes, ui::mtConfirmation);
    TUsuario u;
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    f->SetCaption(CaptionAutorizacao);
    f->SetUsuario(&u);
    f->SetPermitirAtrasar(true);
    // Leaving it for later closes the form with mrCancel, as a plain cancel does. `Atrasar` is
    // what tells the two apart, and it has to be read before the form is freed.
    EXPECT_EQ(f->ShowModal(), ui::mrCancel);
    EXPECT_TRUE(f->Atrasar);
    ui::Free(f);
    EXPECT_EQ(u.Codigo, 0);
}

}  // namespace

namespace {

TEST_F(Acesso, StatusDaSessaoAcompanhaAConexao) {
    // The main connection takes its address from this shared configuration, so it is set before
    // TDMDados is created and connects.
    auto& c = TFormCaminhoBD::Configuracao();
    c.SetTipoServidor(tsLocal);
    c.SetProtocolo(pbLocal);
    c.SetCaminhoBD(*caminho_);
    TDMDados dados(nullptr, {"-x"});
    ASSERT_TRUE(dados.Conectado());
    TDMAcesso dm;   // on the main connection
    const int id = dm.RegistrarAcesso(101, true);
    ASSERT_GT(id, 0);
    const std::string sql = "select STATUS from LOG_ACESSO where ID_ACESSO = " + std::to_string(id);
    // No id is passed: the row changed is that of NumeroAcesso, which the login registered above
    // has set.
    AtualizarStatusSessao(StatusAcessoInativo);
    EXPECT_EQ(Valor(bd, sql), "5");
    dados.Desconectar();
    // Read through the fixture's own connection, since the main one is closed by now. The row must
    // be closed while that connection is still up, as nothing can be written through it
    // afterwards.
    EXPECT_EQ(Valor(bd, sql), "0") << "closed before the disconnect";
    AtualizarStatusSessao(StatusAcessoAberto);
    EXPECT_EQ(Valor(bd, sql), "0") << "nothing while disconnected";
}

// ---- Two stations on a Firebird server on 127.0.0.1 (scripts/test-services.sh;
// skipped without it): a second process is the supervisor's station, told of
// the request by "novaaut", and answers it.

TOpcoesBaseDados OpcoesServidor(std::map<std::string, std::string>& s) {
    TOpcoesBaseDados o;
    // operator[] adds a missing key with an empty text, which is why the map is not const.
    o.Usuario = s["QUARV_FB_USER"];
    o.Senha = s["QUARV_FB_PASSWORD"];
    o.GravacaoForcada = false;
    return o;
}

// A new database of the system on the test server (an older one of the
// name replaced); its path, "" when no server runs.
std::string BaseNoServidorDeTeste(const std::string& nome) {
    auto s = db::test::ServerSettings();
    // An empty path tells the caller that no server is configured.
    if (s.count("QUARV_FB_SERVER") == 0) return {};
    // These tests do not use the fixture, so the low work factor is set here, before their
    // employees are hashed.
    DefinirIteracoesSenha(1000);
    const std::string arquivo = s["QUARV_FB_DATA"] + "/" + nome;
    // The file is removed through the local file system, so the server's data folder must be
    // reachable under the same path from the test.
    std::filesystem::remove(arquivo);
    const std::string caminho = s["QUARV_FB_SERVER"] + ":" + arquivo;
    CriarBaseDados(caminho, OpcoesServidor(s));
    return caminho;
}

// The connection opened on the test server's database caminho.
void AbrirNoServidor(db::TIBDatabase& bd, const std::string& caminho) {
    auto s = db::test::ServerSettings();
    bd.DatabaseName = caminho;
    AplicarOpcoes(bd, OpcoesServidor(s));
    bd.Open();
}

// In the second process (QUARV_AUT_BASE and QUARV_AUT_PRONTO set): its
// connection opened and the file it tells it is ready by. False elsewhere.
bool NaOutraEstacao(db::TIBDatabase& bd, std::string& pronto) {
    const char* base = std::getenv("QUARV_AUT_BASE");
    const char* arquivo = std::getenv("QUARV_AUT_PRONTO");
    // Both variables are required. In an ordinary run they are absent, and the tests meant for the
    // second process skip themselves.
    if (!base || !arquivo) return false;
    pronto = arquivo;
    AbrirNoServidor(bd, base);
    return true;
}

// Runs only inside the second process.
TEST(AutorizacaoServidor, EstacaoDoSupervisor) {
    db::TIBDatabase bd;
    std::string pronto;
    if (!NaOutraEstacao(bd, pronto)) GTEST_SKIP() << "runs as the supervisor's station only";
    // Atomic because an event may be delivered on a thread other than the one waiting in the loop.
    std::atomic<int> avisos{0};
    // This process has no window loop to hand events to, so the poster calls the function at once,
    // on the thread that brings the event.
    db::SetEventPoster([](std::function<void()> fn) { fn(); });
    {
        // The inner block ends the listener before the poster is reset, so no event arrives
        // without one.
        db::TIBEvents ev(&bd);
        ev.Events().Add(EventoNovaAutorizacao);
        ev.OnEventAlert = [&](db::TIBEvents&, const std::string& nome, int n) {
            if (nome == EventoNovaAutorizacao) avisos += n;
        };
        ev.RegisterEvents();
        // Gives the registration time to take effect before the file is written. The requester
        // starts once it sees the file, and an event posted earlier could be missed.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(pronto) << "pronto\n";
        // Waits for up to 200 × 100 ms = 20 seconds and stops at the first notice.
        for (int i = 0; i < 200 && avisos == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ev.UnRegisterEvents();
    }
    db::SetEventPoster(nullptr);
    // Stops here without a notice: with no pending request the select below would yield "<null>",
    // which std::stoi cannot convert.
    ASSERT_GT(avisos.load(), 0) << "the request was not announced";
    const int id = std::stoi(Valor(bd, "select max(ID) from AUTORIZACAO where SITUACAO = 0"));
    TDMAcesso central(nullptr, &bd);
    EXPECT_EQ(central.CapturaRequisicao(id), "jpeg da tela");
    central.ResponderRequisicao(id, SituacaoAutorizada, 102, "pode dar");
    bd.Close();
}

// Runs only inside the second process: a requester that asks and waits
// (until it is killed).
TEST(AutorizacaoServidor, EstacaoQueSolicitaEEspera) {
    db::TIBDatabase bd;
    std::string pronto;
    if (!NaOutraEstacao(bd, pronto)) GTEST_SKIP() << "runs as the requester's station only";
    Usuario.Codigo = 101;
    NumeroAcesso = 31;
    TDMAcesso dm(nullptr, &bd);
    const int id = dm.SolicitarAutorizacao("Venda abaixo do custo", "cliente pediu");
    // The id doubles as the signal: once it can be read, the request is stored.
    std::ofstream(pronto) << id << "\n";
    // Ends by being killed, so no destructor runs and nothing is cancelled, just as when a station
    // loses power.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// A requester's program killed while it waits (a station switched off)
// leaves its request unanswered: the supervisor's centre no longer offers
// it, nor counts it pending, while a living requester's is offered.
TEST(AutorizacaoServidor, RequisicaoDeSessaoMortaNaoEOferecida) {
    const std::string caminho = BaseNoServidorDeTeste("autorizacao-morta.fdb");
    if (caminho.empty()) GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    db::TIBDatabase bd, outra;
    for (db::TIBDatabase* c : {&bd, &outra}) AbrirNoServidor(*c, caminho);
    Funcionario(bd, 101, "ANA", GerarHashSenha("ana"));
    Funcionario(bd, 102, "BETO", GerarHashSenha("chefe"), 0, "S", 1);
    Funcionario(bd, 105, "EVA", GerarHashSenha("eva"));

    const std::string pronto = db::test::TempFolder() + "/requisitante.pronto";
    // A file left by an earlier run would be taken for the new process's signal.
    std::filesystem::remove(pronto);
    const pid_t pid = teste::IniciarOutraEstacao("AutorizacaoServidor.EstacaoQueSolicitaEEspera",
                                                 {"QUARV_AUT_BASE=" + caminho, "QUARV_AUT_PRONTO=" + pronto});
    ASSERT_GT(pid, 0);
    std::string idTexto;
    // Up to 300 × 100 ms = 30 seconds. While the file is missing or empty, the extraction leaves
    // the text empty and the loop goes on.
    for (int i = 0; i < 300 && idTexto.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream(pronto) >> idTexto;
    }
    // The ASSERT below leaves the test, and the second process loops without end, so it is killed
    // first.
    if (idTexto.empty()) ::kill(pid, SIGKILL);
    ASSERT_FALSE(idTexto.empty()) << "the requester did not ask";
    const int morta = std::stoi(idTexto);
    // This station's own request, its session alive.
    Usuario.Codigo = 105;
    NumeroAcesso = 32;
    TDMAcesso pedinte(nullptr, &bd);
    const int viva = pedinte.SolicitarAutorizacao("Desconto na venda 9", "");
    // The list leaves out requests made by the module's own user, so the current user becomes the
    // supervisor; as 105 the request `viva` would not be offered.
    Usuario.Codigo = 102;
    TDMAcesso central(nullptr, &outra);
    // Reloads the list and returns the ids in the order shown, so that a comparison covers the
    // order as well.
    auto oferecidas = [&] {
        RecarregarAutorizacoes(central);
        std::vector<int> ids;
        for (central.QyAutorizacao.First(); !central.QyAutorizacao.Eof(); central.QyAutorizacao.Next())
            ids.push_back(central.QyAutorizacao.FieldByName("ID")->AsInteger());
        return ids;
    };
    EXPECT_EQ(oferecidas(), (std::vector<int>{morta, viva}));
    EXPECT_EQ(ContarAutorizacoesPendentes(&outra), 2);
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waits until the process is really gone and collects it, so no zombie remains.
    waitpid(pid, &status, 0);
    std::vector<int> depois;
    // The server may take a moment to notice the lost connection, so the list is reloaded for up
    // to 10 seconds. The stations use the same database user, so the request drops out when its
    // connection leaves MON$ATTACHMENTS, not through the renewal time.
    for (int i = 0; i < 100; ++i) {
        depois = oferecidas();
        if (depois.size() < 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(depois, std::vector<int>{viva}) << "the killed requester's request is still offered";
    EXPECT_EQ(ContarAutorizacoesPendentes(&outra), 1);
    // The living requester is the current user again, with NumeroAcesso still at 32, and can
    // cancel its own request.
    Usuario.Codigo = 105;
    EXPECT_TRUE(pedinte.CancelarRequisicao(viva, 3));
    LimparUsuario(Usuario);
    NumeroAcesso = 0;
    // The list and the second connection are closed first, since Firebird does not drop a database
    // that others are still attached to.
    central.QyAutorizacao.Close();
    outra.Close();
    bd.DropDatabase();
}

TEST(AutorizacaoServidor, SupervisorDeOutraEstacaoAutorizaPeloServidor) {
    const std::string caminho = BaseNoServidorDeTeste("autorizacao.fdb");
    if (caminho.empty()) GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    db::TIBDatabase bd;
    AbrirNoServidor(bd, caminho);
    Funcionario(bd, 101, "ANA", GerarHashSenha("ana"));
    Funcionario(bd, 102, "BETO", GerarHashSenha("chefe"), 0, "S", 1);

    const std::string pronto = db::test::TempFolder() + "/supervisor.pronto";
    // Removed for the same reason as in the test above: the mere existence of the file is the
    // signal here.
    std::filesystem::remove(pronto);
    const pid_t pid = teste::IniciarOutraEstacao("AutorizacaoServidor.EstacaoDoSupervisor",
                                                 {"QUARV_AUT_BASE=" + caminho, "QUARV_AUT_PRONTO=" + pronto});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 200 && !std::filesystem::exists(pronto); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An EXPECT, so that the test goes on to waitpid even when the signal did not come and the
    // second process is still collected.
    EXPECT_TRUE(std::filesystem::exists(pronto)) << "the supervisor's station did not start";

    Usuario.Codigo = 101;
    NumeroAcesso = 9;
    TDMAcesso dm(nullptr, &bd);
    // The other process compares the stored capture with this very text, so the two must be
    // changed together.
    dm.SetCapturaTela("jpeg da tela");
    const int id = dm.SolicitarAutorizacao("Desconto de 15% na venda 7", "cliente antigo");
    TRespostaAutorizacao r;
    // Polls as a waiting requester does, for up to 20 seconds, and leaves at the first situation
    // other than pending.
    for (int i = 0; i < 200; ++i) {
        r = dm.LerResposta(id);
        if (r.Situacao != SituacaoPendente) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int status = 0;
    // The second process must have ended before the database is dropped below, as its connection
    // would stand in the way. Its exit code also carries its own checks: 0 means they passed.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the supervisor's station failed";
    EXPECT_EQ(r.Situacao, SituacaoAutorizada);
    EXPECT_EQ(r.Autorizador, 102);
    EXPECT_EQ(r.NomeAutorizador, "PESSOA BETO");
    EXPECT_EQ(r.Justificativa, "pode dar");
    // Without the fixture nothing resets the global login, so it is done here for the tests that
    // follow.
    LimparUsuario(Usuario);
    NumeroAcesso = 0;
    bd.DropDatabase();
}

}  // namespace
