// The note generation: an NF-e from a 100-item sale through the generation
// module against plain prepared statements that read the same source rows and
// write the same note rows (header, items, link, sequence, audit) in one
// transaction. Goal: the module within twice the plain statements' time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/NotasTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"

using namespace db;
using namespace quarv;

namespace {

constexpr int kItens = 100;
constexpr int kVenda = 9301;

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_notas.fdb");
    teste::PrepararCadastrosNotas(bd);
    std::vector<teste::TItemVendaTeste> itens;
    for (int i = 0; i < kItens; ++i) itens.push_back({i % 2 ? "NF2" : "NF1", "UN", 1, 1 + i % 5, "12.5"});
    teste::VendaTeste(bd, kVenda, 9201, itens);
    return bd;
}

void limpar(TIBDatabase& bd) {
    teste::Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS", "delete from LOG_TABELAS"});
}

void BM_GerarNotaFiscal(benchmark::State& state) {
    TIBDatabase& bd = Base();
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    int numero = 1;
    // One module serves every generation (its settings are read once).
    TDMNotaFiscal dm(nullptr, &bd);
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm.GerarNotaFiscal("55", "1", 0, 0, "", {std::to_string(kVenda)}, numero++, 1, 0, 1,
                                                    5, 0, rtl::Date(), rtl::Date(), dados, opcoes));
        state.PauseTiming();
        limpar(bd);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GerarNotaFiscal)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same reads and writes as plain prepared statements: the sale's items
