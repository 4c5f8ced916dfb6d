/*
 * The tests fill block M by hand, save a whole file through the component and compare the lines of
 * the block with literal text. The fixture's Preencher supplies one set of registers, while each
 * test varies IND_MOV, the company's nature, the layout version or the payroll. The last test
 * works on a bare TBloco_M instead, to reach the exceptions directly.
 */
#include <gtest/gtest.h>

#include "business/declarations/efd-contribuicoes/ArquivoEFDTeste.h"

using namespace quarv::efd;
using namespace quarv::efd::teste;
using rtl::Currency;
using rtl::EncodeDate;
using rtl::Variant;

namespace {

class BlocoM : public ArquivoEFD {
protected:
    // Call order matters here, because each child attaches to the latest parent. The company and
    // the period must be set by the test itself.
    static void Preencher(TBloco_M& m, Currency folha) {
        m.RegistroM001()->IND_MOV = TREZoIndMov::imComDados;
        // Two credits with three and two bases, so a child attached to the wrong parent shows up
        // in the sums: 300.00 and 200.00.
        for (int n : {3, 2}) {
            TRegistroM100* c = m.NovoRegistroM100();
            c->COD_CRED = "101";
            c->ALIQ_PIS = Variant(1.65);
            // An assigned zero beside VL_BC_PIS, which stays Null, lets one M100 line show both
            // forms.
            c->VL_CRED_DESC = Variant(0.0);
            for (int i = 0; i < n; ++i) {
                TRegistroM105* b = m.NovoRegistroM105();
                // The middle base has no nature and follows one that has, which catches a writer
                // that carries the previous "02" over.
                b->NAT_BC_CRED = i == 1 ? 0 : 2;
                b->CST_PIS = TextoParaCstPis("50");
                b->VL_BC_PIS = Variant(100.0);
            }
        }
        // Attaches to the second M100. Apart from the text everything keeps its default, so the
        // M115 line shows how an unset CST and an unset date are written.
        m.NovoRegistroM110()->RegistroM115.New()->DESC_AJ = "ajuste";
        TRegistroM205* d = m.NovoRegistroM205();
        d->NUM_CAMPO = "8";
        d->COD_REC = "6912";
        d->VL_DEBITO = Currency(10);
        TRegistroM210* c = m.NovoRegistroM210();
        c->VL_REC_BRT = c->VL_BC_CONT = Currency(1000);
        c->ALIQ_PIS = Variant(1.65);
        c->VL_CONT_DIFER_ANT = Variant(0.0);
        m.NovoRegistroM220()->RegistroM225.New()->DESC_AJ = "x";
        m.RegistroM001()->RegistroM350->VL_TOT_FOL = folha;
        m.NovoRegistroM400()->CST_PIS = TextoParaCstPis("06");
        m.NovoRegistroM410()->NAT_REC = "401";
        m.NovoRegistroM500()->COD_CRED = "101";
        m.NovoRegistroM610()->ALIQ_COFINS = Variant(7.6);
        m.NovoRegistroM800()->CST_COFINS = TextoParaCstCofins("06");
        m.NovoRegistroM810()->NAT_REC = "401";
    }
};

// The block is filled first and then marked as without data, which proves that IND_MOV alone
// suppresses the registers. The 2 in M990 counts both remaining lines.
TEST_F(BlocoM, WithoutDataOnlyOpensAndCloses) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    Periodo(c, 2024, 3);
    Preencher(c.Bloco_M(), Currency(100));
    c.Bloco_M().RegistroM001()->IND_MOV = TREZoIndMov::imSemDados;
    const auto linhas = LinhasDoBloco(Gravar(c, "bloco-m-sem-dados.txt"), 'M');
    EXPECT_EQ(linhas, (std::vector<std::string>{"|M001|1|", "|M990|2|"}));
}

TEST_F(BlocoM, WithDataButEmptyWritesTheTotals) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    Periodo(c, 2024, 3);
    c.Bloco_M().RegistroM001()->IND_MOV = TREZoIndMov::imComDados;
    const auto linhas = LinhasDoBloco(Gravar(c, "bloco-m-vazio.txt"), 'M');
    // Twelve amounts, the same for M200 and M600.
    const std::string zeros = "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|";
    EXPECT_EQ(linhas, (std::vector<std::string>{"|M001|0|", "|M200|" + zeros, "|M600|" + zeros, "|M990|4|"}));
}

