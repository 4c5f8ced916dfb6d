/*
 * Round-trips archives through the zip functions, then feeds those functions input they must turn
 * down. Well-formed archives come from TZipWriter, while hostile ones are built by RawZip, because
 * the writer itself rejects such names. ExpectRefused attempts an extraction, looks for the reason
 * in the message and then inspects the disk, so a refusal that comes after something was written
 * still fails the test.
 */
#include "platform/rtl/Zip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/TempFolderTest.h"

using namespace rtl;

namespace {

class Zip : public test::TempFolderTest {
protected:
    // An archive written with libzip directly, bypassing TZipWriter's checks.
    struct RawEntry {
        const char* name;
        std::string data;
        // When set, data holds the path the link points to instead of file content.
        bool symlink = false;
    };
    std::string RawZip(const std::vector<RawEntry>& entries) {
        std::string path = Path("raw.zip");
        int err = 0;
        // ZIP_TRUNCATE discards what an earlier call left in raw.zip, so a returned path stands
        // for its archive only until the next call.
        zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(za, nullptr);
        for (const auto& e : entries) {
            // With a last argument of 0 libzip neither copies nor frees the bytes. It reads them
            // in zip_close, so the entries must live until then.
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            zip_int64_t i = zip_file_add(za, e.name, src, ZIP_FL_OVERWRITE);
            EXPECT_GE(i, 0) << e.name;
            // Unix mode bits sit in the upper 16 bits of the external attributes, and S_IFLNK
            // there is what makes the entry a link.
            if (e.symlink)
                zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
        EXPECT_EQ(zip_close(za), 0);
        return path;
    }
    void ExpectRefused(const std::string& zip, const char* why) {
        std::string target = Path("destino");
        try {
            ZipExtractAll(zip, target);
            // ADD_FAILURE does not leave the function, so the disk checks below still run.
            ADD_FAILURE() << "extracted";
        } catch (const EZipError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
        // Nothing written, neither inside nor beside the target.
        EXPECT_TRUE(FindFiles(target, "*", {.Files = true, .Directories = true, .Recursive = true}).empty());
        // An entry "../evil" extracted into "destino" would land here.
        EXPECT_FALSE(FileExists(Path("evil")));
    }
};

TEST_F(Zip, WriteListExtract) {
    // The repeated byte compresses far below 10000 bytes, yet the full size exceeds the 1000-byte
    // limit given to ZipReadEntry further down.
    std::string big(300000, 'q');
    WriteFileBytes(Path("nota.xml"), big);
    ::chmod(Path("nota.xml").c_str(), 0755);
    std::string zip = Path("pacote.zip");
    {
        TZipWriter w(zip, 9);
        w.AddFile(Path("nota.xml"));
        // Backslashes in the given name are stored as slashes, as entries[1] shows.
        w.AddFile(Path("nota.xml"), "xml\\2024\\nota.xml");
        w.AddData("leia-me.txt", "conteúdo");
        w.AddDirectory("vazia");
        w.Close();
    }
    auto entries = ZipList(zip);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Name, "nota.xml");
    EXPECT_EQ(entries[0].Size, big.size());
    EXPECT_LT(entries[0].CompressedSize, 10000u);
    EXPECT_EQ(entries[0].Crc32, Crc32(big));
    EXPECT_EQ(entries[1].Name, "xml/2024/nota.xml");
    EXPECT_EQ(entries[2].Name, "leia-me.txt");
    EXPECT_GT(entries[2].Modified, 40000.0);
    EXPECT_TRUE(entries[3].IsDirectory);
    EXPECT_EQ(entries[3].Name, "vazia/");
    EXPECT_EQ(ZipReadEntry(zip, "leia-me.txt"), "conteúdo");
    EXPECT_THROW(ZipReadEntry(zip, "nota.xml", 1000), EZipError);
    EXPECT_THROW(ZipReadEntry(zip, "outro.txt"), EZipError);

    std::string out = Path("saida");
    ZipExtractAll(zip, out);
    EXPECT_EQ(ReadFileBytes(out + "/nota.xml"), big);
    EXPECT_EQ(ReadFileBytes(out + "/xml/2024/nota.xml"), big);
    EXPECT_EQ(ReadFileBytes(out + "/leia-me.txt"), "conteúdo");
    EXPECT_TRUE(DirectoryExists(out + "/vazia"));
    struct stat st {};
    ASSERT_EQ(::stat((out + "/nota.xml").c_str(), &st), 0);
    // The execute bit set before packing has to survive both the archive and the extraction.
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    ZipExtractAll(zip, out);   // again: files are replaced

    std::string one = Path("um");
    ZipExtractEntry(zip, "xml/2024/nota.xml", one);
    // Comparing the whole list proves that the other entries were left out and the entry's own
    // folders were kept.
    EXPECT_EQ(FindFiles(one, "*", {.Recursive = true}), (std::vector<std::string>{"xml/2024/nota.xml"}));
    EXPECT_THROW(ZipExtractEntry(zip, "nada", one), EZipError);
}

TEST_F(Zip, StoredLevelAndReplacingAnArchive) {
    std::string zip = Path("a.zip");
    {
        TZipWriter w(zip, 0);
        w.AddData("x.txt", std::string(5000, 'x'));
        w.Close();
    }
    // Level 0 stores without compressing, so both sizes are 5000.
    EXPECT_EQ(ZipList(zip)[0].CompressedSize, 5000u);
    {
        TZipWriter w(zip);
        w.AddData("y.txt", "y");
        // not closed: discarded, the old archive stays
    }
    EXPECT_EQ(ZipList(zip)[0].Name, "x.txt");
    {
        TZipWriter w(zip);
        w.AddData("y.txt", "y");
        w.Close();
    }
    // One entry means that Close replaced the old archive instead of adding to it.
    ASSERT_EQ(ZipList(zip).size(), 1u);
    EXPECT_EQ(ZipList(zip)[0].Name, "y.txt");
}

TEST_F(Zip, WriterRefusesEscapingNames) {
    TZipWriter w(Path("w.zip"));
    EXPECT_THROW(w.AddData("../evil", "x"), EZipError);
    EXPECT_THROW(w.AddData("/etc/passwd", "x"), EZipError);
    EXPECT_THROW(w.AddData("C:\\evil", "x"), EZipError);
    EXPECT_THROW(w.AddData("", "x"), EZipError);
    EXPECT_THROW(w.AddFile(Path("nada.txt")), EZipError);
    // Level 12 is beyond deflate's highest level, 9.
    EXPECT_THROW(TZipWriter(Path("w2.zip"), 12), EZipError);
}

TEST_F(Zip, HostileArchivesAreRefused) {
    // The harmless entry comes first on purpose: the target must still be empty, so extraction has
    // to check every name before writing.
    ExpectRefused(RawZip({{"ok.txt", "x"}, {"../evil", "x"}}), "sai da pasta");
    // One step down and two up ends one level above the target, although the name starts inside
    // it.
    ExpectRefused(RawZip({{"a/../../evil", "x"}}), "sai da pasta");
    ExpectRefused(RawZip({{"ok.txt", "x"}, {"..\\evil", "x"}}), "sai da pasta");
    ExpectRefused(RawZip({{"/tmp/evil", "x"}}), "caminho absoluto");
    ExpectRefused(RawZip({{"C:\\evil", "x"}}), "caminho absoluto");
    ExpectRefused(RawZip({{"link", "/etc", true}}), "link simbólico");
}

TEST_F(Zip, LinksAlreadyInTheTargetAreNotFollowed) {
    std::string target = Path("destino"), outside = Path("fora");
    ForceDirectories(target);
    ForceDirectories(outside);
    ASSERT_EQ(::symlink(outside.c_str(), (target + "/atalho").c_str()), 0);
    // The link's target does not exist, so writing through the link would create it and be noticed
    // below.
    ASSERT_EQ(::symlink((outside + "/alvo").c_str(), (target + "/arquivo").c_str()), 0);
    // This name is harmless in itself; only the link already on disk leads it outside.
    EXPECT_THROW(ZipExtractAll(RawZip({{"atalho/x.txt", "x"}}), target), EZipError);
    EXPECT_TRUE(FindFiles(outside, "*").empty());
    // A link in the way of a file is replaced by the file, not written through.
    ZipExtractAll(RawZip({{"arquivo", "dados"}}), target);
    EXPECT_FALSE(FileExists(outside + "/alvo"));
    EXPECT_EQ(ReadFileBytes(target + "/arquivo"), "dados");
}

TEST_F(Zip, BombLimitAndBadFiles) {
    std::string zip = RawZip({{"a.bin", std::string(2 << 20, '\0')}, {"b.bin", std::string(2 << 20, '\0')}});
    EXPECT_LT(FileSize(zip), 50000);
    // The limit applies to the sum: each file is 2 MiB and fits under 3 MiB, but both together do
    // not. The next extraction shows that a total exactly equal to the limit, 4 MiB, is allowed.
    EXPECT_THROW(ZipExtractAll(zip, Path("d1"), 3 << 20), EZipError);
    EXPECT_FALSE(FileExists(Path("d1/b.bin")));
    ZipExtractAll(zip, Path("d2"), 4 << 20);
    EXPECT_EQ(FileSize(Path("d2/b.bin")), 2 << 20);

    WriteFileBytes(Path("falso.zip"), "isto não é zip");
    EXPECT_THROW(ZipList(Path("falso.zip")), EZipError);
    EXPECT_THROW(ZipList(Path("nada.zip")), EZipError);
}

}  // namespace
