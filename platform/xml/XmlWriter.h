#pragma once
// A fast streaming XML writer into one string. Compact by default (the tax
// documents are written without white space between elements); text and
// attribute values are escaped, raw XML may be inserted as it is.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace xml {

class TXmlWriter {
public:
    explicit TXmlWriter(size_t reserve = 4096);

    // <?xml version="1.0" encoding="UTF-8"?>
    TXmlWriter& Declaration();
    TXmlWriter& StartElement(std::string_view name);
    // Only right after StartElement (raises EXmlError otherwise).
    TXmlWriter& Attribute(std::string_view name, std::string_view value);
    TXmlWriter& Text(std::string_view text);
    // Writes <![CDATA[...]]>; a "]]>" inside is split across two sections.
    TXmlWriter& CData(std::string_view text);
    // Text already escaped (entities in place), inserted as it is.
    TXmlWriter& EscapedText(std::string_view text);
    // Inserts well-formed XML as it is.
    TXmlWriter& Raw(std::string_view xml);
    // Closes the innermost element: "/>" when it got no content and short
    // empty elements are on (the default), else "</name>".
    TXmlWriter& EndElement();
    // <name>text</name> (an empty text gives an empty element).
    TXmlWriter& Element(std::string_view name, std::string_view text);
    TXmlWriter& EmptyElement(std::string_view name);
    // <name>text</name> with the text already escaped; an empty text gives
    // what EmptyElement gives.
    TXmlWriter& EscapedElement(std::string_view name, std::string_view text) {
        return EscapedElement(name, text, false);
    }
    // The same for a caller that knows the text holds only what canonical
    // XML writes as it is (no references, '<', '>', quotes or control
    // characters): it is not gone over for NaoCanonicos.
    [[gnu::always_inline]] TXmlWriter& EscapedElement(std::string_view name, std::string_view text, bool textoCanonico) {
        // The usual field, a simple name and a canonical text in compact
        // writing, straight into the room with no call.
        if (textoCanonico && indent_ <= 0 && !text.empty() && !name.empty() && !Prefixado(name))
            return Campo(name, text);
        return EscapedElementGeral(name, text, textoCanonico);
    }

    void SetShortEmptyElements(bool on) { shortEmpty_ = on; }
    // Indentation by this many spaces per level (0, the default: compact).
    void SetIndent(int spaces) { indent_ = spaces; }
    // The line break written before indented lines ("\n" by default).
    void SetLineBreak(std::string_view lineBreak) { lineBreak_ = lineBreak; }

    // How many constructs this writer wrote that canonical XML (1.0, without
    // comments) would write otherwise: short empty elements, indentation line
    // breaks, prefixed names and namespace declarations, attributes not in
    // the order of their names, escaped texts given with other references,
    // a '>' or control characters, raw XML, CDATA and the declaration. Text
    // and attribute values escaped by the writer are written as canonical
    // XML writes them. Counted since the writer was made or cleared.
    size_t NaoCanonicos() const { return naoCanonicos_; }

