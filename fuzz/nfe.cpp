// The NF-e and NFC-e reader: a supplier's XML, a document of the national
// distribution, an authority's protocol or event answer.
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fuzz/Fuzz.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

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
        // The note's total and its first item's amount, as written: digits,
        // a point and the field's two decimals or none, and read as that.
        quarv::TLeitor l;
        l.SetArquivo(texto);
        l.Restringir("infNFe");
        auto comoEscrito = [](std::string_view t, Currency lido) {
            const size_t ponto = t.find('.');
            quarv::fuzz::Exigir(!t.empty() && t.find_first_not_of("0123456789.") == std::string_view::npos &&
                                    ponto != 0 && (ponto == std::string_view::npos || t.size() - ponto == 3),
                                "valor na forma do leiaute");
            quarv::fuzz::Exigir(rtl::StrToCurr(rtl::StringReplace(std::string(t), ".", ",", rtl::rfReplaceAll)) == lido,
                                "valor lido como escrito");
        };
        if (l.rExtrai(1, "total") && l.rExtrai(2, "ICMSTot")) comoEscrito(l.rCampoTexto("vNF"), nfe.Total.ICMSTot.vNF);
        if (nfe.Det.Count() > 0 && l.rExtrai(1, "det") && l.rExtrai(2, "prod") && l.Existe("vProd"))
            comoEscrito(l.rCampoTexto("vProd"), nfe.Det[0].Prod.vProd);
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
