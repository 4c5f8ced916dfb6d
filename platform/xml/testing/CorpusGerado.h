#pragma once
// For the tests of the readers of received documents: sound documents of
// every shape an official schema allows and single mutations of them, made by
// gerar_documentos.py (a walk of the schema itself, none of the build's
// generated tables), each judged by xmllint against that schema.
#include <functional>
#include <string>
#include <vector>

namespace xml::teste {

struct TDocumentoGerado {
    std::string Arquivo;    // its path
    bool Mutacao = false;   // a mutation of a sound one
    std::string Tipo;       // of the mutation: "ausente", "excesso", "valor", "atributo"
    std::string Campo;      // the element (or attribute) it changed
    bool Valido = false;    // xmllint's verdict against the schema
    std::string Veredito;   // xmllint's words on it
};

// The generator `gerador` run over the schema file `esquema` into `pasta`
// (seeded: the same arguments write the same files), `argumentos` after its
// own (--raiz, --semente ...), then xmllint on every file it wrote. Raises
// rtl::Exception where the generator or xmllint cannot be run.
std::vector<TDocumentoGerado> GerarCorpus(const std::string& gerador, const std::string& esquema,
                                          const std::string& pasta, const std::vector<std::string>& argumentos);

// The document `texto` without each child of its first element `elemento`
// (by local name: itself, or its first descendant) in turn, each written into
// `pasta` and judged by xmllint against `esquema`: mutations of kind
// "ausente", the child's name their field, valid where the schema lets the
// child be left out.
std::vector<TDocumentoGerado> SemCadaFilho(const std::string& texto, const std::string& elemento,
                                           const std::string& esquema, const std::string& pasta);

// A document's text (UTF-8, no declaration) as a file of that encoding
// declares itself: "UTF-8", "ISO-8859-1" or "UTF-16" (little-endian, with
// its byte-order mark); the encoding a generated file was written in.
std::string Codificado(const std::string& xml, const std::string& codificacao);
std::string CodificacaoDe(const std::string& bytes);

// A corpus as a road takes it: its sound documents, the mutations xmllint
// refuses, and a line for each document the generator wrote off its schema.
struct TCorpusSeparado {
    std::vector<TDocumentoGerado> Sons, Mutacoes;
    std::string Falhas;
};
TCorpusSeparado Separar(const std::vector<TDocumentoGerado>& corpus);

}  // namespace xml::teste

namespace xml::teste {

// The parts a schema leaves to any element and holds to schemas of their
// own (a CT-e's modal in infModal): the element's name there and its schema.
struct TParteDoCorpus {
    std::string Grupo;     // "infModal"
    std::string Elemento;  // "rodo"
    std::string Esquema;   // its schema file
};
// Each document's part judged by its own schema too: a document whose part
// xmllint refuses is no sound one.
void JulgarPartes(std::vector<TDocumentoGerado>& corpus, const std::vector<TParteDoCorpus>& partes);

// The verdicts of a reader on a corpus: `recusa` gives its refusal of a
// document's text ("" when it takes it). Each sound document must be taken,
// each mutation xmllint refuses refused naming what it changed (Nomeia);
// Falhas tells what does not hold, one a line.
struct TVereditosCorpus {
    int Sons = 0, Mutacoes = 0;
    std::string Falhas;
};
TVereditosCorpus ConferirCorpus(const std::vector<TDocumentoGerado>& corpus,
                                const std::function<std::string(const std::string& texto)>& recusa);

// The sound document `texto` without each child of its element `elemento` in
// turn (SemCadaFilho into `pasta`, judged by xmllint against `esquema`), each
// given to a reader: `recusa` gives its refusal of the text ("" when it takes
// it). Where xmllint refuses the document without the child, the reader must
// refuse it naming the child; where the schema lets it be left out, take it.
// Sons counts those taken, Mutacoes those refused.
TVereditosCorpus ConferirSemCadaFilho(const std::string& texto, const std::string& elemento,
                                      const std::string& esquema, const std::string& pasta,
                                      const std::function<std::string(const std::string& texto)>& recusa);

}  // namespace xml::teste
