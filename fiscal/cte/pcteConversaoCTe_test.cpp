#include "fiscal/cte/pcteConversaoCTe.h"

#include <gtest/gtest.h>

using namespace quarv;

TEST(ConversaoCTe, EventCodesOfTheCTe) {
    bool ok = false;
    EXPECT_EQ(StrParaTipoEventoDFe(ok, "110113", "CTe"), teEPEC);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoCTe(ok, "610110"), tePrestDesacordo);
    EXPECT_EQ(StrToTpEventoCTe(ok, "210200"), teNaoMapeado);   // an NF-e manifestation
    EXPECT_FALSE(ok);
}
