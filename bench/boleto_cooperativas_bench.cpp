// A CNAB 240 remittance of 10,000 ABC Brasil titles (segments P, Q, R and S
// each, 40,004 lines) by the boleto engine beside a plain loop that formats
// records of the same size and fields with snprintf; and the reading of a
// 10,000-detail Banco do Nordeste CNAB 400 return whose details carry error
// flags, beside a plain loop taking the same fields and flags out. The
// counters give the ratios (razao: ours over plain).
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

// The buffers, loop bounds and expected counts below come from this constant and not from a
// literal 10000, so they stay in step with whatever bench::Tamanho returns.
const int kTitulos = bench::Tamanho(10000);
// Four segments a title, plus the file header, batch header, batch trailer and file trailer: 4 *
// 10,000 + 4 = 40,004. It sizes the plain writer's buffer and is the line count expected of the
// benchmark.
const size_t kLinhasABC = static_cast<size_t>(4 * kTitulos + 4);

// The first call builds the component and later calls return the same object, which stays on the
// heap until the process ends. RemessaABC and Valores therefore work from identical titles.
TREZoBoleto& ABC() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobBancoABCBrasil);
        c->LayoutRemessa = c240;
        c->Cedente.Nome = "COMERCIO TESTE";
        c->Cedente.SetTipoInscricao(pJuridica);
        c->Cedente.SetCNPJCPF("11222333000181");
        c->Cedente.SetAgencia("0001");
        c->Cedente.AgenciaDigito = "9";
        c->Cedente.SetConta("12345678");
        c->Cedente.ContaDigito = "0";
        c->Cedente.Convenio = "CONV123";
        c->Cedente.Modalidade = "121";
        bench::AdicionarTitulos(*c, kTitulos, "110");
        // Titles 0, 3, 6 and so on get a message, 3,334 out of 10,000. Valores() stores an empty
        // string for the others.
        for (int i = 0; i < kTitulos; i += 3) c->ListadeBoletos[static_cast<size_t>(i)]->Mensagem().Add("PAGAVEL EM QUALQUER BANCO");
        return c;
    }();
    return *b;
}

size_t RemessaABC() {
    rtl::TMemoryStream m;
    ABC().GerarRemessaStream(1, m);
    return bench::ContarLinhas(m.Memory(), static_cast<size_t>(m.Size()));
}

struct TValores {
    std::string nn, seu, nome, end, mensagem;
    int dia, mes, ano;
    long long cents;
};

const std::vector<TValores>& Valores() {
    static const std::vector<TValores> v = [] {
        std::vector<TValores> r;
        TREZoBoleto& b = ABC();
        for (const auto& t : b.ListadeBoletos) {
            int a, m, d;
            rtl::DecodeDate(t->GetVencimento(), a, m, d);
            // The braces fill TValores by position, so this order must follow its fields.
            // DecodeDate yields year, month, day, while the struct holds day, month, year.
            // Dividing Raw() by 100 gives whole cents.
            r.push_back({t->GetNossoNumero() + b.Banco.CalcularDigitoNossoNumero(*t), t->SeuNumero, t->Sacado().NomeSacado,
                         t->Sacado().Logradouro + " " + t->Sacado().Numero,
                         t->Mensagem().Count() ? t->Mensagem()[0] : std::string(), d, m, a,
                         static_cast<long long>(t->GetValorDocumento().Raw() / 100)});
        }
        return r;
    }();
    return v;
}

// One record: the formatted fields, blank-filled to 240, CR LF.
char* Registro(char* p, int escritos) {
    // snprintf returns the length the full text would need, or a negative number on failure. A
    // result above 240 means the record was cut, and 240 minus it would become a huge size_t in
    // the memset below.
    if (escritos < 0 || escritos > 240) std::abort();
    std::memset(p + escritos, ' ', static_cast<size_t>(240 - escritos));
    std::memcpy(p + 240, "\r\n", 2);
    return p + 242;
}

