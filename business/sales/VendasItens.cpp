// The rules of the sale's items: product, unit, quantity, price, promotion,
// discount, total, the stock test on what the edit adds, the item
// authorisations, and how every posted or deleted item moves the header.
#include <algorithm>
#include <cmath>

#include "business/sales/VendasDados.h"
#include "business/products/ProdutosDados.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using rtl::Currency;

// Connects the item fields to their rules. OnValidate handlers throw to refuse a value before it
// is accepted, while OnChange handlers derive the fields that depend on it. Since those handlers
// write to other item fields, one edit can run several of them nested. The cycle ends through
// comparisons with FAtual and through flags such as FCalculandoPreco, FUnitarioCalculaTotal and
// FTotalCalculaUnitario, so a new handler that writes fields has to respect them too.
void TDMVendas::ligarRegrasItens() {
    Item("PRODUTO").OnSetText = [](db::TField& f, const std::string& texto) { f.SetAsString(rtl::Trim(texto)); };
    Item("PRODUTO").OnValidate = [this](db::TField& f) { itemValidarProduto(f); };
    Item("PRODUTO").OnChange = [this](db::TField& f) { itemProdutoAlterado(f); };
    // An alternative description, where it may be typed, is the one shown.
    Item("DESCRICAO").OnGetText = [this](db::TField& f, std::string& texto, bool exibicao) {
        texto = f.AsString();
        // Only the text for display is replaced. When the text is asked for editing, DESCRICAO
        // itself is handed over, so the alternative cannot end up stored in it by way of an edit.
        if (!exibicao || !FConfig.AlterarDescricaoItem) return;
        const std::string alternativa = rtl::Trim(Item("DESCRICAO_ALTERNATIVA").AsString());
        if (!alternativa.empty()) texto = alternativa;
    };
    Item("UNIDADE").OnValidate = [this](db::TField& f) { itemValidarUnidade(f); };
    Item("UNIDADE").OnChange = [this](db::TField& f) { itemUnidadeAlterada(f); };
    Item("QUANT").OnValidate = [this](db::TField& f) { itemValidarQuantidade(f); };
    Item("QUANT").OnChange = [this](db::TField& f) { itemQuantidadeAlterada(f); };
    Item("VALORUNIT").OnChange = [this](db::TField& f) { itemUnitarioAlterado(f); };
    Item("VALORTOTAL").OnChange = [this](db::TField& f) { itemTotalAlterado(f); };
    Item("VDESCONTO").OnValidate = [this](db::TField& f) {
        if (f.AsCurrency() < Currency()) throw rtl::Exception("Valor do desconto não pode ser menor que zero");
        validarDescontoTabelaPreco(f.AsFloat());
    };
    Item("VDESCONTO").OnChange = [this](db::TField& f) { itemDescontoAlterado(f); };
    Item("PDESCONTO").OnValidate = [this](db::TField& f) { validarDescontoTabelaPreco(f.AsFloat()); };
    Item("PDESCONTO").OnChange = [this](db::TField& f) { itemPDescontoAlterado(f); };
    Item("PERCPROM").OnValidate = [](db::TField& f) {
        if (f.AsFloat() < 0 || f.AsFloat() > 100) throw rtl::Exception("Promoção fora dos limites (0 a 100%)!");
    };
    Item("PERCPROM").OnChange = [this](db::TField& f) { itemPromocaoAlterada(f); };
    // The executor or team of an item brings its commission rows.
    for (const char* c : {"FUNCIONARIO", "EQUIPE_FUNCIONARIOS"})
        Item(c).OnChange = [this](db::TField&) {
            if (FConfig.TipoComissaoServicos != 0) AtualizarComissoesExecutores();
        };
    ligarExecutorEquipe();
    Item("COMISSAO").OnValidate = [this](db::TField& f) {
        // The ceiling applies when all of these hold: the sale's TIPOCOM and the configured
        // commission type are both "P", a maximum above zero is configured, and the user is not a
        // master. A maximum of zero therefore means no ceiling.
        if (rtl::Trim(Cab("TIPOCOM").AsString()) == "P" && FConfig.TipoComissao == "P" &&
            FConfig.MaxComissaoProduto > 0 && f.AsFloat() > FConfig.MaxComissaoProduto && !Usuario.Master)
            throw rtl::Exception("Comissão superior à máxima permitida.");
    };
    Item("COMISSAO").OnChange = [this](db::TField& f) { itemComissaoAlterada(f); };
    Item("VALOR_COMISSAO").OnChange = [this](db::TField&) {
        if (FConfig.ComissaoPorValor) AtualizarPercentualComissaoItem();
    };
}

// Takes a picture of the current row, with its costs and commission. FAntes holds the picture of
// the row as last loaded or posted, and FAtual the values last accepted during the edit. Header
// totals move by the difference between two pictures, so any amount that feeds the header or the
// running totals must be captured here.
RDadosDetalhe TDMVendas::fotografarItem() {
    RDadosDetalhe d;
    d.Produto = rtl::Trim(Item("PRODUTO").AsString());
    d.NumeroSerie = rtl::Trim(Item("NUMERO_SERIE").AsString());
    d.Descricao = Item("DESCRICAO").AsString();
    d.ValorUnit = Item("VALORUNIT").AsFloat();
    d.Total = Item("VALORTOTAL").AsCurrency();
    d.Quant = Item("QUANT").AsFloat();
    d.Unidade = rtl::Trim(Item("UNIDADE").AsString());
    // An empty factor counts as 1. The product totals and the stock test multiply quantity by
    // factor, and a zero would make the item vanish from both.
    d.Fator = Item("FATOR_UNIDADE").IsNull() ? 1 : Item("FATOR_UNIDADE").AsFloat();
    d.Desconto = Item("VDESCONTO").AsCurrency();
    d.PDesconto = Item("PDESCONTO").AsFloat();
    d.PercProm = Item("PERCPROM").AsFloat();
    d.TotalNormal = Item("TOTALNORMAL").AsCurrency();
    d.TotalVendido = d.Total;
    d.Comissao = Item("VALOR_COMISSAO").AsCurrency();
    d.ValorTrocado = Currency::FromDouble(std::trunc(Item("QTDTROCA").AsFloat() * d.ValorUnit));
    const double fatorProduto = Item("FATOR_UNIDADE_PRODUTO").AsFloat();
    // PCUSTOG_PRODUTO is a cost per product unit, so the quantity is first converted to that unit.
    // With a cost of 10, 2 units of factor 12 and a product factor of 1, the result is 10 * 2 * 12
    // / 1 = 240. A product factor of zero gives zero cost instead of a division by zero.
    d.Custo = fatorProduto != 0
                  ? Currency::FromDouble(Item("PCUSTOG_PRODUTO").AsCurrency().ToDouble() * d.Quant * d.Fator / fatorProduto)
                  : Currency();
    // CUSTO_VARIAVEL is a percentage of what remains after the discount: 5 on a total of 100 with
    // a discount of 20 gives 4.
    d.CustoVariavel = Currency::FromDouble(Item("CUSTO_VARIAVEL").AsFloat() * (d.Total - d.Desconto).ToDouble() / 100);
    return d;
}

// Fills the fields derived from the row being calculated. It reads from the dataset it is handed
// and writes only TOTALNORMAL, FATOR_CONVERSAO and QTD_TROCA_DEVOLUCAO, the last of which
// RenumerarItens uses to recognise rows whose number must stay.
void TDMVendas::itemCalcular(db::TDataSet& d) {
    const double unit = d.FieldByName("VALORUNIT")->AsFloat();
    const double normal = d.FieldByName("VALORNORMAL")->AsFloat();
    Currency totalNormal = d.FieldByName("VALORTOTAL")->AsCurrency();
    // While the unit price equals the normal price, the item's own total is the normal total, so a
    // typed total is kept to the cent. Only a differing price calls for the product: 3 at 9.00
    // with a normal price of 10.00 has a total of 27.00 and a normal total of 30.00.
    if (std::fabs(unit - normal) > 1e-9) totalNormal = CortarCentavos(d.FieldByName("QUANT")->AsFloat() * normal);
    d.FieldByName("TOTALNORMAL")->SetAsCurrency(totalNormal);
    const double fp = d.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat();
    d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(fp != 0 ? d.FieldByName("FATOR_UNIDADE")->AsFloat() / fp : 0);
    d.FieldByName("QTD_TROCA_DEVOLUCAO")
        ->SetAsFloat(d.FieldByName("QTDTROCA")->AsFloat() + d.FieldByName("QTD_DEVOLUCAO")->AsFloat());
}

