#include "common/TRWallpaper.h"

#include <gtest/gtest.h>

#include "common/InputPassword.h"
#include "common/MostrarImagemDialog.h"
#include "common/PastasTeste.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

ui::TRect R(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

TEST(Wallpaper, TheFourStylesPlaceThePictureExactly) {
    struct Caso {
        const char* nome;
        TTRWallpaperStyle estilo;
        int cw, ch, pw, ph;
        ui::TRect esperado;
    };
    const Caso casos[] = {
        {"centred", trwCentered, 100, 80, 30, 20, R(35, 30, 30, 20)},
        {"centred, larger than the control", trwCentered, 100, 80, 151, 20, R(-25, 30, 151, 20)},
        {"stretched", trwStreched, 100, 80, 30, 20, R(0, 0, 100, 80)},
        {"fit, wider picture: full width, centred vertically", trwFit, 200, 200, 400, 100, R(0, 75, 200, 50)},
        {"fit, taller picture: full height, centred sideways", trwFit, 300, 100, 100, 100, R(100, 0, 100, 100)},
        {"fit truncates the width and the left edge", trwFit, 101, 50, 100, 100, R(25, 0, 50, 50)},
        {"fit truncates the height", trwFit, 100, 100, 300, 100, R(0, 33, 100, 33)},
    };
    for (const Caso& c : casos) {
        const auto r = PosicoesWallpaper(c.estilo, c.cw, c.ch, c.pw, c.ph);
        ASSERT_EQ(r.size(), 1u) << c.nome;
        EXPECT_EQ(r[0], c.esperado) << c.nome;
    }
    EXPECT_TRUE(PosicoesWallpaper(trwFit, 100, 100, 0, 10).empty()) << "nothing without a picture";
    EXPECT_TRUE(PosicoesWallpaper(trwTile, 100, 100, 10, 0).empty());
}

TEST(Wallpaper, TilesShiftOddRowsOrOddColumnsByTheOffset) {
    // Rows: n = (|0 - 40| + 100) / 40 = 3, m = 50 / 20 = 2; odd rows start at -40.
    auto r = PosicoesWallpaper(trwTile, 100, 50, 40, 20, 0, omRows);
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r[0], R(0, 0, 40, 20));
    EXPECT_EQ(r[1], R(-40, 20, 40, 20));
    EXPECT_EQ(r[2], R(0, 40, 40, 20));
    EXPECT_EQ(r[3], R(40, 0, 40, 20));
    EXPECT_EQ(r[11], R(120, 40, 40, 20));
    // Columns, offset 10: odd columns move up by 20 - 10; m = (10 + 50) / 20 = 3.
    r = PosicoesWallpaper(trwTile, 100, 50, 40, 20, 10, omColumns);
    ASSERT_EQ(r.size(), 16u);   // n = (30 + 100) / 40 = 3
    EXPECT_EQ(r[0], R(0, 0, 40, 20));
    EXPECT_EQ(r[4], R(40, -10, 40, 20));
    EXPECT_EQ(r[8], R(80, 0, 40, 20));
}

class DialogosImagem : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
};

TEST_F(DialogosImagem, TheViewerFitsThePictureAndEscCloses) {
    ui::TPicture p;
    p.LoadFromBytes(ui::GravarJPEG(ui::TBitmap(1280, 320)));
    dialogs->ExpectModal("dlgMostrarImagem", [](ui::TCustomForm& f) {
        auto& d = static_cast<TdlgMostrarImagem&>(f);
        EXPECT_EQ(f.Caption(), "Imagem");
        EXPECT_EQ(f.ClientWidth(), 632);
        EXPECT_EQ(f.ClientHeight(), 433);
        EXPECT_EQ(d.imgImagem->Style(), trwFit);
        EXPECT_EQ(d.imgImagem->Left(), d.shpMoldura->Left() + 1);
        const auto r = d.imgImagem->Posicoes();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].Width(), d.imgImagem->Width());
        EXPECT_EQ(r[0].Height(), d.imgImagem->Width() / 4);
        ui::SendKey(&f, ui::VK_ESCAPE);
    });
    MostrarImagem(p);
}

TEST_F(DialogosImagem, ThePasswordPromptIsMeasuredInDialogUnitsAndTakesTwentyCharacters) {
    EXPECT_EQ(MulDivArredondado(5, 3, 2), 8);
    EXPECT_EQ(MulDivArredondado(-5, 3, 2), -8);
    EXPECT_EQ(MulDivArredondado(1, 1, 3), 0);
    EXPECT_EQ(MulDivArredondado(164, 7, 4), 287);
    std::string senha = "antiga";
    dialogs->ExpectModal("FormInputPassword", [](ui::TCustomForm& f) {
        auto& d = static_cast<TFormInputPassword&>(f);
        const int w = d.UnidadeLargura(), h = d.UnidadeAltura();
        const ui::IBackend& b = ui::Application().Backend();
        EXPECT_EQ(w, b.TextWidth(f.Font(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52);
        EXPECT_EQ(f.Caption(), "Enviar e-mail");
        EXPECT_EQ(f.ClientWidth(), MulDivArredondado(180, w, 4));
        EXPECT_EQ(f.ClientHeight(), MulDivArredondado(63, h, 8));
        EXPECT_EQ(d.edSenha->Top(), MulDivArredondado(19, h, 8));
        EXPECT_EQ(d.btnCancelar->Left(), MulDivArredondado(92, w, 4));
        EXPECT_EQ(d.btnOk->Width(), MulDivArredondado(50, w, 4));
        EXPECT_EQ(d.edSenha->Text(), "antiga");
        EXPECT_EQ(d.edSenha->PasswordChar(), U'*');
        d.edSenha->SetText("");
        for (char32_t c : std::u32string(U"123456789012345678901234")) ui::SendKeyPress(d.edSenha, c);
        EXPECT_EQ(d.edSenha->Text(), "12345678901234567890");
        d.btnOk->Click();
    });
    EXPECT_TRUE(InputPasswordQuery("Enviar e-mail", "Senha do SMTP", senha));
    EXPECT_EQ(senha, "12345678901234567890");
    dialogs->ExpectModal("FormInputPassword", [](ui::TCustomForm& f) {
        static_cast<TFormInputPassword&>(f).edSenha->SetText("outra");
        ui::SendKey(static_cast<TFormInputPassword&>(f).edSenha, ui::VK_ESCAPE);
    });
    EXPECT_EQ(InputPasswordBox("Enviar e-mail", "Senha do SMTP", "padrao"), "padrao");
}

}  // namespace
