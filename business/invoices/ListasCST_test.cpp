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
    EXPECT_TRUE(ListaCSTPISNotas(true, true).empty());
    RegistrarListasCSTNotasFiscais();
    EXPECT_EQ(ListaCSTPISNotas(true, true), todas);
    EXPECT_EQ(ListaCSOSNNotas(true).front(), "101");
}
