/*
 * Runs the barcode reader and the scale against simulated partners reached through mapped COM
 * names. The fixture installs the path mapping before each test and removes it afterwards.
 * Callbacks may arrive on a worker thread, so the tests collect results under a mutex and wait on
 * a condition variable with a time limit.
 */
#include "platform/devices/LeitorCodigo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>

#include "platform/devices/Balanca.h"
#include "platform/devices/testing/ParceiroSerial.h"

using namespace dev;
using namespace dev::teste;

namespace {

// COM5 is the reader's pseudo-terminal, COM6 the scale's.
class DispositivosSeriais : public ::testing::Test {
protected:
    void SetUp() override {
        DefinirCaminhosSeriais([this](int n) {
            return n == 5 ? leitor.Caminho() : n == 6 ? balanca.Caminho() : std::string();
        });
    }
    // The mapping captures this fixture, so it must not stay registered after the fixture is gone.
    void TearDown() override { DefinirCaminhosSeriais(nullptr); }
    TLeitorSimulado leitor;
    TBalancaSimulada balanca;
};

TEST_F(DispositivosSeriais, LeiturasChegamPeloDespachanteEDEchegamAoLeitor) {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> lidas;
    TREZoLCB lcb;
    lcb.Porta = "COM5";
    lcb.Intervalo = 30;
    lcb.OnLeCodigo = [&] {
        std::lock_guard<std::mutex> l(m);
        // UltimaLeitura is set just before the handler runs, so each call records its own reading.
        lidas.push_back(lcb.UltimaLeitura());
        cv.notify_all();
    };
    lcb.Ativar();
    lcb.EnviarString("E");
    leitor.Ler("7891234567895");
    // The default suffix is the line feed alone, so the carriage return is part of the reading.
    leitor.Ler("12\r34");
    leitor.Enviar("99");   // no suffix yet
    {
        std::unique_lock<std::mutex> l(m);
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(3), [&] { return lidas.size() >= 2; }));
    }
    // Completes the "99" sent earlier; the two pieces must come out as the single reading "998".
    leitor.Enviar("8\n");
    {
        std::unique_lock<std::mutex> l(m);
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(3), [&] { return lidas.size() >= 3; }));
    }
    EXPECT_EQ(lidas, (std::vector<std::string>{"7891234567895", "12\r34", "998"}));
    lcb.EnviarString("D");
    // The two commands arrive back to back, which shows that nothing is added to the text sent.
    EXPECT_TRUE(leitor.EsperarRecebido("ED"));
    lcb.Desativar();
    EXPECT_FALSE(lcb.Ativo());
    EXPECT_EQ(TREZoLCB::DecodificarSufixo("#13#10"), "\r\n");
    EXPECT_EQ(TREZoLCB::DecodificarSufixo("#X"), "#X");
}

TEST_F(DispositivosSeriais, PortaInexistenteRecusaAAtivacao) {
    TREZoLCB lcb;
    lcb.Porta = "COM7";
    // Replaces the fixture's mapping with a path that cannot be opened, so the failure comes from
    // opening and not from the port name.
    DefinirCaminhosSeriais([](int) { return std::string("/dev/nao-existe-porta"); });
    EXPECT_THROW(lcb.Ativar(), EPortaErro);
    EXPECT_FALSE(lcb.Ativo());
}

TEST_F(DispositivosSeriais, BalancaConverteCadaResposta) {
    TREZoBAL bal;
    bal.Modelo = balToledo;
    bal.Porta = "COM6";
    bal.Ativar();
    struct Caso {
        const char* resposta;
        // One case for each outcome: grams to kilograms, the three letter codes, an unreadable
        // mix, and an empty answer.
        double peso;
    } casos[] = {{"01234", 1.234}, {"IIIII", -1}, {"NNNNN", -2}, {"SSSSS", -10}, {"0A2?4", -9}, {"", 0}};
    for (const auto& c : casos) {
        balanca.Roteiro({c.resposta});
        // No reading has the value -100, so a match below proves that the handler ran.
        double lido = -100;
        bal.OnLePeso = [&](double peso, const std::string&) { lido = peso; };
        EXPECT_DOUBLE_EQ(bal.LePeso(300), c.peso) << c.resposta;
        EXPECT_DOUBLE_EQ(lido, c.peso);
        EXPECT_EQ(bal.UltimaResposta(), c.resposta);
    }
    balanca.Roteiro({"00500"});
    std::mutex m;
    std::condition_variable cv;
    double assincrono = 0;
    bal.OnLePeso = [&](double peso, const std::string&) {
        std::lock_guard<std::mutex> l(m);
        assincrono = peso;
        cv.notify_all();
    };
    bal.SolicitarPeso(1000);
    std::unique_lock<std::mutex> l(m);
    // The predicate also covers a reading that arrives before the wait begins; 500 grams must come
    // out as 0.5.
    EXPECT_TRUE(cv.wait_for(l, std::chrono::seconds(3), [&] { return assincrono > 0; }));
    EXPECT_DOUBLE_EQ(assincrono, 0.5);
}

TEST_F(DispositivosSeriais, ModelosForaDaFamiliaSaoRecusados) {
    TREZoBAL bal;
    bal.Porta = "COM6";
    // The model is tested before the port is opened, so the message must name the model even
    // though COM6 exists.
    for (auto m : {balNenhum, balUrano, balGenerica}) {
        bal.Modelo = m;
        try {
            bal.Ativar();
            FAIL() << m;
        } catch (const EPortaErro& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Modelo de balança não suportado: ") + NomeModeloBalanca(m));
        }
    }
}

}  // namespace
