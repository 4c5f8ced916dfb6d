// Canonical XML 1.0 (inclusive, without comments) of one element's subtree,
// written in one pass over the subtree. libxml2's own canonicaliser walks the
// whole document for a subset and asks a callback about every node, which
// costs several times more for the signed part of a tax document.
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>

#include "platform/xml/XmlInternal.h"

namespace xml::detail {

namespace {

// Turns libxml2's null strings (the prefix of a default namespace, for one) into "", so the strcmp
// calls and appends below never get a null pointer.
const char* S(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// Holds pointers into the libxml2 tree, not copies, so the tree must stay alive and unchanged
// while the writer runs.
struct Binding {
    const char* prefix;  // "" for the default namespace
    const char* href;
};

struct Attr {
    const char* nsUri;  // "" when not in a namespace
    const char* prefix;
    const char* name;
    xmlAttrPtr attr;
};

// Apex starts the subtree with what it takes from its ancestors; Element then recurses, and all of
// it appends to the caller's one string.
class Writer {
public:
    Writer(std::string& out, const std::vector<TXmlNode>* excluded) : out_(out), excluded_(excluded) {}

    void Apex(xmlNodePtr el) {
        // Every namespace in scope, the nearest declaration of each prefix.
        std::vector<Binding> scope;
        // Goes from the element upwards, so the first declaration found for a prefix is the one in
        // force: with p="urn:b" on the element and p="urn:a" on its parent, only "urn:b" is kept.
        for (xmlNodePtr n = el; n && n->type == XML_ELEMENT_NODE; n = n->parent)
            for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
                const char* p = S(ns->prefix);
                if (std::none_of(scope.begin(), scope.end(), [&](const Binding& b) { return !std::strcmp(b.prefix, p); }))
                    scope.push_back({p, S(ns->href)});
            }
        std::vector<Binding> render;
        for (const auto& b : scope)
            if (*b.href || *b.prefix) render.push_back(b);  // xmlns="" has nothing to undo at the apex

        // xml:* attributes of the ancestors that the element does not carry.
        std::vector<Attr> inherited;
        // Also nearest first: an xml:lang on the parent hides one on the grandparent, and one on
        // the element itself hides both.
        for (xmlNodePtr n = el->parent; n && n->type == XML_ELEMENT_NODE; n = n->parent)
            for (xmlAttrPtr a = n->properties; a; a = a->next) {
                if (!IsXmlNs(a)) continue;
                const char* name = S(a->name);
                if (HasXmlAttr(el, name) ||
                    std::any_of(inherited.begin(), inherited.end(), [&](const Attr& x) { return !std::strcmp(x.name, name); }))
                    continue;
                inherited.push_back({S(a->ns->href), "xml", name, a});
            }
        Element(el, scope, render, inherited);
    }

private:
    static bool IsXmlNs(xmlAttrPtr a) {
        return a->ns && !std::strcmp(S(a->ns->href), reinterpret_cast<const char*>(XML_XML_NAMESPACE));
    }
    static bool HasXmlAttr(xmlNodePtr el, const char* name) {
        for (xmlAttrPtr a = el->properties; a; a = a->next)
            if (IsXmlNs(a) && !std::strcmp(S(a->name), name)) return true;
        return false;
    }

    // Compares node identity, not name or content. Only children are tested, so the apex is
    // written even if it is listed.
    bool Excluded(xmlNodePtr n) const {
        if (!excluded_) return false;
        for (const auto& e : *excluded_)
            if (e.Raw() == n) return true;
        return false;
    }

    // libxml2 keeps an attribute's value as a list of child nodes. An unexpanded entity reference
    // among them raises an error, since its replacement text is not there to write.
    void AttrValue(xmlAttrPtr a) {
        for (xmlNodePtr c = a->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE) AppendAttribute(out_, S(c->content));
            else if (c->type == XML_ENTITY_REF_NODE) Refuse();
        }
    }

    [[noreturn]] static void Refuse() {
        throw EXmlError("Falha na canonicalização do XML: referência a entidade não expandida");
    }

