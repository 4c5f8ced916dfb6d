// The sales reports by seller, payment term, supplier and section and the
// items sold above the product's commission, opened from the menu over the
// sales of March 2026 of two sellers (and one of April), with a return.
#include "business/reports/UnitSEVendasFunc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "business/reports/RelatoriosTeste.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/filtroSecao.h"
#include "business/reports/RelatoriosVendas.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"
#include "platform/rtl/testing/DatasDigitadas.h"
#include "platform/ui/testing/Digitar.h"

using namespace quarv;
using quarv::teste::Executar;


namespace {

using RelatoriosVendedor = teste::TTesteRelatoriosVendas;

// Each row of the table sets the report kind, the returns box and the end of the period, prints,
// and searches the text. The expected strings carry no blanks, so printed columns run together:
// 09100105/03/2026ANTÔNIODEVEDOR300,000,00300,00 is sale 091001, its date, the customer, 300,00,
// 0,00 returned and 300,00 net. The other tests write their texts the same way.
TEST_F(RelatoriosVendedor, PorVendedorQuatroTiposEDevolucoes) {
    Modelos({"VendasFunc1", "VendasFunc3", "VendasFunc4"});
    auto* f = PeloMenu<TFormSEVendasFunc>("PorFuncionrio1", "Vendas por vendedor - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbRelatorio->Text(), "Completo");
    EXPECT_FALSE(f->chkAbaterDevolucoes->Checked());
    // The March sales add up to 300,00 + 150,00 = 450,00, and the return of 100,00 leaves 350,00.
    // Sale 091003 is dated 02/04/2026, so it stays out until the period runs into April. There it
    // adds 80,00, which gives the first seller 380,00 over 2 sales and the report 530,00 over 3.
    struct Caso {
        int tipo;
        bool abater;
        int mesFinal, diaFinal;
        std::vector<const char*> tem, naoTem;
        const char* amostra;
    } const casos[] = {
        {0, false, 3, 31, {"Vendedor:05201-ANAVENDEDORA", "09100105/03/2026ANTÔNIODEVEDOR300,000,00300,00",
                           "Totaldovendedor-1vendas", "TotalGeral-2vendas450,000,00450,00"}, {"091003"}, "VendasFunc1"},
        {0, true, 3, 31, {"300,00100,00200,00", "TotalGeral-2vendas450,00100,00350,00"}, {}, "VendasFunc1-devolucoes"},
        {1, false, 3, 31, {"05201-ANAVENDEDORA-1vendas300,000,00300,00", "05202-BETOVENDEDOR-1vendas150,00"},
         {"091001"}, "VendasFunc1-simplificado"},
        {2, false, 4, 30, {"Vendedor:05201-ANAVENDEDORA", "03/20261300,00", "04/2026180,00", "Totaldovendedor2380,00",
                           "TotalGeral3530,00"}, {}, "VendasFunc4"},
        {3, false, 4, 30, {"05201-ANAVENDEDORA2380,000,00380,00", "05202-BETOVENDEDOR1150,00"}, {}, "VendasFunc3"},
    };
    for (const Caso& c : casos) {
        // The index picks the layout: 0 complete, 1 simplified, 2 by month, 3 one total for each
        // seller. The sample name in the row follows that choice.
        f->cbRelatorio->SetItemIndex(c.tipo);
        f->chkAbaterDevolucoes->SetChecked(c.abater);
        // The dates are set again in each pass, so no case rests on what the run before left in
        // the frame.
        Periodo(*f->FramePeriodo, 3, 1, c.mesFinal, c.diaFinal);
        const std::string texto = Imprimir(*f, c.amostra);
        // The whole text goes into the failure message, because a missing string alone does not
        // show what was printed in its place.
        for (const char* t : c.tem) EXPECT_NE(texto.find(t), std::string::npos) << c.amostra << ": " << t << "\n" << texto;
        for (const char* t : c.naoTem) EXPECT_EQ(texto.find(t), std::string::npos) << c.amostra << ": " << t;
        // The return's box is remembered for the Windows user.
        EXPECT_EQ(GetIniFile().ReadBool("FormSEVendasFunc", "AbaterDevolucoes", !c.abater), c.abater);
        // The box keeps its state after the run as well. The read before this passes !c.abater as
        // its default, so a key that was never written returns the wrong value and fails instead
        // of passing by chance.
        EXPECT_EQ(f->chkAbaterDevolucoes->Checked(), c.abater);
    }
    // One seller; the note column's key is created with its default.
    f->FrameVendedor->SetCodigo(5202);
    // With 5202 as the seller, the March sale of 5201 must drop out although its date lies in the
    // period.
    Periodo(*f->FramePeriodo, 3, 1, 3, 31);
    const std::string texto = Imprimir(*f, "VendasFunc1-vendedor");
    EXPECT_EQ(texto.find("ANAVENDEDORA"), std::string::npos) << texto;
    // The report has run six times by now, so a count of 1 shows both that the key was created and
    // that later runs added no second row.
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from CONFIGURACAO where NOME = 'relatorios.vendas_vendedor.exibir_nf'"),
              "1");
    // An item outside the list.
    f->cbRelatorio->SetItemIndex(-1);
    // Index -1 means no item is selected. The method is called directly, not through the printing
    // helper, so that the exception reaches the macro.
    EXPECT_THROW(f->VisualizaImprime(f->BtImprimir), rtl::Exception);
    ui::Free(f);
}

// Three reports over the same sales, each form opened from its own menu item and freed before the
// next is opened. The templates of all three are named up front.
TEST_F(RelatoriosVendedor, PrazoFornecedorESecao) {
    Modelos({"VendasFuncPrazo1", "VendasFornec1", "VendasSecao1"});
    auto* p = PeloMenu<TFormSEVendasFuncPrazo>("PorFuncionrioPrazo1", "Vendas por vendedor/prazo - Seleção");
    ASSERT_NE(p, nullptr);
    Periodo(*p->FramePeriodo, 3, 1, 3, 31);
    // One sale is on term 091 with 300,00 and one on term 092 with 150,00. In the total,
    // "2prazos2450,00" reads as 2 terms, 2 sales and 450,00.
    Conter(Imprimir(*p, "VendasFuncPrazo1"),
           {"Vendedor:05201-ANAVENDEDORA", "091-AVISTA1300,00", "092-30DIAS1150,00", "TotalGeral-2prazos2450,00"},
           "prazo");
    ui::Free(p);

    auto* fo = PeloMenu<TFormSEVendasFornec>("PorFornecedor2", "Vendas por fornecedor - Seleção");
    ASSERT_NE(fo, nullptr);
    Periodo(*fo->FramePeriodo, 3, 1, 3, 31);
    // Both products belong to supplier 5102, so the filter keeps all the March items: 2 units of
    // VV-1 for 200,00 and 2,5 of VV-2 for 250,00, together 4,5 units and 450,00.
    fo->FrameFornecedor->SetCodigo(5102);
    Conter(Imprimir(*fo, "VendasFornec1"),
           {"Fornecedor:05102-BRASAFORNECEDORA", "VV-1PARAFUSOUN2200,00", "VV-2PORCAUN2,5250,00",
            "TotalGeral-2itens4,5450,00"}, "fornecedor");
    ui::Free(fo);

    auto* s = PeloMenu<TFormSEVendasSecao>("PorSeo1", "Vendas por Seção - Seleção");
    ASSERT_NE(s, nullptr);
    // Empty dates: every sale.
    s->frameFiltroSecao->SetSecao(58);
    // Without dates the April sale counts too. Its 0,8 of VV-1 for 80,00 raises that product from
    // 2 to 2,8 units and from 200,00 to 280,00, and the total from 4,5 to 5,3 units and 530,00.
    Conter(Imprimir(*s, "VendasSecao1"), {"Seção:00058-FERRAGENS", "VV-1PARAFUSOUN2,8280,00", "TotalGeral-2itens5,3530,00"},
           "secao");
    ui::Free(s);
}

// The layout of the items whose commission exceeds the product's: the cash
// sale's item at 5 % over 3 %; the term sale's 4 % equals its term
// commission; the title with the period only when both dates are given.
TEST_F(RelatoriosVendedor, AcimaDaComissao) {
    auto* f = PeloMenu<TFormSEVendasAcimaComissao>("AcimadaComisso1", "Vendas Acima da Comissão");
    ASSERT_NE(f, nullptr);
    Periodo(*f->FramePeriodo, 3, 1, 3, 31);
    // This report is read through Visualizar and the test names no template for it, unlike the
    // tests that call Modelos first.
    std::string texto = Visualizar(*f, "VendasAcimaComissao");
    // The item's text reads as sale 091001, its date, item 001, product VV-1, quantity 2, unit
    // price 100,00, total 200,00 and the rate of 5%.
    Conter(texto, {"VendasAcimadaComissão-01/03/2026a31/03/2026", "09100105/03/2026001VV-1PARAFUSO2100,00200,005%",
                   "TotalGeral2200,00"}, "acima");
    // VV-2 is sold in both March sales, so its absence shows that items are judged one by one and
    // not by the sale they belong to.
    EXPECT_EQ(texto.find("PORCA"), std::string::npos) << texto;
    // DataMinimaFiltro stands for a start that was not given. With it the title drops the period,
    // although the end date is a real one.
    EXPECT_EQ(TituloVendasAcimaComissao(DataMinimaFiltro, rtl::EncodeDate(2026, 3, 31)), "Vendas Acima da Comissão");
    // An open end is not dropped in the same way: with a real start, DataMaximaFiltro is written
    // out as 31/12/9999.
    EXPECT_EQ(TituloVendasAcimaComissao(rtl::EncodeDate(2026, 3, 1), DataMaximaFiltro),
              "Vendas Acima da Comissão - 01/03/2026 a 31/12/9999");
    // A date that cannot be read: its message, nothing shown.
    f->FramePeriodo->edDataINI->SetText("32/01/2026");
    // The message is registered before the click because the dialog comes up while Click is still
    // running. The answer mrOk is given with it.
    dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk, ui::mtError);
    f->BtVisualizar->Click();
    ui::Free(f);
}

}  // namespace

