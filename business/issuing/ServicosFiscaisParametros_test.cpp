// The parameters window's service check against the fake authority.
#include "business/issuing/ServicosFiscaisParametros.h"

#include <gtest/gtest.h>

#include "common/BaseTesteParametros.h"
#include "common/Parametro.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "framework/Interfaces.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;

namespace {

const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";

TEST(ServicosFiscaisParametros, TiposSSLDaLista) {
    struct {
        int indice;
        TSSLType tipo;
        bool rebaixado;
    } casos[] = {{0, LT_all, false},     {1, LT_TLSv1_2, true},  {3, LT_TLSv1_2, true},
                 {4, LT_TLSv1_2, true},  {5, LT_TLSv1_2, false}, {6, LT_TLSv1_3, false}};
    for (const auto& c : casos) {
        // Starts as the opposite of the expected flag, so the test fails if the function leaves it
        // unwritten.
        bool r = !c.rebaixado;
        EXPECT_EQ(TipoSSLDaLista(c.indice, &r), c.tipo) << c.indice;
        EXPECT_EQ(r, c.rebaixado) << c.indice;
    }
}

TEST(ServicosFiscaisParametros, StatusDoServicoDaNFe) {
    db::TIBDatabase& bd = teste::BaseParametros();
    GravarConfiguracao("nfe.path_schemas", TipoConfigTexto, rtl::Variant(Schemas), &bd);
    ExcluirConfiguracao("nfe.versao_xml", &bd);   // the built-in layout, 4.00
    ExcluirConfiguracao("nfe.versao_qrcode", &bd);
    const std::string pasta = xml::teste::PastaTeste("servicos-parametros");
    rtl::ForceDirectories(pasta);
    teste::TAutoridadeFalsa autoridade{Schemas};
    xml::teste::GravarArquivo(pasta + "/servicos.ini", autoridade.IniServicos());
    xml::teste::GravarArquivo(pasta + "/ca.pem", teste::TAutoridadeFalsa::CertificadoAutoridadePem());
    const auto cliente = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA TESTE LTDA:11222333000181");

    TServicosFiscaisParametros servicos(&bd);
    // Runs inside ConsultarServicoNFe, after the settings are applied and before the addresses are
    // read. It points the component at the fake authority's ini and certificate, and checks what
    // the service has already set.
    servicos.AntesDeConsultar = [&](TConfiguracoesNFe& c) {
        c.Arquivos().SetIniServicos(pasta + "/servicos.ini");
        c.Certificados().SetArquivoCA(pasta + "/ca.pem");
        // The path is saved without a final slash and must come out with one.
        EXPECT_EQ(c.Arquivos().PathSchemas(), Schemas + "/");
        EXPECT_EQ(c.WebServices().SSLType(), LT_TLSv1_2) << "TLS 1.0 chosen, 1.2 used";
    };
    TConfiguracaoConsultaServico c;
    c.Certificado = cliente.Pkcs12;
    c.Senha = cliente.Senha;
    c.UF = "SP";
    c.Producao = false;
    // Index 3 is one of the downgraded choices, so the hook above must see LT_TLSv1_2.
    c.TipoSSL = 3;
    const std::string r = servicos.ConsultarServicoNFe(c);
    EXPECT_NE(r.find("Status: 107 - "), std::string::npos) << r;
    EXPECT_NE(r.find("UF: SP"), std::string::npos) << r;
    // Exactly one request shows that the answer came from the fake server and that nothing was
    // sent twice.
    EXPECT_EQ(autoridade.Requisicoes("NFeStatusServico4"), 1);
    for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;

    // A wrong password stops before sending; the CT-e check is not there yet.
    c.Senha = "errada";
    EXPECT_THROW(servicos.ConsultarServicoNFe(c), EREZoDFeException);
    // The counter adds up over the whole test, so an unchanged 1 proves the second call sent
    // nothing.
    EXPECT_EQ(autoridade.Requisicoes("NFeStatusServico4"), 1);
    EXPECT_THROW(servicos.ConsultarServicoCTe(c), EServicoIndisponivel);
    // Removes the schema path this test saved, so that it does not stay in the database after the
    // test.
    ExcluirConfiguracao("nfe.path_schemas", &bd);
}

// The NFS-e lists' texts from the provider of the city: a city without
// provider gives no regime list and the standard nature texts.
TEST(ServicosFiscaisParametros, TextosDasListasNFSe) {
    TServicosFiscaisParametros servicos;
    // Regimes have no standard texts to fall back on, so the missing provider reaches the caller
    // as an exception.
    EXPECT_ANY_THROW(servicos.DescricaoRegimeEspecialNFSe(1100205, 1));
    EXPECT_EQ(servicos.DescricaoNaturezaOperacaoNFSe(1100205, 1), "1 - Tributação no município");
    // Code 500 is past the end of the natures, so it gives an empty text and not a standard one.
    EXPECT_EQ(servicos.DescricaoNaturezaOperacaoNFSe(1100205, 500), "");
}

}  // namespace
