#include "framework/RelatorioDados.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Format.h"
#include "common/PastasTeste.h"
#include "framework/SelecaoTeste.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/CarregarRelatorio.h"
#include "framework/EditarRelatorio.h"
#include "framework/HistoricoAlteracoes.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/db/DB.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"
#include "schema/Esquema.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#endif

using namespace quarv;

namespace {

const std::string PastaModelos = std::string(QUARV_FRAMEWORK_DIR) + "/Relatorios/";

db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (!bd.Connected()) {
        teste::CriarBaseTeste(bd, "relatorios.fdb");
        db::TIBSQL q;
        db::TIBTransaction tr(&bd);
        q.SetDatabase(&bd);
        q.SetTransaction(&tr);
        tr.StartTransaction();
        for (auto [codigo, nome] : std::vector<std::pair<int, const char*>>{
                 {1058, nullptr}, {132, "AFEGANISTÃO"}, {639, "ARGENTINA"}, {1589, "CHILE"}, {5860, "PARAGUAI"}}) {
            if (!nome) continue;
            q.SQL().SetText("insert into PAISES (CODIGO, NOME) values (:C, :N)");
            q.ParamByName("C")->SetAsInteger(codigo);
            q.ParamByName("N")->SetAsString(nome);
            q.ExecQuery();
        }
        q.SQL().SetText("update PARAMETROS set CNPJ = '11.222.333/0001-81', EMAIL = 'contato@demo.com.br' where EMPRESA = 1");
        q.ExecQuery();
        tr.Commit();
    }
    return bd;
}

int Contar(db::TIBDatabase& bd, const std::string& sql) {
    int n = 0;
    teste::ComConsulta(bd, sql, [&](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); });
    return n;
}

std::string Escrever(const std::string& pasta, const std::string& nome, const std::string& texto) {
    const std::string c = pasta + "/" + nome;
    rtl::WriteFileBytes(c, texto);
    return c;
}

const char* ModeloSimples(const char* titulo) {
    static std::string s;
    s = std::string("<report title=\"") + titulo +
        "\"><page size=\"A4\"/><title height=\"10\"><text left=\"0\" top=\"0\" width=\"190\" height=\"6\">" +
        titulo + " [NomeEmpresa] [EXTENSO(12.5)] [AppName]</text></title></report>";
    return s.c_str();
}

std::string TextoPdf(const std::string& pdf, const std::string& pasta) { return teste::TextoDoPdf(pdf, pasta); }

using TSpoolerTeste = teste::TSpoolerGuardado;

class Relatorios : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return Base(); }
    std::string NomeEmpresa() const override { return "EMPRESA DEMONSTRAÇÃO"; }
    int Linhas(const std::string& sql) { return Contar(Base(), sql); }
};

TEST_F(Relatorios, ImportarPersonalizarReverter) {
    TDMRelatorio& r = DMRelatorio();
    EXPECT_THROW(r.ImportarRelatorio("X", "X", 0, pasta + "/nada.xml"), rtl::Exception);
    r.ImportarRelatorio("TesteImport", "Teste de importação", 0, Escrever(pasta, "a.xml", ModeloSimples("V1")));
    EXPECT_EQ(r.LocalizarRelatorio("TesteImport").PERSONALIZADO, 0);
    EXPECT_EQ(r.Atual().RELATORIO, r.Atual().RELATORIO_ORIGINAL);
    // A customised version, then a newer delivered one: only the original changes.
    r.ImportarRelatorio("TesteImport", "Teste de importação", 1, Escrever(pasta, "b.xml", ModeloSimples("CUSTOM")));
    r.ImportarRelatorio("TesteImport", "Teste de importação", 0, Escrever(pasta, "c.xml", ModeloSimples("V2")));
    const auto& l = r.LocalizarRelatorio("TesteImport");
    EXPECT_EQ(l.PERSONALIZADO, 1);
    EXPECT_NE(l.RELATORIO.find("CUSTOM"), std::string::npos);
    EXPECT_NE(l.RELATORIO_ORIGINAL.find("V2"), std::string::npos);
    // Reverting takes the new delivered version.
    dialogs->ExpectMessage("Deseja reverter este relatório", ui::mrYes);
    r.ReverterRelatorio("TesteImport");
    EXPECT_EQ(r.LocalizarRelatorio("TesteImport").PERSONALIZADO, 0);
    EXPECT_NE(r.Atual().RELATORIO.find("V2"), std::string::npos);
    // A template the engine cannot read is refused and changes nothing.
    EXPECT_THROW(r.ImportarRelatorio("TesteImport", "T", 0, Escrever(pasta, "d.xml", "<report><oops")),
                 rtl::Exception);
    EXPECT_NE(r.LocalizarRelatorio("TesteImport").RELATORIO.find("V2"), std::string::npos);
    try {
        r.LocalizarRelatorio("NaoExiste");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Relatório 'NaoExiste' não encontrado.");
    }
}