#include "business/products/filtroProdutos.h"
#include "business/reports/UnitSEVendasProduto.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCliente.h"
#include "framework/filtroFuncionarios.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// Sales by product, complete and simplified, with the filters of a table of
// cases (the lists are bound values: a list of one product or one seller);
// by period with the instalments.
TEST_F(RelatoriosVendedor, PorProdutoEPorPeriodo) {
    // The three templates cover both kinds of the product report (VendasProduto3 complete,
    // VendasProduto4 simplified) and the report by period, which uses one template for its two
    // kinds.
    Modelos({"VendasProduto3", "VendasProduto4", "VendasPeriodo1"});
    // Sale 91002 is given exactly two instalments of 75,00, which add up to its 150,00. The delete
    // comes first so that instalments already there neither collide with the new numbers nor
    // appear in the report.
    Executar(*bd, {"delete from RECEBER where NUMFATURA = 91002",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, NUMFATURA, SITUACAO) values "
                   "('91002-1', 5101, '2026-03-20', '2026-04-20', 75, 91002, 0)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, NUMFATURA, SITUACAO) values "
                   "('91002-2', 5101, '2026-03-20', '2026-05-20', 75, 91002, 0)"});
    auto* f = PeloMenu<TFormSEVendasProduto>("PorProduto2", "Vendas por produto - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkMostrarProdutos->Checked());
    // No sale type is chosen at first. The cases use the same -1 to take cash and term sales
    // together, and 0 for cash sales.
    EXPECT_EQ(f->RGTipoVenda->ItemIndex(), -1);
    f->RGTipoRel->SetItemIndex(1);
    // The handler is called explicitly after the index is set from code, so the check of the
    // serial number field does not depend on the setter raising the event.
    f->RGTipoRelClick();
    EXPECT_FALSE(f->edNumeroSerie->Enabled());
    // Here no handler is called by hand: SetChecked alone has to be enough for the second grouping
    // to switch off the first.
    f->chkAgruparSecao->SetChecked(true);
    f->chkAgruparCliente->SetChecked(true);
    EXPECT_FALSE(f->chkAgruparSecao->Checked()) << "one grouping at a time";
    // An empty produto and a vendedor of 0 add no filter. With returns taken off, sale 091001
    // keeps 2 - 1 = 1 unit of VV-1 and 100,00, and the total falls from 4,5 to 3,5 units and from
    // 450,00 to 350,00. Cash sales alone give 2 + 1 = 3 units and 300,00, so the quantity 1,5 of
    // the term sale must not appear.
    struct Caso {
        int tipoRel, tipoVenda;
        const char* produto;
        int vendedor;
        bool abater, agruparSecao, servicos;
        std::vector<const char*> tem, naoTem;
        const char* amostra;
    } const casos[] = {
        {0, -1, "", 0, false, true, true, {"Seção:00058-FERRAGENS", "VV-1-PARAFUSO(UN)", "09100105/03/2026ANTÔNIODEVEDOR2200,00",
                                      "Totaldoproduto-1vendas2200,00", "TotalGeral4,5450,00"}, {"091003"}, "VendasProduto3"},
        {0, -1, "", 0, true, false, true, {"09100105/03/2026ANTÔNIODEVEDOR1100,00", "TotalGeral3,5350,00"}, {}, "VendasProduto3-devolucoes"},
        {1, 0, "", 0, false, false, true, {"VV-1PARAFUSOUN12200,00", "VV-2PORCAUN11100,00", "TotalGeral-2produtos3300,00"},
         {"1,5"}, "VendasProduto4-a-vista"},
        {1, -1, "VV-2", 5202, false, false, true, {"VV-2PORCAUN11,5150,00"}, {"PARAFUSO"}, "VendasProduto4-listas"},
    };
    // All the choices are set in each pass, including those equal to the previous row, so a row
    // can be moved or removed without changing the others.
    for (const Caso& c : casos) {
        f->RGTipoRel->SetItemIndex(c.tipoRel);
        f->RGTipoVenda->SetItemIndex(c.tipoVenda);
        f->chkAbaterDevolucoes->SetChecked(c.abater);
        f->chkAgruparSecao->SetChecked(c.agruparSecao);
        f->chkMostrarServicos->SetChecked(c.servicos);
        Periodo(*f->FramePeriodo, 3, 1, 3, 31);
        // The first character decides: an empty string starts with its terminator, and nothing is
        // added.
        if (*c.produto) {
            // The code goes into FProdutos and into the visible list by hand, because the test
            // bypasses the form's own way of adding a product. The two must stay in step.
            f->FProdutos.push_back(c.produto);
            f->FrameProdutos->lbProdutos->Items().Add(c.produto);
        }
        if (c.vendedor) {
            // A seller is added the way a user would do it: the code goes into the inner frame,
            // then Adicionar puts it on the list.
            f->FrameVendedores->frameFuncionario->SetCodigo(c.vendedor);
            f->FrameVendedores->Adicionar();
        }
        const std::string texto = Imprimir(*f, c.amostra);
        for (const char* t : c.tem) EXPECT_NE(texto.find(t), std::string::npos) << c.amostra << ": " << t << "\n" << texto;
        for (const char* t : c.naoTem) EXPECT_EQ(texto.find(t), std::string::npos) << c.amostra << ": " << t;
        // Emptying matters to the order of the cases too: a product or seller left over would
        // filter the next run as well.
        EXPECT_TRUE(f->FProdutos.empty() && f->FVendedores.empty()) << "the lists are emptied after a run";
    }
    ui::Free(f);

    auto* p = PeloMenu<TFormSEVendasPeriodo>("PorPerodo2", "Vendas por período - Seleção");
    ASSERT_NE(p, nullptr);
    Periodo(*p->FramePeriodo, 3, 1, 3, 31);
    // The instalments print under their sale: document 91002-1, due on 20/04/2026, with 75,00.
    p->chkMostrarParcelamento->SetChecked(true);
    p->chkAbaterDevolucoes->SetChecked(true);
    // For sale 091001 the four amounts are 0,00, then 300,00 sold, 100,00 returned and 200,00 net.
    // The total repeats the pattern with 450,00 - 100,00 = 350,00.
    Conter(Imprimir(*p, "VendasPeriodo1"),
           {"Data:05/03/2026", "091001ANTÔNIODEVEDORAVISTA0,00300,00100,00200,00", "Parcela91002-120/04/202675,00",
            "TotalGeral-2vendas0,00450,00100,00350,00"}, "periodo");
    // The period is given again before the second run, as in the loops over cases, and the
    // simplified kind is then chosen on the same form.
    Periodo(*p->FramePeriodo, 3, 1, 3, 31);
    p->RGTipoRel->SetItemIndex(1);
    const std::string texto = Imprimir(*p, "VendasPeriodo1-simplificado");
    Conter(texto, {"Totalde05/03/2026-1vendas0,00300,00", "TotalGeral-2vendas"}, "periodo simplificado");
    // The simplified kind prints one total for the day, "1vendas" for 05/03/2026, so the number of
    // the sale itself must be gone.
    EXPECT_EQ(texto.find("091001"), std::string::npos) << texto;
    ui::Free(p);
}

}  // namespace

#include "business/reports/UnitSEComissao.h"

namespace {

// Commissions: ANA's cash sale earns 5 % (15,00) on the sale; BETO's term
// sale (4 %) earns on its receipt of 77,00 with 2,00 of interest and the
// collector's 7,70: 2,69 on the principal of 67,30; the collector 5202
// earns those 7,70 (10 %).
class RelatoriosComissao : public teste::TTesteRelatoriosVendas {
protected:
    void SetUp() override {
        // The base set-up has to run first: the updates below act on sales 91001 and 91002, and an
        // update that finds no row changes nothing and raises no error.
        TTesteRelatoriosVendas::SetUp();
        // The rates agree with the amounts: 5 % of 300,00 is 15,00 and 4 % of 150,00 is 6,00. On
        // the receipt, 77,00 - 2,00 of interest - 7,70 for the collector leaves 67,30, and 4 % of
        // that is 2,692, printed as 2,69. The referral on sale 91001 is 1 % of 300,00, or 3,00.
        Executar(*bd, {"delete from VENDA_INDICACAO where NUMERO = 91001",
                       "delete from RECEBER where NUMFATURA between 91001 and 91009",
                       "update VENDAS set PCOMISSAO = 5, VCOMISSAO = 15 where NUMERO = 91001",
                       "update VENDAS set PCOMISSAO = 4, VCOMISSAO = 6 where NUMERO = 91002",
                       "update PARAMETROS set VALOR_BASE_COMISSAO_REC = 1 where EMPRESA = 1",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, NUMFATURA, SITUACAO) values "
                       "('91002-1', 5101, '2026-03-20', '2026-03-25', 75, 91002, 0)",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, JUROREC, FORMA_PAGAMENTO, CONTA, "
                       "COBRADOR, PERC_COMISSAO, VALOR_COMISSAO) values ('91002-1', 1, '2026-03-28', 77, 2, 1, 99999, "
                       "5202, 10, 7.70)",
                       "insert into VENDA_INDICACAO (NUMERO, PESSOA, COMISSAO, VALOR_COMISSAO) values (91001, 5101, 1, 3)"});
    }
    void TearDown() override {
        // The test's own rows go before the base clears the sales, receipts ahead of the
        // receivable they pay. The MOVCONTAS rows are chosen by type alone, so the delete takes
        // those of any document.
        Executar(*bd, {"delete from MOVCONTAS where TIPOLANCTO = 'RC'", "delete from RECEBIMENTOS where NUMDOC = '91002-1'",
                       "delete from RECEBER where NUMFATURA between 91001 and 91009",
                       "delete from VENDA_INDICACAO where NUMERO = 91001"});
        TTesteRelatoriosVendas::TearDown();
    }
};

