/*
 * Checks the lists by their sizes, their first and last entries and a few exact texts, across the
 * overloads for the product screen and the item grid. The first test also registers the lists with
 * the product register and compares what the register returns before and after, so it relies on
 * nothing else in the process having registered them earlier. The second test covers the lists
 * that carry an origin digit and the columns of the grid.
 */
#include "business/invoices/ListasCST.h"

#include <gtest/gtest.h>

#include "framework/InterfacesNotasFiscais.h"

using namespace quarv;

TEST(ListasCST, ExitsAloneOrWithEntriesCodesOrDescriptions) {
    const auto saidas = ListaCSTPIS(false, true);
    ASSERT_EQ(saidas.size(), 10u);
    EXPECT_EQ(saidas.front(), "01");
    EXPECT_EQ(saidas.back(), "49");
    const auto todas = ListaCSTCOFINS(true, true);
    ASSERT_EQ(todas.size(), 10u + 7 + 8 + 6 + 2);
    EXPECT_EQ(todas[10], "50");
    EXPECT_EQ(todas.back(), "99");
    EXPECT_EQ(ListaCSTPIS(false, false).front(), "01 - Operação Tributável com Alíquota Básica");
    EXPECT_EQ(ListaCSOSN(true).size(), 10u);
    EXPECT_EQ(ListaCSOSN(false)[6], "300 - Imune");
    // The register returns nothing until RegistrarListasCSTNotasFiscais has run, so this check has
    // to stay above that call.
    EXPECT_TRUE(ListaCSTPISNotas(true, true).empty());
    RegistrarListasCSTNotasFiscais();
    // The product screen's lists: an empty choice first.
    auto comBranco = todas;
    comBranco.insert(comBranco.begin(), "");
    EXPECT_EQ(ListaCSTPISNotas(true, true), comBranco);
    ASSERT_EQ(ListaCSOSNNotas(true).size(), 11u);
    EXPECT_EQ(ListaCSOSNNotas(true)[0], "");
    EXPECT_EQ(ListaCSOSNNotas(true)[1], "101");
}

TEST(ListasCST, CodesOfTheItemGrid) {
    const auto csosn = ListaCSOSN(true, false, true);
    ASSERT_EQ(csosn.size(), 90u);
    EXPECT_EQ(csosn.front(), "0101");
    EXPECT_EQ(csosn.back(), "8900");
    const auto comBranco = ListaCSOSNItens();
    ASSERT_EQ(comBranco.size(), 91u);
    EXPECT_EQ(comBranco[0], "");
    EXPECT_EQ(comBranco[1], "0101 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8 - Tributada pelo Simples "
                            "Nacional com permissão de crédito");

    const auto mono = ListaCSTICMS(false);
    // Nine origins times the four single-phase codes.
    ASSERT_EQ(mono.size(), 36u);
    EXPECT_EQ(mono.front(), "002 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8 - Tributação monofásica "
                            "própria sobre combustíveis");
    EXPECT_EQ(mono.back().substr(0, 3), "861");
    const auto icms = ListaCSTICMS(true);
    // Nine origins times fifteen codes, grouped by origin: index 14 is the last code of origin 0
    // and index 15 the first of origin 1.
    ASSERT_EQ(icms.size(), 9u * 15);
    EXPECT_EQ(icms[14].substr(0, 3), "090");
    EXPECT_EQ(icms[15].substr(0, 3), "100");

    EXPECT_EQ(ListaCSTPIS(false, false, true).back(), "49");
    EXPECT_EQ(ListaCSTPIS(false, true, true).front(), "");
    // COFINS spells some entry codes its own way.
    const auto pis = ListaCSTPISItens(), cofins = ListaCSTCOFINSItens();
    ASSERT_EQ(pis.size(), cofins.size());
    EXPECT_EQ(pis[11], "51 - Operação com Direito a Crédito – Vinculada Exclusivamente a Receita Não Tributada no "
                       "Mercado Interno");
    EXPECT_EQ(cofins[11], "51 - Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não-Tributada no "
                          "Mercado Interno");
    EXPECT_EQ(pis[5], cofins[5]);

    const auto ipi = ListaCSTIPI();
    ASSERT_EQ(ipi.size(), 14u);
    EXPECT_EQ(ipi[7], "50 - Saída tributada");
    const auto cstCsosn = ListaCSTCSOSN();
    // The 90 CSOSNs come first, so index 90 is the first single-phase CST.
    ASSERT_EQ(cstCsosn.size(), 90u + 36);
    EXPECT_EQ(cstCsosn[90].substr(0, 3), "002");
}
