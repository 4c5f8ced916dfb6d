#include "fiscal/nfe/pcnNFeW.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

const xml::teste::TCertificadoTeste& Material() {
    static const xml::teste::TCertificadoTeste m = xml::teste::GerarCertificadoTeste();
    return m;
}

const xml::TCertificado& Certificado() {
    static const xml::TCertificado c = xml::TCertificado::CarregarDados(Material().Pkcs12, Material().Senha);
    return c;
}

std::shared_ptr<const xml::TXmlSchema> SchemaNFe() {
    return xml::TXmlSchema::Load(std::string(QUARV_SHARED_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
}

class NFeW : public ::testing::Test {
protected:
    void SetUp() override {
        TTimeZoneConf tz;
        tz.ModoDeteccao = tzPCN;
        DefinirTimeZoneConf(tz);
    }
};

std::string Alertas(const TGerador& g) {
    std::string r;
    for (const auto& a : g.ListaDeAlertas) r += a + "\n";
    return r;
}

// ---------------------------------------------------------------------------
// Complete notes: written, signed, valid against the official schema and
// verified by xmlsec1; the signed files stay in the test output folder.

struct TFixture {
    const char* Nome;
    std::function<void(TNFe&)> Preencher;
};

TEST_F(NFeW, FixturesAreSignedSchemaValidAndVerified) {
    const TFixture fixtures[] = {
        {"nfe-1-item", teste::NotaUmItem},
        {"nfe-50-itens", [](TNFe& n) { teste::NotaCinquentaItens(n, false); }},
        {"nfe-50-itens-simples", [](TNFe& n) { teste::NotaCinquentaItens(n, true); }},
        {"nfce-pagamento-troco", teste::NotaNFCe},
        {"nfe-exportacao", teste::NotaExportacao},
        {"nfe-combustivel", teste::NotaCombustivel},
        {"nfe-importacao-di", teste::NotaImportacao},
    };
    const std::string dir = xml::teste::PastaTeste("nfew");
    xml::teste::GravarArquivo(dir + "/cert.pem", Material().CertPem);
    const bool temXmlsec = std::system("command -v xmlsec1 >/dev/null 2>&1") == 0;
    auto schema = SchemaNFe();
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.Nome);
        TNFe nfe;
        f.Preencher(nfe);
        TNFeW w(nfe);
        const std::string xmlAssinado = teste::AssinarNota(nfe, w, Certificado());
        EXPECT_TRUE(w.Gerador.ListaDeAlertas.empty()) << Alertas(w.Gerador);

        // Writing again changes nothing.
        ASSERT_TRUE(w.GerarXml() || !w.Gerador.ListaDeAlertas.empty());
        EXPECT_EQ(w.Gerador.ArquivoFormatoXML(), xmlAssinado);

        std::vector<std::string> erros;
        EXPECT_TRUE(schema->Validate(xmlAssinado, &erros)) << [&] {
            std::string s;
            for (const auto& e : erros) s += e + "\n";
            return s;
        }();
        const auto v = xml::VerificarAssinaturaXml(xmlAssinado);
        EXPECT_TRUE(v.Valida) << v.Erro;

        const std::string arquivo = dir + "/" + f.Nome + ".xml";
        xml::teste::GravarArquivo(arquivo, xmlAssinado);
        if (temXmlsec) {
            const std::string cmd = "xmlsec1 --verify --trusted-pem " + dir +
                                    "/cert.pem --id-attr:Id infNFe " + arquivo + " >/dev/null 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
    }
}

}  // namespace
}  // namespace quarv
