/*
 * Runs backups of a real company database and checks what they leave behind: files in the
 * destination folder, the caller's output lines, settings, scripted dialogs and posted reports.
 * The first tests call FazerBackup directly and hand its output lines to the checks that tell the
 * written file from a planted one. Later tests go through BackupAutomatico, which reads the common
 * settings and records finished copies in numbered slots of the user's settings; CopiarBackups
 * then walks those slots. The database is shared by the whole suite, while the fake log service is
 * rebuilt for each test. A dialog has to be scripted before the call that shows it.
 */
#include "common/FBUtils.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <vector>

#include "common/BackupAutomatico.h"
#include "common/BackupTeste.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/PastasTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/System.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace rtl;

namespace {

// A company database, the program's folders in a temporary place, the
// backup-log service faked on loopback and scripted dialogs.
class Backup : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    // One database serves all the tests, so they must leave it unchanged. It exists before the
    // first SetUp, which is what lets Banco() use it as a default argument.
    static void SetUpTestSuite() { banco = new std::string(teste::CriarBancoEmpresa("empresa.fdb", "12.345.678/0001-95")); }
    static void TearDownTestSuite() { delete banco; }

    // The base class comes first, then the service, which needs raiz. pasta is just a path here:
    // tests that call FazerBackup or plant files create the folder themselves, while the
    // BackupAutomatico tests leave that to the code under test.
    void SetUp() override {
        ui::UiTest::SetUp();
        servico = std::make_unique<teste::TServicoLogBackupFalso>(raiz);
        pasta = raiz + "/copias";
    }
    // Reverse order of SetUp: the fake service goes before the user-interface base is taken down.
    void TearDown() override {
        servico.reset();
        ui::UiTest::TearDown();
    }
    // Reports add up over a test and are not cleared by reading, so the expected counts are totals
    // since SetUp.
    std::vector<net::teste::TRequisicaoTeste> Relatos() { return servico->Relatos(); }
    // The text "empresa" here is the one the tests use in the sections "Backup.empresa" (common
    // settings) and "empresa" (user's settings); change them together.
    TBancoBackup Banco(const std::string& caminho = *banco) {
        return {caminho, "SYSDBA", "masterkey", "empresa", "", "QUARV"};
    }
    // Leaves "Ativar" and "TipoVerificacao" unwritten, so a test of the automatic mode has to set
    // them itself.
    void Configurar(int manter, bool compactar) {
        quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
        comum.WriteString("Backup.empresa", "DiretorioDestino", pasta);
        comum.WriteInteger("Backup.empresa", "Manter", manter);
        comum.WriteBool("Backup.empresa", "Compactar", compactar);
    }

    static std::string* banco;
    std::unique_ptr<teste::TServicoLogBackupFalso> servico;
    std::string pasta;
};
std::string* Backup::banco = nullptr;

TEST_F(Backup, FazerBackupKeepsTheVerboseOutputInTheLog) {
    ForceDirectories(pasta);
    const std::string log = pasta + "/b.log";
    // An older log is planted so that appending to it would show: the first line would still be
    // "antigo" and the line count would exceed that of linhas.
    WriteFileBytes(log, "antigo\n");
    TStringList linhas;
    std::string erro;
    ASSERT_TRUE(FazerBackup(*banco, pasta + "/b.fbk", linhas, log, "SYSDBA", "masterkey", 4096, false, &erro)) << erro;
    EXPECT_TRUE(FileExists(pasta + "/b.fbk"));
    TStringList salvo;
    salvo.LoadFromFile(log);
    EXPECT_EQ(salvo.Count(), linhas.Count());
    EXPECT_NE(salvo[0], "antigo");
}

