// A CNAB 240 remittance of 10,000 Sicoob titles (segments P, Q, R and S
// each, 40,004 lines) by the boleto engine beside a plain loop that formats
// records of the same size and fields with snprintf; and the reading of a
// 10,000-title Sicredi CNAB 400 return, each detail followed by its PIX
// record, beside a plain loop taking the same fields out. The counters give
// the ratios (razao: ours over plain).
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

// Read by both halves of the program, the remittance and the return, whose buffers and expected
// counts are computed from it.
const int kTitulos = bench::Tamanho(10000);
// Besides the four segments a title there are two file records and two batch records. RemessaPlana
// allocates exactly this many slots, so a record added there needs this formula changed too.
const size_t kLinhasSicoob = static_cast<size_t>(4 * kTitulos + 4);

// Shared by Sicoob() and SicrediRetorno(), so both components carry the same name and registration
// number. RetornoSicredi() repeats that number in its header at column 32.
void Beneficiario(TREZoCedente& c) {
    c.Nome = "COOPERATIVA TESTE";
    c.SetTipoInscricao(pJuridica);
    c.SetCNPJCPF("11222333000181");
}

TREZoBoleto& Sicoob() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobBancoob);
        c->LayoutRemessa = c240;
        Beneficiario(c->Cedente);
        c->Cedente.SetAgencia("4321");
        c->Cedente.AgenciaDigito = "0";
        c->Cedente.SetConta("12345");
        c->Cedente.ContaDigito = "6";
        c->Cedente.CodigoCedente = "123456";
        c->Cedente.Modalidade = "01";
        c->Cedente.Convenio = "CONV1";
        bench::AdicionarTitulos(*c, kTitulos, "101");
        // A third of the titles carry a message, so the S records come both with text and blank.
        // The plain writer gets the same mixture through Valores().
        for (int i = 0; i < kTitulos; i += 3) c->ListadeBoletos[static_cast<size_t>(i)]->Mensagem().Add("PAGAVEL EM QUALQUER BANCO");
        return c;
    }();
    return *b;
}

// A new stream for each call means the line count covers one remittance, while the component and
// its titles are reused.
size_t RemessaSicoob() {
    rtl::TMemoryStream m;
    Sicoob().GerarRemessaStream(1, m);
    return bench::ContarLinhas(m.Memory(), static_cast<size_t>(m.Size()));
}

struct TValores {
    std::string nn, doc, seu, nome, end, mensagem;
    int dia, mes, ano;
    long long cents;
};

// Check digits, decoded dates and joined addresses are worked out once and kept, so after the
// first call the plain writer's cost is down to formatting.
const std::vector<TValores>& Valores() {
    static const std::vector<TValores> v = [] {
        std::vector<TValores> r;
        TREZoBoleto& b = Sicoob();
        for (const auto& t : b.ListadeBoletos) {
            int a, m, d;
            rtl::DecodeDate(t->GetVencimento(), a, m, d);
            // The check digit is appended to the title number as text, and RemessaPlana later
            // converts the whole string with atoll, so both must consist of digits. The values
            // follow the field order of TValores.
            r.push_back({t->GetNossoNumero() + b.Banco.CalcularDigitoNossoNumero(*t), t->NumeroDocumento, t->SeuNumero,
                         t->Sacado().NomeSacado, t->Sacado().Logradouro + " " + t->Sacado().Numero + " ",
                         t->Mensagem().Count() ? t->Mensagem()[0] : std::string(), d, m, a,
                         static_cast<long long>(t->GetValorDocumento().Raw() / 100)});
        }
        return r;
    }();
    return v;
}

// One record: the formatted fields, blank-filled to 240, CR LF.
char* Registro(char* p, int escritos) {
    // Stops the program on a failed or cut record. Lengths from 0 to 240 are accepted, and at 240
    // the memset has nothing to fill and the CR replaces snprintf's NUL.
    if (escritos < 0 || escritos > 240) std::abort();
    std::memset(p + escritos, ' ', static_cast<size_t>(240 - escritos));
    std::memcpy(p + 240, "\r\n", 2);
    return p + 242;
}

