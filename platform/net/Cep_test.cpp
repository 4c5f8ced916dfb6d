/*
 * Runs the CEP client against a local test server and checks both the addresses it returns and the
 * requests the server received. The server can be told to answer in Latin-1 or with a failure
 * status, which drives the client through its charset and error paths. One test does without the
 * server, to see the network error itself.
 */
#include "platform/net/Cep.h"

#include <gtest/gtest.h>

#include "platform/net/Http.h"
#include "platform/net/testing/ServidorCEP.h"

namespace net {
namespace {

using teste::TServidorCEPTeste;
using teste::TServidorTeste;

// Each test gets a fresh server and client, so request counts start at zero. The server is
// declared first and is therefore destroyed after the client that talks to it.
class CepTest : public ::testing::Test {
protected:
    void SetUp() override {
        servidor.Adicionar("01001000", {"Praça da Sé", "lado ímpar", "Sé", "São Paulo", "SP", "3550308"});
        // The extra slash is deliberate: SetUrlBase must strip it, or the path checked in the
        // first test would start with "//ws".
        cliente.SetUrlBase(servidor.Url() + "/");
        cliente.Http().AddTrustedAuthorities(TServidorTeste::Autoridade().CertPem);
    }
    TServidorCEPTeste servidor;
    TCEPCliente cliente;
};

TEST_F(CepTest, AKnownCepIsSearchedByItsDigitsAndReadFromTheAnswer) {
    const auto r = cliente.BuscarPorCEP("01.001-000");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].CEP, "01001-000");
    EXPECT_EQ(r[0].TipoLogradouro, "");
    EXPECT_EQ(r[0].Logradouro, "Praça da Sé");
    EXPECT_EQ(r[0].Complemento, "lado ímpar");
    EXPECT_EQ(r[0].Bairro, "Sé");
    EXPECT_EQ(r[0].Municipio, "São Paulo");
    EXPECT_EQ(r[0].UF, "SP");
    EXPECT_EQ(r[0].IBGE_Municipio, "3550308");
    const auto recebidas = servidor.Servidor().Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].Caminho, "/ws/01001000/json/");
}

// An answer in ISO-8859-1, as its Content-Type declares, read as such; the
// service's limit of look-ups told.
TEST_F(CepTest, TheDeclaredCharsetAndTheRateLimit) {
    servidor.SetLatin1(true);
    const auto r = cliente.BuscarPorCEP("01001000");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Logradouro, "Praça da Sé");
    EXPECT_EQ(r[0].Municipio, "São Paulo");
    // Set after a successful look-up, so the same client and CEP now meet the refusal.
    servidor.SetStatusFalha(429);
    try {
        cliente.BuscarPorCEP("01001000");
        ADD_FAILURE() << "no refusal";
    } catch (const ECEP& e) {
        EXPECT_EQ(e.Message(),
                  "O serviço de CEP recusou a consulta por excesso de consultas (HTTP 429): tente de novo em alguns "
                  "minutos.");
    }
}

TEST_F(CepTest, UnknownOrMalformedCepsFindNothing) {
    EXPECT_TRUE(cliente.BuscarPorCEP("99999-999").empty());
    // Not eight digits: nothing is asked.
    EXPECT_TRUE(cliente.BuscarPorCEP("0100").empty());
    // One digit is left of this text, so it is dropped like "0100". Only 99999-999, with its eight
    // digits, reached the server, hence the single request counted below.
    EXPECT_TRUE(cliente.BuscarPorCEP("../../x?y=1").empty());
    EXPECT_EQ(servidor.Servidor().Recebidas().size(), 1u);
}

TEST_F(CepTest, ServiceFailuresAndOtherProvidersRaise) {
    servidor.SetStatusFalha(503);
    EXPECT_THROW(cliente.BuscarPorCEP("01001000"), ECEP);
    // Keeps the default address, yet nothing goes out to it: the provider is refused before any
    // request is made.
    TCEPCliente correios(8);
    try {
        correios.BuscarPorCEP("01001000");
        FAIL();
    } catch (const ECEP& e) {
        EXPECT_EQ(e.Message(), "O serviço de CEP \"Correios\" não está disponível nesta versão.");
    }
    EXPECT_THROW(TCEPCliente(0).BuscarPorCEP("01001000"), ECEP);
    EXPECT_THROW(cliente.SetUrlBase("file:///etc/passwd"), ECEP);
    // 15 is the last valid number and 16 the first beyond the table, which gives an empty name.
    EXPECT_EQ(NomeWebServiceCEP(15), "BrasilAPI");
    EXPECT_EQ(NomeWebServiceCEP(16), "");
}

// Uses a loopback port where no service is expected to listen. The failure must arrive as
// ENetError, not wrapped in ECEP, because BuscarPorCEP catches exceptions only around the parsing
// of the answer.
TEST(CepSemServidorTest, AnUnreachableServiceRaisesTheNetworkError) {
    TCEPCliente c;
    c.SetUrlBase("http://127.0.0.1:1");
    c.SetTimeout(2000);
    EXPECT_THROW(c.BuscarPorCEP("01001000"), ENetError);
}

}  // namespace
}  // namespace net
