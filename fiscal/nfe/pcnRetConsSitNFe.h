#pragma once
// NF-e service messages: the protocol-query answer (TRetConsSitNFe, with the
// protocol, the cancellation and the events it carries), the NFC-e CSC
// administration request and answer, and the number-range voiding request
// (TinutNFe, signed as infInut inside inutNFe) with its answer.
#include <memory>
#include <string>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnEventoNFe.h"

namespace quarv {

class TRetCancNFe {
public:
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    rtl::TDateTime dhRecbto = 0;
    int cStat = 0;
    int cUF = 0;
    std::string chNFE;
    std::string verAplic;
    std::string nProt;
    std::string xMotivo;
};

class TRetEventoNFeCollectionItem {
public:
    TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = TREZoObjectList<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe {
public:
    explicit TRetConsSitNFe(std::string versao = "4.00");

    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    rtl::TDateTime dhRecbto = 0;
    std::string chNFe;
    std::string nRec;
    TProcDFe protNFe;
    std::string XMLprotNFe;
    TRetCancNFe retCancNFe;
    std::unique_ptr<TRetEventoNFeCollection> procEventoNFe = std::make_unique<TRetEventoNFeCollection>();
    std::string XmlRetorno;

    bool LerXml();
};

class TAdmCSCNFCe {
public:
    std::string Versao = "1.00";
    TpcnTipoAmbiente tpAmb{};
    TpcnIndOperacao indOP{};
    std::string raizCNPJ;
    int idCsc = 0;
    std::string codigoCsc;

    std::string GerarXML() const;
};

class TRetdadosCscCollectionItem {
public:
    std::string idCsc;
    std::string codigoCsc;
};
using TRetdadosCscCollection = TREZoObjectList<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe {
public:
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    TpcnIndOperacao indOP{};
    int cStat = 0;
    std::string xMotivo;
    TRetdadosCscCollection dadosCsc;
    std::string XmlRetorno;

    bool LerXml();
};

class TRetInutNFe {
public:
    std::string versao;
    std::string Id;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string xJust;
    int cUF = 0;
    int ano = 0;
    std::string CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
    std::string XmlRetorno;

    bool LerXml();
};

class TinutNFe {
public:
    TpcnTipoAmbiente tpAmb{};
    int cUF = 0;
    int ano = 0;
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    std::string xJust;
    std::string ID;
    std::string Versao = "4.00";
    TRetInutNFe RetInutNFe;
    TSignature signature;

    // The request (one line); sets ID and reduces ano to two digits. With a
    // signature (URI set) it goes in as inutNFe's last child.
    std::string GerarXML();
};

}  // namespace quarv
