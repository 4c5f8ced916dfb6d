#pragma once
// The situation query of a CT-e: the request consSitCTe (TConsSitCTe) and the
// reader of its answer retConsSitCTe (TRetConsSitCTe): status, authorisation
// protocol, cancellation of the older layouts and the processed events.
#include <memory>
#include <string>

#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "platform/rtl/DateTime.h"

namespace quarv::cte {

class TConsSitCTe {
public:
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string chCTe;
    std::string Versao;

    std::string GerarXML() const;
};

class TRetCancCTe {
public:
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chCTe;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
};

class TRetEventoCTeCollectionItem {
public:
    TRetEventoCTe RetEventoCTe;
};
using TRetEventoCTeCollection = TREZoObjectList<TRetEventoCTeCollectionItem>;

class TRetConsSitCTe {
public:
    explicit TRetConsSitCTe(std::string versao = "4.00");

    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    rtl::TDateTime dhRecbto = 0;
    std::string chCTe;
    TProcDFe protCTe;
    TRetCancCTe retCancCTe;
    std::string nRec;
    std::string XMLprotCTe;
    TRetEventoCTeCollection procEventoCTe;
    std::string XmlRetorno;

    // False for an empty or unreadable text (what was read stays).
    bool LerXml();
};

}  // namespace quarv::cte
