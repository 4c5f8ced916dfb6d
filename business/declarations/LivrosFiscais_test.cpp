// The fiscal-book windows opened from the main menu: printers, coupons and
// the ICMS assessment, with an assessment made and saved through its window.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "business/declarations/ApuracaoICMS.h"
#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/ApuracaoIPI.h"
#include "business/declarations/ApuracaoIPIDados.h"
#include "business/declarations/CupomFiscal.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/CupomFiscalDados.h"
#include "business/declarations/ReducaoZ.h"
#include "business/declarations/ReducaoZDados.h"
#include "business/tax/ImpFiscaisDados.h"
#include "business/sales/VendasTeste.h"
#include "business/products/ServicosProdutos.h"
#include "business/products/UnitProdutos.h"
#include "business/tax/ModeloDF.h"
#include "business/tax/UnitImpFiscais.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Progresso.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/FiltrosTeste.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ComCtrls.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;

namespace {

class LivrosFiscais : public ui::UiTest {
protected:
    // The base fixture's SetUp runs before dialogs is used. The fixture month is asked for here
    // only for its effect; tests that need its identifiers call MesFiscal again. The main database
    // is then registered through a function that returns it, and the menu is made last, with the
    // registrations of the windows its items open.
    void SetUp() override {
        ui::UiTest::SetUp();
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, "livros-fiscais");
#endif
        teste::MesFiscal(*dialogs);
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        menu = teste::NovoMenuPrincipal([] {
            RegistrarTelasTributos();
            RegistrarTelasLivrosFiscais();
            RegistrarCadastrosProdutos();   // F6 of the coupon's items
        });
    }
    // Undoes SetUp in reverse order: menu registrations, parameters, main database and last the
    // base fixture. The empty function leaves no database registered for the next test.
    void TearDown() override {
        LimparRegistrosMenu();
        LiberarParametros();
        RegistrarBancoPrincipal({});
        ui::UiTest::TearDown();
    }
    // The window the menu item opens, each of its pages shown once.
    template <class T>
    T& Abrir(const char* item) {
        menu->Executar(item);
        ui::Application().ProcessMessages();
        T* f = ui::Screen().FindForm<T>();
        EXPECT_NE(f, nullptr) << item;
        // The pages are walked from the last to the first, so the window is left on page 0. T must
        // have a PCEdicao. The reference returned is good until the test frees the window with
        // ui::Free.
        for (int i = f->PCEdicao->PageCount() - 1; i >= 0; --i) {
            f->PCEdicao->SetActivePageIndex(i);
            ui::Application().ProcessMessages();
        }
        return *f;
    }
    TMenuPrincipal* menu = nullptr;
};

