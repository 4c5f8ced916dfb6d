#include <gtest/gtest.h>

#include "business/declarations/efd-contribuicoes/ArquivoEFDTeste.h"

using namespace quarv::efd;
using namespace quarv::efd::teste;
using rtl::Currency;
using rtl::Variant;

namespace {

class BlocosIP1 : public ArquivoEFD {
protected:
    // Fills one record at each level of block I, leaving most fields at their defaults so that the
    // expected lines also show how defaults are written. The opening register must already exist,
    // because it is dereferenced here.
    static void PreencherI(TBloco_I& b) {
        b.RegistroI001()->IND_MOV = TREZoIndMov::imComDados;
        TRegistroI010* e = b.RegistroI001()->RegistroI010.New();
        e->CNPJ = "1222333000181";
        e->IND_ATIV = 1;
        TRegistroI100* r = e->RegistroI100.New();
        // The raw value counts ten-thousandths, so 12345000 is 1234.50 and is written as 1234,50.
        r->VL_REC = rtl::Currency::FromRaw(12345000);
        // This is a position in the CST table, not the code itself: 5 is written as 49.
        r->CST_PIS_COFINS = 5;
        // IND_PROC is a position as well: 3 is written as 0 here, and the 2 given to I399 below as
        // 9.
        r->RegistroI199.New()->IND_PROC = 3;
        TRegistroI200* d = r->RegistroI200.New();
        d->NUM_CAMPO = "7";
        d->COD_DET = "123";
        d->RegistroI299.New()->NUM_PROC = "P1";
        d->RegistroI300.New()->RegistroI399.New()->IND_PROC = 2;
    }
    // Fills block P with two branches: P010 to P110 under an establishment, and P200 with two P210
    // directly under the opening register.
    static void PreencherP(TBloco_P& b) {
        b.RegistroP001()->IND_MOV = TREZoIndMov::imComDados;
        TRegistroP010* e = b.RegistroP001()->RegistroP010.New();
        e->CNPJ = "11222333000181";
        TRegistroP100* r = e->RegistroP100.New();
        r->DT_INI = rtl::EncodeDate(2024, 12, 1);
        r->ALIQ_CONT = Currency::FromDouble(1.5);
        r->RegistroP110.New()->NUM_CAMPO = "1";
        TRegistroP200* t = b.RegistroP001()->RegistroP200.New();
        t->PER_REF = "122024";
        t->RegistroP210.New();
        t->RegistroP210.New();
    }
};

TEST_F(BlocosIP1, BlockIFromTwentyFourteen) {
    for (int ano : {2013, 2014}) {
        TREZoSPEDPisCofins c;
        Empresa(c);
        // December 2013 and January 2014 are neighbouring months, so the limit is tested exactly
        // where it falls.
        Periodo(c, ano, ano == 2013 ? 12 : 1);
        PreencherI(c.Bloco_I());
        const auto linhas = Gravar(c, "bloco-i-" + std::to_string(ano) + ".txt");
        const auto blocoI = LinhasDoBloco(linhas, 'I');
        if (ano == 2013) {
            EXPECT_TRUE(blocoI.empty()) << "nothing of block I before 2014";
            continue;
        }
        // The I990 total counts the opening line and itself: eight lines before it plus one gives
        // 9.
        const std::vector<std::string> esperado = {
            "|I001|0|",
            "|I010|01222333000181|01||",
            "|I100|1234,50|49|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||",
            "|I199||0|",
            "|I200|07|00123|0,00|||",
            "|I299|P1|1|",
            "|I300||0,00|||",
            "|I399||9|",
            "|I990|9|"};
        EXPECT_EQ(blocoI, esperado);
        // Counters are already zero once the file is saved, so totals have to be read from the
        // 9900 lines.
        EXPECT_EQ(c.Bloco_I().QtdRegistrosI199, 0) << "cleared after the file";
    }
}

TEST_F(BlocosIP1, BlockPUntilTwentyTwentyFive) {
    for (int ano : {2024, 2025}) {
        TREZoSPEDPisCofins c;
        Empresa(c);
        Periodo(c, ano, ano == 2024 ? 12 : 1);
        if (ano == 2024) c.Bloco_0().NovoRegistro0140()->Registro0145->COD_INC_TRIB = "1";
        PreencherP(c.Bloco_P());
        const auto linhas = Gravar(c, "bloco-p-" + std::to_string(ano) + ".txt");
        const auto blocoP = LinhasDoBloco(linhas, 'P');
        const auto m = Lista9900(linhas);
        if (ano == 2025) {
            EXPECT_TRUE(blocoP.empty());
            EXPECT_EQ(m.count("P001") + m.count("P990"), 0u) << "block P is left out of block 9 too";
            continue;
        }
        // Eight lines are P001, P010, P100, P110, P200, two P210 and P990.
        ASSERT_EQ(blocoP.size(), 8u);
        EXPECT_EQ(blocoP[2], "|P100|01122024||0,00||0,00|0,00|0,00|1,50|0,00|||");
        EXPECT_EQ(blocoP.back(), "|P990|8|");
        EXPECT_EQ(m.at("P210"), 2);
    }
}

TEST_F(BlocosIP1, Block1CreditOriginByCst) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    Periodo(c, 2024, 3);
    TBloco_1& b = c.Bloco_1();
    b.NovoRegistro1001()->IND_MOV = TREZoIndMov::imComDados;
    TRegistro1010* p = b.Registro1001()->Registro1010.New();
    p->NUM_PROC = "1";
    p->Registro1011.New();
    TRegistro1100* cred = b.Registro1001()->Registro1100.New();
    // Month and year in one integer: 42015 is April 2015 and needs a leading zero to become
    // 042015.
    cred->PER_APU_CRED = 42015;
    cred->ORIG_CRED = 1;
    cred->COD_CRED = 101;
    const int csts[] = {52, 53, 56, 57, 60, 63, 66};
    for (int cst : csts) {
        TRegistro1101* d = cred->Registro1101.New();
        d->CST_PIS = cst;
        // All seven details carry a 1102, so the total of 4 comes from the CST alone: 52, 57 and
        // 60 drop theirs.
        d->Registro1102 = std::make_unique<TRegistro1102>();
        d->Registro1102->VL_CRED_PIS_EXP = Variant(1.0);
    }
    TRegistro1500* cofins = b.Registro1001()->Registro1500.New();
    TRegistro1501* d = cofins->Registro1501.New();
    d->CST_COFINS = 64;
    d->Registro1502 = std::make_unique<TRegistro1502>();
    // A CST that allows the detail is not enough; without the object no 1502 is written, hence a
    // total of 1.
    cofins->Registro1501.New()->CST_COFINS = 64;   // no 1502 present
    TRegistro1200* ext = b.Registro1001()->Registro1200.New();
    TRegistro1220* e = ext->Registro1220.New();
    e->ORIG_CRED = 2;
    e->COD_CRED = 201;
    // From here the records are left at their defaults, which exercises writing them with no field
    // set.
    b.Registro1001()->Registro1600.New()->Registro1610.New();
    b.Registro1001()->Registro1300.New();
    b.Registro1001()->Registro1700.New();
    b.Registro1001()->Registro1800.New()->Registro1809.New();
    b.Registro1001()->Registro1900.New();
    b.Registro1001()->Registro1020.New();
    b.Registro1001()->Registro1050.New();
    const auto linhas = Gravar(c, "bloco-1.txt");
    const auto m = Lista9900(linhas);
    EXPECT_EQ(m.at("1101"), 7);
    EXPECT_EQ(m.at("1102"), 4) << "53, 56, 63 and 66";
    EXPECT_EQ(m.at("1502"), 1);
    const auto c1100 = Campos(Primeira(linhas, "1100"));
    EXPECT_EQ(c1100[1], "042015");
    EXPECT_EQ(c1100[2], "01");
    EXPECT_EQ(c1100[4], "101");
    EXPECT_EQ(Campos(Primeira(linhas, "1101"))[10], "0000") << "CFOP zero in 1101";
    // The two unset values stay empty instead of becoming 0,00.
    EXPECT_EQ(Primeira(linhas, "1102"), "|1102|||1,00|");
    const auto c1220 = Campos(Primeira(linhas, "1220"));
    EXPECT_EQ(c1220[2], "02");
    EXPECT_EQ(c1220[3], "201");
    EXPECT_EQ(Primeira(linhas, "1011"), "|1011||||||0,00|00||||00||||00||||00|||||||");
    EXPECT_EQ(Campos(Primeira(linhas, "1900"))[10], "") << "CFOP zero in 1900";
}

}  // namespace
