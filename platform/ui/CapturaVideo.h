#pragma once
// Video capture from a camera (the webcam photo of the people registers):
// list the devices by name, start capturing from one, stop, copy the current
// frame, and a handler called on the ui loop for every new frame. The real
// implementation reads Video4Linux2 devices (/dev/video*); a machine without
// a camera lists none. Tests register a factory of their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/ui/Jpeg.h"

namespace ui {

class ECapturaVideo : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Called on the ui loop's thread with the frame just received.
using TAoQuadro = std::function<void(const TBitmap& quadro)>;

class ICapturaVideo {
public:
    virtual ~ICapturaVideo() = default;
    // Names of the capture devices present now (empty without a camera).
    virtual std::vector<std::string> Dispositivos() = 0;
    // Starts capturing from the named device; the handler receives every
    // frame. Raises ECapturaVideo when the device is missing or refuses.
    virtual void Iniciar(const std::string& dispositivo, TAoQuadro aoQuadro) = 0;
    // Replaces the frame handler (null: frames are only kept).
    virtual void SetAoQuadro(TAoQuadro aoQuadro) = 0;
    // Stops capturing; no handler runs after it returns. Harmless when stopped.
    virtual void Parar() = 0;
    virtual bool Capturando() const = 0;
    // The last frame received into destino; false when none came yet.
    virtual bool CopiarQuadro(TBitmap& destino) const = 0;
};

using TFabricaCapturaVideo = std::function<std::unique_ptr<ICapturaVideo>()>;

// A new capture object: the registered factory's, else the V4L2 one.
std::unique_ptr<ICapturaVideo> CriarCapturaVideo();
// Replaces the factory (null: back to V4L2). For tests.
void RegistrarFabricaCapturaVideo(TFabricaCapturaVideo fabrica);

// The V4L2 implementation over the device files of a folder ("/dev" by default).
std::unique_ptr<ICapturaVideo> CriarCapturaV4L2(const std::string& pastaDispositivos = "/dev");

// Frame conversions the V4L2 reader uses: packed YUYV 4:2:2 and motion-JPEG.
TBitmap ConverterYUYV(const uint8_t* dados, size_t tamanho, int largura, int altura);

}  // namespace ui
