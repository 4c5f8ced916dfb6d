/*
 * Builds the authorised-document file by cutting and joining text, without parsing XML into a
 * tree. The free functions find elements by their tags and assemble a protocol from fields or from
 * a saved query answer. TProcDFe::GerarXML uses them to load the document, get its protocol by one
 * of three routes, and put both inside the group element. Both texts stay in the object, and later
 * calls reuse them. The views returned by the search functions point into the text they were
 * given, so that text must outlive them.
 */
#include "fiscal/dfe/pcnProcDFe.h"

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace procdfe {

namespace {

// Position of the first start tag of `tag` (followed by '>', a blank or '/').
size_t InicioTag(std::string_view texto, std::string_view tag, size_t de = 0) {
    const std::string abre = "<" + std::string(tag);
    // The character after the name is checked because one name may begin another: a search for
    // "IE" must pass over "<IEUnica>" and go on to "<IE>".
    for (size_t p = texto.find(abre, de); p != std::string_view::npos; p = texto.find(abre, p + 1)) {
        const size_t q = p + abre.size();
        if (q < texto.size() && (texto[q] == '>' || texto[q] == ' ' || texto[q] == '/' || texto[q] == '\t' ||
                                 texto[q] == '\r' || texto[q] == '\n'))
            return p;
    }
    return std::string_view::npos;
}

// Works in a single pass, so the '&' of an entity it has just written is not escaped again. Input
// must be plain text: a value already holding "&lt;" comes out as "&amp;lt;".
std::string Escapar(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            default: r += c;
        }
    }
    return r;
}

}  // namespace

std::string_view Conteudo(std::string_view texto, std::string_view tag) {
    const size_t p = InicioTag(texto, tag);
    if (p == std::string_view::npos) return {};
    const size_t gt = texto.find('>', p);
    // An element closed in its own start tag has no content. Without this test the search would
    // run on to the end tag of a later element of the same name.
    if (gt == std::string_view::npos || texto[gt - 1] == '/') return {};
    const size_t fim = texto.find("</" + std::string(tag) + ">", gt);
    if (fim == std::string_view::npos) return {};
    return texto.substr(gt + 1, fim - gt - 1);
}

std::string_view Elemento(std::string_view texto, std::string_view tag) {
    const size_t p = InicioTag(texto, tag);
    if (p == std::string_view::npos) return {};
    const std::string fecha = "</" + std::string(tag) + ">";
    const size_t fim = texto.find(fecha, p);
    if (fim == std::string_view::npos) return {};
    return texto.substr(p, fim + fecha.size() - p);
}

std::string Campo(std::string_view tag, std::string_view valor) {
    std::string r;
    // The 5 counts the fixed characters: '<', '>', '</' and '>'. Escaping can make the value
    // longer, and then the string simply grows.
    r.reserve(tag.size() * 2 + valor.size() + 5);
    r.append("<").append(tag).append(">").append(Escapar(valor)).append("</").append(tag).append(">");
    return r;
}

std::string ProtocoloDeCampos(const TCamposProtocolo& c, std::string_view tagDFe, std::string_view versao,
                              std::string_view id, bool comOffset, const TTimeZoneConf& fuso) {
    std::string uf = c.verAplic.substr(0, 2);
    // An application name starting with "SV" gives no state, so the first two digits of the key
    // do: a key starting with 35 uses state code 35. The length test comes before stoi, which
    // throws on an empty text; a shorter key leaves the state empty.
    if (rtl::UpperCase(uf) == "SV") {
        const std::string chave = rtl::SomenteNumeros(c.chDFe);
        uf = chave.size() >= 2 ? CodigoUFParaUF(std::stoi(chave.substr(0, 2))) : std::string();
    }
    return ProtocoloXml(c, tagDFe, versao, id,
                        comOffset ? DataHoraParaStrUTC(c.dhRecbto, uf, fuso) : DataHoraParaStr(c.dhRecbto));
}

