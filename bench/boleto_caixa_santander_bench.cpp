// A CNAB 240 remittance of 10,000 Caixa titles (segments P, Q and R each,
// 30,004 lines) by the boleto engine beside a plain loop that formats
// records of the same size and fields with snprintf; and the reading of a
// 10,000-title Santander CNAB 240 return (segments T and U) beside a plain
// loop taking the same fields out. The counters give the ratios (razao:
// ours over plain).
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

// Compares the engine with plain loops on a remittance for one bank and a return from another.
// Caixa() holds the titles: RemessaCaixa() has the engine write them, while Valores() copies their
// values once for RemessaPlana() to format. RetornoSantander() builds the return text once, and
// RetornoMotor() and RetornoPlano() both read it. These four workers return how many lines or
// titles they handled, and the side-by-side helper is given that number to expect.
const int kTitulos = bench::Tamanho(10000);
// Three records a title and four headers and trailers, 30,004 at 10,000 titles. It sizes the plain
// buffer and is the count expected of both sides.
const size_t kLinhasCaixa = static_cast<size_t>(3 * kTitulos + 4);

void Beneficiario(TREZoCedente& c) {
    c.Nome = "COMERCIO AVILA LTDA";
    c.SetTipoInscricao(pJuridica);
    c.SetCNPJCPF("11222333000181");
}

// Built on the first call and never deleted. Valores() reads these same titles, so both sides
// format the same data.
TREZoBoleto& Caixa() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobCaixaEconomica);
        c->LayoutRemessa = c240;
        Beneficiario(c->Cedente);
        c->Cedente.SetAgencia("1234");
        c->Cedente.AgenciaDigito = "5";
        c->Cedente.SetConta("12345");
        c->Cedente.ContaDigito = "6";
        c->Cedente.CodigoCedente = "123456";
        bench::AdicionarTitulos(*c, kTitulos, "RG");
        return c;
    }();
    return *b;
}

size_t RemessaCaixa() {
    rtl::TMemoryStream m;
    Caixa().GerarRemessaStream(1, m);
    // RemessaPlana() counts its lines in the same way, so this cost falls on both sides.
    return bench::ContarLinhas(m.Memory(), static_cast<size_t>(m.Size()));
}

struct TValores {
    std::string nn, doc, seu, nome, end;
    int dia, mes, ano;
    long long cents;
};

const std::vector<TValores>& Valores() {
    static const std::vector<TValores> v = [] {
        std::vector<TValores> r;
        for (const auto& t : Caixa().ListadeBoletos) {
            int a, m, d;
            rtl::DecodeDate(t->GetVencimento(), a, m, d);
            // Street and number are joined here, once, and the raw amount divided by 100 is kept
            // as cents, so raw 500000 becomes 5000.
            r.push_back({t->GetNossoNumero(), t->NumeroDocumento, t->SeuNumero, t->Sacado().NomeSacado,
                         t->Sacado().Logradouro + ", " + t->Sacado().Numero, d, m, a,
                         static_cast<long long>(t->GetValorDocumento().Raw() / 100)});
        }
        return r;
    }();
    return v;
}

// One record: the formatted fields, blank-filled to 240, CR LF.
char* Registro(char* p, int escritos) {
    // The callers give snprintf a limit of 241, so a result above 240 means the record was cut,
    // and a negative one that formatting failed. Either would make the fill length below wrong.
    if (escritos < 0 || escritos > 240)
        std::abort();
    // The fill also covers the NUL left by snprintf; after exactly 240 characters the CR does so
    // instead. The batch trailer has 46 characters, so 194 blanks follow.
    std::memset(p + escritos, ' ', static_cast<size_t>(240 - escritos));
    std::memcpy(p + 240, "\r\n", 2);
    return p + 242;
}

