#include "backup/BackupData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <tuple>
#include <string>
#include <vector>

#include "common/BackupTeste.h"
#include "common/Credenciais.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "common/PastasTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/System.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"

using namespace quarv::arquivex;
using namespace rtl;

namespace {

class Arquivex : public quarv::teste::PastasTemporarias {
protected:
    static void SetUpTestSuite() {
        banco1 = new std::string(quarv::teste::CriarBancoEmpresa("empresa.fdb", "12.345.678/0001-95"));
        banco2 = new std::string(quarv::teste::CriarBancoEmpresa("filial.fdb", "98.765.432/0001-10"));
    }
    static void TearDownTestSuite() {
        delete banco1;
        delete banco2;
    }

    void SetUp() override {
        servico = std::make_unique<quarv::teste::TServicoLogBackupFalso>(raiz);
        ini = std::make_unique<TIniFile>(raiz + "/ARQUIVEX.ini");
        dm = std::make_unique<TDMBackup>(*ini);
        dm->Agora = [this] { return momento; };
        destino1 = raiz + "/destino1";
        destino2 = raiz + "/destino2/";
        ForceDirectories(destino1);
        ForceDirectories(destino2);
    }

    std::vector<net::teste::TRequisicaoTeste> Relatos() { return servico->Relatos(); }
    std::vector<std::string> LogPrograma() {
        TStringList l;
        l.LoadFromFile(dm->ArquivoLog);
        std::vector<std::string> linhas;
        for (int i = 0; i < l.Count(); ++i) linhas.push_back(l[i]);
        return linhas;
    }
    void Avancar(int segundos) { momento += segundos / 86400.0; }
    std::vector<std::string> Arquivos(const std::string& pasta, const std::string& mascara) {
        return FindFiles(pasta, mascara);
    }

    static std::string* banco1;
    static std::string* banco2;
    std::unique_ptr<quarv::teste::TServicoLogBackupFalso> servico;
    std::unique_ptr<TIniFile> ini;
    std::unique_ptr<TDMBackup> dm;
    std::string destino1, destino2;
    TDateTime momento = EncodeDateTime(2024, 3, 1, 23, 5, 9, 0);   // a Friday
};
std::string* Arquivex::banco1 = nullptr;
std::string* Arquivex::banco2 = nullptr;

TEST(NomeBackup, DatabaseNameDateTimeAndWeekday) {
    const TDateTime sexta = EncodeDateTime(2024, 3, 1, 23, 5, 9, 0);
    EXPECT_EQ(NomeBackup("srv:C:\\Dados\\EMPRESA.FDB", sexta), "EMPRESA_20240301_230509_sex");
    EXPECT_EQ(NomeBackup("/dados/base.novo.fdb", sexta), "base.novo_20240301_230509_sex");
    EXPECT_EQ(NomeBackup("EMPRESA", EncodeDateTime(2024, 3, 3, 1, 2, 3, 0)), "EMPRESA_20240303_010203_dom");
    EXPECT_EQ(AbreviaturaDiaSemana(EncodeDate(2024, 3, 2)), "sab");
}

TEST(SenhaArmazenada, RoundTripsAnyText) {
    for (std::string s : {"masterkey", "p", "pa=ss;word", "çãé", ""}) {
        const std::string armazenada = EmbaralharSenha(s);
        EXPECT_EQ(armazenada.find('\n'), std::string::npos);
        EXPECT_EQ(DesembaralharSenha(armazenada), s);
    }
}

// The entries' passwords are sealed with the installation's key; an entry an
// older version wrote (the scrambled Windows-1252 bytes) still runs, and its
// password is sealed with the entry's next save (the run's record of its
// generation).
TEST_F(Arquivex, EntryPasswordsAreSealedAndAnOlderOneAtItsNextSave) {
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 2, false);
    EXPECT_TRUE(quarv::SegredoSelado(ini->ReadString("1", "Password", ""))) << ini->ReadString("1", "Password", "");
    ini->WriteString("1", "Password", quarv::CodificarTexto("masterkey"));
    ini->UpdateFile();
    EXPECT_EQ(dm->LerAgendamento(1).Password, "masterkey");
    EXPECT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
    const std::string guardada = TIniFile(raiz + "/ARQUIVEX.ini").ReadString("1", "Password", "");
    EXPECT_TRUE(quarv::SegredoSelado(guardada)) << guardada;
    EXPECT_EQ(DesembaralharSenha(guardada), "masterkey");
}

