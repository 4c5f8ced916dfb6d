#include "platform/xml/XmlWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/xml/XmlInternal.h"

namespace xml {

namespace {
// Text already escaped that canonical XML reads and writes back as it is:
// references only &amp;, &lt; and &gt;, no '>' and no control character
// but tab and line feed.
bool TextoCanonico(std::string_view t) {
    for (size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c == '&') {
            const std::string_view r = t.substr(i + 1, 4);
            if (r.starts_with("amp;")) i += 4;
            else if (r.starts_with("lt;") || r.starts_with("gt;")) i += 3;
            else return false;
        } else if (c == '>' || (c < 0x20 && c != '\t' && c != '\n')) {
            return false;
        }
    }
    return true;
}
// A prefixed name. Names are short: up to 16 bytes looked over a word at a
// time (a byte is ':' where it xors to zero with it), with no call.
template <class W>
inline bool TemDoisPontos(W w) {
    constexpr W uns = static_cast<W>(0x0101010101010101ull);
    const W x = w ^ static_cast<W>(0x3A * uns);
    return ((x - uns) & ~x & static_cast<W>(0x80 * uns)) != 0;
}
[[gnu::always_inline]] inline bool Prefixado(std::string_view nome) {
    const size_t n = nome.size();
    const char* q = nome.data();
    if (n >= 8 && n <= 16) {
        uint64_t a, b;
        std::memcpy(&a, q, 8);
        std::memcpy(&b, q + n - 8, 8);
        return TemDoisPontos(a) || TemDoisPontos(b);
    }
    if (n >= 4 && n < 8) {
        uint32_t a, b;
        std::memcpy(&a, q, 4);
        std::memcpy(&b, q + n - 4, 4);
        return TemDoisPontos(a) || TemDoisPontos(b);
    }
    // Up to three bytes: the first, the middle and the last are all of them.
    if (n < 4) return n > 0 && (q[0] == ':' || q[n / 2] == ':' || q[n - 1] == ':');
    for (char c : nome)
        if (c == ':') return true;
    return false;
}
// The first and the last word of n bytes (one to two words long) copied.
template <class W>
inline void CopiarPontas(char* p, const char* q, size_t n) {
    W a, b;
    std::memcpy(&a, q, sizeof(W));
    std::memcpy(&b, q + n - sizeof(W), sizeof(W));
    std::memcpy(p, &a, sizeof(W));
    std::memcpy(p + n - sizeof(W), &b, sizeof(W));
}
// Copies s to p and moves p past it. A field's names and values are mostly
// under 16 bytes: those are moved in two overlapping words, with no call.
inline void CopiarCurto(char*& p, std::string_view s) {
    const char* q = s.data();
    const size_t n = s.size();
    if (n >= 8 && n <= 16) CopiarPontas<uint64_t>(p, q, n);
    else if (n >= 4 && n < 8) CopiarPontas<uint32_t>(p, q, n);
    else if (n < 4) for (size_t i = 0; i < n; ++i) p[i] = q[i];
    else std::memcpy(p, q, n);
    p += n;
}
}  // namespace

TXmlWriter::TXmlWriter(size_t reserve) { out_.resize(reserve); }

void TXmlWriter::Grow(size_t n) {
    // The whole capacity the string has; past it the string doubles it.
    out_.resize(std::max(len_ + n, out_.capacity()));
}

void TXmlWriter::Put(std::string_view s) {
    char* p = Room(s.size());
    CopiarCurto(p, s);
    Written(p);
}

TXmlWriter& TXmlWriter::Declaration() {
    ++naoCanonicos_;
    Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    return *this;
}

void TXmlWriter::CloseStartTag() {
    if (tagOpen_) {
        Put('>');
        tagOpen_ = false;
    }
}

void TXmlWriter::NewLine(size_t level) {
    if (indent_ <= 0 || len_ == 0) return;
    ++naoCanonicos_;
    Put(lineBreak_);
    const size_t n = level * static_cast<size_t>(indent_);
    char* p = Room(n);
    std::memset(p, ' ', n);
    Written(p + n);
}

TXmlWriter& TXmlWriter::StartElement(std::string_view name) {
    if (name.empty()) throw EXmlError("Nome de elemento XML vazio");
    CloseStartTag();
    NewLine(stack_.size());
    Put('<');
    stack_.push_back({len_, name.size()});
    Put(name);
    if (Prefixado(name)) ++naoCanonicos_;
    ultimoAtributo_.clear();
    tagOpen_ = true;
    hadChildElement_ = false;
    return *this;
}

