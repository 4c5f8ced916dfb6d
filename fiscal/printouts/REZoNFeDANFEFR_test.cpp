// The DANFE and DANFCE printouts: the report data sets, the template rules
// and the pages, PDF and prints made from the templates of Report/.
#include "fiscal/printouts/REZoNFeDANFEFR.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/db/DBClient.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LocaleTest.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

using namespace quarv;

namespace {

// Takes the templates from the source tree through the compile-time QUARV_SOURCE_DIR, so the tests
// do not depend on the folder they are started from.
std::string modelo(const char* nome) { return std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/" + nome; }

rtl::Currency M(double v) { return rtl::Currency::FromDouble(v); }

// The key of the note from its identification, and an authorisation.
void autorizar(TNFe& n, int numero = 1001) {
    // The number must be in place before the key is built, since the key contains it. A test that
    // changes any other part of the key, such as tpEmis, has to call autorizar again.
    n.Ide.nNF = numero;
    std::string k = MontarChaveAcesso(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, n.Ide.serie, n.Ide.nNF,
                                      static_cast<int>(n.Ide.tpEmis) + 1, n.Ide.cNF, n.Ide.modelo);
    n.infNFe.SetID("NFe" + k);
    // The last character of the key is its check digit; a key ending in '7' gives cDV 7.
    n.Ide.cDV = k.back() - '0';
    // Status 100 is an authorised note. Each call sets it, so a test that wants another status,
    // such as 101, must assign it after the call.
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135260000123456";
    // A fixed time, because the tests compare its printed form, "15/12/2026 10:31:05".
    n.procNFe.dhRecbto = rtl::EncodeDateTime(2026, 12, 15, 10, 31, 5, 0);
}

// Builds an authorised note with the given number of items, numbered from 1 in their descriptions,
// so that finding "NÚMERO 60" shows that the last of 60 was printed. The note gets number 1001; a
// test with several notes calls autorizar again with other numbers to give them different keys,
// and so different PDF names.
void notaItens(TNFe& n, int itens) {
    teste::PreencherNFeBase(n);
    for (int i = 0; i < itens; ++i) {
        auto& d = teste::AdicionarItem(n);
        d.Prod.xProd = "PRODUTO DE TESTE NÚMERO " + std::to_string(i + 1);
    }
    teste::Totalizar(n);
    autorizar(n);
}

// Ties a temporary folder to the life of this object: made when it is built, deleted with its
// contents when it ends. It must not be copied, since the first copy to end would delete the
// folder of the others.
struct TPasta {
    std::string dir = rtl::CreateTempDir({}, "quarvdanfe");
    ~TPasta() { rtl::DeleteTree(dir); }
};

// Runs a shell command and returns its standard output, going through a file in dir. The exit
// status is not looked at: a tool that is not installed gives "", and the caller's comparison then
// fails. For a pipeline the redirection belongs to its last command. The path is put in single
// quotes, so dir must not contain one.
std::string saida(const std::string& comando, const std::string& dir) {
    std::string out = dir + "/saida.txt";
    os::RunProgram("sh", {"-c", comando + " > '" + out + "' 2>/dev/null"}, 120000);
    std::string s = rtl::FileExists(out) ? rtl::ReadFileBytes(out) : std::string();
    // Removed so that a later call whose shell does not start returns "" and not this output.
    std::remove(out.c_str());
    return s;
}

// Joins the text items of a page with "\n", in item order, leaving out bar codes and other shapes.
// A phrase split over two items is therefore not found by a search; a break inside one item stays
// as "\r".
std::string textos(const report::TPage& p) {
    std::string r;
    for (auto& i : p.Items)
        if (i.kind == report::TPrimitive::Kind::Text) r += i.Text + "\n";
    return r;
}

// Reads a field of the first row and leaves the data set on that row. A null field and an empty
// text both give "", so a test that must tell them apart asks IsNull itself. The data set name
// must exist, because DataSet returns nullptr for another one.
std::string valor(TREZoNFeFRClass& f, const char* ds, const char* campo) {
    db::TClientDataSet* d = f.DataSet(ds);
    d->First();
    db::TField* c = d->FieldByName(campo);
    return c->IsNull() ? std::string() : c->AsString();
}

// Stands in for the printer: keeps each job for the test to examine and prints nothing.
struct TSpoolerTeste : report::TSpooler {
    std::vector<report::TPrintJob> jobs;
    void PrintFile(const report::TPrintJob& j, const std::string& f) override {
        jobs.push_back(j);
        // The file is read during the call, so the check does not need it to exist afterwards.
        EXPECT_EQ(rtl::ReadFileBytes(f).substr(0, 5), "%PDF-");
    }
};

// Gives each test a fresh folder, an empty list of notes, and a DANFE and a DANFCE printer with
// their templates. Previews and print jobs are caught in previstas and spooler, so no window opens
// and no printer is used.
class DANFEFR : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the DANFE is tied to the list of notes here; tests that print a DANFCE from the
        // list call danfce.SetREZoNFe themselves.
        danfe.SetREZoNFe(&nfe);
        danfe.SetFastFile(modelo("DANFE.fr3"));
        danfe.SetFastFileEvento(modelo("EVENTOS.fr3"));
        danfe.SetPathPDF(pasta.dir);
        danfe.Sistema = "QUARVERP Teste";
        danfce.SetFastFile(modelo("DANFeNFCe.fr3"));
        // Stores a copy of the pages, which stays usable after the preview form is gone.
        TREZoNFeFRClass::MostrarPreview = [this](report::TFormVisualizaRelatorio& f) {
            previstas.push_back(f.Relatorio());
        };
        TREZoNFeFRClass::Spooler = &spooler;
    }
    void TearDown() override {
        // Both hooks are static and outlive the fixture, while the lambda holds this and Spooler
        // points at a member. Left set, they would dangle once the test ends.
        TREZoNFeFRClass::MostrarPreview = nullptr;
        TREZoNFeFRClass::Spooler = nullptr;
    }
    // The note belongs to the list. After NotasFiscais().Clear() the reference is dead, and the
    // tests take a new one.
    TNFe& nova() { return nfe.NotasFiscais().Add().NFe(); }