// Prepares a new item after the inherited step. The limit is compared with the highest item
// number, not with the count of rows, so gaps in the numbering use up the limit as well.
void TDMVendas::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    if (FConfig.MaxItens > 0 && FMaiorItem >= FConfig.MaxItens) {
        ui::MessageDlg("Esta venda atingiu o limite máximo de itens!", ui::mtInformation, ui::mbOK);
        rtl::Abort();
    }
    // Empty pictures make the new item start from nothing: at its first post the whole of its
    // amounts is the difference that goes to the header, and the stock test sees the whole
    // quantity as an increase.
    FAntes = RDadosDetalhe();
    FAtual = RDadosDetalhe();
    FComissaoAtualItem = 0;
    Atribuir(Item("NUMERO"), Cab("NUMERO").AsInteger());
    Atribuir(Item("ITEM"), FMaiorItem + 1);
    for (const char* c : {"VALORNORMAL", "VALORORIG", "VALORAUT", "VALORUNIT", "VALORTOTAL", "COMISSAO",
                          "VALOR_COMISSAO", "PDESCONTO", "VDESCONTO", "ALTEROU", "QTDTROCA", "QTD_DEVOLUCAO"})
        Atribuir(Item(c), 0);
    Atribuir(Item("FATOR_UNIDADE"), 1.0);
}

// Each row the cursor reaches becomes the new reference for differences. Rows passed while loading
// are skipped, and an inserted row keeps the empty pictures that TabelaDetalheNewRecord gave it.
void TDMVendas::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    AtualizarCamposExecutor();
    if (FCarregando || DataSet.State() == TDataSetState::dsInsert) return;
    FAntes = FAtual = fotografarItem();
    FComissaoAtualItem = Item("COMISSAO").AsFloat();
}

// Refuses a product before any other item field is touched: empty, duplicated where the
// configuration forbids it, swapped on an item with deliveries, unknown or inactive. It changes
// nothing itself; itemProdutoAlterado fills the row once the value has passed.
void TDMVendas::itemValidarProduto(db::TField& f) {
    const std::string codigo = rtl::Trim(f.AsString());
    if (codigo.empty())
        throw rtl::Exception(rtl::Format("Valor do campo '%s' não pode ser vazio", {f.DisplayLabel()}));
    if (ConfiguracaoBool("vendas.bloquear_item_duplicado", false)) ValidarDetalheDuplicado(f);
    // The goods that left the shop, or are on their way or scheduled, are
    // the item's product: a delivered item keeps it.
    if (!Cab("NUMERO").IsNull() && !Item("ITEM").IsNull() &&
        QuantidadeEntregue(Cab("NUMERO").AsInteger(), Item("ITEM").AsInteger(), 1) > 0) {
        std::string gravado;
        // The stored product is read from the table because the field already carries the new code
        // at this point. An item with no stored row leaves the text empty and passes, and retyping
        // the same code in another case is not a change.
        ExecutarConsulta("select PRODUTO from ITVENDA where NUMERO = :NUMERO and ITEM = :ITEM",
                         [&](db::TIBSQL& q) {
                             q.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger());
                             q.ParamByName("ITEM")->SetAsInteger(Item("ITEM").AsInteger());
                         },
                         [&](db::TIBSQL& q) { gravado = rtl::Trim(q.Fields(0)->AsString()); });
        if (!gravado.empty() && !rtl::SameText(gravado, codigo))
            throw rtl::Exception("Não é permitido alterar o produto deste item pois há entregas para ele");
    }
    const TProdutoVenda p = LocalizarProduto(codigo);
    if (!p.Encontrado) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), codigo}));
    if (p.Situacao == "I")
        throw rtl::Exception(rtl::Format("Operação não permitida. Produto inativo.\r\rCódigo: %s\rDescrição: %s",
                                         {p.Codigo, p.Descricao}));
}

// Fills the row from the accepted product. The order matters: description, type, costs and unit go
// in before the quantity, because the quantity's handlers work out price, stock and total from the
// unit and factor they find in the row.
void TDMVendas::itemProdutoAlterado(db::TField& f) {
    const TProdutoVenda p = LocalizarProduto(f.AsString());
    if (!p.Encontrado) {
        ui::MessageDlg(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}), ui::mtError, ui::mbOK);
        return;
    }
    FAntes.Quant = 0;
    Atribuir(Item("DESCRICAO"), p.Descricao);
    FAtual.Descricao = p.Descricao;
    Atribuir(Item("TIPO_PRODUTO"), p.Tipo);
    AtualizarCamposExecutor();
    Atribuir(Item("CUSTO_VARIAVEL"), p.CustoVariavel);
    Atribuir(Item("FATOR_UNIDADE_PRODUTO"), p.Fator);
    Atribuir(Item("PCUSTOG_PRODUTO"), p.PCustoG);
    Atribuir(Item("REFERENCIA"), p.Referencia);
    Atribuir(Item("CODIGO_BARRAS"), p.CodigoBarras);
    Atribuir(Item("UNIDADE"), p.Unidade);
    Atribuir(Item("FATOR_UNIDADE"), p.Fator);
    FAtual.Unidade = p.Unidade;
    FAtual.Fator = p.Fator;
    // Writing the quantity goes through its handlers with the new product in place. An existing
    // quantity is kept, and an empty or zero one becomes 1.
    const double q = Item("QUANT").AsFloat();
    if (q != 0) Item("QUANT").SetAsFloat(q);
    else Item("QUANT").SetAsFloat(1);
    // A periodic service is due again its periodicity after the sale.
    if (p.Tipo == TipoProdutoServico)
        ExecutarConsulta(
            "select coalesce(SERVICO_PERIODICO, 0), coalesce(SERVICO_PERIODICIDADE, 0) from PRODUTOS where CODIGO = :CODIGO",
            [&](db::TIBSQL& c) { c.ParamByName("CODIGO")->SetAsString(f.AsString()); },
            [&](db::TIBSQL& c) {
                if (c.Fields(0)->AsInteger() == 0) return;
                // The periodicity is cut to whole days and counted from the sale's date without
                // its time. A sale of 10 March with a periodicity of 30 is scheduled for 9 April.
                const int dias = static_cast<int>(c.Fields(1)->AsFloat());
                Item("DATA_AGENDAMENTO").SetAsDateTime(rtl::IncDay(rtl::DateOf(Cab("DATA").AsDateTime()), dias));
            });
    AtualizarPromocaoItem();
    CalcularComissaoItem();
    if (FConfig.TipoComissaoServicos != 0) AtualizarComissoesExecutores();
    // The handlers above have each updated parts of FAtual. This last picture replaces them with
    // the row as it now stands, so the next edit is compared with consistent values.
    FAtual = fotografarItem();
}

bool TDMVendas::ItemEmPromocao() { return Item("PERCPROM").AsFloat() > 0; }

double TDMVendas::PercentualPromocao(const std::string& produto) {
    // The product module's rule, at the sale's moment.
    const rtl::TDateTime momento = rtl::DateOf(Cab("DATA").AsDateTime()) + rtl::TimeOf(Cab("HORA").AsDateTime());
    // The promotion rule knows two payment kinds, so every payment type other than 0 is passed as
    // 1.
    return PercentualPromocaoProduto(produto, FTipoPagamento == 0 ? 0 : 1, momento, FBancoDados);
}

// Writes the promotion found for the product. FAtual.PercProm is set beforehand and
// FCalculandoPreco is raised, so itemPromocaoAlterada sees neither a difference nor an operator's
// edit and asks for no authorisation. No promotion is stored as null, not as zero.
void TDMVendas::AtualizarPromocaoItem() {
    const double p = PercentualPromocao(rtl::Trim(Item("PRODUTO").AsString()));
    FAtual.PercProm = p;
    rtl::TFlagGuard calculando(FCalculandoPreco);
    if (p > 0) Atribuir(Item("PERCPROM"), p);
    else Atribuir(Item("PERCPROM"), rtl::Variant());
}

