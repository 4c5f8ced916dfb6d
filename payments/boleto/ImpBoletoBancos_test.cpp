// The print-model rules of Itaú, Bradesco and Unibanco: the free field, the
// printed nosso número and beneficiary code, the padding the checks store
// back and the checks' messages.
#include <gtest/gtest.h>

#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/ImpressaoBoletoData.h"
#include "platform/os/Process.h"
#include "platform/report/Pages.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::impboleto;

namespace {

// Builds the starting boleto that the tests then bend to each bank. Agency "57" and account
// "12345" are short on purpose, so padding shows in the results. Cnpj, Convenio and
// DigitoCodigoCedente stay unset, and a test whose bank needs them must set them. It returns a
// fresh object every time, which matters because GerarDados writes padded values and defaults back
// into the boleto.
TImpBoleto Boleto(const std::string& banco, const std::string& carteira, const std::string& nosso) {
    // The bank classes must be registered before GerarDados looks one up by name. Repeating the
    // call for each boleto is harmless, so no test depends on another having run first.
    RegistrarBancosImpressao();
    TImpBoleto b;
    b.Cedente.CodigoBanco = banco;
    b.Cedente.Agencia = "57";
    b.Cedente.DigitoAgencia = '3';
    b.Cedente.ContaCorrente = "12345";
    b.Cedente.DigitoContaCorrente = '7';
    b.Cedente.CodigoCedente = "1234567";
    b.Carteira = carteira;
    b.NossoNumero = nosso;
    b.Vencimento = rtl::EncodeDate(2026, 4, 1);
    b.Valor = rtl::StrToCurr("150,00");
    return b;
}

// What a program writes to its standard output (the paths passed apart from the command).
std::string SaidaDe(const std::string& comando, const std::vector<std::string>& argumentos, const std::string& saida) {
    // With "sh -c", the first argument after the command string becomes $0 and the following ones
    // $1, $2 and so on. The output path is therefore $0 and the caller's arguments start at $1.
    // Since the command quotes them, a path with spaces stays one word.
    std::vector<std::string> a{"-c", comando + " > \"$0\" 2>/dev/null", saida};
    a.insert(a.end(), argumentos.begin(), argumentos.end());
    os::RunProgram("sh", a, 60000);
    // The exit code is not looked at: a command that fails usually leaves an empty or partial
    // file, and the caller's search in the text then fails. A missing file also reads as an empty
    // string.
    return rtl::FileExists(saida) ? rtl::ReadFileBytes(saida) : "";
}

// Asks the shell whether it can find the program. "command -v" exits with 0 only when the name
// resolves, and the name travels as $0, so it is never parsed as shell code.
bool TemPrograma(const char* nome) {
    return os::RunProgram("sh", {"-c", "command -v \"$0\" > /dev/null", nome}, 10000).ExitCode == 0;
}

// Generates the boleto and returns the error text, or an empty string when nothing was raised. It
// catches the base class, so EImpBoleto and plain rtl::Exception look the same here; tests that
// care about the class catch separately. The boleto comes by reference so that the caller can
// inspect what the failed generation left in it.
std::string Erro(TImpBoleto& b) {
    try {
        b.GerarDados();
    } catch (const rtl::Exception& e) {
        return e.what();
    }
    return "";
}

// Boletos through the printout, one page each: every digitable line is in
// the PDF's text and every page's bar code reads back as its 44 digits.
template <size_t N>
void ConferirPdf(TImpBoleto (&boletos)[N], const std::string& nome) {
    // The list takes the addresses of the caller's array elements, so the array has to outlive
    // this object.
    TImpressaoBoleto m;
    for (auto& b : boletos) {
        // These common fields overwrite whatever the caller set. The document date and the Cnpj
        // equal the ones Sicredi and Credisis1 choose, so those boletos keep their numbers.
        // Agency, account, code and convenio are left alone because the bank's rules depend on
        // them.
        b.Cedente.Nome = "Comércio Ávila Ltda";
        b.Cedente.Cnpj = "11.222.333/0001-81";
        b.DataDocumento = rtl::EncodeDate(2026, 3, 2);
        b.Documento = "NF-77";
        b.EspecieDoc = "DM";
        b.Sacado.Nome = "José da Silva";
        b.Sacado.CNPJ_CPF = "123.456.789-09";
        b.Sacado.Endereco = "Rua A, 10";
        b.Sacado.Bairro = "Centro";
        b.Sacado.Cidade = "Florianópolis";
        b.Sacado.Estado = "SC";
        b.Sacado.Cep = "88000-100";
        // A filled payment place also keeps a bank's default text, such as Sicredi's, out of these
        // pages.
        b.LocalPagamento = "Pagável em qualquer banco até o vencimento";
        b.GerarDados();
        // ASSERT_EQ returns from the enclosing function, which is why this helper returns void. It
        // leaves only ConferirPdf, not the calling test, so callers do nothing after the call.
        ASSERT_EQ(b.DadosGerados().CodigoBarras.size(), 44u);
        m.Boletos().Add(&b);
    }
    const std::string pasta = rtl::teste::PastaAmostras("boleto");
    const std::string pdf = pasta + "/" + nome + ".pdf";
    m.ExportarPDF(0, pdf);
    const report::TPreparedReport paginas = m.Preparar(0);
    // Page i is compared with boletos[i] further down, so the count has to match before either is
    // indexed.
    ASSERT_EQ(paginas.Pages.size(), N);
    // The skip comes after the export and the page count, so both are still exercised on a machine
    // without the two tools. Only the reading back of the text and the bar codes is left out.
    if (!TemPrograma("pdftotext") || !TemPrograma("zbarimg")) GTEST_SKIP() << "pdftotext ou zbarimg ausente";
    std::string texto;
    // Blanks, line ends and the form feed between pages are dropped, because the text extraction
    // may split the digitable line at places that say nothing about its digits. The expected line
    // loses its blanks below for the same reason.
    for (char c : SaidaDe("pdftotext \"$1\" -", {pdf}, pasta + "/" + nome + ".txt"))
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f') texto += c;
    for (size_t i = 0; i < paginas.Pages.size(); ++i) {
        const TDadosGerados& d = boletos[i].DadosGerados();
        std::string linha;
        for (char c : d.LinhaDigitavel)
            if (c != ' ') linha += c;
        // The search runs over the text of the whole document, so it proves that the line was
        // printed but not on which page. The bar code check below is the one tied to a page.
        EXPECT_NE(texto.find(linha), std::string::npos) << d.LinhaDigitavel;
        // The image is named after the bank code alone, so two boletos of the same bank in one
        // array would write to the same file.
        const std::string png = pasta + "/boleto-" + boletos[i].Cedente.CodigoBanco + ".png";
        report::SavePng(paginas.Pages[i], png, 200);
        const std::string lido = SaidaDe("zbarimg -q \"$1\"", {png}, png + ".txt");
        // zbarimg puts the symbology before the data, and "I2/5:" is Interleaved 2 of 5. The
        // prefix makes the test fail if the digits were read from a different kind of code. That
        // symbology encodes digits in pairs, which the even length of 44 satisfies.
        EXPECT_NE(lido.find("I2/5:" + d.CodigoBarras), std::string::npos) << lido;
    }
}

}  // namespace

