// The SPED Fiscal import: a file another system generated, read line by line
// into the registers the import writes (units, products, the inventory and
// its items) by the same routine the import uses before it writes anything.
#include "business/products/DMImportar.h"
#include "fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    quarv::fuzz::Recusa([&] { (void)quarv::LerRegistrosSped(texto); });
    return 0;
}
