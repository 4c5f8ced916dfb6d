// One item entered at the counter through the sale module - from the typed
// code to the posted row: product lookup, quantity, stock, price, promotion,
// commission, tax rule, totals and its log line - against a plain baseline
// that runs the same look-ups as prepared statements in one transaction and
// appends the row to a vector (embedded engine, the tests' registers).
#include <benchmark/benchmark.h>

#include <vector>

#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "pos/TesteVenda.h"
#include "bench/tamanho.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using rtl::Currency;

namespace {

const int kPorVenda = bench::Tamanho(50);   // items per sale before a new one opens

void Preparar() {
    (void)Ambiente();
    CriarCadastrosVenda();
    LimparUsuario(Usuario);
    Usuario.Codigo = 101;
    Usuario.Master = 1;
}

void ItemPeloModulo(benchmark::State& st) {
    Preparar();
    TDMDados dados;
    TDMVenda venda(dados);
    venda.AbrirVenda(101);
    int n = 0;
    for (auto _ : st) {
        if (++n % kPorVenda == 0) {
            st.PauseTiming();
            venda.CancelarVenda();
            venda.AbrirVenda(101);
            st.ResumeTiming();
        }
        const std::string texto = "7891000000011";
        venda.LocalizarProduto(texto, texto, false);
        db::TIBQuery& q = venda.qryProdutos();
        const std::string produto = q.FieldByName("CODIGO")->AsString();
        const std::string unidade = q.FieldByName("UNIDADE")->AsString();
        const double quant = 1;
        if (!venda.ValidarQuantidade(produto, quant, Usuario.Codigo)) st.SkipWithError("quantidade");
        if (venda.ConsultarEstoque(produto) < venda.CalcularQuantidadeTotal(produto) + quant) { /* stock is shown */ }
        const Currency normal = venda.CalcularPreco(produto, quant, unidade, venda.PrazoAVista(), venda.PrecoAtual());
        const double promocao = venda.CalcularPercentualPromocao(produto, venda.PrazoAVista());
        const Currency preco = ArredondarCentavos(normal - Currency::FromDouble(normal.ToDouble() * promocao / 100));
        if (!venda.ValidarPreco(produto, quant, unidade, venda.PrazoAVista(), venda.FormaPagamentoAVista(), preco,
                                venda.ObterVendedor()))
            st.SkipWithError("preço");
        db::TDataSet& i = venda.cdsItemVenda;
        i.Append();
        i.FieldByName("PRODUTO")->SetAsString(produto);
        i.FieldByName("DESCRICAO")->SetAsString(q.FieldByName("DESCRICAO")->AsString());
        i.FieldByName("UNIDADE")->SetAsString(unidade);
        i.FieldByName("FATOR_UNIDADE")->SetAsFloat(q.FieldByName("FATOR_UNIDADE")->AsFloat());
        i.FieldByName("QUANT")->SetAsFloat(quant);
        for (const char* c : {"VALORUNIT", "VALORNORMAL", "VALORAUT", "VALORORIG"}) i.FieldByName(c)->SetAsCurrency(preco);
        i.FieldByName("COMISSAO")->SetAsFloat(
            venda.CalcularPercentualComissao(produto, venda.ObterVendedor(), venda.PrazoAVista(), 0));
        i.Post();
    }
    venda.CancelarVenda();
}

// The same look-ups, prepared once, in one transaction; the row appended.
void ItemSimples(benchmark::State& st) {
    Preparar();
    db::TIBDatabase bd;
    bd.DatabaseName = Ambiente().banco;
    db::test::SetTestParams(bd);
    bd.Open();
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    auto preparar = [&](const char* sql) {
        auto q = std::make_unique<db::TIBSQL>(&bd, &tr);
        q->SQL().SetText(sql);
        q->Prepare();
        return q;
    };
    auto produto = preparar(
        "select PR.CODIGO, PR.DESCRICAO, PR.UNIDADE, PR.PVISTA, PR.FRACIONADO, PR.FATOR_UNIDADE from PRODUTOS PR "
        "inner join SECOES SE on (SE.CODIGO = PR.SECAO) where PR.SITUACAO = 'A' and (PR.CODIGO = :C or "
        "PR.CODIGO_BARRAS = :C or exists(select 1 from REFERENCIAS R where R.PRODUTO = PR.CODIGO and R.REFERENCIA = "
        ":C)) union select PR.CODIGO, PR.DESCRICAO, PU.UNIDADE, PR.PVISTA, PR.FRACIONADO, PU.FATOR_UNIDADE from "
        "PRODUTOS PR inner join PRODUTOS_UNIDADES PU on (PU.PRODUTO = PR.CODIGO) where PU.CODIGO_BARRAS = :C and "
        "PU.PERMITIR_VENDA_PDV = 1");
    auto fracionado = preparar("select FRACIONADO from PRODUTOS where CODIGO = :P");
    auto estoque = preparar("select ESTOQUEC from PRODUTOS where CODIGO = :P");
    auto preco = preparar("select PVISTA from PRODUTOS where CODIGO = :P and UNIDADE = :U");
    auto acrescimo = preparar("select ACRESCIMO from PRAZOS where CODIGO = :Z");
    auto desconto = preparar(
        "select first 1 PDESCONTO from DESCONTOS where PRODUTO = :P and QUANT <= :Q order by QUANT desc");
    auto promocao = preparar(
        "select first 1 TIPO, PROMG from PRODUTOS_PROMOCAO where CODIGO = :P and (DATAHORA_INICIO is null or "
        "DATAHORA_INICIO <= LOCALTIMESTAMP) and (DATAHORA_FIM is null or DATAHORA_FIM >= LOCALTIMESTAMP) order by "
        "NIVEL desc");
    auto grupos = preparar(
        "select FU.MASTER, max(GR.DIMINUIPRECO), max(GR.LIMITE) from GRUPOS GR inner join FUNCIONARIO_GRUPO FG on "
        "(FG.GRUPO = GR.CODIGO) inner join FUNCIONARIOS FU on (FU.CODIGO = FG.FUNCIONARIO) where FG.FUNCIONARIO = :F "
        "group by FU.MASTER");
    auto tipoComissao = preparar("select TIPOCOMI from PARAMETROS where EMPRESA = 1");
    auto comissao = preparar(
        "select FU.COMISSAOV, PZ.TIPOVENDA from FUNCIONARIOS FU, PRAZOS PZ where FU.CODIGO = :F and PZ.CODIGO = :Z");
    auto tributacao = preparar(
        "select PR.DESCRICAO, PT.TRIB_SAIDA from PRODUTOS PR left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = "
        "PR.CODIGO and PT.UF = :UF) where PR.CODIGO = :P");
    auto executar = [](db::TIBSQL& q) {
        q.ExecQuery();
        q.Close();
    };
    struct TItem {
        std::string produto, descricao, unidade;
        double quant;
        Currency unitario, total;
    };
    std::vector<TItem> itens;
    for (auto _ : st) {
        if (itens.size() == static_cast<size_t>(kPorVenda)) itens.clear();
        produto->ParamByName("C")->SetAsString("7891000000011");
        produto->ExecQuery();
        TItem i{produto->Fields(0)->AsString(), produto->Fields(1)->AsString(), produto->Fields(2)->AsString(), 1,
                produto->Fields(3)->AsCurrency(), {}};
        produto->Close();
        for (auto* q : {fracionado.get(), estoque.get()}) {
            q->ParamByName("P")->SetAsString(i.produto);
            executar(*q);
        }
        preco->ParamByName("P")->SetAsString(i.produto);
        preco->ParamByName("U")->SetAsString(i.unidade);
        executar(*preco);
        acrescimo->ParamByName("Z")->SetAsInteger(1);
        executar(*acrescimo);
        desconto->ParamByName("P")->SetAsString(i.produto);
        desconto->ParamByName("Q")->SetAsFloat(1);
        executar(*desconto);
        promocao->ParamByName("P")->SetAsString(i.produto);
        executar(*promocao);
        grupos->ParamByName("F")->SetAsInteger(101);
        executar(*grupos);
        executar(*tipoComissao);
        comissao->ParamByName("F")->SetAsInteger(101);
        comissao->ParamByName("Z")->SetAsInteger(1);
        executar(*comissao);
        tributacao->ParamByName("UF")->SetAsString("DF");
        tributacao->ParamByName("P")->SetAsString(i.produto);
        executar(*tributacao);
        i.total = i.unitario;
        itens.push_back(i);
        benchmark::DoNotOptimize(itens.back());
    }
    tr.Commit();
}

}  // namespace

BENCHMARK(ItemPeloModulo)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(2.0));
BENCHMARK(ItemSimples)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(2.0));
BENCHMARK_MAIN();
