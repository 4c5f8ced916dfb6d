// A template stored in a table like any other, run by name with parameters,
// printed to PDF and sent by e-mail to a fake server.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/IBQuery.h"
#include "platform/db/TestDatabase.h"
#include "platform/net/Smtp.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/Process.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/PastaAmostras.h"

using namespace report;

namespace {

// The checks below rest on details here: CodEmpresa comes from SetParameter, AppName and
// AppVersion from SetVariable, the mask 000 turns company 1 into 001, and an expression joins city
// and state. The bands are 180 mm wide, the 210 mm of A4 less two margins of 15.
const char* kDadosEmpresa = R"(<report title="Dados da Empresa">
  <page size="A4" left="15" top="15" right="15" bottom="15"/>
  <dataset name="Empresa"><sql>select EMPRESA, NOMEEMPRESA, CNPJ, CIDADE, UF from EMPRESAS where EMPRESA = :CodEmpresa</sql></dataset>
  <title height="20">
    <rect left="0" top="0" width="180" height="18" fill="#eae9d5"/>
    <text left="0" top="2" width="180" height="8" size="14" bold="true" align="center">[Empresa.NOMEEMPRESA]</text>
    <text left="0" top="10" width="180" height="6" align="center">[AppName] [AppVersion]</text>
  </title>
  <master dataset="Empresa" height="24">
    <text left="0" top="0" width="40" height="6" bold="true">Código:</text>
    <text left="40" top="0" width="40" height="6" mask="000">[Empresa.EMPRESA]</text>
    <text left="0" top="6" width="40" height="6" bold="true">CNPJ:</text>
    <text left="40" top="6" width="80" height="6">[Empresa.CNPJ]</text>
    <text left="0" top="12" width="40" height="6" bold="true">Cidade:</text>
    <text left="40" top="12" width="100" height="6">[Empresa.CIDADE + ' - ' + Empresa.UF]</text>
    <barcode type="qrcode" left="150" top="0" width="22" height="22" text="[Empresa.CNPJ]"/>
  </master>
  <pagefooter height="6"><text left="0" top="0" width="180" height="5" align="right">Página [Page] de [TotalPages]</text></pagefooter>
</report>)";

// Reads the template in a transaction of its own, so it finds committed rows only. A name without
// a row raises EReportError instead of passing on an empty template.
std::string templateByName(db::TIBDatabase& d, const std::string& nome) {
    db::TIBTransaction tr(&d);
    db::TIBQuery q(&d, &tr);
    q.SQL().SetText("select RELATORIO from RELATORIO where NOME = :NOME");
    q.ParamByName("NOME")->SetAsString(nome);
    q.Open();
    if (q.IsEmpty()) throw EReportError("Relatório '" + nome + "' não encontrado.");
    return q.FieldByName("RELATORIO")->AsString();
}

}  // namespace

TEST(EndToEnd, StoredTemplateToPdfAndEmail) {
    auto& d = db::test::SharedTestDatabase();
    {
        // The enclosing block ends this transaction and its query before the template is read
        // back.
        db::TIBTransaction tr(&d);
        tr.StartTransaction();
        db::TIBQuery q(&d, &tr);
        for (const char* ddl :
             {"create table RELATORIO (ID integer, NOME varchar(60), TITULO varchar(40), RELATORIO blob sub_type text)",
              "create table EMPRESAS (EMPRESA integer, NOMEEMPRESA varchar(60), CNPJ varchar(18), CIDADE varchar(40), "
              "UF char(2))"}) {
            q.SQL().SetText(ddl);
            q.ExecSQL();
        }
        // In InterBase and Firebird a new table can be filled only after the transaction that
        // created it commits, so the rows go into a second one.
        tr.Commit();
        tr.StartTransaction();
        q.SQL().SetText("insert into RELATORIO values (1, 'DadosEmpresa1', 'Dados da Empresa', :R)");
        q.ParamByName("R")->SetAsString(kDadosEmpresa);
        q.ExecSQL();
        q.SQL().SetText("insert into EMPRESAS values (1, 'Comércio Exemplo Ltda', '12.345.678/0001-95', 'Belo Horizonte', 'MG')");
        q.ExecSQL();
        // templateByName reads through another transaction and needs these rows committed.
        tr.Commit();
    }
    EXPECT_THROW(templateByName(d, "Inexistente"), EReportError);

    TReport r;
    r.SetDatabase(&d);
    r.LoadFromString(templateByName(d, "DadosEmpresa1"));
    // The parameter and the variables have to be in place before Prepare, which builds the pages
    // with their values.
    r.SetParameter("CodEmpresa", rtl::Variant(1));
    r.SetVariable("AppName", rtl::Variant("QUARVERP"));
    r.SetVariable("AppVersion", rtl::Variant("1.0.0.0"));
    TPreparedReport p = r.Prepare();
    // Asserted, not just expected, because Pages[0] is used below.
    ASSERT_EQ(p.Pages.size(), 1u);

    const std::string out = rtl::amostras::PastaAmostras("relatorios");
    std::string pdf = out + "/DadosEmpresa1.pdf";
    SavePdf(p, pdf);
    SavePng(p.Pages[0], out + "/DadosEmpresa1.png", 96);
    // Needs pdftotext on the machine. Reading the text back shows that the PDF holds real
    // characters, accents included, and not just their shapes. The exit code is asserted since the
    // next line reads the file this run writes.
    ASSERT_EQ(os::RunProgram("pdftotext", {"-raw", pdf, out + "/DadosEmpresa1.txt"}, 20000).ExitCode, 0);
    std::string text = rtl::ReadFileBytes(out + "/DadosEmpresa1.txt");
    // 001 proves the mask, the city with its state proves the joined expression, and the page line
    // proves that the total number of pages reached the footer.
    for (const char* want : {"Comércio Exemplo Ltda", "QUARVERP 1.0.0.0", "001", "12.345.678/0001-95",
                             "Belo Horizonte - MG", "Página 1 de 1"}) {
        SCOPED_TRACE(want);
        EXPECT_NE(text.find(want), std::string::npos);
    }

    net::teste::TServidorSmtpTeste servidor({net::teste::TModoTlsSmtp::StartTls, "relatorios", "senha", 0});
    net::TConfiguracaoSmtp cfg;
    cfg.Host = "127.0.0.1";
    cfg.Porta = servidor.Porta();
    cfg.Usuario = "relatorios";
    cfg.Senha = "senha";
    // The client is given the test authority's certificate so that it can verify the server it
    // meets over StartTls.
    cfg.AutoridadesPem = net::teste::TServidorTeste::Autoridade().CertPem;
    net::TMensagemEmail m;
    m.De = "relatorios@exemplo.com.br";
    m.Para = {"contador@exemplo.com.br"};
    // The dash and the accent make the subject non-ASCII, so the check on the received message
    // covers header encoding too.
    m.Assunto = p.Title + " – Comércio";
    m.AnexarArquivo(pdf, "Dados da Empresa.pdf");
    net::TSmtpClient(cfg).Enviar(m);
    auto got = servidor.Recebidos();
    // Asserted because got[0] is read next; it also catches a message sent twice.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].Dados.find("Subject: " + net::CodificarCabecalho(m.Assunto)), std::string::npos);
    EXPECT_NE(got[0].Dados.find("Content-Type: application/pdf"), std::string::npos);
}
