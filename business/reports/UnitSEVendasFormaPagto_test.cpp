// The sales by payment method with hours, the profit by sale and period, the
// items sold on promotion and the two delivery reports, opened from the menu
// over the sales of March 2026 of the report fixture.
#include "business/reports/UnitSEVendasFormaPagto.h"

#include <gtest/gtest.h>

#include "business/invoices/windows/FiltrosOrigem.h"
#include "business/reports/RelatoriosTeste.h"
#include "business/reports/UnitSEEntregas.h"
#include "business/reports/UnitSEItensVendProm.h"
#include "business/sales/filtroPedido.h"
#include "common/Parametro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/FiltroFormaPagtoFrame.h"
#include "framework/filtroDataHoraIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

using RelatoriosAnalise = teste::TTesteRelatoriosVendas;

// Sale 91001 paid in cash (300 kept of 320 handed, "DIN", at 09:30), sale 91002 in one
// instalment (150, "BOL", at 18:10).
void Pagamentos(db::TIBDatabase& bd) {
    // The matching clause makes the two payment forms repeatable: a second run updates codes 9101
    // and 9102 instead of colliding with them. They come ahead of the payments, which refer to
    // them by code. The cash row stores the money handed over and the change apart, so the amount
    // kept is 320 - 20 = 300.
    Executar(bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, SIGLA, DESCRICAO) values (9101, 'DIN', 'DINHEIRO') "
                  "matching (CODIGO)",
                  "update or insert into FORMA_PAGAMENTO (CODIGO, SIGLA, DESCRICAO) values (9102, 'BOL', 'BOLETO') "
                  "matching (CODIGO)",
                  "update VENDAS set HORA = '09:30:00' where NUMERO = 91001",
                  "update VENDAS set HORA = '18:10:00' where NUMERO = 91002",
                  "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, VALOR_TROCO, FORMA_PAGAMENTO) values "
                  "(91001, 1, 'VV', 320, 20, 9101)",
                  "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO) values (91002, 1, '2026-04-20', 150, 9102)"});
}

// Takes one window through four runs: by form of payment, the same with an hour limit, grouped by
// term, and with an hour that cannot be read. The window is not reopened in between, so what a run
// leaves behind in it matters to the next.
TEST_F(RelatoriosAnalise, VendasPorFormaDePagamento) {
    Modelos({"VendasFormaPagto1", "VendasFormaPagtoPz1"});
    Pagamentos(*bd);
    auto* f = PeloMenu<TFormSEVendasFormaPagto>("PorFormadePagamento1", "Vendas por forma de pagamento - Seleção");
    ASSERT_NE(f, nullptr);
    // "Simplificado" only under the term grouping.
    EXPECT_FALSE(f->chkSimplificado->Enabled());
    f->chkAgruparPrazo->SetChecked(true);
    // The handler is called by hand after SetChecked, so the test does not rest on whether
    // changing a box from code raises a click.
    f->chkAgruparPrazoClick();
    EXPECT_TRUE(f->chkSimplificado->Enabled());
    f->chkSimplificado->SetChecked(true);
    f->chkAgruparPrazo->SetChecked(false);
    // Leaving the term grouping has to clear the tick as well as disable the box, because a box
    // that is only greyed out would still answer true to Checked().
    f->chkAgruparPrazoClick();
    EXPECT_FALSE(f->chkSimplificado->Enabled());
    EXPECT_FALSE(f->chkSimplificado->Checked());

    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
    f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    f->chkAbaterDevolucoes->SetChecked(true);
    // The expected pieces carry no blanks and adjoining columns run together: 300,00100,00200,00
    // is 300,00 sold, 100,00 returned and 200,00 left. The boleto adds 150 with nothing returned,
    // so the totals are 300 + 150 = 450, less 100 = 350.
    std::string texto = Imprimir(*f, "VendasFormaPagto1");
    // The returned VV-1 (100) is the whole of the cash payment's share.
    Conter(texto, {"Formadepagamento:DIN-DINHEIRO", "09100105/03/202609:30", "300,00100,00200,00",
                   "Formadepagamento:BOL-BOLETO", "09100220/03/202618:10", "TotalGeral-2pagamentos450,00100,00350,00"},
           "por forma");
    // The hours of the last day leave the sale of 18:10 out.
    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
    f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, 20));
    // The last day is now the day of sale 91002, so the hour alone decides: 18:10 lies past 18:00
    // and just the 300 of sale 91001 remain. With the 31st as the last day, the same hour would
    // keep the sale of the 20th.
    f->FramePeriodo->edHoraFIN->SetText("18:00");
    texto = Imprimir(*f, "VendasFormaPagto1-horas");
    Conter(texto, {"TotalGeral-1pagamentos300,00"}, "horas");
    EXPECT_EQ(texto.find("091002"), std::string::npos) << texto;
    // By term, in short.
    f->chkAgruparPrazo->SetChecked(true);
    f->chkAgruparPrazoClick();
    f->chkSimplificado->SetChecked(true);
    // The period and the returns box are not set again, and the expected figures show that their
    // former values no longer apply: sale 91002, cut off by 18:00 in the last run, is back with
    // its 150, and the returned column reads 0,00.
    texto = Imprimir(*f, "VendasFormaPagtoPz1");
    Conter(texto, {"Formadepagamento:BOL-BOLETO", "00092-30DIAS1150,000,00150,00", "00091-AVISTA1300,000,00300,00",
                   "TotalGeral450,000,00450,00"},
           "por prazo");
    // An hour that is none runs nothing.
    f->FramePeriodo->edHoraINI->SetText("25:00");
    // The message is announced before the click that raises it, and the job count is taken before
    // it too. An equal count afterwards shows that the refused hour stopped the run ahead of the
    // spooler.
    dialogs->ExpectMessage("Hora inicial inválida", ui::mrOk, ui::mtError);
    const size_t antes = spooler.trabalhos.size();
    f->BtImprimir->Click();
    EXPECT_EQ(spooler.trabalhos.size(), antes);
    ui::Free(f);
}

