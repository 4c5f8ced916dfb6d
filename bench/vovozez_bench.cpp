// Billing 1,000 ore lots (the purchase, its item and instalment, the payable,
// two audit rows, the price update and the lot's purchase number, in the
// commits billing makes) against the same rows and commits written with
// statements prepared once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ore/ConfiguracaoBD.h"
#include "ore/EntradaVovozezDados.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "schema/Esquema.h"
#include "bench/tamanho.h"

using namespace quarv;
using namespace quarv::vovozez;

namespace {

// Serves both as the number of rows NovosLotes inserts and as the number of lots each pass bills.
// The two must agree, since every lot billed is expected to have its row in ENTRADA under the same
// ID.
const int kLotes = bench::Tamanho(1000);

// Runs one statement in a transaction of its own and commits it before returning, so connections
// and transactions opened later see its effect. Suited to set-up work, not to the timed loops.
void Sql(db::TIBDatabase& bd, const std::string& sql) {
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL q(&bd, &tr);
    q.SQL().SetText(sql);
    q.ExecQuery();
    q.Close();
    tr.Commit();
}

// Builds both databases on the first call and hands back the same data module afterwards, so the
// two benchmarks share one set of tables. The order matters: the environment is set before
// ArquivoIniVovozez is asked for its path, and the ini file is written out before TDMDados is
// constructed. The module is never deleted and lives until the process ends.
TDMDados& Dados() {
    static TDMDados* dm = [] {
        db::test::CleanupTempFolderAtExit();
        const std::string raiz = db::test::TempFolder();
        for (const char* v : {"QUARV_PROGRAM_DIR", "QUARV_USER_DIR", "QUARV_MACHINE_DIR", "QUARV_USER_DATA_DIR"})
            ::setenv(v, raiz.c_str(), 1);
        TOpcoesBaseDados o;
        // The same options go to both databases, so the two benchmarks are measured under one
        // setting.
        o.GravacaoForcada = false;
        CriarBaseDados(raiz + "/QUARV.FDB", o);
        CriarBaseVovozez(raiz + "/VOVOZEZ.FDB", o);
        rtl::ForceDirectories(rtl::ExtractFilePath(ArquivoIniVovozez()));
        rtl::TIniFile ini(ArquivoIniVovozez());
        ini.WriteInteger(SecaoVovozez, "db_ProtocoloFirebird", 0);
        ini.WriteString(SecaoVovozez, "CaminhoBD", raiz + "/VOVOZEZ.FDB");
        ini.WriteInteger(SecaoConfiguracoesQuarv, "db_Protocolo", 0);
        ini.WriteString(SecaoConfiguracoesQuarv, "CaminhoBD", raiz + "/QUARV.FDB");
        ini.UpdateFile();
        auto* d = new TDMDados(nullptr);
        // Rows that others name come first: person 501 before supplier 501, unit KG and section 1
        // before product CAS. The codes 501 and CAS are repeated in NovosLotes, Lote and the
        // prepared statements, so a change here must be made there too.
        for (const char* s : {
                 "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values (501, 'F', 'JOSE', 0)",
                 "insert into FORNECEDORES (CODIGO) values (501)",
                 "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('KG', 'QUILOGRAMA', 1)",
                 "insert into SECOES (CODIGO, DESCRICAO) values (1, 'MINERIO')",
                 "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, CEFEM, NCM) "
                 "values ('CAS', 'CASSITERITA', 1, 'KG', 1, 501, 2, '26090000')",
                 "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'S' where EMPRESA = 1"})
            Sql(d->bdQuarv, s);
        return d;
    }();
    return *dm;
}

// The lots, valued, as billing saves them (situation 2, no purchase yet).
void NovosLotes(int base) {
    // Emptying the table first keeps it at kLotes rows in every pass. Only ENTRADA is cleared; the
    // purchases of earlier passes stay in the other database.
    Sql(Dados().bdDados, "delete from ENTRADA");
    // The loop runs on the server, so the rows cost one statement instead of one each. Here :i is
    // the block's own variable. With kLotes and base both 1000, the IDs run from 1000 to 1999 and
    // the lot numbers from 0 to 999.
    Sql(Dados().bdDados,
        "execute block as declare i integer = 0; begin while (i < " + std::to_string(kLotes) +
            ") do begin insert into ENTRADA (ID, NUMERO_LOTE, SITUACAO, DATA, DATA_FATURAMENTO, COOPERADO, PRODUTO, "
            "PESO_UMIDO, VALOR_LOTE, VALOR_RETENCAO) values (" + std::to_string(base) + " + :i, :i, 2, current_date, "
            "current_date, 501, 'CAS', 1000, 44294.70, 885.89); i = i + 1; end end");
}

// Repeats in memory the row NovosLotes inserted for this lot, so the values here and there must be
// kept equal. The retention is 2 percent of the lot: 44294.70 * 0.02 = 885.894, held as 885.89.
TLote Lote(int id, int numero) {
    TLote l;
    l.ID = id;
    l.NumeroLote = numero;
    l.Situacao = slFaturado;
    l.Data = rtl::Date();
    l.DataFaturamento = rtl::Date();
    l.Cooperado = 501;
    l.Produto = "CAS";
    l.PesoUmido = 1000;
    l.ValorLote = rtl::Currency::FromDouble(44294.70);
    l.ValorRetencao = rtl::Currency::FromDouble(885.89);
    l.PercRetencao = 2;
    return l;
}

// Shared by both benchmarks and raised by kLotes before each refill, so no lot ID is used twice in
// a process. With 1000 lots, three passes take bases 1000, 2000 and 3000, and the next benchmark
// goes on from 4000.
int base = 0;

void BM_Faturamento(benchmark::State& state) {
    TDMDados& d = Dados();
    for (auto _ : state) {
        state.PauseTiming();
        base += kLotes;
        NovosLotes(base);
        // One module bills the whole batch. It is built while the clock is stopped, but destroyed
        // at the end of the pass with the clock running.
        TDMEntradaVovozez dm(d.bdDados, d.bdQuarv);
        state.ResumeTiming();
        for (int i = 0; i < kLotes; ++i) {
            // GerarCompra takes no arguments, so the lot has to be placed in the module before
            // each call.
            dm.Lote = Lote(base + i, i);
            dm.GerarCompra();
        }
    }
}

// The same rows and commits through statements prepared once.
void BM_InstrucoesPreparadas(benchmark::State& state) {
    TDMDados& d = Dados();
    for (auto _ : state) {
        state.PauseTiming();
        base += kLotes;
        NovosLotes(base);
        // One transaction for each database. They are declared before the statements that point to
        // them, and so are destroyed after them.
        db::TIBTransaction tr(&d.bdQuarv), trDados(&d.bdDados);
        auto nova = [](db::TIBDatabase& bd, db::TIBTransaction& t, const char* sql) {
            auto q = std::make_unique<db::TIBSQL>(&bd, &t);
            q->SQL().SetText(sql);
            return q;
        };
        // Draws the purchase number and the payable's ID in one round trip; RDB$DATABASE has a
        // single row, so each run advances each generator by one.
        auto gen = nova(d.bdQuarv, tr, "select gen_id(GEN_COMPRA_NUMPEDIDO, 1), gen_id(GEN_PAGAR_ID, 1) from RDB$DATABASE");
        auto compra = nova(d.bdQuarv, tr,
                           "insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_DEVOLUCAO, DATAPEDIDO, DATAENTRADA, DATAFATURA, "
                           "FORNECEDOR, TIPO_NOTA_FISCAL, NUMCTRLFORN, SUBTOTAL, TOTAL_NOTA, MODULO_ORIGEM, "
                           "LANCAMENTO_ORIGEM) values (:N, 'CP', 1, :D, :D, :D, 501, 0, :L, :V, :V, 'VOVOZEZ', :O)");
        auto item = nova(d.bdQuarv, tr,
                         "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, NCM, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                         "VALORTOTAL, TIPO, CEFEM_RETIDO, CST_ICMS) values (:N, 1, 'CAS', '26090000', 1000, 'KG', 1, "
                         ":U, :V, 'CP', 2, '051')");
        auto parcela = nova(d.bdQuarv, tr,
                            "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, DATAVENCTO, VALOR, VALOR_RETENCAO, "
                            "FORMA_PAGAMENTO, CONVENIO, DESPESA) values (:N, 1, 1, :D, :V, :R, 5, 501, 'COMPRAS')");
        auto pagar = nova(d.bdQuarv, tr,
                          "insert into PAGAR (ID, EMPRESA, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DESPESA, HISTORICO, "
                          "FORNECEDOR, NOME_CREDOR, DATAVENCTO, VALOR, EXCLUIR, COMPRA, PARCELA) values (:I, 1, :DOC, "
                          ":D, :D, 'COMPRAS', :H, 501, 'JOSE', :D, :V, '', :N, 1)");
        // Serves both audit rows, with the table name as a parameter; the server draws the ID
        // inside the insert.
        auto log = nova(d.bdQuarv, tr,
                        "insert into LOG_TABELAS (TABELA, CHAVE, ID, TIPO, DATAHORA, USUARIO, TERMINAL) values (:T, :C, "
                        "gen_id(GEN_LOGTABELAS, 1), 'I', localtimestamp, 0, 'BENCH')");
        auto precos = nova(d.bdQuarv, tr, "execute procedure SP_COMPRAS_ATUPRECOS(:N)");
        // The only statement bound to the other database, hence its separate transaction.
        auto numero = nova(d.bdDados, trDados, "update ENTRADA set NUMPEDIDO = :N where ID = :ID");
        const rtl::TDateTime hoje = rtl::Date();
        const rtl::Currency valor = rtl::Currency::FromDouble(44294.70), ret = rtl::Currency::FromDouble(885.89);
        state.ResumeTiming();
        for (int i = 0; i < kLotes; ++i) {
            // Each lot takes two commits: the purchase with all its rows first, then the lot's
            // purchase number. In this order ENTRADA never names a purchase that is not yet
            // committed.
            tr.StartTransaction();
            gen->ExecQuery();
            const int n = gen->Fields(0)->AsInteger(), idPagar = gen->Fields(1)->AsInteger();
            // The numbers are already copied out, and the cursor must be closed before the select
            // can run again for the next lot.
            gen->Close();
            compra->ParamByName("N")->SetAsInteger(n);
            compra->ParamByName("D")->SetAsDateTime(hoje);
            compra->ParamByName("L")->SetAsInteger(i);
            compra->ParamByName("V")->SetAsCurrency(valor);
            compra->ParamByName("O")->SetAsString(std::to_string(base + i));
            compra->ExecQuery();
            item->ParamByName("N")->SetAsInteger(n);
            // Price per KG: 1000 KG at 44.2947 gives 44294.70, the item total bound on the next
            // line.
            item->ParamByName("U")->SetAsCurrency(rtl::Currency::FromDouble(44.2947));
            item->ParamByName("V")->SetAsCurrency(valor);
            item->ExecQuery();
            parcela->ParamByName("N")->SetAsInteger(n);
            parcela->ParamByName("D")->SetAsDateTime(hoje);
            parcela->ParamByName("V")->SetAsCurrency(valor);
            parcela->ParamByName("R")->SetAsCurrency(ret);
            parcela->ExecQuery();
            pagar->ParamByName("I")->SetAsInteger(idPagar);
            pagar->ParamByName("DOC")->SetAsString(std::to_string(n) + "/01");
            pagar->ParamByName("D")->SetAsDateTime(hoje);
            pagar->ParamByName("H")->SetAsString("PED. " + std::to_string(n));
            // The payable carries the net value, 44294.70 - 885.89 = 43408.81, while the
            // instalment above keeps the gross value and the retention apart.
            pagar->ParamByName("V")->SetAsCurrency(valor - ret);
            pagar->ParamByName("N")->SetAsInteger(n);
            pagar->ExecQuery();
            for (const char* t : {"PAGAR", "COMPRAS"}) {
                log->ParamByName("T")->SetAsString(t);
                log->ParamByName("C")->SetAsString(std::to_string(n));
                log->ExecQuery();
            }
            precos->ParamByName("N")->SetAsInteger(n);
            precos->ExecQuery();
            tr.Commit();
            trDados.StartTransaction();
            numero->ParamByName("N")->SetAsInteger(n);
            numero->ParamByName("ID")->SetAsInteger(base + i);
            numero->ExecQuery();
            trDados.Commit();
        }
    }
}

// The fixed count makes both benchmarks bill the same number of lots, three times kLotes, instead
// of leaving the count to the library.
BENCHMARK(BM_Faturamento)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InstrucoesPreparadas)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
