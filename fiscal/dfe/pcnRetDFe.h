#pragma once
// Answers of the tax authorities' services shared by the document kinds:
// the batch-submission answer (TretEnvDFe), the receipt-query answer
// (TRetConsReciDFe, by document tag: "NFe" reads retConsReciNFe and its
// protNFe) and the taxpayer-register answer (TRetConsCad). Each reader takes
// the text and answers false for an empty or unreadable one.
#include <string>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TInfRec {
public:
    std::string nRec;
    rtl::TDateTime dhRecbto = 0;
    int tMed = 0;
};

class TretEnvDFe {
public:
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    int cStat = 0;
    int cUF = 0;
    std::string verAplic;
    std::string xMotivo;
    TInfRec infRec;
    std::string XmlRetorno;

    bool LerXml();
};

class TProtDFeCollectionItem {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    std::string chDFe;
    rtl::TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    std::string XMLprotDFe;
    int cMsg = 0;
    std::string xMsg;
};
using TProtDFeCollection = TREZoObjectList<TProtDFeCollectionItem>;

class TRetConsReciDFe {
public:
    explicit TRetConsReciDFe(std::string tagGrupoMsg) : FTag(std::move(tagGrupoMsg)) {}

    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    std::string nRec;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    int cMsg = 0;
    std::string xMsg;
    TProtDFeCollection ProtDFe;
    std::string XmlRetorno;

    // The protocols only with cStat 104 (batch processed).
    bool LerXml();

private:
    std::string FTag;
};

class TInfCadCollectionItem {
public:
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    std::string UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    std::string xNome;
    std::string xFant;
    std::string xRegApur;
    int CNAE = 0;
    rtl::TDateTime dIniAtiv = 0;
    rtl::TDateTime dUltSit = 0;
    rtl::TDateTime dBaixa = 0;
    std::string IEUnica;
    std::string IEAtual;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
};
using TInfCadCollection = TREZoObjectList<TInfCadCollectionItem>;

class TRetConsCad {
public:
    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    rtl::TDateTime dhCons = 0;
    int cUF = 0;
    TInfCadCollection InfCad;
    std::string XmlRetorno;

    bool LerXML();
};

}  // namespace quarv
