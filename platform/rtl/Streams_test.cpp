/*
 * Checks the memory and file streams against the same expectations: overwriting in place, seeking,
 * resizing, whole and partial copies, and the exception types raised. The file cases work on files
 * under the fixture's folder, and each block closes its stream before the next one reopens the
 * file.
 */
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include "platform/rtl/TempFolderTest.h"

using namespace rtl;

namespace {

TEST(MemoryStream, ReadWriteSeek) {
    TMemoryStream m;
    m.WriteString("abcdef");
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(m.Position(), 6);
    m.SetPosition(2);
    m.WriteString("XY");
    EXPECT_EQ(m.Bytes(), "abXYef");
    EXPECT_EQ(m.Seek(-1, soEnd), 5);
    EXPECT_EQ(m.ReadString(), "f");
    char c;
    // At the end Read reports 0, while ReadBuffer treats the same state as an error.
    EXPECT_EQ(m.Read(&c, 1), 0);
    EXPECT_THROW(m.ReadBuffer(&c, 1), EReadError);
    // Writing past the end fills the gap with zeros.
    m.Seek(2, soEnd);
    m.WriteString("!");
    EXPECT_EQ(m.Bytes(), std::string("abXYef\0\0!", 9));
    m.SetSize(3);
    // The position was 9, after the "!", and is pulled back to the new end.
    EXPECT_EQ(m.Position(), 3);
    EXPECT_EQ(m.Bytes(), "abX");
    EXPECT_THROW(m.Seek(-4, soCurrent), EStreamError);
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
}

TEST(MemoryStream, CopyFromCountZeroCopiesAll) {
    TStringStream src("0123456789");
    // A count of 0 must ignore this position and copy from the beginning.
    src.SetPosition(7);
    TMemoryStream dst;
    EXPECT_EQ(dst.CopyFrom(src, 0), 10);
    EXPECT_EQ(dst.Bytes(), "0123456789");
    src.SetPosition(4);
    TStringStream part;
    EXPECT_EQ(part.CopyFrom(src, 3), 3);
    EXPECT_EQ(part.DataString(), "456");
    // The source now stands at 7, with 3 bytes left of the 10 asked for.
    EXPECT_THROW(part.CopyFrom(src, 10), EReadError);
}

class FileStreams : public test::TempFolderTest {};

TEST_F(FileStreams, CreateWriteReopenRead) {
    std::string f = Path("dados.bin");
    {
        TFileStream s(f, fmCreate | fmShareExclusive);
        s.WriteString("cabecalho");
        s.SetPosition(0);
        s.WriteString("C");
        EXPECT_EQ(s.Size(), 9);
    }
    {
        TFileStream s(f, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(s.ReadString(), "Cabecalho");
        // The open succeeds; it is the write on a read-only descriptor that fails.
        EXPECT_THROW(s.WriteString("x"), EWriteError);
    }
    {
        TFileStream s(f, fmOpenReadWrite);
        s.Seek(0, soEnd);
        s.WriteString("!");
        s.SetSize(4);
        s.SetPosition(0);
        EXPECT_EQ(s.ReadString(), "Cabe");
    }
    TMemoryStream m;
    m.LoadFromFile(f);
    EXPECT_EQ(m.Bytes(), "Cabe");
    m.WriteString("ça");   // LoadFromFile leaves the position at 0; "ç" is two bytes
    // Three bytes replace "Cab", and the final "e" survives.
    EXPECT_EQ(m.Bytes(), "çae");
    m.SaveToFile(Path("copia.bin"));
    TFileStream back(Path("copia.bin"), fmOpenRead);
    TMemoryStream all;
    all.CopyFrom(back, 0);
    EXPECT_EQ(all.Bytes(), m.Bytes());
}

TEST_F(FileStreams, OpenErrorsAreInOutErrors) {
    try {
        TFileStream s(Path("nao/existe.txt"), fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("Não é possível abrir o arquivo"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("existe.txt"), std::string::npos);
    }
    EXPECT_THROW(TFileStream(Path("nao/existe.txt"), fmCreate), EInOutError);
    EXPECT_THROW(TFileStream(dir_, fmOpenRead), EFOpenError);
}

}  // namespace