TXmlWriter& TXmlWriter::Attribute(std::string_view name, std::string_view value) {
    if (!tagOpen_) throw EXmlError("Atributo \"" + std::string(name) + "\" fora de uma marca de início");
    Put(' ');
    Put(name);
    Put('=');
    Put('"');
    escaped_.clear();
    detail::AppendAttribute(escaped_, value);
    Put(escaped_);
    Put('"');
    // Canonical XML sorts the attributes by name and declares namespaces apart.
    if (Prefixado(name) || name == "xmlns" || !(std::string_view(ultimoAtributo_) < name))
        ++naoCanonicos_;
    ultimoAtributo_.assign(name);
    return *this;
}

TXmlWriter& TXmlWriter::Text(std::string_view text) {
    if (text.empty()) return *this;
    CloseStartTag();
    escaped_.clear();
    detail::AppendText(escaped_, text);
    Put(escaped_);
    return *this;
}

TXmlWriter& TXmlWriter::EscapedText(std::string_view text) {
    if (text.empty()) return *this;
    if (!TextoCanonico(text)) ++naoCanonicos_;
    CloseStartTag();
    Put(text);
    return *this;
}

TXmlWriter& TXmlWriter::CData(std::string_view text) {
    ++naoCanonicos_;
    CloseStartTag();
    Put("<![CDATA[");
    size_t start = 0;
    for (size_t p; (p = text.find("]]>", start)) != std::string_view::npos; start = p + 2) {
        Put(text.substr(start, p + 2 - start));
        Put("]]><![CDATA[");
    }
    Put(text.substr(start));
    Put("]]>");
    return *this;
}

TXmlWriter& TXmlWriter::Raw(std::string_view xml) {
    if (xml.empty()) return *this;
    ++naoCanonicos_;
    CloseStartTag();
    Put(xml);
    hadChildElement_ = true;
    return *this;
}

TXmlWriter& TXmlWriter::EndElement() {
    if (stack_.empty()) throw EXmlError("Fim de elemento XML sem elemento aberto");
    if (tagOpen_ && shortEmpty_) {
        ++naoCanonicos_;
        Put("/>");
        tagOpen_ = false;
    } else {
        CloseStartTag();
        if (hadChildElement_) NewLine(stack_.size() - 1);
        const Open o = stack_.back();
        // Room first: the name is copied from the text itself.
        char* p = Room(o.size + 3);
        *p++ = '<';
        *p++ = '/';
        CopiarCurto(p, std::string_view(out_.data() + o.at, o.size));
        *p++ = '>';
        Written(p);
    }
    stack_.pop_back();
    hadChildElement_ = true;
    return *this;
}

TXmlWriter& TXmlWriter::EscapedElement(std::string_view name, std::string_view text, bool textoCanonico) {
    if (name.empty()) throw EXmlError("Nome de elemento XML vazio");
    if (text.empty()) {
        StartElement(name);
        EscapedText(text);
        return EndElement();
    }
    if (Prefixado(name) || (!textoCanonico && !TextoCanonico(text))) ++naoCanonicos_;
    CloseStartTag();
    NewLine(stack_.size());
    // Written straight into the room, in one go.
    char* p = Room(2 * name.size() + text.size() + 5);
    *p++ = '<';
    CopiarCurto(p, name);
    *p++ = '>';
    CopiarCurto(p, text);
    *p++ = '<';
    *p++ = '/';
    CopiarCurto(p, name);
    *p++ = '>';
    Written(p);
    hadChildElement_ = true;
    return *this;
}

TXmlWriter& TXmlWriter::Element(std::string_view name, std::string_view text) {
    StartElement(name);
    Text(text);
    hadChildElement_ = false;
    return EndElement();
}

TXmlWriter& TXmlWriter::EmptyElement(std::string_view name) {
    StartElement(name);
    return EndElement();
}

std::string TXmlWriter::Take() {
    if (!stack_.empty()) throw EXmlError("Elemento XML não fechado: " + std::string(OpenName(stack_.back())));
    out_.resize(len_);
    std::string r = std::move(out_);
    out_ = std::string();
    Clear();
    return r;
}

void TXmlWriter::Clear() {
    naoCanonicos_ = 0;
    len_ = 0;
    stack_.clear();
    tagOpen_ = false;
    hadChildElement_ = false;
}

}  // namespace xml
