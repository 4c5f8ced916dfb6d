// The DAMDFE printout: the report data sets, the protocol text, the
// templates and the PDFs made from the templates of Report/.
#include "fiscal/printouts/REZoMDFeDAMDFEFR.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/testing/MDFeTeste.h"
#include "platform/db/DBClient.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;

namespace {

// QUARV_SOURCE_DIR is set by the build, so the templates are read from the source tree whatever
// directory the tests run in.
std::string modelo(const char* nome) { return std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/" + nome; }

// Owns a temporary directory for as long as the object lives. A copy would delete the same tree a
// second time, so pass it by reference.
struct TPasta {
    std::string dir = rtl::CreateTempDir({}, "quarvdamdfe");
    ~TPasta() { rtl::DeleteTree(dir); }
};

// Runs a shell command and returns what it wrote to standard output. The error stream is dropped
// and a failed command gives an empty or partial text, so the caller's search for an expected
// string is what fails. The result is read before the destructor of p removes the directory. The
// path stands between single quotes, so it must not contain one.
std::string saida(const std::string& comando) {
    TPasta p;
    std::string out = p.dir + "/saida.txt";
    os::RunProgram("sh", {"-c", comando + " > '" + out + "' 2>/dev/null"}, 120000);
    return rtl::FileExists(out) ? rtl::ReadFileBytes(out) : std::string();
}

// The shell's own lookup decides, so a program counts as present only when it is on the PATH of
// the test process.
bool temPrograma(const char* p) { return std::system((std::string("command -v ") + p + " >/dev/null 2>&1").c_str()) == 0; }

// Builds an access key whose parts the tests look for again: it starts with 35, has the year and
// month as 2403 and carries model 58. Number 321 becomes the nine digits 000000321, which start at
// offset 25.
std::string chave(int numero) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2024, 3, 5), mdfe::teste::CNPJTransp, 1, numero, 1, 7654321, 58);
}

// A road manifest authorised at the authority, with its key and QR code.
void autorizado(mdfe::TMDFe& m, int numero = 321) {
    mdfe::teste::Rodo(m);
    m.ide.nMDF = numero;
    m.infMDFe.Id = "MDFe" + chave(numero);
    m.infMDFeSupl.qrCodMDFe = "https://qr.exemplo/mdfe?chMDFe=" + chave(numero) + "&tpAmb=2";
    m.procMDFe.nProt = "935240000000777";
    // A date-time counts days, with the time as a fraction of a day, so date and time are joined
    // by adding them.
    m.procMDFe.dhRecbto = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(8, 31, 2, 0);
    m.procMDFe.cStat = 100;
}

// Gives each test a component without manifests and a printout with the templates of Report/ and
// its own PDF folder. Tests of the loading alone go through carregar; the others go through the
// printing methods.
class DAMDFEFR : public ::testing::Test {
protected:
    void SetUp() override {
        damdfe.SetREZoMDFe(&componente);
        // This makes the semicolon the line break of the additional information, which the
        // expected value of OBS depends on.
        componente.Configuracoes().WebServices().QuebradeLinha = ";";
        damdfe.FastFile = modelo("DAMDFe.fr3");
        damdfe.FastFileEvento = modelo("EVENTO_MDFe.fr3");
        damdfe.SetPathPDF(pasta.dir + "/pdf");
        damdfe.MargemSuperior = damdfe.MargemInferior = damdfe.MargemEsquerda = damdfe.MargemDireita = 0;
        damdfe.Sistema = "QUARVERP Teste";
    }

    // Rows count from 1. A null field and an empty text both come back as "", so an expectation of
    // "" does not tell them apart.
    std::string valor(const char* ds, const char* campo, int linha = 1) {
        db::TClientDataSet* d = damdfe.DataSet(ds);
        d->First();
        for (int i = 1; i < linha; ++i) d->Next();
        db::TField* f = d->FieldByName(campo);
        return f->IsNull() ? std::string() : f->AsString();
    }
    int linhas(const char* ds) { return damdfe.DataSet(ds)->RecordCount(); }
    // Fills the data sets without any template or layout. Only the address of the manifest is
    // kept, so it must outlive what the test does with the printout.
    void carregar(mdfe::TMDFe& m) {
        damdfe.FMDFe = &m;
        damdfe.CarregaDados();
    }

    // Members are destroyed in reverse order: the printout goes before the component it points to,
    // and the folder goes last.
    TPasta pasta;
    TREZoMDFe componente;
    TREZoMDFeDAMDFEFR damdfe;
};

}  // namespace