TEST_F(LivrosFiscais, ThePrintersCouponsReductionsAndIPIWindowsOpenFromTheMenu) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    auto& impressoras = Abrir<TFormImpFiscais>("ImpressorasFiscais1");
    EXPECT_EQ(impressoras.Caption(), "Impressoras Fiscais");
    EXPECT_EQ(impressoras.PCEdicao->PageCount(), 1);
    // Reading and programming the printer are not offered.
    EXPECT_EQ(impressoras.btnCapturar->Caption(), "Capturar");
    EXPECT_FALSE(impressoras.btnCapturar->Enabled());
    EXPECT_EQ(impressoras.btnProgramarFormasPagto->Caption(), "Programar formas de pagamento");
    EXPECT_FALSE(impressoras.btnProgramarFormasPagto->Enabled());
    ui::Free(&impressoras);

    // A reduction's printer through the "ECF" panel; the buttons of a
    // stored reduction name its day.
    teste::Executar(bd, {"delete from REDUCAOZ where IMPFISCAL_ID in (select IMPFISCAL_ID from IMPFISCAIS where "
                         "DESCRICAO = 'CAIXA JANELA')",
                         "delete from IMPFISCAIS where DESCRICAO = 'CAIXA JANELA'",
                         "insert into IMPFISCAIS (IMPFISCAL_ID, MODELO, DESCRICAO, NR_SERIE, NR_CAIXA) values (9701, 1, "
                         "'CAIXA JANELA', 'BE0912JANELA', 7)"});
    // Opened after the printer's row is in the base, since its code is looked up from this window
    // further on. The deletes before the insert take out rows that an interrupted run may have
    // left.
    auto& reducoes = Abrir<TFormReducaoZ>("ReduoZ1");
    EXPECT_EQ(reducoes.Caption(), "Redução Z");
    EXPECT_EQ(reducoes.FrameECF->Caption(), "ECF");
    EXPECT_EQ(reducoes.FrameECF->CampoCodigo(), "IMPFISCAL_ID");
    EXPECT_EQ(reducoes.FrameECF->CampoNome(), "DESCRICAO_ECF");
    EXPECT_EQ(reducoes.gbTotalizadores->Caption(), "TOTALIZADORES PARCIAIS DA REDUÇÃO Z");
    std::vector<std::string> colunas;
    for (int i = 0; i < reducoes.GrdDetalhe->Columns().Count(); ++i)
        colunas.push_back(reducoes.GrdDetalhe->Columns()[i]->FieldName());
    // Compared as a whole list, so both the fields and the order of the columns are fixed.
    EXPECT_EQ(colunas, (std::vector<std::string>{"CODIGO_TOTALIZADOR", "VALOR", "NUMERO_TOTALIZADOR",
                                                 "DESCRICAO_TOTALIZADOR"}));
    // These labels are found by their caption among the window's components; a caption that
    // differs in one character fails, with the missing text as message.
    for (const char* rotulo : {"Data de Movimento", "Contador de Ordem de Operação (COO):",
                               "Contador de Redução Z (CRZ):", "Contador de Reinício de Operação (CRO):",
                               "Venda Bruta R$", "Grande Total R$", "Emissão", "Nº de Fabricação"}) {
        bool achou = false;
        for (int i = 0; i < reducoes.ComponentCount(); ++i)
            if (auto* l = dynamic_cast<ui::TLabel*>(reducoes.Components(i)); l && l->Caption() == rotulo) achou = true;
        EXPECT_TRUE(achou) << rotulo;
    }
    // A new reduction is not stored yet, so there is no second copy or day's tape to print and
    // both buttons are off.
    reducoes.BtNovo->Click();
    EXPECT_FALSE(reducoes.btnSegundaVia->Enabled());
    EXPECT_FALSE(reducoes.btnFitaDetalhe->Enabled());
    EXPECT_EQ(reducoes.ActiveControl(), reducoes.FrameECF->edCodigo) << "the printer first";
    // Selecting the whole text first makes the typed code replace what the field holds instead of
    // being added to it.
    reducoes.FrameECF->edCodigo->SelectAll();
    ui::TypeText(reducoes.FrameECF->edCodigo, "9701");
    reducoes.Find<ui::TDBEdit>("edData")->SetFocus();   // leaving the code looks the printer up
    // z is the window's own record: IMPFISCAL_ID shows that the typed code arrived, and NR_SERIE
    // that the printer's row was read, since the test types no serial number.
    db::TDataSet& z = reducoes.DMReducaoZ().TabelaPrincipal;
    EXPECT_EQ(z.FieldByName("IMPFISCAL_ID")->AsInteger(), 9701);
    EXPECT_EQ(z.FieldByName("NR_SERIE")->AsString(), "BE0912JANELA");
    // The date and the CRZ go straight into the record, not through the fields. The date comes
    // back in the caption of the day's button below, 5 August as 05/08/2025.
    z.FieldByName("DATA")->SetAsDateTime(rtl::EncodeDate(2025, 8, 5));
    z.FieldByName("CRZ")->SetAsInteger(40);
    reducoes.BtGravar->Click();
    // Browsing again means that the record was stored. The button checks that follow are about a
    // stored reduction, so the test stops here when it was not.
    ASSERT_EQ(z.State(), db::TDataSetState::dsBrowse);
    EXPECT_TRUE(reducoes.btnSegundaVia->Enabled());
    EXPECT_TRUE(reducoes.btnFitaDetalhe->Enabled());
    EXPECT_EQ(reducoes.btnFitaDetalhe->Caption(), "Emitir fita detalhe do dia 05/08/2025");
    // Editing turns the button off again even for a stored reduction. Giving up afterwards leaves
    // no open edit when the window is freed.
    reducoes.BtAlterar->Click();
    EXPECT_FALSE(reducoes.btnFitaDetalhe->Enabled());
    reducoes.BtDesistir->Click();
    ui::Free(&reducoes);
    // The reduction goes before the printer it refers to.
    teste::Executar(bd, {"delete from REDUCAOZ where IMPFISCAL_ID = 9701", "delete from IMPFISCAIS where IMPFISCAL_ID = 9701"});

    auto& ipi = Abrir<TFormApuracaoIPI>("ApuraodoIPI1");
    EXPECT_EQ(ipi.Caption(), "Apuração do IPI");
    // A consolidation row typed in the page's fields, its CST chosen in the
    // list: its IPI goes into the debits and leaves them with the row.
    ipi.BtNovo->Click();
    EXPECT_EQ(ipi.ActiveControl(), ipi.cbMes);
    ASSERT_EQ(ipi.cbMes->Items().Count(), 12);
    // The list counts from 0 and the months from 1, so the first entry stores 1.
    ipi.cbMes->UserSelect(0);
    EXPECT_EQ(ipi.DMApuracao().TabelaPrincipal.FieldByName("MES")->AsInteger(), 1);
    // The consolidation page is made the active one before its fields are used; the check below
    // that cbCST has the focus relies on it.
    ipi.PCEdicao->SetActivePage(ipi.tsConsolidacao);
    ui::Application().ProcessMessages();
    // Two datasets of one module: apuracaoIPI is the assessment with the totals, consolidacao its
    // rows. The totals in the first change when a row of the second is posted or deleted, without
    // the assessment being saved.
    db::TDataSet& apuracaoIPI = ipi.DMApuracao().TabelaPrincipal;
    db::TDataSet& consolidacao = ipi.DMApuracao().TabelaDetalhe;
    ipi.fbConsolidacao->btnNovo->Click();
    ASSERT_EQ(consolidacao.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(ipi.ActiveControl(), ipi.cbCST);
    ASSERT_EQ(ipi.cbCST->Items().Count(), 15);
    // Chosen by its text, not its place; only the code in front of the dash is stored, "50".
    ipi.cbCST->UserSelect(ipi.cbCST->Items().IndexOf("50 - Saída tributada"));
    EXPECT_EQ(consolidacao.FieldByName("CST")->AsString(), "50");
    consolidacao.FieldByName("CFOP")->SetAsInteger(5102);
    consolidacao.FieldByName("VALOR_IPI")->SetAsCurrency(rtl::Currency(7));
    // The navigator's post button stores the row and adds its 7 to the debits. CurrToDebugStr
    // writes four decimals, hence "7.0000".
    ipi.nvConsolidacao->BtnClick(ui::nbPost);
    EXPECT_EQ(consolidacao.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(rtl::CurrToDebugStr(apuracaoIPI.FieldByName("TOTAL_DEBITOS")->AsCurrency()), "7.0000");
    // An edit that is cancelled returns the row to browsing. The row itself stays, and is deleted
    // only further on.
    ipi.fbConsolidacao->btnAlterar->Click();
    EXPECT_EQ(consolidacao.State(), db::TDataSetState::dsEdit);
    ipi.nvConsolidacao->BtnClick(ui::nbCancel);
    EXPECT_EQ(consolidacao.State(), db::TDataSetState::dsBrowse);
    // The adjustments under their tab, kind, code and origin from lists.
    EXPECT_EQ(ipi.tabAjustes->Tabs()[0], "Ajustes");
    ui::TDBGrid* g = ipi.grdAjustes;
    // The grid can be typed in only while the assessment is being edited; after BtDesistir, at the
    // end, it is read-only again.
    EXPECT_FALSE(g->ReadOnly());
    EXPECT_EQ(g->Columns()[1]->PickList.IndexOf("1 - Ajuste a crédito"), 1);
    // "9 – Outros" is at place 3, so place and number differ in this list. Its dash is longer than
    // the hyphen of "1 - Ajuste a crédito", and the text looked for has to have the same one.
    EXPECT_EQ(g->Columns()[5]->PickList.IndexOf("9 – Outros"), 3);
    EXPECT_EQ(g->Columns()[3]->PickList.IndexOf(""), 0);
    db::TDataSet& ajustes = ipi.DMApuracao().dstAjustes;
    // The new row is filled through the grid's editor, in the order kind, origin, value, and
    // posted through the dataset. The texts picked become the numbers 1 and 2 in the record.
    ajustes.Append();
    g->CellClick(0, 1);
    EXPECT_TRUE(g->EditorMode());
    ASSERT_TRUE(g->SetCellText("1 - Ajuste a crédito"));
    g->CellClick(0, 5);
    ASSERT_TRUE(g->SetCellText("2 - PER/DCOMP"));
    g->CellClick(0, 2);
    ASSERT_TRUE(g->SetCellText("3"));
    ajustes.Post();
    EXPECT_EQ(ajustes.FieldByName("TIPO")->AsInteger(), 1);
    EXPECT_EQ(ajustes.FieldByName("ORIGEM_DOC")->AsInteger(), 2);
    // An adjustment of kind 1 is a credit, so its 3 goes into OUTROS_CREDITOS.
    EXPECT_EQ(rtl::CurrToDebugStr(apuracaoIPI.FieldByName("OUTROS_CREDITOS")->AsCurrency()), "3.0000");
    ipi.fbConsolidacao->btnExcluir->Click();
    EXPECT_TRUE(consolidacao.IsEmpty());
    EXPECT_EQ(rtl::CurrToDebugStr(apuracaoIPI.FieldByName("TOTAL_DEBITOS")->AsCurrency()), "0.0000");
    // The assessment was not saved at any point, so giving up is enough and no row has to be
    // deleted from the base.
    ipi.BtDesistir->Click();
    EXPECT_TRUE(g->ReadOnly());
    ui::Free(&ipi);
    auto& cupons = Abrir<TFormCupomFiscal>("CuponsFiscais1");
    EXPECT_EQ(cupons.Caption(), "Cupons Fiscais");
    EXPECT_EQ(cupons.btnSegundaVia->Caption(), "Emitir 2ª via do cupom");
    EXPECT_FALSE(cupons.btnSegundaVia->Enabled());
    // Ctrl+F4 asks for the period and refuses a text that is no date.
    dialogs->ExpectInput("Informe a data inicial:", std::string("32/13/2025"));
    // The answers are scripted before the key is sent, in the order in which the window will ask.
    // A refused start date ends the request, so no end date is scripted for this key.
    dialogs->ExpectMessage("Data '32/13/2025' inválida", ui::mrOk);
    // The handler takes the key by reference, so a variable is needed.
    ui::TKey tecla = ui::VK_F4;
    cupons.OnKeyDown(&cupons, tecla, ui::ssCtrl);
    // Ctrl+F5 likewise, the end date asked for after the start.
    dialogs->ExpectInput("Informe a data inicial:", std::string("01/07/2025"));
    // 31/02/2025 has a day and a month that are each in range but names no real day, and is
    // refused all the same.
    dialogs->ExpectInput("Informe a data final:", std::string("31/02/2025"));
    dialogs->ExpectMessage("Data '31/02/2025' inválida", ui::mrOk);
    tecla = ui::VK_F5;
    cupons.OnKeyDown(&cupons, tecla, ui::ssCtrl);
    ui::Free(&cupons);
}

// The printer window's model list, boxes and grids; the coupon window's
// printer panel, situation list and the product keys of its item grid.
TEST_F(LivrosFiscais, ThePrinterAndCouponWindowsControls) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    auto& impressoras = Abrir<TFormImpFiscais>("ImpressorasFiscais1");
    impressoras.BtNovo->Click();
    EXPECT_EQ(impressoras.ActiveControl(), impressoras.cbModelo) << "the model first";
    ASSERT_EQ(impressoras.cbModelo->Items().Count(), 7);
    EXPECT_EQ(impressoras.cbModelo->Values()[6], "7");
    // The value stored is the one kept beside the text, not the place in the list: place 3 stores
    // 4, as place 6 has "7".
    impressoras.cbModelo->UserSelect(3);
    db::TDataSet& ecf = impressoras.DMImpFiscais().TabelaPrincipal;
    EXPECT_EQ(ecf.FieldByName("MODELO")->AsInteger(), 4);
    EXPECT_EQ(impressoras.gbInformacoes->Caption(), "Informações da impressora");
    EXPECT_EQ(impressoras.gbSoftwareBasico->Caption(), "Soft. Básico");
    EXPECT_EQ(impressoras.gbContribuinte->Caption(), "Contribuinte atual");
    EXPECT_EQ(impressoras.edNrCaixa->DataField(), "NR_CAIXA");
    // Each pair is an edit's name and the field it must show. A missing control stops the test
    // with its name; a wrong field only fails the comparison.
    for (const auto& [nome, campo] : {std::pair{"edDataCadastro", "DATA_AQUISICAO"}, std::pair{"edHoraCadastro", "HORA_CADASTRO"},
                                      std::pair{"edDataSB", "DATA_SB"}, std::pair{"edVersaoSB", "VERSAO_SB"}}) {
        auto* e = dynamic_cast<ui::TDBEdit*>(impressoras.FindComponent(nome));
        ASSERT_NE(e, nullptr) << nome;
        EXPECT_EQ(e->DataField(), campo);
    }
    EXPECT_EQ(impressoras.gbTributacoes->Caption(), "T R I B U T A Ç Õ E S");
    EXPECT_EQ(impressoras.gbFormasPagto->Caption(), "F O R M A S   D E   P A G A M E N T O");
    ASSERT_EQ(impressoras.grdFormasPagto->Columns().Count(), 3);
    EXPECT_EQ(impressoras.grdFormasPagto->Columns()[0]->FieldName(), "SIGLA_FP");
    EXPECT_EQ(impressoras.grdFormasPagto->Columns()[2]->TitleCaption(), "#");
    impressoras.BtDesistir->Click();
    ui::Free(&impressoras);

    // Any product will do, so the lowest code is read from the base and the test does not depend
    // on a certain one.
    const std::string produto = teste::Valor(bd, "select first 1 CODIGO from PRODUTOS order by CODIGO");
    auto& cupons = Abrir<TFormCupomFiscal>("CuponsFiscais1");
    EXPECT_EQ(cupons.FrameECF->Caption(), "ECF");
    EXPECT_EQ(cupons.FrameECF->CampoCodigo(), "IMPFISCAL_ID");
    EXPECT_EQ(cupons.FrameECF->CampoNome(), "DESCRICAO_ECF");
    ASSERT_EQ(cupons.cbSituacao->Items().Count(), 2);
    cupons.BtNovo->Click();
    db::TDataSet& cupom = cupons.DMCupom().TabelaPrincipal;
    // Found by its text, so the order of the two situations does not matter; what is stored is 1.
    cupons.cbSituacao->UserSelect(cupons.cbSituacao->Items().IndexOf("Cancelado"));
    EXPECT_EQ(cupom.FieldByName("SITUACAO")->AsInteger(), 1);
    db::TDataSet& itens = cupons.DMCupom().TabelaDetalhe;
    itens.Append();
    // F5 in the description column searches the product; F6 in the code
    // column opens the product register on it.
    cupons.GrdDetalhe->SetSelectedIndex(2);
    // The search window is modal, so its answer is scripted before the key is sent: the row whose
    // CODIGO is the product is chosen.
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", produto));
    ui::TKey tecla = ui::VK_F5;
    cupons.GrdDetalhe->OnKeyDown(cupons.GrdDetalhe, tecla, 0);
    // A key set to 0 has been used up by the handler. It stays VK_F5 in a column that offers no
    // search, as checked at the end.
    EXPECT_EQ(tecla, 0);
    // The codes of the item and of the register are compared after Trim, so blanks that fill up a
    // code do not count.
    EXPECT_EQ(rtl::Trim(itens.FieldByName("COD_ITEM")->AsString()), produto);
    cupons.GrdDetalhe->SetSelectedIndex(1);
    tecla = ui::VK_F6;
    // Sent in column 1, on the code that the search has just filled in; that is the product the
    // register has to show.
    cupons.GrdDetalhe->OnKeyDown(cupons.GrdDetalhe, tecla, 0);
    auto* cadastro = ui::Screen().FindForm<TFormProdutos>();
    ASSERT_NE(cadastro, nullptr);
    EXPECT_EQ(rtl::Trim(cadastro->FDM->TabelaPrincipal.FieldByName("CODIGO")->AsString()), produto);
    // The register is closed by the test itself, before it checks that the coupon window is still
    // there.
    ui::Free(cadastro);
    EXPECT_NE(ui::Screen().FindForm<TFormCupomFiscal>(), nullptr) << "the coupon stays open";
    // Elsewhere the keys do nothing.
    cupons.GrdDetalhe->SetSelectedIndex(3);
    tecla = ui::VK_F5;
    cupons.GrdDetalhe->OnKeyDown(cupons.GrdDetalhe, tecla, 0);
    EXPECT_EQ(tecla, ui::VK_F5);
    // The item is cancelled before the coupon it belongs to, and neither is stored.
    itens.Cancel();
    cupons.BtDesistir->Click();
    ui::Free(&cupons);
}

