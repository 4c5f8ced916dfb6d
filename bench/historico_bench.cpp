// A busy shop's history, written by SQL from the schema: 3,000 products,
// 2,000 clients and, each month, 2,490 sales of two items, 417 issued NF-e
// of two items (one in four without an exit date), 833 receivable titles
// (paid but for the last two months') and 2,050 cash movements of five
// responsibles, each month's saved apart as the stations save; two years of
// it (about 60,000 sales, 10,000 notes and 20,000 titles) and five years of
// the same shop, both ending with the same month. The month's work is timed
// on both (the median of three runs, the two taking turns, and of more for
// a work of milliseconds): the EFD-Contribuições blocks 0 and C
// of the month, its SPED Fiscal block C, its Sintegra file, its cash
// movement report ("Caixa1"), the receivables report ("Receber1") and the
// stock report ("Estoque1") laid out into pages, the first page of the main
// windows (sales, receivables, notes, products and the cash desk's day) and
// the closing of a cash day. Each must take at most 3 s on two years and at most 1.3 times
// its two-year time on five: a month costs what the month holds, not what
// the history holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "bench/receber_parametros.h"
#include "bench/sped_bloco_c.h"
#include "bench/tamanho.h"
#include "business/declarations/DadosSintegra.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/finance/CaixaDados.h"
#include "business/finance/ManutencaoContaDados.h"
#include "business/finance/ReceberDados.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/products/ProdutosDados.h"
#include "business/sales/VendasDados.h"
#include "common/Usuario.h"
#include "common/EncargosReceber.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"

using namespace quarv;

