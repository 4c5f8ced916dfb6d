/*
 * Checks the NF-e component through its public calls: settings and folders, schema and service
 * lookup, the contingency key, and the QR code URL. Each test builds its own component, changes
 * settings through references into it, then compares the text that comes back. The QR code tests
 * start from one fixture whose invoice and access key they alter before asking for the URL. Hashes
 * and signatures are checked against the openssl command line, and those checks are skipped where
 * the tool is absent. Files are written under per-test folders from PastaTeste.
 */
#include "fiscal/nfe/REZoNFe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/LocaleTest.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

// Runs a shell command and returns what it printed. A failed popen and a command that prints
// nothing both give an empty string, so callers can only read empty as "no answer".
std::string Saida(const std::string& cmd) {
    std::string r;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char b[256];
        while (fgets(b, sizeof b, f)) r += b;
        pclose(f);
    }
    return r;
}

TEST(ConfiguracoesNFe, SettingsFoldersAndIni) {
    TREZoNFe nfe;
    auto& g = nfe.Configuracoes().Geral();
    EXPECT_EQ(nfe.Configuracoes().SessaoIni, "NFe");
    EXPECT_EQ(nfe.Configuracoes().WebServices().ResourceName, "REZoNFeServicos");
    g.SetModeloDF(moNFCe);
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFCe");
    g.SetModeloDF(moNFe);
    EXPECT_EQ(g.ModeloDFCodigo(), 55);
    // The token id is kept as six digits: "12" is padded on the left, and text that is not a
    // number becomes all zeros instead of raising an error.
    g.SetIdCSC("12");
    EXPECT_EQ(g.IdCSC(), "000012");
    g.SetIdCSC("abc");
    EXPECT_EQ(g.IdCSC(), "000000");
    g.SetCSC("  SEGREDO-CSC  ");
    EXPECT_EQ(g.CSC(), "SEGREDO-CSC");

    const std::string pasta = xml::teste::PastaTeste("nfe-config");
    // Start without the tree, so that the later DirectoryExists proves GetPathEvento itself
    // created the folder and not an earlier run.
    rtl::DeleteTree(pasta + "/nfe");
    auto& a = nfe.Configuracoes().Arquivos();
    a.PathNFe = pasta + "/nfe";
    a.SepararPorCNPJ = true;
    a.AdicionarLiteral = true;
    // The punctuation of the CNPJ is dropped for the folder name, and model 65 picks the literal
    // NFCe.
    EXPECT_EQ(a.GetPathNFe(0, "12.345.678/0001-95", "", 65, 1), pasta + "/nfe/12345678000195/NFCe/");
    a.SepararPorCNPJ = false;
    a.PathEvento = pasta + "/nfe";
    EXPECT_EQ(a.GetPathEvento(teCCe), pasta + "/nfe/Evento/CCe/");
    EXPECT_TRUE(rtl::DirectoryExists(pasta + "/nfe/Evento/CCe"));

    // The CSC goes to the file like the certificate password: never in clear.
    nfe.Configuracoes().ChaveCryptINI = "chave";
    g.SetIdCSC("7");
    rtl::TMemIniFile ini;
    nfe.Configuracoes().GravarIni(ini);
    EXPECT_EQ(ini.ReadString("NFe", "IdCSC", ""), "000007");
    EXPECT_NE(ini.ReadString("NFe", "CSC", ""), "SEGREDO-CSC");
    // An empty value would also differ from the clear text, so the check above needs this one
    // beside it.
    EXPECT_FALSE(ini.ReadString("NFe", "CSC", "").empty());
    TREZoNFe outro;
    // The second component needs the same key, set before LerIni, to turn the stored CSC back into
    // clear text.
    outro.Configuracoes().ChaveCryptINI = "chave";
    outro.Configuracoes().LerIni(ini);
    EXPECT_EQ(outro.Configuracoes().Geral().CSC(), "SEGREDO-CSC");
    EXPECT_EQ(outro.Configuracoes().Geral().IdCSC(), "000007");
    EXPECT_EQ(outro.Configuracoes().Arquivos().PathEvento, pasta + "/nfe");
}