TEST_F(Relatorios, VariaveisExtensoEFuncoes) {
    TDMRelatorio& r = DMRelatorio();
    r.ImportarRelatorio("Extenso", "Extenso", 0,
                        Escrever(pasta, "e.xml",
                                 "<report><page size=\"A4\"/><title height=\"30\">"
                                 "<text left=\"0\" top=\"0\" width=\"180\" height=\"6\">[extenso(VALOR)]</text>"
                                 "<text left=\"0\" top=\"8\" width=\"180\" height=\"6\">[Dobro(21)] [CodEmpresa] [AppVersion]</text>"
                                 "<text left=\"0\" top=\"16\" width=\"180\" height=\"6\">[Eco('x')]</text>"
                                 "</title></report>"));
    r.SetOnUserFunction([](const std::string& nome, const std::vector<rtl::Variant>& a) -> std::optional<rtl::Variant> {
        if (nome == "ECO") return rtl::Variant("eco:" + a.at(0).AsString());
        return std::nullopt;
    });
    TParametroArray p;
    AdicionarParametro(p, "VALOR", rtl::Variant(rtl::Currency(1)));
    TFuncaoArray f;
    AdicionarFuncao(f, "Dobro", [](const std::string&, const std::vector<rtl::Variant>& a) -> std::optional<rtl::Variant> {
        return rtl::Variant(a.at(0).AsInteger() * 2);
    });
    TSpoolerTeste spooler;
    r.SetSpooler(&spooler);
    r.ExecutarComFuncoes("Extenso", p, f, false, 2);
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    EXPECT_EQ(spooler.trabalhos[0].Copies, 2);
    const std::string texto = TextoPdf(r.GerarPdf(), pasta);
    EXPECT_NE(texto.find("UMREAL"), std::string::npos) << texto;
    EXPECT_NE(texto.find("4211.2.3"), std::string::npos) << texto;
    EXPECT_NE(texto.find("eco:x"), std::string::npos) << texto;
    EXPECT_FALSE(r.Preparado());
}

TEST_F(Relatorios, VariosPreparadosNumResultado) {
    TDMRelatorio& r = DMRelatorio();
    r.ImportarRelatorio("Prep1", "Um", 0, Escrever(pasta, "p1.xml", ModeloSimples("PRIMEIRO")));
    r.ImportarRelatorio("Prep2", "Dois", 0, Escrever(pasta, "p2.xml", ModeloSimples("SEGUNDO")));
    r.Preparar("Prep1", {}, true);
    r.Preparar("Prep2", {}, false);
    // The template changes after preparing: what is shown is what was prepared.
    r.ImportarRelatorio("Prep1", "Um", 1, Escrever(pasta, "p3.xml", ModeloSimples("TERCEIRO")));
    TSpoolerTeste spooler;
    r.SetSpooler(&spooler);
    r.Executar("Prep1", {}, false);
    EXPECT_EQ(r.Resultado().Pages.size(), 2u);
    std::string texto = TextoPdf(r.GerarPdf(), pasta);
    EXPECT_NE(texto.find("PRIMEIRO"), std::string::npos);
    EXPECT_NE(texto.find("SEGUNDO"), std::string::npos);
    // The next run loads the template again.
    r.Executar("Prep1", {}, false);
    texto = TextoPdf(r.GerarPdf(), pasta);
    EXPECT_NE(texto.find("TERCEIRO"), std::string::npos);
    EXPECT_EQ(r.Resultado().Pages.size(), 1u);
}

TEST_F(Relatorios, EdicaoPeloEditorComJustificativa) {
    TDMRelatorio& r = DMRelatorio();
    r.ImportarRelatorio("Editavel", "Editável", 0, Escrever(pasta, "ed.xml", ModeloSimples("ANTES")));
    // The editor: a script that rewrites the word in the file it is given.
    const std::string script = Escrever(pasta, "editor.sh",
                                        "#!/bin/sh\nsleep 1\nsed -i 's/ANTES/DEPOIS/' \"$1\"\n");
    ::chmod(script.c_str(), 0700);
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Programas", ProgramaEditorTexto, script);
    }
    r.SetUsuario(1);
    r.SetQtdMinimaJustificativa(10);
    const int logs = Linhas("select count(*) from LOG_TABELAS where TABELA = 'RELATORIO'");
    dialogs->ExpectInput("Informe o motivo da alteração", std::string("curto"));
    dialogs->ExpectMessage("Justificativa deve ter no mínimo 10 caracteres", ui::mrOk, ui::mtError);
    dialogs->ExpectInput("Informe o motivo da alteração", std::string("ajuste do cabeçalho"));
    dialogs->ExpectMessage("Deseja carregar o relatório modificado para o sistema?", ui::mrYes);
    r.EditarRelatorio("Editavel");
    const auto& l = r.LocalizarRelatorio("Editavel");
    EXPECT_EQ(l.PERSONALIZADO, 1);
    EXPECT_NE(l.RELATORIO.find("DEPOIS"), std::string::npos);
    EXPECT_EQ(Linhas("select count(*) from LOG_TABELAS where TABELA = 'RELATORIO' and JUSTIFICATIVA = 'ajuste do cabeçalho'"), 1);
    EXPECT_EQ(Linhas("select count(*) from LOG_TABELAS where TABELA = 'RELATORIO'"), logs + 1);
    EXPECT_TRUE(r.Justificativa().empty());

    // An editor that saves nothing: nothing asked, nothing changed.
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Programas", ProgramaEditorTexto, "true");
    }
    dialogs->ExpectInput("Informe o motivo da alteração", std::string("sem mudança alguma"));
    r.EditarRelatorio("Editavel");
    EXPECT_NE(r.LocalizarRelatorio("Editavel").RELATORIO.find("DEPOIS"), std::string::npos);
    // Cancelling the justification stops the edit.
    dialogs->ExpectInput("Informe o motivo da alteração", std::nullopt);
    EXPECT_THROW(r.EditarRelatorio("Editavel"), rtl::Exception);
}

TEST_F(Relatorios, AlteracoesRegistradasComOUsuarioLogado) {
    const int antes = Usuario.Codigo;
    const auto usuarioDoUltimoLog = [&] {
        return Linhas("select first 1 USUARIO from LOG_TABELAS where TABELA = 'RELATORIO' order by ID desc");
    };
    Usuario.Codigo = 7;
    {
        // A store made after the login (the report-editing screen's own).
        TDMRelatorio proprio;
        proprio.SetBancoDados(&Base());
        proprio.ImportarRelatorio("DoUsuario", "Do usuário", 0, Escrever(pasta, "u.xml", ModeloSimples("U")));
        EXPECT_EQ(usuarioDoUltimoLog(), 7);
    }
    // The process-wide store follows each login.
    TDMRelatorio& r = DMRelatorio();
    InformarUsuarioRelatorios(9);
    r.ImportarRelatorio("DoUsuario", "Do usuário", 0, Escrever(pasta, "u2.xml", ModeloSimples("U2")));
    EXPECT_EQ(usuarioDoUltimoLog(), 9);
    InformarUsuarioRelatorios(0);
    const int logs = Linhas("select count(*) from LOG_TABELAS where TABELA = 'RELATORIO'");
    r.ImportarRelatorio("DoUsuario", "Do usuário", 0, Escrever(pasta, "u3.xml", ModeloSimples("U3")));
    EXPECT_EQ(Linhas("select count(*) from LOG_TABELAS where TABELA = 'RELATORIO'"), logs) << "nobody logged in";
    Usuario.Codigo = antes;
}

