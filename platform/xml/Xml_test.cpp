/*
 * Checks the XML layer with GoogleTest: parsing, lookups and editing of the tree, the streaming
 * writer, canonical XML and schema validation. Many expectations are whole strings, so that a
 * change in escaping, order or blanks shows up. Where two routes exist they are held against each
 * other: StandaloneXml against OuterXml, EscapedElement against its three steps, Canonical against
 * detail::CanonicalReference, and LeituraDireta against validation of the parsed tree. Cases that
 * need schemas or other files write them into a folder from teste::PastaTeste first, except the
 * last one, which reads schemas under QUARV_DATA_DIR.
 */
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "platform/xml/Schema.h"
#include "platform/xml/XmlInternal.h"
#include "platform/xml/XmlWriter.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace xml;

namespace {

// Shared by the lookup, CDATA and canonical tests. Every element carries the nfe prefix, so a
// lookup by bare name passes only if prefixes are ignored, and the CDATA section holds '<' and
// '&', which would come out escaped if it were turned into ordinary text on the way.
const char* kNfe = R"(<?xml version="1.0" encoding="UTF-8"?>
<nfe:NFe xmlns:nfe="http://www.portalfiscal.inf.br/nfe"><nfe:infNFe versao="4.00" Id="NFe35"><nfe:ide><nfe:cUF>35</nfe:cUF></nfe:ide><nfe:infAdic><nfe:infCpl><![CDATA[a < b & c]]></nfe:infCpl></nfe:infAdic></nfe:infNFe></nfe:NFe>)";

