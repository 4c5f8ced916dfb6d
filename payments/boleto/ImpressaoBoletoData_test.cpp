/*
 * Drives the boleto printout from end to end: sample boletos are generated, put in a
 * TImpressaoBoleto, prepared or exported, and the result is read back. The PDFs and page images go
 * through command-line tools (pdftotext, zbarimg, pdfimages), so the checks see what a reader or a
 * scanner would see. The e-mail tests send to an SMTP server run by the test itself and answer the
 * confirmation and password dialogs from a script. They also point TMPDIR at a folder of their
 * own, so that a PDF left behind can be counted. The printout's list does not own its boletos, so
 * each test keeps them alive in its own pointers while the list is in use.
 */
#include "payments/boleto/ImpressaoBoletoData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/ContasIntegracao.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/rtl/Codec.h"
#include "platform/report/Pages.h"
#include "platform/report/Preview.h"
#include "platform/report/Export.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/LocaleTest.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_HAS_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using namespace quarv::impboleto;
using rtl::EncodeDate;

namespace {

// The scan test expects the printed QR code to decode to exactly this text. The two adjacent
// literals form one string, with nothing between them.
const char* const kPix =
    "00020101021226830014br.gov.bcb.pix2561pix.exemplo.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25"
    "5204000053039865802BR5914COMERCIO AVILA6013FLORIANOPOLIS62070503***63041D3D";

// Runs a shell command and returns its standard output. The exit status is dropped and a failed
// popen gives an empty string, so a missing tool looks the same as a tool that printed nothing.
std::string Executar(const std::string& cmd) {
    std::string r;
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return r;
    // A line longer than 1023 characters comes in several pieces, which the append joins again.
    char buf[1024];
    while (std::fgets(buf, sizeof buf, f)) r += buf;
    ::pclose(f);
    return r;
}

// The text of a PDF without blanks (the extraction spaces glyphs apart).
std::string TextoPdf(const std::string& pdf) {
    std::string r;
    // The path goes to the shell between single quotes, so it must not contain one. The "-" makes
    // pdftotext write to standard output instead of a file.
    for (char c : Executar("pdftotext '" + pdf + "' - 2>/dev/null"))
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f') r += c;
    return r;
}

// Brings an expected value to the form TextoPdf returns: the typed line is generated with spaces
// between its groups, while the extracted text has lost its spaces.
std::string SemBrancos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += c;
    return r;
}

// Tests write fixed file names into this one folder, so a new test needs names of its own to keep
// the output of the others.
std::string Saida() { return rtl::teste::PastaAmostras("boleto"); }

// A complete Banco do Brasil boleto, varied by n. For n = 1 the bank's number is 1001, the due
// date 11/03/2026, the amount 1.235,56 and the document NF-501. GerarDados comes last because it
// works from the fields set above it.
std::unique_ptr<TImpBoleto> BoletoBB(int n, const char* pix = nullptr) {
    auto b = std::make_unique<TImpBoleto>();
    b->Cedente.Nome = "Comércio Ávila Ltda";
    b->Cedente.Cnpj = "11.222.333/0001-81";
    b->Cedente.Endereco = "Rua das Flores, 100 - Florianópolis/SC";
    b->Cedente.CodigoBanco = "1";
    b->Cedente.Agencia = "1234";
    b->Cedente.DigitoAgencia = '5';
    b->Cedente.ContaCorrente = "98765";
    b->Cedente.DigitoContaCorrente = '0';
    b->Cedente.Convenio = "1234567";
    b->Carteira = "17";
    b->Variacao = "019";
    b->NossoNumero = std::to_string(1000 + n);
    // The day is 10 + n within March, so n must stay between 0 and 21.
    b->Vencimento = EncodeDate(2026, 3, 10 + n);
    b->DataDocumento = EncodeDate(2026, 2, 1);
    b->DataProcessamento = EncodeDate(2026, 2, 1);
    b->Valor = rtl::StrToCurr("1234,56") + rtl::Currency(n);
    b->Documento = "NF-" + std::to_string(500 + n);
    b->EspecieDoc = "DM";
    b->LocalPagamento = "Pagável em qualquer banco;Após o vencimento somente no Banco do Brasil";
    b->Sacado.Nome = "José da Silva";
    b->Sacado.CNPJ_CPF = "123.456.789-09";
    b->Sacado.Endereco = "Rua A, 10";
    b->Sacado.Bairro = "Centro";
    b->Sacado.Cidade = "Florianópolis";
    b->Sacado.Estado = "SC";
    b->Sacado.Cep = "88000-100";
    b->Instrucoes.Add("Não receber após 30 dias do vencimento");
    b->Mensagem.Add("Referente à nota fiscal " + b->Documento);
    // Without a payload the field keeps its initial state and the boleto prints no PIX block,
    // which several tests rely on.
    if (pix) b->QrCodePIX = pix;
    b->GerarDados();
    return b;
}

