#pragma once
// A small element tree for writers that build a document from the leaves up:
// an element is made on its own, filled, and appended to its parent (or not
// at all). Attribute values and text are kept unescaped and escaped when the
// tree is written out; raw content is written as it is.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xml {

class TXmlElemento {
public:
    explicit TXmlElemento(std::string nome) : Nome(std::move(nome)) {}

    std::string Nome;
    std::vector<std::pair<std::string, std::string>> Atributos;
    std::vector<std::unique_ptr<TXmlElemento>> Filhos;
    // Text content, written escaped; or, with ConteudoBruto, inserted as it is.
    std::string Texto;
    bool ConteudoBruto = false;

    // Sets an attribute (an existing one of that name is replaced in place).
    void SetAtributo(std::string_view nome, std::string_view valor);
    std::string Atributo(std::string_view nome) const;
    // xmlns (prefix empty) or xmlns:prefix.
    void DeclararNamespace(std::string_view uri, std::string_view prefixo = {});
    // Appends a child; a null child is ignored. Returns the child (or null).
    TXmlElemento* Adicionar(std::unique_ptr<TXmlElemento> filho);
    // A new child with this name (and text).
    TXmlElemento& AdicionarFilho(std::string nome, std::string_view texto = {});
    TXmlElemento* Filho(std::string_view nome);

    // Compact text (no white space between elements); with indentation, one
    // element a line indented by that many blanks per level. An element with
    // neither text nor children is written as <name/>.
    std::string ToXml(int identacao = 0) const;
    void EscreverEm(std::string& saida, int identacao = 0, int nivel = 0) const;
};

using TXmlElementoPtr = std::unique_ptr<TXmlElemento>;

}  // namespace xml