TEST_F(DAMDFEFR, RoadManifestFillsTheDataSets) {
    mdfe::TMDFe m;
    autorizado(m);
    m.infAdic.infCpl = "Primeira linha;segunda linha";
    m.lacres.New().nLacre = "LACRE-2";
    m.emit.enderEmit.xMun = "São Paulo/SP";
    m.ide.infMunCarrega[0].xMunCarrega = "Ji-Paraná";
    carregar(m);
    // The manifest's Id is "MDFe" followed by the key; the data set holds the key alone.
    EXPECT_EQ(valor("Identificacao", "Id"), chave(321));
    EXPECT_EQ(valor("Identificacao", "Chave"), FormatarChaveAcesso(chave(321)));
    EXPECT_EQ(valor("Identificacao", "nMDF"), "000.000.321");
    EXPECT_EQ(valor("Identificacao", "serie"), "001");
    EXPECT_EQ(valor("Identificacao", "modal"), "1");
    EXPECT_EQ(valor("Identificacao", "tpAmb"), "2");
    EXPECT_EQ(valor("Identificacao", "OBS"), "Primeira linha\r\nsegunda linha");
    EXPECT_EQ(valor("Identificacao", "Lacres"), "LACRE-1; LACRE-2");
    EXPECT_EQ(valor("Identificacao", "qDescPeso"), "PESO TOTAL (Kg)");
    EXPECT_EQ(valor("Identificacao", "Protocolo"), "935240000000777   05/03/2024 08:31:02");
    EXPECT_EQ(valor("Emitente", "CNPJ"), "11.222.333/0001-81");
    // "São Paulo/SP" loses its accent and its slash and goes to capitals, hence the odd "SAO
    // PAULOSP".
    EXPECT_EQ(valor("Emitente", "xMun"), "SAO PAULOSP");
    EXPECT_EQ(valor("Emitente", "CEP"), "01310-100");
    EXPECT_EQ(valor("MunCarrega", "xMunCarrega"), "Ji-Paraná");   // as given: only the issuer's city is folded
    EXPECT_EQ(valor("Percurso", "UFPer"), "MG");
    EXPECT_EQ(valor("Parametros", "Versao"), "3.00");
    EXPECT_EQ(valor("ModalRodo", "RNTRC"), "12345678");
    // One text holds the tractor and both trailers, a line each. RNTRCProp below follows the same
    // line order, so a template can set the two side by side.
    EXPECT_EQ(valor("ModalRodo", "placa"), "ABC-1D23 / SP\r\nXYZ-9A87 / MG\r\nQWE-1R23 / MG");
    // The trailers have no owner's RNTRC: the company's stands in.
    EXPECT_EQ(valor("ModalRodo", "RNTRCProp"), "87654321\r\n12345678\r\n12345678");
    // Unlike the plates, the lists of drivers and toll vouchers end each entry with a line break,
    // so even a single one has CR LF after it.
    EXPECT_EQ(valor("ModalRodo", "xNome"), "Motorista da Silva\r\n");
    EXPECT_EQ(valor("ModalRodo", "CPF"), "111.444.777-35\r\n");
    EXPECT_EQ(valor("ModalRodo", "CNPJPg"), "111.444.777-35\r\n") << "a person pays the voucher: a CPF";
    EXPECT_EQ(valor("ModalRodo", "vValePed"), "85,40\r\n");
    EXPECT_EQ(valor("ModalRodo", "infCIOT_CIOT"), "123456789012");   // cut to its field
    // The manifest is a road one, so the sets of the other three modes must stay without rows.
    EXPECT_EQ(linhas("ModalAereo") + linhas("ModalAqua") + linhas("ModalFerrov"), 0);
    ASSERT_EQ(linhas("Documentos"), 1);
    EXPECT_EQ(valor("Documentos", "Tipo"), "CTe");
    EXPECT_EQ(valor("Documentos", "xMunDescarga"), "Rio de Janeiro");
    EXPECT_EQ(valor("Documentos", "idUnidTransp"), "ABC1D23");
    EXPECT_EQ(valor("Documentos", "idUnidCarga"), "P1");
    ASSERT_EQ(linhas("Seg"), 1);
    EXPECT_EQ(valor("Seg", "infResp_respSegStr"), "TOMADOR SERVICO");
    EXPECT_EQ(valor("Seg", "nAver"), "AV1\r\nAV2");
    EXPECT_EQ(linhas("Contratantes"), 1);
    EXPECT_EQ(valor("Contratantes", "CNPJCPF"), "33.000.167/0001-01");

    // Tons, three contractors, and a version other than 3.00 leaves the
    // insurance, contractors and dangerous goods out.
    m.tot.cUnid = umcTON;
    // Together with the contractor already there this gives three. The added ones carry a CPF, so
    // row 2 must show the 11-digit mask instead of the CNPJ one.
    for (int k = 0; k < 2; ++k) m.rodo.infANTT.infContratante.New().CNPJCPF = mdfe::teste::CPFMotorista;
    m.infDoc.infMunDescarga[0].infCTe[0].peri.New().nONU = "1203";
    carregar(m);
    EXPECT_EQ(valor("Identificacao", "qDescPeso"), "PESO TOTAL (Ton)");
    EXPECT_DOUBLE_EQ(damdfe.DataSet("Identificacao")->FieldByName("qCarga")->AsFloat(), 1234.5);
    EXPECT_EQ(linhas("Contratantes"), 3);
    EXPECT_EQ(valor("Contratantes", "CNPJCPF", 2), "111.444.777-35");
    EXPECT_EQ(linhas("Peri"), 1);
    // The same manifest is loaded again with only its version changed. Zero rows therefore also
    // prove that a load removes the rows of the one before.
    m.infMDFe.versao = 1;
    carregar(m);
    EXPECT_EQ(linhas("Seg") + linhas("Contratantes") + linhas("Peri"), 0);
}

