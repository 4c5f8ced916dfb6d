// The settlement of receivables side by side with plain prepared statements
// doing the same work, each round on titles of its own for each way:
// - posting 1,000 selected titles in cash: per title the title read with
//   lock, its next receipt number, the receipt, the title's collector
//   cleared and the audit row, in one transaction;
// - adding 10,000 titles by a debtor filter: the filter's select, then per
//   title its row read and its fine, interest, discount and commission
//   computed (the list keeps them in its in-memory rows; the plain way in a
//   vector).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "common/EncargosReceber.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

// Sizes the vectors of debtor codes and is also the number of rounds passed to LadoALado, so the
// two agree.
const int kRodadas = bench::Tamanho(3);
// The settlement date of both ways: Modulo hands it to the module, and the plain way uses it for
// the receipts and for CalcularEncargos. Titulos spreads its due dates around this same day, so
// the two must change together.
const rtl::TDateTime kData = rtl::EncodeDate(2026, 3, 10);

// One connection shared by both benchmarks, opened on the first call and returned as it is
// afterwards. The global user gets code 1, the number the plain receipt writes as RESPONSAVEL.
TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_quitacao.fdb");
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    return bd;
}

// Titles of a new debtor, half overdue, with rates.
void Titulos(int devedor, int quantidade) {
    // Document numbers start with the debtor's code (10002-0, 10002-1 and so on), so titles of
    // different debtors cannot clash, but a debtor code can be used only once. Due dates run from
    // 30 days before 2026-03-10 (i = 0) to 29 days after it (i = 59) and then repeat, which leaves
    // 30 of every 60 overdue.
    test::ExecuteStatements(
        Base(), {rtl::Format("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (%d, 'DEVEDOR')", {devedor}),
                 rtl::Format("execute block as declare i integer = 0; begin while (i < %d) do begin "
                             "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, "
                             "FORMAPAGTO, TAXAMULTA, TAXAJUROS, CARENCIA, COBRADOR, TAXA_COBRANCA_ATUAL) values "
                             "('%d-' || :i, %d, date '2026-01-01', date '2026-03-10' - 30 + mod(:i, 60), 100, 0, 5, "
                             "2, 3, 2, 1, 1); i = i + 1; end end",
                             {quantidade, devedor, devedor})});
}

TFiltroQuitacao Filtro(int devedor) {
    TFiltroQuitacao f;
    f.Cliente = devedor;
    return f;
}

// A fresh module for each call, already in a new settlement and with its date given, so that
// callers only have to add titles.
std::unique_ptr<TDMQuitacaoReceber> Modulo() {
    auto dm = std::make_unique<TDMQuitacaoReceber>(nullptr, &Base());
    dm->NovaQuitacao();
    dm->ValidarDataQuitacao(kData);
    return dm;
}

// ---- Posting --------------------------------------------------------------------------------

struct TPostagem {
    // Declared before the statements that use it, so it is destroyed after them.
    TIBTransaction tr;
    TIBSQL titulo, numero, recebimento, receber, log;
    explicit TPostagem(TIBDatabase& bd) {
        tr.SetDefaultDatabase(&bd);
        for (TIBSQL* q : {&titulo, &numero, &recebimento, &receber, &log}) {
            q->SetDatabase(&bd);
            q->SetTransaction(&tr);
        }
        // In Firebird, with lock holds the row until the transaction ends, so the titles stay
        // locked up to the one commit at the end of the posting.
        titulo.SQL().SetText("select SITUACAO, coalesce(VALORREC, 0) VALORREC from RECEBER where NUMDOC = :NUMDOC with lock");
        numero.SQL().SetText("select MAX(NUMREC)+1 as NUMREC from RECEBIMENTOS RB where RB.NUMDOC = :NUMDOC");
        // The amounts are parameters and the rest are constants. :DATA stands in two places, the
        // confirmation date and the receipt date, and is assigned once by name.
        recebimento.SQL().SetText(
            "insert into RECEBIMENTOS (CARTEIRA, COBRADOR, CONFIRMADO, CONTA, DATA_CONFIRMACAO, DATAREC, DESCONTO, "
            "FORMA_PAGAMENTO, JUROREC, NUMDOC, NUMREC, PERC_COMISSAO, RESPONSAVEL, TAXA_CUSTODIA, TAXA_COBRANCA, "
            "VALOR_COMISSAO, VALORREC, TAXA_ADM, DIAS_CREDITO, REPASSAR_VALOR_COMISSAO, MULTAREC, PIX_SITUACAO, "
            "PIX_TXID, PIX_E2E, PIX_QRCODE) values (null, :COBRADOR, 1, 99999, :DATA, :DATA, :DESCONTO, 1, :JUROS, "
            ":NUMDOC, :NUMREC, 0, 1, 0, :TAXA, :COMISSAO, :VALOR, 0, 0, 1, :MULTA, 0, '', '', '')");
        receber.SQL().SetText(
            "update RECEBER set COBRADOR = null, TAXA_COBRANCA_ATUAL = 0, PERC_COMISSAO_ATUAL = 0 where NUMDOC = :NUMDOC");
        log.SQL().SetText("select ID_LOG from SP_GERALOG('RECEBER', 'A', :CHAVE, 1, null, null, null, null)");
    }
};

