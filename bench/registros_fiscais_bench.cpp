// The fiscal records of an entry of 1,000 items (two CFOP/rate groups, one
// item in three of situation 40) rebuilt ("&Recalcular") and the entry saved
// with them, against a plain loop computing the same item rows, grid and
// sums and writing the header, items and records with prepared statements,
// side by side in rounds (the median ratio, module over plain, wall and CPU).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/purchases/DMSintegraR50.h"
#include "business/purchases/DadosCompras.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Forms.h"
#include "bench/tamanho.h"

using namespace quarv;
using rtl::Currency;

namespace {

// Used by both ways and by the check on the module's item rows, so the amount of work cannot
// differ between them.
const int kItens = bench::Tamanho(1000);

// Opened and filled on the first call only. The product's purchase price is 1 and its tax
// situations are 49, 50 and 50, the same constants Direto writes by hand.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_registros_fiscais.fdb");
    db::test::ExecuteStatements(
        bd, {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
             "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7001, 'FORNECEDOR', 0)",
             "insert into FORNECEDORES (CODIGO) values (7001)",
             "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, "
             "IPI_CST, PIS_CST, COFINS_CST) values ('B1', 'PRODUTO', 1, 'UN', 1, 7001, 1, '49', '50', '50')",
             "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'N'"});
    return bd;
}

// The item i: quantity, CFOP, rate and situation.
struct TItem {
    int Quant, CFOP;
    double Aliquota;
    const char* CST;
};
// Depends on i alone, so both ways get identical items. Item 1 is 2 units, CFOP 1102, 18%,
// situation 000; item 3 is 4 units, 1102, 18%, situation 040. CFOP and rate change together with
// the parity of i, which gives the two groups, and multiples of 3 fall in both of them.
TItem Item(int i) { return {1 + i % 7, i % 2 ? 1102 : 2102, i % 2 ? 18.0 : 12.0, i % 3 == 0 ? "040" : "000"}; }

// Typing in the entry is preparation; only the recalculation and the save are timed. A failed save
// or a wrong number of item rows marks the benchmark as failed instead of letting a time stand for
// work not done.
[[gnu::noinline]] bench::TTempo PeloModulo(db::TIBDatabase& bd, benchmark::State& state) {
    auto* dm = ui::New<TDMCompras>(nullptr, &bd);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString("EC");
    dm->PreenchimentoAutomatico = true;
    for (int i = 0; i < kItens; ++i) {
        const TItem it = Item(i);
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("B1");
        dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(it.Quant);
        dm->TabelaDetalhe.FieldByName("CST_ICMS")->SetAsString(it.CST);
        dm->TabelaDetalhe.FieldByName("CFOP")->SetAsInteger(it.CFOP);
        dm->TabelaDetalhe.FieldByName("ICMS")->SetAsFloat(it.Aliquota);
        dm->TabelaDetalhe.Post();
    }
    // Switched off again before the timed part, so the recalculation and the save run without it.
    dm->PreenchimentoAutomatico = false;
    const bench::TTempo t = bench::Medir([&] {
        dm->RecalcularDadosFiscais();
        if (!dm->Gravar()) state.SkipWithError("save failed");
    });
    if (dm->SintegraR50().dstR54.RecordCount() != kItens) state.SkipWithError("item rows missing");
    // Freed only after the count above, which reads a dataset reached through dm.
    ui::Free(dm);
    return t;
}

