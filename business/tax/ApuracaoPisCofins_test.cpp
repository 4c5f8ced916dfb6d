#include "business/tax/ApuracaoPisCofins.h"

#include <gtest/gtest.h>

#include "business/tax/ApuracaoPisCofinsDados.h"
#include "business/tax/ModeloDF.h"
#include "common/BaseTesteParametros.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class ApuracaoPisCofins : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        db::TIBDatabase& bd = teste::BaseParametros();
        RegistrarBancoPrincipal([&bd] { return &bd; });
        Executar(bd, {"delete from APURACAO_PIS_COFINS"});
    }
    void TearDown() override {
        Executar(teste::BaseParametros(), {"delete from APURACAO_PIS_COFINS"});
        RegistrarBancoPrincipal({});
        ui::UiTest::TearDown();
    }
    teste::TPastasTemporarias pastas;
};

TEST_F(ApuracaoPisCofins, BothMenuItemsOpenTheWindowOfTheirContributionWithItsFourPages) {
#ifdef QUARV_TESTE_QT
    ui::qt::InstallForTest(dialogs, "apuracao-pis-cofins");
#endif
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasTributos(); });
    for (const auto& [item, titulo] : {std::pair{"ApuraodoPIS1", "Apuração do PIS"},
                                       std::pair{"ApuraodaCOFINS1", "Apuração da COFINS"}}) {
        menu->Executar(item);
        ui::Application().ProcessMessages();
        TFormApuracaoPisCofins* f = nullptr;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* a = dynamic_cast<TFormApuracaoPisCofins*>(ui::Screen().Forms(i)); a && a->Caption() == titulo)
                f = a;
        ASSERT_NE(f, nullptr) << item;
        EXPECT_EQ(f->DMApuracao()->Imposto(), std::string(item) == "ApuraodoPIS1" ? 0 : 1);
        ASSERT_EQ(f->PCEdicao->PageCount(), 4);
        const char* paginas[] = {"&1 Principal", "&2 Créditos", "&3 Débitos", "&4 Outras receitas"};
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(f->PCEdicao->Pages(p)->Caption(), paginas[p]);
            f->PCEdicao->SetActivePageIndex(p);
#ifdef QUARV_TESTE_QT
            ui::Application().ProcessMessages();
            EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << titulo << " " << p;
            const std::string dir = ui::qt::TestOutputDir() + "/apuracao-pis-cofins";
            rtl::ForceDirectories(dir);
            EXPECT_TRUE(ui::qt::SaveScreenshot(*f, dir + "/" + f->Name() + "-" + std::to_string(p + 1) + ".png"));
#endif
        }
        menu->Executar(item);
        int abertas = 0;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* a = dynamic_cast<TFormApuracaoPisCofins*>(ui::Screen().Forms(i)); a && a->Caption() == titulo)
                ++abertas;
        EXPECT_EQ(abertas, 1) << "the open window comes forward";
    }
    while (auto* f = ui::Screen().FindForm<TFormApuracaoPisCofins>()) ui::Free(f);
    LimparRegistrosMenu();
}

rtl::Currency R(const char* v) { return rtl::Currency::FromDouble(std::stod(v)); }