namespace {

const int kProdutos = bench::Tamanho(3000), kClientes = bench::Tamanho(2000), kNotasMes = bench::Tamanho(417),
          kTitulosMes = bench::Tamanho(833), kMovimentosMes = bench::Tamanho(2050), kVendasMes = bench::Tamanho(2490);
const int kRodadas = bench::Fumaca() ? 1 : 3;
constexpr double kLimiteSegundos = 3.0, kLimiteRazao = 1.3;
// The month timed: the last of both histories.
const rtl::TDateTime kInicio = rtl::EncodeDate(2026, 12, 1), kFim = rtl::EncodeDate(2026, 12, 31);

std::string N(int v) { return std::to_string(v); }

// The shop of Anos years up to December 2026.
db::TIBDatabase& Base(int Anos) {
    static std::map<int, std::unique_ptr<db::TIBDatabase>> bases;
    auto& bd = bases[Anos];
    if (bd) return *bd;
    bd = std::make_unique<db::TIBDatabase>();
    bench::AbrirBaseBench(*bd, "bench_historico_" + N(Anos) + ".fdb");
    const std::string cidade = db::test::FirstValue(*bd, "select first 1 CODIGO from CIDADES where IBGE = 3550308");
    const std::string meses = N(12 * Anos), primeiro = "date '" + N(2027 - Anos) + "-01-01'";
    db::test::ExecuteStatements(
        *bd,
        {"insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (900001, 'RUA DA LOJA', '10', "
         "'CENTRO', '01001000', " + cidade + ")",
         "update PARAMETROS set CNPJ = '12.345.678/0001-95', INSCEST = '110042490114', RAZAOSOCIAL = 'LOJA MOVIMENTADA', "
         "ENDERECO = 900001 where EMPRESA = 1",
         "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO, ENDERECO) values (990000, 'F', "
         "'CONTADORA', '111.444.777-35', 0, 900001)",
         "insert into CONTABILISTA (CODIGO, CRC, EMPRESA) values (990000, 'SP123456', 1)",
         "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO, ENDERECO) values (990001, 'J', "
         "'FORNECEDOR', '33.445.566/0001-86', 0, 900001)",
         "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1) matching (UNIDADE)",
         "update or insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL') matching (CODIGO)",
         "execute block as declare i integer = 0; begin while (i < " + N(kProdutos) + ") do begin "
         "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, PVISTA, NCM, "
         "TIPO) values ('P' || lpad(:i, 5, '0'), 'PRODUTO ' || :i, 1, 'UN', 1, 990001, 6, 10, '61091000', 0); "
         "i = i + 1; end end",
         "execute block as declare i integer = 0; begin while (i < " + N(kClientes) + ") do begin "
         "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO, ENDERECO) values (100000 + :i, "
         "'F', 'CLIENTE ' || :i, lpad(:i, 11, '0'), 0, 900001); "
         "insert into CLIENTES (CODIGO, LIMITE) values (100000 + :i, 0); i = i + 1; end end",
         // The notes and their items, month by month.
         "execute block as declare m integer = 0; declare j integer; declare n integer = 0; declare d date; "
         "declare k varchar(44); declare s integer; declare p integer; declare i integer; "
         "begin while (m < " + meses + ") do begin j = 0; while (j < " + N(kNotasMes) + ") do begin "
         "n = n + 1; d = dateadd(mod(j, 28) day to dateadd(m month to " + primeiro + ")); "
         // The access key: the state, year and month, issuer, model, series,
         // number, form and code, then its check digit (modulus 11).
         "k = '35' || lpad(mod(extract(year from d), 100), 2, '0') || lpad(extract(month from d), 2, '0') || "
         "'1234567800019555001' || lpad(n, 9, '0') || '1' || lpad(n, 8, '0'); s = 0; p = 2; i = 43; "
         "while (i > 0) do begin s = s + cast(substring(k from i for 1) as integer) * p; "
         "p = iif(p = 9, 2, p + 1); i = i - 1; end "
         "k = k || iif(mod(s, 11) < 2, 0, 11 - mod(s, 11)); "
         "insert into NOTASFISCAIS (NFE_CHAVE, ID_NOTAFISCAL, NUMERO, SITUACAO, TIPO, MODELO, SERIE, DATAEMISSAO, DATASAIDA, "
         "CODIGO_DESTINATARIO, CPFCNPJ_DESTINATARIO, UF_DESTINATARIO, TIPO_PAGAMENTO, FRETE_POR_CONTA, CRT, "
         "VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_SERVICOS, VALOR_DESCONTO, BASECALC_ICMS, VALOR_ICMS, "
         "VALOR_TOTAL_PIS, VALOR_TOTAL_COFINS) values (:k, :n, :n, 0, 'S', '55', '1', :d, iif(mod(:n, 4) = 0, null, :d), "
         "100000 + mod(:n, " + N(kClientes) + "), lpad(mod(:n, " + N(kClientes) + "), 11, '0'), 'SP', 0, '9', 3, 200, "
         "200, 0, 0, 200, 36, 3.30, 15.20); "
         "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, QUANTIDADE, UNIDADE, "
         "VALOR_UNITARIO, VALOR_TOTAL, CFOP, ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS, PIS_CST, PIS_BASECALC, PIS, "
         "VALOR_PIS, COFINS_CST, COFINS_BASECALC, COFINS, VALOR_COFINS) values (:n, 1, 'P' || lpad(mod(:n * 7, " +
         N(kProdutos) + "), 5, '0'), 'PRODUTO', 1, 'UN', 100, 100, 5102, '000', 100, 18, 18, '01', 100, 1.65, 1.65, '01', 100, 7.6, 7.60); "
         "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, QUANTIDADE, UNIDADE, "
         "VALOR_UNITARIO, VALOR_TOTAL, CFOP, ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS, PIS_CST, PIS_BASECALC, PIS, "
         "VALOR_PIS, COFINS_CST, COFINS_BASECALC, COFINS, VALOR_COFINS) values (:n, 2, 'P' || lpad(mod(:n * 13 + 1, " +
         N(kProdutos) + "), 5, '0'), 'PRODUTO', 1, 'UN', 100, 100, 5102, '000', 100, 18, 18, '01', 100, 1.65, 1.65, '01', 100, 7.6, 7.60); "
         "j = j + 1; end m = m + 1; end end",
         // The titles and the cash movements, month by month.
         "execute block as declare m integer = 0; declare j integer; declare n integer = 0; declare d date; "
         "begin while (m < " + meses + ") do begin j = 0; while (j < " + N(kTitulosMes) + ") do begin "
         "n = n + 1; d = dateadd(mod(j, 28) day to dateadd(m month to " + primeiro + ")); "
         "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, VALORREC, SITUACAO, "
         "HISTORICO) values (lpad(:n, 8, '0'), 100000 + mod(:n, " + N(kClientes) + "), :d, :d, dateadd(30 day to :d), "
         "50 + mod(:n, 400), iif(:d < date '2026-11-01', 50 + mod(:n, 400), 0), iif(:d < date '2026-11-01', 1, 0), "
         "'PARCELA ' || :n); j = j + 1; end m = m + 1; end end"});
    // The sales of two items each, month by month.
    const std::string vendedor = "990002";
    db::test::ExecuteStatements(
        *bd,
        {"insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO, ENDERECO) values (990002, 'F', "
         "'VENDEDORA', '529.982.247-25', 0, 900001)",
         "insert into FUNCIONARIOS (CODIGO, VENDEDOR) values (990002, 'S')",
         "update or insert into PRAZOS (CODIGO, DESCRICAO, SITUACAO, TIPOVENDA, QTPARC) values (990, 'À VISTA', 'A', "
         "'V', 0) matching (CODIGO)"});
    // The sales and the cash movements, each month saved apart as the
    // stations save (read committed), so that the months' kept sums of the
    // stock and of the accounts are joined as theirs.
    for (int m = 0; m < 12 * Anos; ++m) {
        db::TIBTransaction tr(bd.get());
        for (const char* p : {"read_committed", "rec_version", "wait"}) tr.Params().Add(p);
        db::TIBSQL q(bd.get(), &tr);
        tr.StartTransaction();
        q.SQL().SetText("execute block as declare j integer = 0; declare n integer; declare d date; "
                        "begin while (j < " + N(kVendasMes) + ") do begin "
                        "n = " + N(m * kVendasMes + 1) + " + j; d = dateadd(mod(j, 28) day to dateadd(" + N(m) +
                        " month to " + primeiro + ")); "
                        "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, SUBTOTAL) values (:n, "
                        "'V', :d, 100000 + mod(:n, " + N(kClientes) + "), " + vendedor + ", 990, 30); "
                        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                        "VALORTOTAL) values (:n, 1, 'P' || lpad(mod(:n * 11, " + N(kProdutos) + "), 5, '0'), 1, "
                        "'UN', 1, 10, 10); "
                        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                        "VALORTOTAL) values (:n, 2, 'P' || lpad(mod(:n * 17 + 3, " + N(kProdutos) + "), 5, '0'), 2, "
                        "'UN', 1, 10, 20); j = j + 1; end end");
        q.ExecQuery();
        q.Close();
        q.SQL().SetText("execute block as declare j integer = 0; declare n integer; declare d date; "
                        "begin while (j < " + N(kMovimentosMes) + ") do begin "
                        "n = " + N(m * kMovimentosMes + 1) + " + j; d = dateadd(mod(j, 28) day to dateadd(" + N(m) +
                        " month to " + primeiro + ")); "
                        "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, CONTA_DEBITO, VALOR, HISTORICO, "
                        "RESPONSAVEL, DESPESA) values (:n, :d, iif(mod(:n, 3) = 0, null, 99999), iif(mod(:n, 3) = 0, "
                        "99999, null), 1 + mod(:n, 97), 'MOVIMENTO ' || :n, 1 + mod(:n, 5), 'VENDAS'); j = j + 1; end end");
        q.ExecQuery();
        tr.Commit();
    }
    // The versions the joins of the kept sums left behind go, as the shop's
    // sweep takes them, before any work is timed.
    for (const char* t : {"ESTOQUE_SALDO_MES", "ESTOQUE_SALDO_ANO", "MOVCONTAS_SALDO"})
        (void)db::test::FirstValue(*bd, std::string("select count(*) from ") + t);
    return *bd;
}

std::string Fonte(const std::string& arquivo) { return rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + arquivo); }

