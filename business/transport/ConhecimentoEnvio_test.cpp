// Building a CT-e from the register's rows and issuing it to the fake
// authority on 127.0.0.1.
#include "business/transport/ConhecimentoDados.h"
#include "business/transport/CartaCorrecaoCTeDados.h"
#include "business/transport/CartaCorrecaoCTeDialog.h"
#include "business/transport/CartaCorrecaoCTeFrame.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "fiscal/dfe/testing/AutoridadeFalsaTransporte.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "fiscal/dfe/testing/CertificadoExpirado.h"
#include "business/transport/ConhecimentoTeste.h"
#include "business/transport/Conhecimento.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "platform/ui/Tabs.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/FiltrosTeste.h"
#include "framework/UnitPesquisar.h"
#include "registers/ServicosPessoas.h"
#include "platform/ui/ComCtrls.h"
#include "framework/VariantesTeste.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/printouts/ImpressaoDACTEDados.h"
#include "fiscal/printouts/REZoCTeDACTEFR.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"
#include "platform/xml/Schema.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "platform/xml/testing/TestCertificates.h"
#include "business/transport/CorpusTransporteTeste.h"
#include "common/ImportacaoArquivosTeste.h"
#include "fiscal/dfe/testing/CorpusRecebido.h"
#include "framework/LinhasDasTabelas.h"
#include "platform/xml/Xml.h"

#include <set>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

namespace quarv::teste {
namespace {

using db::TField;
using F = TAutoridadeFalsaTransporte::TFalha;
// One folder serves three readers: the fake authority is built with it, the module receives it as
// cte.path_schemas, and the tests validate the stored files against it. The file names used
// further down, such as procCTe_v4.00.xsd, carry the version too, so a new layout version means
// changing both the folder and those names.
const std::string SchemasCTe = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00";

// Issued on the first call and kept for the whole process, so the module and the tests sign with
// the same key pair: SetUp writes it out as the station's .pfx, and the import test signs its
// altered documents with it again. The number after the colon in the subject is the CNPJ the tests
// expect as the issuer's.
const xml::teste::TCertificadoTeste& CertificadoTransportadora() {
    static const auto c =
        net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
    return c;
}

// Adds the transport registers to the shared database on the first call and returns the same
// database afterwards. The flag is raised only after the preparation returns, so one that throws
// is tried again by the next test. Nothing here undoes what a test changes: a test that alters
// shared rows or settings has to put them back, or SetUp has to clear them.
db::TIBDatabase& BaseEnvio() {
    db::TIBDatabase& bd = BaseCadastro();
    static bool preparada = false;
    if (!preparada) {
        PrepararCadastrosTransporte(bd);
        preparada = true;
    }
    return bd;
}

// Fixture for issuing, cancelling, importing, printing and mailing CT-e. Each test gets its own
// folder, fake authority, mail server and module. Members are built in the order declared and
// destroyed in reverse, so the folder and both servers are there before the module and outlast it.
// The tests queue the expected dialogs first, then call the module, then compare the database, the
// component's memory and the requests the authority received.
class EnvioConhecimentoTeste : public ui::UiTest {
protected:
    // Root of what a test writes: the CT-e archive, the events, the PDFs, the certificate, the
    // services file and the files the import tests make up all go under raiz.
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseEnvio();
    TAutoridadeFalsaTransporte autoridade{SchemasCTe};
    // Takes mail only through STARTTLS with this login. SetUp stores the same user name in the
    // settings, while the password is not stored: the tests type it into the prompt the module
    // opens.
    net::teste::TServidorSmtpTeste smtp{{net::teste::TModoTlsSmtp::StartTls, "transportes", "segredo"}};
    TModulo<TDMConhecimento> dm;
    // The city register's own codes of São Paulo and Rio de Janeiro, which is what the rows store.
    // They are not the IBGE codes: SetUp looks them up by 3550308 and 3304557, and the tests
    // expect those two numbers again in the built document's cMun.
    std::string sp, rj;
    // The DACTE previews shown, their pages.
    std::vector<report::TPreparedReport> previstas;
    // Joins the text items of one captured preview, page by page, with a line break after each
    // item. A search therefore finds a phrase only if the report prints it as a single item. The
    // at() makes a preview that was not shown an exception instead of a read past the end.
    std::string textoPrevisto(size_t i) {
        std::string r;
        for (auto& p : previstas.at(i).Pages)
            for (auto& x : p.Items)
                if (x.kind == report::TPrimitive::Kind::Text) r += x.Text + "\n";
        return r;
    }

    void SetUp() override {
        ui::UiTest::SetUp();
        // The database outlives the test, so the CT-e rows, the codes kept for the keys and the
        // next numbers of the test before go first. The "starting with" takes all settings
        // beginning with that name, which lets the numbering start afresh whatever model or series
        // was used.
        Executar(bd, {"delete from CONHECIMENTO", "delete from NFE_CODIGO",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero'"});
        const std::string r = pastas.raiz;
        // Settings are written before novoModulo(), the last step of SetUp, so that whatever the
        // module reads while it is created is already in place. The folders all lead to this
        // test's own root.
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"cte.arquivos.pathcte", r + "/cte"},
                 {"cte.arquivos.pathinu", r + "/inu"},
                 {"cte.arquivos.pathevento", r + "/evento"},
                 {"cte.arquivos.pathws", r + "/ws"},
                 {"cte.path_schemas", SchemasCTe},
                 {"nfe.webservice.uf", "SP"}})
            ConfigurarChave(bd, chave, valor);
        // Environment 2 is homologation in the CT-e layout (tpAmb). The hand-written answers carry
        // the same 2, and the DACTE tests look for "CT-e sem Valor Fiscal" because of it.
        ConfigurarChave(bd, "cte.ambiente", "2", 0);
        // The DACTE templates of the source tree; PDFs and mail kept here.
        const std::string modelos = std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/";
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"cte.dacte.path_arquivo_4.00_57", modelos + "DACTE_4.00.fr3"},
                 {"cte.dacte.path_arquivo_4.00_67", modelos + "DACTE_OS_4.00.fr3"},
                 {"cte.dacte.path_arquivo_evento", modelos + "DACTE_EVENTOS.fr3"},
                 {"cte.arquivos.pathpdf", r + "/pdf"},
                 {"email.smtp.servername", "127.0.0.1"},
                 {"email.smtp.username", "transportes"},
                 {"email.smtp.email", "cte@transportes.com.br"}})
            ConfigurarChave(bd, chave, valor);
        // Read from the running server, since this test's own instance decides the port.
        ConfigurarChave(bd, "email.smtp.port", std::to_string(smtp.Porta()), 0);
        ConfigurarChave(bd, "cte.email.anexarPDF", "1", 1);
        // Deleted instead of set, so the program's defaults hold whatever an earlier test stored.
        // EmailDoCTe relies on it: after issuing, it expects an empty mailbox until it sends
        // something itself.
        Executar(bd, {"delete from CONFIGURACAO where NOME in ('cte.email.auto', 'parametros.contabilista.incluir_email_dfe')"});
        // Takes the place of the preview window: the prepared report is copied into previstas and
        // nothing opens. The hook belongs to the class, not to an object, and holds this fixture's
        // address, so TearDown has to clear it before the fixture goes.
        TREZoCTeDACTEFR::MostrarPreview = [this](report::TFormVisualizaRelatorio& f) { previstas.push_back(f.Relatorio()); };
        ConfigurarChave(bd, "parametros.biblioteca_dfe", "0", 0);
        // The station's certificate is configured as a path and a password, so the generated bytes
        // have to become a file first.
        rtl::WriteFileBytes(r + "/certificado.pfx", CertificadoTransportadora().Pkcs12);
        {
            TParametros par(&bd);
            par.SetArquivoCertificadoEstacao(r + "/certificado.pfx");
            par.SetSenhaCertificado(CertificadoTransportadora().Senha);
        }
        // The services file sends the CT-e operations to this test's fake authority, and ca.pem
        // lets the client accept the certificate that authority presents. Both are only files at
        // this point: apontar() hands them to the component.
        xml::teste::GravarArquivo(r + "/servicos.ini", autoridade.IniServicosCTe());
        xml::teste::GravarArquivo(r + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        sp = Valor(bd, "select CIDADE from CIDADES where IBGE = 3550308");
        rj = Valor(bd, "select CIDADE from CIDADES where IBGE = 3304557");
        // A pointer held by the class itself, shared by whatever test runs next, so TearDown sets
        // it back to null.
        TIntegracaoSIEG::SetDatabase(&bd);
        novoModulo();
    }
    // The module goes first, while the database pointer, the preview hook and the servers it may
    // still use are there. Then the two class-wide hooks are cleared, and the base fixture closes
    // last.
    void TearDown() override {
        dm.reset();
        TREZoCTeDACTEFR::MostrarPreview = nullptr;
        TIntegracaoSIEG::SetDatabase(nullptr);
        ui::UiTest::TearDown();
    }
    // Replaces the module by a fresh one. Tests call it after deleting rows by SQL, because the
    // old module still holds datasets and documents of those rows. The new module is created
    // before the old one is destroyed, so a test that must have none open calls dm.reset() first.
    // Hooks set on the old component, such as its clock, are lost and have to be set again.
    void novoModulo() {
        dm = NovoModulo<TDMConhecimento>(bd);
        apontar(*dm);
    }
    // The module's CT-e component at the fake authority.
    void apontar(TDMConhecimento& m) {
        // Needed for each module created, including the one a window creates for itself, since
        // these are settings of the component and not of the database. The services file must be
        // named before CarregarIniServicos reads it.
        TConfiguracoesCTe& c = m.CTE().Configuracoes();
        c.Arquivos().SetIniServicos(pastas.raiz + "/servicos.ini");
        c.Certificados().SetArquivoCA(pastas.raiz + "/ca.pem");
        c.WebServices().SetTimeOut(3000);
        m.CTE().CarregarIniServicos(false);
        // The component's wait between queries becomes a call that returns at once, so no test
        // spends real time on it.
        m.CTE().WebServices().Retorno.Aguardar = [](unsigned) {};
    }
    // Turns what the fake authority noted against the requests it received into failures of the
    // current test. They are not fatal, so the checks after the call still run and show what was
    // stored.
    void semErros() {
        for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    }
    // Looks the field up in the current module each time, so it goes on working after
    // novoModulo(). The reference is live: it shows the row the dataset stands on now. Tests that
    // need a value after moving to another row, cancelling or deleting copy it into a string
    // first.
    TField& C(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }

    // Fills one party's columns, told apart only by their suffix. The row must already be in
    // insertion or edition. With an empty document the lookup is skipped and only the typed data
    // is stored. The address is the same for all parties, so city and UF are what tells them apart
    // in the built document.
    void parte(const char* sufixo, const char* doc, const char* nome, const std::string& cidade, const char* uf) {
        const std::string s = sufixo;
        if (*doc) C(("CPFCNPJ_" + s).c_str()).SetAsString(doc);   // a registered person fills the rest first
        C(("NOME_" + s).c_str()).SetAsString(nome);
        C(("LOGRADOURO_" + s).c_str()).SetAsString("RUA DAS FLORES");
        C(("NUMERO_" + s).c_str()).SetAsString("100");
        C(("BAIRRO_" + s).c_str()).SetAsString("CENTRO");
        C(("CEP_" + s).c_str()).SetAsString("01001-000");
        C(("CIDADE_" + s).c_str()).SetAsString(cidade);
        C(("UF_" + s).c_str()).SetAsString(uf);
    }
    // A road CT-e from São Paulo to Rio de Janeiro with two NF-e keys,
    // cargo and the interstate split; saved.
    void rodoviario() {
        dm->Novo();
        // A CFOP beginning with 6 is for services to another state, in agreement with the route
        // from SP to RJ and with the interstate split below.
        C("CFOP").SetAsInteger(6353);
        C("NATUREZA_OPERACAO").SetAsString("PRESTACAO DE SERVICO DE TRANSPORTE");
        C("TIPO_IE_TOMADOR").SetAsInteger(9);
        parte("REMETENTE", "33.000.167/0001-01", "REMETENTE INDUSTRIA SA", sp, "SP");
        C("IE_REMETENTE").SetAsString("ISENTO");
        parte("DESTINATARIO", "111.444.777-35", "DESTINATARIO DA SILVA", rj, "RJ");
        C("CIDADE_TERMINO").SetAsString(rj);
        C("UF_TERMINO").SetAsString("RJ");
        // The amounts are typed in, not computed, and fit together: 12% of 1234.50 is 148.14. The
        // destination's 18% less the interstate 12% leaves 6%, which is 74.07, and the 2% of FCP
        // is 24.69. The last two return as text in the document's infAdFisco, so changing the
        // value here means changing them all.
        C("PRESTACAO_VALOR").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("PRESTACAO_VALOR_RECEBER").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("ICMS_BC").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("ICMS").SetAsFloat(12);
        C("ICMS_VALOR").SetAsCurrency(rtl::Currency::FromDouble(148.14));
        C("ICMS_BC_UF_DEST").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("ICMS_UF_DEST").SetAsFloat(18);
        C("ICMS_FCP").SetAsFloat(2);
        C("ICMS_INTERESTADUAL").SetAsFloat(12);
        C("VALOR_FCP").SetAsCurrency(rtl::Currency::FromDouble(24.69));
        C("VALOR_ICMS_UF_DEST").SetAsCurrency(rtl::Currency::FromDouble(74.07));
        C("CARGA_PROD_PREDOM").SetAsString("PECAS AUTOMOTIVAS");
        C("RNTRC").SetAsString("12345678");
        // The line break is there on purpose: the document writes it as ";" in xObs, and the
        // import turns it back into a line break.
        C("OBS_GERAIS").SetAsString("PRIMEIRA LINHA\r\nSEGUNDA LINHA");
        // The details are appended while the CT-e itself is still being inserted, and one Gravar()
        // stores them all. The single component equals the whole value of the service, so the
        // parts add up to the total.
        dm->dstComponente.Append();
        dm->dstComponente.FieldByName("NOME")->SetAsString("FRETE PESO");
        dm->dstComponente.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        dm->dstComponente.Post();
        dm->dstCarga.Append();
        dm->dstCarga.FieldByName("UNIDADE")->SetAsString("01");
        dm->dstCarga.FieldByName("TIPO")->SetAsString("PESO BRUTO");
        dm->dstCarga.FieldByName("QUANTIDADE")->SetAsFloat(1234.5);
        dm->dstCarga.FieldByName("VALOR")->SetAsCurrency(25000);
        dm->dstCarga.Post();
        // Two different keys. The first is used again by the test that looks for the same NF-e in
        // another authorised CT-e.
        for (int k = 1; k <= 2; ++k) {
            dm->TabelaDetalhe.Append();
            dm->TabelaDetalhe.FieldByName("NFE_CHAVE")->SetAsString(cte::teste::ChaveNFe(k));
            dm->TabelaDetalhe.Post();
        }
        // A fatal assertion leaves only this helper, and the test that called it would go on.
        // Tests that cannot go on without the row wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(dm->Gravar());
    }
    // An issued road CT-e (the confirmation answered).
    void emitirRodoviario() {
        rodoviario();
        // Answers have to be queued before the call that opens the dialog, because EmitirCTe()
        // does not return until the question is answered.
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        dm->EmitirCTe();
        // Situation 0 is an authorised CT-e. The other values met in these tests are 4 for one not
        // authorised yet and 1 for a cancelled one.
        ASSERT_EQ(C("SITUACAO").AsInteger(), 0);
    }
    // The document the component holds in memory, not the stored row. It exists only after
    // GerarCTe(), EmitirCTe() or another call that fills the list, and the reference is good until
    // the list is rebuilt or the module replaced.
    cte::TCTe& documento() { return dm->CTE().Conhecimentos()[0].CTe(); }
};

TEST_F(EnvioConhecimentoTeste, RodoviarioEmitidoGuardaChaveProtocoloEXMLProcessado) {
    rodoviario();
    // The id is copied before sending, so the checks can ask the database for the row
    // independently of what the dataset shows.
    const std::string id = C("ID").AsString();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirCTe();
    semErros();
    EXPECT_EQ(C("SITUACAO").AsInteger(), 0);
    const std::string chave = C("CTE_CHAVE").AsString();
    ASSERT_EQ(chave.size(), 44u);
    // In the 44 positions of a key the state takes 2, year and month 4, the CNPJ 14, and then
    // comes the model: positions 21 and 22, offset 20, here 57 for a CT-e.
    EXPECT_EQ(chave.substr(20, 2), "57");
    // The fake authority remembers the protocol it gave to each key, so this compares what the row
    // holds with what was really answered.
    EXPECT_EQ(C("CTE_PROTOCOLO_AUTORIZACAO").AsString(), autoridade.ProtocoloDe(chave));
    EXPECT_FALSE(C("CTE_DATAHORA_AUTORIZACAO").IsNull());
    // What the row keeps is what was stored.
    EXPECT_EQ(Valor(bd, "select SITUACAO || CTE_CHAVE from CONHECIMENTO where ID = " + id), "0" + chave);
    // The stored file is the CT-e joined with its protocol, so it is validated by the schema of
    // the processed document and not by that of the CT-e alone.
    const std::string xml = Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + id);
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasCTe + "/procCTe_v4.00.xsd", erros)) << erros;
    rtl::teste::GuardarAmostra("transporte", "cteProc-rodoviario.xml", xml);
    // Compares the row's issue time with the file and the key on the state's clock. The empty text
    // is the answer that passes.
    EXPECT_EQ(teste::EmissaoForaDoRelogioDoEstado(
                  Valor(bd, "select cast(EMISSAO as varchar(24)) from CONHECIMENTO where ID = " + id), xml, chave),
              "");
    // The key's code is the one stored for the number.
    EXPECT_EQ(std::stoi(chave.substr(35, 8)),
              std::stoi(Valor(bd, "select CODIGO from NFE_CODIGO where MODELO = '57' and SERIE = '1' and NUMERO = " +
                                      C("NUMERO").AsString())));
    const cte::TCTe& c = documento();
    // The test sets no payer, so this is the new record's own choice: the recipient pays, written
    // in the toma03 group.
    EXPECT_EQ(c.ide.toma03.toma, cte::tmDestinatario);
    EXPECT_EQ(c.infCTeNorm.infDoc.infNFe.Count(), 2);
    // Typed with its mask and sent as bare digits. In the same way the city goes out as the IBGE
    // number although the row keeps the register's own code.
    EXPECT_EQ(c.dest.CNPJCPF, "11144477735");
    EXPECT_EQ(c.dest.enderDest.cMun, 3304557);
    EXPECT_EQ(c.emit.CNPJ, "11222333000181");
    EXPECT_EQ(c.Compl.xObs, "PRIMEIRA LINHA;SEGUNDA LINHA");
    EXPECT_EQ(c.imp.infAdFisco, "Valor do ICMS para a UF Destino: R$ 74,07, Valor do FCP para a UF Destino: R$ 24,69");
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // version after it free.
    EXPECT_EQ(c.ide.verProc.rfind("QUARV ", 0), 0u);
}

