#pragma once
// Pictures in memory and JPEG files: decode, stretch and encode, with no
// window system (photos of the people registers, webcam frames).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A picture as 24-bit RGB pixels, rows from the top, 3 bytes a pixel.
struct TBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;

    TBitmap() = default;
    TBitmap(int w, int h) : Width(w), Height(h), Pixels(static_cast<size_t>(w) * h * 3) {}
    bool Empty() const { return Width <= 0 || Height <= 0; }
    uint8_t* Linha(int y) { return Pixels.data() + static_cast<size_t>(y) * Width * 3; }
    const uint8_t* Linha(int y) const { return Pixels.data() + static_cast<size_t>(y) * Width * 3; }
};

// Decodes JPEG bytes (greyscale, RGB or CMYK files) into RGB. Raises
// EInvalidGraphic ("Imagem JPEG inválida: ...") for bytes that are no JPEG
// or are cut short.
TBitmap LerJPEG(std::string_view bytes);
// Width and height from the JPEG header alone; false when the bytes are no JPEG.
bool DimensoesJPEG(std::string_view bytes, int& largura, int& altura);

// Encodes as a baseline JPEG of the given quality (1..100, clamped); with
// TonsDeCinza the file holds one grey channel. Raises EInvalidGraphic for an
// empty bitmap.
std::string GravarJPEG(const TBitmap& imagem, int Qualidade = 75, bool TonsDeCinza = false);

// The picture stretched (or shrunk) to largura x altura: each target pixel is
// the area-weighted mean of the source pixels it covers. Sizes below 1 raise
// EInvalidGraphic.
TBitmap Esticar(const TBitmap& origem, int largura, int altura);

}  // namespace ui