TEST_F(Backup, ABackupTakesItsNameOnlyWhenCompleteAndClearsWhatAnInterruptedOneLeft) {
    ForceDirectories(pasta);
    const std::string estacao = os::ComputerName();
    // A process that has ended, one that runs (this one) and another station.
    const pid_t filho = ::fork();
    // The child leaves through _exit so that it runs none of the test program's exit handlers. The
    // wait that follows reaps it: an unreaped child still holds its process number and would look
    // alive to the clean-up.
    if (filho == 0) ::_exit(0);
    ::waitpid(filho, nullptr, 0);
    // With station PC1 and child 4321 this is "b.fbk.PC1-4321.parcial": the station tells whose
    // file it is, the process number whether its writer still runs.
    const std::string morto = pasta + "/b.fbk." + estacao + "-" + std::to_string(filho) + ".parcial";
    const std::string vivo = pasta + "/a.fbk." + estacao + "-" + std::to_string(::getpid()) + ".parcial";
    // A process number means something on its own station alone, so this file must stay whatever
    // process 1 is here.
    const std::string outra = pasta + "/b.fbk.OUTRAESTACAO-1.parcial";
    // As a backup names its file now: with a part no other account foresees.
    const std::string mortoAleatorio =
        pasta + "/c.fbk." + estacao + "-" + std::to_string(filho) + "-0123456789ABCDEF.parcial";
    const std::string vivoAleatorio =
        pasta + "/c.fbk." + estacao + "-" + std::to_string(::getpid()) + "-FEDCBA9876543210.parcial";
    for (const auto& f : {morto, vivo, outra, mortoAleatorio, vivoAleatorio}) WriteFileBytes(f, "metade de um backup");
    TStringList linhas;
    std::string erro;
    ASSERT_TRUE(FazerBackup(*banco, pasta + "/b.fbk", linhas, "", "SYSDBA", "masterkey", 4096, false, &erro)) << erro;
    // The planted leftovers hold 19 bytes, so the size shows that real backup data reached the
    // final name.
    EXPECT_GT(FileSize(pasta + "/b.fbk"), 1000);
    EXPECT_FALSE(FileExists(morto)) << "left by a process that ended";
    EXPECT_FALSE(FileExists(mortoAleatorio)) << "left by a process that ended";
    EXPECT_TRUE(FileExists(vivo)) << "a backup still being written";
    EXPECT_TRUE(FileExists(vivoAleatorio)) << "a backup still being written";
    EXPECT_TRUE(FileExists(outra)) << "another station's";
    // The pattern takes in both the dead leftover of b.fbk and the partial file of the run just
    // made; the two live files begin with "a.fbk" and "c.fbk" and do not match.
    EXPECT_EQ(FindFiles(pasta, "b.fbk." + estacao + "*").size(), 0u) << "nothing of this backup is left";
    // A server elsewhere writes the final name in its own folders.
    EXPECT_TRUE(ServidorNestaMaquina(""));
    EXPECT_TRUE(ServidorNestaMaquina("localhost/3051"));
    EXPECT_TRUE(ServidorNestaMaquina("127.0.0.1"));
    // This address belongs to a range reserved for documentation, so no test machine should have
    // it as its own.
    EXPECT_FALSE(ServidorNestaMaquina("192.0.2.1"));
}

// Only the file the service wrote passes for the backup: another account's
// file, one of another size, one that does not open as a backup, or a link,
// each put at the name, is refused naming the file (and its owner).
TEST_F(Backup, OnlyTheFileTheServiceWroteIsTakenForTheBackup) {
    ForceDirectories(pasta);
    const std::string fbk = pasta + "/b.fbk";
    TStringList linhas;
    std::string erro;
    ASSERT_TRUE(FazerBackup(*banco, fbk, linhas, "", "SYSDBA", "masterkey", 4096, false, &erro)) << erro;
    // linhas must come from the same run as the file, since the size the service reported is read
    // from it.
    EXPECT_EQ(ConferirBackupGravado(fbk, *banco, linhas), "");
    const std::string bytes = ReadFileBytes(fbk);
    // One way of putting a wrong file at a name, with the part of the refusal that shows which
    // check caught it.
    struct TCaso {
        const char* nome;
        std::function<void(const std::string&)> plantar;
        const char* recusa;
    };
    // Each case breaks one thing. One extra byte changes the size; swapping the first two bytes
    // keeps the size, so the opening check has to catch it; the link leads to the genuine backup,
    // so what it points to would pass.
    std::vector<TCaso> casos = {
        {"maior", [&](const std::string& f) { WriteFileBytes(f, bytes + "x"); }, "e o servidor informou"},
        {"outro começo", [&](const std::string& f) { WriteFileBytes(f, "PK" + bytes.substr(2)); },
         "não começa como um backup do Firebird"},
        {"link", [&](const std::string& f) { (void)::symlink(fbk.c_str(), f.c_str()); }, "não é o arquivo que o servidor gravou"},
    };
    // Giving a file to another account takes root, so this case is added just for such runs.
    if (::geteuid() == 0)
        casos.push_back({"de outra conta", [&](const std::string& f) {
                             // The content is the genuine backup's, which leaves the owner as the
                             // difference to be found. The group argument of -1 keeps the group as
                             // it is.
                             WriteFileBytes(f, bytes);
                             ASSERT_EQ(::chown(f.c_str(), 65534, static_cast<gid_t>(-1)), 0);
                         },
                         "o arquivo é da conta nobody"});
    // All cases share one name, so it has to be removed after each: symlink fails on a name that
    // exists, and its result is ignored here, while a write after the link case could go through
    // it into the genuine backup.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string f = pasta + "/plantado.fbk";
        c.plantar(f);
        const std::string recusa = ConferirBackupGravado(f, *banco, linhas);
        EXPECT_NE(recusa.find("O backup " + f + " não é "), std::string::npos) << recusa;
        EXPECT_NE(recusa.find(c.recusa), std::string::npos) << recusa;
        ::unlink(f.c_str());
    }
}

