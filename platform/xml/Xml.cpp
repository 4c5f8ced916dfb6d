/*
 * Wraps the libxml2 tree in a document that owns it and light node handles that point into it. A
 * handle is valid while its document lives and its node has not been removed. Parsing and creating
 * a document run InitXml first, which sets the process-wide entity loader and silences the
 * thread's error output. Text leaves the tree through DumpNode, a faster direct writer with the
 * same result, or the canonical form. The rest works on text: isolating signed parts from the
 * namespaces around them, escaping, and converting a document's bytes to UTF-8.
 */
#include "platform/xml/Xml.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/XmlInternal.h"

namespace xml {

namespace {

// A null libxml2 string reads as empty, so callers need no check of their own.
std::string Str(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// Null equals only the empty text. Compares without building a string, as it runs for each node
// visited in a search.
bool Eq(const xmlChar* a, std::string_view b) {
    if (!a) return b.empty();
    const char* s = reinterpret_cast<const char*>(a);
    size_t n = std::strlen(s);
    return n == b.size() && std::memcmp(s, b.data(), n) == 0;
}

// The entity loader of the whole process: local files only, never the network.
xmlExternalEntityLoader g_defaultLoader = nullptr;

xmlParserInputPtr LocalOnlyLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
    if (url) {
        std::string_view u(url);
        auto p = u.find("://");
        if (p != std::string_view::npos && u.substr(0, p) != "file") return nullptr;
    }
    return g_defaultLoader ? g_defaultLoader(url, id, ctxt) : nullptr;
}

// Both handlers discard the message. Parse errors are still reported, because ParseErrorText reads
// them from the parser context.
void SilentStructured(void*, xmlErrorPtr) {}
void SilentGeneric(void*, const char*, ...) {}

// An empty name or namespace means "any". Nodes that are not elements do not match, even with both
// empty.
bool ElementMatches(xmlNodePtr n, std::string_view localName, std::string_view ns) {
    if (n->type != XML_ELEMENT_NODE) return false;
    if (!localName.empty() && !Eq(n->name, localName)) return false;
    if (!ns.empty() && !(n->ns && Eq(n->ns->href, ns))) return false;
    return true;
}

// First match in document order: a child is tested, then its subtree, then the next child. The
// starting node itself is not tested. from must not be null.
xmlNodePtr FindDescendant(xmlNodePtr from, std::string_view localName, std::string_view ns) {
    for (xmlNodePtr c = from->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (ElementMatches(c, localName, ns)) return c;
        if (xmlNodePtr r = FindDescendant(c, localName, ns)) return r;
    }
    return nullptr;
}

// Goes on below a match too, so nested elements of the same name are all collected, outer before
// inner.
void FindAllDescendants(xmlNodePtr from, std::string_view localName, std::vector<TXmlNode>& out) {
    for (xmlNodePtr c = from->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (ElementMatches(c, localName, {})) out.emplace_back(c);
        FindAllDescendants(c, localName, out);
    }
}

// The prefix is ignored: "id" also finds "r:id". If two attributes share a local name, the first
// one written wins.
xmlAttrPtr FindAttr(xmlNodePtr n, std::string_view localName) {
    if (!n || n->type != XML_ELEMENT_NODE) return nullptr;
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        if (Eq(a->name, localName)) return a;
    return nullptr;
}

// The value may be split over several child nodes, so libxml2 joins them into a new string that
// must be freed here. A missing attribute and an empty one both give ""; HasAttribute tells them
// apart.
std::string AttrValue(xmlAttrPtr a) {
    if (!a) return {};
    xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
    std::string r = Str(v);
    xmlFree(v);
    return r;
}

// Searches n, its following siblings and all their subtrees in document order. Starting from a
// document's first child therefore also gets past comments that stand before the root.
xmlNodePtr FindByIdIn(xmlNodePtr n, std::string_view id) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            if ((Eq(a->name, "Id") || Eq(a->name, "ID") || Eq(a->name, "id")) && AttrValue(a) == id)
                return n;
        }
        if (xmlNodePtr r = FindByIdIn(n->children, id)) return r;
    }
    return nullptr;
}

// Guard for methods that change or write an element; what names the operation in the message.
void RequireElement(xmlNodePtr n, const char* what) {
    if (!n || n->type != XML_ELEMENT_NODE)
        throw EXmlError(std::string("Operação XML sobre nó inválido: ") + what);
}

// Output callback for libxml2, with the target string as context. Returning len reports that
// everything was taken; a smaller number would count as a failed write.
int WriteToString(void* ctx, const char* buf, int len) {
    static_cast<std::string*>(ctx)->append(buf, static_cast<size_t>(len));
    return len;
}
int CloseNothing(void*) { return 0; }

// What C14nVisible needs to decide: the subtree to write (null for the whole document) and the
// elements to leave out. It lives on the caller's stack for the length of one canonicalization.
struct C14nScope {
    xmlNodePtr root;
    const std::vector<TXmlNode>* excluded;
};

// Called by libxml2 for each node; 1 writes it and 0 leaves it out. The answer comes from climbing
// the ancestors, so an excluded element takes its whole subtree with it.
int C14nVisible(void* user, xmlNodePtr node, xmlNodePtr parent) {
    auto* scope = static_cast<C14nScope*>(user);
    // A namespace declaration is another structure than a node and has no parent field to read, so
    // its element must come from the parent argument.
    xmlNodePtr n = (node->type == XML_NAMESPACE_DECL) ? parent : node;
    if (node->type == XML_ATTRIBUTE_NODE) n = parent ? parent : node->parent;
    for (xmlNodePtr x = n; x; x = x->parent) {
        if (x->type == XML_DOCUMENT_NODE) break;
        // Exclusions are tested before the root, so an excluded element is hidden even when it is
        // the root itself.
        if (scope->excluded) {
            for (const auto& e : *scope->excluded)
                if (e.Raw() == x) return 0;
        }
        if (x == scope->root) return 1;
    }
    // Reached when the climb did not meet the root: with a root given, the node lies outside it.
    return scope->root == nullptr ? 1 : 0;
}

