// The note generation: an NF-e from a 100-item sale (among 10,000 products)
// through the generation module against plain prepared statements that read the
// same source rows and write the same note rows with the same columns (header,
// items, payment, link, sequence, audit) in one transaction. Goal: the module
// within twice the time of the plain statements prepared once and kept, as the
// module keeps its own (BM_LadoALado alternates the two note by note and gives
// the ratio); the same statements prepared for every note are measured beside
// them.
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/NotasTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

// Worked out at start-up through bench::Tamanho, as kProdutos is, so neither is a compile-time
// constant.
const int kItens = bench::Tamanho(100);
// Both sides invoice this one sale. The text "Venda 9301" in the plain header row repeats the
// number as a literal and has to follow any change here.
constexpr int kVenda = 9301;
// A shop's register of products, each with its rule for the state: the
// item reads find their product by its key among them.
const int kProdutos = bench::Tamanho(10000);

// The database is opened and filled on the first call; later calls return the same connection, so
// the benchmarks share one set of products and one sale.
TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_notas.fdb");
    teste::PrepararCadastrosNotas(bd);
    // One execute block makes all the products on the server, without a round trip for each.
    // Product 42 becomes 'P000042' with the description 'PRODUTO 42', and gets one rule row for
    // the state SP.
    teste::Executar(bd, {"execute block as declare i integer = 1; begin while (i <= " + std::to_string(kProdutos) +
                             ") do begin insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, "
                             "TIPO, NCM, PIS_CST, COFINS_CST) values ('P' || lpad(:i, 6, '0'), 'PRODUTO ' || :i, 901, "
                             "'UN', 9901, 0, '10063021', '01', '01'); insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, "
                             "TRIB_SAIDA) values ('P' || lpad(:i, 6, '0'), 'SP', 9101); i = i + 1; end end"});
    std::vector<teste::TItemVendaTeste> itens;
    // The items alternate between NF1 and NF2 while the fourth value runs from 1 to 5: i = 7 gives
    // NF2 and 3. None of them uses the P products, which are there to give the item lookups a
    // table of realistic size.
    for (int i = 0; i < kItens; ++i) itens.push_back({i % 2 ? "NF2" : "NF1", "UN", 1, 1 + i % 5, "12.5"});
    teste::VendaTeste(bd, kVenda, 9201, itens);
    return bd;
}

// The link rows go before the notes they point to. The id generator and the next-number row are
// left alone, so ids go on climbing while note numbers can be used again. Each benchmark function
// counts from number 1, and the library may call it several times, so notes left behind would
// collide with new ones.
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
    // Every note takes a new number, and its rows are deleted with the clock stopped, so each
    // generation meets tables of the same size and the deletes don't count.
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm.GerarNotaFiscal("55", "1", 0, 0, "", {std::to_string(kVenda)}, numero++, 1, 0, 1, 5,
                                                    0, rtl::Date(), rtl::Date(), dados, opcoes));
        state.PauseTiming();
        limpar(bd);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GerarNotaFiscal)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(3.0));

