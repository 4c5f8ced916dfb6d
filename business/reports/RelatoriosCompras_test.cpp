// The purchase-entry reports by sender, product and period over the entries
// of March 2026: a purchase with two instalments, a bonus and a purchase
// order that no report lists.
#include "business/reports/RelatoriosCompras.h"

#include <gtest/gtest.h>

#include "business/products/filtroProdutos.h"
#include "business/purchases/filtroCompra.h"
#include "business/reports/RelatoriosComprasTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCampo.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// 92001 "CP" of BRASA (5102) on 03/03, invoiced 02/03, to "LOJA": 3 VV-1
// for 100 and 1 VV-2 for 70, two instalments of 85; 92002 "BB" of ANTÔNIO
// (5101) on 15/03 to "DEPOSITO": 1 VV-2 for 30, control 44; 92003 a
// purchase order of 20/03.
class RelatoriosCompras : public teste::TTesteRelatoriosCompras {
protected:
    // The rows are deleted before they are inserted, so leftovers of a run that stopped midway do
    // not collide with the new ones. The amounts agree with each other: 92001 totals 170 as items
    // of 100 and 70 and as instalments of 85 and 85. The two entries add up to 200, and the
    // order's 999 would stand out in any total it slipped into.
    void SetUp() override {
        TTesteRelatoriosCompras::SetUp();
        // Payables are found by their purchase number, not by their negative IDs, and go before
        // the purchases they point to.
        Executar(*bd, {"delete from PAGAR where COMPRA between 92001 and 92003",
                       "delete from COMPRAS where NUMPEDIDO between 92001 and 92003",
                       "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, DATAFATURA, NOTAFISCAL, DESTINO, "
                       "TOTAL_NOTA) values (92001, 'CP', 5102, '2026-03-03', '2026-03-02', 1234, 'LOJA', 170)",
                       "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
                       "values (92001, 1, 'VV-1', 3, 'UN', 1, 33.3333, 100)",
                       "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
                       "values (92001, 2, 'VV-2', 1, 'UN', 1, 70, 70)",
                       "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, NOTAFISCAL, NUMCTRLFORN, DESTINO, "
                       "TOTAL_NOTA) values (92002, 'BB', 5101, '2026-03-15', 77, 44, 'DEPOSITO', 30)",
                       "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
                       "values (92002, 1, 'VV-2', 1, 'UN', 1, 30, 30)",
                       "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TOTAL_NOTA) values "
                       "(92003, 'PC', 5102, '2026-03-20', 999)",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, "
                       "COMPRA, PARCELA) values (-92001, '1234/1', '2026-03-03', '2026-03-03', '2026-04-02', 85, 5102, 92001, 1)",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, "
                       "COMPRA, PARCELA) values (-92002, '1234/2', '2026-03-03', '2026-03-03', '2026-05-02', 85, 5102, 92001, 2)"});
    }
    // The cleanup covers purchases and payables alone. A test that changes products, serial
    // numbers, the INI file or the stored settings has to put them back itself, as several below
    // do.
    void TearDown() override {
        Executar(*bd, {"delete from PAGAR where COMPRA between 92001 and 92003",
                       "delete from COMPRAS where NUMPEDIDO between 92001 and 92003"});
        // The base fixture goes last, the reverse of SetUp, because the deletes above still need
        // bd.
        TTesteRelatoriosCompras::TearDown();
    }
    // Returns a pointer into the caller's array, valid only while that array lives unchanged. The
    // first match wins, and a name that is not there gives null.
    static const TParametro* Parametro(const TParametroArray& p, const char* nome) {
        for (const TParametro& x : p)
            if (x.Nome == nome) return &x;
        return nullptr;
    }
};

// Checks the positions of the entry-type list and the two parameters a choice becomes. Other tests
// pick types by bare position, 1 for the purchases and 10 for the bonus, so a reordered list
// breaks them too.
TEST_F(RelatoriosCompras, TiposDeEntrada) {
    ui::TComboBox c(nullptr);
    PreencherTiposEntrada(c);
    ASSERT_EQ(c.Items().Count(), 11);
    EXPECT_EQ(c.Items()[2], "CP - Compra");
    EXPECT_EQ(c.Items()[10], "BB - Bonificação ou Brinde");
    const struct {
        int indice;
        const char* tipo;
        int tem;
    } casos[] = {{0, "(T", -1}, {1, "(C", 0}, {9, "DV", 1}};
    // TIPO is two characters long even for the entries in parentheses, which stand for no single
    // type. temTIPO tells the cases apart: -1 for position 0, 0 for position 1 and 1 for a real
    // type such as "DV".
    for (const auto& k : casos) {
        c.SetItemIndex(k.indice);
        // A fresh array each round, since Parametro returns the first match and would otherwise
        // find the values of the round before.
        TParametroArray p;
        ParametrosTipoEntrada(p, c);
        EXPECT_EQ(Parametro(p, "TIPO")->Valor.AsString(), k.tipo);
        EXPECT_EQ(Parametro(p, "temTIPO")->Valor.AsInteger(), k.tem);
    }
}

