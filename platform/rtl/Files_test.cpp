/*
 * Checks the path-text helpers against literal expected texts, then the drive mapping and the disk
 * routines through the fixtures built on TempFolderTest, whose dir_ and Path give the place where
 * files are made. Disk tests mostly write with one routine and read back with another, and ask the
 * kernel directly (stat, lstat, statx) where the routines could hide a detail such as a link, a
 * mode or a nanosecond part. The environment, the time zone and the drive settings outlive a
 * single call, so the steps that set and clear them depend on their order. Within a test, later
 * expectations often rely on the files and contents left by earlier ones.
 */
#include "platform/rtl/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

#include "platform/rtl/TempFolderTest.h"

using namespace rtl;

namespace {

// One row of the table below: a path and the exact text that each of the four Extract helpers must
// return for it.
struct PathCase {
    const char* path;
    const char* name;
    const char* filePath;
    const char* dir;
    const char* ext;
};

TEST(PathText, SplitsOnBothSeparators) {
    // The rows cover the edges: a bare "C:" ends the folder part just as a separator does, a root
    // keeps its separator in the dir column, only the last dot starts an extension, and a dot in a
    // folder name ("pasta.d") starts none.
    const PathCase cases[] = {
        {"C:\\Sistema\\Log\\erro.txt", "erro.txt", "C:\\Sistema\\Log\\", "C:\\Sistema\\Log", ".txt"},
        {"/var/quarv/log/erro.txt", "erro.txt", "/var/quarv/log/", "/var/quarv/log", ".txt"},
        {"..\\Relatorios/nota.fr3", "nota.fr3", "..\\Relatorios/", "..\\Relatorios", ".fr3"},
        {"C:x.ini", "x.ini", "C:", "C:", ".ini"},
        {"C:\\", "", "C:\\", "C:\\", ""},
        {"/", "", "/", "/", ""},
        {"arquivo", "arquivo", "", "", ""},
        {"pasta.d\\arquivo", "arquivo", "pasta.d\\", "pasta.d", ""},
        {"copia.tar.gz", "copia.tar.gz", "", "", ".gz"},
        {"a/b/", "", "a/b/", "a/b", ""},
    };
    for (const auto& c : cases) {
        // Adds the path to any failure message of this round, since the four expectations read the
        // same for every row.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
        EXPECT_EQ(ExtractFileDir(c.path), c.dir);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    }
}

TEST(PathText, ChangeExtAndDelimiters) {
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\nota.xml", ".pdf"), "C:\\a.b\\nota.pdf");
    // The name has no dot, so the extension is appended; searching the whole text for a dot would
    // cut at the folder "a.b" and give "C:\a.pdf".
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\nota", ".pdf"), "C:\\a.b\\nota.pdf");
    EXPECT_EQ(ChangeFileExt("nota.xml", ""), "nota");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\Sistema"), "C:\\Sistema\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/quarv"), "/opt/quarv/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\Sistema\\"), "C:\\Sistema\\");
    // With no separator in the text to imitate, the native '/' is added.
    EXPECT_EQ(IncludeTrailingPathDelimiter("dados"), "dados/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\Sistema\\"), "C:\\Sistema");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/opt/quarv/"), "/opt/quarv");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(PathCombine("/a/", "/b"), "/a/b");
    EXPECT_EQ(PathCombine("C:\\x", "y"), "C:\\x/y");
}

class NativePath : public test::TempFolderTest {};