TEST_F(Arquivex, ExecutarBacksUpEveryEntryKeepsGenerationsZipsAndReports) {
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 2, true);
    dm->Add(*banco2, destino2, "SYSDBA", "masterkey", 3, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
        Avancar(60);
    }
    // Entry 1: two generations, zipped, each with its log; no ".fbk" left.
    EXPECT_EQ(Arquivos(destino1, "*.zip").size(), 2u);
    EXPECT_EQ(Arquivos(destino1, "*.log").size(), 2u);
    EXPECT_TRUE(Arquivos(destino1, "*.fbk").empty());
    EXPECT_FALSE(FileExists(destino1 + "/empresa_20240301_230509_sex.zip")) << "oldest generation removed";
    EXPECT_EQ(ini->ReadInteger("1", "IdUltimoBackup", 0), 1);
    const std::string slot1 = ini->ReadString("1", "PathBackup_1", "");
    EXPECT_EQ(slot1, destino1 + "/empresa_20240301_230709_sex.zip");
    const auto entradas = ZipList(slot1);
    ASSERT_EQ(entradas.size(), 1u);
    EXPECT_EQ(entradas[0].Name, "empresa_20240301_230709_sex.fbk");
    TStringList log;
    log.LoadFromFile(ChangeFileExt(slot1, ".log"));
    EXPECT_GT(log.Count(), 0);
    // Entry 2: three plain generations.
    EXPECT_EQ(Arquivos(destino2, "*.fbk").size(), 3u);
    EXPECT_EQ(ini->ReadInteger("2", "IdUltimoBackup", 0), 3);
    EXPECT_EQ(ini->ReadString("2", "PathBackup_2", ""), destino2 + "filial_20240301_230609_sex.fbk");

    const auto r = Relatos();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].Parametro("NOME_SISTEMA"), "QUARV");
    EXPECT_EQ(r[0].Parametro("CNPJ"), "12345678000195");
    EXPECT_EQ(r[1].Parametro("CNPJ"), "98765432000110");
    EXPECT_EQ(r[0].Parametro("DATA"), "2024-03-01");
    EXPECT_EQ(r[0].Parametro("HORA"), "23:05:09");
    EXPECT_EQ(r[0].Parametro("SUCESSO"), "1");
    EXPECT_EQ(r[1].Parametro("DIR_DESTINO"), destino2) << "the folder exactly as stored";
    EXPECT_EQ(r[0].Parametro("DROPBOX"), "0");
    EXPECT_EQ(LogPrograma().size(), 6u) << "every outcome is in the run log";

    // Every file of the run is its owner's and group's only, as the database.
    std::vector<std::string> feitos = {dm->ArquivoLog};
    for (const std::string& pasta : {destino1, destino2})
        for (const std::string& nome : Arquivos(pasta, "*")) feitos.push_back(IncludeTrailingPathDelimiter(pasta) + nome);
    EXPECT_EQ(feitos.size(), 1u + 4u + 6u);
    for (const std::string& f : feitos) {
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777 & ~0640u, 0u) << f << " " << std::oct << (st.st_mode & 0777);
    }
}

// A generation record is honoured only when it names a backup of its own
// entry: a file right in the entry's folder under the entry's backup names.
// Whatever else a record names (planted by any account that writes the
// station's schedule) is left, the run logs it and still backs up.
TEST_F(Arquivex, AGenerationRecordDeletesOnlyABackupOfItsOwnEntry) {
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 1, false);
    dm->Add(*banco2, destino2, "SYSDBA", "masterkey", 10, true);
    ASSERT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
    const std::string daOutra = ini->ReadString("2", "PathBackup_1", "");
    const std::string logProprio = ChangeFileExt(ini->ReadString("1", "PathBackup_1", ""), ".log");
    ASSERT_TRUE(FileExists(daOutra));
    ASSERT_TRUE(FileExists(logProprio));
    ForceDirectories(raiz + "/dados");
    const std::string base = raiz + "/dados/empresa_20240301_230509_sex.fbk";
    WriteFileBytes(base, "the shop's data");
    WriteFileBytes(ChangeFileExt(base, ".log"), "its log");
    WriteFileBytes(destino1 + "/empresa.fdb", "a database in the folder");
    WriteFileBytes(destino1 + "/empresa_20240301_230509_sex.fdb", "another extension");
    ::symlink(base.c_str(), (destino1 + "/empresa_20240301_230510_sex.fbk").c_str());
    const std::vector<std::pair<const char*, std::string>> plantados = {
        {"another entry's backup", daOutra},
        {"a file outside the entry's folder", base},
        {"out of the folder through ..", destino1 + "/../dados/empresa_20240301_230509_sex.fbk"},
        {"a file of the folder not named as its backups", destino1 + "/empresa.fdb"},
        {"the backup's name with another extension", destino1 + "/empresa_20240301_230509_sex.fdb"},
        {"a backup's log", logProprio},
        {"a link named as a backup", destino1 + "/empresa_20240301_230510_sex.fbk"},
    };
    for (const auto& [caso, registro] : plantados) {
        ini->WriteInteger("1", "IdUltimoBackup", 0);
        ini->WriteString("1", "PathBackup_1", registro);
        ini->UpdateFile();
        Avancar(60);
        const size_t antes = Arquivos(destino1, "*.fbk").size();
        EXPECT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0) << caso;
        EXPECT_EQ(Arquivos(destino1, "*.fbk").size(), antes + 1) << caso << ": the run still backs up";
        const std::vector<std::string> log = LogPrograma();
        // What another entry records is named as that entry's.
        const std::string motivo = registro == daOutra ? " é um backup da entrada 2: não foi excluído"
                                                       : " não é um backup desta entrada";
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.find("Backup 1: O registro " + registro + motivo) != std::string::npos;
        })) << caso;
    }
    for (const std::string& f : {daOutra, ChangeFileExt(daOutra, ".log"), logProprio, base, ChangeFileExt(base, ".log"),
                                 destino1 + "/empresa.fdb", destino1 + "/empresa_20240301_230509_sex.fdb"})
        EXPECT_TRUE(FileExists(f)) << f << " was deleted";
    struct stat st {};
    EXPECT_EQ(::lstat((destino1 + "/empresa_20240301_230510_sex.fbk").c_str(), &st), 0) << "the link was deleted";
}