TEST_F(DAMDFEFR, UnitsTrailersWithoutTractorAndTheProtocolText) {
    mdfe::TMDFe m;
    autorizado(m);
    // Two transport units, each with two cargo units: four rows.
    auto& doc = m.infDoc.infMunDescarga[0].infCTe[0];
    // The first transport unit already has cargo unit P1; P2 joins it, and the second unit gets P3
    // and P4, which makes 2 x 2 rows.
    doc.infUnidTransp[0].infUnidCarga.New().idUnidCarga = "P2";
    auto& u2 = doc.infUnidTransp.New();
    u2.idUnidTransp = "XYZ9A87";
    u2.infUnidCarga.New().idUnidCarga = "P3";
    u2.infUnidCarga.New().idUnidCarga = "P4";
    // With no tractor plate the plate text still starts with an empty line, which keeps the
    // trailers on their second and third lines. The driver's name comes out empty too.
    m.rodo.veicTracao.placa.clear();
    carregar(m);
    ASSERT_EQ(linhas("Documentos"), 4);
    // A value shows only on the first row of its group: the type on row 1, a transport unit on
    // rows 1 and 3, and the cargo unit on each row.
    const char* esperado[4][3] = {{"CTe", "ABC1D23", "P1"}, {"", "", "P2"}, {"", "XYZ9A87", "P3"}, {"", "", "P4"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(valor("Documentos", "Tipo", i + 1), esperado[i][0]) << i;
        EXPECT_EQ(valor("Documentos", "idUnidTransp", i + 1), esperado[i][1]) << i;
        EXPECT_EQ(valor("Documentos", "idUnidCarga", i + 1), esperado[i][2]) << i;
    }
    EXPECT_EQ(valor("ModalRodo", "placa"), "\r\nXYZ-9A87 / MG\r\nQWE-1R23 / MG");
    EXPECT_EQ(valor("ModalRodo", "xNome"), "");

    // The cases fix the order of precedence: a protocol set on the printout wins, then the
    // manifest's own number with its date, then the contingency notice, and last the text for a
    // manifest without authorisation. The second case shows that a received protocol replaces the
    // contingency notice.
    struct {
        TpcnTipoEmissao emissao;
        const char* protocoloForcado;
        const char* nProt;
        const char* texto;
    } casos[] = {
        {teContingencia, "", "",
         "Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão (05/03/2024 08:30:00)"},
        {teContingencia, "", "935240000000777", "935240000000777   05/03/2024 08:31:02"},
        {teNormal, "PROT-DADO", "935240000000777", "PROT-DADO"},
        {teNormal, "", "", "MDFe sem Autorização de Uso da SEFAZ"},
    };
    for (const auto& k : casos) {
        m.ide.tpEmis = k.emissao;
        m.procMDFe.nProt = k.nProt;
        // Set on every pass, also to the empty text, so a protocol from one case does not reach
        // the next.
        damdfe.Protocolo = k.protocoloForcado;
        carregar(m);
        EXPECT_EQ(valor("Identificacao", "Protocolo"), k.texto) << k.texto;
        EXPECT_EQ(valor("Identificacao", "tpEmis"), k.emissao == teNormal ? "1" : "2");
    }
}

TEST_F(DAMDFEFR, TemplatesByPathOrByText) {
    mdfe::TMDFe m;
    autorizado(m);
    // Blanks alone count as no template at all.
    damdfe.FastFile = "  ";
    // The inner try checks the message and throws again, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                damdfe.PrepareReport(&m);
            } catch (const EREZoMDFeDAMDFEFR& e) {
                EXPECT_STREQ(e.what(), "Caminho do arquivo de impressão do DAMDFe não assinalado.");
                throw;
            }
        },
        EREZoMDFeDAMDFEFR);
    // The capital extension must be taken as a file name too; otherwise the path itself would be
    // loaded as a template's text.
    damdfe.FastFile = pasta.dir + "/nao-existe.FR3";
    try {
        damdfe.PrepareReport(&m);
        // Reached only when nothing was thrown.
        ADD_FAILURE();
    } catch (const EREZoMDFeDAMDFEFR& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Caminho do arquivo de impressão do DAMDFe \"" + damdfe.FastFile + "\" inválido.");
    }
    // A text that does not end in ".fr3" is the template itself.
    damdfe.FastFile =
        "<report><page size=\"A4\"/><master dataset=\"Identificacao\" height=\"5\">"
        "<text left=\"0\" top=\"0\" width=\"100\" height=\"5\">[Identificacao.nMDF]</text></master></report>";
    ASSERT_TRUE(damdfe.PrepareReport(&m));
    ASSERT_EQ(damdfe.Paginas().Pages.size(), 1u);
    EXPECT_EQ(damdfe.Paginas().Pages[0].Items.at(0).Text, "000.000.321");
    // Without an argument the manifests come from the component, so a printout with no component
    // has nothing to print and must raise.
    damdfe.SetREZoMDFe(nullptr);
    EXPECT_THROW(damdfe.PrepareReport(), EREZoMDFeDAMDFEFR);
}

