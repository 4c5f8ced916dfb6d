// SPED Fiscal block C of a month of 20,000 issued NF-e of five items each
// (bulk-inserted): the data module's writer of the issued notes against the
// same reads run as prepared statements writing the same lines with
// snprintf, side by side in rounds (bench::LadoALado: the median ratio,
// module over plain, wall and CPU). The line counts of both are compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

using namespace quarv;

namespace {

constexpr int kNotas = 20000;
constexpr int kItens = 5;

db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_sped_notas.fdb");
    db::test::ExecuteStatements(
        bd, {"update PARAMETROS set CNPJ = '12.345.678/0001-95', INSCEST = '0734567800155' where EMPRESA = 1",
             "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values (7101, 'J', "
             "'CLIENTE', '33.445.566/0001-86', 0)"});
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL n(&bd, &tr), i(&bd, &tr);
    n.SQL().SetText(
        "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, TIPO, MODELO, SERIE, DATAEMISSAO, DATASAIDA, "
        "CODIGO_DESTINATARIO, NFE_CHAVE, TIPO_PAGAMENTO, FRETE_POR_CONTA, CRT, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS, "
        "VALOR_TOTAL_SERVICOS, VALOR_DESCONTO, BASECALC_ICMS, VALOR_ICMS) values (:N, :N, 0, 'S', '55', '1', :DATA, "
        ":DATA, 7101, :CHAVE, 0, '9', 3, :TOTAL, :TOTAL, 0, 0, :TOTAL, :ICMS)");
    i.SQL().SetText(
        "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, QUANTIDADE, UNIDADE, VALOR_TOTAL, CFOP, "
        "ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS) values (:N, :ITEM, :PRODUTO, 1, 'UN', 100, 5102, '000', 100, 18, "
        "18)");
    for (int k = 1; k <= kNotas; ++k) {
        char chave[64];
        std::snprintf(chave, sizeof chave, "532501123456780001955500100%07d1%09d", k, k);
        n.ParamByName("N")->SetAsInteger(k);
        n.ParamByName("DATA")->SetAsDateTime(rtl::EncodeDate(2025, 1, 1 + k % 28));
        n.ParamByName("CHAVE")->SetAsString(chave);
        n.ParamByName("TOTAL")->SetAsCurrency(rtl::Currency(kItens * 100));
        n.ParamByName("ICMS")->SetAsCurrency(rtl::Currency(kItens * 18));
        n.ExecQuery();
        for (int j = 1; j <= kItens; ++j) {
            i.ParamByName("N")->SetAsInteger(k);
            i.ParamByName("ITEM")->SetAsInteger(j);
            i.ParamByName("PRODUTO")->SetAsString(std::to_string(1001 + (k * kItens + j) % 50));
            i.ExecQuery();
        }
    }
    tr.Commit();
    return bd;
}

const rtl::TDateTime inicio = rtl::EncodeDate(2025, 1, 1), fim = rtl::EncodeDate(2025, 1, 31);

[[gnu::noinline]] bench::TTempo PeloModulo(db::TIBDatabase& bd, int& linhas) {
    return bench::Medir([&] {
        TDMSPED dm(nullptr, &bd);
        dm.SetDataInicial(inicio);
        dm.SetDataFinal(fim);
        auto d = spedfiscal::TDeclaracaoSPED::Create();
        d->AbrirBloco('C');
        dm.GerarRegistrosC100(*d);
        d->FecharBloco();
        linhas = d->ContarRegistrosBloco('C');
    });
}

std::string Moeda(db::TField* f) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", f->IsNull() ? 0.0 : f->AsFloat());
    std::string s = b;
    for (char& ch : s)
        if (ch == '.') ch = ',';
    while (s.back() == '0') s.pop_back();
    if (s.back() == ',') s.pop_back();
    return s;
}

