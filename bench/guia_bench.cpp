// 100,000 price-guide lines, every one of a registered product with a new
// price: through TDMImportar (zip, the price file alone extracted, a
// look-up and an update per line, one transaction) against reading the
// text and running one prepared update per line in one transaction.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/products/DMImportar.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

// QUARV_LINHAS overrides the size. The same count sizes both the product table and each guide, so
// every line finds its product.
const int kLinhas = std::getenv("QUARV_LINHAS") ? std::atoi(std::getenv("QUARV_LINHAS")) : bench::Tamanho(100000);

// The 13-digit code of product i, from the same base number as the insert in Base(); the two must
// stay equal or the updates match no row.
std::string codigo(int i) { return std::to_string(7890000000000LL + i); }

// The database is filled on the first call only; later calls get the same open connection, with
// the prices the last round left.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_guia.fdb");
    db::test::ExecuteStatements(
        bd, {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
             "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (1, 'FORNECEDOR', 0)",
             "execute block as declare i integer = 0; begin while (i < " + std::to_string(kLinhas) +
                 ") do begin insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                 "FORNECEDOR_CUSTO, PCOMPRA, PVISTA) values (7890000000000 + :i, 'REMEDIO ' || :i, 1, 'UN', 1, 1, "
                 "1, 2); i = i + 1; end end"});
    return bd;
}

// A fixed-width line of 230 characters, blank where no field is set. Prices are eight digits in
// cents: 501 gives "00000501" from column 184 and "00001002" from column 216.
std::string linha(int i, int centavos) {
    std::string l(230, ' ');
    // Columns count from 1. As many characters are replaced as written, so the later columns keep
    // their place.
    auto por = [&](size_t pos, const std::string& v) { l.replace(pos - 1, v.size(), v); };
    por(1, "06");
    por(29, codigo(i));
    por(72, "REMEDIO " + std::to_string(i));
    por(184, rtl::Format("%8.8d", {centavos}));
    por(216, rtl::Format("%8.8d", {centavos * 2}));
    return l;
}

// The guide of a round (each round's prices differ from the last one's).
std::string guia(int rodada) {
    std::string t;
    // 230 characters and the CR LF of each line.
    t.reserve(static_cast<size_t>(kLinhas) * 232);
    for (int i = 0; i < kLinhas; ++i) t += linha(i, 500 + rodada) + "\r\n";
    return t;
}

// The module is made and its closing message scripted before the clock starts; the count is
// checked after it stops.
bench::TTempo peloModulo(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos, const std::string& pasta,
                         benchmark::State& state) {
    TDMImportar dm(nullptr, &bd);
    dialogos.ExpectMessage("Importação concluída.", ui::mrOk);
    int n = 0;
    const bench::TTempo t = bench::Medir([&] { n = dm.ImportarGuiaFarmacia(pasta); });
    if (n != kLinhas) state.SkipWithError("not every product was updated");
    return t;
}

// Opening the transaction, reading the file and the commit are all inside the measured time, as
// the import's own work is on the other side.
bench::TTempo direto(db::TIBDatabase& bd, const std::string& arquivo) {
    return bench::Medir([&] {
        auto tr = NovaTransacao(&bd);
        tr->StartTransaction();
        db::TIBSQL q(&bd, tr.get());
        q.SQL().SetText(
            "update PRODUTOS set DESCRICAO = :DESCRICAO, PCOMPRA = :PCOMPRA, PVISTA = :PVISTA where CODIGO = :CODIGO");
        // In binary the CR stays at the end of the line, beyond the last column read.
        std::ifstream in(arquivo, std::ios::binary);
        std::string l;
        while (std::getline(in, l)) {
            if (l.compare(0, 2, "06") != 0) continue;
            auto preco = [&](size_t p) {
                // Six digits of units and two of cents, scaled to four decimals: "00000501" gives
                // 5 * 10000 + 1 * 100 = 50100, that is 5.01.
                return rtl::Currency::FromRaw(std::stoll(l.substr(p - 1, 6)) * 10000 + std::stoll(l.substr(p + 5, 2)) * 100);
            };
            q.ParamByName("CODIGO")->SetAsString(rtl::Trim(l.substr(28, 13)));
            q.ParamByName("DESCRICAO")->SetAsString(rtl::Trim(l.substr(71, 35)) + " " + rtl::Trim(l.substr(106, 45)));
            q.ParamByName("PCOMPRA")->SetAsCurrency(preco(184));
            q.ParamByName("PVISTA")->SetAsCurrency(preco(216));
            q.ExecQuery();
            q.Close();
        }
        tr->Commit();
    });
}

void BM_GuiaFarmacia(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    auto dialogos = std::make_shared<ui::TScriptedInteraction>();
    ui::Application().SetInteraction(dialogos);
    const std::string pasta = db::test::TempFolder() + "/guia";
    rtl::ForceDirectories(pasta);
    for (auto _ : state)
        bench::LadoALado(
            state, 3, "modulo",
            [&](int r) {
                {
                    // The zip is written and closed before the measured import opens it.
                    rtl::TZipWriter z(pasta + "/Farmacias.zip");
                    z.AddData("Farmacias.txt", guia(2 * r));
                    z.Close();
                }
                return peloModulo(bd, *dialogos, pasta, state);
            },
            "direto",
            [&](int r) {
                const std::string arquivo = pasta + "/direto.txt";
                // Even numbers go to the module and odd ones here: 500, 502 and 504 cents against
                // 501, 503 and 505. No guide repeats a price, so each update changes its row
                // whichever way goes first.
                rtl::WriteFileBytes(arquivo, guia(2 * r + 1));
                return direto(bd, arquivo);
            });
}
// One iteration, since the three rounds run inside it.
BENCHMARK(BM_GuiaFarmacia)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
