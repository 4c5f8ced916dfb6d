// The stock figures of the SPED Fiscal file, computed before any register:
// the inventory of the period, the inventory of 31 December (February
// files) and the stock on record of block K.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/DadosSPED.h"
#include "common/Parametro.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv {

namespace {

// The product costs at a date: the current ones on the shop's day (or when
// asked), else the latest cost history of the product up to that day.
std::string SQLCustosProdutos() {
    // Builds one cost column and gives it the column's own name, so valorar can read it by that
    // name. A product without history up to the day falls back to its current cost; of two entries
    // at one moment the higher ID wins.
    auto custo = [](const char* c) {
        return std::string("case when :DATA_ESTOQUE = DIA_LOJA() or :USAR_CUSTO_ATUAL = 1 then P.") + c +
               " else coalesce((select first 1 H." + c +
               " from HISTORICO_CUSTO H where H.PRODUTO = P.CODIGO and cast(H.DATA_HORA as date) <= :DATA_ESTOQUE "
               "order by H.DATA_HORA desc, H.ID desc), P." + c + ") end " + c;
    };
    // The left joins keep a product that has no taxation in the state: its rate is then 0 and its
    // CST 090. Product types 7, 8 and 9 stay out.
    return "select P.CODIGO, P.UNIDADE, " + custo("PCOMPRA") + ", " + custo("PCUSTOR") + ", " + custo("PCUSTOG") +
           ", case when T.INCIDENCIA = '1' then T.ALIQUOTA else 0 end ALIQ_ICMS, case when T.INCIDENCIA = '1' then "
           "T.ICMS_CST else '090' end CST_ICMS, T.ICMS_MARGEM_ST, (select C.CODIGO_CONTABIL from PRODUTOS_CONTABIL PC "
           "join CONTAS C on C.CODIGO = PC.CONTA_CONTABIL_INVENTARIO where PC.CODIGO = P.CODIGO) "
           "CODIGO_CONTABIL_INVENTARIO from PRODUTOS P left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = P.CODIGO "
           "and PT.UF = :UF) left join TRIBUTACOES T on T.CODIGO = "
           "PT.TRIB_SAIDA where P.TIPO not in (9, 8, 7) order by P.CODIGO";
}

double Arredondar3(double v) { return SimpleRoundTo(v, -3); }

}  // namespace

// Splits a stock figure into lines by owner. With 10 in stock and two owners' goods of 4 and 8,
// the first takes 4, the second the 6 that are left, and there is no line of the shop's own. Goods
// of the shop kept by others are listed on top and take nothing from the 10.
std::vector<TLinhaInventario> LinhasInventario(double Estoque, const std::vector<TLinhaInventario>& Terceiros) {
    // What the shop holds of another's, up to what it holds at all (goods
    // sold before they were bought are held no more).
    double restante = Estoque > 0 ? Estoque : 0;
    std::vector<TLinhaInventario> deOutros, linhas;
    for (const TLinhaInventario& t : Terceiros) {
        if (t.Posse != TPosseInventario::DeTerceiroEmPoder) continue;
        const double q = std::min(t.Quantidade, restante);
        restante -= q;
        if (q > 0) deOutros.push_back({t.Posse, t.Pessoa, q});
    }
    // The shop's own goods are what the owners' shares left over, so the figure is known only
    // after the loop, though its line goes first.
    if (restante > 0) linhas.push_back({TPosseInventario::ProprioEmPoder, 0, restante});
    linhas.insert(linhas.end(), deOutros.begin(), deOutros.end());
    for (const TLinhaInventario& t : Terceiros)
        if (t.Posse == TPosseInventario::ProprioComTerceiro && t.Quantidade > 0) linhas.push_back(t);
    return linhas;
}