size_t RemessaPlana() {
    const auto& v = Valores();
    std::string buf(kLinhasSicoob * 242, ' ');
    char* p = buf.data();
    int seq = 0;
    long long total = 0;
    p = Registro(p, std::snprintf(p, 241, "75600000%9s2%014lld%-20s0%04d0%012d60%-30s%-30s%10s1%02d%02d%04d%06d%06d08100000",
                                  "", 11222333000181LL, "CONV1", 4321, 12345, "COOPERATIVA TESTE", "SICOOB", "", 1, 2,
                                  2026, 120000, 1));
    p = Registro(p, std::snprintf(p, 241, "75600011R01  040 2%015lld%20s0%04d0%012d6 %-30s%80s%08d%02d%02d%04d00000000",
                                  11222333000181LL, "", 4321, 12345, "COOPERATIVA TESTE", "", 1, 1, 2, 2026));
    for (const auto& l : v) {
        // Number and check digit are printed as one integer padded to ten places. Each of the four
        // calls for a title increments seq once, so after title k, counted from 0, it stands at 4k
        // + 4.
        p = Registro(p, std::snprintf(p, 241,
                                      "75600013%05dP 010%04d0%012d6 %010lld01014     10 22%-15s%02d%02d%04d%015lld"
                                      "00000 02N01022026000000000000000000000000000000000000000000000000000000000000"
                                      "00000000000000%-25s3000   090000000000 ",
                                      ++seq, 4321, 12345, std::atoll(l.nn.c_str()), l.doc.c_str(), l.dia, l.mes, l.ano,
                                      l.cents, l.seu.c_str()));
        p = Registro(p, std::snprintf(p, 241, "75600013%05dQ 011%015lld%-40s%-40s%-15s%08d%-15s%-2s0%015d%-30s%10s000",
                                      ++seq, 12345678909LL, l.nome.c_str(), l.end.c_str(), "CENTRO", 88000100,
                                      "FLORIANOPOLIS", "SC", 0, "", ""));
        p = Registro(p, std::snprintf(p, 241, "75600013%05dR 010%08d%015d0%08d%015d0%08d%015d%110s%08d00000000 %012d  0",
                                      ++seq, 0, 0, 0, 0, 0, 0, "", 0, 0));
        // Five message slots of 40 columns follow an 18-character prefix, 218 in total, and
        // Registro blanks the remaining 22. The .40 precision keeps a longer message from pushing
        // the other slots along.
        p = Registro(p, std::snprintf(p, 241, "75600013%05dS 013%-40.40s%-40s%-40s%-40s%-40s", ++seq, l.mensagem.c_str(), "",
                                      "", "", ""));
        total += l.cents;
    }
    // %069d with a zero argument prints 69 zeros in one go. seq + 2 counts the batch with its
    // header and trailer; the next record uses seq + 4 to include the two file records.
    p = Registro(p, std::snprintf(p, 241, "75600015%9s%06d%06d%017lld%069d", "", seq + 2, kTitulos, total, 0));
    p = Registro(p, std::snprintf(p, 241, "75699999%9s000001%06d000000", "", seq + 4));
    benchmark::DoNotOptimize(p);
    return bench::ContarLinhas(buf.data(), static_cast<size_t>(p - buf.data()));
}

void BM_Remessa240SicoobLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(state, "motor", RemessaSicoob, "snprintf", RemessaPlana, kLinhasSicoob,
                             "a remittance without 40,004 lines");
}
BENCHMARK(BM_Remessa240SicoobLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// The Sicredi return: header, per title a paid detail and its PIX record, trailer.
const std::string& RetornoSicredi() {
    static const std::string r = [] {
        std::string t;
        // Two lines a title plus header and trailer, at 402 bytes each: 20,002 * 402 = 8,040,804
        // bytes for 10,000 titles, reserved at once so the text does not move while it grows.
        t.reserve((2 * kTitulos + 2) * 402);
        std::string l;
        auto em = [&l](int pos, const std::string& v) { l.replace(static_cast<size_t>(pos - 1), v.size(), v); };
        auto fim = [&] { t += l + "\r\n"; };
        l.assign(400, ' ');
        em(1, "02RETORNO01COBRANCA");
        em(27, "12345");
        em(32, "11222333000181");
        em(77, "748SICREDI");
        em(95, "20240521");
        em(111, "0000034");
        fim();
        char n[64];
        for (int i = 0; i < kTitulos; ++i) {
            l.assign(400, ' ');
            em(1, "1");
            em(14, "A");
            // Writes nine characters, of which RetornoPlano takes the first eight: i = 7 gives
            // 242000070 here and 24200007 there. The remainder keeps the middle part at five
            // digits, so numbers repeat after 100,000 titles.
            std::snprintf(n, sizeof n, "242%05d0", i % 100000);
            em(48, n);
            em(109, "06");
            em(111, "210524");
            std::snprintf(n, sizeof n, "%-10d", i + 1);
            em(117, n);
            em(147, "200524");
            std::snprintf(n, sizeof n, "%013d", 10000 + i);
            em(153, n);
            em(175, "A");
            em(176, "0000000000150");
            em(189, "0000000000000");
            // Details start out blank here, so the amounts need explicit zeros: five fields of 13
            // at 228, 241, 254, 267 and 280. This has to come before the amount received is
            // written at 254, or the loop would erase it.
            for (int p = 228; p <= 280; p += 13) em(p, std::string(13, '0'));
            std::snprintf(n, sizeof n, "%013d", 9850 + i);
            em(254, n);
            em(319, "H5");
            em(329, "20240522");
            std::snprintf(n, sizeof n, "%06d", 2 * i + 2);
            em(395, n);
            fim();
            l.assign(400, ' ');
            em(1, "8");
            // Seven letters and 28 digits make 35 characters, the full width that RetornoPlano
            // reads from column 21.
            std::snprintf(n, sizeof n, "SICREDI%028d", i);
            em(21, n);
            em(57, "pix.sicredi.com.br/qr/v2/cobv/" + std::to_string(i));
            em(135, "00020101021226870014br.gov.bcb.pix2565pix.sicredi.com.br/qr/v2/cobv/" + std::to_string(i) +
                        "5204000053039865802BR5919COOPERATIVA TESTE6012PORTO ALEGRE62070503***6304ABCD");
            std::snprintf(n, sizeof n, "%06d", 2 * i + 3);
            em(395, n);
            fim();
        }
        l.assign(400, ' ');
        em(1, "9");
        fim();
        return t;
    }();
    return r;
}

// Separate from Sicoob(), so reading a return leaves the remittance titles untouched. The code
// 12345 is the one in the return header at column 27; change both together.
TREZoBoleto& SicrediRetorno() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobSicred);
        Beneficiario(c->Cedente);
        c->Cedente.SetAgencia("0101");
        c->Cedente.AgenciaDigito = "07";
        c->Cedente.CodigoCedente = "12345";
        return c;
    }();
    return *b;
}

