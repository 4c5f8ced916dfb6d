// The bar codes and digitable lines of ABC Brasil, Daycoval, Cora, Banco do
// Nordeste, Uniprime and Sisprime: every one passes the independent npm
// validator, and each bank's bar code, drawn as Interleaved 2 of 5 by the
// report layer into a PNG, reads back with zbarimg as its 44 digits.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "payments/boleto/ValidadorBoletoTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/report/Barcode.h"
#include "platform/report/Pages.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::boleto;

namespace {

// One generated boleto as the tests compare it. It is filled by position, so the field order has
// to match the push_back in CodigosCooperativas.
struct TCodigoGerado {
    std::string banco, linha, codigo;
};

// Builds one boleto for each row of the table through the program's own layouts and returns the
// results in table order, which the drawing test relies on when it skips repeated banks.
std::vector<TCodigoGerado> CodigosCooperativas() {
    // Both tests get their layouts through this call, so either can run alone.
    RegistrarLayoutsBoleto();
    // The rows mix ordinary values with edges of the bar code's fields. 99999999,99 is 9999999999
    // cents and fills all ten amount digits, while 0,01 leaves nine leading zeros.
    struct Caso {
        TREZoTipoCobranca tipo;
        const char *carteira, *nn, *valor;
        // Year, month and day of the due date. Several rows sit where the factor restarts:
        // 2025-02-21 is day 9999 from 1997-10-07, 2025-02-22 goes back to 1000, and 2049-10-14 is
        // 1000 once more, 9000 days later.
        int a, m, d;
    } casos[] = {{cobBancoABCBrasil, "110", "123", "150,75", 2024, 5, 20},
                 {cobBancoABCBrasil, "121", "9999999999", "99999999,99", 2049, 10, 14},
                 {cobDaycoval, "116", "12345", "10,00", 2025, 2, 21},
                 {cobDaycoval, "200", "1", "0,01", 2025, 2, 22},
                 {cobBancoCora, "01", "123", "1234,56", 2030, 1, 15},
                 {cobBancoDoNordeste, "01", "123", "150,75", 2024, 5, 20},
                 {cobBancoDoNordeste, "I", "1234567", "10,00", 2025, 2, 21},
                 {cobUniprime, "09", "123", "150,75", 2024, 5, 20},
                 {cobUniprime, "09", "2", "99999999,99", 2049, 10, 14},
                 {cobBancoSisprime, "09", "10", "1234,56", 2030, 1, 15},
                 {cobUniprimeNortePR, "09", "12345678901", "0,10", 2025, 2, 22},
                 {cobBancoCresolSCRS, "09", "33", "321,09", 2026, 3, 3},
                 {cobBancoCresol, "09", "123", "15,00", 2027, 7, 7},
                 {cobBancoSulcredi, "01", "123", "150,75", 2024, 5, 20},
                 {cobUnicredRS, "9", "123", "150,00", 2024, 5, 20},
                 {cobUnicredSC, "109", "99999999999", "0,01", 2049, 10, 14},
                 {cobUnicredES, "09", "123", "1234,56", 2030, 1, 15},
                 {cobBancoCECRED, "01", "77", "150,00", 2024, 5, 20},
                 {cobBancoMercantil, "09", "345", "150,75", 2024, 5, 20},
                 {cobCitiBank, "112", "12345", "1234,56", 2030, 1, 15},
                 {cobBS2, "41", "12345", "150,75", 2024, 5, 20},
                 {cobBancoVotorantim, "500", "123", "150,75", 2024, 5, 20},
                 {cobBancoRendimento, "12", "124", "150,75", 2024, 5, 20},
                 {cobBancoPefisa, "09", "123", "150,75", 2024, 5, 20},
                 {cobBancoSafra, "1", "123", "150,75", 2024, 5, 20},
                 {cobSafraBradesco, "09", "123", "150,75", 2024, 5, 20},
                 {cobBancoOriginal, "001", "12345", "10,00", 2025, 2, 21},
                 {cobBTGPactual, "01", "12384", "150,75", 2024, 5, 20},
                 {cobBancoIndustrialBrasil, "110", "12345", "150,75", 2024, 5, 20},
                 {cobBancoFibra, "D", "12345", "150,75", 2024, 5, 20},
                 {cobBancoPine, "112", "123", "150,75", 2024, 5, 20},
                 {cobBancoPineBradesco, "09", "123", "150,75", 2024, 5, 20},
                 {cobBancoAlfa, "21", "123", "150,75", 2024, 5, 20},
                 {cobBancoCECRED, "17", "999999999", "99999999,99", 2049, 10, 14},
                 {cobHSBC, "CSB", "45", "1234,56", 2030, 1, 15},
                 {cobHSBC, "CNR", "1234567890123", "0,01", 2025, 2, 22}};
    std::vector<TCodigoGerado> r;
    for (const auto& c : casos) {
        // A new boleto for each row, so no bank, beneficiary or title carries over from the
        // previous one.
        TREZoBoleto b;
        b.Banco.SetTipoCobranca(c.tipo);
        teste::PreencherBeneficiario(b.Cedente, "0001", "9", "1234567", "8");
        b.Cedente.Operacao = "7654321";
        if (c.tipo == cobBancoCECRED) b.Cedente.Convenio = "123456";   // Ailos carries the convênio in the free field
        TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nn);
        t.SetVencimento(rtl::EncodeDate(c.a, c.m, c.d));
        // The amounts are text with a decimal comma, converted here.
        t.SetValorDocumento(rtl::StrToCurr(c.valor));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        // The digitable line is derived from the bar code just built, so the pair describes the
        // same title.
        r.push_back({b.Banco.Layout().Nome, b.Banco.MontarLinhaDigitavel(cb, t), cb});
    }
    return r;
}

