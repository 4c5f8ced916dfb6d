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
// A prefixed name (names are short: looked over here, with no call).
inline bool Prefixado(std::string_view nome) {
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

TXmlWriter::TXmlWriter(size_t reserve) { out_.reserve(reserve); }

TXmlWriter& TXmlWriter::Declaration() {
    ++naoCanonicos_;
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    return *this;
}

void TXmlWriter::CloseStartTag() {
    if (tagOpen_) {
        out_ += '>';
        tagOpen_ = false;
    }
}

void TXmlWriter::NewLine(size_t level) {
    if (indent_ <= 0 || out_.empty()) return;
    ++naoCanonicos_;
    out_ += lineBreak_;
    out_.append(level * static_cast<size_t>(indent_), ' ');
}

TXmlWriter& TXmlWriter::StartElement(std::string_view name) {
    if (name.empty()) throw EXmlError("Nome de elemento XML vazio");
    CloseStartTag();
    NewLine(stack_.size());
    out_ += '<';
    stack_.push_back({out_.size(), name.size()});
    out_ += name;
    if (Prefixado(name)) ++naoCanonicos_;
    ultimoAtributo_.clear();
    tagOpen_ = true;
    hadChildElement_ = false;
    return *this;
}

TXmlWriter& TXmlWriter::Attribute(std::string_view name, std::string_view value) {
    if (!tagOpen_) throw EXmlError("Atributo \"" + std::string(name) + "\" fora de uma marca de início");
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    detail::AppendAttribute(out_, value);
    out_ += '"';
    // Canonical XML sorts the attributes by name and declares namespaces apart.
    if (Prefixado(name) || name == "xmlns" || !(std::string_view(ultimoAtributo_) < name))
        ++naoCanonicos_;
    ultimoAtributo_.assign(name);
    return *this;
}

TXmlWriter& TXmlWriter::Text(std::string_view text) {
    if (text.empty()) return *this;
    CloseStartTag();
    detail::AppendText(out_, text);
    return *this;
}

TXmlWriter& TXmlWriter::EscapedText(std::string_view text) {
    if (text.empty()) return *this;
    if (!TextoCanonico(text)) ++naoCanonicos_;
    CloseStartTag();
    out_ += text;
    return *this;
}

TXmlWriter& TXmlWriter::CData(std::string_view text) {
    ++naoCanonicos_;
    CloseStartTag();
    out_ += "<![CDATA[";
    size_t start = 0;
    for (size_t p; (p = text.find("]]>", start)) != std::string_view::npos; start = p + 2) {
        out_.append(text.data() + start, p + 2 - start);
        out_ += "]]><![CDATA[";
    }
    out_.append(text.data() + start, text.size() - start);
    out_ += "]]>";
    return *this;
}

TXmlWriter& TXmlWriter::Raw(std::string_view xml) {
    if (xml.empty()) return *this;
    ++naoCanonicos_;
    CloseStartTag();
    out_ += xml;
    hadChildElement_ = true;
    return *this;
}

void TXmlWriter::Reserve(size_t n) {
    if (out_.capacity() - out_.size() < n) out_.reserve(std::max(out_.capacity() * 2, out_.size() + n));
}

TXmlWriter& TXmlWriter::EndElement() {
    if (stack_.empty()) throw EXmlError("Fim de elemento XML sem elemento aberto");
    if (tagOpen_ && shortEmpty_) {
        ++naoCanonicos_;
        out_ += "/>";
        tagOpen_ = false;
    } else {
        CloseStartTag();
        if (hadChildElement_) NewLine(stack_.size() - 1);
        const Open o = stack_.back();
        // Room first: the name is copied from the text itself.
        Reserve(o.size + 3);
        out_ += "</";
        out_.append(out_.data() + o.at, o.size);
        out_ += '>';
    }
    stack_.pop_back();
    hadChildElement_ = true;
    return *this;
}

TXmlWriter& TXmlWriter::EscapedElement(std::string_view name, std::string_view text, bool textoCanonico) {
    if (name.empty()) throw EXmlError("Nome de elemento XML vazio");
    char b[256];
    if (text.empty() || 2 * name.size() + text.size() + 5 > sizeof b) {
        StartElement(name);
        EscapedText(text);
        return EndElement();
    }
    if (Prefixado(name) || (!textoCanonico && !TextoCanonico(text))) ++naoCanonicos_;
    CloseStartTag();
    NewLine(stack_.size());
    // A field's names and value are short: made in one buffer, appended once.
    char* p = b;
    *p++ = '<';
    CopiarCurto(p, name);
    *p++ = '>';
    CopiarCurto(p, text);
    *p++ = '<';
    *p++ = '/';
    CopiarCurto(p, name);
    *p++ = '>';
    out_.append(b, static_cast<size_t>(p - b));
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
    std::string r = std::move(out_);
    Clear();
    return r;
}

void TXmlWriter::Clear() {
    naoCanonicos_ = 0;
    out_.clear();
    stack_.clear();
    tagOpen_ = false;
    hadChildElement_ = false;
}

}  // namespace xml