TEST(ImpBoletoBancos, CamposImpressosDeCadaBanco) {
    // nossoGuardado is the number as GerarDados leaves it in the boleto, padded to the bank's
    // width. In the first Itaú row the free field reads 109, 12345678, digit 0, agency 0057,
    // account 12345, its digit 7 and 000. That digit is modulo 10 with weights 2 and 1 from the
    // right over 0057 12345 109 12345678: the sum is 80, so the digit is 0. For carteira 126 the
    // sum over 126 00000001 is 9, which gives 1.
    struct Caso {
        const char *banco, *carteira, *nosso;
        const char *campoLivre, *numeroBancario, *agenciaCodigo, *nossoGuardado;
    } casos[] = {
        // Itaú: the digit covers agency, account, carteira and number...
        {"341", "109", "12345678", "1091234567800057123457000", "109/12345678-0", "57/12345-7", "12345678"},
        // ...but only carteira and number in the carteiras of this list.
        {"341", "126", "1", "1260000000110057123457000", "126/00000001-1", "57/12345-7", "00000001"},
        // Bradesco: remainder 1 prints "P"; the account and agency are padded.
        {"237", "09", "1", "0057090000000000100123450", "09/00000000001-1", "0057-3/0012345-7", "00000000001"},
        {"237", "09", "2", "0057090000000000200123450", "09/00000000002-P", "0057-3/0012345-7", "00000000002"},
        {"237", "09", "12345678901", "0057091234567890100123450", "09/12345678901-0", "0057-3/0012345-7",
         "12345678901"},
        // Unibanco, carteira 1 (beneficiary code) and 4 (due date, agency and number digits).
        {"409", "1", "123", "5123456700000000000000123", "0000000123-6", "0057/012345-7", "0000000123"},
    };
    // Bradesco's digit is modulo 11 with weights 2 to 7 from the right over carteira and number.
    // For 09 and 00000000001 the sum is 1x2 + 9x7 = 65, remainder 10, digit 1. For number 2 the
    // sum is 67, remainder 1, and 11 - 1 = 10 does not fit one digit, hence the "P".
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, c.nosso);
        b.GerarDados();
        const TDadosGerados& d = b.DadosGerados();
        EXPECT_EQ(b.CampoLivre(), c.campoLivre) << c.banco << " " << c.carteira;
        EXPECT_EQ(d.NumeroBancario, c.numeroBancario) << c.banco << " " << c.carteira;
        EXPECT_EQ(d.AgenciaCodigoCedente, c.agenciaCodigo) << c.banco;
        EXPECT_EQ(b.NossoNumero, c.nossoGuardado) << c.banco;
        EXPECT_EQ(d.CodigoBarras.substr(0, 3), c.banco);
        // The bar code starts with the three-digit bank code, and its last 25 digits, from index
        // 19, are the free field.
        EXPECT_EQ(d.CodigoBarras.substr(19), c.campoLivre);
    }
    // Carteira 4 needs its own case because its free field holds the due date: 04, 260401 for
    // 2026-04-01, agency 0123, digit 6, number 0000000123, digit 6 and a last digit 5. The agency
    // digit is computed from 0123 (3x2 + 2x3 + 1x4 = 16, remainder 5, digit 6) and is not the '3'
    // stored in the beneficiary data.
    TImpBoleto u = Boleto("409", "4", "123");
    u.Cedente.Agencia = "0123";
    u.GerarDados();
    EXPECT_EQ(u.CampoLivre(), "0426040101236000000012365");
    // The closing 5 covers the leading 1, the number and its digit 6. With weights 2 to 9 from the
    // right the sum is 39, remainder 6, and 11 - 6 = 5.
    EXPECT_EQ(u.DadosGerados().NumeroBancario, "1/0000000123-6/5");
}

TEST(ImpBoletoBancos, PadroesENomes) {
    // An empty carteira in a row lets the bank's default take over. Itaú's row names one, and its
    // three characters are what that bank's checks ask for.
    struct Caso {
        const char *banco, *carteira, *especieDoc, *comDigito, *nome;
    } casos[] = {
        {"341", "109", "DP", "341-7", "Itau"},
        {"237", "", "DM", "237-2", "BRADESCO"},
        {"409", "", "RC", "409-0", "UNIBANCO"},
    };
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, "1");
        b.GerarDados();
        EXPECT_EQ(b.Especie, "R$");
        EXPECT_EQ(b.Aceite, "N");
        EXPECT_EQ(b.EspecieDoc, c.especieDoc);
        EXPECT_EQ(b.DadosGerados().CodigoBancoComDigito, c.comDigito);
        EXPECT_EQ(b.DadosGerados().NomeBanco, c.nome);
    }
    // The builder leaves an empty carteira empty, so the "06" seen next can only come from
    // GerarDados, which writes the default into the boleto and also prints it.
    EXPECT_EQ(Boleto("237", "", "1").Carteira, "");
    TImpBoleto b = Boleto("237", "", "1");
    b.GerarDados();
    EXPECT_EQ(b.Carteira, "06");
    EXPECT_EQ(b.DadosGerados().CarteiraImpressa, "06");
}