// Another account renaming its own file over the backup's name after the
// check (a group folder without the sticky bit): what is zipped is the file
// the run checked and holds open, and the name is refused naming that
// account, as is a zip name it took.
TEST_F(Backup, ASwappedNameIsRefusedNamingItsAccountAndTheCheckedFileIsWhatIsZipped) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's file is made by root";
    ForceDirectories(pasta);
    const std::string fbk = pasta + "/troca.fbk";
    TStringList linhas;
    std::string erro;
    ASSERT_TRUE(FazerBackup(*banco, fbk, linhas, "", "SYSDBA", "masterkey", 4096, false, &erro)) << erro;
    const std::string bytes = ReadFileBytes(fbk);
    std::string recusa;
    // The descriptor stays on the checked file even after a rename gives its name to another one;
    // the rest of the test relies on that.
    const int fd = AbrirBackupGravado(fbk, *banco, linhas, recusa);
    ASSERT_GE(fd, 0) << recusa;
    EXPECT_EQ(ConferirMesmoArquivo(fbk, fd), "");
    // Hers, made to look as the backup (its size, its first bytes), renamed
    // over the name.
    auto trocar = [&](const std::string& nome) {
        // The file is made anew on each call, because the rename at the end takes it away; trocar
        // runs once for the backup and once for the zip.
        const std::string dela = pasta + "/.dela";
        // For a backup of 5000 bytes this gives its 3 first bytes and 4997 times 'x': size and
        // opening agree, the content does not.
        WriteFileBytes(dela, std::string(bytes.size(), 'x').replace(0, 3, bytes.substr(0, 3)));
        ASSERT_EQ(::chown(dela.c_str(), 65534, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::rename(dela.c_str(), nome.c_str()), 0);
    };
    trocar(fbk);
    EXPECT_EQ(ConferirMesmoArquivo(fbk, fd),
              "O backup " + fbk + " não é o que este backup gravou: o arquivo é da conta nobody, que o pôs no lugar do "
                                  "backup; nada foi registrado.");
    // Starts at -1 so that the check after the call proves a descriptor was handed back. The test
    // then owns it and closes it.
    int fdZip = -1;
    // By now the name holds the other account's file, so the right bytes can come from fd alone.
    const std::string zip = CompactarBackup(fbk, fd, &fdZip);
    ASSERT_GE(fdZip, 0);
    const std::string extraido = pasta + "/extraido";
    ZipExtractAll(zip, extraido);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary backups.
    EXPECT_TRUE(ReadFileBytes(extraido + "/troca.fbk") == bytes) << "the zip holds the other account's file";
    EXPECT_EQ(ConferirMesmoArquivo(zip, fdZip), "");
    trocar(zip);
    EXPECT_NE(ConferirMesmoArquivo(zip, fdZip).find("é da conta nobody"), std::string::npos);
    ::close(fdZip);
    ::close(fd);
}

