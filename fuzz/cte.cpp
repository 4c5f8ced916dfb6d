// The CT-e and MDF-e readers: a carrier's document, a manifest, and the
// authority's situation and event answers.
#include "fiscal/cte/REZoCTeClasses.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteConsSitCTe.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/mdfe/REZoMDFeClasses.h"
#include "fiscal/mdfe/pmdfeConsSitMDFe.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fuzz/Fuzz.h"

// Each of the six readers gets the same text inside its own Recusa call, with objects made for
// that call, so nothing one reader has stored is seen by the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using quarv::fuzz::Recusa;
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    Recusa([&] {
        quarv::cte::TCTe cte;
        // The reader is built on the document it fills, so the document is declared first and
        // outlives it.
        quarv::cte::TCTeR r(cte);
        r.LerXml(texto);
    });
    Recusa([&] {
        quarv::mdfe::TMDFe mdfe;
        quarv::mdfe::TMDFeR r(mdfe);
        r.LerXml(texto);
    });
    Recusa([&] {
        quarv::cte::TRetEventoCTe r;
        // The answer types take no argument in LerXml: the text has to be in XmlRetorno before the
        // call.
        r.XmlRetorno = texto;
        r.LerXml();
    });
    Recusa([&] {
        quarv::mdfe::TRetEventoMDFe r;
        r.XmlRetorno = texto;
        r.LerXml();
    });
    Recusa([&] {
        quarv::cte::TRetConsSitCTe r;
        r.XmlRetorno = texto;
        r.LerXml();
    });
    Recusa([&] {
        quarv::mdfe::TRetConsSitMDFe r;
        r.XmlRetorno = texto;
        r.LerXml();
    });
    return 0;
}
