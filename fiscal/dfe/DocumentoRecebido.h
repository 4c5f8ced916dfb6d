#pragma once
// The one reading of a fiscal document an outside party sends (a supplier's
// NF-e, a CT-e or MDF-e, the distribution's documents): the text is parsed
// once and refused, with a clear message, when it could show a reader
// something its signature does not cover:
//  - a DTD, or a processing instruction anywhere but the XML declaration
//    (the grouped-tag reader would read elements written inside one);
//  - not exactly one document element and one signed element (NFe/infNFe,
//    CTe/infCte, MDFe/infMDFe) by local name, the second a child of the
//    first;
//  - a signature of the document that does not name, by its Reference URI,
//    the Id of the element that is read;
//  - an authorisation protocol (at most one) without its infProt or its
//    key, whose key is not the document's, or whose digVal is not the
//    signature's digest;
//  - a group, field or attribute that its layout requires and that is
//    absent, or a value not of its field's form, empty included (the layout
//    compiled into the build from the official schema: CamposDoLeiaute.h),
//    each named.
// The signature itself is verified on the same parse; its result is told
// apart (a document whose signature does not verify is the caller's to
// refuse or ask about). The readers then take their values from that very
// element (TLeitor::Restringir).
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoException.h"
#include "platform/xml/CamposDoLeiaute.h"

