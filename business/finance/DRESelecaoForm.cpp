/*
 * Builds the income statement for a period and runs its report from a selection form. One large
 * union query gives signed amounts by category, group and subgroup; TLinhasDRE adds them up into
 * lines, splits discounts off gross revenue, orders the groups as configured and hands the result
 * over as a client dataset. The form keeps the chosen price basis and options in the
 * configuration. When the average cost is chosen, it fills missing costs before the query runs,
 * because the query reads them.
 */
#include "business/finance/DRESelecaoForm.h"

#include <algorithm>

#include "business/finance/CustoMedio.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

constexpr const char* kChavePreco = "relatorios.dre.preco_a_mostrar";
constexpr const char* kChaveCustoAtual = "relatorios.dre.usar_custo_atual";
constexpr const char* kChaveCustoServicos = "relatorios.dre.calcular_custo_servicos";

const char* const kReceitaOperacional = "RECEITA OPERACIONAL";

// Identifies a line by group, subgroup and category, whatever the case of the letters. The
// separator keeps the parts from running together: without it "AB" + "C" and "A" + "BC" would be
// the same key.
std::string chaveLinha(const std::string& g, const std::string& s, const std::string& d) {
    std::string k = rtl::AnsiUpperCase(g);
    k += '\x1f';
    k += rtl::AnsiUpperCase(s);
    k += '\x1f';
    k += rtl::AnsiUpperCase(d);
    return k;
}

// The columns every source gives, the texts of one type for the union.
std::string colunas(const std::string& despesa, const std::string& grupo, const std::string& subgrupo,
                    const std::string& operacional, const std::string& liquido, const std::string& bruto) {
    // MontarDRE reads these columns by position, 0 for DESPESA up to 5 for VALOR_BRUTO, so a
    // change of order here must be made there too.
    return "select cast(" + despesa + " as varchar(256)) as DESPESA, cast(" + grupo +
           " as varchar(256)) as GRUPO_DRE, cast(" + subgrupo + " as varchar(256)) as SUBGRUPO_DRE, cast(" +
           operacional + " as integer) as DESPESA_OPERACIONAL, cast(" + liquido +
           " as DM_MOEDA) as VALOR_LIQUIDO, cast(" + bruto + " as DM_MOEDA) as VALOR_BRUTO\n";
}
std::string colunas(const std::string& despesa, const std::string& grupo, const std::string& subgrupo,
                    const std::string& operacional, const std::string& valor) {
    // With one amount for both columns, AcumularLinha finds no difference between net and gross
    // and adds no deduction.
    return colunas(despesa, grupo, subgrupo, operacional, valor, valor);
}
const std::string kCategoria = "d.DESPESA";
// Follows a date column directly, and both ends of the period are included.
const std::string kPeriodo = " between :DATA_INICIAL and :DATA_FINAL";
// The group is left empty when the category's flag is not 1, also when the left join found no
// category. AcumularLinhaDRE then names the group from the sign of the amount, for example
// "DESPESAS NÃO OPERACIONAIS" for a negative one.
const std::string kGrupoDespesaFinanceira = "iif(d.DESPESA_OPERACIONAL = 1, 'DESPESAS OPERACIONAIS', '')";
const std::string kGrupoReceitaFinanceira = "iif(d.DESPESA_OPERACIONAL = 1, 'RECEITAS FINANCEIRAS', '')";

