#include "platform/db/IBServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"

using namespace db;

namespace {

struct BackupServiceTest : ::testing::Test {
    static void SetUpTestSuite() {
        TIBDatabase& d = test::SharedTestDatabase();
        TIBTransaction tr(&d);
        tr.StartTransaction();
        TIBSQL q(&d, &tr);
        q.SQL().SetText("recreate table BKP_SVC (ID integer, NOME varchar(20))");
        q.ExecQuery();
        tr.Commit();
        tr.StartTransaction();
        q.SQL().SetText("insert into BKP_SVC values (1, 'um')");
        q.ExecQuery();
        tr.Commit();
    }
    TIBBackupService Service(const std::string& db, const std::string& file) {
        TIBBackupService s;
        s.DatabaseName = db;
        s.UserName = "SYSDBA";
        s.Password = "masterkey";
        s.BackupFiles.push_back({file, 0});
        s.OnOutput = [this](const std::string& l) { lines.push_back(l); };
        return s;
    }
    std::vector<std::string> lines;
};

TEST_F(BackupServiceTest, LocalBackupDeliversVerboseOutputAndWritesTheFile) {
    const std::string file = test::TempFolder() + "/svc.fbk";
    std::filesystem::remove(file);
    TIBBackupService s = Service(test::SharedTestDatabase().DatabaseName, file);
    EXPECT_EQ(s.ServiceName(), "service_mgr");
    s.Execute();
    EXPECT_TRUE(s.Started());
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    bool sawTable = false;
    for (const auto& l : lines)
        if (l.find("BKP_SVC") != std::string::npos) sawTable = true;
    EXPECT_TRUE(sawTable) << "verbose output names each table";
    for (const auto& l : lines) EXPECT_EQ(l.find("Exiting before completion"), std::string::npos) << l;
}

TEST_F(BackupServiceTest, QuietBackupStillRunsToTheEnd) {
    const std::string file = test::TempFolder() + "/quiet.fbk";
    TIBBackupService s = Service(test::SharedTestDatabase().DatabaseName, file);
    s.Verbose = false;
    s.Execute();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(lines.empty());
}

// Told by the service that had the backup, however soon it fails; a services
// manager out of reach never had it.
TEST_F(BackupServiceTest, AMissingDatabaseIsTheServicesOwnFailure) {
    TIBBackupService s = Service(test::TempFolder() + "/nao_existe.fdb", test::TempFolder() + "/x.fbk");
    EXPECT_THROW(s.Execute(), EIBError);
    EXPECT_TRUE(s.Started());
    TIBBackupService fora = Service("/x.fdb", test::TempFolder() + "/y.fbk");
    fora.ServerName = "127.0.0.1/1";
    EXPECT_THROW(fora.Execute(), EIBError);
    EXPECT_FALSE(fora.Started());
}

TEST_F(BackupServiceTest, AnUnwritableTargetFails) {
    TIBBackupService s = Service(test::SharedTestDatabase().DatabaseName, test::TempFolder() + "/sem/pasta/x.fbk");
    EXPECT_THROW(s.Execute(), EIBError);
}

TEST(BackupServiceName, ServerFormsTheTcpAddress) {
    TIBBackupService s;
    s.ServerName = "srv/3051";
    EXPECT_EQ(s.ServiceName(), "srv/3051:service_mgr");
}

}  // namespace