// Finds the factor of the typed unit and prices the item with it while still validating, so a unit
// that cannot be priced is refused with an exception. The product's own unit takes the product's
// factor; any other must have a row in PRODUTOS_UNIDADES, and without one the factor stays 0 and
// the unit is refused.
void TDMVendas::itemValidarUnidade(db::TField& f) {
    const std::string u = rtl::Trim(f.AsString());
    const std::string produto = rtl::Trim(Item("PRODUTO").AsString());
    double fator = 0;
    const TProdutoVenda p = LocalizarProduto(produto);
    if (p.Encontrado && rtl::SameText(p.Unidade, u)) fator = p.Fator;
    else
        ExecutarConsulta("select FATOR_UNIDADE from PRODUTOS_UNIDADES where PRODUTO = :PRODUTO and UNIDADE = :UNIDADE",
                         [&](db::TIBSQL& q) {
                             q.ParamByName("PRODUTO")->SetAsString(produto);
                             q.ParamByName("UNIDADE")->SetAsString(u);
                         },
                         [&](db::TIBSQL& q) { fator = q.Fields(0)->AsFloat(); });
    if (fator <= 0) throw rtl::Exception(rtl::Format("Unidade %s inválida para este item", {u}));
    // Checked before the factor is written, since the same number in a smaller unit may fall below
    // what was already delivered.
    if (!Item("QUANT").IsNull()) conferirEntregue(Item("QUANT").AsFloat(), fator);
    Atribuir(Item("FATOR_UNIDADE"), fator);
    if (!RecalcularPrecoItem()) throw rtl::Exception("Não foi possível gerar o preço unitário para esta unidade");
}

void TDMVendas::itemUnidadeAlterada(db::TField&) {
    if (!VerificarEstoque()) {
        if (!FAntes.Unidade.empty()) {
            Atribuir(Item("UNIDADE"), FAntes.Unidade);
            Atribuir(Item("FATOR_UNIDADE"), FAntes.Fator);
        } else {
            Atribuir(Item("QUANT"), rtl::Variant());
        }
    }
    // A discount that no longer fits the new total sends the unit back to the last one accepted.
    if (!AtualizarDescontoItem()) Atribuir(Item("UNIDADE"), FAtual.Unidade);
    FAtual.Unidade = rtl::Trim(Item("UNIDADE").AsString());
    FAtual.Fator = Item("FATOR_UNIDADE").AsFloat();
    CalcularComissaoItem();
    AtualizarTotalItem(false);
}

// Checks a typed quantity against the configured limits, the fraction rule and the deliveries.
// Null passes, because the stock rules empty the field when they refuse a quantity and there is
// nothing earlier to restore.
void TDMVendas::itemValidarQuantidade(db::TField& f) {
    if (f.IsNull()) return;
    const double q = f.AsFloat();
    if (q <= 0 && !FConfig.QuantidadeZero) throw rtl::Exception("Quantidade deve ser maior que zero");
    if (q > FConfig.QuantidadeMaxima) throw rtl::Exception("Quantidade inválida");
    ValidarQuantidadeFracionada(false);
    conferirEntregue(q, Item("FATOR_UNIDADE").AsFloat());
}

// Compares the quantity with what was delivered or scheduled, asked for in the unit of the given
// factor. A sale without number or an item without its own number has no deliveries to look up,
// and a factor of zero or less allows no conversion, so these cases pass. The small tolerance
// keeps an equal quantity from failing on binary rounding.
void TDMVendas::conferirEntregue(double Quant, double Fator) {
    if (Cab("NUMERO").IsNull() || Item("ITEM").IsNull() || Fator <= 0) return;
    const double entregue = QuantidadeEntregue(Cab("NUMERO").AsInteger(), Item("ITEM").AsInteger(), Fator);
    if (Quant < entregue - 1e-9)
        throw rtl::Exception("Quantidade vendida não pode ser inferior à quantidade já entregue ou agendada para entrega");
}

void TDMVendas::ValidarQuantidadeFracionada(bool) {
    const double q = Item("QUANT").AsFloat();
    // Whole quantities leave before any lookup. The tolerance accepts as whole a number such as
    // 2.9999999999 only within 1e-9 of its truncated value, so the test is on the number just
    // above an integer.
    if (rtl::SameValue(q, std::trunc(q), 1e-9)) return;
    const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
    if (!p.Encontrado) return;
    const std::string u = rtl::Trim(Item("UNIDADE").AsString());
    bool proibido = false;
    // The product's own unit is governed by the product's "N" mark and any other unit by the 0 in
    // its PRODUTOS_UNIDADES row. A unit with no row there leaves the fraction allowed.
    if (rtl::SameText(u, p.Unidade)) proibido = p.Fracionado == "N";
    else
        ExecutarConsulta("select FRACIONADO from PRODUTOS_UNIDADES where PRODUTO = :PRODUTO and UNIDADE = :UNIDADE",
                         [&](db::TIBSQL& s) {
                             s.ParamByName("PRODUTO")->SetAsString(p.Codigo);
                             s.ParamByName("UNIDADE")->SetAsString(u);
                         },
                         [&](db::TIBSQL& s) { proibido = s.Fields(0)->AsInteger() == 0; });
    if (proibido) throw rtl::Exception("Quantidade fracionada não é permitida para este item e unidade");
}

bool TDMVendas::AjustarQuantidadeUnidadeAdicional() {
    const std::string produto = rtl::Trim(Item("PRODUTO").AsString());
    const std::string unidade = rtl::Trim(Item("UNIDADE").AsString());
    const double fatorItem = Item("FATOR_UNIDADE").AsFloat();
    double quant = Item("QUANT").AsFloat();
    std::string un, descricao;
    double inteiras = 0;
    ExecutarConsulta(
        "select PU.UNIDADE, PU.FATOR_UNIDADE, U.DESCRICAO from PRODUTOS_UNIDADES PU\n"
        "left join UNIDADES U on U.UNIDADE = PU.UNIDADE\n"
        "where PU.PRODUTO = :PRODUTO and PU.UNIDADE <> :UNIDADE and PU.FRACIONADO = 0",
        [&](db::TIBSQL& q) {
            q.ParamByName("PRODUTO")->SetAsString(produto);
            q.ParamByName("UNIDADE")->SetAsString(unidade);
        },
        [&](db::TIBSQL& q) {
            const double fator = q.FieldByName("FATOR_UNIDADE")->AsFloat();
            if (fator <= 0) return;
            const double b = fatorItem * quant / fator;
            const double frac = b - std::trunc(b);
            // Only a remainder visible at the configured number of decimals counts: with 2
            // decimals, 0.004 gives 0.4, is cut to 0 and is ignored. Rounding to six places first
            // protects the cut from binary noise, as 2.01 leaves a remainder slightly under 0.01
            // that would otherwise be cut to 0 and not 1.
            if (std::trunc(rtl::SimpleRoundTo(frac * std::pow(10.0, FConfig.CasasConversaoFator), -6)) > 0) {
                // The tolerance keeps a value that is a whole number but for binary noise, such as
                // 3.0000000001, from being raised to 4.
                inteiras = std::ceil(b - 1e-9);
                quant = inteiras * fator / (fatorItem != 0 ? fatorItem : 1);
                un = rtl::Trim(q.FieldByName("UNIDADE")->AsString());
                descricao = q.FieldByName("DESCRICAO")->AsString();
            }
        });
    if (!un.empty() && !rtl::SameValue(quant, Item("QUANT").AsFloat(), 1e-9)) {
        ui::MessageDlg(rtl::Format("Quantidade de venda foi atualizada para a unidade adicional não fracionável\r\n\r\n"
                                   "Unidade adicional: %s - %s\r\nQuantidade: %s\r\n\r\nQuantidade atualizada: %s (%s)",
                                   {un, descricao, FormatarQuantidade(inteiras), FormatarQuantidade(quant), unidade}),
                       ui::mtInformation, ui::mbOK);
        Item("QUANT").SetAsFloat(quant);
    }
    return true;
}

// Takes a changed quantity through price, stock, total, discount and commission, in that order.
// Each later step reads what the earlier one left in the row, and each refusal puts back an
// earlier quantity instead of throwing.
void TDMVendas::itemQuantidadeAlterada(db::TField& f) {
    const double antes = f.AsFloat();
    AjustarQuantidadeUnidadeAdicional();
    if (!rtl::SameValue(f.AsFloat(), antes, 1e-9)) return;   // the rule ran again for the new value
    bool recalcular = true;
    // The question is asked only for an item already in the table, when the configuration wants it
    // and no price calculation is running. In the other cases the price is recalculated without
    // asking. The default answer is No, which keeps the price.
    if (TabelaDetalhe.State() != TDataSetState::dsInsert && FConfig.ConfirmarRecalculoPrecos && FPodeRecalcularPrecos &&
        !FCalculandoPreco)
        recalcular = ui::MessageDlg("Recalcular o preço de venda do item?", ui::mtConfirmation, ui::mbYesNo, 
                                    ui::mbNo) == ui::mrYes;
    bool ok = true;
    if (recalcular && !RecalcularPrecoItem()) {
        Atribuir(f, FAtual.Quant);
        ok = false;
    }
    if (ok) {
        if (!VerificarEstoque()) {
            // A refused stock test returns to the posted quantity, or empties the field when there
            // was none, as on a new item.
            if (FAntes.Quant > 0) Atribuir(f, FAntes.Quant);
            else Atribuir(f, rtl::Variant());
        }
        // The discount's percentage applies to the total of the quantity
        // now in the field (a kept price does not move the total by itself).
        AtualizarTotalItem(false);
        if (!AtualizarDescontoItem()) {
            // When the discount does not fit the new total, the last accepted quantity returns,
            // and then total and discount are worked out again, since both had already moved with
            // the refused quantity.
            Atribuir(f, FAtual.Quant);
            AtualizarTotalItem(false);
            AtualizarDescontoItem();
        }
    }
    FAtual.Quant = f.AsFloat();
    CalcularComissaoItem();
    AtualizarTotalItem(false);
}

