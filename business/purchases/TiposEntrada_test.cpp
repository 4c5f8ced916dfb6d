/*
 * Checks the table of entry types in both directions, with the bad numbers just outside it, -1 and
 * 11.
 */
#include "business/purchases/TiposEntrada.h"

#include <gtest/gtest.h>

#include "framework/InterfacesCompras.h"
#include "platform/rtl/Exception.h"

using namespace quarv;

TEST(TiposEntrada, CodesAndTypesRoundTripAndNamesAreRegistered) {
    for (int t = 0; t < QuantidadeTiposEntrada; ++t) EXPECT_EQ(TipoEntradaPorCodigo(CodigoTipoEntrada(t)), t);
    EXPECT_EQ(CodigoTipoEntrada(teaDevolucaoVenda), "DV");
    EXPECT_EQ(TipoEntradaPorCodigo(" cp "), teaCompra);
    EXPECT_EQ(TipoEntradaPorCodigo("XX"), -1);
    EXPECT_THROW(CodigoTipoEntrada(11), rtl::Exception);
    EXPECT_THROW(CodigoTipoEntrada(-1), rtl::Exception);
    // Must come before `RegistrarTiposEntrada`: until the names are registered the look-up gives
    // an empty text.
    EXPECT_EQ(NomeTipoEntrada("CP"), "");
    RegistrarTiposEntrada();
    EXPECT_EQ(NomeTipoEntrada("RR"), "Retorno de Remessa");
    EXPECT_EQ(NomeTipoEntrada("ZZ"), "");
}
