// Issuing: a stored note of 50 items opened in the issuing module (the note,
// its items and every child data set), built into an NF-e, signed and
// validated against the official schema, against the plain path of the same
// document model already in memory: written, signed and validated alone.
// Goal: the module within 1.3 times the plain path's time. The third benchmark
// runs both paths in turn in each iteration and gives their ratio (wall and
// CPU), which a loaded machine disturbs much less than two runs apart.
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/NotasTeste.h"
#include "common/Parametro.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kItens = bench::Tamanho(50);
constexpr int kVenda = 9601;

struct TAmbiente {
    db::TIBDatabase bd;
    int nota = 0;
    TAmbiente() {
        bench::AbrirBaseBench(bd, "bench_emissao.fdb");
        teste::PrepararCadastrosNotas(bd);
        std::vector<teste::TItemVendaTeste> itens;
        for (int i = 0; i < kItens; ++i) itens.push_back({i % 2 ? "NF2" : "NF1", "UN", 1, 1 + i % 5, "12.5"});
        teste::VendaTeste(bd, kVenda, 9201, itens);
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "EMPRESA DEMONSTRACAO:11222333000181";
        const auto cert = xml::teste::GerarCertificadoTeste(o);
        const std::string pasta = db::test::TempFolder();
        rtl::WriteFileBytes(pasta + "/certificado.pfx", cert.Pkcs12);
        teste::Executar(bd, {
            "update PARAMETROS set INSCEST = '110042490114', RAZAOSOCIAL = 'EMPRESA DEMONSTRACAO LTDA' where EMPRESA = 1",
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfe.path_schemas', 4, '" +
                std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30') matching (NOME)",
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfe.arquivos.salvar', 1, '0') matching (NOME)",
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfe.webservices.salvar', 1, '0') matching (NOME)",
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.origem_tributos', 0, '1') matching (NOME)",
        });
        TParametros par(&bd);
        par.SetArquivoCertificadoEstacao(pasta + "/certificado.pfx");
        par.SetSenhaCertificado(cert.Senha);
        TDMNotaFiscal dm(nullptr, &bd);
        TDadosAdicionais dados;
        TOpcoesNotaFiscal opcoes;
        nota = dm.GerarNotaFiscal("55", "1", 0, 0, "", {std::to_string(kVenda)}, 1, 1, 0, 1, 9, 0, rtl::Date(),
                                  rtl::Date(), dados, opcoes);
    }
};

TAmbiente& Ambiente() {
    static TAmbiente a;
    return a;
}

// The module path: open the stored note, build, sign, validate.
void BM_NotaArmazenada_AbrirConstruirAssinarValidar(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TDMNotasFiscais* dm = ui::New<TDMNotasFiscais>(nullptr, &a.bd);
    for (auto _ : state) {
        dm->Localizar("ID_NOTAFISCAL", std::to_string(a.nota));
        dm->GerarNFe();
        dm->NFE().NotasFiscais().Assinar(true);
        dm->NFE().NotasFiscais().Validar();
    }
    ui::Free(dm);
}
BENCHMARK(BM_NotaArmazenada_AbrirConstruirAssinarValidar)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(3.0));

// The same document model alone: written, signed and validated.
void BM_ModeloSozinho_EscreverAssinarValidar(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TDMNotasFiscais* dm = ui::New<TDMNotasFiscais>(nullptr, &a.bd);
    dm->Localizar("ID_NOTAFISCAL", std::to_string(a.nota));
    dm->GerarNFe();
    NotaFiscal& n = dm->NFE().NotasFiscais()[0];
    for (auto _ : state) {
        // As the stored path's note, unsigned: signed the same way.
        n.NFe().signature = TSignature();
        n.GerarXML();
        dm->NFE().NotasFiscais().Assinar(true);
        dm->NFE().NotasFiscais().Validar();
    }
    ui::Free(dm);
}
BENCHMARK(BM_ModeloSozinho_EscreverAssinarValidar)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(3.0));