// Builds the unit price in steps, rounding after each. With PVISTA 100, a term increase of 10%, a
// product factor of 1, 2 units of factor 12 and a quantity discount of 5%: 110, then 104.50, then
// 1254.00 for the unit. A PERCPROM of 10 gives 1128.60. VALORNORMAL keeps 1254.00; the other three
// price fields take 1128.60. The result is false when the product is unknown or the price did not
// stay in the field.
bool TDMVendas::RecalcularPrecoItem() {
    const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
    if (!p.Encontrado) return false;
    const int dec = FConfig.DecimaisPreco;
    double base = p.PVista.ToDouble();
    if (!Cab("PRECO").IsNull() && Cab("PRECO").AsInteger() != 0) {
        // Once a price list is chosen, PVISTA no longer counts: a product without a row in that
        // list is priced from zero.
        base = 0;
        ExecutarConsulta("select VALOR from PRODUTOS_PRECOS where PRODUTO = :PRODUTO and PRECO = :PRECO",
                         [&](db::TIBSQL& q) {
                             q.ParamByName("PRODUTO")->SetAsString(p.Codigo);
                             q.ParamByName("PRECO")->SetAsInteger(Cab("PRECO").AsInteger());
                         },
                         [&](db::TIBSQL& q) { base = q.Fields(0)->AsFloat(); });
    }
    const TPrazoVenda prazo = LerPrazo(Cab("PRAZO").AsInteger());
    if (prazo.Encontrado && prazo.PercAcrescimo != 0)
        base = ArredondarPrecoUnitario(base + base * prazo.PercAcrescimo / 100, dec);
    const double fatorItem = Item("FATOR_UNIDADE").AsFloat();
    const double quantBase = p.Fator != 0 ? Item("QUANT").AsFloat() * fatorItem / p.Fator : 0;
    double percDesconto = -1;
    // Picks the highest bracket not above the quantity, measured in product units. With brackets
    // at 10 and 50, a quantity of 24 takes the one at 10. The starting value of -1 marks that no
    // bracket was found.
    ExecutarConsulta("select first 1 PDESCONTO from DESCONTOS where PRODUTO = :PRODUTO and QUANT <= :QUANT\n"
                     "order by QUANT desc",
                     [&](db::TIBSQL& q) {
                         q.ParamByName("PRODUTO")->SetAsString(p.Codigo);
                         q.ParamByName("QUANT")->SetAsFloat(quantBase);
                     },
                     [&](db::TIBSQL& q) { percDesconto = q.Fields(0)->AsFloat(); });
    if (percDesconto >= 0) base = ArredondarPrecoUnitario(base - base * percDesconto / 100, dec);
    base = p.Fator != 0 ? ArredondarPrecoUnitario(base / p.Fator * fatorItem, dec) : 0;
    const double novo = ArredondarPrecoUnitario(base - base * Item("PERCPROM").AsFloat() / 100, dec);
    const rtl::Variant velhoNormal = Item("VALORNORMAL").AsVariant(), velhoOrig = Item("VALORORIG").AsVariant(),
                       velhoAut = Item("VALORAUT").AsVariant();
    bool ok = true;
    {
        // With this flag up, the unit price handler skips the promotion refusal and the
        // authorisation, and the total handler accepts the new total of a promotional item.
        // Without it, the calculation would be treated as an operator's edit.
        rtl::TFlagGuard calculando(FCalculandoPreco);
        Atribuir(Item("VALORNORMAL"), base);
        Atribuir(Item("VALORORIG"), novo);
        Atribuir(Item("VALORAUT"), novo);
        Item("VALORUNIT").SetAsFloat(novo);
        // The write runs the unit price handler, which can put another value in the field. Reading
        // it back shows whether the price was kept; if not, the three reference prices return to
        // their former values and the caller is told.
        if (!rtl::SameValue(ArredondarPrecoUnitario(Item("VALORUNIT").AsFloat(), dec), novo, 1e-9)) {
            Atribuir(Item("VALORNORMAL"), velhoNormal);
            Atribuir(Item("VALORORIG"), velhoOrig);
            Atribuir(Item("VALORAUT"), velhoAut);
            ok = false;
        }
    }
    FAtual.ValorUnit = novo;
    return ok;
}

// Gives what the posted items now hold of the product beyond what was stored, in quantity times
// factor. It is negative when the edit reduced the product, and 0 when the product is not in the
// list. The row being edited is not included, because the list moves only at post and delete.
double TDMVendas::QuantidadeAdicionada(const std::string& produto) const {
    for (const TTotaisProduto& t : FTotaisProduto)
        if (rtl::SameText(t.Produto, produto)) return t.Atual - t.Gravado;
    return 0;
}

double TDMVendas::QuantidadeAdicionadaSerie(const std::string& produto, const std::string& serie) const {
    for (const TTotaisProduto& t : FTotaisSerie)
        if (rtl::SameText(t.Produto, produto) && rtl::SameText(t.Serie, serie)) return t.Atual - t.Gravado;
    return 0;
}

// Tests only what the edit adds. Quantities are compared multiplied by their factor, so changing 2
// units of factor 1 into 2 of factor 12 is an increase of 22. A reduction passes even when the
// stock is short, and so do services and unknown products.
bool TDMVendas::VerificarEstoque() {
    const double agora = Item("QUANT").AsFloat() * Item("FATOR_UNIDADE").AsFloat();
    const double antes = FAntes.Quant * FAntes.Fator;
    if (agora <= antes + 1e-9) return true;
    const double delta = agora - antes;
    const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
    if (!p.Encontrado || p.Servico()) return true;
    const double fatorItem = Item("FATOR_UNIDADE").AsFloat() != 0 ? Item("FATOR_UNIDADE").AsFloat() : 1;
    const std::string serie = rtl::Trim(Item("NUMERO_SERIE").AsString());
    std::string parteSerie;
    bool curto = false;
    if (!serie.empty()) {
        double estoqueSerie = 0;
        ExecutarConsulta("select coalesce(ENTRADAS, 0) - coalesce(SAIDAS, 0) from SERIACAO\n"
                         "where CODIGO = :PRODUTO and NUMERO_SERIE = :SERIE",
                         [&](db::TIBSQL& q) {
                             q.ParamByName("PRODUTO")->SetAsString(p.Codigo);
                             q.ParamByName("SERIE")->SetAsString(serie);
                         },
                         [&](db::TIBSQL& q) { estoqueSerie = q.Fields(0)->AsFloat(); });
        // The row's own increase is added to what the posted items already took from this serial
        // number. A serial number with no SERIACAO row has a stock of 0, so any increase is short.
        const double pedido = QuantidadeAdicionadaSerie(p.Codigo, serie) + delta;
        if (pedido > estoqueSerie * p.Fator + 1e-9) {
            curto = true;
            parteSerie = rtl::Format("Número de série: %s\r\n\r\nEstoque atual do número de série: %s %s\r\n"
                                     "Quantidade informada: %s %s\r\n",
                                     {serie, FormatarQuantidade(estoqueSerie), p.Unidade, FormatarQuantidade(pedido / fatorItem), p.Unidade});
        }
    }
    const double adicionado = QuantidadeAdicionada(p.Codigo) + delta;
    // The stock is kept in product units and is multiplied by the product's factor to compare.
    // With a stock of 5, a product factor of 1 and no other items, one new unit of factor 12 asks
    // for 12 and is short.
    if (adicionado > p.Estoque * p.Fator + 1e-9) curto = true;
    if (!curto) return true;
    std::string texto = rtl::Format(
        "Estoque insuficiente!\r\n\r\nCódigo do produto: %s\r\nDescricão: %s\r\n%s\r\nEstoque atual do produto: %s "
        "%s\r\nQuantidade informada: %s %s",
        {p.Codigo, p.Descricao, parteSerie, FormatarQuantidade(p.Estoque), p.Unidade, FormatarQuantidade(adicionado / fatorItem), p.Unidade});
    std::string entrada;
    // Adds to the message the nearest expected delivery from today on, counted by the shop's day.
    // With none found the text stays empty.
    ExecutarConsulta(
        "select first 1 C.DATAENTRADA, IC.QUANT, IC.UNIDADE from COMPRAS C\n"
        "join ITCOMPRA IC on IC.NUMPEDIDO = C.NUMPEDIDO\n"
        "where C.TIPO = 'PC' and C.SITUACAO_PEDIDO in (1, 4) and IC.PRODUTO = :PRODUTO and C.DATAENTRADA >= :HOJE\n"
        "order by C.DATAENTRADA",
        [&](db::TIBSQL& q) {
            q.ParamByName("PRODUTO")->SetAsString(p.Codigo);
            q.ParamByName("HOJE")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
        },
        [&](db::TIBSQL& q) {
            entrada = rtl::Format("Próxima entrada prevista: %s (%s %s)",
                                  {rtl::FormatDateTime("dd/mm/yyyy", q.Fields(0)->AsDateTime()),
                                   FormatarQuantidade(q.Fields(1)->AsFloat()), rtl::Trim(q.Fields(2)->AsString())});
        });
    texto = Concatenar({texto, entrada}, "\r\n\r\n");
    if (FConfig.AvisoEstoqueBaixo) ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    const std::string tipo = GetTipo();
    // The warning above is shown even to those who may go on without stock. Masters, users with
    // the right, and sales of type "O" or "P" pass; everyone else needs someone with that right to
    // authorise.
    if (Usuario.Master || Usuario.LiberarSEst || tipo == "O" || tipo == "P") return true;
    return Autorizar(texto, true, [](const TUsuario& a) { return a.LiberarSEst; });
}

