/*
 * Reads one sale item, with its sold, delivered, exchanged and returned quantities, into a
 * TItemVendaDevolvido, and adds the columns of a sale-item search to a dataset. One select does
 * the reading: deliveries, exchanges and purchase entries are summed in subqueries and divided by
 * the sale item's unit factor, so that Base and Disponivel can subtract them without converting.
 * The kind of return is a parameter of the select, so the sums of a record read for one kind must
 * not be used to ask for the limit of the other kind.
 */
#include "business/purchases/ItemVendaDevolvido.h"

#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"

namespace quarv {

// With delivery, 10 sold and 4 delivered or scheduled give 6 for TrocaDesistencia and 4 for
// TrocaDevolucao. Without delivery (TipoEntrega 0) the same sale gives 0 and 10. A kind that is
// neither of the two gives 0, which leaves Disponivel nothing to offer.
double TItemVendaDevolvido::Base(int TipoDevolucao) const {
    if (TipoDevolucao == TrocaDesistencia) return NaoEntregue();
    if (TipoDevolucao == TrocaDevolucao) return Entregue();
    return 0;
}

namespace {

// A quantity of rows of another document in the sale item's unit.
std::string emUnidadeDoItem(const std::string& soma, const std::string& de, const std::string& onde) {
    // The sum is null when no row matches, hence the outer coalesce to 0. A null or zero factor on
    // the sale item counts as 1, so the division neither fails nor turns the quantity into null.
    // Rows adding up to 24 base units come out as 4 for an item sold in a unit of factor 6.
    return "coalesce((select sum(" + soma + ") " + de + " where " + onde +
           "), 0) / coalesce(nullif(ITV.FATOR_UNIDADE, 0), 1)";
}

// The order of the columns is a contract with LerItemVendaDevolvido, which reads them by position:
// a column put in the middle shifts the ones after it. The last column is the credit percentage:
// 30 of credit on a subtotal of 200 gives 15, and a zero subtotal gives 0. The text is built once,
// on the first call.
const std::string& sqlItemVenda() {
    static const std::string sql =
        "select ITV.QUANTVD, ITV.PRODUTO, PR.DESCRICAO, ITV.UNIDADE, ITV.FATOR_UNIDADE, ITV.VALORTOTAL,\n"
        "  coalesce(ITV.PDESCONTO, 0), coalesce(ITV.COMISSAO, 0), coalesce(VD.TIPO_ENTREGA, 0),\n"
        "  coalesce(PR.FATOR_UNIDADE, 1),\n  " +
        emUnidadeDoItem("IE.QUANTIDADE * IE.FATOR_UNIDADE",
                        "from ITEM_ENTREGA IE inner join ENTREGA E on (E.ID = IE.ID)",
                        "IE.NUMERO_VENDA = ITV.NUMERO and IE.ITEM_VENDA = ITV.ITEM and E.SITUACAO in (1, 0, 3)") +
        ",\n  " +
        emUnidadeDoItem("IT.QUANTIDADE * IT.FATOR_UNIDADE",
                        "from ITTROCA IT inner join TROCAS T on (T.NUMERO = IT.NUMERO)",
                        "IT.PEDIDO = ITV.NUMERO and IT.ITEM = ITV.ITEM and IT.NUMERO <> :TROCA "
                        "and T.TIPO_DEVOLUCAO = :TIPO_DEVOLUCAO") +
        ",\n  " +
        emUnidadeDoItem("IC.QUANT * IC.FATOR_UNIDADE",
                        "from ITCOMPRA IC inner join COMPRAS C on (C.NUMPEDIDO = IC.NUMPEDIDO)",
                        "IC.PEDIDO_NUMERO = ITV.NUMERO and IC.PEDIDO_ITEM = ITV.ITEM and IC.TIPO = 'DV' "
                        "and C.TIPO_DEVOLUCAO = :TIPO_DEVOLUCAO and IC.NUMPEDIDO <> :ENTRADA") +
        ",\n  ITV.NUMERO_SERIE, ITV.VALORUNIT,\n"
        "  coalesce(VD.CREDITOTROCAS / nullif(VD.SUBTOTAL, 0) * 100, 0)\n"
        "from ITVENDA ITV inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
        "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
        "where ITV.NUMERO = :PEDIDO and ITV.ITEM = :ITEM";
    return sql;
}

}  // namespace

// When the sale item does not exist, Lido keeps what it held before the call, so the caller has to
// look at the result before using it.
bool LerItemVendaDevolvido(db::TIBDatabase* BancoDados, int Pedido, int Item, int TipoDevolucao, int TrocaIgnorada,
                           int EntradaIgnorada, TItemVendaDevolvido& Lido) {
    bool achou = false;
    ConsultarLinhas(
        sqlItemVenda(),
        [&](db::TIBSQL& q) {
            q.ParamByName("PEDIDO")->SetAsInteger(Pedido);
            q.ParamByName("ITEM")->SetAsInteger(Item);
            q.ParamByName("TROCA")->SetAsInteger(TrocaIgnorada);
            q.ParamByName("ENTRADA")->SetAsInteger(EntradaIgnorada);
            q.ParamByName("TIPO_DEVOLUCAO")->SetAsInteger(TipoDevolucao);
        },
        [&](db::TIBSQL& q) {
            achou = true;
            Lido.Pedido = Pedido;
            Lido.Item = Item;
            // Positions 10, 11 and 12 are the three converted sums (deliveries, exchanges,
            // returns), and position 0 is the sold quantity they are compared with.
            Lido.Vendido = q.Fields(0)->AsFloat();
            Lido.Produto = q.Fields(1)->AsString();
            Lido.Descricao = q.Fields(2)->AsString();
            Lido.Unidade = q.Fields(3)->AsString();
            Lido.Fator = q.Fields(4)->AsFloat();
            Lido.ValorTotal = q.Fields(5)->AsCurrency();
            Lido.PDesconto = q.Fields(6)->AsFloat();
            Lido.Comissao = q.Fields(7)->AsFloat();
            Lido.TipoEntrega = q.Fields(8)->AsInteger();
            Lido.FatorProduto = q.Fields(9)->AsFloat();
            Lido.EntregueAgendado = q.Fields(10)->AsFloat();
            Lido.OutrasTrocas = q.Fields(11)->AsFloat();
            Lido.Devolvido = q.Fields(12)->AsFloat();
            Lido.NumeroSerie = q.Fields(13)->AsString();
            Lido.ValorUnitario = q.Fields(14)->AsCurrency();
            Lido.PCreditoTrocas = q.Fields(15)->AsFloat();
        },
        BancoDados);
    return achou;
}

// The two searches share one table of columns and differ in two places: the third column (cupom
// fiscal or hour) and the origin of VENDEDOR, which is the sale's employee for a returned sale and
// the item's employee for an exchange.
void CamposItensVenda(db::TDataSet& Consulta, bool DevolucaoVenda) {
    using db::TFieldType;
    const struct {
        const char* Campo;
        TFieldType Tipo;
        // The length of a text column; for the BCD columns the 4 is the number of decimal places.
        int Tamanho;
        const char* Rotulo;
        const char* Origem;
        // Set to 1 on NUMERO and ITEM, the pair that identifies a sale item.
        int Tag;
    } colunas[] = {{"NUMERO", TFieldType::ftInteger, 0, "Pedido", "VD.NUMERO", 1},
                   {"DATA", TFieldType::ftDate, 0, "Data", "VD.DATA", 0},
                   DevolucaoVenda ? decltype(colunas[0]){"CUPOM_FISCAL", TFieldType::ftInteger, 0, "Cupom fiscal",
                                                        "VD.CUPOM_FISCAL", 0}
                                  : decltype(colunas[0]){"HORA", TFieldType::ftTime, 0, "Hora", "VD.HORA", 0},
                   {"LISTA_NOTAFISCAL", TFieldType::ftString, 100, "Notas fiscais", "", 0},
                   {"CLIENTE", TFieldType::ftInteger, 0, "Cliente", "VD.CLIENTE", 0},
                   {"NOME_CLIENTE", TFieldType::ftString, 120, "Nome do cliente", "PC.NOME_RAZAOSOCIAL", 0},
                   {"ITEM", TFieldType::ftInteger, 0, "Item", "ITV.ITEM", 1},
                   {"PRODUTO", TFieldType::ftString, 16, "Produto", "ITV.PRODUTO", 0},
                   {"REFERENCIA", TFieldType::ftString, 13, "Referência", "PR.PRIMREF", 0},
                   {"DESCRICAO", TFieldType::ftString, 60, "Descrição", "PR.DESCRICAO", 0},
                   {"CODIGO_BARRAS", TFieldType::ftString, 20, "Código de barras", "PR.CODIGO_BARRAS", 0},
                   {"QUANTVD", TFieldType::ftBCD, 4, "Quant.", "ITV.QUANTVD", 0},
                   {"UNIDADE", TFieldType::ftString, 6, "Un.", "ITV.UNIDADE", 0},
                   {"VALORUNIT", TFieldType::ftBCD, 4, "Unit. R$", "ITV.VALORUNIT", 0},
                   {"VDESCONTO", TFieldType::ftBCD, 4, "Desc. R$", "ITV.VDESCONTO", 0},
                   {"VALORTOTAL", TFieldType::ftBCD, 4, "Total R$", "ITV.VALORTOTAL", 0},
                   {"VENDEDOR", TFieldType::ftInteger, 0, "Vendedor",
                    DevolucaoVenda ? "VD.FUNCIONARIO" : "ITV.FUNCIONARIO", 0},
                   {"NOMEVENDEDOR", TFieldType::ftString, 120, "Nome do vendedor", "PV.NOME_RAZAOSOCIAL", 0},
                   {"QTDTROCAS", TFieldType::ftBCD, 4, "Trocado", "", 0},
                   {"QTD_DEVOLUCAO", TFieldType::ftBCD, 4, "Devolvido", "", 0}};
    for (const auto& c : colunas) AdicionarCampo(Consulta, c.Campo, c.Tipo, c.Tamanho, c.Rotulo, c.Tag)->Origin = c.Origem;
}

}  // namespace quarv