// The same reads as prepared statements: the notes with their texts, the
// items walked with them; C100 and C190 written with snprintf.
[[gnu::noinline]] bench::TTempo Direto(db::TIBDatabase& bd, int& linhas) {
    return bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        std::string saida;
        char l[1024];
        linhas = 0;
        auto linha = [&](int n) {
            saida.append(l, n);
            ++linhas;
        };
        linha(std::snprintf(l, sizeof l, "|C001|0|\r\n"));
        db::TIBSQL n(&bd, &tr), i(&bd, &tr), t(&bd, &tr);
        n.SQL().SetText(
            "select n.ID_NOTAFISCAL, n.CODIGO_DESTINATARIO, n.SERIE, n.NUMERO, n.NFE_CHAVE, n.DATAEMISSAO, n.DATASAIDA, "
            "n.VALOR_TOTAL_NOTA, n.VALOR_DESCONTO, n.VALOR_TOTAL_PRODUTOS, n.BASECALC_ICMS, n.VALOR_ICMS from "
            "NOTASFISCAIS n where coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and "
            "n.MODELO in ('01', '1B', '04', '55', '65') and n.SITUACAO in (0, 1) order by n.ID_NOTAFISCAL");
        i.SQL().SetText(
            "select i.ID_NOTAFISCAL, i.CFOP, i.ICMS_CST, i.ICMS, i.VALOR_TOTAL, i.ICMS_BASECALC, i.VALOR_ICMS from "
            "NOTASFISCAIS n inner join ITENS_NOTAFISCAL i on (i.ID_NOTAFISCAL = n.ID_NOTAFISCAL) where "
            "coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and n.MODELO in ('01', '1B', "
            "'04', '55', '65') and n.SITUACAO in (0, 1) order by i.ID_NOTAFISCAL, i.ITEM");
        t.SQL().SetText("select nt.TEXTO from NOTASFISCAIS_TEXTOS nt where nt.ID_NOTAFISCAL = :ID");
        for (db::TIBSQL* q : {&n, &i}) {
            q->ParamByName("DATA_INICIAL")->SetAsDateTime(inicio);
            q->ParamByName("DATA_FINAL")->SetAsDateTime(fim);
            q->ExecQuery();
        }
        for (; !n.Eof(); n.Next()) {
            const int id = n.Fields(0)->AsInteger();
            const std::string total = Moeda(n.Fields(7));
            linha(std::snprintf(
                l, sizeof l, "|C100|1|0|%s|55|00|%s|%09d|%s|%s|%s|%s|0|%s|0|%s|9|0|0|0|%s|%s|0|0|0|0|0|0|0|\r\n",
                n.Fields(1)->AsString().c_str(), n.Fields(2)->AsString().c_str(), n.Fields(3)->AsInteger(),
                n.Fields(4)->AsString().c_str(), rtl::FormatDateTime("ddmmyyyy", n.Fields(5)->AsDateTime()).c_str(),
                rtl::FormatDateTime("ddmmyyyy", n.Fields(6)->AsDateTime()).c_str(), total.c_str(),
                Moeda(n.Fields(8)).c_str(), Moeda(n.Fields(9)).c_str(), Moeda(n.Fields(10)).c_str(),
                Moeda(n.Fields(11)).c_str()));
            t.ParamByName("ID")->SetAsInteger(id);
            t.ExecQuery();
            benchmark::DoNotOptimize(t.Eof());
            t.Close();
            double valor = 0, base = 0, icms = 0, aliquota = 0;
            int cfop = 0;
            std::string cst;
            for (; !i.Eof() && i.Fields(0)->AsInteger() == id; i.Next()) {
                cfop = i.Fields(1)->AsInteger();
                cst = i.Fields(2)->AsString();
                aliquota = i.Fields(3)->AsFloat();
                valor += i.Fields(4)->AsFloat();
                base += i.Fields(5)->AsFloat();
                icms += i.Fields(6)->AsFloat();
            }
            linha(std::snprintf(l, sizeof l, "|C190|%s|%d|%g|%g|%g|%g|0|0|0|0||\r\n", cst.c_str(), cfop, aliquota,
                                valor, base, icms));
        }
        linha(std::snprintf(l, sizeof l, "|C990|%d|\r\n", linhas + 1));
        benchmark::DoNotOptimize(saida.data());
        tr.Commit();
    });
}

void BM_BlocoCNotasLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    bench::LinhasLadoALado(
        state, [&](int& n) { return PeloModulo(bd, n); }, [&](int& n) { return Direto(bd, n); });
}
BENCHMARK(BM_BlocoCNotasLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