TEST_F(ApuracaoPisCofins, TheFormulasCascadeFromTheRowsToTheAmountsToPay) {
    db::TIBDatabase& bd = teste::BaseParametros();
    auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
    dm->SetImposto(0);
    dm->Novo();
    db::TDataSet& a = dm->TabelaPrincipal;
    EXPECT_EQ(a.FieldByName("IMPOSTO")->AsInteger(), 0);
    a.FieldByName("ANO")->SetAsInteger(2025);
    a.FieldByName("MES")->SetAsInteger(2);
    EXPECT_EQ(a.FieldByName("DATA_INICIAL")->AsDateTime(), rtl::EncodeDate(2025, 2, 1));
    EXPECT_EQ(a.FieldByName("DATA_FINAL")->AsDateTime(), rtl::EncodeDate(2025, 2, 28));

    // A non-cumulative and a cumulative contribution.
    db::TDataSet& d = dm->dstDetDebitos;
    d.Append();
    d.FieldByName("COD_CONTRIB_SOCIAL")->SetAsString("01");
    d.FieldByName("BASE_CALCULO")->SetAsCurrency(R("1000"));
    d.FieldByName("ALIQUOTA")->SetAsFloat(1.65);
    EXPECT_EQ(d.FieldByName("VALOR_BRUTO_CONTRIB")->AsCurrency(), R("16.5"));
    d.FieldByName("VALOR_AJ_ACRESCIMO")->SetAsCurrency(R("0.5"));
    EXPECT_EQ(d.FieldByName("VALOR_LIQ_CONTRIB")->AsCurrency(), R("17"));
    d.Post();
    d.Append();
    d.FieldByName("COD_CONTRIB_SOCIAL")->SetAsString("51");
    d.FieldByName("BASE_CALCULO")->SetAsCurrency(R("1000.77"));
    d.FieldByName("ALIQUOTA")->SetAsFloat(0.65);
    EXPECT_EQ(d.FieldByName("VALOR_BRUTO_CONTRIB")->AsCurrency(), R("6.51")) << "6.505 to the cent, half up";
    d.Post();
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_NCUM")->AsCurrency(), R("17"));
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_CUM")->AsCurrency(), R("6.51"));

    // A credit used in part.
    db::TDataSet& c = dm->TabelaDetalhe;
    c.Append();
    c.FieldByName("TIPO_CREDITO")->SetAsString("101");
    c.FieldByName("BASE_CALCULO")->SetAsCurrency(R("200"));
    c.FieldByName("ALIQUOTA")->SetAsFloat(1.65);
    EXPECT_EQ(c.FieldByName("VALOR_CREDITO")->AsCurrency(), R("3.3"));
    c.FieldByName("VALOR_CRED_UTILIZADO")->SetAsCurrency(R("3"));
    EXPECT_EQ(c.FieldByName("VALOR_CRED_DISPONIVEL")->AsCurrency(), R("3.3"));
    EXPECT_EQ(c.FieldByName("SALDO_FINAL")->AsCurrency(), R("0.3"));
    c.Post();
    EXPECT_EQ(a.FieldByName("VALOR_CRED_UTILIZADO")->AsCurrency(), R("3"));
    EXPECT_EQ(a.FieldByName("VALOR_LIQ_CONTRIB_NCUM")->AsCurrency(), R("14"));
    a.FieldByName("VALOR_RETIDO_NCUM")->SetAsCurrency(R("1"));
    EXPECT_EQ(a.FieldByName("VALOR_RECOLHER_NCUM")->AsCurrency(), R("13"));
    EXPECT_EQ(a.FieldByName("VALOR_RECOLHER")->AsCurrency(), R("19.51"));
    // More credit than contribution: nothing due, never below zero.
    a.FieldByName("VALOR_CRED_ANTERIOR")->SetAsCurrency(R("20"));
    EXPECT_EQ(a.FieldByName("VALOR_LIQ_CONTRIB_NCUM")->AsCurrency(), R("0"));
    EXPECT_EQ(a.FieldByName("VALOR_RECOLHER_NCUM")->AsCurrency(), R("-1")) << "the withheld value may exceed it";
    a.FieldByName("VALOR_CRED_ANTERIOR")->SetAsCurrency(R("0"));
    // A deleted contribution leaves the totals.
    ASSERT_TRUE(d.Locate("COD_CONTRIB_SOCIAL", rtl::Variant(std::string("51"))));
    d.Delete();
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_CUM")->AsCurrency(), R("0"));
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select VALOR_RECOLHER || ' ' || VALOR_CRED_UTILIZADO from APURACAO_PIS_COFINS"), "13.00 3.00");
    EXPECT_EQ(Valor(bd, "select list(COD_CONTRIB_SOCIAL || ' ' || VALOR_LIQ_CONTRIB) from APURACAO_PIS_DET_DEBITOS"),
              "01 17.00");
    EXPECT_EQ(Valor(bd, "select SALDO_FINAL || '' from APURACAO_PIS_COFINS_CREDITOS"), "0.30");

    // A second PIS assessment of the same month is refused; a COFINS one is not.
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
    try {
        dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(2);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Apuração do PIS para o mês '2/2025' já está cadastrada");
    }
    dm->Desistir();
    auto cofins = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
    cofins->SetImposto(1);
    cofins->Novo();
    cofins->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
    cofins->TabelaPrincipal.FieldByName("MES")->SetAsInteger(2);
    EXPECT_TRUE(cofins->Gravar());
}

