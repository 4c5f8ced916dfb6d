/*
 * Runs TConsultaCNPJ against a local fake of both services over verified TLS. The fixture points
 * each provider's address at the fake and adds its test authority to the client's trust; the tests
 * then switch Provedor and the fake's flags to reach the outcomes of Consultar: data, no data and
 * exceptions. The last test also covers the declared charset and the look-up limit.
 */
#include "platform/net/ConsultaCNPJ.h"

#include <gtest/gtest.h>

#include "platform/net/Http.h"
#include "platform/net/testing/ConsultaCNPJFalsa.h"
#include "platform/rtl/DateTime.h"

namespace {

using namespace net;

class ConsultaCNPJ : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this authority the handshake with the fake would fail, as the semConfianca
        // client shows further down.
        consulta.Http().AddTrustedAuthorities(teste::TServidorTeste::Autoridade().CertPem);
        consulta.SetUrlBase(cwsCNPJWS, falsa.UrlCNPJWS());
        consulta.SetUrlBase(cwsReceitaWS, falsa.UrlReceitaWS());
    }
    // Declared before the client, so it is destroyed after it and outlives its connections.
    teste::TConsultaCNPJFalsa falsa;
    TConsultaCNPJ consulta;
};

TEST_F(ConsultaCNPJ, OsDoisProvedores) {
    for (auto provedor : {cwsCNPJWS, cwsReceitaWS}) {
        // Names the provider in a failure message, since both run through the same checks.
        SCOPED_TRACE(provedor);
        consulta.Provedor = provedor;
        TDadosCNPJ d;
        // The punctuated number must work like the bare one; only its 14 digits go into the
        // request.
        ASSERT_TRUE(consulta.Consultar("11.222.333/0001-81", d));
        EXPECT_EQ(d.CNPJ, "11222333000181");
        EXPECT_EQ(d.RazaoSocial, "EMPRESA DE TESTE LTDA");
        EXPECT_EQ(d.Fantasia, "LOJA TESTE");
        EXPECT_EQ(d.Logradouro, "RUA DAS FLORES");
        EXPECT_EQ(d.Numero, "120");
        EXPECT_EQ(d.Bairro, "CENTRO");
        EXPECT_EQ(d.Cidade, "Porto Velho");
        EXPECT_EQ(d.UF, "RO");
        EXPECT_EQ(d.Email, "contato@empresateste.com.br");
        EXPECT_EQ(d.Abertura, rtl::EncodeDate(2001, 5, 20));
        EXPECT_EQ(d.UltimaAtualizacao, rtl::EncodeDate(2024, 3, 15));
        // Telefone and CEP keep the form in which each service writes them, so only a run of
        // digits common to both is looked for.
        EXPECT_NE(d.Telefone.find("3222"), std::string::npos);
        EXPECT_NE(d.CEP.find("801"), std::string::npos);
    }
    consulta.Provedor = cwsCNPJWS;
    TDadosCNPJ d;
    consulta.Consultar("11222333000181", d);
    // Checked with cwsCNPJWS alone: LerReceitaWS does not fill the state registration.
    EXPECT_EQ(d.InscricaoEstadual, "00000000123455") << "the active registration of the company's state";
    EXPECT_EQ(d.CNAE, "4751201");
}

TEST_F(ConsultaCNPJ, SemDadosEFalhas) {
    TDadosCNPJ d;
    for (auto provedor : {cwsCNPJWS, cwsReceitaWS}) {
        consulta.Provedor = provedor;
        // One provider says this with a 404 and the other with status ERROR; Consultar has to turn
        // both into false.
        EXPECT_FALSE(consulta.Consultar("11444777000161", d)) << "a number the service does not know";
    }
    falsa.FalharCNPJWS = true;
    consulta.Provedor = cwsCNPJWS;
    // A failing service must raise: a false here would be read as "no such company".
    EXPECT_THROW(consulta.Consultar("11222333000181", d), ECNPJ);
    falsa.FalharReceitaWS = true;
    consulta.Provedor = cwsReceitaWS;
    EXPECT_THROW(consulta.Consultar("11222333000181", d), ECNPJ);
    // Thirteen digits are refused before a request is made, so the failure flags set above play no
    // part.
    EXPECT_THROW(consulta.Consultar("1122233300018", d), ECNPJ) << "not 14 digits";
    EXPECT_THROW(consulta.SetUrlBase(cwsCNPJWS, "file:///etc/passwd"), ECNPJ);
    // TLS stays verified: a client that does not trust the test authority fails.
    TConsultaCNPJ semConfianca;
    semConfianca.SetUrlBase(cwsCNPJWS, falsa.UrlCNPJWS());
    // ENetError and not ECNPJ: the handshake ends before there is an answer to judge.
    EXPECT_THROW(semConfianca.Consultar("11222333000181", d), ENetError);
}

}  // namespace

// An answer in ISO-8859-1, declared in its Content-Type, read as such; the
// services' limit of look-ups told, with the wait they ask for.
TEST_F(ConsultaCNPJ, CharsetDeclaradoELimiteDeConsultas) {
    falsa.Latin1 = true;
    falsa.Empresa.RazaoSocial = "AÇOUGUE SÃO JOSÉ LTDA";
    falsa.Empresa.Bairro = "JARDIM AMÉRICA";
    // Folds the three outcomes into one text (the data, "não encontrado" or the error's message),
    // so that each can be compared in a single line.
    auto consultar = [&](TProvedorConsultaCNPJ provedor) {
        consulta.Provedor = provedor;
        TDadosCNPJ d;
        try {
            if (!consulta.Consultar("11222333000181", d)) return std::string("não encontrado");
        } catch (const ECNPJ& e) {
            return std::string(e.what());
        }
        return d.RazaoSocial + "|" + d.Bairro;
    };
    EXPECT_EQ(consultar(cwsCNPJWS), "AÇOUGUE SÃO JOSÉ LTDA|JARDIM AMÉRICA");
    EXPECT_EQ(consultar(cwsReceitaWS), "AÇOUGUE SÃO JOSÉ LTDA|JARDIM AMÉRICA");
    falsa.Limitar = true;
    const std::string limite =
        "O serviço de consulta de CNPJ recusou a consulta por excesso de consultas (HTTP 429): tente de novo em 60 "
        "segundos.";
    EXPECT_EQ(consultar(cwsCNPJWS), limite);
    EXPECT_EQ(consultar(cwsReceitaWS), limite);
}
