/*
 * These GoogleTest cases drive the DF-e base component through a small derived class and check its
 * service lookup, schema choice, file saving, error log, settings, folder names and mail, then the
 * report base class. The fixture gives each of its tests a fresh temporary program folder, a
 * component loaded with a test table of services, and a log handler that records lines. Much of
 * the control flow hangs on the handler's answer: an error it marks as handled is swallowed, any
 * other is thrown. The version argument of the lookups is both input and output, so the tests set
 * it again before a new request. The configuration and report tests without the fixture build
 * their objects directly and need no folder.
 */
#include "fiscal/dfe/REZoDFe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/xml/Schema.h"

using namespace quarv;

namespace {

// The path starts at the source tree, so the table is found whatever directory the tests are run
// from.
std::string TabelaTeste() {
    return rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/fiscal/dfe/testdata/servicos_teste.ini");
}

// A document component as the NF-e one will be: its own model name and a
// schema per service.
class TComponenteTeste : public TREZoDFe {
public:
    std::string GetNomeModeloDFe() const override { return "NFe"; }
    std::string GetNameSpaceURI() const override { return "http://www.portalfiscal.inf.br/nfe"; }
    // With SchemaAutorizacao empty, as it is at first, no service has a schema and the services
    // table alone settles the version. SchemaVersions fills it to bring the schema files into the
    // lookup.
    std::string ObterNomeSchema(std::string_view servico) const override {
        return servico == "NfeAutorizacao" ? SchemaAutorizacao : std::string();
    }
    std::string SchemaAutorizacao;
};

class DFeTest : public ::testing::Test {
protected:
    // The program folder is redirected before the component is created, so default paths computed
    // from it fall inside the temporary folder and vanish with it in TearDown.
    void SetUp() override {
        // The trailing delimiter matters: the tests build paths by plain concatenation, such as
        // pasta + "conf.ini".
        pasta = rtl::IncludeTrailingPathDelimiter(rtl::CreateTempDir({}, "dfe_test"));
        setenv("QUARV_PROGRAM_DIR", pasta.c_str(), 1);
        dfe = std::make_unique<TComponenteTeste>();
        dfe->Configuracoes().WebServices().Params.SetText(TabelaTeste());
        // The handler stores the line first and then answers with tratar, so a handled error still
        // leaves its trace in log. A test switches from throwing to swallowing by setting tratar
        // to true.
        dfe->OnGerarLog = [this](const std::string& linha, bool& tratado) {
            log.push_back(linha);
            tratado = tratar;
        };
    }
    void TearDown() override { rtl::DeleteTree(pasta); }

    // Returns the message of the component's own exception type. Any other type passes through and
    // fails the test, and the fixed text for "nothing thrown" cannot be confused with an empty
    // message.
    std::string Mensagem(const std::function<void()>& f) {
        try {
            f();
        } catch (const EREZoDFeException& e) {
            return e.Message();
        }
        return "(no error)";
    }

    std::string pasta;
    std::unique_ptr<TComponenteTeste> dfe;
    std::vector<std::string> log;
    bool tratar = false;
};

}  // namespace

