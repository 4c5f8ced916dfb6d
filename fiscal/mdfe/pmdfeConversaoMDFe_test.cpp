/*
 * Checks the MDF-e code conversions by their results: event codes, the table-driven enumerations,
 * schema and description texts, and version numbers. A shared helper runs over the whole
 * descriptor list, and the hand-written cases add what a round trip can't show, such as empty
 * input, near-miss codes and unknown keys. Expected values come in pairs, the converted value and
 * the ok flag, because a failed conversion also returns a usable value.
 */
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

#include <gtest/gtest.h>

#include "fiscal/dfe/pcnConversaoTeste.h"

using namespace quarv;
using namespace quarv::mdfe;

TEST(ConversaoMDFe, EventCodesOfTheMDFe) {
    bool ok = false;
    // 110112 closes an MDF-e (in an NF-e it cancels by substitution).
    EXPECT_EQ(StrParaTipoEventoDFe(ok, "110112", "mdfe"), teEncerramento);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoMDFe(ok, "110115"), teInclusaoDFe);
    // Here the unknown code and the code of teNaoMapeado itself give the same value, so only ok
    // tells them apart: false for 110110 and 110113, true for -99999.
    EXPECT_EQ(StrToTpEventoMDFe(ok, "110110"), teNaoMapeado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpEventoMDFe(ok, "110113"), teNaoMapeado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpEventoMDFe(ok, "-99999"), teNaoMapeado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoMDFe(ok, "310112"), teEncerramentoFisco);
}

TEST(ConversaoMDFe, EveryTableRoundTripsThroughItsCodes) {
    VerificarDescritores(DescritoresConversaoMDFe());
}

TEST(ConversaoMDFe, TableEdgeCases) {
    // One row holds the value a conversion gave and its flag, each beside the expected one;
    // enumerations of different types fit in one table because they convert to int.
    struct Caso {
        const char* nome;
        int obtido;
        int esperado;
        bool ok;
        bool okEsperado;
    };
    // Each row needs its own flag, and a new row a new index and a larger array. Braced
    // initialisers are evaluated left to right, so o[n] is copied into the row after the call has
    // set it.
    bool o[12] = {};
    const Caso casos[] = {
        {"modal 2", StrToModalMDFe(o[0], "2"), moAereo, o[0], true},
        {"modal 5", StrToModalMDFe(o[1], "5"), moRodoviario, o[1], false},
        {"cargo type 01", StrToTpCargaMDFe(o[2], "01"), tcGranelSolido, o[2], true},
        {"cargo type without its zero", StrToTpCargaMDFe(o[3], "1"), tcGranelSolido, o[3], false},
        {"empty high performance", StrToIndAltoDesemp(o[4], ""), iadNao, o[4], true},
        {"empty voucher type", StrToTpValePed(o[5], ""), tvpNenhum, o[5], true},
        {"empty axle category", StrToCategCombVeic(o[6], ""), ccvNenhum, o[6], true},
        {"empty modal", StrToModalMDFe(o[7], ""), moRodoviario, o[7], false},
        {"0 is no high performance code", StrToIndAltoDesemp(o[8], "0"), iadSim, o[8], false},
        {"axle code 03", StrToCategCombVeic(o[9], "03"), ccvNenhum, o[9], false},
        {"no transporter", StrToTransportadorMDFe(o[10], "0"), ttNenhum, o[10], true},
        {"case ignored", StrToServicoMDFe(o[11], "mdferecepcao"), svRecepcao, o[11], true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.obtido, c.esperado);
        EXPECT_EQ(c.ok, c.okEsperado);
    }
    EXPECT_EQ(ModalMDFeToStr(moFerroviario), "4");
    EXPECT_EQ(IndAltoDesempToStr(iadSim), "1");
    EXPECT_EQ(IndAltoDesempToStr(iadNao), "");
    // The code is not the position in the enumeration: ccv3Eixos has index 2 but code 04, and the
    // 03 tried above is refused.
    EXPECT_EQ(CategCombVeicToStr(ccv3Eixos), "04");
    EXPECT_EQ(CategCombVeicToStr(ccvAcima10Eixos), "14");
    EXPECT_EQ(TransportadorMDFeToStr(ttNenhum), "0");
    // The two URL services have no code, so the way back must refuse their key text although it
    // stands in TServicoMDFeArrayStrings.
    EXPECT_EQ(ServicoMDFeToStr(svURLQRCode), "");
    bool ok = true;
    EXPECT_EQ(StrToServicoMDFe(ok, "URL-QRCode"), svRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ServicoMDFeToSchema(svRecepcaoSinc), schMDFe);
    EXPECT_EQ(ServicoMDFeToNomeSchema("RecepcaoEvento"), "EventoMDFe");
    EXPECT_EQ(ServicoMDFeToNomeSchema("Outro"), "MDFe");
    EXPECT_EQ(SchemaMDFeToStr(schErro), "Erro");
    EXPECT_EQ(SchemaMDFeToStr(schevIncCondutorMDFe), "evIncCondutorMDFe");
    EXPECT_EQ(TCategCombVeicArrayStrings[ccv3Eixos], "Veículo Comercial 3 eixos");
    EXPECT_EQ(TpEmitenteMDFeToDescricao(emCargaPropria), "Transportador de carga própria");
    EXPECT_EQ(RspSegMDFeToDescricao(rsMDFeTomador), "TOMADOR SERVICO");
}

TEST(ConversaoMDFe, Versions) {
    bool ok = false;
    EXPECT_EQ(DblToVersaoMDFe(ok, 3.0), ve300);
    EXPECT_TRUE(ok);
    // 3.1 shows that the number is compared as it is and not cut to 3.
    for (double d : {3.1, 2.0, 0.0}) {
        EXPECT_EQ(DblToVersaoMDFe(ok, d), ve100) << d;
        EXPECT_FALSE(ok) << d;
    }
    EXPECT_EQ(VersaoMDFeToDbl(ve100), 1);
    for (TModalMDFe m : {moRodoviario, moAereo, moAquaviario, moFerroviario}) {
        EXPECT_EQ(VersaoModalMDFeToStr(ve300, m), "3.00");
        EXPECT_EQ(VersaoModalMDFeToStr(ve100, m), "1.00");
    }
}
