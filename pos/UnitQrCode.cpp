/*
 * Encodes a text as a QR code, turns it into BMP bytes in memory and shows it in a white window.
 * BitmapQrCode makes the module bitmap, Bmp scales it to pixels, and PaintBoxPaint loads the
 * result into the image. Iniciarlizar keeps the bitmap in the form, so a resize redraws it without
 * encoding again. FormQrCode hands out one shared window, tracked by a pointer that the destructor
 * clears. The loading window is separate: a timer calls Avancar to turn its ring of dots.
 */
#include "pos/UnitQrCode.h"

#include <cmath>
#include <cstdint>

#include "platform/report/Barcode.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"

namespace quarv::pdv {

namespace {
// White border in modules on each side; scanners need it to find the code. A code of 21 modules
// becomes a bitmap 29 wide.
constexpr int ZonaQuieta = 4;
// Set by FormQrCode on its first call and reset when that window is destroyed, so it does not
// dangle.
TFormQrCode* instanciaQr = nullptr;

// Writes the low byte first, as BMP headers require: 1078 (0x436) in 4 bytes gives 36 04 00 00 in
// hex.
void Acrescentar(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 24-bit BMP of the bitmap stretched to w x h.
std::string Bmp(const TBitmapQr& b, int w, int h) {
    // BMP rows are padded to a multiple of 4 bytes. For w = 29 the pixels take 87 bytes and the
    // row 88.
    const int linha = (w * 3 + 3) / 4 * 4;
    std::string s = "BM";
    // The pixels start after 54 bytes: a file header of 14 and an info header of 40. The same
    // offset is written again below.
    Acrescentar(s, static_cast<uint32_t>(54 + linha * h), 4);
    Acrescentar(s, 0, 4);
    Acrescentar(s, 54, 4);
    Acrescentar(s, 40, 4);
    Acrescentar(s, static_cast<uint32_t>(w), 4);
    // A positive height declares the rows bottom-up, so it must agree with the descending loop
    // below.
    Acrescentar(s, static_cast<uint32_t>(h), 4);
    Acrescentar(s, 1, 2);
    Acrescentar(s, 24, 2);
    Acrescentar(s, 0, 4);
    Acrescentar(s, static_cast<uint32_t>(linha * h), 4);
    Acrescentar(s, 2835, 4);
    Acrescentar(s, 2835, 4);
    Acrescentar(s, 0, 4);   // colours used
    Acrescentar(s, 0, 4);   // important colours
    for (int y = h - 1; y >= 0; --y) {   // bottom-up rows
        // Nearest-module scaling in integers. Since y < h, the result stays below Altura; with 29
        // modules over 58 pixels, pixels 0 and 1 both fall on module 0.
        const int by = y * b.Altura / h;
        for (int x = 0; x < w; ++x) {
            const int bx = x * b.Largura / w;
            // The three colour bytes are equal, black or white, so their order in the pixel does
            // not matter.
            const char c = b.Pretos[static_cast<size_t>(by * b.Largura + bx)] ? 0 : static_cast<char>(0xFF);
            s.append(3, c);
        }
        s.append(static_cast<size_t>(linha - w * 3), '\0');
    }
    return s;
}
}  // namespace

TFormQrCode::TFormQrCode(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FormQrCode");
    SetBorderStyle(ui::bsNone);
    SetPosition(ui::poDesktopCenter);
    SetClientWidth(500);
    SetClientHeight(500);
    SetColor(ui::clWhite);
    KeyPreview = true;
    PaintBox = CriarControle<ui::TImage>(this, this, "PaintBox", 0, 0, 500, 500);
    // Esc only hides the window; the shared instance and its bitmap live on for the next showing.
    Keys.push_back({ui::VK_ESCAPE, 0, [this](ui::TKey& k) {
                        k = 0;
                        Hide();
                    }});
    OnResize = [this](ui::TObject*) { PaintBoxPaint(); };
}

TBitmapQr BitmapQrCode(const std::string& texto) {
    const report::TQrCode qr = report::EncodeQR(texto);
    TBitmapQr b;
    b.Largura = b.Altura = qr.Size + 2 * ZonaQuieta;
    // Everything starts white and the loop writes just the inner Size x Size modules, which leaves
    // the quiet zone blank.
    b.Pretos.assign(static_cast<size_t>(b.Largura * b.Altura), false);
    for (int y = 0; y < qr.Size; ++y)
        for (int x = 0; x < qr.Size; ++x)
            b.Pretos[static_cast<size_t>((y + ZonaQuieta) * b.Largura + x + ZonaQuieta)] =
                qr.Modules[static_cast<size_t>(y * qr.Size + x)] == '1';
    return b;
}

std::string BmpQrCodeEsticado(const TBitmapQr& bitmap, int largura, int altura) {
    // Bmp would read a module from an empty vector here, so a bitmap without modules is replaced
    // by one white module, giving a blank picture of the requested size.
    if (bitmap.Largura > 0 && bitmap.Altura > 0) return Bmp(bitmap, largura, altura);
    TBitmapQr branco;
    branco.Largura = branco.Altura = 1;
    branco.Pretos = {false};
    return Bmp(branco, largura, altura);
}

// Whole pixels per module keep all modules equally large: 29 modules at 4 pixels give a picture of
// 116 x 116.
std::string BmpQrCode(const TBitmapQr& bitmap, int modulo) {
    return Bmp(bitmap, bitmap.Largura * modulo, bitmap.Altura * modulo);
}

void TFormQrCode::Iniciarlizar(const std::string& StringQrCode) {
    QRCodeBitmap = BitmapQrCode(StringQrCode);
    PaintBoxPaint();
}

ui::TRect TFormQrCode::AreaDesenho(int largura, int altura, const TBitmapQr& b) {
    // Also avoids dividing by zero below; the empty rectangle makes PaintBoxPaint draw nothing.
    if (b.Largura < 1 || b.Altura < 1) return {};
    // A window of 500 x 400 with 29 modules gives a scale of 400 / 29, and so a drawing of 400 x
    // 400.
    const int lado = std::min(largura, altura);
    const double escala = largura < altura ? static_cast<double>(lado) / b.Largura
                                           : static_cast<double>(lado) / b.Altura;
    return {0, 0, static_cast<int>(std::lround(b.Largura * escala)), static_cast<int>(std::lround(b.Altura * escala))};
}

void TFormQrCode::PaintBoxPaint() {
    const ui::TRect r = AreaDesenho(ClientWidth(), ClientHeight(), QRCodeBitmap);
    // True before the first Iniciarlizar, when a resize can already call this with an empty
    // bitmap.
    if (r.Width() < 1 || r.Height() < 1) return;
    // The drawing takes the size of the code.
    PaintBox->SetBounds(0, 0, r.Width(), r.Height());
    PaintBox->LoadFromBytes(Bmp(QRCodeBitmap, r.Width(), r.Height()));
}

TFormQrCode::~TFormQrCode() {
    if (instanciaQr == this) instanciaQr = nullptr;
}

TFormQrCode& FormQrCode() {
    // Created on first use and again after a destroyed instance; the application owns it, so
    // callers must not free it.
    if (!instanciaQr) instanciaQr = ui::New<TFormQrCode>(&ui::Application());
    return *instanciaQr;
}

TFormCarregando::TFormCarregando(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FormCarregando");
    SetBorderStyle(ui::bsNone);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(150);
    SetColor(ui::clWhite);
    lblCarregando = CriarControle<ui::TLabel>(this, this, "lblCarregando", 0, 116, 300, 24, "Carregando...");
    lblCarregando->Alignment = ui::taCenter;
    lblCarregando->AutoSize = false;
    for (int i = 0; i < QtdPontos; ++i) {
        // Dots go clockwise from the top on a radius of 40 around (150, 58); the 7 taken off
        // centres a dot of 14. Dot 0 lands at (143, 11), dot 2 at (183, 51).
        const double angulo = 2 * 3.14159265358979 * i / QtdPontos;
        const int x = 150 + static_cast<int>(std::lround(40 * std::sin(angulo))) - 7;
        const int y = 58 - static_cast<int>(std::lround(40 * std::cos(angulo))) - 7;
        Pontos[i] = CriarControle<ui::TShape>(this, this, ("shpPonto" + std::to_string(i)).c_str(), x, y, 14, 14);
        Pontos[i]->SetShape(ui::stCircle);
        Pontos[i]->SetPen(ui::TPen{ui::clSilver, 1, ui::psSolid});
    }
    tmrAnimacao = new ui::TTimer(this);
    tmrAnimacao->SetName("tmrAnimacao");
    tmrAnimacao->SetInterval(100);
    tmrAnimacao->SetEnabled(false);
    tmrAnimacao->SetOnTimer([this](ui::TObject*) { Avancar(); });
    // Starting on the last dot makes this first Avancar wrap to 0, so the ring is coloured, with
    // the top dot lit, before the timer runs.
    passo_ = QtdPontos - 1;
    Avancar();
    // The timer runs only while the window is visible.
    OnShow = [this](ui::TObject*) { tmrAnimacao->SetEnabled(true); };
    OnHide = [this](ui::TObject*) { tmrAnimacao->SetEnabled(false); };
}

void TFormCarregando::Avancar() {
    passo_ = (passo_ + 1) % QtdPontos;
    for (int i = 0; i < QtdPontos; ++i) {
        // The lit dot and a fading tail behind it.
        const int atras = (passo_ - i + QtdPontos) % QtdPontos;
        const ui::TColor cor = atras == 0 ? ui::TColor(0x00B06000) : atras == 1 ? ui::TColor(0x00D8A060)
                               : atras == 2                    ? ui::TColor(0x00F0D8B8)
                                                               : ui::clWhite;
        Pontos[i]->SetBrush(ui::TBrush{cor, ui::bsSolid});
    }
}

}  // namespace quarv::pdv