    int Depth() const { return static_cast<int>(stack_.size()); }
    // The text so far (its bytes stay where they are while more is written,
    // unless the text must grow). Asking for it cuts off the room made
    // beyond the text, which the next write makes again: while writing, ask
    // for Size(); like any writer, one thread at a time.
    const std::string& Result() const {
        if (out_.size() != len_) out_.resize(len_);
        return out_;
    }
    // Its size, with no need of the string.
    size_t Size() const { return len_; }
    // The text so far; the writer is left empty. Raises EXmlError when an
    // element is still open.
    std::string Take();
    void Clear();

private:
    TXmlWriter& EscapedElementGeral(std::string_view name, std::string_view text, bool textoCanonico);
    // Whether a name holds a ':'. Names are short: up to 16 bytes looked
    // over a word at a time (a byte is ':' where it xors to zero with it),
    // with no call.
    template <class W>
    [[gnu::always_inline]] static bool TemDoisPontos(W w) {
        constexpr W uns = static_cast<W>(0x0101010101010101ull);
        const W x = w ^ static_cast<W>(0x3A * uns);
        return ((x - uns) & ~x & static_cast<W>(0x80 * uns)) != 0;
    }
    template <class W>
    [[gnu::always_inline]] static bool TemDoisPontosNasPontas(const char* q, size_t n) {
        W a, b;
        std::memcpy(&a, q, sizeof(W));
        std::memcpy(&b, q + n - sizeof(W), sizeof(W));
        return TemDoisPontos(a) || TemDoisPontos(b);
    }
    [[gnu::always_inline]] static bool Prefixado(std::string_view nome) {
        const size_t n = nome.size();
        const char* q = nome.data();
        if (n >= 8 && n <= 16) return TemDoisPontosNasPontas<uint64_t>(q, n);
        if (n >= 4 && n < 8) return TemDoisPontosNasPontas<uint32_t>(q, n);
        // Up to three bytes: the first, the middle and the last are all of them.
        if (n < 4) return n > 0 && (q[0] == ':' || q[n / 2] == ':' || q[n - 1] == ':');
        return nome.find(':') != std::string_view::npos;
    }
    // The first and the last word of n bytes (one to two words long) copied.
    template <class W>
    [[gnu::always_inline]] static void CopiarPontas(char* p, const char* q, size_t n) {
        W a, b;
        std::memcpy(&a, q, sizeof(W));
        std::memcpy(&b, q + n - sizeof(W), sizeof(W));
        std::memcpy(p, &a, sizeof(W));
        std::memcpy(p + n - sizeof(W), &b, sizeof(W));
    }
    // Copies s to p and moves p past it. A field's names and values are mostly
    // under 16 bytes: those are moved in two overlapping words, with no call.
    [[gnu::always_inline]] static void CopiarCurto(char*& p, std::string_view s) {
        const char* q = s.data();
        const size_t n = s.size();
        if (n >= 8 && n <= 16) CopiarPontas<uint64_t>(p, q, n);
        else if (n >= 4 && n < 8) CopiarPontas<uint32_t>(p, q, n);
        else if (n < 4) for (size_t i = 0; i < n; ++i) p[i] = q[i];
        else std::memcpy(p, q, n);
        p += n;
    }
    // <name>text</name> straight into the room, in one go (after the '>'
    // of a start tag still open).
    [[gnu::always_inline]] TXmlWriter& Campo(std::string_view name, std::string_view text) {
        char* p = Room(2 * name.size() + text.size() + 6);
        if (tagOpen_) {
            *p++ = '>';
            tagOpen_ = false;
        }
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
    void CloseStartTag() {
        if (tagOpen_) {
            Put('>');
            tagOpen_ = false;
        }
    }
    // Where the next n bytes go (written there, then counted by Written).
    [[gnu::always_inline]] char* Room(size_t n) {
        if (out_.size() - len_ < n) Grow(n);
        return out_.data() + len_;
    }
    void Grow(size_t n);
    void Written(const char* end) { len_ = static_cast<size_t>(end - out_.data()); }
    void Put(char c) { *Room(1) = c; ++len_; }
    void Put(std::string_view s);
    void NewLine(size_t level);

    // The name of an open element, where its start tag holds it in out_.
    struct Open {
        size_t at;
        size_t size;
    };
    std::string_view OpenName(const Open& o) const { return std::string_view(out_.data() + o.at, o.size); }

    // The text is its first len_ bytes; the rest is room already made, so a
    // field goes in with no call (Result() cuts the room off).
    mutable std::string out_;
    size_t len_ = 0;
    std::string escaped_;   // a value escaped, on its way into the text
    std::vector<Open> stack_;
    bool tagOpen_ = false;
    bool hadChildElement_ = false;
    bool shortEmpty_ = true;
    int indent_ = 0;
    std::string lineBreak_ = "\n";
    size_t naoCanonicos_ = 0;
    std::string ultimoAtributo_;   // of the open start tag
};

}  // namespace xml