std::string ProtocoloXml(const TCamposProtocolo& c, std::string_view tagDFe, std::string_view versao,
                         std::string_view id, std::string_view dhRecbto) {
    const std::string ch = "ch" + std::string(tagDFe);
    std::string r;
    r.reserve(512);
    r.append("<prot").append(tagDFe).append(" versao=\"").append(versao).append("\">");
    if (id.empty())
        r.append("<infProt>");
    else
        r.append("<infProt Id=\"").append(Escapar(id)).append("\">");
    r += Campo("tpAmb", TipoAmbienteParaStr(c.tpAmb));
    r += Campo("verAplic", c.verAplic);
    r += Campo(ch, c.chDFe);
    r += Campo("dhRecbto", dhRecbto);
    r += Campo("nProt", c.nProt);
    r += Campo("digVal", c.digVal);
    r += Campo("cStat", std::to_string(c.cStat));
    r += Campo("xMotivo", c.xMotivo);
    // The authority's message only when there is one: empty cMsg and xMsg
    // elements break the published schema of the stored file.
    if (c.cMsg > 0 || !c.xMsg.empty()) {
        r += Campo("cMsg", std::to_string(c.cMsg));
        r += Campo("xMsg", c.xMsg);
    }
    r.append("</infProt></prot").append(tagDFe).append(">");
    return r;
}

// Values are copied as they stand in the answer, already escaped, so they do not pass through
// Campo, which would escape them twice. A tag the answer lacks becomes an empty element, except
// cMsg and xMsg, which are written as a pair when either has content.
std::string ProtocoloDeRetConsSit(std::string_view resposta, std::string_view tagDFe, std::string_view versao) {
    const std::string status(rtl::Trim(Conteudo(resposta, "cStat")));
    const bool cancelado = status == "101" || status == "151" || status == "155";
    // For the three cancellation statuses only the receipt time, the number and the Id built from
    // it come from this part. If the part is missing, the view is empty and so are those values.
    const std::string_view parte = Conteudo(resposta, cancelado ? "infCanc" : "infProt");
    // An element copied with the content of its first occurrence in the source.
    auto copiar = [](std::string_view fonte, std::string_view tag) {
        return "<" + std::string(tag) + ">" + std::string(Conteudo(fonte, tag)) + "</" + std::string(tag) + ">";
    };
    const std::string ch = "ch" + std::string(tagDFe);
    std::string r;
    r.append("<prot").append(tagDFe).append(" versao=\"").append(versao).append("\">");
    r.append("<infProt Id=\"ID").append(Conteudo(parte, "nProt")).append("\">");
    r += copiar(resposta, "tpAmb");
    r += copiar(resposta, "verAplic");
    r += copiar(resposta, ch);
    r += copiar(parte, "dhRecbto");
    r += copiar(parte, "nProt");
    for (std::string_view tag : {"digVal", "cStat", "xMotivo"}) r += copiar(resposta, tag);
    if (!rtl::Trim(Conteudo(resposta, "cMsg")).empty() || !rtl::Trim(Conteudo(resposta, "xMsg")).empty())
        for (std::string_view tag : {"cMsg", "xMsg"}) r += copiar(resposta, tag);
    r.append("</infProt></prot").append(tagDFe).append(">");
    return r;
}

std::string ChaveDoDocumento(std::string_view xml, std::string_view tagDFe) {
    // Ids of other elements are passed over: with tagDFe "CTe", Id="ID1" is skipped and
    // Id="CTe3527" gives "3527". Either quote character is accepted, but the closing one must
    // match the opening one.
    for (size_t p = xml.find("Id="); p != std::string_view::npos; p = xml.find("Id=", p + 3)) {
        if (p + 3 >= xml.size()) break;
        const char aspa = xml[p + 3];
        if (aspa != '"' && aspa != '\'') continue;
        const size_t ini = p + 4;
        const size_t fim = xml.find(aspa, ini);
        if (fim == std::string_view::npos) break;
        const std::string_view valor = xml.substr(ini, fim - ini);
        if (valor.substr(0, tagDFe.size()) == tagDFe) return std::string(valor.substr(tagDFe.size()));
    }
    return {};
}

