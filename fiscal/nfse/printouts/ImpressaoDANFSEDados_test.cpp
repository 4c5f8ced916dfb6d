// The DANFSe print set-up module over stored notes: the company's city and
// settings, print, preview and PDF with the cancelled mark, the city-hall
// logo, and the e-mail with its confirmation, XML and PDF.
#include "fiscal/nfse/printouts/ImpressaoDANFSEDados.h"

#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBQuery.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportTest.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

using report::teste::TextosDasPaginas;

bool contem(const std::string& t, const std::string& parte) { return t.find(parte) != std::string::npos; }

// São Paulo's NFS-e as the city hands it back; status "C" is cancelled.
std::string notaSaoPaulo(const std::string& numero, const std::string& extra = {}) {
    // The number fills both the note and its RPS, so one argument tells the notes apart. The
    // status is "N" in every note, so a cancelled mark in a test can only come from the situation.
    // The amounts agree: 1000 at 0.05 gives an ISS of 50. The extra text goes in just before the
    // closing tag.
    return "<NFe xmlns=\"http://www.prefeitura.sp.gov.br/nfe\"><ChaveNFe><InscricaoPrestador>12345678"
           "</InscricaoPrestador><NumeroNFe>" + numero + "</NumeroNFe><CodigoVerificacao>QX7R-22KD</CodigoVerificacao>"
           "</ChaveNFe><DataEmissaoNFe>2026-12-15T10:11:12</DataEmissaoNFe><ChaveRPS><InscricaoPrestador>12345678"
           "</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>" + numero + "</NumeroRPS></ChaveRPS><TipoRPS>RPS"
           "</TipoRPS><CPFCNPJPrestador><CNPJ>12345678000195</CNPJ></CPFCNPJPrestador><RazaoSocialPrestador>Empresa "
           "Teste</RazaoSocialPrestador><EnderecoPrestador><Cidade>3550308</Cidade></EnderecoPrestador><StatusNFe>N"
           "</StatusNFe><TributacaoNFe>T</TributacaoNFe><ValorServicos>1000</ValorServicos><CodigoServico>2919"
           "</CodigoServico><AliquotaServicos>0.05</AliquotaServicos><ValorISS>50</ValorISS><ISSRetido>false"
           "</ISSRetido><CPFCNPJTomador><CPF>52998224725</CPF></CPFCNPJTomador><RazaoSocialTomador>Cliente &amp; Filho"
           "</RazaoSocialTomador><Discriminacao>Consultoria</Discriminacao>" + extra + "</NFe>";
}