TEST_F(NativePath, MapsDrivesAndSeparators) {
    SetDriveRoot("/srv/drives");
    SetEnv("QUARV_DRIVE_F", "/media/pendrive");
    // Set with a lower-case letter and a trailing separator, yet "E:\x\y.txt" must give
    // "/mnt/e/x/y.txt": the letter's case does not matter and the separator is not doubled.
    SetDriveFolder('e', "/mnt/e/");
    EXPECT_EQ(ToNativePath("C:\\Sistema\\Log"), "/srv/drives/c/Sistema/Log");
    EXPECT_EQ(ToNativePath("c:/Sistema"), "/srv/drives/c/Sistema");
    EXPECT_EQ(ToNativePath("D:"), "/srv/drives/d");
    EXPECT_EQ(ToNativePath("D:\\"), "/srv/drives/d");
    EXPECT_EQ(ToNativePath("E:\\x\\y.txt"), "/mnt/e/x/y.txt");
    EXPECT_EQ(ToNativePath("F:\\backup"), "/media/pendrive/backup");
    EXPECT_EQ(ToNativePath("\\\\servidor\\dados\\a.fdb"), "/srv/drives/unc/servidor/dados/a.fdb");
    EXPECT_EQ(ToNativePath("..\\Relatorios\\nota.fr3"), "../Relatorios/nota.fr3");
    EXPECT_EQ(ToNativePath("/var/lib/quarv"), "/var/lib/quarv");
    EXPECT_EQ(ToNativePath("Cx:\\a"), "Cx:/a");   // not a drive
    // Removes the setting made above with 'e', so drive E falls back to the drive root and its
    // lower-case folder.
    SetDriveFolder('E', "");
    EXPECT_EQ(ToNativePath("E:\\x"), "/srv/drives/e/x");
    // The root set by the program comes before the environment, so it has to be cleared before
    // QUARV_DRIVE_ROOT can show an effect.
    SetDriveRoot("");
    SetEnv("QUARV_DRIVE_ROOT", "/r");
    EXPECT_EQ(ToNativePath("C:\\"), "/r/c");
    // QUARV_DRIVE_ROOT comes before XDG_DATA_HOME, so it is taken away before the next fallback is
    // tested.
    SetEnv("QUARV_DRIVE_ROOT", nullptr);
    SetEnv("XDG_DATA_HOME", "/home/u/.dados");
    EXPECT_EQ(DriveRoot(), "/home/u/.dados/quarv/drives");
}

TEST_F(NativePath, StoredWindowsPathsReachTheDisk) {
    // Drive C now lies in dir_/c, which lets the test write by the Windows text and read the same
    // file by its native path.
    SetDriveRoot(dir_);
    ASSERT_TRUE(ForceDirectories("C:\\Sistema\\Log"));
    EXPECT_TRUE(DirectoryExists(dir_ + "/c/Sistema/Log"));
    WriteFileBytes("C:\\Sistema\\Log\\erro.txt", "falha");
    EXPECT_EQ(ReadFileBytes(dir_ + "/c/Sistema/Log/erro.txt"), "falha");
    EXPECT_TRUE(FileExists("C:\\Sistema\\Log\\erro.txt"));
    // Clears the root so that later tests in this process do not map drives into this test's
    // folder.
    SetDriveRoot("");
}

TEST(PathText, ExpandFileName) {
    char buf[4096];
    std::string cwd = ::getcwd(buf, sizeof buf);
    EXPECT_EQ(ExpandFileName("/a/b/../c/./d"), "/a/c/d");
    // A ".." above the root has nothing to remove and is dropped, so the result stays "/x".
    EXPECT_EQ(ExpandFileName("/a/../../x"), "/x");
    // When the current folder is "/", an empty prefix is used, as "/" + "/arq.txt" would expect a
    // doubled separator.
    EXPECT_EQ(ExpandFileName("sub\\..\\arq.txt"), (cwd == "/" ? "" : cwd) + "/arq.txt");
    EXPECT_EQ(ExpandFileName("/a/b/"), "/a/b/");
}

TEST(PathText, Masks) {
    // Two rows need care in the matcher. In "açb.txt" the ç takes two bytes in UTF-8 but must
    // count as one character for "?". For "abcabc" with "*abc", the first "abc" leaves text over,
    // so the star has to take more and try again at the second one.
    struct {
        const char* name;
        const char* mask;
        bool ignoreCase;
        bool match;
    } cases[] = {
        {"NOTA.FR3", "*.fr3", true, true},     {"NOTA.FR3", "*.fr3", false, false},
        {"nota.fr3", "*.fr3", false, true},    {"semponto", "*.*", true, true},
        {"nota.fr3.bak", "*.fr3", true, false}, {"a1.txt", "a?.txt", true, true},
        {"açb.txt", "a?b.txt", true, true},     {"ab.txt", "a?b.txt", true, false},
        {"NFe123-nfe.xml", "NFe*-nfe.xml", true, true}, {"x", "", true, false},
        {"abcabc", "*abc", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask, c.ignoreCase), c.match) << c.name << " " << c.mask;
}

class DiskFiles : public test::TempFolderTest {};

