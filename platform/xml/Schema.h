#pragma once
// XSD validation. A schema file is compiled once and kept for the life of the
// process (one compiled copy per file, shared between threads); every
// validation collects the validator's error texts.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xml {

class TXmlDocument;
class TXmlSchema;

// Which validator decides a text. Gerado: the validator compiled at build time
// from the same schema files, where the process has one for this schema (the
// NF-e 4.00 document), else the library's; Libxml2: always the library's.
enum class TValidadorXml { Gerado, Libxml2 };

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
    // `errors` (cleared first). A tree is always validated by the library.
    bool Validate(const TXmlDocument& doc, std::vector<std::string>* errors = nullptr) const;
    // Validates a text; a text that is not well-formed is invalid with the
    // parser's message. The generated validator reads the text itself (no
    // tree is built); a text outside the plain XML it reads goes to the
    // library.
    bool Validate(std::string_view xml, std::vector<std::string>* errors = nullptr,
                  TValidadorXml validador = TValidadorXml::Gerado) const;
    // Whether a validator generated from these very files serves this schema.
    bool TemValidadorGerado() const;

    // For the tests: while set, every text validated by the generated
    // validator is also validated by the library (from its tree), and any
    // disagreement goes to `divergencia` with both verdicts. Empty: off.
    static void ConferirValidadores(std::function<void(const std::string&)> divergencia);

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
