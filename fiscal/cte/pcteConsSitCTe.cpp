#include "fiscal/cte/pcteConsSitCTe.h"

#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteLeituraXml.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::cte {


std::string TConsSitCTe::GerarXML() const {
    return "<consSitCTe xmlns=\"" + std::string(NAME_SPACE_CTE) + "\" versao=\"" + Versao + "\"><tpAmb>" +
           TipoAmbienteParaStr(tpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chCTe>" + chCTe + "</chCTe></consSitCTe>";
}

TRetConsSitCTe::TRetConsSitCTe(std::string v)
    : protCTe(std::move(v), "xmlns=\"" + std::string(NAME_SPACE_CTE) + "\"", "cteProc", "CTe") {}

bool TRetConsSitCTe::LerXml() {
    if (XmlRetorno.empty()) return false;
    try {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(XmlRetorno);
        const xml::TXmlNode r = doc.Root();
        if (!r) return false;
        versao = rtl::Trim(r.Attribute("versao"));
        verAplic = lx::Texto(r, "verAplic");
        tpAmb = lx::Ambiente(r);
        cUF = lx::Inteiro(r, "cUF");
        nRec = lx::Texto(r, "nRec");
        cStat = lx::Inteiro(r, "cStat");
        xMotivo = lx::Texto(r, "xMotivo");
        dhRecbto = lx::Instante(r, "dhRecbto", cUF);
        chCTe = lx::Texto(r, "chCTe");
        const bool comProtocolo =
            cStat == 100 || cStat == 101 || cStat == 104 || cStat == 150 || cStat == 151 || cStat == 155;
        if (comProtocolo)
            if (const xml::TXmlNode p = r.Child("protCTe")) {
                XMLprotCTe = p.StandaloneXml();
                if (const xml::TXmlNode i = p.Child("infProt")) {
                    protCTe.Id = rtl::Trim(i.Attribute("Id"));
                    protCTe.tpAmb = lx::Ambiente(i);
                    protCTe.verAplic = lx::Texto(i, "verAplic");
                    protCTe.chDFe = lx::Texto(i, "chCTe");
                    protCTe.dhRecbto = lx::Instante(i, "dhRecbto", TLeitor::UFDaChave(protCTe.chDFe));
                    protCTe.nProt = lx::Texto(i, "nProt");
                    protCTe.digVal = lx::Texto(i, "digVal");
                    protCTe.cStat = lx::Inteiro(i, "cStat");
                    protCTe.xMotivo = lx::Texto(i, "xMotivo");
                    if (const xml::TXmlNode f = p.Child("infFisco")) {
                        protCTe.cMsg = lx::Inteiro(f, "cMsg");
                        protCTe.xMsg = lx::Texto(f, "xMsg");
                    }
                }
            }
        retCancCTe.cStat = 0;
        if (cStat == 101 || cStat == 151 || cStat == 155)
            if (const xml::TXmlNode c = r.Child("infCanc")) {
                retCancCTe.tpAmb = lx::Ambiente(c);
                retCancCTe.verAplic = lx::Texto(c, "verAplic");
                retCancCTe.cStat = lx::Inteiro(c, "cStat");
                retCancCTe.xMotivo = lx::Texto(c, "xMotivo");
                retCancCTe.cUF = lx::Inteiro(c, "cUF");
                retCancCTe.chCTe = lx::Texto(c, "chCTe");
                retCancCTe.dhRecbto = lx::Instante(c, "dhRecbto", TLeitor::UFDaChave(retCancCTe.chCTe));
                retCancCTe.nProt = lx::Texto(c, "nProt");
            }
        procEventoCTe.Clear();
        for (const auto& e : r.Children("procEventoCTe")) {
            // The answer's element wraps the processed event itself.
            const xml::TXmlNode interno = e.Child("procEventoCTe");
            TRetEventoCTe& ev = procEventoCTe.New().RetEventoCTe;
            ev.XmlRetorno = interno ? interno.StandaloneXml() : e.StandaloneXml();
            ev.XML = ev.XmlRetorno;
            ev.LerXml();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quarv::cte
