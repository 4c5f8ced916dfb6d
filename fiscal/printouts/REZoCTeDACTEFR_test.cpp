// The DACTE printout: the report data sets, the choice of template bands and
// the pages and PDF made from the templates of Report/.
#include "fiscal/printouts/REZoCTeDACTEFR.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/db/DBClient.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;

namespace {

// Templates come from the source tree, so the tests lay out the very files that are delivered. The
// names passed here end in ".fr3", which makes the printout open them as files and not take the
// string as template text.
std::string modelo(const char* nome) { return std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/" + nome; }

// Owns one temporary directory from construction to destruction. Keep it a local or a member and
// don't copy it: a copy would hold the same path, and the first of the two to die would delete the
// directory under the other.
struct TPasta {
    std::string dir = rtl::CreateTempDir({}, "quarvdacte");
    ~TPasta() { rtl::DeleteTree(dir); }
};

// Runs a shell command and returns what it wrote to standard output. Error output is dropped and
// the exit status is not looked at, so a command that fails shows up as empty or short text and
// the caller's expectation fails. The command goes to the shell as it stands, so callers put their
// own quotes round paths.
std::string saida(const std::string& comando) {
    TPasta p;
    std::string out = p.dir + "/saida.txt";
    os::RunProgram("sh", {"-c", comando + " > '" + out + "' 2>/dev/null"}, 120000);
    return rtl::FileExists(out) ? rtl::ReadFileBytes(out) : std::string();
}

// True when the shell finds the program. Tests assert this before they use a tool, so a machine
// without it fails with the package's name instead of a puzzling empty text.
bool temPrograma(const char* p) { return std::system((std::string("command -v ") + p + " >/dev/null 2>&1").c_str()) == 0; }

// A road CT-e authorised at the authority, with its key and QR code.
void autorizado(cte::TCTe& c) {
    // Fills the whole document first; the lines after it replace single values. The key is built
    // for number 1001 and stands in the Id behind the prefix "CTe", which the "Id" field of the
    // data set leaves out.
    cte::teste::Rodo(c);
    c.infCte.Id = "CTe" + cte::teste::ChaveCTe(1001);
    c.infCTeSupl.qrCodCTe = "https://qr.exemplo/cte?chCTe=" + cte::teste::ChaveCTe(1001) + "&tpAmb=1";
    c.vPrest.vTPrest = rtl::Currency::FromDouble(1234.5);
    c.vPrest.vRec = rtl::Currency::FromDouble(1234.5);
}

// Each test gets a fresh component and printout. Tests either load the data sets alone through
// carregar and read them with valor and linhas, or prepare pages and look at the texts laid out,
// the recorded previews or the PDF.
class DACTEFR : public ::testing::Test {
protected:
    void SetUp() override {
        dacte.SetREZoCTE(&componente);
        // With this set, a ";" in a document's free text becomes a line break in print: "Primeira
        // linha;segunda linha" is expected as two lines parted by CR LF.
        componente.Configuracoes().WebServices().QuebradeLinha = ";";
        dacte.FastFile = modelo("DACTE_4.00.fr3");
        dacte.FastFileEvento = modelo("DACTE_EVENTOS.fr3");
        // Neither "pdf" nor "novo" exists yet in the temporary directory, so the PDF tests also
        // show that printing creates the missing folders.
        dacte.SetPathPDF(pasta.dir + "/pdf/novo");
        dacte.MargemSuperior = dacte.MargemInferior = dacte.MargemEsquerda = dacte.MargemDireita = 0;
        dacte.Sistema = "QUARVERP Teste";
        // The hook stands in for the modal window, which would wait for a user. It stores a copy
        // of the pages, so they can be examined after the preview form is gone.
        TREZoCTeDACTEFR::MostrarPreview = [this](report::TFormVisualizaRelatorio& f) { previstas.push_back(f.Relatorio()); };
        // This value is static and outlives a printout, so it is put back here; otherwise the
        // bands chosen in one test could depend on which test ran before.
        TREZoCTeDACTEFR::UltimoTipoEvento = teNaoMapeado;
    }
    // The hook is static but captures this fixture, so it must be dropped before the fixture is
    // destroyed.
    void TearDown() override { TREZoCTeDACTEFR::MostrarPreview = nullptr; }

    // Reads one field as text; linha counts from 1, so linha 3 means First and then two Next. A
    // null field comes back as "", the same as an empty one. The name must be that of an existing
    // data set, since the nullptr given for another is used at once. The cursor stays on the row
    // read.
    std::string valor(const char* ds, const char* campo, int linha = 1) {
        db::TClientDataSet* d = dacte.DataSet(ds);
        d->First();
        for (int i = 1; i < linha; ++i) d->Next();
        db::TField* f = d->FieldByName(campo);
        return f->IsNull() ? std::string() : f->AsString();
    }
    int linhas(const char* ds) { return dacte.DataSet(ds)->RecordCount(); }
    // Fills the data sets without laying out pages. The printout keeps only a pointer to the
    // document, so the document must live as long as anything still loads from it. A second load
    // replaces the rows of the first, which lets one test load several documents in turn.
    void carregar(cte::TCTe& c) {
        dacte.FCTe = &c;
        dacte.CarregaDadosCTe();
    }

    // Members die in reverse order: the printout goes before the component it was given, and the
    // directory goes last, after everything that writes into it.
    TPasta pasta;
    TREZoCTe componente;
    TREZoCTeDACTEFR dacte;
    std::vector<report::TPreparedReport> previstas;
};

}  // namespace

TEST_F(DACTEFR, RoadDocumentFillsTheDataSets) {
    cte::TCTe c;
    autorizado(c);
    // Eleven digits take the CPF mask, 111.444.777-35, where the issuer's fourteen take the CNPJ
    // mask. As the sender is also the taker here, the "Tomador" row must repeat the sender's name.
    c.rem.CNPJCPF = "11144477735";   // a CPF sender
    c.ide.toma4.toma = cte::tmRemetente;
    c.Compl.xObs = "Primeira linha;segunda linha";
    auto& nf = c.infCTeNorm.infDoc.infNF.New();
    nf.serie = "1";
    nf.nDoc = "A-77";   // letters in a paper note's number are printed as typed
    // A postal code is held as a number, so 0 means none and must print blank, not as 00000-000.
    // Other codes get their leading zero back, as in 01310-100.
    c.dest.enderDest.CEP = 0;
    carregar(c);
    const std::string chave = cte::teste::ChaveCTe(1001);
    EXPECT_EQ(valor("Identificacao", "Id"), chave);
    EXPECT_EQ(valor("Identificacao", "Chave"), FormatarChaveAcesso(chave));
    EXPECT_EQ(valor("Identificacao", "NCT"), "000.001.001");
    EXPECT_EQ(valor("Identificacao", "modal"), "01");
    EXPECT_EQ(valor("Identificacao", "toma"), "Remetente");
    EXPECT_EQ(valor("Identificacao", "indGlobalizado"), "Não");
    EXPECT_EQ(valor("Emitente", "XMun"), "SAO PAULO");
    EXPECT_EQ(valor("Emitente", "CNPJ"), "11.222.333/0001-81");
    EXPECT_EQ(valor("Emitente", "CEP"), "01310-100");
    EXPECT_EQ(valor("Emitente", "Fone"), "(11)3333-4444");
    EXPECT_EQ(valor("Remetente", "CNPJ"), "111.444.777-35");
    EXPECT_EQ(valor("Remetente", "CEP"), "01001-000");
    EXPECT_EQ(valor("Destinatario", "CEP"), "");
    EXPECT_EQ(valor("Destinatario", "XMun"), "RIO DE JANEIRO");
    EXPECT_EQ(valor("Tomador", "XNome"), "Remetente Industria SA");
    EXPECT_EQ(valor("Tomador", "XMun"), "Sao Paulo");   // as stored, not stripped

    // Paper note first, then the three NF-e, the sender's CPF masked.
    ASSERT_EQ(linhas("DadosNotasFiscais"), 4);
    EXPECT_EQ(valor("DadosNotasFiscais", "tpDoc"), "NF");
    // The columns are made with spaces inside one string: 2 letters, 14 spaces, the 14 characters
    // of the masked CPF and 30 spaces put the series at offset 60. A changed count of spaces
    // shifts the column on paper.
    EXPECT_EQ(valor("DadosNotasFiscais", "TextoImpressao"),
              "NF" + std::string(14, ' ') + "111.444.777-35" + std::string(30, ' ') + "1  /  A-77");
    const std::string nfe = cte::teste::ChaveNFe(1);
    // An NF-e has no series or number of its own in this list, so both are cut from its 44-digit
    // key: state 2, year and month 4, CNPJ 14 and model 2 make 22 digits, then come 3 of series
    // and 9 of number.
    EXPECT_EQ(valor("DadosNotasFiscais", "Serie", 2), nfe.substr(22, 3));
    EXPECT_EQ(valor("DadosNotasFiscais", "NotaFiscal", 2), nfe.substr(25, 9));
    EXPECT_EQ(valor("DadosNotasFiscais", "TextoImpressao", 2), "NF-e " + nfe.substr(25, 9) + "      " + nfe);

    EXPECT_EQ(valor("InformacoesAdicionais", "OBS"), "Primeira linha\r\nsegunda linha");
    EXPECT_EQ(valor("InformacoesAdicionais", "Entrega_tpPer"), "NA DATA");
    EXPECT_EQ(valor("InformacoesAdicionais", "Entrega_dProg"), "10/05/2024");
    EXPECT_EQ(valor("CalculoImposto", "TXTSITTRIB"), "00 - TRIBUTAÇÃO NORMAL DO ICMS");
    EXPECT_EQ(linhas("ComponentesPrestacao"), 1);
    EXPECT_DOUBLE_EQ(dacte.DataSet("ComponentesPrestacao")->FieldByName("TotalServico")->AsFloat(), 1234.5);
    EXPECT_EQ(valor("ModalRodoviario", "LOTACAO"), "Não");
    EXPECT_EQ(valor("ModalRodoviario", "RNTRC"), "12345678");
    EXPECT_EQ(valor("ModalRodoviario", "DATAPREVISTA"), "10/05/2024");
    EXPECT_EQ(valor("Parametros", "Contingencia_Descricao"), "PROTOCOLO DE AUTORIZAÇÃO DE USO");
    EXPECT_EQ(valor("Parametros", "Contingencia_Valor"), "135240000000001 02/05/2024 10:21");
    EXPECT_EQ(valor("Parametros", "Mensagem0"), "");
    EXPECT_EQ(valor("Parametros", "Versao"), "4,00");
    EXPECT_EQ(linhas("Seguro"), 1);   // none given: one empty row
    EXPECT_EQ(linhas("Percurso"), 0);
    EXPECT_EQ(linhas("Inutilizacao"), 0);
}

TEST_F(DACTEFR, CargoServiceTypesAndTheServiceOrderDocument) {
    cte::TCTe semCarga;
    autorizado(semCarga);
    // The cargo's measures and the notes are taken away but its product and value stay, to show
    // that the "Volumes" row depends on the measures and the service type and not on those two
    // fields.
    semCarga.infCTeNorm.infCarga.infQ.Clear();
    semCarga.infCTeNorm.infDoc.infNFe.Clear();
    semCarga.ide.tpServ = cte::tsRedespIntermediario;
    carregar(semCarga);
    ASSERT_EQ(linhas("Volumes"), 1);
    EXPECT_EQ(valor("Volumes", "Produto"), "");   // even with proPred and vCarga set
    EXPECT_DOUBLE_EQ(dacte.DataSet("Volumes")->FieldByName("ValorServico")->AsFloat(), 0);
    EXPECT_EQ(linhas("DadosNotasFiscais"), 1);   // an intermediate dispatch keeps one empty row

    cte::TCTe os;
    cte::teste::OS(os);
    os.infCTeNorm.rodoOS.veic.placa = "ABC1D23";
    os.infCTeNorm.rodoOS.TAF = "123456789012";
    carregar(os);
    EXPECT_EQ(linhas("Veiculos"), 1);
    EXPECT_EQ(valor("Veiculos", "placa"), "ABC1D23");
    EXPECT_EQ(valor("Veiculos", "CPF/CNPJ"), "11.222.333/0001-81");
    // Loaded after a road CT-e on the same printout, so the zero also shows that no row of the
    // earlier document is left behind.
    EXPECT_EQ(linhas("ModalRodoviario"), 0);
    EXPECT_EQ(linhas("Motorista"), 0);
    EXPECT_EQ(valor("Percurso", "UFsPer"), "SP - MG - RJ");

    // Notices on the watermark, by environment and protocol.
    struct {
        // The order of the cases shows which notice wins: the test environment gives its notice
        // even with a protocol. In production a missing protocol comes next, then the cancelled
        // flag, and with a protocol and no flag the text is empty. Model 57 is the CT-e and 67 the
        // CT-e OS, which changes the wording.
        int mod;
        TpcnTipoAmbiente amb;
        const char* prot;
        bool cancelada;
        const char* msg;
    } casos[] = {
        {57, taHomologacao, "1", false, "CT-e sem Valor Fiscal\r\nHOMOLOGAÇÃO"},
        {67, taHomologacao, "1", false, "CT-e OS sem Valor Fiscal\r\nHOMOLOGAÇÃO"},
        {57, taProducao, "", false, "CT-e sem Autorização\r\nde Uso da SEFAZ"},
        {57, taProducao, "1", true, "CT-e Cancelado"},
        {57, taProducao, "1", false, ""},
    };
    for (const auto& k : casos) {
        cte::TCTe d;
        autorizado(d);
        d.ide.mod = k.mod;
        d.ide.tpAmb = k.amb;
        d.protCTe.nProt = k.prot;
        // Cancellation is told to the printout and not read from the document, so it must be set
        // anew for each case before loading.
        dacte.Cancelada = k.cancelada;
        carregar(d);
        EXPECT_EQ(valor("Parametros", "Mensagem0"), k.msg) << k.mod << " " << k.prot;
    }
    dacte.Cancelada = false;
}

TEST_F(DACTEFR, EventRowsByTypeAndTheBandsTheyChoose) {
    auto& eventos = componente.EventoCTe().Evento;
    // Appends an event already registered by the authority (status 135) and returns its request
    // part, so that each caller adds only the details of its own type.
    auto evento = [&](TpcnTpEvento tipo) -> cte::TInfEvento& {
        auto& e = eventos.New();
        e.InfEvento.tpEvento = tipo;
        e.InfEvento.chCTe = cte::teste::ChaveCTe(1001);
        e.InfEvento.tpAmb = taHomologacao;
        e.InfEvento.nSeqEvento = 1;
        e.RetInfEvento.cStat = 135;
        e.RetInfEvento.nProt = "135240000000777";
        return e.InfEvento;
    };
    cte::TInfEvento& cc = evento(teCCe);
    // One letter with three corrections gives three rows, not one. With the single row of the
    // cancellation that makes the four expected below, and puts the justification in row 4.
    for (int i = 1; i <= 3; ++i) {
        auto& x = cc.detEvento.infCorrecao.New();
        x.grupoAlterado = "compl";
        x.campoAlterado = "xObs";
        x.valorAlterado = "valor " + std::to_string(i);
        x.nroItemAlterado = i;
    }
    cte::TInfEvento& canc = evento(teCancelamento);
    canc.detEvento.nProt = "135240000000001";
    canc.detEvento.xJust = "Erro na digitação do valor";
    evento(teEPEC);   // no row
    dacte.FEvento = &componente.EventoCTe();
    dacte.CarregaDadosEventos();
    ASSERT_EQ(linhas("Eventos"), 4);
    EXPECT_EQ(valor("Eventos", "valorAlterado", 3), "valor 3");
    EXPECT_EQ(valor("Eventos", "TipoEvento", 1), "110110");
    // The helper sets neither the model nor the issuing body. An access key carries both: the
    // state code in its first two digits, the model in digits 21 and 22.
    EXPECT_EQ(valor("Eventos", "Modelo"), "57");
    EXPECT_EQ(valor("Eventos", "cOrgao"), "35");
    EXPECT_EQ(valor("Eventos", "tpAmb"), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
    EXPECT_EQ(valor("Eventos", "xJust", 4), "Protocolo do CTe Cancelado:135240000000001\r\nErro na digitação do valor");
    // The last event in the list is the EPEC, yet the cancellation is expected: an event that
    // gives no row does not change the type kept for the choice of bands.
    EXPECT_EQ(TREZoCTeDACTEFR::UltimoTipoEvento, teCancelamento);

    // The event printout: the letter's block shows, the justification's not.
    eventos.Clear();
    cte::TInfEvento& so = evento(teCCe);
    auto& x = so.detEvento.infCorrecao.New();
    x.grupoAlterado = "ide";
    x.campoAlterado = "natOp";
    x.valorAlterado = "TRANSPORTE CORRIGIDO";
    x.nroItemAlterado = 0;   // a group that does not repeat: no item printed
    // The event itself names no company; the name looked for below has to come from a CT-e in the
    // component's list.
    cte::TCTe& doc = componente.Conhecimentos().Add().CTe();
    autorizado(doc);
    ASSERT_TRUE(dacte.PrepareReportEvento());
    std::string texto;
    // Bands are shown or hidden while the pages are laid out, so the choice can only be checked on
    // the finished pages, by gathering every text on them.
    for (auto& p : dacte.Paginas().Pages)
        for (auto& i : p.Items)
            if (i.kind == report::TPrimitive::Kind::Text) {
                texto += i.Text + "\n";
                EXPECT_NE(rtl::Trim(i.Text), "0") << "an item 0 printed";
            }
    EXPECT_NE(texto.find("TRANSPORTE CORRIGIDO"), std::string::npos);
    EXPECT_NE(texto.find("CORREÇÃO"), std::string::npos);
    EXPECT_EQ(texto.find("JUSTIFICATIVA"), std::string::npos);
    EXPECT_NE(texto.find("Transportes Caixa"), std::string::npos);

    // A later job whose only event has no block of its own shows none of the letter's.
    eventos.Clear();
    evento(teEPEC);
    ASSERT_TRUE(dacte.PrepareReportEvento());
    // The letter printed just before had left its own type here. Loading must start again from
    // teNaoMapeado, because an EPEC alone would otherwise keep the letter's band on the page.
    EXPECT_EQ(TREZoCTeDACTEFR::UltimoTipoEvento, teNaoMapeado);
    texto.clear();
    for (auto& p : dacte.Paginas().Pages)
        for (auto& i : p.Items)
            if (i.kind == report::TPrimitive::Kind::Text) texto += i.Text + "\n";
    EXPECT_EQ(texto.find("TRANSPORTE CORRIGIDO"), std::string::npos);
    EXPECT_EQ(texto.find("CORREÇÃO"), std::string::npos);
}

TEST_F(DACTEFR, TemplatesAreFilesOrTheirOwnText) {
    cte::TCTe& c = componente.Conhecimentos().Add().CTe();
    autorizado(c);
    // A name of blanks counts as no template. PreparedReport answers that with nullptr, while
    // printing raises an exception, and the two are checked apart.
    dacte.FastFile = "  ";
    EXPECT_EQ(dacte.PreparedReport(), nullptr);
    try {
        dacte.ImprimirDACTE();
        FAIL();
    } catch (const EREZoCTeDACTEFR& e) {
        EXPECT_STREQ(e.what(), "Caminho do arquivo de impressão do DACTE não assinalado.");
    }
    // The mixed-case ending must still be taken as a file name. Read as template text, it would
    // not give the message about an invalid path.
    dacte.FastFile = pasta.dir + "/nao_existe.Fr3";
    try {
        dacte.ImprimirDACTE();
        FAIL();
    } catch (const EREZoCTeDACTEFR& e) {
        EXPECT_EQ(std::string(e.what()), "Caminho do arquivo de impressão do DACTE \"" + dacte.FastFile + "\" inválido.");
    }
    // This string does not end in ".fr3", so it is used as the template itself. Its single text
    // holds a field reference, which shows at once whether the data sets reached the layout.
    dacte.FastFile = R"(<report><page size="A4"/><title height="10"><text left="0" top="0" width="100" height="5">[Identificacao.NCT]</text></title></report>)";
    ASSERT_NE(dacte.PreparedReport(), nullptr);
    EXPECT_EQ(dacte.Paginas().Pages.at(0).Items.at(0).Text, "000.001.001");

    // Two documents: one preview with the pages of both, in list order.
    cte::TCTe& d = componente.Conhecimentos().Add().CTe();
    autorizado(d);
    // Only the number changes; the key is still that of 1001. The expected 000.001.002 therefore
    // proves that the printed number comes from ide.nCT and not from the key.
    d.ide.nCT = 1002;
    dacte.MostraPreview = true;
    dacte.ImprimirDACTE();
    ASSERT_EQ(previstas.size(), 1u);
    ASSERT_EQ(previstas[0].Pages.size(), 2u);
    EXPECT_EQ(previstas[0].Pages[1].Items.at(0).Text, "000.001.002");
}

TEST_F(DACTEFR, PdfNamedByTheKeyWithBarcodesThatRead) {
    cte::TCTe& c = componente.Conhecimentos().Add().CTe();
    autorizado(c);
    // A weight of four places, as the layout carries it.
    ASSERT_GT(c.infCTeNorm.infCarga.infQ.Count(), 0);
    // The value uses all four decimals of a Currency, so any rounding on the way to the page would
    // make "1.234,5678" disappear from the PDF's text.
    c.infCTeNorm.infCarga.infQ[0].qCarga = rtl::Currency::FromDouble(1234.5678);
    dacte.ImprimirDACTEPDF();
    const std::string chave = cte::teste::ChaveCTe(1001);
    // The file is named by the bare 44-digit key, without the "CTe" of the Id, followed by
    // "-cte.pdf".
    const std::string pdf = pasta.dir + "/pdf/novo/" + chave + "-cte.pdf";
    ASSERT_EQ(dacte.ArquivoPDF, pdf);
    ASSERT_TRUE(rtl::FileExists(pdf));
    rtl::teste::GuardarAmostraArquivo("transport", "dacte-rodoviario.pdf", pdf);
    ASSERT_TRUE(temPrograma("pdftotext")) << "pdftotext ausente (pacote poppler-utils)";
    std::string txt = saida("pdftotext -layout '" + pdf + "' -");
    for (const std::string& s : {std::string("DACTE"), FormatarChaveAcesso(chave), std::string("Remetente Industria SA"),
                                 std::string("Destinatário da Silva"), std::string("1.234,50"), std::string("1.234,5678"),
                                 std::string("135240000000001"), std::string("SAO PAULO")})
        EXPECT_NE(txt.find(s), std::string::npos) << s;
    ASSERT_TRUE(temPrograma("zbarimg") && temPrograma("pdftoppm")) << "zbar-tools ou poppler-utils ausentes";
    saida("pdftoppm -r 200 -png -f 1 -l 1 '" + pdf + "' '" + pasta.dir + "/p'");
    std::string png = pasta.dir + "/p-1.png";
    // pdftoppm pads the page number to the width of the page count, so the first page is p-1 in a
    // short document and p-01 from ten pages on.
    if (!rtl::FileExists(png)) png = pasta.dir + "/p-01.png";
    rtl::teste::GuardarAmostraArquivo("transport", "dacte-rodoviario.png", png);
    // zbarimg puts the kind of symbol before its content. Reading both codes back from the
    // rendered picture shows that the bars and modules are drawn well enough to scan, which the
    // PDF's text could not tell.
    std::string lido = saida("zbarimg -q '" + png + "'");
    EXPECT_NE(lido.find("CODE-128:" + chave), std::string::npos) << lido;
    EXPECT_NE(lido.find("QR-Code:" + c.infCTeSupl.qrCodCTe), std::string::npos) << lido;
}

TEST_F(DACTEFR, ServiceOrderAndEventPdfs) {
    cte::TCTe& c = componente.Conhecimentos().Add().CTe();
    cte::teste::OS(c);
    // The second argument puts model 67 into the key, so that it agrees with a service order
    // document.
    c.infCte.Id = "CTe" + cte::teste::ChaveCTe(2001, 67);
    dacte.FastFile = modelo("DACTE_OS_4.00.fr3");
    dacte.ImprimirDACTEPDF();
    ASSERT_TRUE(rtl::FileExists(dacte.ArquivoPDF));
    rtl::teste::GuardarAmostraArquivo("transport", "dacte-os.pdf", dacte.ArquivoPDF);

    // The cancellation as the authority registered it, loaded as it is kept
    // (the event, its signature, the authority's answer).
    const std::string chave = cte::teste::ChaveCTe(2001, 67);
    const auto E = [](const std::string& t, const std::string& v) { return "<" + t + ">" + v + "</" + t + ">"; };
    const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
    const std::string proc =
        "<procEventoCTe " + ns + " versao=\"4.00\"><eventoCTe " + ns + " versao=\"4.00\"><infEvento Id=\"ID110111" +
        chave + "001\">" + E("cOrgao", "35") + E("tpAmb", "2") + E("CNPJ", "11222333000181") + E("chCTe", chave) +
        E("dhEvento", "2024-03-05T14:20:00-03:00") + E("tpEvento", "110111") + E("nSeqEvento", "1") +
        "<detEvento versaoEvento=\"4.00\">" +
        E("evCancCTe", E("descEvento", "Cancelamento") + E("nProt", "135240000000001") +
                           E("xJust", "Serviço não prestado ao tomador")) +
        "</detEvento></infEvento></eventoCTe><retEventoCTe " + ns + " versao=\"4.00\"><infEvento>" + E("tpAmb", "2") +
        E("verAplic", "SP-CTe") + E("cOrgao", "35") + E("cStat", "135") +
        E("xMotivo", "Evento registrado e vinculado a CT-e") + E("chCTe", chave) + E("tpEvento", "110111") +
        E("xEvento", "Cancelamento") + E("nSeqEvento", "1") + E("dhRegEvento", "2024-03-05T14:22:10-03:00") +
        E("nProt", "135240000000099") + "</infEvento></retEventoCTe></procEventoCTe>";
    ASSERT_TRUE(componente.EventoCTe().LerXMLFromString(proc));
    dacte.ImprimirEVENTOPDF();
    // The name is the event's Id without its "ID": type 110111, the key and the sequence in three
    // digits.
    EXPECT_EQ(dacte.ArquivoPDF, pasta.dir + "/pdf/novo/110111" + chave + "001-procEventoCTe.pdf");
    ASSERT_TRUE(rtl::FileExists(dacte.ArquivoPDF));
    rtl::teste::GuardarAmostraArquivo("transport", "dacte-evento-cancelamento.pdf", dacte.ArquivoPDF);
    ASSERT_TRUE(temPrograma("pdftotext")) << "pdftotext ausente (pacote poppler-utils)";
    const std::string txt = saida("pdftotext -layout '" + dacte.ArquivoPDF + "' -");
    // The times print as the local time written in the XML, with the offset left out:
    // 2024-03-05T14:20:00-03:00 becomes 05/03/2024 14:20:00. The status code and its reason are
    // joined into one text.
    for (const std::string& s : {std::string("05/03/2024 14:20:00"), std::string("135 - Evento registrado e vinculado a CT-e"),
                                 std::string("135240000000099"), std::string("05/03/2024 14:22:10"),
                                 std::string("135240000000001"), std::string("Serviço não prestado ao tomador")})
        EXPECT_NE(txt.find(s), std::string::npos) << s << "\n" << txt;
}

// The authenticity box's sentence prints whole with the templates as
// delivered, whether the state gives a consultation address or not.
TEST_F(DACTEFR, TheAuthenticitySentencePrintsWhole) {
    for (const char* modelo_ : {"DACTE_4.00.fr3", "DACTE_OS_4.00.fr3"}) {
        SCOPED_TRACE(modelo_);
        // PreparedReport lays out every document in the list, so the CT-e of the first round must
        // go or it would be printed again with the service order's template.
        componente.Conhecimentos().Clear();
        cte::TCTe& c = componente.Conhecimentos().Add().CTe();
        if (std::string(modelo_) == "DACTE_OS_4.00.fr3") {
            cte::teste::OS(c);
            c.infCte.Id = "CTe" + cte::teste::ChaveCTe(2001, 67);
        } else {
            autorizado(c);
        }
        dacte.FastFile = modelo(modelo_);
        ASSERT_NE(dacte.PreparedReport(), nullptr);
        std::string frase;
        // Looks for a fragment found in both wordings and keeps the whole text of the item holding
        // it. A sentence cut short or split over two items would then fail the exact comparison
        // below.
        for (auto& p : dacte.Paginas().Pages)
            for (auto& i : p.Items)
                if (i.kind == report::TPrimitive::Kind::Text && i.Text.find("o portal da SEFAZ autorizadora") !=
                                                                    std::string::npos)
                    frase = i.Text;
        // The address depends on the state's configuration, so the test reads what the data set
        // was given and expects the matching wording, instead of fixing one address.
        const std::string url = valor("Identificacao", "URL");
        EXPECT_EQ(frase, url.empty() ? "No portal da SEFAZ autorizadora"
                                     : "Consulta em " + url + " ou no portal da SEFAZ autorizadora");
    }
}
