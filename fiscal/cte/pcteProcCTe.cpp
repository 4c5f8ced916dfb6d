// The processed CT-e file: the signed document element and its protocol in
// the wrapper of the document kind.
#include "fiscal/cte/REZoCTeClasses.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::cte {

namespace {

// Fills the default alert template, taken from a fresh TGeradorOpcoes, so options changed on some
// other generator have no effect here. The replacements run one after the other over the whole
// text: a placeholder inside an earlier value would be replaced by a later step. Callers pass the
// identifier first and the tag second.
std::string Alerta(std::string_view id, std::string_view tag, std::string_view msg, std::string_view desc) {
    std::string a(TGeradorOpcoes{}.FormatoAlerta);
    a = rtl::StringReplace(a, "%TAG%", std::string(tag), rtl::rfReplaceAll);
    a = rtl::StringReplace(a, "%ID%", std::string(id), rtl::rfReplaceAll);
    a = rtl::StringReplace(a, "%MSG%", std::string(msg), rtl::rfReplaceAll);
    return rtl::StringReplace(a, "%DESCRICAO%", std::string(desc), rtl::rfReplaceAll);
}

// The element from its first start tag that declares a namespace up to the
// first end tag of that name.
std::string_view ElementoComNamespace(std::string_view xml, std::string_view nome) {
    return procdfe::ElementoDocumento(xml, nome);
}

}  // namespace

// Works from the two texts XML_CTe and XML_prot when at least one is given; with both empty it
// first loads them through the paths. FArquivo is written only when both texts are there and no
// alert was recorded.
bool TProcCTe::GerarXML() {
    FAlertas.clear();
    if (XML_CTe.empty() && XML_prot.empty()) {
        std::string protocolo;
        // In the receipt loop below a filled nProt marks the match, so a number left from an
        // earlier run would make the first protocol pass for the right one.
        nProt.clear();
        std::string documento;
        if (rtl::FileExists(PathCTe))
            documento = rtl::ReadFileBytes(PathCTe);
        else
            FAlertas.push_back(Alerta("XR04", "CTe", "Arquivo não encontrado", "CTe"));
        chCTe = procdfe::ChaveDoDocumento(documento, "CTe");
        if (rtl::Trim(chCTe).empty())
            FAlertas.push_back(Alerta("XR01", "ID/CTe", "Nenhum valor informado", "Numero da chave do CTe"));
        const bool reci = !PathRetConsReciCTe.empty(), sit = !PathRetConsSitCTe.empty();
        if (!reci && !sit) {
            if (!chCTe.empty()) {
                procdfe::TCamposProtocolo c{tpAmb, verAplic, chCTe, dhRecbto, nProt, digVal, cStat, xMotivo, cMsg, xMsg};
                protocolo = procdfe::ProtocoloXml(c, "CTe", Versao, Id, DataHoraParaStr(dhRecbto));
            } else {
                FAlertas.push_back(Alerta("XR06", "RECIBO/SITUAÇÃO", "Arquivo não encontrado", "RECIBO/SITUAÇÃO"));
            }
        } else if (reci && !sit) {
            if (!rtl::FileExists(PathRetConsReciCTe)) {
                FAlertas.push_back(Alerta("XR06", "PROTOCOLO", "Arquivo não encontrado", "PROTOCOLO"));
            } else {
                const std::string resposta = rtl::ReadFileBytes(PathRetConsReciCTe);
                std::string_view resto = resposta;
                // A receipt answer may carry the protocols of a whole batch. Each turn takes the
                // next protCTe from what is left of the text, until one has the key of this
                // document.
                for (std::string_view prot = procdfe::Elemento(resto, "protCTe"); !prot.empty();
                     prot = procdfe::Elemento(resto, "protCTe")) {
                    if (rtl::Trim(procdfe::Conteudo(prot, "chCTe")) == chCTe)
                        nProt = rtl::Trim(procdfe::Conteudo(prot, "nProt"));
                    if (!rtl::Trim(nProt).empty()) {
                        protocolo = std::string(prot);
                        // Each protocol passed over has left an alert. Without this, a match in
                        // third place would still end in failure because of the first two.
                        FAlertas.clear();
                        break;
                    }
                    FAlertas.push_back(Alerta("XR01", "PROTOCOLO/CTe", "Nenhum valor informado", "Numero do protocolo"));
                    // Goes on right after the protocol just seen; otherwise the same one would be
                    // found again and the loop would not end.
                    resto = resto.substr(resto.find(prot) + prot.size());
                }
            }
        } else if (sit && !reci) {
            if (!rtl::FileExists(PathRetConsSitCTe))
                FAlertas.push_back(Alerta("XR06", "SITUAÇÃO", "Arquivo não encontrado", "SITUAÇÃO"));
            else
                protocolo = procdfe::ProtocoloDeRetConsSit(rtl::ReadFileBytes(PathRetConsSitCTe), "CTe", Versao);
        }
        // The loaded texts stay in the members, where a later call finds them and does not read
        // the files again.
        XML_CTe = documento;
        XML_prot = protocolo;
    }
    if (!FAlertas.empty() || XML_CTe.empty() || XML_prot.empty()) return FAlertas.empty();
    const std::string chave = procdfe::ChaveDoDocumento(XML_CTe, "CTe");
    // A key that yields no numeric model counts as 57.
    const int modelo = rtl::StrToIntDef(ExtrairModeloChave(chave), 57);
    std::string wrapper = "cteProc", elemento = "CTe";
    if (modelo == 64) {
        wrapper = "GTVeProc";
        elemento = "GTVe";
    } else if (modelo == 67) {
        wrapper = "cteOSProc";
        elemento = "CTeOS";
    } else if (ElementoComNamespace(XML_CTe, "CTe").empty()) {
        // Model 57 serves two layouts, so the key alone cannot tell them apart; the absence of a
        // CTe element decides for the simplified one.
        wrapper = "cteSimpProc";
        elemento = "CTeSimp";
    }
    FArquivo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    FArquivo += "<" + wrapper + " versao=\"" + Versao + "\" xmlns=\"" + std::string(NAME_SPACE_CTE) + "\">";
    // Copies the element alone, leaving behind any XML declaration in front of it, since the
    // wrapper has its own. The text goes in as it stands, because rewriting what was signed could
    // break its signature.
    FArquivo += ElementoComNamespace(XML_CTe, elemento);
    FArquivo += XML_prot;
    FArquivo += "</" + wrapper + ">";
    return true;
}

}  // namespace quarv::cte
