// The clients look-up as the filters and screens use it (internal mode),
// searching the 100,000 clients by name and reading every row found, and
// 10,000 city codes by name and state, each against a plain prepared query
// doing the same work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/Usuario.h"
#include "platform/db/IBQuery.h"
#include "bench/base_bench.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "registers/CidadesDados.h"
#include "registers/DadosClientes.h"
#include "schema/Esquema.h"
#include "schema/Municipios.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

const int kClientes = bench::Tamanho(100000);
const int kCidades = bench::Tamanho(10000);

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_pessoas.fdb");
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    // Every client in the company's city, at one address of its own.
    q.SQL().SetText(
        "execute block (N integer = :N) as declare I integer = 1; declare C integer; begin"
        " select first 1 CODIGO from CIDADES where IBGE = 3550308 into :C;"
        " while (I <= N) do begin"
        "  insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE)"
        "   values (100000 + :I, 0, 'Rua ' || :I, mod(:I, 900), 'Centro', '01.001-000', :C);"
        "  insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, ENDERECO, TELEFONE)"
        "   values (100000 + :I, 'F', 'CLIENTE ' || lpad(:I, 6, '0'), '', 100000 + :I, '1133334444');"
        "  insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (100000 + :I, 'P', 0);"
        "  I = I + 1; end end");
    q.ParamByName("N")->SetAsInteger(kClientes);
    q.ExecQuery();
    tr.Commit();
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    return bd;
}

TDMClientes& Clientes() {
    static TDMClientes* dm = [] {
        auto* d = ui::New<TDMClientes>(nullptr, &Base(), true);
        return d;
    }();
    return *dm;
}

template <class Abrir>
void lerClientes(benchmark::State& state, TDataSet& ds, Abrir&& abrir) {
    for (auto _ : state) {
        abrir();
        int64_t soma = 0;
        size_t texto = 0;
        TField* codigo = ds.FieldByName("CODIGO");
        TField* nome = ds.FieldByName("NOME_RAZAOSOCIAL");
        TField* cidade = ds.FieldByName("NOME_CIDADE");
        int n = 0;
        for (; !ds.Eof(); ds.Next(), ++n) {
            soma += codigo->AsInteger();
            texto += nome->AsString().size() + cidade->AsString().size();
        }
        if (n != kClientes) state.SkipWithError("clients missing");
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(texto);
        ds.Close();
    }
    state.SetItemsProcessed(state.iterations() * kClientes);
}

void BM_PesquisarClientesLookup(benchmark::State& state) {
    TDMClientes& dm = Clientes();
    lerClientes(state, dm.TabelaPrincipal, [&] { dm.Localizar("NOME_RAZAOSOCIAL", "CLIENTE", 2); });
}

void BM_PesquisarClientesConsulta(benchmark::State& state) {
    TIBDatabase& bd = Base();
    auto tr = test::RegisterTransaction(bd);
    TIBQuery q(&bd, tr.get());
    q.SQL().SetText(Clientes().GetSQLPrincipal() + "\nand (PE.NOME_RAZAOSOCIAL like :NOME)");
    lerClientes(state, q, [&] {
        q.ParamByName("NOME")->SetAsString("CLIENTE%");
        q.Open();
    });
    tr->Commit();
}

// Names and states of 10,000 municipalities, in the data file's order.
const std::vector<TMunicipio>& nomes() {
    static const std::vector<TMunicipio> v(Municipios().begin(), Municipios().begin() + kCidades / 2);
    return v;
}

void BM_CodigoCidade(benchmark::State& state) {
    TIBDatabase& bd = Base();
    for (auto _ : state) {
        int64_t soma = 0;
        for (int vez = 0; vez < 2; ++vez)
            for (const TMunicipio& m : nomes()) soma += CodigoCidade(m.Nome, m.UF, &bd);
        if (soma == 0) state.SkipWithError("no city found");
        benchmark::DoNotOptimize(soma);
    }
    state.SetItemsProcessed(state.iterations() * kCidades);
}

void BM_CodigoCidadeConsulta(benchmark::State& state) {
    TIBDatabase& bd = Base();
    auto tr = test::RegisterTransaction(bd);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText("select CODIGO from CIDADES where CIDADE = :CIDADE and UF = :UF");
    q.Prepare();
    for (auto _ : state) {
        int64_t soma = 0;
        for (int vez = 0; vez < 2; ++vez)
            for (const TMunicipio& m : nomes()) {
                q.ParamByName("CIDADE")->SetAsString(m.Nome);
                q.ParamByName("UF")->SetAsString(m.UF);
                q.ExecQuery();
                soma += q.Eof() ? 0 : q.Fields(0)->AsInteger();
                q.Close();
            }
        if (soma == 0) state.SkipWithError("no city found");
        benchmark::DoNotOptimize(soma);
    }
    state.SetItemsProcessed(state.iterations() * kCidades);
    tr->Commit();
}

BENCHMARK(BM_PesquisarClientesLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisarClientesConsulta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodigoCidade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodigoCidadeConsulta)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
