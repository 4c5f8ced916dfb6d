/*
 * Fills block C through the component, writes real files and compares the resulting lines with
 * literal text. Preencher builds one model holding every group; the first test writes it under two
 * periods, and the second swaps its C481 items to watch a handler. The third builds a small model
 * of its own and writes it in pieces. Records have to be appended before the write that should
 * carry them, and totals are read back from the 9900 list of the finished file.
 */
#include <gtest/gtest.h>

#include "business/declarations/efd-contribuicoes/ArquivoEFDTeste.h"

using namespace quarv::efd;
using namespace quarv::efd::teste;
using rtl::Currency;
using rtl::EncodeDate;
using rtl::Variant;

namespace {

// Preencher is static and works only on the component it is given, so each test starts from a new
// component and no state passes between them. The tests that use it call Empresa and Periodo
// first.
class BlocoC : public ArquivoEFD {
protected:
    // One establishment with one register of every group of the block.
    static void Preencher(TREZoSPEDPisCofins& c) {
        TBloco_0& zero = c.Bloco_0();
        zero.NovoRegistro0140()->COD_MUN = 3550308;
        Declarar(zero, "F1", "A1");   // the supplier, unit and item the documents name
        TBloco_C& b = c.Bloco_C();
        b.RegistroC001()->IND_MOV = TREZoIndMov::imComDados;
        // The pointer is kept because several groups below are appended through e and others
        // through the block's Novo functions. Both ways end under the same establishment, as this
        // is the only C010 in the model.
        TRegistroC010* e = b.NovoRegistroC010();
        e->CNPJ = "11222333000181";
        const auto dia = EncodeDate(2015, 4, 10);

        TRegistroC100* d = b.NovoRegistroC100();
        d->IND_OPER = 1;   // a sale: its summary's CSTs are an exit's
        d->COD_MOD = "55";
        d->NUM_DOC = "1";
        TRegistroC175* c175 = b.NovoRegistroC175();
        c175->CFOP = "5102";
        c175->VL_OPR = Variant(100.0);
        c175->CST_PIS = TextoParaCstPis("01");
        c175->VL_BC_PIS = Variant(100.0);
        c175->ALIQ_PIS = Variant(1.65);
        c175->VL_PIS = Variant(1.65);
        c175->CST_COFINS = TextoParaCstCofins("01");
        c175->VL_BC_COFINS = Variant(100.0);
        c175->ALIQ_COFINS = Variant(7.6);
        c175->VL_COFINS = Variant(7.6);
        c175->INFO_COMPL = "x";

        TRegistroC180* c180 = e->RegistroC180.New();
        c180->COD_MOD = "55";
        c180->DT_DOC_INI = dia;
        c180->COD_ITEM = "A1";
        // Three digits on purpose of the check: 102 is expected as 0102 in the C181 line, and the
        // numeric CFOP of C191 below gives the same text.
        c180->RegistroC181.New()->CFOP = "102";
        c180->RegistroC185.New()->VL_BC_COFINS = Variant(10.0);
        // The value held here is not the code that is printed: 1 is expected as 3 in the C188
        // line.
        c180->RegistroC188.New()->IND_PROC = 1;
        TRegistroC190* c190 = e->RegistroC190.New();
        c190->COD_MOD = "55";
        TRegistroC191* c191 = c190->RegistroC191.New();
        c191->CFOP = 102;
        c191->CNPJ_CPF_PART = "52998224725";
        c190->RegistroC195.New()->VL_COFINS = Currency(3);
        c190->RegistroC198.New()->NUM_PROC = "P1";
        c190->RegistroC199.New()->NUM_DOC_IMP = "DI1";

        TRegistroC380* c380 = b.NovoRegistroC380();
        c380->COD_MOD = "02";
        c380->DT_DOC_INI = dia;
        c380->DT_DOC_FIN = dia;
        // NUM_DOC_INI is left unset beside it, so the C380 line shows both cases: an empty field
        // for the missing first number and 000015 for this one.
        c380->NUM_DOC_FIN = 15;
        c380->VL_DOC = Currency(100);
        TRegistroC381* c381 = b.NovoRegistroC381();
        c381->CST_PIS = TextoParaCstPis("01");
        c381->COD_ITEM = "A1";
        c381->VL_ITEM = Currency(100);
        c381->VL_BC_PIS = Variant(100.0);
        c381->ALIQ_PIS = Variant(1.65);
        c381->VL_PIS = Variant(1.65);
        b.NovoRegistroC385()->COD_ITEM = "A1";

        b.NovoRegistroC395()->COD_MOD = "02";
        // The nature 3 is expected as 03 and the nature 0 as an empty field. The 3 comes back
        // after the 0 so that the third line can prove that the empty value does not stay for the
        // next item.
        for (uint8_t nat : {3, 0, 3}) {
            TRegistroC396* i = b.NovoRegistroC396();
            i->COD_ITEM = "A1";
            i->VL_ITEM = Currency(10);
            i->NAT_BC_CRED = nat;
            // One assignment fills both members with the value found for PIS. The expected C396
            // lines show 50 in both CST columns, so for this code the same value works for either
            // contribution.
            i->CST_PIS = i->CST_COFINS = TextoParaCstPis("50");
            i->VL_BC_PIS = i->VL_BC_COFINS = Currency(10);
            i->ALIQ_PIS = Currency::FromDouble(1.65);
            // 10,00 at 1,65% is 0,165, entered here already rounded as 0,17. The COFINS amount
            // needs no rounding: 10,00 at 7,6% is 0,76.
            i->VL_PIS = Currency::FromDouble(0.17);
            i->ALIQ_COFINS = Currency::FromDouble(7.6);
            i->VL_COFINS = Currency::FromDouble(0.76);
        }

        TRegistroC400* c400 = e->RegistroC400.New();
        c400->COD_MOD = "2D";
        c400->ECF_CX = 1;
        TRegistroC405* z = c400->RegistroC405.New();
        z->DT_DOC = dia;
        z->CRZ = 7;
        // The first item has a Null base and the second a base of 100, so the file shows an absent
        // value next to a present one.
        for (const Variant& bc : {Variant(), Variant(100.0)}) {
            TRegistroC481* i = z->RegistroC481.New();
            i->CST_PIS = TextoParaCstPis("01");
            i->VL_ITEM = Currency(100);
            i->VL_BC_PIS = bc;
            // Rate and amount can share one number because 0,65% of 100,00 is 0,65. They are still
            // told apart in the line, as 0,6500 and 0,65. With a Null base both stay unset.
            if (!bc.IsNull()) i->ALIQ_PIS = i->VL_PIS = Variant(0.65);
            i->COD_ITEM = "A1";
        }
        z->RegistroC485.New()->COD_ITEM = "A1";
        c400->RegistroC489.New()->NUM_PROC = "P2";
        TRegistroC490* c490 = e->RegistroC490.New();
        c490->COD_MOD = "65";
        c490->RegistroC491.New()->CFOP = 5102;
        c490->RegistroC495.New()->CFOP = 5102;
        c490->RegistroC499.New()->NUM_PROC = "P3";

        TRegistroC500* c500 = b.NovoRegistroC500();
        c500->COD_PART = "F1";
        c500->COD_MOD = "06";
        c500->SER = "1";
        c500->SUB = 1;
        c500->NUM_DOC = 123;
        c500->DT_DOC = c500->DT_ENT = dia;
        c500->VL_DOC = Currency(50);
        c500->VL_ICMS = Currency(9);
        c500->VL_PIS = Currency::FromDouble(0.83);
        c500->VL_COFINS = Currency::FromDouble(3.8);
        // The natures 3 and 0 repeat the C396 check on C501: 03 in the first line and an empty
        // field in the second.
        for (uint8_t nat : {3, 0}) b.NovoRegistroC501()->NAT_BC_CRED = nat;
        b.NovoRegistroC505()->NAT_BC_CRED = 4;
        c500->RegistroC509.New()->NUM_PROC = "P4";
        TRegistroC600* c600 = e->RegistroC600.New();
        c600->COD_MOD = "06";
        c600->COD_MUN = 3550308;
        c600->RegistroC601.New()->CST_PIS = TextoParaCstPis("01");
        c600->RegistroC605.New()->CST_COFINS = TextoParaCstCofins("01");
        c600->RegistroC609.New()->NUM_PROC = "P5";

        TRegistroC860* c860 = e->RegistroC860.New();
        c860->COD_MOD = "59";
        c860->NR_SAT = 900001;
        c860->DT_DOC = dia;
        c860->DOC_INI = 1;
        c860->DOC_FIN = 9;
        // The two items differ only in the CST of PIS. With the same zero rate, 05 is expected to
        // print an empty rate and 01 to print 0,0000, so any other difference between the lines
        // would be an error.
        for (const char* cst : {"05", "01"}) {
            TRegistroC870* i = c860->RegistroC870.New();
            i->COD_ITEM = "A1";
            i->CFOP = "5405";
            i->VL_ITEM = Variant(10.0);
            // These are zeros and not Null. A Null rate would not show whether the CST decides
            // between an empty field and 0,0000.
            i->VL_DESC = i->VL_BC_PIS = i->ALIQ_PIS = i->VL_PIS = Variant(0.0);
            i->CST_PIS = TextoParaCstPis(cst);
            i->CST_COFINS = TextoParaCstCofins("01");
            i->VL_BC_COFINS = Variant(10.0);
            i->ALIQ_COFINS = i->VL_COFINS = Variant(0.0);
        }
        TRegistroC880* c880 = c860->RegistroC880.New();
        c880->CFOP = "5405";
        c880->QUANT_BC_PIS = Variant(2.0);
        c860->RegistroC890.New()->NUM_PROC = "P6";
    }
};

// The block's file holds block C alone and an acquisition whose credit has
// no nature (the empty nature is what the test sees written): the checker
// refuses it for those.
const std::vector<std::string> recusasBlocoC = {"bloco M sem dados, mas o C175",
                                                "C396 de crédito (CST 50) sem a natureza da base (NAT_BC_CRED)"};

// Writes the same model for April 2015 with version 005 and for May 2015 with version 006. Two
// things may differ: C500 grows from 14 to 15 fields, counting the register name, and the C860
// family appears only in the second file. The remaining expectations are the same for both cases.
TEST_F(BlocoC, EveryGroupByPeriodAndLayoutVersion) {
    struct Caso {
        int ano, mes;
        TREZoCodVer versao;
        size_t camposC500;
        bool comSAT;
    } casos[] = {
        {2015, 4, TREZoCodVer::cvVersao005, 14, false},
        {2015, 5, TREZoCodVer::cvVersao006, 15, true},
    };
    for (const Caso& k : casos) {
        TREZoSPEDPisCofins c;
        Empresa(c);
        c.Bloco_0().Registro0000()->COD_VER = k.versao;
        Periodo(c, k.ano, k.mes);
        Preencher(c);
        // The year and month are joined as a number, 2015 * 100 + 4 = 201504, so each case has its
        // own file name and the second does not replace the first.
        const auto linhas =
            Gravar(c, "bloco-c-grupos-" + std::to_string(k.ano * 100 + k.mes) + ".txt", recusasBlocoC);
        // Failures reported from here to the end of the pass carry the month, which tells the two
        // cases apart.
        SCOPED_TRACE(k.mes);
        EXPECT_EQ(Primeira(linhas, "C175"), "|C175|5102|100,00||01|100,00|1,65|||1,65|01|100,00|7,60|||7,60||x|");
        // Only CFOP was set in this record. It is padded to four digits, one amount prints as 0,00
        // and the other fields stay empty.
        EXPECT_EQ(Primeira(linhas, "C181"), "|C181||0102|0,00||||||||");
        EXPECT_EQ(Primeira(linhas, "C188"), "|C188||3|");
        EXPECT_EQ(Primeira(linhas, "C191"), "|C191|52998224725||0102|0,00||||||||");
        // An unset CFOP is expected as 0000 here, while the CST, also unset, is expected empty.
        EXPECT_EQ(Primeira(linhas, "C195"), "|C195|||0000|0,00||||||3,00||");
        EXPECT_EQ(Primeira(linhas, "C380"), "|C380|02|10042015|10042015||000015|100,00|0,00|");
        // The rate has four decimals in C381 and two in C175 above, although both were given 1.65.
        // The format belongs to the register and not to the value.
        EXPECT_EQ(Primeira(linhas, "C381"), "|C381|01|A1|100,00|100,00|1,6500|||1,65||");
        const auto c396 = Todas(linhas, "C396");
        // ASSERT stops the test when the count is wrong, so the indexes below never go past the
        // end of the vector.
        ASSERT_EQ(c396.size(), 3u);
        EXPECT_EQ(c396[0], "|C396|A1|10,00|0,00|03|50|10,00|1,6500|0,17|50|10,00|7,6000|0,76||");
        EXPECT_EQ(c396[1], "|C396|A1|10,00|0,00||50|10,00|1,6500|0,17|50|10,00|7,6000|0,76||");
        EXPECT_EQ(c396[2], c396[0]);
        EXPECT_EQ(Primeira(linhas, "C400"), "|C400|2D|||001|");
        // Of the three counters only CRZ was set. The unset ones are expected as zeros to their
        // full width, 000 and 000000, and not as empty fields.
        EXPECT_EQ(Primeira(linhas, "C405"), "|C405|10042015|000|000007|000000|0,00|0,00|");
        const auto c481 = Todas(linhas, "C481");
        ASSERT_EQ(c481.size(), 2u);
        EXPECT_EQ(c481[0], "|C481|01|100,00||||||A1||") << "without a handler Null is empty";
        EXPECT_EQ(c481[1], "|C481|01|100,00|100,00|0,6500|||0,65|A1||");
        EXPECT_EQ(Primeira(linhas, "C491"), "|C491|||5102|0,00|||||||");
        const auto c500 = Campos(Primeira(linhas, "C500"));
        // Position 0 is the register name, so positions 5 and 6 are SUB and NUM_DOC: 1 becomes 001
        // and 123 becomes 000000123.
        EXPECT_EQ(c500.size(), k.camposC500);
        EXPECT_EQ(c500[5], "001");
        EXPECT_EQ(c500[6], "000000123");
        const auto c501 = Todas(linhas, "C501");
        ASSERT_EQ(c501.size(), 2u);
        EXPECT_EQ(c501[0], "|C501||0,00|03|0,00|0,0000|0,00||");
        EXPECT_EQ(c501[1], "|C501||0,00||0,00|0,0000|0,00||");
        EXPECT_EQ(Primeira(linhas, "C600"), "|C600|06|3550308|0000|000|00|0|0||0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|"
                                            "0,00|0,00|0,00|0,00|0,00|");
        EXPECT_EQ(Primeira(linhas, "C601"), "|C601|01|0,00|0,00|0,0000|0,00||");
        const auto c870 = Todas(linhas, "C870");
        const auto m = Lista9900(linhas);
        if (k.comSAT) {
            EXPECT_EQ(Primeira(linhas, "C860"), "|C860|59|000900001|10042015|000001|000009|");
            ASSERT_EQ(c870.size(), 2u);
            EXPECT_EQ(c870[0], "|C870|A1|5405|10,00|0,00|05|0,00||0,00|01|10,00|0,0000|0,00||") << "CST 05 rate";
            EXPECT_EQ(c870[1], "|C870|A1|5405|10,00|0,00|01|0,00|0,0000|0,00|01|10,00|0,0000|0,00||");
            EXPECT_EQ(Primeira(linhas, "C880"), "|C880||5405|||2,000||||||||") << "a quantity base of 3 decimals";
            EXPECT_EQ(m.at("C890"), 1);
        } else {
            EXPECT_TRUE(c870.empty()) << "no SAT registers before May 2015";
            // The register must have no entry at all in the 9900 list, which is stricter than an
            // entry with zero. count is used since at would throw for a missing key.
            EXPECT_EQ(m.count("C860"), 0u);
        }
        // These registers occur once in the model whatever the period. Those with several records
        // are checked after the loop and the C860 family in the branches above.
        for (const char* r : {"C010", "C100", "C175", "C180", "C181", "C185", "C188", "C190", "C191", "C195", "C198",
                              "C199", "C380", "C381", "C385", "C395", "C400", "C405", "C485", "C489", "C490", "C491",
                              "C495", "C499", "C500", "C505", "C509", "C600", "C601", "C605", "C609"})
            EXPECT_EQ(m.at(r), 1) << r;
        EXPECT_EQ(m.at("C396"), 3);
        EXPECT_EQ(m.at("C481"), 2);
        EXPECT_EQ(m.at("C501"), 2);
    }
}

// The handler receives its flags by reference, and they are not reset between items. The first
// call gets false and sets the base flag, and the second gets true without touching it. Both lines
// then show an empty base where the record holds 0, while the zero amount, whose flag was not set,
// still prints 0,00.
TEST_F(BlocoC, HandlerFlagsCarryOverBetweenItems) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    Periodo(c, 2024, 3);
    Preencher(c);
    TRegistroC405* z = c.Bloco_C().RegistroC001()->RegistroC010[0]->RegistroC400[0]->RegistroC405[0];
    // Removes the two items that Preencher made, so the handler is called for exactly the two
    // equal records added below.
    z->RegistroC481.Clear();
    for (int i = 0; i < 2; ++i) {
        TRegistroC481* r = z->RegistroC481.New();
        r->CST_PIS = TextoParaCstPis("01");
        r->VL_ITEM = Currency(100);
        r->VL_BC_PIS = Variant(0.0);
        r->ALIQ_PIS = Variant(0.65);
        r->VL_PIS = Variant(0.0);
        r->COD_ITEM = "A1";
    }
    std::vector<bool> recebidos;
    // The lambda holds recebidos by reference, so the vector has to live until Gravar has
    // returned.
    c.EventsBloco_C().SetOnBeforeWriteRegistroC481(
        [&](const TRegistroC481&, bool& bc, bool&, bool&, bool&, bool&) {
            recebidos.push_back(bc);
            // The value was pushed before this test, so a size of 1 means the first call. Later
            // calls leave the flag as they receive it, which is what makes the carry-over visible.
            if (recebidos.size() == 1) bc = true;
        });
    EXPECT_TRUE(bool(c.Bloco_C().OnBeforeWriteRegistroC481)) << "the property reaches the block";
    const auto linhas = Gravar(c, "bloco-c-eventos.txt", recusasBlocoC);
    const auto c481 = Todas(linhas, "C481");
    ASSERT_EQ(c481.size(), 2u);
    EXPECT_EQ(c481[0], "|C481|01|100,00||0,6500|||0,00|A1||");
    EXPECT_EQ(c481[1], c481[0]) << "the flag set for the first item holds for the next";
    EXPECT_EQ(recebidos, (std::vector<bool>{false, true}));
    EXPECT_TRUE(bool(c.EventsBloco_C().OnBeforeWriteRegistroC481())) << "clearing the blocks keeps the handler";
}