Currency TDMVendas::CalcularTotalItem() {
    return quarv::CalcularTotalItem(Item("QUANT").AsFloat(), Item("VALORUNIT").AsFloat(), FConfig.FormaCalculoTotal);
}

// Writes quantity times unit price into the total. It does nothing while a typed total is setting
// the unit price, unless forced. A null total is written even when the result is zero, since null
// and zero read the same as currency.
void TDMVendas::AtualizarTotalItem(bool forcar) {
    if (!FUnitarioCalculaTotal && !forcar) return;
    const Currency t = CalcularTotalItem();
    if (Item("VALORTOTAL").AsCurrency() == t && !Item("VALORTOTAL").IsNull()) return;
    // Keeps the new total from setting the unit price in turn. If 3 at 3.333 came to 9.99,
    // dividing back would turn the price into 3.33. The second flag tells itemTotalAlterado that
    // the total was calculated and not typed, which is what lets it through on a promotional item.
    rtl::TFlagGuard semUnitario(FTotalCalculaUnitario, false);
    rtl::TFlagGuard escrevendo(FEscrevendoTotal);
    Item("VALORTOTAL").SetAsCurrency(t);
}

// The opposite direction: derives the unit price from a typed total. With a total of 10.00, a
// quantity of 3 and two decimals, the price becomes 3.33, and the flag lowered below keeps the
// total at 10.00 instead of turning it into 9.99. A zero quantity has no unit price to derive.
void TDMVendas::AtualizarValorUnitarioItem() {
    if (!FTotalCalculaUnitario || Item("QUANT").AsFloat() == 0) return;
    const double u = ArredondarPrecoUnitario(Item("VALORTOTAL").AsFloat() / Item("QUANT").AsFloat(), FConfig.DecimaisPreco);
    if (rtl::SameValue(u, Item("VALORUNIT").AsFloat(), 1e-9)) return;
    rtl::TFlagGuard semTotal(FUnitarioCalculaTotal, false);
    Item("VALORUNIT").SetAsFloat(u);
}

// Reapplies the discount percentage to the present total. A refusal by the field's validation is
// turned into false, so that the quantity, unit and price handlers can put back their previous
// value instead of letting the exception through.
bool TDMVendas::AtualizarDescontoItem() {
    const Currency d = DescontoDoPercentual(Item("VALORTOTAL").AsCurrency(), Item("PDESCONTO").AsFloat());
    if (Item("VDESCONTO").AsCurrency() != d) {
        try {
            Item("VDESCONTO").SetAsCurrency(d);
        } catch (const rtl::Exception&) {
            return false;
        }
    }
    return Item("VDESCONTO").AsCurrency() == d;
}

// Writes the amount and lets itemDescontoAlterado derive the percentage from it. The cents are
// cut, so 10% of 9.99 gives 0.99. The row is put in edit if needed, but posting it is left to the
// caller.
void TDMVendas::AplicarPercentualDescontoItem(double percentual) {
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    Item("VDESCONTO").SetAsCurrency(CortarCentavos(Item("VALORTOTAL").AsFloat() * percentual / 100));
}

void TDMVendas::AplicarPercentualComissaoItem(double percentual) {
    const Currency v = ArredondarCentavos((Item("VALORTOTAL").AsCurrency() - Item("VDESCONTO").AsCurrency()).ToDouble() *
                                          percentual / 100);
    // An equal amount returns before the row is put in edit, so a pass over items whose commission
    // does not change leaves them unposted.
    if (Item("VALOR_COMISSAO").AsCurrency() == v) return;
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    Item("VALOR_COMISSAO").SetAsCurrency(v);
}

// Handles a new unit price, typed or derived from a typed total. A promotional price returns to
// the former one. A price below both VALORORIG and VALORAUT may need authorisation, and an
// accepted price becomes the item's VALORNORMAL, with total and discount following.
void TDMVendas::itemUnitarioAlterado(db::TField& f) {
    const double novo = f.AsFloat();
    if (!rtl::SameValue(novo, FAtual.ValorUnit, 1e-9) && !FCalculandoPreco) {
        if (ItemEmPromocao()) {
            ui::MessageDlg("Preço promocional não pode ser modificado", ui::mtError, ui::mbOK);
            Atribuir(f, FAtual.ValorUnit);
            return;
        }
        const double aut = Item("VALORAUT").AsFloat(), orig = Item("VALORORIG").AsFloat();
        if (aut > novo && orig > novo && !Usuario.Master) {
            // The drop is measured against VALORORIG: from 100 to 90 it is 10%, so a user with a
            // limit of 5 needs authorisation from someone with at least 10. VALORAUT remembers the
            // lowest price accepted so far, so after 90 is granted, going to 95 raises no
            // question.
            const double d = orig != 0 ? std::fabs(novo - orig) * 100 / orig : 0;
            if (Usuario.LimiteDimPreco < d) {
                const std::string texto = rtl::Format("Alteração de Preço Unitário de %s para %s",
                                                      {rtl::FormatFloat("0.00##", aut), rtl::FormatFloat("0.00##", novo)});
                if (!Autorizar(texto, true, [d](const TUsuario& a) { return a.LimiteDimPreco >= d; })) {
                    FAtual.ValorUnit = aut;
                    Atribuir(f, aut);
                    // Forced because the price may have come from a typed total, and in that case
                    // the ordinary call does nothing and the total would stay at odds with the
                    // restored price.
                    AtualizarTotalItem(true);
                    return;
                }
            }
            Atribuir(Item("VALORAUT"), novo);
        }
        Atribuir(Item("VALORNORMAL"), novo);
        AtualizarTotalItem(false);
        if (!AtualizarDescontoItem()) {
            Atribuir(Item("VALORNORMAL"), FAtual.ValorUnit);
            Atribuir(f, FAtual.ValorUnit);
        }
    }
    FAtual.ValorUnit = f.AsFloat();
    AtualizarTotalItem(false);
}