TEST_F(Relatorios, DataSetsDoChamador) {
    TDMRelatorio& r = DMRelatorio();
    r.ImportarRelatorio("ComItens", "Itens", 0,
                        Escrever(pasta, "i.xml",
                                 "<report><page size=\"A4\"/><dataset name=\"Itens\"/>"
                                 "<master dataset=\"Itens\" height=\"6\"><text left=\"0\" top=\"0\" width=\"100\" "
                                 "height=\"5\">item [Itens.NOME]</text></master></report>"));
    db::TDataSet itens;
    itens.AddField("NOME", db::TFieldType::ftString, 20);
    itens.Open();
    for (const char* n : {"PARAFUSO", "PORCA"}) {
        itens.Append();
        itens.FieldByName("NOME")->SetAsString(n);
        itens.Post();
    }
    TDBDataSetArray ds;
    AdicionarDataSet(ds, "Itens", &itens);
    TSpoolerTeste spooler;
    r.SetSpooler(&spooler);
    r.ExecutarComDataSets("ComItens", {}, ds, false);
    const std::string texto = TextoPdf(r.GerarPdf(), pasta);
    EXPECT_NE(texto.find("itemPARAFUSO"), std::string::npos) << texto;
    EXPECT_NE(texto.find("itemPORCA"), std::string::npos);
    // Without the data set the template cannot run.
    EXPECT_ANY_THROW(r.Executar("ComItens", {}, false));
}

TEST_F(Relatorios, ConfiguracaoAposConexao) {
    db::test::ExecuteStatements(Base(), {"delete from CONFIGURACAO where NOME starting with 'email.' or NOME = 'relatorios.conta_email'"});
    GravarConfiguracao("email.smtp.servername", TipoConfigTexto, rtl::Variant("smtp.demo.com.br"), &Base());
    GravarConfiguracao("email.smtp.password", TipoConfigTexto, rtl::Variant(CodificarTexto("pw")), &Base());
    GravarConfiguracao("email.smtp.port", TipoConfigInteiro, rtl::Variant(587), &Base());
    GravarConfiguracao("email.smtp.TLS", TipoConfigBooleano, rtl::Variant(1), &Base());
    ConfigurarRelatoriosAposConexao(Base());
    TDMRelatorio& r = DMRelatorio();
    EXPECT_EQ(r.SMTP().Host, "smtp.demo.com.br");
    EXPECT_EQ(r.SMTP().Password, "pw");
    EXPECT_EQ(r.SMTP().Port, "587");
    EXPECT_TRUE(r.SMTP().TLS);
    // Account 2 by default, written back; the sender's name is account 2's
    // even while every account shares the first one's settings.
    EXPECT_EQ(Linhas("select cast(VALOR as integer) from CONFIGURACAO where NOME = 'relatorios.conta_email'"), 2);
    GravarConfiguracao("email.2.nome", TipoConfigTexto, rtl::Variant("Financeiro"), &Base());
    ConfigurarRelatoriosAposConexao(Base());
    EXPECT_EQ(r.SMTP().FromName, "Financeiro");
    EXPECT_EQ(r.SMTP().Host, "smtp.demo.com.br");
    r.ImportarRelatorio("Empresa", "Empresa", 0, Escrever(pasta, "n.xml", ModeloSimples("N")));
    TSpoolerTeste spooler;
    r.SetSpooler(&spooler);
    r.SetNomeEmpresa("");
    ConfigurarRelatoriosAposConexao(Base());
    r.Executar("Empresa", {}, false);
    EXPECT_NE(TextoPdf(r.GerarPdf(), pasta).find("EMPRESADEMONSTRAÇÃO"), std::string::npos);
}

TEST(Destinatarios, SeparacaoEValidacao) {
    std::string principal;
    std::vector<std::string> copias;
    SepararDestinatarios(" a@x.com ; b@y.com.br ; semarroba", principal, copias);
    EXPECT_EQ(principal, "a@x.com");
    EXPECT_EQ(copias, std::vector<std::string>{"b@y.com.br"});
    SepararDestinatarios("a@x.com;b@y.com;c@z.com", principal, copias);
    EXPECT_EQ(copias.size(), 2u);
    SepararDestinatarios("so@um.com", principal, copias);
    EXPECT_EQ(principal, "so@um.com");
    EXPECT_TRUE(copias.empty());
    for (const char* bom : {"a@x.com", "nome.sobrenome+tag@sub.dominio.com.br"}) EXPECT_TRUE(EmailValido(bom)) << bom;
    for (const char* ruim : {"", "a", "a@", "@x.com", "a@x", "a@@x.com", "a..b@x.com", "a@-x.com", "a b@x.com",
                             "a@x.com\r\nBcc: z@z.com"})
        EXPECT_FALSE(EmailValido(ruim)) << ruim;
}