TEST(ImpBoletoBancos, ChecagensRecusamComAMensagemDoBanco) {
    // Each row breaks one rule of a boleto that would otherwise pass. mudar is null where the
    // carteira or the number already breaks it. The lambdas capture nothing, so they convert to
    // plain function pointers.
    struct Caso {
        const char *banco, *carteira, *nosso;
        void (*mudar)(TImpBoleto&);
        const char* mensagem;
    } casos[] = {
        {"341", "109", "123456789", nullptr, "O tamanho do NossoNúmero não pode ser maior que 8 caracteres!"},
        {"341", "109", "1", [](TImpBoleto& b) { b.Cedente.ContaCorrente = "1234"; },
         "A conta corrente deve ter 5 caracteres!"},
        {"341", "109", "1", [](TImpBoleto& b) { b.Cedente.DigitoContaCorrente = ' '; },
         "Especifique o dígito da ContaCorrente!"},
        {"341", "109", "1", [](TImpBoleto& b) { b.Cedente.Agencia.clear(); }, "Defina a agência bancária!"},
        {"341", "19", "1", nullptr, "A carteira deve ter 3 caracteres!"},
        {"341", "175", "1", [](TImpBoleto& b) { b.Cedente.CodigoCedente = " "; },
         "Para a carteira 175 é necessário definir o código do cedente!"},
        {"237", "09", "123456789012", nullptr, "O tamanho do NossoNúmero não pode ser maior que 11 caracteres!"},
        {"237", "09", "1", [](TImpBoleto& b) { b.Cedente.ContaCorrente = "12345678"; },
         "A conta corrente não pode ter mais que 7 dígitos!"},
        {"237", "09", "1", [](TImpBoleto& b) { b.Cedente.Agencia = "12345"; }, "A agência deve ter 4 dígitos!"},
        {"237", "9", "1", nullptr, "A carteira deve possuir 2 dígitos!"},
        {"409", "1", "12345678901", nullptr, "O tamanho do NossoNúmero não pode ser maior que 10 caracteres!"},
        {"409", "1", "1", [](TImpBoleto& b) { b.Cedente.ContaCorrente = "1234567"; },
         "A conta corrente não pode ter mais que 6 dígitos!"},
        {"409", "14", "1", nullptr, "A carteira deve possuir 1 dígito!"},
        // A carteira the bank has no free field for leaves no bar code.
        {"409", "2", "1", nullptr, "Campo livre do código de barras inválido: "},
    };
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, c.nosso);
        if (c.mudar) c.mudar(b);
        EXPECT_EQ(Erro(b), c.mensagem) << c.banco << " " << c.nosso;
        // A refusal must leave no bar code behind, otherwise a caller that swallowed the error
        // could still print the boleto.
        EXPECT_EQ(b.DadosGerados().CodigoBarras, "");
    }
    // Unibanco's checks raise the print model's own error class.
    TImpBoleto u = Boleto("409", "14", "1");
    EXPECT_THROW(u.GerarDados(), EImpBoleto);
    // The fields padded before the refusal keep their padded values.
    TImpBoleto p = Boleto("237", "9", "1");
    // The carteira "9" is refused for having one digit, and that check comes after number and
    // account were padded. Calling GerarDados again after correcting the carteira therefore starts
    // from the padded values.
    EXPECT_THROW(p.GerarDados(), rtl::Exception);
    EXPECT_EQ(p.NossoNumero, "00000000001");
    EXPECT_EQ(p.Cedente.ContaCorrente, "0012345");
}

TEST(ImpBoletoBancos, PdfDeItauBradescoEUnibanco) {
    // Bradesco's number 2 is the one whose printed digit is "P", so a letter in that field goes
    // through the printout too.
    TImpBoleto boletos[] = {Boleto("341", "109", "12345678"), Boleto("237", "09", "2"), Boleto("409", "1", "123")};
    ConferirPdf(boletos, "boletos-itau-bradesco-unibanco");
}

TEST(ImpBoletoBancos, PdfDeSantanderAmazoniaEReal) {
    TImpBoleto boletos[] = {Boleto("033", "101", "1234"), Boleto("353", "COB", "1234567"), Boleto("003", "CNR", "42"),
                            Boleto("356", "20", "42")};
    // Index 2 is Banco da Amazônia, whose checks want a three-digit agency and a convenio. Index 3
    // is Real, which wants an account of seven characters. The indexes follow the order of the
    // array above.
    boletos[2].Cedente.Agencia = "123";
    boletos[2].Cedente.Convenio = "4321";
    boletos[3].Cedente.ContaCorrente = "1234567";
    ConferirPdf(boletos, "boletos-santander-amazonia-real");
}

