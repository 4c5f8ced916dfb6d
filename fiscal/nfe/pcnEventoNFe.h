#pragma once
// NF-e events: the event data (TInfEvento with its detail), the batch writer
// TEventoNFe (envEvento, each evento ready to be signed) and the readers of
// what comes back (TRetEventoNFe: an authority's answer retEnvEvento, a
// stored procEventoNFe, a bare evento or a sent envEvento).
//
// The writer never raises: a short Id, an invalid key or check digit, a
// missing or oversized field and too many events, items, payments or
// downloaders are alerts of its generator, and the batch is written all the
// same. The readers answer false for a text they cannot read, keeping what
// they read before.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

// Recipient of an EPEC event.
class TDestinatario {
public:
    std::string UF;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string IE;
};

class TitemPedidoCollectionItem {
public:
    int numItem = 0;
    rtl::Currency qtdeItem;
};
using TitemPedidoCollection = TREZoObjectList<TitemPedidoCollectionItem>;

class TautXMLEventoCollectionItem {
public:
    std::string CNPJCPF;
};
using TautXMLEventoCollection = TREZoObjectList<TautXMLEventoCollectionItem>;

class TdetPagEventoCollectionItem {
public:
    TpcnIndicadorPagamento indPag = ipNenhum;
    TpcnFormaPagamento tPag{};
    std::string xPag;
    rtl::Currency vPag;
    rtl::TDateTime dPag = 0;
    std::string CNPJPag;
    std::string UFPag;
    std::string CNPJIF;
    TpcnBandeiraCartao tBand = bcNenhuma;
    std::string cAut;
    std::string CNPJReceb;
    std::string UFReceb;
};
using TdetPagEventoCollection = TREZoObjectList<TdetPagEventoCollectionItem>;

class TDetEvento {
public:
    std::string versao;
    std::string descEvento;
    std::string xCorrecao;
    // Set to "" it keeps the correction letter's conditions of use.
    const std::string& xCondUso() const { return FxCondUso; }
    void SetxCondUso(std::string_view v);
    std::string nProt;
    std::string xJust;
    int cOrgaoAutor = 0;
    TpcnTipoAutor tpAutor{};
    std::string verAplic;
    std::string chNFeRef;
    rtl::TDateTime dhEmi = 0;
    TpcnTipoNFe tpNF{};
    std::string IE;
    TDestinatario dest;
    rtl::Currency vNF;
    rtl::Currency vICMS;
    rtl::Currency vST;
    TitemPedidoCollection itemPedido;
    std::string idPedidoCancelado;
    rtl::TDateTime dhEntrega = 0;
    std::string nDoc;
    std::string xNome;
    double latGPS = 0;
    double longGPS = 0;
    std::string hashComprovante;
    rtl::TDateTime dhHashComprovante = 0;
    std::string nProtEvento;
    TautXMLEventoCollection autXML;
    TAutorizacao tpAutorizacao = taNaoInformar;
    rtl::TDateTime dhTentativaEntrega = 0;
    int nTentativa = 0;
    TtpMotivo tpMotivo{};
    std::string xJustMotivo;
    std::string hashTentativaEntrega;
    rtl::TDateTime dhHashTentativaEntrega = 0;
    std::string UF;
    TdetPagEventoCollection detPag;

private:
    std::string FxCondUso;
};

class TInfEvento {
public:
    std::string id;
    // The first two digits of the key while it is 0.
    int cOrgao() const;
    void SetcOrgao(int v) { FcOrgao = v; }
    TpcnTipoAmbiente tpAmb{};
    std::string CNPJ;
    std::string chNFe;
    rtl::TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    // The description written as descEvento ("" for a type without one).
    std::string DescEvento() const;
    // The six-digit code; "" when the type has none.
    std::string TipoEvento() const;
    // The upper-case description of the printouts ("Não Definido" otherwise).
    static std::string DescricaoTipoEvento(TpcnTpEvento tipo);

private:
    int FcOrgao = 0;
};

class TchNFePendCollectionItem {
public:
    std::string ChavePend;
};
using TchNFePendCollection = TREZoObjectList<TchNFePendCollectionItem>;

// The authority's result for one event.
class TRetInfEvento {
public:
    std::string Id;
    std::string NomeArquivo;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chNFe;
    TpcnTpEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;
    int cOrgaoAutor = 0;
    rtl::TDateTime dhRegEvento = 0;
    std::string nProt;
    TchNFePendCollection chNFePend;
    std::string XML;   // the result's infEvento as text
};

class TRetInfEventoCollectionItem {
public:
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TREZoObjectList<TRetInfEventoCollectionItem>;

class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    std::string XML;
};
using TInfEventoCollection = TREZoObjectList<TInfEventoCollectionItem>;

// Reads an answer, a stored event or a batch (XmlRetorno) into its fields.
class TRetEventoNFe {
public:
    int64_t idLote = 0;
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEventoCollection retEvento;
    std::string XML;
    std::string XmlRetorno;

    // False for an empty or unreadable text; results are appended.
    bool LerXml();
};

class TEventoNFe {
public:
    TGerador Gerador;
    int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao = "1.00";
    std::string XmlEnvio;

    // Writes the batch into XmlEnvio (no line breaks); always true, the
    // problems are Gerador's alerts.
    bool GerarXml();
    // Appends one entry read from a stored event (file or text); the result
    // of the reading (the entry is appended also when it fails).
    bool LerXML(const std::string& caminhoArquivo);
    bool LerXMLFromString(const std::string& texto);

private:
    void GerarEvento(TInfEventoCollectionItem& e);
    void GerarDetEvento(const TInfEvento& ev);
    void GerarDestEPEC(const TInfEvento& ev, bool completo);
    void GerarCampoAutor(std::string_view idCNPJ, std::string_view idCPF, const std::string& doc);
    std::string DataHora(rtl::TDateTime d, int cUF) const;
};

}  // namespace quarv
