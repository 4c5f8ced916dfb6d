/*
 * Builds the query messages by joining text and reads their answers from XML into plain fields.
 * Abertura opens a request's root with namespace and version, and each GerarXML closes that root
 * itself. For an answer the caller sets XmlRetorno and then calls LerXml, which parses the whole
 * text before it fills a field and turns an exception into false. The situation answer also fills
 * the builder made by NovoProcMDFe and gives each processed event to a reader of its own.
 */
#include "fiscal/mdfe/pmdfeConsSitMDFe.h"

#include "fiscal/cte/pcteLeituraXml.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::mdfe {

namespace lx = cte::lx;

namespace {

std::string Abertura(std::string_view raiz, std::string_view versao) {
    return "<" + std::string(raiz) + " xmlns=\"" + std::string(NAME_SPACE_MDFE) + "\" versao=\"" +
           std::string(versao) + "\">";
}

}  // namespace

std::unique_ptr<TProcDFe> NovoProcMDFe(const std::string& versao) {
    // The namespace goes in as a whole attribute, name and quotes included, not as the bare
    // address.
    return std::make_unique<TProcDFe>(versao, "xmlns=\"" + std::string(NAME_SPACE_MDFE) + "\"", "mdfeProc", "MDFe");
}

std::string TConsSitMDFe::GerarXML() const {
    return Abertura("consSitMDFe", versao) + "<tpAmb>" + TipoAmbienteParaStr(tpAmb) +
           "</tpAmb><xServ>CONSULTAR</xServ><chMDFe>" + chMDFe + "</chMDFe></consSitMDFe>";
}

std::string TConsMDFeNaoEnc::GerarXML() const {
    // An alphanumeric CNPJ keeps its letters (the layout takes them).
    const std::string d = rtl::CaracteresCPFCNPJ(CNPJCPF);
    // The length alone decides: "12.ABC.345/01DE-35" leaves 14 characters and goes as CNPJ, any
    // other length as CPF. Counting digits only, the same number would have nine.
    const std::string doc = d.size() == 14 ? "<CNPJ>" + d + "</CNPJ>" : "<CPF>" + d + "</CPF>";
    return Abertura("consMDFeNaoEnc", versao) + "<tpAmb>" + TipoAmbienteParaStr(tpAmb) +
           "</tpAmb><xServ>CONSULTAR NÃO ENCERRADOS</xServ>" + doc + "</consMDFeNaoEnc>";
}

TRetConsSitMDFe::TRetConsSitMDFe(std::string versaoProt)
    : protMDFe(NovoProcMDFe(versaoProt)), procEventoMDFe(std::make_unique<TRetEventoMDFeCollection>()) {}

// An empty or malformed text returns before the first assignment, so the fields keep what they
// held.
bool TRetConsSitMDFe::LerXml() {
    if (XmlRetorno.empty()) return false;
    try {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(XmlRetorno);
        const xml::TXmlNode raiz = doc.Root();
        if (!raiz) return false;
        versao = rtl::Trim(raiz.Attribute("versao"));
        verAplic = lx::Texto(raiz, "verAplic");
        tpAmb = lx::Ambiente(raiz);
        cUF = lx::Inteiro(raiz, "cUF");
        cStat = lx::Inteiro(raiz, "cStat");
        xMotivo = lx::Texto(raiz, "xMotivo");
        chMDFe = lx::Texto(raiz, "chMDFe");
        const xml::TXmlNode prot = raiz.Child("protMDFe");
        // With any other status, or without the element, protMDFe, XMLprotMDFe and procInfraSA
        // keep their earlier contents, while the event list below is replaced on each reading.
        if ((cStat == 100 || cStat == 101 || cStat == 132) && prot) {
            XMLprotMDFe = prot.StandaloneXml();
            const xml::TXmlNode inf = prot.Child("infProt");
            TProcDFe& p = *protMDFe;
            p.tpAmb = lx::Ambiente(inf);
            p.verAplic = lx::Texto(inf, "verAplic");
            p.chDFe = lx::Texto(inf, "chMDFe");
            // The key must be read before this line, as the state taken from it is what the
            // receipt time is interpreted with.
            p.dhRecbto = lx::Instante(inf, "dhRecbto", TLeitor::UFDaChave(p.chDFe));
            p.nProt = lx::Texto(inf, "nProt");
            p.digVal = lx::Texto(inf, "digVal");
            p.cStat = lx::Inteiro(inf, "cStat");
            p.xMotivo = lx::Texto(inf, "xMotivo");
            if (const xml::TXmlNode fisco = inf.Child("infFisco")) {
                p.cMsg = lx::Inteiro(fisco, "cMsg");
                p.xMsg = lx::Texto(fisco, "xMsg");
            }
            if (const xml::TXmlNode sa = prot.Child("procInfraSA")) {
                procInfraSA.nProtDTe = lx::Texto(sa, "nProtDTe");
                procInfraSA.dhProt = lx::DataHora(sa, "dhProt");
            }
        }
        // A new list, so that a second reading does not add to the events of the first.
        procEventoMDFe = std::make_unique<TRetEventoMDFeCollection>();
        for (const auto& ev : raiz.Children("procEventoMDFe")) {
            // The answer's schema wraps each processed event once more.
            const xml::TXmlNode interno = ev.Child("procEventoMDFe");
            TRetEventoMDFe& r = procEventoMDFe->New().RetEventoMDFe;
            // TRetEventoMDFe parses a text of its own, so the node is written out as an
            // independent document. Without the inner wrapper the outer element itself is used.
            r.XmlRetorno = (interno ? interno : ev).StandaloneXml();
            r.LerXml();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetConsMDFeNaoEnc::LerXml() {
    if (XmlRetorno.empty()) return false;
    try {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(XmlRetorno);
        const xml::TXmlNode raiz = doc.Root();
        if (!raiz) return true;
        versao = rtl::Trim(raiz.Attribute("versao"));
        verAplic = lx::Texto(raiz, "verAplic");
        tpAmb = lx::Ambiente(raiz);
        cUF = lx::Inteiro(raiz, "cUF");
        cStat = lx::Inteiro(raiz, "cStat");
        xMotivo = lx::Texto(raiz, "xMotivo");
        // Replaced rather than extended, so the list holds this answer's manifests alone and is
        // empty when there are none.
        InfMDFe = std::make_unique<TRetInfMDFeCollection>();
        for (const auto& n : raiz.Children())
            if (n.Name() == "infMDFe") {
                auto& i = InfMDFe->New();
                i.chMDFe = lx::Texto(n, "chMDFe");
                i.nProt = lx::Texto(n, "nProt");
            }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quarv::mdfe