// Santander (033 by a 7- or 11-character code, 353), Banco da Amazônia and
// Real. Expected values worked out apart from the code.
TEST(ImpBoletoBancos, SantanderAmazoniaEReal) {
    // With a 7-digit code the Santander free field is 9, the code, the number with its digit in 13
    // places, 0 and the carteira. For 1234 the digit comes from 4x2 + 3x3 + 2x4 + 1x5 = 30,
    // remainder 8, digit 3. With an 11-digit code it is the code, seven digits of the number, 00,
    // 033 and two check digits.
    struct Caso {
        const char *banco, *carteira, *nosso;
        void (*mudar)(TImpBoleto&);
        const char *campoLivre, *numeroBancario, *agenciaCodigo, *carteiraImpressa;
    } casos[] = {
        {"033", "101", "1234", nullptr, "9123456700000000123430101", "057 000000001234-3", "57 1234567", "101"},
        {"033", "101", "1", [](TImpBoleto& b) { b.Cedente.CodigoCedente = "12345678901"; },
         "1234567890100000010003359", "057 0000001-5", "123.45.67890.1", "101"},
        // Remainder 1 in the modulo-11 step raises the first digit (4 to 5) and computes the second again.
        {"033", "101", "10", [](TImpBoleto& b) { b.Cedente.CodigoCedente = "12345678901"; },
         "1234567890100000100003358", "057 0000010-1", "123.45.67890.1", "101"},
        // 353: the twelve digits and their digit in the free field, as the
        // remittance registers them; remainder 2 gives 9.
        {"353", "COB", "1234567", nullptr, "9123456700000123456790102", "000001234567 9", "57 / 1234567", "COB"},
        {"353", "COB", "2", nullptr, "9123456700000000000270102", "000000000002 7", "57 / 1234567", "COB"},
        {"003", "CNR", "42",
         [](TImpBoleto& b) {
             b.Cedente.Agencia = "123";
             b.Cedente.Convenio = "4321";
         },
         "1233432100000000000000428", "0000000000000042", "0123-3/12345-7", "CNR"},
        {"003", "001", "42",
         [](TImpBoleto& b) {
             b.Cedente.Agencia = "123";
             b.Cedente.Convenio = "4321";
         },
         "1233000004201042600000000", "0000042", "0123-3/12345-7", ""},
        {"356", "20", "42", [](TImpBoleto& b) { b.Cedente.ContaCorrente = "1234567"; }, "0057123456760000000000042",
         "0000000000042", "0057/1234567/6", "20"},
    };
    // In the row with number 10 the first check digit is 4, and the modulo-11 sum that includes it
    // is 254, remainder 1. Raising the digit to 5 makes the sum 256, remainder 3, so the second
    // digit is 8 and the field ends in 58. Amazônia's carteira 001 instead carries the due date as
    // 010426 after the seven-digit number.
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, c.nosso);
        if (c.mudar) c.mudar(b);
        b.GerarDados();
        const TDadosGerados& d = b.DadosGerados();
        EXPECT_EQ(b.CampoLivre(), c.campoLivre) << c.banco << " " << c.nosso;
        EXPECT_EQ(d.NumeroBancario, c.numeroBancario) << c.banco << " " << c.nosso;
        // Real's last figure is a computed digit, not the account digit '7' of the builder. Modulo
        // 10 over number, agency and account sums to 44 for this row, which gives 6, and the same
        // 6 stands in the free field after the account.
        EXPECT_EQ(d.AgenciaCodigoCedente, c.agenciaCodigo) << c.banco;
        EXPECT_EQ(d.CarteiraImpressa, c.carteiraImpressa) << c.banco;
        // This has to be an ASSERT, because substr(19) throws on a string shorter than 19
        // characters and would hide the real failure.
        ASSERT_EQ(d.CodigoBarras.size(), 44u) << c.banco;
        EXPECT_EQ(d.CodigoBarras.substr(19), c.campoLivre);
    }
    // Amazônia prints no nosso-número digit: nothing, not a NUL character.
    TImpBoleto a = Boleto("003", "CNR", "42");
    // A std::string can hold a NUL, so a '\0' digit appended as a character would lengthen the
    // printed number without being visible in most output.
    a.Cedente.Agencia = "123";
    a.Cedente.Convenio = "4321";
    a.GerarDados();
    EXPECT_EQ(a.DadosGerados().NumeroBancario.find('\0'), std::string::npos);

    // This table holds the defaults for an empty carteira. They are checked in two steps, since
    // for some of these banks the builder's boleto does not pass the checks.
    struct Padrao {
        const char *banco, *especieDoc, *aceite, *carteira, *comDigito, *nome;
    } padroes[] = {{"033", "DM - CI", "N", "COB", "033-7", "Santander"},
                   {"353", "DM - CI", "N", "COB", "353-0", "Santander"},
                   {"003", "", "N", "CNR", "003-5", "Banco da Amazônia S/A"},
                   {"356", "57", "A", "20", "356-5", "Real"}};
    for (const auto& p : padroes) {
        TImpBoleto b = Boleto(p.banco, "", "1");
        // The returned message is ignored on purpose. Santander 033, for instance, gets the
        // default carteira "COB" and then refuses it, yet the defaults can still be read from the
        // boleto.
        Erro(b);   // the defaults are filled in before the checks
        EXPECT_EQ(b.Especie, "R$") << p.banco;
        EXPECT_EQ(b.EspecieDoc, p.especieDoc) << p.banco;
        EXPECT_EQ(b.Aceite, p.aceite) << p.banco;
        EXPECT_EQ(b.Carteira, p.carteira) << p.banco;
        // Code and name come with a generated boleto.
        TImpBoleto g = Boleto(p.banco, "", "1");
        // The 033 checks accept 101, 102 or 201 but not their own default "COB", whereas 353
        // generates with it. The comparison goes through std::string because == on two char
        // pointers would compare addresses.
        g.Carteira = p.banco == std::string("033") ? "101" : "";
        g.Cedente.Agencia = p.banco == std::string("003") ? "123" : "57";
        g.Cedente.Convenio = "4321";
        if (p.banco == std::string("356")) g.Cedente.ContaCorrente = "1234567";
        g.GerarDados();
        EXPECT_EQ(g.DadosGerados().CodigoBancoComDigito, p.comDigito) << p.banco;
        EXPECT_EQ(g.DadosGerados().NomeBanco, p.nome) << p.banco;
    }
}