// The unit cost of a sold item at the price basis: the recorded average
// cost, or the purchase, replacement or management price in force on the
// sale date (the current one when asked for, or when the product has no
// cost history up to that date); the current management cost when none.
std::string custoUnitario() {
    // Takes the last history row dated before the day after the sale, so a change made later on
    // the day of the sale still counts. For a sale of 10 March, a row of 10 March 18:00 is used
    // and one of 11 March 00:00 is not. Of rows with the same time the highest ID wins.
    auto historico = [](const char* coluna) {
        const std::string c = coluna;
        return "iif(:USAR_CUSTO_ATUAL = 1, pr." + c + ", coalesce((select first 1 h." + c +
               " from HISTORICO_CUSTO h where h.PRODUTO = ITV.PRODUTO and h.DATA_HORA < dateadd(1 day to VD.DATA)"
               " order by h.DATA_HORA desc, h.ID desc), pr." + c + "))";
    };
    // The numbers 0 to 3 are the positions of the items in rgPreco. The outer coalesce also covers
    // a sold item whose CUSTO_MEDIO is still null: it is valued at the product's current PCUSTOG.
    return "coalesce(case cast(:PRECO as integer) when 0 then ITV.CUSTO_MEDIO when 1 then " + historico("PCOMPRA") +
           " when 2 then " + historico("PCUSTOR") + " when 3 then " + historico("PCUSTOG") + " end, pr.PCUSTOG)";
}

// The product type is chosen by comparing linha with the text "Custos das mercadorias", so
// rewording that caption in montarSQL alone would turn the goods source into a second one for type
// 9. A filtro that is not empty must end in "and ", since the date condition follows it at once.
// The cost comes out negative and is rounded once, after the sum over the items.
std::string custoVendido(const char* linha, const char* subgrupo, const char* filtro) {
    return colunas(std::string("'") + linha + "'", "'CUSTOS'", std::string("'") + subgrupo + "'", "0",
                   "-cast(sum(ITV.QUANTVD * " + custoUnitario() + ") as numeric(15,2))") +
           "from ITVENDA ITV join VENDAS VD on VD.NUMERO = ITV.NUMERO join PRODUTOS pr on pr.CODIGO = ITV.PRODUTO\n"
           "where " + filtro + "VD.DATA" + kPeriodo + " and VD.TIPO = 'V' and pr.TIPO " +
           (std::string(linha) == "Custos das mercadorias" ? "<> 9" : "= 9") + "\ngroup by 1, 2, 3, 4\n";
}

// Receipts, renegotiations and payments: one source per amount, a line of
// its own, the category's flag.
std::string recebimentos(const char* linha, const std::string& grupo, const std::string& subgrupo,
                         const std::string& valor) {
    // The same aggregate is used as the column and in the having clause, so valor must be a
    // complete sum with its sign. The having clause drops null totals as well as zero ones,
    // because null <> 0 is not true.
    return colunas(std::string("'") + linha + "'", grupo, subgrupo, "d.DESPESA_OPERACIONAL", valor) +
           "from RECEBIMENTOS rb join RECEBER rc on rc.NUMDOC = rb.NUMDOC left join DESPESA d on d.DESPESA = "
           "rc.RECEITA\nwhere rb.DATAREC" + kPeriodo + "\ngroup by 1, 2, 3, 4 having " + valor + " <> 0\n";
}
// A renegotiation's amounts are shared among its instalments by value; a
// renegotiation of total 0 has nothing to share (no row, not a division
// error).
std::string renegociacoes(const char* linha, const std::string& grupo, const std::string& subgrupo,
                          const std::string& sinal, const std::string& totalTitulos) {
    // The inner select adds up totalTitulos over the renegotiated titles, and each instalment
    // takes the share VALOR / VALOR_TOTAL of it. With a total of 400, instalments of 100 and 300
    // and discounts of 30, the shares are 7.50 and 22.50. If the instalments fall in different
    // categories, each category gets its own part. The sign goes before the whole cast.
    const std::string valor = sinal + "cast(sum(rrp.VALOR / nullif(rr.VALOR_TOTAL, 0) * (select sum(" + totalTitulos +
                              ") from RENEGOCIACAO_RECEBER_TITULO rrt where rrt.NUMERO = rr.NUMERO)) as DM_MOEDA)";
    return colunas(std::string("'") + linha + "'", grupo, subgrupo, "d.DESPESA_OPERACIONAL", valor) +
           "from RENEGOCIACAO_RECEBER_PARCELA rrp join RENEGOCIACAO_RECEBER rr on rr.NUMERO = rrp.NUMERO\n"
           "left join DESPESA d on d.DESPESA = rrp.RECEITA\nwhere rr.DATA" + kPeriodo +
           "\ngroup by 1, 2, 3, 4 having " + valor + " <> 0\n";
}
std::string pagamentos(const char* linha, const std::string& grupo, const std::string& subgrupo,
                       const std::string& valor) {
    // A payment has no category of its own, so it is taken from the payable with the same ID. The
    // left join keeps payments whose category is not found; their flag is null and counts as 0
    // later.
    return colunas(std::string("'") + linha + "'", grupo, subgrupo, "d.DESPESA_OPERACIONAL", valor) +
           "from PAGAMENTOS pm join PAGAR pg on pg.ID = pm.ID left join DESPESA d on d.DESPESA = pg.DESPESA\n"
           "where pm.DATAPAGTO" + kPeriodo + "\ngroup by 1, 2, 3, 4 having " + valor + " <> 0\n";
}