// Inclusive Canonical XML 1.0 without comments. In this mode the namespaces in scope from
// ancestors are written on the top element, so the same element can read differently inside
// another document.
std::string Canonicalize(xmlDocPtr doc, xmlNodePtr root, const std::vector<TXmlNode>* excluded) {
    std::string out;
    xmlOutputBufferPtr buf = xmlOutputBufferCreateIO(WriteToString, CloseNothing, &out, nullptr);
    if (!buf) throw EXmlError("Falha ao criar o buffer de canonicalização");
    C14nScope scope{root, excluded};
    int rc = xmlC14NExecute(doc, C14nVisible, &scope, XML_C14N_1_0, nullptr, 0, buf);
    // Closing flushes what is still buffered; out is complete only after this, and the buffer is
    // released before the error check throws.
    xmlOutputBufferClose(buf);
    if (rc < 0) throw EXmlError("Falha na canonicalização do XML");
    return out;
}

// Must run before the parser context is freed, as the error belongs to it. The message ends in a
// line break, which is trimmed so that the position can follow on the same line; int2 holds the
// column.
std::string ParseErrorText(xmlParserCtxtPtr ctxt) {
    const xmlError* e = ctxt ? xmlCtxtGetLastError(ctxt) : nullptr;
    std::string msg = "XML mal formado";
    if (e && e->message) {
        std::string m = e->message;
        while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
        msg += ": " + m + " (linha " + std::to_string(e->line) + ", coluna " + std::to_string(e->int2) + ")";
    }
    return msg;
}

// Writes one node as UTF-8 without a declaration and without added indentation. Namespaces
// declared on ancestors are not added.
std::string DumpNode(xmlDocPtr doc, xmlNodePtr node) {
    std::string out;
    xmlSaveCtxtPtr save = xmlSaveToIO(WriteToString, CloseNothing, &out, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!save) throw EXmlError("Falha ao serializar o XML");
    (void)doc;
    xmlSaveTree(save, node);
    // The save context buffers its output, so out must not be read before this call.
    xmlSaveClose(save);
    return out;
}

}  // namespace

// May be called any number of times and from any thread. The process-wide part runs once, the
// error handlers once per thread.
void InitXml() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // Taken before it is replaced; the other way round, LocalOnlyLoader would end up calling
        // itself.
        g_defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(LocalOnlyLoader);
    });
    // libxml2 keeps its error handlers per thread: keep every thread quiet.
    thread_local bool quiet = false;
    if (!quiet) {
        xmlSetStructuredErrorFunc(nullptr, SilentStructured);
        xmlSetGenericErrorFunc(nullptr, SilentGeneric);
        quiet = true;
    }
}

namespace detail {
// Opens Canonicalize to code outside the unnamed namespace; a null root means the whole document.
std::string CanonicalReference(_xmlDoc* doc, _xmlNode* root, const std::vector<TXmlNode>* excluded) {
    return Canonicalize(doc, root, excluded);
}
}  // namespace detail

// ---------------------------------------------------------------- TXmlNode

bool TXmlNode::IsElement() const { return node_ && node_->type == XML_ELEMENT_NODE; }
// CDATA counts as text here; IsCData tells the two apart.
bool TXmlNode::IsText() const {
    return node_ && (node_->type == XML_TEXT_NODE || node_->type == XML_CDATA_SECTION_NODE);
}
bool TXmlNode::IsCData() const { return node_ && node_->type == XML_CDATA_SECTION_NODE; }

std::string TXmlNode::LocalName() const { return node_ ? Str(node_->name) : std::string(); }
// Empty for an element in a default namespace as well as for one in no namespace.
std::string TXmlNode::Prefix() const {
    return (node_ && node_->ns && node_->ns->prefix) ? Str(node_->ns->prefix) : std::string();
}
std::string TXmlNode::Name() const {
    std::string p = Prefix();
    return p.empty() ? LocalName() : p + ":" + LocalName();
}
std::string TXmlNode::NamespaceURI() const {
    return (node_ && node_->ns) ? Str(node_->ns->href) : std::string();
}

// For an element with mixed or nested content this is the text of all its descendants joined:
// <a>x<b>y</b></a> gives "xy".
std::string TXmlNode::Text() const {
    if (!node_) return {};
    // The usual leaf: an element holding one text (or none) is read in place.
    if (node_->type == XML_ELEMENT_NODE) {
        const xmlNodePtr f = node_->children;
        if (!f) return {};
        if (!f->next && (f->type == XML_TEXT_NODE || f->type == XML_CDATA_SECTION_NODE)) return Str(f->content);
    }
    xmlChar* c = xmlNodeGetContent(node_);
    std::string r = Str(c);
    xmlFree(c);
    return r;
}

// Replaces everything the element holds, so handles to its former children are no longer valid.
void TXmlNode::SetText(std::string_view text) {
    RequireElement(node_, "SetText");
    // xmlNodeSetContent reads entity references in what it is given. "a & b" is therefore passed
    // as "a &amp; b" and stored as "a & b" again.
    xmlChar* esc = xmlEncodeSpecialChars(node_->doc, reinterpret_cast<const xmlChar*>(std::string(text).c_str()));
    xmlNodeSetContent(node_, esc);
    xmlFree(esc);
}

std::string TXmlNode::Attribute(std::string_view localName) const { return AttrValue(FindAttr(node_, localName)); }
bool TXmlNode::HasAttribute(std::string_view localName) const { return FindAttr(node_, localName) != nullptr; }

// Replaces the value when the attribute exists and adds it otherwise. The temporary strings live
// until the call returns, which is long enough because libxml2 copies them.
void TXmlNode::SetAttribute(std::string_view name, std::string_view value) {
    RequireElement(node_, "SetAttribute");
    xmlSetProp(node_, reinterpret_cast<const xmlChar*>(std::string(name).c_str()),
               reinterpret_cast<const xmlChar*>(std::string(value).c_str()));
}

// Frees the attribute as well as unlinking it; a missing one is no error.
void TXmlNode::RemoveAttribute(std::string_view localName) {
    if (xmlAttrPtr a = FindAttr(node_, localName)) xmlRemoveProp(a);
}

// Names come without their prefix. Namespace declarations are not listed, since libxml2 keeps them
// apart from the attributes.
std::vector<std::pair<std::string, std::string>> TXmlNode::Attributes() const {
    std::vector<std::pair<std::string, std::string>> r;
    if (!IsElement()) return r;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) r.emplace_back(Str(a->name), AttrValue(a));
    return r;
}