// A printer's day entered through its windows as the fixture month enters
// its own, here in Qt windows: each window shown while its record is typed
// passes the layout check.
TEST_F(LivrosFiscais, APrintersDayIsEnteredThroughTheWindows) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // The helper returns the new printer's key, kept as text for the queries. With 501 handed in
    // and two coupons entered, the reduction carries COO 503, and its gross sales equal the
    // coupons' sum of 25.47.
    const std::string ecf = std::to_string(
        teste::DiaDeCuponsPelasJanelas(bd, "CAIXA 9", "BE091210100099887766", rtl::EncodeDate(2025, 7, 14), 501));
    EXPECT_EQ(teste::Valor(bd, "select count(*) || ' ' || sum(VALOR_TOTAL) from CUPOM_FISCAL where IMPFISCAL_ID = " +
                                   ecf),
              "2 25.47");
    EXPECT_EQ(teste::Valor(bd, "select CRZ || ' ' || COO || ' ' || VENDA_BRUTA from REDUCAOZ where IMPFISCAL_ID = " +
                                   ecf),
              "1 503 25.47");
    // Coupons, totals and reduction go first and the printer last, as the others depend on it.
    teste::Executar(bd, {"delete from CUPOM_FISCAL where IMPFISCAL_ID = " + ecf,
                         "delete from REDUCAOZ_TOTAIS where IMPFISCAL_ID = " + ecf,
                         "delete from REDUCAOZ where IMPFISCAL_ID = " + ecf,
                         "delete from IMPFISCAIS where IMPFISCAL_ID = " + ecf});
}

// An ordinary assessment of July 2025 made through its window: the month
// typed, both "Recalcular" pressed, saved; a second one of the same month
// refused.
TEST_F(LivrosFiscais, AnAssessmentMadeThroughItsWindow) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // A second assessment for the same data is refused, so one left over from July 2025 would make
    // the first save below fail.
    teste::Executar(bd, {"delete from APURACAO_ICMS where DATA_INICIAL = '2025-07-01'"});
    // dm owns the module for the whole test. The window works on it and is freed before dm goes
    // out of scope.
    auto dm = teste::NovoModulo<TDMApuracaoICMS>(bd);
    // Ties the menu item to a window on this module, and so has to come before Abrir, which runs
    // that same item.
    teste::TelaNoModulo<TFormApuracaoICMS>("ApuraodoICMS1", dm.get());
    auto& f = Abrir<TFormApuracaoICMS>("ApuraodoICMS1");
    EXPECT_EQ(f.Caption(), "Apuração do ICMS");
    ASSERT_EQ(f.PCEdicao->PageCount(), 4);
    EXPECT_EQ(f.tsAjustes->Caption(), "&2 Ajustes / Benefícios / Incentivos");
    EXPECT_EQ(f.tsICMSRecolher->Caption(), "&3 ICMS a Recolher");
    f.BtNovo->Click();
    db::TDataSet& t = f.DMApuracao().TabelaPrincipal;
    teste::MesDaApuracao(t, 2025, 7);
    EXPECT_FALSE(f.edUF->Enabled()) << "kind 0 has no state";
    f.btnRecalcularCreditos->Click();
    f.btnRecalcularDebitos->Click();
    // An obligation to pay typed in the page's fields: the list only shows.
    f.PCEdicao->SetActivePage(f.tsICMSRecolher);
    ui::Application().ProcessMessages();
    EXPECT_FALSE(f.grdICMSRecolher->Options() & ui::dgEditing);
    f.btnNovoICMSRecolher->Click();
    db::TDataSet& r = f.DMApuracao().dstICMSRecolher;
    ASSERT_EQ(r.State(), db::TDataSetState::dsInsert);
    // Month and year of the assessment without a separator: July 2025 gives "072025".
    EXPECT_EQ(r.FieldByName("MES_REFERENCIA")->AsString(), "072025");
    ASSERT_GT(f.cbObrigacaoICMS->Items().Count(), 0);
    f.cbObrigacaoICMS->UserSelect(0);
    // The query behind the list stands on the chosen row after UserSelect, which is why its CODIGO
    // can be compared with the code stored in r.
    const std::string obrigacao = rtl::Trim(r.FieldByName("OBRIGACAO")->AsString());
    EXPECT_EQ(obrigacao, rtl::Trim(f.DMApuracao().qryObrigacaoICMS.FieldByName("CODIGO")->AsString()));
    EXPECT_FALSE(r.FieldByName("DESCRICAO_OBRIGACAO")->AsString().empty());
    ASSERT_EQ(f.cbOrigemProcesso->Items().Count(), 5);
    // The fourth of the five entries stores 2, one less than its place in the list.
    f.cbOrigemProcesso->UserSelect(3);
    EXPECT_EQ(r.FieldByName("ORIGEM_PROCESSO")->AsInteger(), 2) << "\"Justiça Estadual\"";
    auto* valor = dynamic_cast<ui::TDBEdit*>(f.FindComponent("edValorICMSRecolher"));
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->DataField(), "VALOR");
    r.FieldByName("DATA_VENCIMENTO")->SetAsDateTime(rtl::EncodeDate(2025, 8, 10));
    r.FieldByName("CODIGO_RECEITA")->SetAsString("1007");
    r.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(3));
    // One press saves the assessment together with the obligation, which is still being inserted
    // and has not been posted by the test. The query below finds it in the base with "3.00".
    f.BtGravar->Click();
    EXPECT_EQ(teste::Valor(bd, "select trim(R.OBRIGACAO) || ';' || R.ORIGEM_PROCESSO || ';' || R.VALOR from ICMS_RECOLHER R "
                               "join APURACAO_ICMS A on A.ID = R.ID where A.DATA_INICIAL = '2025-07-01'"),
              obrigacao + ";2;3.00");
    EXPECT_EQ(teste::Valor(bd, "select count(*) from APURACAO_ICMS where DATA_INICIAL = '2025-07-01' and "
                               "DATA_FINAL = '2025-07-31' and TIPO_APURACAO = 0"),
              "1");
    // The refusal comes twice, once when the month is set and again when saving is tried, so each
    // step has its own expected message. The count that is still 1 shows that nothing was stored.
    f.BtNovo->Click();
    dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados.", ui::mrOk);
    teste::MesDaApuracao(t, 2025, 7);
    dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados.", ui::mrOk);
    f.BtGravar->Click();
    EXPECT_EQ(teste::Valor(bd, "select count(*) from APURACAO_ICMS where DATA_INICIAL = '2025-07-01'"), "1");
    // The refused assessment is still being entered, so it is given up before the window is freed.
    f.BtDesistir->Click();
    ui::Free(&f);
    teste::Executar(bd, {"delete from APURACAO_ICMS where DATA_INICIAL = '2025-07-01'"});
}