std::string montarSQL() {
    // For the sources that take their group from the category, these may be null or empty, and
    // AcumularLinhaDRE then picks a group.
    const std::string categoria = "d.GRUPO_DRE", subcategoria = "d.SUBGRUPO_DRE", flag = "d.DESPESA_OPERACIONAL";
    // A cash row's value is what was received less the change given.
    const std::string avista = "(coalesce(vv.VALOR_RECEBIDO, 0) - coalesce(vv.VALOR_TROCO, 0))";
    // Income is positive and costs are negative in every source, as the lines are simply added up.
    // Sources 1 and 2 are the ones with a separate gross amount: they scale the payment from the
    // sale's TOTALGERAL to its SUBTOTAL. For 45 received on a sale with total 90 and subtotal 100,
    // net is 45 and gross is 45 / 90 * 100 = 50.
    std::vector<std::string> fontes = {
        // 1. cash payments of sales
        colunas("vv.RECEITA", categoria, subcategoria, flag, "sum(" + avista + ")",
                "sum(cast(" + avista + " / nullif(v.TOTALGERAL, 0) * v.SUBTOTAL as DM_MOEDA))") +
            "from VENDA_AVISTA vv join VENDAS v on v.NUMERO = vv.NUMERO left join DESPESA d on d.DESPESA = "
            "vv.RECEITA\nwhere v.TIPO = 'V' and v.DATA" + kPeriodo + " and " + avista + " > 0\ngroup by 1, 2, 3, 4\n",
        // 2. term instalments of sales
        colunas("pcv.RECEITA", categoria, subcategoria, flag, "sum(pcv.VALOR)",
                "sum(cast(pcv.VALOR / nullif(v.TOTALGERAL, 0) * v.SUBTOTAL as DM_MOEDA))") +
            "from PCVENDA pcv join VENDAS v on v.NUMERO = pcv.NUMERO left join DESPESA d on d.DESPESA = "
            "pcv.RECEITA\nwhere v.TIPO = 'V' and v.DATA" + kPeriodo + "\ngroup by 1, 2, 3, 4\n",
        // 3. purchase instalments
        colunas("pcc.DESPESA", categoria, subcategoria, flag, "-cast(sum(pcc.VALOR) as DM_MOEDA)") +
            "from PCCOMPRA pcc join COMPRAS cp on cp.NUMPEDIDO = pcc.NUMPEDIDO left join DESPESA d on d.DESPESA = "
            "pcc.DESPESA\nwhere cp.TIPO in ('DV', 'CM') and cp.DATAENTRADA" + kPeriodo + "\ngroup by 1, 2, 3, 4\n",
        // 4. payables not from purchases
        colunas("pg.DESPESA", categoria, subcategoria, flag, "-cast(sum(pg.VALOR) as DM_MOEDA)") +
            "from PAGAR pg left join DESPESA d on d.DESPESA = pg.DESPESA\nwhere pg.COMPRA is null and "
            "pg.DATALANCTO" + kPeriodo + "\ngroup by 1, 2, 3, 4\n",
        // 5. and 6. cost of goods and of services sold
        custoVendido("Custos das mercadorias", "Custos das mercadorias vendidas", ""),
        custoVendido("Custos dos serviços", "Custos dos serviços prestados", ":CALCULAR_CUSTO_SERVICOS = 1 and "),
        // 7. receivables entered directly
        colunas("r.RECEITA", categoria, subcategoria, flag, "cast(sum(r.VALOR) as DM_MOEDA)") +
            "from RECEBER r left join DESPESA d on d.DESPESA = r.RECEITA\nwhere r.NUMFATURA is null and "
            "r.RENEGOCIACAO_NUMERO is null and r.DATALANCTO" + kPeriodo + "\ngroup by 1, 2, 3, 4\n",
        // 8. receivables written off
        colunas("'Perdas de créditos não recebíveis'",
                "iif(r.NUMFATURA is not null, 'DEDUÇÕES DA RECEITA', " + kGrupoDespesaFinanceira + ")",
                "iif(r.NUMFATURA is not null, 'Devoluções e abatimentos', iif(d.DESPESA_OPERACIONAL = 1, "
                "'Despesas financeiras', ''))",
                flag, "-cast(sum(r.VALOR_DEVIDO) as DM_MOEDA)") +
            "from RECEBER r left join DESPESA d on d.DESPESA = r.RECEITA\nwhere r.SITUACAO = 4 and r.DATA_SITUACAO" +
            kPeriodo + "\ngroup by 1, 2, 3, 4\n",
        // 9. account movements in or out of one account
        colunas("m.DESPESA", categoria, subcategoria, flag,
                "sum(iif(m.CONTA_DEBITO is not null, -m.VALOR, m.VALOR))") +
            "from MOVCONTAS m left join DESPESA d on d.DESPESA = m.DESPESA\nwhere m.TIPOLANCTO in ('LD', 'TA', 'FP') "
            "and m.DATA" + kPeriodo +
            " and ((m.CONTA_DEBITO is not null and m.CONTA_CREDITO is null) or (m.CONTA_DEBITO is null and "
            "m.CONTA_CREDITO is not null))\ngroup by 1, 2, 3, 4\n",
        // 10. to 13. receipts
        recebimentos("Descontos concedidos", kGrupoDespesaFinanceira, "'Despesas financeiras'",
                     "-cast(sum(rb.DESCONTO) as DM_MOEDA)"),
        recebimentos("Juros recebidos", kGrupoReceitaFinanceira, "''", "cast(sum(rb.JUROREC) as DM_MOEDA)"),
        recebimentos("Multas recebidas", kGrupoReceitaFinanceira, "''", "cast(sum(rb.MULTAREC) as DM_MOEDA)"),
        recebimentos("Outras receitas financeiras", kGrupoReceitaFinanceira, "''",
                     "cast(sum(rb.TAXA_COBRANCA + iif(rb.REPASSAR_VALOR_COMISSAO = 1, rb.VALOR_COMISSAO, 0)) as "
                     "DM_MOEDA)"),
        // 14. to 17. renegotiations
        renegociacoes("Descontos concedidos", kGrupoDespesaFinanceira, "'Despesas financeiras'", "-",
                      "rrt.VALOR_DESCONTO"),
        renegociacoes("Juros em renegociações", kGrupoReceitaFinanceira, "''", "", "rrt.VALOR_JUROS"),
        renegociacoes("Multas em renegociações", kGrupoReceitaFinanceira, "''", "", "rrt.VALOR_MULTA"),
        renegociacoes("Outras receitas financeiras", kGrupoReceitaFinanceira, "''", "",
                      "coalesce(rrt.TAXA_COBRANCA, 0) + coalesce(rrt.VALOR_COMISSAO, 0)"),
        // 18. and 19. payments
        pagamentos("Descontos obtidos", kGrupoReceitaFinanceira, "''", "cast(sum(pm.DESCONTO) as DM_MOEDA)"),
        pagamentos("Juros pagos", kGrupoDespesaFinanceira, "'Despesas financeiras'",
                   "-cast(sum(pm.JUROPAGO) as DM_MOEDA)"),
    };
    std::string sql;
    // It has to be "union all": two sources can give identical rows, such as "Outras receitas
    // financeiras" from receipts and from renegotiations with equal amounts. A plain union would
    // keep one of them and lose the other's value.
    for (size_t i = 0; i < fontes.size(); ++i) sql += (i ? "union all\n" : "") + fontes[i];
    // The positions mean group descending, then subgroup, then category. This is the order in
    // which lines are first met, which Linhas keeps where the configured order does not decide.
    return sql + "order by 2 desc, 3, 1";
}

}  // namespace