// The parent of the root is the document node, which is not an element, so the root answers with
// an empty node.
TXmlNode TXmlNode::Parent() const {
    if (!node_ || !node_->parent || node_->parent->type != XML_ELEMENT_NODE) return {};
    return TXmlNode(node_->parent);
}

// With NextSibling this walks the child elements, stepping over text, comments and white space
// between tags; an empty node ends the loop.
TXmlNode TXmlNode::FirstChild() const {
    if (!node_) return {};
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return TXmlNode(c);
    return {};
}

TXmlNode TXmlNode::NextSibling() const {
    if (!node_) return {};
    for (xmlNodePtr c = node_->next; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return TXmlNode(c);
    return {};
}

// Looks at direct children only; Find searches the whole subtree.
TXmlNode TXmlNode::Child(std::string_view localName, std::string_view ns) const {
    if (!node_) return {};
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (ElementMatches(c, localName, ns)) return TXmlNode(c);
    return {};
}

// The handles are collected up front, so the caller may add or remove elements while going through
// the list.
std::vector<TXmlNode> TXmlNode::Children(std::string_view localName) const {
    std::vector<TXmlNode> r;
    if (!node_) return r;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (ElementMatches(c, localName, {})) r.emplace_back(c);
    return r;
}

// When nothing matches, the null pointer becomes an empty node, on which reading calls answer with
// empty values.
TXmlNode TXmlNode::Find(std::string_view localName, std::string_view ns) const {
    if (!node_) return {};
    return TXmlNode(FindDescendant(node_, localName, ns));
}

std::vector<TXmlNode> TXmlNode::FindAll(std::string_view localName) const {
    std::vector<TXmlNode> r;
    if (node_) FindAllDescendants(node_, localName, r);
    return r;
}

// A missing child and an empty one both give "".
std::string TXmlNode::ChildText(std::string_view localName) const { return Child(localName).Text(); }

// The counterpart of Children: texts, CDATA, comments and whatever else is not an element.
std::vector<TXmlNode> TXmlNode::ContentNodes() const {
    std::vector<TXmlNode> r;
    if (!node_) return r;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (c->type != XML_ELEMENT_NODE) r.emplace_back(c);
    return r;
}

// Text is added as raw content, so "&" and "<" need no escaping by the caller; they are escaped
// when the tree is written.
TXmlNode TXmlNode::AddChild(std::string_view name, std::string_view text) {
    RequireElement(node_, "AddChild");
    xmlNodePtr c = xmlNewDocNode(node_->doc, nullptr, reinterpret_cast<const xmlChar*>(std::string(name).c_str()), nullptr);
    if (!text.empty()) xmlNodeAddContentLen(c, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
    xmlAddChild(node_, c);
    // Without a prefix the child lives in the default namespace in scope.
    c->ns = xmlSearchNs(node_->doc, c, nullptr);
    return TXmlNode(c);
}

TXmlNode TXmlNode::AddCData(std::string_view text) {
    RequireElement(node_, "AddCData");
    xmlNodePtr c = xmlNewCDataBlock(node_->doc, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
    xmlAddChild(node_, c);
    return TXmlNode(c);
}

// Parses the fragment in the context of this element, so it may use prefixes declared here or
// above. Returns the first element added, or an empty node when the fragment held none.
TXmlNode TXmlNode::AppendXml(std::string_view fragment) {
    RequireElement(node_, "AppendXml");
    xmlNodePtr list = nullptr;
    std::string frag(fragment);
    int rc = xmlParseInNodeContext(node_, frag.data(), static_cast<int>(frag.size()),
                                   XML_PARSE_NONET, &list);
    // Nothing has been attached yet, so a bad fragment leaves the element as it was. An empty
    // fragment is accepted and adds nothing.
    if (rc != 0 || (!list && !frag.empty())) {
        if (list) xmlFreeNodeList(list);
        throw EXmlError("Fragmento XML mal formado");
    }
    xmlNodePtr firstElement = nullptr;
    while (list) {
        // Saved before the node is attached: xmlAddChild may merge a text into the text before it
        // and free the node passed in. For the same reason the returned node is used below, not
        // list.
        xmlNodePtr next = list->next;
        list->next = nullptr;
        list->prev = nullptr;
        xmlNodePtr added = xmlAddChild(node_, list);
        if (!firstElement && added && added->type == XML_ELEMENT_NODE) firstElement = added;
        list = next;
    }
    return TXmlNode(firstElement);
}

// Frees the node with its subtree. This handle becomes empty, but other handles to the node or to
// anything in it are left pointing at freed memory and must not be used.
void TXmlNode::Remove() {
    if (!node_) return;
    xmlUnlinkNode(node_);
    xmlFreeNode(node_);
    node_ = nullptr;
}

// Prefixes declared further up appear without their declaration, so the text may not parse alone;
// StandaloneXml adds them.
std::string TXmlNode::OuterXml() const {
    if (!node_) return {};
    return DumpNode(node_->doc, node_);
}

namespace {

// Whether ns is declared on n or on one of its ancestors up to top.
bool DeclaradoAte(xmlNodePtr n, xmlNodePtr top, xmlNsPtr ns) {
    for (xmlNodePtr p = n;; p = p->parent) {
        // Compares pointers, not names: a second declaration of the same prefix and URI elsewhere
        // is a different one. The test for top comes afterwards, so top's own declarations count.
        for (xmlNsPtr d = p->nsDef; d; d = d->next)
            if (d == ns) return true;
        if (p == top || !p->parent || p->parent->type != XML_ELEMENT_NODE) return false;
    }
}

// The namespaces that top and its descendants use but that are declared above
// top, in the order a deep copy of top would declare them on its copy.
std::vector<xmlNsPtr> NameSpacesDeFora(xmlNodePtr top) {
    std::vector<xmlNsPtr> r;
    auto ver = [&](xmlNodePtr n, xmlNsPtr ns) {
        // The prefix "xml" is built into XML and needs no declaration.
        if (!ns || (ns->prefix && xmlStrEqual(ns->prefix, reinterpret_cast<const xmlChar*>("xml")))) return;
        if (std::find(r.begin(), r.end(), ns) != r.end() || DeclaradoAte(n, top, ns)) return;
        r.push_back(ns);
    };
    // Walks the subtree in document order without recursion: down to the first child, else on to
    // the next sibling, climbing when there is none. Climbing back to top ends it, so top's own
    // siblings are not visited.
    for (xmlNodePtr n = top; n;) {
        if (n->type == XML_ELEMENT_NODE) {
            ver(n, n->ns);
            for (xmlAttrPtr a = n->properties; a; a = a->next) ver(n, a->ns);
            if (n->children) {
                n = n->children;
                continue;
            }
        }
        while (n != top && !n->next) n = n->parent;
        if (n == top) break;
        n = n->next;
    }
    return r;
}

// The text of an element, the same as libxml2 writes it, appended at once
// to out instead of through libxml2's many small buffered writes: elements,
// namespace declarations, attributes with a single text, texts, CDATA and
// comments. Anything else (an entity reference, a processing instruction,
// a non-ASCII attribute, a CDATA with "]]>", a quote in a namespace name)
// answers false and the caller lets libxml2 write the whole element.
bool EscreverDireto(xmlNodePtr n, std::string& out) {
    auto nome = [&](xmlNsPtr ns, const xmlChar* local) {
        if (ns && ns->prefix) out.append(reinterpret_cast<const char*>(ns->prefix)).push_back(':');
        out.append(reinterpret_cast<const char*>(local));
    };
    switch (n->type) {
        case XML_TEXT_NODE:
            if (!n->content) return true;
            // Such a text is marked to be written without escaping, which is left to libxml2.
            if (n->name == xmlStringTextNoenc) return false;
            for (const xmlChar* c = n->content; *c; ++c) {
                switch (*c) {
                    case '<': out.append("&lt;"); break;
                    case '>': out.append("&gt;"); break;
                    case '&': out.append("&amp;"); break;
                    case '\r': out.append("&#13;"); break;
                    default: {
                        // Copies a run of ordinary characters in one go. For "ab<c", f stops on
                        // "b", two bytes are appended and c moves there, so the loop goes on at
                        // "<". UTF-8 bytes above ASCII pass unchanged.
                        const xmlChar* f = c;
                        while (f[1] && f[1] != '<' && f[1] != '>' && f[1] != '&' && f[1] != '\r') ++f;
                        out.append(reinterpret_cast<const char*>(c), static_cast<size_t>(f - c + 1));
                        c = f;
                    }
                }
            }
            return true;
        case XML_CDATA_SECTION_NODE:
            if (n->content && xmlStrstr(n->content, reinterpret_cast<const xmlChar*>("]]>"))) return false;
            out.append("<![CDATA[");
            if (n->content) out.append(reinterpret_cast<const char*>(n->content));
            out.append("]]>");
            return true;
        case XML_COMMENT_NODE:
            if (n->content) out.append("<!--").append(reinterpret_cast<const char*>(n->content)).append("-->");
            return true;
        case XML_ELEMENT_NODE: break;
        default: return false;
    }
    out.push_back('<');
    nome(n->ns, n->name);
    for (xmlNsPtr d = n->nsDef; d; d = d->next) {
        if (d->type != XML_NAMESPACE_DECL || !d->href) continue;
        if (d->prefix && xmlStrEqual(d->prefix, reinterpret_cast<const xmlChar*>("xml"))) continue;
        if (xmlStrchr(d->href, '"')) return false;
        out.append(" xmlns");
        if (d->prefix) out.append(":").append(reinterpret_cast<const char*>(d->prefix));
        out.append("=\"").append(reinterpret_cast<const char*>(d->href)).push_back('"');
    }
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        // An attribute made of several nodes, or of an entity reference, is not a single text.
        if (a->children && (a->children->type != XML_TEXT_NODE || a->children->next)) return false;
        out.push_back(' ');
        nome(a->ns, a->name);
        out.append("=\"");
        if (a->children && a->children->content) {
            for (const xmlChar* c = a->children->content; *c; ++c) {
                switch (*c) {
                    case '<': out.append("&lt;"); break;
                    case '>': out.append("&gt;"); break;
                    case '&': out.append("&amp;"); break;
                    case '"': out.append("&quot;"); break;
                    case '\n': out.append("&#10;"); break;
                    case '\r': out.append("&#13;"); break;
                    case '\t': out.append("&#9;"); break;
                    default:
                        // Refused here but not in element text, where such bytes are copied as
                        // they are.
                        if (*c >= 0x80) return false;
                        out.push_back(static_cast<char>(*c));
                }
            }
        }
        out.push_back('"');
    }
    if (!n->children) {
        out.append("/>");
        return true;
    }
    out.push_back('>');
    // A refusal deep in the tree ends the whole writing and leaves out half filled, so the caller
    // must discard it.
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (!EscreverDireto(c, out)) return false;
    out.append("</");
    nome(n->ns, n->name);
    out.push_back('>');
    return true;
}

// The element's text: written directly, or by libxml2 when it holds
// something the direct writing leaves to it.
std::string TextoDoElemento(xmlNodePtr n) {
    std::string r;
    // On false, r holds a partial text; it is dropped and DumpNode starts again from nothing.
    if (EscreverDireto(n, r)) return r;
    return DumpNode(n->doc, n);
}

}  // namespace

// Although const, it changes the element's declaration list while it runs, so nothing else may use
// the document during the call. The list is restored on return and on an exception alike.
std::string TXmlNode::StandaloneXml() const {
    RequireElement(node_, "StandaloneXml");
    // The element is written where it stands, with the declarations it takes
    // from its ancestors added to it for the time of the writing: the text of
    // a copy into a document of its own, without making the copy.
    const std::vector<xmlNsPtr> fora = NameSpacesDeFora(node_);
    if (fora.empty()) return TextoDoElemento(node_);
    // fim points to the link that ends the list, so the additions go after the element's own
    // declarations, or become the whole list when it has none.
    xmlNsPtr* fim = &node_->nsDef;
    while (*fim) fim = &(*fim)->next;
    // Remembers the link where the additions begin; setting it to null later cuts off exactly
    // those.
    xmlNsPtr* inicio = fim;
    for (xmlNsPtr ns : fora) {
        // Created without a node and linked by hand. The nodes stay bound to their ancestors'
        // declarations; writing uses just the prefix, so the text comes out the same.
        xmlNsPtr d = xmlNewNs(nullptr, ns->href, ns->prefix);
        if (!d) break;
        *fim = d;
        fim = &d->next;
    }
    // The head of the added chain must be kept before the link is cleared, or it could no longer
    // be freed.
    const xmlNsPtr acrescentados = *inicio;
    std::string r;
    // Writing may throw; the borrowed declarations must come off then too, or they would remain in
    // the document.
    try {
        r = TextoDoElemento(node_);
    } catch (...) {
        *inicio = nullptr;
        xmlFreeNsList(acrescentados);
        throw;
    }
    *inicio = nullptr;
    xmlFreeNsList(acrescentados);
    return r;
}

// Writes texts, comments and CDATA between the child elements as well as the elements; an empty
// element gives "".
std::string TXmlNode::InnerXml() const {
    std::string r;
    if (!node_) return r;
    for (xmlNodePtr c = node_->children; c; c = c->next) r += DumpNode(node_->doc, c);
    return r;
}

// Needs an element and raises on an empty node, whereas the document's version answers "" when it
// holds nothing.
std::string TXmlNode::Canonical(const std::vector<TXmlNode>& excluded) const {
    RequireElement(node_, "Canonical");
    return detail::CanonicalElement(node_, &excluded);
}

// ---------------------------------------------------------------- TXmlDocument

TXmlDocument::TXmlDocument() = default;
TXmlDocument::~TXmlDocument() {
    if (doc_) xmlFreeDoc(doc_);
}
// The source is left without a tree, so its destructor frees nothing and the tree keeps exactly
// one owner.
TXmlDocument::TXmlDocument(TXmlDocument&& o) noexcept : doc_(o.doc_) { o.doc_ = nullptr; }
TXmlDocument& TXmlDocument::operator=(TXmlDocument&& o) noexcept {
    // Without this test, assigning a document to itself would free its tree.
    if (this != &o) {
        if (doc_) xmlFreeDoc(doc_);
        doc_ = o.doc_;
        o.doc_ = nullptr;
    }
    return *this;
}

// The result holds a well-formed tree with a root element; in the failing cases the tree and the
// parser context are released before the exception leaves.
TXmlDocument TXmlDocument::Parse(std::string_view text) {
    InitXml();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw EXmlError("Falha ao criar o analisador XML");
    // XML_PARSE_NONET: nothing is fetched. No XML_PARSE_NOENT and no
    // XML_PARSE_DTDLOAD: entities stay unexpanded, no external DTD is read.
    xmlDocPtr d = xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (!d || !ctxt->wellFormed) {
        // Taken first, because the message lives in the context freed below.
        std::string msg = ParseErrorText(ctxt);
        if (d) xmlFreeDoc(d);
        xmlFreeParserCtxt(ctxt);
        throw EXmlError(msg);
    }
    xmlFreeParserCtxt(ctxt);
    if (!xmlDocGetRootElement(d)) {
        xmlFreeDoc(d);
        throw EXmlError("XML mal formado: documento sem elemento raiz");
    }
    return TXmlDocument(d);
}

// Adds the path to a parse error. It is caught by reference, so the rethrow carries the changed
// message; errors from reading the file pass through as they are.
TXmlDocument TXmlDocument::LoadFromFile(const std::string& path) {
    std::string content = rtl::ReadFileBytes(path);
    try {
        return Parse(content);
    } catch (EXmlError& e) {
        e.SetMessage(e.Message() + " [" + path + "]");
        throw;
    }
}

// With a namespace, the root declares it as the default one, and children added with AddChild take
// it over.
TXmlDocument TXmlDocument::Create(std::string_view rootName, std::string_view namespaceURI) {
    InitXml();
    xmlDocPtr d = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewDocNode(d, nullptr, reinterpret_cast<const xmlChar*>(std::string(rootName).c_str()), nullptr);
    xmlDocSetRootElement(d, root);
    if (!namespaceURI.empty()) {
        xmlNsPtr ns = xmlNewNs(root, reinterpret_cast<const xmlChar*>(std::string(namespaceURI).c_str()), nullptr);
        // Declaring a namespace does not put the element in it; this binding does.
        xmlSetNs(root, ns);
    }
    return TXmlDocument(d);
}

TXmlNode TXmlDocument::Root() const { return doc_ ? TXmlNode(xmlDocGetRootElement(doc_)) : TXmlNode(); }

TXmlNode TXmlDocument::FindById(std::string_view id) const {
    if (!doc_) return {};
    return TXmlNode(FindByIdIn(doc_->children, id));
}

// Writes the root element only, so comments, processing instructions and a DOCTYPE outside it are
// left out. The declared UTF-8 matches the encoding DumpNode writes.
std::string TXmlDocument::ToString(bool withDeclaration) const {
    if (!doc_) return {};
    std::string r = withDeclaration ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "";
    if (xmlNodePtr root = xmlDocGetRootElement(doc_)) r += DumpNode(doc_, root);
    return r;
}

void TXmlDocument::SaveToFile(const std::string& path, bool withDeclaration) const {
    rtl::WriteFileBytes(path, ToString(withDeclaration));
}

// A null root selects the whole document, with nothing excluded.
std::string TXmlDocument::Canonical() const {
    if (!doc_) return {};
    return Canonicalize(doc_, nullptr, nullptr);
}

// ---------------------------------------------------------------- signed parts

namespace {

constexpr const char* NsXmlDsig = "http://www.w3.org/2000/09/xmldsig#";

bool EhXml(xmlNsPtr ns) { return ns && ns->prefix && xmlStrEqual(ns->prefix, reinterpret_cast<const xmlChar*>("xml")); }

// Collects signatures in document order, including those nested inside other signatures. Name and
// namespace must both match, so an unrelated element called Signature is passed over.
void AssinaturasEm(xmlNodePtr n, std::vector<xmlNodePtr>& r) {
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (Eq(c->name, "Signature") && c->ns && Eq(c->ns->href, NsXmlDsig)) r.push_back(c);
        AssinaturasEm(c, r);
    }
}

// The default namespace in scope of n (its own declaration or an
// ancestor's); "" for none.
const xmlChar* PadraoEmEscopo(xmlNodePtr n) {
    // A declaration xmlns="" gives an empty string and stops the climb, while no declaration at
    // all gives null. Callers test for both.
    for (; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        for (xmlNsPtr d = n->nsDef; d; d = d->next)
            if (!d->prefix) return d->href;
    return nullptr;
}

// An own xmlns="" counts as well: it already settles the default for the subtree.
bool TemPadraoProprio(xmlNodePtr n) {
    for (xmlNsPtr d = n->nsDef; d; d = d->next)
        if (!d->prefix) return true;
    return false;
}

// Compared by pointer, which works because the lists taken away stay allocated until the end.
bool EmLista(xmlNsPtr lista, xmlNsPtr ns) {
    for (; lista; lista = lista->next)
        if (lista == ns) return true;
    return false;
}

// Every element and attribute of topo's subtree bound to one of the
// declarations taken away is bound again: to the declaration of the same
// namespace in its scope (a prefixed one for an attribute), else to a new
// one of the same prefix on topo.
void Religar(xmlDocPtr doc, xmlNodePtr topo, const std::vector<xmlNsPtr>& retiradas) {
    // Each entry of retiradas is the head of a whole list of declarations, not a single one.
    auto retirada = [&](xmlNsPtr ns) {
        return ns && std::any_of(retiradas.begin(), retiradas.end(), [&](xmlNsPtr l) { return EmLista(l, ns); });
    };
    auto novo = [&](xmlNodePtr n, xmlNsPtr velho, bool atributo) -> xmlNsPtr {
        // Climbs from n towards the root. An attribute without a prefix is in no namespace, so a
        // default declaration cannot serve one. The xmlSearchNs test makes sure that no nearer
        // declaration of the same prefix hides the one found.
        for (xmlNodePtr p = n; p && p->type == XML_ELEMENT_NODE; p = p->parent)
            for (xmlNsPtr d = p->nsDef; d; d = d->next)
                if (xmlStrEqual(d->href, velho->href) && (!atributo || d->prefix) &&
                    xmlSearchNs(doc, n, d->prefix) == d)
                    return d;
        // Returns null when topo already declares that prefix; then ns0, ns1 and so on are tried
        // until one is free.
        if (xmlNsPtr d = xmlNewNs(topo, velho->href, velho->prefix)) return d;
        for (int i = 0;; ++i) {   // the prefix is taken there: another one
            const std::string p = "ns" + std::to_string(i);
            if (xmlNsPtr d = xmlNewNs(topo, velho->href, reinterpret_cast<const xmlChar*>(p.c_str()))) return d;
        }
    };
    // An explicit stack instead of recursion. A declaration put on topo for one node is found by
    // novo and shared by the later ones.
    std::vector<xmlNodePtr> pilha{topo};
    while (!pilha.empty()) {
        xmlNodePtr n = pilha.back();
        pilha.pop_back();
        if (retirada(n->ns)) n->ns = novo(n, n->ns, false);
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            if (retirada(a->ns)) a->ns = novo(n, a->ns, true);
        for (xmlNodePtr c = n->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) pilha.push_back(c);
    }
}

}  // namespace

// Rewrites a document so that its signed parts do not inherit prefixes from the elements wrapped
// around them. Inclusive canonicalization writes the inherited declarations too, so a prefix from
// a wrapper would change the canonical form of a part signed on its own. Where there is nothing to
// isolate, or it cannot be done, the input comes back unchanged.
std::string IsolarPartesAssinadas(std::string_view documento) {
    // A plain text search spares the parse for documents without a signature.
    if (documento.find("Signature") == std::string_view::npos) return std::string(documento);
    TXmlDocument d;
    try {
        d = TXmlDocument::Parse(documento);
    } catch (const EXmlError&) {
        // Text that does not parse is handed back as it is; reporting the error is left to whoever
        // parses it next.
        return std::string(documento);
    }
    xmlDocPtr doc = d.Raw();
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    std::vector<xmlNodePtr> assinaturas;
    AssinaturasEm(raiz, assinaturas);
    // The part of each signature: the highest element above it that uses
    // only namespaces it declares itself, and the default one it is in; the
    // default namespace each part takes from above (null for none).
    // Of each signature, its SignedInfo and the element its reference names
    // must read as they did alone.
    std::vector<xmlNodePtr> inicios;
    // Gathers the starting points: each signature and each element its references name. "#A1"
    // looks up the Id "A1"; an empty URI or a bare "#" names no element and is skipped.
    for (xmlNodePtr s : assinaturas) {
        inicios.push_back(s);
        for (xmlNodePtr si = s->children; si; si = si->next) {
            if (si->type != XML_ELEMENT_NODE || !Eq(si->name, "SignedInfo")) continue;
            for (xmlNodePtr r = si->children; r; r = r->next) {
                if (r->type != XML_ELEMENT_NODE || !Eq(r->name, "Reference")) continue;
                const std::string uri = AttrValue(FindAttr(r, "URI"));
                if (uri.size() > 1 && uri[0] == '#')
                    if (xmlNodePtr alvo = FindByIdIn(raiz, uri.substr(1))) inicios.push_back(alvo);
            }
        }
    }
    std::vector<xmlNodePtr> partes;
    std::vector<const xmlChar*> padroes;
    for (xmlNodePtr s : inicios) {
        // The path from the starting point up to, but not including, the root: the root cannot be
        // a part, as nothing stands above it.
        std::vector<xmlNodePtr> caminho;
        for (xmlNodePtr p = s; p && p->type == XML_ELEMENT_NODE && p != raiz; p = p->parent)
            caminho.push_back(p);
        xmlNodePtr parte = nullptr;
        const xmlChar* padrao = nullptr;
        // Read backwards, from just below the root towards the starting point, so the first
        // element that qualifies is the highest one. When none does, this starting point yields no
        // part.
        for (auto i = caminho.rbegin(); i != caminho.rend() && !parte; ++i) {
            const std::vector<xmlNsPtr> fora = NameSpacesDeFora(*i);
            if (std::all_of(fora.begin(), fora.end(), [](xmlNsPtr ns) { return !ns->prefix; })) {
                parte = *i;
                padrao = fora.empty() ? nullptr : fora.front()->href;
            }
        }
        // A signature and the element it refers to often lie in the same part, which is listed
        // once. partes and padroes must stay the same length and in the same order.
        if (parte && std::find(partes.begin(), partes.end(), parte) == partes.end()) {
            partes.push_back(parte);
            padroes.push_back(padrao);
        }
    }
    // A part inside another is the other's.
    for (size_t i = partes.size(); i-- > 0;) {
        // The loop runs from the back, so an erase does not move entries still to be looked at.
        bool dentro = false;
        for (xmlNodePtr p = partes[i]->parent; p && !dentro; p = p->parent)
            dentro = std::find(partes.begin(), partes.end(), p) != partes.end();
        if (dentro) {
            partes.erase(partes.begin() + static_cast<std::ptrdiff_t>(i));
            padroes.erase(padroes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The elements above the parts, from the root down; nothing to do when
    // none of them declares a namespace.
    std::vector<xmlNodePtr> acima;
    bool declaram = false;
    for (xmlNodePtr parte : partes) {
        std::vector<xmlNodePtr> c;
        for (xmlNodePtr p = parte->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent) c.push_back(p);
        for (auto i = c.rbegin(); i != c.rend(); ++i) {
            // Parts share ancestors; each is listed once. As each path is added from the root
            // down, a parent comes before its children in acima, which the loops below rely on.
            if (std::find(acima.begin(), acima.end(), *i) != acima.end()) continue;
            // Nothing in the tree has been changed at this point, so giving up simply means
            // returning the input.
            for (xmlAttrPtr a = (*i)->properties; a; a = a->next)
                if (a->ns && !EhXml(a->ns)) return std::string(documento);   // a prefix an attribute needs
            declaram = declaram || (*i)->nsDef;
            acima.push_back(*i);
        }
    }
    // Also taken when no part was found, because acima is then empty.
    if (!declaram) return std::string(documento);
    auto acimaDe = [&](xmlNodePtr n) { return std::find(acima.begin(), acima.end(), n) != acima.end(); };
    auto ehParte = [&](xmlNodePtr n) { return std::find(partes.begin(), partes.end(), n) != partes.end(); };
    // Every element above a part declares its own namespace as the default
    // one (or none), so that no prefix of theirs is in scope of the parts.
    std::vector<xmlNsPtr> retiradas;
    // All declarations come off first, before new ones are made, so that PadraoEmEscopo then sees
    // just the new ones. They are unlinked but not freed: nodes still point to them.
    for (xmlNodePtr a : acima) {
        if (a->nsDef) retiradas.push_back(a->nsDef);
        a->nsDef = nullptr;
    }
    // Goes from the root down and declares a default only where the namespace changes. <s:A
    // xmlns:s="U"><s:B> becomes <A xmlns="U"><B>: A declares U, B inherits it.
    for (xmlNodePtr a : acima) {
        const xmlChar* herdado = a->parent && a->parent->type == XML_ELEMENT_NODE ? PadraoEmEscopo(a->parent) : nullptr;
        const xmlChar* proprio = a->ns ? a->ns->href : nullptr;
        const bool igual = (herdado && proprio && xmlStrEqual(herdado, proprio)) ||
                           ((!herdado || !*herdado) && !proprio);
        xmlNsPtr novo = nullptr;
        // An element in no namespace below a default one needs xmlns="" to stay out of it.
        if (!igual) novo = xmlNewNs(a, proprio ? proprio : reinterpret_cast<const xmlChar*>(""), nullptr);
        // Binds the element to the unprefixed declaration, so it loses its prefix. If none was
        // made here, the nearest default above has the same URI and is used.
        if (proprio) {
            if (!novo)
                for (xmlNodePtr p = a->parent; p && p->type == XML_ELEMENT_NODE && !novo; p = p->parent)
                    for (xmlNsPtr x = p->nsDef; x && !novo; x = x->next)
                        if (!x->prefix) novo = x;
            a->ns = novo;
        }
    }
    // A part declares the default namespace it is in itself; one without a
    // default namespace keeps none.
    for (size_t i = 0; i < partes.size(); ++i) {
        xmlNodePtr parte = partes[i];
        // The part used to take its default from above. Declaring it on the part itself makes it
        // independent, and Religar moves the nodes bound to the old declaration over to it.
        if (padroes[i] && *padroes[i]) {
            xmlNewNs(parte, padroes[i], nullptr);
            Religar(doc, parte, retiradas);
            continue;
        }
        // This part took nothing from above, but the elements above may now declare a default that
        // was not there before; xmlns="" keeps it out of the part.
        const xmlChar* herdado = PadraoEmEscopo(parte->parent);
        if (!TemPadraoProprio(parte) && herdado && *herdado) xmlNewNs(parte, reinterpret_cast<const xmlChar*>(""), nullptr);
    }
    // What else the elements above hold declares again what it uses, and an
    // element in no namespace stays in none.
    for (xmlNodePtr a : acima)
        for (xmlNodePtr c = a->children; c; c = c->next) {
            // Only the siblings beside the path to a part are left: the elements above were
            // rebound, and the parts have been dealt with.
            if (c->type != XML_ELEMENT_NODE || acimaDe(c) || ehParte(c)) continue;
            const xmlChar* herdado = PadraoEmEscopo(a);
            // Comes before Religar, so that its searches already see this declaration.
            if (!c->ns && !TemPadraoProprio(c) && herdado && *herdado)
                xmlNewNs(c, reinterpret_cast<const xmlChar*>(""), nullptr);
            Religar(doc, c, retiradas);
        }
    // The declaration is written again only if the input began with one; DumpNode gives the root
    // element without it.
    std::string r = (documento.starts_with("<?xml") ? std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") : "") +
                    DumpNode(doc, raiz);
    // Freed last, because Religar compares against these declarations and reads their URIs and
    // prefixes.
    for (xmlNsPtr l : retiradas) xmlFreeNsList(l);
    return r;
}

// ---------------------------------------------------------------- escaping

namespace {
// Appends s escaped the way Canonical XML escapes (so text written by the
// writer is already in canonical form); `attr` escapes quotes and white-space
// controls instead of ">". Characters XML 1.0 does not allow are dropped.
void AppendEscaped(std::string& out, std::string_view s, bool attr) {
    // Copies unchanged stretches in one piece. For "a&b", flush(1) appends "a", the entity
    // follows, start becomes 2, and the final flush appends "b".
    size_t start = 0;
    auto flush = [&](size_t i) {
        if (i > start) out.append(s.data() + start, i - start);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fall under the
        // control-character test below.
        unsigned char c = static_cast<unsigned char>(s[i]);
        const char* rep = nullptr;
        bool drop = false;
        switch (c) {
            case '&': rep = "&amp;"; break;
            case '<': rep = "&lt;"; break;
            // Where the flag does not apply, rep stays null and the character is copied as it is;
            // the same goes for the cases below.
            case '>': if (!attr) rep = "&gt;"; break;
            case '"': if (attr) rep = "&quot;"; break;
            case '\t': if (attr) rep = "&#x9;"; break;
            case '\n': if (attr) rep = "&#xA;"; break;
            case '\r': rep = "&#xD;"; break;
            default: drop = c < 0x20; break;
        }
        if (rep || drop) {
            flush(i);
            if (rep) out += rep;
            // Skips the character just replaced or dropped, so that the next flush does not copy
            // it.
            start = i + 1;
        }
    }
    flush(s.size());
}
}  // namespace

namespace detail {
// These two append to a buffer the caller already has, while EscapeText and EscapeAttribute below
// return a new string.
void AppendText(std::string& out, std::string_view s) { AppendEscaped(out, s, false); }
void AppendAttribute(std::string& out, std::string_view s) { AppendEscaped(out, s, true); }
}  // namespace detail

std::string EscapeText(std::string_view s) {
    std::string r;
    r.reserve(s.size() + 8);
    AppendEscaped(r, s, false);
    return r;
}

std::string EscapeAttribute(std::string_view s) {
    std::string r;
    r.reserve(s.size() + 8);
    AppendEscaped(r, s, true);
    return r;
}

}  // namespace xml

namespace xml {

namespace {

// The bytes from one encoding to UTF-8 (glibc's iconv knows every encoding a
// document may name); bytes that are not of it raise.
std::string ConverterParaUtf8(std::string_view bytes, const std::string& codificacao) {
    iconv_t cd = iconv_open("UTF-8", codificacao.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EXmlError("Codificação '" + codificacao + "' do XML não reconhecida");
    // Closes the converter on every way out, including the exception in the loop.
    struct Fechar {
        iconv_t c;
        ~Fechar() { iconv_close(c); }
    } fechar{cd};
    std::string r;
    // iconv asks for a non-const pointer but only reads the input and moves the pointer on.
    char* entrada = const_cast<char*>(bytes.data());
    size_t resta = bytes.size();
    char buffer[4096];
    // Each round converts as much as fits in the buffer. E2BIG just means that the buffer is full,
    // so the loop continues with it empty; other errors, such as an invalid or cut-off sequence,
    // raise.
    while (resta > 0) {
        char* saida = buffer;
        size_t livre = sizeof buffer;
        const size_t n = iconv(cd, &entrada, &resta, &saida, &livre);
        r.append(buffer, sizeof buffer - livre);
        // The position is that of the first byte not converted, counted from 1: with 10 bytes and
        // 7 left it is 4.
        if (n == static_cast<size_t>(-1) && errno != E2BIG)
            throw EXmlError("O XML contém bytes que não são da codificação '" + codificacao + "' (posição " +
                            std::to_string(bytes.size() - resta + 1) + ")");
    }
    char* saida = buffer;
    size_t livre = sizeof buffer;
    // Encodings with a shift state may need closing bytes; a call without input writes them out.
    iconv(cd, nullptr, nullptr, &saida, &livre);
    r.append(buffer, sizeof buffer - livre);
    return r;
}

}  // namespace

// Returns the document as UTF-8 text without a byte-order mark. The encoding comes from the mark
// when there is one, else from the XML declaration, else it is UTF-8. When the text was converted
// or the declaration names another encoding, a new declaration replaces the old.
std::string TextoXmlEmUtf8(std::string_view bytes) {
    if (bytes.empty()) return std::string();
    std::string convertido;
    std::string_view t = bytes;
    bool decodificado = false;
    if (t.substr(0, 3) == "\xEF\xBB\xBF") {
        t.remove_prefix(3);
        decodificado = true;   // UTF-8 whatever the declaration says
    } else if (t.substr(0, 2) == "\xFF\xFE" || t.substr(0, 2) == "\xFE\xFF") {
        convertido = ConverterParaUtf8(t.substr(2), t[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE");
        // t now looks into convertido, which must not change from here on.
        t = convertido;
        decodificado = true;
    }
    size_t p = 0;
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t' || t[p] == '\r' || t[p] == '\n')) ++p;
    std::string codificacao = "UTF-8";
    // The character after "<?xml" is checked so that an instruction such as <?xml-stylesheet?> is
    // not taken for the declaration.
    if (t.compare(p, 5, "<?xml") == 0 && p + 5 < t.size() &&
        (t[p + 5] == ' ' || t[p + 5] == '\t' || t[p + 5] == '\r' || t[p + 5] == '\n' || t[p + 5] == '?')) {
        const size_t fim = t.find("?>", p);
        if (fim == std::string_view::npos) throw EXmlError("XML mal formado: declaração XML sem fim");
        const std::string_view declaracao = t.substr(p, fim - p);
        const size_t e = declaracao.find("encoding");
        if (e != std::string_view::npos) {
            // The value may stand in single or double quotes and ends at the same kind. Without a
            // complete quoted value, UTF-8 stays.
            size_t a = declaracao.find_first_of("\"'", e);
            if (a != std::string_view::npos) {
                const size_t b = declaracao.find(declaracao[a], a + 1);
                if (b != std::string_view::npos) codificacao = std::string(declaracao.substr(a + 1, b - a - 1));
            }
        }
        // Past the declaration and any white space before it, so resto is the content alone.
        p = fim + 2;
    }
    std::string_view resto = t.substr(p);
    const std::string nome = rtl::UpperCase(rtl::Trim(codificacao));
    const bool utf8 = nome == "UTF-8" || nome == "UTF8";
    // Already UTF-8 text that says so (or says nothing): as it is, without
    // its byte-order mark.
    if (utf8 && convertido.empty()) return std::string(t);
    // Content already decoded by its mark must not be converted again, whatever encoding the old
    // declaration names.
    const std::string texto = decodificado || utf8 ? std::string(resto) : ConverterParaUtf8(resto, rtl::Trim(codificacao));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + texto;
}

}  // namespace xml
