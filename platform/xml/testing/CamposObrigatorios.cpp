/*
 * Builds altered XML documents for tests: one group of functions edits a text directly, and the
 * main one derives a signed variant for each field whose removal makes a schema reject the
 * document. That function first proves the untouched text valid, then, field by field, parses a
 * new copy, removes the field, signs through the caller's callback and keeps the variants that no
 * longer validate. The smaller functions work on plain strings without parsing, and hand the text
 * back unchanged when the tag is not found.
 */
#include "platform/xml/testing/CamposObrigatorios.h"

#include <memory>

#include "platform/xml/Certificate.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace xml::teste {

namespace {

// The elements in document order.
std::vector<TXmlNode> Elementos(const TXmlNode& raiz) {
    std::vector<TXmlNode> r;
    // A std::function rather than auto, since the lambda calls itself by name. Pushing a node
    // before its children gives the order that later lets one index address the same element in
    // two parses.
    const std::function<void(const TXmlNode&)> visitar = [&](const TXmlNode& n) {
        r.push_back(n);
        for (TXmlNode f = n.FirstChild(); f; f = f.NextSibling()) visitar(f);
    };
    visitar(raiz);
    return r;
}

// Climbs from the node to the root, prepending each name, so an ide under infNFe under NFe gives
// "/NFe/infNFe/ide". Repeated siblings share the same path.
std::string CaminhoDe(TXmlNode n) {
    std::string c;
    for (; n && n.IsElement(); n = n.Parent()) c = "/" + n.LocalName() + c;
    return c;
}

}  // namespace

std::vector<TSemCampo> SemCadaCampoObrigatorio(const std::string& texto, TLeiaute leiaute, const std::string& esquema,
                                               const std::string& documento,
                                               const std::function<std::string(const std::string&)>& assinar) {
    const std::shared_ptr<const TXmlSchema> schema = TXmlSchema::Load(esquema);
    if (!schema->TemValidadorGerado()) throw EXmlError("sem validador gerado: " + esquema);
    // The document may be the root itself or sit inside a wrapper, so schemas are applied to this
    // element and not to the whole text.
    const auto doDocumento = [&](const TXmlDocument& d) {
        const TXmlNode r = d.Root();
        return r.LocalName() == documento ? r : r.Find(documento);
    };
    std::vector<TSemCampo> r;
    const TXmlDocument original = TXmlDocument::Parse(texto);
    const std::vector<TXmlNode> todos = Elementos(original.Root());
    // The sound document valid as it is (each part by its own schema), or
    // every field would look required.
    const auto valido = [](const TXmlSchema& s, const TXmlNode& n) {
        std::vector<std::string> erros;
        if (s.Validate(n.StandaloneXml(), &erros, TValidadorXml::Gerado)) return;
        std::string t;
        for (const std::string& e : erros) t += "\n" + e;
        throw EXmlError("o documento sem campo retirado não é válido por " + s.Path() + ":" + t);
    };
    valido(*schema, doDocumento(original));
    for (const TXmlNode& n : todos)
        if (const TParteDoLeiaute parte = ParteDoLeiaute(leiaute, n); parte.Elemento.Raw() == n.Raw()) {
            // Keeps the folder with its slash: "schemas/a.xsd" gives "schemas/". With no slash,
            // npos + 1 wraps to 0 and the folder is empty.
            const std::string pasta = esquema.substr(0, esquema.find_last_of('/') + 1);
            valido(*TXmlSchema::Load(pasta + std::string(ArquivoDoLeiaute(parte.Leiaute))), n);
        }
    for (size_t k = 0; k < todos.size(); ++k) {
        const TXmlNode n = todos[k];
        const std::string c = CaminhoDe(n);
        // Within the signed element, its signature aside.
        const size_t p = c.find("/" + documento + "/inf");
        // The offset lands just past the slash before "inf". For "/NFe/infNFe/ide", p is 0 and the
        // search starts at 5, finding the slash at 11; "/NFe/infNFe" has none there, so the signed
        // element itself is never removed.
        if (p == std::string::npos || c.find('/', p + documento.size() + 2) == std::string::npos ||
            c.find("/Signature") != std::string::npos)
            continue;
        // Within a part of its own layout (a modal), every field, required
        // by that layout's schema: the part's own file, beside the document's.
        const TParteDoLeiaute parte = ParteDoLeiaute(leiaute, n);
        const TNaturezaCampo natureza = NaturezaNoLeiaute(leiaute, n);
        // Plain values count only strictly inside a part; elsewhere, and for a part's own root,
        // they are skipped.
        if (natureza == TNaturezaCampo::NaoDeclarado ||
            (natureza == TNaturezaCampo::Valor && (!parte.Elemento || parte.Elemento.Raw() == n.Raw())))
            continue;
        size_t indiceParte = 0;
        std::shared_ptr<const TXmlSchema> schemaParte;
        if (parte.Elemento && parte.Elemento.Raw() != n.Raw()) {
            while (todos[indiceParte].Raw() != parte.Elemento.Raw()) ++indiceParte;
            const std::string pasta = esquema.substr(0, esquema.find_last_of('/') + 1);
            schemaParte = TXmlSchema::Load(pasta + std::string(ArquivoDoLeiaute(parte.Leiaute)));
            if (!schemaParte->TemValidadorGerado())
                throw EXmlError("sem validador gerado: " + std::string(ArquivoDoLeiaute(parte.Leiaute)));
        }
        TXmlDocument copia = TXmlDocument::Parse(texto);
        // Listed before the removal, so k and indiceParte still match the original's order.
        std::vector<TXmlNode> daCopia = Elementos(copia.Root());
        daCopia[k].Remove();
        // A part is judged by its own schema before signing; if it stays valid, the field is
        // optional and no signature is spent on it.
        if (schemaParte && schemaParte->Validate(daCopia[indiceParte].StandaloneXml(), nullptr, TValidadorXml::Gerado))
            continue;
        const std::string assinado = assinar(copia.ToString(true));
        const TXmlDocument lido = TXmlDocument::Parse(assinado);
        // Outside a part, the signed result is what gets judged, after being read back from text.
        if (!schemaParte && schema->Validate(doDocumento(lido).StandaloneXml(), nullptr, TValidadorXml::Gerado)) continue;
        r.push_back({n.LocalName(), c, assinado});
    }
    return r;
}