// The first half checks how the kind of report enables, clears and renames controls. The second
// prints kinds 0, 1, 2, 4 and 5, then checks page breaks and the title. Kind 3, the services, is
// exercised through its rules on the controls and is not printed.
TEST_F(RelatoriosComissao, SeisTiposDeComissao) {
    Modelos({"ComissaoVenda1", "ComissaoRecbto1", "ComissaoServico1", "ComissaoIndicacao1"});
    auto* f = PeloMenu<TFormSEComissao>("Comisso1", "Comissão - Seleção");
    ASSERT_NE(f, nullptr);
    // The value comes from VALOR_BASE_COMISSAO_REC, which the set-up wrote to PARAMETROS before
    // the form was opened.
    EXPECT_EQ(f->FValorBaseComissaoRec, 1);
    // The kinds' rules: the receipt kind has no sale type, the services
    // enable the team and the order grouping (cleared when leaving them).
    f->cbTipoRelatorio->SetItemIndex(3);
    f->cbTipoRelatorioChange();
    EXPECT_TRUE(f->FrameEquipe->Enabled());
    // The box is checked while the services kind allows it, so that the change to kind 1 has
    // something to clear.
    f->chkAgruparPedido->SetChecked(true);
    f->cbTipoRelatorio->SetItemIndex(1);
    f->cbTipoRelatorioChange();
    EXPECT_FALSE(f->chkAgruparPedido->Checked());
    EXPECT_FALSE(f->RGTipoVenda->Enabled());
    EXPECT_EQ(f->FrameFuncionario->Caption(), "Funcionário");
    // Kind 5 reuses the same employee frame and changes its caption, so one filter serves for
    // employee and collector.
    f->cbTipoRelatorio->SetItemIndex(5);
    f->cbTipoRelatorioChange();
    EXPECT_EQ(f->FrameFuncionario->Caption(), "Cobrador");
    // Checking the box must by itself enable the field with the lower limit of the commission
    // range; no handler is called here.
    f->chkFiltrarComissao->SetChecked(true);
    EXPECT_TRUE(f->edComIni->Enabled());

    // Kind 0 totals 300,00 + 150,00 = 450,00 and 15,00 + 6,00 = 21,00. The mixed kind 2 takes the
    // cash sale whole and the term sale by its receipt: 300,00 + 67,30 = 367,30 and 15,00 + 2,69 =
    // 17,69, so receipt 91002-1 appears but sale 0091002 does not. Kind 5 ends in 10%, the due
    // date 25/03/2026 and 3, the days up to the receipt on the 28th.
    struct Caso {
        int tipo;
        bool percentual;
        std::vector<const char*> tem, naoTem;
        const char* amostra;
    } const casos[] = {
        {0, true, {"Funcionário:05201-ANAVENDEDORA", "009100105/03/2026ANTÔNIODEVEDOR300,0015,005%",
                   "TotalGeral-2itens450,0021,00"}, {}, "ComissaoVenda1"},
        {1, false, {"Funcionário:05202-BETOVENDEDOR", "91002-128/03/2026ANTÔNIODEVEDOR67,302,69"}, {"ANAVENDEDORA"},
         "ComissaoRecbto1"},
        {2, false, {"ComissãodeVendas-Mista-01/03/2026a31/03/2026", "009100105/03/2026ANTÔNIODEVEDORAVista300,0015,00",
                    "91002-128/03/2026ANTÔNIODEVEDORRecebto.67,302,69", "TotalGeral367,3017,69Ítens:2"}, {"0091002"},
         "ComissaoVendaMista"},
        {4, false, {"Indicador:05101-ANTÔNIODEVEDOR", "009100105/03/2026ANTÔNIODEVEDOR300,003,00"}, {}, "ComissaoIndicacao1"},
        {5, true, {"Comissão-01/03/2026a31/03/2026", "Cobrador:05202-BETOVENDEDOR",
                   "91002-128/03/2026ANTÔNIODEVEDOR77,007,7010%25/03/20263"}, {}, "ComissaoCobranca"},
    };
    for (const Caso& c : casos) {
        f->cbTipoRelatorio->SetItemIndex(c.tipo);
        // The handler is called by hand after each new index, since the enabled controls and the
        // caption depend on the kind.
        f->cbTipoRelatorioChange();
        f->chkPercentual->SetChecked(c.percentual);
        // The range filter was left checked by the rules above. It is cleared here so that the
        // limits do not drop lines from the cases.
        f->chkFiltrarComissao->SetChecked(false);
        Periodo(*f->FramePeriodo, 3, 1, 3, 31);
        // Kinds 2 and 5 are read through Visualizar; the test names no template for them. The
        // other kinds go through Imprimir.
        const std::string texto = c.tipo == 2 || c.tipo == 5 ? Visualizar(*f, c.amostra) : Imprimir(*f, c.amostra);
        for (const char* t : c.tem) EXPECT_NE(texto.find(t), std::string::npos) << c.amostra << ": " << t << "\n" << texto;
        for (const char* t : c.naoTem) EXPECT_EQ(texto.find(t), std::string::npos) << c.amostra << ": " << t;
        // The percentage box is kept in the database for every station.
        EXPECT_EQ(f->chkPercentual->Checked(), c.percentual) << c.amostra;
    }
    // "Cada funcionário em uma nova página": ANA and BETO each on a page of
    // their own, in the layout (no grand total then) and in the template.
    for (int tipo : {2, 0}) {
        f->cbTipoRelatorio->SetItemIndex(tipo);
        f->cbTipoRelatorioChange();
        // The box has to be checked in each pass, because a run clears it again, as the end of the
        // loop verifies.
        f->chkQuebrarPagina->SetChecked(true);
        Periodo(*f->FramePeriodo, 3, 1, 3, 31);
        const std::string amostra = tipo == 2 ? "ComissaoVendaMista-paginas" : "ComissaoVenda1-paginas";
        // The loop covers both ways of producing a report: kind 2 through Visualizar, kind 0
        // through Imprimir.
        if (tipo == 2) Visualizar(*f, amostra);
        else Imprimir(*f, amostra);
        // The pages are those of the run just made, so this has to come before any other report is
        // produced.
        const std::vector<std::string> paginas = PaginasDoUltimo();
        // An assertion that stops the test, because the lines below index pages 0 and 1 and would
        // read past the end of a shorter vector.
        ASSERT_EQ(paginas.size(), 2u) << amostra;
        EXPECT_NE(paginas[0].find("ANAVENDEDORA"), std::string::npos) << paginas[0];
        // Checking the first page for the second seller as well shows that the break falls between
        // the two, not merely that there are two pages.
        EXPECT_EQ(paginas[0].find("BETOVENDEDOR"), std::string::npos) << paginas[0];
        EXPECT_NE(paginas[1].find("BETOVENDEDOR"), std::string::npos) << paginas[1];
        if (tipo == 2) {
            EXPECT_EQ(paginas[1].find("TotalGeral"), std::string::npos) << paginas[1];
        }
        EXPECT_FALSE(f->chkQuebrarPagina->Checked()) << "cleared by the new selection";
    }
    // The end date of 0 counts as not given, so the title leaves the period out although a start
    // is passed. The sale type "P" is recognised with its trailing blanks and becomes "A Prazo",
    // and the limits 2.5 and 10 print as "2,5% a 10%".
    EXPECT_EQ(TituloComissao("Comissão", rtl::EncodeDate(2026, 3, 1), 0, "P  ", true, 2.5, 10),
              "Comissão - A Prazo - 2,5% a 10%");
    ui::Free(f);
}

