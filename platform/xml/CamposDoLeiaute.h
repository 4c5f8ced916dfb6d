#pragma once
// A document held field by field to a layout compiled into the build (the
// tables of EsquemaGerado.h, made from the official schemas): every group,
// field or attribute the layout requires that is absent, and every value,
// required or not, that is not of its field's form (an empty one included).
// What the layout allows in another order, or does not know, is not this
// check's: the schema validation tells it.
//
// A field counts as absent where the children of its group could take the
// layout's form by adding elements alone (no child moved or dropped); the
// fewest such elements are named, the alternatives of a choice together
// ("CNPJ ou CPF"). A group whose children cannot be completed so (one out of
// place, one the layout does not know) is left to the schema validation, and
// its children are still checked where their declaration is known.
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Xml.h"

namespace xml {

// The layouts compiled into the build: the documents, the distribution's
// summaries, the NF-e's events, and the modals (what a CT-e's or MDF-e's infModal holds, each in
// its own schema: the document's layout leaves that group to "any element").
enum class TLeiaute {
    NFe400, CTe400, CTeOS400, GTVe400, CTeSimp400, MDFe300, ResNFe101,
    CTeRodo400, CTeRodoOS400, CTeAereo400, CTeAquav400, CTeFerrov400, CTeDuto400, CTeMultimodal400,
    MDFeRodo300, MDFeAereo300, MDFeAquav300, MDFeFerrov300,
    // The summary of an event; an NF-e's event with its registration, by
    // the layout of its kind (the envelope alone for a kind without one here).
    ResEvento101, ProcEventoNFe100, ProcEventoCancNFe100, ProcCCeNFe100, ProcConfRecebtoNFe100,
    // A CT-e's and an MDF-e's event with its registration, and what each
    // kind's detEvento holds (in its own schema, as a modal is).
    ProcEventoCTe400, CTeEvCCe400, CTeEvCanc400, CTeEvEPEC400, CTeEvRegMultimodal400, CTeEvPrestDesacordo400, CTeEvCancPrestDesacordo400, CTeEvGTV400, CTeEvCE400, CTeEvCancCE400, CTeEvIE400, CTeEvCancIE400,
    ProcEventoMDFe300, MDFeEvCanc300, MDFeEvEnc300, MDFeEvIncCondutor300, MDFeEvIncDFe300, MDFeEvPagtoOper300, MDFeEvConfirmaServ300, MDFeEvAlteracaoPagtoServ300
};

// The layout's schema file ("cteModalRodoviario_v4.00.xsd").
std::string_view ArquivoDoLeiaute(TLeiaute leiaute);

struct TCampoRecusado {
    // Versao: the document (or its modal) is of a version of its layout
    // that the build has no tables for; nothing else of it is checked.
    // Excesso: an element repeated in a row more times than the layout
    // admits; Caminho is the first occurrence over.
    enum class TMotivo { Ausente, Valor, Versao, Excesso };
    TMotivo Motivo = TMotivo::Ausente;
    // The group it is missing from, or the value's own path
    // ("/NFe/infNFe/det[2]/prod/vProd", an attribute as ".../@nItem").
    std::string Caminho;
    // Ausente: the fields of which the layout wants one (or, with more than
    // one missing, each of them); Valor, Versao: the field ("vProd",
    // "@versao", "@versaoModal"; "infModal" for a modal it does not know).
    std::vector<std::string> Campos;
    std::string Valor;
    // The refusal as the user reads it:
    //   "Campo obrigatório ausente: vNF (em /NFe/infNFe/total/ICMSTot)"
    //   "Grupo obrigatório ausente: ICMSTot (em /NFe/infNFe/total)"
    //   "Campo obrigatório ausente em /NFe/infNFe/emit: CNPJ ou CPF"
    //   "Valor inválido em vNF: '48.00.00' (/NFe/infNFe/total/ICMSTot/vNF: não segue o padrão ...)"
    //   "Versão 3.00 do leiaute do CT-e não é aceita: o sistema lê somente a versão 4.00 (em /CTe/infCte/@versao)"
    //   "Modal inválido em infModal: rodoviario (/CTe/infCte/infCTeNorm/infModal: o leiaute admite rodo, ...)"
    //   "Elemento repetido além do máximo: dup (em /NFe/infNFe/cobr/dup[121], linha 57: o leiaute admite no máximo 120)"
    std::string Texto;
};

// The refusals of `documento` (the layout's document element: NFe, CTe,
// MDFe, resNFe...), in document order; empty when it has every required
// field and every value of its form. A document of another version of its
// layout gets that one refusal. The modal in a CT-e's or MDF-e's infModal is
// held to the layout of its element at infModal's versaoModal, where the
// document's layout admits it; another element there is refused. Raises
// EXmlError when the element is not the layout's document element.
std::vector<TCampoRecusado> CamposRecusados(TLeiaute leiaute, const TXmlNode& documento);
// Their texts one a line ("\r\n"), the first ten, then how many more.
std::string TextoDasRecusas(const std::vector<TCampoRecusado>& recusas);

// What the layout declares an element of a document as, found through its
// ancestors up to the document element (and into its modal, by the modal's
// layout): a group (child elements), a decimal value (every pattern of its
// type a number with a decimal point), another value, or nothing the layout
// declares at that place.
enum class TNaturezaCampo { NaoDeclarado, Grupo, Decimal, Valor };
TNaturezaCampo NaturezaNoLeiaute(TLeiaute leiaute, const TXmlNode& no);

// The part of a document of `leiaute` held to a layout of its own that
// holds `no` (`no` itself or an ancestor: the modal element in infModal,
// of a layout the document admits there at its versaoModal), and that
// layout; an empty Elemento when there is none.
struct TParteDoLeiaute {
    TXmlNode Elemento;
    TLeiaute Leiaute{};
};
TParteDoLeiaute ParteDoLeiaute(TLeiaute leiaute, const TXmlNode& no);

// A field of an outside document of no layout table here (another
// program's export), read from its group `grupo` and refused in the words
// of the refusals above (EXmlError): absent or empty when `obrigatorio`; not
// matching the whole of `padrao` (an ECMAScript pattern) when present. Its
// text trimmed; "" for an optional one absent.
std::string CampoDaForma(const TXmlNode& grupo, std::string_view nome, std::string_view padrao, bool obrigatorio = true);
// A decimal written with "." (digits, at most one "." between digits; no
// sign, no thousands mark, no exponent), required.
double DecimalObrigatorio(const TXmlNode& grupo, std::string_view nome);
// A group that must be there: `grupo`'s child `nome`.
TXmlNode GrupoObrigatorio(const TXmlNode& grupo, std::string_view nome);

}  // namespace xml
