#pragma once
// TLeitor: the grouped-tag reader of the fiscal XML readers. The text is
// indexed once (its elements in document order, nothing validated); groups
// are then extracted by level and fields read from the group last
// extracted:
//  - an element is named by its local name: the prefix a party chose for its
//    namespace (<ns2:cStat>) is not part of the name, nor of a tag asked for;
//  - rExtrai(nivel, tag, n) finds the n-th element `tag` (name matched with
//    case) inside the group of the level above (level 0 is the whole text)
//    and makes it the group of `nivel`; a group not found is empty and every
//    field read from it is empty;
//  - rCampo(tipo, tag) takes the content of the first element `tag` of the
//    group (name matched without regard to case), trimmed, converted by the
//    type (tcStr decodes the XML character references, tcEsp keeps the text
//    as written, tcInt keeps only the digits, tcDat/tcDatHor/tcHor read by
//    position, keeping the clock time written and dropping any UTC offset);
//  - rCampoDec(tag) reads a decimal as the fiscal layouts write it (see
//    ParaDecimalDoLeiaute): an absent field is 0, a present one is of that
//    form or refused, the empty one too;
//  - rAtributo("Id=", "infNFe") reads an attribute of the first element of
//    that name in the group ("Reference URI=" names element and attribute);
//  - Restringir(tag) makes the first element `tag` the whole text for what
//    follows (level 0), so that a reader takes its groups from that element
//    alone and not from whatever else the text holds.
// An invalid date or time raises EREZoException with the conversion error; a
// decimal field not of the layout's form ("0x10", "--1", "1e5", "1,5",
// "1.234,56", "48.00.00", "", one too large for any amount) raises "Valor
// inválido em <tag>: '<texto>'", and so does a negative one while SemSinal is
// set (layouts whose values have no sign).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TSignature;

// The decimals a field of a layout may have, its least and its most (a value
// may also have none).
struct TCasasDoCampo {
    int Minimo = 1;
    int Maximo = 10;
};

class TLeitor {
public:
    // The whole text (indexed at once).
    void SetArquivo(std::string texto);
    const std::string& Arquivo() const { return FArquivo; }
    // The local name of the document element ("" for a text without elements).
    std::string NomeRaiz() const;
    // The text of the group last extracted ("" when it was not found).
    std::string_view Grupo() const;
    // That text as a document of its own, to be kept: the namespace
    // declarations of its ancestors that its names rely on added to its start
    // tag (prefixes kept as the party wrote them, so that a signature over it
    // still holds).
    std::string GrupoXml() const;
    // The content of the first element `tag` of the group (a result wrapper's):
    // the element it holds, as GrupoXml writes one, else its trimmed text.
    std::string rConteudoXml(std::string_view tag) const;

    // Finds the group; false (and an empty group) when it is absent.
    bool rExtrai(int nivel, std::string_view tag, int ocorrencia = 1);
    // Makes the group of that level the current one again (0: the whole text).
    void UsarNivel(int nivel);
    // Level 0 becomes the first element `tag` of the text (false, and level 0
    // the whole text, when there is none); an empty tag gives the whole text.
    bool Restringir(std::string_view tag);
    // Decimal fields of a layout without signs: a negative one is refused.
    bool SemSinal = false;
    using TCasas = TCasasDoCampo;
    // Each field's decimals, when set (the NF-e's); else one to ten.
    TCasas (*CasasDoCampo)(std::string_view tag) = nullptr;

    // The raw content of the field (trimmed, not decoded); "" when absent.
    std::string_view rCampoTexto(std::string_view tag) const;
    bool Existe(std::string_view tag) const;
    std::string rCampo(TpcnTipoCampo tipo, std::string_view tag) const;   // tcStr, tcEsp
    int64_t rCampoInt(std::string_view tag) const;
    double rCampoDec(std::string_view tag) const;
    rtl::TDateTime rCampoData(TpcnTipoCampo tipo, std::string_view tag) const;   // tcDat, tcDatHor, tcHor
    // The field as an instant an authority gave (ParaInstanteNoEstado).
    rtl::TDateTime rCampoInstante(std::string_view tag, int cUF) const;
    // CNPJ, or CPF when that is blank.
    std::string rCampoCNPJCPF() const;
    std::string rAtributo(std::string_view atributo, std::string_view grupo = {}) const;

    // Occurrences of the element `tag` (matched with case) in the current
    // group, and the k-th (1-based) one's decoded content.
    int ContarElementos(std::string_view tag) const;
    // The trimmed content of the first direct child `tag` (matched without
    // regard to case) of the current group; "" when it has none.
    std::string_view rCampoFilhoTexto(std::string_view tag) const;
    // The decimal of that direct child, as rCampoDec reads one (0 when absent).
    double rCampoFilhoDec(std::string_view tag) const;
    std::string_view ConteudoOcorrencia(std::string_view tag, int k) const;