// Linhas fills this by position, so the order of the fields is part of its contract: swapping two
// of the Currency fields would still compile and would post the amounts in the wrong columns.
struct TLinha {
    std::string NumDoc;
    Currency Multa, Juros, Desconto, Taxa, Comissao, Recebido;
    int Cobrador = 0;
};

// Copies the amounts the module has computed for its selection, so the plain posting writes the
// same figures without computing them. The walk leaves cdsSelecao at its end.
std::vector<TLinha> Linhas(TDMQuitacaoReceber& dm) {
    std::vector<TLinha> v;
    db::TDataSet& s = dm.cdsSelecao;
    for (s.First(); !s.Eof(); s.Next())
        v.push_back({s.FieldByName("NUMDOC")->AsString(), s.FieldByName("VALOR_MULTA")->AsCurrency(),
                     s.FieldByName("JUROS")->AsCurrency(), s.FieldByName("DESCONTO")->AsCurrency(),
                     s.FieldByName("TAXA_COBRANCA")->AsCurrency(), s.FieldByName("VALOR_COMISSAO")->AsCurrency(),
                     s.FieldByName("VALOR_RECEBIDO")->AsCurrency(), s.FieldByName("COBRADOR")->AsInteger()});
    return v;
}

// Loading the module and adding the titles stay outside Medir, so only Executar is timed.
bench::TTempo PostarPeloModulo(int devedor) {
    auto dm = Modulo();
    dm->AdicionarTitulos(0, Filtro(devedor));
    return bench::Medir([&] { dm->Executar(1, 99999, 1, "", false, false); });
}

// The selection is built with the module here too, outside the timed part, and then reduced to
// plain rows. What is timed is five statements per title, 5,000 for 1,000 titles, between one
// start and one commit.
bench::TTempo PostarPorConsultas(TPostagem& p, int devedor) {
    auto dm = Modulo();
    dm->AdicionarTitulos(0, Filtro(devedor));
    const std::vector<TLinha> linhas = Linhas(*dm);
    return bench::Medir([&] {
        p.tr.StartTransaction();
        for (const TLinha& l : linhas) {
            p.titulo.ParamByName("NUMDOC")->SetAsString(l.NumDoc);
            p.titulo.ExecQuery();
            // A title that cannot be read ends the process, since a round that skipped work would
            // give a false ratio.
            if (p.titulo.Eof()) std::abort();
            p.titulo.Close();
            p.numero.ParamByName("NUMDOC")->SetAsString(l.NumDoc);
            p.numero.ExecQuery();
            // MAX over no receipts is null, and std::max makes 1 the lowest number given. A title
            // with receipts 1 and 2 gets 3.
            const int numrec = std::max(1, p.numero.Fields(0)->AsInteger());
            p.numero.Close();
            TIBSQL& r = p.recebimento;
            r.ParamByName("COBRADOR")->SetAsInteger(l.Cobrador);
            r.ParamByName("DATA")->SetAsDate(kData);
            r.ParamByName("DESCONTO")->SetAsCurrency(l.Desconto);
            r.ParamByName("JUROS")->SetAsCurrency(l.Juros);
            r.ParamByName("NUMDOC")->SetAsString(l.NumDoc);
            r.ParamByName("NUMREC")->SetAsInteger(numrec);
            r.ParamByName("TAXA")->SetAsCurrency(l.Taxa);
            r.ParamByName("COMISSAO")->SetAsCurrency(l.Comissao);
            r.ParamByName("VALOR")->SetAsCurrency(l.Recebido);
            r.ParamByName("MULTA")->SetAsCurrency(l.Multa);
            r.ExecQuery();
            p.receber.ParamByName("NUMDOC")->SetAsString(l.NumDoc);
            p.receber.ExecQuery();
            p.log.ParamByName("CHAVE")->SetAsString(l.NumDoc);
            p.log.ExecQuery();
            // This statement is a select, so it is closed before the next title runs it again.
            p.log.Close();
        }
        p.tr.Commit();
    });
}

void BM_Postar1000LadoALado(benchmark::State& state) {
    // Built once, outside the rounds, so setting the statements' texts is not part of the measured
    // time.
    TPostagem plano(Base());
    int rodada = 0;
    for (auto _ : state) {
        std::vector<int> modulo, consultas;
        for (int r = 0; r < kRodadas; ++r) {
            // Posting changes the titles, so no debtor serves twice. In the first pass round 2
            // uses 10002 for the module and 20002 for the statements. The series leave room for
            // 100 rounds a pass, and the other benchmark takes 30000 and 40000 in the same
            // database.
            modulo.push_back(10000 + rodada * 100 + r);
            consultas.push_back(20000 + rodada * 100 + r);
            Titulos(modulo.back(), 1000);
            Titulos(consultas.back(), 1000);
        }
        bench::LadoALado(
            state, kRodadas, "modulo", [&](int r) { return PostarPeloModulo(modulo[static_cast<size_t>(r)]); },
            "consultas", [&](int r) { return PostarPorConsultas(plano, consultas[static_cast<size_t>(r)]); });
        ++rodada;
    }
}

