/*
 * Reads, measures and writes JPEG through libjpeg, and resizes bitmaps of three bytes per pixel.
 * The public functions check their input and own the C++ objects, while the two inner functions
 * talk to the library and report failure as false plus a message. LerJPEG and GravarJPEG turn that
 * message into EInvalidGraphic; DimensoesJPEG only returns false. Esticar does not use the library
 * and works on the pixels alone.
 */
#include "platform/ui/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>

#include <jpeglib.h>

#include "platform/ui/Graphics.h"

namespace ui {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the setjmp of the call in progress with the message.
struct TErroJpeg {
    // Must stay the first member: jpegSaidaErro receives a pointer to mgr and casts it to the
    // whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf retorno;
    char mensagem[JMSG_LENGTH_MAX];
};

void jpegSaidaErro(j_common_ptr info) {
    auto* erro = reinterpret_cast<TErroJpeg*>(info->err);
    (*info->err->format_message)(info, erro->mensagem);
    std::longjmp(erro->retorno, 1);
}

// Replaces the handler that prints warnings and traces to stderr. Damage that libjpeg only warns
// about therefore does not stop the decoding.
void jpegSemAviso(j_common_ptr, int) {}

// Decoding in a frame that holds no C++ object with a destructor, so the
// long jump skips nothing. Returns false with the library's message.
bool jpegDecodificar(const unsigned char* dados, unsigned long tamanho, TBitmap* saida, bool soCabecalho,
                     char* mensagem) {
    jpeg_decompress_struct info;
    TErroJpeg erro;
    info.err = jpeg_std_error(&erro.mgr);
    erro.mgr.error_exit = jpegSaidaErro;
    erro.mgr.emit_message = jpegSemAviso;
    erro.mensagem[0] = 0;
    // Set after the setjmp and freed after a jump: volatile.
    JSAMPLE* volatile linha = nullptr;
    if (setjmp(erro.retorno)) {
        // erro lives in this frame, so its text is copied to the caller's buffer before returning.
        std::snprintf(mensagem, JMSG_LENGTH_MAX, "%s", erro.mensagem);
        std::free(linha);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, dados, tamanho);
    jpeg_read_header(&info, TRUE);
    // Set before either early return, so a header-only call gets the size with no pixels
    // allocated, whatever the picture's size.
    saida->Width = static_cast<int>(info.image_width);
    saida->Height = static_cast<int>(info.image_height);
    if (soCabecalho) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    // A header may claim any size: pictures past 100 megapixels are refused
    // before their memory is taken.
    if (static_cast<uint64_t>(info.image_width) * info.image_height > 100000000ULL) {
        // 10000 x 10000 still passes; one more column is refused.
        std::snprintf(mensagem, JMSG_LENGTH_MAX, "imagem grande demais (%ux%u)", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg does not convert CMYK to RGB, so those pictures come out in four channels and are
    // converted below. YCCK is first brought to CMYK by the library. The choice must fall between
    // jpeg_read_header, which sets the default, and jpeg_start_decompress, which applies it.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int largura = static_cast<int>(info.output_width);
    const int canais = info.output_components;
    saida->Width = largura;
    saida->Height = static_cast<int>(info.output_height);
    saida->Pixels.assign(static_cast<size_t>(largura) * saida->Height * 3, 0);
    // One row of the library's output; CMYK rows are converted into place.
    linha = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(largura) * canais));
    while (info.output_scanline < info.output_height) {
        uint8_t* destino = saida->Linha(static_cast<int>(info.output_scanline));
        // Three-channel rows are decoded straight into the bitmap; others go through linha first.
        JSAMPROW linhas[1] = {canais == 3 ? destino : linha};
        jpeg_read_scanlines(&info, linhas, 1);
        if (canais == 4) {
            // Adobe writes inverted CMYK: each channel is the amount of ink left out.
            for (int x = 0; x < largura; ++x) {
                const int k = linha[x * 4 + 3];
                // As the values are inverted, multiplying by k darkens: a channel of 200 with k =
                // 128 gives 25600 / 255 = 100.
                for (int c = 0; c < 3; ++c) destino[x * 3 + c] = static_cast<uint8_t>(linha[x * 4 + c] * k / 255);
            }
        } else if (canais == 1) {
            for (int x = 0; x < largura; ++x) destino[x * 3] = destino[x * 3 + 1] = destino[x * 3 + 2] = linha[x];
        }
    }
    jpeg_finish_decompress(&info);
    std::free(linha);
    jpeg_destroy_decompress(&info);
    return true;
}

// Compresses RGB rows into a memory buffer that libjpeg allocates and the caller frees. qualidade
// must already be in 1..100, and the bitmap must hold Width * 3 bytes for each of its rows.
bool jpegCodificar(const TBitmap& imagem, int qualidade, bool cinza, unsigned char** buffer, unsigned long* tamanho,
                   char* mensagem) {
    jpeg_compress_struct info;
    TErroJpeg erro;
    info.err = jpeg_std_error(&erro.mgr);
    erro.mgr.error_exit = jpegSaidaErro;
    erro.mgr.emit_message = jpegSemAviso;
    erro.mensagem[0] = 0;
    if (setjmp(erro.retorno)) {
        std::snprintf(mensagem, JMSG_LENGTH_MAX, "%s", erro.mensagem);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, tamanho);
    info.image_width = static_cast<JDIMENSION>(imagem.Width);
    info.image_height = static_cast<JDIMENSION>(imagem.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already and overwrites the other settings, so greyscale and
    // quality have to follow it.
    jpeg_set_defaults(&info);
    if (cinza) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    jpeg_set_quality(&info, qualidade, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but the compressor only reads the samples.
        JSAMPROW linhas[1] = {const_cast<JSAMPLE*>(imagem.Linha(static_cast<int>(info.next_scanline)))};
        jpeg_write_scanlines(&info, linhas, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

TBitmap LerJPEG(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        throw EInvalidGraphic("Imagem JPEG inválida: o arquivo não é JPEG");
    TBitmap r;
    char mensagem[JMSG_LENGTH_MAX] = {0};
    if (!jpegDecodificar(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &r, false, mensagem))
        throw EInvalidGraphic(std::string("Imagem JPEG inválida: ") + mensagem);
    return r;
}

// Stops after the header, so it also measures pictures that LerJPEG refuses as too large. largura
// and altura keep their values on failure.
bool DimensoesJPEG(std::string_view bytes, int& largura, int& altura) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return false;
    TBitmap r;
    char mensagem[JMSG_LENGTH_MAX] = {0};
    if (!jpegDecodificar(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &r, true, mensagem))
        return false;
    largura = r.Width;
    altura = r.Height;
    return true;
}

std::string GravarJPEG(const TBitmap& imagem, int Qualidade, bool TonsDeCinza) {
    // A bitmap with fewer pixels than its size claims would make the encoder read past the end of
    // Pixels.
    if (imagem.Empty() || imagem.Pixels.size() < static_cast<size_t>(imagem.Width) * imagem.Height * 3)
        throw EInvalidGraphic("Imagem vazia: nada a gravar em JPEG");
    // Null and zero make jpeg_mem_dest allocate the buffer itself. It uses malloc, hence std::free
    // and not delete.
    unsigned char* buffer = nullptr;
    unsigned long tamanho = 0;
    char mensagem[JMSG_LENGTH_MAX] = {0};
    const bool ok = jpegCodificar(imagem, std::clamp(Qualidade, 1, 100), TonsDeCinza, &buffer, &tamanho, mensagem);
    std::string r;
    if (ok && buffer) r.assign(reinterpret_cast<const char*>(buffer), tamanho);
    std::free(buffer);
    if (!ok) throw EInvalidGraphic(std::string("Erro ao gravar JPEG: ") + mensagem);
    return r;
}

// Resizes each axis on its own, so one may shrink while the other grows. Shrinking averages the
// source pixels covered, and enlarging repeats the nearest one. An unchanged size returns a plain
// copy.
TBitmap Esticar(const TBitmap& origem, int largura, int altura) {
    if (largura < 1 || altura < 1 || origem.Empty())
        throw EInvalidGraphic("Tamanho de imagem inválido");
    if (largura == origem.Width && altura == origem.Height) return origem;
    // Each target column (and row) covers [i * escala, (i + 1) * escala) of
    // the source; the pixels it touches are weighted by the part covered.
    struct TPeso {
        int Inicio = 0;
        std::vector<float> Pesos;
    };
    auto pesos = [](int destino, int fonte) {
        std::vector<TPeso> r(static_cast<size_t>(destino));
        const double escala = static_cast<double>(fonte) / destino;
        for (int i = 0; i < destino; ++i) {
            double a = i * escala, b = (i + 1) * escala;
            if (escala < 1) {   // enlarging: the one source pixel under the centre
                // From 2 pixels to 4 the scale is 0.5 and the centres 0.25, 0.75, 1.25 and 1.75
                // pick source pixels 0, 0, 1 and 1.
                const int c = std::min(fonte - 1, static_cast<int>((i + 0.5) * escala));
                r[static_cast<size_t>(i)].Inicio = c;
                r[static_cast<size_t>(i)].Pesos = {1.0f};
                continue;
            }
            const int ini = static_cast<int>(std::floor(a));
            // Rounding in b could take the ceiling one past the last source pixel; the min
            // prevents it.
            const int fim = std::min(fonte, static_cast<int>(std::ceil(b)));
            TPeso& p = r[static_cast<size_t>(i)];
            p.Inicio = ini;
            for (int s = ini; s < fim; ++s) {
                // From 3 pixels to 2 the scale is 1.5: target 0 covers [0, 1.5) and weighs pixel 0
                // by 1 / 1.5 = 0.67 and pixel 1 by 0.5 / 1.5 = 0.33. The weights add up to about
                // 1, so brightness is kept.
                const double cobre = std::min<double>(b, s + 1) - std::max<double>(a, s);
                p.Pesos.push_back(static_cast<float>(cobre / escala));
            }
        }
        return r;
    };
    const std::vector<TPeso> px = pesos(largura, origem.Width), py = pesos(altura, origem.Height);
    // Rows first into a float buffer of the target width, then columns.
    std::vector<float> meio(static_cast<size_t>(largura) * origem.Height * 3);
    for (int y = 0; y < origem.Height; ++y) {
        const uint8_t* s = origem.Linha(y);
        float* d = meio.data() + static_cast<size_t>(y) * largura * 3;
        for (int x = 0; x < largura; ++x) {
            const TPeso& p = px[static_cast<size_t>(x)];
            float c0 = 0, c1 = 0, c2 = 0;
            for (size_t k = 0; k < p.Pesos.size(); ++k) {
                const uint8_t* q = s + static_cast<size_t>(p.Inicio + static_cast<int>(k)) * 3;
                c0 += q[0] * p.Pesos[k];
                c1 += q[1] * p.Pesos[k];
                c2 += q[2] * p.Pesos[k];
            }
            d[x * 3] = c0;
            d[x * 3 + 1] = c1;
            d[x * 3 + 2] = c2;
        }
    }
    TBitmap r(largura, altura);
    for (int y = 0; y < altura; ++y) {
        const TPeso& p = py[static_cast<size_t>(y)];
        uint8_t* d = r.Linha(y);
        // Rows are blended sample by sample, so the three channels need no separate handling here.
        for (int x = 0; x < largura * 3; ++x) {
            float v = 0;
            for (size_t k = 0; k < p.Pesos.size(); ++k)
                v += meio[static_cast<size_t>(p.Inicio + static_cast<int>(k)) * largura * 3 + x] * p.Pesos[k];
            // Float weights may add up to slightly more than 1, and without the clamp a result of
            // 256 would wrap to 0.
            d[x] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    }
    return r;
}

}  // namespace ui