// The two "Recalcular" of the assessment window by kind, each case against
// figures worked by hand. July 2023 (own operations): purchases of CFOP
// 1102 (100), 1605 (7) and 5605 (11) and their adjustments DF00000001 (3,
// a credit) and DF30000001 (5, a debit); issued notes of 1202 (20), 5605
// (13), 1605 (17), 5102 (50) and 5929 (30) with the adjustments DF10000001
// (4, a credit), DF70000001 (9, a special debit) and DF40000001 (6, a
// debit); a coupon item of 1605 (2) on a reduced day and one of 5102 (40)
// of a cancelled coupon on a day without reduction (a coupon in force there
// stops the recalculation); a CT-e of 1605 (3). December 2016 and
// January 2017: a model 65 note to a consumer in Goiás (its state's share
// 10, FCP 2, the origin's 1.50), a model 55 one to Bahia (origin's 2.50,
// FCP 3 to Bahia) and, in January, a model 55 one to Goiás (FCP 4). Every
// field of the recalculated side is written, a value typed before is
// replaced even by 0; browsing, nothing is recalculated. The progress
// windows show each step's texts.
TEST_F(LivrosFiscais, TheRecalculationsFollowTheRulesOfEachKind) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // The supplier and the printer belong to the fixture month. The documents made here refer to
    // them but have keys of their own, from 973101 to 973401, by which limpar finds most of them
    // again.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    const std::string fornecedor = std::to_string(mes.Fornecedor), impressora = std::to_string(mes.ImpFiscal);
    auto limpar = [&] {
        teste::Executar(bd, {"delete from APURACAO_ICMS where DATA_INICIAL in ('2023-07-01', '2016-12-01', "
                             "'2017-01-01')",
                             "delete from NOTASFISCAIS where ID_NOTAFISCAL between 973101 and 973120",
                             "delete from COMPRAS where NUMPEDIDO between 973201 and 973203",
                             "delete from SINTEGRA_R50M where ID_R50M between 973201 and 973203",
                             "delete from ITEM_CUPOMFISCAL where ID_CUPOMFISCAL in (973301, 973302)",
                             "delete from CUPOM_FISCAL where ID_CUPOMFISCAL in (973301, 973302)",
                             "delete from REDUCAOZ where IMPFISCAL_ID = " + impressora + " and DATA = '2023-07-10'",
                             "delete from CONHECIMENTO where ID = 973401",
                             "delete from CONFIGURACAO where NOME = "
                             "'efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf'"});
    };
    // Run once now, against rows left by an interrupted run, and once more by aoFim.
    limpar();
    // The destructor cleans up however the test ends, also when an ASSERT returns early. Objects
    // are destroyed in reverse order of declaration, so aoFim, declared before the module and the
    // observer's guard, cleans up after both are gone.
    struct TLimpar {
        std::function<void()> f;
        ~TLimpar() { f(); }
    } aoFim{limpar};
    // The statements are collected here and run in one call, so their order counts: text 9201
    // comes first, since the adjustments refer to it, and each document's header comes before its
    // lines.
    std::vector<std::string> sql = {
        "update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO) values (9201, 1, 'AJUSTE', 'Ajuste de ICMS') "
        "matching (CODIGO)"};
    // Purchases: one per CFOP, with their adjustments on the first.
    const struct {
        int id;
        const char *cfop, *icms;
    } compras[] = {{973201, "1102", "100"}, {973202, "1605", "7"}, {973203, "5605", "11"}};
    // One number serves as key of the tax header, key of the purchase and invoice number. The ICMS
    // amounts do not follow from the base of 1000 and the 12 %; the sums expected further on use
    // the amounts as stored.
    for (const auto& c : compras) {
        const std::string id = std::to_string(c.id);
        sql.push_back("insert into SINTEGRA_R50M (ID_R50M, MODELO, SERIE, SITUACAO) values (" + id + ", '55', '1', 0)");
        sql.push_back(std::string("insert into SINTEGRA_R50D (ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, "
                                  "VALOR_ICMS) values (") + id + ", " + c.cfop + ", 12, 1000, 1000, " + c.icms + ")");
        sql.push_back("insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, NOTAFISCAL, DATAFATURA, "
                      "DATAENTRADA, SUBTOTAL, ID_R50M) values (" + id + ", 'CP', 1, " + fornecedor + ", " + id +
                      ", '2023-07-03', '2023-07-05', 1000, " + id + ")");
    }
    for (const auto& [item, codigo, valor] : {std::tuple{1, "DF00000001", "3"}, std::tuple{2, "DF30000001", "5"}})
        sql.push_back(rtl::Format("insert into SINTEGRA_TEXTOS_AJUSTES (ID_R50M, ITEM, TEXTO, COD_AJUSTE, VALOR_ICMS) "
                                  "values (973201, %d, 9201, '%s', %s)",
                                  {item, codigo, valor}));
    // Notes of July 2023, one item each.
    auto nota = [&](int id, const char* data, const char* modelo, const char* tipo, const char* uf, const char* cfop,
                    const char* icms, const char* ufDest, const char* ufRem, const char* fcpDest) {
        // A note has a single item. The item's ICMS (icms) counts for own operations, while the
        // shares ufDest, ufRem and fcpDest are kept in the header and count for DIFAL and FCP. The
        // notes made here have amounts on one of these sides only, so a kind that read the other
        // side would show it.
        sql.push_back(rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, TIPO, MODELO, SERIE, "
                                  "DATAEMISSAO, UF_DESTINATARIO, VALOR_ICMS_UF_DEST, VALOR_ICMS_UF_REM, "
                                  "VALOR_FCP_UF_DEST) values (%d, %d, 0, '%s', '%s', '1', '%s', '%s', %s, %s, %s)",
                                  {id, id, tipo, modelo, data, uf, ufDest, ufRem, fcpDest}));
        sql.push_back(rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, QUANTIDADE, UNIDADE, "
                                  "VALOR_TOTAL, ICMS_CST, CFOP, ICMS, ICMS_BASECALC, VALOR_ICMS) values (%d, 1, '1001', "
                                  "1, 'UN', 100, '000', %s, 20, 100, %s)",
                                  {id, cfop, icms}));
    };
    // The notes' credits are 20 of CFOP 1202 and 13 of 5605. The 5605 is on a note of type "S" and
    // still a credit, the 1605 (17) on one of type "E" and still a debit: for these two the CFOP
    // decides, not the direction of the note.
    nota(973101, "2023-07-06", "55", "E", "DF", "1202", "20", "0", "0", "0");
    nota(973102, "2023-07-06", "55", "S", "DF", "5605", "13", "0", "0", "0");
    nota(973103, "2023-07-06", "55", "E", "DF", "1605", "17", "0", "0", "0");
    nota(973104, "2023-07-06", "55", "S", "DF", "5102", "50", "0", "0", "0");
    nota(973105, "2023-07-06", "55", "S", "DF", "5929", "30", "0", "0", "0");
    for (const auto& [item, codigo, valor] :
         {std::tuple{1, "DF10000001", "4"}, std::tuple{2, "DF70000001", "9"}, std::tuple{3, "DF40000001", "6"}})
        sql.push_back(rtl::Format("insert into NOTASFISCAIS_TEXTOS_AJUSTES (ID_NOTAFISCAL, TEXTO, ITEM, COD_AJUSTE, "
                                  "VALOR_ICMS) values (973104, 9201, %d, '%s', %s)",
                                  {item, codigo, valor}));
    // The coupons: the reduced day's and another day's, cancelled.
    sql.push_back("insert into REDUCAOZ (IMPFISCAL_ID, DATA, COO, CRZ, CRO) values (" + impressora +
                  ", '2023-07-10', 900, 900, 1)");
    // Each tuple is key, day, CFOP, ICMS and situation. Only the first coupon's day has a Redução
    // Z, and its 2 reaches the debits; the 40 of the second, with situation 2, does not.
    for (const auto& [id, dia, cfop, icms, situacao] : {std::tuple{973301, "2023-07-10", "1605", "2", 0},
                                                        std::tuple{973302, "2023-07-11", "5102", "40", 2}}) {
        sql.push_back(rtl::Format("insert into CUPOM_FISCAL (ID_CUPOMFISCAL, IMPFISCAL_ID, COO, DATAHORA_EMISSAO, "
                                  "DATA_MOVIMENTO, SITUACAO) values (%d, %s, %d, '%s 10:00', '%s', %d)",
                                  {id, impressora, id, dia, dia, situacao}));
        sql.push_back(rtl::Format("insert into ITEM_CUPOMFISCAL (ID_CUPOMFISCAL, ITEM, COD_ITEM, DESCRICAO, CFOP, "
                                  "QUANTIDADE, UNIDADE, VALOR_UNITARIO, CODIGO_TOTALIZADOR, ICMS_CST, VALOR_ICMS) values "
                                  "(%d, 1, '1001', 'ARROZ', %s, 1, 'UN', 10, 'T2000', '000', %s)",
                                  {id, cfop, icms}));
    }
    sql.push_back("insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, EMISSAO, CFOP, PRESTACAO_VALOR, "
                  "ICMS_VALOR) values (973401, '57', '1', 973401, 0, '2023-07-12 10:00', 1605, 25, 3)");
    // December 2016 and January 2017.
    for (const char* dia : {"2016-12-15", "2017-01-15"}) {
        // Dates written year first compare as text like dates: "2016-12-15" is less than "2017".
        // December takes the keys 973110 and 973111, January 973113 and 973114.
        const int base = std::string(dia) < "2017" ? 973110 : 973113;
        nota(base, dia, "65", "S", "GO", "6108", "0", "10", "1.50", "2");
        nota(base + 1, dia, "55", "S", "BA", "6108", "0", "0", "2.50", "3");
    }
    nota(973116, "2017-01-20", "55", "S", "GO", "6108", "0", "0", "0", "4");
    teste::Executar(bd, sql);

    auto dm = teste::NovoModulo<TDMApuracaoICMS>(bd);
    teste::TelaNoModulo<TFormApuracaoICMS>("ApuraodoICMS1", dm.get());
    auto& f = Abrir<TFormApuracaoICMS>("ApuraodoICMS1");
    db::TDataSet& t = f.DMApuracao().TabelaPrincipal;
    // Writes the named fields with two decimals and a comma, separated by a space, so that one
    // side's figures compare as a single text such as "144,00 7,00 9,00 0,00".
    auto campos = [&](std::initializer_list<const char*> nomes) {
        std::string r;
        for (const char* n : nomes)
            r += (r.empty() ? "" : " ") + rtl::FormatFloat("0.00", t.FieldByName(n)->AsCurrency().ToDouble());
        return r;
    };
    std::vector<std::string> textos;
    // A text reported several times in a row is kept once, so the list shows the steps and not
    // each report. The same wording may come back later in the list, as that of the adjustments
    // does.
    RegistrarObservadorProgresso([&](const std::string& x) {
        if (textos.empty() || textos.back() != x) textos.push_back(x);
    });
    // The observer writes into textos, so it has to be withdrawn before textos is destroyed. The
    // guard is declared after textos and therefore goes first, also at an early return.
    struct TSemObservador {
        ~TSemObservador() { RegistrarObservadorProgresso({}); }
    } semObservador;
    // The steps of own operations, each with its progress window (the
    // debits' purchase adjustments under the credits' wording, as ever);
    // DIFAL and FCP show none.
    const std::vector<std::string> passos = {
        "Recalculando créditos: Entradas/Compras", "Recalculando créditos: Ajustes",
        "Recalculando créditos: Notas Fiscais",    "Recalculando créditos: ajustes",
        "Recalculando débitos: Entradas/Compras",  "Recalculando créditos: Ajustes",
        "Recalculando débitos: Notas Fiscais",     "Recalculando débitos: Ajustes",
        "Recalculando débitos: Cupons Fiscais",    "Recalculando débitos: Conhecimentos de Transporte"};
    // The fields of each side stand in the order in which the expected texts list their figures.
    const char* const creditos[] = {"TOTAL_CREDITOS", "AJUSTES_CREDITO", "DEBITOS_ESPECIAIS", "CREDITOS_FCP"};
    const char* const debitos[] = {"TOTAL_DEBITOS", "AJUSTES_DEBITO", "DEBITOS_FCP"};
    // July 2023 by hand: credits 100 + 11 from purchases and 20 + 13 from notes make 144; debits
    // 50 and the 1605 rows 7 + 17 + 2 + 3 make 79. Adjustments are 3 + 4 = 7, special 9, and 5 + 6
    // = 11. With the reversal code the 30 of CFOP 5929 joins in: 109. DIFAL of DF is 1.50 + 2.50 =
    // 4. FCP of Goiás in 2017 takes the 4 of the model 55 note, not the 2 of the model 65.
    const struct {
        const char* caso;
        int tipo, ano, mes;
        const char* uf;
        const char* estorno;   // the 5929 reversal code setting
        const char *creditos, *debitos;
        std::vector<std::string> textos;
    } casos[] = {
        {"own operations: 1605 a debit only, 5605 a credit only, 5929 left out, the unreduced coupon too", 0, 2023,
         7, "", "", "144,00 7,00 9,00 0,00", "79,00 11,00 0,00", passos},
        {"own operations, the 5929 reversal code set: the note's 5929 is a debit", 0, 2023, 7, "", "DF50000001",
         "144,00 7,00 9,00 0,00", "109,00 11,00 0,00", passos},
        {"own operations of a month without documents: every figure 0", 0, 2023, 8, "", "", "0,00 0,00 0,00 0,00",
         "0,00 0,00 0,00", passos},
        {"DIFAL of the company's state: the origin's shares of every note", 1, 2016, 12, "DF", "",
         "0,00 0,00 0,00 0,00", "4,00 0,00 0,00", {}},
        {"DIFAL of Goiás in December 2016: its FCP too, whatever the model", 1, 2016, 12, "GO", "",
         "0,00 0,00 0,00 0,00", "10,00 0,00 2,00", {}},
        {"DIFAL of Goiás in January 2017: no FCP", 1, 2017, 1, "GO", "", "0,00 0,00 0,00 0,00", "10,00 0,00 0,00",
         {}},
        {"FCP of Goiás: the model 55 notes only", 2, 2017, 1, "GO", "", "0,00 0,00 0,00 0,00", "4,00 0,00 0,00", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Written for each case, also with an empty text, so a code set by one case does not reach
        // the next.
        teste::Executar(bd, {std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                         "('efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf', 4, '") +
                             c.estorno + "') matching (NOME)"});
        f.BtNovo->Click();
        t.FieldByName("TIPO_APURACAO")->SetAsInteger(c.tipo);
        // Own operations, kind 0, have no state, and the field is left alone; the other kinds are
        // worked out for the state given here.
        if (*c.uf) t.FieldByName("UF")->SetAsString(c.uf);
        teste::MesDaApuracao(t, c.ano, c.mes);
        // Figures typed before: each is replaced.
        for (const char* campo : creditos) t.FieldByName(campo)->SetAsCurrency(rtl::Currency(99));
        // 99 and 88 are in none of the expected results, so a field left unwritten shows at once,
        // also where the right figure is 0.
        for (const char* campo : debitos) t.FieldByName(campo)->SetAsCurrency(rtl::Currency(88));
        // Cleared only now, so that texts reported while the month was being set do not count.
        textos.clear();
        f.btnRecalcularCreditos->Click();
        f.btnRecalcularDebitos->Click();
        EXPECT_EQ(campos({creditos[0], creditos[1], creditos[2], creditos[3]}), c.creditos);
        EXPECT_EQ(campos({debitos[0], debitos[1], debitos[2]}), c.debitos);
        // For DIFAL and FCP the expected list is empty, so a progress text reported there fails
        // the case.
        EXPECT_EQ(textos, c.textos);
        EXPECT_EQ(ui::Screen().FindForm<TFProgresso>(), nullptr) << "the progress windows are gone";
        EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
        // Each case is given up, so the next one can enter the same month and kind without being
        // refused as a duplicate, as the first two do.
        f.BtDesistir->Click();
    }
    // Browsing a saved assessment, "Recalcular" changes nothing.
    f.BtNovo->Click();
    teste::MesDaApuracao(t, 2023, 7);
    t.FieldByName("TOTAL_DEBITOS")->SetAsCurrency(rtl::Currency(5));
    f.BtGravar->Click();
    ASSERT_FALSE(db::InEditModes(t.State()));
    f.btnRecalcularCreditos->Click();
    f.btnRecalcularDebitos->Click();
    // A recalculation would give 144 and 79 for this month. The 0 and the typed 5 that remain show
    // that both buttons did nothing.
    EXPECT_EQ(campos({"TOTAL_CREDITOS", "TOTAL_DEBITOS"}), "0,00 5,00");
    EXPECT_EQ(teste::Valor(bd, "select TOTAL_DEBITOS from APURACAO_ICMS where DATA_INICIAL = '2023-07-01'"), "5");
    ui::Free(&f);
}

