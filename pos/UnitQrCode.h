#pragma once
// The QR display for the customer during a TEF transaction, and the loading
// window shown while the sale screen is made.
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TShape;
class TTimer;
class TImage;
class TLabel;
}  // namespace ui

namespace quarv::pdv {

// A picture of modules, one pixel per module.
struct TBitmapQr {
    int Largura = 0, Altura = 0;
    std::vector<bool> Pretos;   // row by row
};

class TFormQrCode : public ui::TForm {
public:
    explicit TFormQrCode(ui::TComponent* owner = nullptr);
    ~TFormQrCode() override;
    ui::TImage* PaintBox;
    TBitmapQr QRCodeBitmap;

    // Encodes the text (quiet zone of 4 modules) and draws it.
    void Iniciarlizar(const std::string& StringQrCode);
    // Draws the bitmap as large as the window allows, from the top-left corner.
    void PaintBoxPaint();
    // Where the bitmap goes in a paint box of that size: a square of the
    // smaller side.
    static ui::TRect AreaDesenho(int largura, int altura, const TBitmapQr& bitmap);
};

// The modules of a text's QR code, with a quiet zone of 4 modules.
TBitmapQr BitmapQrCode(const std::string& texto);
// A BMP of the bitmap with `modulo` pixels per module.
std::string BmpQrCode(const TBitmapQr& bitmap, int modulo);
// A BMP of the bitmap stretched over a picture of that size.
std::string BmpQrCodeEsticado(const TBitmapQr& bitmap, int largura, int altura);

// The one QR window of the process, owned by the application.
TFormQrCode& FormQrCode();

// The loading window: a ring of dots whose lit dot turns while the sale
// screen is being made (the caller lets the loop run between its steps).
class TFormCarregando : public ui::TForm {
public:
    explicit TFormCarregando(ui::TComponent* owner = nullptr);
    static constexpr int QtdPontos = 8;
    ui::TLabel* lblCarregando;
    ui::TShape* Pontos[QtdPontos];
    ui::TTimer* tmrAnimacao;
    // The lit dot (0 .. QtdPontos-1); each tick moves it on.
    int Passo() const { return passo_; }
    void Avancar();

private:
    int passo_ = 0;
};

}  // namespace quarv::pdv