TEST(ImpBoletoBancos, ChecagensDeSantanderAmazoniaEReal) {
    // classeDoModelo tells whether the refusal is an EImpBoleto or only its base class. In this
    // table it is true for 353 and Amazônia and false for 033 and Real, so code that catches
    // EImpBoleto alone would miss the errors of the latter two.
    struct Caso {
        const char *banco, *carteira, *nosso;
        void (*mudar)(TImpBoleto&);
        const char* mensagem;
        bool classeDoModelo;
    } casos[] = {
        {"033", "101", "1", [](TImpBoleto& b) { b.Cedente.CodigoCedente = "123456"; },
         "O código do cedente deve ter 7 ou 11 dígitos!", false},
        {"033", "101", "12345678", [](TImpBoleto& b) { b.Cedente.CodigoCedente = "12345678901"; },
         "O tamanho do NossoNúmero não pode ser maior que 7 caracteres!", false},
        {"033", "101", "1234567890123", nullptr, "O tamanho do NossoNúmero não pode ser maior que 12 caracteres!",
         false},
        {"033", "COB", "1", nullptr,
         "A carteira deve ser 101 (Cobrança Simples Rápida COM Registro),\r102 (Cobrança simples SEM Registro) ou "
         "201 (Penhor)",
         false},
        {"033", "101", "1", [](TImpBoleto& b) { b.Cedente.DigitoContaCorrente = '\0'; },
         "Informe o dígito da conta corrente.", false},
        {"033", "101", "1", [](TImpBoleto& b) { b.Cedente.Agencia.clear(); }, "Defina a agência bancária!", false},
        {"353", "COB", "12345678", nullptr, "O tamanho do NossoNúmero não pode ser maior que 7 caracteres!", true},
        {"353", "COB", "1", [](TImpBoleto& b) { b.Cedente.CodigoCedente = "123456"; },
         "O Código do Cedente deve ter 7 caracteres!", true},
        // Amazônia gathers every failed check into one message.
        {"003", "XX", "1", [](TImpBoleto& b) { b.Cedente.DigitoAgencia = '\0'; },
         "É necessário informar o convênio!\rÉ necessário informar o dígito da agência!\rO número da agência deve "
         "ter 3 dígitos\rCarteira inválida: carteiras válidas para este banco são CNR (não registrada) e 001 "
         "(registrada)",
         true},
        {"356", "20", "12345678901234", nullptr, "O tamanho do NossoNúmero não pode ser maior que 13 caracteres!",
         false},
        {"356", "20", "1", nullptr, "A conta corrente deve ter 7 caracteres!", false},
        {"356", "20", "1",
         [](TImpBoleto& b) {
             b.Cedente.ContaCorrente = "1234567";
             b.Cedente.Agencia = "12345";
         },
         "O número da agência não pode ser maior que 4 dígitos!", false},
    };
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, c.nosso);
        if (c.mudar) c.mudar(b);
        EXPECT_EQ(Erro(b), c.mensagem) << c.banco << " " << c.nosso;
        EXPECT_EQ(b.DadosGerados().CodigoBarras, "");
        // A second, fresh boleto is used because the first attempt may already have padded fields
        // of b. The derived class is caught first, as the base handler would otherwise take both.
        // A generation that raised nothing would also leave this false, but the message check
        // above already catches that.
        bool doModelo = false;
        try {
            TImpBoleto outra = Boleto(c.banco, c.carteira, c.nosso);
            if (c.mudar) c.mudar(outra);
            outra.GerarDados();
        } catch (const EImpBoleto&) {
            doModelo = true;
        } catch (const rtl::Exception&) {
        }
        EXPECT_EQ(doModelo, c.classeDoModelo) << c.banco << " " << c.mensagem;
    }
}

namespace {

// The agency carries six digits that print as two groups, 0101 and 42, in front of the beneficiary
// code: 0101.42.12345.
void Sicredi(TImpBoleto& b) {
    b.Cedente.Agencia = "010142";
    b.Cedente.CodigoCedente = "12345";
    // A title of 2026 whose boleto is generated in 2027: the number takes
    // the emission's year, as the remittance registers it.
    b.DataDocumento = rtl::EncodeDate(2026, 3, 2);
    // The two years differ so that the test can tell which date is used. Numbers that start with
    // "26/" prove it is DataDocumento; the processing date would give "27/".
    b.DataProcessamento = rtl::EncodeDate(2027, 1, 4);
}
// Code and digit are used as one value: 12345 and 6 appear as 0123456 in the free field and as
// 0000123456 in print.
void Sicoob(TImpBoleto& b) {
    b.Cedente.Agencia = "3069";
    b.Cedente.CodigoCedente = "12345";
    b.Cedente.DigitoCodigoCedente = '6';
}
// Fits layout 0, whose convenio must have exactly four digits. The beneficiary code stays the
// builder's 1234567, so with the digit set here it prints as 1234567-8.
void Credisis(TImpBoleto& b) {
    b.Cedente.Agencia = "0101";
    b.Cedente.Convenio = "1234";
    b.Cedente.DigitoCodigoCedente = '8';
}
// Layout 1 takes a convenio of up to six digits and accepts carteira 1 instead of 18. Credisis
// must run first, because it sets the four-digit convenio that is replaced here.
void Credisis1(TImpBoleto& b) {
    Credisis(b);
    b.Cedente.Banco097.VersaoLayout = 1;
    b.Cedente.Convenio = "123456";
    b.Cedente.Cnpj = "11.222.333/0001-81";
}

}  // namespace

