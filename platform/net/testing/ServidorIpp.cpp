/*
 * Decodes binary IPP requests posted over HTTP, keeps the jobs they carry and builds binary IPP
 * answers. The HTTP route hands each body to Responder, which parses it with LerPedido, acts on
 * the operation code and writes the reply with TResposta. Jobs and operation names sit in Impl
 * under one mutex, and a job's id is its position in the list plus one, so jobs must never be
 * removed or reordered. The class at the end points the CUPS environment variables at the server
 * and restores them afterwards.
 */
#include "platform/net/testing/ServidorIpp.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "platform/net/testing/TestServer.h"

namespace net::teste {

namespace {

// Value tags of RFC 8010.
enum : uint8_t {
    TagOperacao = 0x01,
    TagTrabalho = 0x02,
    TagFim = 0x03,
    TagImpressora = 0x04,
    TagInteiro = 0x21,
    TagBooleano = 0x22,
    TagEnum = 0x23,
    TagFaixa = 0x33,
    TagInicioColecao = 0x34,
    TagFimColecao = 0x37,
    TagTexto = 0x41,
    TagNome = 0x42,
    TagPalavra = 0x44,
    TagUri = 0x45,
    TagCharset = 0x47,
    TagIdioma = 0x48,
    TagMime = 0x49,
    TagMembro = 0x4A,
};

const char* NomeOperacao(int op) {
    switch (op) {
        case 0x0002: return "Print-Job";
        case 0x0004: return "Validate-Job";
        case 0x0005: return "Create-Job";
        case 0x0006: return "Send-Document";
        case 0x0009: return "Get-Job-Attributes";
        case 0x000A: return "Get-Jobs";
        case 0x000B: return "Get-Printer-Attributes";
        case 0x4001: return "CUPS-Get-Default";
        case 0x4002: return "CUPS-Get-Printers";
        default: return "?";
    }
}

// Reads four bytes, highest first: 00 00 01 2C gives 300. The cast to uint8_t comes before
// widening because a signed char of 0x80 or more would spread its sign over the upper bits. The
// caller must have checked that four bytes exist at i.
uint32_t Ler32(const std::string& b, size_t i) {
    return (uint32_t(uint8_t(b[i])) << 24) | (uint32_t(uint8_t(b[i + 1])) << 16) | (uint32_t(uint8_t(b[i + 2])) << 8) |
           uint32_t(uint8_t(b[i + 3]));
}
unsigned Ler16(const std::string& b, size_t i) { return (unsigned(uint8_t(b[i])) << 8) | unsigned(uint8_t(b[i + 1])); }

// Decodes by tag only when the length fits the type; a value of another length, or of another tag,
// is returned as its raw bytes. The eight bytes 00 00 00 01 00 00 00 03 under TagFaixa become
// "1-3".
std::string ValorComoTexto(uint8_t tag, const std::string& v) {
    switch (tag) {
        case TagInteiro:
        case TagEnum:
            if (v.size() == 4) return std::to_string(static_cast<int32_t>(Ler32(v, 0)));
            break;
        case TagBooleano:
            if (v.size() == 1) return v[0] ? "true" : "false";
            break;
        case TagFaixa:
            if (v.size() == 8)
                return std::to_string(static_cast<int32_t>(Ler32(v, 0))) + "-" +
                       std::to_string(static_cast<int32_t>(Ler32(v, 4)));
            break;
        default: break;
    }
    return v;
}

struct TPedido {
    int Operacao = 0;
    uint32_t Id = 0;
    std::map<std::string, std::vector<std::string>> Atributos;   // operation and job groups
    std::string Documento;
};

// Throws when a length field points past the end of the data; Responder turns that into a
// bad-request answer. The fixed header takes eight bytes (version at 0, operation at 2, request id
// at 4), and the ninth is the least a tag needs.
TPedido LerPedido(const std::string& b) {
    if (b.size() < 9) throw std::runtime_error("pedido IPP curto");
    TPedido p;
    p.Operacao = static_cast<int>(Ler16(b, 2));
    p.Id = Ler32(b, 4);
    size_t i = 8;
    uint8_t grupo = 0;
    std::string ultimo;                  // the attribute the next unnamed value belongs to
    std::vector<std::string> colecoes;   // prefixes of the open collections
    std::string membro;
    while (i < b.size()) {
        const uint8_t tag = uint8_t(b[i++]);
        if (tag == TagFim) break;
        // Tags below 0x10 open a group and carry no name or value, so the length fields must not
        // be read for them.
        if (tag < 0x10) {
            grupo = tag;
            continue;
        }
        if (i + 2 > b.size()) throw std::runtime_error("atributo IPP cortado");
        const unsigned ln = Ler16(b, i);
        i += 2;
        // The extra 2 covers the value's length field, which is read right after the name.
        if (i + ln + 2 > b.size()) throw std::runtime_error("atributo IPP cortado");
        std::string nome = b.substr(i, ln);
        i += ln;
        const unsigned lv = Ler16(b, i);
        i += 2;
        if (i + lv > b.size()) throw std::runtime_error("valor IPP cortado");
        std::string valor = b.substr(i, lv);
        i += lv;
        // Attributes of other groups are still parsed, to keep the position right, but are not
        // stored.
        const bool guardar = grupo == TagOperacao || grupo == TagTrabalho;
        // Inside a collection the member's name travels as the value of its own entry; the entries
        // that follow belong to it.
        if (tag == TagMembro) {
            membro = valor;
            continue;
        }
        if (tag == TagFimColecao) {
            // An end tag without an open collection is ignored.
            if (!colecoes.empty()) colecoes.pop_back();
            continue;
        }
        std::string completo;
        // Members are named by their path. With media-col open, member media-size opens a second
        // collection called "media-col.media-size", and its member x-dimension is stored as
        // "media-col.media-size.x-dimension". Outside collections an entry without a name is a
        // further value of the last named attribute, so page-ranges 1-3 followed by an unnamed 5-7
        // gives one attribute with two values.
        if (!colecoes.empty()) completo = colecoes.back() + "." + membro;
        else if (!nome.empty()) completo = ultimo = nome;
        else completo = ultimo;
        // The collection itself stores no value; its name only becomes the prefix for its members.
        if (tag == TagInicioColecao) {
            colecoes.push_back(completo);
            continue;
        }
        if (guardar) p.Atributos[completo].push_back(ValorComoTexto(tag, valor));
    }
    // What follows the end tag is the document, byte for byte. If the data ran out without an end
    // tag, i is at the end and the document is empty.
    p.Documento = i < b.size() ? b.substr(i) : std::string();
    return p;
}

// Builds an answer by appending in wire order: the constructor, then groups with their attributes,
// then Fim() once at the end.
class TResposta {
public:
    TResposta(uint16_t status, uint32_t id) {
        b_ += char(2);
        b_ += char(0);
        b_ += char(status >> 8);
        b_ += char(status & 0xFF);
        // The request's id is echoed so that the client can match the answer to its request.
        Inteiro32(id);
        Grupo(TagOperacao);
        // IPP wants the charset and then the language as the first attributes of the operation
        // group, so they are written here for every answer, errors included.
        Atributo(TagCharset, "attributes-charset", "utf-8");
        Atributo(TagIdioma, "attributes-natural-language", "en");
    }
    void Grupo(uint8_t g) { b_ += char(g); }
    void Atributo(uint8_t tag, const std::string& nome, const std::string& valor) {
        b_ += char(tag);
        Inteiro16(nome.size());
        b_ += nome;
        Inteiro16(valor.size());
        b_ += valor;
    }
    void Atributo(uint8_t tag, const std::string& nome, std::initializer_list<std::string> valores) {
        bool primeiro = true;
        for (const std::string& v : valores) {
            // Only the first value carries the name. The others go with a name of length zero, the
            // same convention LerPedido reads back.
            Atributo(tag, primeiro ? nome : std::string(), v);
            primeiro = false;
        }
    }
    // Highest byte first, the inverse of Ler32: 300 becomes 00 00 01 2C. The result is the value
    // of an integer or enum attribute; two of them joined make a range.
    static std::string Int(int32_t v) {
        std::string s(4, '\0');
        for (int k = 0; k < 4; ++k) s[k] = char((uint32_t(v) >> (24 - 8 * k)) & 0xFF);
        return s;
    }
    std::string Fim() {
        b_ += char(TagFim);
        return b_;
    }

private:
    // Lengths take two bytes, so a name or value has to stay below 65536 bytes.
    void Inteiro16(size_t v) {
        b_ += char((v >> 8) & 0xFF);
        b_ += char(v & 0xFF);
    }
    void Inteiro32(uint32_t v) { b_ += Int(static_cast<int32_t>(v)); }
    std::string b_;
};

}  // namespace

std::string TTrabalhoIpp::Valor(const std::string& nome) const {
    auto it = Atributos.find(nome);
    return it == Atributos.end() || it->second.empty() ? std::string() : it->second.front();
}

struct TServidorIppTeste::Impl {
    std::string Fila;
    TServidorTeste Http{TOpcoesServidorTeste{false}};
    mutable std::mutex Mutex;
    std::vector<TTrabalhoIpp> Trabalhos;
    std::vector<std::string> Operacoes;