// The two delivered templates run from the store by name with parameters,
// shown in the preview, printed to PDF and sent from the preview by e-mail.
TEST_F(Relatorios, ModelosEntreguesPreviaPdfEEmail) {
    net::teste::TServidorSmtpTeste servidor({net::teste::TModoTlsSmtp::StartTls, "relatorios", "s3cr3t"});
    TDMRelatorio& r = DMRelatorio();
    r.ImportarRelatorio("DadosEmpresa1", "Dados da empresa", 0, PastaModelos + "DadosEmpresa1.xml");
    r.ImportarRelatorio("ListaPaises", "Lista de países", 0, PastaModelos + "ListaPaises.xml");
    r.SMTP().SetHost("127.0.0.1");
    r.SMTP().SetPort(rtl::IntToStr(servidor.Porta()));
    r.SMTP().SetUsername("relatorios");
    r.SMTP().SetFrom("relatorios@demo.com.br");
    r.SMTP().SetFromName("Relatórios");

    TParametroArray p;
    AdicionarParametro(p, "EMPRESA", rtl::Variant(1));
    bool mostrou = false;
    dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        mostrou = true;
        EXPECT_EQ(previa.Relatorio().Pages.size(), 1u);
        report::SavePng(previa.Relatorio().Pages.at(0), pasta + "/DadosEmpresa1.png");
        ASSERT_TRUE(previa.OnEnviarEmail);
        previa.OnEnviarEmail(previa);
        previa.SetModalResult(ui::mrOk);
    });
    dialogs->ExpectInput("Informe o e-mail dos destinatários", std::string("ana@cliente.com.br; bia@cliente.com.br"));
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectInput("Senha do SMTP", std::string("s3cr3t"));
    r.Executar("DadosEmpresa1", p, true, 1, false, TZoomRelatorio::LarguraPagina, "ana@cliente.com.br");
    EXPECT_TRUE(mostrou);
    EXPECT_TRUE(rtl::FileExists(pasta + "/DadosEmpresa1.png"));
    const std::string texto = TextoPdf(r.GerarPdf(), pasta);
    EXPECT_NE(texto.find("EMPRESADEMONSTRAÇÃOLTDA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("11.222.333/0001-81"), std::string::npos) << texto;
    EXPECT_NE(texto.find("QUARVERP1.2.3"), std::string::npos) << texto;
    auto recebidos = servidor.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].Para, (std::vector<std::string>{"ana@cliente.com.br", "bia@cliente.com.br"}));
    EXPECT_EQ(recebidos[0].Usuario, "relatorios");
    EXPECT_NE(recebidos[0].Dados.find("application/pdf"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find("Dados_da_empresa.pdf"), std::string::npos) << recebidos[0].Dados.substr(0, 2000);

    // The banded list with a range of codes.
    TParametroArray lp;
    AdicionarParametro(lp, "CODIGO_INICIAL", rtl::Variant(100));
    AdicionarParametro(lp, "CODIGO_FINAL", rtl::Variant(2000));
    TSpoolerTeste spooler;
    r.SetSpooler(&spooler);
    r.Executar("ListaPaises", lp, false);
    const std::string lista = TextoPdf(r.GerarPdf(), pasta);
    EXPECT_NE(lista.find("AFEGANISTÃO"), std::string::npos) << lista;
    EXPECT_NE(lista.find("CHILE"), std::string::npos);
    EXPECT_EQ(lista.find("PARAGUAI"), std::string::npos);
    EXPECT_NE(lista.find("Totaldepaíses:4"), std::string::npos) << lista;
    EXPECT_LT(lista.find("AFEGANISTÃO"), lista.find("ARGENTINA"));
    EXPECT_NE(lista.find("EMPRESADEMONSTRAÇÃO"), std::string::npos);
    // A text parameter holding SQL is only a value.
    TParametroArray mal;
    AdicionarParametro(mal, "CODIGO_INICIAL", rtl::Variant("0 or 1=1"));
    AdicionarParametro(mal, "CODIGO_FINAL", rtl::Variant(0));
    EXPECT_ANY_THROW(r.Executar("ListaPaises", mal, false));
}

#ifdef QUARV_TESTE_QT
// The company data in the preview as a real window (screenshot kept).
TEST_F(Relatorios, PreviaEmJanela) {
    const std::string saida = teste::JanelasReais(dialogs);
    TDMRelatorio& r = DMRelatorio();
    r.ImportarRelatorio("DadosEmpresa1", "Dados da empresa", 0, PastaModelos + "DadosEmpresa1.xml");
    TParametroArray p;
    AdicionarParametro(p, "EMPRESA", rtl::Variant(1));
    bool salvou = false;
    dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
        salvou = ui::qt::SaveScreenshot(f, saida + "/DadosEmpresa1-previa.png");
        f.SetModalResult(ui::mrOk);
    });
    r.Executar("DadosEmpresa1", p, true, 1, false, TZoomRelatorio::LarguraPagina);
    EXPECT_TRUE(salvou);
}
#endif

TEST_F(Relatorios, EmailInvalidoNaoEnvia) {
    report::TPreparedReport vazio;
    vazio.Pages.resize(1);
    dialogs->ExpectInput("Informe o e-mail dos destinatários", std::string("ana@x.com; errado@; c"));
    try {
        DMRelatorio().EnviarPorEmail(vazio, "T");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "E-mail 'errado@' inválido");
    }
    dialogs->ExpectInput("Informe o e-mail dos destinatários", std::nullopt);
    EXPECT_FALSE(DMRelatorio().EnviarPorEmail(vazio, "T"));
}

