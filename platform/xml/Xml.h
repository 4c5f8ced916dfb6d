#pragma once
// XML documents: parsing (no network, no DTD loading, no entity expansion),
// a small DOM with namespace-aware, prefix-insensitive lookups, and Canonical
// XML 1.0 (inclusive, without comments). libxml2 stays behind this header.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

struct _xmlNode;
struct _xmlDoc;

namespace xml {

// Every error of the XML layer (parse, schema, signature, certificate).
class EXmlError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TXmlDocument;

// A handle on an element (or text/CDATA node) of a TXmlDocument. It stays valid
// while its document lives and the node is not removed. A default-made handle
// is "null": every query on it gives an empty result.
class TXmlNode {
public:
    TXmlNode() = default;
    explicit TXmlNode(_xmlNode* n) : node_(n) {}

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const TXmlNode& o) const { return node_ == o.node_; }

    bool IsElement() const;
    bool IsText() const;    // text or CDATA
    bool IsCData() const;

    // Local name without prefix ("infNFe" for "nfe:infNFe").
    std::string LocalName() const;
    // Qualified name as written ("nfe:infNFe").
    std::string Name() const;
    std::string Prefix() const;
    std::string NamespaceURI() const;

    // Concatenated text of the node and its descendants (CDATA included, entity
    // references left unexpanded).
    std::string Text() const;
    // Replaces the content with one text node (escaped on output).
    void SetText(std::string_view text);

    // Attribute by local name, whatever its prefix; "" when absent.
    std::string Attribute(std::string_view localName) const;
    bool HasAttribute(std::string_view localName) const;
    void SetAttribute(std::string_view name, std::string_view value);
    void RemoveAttribute(std::string_view localName);
    std::vector<std::pair<std::string, std::string>> Attributes() const;

    TXmlNode Parent() const;
    TXmlNode FirstChild() const;          // first element child
    TXmlNode NextSibling() const;         // next element sibling
    // First element child with this local name, whatever its prefix; when
    // namespaceURI is given it must match too.
    TXmlNode Child(std::string_view localName, std::string_view namespaceURI = {}) const;
    std::vector<TXmlNode> Children(std::string_view localName = {}) const;
    // First descendant element (depth first, the node itself excluded) with
    // this local name.
    TXmlNode Find(std::string_view localName, std::string_view namespaceURI = {}) const;
    std::vector<TXmlNode> FindAll(std::string_view localName) const;
    // Text of the first child with this local name ("" when absent).
    std::string ChildText(std::string_view localName) const;
    // Every non-element child content (text, CDATA, comments) in order.
    std::vector<TXmlNode> ContentNodes() const;

    // New child element; prefix and namespace follow the parent's default
    // namespace unless namespaceURI is given.
    TXmlNode AddChild(std::string_view name, std::string_view text = {});
    TXmlNode AddCData(std::string_view text);
    // Parses a well-formed fragment and appends its nodes as children; returns
    // the first element appended.
    TXmlNode AppendXml(std::string_view fragment);
    // Detaches and frees this node; the handle becomes unusable.
    void Remove();

    // The element and its subtree as written (no XML declaration).
    std::string OuterXml() const;
    // The element as a document of its own: the namespaces it takes from its
    // ancestors are declared on it.
    std::string StandaloneXml() const;
    // The children serialised one after another.
    std::string InnerXml() const;
    // Canonical XML 1.0 (inclusive, without comments) of this element's
    // subtree, with the namespaces and xml:* attributes it inherits.
    // Elements in `excluded` (and their subtrees) are left out: the
    // enveloped-signature transform.
    std::string Canonical(const std::vector<TXmlNode>& excluded = {}) const;

    _xmlNode* Raw() const { return node_; }

private:
    _xmlNode* node_ = nullptr;
};

// An owned XML document.
class TXmlDocument {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(TXmlDocument&&) noexcept;
    TXmlDocument& operator=(TXmlDocument&&) noexcept;
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    // Parses text; raises EXmlError with the parser's message, line and column.
    // No network access, no DTD loading, entities are never expanded, blank
    // text is kept (it is part of what a signature covers).
    static TXmlDocument Parse(std::string_view text);
    static TXmlDocument LoadFromFile(const std::string& path);
    // A new document whose root is an element `name` (optionally in a default
    // namespace).
    static TXmlDocument Create(std::string_view rootName, std::string_view namespaceURI = {});

    bool IsNull() const { return doc_ == nullptr; }
    TXmlNode Root() const;
    // The first element (root included) carrying an attribute Id, ID or id with
    // this value.
    TXmlNode FindById(std::string_view id) const;

    // The document as UTF-8 text; the XML declaration only when asked.
    std::string ToString(bool withDeclaration = false) const;
    void SaveToFile(const std::string& path, bool withDeclaration = true) const;
    // Canonical XML 1.0 of the whole document.
    std::string Canonical() const;

    _xmlDoc* Raw() const { return doc_; }

private:
    explicit TXmlDocument(_xmlDoc* d) : doc_(d) {}
    _xmlDoc* doc_ = nullptr;
};

// Text escaped as Canonical XML does: &amp; &lt; &gt; &#xD; in text; &amp;
// &lt; &quot; &#x9; &#xA; &#xD; in attribute values. Control characters not
// allowed in XML 1.0 are dropped.
std::string EscapeText(std::string_view s);
std::string EscapeAttribute(std::string_view s);

// The text of an XML document as received (any encoding: a UTF-8 or UTF-16
// byte-order mark, or the encoding its declaration names) as UTF-8, with the
// mark dropped and a declaration of UTF-8 in front; a text without mark or
// declaration is taken as UTF-8. The document's characters are the same, so
// its canonical form (and any signature over it) is too. An encoding that
// cannot be read, or bytes that are not of it, raise EXmlError naming it.
std::string TextoXmlEmUtf8(std::string_view bytes);

// Makes libxml2 ready (process-wide, once): no network for any document or
// schema load. Called by every entry point of this layer.
void InitXml();

}  // namespace xml