// Sicredi, Sicoob and Credisis (layouts 0 and 1). Expected values worked
// out apart from the code.
TEST(ImpBoletoBancos, SicrediSicoobECredisis) {
    // Sicredi's number 26/200123-5 gets its digit from agency, code and number together: over 0101
    // 42 12345 26200123, with weights 2 to 9 from the right, the sum is 204, remainder 6, digit 5.
    // In Sicoob's usual layout the carteira 101 splits into a leading 1 and the modality 01, which
    // is also why it prints as "1/01".
    struct Caso {
        const char *banco, *carteira, *nosso;
        void (*mudar)(TImpBoleto&);
        const char *campoLivre, *numeroBancario, *agenciaCodigo, *carteiraImpressa;
    } casos[] = {
        {"748", "1", "123", Sicredi, "1126200123501014212345102", "26/200123-5", "0101.42.12345", "1"},
        {"748", "3", "99999", Sicredi, "3126299999601014212345107", "26/299999-6", "0101.42.12345", "3"},
        // An agency typed with its punctuation gives the same boleto.
        {"748", "1", "123", [](TImpBoleto& b) { Sicredi(b); b.Cedente.Agencia = "0101-42"; },
         "1126200123501014212345102", "26/200123-5", "0101.42.12345", "1"},
        {"756", "101", "1234", Sicoob, "1306901012345600012345001", "00000000001234-5", "3069/0000123456", "1/01"},
        {"756", "102", "1234", Sicoob, "1306902012345600012345001", "00000000001234-5", "3069/0000123456", "1/02"},
        // Without the digit: eight digits of the number, none printed.
        {"756", "101", "12345678", [](TImpBoleto& b) { Sicoob(b); b.Cedente.Banco756.CalcularDigitoNossoNumero = false; },
         "1306901012345612345678001", "00000012345678", "3069/0000123456", "1/01"},
        {"756", "901", "1234567", [](TImpBoleto& b) { Sicoob(b); b.Cedente.Banco756.CalcularDigitoNossoNumero = false; },
         "9306900012345600123456701", "00000001234567", "3069/0000123456", "9/01"},
        {"097", "18", "42", Credisis, "0000001000000123400004218", "10000001234000042", "0101-3 / 1234567-8", "18"},
        {"097", "1", "42", Credisis1, "0000009790101123456000042", "09790101123456000042", "0101-3 / 1234567-8", "1"},
    };
    // Sicoob's digit uses the weights 3, 1, 9, 7 from the left over 3069, 0000123456 and 0001234.
    // The sum is 259, remainder 6, digit 5, and the free field holds 00012345. Carteira 901 is
    // laid out differently: 9, agency, nine digits of the code, nine of the number and the
    // modality 01 at the end.
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, c.nosso);
        c.mudar(b);
        b.GerarDados();
        const TDadosGerados& d = b.DadosGerados();
        EXPECT_EQ(b.CampoLivre(), c.campoLivre) << c.banco << " " << c.carteira;
        EXPECT_EQ(d.NumeroBancario, c.numeroBancario) << c.banco << " " << c.carteira;
        EXPECT_EQ(d.AgenciaCodigoCedente, c.agenciaCodigo) << c.banco << " " << c.carteira;
        EXPECT_EQ(d.CarteiraImpressa, c.carteiraImpressa) << c.banco << " " << c.carteira;
        ASSERT_EQ(d.CodigoBarras.size(), 44u) << c.banco;
        EXPECT_EQ(d.CodigoBarras.substr(19), c.campoLivre);
    }
    // The third Credisis default depends on the layout: the same empty carteira becomes 18 in
    // layout 0 and 1 in layout 1. Sicoob's row names its carteira because the default is one its
    // checks refuse.
    struct Padrao {
        const char *banco, *carteira, *especieDoc, *aceite, *carteiraPadrao, *comDigito, *nome;
        void (*mudar)(TImpBoleto&);
    } padroes[] = {{"748", "", "DI", "N", "1", "748-X", "SICREDI", Sicredi},
                   {"756", "101", "DM", "N", "101", "756-0", "Sicoob", Sicoob},
                   {"097", "", "", "", "18", "097-3", "Credisis", Credisis},
                   {"097", "", "", "", "1", "097-3", "Credisis", Credisis1}};
    for (const auto& p : padroes) {
        TImpBoleto b = Boleto(p.banco, p.carteira, "1");
        p.mudar(b);
        b.GerarDados();
        EXPECT_EQ(b.Especie, "R$") << p.banco;
        EXPECT_EQ(b.EspecieDoc, p.especieDoc) << p.banco;
        EXPECT_EQ(b.Aceite, p.aceite) << p.banco;
        EXPECT_EQ(b.Carteira, p.carteiraPadrao) << p.banco;
        EXPECT_EQ(b.DadosGerados().CodigoBancoComDigito, p.comDigito) << p.banco;
        EXPECT_EQ(b.DadosGerados().NomeBanco, p.nome) << p.banco;
    }
    // The payment place is a default like the others: the bank's text fills an empty field, and a
    // text the caller gave is kept. Both halves are tested because overwriting would lose the
    // caller's wording.
    TImpBoleto s = Boleto("748", "1", "1");
    Sicredi(s);
    s.GerarDados();
    EXPECT_EQ(s.LocalPagamento, "PAGÁVEL PREFERENCIALMENTE NAS COOP. DE CREDITO DO SICREDI");
    TImpBoleto proprio = Boleto("748", "1", "1");
    Sicredi(proprio);
    proprio.LocalPagamento = "Em qualquer banco";
    proprio.GerarDados();
    EXPECT_EQ(proprio.LocalPagamento, "Em qualquer banco");
}