// Gives each test temporary folders, a company in São Paulo and a printout whose printer and
// preview are replaced by recorders. Tests store notes with gravar and settings with Config, then
// build the module, which reads the settings in its constructor.
class ImpressaoDANFSETeste : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseCadastro();
    report::teste::TSpoolerTeste spooler;
    // Collected by the preview hook. The tests only count the entries and never follow the
    // pointers, which may outlive their reports.
    std::vector<const report::TPreparedReport*> previstas;
    // Built from pastas.raiz, so pastas has to be declared above them.
    std::string pdf = pastas.raiz + "/pdf", logos = pastas.raiz + "/logos";

    void SetUp() override {
        ui::UiTest::SetUp();
        // The providers have to be registered before a module is built, because setting the city
        // code selects one.
        nfse::RegistrarProvedoresNFSe();
        // The template beside the program, and the city table of the NFS-e
        // configuration folder naming São Paulo's provider.
        quarv::vigia::ComoAdministrador([&] {
            rtl::ForceDirectories(pastas.programa + "/Report");
            rtl::WriteFileBytes(pastas.programa + "/Report/DANFSE.fr3",
                                rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/fiscal/nfse/printouts/Report/DANFSE.fr3"));
        });
        const std::string config = pastas.raiz + "/nfse";
        rtl::ForceDirectories(config);
        // The section named after the IBGE code is what links the city to its provider: 3550308
        // leads to ISSSaoPaulo.
        rtl::WriteFileBytes(config + "/REZoNFSeXServicos.ini",
                            "[ISSSaoPaulo]\nProLinkURL=https://nfe.teste/%NumeroNFSe%\n[3550308]\nNome=São Paulo\n"
                            "UF=SP\nProvedor=ISSSaoPaulo\n");
        rtl::ForceDirectories(logos);
        // The module reads this table, which the test database may lack; it is created only when
        // absent.
        Executar(bd, {"execute procedure SP_CRIAR_TABELA_AUSENTE 'REPOSITORIO_XML', 'create table REPOSITORIO_XML "
                      "(ID integer not null primary key, NOME_ARQUIVO varchar(260), TIPO_ARMAZENAMENTO integer, "
                      "TIPO_SCHEMA integer, ARQUIVO_XML blob sub_type text, CRC char(15))'"});
        // The tests insert notes under fixed ids, so leftovers in the shared database would
        // collide with them or be counted. The company's address is moved to the city that the
        // table above describes.
        Executar(bd, {"delete from NF_CC", "delete from NF_TRANSPORTADOR", "delete from NOTASFISCAIS",
                      "delete from REPOSITORIO_XML",
                      "update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3550308) "
                      "where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)"});
        // These must be stored before a TImpressaoDANFSE exists, since a later change would not
        // reach one already built.
        Config("nfse.path_config", config);
        Config("nfse.arquivos.pathpdf", pdf);
        Config("nfse.path_logos", logos);
        Config("nfse.arquivos.salvar_pdf", "1");
        // Both hooks are static, so they also serve any other printout a test creates.
        nfse::TREZoNFSeXDANFSeFR::Spooler = &spooler;
        nfse::TREZoNFSeXDANFSeFR::MostrarPreview = [this](report::TFormVisualizaRelatorio& f) {
            previstas.push_back(&f.Relatorio());
        };
    }
    // The hooks point into this fixture, so they are cleared before it is destroyed; otherwise the
    // next printout would call into a dead object.
    void TearDown() override {
        nfse::TREZoNFSeXDANFSeFR::Spooler = nullptr;
        nfse::TREZoNFSeXDANFSeFR::MostrarPreview = nullptr;
        ui::UiTest::TearDown();
    }
    // Matching on the name makes a repeated call replace the value instead of adding a second row.
    void Config(const std::string& nome, const std::string& valor) {
        Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('" + nome +
                      "', 4, '" + valor + "', '') matching (NOME)"});
    }
    // Stores a note whose id is also its number and the id of its XML row. With empty XML no
    // repository row is written and the link stays null, which is the case LerXMLNota answers with
    // an empty string.
    void gravar(int id, const std::string& xml, int situacao) {
        db::TIBQuery q;
        q.SetDatabase(&bd);
        db::TIBTransaction tr(&bd);
        q.SetTransaction(&tr);
        tr.StartTransaction();
        if (!xml.empty()) {
            q.SQL().SetText("insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (:ID, 0, :XML)");
            q.ParamByName("ID")->SetAsInteger(id);
            q.ParamByName("XML")->SetAsString(xml);
            q.ExecSQL();
        }
        q.SQL().SetText("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, REPOSITORIO_ID, NFE_CHAVE) "
                        "values (:ID, :ID, :SITUACAO, :REPOSITORIO, 'QX7R-22KD')");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("SITUACAO")->SetAsInteger(situacao);
        if (xml.empty()) q.ParamByName("REPOSITORIO")->Clear();
        else q.ParamByName("REPOSITORIO")->SetAsInteger(id);
        q.ExecSQL();
        // The module reads in transactions of its own, so the rows have to be committed to be
        // seen.
        tr.Commit();
    }
    // Counts the private folders now in the temporary directory. Others may already be there, so
    // tests compare the count before and after instead of expecting zero.
    static size_t pastasPrivadas() {
        rtl::TFindOptions o;
        o.Directories = true;
        return rtl::FindFiles(rtl::GetTempDir(), "quarv-danfse-*", o).size();
    }
};

}  // namespace

