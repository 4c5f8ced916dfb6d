// The counter's stored reports printed by name: the PIX charge's delivered
// template goes into the store on first use and prints its variables on
// the graphic printer; a name not stored is refused and prints nothing.
#include <gtest/gtest.h>

#include "platform/db/IBQuery.h"
#include "platform/os/Process.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/report/Render.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"
#include "pos/RelatorioDM.h"
#include "pos/TestePDV.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

// The hooks stand in for the dialog and the printer, so the tests read what would have been
// printed from impressos and impressoras, which grow together, one entry per job.
class RelatorioPDV : public ::testing::Test {
protected:
    void SetUp() override {
        (void)Ambiente();
        // Installed beside the program, as the build lays it out.
        quarv::vigia::ComoAdministrador([&] {
            rtl::ForceDirectories(Ambiente().programa + "Relatorios");
            rtl::WriteFileBytes(Ambiente().programa + "Relatorios/QRCodePIX1.xml",
                                rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/pos/Relatorios/QRCodePIX1.xml"));
        });
        // Without the row, the first print has to take the import path.
        ExecutarSQL("delete from RELATORIO where NOME = 'QRCodePIX1'");
        dm = std::make_unique<pdv::TDMDados>();
        Configuracoes().INF_ImpressoraGrafico = "";
        pdv::TDMRelatorio& r = pdv::DMRelatorio();
        // The printer name is filled in even when escolher is false, so the cancelled case shows
        // that the returned value decides, not an empty name.
        r.EscolherImpressora = [this](report::TPrintJob& j) {
            ++dialogos;
            j.Printer = "GRAFICA";
            return escolher;
        };
        r.ImprimirPaginas = [this](const report::TPreparedReport& p, const report::TPrintJob& j) {
            impressos.push_back(p);
            impressoras.push_back(j.Printer);
        };
    }
    // The report object goes first: its hooks capture this fixture, and it keeps a pointer to the
    // connection inside dm. Left alive, it would carry dangling pointers into the next test.
    void TearDown() override {
        pdv::LiberarDMRelatorio();
        dm.reset();
        LiberarConfiguracoes();
    }
    std::unique_ptr<pdv::TDMDados> dm;
    std::vector<report::TPreparedReport> impressos;
    std::vector<std::string> impressoras;
    int dialogos = 0;
    bool escolher = true;
};

TEST_F(RelatorioPDV, QRCodePIXPeloNomeNaImpressoraGrafica) {
    const std::vector<std::pair<std::string, rtl::Variant>> parametros = {
        {"Favorecido", rtl::Variant(std::string("LOJA DO CENTRO LTDA"))},
        {"ChavePIX", rtl::Variant(std::string("pix@loja.com.br"))},
        {"Documento", rtl::Variant(std::string("0000123"))},
        {"QrCodePIX", rtl::Variant(std::string("00020126360014br.gov.bcb.pix0114pix@loja.com.br52040000"))},
        {"Valor", rtl::Variant(rtl::Currency::FromDouble(1234.5))}};
    // No graphic printer set: the printer dialog; cancelled, nothing printed.
    escolher = false;
    // The import comes before the dialog, so even a cancelled print leaves the template in the
    // store, which the TITULO check relies on.
    ImprimirRelatorioArmazenado(&dm->ConexaoQUARV, "QRCodePIX1", "QR Code PIX", parametros);
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(impressos.empty());
    EXPECT_EQ(ValorSQL("select TITULO from RELATORIO where NOME = 'QRCodePIX1'"), "QR Code PIX")
        << "the delivered template is stored on first use";

    // The terminal's graphic printer, without the dialog.
    Configuracoes().INF_ImpressoraGrafico = "GRAFICA DO CAIXA";
    // This call finds the template already stored. The counter staying at 1 shows that the
    // configured printer bypassed the dialog.
    ImprimirRelatorioArmazenado(&dm->ConexaoQUARV, "QRCodePIX1", "QR Code PIX", parametros);
    EXPECT_EQ(dialogos, 1);
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressoras[0], "GRAFICA DO CAIXA");
    const std::string pdf = rtl::teste::PastaAmostras("pos") + "/qrcode-pix-relatorio.pdf";
    // Going through a PDF and back to text checks what a reader would see, including the
    // template's number format: 1234.5 has to come out as 1.234,50.
    report::SavePdf(impressos[0], pdf);
    const std::string txt = Ambiente().raiz + "/qrcode-pix.txt";
    ASSERT_EQ(os::RunProgram("pdftotext", {"-layout", pdf, txt}, 20000).ExitCode, 0);
    const std::string texto = rtl::ReadFileBytes(txt);
    EXPECT_NE(texto.find("Favorecido: LOJA DO CENTRO LTDA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("1.234,50"), std::string::npos) << texto;
    EXPECT_NE(texto.find("pix@loja.com.br"), std::string::npos) << texto;

    // A name not stored.
    try {
        // The name has no row in the store, so loading fails before any page is prepared.
        ImprimirRelatorioArmazenado(&dm->ConexaoQUARV, "RelatorioInexistente", "Nenhum", {});
        ADD_FAILURE() << "printed a report that is not stored";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Relatório 'RelatorioInexistente' não localizado");
    }
    // The loader answers false where printing by name throws; the unchanged count confirms that
    // neither attempt produced a job.
    EXPECT_FALSE(pdv::DMRelatorio().CarregarRelatorio("RelatorioInexistente"));
    EXPECT_EQ(impressos.size(), 1u);
}

// A field's text goes to the file as lines in 8 bits, replacing what was there.
TEST_F(RelatorioPDV, CampoSalvoEmArquivoEmOitoBits) {
    const std::string arquivo = Ambiente().raiz + "/campo.txt";
    // Longer than the 16 bytes expected below, so any remainder of the old content would show.
    rtl::WriteFileBytes(arquivo, std::string(200, 'x'));
    db::TIBQuery q(&dm->ConexaoQUARV);
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(&dm->ConexaoQUARV));
    q.Transaction()->StartTransaction();
    q.SQL().SetText("select cast('linha um' || ascii_char(10) || 'ação' as varchar(40)) TEXTO from RDB$DATABASE");
    q.Open();
    SalvarCampoEmArquivo(*q.FieldByName("TEXTO"), arquivo);
    q.Close();
    q.Transaction()->Commit();
    // The lone line feed of the query becomes a carriage return and line feed, and the last line
    // is ended as well. In 8 bits ç is E7 and ã is E3, one byte each instead of two in UTF-8.
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), "linha um\r\na\xE7\xE3o\r\n");
}

}  // namespace
