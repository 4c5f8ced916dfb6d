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

TImpBoleto Boleto(const std::string& banco, const std::string& carteira, const std::string& nosso) {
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
    std::vector<std::string> a{"-c", comando + " > \"$0\" 2>/dev/null", saida};
    a.insert(a.end(), argumentos.begin(), argumentos.end());
    os::RunProgram("sh", a, 60000);
    return rtl::FileExists(saida) ? rtl::ReadFileBytes(saida) : "";
}

bool TemPrograma(const char* nome) {
    return os::RunProgram("sh", {"-c", "command -v \"$0\" > /dev/null", nome}, 10000).ExitCode == 0;
}

std::string Erro(TImpBoleto& b) {
    try {
        b.GerarDados();
    } catch (const rtl::Exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ImpBoletoBancos, CamposImpressosDeCadaBanco) {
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
    for (const auto& c : casos) {
        TImpBoleto b = Boleto(c.banco, c.carteira, c.nosso);
        b.GerarDados();
        const TDadosGerados& d = b.DadosGerados();
        EXPECT_EQ(b.CampoLivre(), c.campoLivre) << c.banco << " " << c.carteira;
        EXPECT_EQ(d.NumeroBancario, c.numeroBancario) << c.banco << " " << c.carteira;
        EXPECT_EQ(d.AgenciaCodigoCedente, c.agenciaCodigo) << c.banco;
        EXPECT_EQ(b.NossoNumero, c.nossoGuardado) << c.banco;
        EXPECT_EQ(d.CodigoBarras.substr(0, 3), c.banco);
        EXPECT_EQ(d.CodigoBarras.substr(19), c.campoLivre);
    }
    TImpBoleto u = Boleto("409", "4", "123");
    u.Cedente.Agencia = "0123";
    u.GerarDados();
    EXPECT_EQ(u.CampoLivre(), "0426040101236000000012365");
    EXPECT_EQ(u.DadosGerados().NumeroBancario, "1/0000000123-6/5");
}

TEST(ImpBoletoBancos, PadroesENomes) {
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
    EXPECT_EQ(Boleto("237", "", "1").Carteira, "");
    TImpBoleto b = Boleto("237", "", "1");
    b.GerarDados();
    EXPECT_EQ(b.Carteira, "06");
    EXPECT_EQ(b.DadosGerados().CarteiraImpressa, "06");
}

TEST(ImpBoletoBancos, ChecagensRecusamComAMensagemDoBanco) {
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
        EXPECT_EQ(b.DadosGerados().CodigoBarras, "");
    }
    // Unibanco's checks raise the print model's own error class.
    TImpBoleto u = Boleto("409", "14", "1");
    EXPECT_THROW(u.GerarDados(), EImpBoleto);
    // The fields padded before the refusal keep their padded values.
    TImpBoleto p = Boleto("237", "9", "1");
    EXPECT_THROW(p.GerarDados(), rtl::Exception);
    EXPECT_EQ(p.NossoNumero, "00000000001");
    EXPECT_EQ(p.Cedente.ContaCorrente, "0012345");
}

// The three banks' boletos through the printout: every digitable line is in
// the PDF's text and every page's bar code reads back as its 44 digits.
TEST(ImpBoletoBancos, PdfDeItauBradescoEUnibanco) {
    TImpBoleto boletos[] = {Boleto("341", "109", "12345678"), Boleto("237", "09", "2"), Boleto("409", "1", "123")};
    TImpressaoBoleto m;
    for (auto& b : boletos) {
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
        b.LocalPagamento = "Pagável em qualquer banco até o vencimento";
        b.GerarDados();
        ASSERT_EQ(b.DadosGerados().CodigoBarras.size(), 44u);
        m.Boletos().Add(&b);
    }
    const std::string pasta = rtl::teste::PastaAmostras("boleto");
    const std::string pdf = pasta + "/boletos-itau-bradesco-unibanco.pdf";
    m.ExportarPDF(0, pdf);
    const report::TPreparedReport paginas = m.Preparar(0);
    ASSERT_EQ(paginas.Pages.size(), 3u);
    if (!TemPrograma("pdftotext") || !TemPrograma("zbarimg")) GTEST_SKIP() << "pdftotext ou zbarimg ausente";
    std::string texto;
    for (char c : SaidaDe("pdftotext \"$1\" -", {pdf}, pasta + "/boletos-itau-bradesco-unibanco.txt"))
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f') texto += c;
    for (size_t i = 0; i < paginas.Pages.size(); ++i) {
        const TDadosGerados& d = boletos[i].DadosGerados();
        std::string linha;
        for (char c : d.LinhaDigitavel)
            if (c != ' ') linha += c;
        EXPECT_NE(texto.find(linha), std::string::npos) << d.LinhaDigitavel;
        const std::string png = pasta + "/boleto-" + boletos[i].Cedente.CodigoBanco + ".png";
        report::SavePng(paginas.Pages[i], png, 200);
        const std::string lido = SaidaDe("zbarimg -q \"$1\"", {png}, png + ".txt");
        EXPECT_NE(lido.find("I2/5:" + d.CodigoBarras), std::string::npos) << lido;
    }
}
