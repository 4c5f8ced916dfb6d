// The people register with every role: scrolling 1,000 people (each scroll
// reopening the person's role and detail sets) against one prepared query
// per table doing the same reads; and saving 200 new people with their
// address and client row against plain inserts of the same rows, one
// committed transaction per person in both.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/Usuario.h"
#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "schema/Esquema.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

const int kPessoas = bench::Tamanho(1000);
const int kNovas = bench::Tamanho(200);

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_contatos.fdb");
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    // Every person a client with an address; every third also a supplier,
    // every fifth an employee, every seventh a carrier with a vehicle.
    q.SQL().SetText(
        "execute block (N integer = :N) as declare I integer = 1; declare K integer; declare C integer; begin"
        " update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (1, 'VAREJO') matching (CODIGO);"
        " select first 1 CODIGO from CIDADES where IBGE = 3550308 into :C;"
        " while (I <= N) do begin"
        "  K = 100000 + I;"
        "  insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE)"
        "   values (:K, 0, 'Rua ' || :I, mod(:I, 900), 'Centro', '01.001-000', :C);"
        "  insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, ENDERECO, TELEFONE, SITUACAO)"
        "   values (:K, 'F', 'PESSOA ' || lpad(:I, 6, '0'), '', :K, '1133334444', 0);"
        "  insert into PESSOA_ENDERECO (PESSOA_CODIGO, ENDERECO_ID, ORDEM) values (:K, :K, 1);"
        "  insert into CLIENTES (CODIGO, SITUACAO, CLASSE, LIMITE, NCONTAREC) values (:K, 'P', 1, 100, 'N');"
        "  if (mod(:I, 3) = 0) then insert into FORNECEDORES (CODIGO) values (:K);"
        "  if (mod(:I, 5) = 0) then insert into FUNCIONARIOS (CODIGO, MATRICULA, USUARIO) values (:K, :K, 'N');"
        "  if (mod(:I, 7) = 0) then begin"
        "   insert into TRANSPORTADORES (CODIGO, ROTA) values (:K, 'ROTA');"
        "   insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA) values (:K, :K, 'ABC' || lpad(:I, 4, '0'));"
        "  end"
        "  I = I + 1; end end");
    q.ParamByName("N")->SetAsInteger(kPessoas);
    q.ExecQuery();
    tr.Commit();
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    return bd;
}

TDMContatos& Contatos() {
    static TDMContatos* dm = [] {
        auto* d = ui::New<TDMContatos>(nullptr, &Base());
        return d;
    }();
    return *dm;
}

void BM_RolarRegistro(benchmark::State& state) {
    TDMContatos& dm = Contatos();
    for (auto _ : state) {
        dm.Localizar("CODIGO", "0", 1);   // every person
        int n = 0;
        size_t texto = 0;
        for (dm.TabelaPrincipal.First(); !dm.TabelaPrincipal.Eof(); dm.TabelaPrincipal.Next()) {
            texto += dm.dstClientes.FieldByName("SITUACAO")->AsString().size();
            texto += dm.dstPessoaEndereco.FieldByName("LOGRADOURO")->AsString().size();
            ++n;
        }
        benchmark::DoNotOptimize(texto);
        if (n != kPessoas) state.SkipWithError("rows");
    }
}
BENCHMARK(BM_RolarRegistro)->Unit(benchmark::kMillisecond);

