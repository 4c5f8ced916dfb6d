/*
 * Checks the splash through its public functions: one instance at a time, default texts and
 * colours, status changes, closing, and colours taken from the user's settings. Each test opens
 * the splash and closes it again, because the reference to the form is global and would otherwise
 * carry over into the next test.
 */
#include "common/UnitSplash.h"

#include <gtest/gtest.h>

#include "common/Funcoes.h"
#include "common/PastasTeste.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {
class Splash : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
};
}  // namespace

TEST_F(Splash, UmSoSplashComVersaoECoresPadrao) {
    MostrarSplash();
    TFormSplash* s = FormSplash();
    ASSERT_NE(s, nullptr);
    MostrarSplash();
    EXPECT_EQ(FormSplash(), s) << "one splash at most";
    EXPECT_EQ(s->Caption(), "QUARV - Sistema Financeiro/Estoque/Vendas");
    EXPECT_EQ(s->ClientWidth(), 320);
    EXPECT_EQ(s->ClientHeight(), 320);
    EXPECT_EQ(s->BorderStyle(), ui::bsNone);
    EXPECT_EQ(s->AlphaBlendValue, 200);
    EXPECT_EQ(s->RegionEllipse().Left, 9);
    EXPECT_EQ(s->RegionEllipse().Bottom, 313);
    EXPECT_EQ(s->Label1.Caption(), "Q U A R V");
    EXPECT_EQ(s->Label2.Caption(), "Gestão Empresarial");
    // The expected text is built from the same version source as the form's, so the test holds for
    // any build number.
    const auto v = LerVersaoArquivo("");
    EXPECT_EQ(s->Label3.Caption(), "Versão " + v.ProductVersion + "\n(Compilação " + v.FileVersion + ")");
    EXPECT_EQ(s->Label4.Caption(), "Aguarde... Carregando...");
    EXPECT_EQ(s->Color(), ui::clNavy);
    EXPECT_EQ(s->Shape1->Brush().Color, ui::clWhite);
    EXPECT_EQ(s->Shape1->Pen().Color, ui::clNavy);
    EXPECT_EQ(s->Shape1->Pen().Width, 15);
    EXPECT_EQ(s->Label1.Texto->Font().Color, ui::clNavy);
    EXPECT_EQ(s->Label1.Sombra->Font().Color, ui::clWhite);
    EXPECT_TRUE(s->Visible());

    MensagemSplash("Conectando...");
    EXPECT_EQ(s->Label4.Caption(), "Conectando...");
    FecharSplash();
    EXPECT_EQ(FormSplash(), nullptr);
    // Shows that the form is gone from the screen's list, not merely hidden.
    EXPECT_EQ(ui::Screen().FormCount(), 0);
    MensagemSplash("depois de fechar");   // does nothing
    FecharSplash();
    EXPECT_EQ(FormSplash(), nullptr);
}

TEST_F(Splash, CoresDoUsuario) {
    // The settings must be written before MostrarSplash, since the form reads its colours once,
    // when it is created.
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteString("Splash", "CorTexto", "clMaroon");
    // A numeric colour has its bytes in the order blue, green, red: 00, FF, FF is yellow.
    ini.WriteString("Splash", "CorBola", "$0000FFFF");
    ini.WriteString("Splash", "CorSombra", "cor que não existe");
    MostrarSplash();
    TFormSplash* s = FormSplash();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Color(), ui::clMaroon);
    EXPECT_EQ(s->Shape1->Brush().Color, ui::clYellow);
    EXPECT_EQ(s->Label4.Sombra->Font().Color, ui::clWhite);   // a bad text keeps the default
    EXPECT_EQ(s->Label4.Texto->Font().Color, ui::clMaroon);
    FecharSplash();
}
