/*
 * Checks the page grid against exact preview and printer strings, then both routes of SendRaw,
 * with a temporary file as the device and a fake spooler as the queue.
 */
#include "platform/report/TextPrinter.h"

#include <gtest/gtest.h>

#include "platform/report/Expression.h"
#include "platform/rtl/Files.h"

using namespace report;

TEST(TextPage, PositionsCutsAndPreview) {
    TTextPage p(5, 21);
    p.Write(1, 1, "Pedido Nº 123");
    // The field covers columns 14 to 21, so the five characters, padded to eight, land in columns
    // 17 to 21.
    p.WriteField(1, 14, 8, "99,50", TAlign::Right);
    p.Write(2, 15, "Cortado aqui");   // passes the edge: cut at column 21
    p.Write(3, 1, "tab\tnova\nlinha");  // control codes never reach the printer
    EXPECT_THROW(p.Write(6, 1, "x"), EReportError);
    p.NewPage();
    p.Write(1, 3, "Ação");
    EXPECT_EQ(p.PageCount(), 2);
    EXPECT_EQ(p.PreviewText(), "Pedido Nº 123   99,50\n"
                               "              Cortado\n"
                               "tab nova linha\n"
                               "\f  Ação\n");
}

TEST(TextPage, RawDataUsesPitchAndCharacterMap) {
    TTextPage p(3, 10);
    p.Write(1, 1, "Ação ç");
    p.Pitch = TPitch::cpi17;
    std::string raw = p.RawData();
    // CP850: ç = 0x87, ã = 0xC6.
    EXPECT_EQ(raw, std::string("\x1b@\x1bP\x0f") + "A\x87\xc6o \x87\r\n\f");
    p.RemoveAccents = true;
    p.Pitch = TPitch::cpi12;
    // The literal is split because a hex escape takes every hex digit after it: joined, \x12 would
    // swallow the "Aca" of "Acao".
    EXPECT_EQ(p.RawData(), std::string("\x1b@\x1bM\x12") + "Acao c\r\n\f");
}

TEST(TextPage, SendRawToDeviceFileOrQueue) {
    std::string dir = rtl::CreateTempDir();
    std::string dev = dir + "/lp0";
    rtl::WriteFileBytes(dev, "");
    SendRaw("\x1b@abc\f", dev);
    EXPECT_EQ(rtl::ReadFileBytes(dev), "\x1b@abc\f");

    struct TFake : TSpooler {
        TPrintJob job;
        std::string data;
        void PrintFile(const TPrintJob& j, const std::string& f) override {
            job = j;
            // Read during the call, so the check below doesn't need the file to outlast it.
            data = rtl::ReadFileBytes(f);
        }
    } fake;
    SendRaw("dados", "Matricial", fake);
    EXPECT_EQ(fake.job.Printer, "Matricial");
    EXPECT_TRUE(fake.job.Raw);
    EXPECT_EQ(fake.data, "dados");
    EXPECT_THROW(SendRaw("x", dir + "/nao/existe"), EReportError);
    rtl::DeleteTree(dir);
}
