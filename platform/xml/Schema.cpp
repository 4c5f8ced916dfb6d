#include "platform/xml/Schema.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "platform/xml/Xml.h"
#include "platform/xml/XmlInternal.h"

namespace xml {

struct TXmlSchema::Impl {
    xmlSchemaPtr schema = nullptr;
    const gerado::TEsquema* gerado = nullptr;
};

namespace {

std::mutex g_conferenciaMutex;
std::function<void(const std::string&)> g_conferencia;

std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<const TXmlSchema>> g_cache;

void CollectError(void* user, xmlErrorPtr e) {
    auto* out = static_cast<std::vector<std::string>*>(user);
    if (!e || !e->message) return;
    std::string m = e->message;
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    if (e->line > 0) m = "linha " + std::to_string(e->line) + ": " + m;
    out->push_back(std::move(m));
}

std::string Join(const std::vector<std::string>& v) {
    std::string r;
    for (const auto& s : v) {
        if (!r.empty()) r += "\n";
        r += s;
    }
    return r;
}

}  // namespace

TXmlSchema::TXmlSchema(std::string path, Impl* impl) : path_(std::move(path)), impl_(impl) {}

TXmlSchema::~TXmlSchema() {
    if (impl_->schema) xmlSchemaFree(impl_->schema);
    delete impl_;
}

std::shared_ptr<const TXmlSchema> TXmlSchema::Load(const std::string& path) {
    InitXml();
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    const std::string key = ec ? path : canonical.string();
    std::lock_guard lock(g_cacheMutex);
    if (auto it = g_cache.find(key); it != g_cache.end()) return it->second;

    std::vector<std::string> errors;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(path.c_str());
    if (!pc) throw EXmlError("Não foi possível abrir o schema: " + path);
    xmlSchemaSetParserStructuredErrors(pc, CollectError, &errors);
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!schema) {
        std::string msg = "Schema inválido ou não encontrado: " + path;
        if (!errors.empty()) msg += "\n" + Join(errors);
        throw EXmlError(msg);
    }
    auto* impl = new Impl{schema, detail::EsquemaGeradoPara(path)};
    std::shared_ptr<const TXmlSchema> s(new TXmlSchema(path, impl));
    g_cache.emplace(key, s);
    return s;
}

void TXmlSchema::ClearCache() {
    std::lock_guard lock(g_cacheMutex);
    g_cache.clear();
}

namespace {

// The first entity reference left in the element tree, or null.
xmlNodePtr ReferenciaDeEntidade(xmlNodePtr raiz) {
    for (xmlNodePtr n = raiz; n;) {
        if (n->type == XML_ENTITY_REF_NODE || n->type == XML_ENTITY_NODE) return n;
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        while (n != raiz && !n->next) n = n->parent;
        if (n == raiz) break;
        n = n->next;
    }
    return nullptr;
}

}  // namespace

bool TXmlSchema::Validate(const TXmlDocument& doc, std::vector<std::string>* errors) const {
    InitXml();
    std::vector<std::string> local;
    std::vector<std::string>& out = errors ? *errors : local;
    out.clear();
    // The library validates only text whose entities were replaced: at a
    // reference it stops halfway, keeping for good what it held for the
    // elements open there. Such a tree is refused before it starts.
    if (xmlDocPtr d = doc.Raw()) {
        if (xmlNodePtr ref = ReferenciaDeEntidade(xmlDocGetRootElement(d))) {
            out.push_back("O XML contém a referência à entidade &" +
                          std::string(reinterpret_cast<const char*>(ref->name ? ref->name : BAD_CAST "")) +
                          "; (declarada em DTD), que a validação pelo schema não aceita");
            return false;
        }
    }
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(impl_->schema);
    if (!vc) throw EXmlError("Falha ao criar o validador do schema " + path_);
    xmlSchemaSetValidStructuredErrors(vc, CollectError, &out);
    int rc = xmlSchemaValidateDoc(vc, doc.Raw());
    xmlSchemaFreeValidCtxt(vc);
    if (rc != 0 && out.empty()) out.push_back("Falha na validação do XML (código " + std::to_string(rc) + ")");
    return rc == 0;
}