TEST_F(ImpressaoDANFSETeste, SetUpFromTheCompanyAndItsCity) {
    // Two bytes are enough, because the set-up only checks that the file exists and never opens
    // it.
    rtl::WriteFileBytes(logos + "/3550308.bmp", "BM");
    Config("nfse.cnpj_prefeitura", "46395000000139");
    TImpressaoDANFSE m(&bd);
    // A second reader of the same settings supplies the expected values, so the test does not
    // depend on the company's data.
    TParametros p(&bd);
    const nfse::TGeralConfNFSe& g = m.NFSe.Configuracoes().Geral();
    EXPECT_EQ(g.CodigoMunicipio(), 3550308);
    EXPECT_EQ(g.Provedor, nfse::proISSSaoPaulo);
    EXPECT_EQ(g.CNPJPrefeitura, "46395000000139");
    EXPECT_EQ(g.Emitente.CNPJ, rtl::SomenteNumeros(p.GetCNPJCPF()));
    EXPECT_EQ(g.Emitente.DadosEmitente.Municipio, p.GetCidade());
    EXPECT_EQ(g.Emitente.DadosEmitente.CodigoMunicipio, "3550308");
    EXPECT_EQ(m.DANFSE_FR.Logo, logos + "/3550308.bmp") << "the BMP when there is no JPEG";
    EXPECT_EQ(m.DANFSE_FR.Prefeitura, "Prefeitura Municipal de " + p.GetCidade());
    EXPECT_EQ(m.DANFSE_FR.CNPJPrefeitura, "46.395.000/0001-39");
    EXPECT_TRUE(m.DANFSE_FR.ImprimeCanhoto);
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter(m.DANFSE_FR.PathPDF()), rtl::IncludeTrailingPathDelimiter(pdf));
    EXPECT_EQ(m.NFSe.MAIL(), &m.Mail);

    // Now both files exist, which shows that the JPEG is preferred.
    rtl::WriteFileBytes(logos + "/3550308.jpg", "\xFF\xD8\xFF");
    Config("nfse.nome_prefeitura.3550308", "Cidade de São Paulo");
    // A new module is needed because the logo and the city hall's name are read only during
    // set-up.
    TImpressaoDANFSE j(&bd);
    EXPECT_EQ(j.DANFSE_FR.Logo, logos + "/3550308.jpg");
    EXPECT_EQ(j.DANFSE_FR.Prefeitura, "Cidade de São Paulo");
    rtl::DeleteFile(logos + "/3550308.jpg");
    rtl::DeleteFile(logos + "/3550308.bmp");
    EXPECT_EQ(TImpressaoDANFSE(&bd).DANFSE_FR.Logo, "") << "neither: no city-hall logo";

    // A company city without an IBGE code cannot choose a provider.
    const std::string cidade = teste::Valor(bd, "select CIDADE from ENDERECOS where ID = (select ENDERECO from "
                                                "PARAMETROS where EMPRESA = 1)");
    Executar(bd, {"update CIDADES set IBGE = null where CODIGO = " + cidade});
    EXPECT_THROW(TImpressaoDANFSE{&bd}, rtl::Exception);
    // The database is shared, and SetUp finds the city by this code, so leaving it null would
    // break the tests that follow.
    Executar(bd, {"update CIDADES set IBGE = 3550308 where CODIGO = " + cidade});
}