TEST_F(Backup, FazerBackupFailsOnTheServicesOwnErrorAndSaysSo) {
    // The answer No declines to see the log, so no viewer is asked for.
    dialogs->ExpectMessage("Ocorreu um erro na execução da cópia. Deseja ver o arquivo de log?", ui::mrNo,
                           ui::mtError);
    TStringList linhas;
    std::string erro;
    EXPECT_FALSE(FazerBackup(raiz + "/nao_existe.fdb", raiz + "/x.fbk", linhas, raiz + "/x.log", "SYSDBA",
                             "masterkey", 4096, true, &erro));
    EXPECT_NE(erro.find("nao_existe.fdb"), std::string::npos) << erro;
    EXPECT_TRUE(FileExists(raiz + "/x.log")) << "the reason stays in the log";
    EXPECT_FALSE(FileExists(raiz + "/x.fbk"));
    // The search covers partial files of any name in raiz, the folder the backup was to be written
    // to.
    EXPECT_TRUE(FindFiles(raiz, "*.parcial").empty()) << "a failed backup leaves nothing";
    // No services manager to talk to: the preparation failed.
    dialogs->ExpectMessage("Ocorreu um erro na preparação para a cópia.", ui::mrOk, ui::mtError);
    linhas.Clear();
    // Nothing is expected to listen on port 1, so the connection fails before a backup starts and
    // the other message appears. erro is left out here, which its null default allows.
    EXPECT_FALSE(FazerBackup("127.0.0.1/1:/x.fdb", raiz + "/y.fbk", linhas, "", "SYSDBA", "masterkey", 4096, true));
}

TEST_F(Backup, EnviarLogBackupPostsTheFormAndSwallowsFailures) {
    // One-digit month, day, hour and minute show the zero padding in the posted form: 2024-03-01
    // and 08:09:10.
    const TDateTime quando = EncodeDateTime(2024, 3, 1, 8, 9, 10, 0);
    EXPECT_TRUE(EnviarLogBackup("12.345.678/0001-95", "QUARV", "/cópias/", quando, true));
    const auto r = Relatos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Cabecalho("Content-Type"), "application/x-www-form-urlencoded");
    // The CNPJ is reduced to its 14 digits, the colons of the hour become %3A, and the accented
    // letter of the folder is sent as its two UTF-8 bytes, %C3%B3.
    EXPECT_EQ(r[0].Corpo,
              "NOME_SISTEMA=QUARV&CNPJ=12345678000195&DATA=2024-03-01&HORA=08%3A09%3A10&SUCESSO=1"
              "&DIR_DESTINO=%2Fc%C3%B3pias%2F&DROPBOX=0");
    // Pointing the service at a port where nothing should listen makes the post fail; the result
    // is then false and no exception.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("ServicosWeb", "Endereco", "https://127.0.0.1:1");
    EXPECT_FALSE(EnviarLogBackup("1", "QUARV", "/x/", quando, false));
}

TEST_F(Backup, AutomaticBackupRotatesGenerationsAndReportsEachOutcome) {
    Configurar(3, false);
    TDateTime agora = EncodeDateTime(2025, 1, 13, 9, 30, 0, 0);   // a Monday
    // With 3 generations kept, the runs of 09:30, 10:30 and 11:30 fill slots 1 to 3, and the one
    // of 12:30 comes back to slot 1 and replaces the first. A TDateTime counts days, so 1.0 / 24
    // is one hour.
    for (int i = 0; i < 4; ++i) {
        dialogs->ExpectMessage("Backup concluído com sucesso", ui::mrOk, ui::mtInformation);
        ASSERT_TRUE(BackupAutomatico(Banco(), 0, false, agora));
        agora += 1.0 / 24;
    }
    EXPECT_FALSE(FileExists(pasta + "/empresa_seg_130125_09h30m.fbk")) << "the fourth removed the first";
    EXPECT_FALSE(FileExists(pasta + "/empresa_seg_130125_09h30m.log"));
    EXPECT_EQ(FindFiles(pasta, "*.fbk").size(), 3u);
    const TIniFile usuario(ArquivoIniUsuario());
    // Slot 1 again after four runs: the number wraps past 3 and does not go on to 4.
    EXPECT_EQ(usuario.ReadInteger("empresa", "NumUltimaCopia", 0), 1);
    EXPECT_EQ(usuario.ReadString("empresa", "CaminhoCopia1", ""), pasta + "/empresa_seg_130125_12h30m.fbk");
    const auto r = Relatos();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3].Parametro("SUCESSO"), "1");
    EXPECT_EQ(r[3].Parametro("DIR_DESTINO"), pasta + "/");
}