// The CT-e's layout takes the alphanumeric CNPJ: a sender of the register
// by one, typed as the window stores it, and an NF-e whose key carries one
// are issued with their letters (never their digits alone), the file valid
// by the schema, the key kept whole.
TEST_F(EnvioConhecimentoTeste, ASenderAndANoteOfAnAlphanumericCnpjAreIssuedWithTheirLetters) {
    // "update or insert ... matching" lets the row be written again when another test has already
    // put the same person there. It borrows the address of person 9401.
    Executar(bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, ENDERECO) "
                  "values (9404, 'J', 'INDUSTRIA ALFANUMERICA SA', '12.ABC.345/01DE-35', 'ISENTO', 9401) matching (CODIGO)"});
    rodoviario();
    const std::string chaveNFe =
        MontarChaveAcesso(35, rtl::EncodeDate(2026, 12, 1), "12ABC34501DE35", 1, 4321, 1, 7654321, 55);
    // The key is proved valid before it is used, so a refusal further on cannot come from a wrong
    // check digit in the test itself.
    ASSERT_TRUE(ValidarChaveAcesso(chaveNFe));
    // The road CT-e was already saved, so its row is opened again: the sender is replaced and a
    // third NF-e added to the two that are there. The second Gravar() matters, since the document
    // has to be issued from what is stored.
    dm->TabelaPrincipal.Edit();
    parte("REMETENTE", "12.ABC.345/01DE-35", "INDUSTRIA ALFANUMERICA SA", sp, "SP");
    // The person's code is filled in by typing the document, which proves that a CNPJ with letters
    // finds its person in the register.
    EXPECT_EQ(C("CODIGO_REMETENTE").AsInteger(), 9404);
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("NFE_CHAVE")->SetAsString(chaveNFe);
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirCTe();
    semErros();
    ASSERT_EQ(C("SITUACAO").AsInteger(), 0);
    const std::string xml = Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + C("ID").AsString());
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasCTe + "/procCTe_v4.00.xsd", erros)) << erros;
    rtl::teste::GuardarAmostra("transporte", "cteProc-cnpj-alfanumerico.xml", xml);
    // The group and its first element are searched as one string, so this CNPJ is known to be the
    // sender's and not another party's. A CNPJ reduced to its digits would not match.
    EXPECT_NE(xml.find("<rem><CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<chave>" + chaveNFe + "</chave>"), std::string::npos) << xml;
}

// A waterway CT-e issued through the module: the authority checks its
// modal, which the CT-e's schema leaves open, against the modal's own
// schema (semErros), and the document kept is valid.
TEST_F(EnvioConhecimentoTeste, AquaviarioEmitidoComOModalNoSeuEsquema) {
    rodoviario();
    dm->Alterar();
    // From here the modal of the row decides which group the document carries. What the road CT-e
    // had filled, such as the RNTRC, stays in the row.
    C("CTE_MODAL").SetAsString("03");
    // The waterway data is written without an Append, being one record per CT-e, while each barge
    // below is a row of its own.
    db::TDataSet& a = dm->dstAquaviario;
    a.FieldByName("BASECALC_AFRMM")->SetAsCurrency(rtl::Currency::FromDouble(1234.5));
    // A quarter of the 1234.50 base is 308.625, rounded to 308.63.
    a.FieldByName("VALOR_AFRMM")->SetAsCurrency(rtl::Currency::FromDouble(308.63));
    a.FieldByName("IDENTIFICACAO_NAVIO")->SetAsString("NAVIO UM");
    a.FieldByName("NUMERO_VIAGEM")->SetAsInteger(12);
    a.FieldByName("DIRECAO")->SetAsString("N");
    a.FieldByName("IRIN")->SetAsString("PP1234");
    a.FieldByName("TIPO_NAVEGACAO")->SetAsInteger(1);
    dm->dstBalsa.Append();
    dm->dstBalsa.FieldByName("DESCRICAO")->SetAsString("BALSA UM");
    dm->dstBalsa.Post();
    ASSERT_TRUE(dm->Gravar());
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirCTe();
    semErros();
    ASSERT_EQ(C("SITUACAO").AsInteger(), 0);
    // Reads the request as the authority received it, not the module's own copy. It must have the
    // waterway group and no road group, although the row still holds road data.
    const std::string pedido = autoridade.Pedidos("CTeRecepcaoSincV4").back();
    EXPECT_NE(pedido.find("<aquav>"), std::string::npos) << pedido;
    EXPECT_NE(pedido.find("<xNavio>NAVIO UM</xNavio>"), std::string::npos) << pedido;
    EXPECT_EQ(pedido.find("<rodo>"), std::string::npos);
    const std::string xml = Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + C("ID").AsString());
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasCTe + "/procCTe_v4.00.xsd", erros)) << erros;
    rtl::teste::GuardarAmostra("transporte", "cteProc-aquaviario.xml", xml);
}

// Runs two refusals through the same steps and compares what stays in the row. Status 204 leaves
// situation 4 and keeps the XML, so the row reads "4/com/". Status 206 leaves situation 2 without
// XML: "2/sem/". In both the key column stays blank and EmitirCTe() throws.
TEST_F(EnvioConhecimentoTeste, EnvioRecusadoGuardaOQueOStatusPede) {
    struct Caso {
        int cStat;
        int situacao;
        bool xml;
    };
    for (const Caso& caso : {Caso{204, 4, true}, Caso{206, 2, false}}) {
        // Names the status in a failure message, since both cases run through the same lines.
        SCOPED_TRACE(caso.cStat);
        // The rows are deleted behind the module's back, so a new module is made before the next
        // CT-e is written.
        Executar(bd, {"delete from CONHECIMENTO"});
        novoModulo();
        rodoviario();
        const std::string id = C("ID").AsString();
        autoridade.Roteiro({"", F::Nenhuma, caso.cStat});
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        EXPECT_ANY_THROW(dm->EmitirCTe());
        // One string carries the three facts. In SQL a null joined to text gives null, so the XML
        // is turned into a word and the key gets a coalesce. The trim takes off the column's
        // padding.
        EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || iif(CTE_XML is null, 'sem', 'com') || '/' || "
                            "trim(coalesce(CTE_CHAVE, '')) from CONHECIMENTO where ID = " + id),
                  std::to_string(caso.situacao) + "/" + (caso.xml ? "com" : "sem") + "/");
    }
}

// The authority's answers written here by hand from the CT-e 4.00 return
// layouts (retCTe, retConsSitCTe, retEventoCTe), each with a prefix of its
// own for the CT-e's namespace, declared on the envelope or on the answer.
namespace resposta_cte {

// Also the stem of the service namespaces: Envelope() adds "/wsdl/" and the service's name to it.
const std::string NsCTe = "http://www.portalfiscal.inf.br/cte";

// The value goes in as it is, without escaping, so it must hold no markup characters. The prefix
// has to be declared by an element around it, on the envelope or on the answer.
std::string T(const std::string& tag, const std::string& valor) {
    return "<cte:" + tag + ">" + valor + "</cte:" + tag + ">";
}
// Brasília's clock, as the authority writes it.
std::string Agora() { return teste::Agora(); }

// The key and the digest must be those of the CT-e just sent, because the protocol is joined to
// that document. The callers therefore build it inside the step's answer, when the request arrives
// and the signature already exists.
std::string ProtCTe(const std::string& chave, const std::string& digVal, const std::string& nProt) {
    return "<cte:protCTe versao=\"4.00\"><cte:infProt Id=\"CTe" + nProt + "\">" + T("tpAmb", "2") +
           T("verAplic", "SP-CTe-2024") + T("chCTe", chave) + T("dhRecbto", Agora()) + T("nProt", nProt) +
           T("digVal", digVal) + T("cStat", "100") + T("xMotivo", "Autorizado o uso do CT-e") +
           "</cte:infProt></cte:protCTe>";
}

// SOAP 1.2 with the operation's result wrapper (prefix w); `declaracoes` on
// the envelope besides its own.
std::string Envelope(const std::string& servico, const std::string& resultado, const std::string& payload,
                     const std::string& declaracoes) {
    // The declarations are pasted straight after an attribute, so they have to begin with a space
    // or be empty. Empty is for the answers that declare the prefix on their own element.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
           "soap-envelope\"" + declaracoes + "><soap:Body><w:" + resultado + " xmlns:w=\"" + NsCTe + "/wsdl/" +
           servico + "\">" + payload + "</w:" + resultado + "></soap:Body></soap:Envelope>";
}
// Begins with the space that lets it follow another attribute or an element's name directly.
const std::string DeclaracaoCTe = " xmlns:cte=\"" + NsCTe + "\"";

}  // namespace resposta_cte

// Prefixed answers: the CT-e authorised with its protocol, its cteProc valid
// by its schema (the namespace its protocol takes from the answer declared on
// it), and its cancellation stored with the authority's registration.
TEST_F(EnvioConhecimentoTeste, PrefixedAnswersKeepEveryStoredDocumentValid) {
    namespace r = resposta_cte;
    rodoviario();
    const std::string id = C("ID").AsString();
    const std::string nProt = "135270000054321";
    TAutoridadeFalsaTransporte::TPasso envio;
    envio.Servico = "CTeRecepcaoSincV4";
    // Runs while EmitirCTe() waits for its answer. Only then does the component hold the signed
    // document, and its key and digest are read from there. The captured locals outlive the call.
    envio.Resposta = [&](const std::string&) {
        const cte::Conhecimento& c = dm->CTE().Conhecimentos()[0];
        return r::Envelope("CTeRecepcaoSincV4", "cteRecepcaoResult",
                           "<cte:retCTe versao=\"4.00\">" + r::T("tpAmb", "2") + r::T("cUF", "35") +
                               r::T("verAplic", "SP-CTe-2024") + r::T("cStat", "100") +
                               r::T("xMotivo", "Autorizado o uso do CT-e") +
                               r::ProtCTe(c.NumID(), c.CTe().Signature.DigestValue, nProt) + "</cte:retCTe>",
                           r::DeclaracaoCTe);
    };
    // A step waits for a request to its service and then answers it in place of the fake's usual
    // reply. It must be queued before the sending.
    autoridade.Roteiro(envio);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirCTe();
    // The protocol written in the answer has to arrive unchanged in the row, read from the
    // database and not from the dataset.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || CTE_PROTOCOLO_AUTORIZACAO from CONHECIMENTO where ID = " + id),
              "0/" + nProt);
    const std::string xml = Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + id);
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasCTe + "/procCTe_v4.00.xsd", erros)) << erros << xml;
    rtl::teste::GuardarAmostra("transporte", "cteProc-resposta-prefixada.xml", xml);

    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    const std::string nProtCanc = "135270000054322";
    // Here the prefix is declared on the answer and the envelope carries none, the other way round
    // from the sending above. Between them the two requests cover both places where an authority
    // may declare it.
    TAutoridadeFalsaTransporte::TPasso cancelamento;
    cancelamento.Servico = "CTeRecepcaoEventoV4";
    cancelamento.Resposta = [&](const std::string&) {
        return r::Envelope("CTeRecepcaoEventoV4", "cteRecepcaoEventoResult",
                           "<cte:retEventoCTe versao=\"4.00\"" + r::DeclaracaoCTe + "><cte:infEvento Id=\"ID" +
                               nProtCanc + "\">" + r::T("tpAmb", "2") + r::T("verAplic", "SP-CTe-2024") +
                               r::T("cOrgao", "35") + r::T("cStat", "135") +
                               r::T("xMotivo", "Evento registrado e vinculado a CT-e") + r::T("chCTe", chave) +
                               r::T("tpEvento", "110111") + r::T("xEvento", "Cancelamento") +
                               r::T("nSeqEvento", "1") + r::T("dhRegEvento", r::Agora()) + r::T("nProt", nProtCanc) +
                               "</cte:infEvento></cte:retEventoCTe>",
                           "");
    };
    autoridade.Roteiro(cancelamento);
    // Three dialogs in the order they come up: the reason is typed, the cancellation confirmed,
    // and the registered protocol shown. The last text contains the number scripted above, so it
    // also proves that the answer was read.
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("SERVICO NAO PRESTADO AO TOMADOR"));
    dialogs->ExpectMessage("Confirma o cancelamento do CT-e?", ui::mrYes);
    dialogs->ExpectMessage("Número do protocolo: " + nProtCanc, ui::mrOk);
    dm->CancelarCTe();
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || CTE_PROTOCOLO_CANCELAMENTO from CONHECIMENTO where ID = " + id),
              "1/" + nProtCanc);
    // The event joined with its registration is in memory and in a file. Both are checked, and the
    // file must match the memory byte for byte.
    const cte::TRetInfEvento& ret = dm->CTE().EventoCTe().Evento[0].RetInfEvento;
    EXPECT_TRUE(xml::ValidarXml(ret.XML, SchemasCTe + "/procEventoCTe_v4.00.xsd", erros)) << erros << ret.XML;
    EXPECT_NE(ret.XML.find(nProtCanc), std::string::npos) << "the authority's registration is kept";
    ASSERT_TRUE(rtl::FileExists(ret.NomeArquivo)) << ret.NomeArquivo;
    EXPECT_EQ(rtl::ReadFileBytes(ret.NomeArquivo), ret.XML);
    rtl::teste::GuardarAmostra("transporte", "procEventoCTe-resposta-prefixada.xml", ret.XML);
}

// The sending answered 204 (the authority has the CT-e from a sending whose
// answer was lost): the situation query, run at once, brings its protocol and
// the CT-e is authorised, at the authority's time, the user told, so that the
// month's books take it.
TEST_F(EnvioConhecimentoTeste, A204SettledByTheQueryIsAuthorised) {
    namespace r = resposta_cte;
    rodoviario();
    const std::string id = C("ID").AsString();
    // The request goes through without a transport failure and is answered 204. The step queued
    // below then answers the query that follows by itself.
    autoridade.Roteiro({"CTeRecepcaoSincV4", F::Nenhuma, 204});
    const std::string nProt = "135270000054323";
    TAutoridadeFalsaTransporte::TPasso consulta;
    consulta.Servico = "CTeConsultaV4";
    consulta.Resposta = [&](const std::string&) {
        const cte::Conhecimento& c = dm->CTE().Conhecimentos()[0];
        return r::Envelope("CTeConsultaV4", "cteConsultaCTResult",
                           "<cte:retConsSitCTe versao=\"4.00\"" + r::DeclaracaoCTe + ">" + r::T("tpAmb", "2") +
                               r::T("verAplic", "SP-CTe-2024") + r::T("cStat", "100") +
                               r::T("xMotivo", "Autorizado o uso do CT-e") + r::T("cUF", "35") +
                               r::ProtCTe(c.NumID(), c.CTe().Signature.DigestValue, nProt) + "</cte:retConsSitCTe>",
                           "");
    };
    autoridade.Roteiro(consulta);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectMessage("O CT-e está autorizado na SEFAZ.\r\rProtocolo de autorização: " + nProt, ui::mrOk);
    dm->EmitirCTe();
    // Only one sending may have gone out: after a 204 the query settles the matter, and sending
    // again would only bring the same refusal.
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoSincV4"), 1) << "nothing sent again";
    // Besides situation and protocol, the authorisation time must be there, shown as a word so
    // that no exact time is compared.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || CTE_PROTOCOLO_AUTORIZACAO || '/' || "
                        "iif(CTE_DATAHORA_AUTORIZACAO is null, 'sem hora', 'com hora') from CONHECIMENTO where ID = " +
                            id),
              "0/" + nProt + "/com hora");
    std::string erros;
    const std::string xml = Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + id);
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasCTe + "/procCTe_v4.00.xsd", erros)) << erros << xml;
}