// The adjustments of a change of taxation of the stock, made with the
// adjustments page's "Recalcular" of an assessment of August 2025: product
// 1001 (10 units on 31/12/2024, replacement cost 13.7812: 17.50 less the
// credits of its ICMS at 12 %, PIS and COFINS) taxed 060 with a 40 % margin in
// 2024 and 000 at 17 % now gives a credit of 32.80 (base 19.29, tax 3.2793
// rounded to 3.28), the other way a debit of 32.80, a change between 20 and
// 60 nothing.
// The previous year's taxation rows (state "24") are written by the test:
// the program keeps them at a product's first change of taxation in a year
// (see the products window's test), and this assessment is of 2025. Without the state's adjustment codes the
// list is left as it was; the list is replaced only after the question.
TEST_F(LivrosFiscais, TheStockTaxationChangeReplacesTheAdjustments) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    std::string origem;
    // The setting is read now and written back at the end, because the test forces it to "1" in a
    // base that other tests use too.
    LerConfiguracao("sped.inventario.origem_valor", "1", true, origem, &bd);
    GravarConfiguracao("sped.inventario.origem_valor", TipoConfigTexto, rtl::Variant(std::string("1")), &bd);
    const std::string atual = teste::Valor(bd, "select TRIB_SAIDA from PRODUTOS_TRIBUTACOES where PRODUTO = '1001' "
                                               "and UF = 'DF'");
    // Removes the adjustment codes both before the test, where their absence is the first case,
    // and after it.
    const std::string chaves = "delete from CONFIGURACAO where NOME starting with 'sped.inventario.cod_ajuste_' or "
                               "NOME starting with 'sped.inventario.desc_ajuste_'";
    // Three rules to switch between: 9601 is type 60 with a margin of 40 %, 9602 type 00 and 9603
    // type 20, both without margin; the rate is 17 % in all three. "matching" updates a row that
    // exists already instead of failing on its key.
    teste::Executar(bd, {"delete from APURACAO_ICMS where DATA_INICIAL = '2025-08-01'", chaves,
                         "update or insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values ('DF000001', "
                         "'OUTROS DEBITOS', 'DF') matching (CODIGO)",
                         "update or insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values ('DF020001', "
                         "'OUTROS CREDITOS', 'DF') matching (CODIGO)",
                         "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, "
                         "ICMS_MARGEM_ST) values (9601, '1', '0', '60', 17, 40) matching (CODIGO)",
                         "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, "
                         "ICMS_MARGEM_ST) values (9602, '1', '0', '00', 17, 0) matching (CODIGO)",
                         "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, "
                         "ICMS_MARGEM_ST) values (9603, '1', '0', '20', 17, 0) matching (CODIGO)"});
    // Current and previous year's rules of 1001; 1002 changes too but had no
    // stock on 31/12/2024.
    auto tributar = [&](const char* agora, const char* antes) {
        // The first argument is the current rule and the second the previous year's, so ("9602",
        // "9601") reads: type 00 now, type 60 before.
        teste::Executar(bd, {std::string("update PRODUTOS_TRIBUTACOES set TRIB_SAIDA = ") + agora +
                                 " where PRODUTO in ('1001', '1002') and UF = 'DF'"});
        for (const char* p : {"1001", "1002"})
            teste::Executar(bd, {std::string("update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) "
                                             "values ('") + p + "', '24', " + antes + ") matching (PRODUTO, UF)"});
    };
    // The settings have just been deleted, yet RO has its codes and a description: they do not
    // depend on the configuration, unlike those of DF, which the test has to set.
    EXPECT_EQ(AjusteAlteracaoTributacao('C', "RO", &bd).Codigo, "RO029999");
    EXPECT_EQ(AjusteAlteracaoTributacao('D', "RO", &bd).Codigo, "RO009999");
    EXPECT_EQ(AjusteAlteracaoTributacao('D', "RO", &bd).Descricao, "DEBITO DE ICMS APURADO CONFORME DECRETO 20709");

    auto dm = teste::NovoModulo<TDMApuracaoICMS>(bd);
    teste::TelaNoModulo<TFormApuracaoICMS>("ApuraodoICMS1", dm.get());
    auto& f = Abrir<TFormApuracaoICMS>("ApuraodoICMS1");
    EXPECT_FALSE(f.btnRecalcularAjustes->Enabled()) << "browsing";
    f.BtNovo->Click();
    TDMApuracaoICMS& d = f.DMApuracao();
    db::TDataSet& t = d.TabelaPrincipal;
    // t is the assessment with its totals, a the list of its adjustments; posting a row in a
    // changes the totals in t.
    db::TDataSet& a = d.TabelaDetalhe;
    teste::MesDaApuracao(t, 2025, 8);
    f.PCEdicao->SetActivePage(f.tsAjustes);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(f.btnRecalcularAjustes->Enabled());
    // An adjustment entered by hand serves as a mark: as long as it is listed with its 5, the list
    // has not been replaced.
    d.NovoAjuste();
    a.FieldByName("AJUSTE")->SetAsString("DF000001");
    a.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(5));
    a.Post();
    auto lista = [&] {
        std::string r;
        // Goes through the list from the first row, so a no longer stands where it did before the
        // call. The text has item, code, description and value of each row, then "|", the credit
        // total and the debit total.
        for (a.First(); !a.Eof(); a.Next())
            r += (r.empty() ? "" : "; ") + std::to_string(a.FieldByName("ITEM")->AsInteger()) + " " +
                 rtl::Trim(a.FieldByName("AJUSTE")->AsString()) + " " + a.FieldByName("DESCRICAO")->AsString() + " " +
                 rtl::CurrToDebugStr(a.FieldByName("VALOR")->AsCurrency());
        return r + " | " + rtl::CurrToDebugStr(t.FieldByName("TOTAL_AJUSTES_CREDITO")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("TOTAL_AJUSTES_DEBITO")->AsCurrency());
    };
    // The two blanks after DF000001 enclose an empty description.
    const std::string manual = "1 DF000001  5.0000 | 0.0000 5.0000";
    ASSERT_EQ(lista(), manual);

    // The state's codes are not set: refused, the list kept.
    tributar("9602", "9601");
    // The missing code is reported in place of the question about replacing the list, for which no
    // answer is scripted here.
    dialogs->ExpectMessage("Código de ajuste de crédito da alteração de tributação não configurado para a UF DF",
                           ui::mrOk);
    f.btnRecalcularAjustes->Click();
    EXPECT_EQ(lista(), manual);
    // Credit gets a code and a description, debit a code only, so debit rows show an empty
    // description below.
    GravarConfiguracao("sped.inventario.cod_ajuste_C_DF", TipoConfigTexto, rtl::Variant(std::string("DF020001")), &bd);
    GravarConfiguracao("sped.inventario.desc_ajuste_C_DF", TipoConfigTexto, rtl::Variant(std::string("ESTOQUE ST")), &bd);
    GravarConfiguracao("sped.inventario.cod_ajuste_D_DF", TipoConfigTexto, rtl::Variant(std::string("DF000001")), &bd);
    // Not confirmed: nothing changes.
    dialogs->ExpectMessage("Os ajustes desta apuração serão substituídos", ui::mrNo);
    f.btnRecalcularAjustes->Click();
    EXPECT_EQ(lista(), manual);

    // For one unit, 13.7812 with the 40 % margin is 19.2937, in cents 19.29; 17 % of that gives
    // 3.28, and 10 units give 32.80. The direction of the change decides between credit and debit,
    // not the amount. Type 20 against 60 leaves no row, so the text starts with the blank before
    // "|" and both totals are zero.
    struct Caso {
        const char *agora, *antes, *esperado;
    } casos[] = {
        {"9602", "9601", "1 DF020001 ESTOQUE ST 32.8000 | 32.8000 0.0000"},
        {"9601", "9602", "1 DF000001  32.8000 | 0.0000 32.8000"},
        {"9603", "9601", " | 0.0000 0.0000"},
    };
    // The cases run in one open assessment, each replacing the list of the one before; the first
    // also takes away the adjustment entered by hand.
    for (const Caso& c : casos) {
        tributar(c.agora, c.antes);
        dialogs->ExpectMessage("Os ajustes desta apuração serão substituídos", ui::mrYes);
        f.btnRecalcularAjustes->Click();
        EXPECT_EQ(lista(), c.esperado) << c.agora << " / " << c.antes;
    }
    // Saved with the debit.
    tributar("9601", "9602");
    // Recalculated once more because the last case left the list empty.
    dialogs->ExpectMessage("Os ajustes desta apuração serão substituídos", ui::mrYes);
    f.btnRecalcularAjustes->Click();
    f.BtGravar->Click();
    // A single entry read from the base shows that the lists replaced before the save left no rows
    // behind.
    EXPECT_EQ(teste::Valor(bd, "select list(A.ITEM || ' ' || trim(A.AJUSTE) || ' ' || A.VALOR) from AJUSTE_ICMS A "
                               "join APURACAO_ICMS P on P.ID = A.ID where P.DATA_INICIAL = '2025-08-01'"),
              "1 DF000001 32.80");
    EXPECT_EQ(teste::Valor(bd, "select cast(TOTAL_AJUSTES_DEBITO as varchar(20)) from APURACAO_ICMS where "
                               "DATA_INICIAL = '2025-08-01'"),
              "32.80");
    EXPECT_FALSE(f.btnRecalcularAjustes->Enabled());
    // Edited again: the stored adjustment gives way to the new one of the
    // same item number.
    f.BtAlterar->Click();
    tributar("9602", "9601");
    dialogs->ExpectMessage("Os ajustes desta apuração serão substituídos", ui::mrYes);
    f.btnRecalcularAjustes->Click();
    f.BtGravar->Click();
    // The credit has taken the debit's place under item 1, and the totals checked next follow: the
    // 32.80 moves from debit to credit.
    EXPECT_EQ(teste::Valor(bd, "select list(A.ITEM || ' ' || trim(A.AJUSTE) || ' ' || A.DESCRICAO || ' ' || A.VALOR) "
                               "from AJUSTE_ICMS A join APURACAO_ICMS P on P.ID = A.ID where P.DATA_INICIAL = "
                               "'2025-08-01'"),
              "1 DF020001 ESTOQUE ST 32.80");
    EXPECT_EQ(teste::Valor(bd, "select cast(TOTAL_AJUSTES_CREDITO as varchar(20)) || ' ' || "
                               "cast(TOTAL_AJUSTES_DEBITO as varchar(20)) from APURACAO_ICMS where "
                               "DATA_INICIAL = '2025-08-01'"),
              "32.80 0.00");
    ui::Free(&f);

    // The products get their rule back before rules 9601 to 9603 are deleted, since until then
    // they refer to one of them.
    teste::Executar(bd, {"delete from APURACAO_ICMS where DATA_INICIAL = '2025-08-01'", chaves,
                         "delete from PRODUTOS_TRIBUTACOES where UF = '24' and PRODUTO in ('1001', '1002')",
                         "update PRODUTOS_TRIBUTACOES set TRIB_SAIDA = " + atual +
                             " where PRODUTO in ('1001', '1002') and UF = 'DF'",
                         "delete from TRIBUTACOES where CODIGO in (9601, 9602, 9603)"});
    GravarConfiguracao("sped.inventario.origem_valor", TipoConfigTexto, rtl::Variant(origem), &bd);
}

