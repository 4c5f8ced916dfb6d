#pragma once
// The arithmetic of a sale, apart from its data sets: item totals, the
// instalments of a payment term, the spreading of the sale discount over the
// items, the promotional part of payments and its residue, the change of the
// cash rows, commission rates and the checks of the payments against the
// totals. The sale module (VendasDados) feeds these from its rows and writes
// the results back through its field rules.
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

// ---- Rounding as the sale rules name it ----
// Cut to cents: the integer part of v x 100 + 0.0001, divided by 100.
rtl::Currency CortarCentavos(double v);
// Rounded to cents, halves away from zero / halves to the even neighbour.
rtl::Currency ArredondarCentavos(double v);
rtl::Currency ArredondarCentavosPar(double v);
// A price rounded to the sale-price decimals (halves away from zero).
double ArredondarPrecoUnitario(double v, int decimais);

// QUANT x VALORUNIT taken to six decimals; cut to cents when forma is not 0,
// rounded to cents with halves to even when it is 0.
rtl::Currency CalcularTotalItem(double quantidade, double valorUnitario, int forma);
// VALORTOTAL x PDESCONTO / 100 taken to four decimals, + 0.0002, rounded to
// cents with halves to even.
rtl::Currency DescontoDoPercentual(rtl::Currency total, double percentual);

// ---- Instalments of a payment term ----
struct TParcelaPrazo {
    int Parcela = 0;
    int Meses = 0;
    int Dias = 0;
    rtl::TDateTime Data = 0;   // the fixed date of a term with DATAESP "S"
    double Taxa = 0;           // percent of the total
};

struct TPrazoParcelas {
    int QtParc = 0;
    bool Iguais = true;            // IGUAIS "S"
    bool DataEspecifica = false;   // DATAESP "S"
    bool Arredondar = false;       // whole currency units except the last
    int AjusteDiaUtil = 0;         // +1 forward, -1 back, 0 none
    std::vector<TParcelaPrazo> Parcelas;
};

struct TParcelaGerada {
    int Parcela = 0;
    rtl::TDateTime Vencimento = 0;
    rtl::Currency Valor;
    bool Travada = false;   // kept as it is: no date, no value
};

struct TParcelasGeradas {
    std::vector<TParcelaGerada> Parcelas;   // one per term row, in order
    rtl::Currency Residuo;                  // cents gathered from the cuts
    int ParcelaResiduo = 0;                 // who took the residue (0: none)
    bool ResiduoSemParcela = false;         // every instalment locked
};

// The due date of a term row from the sale date (months, then days, then
// moved past weekends and holidays by the term's working-day adjustment).
rtl::TDateTime VencimentoParcela(const TPrazoParcelas& prazo, const TParcelaPrazo& linha, rtl::TDateTime dataVenda);

// Splits base over the term's rows. Modo is
// "parametros.vendas.tipo_arredondamento_parcelas": 0 the carry of the
// rounded instalments comes off the last one, 1 off the next one. Locked
// instalments (by number) take nothing.
TParcelasGeradas CalcularParcelas(const TPrazoParcelas& prazo, rtl::Currency base, rtl::TDateTime dataVenda,
                                  int modo, const std::vector<int>& travadas);

// ---- The sale discount spread over the items ----
struct TItemDesconto {
    rtl::Currency Total;        // VALORTOTAL
    rtl::Currency Desconto;     // VDESCONTO as it is
    bool Trocado = false;       // a whole exchanged quantity: keeps its discount
};
// The discount of each item (in order) so that they add up to the header's:
// ratio e = (desconto - the exchanged items' discount) / (subtotal -
// totalTrocado); each item takes its total x e plus the carry, rounded to
// cents with halves to even (0 when not above 0).
std::vector<rtl::Currency> DistribuirDesconto(const std::vector<TItemDesconto>& itens, rtl::Currency desconto,
                                              rtl::Currency subtotal, rtl::Currency totalTrocado);
