#include "fiscal/dfe/pcnLeitor.h"

#include <gtest/gtest.h>

#include "fiscal/dfe/REZoException.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

using namespace quarv;

namespace {

std::string Texto(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

// An authority's instant is the instant its offset says, kept on the clock
// of the state of the document's issuer: Acre's registration written by the
// virtual authority in Brasília's time at 01:50 of the 1st is 23:50 of the
// month's last day; Amazonas's own at -04:00 is Amazonas's clock itself; a
// text without an offset stands as written.
TEST(Leitor, AnAuthoritysInstantIsKeptOnTheIssuersStatesClock) {
    struct Caso {
        const char* texto;
        int uf;
        const char* esperado;
    } const casos[] = {
        {"2027-02-01T01:50:00-03:00", 12, "31/01/2027 23:50:00"},
        {"2027-02-01T01:50:00-03:00", 35, "01/02/2027 01:50:00"},
        {"2027-02-01T01:50:00-03:00", 13, "01/02/2027 00:50:00"},
        {"2027-01-31T23:50:00-04:00", 13, "31/01/2027 23:50:00"},
        {"2027-01-31T23:50:00-04:00", 53, "01/02/2027 00:50:00"},
        {"2027-02-01T04:50:00Z", 12, "31/01/2027 23:50:00"},
        {"2027-02-01T04:50:00+00:00", 12, "31/01/2027 23:50:00"},
        {"2027-02-01T01:50:00", 12, "01/02/2027 01:50:00"},
        {" 2027-02-01T01:50:00-03:00 ", 0, "01/02/2027 01:50:00"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Texto(TLeitor::ParaInstanteNoEstado(c.texto, c.uf)), c.esperado) << c.texto;
    EXPECT_EQ(TLeitor::ParaInstanteNoEstado("", 12), 0);
    EXPECT_THROW(TLeitor::ParaInstanteNoEstado("2027-02-30T01:50:00-03:00", 12, "dhRegEvento"), std::exception);
    EXPECT_EQ(TLeitor::UFDaChave("12270211222333000181550010000000011000000010"), 12);
    EXPECT_EQ(TLeitor::UFDaChave("x2"), 0);
    TLeitor l;
    l.SetArquivo("<retEvento><infEvento><dhRegEvento>2027-02-01T01:50:00-03:00</dhRegEvento></infEvento></retEvento>");
    ASSERT_TRUE(l.rExtrai(1, "infEvento"));
    EXPECT_EQ(Texto(l.rCampoInstante("dhRegEvento", 12)), "31/01/2027 23:50:00");
}

}  // namespace
