/*
 * Builds the nfeProc text from a signed note and its protocol. GerarXML first obtains both texts,
 * unless the caller filled XML_NFe or XML_prot, then joins them and hands the result to the
 * generator. The generator's alert list steers the flow: an entry left in it stops the writing and
 * makes the result false. Texts read from files stay in the fields for later calls.
 */
#include "fiscal/nfe/pcnProcNFe.h"

#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {
constexpr std::string_view NameSpaceNFe = "http://www.portalfiscal.inf.br/nfe";
}

// Defaulted here and not in the header, where TGerador is merely declared: unique_ptr needs the
// full type to delete it.
TProcNFe::TProcNFe() = default;
TProcNFe::~TProcNFe() = default;
// The copy starts without a generator, so options set on the source's generator do not carry over.
TProcNFe::TProcNFe(const TProcNFe& o) { Assign(o); }
TProcNFe& TProcNFe::operator=(const TProcNFe& o) {
    // The target keeps its own generator, with its options and alerts.
    if (this != &o) Assign(o);
    return *this;
}

TGerador& TProcNFe::Gerador() {
    // Created on first use, then kept for the object's lifetime, so options set before GerarXML
    // are the ones it uses.
    if (!FGerador) FGerador = std::make_unique<TGerador>();
    return *FGerador;
}

// Both copy operations rely on this list; a new field has to be added here or copies lose it
// silently.
void TProcNFe::Assign(const TProcNFe& o) {
    PathNFe = o.PathNFe;
    PathRetConsReciNFe = o.PathRetConsReciNFe;
    PathRetConsSitNFe = o.PathRetConsSitNFe;
    tpAmb = o.tpAmb;
    verAplic = o.verAplic;
    chNFe = o.chNFe;
    dhRecbto = o.dhRecbto;
    nProt = o.nProt;
    digVal = o.digVal;
    cStat = o.cStat;
    xMotivo = o.xMotivo;
    Versao = o.Versao;
    cMsg = o.cMsg;
    xMsg = o.xMsg;
    XML_NFe = o.XML_NFe;
    XML_prot = o.XML_prot;
}

bool TProcNFe::GerarXML() {
    using namespace procdfe;
    TGerador& g = Gerador();
    // Alerts of an earlier run would otherwise block the writing and turn this result false.
    g.ListaDeAlertas.clear();

    // One filled text is enough to skip the files. The other then stays empty, so nothing is
    // written and the result is still true.
    if (XML_NFe.empty() && XML_prot.empty()) {
        std::string documento;
        if (rtl::FileExists(PathNFe))
            documento = rtl::ReadFileBytes(PathNFe);
        else
            g.wAlerta("XR04", "NFE", "NFE", "Arquivo não encontrado");
        // Replaces a key set by the caller: the one in the document counts, and the receipt answer
        // is searched with it.
        chNFe = ChaveDoDocumento(documento, "NFe");
        if (rtl::Trim(chNFe).empty()) g.wAlerta("XR01", "ID/NFE", "Numero da chave da NFe", "Nenhum valor informado");

        const bool reci = !PathRetConsReciNFe.empty();
        const bool sit = !PathRetConsSitNFe.empty();
        std::string protocolo;
        bool lido = false;
        if (!reci && !sit) {
            // With no answer file, the protocol is composed from the fields, provided a key or a
            // protocol number is known.
            lido = !chNFe.empty() || !nProt.empty();
            if (!lido) g.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
        }
        if (reci && !sit && !lido) {
            if (rtl::FileExists(PathRetConsReciNFe)) {
                const std::string resposta = rtl::ReadFileBytes(PathRetConsReciNFe);
                std::string_view resto = resposta;
                for (std::string_view prot = Elemento(resto, "protNFe"); !prot.empty();
                     prot = Elemento(resto, "protNFe")) {
                    if (rtl::Trim(Conteudo(prot, "chNFe")) == chNFe) nProt = rtl::Trim(Conteudo(prot, "nProt"));
                    if (!rtl::Trim(nProt).empty()) {
                        protocolo = std::string(prot);
                        // Drops the alerts of protocols passed over before this one, which would
                        // keep the file from being written.
                        g.ListaDeAlertas.clear();
                        break;
                    }
                    g.wAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", "Nenhum valor informado");
                    // Continues right after the element just examined. If it starts at offset 16
                    // and has 54 characters, the rest starts at 70. This needs prot to be a view
                    // into resto, and resposta to outlive both.
                    resto = resto.substr(static_cast<size_t>(prot.data() + prot.size() - resto.data()));
                }
            } else {
                g.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
            }
        }
        if (sit && !reci && !lido) {
            if (rtl::FileExists(PathRetConsSitNFe))
                protocolo = ProtocoloDeRetConsSit(rtl::ReadFileBytes(PathRetConsSitNFe), "NFe", Versao);
            else
                g.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
        }
        if (lido) {
            // "135" becomes "ID135"; a number that already contains ID is used as it is.
            const std::string id = nProt.find("ID") != std::string::npos ? nProt : "ID" + nProt;
            TCamposProtocolo c{tpAmb, verAplic, chNFe, dhRecbto, nProt, digVal, cStat, xMotivo, cMsg, xMsg};
            // The version is compared as text: "4.00" passes, "2.00" does not and gets a date
            // without UTC offset.
            protocolo = ProtocoloDeCampos(c, "NFe", Versao, id, Versao >= "3.10", g.Opcoes.TimeZoneConf);
        }
        XML_NFe = documento;
        XML_prot = protocolo;
    }

    if (g.ListaDeAlertas.empty() && !XML_NFe.empty() && !XML_prot.empty()) {
        const std::string_view nfe = XML_NFe;
        const size_t ini = nfe.find("<NFe xmlns");
        const size_t fim = nfe.find("</NFe>");
        std::string_view corpo;
        // 10 is the length of "<NFe xmlns", which is written again below. Starting at that tag
        // leaves out the note's own XML declaration, which may not appear inside nfeProc.
        if (ini != std::string_view::npos && fim != std::string_view::npos && fim > ini)
            corpo = nfe.substr(ini + 10, fim - ini - 10);
        const bool identar = g.Opcoes.IdentarXML;
        const std::string_view quebra = identar ? "\r\n" : "";
        std::string r;
        r.reserve(XML_NFe.size() + XML_prot.size() + 128);
        r.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>").append(quebra);
        r.append("<nfeProc versao=\"").append(Versao).append("\" xmlns=\"").append(NameSpaceNFe).append("\">");
        r.append(quebra);
        r.append("<NFe xmlns").append(corpo).append("</NFe>");
        r.append(XML_prot);
        r.append("</nfeProc>").append(quebra);
        // The list is set aside so that resetting the generator's output cannot touch it.
        auto alertas = std::move(g.ListaDeAlertas);
        g.LimparArquivo();
        g.ListaDeAlertas = std::move(alertas);
        g.wTexto(r);
    }
    return g.ListaDeAlertas.empty();
}

}  // namespace quarv
