#pragma once
// XSD validation. A schema file is compiled once and kept for the life of the
// process (one compiled copy per file, shared between threads); every
// validation collects the validator's error texts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xml {

class TXmlDocument;
class TXmlSchema;

namespace detail {
enum class TLeituraDireta : int;
TLeituraDireta LeituraDireta(const TXmlSchema& schema, std::string_view xml);
}  // namespace detail

class TXmlSchema {
public:
    // The compiled schema of this file, from the cache or compiled now.
    // Raises EXmlError with the compiler's messages when the file is missing
    // or not a valid schema. Imports and includes are read from local files
    // only.
    static std::shared_ptr<const TXmlSchema> Load(const std::string& path);
    // Forgets every compiled schema (schemas in use stay alive until released).
    static void ClearCache();

    // True when valid; otherwise the error texts ("linha N: mensagem") go to
    // `errors` (cleared first).
    bool Validate(const TXmlDocument& doc, std::vector<std::string>* errors = nullptr) const;
    // Parses and validates; a text that is not well-formed is invalid with the
    // parser's message.
    bool Validate(std::string_view xml, std::vector<std::string>* errors = nullptr) const;

    const std::string& Path() const { return path_; }

    ~TXmlSchema();
    TXmlSchema(const TXmlSchema&) = delete;
    TXmlSchema& operator=(const TXmlSchema&) = delete;

    struct Impl;

private:
    friend detail::TLeituraDireta detail::LeituraDireta(const TXmlSchema&, std::string_view);
    TXmlSchema(std::string path, Impl* impl);
    std::string path_;
    Impl* impl_;
};

// Validates `xml` against the schema file; the errors joined by line breaks go
// to `errors`.
bool ValidarXml(std::string_view xml, const std::string& schemaPath, std::string& errors);

}  // namespace xml
