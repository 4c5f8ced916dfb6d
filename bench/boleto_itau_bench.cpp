// A CNAB 400 remittance of 10,000 Itaú titles, each with fine, PIX and
// e-mail records (40,002 lines), by the boleto engine, and the same titles'
// detail records by the legacy unit, each beside a plain loop that formats
// records of the same size and fields with snprintf; and the reading of the
// matching return file by both beside a plain loop taking the same fields
// out. The side-by-side benchmarks give the ratios (razao: ours over plain).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/boleto_titulos.h"
#include "bench/lado_a_lado.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/legacy/LegCob341.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "bench/tamanho.h"

using namespace quarv;
using namespace quarv::boleto;

namespace {

// RemessaPlana, Retorno and the expected counts of the four benchmarks all scale with this number,
// so a changed count needs no edit elsewhere in the code.
const int kTitulos = bench::Tamanho(10000);

// Holds the titles that the other remittance code draws on: Legado() copies them into the legacy
// component and Valores() reads them for the plain writer. Whichever of these runs first triggers
// the building of the 10,000 titles.
TREZoBoleto& Motor() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobItau);
        c->LayoutRemessa = c400;
        c->Cedente.Nome = "COMERCIO AVILA LTDA";
        c->Cedente.SetTipoInscricao(pJuridica);
        c->Cedente.SetCNPJCPF("11222333000181");
        c->Cedente.SetAgencia("57");
        c->Cedente.SetConta("12345");
        c->Cedente.ContaDigito = "6";
        c->Cedente.PIX.Chave = "chave@pix.com.br";
        bench::AdicionarTitulos(*c, kTitulos, "109");
        for (size_t i = 0; i < c->ListadeBoletos.size(); ++i) {
            TREZoTitulo& t = *c->ListadeBoletos[i];
            t.PercentualMulta = rtl::Currency::FromDouble(2.0);
            // The date counts in days, so adding 1 starts the fine on the day after the title
            // falls due.
            t.DataMulta = t.GetVencimento() + 1;
            t.Sacado().Email = "cliente" + std::to_string(i) + "@exemplo.com.br";
        }
        return c;
    }();
    return *b;
}

// Title numbers, dates, amounts, names and streets are copied from Motor(), so both components
// describe the same debts. The payer's registration number, district, postal code, city and state
// are literals here and are repeated in RemessaPlana; change them in both places.
legado::TLegCobranca& Legado() {
    static legado::TLegCobranca* c = [] {
        legado::RegistrarUnidadesLeg();
        auto* l = new legado::TLegCobranca;
        // A fixed file date keeps the output the same from day to day. It matches the 1, 2, 26
        // that RemessaPlana prints in its header.
        l->DataArquivo = rtl::EncodeDate(2026, 2, 1);
        for (const auto& e : Motor().ListadeBoletos) {
            legado::TLegTitulo t;
            t.Cedente.Nome = "COMERCIO AVILA LTDA";
            t.Cedente.TipoInscricao = legado::tiPessoaJuridica;
            t.Cedente.NumeroCPFCGC = "11222333000181";
            t.Cedente.ContaBancaria.Banco.SetCodigo("341");
            t.Cedente.ContaBancaria.CodigoAgencia = "57";
            t.Cedente.ContaBancaria.NumeroConta = "12345";
            t.Cedente.ContaBancaria.DigitoConta = "6";
            t.Carteira = "109";
            t.NossoNumero = e->GetNossoNumero();
            t.SeuNumero = e->SeuNumero;
            t.NumeroDocumento = e->NumeroDocumento;
            t.DataVencimento = e->GetVencimento();
            t.DataDocumento = e->DataDocumento;
            t.ValorDocumento = e->GetValorDocumento();
            t.Sacado.TipoInscricao = legado::tiPessoaFisica;
            t.Sacado.NumeroCPFCGC = "12345678909";
            t.Sacado.Nome = e->Sacado().NomeSacado;
            t.Sacado.Endereco.Rua = e->Sacado().Logradouro;
            t.Sacado.Endereco.Numero = e->Sacado().Numero;
            t.Sacado.Endereco.Bairro = "CENTRO";
            t.Sacado.Endereco.SetCEP("88000100");
            t.Sacado.Endereco.Cidade = "FLORIANOPOLIS";
            t.Sacado.Endereco.SetEstado("SC");
            l->Titulos.Adicionar(t);
        }
        return l;
    }();
    return *c;
}