// The month's block 0; the number of items (0200) it declares.
int Bloco0(db::TIBDatabase& bd) {
    TDMSPEDPISCofins dm(nullptr, false, "", &bd);
    dm.DataInicial = kInicio;
    dm.DataFinal = kFim;
    dm.GerarBloco0();
    return dm.SPED.Bloco_0().Registro0001()->Registro0140.Items(0)->Registro0200.Count();
}

// The month's Sintegra file; its number of lines.
int Sintegra(db::TIBDatabase& bd, const std::string& Nome) {
    const std::string arquivo = db::test::TempFolder() + "/" + Nome;
    TDMSintegra dm(nullptr, &bd);
    dm.DataInicial = kInicio;
    dm.DataFinal = kFim;
    dm.NomeArquivo = arquivo;
    dm.Gerar();
    const std::string texto = rtl::ReadFileBytes(arquivo);
    return static_cast<int>(std::count(texto.begin(), texto.end(), '\n'));
}

// The month's SPED Fiscal block C of the issued notes (profile A); its
// number of lines.
int SPEDFiscalBlocoC(db::TIBDatabase& bd) {
    return bench::BlocoCSPED(bd, kInicio, kFim, &TDMSPED::GerarRegistrosC100);
}

// The month's EFD-Contribuições block C; its number of C100.
int BlocoC(db::TIBDatabase& bd) {
    TDMSPEDPISCofins dm(nullptr, false, "", &bd);
    dm.DataInicial = kInicio;
    dm.DataFinal = kFim;
    dm.GerarDoctoSRecOuCred = true;
    dm.GerarBlocoC();
    int notas = 0;
    const auto& c010 = dm.SPED.Bloco_C().RegistroC001()->RegistroC010;
    for (int i = 0; i < c010.Count(); ++i) notas += c010.Items(i)->RegistroC100.Count();
    return notas;
}

