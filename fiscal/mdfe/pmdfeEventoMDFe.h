#pragma once
// The MDF-e events: the event data (TInfEvento with its detail), the writer
// of the eventoMDFe message of one event (TEventoMDFe) and the reader of the
// authority's answers, processed events and stored events (TRetEventoMDFe).
// Groups written: cancellation, closing, driver inclusion, DF-e inclusion,
// payment of the operation, service confirmation and payment change.
#include <cstdint>
#include <string>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/mdfe/REZoMDFeClasses.h"
#include "platform/rtl/DateTime.h"

namespace quarv::mdfe {

class TInfDocEventoCollectionItem {
public:
    int cMunDescarga = 0;
    std::string xMunDescarga;
    std::string chNFe;
};
using TInfDocEventoCollection = TREZoObjectList<TInfDocEventoCollectionItem>;

class TInfViagens {
public:
    int qtdViagens = 0;
    int nroViagem = 0;
};

class TDetEvento {
public:
    std::string descEvento;
    std::string nProt;
    rtl::TDateTime dtEnc = 0;
    int cUF = 0;
    int cMun = 0;
    std::string xJust;
    std::string xNome, CPF;
    int cMunCarrega = 0;
    std::string xMunCarrega;
    TInfDocEventoCollection infDoc;
    TInfViagens infViagens;
    TinfPagCollection infPag;
    TIndicadorSimNao indEncPorTerceiro = isnNao;
};

class TInfEvento {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string CNPJ;
    // The stored code, or the key's state when it is 0.
    int cOrgao() const;
    void SetcOrgao(int v) { FcOrgao = v; }
    std::string chMDFe;
    rtl::TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    std::string TipoEvento() const;
    std::string DescEvento() const;
    static std::string DescricaoTipoEvento(TpcnTpEvento tipo);

private:
    int FcOrgao = 0;
};

class TRetInfEvento {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chMDFe;
    TpcnTpEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest, emailDest;
    rtl::TDateTime dhRegEvento = 0;
    std::string nProt;
    std::string XML;
    std::string NomeArquivo;
};

class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    std::string XML;
};
using TInfEventoCollection = TREZoObjectList<TInfEventoCollectionItem>;

class TRetInfEventoCollectionItem {
public:
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TREZoObjectList<TRetInfEventoCollectionItem>;

// Reads an answer (retEventoMDFe), a processed event (procEventoMDFe) or a
// stored event (eventoMDFe or evento) by the local names of its elements.
class TRetEventoMDFe {
public:
    int64_t idLote = 0;
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cOrgao = 0;
    std::string xMotivo;
    TRetInfEventoCollection retEvento;
    TInfEvento InfEvento;
    TSignature signature;
    std::string XmlRetorno;

    // False for an empty or unreadable text (what was read stays).
    bool LerXml();
};

class TEventoMDFe {
public:
    TGerador Gerador;
    int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao = "3.00";
    std::string XmlEnvio;

    // Writes the first event as eventoMDFe into XmlEnvio (no line breaks);
    // the problems are Gerador's alerts.
    bool GerarXml();
    bool LerXML(const std::string& arquivo);
    // Appends the event read from a stored text (also when reading fails).
    bool LerXMLFromString(const std::string& texto);

private:
    void GerarDetEvento(const TInfEvento& ev);
    void GerarInfPag(const TinfPagCollectionItem& p);
    void AlertaMaximo(int quantidade, std::string_view tag);
};

// Copies one payment item whole (its lists included; the instalments only
// for a payment by instalments).
void CopiarInfPag(const TinfPagCollectionItem& de, TinfPagCollectionItem& para);

}  // namespace quarv::mdfe