TEST_F(BlocoM, RegistersByNatureVersionAndPayroll) {
    // camposM210 counts the register code too. The payrolls 0, -1 and 100 lie on both sides of the
    // condition for M350, so a mere test for non-zero would fail at -1.
    struct Caso {
        uint8_t natPJ;
        TREZoCodVer versao;
        double folha;
        size_t camposM210;
        bool cooperativa, comFolha;
    } casos[] = {
        {1, TREZoCodVer::cvVersao004, 0, 13, true, false},
        {0, TREZoCodVer::cvVersao005, -1, 16, false, false},
        {0, TREZoCodVer::cvVersao006, 100, 16, false, true},
    };
    for (const Caso& k : casos) {
        TREZoSPEDPisCofins c;
        Empresa(c);
        c.Bloco_0().Registro0000()->IND_NAT_PJ = k.natPJ;
        c.Bloco_0().Registro0000()->COD_VER = k.versao;
        Periodo(c, 2024, 3);
        Preencher(c.Bloco_M(), Currency::FromDouble(k.folha));
        // The version makes the name unique per case, so the runs don't overwrite each other's
        // file.
        const std::string nome = "bloco-m-" + std::to_string(static_cast<int>(k.versao)) + ".txt";
        // Block M filled by hand without documents, its numbers left
        // unassigned where the test sees them written empty: the checker
        // refuses it for those.
        std::vector<std::string> recusas = {
            "M100 VL_BC vazio, os M105 somam 300.00", "M100 VL_BC vazio, os M105 somam 200.00",
            "M105 de crédito (CST 50) sem a natureza da base (NAT_BC_CRED)", "M200 campo 08 nos M205",
            "M210 do código 01 à alíquota 1.65: base 1000.00, os documentos do arquivo somam 0.00",
            "M105 do CST 50: base de crédito 500.00, as entradas do arquivo somam 0.00"};
        // Expected just for the older layout: 1000,00 at 1,6500 % gives 16.50, but Preencher
        // leaves VL_CONT_APUR at zero.
        if (k.versao == TREZoCodVer::cvVersao004) recusas.push_back("M210 VL_CONT_APUR 0,00, 1000,00 × 1,6500 % dá 16.50");
        const auto linhas = Gravar(c, nome, recusas);
        SCOPED_TRACE(nome);
        const auto m100 = Todas(linhas, "M100");
        // ASSERT rather than EXPECT, because the lines below index into the vector.
        ASSERT_EQ(m100.size(), 2u);
        EXPECT_EQ(m100[0], "|M100|101|0||1,6500|||0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|")
            << "unassigned numbers empty, an assigned zero written";
        const auto m105 = Todas(linhas, "M105");
        ASSERT_EQ(m105.size(), 5u);
        EXPECT_EQ(m105[0], "|M105|02|50||||100,00||||");
        EXPECT_EQ(m105[1], "|M105||50||||100,00||||") << "no nature after one with a nature";
        EXPECT_EQ(Todas(linhas, "M115")[0], "|M115|0,00||0,00|0,00||ajuste|||");
        EXPECT_EQ(Todas(linhas, "M205")[0], "|M205|08|006912|10,00|");
        const auto m210 = Todas(linhas, "M210");
        ASSERT_EQ(m210.size(), 1u);
        const auto campos = Campos(m210[0]);
        EXPECT_EQ(campos.size(), k.camposM210);
        // Counted from the end, since the last three fields are the same in the 13-field and the
        // 16-field form.
        EXPECT_EQ(campos[campos.size() - 2], "0,00") << "VL_CONT_DIFER_ANT assigned zero";
        EXPECT_EQ(campos[campos.size() - 3], "") << "VL_CONT_DIFER unassigned";
        EXPECT_EQ(Todas(linhas, "M225")[0], "|M225|0,00||0,00|0,00||x|||");
        const auto m = Lista9900(linhas);
        EXPECT_EQ(m.at("M100"), 2);
        EXPECT_EQ(m.at("M105"), 5);
        // Looks for the key and not for a zero: a register that was not written must be missing
        // from the 9900 list.
        EXPECT_EQ(m.count("M211"), k.cooperativa ? 1u : 0u);
        EXPECT_EQ(m.count("M611"), k.cooperativa ? 1u : 0u);
        if (k.cooperativa) {
            EXPECT_EQ(Todas(linhas, "M211")[0], "|M211|01|0,00|0,00|0,00|0,00|");
        }
        EXPECT_EQ(m.count("M350"), k.comFolha ? 1u : 0u);
        EXPECT_EQ(Todas(linhas, "M400")[0], "|M400|06|0,00|||");
        EXPECT_EQ(Todas(linhas, "M810")[0], "|M810|401|0,00|||");
        TBloco_M& b = c.Bloco_M();
        EXPECT_EQ(b.QtdRegistrosM105, 0) << "the component clears the block after the file";
    }
}

// Covers a missing parent, for a list child and for a single child, and a code that cannot be
// converted.
TEST_F(BlocoM, ChildWithoutParentAndBadCodeRaise) {
    TBloco_M m;
    EXPECT_THROW(m.NovoRegistroM105(), rtl::Exception);
    EXPECT_THROW(m.NovoRegistroM611(), rtl::Exception);
    // The failed call must not have created an M100 to hold its child.
    EXPECT_EQ(m.RegistroM001()->RegistroM100.Count(), 0);
    m.SetDelimitador("|");
    m.RegistroM001()->IND_MOV = TREZoIndMov::imComDados;
    // The model accepts the value without complaint; the conversion to text during writing is what
    // raises.
    m.NovoRegistroM210()->COD_CONT = static_cast<TREZoCodCont>(14);
    try {
        m.GravarRegistroM001();
        // Reached only if nothing was thrown; without it the test would pass when the exception is
        // missing.
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Valor informado inválido para ser convertido em TREZoCodCont");
    }
}

}  // namespace