    // Members are destroyed in reverse order, so the folder goes last, and nfe outlives the
    // printers that were given its address.
    TPasta pasta;
    TREZoNFe nfe;
    TREZoNFeDANFEFR danfe;
    TREZoNFeDANFCEFR danfce;
    std::vector<report::TPreparedReport> previstas;
    TSpoolerTeste spooler;
};

}  // namespace

TEST_F(DANFEFR, ParametersNoticesAndProtocol) {
    EXPECT_THROW(TREZoNFeFRClass(nullptr), EREZoNFeException);
    TNFe n;
    notaItens(n, 1);
    TREZoNFeFRClass& f = danfe.dmDanfe();
    // The Carrega methods read the note through FNFe, so a local note is enough here; it need not
    // be in the list.
    f.FNFe = &n;
    danfe.Cancelada = true;
    danfe.MarcaDaguaMSG = "MARCA D'AGUA MUITO LONGA PARA CABER";
    f.CarregaParametros();
    // The three notices together have 68 characters and the field holds 60: 33 go to the first two
    // with their breaks, leaving 27 of the watermark, up to "LONGA PA". The breaks differ: "\r\n"
    // after the first notice, "\n\r" after the second.
    std::string m = "SEM VALOR FISCAL\r\nNFE CANCELADA\n\rMARCA D'AGUA MUITO LONGA PARA CABER";
    EXPECT_EQ(valor(f, "Parametros", "Mensagem0"), m.substr(0, 60));
    EXPECT_EQ(valor(f, "Parametros", "Contingencia_Descricao"), "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO");
    danfe.Cancelada = false;
    danfe.MarcaDaguaMSG.clear();

    // A protocol given by the owner takes precedence over that of the note. It is split at " - "
    // into the number and the date and time.
    danfe.Protocolo = "135260000999 - 05/03/2024 10:11:12";
    f.CarregaParametros();
    EXPECT_EQ(valor(f, "Parametros", "nProt"), "135260000999");
    EXPECT_EQ(f.DataSet("Parametros")->FieldByName("dhRecbto")->AsDateTime(),
              rtl::EncodeDateTime(2024, 3, 5, 10, 11, 12, 0));
    // Without the " - " part the whole text is the number and the date stays 0.
    danfe.Protocolo = "135260000999";
    f.CarregaParametros();
    EXPECT_EQ(f.DataSet("Parametros")->FieldByName("dhRecbto")->AsDateTime(), 0);
    // With no protocol from the owner, the number and time come from the note's procNFe.
    danfe.Protocolo.clear();
    f.CarregaParametros();
    EXPECT_EQ(valor(f, "Parametros", "Contingencia_Valor"), "135260000123456 15/12/2026 10:31:05");
    // rfind with position 0 tests only the beginning, so the amount that follows is left open.
    EXPECT_EQ(valor(f, "Parametros", "ResumoCanhoto").rfind("Emissão: 15/12/2026  Dest/Reme: CLIENTE DE TESTE S/A  Valor Total: ", 0), 0u);

    // FS-DA: the contingency data in groups of four.
    n.Ide.tpEmis = teFSDA;
    f.CarregaParametros();
    // The contingency key has 36 digits, which makes nine groups of four. Contingencia_ID carries
    // the bare digits for the bar code, Contingencia_Valor the grouped form for reading.
    std::string chave = TREZoNFe::GerarChaveContingencia(n);
    EXPECT_EQ(chave.size(), 36u);
    EXPECT_EQ(valor(f, "Parametros", "Contingencia_Descricao"), "DADOS DA NF-E");
    EXPECT_EQ(valor(f, "Parametros", "Contingencia_ID"), chave);
    EXPECT_EQ(valor(f, "Parametros", "Contingencia_Valor"), FormatarChaveAcesso(chave));

    // A logo of bytes that are no picture gives no logo; a picture does.
    danfe.Logo = "isto não é uma figura";
    f.CarregaParametros();
    EXPECT_EQ(valor(f, "Parametros", "Imagem"), "");
    // Asked with IsNull because valor would return "" for an empty value as well.
    EXPECT_TRUE(f.DataSet("Parametros")->FieldByName("LogoCarregado")->IsNull());
    // An empty page of 4 by 4 mm at 25.4 dots an inch, one dot per mm, gives a tiny but real PNG.
    report::TPage pg{4, 4, {}};
    danfe.Logo = report::RenderPng(pg, 25.4);
    f.CarregaParametros();
    EXPECT_EQ(valor(f, "Parametros", "LogoCarregado"), danfe.Logo);
}