// Both paths in turn, on two modules: the ratio of their times.
void BM_Razao_ArmazenadaSobreModelo(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TDMNotasFiscais* dm = ui::New<TDMNotasFiscais>(nullptr, &a.bd);
    TDMNotasFiscais* dmModelo = ui::New<TDMNotasFiscais>(nullptr, &a.bd);
    dmModelo->Localizar("ID_NOTAFISCAL", std::to_string(a.nota));
    dmModelo->GerarNFe();
    NotaFiscal& n = dmModelo->NFE().NotasFiscais()[0];
    using Relogio = std::chrono::steady_clock;
    auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double armazenada = 0, modelo = 0, cpuArmazenada = 0, cpuModelo = 0, abrir = 0, construir = 0;
    double validarArmazenada = 0, validarModelo = 0;
    auto segundos = [](Relogio::time_point a, Relogio::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    for (auto _ : state) {
        const Relogio::time_point t0 = Relogio::now();
        const double c0 = cpu();
        dm->Localizar("ID_NOTAFISCAL", std::to_string(a.nota));
        const Relogio::time_point ta = Relogio::now();
        dm->GerarNFe();
        const Relogio::time_point tc = Relogio::now();
        abrir += segundos(t0, ta);
        construir += segundos(ta, tc);
        dm->NFE().NotasFiscais().Assinar(true);
        const Relogio::time_point tv = Relogio::now();
        dm->NFE().NotasFiscais().Validar();
        const Relogio::time_point t1 = Relogio::now();
        validarArmazenada += segundos(tv, t1);
        const double c1 = cpu();
        n.NFe().signature = TSignature();
        n.GerarXML();
        dmModelo->NFE().NotasFiscais().Assinar(true);
        const Relogio::time_point tvm = Relogio::now();
        dmModelo->NFE().NotasFiscais().Validar();
        const Relogio::time_point t2 = Relogio::now();
        validarModelo += segundos(tvm, t2);
        const double c2 = cpu();
        armazenada += segundos(t0, t1);
        modelo += segundos(t1, t2);
        cpuArmazenada += c1 - c0;
        cpuModelo += c2 - c1;
    }
    const double iteracoes = static_cast<double>(state.iterations());
    state.counters["armazenada_ms"] = armazenada * 1000 / iteracoes;
    state.counters["modelo_ms"] = modelo * 1000 / iteracoes;
    // The stored path's own parts: the note opened, and built into the model.
    state.counters["abrir_ms"] = abrir * 1000 / iteracoes;
    state.counters["construir_ms"] = construir * 1000 / iteracoes;
    // The schema validation, the same work on both sides, apart: the ratio
    // without it shows what a cheaper validation leaves.
    state.counters["validar_ms"] = (validarArmazenada + validarModelo) * 500 / iteracoes;
    state.counters["razao_sem_validar"] = (armazenada - validarArmazenada) / (modelo - validarModelo);
    state.counters["razao"] = armazenada / modelo;
    state.counters["razao_cpu"] = cpuArmazenada / cpuModelo;
    ui::Free(dmModelo);
    ui::Free(dm);
}
BENCHMARK(BM_Razao_ArmazenadaSobreModelo)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(3.0));

// The instructions of each path, for a count that the machine's load does
// not move: after a first round, rounds of one path (0 the stored note, 1
// the model alone) in a function of their own, which a counter takes alone:
//   valgrind --tool=callgrind --toggle-collect='*RodadasContadas*'
//   bench_emissao --benchmark_filter=InstrucoesPorNota/0
// (the count over the 20 rounds of the counter's "Collected" line).
__attribute__((noinline)) void RodadasContadas(const std::function<void()>& Rodada, int Rodadas) {
    for (int i = 0; i < Rodadas; ++i) Rodada();
}