// Fills two record sets: the period's inventory, when asked for, and the one of 31 December in a
// February file. Products are read with their costs, their stock is split by LinhasInventario, and
// each resulting line becomes a record.
void TDMSPED::AtualizarInventario() {
    const int origem = LerConfiguracaoInt("sped.inventario.origem_valor", 1, true, FBanco);
    const bool custoAtual = LerConfiguracaoBool("sped.inventario.usar_custo_atual", false, true, FBanco);
    // Both sets are emptied even when one of them is not filled below, so that no record of an
    // earlier run remains.
    for (db::TClientDataSet* t : {&RegistroH010_Periodo, &RegistroH010_Balanco}) {
        if (!t->Active()) t->Open();
        t->EmptyDataSet();
    }
    int ano, mes, dia;
    DecodeDate(FDataInicial, ano, mes, dia);
    const bool fevereiro = mes == 2;
    const TDateTime dataAnual = DataInventarioAnual(FDataFinal);

    // The goods another owns or holds, at a date, by product.
    auto terceiros = Consulta("select CODIGO, PESSOA, POSSE, QUANTIDADE from SP_ESTOQUE_TERCEIROS(:DATA, null)");
    auto deTerceiros = [&](TDateTime data) {
        std::map<std::string, std::vector<TLinhaInventario>> r;
        terceiros->ParamByName("DATA")->SetAsDateTime(data);
        for (terceiros->ExecQuery(); !terceiros->Eof(); terceiros->Next())
            r[terceiros->Fields(0)->AsString()].push_back(
                {terceiros->Fields(2)->AsInteger() == 1 ? TPosseInventario::ProprioComTerceiro
                                                       : TPosseInventario::DeTerceiroEmPoder,
                 terceiros->Fields(1)->AsInteger(), terceiros->Fields(3)->AsFloat()});
        // The same query serves more than one date, so it is closed once its rows are in the map.
        terceiros->Close();
        return r;
    };
    auto produtos = Consulta(SQLCustosProdutos());
    auto estoque = Consulta("select first 1 ESTOQUE from SP_ESTOQUEPRO('P', :DATA, :PRODUTO, NULL, NULL, NULL, 'S', "
                            "'N', 'N')");
    auto medio = Consulta("select VALOR from SP_PRECO_MEDIO(:PRODUTO, :DATA)");
    auto abrirProdutos = [&](TDateTime data) {
        // A February file can come here twice, for the period and for December; the first cursor
        // is closed before the new date is bound.
        produtos->Close();
        produtos->ParamByName("UF")->SetAsString(Parametros().GetUF());
        produtos->ParamByName("USAR_CUSTO_ATUAL")->SetAsInteger(custoAtual ? 1 : 0);
        produtos->ParamByName("DATA_ESTOQUE")->SetAsDateTime(data);
        produtos->ExecQuery();
    };
    // The lines of a product at a date: what the shop holds of its own, of
    // each owner's and what each holder keeps of the shop's (none when it
    // holds nothing above 0 and no one keeps any).
    auto linhasEm = [&](const std::string& produto, TDateTime data,
                        const std::map<std::string, std::vector<TLinhaInventario>>& outros) {
        estoque->ParamByName("DATA")->SetAsDateTime(data);
        estoque->ParamByName("PRODUTO")->SetAsString(produto);
        estoque->ExecQuery();
        // No row and a NULL both count as a stock of 0.
        const double quantidade = !estoque->Eof() && !estoque->Fields(0)->IsNull() ? estoque->Fields(0)->AsFloat() : 0;
        estoque->Close();
        const auto o = outros.find(produto);
        return LinhasInventario(quantidade, o == outros.end() ? std::vector<TLinhaInventario>{} : o->second);
    };
    auto posse = [](db::TClientDataSet& t, const TLinhaInventario& l) {
        t.FieldByName("POSSE")->SetAsInteger(static_cast<int>(l.Posse));
        // A line of the shop's own goods in its own hands leaves PESSOA unset; the other two kinds
        // name the owner or the holder.
        if (l.Posse != TPosseInventario::ProprioEmPoder) t.FieldByName("PESSOA")->SetAsInteger(l.Pessoa);
    };
    // PCUSTO and TOTAL by the value origin.
    auto valorar = [&](db::TClientDataSet& t, double quantidadeBruta, double s, TDateTime dataMedio) {
        // Origins 0, 1 and 3 read a cost column of the product query; origin 2 has no column and
        // asks for the average price.
        const char* coluna = origem == 0 ? "PCOMPRA" : origem == 1 ? "PCUSTOR" : origem == 3 ? "PCUSTOG" : nullptr;
        if (coluna) {
            db::TField* f = produtos->FieldByName(coluna);
            const Currency custo = f->IsNull() ? Currency() : f->AsCurrency();
            t.FieldByName("PCUSTO")->SetAsFloat(custo.ToDouble());
            // Here the rounded quantity is valued, in the average branch the unrounded one. At a
            // cost of 100, a quantity of 1.23456 gives 1.235 × 100 = 123.50 here and 123.46 there.
            t.FieldByName("TOTAL")->SetAsCurrency(RoundCurrHalfUp(custo * s, 2));
        } else if (origem == 2) {
            medio->ParamByName("PRODUTO")->SetAsString(produtos->FieldByName("CODIGO")->AsString());
            medio->ParamByName("DATA")->SetAsDateTime(dataMedio);
            medio->ExecQuery();
            const Currency custo = medio->Eof() || medio->Fields(0)->IsNull() ? Currency() : medio->Fields(0)->AsCurrency();
            medio->Close();
            t.FieldByName("PCUSTO")->SetAsFloat(custo.ToDouble());
            t.FieldByName("TOTAL")->SetAsCurrency(RoundCurrHalfUp(Currency::FromDouble(quantidadeBruta * custo.ToDouble()), 2));
        }
    };
    auto contaInventario = [&]() {
        db::TField* f = produtos->FieldByName("CODIGO_CONTABIL_INVENTARIO");
        return f->IsNull() ? std::string() : f->AsString();
    };

    // The period's inventory.
    if (FGerarInventario && (FTipoInventario == 0 || !fevereiro)) {
        const TDateTime data = FTipoInventario == 0 ? FDataFinal : dataAnual;
        abrirProdutos(data);
        if (FProgresso)
            Progredir(FTipoInventario == 0 ? "Calculando inventário mensal..." : "Calculando inventário anual...",
                      produtos->RecordCount());
        const bool motivo02 = FMotivoInventario == "02";
        std::vector<TTributacaoAlterada> alteradas;
        // The year goes as two digits: 31/12/2024 asks for 24. The list is used again below for
        // the margin and the earlier rate of each item.
        if (motivo02) alteradas = TributacoesAlteradas(Parametros().GetUF(), FormatDateTime("yy", dataAnual), FBanco);
        // For a yearly inventory with selection 0 and reason 02, the item list is replaced by the
        // changed products that AlteracaoEntre00e60 accepts. With no changed product at all the
        // run stops here.
        if (motivo02 && FSelecaoInventario == 0 && FTipoInventario == 1) {
            if (alteradas.empty()) throw Exception("Seleção automática do inventário não retornou nenhum registro");
            FItensInventario.clear();
            for (const TTributacaoAlterada& t : alteradas)
                if (AlteracaoEntre00e60(t)) FItensInventario.push_back(t.Codigo);
        }
        const auto outros = deTerceiros(data);
        for (; !produtos->Eof(); produtos->Next()) {
            const std::string codigo = produtos->FieldByName("CODIGO")->AsString();
            // An empty list means no restriction. Codes are compared without their outer blanks.
            const bool naLista =
                FItensInventario.empty() ||
                std::any_of(FItensInventario.begin(), FItensInventario.end(),
                            [&](const std::string& c) { return SameText(Trim(c), Trim(codigo)); });
            // A product off the list gets an empty vector, so no stock query runs for it.
            for (const TLinhaInventario& l : naLista ? linhasEm(codigo, data, outros) : std::vector<TLinhaInventario>{}) {
                const double quantidadeBruta = l.Quantidade;
                db::TClientDataSet& t = RegistroH010_Periodo;
                // The record carries three decimals; the unrounded quantity is kept for valorar.
                const double s = Arredondar3(quantidadeBruta);
                t.Append();
                posse(t, l);
                t.FieldByName("CODIGO")->SetAsString(codigo);
                t.FieldByName("UNIDADE")->SetAsString(produtos->FieldByName("UNIDADE")->AsString());
                t.FieldByName("ESTOQUE")->SetAsFloat(s);
                valorar(t, quantidadeBruta, s, FDataFinal);
                const double aliquota = produtos->FieldByName("ALIQ_ICMS")->IsNull()
                                            ? 0.0
                                            : produtos->FieldByName("ALIQ_ICMS")->AsFloat();
                t.FieldByName("ALIQUOTA")->SetAsFloat(aliquota);
                t.FieldByName("CST")->SetAsString(produtos->FieldByName("CST_ICMS")->IsNull()
                                                      ? std::string("090")
                                                      : produtos->FieldByName("CST_ICMS")->AsString());
                // Without reason 02 there is no earlier taxation to tell: the base is zero and the
                // earlier rate equals the present one.
                if (!motivo02) {
                    t.FieldByName("BASECALC_ICMS")->SetAsCurrency(Currency());
                    t.FieldByName("ALIQUOTA_ANTERIOR")->SetAsFloat(aliquota);
                } else {
                    double margem = 0, aliquotaAnterior = 0;
                    for (const TTributacaoAlterada& a : alteradas) {
                        if (!SameText(a.Codigo, Trim(codigo))) continue;
                        // Copy counts from 1, so CST 060 and 160 both give 60 and take Margem1;
                        // another CST takes Margem.
                        margem = Copy(a.CST1, 2, 2) == "60" ? a.Margem1 : a.Margem;
                        aliquotaAnterior = a.Aliquota1;
                        break;
                    }
                    // PCUSTO is read back from the record, so valorar has to run before this. A
                    // unit cost of 10 with a margin of 40 gives a base of 14.00.
                    const Currency custo = t.FieldByName("PCUSTO")->AsCurrency();
                    t.FieldByName("BASECALC_ICMS")->SetAsCurrency(RoundCurrHalfUp(custo * ((100 + margem) / 100), 2));
                    t.FieldByName("ALIQUOTA_ANTERIOR")->SetAsFloat(aliquotaAnterior);
                }
                t.FieldByName("CONTA_INVENTARIO")->SetAsString(contaInventario());
                t.Post();
            }
            // One step per product, listed or not, to match the record count given to Progredir.
            Avancar();
        }
    }

    // The inventory of 31 December, in every February file.
    if (fevereiro) {
        // Runs whichever inventory was asked for, and the item list is not looked at here: each
        // product of the query is considered.
        abrirProdutos(dataAnual);
        if (FProgresso) Progredir("Calculando inventário anual...", produtos->RecordCount());
        const auto outros = deTerceiros(dataAnual);
        for (; !produtos->Eof(); produtos->Next()) {
            const std::string codigo = produtos->FieldByName("CODIGO")->AsString();
            for (const TLinhaInventario& l : linhasEm(codigo, dataAnual, outros)) {
                const double quantidadeBruta = l.Quantidade;
                db::TClientDataSet& t = RegistroH010_Balanco;
                const double s = Arredondar3(quantidadeBruta);
                t.Append();
                posse(t, l);
                t.FieldByName("CODIGO")->SetAsString(codigo);
                t.FieldByName("UNIDADE")->SetAsString(produtos->FieldByName("UNIDADE")->AsString());
                t.FieldByName("ESTOQUE")->SetAsFloat(s);
                // The average price is taken at 31 December too, the day of the stock.
                valorar(t, quantidadeBruta, s, dataAnual);
                t.FieldByName("CONTA_INVENTARIO")->SetAsString(contaInventario());
                t.Post();
            }
            Avancar();
        }
    }
    produtos->Close();
}