TEST_F(DANFEFR, DocumentDataSets) {
    TNFe n;
    notaItens(n, 2);
    // Changed after the key was built; that does no harm here, as only the formatted number is
    // compared. It is padded to nine digits and grouped in threes, so 1234 becomes "000.001.234".
    n.Ide.nNF = 1234;
    TREZoNFeFRClass& f = danfe.dmDanfe();
    f.FNFe = &n;
    f.CarregaDadosNFe();
    EXPECT_EQ(valor(f, "Identificacao", "NNF"), "000.001.234");
    EXPECT_EQ(valor(f, "Identificacao", "HoraSaida"), "11:00:00");
    EXPECT_EQ(valor(f, "Emitente", "CNPJ"), "12.345.678/0001-95");
    EXPECT_EQ(valor(f, "Emitente", "XMun"), "SAO PAULO");
    EXPECT_EQ(valor(f, "Emitente", "CEP"), "01310-100");
    EXPECT_EQ(valor(f, "Emitente", "Fone"), "(11)3333-4444");
    EXPECT_EQ(f.DataSet("DadosProdutos")->RecordCount(), 2);
    EXPECT_EQ(valor(f, "Fatura", "Pagamento"), "DADOS DA FATURA");
    n.Cobr.Fat.nFat.clear();   // 4.00 without an invoice number: no row
    f.CarregaFatura();
    EXPECT_EQ(f.DataSet("Fatura")->RecordCount(), 0);
    // In layout 3.10 the text comes from indPag, so the row exists although the invoice number is
    // still empty.
    n.infNFe.Versao = 3.10;
    n.Ide.indPag = ipVista;
    f.CarregaFatura();
    EXPECT_EQ(valor(f, "Fatura", "Pagamento"), "PAGAMENTO À VISTA");

    // Letters lose their accents and turn to upper case. The full stop and the parentheses are
    // dropped, the apostrophe and the hyphen stay, and a character without a plain form becomes
    // one space: "Açaí € x" ends with three spaces before the X, two of its own and one for the
    // "€".
    struct {
        const char* de;
        const char* para;
    } municipios[] = {{"SÃO JOÃO D'OESTE", "SAO JOAO D'OESTE"}, {"S. PAULO", "S PAULO"}, {"Ñandú ÿ", "NANDU Y"},
                      {"Mogi-Mirim (SP)", "MOGI-MIRIM SP"}, {"Açaí € x", "ACAI   X"}};
    for (auto& c : municipios) EXPECT_EQ(TREZoNFeFRClass::RemoveAcentos(c.de), c.para) << c.de;

    // NFC-e: the consumer, the items when asked, the change of the owner.
    TNFe c;
    teste::NotaNFCe(c);
    autorizar(c);
    // The note itself carries no change, so the 2.5 that appears below can only come from the
    // owner's vTroco.
    c.pag.vTroco = M(0);
    danfce.vTroco = M(2.5);
    TREZoNFeFRClass& g = danfce.dmDanfe();
    g.FNFe = &c;
    g.CarregaDadosNFe();
    EXPECT_EQ(valor(g, "Destinatario", "Consumidor"), "CONSUMIDOR NÃO IDENTIFICADO");
    EXPECT_EQ(g.DataSet("DadosProdutos")->RecordCount(), 2);
    db::TClientDataSet* pag = g.DataSet("Pagamento");
    // The change is added as the last payment row, after the real payments, so the cursor has to
    // be moved there.
    pag->Last();
    EXPECT_EQ(pag->FieldByName("tPag")->AsString(), "Troco R$");
    EXPECT_DOUBLE_EQ(pag->FieldByName("vPag")->AsFloat(), 2.5);
    // The total paid includes the change: the note's total plus 2.5.
    EXPECT_DOUBLE_EQ(g.DataSet("CalculoImposto")->FieldByName("vTotPago")->AsFloat(), c.Total.ICMSTot.vNF.ToDouble() + 2.5);
    c.Dest.CNPJCPF = "12345678909";
    c.Dest.xNome = "JOSÉ DA SILVA";
    c.Dest.EnderDest.xLgr = "Rua A";
    c.Dest.EnderDest.nro = "10";
    danfce.ImprimeItens = false;
    // The second load starts from empty data sets: the two item rows of the first load are gone,
    // as the count of 0 below shows.
    g.CarregaDadosNFe();
    // The address follows the name after a "\r", the line break used inside a text item.
    EXPECT_EQ(valor(g, "Destinatario", "Consumidor"), "CONSUMIDOR CPF: 123.456.789-09 JOSÉ DA SILVA\rRua A, 10");
    EXPECT_EQ(g.DataSet("DadosProdutos")->RecordCount(), 0);
}

