#pragma once
// A schema compiled at build time into tables (see gerador/GeradorValidador.cpp):
// the element declarations, the content models as deterministic automata over
// the child elements, the attributes, the simple types with their facets and
// every pattern as a deterministic automaton over code points. Everything
// here is plain data; EsquemaGerado.cpp validates a text against it.
#include <cstdint>
#include <string_view>

namespace xml::gerado {

// The built-in type a simple type is derived from.
enum class TBase : uint8_t { String, Id, AnyUri, Base64, GYearMonth };
enum class TEspaco : uint8_t { Preservar, Substituir, Colapsar };
enum class TConteudo : uint8_t { Vazio, Elementos, Simples };

constexpr uint16_t kNenhum = 0xFFFF;
// A transition's element: any element at all, its content skipped.
constexpr uint16_t kQualquer = 0xFFFE;

// How a pattern is checked: by its automaton, or, where the generator found
// the pattern to take exactly the texts of a plain shape, by that shape:
//   Digitos  ASCII digits, the length n allowed where bit n of `comprimentos`
//            is set, or else the text `literal` (when not empty);
//   Decimal  a whole part of "0" or of 1 to `inteiroMax` digits not starting
//            with 0 (0: only "0"), then a point and k digits where bit k of
//            `fracZero` (after "0") or `fracInteiro` (after another) is set,
//            bit 0 standing for no point at all; with `zeroNaoNulo`, 0's
//            fraction is not all zeros;
//   Texto    one or more characters from U+0020 to U+00FF, not starting or
//            ending with a space.
enum class TForma : uint8_t { Automato, Digitos, Decimal, Texto };

// A pattern's automaton. The code points fall into classes: below 128 by
// `ascii`, above by the interval of `inicios` they fall in (`classes` gives
// the class of each interval). State 0 refuses for good; state 1 starts.
struct TPadrao {
    std::string_view texto;  // as the schema writes it
    uint16_t nClasses;
    uint16_t nIntervalos;
    const uint8_t* ascii;
    const uint32_t* inicios;
    const uint8_t* classes;
    const uint16_t* transicoes;  // [estado * nClasses + classe]: the next state * nClasses
    const uint8_t* finais;       // one per state
    TForma forma;
    uint8_t inteiroMax;
    uint8_t zeroNaoNulo;
    uint32_t fracZero, fracInteiro;
    uint64_t comprimentos;
    std::string_view literal;
};

// The checks a simple type comes down to, where they are few: a string kept
// as written, of no length facet, held to one pattern alone or to at most 16
// values alone.
enum class TChecagem : uint8_t { Geral, UmPadrao, PoucosValores };

struct TTipoSimples {
    std::string_view nome;  // empty for an anonymous type
    TBase base;
    TEspaco espaco;
    TChecagem checagem;
    int32_t comprimento, minimo, maximo;  // -1: no such facet
    uint16_t primeiroPadrao, nPadroes;    // into padroesDosTipos: all must match
    uint32_t primeiroValor, nValores;     // into valores, sorted: one must match
    int32_t minimoInclusivo;              // gYearMonth as year * 12 + month - 1; INT32_MIN: none
};

struct TAtributo {
    std::string_view nome;
    uint16_t tipo;  // simple type
    uint8_t obrigatorio;
    uint8_t temFixo;
    std::string_view fixo;
};

// A state of a content model: the initial one or a position (one element
// particle). A position counts its consecutive occurrences between minimo and
// maximo (0: unbounded).
struct TEstado {
    uint32_t primeiraTransicao;
    uint16_t nTransicoes;
    uint8_t final;
    uint8_t pad;
    uint16_t minimo, maximo;
};

struct TTransicao {
    uint16_t elemento;  // the particle's declaration
    uint16_t destino;   // state within the type
    uint8_t repete;     // 1: the same position again (one more occurrence)
    uint8_t tamanho;    // the element's name: its length (0 for any element)
    uint8_t ns;         // its namespace (0xFF for any element)
    uint8_t numerado;   // 1: the destination may occur more than once (its occurrences are numbered)
    uint64_t prefixo;   // the name's first eight bytes, little-endian, the rest zero
};

struct TTipoComplexo {
    std::string_view nome;
    TConteudo conteudo;
    uint16_t tipoSimples;  // simple content
    uint32_t primeiroAtributo;
    uint16_t nAtributos;
    uint32_t primeiroEstado;
    uint16_t nEstados;
    uint8_t outrosAtributos;  // 1: attributes it does not declare allowed, not looked at
};

struct TElemento {
    std::string_view nome;
    uint8_t ns;        // into namespaces
    uint8_t complexo;  // 1: tipo is a complex type, 0: a simple one
    uint16_t tipo;
    uint16_t primeiroUnico, nUnicos;  // attributes unique among the children
};

struct TArquivo {
    std::string_view nome;  // relative to the root file's folder
    uint64_t hash;          // FNV-1a of the bytes
};

struct TEsquema {
    std::string_view raiz;  // the root file's name
    const TArquivo* arquivos;
    uint16_t nArquivos;
    const std::string_view* namespaces;
    uint16_t nNamespaces;
    const TPadrao* padroes;
    const uint16_t* padroesDosTipos;
    const std::string_view* valores;
    const TTipoSimples* simples;
    const TAtributo* atributos;
    const TTipoComplexo* complexos;
    const TEstado* estados;
    const TTransicao* transicoes;
    const TElemento* elementos;
    const std::string_view* unicos;
    const uint16_t* raizes;  // the global elements
    uint16_t nRaizes;
    uint16_t nPadroes;
};

}  // namespace xml::gerado
