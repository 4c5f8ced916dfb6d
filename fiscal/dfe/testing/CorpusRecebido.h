#pragma once
// For the tests of the readers of received fiscal documents: a corpus of
// one kind of document (CorpusGerado.h) read as every import road reads
// one: the received documents' check first (VerificarDocumentoRecebido, its
// signature not verified, as the registers' imports take a file), then the
// kind's own reader.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/dfe/DocumentoRecebido.h"
#include "platform/xml/testing/CorpusGerado.h"

namespace quarv::teste {

struct TCorpusRecebido {
    std::string Fonte;        // the source tree (the generator and its acertos)
    std::string Pasta;        // the schemas' folder
    std::string Esquema;      // the document's schema file there
    std::string Raiz;         // its document element
    const TTipoDocumentoRecebido* Tipo = nullptr;
    // The parts in infModal: element and schema file, and the version
    // written in versaoModal.
    std::vector<std::pair<std::string, std::string>> Modais = {};
    std::string VersaoModal = {};
    int Quantos = 12;
    std::string Saida;        // where the documents are written
    std::vector<std::string> Mais = {};   // more arguments of the generator
    std::string Acerto = {};  // the generator's acerto (default: the signature's, acerto_assinatura.py)
};

// The corpus generated and judged, each modal by its own schema too, for a
// road that takes files (a register's "Importar XML").
std::vector<xml::teste::TDocumentoGerado> GerarCorpusRecebido(const TCorpusRecebido& c);

// The corpus generated, judged (each modal by its own schema too) and read:
// `ler` reads a sound document's text (UTF-8) as the kind's reader does, and
// raises what it refuses. `vistos` gets each modal element a sound document
// carried.
xml::teste::TVereditosCorpus ConferirCorpusRecebido(const TCorpusRecebido& c,
                                                    const std::function<void(const std::string& texto)>& ler,
                                                    std::vector<std::string>* vistos = nullptr);

}  // namespace quarv::teste
