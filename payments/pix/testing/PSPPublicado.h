#pragma once
// A second fake PSP, written from the central bank's published API alone
// (cob, pix and devolucao as its description shows them): OAuth2 client
// credentials with "expires_in" and a 401 problem on a token past it,
// charges created by "POST /cob" and ended by "PATCH /cob/{txid}", payments
// listed in "pix[]" with their "devolucoes[]", refunds by
// "PUT /pix/{e2eid}/devolucao/{id}" going EM_PROCESSAMENTO then DEVOLVIDO or
// NAO_REALIZADO. Its answers are made here by hand, as text, sharing nothing
// with the client's reader; the test pays its charges (once, twice, after
// the window) and scripts the refunds' outcomes.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/TestServer.h"

namespace quarv {
class TConfiguracaoPIX;
}

namespace quarv::testepix {

class TPSPPublicado {
public:
    TPSPPublicado();
    ~TPSPPublicado();

    // "https://127.0.0.1:port", the host an account's settings name.
    std::string Host() const;
    // The account's PIX settings for this PSP (the central bank's layout
    // under Sicredi's paths: "/oauth/token" and "/api/v2").
    void PreencherConfiguracao(TConfiguracaoPIX& c) const;

    // The token's life the token service announces ("expires_in").
    int ExpiraEm = 3600;
    // The outcome of each refund asked from now on, in order of the
    // queries that follow its request (the last one stays): a refund starts
    // EM_PROCESSAMENTO.
    std::vector<std::string> DesfechoDevolucao = {"DEVOLVIDO"};
    std::string MotivoNaoRealizado = "Conta do pagador encerrada";
    // "GET /cob/{txid}" of a concluded charge leaves "pix" out (the payments
    // listed only by "GET /pix?txid=").
    bool OmitirPix = false;
    // The payments of "pix[]" listed newest first.
    bool MaisNovoPrimeiro = false;
    // The order of "pix[]" flips at each query of the charge (the API sets
    // none).
    bool OrdemAlternada = false;
    // The next refund request is made and then its answer lost (the
    // connection dropped after the PSP acted).
    bool PerderRespostaDevolucao = false;
    // Payments listed without their "devolucoes" (optional in the API):
    // each refund is known only by its own query
    // ("GET /pix/{e2eid}/devolucao/{id}").
    bool OmitirDevolucoes = false;
    // The next queries of a charge ("GET /cob/{txid}") answered with a
    // status of success whose body is the API's problem document.
    int ProblemasEmSucesso = 0;
    static constexpr const char* TituloProblemaEmSucesso = "Serviço indisponível";
    static constexpr const char* DetalheProblemaEmSucesso = "A consulta de cobranças está em manutenção.";

    // The customer pays the charge (its amount when valor is empty): the
    // charge concludes and the payment is listed.
    std::string Pagar(const std::string& txid, const std::string& valor = {});
    // The refunds still in processing (or in a status of this PSP's own)
    // end so at their next query.
    void DecidirDevolucoes(const std::string& status);
    // Every token issued stops being accepted (401), as on its expiry.
    void ExpirarTokens();

    std::string UltimoTxId() const;
    int Cobrancas() const;
    int TokensEmitidos() const;
    // Refund requests that created a refund, as "e2eid/id valor".
    std::vector<std::string> DevolucoesCriadas() const;
    // Refunds returned (DEVOLVIDO) of the payments of a charge, in cents.
    long DevolvidoCentavos(const std::string& txid) const;
    std::vector<net::teste::TRequisicaoTeste> Recebidas() const { return servidor_->Recebidas(); }

    struct TDevolucao {
        std::string Id, RtrId, Status, Solicitacao, Liquidacao, Motivo;
        long Centavos = 0;
        std::vector<std::string> Roteiro;
        size_t Passo = 0;
    };
    struct TPagamento {
        std::string E2E, Horario, TxId;
        long Centavos = 0;
        std::vector<TDevolucao> Devolucoes;
    };
    struct TCobranca {
        std::string TxId, Criacao, Status = "ATIVA", Chave, Loc;
        long Centavos = 0;
        int Expiracao = 3600, Revisao = 0;
        std::vector<TPagamento> Pix;
    };

private:
    net::teste::TRespostaTeste Atender(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste Token(const net::teste::TRequisicaoTeste& r);
    std::string CobrancaJSON(const TCobranca& c, bool comPix) const;
    std::string PixJSON(const TPagamento& p) const;
    std::string DevolucaoJSON(const TDevolucao& d) const;
    void Avancar(TPagamento& p);
    TPagamento* PagamentoPorE2E(const std::string& e2e);

    std::unique_ptr<net::teste::TServidorTeste> servidor_;
    mutable std::mutex mutex_;
    std::vector<TCobranca> cobrancas_;
    std::vector<std::string> tokens_;
    std::vector<std::string> criadas_;
    int emitidos_ = 0, sequencia_ = 0;
    mutable bool invertida_ = false;
};

}  // namespace quarv::testepix
