#pragma once
// TREZoNFSeProviderPadraoNacional: the provider of the national NFS-e
// standard. Instead of SOAP messages it chooses, per operation, an HTTP
// method and a path below the operation's base address:
//
//   emission              POST /nfse                 {"dpsXmlGZipB64": packed DPS}
//   NFS-e by DPS key      GET  /dps/<key>
//   NFS-e by NFS-e key    GET  /nfse/<key>  (or /danfse/<key> for the PDF)
//   event                 POST /nfse/<key>/eventos   {"pedidoRegistroEventoXmlGZipB64": ...}
//   event query           GET  /nfse/<key>/eventos[/<code>[/<seq>]]
//   distribution          GET  /NFSe/<key>/Eventos or /DFe/<NSU>  (distribution base)
//   municipal parameters  GET  /parametros_municipais/<city>/...
//
// "Packed" is: line breaks removed, gzip, Base64. The answers are JSON; their
// member names are compared without regard to case. Every other operation
// of the framework keeps the own-layout base's reaction.
#include <string>

#include "fiscal/nfse/REZoNFSeXProviderProprio.h"

namespace json {
class TJSONObject;
}

namespace quarv::nfse {

class TREZoNFSeProviderPadraoNacional : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // Live from an operation's building step to the creation of its
    // transport.
    std::string Caminho;
    std::string Metodo;
    std::string ChaveEvento;
    // 1 all events of a key, 2 events of one type, 3 one event.
    int TipoConsultaEvento = 0;

    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override;
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override;
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override;
    void ValidarSchema(TNFSeWebserviceResponse& resposta, TServicoNFSe servico) override;

    void MontarPedidoEmite(TNFSeEmiteResponse& r) override;
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void MontarPedidoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
    void LerRespostaEnviarEvento(TNFSeEnviarEventoResponse& r) override;
    void MontarPedidoConsultarEvento(TNFSeConsultarEventoResponse& r) override;
    void LerRespostaConsultarEvento(TNFSeConsultarEventoResponse& r) override;
    void MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& r) override;
    void LerRespostaConsultarDFe(TNFSeConsultarDFeResponse& r) override;
    void MontarPedidoConsultarParam(TNFSeConsultarParamResponse& r) override;
    void LerRespostaConsultarParam(TNFSeConsultarParamResponse& r) override;
    void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;

    std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override;
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
    std::string RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) override;

    // Line breaks removed, gzip, Base64.
    static std::string Empacotar(std::string_view texto);
    // Base64 decoded and inflated (gzip or zlib).
    static std::string Desempacotar(std::string_view texto);

private:
    // The service's messages of the answer into the errors ("Erros" under
    // the name given, then "erro") and the alerts ("Alertas").
    void LerMensagensRetorno(const json::TJSONObject& o, TNFSeWebserviceResponse& r, std::string_view nomeErros);
    // The shared frame of the answer readers: "X201" for an empty answer,
    // the parse, the messages, the success flag and the processing
    // date-time, then ler; "X999" for anything that cannot be read.
    template <class F>
    void LerJson(TNFSeWebserviceResponse& r, F&& ler);
    // An NFS-e returned by the service loaded into its note: of the key
    // given (unless empty), and at an emission of the DPS sent (its number,
    // series and issuer), else refused ("X213") and nothing kept; the
    // number and processing instant into the response.
    void CarregarNFSe(const std::string& xml, TNFSeWebserviceResponse& r, const std::string& chave, bool emissao);
    // A registered-event document into the response (and its file).
    void LerDocumentoEvento(const std::string& xml, TNFSeWebserviceResponse& r, bool salvar = true);
};

}  // namespace quarv::nfse
