#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

#include <gtest/gtest.h>

using namespace quarv;

TEST(ConversaoMDFe, EventCodesOfTheMDFe) {
    bool ok = false;
    // 110112 closes an MDF-e (in an NF-e it cancels by substitution).
    EXPECT_EQ(StrParaTipoEventoDFe(ok, "110112", "mdfe"), teEncerramento);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoMDFe(ok, "110115"), teInclusaoDFe);
    EXPECT_EQ(StrToTpEventoMDFe(ok, "110110"), teNaoMapeado);
    EXPECT_FALSE(ok);
}
