// The DANFSe printout: its data sets, the template rules and the pages, PDF
// and preview made from the template of Report/.
#include "fiscal/nfse/printouts/REZoNFSeXDANFSeFR.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "platform/db/DBClient.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportTest.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse {
namespace {

// Fills a sample note, passes it through one printer object bound to a scratch component and
// compares what comes out in three places: the fields of the data sets, the PDF written to a file
// or a string, and the pages handed to the preview. The fixture replaces the preview window with a
// hook that keeps the report. PDFs are read back by command line programs whose output comes
// through a temporary file. Within a test the printer and the component keep their settings
// between steps, so a later check depends on the changes made before it.
const std::string Modelo = std::string(QUARV_SOURCE_DIR) + "/fiscal/nfse/printouts/Report/DANFSE.fr3";

// The exit code is dropped and the error stream discarded, so a command that fails, or a program
// that is not installed, shows up as an empty or short text in the caller's comparison. The
// command reaches the shell as it is: callers quote their own paths. The output file has one fixed
// name in dir, so two calls on the same directory must not overlap.
std::string Saida(const std::string& comando, const std::string& dir) {
    const std::string out = dir + "/saida.txt";
    os::RunProgram("sh", {"-c", comando + " > '" + out + "' 2>/dev/null"}, 120000);
    std::string s = rtl::FileExists(out) ? rtl::ReadFileBytes(out) : std::string();
    std::remove(out.c_str());
    return s;
}

using report::teste::TextosDasPaginas;

// Numero has 13 digits; the printout pads it to 15 and puts a dot after the fourth, so
// 2024000000457 becomes 0020.24000000457 and the RPS number 123 becomes 0000.00000000123. The
// semicolon in Discriminacao marks a line break, which the data set holds as a carriage return.
void PreencherNota(TNFSe& n) {
    n.IdentificacaoRps.Numero = "123";
    n.IdentificacaoRps.Serie = "A";
    n.Numero = "2024000000457";
    n.CodigoVerificacao = "AB12-CD34";
    n.Link = "https://nfse.teste/consulta?n=457&cv=AB12";
    n.DataEmissao = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 30, 0, 0);
    n.Competencia = rtl::EncodeDate(2024, 3, 1);
    n.Prestador.RazaoSocial = "EMPRESA TESTE LTDA";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
    n.Prestador.Endereco.CEP = "01310100";
    n.Prestador.Contato.Telefone = "1133334444";
    n.Tomador.RazaoSocial = "CLIENTE DE TESTE";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "52998224725";
    n.Servico.Discriminacao = "Consultoria;Segunda linha";
    n.Servico.Valores.ValorServicos = 1000;
    n.Servico.Valores.BaseCalculo = 1000;
    n.Servico.Valores.Aliquota = 5;
    n.Servico.Valores.ValorIss = 50;
    n.Servico.Valores.ValorLiquidoNfse = 1000;
}

class DANFSeFR : public ::testing::Test {
protected:
    void SetUp() override {
        a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=AEG\n");
        a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
        d.SetREZoNFSe(&a.Componente);
        d.FastFile = Modelo;
        d.SetPathPDF(a.Pasta + "/pdf");
        d.Sistema = "QUARVERP Teste";
        // The hook is a static member, shared by every printer object, and it captures this
        // fixture. TearDown clears it so that it cannot be called once the fixture is gone.
        TREZoNFSeXDANFSeFR::MostrarPreview = [this](report::TFormVisualizaRelatorio& f) {
            previstas.push_back(f.Relatorio());
        };
    }
    void TearDown() override { TREZoNFSeXDANFSeFR::MostrarPreview = nullptr; }
    // The note joins the component's own list, so it is also what a print call without an argument
    // works on.
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        PreencherNota(n);
        return n;
    }
    // Moves the cursor of the data set to its first record and reads there. The set's name must be
    // one of the ten, because DataSet gives null for another and the result is used at once.
    std::string Campo(const char* conjunto, const char* campo) {
        db::TClientDataSet* c = d.DataSet(conjunto);
        c->First();
        return c->FieldByName(campo)->AsString();
    }

    // Declared before d, hence destroyed after it: d keeps the address of this component.
    teste::TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    TREZoNFSeXDANFSeFR d;
    std::vector<report::TPreparedReport> previstas;
};