// A run killed while writing its log whole under a temporary name leaves
// that file beside it: the next run removes it with the rest of the run.
TEST_F(Arquivex, ARunKilledWritingItsLogLeavesNothingForTheNext) {
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 2, false);
    ASSERT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
    const std::string gravado = ini->ReadString("1", "PathBackup_1", "");
    ASSERT_FALSE(gravado.empty());
    const std::string andamento = ChangeFileExt(gravado, "") + "_9";
    const std::string temporario = ExtractFilePath(andamento) + "." + ExtractFileName(andamento) + ".log.k3Zq9w";
    WriteFileBytes(temporario, "half a log");
    ini->WriteString("1", "BackupEmAndamento", andamento);
    ini->UpdateFile();
    Avancar(60);
    ASSERT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
    EXPECT_FALSE(FileExists(temporario));
    EXPECT_TRUE(FileExists(gravado)) << "the recorded generation stays";
}

// The schedule is the group's to write: a run begun, as another account
// may record it there, names a temporary of a run's files only in the
// entry's folder under the entry's backup name; one elsewhere, or of
// another name, stays.
TEST_F(Arquivex, ARunBegunElsewhereAsTheScheduleNamesItRemovesNothingThere) {
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 2, false);
    ForceDirectories(raiz + "/dados");
    const struct {
        const char* caso;
        std::string andamento;
    } casos[] = {
        {"another folder", raiz + "/dados/empresa_20240301_230509_sex"},
        {"out of the folder through ..", destino1 + "/../dados/empresa_20240301_230509_sex"},
        {"the entry's folder, another name", destino1 + "/relatorio"},
        {"a pattern", destino1 + "/*"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<std::string> temporarios;
        for (const char* ext : {".fbk", ".zip", ".log"}) {
            const std::string nome = c.andamento.back() == '*' ? "relatorio" : ExtractFileName(c.andamento);
            temporarios.push_back(ExtractFilePath(c.andamento) + "." + nome + ext + ".k3Zq9w");
            WriteFileBytes(temporarios.back(), "a file of the account's own");
        }
        ini->WriteString("1", "BackupEmAndamento", c.andamento);
        ini->UpdateFile();
        Avancar(60);
        EXPECT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
        for (const std::string& t : temporarios) EXPECT_TRUE(FileExists(t)) << t << " was deleted";
        EXPECT_EQ(ini->ReadString("1", "BackupEmAndamento", ""), "");
    }
}

// Two shops' databases of one file name backed up into one folder (the
// same moment, as a scheduled run of several entries often is): each entry
// keeps its own generations of its own database, and a record planted in
// one naming the other's backup deletes nothing of it.
TEST_F(Arquivex, TwoEntriesOfOneDatabaseNameIntoOneFolderKeepEachItsOwn) {
    const std::string loja2 = raiz + "/loja2/QUARV.FDB", loja3 = raiz + "/loja3/QUARV.FDB";
    ForceDirectories(ExtractFileDir(loja2));
    ForceDirectories(ExtractFileDir(loja3));
    WriteFileBytes(loja2, ReadFileBytes(*banco1));
    WriteFileBytes(loja3, ReadFileBytes(*banco2));
    dm->Add(loja2, destino1, "SYSDBA", "masterkey", 3, false);
    dm->Add(loja3, destino1, "SYSDBA", "masterkey", 3, false);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
        Avancar(60);
    }
    std::vector<std::string> todos;
    for (const auto& [entrada, banco] : {std::pair{"1", loja2}, std::pair{"2", loja3}}) {
        for (int slot = 1; slot <= 3; ++slot) {
            const std::string f = ini->ReadString(entrada, "PathBackup_" + std::to_string(slot), "");
            SCOPED_TRACE(std::string("entry ") + entrada + ", slot " + std::to_string(slot) + ": " + f);
            ASSERT_TRUE(FileExists(f));
            ASSERT_TRUE(FileExists(ChangeFileExt(f, ".log")));
            // The backup names the database it was made of.
            const std::string bytes = ReadFileBytes(f);
            EXPECT_NE(bytes.find(banco), std::string::npos);
            EXPECT_EQ(bytes.find(banco == loja2 ? loja3 : loja2), std::string::npos);
            todos.push_back(f);
        }
    }
    EXPECT_EQ(Arquivos(destino1, "*.fbk").size(), 6u);
    std::sort(todos.begin(), todos.end());
    EXPECT_EQ(std::unique(todos.begin(), todos.end()), todos.end());

    // (Slot 2: the next run replaces the entries' first generations.)
    const std::string daOutra = ini->ReadString("2", "PathBackup_2", "");
    ini->WriteString("1", "BackupDescartar", daOutra);
    ini->UpdateFile();
    ASSERT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
    EXPECT_TRUE(FileExists(daOutra));
    EXPECT_TRUE(FileExists(ChangeFileExt(daOutra, ".log")));
    const std::vector<std::string> log = LogPrograma();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
        return l.find("Backup 1: O registro " + daOutra + " é um backup da entrada 2: não foi excluído") !=
               std::string::npos;
    }));
}

