// Four stations selling to the one counter client at the same time, each a
// process of its own on the private test server, now and then buying from
// the one supplier and settling a receivable, three of them killed at
// random moments (every other one inside a save) and started again: no save
// fails, and what they leave holds (EstacoesTeste.h's checks).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "business/sales/EstacoesTeste.h"
#include "common/PastasTeste.h"
#include "platform/db/TestDatabase.h"

using namespace quarv;
using namespace quarv::teste::estacoes;

namespace {

// What the run's database holds against its journals (ConferirCarga), the
// database then dropped.
std::string ProblemasDaCarga(const TBaseCarga& base, const TResumo& r) {
    db::TIBDatabase bd;
    Conectar(bd, base);
    std::string problemas;
    for (const std::string& p : ConferirCarga(bd, r.Diarios)) problemas += "\n  " + p;
    bd.DropDatabase();
    return problemas;
}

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
    EXPECT_EQ(ProblemasDaCarga(base, r), "");
}

// Four stations selling while their server is killed (as a power cut) and
// started again, on a server of the test's own with forced writes, as a
// shop's: a save under way then fails, its user told the connection was
// lost, and none other; each station goes on selling on its next operation,
// without being started again; and every sale told saved is there once,
// every one lost with the connection there whole or not at all.
TEST(EstacoesCarga, QuatroEstacoesEOServidorReiniciado) {
    teste::TPastasTemporarias pastas;
    db::test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    TBaseCarga base;
    base.Produtos = 6;
    base.GravacaoForcada = true;
    ASSERT_TRUE(CriarBaseCarga("reinicio.fdb", 4, base, servidor.Settings()));
    TCarga carga;
    carga.Estacoes = 4;
    carga.UmCliente = true;
    carga.Segundos = 12;
    carga.Pasta = pastas.raiz + "/diarios";
    bool reiniciado = false;
    carga.ReiniciarServidor = [&] {
        reiniciado = servidor.Matar();
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        reiniciado = reiniciado && servidor.Reiniciar();
    };
    const TResumo r = RodarCarga(carga, base, [](const std::vector<std::string>& ambiente, const std::string& saida) {
        return teste::IniciarDeNovo({"--gtest_filter=EstacoesCarga.Estacao"}, ambiente, saida);
    });
    ASSERT_TRUE(reiniciado);
    // What each station met before a save that failed otherwise.
    std::string antes;
    for (const std::string& d : r.Diarios) {
        const std::vector<std::string> linhas = LinhasDiario(d);
        for (size_t i = 0; i < linhas.size(); ++i) {
            const auto c = Campos(linhas[i]);
            if (c.size() < 4 || c[0] != "F" || c[3] != "falha") continue;
            for (size_t j = i >= 4 ? i - 4 : 0; j <= i; ++j) antes += "\n  " + linhas[j].substr(0, 160);
        }
    }
    EXPECT_EQ(r.Falhas, 0) << "saves that failed for another reason:" << antes;
    EXPECT_GT(r.Vendas, 40);
    // Each station ran to its end, and sold after its saves lost.
    for (const std::string& d : r.Diarios) {
        const std::vector<std::string> linhas = LinhasDiario(d);
        ASSERT_FALSE(linhas.empty()) << d;
        EXPECT_EQ(linhas.back(), "T") << d << " did not run to its end";
        bool depois = true;
        for (const std::string& l : linhas) {
            const auto c = Campos(l);
            if (c.size() >= 4 && c[0] == "F") depois = c[3] == "ok" ? true : c[3] == "perdida" ? false : depois;
        }
        EXPECT_TRUE(depois) << d << " saved nothing after its last save lost";
    }
    std::printf("%d vendas, %d compras, %d quitações; %d gravações perdidas com a conexão\n", r.Vendas, r.Compras,
                r.Quitacoes, r.Perdidas);
    EXPECT_EQ(ProblemasDaCarga(base, r), "");
}

}  // namespace
