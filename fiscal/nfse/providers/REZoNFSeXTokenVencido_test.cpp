// The members whose operations ride on the city's login token (SigISSWeb,
// eISS) against cities written here from their layouts: a token the city
// stops taking while the program is open (HTTP 401 to the next note) is
// dropped, a new one asked once and the note sent again with it, instead of
// every later note being refused until the program is started again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {
namespace token_vencido {
namespace {

using teste::TRequisicaoTeste;
using teste::TServidorCidade;

class TokenVencido : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.InscMun = "123";
        e.WSUser = "12345678000195";
        e.WSSenha = "senha";
        e.WSChaveAcesso = "chave";
    }
    void Nota(const std::string& rps) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        teste::PreencherRpsServico(n, rps, "3541406");
        teste::PreencherTomador(n, "3541406", "SP");
        n.IdentificacaoRps.Serie = "1";
        n.Tomador.Endereco.xMunicipio = "Presidente Prudente";
    }
    static std::string Autorizacao(const TRequisicaoTeste& q) { return q.Cabecalho("Authorization"); }

    TServidorCidade s;
    teste::TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    // The tokens the city gave, in order; the one it still takes is the last.
    std::vector<std::string> tokens;
};

// SigISSWeb: login (POST rest/login, the token as plain text "Bearer ..."),
// then the note (POST rest/nfes) answered with its NFS-e; the token of the
// first login expires before the second note.
TEST_F(TokenVencido, SigISSWebAsksForANewTokenWhenTheCityRefusesTheKeptOne) {
    a.UsarCidade(3541406, "[3541406]\nNome=Presidente Prudente\nUF=SP\nProvedor=SigISSWeb\nProRecepcionar=" +
                              s.Url("/") + "\nHomRecepcionar=" + s.Url("/") + "\n");
    ASSERT_NE(a.Componente.Provider(), nullptr);
    s.Rota("POST", "/rest/login", [&](const TRequisicaoTeste&) {
        tokens.push_back("Bearer tk" + std::to_string(tokens.size() + 1));
        return TServidorCidade::Texto(tokens.back(), "text/plain");
    });
    int notas = 0;
    s.Rota("POST", "/rest/nfes", [&](const TRequisicaoTeste& q) {
        if (tokens.empty() || Autorizacao(q) != tokens.back())
            return TServidorCidade::Texto("Token inválido ou expirado", "text/plain", 401);
        const std::string rps = rtl::Trim(q.Corpo.substr(q.Corpo.find("<rps>") + 5, 2));
        const std::string numero = std::to_string(900 + ++notas);
        return TServidorCidade::Texto(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retorno><codigo>AB" + numero + "</codigo><numero_nf>" + numero +
            "</numero_nf><serie>1</serie><rps>" + rps + "</rps><serie_rps>1</serie_rps><data_emissao>02/03/2024"
            "</data_emissao><cnpj_cpf_prestador>12345678000195</cnpj_cpf_prestador><razao_social_prestador>EMPRESA"
            "</razao_social_prestador><cnpj_cpf_destinatario>11222333000181</cnpj_cpf_destinatario>"
            "<razao_social_destinatario>Cliente</razao_social_destinatario><valor_nf>100.00</valor_nf><aliq_iss>5.00"
            "</aliq_iss><valor_iss>5.00</valor_iss><descricao>Suporte</descricao><id_codigo_servico>107"
            "</id_codigo_servico><erros><erro><codigo></codigo><descricao>Operação concluída com sucesso</descricao>"
            "</erro></erros></retorno>");
    });
    for (const char* rps : {"15", "16"}) {
        SCOPED_TRACE(rps);
        a.Componente.NotasFiscais().Clear();
        Nota(rps);
        // (the city's token of the first note has expired by the second)
        if (std::string(rps) == "16") tokens.push_back("Bearer outro");
        a.Componente.EmitirLote("1", mdGerarNFSe);
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_TRUE(e.Erros.Empty()) << e.Erros.Texto();
        EXPECT_EQ(e.NumeroNota, std::string(rps) == "15" ? "901" : "902");
    }
    // One login for the first note, one more when the kept token was refused.
    EXPECT_EQ(tokens, (std::vector<std::string>{"Bearer tk1", "Bearer outro", "Bearer tk3"}));
}

// eISS: the token (POST /Api/Integracao/Token, plain text), then the
// batch with it as the bearer; a refused kept token is asked again once, and
// a token refused as soon as it is given is not asked for a third time.
TEST_F(TokenVencido, eISSAsksForANewTokenOnceWhenTheCityRefusesTheKeptOne) {
    a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=eISS\nProRecepcionar=" + s.Url("/e") +
                              "\nHomRecepcionar=" + s.Url("/e") + "\n");
    ASSERT_NE(a.Componente.Provider(), nullptr);
    s.Rota("POST", "/e/Api/Integracao/Token", [&](const TRequisicaoTeste&) {
        tokens.push_back("tk" + std::to_string(tokens.size() + 1));
        return TServidorCidade::Texto(tokens.back(), "text/plain");
    });
    bool recusarTodos = false;
    int lotes = 0;
    s.Rota("POST", "/e/Api/Importacao/NotaFiscal/Prestador", [&](const TRequisicaoTeste& q) {
        if (recusarTodos || tokens.empty() || Autorizacao(q) != "Bearer " + tokens.back())
            return TServidorCidade::Json("{\"message\":\"Token inválido\"}", 401);
        ++lotes;
        return TServidorCidade::Json("{\"message\":\"\"}");
    });
    const auto emitir = [&](const char* rps) {
        a.Componente.NotasFiscais().Clear();
        Nota(rps);
        a.Componente.EmitirLote("1", mdLoteAssincrono);
        return a.Componente.WebService().Emite.Erros.Texto();
    };
    EXPECT_EQ(emitir("15"), "");
    tokens.push_back("expirou");
    EXPECT_EQ(emitir("16"), "");
    EXPECT_EQ(lotes, 2);
    EXPECT_EQ(tokens, (std::vector<std::string>{"tk1", "expirou", "tk3"}));
    // A city that refuses every token: one more login, then its message.
    recusarTodos = true;
    EXPECT_NE(emitir("17").find("Token inválido"), std::string::npos);
    EXPECT_EQ(tokens.size(), 4u);
}

}  // namespace
}  // namespace token_vencido
}  // namespace quarv::nfse
