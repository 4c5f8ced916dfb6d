// The NF-e and NFC-e reader: a supplier's XML, a document of the national
// distribution, an authority's protocol or event answer.
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using quarv::fuzz::Recusa;
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    Recusa([&] {
        quarv::TNFe nfe;
        quarv::TNFeR r(nfe);
        r.LerXml(texto);
    });
    Recusa([&] {
        quarv::TRetConsSitNFe r;
        r.XmlRetorno = texto;
        r.LerXml();
    });
    Recusa([&] {
        quarv::TRetEventoNFe r;
        r.XmlRetorno = texto;
        r.LerXml();
    });
    Recusa([&] {
        quarv::TRetInutNFe r;
        r.XmlRetorno = texto;
        r.LerXml();
    });
    return 0;
}
