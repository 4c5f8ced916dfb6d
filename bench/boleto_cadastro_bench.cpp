// 5,000 open receivables of 500 clients turned into boletos grouped by payer
// (500 boletos, 5,000 links, the wallet locked and advanced, one audit row a
// boleto) and put into a remittance batch whose CNAB 240 file is written by
// the Banco do Brasil layout, through the boleto register and the batch
// register, against the plain way doing the same work: the same selection
// read with a prepared query, the same rows written with prepared inserts in
// one transaction (with the same duplicate check and change-log row a
// boleto), and the records of the file formatted with snprintf. The
// rounds alternate both ways and report the median ratios of wall and CPU
// time; both ways leave the same number of rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/boleto/BoletoDados.h"
#include "business/boleto/RemessaDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/Forms.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

// Turns the same open receivables into boletos and a remittance file in two ways and compares the
// times. Base() opens and fills one database on its first call and hands it to the modules through
// a callback. Before a round Limpar() removes the results of the previous one, so both ways start
// from the same state. PelosModulos() and Direto() do and time the work, and Contar() checks the
// rows afterwards, outside the measured time; a wrong count aborts the program.
const int kClientes = bench::Tamanho(500);
// Must not be below kClientes: a client without a receivable would get no boleto, and the counts
// checked after a round would fail.
const int kTitulos = bench::Tamanho(5000);
const int kRodadas = bench::Tamanho(5);

// The closing slash is needed, as Direto() joins its file name straight to this path.
std::string pasta() { return db::test::TempFolder() + "/remessa/"; }

db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    // The callback registered below calls Base() again; the base is open by then, so this returns
    // at once instead of filling it twice.
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_boleto_cadastro.fdb");
    const std::string n = std::to_string(kClientes), t = std::to_string(kTitulos);
    // Rows go in before those that refer to them: the city, the address, then the people living
    // there. Clients get the codes 1001 to 1500 and receivable i goes to 1001 + mod(i, 500), so
    // client 1001 owns 0, 500, 1000 and so on to 4500, ten in all. The two loops run on the
    // server, which saves a round trip a row.
    db::test::ExecuteStatements(
        bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('001', 'BANCO DO BRASIL') matching (NUMBANCO)",
             "update or insert into CIDADES (CODIGO, CIDADE, UF) values (99001, 'FLORIANOPOLIS', 'SC') matching (CODIGO)",
             "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (99001, 'RUA A', '10', "
             "'CENTRO', '88.000-100', 99001) matching (ID)",
             "update or insert into PARAMETROS (EMPRESA, NOMEEMPRESA, CNPJ, ENDERECO) values (1, 'COMERCIO', "
             "'11.222.333/0001-81', 99001) matching (EMPRESA)",
             "insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, AGENCIADIGITO) "
             "values (10, 1, 'B', '98765', '0', '001', '1234', '5')",
             "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO) values "
             "(10, '17', 1, '1234567', 1)",
             "execute block as declare i integer = 1; begin while (i <= " + n +
                 ") do begin insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA, ENDERECO) values "
                 "(1000 + :i, 'CLIENTE ' || lpad(:i, 4, '0'), '111.444.777-35', 'F', 99001); insert into CLIENTES "
                 "(CODIGO) values (1000 + :i); i = i + 1; end end",
             "execute block as declare i integer = 0; begin while (i < " + t +
                 ") do begin insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                 "TAXAMULTA, TAXAJUROS) values (lpad(:i, 8, '0'), current_date, 0, 1001 + mod(:i, " + n +
                 "), current_date + 1 + mod(:i, 30), 100 + mod(:i, 97), 2, 2); i = i + 1; end end"});
    rtl::ForceDirectories(pasta());
    RegistrarBancoPrincipal([] { return &Base(); });
    Parametros().SetDiretorioRemessa(pasta());
    return bd;
}

void Limpar(db::TIBDatabase& bd) {
    // Links go before the boletos and batches they point to. RECEBER is left alone: a receivable
    // is open again once its row in BOLETOS_RECEBER is gone. The wallet returns to 1, the number
    // Direto() starts from, but the generator of the boleto IDs is not reset, so IDs keep rising
    // from round to round.
    db::test::ExecuteStatements(bd, {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                                     "delete from BOLETOS_BANCARIOS", "delete from LOG_TABELAS",
                                     "delete from CONFIGURACAO where NOME starting with 'remessa.'",
                                     "update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 1"});
    rtl::TFindOptions o;
    // The results go straight to DeleteFile, and a bare name would be looked for in the current
    // folder.
    o.FullPaths = true;
    for (const auto& f : rtl::FindFiles(pasta(), "*", o)) rtl::DeleteFile(f);
}

