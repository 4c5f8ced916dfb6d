/*
 * Builds an owned tree of elements and writes it to one string. ToXml starts EscreverEm at level
 * 0, and that method calls itself for the children, all of them appending to the same string.
 * Attribute values are escaped during that walk, so SetAtributo takes plain text.
 */
#include "platform/xml/XmlElemento.h"

#include "platform/xml/Xml.h"

namespace xml {

void TXmlElemento::SetAtributo(std::string_view nome, std::string_view valor) {
    for (auto& [n, v] : Atributos)
        if (n == nome) {
            v = valor;
            return;
        }
    Atributos.emplace_back(std::string(nome), std::string(valor));
}

std::string TXmlElemento::Atributo(std::string_view nome) const {
    for (const auto& [n, v] : Atributos)
        if (n == nome) return v;
    return {};
}

void TXmlElemento::DeclararNamespace(std::string_view uri, std::string_view prefixo) {
    SetAtributo(prefixo.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefixo), uri);
}

TXmlElemento* TXmlElemento::Adicionar(std::unique_ptr<TXmlElemento> filho) {
    if (!filho) return nullptr;
    Filhos.push_back(std::move(filho));
    // The vector may move its unique_ptrs as it grows, but the element itself stays put, so the
    // returned pointer lasts as long as the parent keeps the child.
    return Filhos.back().get();
}

TXmlElemento& TXmlElemento::AdicionarFilho(std::string nome, std::string_view texto) {
    auto f = std::make_unique<TXmlElemento>(std::move(nome));
    f->Texto = texto;
    return *Adicionar(std::move(f));
}

TXmlElemento* TXmlElemento::Filho(std::string_view nome) {
    for (auto& f : Filhos)
        if (f->Nome == nome) return f.get();
    return nullptr;
}

void TXmlElemento::EscreverEm(std::string& saida, int identacao, int nivel) const {
    // The root gets no leading break; at level 2 with identacao 2 a start tag follows a line break
    // and 4 blanks.
    if (identacao > 0 && nivel > 0) {
        saida += '\n';
        saida.append(static_cast<size_t>(identacao * nivel), ' ');
    }
    saida += '<';
    saida += Nome;
    for (const auto& [n, v] : Atributos) {
        saida += ' ';
        saida += n;
        saida += "=\"";
        saida += EscapeAttribute(v);
        saida += '"';
    }
    if (Filhos.empty() && Texto.empty()) {
        saida += "/>";
        return;
    }
    saida += '>';
    if (!Texto.empty()) saida += ConteudoBruto ? Texto : EscapeText(Texto);
    for (const auto& f : Filhos) f->EscreverEm(saida, identacao, nivel + 1);
    // An element holding only text closes on the same line, so no blanks are added to its value.
    if (identacao > 0 && !Filhos.empty()) {
        saida += '\n';
        saida.append(static_cast<size_t>(identacao * nivel), ' ');
    }
    saida += "</";
    saida += Nome;
    saida += '>';
}

std::string TXmlElemento::ToXml(int identacao) const {
    std::string s;
    s.reserve(1024);
    EscreverEm(s, identacao, 0);
    return s;
}

}  // namespace xml