TEST_F(Relatorios, CatalogoImportaPastaSemPararNoModeloRuim) {
    const std::string dir = raiz + "/rels";
    rtl::ForceDirectories(dir);
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "DiretórioRelatórios", dir);
    }
    EXPECT_EQ(DiretorioRelatorios(), dir + "/");
    LiberarCatalogo();
    TRelatorio("CatBom1", "Bom um", "Bom1.xml").Registrar();
    TRelatorio("CatRuim", "Ruim", "Ruim.xml").Registrar();
    TRelatorio("CatBom2", "Bom dois", "Bom2.xml").Registrar();
    TRelatorio("CatAusente", "Ausente", "Ausente.xml").Registrar();
    Escrever(dir, "Bom1.xml", ModeloSimples("B1"));
    Escrever(dir, "Ruim.xml", "<report><title");
    Escrever(dir, "Bom2.xml", ModeloSimples("B2"));
    Escrever(dir, "Outro.xml", ModeloSimples("OUTRO"));
    db::TIBDatabase fechado;
    EXPECT_EQ(ImportarRelatoriosPasta(&fechado), 0);
    EXPECT_TRUE(rtl::FileExists(dir + "/Bom1.xml"));
    EXPECT_EQ(ImportarRelatoriosPasta(&Base()), 2);
    // The delivered files stay (a read-only program folder, the next database).
    EXPECT_TRUE(rtl::FileExists(dir + "/Bom1.xml"));
    EXPECT_TRUE(rtl::FileExists(dir + "/Bom2.xml"));
    EXPECT_TRUE(rtl::FileExists(dir + "/Ruim.xml"));
    EXPECT_TRUE(rtl::FileExists(dir + "/Outro.xml"));
    EXPECT_TRUE(DMRelatorio().Existe("CatBom1"));
    EXPECT_TRUE(DMRelatorio().Existe("CatBom2"));
    EXPECT_FALSE(DMRelatorio().Existe("CatRuim"));
    // The failure is in the log, with the file's name.
    std::string log;
    for (const auto& e : std::filesystem::directory_iterator(PastaLogs())) log += rtl::ReadFileBytes(e.path().string());
    EXPECT_NE(log.find("[E] ImportarRelatoriosPasta: Ruim.xml"), std::string::npos) << log;
    LiberarCatalogo();
    EXPECT_TRUE(CatalogoRelatorios().empty());
}

// The delivered catalogue: every file in the folder is imported from the last
// entry to the first and stays, a start that finds them all stored writes
// nothing, a changed delivery is imported again, a personalised template keeps the
// user's version, and the names that no folder of the program delivers yet
// are listed.
TEST_F(Relatorios, CatalogoDosModelosEntregues) {
    const std::string dir = raiz + "/entregues";
    rtl::ForceDirectories(dir);
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "DiretórioRelatórios", dir);
    }
    LiberarCatalogo();
    RegistrarRelatoriosPadrao();
    RegistrarRelatoriosPadrao();   // a second run adds nothing
    const auto& catalogo = CatalogoRelatorios();
    ASSERT_EQ(catalogo.size(), 179u);
    EXPECT_EQ(catalogo.front()->Nome, "RelatorioBase");
    EXPECT_EQ(catalogo.front()->Arquivo, "RelatorioBase.xml");
    EXPECT_EQ(catalogo.back()->Nome, "ComissaoIndicacao1");
    // Names are unique; files are the name + ".xml".
    std::map<std::string, int> nomes;
    for (const auto& r : catalogo) {
        EXPECT_EQ(r->Arquivo, r->Nome + ".xml");
        EXPECT_EQ(++nomes[r->Nome], 1) << r->Nome;
    }
    // A user's version of "Pagar1" stays in force over a newer delivery.
    DMRelatorio().ImportarRelatorio("Pagar1", "Contas a Pagar", 1, Escrever(pasta, "meu.xml", ModeloSimples("MEU")));
    for (const auto& r : catalogo) Escrever(dir, r->Arquivo, ModeloSimples(r->Nome.c_str()));
    std::vector<std::string> avisos;
    EXPECT_EQ(ImportarRelatoriosPasta(&Base(), [&](const std::string& t) { avisos.push_back(t); }), 179);
    ASSERT_EQ(avisos.size(), 180u);
    EXPECT_EQ(avisos.front(), "Carregando relatório 'ComissaoIndicacao1'");
    EXPECT_EQ(avisos[178], "Carregando relatório 'RelatorioBase'");
    EXPECT_EQ(avisos.back(), "Aguarde... Carregando...");
    EXPECT_TRUE(rtl::FileExists(dir + "/Pagar1.xml"));
    avisos.clear();
    Escrever(dir, "Pagar1.xml", ModeloSimples("Pagar1 nova"));
    EXPECT_EQ(ImportarRelatoriosPasta(&Base(), [&](const std::string& t) { avisos.push_back(t); }), 179);
    EXPECT_EQ(avisos, (std::vector<std::string>{"Carregando relatório 'Pagar1'", "Aguarde... Carregando..."}));
    const auto& pagar = DMRelatorio().LocalizarRelatorio("Pagar1");
    EXPECT_EQ(pagar.PERSONALIZADO, 1);
    EXPECT_NE(pagar.RELATORIO.find("MEU"), std::string::npos);
    EXPECT_NE(pagar.RELATORIO_ORIGINAL.find("Pagar1 nova"), std::string::npos);
    // Long titles keep their first 40 characters: the two budget layouts
    // then share one title.
    EXPECT_EQ(DMRelatorio().LocalizarRelatorio("OrcamentosFSC1").TITULO, "Orçamentos por fornecedor/seção/cliente ");
    EXPECT_EQ(DMRelatorio().LocalizarRelatorio("OrcamentosFSC2").TITULO,
              DMRelatorio().LocalizarRelatorio("OrcamentosFSC1").TITULO);
    EXPECT_EQ(DMRelatorio().LocalizarRelatorio("RelatorioBase").PERSONALIZADO, 0);

    // What the program's template folders deliver: the base and the
    // expense hierarchies among them; the rest is listed.
    const std::filesystem::path raizFontes = std::filesystem::path(QUARV_FRAMEWORK_DIR).parent_path();
    std::set<std::string> entregues;
    for (const auto& e : std::filesystem::recursive_directory_iterator(raizFontes)) {
        if (e.path().extension() != ".xml" || e.path().parent_path().filename() != "Relatorios") continue;
        if (e.path().string().find("/build") != std::string::npos) continue;
        entregues.insert(e.path().stem().string());
    }
    std::string faltando;
    for (const auto& r : catalogo)
        if (!entregues.count(r->Nome)) faltando += r->Nome + " ";
    std::printf("Modelos ainda não entregues: %s\n", faltando.c_str());
    for (const char* nome : {"RelatorioBase", "Despesas1", "Despesas2", "Estoque1", "Estoque2", "Estoque3",
                             "VendasProduto1", "ListagemProdutos1", "ProdTributacao1",
                             "GiroProdutos1", "GiroProdutos2", "ListaPrecos1", "Inventario1",
                             "MovProdutos1", "MovProdutos2"})
        EXPECT_TRUE(entregues.count(nome)) << nome;
    LiberarCatalogo();
}

