#pragma once
// Shared helpers of the XML layer's sources; not for use outside platform/xml.
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Schema.h"
#include "platform/xml/Xml.h"

struct _xmlSchema;

namespace xml::detail {

enum class TLeituraDireta : int { Valido, Invalido, ForaDoSubconjunto };
// Validates a text read by our own reader of plain XML (see SchemaLeitor.cpp)
// straight into the library's validator. ForaDoSubconjunto: the text uses
// something the reader leaves to the library's parser, or is not well-formed.
TLeituraDireta ValidarLeituraDireta(_xmlSchema* schema, std::string_view xml);
// The same with a compiled schema (TXmlSchema::Validate's first step).
TLeituraDireta LeituraDireta(const TXmlSchema& schema, std::string_view xml);

// Canonical XML 1.0 of an element's subtree, elements in `excluded` left out.
std::string CanonicalElement(_xmlNode* element, const std::vector<TXmlNode>* excluded);
// The same computed by libxml2 over the whole document (the reference the
// tests compare with).
std::string CanonicalReference(_xmlDoc* doc, _xmlNode* root, const std::vector<TXmlNode>* excluded);
void AppendText(std::string& out, std::string_view s);
void AppendAttribute(std::string& out, std::string_view s);

}  // namespace xml::detail