TEST_F(DFeTest, ServiceLookupByVersion) {
    // v carries the wanted version in and the version actually found out; here both are 4.00
    // because the table lists that version.
    double v = 4.00;
    std::string url, servico, soap;
    dfe->LerServicoDeParams("NFe", "SP", taHomologacao, "NfeAutorizacao", v, url, servico, soap);
    EXPECT_EQ(url, "https://127.0.0.1:8443/sp/h/NFeAutorizacao4");
    EXPECT_EQ(v, 4.00);
    EXPECT_EQ(servico, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4");
    EXPECT_EQ(soap, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote");
    // Only 2.00 and 3.10 listed: the highest not above the one asked.
    v = 4.00;
    dfe->LerServicoDeParams("NFe", "SP", taHomologacao, "NfeConsultaProtocolo", v, url);
    EXPECT_EQ(url, "https://127.0.0.1:8443/sp/h/NfeConsulta310");
    EXPECT_DOUBLE_EQ(v, 3.10);
    // The previous call left 3.10 in v, so it is set again. 3.00 lies between the two listed
    // versions, and the lookup goes down to 2.00 instead of up to 3.10.
    v = 3.00;
    dfe->LerServicoDeParams("NFe", "SP", taHomologacao, "NfeConsultaProtocolo", v, url);
    EXPECT_EQ(url, "https://127.0.0.1:8443/sp/h/NfeConsulta2");
    EXPECT_DOUBLE_EQ(v, 2.00);
    // Only an unversioned key: its URL, the version stays as asked.
    v = 4.00;
    dfe->LerServicoDeParams("NFe", "SP", taHomologacao, "NfeConsultaCadastro", v, url, servico, soap);
    EXPECT_EQ(url, "https://127.0.0.1:8443/sp/h/CadConsultaCadastro");
    EXPECT_EQ(v, 4.00);
    EXPECT_EQ(servico, "");   // the WSDL section lacks the service: no error
    EXPECT_EQ(soap, "");
    // Production section.
    EXPECT_EQ(dfe->LerURLDeParams("NFe", "SP", taProducao, "NfeAutorizacao", 4.00),
              "https://127.0.0.1:8443/sp/p/NFeAutorizacao4");
    // The same choice through the function that returns only the version: 9.0 is above both
    // entries, so the highest, 3.10, comes back.
    EXPECT_DOUBLE_EQ(dfe->LerVersaoDeParams("NFe", "SP", taHomologacao, "NfeConsultaProtocolo", 9.0), 3.10);
    // A requested 0 never matches a versioned key.
    v = 0;
    std::string direto;
    // This call takes the finished section name instead of model, state and environment. Finding
    // nothing leaves the URL empty and raises no error, whereas LerServicoDeParams throws when it
    // ends without a URL.
    dfe->LerServicoChaveDeParams("NFe_SP_H", "NfeAutorizacao", v, direto);
    EXPECT_EQ(direto, "");
    EXPECT_EQ(v, 0);
}

TEST_F(DFeTest, RedirectionsAndTheirErrors) {
    double v = 4.00;
    std::string url, servico, soap;
    // The RS request ends at an svrs address, so the lookup has followed a redirection to another
    // section.
    dfe->LerServicoDeParams("NFe", "RS", taHomologacao, "NfeStatusServico", v, url, servico, soap);
    EXPECT_EQ(url, "https://127.0.0.1:8443/svrs/h/NFeStatusServico4");
    // A chain of redirections that comes back to a section already visited must end in an error
    // instead of looping. The message shows the section name in lower case, unlike the ones below.
    EXPECT_EQ(Mensagem([&] { dfe->LerServicoDeParams("NFe", "AC", taHomologacao, "NfeAutorizacao", v, url); }),
              "Redirecionamento circular detectado: Sessão \"nfe_ac_h\" no arquivo \"REZoServicos\"");
    // The message names NFe_NADA_H, the target of the redirection, and not the AM section the
    // search started from. For PI, below, the starting section itself is missing and is the one
    // named.
    EXPECT_EQ(Mensagem([&] { dfe->LerServicoDeParams("NFe", "AM", taHomologacao, "NfeAutorizacao", v, url); }),
              "Sessão \"NFe_NADA_H\", não encontrada no arquivo \"REZoServicos\"");
    EXPECT_EQ(Mensagem([&] { dfe->LerServicoDeParams("NFe", "PI", taHomologacao, "NfeAutorizacao", v, url); }),
              "Sessão \"NFe_PI_H\", não encontrada no arquivo \"REZoServicos\"");
    EXPECT_EQ(Mensagem([&] { dfe->LerServicoDeParams("NFe", "SP", taHomologacao, "Inexistente", v, url); }),
              "URL para o serviço \"Inexistente\" não encontrada na sessão \"NFe_SP_H\" no arquivo "
              "\"REZoServicos\"");
    // Empty model and empty state get their own messages, so they are caught before a section name
    // is built from them. The service name "X" plays no part.
    EXPECT_EQ(Mensagem([&] { dfe->LerServicoDeParams("", "SP", taHomologacao, "X", v, url); }),
              "ModeloDFe não pode ser vazio");
    EXPECT_EQ(Mensagem([&] { dfe->LerServicoDeParams("NFe", "", taHomologacao, "X", v, url); }),
              "UF não pode ser vazia");
}

TEST_F(DFeTest, ServicesTableFromFileOrResource) {
    auto& ws = dfe->Configuracoes().WebServices();
    // SetUp has already filled the table, so it is emptied before loading from the sources under
    // test.
    ws.Params.Clear();
    ws.ResourceName = "REZoTesteServicos";
    EXPECT_THROW(ws.LerParams(), rtl::Exception);   // neither file nor resource
    // Registering the resource is the only change between the failing LerParams call and the one
    // that succeeds. Its address ends in /r and the one in the file below in /f, which shows the
    // source that was used.
    RegistrarRecursoDFe("REZoTesteServicos", "[NFe_SP_H]\nNfeStatusServico=https://127.0.0.1/r\n");
    ws.LerParams();
    EXPECT_NE(ws.Params.Text().find("127.0.0.1/r"), std::string::npos);
    // A services file beside the program wins over the resource.
    rtl::WriteFileBytes(pasta + "REZoTesteServicos.ini", "[NFe_SP_H]\nNfeStatusServico=https://127.0.0.1/f\n");
    // Emptying the table again ensures that the address read below comes from this load and not
    // from the resource loaded before.
    ws.Params.Clear();
    dfe->CarregarIniServicos(false);
    EXPECT_EQ(dfe->LerURLDeParams("NFe", "SP", taHomologacao, "NfeStatusServico", 4.00),
              "https://127.0.0.1/f");
}

TEST_F(DFeTest, SchemaVersions) {
    auto& arq = dfe->Configuracoes().Arquivos();
    const std::string vazia = pasta + "SchemasVazia";
    rtl::ForceDirectories(vazia);
    // A folder that exists but holds no schema is an error, and the message shows the path with
    // the delimiter added, though it was set without one.
    arq.SetPathSchemas(vazia);
    double v = 4.00;
    EXPECT_EQ(Mensagem([&] { dfe->LerVersoesSchemas("nfe", v); }),
              "Nenhum arquivo de Schema encontrado na pasta: \r\n" + rtl::IncludeTrailingPathDelimiter(vazia));
    const std::string schemas = pasta + "Schemas/";
    rtl::ForceDirectories(schemas);
    // The consStatServ schema and the text file are there to be ignored: only names made of the
    // wanted schema and a version may count.
    for (const char* n : {"nfe_v3.10.xsd", "nfe_v4.00.xsd", "consStatServ_v4.00.xsd", "leiame.txt"})
        rtl::WriteFileBytes(schemas + n, "<xs:schema/>");
    arq.SetPathSchemas(schemas);
    v = 4.00;
    EXPECT_EQ(dfe->LerVersoesSchemas("nfe", v), schemas + "nfe_v4.00.xsd");
    EXPECT_EQ(v, 4.00);
    // The highest file version not above the request wins: 3.50 rules out 4.00 and leaves 3.10.
    // The name is matched without regard to case, and the path returned keeps the spelling on
    // disk.
    v = 3.50;
    EXPECT_EQ(dfe->LerVersoesSchemas("NFe", v), schemas + "nfe_v3.10.xsd");
    EXPECT_DOUBLE_EQ(v, 3.10);
    // When the folder has schemas but none is low enough, the result is an empty path and v
    // becomes 0, without an exception. Callers have to test for that.
    v = 2.00;
    EXPECT_EQ(dfe->LerVersoesSchemas("nfe", v), "");
    EXPECT_EQ(v, 0);
    v = 0;
    EXPECT_EQ(dfe->LerVersoesSchemas("nfe", v), "");
    EXPECT_EQ(dfe->LerVersoesSchemas("", v), "");
    EXPECT_EQ(dfe->ExtrairVersaoSchema("nfe_v4.00.xsd"), "4.00");
    // Two decimals are written even for 3.1, which matches the form used in the schema file names;
    // version 0 becomes an empty text. In the other direction a decimal comma is accepted and
    // unreadable text gives 0.
    EXPECT_EQ(dfe->FormatarVersao(3.1), "3.10");
    EXPECT_EQ(dfe->FormatarVersao(0), "");
    EXPECT_DOUBLE_EQ(dfe->StrParaVersao("3,10"), 3.10);
    EXPECT_EQ(dfe->StrParaVersao("x"), 0);
    // The schema files decide the version of a service that has one.
    dfe->SchemaAutorizacao = "nfe";
    // Two steps follow each other here: 3.50 first drops to 3.10 because of nfe_v3.10.xsd, and the
    // table is then searched with 3.10, giving the 310 address.
    v = 3.50;
    std::string url;
    dfe->LerServicoDeParams("NFe", "SP", taHomologacao, "NfeAutorizacao", v, url);
    EXPECT_EQ(url, "https://127.0.0.1:8443/sp/h/NfeAutorizacao310");
    EXPECT_DOUBLE_EQ(v, 3.10);
}

TEST_F(DFeTest, SavingFiles) {
    auto& arq = dfe->Configuracoes().Arquivos();
    // Neither level of this folder exists yet, so Gravar has to create the whole path before
    // writing.
    arq.SetPathSalvar(pasta + "Salvos/Novos");
    // The "<->" marks are removed from the content and an XML declaration is put in front because
    // there is none.
    EXPECT_TRUE(dfe->Gravar("nota.xml", "<NFe><-><-></NFe>"));
    EXPECT_EQ(rtl::ReadFileBytes(pasta + "Salvos/Novos/nota.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe></NFe>");
    // A name that carries its own folder is written there and not under PathSalvar. The
    // declaration already present is not doubled.
    EXPECT_TRUE(dfe->Gravar(pasta + "outra/x.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
    EXPECT_EQ(rtl::ReadFileBytes(pasta + "outra/x.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
    // A folder given as an argument replaces PathSalvar, and a declaration without an encoding is
    // replaced by the one that states UTF-8.
    EXPECT_TRUE(dfe->Gravar("y.xml", "<?xml version=\"1.0\"?><a/>", pasta + "p", false));
    EXPECT_EQ(rtl::ReadFileBytes(pasta + "p/y.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
    // pasta ends in a delimiter, so no file name is left after the folder part. The log line gets
    // the "ERRO: " prefix, while the exception carries the bare message.
    EXPECT_EQ(Mensagem([&] { dfe->Gravar(pasta, "<a/>"); }), "Nome de arquivo não informado");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ERRO: Nome de arquivo não informado");
    // Once the handler marks the error as handled, nothing is thrown and the false result is the
    // only sign that the file was not written.
    tratar = true;
    EXPECT_FALSE(dfe->Gravar("", "<a/>"));
}

TEST_F(DFeTest, ErrorsGoThroughTheLog) {
    EXPECT_EQ(Mensagem([&] { dfe->GerarException("Falhou"); }), "Falhou");
    EXPECT_EQ(log.back(), "ERRO: Falhou");
    const std::runtime_error causa("causa");
    // The cause is added on a line of its own; with an empty message only the cause remains,
    // without a leading line break.
    EXPECT_EQ(Mensagem([&] { dfe->GerarException("Falhou", &causa); }), "Falhou\r\ncausa");
    EXPECT_EQ(Mensagem([&] { dfe->GerarException("", &causa); }), "causa");
    tratar = true;
    EXPECT_NO_THROW(dfe->GerarException("tratado"));
    // Both tratado and tratar are true here, so the false result can come only from FazerLog
    // resetting the flag itself. An empty line never reaches the handler, as the unchanged log
    // size confirms.
    bool tratado = true;
    const size_t antes = log.size();
    dfe->FazerLog("", tratado);
    EXPECT_FALSE(tratado);
    EXPECT_EQ(log.size(), antes);
    // tratar is still true, but without a handler nobody can mark the error as handled, so it is
    // thrown.
    dfe->OnGerarLog = nullptr;
    EXPECT_THROW(dfe->GerarException("sem log"), EREZoDFeException);
    EXPECT_EQ(Mensagem([&] { dfe->EnviarEmail("a@b", "x", rtl::TStringList()); }),
              "Componente REZoMail não associado");
}

TEST(Configuracoes, DefaultsAndClamping) {
    TConfiguracoes c;
    auto& ws = c.WebServices();
    EXPECT_EQ(ws.UF(), "SP");
    EXPECT_EQ(ws.UFCodigo(), 35);
    // An unknown state is ignored, and name and code stay together as SP and 35. A valid one
    // changes both, as RS with 43 shows.
    ws.SetUF("XX");
    EXPECT_EQ(ws.UF(), "SP");
    EXPECT_EQ(ws.UFCodigo(), 35);
    ws.SetUF("RS");
    EXPECT_EQ(ws.UFCodigo(), 43);
    EXPECT_EQ(ws.Ambiente, taHomologacao);
    EXPECT_EQ(ws.AmbienteCodigo(), 2);
    ws.SetTentativas(0);
    EXPECT_EQ(ws.Tentativas(), 5);
    // Intervals have a lower bound: 200 is raised to 1000.
    ws.SetIntervaloTentativas(200);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
    EXPECT_EQ(ws.TimeOut(), 5000);
    EXPECT_EQ(ws.SSLType(), LT_TLSv1_2);
    EXPECT_EQ(ws.QuebradeLinha, "|");
    auto& g = c.Geral();
    EXPECT_EQ(g.FormatoAlerta(), TGeralConf::FormatoAlertaPadrao);
    // A format without the message marker would lose the alert text, so the setter falls back to
    // the default; one containing %MSG% is accepted.
    g.SetFormatoAlerta("sem marcas");
    EXPECT_EQ(g.FormatoAlerta(), TGeralConf::FormatoAlertaPadrao);
    g.SetFormatoAlerta("%MSG%!");
    EXPECT_EQ(g.FormatoAlerta(), "%MSG%!");
    EXPECT_EQ(g.FormaEmissaoCodigo(), 1);
    // SSLLib is worked out from the three separate library choices. While the XML signing library
    // still differs the answer is libCustom, and it turns into libOpenSSL once all three agree.
    g.SetSSLCryptLib(cryOpenSSL);
    g.SetSSLHttpLib(httpOpenSSL);
    EXPECT_EQ(g.SSLLib(), libCustom);
    g.SetSSLXmlSignLib(xsLibXml2);
    EXPECT_EQ(g.SSLLib(), libOpenSSL);
    // It also works the other way: setting the combined value overwrites the separate choices.
    g.SetSSLLib(libWinCrypt);
    EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(g.SSLHttpLib(), httpWinHttp);
    EXPECT_EQ(g.SSLLib(), libWinCrypt);
    auto& a = c.Arquivos();
    // A day folder needs a month folder, so the two flags are kept consistent: turning day on
    // turns month on, and turning month off turns day off.
    a.SetSepararPorDia(true);
    EXPECT_TRUE(a.SepararPorMes());
    a.SetSepararPorMes(false);
    EXPECT_FALSE(a.SepararPorDia());
    EXPECT_EQ(a.PathSalvar(), "");   // no owner: no default folder
    auto& cert = c.Certificados();
    // Serial numbers are stored without blanks and in upper case, so the same number typed in
    // different ways compares equal.
    cert.SetNumeroSerie(" 0a 1b ");
    EXPECT_EQ(cert.NumeroSerie(), "0A1B");
    cert.SetSenha("segredo");
    EXPECT_EQ(cert.Senha(), "segredo");
    // Applying the function twice with the same key restores the text, so one function serves for
    // writing and for reading.
    EXPECT_EQ(StrCrypt(StrCrypt("abc", "k1"), "k1"), "abc");
    // By exclusive or, 'a' (0x61) with the key 'X' (0x58) gives 0x39, the character '9'. 'X' with
    // itself would give a zero byte, which is why it is left unchanged.
    EXPECT_EQ(StrCrypt("aXa", "X"), "9X9");   // a byte equal to its key byte stays
}

TEST_F(DFeTest, SettingsReachTheSigningLayer) {
    auto& c = dfe->Configuracoes();
    // Each setter has to pass its value on to the signing layer at once, since no call in between
    // synchronises the two. The serial number arrives there already normalised.
    c.WebServices().SetProxyHost("proxy.local");
    c.WebServices().SetTimeOut(9000);
    c.Certificados().SetSenha("1234");
    c.Certificados().SetNumeroSerie("ab cd");
    c.Geral().SetSSLLib(libOpenSSL);
    EXPECT_EQ(dfe->SSL().ProxyHost, "proxy.local");
    EXPECT_EQ(dfe->SSL().TimeOut, 9000);
    EXPECT_EQ(dfe->SSL().Senha, "1234");
    EXPECT_EQ(dfe->SSL().NumeroSerie, "ABCD");
    EXPECT_EQ(dfe->SSL().SSLHttpLib, httpOpenSSL);
    // The namespace is not a setting; it is the one returned by the override in TComponenteTeste.
    EXPECT_EQ(dfe->SSL().NameSpaceURI, "http://www.portalfiscal.inf.br/nfe");
    // Default folders beside the program, computed on first reading.
    EXPECT_EQ(c.Arquivos().PathSalvar(), pasta + "Docs/");
    EXPECT_EQ(c.Arquivos().PathSchemas(), pasta + "Schemas/");
    EXPECT_EQ(c.Arquivos().IniServicos(), pasta + "REZoServicos.ini");
}

#ifdef QUARV_PASTA_PROGRAMAS
// The build puts the official schemas next to the programs, where the
// configuration looks by default: one folder per document below "Schemas".
TEST_F(DFeTest, TheInstalledSchemasAreWhereTheConfigurationLooks) {
    setenv("QUARV_PROGRAM_DIR", QUARV_PASTA_PROGRAMAS, 1);
    TComponenteTeste componente;
    auto& arq = componente.Configuracoes().Arquivos();
    // The default is computed on first reading, so it must be read while the variable still points
    // at the installed programs. Only then is the variable turned back to the temporary folder.
    const std::string padrao = arq.PathSchemas();
    setenv("QUARV_PROGRAM_DIR", pasta.c_str(), 1);
    EXPECT_EQ(padrao, std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
    arq.SetPathSchemas(padrao + "NFe");
    double v = 4.00;
    const std::string nfe = componente.LerVersoesSchemas("nfe", v);
    EXPECT_EQ(nfe, padrao + "NFe/nfe_v4.00.xsd");
    // Finding the file is not enough: the schema must also load, which proves that it can be
    // parsed where it is installed.
    EXPECT_NE(xml::TXmlSchema::Load(nfe), nullptr);
    for (const char* documento : {"CTe/cte_v4.00.xsd", "MDFe/mdfe_v3.00.xsd", "CTe/DistDFe/distDFeInt_v1.00.xsd"})
        EXPECT_TRUE(rtl::FileExists(padrao + documento)) << documento;
}
#endif

TEST_F(DFeTest, DocumentFolders) {
    auto& a = dfe->Configuracoes().Arquivos();
    a.SetPathSalvar(pasta + "Docs");
    a.SepararPorCNPJ = true;
    a.SepararPorModelo = true;
    a.SetSepararPorMes(true);
    const auto data = rtl::EncodeDate(2024, 3, 15);
    // The CNPJ is reduced to its digits, the empty model argument is filled from the component's
    // own model name, and March 2024 becomes 202403. The call also creates the folder, as the next
    // check shows.
    EXPECT_EQ(a.GetPath("", "", "11.222.333/0001-81", "", data), pasta + "Docs/11222333000181/NFe/202403/");
    EXPECT_TRUE(rtl::DirectoryExists(pasta + "Docs/11222333000181/NFe/202403"));
    // The order is kept once filled.
    a.SepararPorCNPJ = false;
    EXPECT_EQ(a.GetPath("", "", "11222333000181", "", data), pasta + "Docs/11222333000181/NFe/202403/");
    // The folder order is built from the flags only while the list is empty, so it has to be
    // cleared before changed flags take effect.
    a.OrdenacaoPath.Clear();
    a.SepararPorAno = true;
    // Month separation is still on from above. Together with year and day, the date splits into
    // 2024/03/15 instead of the single 202403, and the literal goes last.
    a.SetSepararPorDia(true);
    a.AdicionarLiteral = true;
    EXPECT_EQ(a.GetPath("", "Evento", "", "", data, "CTe"), pasta + "Docs/CTe/2024/03/15/Evento/");
    a.OrdenacaoPath.Clear();
    // An order filled by hand takes precedence over the flags: model and date folders disappear
    // although their flags are still on. Series 1 and the registration digits 12345 follow in the
    // order they were added.
    a.OrdenacaoPath.Add(opSerie);
    a.OrdenacaoPath.Add(opIE);
    EXPECT_EQ(a.GetPath(pasta + "X", "", "", "12.34-5", data, "", "1"), pasta + "X/1/12345/");
    EXPECT_EQ(OrdenacaoPathItemParaNome(opSerie), "Série");
    a.OrdenacaoPath.Clear();
    a.SepararPorModelo = false;
    a.SetSepararPorMes(false);
    a.SepararPorAno = false;
    a.DownloadDFe.SepararPorNome = true;
    // The name is made fit for a folder: accents are replaced by plain letters and blanks dropped.
    EXPECT_EQ(a.GetPathDownload("Loja São João", "", "", data), pasta + "Docs/LojaSaoJoao/Down/");
    a.OrdenacaoPath.Clear();
    a.AdicionarLiteral = true;
    EXPECT_EQ(a.GetPathDownloadEvento(teCancelamento, "Loja", "", "", data),
              pasta + "Docs/Loja/Evento/Cancelamento/");
    EXPECT_TRUE(rtl::DirectoryExists(pasta + "Docs/Loja/Evento/Cancelamento"));
}

TEST_F(DFeTest, IniRoundTripKeepsSecretsScrambled) {
    auto& c = dfe->Configuracoes();
    c.SessaoIni = "NFe";
    c.ChaveCryptINI = "chave-ini";
    c.WebServices().SetUF("MG");
    c.WebServices().Ambiente = taProducao;
    c.WebServices().SetProxyHost("proxy");
    c.WebServices().SetProxyPass("senhaProxy");
    c.WebServices().SetTentativas(9);
    c.Certificados().SetSenha("senhaCert");
    // The explicit length is needed because the third byte is zero: without it the string would
    // end after two bytes. The zero also checks that binary certificate data survives a text file.
    c.Certificados().SetDadosPFX(std::string("\x30\x82\x00\x01", 4));
    c.RespTec().IdCSRT = 2;
    c.RespTec().CSRT = "CSRTSECRETO";
    c.Geral().FormaEmissao = teOffLine;
    c.Arquivos().SetSepararPorDia(true);
    const std::string arquivo = pasta + "conf.ini";
    {
        rtl::TMemIniFile ini(arquivo);
        c.GravarIni(ini);
        ini.UpdateFile();
    }
    // The raw text is searched, not values read through the INI class, so a secret written in
    // clear under whatever key would be found.
    const std::string texto = rtl::ReadFileBytes(arquivo);
    for (const char* segredo : {"senhaProxy", "senhaCert", "CSRTSECRETO"})
        EXPECT_EQ(texto.find(segredo), std::string::npos) << segredo;
    EXPECT_NE(texto.find("[DFe]"), std::string::npos);
    EXPECT_NE(texto.find("[Proxy]"), std::string::npos);
    // PathSalvar was never set in this test, so the file receives the default computed from the
    // program folder.
    EXPECT_NE(texto.find("PathSalvar=" + pasta + "Docs/"), std::string::npos);

    TComponenteTeste outro;
    auto& o = outro.Configuracoes();
    // Section name and key must match the ones used for writing, and be set before LerIni, or the
    // document's own section and the scrambled values cannot be recovered.
    o.SessaoIni = "NFe";
    o.ChaveCryptINI = "chave-ini";
    rtl::TMemIniFile ini(arquivo);
    o.LerIni(ini);
    EXPECT_EQ(o.WebServices().UF(), "MG");
    EXPECT_EQ(o.WebServices().UFCodigo(), 31);
    EXPECT_EQ(o.WebServices().Ambiente, taProducao);
    EXPECT_EQ(o.WebServices().ProxyPass(), "senhaProxy");
    EXPECT_EQ(o.WebServices().Tentativas(), 9);
    EXPECT_EQ(o.Certificados().Senha(), "senhaCert");
    EXPECT_EQ(o.Certificados().DadosPFX(), std::string("\x30\x82\x00\x01", 4));
    EXPECT_EQ(o.RespTec().IdCSRT, 2);
    EXPECT_EQ(o.RespTec().CSRT, "CSRTSECRETO");
    EXPECT_EQ(o.Geral().FormaEmissao, teOffLine);
    EXPECT_TRUE(o.Arquivos().SepararPorDia());
    EXPECT_TRUE(o.Arquivos().SepararPorMes());
    // Loading goes as far as the signing layer: the password read from the file is already there
    // without another call.
    EXPECT_EQ(outro.SSL().Senha, "senhaCert");

    // Without the INI key the secrets are not written at all.
    c.ChaveCryptINI.clear();
    rtl::TMemIniFile semChave;
    c.GravarIni(semChave);
    // The default "x" would come back for a missing key, so the empty result means that the key is
    // present with an empty value.
    EXPECT_EQ(semChave.ReadString("DFe", "Senha", "x"), "");
    EXPECT_EQ(semChave.ReadString("Proxy", "Senha", "x"), "");
    EXPECT_EQ(semChave.ReadString("NFe", "CSRT", "x"), "");

    // With an empty section name only the shared sections are written.
    c.SessaoIni.clear();
    rtl::TMemIniFile soComum;
    c.GravarIni(soComum);
    rtl::TStringList secoes;
    soComum.ReadSections(secoes);
    EXPECT_EQ(secoes.Count(), 2);
    EXPECT_TRUE(secoes.Contains("DFe"));
    EXPECT_TRUE(secoes.Contains("Proxy"));
}

TEST_F(DFeTest, AssignCopiesTheParts) {
    auto& c = dfe->Configuracoes();
    c.WebServices().SetUF("BA");
    c.Certificados().SetSenha("x1");
    c.Geral().IdentarXML = true;   // not copied
    c.Arquivos().SepararPorAno = true;   // not copied
    // Unlike the separation flag above, the explicit folder order is copied, as the count of 1 on
    // the copy shows.
    c.Arquivos().OrdenacaoPath.Add(opModelo);
    TConfiguracoes copia;
    copia.Assign(c);
    EXPECT_EQ(copia.WebServices().UF(), "BA");
    EXPECT_EQ(copia.Certificados().Senha(), "x1");
    EXPECT_FALSE(copia.Geral().IdentarXML);
    EXPECT_FALSE(copia.Arquivos().SepararPorAno);
    EXPECT_EQ(copia.Arquivos().OrdenacaoPath.Count(), 1);
}

namespace {
// Records what the component asks of the mail component.
class TMailTeste : public IREZoMail {
public:
    std::vector<std::string> chamadas;
    void Clear() override { chamadas.push_back("Clear"); }
    void AddAddress(std::string_view e, std::string_view) override { chamadas.push_back("To:" + std::string(e)); }
    void SetSubject(std::string_view a) override { chamadas.push_back("Subject:" + std::string(a)); }
    void SetBody(std::string_view c) override { chamadas.push_back("Body:" + std::string(c)); }
    void SetAltBody(std::string_view c) override { chamadas.push_back("Alt:" + std::string(c)); }
    void ClearAttachments() override { chamadas.push_back("ClearAttachments"); }
    void AddAttachment(std::string_view d, std::string_view n) override {
        chamadas.push_back("Attach:" + std::string(n) + "=" + std::string(d));
    }
    void AddAttachmentFile(std::string_view a) override { chamadas.push_back("File:" + std::string(a)); }
    void AddCC(std::string_view e) override { chamadas.push_back("CC:" + std::string(e)); }
    void AddBCC(std::string_view e) override { chamadas.push_back("BCC:" + std::string(e)); }
    void AddReplyTo(std::string_view e) override { chamadas.push_back("ReplyTo:" + std::string(e)); }
    void Send() override { chamadas.push_back("Send"); }
};
}  // namespace

TEST_F(DFeTest, MailThroughTheLinkedComponent) {
    TMailTeste mail;
    dfe->SetMAIL(&mail);
    rtl::TStringList msg, cc, anexos, resp, bcc;
    msg.Add("<b>Nota</b> anexa");
    cc.Add("cc@x");
    anexos.Add("/tmp/a.pdf");
    resp.Add("r@x");
    bcc.Add("b@x");
    const std::string xml = "<NFe/>";
    dfe->EnviarEmail("dest@x", "NF-e 123", msg, &cc, &anexos, &xml, "123-nfe.xml", &resp, &bcc);
    // The order is part of the check: old content is cleared first, the XML is attached before the
    // files, and Send comes last. The alternative body is the message with its tags stripped, and
    // both bodies end in the line break that the string list adds to each line.
    const std::vector<std::string> esperado = {
        "Clear", "To:dest@x", "Subject:NF-e 123", "Body:<b>Nota</b> anexa\r\n", "Alt:Nota anexa\r\n",
        "ClearAttachments", "Attach:123-nfe.xml=<NFe/>", "File:/tmp/a.pdf", "CC:cc@x", "BCC:b@x",
        "ReplyTo:r@x", "Send"};
    EXPECT_EQ(mail.chamadas, esperado);
}

#include "fiscal/dfe/REZoDFeReport.h"

namespace quarv {
namespace {

// The report checks number formatting, the split between PDF folder and name, and how out-of-range
// settings are treated.
TEST(DFeReport, NumberTextsAndPdfNames) {
    TREZoDFeReport r;
    // A whole quantity is shown without decimals unless the second argument asks for them, while a
    // fractional one gets them anyway. Output uses a comma for decimals and a point for thousands.
    EXPECT_EQ(r.FormatarQuantidade(3, false), "3");
    EXPECT_EQ(r.FormatarQuantidade(3, true), "3,00");
    EXPECT_EQ(r.FormatarQuantidade(1234.5, false), "1.234,50");
    // Decimal places are limited to the range 0 to 4, so 7 becomes 4 and -1 becomes 0. With 0
    // places, the unit value 2.6 is rounded to 3.
    r.CasasDecimais.SetqCom(7);
    EXPECT_EQ(r.CasasDecimais.qCom(), 4);
    r.CasasDecimais.SetvUnCom(-1);
    EXPECT_EQ(r.CasasDecimais.vUnCom(), 0);
    EXPECT_EQ(r.FormatarValorUnitario(2.6), "3");
    r.CasasDecimais.Formato = tdetMascara;
    // The point in the mask only marks the decimal position; the printed text still uses a comma.
    r.CasasDecimais.MaskAliquota = "0.0";
    EXPECT_EQ(r.FormatarAliquota(18), "18,0");

    // A full path is split in two: the folder is kept as PathPDF and the file name becomes the
    // document name.
    r.SetPathPDF("/tmp/notas/danfe.pdf");
    EXPECT_EQ(r.PathPDF(), "/tmp/notas/");
    EXPECT_EQ(r.NomeDocumento(), "danfe.pdf");
    // The extension is added when it is missing, so NomeDocumento returns a complete file name.
    r.SetNomeDocumento("nota123");
    EXPECT_EQ(r.NomeDocumento(), "nota123.pdf");
    r.SetNumCopias(3);
    // A negative number of copies is ignored and the earlier 3 stays.
    r.SetNumCopias(-2);
    EXPECT_EQ(r.NumCopias(), 3);
    EXPECT_FALSE(r.Sistema.empty());
    // A second report is needed to see the default folder, because the path of the first one has
    // been changed.
    TREZoDFeReport padrao;
    EXPECT_TRUE(padrao.PathPDF().ends_with("/pdf/"));
}

}  // namespace
}  // namespace quarv