    // Built on each call because the port belongs to the running HTTP server. Its last segment is
    // the queue name that Responder compares.
    std::string UriFila() const { return "ipp://127.0.0.1:" + std::to_string(Http.Porta()) + "/printers/" + Fila; }

    // Writes the whole description whatever subset the client asked for. Values must have the
    // binary form of their tag: four bytes for integers and enums, one byte for booleans.
    void AtributosImpressora(TResposta& r) const {
        r.Grupo(TagImpressora);
        r.Atributo(TagUri, "printer-uri-supported", UriFila());
        r.Atributo(TagPalavra, "uri-authentication-supported", "none");
        r.Atributo(TagPalavra, "uri-security-supported", "none");
        r.Atributo(TagNome, "printer-name", Fila);
        r.Atributo(TagTexto, "printer-info", Fila);
        r.Atributo(TagTexto, "printer-location", "");
        r.Atributo(TagTexto, "printer-make-and-model", "Impressora de teste");
        r.Atributo(TagEnum, "printer-state", TResposta::Int(3));
        r.Atributo(TagPalavra, "printer-state-reasons", "none");
        r.Atributo(TagBooleano, "printer-is-accepting-jobs", std::string(1, '\1'));
        r.Atributo(TagBooleano, "printer-is-shared", std::string(1, '\0'));
        // Local printer, colour, duplex, copies, collation.
        r.Atributo(TagEnum, "printer-type", TResposta::Int(0x4 | 0x10 | 0x40 | 0x80 | 0x100));
        r.Atributo(TagCharset, "charset-configured", "utf-8");
        r.Atributo(TagCharset, "charset-supported", "utf-8");
        r.Atributo(TagIdioma, "natural-language-configured", "en");
        r.Atributo(TagIdioma, "generated-natural-language-supported", "en");
        // A braced list selects the overload that writes several values under one name.
        r.Atributo(TagPalavra, "ipp-versions-supported", {"1.1", "2.0"});
        r.Atributo(TagEnum, "operations-supported",
                   {TResposta::Int(2), TResposta::Int(4), TResposta::Int(5), TResposta::Int(6), TResposta::Int(9),
                    TResposta::Int(10), TResposta::Int(11)});
        r.Atributo(TagMime, "document-format-supported", {"application/pdf", "application/octet-stream"});
        r.Atributo(TagMime, "document-format-default", "application/octet-stream");
        r.Atributo(TagPalavra, "compression-supported", "none");
        r.Atributo(TagPalavra, "pdl-override-supported", "attempted");
        r.Atributo(TagInteiro, "printer-up-time", TResposta::Int(1));
        r.Atributo(TagPalavra, "job-creation-attributes-supported",
                   {"copies", "page-ranges", "media-source", "multiple-document-handling", "print-color-mode",
                    "print-quality", "sides", "media-col"});
        // Lower bound and then upper bound, eight bytes in all, for 1 to 999 copies.
        std::string faixa = TResposta::Int(1) + TResposta::Int(999);
        r.Atributo(TagFaixa, "copies-supported", faixa);
        r.Atributo(TagInteiro, "copies-default", TResposta::Int(1));
        r.Atributo(TagBooleano, "page-ranges-supported", std::string(1, '\1'));
        r.Atributo(TagPalavra, "sides-supported", {"one-sided", "two-sided-long-edge", "two-sided-short-edge"});
        r.Atributo(TagPalavra, "sides-default", "one-sided");
        r.Atributo(TagPalavra, "print-color-mode-supported", {"auto", "color", "monochrome"});
        r.Atributo(TagPalavra, "print-color-mode-default", "auto");
        r.Atributo(TagEnum, "print-quality-supported", {TResposta::Int(3), TResposta::Int(4), TResposta::Int(5)});
        r.Atributo(TagEnum, "print-quality-default", TResposta::Int(4));
        r.Atributo(TagPalavra, "media-source-supported",
                   {"auto", "main", "manual", "tray-1", "tray-2", "tray-3", "envelope"});
        r.Atributo(TagPalavra, "multiple-document-handling-supported",
                   {"separate-documents-uncollated-copies", "separate-documents-collated-copies"});
        r.Atributo(TagPalavra, "media-supported", {"iso_a4_210x297mm", "na_letter_8.5x11in"});
        r.Atributo(TagPalavra, "media-default", "iso_a4_210x297mm");
    }