TEST_F(DANFEFR, TemplateMessages) {
    TNFe n;
    notaItens(n, 1);
    TREZoNFeFRClass& f = danfe.dmDanfe();
    // FFastFile holds either a path or the template text itself. Two spaces count as not assigned,
    // a path must exist, and text that is a template must have <report> as its root.
    struct {
        std::string modelo;
        std::string mensagem;
    } casos[] = {
        {"  ", "Caminho do arquivo de impressão do DANFE não assinalado."},
        {pasta.dir + "/nao_existe.FR3", "Caminho do arquivo de impressão do DANFE \"" + pasta.dir + "/nao_existe.FR3\" inválido."},
        {"<TfrxReport Version=\"6\"><TfrxReportPage/></TfrxReport>", "Modelo de relatório inválido: <report> esperado"},
    };
    for (auto& c : casos) {
        f.FFastFile = c.modelo;
        try {
            f.PrepareReport(&n);
            ADD_FAILURE() << c.modelo;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.mensagem);
        }
    }
    f.FFastFileEvento.clear();
    // An event is added so that the batch is not empty when the missing template is reported.
    nfe.EventoNFe().Evento.New();
    try {
        f.PrepareReportEvento();
        ADD_FAILURE();
    } catch (const EREZoNFeDANFEFR& e) {
        EXPECT_STREQ(e.what(), "Caminho do arquivo de impressão do EVENTO não assinalado.");
    }
    try {
        f.PrepareReportInutilizacao();
        ADD_FAILURE();
    } catch (const EREZoNFeDANFEFR& e) {
        EXPECT_STREQ(e.what(), "Caminho do arquivo de impressão de INUTILIZAÇÃO não assinalado.");
    }
    // A template given as text, and a file name in upper case.
    f.FFastFile = R"(<report><page size="A5"/><dataset name="Identificacao"/>
        <title height="10"><text left="0" top="0" width="100" height="5">NOTA [Identificacao.NNF]</text></title></report>)";
    ASSERT_TRUE(f.PrepareReport(&n));
    EXPECT_EQ(f.Paginas().Pages.at(0).Items.at(0).Text, "NOTA 000.001.001");
    std::string upper = pasta.dir + "/DANFE.FR3";
    // Has to come before the next assignment: FFastFile still holds the template text here and is
    // then replaced by the path.
    rtl::WriteFileBytes(upper, f.FFastFile);
    f.FFastFile = upper;
    EXPECT_TRUE(f.PrepareReport(&n));
    // A printer with a template but with neither a note passed nor a REZoNFe to take notes from
    // must raise.
    TREZoNFeDANFEFR solto;
    solto.SetFastFile(upper);
    try {
        solto.dmDanfe().PrepareReport();
        ADD_FAILURE();
    } catch (const EREZoNFeDANFEFR& e) {
        EXPECT_STREQ(e.what(), "Propriedade REZoNFe não assinalada.");
    }
}

