// Reading an OFX statement of 20,000 transactions with the statement reader
// and matching its cheques against 20,000 movements with the
// reconciliation's matching, against a plain scan of the same lines for the
// cheque number and the amount with a hash look-up of the movements.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/lado_a_lado.h"
#include "business/banking/ConciliacaoBancariaDados.h"
#include "business/banking/OFXReader.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kLinhas = bench::Tamanho(20000);

// Cheque i of (i * 37 % 100000) cents, posted over a year.
int64_t centavos(int i) { return 1000 + (static_cast<int64_t>(i) * 37) % 100000; }

const std::string& Extrato() {
    static const std::string texto = [] {
        std::string t =
            "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n"
            "<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>1\r\n<ACCTID>12345-6\r\n"
            "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
        for (int i = 1; i <= kLinhas; ++i) {
            const int64_t c = centavos(i);
            t += "<STMTTRN>\r\n<TRNTYPE>CHECK\r\n<DTPOSTED>2024" + rtl::Format("%.2d%.2d", {1 + i % 12, 1 + i % 28}) +
                 "100000[-3:BRT]\r\n<TRNAMT>-" + std::to_string(c / 100) + "." + rtl::Format("%.2d", {int(c % 100)}) +
                 "\r\n<FITID>" + std::to_string(900000 + i) + "\r\n<CHECKNUM>" + std::to_string(i) +
                 "\r\n<MEMO>CHEQUE COMPENSADO " + std::to_string(i) + "</MEMO>\r\n</STMTTRN>\r\n";
        }
        t += "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1000.00\r\n<DTASOF>20241231\r\n</LEDGERBAL>\r\n</STMTRS>\r\n"
             "</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
        return t;
    }();
    return texto;
}

// The movements, in a different order than the statement.
const std::vector<TMovimentoConciliacao>& Movimentos() {
    static const std::vector<TMovimentoConciliacao> m = [] {
        std::vector<TMovimentoConciliacao> v;
        for (int i = kLinhas; i >= 1; --i) {
            TMovimentoConciliacao mv;
            mv.NumCheque = i;
            mv.ValorBase = rtl::Currency::FromRaw(centavos(i) * 100);
            v.push_back(mv);
        }
        return v;
    }();
    return m;
}

int PeloLeitor() {
    TOFXReader r;
    r.LerTexto(Extrato());
    std::vector<TLinhaConciliacao> linhas;
    linhas.reserve(static_cast<size_t>(r.Quantidade()));
    int n = 0;
    for (const TOFXItem& i : r.Itens())
        linhas.push_back({std::string(i.Documento), i.Valor < rtl::Currency() ? -i.Valor : i.Valor, i.Data, ++n,
                          std::string(i.Identificador)});
    std::vector<TMovimentoConciliacao> m = Movimentos();
    ConciliarCheques(linhas, m);
    int marcados = 0;
    for (const TMovimentoConciliacao& x : m) marcados += x.Conciliado;
    return marcados;
}

// The plain way: the lines scanned for what the matching needs ("<CHECKNUM>",
// "<TRNAMT>" and the date of "<DTPOSTED>"), each pair looked up in a hash of
// the movements.
int PorVarredura() {
    std::vector<TMovimentoConciliacao> m = Movimentos();
    std::unordered_map<uint64_t, size_t> porChave;
    porChave.reserve(m.size());
    for (size_t i = 0; i < m.size(); ++i)
        porChave[static_cast<uint64_t>(m[i].NumCheque) * 1000003u ^ static_cast<uint64_t>(m[i].ValorBase.Raw())] = i;
    std::string_view resto(Extrato());
    int64_t cheque = 0, valor = 0;
    rtl::TDateTime data = 0;
    int marcados = 0;
    while (!resto.empty()) {
        const size_t nl = resto.find('\n');
        std::string_view l = resto.substr(0, nl);
        resto.remove_prefix(nl == std::string_view::npos ? resto.size() : nl + 1);
        if (l.starts_with("<TRNAMT>")) {
            valor = 0;
            for (char c : l.substr(8))
                if (c >= '0' && c <= '9') valor = valor * 10 + (c - '0');
        } else if (l.starts_with("<DTPOSTED>") && l.size() >= 18) {
            auto num = [&](size_t de, size_t n) {
                int v = 0;
                for (size_t k = de; k < de + n; ++k) v = v * 10 + (l[k] - '0');
                return v;
            };
            data = rtl::EncodeDate(num(10, 4), num(14, 2), num(16, 2));
        } else if (l.starts_with("<CHECKNUM>")) {
            cheque = 0;
            for (char c : l.substr(10))
                if (c >= '0' && c <= '9') cheque = cheque * 10 + (c - '0');
        } else if (l.starts_with("</STMTTRN>")) {
            auto it = porChave.find(static_cast<uint64_t>(cheque) * 1000003u ^ static_cast<uint64_t>(valor * 100));
            if (it != porChave.end() && !m[it->second].Conciliado) {
                m[it->second].Conciliado = 1;
                m[it->second].Data = data;
                ++marcados;
            }
        }
    }
    return marcados;
}

void BM_ConciliarExtratoLadoALado(benchmark::State& state) {
    Extrato();
    Movimentos();
    for (auto _ : state) {
        int a = 0, b = 0;
        bench::LadoALado(
            state, 9, "leitor", [&](int) { return bench::Medir([&] { a = PeloLeitor(); }); }, "varredura",
            [&](int) { return bench::Medir([&] { b = PorVarredura(); }); });
        if (a != kLinhas || b != kLinhas) state.SkipWithError("not every cheque was matched");
    }
}
BENCHMARK(BM_ConciliarExtratoLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

// Both ways run many rounds in one process: the allocator is kept from
// giving memory back to the system between rounds, so neither way pays
// again and again for pages the other way's round happened to release.
int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
