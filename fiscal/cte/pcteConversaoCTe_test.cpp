/*
 * These tests pin the conversions between codes and enums for the CT-e: event types, table codes,
 * service names, schema names and layout versions. Most readers return a fallback value and report
 * success through a flag, so the checks pair the value with the flag. The last test covers layout
 * versions, and the modal version text that depends on both layout and modal.
 */
#include "fiscal/cte/pcteConversaoCTe.h"

#include <gtest/gtest.h>

#include "fiscal/dfe/pcnConversaoTeste.h"

using namespace quarv;
using namespace quarv::cte;

TEST(ConversaoCTe, EventCodesOfTheCTe) {
    bool ok = false;
    EXPECT_EQ(StrParaTipoEventoDFe(ok, "110113", "CTe"), teEPEC);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoCTe(ok, "610110"), tePrestDesacordo);
    EXPECT_EQ(StrToTpEventoCTe(ok, "210200"), teNaoMapeado);   // an NF-e manifestation
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpEventoCTe(ok, "110112"), teNaoMapeado);   // an MDF-e closing
    EXPECT_FALSE(ok);
    // The unmapped value has a code of its own, so here the flag is true. Only the flag tells this
    // reading from a refused code, since both return teNaoMapeado.
    EXPECT_EQ(StrToTpEventoCTe(ok, "-99999"), teNaoMapeado);
    EXPECT_TRUE(ok);
}

TEST(ConversaoCTe, EveryTableRoundTripsThroughItsCodes) {
    VerificarDescritores(DescritoresConversaoCTe());
}

TEST(ConversaoCTe, TableEdgeCases) {
    struct Caso {
        const char* nome;
        int obtido;
        int esperado;
        bool ok;
        bool okEsperado;
    };
    // Each row has its own flag. Members in a braced list are evaluated left to right, so the call
    // in a row fills o[i] before the same row copies it. A shared flag would also work for that
    // copy, but a new row with its own index needs this array enlarged.
    bool o[12] = {};
    const Caso casos[] = {
        {"57 reads as CT-e", StrToModeloCTe(o[0], "57"), moCTe, o[0], true},
        {"58 is no CT-e model", StrToModeloCTe(o[1], "58"), moCTe, o[1], false},
        {"direction ignores case", StrToDirecao(o[2], "n"), drNorte, o[2], true},
        {"no trimming", StrToDirecao(o[3], " N"), drNorte, o[3], false},
        {"there is no service type 5", StrToTipoServico(o[4], "5"), tsNormal, o[4], false},
        {"empty charter type", StrToTipoFretamento(o[5], ""), tfNenhum, o[5], true},
        {"empty document type", StrToTipoCTe(o[6], ""), tcNormal, o[6], false},
        {"period -1", StrToTipoPeriodo(o[7], "-1"), pdNenhum, o[7], true},
        {"layout 2.00 handling 99", StrToInfManuseioV2(o[8], "99"), imCodigo99, o[8], true},
        {"URL keys are no services", StrToServicoCTe(o[9], "URL-QRCode"), svRecepcao, o[9], false},
        {"empty CRT", StrToCRTCTe(o[10], ""), crtNenhum, o[10], true},
        {"simplified type", StrToTipoCTe(o[11], "6"), tcSubstCTeSimp, o[11], true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.obtido, c.esperado);
        EXPECT_EQ(c.ok, c.okEsperado);
    }
    // Two models share the code 57. Writing moCTeSimp gives "57", while reading "57" above gives
    // moCTe, so this pair does not round trip.
    EXPECT_EQ(ModeloCTeToStr(moCTeSimp), "57");
    EXPECT_EQ(TipoServicoToStr(tsGTV), "9");
    EXPECT_EQ(TipoPeriodoToStr(pdNenhum), "-1");
    // The 2.00 layout has no text for imCodigo12, while the general table on the next line writes
    // "12" for the same value.
    EXPECT_EQ(InfManuseioV2ToStr(imCodigo12), "");
    EXPECT_EQ(InfManuseioToStr(imCodigo12), "12");
    // The URL keys sit in the string array but are held back by the service conversion, which
    // gives an empty string for them.
    EXPECT_EQ(ServicoCTeToStr(svURLQRCode), "");
    EXPECT_EQ(TServicoCTeArrayStrings[svURLQRCode], "URL-QRCode");
    EXPECT_EQ(ServicoCTeToSchema(svRecepcaoSinc), schCTe);
    EXPECT_EQ(ServicoCTeToNomeSchema("CTeRecepcaoGTVe"), "GTVe");
    EXPECT_EQ(ServicoCTeToNomeSchema("URL-QRCode"), "");
    EXPECT_EQ(SchemaCTeToStr(schcteModalRodoviarioOS), "cteModalRodoviarioOS");
    EXPECT_EQ(SchemaCTeToStr(schevCancIECTe), "evCancIECTe");
    EXPECT_EQ(ModeloCTeToPrefixo(moCTeSimp), "CTeSimp");
    EXPECT_EQ(ModeloCTeToPrefixo(moCTe), "CTe");
    EXPECT_EQ(TipoCTeToStr(tcGTVe), "4");
}

TEST(ConversaoCTe, VersionsAndModalVersions) {
    bool ok = false;
    EXPECT_EQ(DblToVersaoCTe(ok, 3.0), ve300);
    EXPECT_TRUE(ok);
    // An unknown version falls back to ve200 with a false flag, so the value alone does not show a
    // failure.
    for (double d : {3.1, 4.01, 0.0}) {
        EXPECT_EQ(DblToVersaoCTe(ok, d), ve200) << d;
        EXPECT_FALSE(ok) << d;
    }
    EXPECT_EQ(VersaoCTeToDbl(ve400), 4);
    for (TpcteModal m : {mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal}) {
        EXPECT_EQ(VersaoModalCTeToStr(ve200, m), "2.00");
        EXPECT_EQ(VersaoModalCTeToStr(ve300, m), "3.00");
        EXPECT_EQ(VersaoModalCTeToStr(ve400, m), "4.00");
    }
    EXPECT_EQ(VersaoModalCTeToStr(ve400, static_cast<TpcteModal>(6)), "");
}
