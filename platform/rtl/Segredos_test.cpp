#include "platform/rtl/Segredos.h"

#include <gtest/gtest.h>

using rtl::MascararSegredos;

TEST(Segredos, EverySecretIsMaskedWhateverItsLength) {
    struct TCaso {
        std::vector<std::string_view> segredos;
        std::string texto, esperado;
    };
    const TCaso casos[] = {
        // As written, XML-escaped and JSON-escaped.
        {{"s3nh@&<\""},
         "<senha>s3nh@&amp;&lt;\"</senha><s a=\"s3nh@&amp;&lt;&quot;\"/>{\"s\":\"s3nh@&<\\\"\"}",
         "<senha>****</senha><s a=\"****\"/>{\"s\":\"****\"}"},
        // An apostrophe escaped either way.
        {{"p&'ss"}, "<a>p&amp;&apos;ss</a><b>p&amp;&#39;ss</b>", "<a>****</a><b>****</b>"},
        // Short ones where they stand alone, not inside other words.
        {{"ab1"}, "<chave>ab1</chave> senha=ab1&x=cab1 \"ab1\"", "<chave>****</chave> senha=****&x=cab1 \"****\""},
        {{"7"}, "<pin>7</pin> 17 7", "<pin>****</pin> 17 ****"},
        // Long ones everywhere; empty ones change nothing.
        {{"segredo", ""}, "xsegredox segredo", "x****x ****"},
        // A secret inside another goes with the longer one.
        {{"abcd", "abcdefgh"}, "abcdefgh abcd", "**** ****"},
    };
    for (const TCaso& c : casos) EXPECT_EQ(MascararSegredos(c.texto, c.segredos), c.esperado) << c.texto;
    EXPECT_EQ(MascararSegredos("sem nada", {}), "sem nada");
}