// The same reads and writes as plain prepared statements: the sale with its
// recipient, its items with product and rule, its payment, the company's
// state, the number check and the note's id; the header, item and payment
// rows with the module's columns, the link, the sequence and the audit row.
// Values are simple arithmetic (18 % ICMS, PIS 1.65 %, COFINS 7.6 %): the
// rows hold the same columns, not the module's every tax.
const char* const ColunasCabecalho[] = {
    "ID_NOTAFISCAL", "SITUACAO", "NUMERO", "DATAEMISSAO", "HORAEMISSAO", "DATASAIDA", "HORASAIDA", "MODELO", "SERIE",
    "TIPO", "DESTINO_OPERACAO", "DESTINACAO_MERCADORIAS", "NFE_PRESENCA", "BASECALC_ICMS", "VALOR_ICMS",
    "BASECALC_ICMS_SUBST", "VALOR_ICMS_SUBST", "VALOR_TOTAL_PRODUTOS", "VALOR_TOTAL_SERVICOS", "VALOR_FRETE",
    "VALOR_SEGURO", "DESPESAS_ACESSORIAS", "VALOR_DESCONTO", "VALOR_TOTAL_IPI", "VALOR_TOTAL_IPI_DEVOLUCAO",
    "VALOR_TOTAL_ISSQN", "VALOR_TOTAL_PIS", "VALOR_TOTAL_COFINS", "VALOR_TOTAL_II", "VALOR_TOTAL_CREDITO_SN",
    "VALOR_ICMS_DESON", "VALOR_FCP", "VALOR_FCP_ST", "VALOR_FCP_UF_DEST", "VALOR_ICMS_UF_DEST", "VALOR_ICMS_UF_REM",
    "BASECALC_QTD_ICMS_MONO", "VALOR_ICMS_MONO", "BASECALC_QTD_ICMS_MONO_RETEN", "VALOR_ICMS_MONO_RETEN",
    "BASECALC_QTD_ICMS_MONO_RET", "VALOR_ICMS_MONO_RET", "VALOR_TOTAL_NOTA", "TIPO_PAGAMENTO", "FRETE_POR_CONTA",
    "PESO_BRUTO", "PESO_LIQUIDO", "NATUREZA_OPERACAO", "CRT", "CODIGO_DESTINATARIO", "NOME_DESTINATARIO",
    "CPFCNPJ_DESTINATARIO", "IE_DESTINATARIO", "TIPO_IE_DESTINATARIO", "DOC_ESTRANGEIRO_DESTINATARIO",
    "SUFRAMA_DESTINATARIO", "LOGRADOURO_DESTINATARIO", "NUMERO_DESTINATARIO", "COMPLEMENTO_DESTINATARIO",
    "BAIRRO_DESTINATARIO", "CEP_DESTINATARIO", "MUNICIPIO_DESTINATARIO", "UF_DESTINATARIO", "TELEFONE_DESTINATARIO",
    "EMAIL_DESTINATARIO", "DADOS_ADICIONAIS", "MENSAGEM_CORPONOTA", "NFE_TIPO_EMISSAO", "NFE_FINALIDADE"};
// The order is a contract: the item values are bound by position, so a column added or moved here
// needs the same change in the run of P() calls in NotaPorInstrucoes. The header and payment lists
// are tied to their bindings in the same way.
const char* const ColunasItem[] = {
    "ID_NOTAFISCAL", "ITEM", "COD_ITEM", "DESCRICAO", "GTIN", "CODIGO_BARRAS", "NUMERO_SERIE", "CFOP", "CLASS_FISCAL",
    "EX_IPI", "CEST", "QUANTIDADE", "UNIDADE", "VALOR_UNITARIO", "VALOR_TOTAL", "VALOR_DESCONTO", "VALOR_FRETE",
    "VALOR_SEGURO", "VALOR_DESPESAS", "ICMS_CST", "ICMS_MODALIDADE_BC", "ICMS_REDUCAO_BC", "ICMS_DIFERIMENTO", "ICMS",
    "ICMS_BASECALC", "VALOR_ICMS", "VALOR_ICMS_OPERACAO", "VALOR_ICMS_DIFERIDO", "ICMS_BASECALC_FCP", "VALOR_ICMS_FCP",
    "VALOR_ICMS_FCP_DIFERIDO", "VALOR_ICMS_FCP_EFETIVO", "ICMS_DIFERIMENTO_FCP", "ICMS_FCP", "ICMS_MODALIDADE_BC_ST",
    "ICMS_REDUCAO_BC_ST", "ICMS_MARGEM_ST", "ICMS_ST", "ICMS_FCP_ST", "ICMS_BASECALC_ST", "VALOR_ICMS_ST",
    "ICMS_BASECALC_FCP_ST", "VALOR_ICMS_FCP_ST", "ICMS_MOTIVO_DESON", "ICMS_MOTIVO_DESON_ST", "VALOR_ICMS_DESON",
    "VALOR_ICMS_DESON_ST", "IPI_CST", "IPI_BASECALC", "IPI", "VALOR_IPI", "IPI_COD_ENQ", "II_BASECALC", "II",
    "VALOR_II", "PIS_CST", "COFINS_CST", "PIS_BASECALC", "PIS", "VALOR_PIS", "COFINS_BASECALC", "COFINS",
    "VALOR_COFINS", "FUNRURAL_BASECALC", "VALOR_FUNRURAL", "FUNRURAL", "CSOSN", "CREDITO_SN", "VALOR_CREDITO_SN",
    "INFORMACOES_ADICIONAIS", "CARGA_TRIBUTARIA", "COD_BENEFICIO_FISCAL", "SOMAR_TOTAL"};
const char* const ColunasPagamento[] = {
    "ID_NOTAFISCAL", "ITEM", "TIPO_PAGAMENTO", "FORMA_PAGAMENTO", "DESCRICAO", "VALOR", "VALOR_TROCO",
    "CNPJ_OPERADORA_CARTAO", "BANDEIRA_CARTAO", "CODIGO_AUTORIZACAO_CARTAO"};