TEST_F(Arquivex, AFailingEntryIsReportedAndTheOthersStillRun) {
    dm->Add(raiz + "/nao_existe.fdb", destino1, "SYSDBA", "masterkey", 3, false);
    dm->Add(*banco2, destino2, "SYSDBA", "masterkey", 3, false);
    dm->Add(*banco1, raiz + "/pasta_que_nao_existe", "SYSDBA", "masterkey", 3, false);
    EXPECT_EQ(dm->DataModuleCreate({"/executar"}), 1) << "the scheduler sees the failure";
    const auto& res = dm->Resultados();
    ASSERT_EQ(res.size(), 3u);
    EXPECT_FALSE(res[0].Sucesso);
    EXPECT_FALSE(res[0].Erro.empty());
    EXPECT_TRUE(res[1].Sucesso);
    EXPECT_FALSE(res[2].Sucesso);
    // Whose files they are cannot be told: refused before anything is written.
    EXPECT_NE(res[0].Erro.find("não foi possível ver de quem é o banco de dados " + raiz + "/nao_existe.fdb ("),
              std::string::npos)
        << res[0].Erro;
    EXPECT_EQ(ini->ReadInteger("3", "IdUltimoBackup", 0), 0) << "a failed backup records nothing";
    const auto r = Relatos();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Parametro("SUCESSO"), "0");
    EXPECT_EQ(r[1].Parametro("SUCESSO"), "1");
    EXPECT_EQ(r[2].Parametro("SUCESSO"), "0");
    EXPECT_EQ(r[2].Parametro("CNPJ"), "12345678000195");
    const auto programa = LogPrograma();
    ASSERT_EQ(programa.size(), 3u);
    EXPECT_NE(programa[0].find("Falha no backup 1"), std::string::npos);
}

// A destination whose owner cannot be seen (a folder below a file, as one
// closed to this account) is refused, naming it, before anything is written.
TEST_F(Arquivex, ADestinationWhoseOwnerCannotBeSeenIsRefusedBeforeAnyWrite) {
    WriteFileBytes(raiz + "/arquivo", "x");
    const std::string destino = raiz + "/arquivo/copias";
    dm->Add(*banco1, destino, "SYSDBA", "masterkey", 3, false);
    EXPECT_FALSE(dm->Run(false));
    ASSERT_EQ(dm->Resultados().size(), 1u);
    const std::string erro = dm->Resultados()[0].Erro;
    EXPECT_NE(erro.find(" não é feito pela conta " + os::AccountName(::geteuid()) +
                        ": não foi possível ver de quem é a pasta de destino " + destino + " ("),
              std::string::npos)
        << erro;
    EXPECT_EQ(ini->ReadString("1", "BackupEmAndamento", ""), "") << "nothing recorded as begun";
}

// An unattended run that could not back an entry up is kept in the settings
// with its moment, so that whoever opens the schedule next is told; a later
// run that backs everything up clears it.
TEST_F(Arquivex, AFailedUnattendedRunIsToldAtTheScheduleWindow) {
    dm->Add(raiz + "/nao_existe.fdb", destino1, "SYSDBA", "masterkey", 3, false);
    EXPECT_EQ(dm->AvisoUltimaExecucao(), "");
    EXPECT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 1);
    const std::string aviso = dm->AvisoUltimaExecucao();
    EXPECT_EQ(aviso.rfind("A última execução automática dos backups (01/03/2024 23:05:09) falhou: backup 1 (" + raiz +
                              "/nao_existe.fdb): ",
                          0),
              0u)
        << aviso;
    // The window opening says it, then shows the schedule.
    std::vector<std::string> mostrado;
    dm->MostrarJanela = [&](TDMBackup&) { mostrado.push_back("janela"); };
    {
        auto dialogos = std::make_shared<ui::TScriptedInteraction>();
        ui::Application().SetInteraction(dialogos);
        dialogos->ExpectMessage(aviso, ui::mrOk, ui::mtWarning);
        EXPECT_EQ(dm->DataModuleCreate({}), 0);
        for (const auto& f : dialogos->Failures()) ADD_FAILURE() << f;
        EXPECT_EQ(dialogos->Pending(), 0u) << dialogos->PendingDescription();
        ui::Application().SetInteraction(nullptr);
    }
    EXPECT_EQ(mostrado, std::vector<std::string>{"janela"});
    dm->Remove(1);
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 3, false);
    EXPECT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 0);
    EXPECT_EQ(dm->AvisoUltimaExecucao(), "");
}