TEST_F(DANFSeFR, DataSets) {
    TNFSe& n = Nota();
    d.CarregarDados(n);
    EXPECT_EQ(Campo("Identificacao", "Numero"), "0000.00000000123");
    EXPECT_EQ(Campo("Identificacao", "NumeroNFSe"), "0020.24000000457");
    EXPECT_EQ(Campo("Identificacao", "DataEmissao"), "05/03/2024 10:30:00");
    EXPECT_EQ(Campo("Identificacao", "Competencia"), "03/2024");
    EXPECT_EQ(Campo("Prestador", "Cnpj"), "12.345.678/0001-95");
    EXPECT_EQ(Campo("Prestador", "CEP"), "01310-100");
    EXPECT_EQ(Campo("Prestador", "Telefone"), "(11)3333-4444");
    EXPECT_EQ(Campo("Tomador", "CpfCnpj"), "529.982.247-25");
    EXPECT_EQ(Campo("Servicos", "Discriminacao"), "Consultoria\rSegunda linha");
    EXPECT_EQ(Campo("Servicos", "DescricaoTotalRetDemo"), "TOTAL DEMONSTRATIVO");
    EXPECT_EQ(Campo("Parametros", "Mensagem0"), "");
    EXPECT_EQ(Campo("Parametros", "Sistema"), "QUARVERP Teste");

    // ISSNet shows the whole competence date.
    d.Provedor = proISSNet;
    d.CarregarDados(n);
    EXPECT_EQ(Campo("Identificacao", "Competencia"), "01/03/2024");
    d.Provedor = proNenhum;

    // The city's values replace the note's when it computed the ISS.
    n.ValoresNfse.ValorIss = 45;
    n.ValoresNfse.BaseCalculo = 900;
    n.ValoresNfse.Aliquota = 5;
    d.CarregarDados(n);
    EXPECT_DOUBLE_EQ(d.DataSet("Servicos")->FieldByName("ValorIss")->AsFloat(), 45);
    EXPECT_DOUBLE_EQ(d.DataSet("Servicos")->FieldByName("BaseCalculo")->AsFloat(), 900);
    EXPECT_DOUBLE_EQ(d.DataSet("Servicos")->FieldByName("ValorLiquidoNfse")->AsFloat(), 1000)
        << "an unset net value of the city takes the note's";

    // Neither the city nor the RPS gives the base (an ABRASF 2 RPS carries
    // none): the note's services less its deductions and unconditional
    // discount, beside the rate and the tax, never 0,00; the city's own base
    // stands where it gave one with no tax.
    struct CasoBase {
        rtl::Currency BaseCidade, IssCidade, Deducoes, Desconto;
        double Base;
    } bases[] = {{0, 0, 0, 0, 1000}, {0, 0, 100, 0, 900}, {0, 0, 100, 50, 850}, {0, 20, 0, 0, 1000},
                 {400, 0, 0, 0, 400}};
    for (const CasoBase& c : bases) {
        TNFSe m;
        PreencherNota(m);
        // The sample note states a base of 1000; it is zeroed so that the fallback is what gets
        // tested. With deductions of 100 and a discount of 50, the services of 1000 leave 850.
        m.Servico.Valores.BaseCalculo = 0;
        m.Servico.Valores.ValorDeducoes = c.Deducoes;
        m.Servico.Valores.DescontoIncondicionado = c.Desconto;
        m.ValoresNfse.BaseCalculo = c.BaseCidade;
        m.ValoresNfse.ValorIss = c.IssCidade;
        d.CarregarDados(m);
        EXPECT_DOUBLE_EQ(d.DataSet("Servicos")->FieldByName("BaseCalculo")->AsFloat(), c.Base)
            << c.Deducoes.ToDouble() << " " << c.Desconto.ToDouble() << " " << c.BaseCidade.ToDouble();
        EXPECT_DOUBLE_EQ(d.DataSet("Servicos")->FieldByName("Aliquota")->AsFloat(), 5);
    }

    // The items' rows: 7 beside the stub, 13 without, every item beyond.
    struct Caso {
        int Itens;
        bool Canhoto;
        int Linhas;
    } casos[] = {{3, true, 7}, {3, false, 13}, {20, false, 20}};
    for (const Caso& c : casos) {
        TNFSe m;
        PreencherNota(m);
        for (int i = 0; i < c.Itens; ++i) {
            TItemServicoCollectionItem& it = m.Servico.ItemServico.New();
            it.Descricao = "Item " + std::to_string(i + 1);
            it.Quantidade = 1.5;
            it.ValorUnitario = 1234;
            it.ValorTotal = 1851;
        }
        d.ImprimeCanhoto = c.Canhoto;
        d.CarregarDados(m);
        db::TClientDataSet* itens = d.DataSet("ItensServico");
        // Three items are filled up with blank rows to 7 or 13, so the last row has an empty
        // description; twenty items pass the minimum of 13 and the last row is "Item 20". The
        // exact count also shows that a load replaces the rows of the load before.
        EXPECT_EQ(itens->RecordCount(), c.Linhas) << c.Itens;
        itens->First();
        EXPECT_EQ(itens->FieldByName("Quantidade")->AsString(), "1,5");
        EXPECT_EQ(itens->FieldByName("ValorUnitario")->AsString(), "1.234,00");
        itens->Last();
        EXPECT_EQ(itens->FieldByName("DiscriminacaoServico")->AsString(),
                  c.Itens >= c.Linhas ? "Item " + std::to_string(c.Itens) : std::string());
    }

    // A cancelled note in homologation: both lines.
    n.SituacaoNfse = snCancelado;
    a.Componente.Configuracoes().WebServices().Ambiente = taHomologacao;
    d.CarregarDados(n);
    EXPECT_EQ(Campo("Parametros", "Mensagem0"), "NFSe CANCELADA\r\nAMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    n.SituacaoNfse = snNormal;
    d.CarregarDados(n);
    EXPECT_EQ(Campo("Parametros", "Mensagem0"), "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");

    // A logo setting that names no file counts only when it is a picture.
    d.Logo = "não é um arquivo";
    // The explicit length keeps the eight bytes of the PNG signature, and the hex escape ends at
    // "P" because that is no hex digit. The check below starts at the second byte, since the first
    // is not text.
    d.Prestador.Logo = std::string("\x89PNG\r\n\x1a\n", 8) + "resto";
    d.CarregarDados(n);
    EXPECT_EQ(Campo("Parametros", "LogoPrefCarregado"), "");
    EXPECT_EQ(Campo("Parametros", "LogoCarregado").substr(1, 3), "PNG");
}

TEST_F(DANFSeFR, PdfQrCodeAndPreview) {
    TNFSe& n = Nota();
    d.ImprimeCanhoto = true;
    d.ImprimirDANFSePDF(&n);
    ASSERT_TRUE(rtl::FileExists(d.ArquivoPDF)) << d.ArquivoPDF;
    EXPECT_TRUE(rtl::EndsStr("-nfse.pdf", d.ArquivoPDF));
    // Each message returned becomes a failure of its own, so one run lists them all instead of
    // stopping at the first.
    for (const std::string& f : report::CheckTextFit(d.Paginas())) ADD_FAILURE() << f;
    const std::string txt = Saida("pdftotext -layout '" + d.ArquivoPDF + "' -", a.Pasta);
    for (const char* s : {"0020.24000000457", "AB12-CD34", "12.345.678/0001-95", "RECEBEMOS DE"})
        EXPECT_NE(txt.find(s), std::string::npos) << s << "\n" << txt;
    Saida("pdftoppm -r 200 -png -singlefile '" + d.ArquivoPDF + "' '" + a.Pasta + "/pagina'", a.Pasta);
    // Switching every symbology off and then QR codes on keeps other patterns of the page from
    // being read as bar codes. The raw option prints the content without its type in front, and
    // Trim takes off the line end.
    EXPECT_EQ(rtl::Trim(Saida("zbarimg -q --raw -Sdisable -Sqrcode.enable '" + a.Pasta + "/pagina.png'", a.Pasta)),
              n.Link);
    rtl::teste::GuardarAmostraArquivo("nfse/danfse", "danfse.pdf", d.ArquivoPDF);
    rtl::teste::GuardarAmostraArquivo("nfse/danfse", "danfse.png", a.Pasta + "/pagina.png");

    // An RPS without an NFS-e number: its date, relabelled; no stub.
    n.Numero.clear();
    n.Link.clear();
    n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 4);
    d.ImprimeCanhoto = false;
    d.MostraPreview = true;
    d.ImprimirDANFSe(&n);
    ASSERT_EQ(previstas.size(), 1u);
    const std::string t = TextosDasPaginas(previstas[0]);
    EXPECT_NE(t.find("Data do RPS"), std::string::npos) << t;
    EXPECT_NE(t.find("04/03/2024"), std::string::npos);
    EXPECT_EQ(t.find("RECEBEMOS DE"), std::string::npos) << "no stub";

    // A cancelled note in homologation, to a stream: both lines printed.
    n.SituacaoNfse = snCancelado;
    a.Componente.Configuracoes().WebServices().Ambiente = taHomologacao;
    std::string pdf;
    d.ImprimirDANFSePDF(pdf, &n);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    // pdftotext is given a file, so the PDF held in the string is stored as a sample first and the
    // path returned is the one read.
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/danfse", "danfse-cancelada-homologacao.pdf", pdf);
    const std::string canc = Saida("pdftotext '" + arquivo + "' -", a.Pasta);
    EXPECT_NE(canc.find("NFSe CANCELADA"), std::string::npos) << canc;
    EXPECT_NE(canc.find("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos) << canc;
}

TEST_F(DANFSeFR, TemplateAndNotes) {
    d.FastFile = " ";
    EXPECT_THROW(d.PrepararRelatorio(), EREZoNFSeXDANFSeFR);
    d.FastFile = a.Pasta + "/nenhum.fr3";
    try {
        d.PrepararRelatorio();
        // Reached only when nothing was thrown; without it a template path that is accepted by
        // mistake would pass unnoticed.
        ADD_FAILURE();
    } catch (const EREZoNFSeXDANFSeFR& e) {
        EXPECT_EQ(std::string(e.what()), "Caminho do arquivo de impressão do DANFSe \"" + a.Pasta + "/nenhum.fr3\" inválido.");
    }
    // Every note of the component, one PDF each.
    d.FastFile = Modelo;
    Nota();
    TNFSe& segunda = Nota();
    segunda.IdentificacaoRps.Numero = "124";
    segunda.Numero = "2024000000458";
    // Without an argument both notes are printed: one file for each here, but a single report of
    // two pages in the preview below.
    d.ImprimirDANFSePDF();
    EXPECT_EQ(rtl::FindFiles(a.Pasta + "/pdf", "*-nfse.pdf").size(), 2u);
    d.MostraPreview = true;
    d.ImprimirDANFSe();
    ASSERT_EQ(previstas.size(), 1u);
    EXPECT_EQ(previstas[0].Pages.size(), 2u);
}

}  // namespace
}  // namespace quarv::nfse