// ---- Lines ----------------------------------------------------------------------

TLinhasDRE::TLinhasDRE(const std::string& GruposConfigurados) {
    // The delimiter settings must come before the text is parsed. StrictDelimiter lets only ';'
    // separate names; otherwise the space in "RECEITA OPERACIONAL" would split it in two. The
    // quotes allow a ';' inside a name.
    rtl::TStringList lista;
    lista.Delimiter = ';';
    lista.QuoteChar = '"';
    lista.StrictDelimiter = true;
    lista.SetDelimitedText(GruposConfigurados);
    // The empty first entry makes the configured groups count from 1. "A;B" gives A the order 1
    // and B the order 2.
    FGrupos.emplace_back();
    for (int i = 0; i < lista.Count(); ++i) FGrupos.push_back(rtl::AnsiUpperCase(rtl::Trim(lista[i])));
}

// Gives -1 for a group that is not configured, so such groups sort before the configured ones. If
// a name is listed twice, its first place counts.
int TLinhasDRE::OrdemGrupo(const std::string& Grupo) const {
    const std::string g = rtl::AnsiUpperCase(rtl::Trim(Grupo));
    const auto it = std::find(FGrupos.begin(), FGrupos.end(), g);
    return it == FGrupos.end() ? -1 : static_cast<int>(it - FGrupos.begin());
}

