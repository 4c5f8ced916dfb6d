#pragma once
// TProcNFe: the authorisation protocol of an NF-e (the protNFe data, the
// model's procNFe group) and the builder of the authorised-note file
// (nfeProc): the signed NFe followed by its protNFe. The protocol is given as
// text (XML_prot), or built from the fields, from a saved receipt answer or
// from a saved protocol-query answer. Problems are alerts of the generator,
// never exceptions.
#include <memory>
#include <string>

#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TGerador;

class TProcNFe {
public:
    TProcNFe();
    ~TProcNFe();
    TProcNFe(const TProcNFe& o);
    TProcNFe& operator=(const TProcNFe& o);

    // Receives the output and the alerts; its options (indentation, time
    // zone) are the caller's to set.
    TGerador& Gerador();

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

    // Copies every field but the generator.
    void Assign(const TProcNFe& o);
    // Writes the nfeProc into Gerador().ArquivoFormatoXML(); true when no
    // alert was recorded.
    bool GerarXML();

private:
    std::unique_ptr<TGerador> FGerador;
};

}  // namespace quarv