TEST_F(DANFEFR, DanfeOfSixtyItemsToPdf) {
    TNFe& n = nova();
    notaItens(n, 60);
    // Overwritten after the totals were made, to have a known amount to look for: 1234.5 prints as
    // "1.234,50".
    n.Total.ICMSTot.vNF = M(1234.5);
    // In production the "SEM VALOR FISCAL" mark must be absent, which is checked further down.
    n.Ide.tpAmb = taProducao;
    danfe.ImprimirDANFEPDF();
    std::string chave = n.infNFe.ID();
    std::string pdf = pasta.dir + "/" + chave + "-nfe.pdf";
    EXPECT_EQ(danfe.ArquivoPDF, pdf);
    ASSERT_TRUE(rtl::FileExists(pdf));
    const auto& pags = danfe.dmDanfe().Paginas().Pages;
    ASSERT_GE(pags.size(), 2u);
    // Every text whole in its box (the CFOP "5.102" too).
    for (const std::string& f : report::CheckTextFit(danfe.dmDanfe().Paginas())) ADD_FAILURE() << f;
    EXPECT_NE(textos(pags[0]).find("5.102"), std::string::npos);
    // Each page shows its own number and the total, such as "FOLHA 1/3", so page 1 is right only
    // if the final page count reached it.
    for (size_t i = 0; i < pags.size(); ++i) {
        std::string esperado = "FOLHA " + std::to_string(i + 1) + "/" + std::to_string(pags.size());
        EXPECT_NE(textos(pags[i]).find(esperado), std::string::npos) << esperado;
        EXPECT_NEAR(pags[i].Width, 210, 1e-9);
    }
    // Reading the text back from the PDF also checks that its fonts map to the right characters,
    // accents included.
    std::string txt = saida("pdftotext -layout '" + pdf + "' -", pasta.dir);
    for (const std::string& s : {std::string("DANFE"), FormatarChaveAcesso(chave), std::string("EMPRESA TESTE LTDA"),
                                 std::string("CLIENTE DE TESTE S/A"), std::string("PRODUTO DE TESTE NÚMERO 60"),
                                 std::string("1.234,50"), std::string("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
                                 std::string("135260000123456 15/12/2026 10:31:05")})
        EXPECT_NE(txt.find(s), std::string::npos) << s;
    EXPECT_EQ(txt.find("SEM VALOR FISCAL"), std::string::npos);
    std::string info = saida("pdfinfo '" + pdf + "'", pasta.dir);
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Nota Fiscal Eletrônica"), std::string::npos);
    EXPECT_NE(info.find("QUARVERP Teste"), std::string::npos);
    // tail drops the two heading lines of pdffonts, leaving one line per font.
    std::string fontes = saida("pdffonts '" + pdf + "' | tail -n +3", pasta.dir);
    EXPECT_NE(fontes.find("LiberationSerif"), std::string::npos) << fontes;
    for (const std::string& linha : rtl::SplitString(fontes, "\n")) {
        if (!linha.empty()) {
            EXPECT_NE(linha.find(" yes "), std::string::npos) << linha;   // embedded
        }
    }

    // Every page, rasterised from the PDF and by our renderer, reads back the key.
    os::RunProgram("pdftoppm", {"-r", "300", "-png", pdf, pasta.dir + "/p"}, 120000);
    for (size_t i = 1; i <= pags.size(); ++i) {
        std::string png = pasta.dir + "/p-" + std::to_string(i) + ".png";
        // pdftoppm pads the page number to the width of the highest one: "p-1.png" for fewer than
        // ten pages, "p-01.png" from ten on.
        if (!rtl::FileExists(png)) png = pasta.dir + "/p-0" + std::to_string(i) + ".png";
        EXPECT_NE(saida("zbarimg -q --raw -Sdisable -Scode128.enable '" + png + "'", pasta.dir).find(chave),
                  std::string::npos)
            << png;
    }
    report::SavePng(pags[0], pasta.dir + "/nosso.png", 300);
    // Compared as a whole, so the page must hold this one Code 128 symbol and no other.
    EXPECT_EQ(saida("zbarimg -q --raw -Sdisable -Scode128.enable '" + pasta.dir + "/nosso.png'", pasta.dir),
              chave + "\n");
    rtl::teste::GuardarAmostraArquivo("danfe", "danfe-60-itens.pdf", pdf);
    rtl::teste::GuardarAmostraArquivo("danfe", "danfe-60-itens.png", pasta.dir + "/nosso.png");
}

TEST_F(DANFEFR, MarksStubContingencyAndTwoNotesInOneResult) {
    TNFe& a = nova();
    notaItens(a, 70);   // homologation: "SEM VALOR FISCAL" on every page
    TNFe& b = nova();
    notaItens(b, 1);
    // Gives the second note its own number and key. It also sets cStat to 100, so the 101 below
    // must come after it.
    autorizar(b, 1002);
    b.Ide.tpAmb = taProducao;
    b.procNFe.cStat = 101;   // cancelled
    danfe.MostraPreview = true;
    danfe.ImprimirDANFE();
    // Two notes lead to one preview holding the pages of both.
    ASSERT_EQ(previstas.size(), 1u);
    const auto& pags = previstas[0].Pages;
    ASSERT_GE(pags.size(), 3u);
    // The second note has one item and fills just the last page; the pages before it belong to the
    // first. The page numbers start again with it, hence "FOLHA 1/1".
    size_t paginasA = pags.size() - 1;
    for (size_t i = 0; i < pags.size(); ++i) {
        std::string t = textos(pags[i]);
        bool deA = i < paginasA;
        std::string folha = deA ? "FOLHA " + std::to_string(i + 1) + "/" + std::to_string(paginasA) : "FOLHA 1/1";
        EXPECT_NE(t.find(folha), std::string::npos) << i;
        // Comparing with deA checks both directions: the mark is on every page of the first note
        // and missing from the second.
        EXPECT_EQ(t.find("SEM VALOR FISCAL") != std::string::npos, deA) << i;
        EXPECT_EQ(t.find("NFE CANCELADA") != std::string::npos, !deA) << i;
    }
    EXPECT_NE(textos(pags.back()).find("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"), std::string::npos);

    // FS-DA: a second bar code of the contingency data; the left stub turned.
    nfe.NotasFiscais().Clear();
    TNFe& c = nova();
    notaItens(c, 3);
    c.Ide.tpEmis = teFSDA;
    // The emission type is part of the key, so the key is built again after tpEmis changed.
    autorizar(c);
    danfe.PosCanhoto = prEsquerda;
    // With no margins the turned stub lies at the very edge, and the X >= 0 below shows that it
    // was not moved off the sheet.
    danfe.MargemEsquerda = danfe.MargemDireita = danfe.MargemSuperior = danfe.MargemInferior = 0;
    danfe.MostraPreview = false;
    danfe.ImprimirDANFEPDF();
    const auto& pg = danfe.dmDanfe().Paginas().Pages.at(0);
    bool turned = false;
    for (auto& i : pg.Items)
        if (i.Angle == 90 && i.Text.rfind("RECEBEMOS DE EMPRESA TESTE LTDA", 0) == 0) turned = i.X >= 0;
    EXPECT_TRUE(turned) << textos(pg).substr(0, 300);
    report::SavePng(pg, pasta.dir + "/fsda.png", 300);
    // No symbology is switched off here, because both bar codes, the key and the contingency data,
    // have to be read.
    std::string lido = saida("zbarimg -q --raw '" + pasta.dir + "/fsda.png'", pasta.dir);
    EXPECT_NE(lido.find(c.infNFe.ID()), std::string::npos) << lido;
    EXPECT_NE(lido.find(TREZoNFe::GerarChaveContingencia(c)), std::string::npos) << lido;
    rtl::teste::GuardarAmostraArquivo("danfe", "danfe-fsda-canhoto.png", pasta.dir + "/fsda.png");
}

TEST_F(DANFEFR, DanfceRollQrCodeAndPrinting) {
    danfce.SetREZoNFe(&nfe);
    danfce.ViaConsumidor = true;
    danfce.MostraPreview = false;
    danfce.Impressora = "CUPOM";
    danfce.SetNumCopias(2);
    double altura2 = 0;
    // The same printout with few and with many items shows that the roll grows in length instead
    // of breaking into pages.
    for (int itens : {2, 30}) {
        nfe.NotasFiscais().Clear();
        TNFe& c = nova();
        teste::PreencherNFeBase(c, 65);
        for (int i = 0; i < itens; ++i) teste::AdicionarItem(c);
        teste::Totalizar(c);
        autorizar(c);
        teste::PreencherSupl(c);
        // Emptied in each round, so that the count of one job holds for this round alone.
        spooler.jobs.clear();
        danfce.ImprimirDANFE();
        ASSERT_EQ(spooler.jobs.size(), 1u);
        EXPECT_EQ(spooler.jobs[0].Printer, "CUPOM");
        EXPECT_EQ(spooler.jobs[0].Copies, 2);
        const auto& pags = danfce.dmDanfe().Paginas().Pages;
        ASSERT_EQ(pags.size(), 1u);
        for (const std::string& f : report::CheckTextFit(danfce.dmDanfe().Paginas())) ADD_FAILURE() << f;
        // The width comes from 302 pixels at 96 per inch: 302 * 25.4 / 96 is about 79.9 mm.
        EXPECT_NEAR(pags[0].Width, 302 * 25.4 / 96, 1e-6);
        // The height for 2 items is the base for the second round: 28 more items at over 6 mm each
        // must add more than 168 mm.
        if (itens == 2) altura2 = pags[0].Height;
        else EXPECT_GT(pags[0].Height, altura2 + 28 * 6);
        std::string t = textos(pags[0]);
        EXPECT_NE(t.find("Via Consumidor"), std::string::npos);
        EXPECT_NE(t.find(c.infNFeSupl.urlChave), std::string::npos);
        const report::TPrimitive* qr = nullptr;
        for (auto& i : pags[0].Items)
            if (i.kind == report::TPrimitive::Kind::Barcode && i.Barcode == report::TBarcodeType::QRCode) qr = &i;
        ASSERT_NE(qr, nullptr);
        // The code must be at least 25 mm on its shorter side.
        EXPECT_GE(std::min(qr->W, qr->H), 25);
        report::SavePng(pags[0], pasta.dir + "/nfce.png", 300);
        EXPECT_EQ(saida("zbarimg -q --raw -Sdisable -Sqrcode.enable '" + pasta.dir + "/nfce.png'", pasta.dir),
                  c.infNFeSupl.qrCode + "\n");
        if (itens == 2) {
            rtl::teste::GuardarAmostraArquivo("danfe", "danfce-2-itens.png", pasta.dir + "/nfce.png");
            report::SavePdf(danfce.dmDanfe().Paginas(), pasta.dir + "/danfce-2-itens.pdf");
            rtl::teste::GuardarAmostraArquivo("danfe", "danfce-2-itens.pdf", pasta.dir + "/danfce-2-itens.pdf");
        }
    }
}

// The users' locale (decimal ",") changes nothing in the printouts: the
// templates read the same, the values print the same.
TEST_F(DANFEFR, DanfeAndDanfceReadTheSameInTheUsersLocale) {
    danfce.SetREZoNFe(&nfe);
    danfce.MostraPreview = false;
    const std::string keep = rtl::teste::PastaAmostras("danfe");
    // The lambda runs once per locale, first "C" and then pt_BR; the counter gives each run its
    // own file names.
    int vez = 0;
    const auto [c, br] = rtl::test::NosDoisLocales([&] {
        const std::string sufixo = vez++ == 0 ? "c" : "pt_BR";
        nfe.NotasFiscais().Clear();
        TNFe& n = nova();
        notaItens(n, 3);
        n.Det[0].Prod.qCom = M(2.5);
        // Four decimals in the note, two on paper: 12.3456 is looked for as "12,35" below.
        n.Det[0].Prod.vUnCom = 12.3456;
        n.Total.ICMSTot.vNF = M(1234.56);
        danfe.ImprimirDANFEPDF();
        const std::string a4 = keep + "/danfe-locale-" + sufixo + ".pdf";
        // Copied at once: both runs print a note with the same key, so the second writes to the
        // same PDF path.
        rtl::WriteFileBytes(a4, rtl::ReadFileBytes(danfe.ArquivoPDF));
        nfe.NotasFiscais().Clear();
        TNFe& cupom = nova();
        teste::NotaNFCe(cupom);
        autorizar(cupom);
        teste::PreencherSupl(cupom);
        danfce.Impressora = "CUPOM";
        spooler.jobs.clear();
        danfce.ImprimirDANFE();
        const std::string rolo = keep + "/danfce-locale-" + sufixo + ".pdf";
        report::SavePdf(danfce.dmDanfe().Paginas(), rolo);
        // Both printouts are returned as one text, with a form feed between them, so a single
        // comparison covers the two.
        return saida("pdftotext -layout '" + a4 + "' -", pasta.dir) + "\f" +
               saida("pdftotext -layout '" + rolo + "' -", pasta.dir);
    });
    EXPECT_EQ(br, c);
    // Equality alone would also hold for two empty or equally wrong texts, so the expected values
    // are looked for too.
    for (const char* s : {"1.234,56", "2,50", "12,35", "48,00", "32,00", "5,00"}) EXPECT_NE(br.find(s), std::string::npos) << s;
}

TEST_F(DANFEFR, CorrectionLetterPrintoutAndPdfNames) {
    for (int i = 0; i < 3; ++i) {
        TNFe& n = nova();
        notaItens(n, 1);
        // Different numbers give different keys; with equal keys the three PDFs would share one
        // file name.
        autorizar(n, 2001 + i);
    }
    danfe.ImprimirDANFEPDF();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rtl::FileExists(pasta.dir + "/" + nfe.NotasFiscais()[i].NFe().infNFe.ID() + "-nfe.pdf")) << i;
    // After several notes ArquivoPDF names the file of the last one.
    EXPECT_EQ(danfe.ArquivoPDF, pasta.dir + "/" + nfe.NotasFiscais()[2].NFe().infNFe.ID() + "-nfe.pdf");
    rtl::TMemoryStream m;
    danfe.ImprimirDANFEPDF(m);
    EXPECT_GT(m.Size(), 1000);

    const TNFe& segunda = nfe.NotasFiscais()[1].NFe();
    for (int seq = 1; seq <= 2; ++seq) {
        auto& e = nfe.EventoNFe().Evento.New();
        e.InfEvento.chNFe = segunda.infNFe.ID();
        e.InfEvento.tpEvento = teCCe;
        e.InfEvento.nSeqEvento = seq;
        // The id is "ID", the event type 110110, the key of the note and the sequence in two
        // digits. The PDF names checked below are this id without "ID".
        e.InfEvento.id = "ID110110" + segunda.infNFe.ID() + "0" + std::to_string(seq);
        e.InfEvento.detEvento.xCorrecao = "Onde se lê caixa|leia-se pacote";
        e.InfEvento.detEvento.SetxCondUso("");
        e.RetInfEvento.cStat = 135;
        e.RetInfEvento.nProt = "135260000777";
    }
    danfe.MostraPreview = true;
    danfe.ImprimirEVENTO();
    ASSERT_EQ(previstas.size(), 1u);
    EXPECT_EQ(previstas[0].Pages.size(), 2u);   // both events in one printout
    std::string t = textos(previstas[0].Pages[0]);
    EXPECT_NE(t.find("CARTA DE CORREÇÃO"), std::string::npos) << t;
    EXPECT_NE(t.find("com:\r I"), std::string::npos);   // conditions of use broken after "com:"
    // The "|" typed in the correction text is printed as a line break.
    EXPECT_NE(t.find("Onde se lê caixa\rleia-se pacote"), std::string::npos);
    EXPECT_NE(t.find("CLIENTE DE TESTE S/A"), std::string::npos);   // the note was found by its key
    EXPECT_EQ(danfe.FIndexImpressaoIndividual, 2);
    danfe.ImprimirEVENTOPDF();
    // As PDF each event gets its own file, whereas the preview above put both in one printout.
    for (int seq = 1; seq <= 2; ++seq)
        EXPECT_TRUE(rtl::FileExists(pasta.dir + "/110110" + segunda.infNFe.ID() + "0" + std::to_string(seq) +
                                    "-procEventoNFe.pdf"));
    // A name set by the caller replaces the one made from the key. It may include a folder that
    // does not exist yet, and ".pdf" is appended.
    danfe.SetNomeDocumento(pasta.dir + "/sub/nota");
    danfe.ImprimirDANFEPDF();
    EXPECT_EQ(danfe.ArquivoPDF, pasta.dir + "/sub/nota.pdf");
    EXPECT_TRUE(rtl::FileExists(pasta.dir + "/sub/nota.pdf"));
}

