/*
 * Writes the same block F content for three periods and compares the saved lines with what each
 * period should contain. Each case builds its own writer, fills three establishments with one
 * record of nearly each register, collects validation messages through the error callback and
 * saves the file. Checks then run on the F010 lines, the messages, the 9900 totals and single
 * fields picked by position, where index 0 is the register code.
 */
#include <gtest/gtest.h>

#include "business/declarations/efd-contribuicoes/ArquivoEFDTeste.h"

using namespace quarv::efd;
using namespace quarv::efd::teste;
using rtl::Currency;

namespace {

class BlocoF : public ArquivoEFD {};

TEST_F(BlocoF, RegistersByPeriodAndRegime) {
    struct Caso {
        int ano, mes;
        uint8_t regime;
        bool receitas2012, custosIncorridos;
    } casos[] = {
        {2011, 12, 0, false, true},
        {2012, 1, 1, true, false},
        {2024, 3, 2, true, true},
    };
    // A new writer for each case keeps registers, counters and messages of one period out of the
    // next.
    for (const Caso& k : casos) {
        TREZoSPEDPisCofins c;
        Empresa(c);
        Periodo(c, k.ano, k.mes);
        c.Bloco_0().Registro0110()->COD_INC_TRIB = k.regime;
        std::vector<std::string> erros;
        // The callback holds erros by reference, so the vector has to be alive while Gravar runs.
        c.SetOnError([&](const std::string& m) { erros.push_back(m); });
        TBloco_F& b = c.Bloco_F();
        b.NovoRegistroF001()->IND_MOV = TREZoIndMov::imComDados;
        // The three cases are 13 digits, 14 digits with wrong check digits, and an empty value.
        for (const char* cnpj : {"1222333000181", "11222333000199", ""}) {
            TRegistroF010* e = b.RegistroF001()->RegistroF010.New();
            e->CNPJ = cnpj;
            TRegistroF100* f100 = e->RegistroF100.New();
            f100->IND_OPER = 1;   // a revenue: CST 01 is an exit's
            f100->VL_BC_PIS = Currency::FromDouble(1234.5);
            f100->CST_PIS = TextoParaCstPis("01");
            f100->RegistroF111.New()->NUM_PROC = "P1";
            e->RegistroF120.New()->RegistroF129.New();
            e->RegistroF130.New()->RegistroF139.New();
            e->RegistroF150.New();
            TRegistroF200* f200 = e->RegistroF200.New();
            // F205 is a single owned object, not a list, so it is allocated by hand instead of
            // through New().
            f200->RegistroF205 = std::make_unique<TRegistroF205>();
            f200->RegistroF210.New();
            f200->RegistroF211.New();
            e->RegistroF500.New()->CFOP = 0;
            e->RegistroF510.New();
            e->RegistroF525.New()->IND_REC = 5;
            e->RegistroF550.New()->RegistroF559.New()->IND_PROC = 3;
            e->RegistroF560.New()->QUANT_BC_PIS = Currency::FromDouble(1.5);
            e->RegistroF600.New()->IND_NAT_REC = 9;
            e->RegistroF700.New()->IND_ORI_DED = 4;
            e->RegistroF800.New()->COD_CRED = 25;
        }
        // March 2024 gives 2024 * 100 + 3, so the file is bloco-f-202403.txt.
        const std::string nome = "bloco-f-" + std::to_string(k.ano * 100 + k.mes) + ".txt";
        const auto linhas = Gravar(c, nome);
        SCOPED_TRACE(nome);
        const auto f010 = Todas(linhas, "F010");
        // An invalid CNPJ is reported but its line is still written, zero-filled to 14 digits and
        // in insertion order.
        EXPECT_EQ(f010, (std::vector<std::string>{"|F010|01222333000181|", "|F010|11222333000199|",
                                                   "|F010|00000000000000|"}));
        EXPECT_EQ(std::count(erros.begin(), erros.end(),
                             "(F-010) ESTABELECIMENTO: O CNPJ \"11222333000199\" digitado é inválido!"),
                  1);
        // rfind with position 0 matches just a prefix, so messages from other registers do not
        // count.
        EXPECT_EQ(std::count_if(erros.begin(), erros.end(),
                                [](const std::string& m) { return m.rfind("(F-010)", 0) == 0; }),
                  2)
            << "the empty CNPJ reports nothing";
        EXPECT_EQ(Campos(Primeira(linhas, "F100"))[7], "1234,5000") << "four decimals whatever the mask";
        const auto m = Lista9900(linhas);
        // A register without lines has no 9900 entry, so presence is tested here, not quantity.
        EXPECT_EQ(m.count("F500"), k.receitas2012 ? 1u : 0u);
        EXPECT_EQ(m.count("F559"), k.receitas2012 ? 1u : 0u);
        EXPECT_EQ(m.count("F205"), k.custosIncorridos ? 1u : 0u);
        EXPECT_EQ(m.at("F560"), 3);
        EXPECT_EQ(m.at("F800"), 3);
        EXPECT_EQ(Campos(Primeira(linhas, "F560"))[4], "1,500");
        EXPECT_EQ(Primeira(linhas, "F700"), "|F700|99|0|0,00|0,00|0,00|||");
        EXPECT_EQ(Campos(Primeira(linhas, "F800"))[5], "399");
        if (k.receitas2012) {
            EXPECT_EQ(Primeira(linhas, "F559"), "|F559|00000000000000000000|0|");
            EXPECT_EQ(Campos(Primeira(linhas, "F500"))[13], "") << "a zero CFOP is empty in F500";
            EXPECT_EQ(Campos(Primeira(linhas, "F510"))[13], "0000") << "and written in F510";
            EXPECT_EQ(Campos(Primeira(linhas, "F525"))[2], "99");
        }
    }
}

}  // namespace