TEST(REZoNFe, StatusCodesSchemasServicesAndContingencyKey) {
    EXPECT_TRUE(TREZoNFe::CstatConfirmada(150));
    EXPECT_FALSE(TREZoNFe::CstatConfirmada(101));
    EXPECT_TRUE(TREZoNFe::CstatCancelada(155));
    // Version, model and the last argument decide together: 13 and 35 give opposite answers for
    // ve310 with moNFCe, while 35 is still refused for ve200 with moNFe.
    EXPECT_FALSE(TREZoNFe::EhAutorizacao(ve310, moNFCe, 13));
    EXPECT_TRUE(TREZoNFe::EhAutorizacao(ve310, moNFCe, 35));
    EXPECT_FALSE(TREZoNFe::EhAutorizacao(ve200, moNFe, 35));

    TREZoNFe nfe;
    EXPECT_EQ(nfe.ObterNomeSchema("NfeStatusServico"), "consStatServ");
    EXPECT_EQ(nfe.ObterNomeSchema("NaoExiste"), "");
    const std::string schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";
    nfe.Configuracoes().Arquivos().SetPathSchemas(schemas);
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(schEnvEPEC, 1), schemas + "/e110140NFe_v1.00.xsd");
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(schcancNFe, 1), schemas + "/e110111_v1.00.xsd");
    EXPECT_TRUE(rtl::FileExists(nfe.GerarNomeArqSchema(LayNfeAutorizacao, 4.0)));
    // Version 0 yields an empty name, not a path to a file that does not exist.
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(schcancNFe, 0), "");

    // Services by layout; the SVC contingencies use their own sections.
    double versao = 0;
    std::string url, servico, acao;
    nfe.Configuracoes().WebServices().SetUF("SP");
    nfe.Configuracoes().WebServices().Ambiente = taHomologacao;
    // The last four arguments are outputs: versao goes in as 0 and comes back as 4.0.
    nfe.LerServicoDeParams(LayNfeAutorizacao, versao, url, servico, acao);
    EXPECT_NE(url.find("fazenda.sp.gov.br"), std::string::npos) << url;
    EXPECT_EQ(versao, 4.0);
    // The state stays SP, so the change of address comes from the emission form alone.
    nfe.Configuracoes().Geral().FormaEmissao = teSVCAN;
    nfe.LerServicoDeParams(LayNfeAutorizacao, versao, url, servico, acao);
    EXPECT_EQ(url.find("fazenda.sp.gov.br"), std::string::npos) << url;
    // The search above would also find nothing in an empty address; this rules that case out.
    EXPECT_FALSE(url.empty());
    EXPECT_EQ(nfe.LerVersaoDeParams(LayNfeStatusServico), "4.00");

    // The contingency key: a foreign recipient gives 99 and fourteen zeros.
    TNFe n;
    teste::NotaUmItem(n);
    n.Ide.tpNF = tnSaida;
    n.Ide.tpEmis = teFSDA;
    n.Dest.EnderDest.UF = "EX";
    // The CNPJ is filled in on purpose: the zeros expected in the key show that UF "EX" takes
    // precedence over it.
    n.Dest.CNPJCPF = "11222333000181";
    n.Ide.dEmi = rtl::EncodeDate(2024, 12, 9);
    n.Total.ICMSTot.vNF = rtl::Currency::FromDouble(1234.56);
    n.Total.ICMSTot.vICMS = 0;
    n.Total.ICMSTot.vST = 0;
    const std::string k = TREZoNFe::GerarChaveContingencia(n);
    // Must stop the test on failure, because the substr and k[35] below rely on 35 digits plus one
    // check digit.
    ASSERT_EQ(k.size(), 36u);
    // Traced: 99 for the recipient, 5 for teFSDA, fourteen zeros for the CNPJ, 1234.56 as 123456
    // cents padded to fourteen digits, 2 and 2 for the zero ICMS and ST totals, and 09 for the
    // day.
    EXPECT_EQ(k.substr(0, 35), "99" "5" "00000000000000" "00000000123456" "2" "2" "09");
    EXPECT_EQ(k[35] - '0', DigitoChaveContingencia(k.substr(0, 35)));
}