// Purchase prices 60 (VV-1) and 70 (VV-2): March sold 200 of VV-1 (two) and
// 250 of VV-2 (two and a half).
TEST_F(RelatoriosAnalise, LucroPorVendaPeriodo) {
    Modelos({"LucroVendaPeriodo1"});
    // The average costs are emptied on purpose. They must stay empty while the report works with
    // purchase prices, and the last run counts which of them it filled. Sale 91003 serves as the
    // control.
    Executar(*bd, {"update PRODUTOS set PCOMPRA = 60 where CODIGO = 'VV-1'",
                   "update PRODUTOS set PCOMPRA = 70 where CODIGO = 'VV-2'",
                   "update ITVENDA set CUSTO_MEDIO = null where NUMERO between 91001 and 91003"});
    auto* f = PeloMenu<TFormSELucroVendaPeriodo>("LucroporVendaPeriodo", "Lucro por venda/período  - Seleção");
    ASSERT_NE(f, nullptr);
    // The groupings exclude one another; "Simplificado" follows its own.
    f->chkAgruparCliente->SetChecked(true);
    f->chkAgruparClick(f->chkAgruparCliente);
    EXPECT_TRUE(f->chkSimplificadoCliente->Enabled());
    f->chkSimplificadoCliente->SetChecked(true);
    f->chkAgruparFornecedor->SetChecked(true);
    // Moving to another grouping must undo the whole state of the former one: its own tick, the
    // tick of its "Simplificado" and the access to that box.
    f->chkAgruparClick(f->chkAgruparFornecedor);
    EXPECT_FALSE(f->chkAgruparCliente->Checked());
    EXPECT_FALSE(f->chkSimplificadoCliente->Enabled());
    EXPECT_FALSE(f->chkSimplificadoCliente->Checked());
    // A chosen customer leaves no customer grouping.
    f->chkAgruparCliente->SetChecked(true);
    f->chkAgruparClick(f->chkAgruparCliente);
    f->FrameCliente->SetCodigo(5101);
    // The customer grouping was ticked just before, so the change handler has to withdraw the tick
    // and not merely grey the box.
    f->FrameClienteChange();
    EXPECT_FALSE(f->chkAgruparCliente->Enabled());
    EXPECT_FALSE(f->chkAgruparCliente->Checked());
    EXPECT_FALSE(f->chkSimplificadoCliente->Enabled());
    // The reset empties the customer, and that has to be enough to give the grouping back: the
    // test calls no handler here.
    f->NovaSelecao();
    EXPECT_TRUE(f->chkAgruparCliente->Enabled());

    Periodo(*f->FramePeriodo, 3, 1, 3, 31);
    // Index 1 takes the purchase price as the cost; index 0, used in the last run, takes the
    // average cost.
    f->rgPrecoAMostrar->SetItemIndex(1);
    f->chkAgruparVendedor->SetChecked(true);
    f->chkAgruparClick(f->chkAgruparVendedor);
    f->rgOrdenacao->SetItemIndex(1);
    std::string texto = Imprimir(*f, "LucroVendaPeriodo1");
    // VV-1 brings 2 x 100 = 200 at a cost of 2 x 60 = 120. The profit of 80 is 66,67 % of the cost
    // and 40,00 % of the sale, in that column order. The total cost is 120 + 70 + 105 = 295, so
    // the profit of 155 gives 155 / 295 = 52,54 % and 155 / 450 = 34,44 %.
    Conter(texto, {"Vendedor:05201-ANAVENDEDORA", "VV-1PARAFUSO2200,00120,0080,0066,6740,00",
                   "Vendedor:05202-BETOVENDEDOR", "VV-2PORCA1,5150,00105,0045,00",
                   "TotalGeral-3itens450,00295,00155,0052,5434,44"},
           "compra");
    // "Compra" updates no cost; the choices stay for everyone.
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from ITVENDA where NUMERO = 91001 and CUSTO_MEDIO is null"), "2");
    // Both choices are read from the stored settings and not from the window, which shows that
    // printing wrote them.
    EXPECT_EQ(LerConfiguracaoInt("relatorios.lucro_venda_periodo.preco_a_mostrar", 0, false), 1);
    EXPECT_EQ(LerConfiguracaoInt("relatorios.lucro_venda_periodo.ordenacao", 0, false), 1);

    // The returned VV-1 taken off, in short by supplier.
    Periodo(*f->FramePeriodo, 3, 1, 3, 31);
    f->chkAbaterDevolucoes->SetChecked(true);
    f->chkAgruparFornecedor->SetChecked(true);
    f->chkAgruparClick(f->chkAgruparFornecedor);
    f->chkSimplificadoFornecedor->SetChecked(true);
    texto = Imprimir(*f, "LucroVendaPeriodo1-devolucoes");
    // One VV-1 came back, so the sales fall by 100 to 350 and the cost by 60 to 235, which leaves
    // 115. The other VV-1 stays sold, so both products still count.
    Conter(texto, {"Fornecedor:05102-BRASAFORNECEDORA350,00235,00115,00", "TotalGeral-2itens350,00235,00115,00"},
           "devolucoes");
    // The short form prints the supplier's line alone, so no product name may appear.
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;

    // The average cost: every item without one is filled first.
    EXPECT_EQ(f->rgPrecoAMostrar->ItemIndex(), 1) << "the stored choice";
    f->rgPrecoAMostrar->SetItemIndex(0);
    Periodo(*f->FramePeriodo, 3, 1, 3, 31);
    // The printed text is ignored: what counts in this run is the change it makes in ITVENDA.
    Imprimir(*f, "LucroVendaPeriodo1-custo-medio");
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from ITVENDA where NUMERO between 91001 and 91002 and CUSTO_MEDIO is null"),
              "0");
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from ITVENDA where NUMERO = 91003 and CUSTO_MEDIO is null"), "1")
        << "April is outside the period";
    // Both choices go back to 0 because they are stored outside the window and would otherwise be
    // the starting state of the next one opened.
    GravarConfiguracao("relatorios.lucro_venda_periodo.preco_a_mostrar", TipoConfigInteiro, rtl::Variant(0));
    GravarConfiguracao("relatorios.lucro_venda_periodo.ordenacao", TipoConfigInteiro, rtl::Variant(0));
    ui::Free(f);
}

