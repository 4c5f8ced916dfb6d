// A CNAB 240 remittance of 10,000 Banco do Brasil titles (30,004 lines) by
// the boleto engine, beside a plain loop that formats the same records with
// snprintf into one buffer; and the reading of the matching return file
// (segments T and U) beside a plain loop that takes the same fields out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/boleto_titulos.h"
#include "bench/lado_a_lado.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "bench/tamanho.h"

using namespace quarv::boleto;

namespace {

// Measures the writing and the reading of bank files, with the engine and the hand-written loops
// working on the same data. Componente() builds the titles on first use; the engine writes them to
// a stream, and the snprintf benchmark copies their values out before its timed loop. Retorno()
// builds the return text once for both readers, and the engine reads it with a second component.
// Counts of lines, bytes or titles are checked, so a run that lost records is reported as an
// error.
const int kTitulos = bench::Tamanho(10000);

// Built on the first call and never deleted. Both remittance benchmarks share it, so a change to
// its titles changes what both of them format.
TREZoBoleto& Componente() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobBancoDoBrasil);
        c->LayoutRemessa = c240;
        c->Cedente.Nome = "COMERCIO AVILA LTDA";
        c->Cedente.SetTipoInscricao(pJuridica);
        c->Cedente.SetCNPJCPF("11222333000181");
        c->Cedente.SetAgencia("1234");
        c->Cedente.AgenciaDigito = "5";
        c->Cedente.SetConta("98765");
        c->Cedente.ContaDigito = "0";
        c->Cedente.Convenio = "1234567";
        c->Cedente.Modalidade = "019";
        bench::AdicionarTitulos(*c, kTitulos, "17");
        return c;
    }();
    return *b;
}

void BM_RemessaCNAB240Motor(benchmark::State& state) {
    TREZoBoleto& b = Componente();
    size_t linhas = 0;
    for (auto _ : state) {
        rtl::TMemoryStream m;
        b.GerarRemessaStream(1, m);
        // The clock stops while the line feeds are counted, so the check is not charged to the
        // engine. The count restarts in each iteration; the test after the loop sees the last one.
        state.PauseTiming();
        const char* d = m.Memory();
        linhas = 0;
        for (int64_t i = 0, n = m.Size(); i < n; ++i) linhas += d[i] == '\n';
        state.ResumeTiming();
    }
    // Three records a title (P, Q and R) plus a header and a trailer for the file and for the
    // batch: 3 * 10,000 + 4 = 30,004.
    if (linhas != static_cast<size_t>(3 * kTitulos + 4)) state.SkipWithError("a remittance without 3 lines a title and 4 more");
    state.counters["linhas"] = double(linhas);
}
BENCHMARK(BM_RemessaCNAB240Motor)->Unit(benchmark::kMillisecond);

