// The bank statement reader: an OFX file as the bank's site gave it.
#include "business/banking/OFXReader.h"
#include "fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    quarv::fuzz::Recusa([&] {
        quarv::TOFXReader r;
        if (!r.LerTexto(texto)) return;
        // Only a statement read to its end is taken.
        quarv::fuzz::Exigir(texto.find("</OFX>") != std::string::npos || texto.find("</ofx>") != std::string::npos,
                            "extrato lido até o fim");
        for (const auto& i : r.Itens()) (void)i;
        if (r.Quantidade() > 0) r.Excluir(0);
    });
    rtl::Currency v;
    (void)quarv::LerValorOFX(texto, v);
    return 0;
}