// with their product and rule, the header, the item rows with the same
// columns, the link, the sequence and the audit row.
void BM_InstrucoesPreparadas(benchmark::State& state) {
    TIBDatabase& bd = Base();
    int numero = 1;
    for (auto _ : state) {
        TIBTransaction tr;
        tr.SetDefaultDatabase(&bd);
        tr.StartTransaction();
        TIBSQL itens(&bd, &tr), cab(&bd, &tr), item(&bd, &tr), vinculo(&bd, &tr), seq(&bd, &tr), log(&bd, &tr);
        itens.SQL().SetText(
            "select ITV.PRODUTO, PR.DESCRICAO, PR.NCM, ITV.UNIDADE, ITV.QUANT, ITV.VALORUNIT, ITV.VALORTOTAL, "
            "ITV.VDESCONTO, TR.ICMS_CST, TR.ALIQUOTA, PR.PIS_CST, PR.COFINS_CST, PR.CODIGO_BARRAS from ITVENDA ITV "
            "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO) "
            "inner join ENDERECOS EN on (EN.ID = VD.ENDERECO) inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) "
            "left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = CI.UF) "
            "left join TRIBUTACOES TR on (TR.CODIGO = PT.TRIB_SAIDA) where ITV.NUMERO = :N order by ITV.ITEM");
        itens.ParamByName("N")->SetAsInteger(kVenda);
        struct L {
            std::string produto, descricao, ncm, unidade, cst, pis, cofins, barras;
            rtl::Currency qtd, unit, total, desc, aliq;
        };
        std::vector<L> ls;
        for (itens.ExecQuery(); !itens.Eof(); itens.Next())
            ls.push_back({itens.Fields(0)->AsString(), itens.Fields(1)->AsString(), itens.Fields(2)->AsString(),
                          itens.Fields(3)->AsString(), itens.Fields(8)->AsString(), itens.Fields(10)->AsString(),
                          itens.Fields(11)->AsString(), itens.Fields(12)->AsString(), itens.Fields(4)->AsCurrency(),
                          itens.Fields(5)->AsCurrency(), itens.Fields(6)->AsCurrency(), itens.Fields(7)->AsCurrency(),
                          itens.Fields(9)->AsCurrency()});
        itens.Close();
        const int id = numero + 100000;
        cab.SQL().SetText("insert into NOTASFISCAIS (ID_NOTAFISCAL, SITUACAO, NUMERO, DATAEMISSAO, MODELO, SERIE, TIPO, "
                          "VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, BASECALC_ICMS, VALOR_ICMS, NOME_DESTINATARIO) values "
                          "(:ID, 4, :NUMERO, current_date, '55', '1', 'S', :T, :T, :T, :I, 'MERCADO BOM LTDA')");
        rtl::Currency total;
        for (const L& l : ls) total += l.total;
        cab.ParamByName("ID")->SetAsInteger(id);
        cab.ParamByName("NUMERO")->SetAsInteger(numero);
        cab.ParamByName("T")->SetAsCurrency(total);
        cab.ParamByName("I")->SetAsCurrency(total);
        cab.ExecQuery();
        item.SQL().SetText(
            "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, GTIN, CODIGO_BARRAS, CFOP, "
            "CLASS_FISCAL, QUANTIDADE, UNIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, VALOR_FRETE, VALOR_SEGURO, "
            "VALOR_DESPESAS, ICMS_CST, ICMS, ICMS_BASECALC, VALOR_ICMS, VALOR_ICMS_OPERACAO, VALOR_ICMS_DIFERIDO, "
            "ICMS_BASECALC_FCP, VALOR_ICMS_FCP, ICMS_BASECALC_ST, VALOR_ICMS_ST, IPI_CST, IPI_BASECALC, VALOR_IPI, "
            "PIS_CST, COFINS_CST, PIS_BASECALC, PIS, VALOR_PIS, COFINS_BASECALC, COFINS, VALOR_COFINS, "
            "INFORMACOES_ADICIONAIS, SOMAR_TOTAL) values (:ID, :ITEM, :P, :D, '', :B, 5102, :NCM, :Q, :U, :VU, :VT, "
            ":VD, 0, 0, 0, :CST, :A, :VT, :VI, :VI, 0, 0, 0, 0, 0, '', 0, 0, :PIS, :COF, :VT, 1.65, :VP, :VT, 7.6, "
            ":VC, '', 1)");
        int n = 0;
        for (const L& l : ls) {
            item.ParamByName("ID")->SetAsInteger(id);
            item.ParamByName("ITEM")->SetAsInteger(++n);
            item.ParamByName("P")->SetAsString(l.produto);
            item.ParamByName("D")->SetAsString(l.descricao);
            item.ParamByName("B")->SetAsString(l.barras);
            item.ParamByName("NCM")->SetAsString(l.ncm);
            item.ParamByName("Q")->SetAsCurrency(l.qtd);
            item.ParamByName("U")->SetAsString(l.unidade);
            item.ParamByName("VU")->SetAsCurrency(l.unit);
            item.ParamByName("VT")->SetAsCurrency(l.total);
            item.ParamByName("VD")->SetAsCurrency(l.desc);
            item.ParamByName("CST")->SetAsString(l.cst);
            item.ParamByName("A")->SetAsCurrency(l.aliq);
            item.ParamByName("VI")->SetAsCurrency(l.total * l.aliq / 100);
            item.ParamByName("PIS")->SetAsString(l.pis);
            item.ParamByName("COF")->SetAsString(l.cofins);
            item.ParamByName("VP")->SetAsCurrency(l.total * rtl::Currency::FromRaw(165) / 10000);
            item.ParamByName("VC")->SetAsCurrency(l.total * rtl::Currency::FromRaw(760) / 10000);
            item.ExecQuery();
        }
        vinculo.SQL().SetText("insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (:N, :ID)");
        vinculo.ParamByName("N")->SetAsInteger(kVenda);
        vinculo.ParamByName("ID")->SetAsInteger(id);
        vinculo.ExecQuery();
        seq.SQL().SetText("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                          "('notafiscal.proximo_numero_55_1', 3, :V, '0') matching (NOME)");
        seq.ParamByName("V")->SetAsString(std::to_string(numero + 1));
        seq.ExecQuery();
        log.SQL().SetText("execute procedure SP_GERALOG('NOTASFISCAIS', 'I', :C, 1, null, 'BENCH', null, null)");
        log.ParamByName("C")->SetAsString(std::to_string(id));
        log.ExecQuery();
        tr.Commit();
        ++numero;
        state.PauseTiming();
        limpar(bd);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstrucoesPreparadas)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