// The engine's file, in memory as it goes to disk.
size_t RemessaMotor() {
    rtl::TMemoryStream m;
    Motor().GerarRemessaStream(1, m);
    return bench::ContarLinhas(m.Memory(), static_cast<size_t>(m.Size()));
}

// The legacy unit's records joined with CR LF, as the pack saves them.
size_t RemessaLegado() {
    // The vector and the joined text are local, so each call includes the cost of allocating the
    // lines, joining them and counting them, not just GerarRemessa.
    std::vector<std::string> linhas;
    legado::TLegBanco341::GerarRemessa(Legado(), linhas);
    std::string texto;
    // 402 bytes a line, 400 for the record and 2 for CR LF, so that joining full records does not
    // regrow the string.
    texto.reserve(linhas.size() * 402);
    for (const auto& l : linhas) texto.append(l).append("\r\n");
    benchmark::DoNotOptimize(texto.data());
    return bench::ContarLinhas(texto.data(), texto.size());
}

// The values a plain writer takes from the titles once.
struct TValores {
    std::string nn, doc, seu, nome, end, email;
    int dia, mes, ano;
    long long cents;
};

const std::vector<TValores>& Valores() {
    static const std::vector<TValores> v = [] {
        std::vector<TValores> r;
        for (const auto& t : Motor().ListadeBoletos) {
            int a, m, d;
            rtl::DecodeDate(t->GetVencimento(), a, m, d);
            // Positional initialisation: the values must stay in the order in which TValores
            // declares its fields. The year is cut to two digits, 2026 becoming 26, since the
            // detail record prints it with %02d.
            r.push_back({t->GetNossoNumero(), t->NumeroDocumento, t->SeuNumero, t->Sacado().NomeSacado,
                         t->Sacado().Logradouro + " " + t->Sacado().Numero, t->Sacado().Email, d, m, a % 100,
                         static_cast<long long>(t->GetValorDocumento().Raw() / 100)});
        }
        return r;
    }();
    return v;
}

// One record: the formatted fields, blank-filled to 400, the sequence, CR LF.
char* Registro(char* p, int escritos, int sequencia) {
    // The last six columns of the 400 belong to the sequence number, so a format may yield at most
    // 394 characters. The detail record yields exactly 394 and gets no padding; the trailer yields
    // 1 and gets 393 blanks.
    std::memset(p + escritos, ' ', static_cast<size_t>(394 - escritos));
    char n[16];
    // The remainder keeps the number within six digits, so n always holds eight characters before
    // its NUL: 7 gives 000007, CR, LF. The copy below takes those eight and leaves the NUL behind.
    std::snprintf(n, sizeof n, "%06d\r\n", sequencia % 1000000);
    std::memcpy(p + 394, n, 8);
    return p + 402;
}