// The counterpart with gaps: no document date, no processing date and no PIX payload. The tests
// pair it with BoletoBB to show that these parts stay blank on one page while they are printed on
// the other.
std::unique_ptr<TImpBoleto> BoletoCaixa() {
    auto b = std::make_unique<TImpBoleto>();
    b->Cedente.Nome = "Comércio Ávila Ltda";
    b->Cedente.Cnpj = "11.222.333/0001-81";
    b->Cedente.CodigoBanco = "104";
    b->Cedente.Banco104.PadraoCobranca = cefSINCO;
    b->Cedente.Agencia = "1234";
    b->Cedente.CodigoCedente = "123456";
    b->Carteira = "9";
    b->NossoNumero = "123";
    b->Vencimento = EncodeDate(2026, 4, 1);
    b->Valor = rtl::StrToCurr("89,90");
    b->Documento = "77";
    b->Sacado.Nome = "Maria Souza";
    b->GerarDados();
    return b;
}

class ImpressaoBoleto : public ui::UiTest {
protected:
    void SetUp() override {
        // The banks are registered before a test body runs, since GerarDados looks for the class
        // of the boleto's bank and throws when there is none.
        UiTest::SetUp();
        RegistrarBancosImpressao();
    }
};

TEST_F(ImpressaoBoleto, ModeloDoBancoDoBrasilEDaCaixa) {
    auto bb = BoletoBB(0);
    EXPECT_EQ(bb->DadosGerados().NomeBanco, "BANCO DO BRASIL");
    EXPECT_EQ(bb->DadosGerados().CodigoBancoComDigito, "001-9");
    // Nine digits come before the amount in a barcode: bank (3), currency (1), check digit (1) and
    // due date factor (4). The amount takes the next ten, in cents, so 1.234,56 reads 0000123456.
    EXPECT_EQ(bb->DadosGerados().CodigoBarras.substr(9, 10), "0000123456");
    EXPECT_EQ(bb->DadosGerados().AgenciaCodigoCedente, "1234-5 / 98765-0");
    EXPECT_EQ(bb->Especie, "R$");
    auto cx = BoletoCaixa();
    EXPECT_EQ(cx->NossoNumero, "00000000000000123");   // padded by the check
    // The carteira printed is not the one entered: the boleto was given "9".
    EXPECT_EQ(cx->DadosGerados().CarteiraImpressa, "1");
    EXPECT_EQ(cx->OrientacoesBanco.Count(), 1);
    TImpBoleto sem;
    sem.Cedente.CodigoBanco = "999";
    sem.NossoNumero = "1";
    try {
        sem.GerarDados();
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const EImpBoleto& e) {
        EXPECT_STREQ(e.what(), "Classe não definida para o banco \"999\"");
    }
    TImpBoleto velho = TImpBoleto();
    velho.Cedente.CodigoBanco = "001";
    velho.Cedente.Convenio = "1234567";
    velho.Carteira = "17";
    velho.NossoNumero = "1";
    velho.Valor = rtl::Currency(1);
    // The due date factor counts days from 07/10/1997, so this is the last day it cannot express.
    // The refusal must also leave no typed line behind.
    velho.Vencimento = EncodeDate(1997, 10, 6);
    EXPECT_THROW(velho.GerarDados(), EImpBoleto);
    EXPECT_EQ(velho.DadosGerados().LinhaDigitavel, "");
    // The same object is used again. The due date becomes valid first, so that the next refusal
    // comes from the carteira and not from the date.
    velho.Vencimento = EncodeDate(2026, 1, 1);
    velho.Cedente.Banco104.PadraoCobranca = cefSIGCB;
    velho.Cedente.CodigoBanco = "104";
    velho.Carteira = "3";
    try {
        velho.GerarDados();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Carteira inválida. Carteiras válidas para o padrão SIGCB são 1 (registrada) e 2 (sem registro)");
    }
}