// A report's period typed key by key or pasted is the days it names, as the
// report prints them ("2/10/2027 a 31/12/2027" printed "Período: 21/02/0027
// a 31/12/2027"); a date that is none is refused naming the field.
TEST_F(RelatoriosComissao, APeriodTypedOrPastedIsTheDaysItNames) {
    // Each sample date goes into the start field typed and pasted, and the period printed in the
    // title has to be the day meant. Afterwards the dates that must be refused are tried one by
    // one.
    Modelos({"ComissaoVenda1"});
    auto* f = PeloMenu<TFormSEComissao>("Comisso1", "Comissão - Seleção");
    ASSERT_NE(f, nullptr);
    // The mixed kind is used because its title carries the period.
    f->cbTipoRelatorio->SetItemIndex(2);
    f->cbTipoRelatorioChange();
    // A sale inside every period typed (they all end on 31/12/2028).
    const std::string dataVenda = teste::Valor(*bd, "select cast(DATA as varchar(10)) from VENDAS where NUMERO = 91001");
    // The old date was read just before this, because after the update it could no longer be
    // recovered from the table.
    Executar(*bd, {"update VENDAS set DATA = '2028-06-01' where NUMERO = 91001"});
    // Its destructor puts the old date back on whatever way the test body is left, also when an
    // exception or a fatal assertion cuts it short. It keeps a reference to the database, which
    // belongs to the fixture and so outlives this local object.
    struct TVolta {
        db::TIBDatabase& bd;
        std::string data;
        ~TVolta() { Executar(bd, {"update VENDAS set DATA = '" + data + "' where NUMERO = 91001"}); }
    } volta{*bd, dataVenda};
    // Both ways of entering text run over the whole list of samples.
    for (const bool colado : {false, true})
        for (const rtl::teste::TDataExemplar& c : rtl::teste::DatasExemplares()) {
            // The trace names the sample and the way it was entered, since all the passes share
            // the same expectations.
            SCOPED_TRACE(std::string(c.Texto) + (colado ? " colado" : " digitado"));
            ui::teste::Digitar(f->FramePeriodo->edDataINI, c.Texto, colado);
            // The end date is entered in the opposite way to the start, so each run mixes typing
            // and pasting. Its two-digit year 28 has to be read as 2028.
            ui::teste::Digitar(f->FramePeriodo->edDataFIN, "31/12/28", !colado);
            const std::string texto = Visualizar(*f, "ComissaoVendaMista");
            // The expected text is built from the sample's year, month and day and never from the
            // text typed. A sample meaning 2 October 2027 must give 02/10/2027a31/12/2028, without
            // blanks like the report's text.
            const std::string periodo = rtl::FormatDateTime("dd/mm/yyyy", rtl::EncodeDate(c.Ano, c.Mes, c.Dia)) +
                                        "a31/12/2028";
            EXPECT_NE(texto.find(periodo), std::string::npos) << periodo << "\n" << texto;
        }
    for (const char* recusada : rtl::teste::DatasRecusadas) {
        SCOPED_TRACE(recusada);
        // The end field still holds the valid date of the last run, so the message has to come
        // from the start field.
        ui::teste::Digitar(f->FramePeriodo->edDataINI, recusada, false);
        // One message is expected for each refused date, registered before the click that raises
        // it.
        dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk, ui::mtError);
        f->BtVisualizar->Click();
    }
}

// Commissions in cents, as the sellers and executors are paid. The sale's
// report of generated commissions of four decimals (half cents among them)
// against each sale's commission to the cent as its payable takes it
// (rounded, halves away from zero, or cut with "comissao.lancar_comissao_
// por_valor"), a sale with a payable by the payable's value; the receipt
// report's seller and the executors of the sale's service items against
// each receipt's part computed here: the principal received, the item's
// part of it (its total over the items' total) to the cent, then the rate,
// to the cent.
TEST_F(RelatoriosComissao, ComissoesEmCentavosComoSePagam) {
    // The expected values are worked out in whole numbers, cents or ten-thousandths, so that no
    // binary fraction can disturb a half cent. The first part prints five sales with the
    // commission rounded and then cut. The second prints two receipts of a sixth sale, with and
    // without the executors of its service items.
    Modelos({"ComissaoVenda1", "ComissaoRecbto1"});
    using I = long long;
    // The point goes before a digit when a multiple of three digits remains: 123456 splits into
    // "1234" and 56, the point falls before the 2, and the result is "1.234,56". Cents below 10
    // get a zero, so 5 gives "0,05". Amounts must not be negative.
    auto reais = [](I c) {   // cents as the reports print them, "1.234,56"
        std::string i = std::to_string(c / 100), r;
        for (size_t k = 0; k < i.size(); ++k) {
            if (k > 0 && (i.size() - k) % 3 == 0) r += '.';
            r += i[k];
        }
        const int f = static_cast<int>(c % 100);
        return r + (f < 10 ? ",0" : ",") + std::to_string(f);
    };
    // The fraction is padded on the left: 150049 with four places leaves 49, which becomes "0049"
    // and gives "15.0049". Two and four are the numbers of places it handles.
    auto decimal = [](I n, int casas) {   // n units of 10^-casas as SQL reads it
        std::string f = std::to_string(n % (casas == 4 ? 10000 : 100));
        return std::to_string(n / (casas == 4 ? 10000 : 100)) + "." + std::string(casas - f.size(), '0') + f;
    };
    // Adding half the divisor before an integer division rounds: 150050 ten-thousandths over 100
    // give (300100 + 100) / 200 = 1501 cents, while 150049 give 1500.
    auto arredondar = [](I n, I d) { return (2 * n + d) / (2 * d); };   // n / d to the unit, halves up (n, d > 0)
    // Seller 5203 has no sale in the fixture, so his totals consist of what this test inserts. The
    // leftovers go first, and "update or insert" lets a repeated run find the person already
    // there. The PARAMETROS update comes before the form is opened, where the box for executed
    // services has to be enabled.
    Executar(*bd, {"delete from RECEBIMENTOS where NUMDOC starting with '91009-'", "delete from PAGAR where ID = 91008",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5203, 'CAIO VENDEDOR') matching "
                   "(CODIGO)",
                   "update or insert into FUNCIONARIOS (CODIGO, VENDEDOR) values (5203, 'S') matching (CODIGO)",
                   "update PARAMETROS set TIPO_COMISSAO_SERVICOS = 1 where EMPRESA = 1"});
    // Five sales of CAIO: random totals and commissions of four decimals
    // ending in 50, 49, 51, 00 and 99 ten-thousandths; the last has its
    // payable, written to the cent when the sale was saved, on the 1st to the
    // 5th of March.
    std::mt19937 g(185);
    // The generator has a fixed seed, so each run works on the same five sales. Rounding takes the
    // endings 50, 51 and 99 up to the next cent and 49 down, and 0 is exact; cutting drops them
    // all.
    const int caudas[] = {50, 49, 51, 0, 99};
    // The two amounts are in different units: a commission of 10050 is 1,0050, while a subtotal of
    // 10050 is 100,50.
    struct TVenda {
        int numero;
        I subtotal, comissao;   // cents; ten-thousandths
    };
    std::vector<TVenda> vendas;
    for (int k = 0; k < 5; ++k) {
        // The total lies between 10,01 and 9.010,00. The commission has 1,00 to 500,99 in whole
        // cents, moved up two places to make room for the ending. Braces evaluate their parts from
        // left to right, so the total takes its random number before the commission; swapping the
        // fields would change the data.
        const TVenda v{91004 + k, 1001 + static_cast<I>(g() % 900000), (100 + static_cast<I>(g() % 50000)) * 100 +
                                                                          caudas[k]};
        vendas.push_back(v);
        const std::string vcom = decimal(v.comissao, 4);
        // Sales 91004 to 91008 fall on 1 to 5 March, the day being 1 + k behind a fixed zero,
        // which holds while it has one digit. The rate is computed by the database from the
        // commission and the total, so the two columns agree.
        Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO, TIPOCOM, "
                       "PCOMISSAO, VCOMISSAO) values (" + std::to_string(v.numero) + ", 'V', '2026-03-0" +
                       std::to_string(1 + k) + "', 5101, 5203, " + std::to_string(v.subtotal) + " / 100.00, 91, 'V', " +
                       "100.0 * " + vcom + " / (" + std::to_string(v.subtotal) + " / 100.00), " + vcom + ")"});
    }
    // The last sale ends in 99 ten-thousandths, so its payable is rounded up. A commission of
    // 1,0099 would give a payable of 1,01.
    const I pagavel = arredondar(vendas[4].comissao, 100);
    // The payable is inserted before the sale is pointed at it.
    Executar(*bd, {"insert into PAGAR (ID, EMPRESA, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, FORNECEDOR, "
                   "VALOR) values (91008, 1, 'COM0091008', '2026-03-10', '2026-03-10', '2026-03-10', 5203, " +
                   decimal(pagavel, 2) + ")",
                   "update VENDAS set COMISSAO_PAGAR_ID = 91008 where NUMERO = 91008"});
    auto* f = PeloMenu<TFormSEComissao>("Comisso1", "Comissão - Seleção");
    ASSERT_NE(f, nullptr);
    // Without this box the second half of the test could not ask for the executors, so the test
    // stops here if it is disabled.
    ASSERT_TRUE(f->chkExecucaoServico->Enabled());
    // The form stays open through both passes, so a change of the setting between them has to take
    // effect at the next print.
    for (const bool cortar : {false, true}) {
        SCOPED_TRACE(cortar ? "cortada" : "arredondada");
        Executar(*bd, {std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                   "('comissao.lancar_comissao_por_valor', 1, '") +
                       (cortar ? "1" : "0") + "') matching (NOME)"});
        f->cbTipoRelatorio->SetItemIndex(0);
        f->cbTipoRelatorioChange();
        f->chkPercentual->SetChecked(false);
        // These five days hold the five sales and nothing else of seller 5203.
        Periodo(*f->FramePeriodo, 3, 1, 3, 5);
        const std::string texto = Imprimir(*f, cortar ? "ComissaoVenda1-cortada" : "ComissaoVenda1-centavos");
        I bases = 0, comissoes = 0;
        for (const TVenda& v : vendas) {
            // The payable wins over the setting: sale 91008 shows the payable's rounded value also
            // in the pass that cuts, where its own commission would lose a cent. For the others,
            // 1,0050 becomes 1,01 when rounded and 1,00 when cut.
            const I c = v.numero == 91008 ? pagavel : cortar ? v.comissao / 100 : arredondar(v.comissao, 100);
            bases += v.subtotal;
            comissoes += c;
            // For sale 91004 the text starts with 0091004, then 01/03/2026, the customer, the
            // total and the commission. The day comes from the number: 1 + 91004 - 91004 = 1.
            const std::string linha = "00" + std::to_string(v.numero) + "0" + std::to_string(1 + v.numero - 91004) +
                                      "/03/2026ANTÔNIODEVEDOR" + reais(v.subtotal) + reais(c);
            EXPECT_NE(texto.find(linha), std::string::npos) << linha << "\n" << texto;
        }
        // The total is the sum of the commissions already brought to the cent, so it matches what
        // the lines above it add up to. Rounding the sum of the four-decimal values could differ
        // by some cents.
        const std::string total = "Total-5itens" + reais(bases) + reais(comissoes);
        EXPECT_NE(texto.find(total), std::string::npos) << total << "\n" << texto;
    }
    // A term sale of CAIO at 3,333 % with two service items carried out by
    // ANA (7,5 %) and BETO (4,125 %), and two receipts of it, the second with
    // interest.
    Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO, TIPOCOM, PCOMISSAO, "
                   "VCOMISSAO) values (91009, 'V', '2026-03-12', 5101, 5203, 200.01, 92, 'V', 3.333, 6.6663)",
                   "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
                   "values (91009, 1, 'VV-1', 1, 'UN', 1, 123.45, 123.45)",
                   "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
                   "values (91009, 2, 'VV-2', 1, 'UN', 1, 76.56, 76.56)",
                   "insert into ITVENDA_COMISSAO (NUMERO, ITEM, FUNCIONARIO, TIPO, COMISSAO) values (91009, 1, 5201, 0, 7.5)",
                   "insert into ITVENDA_COMISSAO (NUMERO, ITEM, FUNCIONARIO, TIPO, COMISSAO) values (91009, 2, 5202, 0, 4.125)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, NUMFATURA, SITUACAO) values "
                   "('91009-1', 5101, '2026-03-12', '2026-03-20', 100.01, 91009, 0)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, NUMFATURA, SITUACAO) values "
                   "('91009-2', 5101, '2026-03-12', '2026-04-20', 100.00, 91009, 0)",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, JUROREC, FORMA_PAGAMENTO, CONTA) values "
                   "('91009-1', 1, '2026-03-21', 100.01, 0, 1, 99999)",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, JUROREC, FORMA_PAGAMENTO, CONTA) values "
                   "('91009-2', 1, '2026-03-22', 38.48, 1.11, 1, 99999)"});
    // The principal is what was received less the interest: 100,01 - 0 for the first receipt and
    // 38,48 - 1,11 = 37,37 for the second.
    struct TRecebimento {
        const char* doc;
        const char* data;
        I principal;   // cents
    } const recebimentos[] = {{"91009-1", "21/03/2026", 10001}, {"91009-2", "22/03/2026", 3737}};
    // The rates 3,333 %, 7,5 % and 4,125 % are held as 33330, 75000 and 41250. The two items,
    // 123,45 and 76,56, add up to the 200,01 of the sale. For the executors the product code is
    // part of the expected text; the seller's line has none.
    struct TComissionado {
        const char* nome;
        I item, taxa;   // the item's total in cents (0: the seller, on the whole); the rate in 1/10,000 %
        const char* produto;
    } const comissionados[] = {{"CAIOVENDEDOR", 0, 33330, ""}, {"ANAVENDEDORA", 12345, 75000, "-VV-1"},
                               {"BETOVENDEDOR", 7656, 41250, "-VV-2"}};
    // The run with the executors comes first and the one without them second, on the same form, so
    // the second also shows that the box really takes their lines away.
    for (const bool execucao : {true, false}) {
        SCOPED_TRACE(execucao ? "com execução de serviço" : "só venda");
        f->cbTipoRelatorio->SetItemIndex(1);
        f->cbTipoRelatorioChange();
        f->chkPercentual->SetChecked(false);
        f->chkVenda->SetChecked(true);
        f->chkExecucaoServico->SetChecked(execucao);
        // The period takes in the two receipts of 21 and 22 March and leaves out the fixture's
        // receipt of 28 March.
        Periodo(*f->FramePeriodo, 3, 21, 3, 22);
        const std::string texto = Imprimir(*f, execucao ? "ComissaoRecbto1-execucao" : "ComissaoRecbto1-venda");
        for (const TComissionado& c : comissionados) {
            I bases = 0, comissoes = 0;
            for (const TRecebimento& r : recebimentos) {
                // An executor's base is the item's part of the principal. For the first receipt
                // 10001 * 12345 / 20001 is 6172,8 and rounds to 61,73, and the other item gets
                // 38,28; together they make the 100,01 received.
                const I base = c.item == 0 ? r.principal : arredondar(r.principal * c.item, 12345 + 7656);
                // A rate in ten-thousandths of a per cent needs a divisor of 10000 * 100. On 61,73
                // at 7,5 % this gives 6173 * 75000 / 1000000 = 462,975, so 4,63; the seller's
                // 3,333 % of 100,01 gives 3,33. The base is rounded before the rate is applied,
                // and the other order can end on a different cent.
                const I comissao = arredondar(base * c.taxa, 1000000);
                bases += base;
                comissoes += comissao;
                const std::string linha =
                    std::string(r.doc) + r.data + "ANTÔNIODEVEDOR" + c.produto + reais(base) + reais(comissao);
                // The two sides are compared as truth values, so the same statement demands the
                // line where it belongs and forbids it where it does not: the seller's in both
                // runs, the executors' when their box is checked.
                EXPECT_EQ(texto.find(linha) != std::string::npos, execucao || c.item == 0) << linha << "\n" << texto;
            }
            // For the seller the bases are 100,01 + 37,37 = 137,38 and the commissions 3,33 + 1,25
            // = 4,58.
            const std::string total = "Total-2itens" + reais(bases) + reais(comissoes);
            if (c.item == 0 || execucao) {
                EXPECT_NE(texto.find(total), std::string::npos) << total << "\n" << texto;
            }
        }
    }
    ui::Free(f);
    // Receipts go before receivables, items before sales, and sale 91008 before the payable it
    // points at. The setting and the parameter go back as well, so later tests do not inherit the
    // cutting or the service commissions.
    Executar(*bd, {"delete from RECEBIMENTOS where NUMDOC starting with '91009-'",
                   "delete from RECEBER where NUMFATURA = 91009", "delete from ITVENDA where NUMERO = 91009",
                   "delete from VENDAS where NUMERO between 91004 and 91009", "delete from PAGAR where ID = 91008",
                   "delete from CONFIGURACAO where NOME = 'comissao.lancar_comissao_por_valor'",
                   "update PARAMETROS set TIPO_COMISSAO_SERVICOS = 0 where EMPRESA = 1"});
}

}  // namespace