// Runs the operations over three notes: 1 is normal, 2 is cancelled and 3 has no XML. The steps
// share one module, so each count builds on the steps before it.
TEST_F(ImpressaoDANFSETeste, PrintsPreviewsAndExportsWithTheCancelledMark) {
    gravar(1, notaSaoPaulo("901"), 0);
    gravar(2, notaSaoPaulo("902"), 1);
    gravar(3, "", 0);
    const size_t antes = pastasPrivadas();
    TImpressaoDANFSE m(&bd);
    EXPECT_EQ(m.NFSe.DANFSE(), &m.DANFSE_FR);
    nfse::TREZoNFSeXDANFSeFR outra;
    // Another printout is selected first, otherwise the restoring done by Imprimir could not be
    // told from doing nothing.
    m.NFSe.SetDANFSE(&outra);

    // With preview asked: the preview, the PDF written first.
    m.Imprimir(1, true);
    ASSERT_EQ(previstas.size(), 1u);
    // A preview sends nothing to the printer by itself.
    EXPECT_TRUE(spooler.jobs.empty());
    const std::string t1 = TextosDasPaginas(m.DANFSE_FR.Paginas());
    EXPECT_TRUE(contem(t1, "QX7R-22KD")) << t1;
    EXPECT_FALSE(contem(t1, "NFSe CANCELADA"));
    const auto pdfs = rtl::FindFiles(pdf, "*-nfse.pdf");
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(m.NFSe.DANFSE(), &outra) << "the previous printout is restored";
    // Imprimir switches the status display off and leaves it off; GerarPDF, checked further down,
    // leaves it on.
    EXPECT_FALSE(m.DANFSE_FR.MostraStatus);
    EXPECT_EQ(pastasPrivadas(), antes) << "the note's XML leaves no folder behind";

    // The cancelled note printed without preview.
    m.Imprimir(2, false);
    // Still one preview from before, and now the first print job.
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_TRUE(contem(TextosDasPaginas(m.DANFSE_FR.Paginas()), "NFSe CANCELADA"));

    // The preview of the stored note; a note without XML does nothing.
    m.Visualizar(2);
    ASSERT_EQ(previstas.size(), 2u);
    EXPECT_TRUE(contem(TextosDasPaginas(m.DANFSE_FR.Paginas()), "NFSe CANCELADA"));
    // Visualizar does not put the other printout back.
    EXPECT_EQ(m.NFSe.DANFSE(), &m.DANFSE_FR);
    m.Visualizar(3);
    m.Imprimir(3, false);
    // Neither call on note 3 adds a preview or a job to the earlier counts.
    EXPECT_EQ(previstas.size(), 2u);
    EXPECT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(pastasPrivadas(), antes);

    // The export: into the folder given, or the configured one when empty;
    // the cancelled mark from the situation given.
    const std::string outra_pasta = pastas.raiz + "/contabil";
    rtl::ForceDirectories(outra_pasta);
    // This XML was never stored, so the cancelled mark can only come from the argument 1.
    m.GerarPDF(notaSaoPaulo("903"), 1, outra_pasta);
    EXPECT_TRUE(contem(TextosDasPaginas(m.DANFSE_FR.Paginas()), "NFSe CANCELADA"));
    ASSERT_EQ(rtl::FindFiles(outra_pasta, "*.pdf").size(), 1u);
    // The folder given for the single export did not replace the configured one.
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter(m.DANFSE_FR.PathPDF()), rtl::IncludeTrailingPathDelimiter(pdf));
    EXPECT_TRUE(m.DANFSE_FR.MostraStatus);
    m.GerarPDF(notaSaoPaulo("904"), 0, "");
    // Imprimir wrote 901 and 902, because saving the PDF is switched on in SetUp, and the export
    // with an empty folder wrote 904. The 903 file went to the other folder, and Visualizar writes
    // none.
    EXPECT_EQ(rtl::FindFiles(pdf, "*-nfse.pdf").size(), 3u) << "901, 902 and 904";
    rtl::teste::GuardarAmostra("nfse/danfse", "exportado-cancelado.pdf",
                                 rtl::ReadFileBytes(outra_pasta + "/" + rtl::FindFiles(outra_pasta, "*.pdf")[0]));
}