// VV-2 sold at 100 on promotion: 20 % off 125 in 91001 (ANA), 1.5 at 16.7 %
// off 120 in 91002 (BETO); VV-1 of 91001 on no promotion.
TEST_F(RelatoriosAnalise, ItensVendidosEmPromocao) {
    // The percentage is stored as 16.667 so that 120 comes down to 100 to the cent, while the
    // report prints it rounded as 16,7%. A PERCPROM of 0 is what marks the third item as having no
    // promotion.
    Executar(*bd, {"update ITVENDA set VALORNORMAL = 125, PERCPROM = 20 where NUMERO = 91001 and ITEM = 2",
                   "update ITVENDA set VALORNORMAL = 120, PERCPROM = 16.667 where NUMERO = 91002 and ITEM = 1",
                   "update ITVENDA set VALORNORMAL = 100, PERCPROM = 0 where NUMERO = 91001 and ITEM = 1"});
    auto* f = PeloMenu<TFormSEItensVendProm>("Itensvendidosempromoo1", "Itens Vendidos em Promoção - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkAgruparVendedor->Checked());
    Periodo(*f->frameFiltroDataIniFin, 3, 1, 3, 31);
    std::string texto = Visualizar(*f, "ItensVendProm");
    // The normal value is multiplied by the quantity: 1,5 x 120 = 180 against 150 sold is a
    // discount of 30. In the general total 125 + 180 = 305 less 250 leaves 55, and 55 / 305 gives
    // the 18%. The 200,00 between them is the sum of the two unit prices.
    Conter(texto, {"Itensvendidosempromoção-01/03/2026a31/03/2026-0%a99%", "Vendedor:05201-ANAVENDEDORA",
                   "009100105/03/2026002PORCA1UN125,00100,00100,0020%(25,00)", "Total1125,00100,00100,0020%(25,00)",
                   "Vendedor:05202-BETOVENDEDOR", "1,5180,00100,00150,0016,7%(30,00)",
                   "TotalGeral2,5305,00200,00250,0018%(55,00)", "Quant.Vendedor:2"},
           "por vendedor");
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;
    // With the items of no promotion, by supplier: one group, the normal 200
    // of VV-1 in the totals.
    f->chkAgruparFornec->SetChecked(true);
    // The click goes through OnClick with the box itself as sender, so this also checks that the
    // window has tied its handler to the box.
    f->chkAgruparFornec->OnClick(f->chkAgruparFornec);
    EXPECT_FALSE(f->chkAgruparVendedor->Checked());
    f->chkIncluirItensSemPromocao->SetChecked(true);
    Periodo(*f->frameFiltroDataIniFin, 3, 1, 3, 31);
    texto = Visualizar(*f, "ItensVendProm-sem-promocao");
    // The two VV-1 add 2 to the quantity of 2,5 and 200 to the normal value of 305. The items of
    // both sellers come from one supplier, hence the single group.
    Conter(texto, {"Fornecedor:05102-BRASAFORNECEDORA", "PARAFUSO", "TotalGeral4,5505,00", "Quant.Fornecedor:1"},
           "sem promocao");
    // A range from 10 % leaves the box as it was but lists no item without a promotion.
    f->chkIncluirItensSemPromocao->SetChecked(true);
    f->edPercINI->SetText("10");
    EXPECT_FALSE(f->chkIncluirItensSemPromocao->Enabled());
    EXPECT_TRUE(f->chkIncluirItensSemPromocao->Checked());
    f->chkAgruparVendedor->SetChecked(false);
    texto = Visualizar(*f, "ItensVendProm-10");
    // VV-1 stands at 0 %, below the lower limit of 10 %, so the totals return to the 2,5 and 305
    // of the first run although the box is still ticked.
    Conter(texto, {"10%a99%", "TotalGeral2,5305,00"}, "de 10");
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Quant.V"), std::string::npos) << "no groups: " << texto;
    ui::Free(f);
}

// Sale 91002 (1.5 of VV-2) goes by delivery: 0.5 delivered in 9101 on
// 22/03, 0.5 scheduled in 9102; 91001 was taken at the sale.
void Entregas(db::TIBDatabase& bd) {
    // The delete frees the fixed numbers 9101 and 9102 for the inserts below. Delivery 9101
    // carries a delivery time and 9102 just a departure time, and these are the dates the
    // deliveries report shows. Of the 1,5 sold, 1,5 - 0,5 - 0,5 = 0,5 is on neither delivery.
    Executar(bd, {"delete from ENTREGA where ID in (9101, 9102)",
                  "update VENDAS set TIPO_ENTREGA = 1 where NUMERO = 91002",
                  "insert into ENTREGA (ID, TIPO, DATAHORA_EMISSAO, DATAHORA_ENTREGA, DESTINATARIO, NOME_DESTINATARIO, SITUACAO) "
                  "values (9101, 1, '2026-03-21 08:00', '2026-03-22 10:00', 5101, 'ANTÔNIO DEVEDOR', 1)",
                  "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
                  "values (9101, 91002, 1, 0.5, 'UN', 1)",
                  "insert into ENTREGA (ID, TIPO, DATAHORA_EMISSAO, DATAHORA_SAIDA, DESTINATARIO, NOME_DESTINATARIO, SITUACAO) "
                  "values (9102, 1, '2026-03-21 08:00', '2026-03-28 08:00', 5101, 'ANTÔNIO DEVEDOR', 3)",
                  "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
                  "values (9102, 91002, 1, 0.5, 'UN', 1)"});
}

TEST_F(RelatoriosAnalise, ItensAEntregarEEntregas) {
    Modelos({"Entregas2", "Entregas3"});
    Entregas(*bd);
    auto* f = PeloMenu<TFormSEItensAEntregar>("Itensaentregar1", "Itens a entregar - Seleção");
    ASSERT_NE(f, nullptr);
    f->chkAgruparCliente->SetChecked(true);
    f->chkAgruparClick(f->chkAgruparCliente);
    f->chkAgruparMarca->SetChecked(true);
    f->chkAgruparClick(f->chkAgruparMarca);
    EXPECT_FALSE(f->chkAgruparCliente->Checked());
    // From here the boxes are set without calling the handler, so nothing excludes the brand
    // grouping when the order grouping is ticked, and the test has to clear it itself.
    f->chkAgruparMarca->SetChecked(false);
    f->chkAgruparPedido->SetChecked(true);
    f->chkMostrarValores->SetChecked(true);
    std::string texto = Imprimir(*f, "Entregas3");
    // The 1,5 sold splits into 0,5 delivered, 0,5 scheduled and 0,5 still open. The open part at
    // 100 each is worth R$ 50,00.
    Conter(texto, {"Pedido:0091002-ANTÔNIODEVEDOR", "VV-2PORCAUN1,50,500,50,5", "aentregarR$50,00",
                   "TotalGeral-1itens-R$50,000,5"},
           "itens a entregar");
    EXPECT_EQ(texto.find("091001"), std::string::npos) << "taken at the sale: " << texto;
    // Remembered for the user; an order list without the sale lists nothing.
    EXPECT_TRUE(f->chkMostrarValores->Checked());
    // SetNumero fills in the number, and Adicionar puts it on the list of orders. Sale 91001 has
    // nothing left to deliver, so the report still runs, with 0 items, and does not fall back on
    // the other orders.
    f->FramePedidos->framePedido->SetNumero(91001);
    f->FramePedidos->Adicionar();
    texto = Imprimir(*f, "Entregas3-pedido");
    Conter(texto, {"TotalGeral-0itens"}, "outro pedido");
    ui::Free(f);

    auto* e = PeloMenu<TFormSEEntregas>("Entregas3", "Entregas - Seleção");
    ASSERT_NE(e, nullptr);
    // The index is one above the SITUACAO 3 stored for delivery 9102, because the list begins with
    // the entry for all of them.
    e->cbSituacao->SetItemIndex(4);   // "Agendada"
    e->chkAgruparSituacao->SetChecked(true);
    texto = Imprimir(*e, "Entregas2-agendadas");
    // Delivery 9102 has no delivery time, so the date beside its number is that of its departure,
    // 28/03; 20/03 is the date of the sale.
    Conter(texto, {"Situação:Agendada", "000910228/03/2026Agendada009100220/03/2026ANTÔNIODEVEDORVV-2PORCAUN0,5",
                   "TotalGeral-1itens0,5"},
           "agendadas");
    // All of them, with the goods taken at the sale of March, by delivery.
    e->cbSituacao->SetItemIndex(0);
    e->chkAgruparEntrega->SetChecked(true);
    e->AgruparCheckClick(e->chkAgruparEntrega);
    EXPECT_FALSE(e->chkAgruparSituacao->Checked());
    // Goods taken at the sale have no row in ENTREGA, so a box of their own brings them in, and
    // the dates that limit them are those of the sale.
    e->chkMostrarEntregasNaVenda->SetChecked(true);
    e->chkMostrarValores->SetChecked(true);
    e->FrameDataVenda->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
    e->FrameDataVenda->SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    texto = Imprimir(*e, "Entregas2");
    // The four items are one on each delivery and the two of sale 91001. Their quantities make 0,5
    // + 0,5 + 2 + 1 = 4 and their values 50 + 50 + 200 + 100 = 400.
    Conter(texto, {"Entrega:0009101-ANTÔNIODEVEDOR", "000910122/03/2026Entregue0091002", "Entregasnavenda",
                   "Entregasnavenda05/03/2026Entreguenavenda0091001", "TotalGeral-4itens4400,00"},
           "entregas");
    // A delivery number, and an order that is none.
    e->edNumEntrega->SetValor(9101);
    // The number narrows the list to the 0,5 of delivery 9101, worth 50; the goods taken at the
    // sale drop out with the other delivery.
    texto = Imprimir(*e, "Entregas2-numero");
    Conter(texto, {"TotalGeral-1itens0,550,00"}, "numero");
    e->FramePedido->SetNumero(999999);
    const size_t antes = spooler.trabalhos.size();
    // The method is called directly, with the print button as sender, so that the exception for
    // the unknown order arrives here. No job may have been queued by then.
    EXPECT_THROW(e->VisualizaImprime(e->BtImprimir), rtl::Exception);
    EXPECT_EQ(spooler.trabalhos.size(), antes);
    ui::Free(e);
    // The deliveries are removed so that tests running later on the same database do not count
    // them.
    Executar(*bd, {"delete from ENTREGA where ID in (9101, 9102)"});
}

}  // namespace