void TLinhasDRE::AcumularLinhaDRE(std::string Grupo, std::string Subgrupo, std::string Despesa, int Operacional,
                                  rtl::Currency Valor) {
    // A zero amount creates no line. A line whose amounts later cancel out does stay, with value
    // 0.
    if (Valor == rtl::Currency()) return;
    Grupo = rtl::Trim(Grupo);
    Subgrupo = rtl::Trim(Subgrupo);
    Despesa = rtl::Trim(Despesa);
    // Without a group, the sign and the flag choose one: a positive amount with the flag set goes
    // to "OUTRAS RECEITAS OPERACIONAIS", a negative one with flag 0 to "DESPESAS NÃO
    // OPERACIONAIS". The sign is that of this single amount and not of the line's total, so one
    // category can appear under two groups.
    if (Grupo.empty()) {
        Grupo = Valor >= rtl::Currency() ? "RECEITAS " : "DESPESAS ";
        if (Operacional == 0) Grupo += "NÃO ";
        Grupo += "OPERACIONAIS";
        if (Grupo == "RECEITAS OPERACIONAIS") Grupo = "OUTRAS " + Grupo;
    }
    // The key is made after trimming and after the group is chosen, so all spellings of a line
    // meet in one entry. The line shows the spelling that came first.
    const std::string chave = chaveLinha(Grupo, Subgrupo, Despesa);
    auto it = FIndice.find(chave);
    if (it == FIndice.end()) {
        TLinhaDRE l;
        // The order must be looked up before Grupo is moved into the line on the next step.
        l.Ordem = OrdemGrupo(Grupo);
        l.Grupo = std::move(Grupo);
        l.Subgrupo = std::move(Subgrupo);
        l.Despesa = std::move(Despesa);
        // The index holds positions and not pointers, so it stays valid when FLinhas grows and
        // moves its elements.
        it = FIndice.emplace(chave, FLinhas.size()).first;
        FLinhas.push_back(std::move(l));
    }
    FLinhas[it->second].Valor += Valor;
}

