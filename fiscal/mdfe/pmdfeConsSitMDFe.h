#pragma once
// The two MDF-e queries' messages: the situation of one manifest
// (TConsSitMDFe, its answer TRetConsSitMDFe with the protocol and the
// processed events, also the reader of a synchronous sending's answer) and
// the manifests of a taxpayer not yet closed (TConsMDFeNaoEnc, its answer
// TRetConsMDFeNaoEnc).
#include <memory>
#include <string>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "platform/rtl/DateTime.h"

namespace quarv::mdfe {

class TConsSitMDFe {
public:
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string chMDFe;
    std::string versao = "3.00";
    std::string GerarXML() const;
};

class TConsMDFeNaoEnc {
public:
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string CNPJCPF;
    std::string versao = "3.00";
    std::string GerarXML() const;
};

class TProcInfraSA {
public:
    std::string nProtDTe;
    rtl::TDateTime dhProt = 0;
};

class TRetEventoMDFeCollectionItem {
public:
    TRetEventoMDFe RetEventoMDFe;
};
using TRetEventoMDFeCollection = TREZoObjectList<TRetEventoMDFeCollectionItem>;

class TRetConsSitMDFe {
public:
    explicit TRetConsSitMDFe(std::string versaoProt = "3.00");

    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chMDFe;
    std::unique_ptr<TProcDFe> protMDFe;
    std::unique_ptr<TRetEventoMDFeCollection> procEventoMDFe;
    std::string XMLprotMDFe;
    TProcInfraSA procInfraSA;
    std::string XmlRetorno;

    // False for an empty or unreadable text.
    bool LerXml();
};

class TRetInfMDFeCollectionItem {
public:
    std::string chMDFe, nProt;
};
using TRetInfMDFeCollection = TREZoObjectList<TRetInfMDFeCollectionItem>;

class TRetConsMDFeNaoEnc {
public:
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::unique_ptr<TRetInfMDFeCollection> InfMDFe = std::make_unique<TRetInfMDFeCollection>();
    std::string XmlRetorno;

    bool LerXml();
};

// A new processed-document builder of the MDF-e ("mdfeProc").
std::unique_ptr<TProcDFe> NovoProcMDFe(const std::string& versao);

}  // namespace quarv::mdfe
