// The PayGo Web library's codes: names of known and unknown codes of each
// family (by their width and sign), the currency index to and from ISO 4217
// and the split of "key=value" texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "payments/tef/providers/PayGoWebCodigos.h"

using namespace quarv::tef;

namespace {

// Each row calls one naming function while the table is built, so a single loop covers all the
// families. A known code gives its constant's name; any other gives the family prefix and the
// decimal number, sign included: 9999 becomes PWINFO_9999 and -1 becomes PWRET_-1.
TEST(PayGoWebCodigos, EveryFamilyNamesItsCodesAndFallsBackToPrefixAndNumber) {
    const struct {
        std::string nome, esperado;
    } casos[] = {
        {PWINFOParaString(PWINFO_TOTAMNT), "PWINFO_TOTAMNT"},
        {PWINFOParaString(9999), "PWINFO_9999"},
        {PWINFOParaString(static_cast<uint16_t>(-36)), "PWINFO_CONFTRANSIDENT"},   // 65500: read unsigned
        {PWINFOParaString(1), "PWINFO_1"},
        {PWOPERParaString(PWOPER_SALE), "PWOPER_SALE"},
        {PWOPERParaString(200), "PWOPER_200"},
        {PWCNFParaString(PWCNF_REV_ABORT), "PWCNF_REV_ABORT"},
        {PWCNFParaString(274737), "PWCNF_REV_ABORT"},
        {PWCNFParaString(4000000000u), "PWCNF_4000000000"},
        {PWRETParaString(0), "PWRET_OK"},
        {PWRETParaString(-1), "PWRET_-1"},
        {PWRETParaString(PWRET_FROMHOSTPENDTRN), "PWRET_FROMHOSTPENDTRN"},
        {PWRETParaString(-2493), "PWRET_NOTHING"},
        {PWDATParaString(PWDAT_DSPQRCODE), "PWDAT_DSPQRCODE"},
        {PWDATParaString(4), "PWDAT_4"},
        {PWVALParaString(PWVAL_Modulo10), "PWVAL_Modulo10"},
        {PWVALParaString(9), "PWVAL_9"},
        {PWTYPParaString(7), "PWTYP_AlfaNumEsp"},
        {PWTYPParaString(4), "PWTYP_4"},
        {PWDPINParaString(PWDPIN_DIGITE_O_CPF), "PWDPIN_DIGITE_O_CPF"},
        {PWDPINParaString(300), "PWDPIN_300"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.nome, c.esperado);
    // The information read after a transaction: every named code once, ascending.
    const std::vector<uint16_t>& codigos = CodigosPWINFO();
    // The count is exact, so a code added to or taken from the PWINFO list has to change this
    // number too.
    EXPECT_EQ(codigos.size(), 159u);
    EXPECT_TRUE(std::is_sorted(codigos.begin(), codigos.end()));
    EXPECT_EQ(codigos.front(), PWINFO_RET);
    // Last because the codes compare as unsigned: -36 is stored as 65536 - 36 = 65500, not as a
    // negative value at the front.
    EXPECT_EQ(codigos.back(), PWINFO_CONFTRANSIDENT);
}

TEST(PayGoWebCodigos, CurrencyIndexAndISO4217) {
    EXPECT_EQ(MoedaParaISO4217(0), 986);
    EXPECT_EQ(MoedaParaISO4217(1), 840);
    EXPECT_EQ(MoedaParaISO4217(2), 978);
    // An index outside 0 to 2 has no currency of its own here and comes back unchanged.
    EXPECT_EQ(MoedaParaISO4217(3), 3);
    EXPECT_EQ(ISO4217ParaMoeda(986), 0);
    EXPECT_EQ(ISO4217ParaMoeda(840), 1);
    EXPECT_EQ(ISO4217ParaMoeda(978), 2);
    EXPECT_EQ(ISO4217ParaMoeda(32), 32);
    // The result is one byte wide: 32 fits and passes through, while 300 keeps 300 - 256 = 44.
    EXPECT_EQ(ISO4217ParaMoeda(300), 44) << "its low byte";
}

TEST(PayGoWebCodigos, KeyValueSplitAtTheFirstEquals) {
    const struct {
        const char* texto;
        bool ok;
        const char *chave, *valor;
    } casos[] = {
        {"37=1000", true, "37", "1000"},
        {"=1000", false, "", ""},
        {"sem igual", false, "", ""},
        {"37=", true, "37", ""},
        {"37=a=b", true, "37", "a=b"},
        {" 37 = x ", true, " 37 ", " x "},
    };
    for (const auto& c : casos) {
        // Both outputs start non-empty to show that a refused text clears them rather than leaving
        // the old values. A text is refused without an equals sign or with nothing before it; an
        // empty value is accepted, and spaces are kept.
        std::string chave = "antes", valor = "antes";
        EXPECT_EQ(SepararChaveValor(c.texto, chave, valor), c.ok) << c.texto;
        EXPECT_EQ(chave, c.chave) << c.texto;
        EXPECT_EQ(valor, c.valor) << c.texto;
    }
}

}  // namespace