    // Parsing happens before the lock and before the operation is recorded, so a malformed request
    // leaves no trace in Operacoes. Its answer carries id 0, since no id could be relied on.
    std::string Responder(const std::string& corpo) {
        TPedido p;
        try {
            p = LerPedido(corpo);
        } catch (const std::exception&) {
            return TResposta(0x0400, 0).Fim();   // client-error-bad-request
        }
        // Held until the answer is built. The helpers called below must not lock Mutex themselves,
        // because std::mutex cannot be taken twice by one thread.
        std::lock_guard<std::mutex> g(Mutex);
        // Recorded before the request is judged, so refused operations appear too, and unknown
        // codes appear as "?".
        Operacoes.push_back(NomeOperacao(p.Operacao));
        // The queue is the last segment of printer-uri: ".../printers/Teste" gives "Teste". A
        // missing attribute gives an empty string.
        auto fila = [&p] {
            auto it = p.Atributos.find("printer-uri");
            if (it == p.Atributos.end() || it->second.empty()) return std::string();
            const std::string& u = it->second.front();
            size_t barra = u.rfind('/');
            return barra == std::string::npos ? u : u.substr(barra + 1);
        };
        switch (p.Operacao) {
            case 0x000B:
            case 0x4001:
            case 0x4002: {
                // Only a named queue that differs is refused; without a printer-uri the single
                // queue is described. The two CUPS operations skip the test.
                if (p.Operacao == 0x000B && !fila().empty() && fila() != Fila)
                    return TResposta(0x0406, p.Id).Fim();   // client-error-not-found
                TResposta r(0, p.Id);
                AtributosImpressora(r);
                return r.Fim();
            }
            case 0x0004: return TResposta(0, p.Id).Fim();
            case 0x0002:
            case 0x0005: {
                // Unlike the attribute query, a job needs its printer-uri to name this queue.
                if (fila() != Fila) return TResposta(0x0406, p.Id).Fim();
                TTrabalhoIpp t;
                t.Operacao = NomeOperacao(p.Operacao);
                // Must come before the attributes are moved out, because fila() looks printer-uri
                // up in them.
                t.Fila = fila();
                t.Atributos = std::move(p.Atributos);
                t.Documento = std::move(p.Documento);
                Trabalhos.push_back(std::move(t));
                // The size after the push is the new job's id: the first job gets 1.
                return RespostaTrabalho(p.Id, static_cast<int>(Trabalhos.size()));
            }
            case 0x0006:
            case 0x0009: {
                auto it = p.Atributos.find("job-id");
                // LerPedido stored job-id as decimal text. A missing one becomes 0, which the
                // range check rejects just like an id beyond the last job.
                const int id = it == p.Atributos.end() || it->second.empty() ? 0 : std::atoi(it->second[0].c_str());
                if (id < 1 || id > static_cast<int>(Trabalhos.size())) return TResposta(0x0406, p.Id).Fim();
                // Appending lets a job receive its document in several requests, joined in order
                // of arrival. Get-Job-Attributes shares this branch but changes nothing.
                if (p.Operacao == 0x0006) Trabalhos[static_cast<size_t>(id - 1)].Documento += p.Documento;
                return RespostaTrabalho(p.Id, id);
            }
            default: return TResposta(0x0501, p.Id).Fim();   // server-error-operation-not-supported
        }
    }