#include "business/reports/UnitSEVendasCliente.h"
#include "framework/EdicaoNumero.h"
#include "platform/ui/StdCtrls.h"

namespace {

// By customer with a note list (a note number 0 or repeated is refused and
// nothing is added), by city for the sellers listed, and the discounts.
TEST_F(RelatoriosVendedor, PorClienteCidadeEDescontos) {
    Modelos({"VendasCliente1", "VendasCidade1", "DescontosPeriodo1"});
    // Note 555 is tied to sale 91001, whose subtotal becomes 330,00 with 30,00 off. The net stays
    // at 300,00, so totals of the other reports in this test still hold.
    Executar(*bd, {"delete from VENDAS_NOTASFISCAIS where NUMERO between 91001 and 91009",
                   "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9311",
                   "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, DATAEMISSAO, TIPO) values "
                   "(9311, 555, 0, '2026-03-05', 'S')",
                   "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (91001, 9311)",
                   "update VENDAS set VDESCONTO = 30, PDESCONTO = 9.091, SUBTOTAL = 330 where NUMERO = 91001"});
    auto* c = PeloMenu<TFormSEVendasCliente>("PorCliente1", "Vendas por cliente - Seleção");
    ASSERT_NE(c, nullptr);
    // The field is filled in each pass because a successful addition empties it. The number 0 is
    // refused, the first 555 goes in, and the second finds one entry in the list and is refused as
    // repeated.
    for (int64_t n : {int64_t(0), int64_t(555), int64_t(555)}) {
        c->edNumeroNF->SetValor(n);
        if (n == 0) {
            EXPECT_THROW(c->btnAddNFClick(), rtl::Exception) << "Informe o número da nota fiscal a adicionar";
        } else if (c->lbNotas->Items().Count() == 1) {
            EXPECT_THROW(c->btnAddNFClick(), rtl::Exception) << "Número já adicionado na lista";
        } else {
            c->btnAddNFClick();
            EXPECT_TRUE(c->edNumeroNF->Vazio());
        }
    }
    // One entry after three attempts shows that the refusals left the list as it was.
    EXPECT_EQ(c->lbNotas->Items().Count(), 1);
    c->chkAgruparNF->SetChecked(true);
    Conter(Imprimir(*c, "VendasCliente1-nota"), {"Cliente:05101-ANTÔNIODEVEDOR", "NF:000555", "09100105/03/2026"},
           "cliente com nota");
    EXPECT_EQ(c->lbNotas->Items().Count(), 0) << "the list is emptied after a run";
    // Every sale of the customer (empty dates).
    c->FrameCliente->SetCodigo(5101);
    // With the list empty and no dates, the customer's three sales appear: 300,00 + 150,00 + 80,00
    // = 530,00. The first counts by its net value, not by the subtotal of 330,00.
    Conter(Imprimir(*c, "VendasCliente1"), {"TotalGeral-3vendas530,00"}, "cliente");
    ui::Free(c);

    auto* d = PeloMenu<TFormSEVendasCidade>("PorCidade1", "Vendas por cidade - Seleção");
    ASSERT_NE(d, nullptr);
    // As in the product report, a seller's code filters nothing until Adicionar has put it on the
    // list.
    d->FrameListaVendedor->frameFuncionario->SetCodigo(5202);
    d->FrameListaVendedor->Adicionar();
    const std::string cidade = Imprimir(*d, "VendasCidade1");
    Conter(cidade, {"Cidade:", "091002", "TotalGeral-1vendas150,00"}, "cidade");
    // The first sale belongs to seller 5201, who is not on the list, so the total is the 150,00 of
    // the other seller.
    EXPECT_EQ(cidade.find("091001"), std::string::npos) << cidade;
    ui::Free(d);

    auto* e = PeloMenu<TFormSEDescontosPeriodo>("DescontosporPerodo1", "Descontos por Período - Seleção");
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->chkMediaGeral->Enabled());
    // The overall average can be chosen from kind 1 on, so the kind is set and its handler called
    // before the box is checked.
    e->RGTipoRel->SetItemIndex(1);
    e->RGTipoRelClick();
    e->chkMediaGeral->SetChecked(true);
    Periodo(*e->FramePeriodo, 3, 1, 3, 31);
    // The average is the discount over the gross value: 30,00 / 330,00 = 9,09 %.
    Conter(Imprimir(*e, "DescontosPeriodo1"), {"TotalGeral-1vendas330,0030,00300,00", "Descontomédio:9,09%"},
           "descontos");
    ui::Free(e);
}

}  // namespace

