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
// TODO: use rtl file functions once available.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view content);

}  // namespace xml::detail

namespace xml::detail {
// TODO: use rtl Base64 once available. Without line breaks; decoding ignores
// white space and raises EXmlError on invalid input.
std::string Base64Encode(std::string_view bytes);
std::string Base64Decode(std::string_view text);
}  // namespace xml::detail