// The same by hand: the rows and sums computed in a loop, then the header,
// the items, the master, the grid and the item rows written with prepared
// statements, and the commit.
[[gnu::noinline]] bench::TTempo Direto(db::TIBDatabase& bd, int Numero) {
    // Unlike in PeloModulo, everything is inside the timed part, including the vector, the map and
    // the setting of the statements' texts.
    return bench::Medir([&] {
        struct TLinha {
            Currency Contabil, Base, Icms, PIS, COFINS, Isenta, Outras;
        };
        std::vector<TLinha> linhas(kItens);
        // One sum per CFOP and rate. A double is usable as a key because the rates come only from
        // the literals 18.0 and 12.0 and so compare exactly. The result is two rows, {1102, 18}
        // and {2102, 12}.
        std::map<std::pair<int, double>, TLinha> grade;
        for (int i = 0; i < kItens; ++i) {
            const TItem it = Item(i);
            TLinha& l = linhas[static_cast<size_t>(i)];
            // The unit price is 1, so the total equals the quantity.
            l.Contabil = Currency(it.Quant);
            const bool isenta = std::string(it.CST) == "040";
            l.Base = isenta ? Currency() : l.Contabil;
            // Rounded item by item and then summed, so the grid equals the sum of the item rows.
            // Item 1 has base 2 at 18%, which gives 0.36; an exempt item has base 0 and so no tax.
            l.Icms = rtl::RoundCurrHalfUp(l.Base * (it.Aliquota / 100), 2);
            l.PIS = l.COFINS = Currency();
            // The whole total of an exempt item goes to Isenta: item 3 puts its 4 there.
            if (isenta) l.Isenta = l.Contabil;
            else l.Outras = l.Contabil - l.Base;
            TLinha& g = grade[{it.CFOP, it.Aliquota}];
            g.Contabil += l.Contabil;
            g.Base += l.Base;
            g.Icms += l.Icms;
            g.Isenta += l.Isenta;
            g.Outras += l.Outras;
        }
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        // Takes the record's number and a whole block of item numbers in one round trip.
        // RDB$DATABASE has a single row, so each generator moves once.
        q.SQL().SetText("select gen_id(GEN_SINTEGRA_R50M_ID, 1), gen_id(GEN_SINTEGRA_R54_ID, " +
                        std::to_string(kItens) + ") from RDB$DATABASE");
        q.ExecQuery();
        const int m = q.Fields(0)->AsInteger();
        // gen_id returns the last number of the block. If the generator stood at 5000 and 1,000
        // are taken, it returns 6000 and the first is 5001.
        const int primeiro = static_cast<int>(q.Fields(1)->AsLargeInt()) - kItens + 1;
        q.Close();
        // The master goes first because the purchase, the grid and the item rows written below all
        // carry its number.
        q.SQL().SetText("insert into SINTEGRA_R50M (ID_R50M, MODELO, SERIE, SITUACAO) values (:M, '55', '1', 0)");
        q.ParamByName("M")->SetAsInteger(m);
        q.ExecQuery();
        q.Close();
        q.SQL().SetText("insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAFATURA, DATAENTRADA, ID_R50M) values "
                        "(:N, 'EC', 7001, current_date, current_date, :M)");
        q.ParamByName("N")->SetAsInteger(Numero);
        q.ParamByName("M")->SetAsInteger(m);
        q.ExecQuery();
        q.Close();
        q.SQL().SetText(
            "insert into SINTEGRA_R50D (ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, VALOR_ICMS, "
            "ISENTA_NAOTRIBUTADA, OUTRAS) values (:M, :C, :A, :T, :B, :I, :E, :O)");
        for (const auto& [chave, g] : grade) {
            q.ParamByName("M")->SetAsInteger(m);
            q.ParamByName("C")->SetAsInteger(chave.first);
            q.ParamByName("A")->SetAsFloat(chave.second);
            q.ParamByName("T")->SetAsCurrency(g.Contabil);
            q.ParamByName("B")->SetAsCurrency(g.Base);
            q.ParamByName("I")->SetAsCurrency(g.Icms);
            q.ParamByName("E")->SetAsCurrency(g.Isenta);
            q.ParamByName("O")->SetAsCurrency(g.Outras);
            q.ExecQuery();
            q.Close();
        }
        // A second statement, so that the item rows and the purchase items can alternate in the
        // loop while each keeps its own text.
        db::TIBSQL r(&bd, &tr);
        r.SQL().SetText(
            "insert into SINTEGRA_R54 (ID_R54, ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, VALOR_ICMS, "
            "CST_IPI, CST_PIS, CST_COFINS, BASECALC_PIS, BASECALC_COFINS) values (:R, :M, :C, :A, :T, :B, :I, '49', "
            "'50', '50', :P, :P)");
        q.SQL().SetText("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                        "VALORTOTAL, CST_ICMS, CFOP, ICMS, ID_R54) values (:N, :I, 'B1', :Q, 'UN', 1, 1, :T, :S, :C, "
                        ":A, :R)");
        for (int i = 0; i < kItens; ++i) {
            const TItem it = Item(i);
            const TLinha& l = linhas[static_cast<size_t>(i)];
            // The fiscal row is written before the purchase item that refers to it, and both
            // compute the same number, primeiro + i.
            r.ParamByName("R")->SetAsInteger(primeiro + i);
            r.ParamByName("M")->SetAsInteger(m);
            r.ParamByName("C")->SetAsInteger(it.CFOP);
            r.ParamByName("A")->SetAsFloat(it.Aliquota);
            r.ParamByName("T")->SetAsCurrency(l.Contabil);
            r.ParamByName("B")->SetAsCurrency(l.Base);
            r.ParamByName("I")->SetAsCurrency(l.Icms);
            // The base of PIS and of COFINS, one value for the two columns: the total less the
            // ICMS, 2 - 0.36 = 1.64 for item 1.
            r.ParamByName("P")->SetAsCurrency(l.Contabil - l.Icms);
            r.ExecQuery();
            r.Close();
            q.ParamByName("N")->SetAsInteger(Numero);
            // Items are numbered from 1, while i starts at 0.
            q.ParamByName("I")->SetAsInteger(i + 1);
            q.ParamByName("Q")->SetAsInteger(it.Quant);
            q.ParamByName("T")->SetAsCurrency(Currency(it.Quant));
            q.ParamByName("S")->SetAsString(it.CST);
            q.ParamByName("C")->SetAsInteger(it.CFOP);
            q.ParamByName("A")->SetAsFloat(it.Aliquota);
            q.ParamByName("R")->SetAsInteger(primeiro + i);
            q.ExecQuery();
            q.Close();
        }
        tr.Commit();
    });
}

