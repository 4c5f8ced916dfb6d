/*
 * Checks which printer language is chosen for a printer's name and which bytes a text page becomes
 * in each language. The first test runs a table of names against the default mapping, then a short
 * mapping of its own. The second writes one small page, asks for its bytes once per language and
 * looks for the sequences that carry position, pitch and style.
 */
#include "framework/PaginaTexto.h"

#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;

namespace {

// The printer's name against the stock mapping, then the user's model.
TEST(LinguagemImpressora, MappingFirstThenTheUsersModel) {
    struct {
        const char* impressora;
        int modelo;
        TLinguagemImpressora esperada;
    } casos[] = {
        {"EPSON LX-300+", 2, liEscP},       // "LX-300=EPSON" comes before "EPSON=GRAFICO"
        {"Epson Stylus C92", 0, liGrafico},  // case ignored
        {"HP LaserJet 1020", 0, liGrafico},
        {"XEROX PCL6", 0, liPCL},
        {"Rima XT-250", 0, liRima},
        {"EMILIA-PLUS", 1, liRima},
        {"DARUMA DR700", 0, liBobina},
        {"BEMATECH MP-4200", 0, liBobina},
        {"fila-matricial", 0, liEscP},
        {"fila-matricial", 1, liPCL},
        {"fila-matricial", 2, liGrafico},
        {"fila-matricial", 3, liRima},
        {"fila-matricial", 9, liEscP},
        {"/dev/usb/lp0", 3, liRima},   // a device file: "USB=GRAFICO" is not its name
    };
    for (const auto& c : casos)
        EXPECT_EQ(LinguagemImpressora(c.impressora, MapeamentoImpressorasPadrao, c.modelo), c.esperada)
            << c.impressora << " " << c.modelo;
    EXPECT_EQ(LinguagemImpressora("MINHA", "//MINHA=HP\nMINHA=RIMA;=EPSON", 0), liRima) << "remarks and empty names";
}

// One page of three lines in each language: positions, pitch, weight,
// accents transliterated.
TEST(PaginaTexto, BytesOfEachLanguage) {
    TPaginaTexto p(3, 20, 10, 6);
    p.Escrever(1, 1, "AÇÃO");
    p.Escrever(1, 11, "X", etNegrito);
    p.Escrever(2, 5, "LARGO", etExpandido);

    const std::string escp = p.DadosImpressora(liEscP);
    // ESC C takes the page length in lines, here 3. The literals are split because 2 and C are hex
    // digits and would be read as part of \x1b.
    EXPECT_EQ(escp.rfind("\x1b@\x1b" "2\x1b" "C\x03", 0), 0u);
    // Ten columns at 10 cpi are one inch, 60 units or 0x3c, sent low byte first. The explicit
    // length 4 keeps the zero byte, where a plain literal would end.
    EXPECT_NE(escp.find(std::string("\x1b$\x3c\x00", 4) + "\x12\x1bP\x1bW" + std::string(1, '\0') + "\x1b" "EX"),
              std::string::npos)
        << "column 11 at 10 cpi is 60/60 inch";
    EXPECT_NE(escp.find("ACAO"), std::string::npos);

    const std::string rima = p.DadosImpressora(liRima);
    EXPECT_EQ(rima.find("\x1b$"), std::string::npos) << "no absolute positions";
    EXPECT_NE(rima.find("ACAO" + std::string("\x12\x1bP\x1bW") + std::string(1, '\0') + "\x1b" "F      "),
              std::string::npos)
        << "blanks from column 5 to 11";
    // The four blanks before column 5 go out at normal width; only then is double width switched
    // on, or they would reach column 9.
    EXPECT_NE(rima.find("\r\n\x12\x1bP\x1bW" + std::string(1, '\0') + "\x1b" "F    \x12\x1bP\x1bW\x01\x1b" "FLARGO"),
              std::string::npos);

    const std::string pcl = p.DadosImpressora(liPCL);
    EXPECT_EQ(pcl.rfind("\x1b" "E\x1b(12U\x1b(s0P\x1b&l0E\x1b&l6D\x1b&l3P", 0), 0u);
    // Column 11 starts one inch from the left, 720 decipoints; column 5 starts at 4/10 inch, 288.
    EXPECT_NE(pcl.find("\x1b&a720H\x1b(s10H\x1b(s3BX"), std::string::npos) << "decipoints, 10 cpi, bold";
    EXPECT_NE(pcl.find("\x1b&a288H\x1b(s5H\x1b(s0BLARGO"), std::string::npos) << "double width as half the pitch";
    EXPECT_EQ(pcl.substr(pcl.size() - 3), "\f\x1b" "E");

    // The third line was not written and the roll gets nothing for it.
    EXPECT_EQ(p.DadosImpressora(liBobina), "ACAO      X\r\n    L A R G O\r\n");
    EXPECT_TRUE(p.DadosImpressora(liGrafico).empty()) << "drawn, not sent as bytes";

    rtl::teste::GuardarAmostra("caixa", "pagina-escp.prn", escp);
    rtl::teste::GuardarAmostra("caixa", "pagina-rima.prn", rima);
    rtl::teste::GuardarAmostra("caixa", "pagina-pcl.prn", pcl);
}

}  // namespace