#include "business/reports/UnitSEOrdServ.h"

namespace {

// Service orders and quotations by period and by product: sale 91002 turned
// into a service order and 91003 into a quotation.
TEST_F(RelatoriosVendedor, OrdensDeServicoEOrcamentos) {
    Modelos({"OrdemServPeriodo1", "OrdemServProduto1", "OrcamentosPeriodo1", "OrcamentosProduto1", "OrcamentosProduto2"});
    // Changing the type moves a sale from one report to another without new rows: 'S' makes a
    // service order and 'O' a quotation. Each report below then finds exactly one document.
    Executar(*bd, {"update VENDAS set TIPO = 'S' where NUMERO = 91002", "update VENDAS set TIPO = 'O' where NUMERO = 91003"});
    auto* os = PeloMenu<TFormSEOrdServ>("OrdensdeServio1", "Ordens de serviço por período - Seleção");
    ASSERT_NE(os, nullptr);
    // On this form the two groupings exclude each other, so checking the customer has to clear the
    // seller.
    os->chkAgruparVendedor->SetChecked(true);
    os->chkAgruparCliente->SetChecked(true);
    EXPECT_FALSE(os->chkAgruparVendedor->Checked());
    Conter(Imprimir(*os, "OrdemServPeriodo1"), {"Cliente:05101-ANTÔNIODEVEDOR", "09100220/03/2026", "TotalGeral-1documentos150,00"},
           "os periodo");
    ui::Free(os);
    auto* op = PeloMenu<TFormSEOrdServProd>("PorProduto6", "Ordens de serviço por produto - Seleção");
    ASSERT_NE(op, nullptr);
    // Sale 91002 has 1,5 units of VV-2 for 150,00; "1,5150,00" is those two columns side by side.
    Conter(Imprimir(*op, "OrdemServProduto1"), {"VV-2-PORCA(UN)", "09100220/03/2026ANTÔNIODEVEDOR1,5150,00", "TotalGeral1,5150,00"},
           "os produto");
    ui::Free(op);
    auto* o = PeloMenu<TFormSEOrcamentos>("PorPerodo6", "Orçamentos - Seleção");
    ASSERT_NE(o, nullptr);
    // Unlike the service orders, quotations accept both groupings at once, and the expected
    // heading names the seller and the customer together.
    o->chkAgruparVendedor->SetChecked(true);
    o->chkAgruparCliente->SetChecked(true);
    Conter(Imprimir(*o, "OrcamentosPeriodo1"), {"Vendedor:05201-ANAVENDEDORACliente:05101-ANTÔNIODEVEDOR", "09100302/04/2026",
                                                "TotalGeral-1documentos80,00"}, "orcamento periodo");
    ui::Free(o);
    auto* q = PeloMenu<TFormSEOrcamentosProduto>("PorProduto9", "Orçamentos por produto - Seleção");
    ASSERT_NE(q, nullptr);
    q->rgTipoRelatorio->SetItemIndex(1);
    q->chkAgruparSecao->SetChecked(true);
    // Quotation 91003 holds 0,8 of VV-1 for 80,00, so the product and the total show the same two
    // values.
    Conter(Imprimir(*q, "OrcamentosProduto2"), {"Seção:00058-FERRAGENS", "VV-1PARAFUSOUN10,880,00", "TotalGeral0,880,00"},
           "orcamento produto");
    ui::Free(q);
}

}  // namespace

#include "business/reports/UnitSEProdComissao.h"
#include "framework/filtroProduto.h"

namespace {

// The products' commissions in a range of codes (compared as text) and of
// percentages; the discount steps, the product named on its first step.
TEST_F(RelatoriosVendedor, ComissaoEDescontosDeProdutos) {
    // VV-1 gets two steps, 2 % from 10 units and 5 % from 50, and VV-2 one of 7,5 % from 100. The
    // old steps are removed first, as they would print between these.
    Executar(*bd, {"delete from DESCONTOS where PRODUTO starting with 'VV-'",
                   "insert into DESCONTOS (PRODUTO, QUANT, PDESCONTO) values ('VV-1', 10, 2)",
                   "insert into DESCONTOS (PRODUTO, QUANT, PDESCONTO) values ('VV-1', 50, 5)",
                   "insert into DESCONTOS (PRODUTO, QUANT, PDESCONTO) values ('VV-2', 100, 7.5)"});
    auto* c = PeloMenu<TFormSEProdComissao>("Comissodeprodutos1", "Comissão de Produtos");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->edComFIN->Text(), "100");
    c->FrameProdutoIni->SetProduto("VV-1");
    c->FrameProdutoFin->SetProduto("VV-2");
    std::string texto = Visualizar(*c, "ProdComissao");
    // Both products show 3% for cash and 4% for term sales, so a range of percentages alone cannot
    // tell them apart.
    Conter(texto, {"ComissãodeProdutos", "VV-1PARAFUSO3%4%", "VV-2PORCA3%4%"}, "comissao");
    // The range now starts at VV-2. This start, and not the percentages, removes PARAFUSO from the
    // second run.
    c->FrameProdutoIni->SetProduto("VV-2");
    // At 3,5 the cash commission of 3 % falls below the range and the term commission of 4 % stays
    // inside; one of the two is enough for the product to be listed.
    c->edComINI->SetText("3,5");
    texto = Visualizar(*c, "ProdComissao-faixa");
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;
    EXPECT_NE(texto.find("VV-2PORCA"), std::string::npos) << "its term commission of 4 % lies in 3,5..100\n" << texto;
    ui::Free(c);

    auto* d = PeloMenu<TFormSEProdDesconto>("ProdutoscomDesconto1", "Produtos com Desconto - Seleção");
    ASSERT_NE(d, nullptr);
    d->frameFiltroSecao->SetSecao(58);
    texto = Visualizar(*d, "ProdDesconto");
    Conter(texto, {"ProdutoscomDesconto", "VV-1PARAFUSO102%505%", "VV-2PORCA1007,5%"}, "desconto");
    // VV-1 has two steps in the report, so a single occurrence of its name shows that the second
    // step leaves it blank.
    EXPECT_EQ(teste::Ocorrencias(texto, "PARAFUSO"), 1) << texto;
    ui::Free(d);
}

}  // namespace

#include "business/reports/UnitSEVendasFuncProd.h"
#include "framework/filtroDataHoraIniFin.h"