// Prints two manifests to files, then reads the first PDF back as text and as a picture, so that a
// barcode that is drawn but cannot be scanned fails as well.
TEST_F(DAMDFEFR, PdfOfEachManifestNamedByItsKeyWithBarcodesThatRead) {
    mdfe::TMDFe& m = componente.Manifestos().Add().MDFe();
    autorizado(m);
    autorizado(componente.Manifestos().Add().MDFe(), 322);
    damdfe.ImprimirDAMDFePDF();
    const std::string pdf = pasta.dir + "/pdf/" + chave(321) + "-mdfe.pdf";
    const std::string segundo = pasta.dir + "/pdf/" + chave(322) + "-mdfe.pdf";
    ASSERT_TRUE(rtl::FileExists(pdf));
    ASSERT_TRUE(rtl::FileExists(segundo));
    // Both files are written in one call; the property keeps the last one.
    EXPECT_EQ(damdfe.ArquivoPDF, segundo);
    rtl::teste::GuardarAmostraArquivo("transport", "damdfe-rodoviario.pdf", pdf);
    std::string stream;
    damdfe.ImprimirDAMDFePDF(stream, &m);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the stream must begin with the PDF signature.
    EXPECT_EQ(stream.rfind("%PDF", 0), 0u);
    // A missing tool fails the test here instead of skipping it, so the check cannot drop out
    // unnoticed.
    ASSERT_TRUE(temPrograma("pdftotext")) << "pdftotext ausente (pacote poppler-utils)";
    std::string txt = saida("pdftotext -layout '" + pdf + "' -");
    for (const std::string& s : {std::string("DAMDFE"), FormatarChaveAcesso(chave(321)), std::string("ABC-1D23"),
                                 std::string("XYZ-9A87"), std::string("PESO TOTAL (Kg)"),
                                 std::string("Motorista da Silva"), std::string("935240000000777")})
        EXPECT_NE(txt.find(s), std::string::npos) << s;
    // Each file holds only its own manifest.
    EXPECT_EQ(txt.find(FormatarChaveAcesso(chave(322))), std::string::npos);
    EXPECT_NE(saida("pdftotext '" + segundo + "' -").find(FormatarChaveAcesso(chave(322))), std::string::npos);
    ASSERT_TRUE(temPrograma("zbarimg") && temPrograma("pdftoppm")) << "zbar-tools ou poppler-utils ausentes";
    // Draws page 1 alone at 200 dots per inch for the barcode reader.
    saida("pdftoppm -r 200 -png -f 1 -l 1 '" + pdf + "' '" + pasta.dir + "/p'");
    std::string png = pasta.dir + "/p-1.png";
    // pdftoppm pads the page number to the width of the page count: "p-1.png" below ten pages,
    // "p-01.png" from ten on.
    if (!rtl::FileExists(png)) png = pasta.dir + "/p-01.png";
    rtl::teste::GuardarAmostraArquivo("transport", "damdfe-rodoviario.png", png);
    std::string lido = saida("zbarimg -q '" + png + "'");
    // zbarimg prints the kind of code, a colon and the content, so these searches check both the
    // symbology and the data.
    EXPECT_NE(lido.find("CODE-128:" + chave(321)), std::string::npos) << lido;
    EXPECT_NE(lido.find("QR-Code:" + m.infMDFeSupl.qrCodMDFe), std::string::npos) << lido;
}

