/*
 * Writes one month's EFD-Contribuições file of generated invoices in two ways, through the
 * component and through a bare snprintf loop, and times each. Both derive dates, amounts and item
 * codes from the same loop indices, so a value changed in one generator has to be changed in the
 * other. The component receives its documents in parts, each written out before the next is
 * filled, and a variant times that writing without the filling. The plain benchmark ends by
 * producing the component's file again and comparing the two byte for byte. Peak memory is taken
 * apart, from a child process that generates the file once.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoSpedPisCofins.h"
#include "platform/rtl/Files.h"
#include "bench/tamanho.h"

using namespace quarv::efd;

namespace {

// Parte is the number of documents filled between two writes: 20,000 documents in parts of 1,000
// make 20 writes. It is also a divisor in GerarComponente, so it must not be zero.
const int Documentos = bench::Tamanho(20000), Itens = 10, Parte = bench::Tamanho(1000);

std::string Pasta() { return rtl::GetTempDir(); }

// With Estado, only the writing is timed: the filling of each part of the
// model (the caller's work) is left out of the time.
void GerarComponente(const std::string& pasta, benchmark::State* Estado = nullptr) {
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
    // The opening records, the path and the file name are set before generation starts; the
    // documents come after it, part by part.
    c.IniciaGeracao();
    // From here the clock runs just around the writes. Pause and resume have to alternate, which
    // is why the loop both starts and ends paused and the timer is resumed once more before
    // GravarArquivo.
    if (Estado) Estado->PauseTiming();
    for (int d = 0; d < Documentos; ++d) {
        TRegistroC100* n = b.NovoRegistroC100();
        n->COD_MOD = "55";
        n->SER = "1";
        n->NUM_DOC = std::to_string(d + 1);
        // 1 + d % 28 gives days 1 to 28, so each date exists and falls within the period declared
        // above.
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
            // This 0 is not the text of the code: the column comes out as 01, as the line in
            // GerarPlano spells it. The same goes for CST_COFINS.
            it->CST_PIS = 0;
            it->VL_BC_PIS = rtl::Variant(100.0 + i);
            it->ALIQ_PIS = rtl::Variant(1.65);
            it->VL_PIS = rtl::Variant((100.0 + i) * 0.0165);
            it->CST_COFINS = 0;
            it->VL_BC_COFINS = rtl::Variant(100.0 + i);
            it->ALIQ_COFINS = rtl::Variant(7.6);
            it->VL_COFINS = rtl::Variant((100.0 + i) * 0.076);
        }
        if ((d + 1) % Parte == 0) {
            if (Estado) Estado->ResumeTiming();
            c.GravarBloco_C(false);
            if (Estado) Estado->PauseTiming();
        }
    }
    if (Estado) Estado->ResumeTiming();
    c.GravarArquivo();
}

// Money as the file writes it: the value taken to four decimals, then to
// two with halves up, and the decimal comma.
int Moeda(char* p, double v) {
    // Going through four decimals first absorbs the noise of the double. Item 10 has 110 * 0.0165
    // = 1.815, which becomes 18150, then (18150 + 50) / 100 = 182 and the text 1,82. The
    // arithmetic holds for values from zero up, and the buffer needs the 32 bytes given to
    // snprintf.
    const long long centavos = (std::llround(v * 10000) + 50) / 100;
    return std::snprintf(p, 32, "%lld,%02lld", centavos / 100, centavos % 100);
}

// The same file written with snprintf and fwrite alone.
void GerarPlano(const std::string& arquivo) {
    FILE* f = std::fopen(arquivo.c_str(), "wb");
    auto fixo = [&](const char* l) { std::fputs(l, f); };
    // The closing count of a block includes its own line: 0000, 0001, 0110, 0140 and 0990 make the
    // 5.
    fixo("|0000|006|0|0||01032024|31032024|Empresa||SP|3550308||00|0|\r\n|0001|0|\r\n|0110|1|1|1||\r\n"
         "|0140||||||3550308|||\r\n|0990|5|\r\n|A001|1|\r\n|A990|2|\r\n|C001|0|\r\n"
         "|C010|11222333000181|1|\r\n");
    char linha[512], total[32], item[32], pis[32], cofins[32];
    for (int d = 0; d < Documentos; ++d) {
        Moeda(total, 100.0 * Itens + d % 100);
        int n = std::snprintf(linha, sizeof linha,
                              "|C100|0|0||55|00|1|%d||%02d032024|%02d032024|%s|0|0,00|0,00|%s|0|0,00|0,00|0,00|0,00|"
                              "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n",
                              d + 1, 1 + d % 28, 1 + d % 28, total, total);
        // snprintf returns the length of the whole line even when it does not fit, so writing n
        // bytes relies on the line staying under the 512 of the buffer.
        std::fwrite(linha, 1, static_cast<size_t>(n), f);
        for (int i = 1; i <= Itens; ++i) {
            const double v = 100.0 + i;
            Moeda(item, v);
            Moeda(pis, v * 0.0165);
            Moeda(cofins, v * 0.076);
            n = std::snprintf(linha, sizeof linha,
                              "|C170|%d|PROD%d||1,00000|UN|%s|0,00|0||5102||0,00|0,00|0,00|0,00|0,00|0,00|0||||||01|"
                              "%s|1,6500|||%s|01|%s|7,6000|||%s||\r\n",
                              i, i, item, item, pis, item, cofins);
            std::fwrite(linha, 1, static_cast<size_t>(n), f);
        }
    }
    // The 3 are C001, C010 and C990; each document adds its C100 and its items. With 20,000
    // documents of 10 items that is 3 + 20,000 * 11 = 220,003.
    const int linhasC = 3 + Documentos * (1 + Itens);
    std::fprintf(f, "|C990|%d|\r\n", linhasC);
    fixo("|D001|1|\r\n|D990|2|\r\n|F001|1|\r\n|F990|2|\r\n|M001|1|\r\n|M990|2|\r\n|P001|1|\r\n"
         "|P990|2|\r\n|1001|1|\r\n|1990|2|\r\n|9001|0|\r\n");
    // One entry for each record type in the file, in file order, the 9900 lines themselves
    // included. A record type added to the lines above needs its entry here.
    const char* registros[] = {"0000", "0001", "0110", "0140", "0990", "A001", "A990", "C001", "C010",
                               "C100", "C170", "C990", "D001", "D990", "F001", "F990", "M001", "M990",
                               "P001", "P990", "1001", "1990", "9001", "9900", "9990", "9999"};
    const int tipos = static_cast<int>(std::size(registros));
    for (const char* r : registros) {
        const int q = std::string(r) == "C100" ? Documentos
                      : std::string(r) == "C170" ? Documentos * Itens
                      : std::string(r) == "9900" ? tipos
                                                 : 1;
        std::fprintf(f, "|9900|%s|%d|\r\n", r, q);
    }
    // Block 9 has 9001, the tipos lines, 9990 and 9999, hence tipos + 3 = 29. The file total adds
    // 7 lines of blocks 0 and A, block C, 11 from D001 to 9001, the tipos lines and the last 2:
    // 220,049 at full size.
    std::fprintf(f, "|9990|%d|\r\n|9999|%d|\r\n", tipos + 3, 7 + linhasC + 11 + tipos + 2);
    std::fclose(f);
}

void BM_Componente(benchmark::State& state) {
    for (auto _ : state) GerarComponente(Pasta());
    const std::string arquivo = Pasta() + "/bench_efd.txt";
    state.counters["MB"] = static_cast<double>(rtl::FileSize(arquivo)) / 1e6;
    // ru_maxrss is the high-water mark of a whole process, so one generation runs in a child and
    // wait4 hands back that child's figure.
    pid_t pid = ::fork();
    if (pid == 0) {
        // _exit skips the exit handlers and the flushing of the stdio buffers copied from the
        // parent, which would otherwise print its pending output twice.
        GerarComponente(Pasta());
        ::_exit(0);
    }
    int status = 0;
    rusage uso{};
    ::wait4(pid, &status, 0, &uso);
    // Linux gives ru_maxrss in units of 1024 bytes, hence the factor.
    state.counters["PicoMB"] = static_cast<double>(uso.ru_maxrss) * 1024 / 1e6;
    state.counters["PicoPorArquivo"] =
        static_cast<double>(uso.ru_maxrss) * 1024 / static_cast<double>(rtl::FileSize(arquivo));
}
BENCHMARK(BM_Componente)->Unit(benchmark::kMillisecond)->Iterations(3);

// The component's writing alone, the model's filling left out.
void BM_ComponenteEscrita(benchmark::State& state) {
    for (auto _ : state) GerarComponente(Pasta(), &state);
}
BENCHMARK(BM_ComponenteEscrita)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Plano(benchmark::State& state) {
    const std::string arquivo = Pasta() + "/bench_efd_plano.txt";
    for (auto _ : state) GerarPlano(arquivo);
    state.counters["MB"] = static_cast<double>(rtl::FileSize(arquivo)) / 1e6;
    // Both write the same bytes, so the times compare like with like.
    GerarComponente(Pasta());
    // The component's file is made again just before this, so the comparison does not depend on
    // the other benchmarks having run, and it falls after the timed loop.
    if (rtl::ReadFileBytes(arquivo) != rtl::ReadFileBytes(Pasta() + "/bench_efd.txt"))
        state.SkipWithError("the plain loop and the component wrote different files");
}
BENCHMARK(BM_Plano)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