TEST_F(EnvioConhecimentoTeste, EnvioNaoConfirmadoNadaEnviaMasGrava) {
    rodoviario();
    dm->Alterar();
    // The change is left unsaved in the open row, so that what the database holds afterwards tells
    // whether EmitirCTe() saved before asking.
    C("CARACTERISTICAS_SERVICO").SetAsString("ENTREGA URGENTE");
    dialogs->ExpectMessage("Confirma o envio?", ui::mrNo);
    dm->EmitirCTe();
    // The refusal stops the sending but not the saving: the row keeps situation 4 and holds the
    // new text, which read together give "4ENTREGA URGENTE".
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoSincV4"), 0);
    EXPECT_EQ(Valor(bd, "select SITUACAO || CARACTERISTICAS_SERVICO from CONHECIMENTO where ID = " + C("ID").AsString()),
              "4ENTREGA URGENTE");
}

TEST_F(EnvioConhecimentoTeste, RegrasDoDocumentoMontado) {
    rodoviario();
    dm->Alterar();
    // Payer "Outros": the toma4 group with the payer's data.
    C("TOMADOR").SetAsInteger(4);
    // With payer 4 the document cannot point to one of its other parties, so the payer needs
    // columns of its own, filled here.
    parte("TOMADOR", "33.000.167/0001-01", "TOMADOR LTDA", sp, "SP");
    // A shipper abroad: no city, UF or CEP in its address.
    const std::string exterior = Valor(bd, "select first 1 CIDADE from CIDADES where PAIS <> 1058 and PAIS is not null");
    // The city register may hold no foreign city. Then the shipper is left out here and its checks
    // are skipped further down.
    if (!exterior.empty()) {
        parte("EXPEDIDOR", "", "EXPEDIDOR EXTERIOR", exterior,
              Valor(bd, "select first 1 UF from CIDADES where CIDADE = '" + exterior + "'").c_str());
    }
    // Two previous documents of one issuer, formatted and plain.
    for (const char* doc : {"33.000.167/0001-01", "33000167000101"}) {
        // The two rows differ only in the mask of the CNPJ. The builder has to see one issuer, so
        // the checks expect one group with two documents in it.
        dm->dstDocAnterior.Append();
        dm->dstDocAnterior.FieldByName("CPF_CNPJ")->SetAsString(doc);
        dm->dstDocAnterior.FieldByName("TIPO")->SetAsString("00");
        dm->dstDocAnterior.FieldByName("NUMERO")->SetAsInteger(10);
        dm->dstDocAnterior.Post();
    }
    dm->dstVeiculos.Append();
    dm->dstVeiculos.FieldByName("RENAVAM")->SetAsString("12345678901");
    dm->dstVeiculos.FieldByName("PLACA")->SetAsString("ABC-1234");
    dm->dstVeiculos.Post();
    // With the approximate taxes shown.
    ConfigurarChave(bd, "cte.mostrar_total_tributos", "1", 0);
    // With the setting on, the approximate taxes are added after the typed text: 15% of 200.00 is
    // 30.00, which gives "R$ 30,00 (15,00%)". The two interstate values are set to zero so that
    // their own sentence does not appear in the same field.
    C("ICMS_INF_ADICIONAIS").SetAsString("X");
    C("PRESTACAO_VALOR").SetAsCurrency(200);
    C("CARGA_TRIBUTARIA").SetAsFloat(15);
    C("VALOR_ICMS_UF_DEST").SetAsCurrency(0);
    C("VALOR_FCP").SetAsCurrency(0);
    // Builds the document from the row as it is being edited. Nothing is saved or sent, and the
    // checks read the component's memory.
    dm->GerarCTe();
    const cte::TCTe& c = documento();
    EXPECT_EQ(c.ide.toma4.toma, cte::tmOutros);
    EXPECT_EQ(c.ide.toma4.CNPJCPF, "33000167000101");
    EXPECT_EQ(c.ide.toma4.xNome, "TOMADOR LTDA");
    EXPECT_EQ(c.ide.toma4.enderToma.cMun, 3550308);
    if (!exterior.empty()) {
        // parte() wrote a postal code for this shipper too and the row has a UF, so the empty
        // values prove that the builder drops them for an address abroad. 1058 is the country code
        // of Brazil.
        EXPECT_EQ(c.exped.enderExped.cMun, 0);
        EXPECT_EQ(c.exped.enderExped.UF, "");
        EXPECT_EQ(c.exped.enderExped.CEP, 0);
        EXPECT_NE(c.exped.enderExped.cPais, 1058);
    }
    // The count is asserted before the first element is read, because an index into an empty list
    // would end the test with a less useful message.
    ASSERT_EQ(c.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
    EXPECT_EQ(c.infCTeNorm.docAnt.emiDocAnt[0].idDocAnt.Count(), 2);
    ASSERT_EQ(c.infCTeNorm.rodo.veic.Count(), 1);
    EXPECT_EQ(c.infCTeNorm.rodo.veic[0].placa, "ABC1234");
    EXPECT_EQ(c.imp.infAdFisco, "X;;Valor aproximado de tributos: R$ 30,00 (15,00%);");
    // Put back by hand: the database is shared and SetUp does not touch this setting, so later
    // tests would get the tax line in their documents.
    ConfigurarChave(bd, "cte.mostrar_total_tributos", "0", 0);
    dm->Desistir();

    // The helper needs no module. The hyphen and the spaces around go, and a plate of the newer
    // letter pattern comes out unchanged.
    for (const auto& [placa, enviada] : std::vector<std::pair<std::string, std::string>>{
             {"ABC-1234", "ABC1234"}, {"ABC1D23", "ABC1D23"}, {" ABC1234 ", "ABC1234"}})
        EXPECT_EQ(TDMConhecimento::PlacaSemSeparador(placa), enviada) << placa;
}

// Model 67 is the CT-e OS, which takes one vehicle. The refusal comes from GerarCTe(), before
// anything is signed or sent, so the authority has no part in this test.
TEST_F(EnvioConhecimentoTeste, CTeOSComDoisVeiculosERecusado) {
    dm->Novo();
    C("MODELO").SetAsString("67");
    C("SERIE").SetAsString("1");
    C("CIDADE_TERMINO").SetAsString(rj);
    C("UF_TERMINO").SetAsString("RJ");
    parte("TOMADOR", "33.000.167/0001-01", "AGENCIA DE TURISMO LTDA", sp, "SP");
    for (const char* placa : {"ABC1234", "XYZ9876"}) {
        dm->dstVeiculos.Append();
        dm->dstVeiculos.FieldByName("RENAVAM")->SetAsString("12345678901");
        dm->dstVeiculos.FieldByName("PLACA")->SetAsString(placa);
        dm->dstVeiculos.Post();
    }
    // Erro() runs the call and gives back the message of what it threw, so the user's whole text
    // is compared.
    EXPECT_EQ(Erro([&] { dm->GerarCTe(); }), "Informe apenas um veículo para o CTe-OS");
    dm->Desistir();
}

TEST_F(EnvioConhecimentoTeste, ChaveDeNFeEmOutroCTeAutorizadoPergunta) {
    rodoviario();
    const std::string chave = cte::teste::ChaveNFe(1);
    // Puts a second, authorised CT-e in the database that carries the first NF-e of the one being
    // edited. gen_id with step 1 takes a new id, and with step 0 it reads that same id again for
    // the detail row, so the two statements have to stay together and in this order.
    Executar(bd, {"insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, CTE_FINALIDADE, CIDADE_INICIO, "
                  "UF_INICIO, CIDADE_TERMINO, UF_TERMINO) values (gen_id(GEN_CONHECIMENTO_ID, 1), '57', '1', 1234, 0, "
                  "0, '" + sp + "', 'SP', '" + rj + "', 'RJ')",
                  "insert into CONHECIMENTO_NFE (CONHECIMENTO_ID, NFE_CHAVE) values (gen_id(GEN_CONHECIMENTO_ID, 0), '" +
                      chave + "')"});
    // The question names the other CT-e by its number filled up to nine positions, 1234 as
    // 000001234, followed by the NF-e's key. Answering No makes the check return false.
    dialogs->ExpectMessage("000001234 " + chave, ui::mrNo);
    EXPECT_FALSE(dm->VerificarNFeEmOutroCTe());
    dialogs->ExpectMessage("Continuar assim mesmo?", ui::mrNo);
    dm->Alterar();
    dm->GerarCTe();   // stopped: nothing built
    EXPECT_EQ(dm->CTE().Conhecimentos().Count(), 0);
    dm->Desistir();
}



TEST_F(EnvioConhecimentoTeste, CanceladoPorEventoGuardaProtocoloESituacao) {
    ASSERT_NO_FATAL_FAILURE(emitirRodoviario());
    // Copied before cancelling and trimmed, because it is compared with the authority's own record
    // of the key.
    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    const std::string id = C("ID").AsString();
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("SERVICO NAO PRESTADO AO TOMADOR"));
    dialogs->ExpectMessage("Confirma o cancelamento do CT-e?", ui::mrYes);
    // The fake gives out the protocol, so the test cannot know it yet. An expected text may be
    // just a part of the one shown.
    dialogs->ExpectMessage("Número do protocolo: ", ui::mrOk);
    dm->CancelarCTe();
    semErros();
    EXPECT_TRUE(autoridade.Cancelada(chave));
    // Taken from the component's event after the call, then used as the reference for the row and
    // for the printed DACTE.
    const std::string protocolo = dm->CTE().EventoCTe().Evento[0].RetInfEvento.nProt;
    ASSERT_FALSE(protocolo.empty());
    EXPECT_EQ(dm->CTE().EventoCTe().Evento[0].RetInfEvento.cStat, 135);
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || CTE_PROTOCOLO_CANCELAMENTO from CONHECIMENTO where ID = " + id),
              "1/" + protocolo);
    std::string erros;
    const std::string evento = dm->CTE().EventoCTe().Evento[0].RetInfEvento.XML;
    EXPECT_TRUE(xml::ValidarXml(evento, SchemasCTe + "/procEventoCTe_v4.00.xsd", erros)) << erros;
    rtl::teste::GuardarAmostra("transporte", "procEventoCTe-cancelamento.xml", evento);

    // The status query finds it cancelled; the row, which has its key, is
    // not changed.
    dm->ConsultarSituacaoCTe();
    // 101 is the authority's status for a cancelled CT-e.
    EXPECT_EQ(dm->CTE().WebServices().Consulta.cStat, 101);
    EXPECT_EQ(C("SITUACAO").AsInteger(), 1);

    // Its DACTE now carries the cancellation's protocol (the watermark of
    // homologation comes before the cancelled mark).
    previstas.clear();
    dm->VisualizarDACTE();
    // Issuing had already shown a DACTE, so the list was emptied before this one. The count proves
    // that a single preview came from VisualizarDACTE().
    ASSERT_EQ(previstas.size(), 1u);
    const std::string t = textoPrevisto(0);
    EXPECT_NE(t.find("CT-e sem Valor Fiscal"), std::string::npos);
    EXPECT_NE(t.find("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"), std::string::npos);
    EXPECT_NE(t.find(protocolo), std::string::npos);
}

// On its last day, a minute after the certificate's end (the station in São
// Paulo), neither the CT-e's sending nor its cancellation signs with it:
// each tells when it ended, on the state's clock, and to load a new one;
// nothing is signed, sent or kept. A minute before its end it was
// authorised.
TEST_F(EnvioConhecimentoTeste, NadaSeAssinaComOCertificadoVencidoHaUmMinuto) {
    const rtl::test::TZonaDefinida estacao("America/Sao_Paulo");
    // One variable serves as the clock. The hook holds a reference to it, so a new value moves the
    // time for the module without setting the hook again.
    rtl::TDateTime agora = 0;
    // Puts the clock on the current module's component. It has to be called again after
    // novoModulo(), because the new component comes with its own clock.
    auto relogio = [&] { dm->CTE().SSL().Agora = [&agora] { return agora; }; };
    relogio();
    const rtl::TDateTime fim = dm->CTE().SSL().CertDataVenc();
    // TDateTime counts in days, so a minute is 1 divided by 1440.
    const rtl::TDateTime minuto = 1.0 / (24 * 60);
    agora = fim - minuto;
    ASSERT_NO_FATAL_FAILURE(emitirRodoviario());
    const std::string autorizado = C("ID").AsString();

    agora = fim + minuto;
    // The requests are counted before the expired attempts. The same counts afterwards show that
    // neither path reached the authority, while the sending that succeeded earlier is left out of
    // the comparison.
    const int envios = autoridade.Requisicoes("CTeRecepcaoSincV4");
    const int eventos = autoridade.Requisicoes("CTeRecepcaoEventoV4");
    // Each path has a name and the steps to run. ConferirRecusados() takes them with the
    // certificate's end to check each refusal. The first path asks about the CT-e already
    // authorised, and "Confirma o envio?" is not queued for it: the refusal comes before that
    // question.
    const std::vector<teste::TCaminhoAssinado> casos = {
        {"enviado",
         [&] {
             rodoviario();
             dialogs->ExpectMessage("Já existe um CTe autorizado com a mesma finalidade", ui::mrYes);
             dm->EmitirCTe();
         }},
        {"cancelamento",
         [&] {
             // The attempt before left its own row open in the module, so the cancellation starts
             // from a new module and goes to the authorised CT-e by its id.
             novoModulo();
             relogio();
             ASSERT_TRUE(dm->Localizar("ID", autorizado));
             dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("SERVICO NAO PRESTADO AO TOMADOR"))
                 .ExpectMessage("Confirma o cancelamento do CT-e?", ui::mrYes);
             dm->CancelarCTe();
         }},
    };
    teste::ConferirRecusados(casos, fim);
    // The unsent CT-e may stay as a row, but without a signed XML.
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO where ID <> " + autorizado + " and CTE_XML is not null"), "0");
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoSincV4"), envios);
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoEventoV4"), eventos);
    EXPECT_EQ(Valor(bd, "select SITUACAO from CONHECIMENTO where ID = " + autorizado), "0");
    semErros();
}

TEST_F(EnvioConhecimentoTeste, CancelamentoSemChaveParaComMensagem) {
    ASSERT_NO_FATAL_FAILURE(emitirRodoviario());
    // Changes the row behind the dataset, which goes on showing the old key until Atualizar()
    // reads it again.
    Executar(bd, {"update CONHECIMENTO set CTE_CHAVE = null where ID = " + C("ID").AsString()});
    dm->Atualizar();
    // Without a key the module offers the status query first. Answered No, the cancellation ends
    // in the error below and no event goes out.
    dialogs->ExpectMessage("Deseja fazer a consulta da situação do CT-e?", ui::mrNo);
    EXPECT_EQ(Erro([&] { dm->CancelarCTe(); }), "CT-e sem chave de acesso: consulte a situação do CT-e antes de cancelar.");
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoEventoV4"), 0);

    // The status query fills the key and the protocol of a row without key.
    const std::string protocolo = C("CTE_PROTOCOLO_AUTORIZACAO").AsString();
    // The protocol is taken away as well, so that both have to come back from the authority. Its
    // text was copied beforehand for the comparison.
    Executar(bd, {"update CONHECIMENTO set CTE_PROTOCOLO_AUTORIZACAO = null where ID = " + C("ID").AsString()});
    dm->Atualizar();
    dialogs->ExpectMessage("O CT-e está autorizado na SEFAZ.\r\rProtocolo de autorização: " + protocolo, ui::mrOk);
    dm->ConsultarSituacaoCTe();
    EXPECT_EQ(dm->CTE().WebServices().Consulta.cStat, 100);
    EXPECT_EQ(rtl::Trim(C("CTE_CHAVE").AsString()).size(), 44u);
    EXPECT_EQ(C("CTE_PROTOCOLO_AUTORIZACAO").AsString(), protocolo);
    // The query has saved what it filled in: the row is not left open in edition.
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
}

TEST_F(EnvioConhecimentoTeste, ExportarECopiar) {
    // The CT-e is created inside the call as well, but the message belongs to the export: a saved
    // CT-e without XML has nothing to write.
    EXPECT_EQ(Erro([&] {
                  rodoviario();
                  dm->ExportarXML(pastas.raiz + "/x.xml");
              }),
              "CT-e não foi gerado");
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirCTe();
    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    const std::string arquivo = pastas.raiz + "/" + chave + "-cte.xml";
    dm->ExportarXML(arquivo);
    // The export is a plain copy of the stored column, byte for byte, so the signature in the file
    // stays valid.
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), C("CTE_XML").AsString());

    // The copy: a new CT-e in edition with the next number and the details.
    const int numero = C("NUMERO").AsInteger();
    dialogs->ExpectMessage("serão copiados para um novo conhecimento", ui::mrYes);
    dm->Duplicar();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    // The number is the next in sequence, and the copy starts as an unsent CT-e: situation 4 and
    // no XML. The parties and values come along.
    EXPECT_EQ(C("NUMERO").AsInteger(), numero + 1);
    EXPECT_EQ(C("SITUACAO").AsInteger(), 4);
    EXPECT_TRUE(C("CTE_XML").IsNull());
    EXPECT_EQ(C("NOME_DESTINATARIO").AsString(), "DESTINATARIO DA SILVA");
    EXPECT_EQ(C("PRESTACAO_VALOR").AsCurrency(), rtl::Currency::FromDouble(1234.5));
    ASSERT_TRUE(dm->Gravar());
    const std::string novo = C("ID").AsString();
    // The details are counted only after saving. The NF-e rows point to the CT-e by
    // CONHECIMENTO_ID, while the cargo and component tables use ID.
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_NFE where CONHECIMENTO_ID = " + novo), "2");
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_CARGA where ID = " + novo), "1");
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_COMPONENTE where ID = " + novo), "1");
}