// A template built on "RelatorioBase" keeps the base's page header and
// footer and gives its own data and totals; without the base stored it does
// not run. The expense hierarchies are such templates.
TEST_F(Relatorios, ModeloSobreORelatorioBase) {
    const std::string fontes = std::filesystem::path(QUARV_FRAMEWORK_DIR).parent_path().string();
    TDMRelatorio& r = DMRelatorio();
    teste::ExecutarSQL(Base(), {"delete from RELATORIO where NOME = 'RelatorioBase'", "delete from DESPESA", "delete from GRUPO",
                                "insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('ADMINISTRATIVAS', 'ADM')",
                                "insert into GRUPO (GRUPO) values ('VAZIO')",
                                "insert into DESPESA (DESPESA, GRUPO, DESPESA_OPERACIONAL, GRUPO_DRE, SUBGRUPO_DRE) "
                                "values ('ALUGUEL', 'ADMINISTRATIVAS', 1, 'DESPESAS', 'FIXAS')",
                                "insert into DESPESA (DESPESA, GRUPO, DESPESA_OPERACIONAL) values ('MULTAS', null, 0)"});
    r.ImportarRelatorio("Despesas1", "Hierarquia de despesas e receitas", 0, fontes + "/registers/Relatorios/Despesas1.xml");
    TParametroArray p;
    AdicionarParametro(p, "INCLUIR_CCUSTO", rtl::Variant(1));
    try {
        r.Executar("Despesas1", p, false);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Relatório 'RelatorioBase' não encontrado.");
    }
    r.ImportarRelatorio("RelatorioBase", "Relatório Base", 0, PastaModelos + "RelatorioBase.xml");
    r.ImportarRelatorio("Despesas2", "Hierarquia de despesas no DRE", 0, fontes + "/registers/Relatorios/Despesas2.xml");
    r.Executar("Despesas1", p, false);
    std::string pdf = r.GerarPdf();
    rtl::teste::GuardarAmostra("relatorios/produtos", "Despesas1.pdf", pdf);
    std::string texto = TextoPdf(pdf, pasta);
    const std::string hoje = rtl::DateToStr(rtl::Date());
    for (const char* esperado : {"EMPRESADEMONSTRAÇÃO", "FolhaNº1", "Hierarquiadedespesasereceitas",
                                 "ADMINISTRATIVAS-Centrodecusto:ADM", "ALUGUELSim", "VAZIO", "(semgrupo)MULTASNão",
                                 "Total:3linhas", "QUARVERP1.2.3", hoje.c_str()})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    AdicionarParametro(p, "GRUPOS_DRE", rtl::Variant(rtl::QuotedStr("DESPESAS")));
    r.Executar("Despesas2", p, false);
    pdf = r.GerarPdf();
    rtl::teste::GuardarAmostra("relatorios/produtos", "Despesas2.pdf", pdf);
    texto = TextoPdf(pdf, pasta);
    for (const char* esperado : {"FolhaNº1", "HierarquiadedespesasnoDRE", "DESPESASFIXASALUGUELADMINISTRATIVAS",
                                 "(foradoDRE)(semsub-grupo)MULTAS", "Total:2despesasereceitas"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    // A parent that names itself is refused, not followed for ever.
    Escrever(pasta, "ciclo.xml", "<report parent=\"Ciclo\"><page/></report>");
    r.ImportarRelatorio("Ciclo", "Ciclo", 0, pasta + "/ciclo.xml");
    EXPECT_THROW(r.Executar("Ciclo", {}, false), rtl::Exception);
}

// Loading a template file: the title read from the file (UTF-8, or the
// encoding its declaration names), each empty field named, a missing file
// refused, and a file stored as the delivered version.
TEST_F(Relatorios, CarregarRelatorioDeArquivo) {
    struct Caso {
        const char* Conteudo;
        const char* Titulo;
    };
    for (const Caso& c : std::vector<Caso>{
             {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><report ReportOptions.Description.Text=\" Preços à vista \"/>",
              "Preços à vista"},
             {"<report ReportOptions.Description.Text=\"Sem declaração\"/>", "Sem declaração"},
             {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><report ReportOptions.Description.Text=\"Pre\xe7os\"/>",
              "Preços"},
             {"<report title=\"Sem descrição\"/>", ""}})
        EXPECT_EQ(TdlgCarregarRelatorio::LerTitulo(Escrever(pasta, "t.xml", c.Conteudo)), c.Titulo) << c.Conteudo;
    EXPECT_EQ(TdlgCarregarRelatorio::LerTitulo(pasta + "/nenhum.xml"), "");

    auto* d = ui::New<TdlgCarregarRelatorio>(nullptr);
    const std::string arquivo = Escrever(pasta, "Carregado1.xml",
                                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><report title=\"Carregado\" "
                                         "ReportOptions.Description.Text=\"Relatório carregado à mão\"><page/></report>");
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivo});
    d->btnAbrir->Click();
    EXPECT_EQ(d->edNome->Text(), "Carregado1");
    EXPECT_EQ(d->edTitulo->Text(), "Relatório carregado à mão");
    // Each empty field by its caption, in order; nothing is stored.
    d->edNome->SetText("");
    d->edTitulo->SetText("");
    dialogs->ExpectMessage("Informe o valor do campo Nome", ui::mrOk, ui::mtError);
    EXPECT_FALSE(d->btnOkClick());
    d->edNome->SetText("Carregado1");
    dialogs->ExpectMessage("Informe o valor do campo Título do Relatório", ui::mrOk, ui::mtError);
    EXPECT_FALSE(d->btnOkClick());
    d->edTitulo->SetText("Carregado à mão");
    d->edNomeArquivo->SetText(pasta + "/sumiu.xml");
    try {
        d->btnOkClick();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Arquivo " + pasta + "/sumiu.xml inexistente");
    }
    EXPECT_FALSE(DMRelatorio().Existe("Carregado1"));
    d->edNomeArquivo->SetText(arquivo);
    EXPECT_TRUE(d->btnOkClick());
    const auto& l = DMRelatorio().LocalizarRelatorio("Carregado1");
    EXPECT_EQ(l.TITULO, "Carregado à mão");
    EXPECT_EQ(l.PERSONALIZADO, 0);
    EXPECT_EQ(l.RELATORIO, l.RELATORIO_ORIGINAL);
    ui::Free(d);
}

