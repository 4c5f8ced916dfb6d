#pragma once
// Shared helpers of the XML layer's sources; not for use outside platform/xml.
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Xml.h"

namespace xml::detail {

std::string CanonicalOf(_xmlDoc* doc, _xmlNode* root, const std::vector<TXmlNode>* excluded);
void AppendText(std::string& out, std::string_view s);
void AppendAttribute(std::string& out, std::string_view s);

}  // namespace xml::detail

