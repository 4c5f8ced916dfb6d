/*
 * Fills one small model with registers in blocks 0 to 1, has the component write it, and compares
 * the lines one by one with a stored expected file. Block 9 is not filled here, because the
 * component adds it with its counts when it closes the file. A second test writes twice from one
 * component and holds the second file against that of a new component, so a register or count
 * carried over from the first would show as a difference.
 */
#include <gtest/gtest.h>

#include "business/declarations/efd-contribuicoes/ArquivoEFDTeste.h"

using namespace quarv::efd;
using namespace quarv::efd::teste;
using rtl::Currency;
using rtl::EncodeDate;
using rtl::Variant;

namespace {

class ArquivoCompleto : public ArquivoEFD {
protected:
    // A small model with one establishment and registers in every block.
    static void Preencher(TREZoSPEDPisCofins& c) {
        Empresa(c);
        Periodo(c, 2024, 12);
        TBloco_0& z = c.Bloco_0();
        TRegistro0140* est = z.NovoRegistro0140();
        est->CNPJ = "11222333000181";
        est->NOME = "Mercado São João Ltda";
        est->UF = "SP";
        est->COD_MUN = 3550308;
        est->Registro0145->COD_INC_TRIB = "1";
        const std::string cnpj = "11222333000181";
        // What the documents name: the item, its unit and the note's text.
        TRegistro0190* unidade = z.NovoRegistro0190();
        unidade->UNID = "UN";
        unidade->DESCR = "UNIDADE";
        TRegistro0200* item = z.NovoRegistro0200();
        item->COD_ITEM = "A1";
        item->DESCR_ITEM = "ARROZ";
        item->UNID_INV = "UN";
        TRegistro0450* texto = z.NovoRegistro0450();
        texto->COD_INF = "1";
        texto->TXT = "Texto da nota";

        TBloco_A& a = c.Bloco_A();
        // A block starts out marked as without data and would then be written as a bare opening
        // and closing line, or left out altogether in the case of block I. Blocks A to 1 each set
        // this indicator before their registers are added.
        a.RegistroA001()->IND_MOV = TREZoIndMov::imComDados;
        a.NovoRegistroA010()->CNPJ = cnpj;
        // No parent is passed to this call, so the A010 above must exist first. The same order
        // holds below for C010, C100 and the C110 and C170 that belong to it.
        TRegistroA100* s = a.NovoRegistroA100();
        s->NUM_DOC = "7";
        s->DT_DOC = EncodeDate(2024, 12, 2);
        s->VL_DOC = 50;

        TBloco_C& b = c.Bloco_C();
        b.RegistroC001()->IND_MOV = TREZoIndMov::imComDados;
        b.NovoRegistroC010()->CNPJ = cnpj;
        TRegistroC100* d = b.NovoRegistroC100();
        d->IND_OPER = 1;
        d->COD_MOD = "55";
        d->SER = "1";
        d->NUM_DOC = "10";
        d->DT_DOC = d->DT_E_S = EncodeDate(2024, 12, 5);
        d->VL_DOC = d->VL_MERC = Currency(100);
        d->VL_PIS = Currency::FromDouble(1.65);
        d->VL_COFINS = Currency::FromDouble(7.6);
        TRegistroC110* t = b.NovoRegistroC110();
        t->COD_INF = "1";
        t->TXT_COMPL = "A|B";
        TRegistroC170* i = b.NovoRegistroC170();
        i->NUM_ITEM = "1";
        i->COD_ITEM = "A1";
        i->QTD = Variant(1.0);
        i->UNID = "UN";
        i->VL_ITEM = Currency(100);
        i->CFOP = "5102";
        i->CST_PIS = TextoParaCstPis("01");
        i->VL_BC_PIS = Variant(100.0);
        i->ALIQ_PIS = Variant(1.65);
        i->VL_PIS = Variant(1.65);
        i->CST_COFINS = TextoParaCstCofins("01");
        i->VL_BC_COFINS = Variant(100.0);
        i->ALIQ_COFINS = Variant(7.6);
        i->VL_COFINS = Variant(7.6);

        TBloco_D& dd = c.Bloco_D();
        dd.RegistroD001()->IND_MOV = TREZoIndMov::imComDados;
        dd.NovoRegistroD010()->CNPJ = cnpj;
        TRegistroD100* cte = dd.NovoRegistroD100();
        cte->IND_OPER = "0";
        cte->COD_MOD = "57";
        cte->VL_DOC = Currency(30);

        TBloco_F& f = c.Bloco_F();
        f.NovoRegistroF001()->IND_MOV = TREZoIndMov::imComDados;
        // Here the child is added through its parent's own list, so the pointer kept in fe decides
        // which establishment the F100 goes to.
        TRegistroF010* fe = f.RegistroF001()->RegistroF010.New();
        fe->CNPJ = cnpj;
        fe->RegistroF100.New()->VL_OPER = Currency(10);

        TBloco_I& ii = c.Bloco_I();
        ii.RegistroI001()->IND_MOV = TREZoIndMov::imComDados;
        TRegistroI010* ie = ii.RegistroI001()->RegistroI010.New();
        ie->CNPJ = cnpj;
        ie->RegistroI100.New()->VL_REC = 5;

        TBloco_M& m = c.Bloco_M();
        m.RegistroM001()->IND_MOV = TREZoIndMov::imComDados;
        // The note's contributions (code 01, its base and rates), owed in full.
        TRegistroM200* m200 = m.NovoRegistroM200();
        m200->VL_TOT_CONT_NC_PER = m200->VL_TOT_CONT_NC_DEV = m200->VL_CONT_NC_REC = m200->VL_TOT_CONT_REC =
            Currency::FromDouble(1.65);
        TRegistroM210* m210 = m.NovoRegistroM210();
        // The base is the C170's: 100 at 1.65 % gives 1.65, the value in the C100, the C170, the
        // M200 and this M210. A change to one of them has to be carried to the others and to the
        // expected file.
        m210->VL_REC_BRT = m210->VL_BC_CONT = m210->VL_BC_CONT_AJUS = Currency(100);
        m210->ALIQ_PIS = Variant(1.65);
        m210->VL_CONT_APUR = m210->VL_CONT_PER = Currency::FromDouble(1.65);
        m210->VL_CONT_DIFER = m210->VL_CONT_DIFER_ANT = Variant(0.0);
        TRegistroM600* m600 = m.NovoRegistroM600();
        m600->VL_TOT_CONT_NC_PER = m600->VL_TOT_CONT_NC_DEV = m600->VL_CONT_NC_REC = m600->VL_TOT_CONT_REC =
            Currency::FromDouble(7.6);
        TRegistroM610* m610 = m.NovoRegistroM610();
        m610->VL_REC_BRT = m610->VL_BC_CONT = m610->VL_BC_CONT_AJUS = Currency(100);
        m610->ALIQ_COFINS = Variant(7.6);
        m610->VL_CONT_APUR = m610->VL_CONT_PER = Currency::FromDouble(7.6);
        m610->VL_CONT_DIFER = m610->VL_CONT_DIFER_ANT = Variant(0.0);

        TBloco_P& p = c.Bloco_P();
        p.RegistroP001()->IND_MOV = TREZoIndMov::imComDados;
        p.RegistroP001()->RegistroP010.New()->CNPJ = cnpj;
        p.RegistroP001()->RegistroP200.New()->PER_REF = "122024";

        TBloco_1& um = c.Bloco_1();
        um.NovoRegistro1001()->IND_MOV = TREZoIndMov::imComDados;
        um.Registro1001()->Registro1900.New()->CNPJ = cnpj;
    }
};

TEST_F(ArquivoCompleto, EveryBlockInLayoutOrderAsTheExpectedFile) {
    TREZoSPEDPisCofins c;
    Preencher(c);
    const auto linhas = Gravar(c, "completo-202412.txt");
    std::string ordem;
    // For "|A001|0|" the characters at 2 to 4 are "001" and the one at 1 is the block's letter, so
    // the opening lines alone spell the order. The size check keeps short lines away from compare.
    for (const std::string& l : linhas)
        if (l.size() > 5 && l.compare(2, 3, "001") == 0) ordem += l[1];
    EXPECT_EQ(ordem, "0ACDFIMP19");
    EXPECT_EQ(Primeira(linhas, "C110"), "|C110|1|AB|") << "a delimiter inside a text adds no field";
    const std::string esperado =
        rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/business/declarations/efd-contribuicoes/testdata/completo-202412.txt");
    const std::vector<std::string> linhasEsperadas = rtl::SplitString(esperado, "\r\n");
    // The stored text ends with a line break, so splitting it gives one empty piece more than the
    // lines written. Stopping here on a mismatch also keeps the index below within both lists.
    ASSERT_EQ(linhas.size() + 1, linhasEsperadas.size());
    for (size_t n = 0; n < linhas.size(); ++n) EXPECT_EQ(linhas[n], linhasEsperadas[n]) << "line " << n + 1;
}

TEST_F(ArquivoCompleto, TwoFilesFromOneComponentCountOnlyTheirOwnLines) {
    TREZoSPEDPisCofins c;
    Preencher(c);
    const auto primeiro = Gravar(c, "dois-arquivos-1.txt");
    // The successful write emptied the model, so company and period have to be given again before
    // the second file.
    Empresa(c);
    Periodo(c, 2024, 12);
    const auto segundo = Gravar(c, "dois-arquivos-2.txt");
    TREZoSPEDPisCofins novo;
    Empresa(novo);
    Periodo(novo, 2024, 12);
    EXPECT_EQ(segundo, Gravar(novo, "dois-arquivos-novo.txt")) << "the second file as a new component writes it";
    // Shows that the first file did hold more registers, without which the equality above would
    // prove little.
    EXPECT_GT(primeiro.size(), segundo.size());
}

}  // namespace