// The editing window: the filter is a literal text found in the name or the
// title, an edit makes the row personalised (red), reverting brings the
// delivered version back, and the history lists the change.
TEST_F(Relatorios, EditarRelatoriosNaJanela) {
    TDMRelatorio& r = DMRelatorio();
    r.ImportarRelatorio("Pagar9", "Contas a pagar da janela", 0, Escrever(pasta, "p.xml", ModeloSimples("ANTES")));
    r.ImportarRelatorio("Receber9", "Contas a receber da janela", 0, Escrever(pasta, "r.xml", ModeloSimples("R")));
    const std::string script = Escrever(pasta, "editor.sh", "#!/bin/sh\nsleep 1\nsed -i 's/ANTES/DEPOIS/' \"$1\"\n");
    ::chmod(script.c_str(), 0700);
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Programas", ProgramaEditorTexto, script);
    }
    auto* f = ui::New<TFormEditarRelatorio>(nullptr, 1, &Base());
    f->SetTamanhoMinimoJustificativa(5);
    f->Show();
    const auto listados = [f] {
        std::vector<std::string> nomes;
        for (f->QyRelatorios.First(); !f->QyRelatorios.Eof(); f->QyRelatorios.Next())
            nomes.push_back(f->QyRelatorios.FieldByName("NOME")->AsString());
        f->QyRelatorios.First();
        return nomes;
    };
    f->edtFiltro->SetText("gar9");
    EXPECT_EQ(listados(), std::vector<std::string>{"Pagar9"});
    f->edtFiltro->SetText("pag");
    const auto todos = listados();
    EXPECT_NE(std::find(todos.begin(), todos.end(), "Pagar9"), todos.end());
    EXPECT_EQ(std::find(todos.begin(), todos.end(), "Receber9"), todos.end());
    f->edtFiltro->SetText("RECEBER DA JAN");
    EXPECT_EQ(listados(), std::vector<std::string>{"Receber9"});
    f->edtFiltro->SetText("' or ''='");
    EXPECT_TRUE(listados().empty()) << "the text is matched, never run";
    f->edtFiltro->SetText("gar9");
    const auto cor = [f] {
        ui::TColor fundo = ui::clWindow;
        ui::TFont fonte;
        f->GrdRelatorios->OnGetCellColors(f->GrdRelatorios, nullptr, 0, fundo, fonte);
        return fonte.Color;
    };
    EXPECT_NE(cor(), ui::clRed);
    dialogs->ExpectInput("Informe o motivo da alteração", std::string("novo rodapé"));
    dialogs->ExpectMessage("Deseja carregar o relatório modificado para o sistema?", ui::mrYes);
    f->btnEditar->Click();
    EXPECT_EQ(f->QyRelatorios.FieldByName("NOME")->AsString(), "Pagar9");
    EXPECT_EQ(f->QyRelatorios.FieldByName("PERSONALIZADO")->AsInteger(), 1);
    EXPECT_EQ(cor(), ui::clRed);
    // The history of the row lists the change with its justification.
    dialogs->ExpectModal("", [](ui::TCustomForm& janela) {
        auto& h = dynamic_cast<TFormHistoricoAlt&>(janela);
        EXPECT_FALSE(h.DSHistorico.DataSet()->IsEmpty());
        janela.Close();
    });
    f->Histricodealteraes1->Click();
    dialogs->ExpectMessage("Deseja reverter este relatório", ui::mrYes);
    f->Reverter1->Click();
    EXPECT_EQ(f->QyRelatorios.FieldByName("PERSONALIZADO")->AsInteger(), 0);
    EXPECT_NE(cor(), ui::clRed);
    EXPECT_NE(r.LocalizarRelatorio("Pagar9").RELATORIO.find("ANTES"), std::string::npos);
    ui::Free(f);
}

// ---- Integration records over an in-memory key store --------------------------

class Contas : public ::testing::Test, public teste::TPastasTemporarias {
protected:
    void SetUp() override { db::test::ExecuteStatements(Base(), {"delete from CONFIGURACAO where NOME starting with 'email.' or NOME starting with 'contas.'"}); }
    // The stored text of the row (a row equal to its default reads as the
    // caller's default through the store).
    std::string Valor(const std::string& nome) {
        db::TIBSQL q(&Base());
        db::TIBTransaction tr(&Base());
        q.SetTransaction(&tr);
        tr.StartTransaction();
        q.SQL().SetText("select VALOR from CONFIGURACAO where NOME = :N");
        q.ParamByName("N")->SetAsString(nome);
        q.ExecQuery();
        const std::string v = q.Eof() ? "<ausente>" : q.Fields(0)->AsString();
        q.Close();
        tr.Commit();
        return v;
    }
    int Chaves(const std::string& prefixo) {
        return Contar(Base(), "select count(*) from CONFIGURACAO where NOME starting with '" + prefixo + "'");
    }
};

