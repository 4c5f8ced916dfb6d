/*
 * Runs the counter's data module against real databases: start-up and local files, off-line work,
 * version check, lock descriptions, log, audit rows and permissions. Constructing TDMDados already
 * connects and reads the settings, so tests that alter a path, the data folder or configuration
 * keys for the start do so first. The databases are shared by the tests and not reset between
 * them; each test removes or rewrites the rows it relies on. Global state, such as the environment
 * variable, the stored database path and Usuario, is put back before the tests that change it end.
 */
#include "pos/Dados.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/db/IBError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "pos/TestePDV.h"
#include "registers/PaisesDados.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

// SetUp just makes sure that the shared environment exists; it clears no rows, so a new test must
// prepare its own.
class DadosPDV : public ::testing::Test {
protected:
    void SetUp() override { (void)Ambiente(); }
    // Binary mode keeps the carriage returns, which the log test looks for. A file that cannot be
    // opened gives an empty string.
    static std::string LerArquivo(const std::string& caminho) {
        std::ifstream in(caminho, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DadosPDV, InicioConectaAsDuasBasesECriaAsChavesDeInicio) {
    // The keys must be absent before the module is constructed; otherwise the values checked below
    // could come from an earlier run and not from the defaults it creates.
    ExecutarSQL("delete from CONFIGURACAO where NOME in ('pdv.atualizar_vendedor_orcamento', "
                "'pdv.atualizar_vendedor_pedido', 'nfce.valor_maximo_cons_nao_identificado', "
                "'parametros.pix.permitir_nao_confirmado')");
    pdv::TDMDados dm;
    EXPECT_TRUE(dm.Conectado());
    EXPECT_TRUE(dm.ConexaoLOCAL.Connected());
    EXPECT_FALSE(dm.Terminar());
    // Constructing the module also sets the global pointer that other units use to reach it.
    EXPECT_EQ(pdv::DMDados, &dm);
    EXPECT_EQ(GetBancoDados(), &dm.ConexaoQUARV);   // the shared routines use it
    EXPECT_EQ(dm.FFormaCalculoValorTotal, 1);
    EXPECT_EQ(dm.FValorMaximoNFCeConsumidorNaoIdentificado, rtl::Currency(10000));
    EXPECT_TRUE(dm.FPermitirPIXNaoConfirmado);
    EXPECT_EQ(dm.FFormaPagamentoVistaPadrao, 1);
    EXPECT_EQ(dm.FFormaPagamentoPrazoPadrao, 5);
    EXPECT_EQ(ValorSQL("select VALOR from CONFIGURACAO where NOME = 'pdv.atualizar_vendedor_orcamento'"), "0");
    EXPECT_EQ(ValorSQL("select VALOR from CONFIGURACAO where NOME = 'pdv.atualizar_vendedor_pedido'"), "0");
    EXPECT_EQ(ValorSQL("select VALOR from CONFIGURACAO where NOME = 'parametros.pix.permitir_nao_confirmado'"), "1");
    EXPECT_FALSE(ValorSQL("select VALOR from CONFIGURACAO where NOME = 'nfce.valor_maximo_cons_nao_identificado'")
                     .empty());
    // The database's instance setting reached the per-user INI.
    EXPECT_FALSE(GetIniFile().ReadBool("OpcoesGerais", "PermitirMultiplasInstancias", true));
    dm.ValidarVersao();   // the database the schema made carries this program's version
}

TEST_F(DadosPDV, BaseLocalDeOutroProgramaEncerra) {
    // A copy of the local file whose GERAL names another program, in another
    // program folder.
    struct TPasta {
        // PastaDados() follows XDG_DATA_HOME, so the guard redirects the data folder for the
        // length of a scope, and its destructor restores the folder even if the test leaves early.
        explicit TPasta(const std::string& p) { ::setenv("XDG_DATA_HOME", p.c_str(), 1); }
        ~TPasta() { ::setenv("XDG_DATA_HOME", (Ambiente().raiz + "/dados").c_str(), 1); }
    };
    // (A data folder below a file is one the program cannot write.)
    const std::string outro = Ambiente().raiz + "/outro/", fechada = Ambiente().raiz + "/arquivo/pasta/";
    // Puts a plain file where the path of fechada needs a directory, so that folder cannot be
    // created, whatever the user's rights.
    rtl::WriteFileBytes(Ambiente().raiz + "/arquivo", "");
    // The lambda limits the redirection to this one call; the normal data folder is back before
    // the database is created.
    const std::string pasta = [&] {
        TPasta troca(outro);
        return PastaDados();
    }();
    TOpcoesBaseDados o;
    o.GravacaoForcada = false;
    CriarBaseLocal(TBaseLocal::Pagamentos, pasta + "DADOS.FDB", o);
    {
        db::TIBDatabase bd;
        bd.DatabaseName = pasta + "DADOS.FDB";
        db::test::SetTestParams(bd);
        bd.Open();
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        db::TIBSQL q(&bd, &tr);
        // Only the module name is altered. The file still opens as a valid database, so the
        // refusal must come from the check of its identity.
        q.SQL().SetText("update GERAL set NOME_MODULO = 'PDV'");
        q.ExecQuery();
        tr.Commit();
        bd.Close();
    }
    // Two different failures with the same outcome: a base that opens but belongs to another
    // program, and a folder where no base can be made. In the second case the message has to name
    // the file, DADOS.FDB.
    for (const std::string& p : {outro, fechada}) {
        TPasta troca(p);
        // Must come before the module, because the error window appears while the constructor
        // runs.
        TDialogos d;
        d.script.ExpectMessage(p == outro ? "Erro na estrutura do banco de dados local!" : "DADOS.FDB", ui::mrOk,
                               ui::mtError);
        pdv::TDMDados dm;
        // A missing local base ends the program, whereas a missing shared base does not, as the
        // off-line test shows.
        EXPECT_TRUE(dm.Terminar()) << p;
        EXPECT_TRUE(dm.Conectado());   // the shared database is not the problem
        EXPECT_TRUE(d.script.Shown().front().Text.starts_with(
            "Erro ao conectar-se à base de dados local.\r\rMensagem: "));
    }
}

// The first start for a user makes the two local files in the user's data
// folder (and keeps those there on the next start).
TEST_F(DadosPDV, PrimeiroInicioFazAsBasesLocais) {
    struct TPasta {
        // Gives the test the empty data folder of a new user and puts the usual one back at the
        // end of the scope.
        explicit TPasta(const std::string& p) { ::setenv("XDG_DATA_HOME", p.c_str(), 1); }
        ~TPasta() { ::setenv("XDG_DATA_HOME", (Ambiente().raiz + "/dados").c_str(), 1); }
    } troca(Ambiente().raiz + "/novo-usuario");
    const std::string pasta = PastaDados();
    // The first pass has to create the files and the second has to open the same ones. No window
    // may appear in either.
    for (int inicio = 1; inicio <= 2; ++inicio) {
        TDialogos d;
        pdv::TDMDados dm;
        EXPECT_FALSE(dm.Terminar()) << inicio;
        EXPECT_TRUE(d.script.Shown().empty()) << inicio;
        EXPECT_TRUE(dm.ConexaoLOCAL.Connected()) << inicio;
        EXPECT_TRUE(rtl::FileExists(pasta + "PDVQUARV.FDB")) << inicio;
        // The row written on the first start serves as a marker: had the second start remade the
        // file, the count would be 0 instead of 1.
        if (inicio == 1) ExecutarSQLEm(pasta + "DADOS.FDB", "insert into PAGAMENTOS (NUMERO) values (7)");
        else EXPECT_EQ(ValorSQL(dm.ConexaoLOCAL, "select count(*) from PAGAMENTOS"), "1") << "kept";
    }
}

TEST_F(DadosPDV, ForaDoArBaseRemotaAvisaRecusaAVersaoEVoltaQuandoPode) {
    // The wrong path is stored before the module exists, since the constructor is what reads it
    // and tries to connect.
    TConfiguracaoCaminhoBDIni().GravarBaseUsuario(Ambiente().raiz + "/nao-existe/QUARV.FDB");
    struct TVolta {
        // The stored path outlives this test, so it is restored in a destructor, which also runs
        // when the test is left early.
        ~TVolta() { TConfiguracaoCaminhoBDIni().GravarBaseUsuario(Ambiente().banco); }
    } volta;
    TDialogos d;
    d.script.ExpectMessage("Erro ao conectar-se à base de dados remota.\r\rMensagem: ", ui::mrOk, ui::mtError);
    pdv::TDMDados dm;
    EXPECT_FALSE(dm.Conectado());
    EXPECT_FALSE(dm.Terminar());   // off-line, the program goes on
    // A connected start gives 1 here; -1 shows that the setting has not been read from the
    // database.
    EXPECT_EQ(dm.FFormaCalculoValorTotal, -1);
    try {
        dm.ValidarVersao();
        FAIL() << "an unreachable database has no version";
    } catch (const rtl::Exception& e) {
        // The comparison is exact, so the text must end right after the last label: no version of
        // the database is known.
        EXPECT_EQ(e.Message(), "A versão do banco de dados é incompatível com esta versão do sistema.\r\r"
                               "Versão do sistema: " + VersaoPrograma() + "\rVersão do banco de dados: ");
    }
    // The server is back (here: the path is right again): the next operation connects.
    dm.ConexaoQUARV.DatabaseName = Ambiente().banco;
    // The handler is set after construction and thus counts later changes only: 1 when
    // ValidarVersao connects, 2 on the disconnection, 3 when DataAtual connects again.
    int mudancas = 0;
    dm.AoMudarConexao = [&] { ++mudancas; };
    EXPECT_NO_THROW(dm.ValidarVersao());
    EXPECT_TRUE(dm.Conectado());
    EXPECT_EQ(mudancas, 1);
    // Idle disconnection, then reconnection on demand.
    dm.SetConectado(false);
    EXPECT_FALSE(dm.Conectado());
    EXPECT_EQ(mudancas, 2);
    // Asking for the date needs the server, so this call alone must bring the connection back.
    EXPECT_GT(dm.DataAtual(), 0);
    EXPECT_TRUE(dm.Conectado());
    EXPECT_EQ(mudancas, 3);
}

// The shared database's level at the login: one of a newer release's version
// is refused (the connection closed, nothing written), one of an older
// version brought up to the program's, one of the program's taken.
TEST_F(DadosPDV, VersaoMaisNovaRecusadaMaisAntigaAtualizada) {
    pdv::TDMDados dm;
    const std::string programa = VersaoPrograma();
    // The order matters. The refused version comes first and leaves the connection closed, so the
    // next round also shows that ValidarVersao reconnects. The last round leaves the program's own
    // version in the database for the tests that follow.
    for (const std::string& banco : {programa + ".1", std::string("0.9"), programa}) {
        ExecutarSQL("update GERAL set VERSAO_BANCO = '" + banco + "'");
        if (banco != programa + ".1") {
            EXPECT_NO_THROW(dm.ValidarVersao()) << banco;
            EXPECT_TRUE(dm.Conectado()) << banco;
            EXPECT_EQ(ValorSQL("select VERSAO_BANCO from GERAL"), programa) << banco;
            continue;
        }
        try {
            dm.ValidarVersao();
            ADD_FAILURE() << "a newer database was taken";
        } catch (const rtl::Exception& e) {
            // Searches for parts of the text and stops at "(passo ", because the step numbers that
            // follow depend on the schema.
            EXPECT_NE(e.Message().find("A versão do banco de dados é incompatível com esta versão do sistema.\r\r"
                                       "Versão do sistema: " + programa + " (passo "),
                      std::string::npos)
                << e.Message();
            EXPECT_NE(e.Message().find("Versão do banco de dados: " + banco + " (passo "), std::string::npos)
                << e.Message();
        }
        EXPECT_FALSE(dm.Conectado()) << "the connection is closed";
        EXPECT_EQ(ValorSQL("select VERSAO_BANCO from GERAL"), banco) << "nothing written";
    }
}

TEST_F(DadosPDV, GenIDForaDaTransacaoDoChamador) {
    pdv::TDMDados dm;
    db::TIBTransaction tr(&dm.ConexaoQUARV);
    tr.StartTransaction();
    // Generators work outside transaction control, so the rollback does not give the number back:
    // if a is 10, the next call must return 11, not 10 again.
    const int a = GenID("GEN_LOGACESSO_ID", 1, &dm.ConexaoQUARV);
    tr.Rollback();
    EXPECT_EQ(GenID("GEN_LOGACESSO_ID", 1, &dm.ConexaoQUARV), a + 1);
}

// The point of sale's description of the lock it meets running the update
// ("no conflict" when it meets none).
std::string DescricaoDoConflito(pdv::TDMDados& dm, const std::string& sql) {
    db::TIBTransaction tr(&dm.ConexaoQUARV);
    tr.Params().Add("read_committed");
    tr.Params().Add("rec_version");
    // The holder of the row runs in this same thread and cannot finish while the update waits.
    // With nowait the conflict comes back at once as an error; without it the test would hang.
    tr.Params().Add("nowait");
    db::TTransactionGuard guarda(tr);
    db::TIBSQL q(&dm.ConexaoQUARV, &tr);
    q.SQL().SetText(sql);
    try {
        q.ExecQuery();
    } catch (const db::EIBError& e) {
        // The description has to be worked out from the error alone; the function is told nothing
        // else about the holder.
        return dm.DescreverBloqueio(e);
    }
    return "no conflict";
}

TEST_F(DadosPDV, BloqueioComESemOsDetalhesDaTransacao) {
    pdv::TDMDados dm;
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('pdv.teste.bloqueio', "
                "4, 'a', '')");
    // Another station holds the row.
    db::TIBDatabase outra;
    outra.DatabaseName = Ambiente().banco;
    db::test::SetTestParams(outra);
    outra.Open();
    db::TIBTransaction trOutra(&outra);
    trOutra.Params().Add("nowait");
    trOutra.StartTransaction();
    db::TIBSQL segura(&outra, &trOutra);
    segura.SQL().SetText("update CONFIGURACAO set VALOR = 'b' where NOME = 'pdv.teste.bloqueio'");
    // Run but not committed, so the row stays locked until trOutra is rolled back at the end of
    // the test.
    segura.ExecQuery();
    // The number is part of the key under which a station publishes its details, so it has to be
    // that of the transaction holding the lock.
    const long long numero = trOutra.TransactionID();

    // Called twice against the same lock, first without and then with the published key, so that
    // the key is the only difference.
    auto conflito = [&] {
        return DescricaoDoConflito(dm, "update CONFIGURACAO set VALOR = 'c' where NOME = 'pdv.teste.bloqueio'");
    };
    const std::string chave = "detalhes_transacao_" + std::to_string(numero);
    // Without the key: the monitoring tables; looking creates no key.
    const std::string semChave = conflito();
    EXPECT_TRUE(semChave.starts_with("Bloqueado pelo processo ")) << semChave;
    EXPECT_NE(semChave.find(" no terminal "), std::string::npos);
    EXPECT_EQ(ValorSQL("select count(*) from CONFIGURACAO where NOME = '" + chave + "'"), "0");
    // A station of an earlier version published its transaction.
    ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('" + chave +
                "', 4, '7;MARIA;CAIXA01;x', '')");
    // The value "7;MARIA;CAIXA01;x" is split at the semicolons: the code 7 is padded to 00007,
    // then come the name, the terminal and, in parentheses, the last part.
    EXPECT_EQ(conflito(), "Bloqueado pelo usuário: 00007:MARIA no terminal CAIXA01 (x)");
    ExecutarSQL("delete from CONFIGURACAO where NOME = '" + chave + "'");
    // Releases the row before the connection that owns the transaction is closed.
    trOutra.Rollback();
    outra.Close();
    // Not a lock conflict: nothing to say.
    EXPECT_EQ(dm.DescreverBloqueio(db::EIBError(335544665, -803, {"violation of PRIMARY or UNIQUE KEY"})), "");
}

// A register module of the business-management program saving a country,
// stopped between writing the row and committing: the point of sale that
// meets the row names the user and terminal the module published.
class TPaisesRetidos : public TDMPaises {
public:
    using TDMPaises::TDMPaises;
    // What the test does while the row is written but not yet committed; left empty, the save runs
    // straight through.
    std::function<void()> AoReter;
    // Sets the inherited field directly, so the test knows which name the description must
    // contain.
    void SetNome(const std::string& nome) { FNomeUsuario = nome; }

protected:
    void AntesConfirmar() override {
        if (AoReter) AoReter();
    }
};

TEST_F(DadosPDV, BloqueioDeUmCadastroDoQUARVERPNomeiaOUsuario) {
    pdv::TDMDados dm;
    ExecutarSQL("delete from PAISES where CODIGO = 9901");
    ExecutarSQL("insert into PAISES (CODIGO, NOME) values (9901, 'PAIS DE TESTE')");
    db::TIBDatabase outra;
    outra.DatabaseName = Ambiente().banco;
    db::test::SetTestParams(outra);
    outra.Open();
    // Keys left by other tests would spoil the final check that the module removed the one it
    // published.
    ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'detalhes_'");
    // If the hook were never called, this text would remain and the check of the description would
    // fail.
    std::string descricao = "no conflict";
    {
        // Uses the second connection, as another program would, while the conflicting update runs
        // on the counter's own.
        TPaisesRetidos paises(nullptr, &outra, true);
        paises.SetUsuario(12);
        paises.SetNome("JOSE");
        ASSERT_TRUE(paises.Localizar("CODIGO", "9901"));
        paises.Alterar();
        paises.TabelaPrincipal.FieldByName("NOME")->SetAsString("PAIS RETIDO");
        // Runs inside Gravar, between the write and the commit; that is the moment when the row is
        // locked and the details are published.
        paises.AoReter = [&] {
            descricao = DescricaoDoConflito(dm, "update PAISES set NOME = 'PELO PDV' where CODIGO = 9901");
        };
        ASSERT_TRUE(paises.Gravar());
    }
    const std::string terminal = rtl::Trim(NomeComputador());
    EXPECT_TRUE(descricao.starts_with("Bloqueado pelo usuário: 00012:JOSE no terminal " + terminal + " ("))
        << descricao;
    // Publishing is temporary: once Gravar has returned, no transaction key may remain.
    EXPECT_EQ(ValorSQL("select count(*) from CONFIGURACAO where NOME starting with 'detalhes_transacao_'"), "0");
    // The module's value is the one kept; the counter's update was refused and left no trace.
    EXPECT_EQ(ValorSQL("select NOME from PAISES where CODIGO = 9901"), "PAIS RETIDO");
    outra.Close();
    ExecutarSQL("delete from PAISES where CODIGO = 9901");
}

TEST_F(DadosPDV, LogPelaDataDoServidorComQuebrasDobradas) {
    pdv::TDMDados dm;
    // With both keys gone the default folder and the default of one file a day apply.
    ExecutarSQL("delete from CONFIGURACAO where NOME in ('pdv.path_log', 'pdv.separar_log_dia')");
    // Takes the date from the module, as the log's file name does; the terminal's clock could be
    // on another day.
    const std::string data = rtl::FormatDateTime("yyyy-mm-dd", dm.DataAtual());
    const std::string arquivo = PastaLogs() + "PDVQUARV-" + data + ".log";
    rtl::DeleteFile(arquivo);
    // The line break inside the message is replaced with a slash and spaces, so one entry stays
    // one line, ended by a single CR LF.
    dm.GravarLog("Erro\r\nna linha");
    EXPECT_EQ(dm.CaminhoArquivoLog(), arquivo);
    const std::string texto = LerArquivo(arquivo);
    EXPECT_NE(texto.find(" - Erro /  na linha\r\n"), std::string::npos) << texto;
    // The keys were created with their defaults.
    EXPECT_EQ(ValorSQL("select VALOR from CONFIGURACAO where NOME = 'pdv.separar_log_dia'"), "1");

    // Off-line the terminal's date names the file: the line is kept.
    {
        pdv::TDMDados fora;
        // The constructor has already connected, so the connection is closed before the name is
        // changed to one that cannot be opened.
        fora.ConexaoQUARV.Close();
        fora.ConexaoQUARV.DatabaseName = "127.0.0.1/1:/nao/existe.fdb";
        EXPECT_EQ(fora.CaminhoArquivoLog(),
                  PastaLogs() + "PDVQUARV-" + rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()) + ".log");
    }
    ExecutarSQL("update CONFIGURACAO set VALOR = '0' where NOME = 'pdv.separar_log_dia'");
    // The same module follows the changed key at once: the setting is not kept from the first
    // call, and the date disappears from the name.
    EXPECT_EQ(dm.CaminhoArquivoLog(), PastaLogs() + "PDVQUARV.log");

    // A folder two levels below a missing one: the line goes to standard
    // error and the caller goes on.
    ExecutarSQL("update CONFIGURACAO set VALOR = '" + Ambiente().raiz + "/falta/dois/' where NOME = 'pdv.path_log'");
    // Capturing has to start before the call, as the line would otherwise go to the test's own
    // output.
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(dm.GravarLog("sem pasta"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sem pasta"), std::string::npos);
    // A log folder that does not exist would otherwise stay configured for the tests that follow.
    ExecutarSQL("delete from CONFIGURACAO where NOME in ('pdv.path_log', 'pdv.separar_log_dia')");
}

TEST_F(DadosPDV, AuditoriaRecusaSegundaInclusaoEGravaTodasAsExclusoes) {
    pdv::TDMDados dm;
    // Counts the audit rows of this one key by type, so rows written for other sales do not
    // matter.
    auto contar = [](const char* tipo) {
        return ValorSQL(std::string("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and CHAVE = '991' "
                                    "and TIPO = '") + tipo + "'");
    };
    EXPECT_TRUE(dm.GerarLog("VENDAS", "I", "991", 1, 0, "CAIXA01", ""));
    // A sale is included once, so the second "I" for the same key is refused with false, not with
    // an exception. Exclusions are not limited this way: both "E" calls below succeed.
    EXPECT_FALSE(dm.GerarLog("VENDAS", "I", "991", 1, 0, "CAIXA01", ""));
    EXPECT_TRUE(dm.GerarLog("VENDAS", "E", "991", 1, 3, "CAIXA01", "cliente desistiu"));
    EXPECT_TRUE(dm.GerarLog("VENDAS", "E", "991", 1, 3, "CAIXA01", "de novo"));
    EXPECT_EQ(contar("I"), "1");
    EXPECT_EQ(contar("E"), "2");
    // The fifth argument of GerarLog is the supervisor who authorised the operation; it was 3 in
    // both exclusions.
    EXPECT_EQ(ValorSQL("select max(SUPERVISOR) from LOG_TABELAS where CHAVE = '991' and TIPO = 'E'"), "3");
    // A failing row answers false and leaves a log line.
    testing::internal::CaptureStderr();
    const std::string log = dm.CaminhoArquivoLog();
    EXPECT_FALSE(dm.GerarLog(std::string(300, 'T'), "I", "1", 1, 0, "CAIXA01", ""));
    // Ends the capture and drops the text; the check that follows reads the log file instead.
    testing::internal::GetCapturedStderr();
    EXPECT_NE(LerArquivo(log).find("GerarLOG"), std::string::npos) << "the duplicate was logged";
}

TEST_F(DadosPDV, PermissoesSaoOMaximoDosGrupos) {
    pdv::TDMDados dm;
    CriarOperador(501, "P501", "OPERADOR DOIS GRUPOS", "");
    CriarOperador(502, "P502", "MASTER SEM GRUPO", "", 1);
    ExecutarSQL("insert into GRUPOS (CODIGO, DESCRICAO, PDV_MANUTENCAO, LIMITE) values ('X', 'X', 1, 5)");
    // Each right is the highest among the user's groups: maintenance is max(1, 0), so granted, and
    // the limit is max(5, 12.5) = 12.5. LIBERASEST is named in Y alone and that is enough; the
    // right to exclude sales is in neither group and stays off.
    ExecutarSQL("insert into GRUPOS (CODIGO, DESCRICAO, PDV_MANUTENCAO, LIBERASEST, LIMITE) values ('Y', 'Y', 0, 1, 12.5)");
    ExecutarSQL("insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (501, 'X')");
    ExecutarSQL("insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (501, 'Y')");
    TUsuario u;
    dm.CarregarPermissoes(u, 501);
    EXPECT_TRUE(u.PDV_Manutencao);
    EXPECT_TRUE(u.LiberarSEst);
    EXPECT_FALSE(u.ExcluirVenda);
    EXPECT_DOUBLE_EQ(u.LimiteDimPreco, 12.5);
    EXPECT_FALSE(u.Master);

    TUsuario m;
    dm.CarregarPermissoes(m, 502);
    EXPECT_TRUE(m.Master);
    // Being a master does not switch on the single rights; it is a flag of its own that the
    // permission check has to consult.
    EXPECT_FALSE(m.PDV_Manutencao);

    TUsuario ninguem;
    // Set to true beforehand to show that loading an unknown user clears old rights instead of
    // leaving them in place.
    ninguem.ExcluirVenda = true;
    dm.CarregarPermissoes(ninguem, 9999);   // no such user: no right
    EXPECT_FALSE(ninguem.ExcluirVenda);
    TUsuario zero;
    zero.ExcluirVenda = true;
    dm.CarregarPermissoes(zero, 0);   // code 0 changes nothing
    EXPECT_TRUE(zero.ExcluirVenda);

    // The guarded command.
    struct TCaso {
        int operador;                  // loaded into Usuario
        int supervisor;                // what the supervisor window returns
        bool passa;
        int esperado;                  // supervisor kept
    } casos[] = {
        {501, -1, true, 0},    // the operator's group gives the right: no window
        {502, -1, true, 0},    // a master passes every check
        {503, 0, false, 0},    // cancelled supervisor window
        {503, 503, false, 0},  // a supervisor without the right
        {503, 501, true, 501}, // a supervisor with it
    };
    // Belongs to no group, so as operator he needs a supervisor, and as supervisor he cannot help.
    CriarOperador(503, "P503", "SEM DIREITOS", "");
    for (const TCaso& c : casos) {
        // Usuario is global and reused by each case, so the rights of the previous operator are
        // wiped first.
        LimparUsuario(Usuario);
        Usuario.Codigo = c.operador;
        dm.CarregarPermissoes(Usuario, c.operador);
        bool pediu = false;
        // Plays the supervisor window: notes that it was opened, checks the reason shown and
        // answers with the case's supervisor code.
        auto pedir = [&](const std::string& motivo) {
            pediu = true;
            EXPECT_EQ(motivo, "Acessar configuração do PDV");
            return c.supervisor;
        };
        if (c.passa) {
            // Returns 0 when the operator's own rights suffice and the supervisor's code when
            // those were needed.
            EXPECT_EQ(VerificarPermissao(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV", pedir), c.esperado);
        } else {
            try {
                VerificarPermissao(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV", pedir);
                ADD_FAILURE() << c.operador << "/" << c.supervisor;
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), MsgSemPermissao);
            }
        }
        EXPECT_EQ(pediu, c.supervisor >= 0) << c.operador << "/" << c.supervisor;
    }
    // The operator asks for himself after a group gave him the right: a
    // supervisor's rights are read afresh, persons are not compared.
    LimparUsuario(Usuario);
    Usuario.Codigo = 503;
    dm.CarregarPermissoes(Usuario, 503);
    // Comes after the rights were loaded, so Usuario still lacks the right and the window is
    // asked; the answer 503 then passes on the rights now in the database.
    ExecutarSQL("insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (503, 'X')");
    EXPECT_EQ(VerificarPermissao(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV",
                                 [](const std::string&) { return 503; }),
              503);
    // Leaves no operator in the global for the tests that run later.
    LimparUsuario(Usuario);
}

TEST_F(DadosPDV, EventoEInscricaoForaDeRondonia) {
    pdv::TDMDados dm;
    EXPECT_NO_THROW(dm.GerarEvento("novaaut"));
    // Filled beforehand so that an output left untouched would be noticed; razao must come back
    // empty.
    std::string razao = "x", situacao = "y";
    EXPECT_TRUE(IEHabilitada("SP", "123456", razao, situacao));   // never asks the service
    EXPECT_EQ(razao, "");
    // A blank registration is accepted even for RO, the one state here that is not exempt by its
    // code alone.
    EXPECT_TRUE(IEHabilitada("RO", "  ", razao, situacao));
}

}  // namespace