// One boleto with PIX and one without, in this order: the loop below expects the QR code on page 1
// and its absence on page 2.
TEST_F(ImpressaoBoleto, PdfComLinhasCodigosDeBarrasEQrCode) {
    auto a = BoletoBB(1, kPix);
    auto c = BoletoCaixa();
    TImpressaoBoleto m;
    m.Boletos().Add(a.get());
    m.Boletos().Add(c.get());
    const std::string pdf = Saida() + "/boletos.pdf";
    m.ExportarPDF(0, pdf);
    const report::TPreparedReport paginas = m.Preparar(0);
    ASSERT_EQ(paginas.Pages.size(), 2u);
    const std::string texto = TextoPdf(pdf);
    EXPECT_NE(texto.find(SemBrancos(a->DadosGerados().LinhaDigitavel)), std::string::npos);
    EXPECT_NE(texto.find(SemBrancos(c->DadosGerados().LinhaDigitavel)), std::string::npos);
    EXPECT_NE(texto.find("RecibodoPagador"), std::string::npos);
    // First and last position are equal when the text occurs once, but also when it is absent,
    // since both are then npos. The next check rules that out.
    EXPECT_EQ(texto.find("PAGUECOM"), texto.rfind("PAGUECOM"));   // only the boleto with PIX
    EXPECT_NE(texto.find("PAGUECOM"), std::string::npos);
    for (size_t i = 0; i < paginas.Pages.size(); ++i) {
        const std::string png = Saida() + "/boleto" + std::to_string(i + 1) + ".png";
        report::SavePng(paginas.Pages[i], png, 200);
        // Without the scanner the page images are still written for inspection, and the test fails
        // after the loop.
        if (std::system("command -v zbarimg > /dev/null") != 0) continue;
        const std::string lido = Executar("zbarimg -q '" + png + "' 2>/dev/null");
        const TImpBoleto& b = i == 0 ? *a : *c;
        // zbarimg puts the symbology before the data, "I2/5:" for the interleaved 2 of 5 barcode
        // of a boleto.
        EXPECT_NE(lido.find("I2/5:" + b.DadosGerados().CodigoBarras), std::string::npos) << lido;
        if (i == 0)
            EXPECT_NE(lido.find(std::string("QR-Code:") + kPix), std::string::npos) << lido;
        else
            EXPECT_EQ(lido.find("QR-Code:"), std::string::npos) << lido;
    }
    if (std::system("command -v zbarimg > /dev/null") != 0) GTEST_FAIL() << "zbarimg (zbar-tools) ausente";
}