size_t RemessaPlana() {
    const auto& v = Valores();
    // Exactly the size of the file, with no spare byte. With its limit of 241 snprintf stays
    // inside the 242 bytes of its record, even in the last one.
    std::string buf(kLinhasCaixa * 242, ' ');
    char* p = buf.data();
    int seq = 0;
    // snprintf runs first, as an argument, so the text is already at p when Registro() completes
    // the record and returns the start of the next.
    p = Registro(p, std::snprintf(p, 241, "10400000%9s2%014lld%020d%05d%1s%06d%7s%-30s%-30s%10s1%02d%02d%04d%06d%06d050",
                                  "", 11222333000181LL, 0, 1234, "5", 123456, "", "COMERCIO AVILA LTDA",
                                  "CAIXA ECONOMICA FEDERAL", "", 1, 2, 2026, 120000, 1));
    p = Registro(p, std::snprintf(p, 241, "10400011R0100030 2%015lld%06d%014d%05d%1s%-40s%-40s%08d%08d%08d",
                                  11222333000181LL, 123456, 0, 1234, "5", "", "", 1, 1022026, 0));
    for (const auto& l : v) {
        // The number goes from text to integer so that it can be padded with zeros on the left; a
        // text that does not start with a number gives 0.
        p = Registro(p, std::snprintf(p, 241,
                                      "10400013%05dP 01%05d%1s%07d%010d14%015lld112%1s0%-11s    %02d%02d%04d%015lld"
                                      "0000000002N0102202630000000000000000000000000000000000000000"
                                      "0000000000000000000000000000000000000%-25s3001000%02d%09d",
                                      ++seq, 1234, "5", 123456, 0, std::atoll(l.nn.c_str()), "2", l.doc.c_str(),
                                      l.dia, l.mes, l.ano, l.cents, l.seu.c_str(), 9, 0));
        p = Registro(p, std::snprintf(p, 241, "10400013%05dQ 011%015lld%-40s%-40s%-15s%08d%-15s%-2s0%015d%-40s   %28s",
                                      ++seq, 12345678909LL, l.nome.c_str(), l.end.c_str(), "CENTRO", 88000100,
                                      "FLORIANOPOLIS", "SC", 0, "", ""));
        p = Registro(p, std::snprintf(p, 241, "10400013%05dR 010%08d%015d0%08d%015d0%08d%015d%10s%-80s%-50s%11s", ++seq,
                                      0, 0, 0, 0, 0, 0, "", "", "", ""));
    }
    // seq stands at 30,000 for 10,000 titles: with the batch header and trailer that makes 30,002,
    // and with the two file records 30,004.
    p = Registro(p, std::snprintf(p, 241, "10400015%9s%06d%06d%017lld", "", seq + 2, kTitulos, 0LL));
    p = Registro(p, std::snprintf(p, 241, "10499999%9s000001%06d", "", seq + 4));
    benchmark::DoNotOptimize(p);
    return bench::ContarLinhas(buf.data(), static_cast<size_t>(p - buf.data()));
}

void BM_Remessa240CaixaLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(state, "motor", RemessaCaixa, "snprintf", RemessaPlana, kLinhasCaixa,
                             "a remittance without 30,004 lines");
}
BENCHMARK(BM_Remessa240CaixaLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// The Santander return: file header, per title a paid T and its U, trailer.
const std::string& RetornoSantander() {
    static const std::string r = [] {
        std::string t;
        t.reserve((2 * kTitulos + 2) * 242);
        std::string l;
        // Overwrites the line from column pos, counted from 1, so em(17, "2") changes l[16]. The
        // length stays 240 as long as the value ends by column 240.
        auto em = [&l](int pos, const std::string& v) { l.replace(static_cast<size_t>(pos - 1), v.size(), v); };
        auto fim = [&] { t += l + "\r\n"; };
        l.assign(240, ' ');
        em(1, "03300000");
        em(17, "2");
        em(18, "011222333000181");
        em(33, "12345012345678");
        em(47, "9");
        em(53, "123456789");
        em(73, "COMERCIO AVILA LTDA");
        em(143, "2");
        em(144, "17052024");
        em(158, "000042");
        fim();
        char n[48];
        for (int i = 0; i < kTitulos; ++i) {
            l.assign(240, ' ');
            // T takes the odd numbers and its U the next even one: 1 and 2 for the first title,
            // 19999 and 20000 for the last, still five digits.
            std::snprintf(n, sizeof n, "03300013%05dT 06", 2 * i + 1);
            em(1, n);
            std::snprintf(n, sizeof n, "%013d", (i + 1) * 10);
            em(41, n);
            em(54, "5");
            std::snprintf(n, sizeof n, "NF%-13d", 100000 + i);
            em(55, n);
            em(70, "20052024");
            // For i = 3 the amount is 1000003, and the U record carries 1000253 as paid, more by
            // the 250 set at column 194.
            std::snprintf(n, sizeof n, "%015d", 1000000 + i);
            em(78, n);
            std::snprintf(n, sizeof n, "%-25d", i + 1);
            em(101, n);
            em(128, "1");
            em(129, "000012345678909");
            em(144, "CLIENTE NUMERO " + std::to_string(i));
            em(194, "000000000000250");
            em(209, "0000000000");
            fim();
            // Starts from zeros, not blanks, so the amounts that are not set below read as 0. The
            // 87 blanks at the end cover columns 154 to 240.
            l.assign(240, '0');
            std::snprintf(n, sizeof n, "03300013%05dU 06", 2 * i + 2);
            em(1, n);
            std::snprintf(n, sizeof n, "%015d", 1000250 + i);
            em(78, n);
            em(93, n);
            em(138, "21052024");
            em(146, "22052024");
            em(154, std::string(87, ' '));
            fim();
        }
        l.assign(240, ' ');
        em(1, "03399999");
        fim();
        return t;
    }();
    return r;
}

// Agency 1234-5 and account 12345678-9 are those in the header written by RetornoSantander();
// change them together.
TREZoBoleto& SantanderRetorno() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobSantander);
        c->LayoutRemessa = c240;
        Beneficiario(c->Cedente);
        c->Cedente.SetAgencia("1234");
        c->Cedente.AgenciaDigito = "5";
        c->Cedente.SetConta("12345678");
        c->Cedente.ContaDigito = "9";
        return c;
    }();
    return *b;
}

