/*
 * Takes notes through generating, signing, validating, saving and loading, using the NF-e schemas
 * and a certificate made for the tests. The fixture gives each test a configured component and an
 * emptied folder of its own, and helpers fill the models. The tests then compare texts, look for
 * files, and alter models or signed texts to see them refused. Inside a test the order counts,
 * because each step works on the text or key that the previous one left.
 */
#include "fiscal/nfe/REZoNFeNotasFiscais.h"

#include <gtest/gtest.h>

#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/xml/Signature.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

// Generated once and shared by all tests of the run. Its CNPJ has to be that of the notes' issuer,
// or Assinar refuses to sign.
const xml::teste::TCertificadoTeste& MaterialNotas() {
    static const auto m = xml::teste::GerarCertificadoTeste();   // CNPJ 12345678000195
    return m;
}

class NotasFiscaisTest : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = xml::teste::PastaTeste(std::string("notasfiscais/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run are deleted, so a file found by a test was written by that
        // test.
        rtl::DeleteTree(pasta);
        auto& c = nfe.Configuracoes();
        c.Certificados().SetDadosPFX(MaterialNotas().Pkcs12);
        c.Certificados().SetSenha(MaterialNotas().Senha);
        c.Arquivos().SetPathSchemas(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30");
        c.Arquivos().SetPathSalvar(pasta);
        c.Arquivos().PathNFe = pasta + "/nfe";
        c.WebServices().TimeZoneConf.ModoDeteccao = tzPCN;
        // The CSC and its identifier enter the QR code that Assinar asks for on notes of model 65.
        c.Geral().SetIdCSC("1");
        c.Geral().SetCSC("0123456789ABCDEF");
    }
    std::string pasta;
    TREZoNFe nfe;
};

// The whole path of a good note, then the same note spoiled to see what a failed validation leaves
// behind.
TEST_F(NotasFiscaisTest, SignValidateAndSaveUnderTheKey) {
    NotaFiscal& n = nfe.NotasFiscais().Add();
    teste::NotaCinquentaItens(n.NFe(), false);
    n.GerarXML();
    EXPECT_TRUE(n.XMLOriginal().starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(n.XMLOriginal().find("<Signature") == std::string::npos);
    // Reading the signed text signs it.
    const std::string assinado = n.XMLAssinado();
    EXPECT_EQ(assinado, n.XMLOriginal());
    EXPECT_TRUE(xml::VerificarAssinaturaXml(assinado).Valida);
    // The digest reaches the model because Assinar reads the signature back from the signed text.
    EXPECT_FALSE(n.NFe().signature.DigestValue.empty());
    EXPECT_NO_THROW(n.Validar());
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao();
    // Saved at signing under <key>-nfe.xml in the note's folder.
    const std::string arquivo = pasta + "/nfe/" + n.NumID() + "-nfe.xml";
    EXPECT_TRUE(rtl::FileExists(arquivo)) << arquivo;
    EXPECT_EQ(n.CalcularNomeArquivoCompleto("/outra/pasta/x.xml", "/ignorada"), "/outra/pasta/x.xml");

    // A failed validation keeps the texts.
    n.NFe().Ide.natOp.clear();
    n.NFe().Emit.xNome.clear();
    // Validar looks at the text and not at the model, so the emptied fields count only after the
    // XML is generated again.
    n.GerarXML();
    const std::string antes = n.XMLOriginal();
    EXPECT_THROW(n.Validar(), EREZoNFeException);
    EXPECT_EQ(n.XMLOriginal(), antes);
    EXPECT_NE(n.ErroValidacao().find("Falha na validação dos dados da nota: "), std::string::npos);
}

// The NF-e's layout holds the recipient's CNPJ in 14 digits: one of the
// alphanumeric form is written whole (never its digits alone, which made a
// CPF of it) and the validation refuses the note naming the field.
TEST_F(NotasFiscaisTest, ARecipientOfAnAlphanumericCnpjIsRefusedNamingTheField) {
    NotaFiscal& n = nfe.NotasFiscais().Add();
    teste::NotaUmItem(n.NFe());
    n.NFe().Dest.CNPJCPF = "12.ABC.345/01DE-35";
    // Signing does not apply the schema, so the note can be signed and is refused only by Validar.
    n.Assinar();
    EXPECT_NE(n.XMLOriginal().find("<dest><CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos);
    EXPECT_THROW(n.Validar(), EREZoNFeException);
    EXPECT_NE(n.ErroValidacao().find("/CNPJ(CNPJ) - CNPJ alfanumérico (12ABC34501DE35), que o leiaute deste documento "
                                     "não admite: só CNPJ de 14 dígitos."),
              std::string::npos)
        << n.ErroValidacao();
    // ErroValidacao holds the number and the writer's alerts, without the schema's detail. Finding
    // the tag here shows that the writer itself reported the field.
    EXPECT_NE(n.ErroValidacao().find("TAG:<dest>"), std::string::npos) << n.ErroValidacao();
}

// The note is validated by the validator generated from the schema; the
// setting ValidarSchemaLibxml2 (kept in the INI) hands it to the library's.
TEST_F(NotasFiscaisTest, TheSettingChoosesTheSchemaValidator) {
    NotaFiscal& n = nfe.NotasFiscais().Add();
    teste::NotaUmItem(n.NFe());
    // Cleared before signing, so that the signed text carries the fault both validators have to
    // find.
    n.NFe().Ide.natOp.clear();
    n.Assinar();
    // Returns the complete message, the one with the validator's own words. "aceita" stands for a
    // note that passed, which makes the searches below fail visibly.
    auto erro = [&] {
        try {
            n.Validar();
        } catch (const EREZoNFeException&) {
            return n.ErroValidacaoCompleto();
        }
        return std::string("aceita");
    };
    const std::string nosso = erro();
    EXPECT_NE(nosso.find("linha 1: /NFe/infNFe/ide/natOp: o valor '' tem 0 caracteres, menos que o mínimo de 1"),
              std::string::npos)
        << nosso;
    // The signed text stays the same; only the validator changes, so any difference in the message
    // comes from it.
    nfe.Configuracoes().Geral().ValidarSchemaLibxml2 = true;
    const std::string daBiblioteca = erro();
    EXPECT_NE(daBiblioteca.find("Element '{http://www.portalfiscal.inf.br/nfe}natOp': [facet 'minLength']"),
              std::string::npos)
        << daBiblioteca;

    rtl::TMemIniFile ini;
    nfe.Configuracoes().GravarIni(ini);
    EXPECT_TRUE(ini.ReadBool("NFe", "ValidarSchemaLibxml2", false));
    // A second component reads the setting back from the INI, and a third, untouched one shows
    // that it is off by default.
    TREZoNFe outro;
    outro.Configuracoes().LerIni(ini);
    EXPECT_TRUE(outro.Configuracoes().Geral().ValidarSchemaLibxml2);
    TREZoNFe padrao;
    EXPECT_FALSE(padrao.Configuracoes().Geral().ValidarSchemaLibxml2);
}

TEST_F(NotasFiscaisTest, CertificateOfAnotherIssuerSignsNothing) {
    NotaFiscal& n = nfe.NotasFiscais().Add();
    teste::NotaUmItem(n.NFe());
    // Differs from the certificate's CNPJ. The comparison comes before generating, which is why
    // XMLOriginal is still empty afterwards.
    n.NFe().Emit.CNPJCPF = "11222333000181";
    EXPECT_THROW(n.Assinar(), EREZoDFeException);
    EXPECT_TRUE(n.XMLOriginal().empty());
}

// The signature is verified on the one reading of the note: a forged note
// put before the signed one (as it is or inside a processing instruction),
// whose values the reader would take, fails the list's check with the reason,
// and so does a value changed after signing.
TEST_F(NotasFiscaisTest, TheSignatureIsVerifiedOnTheNoteThatIsRead) {
    NotaFiscal& n = nfe.NotasFiscais().Add();
    teste::NotaUmItem(n.NFe());
    std::string assinada = n.XMLAssinado();
    // Drops the declaration, which may stand only at the start of a document, so that the note can
    // be placed inside nfeProc.
    assinada = assinada.substr(assinada.find("<NFe"));
    // "</infNFe>" has 9 characters, so b lies just past the element. The forged note is this
    // infNFe without a signature.
    const size_t a = assinada.find("<infNFe"), b = assinada.find("</infNFe>") + 9;
    const std::string forjada = "<NFe>" + assinada.substr(a, b - a) + "</NFe>";
    const std::string ns = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">";
    std::string alterada = assinada;
    // "<xNome>" has 7 characters: the X lands at the start of the name, inside the signed infNFe,
    // and the digest no longer matches.
    alterada.insert(alterada.find("<xNome>") + 7, "X");
    // An empty erro means the check must pass. The search for it further down then succeeds
    // trivially, since an empty text is found in any text.
    struct {
        const char* nome;
        std::string xml, erro;
    } casos[] = {
        {"assinada", ns + assinada + "</nfeProc>", ""},
        {"forjada-antes", ns + forjada + assinada + "</nfeProc>", "o XML contém mais de um elemento NFe"},
        {"forjada-em-instrucao", ns + "<?x " + forjada + " ?>" + assinada + "</nfeProc>",
         "o XML contém uma instrução de processamento"},
        {"alterada", ns + alterada + "</nfeProc>", "Falha na validação da assinatura da nota: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNotasFiscais& lista = nfe.NotasFiscais();
        // Destroys the note n refers to, so n must not be used from here on; the cases hold their
        // own copies of its text.
        lista.Clear();
        // Loading succeeds for the forged texts too: it does not check signatures, so callers must
        // ask for that themselves.
        ASSERT_TRUE(lista.LoadFromString(c.xml));
        std::string erros;
        EXPECT_EQ(lista.VerificarAssinatura(erros), c.erro.empty()) << erros;
        EXPECT_NE(erros.find(c.erro), std::string::npos) << erros;
    }
}

TEST_F(NotasFiscaisTest, NFCeGetsItsQRCodeAndStillVerifies) {
    // Must come before Add, because a note takes its model from the configuration when it is
    // created.
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    NotaFiscal& n = nfe.NotasFiscais().Add();
    teste::NotaNFCe(n.NFe());
    n.Assinar();
    EXPECT_FALSE(n.NFe().infNFeSupl.qrCode.empty());
    EXPECT_FALSE(n.NFe().infNFeSupl.urlChave.empty());
    EXPECT_NE(n.XMLAssinado().find("<infNFeSupl><qrCode>"), std::string::npos);
    // Shows that adding the QR code after signing does not disturb the signature.
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao();
    EXPECT_NO_THROW(n.Validar());
}

TEST_F(NotasFiscaisTest, LoadSeveralDocumentsWithByteOrderMark) {
    NotaFiscal& a = nfe.NotasFiscais().Add();
    teste::NotaUmItem(a.NFe());
    a.Assinar();
    const std::string nota = a.XMLAssinado().substr(a.XMLAssinado().find("<NFe"));
    // A minimal protocol is enough: its cStat of 100 is what makes Confirmada() true after
    // loading.
    const std::string proc = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nota +
                             "<protNFe versao=\"4.00\"><infProt><nProt>135000000000001</nProt><cStat>100</cStat>"
                             "</infProt></protNFe></nfeProc>";
    const std::string arquivo = pasta + "/dois.xml";
    // Both documents share one byte order mark and one declaration, with a line break between them
    // that the loader has to trim.
    xml::teste::GravarArquivo(arquivo, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc + "\r\n" + proc);
    TREZoNFe outro;
    ASSERT_TRUE(outro.NotasFiscais().LoadFromFile(arquivo));
    ASSERT_EQ(outro.NotasFiscais().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        NotaFiscal& n = outro.NotasFiscais()[i];
        EXPECT_EQ(n.NomeArq(), arquivo);
        EXPECT_TRUE(n.XMLOriginal().ends_with("</nfeProc>"));
        // This component was given no certificate, so the signed text can come only from the
        // loaded one, not from signing again.
        EXPECT_EQ(n.XMLAssinado(), n.XMLOriginal());
        EXPECT_TRUE(n.Confirmada());
        EXPECT_EQ(n.NumID(), a.NumID());
        EXPECT_EQ(n.NFe().Det.Count(), a.NFe().Det.Count());
    }
    TREZoNFe vazio;
    // Without a "</NFe>" nothing is added, and a list that was empty before gives false.
    EXPECT_FALSE(vazio.NotasFiscais().LoadFromString("<outro/>"));

    // A changed key renames the file in the same folder.
    NotaFiscal& b = outro.NotasFiscais()[0];
    b.SetNomeArq(pasta + "/x/" + b.NumID() + "-nfe.xml");
    // The number is part of the key, so generating again gives another NumID(), and the expected
    // name below is built from the new one.
    b.NFe().Ide.nNF += 1;
    b.GerarXML();
    EXPECT_EQ(b.NomeArq(), pasta + "/x/" + b.NumID() + "-nfe.xml");
}

}  // namespace
}  // namespace quarv