// The month's SPED Fiscal file (profile A), its sample kept under the
// prefix, handed to the check with its path; its folder removed after.
void ArquivoDoMes(db::TIBDatabase& bd, const teste::TMesFiscal& mes, const std::string& prefixo,
                  const std::function<void(const std::string& arquivo, const std::string& bytes)>& verificar) {
    const std::string pasta = rtl::CreateTempDir({}, "quarv-mes-");
    TDMSPED sped(nullptr, &bd);
    sped.SetDataInicial(mes.DataInicial);
    sped.SetDataFinal(mes.DataFinal);
    sped.SetFinalidade("0");
    sped.SetPerfil('A');
    // The name is made from the company's CNPJ and the first day of the month; prefixo only goes
    // into the name of the sample that is kept.
    const std::string arquivo = pasta + "/" + NomeArquivoSPEDFiscal(mes.CNPJ, mes.DataInicial);
    sped.SetNomeArquivo(arquivo);
    EXPECT_TRUE(sped.GerarArquivo());
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", prefixo + rtl::ExtractFileName(arquivo), bytes);
    // The path is good only during this call, as the folder is deleted right after. A check that
    // needs the file itself, and not just its bytes, has to run inside verificar.
    verificar(arquivo, bytes);
    rtl::DeleteTree(pasta);
}