TEST_F(Backup, AutomaticBackupIsDueOnlyByItsSettingsAndZips) {
    Configurar(2, true);
    const TDateTime agora = EncodeDateTime(2025, 1, 13, 9, 30, 0, 0);
    // The third argument true makes the call obey the settings; the rotation test passes false and
    // runs with "Ativar" unset.
    EXPECT_FALSE(BackupAutomatico(Banco(), 0, true, agora)) << "automatic backup off";
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteBool("Backup.empresa", "Ativar", true);
    EXPECT_FALSE(BackupAutomatico(Banco(), 1, true, agora)) << "set for the start only";
    dialogs->ExpectMessage("Backup concluído com sucesso", ui::mrOk);
    EXPECT_TRUE(BackupAutomatico(Banco(), 0, true, agora));
    // Five hours after the backup just made, which the default interval still covers. No dialog is
    // scripted, as the refusal is silent.
    EXPECT_FALSE(BackupAutomatico(Banco(), 0, true, agora + 5.0 / 24)) << "within the interval";
    const std::string zip = TIniFile(ArquivoIniUsuario()).ReadString("empresa", "CaminhoCopia1", "");
    EXPECT_EQ(ExtractFileExt(zip), ".zip");
    EXPECT_EQ(ZipList(zip).size(), 1u);
    // Once zipped, the ".fbk" is gone and the slot names the ".zip"; the log stays beside it.
    EXPECT_TRUE(FindFiles(pasta, "*.fbk").empty());
    EXPECT_EQ(FindFiles(pasta, "*.log").size(), 1u);
}

TEST_F(Backup, AFailedAutomaticBackupIsReportedAndRecordsNothing) {
    Configurar(3, false);
    dialogs->ExpectMessage("Ocorreu um erro na execução da cópia.", ui::mrNo);
    // The destination is fine and the database is missing, so the failure comes from the backup
    // itself and still has to reach the service.
    EXPECT_FALSE(BackupAutomatico(Banco(raiz + "/nao_existe.fdb"), 0, false, Now()));
    const auto r = Relatos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Parametro("SUCESSO"), "0");
    EXPECT_FALSE(TIniFile(ArquivoIniUsuario()).ValueExists("empresa", "NumUltimaCopia"));
}

// A backup that cannot be made where the settings say (a folder out of
// reach, its log that cannot be written), at the start or at the end: the
// user is told, the log says it, the service hears of the failure, nothing
// is recorded, and the caller goes on (nothing is raised).
TEST_F(Backup, AnUnreachableDestinationIsToldLoggedAndReportedAtEitherMoment) {
    // The moment is fixed because the log's name is built from it: this Friday at 15:56 gives
    // "sex_010127_15h56m", the name the folder below occupies.
    const TDateTime agora = EncodeDateTime(2027, 1, 1, 15, 56, 0, 0);   // a Friday
    // A plain file stands in the middle of the path, so creating a folder under it fails even for
    // root, whom permissions would not stop.
    WriteFileBytes(raiz + "/unidade", "um arquivo onde a unidade deveria estar");
    ForceDirectories(raiz + "/semlog");
    // The log's name taken by a folder: it cannot be created.
    ForceDirectories(raiz + "/semlog/empresa_sex_010127_15h56m.log");
    struct Caso {
        const char* pasta;
        const char* erro;
    } const casos[] = {
        {"/unidade/copias", "Não foi possível criar a pasta de destino do backup"},
        {"/semlog", "Não foi possível gravar o arquivo"},
    };
    int relatos = 0;
    for (const Caso& c : casos) {
        for (int momento : {0, 1}) {
            SCOPED_TRACE(std::string(c.pasta) + " " + std::to_string(momento));
            quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
            comum.WriteBool("Backup.empresa", "Ativar", true);
            // With 2 both moments, 0 and 1, get as far as the backup; with the setting absent,
            // moment 1 is turned down earlier.
            comum.WriteInteger("Backup.empresa", "TipoVerificacao", 2);
            comum.WriteString("Backup.empresa", "DiretorioDestino", raiz + c.pasta);
            // comum is still alive when BackupAutomatico runs, so the settings are written out
            // here first.
            comum.UpdateFile();
            dialogs->ExpectMessage("Não foi possível fazer o backup da base de dados.", ui::mrOk, ui::mtError);
            // Starts as true so that a call that raised, and so assigned nothing, also fails the
            // check below.
            bool feito = true;
            EXPECT_NO_THROW(feito = BackupAutomatico(Banco(), momento, true, agora));
            EXPECT_FALSE(feito);
            EXPECT_NE(dialogs->Shown().back().Text.find(c.erro), std::string::npos) << dialogs->Shown().back().Text;
            const std::string log = ReadFileBytes(ArquivoLog({}, Now()));
            EXPECT_NE(log.find("[E] BackupAutomatico [" + raiz + c.pasta), std::string::npos) << log;
            const auto r = Relatos();
            ASSERT_EQ(r.size(), static_cast<size_t>(++relatos));
            EXPECT_EQ(r.back().Parametro("SUCESSO"), "0");
            // With no time recorded, the failed try does not count as a backup done, and the next
            // moment is attempted again.
            EXPECT_FALSE(TIniFile(ArquivoIniUsuario()).ValueExists("empresa", "UltimoBackupAuto"));
        }
    }
}