TEST_F(Arquivex, SameSecondWithOneGenerationKeepsTheNewBackup) {
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 1, false);
    ASSERT_TRUE(dm->Run(false));
    ASSERT_TRUE(dm->Run(false));
    const std::string kept = ini->ReadString("1", "PathBackup_1", "");
    EXPECT_TRUE(FileExists(kept));
    EXPECT_TRUE(FileExists(ChangeFileExt(kept, ".log")));
}

// Two runs within one second name their backups apart: each generation
// slot records a file of its own, and a rotation deletes only the file of
// the slot it reuses.
TEST_F(Arquivex, TwoRunsWithinASecondKeepTwoGenerations) {
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 2, false);
    ASSERT_TRUE(dm->Run(false));
    ASSERT_TRUE(dm->Run(false));
    const std::string primeiro = ini->ReadString("1", "PathBackup_1", "");
    const std::string segundo = ini->ReadString("1", "PathBackup_2", "");
    EXPECT_NE(primeiro, segundo);
    for (const std::string& f : {primeiro, segundo}) {
        EXPECT_TRUE(FileExists(f)) << f;
        EXPECT_TRUE(FileExists(ChangeFileExt(f, ".log"))) << f;
    }
    ASSERT_TRUE(dm->Run(false));
    const std::string terceiro = ini->ReadString("1", "PathBackup_1", "");
    EXPECT_NE(terceiro, primeiro);
    EXPECT_NE(terceiro, segundo);
    EXPECT_FALSE(FileExists(primeiro));
    EXPECT_TRUE(FileExists(segundo)) << "the rotation deleted the file slot 2 records";
    EXPECT_TRUE(FileExists(terceiro));
    EXPECT_EQ(Arquivos(destino1, "*.fbk").size(), 2u);
}