// Writes the block in three steps: two calls with false and then Gravar for the rest. Every record
// must appear once and in the order of writing, with a single C001 and a single C990 whose total
// covers all the steps.
TEST_F(BlocoC, SecondCallWritesOnlyWhatWasAppended) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    Periodo(c, 2024, 3);
    c.Bloco_0().NovoRegistro0140()->COD_MUN = 3550308;
    TBloco_C& b = c.Bloco_C();
    b.RegistroC001()->IND_MOV = TREZoIndMov::imComDados;
    b.NovoRegistroC010()->CNPJ = "11222333000181";
    b.NovoRegistroC100()->NUM_DOC = "1";
    c.SetPath(dir_);
    c.SetArquivo("bloco-c-partes.txt");
    c.IniciaGeracao();
    c.GravarBloco_C(false);
    // The documents are gone but their establishment is still in the model. It has to stay,
    // because the next NovoRegistroC100 is appended to it. The expected lines show no second C010
    // between the two C100.
    EXPECT_EQ(b.RegistroC001()->RegistroC010[0]->RegistroC100.Count(), 0) << "written documents freed";
    b.NovoRegistroC100()->NUM_DOC = "2";
    b.NovoRegistroC380()->COD_MOD = "02";
    c.GravarBloco_C(false);
    // From here on new documents belong to this second establishment, so the C395 is expected
    // after its C010 line.
    b.NovoRegistroC010()->CNPJ = "11222333000262";
    b.NovoRegistroC395()->COD_MOD = "02";
    // The counter runs across the calls and does not follow the list, which was emptied in
    // between. Otherwise the 9900 total would miss the first document.
    EXPECT_EQ(b.QtdRegistrosC100, 2);
    const auto linhas = Gravar(c, "bloco-c-partes.txt");
    // The closing line counts itself: C001, two C010, two C100, C380, C395 and C990 make 8.
    const auto blocoC = LinhasDoBloco(linhas, 'C');
    const std::vector<std::string> esperado = {"|C001|0|", "|C010|11222333000181|1|", "|C100|0|0|||00|||1||",
                                               "|C100|0|0|||00|||2||", "|C380|02|||||0,00|0,00|",
                                               "|C010|11222333000262|1|", "|C395|02||||||0,00|", "|C990|8|"};
    ASSERT_EQ(blocoC.size(), esperado.size());
    // Positions 2 and 3 are the C100 lines. They are left out of the whole-line comparison but
    // still count for the size checked above; the second one has its document number read from
    // field 7 below.
    for (size_t i = 0; i < esperado.size(); ++i)
        if (i != 2 && i != 3) {
            EXPECT_EQ(blocoC[i], esperado[i]) << i;
        }
    EXPECT_EQ(Campos(blocoC[3])[7], "2");
    const auto m = Lista9900(linhas);
    EXPECT_EQ(m.at("C010"), 2);
    EXPECT_EQ(m.at("C100"), 2);
}

}  // namespace
