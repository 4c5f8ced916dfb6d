#pragma once
// Itaú's boleto API version 2: boletos registered (through the PIX
// reconciliation service when the beneficiary's PIX indicator is set, giving
// a boleto with a QR code), changed field by field, written off and queried
// one by one or as a paged list, with a client-credentials token and the
// client certificate.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos; the defaults are the hosts of
// Itaú's developer portal ("devportal.itau.com.br"): the cash-management,
// PIX and query hosts of production, the sandbox, and the token services.
inline constexpr const char* kItauApiProducao = "Itau.API.Producao";
inline constexpr const char* kItauPixProducao = "Itau.PIX.Producao";
inline constexpr const char* kItauConsultaProducao = "Itau.Consulta.Producao";
inline constexpr const char* kItauSandbox = "Itau.Sandbox";
inline constexpr const char* kItauTokenProducao = "Itau.Token.Producao";
inline constexpr const char* kItauTokenSandbox = "Itau.Token.Sandbox";

class TBoletoW_Itau_API : public TBoletoWSREST {
public:
    explicit TBoletoW_Itau_API(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Itau_API"; }

    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;

    // Agência (4), conta (7) and its digit (1), each cut or zero-padded.
    std::string IdBeneficiario() const;
    // The beneficiary's identifier, the carteira and the nosso número.
    std::string IdTitulo() const;

private:
    void verificarBeneficiario() const;
    std::string registro();
    std::string alteracao() const;
    std::string base(const char* chaveProducao, const char* padraoProducao, const char* caminhoProducao,
                     const char* caminhoSandbox) const;
};

class TRetornoEnvio_Itau_API : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Itau_API"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

// The situation code of a title's situation text ("01" open ... "99" other).
std::string SituacaoItau(const std::string& texto);

void RegistrarItauAPI();

}  // namespace quarv::boleto