// Gives each test a fresh component with token id and CSC set, and a model 65 invoice with a
// complete access key.
class QRCode : public ::testing::Test {
protected:
    void SetUp() override {
        auto& g = nfe.Configuracoes().Geral();
        g.SetIdCSC("1");
        g.SetCSC("0123456789ABCDEF");
        nfe.Configuracoes().WebServices().TimeZoneConf.ModoDeteccao = tzPCN;
        teste::NotaNFCe(nota);
        // The sixth argument, here 1, is the emission type; tests that need the offline form
        // rebuild the key with 9.
        nota.infNFe.SetID("NFe" + MontarChaveAcesso(35, rtl::EncodeDate(2024, 12, 1), "12345678000195", 1, 10, 1,
                                                    12345678, 65));
        // Set by hand, since no test here signs the invoice and the QR code needs a digest.
        nota.signature.DigestValue = "Ab+/ZZ0=";
    }
    TREZoNFe nfe;
    TNFe nota;
};

TEST_F(QRCode, VersionOneLowerCaseHexForSaoPauloAndItsHash) {
    nfe.Configuracoes().Geral().VersaoQRCode = veqr000;   // raised to 1 for layout 4.00
    nota.Dest.CNPJCPF.clear();
    nota.Dest.idEstrangeiro.clear();
    const std::string qr = nfe.GetURLQRCode(nota);
    ASSERT_NE(qr.find("?chNFe="), std::string::npos) << qr;
    EXPECT_EQ(qr.find("&cDest="), std::string::npos);
    // The hex covers the characters of the Base64 text, not the decoded bytes: "Ab+/ZZ0=" becomes
    // 41622b2f5a5a303d.
    EXPECT_NE(qr.find("&digVal=" + rtl::HexEncode("Ab+/ZZ0=", false) + "&"), std::string::npos);
    EXPECT_NE(qr.find("&cIdToken=000001&cHashQRCode="), std::string::npos);
    // The hash is SHA-1 of the parameters, the token id and the CSC.
    const size_t p = qr.find('?') + 1, h = qr.find("&cHashQRCode=");
    // Runs from after the "?" up to the hash parameter, so cIdToken is included and the hash is
    // not.
    const std::string parametros = qr.substr(p, h - p);
    const std::string arq = xml::teste::PastaTeste("qrcode") + "/v1.txt";
    // The CSC follows the parameters with no separator. The file must hold exactly these bytes, as
    // even a final newline would change the hash.
    xml::teste::GravarArquivo(arq, parametros + "0123456789ABCDEF");
    const std::string sha = Saida("openssl sha1 -r '" + arq + "' 2>/dev/null");
    if (!sha.empty()) {
        // With -r openssl prints the 40 hex digits first and the file name after them. They are
        // raised to upper case to match the URL.
        std::string esperado = sha.substr(0, 40);
        for (char& c : esperado) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // 13 is the length of "&cHashQRCode=", so the rest of the URL is the hash.
        EXPECT_EQ(qr.substr(h + 13), esperado);
    }
}

TEST_F(QRCode, VersionTwoOnlineAndOfflineFields) {
    const std::string online = nfe.GetURLQRCode(nota);
    const std::string campos = online.substr(online.find("?p=") + 3);
    // Four bars mean five fields: the access key, the three values checked below, and the hash.
    EXPECT_EQ(std::count(campos.begin(), campos.end(), '|'), 4) << online;
    EXPECT_NE(campos.find("|2|2|1|"), std::string::npos) << campos;   // version, environment, token id 1
    // Offline (emission type 9 in the key): eight fields.
    nota.infNFe.SetID("NFe" + MontarChaveAcesso(35, rtl::EncodeDate(2024, 12, 1), "12345678000195", 1, 10, 9,
                                                12345678, 65));
    const std::string offline = nfe.GetURLQRCode(nota);
    const std::string c2 = offline.substr(offline.find("?p=") + 3);
    EXPECT_EQ(std::count(c2.begin(), c2.end(), '|'), 7) << offline;
    EXPECT_EQ(offline.find("?p=", offline.find("?p=") + 1), std::string::npos);
}

