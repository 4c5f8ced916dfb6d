/*
 * Checks folder resolution, private temporary folders, the running program's name and the version
 * block against real files and processes. The folder tests steer the code through environment
 * variables pointing below the fixture's own folder, and clear those that would win over the
 * source under test. Two tests fork: one to obtain the number of a process that has ended, the
 * other to run a copy of this very program.
 */
#include "platform/os/Folders.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/Version.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace os;

namespace {

class Folders : public rtl::test::TempFolderTest {};

TEST_F(Folders, EnvironmentOverridesEachFolder) {
    const std::pair<TSpecialFolder, const char*> cases[] = {
        {TSpecialFolder::UserConfig, "QUARV_USER_DIR"},      {TSpecialFolder::UserData, "QUARV_USER_DATA_DIR"},
        {TSpecialFolder::MachineConfig, "QUARV_MACHINE_DIR"}, {TSpecialFolder::Temp, "QUARV_TEMP_DIR"},
        {TSpecialFolder::Program, "QUARV_PROGRAM_DIR"},      {TSpecialFolder::Documents, "QUARV_DOCUMENTS_DIR"},
        {TSpecialFolder::Runtime, "QUARV_RUNTIME_DIR"},
    };
    for (auto [folder, variable] : cases) {
        // The trailing slash is deliberate: the expected results lack it, so stripping is tested
        // along with the override.
        std::string value = dir_ + "/" + variable + "/";
        SetEnv(variable, value.c_str());
        EXPECT_EQ(GetSpecialFolder(folder), dir_ + "/" + variable) << variable;
        // Asking without create must leave the disk untouched; only the second call makes the
        // folder.
        EXPECT_FALSE(rtl::DirectoryExists(value));
        EXPECT_EQ(GetSpecialFolder(folder, true), dir_ + "/" + variable);
        EXPECT_TRUE(rtl::DirectoryExists(value));
    }
}

TEST_F(Folders, XdgDefaults) {
    // Each of these wins over the default it covers, so a value left over from the user's session
    // would hide what is tested here.
    for (const char* v : {"QUARV_USER_DIR", "QUARV_USER_DATA_DIR", "QUARV_MACHINE_DIR", "QUARV_TEMP_DIR",
                          "QUARV_PROGRAM_DIR", "QUARV_DOCUMENTS_DIR", "XDG_DOCUMENTS_DIR"})
        SetEnv(v, nullptr);
    SetEnv("HOME", dir_.c_str());
    SetEnv("XDG_CONFIG_HOME", nullptr);
    SetEnv("XDG_DATA_HOME", "/dados/xdg");
    SetEnv("TMPDIR", "/var/tmp/");
    SetEnv("XDG_CONFIG_DIRS", nullptr);
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::UserConfig), dir_ + "/.config");
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::UserData), "/dados/xdg");
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::MachineConfig), "/etc/xdg");
    SetEnv("XDG_CONFIG_DIRS", "/opt/conf:/etc/xdg");
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::MachineConfig), "/opt/conf");
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::Temp), "/var/tmp");
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::Home), dir_);
    // No user-dirs.dirs exists under this home yet, so the failed read falls back to the home
    // folder; writing the file below changes the answer.
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::Documents), dir_);
    rtl::ForceDirectories(dir_ + "/.config");
    rtl::WriteFileBytes(dir_ + "/.config/user-dirs.dirs", "# x\nXDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::Documents), dir_ + "/Documentos");

    std::string exe = ProgramFileName();
    // The name of the built test program is fixed here and in the Version test, so renaming the
    // target means changing both.
    EXPECT_EQ(rtl::ExtractFileName(exe), "quarv_os_test");
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::Program), rtl::ExtractFileDir(exe));
}