// The same reads as plain prepared statements: the register row, then per
// person one query for each of the sets a scroll reopens.
void BM_ConsultasPreparadas(benchmark::State& state) {
    TIBDatabase& bd = Base();
    Contatos();
    const std::string principal = Contatos().GetSQLPrincipal();
    const char* detalhes[] = {
        "select * from CLIENTES where CODIGO = :C",
        "select * from AUTORIZADOS where CLIENTE = :C",
        "select * from CONTASEMIT where CPFCNPJ = (select CPF_CNPJ from PESSOAS where CODIGO = :C)",
        "select * from PESSOA_CHAVE_PIX where CODIGO = :C",
        "select * from FORNECEDORES where CODIGO = :C",
        "select * from COOPERADOS where CODIGO = :C",
        "select * from TRANSPORTADORES where CODIGO = :C",
        "select * from TRANSPORTADORES_VEICULOS where CODIGO = :C",
        "select * from TRANSPORTADORES_MOTORISTAS where CODIGO = :C",
        "select * from CONVENIO where CODIGO = :C",
        "select * from CONVENIO_TAXA where CODIGO = :C",
        "select * from FUNCIONARIOS where CODIGO = :C",
        "select * from FUNCIONARIO_GRUPO where FUNCIONARIO = :C",
        "select * from IMOVEL where ID = (select IMOVEL_ID from CLIENTES where CODIGO = :C)",
        "select * from CLIENTE_ANATOMIA where CODIGO = :C",
        "select * from PESSOAS_FOTOS where CODIGO = :C",
        "select * from IMAGEM where ID in (select IMAGEM_ID from PESSOAS_FOTOS where CODIGO = :C)",
        "select * from PESSOA_ENDERECO PEN join ENDERECOS EN on EN.ID = PEN.ENDERECO_ID where PEN.PESSOA_CODIGO = :C",
        "select * from ENDERECOS EN join PESSOA_ENDERECO PEN on PEN.ENDERECO_ID = EN.ID where PEN.PESSOA_CODIGO = :C",
        "select VALOR from CONFIGURACAO where NOME = 'pessoas.emails_adicionais.' || :C",
    };
    TIBTransaction tr(&bd);
    tr.StartTransaction();
    TIBSQL lista(&bd, &tr);
    lista.SQL().SetText(principal + "\nwhere PE.CODIGO <> 0");
    std::vector<std::unique_ptr<TIBSQL>> qs;
    for (const char* s : detalhes) {
        qs.push_back(std::make_unique<TIBSQL>(&bd, &tr));
        qs.back()->SQL().SetText(s);
        qs.back()->Prepare();
    }
    for (auto _ : state) {
        int n = 0;
        size_t texto = 0;
        lista.ExecQuery();
        for (; !lista.Eof(); lista.Next()) {
            const int codigo = lista.Fields(0)->AsInteger();
            for (auto& q : qs) {
                q->ParamByName("C")->SetAsInteger(codigo);
                q->ExecQuery();
                for (; !q->Eof(); q->Next())
                    for (int i = 0; i < q->FieldCount(); ++i) texto += q->Fields(i)->AsString().size();
                q->Close();
            }
            ++n;
        }
        lista.Close();
        benchmark::DoNotOptimize(texto);
        if (n != kPessoas) state.SkipWithError("rows");
    }
    tr.Commit();
}
BENCHMARK(BM_ConsultasPreparadas)->Unit(benchmark::kMillisecond);

// The 200 new people through the register, as a user types them.
void GravarPeloModulo(benchmark::State& state, int cidade) {
    TDMContatos& dm = Contatos();
    for (int i = 0; i < kNovas; ++i) {
        dm.Novo();
        dm.TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("NOVA " + std::to_string(i));
        dm.dstPessoaEndereco.FieldByName("LOGRADOURO")->SetAsString("RUA NOVA");
        dm.dstPessoaEndereco.FieldByName("CEP")->SetAsString("01.001-000");
        dm.dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(cidade);
        dm.dstClientes.FieldByName("CLASSE")->SetAsInteger(1);
        if (!dm.Gravar()) state.SkipWithError("save");
    }
}

void BM_GravarNovasPessoas(benchmark::State& state) {
    Contatos();
    const int cidade = CodigoCidade("São Paulo", "SP", &Base());
    for (auto _ : state) GravarPeloModulo(state, cidade);
}
BENCHMARK(BM_GravarNovasPessoas)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows written by plain statements: the address, the person, the
// link, the client row, its change-log row and the two settings a save
// keeps, one committed transaction per person.
// The statements of the plain side, prepared when first run and kept.
struct TInsercoes {
    explicit TInsercoes(TIBDatabase& bd);
    void Gravar(int cidade);
    TIBTransaction tr;
    std::vector<std::unique_ptr<TIBSQL>> qs;
    TIBSQL gen;
};

