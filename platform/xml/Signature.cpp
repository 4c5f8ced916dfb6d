/*
 * Creates and verifies enveloped XML signatures (RSA with SHA-1, SHA-256 or SHA-512, inclusive
 * Canonical XML). Signing has two routes: AssinarXml works on a parsed tree, while AssinarCanonico
 * and AssinarTextoCanonico hash canonical text supplied by the caller and write the signature as a
 * string. Both routes take their markup from MontarAssinatura, so their results can be compared.
 * The order is fixed: the digest goes into SignedInfo, and SignedInfo in canonical form is what
 * gets signed. Verification accepts a document only when each Signature found in it passes
 * VerificarUma.
 */
#include "platform/xml/Signature.h"

#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/rtl/Codec.h"
#include "platform/rtl/Hash.h"
#include "platform/xml/Xml.h"
#include "platform/xml/XmlInternal.h"

namespace xml {

namespace {

constexpr std::string_view kDsigNs = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kC14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr std::string_view kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

struct Algoritmos {
    std::string_view assinatura;
    std::string_view digest;
};

// SHA1 shares the default branch, so a value outside the enum also gets the SHA-1 URIs; HashDe
// falls back the same way, which keeps the announced algorithm and the computed hash in step. The
// views point at literals and stay valid.
Algoritmos AlgoritmosDe(TAlgoritmoDigest d) {
    switch (d) {
        case TAlgoritmoDigest::SHA256:
            return {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmlenc#sha256"};
        case TAlgoritmoDigest::SHA512:
            return {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", "http://www.w3.org/2001/04/xmlenc#sha512"};
        default:
            return {"http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"};
    }
}

// Searches AlgoritmosDe backwards, so one table serves both directions and a new algorithm must be
// added to this list as well. On false, out is left untouched, and callers must not read it.
bool DigestPorUri(std::string_view uri, TAlgoritmoDigest& out) {
    for (auto d : {TAlgoritmoDigest::SHA1, TAlgoritmoDigest::SHA256, TAlgoritmoDigest::SHA512})
        if (AlgoritmosDe(d).digest == uri) return out = d, true;
    return false;
}

bool AssinaturaPorUri(std::string_view uri, TAlgoritmoDigest& out) {
    for (auto d : {TAlgoritmoDigest::SHA1, TAlgoritmoDigest::SHA256, TAlgoritmoDigest::SHA512})
        if (AlgoritmosDe(d).assinatura == uri) return out = d, true;
    return false;
}

rtl::THashAlgorithm HashDe(TAlgoritmoDigest d) {
    return d == TAlgoritmoDigest::SHA256   ? rtl::THashAlgorithm::SHA256
           : d == TAlgoritmoDigest::SHA512 ? rtl::THashAlgorithm::SHA512
                                           : rtl::THashAlgorithm::SHA1;
}

std::string Hash(std::string_view data, TAlgoritmoDigest d) { return rtl::HashBytes(HashDe(d), data); }

// Base64 content of an element; what is not Base64 can never match.
std::string Decoded(TXmlNode n) {
    try {
        return rtl::Base64Decode(n.Text());
    } catch (const rtl::EConvertError&) {
        // Eight bytes, while the digests compared here have 20, 32 or 64, so the comparison fails
        // instead of an exception escaping.
        return "\x01invalid";
    }
}

// Lets callers pass "#x" or "x" for the same Id; only one leading '#' is dropped.
std::string_view SemCerquilha(std::string_view uri) {
    if (!uri.empty() && uri.front() == '#') uri.remove_prefix(1);
    return uri;
}

// SignedInfo as the template writes it; `canonico` gives the Canonical XML
// form of it in a Signature element with no prefixed namespace in scope.
std::string SignedInfo(std::string_view id, TAlgoritmoDigest d, std::string_view digestValue, bool canonico) {
    // The two forms must differ only in what canonicalization changes. The document gets
    // <DigestMethod Algorithm="..." />, while the signed bytes have <DigestMethod
    // Algorithm="..."></DigestMethod> and the xmlns that SignedInfo inherits from Signature. A
    // change to one form without the other makes the signature value fail to verify.
    const Algoritmos a = AlgoritmosDe(d);
    const char* fim = canonico ? nullptr : " />";
    auto metodo = [&](std::string& s, std::string_view nome, std::string_view alg) {
        s += '<';
        s += nome;
        s += " Algorithm=\"";
        s += alg;
        if (fim) {
            s += '"';
            s += fim;
        } else {
            s += "\"></";
            s += nome;
            s += '>';
        }
    };
    std::string s;
    s.reserve(700);
    s += canonico ? "<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" : "<SignedInfo>";
    metodo(s, "CanonicalizationMethod", kC14n);
    metodo(s, "SignatureMethod", a.assinatura);
    s += "<Reference URI=\"";
    // Without an Id the attribute stays as URI="", which refers to the whole document.
    if (!id.empty()) {
        s += '#';
        detail::AppendAttribute(s, id);
    }
    s += "\"><Transforms>";
    metodo(s, "Transform", kEnveloped);
    metodo(s, "Transform", kC14n);
    s += "</Transforms>";
    metodo(s, "DigestMethod", a.digest);
    s += "<DigestValue>";
    s += digestValue;
    s += "</DigestValue></Reference></SignedInfo>";
    return s;
}

// The attribute strings go in as given, straight after a quote or an element name, so a non-empty
// one must begin with a space, as in ' Id="x"'. Empty digest, signature and certificate values
// produce the unfilled template. KeyInfo is written even when incluirX509 is false, and is then
// empty.
std::string MontarAssinatura(std::string_view id, bool incluirX509, std::string_view atributosSignature,
                             std::string_view atributosSignatureValue, TAlgoritmoDigest d,
                             std::string_view digestValue, std::string_view signatureValue,
                             std::string_view certificado) {
    std::string s;
    s.reserve(1000 + certificado.size() + signatureValue.size());
    s += "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"";
    s += atributosSignature;
    s += '>';
    s += SignedInfo(id, d, digestValue, false);
    s += "<SignatureValue";
    s += atributosSignatureValue;
    s += '>';
    s += signatureValue;
    s += "</SignatureValue><KeyInfo>";
    if (incluirX509) {
        s += "<X509Data><X509Certificate>";
        s += certificado;
        s += "</X509Certificate></X509Data>";
    }
    s += "</KeyInfo></Signature>";
    return s;
}

bool IsAscii(std::string_view s) {
    // Eight bytes at a time: a byte beyond ASCII has its high bit set.
    uint64_t alto = 0;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        alto |= w;
    }
    // The remaining bytes land in the lowest byte of alto, whose high bit the mask also covers. A
    // text of 19 bytes takes two words and then three single bytes.
    for (; i < s.size(); ++i) alto |= static_cast<unsigned char>(s[i]);
    return (alto & 0x8080808080808080ull) == 0;
}

// Where the end tag of the root element starts in the text (npos when the
// root has no end tag, e.g. written as an empty element).
size_t RootEndTag(std::string_view xml, std::string_view qname) {
    // In "<a><b/></a>" plus a line break, end is 10 and open is 7, the tag reads "a" and 7 is
    // returned. With a comment after the root, the slice runs on past the name, matches nothing
    // and gives npos, so callers take their fallback.
    size_t end = xml.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos || xml[end] != '>') return std::string_view::npos;
    size_t open = xml.rfind("</", end);
    if (open == std::string_view::npos) return open;
    std::string_view tag = xml.substr(open + 2, end - open - 2);
    while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t' || tag.back() == '\r' || tag.back() == '\n'))
        tag.remove_suffix(1);
    return tag == qname ? open : std::string_view::npos;
}

// Asking for the signature namespace keeps a document's own element of the same name from being
// picked.
TXmlNode DsigChild(TXmlNode n, std::string_view name) { return n.Child(name, kDsigNs); }

// The element an URI names: "" is the whole document; "#x" the only element
// with Id x (two elements with the same Id make the reference ambiguous).
TXmlNode Referenciado(const TXmlDocument& doc, std::string_view uri, std::string& erro) {
    if (uri.empty()) return doc.Root();
    if (uri.front() != '#') {
        erro = "Referência não suportada: " + std::string(uri);
        return {};
    }
    std::string id(uri.substr(1));
    TXmlNode first = doc.FindById(id);
    if (!first) {
        erro = "Elemento referenciado não encontrado: " + std::string(uri);
        return {};
    }
    // Counts elements rather than attributes: one carrying both Id and id with the same value
    // counts once. The root is tested apart from the FindAll result. With two matches the digest
    // could be checked over one element while the reader of the document uses the other, so the
    // reference is refused.
    int count = 0;
    for (TXmlNode n : doc.Root().FindAll({}))
        if (n.Attribute("Id") == id || n.Attribute("ID") == id || n.Attribute("id") == id) ++count;
    if (doc.Root().Attribute("Id") == id || doc.Root().Attribute("ID") == id || doc.Root().Attribute("id") == id)
        ++count;
    if (count > 1) {
        erro = "Id duplicado no documento: " + id;
        return {};
    }
    return first;
}

// Checks the algorithms, then the digest of each Reference, then the signature value over
// SignedInfo; both halves are needed, since the digests tie the content to SignedInfo and the
// signature ties SignedInfo to the key. The returns use the comma operator to set r.Erro and yield
// false. r is filled along the way, so after a failure it may already list references, and callers
// must go by Valida.
bool VerificarUma(const TXmlDocument& doc, TXmlNode sig, const TCertificado* confiavel,
                  TResultadoVerificacao& r) {
    TXmlNode si = DsigChild(sig, "SignedInfo");
    if (!si) return r.Erro = "Assinatura sem SignedInfo", false;
    if (DsigChild(si, "CanonicalizationMethod").Attribute("Algorithm") != kC14n)
        return r.Erro = "Método de canonicalização não suportado", false;
    TAlgoritmoDigest algAss;
    std::string metodo = DsigChild(si, "SignatureMethod").Attribute("Algorithm");
    if (!AssinaturaPorUri(metodo, algAss)) return r.Erro = "Algoritmo de assinatura não suportado: " + metodo, false;

    std::vector<TXmlNode> refs = si.Children("Reference");
    if (refs.empty()) return r.Erro = "Assinatura sem Reference", false;
    for (TXmlNode ref : refs) {
        std::vector<TXmlNode> excluidos;
        for (TXmlNode t : DsigChild(ref, "Transforms").Children("Transform")) {
            std::string alg = t.Attribute("Algorithm");
            // The enveloped transform leaves this signature out of the digested content, since the
            // signature cannot be part of its own digest. The C14N transform needs no action,
            // because Canonical is applied below in any case.
            if (alg == kEnveloped) excluidos.push_back(sig);
            else if (alg != kC14n) return r.Erro = "Transformação não suportada: " + alg, false;
        }
        std::string erro;
        std::string uri = ref.Attribute("URI");
        TXmlNode alvo = Referenciado(doc, uri, erro);
        if (!alvo) return r.Erro = erro, false;
        TAlgoritmoDigest algDig;
        std::string dm = DsigChild(ref, "DigestMethod").Attribute("Algorithm");
        if (!DigestPorUri(dm, algDig)) return r.Erro = "Algoritmo de digest não suportado: " + dm, false;
        std::string esperado = Decoded(DsigChild(ref, "DigestValue"));
        if (Hash(alvo.Canonical(excluidos), algDig) != esperado)
            return r.Erro = "Valor do digest não confere: o documento foi alterado", false;
        r.Referencias.push_back(uri);
    }

    r.X509Certificate = DsigChild(DsigChild(DsigChild(sig, "KeyInfo"), "X509Data"), "X509Certificate").Text();
    // Declared outside the if because cert may point to it until the signature is checked.
    TCertificado embutido;
    const TCertificado* cert = confiavel;
    // A certificate given by the caller takes precedence over the one in KeyInfo, which is then
    // only reported in r. With several signatures, r keeps the certificate of the last one
    // examined.
    if (!cert) {
        if (r.X509Certificate.empty()) return r.Erro = "Assinatura sem certificado em KeyInfo", false;
        embutido = TCertificado::CarregarPublico(r.X509Certificate);
        cert = &embutido;
    }
    std::string valor = Decoded(DsigChild(sig, "SignatureValue"));
    // SignedInfo is canonicalized where it stands in the tree, so namespaces in scope from its
    // ancestors count towards the signed bytes.
    if (!cert->VerificarAssinatura(si.Canonical(), valor, algAss))
        return r.Erro = "Valor da assinatura não confere", false;
    return true;
}

}  // namespace

std::string ModeloAssinatura(std::string_view uri, bool incluirX509, std::string_view atributosSignature,
                             std::string_view atributosSignatureValue, TAlgoritmoDigest digest) {
    return MontarAssinatura(SemCerquilha(uri), incluirX509, atributosSignature, atributosSignatureValue, digest,
                            {}, {}, {});
}

TResultadoAssinatura AssinarCanonico(std::string_view elementoCanonico, std::string_view uri,
                                     const TCertificado& certificado, const TOpcoesAssinatura& opcoes) {
    return AssinarCanonico(std::span<const std::string_view>(&elementoCanonico, 1), uri, certificado, opcoes);
}

// The pieces are hashed as if joined: "<a>" and "</a>" give the same digest as "<a></a>". Together
// they must be the element's Canonical XML without its Signature. SignedInfo is signed in its
// ready-made canonical form, so a prefixed namespace in scope at the place of insertion, or
// declared in AtributosSignature, would make the value fail to verify. Xml is left empty, as no
// document is known here.
TResultadoAssinatura AssinarCanonico(std::span<const std::string_view> pedacosCanonicos, std::string_view uri,
                                     const TCertificado& certificado, const TOpcoesAssinatura& opcoes) {
    std::string_view id = SemCerquilha(uri);
    TResultadoAssinatura r;
    r.URI = id.empty() ? std::string() : "#" + std::string(id);
    rtl::THasher resumo(HashDe(opcoes.Digest));
    for (std::string_view p : pedacosCanonicos) resumo.Update(p);
    r.DigestValue = rtl::Base64Encode(resumo.Final());
    // SignedInfo contains the digest, so DigestValue must be ready before this call.
    r.SignatureValue =
        rtl::Base64Encode(certificado.Assinar(SignedInfo(id, opcoes.Digest, r.DigestValue, true), opcoes.Digest));
    if (opcoes.IncluirX509) r.X509Certificate = certificado.Base64();
    r.Signature = MontarAssinatura(id, opcoes.IncluirX509, opcoes.AtributosSignature, opcoes.AtributosSignatureValue,
                                   opcoes.Digest, r.DigestValue, r.SignatureValue, r.X509Certificate);
    return r;
}

TResultadoAssinatura AssinarXml(std::string_view xml, std::string_view elementoDocumento,
                                std::string_view elementoAssinado, const TCertificado& certificado,
                                const TOpcoesAssinatura& opcoes) {
    if (!certificado.TemChavePrivada()) throw EXmlError("Certificado digital sem chave privada para assinar");
    TXmlDocument doc = TXmlDocument::Parse(xml);
    TXmlNode root = doc.Root();
    // An empty name means the root, as does the root's own local name; otherwise the first match
    // below it is taken.
    TXmlNode alvo = elementoAssinado.empty() || root.LocalName() == elementoAssinado ? root
                                                                                       : root.Find(elementoAssinado);
    if (!alvo) throw EXmlError("Elemento a assinar não encontrado: " + std::string(elementoAssinado));
    // Of several elements of that name, the one an Id identifies.
    auto temId = [](const TXmlNode& n) { return n.HasAttribute("Id") || n.HasAttribute("ID") || n.HasAttribute("id"); };
    if (!elementoAssinado.empty() && !temId(alvo))
        for (const TXmlNode& n : root.FindAll(elementoAssinado))
            if (temId(n)) {
                alvo = n;
                break;
            }

    TXmlNode pai;
    if (elementoDocumento.empty()) {
        // With no document element named, the signature becomes a sibling of the signed element,
        // or its child when that element has no parent.
        pai = alvo.Parent() ? alvo.Parent() : alvo;
    } else {
        // Climbs from the target itself, so the nearest enclosing element of that name wins, and
        // the target may be its own container.
        for (TXmlNode n = alvo; n; n = n.Parent())
            if (n.LocalName() == elementoDocumento) {
                pai = n;
                break;
            }
        if (!pai) throw EXmlError("Elemento do documento não encontrado: " + std::string(elementoDocumento));
    }

    // The first non-empty of Id, ID and id is used.
    std::string id = alvo.Attribute("Id");
    if (id.empty()) id = alvo.Attribute("ID");
    if (id.empty()) id = alvo.Attribute("id");

    TResultadoAssinatura r;
    r.URI = id.empty() ? std::string() : "#" + id;
    TXmlNode sig = DsigChild(pai, "Signature");
    const bool novo = !sig;
    TAlgoritmoDigest algAss = opcoes.Digest;
    TAlgoritmoDigest algDig = opcoes.Digest;
    if (sig) {
        // A template already in place: keep its algorithms and its reference.
        TXmlNode si = DsigChild(sig, "SignedInfo");
        // The two methods are read separately, so a template may pair a SHA-256 signature with a
        // SHA-1 digest. Here opcoes.Digest has no effect.
        if (!AssinaturaPorUri(DsigChild(si, "SignatureMethod").Attribute("Algorithm"), algAss) ||
            !DigestPorUri(DsigChild(DsigChild(si, "Reference"), "DigestMethod").Attribute("Algorithm"), algDig))
            throw EXmlError("Modelo de assinatura com algoritmo não suportado");
        // Whatever URI the template held is replaced by that of the element chosen above. This
        // must come before signing, as the URI is part of SignedInfo.
        DsigChild(si, "Reference").SetAttribute("URI", r.URI);
    } else {
        sig = pai.AppendXml(ModeloAssinatura(id, opcoes.IncluirX509, opcoes.AtributosSignature,
                                             opcoes.AtributosSignatureValue, opcoes.Digest));
    }
    TXmlNode si = DsigChild(sig, "SignedInfo");
    TXmlNode ref = DsigChild(si, "Reference");

    // URI="" (an element without an Id) stands for the whole document.
    const TXmlNode digerido = id.empty() ? root : alvo;
    // The signature is already in the tree, so it has to be excluded here, as the enveloped
    // transform will do on verification.
    r.DigestValue = rtl::Base64Encode(Hash(digerido.Canonical({sig}), algDig));
    // Must precede si.Canonical() below, which would otherwise sign an empty or stale digest.
    DsigChild(ref, "DigestValue").SetText(r.DigestValue);
    r.SignatureValue = rtl::Base64Encode(certificado.Assinar(si.Canonical(), algAss));
    DsigChild(sig, "SignatureValue").SetText(r.SignatureValue);
    // The certificate lies outside SignedInfo, so filling it in after signing does not disturb the
    // signature. Whether it is written depends on the element being present; for an existing
    // template IncluirX509 is not consulted.
    if (TXmlNode x = DsigChild(DsigChild(DsigChild(sig, "KeyInfo"), "X509Data"), "X509Certificate")) {
        r.X509Certificate = certificado.Base64();
        x.SetText(r.X509Certificate);
    }
    if (novo) {
        r.Signature = MontarAssinatura(id, opcoes.IncluirX509, opcoes.AtributosSignature,
                                       opcoes.AtributosSignatureValue, opcoes.Digest, r.DigestValue, r.SignatureValue,
                                       r.X509Certificate);
        // The usual case: the signature closes the root. The text given is
        // kept byte for byte and the signature goes in before the end tag.
        size_t at = pai == root ? RootEndTag(xml, root.Name()) : std::string_view::npos;
        // The signature is inserted as raw bytes into a text that may declare another encoding;
        // limited to ASCII it reads the same in any ASCII-compatible one. Otherwise the tree is
        // serialized below.
        if (at != std::string_view::npos && IsAscii(r.Signature)) {
            r.Xml.reserve(xml.size() + r.Signature.size());
            r.Xml.append(xml.substr(0, at)).append(r.Signature).append(xml.substr(at));
            return r;
        }
    } else {
        r.Signature = sig.OuterXml();
    }
    // The output gets an XML declaration only if the input had one. The second test allows for the
    // three-byte UTF-8 mark in front: 3 + 5 = 8 bytes.
    bool declaracao = xml.substr(0, 5) == "<?xml" || xml.substr(0, 8) == "\xEF\xBB\xBF<?xml";
    r.Xml = doc.ToString(declaracao);
    return r;
}

namespace {

// Guards g_conferenciaAssinaturas, which any thread may replace while others are signing.
std::mutex g_assinaturasMutex;
std::function<void(const std::string&)> g_conferenciaAssinaturas;

}  // namespace

// While a function is set, AssinarTextoCanonico signs each text it completes a second time through
// the tree and reports differences; an empty function turns this off.
void ConferirAssinaturas(std::function<void(const std::string&)> divergencia) {
    std::lock_guard lock(g_assinaturasMutex);
    g_conferenciaAssinaturas = std::move(divergencia);
}

// Signs without parsing xml: the caller vouches that the pieces are the canonical form of the
// element that uri names. elementoDocumento must be the root's name as written, prefix included,
// because it is compared with the end tag's text.
TResultadoAssinatura AssinarTextoCanonico(std::string_view xml, std::string_view elementoDocumento,
                                          std::string_view elementoAssinado,
                                          std::span<const std::string_view> pedacosCanonicos, std::string_view uri,
                                          const TCertificado& certificado, const TOpcoesAssinatura& opcoes) {
    if (!certificado.TemChavePrivada()) throw EXmlError("Certificado digital sem chave privada para assinar");
    TResultadoAssinatura r = AssinarCanonico(pedacosCanonicos, uri, certificado, opcoes);
    const size_t at = RootEndTag(xml, elementoDocumento);
    // The signature parts are filled but Xml stays empty, which tells the caller that the text
    // could not be completed this way and has to go through AssinarXml.
    if (at == std::string_view::npos || !IsAscii(r.Signature)) return r;
    r.Xml.reserve(xml.size() + r.Signature.size());
    r.Xml.append(xml.substr(0, at)).append(r.Signature).append(xml.substr(at));
    std::function<void(const std::string&)> conferir;
    {
        std::lock_guard lock(g_assinaturasMutex);
        // Copied under the lock and called outside it, so the second signing does not hold up
        // other threads and the callback may itself call ConferirAssinaturas.
        conferir = g_conferenciaAssinaturas;
    }
    if (conferir) {
        // Comparing the texts works because the RSA methods named in the signature are
        // deterministic: equal SignedInfo and key give equal bytes.
        const std::string pelaArvore = AssinarXml(xml, elementoDocumento, elementoAssinado, certificado, opcoes).Xml;
        if (pelaArvore != r.Xml)
            conferir("assinatura pelo texto difere da assinatura pela árvore:\n" + r.Xml + "\n---\n" + pelaArvore);
    }
    return r;
}

// A text that cannot be parsed is reported as an invalid result with the parser's message instead
// of an exception.
TResultadoVerificacao VerificarAssinaturaXml(std::string_view xml, const TCertificado* confiavel) {
    TResultadoVerificacao r;
    try {
        return VerificarAssinaturaXml(TXmlDocument::Parse(xml), confiavel);
    } catch (const rtl::Exception& e) {
        r.Valida = false;
        r.Erro = e.Message();
    }
    return r;
}

TResultadoVerificacao VerificarAssinaturaXml(const TXmlDocument& doc, const TCertificado* confiavel) {
    TResultadoVerificacao r;
    try {
        std::vector<TXmlNode> sigs;
        // The root is tested separately so that a document that is itself a Signature is covered
        // too.
        if (doc.Root().LocalName() == "Signature" && doc.Root().NamespaceURI() == kDsigNs) sigs.push_back(doc.Root());
        for (TXmlNode n : doc.Root().FindAll("Signature"))
            if (n.NamespaceURI() == kDsigNs) sigs.push_back(n);
        if (sigs.empty()) {
            r.Erro = "Assinatura não encontrada no documento";
            return r;
        }
        // Stops at the first signature that fails, whose message stays in Erro; Valida is set only
        // once the loop has passed them all.
        for (TXmlNode s : sigs)
            if (!VerificarUma(doc, s, confiavel, r)) return r;
        r.Valida = true;
    } catch (const rtl::Exception& e) {
        r.Valida = false;
        r.Erro = e.Message();
    }
    return r;
}

}  // namespace xml