TEST_F(DAMDFEFR, EventPrintoutWithAndWithoutTheManifest) {
    auto& e = componente.EventoMDFe().Evento.New();
    // An event's Id is "ID", the six-digit event type, the 44-digit key and the sequence number.
    e.InfEvento.Id = "ID110112" + chave(321) + "01";
    e.InfEvento.tpEvento = teEncerramento;
    e.InfEvento.chMDFe = chave(321);
    e.InfEvento.tpAmb = taHomologacao;
    e.InfEvento.nSeqEvento = 1;
    e.InfEvento.detEvento.nProt = "935240000000777";
    e.InfEvento.detEvento.dtEnc = rtl::EncodeDate(2024, 3, 6);
    e.InfEvento.detEvento.cUF = 33;
    e.InfEvento.detEvento.cMun = 3304557;
    e.RetInfEvento.cStat = 135;
    e.RetInfEvento.nProt = "935240000000888";
    ASSERT_TRUE(damdfe.PrepareReportEvento());
    ASSERT_EQ(linhas("Eventos"), 1);
    EXPECT_EQ(valor("Eventos", "Modelo"), "58");
    // Offset 25 counted from zero is the 26th digit of the key, where the nine digits of the
    // number begin: 000000321.
    EXPECT_EQ(valor("Eventos", "Numero"), chave(321).substr(25, 9));
    EXPECT_EQ(valor("Eventos", "MesAno"), "03/24");
    // The expected 35 is how the key begins, not the 33 given as the state of the closing city.
    EXPECT_EQ(valor("Eventos", "cOrgao"), "35");
    EXPECT_EQ(valor("Eventos", "tpAmb"), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
    // This is the manifest's protocol from the event's details (ending in 777), not the one the
    // authority gave the event (ending in 888).
    EXPECT_EQ(valor("Eventos", "nProtEvento"), "935240000000777");
    EXPECT_EQ(linhas("Identificacao"), 0);   // no manifest held: the others are not loaded

    // The new manifest has the key named by the event, so the second preparation finds it and
    // loads its data sets as well.
    autorizado(componente.Manifestos().Add().MDFe());
    damdfe.ImprimirEVENTOPDF();
    // The file name is the event's Id without its letters, followed by a fixed ending.
    EXPECT_EQ(damdfe.ArquivoPDF, pasta.dir + "/pdf/110112" + chave(321) + "01-procEventoMDFe.pdf");
    ASSERT_TRUE(rtl::FileExists(damdfe.ArquivoPDF));
    EXPECT_EQ(linhas("Identificacao"), 1);
    rtl::teste::GuardarAmostraArquivo("transport", "damdfe-evento-encerramento.pdf", damdfe.ArquivoPDF);
    // Unlike the test of the manifest's PDF, this one passes without the text checks when the tool
    // is absent.
    if (!temPrograma("pdftotext")) return;
    std::string txt = saida("pdftotext -layout '" + damdfe.ArquivoPDF + "' -");
    EXPECT_NE(txt.find("HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);
    // The ampersand of the issuer's name must reach the page as a character, not as an escape or a
    // markup error.
    EXPECT_NE(txt.find("Transportes Caixa & Cia"), std::string::npos);
}