// The same records by snprintf: the header, per title the detail and, with
// `extras`, the fine, PIX and e-mail records, and the trailer.
size_t RemessaPlana(bool extras) {
    const auto& v = Valores();
    // Sized for the larger case, four records a title. Without extras just 10,002 of the 40,002
    // slots are used, and counting up to p leaves the blank tail out.
    std::string buf(static_cast<size_t>((4 * kTitulos + 2) * 402), ' ');
    char* p = buf.data();
    int seq = 0;
    // The arguments are evaluated before Registro is entered, so the text is already in place at p
    // when the padding and the sequence number are added behind it.
    p = Registro(p, std::snprintf(p, 400, "01REMESSA01%-15s%04d00%05d%1s%8s%-30s341%-15s%02d%02d%02d", "COBRANCA", 57,
                                  12345, "6", "", "COMERCIO AVILA LTDA", "BANCO ITAU SA", 1, 2, 26),
                 ++seq);
    for (const auto& l : v) {
        // The title number goes through atoll so that %08lld can pad it with zeros: the text 123
        // would come out as 00000123. The LL suffixes on the literals match the type that %lld
        // reads.
        p = Registro(p,
                     std::snprintf(p, 400,
                                   "102%014lld%04d00%05d%1s    0000%-25s%08lld%013d109%21sI01%-10s%02d%02d%02d%013lld"
                                   "34100000%2sN%02d%02d%02d%2s%2s%013d%6s%013d%013d%013d01%014lld%-30s%10s%-40s%-12s"
                                   "%08d%-15s%-2s%-30s%4s%06d%02d ",
                                   11222333000181LL, 57, 12345, "6", l.seu.c_str(), std::atoll(l.nn.c_str()), 0, "",
                                   l.doc.c_str(), l.dia, l.mes, l.ano, l.cents, "01", 1, 2, 26, "00", "00", 0, "000000",
                                   0, 0, 0, 12345678909LL, l.nome.c_str(), "", l.end.c_str(), "CENTRO", 88000100,
                                   "FLORIANOPOLIS", "SC", "", "", 0, 0),
                     ++seq);
        // The legacy comparison stops here, with one record a title; the sequence then runs on
        // without gaps from one detail to the next.
        if (!extras) continue;
        // The fine of 2 percent is written with two implied decimals, hence 200. The literal 20 in
        // front of the two-digit year restores four digits, 26 becoming 2026.
        p = Registro(p, std::snprintf(p, 400, "22%02d%02d20%02d%013d", l.dia, l.mes, l.ano, 200), ++seq);
        p = Registro(p, std::snprintf(p, 400, "3%-77s", "CHAVE@PIX.COM.BR"), ++seq);
        p = Registro(p, std::snprintf(p, 400, "5%-120s00%014d%-40s%-12s%08d%-15s%-2s", l.email.c_str(), 0, "", "", 0,
                                      "", ""),
                     ++seq);
    }
    p = Registro(p, std::snprintf(p, 400, "9"), ++seq);
    benchmark::DoNotOptimize(p);
    return bench::ContarLinhas(buf.data(), static_cast<size_t>(p - buf.data()));
}