// Accepts a total that differs from the last accepted one, then brings unit price and commission
// into line. On a promotional item only a calculated total is accepted; a typed one is put back.
void TDMVendas::itemTotalAlterado(db::TField& f) {
    const Currency t = f.AsCurrency();
    if (t != FAtual.Total) {
        if (!ItemEmPromocao() || FEscrevendoTotal || FCalculandoPreco) {
            AtualizarValorUnitarioItem();
            const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
            Currency base = t - Item("VDESCONTO").AsCurrency();
            // Commission is normally based on the total less the discount. When TIPOCOM is not "V"
            // and the product carries its own base, that base times the quantity replaces it: 3 at
            // 7.50 gives 22.50 whatever the selling price. itemDescontoAlterado applies the same
            // rule, so the two must stay alike.
            if (rtl::Trim(Cab("TIPOCOM").AsString()) != "V" && p.UsarBCComissao)
                base = ArredondarCentavos(Item("QUANT").AsFloat() * p.BaseCalcComissao);
            Atribuir(Item("BASECALC_COMISSAO"), base);
            AtualizarValorComissaoItem();
            FAtual.Total = t;
        } else {
            ui::MessageDlg("Preço promocional não pode ser modificado", ui::mtError, ui::mbOK);
            Atribuir(f, FAtual.Total);
        }
    }
}

// Refuses a discount when the sale's price list forbids it. Zero passes, so a discount can be
// removed, and so do amounts written while the sale's discount is being distributed. A list not
// found in PRECOS does not forbid, but one with a null PERMITIR_DESCONTO does, as null is read as
// 0.
void TDMVendas::validarDescontoTabelaPreco(double Informado) {
    if (Informado <= 0 || FDistribuindoDesconto || Cab("PRECO").IsNull() || Cab("PRECO").AsInteger() == 0) return;
    int permitir = 1;
    bool existe = false;
    ExecutarConsulta("select coalesce(PERMITIR_DESCONTO, 0) from PRECOS where CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Cab("PRECO").AsInteger()); },
                     [&](db::TIBSQL& q) {
                         existe = true;
                         permitir = q.Fields(0)->AsInteger();
                     });
    if (existe && permitir == 0) throw rtl::Exception("Desconto não permitido para esta tabela de preços");
}

// The amount rules the percentage: 5 on a total of 50 writes 10. Returning early when the amount
// equals the accepted one spares the commission a needless recalculation. A zero total gives 0%
// instead of a division by zero.
void TDMVendas::itemDescontoAlterado(db::TField& f) {
    const Currency d = f.AsCurrency();
    if (d == FAtual.Desconto) return;
    const Currency total = Item("VALORTOTAL").AsCurrency();
    Atribuir(Item("PDESCONTO"), total != Currency() ? d.ToDouble() / total.ToDouble() * 100 : 0.0);
    FAtual.Desconto = d;
    FAtual.PDesconto = Item("PDESCONTO").AsFloat();
    const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
    Currency base = total - d;
    if (rtl::Trim(Cab("TIPOCOM").AsString()) != "V" && p.UsarBCComissao)
        base = ArredondarCentavos(Item("QUANT").AsFloat() * p.BaseCalcComissao);
    Atribuir(Item("BASECALC_COMISSAO"), base);
    AtualizarValorComissaoItem();
}

void TDMVendas::itemPDescontoAlterado(db::TField& f) {
    if (rtl::SameValue(f.AsFloat(), FAtual.PDesconto, 1e-12)) return;
    CalcularComissaoItem();
    FAtual.PDesconto = f.AsFloat();
}

// Handles a typed promotion percentage. Without the right to change promotions the operator needs
// authorisation, and a refusal restores the former percentage, written as null when it was zero.
void TDMVendas::itemPromocaoAlterada(db::TField& f) {
    const double novo = f.AsFloat();
    if (!rtl::SameValue(novo, FAtual.PercProm, 1e-12) && !FCalculandoPreco) {
        if (!Usuario.Master && !Usuario.AlterarPromocao) {
            const std::string texto =
                rtl::Format("Alteração de promoção de %f para %f", {FAtual.PercProm, novo});
            if (!Autorizar(texto, true, [](const TUsuario& a) { return a.AlterarPromocao; })) {
                if (FAtual.PercProm == 0) Atribuir(f, rtl::Variant());
                else Atribuir(f, FAtual.PercProm);
                return;
            }
        }
        CalcularComissaoItem();
        rtl::TFlagGuard calculando(FCalculandoPreco);
        const double normal = Item("VALORNORMAL").AsFloat();
        const double v = ArredondarPrecoUnitario(normal - normal * novo / 100, FConfig.DecimaisPreco);
        // VALORORIG and VALORAUT take the promotional price so that later drops are measured from
        // it. With a normal price of 50 and a promotion of 20%, all become 40.
        Atribuir(Item("VALORORIG"), v);
        Atribuir(Item("VALORAUT"), v);
        Item("VALORUNIT").SetAsFloat(v);
        FAtual.PercProm = novo;
    }
}

// Only a rise above the last accepted percentage needs authorisation. Lowering it passes, and so
// do percentages written while a commission is being distributed or a total is being calculated. A
// refusal restores the accepted percentage and works out the amount from it.
void TDMVendas::itemComissaoAlterada(db::TField& f) {
    const double novo = f.AsFloat();
    if (!FDistribuindoComissao && !FEscrevendoTotal && novo > FComissaoAtualItem + 1e-9 && !Usuario.Master &&
        !Usuario.AlteraCom) {
        const std::string texto = rtl::Format("Alteração de Comissão do produto de %s para %s",
                                              {rtl::FloatToStr(FComissaoAtualItem), rtl::FloatToStr(novo)});
        if (!Autorizar(texto, true, [](const TUsuario& a) { return a.AlteraCom; })) {
            Atribuir(f, FComissaoAtualItem);
            AtualizarValorComissaoItem();
            return;
        }
    }
    FComissaoAtualItem = f.AsFloat();
    AtualizarValorComissaoItem();
}

// Decides whether a row may enter edit. Renumbering and the distribution of discount or commission
// pass without questions, since they rewrite rows that the operator is not editing. Rows with
// exchanges or returns stay closed to everyone, masters included.
void TDMVendas::itemAntesEditar(db::TDataSet& d) {
    if (FRenumerando || FDistribuindoDesconto || FDistribuindoComissao) return;
    if (d.FieldByName("QTDTROCA")->AsFloat() + d.FieldByName("QTD_DEVOLUCAO")->AsFloat() > 0) {
        ui::MessageDlg("Não é permitido alterar este item pois há trocas ou devoluções para ele", ui::mtError, ui::mbOK);
        rtl::Abort();
    }
    // ALTEROU limits the question to once per row: itemAntesPostar sets it to 1, so an item
    // already changed under an authorisation, or added in this way, can be edited again without
    // asking.
    if ((FTipoCarregado == "S" || FTipoCarregado == "C") && d.FieldByName("ALTEROU")->AsInteger() == 0 &&
        !Usuario.Master && Usuario.AlterarOS < 2) {
        if (!Autorizar("Alteração de ítens de O.S. / Condicional", false,
                       [](const TUsuario& a) { return a.AlterarOS >= 2; }))
            rtl::Abort();
    }
}

// Last checks before a row is stored. Renumbering skips them, because it changes only the item
// number.
void TDMVendas::itemAntesPostar(db::TDataSet& d) {
    if (FRenumerando) return;
    if (rtl::Trim(d.FieldByName("PRODUTO")->AsString()).empty())
        throw rtl::Exception(rtl::Format("Valor do campo '%s' não pode ser nulo", {std::string("PRODUTO")}));
    ValidarQuantidadeFracionada(true);
    if (ConfiguracaoBool("produtos.exigir_numero_serie", false) && GetTipo() == "V" &&
        LocalizarProduto(d.FieldByName("PRODUTO")->AsString()).Seriacao &&
        rtl::Trim(d.FieldByName("NUMERO_SERIE")->AsString()).empty())
        throw rtl::Exception(rtl::Format("Valor do campo '%s' não pode ser nulo", {std::string("NUMERO_SERIE")}));
    if (!FDistribuindoDesconto) {
        const Currency desc = d.FieldByName("VDESCONTO")->AsCurrency();
        const Currency total = d.FieldByName("VALORTOTAL")->AsCurrency();
        if (desc != FAntes.Desconto || total != FAntes.Total) {
            // Foresees the header's discount as if this row were already posted. With a subtotal
            // of 200 and a discount of 10, raising the row's discount from 0 to 20 gives 30 / 200
            // = 15%, which is then compared with the user's limit. The header itself moves only in
            // TabelaDetalheAfterPost.
            const Currency descVenda = Cab("VDESCONTO").AsCurrency() - FAntes.Desconto + desc;
            const Currency subVenda = Cab("SUBTOTAL").AsCurrency() - FAntes.Total + total;
            if (subVenda > Currency()) {
                const double novo = descVenda.ToDouble() / subVenda.ToDouble() * 100;
                const double atual = Cab("PDESCONTO").AsFloat();
                if (!rtl::SameValue(novo, atual, 1e-9) && !Usuario.Master && Usuario.LimiteDescVenda < novo - 1e-9) {
                    const std::string texto = rtl::Format("Alteração de desconto na venda de %f para %f", {atual, novo});
                    if (!Autorizar(texto, true, [novo](const TUsuario& a) { return a.LimiteDescVenda >= novo - 1e-9; })) {
                        // A refusal does not stop the post: the row goes on with the quantity,
                        // prices and discount it had before the edit.
                        Atribuir(*d.FieldByName("QUANT"), FAntes.Quant);
                        Atribuir(*d.FieldByName("VALORUNIT"), FAntes.ValorUnit);
                        Atribuir(*d.FieldByName("VALORTOTAL"), FAntes.Total);
                        Atribuir(*d.FieldByName("VDESCONTO"), FAntes.Desconto);
                        Atribuir(*d.FieldByName("PDESCONTO"), FAntes.PDesconto);
                    }
                }
            }
        }
    }
    Atribuir(*d.FieldByName("ALTEROU"), 1);
    agendarServicoItem(d);
}

