/*
 * Exercises certificate loading and the signing and verifying of XML with throwaway certificates
 * generated at run time. Most signing tests start from one unsigned voiding request, sign it
 * through the tree or from canonical text, then hand the result to the verifier, a schema or the
 * xmlsec1 command. The two signing paths are held to the same bytes, so either can stand as the
 * reference for the other. The shared certificate is built on first use and read from then on,
 * which leaves the tests free to run in any order. Two tests need command-line tools and fail when
 * these are missing.
 */
#include "platform/xml/Signature.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/xml/Schema.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace xml;

namespace {

// Key generation runs once per process: the static is filled by the lambda on the first call and
// later calls return the same object. The serial is fixed so that tests can compare it as text,
// 0x1A2B3C reading back as "1A2B3C".
const teste::TCertificadoTeste& Material() {
    static const teste::TCertificadoTeste m = [] {
        teste::TOpcoesCertificadoTeste o;
        o.Serial = 0x1A2B3C;
        return teste::GerarCertificadoTeste(o);
    }();
    return m;
}

// Loaded from the PKCS#12 bytes of Material(), so it holds the private key too. Callers get a
// reference to a static that lives until the process ends and may keep it.
const TCertificado& Cert() {
    static const TCertificado c = TCertificado::CarregarDados(Material().Pkcs12, Material().Senha);
    return c;
}

// `command -v` is run by the shell and exits with 0 when it can resolve the name; its output is
// discarded, so the exit status alone gives the answer.
bool HaveCli(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// An NF-e voiding request: a small signed document with a schema of its own.
const char* kInut =
    R"(<?xml version="1.0" encoding="UTF-8"?><inutNFe xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><infInut Id="ID35241234567800019555001000000001000000010"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>24</ano><CNPJ>12345678000195</CNPJ><mod>55</mod><serie>1</serie><nNFIni>1</nNFIni><nNFFin>10</nNFFin><xJust>Falha na sequencia de numeracao &amp; teste</xJust></infInut></inutNFe>)";

TEST(Certificado, LoadsPkcs12AndReadsItsFields) {
    const TCertificado& c = Cert();
    EXPECT_TRUE(c.TemChavePrivada());
    EXPECT_EQ(c.CommonName(), "EMPRESA TESTE LTDA:12345678000195");
    EXPECT_EQ(c.CNPJ(), "12345678000195");
    EXPECT_EQ(c.NumeroSerie(), "1A2B3C");
    EXPECT_NE(c.Subject().find("CN=EMPRESA TESTE LTDA:12345678000195"), std::string::npos) << c.Subject();
    // Holder and issuer are the same name because the test certificate is self-signed.
    EXPECT_EQ(c.Subject(), c.Emissor());
    EXPECT_NEAR(c.ValidoAte() - c.ValidoDe(), 366.0, 0.01);
    EXPECT_GT(c.ValidoAteUnix(), c.ValidoDeUnix());
    // CarregarPublico takes bare Base64 as well as PEM text. Comparing the DER shows that the
    // round trip changes no byte of the certificate.
    EXPECT_EQ(TCertificado::CarregarPublico(c.Base64()).DER(), c.DER());
    EXPECT_EQ(TCertificado::CarregarPublico(c.PEM()).NumeroSerie(), "1A2B3C");
    // Signing with the key loaded from PEM and checking with the certificate loaded from PKCS#12
    // proves that both loaders give the same key pair. The second check changes one letter of the
    // data and must fail.
    TCertificado pem = TCertificado::CarregarPEM(Material().CertPem, Material().KeyPem);
    std::string sig = pem.Assinar("abc", TAlgoritmoDigest::SHA256);
    EXPECT_TRUE(c.VerificarAssinatura("abc", sig, TAlgoritmoDigest::SHA256));
    EXPECT_FALSE(c.VerificarAssinatura("abd", sig, TAlgoritmoDigest::SHA256));
}

// An RSA key keeps one signing context per digest: signatures of each digest
// in turn, and of two keys in turn, verify under that digest and that key
// alone, and give the bytes another loading of the key gives (PKCS#1 v1.5 is
// deterministic).
TEST(Certificado, EachDigestSignsWithItsOwnKeptContext) {
    const TCertificado& c = Cert();
    // A second loading of the same key has contexts of its own, so equal signatures further down
    // cannot come from shared state.
    const TCertificado outro = TCertificado::CarregarDados(Material().Pkcs12, Material().Senha);
    const teste::TCertificadoTeste m2 = teste::GerarCertificadoTeste();
    const TCertificado segundo = TCertificado::CarregarDados(m2.Pkcs12, m2.Senha);
    // SHA1 and SHA256 each come back after another digest was used, and the second round starts
    // again at SHA1 after SHA256. A context left set to the previous digest would show up as a
    // wrong signature.
    const TAlgoritmoDigest algoritmos[] = {TAlgoritmoDigest::SHA1, TAlgoritmoDigest::SHA256, TAlgoritmoDigest::SHA1,
                                           TAlgoritmoDigest::SHA512, TAlgoritmoDigest::SHA256};
    for (int rodada = 0; rodada < 2; ++rodada)
        for (const TAlgoritmoDigest alg : algoritmos) {
            // The text carries the digest's number and the round, so a signature left over from
            // another digest or round does not match it.
            const std::string dados = "SignedInfo " + std::to_string(static_cast<int>(alg)) + std::to_string(rodada);
            const std::string sig = c.Assinar(dados, alg);
            // 256 bytes is the signature length of a 2048-bit RSA key: Assinar returns raw bytes,
            // not Base64, which would take 344 characters.
            EXPECT_EQ(sig.size(), 256u);
            // Checked under all three digests: just the one used for signing may accept the
            // signature.
            for (const TAlgoritmoDigest outra : {TAlgoritmoDigest::SHA1, TAlgoritmoDigest::SHA256, TAlgoritmoDigest::SHA512})
                EXPECT_EQ(c.VerificarAssinatura(dados, sig, outra), outra == alg) << static_cast<int>(alg);
            EXPECT_EQ(sig, outro.Assinar(dados, alg));
            const std::string sig2 = segundo.Assinar(dados, alg);
            EXPECT_TRUE(segundo.VerificarAssinatura(dados, sig2, alg));
            EXPECT_FALSE(c.VerificarAssinatura(dados, sig2, alg));
        }
}

// Signed from the canonical form a writer gives: the bytes the tree gives,
// and no text where a byte beyond ASCII, wherever it falls in the Signature,
// would have the tree write the document again.
TEST(Assinatura, SignedFromTheCanonicalTextAsTheTreeSignsIt) {
    const std::string xml = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
                            "<a>1</a></infNFe></NFe>";
    // The xmlns that infNFe inherits from NFe has to be written on its start tag here, ahead of
    // the attributes, because Canonical XML puts it there. The pieces split the element at an
    // arbitrary point; only their concatenation counts.
    const std::string_view canonico[] = {"<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" Id=\"NFe1\" versao=\"4.00\">",
                                         "<a>1</a></infNFe>"};
    // Each step moves the byte under test one place further into the Signature. Eighteen
    // consecutive places cover every remainder modulo 16, so a check that reads the text in blocks
    // meets the byte at each offset, block edges included.
    for (size_t k = 0; k < 18; ++k) {
        TOpcoesAssinatura o;
        // The plain "e" is the control: with ASCII alone the text path must give the tree's bytes,
        // so an implementation that always returned an empty Xml would fail here.
        o.AtributosSignature = " Id=\"" + std::string(k, 'x') + "e\"";
        const std::string pelaArvore = AssinarXml(xml, "NFe", "infNFe", Cert(), o).Xml;
        EXPECT_EQ(AssinarTextoCanonico(xml, "NFe", "infNFe", canonico, "NFe1", Cert(), o).Xml, pelaArvore) << k;
        // The two bytes are one "é" in UTF-8. An empty Xml is the signal to sign through
        // AssinarXml instead, not an error, hence no exception is expected.
        o.AtributosSignature = " Id=\"" + std::string(k, 'x') + "\xC3\xA9\"";
        EXPECT_EQ(AssinarTextoCanonico(xml, "NFe", "infNFe", canonico, "NFe1", Cert(), o).Xml, "") << k;
    }
}

TEST(Certificado, WrongPasswordAndGarbageAreReported) {
    try {
        TCertificado::CarregarDados(Material().Pkcs12, "errada");
        // Reached only when the load did not throw. Without it a wrong password that was accepted
        // would let the test pass.
        FAIL();
    } catch (const EXmlError& e) {
        EXPECT_EQ(e.Message(), "Senha do certificado digital incorreta");
    }
    // Bytes that are no PKCS#12 at all get a message of their own, so the user is not told to
    // retype a password that was never the problem.
    try {
        TCertificado::CarregarDados("not a pfx", "x");
        FAIL();
    } catch (const EXmlError& e) {
        EXPECT_EQ(e.Message(), "Certificado digital inválido");
    }
    EXPECT_THROW(TCertificado::CarregarArquivo("/nonexistent/a.pfx", "x"), rtl::Exception);
    // A default-constructed certificate holds nothing, and reading a field of it raises instead of
    // returning an empty string.
    EXPECT_THROW(TCertificado().Subject(), EXmlError);
}

TEST(Certificado, OlderPkcs12WithLegacyCiphersOpens) {
    std::string legacy = teste::Pkcs12Legado(Material(), "velha");
    // An empty result stands for a missing openssl command. The test fails rather than skips, so a
    // machine without the tool cannot pass for one where old files open.
    if (legacy.empty()) GTEST_FAIL() << "openssl command (package openssl) not present";
    std::string dir = teste::PastaTeste("xml-legacy-p12");
    // Written to disk so that CarregarArquivo is exercised as well; the other tests load from
    // memory. The password is the one given to the conversion, not that of Material().
    teste::GravarArquivo(dir + "/legacy.pfx", legacy);
    TCertificado c = TCertificado::CarregarArquivo(dir + "/legacy.pfx", "velha");
    EXPECT_EQ(c.CNPJ(), "12345678000195");
    EXPECT_TRUE(c.TemChavePrivada());
}

TEST(Certificado, CnpjFromIcpBrasilAlternativeName) {
    teste::TOpcoesCertificadoTeste o;
    // The name has no ":CNPJ" suffix, so the number can come from the alternative name alone. The
    // second certificate, the same but without that entry, confirms it by giving an empty CNPJ.
    o.CommonName = "OUTRA EMPRESA";
    o.Bits = 1024;
    o.AltNames = {"otherName:2.16.76.1.3.3;OCTETSTRING:98765432000198"};
    auto m = teste::GerarCertificadoTeste(o);
    EXPECT_EQ(TCertificado::CarregarPEM(m.CertPem, m.KeyPem).CNPJ(), "98765432000198");
    o.AltNames.clear();
    auto n = teste::GerarCertificadoTeste(o);
    EXPECT_EQ(TCertificado::CarregarPEM(n.CertPem, n.KeyPem).CNPJ(), "");
}

// The holder's document as the ICP-Brasil authorities write it: an e-CPF's
// CPF after the birth date of its person's data (or the common name's
// suffix), an e-CNPJ's CNPJ with the letters of an alphanumeric one; an
// e-CNPJ's responsible (whose CPF another field holds) is no CPF of it.
TEST(Certificado, TheHoldersCpfOrCnpjAsIcpBrasilWritesThem) {
    // Expected values per certificate, "" meaning that the document must not be found. In the
    // 2.16.76.1.3.1 entry the first 8 digits are the birth date and the next 11 the CPF: 15031970
    // then 12345678909. In the common name the length of the suffix decides: 11 characters give a
    // CPF, 14 a CNPJ, and the 9 of "123456789" neither.
    struct Caso {
        const char* cn;
        std::vector<std::string> alt;
        const char* cnpj;
        const char* cpf;
    } casos[] = {
        {"PRODUTOR RURAL:12345678909",
         {"otherName:2.16.76.1.3.1;OCTETSTRING:150319701234567890900000000000000000001234567SSPSP"}, "",
         "12345678909"},
        {"PRODUTOR RURAL", {"otherName:2.16.76.1.3.1;UTF8String:150319709876543210000000000000"}, "", "98765432100"},
        {"PRODUTOR RURAL:12345678909", {}, "", "12345678909"},
        {"EMPRESA ALFA LTDA:12ABC34501DE35", {}, "12ABC34501DE35", ""},
        {"EMPRESA ALFA LTDA", {"otherName:2.16.76.1.3.3;OCTETSTRING:12ABC34501DE35"}, "12ABC34501DE35", ""},
        {"EMPRESA ALFA LTDA:12ABC34501DE35",
         {"otherName:2.16.76.1.3.4;OCTETSTRING:15031970123456789090000000000000000000000000000",
          "otherName:2.16.76.1.3.3;OCTETSTRING:12ABC34501DE35"},
         "12ABC34501DE35", ""},
        // Neither: a name without a document, a suffix of another length.
        {"FULANO DE TAL", {}, "", ""},
        {"FULANO:123456789", {}, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cn);
        teste::TOpcoesCertificadoTeste o;
        o.CommonName = c.cn;
        o.Bits = 1024;
        o.AltNames = c.alt;
        const auto g = teste::GerarCertificadoTeste(o);
        const TCertificado cert = TCertificado::CarregarPEM(g.CertPem, g.KeyPem);
        EXPECT_EQ(cert.CNPJ(), c.cnpj);
        EXPECT_EQ(cert.CPF(), c.cpf);
        // Concatenation works as the expected value because no case has both documents: at least
        // one side is empty.
        EXPECT_EQ(cert.Documento(), std::string(c.cnpj) + c.cpf);
    }
}

TEST(Assinatura, TemplateFollowsTheFixedLayout) {
    // The whole text is compared, spaces before "/>" included, since a changed byte in the
    // template would also change the documents built from it. The Id is passed without "#" and
    // comes out as "#NFe1".
    EXPECT_EQ(ModeloAssinatura("NFe1", true, "", "", TAlgoritmoDigest::SHA1),
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
              "<Reference URI=\"#NFe1\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
              "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" /><DigestValue></DigestValue>"
              "</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate>"
              "</X509Certificate></X509Data></KeyInfo></Signature>");
    // The attribute texts are inserted as given, so each brings its own leading space. An empty
    // uri gives URI="", and leaving the certificate out still keeps an empty KeyInfo element.
    std::string t = ModeloAssinatura("", false, " Id=\"S1\"", " Id=\"V1\"", TAlgoritmoDigest::SHA256);
    EXPECT_NE(t.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\">"), std::string::npos);
    EXPECT_NE(t.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_NE(t.find("<SignatureValue Id=\"V1\"></SignatureValue><KeyInfo></KeyInfo>"), std::string::npos);
    EXPECT_NE(t.find("xmldsig-more#rsa-sha256"), std::string::npos);
    EXPECT_NE(t.find("xmlenc#sha256"), std::string::npos);
    // An Id that already starts with "#" does not get a second one.
    EXPECT_NE(ModeloAssinatura("#x", true, "", "", TAlgoritmoDigest::SHA512).find("URI=\"#x\""), std::string::npos);
}

TEST(Assinatura, SignsVerifiesAndIsSchemaValid) {
    TResultadoAssinatura r = AssinarXml(kInut, "inutNFe", "infInut", Cert());
    EXPECT_EQ(r.URI, "#ID35241234567800019555001000000001000000010");
    EXPECT_EQ(r.X509Certificate, Cert().Base64());
    EXPECT_EQ(r.Xml.rfind("<?xml", 0), 0u);
    EXPECT_NE(r.Xml.find("</infInut><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos);
    // Cutting r.Signature.size() bytes from the first "<Signature" must give back the input. This
    // holds only if Signature is exactly the text inserted and nothing around it, such as the
    // declaration or "&amp;", was rewritten.
    std::string unsignedAgain = r.Xml;
    unsignedAgain.erase(unsignedAgain.find("<Signature"), r.Signature.size());
    EXPECT_EQ(unsignedAgain, kInut) << "the text given is kept byte for byte";
    TResultadoVerificacao v = VerificarAssinaturaXml(r.Xml);
    EXPECT_TRUE(v.Valida) << v.Erro;
    EXPECT_EQ(v.X509Certificate, Cert().Base64());
    EXPECT_EQ(v.Referencias, std::vector<std::string>{"#ID35241234567800019555001000000001000000010"});

    std::vector<std::string> errors;
    // The schema demands the Signature after infInut with its algorithms and layout, so this
    // checks the document as a whole and not just the cryptography.
    auto schema = TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/inutNFe_v4.00.xsd");
    EXPECT_TRUE(schema->Validate(std::string_view(r.Xml), &errors)) << (errors.empty() ? "" : errors[0]);

    std::string dir = teste::PastaTeste("xml-signature");
    teste::GravarArquivo(dir + "/inutNFe-assinado.xml", r.Xml);
}

TEST(Assinatura, SignaturePairsAndExistingTemplate) {
    for (auto alg : {TAlgoritmoDigest::SHA1, TAlgoritmoDigest::SHA256, TAlgoritmoDigest::SHA512}) {
        TOpcoesAssinatura o;
        o.Digest = alg;
        TResultadoAssinatura r = AssinarXml(kInut, "inutNFe", "infInut", Cert(), o);
        EXPECT_TRUE(VerificarAssinaturaXml(r.Xml).Valida);
        size_t bytes = alg == TAlgoritmoDigest::SHA1 ? 20 : alg == TAlgoritmoDigest::SHA256 ? 32 : 64;
        // Base64 writes 4 characters for every 3 bytes begun: 20 bytes give 28, 32 give 44 and 64
        // give 88.
        EXPECT_EQ(r.DigestValue.size(), 4 * ((bytes + 2) / 3));
    }
    // A template placed by the caller keeps its algorithms (SHA-256 here).
    std::string withTemplate = kInut;
    // The template's URI "#x" matches no element. Signing has to replace it with the Id of the
    // signed element, as checked below.
    withTemplate.insert(withTemplate.find("</inutNFe>"), ModeloAssinatura("x", true, "", "", TAlgoritmoDigest::SHA256));
    TResultadoAssinatura r = AssinarXml(withTemplate, "inutNFe", "infInut", Cert());
    // The options still ask for the default SHA-1, which would give 28 characters; 44 shows that
    // the template's SHA-256 won.
    EXPECT_EQ(r.DigestValue.size(), 44u);
    EXPECT_NE(r.Xml.find("URI=\"#ID3524"), std::string::npos);
    // A single Signature shows that the template was filled in place and no second one was added
    // beside it.
    EXPECT_EQ(TXmlDocument::Parse(r.Xml).Root().FindAll("Signature").size(), 1u);
    EXPECT_TRUE(VerificarAssinaturaXml(r.Xml).Valida);
}

TEST(Assinatura, SignatureInsideANestedDocumentElement) {
    // The inner declaration is cut off because XML allows one only at the very start of a
    // document.
    std::string lote = std::string("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>") +
                       (std::string(kInut).substr(std::string(kInut).find("?>") + 2)) + "</enviNFe>";
    TResultadoAssinatura r = AssinarXml(lote, "inutNFe", "infInut", Cert());
    TXmlDocument doc = TXmlDocument::Parse(r.Xml);
    // The Signature belongs to the nearest inutNFe, not to the batch root around it.
    EXPECT_TRUE(doc.Root().Child("inutNFe").Child("Signature"));
    EXPECT_FALSE(doc.Root().Child("Signature"));
    EXPECT_TRUE(VerificarAssinaturaXml(r.Xml).Valida);
    // The root signed: by its Id when it has one, else as the whole document.
    TResultadoAssinatura byId = AssinarXml("<evento Id=\"E1\"><a>1</a></evento>", "", "", Cert());
    EXPECT_EQ(byId.URI, "#E1");
    EXPECT_TRUE(VerificarAssinaturaXml(byId.Xml).Valida);
    // With no Id to point at, the reference covers the whole document. The Signature then lies
    // inside what it signs, and the enveloped-signature transform takes it out before the digest
    // is computed.
    TResultadoAssinatura whole = AssinarXml("<evento><a>1</a></evento>", "", "", Cert());
    EXPECT_EQ(whole.URI, "");
    EXPECT_NE(whole.Xml.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_TRUE(VerificarAssinaturaXml(whole.Xml).Valida);
    // Three ways to fail: infInut has no ancestor named NFe, the document has no infNFe to sign,
    // and a certificate loaded from its public part has no key to sign with.
    EXPECT_THROW(AssinarXml(lote, "NFe", "infInut", Cert()), EXmlError);
    EXPECT_THROW(AssinarXml(lote, "inutNFe", "infNFe", Cert()), EXmlError);
    EXPECT_THROW(AssinarXml(lote, "inutNFe", "infInut", TCertificado::CarregarPublico(Cert().PEM())), EXmlError);
}

TEST(Assinatura, CanonicalFastPathGivesTheSameSignature) {
    TResultadoAssinatura full = AssinarXml(kInut, "inutNFe", "infInut", Cert());
    TXmlDocument doc = TXmlDocument::Parse(kInut);
    // Taken from the node in its place in the tree, so the namespace declared on inutNFe is
    // written on infInut. The bare source text of the element would give another digest.
    std::string canonical = doc.Root().Child("infInut").Canonical();
    TResultadoAssinatura fast = AssinarCanonico(canonical, "ID35241234567800019555001000000001000000010", Cert());
    EXPECT_EQ(fast.DigestValue, full.DigestValue);
    EXPECT_EQ(fast.SignatureValue, full.SignatureValue);  // PKCS#1 v1.5 is deterministic
    EXPECT_TRUE(fast.Xml.empty());
    // The fast path returns just the Signature, so the caller places it. Put before the root's end
    // tag, it lands where AssinarXml would have put it.
    std::string assembled = kInut;
    assembled.insert(assembled.find("</inutNFe>"), fast.Signature);
    EXPECT_TRUE(VerificarAssinaturaXml(assembled).Valida);
}

TEST(Assinatura, TamperingIsDetected) {
    const std::string signedXml = AssinarXml(kInut, "inutNFe", "infInut", Cert()).Xml;
    // Fails the test when the pattern is not in the text; otherwise an edit that changed nothing
    // would be judged as if it were tampering.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = signedXml;
        size_t p = s.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        return p == std::string::npos ? s : s.replace(p, from.size(), to);
    };
    // `error` is a fragment expected in Erro, or null when the document must stay valid. A changed
    // DigestValue also alters SignedInfo, which the signature covers, yet the expected report is
    // the digest. A changed SignatureValue lies outside SignedInfo and leaves the digests intact.
    // Two elements with the same Id are refused because the reference would not tell which one was
    // signed.
    struct Case {
        std::string xml;
        const char* error;
    } cases[] = {
        {replaced("<nNFFin>10<", "<nNFFin>11<"), "digest"},
        {replaced("<ano>24</ano>", "<ano>24</ano><!---->"), nullptr},  // comments are not signed
        {replaced("<DigestValue>", "<DigestValue>AAAA"), "digest"},
        {replaced("<SignatureValue>", "<SignatureValue>AAAA"), "assinatura"},
        {replaced("Id=\"ID3524", "Id=\"ID9924"), "referenciado"},
        {replaced("</infInut>", "</infInut><infInut Id=\"ID35241234567800019555001000000001000000010\"/>"), "duplicado"},
        {replaced("xmldsig#rsa-sha1", "xmldsig#dsa-sha1"), "não suportado"},
        {kInut, "não encontrada"},
    };
    for (const auto& c : cases) {
        TResultadoVerificacao v = VerificarAssinaturaXml(c.xml);
        if (!c.error) {
            EXPECT_TRUE(v.Valida) << v.Erro;
            continue;
        }
        EXPECT_FALSE(v.Valida) << c.error;
        EXPECT_NE(v.Erro.find(c.error), std::string::npos) << v.Erro;
    }
    // Another signer's certificate in KeyInfo: verifies only against itself, not a trusted one.
    teste::TOpcoesCertificadoTeste o;
    o.Bits = 1024;
    auto other = teste::GerarCertificadoTeste(o);
    TCertificado outro = TCertificado::CarregarDados(other.Pkcs12, other.Senha);
    // Signed correctly with another key, so it is valid against its own KeyInfo. Only passing the
    // expected certificate tells the two signers apart; the last check shows that this argument
    // still accepts the right one.
    std::string forged = AssinarXml(kInut, "inutNFe", "infInut", outro).Xml;
    EXPECT_TRUE(VerificarAssinaturaXml(forged).Valida);
    EXPECT_FALSE(VerificarAssinaturaXml(forged, &Cert()).Valida);
    EXPECT_TRUE(VerificarAssinaturaXml(signedXml, &Cert()).Valida);
}

TEST(Assinatura, XmlsecCommandLineAcceptsOurSignature) {
    if (!HaveCli("xmlsec1")) GTEST_FAIL() << "xmlsec1 command not present (package xmlsec1)";
    std::string dir = teste::PastaTeste("xml-xmlsec1");
    teste::GravarArquivo(dir + "/cert.pem", Material().CertPem);
    for (auto alg : {TAlgoritmoDigest::SHA1, TAlgoritmoDigest::SHA256}) {
        TOpcoesAssinatura o;
        o.Digest = alg;
        std::string signedXml = AssinarXml(kInut, "inutNFe", "infInut", Cert(), o).Xml;
        teste::GravarArquivo(dir + "/signed.xml", signedXml);
        // No DTD tells xmlsec1 which attribute is an identifier, so --id-attr names Id on infInut;
        // without it "#ID..." would resolve to nothing. The certificate is self-signed and
        // therefore passed as trusted itself. The string ends at the folder and each call adds its
        // file name.
        std::string base = "xmlsec1 --verify --trusted-pem " + dir + "/cert.pem --id-attr:Id infInut " + dir;
        EXPECT_EQ(std::system((base + "/signed.xml >/dev/null 2>&1").c_str()), 0);
        std::string tampered = signedXml;
        tampered.replace(tampered.find("<nNFFin>10<"), 11, "<nNFFin>12<");
        teste::GravarArquivo(dir + "/tampered.xml", tampered);
        // The altered copy must be rejected, which shows that the zero exit status above depends
        // on the content.
        EXPECT_NE(std::system((base + "/tampered.xml >/dev/null 2>&1").c_str()), 0);
    }
}

}  // namespace

namespace {

// The text without its XML declaration.
std::string RemoverDeclaracao(const std::string& t) {
    // Cuts only when the text begins with "<?"; a "?>" further on does not count by itself, and a
    // text without a declaration comes back unchanged.
    const size_t f = t.find("?>");
    return t.rfind("<?", 0) == 0 && f != std::string::npos ? t.substr(f + 2) : t;
}

// Every element's and attribute's name and namespace, in document order.
std::vector<std::string> Nomes(const std::string& texto) {
    std::vector<std::string> r;
    const TXmlDocument d = TXmlDocument::Parse(texto);
    // Walks the tree with a stack of its own instead of recursion. Children are pushed last to
    // first, so the first is popped next and the list follows document order. Elements are listed
    // by namespace and local name, which hides a change of prefix; attributes are listed by name
    // and value.
    std::vector<TXmlNode> pilha{d.Root()};
    while (!pilha.empty()) {
        TXmlNode n = pilha.back();
        pilha.pop_back();
        r.push_back("{" + n.NamespaceURI() + "}" + n.LocalName());
        for (const auto& [nome, valor] : n.Attributes()) r.push_back("@" + nome + "=" + valor);
        std::vector<TXmlNode> filhos = n.Children();
        for (auto i = filhos.rbegin(); i != filhos.rend(); ++i) pilha.push_back(*i);
    }
    return r;
}

TEST(Assinatura, SignedPartVerifiesInsideItsEnvelope) {
    // A message signed alone: its root in no namespace, a prefixed element
    // and one in a default namespace of its own.
    const std::string mensagem =
        AssinarXml("<Msg><Lote Id=\"L1\"><p:x xmlns:p=\"urn:p\">1</p:x><y xmlns=\"urn:y\">2</y></Lote></Msg>", "Msg",
                   "Lote", Cert())
            .Xml;
    // Stops here if the message alone is not valid, since the failure expected inside the envelope
    // would then prove nothing.
    ASSERT_TRUE(VerificarAssinaturaXml(mensagem).Valida);
    // Carried as XML in an envelope of prefixes and defaults, beside
    // elements in no namespace and in the envelope's, one with a prefixed
    // attribute.
    const std::string envelope =
        "<soapenv:Envelope xmlns:soapenv=\"urn:soap\" xmlns:ws=\"urn:ws\" xmlns:xsi=\"urn:xsi\"><soapenv:Header>"
        "<ws:Auth xsi:type=\"t\">a</ws:Auth></soapenv:Header><soapenv:Body><ws:Op><cab>c</cab><dados>" +
        RemoverDeclaracao(mensagem) + "</dados><ws:fim/></ws:Op></soapenv:Body></soapenv:Envelope>";
    // Canonical XML 1.0 writes every namespace in scope on the signed element, used or not. Inside
    // the envelope Lote inherits soapenv, ws and xsi, so its canonical form and digest differ from
    // those signed.
    ASSERT_FALSE(VerificarAssinaturaXml(envelope).Valida) << "the envelope's prefixes reach the signed part";
    const std::string isolado = IsolarPartesAssinadas(envelope);
    EXPECT_TRUE(VerificarAssinaturaXml(isolado).Valida) << isolado;
    EXPECT_EQ(Nomes(isolado).size(), Nomes(envelope).size());
    // Each element and attribute stays where it was, in its namespace.
    std::vector<std::string> antes = Nomes(envelope), depois = Nomes(isolado);
    // Isolating may move or rewrite namespace declarations, so entries starting with "@xmlns",
    // prefixed ones included, are dropped before comparing. What remains must match in order,
    // name, namespace and attribute value.
    auto semDeclaracoes = [](std::vector<std::string> v) {
        std::erase_if(v, [](const std::string& s) { return s.rfind("@xmlns", 0) == 0; });
        return v;
    };
    EXPECT_EQ(semDeclaracoes(antes), semDeclaracoes(depois)) << isolado;
    // Nothing to do: the text as it was.
    const std::string semAssinatura = "<soapenv:Envelope xmlns:soapenv=\"urn:soap\"><soapenv:Body><a/></soapenv:Body>"
                                      "</soapenv:Envelope>";
    // Without a Signature the text must come back byte for byte, not parsed and written again.
    EXPECT_EQ(IsolarPartesAssinadas(semAssinatura), semAssinatura);
    // Here the signed message is escaped character data. To the envelope it is plain text with no
    // Signature element, and no outer namespace reaches it, so nothing needs isolating.
    const std::string escapado = "<soapenv:Envelope xmlns:soapenv=\"urn:soap\"><soapenv:Body><x>" +
                                 EscapeText(RemoverDeclaracao(mensagem)) + "</x></soapenv:Body></soapenv:Envelope>";
    EXPECT_EQ(IsolarPartesAssinadas(escapado), escapado);
}

}  // namespace
