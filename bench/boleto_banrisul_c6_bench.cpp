// Remittances of 10,000 titles: Banrisul's CNAB 240 (segments P, Q and R
// whose sequence placeholders the trailer fills in one pass, 30,004 lines)
// and CNAB 400 (10,002 lines), C6's and Pefisa's CNAB 400 with their
// 710-character details (10,002 lines) and Safra's CNAB 240 (segments P, Q
// and R, 30,004 lines), each beside a plain loop that formats records of
// the same size and fields with snprintf (razao: ours over plain).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/boleto_titulos.h"
#include "bench/lado_a_lado.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"
#include "bench/tamanho.h"

using namespace quarv;
using namespace quarv::boleto;

namespace {

// Buffer sizes, trailer totals and expected line counts are all computed from this, so they stay
// consistent at another size; only the wording of the error messages is fixed to the full 10,000
// titles.
const int kTitulos = bench::Tamanho(10000);

// Builds a component with the same issuer for whichever bank is given, so the banks differ only in
// layout, carteira and the extras their own functions add. The caller gets a raw pointer; the
// functions below keep it in a static and never delete it.
TREZoBoleto* NovoComponente(TREZoTipoCobranca banco, const std::string& carteira) {
    RegistrarLayoutsBoleto();
    auto* c = new TREZoBoleto;
    c->Banco.SetTipoCobranca(banco);
    c->Cedente.Nome = "COMERCIO AVILA LTDA";
    c->Cedente.SetTipoInscricao(pJuridica);
    c->Cedente.SetCNPJCPF("11222333000181");
    c->Cedente.SetAgencia("1102");
    c->Cedente.SetConta("900015046");
    c->Cedente.ContaDigito = "7";
    c->Cedente.AgenciaDigito = "0";
    c->Cedente.CodigoCedente = "900015046";
    c->Cedente.Convenio = "1102900015046";
    bench::AdicionarTitulos(*c, kTitulos, carteira);
    // Has to follow AdicionarTitulos, which fills the list and the due dates read here. A title
    // due on March 10 carries its 2% fine from March 11.
    for (auto& t : c->ListadeBoletos) {
        t->PercentualMulta = rtl::Currency::FromDouble(2.0);
        t->DataMulta = t->GetVencimento() + 1;
        t->DataProcessamento = rtl::EncodeDate(2026, 2, 1);
    }
    return c;
}

// Built on the first call and reused by later ones. Both Banrisul layouts and the values of the
// plain loops come from this one list of titles.
TREZoBoleto& Banrisul() {
    static TREZoBoleto* b = NovoComponente(cobBanrisul, "1");
    return *b;
}
TREZoBoleto& C6() {
    static TREZoBoleto* b = NovoComponente(cobBancoC6, "20");
    return *b;
}

TREZoBoleto& Pefisa() {
    // The lambda sets the bank's extra fields once, as part of the static's initialization, so no
    // caller can see the component without them.
    static TREZoBoleto* b = [] {
        TREZoBoleto* c = NovoComponente(cobBancoPefisa, "09");
        c->Cedente.CodigoTransmissao = "900015046";
        for (auto& t : c->ListadeBoletos) t->ValorMinPagamento = rtl::Currency(50);
        return c;
    }();
    return *b;
}
TREZoBoleto& Safra() {
    static TREZoBoleto* b = [] {
        TREZoBoleto* c = NovoComponente(cobBancoSafra, "1");
        for (auto& t : c->ListadeBoletos) t->EspecieDoc = "DM";
        return c;
    }();
    return *b;
}

// Sets the layout on each call because one component serves both c240 and c400. The output stays
// in memory, which keeps the disk out of the timing, and the line count returned lets the caller
// check that the remittance is complete.
size_t Remessa(TREZoBoleto& b, TREZoLayoutRemessa formato) {
    b.LayoutRemessa = formato;
    rtl::TMemoryStream m;
    b.GerarRemessaStream(1, m);
    return bench::ContarLinhas(m.Memory(), static_cast<size_t>(m.Size()));
}

// The title's values as plain data, so that the snprintf loops spend no time in the component's
// getters.
struct TValores {
    std::string nn, doc, seu, nome, end;
    int dia, mes, ano;
    long long cents;
};

const std::vector<TValores>& Valores() {
    static const std::vector<TValores> v = [] {
        std::vector<TValores> r;
        for (const auto& t : Banrisul().ListadeBoletos) {
            int a, m, d;
            rtl::DecodeDate(t->GetVencimento(), a, m, d);
            // The date goes in as day, month, year, the order of the struct and not that of
            // DecodeDate. Raw() counts ten-thousandths, so dividing by 100 gives cents: 123.45 is
            // 1234500 raw and 12345 here.
            r.push_back({t->GetNossoNumero(), t->NumeroDocumento, t->SeuNumero, t->Sacado().NomeSacado,
                         t->Sacado().Logradouro + " " + t->Sacado().Numero, d, m, a,
                         static_cast<long long>(t->GetValorDocumento().Raw() / 100)});
        }
        return r;
    }();
    return v;
}

// A record of `tamanho`: the formatted fields, blank-filled, CR LF.
char* Fechar(char* p, int escritos, int tamanho) {
    // snprintf returns the length the text would have had, which can exceed what it stored.
    // Clamping keeps the blank count from going negative and the next record at its fixed place.
    if (escritos < 0 || escritos > tamanho) escritos = tamanho;
    // The blanks also cover snprintf's terminating NUL; in a full record the CR does. With 207
    // characters written of 240, 33 blanks follow, then CR at 240 and LF at 241, and the next
    // record starts at 242.
    std::memset(p + escritos, ' ', static_cast<size_t>(tamanho - escritos));
    p[tamanho] = '\r';
    p[tamanho + 1] = '\n';
    return p + tamanho + 2;
}

size_t Plana240() {
    const auto& v = Valores();
    // Three records a title plus two headers and two trailers, each of 240 characters and CR LF:
    // 30,004 * 242 = 7,260,968 bytes for 10,000 titles.
    std::string buf(static_cast<size_t>((3 * kTitulos + 4) * 242), ' ');
    char* p = buf.data();
    int seq = 0;
    p = Fechar(p, std::snprintf(p, 241, "04100000%9s2%014lld%013lld%7s0%04d %012d7 %-30s%-30s%10s1%02d%02d%04d%06d%06d040"
                                        "00000", "", 11222333000181LL, 1102900015046LL, "", 1102, 900015046,
                                "COMERCIO AVILA LTDA", "BANRISUL", "", 1, 2, 2026, 120000, 1), 240);
    p = Fechar(p, std::snprintf(p, 241, "04100011R0100020 2%015lld%013lld%7s%05d %012d7 %30s%80s%08d%02d%02d%04d00000000",
                                11222333000181LL, 1102900015046LL, "", 1102, 900015046, "COMERCIO AVILA LTDA", "", 1,
                                1, 2, 2026), 240);
    for (const auto& l : v) {
        // seq grows with each segment and not with each title: the first title takes 1 to 3, the
        // second 4 to 6. Multiplying by 100 and adding 83 appends two digits, so 12345678 prints
        // as 1234567883.
        p = Fechar(p, std::snprintf(p, 241, "04100013%05dP 01%05d %012d7 %010lld%10s1102%-15s%02d%02d%04d%015lld00000"
                                            "002N01022026%024d0%08d%015d%015d%015d%-25s000 %3s09%010d",
                                    ++seq, 1102, 900015046, std::atoll(l.nn.c_str()) * 100 + 83, "", l.doc.c_str(),
                                    l.dia, l.mes, l.ano, l.cents, 0, 0, 0, 0, 0, l.seu.c_str(), "", 0), 240);
        p = Fechar(p, std::snprintf(p, 241, "04100013%05dQ 011%015lld%-40s%-40s%-15s%-8s%-15s%-2s%016d%40s000",
                                    ++seq, 12345678909LL, l.nome.c_str(), l.end.c_str(), "CENTRO", "88000100",
                                    "FLORIANOPOLIS", "SC", 0, ""), 240);
        // The widths here add up to 207, and Fechar supplies the rest of the 240.
        p = Fechar(p, std::snprintf(p, 241, "04100013%05dR 010%08d%015d0%08d%015d2%02d%02d%04d%015d%90s%020d%08d", ++seq,
                                    0, 0, 0, 0, l.dia, l.mes, l.ano, 200, "", 0, 0), 240);
    }
    // The batch counts its own header and trailer: 2 * (n + 1) + n = 3n + 2, or 30,002 for 10,000
    // titles.
    p = Fechar(p, std::snprintf(p, 241, "04100015%9s%06d%06d%017lld%077d", "", 2 * (kTitulos + 1) + kTitulos, kTitulos,
                                0LL, 0), 240);
    // The file total adds the file's header and trailer: 2 * (n + 2) + n = 3n + 4, or 30,004, the
    // count the benchmarks expect.
    p = Fechar(p, std::snprintf(p, 241, "04199999%9s000001%06d000000", "", 2 * (kTitulos + 2) + kTitulos), 240);
    benchmark::DoNotOptimize(p);
    return bench::ContarLinhas(buf.data(), static_cast<size_t>(p - buf.data()));
}

// CNAB 400 (Banrisul) or the 710-character details (C6), by snprintf.
size_t Plana400(int tamanho) {
    const auto& v = Valores();
    // Sized as if all records had the detail's length. With 710 the header and trailer still take
    // 400, so 620 bytes stay unused, and the count below stops at p for that reason.
    std::string buf(static_cast<size_t>((kTitulos + 2) * (tamanho + 2)), ' ');
    char* p = buf.data();
    // Starts at 1 because the header prints its 000001 as fixed text. The first title gets 2 and
    // the trailer n + 2, or 10,002.
    int seq = 1;
    p = Fechar(p, std::snprintf(p, 401, "01REMESSA%17s1102900015046%7s%-30s041BANRISUL%7s%02d%02d%02d%294s000001", "", "",
                                "COMERCIO AVILA LTDA", "", 1, 2, 26, ""), 400);
    for (const auto& l : v) {
        // The year has two digits in this format: 2026 % 100 gives 26.
        int n = std::snprintf(p, 401, "1%16s1102900015046%7s%-25s%08lld83%32s   101%-10s%02d%02d%02d%013lld041     08N"
                                      "010226  18%12s%6s%13s%13s%13s01%014lld%-35s%5s%-40s%7s020  88000100%-15sSC%18s  "
                                      "%23s%06d", "", "", l.seu.c_str(), std::atoll(l.nn.c_str()), "", l.doc.c_str(),
                              l.dia, l.mes, l.ano % 100, l.cents, "", "", "", "", "", 12345678909LL, l.nome.c_str(),
                              "", l.end.c_str(), "", "FLORIANOPOLIS", "", "", ++seq);
        // Continues where the first part ended; the limit of 311 is the 310 further characters
        // plus the NUL. n becomes the length of both parts, which Fechar needs for its padding.
        if (tamanho > 400)
            n += std::snprintf(p + n, 311, "02%014lld%-40s%-40s%-15s%-2s%-8s%120s%6s%13s%6s%13s3 %13s%13s   ",
                               11222333000181LL, "COMERCIO AVILA LTDA", "", "", "", "", "", "", "", "", "", "", "");
        p = Fechar(p, n, tamanho);
    }
    p = Fechar(p, std::snprintf(p, 401, "9%26s%013lld%354s%06d", "", 0LL, "", ++seq), 400);
    benchmark::DoNotOptimize(p);
    return bench::ContarLinhas(buf.data(), static_cast<size_t>(p - buf.data()));
}

void BM_Remessa240BanrisulLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(
        state, "motor", [] { return Remessa(Banrisul(), c240); }, "snprintf", Plana240, size_t(3 * kTitulos + 4),
        "a remittance without 30,004 lines");
}
BENCHMARK(BM_Remessa240BanrisulLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// Uses the component of the 240 benchmark again; Remessa switches its layout.
void BM_Remessa400BanrisulLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(
        state, "motor", [] { return Remessa(Banrisul(), c400); }, "snprintf", [] { return Plana400(400); },
        size_t(kTitulos + 2), "a remittance without 10,002 lines");
}
BENCHMARK(BM_Remessa400BanrisulLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// 710 is the length of the details only. The plain side keeps Banrisul's fixed texts and titles,
// so it matches C6's file in record sizes and line count, not in content.
void BM_Remessa400C6LadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(
        state, "motor", [] { return Remessa(C6(), c400); }, "snprintf", [] { return Plana400(710); },
        size_t(kTitulos + 2), "a remittance without 10,002 lines");
}
BENCHMARK(BM_Remessa400C6LadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Remessa400PefisaLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(
        state, "motor", [] { return Remessa(Pefisa(), c400); }, "snprintf", [] { return Plana400(710); },
        size_t(kTitulos + 2), "a remittance without 10,002 lines");
}
BENCHMARK(BM_Remessa400PefisaLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// Plana240 serves here too, since Safra's file has the same three segments a title and the same
// four outer records.
void BM_Remessa240SafraLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(
        state, "motor", [] { return Remessa(Safra(), c240); }, "snprintf", Plana240, size_t(3 * kTitulos + 4),
        "a remittance without 30,004 lines");
}
BENCHMARK(BM_Remessa240SafraLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
