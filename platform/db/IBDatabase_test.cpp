#include "platform/db/IBDatabase.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"

using namespace db;

namespace {

// A server of the test's own, killed (as a power cut) and started again
// while a connection is open on it: the first operation fails as a lost
// connection, told so in Portuguese; the attachment is then no connection
// (Connected() false) and the next operation reconnects by itself, the
// statements prepared on the dead one prepared again; a data set's rows and
// its cached edit live through it and are saved once the server is back.
TEST(ConexaoPerdida, AFirstFailingOperationDropsItAndTheNextReconnects) {
    test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const auto& s = servidor.Settings();
    TIBDatabase bd;
    bd.DatabaseName = servidor.Banco("perdida.fdb");
    bd.Params().Add("user_name=" + s.at("QUARV_FB_USER"));
    bd.Params().Add("password=" + s.at("QUARV_FB_PASSWORD"));
    bd.Params().Add("lc_ctype=ISO8859_1");
    bd.CreateDatabase();
    test::ExecuteStatements(bd, {"create table ITENS (ID integer not null primary key, NOME varchar(20))"});
    test::ExecuteStatements(bd, {"insert into ITENS values (1, 'UM')"});
    bd.ConectarSobDemanda = true;
    int conexoes = 0;
    bd.AfterConnect = [&](TIBDatabase&) { ++conexoes; };

    TIBTransaction leitura(&bd);
    TIBSQL contar(&bd, &leitura);
    contar.SQL().SetText("select count(*) from ITENS");
    contar.ExecQuery();
    ASSERT_EQ(contar.Fields(0)->AsInteger(), 1);
    contar.Close();
    // A register's data set with an edit not yet saved.
    TIBTransaction gravacao(&bd);
    TIBDataSet itens(&bd, &gravacao);
    itens.SelectSQL().SetText("select ID, NOME from ITENS");
    itens.InsertSQL().SetText("insert into ITENS (ID, NOME) values (:ID, :NOME)");
    itens.SetCachedUpdates(true);
    itens.Open();
    itens.Append();
    itens.FieldByName("ID")->SetAsInteger(2);
    itens.FieldByName("NOME")->SetAsString("DOIS");
    itens.Post();

    ASSERT_TRUE(servidor.Matar());
    ASSERT_TRUE(servidor.Reiniciar());
    EXPECT_TRUE(bd.Connected()) << "nothing has run on it since";
    try {
        contar.ExecQuery();
        ADD_FAILURE() << "a dead attachment answered";
    } catch (const EIBError& e) {
        EXPECT_TRUE(e.IsConnectionLost()) << e.IBErrorCode() << " " << e.Message();
        EXPECT_EQ(e.Message().rfind(ConnectionLostText(), 0), 0u) << e.Message();
    }
    EXPECT_FALSE(bd.Connected()) << "a dead attachment taken for a connection";
    EXPECT_EQ(conexoes, 0);
    // The next operation: the same prepared statement, the connection back.
    contar.ExecQuery();
    EXPECT_EQ(contar.Fields(0)->AsInteger(), 1);
    contar.Close();
    EXPECT_TRUE(bd.Connected());
    EXPECT_EQ(conexoes, 1);
    // The edit kept, and saved.
    ASSERT_TRUE(itens.Active());
    EXPECT_EQ(itens.RecordCount(), 2);
    EXPECT_TRUE(itens.UpdatesPending());
    gravacao.StartTransaction();
    itens.ApplyUpdates();
    gravacao.Commit();
    EXPECT_EQ(test::FirstValue(bd, "select list(NOME, ',') from (select NOME from ITENS order by ID)"), "UM,DOIS");

    // Killed and not back: the operation fails, and so does the next,
    // saying the server is not reached; once back, one more reconnects.
    ASSERT_TRUE(servidor.Matar());
    EXPECT_THROW(test::FirstValue(bd, "select count(*) from ITENS"), EIBError);
    try {
        test::FirstValue(bd, "select count(*) from ITENS");
        ADD_FAILURE() << "a dead server answered";
    } catch (const EIBError& e) {
        EXPECT_TRUE(e.IsConnectionLost()) << e.Message();
        EXPECT_EQ(e.Message().rfind(ServerUnreachableText(), 0), 0u) << e.Message();
    }
    ASSERT_TRUE(servidor.Reiniciar());
    EXPECT_EQ(test::FirstValue(bd, "select count(*) from ITENS"), "2");
    bd.DropDatabase();
}

// A server killed to be started again whose port another process took
// meanwhile: started again on its own port once that process let it go,
// its clients connecting as before; one held past the restart's limit is
// not started, and the script says what held it.
TEST(ConexaoPerdida, OServidorMortoVoltaNaSuaPortaQuandoOutroALarga) {
    test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const auto& s = servidor.Settings();
    TIBDatabase bd;
    bd.DatabaseName = servidor.Banco("porta.fdb");
    bd.Params().Add("user_name=" + s.at("QUARV_FB_USER"));
    bd.Params().Add("password=" + s.at("QUARV_FB_PASSWORD"));
    bd.CreateDatabase();
    bd.Close();
    const std::string endereco = s.at("QUARV_FB_SERVER");
    const int porta = std::stoi(endereco.substr(endereco.find('/') + 1));
    // Another process listening on the port (this one's socket, which the
    // script's processes do not inherit), let go after Segundos.
    const auto tomarPorta = [porta] {
        const int outro = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int sim = 1;
        ::setsockopt(outro, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(porta));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (outro < 0 || ::bind(outro, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(outro, 1) != 0)
            ADD_FAILURE() << "the port was not free";
        return outro;
    };
    // Held all along, the restart's limit three seconds.
    ASSERT_TRUE(servidor.Matar());
    int outro = tomarPorta();
    ::setenv("QUARV_FB_REINICIO_SEGUNDOS", "3", 1);
    EXPECT_FALSE(servidor.Reiniciar());
    ::unsetenv("QUARV_FB_REINICIO_SEGUNDOS");
    EXPECT_NE(servidor.Relato().find("the port " + std::to_string(porta) + " is held by another process"),
              std::string::npos)
        << servidor.Relato();
    ::close(outro);
    // Let go after two seconds.
    ASSERT_TRUE(servidor.Matar());
    outro = tomarPorta();
    std::thread largar([outro] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::close(outro);
    });
    const bool reiniciado = servidor.Reiniciar();
    largar.join();
    ASSERT_TRUE(reiniciado) << servidor.Relato();
    bd.Open();
    EXPECT_EQ(test::FirstValue(bd, "select count(*) from RDB$DATABASE"), "1");
    bd.DropDatabase();
}

// A server killed is killed once. Its process id is handed out again within
// seconds on a busy machine (32768 ids, a thousand new processes a second
// under the suite's load), so when the script is told again to kill it (a
// second "matar", the "reiniciar" that kills first, the end of the test)
// the process then holding that id lives on, and the server still starts
// again.
TEST(ConexaoPerdida, AServerKilledTwiceKillsNoProcessThatTookItsId) {
    test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const std::filesystem::path pid =
        std::filesystem::path(servidor.ArquivoAmbiente()).parent_path() / "firebird-server" / "pid";
    ASSERT_TRUE(servidor.Matar()) << servidor.Relato();
    // Another process with the dead server's id, as the machine hands it out.
    const pid_t outro = ::fork();
    if (outro == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(outro, 0);
    const auto vivo = [outro] {
        int st = 0;
        return ::waitpid(outro, &st, WNOHANG) == 0;
    };
    std::ofstream(pid) << outro << "\n";
    EXPECT_TRUE(servidor.Matar()) << servidor.Relato();
    EXPECT_TRUE(vivo()) << "killed by a second \"matar\"";
    std::ofstream(pid) << outro << "\n";
    EXPECT_TRUE(servidor.Reiniciar()) << servidor.Relato();
    EXPECT_TRUE(vivo()) << "killed by \"reiniciar\"";
    ::kill(outro, SIGKILL);
    ::waitpid(outro, nullptr, 0);
}

}  // namespace