void TDMSPED::AtualizarEstoqueEscriturado() {
    // With block K off the two record sets are left as they are, not even opened.
    if (!FGerarBlocoK) return;
    for (db::TClientDataSet* t : {&RegistroK200, &RegistroK280_Itens}) {
        if (!t->Active()) t->Open();
        t->EmptyDataSet();
    }
    auto produtos = Consulta("select p.CODIGO, p.UNIDADE from PRODUTOS p where p.TIPO not in (99, 9, 8, 7)");
    auto estoque = Consulta("select first 1 ESTOQUE from SP_ESTOQUEPRO('P', :DATA, :PRODUTO, NULL, NULL, NULL, 'S', "
                            "'N', 'N')");
    produtos->ExecQuery();
    if (FProgresso) Progredir("Calculando estoque escriturado...", produtos->RecordCount());
    for (; !produtos->Eof(); produtos->Next()) {
        estoque->ParamByName("DATA")->SetAsDateTime(FDataFinal);
        estoque->ParamByName("PRODUTO")->SetAsString(produtos->Fields(0)->AsString());
        estoque->ExecQuery();
        // Zero, negative and unknown stocks give no K200 record.
        if (!estoque->Eof() && !estoque->Fields(0)->IsNull() && estoque->Fields(0)->AsFloat() > 0) {
            RegistroK200.Append();
            RegistroK200.FieldByName("CODIGO")->SetAsString(produtos->Fields(0)->AsString());
            RegistroK200.FieldByName("UNIDADE")->SetAsString(produtos->Fields(1)->AsString());
            RegistroK200.FieldByName("ESTOQUE")->SetAsFloat(Arredondar3(estoque->Fields(0)->AsFloat()));
            RegistroK200.Post();
        }
        estoque->Close();
        Avancar();
    }
    produtos->Close();
    // Adjustments posted in the period for earlier days correct every month
    // end from their month to the one before the period.
    auto correcoes = Consulta(
        "select I.PRODUTO, P.UNIDADE, extract(year from A.DATA), extract(month from A.DATA), "
        "sum((I.ESTOQUEREAL - I.ESTOQUEATUAL) * I.FATOR_UNIDADE / P.FATOR_UNIDADE) from AJUSTE A join ITAJUSTE I on "
        "I.NUMERO = A.NUMERO join PRODUTOS P on P.CODIGO = I.PRODUTO where A.DATA_LANCAMENTO between :DATA_INICIAL "
        "and :DATA_FINAL and A.DATA < :DATA_INICIAL group by I.PRODUTO, P.UNIDADE, extract(year from A.DATA), "
        "extract(month from A.DATA) having sum(I.ESTOQUEREAL - I.ESTOQUEATUAL) <> 0");
    // DATA_INICIAL plays two parts in the SQL: the first day of posting, and the day the adjusted
    // date must lie before.
    correcoes->ParamByName("DATA_INICIAL")->SetAsDateTime(FDataInicial);
    correcoes->ParamByName("DATA_FINAL")->SetAsDateTime(FDataFinal);
    correcoes->ExecQuery();
    for (; !correcoes->Eof(); correcoes->Next()) {
        const std::string codigo = Trim(correcoes->Fields(0)->AsString());
        const int ano = correcoes->Fields(2)->AsInteger(), mes = correcoes->Fields(3)->AsInteger();
        // The SQL has already turned the difference into the product's unit: 2 boxes of factor 12
        // on a product of factor 1 come as 24.
        const double quantidade = correcoes->Fields(4)->AsFloat();
        TDateTime d = EncodeDate(ano, mes, DaysInAMonth(ano, mes));
        bool primeira = true;
        // Walks the month ends before the period. For a March 2025 file an adjustment of 10
        // January touches 31/01 and 28/02; the next end, 31/03, is not before 01/03 and ends the
        // loop.
        while (d < FDataInicial) {
            // The product is listed once: the search runs for the first month alone, and a product
            // already there from another adjustment is not added again.
            if (primeira && !RegistroK280_Itens.Locate("CODIGO", Variant(codigo))) {
                RegistroK280_Itens.Append();
                RegistroK280_Itens.FieldByName("CODIGO")->SetAsString(codigo);
                RegistroK280_Itens.FieldByName("UNIDADE")->SetAsString(Trim(correcoes->Fields(1)->AsString()));
                RegistroK280_Itens.Post();
            }
            primeira = false;
            int i = LocalizarCorrecaoEstoque(CorrecoesEstoque, codigo, d);
            if (i < 0) {
                CorrecoesEstoque.push_back({codigo, d, 0, 0});
                i = static_cast<int>(CorrecoesEstoque.size()) - 1;
            }
            // The reference is taken after the push_back, which may move the vector's elements.
            TCorrecaoApontamentoEstoqueEscriturado& c = CorrecoesEstoque[static_cast<size_t>(i)];
            if (quantidade > 0) c.Positiva += quantidade;
            else c.Negativa += -quantidade;
            // Netting after each addition keeps one side at zero: +5 and then -3 on the same
            // product and month end leave Positiva at 2.
            CompensarCorrecaoEstoque(c);
            int a, m, dia;
            DecodeDate(d, a, m, dia);
            // After December comes January of the next year. The last day is worked out again
            // because months differ in length.
            if (++m > 12) m = 1, ++a;
            d = EncodeDate(a, m, DaysInAMonth(a, m));
        }
    }
    correcoes->Close();
}

}  // namespace quarv