int Contar(db::TIBDatabase& bd, const std::string& tabela) {
    // A separate transaction, so the count covers what the measured work has committed.
    auto tr = db::test::RegisterTransaction(bd);
    db::TIBSQL q(&bd, tr.get());
    q.SQL().SetText("select count(*) from " + tabela);
    q.ExecQuery();
    const int n = q.Fields(0)->AsInteger();
    q.Close();
    tr->Commit();
    return n;
}

// Through the registers: selection, grouped generation, batch and file.
[[gnu::noinline]] bench::TTempo PelosModulos(db::TIBDatabase& bd) {
    // Created before the clock starts and freed after it stops, so the time covers the work alone.
    auto* dm = ui::New<TDMBoleto>(nullptr, &bd);
    const bench::TTempo t = bench::Medir([&] {
        dm->AbrirSelecao();
        // The empty argument must leave no open receivable out, since the caller expects kTitulos
        // links afterwards.
        dm->SelecionarTitulos({});
        dm->SetAgruparPorCliente(true);
        rtl::TStringList instrucoes;
        instrucoes.Add("Não receber após 30 dias");
        // These values repeat the wallet row inserted by Base() and must stay in step with it.
        const TCarteiraBoleto c{10, "17", 1, "1234567"};
        // Grouping has to turn 5,000 receivables into 500 boletos, one a client; with another
        // number no time is reported.
        if (dm->GerarBoletos(c, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM") != kClientes) std::abort();
        dm->RegistrarBoletos(c);
    });
    ui::Free(dm);
    return t;
}

// The plain way: one prepared select, grouping in memory, prepared inserts
// in one transaction, and the file's records formatted with snprintf.
[[gnu::noinline]] bench::TTempo Direto(db::TIBDatabase& bd) {
    return bench::Medir([&] {
        struct TLinha {
            std::string numdoc;
            int cliente;
            double valor, vencimento;
        };
        // Keyed by client, so boletos come out in client order, while the titles in a group keep
        // the order of the select.
        std::map<int, std::vector<TLinha>> grupos;
        auto tr = NovaTransacao(&bd);
        tr->StartTransaction();
        {
            // The inner block ends this query before the inserts begin; its rows are in memory by
            // then.
            db::TIBSQL q(&bd, tr.get());
            q.SQL().SetText(
                "select RC.NUMDOC, RC.CLIENTE, RC.VALOR_DEVIDO, RC.DATAVENCTO, RC.DATAEMISSAO, PE.NOME_RAZAOSOCIAL, "
                "RC.TAXAJUROS, RC.TAXAMULTA, NF.NUMERO, coalesce(VD.ENDERECO, PE.ENDERECO), RC.PROMOCIONAL "
                "from RECEBER RC join PESSOAS PE on "
                "(PE.CODIGO = RC.CLIENTE) join ENDERECOS EN on (EN.ID = PE.ENDERECO) join CIDADES CI on (CI.CODIGO = "
                "EN.CIDADE) left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL) left join VENDAS VD on "
                "(VD.NUMERO = RC.NUMFATURA) where RC.SITUACAO not in (1, 4) and not exists(select 1 from "
                "BOLETOS_RECEBER BR where BR.RECEBER_NUMDOC = RC.NUMDOC) order by RC.DATAVENCTO, PE.NOME_RAZAOSOCIAL, "
                "RC.CLIENTE, RC.NUMDOC");
            q.ExecQuery();
            while (!q.Eof()) {
                // Fields are read by position, so the first four columns of the select must keep
                // their order.
                grupos[q.Fields(1)->AsInteger()].push_back(
                    {q.Fields(0)->AsString(), q.Fields(1)->AsInteger(), q.Fields(2)->AsFloat(), q.Fields(3)->AsDateTime()});
                q.Next();
            }
        }
        db::TIBSQL ins(&bd, tr.get()), link(&bd, tr.get()), gen(&bd, tr.get());
        ins.SQL().SetText(
            "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, NUMERO_DOCUMENTO, NOSSO_NUMERO, CONTA, CARTEIRA, "
            "PADRAO_CARTEIRA, CONVENIO, VALOR_DOCUMENTO, SACADO, LOCAL_PAGAMENTO, INSTRUCOES) values (:ID, :V, '(*)', "
            ":NN, 10, '17', 1, '1234567', :VALOR, :SACADO, 'PAGÁVEL', :INSTRUCOES)");
        link.SQL().SetText("insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values (:ID, :N, :V)");
        gen.SQL().SetText("select gen_id(GEN_BOLETO_ID, 1) from RDB$DATABASE");
        // The same checks and audit rows as the register: the boletos already
        // linked to the group's first receivable, one change-log row a boleto.
        db::TIBSQL vinculado(&bd, tr.get()), log(&bd, tr.get());
        vinculado.SQL().SetText(
            "select BR.BOLETOS_BANCARIOS_ID from BOLETOS_RECEBER BR join BOLETOS_BANCARIOS BB on (BB.ID = "
            "BR.BOLETOS_BANCARIOS_ID) where BR.RECEBER_NUMDOC = :N");
        log.SQL().SetText("execute procedure SP_GERALOG('BOLETOS_BANCARIOS', 'I', :CHAVE, 1, null, 'BENCH', null, '')");
        std::string arquivo;
        char linha[512];
        int64_t nn = 1;
        for (const auto& [cliente, titulos] : grupos) {
            gen.ExecQuery();
            const int id = gen.Fields(0)->AsInteger();
            gen.Close();
            // Checked before the links of this group are inserted: the query runs in the same
            // transaction and would find them.
            vinculado.ParamByName("N")->SetAsString(titulos.front().numdoc);
            vinculado.ExecQuery();
            if (!vinculado.Eof()) std::abort();
            vinculado.Close();
            // Total, due date and document list are gathered in the pass that writes the links, so
            // the boleto row comes after them. It takes the latest due date: the titles of client
            // 1001 fall due 1, 11 and 21 days after the base was filled, which gives day 21. Its
            // list opens with 00000000, 00001500, 00003000, by date and then by number.
            double total = 0, vencimento = 0;
            std::string docs;
            for (const auto& t : titulos) {
                link.ParamByName("ID")->SetAsInteger(id);
                link.ParamByName("N")->SetAsString(t.numdoc);
                link.ParamByName("V")->SetAsFloat(t.valor);
                link.ExecQuery();
                total += t.valor;
                vencimento = std::max(vencimento, t.vencimento);
                docs += (docs.empty() ? "" : ", ") + t.numdoc;
            }
            ins.ParamByName("ID")->SetAsInteger(id);
            ins.ParamByName("V")->SetAsDate(vencimento);
            ins.ParamByName("NN")->SetAsLargeInt(nn);
            ins.ParamByName("VALOR")->SetAsFloat(total);
            ins.ParamByName("SACADO")->SetAsInteger(cliente);
            // NUMERO_DOCUMENTO holds just the mark (*), which this text explains by listing the
            // receivables.
            ins.ParamByName("INSTRUCOES")->SetAsString("Não receber após 30 dias\r\n(*) N. Documentos: " + docs);
            ins.ExecQuery();
            log.ParamByName("CHAVE")->SetAsString(std::to_string(id));
            log.ExecQuery();
            // s gives both the number and the segment: 001 P, 002 Q, 003 R. The total is rounded
            // because a double can fall just short of the cent: 4.35 * 100 is 434.99999999999994,
            // which a plain cast would turn into 434.
            for (int s = 0; s < 3; ++s) {
                std::snprintf(linha, sizeof linha, "0010001300%03d%c 01%05d%010lld%015lld%-40s%-40s%-121s\r\n", s + 1,
                              "PQR"[s], id, static_cast<long long>(nn), static_cast<long long>(std::llround(total * 100)),
                              "CLIENTE", "RUA A 10", "");
                arquivo += linha;
            }
            ++nn;
        }
        db::TIBSQL prox(&bd, tr.get());
        // After the loop nn is the first unused number, 501 for 500 boletos.
        prox.SQL().SetText("update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = :P where CODIGO = 10");
        prox.ParamByName("P")->SetAsLargeInt(nn);
        prox.ExecQuery();
        tr->Commit();
        rtl::WriteFileBytes(pasta() + "direto.rem", arquivo);
    });
}

void BM_GerarAgrupadoERemessaLadoALado(benchmark::State& state) {
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    ui::Application().SetInteraction(std::make_shared<ui::TSempreOk>());
    db::TIBDatabase& bd = Base();
    for (auto _ : state) {
        bench::LadoALado(
            state, kRodadas, "modulos",
            [&](int) {
                // Cleaning comes before the measured call and counting after it, so neither is in
                // the time returned.
                Limpar(bd);
                const bench::TTempo t = PelosModulos(bd);
                if (Contar(bd, "BOLETOS_RECEBER") != kTitulos || Contar(bd, "REMESSA_BOLETOS") != kClientes) std::abort();
                return t;
            },
            "direto",
            [&](int) {
                Limpar(bd);
                const bench::TTempo t = Direto(bd);
                // Direto() writes no REMESSA_BOLETOS rows, so the boletos themselves are counted
                // here.
                if (Contar(bd, "BOLETOS_RECEBER") != kTitulos || Contar(bd, "BOLETOS_BANCARIOS") != kClientes)
                    std::abort();
                return t;
            });
    }
}
// Wall time, since the CPU time of this thread would miss waits for the disk and the database.
BENCHMARK(BM_GerarAgrupadoERemessaLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