// The same records (the values taken from the titles once) by snprintf.
void BM_RemessaCNAB240Snprintf(benchmark::State& state) {
    TREZoBoleto& b = Componente();
    struct Linha {
        std::string nn, doc, seu, nome, end, bairro, cidade;
        int dia, mes, ano;
        long long cents;
    };
    std::vector<Linha> v;
    for (auto& t : b.ListadeBoletos) {
        int a, m, d;
        rtl::DecodeDate(t->GetVencimento(), a, m, d);
        // The raw amount divided by 100 is printed as cents: raw 1234500 becomes 12345.
        v.push_back({"1234567" + t->GetNossoNumero(), t->NumeroDocumento, t->SeuNumero, t->Sacado().NomeSacado,
                     t->Sacado().Logradouro + " " + t->Sacado().Numero, t->Sacado().Bairro, t->Sacado().Cidade, d, m, a,
                     static_cast<long long>(t->GetValorDocumento().Raw() / 100)});
    }
    for (auto _ : state) {
        // 30,004 records of 242 bytes take 7,260,968, which leaves 39,032 spare, enough for the
        // last NUL of snprintf. A larger kTitulos needs a larger buffer.
        std::string buf(7300000, ' ');   // a fresh output buffer, as a new file is
        char* p = buf.data();
        int seq = 0;
        // snprintf returns the length without the NUL, so p lands on that NUL and the next record
        // overwrites it. The limit of 250 covers 240 characters, CR LF and the NUL.
        p += std::snprintf(p, 250, "%03d0000%-9s%d%014lld%09d0014%-2s%03d  %05d%s%012d%s %-30s%-30s%-10s1%02d%02d%04d%06d%06d%03d00000%-20s%020d%-11sCSP000%-13s\r\n",
                           1, "", 2, 11222333000181LL, 1234567, "17", 19, 1234, "5", 98765, "0", "COMERCIO AVILA LTDA",
                           "BANCO DO BRASIL", "", 1, 3, 2026, 120000, 1, 30, "", 0, "", "");
        p += std::snprintf(p, 250, "%03d00011R01  %03d %d%015lld%09d0014%-2s%03d  %05d%s%012d%s %-30s%-80s%08d%02d%02d%04d%08d%-33s\r\n",
                           1, 20, 2, 11222333000181LL, 1234567, "17", 19, 1234, "5", 98765, "0", "COMERCIO AVILA LTDA", "",
                           1, 1, 3, 2026, 0, "");
        for (const auto& l : v) {
            // seq rises once a record, not once a title: the first title takes 00001 to 00003 and
            // the next starts at 00004.
            p += std::snprintf(p, 250, "00100013%05dP 01%05d%s%012d%s %-20s7112%-15s%02d%02d%04d%015lld00000 02N01022026300000000%015d0000000000%015d%015d%015d%-25s3000000090000000000 \r\n",
                               ++seq, 1234, "5", 98765, "0", l.nn.c_str(), l.doc.c_str(), l.dia, l.mes, l.ano, l.cents, 0,
                               0, 0, 0, l.seu.c_str());
            p += std::snprintf(p, 250, "00100013%05dQ 011%015lld%-40s%-40s%-15s%08d%-15s%-2s0%015d%-40s000%-28s\r\n", ++seq,
                               12345678909LL, l.nome.c_str(), l.end.c_str(), l.bairro.c_str(), 88000100, l.cidade.c_str(),
                               "SC", 0, "", "");
            p += std::snprintf(p, 250, "00100013%05dR 010%08d%015d0%08d%015d0%08d%015d%-10s%-40s%-60s%08d%024d%-9s\r\n", ++seq, 0, 0,
                               0, 0, 0, 0, "", "", "", 0, 0, "");
        }
        // The batch trailer counts its own header and trailer with the details, 30,002 for 10,000
        // titles; the file trailer adds the two file records.
        p += std::snprintf(p, 250, "00100015%-9s%06d%092d%-125s\r\n", "", 3 * kTitulos + 2, 0, "");
        p += std::snprintf(p, 250, "00199999%-9s000001%06d%-211s\r\n", "", 3 * kTitulos + 4, "");
        benchmark::DoNotOptimize(p);
        // Widths in a printf format are minimums, so a value too long for its field is not cut but
        // pushes p too far. This comparison catches it.
        if (p - buf.data() != (3 * kTitulos + 4) * 242) state.SkipWithError("records of the wrong size");
    }
}
BENCHMARK(BM_RemessaCNAB240Snprintf)->Unit(benchmark::kMillisecond);

// The matching return: header, batch header, T and U of every title, trailers.
const std::string& Retorno() {
    static const std::string r = [] {
        auto linha = [](std::string s) {
            s.resize(240, ' ');
            return s + "\r\n";
        };
        std::string t;
        t.reserve((2 * kTitulos + 4) * 242);
        char buf[300];
        std::snprintf(buf, sizeof buf, "00100000         211222333000181001234567    %-7s012345000000098765%-1s COMERCIO AVILA%16s%-30s%-10s2%08d%06d%06d", "", "0", "", "BANCO DO BRASIL", "", 2032026, 101010, 1);
        t += linha(buf);
        t += linha("00100011T01");
        for (int i = 0; i < kTitulos; ++i) {
            // Agency and account with their digits (18-37), our number
            // (38-57), portfolio, document, due date, amount at 82-96, the
            // collecting bank's fields and the company's number at 106-130.
            std::snprintf(buf, sizeof buf, "0010001300%03dT 060123450000000987650 %-20s7NF%-13d%02d032026%015d%-9s%-25d", 0,
                          (std::string("1234567") + std::to_string(1000000000 + i).substr(0, 10)).c_str(), 100000 + i,
                          1 + i % 28, 1000000 + i, "", i + 1);
            std::string s = buf;
            // Zeros up to offset 198, where LerRetornoPlano() reads despesa, here 250.
            s.resize(198, '0');
            s += "000000000000250";
            t += linha(s);
            // The U record agrees with its T: for i = 5 the title is worth 1000005, juros is 150
            // and the payment 1000155. The remainders keep the days from 1 to 28, so the dates
            // exist.
            std::snprintf(buf, sizeof buf, "0010001300%03dU 06%015d%015d%015d%015d%015d%015d%015d%015d%02d032026%02d032026", 0, 150, 0, 0,
                          0, 1000150 + i, 1000150 + i, 0, 0, 1 + i % 28, 2 + i % 27);
            t += linha(buf);
        }
        t += linha("00100015");
        t += linha("00199999");
        return t;
    }();
    return r;
}