size_t RemessaPlana() {
    const auto& v = Valores();
    // One slot of 242 bytes a record. snprintf is limited to 241 bytes with its NUL, so it cannot
    // reach the next slot, and Registro then overwrites the NUL.
    std::string buf(kLinhasABC * 242, ' ');
    char* p = buf.data();
    int seq = 0;
    long long total = 0;
    p = Registro(p, std::snprintf(p, 241, "24600000%9s2%014lld%-20s%-20s%-30s%-30s%10s1%02d%02d%04d%06d%06d04000000",
                                  "", 11222333000181LL, "CONV123", "CONV123", "COMERCIO TESTE", "BANCO ABC BRASIL", "",
                                  1, 2, 2026, 120000, 1));
    p = Registro(p, std::snprintf(p, 241, "24600011R01  030 2%015lld%-20s%-20s%-30s%80s%08d%02d%02d%04d00000000",
                                  11222333000181LL, "CONV123", "CONV123", "COMERCIO TESTE", "", 1, 1, 2, 2026));
    for (const auto& l : v) {
        // The sequence takes four steps a title: 1 to 4 for the first, 5 to 8 for the second. %05d
        // is a minimum width, so the columns hold up to 24,999 titles; at 100,000 the number gains
        // a digit and shifts the fields after it.
        p = Registro(p, std::snprintf(p, 241,
                                      "24600013%05dP 01%-20s500000121%-11s11222%-15s%02d%02d%04d%015lld000000"
                                      "02N01022026300000000000000000000000000000000000000000000000000000000000000"
                                      "000000000000000%-25s3002000090000000000 ",
                                      ++seq, "CONV123", l.nn.c_str(), l.seu.c_str(), l.dia, l.mes, l.ano, l.cents,
                                      l.nn.c_str()));
        p = Registro(p, std::snprintf(p, 241, "24600013%05dQ 011%015lld%-40s%-40s%-15s%05d%03d%-15s%-2s0%015d%-40s000",
                                      ++seq, 12345678909LL, l.nome.c_str(), l.end.c_str(), "CENTRO", 88000, 100,
                                      "FLORIANOPOLIS", "SC", 0, ""));
        p = Registro(p, std::snprintf(p, 241, "24600013%05dR 010%08d%015d0%08d%015d0%08d%015d", ++seq, 0, 0, 0, 0, 0, 0));
        // The precision cuts a long message at 70 characters and the width pads a short one, so
        // the fields after it keep their columns.
        p = Registro(p, std::snprintf(p, 241, "24600013%05dS 01101%-70.70s%-70s01", ++seq, l.mensagem.c_str(), ""));
        total += l.cents;
    }
    // The batch count adds the batch header and trailer to seq, 40,002 for 10,000 titles. The file
    // trailer below adds the file's own pair as well, giving 40,004.
    p = Registro(p, std::snprintf(p, 241, "24600015%9s%06d%06d%017lld%06d%017d%06d%017d%06d%017d", "", seq + 2, kTitulos,
                                  total, 0, 0, 0, 0, 0, 0));
    p = Registro(p, std::snprintf(p, 241, "24699999%9s000001%06d000000", "", seq + 4));
    benchmark::DoNotOptimize(p);
    return bench::ContarLinhas(buf.data(), static_cast<size_t>(p - buf.data()));
}