namespace {

// By seller and product: the groupings' rules, the returns taken off, the
// two choices kept in the database.
TEST_F(RelatoriosVendedor, PorVendedorEProduto) {
    Modelos({"VendasFuncProd1"});
    auto* f = PeloMenu<TFormSEVendasFuncProd>("PorFuncionrioProduto1", "Vendas por vendedor/produto - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkMostrarComissao->Checked());
    // A summary form is available only while its grouping is on, and no grouping is checked at the
    // start.
    EXPECT_FALSE(f->chkSimplificadoColecao->Enabled());
    f->chkAgruparColecao->SetChecked(true);
    f->chkSimplificadoColecao->SetChecked(true);
    // Changing the grouping has to undo the one before completely: its box, and its summary box,
    // which is both cleared and disabled.
    f->chkAgruparCidade->SetChecked(true);
    EXPECT_FALSE(f->chkAgruparColecao->Checked());
    EXPECT_FALSE(f->chkSimplificadoColecao->Enabled());
    EXPECT_FALSE(f->chkSimplificadoColecao->Checked());
    f->chkAgruparCidade->SetChecked(false);
    // The handler receives the box that changed, as it would from a click, and the report is then
    // printed without any grouping.
    f->chkAgruparClick(f->chkAgruparCidade);
    f->chkAbaterDevolucoes->SetChecked(true);
    // The period frame of this form holds times as well as dates, and the test fills it through
    // its own setters.
    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
    f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    // The return takes one unit and 100,00 from VV-1, which had 2 for 200,00. Seller 5201 is left
    // with 1 + 1 = 2 units and 200,00; the other seller's 1,5 for 150,00 brings the total to 3,5
    // and 350,00.
    Conter(Imprimir(*f, "VendasFuncProd1"), {"Vendedor:05201-ANAVENDEDORA", "VV-1PARAFUSOUN1100,00", "VV-2PORCAUN1100,00",
                                             "Totaldovendedor2200,00", "TotalGeral3,5350,00"}, "vendedor produto");
    EXPECT_TRUE(f->chkAbaterDevolucoes->Checked()) << "kept in the database";
    ui::Free(f);
}

}  // namespace

#include "business/reports/UnitSETransfProduto.h"

namespace {

// Transfers by product: goods sent out and sent to be sold apart; by
// supplier in summary form.
TEST_F(RelatoriosVendedor, TransferenciasPorProduto) {
    Modelos({"Transferencia2"});
    // One transfer of each type, with different products: 'S' takes 3 of VV-1 for 300,00 and 'R' 2
    // of VV-2 for 200,00. The product printed thus tells which type the report selected.
    Executar(*bd, {"delete from TRANSFERENCIA where NUMERO between 91001 and 91009",
                   "insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA, PESSOA) values (91001, 'S', '2026-03-03', 5101)",
                   "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) values "
                   "(91001, 1, 'VV-1', 3, 'UN', 1, 300)",
                   "insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA, PESSOA) values (91002, 'R', '2026-03-04', 5101)",
                   "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) values "
                   "(91002, 1, 'VV-2', 2, 'UN', 1, 200)"});
    auto* f = PeloMenu<TFormSETransfProduto>("PorProduto8", "Transferências por Produto - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkSimplificadoFornecedor->Enabled());
    std::string texto = Imprimir(*f, "Transferencia2");
    // The first run leaves the type at its initial choice, the goods sent out: 3 units and 300,00.
    Conter(texto, {"Saídas", "VV-1-PARAFUSO", "09100103/03/2026ANTÔNIODEVEDOR3300,00", "TotalGeral3300,00"}, "saidas");
    EXPECT_EQ(texto.find("PORCA"), std::string::npos) << texto;
    f->cbTipo->SetItemIndex(1);
    f->chkAgruparFornecedor->SetChecked(true);
    // The handler runs before the summary box is checked, since that box was disabled as long as
    // the supplier grouping was off.
    f->chkAgruparClick(f->chkAgruparFornecedor);
    f->chkSimplificadoFornecedor->SetChecked(true);
    texto = Imprimir(*f, "Transferencia2-remessas-fornecedor");
    // In summary form the supplier's total stands alone, 2 units and 200,00, without the transfers
    // behind it.
    Conter(texto, {"Remessasavender", "TotalFornecedor:05102-BRASAFORNECEDORA2200,00"}, "remessas");
    EXPECT_EQ(texto.find("091002"), std::string::npos) << "summary form: " << texto;
    Executar(*bd, {"delete from TRANSFERENCIA where NUMERO between 91001 and 91009"});
    ui::Free(f);
}

}  // namespace

#include "business/reports/UnitSEProdNaoVendidos.h"
#include "platform/ui/Spin.h"

namespace {

// The start of the last N days, months or years; from 29 February into a
// year without it the year counts from 28 February.
TEST(IntervaloNaoVendidos, InicioDoIntervalo) {
    // Days are simply subtracted: 31 March less 30 is 1 March. Months and years go back and then
    // start on the following day: 31/03/2026 less one month is 28/02, so the start is 01/03/2026,
    // and 20/05/2026 less two years gives 21/05/2024. The 0.75 is a time of day, 18:00.
    struct {
        rtl::TDateTime final;
        int n, tipo;
        rtl::TDateTime esperado;
    } const casos[] = {
        {rtl::EncodeDate(2026, 3, 31), 30, 0, rtl::EncodeDate(2026, 3, 1)},
        {rtl::EncodeDate(2026, 3, 31), 1, 1, rtl::EncodeDate(2026, 3, 1)},
        {rtl::EncodeDate(2028, 2, 29), 1, 2, rtl::EncodeDate(2027, 3, 1)},
        {rtl::EncodeDate(2028, 2, 29), 4, 2, rtl::EncodeDate(2024, 3, 1)},
        {rtl::EncodeDate(2026, 5, 20) + 0.75, 2, 2, rtl::EncodeDate(2024, 5, 21)},
    };
    // The conversion to int drops the time of day, so a start that carries 18:00 still equals its
    // day.
    for (const auto& c : casos) EXPECT_EQ(static_cast<int>(InicioIntervalo(c.final, c.n, c.tipo)), c.esperado);
}

// Products not sold in March (the lent TempoAtras gives the time since the
// last sale) and the sales in no lot.
TEST_F(RelatoriosVendedor, NaoVendidosESemLote) {
    Modelos({"VendasProduto2", "VendasSemLote1"});
    // VV-3 is created without a sale, and sale 91002 is put into lot 91, so each of the two
    // reports has one case to list and one to leave out.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, PVISTA, FORNECEDOR_CUSTO) values "
                   "('VV-3', 'ARRUELA', 58, 'UN', 1, 1, 5102) matching (CODIGO)",
                   "update PRODUTOS set SITUACAO = 'A' where CODIGO starting with 'VV-'",
                   "delete from LOTE_VENDA where VENDA = 91002",
                   "update or insert into LOTES (NUMERO, DATASAIDA) values (91, '2026-03-21') matching (NUMERO)",
                   "insert into LOTE_VENDA (LOTE, VENDA) values (91, 91002)"});
    auto* f = PeloMenu<TFSEProdNaoVendidos>("NoVendidos1", "Produtos Não Vendidos - Seleção");
    ASSERT_NE(f, nullptr);
    f->rgSelecaoPeriodo->SetItemIndex(0);
    f->rgSelecaoPeriodoClick();
    f->frameFiltroSecao->SetSecao(58);
    // VV-3 gets no stock in this test, so products without stock are asked for as well.
    f->chkMostrarSemEstoque->SetChecked(true);
    Periodo(*f->frameFiltroDataIniFin, 3, 1, 3, 31);
    std::string texto = Imprimir(*f, "VendasProduto2");
    Conter(texto, {"VV-3ARRUELA", "TotalGeral:1produtos"}, "nao vendidos");
    // PARAFUSO was sold on 5 March, inside the period.
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;
    // The last years, remembered for the next time: enough of them to reach
    // back to the fixture's sales of 2026 from the year of the run.
    const int anos = std::max(3, rtl::YearOf(rtl::Date()) - 2026 + 1);
    f->rgSelecaoPeriodo->SetItemIndex(1);
    f->rgSelecaoPeriodoClick();
    // A run in 2030 asks for 2030 - 2026 + 1 = 5 years. Up to 2028 the minimum of 3 applies, so
    // the sales of the fixture stay within reach whenever the test runs.
    f->edIntervalo->SetValue(anos);
    f->cbTipoIntervalo->SetItemIndex(2);
    // The section and the stock box are set again for the second run, which therefore does not
    // depend on what the first left.
    f->frameFiltroSecao->SetSecao(58);
    f->chkMostrarSemEstoque->SetChecked(true);
    texto = Imprimir(*f, "VendasProduto2-anos");
    Conter(texto, {"VV-3ARRUELA", "TotalGeral:1produtos"}, "ultimos anos");
    EXPECT_EQ(f->rgSelecaoPeriodo->ItemIndex(), 1);
    EXPECT_EQ(f->edIntervalo->Value(), anos);
    ui::Free(f);

    auto* s = PeloMenu<TFSEVendasSemLote>("VendassemLote1", "Vendas sem Lote - Seleção");
    ASSERT_NE(s, nullptr);
    Periodo(*s->FramePeriodo, 3, 1, 3, 31);
    texto = Imprimir(*s, "VendasSemLote1");
    // Sale 91002 is in a lot, so the total shows 1 sale with 300,00.
    Conter(texto, {"091001", "TotalGeral-1vendas300,00"}, "sem lote");
    EXPECT_EQ(texto.find("091002"), std::string::npos) << texto;
    // The link between sale and lot is removed before the lot itself.
    Executar(*bd, {"delete from LOTE_VENDA where VENDA = 91002", "delete from LOTES where NUMERO = 91"});
    ui::Free(s);
}

}  // namespace

namespace {

// Both reports run over the same March items, 4,5 units for 450,00: the first with product lines
// under supplier and customer, the second in summary form by section.
TEST_F(RelatoriosVendedor, PorFornecedorSecaoECliente) {
    Modelos({"VendasFornecCli1", "VendasFornecCli2", "VendasFornecSecCli1", "VendasFornecSecCli2"});
    auto* f = PeloMenu<TFormSEVendasFornecCli>("PorFornecedorCliente1", "Vendas por fornecedor/cliente - Seleção");
    ASSERT_NE(f, nullptr);
    Periodo(*f->FramePeriodo, 3, 1, 3, 31);
    Conter(Imprimir(*f, "VendasFornecCli1"), {"Fornecedor:05102-BRASAFORNECEDORA", "Cliente:05101-ANTÔNIODEVEDOR",
                                              "VV-2PORCAUN2,5250,00", "TotalGeral4,5450,00"}, "fornecedor cliente");
    ui::Free(f);
    auto* s = PeloMenu<TFormSEVendasFornecSecaoCli>("PorFornecedorClienteSeo1", "Vendas por fornecedor/seção/cliente - seleção");
    ASSERT_NE(s, nullptr);
    Periodo(*s->FramePeriodo, 3, 1, 3, 31);
    // Index 1 selects the summary, which uses the second template. The totals stay the same, but
    // no product name may be left in it.
    s->rgTipoRel->SetItemIndex(1);
    const std::string texto = Imprimir(*s, "VendasFornecSecCli2");
    Conter(texto, {"TotalSeção:00058-FERRAGENS4,5450,00", "TotalGeral4,5450,00"}, "fornecedor secao cliente");
    EXPECT_EQ(texto.find("PORCA"), std::string::npos) << texto;
    ui::Free(s);
}

}  // namespace

