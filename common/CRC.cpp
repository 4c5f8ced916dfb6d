/*
 * Computes a file's checksum in one streaming pass and renders it as hexadecimal text; the running
 * value is handed back to each Crc32 call, so the blocks together give the checksum of the whole
 * file.
 */
#include "common/CRC.h"

#include <array>

#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace quarv {

uint32_t CalcularHashArquivo(std::string_view NomeArquivo, ui::TProgressBar* Barra) {
    rtl::TFileStream arquivo(NomeArquivo, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    if (Barra) {
        const int64_t tamanho = arquivo.Size();
        // The bar counts in int, so a size above INT32_MAX is clamped, and the position below is
        // clamped the same way: a 3 GB file shows as full after 2147483647 bytes.
        Barra->SetMax(static_cast<int>(std::min<int64_t>(tamanho, INT32_MAX)));
        Barra->SetPosition(0);
    }
    std::array<char, 8192> bloco;
    uint32_t crc = 0;
    int64_t lidos = 0;
    for (int64_t n; (n = arquivo.Read(bloco.data(), static_cast<int64_t>(bloco.size()))) > 0;) {
        crc = rtl::Crc32(std::string_view(bloco.data(), static_cast<size_t>(n)), crc);
        lidos += n;
        if (Barra) {
            Barra->SetPosition(static_cast<int>(std::min<int64_t>(lidos, INT32_MAX)));
            ui::Application().ProcessMessages();
        }
    }
    return crc;
}

std::string TextoHash(uint32_t crc) { return rtl::IntToHex(crc, 6); }

}  // namespace quarv