// The receivables report of the open titles (those of the last two months;
// the older ones are paid), the window's filters at their defaults; its
// number of pages.
int Receber(db::TIBDatabase& bd) {
    static const std::string modelo = Fonte("/business/reports/Relatorios/Receber1.xml"),
                             base = Fonte("/framework/Relatorios/RelatorioBase.xml");
    report::TReport r;
    bench::CarregarReceber1(r, bd, modelo, base, "LOJA MOVIMENTADA", kFim);
    return static_cast<int>(r.Prepare().Pages.size());
}

// The month's cash movement, every kind, the names shown; the balance
// brought forward as its summary prints it.
std::string MovimentoCaixa(db::TIBDatabase& bd, size_t& Paginas) {
    static const std::string modelo = Fonte("/business/finance/Relatorios/Caixa1.xml"),
                             base = Fonte("/framework/Relatorios/RelatorioBase.xml");
    report::TReport r;
    r.SetDatabase(&bd);
    r.LoadFromString(modelo, [&](const std::string&) { return base; });
    for (const char* p : {"AGRUPAR_DESPESA", "SIMPLIFICADO_DESPESA", "EXPANDIR_HISTORICO", "AGRUPAR_RESPONSAVEL",
                          "RESPONSAVEL", "DATA_CAIXA"})
        r.SetParameter(p, rtl::Variant(0));
    for (const char* p : {"MOSTRAR_NOME", "TIPO_VV", "TIPO_RB", "TIPO_OC", "TIPO_CV", "TIPO_PM", "TIPO_OD", "TIPO_EN"})
        r.SetParameter(p, rtl::Variant(1));
    r.SetParameter("DATA_INICIAL", rtl::Variant::FromDate(kInicio));
    r.SetParameter("DATA_FINAL", rtl::Variant::FromDate(kFim));
    r.SetParameter("DESPESA", rtl::Variant(std::string("''")));
    r.SetParameter("GRUPO", rtl::Variant(std::string("''")));
    r.SetVariable("NomeEmpresa", rtl::Variant(std::string("LOJA MOVIMENTADA")));
    r.SetVariable("TituloRelatorio", rtl::Variant(std::string("Movimento do caixa")));
    r.SetVariable("AppName", rtl::Variant(std::string("QUARVERP")));
    r.SetVariable("AppVersion", rtl::Variant(std::string("1")));
    r.SetVariable("Date", rtl::Variant::FromDate(kFim));
    const report::TPreparedReport p = r.Prepare();
    Paginas = p.Pages.size();
    std::string texto;
    for (const auto& i : p.Pages.back().Items)
        if (i.kind == report::TPrimitive::Kind::Text) texto += i.Text + "|";
    return texto;
}