// The values of the QR code (and so its hash) are written with "." in the
// users' locale as in the "C" one.
TEST_F(QRCode, ValuesCarryAPointInTheUsersLocale) {
    nota.Total.ICMSTot.vNF = rtl::Currency::FromDouble(1234.5);
    nota.Total.ICMSTot.vICMS = rtl::Currency::FromDouble(12.34);
    nota.infNFe.SetID("NFe" + MontarChaveAcesso(35, rtl::EncodeDate(2024, 12, 1), "12345678000195", 1, 10, 9,
                                                12345678, 65));
    // The lambda runs once per locale on the same invoice and joins the URLs of both versions, so
    // one comparison covers both formats.
    const auto [c, br] = rtl::test::NosDoisLocales([this] {
        std::string r;
        for (TpcnVersaoQrCode v : {veqr100, veqr200}) {
            nfe.Configuracoes().Geral().VersaoQRCode = v;
            r += nfe.GetURLQRCode(nota) + "\n";
        }
        return r;
    });
    EXPECT_EQ(br, c);
    // Equal results could still share the same wrong format, so the text itself is checked: 1234.5
    // is written with two decimals.
    EXPECT_NE(br.find("&vNF=1234.50&vICMS=12.34&"), std::string::npos) << br;
    EXPECT_NE(br.find("|1234.50|"), std::string::npos) << br;
}

TEST_F(QRCode, WithoutCSCNoQRCodeIsMade) {
    nfe.Configuracoes().Geral().SetCSC("");
    EXPECT_THROW(nfe.GetURLQRCode(nota), EREZoNFeException);
}

TEST_F(QRCode, VersionThreeOfflineSignedWithTheCertificate) {
    const auto m = xml::teste::GerarCertificadoTeste();
    nfe.Configuracoes().Certificados().SetDadosPFX(m.Pkcs12);
    nfe.Configuracoes().Certificados().SetSenha(m.Senha);
    nfe.Configuracoes().Geral().VersaoQRCode = veqr300;
    nota.infNFe.SetID("NFe" + MontarChaveAcesso(35, rtl::EncodeDate(2024, 12, 1), "12345678000195", 1, 10, 9,
                                                12345678, 65));
    const std::string qr = nfe.GetURLQRCode(nota);
    const std::string p = qr.substr(qr.find("?p=") + 3);
    // Base64 has no bar, so the last one separates the signed text from the signature.
    const size_t ult = p.rfind('|');
    const std::string assinado = p.substr(0, ult);
    // The access key fills positions 0 to 43, which puts the version right after it.
    EXPECT_EQ(assinado.substr(44, 3), "|3|");
    const std::string dir = xml::teste::PastaTeste("qrcode");
    xml::teste::GravarArquivo(dir + "/p.txt", assinado);
    // Decoded first, because openssl reads the signature as raw bytes.
    xml::teste::GravarArquivo(dir + "/s.bin", rtl::Base64Decode(p.substr(ult + 1)));
    xml::teste::GravarArquivo(dir + "/c.pem", m.CertPem);
    if (std::system("command -v openssl >/dev/null 2>&1") == 0) {
        // Takes the public key out of the certificate, then verifies the SHA-1 signature over the
        // saved text. The && makes a failure of either step give a nonzero status.
        const std::string cmd = "openssl x509 -in '" + dir + "/c.pem' -pubkey -noout > '" + dir +
                                "/pub.pem' && openssl dgst -sha1 -verify '" + dir + "/pub.pem' -signature '" + dir +
                                "/s.bin' '" + dir + "/p.txt' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
}

}  // namespace
}  // namespace quarv
