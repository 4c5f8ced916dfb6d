/*
 * Streams XML into a single growing buffer, out_, whose first len_ bytes are the text and the rest
 * spare room. A write asks Room for space, fills it and moves len_ on. A start tag stays open
 * after StartElement so that attributes can follow; the first content or EndElement closes it.
 * stack_ holds the offsets of the open names, which end tags copy back out of the buffer.
 * Meanwhile naoCanonicos_ counts what canonical XML would write differently.
 */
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
            // At the end of the text r is shorter and matches nothing, so a cut reference gives
            // false. For "&amp;" i moves 4, onto the ';', and the loop's ++i passes it.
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

void TXmlWriter::NewLine(size_t level) {
    // With len_ at 0 there is nothing to break from, so the root starts the text; after a
    // Declaration it goes on a new line.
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
    if (indent_ > 0) NewLine(stack_.size());
    char* p = Room(name.size() + 1);
    *p++ = '<';
    // An offset is kept, not a pointer, because Grow may move the buffer; len_ + 1 skips the '<',
    // not yet counted by Written.
    stack_.push_back({len_ + 1, name.size()});
    CopiarCurto(p, name);
    Written(p);
    if (Prefixado(name)) ++naoCanonicos_;
    ultimoAtributo_.clear();
    tagOpen_ = true;
    hadChildElement_ = false;
    return *this;
}

TXmlWriter& TXmlWriter::Attribute(std::string_view name, std::string_view value) {
    if (!tagOpen_) throw EXmlError("Atributo \"" + std::string(name) + "\" fora de uma marca de início");
    // A value with nothing to escape (the usual one) goes in with the name in one room.
    bool simples = true;
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == '&' || c == '<' || c == '"') {
            simples = false;
            break;
        }
    }
    if (simples) {
        char* p = Room(name.size() + value.size() + 4);
        *p++ = ' ';
        CopiarCurto(p, name);
        *p++ = '=';
        *p++ = '"';
        CopiarCurto(p, value);
        *p++ = '"';
        Written(p);
    } else {
        Put(' ');
        Put(name);
        Put('=');
        Put('"');
        escaped_.clear();
        detail::AppendAttribute(escaped_, value);
        Put(escaped_);
        Put('"');
    }
    // Canonical XML sorts the attributes by name and declares namespaces apart.
    if (Prefixado(name) || name == "xmlns" || !(std::string_view(ultimoAtributo_) < name))
        ++naoCanonicos_;
    // StartElement clears this, so a first attribute compares with the empty string; "Id" after
    // "versao", or the same name twice, is counted.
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
    // For "x]]>y" the first pass writes "x]]", closes and reopens the section, and goes on at p +
    // 2, so ">y" follows and no section holds "]]>".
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
        // Only element or raw content puts the end tag on its own line; a break after plain text
        // would add to the value.
        if (hadChildElement_ && indent_ > 0) NewLine(stack_.size() - 1);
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

TXmlWriter& TXmlWriter::EscapedElementGeral(std::string_view name, std::string_view text, bool textoCanonico) {
    if (name.empty()) throw EXmlError("Nome de elemento XML vazio");
    // EscapedText writes nothing for an empty text, so the tag is still open and EndElement can
    // choose the short form.
    if (text.empty()) {
        StartElement(name);
        EscapedText(text);
        return EndElement();
    }
    if (Prefixado(name) || (!textoCanonico && !TextoCanonico(text))) ++naoCanonicos_;
    CloseStartTag();
    NewLine(stack_.size());
    return Campo(name, text);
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
    // A moved-from string has an unspecified size; a fresh one makes Room see no space and grow
    // before the next write.
    out_ = std::string();
    Clear();
    return r;
}

// The buffer is kept as room for the next document, as are the indentation, line break and
// short-tag settings.
void TXmlWriter::Clear() {
    naoCanonicos_ = 0;
    len_ = 0;
    stack_.clear();
    tagOpen_ = false;
    hadChildElement_ = false;
}

}  // namespace xml
