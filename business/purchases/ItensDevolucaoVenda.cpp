// The items of a returned sale (an entry of type DV): each gives back an item
// of an earlier sale, filled from it and limited by what it may still give
// back for the entry's return kind.
#include <algorithm>

#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/ItemVendaDevolvido.h"
#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"

namespace quarv {

using namespace compras;
using rtl::Currency;

namespace {

// Both the filling and the limit apply to entries of this type; ValidarQuantidadeDevolucao leaves
// every other type alone.
bool devolucaoDeVenda(TDMCompras& m) { return m.TabelaPrincipal.FieldByName("TIPO")->AsString() == "DV"; }

// The sale item the current item names, with what came back of it for the
// entry's return kind (the entry itself left out).
bool itemVendaDaDevolucao(TDMCompras& m, TItemVendaDevolvido& Venda) {
    db::TDataSet& d = m.TabelaDetalhe;
    return LerItemVendaDevolvido(m.FBancoDados, d.FieldByName("PEDIDO_NUMERO")->AsInteger(),
                                 d.FieldByName("PEDIDO_ITEM")->AsInteger(),
                                 m.TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO")->AsInteger(), 0,
                                 m.TabelaPrincipal.FieldByName("NUMPEDIDO")->AsInteger(), Venda);
}

}  // namespace

// Fills the current item from the sale item named by PEDIDO_NUMERO and PEDIDO_ITEM. While either
// number is zero, or when the sale item cannot be read, it returns without changing a field.
void TDMCompras::PreencherItemDevolucao() {
    db::TDataSet& d = TabelaDetalhe;
    const int pedido = d.FieldByName("PEDIDO_NUMERO")->AsInteger(), item = d.FieldByName("PEDIDO_ITEM")->AsInteger();
    if (pedido == 0 || item == 0) return;
    const int tipo = TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO")->AsInteger();
    TItemVendaDevolvido venda;
    if (!itemVendaDaDevolucao(*this, venda)) return;
    // More may already have come back than this kind allows, so a negative remainder becomes 0:
    // the item is still filled, with quantity 0.
    const double proposta = std::max(0.0, venda.Disponivel(tipo));
    // ValidarQuantidadeDevolucao returns at once while this flag is up. QUANT is written before
    // the sale's FATOR_UNIDADE, so a check in between would convert the quantity with the item's
    // old factor.
    rtl::TFlagGuard preenchendo(FPreenchendoVenda);
    d.FieldByName("PRODUTO")->SetAsString(venda.Produto);
    d.FieldByName("NUMERO_SERIE")->SetAsString(venda.NumeroSerie);
    d.FieldByName("DESCRICAO")->SetAsString(venda.Descricao);
    d.FieldByName("QUANT")->SetAsFloat(proposta);
    d.FieldByName("UNIDADE")->SetAsString(venda.Unidade);
    d.FieldByName("FATOR_UNIDADE")->SetAsFloat(venda.Fator);
    {
        // Raised only around this one assignment. The total is the sale's unit price times the
        // proposed quantity: 3.00 x 7 gives 21.00.
        rtl::TFlagGuard calculando(FCalculandoTotalItem);
        d.FieldByName("VALORTOTAL")->SetAsCurrency(round2(venda.ValorUnitario * proposta));
    }
    AtribuirCalculado(*d.FieldByName("FATOR_UNIDADE_PRODUTO"), venda.FatorProduto);
    // Read back from the field, so the discount is taken on the rounded total the item really
    // holds.
    const Currency total = d.FieldByName("VALORTOTAL")->AsCurrency();
    // The two percentages are added and applied once to the total, not one after the other: 10 + 0
    // on 21.00 gives 2.10.
    d.FieldByName("VDESCONTO")->SetAsCurrency(round2(total * ((venda.PDesconto + venda.PCreditoTrocas) / 100.0)));
    d.FieldByName("COMISSAO")->SetAsFloat(venda.Comissao);
}

// Refuses a quantity above what the sale item can still give back. It stays silent during
// automatic filling, for other entry types and for items that name no sale item.
void TDMCompras::ValidarQuantidadeDevolucao() {
    if (FPreenchendoVenda || PreenchimentoAutomatico || !devolucaoDeVenda(*this)) return;
    db::TDataSet& d = TabelaDetalhe;
    const int pedido = d.FieldByName("PEDIDO_NUMERO")->AsInteger(), item = d.FieldByName("PEDIDO_ITEM")->AsInteger();
    if (pedido == 0 || item == 0) return;
    const int tipo = TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO")->AsInteger();
    TItemVendaDevolvido venda;
    // The sale's factor is the divisor below, so with a zero factor no limit is applied.
    if (!itemVendaDaDevolucao(*this, venda) || venda.Fator == 0) return;
    // Brings the typed quantity to the unit of the sale, in which the limit is counted. For a sale
    // of 2 boxes of 12, 24 single units give 24 x 1 / 12 = 2 and pass, while 25 give about 2.08
    // and are refused.
    const double pedida = d.FieldByName("QUANT")->AsFloat() * d.FieldByName("FATOR_UNIDADE")->AsFloat() / venda.Fator;
    // What was exchanged or returned before comes off too, as it does from
    // the quantity proposed: a sale item never gives back more than it sold.
    if (QuantidadeAcima(pedida, venda.Disponivel(tipo))) throw rtl::Exception(MsgQuantidadeTrocaMaxima);
}

// Builds the search of sale items that still have something to give back. A Cliente of zero or
// less lists the sales of all customers.
std::string TDMCompras::SQLItensDevolucao(int Cliente) {
    const std::string trocado = SomaTrocadaItemVenda, devolvido = SomaDevolvidaItemVenda;
    std::string sql = "select ITV.NUMERO, VD.DATA, VD.CUPOM_FISCAL, " + std::string(ListaNotasFiscaisVenda) +
                      ", VD.CLIENTE, PC.NOME_RAZAOSOCIAL NOME_CLIENTE,\n"
                      "  ITV.ITEM, ITV.PRODUTO, PR.PRIMREF REFERENCIA, PR.DESCRICAO, PR.CODIGO_BARRAS, ITV.QUANTVD,\n"
                      "  ITV.UNIDADE, ITV.VALORUNIT, ITV.VDESCONTO, ITV.VALORTOTAL, VD.FUNCIONARIO VENDEDOR,\n"
                      "  PV.NOME_RAZAOSOCIAL NOMEVENDEDOR, " + trocado + " QTDTROCAS, " + devolvido +
                      " QTD_DEVOLUCAO\n"
                      "from ITVENDA ITV\n"
                      "left join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
                      "left join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
                      "left join PESSOAS PV on (PV.CODIGO = VD.FUNCIONARIO)\n"
                      "left join PESSOAS PC on (PC.CODIGO = VD.CLIENTE)";
    // The sums shown as columns are the ones compared here, so the list and its filter agree. An
    // item sold once and exchanged once gives 1 + 0 < 1 and drops out. The test on VD.TIPO also
    // drops items whose sale row is missing, despite the left join.
    AdicionarCondicao(sql, ccAnd, "VD.TIPO = 'V' and " + trocado + " + " + devolvido + " < ITV.QUANTVD");
    if (Cliente > 0) AdicionarCondicao(sql, ccAnd, "VD.CLIENTE = " + std::to_string(Cliente));
    return sql;
}

// Appends an item and lets the user pick the sale item it gives back. The sender is required
// first, because without PesquisarTodos the search is limited to that person's sales.
void TDMCompras::AdicionarItemDevolucao(bool PesquisarTodos) {
    const int remetente = TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger();
    if (remetente == 0) throw rtl::Exception("Informe o remetente antes de adicionar");
    {
        // Stored before the search opens, so the choice is remembered even when the user picks
        // nothing.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteBool(Name(), "DV_PesquisarTodos", PesquisarTodos);
        ini.UpdateFile();
    }
    db::TDataSet& d = TabelaDetalhe;
    // An item still being edited is posted first; if that raises, no new item is appended.
    if (db::InEditModes(d.State())) d.Post();
    // The item is opened before the search, so the early returns below leave it without a sale
    // item.
    d.Append();
    db::TIBTransaction tr(FBancoDados);
    db::TIBQuery QyItens(FBancoDados, &tr);
    CamposItensVenda(QyItens, true);
    if (!PesquisarSelecao(QyItens, tr, SQLItensDevolucao(PesquisarTodos ? 0 : remetente), false, {},
                          "Item de devolução", "VD.DATA desc, VD.NUMERO desc", "DevolucaoVenda"))
        return;
    if (QyItens.IsEmpty()) return;
    // Writing a field needs an edit state, which the item may no longer have when the search
    // returns.
    if (!db::InEditModes(d.State())) d.Edit();
    // The two numbers together name the sale item; PreencherItemDevolucao does nothing while
    // either is zero.
    d.FieldByName("PEDIDO_NUMERO")->SetAsInteger(QyItens.FieldByName("NUMERO")->AsInteger());
    d.FieldByName("PEDIDO_ITEM")->SetAsInteger(QyItens.FieldByName("ITEM")->AsInteger());
}

}  // namespace quarv
