#pragma once
// Bradesco's API for hybrid boletos (boleto with PIX): a token of the
// JWT-bearer grant signed with the beneficiary's key, and every request
// signed with the same key ("X-Brad-Signature").
#include <cstdint>
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos; defaults from Bradesco's developer
// portal ("developers.bradesco.com.br").
inline constexpr const char* kBradescoApiProducao = "Bradesco.API.Producao";
inline constexpr const char* kBradescoApiSandbox = "Bradesco.API.Sandbox";

class TBoletoW_Bradesco : public TBoletoWSREST {
public:
    explicit TBoletoW_Bradesco(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Bradesco"; }

    std::string GerarRemessa() override;
    bool Enviar() override;
    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;

    // The text the request signature covers (method, path, body, token,
    // nonce, timestamp, "SHA256", joined by line feeds).
    std::string TextoCanonico() const { return canonico_; }
    // The claims of the last token request.
    std::string Claims() const { return claims_; }

    int64_t TimestampUnix = 0;

private:
    std::string host() const;
    std::string registro();
    std::string alteracao();
    std::string baixaOuConsulta(bool consulta) const;
    std::string canonico_, claims_;
};

class TRetornoEnvio_Bradesco : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Bradesco"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

// Bradesco's species code of a document species.
int EspecieBradesco(const std::string& especie);

void RegistrarBradesco();

}  // namespace quarv::boleto
