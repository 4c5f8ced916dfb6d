// The CliSiTef dialogue. A script of 300 steps (values under the repeating
// codes 600 and 611, which take the next free sequence each, plain values,
// operator messages and typed fields) is played by the stand-in library,
// once through the provider's dialogue loop with host events that do
// nothing, once by calling the library's entry points directly with the
// same answers. The goal is the provider within twice the direct calls.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "payments/tef/CliSiTef.h"
#include "payments/tef/TEFD.h"
#include "platform/rtl/Files.h"

using namespace quarv::tef;

namespace {

std::string Roteiro() {
    std::string s = "inicia|10000\n";
    for (int i = 0; i < 300; ++i) {
        switch (i % 6) {
        case 0:
        case 1: s += "passo|0|600|0|0|VENCIMENTO " + std::to_string(i) + "\n"; break;
        case 2: s += "passo|0|611|0|0|NSU " + std::to_string(i) + "\n"; break;
        case 3: s += "passo|0|" + std::to_string(1000 + i) + "|0|0|VALOR " + std::to_string(i) + "\n"; break;
        case 4: s += "passo|1|0|0|0|Processando " + std::to_string(i) + "\n"; break;
        default: s += "passo|30|0|0|10|Campo " + std::to_string(i) + "\n"; break;
        }
    }
    return s + "fim|0\n";
}

using TInicia = int32_t (*)(int32_t, const char*, const char*, const char*, const char*, const char*, const char*);
using TContinua = int32_t (*)(int16_t*, int32_t*, int16_t*, int16_t*, char*, int32_t, int32_t);

void BM_DialogoCliSiTef(benchmark::State& state) {
    const std::string pasta = rtl::CreateTempDir({}, "quarv-bench-clisitef");
    const std::string roteiro = pasta + "/roteiro.txt", texto = Roteiro();
    ::setenv("QUARV_CLISITEF_ROTEIRO", roteiro.c_str(), 1);
    ::unsetenv("QUARV_CLISITEF_REGISTRO");

    TREZoTEFD t;
    t.SetPathBackup(pasta + "/backup/");
    t.OnExibeMsg = [](TREZoTEFDOperacaoMensagem, const std::string&, int&) {};
    t.OnComandaECF = [](TREZoTEFDOperacaoECF, TREZoTEFDResp&, int&) {};
    t.OnComandaECFAbreVinculado = [](const std::string&, const std::string&, double, int&) {};
    t.OnComandaECFImprimeVia = [](TREZoTEFDTipoRelatorio, int, const std::string&, int&) {};
    t.OnInfoECF = [](TREZoTEFDInfoECF, std::string&) {};
    t.OnAguardaResp = [](const std::string&, int, bool&) {};
    t.OnGravarLog = [](TREZoTEFDTipo, const std::string&, bool& tratado) { tratado = true; };
    t.ProcessarMensagens = [] {};
    TREZoTEFDCliSiTef& c = t.TEFCliSiTef();
    c.OnExibeMenu = [](const std::string&, const std::vector<std::string>&, int& item, bool&) { item = 0; };
    c.OnObtemCampo = [](const std::string&, int, int, int, TREZoTEFDCliSiTefOperacaoCampo, std::string& r, bool&,
                        bool&) { r = "1"; };
    c.SetPathDLL(QUARV_CLISITEF_COMPLETA);
    t.Inicializar(gpCliSiTef);

    void* lib = ::dlopen((std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll").c_str(), RTLD_NOW);
    auto inicia = reinterpret_cast<TInicia>(::dlsym(lib, "IniciaFuncaoSiTefInterativo"));
    auto continua = reinterpret_cast<TContinua>(::dlsym(lib, "ContinuaFuncaoSiTefInterativo"));

    for (auto _ : state) {
        bench::LadoALado(
            state, 15, "provedor",
            [&](int) {
                rtl::WriteFileBytes(roteiro, texto);
                return bench::Medir([&] { benchmark::DoNotOptimize(c.ADM()); });
            },
            "direto",
            [&](int) {
                rtl::WriteFileBytes(roteiro, texto);
                return bench::Medir([&] {
                    std::vector<char> buffer(20001, 0);
                    int32_t sts = inicia(110, "0,00", "123456", "20261217", "120000", "", "");
                    int32_t navegacao = 0;
                    while (sts == 10000) {
                        int16_t comando = 0, minimo = 0, maximo = 0;
                        int32_t campo = 0;
                        sts = continua(&comando, &campo, &minimo, &maximo, buffer.data(), 20001, navegacao);
                        std::strcpy(buffer.data(), comando == 30 ? "1" : "");
                    }
                    benchmark::DoNotOptimize(sts);
                });
            });
    }
    t.DesInicializar();
    ::dlclose(lib);
    rtl::DeleteTree(pasta);
}
BENCHMARK(BM_DialogoCliSiTef)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