// Four boletos at three to a page fill one page and start a second. Only the second boleto has a
// PIX payload.
TEST_F(ImpressaoBoleto, CarneDeQuatroEmDuasPaginas) {
    std::vector<std::unique_ptr<TImpBoleto>> v;
    TImpressaoBoleto m;
    for (int i = 0; i < 4; ++i) {
        v.push_back(BoletoBB(i, i == 1 ? kPix : nullptr));
        m.Boletos().Add(v.back().get());
    }
    const report::TPreparedReport paginas = m.Preparar(1);
    ASSERT_EQ(paginas.Pages.size(), 2u);
    const std::string pdf = Saida() + "/carne.pdf";
    m.ExportarPDF(1, pdf);
    const std::string texto = TextoPdf(pdf);
    for (const auto& b : v) EXPECT_NE(texto.find(SemBrancos(b->DadosGerados().LinhaDigitavel)), std::string::npos);
    int fichas = 0;
    // Exactly four forms are counted, so the two free places on the second page must not print
    // empty ones.
    for (size_t p = texto.find("Fichadecompensação"); p != std::string::npos; p = texto.find("Fichadecompensação", p + 1))
        ++fichas;
    EXPECT_EQ(fichas, 4);
    EXPECT_NE(texto.find("PaguecomoPIX"), std::string::npos);
    EXPECT_EQ(texto.find("PaguecomoPIX"), texto.rfind("PaguecomoPIX"));   // one boleto has PIX
    for (size_t i = 0; i < paginas.Pages.size(); ++i) {
        const std::string png = Saida() + "/carne" + std::to_string(i + 1) + ".png";
        report::SavePng(paginas.Pages[i], png, 200);
        if (std::system("command -v zbarimg > /dev/null") != 0) continue;
        const std::string lido = Executar("zbarimg -q '" + png + "' 2>/dev/null");
        // Page i holds boletos 3i to 3i + 2, cut at the end of the list: 0, 1 and 2 on the first
        // page, 3 alone on the second.
        for (size_t k = i * 3; k < std::min<size_t>(v.size(), i * 3 + 3); ++k)
            EXPECT_NE(lido.find("I2/5:" + v[k]->DadosGerados().CodigoBarras), std::string::npos) << lido;
    }
    EXPECT_THROW(m.Preparar(2), EImpBoleto);
}

TEST_F(ImpressaoBoleto, SemDatasAsCaixasFicamEmBranco) {
    auto com = BoletoBB(0);
    auto sem = BoletoCaixa();   // neither the document's nor the processing date
    TImpressaoBoleto m;
    m.Boletos().Add(com.get());
    m.Boletos().Add(sem.get());
    const report::TPreparedReport paginas = m.Preparar(0);
    ASSERT_EQ(paginas.Pages.size(), 2u);
    // Reads the text items of the prepared page directly, without a PDF tool. The line break keeps
    // neighbouring items from running together into a false match.
    auto textos = [](const report::TPage& p) {
        std::string r;
        for (const auto& i : p.Items)
            if (i.kind == report::TPrimitive::Kind::Text) r += i.Text + "\n";
        return r;
    };
    const std::string a = textos(paginas.Pages[0]), b = textos(paginas.Pages[1]);
    EXPECT_NE(a.find("10/03/2026"), std::string::npos);
    EXPECT_NE(a.find("01/02/2026"), std::string::npos);
    // A zero TDateTime is 30/12/1899, so an empty date printed as a date would show this year.
    EXPECT_EQ(b.find("1899"), std::string::npos) << b;
    int datas = 0, vencimentos = 0;
    // "/20" stands for a date of this century. If there are as many of them as due dates, no other
    // date is on the page.
    for (size_t p = b.find("/20"); p != std::string::npos; p = b.find("/20", p + 1)) ++datas;
    for (size_t p = b.find("01/04/2026"); p != std::string::npos; p = b.find("01/04/2026", p + 1)) ++vencimentos;
    EXPECT_EQ(datas, vencimentos) << b;   // the due date alone
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GE(vencimentos, 2);
    EXPECT_EQ(SubstituirMarcadoresBoleto("[%Vencimento%|%DataDocumento%|%DataProcessamento%]", *sem),
              "[01/04/2026||]");
    m.ExportarPDF(0, Saida() + "/boleto-sem-datas.pdf");
}