namespace {
// The text with the element's first occurrence after the group's opening
// tag replaced ("" removes it).
std::string trocarNoGrupo(std::string xml, const std::string& grupo, const std::string& elemento,
                          const std::string& novo) {
    // Searches for the group, then for the element from there on, then for its closing tag. Only
    // tags without attributes are matched. If one of the three is missing the text comes back
    // unchanged, so a wrong name shows up as a test that alters nothing.
    const size_t g = xml.find("<" + grupo + ">");
    const size_t a = xml.find("<" + elemento + ">", g);
    const size_t b = xml.find("</" + elemento + ">", a);
    if (g == std::string::npos || a == std::string::npos || b == std::string::npos) return xml;
    // The closing tag is three characters longer than its name, "</" and ">": for CNPJ that is 7.
    // The piece cut out runs from the opening "<" to the end of that tag.
    return xml.replace(a, b + elemento.size() + 3 - a, novo);
}
}  // namespace

// Authorised, then the save fails: the answer stays on the row being
// edited (key, protocol, XML) and the next save stores it.
TEST_F(EnvioConhecimentoTeste, GravacaoQueFalhaDepoisDaAutorizacaoGuardaAResposta) {
    // The first save of a key fails (the objects made before the register
    // holds the table; the trigger fails only on the sequence's first step,
    // so it is left in place, inert).
    dm.reset();
    // The trigger counts the updates that carry a key and raises only on the first. A sequence is
    // not undone by a rollback, so the failed save still uses up step 1 and the next save goes
    // through. The sequence is created only when absent, since Firebird would refuse a second one
    // of the same name, and it is restarted on each run.
    Executar(bd, {"execute block as begin if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = "
                  "'TESTE_CTE_FALHAS')) then execute statement 'create sequence TESTE_CTE_FALHAS'; end",
                  "alter sequence TESTE_CTE_FALHAS restart with 0",
                  "create or alter exception TESTE_CTE_FALHA 'falha de teste'",
                  "create or alter trigger TESTE_CTE_FALHA for CONHECIMENTO before update as begin "
                  "if (new.CTE_CHAVE is not null and gen_id(TESTE_CTE_FALHAS, 1) = 1) then exception "
                  "TESTE_CTE_FALHA; end"});
    novoModulo();
    rodoviario();
    const std::string id = C("ID").AsString();
    // The failure of the save reaches the user as an error dialog after the sending is confirmed.
    // EmitirCTe() itself does not throw.
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectMessage("falha de teste", ui::mrOk, ui::mtError);
    dm->EmitirCTe();
    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    ASSERT_EQ(chave.size(), 44u);
    // The database has no key yet while the dataset, still open in edition, does. Losing that open
    // row would lose the authority's answer.
    EXPECT_EQ(Valor(bd, "select trim(coalesce(CTE_CHAVE, '-')) from CONHECIMENTO where ID = " + id), "-");
    EXPECT_NE(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    ASSERT_TRUE(dm->Gravar());
    // The second save is an ordinary Gravar(). No new sending is needed to store the protocol the
    // authority gave the first time.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || CTE_CHAVE || '/' || CTE_PROTOCOLO_AUTORIZACAO from CONHECIMENTO "
                        "where ID = " + id),
              "0/" + chave + "/" + autoridade.ProtocoloDe(chave));
    EXPECT_FALSE(Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + id).empty());
}

// A CT-e file as it comes: the company's own again (the key's code kept),
// another company's after its question, a party found by name, a party that
// is not registered, the key already stored, files that are no CT-e.
TEST_F(EnvioConhecimentoTeste, ImportacaoDeArquivosDeCTe) {
    emitirRodoviario();
    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    const std::string numero = C("NUMERO").AsString();
    // The file as issued is the raw material of this whole test: the later files are this text
    // with one piece changed.
    const std::string original = C("CTE_XML").AsString();
    const std::string arquivo = pastas.raiz + "/" + chave + "-cte.xml";
    rtl::WriteFileBytes(arquivo, original);
    // The key is looked up before anything is recorded, so the same file cannot come in twice.
    EXPECT_EQ(Erro([&] { dm->ImportarCTE(arquivo); }), "CT-e '" + chave + "' já está cadastrada");
    EXPECT_EQ(Erro([&] { dm->ImportarCTE(pastas.raiz + "/nada.xml"); }),
              "Arquivo " + pastas.raiz + "/nada.xml não existe");
    // A sound XML of another document, to tell "not a CT-e" from "not readable".
    rtl::WriteFileBytes(pastas.raiz + "/nfe.xml", "<nfeProc><NFe><infNFe Id=\"NFe1\" versao=\"4.00\"/></NFe></nfeProc>");
    EXPECT_EQ(Erro([&] { dm->ImportarCTE(pastas.raiz + "/nfe.xml"); }), "Este não é um arquivo de CT-e válido");

    // The company's own CT-e, gone from the register: no question, every
    // group back, the key's code of the number as the file has it.
    Executar(bd, {"delete from CONHECIMENTO", "update NFE_CODIGO set CODIGO = 1 where MODELO = '57' and NUMERO = " + numero});
    // The code kept for the number was set to 1 just above, so the check after the import shows
    // that the code is taken from the file's key and not left as it was.
    novoModulo();
    ASSERT_TRUE(dm->ImportarCTE(arquivo));
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    const std::string id = C("ID").AsString();
    // One line compares the main columns. The people's codes are found by their documents, and the
    // postal code and the CPF are stored masked although the file has bare digits. The empty payer
    // and delivery fields take their defaults.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '|' || CTE_CHAVE || '|' || NUMERO || '|' || CTE_MODAL || '|' || "
                        "CODIGO_REMETENTE || '|' || CODIGO_DESTINATARIO || '|' || CEP_REMETENTE || '|' || "
                        "NUMERO_REMETENTE || '|' || trim(ICMS_CST) || '|' || PRESTACAO_VALOR || '|' || ICMS_VALOR || '|' || "
                        "TEM_LOCAL_ENTREGA || '|' || CPFCNPJ_DESTINATARIO from CONHECIMENTO where ID = " + id),
              "0|" + chave + "|" + numero + "|01|9401|9402|01.001-000|100|00|1234.50|148.14|0|111.444.777-35");
    EXPECT_EQ(C("OBS_GERAIS").AsString(), "PRIMEIRA LINHA\r\nSEGUNDA LINHA");
    EXPECT_EQ(C("CTE_PROTOCOLO_AUTORIZACAO").AsString(), autoridade.ProtocoloDe(chave));
    // The column keeps the file exactly as it came, not a version written again by the program.
    EXPECT_EQ(C("CTE_XML").AsString(), original);
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_NFE where CONHECIMENTO_ID = " + id), "2");
    EXPECT_EQ(Valor(bd, "select UNIDADE || '|' || TIPO || '|' || cast(QUANTIDADE as numeric(9, 1)) from CONHECIMENTO_CARGA where ID = " + id),
              "01|PESO BRUTO|1234.5");
    EXPECT_EQ(Valor(bd, "select ITEM || NOME || VALOR from CONHECIMENTO_COMPONENTE where ID = " + id),
              "1FRETE PESO1234.50");
    EXPECT_EQ(std::stoi(Valor(bd, "select CODIGO from NFE_CODIGO where MODELO = '57' and NUMERO = " + numero)),
              std::stoi(chave.substr(35, 8)));

    // The issue instant as its dhEmi says, on the company state's clock: a
    // CT-e issued at 10:15 in the state's zone is kept at 10:15 (not the
    // import's time), one of an issuer an hour ahead at 09:15.
    {
        // dhEmi has 25 characters, such as 2024-05-10T08:00:00-03:00: the date in the first 10 and
        // the offset in the last 6, from position 19. The assertion after it makes sure the
        // closing tag follows, so the cuts are where they should be.
        const size_t i = original.find("<dhEmi>") + 7;
        const std::string dia = original.substr(i, 10), fuso = original.substr(i + 19, 6);
        ASSERT_EQ(original.substr(i + 25, 8), "</dhEmi>");
        // The offset in minutes with its sign, "-03:00" giving -180.
        const int minutos = (fuso[0] == '-' ? -1 : 1) * (std::stoi(fuso.substr(1, 2)) * 60 + std::stoi(fuso.substr(4, 2)));
        // Writes minutes back as an offset. The sign is written apart and the rest uses absolute
        // values, because the remainder of a negative number is negative: -120 gives "-02:00".
        const auto deslocado = [](int m) {
            char t[32];
            std::snprintf(t, sizeof t, "%c%02d:%02d", m < 0 ? '-' : '+', std::abs(m) / 60, std::abs(m) % 60);
            return std::string(t);
        };
        // With the state at -03:00, the second case carries -02:00: 10:15 there is 09:15 in the
        // state. Both cases are computed from the file's own offset, so the test holds whatever
        // offset the document was issued with.
        for (const auto& [offset, hora] : {std::pair{fuso, std::string("10:15:00")},
                                           std::pair{deslocado(minutos + 60), std::string("09:15:00")}}) {
            SCOPED_TRACE(offset);
            Executar(bd, {"delete from CONHECIMENTO"});
            novoModulo();
            std::string x = original;
            // The new instant has the same 25 characters as the old one, so the rest of the file
            // does not move.
            x.replace(i, 25, dia + "T10:15:00" + offset);
            const std::string emitidoAs = pastas.raiz + "/emitido-as-" + hora.substr(0, 2) + "-cte.xml";
            rtl::WriteFileBytes(emitidoAs, x);
            ASSERT_TRUE(dm->ImportarCTE(emitidoAs));
            // There is no condition in the query because the table was emptied and holds only the
            // imported row. The time is cut to 8 characters to drop the fractions.
            EXPECT_EQ(Valor(bd, "select cast(cast(EMISSAO as date) as varchar(10)) || ' ' || "
                                "substring(cast(cast(EMISSAO as time) as varchar(13)) from 1 for 8) from CONHECIMENTO"),
                      dia + " " + hora);
        }
    }

    // Another company's document whose recipient carries only a name (its
    // CNPJ empty, as the layout allows).
    Executar(bd, {"delete from CONHECIMENTO"});
    novoModulo();
    // (In homologation the recipient's name is the authority's notice.)
    const std::string outra = trocarNoGrupo(
        trocarNoGrupo(trocarNoGrupo(original, "emit", "CNPJ", "<CNPJ>33000167000101</CNPJ>"), "dest", "CPF",
                      "<CNPJ></CNPJ>"),
        "dest", "xNome", "<xNome>DESTINATARIO DA SILVA</xNome>");
    const std::string arquivoOutra = pastas.raiz + "/outra-cte.xml";
    rtl::WriteFileBytes(arquivoOutra, outra);
    // Answered No the import gives back false and leaves no row. The same file is then taken with
    // a Yes, so the difference lies in the answer alone.
    dialogs->ExpectMessage("CNPJ do Emitente do CT-e (33.000.167/0001-01 - TRANSPORTES TESTE LTDA) é diferente da "
                           "empresa atual (11.222.333/0001-81 - TRANSPORTES TESTE LTDA)",
                           ui::mrNo);
    EXPECT_FALSE(dm->ImportarCTE(arquivoOutra));
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO"), "0");
    dialogs->ExpectMessage("é diferente da empresa atual", ui::mrYes);
    ASSERT_TRUE(dm->ImportarCTE(arquivoOutra));
    EXPECT_EQ(C("CODIGO_DESTINATARIO").AsInteger(), 9402) << "found by its name";
    EXPECT_EQ(C("CPFCNPJ_DESTINATARIO").AsString(), "");

    // A name the register lacks: the message, the search left without a row.
    Executar(bd, {"delete from CONHECIMENTO"});
    novoModulo();
    const std::string semCadastro = pastas.raiz + "/sem-cadastro-cte.xml";
    rtl::WriteFileBytes(semCadastro, trocarNoGrupo(outra, "dest", "xNome", "<xNome>DESTINATARIO DA SILVA ME</xNome>"));
    // After the message the search window opens for the user to pick the person. It is closed
    // without a choice, and the import ends with an error of its own.
    dialogs->ExpectMessage("é diferente da empresa atual", ui::mrYes)
        .ExpectMessage("Destinatário 'DESTINATARIO DA SILVA ME' não cadastrado.\r\rClique OK para selecionar o "
                       "destinatário manualmente.",
                       ui::mrOk)
        .ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    EXPECT_EQ(Erro([&] { dm->ImportarCTE(semCadastro); }), "Destinatário 'DESTINATARIO DA SILVA ME' não encontrado");
    // A CPF/CNPJ the register lacks.
    const std::string cnpjNovo = pastas.raiz + "/cnpj-novo-cte.xml";
    rtl::WriteFileBytes(cnpjNovo, trocarNoGrupo(original, "rem", "CNPJ", "<CNPJ>11444777000161</CNPJ>"));
    const std::string erro = Erro([&] { dm->ImportarCTE(cnpjNovo); });
    // The text between the two ends is the name in the file, which is not what matters here, so
    // only the start and the end are compared.
    EXPECT_TRUE(erro.starts_with("CPF/CNPJ do remetente '11.444.777/0001-61 - ") && erro.ends_with("' não cadastrado"))
        << erro;
    // Without a protocol: asked first; a protocol without its key is no
    // protocol of this document.
    const std::string semProtocolo = pastas.raiz + "/sem-protocolo-cte.xml";
    // Searched without the closing ">", since this element carries attributes.
    const size_t protocolo = original.find("<protCTe");
    ASSERT_NE(protocolo, std::string::npos);
    rtl::WriteFileBytes(semProtocolo, original.substr(0, protocolo) +
                                          original.substr(original.find("</protCTe>") + std::string("</protCTe>").size()));
    dialogs->ExpectMessage("Arquivo é um CT-e não processado. Não consta chave do CT-e", ui::mrNo);
    EXPECT_FALSE(dm->ImportarCTE(semProtocolo));
    const std::string semChave = pastas.raiz + "/sem-chave-cte.xml";
    rtl::WriteFileBytes(semChave, trocarNoGrupo(original, "infProt", "chCTe", ""));
    EXPECT_EQ(Erro([&] { dm->ImportarCTE(semChave); }),
              "Documento fiscal recusado: Campo obrigatório ausente: chCTe (em /protCTe/infProt)");
    // Covers the refusals since the last deletion together: none left a row, and the next line
    // shows that none left the module in the middle of an insertion.
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO"), "0");
    EXPECT_NE(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
}