// The grid both wrote: the module's last record against the plain one's.
std::string Diferencas(db::TIBDatabase& bd, int Numero) {
    // A transaction of its own, started after the rounds, so it sees what they committed.
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    // Puts the whole grid in one text, a piece for each group with its five amounts, ordered by
    // CFOP. Comparing two strings then shows a missing group as well as a different sum.
    q.SQL().SetText(
        "select list(D.CFOP || '/' || cast(D.ALIQUOTA as integer) || ':' || D.VALOR_TOTAL || ':' || D.BASECALC_ICMS || "
        "':' || D.VALOR_ICMS || ':' || D.ISENTA_NAOTRIBUTADA || ':' || D.OUTRAS, ' ') from (select D.* from "
        "SINTEGRA_R50D D join COMPRAS C on C.ID_R50M = D.ID_R50M where C.NUMPEDIDO = :N order by D.CFOP) D");
    q.ParamByName("N")->SetAsInteger(Numero);
    q.ExecQuery();
    const std::string direto = q.Fields(0)->AsString();
    q.Close();
    q.ParamByName("N")->SetAsInteger(0);
    // The module's entry is found as the highest number below 1,000,000, because the plain entries
    // are numbered above that. The two series must stay apart for this to pick the right one.
    q.SQL().SetText(
        "select list(D.CFOP || '/' || cast(D.ALIQUOTA as integer) || ':' || D.VALOR_TOTAL || ':' || D.BASECALC_ICMS || "
        "':' || D.VALOR_ICMS || ':' || D.ISENTA_NAOTRIBUTADA || ':' || D.OUTRAS, ' ') from (select D.* from "
        "SINTEGRA_R50D D join COMPRAS C on C.ID_R50M = D.ID_R50M where C.NUMPEDIDO = (select max(NUMPEDIDO) from "
        "COMPRAS where NUMPEDIDO < 1000000) order by D.CFOP) D");
    q.ExecQuery();
    const std::string modulo = q.Fields(0)->AsString();
    q.Close();
    tr.Commit();
    // Empty means equal; otherwise the text shows the module's grid first and the plain one
    // second.
    return modulo == direto ? std::string() : modulo + " <> " + direto;
}

void BM_RecalcularEGravarLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    // Static, so numbering goes on if the library runs this function again, and no NUMPEDIDO is
    // repeated. The first plain entry gets 1000001.
    static int numero = 1000000;
    for (auto _ : state) {
        bench::LadoALado(
            state, 11, "modulo", [&](int) { return PeloModulo(bd, state); }, "direto",
            [&](int) { return Direto(bd, ++numero); });
        // numero still holds the last plain entry's number here. One comparison is enough for the
        // rounds, since each of them writes the same items.
        const std::string d = Diferencas(bd, numero);
        if (!d.empty()) state.SkipWithError(("the two ways wrote different grids: " + d).c_str());
    }
}
// A single iteration, as the 11 rounds are inside it, reported by wall time.
BENCHMARK(BM_RecalcularEGravarLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