TEST(CodigosDeBarrasCooperativas, ValidadorIndependenteAceitaLinhasECodigos) {
    const auto gerados = CodigosCooperativas();
    std::vector<std::pair<std::string, std::string>> pares;
    for (const auto& g : gerados) {
        // EXPECT rather than ASSERT: a wrong length names its bank and the remaining rows are
        // still checked.
        EXPECT_EQ(g.codigo.size(), 44u) << g.banco;
        pares.emplace_back(g.linha, g.codigo);
    }
    // All pairs go to the validator in one call, the digitable line first and the bar code second.
    const std::string saida = teste::ValidarBoletosNpm(pares);
    // The whole output has to match, count included: the table's 36 rows give "ok 36" and a
    // newline.
    EXPECT_EQ(saida, "ok " + std::to_string(gerados.size()) + "\n");
}

TEST(CodigosDeBarrasCooperativas, CodigoDesenhadoLeDeVoltaComZbar) {
    // The shell's exit status is 0 only when zbarimg is on the path.
    const bool temZbar = std::system("command -v zbarimg > /dev/null 2>&1") == 0;
    const std::string pasta = rtl::teste::PastaAmostras("boleto");
    std::string anterior;
    for (const auto& g : CodigosCooperativas()) {
        // Compares with the preceding row only, so a run of rows of one bank draws its first: ABC
        // Brasil's wallet 110 is drawn and its 121 passed over.
        if (g.banco == anterior) continue;   // one drawing a bank
        anterior = g.banco;
        report::TPage pagina;
        pagina.Width = 120;
        pagina.Height = 30;
        report::TPrimitive p;
        p.kind = report::TPrimitive::Kind::Barcode;
        p.Barcode = report::TBarcodeType::ITF;
        // On a page 120 wide this leaves 5 blank on the left and 12 on the right; Interleaved 2 of
        // 5 needs such quiet zones to be read.
        p.X = 5, p.Y = 5, p.W = 103, p.H = 13;
        p.Text = g.codigo;
        // Needs the type and text set above, and comes before the push_back so that the primitive
        // enters the page with its bars. The symbology encodes digits in pairs, and 44 is even.
        report::EncodeBarcode(p.Barcode, p.Text, p.Modules, p.Columns);
        pagina.Items.push_back(p);
        // Named after the bank code that opens the bar code. Layouts that collect under the same
        // bank code share a path, so each image is read back before the next is saved.
        const std::string png = pasta + "/codigo-" + g.codigo.substr(0, 3) + ".png";
        report::SavePng(pagina, png, 300);
        // Without the reader the images are still encoded and written; only the reading is left
        // out.
        if (!temZbar) continue;
        FILE* f = ::popen(("zbarimg -q '" + png + "' 2>/dev/null").c_str(), "r");
        ASSERT_NE(f, nullptr);
        std::string lido;
        char buf[256];
        while (std::fgets(buf, sizeof buf, f)) lido += buf;
        ::pclose(f);
        // zbarimg puts the symbology's name before the data and ends with a newline. If it finds
        // no bar code, the text read is empty and this comparison fails.
        EXPECT_EQ(lido, "I2/5:" + g.codigo + "\n") << g.banco;
    }
    // Placed after the loop so that the drawing has run for the banks before the test is reported
    // as skipped.
    if (!temZbar) GTEST_SKIP() << "zbarimg (zbar-tools) ausente";
}

}  // namespace