// Every decimal and group the layouts of a CT-e, a CT-e OS, a GTV-e and a
// simplified CT-e require (as the build's tables of their schemas say),
// taken out of a sound document in turn and the document signed again, and
// a value not of its form: the import refuses each naming the field, before
// any question, and stores nothing; the sound document goes on (the company's own issued CT-e is
// imported, a model document without its protocol reaches the question).
TEST_F(EnvioConhecimentoTeste, ImportacaoRecusaCadaCampoObrigatorioAusente) {
    emitirRodoviario();
    const std::string emitido = C("CTE_XML").AsString();
    Executar(bd, {"delete from CONHECIMENTO"});
    novoModulo();
    // A component of the test's own, used only to write the model documents, so the module's list
    // of documents is not touched.
    TREZoCTe gerador;
    // A model document of the kind alone, as the writer gives it.
    const auto modelo = [&](const std::function<void(cte::TCTe&)>& preencher, const std::string& elemento) {
        gerador.Conhecimentos().Clear();
        cte::Conhecimento& d = gerador.Conhecimentos().Add();
        preencher(d.CTe());
        gerador.Conhecimentos().GerarCTe();
        const std::string x = d.XMLOriginal();
        const size_t a = x.find("<" + elemento + " "), b = x.find("</" + elemento + ">");
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos) << elemento;
        return x.substr(a, b + elemento.size() + 3 - a);
    };
    // One kind of document: its root element, the name the messages use for it with its article,
    // the layout and schema the required fields come from, and a sound text to start from.
    struct Tipo {
        const char *documento, *nome;
        xml::TLeiaute leiaute;
        const char* esquema;
        std::string texto;
    };
    const Tipo tipos[] = {
        {"CTe", "do CT-e", xml::TLeiaute::CTe400, "cte_v4.00.xsd", emitido},
        {"CTeOS", "do CT-e OS", xml::TLeiaute::CTeOS400, "cteOS_v4.00.xsd", modelo(cte::teste::OS, "CTeOS")},
        {"GTVe", "da GTV-e", xml::TLeiaute::GTVe400, "GTVe_v4.00.xsd", modelo(cte::teste::GTVe, "GTVe")},
        {"CTeSimp", "do CT-e simplificado", xml::TLeiaute::CTeSimp400, "cteSimp_v4.00.xsd",
         modelo([](cte::TCTe& c) { cte::teste::Simp(c, false); }, "CTeSimp")},
    };
    const std::string arquivo = pastas.raiz + "/sem-campo-cte.xml";
    for (const Tipo& t : tipos) {
        SCOPED_TRACE(t.documento);
        // Taking out a field breaks the signature, so each altered text is signed again with the
        // company's certificate. The refusal can then only be about the field.
        const auto assinar = [&](const std::string& x) {
            return xml::teste::Reassinar(x, CertificadoTransportadora(), t.documento, "infCte");
        };
        const std::string inteiro = assinar(t.texto);
        const std::vector<xml::teste::TSemCampo> casos =
            xml::teste::SemCadaCampoObrigatorio(inteiro, t.leiaute, SchemasCTe + "/" + t.esquema, t.documento, assinar);
        // Guards against an empty list, with which the loop below would pass without having tried
        // anything.
        EXPECT_GT(casos.size(), 10u);
        // For the issued CT-e a few fields of weight are looked for by name, so that a gap in the
        // list of required fields is noticed and not just a lower count.
        if (t.texto == emitido)
            for (const char* c : {"ide", "emit", "vPrest", "vTPrest", "vRec", "vComp", "imp", "ICMS", "vICMS",
                                  "infCTeNorm", "infCarga", "qCarga", "infModal"}) {
                bool achado = false;
                for (const auto& k : casos) achado = achado || k.Campo == c;
                EXPECT_TRUE(achado) << c << " is not among the required fields found";
            }
        // The number of dialogs shown so far. Compared again after the refusals, it proves that
        // none of them asked the user anything.
        const size_t mostrados = dialogs->Shown().size();
        for (const auto& c : casos) {
            SCOPED_TRACE(c.Caminho);
            rtl::WriteFileBytes(arquivo, c.Texto);
            const std::string erro = Erro([&] { dm->ImportarCTE(arquivo); });
            // The message must have the common beginning and name the field that was taken out. A
            // refusal for another reason does not count.
            EXPECT_TRUE(erro.starts_with("Documento fiscal recusado: ") && xml::teste::Nomeia(erro, c.Campo)) << erro;
            EXPECT_NE(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
        }
        // A value of a thousands mark and a decimal comma, named as well.
        if (t.texto.find("<vTPrest>") != std::string::npos) {
            rtl::WriteFileBytes(arquivo, assinar(xml::teste::ComValor(t.texto, "vTPrest", "1.234,50")));
            const std::string erro = Erro([&] { dm->ImportarCTE(arquivo); });
            EXPECT_TRUE(erro.starts_with("Documento fiscal recusado: Valor inválido em vTPrest: '1.234,50'")) << erro;
        }
        // A file of the layout before (3.00, until 2024): told so, not a bare invalid value.
        {
            // Only the version numbers change, in the document and in its modal, and the text is
            // signed again. The message has to speak of the version and give the place where it
            // was read.
            const std::string antigo = rtl::StringReplace(
                rtl::StringReplace(t.texto, "versao=\"4.00\"", "versao=\"3.00\"", rtl::rfReplaceAll),
                "versaoModal=\"4.00\"", "versaoModal=\"3.00\"", rtl::rfReplaceAll);
            rtl::WriteFileBytes(arquivo, assinar(antigo));
            const std::string erro = Erro([&] { dm->ImportarCTE(arquivo); });
            EXPECT_EQ(erro, "Documento fiscal recusado: Versão 3.00 do leiaute " + std::string(t.nome) +
                                " não é aceita: o sistema lê somente a versão 4.00 (em /" + t.documento +
                                "/infCte/@versao)");
        }
        EXPECT_EQ(dialogs->Shown().size(), mostrados);
        EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO"), "0");
        // The counterpart of the refusals: the same document with nothing taken out must go
        // through. The issued CT-e is imported and removed again for the next kind. The models
        // have no protocol, so they get as far as the question about it and are answered No.
        rtl::WriteFileBytes(arquivo, inteiro);
        if (t.texto == emitido) {
            ASSERT_TRUE(dm->ImportarCTE(arquivo));
            Executar(bd, {"delete from CONHECIMENTO"});
            novoModulo();
        } else {
            dialogs->ExpectMessage("Arquivo é um CT-e não processado. Não consta chave do CT-e", ui::mrNo);
            EXPECT_FALSE(dm->ImportarCTE(arquivo));
        }
    }
}

// The register's window from the main menu, as a user opens it.
constexpr char kItemConhecimento[] = "ConhecimentodeTransporte1";
using ImportacaoCorpusConhecimento =
    TImportacaoPelaJanela<EnvioConhecimentoTeste, TFormConhecimento, RegistrarTelasConhecimento, kItemConhecimento>;

// CT-e of each modal and CT-e OS of every shape their layouts allow, made by
// a walk of the official schemas (every optional group taken and left,
// every choice's branch, repeated elements at their least, a few and their
// most) in UTF-8, ISO-8859-1 and UTF-16, judged by xmllint against the
// document's schema and the modal's, not by the build's tables, each in its
// authorisation, its parties the register's people, chosen at once in the
// register's "Importar CT-e": every document is recorded (one without its
// protocol and those of another company after their questions, a Yes each;
// a No to one of them stores nothing), its number, CFOP, values, modal and
// lists what the file says, read apart, its parties the people of their
// documents. Every CNPJ keeps the letters the layout's pattern gave it:
// half the documents' companies are a person of the register by a CNPJ of
// the alphanumeric form, the other company's documents (and their keys)
// carry one, and so do the keys of the documents they carry. A document
// whose sender is not registered is refused naming it. Each single
// mutation xmllint refuses, chosen alone, is refused naming what it changed,
// and no table changes. Seeded: the same documents every run.
TEST_F(ImportacaoCorpusConhecimento, EverySoundDocumentOfEachModalIsRecordedAndEachForbiddenMutationRefusedByName) {
    // The window is opened by the fixture this one derives from. Without it there is no button to
    // press for the import.
    ASSERT_NE(form, nullptr);
    // The company of the alphanumeric CNPJ, as the people window stores it;
    // the company itself a person of its register too (a new record's
    // default sender, which no document without one may take).
    Executar(bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, ENDERECO) "
                  "values (9404, 'J', 'INDUSTRIA ALFANUMERICA SA', '12.ABC.345/01DE-35', 'ISENTO', 9401) matching (CODIGO)"});
    {
        TParametros par(&bd);
        ASSERT_FALSE(rtl::Trim(par.GetCNPJCPF()).empty());
        Executar(bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, ENDERECO) "
                      "values (9405, 'J', 'A EMPRESA', '" + FormatarCPFCNPJ(par.GetCNPJCPF()) +
                      "', 'ISENTO', 9401) matching (CODIGO)"});
    }
    // The people the corpus may use, by their bare document, with their code in the register. A
    // party found in a file but not in this map is expected to be stored without a code.
    const std::map<std::string, std::string> pessoas = {
        {"33000167000101", "9401"}, {"12ABC34501DE35", "9404"}, {"11144477735", "9402"}};
    // Counts over both kinds of document, checked at the end, so that the loop cannot pass for
    // want of the cases it is meant to cover.
    int alfanumericos = 0;
    int semParte = 0;   // documents without a sender
    const std::vector<std::pair<std::string, std::string>> modais = {
        {"rodo", "cteModalRodoviario_v4.00.xsd"},  {"aereo", "cteModalAereo_v4.00.xsd"},
        {"aquav", "cteModalAquaviario_v4.00.xsd"}, {"ferrov", "cteModalFerroviario_v4.00.xsd"},
        {"duto", "cteModalDutoviario_v4.00.xsd"},  {"multimodal", "cteMultiModal_v4.00.xsd"}};
    // The files chosen in the dialog, then what they ask (`perguntas`
    // queues it), the button pressed.
    std::set<std::string> vistos;
    // Both roots go through the same steps: 36 documents are asked for the CT-e with its six
    // modals and 12 for the CT-e OS, which has a single modal schema.
    for (const auto& [raiz, esquema, quantos] :
         {std::tuple{std::string("CTe"), "cte_v4.00.xsd", 36}, std::tuple{std::string("CTeOS"), "cteOS_v4.00.xsd", 12}}) {
        SCOPED_TRACE(raiz);
        const bool os = raiz == "CTeOS";
        const auto corpus = GerarCorpusRecebido(
            {.Fonte = QUARV_SOURCE_DIR,
             .Pasta = SchemasCTe,
             .Esquema = esquema,
             .Raiz = raiz,
             .Tipo = os ? &DocumentoCTeOS : &DocumentoCTe,
             .Modais = os ? decltype(modais){{"rodoOS", "cteModalRodoviarioOS_v4.00.xsd"}} : modais,
             .VersaoModal = "4.00",
             .Quantos = quantos,
             .Saida = pastas.raiz + "/corpus/" + raiz,
             .Mais = {},
             .Acerto = std::string(QUARV_SOURCE_DIR) + "/business/transport/testdata/acerto_transporte_registro.py"});
        const TProtocoloTransporte& protocolo = os ? ProtocoloCTeOS : ProtocoloCTe;
        // Splits the corpus into sound documents, forbidden mutations and a text of those the
        // schema did not judge as intended. That text must be empty, or the rest would be testing
        // the generator's mistakes.
        const auto [sons, mutacoes, foraDoEsquema] = xml::teste::Separar(corpus);
        ASSERT_EQ(foraDoEsquema, "");
        // The state of all tables before the import. Compared with the state after it, it tells
        // which tables the import wrote.
        const auto vazia = LinhasDasTabelas(bd);
        std::vector<std::string> arquivos;
        // Each document gets its protocol except the one at position 4, which serves the question
        // about a CT-e that was not processed.
        for (size_t i = 0; i < sons.size(); ++i) arquivos.push_back(NoProtocolo(sons[i].Arquivo, protocolo, i != 4));
        importar(arquivos, [&] {
            int esperados = 0;
            // Queues the questions in the order the files are read. Position 4 has no protocol,
            // positions 3, 8, 13 and so on are another company's, and position 8 is answered No.
            // The summary therefore counts one less than the files: 36 documents give 35.
            for (size_t i = 0; i < sons.size(); ++i) {
                if (i == 4) dialogs->ExpectMessage("Arquivo é um CT-e não processado. Não consta chave do CT-e", ui::mrYes);
                if (i % 5 == 3)
                    dialogs->ExpectMessage("CNPJ do Emitente do CT-e (TR.4NS.P0R/T001-88 - ", i == 8 ? ui::mrNo : ui::mrYes);
                if (i != 8) ++esperados;
            }
            dialogs->ExpectMessage("Importação concluída. " + std::to_string(esperados) + " registros importados", ui::mrOk);
        });
        const auto depois = LinhasDasTabelas(bd);
        for (size_t i = 0; i < sons.size(); ++i) {
            SCOPED_TRACE(arquivos[i]);
            // The file is read again from disk and its values taken from the XML, so the expected
            // figures do not pass through the import being tested.
            const xml::TXmlDocument doc = xml::TXmlDocument::Parse(rtl::ReadFileBytes(arquivos[i]));
            // Searched below the root because the document may be wrapped together with its
            // protocol or stand alone.
            const xml::TXmlNode inf = doc.Root().Find("infCte"), ide = inf.Child("ide");
            // The Id is the key with three letters in front, cut off here. The documents at
            // positions 4 and 8 are treated apart, as the one without protocol and the one
            // refused. An empty id means there is no row to compare.
            const std::string id = LinhaDoImportado(bd, "CONHECIMENTO", "CTE_CHAVE", inf.Attribute("Id").substr(3),
                                                     ide.Child("nCT").Text(), i == 4, i == 8);
            if (id.empty()) continue;
            const std::string onde = " where ID = " + id;
            EXPECT_EQ(Valor(bd, "select NUMERO || '|' || trim(SERIE) || '|' || trim(MODELO) || '|' || CFOP from CONHECIMENTO" + onde),
                      ide.Child("nCT").Text() + "|" + ide.Child("serie").Text() + "|" + ide.Child("mod").Text() + "|" +
                          ide.Child("CFOP").Text());
            const xml::TXmlNode prest = inf.Child("vPrest");
            // Both sides are turned into numbers, because the database and the file may write the
            // same value with a different count of decimals.
            EXPECT_DOUBLE_EQ(NumeroDoBanco(Valor(bd, "select PRESTACAO_VALOR from CONHECIMENTO" + onde)),
                             NumeroDoTexto(prest.Child("vTPrest")));
            EXPECT_DOUBLE_EQ(NumeroDoBanco(Valor(bd, "select PRESTACAO_VALOR_RECEBER from CONHECIMENTO" + onde)),
                             NumeroDoTexto(prest.Child("vRec")));
            EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_COMPONENTE" + onde),
                      std::to_string(prest.Children("Comp").size()));
            EXPECT_EQ(rtl::Trim(Valor(bd, "select CTE_MODAL from CONHECIMENTO" + onde)), ide.Child("modal").Text());
            // Not all kinds of CT-e have this group. Where it is missing, the documents and the
            // cargo are not compared.
            if (const xml::TXmlNode norm = inf.Child("infCTeNorm")) {
                const xml::TXmlNode docs = norm.Child("infDoc");
                EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_NFE where CONHECIMENTO_ID = " + id),
                          std::to_string(docs ? docs.Children("infNFe").size() : 0));
                if (const xml::TXmlNode carga = norm.Child("infCarga")) {
                    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_CARGA" + onde),
                              std::to_string(carga.Children("infQ").size()));
                    EXPECT_DOUBLE_EQ(NumeroDoBanco(Valor(bd, "select coalesce(CARGA_VALOR, 0) from CONHECIMENTO" + onde)),
                                     NumeroDoTexto(carga.Child("vCarga")));
                }
            }
            // Each party the person of its document, the document as the
            // file wrote it, masked.
            for (const char* parte : {"rem", "dest", "exped", "receb"}) {
                const xml::TXmlNode p = inf.Child(parte);
                if (!p) {
                    // A party the document leaves out is stored as none,
                    // never the company the new record starts with.
                    const std::string s = std::string(parte) == "rem"    ? "REMETENTE"
                                          : std::string(parte) == "dest" ? "DESTINATARIO"
                                          : std::string(parte) == "exped" ? "EXPEDIDOR"
                                                                          : "RECEBEDOR";
                    EXPECT_EQ(Valor(bd, "select coalesce(CODIGO_" + s + ", 0) || '|' || coalesce(CPFCNPJ_" + s +
                                            ", '') || '|' || coalesce(NOME_" + s + ", '') from CONHECIMENTO" + onde),
                              "0||")
                        << parte;
                    // Adds one only for a missing sender. The end of the test requires at least
                    // one such document.
                    semParte += std::string(parte) == "rem";
                    continue;
                }
                const std::string doc = p.ChildText(p.Child("CNPJ") ? "CNPJ" : "CPF");
                const std::string sufixo = std::string(parte) == "rem"     ? "REMETENTE"
                                           : std::string(parte) == "dest"  ? "DESTINATARIO"
                                           : std::string(parte) == "exped" ? "EXPEDIDOR"
                                                                           : "RECEBEDOR";
                const auto pessoa = pessoas.find(doc);
                // A known document must give its person's code and an unknown one none, which
                // reads from the database as an empty text.
                EXPECT_EQ(Valor(bd, "select CODIGO_" + sufixo + " from CONHECIMENTO" + onde),
                          pessoa == pessoas.end() ? "" : pessoa->second) << parte << " " << doc;
                const std::string mascara = doc.size() == 14 ? "__.___.___/____-__" : doc.size() == 11 ? "___.___.___-__" : "";
                std::string mascarado = mascara;
                // Puts the document's characters one by one in the places marked "_" and leaves
                // the punctuation: 33000167000101 becomes 33.000.167/0001-01. Letters go through
                // the same way. A document that is neither 14 nor 11 long gets an empty mask and
                // so an empty text.
                for (size_t k = 0, j = 0; k < mascarado.size(); ++k)
                    if (mascarado[k] == '_') mascarado[k] = doc[j++];
                EXPECT_EQ(Valor(bd, "select CPFCNPJ_" + sufixo + " from CONHECIMENTO" + onde), mascarado) << parte;
                alfanumericos += doc == "12ABC34501DE35";
            }
            // The keys of the documents it carries, letters and all.
            if (const xml::TXmlNode norm = inf.Child("infCTeNorm"); norm && norm.Child("infDoc")) {
                for (const xml::TXmlNode& n : norm.Child("infDoc").Children("infNFe")) {
                    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_NFE where CONHECIMENTO_ID = " + id +
                                            " and NFE_CHAVE = '" + n.ChildText("chave") + "'"),
                              "1");
                }
            }
            // Notes which modal was really recorded, by the element inside infModal.
            if (const xml::TXmlNode m = inf.Find("infModal")) vistos.insert(m.FirstChild().LocalName());
        }

        // A party the register lacks: the sender's (the taker's) document
        // of one of them changed, under another key.
        {
            // The party is the sender in a CT-e and the taker in a CT-e OS. The group and its CNPJ
            // are searched as one string, so no other party with the same document is changed.
            const std::string de = os ? "<toma><CNPJ>33000167000101</CNPJ>" : "<rem><CNPJ>33000167000101</CNPJ>";
            const std::string para = os ? "<toma><CNPJ>45123987000170</CNPJ>" : "<rem><CNPJ>45123987000170</CNPJ>";
            const std::string novo = pastas.raiz + "/corpus/" + raiz + "/parte-nova.xml";
            bool escrito = false;
            // Stops at the first document that has the text. Those of the other company are
            // skipped, because their question would come before the refusal that is wanted.
            for (size_t i = 0; i < sons.size() && !escrito; ++i)
                escrito = i % 5 != 3 && Trocado(sons[i].Arquivo, novo, de, para, "CTe");
            ASSERT_TRUE(escrito) << "no document of the corpus has " << de;
            const std::string a = NoProtocolo(novo, protocolo, true);
            importar({a}, [&] {
                dialogs
                    ->ExpectMessage(std::string("Ocorreu um erro ao carregar o arquivo ") + a + "\r\rMensagem: CPF/CNPJ do " +
                                        (os ? "tomador" : "remetente") + " '45.123.987/0001-70 - ",
                                    ui::mrYes)
                    .ExpectMessage("Importação concluída. 0 registros importados", ui::mrOk);
            });
            // Compared with the state after the first import: a refused file must not leave even a
            // detail row.
            EXPECT_EQ(TabelasMudadas(depois, LinhasDasTabelas(bd)), "");
        }

        const std::string escritas = TabelasMudadas(vazia, depois);
        EXPECT_NE(escritas.find("CONHECIMENTO:"), std::string::npos) << escritas;
        // The mutations are imported one at a time and each must be refused without changing a
        // table. At least two per document asked for are required, so a poor corpus fails here.
        EXPECT_GE(RecusarMutacoes(mutacoes, protocolo, depois), quantos * 2);
        Executar(bd, {"delete from CONHECIMENTO"});
    }
    // Checked after both kinds of document are done, since each pass adds its own modals to the
    // set.
    for (const auto& [elemento, arquivo] : modais) EXPECT_TRUE(vistos.count(elemento)) << elemento << " never recorded";
    EXPECT_TRUE(vistos.count("rodoOS"));
    EXPECT_GE(alfanumericos, 10) << "few parties of the alphanumeric CNPJ recorded";
    EXPECT_GT(semParte, 0) << "no document without a sender";
}