    // Reports every job as completed, even one still waiting for its document, so a client that
    // polls the state sees a finished job at once. It reads no locked data.
    std::string RespostaTrabalho(uint32_t pedido, int id) const {
        TResposta r(0, pedido);
        r.Grupo(TagTrabalho);
        r.Atributo(TagInteiro, "job-id", TResposta::Int(id));
        r.Atributo(TagUri, "job-uri", "ipp://127.0.0.1:" + std::to_string(Http.Porta()) + "/jobs/" + std::to_string(id));
        r.Atributo(TagEnum, "job-state", TResposta::Int(9));   // completed
        r.Atributo(TagPalavra, "job-state-reasons", "job-completed-successfully");
        return r.Fim();
    }
};

TServidorIppTeste::TServidorIppTeste(std::string fila) : impl_(std::make_unique<Impl>()) {
    impl_->Fila = std::move(fila);
    // The handler captures the Impl, whose heap address stays fixed while the server lives. Every
    // POST path reaches it, since the queue is chosen from the IPP body and not from the URL.
    Impl* i = impl_.get();
    i->Http.Rota("POST", "*", [i](const TRequisicaoTeste& req) {
        TRespostaTeste r;
        r.Corpo = i->Responder(req.Corpo);
        r.ContentType = "application/ipp";
        return r;
    });
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
TServidorIppTeste::~TServidorIppTeste() = default;

int TServidorIppTeste::Porta() const { return impl_->Http.Porta(); }
std::string TServidorIppTeste::Endereco() const { return "127.0.0.1:" + std::to_string(Porta()); }

// Returns a copy taken under the lock, so requests that arrive later do not change what the test
// holds.
std::vector<TTrabalhoIpp> TServidorIppTeste::Trabalhos() const {
    std::lock_guard<std::mutex> g(impl_->Mutex);
    return impl_->Trabalhos;
}

std::vector<std::string> TServidorIppTeste::Operacoes() const {
    std::lock_guard<std::mutex> g(impl_->Mutex);
    return impl_->Operacoes;
}

TCupsServerDefinido::TCupsServerDefinido(const TServidorIppTeste& s) {
    for (const auto& [nome, valor] :
         std::vector<std::pair<std::string, std::string>>{{"CUPS_SERVER", s.Endereco()}, {"CUPS_ENCRYPTION", "Never"}}) {
        const char* antes = std::getenv(nome.c_str());
        // Whether the variable existed is kept apart from its text, so that unset and empty can
        // both be restored. The text is copied before setenv, which may invalidate the pointer
        // from getenv.
        anteriores_.push_back({nome, {antes != nullptr, antes ? antes : ""}});
        ::setenv(nome.c_str(), valor.c_str(), 1);
    }
}

// Puts back the state found at construction, so nested objects must end in reverse order of
// creation, as scopes do.
TCupsServerDefinido::~TCupsServerDefinido() {
    for (const auto& [nome, antes] : anteriores_) {
        if (antes.first) ::setenv(nome.c_str(), antes.second.c_str(), 1);
        else ::unsetenv(nome.c_str());
    }
}

}  // namespace net::teste