size_t RetornoMotor() {
    TREZoBoleto& b = SantanderRetorno();
    // The file as read from disk, once (the plain side reads the same text in place).
    static rtl::TStringStream s(RetornoSantander());
    b.NomeArqRetorno = "retorno.ret";
    // The stream is not rewound here, and kTitulos is expected after each call, so the reader must
    // start from the beginning and replace the titles of the call before.
    b.LerRetorno(&s);
    return static_cast<size_t>(b.QuantidadeTitulos());
}

// The fields the reader takes, by a plain loop over the lines.
struct TPlano {
    std::string seu, doc, nn, nome, cpf, motivos;
    // valor and tarifa come from the T record, the other amounts from the U that follows it.
    long long valor, tarifa, pago, liquido, juros, desconto, abatimento, iof, outros;
    int ocorrencia, carteira, vencimento, ocorreu, credito;
};

size_t RetornoPlano(std::vector<TPlano>& v) {
    // clear() keeps the capacity, so once the vector has grown, later rounds do not pay for that
    // again.
    v.clear();
    const std::string& r = RetornoSantander();
    for (size_t i = 0; i < r.size();) {
        // Relies on CR LF closing the last line too; with npos the next i would wrap around to 1.
        const size_t j = r.find("\r\n", i);
        const char* l = r.data() + i;
        if (j - i == 240 && l[7] == '3' && l[13] == 'T') {
            TPlano t;
            // NumeroEm is given columns counted from 1, like em(), while the assign calls use
            // offsets from 0: 16 here is l[15], and l + 40 is column 41.
            t.ocorrencia = static_cast<int>(bench::NumeroEm(l, 16, 2));
            t.nn.assign(l + 40, 13);
            t.carteira = static_cast<int>(bench::NumeroEm(l, 54, 1));
            t.doc.assign(l + 54, 15);
            t.vencimento = static_cast<int>(bench::NumeroEm(l, 70, 8));
            t.valor = bench::NumeroEm(l, 78, 15);
            t.seu.assign(l + 100, 25);
            t.cpf.assign(l + 128, 15);
            t.nome.assign(l + 143, 40);
            t.tarifa = bench::NumeroEm(l, 194, 15);
            t.motivos.assign(l + 208, 10);
            v.push_back(std::move(t));
        } else if (j - i == 240 && l[7] == '3' && l[13] == 'U' && !v.empty()) {
            // The U completes the title added last, so it must directly follow its own T.
            TPlano& t = v.back();
            t.juros = bench::NumeroEm(l, 18, 15);
            t.desconto = bench::NumeroEm(l, 33, 15);
            t.abatimento = bench::NumeroEm(l, 48, 15);
            t.iof = bench::NumeroEm(l, 63, 15);
            t.pago = bench::NumeroEm(l, 78, 15);
            t.liquido = bench::NumeroEm(l, 93, 15);
            t.outros = bench::NumeroEm(l, 108, 15);
            t.ocorreu = static_cast<int>(bench::NumeroEm(l, 138, 8));
            t.credito = static_cast<int>(bench::NumeroEm(l, 146, 8));
        }
        i = j + 2;
    }
    benchmark::DoNotOptimize(v.data());
    return v.size();
}

void BM_Retorno240SantanderLadoALado(benchmark::State& state) {
    std::vector<TPlano> v;
    bench::ContagemLadoALado(
        state, "motor", RetornoMotor, "plano", [&] { return RetornoPlano(v); }, size_t(kTitulos), "titles missing");
}
BENCHMARK(BM_Retorno240SantanderLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