// The lambda fixes extras at true, because Motor() gives its titles a fine and an e-mail address
// and its beneficiary a PIX key. The expected count is 4 * 10,000 + 2 = 40,002.
void BM_Remessa400ItauMotorLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(
        state, "motor", RemessaMotor, "snprintf", [] { return RemessaPlana(true); }, size_t(4 * kTitulos + 2),
        "a remittance without 40,002 lines");
}
BENCHMARK(BM_Remessa400ItauMotorLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// Compares one detail a title, so the plain side runs without extras and the expected count is
// 10,000 + 2. Swapping the flag would set the legacy unit against four times as many title
// records.
void BM_Remessa400ItauLegadoLadoALado(benchmark::State& state) {
    bench::ContagemLadoALado(
        state, "legado", RemessaLegado, "snprintf", [] { return RemessaPlana(false); }, size_t(kTitulos + 2),
        "a remittance without 10,002 lines");
}
BENCHMARK(BM_Remessa400ItauLegadoLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// The matching return: header, a detail per title (paid, with the
// liquidation channel), trailer.
const std::string& Retorno() {
    static const std::string r = [] {
        std::string t;
        t.reserve((kTitulos + 2) * 402);
        std::string l;
        // Overwrites in place from a 1-based column, so em(109, v) begins at l[108]. The line
        // keeps its 400 characters only while the value fits before the end.
        auto em = [&l](int pos, const std::string& v) { l.replace(static_cast<size_t>(pos - 1), v.size(), v); };
        auto fim = [&] { t += l + "\r\n"; };
        l.assign(400, ' ');
        em(1, "02RETORNO01COBRANCA");
        em(27, "0057");
        em(31, "00");
        em(33, "12345");
        em(38, "6");
        em(47, "COMERCIO AVILA LTDA");
        em(77, "341");
        em(80, "BANCO ITAU SA");
        em(95, "200524");
        em(109, "00042");
        em(114, "210524");
        em(395, "000001");
        fim();
        char n[32];
        for (int i = 0; i < kTitulos; ++i) {
            // Details start as zeros and not blanks, so amounts left alone, such as those at 215,
            // 228 and 241, read as zero. Text columns that should be empty then have to be blanked
            // explicitly, as done at 127, 302 and 355.
            l.assign(400, '0');
            em(1, "102");
            em(4, "11222333000181");
            em(18, "0057");
            em(24, "12345");
            em(29, "6");
            std::snprintf(n, sizeof n, "%-25d", i + 1);
            em(38, n);
            std::snprintf(n, sizeof n, "%08d", i + 1);
            em(63, n);
            em(83, "109");
            em(108, "I06200524");
            std::snprintf(n, sizeof n, "NF%-8d", 100000 + i);
            em(117, n);
            em(127, std::string(20, ' '));
            em(147, "200524");
            std::snprintf(n, sizeof n, "%013d", 1000000 + i);
            em(153, n);
            em(166, "341005701");
            em(176, "0000000000250");
            std::snprintf(n, sizeof n, "%013d", 1000250 + i);
            em(254, n);
            em(267, "0000000000100");
            em(296, "210524");
            em(302, std::string(23, ' '));
            em(325, "CLIENTE NUMERO " + std::to_string(i));
            // The blanks end at column 377. The four reason codes in 378 to 385 therefore stay 00,
            // and RetornoPlano leaves its motivos strings empty.
            em(355, std::string(23, ' '));
            em(393, "BL");
            std::snprintf(n, sizeof n, "%06d", i + 2);
            em(395, n);
            fim();
        }
        l.assign(400, ' ');
        em(1, "9");
        std::snprintf(n, sizeof n, "%06d", kTitulos + 2);
        em(395, n);
        fim();
        return t;
    }();
    return r;
}

// A component of its own: reading replaces the titles.
TREZoBoleto& MotorRetorno() {
    static TREZoBoleto* b = [] {
        RegistrarLayoutsBoleto();
        auto* c = new TREZoBoleto;
        c->Banco.SetTipoCobranca(cobItau);
        c->LayoutRemessa = c400;
        c->Cedente.SetCNPJCPF("11222333000181");
        // Agency 57, account 12345 and digit 6 are the ones Retorno() writes in its header and
        // details; keep the two in agreement.
        c->Cedente.SetAgencia("57");
        c->Cedente.SetConta("12345");
        c->Cedente.ContaDigito = "6";
        return c;
    }();
    return *b;
}

size_t RetornoMotor() {
    TREZoBoleto& b = MotorRetorno();
    // The file as read from disk, once (the plain side reads the same text in place).
    static rtl::TStringStream s(Retorno());
    b.LerRetorno(&s);
    return static_cast<size_t>(b.QuantidadeTitulos());
}

// The legacy unit's reading, from splitting the file into lines.
size_t RetornoLegado() {
    // The component is static and reused, while the vector of lines is rebuilt on each call.
    // Splitting the text thus counts towards the legacy unit's time.
    static legado::TLegCobranca c;
    const std::string& r = Retorno();
    std::vector<std::string> linhas;
    linhas.reserve(kTitulos + 2);
    for (size_t i = 0; i < r.size();) {
        const size_t j = r.find("\r\n", i);
        // Constructs the substring directly inside the vector, without a temporary string. The
        // length j - i leaves out the CR LF, which the next step skips.
        linhas.emplace_back(r, i, j - i);
        i = j + 2;
    }
    legado::TLegBanco341::LerRetorno(c, linhas);
    return static_cast<size_t>(c.Titulos.Count());
}

// The fields the readers take, by a plain loop over the lines.
struct TPlano {
    std::string seu, doc, nn, carteira, nome, liquidacao, agencia, motivos[4];
    // Amounts are kept as the file's 13-digit integers, cents with no decimal point. Thirteen
    // digits exceed a 32-bit int, hence long long.
    long long valor, iof, abatimento, desconto, juros, outros, pago, despesa;
    int ocorrencia, especie, banco, data, vencimento, credito;
};

size_t RetornoPlano(std::vector<TPlano>& v) {
    v.clear();
    const std::string& r = Retorno();
    // The scan begins at the header, which starts with 0, and ends with the trailer, which starts
    // with 9. The test for 1 below drops both, so the result equals the number of titles.
    for (size_t i = 0; i < r.size();) {
        const size_t j = r.find("\r\n", i);
        const char* l = r.data() + i;
        if (j - i == 400 && l[0] == '1') {
            TPlano t;
            t.seu.assign(l + 37, 25);
            t.doc.assign(l + 116, 10);
            t.carteira.assign(l + 82, 3);
            t.nn.assign(l + 62, 8);
            t.nome.assign(l + 324, 30);
            t.liquidacao.assign(l + 392, 2);
            t.agencia.assign(l + 168, 4);
            // Code k sits at column 378 + 2k, which is offset 377 + 2k from l: for k = 3, column
            // 384 and offset 383. A code of 00 leaves its string empty.
            for (int k = 0; k < 4; ++k)
                if (bench::NumeroEm(l, 378 + 2 * k, 2)) t.motivos[k].assign(l + 377 + 2 * k, 2);
            t.ocorrencia = static_cast<int>(bench::NumeroEm(l, 109, 2));
            t.especie = static_cast<int>(bench::NumeroEm(l, 174, 2));
            t.banco = static_cast<int>(bench::NumeroEm(l, 166, 3));
            t.data = static_cast<int>(bench::NumeroEm(l, 111, 6));
            t.vencimento = static_cast<int>(bench::NumeroEm(l, 147, 6));
            t.credito = static_cast<int>(bench::NumeroEm(l, 296, 6));
            t.valor = bench::NumeroEm(l, 153, 13);
            t.despesa = bench::NumeroEm(l, 176, 13);
            t.iof = bench::NumeroEm(l, 215, 13);
            t.abatimento = bench::NumeroEm(l, 228, 13);
            t.desconto = bench::NumeroEm(l, 241, 13);
            t.pago = bench::NumeroEm(l, 254, 13);
            t.juros = bench::NumeroEm(l, 267, 13);
            t.outros = bench::NumeroEm(l, 280, 13);
            // Moving hands the strings over without copying them; t is declared afresh for the
            // next line, so nothing carries over.
            v.push_back(std::move(t));
        }
        i = j + 2;
    }
    benchmark::DoNotOptimize(v.data());
    return v.size();
}

void BM_Retorno400ItauLadoALado(benchmark::State& state) {
    std::vector<TPlano> v;
    bench::ContagemLadoALado(
        state, "motor", RetornoMotor, "plano", [&] { return RetornoPlano(v); }, size_t(kTitulos), "titles missing");
}
BENCHMARK(BM_Retorno400ItauLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reads the same text as the engine's benchmark and uses the same plain loop, so the two ratios
// can be set against each other.
void BM_Retorno400ItauLegadoLadoALado(benchmark::State& state) {
    std::vector<TPlano> v;
    bench::ContagemLadoALado(
        state, "legado", RetornoLegado, "plano", [&] { return RetornoPlano(v); }, size_t(kTitulos), "titles missing");
}
BENCHMARK(BM_Retorno400ItauLegadoLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
