#include "common/QUARVAPIWS.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/net/testing/TestServer.h"

using namespace quarv;

namespace {

net::teste::TRespostaTeste Json(std::string corpo, int status = 200) {
    net::teste::TRespostaTeste r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    r.ContentType = "application/json";
    return r;
}

// The maker's API faked on loopback.
class API : public ::testing::Test {
protected:
    void SetUp() override {
        servidor.Rota("POST", "/login", [this](const net::teste::TRequisicaoTeste& r) {
            login = r;
            return Json(R"({"sucess":true,"message":"ok","empresa":7,"nomeEmpresa":"Loja","razaoSocial":"Loja Ltda",)"
                        R"("codigoUsuario":3,"token":"abc123"})");
        });
        servidor.Rota("GET", "/api-version", [this](const net::teste::TRequisicaoTeste&) {
            ++versoes;
            return Json("{\"api-version\":\"" + versao + "\"}");
        });
        servidor.Rota("PATCH", "/produtos/7/estoquefiliais", [this](const net::teste::TRequisicaoTeste& r) {
            estoque = r;
            return Json(R"({"22":[{"CNPJ":"22","CODIGO_EMPRESA":2,"RAZAOSOCIAL":"Filial B","CODIGO":"X2",)"
                        R"("CODIGO_BARRAS":"789","DESCRICAO":"Parafuso","ESTOQUEC":4.5,"UNIDADE":"UN","PVISTA":1.99,)"
                        R"("REFERENCIAS":"R"}],"11":[{"CNPJ":"11","CODIGO":"X1","ESTOQUEC":1}]})");
        });
        api.AdicionarAutoridades(net::teste::TServidorTeste::Autoridade().CertPem);
        api.SetBaseURL(servidor.Url("/"));
    }
    net::teste::TServidorTeste servidor;
    TQUARVAPIWS api;
    net::teste::TRequisicaoTeste login, estoque;
    std::atomic<int> versoes{0};
    std::string versao = "1.2.0.29";
};

TEST_F(API, LoginSendsTheFormAndKeepsTheToken) {
    ASSERT_TRUE(api.Login("QUARV", "12345678000195", "10", "s&nha"));
    EXPECT_EQ(login.Corpo, "app=QUARV&cnpj=12345678000195&matricula=10&senha=s%26nha");
    EXPECT_EQ(login.Cabecalho("Authorization"), "");
    EXPECT_EQ(api.CodigoEmpresa, 7);
    EXPECT_EQ(api.RazaoSocial, "Loja Ltda");
    EXPECT_EQ(api.CodigoUsuario, 3);
}

TEST_F(API, VersionIsAskedOnceUntilTheNextLogin) {
    api.Login("QUARV", "1", "1", "1");
    EXPECT_EQ(api.VersaoAPI(), "1.2.0.29");
    EXPECT_EQ(api.VersaoAPI(), "1.2.0.29");
    EXPECT_EQ(versoes, 1);
    api.Login("QUARV", "1", "1", "1");
    api.VersaoAPI();
    EXPECT_EQ(versoes, 2);
}

TEST_F(API, BranchStockInRequestOrderWithTheBearerToken) {
    api.Login("QUARV", "1", "1", "1");
    const TInfoProdutoList l = api.EstoqueFiliais("P1", "789", {{"22", {"X2", ""}}, {"11", {"X1"}}});
    EXPECT_EQ(estoque.Cabecalho("Authorization"), "Bearer abc123");
    EXPECT_EQ(estoque.Cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(estoque.Corpo, R"({"PRODUTO":"P1","CODBARRAS":"789","REFERENCIA":"","FILIAIS":[{"CNPJ":"22","PRODUTO":["X2"]},)"
                             R"({"CNPJ":"11","PRODUTO":["X1"]}]})");
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l[0].RAZAOSOCIAL, "Filial B");
    EXPECT_DOUBLE_EQ(l[0].ESTOQUEC, 4.5);
    EXPECT_EQ(l[0].PVISTA, rtl::Currency::FromDouble(1.99));
    EXPECT_EQ(l[1].CODIGO, "X1");
}

TEST_F(API, AnOlderApiRefusesTheBranchStock) {
    versao = "1.2.0.28";
    api.Login("QUARV", "1", "1", "1");
    EXPECT_THROW(api.EstoqueFiliais("P1", "", {}), rtl::Exception);
}

TEST_F(API, WithoutABaseAddressNothingIsSentAndTransportFailuresGiveZero) {
    TQUARVAPIWS vazio;
    EXPECT_FALSE(vazio.Login("QUARV", "1", "1", "1"));
    EXPECT_TRUE(servidor.Recebidas().empty());
    vazio.SetBaseURL("https://127.0.0.1:1");
    EXPECT_EQ(vazio.Requisitar("/api-version", "GET", ""), 0);
}

}  // namespace