// The search buttons: a cancelled search writes nothing, a chosen person
// fills the party as typing its code would; the carrier's vehicles and
// drivers replace the CT-e's, the owner by whose vehicle it is.
TEST_F(EnvioConhecimentoTeste, PesquisasEscrevemNoConhecimento) {
    RegistrarCadastrosPessoas();
    // Person 9401 is another firm with a vehicle and a driver. Person 9403 has the company's own
    // CNPJ, with a vehicle and no driver. The two show both sides of the rule about who is written
    // as the vehicle's owner.
    Executar(bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, ENDERECO) "
                  "values (9403, 'J', 'TRANSPORTES TESTE LTDA', '11.222.333/0001-81', '110042490114', 9401) "
                  "matching (CODIGO)",
                  "delete from TRANSPORTADORES where CODIGO in (9401, 9403)",
                  "insert into TRANSPORTADORES (CODIGO, RNTRC) values (9401, '44556677')",
                  "insert into TRANSPORTADORES (CODIGO, RNTRC) values (9403, '12345678')",
                  "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, TIPO_RODADO, PROPRIEDADE, "
                  "TARA) values (9401, '11111111111', 'AAA1A11', 0, 3, 0, 9000)",
                  "insert into TRANSPORTADORES_MOTORISTAS (CODIGO, CPF, NOME) values (9401, '52998224725', 'JOSE')",
                  "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE) "
                  "values (9403, '22222222222', 'BBB2B22', 0, 0)"});
    // No dialog is queued for this call, so a search window opened here would be an unexpected
    // one.
    dm->PesquisarRemetente();   // not editing: no window
    dm->Novo();
    const std::string antes = C("CODIGO_REMETENTE").AsString();
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    dm->PesquisarRemetente();
    EXPECT_EQ(C("CODIGO_REMETENTE").AsString(), antes);
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CODIGO", "9401"));
    dm->PesquisarRemetente();
    EXPECT_EQ(C("CODIGO_REMETENTE").AsInteger(), 9401);
    EXPECT_EQ(C("NOME_REMETENTE").AsString(), "REMETENTE INDUSTRIA SA");
    EXPECT_EQ(C("CPFCNPJ_REMETENTE").AsString(), "33.000.167/0001-01");
    C("TIPO_DOC_TOMADOR").SetAsString("01");
    dm->PesquisarDocumentoTomador();   // a paper document: no window

    // Another firm's own vehicle: the firm is its owner.
    dm->dstVeiculos.Append();
    // A vehicle typed earlier, there to show that the carrier's vehicles take its place and are
    // not added to it: the count below is still 1.
    dm->dstVeiculos.FieldByName("RENAVAM")->SetAsString("99999999999");
    dm->dstVeiculos.Post();
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CODIGO", "9401"));
    dm->PesquisarTransportador();
    db::TDataSet& v = dm->dstVeiculos;
    ASSERT_EQ(v.RecordCount(), 1);
    v.First();
    EXPECT_EQ(rtl::Trim(v.FieldByName("PLACA")->AsString()), "AAA1A11");
    EXPECT_EQ(v.FieldByName("TIPO_RODADO")->AsInteger(), 3);
    EXPECT_EQ(v.FieldByName("TARA")->AsInteger(), 9000);
    // For another firm's own vehicle PROP_EMITENTE is 0 and the owner's columns come from person
    // 9401 and its RNTRC.
    EXPECT_EQ(v.FieldByName("PROP_EMITENTE")->AsInteger(), 0);
    EXPECT_EQ(v.FieldByName("PROP_CPFCNPJ")->AsString(), "33.000.167/0001-01");
    EXPECT_EQ(v.FieldByName("PROP_NOME")->AsString(), "REMETENTE INDUSTRIA SA");
    EXPECT_EQ(v.FieldByName("PROP_RNTRC")->AsString(), "44556677");
    EXPECT_EQ(v.FieldByName("PROP_IE")->AsString(), "ISENTO");
    EXPECT_EQ(v.FieldByName("PROP_UF")->AsString(), "");
    ASSERT_EQ(dm->dstMotoristas.RecordCount(), 1);
    EXPECT_EQ(dm->dstMotoristas.FieldByName("NOME")->AsString(), "JOSE");
    // The company's own vehicle: no owner written.
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CODIGO", "9403"));
    dm->PesquisarTransportador();
    ASSERT_EQ(v.RecordCount(), 1);
    v.First();
    EXPECT_EQ(rtl::Trim(v.FieldByName("PLACA")->AsString()), "BBB2B22");
    // The carrier is the company itself, so the mark is 1 and the owner's columns are null, not
    // the values of the vehicle before.
    EXPECT_EQ(v.FieldByName("PROP_EMITENTE")->AsInteger(), 1);
    EXPECT_TRUE(v.FieldByName("PROP_CPFCNPJ")->IsNull());
    // This carrier has no driver, and the one brought by the carrier before must be gone.
    EXPECT_EQ(dm->dstMotoristas.RecordCount(), 0);
    dm->Desistir();
}


// Needs neither database nor window: the groups and fields a correction letter may name are a
// fixed list. The count and the two ends catch an entry lost or out of place.
TEST(CatalogoCartaCorrecaoCTe, GruposECampos) {
    const std::vector<std::string> grupos = ListaGruposCartaCorrecaoCTe();
    ASSERT_EQ(grupos.size(), 93u);
    EXPECT_EQ(grupos.front(), "infCte - Informações do CT-e");
    EXPECT_EQ(grupos.back(), "moto - Informações do(s) motorista(s)");
    // An item reads "tag - description", and the tag is the part before the dash.
    EXPECT_EQ(TagItemCartaCorrecao(grupos[2]), "toma03");
    struct {
        const char* grupo;
        std::vector<std::string> campos;
    } casos[] = {
        {"moto", {"xNome - Nome do motorista", "CPF - CPF do motorista"}},
        // a repeated tag offers the first entry's fields, case ignored
        {"INFUNIDCARGA", {"tpUnidCarga - Tipo da Unidade de Carga", "idUnidCarga - Identificação da Unidade de Carga",
                          "qtdRat - Quantidade rateada (Peso, Volume)"}},
        {"lacUnidTranp", {"nLacre - Número do lacre"}},
        {"Entrega", {}},   // grouping entry
        {"xyz", {}},
    };
    // A group that only gathers others and a tag the list does not know both give an empty list,
    // not an error.
    for (const auto& c : casos) EXPECT_EQ(ListaCamposCartaCorrecaoCTe(c.grupo), c.campos) << c.grupo;
}