// The stock report ("Estoque1") of every product at the month's last day,
// the window's options at their defaults with every sign of stock; its
// number of pages.
int Estoque(db::TIBDatabase& bd) {
    static const std::string modelo = Fonte("/business/reports/Relatorios/Estoque1.xml"),
                             base = Fonte("/framework/Relatorios/RelatorioBase.xml");
    report::TReport r;
    r.SetDatabase(&bd);
    r.LoadFromString(modelo, [&](const std::string&) { return base; });
    for (const char* p : {"TIPO_RELATORIO", "SECAO", "FORNECEDOR", "MARCA", "MOSTRAR_DETALHE_SERIACAO",
                          "USAR_PRECO_ATUAL"})
        r.SetParameter(p, rtl::Variant(0));
    for (const char* p : {"ESTPOS", "ESTZER", "ESTNEG"}) r.SetParameter(p, rtl::Variant(std::string("S")));
    for (const char* p : {"TAMANHO_INICIAL", "TAMANHO_FINAL", "COLECAO_INICIAL", "COLECAO_FINAL"})
        r.SetParameter(p, rtl::Variant(std::string()));
    for (const char* p : {"ULTIMA_COMPRA_INICIAL", "ULTIMA_COMPRA_FINAL", "ULTIMA_VENDA_INICIAL", "ULTIMA_VENDA_FINAL",
                          "VALIDADE_INICIAL", "VALIDADE_FINAL"})
        r.SetParameter(p, rtl::Variant::FromDate(0));
    r.SetParameter("TIPO_PRODUTO", rtl::Variant(-1));
    r.SetParameter("PRECO", rtl::Variant(1));
    r.SetParameter("DATA", rtl::Variant::FromDate(kFim));
    r.SetVariable("NomeEmpresa", rtl::Variant(std::string("LOJA MOVIMENTADA")));
    r.SetVariable("TituloRelatorio", rtl::Variant(std::string("Estoque Simples")));
    r.SetVariable("AppName", rtl::Variant(std::string("QUARVERP")));
    r.SetVariable("AppVersion", rtl::Variant(std::string("1")));
    r.SetVariable("Date", rtl::Variant::FromDate(kFim));
    return static_cast<int>(r.Prepare().Pages.size());
}

// How a main window fills its list: the search of every record, or the
// cash desk's day (the month's first, which every size of the history has,
// of every responsible).
template <class TModulo>
void TodosOsRegistros(TModulo& dm) {
    dm.LocalizarVarios({});
}
void DiaDoCaixa(TDMCaixa& dm) { dm.FiltrarDia(0, kInicio); }

// A main window's first page: its module made, its list filled and the
// rows of one page read; their number.
template <class TModulo, void (*Abrir)(TModulo&) = TodosOsRegistros<TModulo>>
int PrimeiraPagina(db::TIBDatabase& bd) {
    auto* dm = ui::New<TModulo>(nullptr, &bd);
    Abrir(*dm);
    int linhas = 0;
    for (db::TIBDataSet& t = dm->TabelaPrincipal; !t.Eof() && linhas < 40; t.Next()) ++linhas;
    ui::Free(dm);
    return linhas;
}

// The median of the rounds' wall times, in seconds.
double Segundos(const std::function<void()>& Trabalho) {
    std::vector<double> t;
    for (int r = 0; r < kRodadas; ++r) t.push_back(bench::Medir(Trabalho).Parede / 1e3);
    return bench::Mediana(t);
}

// The counters of one piece of work on both histories, and the goals.
void Julgar(benchmark::State& state, const char* Nome, double Dois, double Cinco) {
    state.counters["s_2anos"] = Dois;
    state.counters["s_5anos"] = Cinco;
    state.counters["razao_5_2"] = Cinco / Dois;
    std::fprintf(stderr, "%s: %.3f s on two years, %.3f s on five (%.2f)\n", Nome, Dois, Cinco,
                 Cinco / Dois);
    if (bench::Fumaca()) return;
    if (Dois > kLimiteSegundos)
        state.SkipWithError(("two years take " + rtl::FormatFloat("0.00", Dois) + " s, over 3 s").c_str());
    else if (Cinco > kLimiteRazao * Dois)
        state.SkipWithError(("five years take " + rtl::FormatFloat("0.00", Cinco / Dois) +
                             " times two years, over 1.3").c_str());
}