// xmlns must be the first attribute, one space after the name; otherwise the result is empty.
// Whatever precedes the element, such as an XML declaration, is left out, as it could not stand
// inside the group element.
std::string_view ElementoDocumento(std::string_view xml, std::string_view tagDFe) {
    const size_t ini = xml.find("<" + std::string(tagDFe) + " xmlns");
    if (ini == std::string_view::npos) return {};
    const std::string fecha = "</" + std::string(tagDFe) + ">";
    const size_t fim = xml.find(fecha, ini);
    if (fim == std::string_view::npos) return {};
    return xml.substr(ini, fim + fecha.size() - ini);
}

}  // namespace procdfe

TProcDFe::TProcDFe(std::string versao, std::string nameSpace, std::string tagGrupo, std::string tagDFe)
    : Versao(std::move(versao)), NameSpace(std::move(nameSpace)), FTagGrupo(std::move(tagGrupo)),
      FTagDFe(std::move(tagDFe)) {}

std::string TProcDFe::GerarXML() {
    using namespace procdfe;
    // Files are read only while both texts are empty. A caller can set the two texts and skip the
    // files; to load another document with the same object, both must be cleared first.
    if (XML_DFe.empty() && XML_prot.empty()) {
        nProt = rtl::SomenteNumeros(nProt);
        if (!rtl::FileExists(PathDFe)) throw EREZoDFeException("Arquivo não encontrado");
        const std::string documento = rtl::ReadFileBytes(PathDFe);
        // The key comes from the document itself and replaces any value the caller had set in
        // chDFe.
        chDFe = ChaveDoDocumento(documento, FTagDFe);
        if (rtl::Trim(chDFe).empty())
            throw EREZoDFeException("Numero da chave da DFe:\r\nNenhum valor informado");
        std::string protocolo;
        const bool reci = !PathRetConsReciDFe.empty();
        const bool sit = !PathRetConsSitDFe.empty();
        // Captures by reference and uses chDFe and nProt, so it must run after the key has been
        // read and the number cleaned.
        auto deCampos = [&] {
            TCamposProtocolo c{tpAmb, verAplic, chDFe, dhRecbto, nProt, digVal, cStat, xMotivo, cMsg, xMsg};
            return ProtocoloDeCampos(c, FTagDFe, Versao, "ID" + nProt, true, TimeZoneConf);
        };
        // The two answer paths are alternatives: with neither, the protocol comes from the fields;
        // with both, no branch runs, the protocol stays empty and so does the result.
        if (!reci && !sit) {
            if (chDFe.empty() && nProt.empty()) throw EREZoDFeException("Arquivo não encontrado");
            protocolo = deCampos();
        } else if (reci && !sit) {
            // Tested outside the try block, so a missing file reaches the caller as an exception,
            // while an EREZoDFeException raised inside the block only leaves the protocol empty.
            if (!rtl::FileExists(PathRetConsReciDFe)) throw EREZoDFeException("Arquivo não encontrado");
            // The first protocol of the answer, when it is this document's.
            try {
                const std::string resposta = rtl::ReadFileBytes(PathRetConsReciDFe);
                const std::string_view prot = Elemento(resposta, "prot" + FTagDFe);
                if (rtl::Trim(Conteudo(prot, "ch" + FTagDFe)) == chDFe) nProt = rtl::Trim(Conteudo(prot, "nProt"));
                if (rtl::Trim(nProt).empty()) throw EREZoDFeException("Nenhum valor informado");
                // Copied into a string because prot points into resposta, which ends with this
                // block.
                protocolo = std::string(prot);
            } catch (const EREZoDFeException&) {
                protocolo.clear();
            }
        } else if (sit && !reci) {
            if (!rtl::FileExists(PathRetConsSitDFe)) throw EREZoDFeException("Arquivo não encontrado");
            protocolo = ProtocoloDeRetConsSit(rtl::ReadFileBytes(PathRetConsSitDFe), FTagDFe, Versao);
        }
        // Stored only once the steps above have finished: after an exception both texts are still
        // empty, and the next call reads the files again.
        XML_DFe = documento;
        XML_prot = protocolo;
    }
    if (XML_DFe.empty() || XML_prot.empty()) return {};
    std::string r = "<" + FTagGrupo + " " + NameSpace + " versao=\"" + Versao + "\">";
    r += ElementoDocumento(XML_DFe, FTagDFe);
    r += XML_prot;
    r += "</" + FTagGrupo + ">";
    return r;
}

}  // namespace quarv