namespace quarv {

struct TTipoDocumentoRecebido {
    std::string_view Documento;   // "NFe"
    std::string_view Informacoes; // "infNFe"
    std::string_view Protocolo;   // "protNFe"
    std::string_view Chave;       // "chNFe", the key in the protocol
    std::string_view Prefixo;     // "NFe", before the key in the Id
    xml::TLeiaute Leiaute;        // the document element's layout
};

inline constexpr TTipoDocumentoRecebido DocumentoNFe{"NFe", "infNFe", "protNFe", "chNFe", "NFe", xml::TLeiaute::NFe400};
inline constexpr TTipoDocumentoRecebido DocumentoCTe{"CTe", "infCte", "protCTe", "chCTe", "CTe", xml::TLeiaute::CTe400};
inline constexpr TTipoDocumentoRecebido DocumentoCTeOS{"CTeOS", "infCte", "protCTe", "chCTe", "CTe",
                                                       xml::TLeiaute::CTeOS400};
inline constexpr TTipoDocumentoRecebido DocumentoGTVe{"GTVe", "infCte", "protCTe", "chCTe", "CTe",
                                                      xml::TLeiaute::GTVe400};
inline constexpr TTipoDocumentoRecebido DocumentoCTeSimp{"CTeSimp", "infCte", "protCTe", "chCTe", "CTe",
                                                         xml::TLeiaute::CTeSimp400};
inline constexpr TTipoDocumentoRecebido DocumentoMDFe{"MDFe", "infMDFe", "protMDFe", "chMDFe", "MDFe",
                                                      xml::TLeiaute::MDFe300};

struct TDocumentoRecebido {
    std::string Id;               // of the signed element ("NFe3526...")
    std::string Chave;            // its 44 digits
    bool Assinado = false;        // a signature of the document is there
    bool AssinaturaValida = false;
    std::string ErroAssinatura;   // why not
    std::string DigestValue;      // of the document's signature (Base64 without whitespace)
    std::string X509Certificate;  // the signer's certificate (Base64 DER, without whitespace)
    bool TemProtocolo = false;
    std::string ChaveProtocolo;
    std::string DigestProtocolo;  // digVal (Base64 without whitespace)
    std::string StatusProtocolo;  // cStat
    std::string MotivoProtocolo;  // xMotivo
    std::string NumeroProtocolo;  // nProt
    std::string AmbienteProtocolo;  // tpAmb ("1" production, "2" homologation)
};

// A text that is no XML, or holds no document element of the kind asked
// for: a file of another kind, not a document of that kind refused.
class EDocumentoAusente : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

// The checks above on `xml`; raises EREZoDFeException ("Documento fiscal
// recusado: ...") for a text that is refused, EDocumentoAusente for one
// that is no such document.
// Without `verificarAssinatura` the signature is checked for its reference
// alone (a document from the authority's own service, or one a register
// takes as it is); a document with no signature passes only then, every
// other field still held to its layout.
TDocumentoRecebido VerificarDocumentoRecebido(std::string_view xml, const TTipoDocumentoRecebido& tipo,
                                              bool verificarAssinatura = true);

// A fiscal document's event as the distribution delivers it (procEventoNFe,
// procEventoCTe, procEventoMDFe: the event signed by its author, the
// authority's registration of it), held as a document above is: the text,
// one event element with one infEvento and one registration with its own, no
// prefix, the signature of the event naming its infEvento's Id and verified
// on this parse, the fields by the layout of the event's kind (an NF-e's
// cancellation, correction letter or recipient's manifestation, the
// envelope's for another kind; a CT-e's or MDF-e's envelope with each
// kind's detail by its own schema, and the detail the one of the kind the
// event says it is), and the registration of this very event (its key, kind
// and sequence, where it writes them) with a status of an event registered.
// Raises as VerificarDocumentoRecebido; a signature that does not verify
// raises too.
struct TTipoEventoRecebido {
    std::string_view Raiz;        // "procEventoNFe"
    std::string_view Evento;      // "evento"
    std::string_view Registro;    // "retEvento"
    std::string_view Chave;       // "chNFe"
    // The layout the event of that kind (tpEvento) is held to.
    xml::TLeiaute (*Leiaute)(std::string_view tipo);
    // The element the detEvento of that kind holds, where its layout is
    // compiled in ("" none: any, by the envelope alone; an NF-e's kinds are
    // held by their whole layouts).
    std::string_view (*Detalhe)(std::string_view tipo);
    // The registration's statuses of an event registered.
    std::string_view Registrado[3];
};
// The layout an NF-e's event of that kind (tpEvento) is held to.
xml::TLeiaute LeiauteDoEventoNFe(std::string_view tipo);
xml::TLeiaute LeiauteDoEventoCTe(std::string_view tipo);
xml::TLeiaute LeiauteDoEventoMDFe(std::string_view tipo);
std::string_view DetalheDoEventoNFe(std::string_view tipo);
std::string_view DetalheDoEventoCTe(std::string_view tipo);
std::string_view DetalheDoEventoMDFe(std::string_view tipo);
inline constexpr TTipoEventoRecebido EventoNFe{"procEventoNFe", "evento", "retEvento", "chNFe",
                                               &LeiauteDoEventoNFe, &DetalheDoEventoNFe, {"135", "136", "155"}};
inline constexpr TTipoEventoRecebido EventoCTe{"procEventoCTe", "eventoCTe", "retEventoCTe", "chCTe",
                                               &LeiauteDoEventoCTe, &DetalheDoEventoCTe, {"134", "135", "136"}};
inline constexpr TTipoEventoRecebido EventoMDFe{"procEventoMDFe", "eventoMDFe", "retEventoMDFe", "chMDFe",
                                                &LeiauteDoEventoMDFe, &DetalheDoEventoMDFe, {"135", "136", ""}};

struct TEventoRecebido {
    std::string Id;       // of infEvento ("ID110111" + key + sequence)
    std::string Chave;    // chNFe, chCTe, chMDFe
    std::string Tipo;     // tpEvento ("110111")
    std::string StatusRegistro;  // the registration's cStat
};
TEventoRecebido VerificarEventoRecebido(std::string_view xml, const TTipoEventoRecebido& tipo = EventoNFe);

// An access key's form: 44 characters, the issuer's CNPJ in digits or
// capital letters (the alphanumeric CNPJ), the rest in digits.
bool FormaDeChave(std::string_view chave);

// The text-level part alone, for the authorities' answers: a DTD or a
// processing instruction other than the declaration raises.
void VerificarTextoRecebido(std::string_view xml);

}  // namespace quarv
