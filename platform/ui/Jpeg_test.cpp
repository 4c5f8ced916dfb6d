/*
 * Makes small pictures in memory and checks the JPEG functions by round trip, by refusal of bad
 * bytes and by exact averages after stretching. The capture tests need no camera: one converts a
 * hand-written frame, one looks in a folder without devices, and one registers a fake factory.
 * That last one changes registration shared with the other tests, so it has to undo it before it
 * ends.
 */
#include "platform/ui/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/rtl/TempFolderTest.h"
#include "platform/ui/CapturaVideo.h"
#include "platform/ui/Graphics.h"

namespace ui {
namespace {

// Red runs 0 to 255 from left to right and green from top to bottom. The divisions by w - 1 and h
// - 1 need both sizes to be at least 2.
TBitmap gradiente(int w, int h) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.Linha(y) + x * 3;
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
        }
    return b;
}

TEST(JpegTest, RoundTripKeepsSizeAndColoursWithinTheLossOfTheFormat) {
    const TBitmap original = gradiente(1280, 960);
    const std::string bytes = GravarJPEG(original, 90);
    int w = 0, h = 0;
    ASSERT_TRUE(DimensoesJPEG(bytes, w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 960);
    // TPicture reads the same size from the header.
    TPicture picture;
    picture.LoadFromBytes(bytes);
    EXPECT_EQ(picture.Format(), "jpeg");
    EXPECT_EQ(picture.Width(), 1280);

    const TBitmap lido = LerJPEG(bytes);
    ASSERT_EQ(lido.Width, 1280);
    ASSERT_EQ(lido.Height, 960);
    int pior = 0;
    // 97 is not a multiple of 3, so the samples rotate through the channels: byte 0 is red, byte
    // 97 green, byte 194 blue.
    for (size_t i = 0; i < lido.Pixels.size(); i += 97)
        pior = std::max(pior, std::abs(lido.Pixels[i] - original.Pixels[i]));
    EXPECT_LT(pior, 12);
}

TEST(JpegTest, GreyscaleAndQualityChangeTheFile) {
    const TBitmap original = gradiente(64, 48);
    const std::string cinza = GravarJPEG(original, 30, true);
    const TBitmap lido = LerJPEG(cinza);
    // A grey file still decodes to three bytes a pixel, so grey shows as three equal channels.
    for (size_t i = 0; i < lido.Pixels.size(); i += 3) {
        ASSERT_EQ(lido.Pixels[i], lido.Pixels[i + 1]);
        ASSERT_EQ(lido.Pixels[i], lido.Pixels[i + 2]);
    }
    EXPECT_LT(GravarJPEG(original, 30).size(), GravarJPEG(original, 95).size());
}

TEST(JpegTest, BytesThatAreNoJpegOrAreCutInTheHeaderAreRefused) {
    EXPECT_THROW(LerJPEG("GIF89a......"), EInvalidGraphic);
    const std::string bytes = GravarJPEG(gradiente(32, 32));
    // 40 bytes keep the start of a real JPEG, so this fails further into the header than the GIF
    // text does.
    EXPECT_THROW(LerJPEG(bytes.substr(0, 40)), EInvalidGraphic);
    int w = 0, h = 0;
    EXPECT_FALSE(DimensoesJPEG("\x89PNG", w, h));
    EXPECT_THROW(GravarJPEG(TBitmap{}), EInvalidGraphic);
}

TEST(JpegTest, ShrinkingAveragesTheAreaEachPixelCovers) {
    // A checkerboard of single pixels halves into an even grey.
    TBitmap xadrez(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            std::fill_n(xadrez.Linha(y) + x * 3, 3, static_cast<uint8_t>((x + y) % 2 ? 200 : 0));
    // Each target pixel covers a 2 x 2 block with two pixels of 200 and two of 0, so the mean is
    // 400 / 4 = 100.
    const TBitmap metade = Esticar(xadrez, 4, 3);
    ASSERT_EQ(metade.Width, 4);
    ASSERT_EQ(metade.Height, 3);
    for (uint8_t v : metade.Pixels) EXPECT_EQ(v, 100);
    // Enlarging repeats pixels; the same size is a copy.
    const TBitmap dobro = Esticar(metade, 8, 6);
    EXPECT_EQ(dobro.Width, 8);
    EXPECT_EQ(Esticar(xadrez, 8, 6).Pixels, xadrez.Pixels);
    EXPECT_THROW(Esticar(xadrez, 0, 3), EInvalidGraphic);
}

TEST(CapturaVideoTest, YuyvFramesConvertToRgb) {
    // White, black, and a pure-luma mid grey.
    const uint8_t quadro[] = {235, 128, 16, 128, 126, 128, 126, 128};
    // Four bytes carry two pixels as Y, U, Y, V, with 128 as neutral chroma. Luma runs from 16 to
    // 235, so 126 becomes (126 - 16) * 255 / 219, about 128.
    const TBitmap b = ConverterYUYV(quadro, sizeof quadro, 4, 1);
    const uint8_t esperado[] = {255, 255, 255, 0, 0, 0, 128, 128, 128, 128, 128, 128};
    for (size_t i = 0; i < sizeof esperado; ++i) EXPECT_NEAR(b.Pixels[i], esperado[i], 1) << i;
    // A 4 x 1 frame needs 8 bytes; only 4 are announced here.
    EXPECT_THROW(ConverterYUYV(quadro, 4, 4, 1), ECapturaVideo);
}

class CapturaV4L2Test : public rtl::test::TempFolderTest {};

TEST_F(CapturaV4L2Test, AFolderWithoutCamerasListsNoneAndNamingOneFails) {
    auto captura = CriarCapturaV4L2(Path(""));
    EXPECT_TRUE(captura->Dispositivos().empty());
    EXPECT_THROW(captura->Iniciar("Camera", nullptr), ECapturaVideo);
    // The failed start must leave the object idle, with no frame to copy.
    EXPECT_FALSE(captura->Capturando());
    TBitmap b;
    EXPECT_FALSE(captura->CopiarQuadro(b));
    captura->Parar();   // harmless when stopped
}

TEST(CapturaVideoTest, ARegisteredFactoryReplacesTheV4L2One) {
    struct TFalsa : ICapturaVideo {
        std::vector<std::string> Dispositivos() override { return {"Falsa"}; }
        void Iniciar(const std::string&, TAoQuadro) override {}
        void SetAoQuadro(TAoQuadro) override {}
        void Parar() override {}
        bool Capturando() const override { return false; }
        bool CopiarQuadro(TBitmap&) const override { return false; }
    };
    RegistrarFabricaCapturaVideo([] { return std::make_unique<TFalsa>(); });
    EXPECT_EQ(CriarCapturaVideo()->Dispositivos(), std::vector<std::string>{"Falsa"});
    // Clears the registration, so that later tests are not handed TFalsa.
    RegistrarFabricaCapturaVideo(nullptr);
}

}  // namespace
}  // namespace ui
