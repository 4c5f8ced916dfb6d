#pragma once
// What of a sale item may still come back: what was sold, delivered (or
// scheduled), exchanged and returned, all in the sale item's unit. Both the
// exchanges and the returned-sale entries give back sale items and take
// their limits from here.
#include <string>

#include "platform/rtl/Currency.h"

namespace db {
class TDataSet;
class TIBDatabase;
}  // namespace db

namespace quarv {

// The return kinds of an exchange and of a returned-sale entry.
inline constexpr int TrocaDesistencia = 0;   // undelivered goods given up
inline constexpr int TrocaDevolucao = 1;     // delivered goods brought back

inline constexpr const char* MsgQuantidadeTrocaMaxima =
    "Quantidade não pode ser superior à quantidade máxima disponível para devolução, de acordo com o tipo de "
    "devolução especificado.";

// The list of an order's fiscal notes in state 0 or 4, as text of at most
// 100 characters.
inline constexpr const char* ListaNotasFiscaisVenda =
    "cast(substring((select list(N.NUMERO, ',') from VENDAS_NOTASFISCAIS VN\n"
    "   join NOTASFISCAIS N on N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL\n"
    "   where VN.NUMERO = VD.NUMERO and N.SITUACAO in (0, 4)) from 1 for 100) as varchar(100)) LISTA_NOTAFISCAL";

// The quantities exchanged and returned of the sale item ITV, in the rows'
// own units (for the searches, which compare them with ITV.QUANTVD).
inline constexpr const char* SomaTrocadaItemVenda =
    "coalesce((select sum(IT.QUANTIDADE) from ITTROCA IT where IT.PEDIDO = ITV.NUMERO and IT.ITEM = ITV.ITEM), 0)";
inline constexpr const char* SomaDevolvidaItemVenda =
    "coalesce((select sum(IC.QUANT) from ITCOMPRA IC where IC.PEDIDO_NUMERO = ITV.NUMERO "
    "and IC.PEDIDO_ITEM = ITV.ITEM), 0)";

struct TItemVendaDevolvido {
    int Pedido = 0, Item = 0, TipoEntrega = 0;
    std::string Produto, Descricao, Unidade, NumeroSerie;
    double Vendido = 0, Fator = 1, FatorProduto = 1, PDesconto = 0, Comissao = 0;
    // The exchange credit the sale used, as a percentage of its subtotal.
    double PCreditoTrocas = 0;
    rtl::Currency ValorTotal, ValorUnitario;
    double EntregueAgendado = 0, OutrasTrocas = 0, Devolvido = 0;
    // What was delivered (all of it for a sale without delivery) and what
    // was not.
    double Entregue() const { return TipoEntrega != 0 ? EntregueAgendado : Vendido; }
    double NaoEntregue() const { return TipoEntrega != 0 ? Vendido - EntregueAgendado : 0; }
    // What a return of the kind gives back at most, before anything else
    // came back: the undelivered part for a giving-up, the delivered part
    // for a return.
    double Base(int TipoDevolucao) const;
    // What a return of the kind may still take: the base less the exchanges
    // and the returns of the kind.
    double Disponivel(int TipoDevolucao) const { return Base(TipoDevolucao) - OutrasTrocas - Devolvido; }
};

// The sale item with its quantities for a return of the kind; the exchange
// and the entry being edited (0 for none) are left out of what came back.
// False when the sale item does not exist.
bool LerItemVendaDevolvido(db::TIBDatabase* BancoDados, int Pedido, int Item, int TipoDevolucao, int TrocaIgnorada,
                           int EntradaIgnorada, TItemVendaDevolvido& Lido);

// The fields of a sale-item search: an exchange's shows each sale's time and
// the item's seller; a returned sale's, the sale's fiscal coupon and its
// seller. The select names the client PC and the seller PV.
void CamposItensVenda(db::TDataSet& Consulta, bool DevolucaoVenda);

// Quantities compared at the precision they are shown.
inline bool QuantidadeAcima(double Quantidade, double Maximo) { return Quantidade - Maximo > 0.0000001; }

}  // namespace quarv
