// Block K of the SPED Fiscal file: the stock on record at the period end
// (K200), the corrections of earlier month ends (K280) and the company's own
// production orders with what they consumed (K230, K235).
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

struct TItemProduzido {
    std::string Produto, Ordem;
    TDateTime Inicio = std::numeric_limits<double>::max(), Fim = 0;
    double Quantidade = 0;
};
struct TInsumoConsumido {
    std::string ProdutoProduzido, Ordem, Insumo;
    TDateTime Data = 0;
    double Quantidade = 0;
};

TDateTime DataOuZero(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? 0 : f->AsDateTime();
}

// The own production orders of the period (kind 0) and the inputs their
// produced items took in the period.
constexpr const char* sqlItensProduzidos =
    "select T.ID, T.DATA_INICIAL, T.DATA_FINAL, coalesce(T.ORDEM_PRODUCAO_ID, '') ORDEM, E.ITEM, ME.PRODUTO, "
    "ME.QUANTIDADE from TRANSFORMACAO T join TRANSFORMACAO_ENTRADA E on E.TRANSFORMACAO_ID = T.ID join "
    "MOVIMENTO_PRODUTO ME on ME.ID = E.MOVIMENTO_ID join PRODUTOS PE on PE.CODIGO = ME.PRODUTO where "
    "(T.DATA_INICIAL between :DATA_INICIAL and :DATA_FINAL or T.DATA_FINAL between :DATA_INICIAL and :DATA_FINAL "
    "or T.DATA_FINAL is null) and T.TIPO = 0 and coalesce(T.TIPO_PRODUCAO, 0) = 0 and PE.TIPO in (3, 4) "
    "order by T.ID, E.ITEM";
constexpr const char* sqlInsumos =
    "select S.DATA, MS.PRODUTO, MS.QUANTIDADE from TRANSFORMACAO_SAIDA S join MOVIMENTO_PRODUTO MS on MS.ID = "
    "S.MOVIMENTO_ID join PRODUTOS PS on PS.CODIGO = MS.PRODUTO where S.TRANSFORMACAO_ID = :ID and S.ENTRADA_ID = "
    ":ID and S.ENTRADA_ITEM = :ITEM and S.DATA between :DATA_INICIAL and :DATA_FINAL and PS.TIPO in (0, 1, 2, 3, 4, "
    "5, 10) order by S.ITEM";

}  // namespace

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
        if (negativa == 0) r.LimparCampos({5});
        r.Gravar();
    }
    if (FLeiauteBlocoK == 2) return;

    std::vector<TItemProduzido> itens;
    std::vector<TInsumoConsumido> insumos;
    auto q = Consulta(sqlItensProduzidos);
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    auto qi = Consulta(sqlInsumos);
    qi->Prepare();
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const std::string produto = Trim(q->FieldByName("PRODUTO")->AsString());
        const std::string ordem = q->FieldByName("ORDEM")->AsString();
        size_t i = 0;
        while (i < itens.size() && !(SameText(itens[i].Produto, produto) && SameText(itens[i].Ordem, ordem))) ++i;
        if (i == itens.size()) itens.push_back({produto, ordem});
        TItemProduzido& item = itens[i];
        const TDateTime inicio = DataOuZero(*q, "DATA_INICIAL"), fim = DataOuZero(*q, "DATA_FINAL");
        item.Inicio = std::min(item.Inicio, inicio);
        item.Fim = std::max(item.Fim, fim);
        if (fim >= FDataInicial && Int(fim) <= FDataFinal) item.Quantidade += q->FieldByName("QUANTIDADE")->AsFloat();
        qi->ParamByName("ID")->SetAsInteger(q->FieldByName("ID")->AsInteger());
        qi->ParamByName("ITEM")->SetAsInteger(q->FieldByName("ITEM")->AsInteger());
        qi->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
        qi->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
        for (qi->ExecQuery(); !qi->Eof(); qi->Next()) {
            const std::string insumo = Trim(qi->FieldByName("PRODUTO")->AsString());
            const TDateTime data = DataOuZero(*qi, "DATA");
            size_t j = 0;
            while (j < insumos.size() &&
                   !(SameText(insumos[j].ProdutoProduzido, produto) && SameText(insumos[j].Ordem, ordem) &&
                     Int(insumos[j].Data) == Int(data) && SameText(insumos[j].Insumo, insumo)))
                ++j;
            if (j == insumos.size()) insumos.push_back({produto, ordem, insumo, data});
            insumos[j].Quantidade += qi->FieldByName("QUANTIDADE")->AsFloat();
        }
        qi->Close();
    }
    q->Close();
    for (const auto& item : itens) {
        auto r = Declaracao.RegistroK230();
        r.SetTipo("K230");
        r.SetDataInicial(item.Inicio);
        if (item.Fim != 0) r.SetDataFinal(item.Fim);
        r.SetNumOrdemProducao(item.Ordem);
        r.SetCodItem(item.Produto);
        r.SetQuantidade(SimpleRoundTo(item.Quantidade, -2));
        r.Gravar();
        if (FLeiauteBlocoK != 1) continue;
        for (const auto& insumo : insumos) {
            if (!SameText(insumo.ProdutoProduzido, item.Produto) || !SameText(insumo.Ordem, item.Ordem)) continue;
            auto k235 = Declaracao.RegistroK235();
            k235.SetTipo("K235");
            k235.SetData(insumo.Data);
            k235.SetCodItem(insumo.Insumo);
            k235.SetQuantidade(SimpleRoundTo(insumo.Quantidade, -2));
            k235.Gravar();
        }
    }
}

}  // namespace quarv