TInsercoes::TInsercoes(TIBDatabase& bd) : tr(&bd), gen(&bd, &tr) {
    const char* comandos[] = {
        "insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, CEP, CIDADE) values (:ID, 0, 'RUA NOVA', '', "
        "'01.001-000', :CIDADE)",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, ENDERECO, SITUACAO, DATA_CADASTRO, "
        "PAIS_NASCIMENTO, TIPO_IE) values (:C, 'M', 'NOVA', :ID, 0, current_date, 1058, 1)",
        "insert into PESSOA_ENDERECO (PESSOA_CODIGO, ENDERECO_ID, ORDEM) values (:C, :ID, 1)",
        "insert into CLIENTES (CODIGO, SITUACAO, CLASSE, LIMITE, NCONTAREC, TIPORESID, PERMITIR_OS, EXPORTAR) "
        "values (:C, 'P', 1, 0, 'N', 'P', 1, 'S')",
        "insert into LOG_TABELAS (ID, TABELA, CHAVE, TIPO, DATAHORA, USUARIO) values (gen_id(GEN_LOGTABELAS, 1), "
        "'PESSOAS', :C, 'I', current_timestamp, 1)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pessoas.emails_adicionais.' || :C, 4, '') "
        "matching (NOME)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('clientes.pedido_grafico.' || :C, 4, '') "
        "matching (NOME)",
    };
    for (const char* s : comandos) {
        qs.push_back(std::make_unique<TIBSQL>(&bd, &tr));
        qs.back()->SQL().SetText(s);
    }
    gen.SQL().SetText("select gen_id(GEN_PESSOAS_CODIGO, 1), gen_id(GEN_ENDERECOS_ID, 1) from RDB$DATABASE");
}

void TInsercoes::Gravar(int cidade) {
    for (int i = 0; i < kNovas; ++i) {
        tr.StartTransaction();
        gen.ExecQuery();
        const int c = gen.Fields(0)->AsInteger() + 500000, id = gen.Fields(1)->AsInteger() + 500000;
        gen.Close();
        for (size_t k = 0; k < qs.size(); ++k) {
            TIBSQL& q = *qs[k];
            if (k == 0) q.ParamByName("CIDADE")->SetAsInteger(cidade);
            if (k <= 2) q.ParamByName("ID")->SetAsInteger(id);
            if (k != 0) q.ParamByName("C")->SetAsInteger(c);
            q.ExecQuery();
            q.Close();
        }
        tr.Commit();
    }
}

void BM_InsercoesSimples(benchmark::State& state) {
    TIBDatabase& bd = Base();
    const int cidade = CodigoCidade("São Paulo", "SP", &bd);
    TInsercoes s(bd);
    for (auto _ : state) s.Gravar(cidade);
}
BENCHMARK(BM_InsercoesSimples)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both ways in rounds, taking turns at going first: the 200 people through
// the register against the plain inserts (medians of the rounds' times and
// of their ratios).
void BM_GravarLadoALado(benchmark::State& state) {
    TIBDatabase& bd = Base();
    Contatos();
    const int cidade = CodigoCidade("São Paulo", "SP", &bd);
    TInsercoes s(bd);
    // One round of each first: what is prepared once is not measured.
    GravarPeloModulo(state, cidade);
    s.Gravar(cidade);
    for (auto _ : state)
        bench::LadoALado(
            state, 7, "modulo", [&](int) { return bench::Medir([&] { GravarPeloModulo(state, cidade); }); },
            "direto", [&](int) { return bench::Medir([&] { s.Gravar(cidade); }); });
}
BENCHMARK(BM_GravarLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