    // `scope`: the namespaces in scope at the element (for its children);
    // `render`: the declarations to write on it; `extra`: attributes it
    // takes from its ancestors (apex only).
    void Element(xmlNodePtr el, const std::vector<Binding>& scope, std::vector<Binding>& render,
                 const std::vector<Attr>& extra) {
        const char* prefix = el->ns ? S(el->ns->prefix) : "";
        out_ += '<';
        if (*prefix) {
            out_ += prefix;
            out_ += ':';
        }
        out_ += S(el->name);

        // The default namespace has the prefix "" and so comes first. strcmp compares bytes, which
        // for UTF-8 is code point order.
        std::sort(render.begin(), render.end(),
                  [](const Binding& a, const Binding& b) { return std::strcmp(a.prefix, b.prefix) < 0; });
        for (const auto& b : render) {
            out_ += *b.prefix ? " xmlns:" : " xmlns";
            out_ += b.prefix;
            out_ += "=\"";
            AppendAttribute(out_, b.href);
            out_ += '"';
        }

        // The buffer is shared by all levels of the recursion. That works because its contents are
        // fully written before the loop over the children, whose calls clear it.
        attrs_.clear();
        for (xmlAttrPtr a = el->properties; a; a = a->next)
            attrs_.push_back({a->ns ? S(a->ns->href) : "", a->ns ? S(a->ns->prefix) : "", S(a->name), a});
        // Inherited attributes join before the sort, so they fall into their canonical place among
        // the element's own.
        attrs_.insert(attrs_.end(), extra.begin(), extra.end());
        if (attrs_.size() > 1)
            std::sort(attrs_.begin(), attrs_.end(), [](const Attr& a, const Attr& b) {
                // Ordered by namespace URI, not by prefix: b:x in "urn:1" comes before a:x in
                // "urn:2". Attributes without a namespace have "" and lead.
                int c = std::strcmp(a.nsUri, b.nsUri);
                return c != 0 ? c < 0 : std::strcmp(a.name, b.name) < 0;
            });
        for (const auto& a : attrs_) {
            out_ += ' ';
            if (*a.nsUri) {
                out_ += a.prefix;
                out_ += ':';
            }
            out_ += a.name;
            out_ += "=\"";
            AttrValue(a.attr);
            out_ += '"';
        }
        out_ += '>';

        for (xmlNodePtr c = el->children; c; c = c->next) {
            switch (c->type) {
                case XML_ELEMENT_NODE: {
                    // Drops the element with its whole subtree; the text around it, whitespace
                    // included, is still written.
                    if (Excluded(c)) break;
                    // Without declarations the scope is unchanged, so the parent's is passed on
                    // without a copy.
                    if (!c->nsDef) {
                        std::vector<Binding> none;
                        Element(c, scope, none, {});
                        break;
                    }
                    // A copy, so that this child's declarations do not reach its siblings.
                    std::vector<Binding> childScope = scope;
                    std::vector<Binding> childRender;
                    for (xmlNsPtr ns = c->nsDef; ns; ns = ns->next) {
                        const char* p = S(ns->prefix);
                        const char* h = S(ns->href);
                        auto it = std::find_if(childScope.begin(), childScope.end(),
                                               [&](const Binding& b) { return !std::strcmp(b.prefix, p); });
                        // A prefix not in scope counts as bound to "". Under a default of "urn:a",
                        // xmlns="" differs and is written; with no default in scope it is left
                        // out, as is a repeat of the binding already in force.
                        const char* before = it == childScope.end() ? "" : it->href;
                        if (std::strcmp(before, h) != 0) childRender.push_back({p, h});
                        if (it == childScope.end()) childScope.push_back({p, h});
                        else it->href = h;
                    }
                    Element(c, childScope, childRender, {});
                    break;
                }
                case XML_TEXT_NODE:
                // CDATA loses its markers and is escaped as ordinary text.
                case XML_CDATA_SECTION_NODE: AppendText(out_, S(c->content)); break;
                case XML_PI_NODE:
                    out_ += "<?";
                    out_ += S(c->name);
                    // An instruction without data gets no space after its target.
                    if (c->content && *c->content) {
                        out_ += ' ';
                        out_ += S(c->content);
                    }
                    out_ += "?>";
                    break;
                case XML_ENTITY_REF_NODE: Refuse();
                default: break;  // comments are left out
            }
        }
        // Written for an empty element too: <a/> becomes <a></a>.
        out_ += "</";
        if (*prefix) {
            out_ += prefix;
            out_ += ':';
        }
        out_ += S(el->name);
        out_ += '>';
    }

    std::string& out_;
    // Borrowed from the caller; null means nothing is excluded.
    const std::vector<TXmlNode>* excluded_;
    std::vector<Attr> attrs_;
};

}  // namespace

// An unexpanded entity reference raises EXmlError, and the partial text is then discarded with
// `out`.
std::string CanonicalElement(_xmlNode* element, const std::vector<TXmlNode>* excluded) {
    std::string out;
    out.reserve(4096);
    Writer(out, excluded).Apex(element);
    return out;
}

}  // namespace xml::detail
