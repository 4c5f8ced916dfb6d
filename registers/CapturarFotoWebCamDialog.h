#pragma once
// "Capturar foto": a photo taken with a webcam. The device chosen is kept in
// the user's INI file (section "WebCam", key "Device"); with no camera the
// list is empty, nothing starts and "Capturar" says the camera must be on.
#include <memory>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/Jpeg.h"

namespace ui {
class TButton;
class TComboBox;
class TImage;
class TShape;
class ICapturaVideo;
}  // namespace ui

namespace quarv {

class TdlgCapturarFotoWebCam : public ui::TForm {
public:
    explicit TdlgCapturarFotoWebCam(ui::TComponent* AOwner = nullptr);
    ~TdlgCapturarFotoWebCam() override;

    ui::TShape* shpMoldura = nullptr;
    ui::TImage* img1 = nullptr;
    ui::TComboBox* cbb1 = nullptr;
    ui::TButton* btnCapturar = nullptr;
    ui::TButton* btnPreVisualizar = nullptr;
    ui::TButton* btnOk = nullptr;
    ui::TButton* btnCancelar = nullptr;

    bool CameraLigada() const { return FCameraLigada; }
    // The photo taken with "Capturar" (empty until then).
    const ui::TBitmap& Foto() const { return FFoto; }

    void FormCreate(ui::TObject* Sender);
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action);
    void PreVisualizar();
    void Capturar();

private:
    void ligarCamera();
    void mostrarQuadro();
    std::unique_ptr<ui::ICapturaVideo> FCaptura;
    ui::TBitmap FQuadro;   // the last frame received
    ui::TBitmap FFoto;
    bool FCameraLigada = false;
    std::string FDispositivo;
};

// Shows the dialog; true with the photo when it closed with "&Ok" after a
// capture.
bool CapturarFotoWebCam(ui::TBitmap& Foto);

}  // namespace quarv