TEST(ImpBoletoBancos, ChecagensDeSicrediSicoobECredisis) {
    // Common ending of Sicoob's carteira message. The rows put "Carteira '" and the refused value
    // in front of it, so the text of the default "1/02" appears in one of them.
    const char* const carteirasSicoob =
        "' inválida.\r\rCarteiras válidas para o banco SICOOB:\r101 - Simples com registro\r102 - Simples sem "
        "registro\r901 - Com registro - múltiplos contratos";
    // mensagem is a std::string here, not a char pointer, because some rows build it by
    // concatenation. A pointer into such a temporary would dangle once the table is initialised.
    struct Caso {
        const char *banco, *carteira, *nosso;
        void (*mudar)(TImpBoleto&);
        std::string mensagem;
        bool classeDoModelo;
    } casos[] = {
        {"748", "1", "1", [](TImpBoleto& b) { Sicredi(b); b.Cedente.Agencia = "0101-4"; },
         "Informe o número da agência com 6 dígitos numéricos", false},
        {"748", "2", "1", Sicredi,
         "Carteira inválida: Informe '1' para cobrança com registro ou '3' para cobrança sem registro", false},
        // The default carteira "1/02" is not one the checks accept.
        {"756", "", "1", Sicoob, "Carteira '1/02" + std::string(carteirasSicoob), true},
        {"756", "103", "1", Sicoob, "Carteira '103" + std::string(carteirasSicoob), true},
        {"756", "101", "12345678", Sicoob, "O tamanho do 'Nosso Número' não pode ser maior que 7 dígitos", true},
        {"756", "102", "123456789",
         [](TImpBoleto& b) { Sicoob(b); b.Cedente.Banco756.CalcularDigitoNossoNumero = false; },
         "O tamanho do 'Nosso Número' não pode ser maior que 8 dígitos", true},
        {"756", "901", "1234567890", Sicoob, "O tamanho do 'Nosso Número' não pode ser maior que 9 dígitos", true},
        // Carteira 9 takes nine digits, but the printed digit covers seven only.
        {"756", "901", "12345678", Sicoob, "O tamanho do 'Nosso Número' não pode ser maior que 7 caracteres", true},
        {"756", "101", "1", [](TImpBoleto& b) { Sicoob(b); b.Cedente.CodigoCedente = "1234567"; },
         "O tamanho do 'Código do cedente' não pode ser maior que 6 caracteres", true},
        {"756", "101", "1", [](TImpBoleto& b) { Sicoob(b); b.Cedente.DigitoCodigoCedente = 'X'; },
         "Dígito do código do cedente inválido", true},
        {"097", "18", "1", [](TImpBoleto& b) { Credisis(b); b.Cedente.Convenio.clear(); },
         "É necessário informar o convênio!", true},
        {"097", "18", "1", [](TImpBoleto& b) { Credisis(b); b.Cedente.Agencia = "101"; },
         "Código de agência 101 inválido", true},
        {"097", "18", "1", [](TImpBoleto& b) { Credisis(b); b.Cedente.Convenio = "12345"; },
         "Convênio deve ter 4 dígitos!", true},
        {"097", "1", "1", Credisis, "Carteira 1 inválida para o padrão selecionado", true},
        {"097", "1", "1", [](TImpBoleto& b) { Credisis1(b); b.Cedente.Convenio = "1234567"; },
         "Convênio não pode ter mais que 6 dígitos", true},
        {"097", "18", "1", Credisis1, "Carteira inválida para o padrão selecionado. Carteiras válidas: 1", true},
        {"097", "18", "1234567", Credisis, "O tamanho do Nosso Número não pode ser maior que 6 caracteres!", true},
        {"097", "18", "1", [](TImpBoleto& b) { Credisis(b); b.Cedente.Banco097.VersaoLayout = 2; },
         "Versão do layout inválida!", true},
    };
    // In the first row the agency "0101-4" keeps only five digits once the punctuation is dropped
    // and is refused, while "0101-42" passes in the previous test. No row has a null mudar, so it
    // is called without a check.
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, c.nosso);
        c.mudar(b);
        EXPECT_EQ(Erro(b), c.mensagem) << c.banco << " " << c.carteira << " " << c.nosso;
        EXPECT_EQ(b.DadosGerados().CodigoBarras, "");
        // The class of the error is taken from an untouched boleto, for b went through a
        // generation that may have changed its fields.
        TImpBoleto outra = Boleto(c.banco, c.carteira, c.nosso);
        c.mudar(outra);
        bool doModelo = false;
        try {
            outra.GerarDados();
        } catch (const EImpBoleto&) {
            doModelo = true;
        } catch (const rtl::Exception&) {
        }
        EXPECT_EQ(doModelo, c.classeDoModelo) << c.banco << " " << c.mensagem;
    }
}

TEST(ImpBoletoBancos, PdfDeSicrediSicoobECredisis) {
    // The changes below go by index, so they must follow this order. Without them the builder's
    // two-digit agency would be refused by Sicredi and by Credisis.
    TImpBoleto boletos[] = {Boleto("748", "1", "123"), Boleto("756", "101", "1234"), Boleto("097", "1", "42")};
    Sicredi(boletos[0]);
    Sicoob(boletos[1]);
    Credisis1(boletos[2]);
    ConferirPdf(boletos, "boletos-sicredi-sicoob-credisis");
}

namespace {

// The ten digits of the code and the digit 1 form the eleven digits 12345678901 that follow the
// number in the free field.
void Hsbc(TImpBoleto& b) {
    b.Cedente.CodigoCedente = "1234567890";
    b.Cedente.DigitoCodigoCedente = '1';
}
// The checks want the modality in two characters, yet the free field has one place for it: "13"
// goes in as 3, while the printed beneficiary code shows the whole 13.
void NossaCaixa(TImpBoleto& b) { b.Cedente.Banco151.ModalidadeConta = "13"; }

}  // namespace