// ---- Adding by filter -----------------------------------------------------------------------

bench::TTempo AdicionarPeloModulo(int devedor) {
    auto dm = Modulo();
    return bench::Medir([&] { dm->AdicionarTitulos(0, Filtro(devedor)); });
}

bench::TTempo AdicionarPorConsultas(int devedor) {
    TIBTransaction tr;
    tr.SetDefaultDatabase(&Base());
    TIBSQL filtro(&Base(), &tr), titulo(&Base(), &tr);
    // The module's own select, taken from a temporary instance, and below it the module's own
    // title query: both ways run the same SQL, and the comparison is about what surrounds it.
    filtro.SQL().SetText(Modulo()->GetSQLSelecao());
    titulo.SQL().SetText(TDMQuitacaoReceber::GetSQLTitulo());
    // Declared outside the timed function, so filling it counts and releasing it does not.
    std::vector<TEncargosReceber> linhas;
    return bench::Medir([&] {
        tr.StartTransaction();
        // The debtor is the one criterion given a real value, as in Filtro. The other parameters
        // get zero or an empty text.
        filtro.ParamByName("CLIENTE")->SetAsInteger(devedor);
        for (const char* p : {"VENCIMENTO_INICIAL", "VENCIMENTO_FINAL", "EMISSAO_INICIAL", "EMISSAO_FINAL"})
            filtro.ParamByName(p)->SetAsDateTime(0);
        for (const char* p : {"FORMAPAGTO", "NUMERO", "LOTE", "temCIDADE", "temNUMERO_AUTORIZACAO"})
            filtro.ParamByName(p)->SetAsInteger(0);
        filtro.ParamByName("CIDADE")->SetAsString("");
        filtro.ParamByName("NUMERO_AUTORIZACAO")->SetAsString("");
        std::vector<std::string> numeros;
        // The numbers are read to the end and the select closed before the first title is read:
        // one select, then 10,000 single reads for 10,000 titles.
        for (filtro.ExecQuery(); !filtro.Eof(); filtro.Next()) numeros.push_back(filtro.Fields(0)->AsString());
        filtro.Close();
        for (const std::string& n : numeros) {
            titulo.ParamByName("NUMDOC")->SetAsString(n);
            titulo.ExecQuery();
            // Reads from the row titulo stands on, so it may be called only between ExecQuery and
            // Close.
            auto m = [&](const char* c) { return titulo.FieldByName(c)->AsCurrency(); };
            TTituloReceber t;
            t.Carencia = titulo.FieldByName("CARENCIA")->AsInteger();
            t.Valor = m("VALOR");
            t.ValorMulta = m("VALOR_MULTA");
            t.Juros = m("JUROS");
            t.Desconto = m("DESCONTO");
            t.TaxaCobranca = m("TAXA_COBRANCA");
            t.ValorComissao = m("VALOR_COMISSAO");
            t.ValorRec = m("VALORREC");
            t.Vencimento = titulo.FieldByName("DATAVENCTO")->AsDateTime();
            t.TaxaMulta = titulo.FieldByName("TAXAMULTA")->AsFloat();
            t.TaxaJuros = titulo.FieldByName("TAXAJUROS")->AsFloat();
            // The commission percentage and the collection rate are not fields of t, so they go as
            // arguments, still read from the open row.
            linhas.push_back(CalcularEncargos(t, kData, false, true, titulo.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat(),
                                              m("TAXA_COBRANCA_ATUAL")));
            titulo.Close();
        }
        tr.Commit();
    });
}

void BM_Adicionar10000LadoALado(benchmark::State& state) {
    int rodada = 0;
    for (auto _ : state) {
        std::vector<int> modulo, consultas;
        for (int r = 0; r < kRodadas; ++r) {
            modulo.push_back(30000 + rodada * 100 + r);
            consultas.push_back(40000 + rodada * 100 + r);
            Titulos(modulo.back(), 10000);
            Titulos(consultas.back(), 10000);
        }
        bench::LadoALado(
            state, kRodadas, "modulo", [&](int r) { return AdicionarPeloModulo(modulo[static_cast<size_t>(r)]); },
            "consultas", [&](int r) { return AdicionarPorConsultas(consultas[static_cast<size_t>(r)]); });
        ++rodada;
    }
}

}  // namespace

// One iteration, because the rounds are repeated inside it. The time the library itself reports
// also covers creating the titles, which happens within the state loop.
BENCHMARK(BM_Postar1000LadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Adicionar10000LadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