TREZoBoleto& ComponenteRetorno() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobBancoDoBrasil);
        c->LayoutRemessa = c240;
        c->Cedente.SetCNPJCPF("11222333000181");
        c->Cedente.Convenio = "1234567";
        return c;
    }();
    return *b;
}

// The engine reading the return (the file as read from disk).
size_t LerRetornoMotor() {
    TREZoBoleto& b = ComponenteRetorno();
    // Made by the first call and passed on again later without being rewound here. The benchmarks
    // expect exactly kTitulos titles after each call, so the reader has to start at the beginning
    // and replace the earlier titles.
    static rtl::TStringStream s(Retorno());
    b.LerRetorno(&s);
    return static_cast<size_t>(b.QuantidadeTitulos());
}

// The same fields by a plain loop over the lines.
struct TPlano {
    std::string seu, doc, nn;
    long long valor, pago, despesa, juros;
    int venc, credito;
    int ocorrencia;
};

size_t LerRetornoPlano(std::vector<TPlano>& v) {
    v.clear();
    const std::string& r = Retorno();
    size_t i = 0;
    while (i < r.size()) {
        // The text must end in CR LF. Otherwise find returns npos, and i = j + 2 wraps around to 1
        // and the loop never ends.
        const size_t j = r.find("\r\n", i);
        const char* l = r.data() + i;
        // The eighth character is the record type: 3 keeps the details and leaves out the headers
        // (0 and 1) and the trailers (5 and 9).
        if (j - i == 240 && l[7] == '3') {
            if (l[13] == 'T') {
                TPlano t;
                t.seu.assign(l + 105, 25);
                t.doc.assign(l + 58, 15);
                t.nn.assign(l + 44, 10);
                // Copied first because the next field may follow without a gap, and strtoll reads
                // on until it meets a character that is not a digit.
                t.valor = std::strtoll(std::string(l + 81, 15).c_str(), nullptr, 10);
                t.despesa = std::strtoll(std::string(l + 198, 15).c_str(), nullptr, 10);
                t.venc = std::atoi(std::string(l + 73, 8).c_str());
                t.ocorrencia = (l[15] - '0') * 10 + (l[16] - '0');
                v.push_back(std::move(t));
            } else if (l[13] == 'U' && !v.empty()) {
                v.back().juros = std::strtoll(std::string(l + 17, 15).c_str(), nullptr, 10);
                v.back().pago = std::strtoll(std::string(l + 77, 15).c_str(), nullptr, 10);
                v.back().credito = std::atoi(std::string(l + 145, 8).c_str());
            }
        }
        i = j + 2;
    }
    benchmark::DoNotOptimize(v.data());
    return v.size();
}

void BM_RetornoCNAB240Motor(benchmark::State& state) {
    for (auto _ : state)
        if (LerRetornoMotor() != size_t(kTitulos)) state.SkipWithError("titles missing");
}
BENCHMARK(BM_RetornoCNAB240Motor)->Unit(benchmark::kMillisecond);

void BM_RetornoCNAB240Plano(benchmark::State& state) {
    std::vector<TPlano> v;
    for (auto _ : state)
        if (LerRetornoPlano(v) != size_t(kTitulos)) state.SkipWithError("titles missing");
}
BENCHMARK(BM_RetornoCNAB240Plano)->Unit(benchmark::kMillisecond);

// Both readings in rounds, side by side (razao: engine over plain loop).
void BM_RetornoCNAB240LadoALado(benchmark::State& state) {
    std::vector<TPlano> v;
    // The &= evaluates its right side even when certo is already false, so after a failed round
    // the later ones still do the reading they time.
    bool certo = true;
    for (auto _ : state)
        bench::LadoALado(
            state, 15, "motor", [&](int) { return bench::Medir([&] { certo &= LerRetornoMotor() == size_t(kTitulos); }); },
            "plano", [&](int) { return bench::Medir([&] { certo &= LerRetornoPlano(v) == size_t(kTitulos); }); });
    if (!certo) state.SkipWithError("titles missing");
}
BENCHMARK(BM_RetornoCNAB240LadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace


BENCHMARK_MAIN();