// HSBC (carteira CSB only) and Nossa Caixa. Expected values worked out apart
// from the code.
TEST(ImpBoletoBancos, HsbcENossaCaixa) {
    // HSBC's digit is modulo 11 with weights 2 to 7 from the right: 1234512345 sums to 115,
    // remainder 5, digit 6, and 1234500001 sums to 67, remainder 1, written as 0. Nossa Caixa's
    // field is 9, 90000042, agency 0057, modality 3, account 012345, 151 and two check digits.
    struct Caso {
        const char *banco, *carteira, *nosso;
        void (*mudar)(TImpBoleto&);
        const char *campoLivre, *numeroBancario, *agenciaCodigo;
    } casos[] = {
        {"399", "CSB", "1234512345", Hsbc, "1234512345612345678901001", "1234512345 6", "57-12345678901"},
        // Remainder 1 gives "10", written as 0; the default carteira is CSB.
        {"399", "", "1234500001", Hsbc, "1234500001012345678901001", "1234500001 0", "57-12345678901"},
        {"151", "", "42", NossaCaixa, "9900000420057301234515119", "990000042-8", "0057 13 0012345 7"},
        // The second digit's remainder 1 raises the first one.
        {"151", "", "12", NossaCaixa, "9900000120057301234515158", "990000012-9", "0057 13 0012345 7"},
    };
    // For Nossa Caixa's number 12 the first check digit is 4 and the second step sums to 320,
    // remainder 1. Raising the first to 5 gives 322, remainder 3, so the second is 8 and the field
    // ends in 58. For number 42 the remainder is 2, which gives 9 with no adjustment.
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, c.nosso);
        c.mudar(b);
        b.GerarDados();
        const TDadosGerados& d = b.DadosGerados();
        EXPECT_EQ(b.CampoLivre(), c.campoLivre) << c.banco << " " << c.nosso;
        EXPECT_EQ(d.NumeroBancario, c.numeroBancario) << c.banco << " " << c.nosso;
        EXPECT_EQ(d.AgenciaCodigoCedente, c.agenciaCodigo) << c.banco;
        EXPECT_EQ(d.CodigoBarras.substr(19), c.campoLivre);
    }
    struct Padrao {
        const char *banco, *especieDoc, *aceite, *carteira, *comDigito, *nome;
        void (*mudar)(TImpBoleto&);
    } padroes[] = {{"399", "PD", "NÃO", "CSB", "399-9", "HSBC", Hsbc},
                   {"151", "", "N", "CIDENT", "151-1", "NossaCaixa", NossaCaixa}};
    for (const auto& p : padroes) {
        // HSBC refuses a number that does not have ten digits, so the short "1" is good enough
        // only for Nossa Caixa.
        TImpBoleto b = Boleto(p.banco, "", p.banco == std::string("399") ? "1234512345" : "1");
        p.mudar(b);
        b.GerarDados();
        EXPECT_EQ(b.Especie, "R$");
        EXPECT_EQ(b.EspecieDoc, p.especieDoc);
        EXPECT_EQ(b.Aceite, p.aceite);
        EXPECT_EQ(b.Carteira, p.carteira);
        EXPECT_EQ(b.DadosGerados().CarteiraImpressa, p.carteira);
        EXPECT_EQ(b.DadosGerados().CodigoBancoComDigito, p.comDigito);
        EXPECT_EQ(b.DadosGerados().NomeBanco, p.nome);
    }
    // A one-character modality gives its own digit to the free field, but the checks want two.
    TImpBoleto um = Boleto("151", "", "1");
    um.Cedente.Banco151.ModalidadeConta = "3";
    EXPECT_EQ(Erro(um), "Para Nossa Caixa, é necessário informar a Modalidade da Conta com 2 caracteres!");

    // No column tells the error class, as every refusal here must be an EImpBoleto. That includes
    // the missing agency of Nossa Caixa, although the same text comes from Santander 033 as a
    // plain rtl::Exception.
    struct Recusa {
        const char *banco, *carteira, *nosso;
        void (*mudar)(TImpBoleto&);
        const char* mensagem;
    } recusas[] = {
        {"399", "CNR", "1234512345", Hsbc,
         "Informe a carteira CSB - Cobrança Registrada. Outras carteiras não são suportadas"},
        {"399", "CSB", "123451234", Hsbc,
         "Informe o Nosso Número com 10 dígitos, no formato CCCCCNNNNN, onde CCCCC é o código de cliente fornecido "
         "pelo HSBC e NNNNN é o número sequencial do nosso número"},
        {"399", "CSB", "1234512345", [](TImpBoleto& b) { Hsbc(b); b.Cedente.CodigoCedente = "123456789"; },
         "Informe o código do cedente com 10 dígitos"},
        {"399", "CSB", "1234512345", [](TImpBoleto& b) { Hsbc(b); b.Cedente.DigitoCodigoCedente = ' '; },
         "Informe o dígito do código do cedente"},
        {"399", "CSB", "1234512345", [](TImpBoleto& b) { Hsbc(b); b.Cedente.DigitoAgencia = '\0'; },
         "Informe o dígito da agência da conta do cedente"},
        {"151", "", "1", [](TImpBoleto&) {},
         "Para Nossa Caixa, é necessário informar a Modalidade da Conta com 2 caracteres!"},
        {"151", "", "1", [](TImpBoleto& b) { NossaCaixa(b); b.Cedente.ContaCorrente = "  "; },
         "Para Nossa Caixa, é necessário informar a conta corrente!"},
        {"151", "", "1", [](TImpBoleto& b) { NossaCaixa(b); b.Cedente.DigitoContaCorrente = '\0'; },
         "Para Nossa Caixa, é necessário informar o dígito da conta corrente!"},
        {"151", "", "12345678", NossaCaixa, "O tamanho do NossoNúmero deve ter no máximo 7 caracteres!"},
        {"151", "", "1", [](TImpBoleto& b) { NossaCaixa(b); b.Cedente.Agencia.clear(); },
         "Defina a agência bancária!"},
    };
    for (const auto& r : recusas) {
        TImpBoleto b = Boleto(r.banco, r.carteira, r.nosso);
        r.mudar(b);
        // A generation that succeeds is reported by ADD_FAILURE and the loop goes on. An error of
        // another class is not caught here; it leaves the test body and Google Test reports it as
        // a failure, so the remaining rows are not run.
        try {
            b.GerarDados();
            ADD_FAILURE() << r.mensagem;
        } catch (const EImpBoleto& e) {
            EXPECT_STREQ(e.what(), r.mensagem);
        }
        EXPECT_EQ(b.DadosGerados().CodigoBarras, "");
    }
}

TEST(ImpBoletoBancos, PdfDeHsbcENossaCaixa) {
    // Nossa Caixa gets no carteira, so its page is printed with the default one.
    TImpBoleto boletos[] = {Boleto("399", "CSB", "1234512345"), Boleto("151", "", "42")};
    Hsbc(boletos[0]);
    NossaCaixa(boletos[1]);
    ConferirPdf(boletos, "boletos-hsbc-nossa-caixa");
}