std::string ComValor(std::string texto, const std::string& campo, const std::string& valor) {
    const size_t a = texto.find("<" + campo + ">");
    const size_t b = a == std::string::npos ? a : texto.find("</" + campo + ">", a);
    // Replaces only what lies between the first pair of tags. In "<vNF>10</vNF>", a is 0 and b is
    // 7, so 2 characters from position 5 go. The value goes in as given, without XML escaping.
    if (b != std::string::npos) texto.replace(a + campo.size() + 2, b - a - campo.size() - 2, valor);
    return texto;
}

std::string SemElemento(std::string texto, const std::string& campo) {
    const size_t a = texto.find("<" + campo + ">");
    const std::string fim = "</" + campo + ">";
    const size_t b = a == std::string::npos ? a : texto.find(fim, a);
    if (b != std::string::npos) texto.erase(a, b + fim.size() - a);
    return texto;
}

// Matches whole words only: in "vNFe vNF", the hit at 0 is refused because "e" follows, and the
// one at 5 is accepted. Bytes outside ASCII letters, digits and underscore act as separators.
bool Nomeia(const std::string& texto, const std::string& nome) {
    const auto letra = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    for (size_t p = texto.find(nome); p != std::string::npos; p = texto.find(nome, p + 1))
        if ((p == 0 || !letra(texto[p - 1])) && (p + nome.size() == texto.size() || !letra(texto[p + nome.size()])))
            return true;
    return false;
}

std::string Reassinar(const std::string& texto, const TCertificadoTeste& c, const char* documento,
                      const char* informacoes) {
    const auto r = AssinarXml(texto, documento, informacoes, TCertificado::CarregarDados(c.Pkcs12, c.Senha));
    std::string assinado = r.Xml;
    // The digest is known only once signing is done, so it is written into digVal afterwards; 8 is
    // the length of "<digVal>".
    const size_t a = assinado.find("<digVal>"), b = assinado.find("</digVal>");
    if (a != std::string::npos && b != std::string::npos) assinado.replace(a + 8, b - a - 8, r.DigestValue);
    return assinado;
}

}  // namespace xml::teste