namespace {

// Goods on approval (sale 91002 made a conditional one) and quotations by
// supplier, section and customer (91003 made a quotation).
TEST_F(RelatoriosVendedor, CondicionaisEOrcamentosPorFornecedor) {
    Modelos({"CondicionaisPeriodo1", "CondicionaisProduto1", "OrcamentosFSC1", "OrcamentosFSC2"});
    // Sale 91002 becomes a conditional one and 91003 a quotation, so the reports each find one
    // document and their totals are those of that sale.
    Executar(*bd, {"update VENDAS set TIPO = 'C' where NUMERO = 91002", "update VENDAS set TIPO = 'O' where NUMERO = 91003"});
    auto* c = PeloMenu<TFormCondicionaisPeriodoSelecao>("PorPerodo7", "Condicionais por Período - Seleção");
    ASSERT_NE(c, nullptr);
    Conter(Imprimir(*c, "CondicionaisPeriodo1"), {"09100220/03/2026", "TotalGeral-1documentos150,00"}, "condicionais");
    ui::Free(c);
    auto* p = PeloMenu<TFormCondicionaisProdutoSelecao>("PorProduto10", "Condicionais por produto - Seleção");
    ASSERT_NE(p, nullptr);
    Conter(Imprimir(*p, "CondicionaisProduto1"), {"VV-2-PORCA(UN)", "TotalGeral1,5150,00"}, "condicionais produto");
    ui::Free(p);
    auto* o = PeloMenu<TFormSEOrcamentosFornecSecaoCli>("PorFornecedorSeoCliente1",
                                                         "Orçamentos por Fornecedor/Seção/Cliente - Seleção");
    ASSERT_NE(o, nullptr);
    // The quotation keeps its date of 02/04/2026, so the period is April and not March as in most
    // tests here.
    Periodo(*o->FramePeriodo, 4, 1, 4, 30);
    Conter(Imprimir(*o, "OrcamentosFSC1"), {"Fornecedor:05102-BRASAFORNECEDORA", "VV-1PARAFUSOUN0,880,00",
                                           "TotalGeral0,880,00"}, "orcamentos fsc");
    ui::Free(o);
}

}  // namespace

namespace {

// The members: those who have not left, and those who left.
TEST_F(RelatoriosVendedor, ListagemDeCooperados) {
    Modelos({"ListagemCooperado1"});
    // Each statement matches on the code, so a second run updates the rows instead of adding more.
    // What sets the two members apart is DATA_SAIDA, given for 5312 and not for 5311.
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5311, 'COOPERADA ATIVA') matching (CODIGO)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5312, 'COOPERADO QUE SAIU') matching (CODIGO)",
                   "update or insert into COOPERADOS (CODIGO, MATRICULA, DATA_ADMISSAO) values (5311, 'M-11', '2020-01-10') "
                   "matching (CODIGO)",
                   "update or insert into COOPERADOS (CODIGO, MATRICULA, DATA_ADMISSAO, DATA_SAIDA) values (5312, 'M-12', "
                   "'2019-05-02', '2025-12-31') matching (CODIGO)"});
    auto* f = PeloMenu<TFormSECooperados>("Listagem1", "Cooperados - Seleção");
    ASSERT_NE(f, nullptr);
    std::string texto = Imprimir(*f, "ListagemCooperado1");
    Conter(texto, {"05311M-11COOPERADAATIVA", "10/01/2020"}, "ativos");
    // The text has no blanks, so the name is searched for as QUESAIU.
    EXPECT_EQ(texto.find("QUESAIU"), std::string::npos) << texto;
    // Index 2 shows those who left. Their line ends with two dates side by side, admission on
    // 02/05/2019 and departure on 31/12/2025.
    f->rgExibicaoAfastados->SetItemIndex(2);
    texto = Imprimir(*f, "ListagemCooperado1-afastados");
    Conter(texto, {"05312M-12COOPERADOQUESAIU", "02/05/201931/12/2025"}, "afastados");
    EXPECT_EQ(texto.find("ATIVA"), std::string::npos) << texto;
    ui::Free(f);
}

}  // namespace

namespace {

// Months are numbers of the form year * 100 + month. A given year runs from January to December
// whatever the date, here 0. Year 0 takes the twelve months that end with the month of the date:
// May 2024 goes back to 202306, and December 2024 stays within its year and starts at 202401.
TEST(MesesHistorico, AnoOuUltimosDozeMeses) {
    EXPECT_EQ(MesesHistorico(2026, 0).front(), 202601);
    EXPECT_EQ(MesesHistorico(2026, 0).back(), 202612);
    const std::vector<int> ultimos = MesesHistorico(0, rtl::EncodeDate(2024, 5, 20));
    EXPECT_EQ(ultimos.front(), 202306);
    EXPECT_EQ(ultimos.back(), 202405);
    EXPECT_EQ(MesesHistorico(0, rtl::EncodeDate(2024, 12, 2)).front(), 202401);
}

// The customer's March sales in its month column.
TEST_F(RelatoriosVendedor, HistoricoDeVendas) {
    Modelos({"HistoricoVendas1"});
    auto* f = PeloMenu<TFormHistoricoVendasSelecao>("HistricodeVendas1", "Histórico de Vendas");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbAno->Text(), "Últimos 12 meses");
    // Both the text and the index are set, so the year is chosen whichever of the two the form
    // reads.
    f->cbAno->SetText("2026");
    f->cbAno->SetItemIndex(f->cbAno->Items().IndexOf("2026"));
    // The month columns start in January: 0,00 and 0,00, then 300,00 + 150,00 = 450,00 in March
    // and 80,00 in April.
    Conter(Imprimir(*f, "HistoricoVendas1"), {"Ano2026", "05101ANTÔNIODEVEDOR0,000,00450,0080,00"}, "historico");
    ui::Free(f);
}

}  // namespace

#include "business/reports/UnitSEVendasUsuario.h"
#include "framework/filtroFuncionario.h"

namespace {

// Items sold below the cash price (VV-2 at 100 when its price is raised to
// 120) in a code range; the sales by the user of their insertion row.
TEST_F(RelatoriosVendedor, AbaixoDoPrecoEPorUsuario) {
    // Sale 91001 belongs to seller 5201, but its insertion row names user 5202, so the second
    // report has to go by the log and not by the seller. Sale 91002 loses its log rows and gets
    // none back.
    Executar(*bd, {"update PRODUTOS set PVISTA = 120 where CODIGO = 'VV-2'",
                   "delete from LOG_TABELAS where TABELA = 'VENDAS' and CHAVE in ('91001', '91002')", "delete from LOG_TABELAS where ID = -91001",
                   "insert into LOG_TABELAS (ID, TABELA, CHAVE, TIPO, USUARIO, DATAHORA) values (-91001, 'VENDAS', '91001', 'I', 5202, "
                   "current_timestamp)"});
    auto* f = PeloMenu<TFormSEItensVendPreco>("Itensvendidosabaixodopreo1", "Itens vendidos abaixo do preço à vista - Seleção");
    ASSERT_NE(f, nullptr);
    // The range is given a start but no end, which leaves out VV-1 and keeps VV-2.
    f->frameFiltroProdutoIni->SetProduto("VV-2");
    f->chkAgruparFunc->SetChecked(true);
    std::string texto = Visualizar(*f, "ItensVendPreco");
    // The item reads as sale 0091001, its date, item 002, product VV-2, 1 UN, 100,00, 0,00, 100,00
    // and seller 05201. With the 1,5 units of the other sale the total is 2,5 units and 250,00.
    Conter(texto, {"Funcionário:05201-ANAVENDEDORA", "009100105/03/2026002VV-2PORCA1UN100,000,00100,0005201",
                   "TotalGeral2,50,00250,00"}, "abaixo do preco");
    EXPECT_EQ(texto.find("PARAFUSO"), std::string::npos) << texto;
    ui::Free(f);
    // The price goes back to 100, so the raised one does not reach later tests.
    Executar(*bd, {"update PRODUTOS set PVISTA = 100 where CODIGO = 'VV-2'"});

    auto* u = PeloMenu<TFormSEVendasUsuario>("PorUsurioOperador1", "Vendas por Usuário (Operador) - Seleção");
    ASSERT_NE(u, nullptr);
    texto = Visualizar(*u, "VendasUsuario");
    // The user heads the group, while the seller's name stands at the end of the sale's line, so
    // the two roles can be told apart.
    Conter(texto, {"Usuário:05202-BETOVENDEDOR", "009100105/03/2026ANTÔNIODEVEDOR300,00ANAVENDEDORA", "Quant.:1"}, "usuario");
    EXPECT_EQ(texto.find("0091002"), std::string::npos) << "no insertion row: " << texto;
    ui::Free(u);
}

}  // namespace
