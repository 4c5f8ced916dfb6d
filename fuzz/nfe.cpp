// The NF-e and NFC-e reader: a supplier's XML, a document of the national
// distribution, an authority's protocol or event answer.
#include "fiscal/dfe/DocumentoRecebido.h"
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
        // The layout has no signed value: none is read as one.
        using rtl::Currency;
        quarv::fuzz::Exigir(nfe.Total.ICMSTot.vNF >= Currency() && nfe.Total.ICMSTot.vProd >= Currency(),
                            "totais sem sinal");
        for (int i = 0; i < nfe.Det.Count(); ++i)
            quarv::fuzz::Exigir(nfe.Det[i].Prod.qCom >= 0 && nfe.Det[i].Prod.vProd >= Currency() &&
                                    nfe.Det[i].Prod.vUnCom >= 0,
                                "itens sem sinal");
    });
    // A document its one reading accepts is the one the reader reads: the
    // same signed element, the protocol of its key.
    Recusa([&] {
        const quarv::TDocumentoRecebido d = quarv::VerificarDocumentoRecebido(texto, quarv::DocumentoNFe, false);
        quarv::TNFe nfe;
        quarv::TNFeR(nfe).LerXml(texto);
        quarv::fuzz::Exigir(nfe.infNFe.ID() == d.Chave, "o infNFe lido é o verificado");
        quarv::fuzz::Exigir(!d.TemProtocolo || nfe.procNFe.chNFe == d.ChaveProtocolo, "o protocolo lido é o verificado");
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
