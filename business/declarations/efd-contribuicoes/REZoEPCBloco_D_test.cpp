/*
 * Fills block D with two establishments, writes the whole file for a given period and compares the
 * resulting lines. One filling routine serves all four periods, so a difference between the cases
 * comes from the period alone. The second test covers a block that is marked as having data but
 * has no establishment.
 */
#include <gtest/gtest.h>

#include "business/declarations/efd-contribuicoes/ArquivoEFDTeste.h"

using namespace quarv::efd;
using namespace quarv::efd::teste;
using rtl::Currency;
using rtl::Variant;

namespace {

class BlocoD : public ArquivoEFD {
protected:
    // The Novo calls name no parent, so their order decides where a record lands: documents go
    // under the newest establishment and contribution lines under the newest document.
    static void Preencher(TBloco_D& b) {
        b.RegistroD001()->IND_MOV = TREZoIndMov::imComDados;
        b.NovoRegistroD010()->CNPJ = "11222333000181";
        struct {
            const char* modelo;
            uint8_t frete, situacao;
        } conhecimentos[] = {{"57", 0, 0}, {"55", 5, 2}};
        // The first document is regular with a valid model; the second is cancelled and has model
        // "55", which block D rejects.
        for (const auto& k : conhecimentos) {
            TRegistroD100* d = b.NovoRegistroD100();
            d->IND_OPER = "0";
            d->COD_MOD = k.modelo;
            d->IND_FRT = k.frete;
            d->COD_SIT = k.situacao;
            if (k.situacao != 0) continue;
            // The regular one's contribution lines (a cancelled one has none).
            for (uint8_t nat : {13, 0}) b.NovoRegistroD101()->NAT_BC_CRED = nat;
            TRegistroD105* cofins = b.NovoRegistroD105();
            cofins->CST_COFINS = TextoParaCstCofins("50");
            cofins->NAT_BC_CRED = 13;
            d->RegistroD111.New()->NUM_PROC = "P1";
        }
        b.NovoRegistroD200()->COD_MOD = "57";
        b.NovoRegistroD201()->ALIQ_PIS = Currency::FromDouble(1.65);
        b.NovoRegistroD205();
        // D300 and D350 are added through the establishment's own lists, so the record itself is
        // needed here.
        TRegistroD010* e = b.RegistroD001()->RegistroD010[0];
        TRegistroD300* d300 = e->RegistroD300.New();
        d300->COD_MOD = "13";
        d300->SUB = 2;
        d300->RegistroD309.New();
        TRegistroD350* d350 = e->RegistroD350.New();
        d350->COD_MOD = "2E";
        d350->VL_BC_PIS = Variant(10.0);
        d350->RegistroD359.New();

        b.NovoRegistroD010()->CNPJ = "11222333000262";
        // Out of numeric order on purpose of the check below: the lines must keep the order of
        // insertion, "05", "04", "08".
        for (uint8_t s : {5, 4, 8}) {
            TRegistroD500* d = b.NovoRegistroD500();
            d->COD_MOD = "22";
            d->COD_SIT = s;
        }
        b.NovoRegistroD501();
        b.NovoRegistroD505();
        TRegistroD600* d600 = b.RegistroD001()->RegistroD010[1]->RegistroD600.New();
        d600->COD_MOD = "21";
        d600->SUB = 2;
        TRegistroD601* d601 = d600->RegistroD601.New();
        d601->COD_CLASS = 101;
        d601->VL_PIS = Variant(0.5);
        d600->RegistroD605.New();
        d600->RegistroD609.New();
    }
};

TEST_F(BlocoD, RulesByPeriod) {
    // freteZero is the text expected for freight index 0, and camposD500 the number of fields in a
    // D500 line, register name included.
    struct Caso {
        int ano, mes;
        const char* freteZero;
        size_t camposD500;
    } casos[] = {
        {2012, 6, "1", 22},
        {2012, 7, "0", 22},
        {2025, 3, "0", 22},
        {2025, 4, "0", 23},
    };
    for (const Caso& k : casos) {
        TREZoSPEDPisCofins c;
        Empresa(c);
        Periodo(c, k.ano, k.mes);
        std::vector<std::string> erros;
        // Messages are collected by reference, so erros must outlive the writing. The rejected
        // model is reported and its D100 line is still written.
        c.SetOnError([&](const std::string& m) { erros.push_back(m); });
        Preencher(c.Bloco_D());
        // The period goes into the name, 2012 * 100 + 6 giving "bloco-d-201206.txt", so the cases
        // do not overwrite one another.
        const std::string nome = "bloco-d-" + std::to_string(k.ano * 100 + k.mes) + ".txt";
        const auto linhas = Gravar(c, nome);
        SCOPED_TRACE(nome);
        const auto d100 = Todas(linhas, "D100");
        ASSERT_EQ(d100.size(), 2u);
        const auto regular = Campos(d100[0]), cancelado = Campos(d100[1]);
        // Field 0 is the register name, which makes 14 VL_DOC and 16 IND_FRT.
        EXPECT_EQ(regular[16], k.freteZero);
        EXPECT_EQ(cancelado[16], "9");
        EXPECT_EQ(regular[14], "0,00");
        EXPECT_EQ(cancelado[14], "") << "a cancelled document's zero amounts are empty";
        EXPECT_EQ(std::count(erros.begin(), erros.end(), "(D-100) O Modelo do Documento \"55\" é inválido!"), 1);
        EXPECT_EQ(std::count(erros.begin(), erros.end(), "(D-100) O Modelo do Documento \"57\" é inválido!"), 0);
        const auto d101 = Todas(linhas, "D101");
        ASSERT_EQ(d101.size(), 2u);
        EXPECT_EQ(d101[0], "|D101|0|0,00||13|0,00|0,0000|0,00||");
        // NAT_BC_CRED 0 leaves its field blank, where the line before shows 13.
        EXPECT_EQ(d101[1], "|D101|0|0,00|||0,00|0,0000|0,00||");
        EXPECT_EQ(Primeira(linhas, "D201"), "|D201||0,00|0,00|1,6500|0,00||");
        EXPECT_EQ(Campos(Primeira(linhas, "D300"))[3], "002");
        EXPECT_EQ(Campos(Primeira(linhas, "D600"))[4], "002");
        EXPECT_EQ(Primeira(linhas, "D601"), "|D601|0101||||||0,50||");
        const auto d500 = Todas(linhas, "D500");
        ASSERT_EQ(d500.size(), 3u);
        EXPECT_EQ(Campos(d500[0]).size(), k.camposD500);
        EXPECT_EQ(Campos(d500[0])[5], "05");
        EXPECT_EQ(Campos(d500[1])[5], "04");
        EXPECT_EQ(Campos(d500[2])[5], "08");
        const auto m = Lista9900(linhas);
        EXPECT_EQ(m.at("D010"), 2);
        EXPECT_EQ(m.at("D100"), 2);
        EXPECT_EQ(m.at("D500"), 3);
        const auto blocoD = LinhasDoBloco(linhas, 'D');
        EXPECT_EQ(blocoD[1], "|D010|11222333000181|");
        // Position 15 follows from the first establishment's lines: D001 is 0 and D010 is 1, the
        // regular D100 with its two D101, D105 and D111 takes 2 to 6, the cancelled D100 is 7,
        // D200 to D205 take 8 to 10, and D300, D309, D350 and D359 take 11 to 14.
        EXPECT_EQ(Campos(blocoD[15])[0], "D010") << "the second establishment after the first one's groups";
    }
}

// The count in D990 is 2 because it includes the opening line and D990 itself.
TEST_F(BlocoD, MarkedWithDataWithoutEstablishment) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    Periodo(c, 2024, 3);
    c.Bloco_D().RegistroD001()->IND_MOV = TREZoIndMov::imComDados;
    EXPECT_EQ(LinhasDoBloco(Gravar(c, "bloco-d-sem-estabelecimento.txt"), 'D'),
              (std::vector<std::string>{"|D001|0|", "|D990|2|"}));
}

}  // namespace
