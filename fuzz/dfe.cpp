// The answers every fiscal document shares: the SOAP envelope, the batch
// receipt, the batch result, the taxpayer query and the national
// distribution (Base64 and gzip inside).
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnRetDFe.h"
#include "fuzz/Fuzz.h"
#include "platform/net/Soap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using quarv::fuzz::Recusa;
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    Recusa([&] { (void)net::ExtrairCorpoSoap(texto); });
    Recusa([&] {
        quarv::TretEnvDFe r;
        r.XmlRetorno = texto;
        r.LerXml();
    });
    Recusa([&] {
        quarv::TRetConsReciDFe r("NFe");
        r.XmlRetorno = texto;
        r.LerXml();
    });
    Recusa([&] {
        quarv::TRetConsCad r;
        r.XmlRetorno = texto;
        r.LerXML();
    });
    for (const char* tipo : {"NFe", "CTe", "MDFe"}) {
        Recusa([&] {
            quarv::TRetDistDFeInt r(tipo);
            r.XML = texto;
            r.LerXml();
        });
    }
    return 0;
}
