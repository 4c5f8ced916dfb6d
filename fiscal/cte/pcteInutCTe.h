#pragma once
// Voiding a range of CT-e numbers (layouts below 4.00): the request inutCTe
// (TinutCTe) and the reader of its answer retInutCTe (TRetInutCTe).
#include <string>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnSignature.h"
#include "platform/rtl/DateTime.h"

namespace quarv::cte {

class TRetInutCTe {
public:
    std::string XmlRetorno;   // the text read by LerXml

    std::string versao;
    std::string Id;   // of the request inside a processed file
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string xJust;
    int cUF = 0;
    // Read with status 102 only.
    int ano = 0;
    std::string CNPJ;
    int Modelo = 0, Serie = 0, nCTIni = 0, nCTFin = 0;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;

    // False when the text holds neither retInutCTe nor infInut, or is unreadable.
    bool LerXml();
};

class TinutCTe {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    int ano = 0;   // two digits; a four-digit year is reduced
    std::string CNPJ;
    int modelo = 57;
    int serie = 0;
    int nCTIni = 0, nCTFin = 0;
    std::string xJust;
    std::string Versao;
    TSignature signature;   // written when its URI is set
    TRetInutCTe RetInutCTe;

    // "ID" + state (2) + CNPJ digits + model (2) + series (3) + first and
    // last number (9 each), set by GerarXML.
    const std::string& IDInutilizacao() const { return FID; }
    // The request into Gerador (replacing what was there); true when no
    // alert was recorded (the text is written anyway).
    bool GerarXML();

private:
    std::string FID;
};

}  // namespace quarv::cte
