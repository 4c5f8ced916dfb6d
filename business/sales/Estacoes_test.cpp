// Four stations selling to the one counter client at the same time, each a
// process of its own on the private test server, now and then buying from
// the one supplier and settling a receivable, three of them killed at
// random moments (every other one inside a save) and started again: no save
// fails, and what they leave holds (EstacoesTeste.h's checks).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/sales/EstacoesTeste.h"
#include "common/PastasTeste.h"

using namespace quarv;
using namespace quarv::teste::estacoes;

namespace {

// Runs only inside a station's process.
TEST(EstacoesCarga, Estacao) {
    TConfigEstacao c;
    if (!ConfigDoAmbiente(c)) GTEST_SKIP() << "runs as a station of EstacoesCarga.QuatroEstacoesUmCliente only";
    EXPECT_EQ(RodarEstacao(c), 0);
}

TEST(EstacoesCarga, QuatroEstacoesUmCliente) {
    teste::TPastasTemporarias pastas;
    TBaseCarga base;
    // Few products: the stations meet on their stock at every other sale.
    base.Produtos = 6;
    if (!CriarBaseCarga("estacoes.fdb", 4, base))
        GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    TCarga carga;
    carga.Estacoes = 4;
    carga.UmCliente = true;
    carga.Segundos = 12;
    carga.Mortes = 3;
    carga.Pasta = pastas.raiz + "/diarios";
    const TResumo r = RodarCarga(carga, base, [](const std::vector<std::string>& ambiente, const std::string& saida) {
        return teste::IniciarDeNovo({"--gtest_filter=EstacoesCarga.Estacao"}, ambiente, saida);
    });
    std::string mensagens;
    for (const std::string& m : r.Mensagens) mensagens += "\n  " + m;
    EXPECT_EQ(r.Falhas, 0) << "saves the user saw fail; messages shown:" << mensagens;
    EXPECT_GT(r.Vendas, 40);
    EXPECT_GT(r.Compras, 0);
    EXPECT_GT(r.Quitacoes, 0);
    EXPECT_EQ(r.MortesGravando + r.MortesFora, carga.Mortes);
    EXPECT_GE(r.MortesGravando, 1) << "no kill fell inside a save";
    std::printf("%d vendas, %d compras, %d quitações; mortes: %d durante uma gravação, %d fora\n", r.Vendas,
                r.Compras, r.Quitacoes, r.MortesGravando, r.MortesFora);
    db::TIBDatabase bd;
    Conectar(bd, base);
    std::string problemas;
    for (const std::string& p : ConferirCarga(bd, r.Diarios)) problemas += "\n  " + p;
    EXPECT_EQ(problemas, "");
    bd.DropDatabase();
}

}  // namespace