// Taking the array by reference lets the compiler deduce N. Columns A and B of table T give
// "insert into T (A, B) values (:A, :B)", so parameter i belongs to column i, which the binding by
// position relies on.
template <size_t N>
std::string insercao(const char* tabela, const char* const (&colunas)[N]) {
    std::string c, v;
    for (const char* n : colunas) {
        c += (c.empty() ? "" : ", ") + std::string(n);
        v += (v.empty() ? ":" : ", :") + std::string(n);
    }
    return std::string("insert into ") + tabela + " (" + c + ") values (" + v + ")";
}

// A text column's value, null kept.
struct TTexto {
    std::string v;
    // Null is the default, so an empty TTexto{} means null, which is not the same as a present but
    // empty string.
    bool nulo = true;
};
TTexto texto(const db::TField* f) {
    return f->IsNull() ? TTexto{} : TTexto{f->AsString(), false};
}
// The explicit Clear matters because the statements are reused: a null must replace the value that
// the row before left in the parameter.
void atribuir(db::TParam* p, const TTexto& t) {
    if (t.nulo)
        p->Clear();
    else
        p->SetAsString(t.v);
}

// The statements of the plain side, each prepared when first run.
struct TInstrucoes {
    // Declared ahead of the statements that take its address: members are built in this order and
    // destroyed in reverse, so the transaction outlives them all.
    TIBTransaction tr;
    TIBSQL empresa, venda, itens, pagamentos, existe, gerador, cab, item, pag, vinculo, seq, log;
    explicit TInstrucoes(TIBDatabase& bd)
        : empresa(&bd, &tr), venda(&bd, &tr), itens(&bd, &tr), pagamentos(&bd, &tr), existe(&bd, &tr),
          gerador(&bd, &tr), cab(&bd, &tr), item(&bd, &tr), pag(&bd, &tr), vinculo(&bd, &tr), seq(&bd, &tr),
          log(&bd, &tr) {
        tr.SetDefaultDatabase(&bd);
        // With rec_version a read takes the latest committed version of a row even while another
        // transaction is changing it. With nowait a lock conflict fails at once instead of adding
        // waiting time to the measurement.
        tr.Params().SetText("read_committed\nrec_version\nnowait");
    }
};
// A statement that is already prepared keeps its text and its plan. This one test serves both
// variants: a kept TInstrucoes prepares during its first note only, a new one prepares again. The
// caller still builds the text on each call; what is saved is the prepare.
void definir(TIBSQL& q, const std::string& sql) {
    if (!q.Prepared()) q.SQL().SetText(sql);
}