// A destination other accounts write in (the group's shared folder): every
// name the run writes there was planted as a link to a private file of this
// account's; the run follows none and writes over nothing, and the backup of
// a database no account of the group reaches is not open to the group. (The
// administrator's run refuses such a folder: below.)
TEST_F(Arquivex, ARunIntoTheGroupsFolderFollowsNoLinkLeftThere) {
    if (::geteuid() == 0) GTEST_SKIP() << "an account of the group's run (the administrator's refuses the folder)";
    ASSERT_EQ(::chmod(destino1.c_str(), 02770), 0);
    const std::string privado = raiz + "/privado.txt";
    WriteFileBytes(privado, "do dono");
    ASSERT_EQ(::chmod(privado.c_str(), 0600), 0);
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 3, true);
    const std::string n = destino1 + "/" + NomeBackup(*banco1, momento);
    for (const char* ext : {".fbk", ".log", ".zip"}) ASSERT_EQ(::symlink(privado.c_str(), (n + ext).c_str()), 0);
    ASSERT_TRUE(dm->Run(false)) << (dm->Resultados().empty() ? "" : dm->Resultados()[0].Erro);
    EXPECT_EQ(ReadFileBytes(privado), "do dono");
    struct stat st {};
    ASSERT_EQ(::lstat(privado.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 7);
    const std::string guardado = ini->ReadString("1", "PathBackup_1", "");
    for (const std::string& f : {guardado, ChangeFileExt(guardado, ".log")}) {
        ASSERT_EQ(::lstat(f.c_str(), &st), 0) << f;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << f;
    }
    ASSERT_EQ(::lstat(guardado.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << guardado << ": the group reaches no folder of the database";
    for (const char* ext : {".fbk", ".log", ".zip"}) {
        ASSERT_EQ(::lstat((n + ext).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the planted name was written over";
    }
    // And the run says so.
    const auto log = LogPrograma();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
        return l.find("Backup 1: " + n + ".fbk (um link, da conta ") != std::string::npos &&
               l.find("já estava na pasta de destino e não foi seguido nem substituído: o backup é gravado como " +
                      ExtractFileName(n) + "_2") != std::string::npos;
    })) << LogPrograma().front();
}

// The administrator's run writes nowhere another account can change: a
// destination of the group's, or of another account, is refused, naming the
// database, the destination and who may write there; nothing goes there.
TEST_F(Arquivex, RootRefusesADestinationAnotherAccountCanChange) {
    if (::geteuid() != 0) GTEST_SKIP() << "the administrator's run";
    ASSERT_EQ(::chmod(destino1.c_str(), 02770), 0);
    const std::string dela = raiz + "/dela";
    ASSERT_TRUE(ForceDirectories(dela));
    ASSERT_EQ(::chown(dela.c_str(), 65534, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(dela.c_str(), 0700), 0);
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 3, false);
    dm->Add(*banco1, dela, "SYSDBA", "masterkey", 3, false);
    const std::string privado = raiz + "/privado.txt";
    WriteFileBytes(privado, "do dono");
    for (const char* ext : {".fbk", ".log"})
        ASSERT_EQ(::symlink(privado.c_str(), (destino1 + "/" + NomeBackup(*banco1, momento) + ext).c_str()), 0);
    EXPECT_FALSE(dm->Run(false));
    EXPECT_EQ(ReadFileBytes(privado), "do dono");
    ASSERT_EQ(dm->Resultados().size(), 2u);
    const std::string grupo = dm->Resultados()[0].Erro, outra = dm->Resultados()[1].Erro;
    for (const std::string& e : {grupo, outra}) EXPECT_NE(e.find(*banco1), std::string::npos) << e;
    EXPECT_NE(grupo.find("não é feito pelo administrador (root): outras contas gravam no destino (conta root, grupo "),
              std::string::npos)
        << grupo;
    EXPECT_NE(grupo.find("modo 2770"), std::string::npos) << grupo;
    EXPECT_NE(outra.find(dela + " (da conta nobody) não é feito: o destino é de outra conta"), std::string::npos)
        << outra;
    EXPECT_EQ(Arquivos(destino1, "*").size(), 2u) << "only the links planted there";
    EXPECT_TRUE(Arquivos(dela, "*").empty());
}

// The moment of a failed unattended run is told on the shop's clock (its
// company's state's), not the scheduler's: a machine kept in UTC, a shop in
// Acre.
TEST_F(Arquivex, AFailedRunsMomentIsOnTheShopsClock) {
    const rtl::test::TZonaDefinida utc("UTC");
    db::TIBDatabase bd;
    db::test::CreateTestDatabase(bd, "loja_acre.fdb");
    {
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        for (const char* sql : {"create table CIDADES (CODIGO integer not null, UF char(2))",
                                "create table ENDERECOS (ID integer not null, CIDADE integer)",
                                "create table PARAMETROS (EMPRESA integer not null, CNPJ varchar(18), ENDERECO integer)",
                                "insert into CIDADES values (1200401, 'AC')", "insert into ENDERECOS values (7, 1200401)",
                                "insert into PARAMETROS values (1, '12.345.678/0001-95', 7)"}) {
            tr.StartTransaction();
            q.SQL().SetText(sql);
            q.ExecQuery();
            tr.Commit();
        }
    }
    const std::string banco = bd.DatabaseName;
    bd.Close();
    // A destination that cannot take a backup: a file.
    WriteFileBytes(raiz + "/um_arquivo", "x");
    dm->Add(banco, raiz + "/um_arquivo", "SYSDBA", "masterkey", 3, false);
    EXPECT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 1);
    const std::string aviso = dm->AvisoUltimaExecucao();
    EXPECT_EQ(aviso.rfind("A última execução automática dos backups (01/03/2024 18:05:09) falhou: ", 0), 0u) << aviso;
}

TEST_F(Arquivex, SlotBeyondTheKeptCountGoesBackToOne) {
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 10, false);
    ini->WriteInteger("1", "IdUltimoBackup", 12);
    ASSERT_TRUE(dm->Run(false));
    EXPECT_EQ(ini->ReadInteger("1", "IdUltimoBackup", 0), 1);
}