TEST_F(Folders, PrivateRuntimeFolderUnderTemp) {
    SetEnv("QUARV_RUNTIME_DIR", nullptr);
    SetEnv("XDG_RUNTIME_DIR", nullptr);
    SetEnv("TMPDIR", dir_.c_str());
    std::string expected = dir_ + "/quarv-" + std::to_string(::getuid());
    // The folder is made by this call although create is false: the fallback under the temporary
    // folder creates it before checking it.
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::Runtime), expected);
    struct stat st {};
    ASSERT_EQ(::stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Opened to others (as someone else's folder would be): refused.
    ::chmod(expected.c_str(), 0777);
    // mkdir now finds the folder in place and the rights decide: 0777 & 077 is not zero, so it
    // throws.
    EXPECT_THROW(GetSpecialFolder(TSpecialFolder::Runtime), EOSError);
    ::rmdir(expected.c_str());
    // The link leads to a folder that is the user's own, so only a check of the link itself can
    // refuse it.
    ASSERT_EQ(::symlink(dir_.c_str(), expected.c_str()), 0);
    EXPECT_THROW(GetSpecialFolder(TSpecialFolder::Runtime), EOSError);
}

// Files with clients' data go to a folder of the process's own in the
// user's private runtime folder, gone with its scope; what a killed run
// left there (its process gone) goes at the next, a living one's stays.
TEST_F(Folders, PrivateTempFolderOfTheProcessAndWhatAKilledRunLeft) {
    SetEnv("QUARV_RUNTIME_DIR", nullptr);
    SetEnv("XDG_RUNTIME_DIR", (dir_ + "/execucao").c_str());
    // The child exits at once and is waited for, which frees its number. Without the wait it would
    // remain as a zombie, kill with signal 0 would still find it, and its folder would count as a
    // living one's.
    const pid_t morto = ::fork();
    if (morto == 0) ::_exit(0);
    ASSERT_GT(morto, 0);
    ::waitpid(morto, nullptr, 0);
    const std::string sobra = dir_ + "/execucao/temp-contador-" + std::to_string(morto) + "-AbC123";
    // Process 1 runs for as long as the system does. The probe succeeds for root and gives EPERM
    // for an ordinary user, and both must keep the folder.
    const std::string viva = dir_ + "/execucao/temp-contador-1-XyZ789";
    for (const std::string& p : {sobra, viva}) {
        ASSERT_TRUE(rtl::ForceDirectories(p));
        // A file inside makes sure that the removal takes a folder that is not empty.
        rtl::WriteFileBytes(p + "/DFeXML_11222333000181_20240101_20240131.zip", "clientes");
    }
    std::string pasta;
    {
        TPrivateTempFolder t("contador");
        // The constructor only stores the prefix; this first use makes the folder and clears the
        // leftovers, so the checks on both old folders come after it.
        const std::string arquivo = t.File("DFeXML.zip");
        pasta = rtl::ExtractFileDir(arquivo);
        EXPECT_EQ(rtl::ExtractFileDir(pasta), dir_ + "/execucao");
        // rfind with position 0 matches only at the start of the name; the six random characters
        // after the last hyphen are left out of the comparison.
        EXPECT_EQ(rtl::ExtractFileName(pasta).rfind("temp-contador-" + std::to_string(::getpid()) + "-", 0), 0u);
        struct stat st {};
        ASSERT_EQ(::stat(pasta.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_FALSE(rtl::DirectoryExists(sobra)) << "what the killed run left is still there";
        EXPECT_TRUE(rtl::DirectoryExists(viva)) << "a running process's folder was taken";
        rtl::WriteFileBytes(arquivo, "x");
    }
    EXPECT_FALSE(rtl::DirectoryExists(pasta));
}

// A program whose file an update replaced while it runs keeps its name (its
// settings and logs are found under it): run on a copy that deletes itself.
TEST_F(Folders, ProgramFileNameOnceItsFileIsReplaced) {
    // The variable tells the two runs of this test apart: the copy started below finds it set,
    // does its checks and returns, while the first run goes on to make that copy.
    if (const char* copia = std::getenv("QUARV_TESTE_PROGRAMA_APAGADO")) {
        ASSERT_EQ(ProgramFileName(), copia);
        ASSERT_EQ(::unlink(copia), 0);
        // After the unlink the kernel's link text ends in " (deleted)"; the name must come back
        // without it.
        EXPECT_EQ(ProgramFileName(), copia);
        return;
    }
    const std::string copia = dir_ + "/QUARVERP";
    // The copy is what gets deleted, so the test program itself stays in place for the tests that
    // follow.
    rtl::WriteFileBytes(copia, rtl::ReadFileBytes(ProgramFileName()));
    ASSERT_EQ(::chmod(copia.c_str(), 0755), 0);
    // The child replaces itself with the copy, limited to this one test by the filter. If execl
    // fails it leaves with 127, which the parent sees as a failed run.
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::setenv("QUARV_TESTE_PROGRAMA_APAGADO", copia.c_str(), 1);
        ::execl(copia.c_str(), copia.c_str(), "--gtest_filter=Folders.ProgramFileNameOnceItsFileIsReplaced",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(filho, 0);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    // Checks that fail inside the copy reach this run only through its exit status, which
    // GoogleTest makes non-zero on a failure.
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the copy's run failed: " << estado;
}

TEST(Version, FromTheBuild) {
    TVersionInfo v = GetVersionInfo();
    EXPECT_FALSE(ProgramVersion().empty());
    EXPECT_TRUE(v.Text.starts_with(std::to_string(v.Major) + "."));
    EXPECT_TRUE(v.Text.ends_with("." + ProgramBuild())) << v.Text;
    // The text begins with the program version and ends with the build, so the two can be checked
    // without fixing any number here.
    EXPECT_EQ(v.Text.substr(0, ProgramVersion().size()), ProgramVersion());
    EXPECT_EQ(VersionValue("FileVersion"), v.Text);
    EXPECT_EQ(VersionValue("ProductVersion"), v.ProductText);
    EXPECT_EQ(VersionValue("OriginalFilename"), "quarv_os_test");
    EXPECT_EQ(VersionValue("ProductName"), "");
    SetVersionValue("ProductName", "QUARV");
    EXPECT_EQ(VersionValue("ProductName"), "QUARV");
    SetVersionValue("OriginalFilename", "outro");
    EXPECT_EQ(VersionValue("OriginalFilename"), "outro");
    // An empty value takes the override away: ProductName is empty again and OriginalFilename goes
    // back to the program's own name. It also leaves these values as they were for later tests in
    // the same process.
    SetVersionValue("ProductName", "");
    SetVersionValue("OriginalFilename", "");
    EXPECT_EQ(VersionValue("ProductName"), "");
    EXPECT_EQ(VersionValue("OriginalFilename"), "quarv_os_test");
    EXPECT_EQ(v.ProductText, std::to_string(v.Major) + "." + std::to_string(v.Minor));
}

TEST_F(Folders, VersionOfAnotherProgramFile) {
    // This test program carries the block like every program.
    TVersionInfo v = GetVersionInfo();
    EXPECT_EQ(FileVersionValue(ProgramFileName(), "FileVersion"), v.Text);
    EXPECT_EQ(FileVersionValue(ProgramFileName(), "ProductVersion"), v.ProductText);
    EXPECT_EQ(FileVersionValue(ProgramFileName(), "CompanyName"), "");
    // A block cut between two reads of the file is still found.
    // (built in pieces, so that this program does not carry a second block)
    std::string block = std::string("QUARV_VERSION_") + "BLOCK:" + "FileVersion=" + "2.1.0.7;ProductVersion=2.1;";
    block += '\0';
    // The padding is 65526 bytes, so the first ten characters of the marker, "QUARV_VERS", lie
    // before offset 65536 and the rest after it.
    std::string padding(65536 - 10, 'x');
    rtl::WriteFileBytes(Path("novo"), padding + block);
    EXPECT_EQ(FileVersionValue(Path("novo"), "FileVersion"), "2.1.0.7");
    EXPECT_EQ(FileVersionValue(Path("novo"), "ProductVersion"), "2.1");
    // The 32 characters kept are the 20 of the marker and the 12 of "FileVersion=", so the block
    // breaks off before any value or closing zero, and the answer must be empty.
    rtl::WriteFileBytes(Path("sem"), block.substr(0, 32));
    EXPECT_EQ(FileVersionValue(Path("sem"), "FileVersion"), "");
    // This file was never written: a missing file gives an empty value, not an exception.
    EXPECT_EQ(FileVersionValue(Path("nada"), "FileVersion"), "");
}

}  // namespace