// One note through plain statements; returns its id.
int NotaPorInstrucoes(TInstrucoes& s, int numero) {
    TIBTransaction& tr = s.tr;
    // Everything from here to the Commit at the end is one transaction, the source reads included.
    tr.StartTransaction();
    TIBSQL &empresa = s.empresa, &venda = s.venda, &itens = s.itens, &pagamentos = s.pagamentos, &existe = s.existe,
           &gerador = s.gerador, &cab = s.cab, &item = s.item, &pag = s.pag, &vinculo = s.vinculo, &seq = s.seq,
           &log = s.log;
    definir(empresa,
            "select CI.UF from PARAMETROS PA inner join ENDERECOS EN on (EN.ID = PA.ENDERECO) inner join CIDADES CI on "
            "(CI.CODIGO = EN.CIDADE) where PA.EMPRESA = 1");
    empresa.ExecQuery();
    // No later statement uses this value; the query is here for the cost of the read.
    const std::string ufEmpresa = empresa.Fields(0)->AsString();
    // Each query is closed once its values are copied out, so that the kept statement can be
    // executed again for the next note.
    empresa.Close();
    definir(venda,
            "select PE.CODIGO, PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, PE.RG_IE, PE.TIPO_IE, PE.DOC_ESTRANGEIRO, PE.SUFRAMA, "
            "EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP, CI.CIDADE, CI.UF, PE.TELEFONE, PE.EMAIL from "
            "VENDAS VD inner join PESSOAS PE on (PE.CODIGO = VD.CLIENTE) inner join ENDERECOS EN on (EN.ID = "
            "VD.ENDERECO) inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) where VD.NUMERO = :N");
    venda.ParamByName("N")->SetAsInteger(kVenda);
    venda.ExecQuery();
    std::vector<TTexto> destinatario;
    // The positions matter further down: 0 is the code, 13 is the state that selects the tax rule,
    // and 1 to 15 follow the order of the recipient columns in ColunasCabecalho, from the name to
    // the e-mail.
    for (int i = 0; i < 16; ++i) destinatario.push_back(texto(venda.Fields(i)));
    venda.Close();
    // The left joins keep an item whose product has no rule for the state; its rule columns then
    // come back null. The order by makes the note's item numbers follow those of the sale.
    definir(itens,
            "select ITV.PRODUTO, PR.DESCRICAO, PR.CODIGO_BARRAS, ITV.NUMERO_SERIE, PR.NCM, PR.EX_IPI, PR.CEST, "
            "ITV.QUANTVD, ITV.UNIDADE, ITV.VALORUNIT, ITV.VALORTOTAL, ITV.VDESCONTO, ITV.VALOR_FRETE, "
            "ITV.VALOR_SEGURO, ITV.VALOR_DESPESAS, TR.ICMS_CST, TR.ICMS_MODALIDADE_BC, TR.ICMS_REDUCAO_BC, "
            "TR.ICMS_DIFERIMENTO, TR.ALIQUOTA, TR.ICMS_DIFERIMENTO_FCP, TR.FCP, TR.ICMS_MODALIDADE_BC_ST, "
            "TR.ICMS_REDUCAO_BC_ST, TR.ICMS_MARGEM_ST, TR.ALIQUOTA_ST, TR.FCP_ST, TR.MOTIVO_DESON_ICMS, "
            "TR.MOTIVO_DESON_ICMS_ST, PR.IPI_CST, PR.IPI, PR.IPI_COD_ENQ, PR.PIS_CST, PR.COFINS_CST, PR.CSOSN, "
            "PR.INFORMACOES_ADICIONAIS, TR.COD_AJUSTE, ITV.PESOBRUTO, ITV.PESOLIQ from ITVENDA ITV inner join PRODUTOS "
            "PR on (PR.CODIGO = ITV.PRODUTO) left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = "
            ":UF) left join TRIBUTACOES TR on (TR.CODIGO = PT.TRIB_SAIDA) where ITV.NUMERO = :N order by ITV.ITEM");
    itens.ParamByName("N")->SetAsInteger(kVenda);
    // The rule is chosen by the recipient's state, so the recipient has to be read before the
    // items.
    itens.ParamByName("UF")->SetAsString(destinatario[13].v);
    // One sale item held in memory. Only the serial number keeps the difference between null and
    // empty; the other columns are flattened to plain values, and the binding below decides which
    // of them go back to null.
    struct L {
        TTexto serie;
        std::string produto, descricao, barras, ncm, exIpi, cest, unidade, cst, ipiCst, ipiEnq, pis, cofins,
            informacoes, ajuste;
        double quantidade = 0, unitario = 0;
        rtl::Currency total, desconto, frete, seguro, despesas, reducao, diferimento, aliquota, diferimentoFCP, fcp,
            reducaoST, margemST, aliquotaST, fcpST, ipi, pesoBruto, pesoLiquido;
        int modalidade = 0, modalidadeST = 0, csosn = 0;
    };
    std::vector<L> ls;
    // All the items are read before anything is written, because the header row carries their
    // totals and is inserted before them.
    for (itens.ExecQuery(); !itens.Eof(); itens.Next()) {
        L l;
        auto F = [&](int i) { return itens.Fields(i); };
        l.produto = F(0)->AsString(), l.descricao = F(1)->AsString(), l.barras = F(2)->AsString();
        l.serie = texto(F(3)), l.ncm = F(4)->AsString(), l.exIpi = F(5)->AsString(), l.cest = F(6)->AsString();
        l.quantidade = F(7)->AsFloat(), l.unidade = F(8)->AsString(), l.unitario = F(9)->AsFloat();
        l.total = F(10)->AsCurrency(), l.desconto = F(11)->AsCurrency(), l.frete = F(12)->AsCurrency();
        l.seguro = F(13)->AsCurrency(), l.despesas = F(14)->AsCurrency(), l.cst = F(15)->AsString();
        l.modalidade = F(16)->AsInteger(), l.reducao = F(17)->AsCurrency(), l.diferimento = F(18)->AsCurrency();
        l.aliquota = F(19)->AsCurrency(), l.diferimentoFCP = F(20)->AsCurrency(), l.fcp = F(21)->AsCurrency();
        l.modalidadeST = F(22)->AsInteger(), l.reducaoST = F(23)->AsCurrency(), l.margemST = F(24)->AsCurrency();
        // The reading jumps from column 26 to 29: the two exemption reasons, 27 and 28, are
        // selected but not copied, and the item row gets null in their place.
        l.aliquotaST = F(25)->AsCurrency(), l.fcpST = F(26)->AsCurrency(), l.ipiCst = F(29)->AsString();
        l.ipi = F(30)->AsCurrency(), l.ipiEnq = F(31)->AsString(), l.pis = F(32)->AsString();
        l.cofins = F(33)->AsString(), l.csosn = F(34)->AsInteger(), l.informacoes = F(35)->AsString();
        l.ajuste = F(36)->AsString(), l.pesoBruto = F(37)->AsCurrency(), l.pesoLiquido = F(38)->AsCurrency();
        ls.push_back(std::move(l));
    }
    itens.Close();
    definir(pagamentos,
            "select FP.TIPO_NFCE, FP.DESCRICAO, VA.VALOR_RECEBIDO, VA.VALOR_TROCO from VENDA_AVISTA VA inner join "
            "FORMA_PAGAMENTO FP on (FP.CODIGO = VA.FORMA_PAGAMENTO) where VA.NUMERO = :N");
    pagamentos.ParamByName("N")->SetAsInteger(kVenda);
    // One payment row is read and one is written, so this side fits a sale paid in a single way.
    pagamentos.ExecQuery();
    const std::string formaPagamento = pagamentos.Fields(0)->AsString(),
                      descricaoPagamento = pagamentos.Fields(1)->AsString();
    const rtl::Currency recebido = pagamentos.Fields(2)->AsCurrency(), troco = pagamentos.Fields(3)->AsCurrency();
    pagamentos.Close();
    // The model and series are literals here and again in the header values; the two places have
    // to agree for the check to mean anything.
    definir(existe,
            "select count(*) from NOTASFISCAIS where MODELO = '55' and SERIE = '1' and NUMERO = :N");
    existe.ParamByName("N")->SetAsInteger(numero);
    existe.ExecQuery();
    // Thrown before the generator is touched, so a refused number uses up no id.
    if (existe.Fields(0)->AsInteger() > 0) throw std::runtime_error("número em uso");
    existe.Close();
    // A Firebird generator stands outside transactions: the step it takes here stays taken even if
    // the note is later rolled back.
    definir(gerador, "select gen_id(GEN_NOTASFISCAIS_ID, 1) from RDB$DATABASE");
    gerador.ExecQuery();
    const int id = gerador.Fields(0)->AsInteger();
    gerador.Close();

    const rtl::Currency zero, pis = rtl::Currency::FromRaw(165), cofins = rtl::Currency::FromRaw(760);
    rtl::Currency total, icms, totalPis, totalCofins, pesoBruto, pesoLiquido;
    // The header totals add up the same per-item formulas that the item rows use below, so the
    // header equals the sum of its items. A total of 37.50 at an 18 % rate adds 6.75 to icms.
    for (const L& l : ls) {
        pesoBruto += l.pesoBruto;
        pesoLiquido += l.pesoLiquido;
        total += l.total;
        icms += l.total * l.aliquota / 100;
        totalPis += l.total * pis / 100;
        totalCofins += l.total * cofins / 100;
    }
    definir(cab, insercao("NOTASFISCAIS", ColunasCabecalho));
    {
        int c = 0;
        // Each call hands out the next parameter. The comma operator works from left to right, so
        // the order of the calls is the order of the columns. Two P() calls as arguments of one
        // function would not have that guarantee.
        auto P = [&]() { return cab.Params()[c++]; };
        P()->SetAsInteger(id), P()->SetAsInteger(4), P()->SetAsInteger(numero);
        P()->SetAsDate(static_cast<int>(rtl::Date())), P()->SetAsTime(0.5),
            P()->SetAsDate(static_cast<int>(rtl::Date()));
        P()->SetAsTime(0.5), P()->SetAsString("55"), P()->SetAsString("1"), P()->SetAsString("S");
        P()->SetAsInteger(1), P()->SetAsInteger(1), P()->SetAsInteger(1);
        P()->SetAsCurrency(total), P()->SetAsCurrency(icms);
        // Two zeros: the base and the value of ICMS by substitution.
        for (int i = 0; i < 2; ++i) P()->SetAsCurrency(zero);
        P()->SetAsCurrency(total);
        // Eight zeros, from VALOR_TOTAL_SERVICOS to VALOR_TOTAL_ISSQN. A wrong count in such a run
        // shifts every value after it into the neighbouring column.
        for (int i = 0; i < 8; ++i) P()->SetAsCurrency(zero);
        P()->SetAsCurrency(totalPis), P()->SetAsCurrency(totalCofins);
        // Fourteen zeros, from VALOR_TOTAL_II to VALOR_ICMS_MONO_RET.
        for (int i = 0; i < 14; ++i) P()->SetAsCurrency(zero);
        P()->SetAsCurrency(total), P()->SetAsInteger(0), P()->SetAsInteger(9);
        P()->SetAsCurrency(pesoBruto), P()->SetAsCurrency(pesoLiquido), P()->SetAsString("VENDA"), P()->SetAsInteger(3);
        // The code was read as text; std::stoi throws if it is empty, so a recipient without a
        // code doesn't get as far as a row.
        P()->SetAsInteger(std::stoi(destinatario[0].v));
        // Nulls in the recipient's data pass through as nulls, which the comparison of empty
        // columns depends on.
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
            atribuir(P(), destinatario[static_cast<size_t>(i)]);
        // The body message gets an empty string and not null: the check in MesmasColunas tells the
        // two apart.
        P()->SetAsString("Venda 9301"), P()->SetAsString(""), P()->SetAsInteger(1), P()->SetAsInteger(1);
    }
    // The header goes in first because the item, payment and link rows carry its id.
    cab.ExecQuery();
    definir(item, insercao("ITENS_NOTAFISCAL", ColunasItem));
    int n = 0;
    for (const L& l : ls) {
        int c = 0;
        auto P = [&]() { return item.Params()[c++]; };
        const rtl::Currency valorIcms = l.total * l.aliquota / 100;
        P()->SetAsInteger(id), P()->SetAsInteger(++n), P()->SetAsString(l.produto), P()->SetAsString(l.descricao);
        // The product's bar code goes into GTIN and CODIGO_BARRAS gets an empty string; the serial
        // number is the one text here that may be written as null.
        P()->SetAsString(l.barras), P()->SetAsString(""), atribuir(P(), l.serie), P()->SetAsInteger(5102);
        P()->SetAsString(l.ncm), P()->SetAsString(l.exIpi), P()->SetAsString(l.cest), P()->SetAsFloat(l.quantidade);
        P()->SetAsString(l.unidade), P()->SetAsFloat(l.unitario), P()->SetAsCurrency(l.total);
        P()->SetAsCurrency(l.desconto), P()->SetAsCurrency(l.frete), P()->SetAsCurrency(l.seguro);
        P()->SetAsCurrency(l.despesas), P()->SetAsString(l.cst), P()->SetAsInteger(l.modalidade);
        P()->SetAsCurrency(l.reducao), P()->SetAsCurrency(l.diferimento), P()->SetAsCurrency(l.aliquota);
        // The ICMS base is the full item total. The reduction and deferral rates are stored in
        // their columns but don't enter this sum.
        P()->SetAsCurrency(l.total), P()->SetAsCurrency(valorIcms), P()->SetAsCurrency(valorIcms);
        // Five zeros, from VALOR_ICMS_DIFERIDO to VALOR_ICMS_FCP_EFETIVO.
        for (int i = 0; i < 5; ++i) P()->SetAsCurrency(zero);
        P()->SetAsCurrency(l.diferimentoFCP), P()->SetAsCurrency(l.fcp), P()->SetAsInteger(l.modalidadeST);
        P()->SetAsCurrency(l.reducaoST), P()->SetAsCurrency(l.margemST), P()->SetAsCurrency(l.aliquotaST);
        P()->SetAsCurrency(l.fcpST);
        // Four zeros: base and value of ICMS by substitution, then the same pair for its FCP.
        for (int i = 0; i < 4; ++i) P()->SetAsCurrency(zero);
        // The two exemption reasons are null, while the two exempted values after them are zero.
        P()->Clear(), P()->Clear(), P()->SetAsCurrency(zero), P()->SetAsCurrency(zero);
        P()->SetAsString(l.ipiCst), P()->SetAsCurrency(zero), P()->SetAsCurrency(l.ipi), P()->SetAsCurrency(zero);
        P()->SetAsString(l.ipiEnq);
        // Three zeros for the II base, rate and value.
        for (int i = 0; i < 3; ++i) P()->SetAsCurrency(zero);
        P()->SetAsString(l.pis), P()->SetAsString(l.cofins), P()->SetAsCurrency(l.total), P()->SetAsCurrency(pis);
        P()->SetAsCurrency(l.total * pis / 100), P()->SetAsCurrency(l.total), P()->SetAsCurrency(cofins);
        P()->SetAsCurrency(l.total * cofins / 100);
        // Three zeros for the FUNRURAL base, value and rate.
        for (int i = 0; i < 3; ++i) P()->SetAsCurrency(zero);
        // The code was read as a plain integer, where 0 stands for none; it is turned back into
        // null here.
        if (l.csosn)
            P()->SetAsInteger(l.csosn);
        else
            P()->Clear();
        // The last value of this line leaves CARGA_TRIBUTARIA null.
        P()->SetAsCurrency(zero), P()->SetAsCurrency(zero), P()->SetAsString(l.informacoes), P()->Clear();
        P()->SetAsString(l.ajuste), P()->SetAsInteger(1);
        // One prepared insert serves all the items. Every parameter is set again in each turn, so
        // nothing carries over from the item before.
        item.ExecQuery();
    }
    definir(pag, insercao("NF_PAGAMENTOS", ColunasPagamento));
    {
        int c = 0;
        auto P = [&]() { return pag.Params()[c++]; };
        P()->SetAsInteger(id), P()->SetAsInteger(1), P()->SetAsInteger(0), P()->SetAsString(formaPagamento);
        P()->SetAsString(descricaoPagamento), P()->SetAsCurrency(recebido), P()->SetAsCurrency(troco);
        // The card operator and card brand are null, but the authorization code is an empty
        // string.
        P()->Clear(), P()->Clear(), P()->SetAsString("");
    }
    pag.ExecQuery();
    definir(vinculo,
            "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (:N, :ID)");
    vinculo.ParamByName("N")->SetAsInteger(kVenda);
    vinculo.ParamByName("ID")->SetAsInteger(id);
    vinculo.ExecQuery();
    // With matching (NOME) the row is updated if it exists and inserted if not, so the first note
    // needs no special case. Note 7 leaves '8' as the next number.
    definir(seq,
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
            "('notafiscal.proximo_numero_55_1', 3, :V, '0') matching (NOME)");
    seq.ParamByName("V")->SetAsString(std::to_string(numero + 1));
    seq.ExecQuery();
    definir(log,
            "execute procedure SP_GERALOG('NOTASFISCAIS', 'I', :C, 1, null, 'BENCH', null, null)");
    log.ParamByName("C")->SetAsString(std::to_string(id));
    log.ExecQuery();
    // The rows become visible to other transactions here, among them the one in ColunasNulas and
    // the deletes of limpar.
    tr.Commit();
    (void)ufEmpresa;
    return id;
}

