// The information read after a PayGo Web transaction: the binding asks the
// stand-in library for every named information code and keeps the values
// it holds (40 of a card sale, a few with accented or control bytes) as
// "code=value" lines, beside a plain loop of the same calls that keeps the
// same lines unescaped. The goal is the binding within 1.5 times the loop.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "payments/tef/providers/PayGoWebAPI.h"
#include "payments/tef/testing/PGWebFalso.h"
#include "platform/rtl/Files.h"
#include "bench/tamanho.h"

using namespace quarv::tef;

namespace {

const int kRepeticoes = bench::Tamanho(200);
using TGetResult = int16_t (*)(int16_t, char*, uint32_t);

struct TAmbiente {
    std::string pasta;
    void* lib = nullptr;
    TGetResult getResult = nullptr;
    TREZoTEFPGWebAPI api;

    TAmbiente() {
        pasta = rtl::CreateTempDir({}, "quarv-bench-pgweb");
        ::setenv("QUARV_USER_DIR", pasta.c_str(), 1);
        const std::string arquivo = std::string(QUARV_PGWEB_COMPLETA) + "/PGWebLib.dll";
        lib = ::dlopen(arquivo.c_str(), RTLD_NOW);
        getResult = reinterpret_cast<TGetResult>(::dlsym(lib, "PW_iGetResult"));
        auto* roteiro = reinterpret_cast<teste::TObterRoteiroPGWeb>(::dlsym(lib, "QuarvPGWebRoteiro"))();
        api.SetPathLib(std::string(QUARV_PGWEB_COMPLETA) + "/");
        api.SetDiretorioTrabalho(pasta + "/pgweb");
        api.OnExibeMenu = [](const std::string&, const std::vector<std::string>&, int32_t&, bool&) {};
        api.OnObtemCampo = [](const TREZoTEFPGWebAPIDefinicaoCampo&, std::string&, bool&, bool&) {};
        api.OnExibeMensagem = [](const std::string&, TREZoTEFPGWebAPITerminalMensagem, int32_t) {};
        api.OnAguardaPinPad = [](TREZoTEFPGWebAPIOperacaoPinPad, bool&) {};
        api.Inicializar();
        // A card sale's information: 40 values of the named codes.
        const auto& codigos = CodigosPWINFO();
        for (size_t i = 1; i < codigos.size() && roteiro->info.size() < 40; i += 4) {
            std::string v = "VALOR " + std::to_string(codigos[i] * 31);
            if (i % 20 == 1) v += " CR\xC9" "DITO\r\nSEGUNDA LINHA";
            roteiro->info[codigos[i]] = v;
        }
    }
    ~TAmbiente() {
        api.DesInicializar();
        ::dlclose(lib);
        rtl::DeleteTree(pasta);
    }
};

TAmbiente& Ambiente() {
    static TAmbiente a;
    return a;
}

[[gnu::noinline]] void PelaAPI() {
    TAmbiente& a = Ambiente();
    a.api.ObterDadosDaTransacao();
    benchmark::DoNotOptimize(a.api.DadosDaTransacao().Count());
}

// The same calls over the same codes, each value kept as "code=value".
[[gnu::noinline]] void LacoSimples() {
    TAmbiente& a = Ambiente();
    std::vector<std::string> linhas;
    std::vector<char> buffer(10241, '\0');
    for (const uint16_t codigo : CodigosPWINFO()) {
        if (codigo < PWINFO_OPERATION || codigo > PWINFO_UNIQUEID || codigo == PWINFO_PPINFO) continue;
        buffer[0] = '\0';
        if (a.getResult(static_cast<int16_t>(codigo), buffer.data(), 10240) != 0) continue;
        linhas.push_back(std::to_string(codigo) + "=" + buffer.data());
    }
    benchmark::DoNotOptimize(linhas.data());
}

void BM_InformacaoPelaAPI(benchmark::State& state) {
    for (auto _ : state) PelaAPI();
}
BENCHMARK(BM_InformacaoPelaAPI)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_InformacaoLacoSimples(benchmark::State& state) {
    for (auto _ : state) LacoSimples();
}
BENCHMARK(BM_InformacaoLacoSimples)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_InformacaoLadoALado(benchmark::State& state) {
    for (auto _ : state)
        bench::LadoALado(
            state, 15, "api",
            [&](int) {
                return bench::Medir([&] {
                    for (int i = 0; i < kRepeticoes; ++i) PelaAPI();
                });
            },
            "laco",
            [&](int) {
                return bench::Medir([&] {
                    for (int i = 0; i < kRepeticoes; ++i) LacoSimples();
                });
            });
}
BENCHMARK(BM_InformacaoLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