void BM_InstrucoesPorNota(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TDMNotasFiscais* dm = ui::New<TDMNotasFiscais>(nullptr, &a.bd);
    dm->Localizar("ID_NOTAFISCAL", std::to_string(a.nota));
    dm->GerarNFe();
    const std::function<void()> armazenada = [&] {
        dm->Localizar("ID_NOTAFISCAL", std::to_string(a.nota));
        dm->GerarNFe();
        dm->NFE().NotasFiscais().Assinar(true);
        dm->NFE().NotasFiscais().Validar();
    };
    const std::function<void()> modelo = [&] {
        NotaFiscal& n = dm->NFE().NotasFiscais()[0];
        n.NFe().signature = TSignature();
        n.GerarXML();
        dm->NFE().NotasFiscais().Assinar(true);
        dm->NFE().NotasFiscais().Validar();
    };
    const std::function<void()>& rodada = state.range(0) == 0 ? armazenada : modelo;
    for (auto _ : state) {
        rodada();
        RodadasContadas(rodada, 20);
    }
    ui::Free(dm);
}
BENCHMARK(BM_InstrucoesPorNota)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reads of the stored path alone, on the module's own transaction: the
// note's item select as the module runs it (0), the same rows with only
// their key column (1), and the note's header select (2). They show how
// much of the opening a narrower item select could save: the engine reads
// a row for about as long as it takes twenty of its columns.
// The next four run on the client library alone, each row fetched into
// its message and left there: the module's item select (3), the same
// columns with no expression (4: each stored column as it is), the key
// column alone (5), and the key with 75 constants (6). The first against 0
// is the data set's share of the opening; the first two apart are the
// expressions' share; the last against 5 is what the engine takes for each
// column of each row whatever it holds (a constant costs about as much as
// a stored column).
struct TLeituraCrua {
    Firebird::ThrowStatusWrapper st{Firebird::fb_get_master_interface()->getStatus()};
    Firebird::ITransaction* tra = nullptr;
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* meta = nullptr;
    std::vector<unsigned char> buf;
    TLeituraCrua(db::TIBDatabase& bd, db::TIBTransaction& tr, const std::string& sql) {
        tra = tr.Handle();
        stmt = bd.Handle()->prepare(&st, tra, 0, sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        meta = stmt->getOutputMetadata(&st);
        buf.resize(meta->getMessageLength(&st));
    }
    ~TLeituraCrua() {
        meta->release();
        stmt->free(&st);
        st.dispose();
    }
    TLeituraCrua(const TLeituraCrua&) = delete;
    TLeituraCrua& operator=(const TLeituraCrua&) = delete;
};

// A value put in the place of each parameter, for the client library's
// statement, which takes none by name.
std::string ComValores(std::string sql, int Nota, int Crt) {
    for (const auto& [nome, valor] : {std::pair<std::string, int>{":ID_NOTAFISCAL", Nota}, {":CRT_NOTA", Crt}})
        for (size_t p = sql.find(nome); p != std::string::npos; p = sql.find(nome))
            sql.replace(p, nome.size(), std::to_string(valor));
    return sql;
}

// The note's item select with each column read as it is stored: the empty
// text as it is, the CST as the item holds it.
std::string ColunasSemExpressoes(std::string sql) {
    const std::string nulo = "nullif(I.INFORMACOES_ADICIONAIS, '') INFORMACOES_ADICIONAIS";
    const size_t n = sql.find(nulo);
    if (n != std::string::npos) sql.replace(n, nulo.size(), "I.INFORMACOES_ADICIONAIS");
    const size_t cst = sql.find(", IIF(coalesce(cast(:CRT_NOTA"), fim = sql.find("\nfrom ITENS_NOTAFISCAL I");
    return sql.replace(cst, fim - cst, ", I.ICMS_CST CST_CSOSN");
}

int Ler(db::TIBQuery& q, int Nota) {
    q.Close();
    q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(Nota);
    q.Open();
    q.FetchAll();
    return q.RecordCount();
}

__attribute__((noinline)) int LerNota(db::TIBQuery& q, int Nota) { return Ler(q, Nota); }

__attribute__((noinline)) int LerNotaCrua(TLeituraCrua& l) {
    Firebird::IResultSet* rs = l.stmt->openCursor(&l.st, l.tra, nullptr, nullptr, l.meta, 0);
    int linhas = 0;
    while (rs->fetchNext(&l.st, l.buf.data()) == Firebird::IStatus::RESULT_OK) ++linhas;
    rs->close(&l.st);
    return linhas;
}

// For a count of instructions (over every call the benchmark made, the
// first of the reads through a data set apart, as it prepares):
//   valgrind --tool=callgrind --toggle-collect='*LerNota*'
//   bench_emissao --benchmark_filter=LeiturasDaNota/0 --benchmark_min_time=0.1
void BM_LeiturasDaNota(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TDMNotasFiscais* dm = ui::New<TDMNotasFiscais>(nullptr, &a.bd);
    dm->Localizar("ID_NOTAFISCAL", std::to_string(a.nota));
    const std::string itens = dm->TabelaDetalhe.SelectSQL().Text();
    const int crt = dm->TabelaPrincipal.FieldByName("CRT")->AsInteger();
    if (state.range(0) >= 3) {
        std::string sql = "select I.ITEM";
        if (state.range(0) == 6)
            for (int i = 0; i < 75; ++i) sql += ", 1 C" + std::to_string(i);
        sql += " from ITENS_NOTAFISCAL I where I.ID_NOTAFISCAL = :ID_NOTAFISCAL order by I.ITEM";
        if (state.range(0) == 3) sql = itens;
        if (state.range(0) == 4) sql = ColunasSemExpressoes(itens);
        sql = ComValores(sql, a.nota, crt);
        TLeituraCrua l(a.bd, dm->TRLocal, sql);
        int linhas = 0;
        for (auto _ : state) linhas = LerNotaCrua(l);
        state.counters["colunas"] = static_cast<double>(l.meta->getCount(&l.st));
        state.counters["linhas"] = linhas;
        ui::Free(dm);
        return;
    }
    db::TIBQuery q(nullptr);
    q.SetDatabase(&a.bd);
    q.SetTransaction(&dm->TRLocal);
    switch (state.range(0)) {
        case 0:
            q.SQL().SetText(itens);
            q.ParamByName("CRT_NOTA")->SetAsInteger(crt);
            break;
        case 1:
            q.SQL().SetText("select I.ITEM from ITENS_NOTAFISCAL I where I.ID_NOTAFISCAL = :ID_NOTAFISCAL order by I.ITEM");
            break;
        default: q.SQL().SetText(dm->GetSQLPrincipal() + "\nwhere ID_NOTAFISCAL = :ID_NOTAFISCAL");
    }
    Ler(q, a.nota);
    for (auto _ : state) LerNota(q, a.nota);
    state.counters["colunas"] = static_cast<double>(q.Fields().Count());
    state.counters["linhas"] = q.RecordCount();
    ui::Free(dm);
}
BENCHMARK(BM_LeiturasDaNota)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