// Issued, the DACTE is printed at once; the accounting export's PDF of the
// stored XML reads back with its key, parties, value, protocol and codes.
TEST_F(EnvioConhecimentoTeste, DACTEDoEmitidoImpressoEEmPDF) {
    ASSERT_NO_FATAL_FAILURE(emitirRodoviario());
    // Issuing by itself shows the DACTE once. VisualizarDACTE() is not called in this test.
    ASSERT_EQ(previstas.size(), 1u);
    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    const std::string protocolo = C("CTE_PROTOCOLO_AUTORIZACAO").AsString();
    EXPECT_NE(textoPrevisto(0).find(FormatarChaveAcesso(chave)), std::string::npos);
    EXPECT_NE(textoPrevisto(0).find("CT-e sem Valor Fiscal"), std::string::npos);   // homologation

    const std::string pasta = pastas.raiz + "/contabil";
    // Builds the PDF from the stored XML alone, into a folder the test names, with the protocol
    // and its time passed in separately. The file is named after the key.
    dm->ModuloImpressao().GerarPDF(C("CTE_XML").AsString(), 0, pasta, C("CTE_DATAHORA_AUTORIZACAO").AsDateTime(), "",
                                   protocolo);
    const std::string pdf = pasta + "/" + chave + "-cte.pdf";
    ASSERT_TRUE(rtl::FileExists(pdf));
    rtl::teste::GuardarAmostraArquivo("transport", chave + "-cte.pdf", pdf);
    // A missing tool fails the test instead of skipping it, so the reading of the PDF cannot be
    // left out unnoticed. "command -v" is part of the shell, which is why it is run through one.
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0) << "pdftotext ausente (pacote poppler-utils)";
    const std::string txt = pastas.raiz + "/dacte.txt";
    ASSERT_EQ(os::RunProgram("pdftotext", {"-layout", pdf, txt}, 30000).ExitCode, 0);
    const std::string texto = rtl::ReadFileBytes(txt);
    for (const std::string& v : {std::string("DACTE"), FormatarChaveAcesso(chave), std::string("33.000.167/0001-01"),
                                 std::string("111.444.777-35"), std::string("1.234,50"), protocolo})
        EXPECT_NE(texto.find(v), std::string::npos) << v;
    ASSERT_EQ(std::system("command -v zbarimg >/dev/null 2>&1"), 0) << "zbarimg ausente (pacote zbar-tools)";
    // With -singlefile the picture gets exactly the name given plus .png, without a page number,
    // so the next step knows what to open. The resolution has to be enough for the barcode's thin
    // bars.
    ASSERT_EQ(os::RunProgram("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, pastas.raiz + "/dacte"}, 60000).ExitCode, 0);
    const std::string lido = pastas.raiz + "/lido.txt";
    // Run through a shell for the redirection. The exit code is not looked at: the codes read are
    // what the next lines judge.
    os::RunProgram("sh", {"-c", "zbarimg -q '" + pastas.raiz + "/dacte.png' > '" + lido + "'"}, 60000);
    const std::string codigos = rtl::ReadFileBytes(lido);
    // The linear barcode holds the key, and the QR Code the address the document itself carries in
    // qrCodCTe. Both are compared whole.
    EXPECT_NE(codigos.find("CODE-128:" + chave), std::string::npos) << codigos;
    EXPECT_NE(codigos.find("QR-Code:" + documento().infCTeSupl.qrCodCTe), std::string::npos) << codigos;
}

// Viewing a CT-e not yet sent warns and shows the document built on the spot.
TEST_F(EnvioConhecimentoTeste, DACTEParaConferenciaSemXML) {
    // Saved and not sent, so there is no stored XML to print from.
    ASSERT_NO_FATAL_FAILURE(rodoviario());
    dialogs->ExpectMessage("A visualização do DACTE será exibida estritamente para conferência.", ui::mrOk,
                           ui::mtWarning);
    dm->VisualizarDACTE();
    ASSERT_EQ(previstas.size(), 1u);
    EXPECT_NE(textoPrevisto(0).find("33.000.167/0001-01"), std::string::npos);
    EXPECT_NE(textoPrevisto(0).find("CT-e sem Valor Fiscal"), std::string::npos);
    // Building the document for the preview must not store it, or the row would look like one that
    // had been sent.
    EXPECT_TRUE(C("CTE_XML").IsNull());
}

// The e-mail: recipients split at ";", checked, sent with the XML and DACTE.
TEST_F(EnvioConhecimentoTeste, EmailDoCTe) {
    ASSERT_NO_FATAL_FAILURE(rodoviario());
    // The mail carries the stored XML, so an unissued CT-e is refused before the recipients
    // matter.
    EXPECT_EQ(Erro([&] { dm->EnviarEmail("a@b.com.br"); }), "CT-e não foi gerado");
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirCTe();
    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    // An empty entry between two semicolons is refused, while one after the last is not: the third
    // list ends in ";" and its error is about the address before it. The spaces around an entry
    // are dropped in the message.
    struct {
        const char* destinos;
        const char* erro;
    } ruins[] = {{"compras@cliente.com.br;;copia@cliente.com.br", "E-mail '' inválido"},
                 {"compras(at)cliente", "E-mail 'compras(at)cliente' inválido"},
                 {"compras@cliente.com.br; copia(at)cliente;", "E-mail 'copia(at)cliente' inválido"}};
    for (const auto& r : ruins) EXPECT_EQ(Erro([&] { dm->EnviarEmail(r.destinos); }), r.erro) << r.destinos;
    // The bad lists have good addresses in them too, and still nothing went out: the whole list is
    // checked before the first message.
    EXPECT_TRUE(smtp.Recebidos().empty());

    dialogs->ExpectMessage("copia@cliente.com.br", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    // Three entries, two recipients: the check on the message received finds only the two
    // addresses, without the trailing "obs".
    dm->EnviarEmail("compras@cliente.com.br; copia@cliente.com.br; obs");
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    dm->EnviarEmail("so@cliente.com.br;");
    // Answered No, there is no request for the password and no message, so the server still counts
    // two.
    dialogs->ExpectMessage("Confirma o envio?", ui::mrNo);
    dm->EnviarEmail("recusado@cliente.com.br");
    const auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_TRUE(recebidos[0].Tls);
    EXPECT_EQ(recebidos[0].Para, (std::vector<std::string>{"compras@cliente.com.br", "copia@cliente.com.br"}));
    EXPECT_EQ(recebidos[1].Para, (std::vector<std::string>{"so@cliente.com.br"}));
    EXPECT_NE(recebidos[0].Dados.find(chave + "-cte.xml"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find(chave + "-cte.pdf"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find("CT-e: " + chave), std::string::npos);
    // The account's limit of upload holds for the CT-e's mail; a limit that
    // is no number is the default one.
    ConfigurarChave(bd, "email.smtp.limite_upload", "100");
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    // The limit is checked after the user has confirmed and typed the password. The server still
    // having two messages shows that nothing was sent.
    EXPECT_NE(Erro([&] { dm->EnviarEmail("so@cliente.com.br"); })
                  .find("Tamanho do anexo excede o limite de upload definido para a conta de e-mail"),
              std::string::npos);
    EXPECT_EQ(smtp.Recebidos().size(), 2u);
    // Text where a number is expected: the default limit applies and the same message now passes.
    ConfigurarChave(bd, "email.smtp.limite_upload", "dez megas");
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    dm->EnviarEmail("so@cliente.com.br");
    EXPECT_EQ(smtp.Recebidos().size(), 3u);

    // The recipients offered: the parties' typed addresses, then the
    // people register's, each once.
    dm->TabelaPrincipal.Edit();
    C("EMAIL_TOMADOR").SetAsString("tomador@cliente.com.br");
    C("EMAIL_DESTINATARIO").SetAsString("dest@cliente.com.br; tomador@cliente.com.br");
    // Addresses in one box are split at ";" and each is offered once, in the order first met: the
    // payer's comes before the recipient's, and the repeated one is left out.
    EXPECT_EQ(dm->EmailsCTe(), "tomador@cliente.com.br;dest@cliente.com.br");
    dm->TabelaPrincipal.Cancel();
}

TEST_F(EnvioConhecimentoTeste, CartaCorrecaoNumeradaEnviadaERegistrada) {
    ASSERT_NO_FATAL_FAILURE(emitirRodoviario());
    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    const int id = C("ID").AsInteger();
    // Each correction picked in the dialog's lists as a user does.
    auto escrever = [&](std::vector<std::tuple<std::string, std::string, int, std::string>> correcoes,
                        ui::TModalResult resultado, std::function<void(TdlgCartaCorrecaoCTe&)> antes = {}) {
        // Writes one letter through its dialog: the legal notice first, then the window. The inner
        // function copies what it needs, as it runs later, when the dialog opens. The optional
        // last step runs after the corrections are added and before the window closes.
        dialogs->ExpectMessage("Art. 58-B do Convênio/SINIEF 06/89", ui::mrOk, ui::mtInformation)
            .ExpectModal("dlgCartaCorrecaoCTe", [=](ui::TCustomForm& f) {
                auto& dlg = dynamic_cast<TdlgCartaCorrecaoCTe&>(f);
                TFrameCartaCorrecaoCTe& fr = *dlg.FrameCCCTe;
                for (const auto& [grupo, campo, item, valor] : correcoes) {
                    // Picks an item by its tag, the way a user would, and stops at the first
                    // match. If the tag is not in the list the test fails naming it.
                    auto escolher = [](ui::TComboBox& cb, const std::string& tag) {
                        for (int i = 0; i < cb.Items().Count(); ++i)
                            if (TagItemCartaCorrecao(cb.Items()[i]) == tag) return cb.UserSelect(i);
                        ADD_FAILURE() << tag;
                    };
                    // The group comes first, because the list of fields is filled from the group
                    // chosen.
                    escolher(*fr.cbGrupoAlterado, grupo);
                    escolher(*fr.cbCampoAlterado, campo);
                    fr.edItemAlterado->SetValue(item);
                    fr.mmValorAlterado->SetText(valor);
                    fr.btnAdicionarItem->Click();
                }
                if (antes) antes(dlg);
                f.SetModalResult(resultado);
            });
        dm->NovaCartaCorrecao();
    };
    escrever({{"compl", "xObs", 0, "PRIMEIRA"}}, ui::mrOk);
    // A letter given up in the dialog leaves no trace: the current one is still number 1, and the
    // next one saved takes number 2.
    escrever({{"compl", "xObs", 0, "DESISTIDA"}}, ui::mrCancel);
    EXPECT_EQ(dm->dstCC.FieldByName("NUMERO")->AsInteger(), 1);
    escrever({{"compl", "xObs", 0, "ENTREGA NO PORTAO 2"},
              {"infQ", "qCarga", 2, "15.0000"},
              {"ide", "xMunFim", 0, "APAGADO"},
              {"rodo", "RNTRC", 0, "12345678"}},
             ui::mrOk, [](TdlgCartaCorrecaoCTe& dlg) {
                 // a deleted correction does not give its number back
                 dlg.dsItens.DataSet()->Locate("ITEM", rtl::Variant(3));
                 dlg.FrameCCCTe->Removeritem1->Click();
                 dlg.FrameCCCTe->cbGrupoAlterado->UserSelect(15);   // ObsCont
                 dlg.FrameCCCTe->cbCampoAlterado->UserSelect(1);    // xTexto
                 dlg.FrameCCCTe->mmValorAlterado->SetText("LIVRE");
                 dlg.FrameCCCTe->btnAdicionarItem->Click();
             });
    EXPECT_EQ(Valor(bd, "select list(NUMERO, ',') from CONHECIMENTO_CC where ID = " + std::to_string(id)), "1,2");
    // The inner select puts the items in order before list() joins them. Item 3 was deleted and
    // the one added after it got 5, so the numbers read 1, 2, 4, 5. Corrections without an item
    // number show 0.
    EXPECT_EQ(Valor(bd, "select list(ITEM || ':' || GRUPO_ALTERADO || '/' || CAMPO_ALTERADO || ':' || "
                        "coalesce(ITEM_ALTERADO, 0), ',') from (select * from CONHECIMENTO_ITEMCC where ID = " +
                            std::to_string(id) + " and NUMERO = 2 order by ITEM)"),
              "1:compl/xObs:0,2:infQ/qCarga:2,4:rodo/RNTRC:0,5:ObsCont/xTexto:0");
    EXPECT_EQ(dm->dstCC.FieldByName("NUMERO")->AsInteger(), 2);

    // A letter not registered by the authority yet cannot be printed.
    EXPECT_EQ(Erro([&] { dm->ImprimirCartaCorrecao(); }), "Carta de Correção não foi gerada");
    dialogs->ExpectMessage("Número do protocolo: ", ui::mrOk);
    dm->EnviarCartaCorrecao();
    semErros();
    // The registered letter printed: one block of each correction.
    previstas.clear();
    dm->ImprimirCartaCorrecao();
    ASSERT_EQ(previstas.size(), 1u);
    for (const char* v : {"CARTA DE CORREÇÃO", "ENTREGA NO PORTAO 2", "15.0000", "LIVRE", "CORREÇÃO"})
        EXPECT_NE(textoPrevisto(0).find(v), std::string::npos) << v;
    EXPECT_EQ(textoPrevisto(0).find("JUSTIFICATIVA"), std::string::npos);
    const cte::TRetInfEvento& r = dm->CTE().EventoCTe().Evento[0].RetInfEvento;
    EXPECT_EQ(r.cStat, 135);
    ASSERT_FALSE(r.nProt.empty());
    const std::vector<std::string> pedidos = autoridade.Pedidos("CTeRecepcaoEventoV4");
    ASSERT_EQ(pedidos.size(), 1u);
    // The event's sequence is the letter's own number. Letter 1 was not sent, and still letter 2
    // goes out as 2.
    EXPECT_NE(pedidos[0].find("<nSeqEvento>2</nSeqEvento>"), std::string::npos);
    // The item typed as 2 is written with two digits.
    EXPECT_NE(pedidos[0].find("<nroItemAlterado>02</nroItemAlterado>"), std::string::npos);
    EXPECT_EQ(rtl::Pos("<infCorrecao>", pedidos[0]) > 0, true);
    EXPECT_EQ(Valor(bd, "select PROTOCOLO_AUTORIZACAO from CONHECIMENTO_CC where NUMERO = 2 and ID = " +
                            std::to_string(id)),
              r.nProt);
    // Only letter 1 is left without a protocol, so the registration was written to the letter sent
    // and not to all of them.
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO_CC where PROTOCOLO_AUTORIZACAO is null"), "1");
    // the refreshed letters show the registered one
    dm->dstCC.Last();
    EXPECT_EQ(dm->dstCC.FieldByName("PROTOCOLO_AUTORIZACAO")->AsString(), r.nProt);
    std::string erros;
    const std::string xmlCarta = Valor(bd, "select CC_XML from CONHECIMENTO_CC where NUMERO = 2");
    // The event is kept together with its registration, so it is checked by the schema of the
    // processed event.
    EXPECT_TRUE(xml::ValidarXml(xmlCarta, SchemasCTe + "/procEventoCTe_v4.00.xsd", erros)) << erros;
    EXPECT_NE(xmlCarta.find(chave), std::string::npos);
    rtl::teste::GuardarAmostra("transporte", "procEventoCTe-carta-correcao.xml", xmlCarta);

    // Registered, then the update fails: the letter stays unregistered and
    // the event's XML is kept in the events folder, the user told where.
    escrever({{"rodo", "RNTRC", 0, "87654321"}}, ui::mrOk);
    // The division by zero makes any update of a letter fail. The trigger is created after the
    // letter is saved, so the failure falls on the update that follows the authority's answer.
    Executar(bd, {"create trigger TESTE_CC_FALHA for CONHECIMENTO_CC before update as begin "
                  "new.NUMERO = 1 / 0; end"});
    // The registration succeeded, so its number is shown first and the failure of the save comes
    // after it. The file's name is made of the event type 110110, the CT-e's key and the letter's
    // number in two digits.
    dialogs->ExpectMessage("Número do protocolo: ", ui::mrOk)
        .ExpectMessage("o XML do evento foi salvo em " + pastas.raiz + "/evento/110110" + chave + "03-procEventoCTe.xml",
                       ui::mrOk, ui::mtError);
    dm->EnviarCartaCorrecao();
    // Removed at once, since the trigger would break the updates of letters in the tests that
    // follow in the same database.
    Executar(bd, {"drop trigger TESTE_CC_FALHA"});
    semErros();
    EXPECT_EQ(Valor(bd, "select coalesce(PROTOCOLO_AUTORIZACAO, '-') from CONHECIMENTO_CC where NUMERO = 3"), "-");
    EXPECT_NE(rtl::ReadFileBytes(pastas.raiz + "/evento/110110" + chave + "03-procEventoCTe.xml").find("<nSeqEvento>3<"),
              std::string::npos);

    // Without a key there is no document for the event to refer to, and the sending stops before
    // any request.
    Executar(bd, {"update CONHECIMENTO set CTE_CHAVE = null where ID = " + std::to_string(id)});
    dm->Atualizar();
    EXPECT_EQ(Erro([&] { dm->EnviarCartaCorrecao(); }), "Nota não processada. Falta chave da NF-e");
}

// The letter of an earlier CT-e, sent after another one was issued, goes
// out for the CT-e it belongs to.
TEST_F(EnvioConhecimentoTeste, CartaCorrecaoDeUmCTeAnteriorVaiComSuaChave) {
    ASSERT_NO_FATAL_FAILURE(emitirRodoviario());
    const int primeiro = C("ID").AsInteger();
    const std::string chave = rtl::Trim(C("CTE_CHAVE").AsString());
    rodoviario();
    // The first CT-e is already authorised, so the second one brings an extra question before the
    // usual confirmation.
    dialogs->ExpectMessage("Já existe um CTe autorizado", ui::mrYes).ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirCTe();
    ASSERT_EQ(C("SITUACAO").AsInteger(), 0);
    // The two CT-e have to differ in id and key, or the check at the end could not tell which one
    // the letter went out for.
    ASSERT_NE(C("ID").AsInteger(), primeiro);
    ASSERT_NE(rtl::Trim(C("CTE_CHAVE").AsString()), chave);
    // Goes back to the first CT-e while the component still holds the second one in memory. The
    // letter has to follow the row and not that document.
    ASSERT_TRUE(dm->Localizar("ID", std::to_string(primeiro)));
    dialogs->ExpectMessage("Art. 58-B do Convênio/SINIEF 06/89", ui::mrOk, ui::mtInformation)
        .ExpectModal("dlgCartaCorrecaoCTe", [](ui::TCustomForm& f) {
            TFrameCartaCorrecaoCTe& fr = *dynamic_cast<TdlgCartaCorrecaoCTe&>(f).FrameCCCTe;
            for (auto [cb, tag] : {std::pair{fr.cbGrupoAlterado, "compl"}, std::pair{fr.cbCampoAlterado, "xObs"}})
                for (int i = 0; i < cb->Items().Count(); ++i)
                    if (TagItemCartaCorrecao(cb->Items()[i]) == tag) cb->UserSelect(i);
            fr.mmValorAlterado->SetText("ENTREGA NO PORTAO 2");
            fr.btnAdicionarItem->Click();
            f.SetModalResult(ui::mrOk);
        });
    dm->NovaCartaCorrecao();
    dialogs->ExpectMessage("Número do protocolo: ", ui::mrOk);
    dm->EnviarCartaCorrecao();
    semErros();
    const std::vector<std::string> pedidos = autoridade.Pedidos("CTeRecepcaoEventoV4");
    ASSERT_EQ(pedidos.size(), 1u);
    // The key in the request is the first CT-e's, and so is the row that got the protocol.
    EXPECT_NE(pedidos[0].find("<chCTe>" + chave + "</chCTe>"), std::string::npos) << pedidos[0];
    EXPECT_FALSE(Valor(bd, "select PROTOCOLO_AUTORIZACAO from CONHECIMENTO_CC where ID = " +
                               std::to_string(primeiro)).empty());
}

#ifdef QUARV_TESTE_QT
// The register's window from the main menu, in a real (offscreen) Qt window.
class JanelaConhecimentoTeste : public EnvioConhecimentoTeste {
protected:
    // The logged user is a global. It is kept here and put back in TearDown, since the window
    // tests set another.
    TUsuario antes;
    void SetUp() override {
        EnvioConhecimentoTeste::SetUp();
        // Static because Qt keeps references to argc and argv for as long as its application
        // object lives, which is longer than this function.
        static int argc = 1;
        static char nome[] = "quarv_business_transport_test";
        static char* argv[] = {nome, nullptr};
        ui::qt::InstallQtBackend(argc, argv);
        // The scripted answers have to be given to the application again once the Qt backend is
        // installed, or real dialogs would wait for a user.
        ui::Application().SetInteraction(dialogs);
        // The register windows ask for the main database through this function. TearDown clears
        // it, so that no later test gets this fixture's database by it.
        RegistrarBancoPrincipal([b = &bd] { return b; });
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        Usuario = antes;
        EnvioConhecimentoTeste::TearDown();
    }
    // Pending messages are worked off first, so the window is laid out and painted before it is
    // checked and its picture taken. Layout faults that are not already known fail the test.
    void foto(ui::TCustomForm& f, const std::string& nome) {
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{}) << nome;
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, ui::qt::QtUiTest::OutputDir() + "/" + nome + ".png")) << nome;
    }
    template <class T = ui::TDBEdit>
    T& controle(ui::TComponent& f, const char* nome) {
        // A control that is missing or of another type gives null, which is reported by name
        // instead of crashing on the first use.
        auto* c = dynamic_cast<T*>(f.FindComponent(nome));
        if (!c) throw std::runtime_error(std::string("no control ") + nome);
        return *c;
    }
    void digitar(ui::TComponent& f, const char* nome, const std::string& texto) {
        ui::TDBEdit& e = controle(f, nome);
        // Setting the text alone changes only the box. UpdateRecord() passes it to the field, as
        // leaving the box does, and sets off the lookups that hang on it.
        e.SetText(texto);
        e.UpdateRecord();
    }
};

// A road CT-e typed in the window (the sender by its code, the recipient by
// CPF, the CFOP, the value), saved with its next number, issued from
// "Imprimir"; each page's picture; the rules of the model, the purpose and
// the letters' buttons.
TEST_F(JanelaConhecimentoTeste, RodoviarioDigitadoGravadoEEmitidoPelaJanela) {
    auto* menu = NovoMenuPrincipal([] { RegistrarTelasConhecimento(); });
    menu->Item("ConhecimentodeTransporte1")->Click();
    auto* f = ui::Screen().FindForm<TFormConhecimento>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Conhecimento de Transporte");
    ASSERT_EQ(f->PCEdicao->PageCount(), 7);
    TDMConhecimento& m = f->DMConhecimento();
    // The window works with a module of its own, not with the fixture's dm, so this one too has to
    // be pointed at the fake authority.
    apontar(m);
    // Read before the new record is opened. The saved CT-e must get exactly this number.
    const int proximo = m.NumeroConfigurado("57", "1");
    f->BtNovo->Click();
    ASSERT_EQ(m.TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    db::TDataSet& t = m.TabelaPrincipal;
    // The party's tab is chosen before its boxes are typed in.
    f->tsPessoas->SetTabIndex(1);
    digitar(*f, "edCODIRemetente170", "9401");
    EXPECT_EQ(t.FieldByName("NOME_REMETENTE")->AsString(), "REMETENTE INDUSTRIA SA");
    f->tsPessoas->SetTabIndex(0);
    digitar(*f, "edCPFCNPJ", "11144477735");
    EXPECT_EQ(t.FieldByName("CODIGO_DESTINATARIO")->AsInteger(), 9402);
    EXPECT_EQ(t.FieldByName("CPFCNPJ_DESTINATARIO")->AsString(), "111.444.777-35");
    // The code typed in the box brings the nature of the operation from the register, which the
    // test does not type.
    f->FrameCFOP->edCodigo->SetText("6353");
    f->FrameCFOP->edCodigo->UpdateRecord();
    EXPECT_EQ(t.FieldByName("NATUREZA_OPERACAO")->AsString(), "PRESTACAO DE SERVICO DE TRANSPORTE");
    digitar(*f, "edPrestacaoValor", "1234,50");
    digitar(*f, "edPrestacaoValorReceber", "1234,50");
    // The rest is written straight to the dataset: this test is about the boxes above, the saving
    // and the buttons.
    t.FieldByName("TIPO_IE_TOMADOR")->SetAsInteger(9);
    t.FieldByName("CIDADE_TERMINO")->SetAsString(rj);
    t.FieldByName("UF_TERMINO")->SetAsString("RJ");
    t.FieldByName("ICMS_CST")->SetAsString("00");
    t.FieldByName("ICMS_BC")->SetAsCurrency(rtl::Currency::FromDouble(1234.5));
    t.FieldByName("ICMS")->SetAsFloat(12);
    t.FieldByName("ICMS_VALOR")->SetAsCurrency(rtl::Currency::FromDouble(148.14));
    t.FieldByName("CARGA_PROD_PREDOM")->SetAsString("PECAS AUTOMOTIVAS");
    t.FieldByName("RNTRC")->SetAsString("12345678");
    m.dstComponente.Append();
    m.dstComponente.FieldByName("NOME")->SetAsString("FRETE PESO");
    m.dstComponente.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(1234.5));
    m.dstComponente.Post();
    m.dstCarga.Append();
    m.dstCarga.FieldByName("UNIDADE")->SetAsString("01");
    m.dstCarga.FieldByName("TIPO")->SetAsString("PESO BRUTO");
    m.dstCarga.FieldByName("QUANTIDADE")->SetAsFloat(1234.5);
    m.dstCarga.Post();
    for (int k = 1; k <= 2; ++k) {
        m.TabelaDetalhe.Append();
        m.TabelaDetalhe.FieldByName("NFE_CHAVE")->SetAsString(cte::teste::ChaveNFe(k));
        m.TabelaDetalhe.Post();
    }
    // The names follow the order of the pages, as each one names the picture of the page at the
    // same position. A page added or moved means changing this list and the count asserted above.
    const char* nomes[] = {"Principal", "Documentos", "Carga", "Cobranca", "Locais", "Transporte", "CartaCorrecao"};
    for (int i = 0; i < 7; ++i) {
        f->PCEdicao->SetActivePageIndex(i);
        foto(*f, std::string("FormConhecimento_") + nomes[i]);
    }
    f->PCEdicao->SetActivePageIndex(0);
    f->BtGravar->Click();
    ASSERT_EQ(t.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(t.FieldByName("NUMERO")->AsInteger(), proximo);
    EXPECT_EQ(t.FieldByName("SITUACAO")->AsInteger(), 4);
    EXPECT_TRUE(f->btnImprimir->Enabled());
    EXPECT_TRUE(f->BtAlterar->Enabled());

    // "Imprimir": built, sent, saved and its DACTE shown.
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    f->btnImprimir->Click();
    semErros();
    EXPECT_EQ(t.FieldByName("SITUACAO")->AsInteger(), 0);
    const std::string chave = rtl::Trim(t.FieldByName("CTE_CHAVE")->AsString());
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(t.FieldByName("CTE_PROTOCOLO_AUTORIZACAO")->AsString(), autoridade.ProtocoloDe(chave));
    ASSERT_EQ(previstas.size(), 1u);
    // Once authorised, the row can be neither edited nor deleted from the window, since it has to
    // go on matching what the authority holds.
    EXPECT_FALSE(f->BtAlterar->Enabled()) << "an issued CT-e is not edited";
    EXPECT_FALSE(f->BtExcluir->Enabled());
    EXPECT_EQ(f->edChave->Text(), chave);
    f->PCEdicao->SetActivePageIndex(6);
    // On the letters page a new letter may be started, but there is none yet to send or to print.
    EXPECT_TRUE(f->btnCCNovo->Enabled());
    EXPECT_FALSE(f->btnCCEnviar->Enabled());
    EXPECT_FALSE(f->btnCCImprimir->Enabled());
    f->PCEdicao->SetActivePageIndex(0);
    foto(*f, "FormConhecimento_Autorizado");

    // A CT-e OS: what only a CT-e carries is off, the payer's group shows.
    f->BtNovo->Click();
    // The change of model alone rearranges the window: no button is pressed between this line and
    // the checks.
    t.FieldByName("MODELO")->SetAsString("67");
    EXPECT_FALSE(f->cbGlobalizado->Enabled());
    EXPECT_EQ(f->cbGlobalizado->Text(), "Não");
    EXPECT_FALSE(f->cbTomador->Enabled());
    EXPECT_FALSE(f->GrdDetalhe->Enabled());
    EXPECT_FALSE(f->gbDocAnterior->Enabled());
    EXPECT_TRUE(f->edServicoDescricao->Enabled());
    EXPECT_FALSE(f->tsPessoas->Visible());
    EXPECT_TRUE(f->gbPessoa[2]->Visible());
    EXPECT_EQ(f->gbPessoa[2]->Caption(), "Tomador");
    foto(*f, "FormConhecimento_CTeOS");
    // The purpose moves the key edit from column to column.
    for (const auto& [item, campo] : {std::pair{1, "CHAVE_CTE_COMPLEMENTADO"}, std::pair{2, "CHAVE_CTE_ANULADO"},
                                      std::pair{3, "CHAVE_CTE_SUBSTITUIDO"}, std::pair{0, "CHAVE_CTE_SUBSTITUIDO"}}) {
        f->cbFinalidade->UserSelect(item);
        EXPECT_EQ(f->edChvCteSubstituidoAnuladoComplementado->DataField(), campo) << item;
    }
    EXPECT_FALSE(f->chkAlteracaoTomador->Visible());
    f->cbFinalidade->UserSelect(3);
    EXPECT_TRUE(f->chkAlteracaoTomador->Visible());
    EXPECT_TRUE(f->cbTipoDocTomador->Visible());
    // The new record is given up before the window is freed, so nothing of the CT-e OS is stored.
    f->BtDesistir->Click();
    ui::Free(f);
}

// A nature typed in the CFOP box opens the search of the CFOPs whose nature
// begins with it, a benefit description that of the benefit codes: the
// chosen row brings its code and its own text; a cancelled search puts the
// text back.
TEST_F(JanelaConhecimentoTeste, NaturezaEDescricaoDoBeneficioDigitadasAbremAPesquisa) {
    // Two rows of the test's own, deleted at its end. The benefit takes the company's state, so
    // that the search offers it.
    Executar(bd, {"update or insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5932, 'PRESTACAO SERVICO TRANSPORTE "
                  "INICIADA OUTRA UF') matching (CFOP)",
                  "update or insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values ('ZZ80000001', 'BENEFICIO DE "
                  "TESTE DO FRETE', '" + Parametros().GetUF() + "') matching (CODIGO)"});
    auto* menu = NovoMenuPrincipal([] { RegistrarTelasConhecimento(); });
    menu->Item("ConhecimentodeTransporte1")->Click();
    auto* f = ui::Screen().FindForm<TFormConhecimento>();
    ASSERT_NE(f, nullptr);
    db::TDataSet& t = f->DMConhecimento().TabelaPrincipal;
    f->BtNovo->Click();
    // Starts from another valid CFOP, so the change to 5932 below can only come from the search.
    f->FrameCFOP->edCodigo->SetText("6353");
    f->FrameCFOP->edCodigo->UpdateRecord();
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CFOP", "5932"));
    f->FrameCFOP->edNome->SetText("PRESTACAO SERVICO TRANSP");
    f->FrameCFOP->edNome->UpdateRecord();
    EXPECT_EQ(t.FieldByName("CFOP")->AsInteger(), 5932);
    EXPECT_EQ(t.FieldByName("NATUREZA_OPERACAO")->AsString(), "PRESTACAO SERVICO TRANSPORTE INICIADA OUTRA UF");
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& p) { p.SetModalResult(ui::mrCancel); });
    f->FrameCFOP->edNome->SetText("OUTRA COISA");
    f->FrameCFOP->edNome->UpdateRecord();
    // The typed text matched nothing chosen, so code and nature both stay as the last search left
    // them.
    EXPECT_EQ(t.FieldByName("CFOP")->AsInteger(), 5932);
    EXPECT_EQ(t.FieldByName("NATUREZA_OPERACAO")->AsString(), "PRESTACAO SERVICO TRANSPORTE INICIADA OUTRA UF");

    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CODIGO", "ZZ80000001"));
    digitar(*f, "edDescricaoBenef", "BENEFICIO DE TESTE");
    EXPECT_EQ(rtl::Trim(t.FieldByName("ICMS_CBENEF")->AsString()), "ZZ80000001");
    EXPECT_EQ(t.FieldByName("DESCRICAO_BENEF")->AsString(), "BENEFICIO DE TESTE DO FRETE");
    foto(*f, "FormConhecimento_Beneficio");
    f->BtDesistir->Click();
    ui::Free(f);
    Executar(bd, {"delete from TIPO_AJUSTE_ICMS where CODIGO = 'ZZ80000001'", "delete from CFOP where CFOP = 5932"});
}