TEST_F(ApuracaoPisCofins, DetailsAndAdjustmentsFeedTheirCreditAndGoWithIt) {
    db::TIBDatabase& bd = teste::BaseParametros();
    auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
    dm->SetImposto(1);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
    dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(3);
    db::TDataSet& c = dm->TabelaDetalhe;
    c.Append();
    c.FieldByName("TIPO_CREDITO")->SetAsString("101");
    c.FieldByName("ALIQUOTA")->SetAsFloat(7.6);
    c.FieldByName("VALOR_CRED_UTILIZADO")->SetAsCurrency(R("5"));
    c.Post();
    db::TDataSet& det = dm->dstDetCreditos;
    for (const char* base : {"100", "150.5"}) {
        det.Append();
        det.FieldByName("NATUREZA_CREDITO")->SetAsString(std::string(base) == "100" ? "01" : "02");
        det.FieldByName("CST")->SetAsString("50");
        det.FieldByName("BASE_CALCULO")->SetAsCurrency(R(base));
        det.Post();
    }
    EXPECT_EQ(c.FieldByName("BASE_CALCULO")->AsCurrency(), R("250.5"));
    EXPECT_EQ(c.FieldByName("VALOR_CREDITO")->AsCurrency(), R("19.04")) << "250.50 x 7.6 %, to the cent";
    db::TDataSet& aj = dm->dstAjustesCreditos;
    aj.Append();
    EXPECT_EQ(aj.FieldByName("ITEM")->AsInteger(), 1);
    aj.FieldByName("TIPO_AJUSTE")->SetAsInteger(1);
    aj.FieldByName("VALOR_AJUSTE")->SetAsCurrency(R("2"));
    aj.Post();
    aj.Append();
    EXPECT_EQ(aj.FieldByName("ITEM")->AsInteger(), 2);
    aj.FieldByName("VALOR_AJUSTE")->SetAsCurrency(R("0.5"));
    aj.Post();
    EXPECT_EQ(c.FieldByName("VALOR_AJ_ACRESCIMO")->AsCurrency(), R("2"));
    EXPECT_EQ(c.FieldByName("VALOR_AJ_REDUCAO")->AsCurrency(), R("0.5"));
    EXPECT_EQ(c.FieldByName("VALOR_CRED_DISPONIVEL")->AsCurrency(), R("20.54"));
    // An adjustment turned from reduction to increase moves its value.
    aj.Edit();
    aj.FieldByName("TIPO_AJUSTE")->SetAsInteger(1);
    aj.Post();
    EXPECT_EQ(c.FieldByName("VALOR_AJ_ACRESCIMO")->AsCurrency(), R("2.5"));
    EXPECT_EQ(c.FieldByName("VALOR_AJ_REDUCAO")->AsCurrency(), R("0"));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("VALOR_CRED_UTILIZADO")->AsCurrency(), R("5"));
    // The credit goes with its detail and adjustments, and off the month.
    c.Delete();
    EXPECT_TRUE(det.IsEmpty());
    EXPECT_TRUE(aj.IsEmpty());
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("VALOR_CRED_UTILIZADO")->AsCurrency(), R("0"));
    dm->Desistir();
}

}  // namespace