void TLinhasDRE::AcumularLinha(const std::string& Grupo, const std::string& Subgrupo, const std::string& Despesa,
                               int Operacional, rtl::Currency Liquido, rtl::Currency Bruto) {
    // The gross amount goes on the category's own line and the difference to net is added
    // separately, so the sum over all lines is always the net. In RECEITA OPERACIONAL, net 45 and
    // gross 50 give a line of 50 and a deduction of -5. In any other group the difference goes
    // back to the same group and category as the gross amount, so with a group filled in the line
    // ends at the net value.
    AcumularLinhaDRE(Grupo, Subgrupo, Despesa, Operacional, Bruto);
    if (Liquido == Bruto) return;
    if (rtl::SameText(rtl::Trim(Grupo), kReceitaOperacional))
        AcumularLinhaDRE("DEDUÇÕES DA RECEITA", "Devoluções e abatimentos", "Abatimentos sobre vendas", Operacional,
                         Liquido - Bruto);
    else
        AcumularLinhaDRE(Grupo, Subgrupo, Despesa, Operacional, Liquido - Bruto);
}

std::vector<TLinhaDRE> TLinhasDRE::Linhas() const {
    // Works on a copy, so the accumulated lines stay as they are and Linhas can be called again.
    std::vector<TLinhaDRE> r = FLinhas;
    // A group's lines and a subgroup's together, in the order first met.
    std::unordered_map<std::string, size_t> primeiro;
    // Returns the index at which a key was first seen: emplace leaves an existing entry alone and
    // gives that one back. Groups and subgroups share the map, kept apart by the separator in the
    // subgroup's key.
    auto posicao = [&](const std::string& k, size_t i) { return primeiro.emplace(k, i).first->second; };
    std::vector<std::pair<std::pair<size_t, size_t>, size_t>> chaves;
    for (size_t i = 0; i < r.size(); ++i) {
        const std::string g = rtl::AnsiUpperCase(r[i].Grupo);
        chaves.push_back({{posicao(g, i), posicao(g + '\x1f' + rtl::AnsiUpperCase(r[i].Subgrupo), i)}, i});
    }
    std::vector<size_t> ordem(r.size());
    for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        if (r[a].Ordem != r[b].Ordem) return r[a].Ordem < r[b].Ordem;
        return chaves[a].first < chaves[b].first;
    });
    std::vector<TLinhaDRE> s;
    s.reserve(r.size());
    for (size_t i : ordem) s.push_back(std::move(r[i]));
    return s;
}

std::unique_ptr<db::TClientDataSet> TLinhasDRE::DataSet() const {
    // The fields and the index are defined before CreateDataSet, which builds the dataset from
    // them; the field pointers are fetched after it, as the fields do not exist earlier. The
    // caller owns the dataset and gets it placed on the first row.
    auto d = std::make_unique<db::TClientDataSet>();
    d->Name = "DRE";
    d->FieldDefs().Add("ORDEM", db::TFieldType::ftInteger);
    d->FieldDefs().Add("GRUPO", db::TFieldType::ftString, 50);
    d->FieldDefs().Add("SUBGRUPO", db::TFieldType::ftString, 50);
    d->FieldDefs().Add("DESPESA", db::TFieldType::ftString, 50);
    d->FieldDefs().Add("VALOR", db::TFieldType::ftCurrency);
    d->AddIndex("idxORDEM", "ORDEM");
    d->SetIndexName("idxORDEM");
    d->CreateDataSet();
    db::TField* ordem = d->FieldByName("ORDEM");
    db::TField* grupo = d->FieldByName("GRUPO");
    db::TField* subgrupo = d->FieldByName("SUBGRUPO");
    db::TField* despesa = d->FieldByName("DESPESA");
    db::TField* valor = d->FieldByName("VALOR");
    for (const TLinhaDRE& l : Linhas()) {
        d->Append();
        ordem->SetAsInteger(l.Ordem);
        grupo->SetAsString(l.Grupo);
        subgrupo->SetAsString(l.Subgrupo);
        despesa->SetAsString(l.Despesa);
        valor->SetAsCurrency(l.Valor);
        d->Post();
    }
    d->First();
    return d;
}

