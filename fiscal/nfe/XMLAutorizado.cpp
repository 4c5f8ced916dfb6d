/*
 * Finds the authorised XML of an NF-e whose key and digest are known. The search asks the
 * authority's distribution first and turns to local files when that yields nothing or throws. Both
 * paths accept a text only if NFeComDigest finds in it an NFe with the same key and the same
 * digest, so a document with the right key but other content is passed over. A local NFe without
 * its own protocol is joined with the protocol the caller supplies.
 */
#include "fiscal/nfe/XMLAutorizado.h"

#include <exception>
#include <vector>

#include "common/Global.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The text between <tag> and </tag> after a position ("" without).
std::string ValorTag(const std::string& xml, const std::string& tag, size_t de = 0) {
    const size_t a = xml.find("<" + tag + ">", de);
    if (a == std::string::npos) return {};
    // The 2 counts the angle brackets around the tag name, so the value starts just past the
    // opening tag. A tag written with attributes is not matched.
    const size_t ini = a + tag.size() + 2;
    const size_t b = xml.find("</" + tag + ">", ini);
    return b == std::string::npos ? std::string() : rtl::Trim(xml.substr(ini, b - ini));
}

}  // namespace

bool DocumentoAutorizado(const std::string& xml) {
    return xml.find("<nfeProc") != std::string::npos && xml.find("<nProt>") != std::string::npos;
}

std::string NFeComDigest(const std::string& texto, const std::string& chave, const std::string& digVal) {
    const std::string id = "Id=\"NFe" + chave + "\"";
    for (size_t a = texto.find("<NFe"); a != std::string::npos; a = texto.find("<NFe", a + 4)) {
        // The tag name must end right after the four characters of "<NFe", at a space or at ">";
        // otherwise a longer name would be cut out as a document.
        if (a + 4 < texto.size() && texto[a + 4] != ' ' && texto[a + 4] != '>') continue;   // <NFeX...>
        const size_t b = texto.find("</NFe>", a);
        // With no closing tag after this start there can be none after a later start either, so
        // the search ends.
        if (b == std::string::npos) break;
        const std::string nfe = texto.substr(a, b + 6 - a);
        if (nfe.find(id) != std::string::npos && ValorTag(nfe, "DigestValue") == digVal) return nfe;
    }
    return {};
}

std::string XMLAutorizadoDe(TREZoNFe& comp, const std::string& Chave, const std::string& DigVal,
                            const std::string& XMLProt, std::string& Origem) {
    // The authority's distribution of the key.
    try {
        // Characters 0-1 of the key are the state code and 6-19 the issuer's CNPJ. A key too short
        // or not numeric throws here and is logged like a failed call.
        if (comp.DistribuicaoDFePorChaveNFe(std::stoi(Chave.substr(0, 2)), Chave.substr(6, 14), Chave)) {
            const TRetDistDFeInt& r = *comp.WebServices().DistribuicaoDFe.retDistDFeInt;
            for (int i = 0; i < r.docZip.Count(); ++i)
                if (r.docZip[i].schema == schprocNFe && r.docZip[i].Recusa.empty() &&
                    DocumentoAutorizado(r.docZip[i].XML) &&
                    !NFeComDigest(r.docZip[i].XML, Chave, DigVal).empty()) {
                    Origem = "pela distribuição de documentos da SEFAZ";
                    return r.docZip[i].XML;
                }
        }
    } catch (const std::exception& e) {
        GravarLog(rtl::Format("[E] NF-e %s: distribuição por chave: %s", {Chave, std::string(e.what())}));
    }
    // This station's files: the document's own file and the requests of the
    // batches sent.
    std::vector<std::string> arquivos;
    if (comp.NotasFiscais().Count() > 0) {
        try {
            arquivos.push_back(comp.NotasFiscais()[0].CalcularNomeArquivoCompleto());
        } catch (const std::exception&) {
        }
    }
    const std::string salvar = comp.Configuracoes().Arquivos().PathSalvar();
    if (!salvar.empty())
        for (const std::string& nome : rtl::FindFiles(salvar, "*-env-lot.xml"))
            arquivos.push_back(rtl::IncludeTrailingPathDelimiter(salvar) + nome);
    for (const std::string& a : arquivos) {
        if (!rtl::FileExists(a)) continue;
        std::string texto;
        try {
            texto = rtl::ReadFileBytes(a);
        } catch (const std::exception&) {
            continue;
        }
        const std::string nfe = NFeComDigest(texto, Chave, DigVal);
        if (nfe.empty()) continue;
        Origem = "do arquivo " + a;
        // The file is returned whole only if its protocol names this key as well.
        if (DocumentoAutorizado(texto) && texto.find("<chNFe>" + Chave + "</chNFe>") != std::string::npos)
            return texto;
        if (XMLProt.empty()) continue;
        TProcNFe proc;
        proc.XML_NFe = nfe;
        proc.XML_prot = XMLProt;
        proc.Versao = "4.00";
        proc.GerarXML();
        return proc.Gerador().ArquivoFormatoXML();
    }
    // Clears the file name left by a match that had no protocol to join.
    Origem.clear();
    return {};
}

}  // namespace quarv