void BM_Remessa240ABCLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(state, "motor", RemessaABC, "snprintf", RemessaPlana, kLinhasABC,
                             "a remittance without 40,004 lines");
}
BENCHMARK(BM_Remessa240ABCLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// The Nordeste return: header, one detail a title (every fourth rejected,
// with three error flags), trailer.
const std::string& RetornoNordeste() {
    static const std::string r = [] {
        std::string t;
        t.reserve((kTitulos + 2) * 402);
        std::string l;
        // Columns are counted from 1: em(109, "51") replaces l[108] and l[109]. As many characters
        // go out as come in, so the line stays at 400 provided the value ends by column 400.
        auto em = [&l](int pos, const std::string& v) { l.replace(static_cast<size_t>(pos - 1), v.size(), v); };
        auto fim = [&] { t += l + "\r\n"; };
        l.assign(400, ' ');
        em(1, "02RETORNO01COBRANCA");
        em(27, "0123000045678");
        em(40, "9");
        em(47, "COMERCIO TESTE");
        em(77, "004B. DO NORDESTE");
        em(95, "210524");
        em(109, "00034");
        fim();
        char n[64];
        for (int i = 0; i < kTitulos; ++i) {
            const bool rejeitado = i % 4 == 0;
            // Filling with zeros makes the amounts not set below read as zero and leaves the flag
            // columns 280 to 356 clear.
            l.assign(400, '0');
            em(1, "1");
            em(2, "02");
            em(4, "11222333000181");
            std::snprintf(n, sizeof n, "%-25d", i + 1);
            em(38, n);
            std::snprintf(n, sizeof n, "%07d", i % 10000000);
            em(63, n);
            em(108, "1");
            em(109, rejeitado ? "51" : "06");
            em(111, "210524");
            std::snprintf(n, sizeof n, "%-10d", i + 1);
            em(117, n);
            em(147, "200524");
            std::snprintf(n, sizeof n, "%013d", 10000 + i);
            em(153, n);
            em(176, "0000000000150");
            // The amount received is the face value less the fee of 150 written at column 176: for
            // i = 0, 10000 - 150 = 9850 cents.
            std::snprintf(n, sizeof n, "%013d", 9850 + i);
            em(254, n);
            if (rejeitado) {
                // These are zero-based offsets, so the flags stand in columns 280, 282 and 355.
                // RetornoPlano turns them into entries 0, 2 and 75 of its table, the texts
                // numbered 01, 03 and 76.
                l[279] = l[281] = l[354] = '1';
            } else {
                em(296, "220524");
            }
            std::snprintf(n, sizeof n, "%06d", i + 2);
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

TREZoBoleto& NordesteRetorno() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobBancoDoNordeste);
        c->Cedente.SetTipoInscricao(pJuridica);
        c->Cedente.SetCNPJCPF("11222333000181");
        c->Cedente.SetAgencia("0123");
        c->Cedente.SetConta("45678");
        c->Cedente.ContaDigito = "9";
        return c;
    }();
    return *b;
}

size_t RetornoMotor() {
    TREZoBoleto& b = NordesteRetorno();
    // Built from the text on the first call; later calls pass the same stream object to
    // LerRetorno.
    static rtl::TStringStream s(RetornoNordeste());
    b.NomeArqRetorno = "retorno.ret";
    b.LerRetorno(&s);
    return static_cast<size_t>(b.QuantidadeTitulos());
}

// The fields the reader takes, by a plain loop over the lines; the error
// texts are looked up in a table of the same size.
struct TPlano {
    std::string nn, seu, doc;
    std::vector<std::string> erros;
    long long valor, despesa, outras, iof, abatimento, desconto, recebido, juros;
    int ocorrencia, vencimento, ocorreu, credito;
    char carteira;
};

size_t RetornoPlano(std::vector<TPlano>& v) {
    // Entry p - 280 belongs to flag column p, so the table needs 356 - 280 + 1 = 77 texts. Being
    // static, it is formatted once.
    static const std::vector<std::string> textos = [] {
        std::vector<std::string> r;
        char n[64];
        for (int i = 1; i <= 77; ++i) {
            std::snprintf(n, sizeof n, "%02d - Outros Motivos", i);
            r.push_back(n);
        }
        return r;
    }();
    v.clear();
    const std::string& r = RetornoNordeste();
    // Starts after the header line. Each line of this text ends in CR LF, so the find inside the
    // loop has a match every time.
    for (size_t i = r.find("\r\n") + 2; i < r.size();) {
        const size_t j = r.find("\r\n", i);
        const char* l = r.data() + i;
        if (j - i == 400 && l[0] == '1') {
            TPlano t;
            t.seu.assign(l + 37, 25);
            t.doc.assign(l + 116, 10);
            t.ocorrencia = static_cast<int>(bench::NumeroEm(l, 109, 2));
            const bool pago = t.ocorrencia == 6;
            // In a paid detail, columns 296 to 301 hold the credit date and not flags. Without the
            // exclusion a date such as 210524 would count as an error, because its second digit is
            // a 1 in column 297. Rejected details have the whole range tested.
            for (int p = 280; p <= 356; ++p)
                if (l[p - 1] == '1' && !(pago && p >= 296 && p <= 301)) t.erros.push_back(textos[static_cast<size_t>(p - 280)]);
            t.ocorreu = static_cast<int>(bench::NumeroEm(l, 111, 6));
            t.vencimento = static_cast<int>(bench::NumeroEm(l, 147, 6));
            t.valor = bench::NumeroEm(l, 153, 13);
            t.despesa = bench::NumeroEm(l, 176, 13);
            t.outras = bench::NumeroEm(l, 189, 13);
            t.iof = bench::NumeroEm(l, 215, 13);
            t.abatimento = bench::NumeroEm(l, 228, 13);
            t.desconto = bench::NumeroEm(l, 241, 13);
            t.recebido = bench::NumeroEm(l, 254, 13);
            t.juros = bench::NumeroEm(l, 267, 13);
            t.nn.assign(l + 62, 7);
            t.carteira = l[107];
            t.credito = pago ? static_cast<int>(bench::NumeroEm(l, 296, 6)) : 0;
            v.push_back(std::move(t));
        }
        i = j + 2;
    }
    benchmark::DoNotOptimize(v.data());
    return v.size();
}

void BM_Retorno400NordesteLadoALado(benchmark::State& state) {
    // Kept outside the lambda so that the vector's capacity survives from one call of RetornoPlano
    // to the next.
    std::vector<TPlano> v;
    bench::ContagemLadoALado(
        state, "motor", RetornoMotor, "plano", [&] { return RetornoPlano(v); }, size_t(kTitulos), "titles missing");
}
BENCHMARK(BM_Retorno400NordesteLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, which has to stay outside the unnamed namespace to be the program's entry point.
BENCHMARK_MAIN();