// The header discount of a percentage: (PDESCONTO x SUBTOTAL + 0.0002) cut
// to an integer, divided by 100.
rtl::Currency DescontoVenda(double percentual, rtl::Currency subtotal);

// ---- The promotional part of payments ----
// Percent of the normal total sold below it: (normal - subtotal) / (normal -
// desconto - creditos) x 100, 0 when that divisor is not above 0.
double ParticipacaoPromocional(rtl::Currency totalNormal, rtl::Currency subtotal, rtl::Currency desconto,
                               rtl::Currency creditos);
// The promotional amount contained in a (from a normal value, or, with
// dePromocional, from a promotional value), cut to cents; 0 when subtotal is
// not above 0 or the share is 100 or more. The residue is the part below one
// cent that the cut left out, in reais.
rtl::Currency ValorPromocional(bool dePromocional, rtl::Currency a, double participacao, rtl::Currency subtotal);
double ResiduoPromocional(bool dePromocional, rtl::Currency a, double participacao, rtl::Currency subtotal);
// What instalment 1 adds for the accumulated residue: cut to cents when its
// third decimal is below 8, otherwise rounded to cents (halves away).
rtl::Currency CorrecaoResiduo(double residuo);

// ---- Payments against the totals ----
struct TTotaisPagamento {
    rtl::Currency TotalNormal;    // sum of the items' TOTALNORMAL
    rtl::Currency Desconto;       // VDESCONTO
    rtl::Currency Creditos;       // CREDITOTROCAS
    rtl::Currency ValorTotal;     // VALORTOTAL
    rtl::Currency Entrada;        // the down payment (cash rows "EN", less their change)
    rtl::Currency TotalAPrazo;    // sum of the instalments' VALOR
    rtl::Currency TotalPromocional;
    rtl::Currency DescPromocionalAVista;   // DESC_PROMOCIONAL of the current cash row
    rtl::Currency Subtotal;
};
bool ParcelamentoConfere(const TTotaisPagamento& t);

// The change of the cash rows: the excess of the cash payments over what the
// cash part must pay goes to the rows of payment method 1, in order, each
// at most its received amount. False when some excess is left.
struct TPagamentoAVista {
    int FormaPagamento = 0;
    rtl::Currency Recebido;
    rtl::Currency Troco;
};
bool CalcularTroco(std::vector<TPagamentoAVista>& linhas, rtl::Currency valorTotal, rtl::Currency totalAPrazo,
                   rtl::Currency totalPromocional);

// ---- Commissions ----
// The seller's rates (FUNCIONARIOS).
struct TComissoesVendedor {
    double PercAVista = 0;            // COMISSAOV
    double PercAVistaDesconto = 0;    // COMISSAOVD
    double PercAPrazo = 0;            // COMISSAOP
    double PercAPrazoDesconto = 0;    // COMISSAOPD
    double PercPromocao = 0;          // COMISSAOPR
    double PercServicos = 0;          // COMISSAOS
};
// The rate of an item by the seller's rates: services, promotion, then the
// payment kind (0 cash, else term) with or without a discount; times the
// section factor and the term factor (both percent).
double ComissaoPorVendedor(const TComissoesVendedor& c, bool servico, bool promocao, int tipoPagamento,
                           bool temDesconto, double fatorSecao, double fatorPrazo);
// The commission of the range with the largest quantity not above qtd (the
// first on equal quantities); 0 for a quantity not above 0.
struct TFaixaComissao {
    double Quantidade = 0;
    double Comissao = 0;
};
double ComissaoPorQuantidade(const std::vector<TFaixaComissao>& faixas, double qtd);
// COMISSAO x base / 100 as money; cut to cents with porValor, else rounded
// (halves away).
rtl::Currency ValorComissao(double percentual, rtl::Currency base, bool porValor);
// TOTALVCOM / (SUBTOTAL - VDESCONTO) x 100, three decimals, halves to even;
// 0 when that base is 0.
double PercentualComissaoVenda(rtl::Currency totalComissao, rtl::Currency subtotal, rtl::Currency desconto);

}  // namespace quarv