#ifdef QUARV_HAS_QT
#include <filesystem>

#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

TEST_F(DANFEFR, PreviewInAWindow) {
    // Static because Qt keeps referring to argc and argv for as long as the application object
    // lives.
    static int argc = 1;
    static char name[] = "quarv_printouts_test";
    static char* argv[] = {name, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    TNFe& n = nova();
    notaItens(n, 12);
    bool mostrou = false;
    // Replaces the fixture's hook: the form is shown without a modal loop, which would wait for a
    // user, captured while visible, and hidden again.
    TREZoNFeFRClass::MostrarPreview = [&](report::TFormVisualizaRelatorio& f) {
        f.SetWindowState(ui::wsNormal);
        f.Show();
        const std::string out = rtl::teste::PastaAmostras("danfe");
        mostrou = ui::qt::SaveScreenshot(f, out + "/preview-danfe.png");
        f.Hide();
    };
    danfe.MostraPreview = true;
    danfe.ImprimirDANFE();
    EXPECT_TRUE(mostrou);
}
#endif

TEST_F(DANFEFR, OneXmlGivesOnePdf) {
    ::setenv("SOURCE_DATE_EPOCH", "1765880000", 1);
    TNFe& n = nova();
    notaItens(n, 3);
    rtl::TStringStream a, b;
    // The same note is exported twice with the clock fixed by SOURCE_DATE_EPOCH, so any difference
    // would come from the export itself, such as a random identifier or an unstable order.
    danfe.ImprimirDANFEPDF(a);
    danfe.ImprimirDANFEPDF(b);
    ::unsetenv("SOURCE_DATE_EPOCH");
    // Two empty streams would be equal as well, so there must be content before the comparison
    // means anything.
    ASSERT_GT(a.Size(), 0);
    EXPECT_EQ(a.DataString(), b.DataString());
}