namespace {

// The validator frees what it holds for an element only when the element
// ends: a text the parser gives up on inside elements (not well-formed, cut
// short) would leave that behind. Each element's start and end pass through
// here on their way to the validator, and the elements still open when the
// parser stops are ended afterwards.
struct TElementosAbertos {
    struct TAberto {
        const xmlChar* local;
        const xmlChar* prefixo;
        const xmlChar* uri;
    };
    startElementNsSAX2Func inicio;
    endElementNsSAX2Func fim;
    std::vector<TAberto> pilha;  // the names live in the parser's dictionary
};
thread_local TElementosAbertos* t_abertos = nullptr;

void InicioContado(void* ctx, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri, int nNs,
                   const xmlChar** ns, int nAtributos, int nPadrao, const xmlChar** atributos) {
    t_abertos->pilha.push_back({local, prefixo, uri});
    t_abertos->inicio(ctx, local, prefixo, uri, nNs, ns, nAtributos, nPadrao, atributos);
}

void FimContado(void* ctx, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri) {
    if (!t_abertos->pilha.empty()) t_abertos->pilha.pop_back();
    t_abertos->fim(ctx, local, prefixo, uri);
}

// Validates while parsing, without building a tree. The parser runs with the
// options of TXmlDocument::Parse (nothing fetched, entities unexpanded, no
// external DTD); every SAX event goes to the validator only. True only when
// the text is well-formed and valid.
bool ValidaEmFluxo(xmlSchemaPtr schema, std::string_view xml) {
    if (xml.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    // The parser reads a copy of the text: over the caller's text in place it
    // reads past its end (after an end tag that is not the open element's).
    xmlParserCtxtPtr pc = xmlNewParserCtxt();
    if (!pc) return false;
    xmlParserInputBufferPtr buf =
        xmlParserInputBufferCreateMem(xml.data(), static_cast<int>(xml.size()), XML_CHAR_ENCODING_NONE);
    xmlParserInputPtr entrada = buf ? xmlNewIOInputStream(pc, buf, XML_CHAR_ENCODING_NONE) : nullptr;
    if (!entrada) {
        if (buf) xmlFreeParserInputBuffer(buf);
        xmlFreeParserCtxt(pc);
        return false;
    }
    inputPush(pc, entrada);
    xmlCtxtUseOptions(pc, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    // No handler of ours: the tree is not built.
    xmlSAXHandler* sax = pc->sax;
    std::memset(sax, 0, sizeof *sax);
    sax->initialized = XML_SAX2_MAGIC;
    bool ok = false;
    if (xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema)) {
        std::vector<std::string> descartados;
        xmlSchemaSetValidStructuredErrors(vc, CollectError, &descartados);
        xmlSAXHandlerPtr saxPlug = pc->sax;
        void* dados = pc->userData;
        if (xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(vc, &saxPlug, &dados)) {
            xmlSAXHandler contado = *saxPlug;
            TElementosAbertos abertos{contado.startElementNs, contado.endElementNs, {}};
            if (abertos.inicio && abertos.fim) {
                contado.startElementNs = InicioContado;
                contado.endElementNs = FimContado;
            }
            pc->sax = &contado;
            pc->userData = dados;
            t_abertos = &abertos;
            const int rc = xmlParseDocument(pc);
            t_abertos = nullptr;
            for (; !abertos.pilha.empty(); abertos.pilha.pop_back()) {
                const TElementosAbertos::TAberto& a = abertos.pilha.back();
                abertos.fim(dados, a.local, a.prefixo, a.uri);
            }
            xmlSchemaSAXUnplug(plug);
            pc->sax = sax;
            pc->userData = pc;
            ok = rc == 0 && pc->wellFormed && xmlSchemaIsValid(vc) == 1 && descartados.empty();
        }
        xmlSchemaFreeValidCtxt(vc);
    }
    xmlFreeParserCtxt(pc);
    return ok;
}

}  // namespace

detail::TLeituraDireta detail::LeituraDireta(const TXmlSchema& schema, std::string_view xml) {
    InitXml();
    return ValidarLeituraDireta(schema.impl_->schema, xml);
}

bool TXmlSchema::TemValidadorGerado() const { return impl_->gerado != nullptr; }

void TXmlSchema::ConferirValidadores(std::function<void(const std::string&)> divergencia) {
    std::lock_guard lock(g_conferenciaMutex);
    g_conferencia = std::move(divergencia);
}

namespace {

// The library's verdict from the tree (IDs checked for uniqueness too).
bool ValidaPelaArvore(const TXmlSchema& schema, std::string_view xml, std::vector<std::string>& erros) {
    TXmlDocument doc;
    try {
        doc = TXmlDocument::Parse(xml);
    } catch (const EXmlError& e) {
        erros = {e.Message()};
        return false;
    }
    return schema.Validate(doc, &erros);
}

}  // namespace

bool TXmlSchema::Validate(std::string_view xml, std::vector<std::string>* errors, TValidadorXml validador) const {
    InitXml();
    if (impl_->gerado && validador == TValidadorXml::Gerado) {
        std::vector<std::string> local;
        std::vector<std::string>& erros = errors ? *errors : local;
        const detail::TLeituraDireta r = detail::ValidarGerado(*impl_->gerado, xml, &erros);
        std::function<void(const std::string&)> conferencia;
        {
            std::lock_guard lock(g_conferenciaMutex);
            conferencia = g_conferencia;
        }
        if (conferencia && r != detail::TLeituraDireta::ForaDoSubconjunto) {
            std::vector<std::string> daBiblioteca;
            const bool valido = ValidaPelaArvore(*this, xml, daBiblioteca);
            if (valido != (r == detail::TLeituraDireta::Valido))
                conferencia("schema " + path_ + ": o validador gerado " +
                            (valido ? "recusa (" + Join(erros) + ")" : "aceita") + " e a biblioteca " +
                            (valido ? "aceita" : "recusa (" + Join(daBiblioteca) + ")") + " o texto:\n" +
                            std::string(xml));
        }
        if (r == detail::TLeituraDireta::Valido) return true;
        if (r == detail::TLeituraDireta::Invalido) return false;
    }
    // The usual case, a valid document of plain XML, is decided by our own
    // reader feeding the validator; other texts while the library parses
    // them. Anything invalid goes through the tree, which gives the parser's
    // or the validator's messages.
    const detail::TLeituraDireta direta = detail::ValidarLeituraDireta(impl_->schema, xml);
    if (direta == detail::TLeituraDireta::Valido ||
        (direta == detail::TLeituraDireta::ForaDoSubconjunto && ValidaEmFluxo(impl_->schema, xml))) {
        if (errors) errors->clear();
        return true;
    }
    TXmlDocument doc;
    try {
        doc = TXmlDocument::Parse(xml);
    } catch (const EXmlError& e) {
        if (errors) *errors = {e.Message()};
        return false;
    }
    return Validate(doc, errors);
}

bool ValidarXml(std::string_view xml, const std::string& schemaPath, std::string& errors) {
    std::vector<std::string> v;
    bool ok = TXmlSchema::Load(schemaPath)->Validate(xml, &v);
    errors = Join(v);
    return ok;
}

}  // namespace xml
