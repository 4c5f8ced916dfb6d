/*
 * Turns a description of one document kind into generator arguments, has the documents generated
 * and judged, and then runs each text the corpus check hands over through decoding, the
 * received-document check and the caller's reader. An exception from those steps becomes the
 * refusal text.
 */
#include "fiscal/dfe/testing/CorpusRecebido.h"

#include <exception>

#include "platform/xml/Xml.h"

namespace quarv::teste {

std::vector<xml::teste::TDocumentoGerado> GerarCorpusRecebido(const TCorpusRecebido& c) {
    std::vector<std::string> argumentos = {
        "--raiz", c.Raiz, "--semente", "174", "--quantos", std::to_string(c.Quantos), "--acerto",
        c.Acerto.empty() ? c.Fonte + "/platform/xml/testing/acerto_assinatura.py" : c.Acerto, "--codificacoes",
        "UTF-8,ISO-8859-1,UTF-16"};
    std::vector<xml::teste::TParteDoCorpus> partes;
    if (!c.Modais.empty()) {
        std::string parte = "infModal=";
        for (const auto& [elemento, arquivo] : c.Modais) {
            // The comma depends on partes still being empty at the first modal, so the push must
            // come after; two modals give "infModal=file1:element1,file2:element2".
            parte += (partes.empty() ? "" : ",") + arquivo + ":" + elemento;
            partes.push_back({"infModal", elemento, c.Pasta + "/" + arquivo});
        }
        argumentos.insert(argumentos.end(), {"--parte", parte, "--fixo", "infModal/@versaoModal=" + c.VersaoModal});
    }
    // The caller's extra arguments go last, with or without modals.
    argumentos.insert(argumentos.end(), c.Mais.begin(), c.Mais.end());
    auto corpus = xml::teste::GerarCorpus(c.Fonte + "/platform/xml/testing/gerar_documentos.py",
                                          c.Pasta + "/" + c.Esquema, c.Saida, argumentos);
    xml::teste::JulgarPartes(corpus, partes);
    return corpus;
}

xml::teste::TVereditosCorpus ConferirCorpusRecebido(const TCorpusRecebido& c,
                                                    const std::function<void(const std::string& texto)>& ler,
                                                    std::vector<std::string>* vistos) {
    const auto corpus = GerarCorpusRecebido(c);
    return xml::teste::ConferirCorpus(corpus, [&](const std::string& bytes) {
        try {
            const std::string texto = xml::TextoXmlEmUtf8(bytes);
            // Tipo is dereferenced here, so the caller must set it; its default is null.
            // Generating alone doesn't need it.
            VerificarDocumentoRecebido(texto, *c.Tipo, false);
            ler(texto);
            // Reached once ler has returned, so a refused document adds nothing. The space or ">"
            // after the name keeps a longer element name from matching, and the list may repeat an
            // element across documents.
            if (vistos)
                for (const auto& [elemento, arquivo] : c.Modais)
                    if (texto.find("<" + elemento + " ") != std::string::npos ||
                        texto.find("<" + elemento + ">") != std::string::npos)
                        vistos->push_back(elemento);
            // Empty means the document was read without an exception.
            return std::string();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    });
}

}  // namespace quarv::teste
