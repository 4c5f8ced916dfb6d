// Schema validation of a text without the library's parser: our reader of
// plain XML (LeitorSimples.h) hands the library's validator the same events
// its SAX2 parser would. Whatever the reader does not know for certain to be
// well-formed plain XML it leaves to the library (ForaDoSubconjunto), so it
// can only ever answer for a text the library would accept as well-formed.
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>
#include <vector>

#include "platform/xml/LeitorSimples.h"
#include "platform/xml/XmlInternal.h"

namespace xml::detail {

namespace {

using leitor::TNomes;
using leitor::U;

// The reader's events as the library's SAX2 calls into its validator.
class TParaLibxml {
public:
    static constexpr bool kAmpersandComoReferencia = true;

    TParaLibxml(xmlSAXHandlerPtr sax, void* ctx, TNomes& nomes) : sax_(sax), ctx_(ctx), nomes_(nomes) {}

    void Inicio(std::string_view nome, const xmlChar* uri, bool declara, size_t n, const std::string_view* nomes,
                const std::string* valores, const char*) {
        atributos_.resize(n * 5);
        for (size_t i = 0; i < n; ++i) {
            atributos_[i * 5] = nomes_.Nome(nomes[i]);
            atributos_[i * 5 + 1] = nullptr;
            atributos_[i * 5 + 2] = nullptr;
            atributos_[i * 5 + 3] = U(valores[i].data());
            atributos_[i * 5 + 4] = U(valores[i].data() + valores[i].size());
        }
        const xmlChar* espacos[2] = {nullptr, uri};
        const xmlChar* local = nomes_.Nome(nome);
        sax_->startElementNs(ctx_, local, nullptr, uri, declara ? 1 : 0, declara ? espacos : nullptr,
                             static_cast<int>(n), 0, n ? atributos_.data() : nullptr);
        abertos_.push_back({local, uri});
    }
    void Fim() {
        const TAberto a = abertos_.back();
        abertos_.pop_back();
        sax_->endElementNs(ctx_, a.local, nullptr, a.uri);
    }
    void Texto(const char* p, size_t n) { sax_->characters(ctx_, U(p), static_cast<int>(n)); }
    void CData(const char* p, size_t n) { sax_->cdataBlock(ctx_, U(p), static_cast<int>(n)); }

    // After a text left half read: the elements still open end, so that the
    // validator lets go of what it holds for each of them (it frees that
    // only when an element ends).
    void FecharAbertos() {
        while (!abertos_.empty()) Fim();
    }

private:
    struct TAberto {
        const xmlChar* local;
        const xmlChar* uri;
    };
    xmlSAXHandlerPtr sax_;
    void* ctx_;
    TNomes& nomes_;
    std::vector<const xmlChar*> atributos_;
    std::vector<TAberto> abertos_;
};

void Descartar(void* user, xmlErrorPtr) { *static_cast<bool*>(user) = true; }

}  // namespace

TLeituraDireta ValidarLeituraDireta(_xmlSchema* schema, std::string_view xml) {
    if (xml.size() > leitor::kTextoMaximo) return TLeituraDireta::ForaDoSubconjunto;
    thread_local TNomes nomes;
    nomes.Limitar();
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    if (!vc) return TLeituraDireta::ForaDoSubconjunto;
    bool houveErro = false;
    xmlSchemaSetValidStructuredErrors(vc, Descartar, &houveErro);
    xmlSAXHandlerPtr sax = nullptr;  // no handler of ours: the validator's own
    void* ctx = nullptr;
    TLeituraDireta r = TLeituraDireta::ForaDoSubconjunto;
    if (xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(vc, &sax, &ctx)) {
        TParaLibxml eventos(sax, ctx, nomes);
        leitor::TLeitor<TParaLibxml> leitor(xml, eventos, nomes);
        const bool lido = leitor.Ler();
        if (!lido) eventos.FecharAbertos();
        xmlSchemaSAXUnplug(plug);
        if (lido) r = xmlSchemaIsValid(vc) == 1 && !houveErro ? TLeituraDireta::Valido : TLeituraDireta::Invalido;
    }
    xmlSchemaFreeValidCtxt(vc);
    return r;
}

}  // namespace xml::detail