TEST(XmlDocument, ChildLookupIgnoresPrefixAndChecksNamespace) {
    TXmlDocument doc = TXmlDocument::Parse(kNfe);
    TXmlNode inf = doc.Root().Child("infNFe");
    ASSERT_TRUE(inf);
    EXPECT_EQ(inf.Name(), "nfe:infNFe");
    EXPECT_EQ(inf.Prefix(), "nfe");
    EXPECT_EQ(inf.NamespaceURI(), "http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(inf.Attribute("Id"), "NFe35");
    EXPECT_TRUE(inf.HasAttribute("versao"));
    EXPECT_FALSE(inf.HasAttribute("Versao"));
    EXPECT_TRUE(doc.Root().Child("infNFe", "http://www.portalfiscal.inf.br/nfe"));
    EXPECT_FALSE(doc.Root().Child("infNFe", "urn:other"));
    EXPECT_EQ(doc.Root().Find("cUF").Text(), "35");
    EXPECT_EQ(inf.Child("ide").ChildText("cUF"), "35");
    EXPECT_EQ(doc.FindById("NFe35"), inf);
    EXPECT_TRUE(doc.Root().Child("nothing").IsNull());
    // A failed lookup gives a null handle whose queries are empty, which lets callers chain Child
    // and Text without a test in between.
    EXPECT_EQ(doc.Root().Child("nothing").Text(), "");
}

TEST(XmlDocument, CDataIsReadAndKeptOnOutput) {
    TXmlDocument doc = TXmlDocument::Parse(kNfe);
    TXmlNode cpl = doc.Root().Find("infCpl");
    EXPECT_EQ(cpl.Text(), "a < b & c");
    auto content = cpl.ContentNodes();
    ASSERT_EQ(content.size(), 1u);
    EXPECT_TRUE(content[0].IsCData());
    EXPECT_EQ(cpl.OuterXml(), "<nfe:infCpl><![CDATA[a < b & c]]></nfe:infCpl>");
    // "]]" ends a section only when '>' follows, so this text fits in one section, and the new
    // section stays apart from the one before it instead of being joined to it.
    cpl.AddCData("]]x");
    EXPECT_EQ(cpl.InnerXml(), "<![CDATA[a < b & c]]><![CDATA[]]x]]>");
}

TEST(XmlDocument, OutputIsCompactUtf8) {
    TXmlDocument doc = TXmlDocument::Parse("<a x=\"1\"><b>ação &amp; &lt;</b><c/></a>");
    EXPECT_EQ(doc.ToString(), "<a x=\"1\"><b>ação &amp; &lt;</b><c/></a>");
    EXPECT_EQ(doc.ToString(true), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"1\"><b>ação &amp; &lt;</b><c/></a>");
    // The bytes E7 and E3 are ç and ã in ISO-8859-1. The tree holds UTF-8 whatever the declared
    // encoding, so both Text and ToString give the two-byte forms.
    TXmlDocument latin = TXmlDocument::Parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>a\xE7\xE3o</a>");
    EXPECT_EQ(latin.Root().Text(), "ação");
    EXPECT_EQ(latin.ToString(), "<a>ação</a>");
}

TEST(XmlDocument, EditingKeepsNamespaces) {
    TXmlDocument doc = TXmlDocument::Create("NFe", "http://www.portalfiscal.inf.br/nfe");
    // No namespace is passed, so the child takes the root's default one; that is why the output
    // below declares it once, on NFe, and has no xmlns on infNFe.
    TXmlNode inf = doc.Root().AddChild("infNFe");
    inf.SetAttribute("Id", "NFe1");
    inf.AddChild("x", "1 < 2");
    EXPECT_EQ(inf.NamespaceURI(), "http://www.portalfiscal.inf.br/nfe");
    TXmlNode added = doc.Root().AppendXml("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><a/></Signature>");
    EXPECT_EQ(added.NamespaceURI(), "http://www.w3.org/2000/09/xmldsig#");
    EXPECT_EQ(doc.ToString(),
              "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"><x>1 &lt; 2</x></infNFe>"
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><a/></Signature></NFe>");
    inf.Child("x").SetText("a&b");
    EXPECT_EQ(inf.ChildText("x"), "a&b");
    // Remove frees the node, so added must not be used after this; the check asks the root again
    // instead.
    added.Remove();
    EXPECT_FALSE(doc.Root().Child("Signature"));
    EXPECT_THROW(doc.Root().AppendXml("<broken>"), EXmlError);
}

TEST(XmlDocument, StandaloneXmlDeclaresInheritedNamespaces) {
    TXmlDocument doc = TXmlDocument::Parse(
        R"(<s:Envelope xmlns:s="urn:s" xmlns:r="urn:r" xmlns="urn:d"><s:Body><r:ret a="1"><x>1</x></r:ret></s:Body></s:Envelope>)");
    TXmlNode ret = doc.Root().Find("ret");
    std::string xml = ret.StandaloneXml();
    TXmlDocument alone = TXmlDocument::Parse(xml);
    EXPECT_EQ(alone.Root().NamespaceURI(), "urn:r");
    EXPECT_EQ(alone.Root().Child("x").NamespaceURI(), "urn:d");
    // The prefix r used by ret and the default used by x are declared, in that order, while s,
    // used only by the ancestors, is left out.
    EXPECT_EQ(xml, R"(<r:ret xmlns:r="urn:r" xmlns="urn:d" a="1"><x>1</x></r:ret>)");
    // The document is left as it was.
    EXPECT_EQ(doc.Root().OuterXml().find("<r:ret a=\"1\">") != std::string::npos, true) << doc.Root().OuterXml();

    // Only what the element uses comes from above: an attribute's prefix, not an
    // unused one; its own declarations and an inner redeclaration stay where they are.
    const struct {
        const char* Documento;
        const char* Esperado;
    } casos[] = {
        {R"(<a xmlns:u="urn:u" xmlns:p="urn:p"><e p:x="1"/></a>)", R"(<e xmlns:p="urn:p" p:x="1"/>)"},
        {R"(<a xmlns="urn:1"><e xmlns:q="urn:q"><f xmlns="urn:2"><g/></f></e></a>)",
         R"(<e xmlns:q="urn:q" xmlns="urn:1"><f xmlns="urn:2"><g/></f></e>)"},
        {R"(<a xml:lang="pt"><e xml:lang="en"/></a>)", R"(<e xml:lang="en"/>)"},
    };
    // In the second case the element's own q is kept although unused, and the inherited urn:1
    // comes after it. Comparing with a fresh parse of the same text would show a declaration left
    // behind on the source tree.
    for (const auto& c : casos) {
        TXmlDocument d = TXmlDocument::Parse(c.Documento);
        EXPECT_EQ(d.Root().Find("e").StandaloneXml(), c.Esperado) << c.Documento;
        EXPECT_EQ(d.Root().OuterXml(), TXmlDocument::Parse(c.Documento).Root().OuterXml());
    }
}

// The standalone text of an element that takes nothing from above is the
// text libxml2 writes for it, whatever its content holds.
TEST(XmlDocument, StandaloneXmlWritesWhatTheSerialiserWrites) {
    // Each element is the root, so there is nothing to inherit. The texts hold what a serialiser
    // may treat in its own way: character references, quotes, adjacent CDATA sections, a comment,
    // a processing instruction, another encoding and an unexpanded entity.
    const char* documentos[] = {
        "<e>a &lt; b &gt; c &amp; d&#13;\ne\t\"'</e>",
        "<e a=\"1 &amp; &lt; &gt; &quot; '\" b=\"x&#10;y&#13;z&#9;w\" c=\"\"/>",
        "<e xmlns=\"urn:d\" xmlns:p=\"urn:p\" p:a=\"1\"><p:f/><g>ação</g><h></h></e>",
        "<e><![CDATA[<x>&amp;]]><!-- nota --><![CDATA[]]></e>",
        "<e><![CDATA[a]]]]><![CDATA[>b]]></e>",
        "<e a=\"ação\"><?pi dado?>t</e>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><e a=\"a\xe7\xe3o\">a\xe7\xe3o</e>",
        "<!DOCTYPE e [<!ENTITY x \"y\">]><e>&x;&#60;</e>",
    };
    for (const char* d : documentos) {
        TXmlDocument doc = TXmlDocument::Parse(d);
        EXPECT_EQ(doc.Root().StandaloneXml(), doc.Root().OuterXml()) << d;
    }
}

TEST(XmlDocument, MalformedTextGivesLineAndColumn) {
    try {
        TXmlDocument::Parse("<a>\n<b></a>");
        // Reached only when Parse did not raise; without it the test would pass with no check
        // made.
        FAIL();
    } catch (const EXmlError& e) {
        EXPECT_NE(e.Message().find("XML mal formado"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("linha 2"), std::string::npos) << e.Message();
    }
    EXPECT_THROW(TXmlDocument::Parse(""), EXmlError);
    EXPECT_THROW(TXmlDocument::Parse("just text"), EXmlError);
}

TEST(XmlDocument, ExternalEntitiesAreNeverLoaded) {
    std::string dir = teste::PastaTeste("xml-xxe");
    // The file really exists, so a loaded entity would bring its content into the text and fail
    // the checks. The second entity points at a web address, to cover the other way of fetching.
    teste::GravarArquivo(dir + "/secret.txt", "TOP-SECRET");
    std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + dir +
                      "/secret.txt\"><!ENTITY y SYSTEM \"http://127.0.0.1:1/x\">]><a>&x;&y;</a>";
    TXmlDocument doc = TXmlDocument::Parse(xxe);
    EXPECT_EQ(doc.Root().Text().find("TOP-SECRET"), std::string::npos);
    EXPECT_EQ(doc.ToString().find("TOP-SECRET"), std::string::npos);
    // Unexpanded references cannot be canonicalised: refused, never loaded.
    EXPECT_THROW(doc.Root().Canonical(), EXmlError);
}

// A listening socket on 127.0.0.1 that tells whether anybody connected.
class Listener {
public:
    Listener() {
        // Non-blocking, so that accept in Contacted returns at once with -1 when nobody is waiting
        // instead of hanging the test.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is still 0, so the system picks a free port and runs in parallel do not
        // collide; getsockname then reads back the number that Url needs.
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { close(fd_); }
    std::string Url(const char* file) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + file; }
    // The kernel completes connections up to the backlog by itself, so an attempt made earlier is
    // still waiting when this asks. accept takes it off the queue, so a second call answers only
    // for further ones.
    bool Contacted() const {
        int c = accept(fd_, nullptr, nullptr);
        if (c >= 0) close(c);
        return c >= 0;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(XmlDocument, NothingIsFetchedFromTheNetwork) {
    Listener net;
    TXmlDocument doc = TXmlDocument::Parse("<!DOCTYPE a SYSTEM \"" + net.Url("a.dtd") + "\"><a>1</a>");
    EXPECT_EQ(doc.Root().Text(), "1");
    std::string dir = teste::PastaTeste("xml-nonet");
    teste::GravarArquivo(dir + "/imp.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
        <xs:import namespace="urn:x" schemaLocation=")" + net.Url("x.xsd") + R"("/>
        <xs:element name="a" type="xs:string"/></xs:schema>)");
    // The import names a schema on the listener. Whether Load accepts the file is left open; what
    // counts is that neither this nor the DTD above led to a connection, hence the single check at
    // the end.
    try {
        TXmlSchema::Load(dir + "/imp.xsd");
    } catch (const EXmlError&) {
        // refusing the import is fine too
    }
    EXPECT_FALSE(net.Contacted());
}

// ---------------------------------------------------------------- writer

TEST(XmlWriter, WritesCompactEscapedXml) {
    TXmlWriter w;
    w.Declaration();
    w.StartElement("NFe").Attribute("xmlns", "http://www.portalfiscal.inf.br/nfe");
    w.StartElement("infNFe").Attribute("Id", "NFe\"1&<>\t");
    // The carriage return is written as a reference, since a parser would turn a bare one into a
    // line feed; \x01 is not allowed in XML 1.0 and is dropped.
    w.Element("xNome", "A & B <C> \"D\" 'E'\r\x01");
    w.Element("vazio", "");
    w.EmptyElement("e");
    w.StartElement("cdata").CData("x]]>y").EndElement();
    w.Raw("<raw a=\"1\"/>");
    w.EndElement().EndElement();
    EXPECT_EQ(w.Take(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
              "<infNFe Id=\"NFe&quot;1&amp;&lt;>&#x9;\"><xNome>A &amp; B &lt;C&gt; \"D\" 'E'&#xD;</xNome>"
              "<vazio/><e/><cdata><![CDATA[x]]]]><![CDATA[>y]]></cdata><raw a=\"1\"/></infNFe></NFe>");
    EXPECT_EQ(w.Depth(), 0);
}

// Each byte an attribute value escapes, alone in the value, and the bytes it keeps.
TEST(XmlWriter, AttributeValuesEscapeEachSpecialByteAlone) {
    // Attribute leaves its quick path at the first byte that needs escaping, so with one special
    // byte per value each condition of that test has to work by itself. The value with \x01 takes
    // the slow path and loses the byte there. Its literal is split because \x01b would be read as
    // one longer escape.
    const std::pair<std::string_view, std::string_view> casos[] = {
        {"a\"b", "a&quot;b"}, {"a&b", "a&amp;b"}, {"a<b", "a&lt;b"},   {"a\tb", "a&#x9;b"}, {"a\nb", "a&#xA;b"},
        {"a\rb", "a&#xD;b"},  {"a\x01" "b", "ab"},   {"a>'b", "a>'b"},   {"NFe351", "NFe351"}, {"", ""}};
    for (const auto& [valor, escrito] : casos) {
        TXmlWriter w;
        w.StartElement("e").Attribute("a", valor).EndElement();
        EXPECT_EQ(w.Take(), "<e a=\"" + std::string(escrito) + "\"/>") << valor;
    }
}

TEST(XmlWriter, LongEmptyElementsIndentAndMisuse) {
    TXmlWriter w;
    w.SetShortEmptyElements(false);
    w.StartElement("a").EmptyElement("b").EndElement();
    EXPECT_EQ(w.Take(), "<a><b></b></a>");

    TXmlWriter p;
    p.SetIndent(2);
    p.StartElement("a").StartElement("b").Element("c", "1").EndElement().Element("d", "2").EndElement();
    // c and d hold only text, so their end tags stay on the same line; b and a hold elements, so
    // theirs go on a new line at their own level.
    EXPECT_EQ(p.Take(), "<a>\n  <b>\n    <c>1</c>\n  </b>\n  <d>2</d>\n</a>");

    TXmlWriter bad;
    // Text closed the start tag, so Attribute has nowhere to write. The refused call changes
    // nothing, and a is still open when Take is called, which is the second error.
    bad.StartElement("a").Text("x");
    EXPECT_THROW(bad.Attribute("b", "c"), EXmlError);
    EXPECT_THROW(bad.Take(), EXmlError);
    TXmlWriter none;
    EXPECT_THROW(none.EndElement(), EXmlError);
}

// The text asked for while writing is what was written so far, however the
// room beyond it grew, and writing goes on after it as if it had not been
// asked for.
TEST(XmlWriter, ResultIsTheTextSoFarWhileWriting) {
    // A small reserve makes the writer grow inside the test. The field b asks for 2 * 1 + 40 + 6 =
    // 48 bytes, the six being the brackets, the slash and the '>' still owed by "<a"; with the 2
    // already written that makes 50, past the 16 reserved.
    TXmlWriter w(16);
    w.StartElement("a");
    // The '>' is missing because an attribute could still follow; it is written with the next
    // content.
    EXPECT_EQ(w.Result(), "<a");
    EXPECT_EQ(w.Size(), 2u);
    const std::string meio = "<a><b>" + std::string(40, 'x') + "</b>";
    w.EscapedElement("b", std::string(40, 'x'));
    EXPECT_EQ(w.Result(), meio);
    EXPECT_EQ(w.Size(), meio.size());
    w.EscapedElement("c", "1").EndElement();
    EXPECT_EQ(w.Result(), meio + "<c>1</c></a>");
    // Clear sets only the length back to 0 and leaves the bytes in the buffer; Result then cuts
    // the string to that length, so none of the old text shows.
    w.Clear();
    EXPECT_EQ(w.Result(), "");
    w.StartElement("d").EndElement();
    EXPECT_EQ(w.Take(), "<d/>");
}

// An element of escaped text written at once gives what its three steps give,
// an empty text as an empty element, a long one as well as a short one.
TEST(XmlWriter, EscapedElementIsStartTextEnd) {
    // 300 bytes go past the 16 that CopiarCurto moves as two words, so its memcpy branch runs as
    // well. In each of the 2 * 2 * 3 = 12 combinations the first field lands inside a start tag
    // still open and the second after a sibling.
    const std::string longo(300, 'x');
    for (int indent : {0, 2})
        for (bool curto : {true, false})
            for (std::string_view texto : {std::string_view("1 &amp; 2"), std::string_view(), std::string_view(longo)}) {
                TXmlWriter a, b;
                for (TXmlWriter* w : {&a, &b}) {
                    w->SetIndent(indent);
                    w->SetShortEmptyElements(curto);
                    w->StartElement("r").StartElement("g");
                }
                a.EscapedElement("campo", texto).EscapedElement("outro", "y").EndElement().EndElement();
                b.StartElement("campo").EscapedText(texto).EndElement();
                b.StartElement("outro").EscapedText("y").EndElement().EndElement().EndElement();
                EXPECT_EQ(a.Take(), b.Take()) << indent << curto << texto;
            }
}

TEST(XmlWriter, WriterOutputIsItsOwnCanonicalForm) {
    TXmlWriter w;
    // Canonical XML has no short form, so with it on <e/> would come back as <e></e> and differ.
    // The tab, line feed and carriage return in the attribute must be written as references: read
    // back bare, they would be normalised to spaces and the canonical form would lose them.
    w.SetShortEmptyElements(false);
    w.StartElement("r").Attribute("a", "x\"<>&\t\n\r").Text("t <&> \r \"q\"").EmptyElement("e").EndElement();
    std::string s = w.Take();
    EXPECT_EQ(TXmlDocument::Parse(s).Canonical(), s);
}

// ---------------------------------------------------------------- C14N

TEST(Canonical, StartEndTagsAttributesAndNamespaces) {
    // The canonical-XML recommendation's example of start and end tags.
    const char* in = R"(<doc>
   <e1   />
   <e2   ></e2>
   <e3   name = "elem3"   id="elem3"   />
   <e4   name="elem4"   id="elem4"   ></e4>
   <e5 a:attr="out" b:attr="sorted" attr2="all" attr="I'm"
      xmlns:b="http://www.ietf.org"
      xmlns:a="http://www.w3.org"
      xmlns="http://example.org"/>
   <e6 xmlns="" xmlns:a="http://www.w3.org">
      <e7 xmlns="http://www.ietf.org">
         <e8 xmlns="" xmlns:a="http://www.w3.org">
            <e9 xmlns="" xmlns:a="http://www.ietf.org" attr="default"/>
         </e8>
      </e7>
   </e6>
</doc>)";
    // Attributes sort by namespace URI and then by name, those without a prefix first: b:attr
    // precedes a:attr because b is bound to the URI that sorts lower. On e6 xmlns="" is dropped,
    // as there is no outer default to cancel, but e8 keeps it since e7 set one. The xmlns:a
    // repeated on e8 goes, while e9 binds another URI and keeps it.
    const char* out = R"(<doc>
   <e1></e1>
   <e2></e2>
   <e3 id="elem3" name="elem3"></e3>
   <e4 id="elem4" name="elem4"></e4>
   <e5 xmlns="http://example.org" xmlns:a="http://www.w3.org" xmlns:b="http://www.ietf.org" attr="I'm" attr2="all" b:attr="sorted" a:attr="out"></e5>
   <e6 xmlns:a="http://www.w3.org">
      <e7 xmlns="http://www.ietf.org">
         <e8 xmlns="">
            <e9 xmlns:a="http://www.ietf.org" attr="default"></e9>
         </e8>
      </e7>
   </e6>
</doc>)";
    EXPECT_EQ(TXmlDocument::Parse(in).Canonical(), out);
}

TEST(Canonical, SubtreeInheritsNamespacesAndXmlAttributes) {
    // Id sorts before versao because capitals have lower codes. In the second case q is declared
    // though nothing uses it, as inclusive canonical XML asks, and xml:lang, taken from the root,
    // follows a and b because names in a namespace come after plain ones. In the third, '>' stays
    // bare in an attribute, unlike in text.
    struct Case {
        const char* doc;
        const char* element;
        const char* expected;
    } cases[] = {
        {R"(<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe versao="4.00" Id="NFe1"><a>x &amp; y &gt; z</a><b/></infNFe></NFe>)",
         "infNFe",
         R"(<infNFe xmlns="http://www.portalfiscal.inf.br/nfe" Id="NFe1" versao="4.00"><a>x &amp; y &gt; z</a><b></b></infNFe>)"},
        {R"(<r xmlns:p="urn:p" xmlns:q="urn:q" xml:lang="pt"><p:c b="2" a="1"><!-- gone --><d>&#13;"'</d></p:c></r>)", "c",
         R"(<p:c xmlns:p="urn:p" xmlns:q="urn:q" a="1" b="2" xml:lang="pt"><d>&#xD;"'</d></p:c>)"},
        {R"(<r><c a="&#9;&#10;&quot;&lt;>"/></r>)", "c", R"(<c a="&#x9;&#xA;&quot;&lt;>"></c>)"},
    };
    for (const auto& c : cases) {
        TXmlDocument doc = TXmlDocument::Parse(c.doc);
        TXmlNode n = doc.Root().Find(c.element);
        ASSERT_TRUE(n) << c.element;
        EXPECT_EQ(n.Canonical(), c.expected);
    }
}

TEST(Canonical, EverySubtreeMatchesTheLibraryCanonicaliser) {
    const char* docs[] = {
        kNfe,
        R"(<a xmlns="urn:a" xmlns:p="urn:p" xml:lang="pt" xml:space="preserve"><b xmlns="" p:x="1" y="2"><c xmlns="urn:c" xmlns:p="urn:p"><d xmlns:q="urn:q" xml:lang="en"><?pi  data ?><e xmlns="urn:c"/></d></c></b><p:f xmlns:p="urn:p2" b="&amp;&lt;&gt;&quot;'&#9;&#10;&#13;">t&#13;&gt;&amp;<![CDATA[<&>]]><!--c--></p:f></a>)",
        R"(<r xmlns:z="urn:z" xmlns:a="urn:a"><z:x a:k="1" z:k="2" k="3" j="0"><y xmlns="urn:d"><w xmlns=""><v xmlns="urn:d"/></w></y></z:x></r>)",
        R"(<doc><e5 a:attr="out" b:attr="sorted" attr2="all" attr="I'm" xmlns:b="http://www.ietf.org" xmlns:a="http://www.w3.org" xmlns="http://example.org"/><e6 xmlns="" xmlns:a="http://www.w3.org"><e7 xmlns="http://www.ietf.org"><e8 xmlns="" xmlns:a="http://www.w3.org"><e9 xmlns="" xmlns:a="http://www.ietf.org"/></e8></e7></e6></doc>)",
    };
    for (const char* text : docs) {
        TXmlDocument doc = TXmlDocument::Parse(text);
        std::vector<TXmlNode> nodes = doc.Root().FindAll({});
        nodes.insert(nodes.begin(), doc.Root());
        for (TXmlNode n : nodes) {
            EXPECT_EQ(n.Canonical(), detail::CanonicalReference(doc.Raw(), n.Raw(), nullptr)) << n.Name();
            std::vector<TXmlNode> excluded;
            // Leaving out the first child exercises the exclusion at each level. For an element
            // without element children the list stays empty, which checks that an empty list
            // agrees with the reference too.
            if (TXmlNode first = n.FirstChild()) excluded.push_back(first);
            EXPECT_EQ(n.Canonical(excluded), detail::CanonicalReference(doc.Raw(), n.Raw(), &excluded)) << n.Name();
        }
    }
}

TEST(Canonical, ExcludedSubtreeIsLeftOut) {
    TXmlDocument doc = TXmlDocument::Parse("<a><b>1</b><Signature><x/></Signature><c/></a>");
    EXPECT_EQ(doc.Root().Canonical({doc.Root().Child("Signature")}), "<a><b>1</b><c></c></a>");
}

// ---------------------------------------------------------------- XSD

TEST(Schema, ValidatesAndCollectsErrors) {
    std::string dir = teste::PastaTeste("xml-schema");
    teste::GravarArquivo(dir + "/s.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
        targetNamespace="urn:t" xmlns="urn:t" elementFormDefault="qualified">
      <xs:element name="r"><xs:complexType><xs:sequence>
        <xs:element name="n" type="xs:int"/><xs:element name="s" type="xs:string" minOccurs="0"/>
      </xs:sequence></xs:complexType></xs:element></xs:schema>)");
    auto schema = TXmlSchema::Load(dir + "/s.xsd");
    // The shared_ptrs are compared by address, so equality means the second Load gave back the
    // same object.
    EXPECT_EQ(TXmlSchema::Load(dir + "/s.xsd"), schema) << "compiled once and cached";
    std::vector<std::string> errors;
    EXPECT_TRUE(schema->Validate(std::string_view(R"(<r xmlns="urn:t"><n>5</n></r>)"), &errors));
    EXPECT_TRUE(errors.empty());
    // Two breaches in one text: x is no xs:int and z is not declared. The test asks only that the
    // first message carries the line.
    EXPECT_FALSE(schema->Validate(std::string_view(R"(<r xmlns="urn:t"><n>x</n><z/></r>)"), &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("linha 1"), std::string::npos) << errors[0];
    // A malformed text is reported through the list and a false result, not by an exception.
    // errors still held the messages of the call before, so finding the parse error at index 0
    // shows that they were replaced.
    EXPECT_FALSE(schema->Validate(std::string_view("<r"), &errors));
    EXPECT_NE(errors[0].find("XML mal formado"), std::string::npos);

    std::string joined;
    EXPECT_FALSE(ValidarXml(R"(<r xmlns="urn:t"/>)", dir + "/s.xsd", joined));
    EXPECT_FALSE(joined.empty());
    EXPECT_THROW(TXmlSchema::Load(dir + "/missing.xsd"), EXmlError);
    teste::GravarArquivo(dir + "/bad.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element/></xs:schema>");
    EXPECT_THROW(TXmlSchema::Load(dir + "/bad.xsd"), EXmlError);
}

// A schema with an int with an attribute, a pattern, a length in characters,
// an ID, an enumeration with an ampersand and a unique key.
std::shared_ptr<const TXmlSchema> SchemaFluxo() {
    std::string dir = teste::PastaTeste("xml-schema-fluxo");
    // The limits are tight enough for small changes to cross them: s is two capitals, t at most 3
    // characters, n comes at most three times. k takes lower-case letters and blanks but no tab.
    // The enumeration value &amp;#38; is read by the schema's parser as the five characters &#38;,
    // so a document has to write &amp;#38; again to match it.
    teste::GravarArquivo(dir + "/s.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
        targetNamespace="urn:t" xmlns="urn:t" elementFormDefault="qualified">
      <xs:element name="r"><xs:complexType><xs:sequence>
        <xs:element name="n" maxOccurs="3"><xs:complexType><xs:simpleContent><xs:extension base="xs:int">
          <xs:attribute name="k"><xs:simpleType><xs:restriction base="xs:string">
            <xs:pattern value="[a-z ]*"/></xs:restriction></xs:simpleType></xs:attribute>
        </xs:extension></xs:simpleContent></xs:complexType></xs:element>
        <xs:element name="s" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string">
          <xs:pattern value="[A-Z]{2}"/></xs:restriction></xs:simpleType></xs:element>
        <xs:element name="t" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string">
          <xs:maxLength value="3"/></xs:restriction></xs:simpleType></xs:element>
      </xs:sequence><xs:attribute name="Id" type="xs:ID"/>
      <xs:attribute name="e"><xs:simpleType><xs:restriction base="xs:string">
        <xs:enumeration value="&amp;#38;"/><xs:enumeration value="a&lt;b"/></xs:restriction></xs:simpleType></xs:attribute>
      </xs:complexType>
      <xs:unique name="uk"><xs:selector xpath="./*"/><xs:field xpath="@k"/></xs:unique>
      </xs:element></xs:schema>)");
    return TXmlSchema::Load(dir + "/s.xsd");
}

// A text is validated while it is read (by our reader of plain XML, or by the
// library's parser for anything else); the verdict must be the tree's.
TEST(Schema, TextAndTreeGiveTheSameVerdict) {
    auto schema = SchemaFluxo();
    // `direta`: our reader answers (plain XML, well-formed); otherwise the
    // library decides.
    struct Caso {
        // A string_view carries the length, so the case with a NUL byte, written with the sv
        // suffix, reaches the readers whole instead of ending at that byte.
        std::string_view xml;
        // True does not mean valid: a text with a pattern breach is still plain XML that our
        // reader judges by itself.
        bool direta;
    };
    using namespace std::string_view_literals;
    // The t values ÇÃÕ and ÇÃÕÊ have 3 and 4 characters but 6 and 8 bytes, so with a maximum
    // length of 3 only a count of characters tells them apart. In k a bare tab is normalised to a
    // blank and fits the pattern, while &#9; remains a tab and does not. &#83;&#x50; spells SP,
    // which the pattern of s accepts.
    const Caso casos[] = {
        {R"(<r xmlns="urn:t"><n>5</n></r>)", true},
        {R"(<?xml version="1.0" encoding="UTF-8"?><r xmlns="urn:t" Id="a1"><n> 5 </n><n>6</n><s>SP</s></r>)", true},
        {"<?xml version='1.0' encoding='utf-8' standalone='no'?>\n<r xmlns=\"urn:t\">\n\t<n>5</n>\n</r>\n", true},
        {R"(<r xmlns="urn:t"><n>5</n><s><![CDATA[RS]]></s></r>)", true},
        {R"(<r xmlns="urn:t"><n>5</n><s>&#83;&#x50;</s><t>&lt;&amp;&gt;</t></r>)", true},
        {R"(<r xmlns="urn:t"><n>5</n><s>S&amp;</s></r>)", true},                          // pattern
        {R"(<r xmlns="urn:t"><n>5</n><t>ÇÃÕ</t></r>)", true},                              // characters, not bytes
        {R"(<r xmlns="urn:t"><n>5</n><t>ÇÃÕÊ</t></r>)", true},
        {R"(<r xmlns="urn:t"><n>5</n><s>sp</s></r>)", true},                              // pattern
        {R"(<r xmlns="urn:t"><n>1</n><n>2</n><n>3</n><n>4</n></r>)", true},               // occurrences
        {R"(<r xmlns="urn:t" Id="1x"><n>5</n></r>)", true},                               // ID
        {R"(<r xmlns="urn:u"><n>5</n></r>)", true},                                       // namespace
        {R"(<r xmlns="urn:t"><n xmlns="urn:t">5</n><s xmlns="urn:u">SP</s></r>)", true},
        {R"(<r xmlns="urn:t"><n k="a	b">5</n></r>)", true},                              // tab read as a space
        {R"(<r xmlns="urn:t"><n k="a&#9;b">5</n></r>)", true},                             // a tab kept
        {R"(<r xmlns="urn:t"><n k="ab">5</n><n k="ab">6</n></r>)", true},                  // unique
        {R"(<r xmlns="urn:t" e="&amp;#38;"><n>5</n></r>)", true},
        {R"(<r xmlns="urn:t" e="&#38;"><n>5</n></r>)", true},
        {R"(<r xmlns="urn:t" e='a&lt;b'><n>5</n></r>)", true},
        {R"(<r xmlns="urn:t"><n>5</n>x</r>)", true},                                      // text in element content
        {R"(<r xmlns="urn:t"><![CDATA[]]><n>5</n></r>)", true},
        {R"(<r xmlns="urn:t"><n>5</n><s/></r>)", true},
        {R"(<r xmlns="urn:t" ><n >5</n ></r >)", true},
        // Left to the library: valid or not, but not plain.
        {R"(<!DOCTYPE r [<!ENTITY e "SP">]><r xmlns="urn:t"><n>5</n><s>&e;</s></r>)", false},
        {R"(<!DOCTYPE r SYSTEM "http://127.0.0.1:1/r.dtd"><r xmlns="urn:t"><n>5</n></r>)", false},
        {R"(<r xmlns="urn:t"><n>5</n></r><!-- fim -->)", false},
        {R"(<?p x?><r xmlns="urn:t"><n>5</n></r>)", false},
        {"<r xmlns=\"urn:t\">\r\n<n>5</n></r>", false},
        {R"(<t:r xmlns:t="urn:t"><t:n>5</t:n></t:r>)", false},
        {R"(<r xmlns="urn:t"><n xmlns="">5</n></r>)", false},
        {R"(<r xmlns="urn:t" xml:lang="pt"><n>5</n></r>)", false},
        {"\xEF\xBB\xBF<r xmlns=\"urn:t\"><n>5</n></r>", false},
        {R"(<?xml version="1.0" encoding="ISO-8859-1"?><r xmlns="urn:t"><n>5</n></r>)", false},
        // Not well-formed.
        {R"(<r xmlns="urn:t"><n>5</n></r><x/>)", false},
        {R"(<r xmlns="urn:t"><n>5</n></r>x)", false},
        {R"(<r xmlns="urn:t"><n>5</m></r>)", false},
        {R"(<r xmlns="urn:t"><n>5</n>)", false},
        {R"(<r xmlns="urn:t" Id="a" Id="b"><n>5</n></r>)", false},
        {R"(<r xmlns="urn:t" xmlns="urn:t"><n>5</n></r>)", false},
        {R"(<r xmlns="urn:t"><n k="a"Id="b">5</n></r>)", false},
        {R"(<r xmlns="urn:t"><n k="a<b">5</n></r>)", false},
        {R"(<r xmlns="urn:t"><n>5</n><s>]]></s></r>)", false},
        {R"(<r xmlns="urn:t"><n>5</n><s>&foo;</s></r>)", false},
        {R"(<r xmlns="urn:t"><n>5</n><s>&#0;</s></r>)", false},
        {R"(<r xmlns="urn:t"><n>5</n><s>&#xD800;</s></r>)", false},
        {R"(<r xmlns="urn:t"><n>5</n><s>&amp</s></r>)", false},
        {"<r xmlns=\"urn:t\"><n>5</n><t>\xC3\x28</t></r>", false},
        {"<r xmlns=\"urn:t\"><n>5</n><t>\xC0\xAF</t></r>", false},
        {"<r xmlns=\"urn:t\"><n>5</n><t>\xED\xA0\x80</t></r>", false},
        {"<r xmlns=\"urn:t\"><n>5</n><t>\xEF\xBF\xBE</t></r>", false},
        {"<r xmlns=\"urn:t\"><n>5</n><t>a\x01</t></r>", false},
        {"<r xmlns=\"urn:t\"><n>5</n><t>\xC3</t></r>", false},
        {"<r xmlns=\"urn:t\"><n>5</n><t>a\0b</t></r>"sv, false},
        {R"(<?xml version="1.0"?><?xml version="1.0"?><r xmlns="urn:t"><n>5</n></r>)", false},
        {R"( <?xml version="1.0"?><r xmlns="urn:t"><n>5</n></r>)", false},
        {R"(<?xml encoding="UTF-8"?><r xmlns="urn:t"><n>5</n></r>)", false},
        {"<r", false},
        {"", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.xml));
        // A text the parser refuses leaves arvore false, so malformed and invalid count as the
        // same verdict.
        bool arvore = false;
        try {
            arvore = schema->Validate(TXmlDocument::Parse(c.xml));
        } catch (const EXmlError&) {
        }
        // Asked directly, the reader must answer for exactly the texts marked direta; its verdict
        // is compared only when it gave one.
        const detail::TLeituraDireta direta = detail::LeituraDireta(*schema, c.xml);
        EXPECT_EQ(direta != detail::TLeituraDireta::ForaDoSubconjunto, c.direta);
        if (direta != detail::TLeituraDireta::ForaDoSubconjunto) {
            EXPECT_EQ(direta == detail::TLeituraDireta::Valido, arvore);
        }
        std::vector<std::string> errors;
        // The public Validate has to agree with the tree whichever route it took, and the error
        // list must be empty exactly when the text is valid.
        EXPECT_EQ(schema->Validate(c.xml, &errors), arvore);
        EXPECT_EQ(errors.empty(), arvore);
    }

    // Many distinct names in one text (the reader's table of names grows),
    // then the usual text again.
    std::string muitos = R"(<r xmlns="urn:t"><n>5</n>)";
    for (int i = 0; i < 5000; ++i) muitos += "<x" + std::to_string(i) + " a" + std::to_string(i) + "=\"1\"/>";
    muitos += "</r>";
    // The extra elements break the sequence, so the answer is Invalido; ForaDoSubconjunto would
    // mean that the reader had given up on the text. The plain text read next shows that what the
    // big one left behind does not disturb later reads.
    EXPECT_EQ(detail::LeituraDireta(*schema, muitos), detail::TLeituraDireta::Invalido);
    EXPECT_EQ(detail::LeituraDireta(*schema, casos[0].xml), detail::TLeituraDireta::Valido);
}

// The library's validator cannot go past an entity reference left in a tree:
// the tree is refused, naming the entity.
TEST(Schema, TreeWithAnEntityReferenceIsRefusedNamingIt) {
    auto schema = SchemaFluxo();
    // The entity stands for SP, which s would accept if it were expanded. Since it is not, the
    // tree keeps a reference node, and the refusal must come from Validate as one message: Parse
    // itself succeeds here.
    const auto doc = TXmlDocument::Parse(R"(<!DOCTYPE r [<!ENTITY e "SP">]><r xmlns="urn:t"><n>5</n><s>&e;</s></r>)");
    std::vector<std::string> erros;
    EXPECT_FALSE(schema->Validate(doc, &erros));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("&e;"), std::string::npos) << erros[0];
}

// Small damage anywhere in a text: our reader either leaves the text to the
// library or gives the tree's verdict.
TEST(Schema, DamagedTextsGiveTheTreeVerdict) {
    auto schema = SchemaFluxo();
    // The value of t is ÇÃ&, exactly the 3 characters allowed, and the text also holds references,
    // a CDATA section, an ID and an enumeration value, so a small edit easily touches a rule.
    const std::string base =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r xmlns=\"urn:t\" Id=\"a1\" e=\"a&lt;b\"><n k=\"ab\">5</n>"
        "<n>&#54;</n><s><![CDATA[SP]]></s><t>ÇÃ&amp;</t></r>";
    std::vector<std::string> erros;
    ASSERT_TRUE(schema->Validate(base, &erros)) << (erros.empty() ? "" : erros[0]);
    ASSERT_EQ(detail::LeituraDireta(*schema, base), detail::TLeituraDireta::Valido);
    const std::string_view pecas[] = {"<",  ">",  "&", ";",  "\"", "'", " ",  "/",       "=",     "]]>",   "\xC3",
                                      "\x80", "\t", "\r", "\n", "a",  ":", "#",  "x",       "!",     "?",     "-",
                                      "0",  "Z",  "\xEF\xBF\xBE", " k=\"b\"", " Id=\"z\"", "<n>7</n>", "</n>", "&amp;", "&#x41;", "xmlns=\"urn:u\""};
    // The seed is fixed and the numbers are used through % and not through a distribution, so the
    // standard fixes the whole sequence and a failing text comes up again on the next run.
    std::mt19937 rng(12345);
    int respondidos = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string t = base;
        for (int e = 1 + static_cast<int>(rng() % 2); e > 0; --e) {
            // at may equal t.size(): inserting or replacing there appends, and erasing does
            // nothing.
            const size_t at = rng() % (t.size() + 1);
            const std::string_view peca = pecas[rng() % std::size(pecas)];
            switch (rng() % 3) {
                case 0: t.insert(at, peca); break;
                // Cutting 1 to 3 bytes can split Ç or Ã, which take two bytes each, and leave
                // broken UTF-8.
                case 1: t.erase(std::min(at, t.size()), 1 + rng() % 3); break;
                default: t.replace(std::min(at, t.size()), 1, peca); break;
            }
        }
        const detail::TLeituraDireta direta = detail::LeituraDireta(*schema, t);
        if (direta == detail::TLeituraDireta::ForaDoSubconjunto) continue;
        ++respondidos;
        bool arvore = false;
        try {
            arvore = schema->Validate(TXmlDocument::Parse(t));
        } catch (const EXmlError&) {
        }
        EXPECT_EQ(direta == detail::TLeituraDireta::Valido, arvore) << t;
    }
    // Without this the loop would also pass if the reader declined every text and nothing was
    // compared.
    EXPECT_GT(respondidos, 1000) << "the reader answers for most damaged texts";
}

TEST(Schema, OfficialNfeSchemasCompileAndValidateAcrossThreads) {
    const std::string base = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/";
    auto nfe = TXmlSchema::Load(base + "nfe_v4.00.xsd");
    ASSERT_TRUE(nfe);
    auto stat = TXmlSchema::Load(base + "consStatServ_v4.00.xsd");
    const std::string ok =
        R"(<consStatServ xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>)";
    const std::string bad =
        R"(<consStatServ xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><tpAmb>7</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>)";
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    // Four threads of 50 rounds share one schema object, each with error lists of its own, so
    // Validate must keep what it changes out of the shared schema. Failures go into an atomic
    // counter; the lambda holds the locals by reference, so the joins must come before those go
    // out of scope.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                std::vector<std::string> e;
                if (!stat->Validate(std::string_view(ok), &e)) ++failures;
                // A refusal without a message counts as a failure too.
                if (stat->Validate(std::string_view(bad), &e) || e.empty()) ++failures;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    // Both are plain XML: our reader answers, the library's parser is not needed.
    EXPECT_EQ(detail::LeituraDireta(*stat, ok), detail::TLeituraDireta::Valido);
    EXPECT_EQ(detail::LeituraDireta(*stat, bad), detail::TLeituraDireta::Invalido);
    std::vector<std::string> e;
    EXPECT_FALSE(nfe->Validate(std::string_view(ok), &e)) << "an NFe schema does not accept a status request";
}

}  // namespace