// Prints the same window four times with different options. The order matters, because what a
// print resets in the window is the starting point of the next one.
TEST_F(RelatoriosCompras, PorRemetente) {
    Modelos({"EntradasRemte1", "EntradasRemte2"});
    auto* f = Abrir<TFormSEComprasFornec>("PorFornecedor1", "Entradas/compras por remetente - Seleção");
    ASSERT_NE(f, nullptr);
    // The totals take no destination nor its boxes.
    f->chkAgruparDestino->SetChecked(true);
    f->RGTipoRel->SetItemIndex(2);
    // The handler is called directly after the index is set. It must both untick and disable the
    // destination box, so that a tick made earlier does not reach the totals report.
    f->RGTipoRelClick();
    EXPECT_FALSE(f->chkAgruparDestino->Checked());
    EXPECT_FALSE(f->chkAgruparDestino->Enabled());
    EXPECT_FALSE(f->chkMostrarParcelamento->Enabled());
    // Expected report texts are written without blanks, so neighbouring columns run together:
    // "130,00" after the name is 1 entry and 30,00, and "2200,00" is 2 entries and 200,00.
    Conter(Imprimir(*f, "EntradasRemte2"), {"05101-ANTÔNIODEVEDOR130,00", "05102-BRASAFORNECEDORA1170,00",
                                            "TotalGeral-2remetentes2200,00"},
           "totais");
    EXPECT_TRUE(f->chkMostrarParcelamento->Enabled()) << "reset to the complete listing";

    // The purchases only, with their items and instalments, by destination.
    f->cbTipoEntrada->SetItemIndex(1);
    f->chkAgruparDestino->SetChecked(true);
    f->chkMostrarParcelamento->SetChecked(true);
    // In the entry's line come the number padded to seven digits, the type, the entry date 03/03,
    // the invoice date 02/03, the invoice number 1234, the destination and the total.
    std::string texto = Imprimir(*f, "EntradasRemte1");
    Conter(texto, {"Remetente:05102-BRASAFORNECEDORA", "Destino:LOJA", "0092001CP03/03/202602/03/20261234LOJA170,00",
                   "VV-1PARAFUSO3UN33,33100,00", "Parcela01-vencimento02/04/202685,00",
                   "TotalGeral-1entradas170,00"},
           "compras");
    // DEPOSITO is the destination of the bonus alone, so its absence shows that the type filter
    // left 92002 out.
    EXPECT_EQ(texto.find("DEPOSITO"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("0092003"), std::string::npos) << "a purchase order: " << texto;
    // By invoice date, the bonus has none; a typed destination filters.
    f->chkDataFatura->SetChecked(true);
    texto = Imprimir(*f, "EntradasRemte1-fatura");
    Conter(texto, {"Datadafatura:", "TotalGeral-1entradas170,00"}, "fatura");
    f->FrameDestino->SetText("DEPOSITO");
    f->RGTipoRel->SetItemIndex(1);
    texto = Imprimir(*f, "EntradasRemte1-destino");
    // 92002 is a bonus without an invoice date. That it appears here shows that neither the
    // purchases-only choice of the first listing nor the invoice-date box of the second is still
    // in force.
    Conter(texto, {"0092002BB15/03/202677DEPOSITO30,00", "TotalGeral-1entradas30,00"}, "destino");
    // PORCA is the one item of 92002; the simplified listing keeps the entry's line and drops its
    // items.
    EXPECT_EQ(texto.find("PORCA"), std::string::npos) << "simplified: " << texto;
    ui::Free(f);
}

// Covers the detailed listing, the short one for a chosen product and a filter that matches
// nothing.
TEST_F(RelatoriosCompras, PorProduto) {
    Modelos({"EntradasProduto1", "EntradasProduto2"});
    auto* f = Abrir<TFormSEComprasProduto>("PorProduto1", "Entradas/Compras por Produto - Seleção");
    ASSERT_NE(f, nullptr);
    f->chkAgruparSecao->SetChecked(true);
    f->chkAgruparSecao->OnClick(f->chkAgruparSecao);
    f->chkAgruparFornecedor->SetChecked(true);
    // Grouping by section and by supplier exclude each other: the click on the second box has to
    // untick the first.
    f->chkAgruparFornecedor->OnClick(f->chkAgruparFornecedor);
    EXPECT_FALSE(f->chkAgruparSecao->Checked());
    // The numbers are month and day pairs, here 1 March to 31 March.
    Periodo(*f->frameFiltroDataIniFin, 3, 1, 3, 31);
    std::string texto = Imprimir(*f, "EntradasProduto1");
    // The unit cost 33.3333 prints as 33,33. VV-2 came in once at 70 and once at 30, so its total
    // reads 2 entries, 2 units, an average of 50,00 and 100,00 in all. Both entries share that
    // total although their senders differ. The grand total counts item lines, one of VV-1 and two
    // of VV-2.
    Conter(texto, {"Fornecedor:05102-BRASAFORNECEDORA", "VV-1-PARAFUSO(UN)", "0092001CP03/03/20261234BRASAFORNECEDORA333,33100,00",
                   "Totaldoproduto-2entradas250,00100,00", "TotalGeral-3itens200,00"},
           "por produto");
    EXPECT_EQ(texto.find("0092003"), std::string::npos) << texto;
    // The listed product, in short.
    f->FProdutos.push_back("VV-2");
    // The chosen products are held twice, as codes in FProdutos and as lines in the visible list.
    // The test fills both by hand to keep them in step.
    f->FrameProdutos->lbProdutos->Items().Add("VV-2");
    f->RGTipoRel->SetItemIndex(1);
    texto = Imprimir(*f, "EntradasProduto2");
    Conter(texto, {"VV-2PORCAUN2250,00100,00", "TotalGeral-1produtos100,00"}, "simplificado");
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;
    // A serial number no item has lists nothing.
    f->edNumeroSerie->SetText("S-1");
    texto = Imprimir(*f, "EntradasProduto2-serie");
    // The total counts "itens", the wording of the complete listing, where the short one counts
    // "produtos".
    Conter(texto, {"TotalGeral-0itens"}, "serie");
    ui::Free(f);
}

// The orientation outlives the print, unlike the report type that PorRemetente sees reset. The
// test follows it from the combo to the INI file.
TEST_F(RelatoriosCompras, PorPeriodoNaOrientacaoGuardada) {
    Modelos({"EntradasPeriodo1", "EntradasPeriodo2"});
    auto* f = Abrir<TFormSEComprasPeriodo>("PorPerodo1", "Entradas/Compras por período - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->PnOpcoes->Visible());
    f->chkAgruparControle->SetChecked(true);
    f->RGTipoRel->SetItemIndex(1);
    f->cbOrientacao->SetItemIndex(1);
    // Empty dates: every date.
    const std::string texto = Imprimir(*f, "EntradasPeriodo2");
    // 92001 was inserted without a control number and is grouped under 0, while the bonus has its
    // own group 44. The grand total is 170 + 30 = 200.
    Conter(texto, {"Controle:0", "0092001CP03/03/202602/03/2026123405102-BRASAFORNECEDORA170,00", "Controle:44",
                   "TotalControle:44-1entradas30,00", "TotalGeral-2entradas200,00"},
           "paisagem");
    // The default passed is 0, so a value that was never written fails the check instead of
    // passing by chance.
    EXPECT_EQ(GetIniFile().ReadInteger("TFormSEComprasPeriodo", "Orientacao", 0), 1);
    EXPECT_EQ(f->cbOrientacao->ItemIndex(), 1) << "kept for the next run";
    // Put back to 0, because the INI file is not part of the database cleanup and would hand the
    // landscape choice to later tests.
    GetIniFile().WriteInteger("TFormSEComprasPeriodo", "Orientacao", 0);
    ui::Free(f);
}

}  // namespace

namespace {

// The purchase order 92003 of BRASA (20/03) with one item; a period before
// it lists none.
TEST_F(RelatoriosCompras, PedidosDeCompra) {
    // The two templates live in different folders, so they are copied one folder at a time and
    // then imported together.
    CopiarModelos("business/purchases/Relatorios", {"PedCompra1"});
    CopiarModelos("business/reports/Relatorios", {"ListagemPedCompra1"});
    EXPECT_EQ(ImportarRelatoriosPasta(bd), 3);
    // SetUp leaves the order without an order date or items; both are added for this test. The
    // item's 600 differs on purpose from the order's 999, which shows in the listing which amount
    // comes from the header and which from the item.
    Executar(*bd, {"update COMPRAS set DATAPEDIDO = '2026-03-20' where NUMPEDIDO = 92003",
                   "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
                   "values (92003, 1, 'VV-2', 10, 'UN', 1, 60, 600)"});
    auto* f = Abrir<TFormSEPedCompra>("PedidodeCompra1", "Pedido de compra - Seleção");
    ASSERT_NE(f, nullptr);
    Periodo(*f->FramePeriodo, 3, 1, 3, 31);
    std::string texto = Imprimir(*f, "PedCompra1");
    Conter(texto, {"PEDIDODECOMPRA", "BRASAFORNECEDORA", "PORCA"}, "pedidos");
    // PARAFUSO is bought in entry 92001 but not in the order, so finding it would mean that an
    // entry was taken for an order.
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << "entries are no orders: " << texto;
    Periodo(*f->FramePeriodo, 3, 1, 3, 10);
    texto = Imprimir(*f, "PedCompra1-vazio");
    // This also guards against entries: 92001 came in on 03/03, inside the shorter period, and
    // contains PORCA too.
    EXPECT_EQ(texto.find("PORCA"), std::string::npos) << texto;
    ui::Free(f);

    // The listing: the pending orders of March with their items; a confirmed
    // situation lists none.
    auto* l = Abrir<TFormSEListagemPedCompra>("ListagemdePedidos1", "Pedidos de compra - Seleção");
    ASSERT_NE(l, nullptr);
    Periodo(*l->FramePeriodo, 3, 1, 3, 31);
    l->cbSituacao->SetItemIndex(1);
    texto = Imprimir(*l, "ListagemPedCompra1");
    Conter(texto, {"009200320/03/202620/03/202605102-BRASAFORNECEDORAPendente999,00", "VV-2PORCA10UN60,00600,00",
                   "TotalGeral-1pedidos999,00"},
           "listagem");
    // The listing above shows 92003 as Pendente, so asking for the confirmed situation must leave
    // a count of zero.
    l->cbSituacao->SetItemIndex(2);
    l->RGTipoRel->SetItemIndex(1);
    texto = Imprimir(*l, "ListagemPedCompra1-confirmados");
    Conter(texto, {"TotalGeral-0pedidos"}, "confirmados");
    ui::Free(l);
}

}  // namespace

namespace {

// VV-2 made a consumable (type 07): the two entries of March by product type.
TEST_F(RelatoriosCompras, PorTipoDeProduto) {
    Modelos({"EntradasTipoProd1"});
    Executar(*bd, {"update PRODUTOS set TIPO = 7 where CODIGO = 'VV-2'"});
    auto* f = Abrir<TFormSEEntradasTipoProd>("PorTipodeProduto1", "Entradas/Compras por tipo de produto - Seleção");
    ASSERT_NE(f, nullptr);
    Periodo(*f->FramePeriodo, 3, 1, 3, 31);
    std::string texto = Imprimir(*f, "EntradasTipoProd1");
    // After the unit come the number of entries, the quantity and the value: "13100,00" is 1
    // entry, 3 units and 100,00, and "22100,00" is 2 entries, 2 units and 70 + 30.
    Conter(texto, {"Tipodeproduto:00-Mercadoriapararevenda", "VV-1PARAFUSOUN13100,00", "Tipodeproduto:07-Materialdeusoeconsumo",
                   "VV-2PORCAUN22100,00", "TotalGeral-2produtos200,00"},
           "todos");
    // Positions in this list run one ahead of the type stored in the product: 8 selects type 7.
    f->cbTipoProduto->SetItemIndex(8);   // "Material de uso e consumo"
    f->cbTipoEntrada->SetItemIndex(10);  // "BB"
    texto = Imprimir(*f, "EntradasTipoProd1-bonificacao");
    Conter(texto, {"VV-2PORCAUN1130,00", "TotalGeral-1produtos30,00"}, "bonificacao");
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;
    // The product is not removed by this fixture's TearDown, so its type is set back here.
    Executar(*bd, {"update PRODUTOS set TIPO = 0 where CODIGO = 'VV-2'"});
    ui::Free(f);
}

}  // namespace

namespace {

// The sales of March by share; VV-2 of 91002 sold from batch L-77.
TEST_F(RelatoriosCompras, CurvaABCEFichaDeVacina) {
    Modelos({"ProdCurvaABC1", "FichaControleVacina1"});
    // The serial number S-1 is the link between the sale's item and batch L-77. An older S-1 row
    // is deleted first so that the insert does not meet a duplicate.
    Executar(*bd, {"delete from SERIACAO where CODIGO = 'VV-2' and NUMERO_SERIE = 'S-1'",
                   "insert into SERIACAO (CODIGO, NUMERO_SERIE, NUMERO_LOTE) values ('VV-2', 'S-1', 'L-77')",
                   "update ITVENDA set NUMERO_SERIE = 'S-1' where NUMERO = 91002 and ITEM = 1"});
    auto* a = Abrir<TFormSEProdCurvaABC>("CurvaABC2", "Curva ABC de Produtos - Seleção");
    ASSERT_NE(a, nullptr);
    Periodo(*a->frameFiltroDataIniFin1, 3, 1, 3, 31);
    // The columns after the name are quantity, value, share and running share, largest value
    // first. VV-2 has 250 / 450 = 55,56 %; VV-1 adds 200 / 450 = 44,44 % and brings the running
    // share to 100,00.
    Conter(Imprimir(*a, "ProdCurvaABC1"), {"AVV-2PORCA2,5250,0055,5655,56", "AVV-1PARAFUSO2200,0044,44100,00",
                                           "TotalGeral-2produtos450,00"},
           "curva abc");
    ui::Free(a);

    auto* v = Abrir<TFormFichaControleVacinaSelecao>("FichadeControledeVacina1", "Ficha de Controle de Vacinas - Seleção");
    ASSERT_NE(v, nullptr);
    Periodo(*v->FramePeriodo, 3, 1, 3, 31);
    v->FrameProduto->SetProduto("VV-2");
    // The batch list is filled on entering the field, from the product chosen just before; the
    // product has to be set first.
    v->cbPartidaEnter();
    ASSERT_EQ(v->cbPartida->Items().Count(), 1);
    EXPECT_EQ(v->cbPartida->Items()[0], "L-77");
    v->cbPartida->SetText("L-77");
    const std::string texto = Imprimir(*v, "FichaControleVacina1");
    // March sold 2,5 of VV-2, but 1,5 belongs to sale 91002, the one tied to the batch. The rest
    // must stay off the card.
    Conter(texto, {"VV-2-PORCA(UN)", "Partida:L-77", "09100220/03/2026ANTÔNIODEVEDOR1,5", "TotalGeral-1vendas1,5"}, "vacina");
    EXPECT_EQ(texto.find("091001"), std::string::npos) << texto;
    ui::Free(v);
    Executar(*bd, {"delete from SERIACAO where CODIGO = 'VV-2' and NUMERO_SERIE = 'S-1'"});
}

}  // namespace

#include "platform/ui/Grids.h"

namespace {

// The entries listed one by one: 92001 then 92002; a purchase order is none.
TEST_F(RelatoriosCompras, RomaneioDeEntradas) {
    Modelos({"RomaneioEntradas1"});
    auto* f = Abrir<TFormSERomaneioEntradas>("Romaneiodeentradas1", "Romaneio de entradas - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkMostrarQuantidade->Enabled());
    f->FramePedido->SetNumero(92002);
    f->btnAdicionarClick();
    f->FramePedido->SetNumero(92001);
    f->btnAdicionarClick();
    // Cells takes the column first and then the row, with the headings in row 0. The grid keeps
    // the order of adding: 92002 is row 1 and 92001 is row 2.
    EXPECT_EQ(f->grdPedidos->Cells(0, 1), "0092002");
    EXPECT_EQ(f->grdPedidos->Cells(4, 2), "170,00");
    f->FramePedido->SetNumero(92001);
    // Only the exception's type is checked; the text after it is shown if the check fails.
    EXPECT_THROW(f->btnAdicionarClick(), rtl::Exception) << "Pedido já está adicionado à lista";
    f->FramePedido->SetNumero(92003);
    EXPECT_THROW(f->btnAdicionarClick(), rtl::Exception) << "Entrada/compra não localizada";
    // Both refusals, the repeated entry and the purchase order, must leave the list as it was.
    ASSERT_EQ(f->Lista.Entradas().size(), 2u);
    // Row 1 is 92002, so removing it leaves 92001 as the one entry to print.
    f->grdPedidos->SetRow(1);
    f->btnRemoverClick();
    ASSERT_EQ(f->Lista.Entradas().size(), 1u);
    EXPECT_EQ(f->Lista.Entradas()[0].Numero, 92001);
    // In check mode without quantities, by entry.
    f->chkConferencia->SetChecked(true);
    f->chkConferenciaClick();
    EXPECT_TRUE(f->chkMostrarQuantidade->Enabled());
    f->chkMostrarQuantidade->SetChecked(false);
    f->chkAgruparPedido->SetChecked(true);
    std::string texto = Imprimir(*f, "RomaneioEntradas1");
    Conter(texto, {"Conferência", "Pedido:0092001-BRASAFORNECEDORA", "0092001VV-1PARAFUSOUN", "TotalGeral-2itens"}, "romaneio");
    EXPECT_EQ(texto.find("0092002"), std::string::npos) << texto;
    EXPECT_TRUE(f->chkConferencia->Checked()) << "kept for the user";
    // Printing empties the list but keeps the check-mode box, so the next print has to switch that
    // box off itself.
    EXPECT_TRUE(f->Lista.Entradas().empty());
    // The bonuses only, every entry.
    f->chkConferencia->SetChecked(false);
    f->chkConferenciaClick();
    f->cbTipoEntrada->SetItemIndex(10);
    // With an empty list the report takes entries by its filters instead, and the bonus type
    // leaves 92002 alone.
    texto = Imprimir(*f, "RomaneioEntradas1-bonificacao");
    Conter(texto, {"0092002VV-2PORCAUN1", "TotalGeral-1itens"}, "bonificacao");
    ui::Free(f);
}

}  // namespace

namespace {

// From 01/03: the two entries of March (5 units for 200) and the sales from
// March on (5.3 units for 530).
TEST_F(RelatoriosCompras, ResumoFisicoFinanceiro) {
    Modelos({"ResumoFisicoFin1"});
    auto* f = Abrir<TFormResumoFisicoFinanceiroSelecao>("ResumoFsicoFinanceiro1", "Resumo Físico/Financeiro - Seleção");
    ASSERT_NE(f, nullptr);
    f->edDataInicial->SetData(rtl::EncodeDate(2026, 3, 1));
    const std::string texto = Imprimir(*f, "ResumoFisicoFin1");
    // "5200,00" is 5 units (3 + 1 + 1) and 200,00. There is no end date, so sales after March
    // count as well: the 5,3 for 530,00 exceed March's 4,5 for 450,00 by 0,8 units and 80,00.
    Conter(texto, {"Apartirde01/03/2026", "Entradasdemercadorias5200,00", "Saídasporvendas5,3530,00"}, "resumo");
    ui::Free(f);
}

}  // namespace

namespace {

// At 50 % over the last entry's cost: VV-2 last came in 92002 at 30 (45),
// VV-1 in 92001 at 33.33 (50); with the listed 92001 only, VV-2 costs 70.
TEST_F(RelatoriosCompras, SugestaoDePreco) {
    Modelos({"SugestaoPreco1"});
    auto* f = Abrir<TFormSESugestaoPreco>("SugestodePreo1", "Sugestão de Preço");
    ASSERT_NE(f, nullptr);
    f->edMargemIdeal->SetText("50%");
    f->rgTipoCalculo->SetItemIndex(2);
    f->chkMostrarSemEstoque->SetChecked(true);
    std::string texto = Imprimir(*f, "SugestaoPreco1");
    // The columns are cost, current price, current margin and suggested price. For VV-2 the price
    // 100 over the cost 30 is a margin of 233,33 %, and 30 plus 50 % gives 45,00. The bonus sets
    // the cost because it came in after 92001.
    Conter(texto, {"Margemideal:50%sobreocustodaúltimaentrada", "VV-1PARAFUSO", "33,33100,00200,0050,00",
                   "VV-2PORCA", "30,00100,00233,3345,00", "TotalGeral-2produtos"},
           "ultima entrada");
    EXPECT_EQ(f->edMargemIdeal->Text(), "50%") << "kept for the user";
    EXPECT_EQ(f->rgTipoCalculo->ItemIndex(), 2);
    f->FramePedido->SetNumero(92001);
    f->btnAdicionarClick();
    f->FramePedido->SetNumero(92003);
    EXPECT_THROW(f->btnAdicionarClick(), rtl::Exception) << "Entrada/Compra não localizada";
    f->chkMostrarSemEstoque->SetChecked(true);
    texto = Imprimir(*f, "SugestaoPreco1-pedido");
    // With 92001 listed, the later bonus no longer counts: 100 over 70 is a margin of 42,86 %, and
    // 70 plus 50 % gives 105,00.
    Conter(texto, {"70,00100,0042,86105,00"}, "pedido");
    ui::Free(f);
}

}  // namespace

namespace {

// March sold 2 VV-1 (one came back) and 2.5 VV-2 in 31 days; a purchase on
// 01/04 for stock up to 31/05 (60 days) with no stock needs 60 × 2.5 / 31.
TEST_F(RelatoriosCompras, SugestaoDeCompra) {
    Modelos({"SugestaoCompra1"});
    auto* f = Abrir<TFormSESugestaoCompra>("Sugestodecompra1", "Sugestão de Compra - Seleção");
    ASSERT_NE(f, nullptr);
    // The stock date starts one month after the purchase date. The casts compare whole days and
    // drop any time of day.
    EXPECT_EQ(static_cast<int>(f->edDataEstoque->Data()), static_cast<int>(rtl::IncMonth(f->edDataCompra->Data(), 1)));
    EXPECT_FALSE(f->chkMultiplosFornecedores->Enabled());
    // No averaging period: its message and nothing runs.
    const size_t antes = spooler.trabalhos.size();
    EXPECT_THROW(f->VisualizaImprime(f->BtImprimir), rtl::Exception) << "Informe a data inicial para média";
    EXPECT_EQ(spooler.trabalhos.size(), antes);
    f->chkAgruparFornecedor->SetChecked(true);
    f->AgruparCheckBoxClick(f->chkAgruparFornecedor);
    EXPECT_TRUE(f->chkMultiplosFornecedores->Enabled());
    f->chkMultiplosFornecedores->SetChecked(true);
    f->chkAgruparSecao->SetChecked(true);
    f->AgruparCheckBoxClick(f->chkAgruparSecao);
    EXPECT_FALSE(f->chkAgruparFornecedor->Checked());
    // The box for several suppliers depends on grouping by supplier. Once the section grouping
    // unticks that one, the dependent box must be cleared with it.
    EXPECT_FALSE(f->chkMultiplosFornecedores->Checked());
    f->edDataCompra->SetData(rtl::EncodeDate(2026, 4, 1));
    f->edDataEstoque->SetData(rtl::EncodeDate(2026, 5, 31));
    Periodo(*f->FramePeriodoMediaVendas, 3, 1, 3, 31);
    f->chkAbaterDevolucoes->SetChecked(true);
    f->FProdutos = {"VV-1", "VV-2"};
    f->FrameProdutos->lbProdutos->Items().Add("VV-1");
    f->FrameProdutos->lbProdutos->Items().Add("VV-2");
    const std::string texto = Imprimir(*f, "SugestaoCompra1");
    // With the returned unit taken off, VV-1 sold 1, a daily average of 1 / 31 = 0,032; VV-2 sold
    // 2,5, which gives 2,5 / 31 = 0,081. Over the 60 days that comes to about 1,94 and 4,84 units.
    Conter(texto, {"Seção:00058-FERRAGENS", "VV-1PARAFUSO10,032", "VV-2PORCA2,50,081", "TotalGeral-2produtos"}, "sugestao");
    EXPECT_TRUE(LerConfiguracaoBool("relatorios.sugestao_compra.agrupar_secao", false, false)) << "stored";
    EXPECT_TRUE(f->chkAgruparSecao->Checked()) << "read back";
    // The two boxes ticked for the print were stored as settings. They are set back to 0 so that
    // later windows do not open with them on.
    GravarConfiguracao("relatorios.sugestao_compra.agrupar_secao", TipoConfigBooleano, rtl::Variant(0));
    GravarConfiguracao("relatorios.sugestao_compra.abater_devolucoes", TipoConfigBooleano, rtl::Variant(0));
    ui::Free(f);
}

}  // namespace
