// SPED Fiscal writing: the declaration and its generated registers against
// snprintf + fwrite of the same bytes, and the declaration's peak memory
// (in a child process, so earlier runs do not count) against the file size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "bench/tamanho.h"

namespace {

using namespace quarv::spedfiscal;
using rtl::Currency;

// Both writers loop to this one count, so their files hold the same documents and can be compared
// byte for byte.
const int Documentos = bench::Tamanho(100000);

// The amounts of document i, in cents.
struct TDoc {
    int64_t item1, item2, total, icms1, icms2, icms, pis1, pis2, cof1, cof2, pis, cof;
    // Quantities, not cents: steps of 0.5 and 0.25 are exact in binary, so turning them into text
    // brings in no rounding noise.
    double qtd1, qtd2;
    int dia;
};

// Depends on i alone, so both writers get equal amounts without sharing any data. For i = 0 the
// items are 1000 and 250 cents, the total 1250, ICMS 180 + 45 = 225, PIS 17 + 4 = 21 and COFINS 76
// + 19 = 95.
TDoc Documento(int i) {
    TDoc d;
    d.item1 = 1000 + (i % 997) * 37;
    d.item2 = 250 + (i % 89) * 110;
    d.total = d.item1 + d.item2;
    // Adding half the divisor before the integer division rounds half up: for i = 1, 1037 * 18 =
    // 18666, plus 50, over 100 gives 187.
    d.icms1 = (d.item1 * 18 + 50) / 100;
    d.icms2 = (d.item2 * 18 + 50) / 100;
    // The document's tax is the sum of the rounded item taxes, not the rate applied to the total.
    // For i = 1 that is 187 + 65 = 252, where 18% of 1397 would round to 251 and disagree with the
    // C170 lines.
    d.icms = d.icms1 + d.icms2;
    d.pis1 = (d.item1 * 165 + 5000) / 10000;
    d.pis2 = (d.item2 * 165 + 5000) / 10000;
    d.cof1 = (d.item1 * 760 + 5000) / 10000;
    d.cof2 = (d.item2 * 760 + 5000) / 10000;
    d.pis = d.pis1 + d.pis2;
    d.cof = d.cof1 + d.cof2;
    d.qtd1 = 1 + (i % 7) * 0.5;
    d.qtd2 = 2 + (i % 3) * 0.25;
    // Runs from 1 to 31, so each date stays inside January.
    d.dia = 1 + i % 31;
    return d;
}

// A raw Currency counts ten-thousandths, a cent being 100 of them: 1250 cents become raw 125000,
// that is 12.5.
Currency Moeda(int64_t centavos) { return Currency::FromRaw(centavos * 100); }

// Carries the same i + 1 that the C100 register gets as its number, padded to nine digits; the
// modulo keeps the last group within eight digits.
std::string Chave(int i) {
    char c[64];
    std::snprintf(c, sizeof c, "5325011234567800019555001%09d1%08d", i + 1, i % 99999999);
    return c;
}

std::string Pasta() { return rtl::GetTempDir(); }

void GerarDeclaracao(const std::string& arquivo) {
    auto d = TDeclaracaoSPED::Create();
    // The day before January 1st, so that adding dia gives the date itself: dia 1 is January 1st
    // and dia 31 January 31st.
    const rtl::TDateTime jan = rtl::EncodeDate(2025, 1, 1) - 1;
    for (int i = 0; i < Documentos; ++i) {
        const TDoc doc = Documento(i);
        {
            auto r = d->RegistroC100();
            r.SetTipo("C100");
            r.SetOperacao("1");
            r.SetEmissao("0");
            r.SetCodParticipante(std::to_string(i % 500 + 1));
            r.SetModelo("55");
            r.SetSituacao("00");
            r.SetSerie("1");
            r.SetNumero(std::to_string(i + 1));
            r.SetChaveNFe(Chave(i));
            r.SetDataEmissao(jan + doc.dia);
            r.SetDataEntradaSaida(jan + doc.dia);
            r.SetValorTotal(Moeda(doc.total));
            r.SetTipoPagamento("0");
            r.SetValorDesconto(Moeda(0));
            r.SetValorMercadorias(Moeda(doc.total));
            r.SetTipoFrete("9");
            r.SetBaseCalcICMS(Moeda(doc.total));
            r.SetValorICMS(Moeda(doc.icms));
            r.SetValorIPI(Moeda(0));
            r.SetValorPIS(Moeda(doc.pis));
            r.SetValorCOFINS(Moeda(doc.cof));
            r.Gravar();
        }
        // The registers go out as C100, two C170, then C190. GerarPlano writes its lines in the
        // same order, and the byte comparison depends on it.
        for (int k = 1; k <= 2; ++k) {
            const int64_t v = k == 1 ? doc.item1 : doc.item2;
            auto r = d->RegistroC170();
            r.SetTipo("C170");
            r.SetItem(k == 1 ? "1" : "2");
            r.SetCodItem(k == 1 ? "PROD" + std::to_string(i % 1000) : "SERV" + std::to_string(i % 300));
            r.SetQuantidade(k == 1 ? doc.qtd1 : doc.qtd2);
            r.SetUnidade("UN");
            r.SetValorTotal(Moeda(v));
            r.SetDesconto(Moeda(0));
            r.SetMovimentacao("0");
            r.SetCST_ICMS("000");
            r.SetCFOP("5102");
            r.SetBaseCalcICMS(Moeda(v));
            r.SetAliquotaICMS(Currency(18));
            r.SetValorICMS(Moeda(k == 1 ? doc.icms1 : doc.icms2));
            r.SetCST_IPI("53");
            r.SetCST_PIS("01");
            r.SetBaseCalcPIS(Moeda(v));
            // Raw 16500 is 1.65 and raw 76000 below is 7.6, the rates GerarPlano spells out as
            // 1,65 and 7,6.
            r.SetAliquotaPIS(Currency::FromRaw(16500));
            r.SetValorPIS(Moeda(k == 1 ? doc.pis1 : doc.pis2));
            r.SetCST_COFINS("01");
            r.SetBaseCalcCOFINS(Moeda(v));
            r.SetAliquotaCOFINS(Currency::FromRaw(76000));
            r.SetValorCOFINS(Moeda(k == 1 ? doc.cof1 : doc.cof2));
            r.Gravar();
        }
        auto r = d->RegistroC190();
        r.SetTipo("C190");
        r.SetCST("000");
        r.SetCFOP("5102");
        // Moeda serves for a percentage here: 1800 hundredths are 18, the same rate as
        // Currency(18) in the C170 registers.
        r.SetAliquota(Moeda(1800));
        r.SetValor(Moeda(doc.total));
        r.SetBaseCalcICMS(Moeda(doc.total));
        r.SetValorICMS(Moeda(doc.icms));
        r.SetValorIPI(Moeda(0));
        r.Gravar();
    }
    d->SalvarArquivo(arquivo);
}

// Cents as the declaration writes money: no trailing zeros, a comma.
const char* M(int64_t c, char* b) {
    // Three cases by trailing zeros: 1200 gives 12, 1250 gives 12,5 and 1205 gives 12,05, where
    // %02 keeps the inner zero. Amounts must not be negative, as the remainder would print a sign
    // of its own.
    if (c % 100 == 0) std::snprintf(b, 32, "%" PRId64, c / 100);
    else if (c % 10 == 0) std::snprintf(b, 32, "%" PRId64 ",%" PRId64, c / 100, (c % 100) / 10);
    else std::snprintf(b, 32, "%" PRId64 ",%02" PRId64, c / 100, c % 100);
    return b;
}

void GerarPlano(const std::string& arquivo) {
    FILE* f = std::fopen(arquivo.c_str(), "wb");
    char linha[2048];
    // One buffer for each amount in a line: the M calls all finish before snprintf reads their
    // results, so two calls sharing a buffer would print the same text twice.
    char a[32], b[32], c[32], e[32], g[32], h[32];
    for (int i = 0; i < Documentos; ++i) {
        const TDoc doc = Documento(i);
        const std::string chave = Chave(i);
        // The number is padded to nine digits here while GerarDeclaracao passes it bare, so equal
        // files mean the declaration pads it itself.
        int n = std::snprintf(linha, sizeof linha,
                              "|C100|1|0|%d|55|00|1|%09d|%s|%02d012025|%02d012025|%s|0|0||%s|9||||%s|%s|||0|%s|%s|||\r\n",
                              i % 500 + 1, i + 1, chave.c_str(), doc.dia, doc.dia, M(doc.total, a), M(doc.total, b),
                              M(doc.total, c), M(doc.icms, e), M(doc.pis, g), M(doc.cof, h));
        std::fwrite(linha, 1, n, f);
        for (int k = 1; k <= 2; ++k) {
            const int64_t v = k == 1 ? doc.item1 : doc.item2;
            const double q = k == 1 ? doc.qtd1 : doc.qtd2;
            // The string is kept in a variable because qt points into it until the line is
            // formatted.
            const std::string quantidade = rtl::FloatToStr(q);
            const char* qt = quantidade.c_str();
            const std::string cod = k == 1 ? "PROD" + std::to_string(i % 1000) : "SERV" + std::to_string(i % 300);
            char m1[32], m2[32], m3[32], m4[32], m5[32], m6[32];
            n = std::snprintf(linha, sizeof linha,
                              "|C170|%d|%s||%s|UN|%s|0|0|000|5102||%s|18|%s|||||53|||||01|%s|1,65|||%s|01|%s|7,6|||%s|||\r\n",
                              k, cod.c_str(), qt, M(v, m1), M(v, m2), M(k == 1 ? doc.icms1 : doc.icms2, m3),
                              M(v, m4), M(k == 1 ? doc.pis1 : doc.pis2, m5), M(v, m6),
                              M(k == 1 ? doc.cof1 : doc.cof2, h));
            std::fwrite(linha, 1, n, f);
        }
        n = std::snprintf(linha, sizeof linha, "|C190|000|5102|18|%s|%s|%s||||0||\r\n", M(doc.total, a),
                          M(doc.total, b), M(doc.icms, c));
        std::fwrite(linha, 1, n, f);
    }
    std::fclose(f);
}

void BM_Declaracao(benchmark::State& state) {
    const std::string arquivo = Pasta() + "/bench_sped_declaracao.txt";
    for (auto _ : state) GerarDeclaracao(arquivo);
    state.counters["MB"] = static_cast<double>(rtl::FileSize(arquivo)) / 1e6;
    // Peak memory of one run in a fresh child process.
    pid_t pid = ::fork();
    // The child leaves through _exit, which skips exit handlers and does not flush stdio buffers
    // copied from the parent, so no pending output appears twice.
    if (pid == 0) {
        GerarDeclaracao(arquivo);
        ::_exit(0);
    }
    int status = 0;
    rusage uso{};
    ::wait4(pid, &status, 0, &uso);
    // Linux reports ru_maxrss in kilobytes, hence the 1024; wait4 fills uso for this child alone.
    state.counters["PicoMB"] = static_cast<double>(uso.ru_maxrss) * 1024 / 1e6;
    state.counters["PicoPorArquivo"] =
        static_cast<double>(uso.ru_maxrss) * 1024 / static_cast<double>(rtl::FileSize(arquivo));
}
// Registered ahead of BM_Plano, and so run first, because BM_Plano compares its output with the
// file left here.
BENCHMARK(BM_Declaracao)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Plano(benchmark::State& state) {
    const std::string arquivo = Pasta() + "/bench_sped_plano.txt";
    for (auto _ : state) GerarPlano(arquivo);
    // The plain loop wrote the declaration's very bytes.
    const std::string outro = Pasta() + "/bench_sped_declaracao.txt";
    // Without the declaration's file, as when a filter runs BM_Plano alone, the comparison is
    // skipped. Both files are read whole, outside the timed loop.
    if (rtl::FileExists(outro) && rtl::ReadFileBytes(outro) != rtl::ReadFileBytes(arquivo))
        state.SkipWithError("the plain loop wrote other bytes than the declaration");
    // Both files are deleted even after a mismatch; set the variable to keep them for a diff.
    if (!std::getenv("QUARV_BENCH_MANTER")) {
        rtl::DeleteFile(arquivo);
        rtl::DeleteFile(outro);
    }
}
BENCHMARK(BM_Plano)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