TEST_F(Arquivex, RemoveMovesLaterEntriesWithTheirRecordAndLeavesNoStrayRecord) {
    dm->Add("a.fdb", "/d1", "u1", "s1", 3, true);
    dm->Add("b.fdb", "/d2", "u2", "s2", 3, false);
    dm->Add("c.fdb", "/d3", "u3", "s3", 4, true);
    ini->WriteInteger("2", "IdUltimoBackup", 2);
    ini->WriteString("2", "PathBackup_2", "/d2/b.fbk");
    ini->WriteInteger("3", "IdUltimoBackup", 1);
    ini->WriteString("3", "PathBackup_1", "/d3/c.zip");
    dm->Remove(2);
    EXPECT_EQ(dm->QtdAgendamentos(), 2);
    const TAgendamento e2 = dm->LerAgendamento(2);
    EXPECT_EQ(e2.BancoDados, "c.fdb");
    EXPECT_EQ(e2.Password, "s3");
    EXPECT_EQ(e2.Preservar, 4);
    EXPECT_EQ(ini->ReadString("2", "PathBackup_1", ""), "/d3/c.zip");
    EXPECT_EQ(ini->ReadString("2", "PathBackup_2", ""), "") << "nothing of the removed entry";
    EXPECT_FALSE(ini->SectionExists("3"));
    // A new entry in a reused section starts without a generation record.
    ini->WriteString("3", "PathBackup_1", "/stray.fbk");
    dm->Add("d.fdb", "/d4", "u4", "", 2, false);
    EXPECT_EQ(ini->ReadString("3", "PathBackup_1", ""), "");
    EXPECT_EQ(dm->LerAgendamento(3).Password, "") << "an empty password is stored empty";
    dm->Remove(3);
    EXPECT_EQ(dm->QtdAgendamentos(), 2);
    // Each entry names the account that made it; the administrator removes
    // any account's.
    EXPECT_EQ(dm->DonoDoAgendamento(1), os::AccountName(::geteuid()));
    ini->WriteString("2", "Conta", "outra-conta");
    if (::geteuid() == 0) {
        EXPECT_EQ(dm->RecusaDaRemocao(2), "");
        dm->Remove(2);
        EXPECT_EQ(dm->QtdAgendamentos(), 1);
    } else {
        EXPECT_NE(dm->RecusaDaRemocao(2).find("é da conta outra-conta: só ela"), std::string::npos);
        EXPECT_THROW(dm->Remove(2), Exception);
        EXPECT_EQ(dm->QtdAgendamentos(), 2);
    }
}

TEST_F(Arquivex, MissingKeysReadAsTheirDefaults) {
    ini->WriteInteger(SecaoGeral, "QtdAgendamentos", 1);
    ini->WriteString("1", "BancoDados", "x.fdb");
    const TAgendamento a = dm->LerAgendamento(1);
    EXPECT_EQ(a.Username, "SYSDBA");
    EXPECT_EQ(a.Password, "masterkey");
    EXPECT_EQ(a.Preservar, 10);
    EXPECT_FALSE(a.Zip);
    ini->WriteString(SecaoGeral, "SenhaPadrao", EmbaralharSenha("outra"));
    EXPECT_EQ(dm->LerAgendamento(1).Password, "outra");
}

TEST_F(Arquivex, SwitchesOnlyTheFirstArgumentCounts) {
    int janelas = 0;
    dm->MostrarJanela = [&](TDMBackup&) { ++janelas; };
    dm->Add(*banco1, destino1, "SYSDBA", "masterkey", 3, false);
    EXPECT_EQ(dm->DataModuleCreate({}), 0);
    EXPECT_EQ(dm->DataModuleCreate({"/configurar", "/EXECUTAR"}), 0);
    EXPECT_EQ(janelas, 2);
    EXPECT_EQ(dm->DataModuleCreate({"-EXECUTAR"}), 0);
    EXPECT_TRUE(Relatos().empty()) << "nothing was backed up";
    EXPECT_EQ(dm->DataModuleCreate({"/Executar"}), 0);
    EXPECT_EQ(Relatos().size(), 1u);
}

TEST(ArquivexSwitches, OnlyTheScheduleWindowNeedsADisplay) {
    EXPECT_TRUE(PedeJanelaAgendamento({}));
    EXPECT_TRUE(PedeJanelaAgendamento({"/configurar", "/EXECUTAR"}));
    for (std::vector<std::string> a : {std::vector<std::string>{"/EXECUTAR"}, {"-EXECUTAR"}, {"/x"}})
        EXPECT_FALSE(PedeJanelaAgendamento(a)) << a[0];
}

// An unattended run with nothing to back up says so and is no success.
TEST_F(Arquivex, NoEntriesIsLoggedAndEndsInFailure) {
    EXPECT_EQ(dm->DataModuleCreate({"/EXECUTAR"}), 1);
    EXPECT_TRUE(Relatos().empty());
    const std::vector<std::string> log = LogPrograma();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(TextoNenhumAgendamento), std::string::npos) << log[0];
}

}  // namespace