// A piece of work whose result is a count, the same on both histories and at
// least Minimo.
void DosDoisTamanhos(benchmark::State& state, const char* Nome,
                     const std::function<int(db::TIBDatabase&, int)>& Trabalho, int Minimo) {
    db::TIBDatabase &dois = Base(2), &cinco = Base(5);
    for (auto _ : state) {
        int n2 = 0, n5 = 0;
        // The two histories take turns at going first, round after round, and
        // a work of a few milliseconds runs more rounds (as many as fit in
        // about half a second, up to 41): a loaded machine's moments fall on
        // both alike, and a millisecond's jitter does not make the ratio.
        std::vector<double> v2, v5;
        for (int r = 0, rodadas = kRodadas; r < rodadas; ++r) {
            const auto dois_ = [&] { v2.push_back(bench::Medir([&] { n2 = Trabalho(dois, 2); }).Parede / 1e3); };
            const auto cinco_ = [&] { v5.push_back(bench::Medir([&] { n5 = Trabalho(cinco, 5); }).Parede / 1e3); };
            if (r % 2) {
                cinco_();
                dois_();
            } else {
                dois_();
                cinco_();
            }
            if (r == 0 && !bench::Fumaca())
                rodadas = std::clamp(static_cast<int>(0.5 / (v2[0] + v5[0])), kRodadas, 41);
        }
        const double t2 = bench::Mediana(v2), t5 = bench::Mediana(v5);
        if (n2 < Minimo || n2 != n5) {
            state.SkipWithError((std::string(Nome) + ": " + N(n2) + " on two years, " + N(n5) + " on five").c_str());
            break;
        }
        state.counters["quantidade"] = n2;
        Julgar(state, Nome, t2, t5);
    }
}