TEST_F(DiskFiles, FoldersCreateAndRemove) {
    EXPECT_TRUE(ForceDirectories(Path("a/b/c/")));
    EXPECT_TRUE(DirectoryExists(Path("a/b/c")));
    EXPECT_FALSE(FileExists(Path("a/b/c")));
    EXPECT_FALSE(CreateDir(Path("a")));   // exists
    EXPECT_TRUE(CreateDir(Path("a/d")));
    WriteFileBytes(Path("a/b/c/x.txt"), "x");
    EXPECT_FALSE(RemoveDir(Path("a/b/c")));   // not empty
    EXPECT_FALSE(ForceDirectories(Path("a/b/c/x.txt/sub")));   // a file on the way
    EXPECT_FALSE(DeleteFile(Path("a/b")));                     // a folder
    EXPECT_TRUE(DeleteTree(Path("a")));
    EXPECT_FALSE(DirectoryExists(Path("a")));
}

TEST_F(DiskFiles, ReadWriteRenameCopy) {
    std::string a = Path("a.txt"), b = Path("b.txt");
    // The length is given because the text holds a zero byte: 7 + 2 + 7 + 1 + 3 = 20 bytes.
    // Without it the string would end at the zero, after 16, and the test would not show that
    // contents are handled as bytes.
    std::string data("linha 1\r\nlinha 2\0fim", 20);
    WriteFileBytes(a, data);
    EXPECT_EQ(ReadFileBytes(a), data);
    EXPECT_EQ(FileSize(a), 20);
    EXPECT_EQ(FileSize(Path("nada")), -1);

    ::chmod(a.c_str(), 0640);
    // A rename brings the new file's own mode with it, so the 0640 set just before survives only
    // if the write copies it to the temporary file.
    WriteFileBytes(a, "novo", true);
    EXPECT_EQ(ReadFileBytes(a), "novo");
    struct stat st {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);   // atomic write keeps the mode
    // Folders are listed too, so anything left beside a.txt would raise the count above 1.
    EXPECT_EQ(FindFiles(dir_, "*", {.Files = true, .Directories = true}).size(), 1u);   // no temp left

    // A link is written through, not replaced.
    ASSERT_EQ(::symlink(a.c_str(), Path("link.txt").c_str()), 0);
    WriteFileBytes(Path("link.txt"), "pelo link", true);
    EXPECT_EQ(ReadFileBytes(a), "pelo link");
    DeleteFile(Path("link.txt"));
    WriteFileBytes(a, "novo", true);

    EXPECT_TRUE(CopyFile(a, b, false));
    EXPECT_EQ(ReadFileBytes(b), "novo");
    // The source is changed first so that a copy made in spite of overwrite=false would show as
    // "outro" in b.
    WriteFileBytes(a, "outro");
    EXPECT_FALSE(CopyFile(a, b, false));
    EXPECT_EQ(ReadFileBytes(b), "novo");
    EXPECT_TRUE(CopyFile(a, b, true));
    EXPECT_EQ(ReadFileBytes(b), "outro");
    EXPECT_FALSE(CopyFile(Path("nada"), b));

    EXPECT_FALSE(RenameFile(a, b));   // target exists
    EXPECT_TRUE(DeleteFile(b));
    EXPECT_TRUE(RenameFile(a, b));
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(ReadFileBytes(b), "outro");
}

