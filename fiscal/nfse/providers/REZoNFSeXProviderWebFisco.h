#pragma once
// The WebFisco layout and the services that run the same software on hosts
// of their own (Sam, PriMax, FGMaiss, Facundo): one flat "EnvNfe" document
// per RPS (no namespace, no signature), queries by RPS and by number and a
// cancellation, all over SOAP 1.1 in RPC style (every argument typed
// "xsd:string"); every answer tells its outcome in "okk".
//
// The SOAP action of each call is the service's base address followed by the
// script and the operation ("wsnfeenvia.php/EnvNfe", ...). The base address
// is the provider section's "UrlBase" key of the city table; without it, the
// scheme and host of the call's own address followed by "/issqn/wservice/".
// PriMax takes the city's SoapAction of the environment first.
#include <string>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_WebFisco : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_WebFisco"; }
    bool GerarXml() override;
};

class TNFSeR_WebFisco : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_WebFisco"; }
    bool LerXml() override;

private:
    void LerNFSe(const xml::TXmlNode& raiz);
    void LerRps(const xml::TXmlNode& raiz);
};

class TREZoNFSeXWebserviceWebFisco : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    // The base address of the service, ending in "/".
    virtual std::string GetUrlBase();

protected:
    bool MontarChamada(TServicoNFSe servico, const std::string& cabecalho, const std::string& mensagem,
                       TChamadaSoap& chamada) override;
    // The provider section's "UrlBase", else the call's scheme and host
    // (with portaHttps for an https address that names no port) followed by
    // "/issqn/wservice/".
    std::string UrlBasePadrao(std::string_view portaHttps = {}) const;
};

class TREZoNFSeProviderWebFisco : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override;
    QUARV_CRIADORES_MEMBRO(TNFSeW_WebFisco, TNFSeR_WebFisco, TREZoNFSeXWebserviceWebFisco)

    std::string PrepararRpsLote(std::string_view xml) override { return std::string(xml); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override { r.ArquivoEnvio = p.Xml; }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                           std::string_view elementoMensagem, std::string_view elementoLista) override;

private:
    // The credential checks shared by the queries and the cancellation;
    // true when they all pass.
    bool ConferirCredenciais(TNFSeWebserviceResponse& r);
    // "<raiz>" + usuario, pass, prf, usr + ctr, tipo + resto + "</raiz>".
    std::string Pedido(std::string_view raiz, std::string_view ctr, std::string_view tipo,
                       const std::string& resto = {});
    // Steps shared by both queries: the answer's fields and the note.
    void LerConsulta(TNFSeWebserviceResponse& r, std::string& numeroRps, std::string& codigoVerificacao);
};

// The members: the same layout and logic, another base address.
#define QUARV_MEMBRO_WEBFISCO(N)                                                                  \
    class TNFSeW_##N : public TNFSeW_WebFisco {                                                   \
    public:                                                                                       \
        using TNFSeW_WebFisco::TNFSeW_WebFisco;                                                   \
        std::string NomeClasse() const override { return "TNFSeW_" #N; }                        \
    };                                                                                            \
    class TNFSeR_##N : public TNFSeR_WebFisco {                                                   \
    public:                                                                                       \
        using TNFSeR_WebFisco::TNFSeR_WebFisco;                                                   \
        std::string NomeClasse() const override { return "TNFSeR_" #N; }                         \
    };                                                                                            \
    class TREZoNFSeXWebservice##N : public TREZoNFSeXWebserviceWebFisco {                         \
    public:                                                                                       \
        using TREZoNFSeXWebserviceWebFisco::TREZoNFSeXWebserviceWebFisco;                         \
        std::string GetUrlBase() override;                                                        \
    };                                                                                            \
    class TREZoNFSeProvider##N : public TREZoNFSeProviderWebFisco {                               \
    public:                                                                                       \
        using TREZoNFSeProviderWebFisco::TREZoNFSeProviderWebFisco;                               \
        QUARV_CRIADORES_MEMBRO(TNFSeW_##N, TNFSeR_##N, TREZoNFSeXWebservice##N)                   \
    };
QUARV_MEMBRO_WEBFISCO(Sam)
QUARV_MEMBRO_WEBFISCO(PriMax)
QUARV_MEMBRO_WEBFISCO(FGMaiss)
QUARV_MEMBRO_WEBFISCO(Facundo)
#undef QUARV_MEMBRO_WEBFISCO

}  // namespace quarv::nfse
