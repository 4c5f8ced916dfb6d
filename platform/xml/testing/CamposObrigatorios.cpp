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
    const std::function<void(const TXmlNode&)> visitar = [&](const TXmlNode& n) {
        r.push_back(n);
        for (TXmlNode f = n.FirstChild(); f; f = f.NextSibling()) visitar(f);
    };
    visitar(raiz);
    return r;
}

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
    const auto doDocumento = [&](const TXmlDocument& d) {
        const TXmlNode r = d.Root();
        return r.LocalName() == documento ? r : r.Find(documento);
    };
    std::vector<TSemCampo> r;
    const TXmlDocument original = TXmlDocument::Parse(texto);
    const std::vector<TXmlNode> todos = Elementos(original.Root());
    for (size_t k = 0; k < todos.size(); ++k) {
        const TXmlNode n = todos[k];
        const std::string c = CaminhoDe(n);
        // Within the signed element, its signature aside.
        const size_t p = c.find("/" + documento + "/inf");
        if (p == std::string::npos || c.find('/', p + documento.size() + 2) == std::string::npos ||
            c.find("/Signature") != std::string::npos)
            continue;
        const TNaturezaCampo natureza = NaturezaNoLeiaute(leiaute, n);
        if (natureza != TNaturezaCampo::Grupo && natureza != TNaturezaCampo::Decimal) continue;
        TXmlDocument copia = TXmlDocument::Parse(texto);
        Elementos(copia.Root())[k].Remove();
        const std::string assinado = assinar(copia.ToString(true));
        const TXmlDocument lido = TXmlDocument::Parse(assinado);
        if (schema->Validate(doDocumento(lido).StandaloneXml(), nullptr, TValidadorXml::Gerado)) continue;
        r.push_back({n.LocalName(), c, assinado});
    }
    return r;
}

std::string ComValor(std::string texto, const std::string& campo, const std::string& valor) {
    const size_t a = texto.find("<" + campo + ">");
    const size_t b = a == std::string::npos ? a : texto.find("</" + campo + ">", a);
    if (b != std::string::npos) texto.replace(a + campo.size() + 2, b - a - campo.size() - 2, valor);
    return texto;
}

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
    const size_t a = assinado.find("<digVal>"), b = assinado.find("</digVal>");
    if (a != std::string::npos && b != std::string::npos) assinado.replace(a + 8, b - a - 8, r.DigestValue);
    return assinado;
}

}  // namespace xml::teste