// The columns a note's rows leave empty (null), per table, for the check
// that both sides write the same columns.
std::string ColunasNulas(TIBDatabase& bd, const std::string& tabela, int id) {
    // Its own transaction, started after both notes were committed, so it sees the rows of either
    // side.
    TIBTransaction tr;
    tr.SetDefaultDatabase(&bd);
    tr.StartTransaction();
    TIBSQL q(&bd, &tr);
    // A table name cannot be a parameter, so it is joined into the text; the id is bound.
    q.SQL().SetText("select * from " + tabela + " where ID_NOTAFISCAL = :ID");
    q.ParamByName("ID")->SetAsInteger(id);
    std::string r;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        // The names come in the table's own column order, so two results are equal as strings
        // exactly when the same columns are null. An id without a row gives an empty string.
        for (int i = 0; i < q.FieldCount(); ++i)
            if (q.Fields(i)->IsNull()) r += q.Fields(i)->FieldName() + " ";
        break;  // the first row stands for the others
    }
    q.Close();
    tr.Commit();
    return r;
}

// The plain side's rows hold the module's columns: the same columns are
// null in both (checked before measuring).
bool MesmasColunas(benchmark::State& state) {
    TIBDatabase& bd = Base();
    TDMNotaFiscal dm(nullptr, &bd);
    TInstrucoes s(bd);
    // The module takes number 1 and the plain side 2: both notes exist at the same time, and
    // NotaPorInstrucoes refuses a number already in use.
    const int a = dm.GerarNotaFiscal("55", "1", 0, 0, "", {std::to_string(kVenda)}, 1, 1, 0, 1, 5, 0, rtl::Date(),
                                     rtl::Date(), TDadosAdicionais(), TOpcoesNotaFiscal());
    const int b = NotaPorInstrucoes(s, 2);
    for (const char* t : {"NOTASFISCAIS", "ITENS_NOTAFISCAL", "NF_PAGAMENTOS"})
        if (const std::string x = ColunasNulas(bd, t, a), y = ColunasNulas(bd, t, b); x != y) {
            // The message names the table and gives both lists of null columns, which shows what
            // to correct in the bindings.
            state.SkipWithError((std::string(t) + ": nulas no módulo " + x + "; nas instruções " + y).c_str());
            return false;
        }
    // Both notes are removed so that the measured loop starts on empty tables and can use number 1
    // again.
    limpar(bd);
    return true;
}