// Three files chosen in "Importar CT-e": the second fails and the user goes
// on, the summary counts the others; "No" ends the loop with no summary.
TEST_F(JanelaConhecimentoTeste, ImportacaoDeVariosArquivos) {
    emitirRodoviario();
    const std::string original = C("CTE_XML").AsString();
    const std::string a = pastas.raiz + "/a-cte.xml", b = pastas.raiz + "/b-cte.xml", c = pastas.raiz + "/c-cte.xml";
    rtl::WriteFileBytes(a, original);
    rtl::WriteFileBytes(b, "<x/>");
    rtl::WriteFileBytes(c, original);
    Executar(bd, {"delete from CONHECIMENTO"});
    auto* menu = NovoMenuPrincipal([] { RegistrarTelasConhecimento(); });
    menu->Item("ConhecimentodeTransporte1")->Click();
    auto* f = ui::Screen().FindForm<TFormConhecimento>();
    ASSERT_NE(f, nullptr);
    // Files a and c have the same content: a is stored, b is no CT-e, and c is refused as already
    // there. Each failure asks whether to go on, and the summary counts only the one recorded.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {a, b, c})
        .ExpectMessage("Ocorreu um erro ao carregar o arquivo " + b + "\r\rMensagem: Este não é um arquivo de CT-e "
                       "válido\r\rContinuar para o próximo arquivo?",
                       ui::mrYes)
        .ExpectMessage("já está cadastrada", ui::mrYes)
        .ExpectMessage("Importação concluída. 1 registros importados", ui::mrOk);
    f->btnImportarNFe->Click();
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO"), "1");
    EXPECT_FALSE(f->BtAlterar->Enabled()) << "the imported CT-e has its XML";
    // The bad file comes first and the answer is No, so the second file is not tried and no
    // summary is queued.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {b, a}).ExpectMessage("Continuar para o próximo arquivo?", ui::mrNo);
    f->btnImportarNFe->Click();
    EXPECT_EQ(Valor(bd, "select count(*) from CONHECIMENTO"), "1");
    ui::Free(f);
}
#endif

}  // namespace
}  // namespace quarv::teste

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace quarv::teste {
namespace {

// A fixture apart from the one above: the dialog needs only a letter module and a real window, not
// the authority or the mail server.
class DialogoCartaCTeJanela : public ui::qt::QtUiTest {};

// The letter dialog as a real window, in edit mode with two corrections, and
// the frame read-only as the CT-e shows its letters (screenshots kept under
// the build folder).
TEST_F(DialogoCartaCTeJanela, Screenshot) {
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseEnvio();
    auto carta = NovoModulo<TDMCartaCorrecaoCTe>(bd);
    // No CT-e stands behind this letter. It is only typed and drawn, and given up at the end.
    carta->SetIDConhecimento(0);
    auto* dlg = ui::New<TdlgCartaCorrecaoCTe>(nullptr);
    dlg->SetModuloCarta(carta.get());
    carta->Novo();
    TFrameCartaCorrecaoCTe& fr = *dlg->FrameCCCTe;
    // Chosen by position, as the lists are in a fixed order. The comment beside each line tells
    // the tag meant, and a new entry earlier in the list would shift both.
    fr.cbGrupoAlterado->UserSelect(5);   // compl
    fr.cbCampoAlterado->UserSelect(5);   // xObs
    fr.mmValorAlterado->SetText("ENTREGA NO PORTAO 2");
    fr.btnAdicionarItem->Click();
    dialogs->ExpectMessage("Art. 58-B", ui::mrOk);
    dlg->Show();
    ui::Application().ProcessMessages();
    // Whatever group and field is picked, the closed lists show it whole.
    auto listasCortadas = [&] {
        ui::Application().ProcessMessages();
        std::string cortadas;
        // The layout check covers the whole dialog. Only the lines about the two closed lists are
        // kept, as the other controls are not the matter here.
        for (const std::string& f : ui::qt::CheckLayout(*dlg))
            if (f.find(".cbGrupoAlterado:") != std::string::npos || f.find(".cbCampoAlterado:") != std::string::npos)
                cortadas += f + "\n";
        return cortadas;
    };
    // Goes through each group and each of its fields, as the width needed depends on the text
    // chosen. The faults are gathered per group, so the failure names the group once with all that
    // is cut.
    for (int g = 0; g < fr.cbGrupoAlterado->Items().Count(); ++g) {
        fr.cbGrupoAlterado->UserSelect(g);
        std::string cortadas = listasCortadas();
        for (int c = 0; c < fr.cbCampoAlterado->Items().Count(); ++c) {
            fr.cbCampoAlterado->UserSelect(c);
            cortadas += listasCortadas();
        }
        EXPECT_EQ(cortadas, "") << fr.cbGrupoAlterado->Text();
    }
    // Goes back to the first choice, so that the picture shows the letter as it was typed.
    fr.cbGrupoAlterado->UserSelect(5);
    fr.cbCampoAlterado->UserSelect(5);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*dlg, OutputDir() + "/dlgCartaCorrecaoCTe.png"));
    fr.SetEdicao(false);
    EXPECT_FALSE(fr.cbGrupoAlterado->Visible());
    // Read-only, the boxes for typing a correction are hidden and the grid moves up into their
    // place, 6 pixels below the letter's number.
    EXPECT_EQ(fr.grdItens->Top(), fr.edCCNumero->Top() + fr.edCCNumero->Height() + 6);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*dlg, OutputDir() + "/dlgCartaCorrecaoCTe-leitura.png"));
    carta->Desistir();
    ui::Free(dlg);
}

// Against an authority written apart from the program's and from this
// fixture's fake (the station's services settings naming it): the CT-e's
// sending read and its connection dropped, the user told the answer was
// lost and the CT-e kept as sent, not to be edited nor sent again; "Emitir"
// then asks the authority, answering under a prefix with the protocol of its
// key and digest: authorised at the authority's time, as the month's books
// select it, its cteProc valid.
TEST_F(EnvioConhecimentoTeste, AnAuthorityWrittenApartDropsAndTheQuerySettlesIt) {
    namespace t = quarv::teste;
    t::TAutoridadeAParte aparte;
    const std::string envio = "/ws/CTeRecepcaoSincV4", consulta = "/ws/CTeConsultaV4";
    // Writes over the services file made in SetUp, so the requests now go to the second authority.
    // The new module is needed because the file is read when the component is pointed at it.
    xml::teste::GravarArquivo(pastas.raiz + "/servicos.ini",
                              "[CTe_SP_H]\nCTeStatusServico_4.00=" + aparte.Url("/ws/CTeStatusServicoV4") +
                                  "\nCTeRecepcaoSinc_4.00=" + aparte.Url(envio) + "\nCTeConsultaProtocolo_4.00=" +
                                  aparte.Url(consulta) + "\nRecepcaoEvento_4.00=" + aparte.Url("/ws/CTeRecepcaoEventoV4") +
                                  "\nURL-QRCode=" + aparte.Url("/qrcode") + "\nURL-ConsultaCTe=" + aparte.Url("/consulta") +
                                  "\n");
    novoModulo();
    rodoviario();
    const std::string id = C("ID").AsString();
    // An empty answer with the connection dropped: the request has arrived, but the program cannot
    // know that.
    aparte.Responder(envio, {"", true});
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    std::string erro;
    try {
        dm->EmitirCTe();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_NE(erro.find("O CT-e foi enviado à SEFAZ e a resposta não chegou"), std::string::npos) << erro;
    ASSERT_EQ(aparte.Pedidos(envio), 1u);
    // The CT-e as sent (gzipped, Base64): its key and digest.
    const std::string pedido = aparte.UltimoPedido(envio);
    // Finds the end of the opening tag, whatever attributes it has, and takes the text up to the
    // closing one.
    const size_t a = pedido.find('>', pedido.find("<cteDadosMsg")) + 1;
    xml::teste::GravarArquivo(pastas.raiz + "/enviado.b64", pedido.substr(a, pedido.find("</cteDadosMsg>") - a));
    // Unpacked with the system's own tools and not with the program's, so an error in its packing
    // would show here.
    const std::string enviado = t::SaidaDoComando("base64 -d '" + pastas.raiz + "/enviado.b64' | gzip -dc");
    const auto [chave, digest] = t::ChaveEDigest(enviado, "CTe");
    ASSERT_EQ(chave.size(), 44u);
    // Kept as it went out: stored, and not to be edited.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || trim(coalesce(CTE_CHAVE, '')) from CONHECIMENTO where ID = " + id),
              "4/");
    // The row counts as having its XML, which is what closes it to editing, although it has no key
    // yet and is still in situation 4.
    EXPECT_FALSE(dm->SemXML());
    // The digest of what was kept must be that of what went out. Otherwise the protocol received
    // later would not fit the stored document.
    const auto guardado = t::ChaveEDigest(Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + id), "CTe");
    EXPECT_EQ(guardado.Digest, digest);
    const std::string nProt = "135270000018803";
    aparte.Responder(consulta, {t::ConsultaAutorizada("CTe", "http://www.portalfiscal.inf.br/cte", "4.00",
                                                      "cteConsultaCTResult",
                                                      "http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4", chave,
                                                      digest, nProt, "cte")});
    dialogs->ExpectMessage("O CT-e está autorizado na SEFAZ.\r\rProtocolo de autorização: " + nProt, ui::mrOk);
    // No confirmation is queued this time: for a CT-e already sent, the same command asks the
    // authority and does not offer to send.
    dm->EmitirCTe();
    EXPECT_EQ(aparte.Pedidos(envio), 1u) << "nothing sent again";
    // Besides protocol, key and time, the copy kept for the sending is empty again: once the
    // matter is settled, nothing is pending on the row.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || CTE_PROTOCOLO_AUTORIZACAO || '/' || CTE_CHAVE || '/' || "
                        "iif(CTE_DATAHORA_AUTORIZACAO is null, 'sem hora', 'com hora') || '/' || "
                        "coalesce(CTE_XML_ENVIO, 'nada') from CONHECIMENTO where ID = " + id),
              "0/" + nProt + "/" + chave + "/com hora/nada");
    const std::string xml = Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + id);
    EXPECT_EQ(t::Xmllint(pastas.raiz, xml, SchemasCTe + "/procCTe_v4.00.xsd"), "") << xml;
}

// The program stopped once the CT-e was kept and before it went out: the
// authority does not hold it (217), and the query gives the row back to the
// user, to correct and send again.
TEST_F(EnvioConhecimentoTeste, AKeptSendingTheAuthorityDoesNotHoldIsTheUsersAgain) {
    // A type of its own that is not a std::exception, so no handler for the usual errors takes it,
    // and the call breaks off as if the program had stopped.
    struct Parada {};
    rodoviario();
    const std::string id = C("ID").AsString();
    // The hook runs after the document is kept and before the request. The check after it shows
    // both sides: CTE_XML_ENVIO is filled and the authority has received nothing.
    dm->AntesDeEnviar = [] { throw Parada{}; };
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    EXPECT_THROW(dm->EmitirCTe(), Parada);
    EXPECT_NE(Valor(bd, "select coalesce(CTE_XML_ENVIO, '') from CONHECIMENTO where ID = " + id), "");
    dm->AntesDeEnviar = nullptr;
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoSincV4"), 0);
    dialogs->ExpectMessage("O CT-e não consta na SEFAZ", ui::mrOk);
    dm->ConsultarSituacaoCTe();
    // Situation 4 with both XML columns empty reads "4nadanada": an ordinary unsent CT-e, free to
    // be edited.
    EXPECT_EQ(Valor(bd, "select SITUACAO || coalesce(CTE_XML, 'nada') || coalesce(CTE_XML_ENVIO, 'nada') from "
                        "CONHECIMENTO where ID = " + id),
              "4nadanada");
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirCTe();
    // The first attempt did not reach the authority, so this one is the only sending it counts.
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoSincV4"), 1);
    EXPECT_EQ(Valor(bd, "select SITUACAO from CONHECIMENTO where ID = " + id), "0");
}

}  // namespace
}  // namespace quarv::teste
#endif