// The users' locale (decimal ",") changes nothing in the printed boleto.
TEST_F(ImpressaoBoleto, MesmoTextoNoLocaleDosUsuarios) {
    // The boletos are generated before the locale is switched, so the comparison covers the
    // printing and not GerarDados.
    auto a = BoletoBB(1, kPix);
    auto c = BoletoCaixa();
    int vez = 0;
    const auto [emC, emBR] = rtl::test::NosDoisLocales([&] {
        TImpressaoBoleto m;
        m.Boletos().Add(a.get());
        m.Boletos().Add(c.get());
        // The counter gives each of the two runs its own PDF, so the second does not overwrite the
        // first.
        const std::string pdf = Saida() + (vez++ == 0 ? "/boletos-locale-c.pdf" : "/boletos-locale-pt_BR.pdf");
        m.ExportarPDF(0, pdf);
        return Executar("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    });
    EXPECT_EQ(emBR, emC);
    // This is 1.234,56 plus the 1 of BoletoBB(1). It also shows that the two equal texts are not
    // both empty.
    EXPECT_NE(emBR.find("1.235,56"), std::string::npos) << emBR;
}

TEST_F(ImpressaoBoleto, LogoDaAgenciaVenceODoBanco) {
    const std::string pasta = rtl::CreateTempDir({}, "quarv-logos-");
    TImpressaoBoleto m;
    m.SetPathLogos(pasta);
    EXPECT_EQ(m.ArquivoLogo("1", "1234"), "");
    // A blank page rendered to an image is enough here, since a logo file is accepted only when
    // its content is an image.
    const std::string png = report::RenderPng(report::TPage{}, 10);
    rtl::WriteFileBytes(pasta + "/001.png", png);
    EXPECT_EQ(m.ArquivoLogo("1", "1234"), pasta + "/001.png");
    rtl::WriteFileBytes(pasta + "/001.1234.png", png);
    EXPECT_EQ(m.ArquivoLogo("001", "1234"), pasta + "/001.1234.png");
    // A file with the right name but no image in it counts as no logo.
    rtl::WriteFileBytes(pasta + "/104.png", "nao e imagem");
    EXPECT_EQ(m.ArquivoLogo("104", "1"), "");
    // The banks' logos come as JPEG files, "<bank>.jpg", the agency's first.
    const std::string jpg = report::RenderJpeg(report::TPage{}, 10, 90);
    // With both formats for the same bank the JPEG wins. The agency still comes before the format:
    // the agency's PNG, added next, beats the bank's JPEG.
    rtl::WriteFileBytes(pasta + "/341.png", png);
    rtl::WriteFileBytes(pasta + "/341.jpg", jpg);
    EXPECT_EQ(m.ArquivoLogo("341", "1234"), pasta + "/341.jpg");
    rtl::WriteFileBytes(pasta + "/341.1234.png", png);
    EXPECT_EQ(m.ArquivoLogo("341", "1234"), pasta + "/341.1234.png");
    rtl::WriteFileBytes(pasta + "/001.1234.jpg", jpg);
    EXPECT_EQ(m.ArquivoLogo("1", "1234"), pasta + "/001.1234.jpg");
    // A logo named in any case, or ".jpeg".
    const struct {
        const char *arquivo, *banco;
        const std::string& imagem;
    } nomes[] = {{"748.JPG", "748", jpg}, {"336.jpeg", "336", jpg}, {"077.Png", "77", png}, {"104.JPEG", "104", jpg}};
    // 104.png with its unusable content is still in the folder, so the last row also shows that a
    // bad file does not hide a good one.
    for (const auto& n : nomes) {
        rtl::WriteFileBytes(pasta + "/" + n.arquivo, n.imagem);
        EXPECT_EQ(m.ArquivoLogo(n.banco, "1"), pasta + "/" + n.arquivo);
    }
    // ... and the printout draws it in the bank's headers.
    ASSERT_EQ(std::system("command -v pdfimages > /dev/null"), 0) << "pdfimages (scripts/deps.txt: poppler-utils)";
    rtl::DeleteTree(pasta);
    const std::string logos = rtl::CreateTempDir({}, "quarv-logos-");
    rtl::WriteFileBytes(logos + "/001.jpg", jpg);
    auto b = BoletoBB(0);
    TImpressaoBoleto logo;
    logo.SetPathLogos(logos);
    logo.Boletos().Add(b.get());
    const std::string pdf = Saida() + "/boleto-logo-jpg.pdf";
    logo.ExportarPDF(0, pdf);
    // pdfimages prints one line for each image placed in the PDF, with the encoding in a column of
    // its own, hence the spaces around "jpeg".
    const auto imagens = rtl::SplitString(Executar("pdfimages -list '" + pdf + "' 2>/dev/null"), "\n");
    EXPECT_EQ(std::count_if(imagens.begin(), imagens.end(),
                            [](const std::string& l) { return l.find(" jpeg ") != std::string::npos; }),
              3)
        << "the logo in each of the three bank headers";
    rtl::DeleteTree(logos);
}

TEST_F(ImpressaoBoleto, MarcadoresDoEmail) {
    auto b = BoletoBB(0);
    // %NossoNumero% gives the bank's formatted number and not the field of that name in the
    // boleto. %QrCodePIX% is not among the replaced fields, so it stays in the text as written.
    EXPECT_EQ(SubstituirMarcadoresBoleto("%Valor% %Vencimento% %NossoNumero% %QrCodePIX% %Cedente%", *b),
              "1.234,56 10/03/2026 " + b->DadosGerados().NumeroBancario + " %QrCodePIX% Comércio Ávila Ltda");
}

class EmailBoleto : public ImpressaoBoleto {
protected:
    void SetUp() override {
        ImpressaoBoleto::SetUp();
        // Created before TMPDIR changes, so the folder itself lies in the usual temporary place.
        tmp_ = rtl::CreateTempDir({}, "quarv-test-");
        // The old value is copied into a string because a later setenv may invalidate the pointer
        // from getenv. An unset variable is kept as empty, and TearDown then unsets it again.
        antigo_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", tmp_.c_str(), 1);
        conta.ServidorSMTP = "127.0.0.1";
        conta.PortaSMTP = smtp.Porta();
        conta.Email = "cobranca@avila.com.br";
        conta.Nome = "Cobrança Ávila";
    }
    void TearDown() override {
        if (antigo_.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", antigo_.c_str(), 1);
        rtl::DeleteTree(tmp_);
        ImpressaoBoleto::TearDown();
    }
    // Counts regular files at any depth. An empty folder left behind does not count.
    size_t Sobras() const {
        size_t n = 0;
        for (auto& e : std::filesystem::recursive_directory_iterator(tmp_)) n += e.is_regular_file();
        return n;
    }
    // Google Test builds a new fixture for each test, so the list of received messages starts
    // empty.
    net::teste::TServidorSmtpTeste smtp;
    TContaEmail conta;
    std::string tmp_, antigo_;
};

TEST_F(EmailBoleto, EnviaOPdfEApagaOArquivo) {
    auto b = BoletoBB(2);
    dialogs->ExpectMessage("Destinatários do e-mail:\r\rjose@exemplo.com.br\rfinanceiro@exemplo.com.br", ui::mrYes);
    // The account has no password here, so the user is asked for one after confirming.
    dialogs->ExpectInput("Senha do SMTP", std::string("segredo"));
    EXPECT_TRUE(EnviarBoletoEmail(*b, "jose@exemplo.com.br", "", {"financeiro@exemplo.com.br"}, conta,
                                  "Boleto Nº %NossoNumero% - %NumeroDocumento%", "Valor R$: %Valor%\r\n%LinhaDigitavel%"));
    const auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    const auto& m = recebidos[0];
    // The copy address is an envelope recipient too, so one message has two of them.
    EXPECT_EQ(m.Para.size(), 2u);
    // The attachment is named after the number of BoletoBB(2), 1000 + 2.
    EXPECT_NE(m.Dados.find("Boleto_1002.pdf"), std::string::npos);
    EXPECT_NE(m.Dados.find("application/pdf"), std::string::npos);
    EXPECT_NE(m.Dados.find("JVBERi0"), std::string::npos);   // "%PDF-" in base64
    EXPECT_EQ(Sobras(), 0u);
}

TEST_F(EmailBoleto, RecusaNaoEnviaNemDeixaArquivo) {
    auto b = BoletoBB(3);
    // With a password in the account the script holds no password dialog, only the confirmation
    // that is declined.
    conta.SenhaSMTP = "x";
    dialogs->ExpectMessage("Confirma o envio?", ui::mrNo);
    EXPECT_FALSE(EnviarBoletoEmail(*b, "jose@exemplo.com.br", "", {}, conta, "a", "b"));
    EXPECT_TRUE(smtp.Recebidos().empty());
    EXPECT_EQ(Sobras(), 0u);
}

// The account's defaults (port 25, SSL and TLS off) with a user: the
// password goes only after STARTTLS, the reply-to addresses are written, and
// a server without TLS is refused before it sees the password.
TEST_F(EmailBoleto, ASenhaSoViajaComTls) {
    // Looks through what the server received outside TLS. The password is searched for as plain
    // text and in base64. Encoded together with the user name it would match neither, so the AUTH
    // command itself must be absent as well.
    auto semSenha = [](const net::teste::TServidorSmtpTeste& s) {
        for (const std::string& r : s.RegistroSemTls()) {
            EXPECT_EQ(r.find("segredo"), std::string::npos) << r;
            EXPECT_EQ(r.find(rtl::Base64Encode("segredo")), std::string::npos) << r;
            EXPECT_EQ(r.find("AUTH"), std::string::npos) << r;
        }
    };
    conta.NomeUsuarioSMTP = "cobranca";
    conta.SenhaSMTP = "segredo";
    conta.ReplyTo = "financeiro@avila.com.br; vendas@avila.com.br";
    // The test is about the defaults, so it stops here if they change.
    ASSERT_FALSE(conta.UsarSSL || conta.UsarTLS);
    auto b = BoletoBB(4);
    {
        net::teste::TServidorSmtpTeste seguro({net::teste::TModoTlsSmtp::StartTls, "cobranca", "segredo"});
        conta.PortaSMTP = seguro.Porta();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        EXPECT_TRUE(EnviarBoletoEmail(*b, "jose@exemplo.com.br", "", {}, conta, "Boleto", "Segue o boleto."));
        const auto r = seguro.Recebidos();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].Tls);
        EXPECT_EQ(r[0].Usuario, "cobranca");
        // The two addresses, separated by ";" in the account, become one header folded over two
        // lines: the continuation starts with a space after the line break.
        EXPECT_NE(r[0].Dados.find("Reply-To: <financeiro@avila.com.br>,\r\n <vendas@avila.com.br>\r\n"),
                  std::string::npos);
        semSenha(seguro);
    }
    {
        net::teste::TServidorSmtpTeste aberto({net::teste::TModoTlsSmtp::Nenhum, "cobranca", "segredo"});
        conta.PortaSMTP = aberto.Porta();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        try {
            EnviarBoletoEmail(*b, "jose@exemplo.com.br", "", {}, conta, "Boleto", "Segue o boleto.");
            ADD_FAILURE() << "enviado sem TLS";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("não oferece conexão segura"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(aberto.Recebidos().empty());
        // Shows that the client did reach this server. With an empty record semSenha would have
        // nothing to check and would pass.
        ASSERT_FALSE(aberto.RegistroSemTls().empty());
        semSenha(aberto);
    }
    // Covers the delivered message and the one that ended in an exception.
    EXPECT_EQ(Sobras(), 0u);
}

#ifdef QUARV_HAS_QT
TEST_F(ImpressaoBoleto, JanelaDeVisualizacao) {
    // Qt keeps referring to argc and argv as long as the application object lives, so they are
    // static and outlast the test.
    static int argc = 1;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char nome[] = "quarv_boleto_test";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    ui::Application().SetInteraction(dialogs);
    auto b = BoletoBB(4, kPix);
    TImpressaoBoleto m;
    m.Boletos().Add(b.get());
    // The window shares ownership of the pages, so they stay valid for as long as it shows them.
    auto paginas = std::make_shared<report::TPreparedReport>(m.Preparar(0));
    auto* f = ui::New<report::TFormVisualizaRelatorio>(&ui::Application(), paginas);
    f->SetWindowState(ui::wsNormal);
    f->SetClientWidth(900);
    f->SetClientHeight(730);   // within a station's screen of 1366 x 768
    f->Show();
    // Handles the pending events, so that the window is laid out and painted before the
    // screenshot.
    ui::Application().ProcessMessages();
    const std::string arquivo = Saida() + "/VisualizacaoBoleto.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
    EXPECT_GT(rtl::FileSize(arquivo), 0);
    ui::Free(f);
}
#endif

}  // namespace
