#pragma once
// The authorised-document file of a fiscal document (nfeProc, cteProc...):
// the signed document followed by its protocol, and the protocol itself
// assembled from its fields or from a saved answer file. TProcDFe serves any
// document kind by its tags; the NF-e's own wrapper (TProcNFe) uses the same
// pieces.
#include <string>
#include <string_view>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnTimeZone.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

namespace procdfe {

// The content of the first element `tag` of the text (after its start tag,
// attributes included, up to the next "</tag>"); "" when there is none.
std::string_view Conteudo(std::string_view texto, std::string_view tag);
// The whole first element `tag` ("<tag ...>...</tag>"); "" when none.
std::string_view Elemento(std::string_view texto, std::string_view tag);
// <tag>valor</tag>, the value escaped.
std::string Campo(std::string_view tag, std::string_view valor);

// The fields of a protocol.
struct TCamposProtocolo {
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    std::string chDFe;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
};

// "prot" + D with infProt Id = id and the fields in the layout's order; the
// receipt time with the offset of the issuer's state (the first two letters
// of verAplic, or the key's state when an authority's application "SV...")
// when comOffset, else without. cMsg and xMsg only when the authority sent a
// message.
// The same protocol with the receipt time already written (dhRecbto) and an
// Id attribute only when id is not empty; every value escaped.
std::string ProtocoloXml(const TCamposProtocolo& campos, std::string_view tagDFe, std::string_view versao,
                         std::string_view id, std::string_view dhRecbto);
std::string ProtocoloDeCampos(const TCamposProtocolo& campos, std::string_view tagDFe,
                              std::string_view versao, std::string_view id, bool comOffset,
                              const TTimeZoneConf& fuso);
// The protocol rebuilt from a saved protocol-query answer: status 101, 151 or
// 155 take the receipt and number from infCanc, any other from infProt; the
// other fields are copied from the whole answer.
std::string ProtocoloDeRetConsSit(std::string_view resposta, std::string_view tagDFe, std::string_view versao);
// The key of a document text: what follows tagDFe at the start of the first
// Id attribute whose value begins with it.
std::string ChaveDoDocumento(std::string_view xml, std::string_view tagDFe);
// The document element of a text: from "<D xmlns" to the first "</D>".
std::string_view ElementoDocumento(std::string_view xml, std::string_view tagDFe);

}  // namespace procdfe

class TProcDFe {
public:
    TProcDFe(std::string versao, std::string nameSpace, std::string tagGrupo, std::string tagDFe);

    std::string PathDFe;
    std::string PathRetConsReciDFe;
    std::string PathRetConsSitDFe;
    std::string Id;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    std::string chDFe;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
    std::string XML_DFe;
    std::string XML_prot;
    std::string Versao;
    std::string NameSpace;   // the whole namespace attribute text (xmlns="...")
    // Chooses the receipt time's offset.
    TTimeZoneConf TimeZoneConf;

    // The wrapper; "" when the document or the protocol is missing. Raises
    // EREZoDFeException "Arquivo não encontrado" for a missing file and for
    // a document without its key.
    std::string GerarXML();

private:
    std::string FTagGrupo, FTagDFe;
};

}  // namespace quarv
