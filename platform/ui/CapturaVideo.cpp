/*
 * Captures camera frames through V4L2 and hands them to the ui loop as bitmaps. Starting a capture
 * finds the device by name, negotiates a format, maps the driver's buffers and launches a reading
 * thread. That thread converts each frame, stores it in a state object shared with the loop and
 * posts a closure that calls the handler there. Stopping must join the thread before the buffers
 * are unmapped and the descriptor closed, since the thread uses both without a lock. A registered
 * factory can replace this implementation.
 */
#include "platform/ui/CapturaVideo.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/ui/Forms.h"

namespace ui {

namespace {

// A function-local static is built at its first use, so a factory can be registered even during
// static initialization.
TFabricaCapturaVideo& fabricaCaptura() {
    static TFabricaCapturaVideo f;
    return f;
}

// A signal can interrupt the call with EINTR, which is no device error, so the call is repeated.
// Other failures return -1 with errno intact for the caller.
int ioctlRepetindo(int fd, unsigned long pedido, void* arg) {
    int r;
    do r = ::ioctl(fd, pedido, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

struct TDispositivoV4L2 {
    std::string Nome;
    std::string Caminho;
};

// The capture devices of the folder, by the card name each reports; a
// name that two devices share gets the device file after it.
std::vector<TDispositivoV4L2> listarV4L2(const std::string& pasta) {
    std::vector<TDispositivoV4L2> r;
    std::error_code ec;
    std::vector<std::string> caminhos;
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception, and so an empty device list.
    for (const auto& e : std::filesystem::directory_iterator(pasta, ec)) {
        const std::string nome = e.path().filename().string();
        if (nome.rfind("video", 0) == 0) caminhos.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting gives a stable list. The order is textual, so
    // video10 comes before video2.
    std::sort(caminhos.begin(), caminhos.end());
    for (const std::string& caminho : caminhos) {
        const int fd = ::open(caminho.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability cap{};
        const bool ok = ioctlRepetindo(fd, VIDIOC_QUERYCAP, &cap) == 0;
        ::close(fd);
        if (!ok) continue;
        // capabilities describes the whole physical device, device_caps only the node opened. A
        // camera may expose a further node, for metadata say, that cannot capture video; the
        // node's own flags filter it out.
        const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) continue;
        r.push_back({reinterpret_cast<const char*>(cap.card), caminho});
    }
    std::vector<std::string> nomes;
    for (const auto& d : r) nomes.push_back(d.Nome);
    // Counts over the copied names, because the loop renames entries as it goes. Two devices "Cam"
    // become "Cam (/dev/video0)" and "Cam (/dev/video2)"; counting in r itself would find the
    // second one alone and leave it bare.
    for (auto& d : r)
        if (std::count(nomes.begin(), nomes.end(), d.Nome) > 1) d.Nome += " (" + d.Caminho + ")";
    return r;
}

// What the reading thread and the ui loop share.
struct TEstadoCaptura {
    // Guards Quadro and TemQuadro, which the reading thread writes and the loop's thread reads.
    std::mutex Trava;
    TBitmap Quadro;
    bool TemQuadro = false;
    TAoQuadro AoQuadro;        // touched on the loop's thread only
    bool Ativo = false;        // loop's thread only: posted frames check it
    std::atomic<bool> Parar{false};
};

class TCapturaV4L2 : public ICapturaVideo {
public:
    explicit TCapturaV4L2(std::string pasta) : pasta_(std::move(pasta)), estado_(std::make_shared<TEstadoCaptura>()) {}
    ~TCapturaV4L2() override { Parar(); }

    std::vector<std::string> Dispositivos() override {
        std::vector<std::string> r;
        for (const auto& d : listarV4L2(pasta_)) r.push_back(d.Nome);
        return r;
    }

    void Iniciar(const std::string& dispositivo, TAoQuadro aoQuadro) override {
        Parar();
        std::string caminho;
        for (const auto& d : listarV4L2(pasta_))
            if (d.Nome == dispositivo) caminho = d.Caminho;
        if (caminho.empty()) throw ECapturaVideo("Dispositivo de vídeo não encontrado: " + dispositivo);
        fd_ = ::open(caminho.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) throw ECapturaVideo("Não foi possível abrir " + caminho + ": " + std::strerror(errno));
        // configurar may throw with some buffers already mapped. They are released and fd_ reset,
        // so a failed start leaves the object stopped and ready for another try.
        try {
            configurar();
        } catch (...) {
            liberarBuffers();
            ::close(fd_);
            fd_ = -1;
            throw;
        }
        // Each capture gets a new state. Closures still queued from the previous one hold the old
        // state, whose Ativo is false, and so do nothing.
        estado_ = std::make_shared<TEstadoCaptura>();
        estado_->AoQuadro = std::move(aoQuadro);
        estado_->Ativo = true;
        leitor_ = std::thread([this, estado = estado_] { ler(estado); });
    }

    void SetAoQuadro(TAoQuadro aoQuadro) override { estado_->AoQuadro = std::move(aoQuadro); }

    // Clearing Ativo silences the frames already posted. The join then waits for the reader, which
    // looks at the flag at least after each 100 ms poll, and only afterwards are the stream and
    // its buffers torn down. A second call finds no thread and no descriptor.
    void Parar() override {
        estado_->Ativo = false;
        estado_->Parar = true;
        if (leitor_.joinable()) leitor_.join();
        if (fd_ >= 0) {
            v4l2_buf_type tipo = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            ioctlRepetindo(fd_, VIDIOC_STREAMOFF, &tipo);
            liberarBuffers();
            ::close(fd_);
            fd_ = -1;
        }
    }

    bool Capturando() const override { return fd_ >= 0; }

    // The state outlives Parar, so the last frame can still be copied after stopping, until the
    // next successful Iniciar replaces the state.
    bool CopiarQuadro(TBitmap& destino) const override {
        std::lock_guard<std::mutex> g(estado_->Trava);
        if (!estado_->TemQuadro) return false;
        destino = estado_->Quadro;
        return true;
    }

private:
    struct TBuffer {
        void* Inicio = MAP_FAILED;
        size_t Tamanho = 0;
    };

    void configurar() {
        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        fmt.fmt.pix.width = 640;
        fmt.fmt.pix.height = 480;
        fmt.fmt.pix.field = V4L2_FIELD_ANY;
        fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
        // The driver may accept the request yet put another format in fmt, so the returned pixel
        // format is checked as well as the result.
        if (ioctlRepetindo(fd_, VIDIOC_S_FMT, &fmt) != 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) {
            fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_MJPEG;
            if (ioctlRepetindo(fd_, VIDIOC_S_FMT, &fmt) != 0 ||
                (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_MJPEG && fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_JPEG))
                throw ECapturaVideo("O dispositivo de vídeo não oferece um formato suportado (YUYV ou MJPEG)");
        }
        formato_ = fmt.fmt.pix.pixelformat;
        // The size is the one the driver granted, which may differ from the 640 x 480 asked for;
        // the conversion must use it.
        largura_ = static_cast<int>(fmt.fmt.pix.width);
        altura_ = static_cast<int>(fmt.fmt.pix.height);
        v4l2_requestbuffers req{};
        req.count = 4;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        if (ioctlRepetindo(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count < 1)
            throw ECapturaVideo("O dispositivo de vídeo não oferece buffers de captura");
        // req.count now holds the number the driver allocated, which may not be the 4 requested.
        for (uint32_t i = 0; i < req.count; ++i) {
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            b.index = i;
            if (ioctlRepetindo(fd_, VIDIOC_QUERYBUF, &b) != 0) throw ECapturaVideo("Erro ao preparar a captura de vídeo");
            TBuffer buf;
            buf.Tamanho = b.length;
            buf.Inicio = ::mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, b.m.offset);
            if (buf.Inicio == MAP_FAILED) throw ECapturaVideo("Erro ao preparar a captura de vídeo");
            // Recorded before the buffer is queued, so that liberarBuffers also unmaps it when the
            // queueing fails.
            buffers_.push_back(buf);
            if (ioctlRepetindo(fd_, VIDIOC_QBUF, &b) != 0) throw ECapturaVideo("Erro ao preparar a captura de vídeo");
        }
        v4l2_buf_type tipo = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (ioctlRepetindo(fd_, VIDIOC_STREAMON, &tipo) != 0)
            throw ECapturaVideo(std::string("Erro ao iniciar a captura de vídeo: ") + std::strerror(errno));
    }

    void liberarBuffers() {
        for (TBuffer& b : buffers_)
            if (b.Inicio != MAP_FAILED) ::munmap(b.Inicio, b.Tamanho);
        buffers_.clear();
    }

    // The reading thread: each frame is converted here, kept, and handed to
    // the loop's thread, where the handler runs while the capture is active.
    void ler(std::shared_ptr<TEstadoCaptura> estado) {
        while (!estado->Parar) {
            pollfd p{fd_, POLLIN, 0};
            const int n = ::poll(&p, 1, 100);
            // A time-out or an interrupted poll goes back to the loop's test of Parar.
            if (n <= 0) continue;
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            if (ioctlRepetindo(fd_, VIDIOC_DQBUF, &b) != 0) {
                // The descriptor is non-blocking: EAGAIN means no frame is ready after all.
                // Another error ends the thread.
                if (errno == EAGAIN) continue;
                break;
            }
            TBitmap quadro;
            bool ok = true;
            const auto* dados = static_cast<const uint8_t*>(buffers_[b.index].Inicio);
            try {
                quadro = formato_ == V4L2_PIX_FMT_YUYV
                             ? ConverterYUYV(dados, b.bytesused, largura_, altura_)
                             : LerJPEG(std::string_view(reinterpret_cast<const char*>(dados), b.bytesused));
            } catch (const rtl::Exception&) {
                ok = false;   // a damaged frame is skipped
            }
            // The buffer goes back to the driver only after the conversion, which reads the mapped
            // memory in place. Damaged frames return theirs too, or the driver would run out of
            // buffers to fill.
            ioctlRepetindo(fd_, VIDIOC_QBUF, &b);
            if (!ok) continue;
            {
                std::lock_guard<std::mutex> g(estado->Trava);
                estado->Quadro = std::move(quadro);
                estado->TemQuadro = true;
            }
            Application().Post([estado] {
                // Tested on the loop's thread, where Parar and SetAoQuadro also run, so these two
                // fields need no lock.
                if (!estado->Ativo || !estado->AoQuadro) return;
                TBitmap copia;
                {
                    // Takes the newest frame at the time the closure runs, perhaps later than the
                    // one that posted it. The lock ends before the handler is called, as the
                    // handler may call CopiarQuadro, which takes the same non-recursive mutex.
                    std::lock_guard<std::mutex> g(estado->Trava);
                    copia = estado->Quadro;
                }
                estado->AoQuadro(copia);
            });
        }
    }

    std::string pasta_;
    std::shared_ptr<TEstadoCaptura> estado_;
    std::thread leitor_;
    int fd_ = -1;
    uint32_t formato_ = 0;
    int largura_ = 0, altura_ = 0;
    std::vector<TBuffer> buffers_;
};

uint8_t yuvCanal(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

TBitmap ConverterYUYV(const uint8_t* dados, size_t tamanho, int largura, int altura) {
    // Two bytes a pixel: 640 x 480 needs 614400. The cast makes the product size_t, beyond the
    // range of int.
    if (largura <= 0 || altura <= 0 || tamanho < static_cast<size_t>(largura) * altura * 2)
        throw ECapturaVideo("Quadro de vídeo incompleto");
    TBitmap r(largura, altura);
    // Two pixels share U and V: Y0 U Y1 V (ITU-R BT.601, limited range).
    for (int y = 0; y < altura; ++y) {
        const uint8_t* s = dados + static_cast<size_t>(y) * largura * 2;
        uint8_t* d = r.Linha(y);
        for (int x = 0; x < largura; x += 2) {
            const int u = s[1] - 128, v = s[3] - 128;
            for (int k = 0; k < 2 && x + k < largura; ++k) {
                // The factors are scaled by 256; adding 128 rounds before the shift by 8. White, Y
                // 235 with U and V 128, gives 298 * 219 = 65262, plus 128 is 65390, shifted 255 in
                // all three channels. Strong colours can leave 0..255, hence the clamp.
                const int c = 298 * ((k == 0 ? s[0] : s[2]) - 16);
                d[0] = yuvCanal((c + 409 * v + 128) >> 8);
                d[1] = yuvCanal((c - 100 * u - 208 * v + 128) >> 8);
                d[2] = yuvCanal((c + 516 * u + 128) >> 8);
                d += 3;
            }
            s += 4;
        }
    }
    return r;
}

std::unique_ptr<ICapturaVideo> CriarCapturaV4L2(const std::string& pastaDispositivos) {
    return std::make_unique<TCapturaV4L2>(pastaDispositivos);
}

std::unique_ptr<ICapturaVideo> CriarCapturaVideo() {
    if (fabricaCaptura()) return fabricaCaptura()();
    return CriarCapturaV4L2();
}

// Affects only objects created afterwards; an empty function makes CriarCapturaVideo fall back to
// V4L2.
void RegistrarFabricaCapturaVideo(TFabricaCapturaVideo fabrica) { fabricaCaptura() = std::move(fabrica); }

}  // namespace ui