// The next execution of a service item kept as its schedule row: edited,
// or made (its ID into the item); a row whose item no longer has a date
// (or is no service) goes.
void TDMVendas::agendarServicoItem(db::TDataSet& d) {
    db::TIBDataSet& ag = dstAgendaServicos;
    if (!ag.Active()) return;
    db::TField& data = *d.FieldByName("DATA_AGENDAMENTO");
    db::TField& id = *d.FieldByName("AGENDA_SERVICOS_ID");
    const bool existe = !id.IsNull() && !ag.IsEmpty() && ag.Locate("ID", id.AsVariant());
    if (d.FieldByName("TIPO_PRODUTO")->AsInteger() == TipoProdutoServico && !data.IsNull()) {
        if (existe) {
            ag.Edit();
        } else {
            ag.Append();
            // Set only on a new row, so that editing the item's date leaves the state of an
            // existing schedule row as it is.
            ag.FieldByName("SITUACAO")->SetAsInteger(0);
        }
        ag.FieldByName("DATA")->SetAsDateTime(data.AsDateTime());
        const bool objeto = dstOS.Active() && !dstOS.IsEmpty() && !dstOS.FieldByName("OBJETO_ID")->IsNull();
        ag.FieldByName("OBJETO_ID")->SetAsVariant(objeto ? dstOS.FieldByName("OBJETO_ID")->AsVariant() : rtl::Variant());
        ag.FieldByName("CLIENTE")->SetAsVariant(Cab("CLIENTE").AsVariant());
        ag.FieldByName("SERVICO")->SetAsString(d.FieldByName("PRODUTO")->AsString());
        ag.Post();
        // The schedule row's ID is copied after its Post, and it is the only link by which later
        // edits find that row again.
        if (!existe) Atribuir(id, ag.FieldByName("ID")->AsVariant());
    } else if (existe) {
        ag.Delete();
        Atribuir(id, rtl::Variant());
    }
}

// Adds a quantity, negative to take away, to the totals used by the stock test. An item with a
// serial number counts twice, in separate lists: 2 of serial A and 3 of serial B give 5 for the
// product, 2 for A and 3 for B. A product first seen here starts with nothing stored.
void TDMVendas::somarTotaisProduto(const std::string& produto, const std::string& serie, double quantidade) {
    if (produto.empty()) return;
    auto somar = [&](std::vector<TTotaisProduto>& lista, const std::string& s) {
        auto it = std::find_if(lista.begin(), lista.end(), [&](const TTotaisProduto& t) {
            return rtl::SameText(t.Produto, produto) && rtl::SameText(t.Serie, s);
        });
        if (it == lista.end()) lista.push_back({produto, s, quantidade, 0});
        else it->Atual += quantidade;
    };
    somar(FTotaisProduto, "");
    if (!serie.empty()) somar(FTotaisSerie, serie);
}

// Moves header and running totals by the difference between the row now and its picture in FAntes,
// without adding up all the items. An item going from 100 to 120 takes a subtotal of 200 to 220.
// Renumbering and loading return early, since neither changes the amounts.
void TDMVendas::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    FMaiorItem = std::max(FMaiorItem, DataSet.FieldByName("ITEM")->AsInteger());
    if (FRenumerando || FCarregando) return;
    const RDadosDetalhe agora = fotografarItem();
    if (CabecalhoEmEdicao()) {
        rtl::TFlagGuard postando(FPostandoItens);
        // While a discount is being distributed, the rows receive shares of an amount the header
        // already holds, so adding them would count it twice.
        if (!FDistribuindoDesconto)
            Atribuir(Cab("VDESCONTO"), Cab("VDESCONTO").AsCurrency() + agora.Desconto - FAntes.Desconto);
        if (agora.Total != FAntes.Total)
            Cab("SUBTOTAL").SetAsCurrency(Cab("SUBTOTAL").AsCurrency() + agora.Total - FAntes.Total);
        Atribuir(Cab("TOTALTROCADO"), Cab("TOTALTROCADO").AsCurrency() + agora.ValorTrocado - FAntes.ValorTrocado);
        if (agora.Quant != FAntes.Quant) Cab("TOTAL_QTD").SetAsFloat(Cab("TOTAL_QTD").AsFloat() + agora.Quant - FAntes.Quant);
        if (FConfig.TipoComissao != "Q")
            Atribuir(Cab("TOTALVCOM"), Cab("TOTALVCOM").AsCurrency() + agora.Comissao - FAntes.Comissao);
        CalcularValorTotal();
        if (!FDistribuindoDesconto) AtualizarPercentualComissaoVenda();
    }
    FTotalNormal += agora.TotalNormal - FAntes.TotalNormal;
    // The old quantity leaves under the old serial number before the new one enters, each with its
    // own factor. Going from 2 to 3 units of factor 12 takes out 24 and adds 36.
    somarTotaisProduto(FAntes.Produto, FAntes.NumeroSerie, -FAntes.Quant * FAntes.Fator);
    somarTotaisProduto(agora.Produto, agora.NumeroSerie, agora.Quant * agora.Fator);
    FCusto += agora.Custo - FAntes.Custo;
    FCustoVariavel += agora.CustoVariavel - FAntes.CustoVariavel;
    // Must follow every difference above. If FAntes kept the old picture, the next post of this
    // row would add the same difference to the header again.
    FAntes = FAtual = agora;
    FComissaoAtualItem = DataSet.FieldByName("COMISSAO")->AsFloat();
    RecalcularResiduoPromocional();
    AplicarDescontoPendente();
}

// Decides whether a row may be deleted. Exchanges, returns and deliveries forbid it to everyone,
// because those records refer to the item by its number.
void TDMVendas::itemAntesExcluir(db::TDataSet& d) {
    if (FRenumerando) return;
    if (d.FieldByName("QTDTROCA")->AsFloat() + d.FieldByName("QTD_DEVOLUCAO")->AsFloat() > 0) {
        ui::MessageDlg("Não é permitido excluir este item pois há trocas ou devoluções para ele", ui::mtError, ui::mbOK);
        rtl::Abort();
    }
    // What left the shop, or is on its way or scheduled, keeps its item.
    if (!Cab("NUMERO").IsNull() && !d.FieldByName("ITEM")->IsNull() &&
        QuantidadeEntregue(Cab("NUMERO").AsInteger(), d.FieldByName("ITEM")->AsInteger(), 1) > 0) {
        ui::MessageDlg("Não é permitido excluir este item pois há entregas para ele", ui::mtError, ui::mbOK);
        rtl::Abort();
    }
    // Its executor and team rows go at the save.
    MarcarComissoesItem();
    if ((FTipoCarregado == "S" || FTipoCarregado == "C") && d.FieldByName("ALTEROU")->AsInteger() == 0 &&
        !Usuario.Master && Usuario.AlterarOS < 2) {
        const std::string texto = rtl::Format("Exclusão de item de O.S./Condicional: %s - %s",
                                              {d.FieldByName("PRODUTO")->AsString(), d.FieldByName("DESCRICAO")->AsString()});
        if (!Autorizar(texto, true, [](const TUsuario& a) { return a.AlterarOS >= 2; })) rtl::Abort();
    }
    // Removing an item can raise the discount percentage of what remains. With a subtotal of 200
    // and a discount of 20, deleting an undiscounted item of 100 leaves 20 / 100 = 20%. When
    // nothing remains of the subtotal, the percentage is taken as 0.
    const Currency sub = Cab("SUBTOTAL").AsCurrency() - FAntes.Total;
    const double novo =
        sub != Currency() ? (Cab("VDESCONTO").AsCurrency() - FAntes.Desconto).ToDouble() / sub.ToDouble() * 100 : 0;
    if (!Usuario.Master && novo > Usuario.LimiteDescVenda + 1e-9) {
        const std::string texto = "Alteração de desconto na venda de " + rtl::FloatToStr(Cab("PDESCONTO").AsFloat()) +
                                  " para " + rtl::FloatToStr(novo);
        if (!Autorizar(texto, false, [novo](const TUsuario& a) { return a.LimiteDescVenda >= novo - 1e-9; }))
            rtl::Abort();
    }
    // Placed after the last refusal, so an aborted deletion leaves the product totals untouched.
    // TabelaDetalheAfterDelete does not take the quantity out again.
    somarTotaisProduto(FAntes.Produto, FAntes.NumeroSerie, -FAntes.Quant * FAntes.Fator);
}