TEST_F(Contas, EmailContaUnicaEContasNumeradas) {
    GravarConfiguracao("email.smtp.password", TipoConfigTexto, rtl::Variant(CodificarTexto("segredo")), &Base());
    GravarConfiguracao("email.smtp.limite_upload", TipoConfigTexto, rtl::Variant("abc"), &Base());
    TContaEmail* c = GetContasEmail(2, &Base());
    EXPECT_EQ(Valor("email.conta_unica"), "1");
    EXPECT_EQ(c->SenhaSMTP, "segredo");
    // A limit that is no number is the default one, never a limit of nothing.
    EXPECT_EQ(c->LimiteUpload, 10000000);
    EXPECT_EQ(c->PortaSMTP, 25);
    EXPECT_EQ(Chaves("email.smtp.2."), 0);
    GravarConfiguracao("email.conta_unica", TipoConfigBooleano, rtl::Variant(0), &Base());
    c = GetContasEmail(2, &Base());
    EXPECT_EQ(Valor("email.smtp.2.port"), "25");
    EXPECT_EQ(Valor("email.2.timeout"), "5000");
    EXPECT_EQ(c->Timeout, 5000);
    EXPECT_EQ(c->LimiteUpload, 10000000);
}

TEST_F(Contas, PixSemChavesGravaOnzeComSegredosCodificados) {
    auto pix = GetConfiguracaoPIX(7, &Base());
    EXPECT_EQ(pix->PSP, pspNenhum);
    EXPECT_EQ(pix->VersaoAPI, 1);
    EXPECT_EQ(pix->Expiracao, 3600);
    EXPECT_EQ(pix->Timeout, 5000);
    EXPECT_EQ(Chaves("contas."), 0);
    pix->SetPSP(pspSicredi);
    pix->SetClientSecret("cs-123");
    pix->SetChavePrivada("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    pix->Gravar(7, &Base());
    EXPECT_EQ(Chaves("contas.integracao_pix.7."), 11);
    EXPECT_EQ(Valor("contas.integracao_pix.7.psp"), "5");
    EXPECT_EQ(Valor("contas.integracao_pix.7.client_secret").find("cs-123"), std::string::npos);
    EXPECT_EQ(Valor("contas.integracao_pix.7.chave_privada").find("PRIVATE"), std::string::npos);
    auto lido = GetConfiguracaoPIX(7, &Base());
    EXPECT_EQ(lido->ClientSecret, "cs-123");
    EXPECT_EQ(lido->ChavePrivada, pix->ChavePrivada);
    // A value stored in the clear by an older version reads as it is.
    GravarConfiguracao("contas.integracao_pix.7.access_key", TipoConfigTexto, rtl::Variant("antiga"), &Base());
    EXPECT_EQ(GetConfiguracaoPIX(7, &Base())->AccessKey, "antiga");
}

TEST_F(Contas, SegredosCifradosComAChaveDaEstacao) {
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "ChaveCredenciais", std::string(64, 'a'));
    }
    const std::string guardado = CodificarSegredo("client-secret");
    EXPECT_EQ(guardado.rfind("{qv2}", 0), 0u);
    EXPECT_NE(CodificarSegredo("client-secret"), guardado);   // a fresh nonce each time
    EXPECT_EQ(DecodificarSegredo(guardado), "client-secret");
    std::string adulterado = guardado;
    adulterado[8] = adulterado[8] == 'A' ? 'B' : 'A';
    EXPECT_THROW(DecodificarSegredo(adulterado), rtl::Exception);
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "ChaveCredenciais", std::string(64, 'b'));
    }
    EXPECT_THROW(DecodificarSegredo(guardado), rtl::Exception);
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.DeleteKey("Configurações", "ChaveCredenciais");
    }
    EXPECT_THROW(DecodificarSegredo(guardado), rtl::Exception);
    EXPECT_EQ(DecodificarSegredo(CodificarSegredo("x")), "x");   // the codec without a key
}

TEST_F(Contas, BoletoCriaSoVinculadoPix) {
    auto b = GetConfiguracaoBoleto(3, "17", 1, "1234567", &Base());
    EXPECT_EQ(b->BancoCobranca, bcoNenhum);
    EXPECT_EQ(Chaves("contas."), 1);
    EXPECT_EQ(Valor("contas.integracao_boleto.3_17_1_1234567.vinculado_pix"), "0");
    b->SetVinculadoPIX(true);
    b->Gravar(3, "17", 1, "1234567", &Base());
    EXPECT_EQ(Chaves("contas.integracao_boleto.3_17_1_1234567."), 10);
    EXPECT_TRUE(GetConfiguracaoBoleto(3, "17", 1, "1234567", &Base())->VinculadoPIX);
}

TEST_F(Contas, ArquivoDaChavePrivadoEApagado) {
    std::string caminho;
    {
        auto pix = GetConfiguracaoPIX(1, &Base());
        pix->SetChavePrivada("CHAVE");
        caminho = pix->GetPathArquivoChavePrivada();
        EXPECT_EQ(pix->GetPathArquivoChavePrivada(), caminho);
        EXPECT_EQ(rtl::ReadFileBytes(caminho), "CHAVE");
        struct stat st {};
        ASSERT_EQ(::stat(caminho.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);
        const std::string pastaArq = rtl::ExtractFileDir(caminho);
        ASSERT_EQ(::stat(pastaArq.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);
        EXPECT_EQ(rtl::ExtractFileName(caminho).rfind("QV", 0), 0u);
        EXPECT_NE(pix->GetPathArquivoCertificado(), caminho);
    }
    EXPECT_FALSE(rtl::FileExists(caminho));
}

}  // namespace