// An adjustment of January's assessment with a process and a fiscal document
// entered on the adjustments page's tabs: saved with it, written by the
// month's file as E111, E112 and E113; deleting the adjustment takes its
// process and document with it.
TEST_F(LivrosFiscais, AnAdjustmentsProcessAndDocumentReachBlockE) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    const std::string janeiro = std::to_string(mes.Apuracoes[0]);
    teste::Executar(bd, {"update or insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values ('DF020001', "
                         "'OUTROS CREDITOS', 'DF') matching (CODIGO)"});
    const std::string totais = "select TOTAL_AJUSTES_CREDITO || ';' || SALDO_APURADO || ';' || SALDO_FINAL from "
                               "APURACAO_ICMS where ID = " + janeiro;
    // Taken before the adjustment is made and compared at the end: the credit total and both
    // balances must return to these figures, as other tests use the fixture month too.
    const std::string antes = teste::Valor(bd, totais);
    const std::string fornecedor = std::to_string(mes.Fornecedor);
    const std::string nome = teste::Valor(bd, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = " + fornecedor);
    auto dm = teste::NovoModulo<TDMApuracaoICMS>(bd);
    teste::TelaNoModulo<TFormApuracaoICMS>("ApuraodoICMS1", dm.get());
    auto& f = Abrir<TFormApuracaoICMS>("ApuraodoICMS1");
    ASSERT_EQ(f.tabAjuste->Tabs().Count(), 2);
    EXPECT_EQ(f.tabAjuste->Tabs()[0], "Processos");
    EXPECT_EQ(f.tabAjuste->Tabs()[1], "Documentos Fiscais");
    TDMApuracaoICMS& d = f.DMApuracao();
    // January's assessment exists already in the fixture month, so it is found by its key and
    // edited, not made anew.
    ASSERT_TRUE(d.Localizar("ID", janeiro));
    f.BtAlterar->Click();
    f.PCEdicao->SetActivePage(f.tsAjustes);
    ui::Application().ProcessMessages();
    db::TDataSet& a = d.TabelaDetalhe;
    // Typed in the page's fields: the code chosen in the list, the text and
    // the value typed, posted by the small navigator.
    f.fbAjustes->btnNovo->Click();
    ASSERT_EQ(a.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(f.ActiveControl(), f.cbAjuste);
    // The list shows code and description in one text, while the record keeps the code and shows
    // the description in a field of its own.
    const int item = f.cbAjuste->Items().IndexOf("DF020001 - OUTROS CREDITOS");
    ASSERT_GE(item, 0);
    f.cbAjuste->UserSelect(item);
    EXPECT_EQ(rtl::Trim(a.FieldByName("AJUSTE")->AsString()), "DF020001");
    EXPECT_EQ(a.FieldByName("DESCRICAO_AJUSTE")->AsString(), "OUTROS CREDITOS");
    // Inside the loop nome is the name of a control and hides the supplier's name declared above,
    // which is used again for the document.
    for (const auto& [nome, texto] : {std::pair{"edDescricaoAjuste", "CREDITO PRESUMIDO"}, std::pair{"edValorAjuste", "12,50"}}) {
        auto* e = dynamic_cast<ui::TDBEdit*>(f.FindComponent(nome));
        ASSERT_NE(e, nullptr) << nome;
        e->SetFocus();
        e->SelectAll();
        ui::TypeText(e, texto);
        // UpdateRecord carries the typed text into the record at once, so the value is there when
        // the navigator posts the row.
        e->UpdateRecord();
    }
#ifdef QUARV_TESTE_QT
    // In Qt runs the layout is checked and a picture kept while the row is still being entered,
    // with the page's fields filled.
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(f, rtl::teste::PastaAmostras("livros-fiscais") + "/FormApuracaoICMS_Ajustes.png"));
#endif
    f.nvAjuste->BtnClick(ui::nbPost);
    ASSERT_EQ(a.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(rtl::CurrToDebugStr(a.FieldByName("VALOR")->AsCurrency()), "12.5000");
    // The grids of processes and documents take turns: the chosen tab decides which of them is
    // visible, and the processes come first.
    EXPECT_TRUE(f.grdProcessos->Visible());
    EXPECT_FALSE(f.grdDocumentosAjuste->Visible());
    EXPECT_EQ(f.grdProcessos->Columns()[2]->PickList.Count(), 4);
    db::TDataSet& p = d.dstAjusteProcessos;
    p.Append();
    // A new process takes over the ITEM of the adjustment that a stands on and is numbered within
    // it, starting with SUBITEM 1.
    EXPECT_EQ(p.FieldByName("ITEM")->AsInteger(), a.FieldByName("ITEM")->AsInteger());
    EXPECT_EQ(p.FieldByName("SUBITEM")->AsInteger(), 1);
    p.FieldByName("NUMERO_DA")->SetAsString("DA-778");
    p.FieldByName("NUMERO_PROCESSO")->SetAsString("PROC-2025-01");
    // SetText takes the entry as shown and stores its number, 2; DisplayText turns the number back
    // into the entry.
    p.FieldByName("ORIGEM_PROCESSO")->SetText(f.grdProcessos->Columns()[2]->PickList[2]);
    EXPECT_EQ(p.FieldByName("ORIGEM_PROCESSO")->AsInteger(), 2);
    EXPECT_EQ(p.FieldByName("ORIGEM_PROCESSO")->DisplayText(), "2 - Justiça estadual");
    p.FieldByName("DESCRICAO")->SetAsString("LIMINAR");
    p.FieldByName("COMPLEMENTO")->SetAsString("MANDADO DE SEGURANCA");
    p.Post();
    // An origin with no process number to qualify stays out of the file.
    p.Append();
    // DA-779 gets an origin but no NUMERO_PROCESSO, and its E112 in the file has both places
    // empty.
    p.FieldByName("NUMERO_DA")->SetAsString("DA-779");
    p.FieldByName("ORIGEM_PROCESSO")->SetText(f.grdProcessos->Columns()[2]->PickList[3]);
    p.FieldByName("DESCRICAO")->SetAsString("GUIA");
    p.Post();

    ASSERT_TRUE(f.tabAjuste->UserSelect(1));
    EXPECT_TRUE(f.grdDocumentosAjuste->Visible());
    EXPECT_FALSE(f.grdProcessos->Visible());
    db::TDataSet& df = d.dstAjusteDF;
    df.Append();
    // An unknown person is refused as soon as the field is set. df stays in insert, and the steps
    // below go on with the same row.
    EXPECT_THROW(df.FieldByName("PESSOA")->SetAsInteger(987654), rtl::Exception);
    // A name typed searches the people with it; the person chosen shows
    // its registered name.
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", fornecedor));
    // Four lower-case letters are only the beginning of the name, so they start the search whose
    // answer was scripted just before. PESSOA and the full name then come from the person chosen.
    df.FieldByName("NOME_PESSOA")->SetAsString(rtl::AnsiLowerCase(rtl::Copy(nome, 1, 4)));
    EXPECT_EQ(df.FieldByName("PESSOA")->AsInteger(), mes.Fornecedor);
    EXPECT_EQ(df.FieldByName("NOME_PESSOA")->AsString(), nome);
    df.FieldByName("MODELO")->SetAsString("55");
    df.FieldByName("SERIE")->SetAsString("1");
    df.FieldByName("NUMERO")->SetAsInteger(4321);
    // Four days after the first of January, which the E113 record shows as 05012025.
    df.FieldByName("DATA_EMISSAO")->SetAsDateTime(mes.DataInicial + 4);
    df.FieldByName("COD_ITEM")->SetAsString(mes.Produtos[0]);
    // Raw 125000 is 12.50; the query below gives "12.50", the file "12,5".
    df.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromRaw(125000));
    df.Post();
    // One press saves the assessment with the adjustment, its processes and its document, which so
    // far were only posted in the module's datasets.
    f.BtGravar->Click();
    ASSERT_NE(d.TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    // The new adjustment has the highest ITEM, so the expected number is asked from the base and
    // does not depend on how many January had before.
    EXPECT_EQ(teste::Valor(bd, "select ITEM || ';' || SUBITEM || ';' || NUMERO_DA || ';' || ORIGEM_PROCESSO from "
                               "AJUSTE_ICMS_PROCESSOS where ID = " + janeiro + " and SUBITEM = 1"),
              teste::Valor(bd, "select max(ITEM) from AJUSTE_ICMS where ID = " + janeiro) + ";1;DA-778;2");
    EXPECT_EQ(teste::Valor(bd, "select PESSOA || ';' || NUMERO || ';' || VALOR from AJUSTE_ICMS_DF where ID = " + janeiro),
              fornecedor + ";4321;12.50");

    // The records are looked for as one block, which fixes their order: the E111, its processes,
    // then its document. Number 4321 is written with nine digits. When the block is not found, 400
    // characters from the E110 on are printed.
    ArquivoDoMes(bd, mes, "ajuste-", [&](const std::string&, const std::string& bytes) {
        EXPECT_NE(bytes.find("\r\n|E111|DF020001|CREDITO PRESUMIDO|12,5|\r\n"
                             "|E112|DA-778|PROC-2025-01|2|LIMINAR|MANDADO DE SEGURANCA|\r\n"
                             "|E112|DA-779|||GUIA||\r\n"
                             "|E113|" + fornecedor + "|55|1||000004321|05012025|" + mes.Produtos[0] + "|12,5||\r\n"),
                  std::string::npos)
            << bytes.substr(bytes.find("|E110|"), 400);
    });

    f.BtAlterar->Click();
    // The adjustment is looked up by its description, so it does not matter on which row the page
    // stands after the save.
    ASSERT_TRUE(a.Locate("DESCRICAO", rtl::Variant(std::string("CREDITO PRESUMIDO"))));
    f.fbAjustes->btnExcluir->Click();
    f.BtGravar->Click();
    // Both counts cover the whole assessment, not just the deleted item, so January must have no
    // other processes or documents.
    EXPECT_EQ(teste::Valor(bd, "select count(*) from AJUSTE_ICMS_PROCESSOS where ID = " + janeiro), "0");
    EXPECT_EQ(teste::Valor(bd, "select count(*) from AJUSTE_ICMS_DF where ID = " + janeiro), "0");
    EXPECT_EQ(teste::Valor(bd, totais), antes);
    ui::Free(&f);
}

// January's CIAP entered through the assessment window: an asset's opening
// balance with an other-credit line, the summary's outputs typed, saved and
// written by the SPED Fiscal file's block G; February imports it at the next
// installment.
TEST_F(LivrosFiscais, TheCIAPOfAMonthEnteredThroughTheWindowGoesToBlockG) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    const std::string janeiro = std::to_string(mes.Apuracoes[0]);
    auto limpar = [&] {
        // Other credits, movements and summary go before the asset and the products, so that no
        // row is deleted while another still refers to it. Only January needs this, as the other
        // months are given up without saving.
        teste::Executar(bd, {"delete from MOVIMENTACAO_CIAP_OC where ID = " + janeiro,
                             "delete from MOVIMENTACAO_CIAP where ID = " + janeiro,
                             "delete from APURACAO_CIAP where ID = " + janeiro,
                             "delete from PRODUTO_ATIVOIMOB where CODIGO = 'BEM-CIAP'",
                             "delete from PRODUTOS where CODIGO in ('BEM-CIAP', 'BEM-CIAP2')"});
    };
    limpar();
    // Both products are of type 8, which the movement accepts as a fixed asset. Only BEM-CIAP has
    // an asset row, with 48 installments and the name "EMPILHADEIRA 2T", which the G125 record
    // shows in place of the code.
    teste::Executar(bd, {"insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO) values "
                         "('BEM-CIAP', 'EMPILHADEIRA', 1, 'UN', " + std::to_string(mes.Fornecedor) + ", 8)",
                         "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO) values "
                         "('BEM-CIAP2', 'EMPILHADEIRA ELETRICA', 1, 'UN', " + std::to_string(mes.Fornecedor) + ", 8)",
                         "insert into PRODUTO_ATIVOIMOB (CODIGO, ID_BEM, PARCELAS_APROPRIADAS) values ('BEM-CIAP', "
                         "'EMPILHADEIRA 2T', 48)"});
    auto dm = teste::NovoModulo<TDMApuracaoICMS>(bd);
    teste::TelaNoModulo<TFormApuracaoICMS>("ApuraodoICMS1", dm.get());
    auto& f = Abrir<TFormApuracaoICMS>("ApuraodoICMS1");
    ASSERT_EQ(f.PCEdicao->PageCount(), 4);
    EXPECT_EQ(f.tsCIAP->Caption(), "&4 CIAP");
    EXPECT_EQ(f.btnImportarCIAP->Hint(), "Importar apuração do mês anterior");
    TDMApuracaoICMS& d = f.DMApuracao();
    db::TDataSet& s = d.dstApuracaoCIAP;
    db::TDataSet& m = d.dstMovimentacaoCIAP;
    auto valor = [](db::TDataSet& ds, const char* c) { return rtl::CurrToDebugStr(ds.FieldByName(c)->AsCurrency()); };
    ASSERT_TRUE(d.Localizar("ID", janeiro));
    f.BtAlterar->Click();
    f.PCEdicao->SetActivePage(f.tsCIAP);
    ui::Application().ProcessMessages();
    f.btnNovaMovimentacaoCIAP->Click();
    ASSERT_EQ(m.State(), db::TDataSetState::dsInsert);
    // Only a fixed asset may be the movement's asset.
    try {
        // The exception is caught by hand, not with EXPECT_THROW, because its message is compared
        // too. ADD_FAILURE is reached only when the value was accepted.
        m.FieldByName("CODIGO_BEM")->SetAsString(mes.Produtos[0]);
        ADD_FAILURE() << "a product of another type was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Produto " + mes.Produtos[0] + " não é do tipo 'Ativo Imobilizado'");
    }
    try {
        m.FieldByName("CODIGO_BEM")->SetAsString("NAO-EXISTE");
        ADD_FAILURE() << "an unknown product was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Cód. do Bem/Componente 'NAO-EXISTE' não encontrado");
    }
    m.FieldByName("CODIGO_BEM")->SetAsString("BEM-CIAP");
    EXPECT_EQ(m.FieldByName("DESCRICAO_BEM")->AsString(), "EMPILHADEIRA");
    // A description typed opens the products search with it: a search given
    // up brings the asset's description back, a product chosen becomes the
    // asset; its own description in another case searches nothing.
    auto* descricao = dynamic_cast<ui::TDBEdit*>(f.FindComponent("edDescricaoBem"));
    ASSERT_NE(descricao, nullptr);
    EXPECT_FALSE(descricao->ReadOnly());
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& p) { p.SetModalResult(ui::mrCancel); });
    // With the search cancelled, the description goes back to that of the asset still set, and the
    // typed text does not stay.
    m.FieldByName("DESCRICAO_BEM")->SetAsString("EMPILHADEIRA EL");
    EXPECT_EQ(m.FieldByName("DESCRICAO_BEM")->AsString(), "EMPILHADEIRA");
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "BEM-CIAP2"));
    // The same text as before, this time with a product chosen in the search: code and description
    // change together.
    m.FieldByName("DESCRICAO_BEM")->SetAsString("EMPILHADEIRA EL");
    EXPECT_EQ(m.FieldByName("CODIGO_BEM")->AsString(), "BEM-CIAP2");
    EXPECT_EQ(m.FieldByName("DESCRICAO_BEM")->AsString(), "EMPILHADEIRA ELETRICA");
    // No answer is scripted here, as no search is expected.
    m.FieldByName("DESCRICAO_BEM")->SetAsString("empilhadeira eletrica");
    EXPECT_EQ(m.FieldByName("CODIGO_BEM")->AsString(), "BEM-CIAP2");
    // Back to the asset that has the 48 installments, on which the file and the February import
    // below depend.
    m.FieldByName("CODIGO_BEM")->SetAsString("BEM-CIAP");
    EXPECT_EQ(m.FieldByName("DESCRICAO_BEM")->AsString(), "EMPILHADEIRA");
    m.FieldByName("DATA")->SetAsDateTime(mes.DataInicial);
    // The first entry stores SI. The ICMS amounts that follow, 100 + 10 + 5, make up the opening
    // balance of 115.
    f.cbTipoCIAP->SetItemIndex(0);
    f.cbTipoCIAP->Click();
    EXPECT_EQ(m.FieldByName("TIPO")->AsString(), "SI");
    m.FieldByName("VALOR_ICMS_OP")->SetAsCurrency(100);
    m.FieldByName("VALOR_ICMS_ST")->SetAsCurrency(10);
    m.FieldByName("VALOR_ICMS_FRETE")->SetAsCurrency(5);
    m.FieldByName("NUM_PARCELA")->SetAsInteger(47);
    // Raw 24000 is 2.40, which is 115 over 48 installments (2.3958) in cents.
    m.FieldByName("VALOR_PARCELA")->SetAsCurrency(rtl::Currency::FromRaw(24000));
    m.Post();
    EXPECT_EQ(valor(s, "SALDO_ANTERIOR"), "115.0000");
    EXPECT_EQ(valor(s, "VALOR_PARCELAS"), "2.4000");
    // Another type takes the opening balance out again; back to SI puts it in.
    f.btnAlterarMovimentacaoCIAP->Click();
    // Of these two types only SI counts in SALDO_ANTERIOR, while the installment of 2.40 counts
    // with both.
    m.FieldByName("TIPO")->SetAsString("IM");
    m.Post();
    EXPECT_EQ(valor(s, "SALDO_ANTERIOR"), "0.0000");
    EXPECT_EQ(valor(s, "VALOR_PARCELAS"), "2.4000");
    f.btnAlterarMovimentacaoCIAP->Click();
    m.FieldByName("TIPO")->SetAsString("SI");
    m.Post();
    EXPECT_EQ(valor(s, "SALDO_ANTERIOR"), "115.0000");
    // The index is truncated to 4 decimals, the ICMS rounded to cents.
    s.FieldByName("VALOR_SAIDAS_TRIBEXP")->SetAsCurrency(98765);
    // 98765 over 100000 is 0.98765, cut to 0.9876 and not rounded up to 0.9877. 2.40 times 0.9876
    // is 2.37024, so the ICMS is 2.37.
    s.FieldByName("VALOR_TOTAL_SAIDAS")->SetAsCurrency(100000);
    EXPECT_DOUBLE_EQ(s.FieldByName("INDICE")->AsFloat(), 0.9876);
    EXPECT_EQ(valor(s, "VALOR_ICMS"), "2.3700");
    // A total of 0 raises no error: index and ICMS both become 0. The total is put back
    // afterwards, since the saved row and the G110 record need it.
    s.FieldByName("VALOR_TOTAL_SAIDAS")->SetAsCurrency(0);
    EXPECT_DOUBLE_EQ(s.FieldByName("INDICE")->AsFloat(), 0);
    EXPECT_EQ(valor(s, "VALOR_ICMS"), "0.0000");
    s.FieldByName("VALOR_TOTAL_SAIDAS")->SetAsCurrency(100000);
    db::TDataSet& o = d.dstMovimentacaoCIAP_OC;
    // The other credit is 10 times 900 / 1000, that is 9, and its sum goes into the summary's
    // OUTROS_CREDITOS. The first line of the movement gets item 1.
    o.Append();
    EXPECT_EQ(o.FieldByName("ITEM")->AsInteger(), 1);
    o.FieldByName("DATA_INICIAL")->SetAsDateTime(mes.DataInicial);
    o.FieldByName("DATA_FINAL")->SetAsDateTime(mes.DataFinal);
    o.FieldByName("NUM_PARCELA")->SetAsInteger(1);
    o.FieldByName("VALOR_PARCELA")->SetAsCurrency(10);
    o.FieldByName("VALOR_SAIDAS_OC")->SetAsCurrency(900);
    o.FieldByName("VALOR_TOTAL_SAIDAS")->SetAsCurrency(1000);
    o.Post();
    EXPECT_EQ(valor(s, "OUTROS_CREDITOS"), "9.0000");
    // With its other credit the movement keeps its type.
    f.btnAlterarMovimentacaoCIAP->Click();
    m.FieldByName("TIPO")->SetAsString("IM");
    // The refusal comes at Post, not when the type is set. Cancel then brings SI back, so the
    // movement can be saved as it was.
    EXPECT_THROW(m.Post(), rtl::Exception);
    m.Cancel();
    EXPECT_EQ(m.FieldByName("TIPO")->AsString(), "SI");
    f.BtGravar->Click();
    EXPECT_EQ(teste::Valor(bd, "select SALDO_ANTERIOR || ';' || VALOR_PARCELAS || ';' || VALOR_ICMS || ';' || "
                               "OUTROS_CREDITOS from APURACAO_CIAP where ID = " + janeiro),
              "115.00;2.40;2.37;9.00");

    // The month's file writes it.
    ArquivoDoMes(bd, mes, "", [&](const std::string& arquivo, const std::string& bytes) {
        // G110 is the whole summary in one record: 115 and 2.4, the two outputs, the index, the
        // ICMS of 2.37 and the other credits of 9. In G125 installment 47 is written with three
        // digits, and G126 shows the index 0.9 beside the 9 it gives.
        EXPECT_NE(bytes.find("|G110|01012025|31012025|115|2,4|98765|100000|0,9876|2,37|9|"), std::string::npos);
        EXPECT_NE(bytes.find("|G125|EMPILHADEIRA 2T|01012025|SI|100|10|5|0|047|2,4|"), std::string::npos);
        EXPECT_NE(bytes.find("|G126|01012025|31012025|1|10|900|1000|0,9|9|"), std::string::npos);
        int codigo = 0;
        // The checker is given the path, so it has to run before ArquivoDoMes deletes the folder.
        // It reports through codigo, which must be 0; its output is printed when it is not.
        const std::string saida = teste::VerificarSPED(arquivo, codigo);
        EXPECT_EQ(codigo, 0) << saida;
    });

    // February takes January's asset at its last installment.
    ASSERT_TRUE(d.Localizar("ID", std::to_string(mes.Apuracoes[1])));
    f.BtAlterar->Click();
    // February has no CIAP yet, so no question is expected. January's movement comes over as SI
    // with the next installment, 47 + 1 = 48, and with the same balance.
    f.btnImportarCIAP->Click();
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.FieldByName("TIPO")->AsString(), "SI");
    EXPECT_EQ(m.FieldByName("NUM_PARCELA")->AsInteger(), 48);
    EXPECT_EQ(valor(s, "SALDO_ANTERIOR"), "115.0000");
    EXPECT_EQ(valor(s, "VALOR_PARCELAS"), "2.4000");
    // Importing again asks first; deleting the movement takes its values out.
    dialogs->ExpectMessage("Apuração CIAP atual será substituída. Deseja continuar?", ui::mrNo);
    // Answered with no, so the movement already imported stays.
    f.btnImportarCIAP->Click();
    EXPECT_EQ(m.RecordCount(), 1);
    f.btnExcluirMovimentacaoCIAP->Click();
    EXPECT_EQ(m.RecordCount(), 0);
    EXPECT_EQ(valor(s, "SALDO_ANTERIOR"), "0.0000");
    EXPECT_EQ(valor(s, "VALOR_PARCELAS"), "0.0000");
    // Giving up leaves February without a CIAP in the base, which the March case below depends on.
    f.BtDesistir->Click();
    // March: February has no CIAP; January: no December assessment.
    for (const auto& [apuracao, texto] :
         {std::pair{mes.Apuracoes[2], "Não há apuração CIAP na apuração do ICMS para o mês anterior"},
          std::pair{mes.Apuracoes[0], "Não foi encontrada apuração do ICMS para o mês anterior"}}) {
        // Each of the two months is opened for editing, has its import refused with its own
        // message and is given up again.
        ASSERT_TRUE(d.Localizar("ID", std::to_string(apuracao)));
        f.BtAlterar->Click();
        dialogs->ExpectMessage(texto, ui::mrOk);
        f.btnImportarCIAP->Click();
        f.BtDesistir->Click();
    }
    ui::Free(&f);
    // Takes January's saved CIAP and the two products out of the base again, once the window that
    // used them is gone.
    limpar();
}

}  // namespace