// Statements prepared once and kept, as the module keeps its own.
void BM_InstrucoesPreparadas(benchmark::State& state) {
    // The benchmark has already been marked as skipped, so it returns without entering the timed
    // loop.
    if (!MesmasColunas(state)) return;
    TIBDatabase& bd = Base();
    // Made outside the loop, so the prepares are paid for during the first note of the run and the
    // later ones go without them.
    TInstrucoes s(bd);
    int numero = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NotaPorInstrucoes(s, numero++));
        state.PauseTiming();
        limpar(bd);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstrucoesPreparadas)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(3.0));

// The same statements prepared again for every note.
void BM_InstrucoesPreparadasPorNota(benchmark::State& state) {
    TIBDatabase& bd = Base();
    int numero = 1;
    for (auto _ : state) {
        // Made inside the loop, so the prepares count for every note. The object is released at
        // the end of the turn, after the clock has been started again, so its release is measured
        // too.
        TInstrucoes s(bd);
        benchmark::DoNotOptimize(NotaPorInstrucoes(s, numero++));
        state.PauseTiming();
        limpar(bd);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstrucoesPreparadasPorNota)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(3.0));

// Both sides note after note, alternating, so that a busy machine weighs on
// them alike: the wall and process CPU milliseconds of each, and their ratios.
void BM_LadoALado(benchmark::State& state) {
    if (!MesmasColunas(state)) return;
    TIBDatabase& bd = Base();
    TDMNotaFiscal dm(nullptr, &bd);
    TInstrucoes s(bd);
    // Index 0 adds up wall time and index 1 the CPU time of the process.
    double modulo[2] = {}, instrucoes[2] = {};
    int numero = 1;
    // Times one note and adds it to its side's sums. Both clocks are read again before the
    // cleanup, so the deletes stay out of these sums as well as out of the library's own time.
    auto medir = [&](double (&soma)[2], const std::function<void()>& f) {
        // The process clock counts the CPU of all threads in this process, but not work done in
        // another one; the wall clock includes both, and any waiting.
        const double w = bench::Milissegundos(CLOCK_MONOTONIC), c = bench::Milissegundos(CLOCK_PROCESS_CPUTIME_ID);
        f();
        soma[0] += bench::Milissegundos(CLOCK_MONOTONIC) - w;
        soma[1] += bench::Milissegundos(CLOCK_PROCESS_CPUTIME_ID) - c;
        state.PauseTiming();
        limpar(bd);
        state.ResumeTiming();
    };
    // One counter numbers both sides: the first turn makes notes 1 and 2, the next 3 and 4, so no
    // two notes share a number.
    for (auto _ : state) {
        medir(modulo, [&] {
            dm.GerarNotaFiscal("55", "1", 0, 0, "", {std::to_string(kVenda)}, numero++, 1, 0, 1, 5, 0, rtl::Date(),
                               rtl::Date(), TDadosAdicionais(), TOpcoesNotaFiscal());
        });
        medir(instrucoes, [&] { NotaPorInstrucoes(s, numero++); });
    }
    // The two times are averages per note. The ratios need no division by n, since it would cancel
    // out: 12 ms against 8 ms gives a razao of 1.5 for any number of turns.
    const double n = static_cast<double>(state.iterations());
    state.counters["modulo_ms"] = modulo[0] / n;
    state.counters["instrucoes_ms"] = instrucoes[0] / n;
    state.counters["razao"] = modulo[0] / instrucoes[0];
    state.counters["razao_cpu"] = modulo[1] / instrucoes[1];
}
// Each turn makes two notes, so this asks for twice the time given to the other benchmarks.
BENCHMARK(BM_LadoALado)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(6.0));

}  // namespace

BENCHMARK_MAIN();
