// "Tributações" from the main menu: the ICMS and ISS layouts and the
// fields the situation code enables.
#include "business/products/TributacoesForm.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/tax/TributacoesDados.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class FormTributacoes : public teste::TesteProdutos {};

TEST_F(FormTributacoes, TheSituationCodeDecidesTheFields) {
    Executar(*bd, {"update or insert into TEXTOS (CODIGO, TIPO, TITULO) values (9501, 0, 'OBS DO TESTE') matching (CODIGO)"});
    TDMTributacoes* dm = nullptr;
    auto* menu = teste::NovoMenuPrincipal([&] {
        RegistrarTela("Tributaes1", TTela{&typeid(TFormTributacoes),
                                          [&](ui::TComponent* dono) -> ui::TCustomForm* {
                                              dm = ui::New<TDMTributacoes>(nullptr);
                                              dm->SetBancoDados(bd);
                                              return ui::New<TFormTributacoes>(dono, dm, true);
                                          },
                                          {}});
    });
    menu->Item("Tributaes1")->Click();
    auto* f = ui::Screen().FindForm<TFormTributacoes>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_TRUE(f->gbICMS->Visible());
    EXPECT_FALSE(f->edAliquotaISS->Visible());
    // 61: the single-phase panel with only the retained "ad rem" rate.
    t.FieldByName("ICMS_TIPO")->SetAsString("61");
    f->AtualizarCampos();
    EXPECT_TRUE(f->pnMonofasico->Visible());
    EXPECT_FALSE(f->pnMultifasico->Visible());
    EXPECT_TRUE(f->Controle("edAliquotaAdRemRet")->Enabled());
    for (const char* c : {"edAliquotaAdRem", "edReducaoAdRem", "cbMotivoReducao", "edDiferimentoMono"})
        EXPECT_FALSE(f->Controle(c)->Enabled()) << c;
    // 90 with a fiscal observation: ST and the adjustment code; 00 clears it.
    t.FieldByName("ICMS_TIPO")->SetAsString("90");
    t.FieldByName("TEXTO")->SetAsInteger(9501);
    t.FieldByName("COD_AJUSTE")->SetAsString("SP10099999");
    f->AtualizarCampos();
    EXPECT_TRUE(f->pnMultifasico->Visible());
    EXPECT_TRUE(f->Controle("edAliquotaST")->Enabled());
    EXPECT_TRUE(f->Controle("edReducaoST")->Enabled());
    EXPECT_FALSE(f->Controle("edDiferimento")->Enabled());
    EXPECT_TRUE(f->cbAjuste->Enabled());
    t.FieldByName("ICMS_TIPO")->SetAsString("00");
    f->AtualizarCampos();
    EXPECT_FALSE(f->cbAjuste->Enabled());
    EXPECT_TRUE(t.FieldByName("COD_AJUSTE")->IsNull()) << "cleared with its box";
    EXPECT_FALSE(f->Controle("edAliquotaST")->Enabled());
    // ISS: its rate only.
    t.FieldByName("INCIDENCIA")->SetAsString("2");
    f->AtualizarCampos();
    EXPECT_FALSE(f->gbICMS->Visible());
    EXPECT_TRUE(f->edAliquotaISS->Visible());
    dm->Desistir();
    ui::Free(f);
    LimparRegistrosMenu();
    Executar(*bd, {"delete from TEXTOS where CODIGO = 9501"});
}

}  // namespace

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace {

class FormTributacoesJanela : public ui::qt::QtUiTest {};

// The window as a real one in both ICMS panels (screenshots and layout check).
TEST_F(FormTributacoesJanela, Screenshots) {
    teste::TAmbienteProdutos ambiente;
    auto* dm = ui::New<TDMTributacoes>(nullptr);
    dm->SetBancoDados(&ambiente.bd);
    auto* f = ui::New<TFormTributacoes>(nullptr, dm, false);
    f->Show();
    f->BtNovo->Click();
    for (const char* tipo : {"10", "15"}) {
        dm->TabelaPrincipal.FieldByName("ICMS_TIPO")->SetAsString(tipo);
        f->AtualizarCampos();
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormTributacoes_" + tipo + ".png"));
    }
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
}

}  // namespace
#endif