TEST_F(Backup, CopyWalkEndsWhenTheStoredSlotLiesBeyondTheKeptCount) {
    Configurar(2, false);
    ForceDirectories(pasta);
    TIniFile usuario(ArquivoIniUsuario());
    // Slots 3 and 4 are left empty and 5 lies above the 2 kept, as when the kept count was lowered
    // later. A walk that waited to meet its starting slot again within 1 to 2 would not end.
    for (int slot : {1, 2, 5}) {
        const std::string f = pasta + "/g" + IntToStr(slot) + ".fbk";
        WriteFileBytes(f, "x");
        usuario.WriteString("empresa", "CaminhoCopia" + IntToStr(slot), f);
    }
    usuario.WriteInteger("empresa", "NumUltimaCopia", 5);
    const std::string destino = raiz + "/externo";
    ForceDirectories(destino);
    dialogs->ExpectMessage("A unidade de origem e destino devem ser diferentes", ui::mrOk, ui::mtWarning);
    // destino lies under raiz like the backups, hence on the same drive. The message must name
    // g5.fbk, which shows that the walk did visit the recorded slot.
    EXPECT_EQ(CopiarBackups("empresa", destino), 0) << "same drive: nothing copied";
    const std::string errosMsg = dialogs->Shown().back().Text;
    EXPECT_NE(errosMsg.find("g5.fbk"), std::string::npos);
    EXPECT_NE(errosMsg.find("0 backups copiados."), std::string::npos);
}

TEST_F(Backup, CopyToAnotherDriveAndItsErrors) {
    EXPECT_THROW(CopiarBackups("empresa", "  "), rtl::Exception);
    // An empty list of copies raises; it is not reported as 0 copied.
    EXPECT_THROW(CopiarBackups("empresa", raiz), rtl::Exception) << "no backup recorded";
    // A folder in shared memory is normally on another file system than the temporary one, which
    // the copy demands. It lies outside raiz, so the test deletes it itself.
    const std::string externo = CreateTempDir("/dev/shm", "quarv-copia");
    if (externo.empty()) GTEST_SKIP() << "no second file system";
    Configurar(3, false);
    ForceDirectories(pasta);
    TIniFile usuario(ArquivoIniUsuario());
    WriteFileBytes(pasta + "/a.fbk", "backup");
    // "NumUltimaCopia" is not written, yet the copy in slot 1 must still be found.
    usuario.WriteString("empresa", "CaminhoCopia1", pasta + "/a.fbk");
    dialogs->ExpectMessage("Cópia dos backups efetuada com sucesso.", ui::mrOk, ui::mtInformation);
    EXPECT_EQ(CopiarBackups("empresa", externo), 1);
    EXPECT_EQ(ReadFileBytes(externo + "/a.fbk"), "backup");
    DeleteTree(externo);
}

TEST_F(Backup, CopyWalksTheSlotsKeptByTheChosenBasesSettings) {
    const std::string externo = CreateTempDir("/dev/shm", "quarv-copia");
    if (externo.empty()) GTEST_SKIP() << "no second file system";
    Configurar(2, false);
    // The two sections disagree on purpose, 2 against 4: all four files are copied only if the
    // count comes from the section of the third argument. The paths still come from "empresa" in
    // the user's settings.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteInteger("Backup.Loja Centro", "Manter", 4);
    ForceDirectories(pasta);
    TIniFile usuario(ArquivoIniUsuario());
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string f = pasta + "/g" + IntToStr(slot) + ".fbk";
        WriteFileBytes(f, "x");
        usuario.WriteString("empresa", "CaminhoCopia" + IntToStr(slot), f);
    }
    usuario.WriteInteger("empresa", "NumUltimaCopia", 1);
    dialogs->ExpectMessage("4 backups copiados.", ui::mrOk, ui::mtInformation);
    EXPECT_EQ(CopiarBackups("empresa", externo, "Loja Centro"), 4);
    DeleteTree(externo);
}

}  // namespace