TEST_F(ImpressaoDANFSETeste, EmailWithConfirmationXmlAndPdf) {
    // Stored as cancelled, so the mark can be checked on the mailed printout too.
    gravar(5, notaSaoPaulo("905"), 1);
    net::teste::TServidorSmtpTeste smtp({net::teste::TModoTlsSmtp::StartTls, "loja", "segredo"});
    Config("email.smtp.servername", "127.0.0.1");
    // The test server's port is known only once it runs, so it has to be started before the
    // setting is written.
    Config("email.smtp.port", std::to_string(smtp.Porta()));
    Config("email.smtp.username", "loja");
    Config("email.smtp.email", "nfse@loja.com.br");
    Config("nfse.email.anexarPDF", "1");
    TImpressaoDANFSE m(&bd);
    // The server's certificate comes from the test authority, which the mail component must accept
    // for the encrypted connection to be made.
    m.Mail.AutoridadesPem = net::teste::TServidorTeste::Autoridade().CertPem;
    rtl::TStringList anexos, cc;
    cc.Add("a@cliente.com.br");
    cc.Add("b@cliente.com.br");
    // The question lists the main recipient and then the copies, in the order they were added.
    // Answering No ends the call before any password is asked for.
    dialogs->ExpectMessage("Destinatários do e-mail:\r\rcompras@cliente.com.br\ra@cliente.com.br\rb@cliente.com.br"
                           "\r\rConfirma o envio?",
                           ui::mrNo);
    EXPECT_FALSE(m.EnviarEmail(5, "compras@cliente.com.br", anexos, cc));
    EXPECT_TRUE(smtp.Recebidos().empty());

    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectInput("Senha do SMTP", std::string("segredo"));
    EXPECT_TRUE(m.EnviarEmail(5, "compras@cliente.com.br", anexos, cc));
    const auto r = smtp.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    // One main recipient and two copies make three envelope addresses on a single message.
    EXPECT_EQ(r[0].Para.size(), 3u);
    EXPECT_TRUE(contem(r[0].Dados, "Subject: "));
    EXPECT_TRUE(contem(r[0].Dados, "-nfse.xml"));
    EXPECT_TRUE(contem(r[0].Dados, "-nfse.pdf"));
    // Comes from SITUACAO 1 of the stored row.
    EXPECT_TRUE(m.DANFSE_FR.Cancelada);
    EXPECT_TRUE(m.DANFSE_FR.ImprimeCanhoto) << "the stub setting is put back after the mail";
    // Only one, although EnviarEmail ran twice: the refused call stopped before it made a PDF.
    EXPECT_EQ(rtl::FindFiles(pdf, "*-nfse.pdf").size(), 1u) << "the PDF stays on disk";

    // No XML: nothing asked, nothing sent.
    gravar(6, "", 0);
    // No dialog is prepared here because the call must return before it asks anything.
    EXPECT_FALSE(m.EnviarEmail(6, "compras@cliente.com.br", anexos, cc));
    EXPECT_EQ(smtp.Recebidos().size(), 1u);
}

// The first case has the key twice and both are masked, the second holds a different key and stays
// as it is, and the third has no key configured, so its empty element must not be filled. "K1"
// turns into 32 asterisks although it has only two characters.
TEST(ChaveDigitalNFSe, MaskedInTheMailedXml) {
    const std::string estrelas(32, '*');
    struct {
        std::string xml, chave, esperado;
    } casos[] = {
        {"<a><ChaveDigital>K1</ChaveDigital><b/><ChaveDigital>K1</ChaveDigital></a>", "K1",
         "<a><ChaveDigital>" + estrelas + "</ChaveDigital><b/><ChaveDigital>" + estrelas + "</ChaveDigital></a>"},
        {"<a><ChaveDigital>OUTRA</ChaveDigital></a>", "K1", "<a><ChaveDigital>OUTRA</ChaveDigital></a>"},
        {"<a><ChaveDigital></ChaveDigital></a>", "", "<a><ChaveDigital></ChaveDigital></a>"},
    };
    // The XML is printed on failure to show which case it was.
    for (const auto& c : casos) EXPECT_EQ(MascararChaveDigital(c.xml, c.chave), c.esperado) << c.xml;
}