void BM_EFDContribuicoesBloco0(benchmark::State& state) {
    DosDoisTamanhos(state, "EFD-Contribuições, bloco 0 (itens 0200)",
                    [](db::TIBDatabase& bd, int) { return Bloco0(bd); }, 1);
}
BENCHMARK(BM_EFDContribuicoesBloco0)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MovimentoCaixa(benchmark::State& state) {
    db::TIBDatabase &dois = Base(2), &cinco = Base(5);
    for (auto _ : state) {
        size_t paginas2 = 0, paginas5 = 0;
        std::string texto2, texto5;
        const double t2 = Segundos([&] { texto2 = MovimentoCaixa(dois, paginas2); });
        const double t5 = Segundos([&] { texto5 = MovimentoCaixa(cinco, paginas5); });
        // Its balance brought forward as an independent sum gives it.
        const std::string anterior = db::test::FirstValue(
            cinco, "select cast(coalesce(sum(iif(CONTA_CREDITO = 99999, VALOR, -VALOR)), 0) * 100 as bigint) from "
                   "MOVCONTAS where DATA < date '2026-12-01'");
        const std::string esperado = rtl::FormatFloat("#,##0.00", static_cast<double>(std::stoll(anterior)) / 100);
        if (paginas2 == 0 || paginas2 != paginas5 || texto5.find("|" + esperado + "|") == std::string::npos) {
            state.SkipWithError(("the report's balance brought forward is not " + esperado + ": " + texto5).c_str());
            break;
        }
        state.counters["paginas"] = static_cast<double>(paginas2);
        Julgar(state, "Movimento do caixa", t2, t5);
    }
}
BENCHMARK(BM_MovimentoCaixa)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Sintegra(benchmark::State& state) {
    DosDoisTamanhos(
        state, "Sintegra (linhas)",
        [](db::TIBDatabase& bd, int anos) { return Sintegra(bd, "sintegra-" + N(anos) + ".txt"); }, kNotasMes);
}
BENCHMARK(BM_Sintegra)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EFDContribuicoesBlocoC(benchmark::State& state) {
    DosDoisTamanhos(state, "EFD-Contribuições, bloco C (C100)", [](db::TIBDatabase& bd, int) { return BlocoC(bd); },
                    kNotasMes);
}
BENCHMARK(BM_EFDContribuicoesBlocoC)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SPEDFiscalBlocoC(benchmark::State& state) {
    DosDoisTamanhos(state, "SPED Fiscal, bloco C (linhas)", [](db::TIBDatabase& bd, int) { return SPEDFiscalBlocoC(bd); },
                    kNotasMes);
}
BENCHMARK(BM_SPEDFiscalBlocoC)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ContasReceber(benchmark::State& state) {
    DosDoisTamanhos(state, "Contas a receber (páginas)", [](db::TIBDatabase& bd, int) { return Receber(bd); }, 1);
}
BENCHMARK(BM_ContasReceber)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Estoque(benchmark::State& state) {
    DosDoisTamanhos(state, "Estoque (páginas)", [](db::TIBDatabase& bd, int) { return Estoque(bd); }, 1);
}
BENCHMARK(BM_Estoque)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrimeiraPagina(benchmark::State& state, const char* Nome, int (*Pagina)(db::TIBDatabase&)) {
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    DosDoisTamanhos(state, Nome, [Pagina](db::TIBDatabase& bd, int) { return Pagina(bd); }, bench::Fumaca() ? 1 : 40);
}
BENCHMARK_CAPTURE(BM_PrimeiraPagina, Vendas, "Vendas, primeira página", &PrimeiraPagina<TDMVendas>)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PrimeiraPagina, Receber, "Contas a receber, primeira página", &PrimeiraPagina<TDMReceber>)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PrimeiraPagina, NotasFiscais, "Notas fiscais, primeira página", &PrimeiraPagina<TDMNotasFiscais>)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PrimeiraPagina, Caixa, "Caixa do dia, primeira página", &PrimeiraPagina<TDMCaixa, DiaDoCaixa>)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PrimeiraPagina, Produtos, "Produtos, primeira página", &PrimeiraPagina<TDMProdutos>)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// The closing of a day of the whole cash (the month's 24th, 25th and 26th,
// one a round), confirmed as the user confirms it; the final balance it
// stores as an independent sum of the movements gives it.
void BM_FechamentoCaixa(benchmark::State& state) {
    db::TIBDatabase &dois = Base(2), &cinco = Base(5);
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    auto dialogos = std::make_shared<ui::TScriptedInteraction>();
    ui::Application().SetInteraction(dialogos);
    std::map<db::TIBDatabase*, int> dias;
    auto fechar = [&](db::TIBDatabase& bd) {
        dialogos->ExpectMessage("Confirma o fechamento do movimento?", ui::mrYes);
        TDMManutencaoConta m(&bd);
        m.FecharMovimento(99999, 0, true, rtl::EncodeDate(2026, 12, 24 + dias[&bd]++));
    };
    for (auto _ : state) {
        const double t2 = Segundos([&] { fechar(dois); });
        const double t5 = Segundos([&] { fechar(cinco); });
        for (db::TIBDatabase* bd : {&dois, &cinco}) {
            const std::string sql =
                "select coalesce(list(K.DATA || ': ' || K.SALDO_FINAL || ' <> ' || (select coalesce(sum(iif("
                "M.CONTA_CREDITO = 99999, M.VALOR, -M.VALOR)), 0) from MOVCONTAS M where M.DATA <= K.DATA and "
                "99999 in (M.CONTA_CREDITO, M.CONTA_DEBITO)), '; '), '') from CAIXA K where K.CONTA = 99999 and "
                "K.SALDO_FINAL <> (select coalesce(sum(iif(M.CONTA_CREDITO = 99999, M.VALOR, -M.VALOR)), 0) from "
                "MOVCONTAS M where M.DATA <= K.DATA and 99999 in (M.CONTA_CREDITO, M.CONTA_DEBITO))";
            const std::string errados = db::test::FirstValue(*bd, sql);
            const std::string fechados =
                db::test::FirstValue(*bd, "select count(*) from CAIXA where CONTA = 99999 and SITUACAO = 1");
            if (!errados.empty() || fechados != N(dias[bd]) || !dialogos->Failures().empty()) {
                state.SkipWithError(("the closings' final balances: " + errados + " (" + fechados + " closed)").c_str());
                break;
            }
        }
        Julgar(state, "Fechamento do caixa", t2, t5);
    }
    ui::Application().SetInteraction(nullptr);
}
BENCHMARK(BM_FechamentoCaixa)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