const std::string& SQLMontarDRE() {
    // Built at the first call and kept. montarSQL reads string constants of this file, which are
    // ready only after its static initialisation, so the text must not be requested from another
    // file's static initialiser.
    static const std::string sql = montarSQL();
    return sql;
}

std::unique_ptr<db::TClientDataSet> MontarDRE(const TParametrosDRE& P, db::TIBDatabase* BancoDados) {
    std::string grupos;
    // The configured groups are needed before the query runs, because each new line gets its order
    // when it is created.
    LerConfiguracao("dre.grupos", PadraoGruposDRE, false, grupos, BancoDados);
    TLinhasDRE linhas(grupos);
    ConsultarLinhas(
        SQLMontarDRE(),
        [&](db::TIBSQL& q) {
            // The time of day is dropped from both limits, so the period is made of whole days.
            q.ParamByName("DATA_INICIAL")->SetAsDate(rtl::DateOf(P.DataInicial));
            q.ParamByName("DATA_FINAL")->SetAsDate(rtl::DateOf(P.DataFinal));
            q.ParamByName("CALCULAR_CUSTO_SERVICOS")->SetAsInteger(P.CalcularCustoServicos ? 1 : 0);
            q.ParamByName("PRECO")->SetAsInteger(P.Preco);
            q.ParamByName("USAR_CUSTO_ATUAL")->SetAsInteger(P.UsarCustoAtual ? 1 : 0);
        },
        [&](db::TIBSQL& q) {
            // The row comes as category, group, subgroup, while AcumularLinha takes group,
            // subgroup, category. A null flag, from an amount whose category was not found, counts
            // as not operational.
            linhas.AcumularLinha(q.Fields(1)->AsString(), q.Fields(2)->AsString(), q.Fields(0)->AsString(),
                                 q.Fields(3)->IsNull() ? 0 : q.Fields(3)->AsInteger(), q.Fields(4)->AsCurrency(),
                                 q.Fields(5)->AsCurrency());
        },
        BancoDados);
    return linhas.DataSet();
}

// ---- Selection ------------------------------------------------------------------

TFormDRESelecao::TFormDRESelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormDRESelecao");
    SetCaption("Demonstrativo do Resultado do Exercício - Seleção");
    SetClientWidth(460);
    SetClientHeight(340);
    auto* sb = SbSelecao;
    // The frame is given the addresses of the two date fields, which parametros and
    // AtualizarCustoMedio read.
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetPermitirVazio(true);
    const int y = FramePeriodo->Top() + FramePeriodo->Height() + 8;
    rgPreco = ui::Place<ui::TRadioGroup>(sb, this, "rgPreco", 8, y, 200, 96, "Preço a mostrar");
    // The order of these items is part of the query's contract: the selected index is sent as
    // PRECO and picks the cost in custoUnitario. A new item needs a branch there and a wider range
    // in NovaSelecao.
    for (const char* t : {"Custo médio", "Compra", "Custo de reposição", "Custo gerencial"}) rgPreco->Items().Add(t);
    chkUsarCustoAtual =
        ui::Place<ui::TCheckBox>(sb, this, "chkUsarCustoAtual", 8, y + 104, 220, 17, "Usar custo atual do item");
    chkCalcularCustoServicos = ui::Place<ui::TCheckBox>(sb, this, "chkCalcularCustoServicos", 8, y + 126, 220, 17,
                                                        "Calcular custo de serviços");
    // Must come last, since it fills the controls created above.
    NovaSelecao();
}

void TFormDRESelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    std::string preco;
    LerConfiguracao(kChavePreco, "2", false, preco);
    // A stored value that is not a number becomes 2, and one out of range is brought to the
    // nearest item: "abc" gives 2 and "7" gives 3.
    rgPreco->SetItemIndex(std::clamp(rtl::StrToIntDef(rtl::Trim(preco), 2), 0, 3));
    chkUsarCustoAtual->SetChecked(LerConfiguracaoBool(kChaveCustoAtual, false, false));
    chkCalcularCustoServicos->SetChecked(LerConfiguracaoBool(kChaveCustoServicos, false, false));
    TFormMSelecRel::NovaSelecao();
    // The constructor also gets here, when the form may not be able to take the focus yet, hence
    // the test.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

