// The fiscal-book windows opened from the main menu: printers, coupons and
// the ICMS assessment, with an assessment made and saved through its window.
#include <gtest/gtest.h>

#include "business/declarations/ApuracaoICMS.h"
#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/ApuracaoIPI.h"
#include "business/declarations/CupomFiscal.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/ReducaoZ.h"
#include "business/sales/VendasTeste.h"
#include "business/tax/ModeloDF.h"
#include "business/tax/UnitImpFiscais.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;

namespace {

class LivrosFiscais : public ui::UiTest {
protected:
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
        });
    }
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
        for (int i = f->PCEdicao->PageCount() - 1; i >= 0; --i) {
            f->PCEdicao->SetActivePageIndex(i);
            ui::Application().ProcessMessages();
        }
        return *f;
    }
    TMenuPrincipal* menu = nullptr;
};

TEST_F(LivrosFiscais, ThePrintersCouponsReductionsAndIPIWindowsOpenFromTheMenu) {
    auto& impressoras = Abrir<TFormImpFiscais>("ImpressorasFiscais1");
    EXPECT_EQ(impressoras.Caption(), "Impressoras Fiscais");
    EXPECT_EQ(impressoras.PCEdicao->PageCount(), 2);
    ui::Free(&impressoras);
    auto& reducoes = Abrir<TFormReducaoZ>("ReduoZ1");
    EXPECT_EQ(reducoes.Caption(), "Redução Z");
    ui::Free(&reducoes);
    auto& ipi = Abrir<TFormApuracaoIPI>("ApuraodoIPI1");
    EXPECT_EQ(ipi.Caption(), "Apuração do IPI");
    ui::Free(&ipi);
    auto& cupons = Abrir<TFormCupomFiscal>("CuponsFiscais1");
    EXPECT_EQ(cupons.Caption(), "Cupons Fiscais");
    // Ctrl+F4 asks for the period and refuses a text that is no date.
    dialogs->ExpectInput("Data inicial:", std::string("32/13/2025"));
    dialogs->ExpectMessage("Data '32/13/2025' inválida", ui::mrOk);
    ui::TKey tecla = ui::VK_F4;
    cupons.OnKeyDown(&cupons, tecla, ui::ssCtrl);
    ui::Free(&cupons);
}

// An ordinary assessment of July 2025 made through its window: the month
// typed, both "Recalcular" pressed, saved; a second one of the same month
// refused.
TEST_F(LivrosFiscais, AnAssessmentMadeThroughItsWindow) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    teste::Executar(bd, {"delete from APURACAO_ICMS where DATA_INICIAL = '2025-07-01'"});
    auto dm = teste::NovoModulo<TDMApuracaoICMS>(bd);
    teste::TelaNoModulo<TFormApuracaoICMS>("ApuraodoICMS1", dm.get());
    auto& f = Abrir<TFormApuracaoICMS>("ApuraodoICMS1");
    EXPECT_EQ(f.Caption(), "Apuração do ICMS");
    ASSERT_EQ(f.PCEdicao->PageCount(), 3);
    EXPECT_EQ(f.tsAjustes->Caption(), "&2 Ajustes / Benefícios / Incentivos");
    EXPECT_EQ(f.tsICMSRecolher->Caption(), "&3 ICMS a Recolher");
    f.BtNovo->Click();
    db::TDataSet& t = f.DMApuracao().TabelaPrincipal;
    t.FieldByName("ANO")->SetAsInteger(2025);
    t.FieldByName("MES")->SetAsInteger(7);
    EXPECT_FALSE(f.edUF->Enabled()) << "kind 0 has no state";
    f.btnRecalcularCreditos->Click();
    f.btnRecalcularDebitos->Click();
    f.BtGravar->Click();
    EXPECT_EQ(teste::Valor(bd, "select count(*) from APURACAO_ICMS where DATA_INICIAL = '2025-07-01' and "
                               "DATA_FINAL = '2025-07-31' and TIPO_APURACAO = 0"),
              "1");
    f.BtNovo->Click();
    t.FieldByName("ANO")->SetAsInteger(2025);
    dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados.", ui::mrOk);
    t.FieldByName("MES")->SetAsInteger(7);
    dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados.", ui::mrOk);
    f.BtGravar->Click();
    EXPECT_EQ(teste::Valor(bd, "select count(*) from APURACAO_ICMS where DATA_INICIAL = '2025-07-01'"), "1");
    f.BtDesistir->Click();
    ui::Free(&f);
    teste::Executar(bd, {"delete from APURACAO_ICMS where DATA_INICIAL = '2025-07-01'"});
}

}  // namespace