size_t RetornoMotor() {
    TREZoBoleto& b = SicrediRetorno();
    // The file as read from disk, once (the plain side reads the same text in place).
    static rtl::TStringStream s(RetornoSicredi());
    b.NomeArqRetorno = "retorno.ret";
    b.LerRetorno(&s);
    return static_cast<size_t>(b.QuantidadeTitulos());
}

// The fields the reader takes, by a plain loop over the lines.
struct TPlano {
    std::string nn, seu, motivos, emv, txid, url;
    long long valor, despesa, outras, abatimento, desconto, recebido, juros, creditos;
    int ocorrencia, vencimento, ocorreu, credito;
    char carteira, especie;
};

// Drops trailing blanks and keeps leading or inner ones. A field of nothing but blanks runs n down
// to 0 and gives an empty string.
std::string Aparado(const char* p, size_t n) {
    while (n > 0 && p[n - 1] == ' ') --n;
    return std::string(p, n);
}

size_t RetornoPlano(std::vector<TPlano>& v) {
    v.clear();
    const std::string& r = RetornoSicredi();
    for (size_t i = r.find("\r\n") + 2; i < r.size();) {
        const size_t j = r.find("\r\n", i);
        const char* l = r.data() + i;
        if (j - i == 400 && l[0] == '1') {
            TPlano t;
            t.carteira = l[13];
            t.nn.assign(l + 47, 8);
            t.ocorrencia = static_cast<int>(bench::NumeroEm(l, 109, 2));
            t.ocorreu = static_cast<int>(bench::NumeroEm(l, 111, 6));
            t.seu.assign(l + 116, 10);
            t.vencimento = static_cast<int>(bench::NumeroEm(l, 147, 6));
            t.valor = bench::NumeroEm(l, 153, 13);
            t.especie = l[174];
            t.despesa = bench::NumeroEm(l, 176, 13);
            t.outras = bench::NumeroEm(l, 189, 13);
            t.abatimento = bench::NumeroEm(l, 228, 13);
            t.desconto = bench::NumeroEm(l, 241, 13);
            t.recebido = bench::NumeroEm(l, 254, 13);
            t.juros = bench::NumeroEm(l, 267, 13);
            t.creditos = bench::NumeroEm(l, 280, 13);
            t.motivos.assign(l + 318, 10);
            // This date has eight digits with the year first, 20240522, unlike the six-digit ones
            // at 111 and 147. It still fits an int.
            t.credito = static_cast<int>(bench::NumeroEm(l, 329, 8));
            v.push_back(std::move(t));
        } else if (j - i == 400 && l[0] == '8' && !v.empty()) {
            // A PIX record has no entry of its own: it completes the detail read just before it,
            // so the result depends on line order and the count stays at one a title. The check
            // for an empty vector skips a PIX record that precedes any detail, where back() would
            // be undefined.
            TPlano& t = v.back();
            t.emv = Aparado(l + 134, 256);
            t.txid = Aparado(l + 20, 35);
            t.url = Aparado(l + 56, 77);
        }
        i = j + 2;
    }
    benchmark::DoNotOptimize(v.data());
    return v.size();
}

void BM_Retorno400SicrediPixLadoALado(benchmark::State& state) {
    // Lives across the calls made through the lambda, which captures it by reference; clear() then
    // empties it without giving up its storage.
    std::vector<TPlano> v;
    bench::ContagemLadoALado(
        state, "motor", RetornoMotor, "plano", [&] { return RetornoPlano(v); }, size_t(kTitulos), "titles missing");
}
BENCHMARK(BM_Retorno400SicrediPixLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies this program's main; the benchmarks registered above are found through the library's
// own list.
BENCHMARK_MAIN();