// Where other accounts write (the group's shared folder, the system's
// temporary folder) a file is made anew and renamed into place: a link
// another account left at its name is replaced, never followed, and a file
// it left there is never written into; in a folder of this account alone a
// link is still written through (above).
TEST_F(DiskFiles, AFolderOfOtherAccountsFollowsNoLinkAndTakesNoFileOfTheirs) {
    // The link target lies outside the shared folder; its contents must still be "do dono" after
    // each write aimed at a link.
    const std::string alvo = Path("privado.txt");
    WriteFileBytes(alvo, "do dono");
    ::chmod(alvo.c_str(), 0600);
    const std::string grupo = Path("grupo");
    ASSERT_EQ(::mkdir(grupo.c_str(), 0700), 0);
    EXPECT_FALSE(PastaDeOutrasContas(grupo));
    // The group's write bit is what turns the answer to true. It is set by chmod because the mode
    // given to mkdir is cut by the umask.
    ASSERT_EQ(::chmod(grupo.c_str(), 02770), 0);
    EXPECT_TRUE(PastaDeOutrasContas(grupo));
    // Puts a link to alvo under the given name in the shared folder and returns its path. It uses
    // EXPECT_EQ because the ASSERT macros return without a value, which a lambda returning a
    // string cannot do.
    auto plantar = [&](const std::string& nome) {
        const std::string p = grupo + "/" + nome;
        EXPECT_EQ(::symlink(alvo.c_str(), p.c_str()), 0);
        return p;
    };
    // Uses lstat to look at the entry itself; stat would follow a remaining link and report the
    // regular file behind it. A failed ASSERT here leaves only this lambda, not the test.
    auto conferir = [&](const std::string& p, const std::string& esperado, const char* como) {
        struct stat st {};
        ASSERT_EQ(::lstat(p.c_str(), &st), 0) << como;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << como << ": the link is still there";
        EXPECT_EQ(ReadFileBytes(p), esperado) << como;
        EXPECT_EQ(ReadFileBytes(alvo), "do dono") << como << " wrote through the link";
    };
    // Both values must give the same result, as a plain write into such a folder is made the
    // atomic way too.
    for (bool atomico : {false, true}) {
        const std::string p = plantar(atomico ? "relatorio-atomico.log" : "relatorio.log");
        WriteFileBytes(p, "do backup", atomico);
        conferir(p, "do backup", atomico ? "an atomic write" : "a write");
    }
    const std::string ca = plantar("Autoridades.pem");
    ReplaceFileBytes(ca, "autoridades", 0660);
    conferir(ca, "autoridades", "a replacement");
    struct stat st {};
    ASSERT_EQ(::stat(ca.c_str(), &st), 0);
    // The mode must be exactly the one asked for, not reduced by the umask: with a umask of 022, a
    // plain creation with 0660 would give 0640.
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    const std::string copia = plantar("copia.fbk");
    // The source is the very file the link points to, so the contents agree either way; it is the
    // regular-file check in conferir that shows the link was replaced.
    EXPECT_TRUE(CopyFile(Path("privado.txt"), copia));
    conferir(copia, "do dono", "a copy");
    // Appends: a link refused, a new file made and then appended to.
    const std::string log = plantar("ARQUIVEX.log");
    EXPECT_THROW(AppendFileBytes(log, "linha\n"), EInOutError);
    EXPECT_EQ(ReadFileBytes(alvo), "do dono");
    // The first call makes the file and the second finds it there, owned by this account, and adds
    // to its end.
    AppendFileBytes(grupo + "/novo.log", "1\n");
    AppendFileBytes(grupo + "/novo.log", "2\n");
    EXPECT_EQ(ReadFileBytes(grupo + "/novo.log"), "1\n2\n");
    // A file of another account there (made as root can make one).
    if (::geteuid() == 0) {
        const std::string dela = grupo + "/dela.log";
        WriteFileBytes(dela, "dela\n");
        // Giving a file to another user needs root, hence the condition above. The group argument
        // of -1 leaves the group unchanged.
        ASSERT_EQ(::chown(dela.c_str(), 65534, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chmod(dela.c_str(), 0666), 0);
        EXPECT_THROW(AppendFileBytes(dela, "nossa\n"), EInOutError);
        EXPECT_EQ(ReadFileBytes(dela), "dela\n");
        // Unlike an append, an atomic write needs nothing from the old file, so it succeeds by
        // putting a new one, owned by root, in its place.
        WriteFileBytes(dela, "nossa\n", true);
        ASSERT_EQ(::lstat(dela.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u) << "the other account's file was written into";
        // The mode is kept only from a file of this account, as in ReadWriteRenameCopy. Here a
        // umask of 022 gives 0644, not the 0666 of the file replaced.
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~ProcessUmask()) << "the new file took the other account's mode";
    }
}

TEST_F(DiskFiles, ErrorsNameTheFile) {
    try {
        ReadFileBytes(Path("faltando.ini"));
        // Reached only when the read raised nothing, which would otherwise let the test pass
        // without checking the error.
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("faltando.ini"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("não encontrado"), std::string::npos);
        EXPECT_EQ(e.ErrorCode, ENOENT);
    }
    // Neither kind of write makes the missing folder "sem"; callers have to create it first, for
    // instance with ForceDirectories.
    EXPECT_THROW(WriteFileBytes(Path("sem/pasta.txt"), "x"), EInOutError);
    EXPECT_THROW(WriteFileBytes(Path("sem/pasta.txt"), "x", true), EInOutError);
    EXPECT_THROW(FileDateTime(Path("nada")), EInOutError);
}

TEST_F(DiskFiles, DatesInLocalTime) {
    // POSIX zone texts count hours west of Greenwich as positive, so the 3 after the name means
    // UTC minus three hours.
    SetEnv("TZ", "<-03>3");   // fixed -03:00, no zone files needed
    ::tzset();
    // 2024-03-10 15:30:00 -03:00 = 1710095400
    TDateTime d = UnixTimeToLocalDateTime(1710095400);
    EXPECT_NEAR(d, EncodeDateTime(2024, 3, 10, 15, 30, 0, 0), 1e-9);
    EXPECT_EQ(LocalDateTimeToUnixTime(d), 1710095400);
    // Unix time 0 is day 25569 of TDateTime, and three hours less give 25568.875, which a double
    // holds exactly, so no tolerance is needed.
    EXPECT_EQ(UnixTimeToLocalDateTime(0, 0), 25569.0 - 3.0 / 24.0);

    std::string f = Path("data.txt");
    WriteFileBytes(f, "x");
    // The 250 milliseconds check that the fraction reaches the disk, as 250000000 nanoseconds
    // below.
    d = EncodeDateTime(2024, 3, 10, 15, 30, 0, 250);
    ASSERT_TRUE(FileSetDate(f, d));
    // The instant the file system keeps, asked of the kernel itself.
    struct statx sx {};
    ASSERT_EQ(::syscall(SYS_statx, AT_FDCWD, f.c_str(), 0, STATX_MTIME, &sx), 0);
    EXPECT_EQ(sx.stx_mtime.tv_sec, 1710095400);
    EXPECT_EQ(sx.stx_mtime.tv_nsec, 250000000);
    // A faked clock (a run under faketime) shifts the C library's file times
    // by its own offset: FileDateTime reads through it.
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // The difference in days between the C library's time and the kernel's; it is 0 when the clock
    // is not shifted.
    const double desvio = static_cast<double>(st.st_mtim.tv_sec - sx.stx_mtime.tv_sec) / 86400.0;
    EXPECT_NEAR(FileDateTime(f), d + desvio, 1e-9);
    SetEnv("TZ", "UTC0");
    ::tzset();
    // The file is untouched, but the same instant reads three hours later in UTC than at -03:00,
    // which is 0.125 of a day.
    EXPECT_NEAR(FileDateTime(f), d + desvio + 3.0 / 24.0, 1e-9);
    SetEnv("TZ", nullptr);
    ::tzset();
}

TEST_F(DiskFiles, FindFilesWithMasks) {
    ForceDirectories(Path("sub/deep"));
    for (const char* n : {"b.fr3", "A.FR3", "c.txt", "semponto", "sub/d.fr3", "sub/deep/e.fr3"})
        WriteFileBytes(Path(n), "");
    EXPECT_EQ(FindFiles(dir_, "*.fr3"), (std::vector<std::string>{"A.FR3", "b.fr3"}));
    EXPECT_EQ(FindFiles(dir_, "*.fr3", {.IgnoreCase = false}), (std::vector<std::string>{"b.fr3"}));
    // The four are A.FR3, b.fr3, c.txt and semponto; the folder "sub" also matches the mask but is
    // left out because Directories is false.
    EXPECT_EQ(FindFiles(dir_, "*.*").size(), 4u);
    EXPECT_EQ(FindFiles(dir_, "*", {.Files = false, .Directories = true}), (std::vector<std::string>{"sub"}));
    // Subfolders are searched although they are not listed themselves: Recursive and Directories
    // work independently.
    EXPECT_EQ(FindFiles(dir_, "*.fr3", {.Recursive = true}),
              (std::vector<std::string>{"A.FR3", "b.fr3", "sub/d.fr3", "sub/deep/e.fr3"}));
    EXPECT_EQ(FindFiles(dir_ + "/sub", "d.*", {.FullPaths = true}),
              (std::vector<std::string>{dir_ + "/sub/d.fr3"}));
    EXPECT_TRUE(FindFiles(Path("nada"), "*").empty());
}

TEST_F(DiskFiles, TemporaryFilesArePrivate) {
    std::string f = CreateTempFile(dir_, "nfe-", ".xml");
    EXPECT_EQ(ExtractFilePath(f), dir_ + "/");
    EXPECT_TRUE(ExtractFileName(f).starts_with("nfe-"));
    EXPECT_EQ(ExtractFileExt(f), ".xml");
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The first file still exists, so the same arguments must lead to another name.
    EXPECT_NE(CreateTempFile(dir_, "nfe-", ".xml"), f);
    std::string d = CreateTempDir(dir_);
    ASSERT_EQ(::stat(d.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A missing folder is an error and is not created.
    EXPECT_THROW(CreateTempFile(Path("nada")), EInOutError);
}

}  // namespace