TParametrosDRE TFormDRESelecao::parametros() const {
    TParametrosDRE p;
    p.DataInicial = FDataInicial;
    p.DataFinal = FDataFinal;
    // With nothing selected the index is -1, which is sent as 0, the average cost.
    p.Preco = std::max(0, rgPreco->ItemIndex());
    p.UsarCustoAtual = chkUsarCustoAtual->Checked();
    p.CalcularCustoServicos = chkCalcularCustoServicos->Checked();
    return p;
}

// The namespace is needed: inside the class the plain name would find this method and not the free
// function that takes parameters.
std::unique_ptr<db::TClientDataSet> TFormDRESelecao::MontarDRE() { return quarv::MontarDRE(parametros()); }

void TFormDRESelecao::AtualizarCustoMedio() {
    // Only the period's sales are filled, so only they are looked at: an
    // item left without a cost outside the period would otherwise run the
    // update at every statement.
    if (!TCustoMedio::ExisteItemSemCustoMedio(FDataInicial, FDataFinal)) return;
    TCustoMedio::AtualizarCustoMedioVendas("", !LerConfiguracaoBool("parametros.atualizar_preco_medio_vendas", false, false),
                                           FDataInicial, FDataFinal);
}

void TFormDRESelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    // Must happen before the query, and for this basis only. An item still without a CUSTO_MEDIO
    // would otherwise be valued at the product's current PCUSTOG.
    if (rgPreco->ItemIndex() == pdCustoMedio) {
        // The progress window lives as long as this block, so it is gone before the report opens,
        // also when the update throws.
        std::unique_ptr<TFProgresso> progresso(TFProgresso::Inicializar("Atualizando custo médio de vendas", 0, false));
        AtualizarCustoMedio();
    }
    const TParametrosDRE p = parametros();
    // The report receives the same values as the query, under the same names.
    TParametroArray par;
    AdicionarParametro(par, "DATA_INICIAL", rtl::Variant::FromDate(p.DataInicial));
    AdicionarParametro(par, "DATA_FINAL", rtl::Variant::FromDate(p.DataFinal));
    AdicionarParametro(par, "CALCULAR_CUSTO_SERVICOS", rtl::Variant(p.CalcularCustoServicos ? 1 : 0));
    AdicionarParametro(par, "PRECO", rtl::Variant(p.Preco));
    AdicionarParametro(par, "USAR_CUSTO_ATUAL", rtl::Variant(p.UsarCustoAtual ? 1 : 0));
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // The array takes a plain pointer, so linhas must own the dataset until the report call
        // returns. The query is run anew each time this function is called.
        std::unique_ptr<db::TClientDataSet> linhas = MontarDRE();
        TDBDataSetArray conjuntos;
        AdicionarDataSet(conjuntos, "DRE", linhas.get());
        DMRelatorio().ExecutarComDataSets("DRE1", par, conjuntos, visualizar, 1, false);
    });
    // The choices are stored once ExecutarRelatorio has returned, so an exception from it leaves
    // the earlier ones in place. NovaSelecao reads them back under the same keys.
    GravarConfiguracao(kChavePreco, TipoConfigInteiro, rtl::Variant(p.Preco));
    GravarConfiguracao(kChaveCustoAtual, TipoConfigInteiro, rtl::Variant(p.UsarCustoAtual ? 1 : 0));
    GravarConfiguracao(kChaveCustoServicos, TipoConfigInteiro, rtl::Variant(p.CalcularCustoServicos ? 1 : 0));
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarDRE() {
    // "DRE1" is also the name under which VisualizaImprime runs the report, so the two must be
    // changed together.
    RegistrarTela<TFormDRESelecao>("DRE1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
