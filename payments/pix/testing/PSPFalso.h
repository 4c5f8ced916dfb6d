#pragma once
// A fake PSP on the loopback HTTPS server, requiring client certificates of
// the test authority: the token service and "/cob", "/cob/{txid}",
// "/pix/{e2eid}" and its "devolucao" as the central bank's API describes
// them. Tests script the statuses a charge goes through, one-shot answers
// (problems, 401, redirects), gzip answers and delays, and read back every
// body exchanged (to check it against the API description).
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/TestServer.h"

namespace quarv {
class TConfiguracaoPIX;
class TREZoPixCD;
class TREZoPSPCertificate;
class TREZoPSPSicredi;
}  // namespace quarv

namespace quarv::testepix {

// A dynamic BR Code of the fakes, for a location.
std::string CopiaEColaFalso(const std::string& location);
// A JSON answer of the fakes.
net::teste::TRespostaTeste RespostaJSON(int status, const std::string& corpo);

struct TCorpoTrocado {
    std::string Esquema;   // the schema of the API description it must follow
    std::string Json;
};

// How a provider differs from the central bank's description: where its API
// and token service live, how its token is asked for and answered, and the
// deviations of its answers.
struct TPerfilPSPFalso {
    std::string Base = "/api/v2";          // the API's path after the host
    std::vector<std::string> OutrasBases;  // further paths the API answers on
    std::string Token = "/oauth/token";    // the token service's path
    int StatusToken = 200;
    bool ScopeNoToken = true;              // the request must carry "scope" (false: must not)
    bool EcoClientId = false;              // the token answer carries "client_id"
    std::string ClientIdDoToken;           // ... with this value (empty: the client's own)
    int StatusCriacaoPut = 201;            // a charge created by "PUT"
    std::string CampoCopiaECola = "pixCopiaECola";
    enum class TErro { Problema, BBOcorrencia, BBStatusCode } Erro = TErro::Problema;
    bool ExigirCertificado = true;         // mutual TLS
    // The issuer of the server's certificate (null: the tests' authority).
    const xml::teste::TCertificadoTeste* Emissor = nullptr;
};

class TPSPFalso {
public:
    explicit TPSPFalso(TPerfilPSPFalso perfil = {});
    ~TPSPFalso();

    // "https://127.0.0.1:port": the host of the PSP's settings.
    std::string Host() const;
    // The certificate a client presents (issued by the test authority).
    static const xml::teste::TCertificadoTeste& CertificadoCliente();
    // The authority the client trusts for the server's certificate.
    static const std::string& AutoridadePem();

    std::string ClientID = "quarv-cliente";
    std::string ClientSecret = "Segredo-Muito-Secreto-42";
    std::string ChavePIX = "11222333000181";
    int ExpiresIn = 3600;
    // Statuses the next queries of a charge report, in order (the last one
    // stays); empty: the charge keeps its status.
    std::vector<std::string> RoteiroStatus;
    // Statuses the queries of a refund report, in order (the last one stays).
    std::vector<std::string> RoteiroDevolucao = {"DEVOLVIDO"};
    bool SemCopiaECola = false;   // answer charges without "pixCopiaECola"
    // Compress answers here when the client accepts gzip (the loopback
    // server also compresses JSON answers by itself when asked).
    bool Gzip = false;
    bool DevolucaoCom200 = false; // answer a refund request with 200
    // The "motivo" a refund not made carries.
    std::string MotivoNaoRealizado = "Saldo insuficiente na conta para a devolucao";
    // A concluded charge paid twice: a second "pix" of the whole amount,
    // with an end-to-end id of its own (its refunds listed in it).
    bool PagaDuasVezes = false;
    // A concluded charge answered without "pix": its payments are listed
    // only by "GET /pix" with the charge's txid.
    bool PixSoNaLista = false;
    int AtrasoMs = 0;

    // A Sicredi client linked to the component and set up for this fake:
    // test environment, this host, the client certificate, the credentials
    // and the key, trusting the test authority.
    void ConfigurarCliente(TREZoPSPSicredi& psp, TREZoPixCD& cd) const;
    // The same for any client but its host, which the caller sets.
    void ConfigurarCredenciais(TREZoPSPCertificate& psp, TREZoPixCD& cd) const;
    // An account's PIX settings for this fake (Sicredi, code 5).
    void PreencherConfiguracao(TConfiguracaoPIX& c) const;

    // The next answer to an API call (not the token service), used once.
    void Proxima(net::teste::TRespostaTeste resposta);
    // Tokens issued so far stop being accepted (answered 401).
    void RevogarTokens();
    // A token accepted without the token service (a sandbox's fixed token).
    void AceitarToken(const std::string& token);
    const TPerfilPSPFalso& Perfil() const { return perfil_; }

    // The statuses the queries of the charges created from now on report
    // (RoteiroStatus, set while the server runs).
    void DefinirRoteiroStatus(std::vector<std::string> roteiro);
    // Each charge made so far: txid, its status, the end-to-end id of its
    // payment ("" when unpaid), the amount and the refunds asked.
    struct TCobrancaFeita {
        std::string TxId, Status, E2E, Valor;
        int Devolucoes = 0;
    };
    std::vector<TCobrancaFeita> Cobrancas() const;

    int TokensEmitidos() const;
    std::vector<net::teste::TRequisicaoTeste> Recebidas() const { return servidor_->Recebidas(); }
    std::vector<TCorpoTrocado> Corpos() const;
    std::string UltimoTxId() const;

private:
    net::teste::TRespostaTeste Atender(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste Token(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste Json(int status, const std::string& esquema, const std::string& corpo,
                                    const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste Problema(int status, const std::string& titulo, const std::string& detalhe,
                                        const net::teste::TRequisicaoTeste& r);

    struct Cobranca;
    TPerfilPSPFalso perfil_;
    std::unique_ptr<net::teste::TServidorTeste> servidor_;
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Cobranca>> cobrancas_;
    std::map<std::string, std::string> e2eParaTxId_;
    std::deque<net::teste::TRespostaTeste> proximas_;
    std::vector<std::string> tokensValidos_;
    std::vector<TCorpoTrocado> corpos_;
    int tokens_ = 0;
    std::string ultimoTxId_;
};

}  // namespace quarv::testepix
