#pragma once
// Client of the tax authorities' GTIN query (service ccgConsGTIN, SOAP 1.2
// with the company's certificate): request consGTIN, answer retConsGTIN.
// The certificate and its password stay in memory; neither is logged nor
// written with the request and answer files.
#include <memory>
#include <string>

namespace net {

class THttpClient;

struct TRespostaGTIN {
    int Status = 0;             // cStat
    std::string Motivo;         // xMotivo
    std::string DataHora;       // dhResp as received
    std::string GTIN;
    int TipoGTIN = 0;           // tpGTIN: 8, 12, 13 or 14
    std::string Produto;        // xProd
    std::string NCM;
    std::string CEST;
    std::string Requisicao;     // the XML sent (consGTIN)
    std::string Resposta;       // the XML received (retConsGTIN)
    std::string EnvelopeResposta;   // the SOAP answer as received
};

class TClienteGTIN {
public:
    TClienteGTIN();
    ~TClienteGTIN();
    TClienteGTIN(const TClienteGTIN&) = delete;
    TClienteGTIN& operator=(const TClienteGTIN&) = delete;

    std::string Url = "https://dfe-servico.svrs.rs.gov.br/ws/ccgConsGTIN/ccgConsGTIN.asmx";
    int TimeoutMs = 5000;
    // The company's certificate (PKCS#12) and its password.
    void SetCertificado(std::string Pkcs12, std::string Senha);
    // Authorities trusted besides the system's (PEM), for the client's life.
    void AdicionarAutoridades(const std::string& Pem);
    // Authorities trusted besides the system's and those added: these,
    // replacing those given here before (empty: none).
    void DefinirAutoridades(const std::string& Pem);
    // Raises ENetError when no answer came, ESoapFault for a fault.
    TRespostaGTIN Consultar(const std::string& Gtin);

    // The consGTIN of a code, and the SOAP envelope that carries it.
    static std::string MontarConsulta(const std::string& Gtin);
    static std::string MontarEnvelope(const std::string& Gtin);

private:
    std::unique_ptr<THttpClient> http_;
};

}  // namespace net
