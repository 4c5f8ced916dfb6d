#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoSpedPisCofins.h"
#include "platform/rtl/Files.h"

using namespace quarv::efd;

namespace {

constexpr int Documentos = 20000, Itens = 10, Parte = 1000;

std::string Pasta() { return rtl::GetTempDir(); }

void GerarComponente(const std::string& pasta) {
    TREZoSPEDPisCofins c;
    c.SetDT_INI(rtl::EncodeDate(2024, 3, 1));
    c.SetDT_FIN(rtl::EncodeDate(2024, 3, 31));
    TRegistro0000* r = c.Bloco_0().Registro0000();
    r->COD_VER = TREZoCodVer::cvVersao006;
    r->NOME = "Empresa";
    r->UF = "SP";
    r->COD_MUN = 3550308;
    c.Bloco_0().NovoRegistro0140()->COD_MUN = 3550308;
    c.SetPath(pasta);
    c.SetArquivo("bench_efd.txt");
    TBloco_C& b = c.Bloco_C();
    b.RegistroC001()->IND_MOV = TREZoIndMov::imComDados;
    b.NovoRegistroC010()->CNPJ = "11222333000181";
    c.IniciaGeracao();
    for (int d = 0; d < Documentos; ++d) {
        TRegistroC100* n = b.NovoRegistroC100();
        n->COD_MOD = "55";
        n->SER = "1";
        n->NUM_DOC = std::to_string(d + 1);
        n->DT_DOC = n->DT_E_S = rtl::EncodeDate(2024, 3, 1 + d % 28);
        n->VL_DOC = n->VL_MERC = rtl::Currency::FromDouble(100.0 * Itens + d % 100);
        for (int i = 1; i <= Itens; ++i) {
            TRegistroC170* it = b.NovoRegistroC170();
            it->NUM_ITEM = std::to_string(i);
            it->COD_ITEM = "PROD" + std::to_string(i);
            it->QTD = rtl::Variant(1.0);
            it->UNID = "UN";
            it->VL_ITEM = rtl::Currency::FromDouble(100.0 + i);
            it->CFOP = "5102";
            it->CST_PIS = 0;
            it->VL_BC_PIS = rtl::Variant(100.0 + i);
            it->ALIQ_PIS = rtl::Variant(1.65);
            it->VL_PIS = rtl::Variant((100.0 + i) * 0.0165);
            it->CST_COFINS = 0;
            it->VL_BC_COFINS = rtl::Variant(100.0 + i);
            it->ALIQ_COFINS = rtl::Variant(7.6);
            it->VL_COFINS = rtl::Variant((100.0 + i) * 0.076);
        }
        if ((d + 1) % Parte == 0) c.GravarBloco_C(false);
    }
    c.GravarArquivo();
}

void GerarPlano(const std::string& arquivo) {
    FILE* f = std::fopen(arquivo.c_str(), "wb");
    char linha[512];
    for (int d = 0; d < Documentos; ++d) {
        const double total = 100.0 * Itens + d % 100;
        int n = std::snprintf(linha, sizeof linha,
                              "|C100|0|0||55|00|1|%d||%02d032024|%02d032024|%.2f|0|0,00|0,00|%.2f|0|0,00|0,00|0,00|0,00|"
                              "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n",
                              d + 1, 1 + d % 28, 1 + d % 28, total, total);
        std::fwrite(linha, 1, static_cast<size_t>(n), f);
        for (int i = 1; i <= Itens; ++i) {
            const double v = 100.0 + i;
            n = std::snprintf(linha, sizeof linha,
                              "|C170|%d|PROD%d||1,00000|UN|%.2f|0,00|0||5102||0,00|0,00|0,00|0,00|0,00|0,00|0||||||01|"
                              "%.2f|1,6500|||%.2f|01|%.2f|7,6000|||%.2f||\r\n",
                              i, i, v, v, v * 0.0165, v, v * 0.076);
            std::fwrite(linha, 1, static_cast<size_t>(n), f);
        }
    }
    std::fclose(f);
}

void BM_Componente(benchmark::State& state) {
    for (auto _ : state) GerarComponente(Pasta());
    const std::string arquivo = Pasta() + "/bench_efd.txt";
    state.counters["MB"] = static_cast<double>(rtl::FileSize(arquivo)) / 1e6;
    pid_t pid = ::fork();
    if (pid == 0) {
        GerarComponente(Pasta());
        ::_exit(0);
    }
    int status = 0;
    rusage uso{};
    ::wait4(pid, &status, 0, &uso);
    state.counters["PicoMB"] = static_cast<double>(uso.ru_maxrss) * 1024 / 1e6;
    state.counters["PicoPorArquivo"] =
        static_cast<double>(uso.ru_maxrss) * 1024 / static_cast<double>(rtl::FileSize(arquivo));
}
BENCHMARK(BM_Componente)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Plano(benchmark::State& state) {
    const std::string arquivo = Pasta() + "/bench_efd_plano.txt";
    for (auto _ : state) GerarPlano(arquivo);
    state.counters["MB"] = static_cast<double>(rtl::FileSize(arquivo)) / 1e6;
}
BENCHMARK(BM_Plano)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
