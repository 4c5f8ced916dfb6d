#pragma once
// Requests and answers every fiscal document's web services share: the
// service-status request and answer, the receipt query request and the
// taxpayer-registry request. The document word names the elements
// ("consStatServ" + "CTe", "consReci" + "MDFe"...).
#include <string>
#include <string_view>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TConsStatServ {
public:
    // The namespace declaration text is written as given (xmlns="...").
    TConsStatServ(std::string versao, bool comUF, std::string palavra, std::string declaracaoNS);
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    std::string GerarXML() const;

private:
    std::string FVersao, FPalavra, FNS;
    bool FComUF;
};

class TRetConsStatServ {
public:
    explicit TRetConsStatServ(std::string palavra) : FPalavra(std::move(palavra)) {}
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    rtl::TDateTime dhRecbto = 0;
    int TMed = 0;
    rtl::TDateTime dhRetorno = 0;
    std::string xObs;
    // False for an empty or unreadable text.
    bool LerXml(std::string_view texto);
    // The status request's log text.
    std::string MsgLog() const;
    // Copies the answer into the fields of the same names of a status request.
    template <class T>
    void CopiarPara(T& d) const {
        d.versao = versao;
        d.tpAmb = tpAmb;
        d.verAplic = verAplic;
        d.cStat = cStat;
        d.xMotivo = xMotivo;
        d.cUF = cUF;
        d.dhRecbto = dhRecbto;
        d.TMed = TMed;
        d.dhRetorno = dhRetorno;
        d.xObs = xObs;
    }

private:
    std::string FPalavra;
};

class TConsReciDFe {
public:
    TConsReciDFe(std::string versao, std::string palavra, std::string declaracaoNS);
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string nRec;
    TGerador Gerador;
    // True when no alert was recorded.
    bool GerarXML();

private:
    std::string FVersao, FPalavra, FNS;
};

// The registry request of the published NF-e schema (also the CT-e's body
// "consultaCadastro"); exactly one of IE, CNPJ, CPF, each value escaped.
class TConsCad {
public:
    std::string UF, IE, CNPJ, CPF, Versao;
    std::string GerarXML() const;
};

// The answer of a number-voiding request as its service keeps it (NF-e and
// CT-e): copied from the answer reader, and the processed file made of the
// signed request and the answer.
class TRetornoInutilizacao {
public:
    std::string ID;            // of the request built
    std::string NomeArquivo;   // of the processed file
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    rtl::TDateTime dhRecbto = 0;
    std::string Protocolo;

protected:
    // The answer's fields emptied; environment and state of the request.
    void LimparRetorno(TpcnTipoAmbiente ambiente, int uf);
    template <class TRet>
    void CopiarRetorno(const TRet& r) {
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        xMotivo = r.xMotivo;
        cUF = r.cUF;
        dhRecbto = r.dhRecbto;
        Protocolo = r.nProt;
    }
    // The processed file: declaration, the root with version and namespace,
    // the signed request and the answer.
    static std::string ProcessadoXml(std::string_view raiz, std::string_view versao, std::string_view ns,
                                     std::string_view pedido, std::string_view resposta);
};

}  // namespace quarv
