// The main of every test program. The tests run in the locale of their
// environment, as the programs do for their users (the test wrapper sets
// pt_BR.UTF-8; the window system hands it to the C library): texts, dates
// and messages in it, numbers in the "C" form, as the programs keep them.
// Tests of what is written or read whatever the locale switch to the users'
// whole locale themselves (platform/rtl/LocaleTest.h).
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
