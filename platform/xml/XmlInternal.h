#pragma once
// Shared helpers of the XML layer's sources; not for use outside platform/xml.
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Xml.h"

namespace xml::detail {

// Canonical XML 1.0 of an element's subtree, elements in `excluded` left out.
std::string CanonicalElement(_xmlNode* element, const std::vector<TXmlNode>* excluded);
// The same computed by libxml2 over the whole document (the reference the
// tests compare with).
std::string CanonicalReference(_xmlDoc* doc, _xmlNode* root, const std::vector<TXmlNode>* excluded);
void AppendText(std::string& out, std::string_view s);
void AppendAttribute(std::string& out, std::string_view s);

}  // namespace xml::detail