// Takes a deleted item's amounts out of the header and derives the commission percentage again
// from what remains. With a total commission of 5 on a net of 80 it is 6.25, kept to three
// decimals, and 0 when nothing is left to divide by.
void TDMVendas::tirarDoCabecalho(const RDadosDetalhe& antes) {
    rtl::TFlagGuard postando(FPostandoItens);
    Atribuir(Cab("VDESCONTO"), Cab("VDESCONTO").AsCurrency() - antes.Desconto);
    Cab("SUBTOTAL").SetAsCurrency(Cab("SUBTOTAL").AsCurrency() - antes.Total);
    Atribuir(Cab("TOTALTROCADO"), Cab("TOTALTROCADO").AsCurrency() - antes.ValorTrocado);
    Cab("TOTAL_QTD").SetAsFloat(Cab("TOTAL_QTD").AsFloat() - antes.Quant);
    if (FConfig.TipoComissao != "Q") Atribuir(Cab("TOTALVCOM"), Cab("TOTALVCOM").AsCurrency() - antes.Comissao);
    CalcularValorTotal();
    const Currency liquido = Cab("SUBTOTAL").AsCurrency() - Cab("VDESCONTO").AsCurrency();
    const double p = Cab("VALORTOTAL").AsCurrency() > Currency() && liquido != Currency()
                         ? rtl::RoundTo(Cab("TOTALVCOM").AsCurrency().ToDouble() / liquido.ToDouble() * 100, -3)
                         : 0.0;
    // Both remembered percentages are set before PCOMISSAO is written, so they already agree with
    // the field when it changes.
    FPComissaoAplicada = FPComissaoAutorizada = p;
    Atribuir(Cab("PCOMISSAO"), p);
}

void TDMVendas::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    if (FRenumerando || FCarregando) return;
    // FAntes still pictures the deleted row here. It has to be used up before RenumerarItens,
    // which moves the cursor and so lets TabelaDetalheAfterScroll replace it.
    const RDadosDetalhe antes = FAntes;
    if (CabecalhoEmEdicao()) tirarDoCabecalho(antes);
    FTotalNormal -= antes.TotalNormal;
    FCusto -= antes.Custo;
    FCustoVariavel -= antes.CustoVariavel;
    RenumerarItens();
    if (!TabelaDetalhe.IsEmpty()) FAntes = FAtual = fotografarItem();
    else FAntes = FAtual = RDadosDetalhe();
    RecalcularResiduoPromocional();
}

// Closes the gaps in the item numbers after a deletion, following the order of the table.
// FRenumerando makes the edit and post rules stand aside, as amounts do not change. With items 1,
// 3, 4 and 6, where 4 has deliveries, the result is 1, 2, 4 and 5.
void TDMVendas::RenumerarItens() {
    if (!FConfig.RenumerarItens || TabelaDetalhe.IsEmpty()) return;
    rtl::TFlagGuard renumerando(FRenumerando);
    const db::TBookmark marca = TabelaDetalhe.GetBookmark();
    TabelaDetalhe.DisableControls();
    int contador = 0;
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
        const int item = Item("ITEM").AsInteger();
        // An item exchanged, returned or delivered keeps the number those
        // rows name.
        if (Item("QTD_TROCA_DEVOLUCAO").AsFloat() > 0 ||
            (!Cab("NUMERO").IsNull() && QuantidadeEntregue(Cab("NUMERO").AsInteger(), item, 1) > 0)) {
            // Counting goes on from the kept number, so the rows after it do not receive a number
            // already in use.
            contador = item;
            continue;
        }
        ++contador;
        if (item != contador) {
            TabelaDetalhe.Edit();
            Atribuir(Item("ITEM"), contador);
            TabelaDetalhe.Post();
        }
    }
    // The next new item takes the number after this one, so the highest number has to follow the
    // renumbering.
    FMaiorItem = contador;
    if (TabelaDetalhe.BookmarkValid(marca)) TabelaDetalhe.GotoBookmark(marca);
    TabelaDetalhe.EnableControls();
}

// Adds up the normal totals by walking the table, and returns to the starting row if its bookmark
// still holds. A closed table gives zero. The walk moves the cursor, so the pictures of the
// current row are taken again along the way.
Currency TDMVendas::TotalNormalItens() {
    Currency t;
    if (!TabelaDetalhe.Active()) return t;
    const db::TBookmark marca = TabelaDetalhe.GetBookmark();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) t += Item("TOTALNORMAL").AsCurrency();
    if (TabelaDetalhe.BookmarkValid(marca)) TabelaDetalhe.GotoBookmark(marca);
    return t;
}

// Goes through the items one by one, each with its own edit and post. The header needs no separate
// sum, because each post passes its difference on through TabelaDetalheAfterPost. The cursor ends
// on the first item, not where it was.
void TDMVendas::RecalcularPrecos() {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    TabelaDetalhe.FetchAll();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
        TabelaDetalhe.Edit();
        RecalcularPrecoItem();
        AtualizarPromocaoItem();
        CalcularComissaoItem();
        TabelaDetalhe.Post();
    }
    TabelaDetalhe.First();
}

// Removes a quantity of a product found by reference (1), bar code (2) or, for any other type, its
// code. It works only with the header in edit and items present, and acts on the row that Locate
// finds for the product.
void TDMVendas::RemoverItem(int tipo, const std::string& texto) {
    if (!CabecalhoEmEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    const std::string t = rtl::Trim(texto);
    std::string codigo;
    const char* sql = tipo == 1   ? "select first 1 PRODUTO from REFERENCIAS where REFERENCIA = :TEXTO"
                      : tipo == 2 ? "select first 1 CODIGO from PRODUTOS where CODIGO_BARRAS = :TEXTO"
                                  : "select CODIGO from PRODUTOS where CODIGO = :TEXTO";
    ExecutarConsulta(sql, [&](db::TIBSQL& q) { q.ParamByName("TEXTO")->SetAsString(t); },
                     [&](db::TIBSQL& q) { codigo = rtl::Trim(q.Fields(0)->AsString()); });
    const std::string erro = rtl::Format("%s '%s' não encontrado", {std::string("Produto"), t});
    if (codigo.empty()) throw rtl::Exception(erro);
    // A row still being edited is posted before the search moves the cursor, so its checks run and
    // its amounts reach the header first.
    if (TabelaDetalhe.State() != TDataSetState::dsBrowse) TabelaDetalhe.Post();
    if (!TabelaDetalhe.Locate("PRODUTO", rtl::Variant(codigo), db::loCaseInsensitive)) throw rtl::Exception(erro);
    double remover = 1;
    // An item with a quantity of 1 is removed without asking. For others the operator types the
    // quantity; cancelling changes nothing, and an empty answer counts as 0 and is refused below.
    if (!rtl::SameValue(Item("QUANT").AsFloat(), 1, 1e-9)) {
        std::string resposta;
        if (!ui::InputQuery("Remover item", "Informe a quantidade a remover", resposta)) return;
        remover = rtl::Trim(resposta).empty() ? 0 : rtl::KeyedToFloat(resposta, "Quantidade a remover");
    }
    // Removing nothing (or a negative quantity) would raise the item instead.
    if (remover <= 0) throw rtl::Exception("Quantidade inválida");
    // Removing 2 from 5 leaves 3 through the usual quantity rules. Removing 5, or more than there
    // is, deletes the row.
    if (Item("QUANT").AsFloat() > remover + 1e-9) {
        TabelaDetalhe.Edit();
        Item("QUANT").SetAsFloat(Item("QUANT").AsFloat() - remover);
        TabelaDetalhe.Post();
    } else {
        TabelaDetalhe.Delete();
    }
}

}  // namespace quarv
