// Block K of the SPED Fiscal file: the stock on record at the period end
// (K200), the corrections of earlier month ends (K280) and the production
// orders with what they consumed: own (K230, K235), by third parties (K250,
// K255), joint own (K290 to K292) and joint by third parties (K300 to K302).
#include <limits>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::spedfiscal;

namespace quarv {

namespace {

// Writes the stock and corrections, then makes four passes over the production orders, unless the
// layout is 2, which ends after the corrections. Each pass reads its orders into lists of orders,
// produced items and consumed inputs, merging rows that share a key, and only then writes the
// records. The two steps stay apart because a parent record precedes its children, yet its dates
// and quantities are known only after the last row is read. Inputs are written under layout 1
// only.
struct TOrdemProducao {
    std::string Ordem;
    // The extremes are neutral starting values: the first real date replaces Inicio through min
    // and Fim through max. A Fim still at 0 when writing means that no end date was found, and the
    // field is left unset.
    TDateTime Inicio = std::numeric_limits<double>::max(), Fim = 0;
};
// One line to be written per product and order, both compared without regard to case. In the K250
// pass Ordem stays empty, which merges a product across orders.
struct TItemProduzido {
    std::string Produto, Ordem;
    TDateTime Inicio = std::numeric_limits<double>::max(), Fim = 0;
    double Quantidade = 0;
};
struct TInsumoConsumido {
    // These fields and Data are filled by position in a braced push_back, so their order must not
    // change without changing that call. ProdutoProduzido is empty in joint production, where
    // inputs belong to the order as a whole.
    std::string ProdutoProduzido, Ordem, Insumo;
    TDateTime Data = 0;
    double Quantidade = 0;
};

// Zero stands for "no date" throughout the passes: it loses to a real date in max and fails the
// period test.
TDateTime DataOuZero(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? 0 : f->AsDateTime();
}

// The four passes over the production orders: own production (K230) and by
// third parties (K250) of TIPO 0, joint production own (K290) and by third
// parties (K300) of TIPO 1.
enum class TPassagem { K230, K250, K290, K300 };

// The produced items (types 03 and 04) of the pass's orders.
std::string SQLItensProduzidos(TPassagem p) {
    // Third-party passes ask for TIPO_PRODUCAO 1. A null there is read as 0, so such an order
    // counts as own production.
    const bool terceiros = p == TPassagem::K250 || p == TPassagem::K300;
    // K250 takes only orders finished in the period. The other passes also take those begun in it
    // and those still open, so an order begun two months ago with no end date is included.
    const std::string periodo =
        p == TPassagem::K250 ? "T.DATA_FINAL between :DATA_INICIAL and :DATA_FINAL"
                             : "(T.DATA_INICIAL between :DATA_INICIAL and :DATA_FINAL or T.DATA_FINAL between "
                               ":DATA_INICIAL and :DATA_FINAL or T.DATA_FINAL is null)";
    // The left joins and the PRODUZIDO flag keep orders without a produced item in the result.
    // Filtering them out here would lose their inputs in the joint passes, which collect them
    // before looking at the product. Sorting by T.ID keeps the rows of an order together, as the
    // caller's once-per-order test requires.
    return "select T.ID, T.DATA_INICIAL, T.DATA_FINAL, coalesce(T.ORDEM_PRODUCAO_ID, '') ORDEM, E.ITEM, ME.PRODUTO, "
           "ME.QUANTIDADE, iif(PE.TIPO in (3, 4), 1, 0) PRODUZIDO from TRANSFORMACAO T left join TRANSFORMACAO_ENTRADA "
           "E on E.TRANSFORMACAO_ID = T.ID left join MOVIMENTO_PRODUTO ME on ME.ID = E.MOVIMENTO_ID left join PRODUTOS "
           "PE on PE.CODIGO = ME.PRODUTO where " + periodo + " and T.TIPO = " +
           (p == TPassagem::K230 || p == TPassagem::K250 ? "0" : "1") + " and coalesce(T.TIPO_PRODUCAO, 0) = " +
           (terceiros ? "1" : "0") + " order by T.ID, E.ITEM";
}
// The inputs of an order dated in the period (types 00 to 05 and 10); for
// the single-product passes only those of one produced item.
std::string SQLInsumos(bool porItem) {
    // The date tested is that of the consumption, not of the order, so an order open for three
    // months brings in only this period's inputs. The ITEM parameter exists only when porItem is
    // true, and the caller must set it only then.
    return std::string("select S.DATA, MS.PRODUTO, MS.QUANTIDADE from TRANSFORMACAO_SAIDA S join MOVIMENTO_PRODUTO MS "
                       "on MS.ID = S.MOVIMENTO_ID join PRODUTOS PS on PS.CODIGO = MS.PRODUTO where S.TRANSFORMACAO_ID = "
                       ":ID and S.DATA between :DATA_INICIAL and :DATA_FINAL and PS.TIPO in (0, 1, 2, 3, 4, 5, 10)") +
           (porItem ? " and S.ENTRADA_ID = :ID and S.ENTRADA_ITEM = :ITEM" : "") + " order by S.ITEM";
}

}  // namespace

// With block K switched off nothing is written, not even K010. Otherwise K010 and K100 come first,
// and the layout decides how far the rest goes.
void TDMSPED::GerarRegistrosK000(TDeclaracaoSPED& Declaracao) {
    if (!FGerarBlocoK) return;
    Progredir("Processando registros K000: Controle da produção e do estoque", RegistroK200.RecordCount());
    auto k010 = Declaracao.RegistroK010();
    k010.SetTipo("K010");
    k010.SetTipoLeaiute(std::to_string(FLeiauteBlocoK));
    k010.Gravar();
    auto k100 = Declaracao.RegistroK100();
    k100.SetTipo("K100");
    k100.SetDataInicial(FDataInicial);
    k100.SetDataFinal(FDataFinal);
    k100.Gravar();
    for (RegistroK200.First(); !RegistroK200.Eof(); RegistroK200.Next()) {
        Avancar();
        const double estoque = RegistroK200.FieldByName("ESTOQUE")->AsFloat();
        // Items with zero or negative stock get no K200, though they still advance the progress.
        if (estoque <= 0) continue;
        auto r = Declaracao.RegistroK200();
        r.SetTipo("K200");
        r.SetData(FDataFinal);
        r.SetCodItem(RegistroK200.FieldByName("CODIGO")->AsString());
        r.SetQuantidade(estoque);
        r.SetTipoEstoque("0");
        r.Gravar();
    }
    for (const auto& c : CorrecoesEstoque) {
        // Rounded to three decimals before the zero test, so a leftover such as 0.0004 from
        // floating-point sums becomes 0 and does not produce a record.
        const double positiva = SimpleRoundTo(c.Positiva, -3), negativa = SimpleRoundTo(c.Negativa, -3);
        // A correction netted to nothing has nothing to say.
        if (positiva == 0 && negativa == 0) continue;
        auto r = Declaracao.RegistroK280();
        r.SetTipo("K280");
        r.SetDataEstoque(c.Data);
        r.SetCodItem(c.Produto);
        r.SetQuantidadePositiva(positiva);
        r.SetQuantidadeNegativa(negativa);
        r.SetTipoEstoque("0");
        // Only the side that moved is written.
        if (positiva == 0) r.LimparCampos({4});
        // Positions 4 and 5 are the two quantities, counting the record type as 1. Clearing comes
        // after the setters, which would fill them again, and before Gravar. Both cannot be
        // cleared at once, since that case was skipped above.
        if (negativa == 0) r.LimparCampos({5});
        r.Gravar();
    }
    if (FLeiauteBlocoK == 2) return;

    // The passes run in the order of their record numbers. TPassagem is local to this file, so it
    // travels as an int and is cast back on the other side.
    for (TPassagem p : {TPassagem::K230, TPassagem::K250, TPassagem::K290, TPassagem::K300})
        GerarPassagemProducao(Declaracao, static_cast<int>(p));
}

void TDMSPED::GerarPassagemProducao(TDeclaracaoSPED& Declaracao, int Passagem) {
    const TPassagem p = static_cast<TPassagem>(Passagem);
    const bool conjunta = p == TPassagem::K290 || p == TPassagem::K300;
    // The lists keep the order of first appearance, which follows T.ID and E.ITEM, and the records
    // come out in that order.
    std::vector<TOrdemProducao> ordens;
    std::vector<TItemProduzido> itens;
    std::vector<TInsumoConsumido> insumos;
    auto q = Consulta(SQLItensProduzidos(p));
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    auto qi = Consulta(SQLInsumos(!conjunta));
    // Int drops the time of day, so an order finished at 18:00 on the last day still counts. A
    // missing date, being 0, falls before the start.
    auto noPeriodo = [this](TDateTime d) { return d >= FDataInicial && Int(d) <= FDataFinal; };
    // Adds the inputs of one order, or of one produced item of it, to insumos. Joint passes give
    // an empty product, and item is ignored there.
    auto somarInsumos = [&](int id, int item, const std::string& produzido, const std::string& ordem) {
        qi->ParamByName("ID")->SetAsInteger(id);
        if (!conjunta) qi->ParamByName("ITEM")->SetAsInteger(item);
        qi->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
        qi->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
        for (qi->ExecQuery(); !qi->Eof(); qi->Next()) {
            const std::string insumo = Trim(qi->FieldByName("PRODUTO")->AsString());
            // Joint production sums an order's inputs per input, undated.
            const TDateTime data = conjunta ? 0 : DataOuZero(*qi, "DATA");
            // Dates are compared by day: 2 units consumed at 08:00 and 3 at 15:00 for the same
            // product, order and input become one entry of 5.
            size_t j = 0;
            while (j < insumos.size() &&
                   !(SameText(insumos[j].ProdutoProduzido, produzido) && SameText(insumos[j].Ordem, ordem) &&
                     Int(insumos[j].Data) == Int(data) && SameText(insumos[j].Insumo, insumo)))
                ++j;
            // A new entry starts at quantity 0, so the addition below serves new and existing
            // entries alike.
            if (j == insumos.size()) insumos.push_back({produzido, ordem, insumo, data});
            insumos[j].Quantidade += qi->FieldByName("QUANTIDADE")->AsFloat();
        }
        qi->Close();
    };
    // No order is expected to have the id -1, so the first row counts as a new order.
    int ultimaOrdem = -1;
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName("ID")->AsInteger();
        const std::string ordem = q->FieldByName("ORDEM")->AsString();
        const TDateTime inicio = DataOuZero(*q, "DATA_INICIAL"), fim = DataOuZero(*q, "DATA_FINAL");
        // The query returns one row per produced item, so the inputs of a joint order are gathered
        // only on its first row. Without this test an order with three products would count its
        // inputs three times.
        if (conjunta && id != ultimaOrdem) {
            size_t k = 0;
            while (k < ordens.size() && !SameText(ordens[k].Ordem, ordem)) ++k;
            // Orders are matched by their ORDEM text, not by id, so two ids under one ORDEM share
            // a single entry whose dates widen to cover both.
            if (k == ordens.size()) ordens.push_back({ordem});
            ordens[k].Inicio = std::min(ordens[k].Inicio, inicio);
            ordens[k].Fim = std::max(ordens[k].Fim, fim);
            somarInsumos(id, 0, "", ordem);
        }
        // Set before the skip below, so that a row without a produced item still marks its order
        // as seen.
        ultimaOrdem = id;
        // Skips entries with no product or of a type other than 3 and 4. In a joint pass the order
        // and its inputs have already been recorded by now.
        if (q->FieldByName("PRODUTO")->IsNull() || q->FieldByName("PRODUZIDO")->AsInteger() == 0) continue;
        const std::string produto = Trim(q->FieldByName("PRODUTO")->AsString());
        // By third parties one product is one item whatever its order.
        const std::string chave = p == TPassagem::K250 ? std::string() : ordem;
        size_t i = 0;
        while (i < itens.size() && !(SameText(itens[i].Produto, produto) && SameText(itens[i].Ordem, chave))) ++i;
        if (i == itens.size()) {
            itens.push_back({produto, chave});
            // The K250 pass never updates Inicio, so the starting maximum is replaced by 0.
            if (p == TPassagem::K250) itens.back().Inicio = 0;
        }
        TItemProduzido& item = itens[i];
        if (p != TPassagem::K250) item.Inicio = std::min(item.Inicio, inicio);
        item.Fim = std::max(item.Fim, fim);
        // Only output finished in the period adds to the quantity. An order still open keeps its
        // item in the list, but contributes 0.
        if (noPeriodo(fim)) item.Quantidade += q->FieldByName("QUANTIDADE")->AsFloat();
        // In single-product passes the inputs follow each produced entry, and carry the real order
        // even in K250, where the item itself has none.
        if (!conjunta) somarInsumos(id, q->FieldByName("ITEM")->AsInteger(), produto, ordem);
    }
    q->Close();
    const bool comInsumos = FLeiauteBlocoK == 1;
    // Applied when writing, after the sums are complete: two parts of 0.004 give 0.008, written as
    // 0.01, whereas rounding each part first would give 0.
    auto quantidade = [](double v) { return SimpleRoundTo(v, -2); };
    if (p == TPassagem::K230 || p == TPassagem::K250) {
        for (const auto& item : itens) {
            if (p == TPassagem::K230) {
                auto r = Declaracao.RegistroK230();
                r.SetTipo("K230");
                r.SetDataInicial(item.Inicio);
                if (item.Fim != 0) r.SetDataFinal(item.Fim);
                r.SetNumOrdemProducao(item.Ordem);
                r.SetCodItem(item.Produto);
                r.SetQuantidade(quantidade(item.Quantidade));
                r.Gravar();
            } else {
                auto r = Declaracao.RegistroK250();
                r.SetTipo("K250");
                if (item.Fim != 0) r.SetData(item.Fim);
                r.SetCodItem(item.Produto);
                r.SetQuantidade(quantidade(item.Quantidade));
                r.Gravar();
            }
            if (!comInsumos) continue;
            for (const auto& insumo : insumos) {
                if (!SameText(insumo.ProdutoProduzido, item.Produto)) continue;
                // K250 items have no order to compare, so their inputs are matched by product
                // alone.
                if (p == TPassagem::K230 && !SameText(insumo.Ordem, item.Ordem)) continue;
                if (p == TPassagem::K230) {
                    auto r = Declaracao.RegistroK235();
                    r.SetTipo("K235");
                    r.SetData(insumo.Data);
                    r.SetCodItem(insumo.Insumo);
                    r.SetQuantidade(quantidade(insumo.Quantidade));
                    r.Gravar();
                } else {
                    auto r = Declaracao.RegistroK255();
                    r.SetTipo("K255");
                    r.SetData(insumo.Data);
                    r.SetCodItem(insumo.Insumo);
                    r.SetQuantidade(quantidade(insumo.Quantidade));
                    r.Gravar();
                }
            }
        }
        // The single-product passes end here; ordens is filled only in joint production.
        return;
    }
    for (const auto& o : ordens) {
        if (p == TPassagem::K290) {
            auto r = Declaracao.RegistroK290();
            r.SetTipo("K290");
            r.SetDataInicial(o.Inicio);
            if (o.Fim != 0) r.SetDataFinal(o.Fim);
            r.SetCodIdentificacao(o.Ordem);
            r.Gravar();
        } else {
            auto r = Declaracao.RegistroK300();
            r.SetTipo("K300");
            // K300 takes just the end date. The order text is not written, but still selects the
            // items and inputs that follow.
            if (o.Fim != 0) r.SetData(o.Fim);
            r.Gravar();
        }
        for (const auto& item : itens) {
            // Items of every joint order share one list, so each order picks out its own by the
            // same text that merged it.
            if (!SameText(item.Ordem, o.Ordem)) continue;
            if (p == TPassagem::K290) {
                auto r = Declaracao.RegistroK291();
                r.SetTipo("K291");
                r.SetCodItem(item.Produto);
                r.SetQuantidade(quantidade(item.Quantidade));
                r.Gravar();
            } else {
                auto r = Declaracao.RegistroK301();
                r.SetTipo("K301");
                r.SetCodItem(item.Produto);
                r.SetQuantidade(quantidade(item.Quantidade));
                r.Gravar();
            }
        }
        if (!comInsumos) continue;
        for (const auto& insumo : insumos) {
            // Joint inputs were stored without a product, so the order is the only link, and they
            // are written once per order after its items.
            if (!SameText(insumo.Ordem, o.Ordem)) continue;
            if (p == TPassagem::K290) {
                auto r = Declaracao.RegistroK292();
                r.SetTipo("K292");
                r.SetCodItem(insumo.Insumo);
                r.SetQuantidade(quantidade(insumo.Quantidade));
                r.Gravar();
            } else {
                auto r = Declaracao.RegistroK302();
                r.SetTipo("K302");
                r.SetCodItem(insumo.Insumo);
                r.SetQuantidade(quantidade(insumo.Quantidade));
                r.Gravar();
            }
        }
    }
}

}  // namespace quarv
