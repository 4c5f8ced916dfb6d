#pragma once
// For the tests of the readers of received documents: every field a layout
// requires, as the build's own tables say, taken out of a sound document in
// turn, and the document signed again without it, so that only the rule on
// that field is tried.
#include <functional>
#include <string>
#include <vector>

#include "platform/xml/CamposDoLeiaute.h"
#include "platform/xml/testing/TestCertificates.h"

namespace xml::teste {

// A signed document without one of its fields: the field, its path, the text.
struct TSemCampo {
    std::string Campo;
    std::string Caminho;
    std::string Texto;
};

// Every decimal field and group of the text's document element (`documento`:
// NFe, CTe, MDFe) that its layout requires: declared so at its place
// (NaturezaNoLeiaute), and the document signed again without it (`assinar`)
// no longer valid by the generated validator of the schema file `esquema`;
// within the document's modal every field, the modal without it no longer
// valid by its own schema's (the modal's file in the folder of `esquema`).
// Each one taken out in turn; its signature left aside (signing writes it
// again). Raises EXmlError when a schema has no generated validator.
std::vector<TSemCampo> SemCadaCampoObrigatorio(const std::string& texto, TLeiaute leiaute, const std::string& esquema,
                                               const std::string& documento,
                                               const std::function<std::string(const std::string&)>& assinar);

// The text with the content of its first element `campo` (by its tag as
// written, without prefix) replaced by `valor`; as it is when there is none.
std::string ComValor(std::string texto, const std::string& campo, const std::string& valor);

// The text without its first element `campo` (by its tag as written, without
// prefix), start and end tags included; as it is when there is none.
std::string SemElemento(std::string texto, const std::string& campo);

// Whether `texto` names `nome` as a word of its own (not inside another name).
bool Nomeia(const std::string& texto, const std::string& nome);

// The text changed after it was written and signed again by `c` (the element
// `informacoes` of `documento`), an authorisation's digVal following the new
// digest: every signature check passes on what it covers.
std::string Reassinar(const std::string& texto, const TCertificadoTeste& c, const char* documento,
                      const char* informacoes);

}  // namespace xml::teste
