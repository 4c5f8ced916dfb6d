#pragma once
// Shared helpers of the XML layer's sources; not for use outside platform/xml.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Schema.h"
#include "platform/xml/Xml.h"

struct _xmlSchema;

namespace xml::gerado {
struct TEsquema;
struct TPadrao;
struct TAtributo;
}

namespace xml::detail {

enum class TLeituraDireta : int { Valido, Invalido, ForaDoSubconjunto };
// Validates a text read by our own reader of plain XML (see SchemaLeitor.cpp)
// straight into the library's validator. ForaDoSubconjunto: the text uses
// something the reader leaves to the library's parser, or is not well-formed.
TLeituraDireta ValidarLeituraDireta(_xmlSchema* schema, std::string_view xml);
// The same with a compiled schema (TXmlSchema::Validate's first step).
TLeituraDireta LeituraDireta(const TXmlSchema& schema, std::string_view xml);

// The generated schema made from the files at `caminho` (the root file and
// everything it includes, byte for byte), or null.
const gerado::TEsquema* EsquemaGeradoPara(const std::string& caminho);
// Validates a text with a generated schema; errors as TXmlSchema::Validate's.
// ForaDoSubconjunto: the text is outside the reader's plain XML, or holds a
// value the tables leave to the library.
TLeituraDireta ValidarGerado(const gerado::TEsquema& esquema, std::string_view xml, std::vector<std::string>* erros);
// Every generated schema; whether a value matches a pattern as the
// validator checks it (by its shape where it has one) and by its automaton.
std::span<const gerado::TEsquema* const> EsquemasGerados();
bool CasaPadrao(const gerado::TPadrao& p, std::string_view v);
// Values checked one by one by a generated schema's simple types, as its
// validator checks them (the IDs met so far remembered, as in one document).
class TConferenciaDeValores {
public:
    explicit TConferenciaDeValores(const gerado::TEsquema& esquema);
    ~TConferenciaDeValores();
    // False when refused, with the reason ("não segue o padrão ...").
    bool Conferir(uint16_t tipoSimples, std::string_view valor, const gerado::TAtributo* atributo,
                  std::string& motivo);

private:
    struct Impl;
    const gerado::TEsquema& esquema_;
    std::unique_ptr<Impl> impl_;
};
bool CasaPeloAutomato(const gerado::TPadrao& p, std::string_view v);
// How many anyURI values the generated validator has parsed on this thread
// (those it accepted a little before are not parsed again).
size_t UrisLidos();

// Canonical XML 1.0 of an element's subtree, elements in `excluded` left out.
std::string CanonicalElement(_xmlNode* element, const std::vector<TXmlNode>* excluded);
// The same computed by libxml2 over the whole document (the reference the
// tests compare with).
std::string CanonicalReference(_xmlDoc* doc, _xmlNode* root, const std::vector<TXmlNode>* excluded);
void AppendText(std::string& out, std::string_view s);
void AppendAttribute(std::string& out, std::string_view s);

}  // namespace xml::detail