    // The conversions on their own.
    static int64_t ParaInteiro(std::string_view texto);
    // A decimal of a layout's form: digits, at most one "." with digits on
    // both sides and none or `casas` decimals after it, a "-" in front when
    // comSinal; no "," and no thousands mark. Anything else, the empty text
    // included, raises "Valor inválido em <campo>: '<texto>'".
    static double ParaDecimalDoLeiaute(std::string_view texto, std::string_view campo, bool comSinal = false,
                                       TCasas casas = {});
    // A layout version attribute: padrao when empty or not a decimal of the
    // layout's form.
    static double VersaoOuPadrao(std::string_view texto, double padrao);
    static rtl::TDateTime ParaData(TpcnTipoCampo tipo, std::string_view texto, std::string_view tag = {});
    // An instant an authority gave (an authorisation, an event's
    // registration, a voiding, a closing) on the clock of the state cUF,
    // the issuer's, which the shop's day counts (its zone as the documents
    // write it, tzPCN): the instant the text stands for by its offset
    // ("2027-02-01T01:50:00-03:00" for a note of Acre is 31/01/2027 23:50;
    // "Z" is UTC), one without an offset taken as it stands. 0 for an
    // empty text; an unreadable one refused as ParaData refuses it.
    static rtl::TDateTime ParaInstanteNoEstado(std::string_view texto, int cUF, std::string_view tag = {});
    // The state (its code) of the issuer of a document by its access key;
    // 0 when the text is no key.
    static int UFDaChave(std::string_view chave);
    static std::string DecodificarEntidades(std::string_view texto);
    // A text that must be an integer as a whole (EREZoException otherwise).
    static int ParaInteiroEstrito(std::string_view texto);

private:
    struct TElemento {
        uint32_t Inicio;        // '<' of the start tag
        uint32_t NomeFim;       // end of the name
        uint32_t ConteudoIni;   // after the start tag's '>'
        uint32_t ConteudoFim;   // '<' of the end tag (== ConteudoIni when empty)
        uint32_t Fim;           // after the end tag
        int32_t Ultimo;         // index of the last descendant (itself when none)
        uint32_t Marca;         // the local name's length and its first and last letters in lower case
        uint32_t LocalIni;      // start of the local name (after the prefix's ':')
    };
    // An element range [Primeiro, Ultimo]; Primeiro -1 for the whole text,
    // -2 for a group not found.
    struct TFaixa {
        int Primeiro = -1;
        int Ultimo = -1;
    };

    void Indexar();
    std::string_view Nome(const TElemento& e) const;
    std::string_view NomeLocal(const TElemento& e) const;
    // The element of that index as a document of its own (see GrupoXml).
    std::string DocumentoDe(int indice) const;
    // Each attribute of the start tag: its name, its raw value and its quote;
    // the function answers false to stop.
    void ParaCadaAtributo(const TElemento& e,
                          const std::function<bool(std::string_view, std::string_view, char)>& f) const;
    int Procurar(const TFaixa& f, std::string_view tag, bool comCaixa, int ocorrencia = 1) const;
    TFaixa Faixa(int nivel) const;
    std::string_view Conteudo(const TElemento& e) const;
    std::string AtributoDe(const TElemento& e, std::string_view nome) const;

    std::string FArquivo;
    std::vector<TElemento> FElementos;
    std::vector<TFaixa> FNiveis;   // index: level
    // The last group found at each level, so that taking the groups of a
    // list by occurrence number goes on from the previous one.
    struct TUltimaBusca {
        int Pai = -3;
        std::string Tag;
        int Ocorrencia = 0;
        int Indice = -1;
    };
    std::vector<TUltimaBusca> FUltimas;
    TFaixa FAtual;
    TFaixa FBase;   // level 0
};

// The groups `tag` of level `nivel`, in document order, one new item of the
// list each (the list is cleared first, so reading twice gives one list).
template <class Lista, class F>
void LerGrupos(TLeitor& L, int nivel, std::string_view tag, Lista& lista, F&& ler) {
    lista.Clear();
    for (int k = 1; L.rExtrai(nivel, tag, k); ++k) ler(lista.New());
}

// The field reads of one group, typed (the readers' shorthand).
struct TCamposLeitor {
    TLeitor& l;
    std::string s(std::string_view tag) const { return l.rCampo(tcStr, tag); }
    std::string e(std::string_view tag) const { return l.rCampo(tcEsp, tag); }
    int i(std::string_view tag) const { return static_cast<int>(l.rCampoInt(tag)); }
    double d(std::string_view tag) const { return l.rCampoDec(tag); }
    rtl::Currency c(std::string_view tag) const { return rtl::Currency::FromDouble(l.rCampoDec(tag)); }
    rtl::TDateTime dat(std::string_view tag) const { return l.rCampoData(tcDat, tag); }
    rtl::TDateTime dh(std::string_view tag) const { return l.rCampoData(tcDatHor, tag); }
    rtl::TDateTime hor(std::string_view tag) const { return l.rCampoData(tcHor, tag); }
    std::string doc() const { return l.rCampoCNPJCPF(); }
    // A decimal the layout requires, of no sign: absent ("Campo obrigatório
    // ausente: vTPrest (em vPrest)") or negative is refused by name, never 0.
    double dObrig(std::string_view tag, std::string_view grupo) const;
    rtl::Currency cObrig(std::string_view tag, std::string_view grupo) const {
        return rtl::Currency::FromDouble(dObrig(tag, grupo));
    }
    // A group the layout requires, made the group of `nivel`; absent, refused
    // ("Grupo obrigatório ausente: vPrest (em infCte)").
    void grupoObrig(int nivel, std::string_view tag, std::string_view pai) const;
    // An enumerated field through its code table (the success flag ignored).
    template <class E>
    E cod(E (*f)(bool&, std::string_view), std::string_view tag) const {
        bool ok = false;
        return f(ok, s(tag));
    }
    template <class E>
    E codTexto(E (*f)(bool&, std::string_view), std::string_view texto) const {
        bool ok = false;
        return f(ok, texto);
    }
};

// The signature's values in the current group: its Reference URI, digest,
// signature value and certificate.
void LerAssinatura(const TLeitor& L, TSignature& s);

// A response document read by Ler on a reader of its text: false for an empty
// document or one that cannot be read, else what Ler answers.
bool LerRetorno(const std::string& Xml, const std::function<bool(TLeitor&)>& Ler);

}  // namespace quarv