namespace {

// The program's unattended run as a scheduler starts it, on the settings
// file of the machine: an embedded database and one on the Firebird server,
// each kept in generations and zipped, around an entry with a wrong password
// and one whose file is missing.
TEST(ArquivexExecutar, BacksUpEmbeddedAndServerDatabasesAndReportsEveryOutcome) {
    const quarv::teste::TServidorFirebirdTeste srv = quarv::teste::ServidorFirebirdTeste();
    if (srv.Servidor.empty()) GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    quarv::teste::TPastasTemporarias pastas;
    const std::string local = quarv::teste::CriarBancoEmpresa("arquivex_local.fdb", "12.345.678/0001-95");
    std::string remoto;
    try {
        remoto = quarv::teste::CriarBancoEmpresaServidor(srv, "arquivex_remoto.fdb", "98.765.432/0001-10");
    } catch (const rtl::Exception& e) {
        GTEST_FAIL() << "the Firebird server for the tests does not answer (scripts/test-services.sh): "
                     << e.Message();
    }
    quarv::teste::TServicoLogBackupFalso servico(pastas.raiz);
    // The account that runs the test may write the schedule's folder, as the
    // station's administrator does: the run keeps its records in the schedule.
    quarv::vigia::TesteDoAdministrador();
    const std::string d1 = pastas.raiz + "/local", d2 = pastas.raiz + "/remoto/";
    ForceDirectories(d1);
    ForceDirectories(d2);
    // The generation that the next backup of the first entry replaces.
    const std::string antigo = d1 + "/arquivex_local_20240301_230509_sex";
    WriteFileBytes(antigo + ".zip", "zip");
    WriteFileBytes(antigo + ".log", "log");
    {
        quarv::vigia::TIniAdministrador ini(quarv::ArquivoIniComum());
        TDMBackup dm(ini);
        dm.Add(local, d1, "SYSDBA", "masterkey", 2, true);
        dm.Add(remoto, d2, srv.Usuario, "senha-errada", 2, true);
        dm.Add(pastas.raiz + "/nao_existe.fdb", d1, "SYSDBA", "masterkey", 2, true);
        dm.Add(remoto, d2, srv.Usuario, srv.Senha, 2, true);
        ini.WriteInteger("1", "IdUltimoBackup", 1);
        ini.WriteString("1", "PathBackup_2", antigo + ".zip");
        ini.UpdateFile();
    }

    EXPECT_EQ(ExecutarArquivex({"/EXECUTAR"}), 1) << "the scheduler sees the failed entries";

    // The records of the run, read as the programs read the schedule.
    const quarv::TIniComum ini;
    EXPECT_FALSE(FileExists(antigo + ".zip"));
    EXPECT_FALSE(FileExists(antigo + ".log"));
    EXPECT_EQ(ini.ReadInteger("1", "IdUltimoBackup", 0), 2);
    EXPECT_EQ(ini.ReadInteger("2", "IdUltimoBackup", 0), 0);
    EXPECT_EQ(ini.ReadInteger("3", "IdUltimoBackup", 0), 0);
    EXPECT_EQ(ini.ReadInteger("4", "IdUltimoBackup", 0), 1);
    for (const auto& [secao, chave, pasta, nome] :
         {std::tuple{"1", "PathBackup_2", d1, "arquivex_local_"}, std::tuple{"4", "PathBackup_1", d2, "arquivex_remoto_"}}) {
        const std::string zip = ini.ReadString(secao, chave, "");
        EXPECT_EQ(ExtractFilePath(ToNativePath(zip)), IncludeTrailingPathDelimiter(pasta)) << secao;
        EXPECT_EQ(ExtractFileName(zip).rfind(nome, 0), 0u) << zip;
        EXPECT_EQ(FindFiles(pasta, "*.zip").size(), 1u) << secao;
        EXPECT_EQ(FindFiles(pasta, "*.log").size(), 1u) << secao;
        EXPECT_TRUE(FindFiles(pasta, "*.fbk").empty()) << secao;
        const auto conteudo = ZipList(zip);
        ASSERT_EQ(conteudo.size(), 1u) << zip;
        EXPECT_EQ(conteudo[0].Name, ChangeFileExt(ExtractFileName(zip), ".fbk"));
        EXPECT_GT(conteudo[0].Size, 0u);
        TStringList log;
        log.LoadFromFile(ChangeFileExt(zip, ".log"));
        EXPECT_GT(log.Count(), 0) << "the server's verbose output is kept beside the backup";
    }

    const auto relatos = servico.Relatos();
    ASSERT_EQ(relatos.size(), 4u) << "every outcome is reported";
    const char* sucesso[] = {"1", "0", "0", "1"};
    const char* cnpj[] = {"12345678000195", "", "", "98765432000110"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(relatos[i].Parametro("SUCESSO"), sucesso[i]) << i;
        EXPECT_EQ(relatos[i].Parametro("CNPJ"), cnpj[i]) << i;
        EXPECT_EQ(relatos[i].Parametro("NOME_SISTEMA"), "QUARV");
    }
    EXPECT_EQ(relatos[3].Parametro("DIR_DESTINO"), d2);

    TStringList programa;
    programa.LoadFromFile(quarv::PastaDados() + quarv::NomeAplicacao() + ".log");
    ASSERT_EQ(programa.Count(), 4);
    EXPECT_NE(programa[0].find("Backup 1 concluído"), std::string::npos) << programa[0];
    EXPECT_NE(programa[1].find("Falha no backup 2"), std::string::npos) << programa[1];
    EXPECT_NE(programa[2].find("Falha no backup 3"), std::string::npos) << programa[2];
    EXPECT_NE(programa[3].find("Backup 4 concluído"), std::string::npos) << programa[3];
}

}  // namespace
