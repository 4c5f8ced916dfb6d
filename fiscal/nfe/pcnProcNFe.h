#pragma once
// TProcNFe: the authorisation protocol of an NF-e (the protNFe data) and the
// inputs of the authorised-note file (nfeProc).
#include <string>

#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TProcNFe {
public:
    std::string PathNFe;
    std::string PathRetConsReciNFe;
    std::string PathRetConsSitNFe;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    std::string chNFe;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    std::string Versao;
    int cMsg = 0;
    std::string xMsg;
    std::string XML_NFe;
    std::string XML_prot;
};

}  // namespace quarv
