#pragma once
// The CT-e events: the event data (TInfEvento with its detail), the writer of
// the eventoCTe message of one event (TEventoCTe) and the reader of the
// authority's answers, processed events and stored events (TRetEventoCTe).
// Groups written: correction letter, cancellation, EPEC, multimodal
// registration, service disagreement and its cancellation, GTV information,
// delivery proof, failed delivery and their cancellations.
#include <cstdint>
#include <string>
#include <vector>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnSignature.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::cte {

class TInfCorrecaoCollectionItem {
public:
    std::string grupoAlterado, campoAlterado, valorAlterado;
    int nroItemAlterado = 0;
};
using TInfCorrecaoCollection = TREZoObjectList<TInfCorrecaoCollectionItem>;

class TInfRemDest {
public:
    std::string CNPJCPF, IE, UF, xNome;
};

class TInfEspecieCollectionItem {
public:
    TTipoEspecieCTe tpEspecie{};
    rtl::Currency vEspecie;
};
using TInfEspecieCollection = TREZoObjectList<TInfEspecieCollectionItem>;

class TInfGTVCollectionItem {
public:
    std::string nDoc, id, serie, subserie;
    rtl::TDateTime dEmi = 0;
    int nDV = 0;
    rtl::Currency qCarga;
    TInfEspecieCollection infEspecie;
    TInfRemDest rem, dest;
    std::string placa, UF, RNTRC;
};
using TInfGTVCollection = TREZoObjectList<TInfGTVCollectionItem>;

class TInfEntregaCollectionItem {
public:
    std::string chNFe;
};
using TInfEntregaCollection = TREZoObjectList<TInfEntregaCollectionItem>;

// The MDF-e an authority's event names (the CT-e's authorised MDF-e).
class TMDFeDoEvento {
public:
    std::string chMDFe;
    TpcteModal modal{};
    rtl::TDateTime dhEmi = 0;
    std::string nProt;
    rtl::TDateTime dhRecbto = 0;
};

class TDetEvento {
public:
    std::string descEvento;
    std::string nProt;
    std::string xJust;
    std::string xOBS;
    rtl::Currency vICMS, vICMSST, vTPrest, vCarga;
    TTomadorCTe toma{};
    std::string UF, CNPJCPF, IE;
    TpcteModal modal{};
    std::string UFIni, UFFim;
    TTipoCTe tpCTe{};
    rtl::TDateTime dhEmi = 0;
    std::string xRegistro, nDoc;
    TInfCorrecaoCollection infCorrecao;
    // Any assignment stores the fixed conditions of use of the correction letter.
    const std::string& xCondUso() const { return FxCondUso; }
    void SetxCondUso(std::string_view);
    TInfGTVCollection infGTV;
    rtl::TDateTime dhEntrega = 0;
    std::string xNome;
    double latitude = 0, longitude = 0;
    std::string hashEntrega;
    rtl::TDateTime dhHashEntrega = 0;
    TInfEntregaCollection infEntrega;
    std::string nProtCE;
    rtl::TDateTime dhTentativaEntrega = 0;
    int nTentativa = 0;
    TMotivoInsucessoCTe tpMotivo{};
    std::string xJustMotivo, hashTentativaEntrega;
    rtl::TDateTime dhHashTentativaEntrega = 0;
    std::string nProtIE;
    // The authority's own events (read only): the MDF-e, the issuer, and a
    // pass by a fiscal post.
    TMDFeDoEvento MDFe;
    TInfRemDest emit;
    int cUFTransito = 0, cUnidFiscal = 0;
    std::string xUnidFiscal;
    rtl::TDateTime dhPass = 0;
    std::string CPFFunc, xFunc, tpTransm, tpSentido, placa, chMDFe, SegCodBarras;

private:
    std::string FxCondUso;
};

class TInfEvento {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string CNPJ;
    // The stored code, or the key's state when it is 0.
    int cOrgao() const;
    void SetcOrgao(int v) { FcOrgao = v; }
    std::string chCTe;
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
    std::string chCTe;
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

// Reads an answer (retEventoCTe), a processed event (procEventoCTe) or a
// stored event (eventoCTe) by the local names of its elements.
class TRetEventoCTe {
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

    // False for an empty or unreadable text (what was read stays).
    bool LerXml();
};

class TEventoCTe {
public:
    TGerador Gerador;
    int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao = "4.00";
    std::string XmlEnvio;

    // Writes the first event as eventoCTe into XmlEnvio (no line breaks);
    // the problems are Gerador's alerts.
    bool GerarXml();
    // Appends the event read from a stored text (also when reading fails).
    bool LerXMLFromString(const std::string& texto);

private:
    void GerarDetEvento(const TInfEvento& ev);
    void GerarCNPJCPF(std::string_view idCNPJ, std::string_view idCPF, const std::string& doc);
    void GerarIE(std::string_view id, const std::string& IE, const std::string& UF);
    void GerarInfEntrega(const TInfEntregaCollection& lista, std::string_view id);
    std::string DataHora(rtl::TDateTime d, std::string_view uf) const;
    TVersaoCTe FVersao = ve400;
};

}  // namespace quarv::cte
