#pragma once
// A fake tax authority for the NF-e tests: an HTTPS server on 127.0.0.1 that
// requires a client certificate of the test authority, checks the SOAP 1.2
// action and the body's namespace of each service, validates each request
// against its official schema, verifies the notes' signatures, applies the
// receipt rules an authority checks on the note alone (those of the offline
// check, FalhasRegrasNegocioNFe: the times against its clock, the totals,
// the payments ...) and answers like an authoriser (each answer valid
// against its published schema; its clock written at -03:00, Brasília's). A
// test can put scripted answers or misbehaviours in front of the default
// ones. Every problem the fake finds in a request, or in its own answers, is
// kept in Erros(): a note or event the rules reject too, unless the test
// said it sends one (EsperarRejeicao).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/testing/TestServer.h"

namespace quarv::teste {

class TAutoridadeFalsa {
public:
    // What a scripted step does with one request of a service.
    enum class TFalha { Nenhuma, Rejeitar656, Demorar, Http500, NaoXml, Truncada, OutroPrefixo, DigValErrado,
                        DigValErradoNoPrimeiro /* only the answer's first protocol */,
                        RelogioAdiantado /* dhRecbto an hour ahead */,
                        FecharConexao /* the request processed, the connection closed without an answer */,
                        CortarResposta /* the request processed, the connection closed halfway through the
                                          answer (its own or the step's Resposta) */ };

    struct TPasso {
        std::string Servico;   // "NFeAutorizacao4", "NFeRetAutorizacao4", ...; "" any
        TFalha Falha = TFalha::Nenhuma;
        int cStat = 0;         // an answer code in place of the default (e.g. 539, 103, 105; 613 to a query)
        int AtrasoMs = 0;      // with Demorar
        bool Processar = true; // with Demorar: the request is processed before the answer is lost
        // The whole body answered in place of the fake's own (the request still
        // processed, its notes authorised), written by the test from the
        // request's message.
        std::function<std::string(const std::string& mensagem)> Resposta = nullptr;
    };

    explicit TAutoridadeFalsa(std::string pastaSchemas);
    ~TAutoridadeFalsa();

    // The services INI text pointing every section of the table at this
    // server (model, state or authority, environment).
    std::string IniServicos() const;
    std::string Url(const std::string& servico) const;

    // The next `vezes` connections dropped in their handshake, before any
    // request is sent on them.
    void FecharAntesDoPedido(int vezes);
    // Scripted steps, consumed in order by the requests they match.
    void Roteiro(TPasso passo);
    // Every answer of the service is held that long once its request was
    // processed (the note authorised, its answer not yet sent); aoSegurar,
    // when given, runs then, on the server's thread. 0 answers at once again.
    void AtrasarRespostas(const std::string& servico, int ms, std::function<void()> aoSegurar = {});
    // A rejection by the receipt rules with this code is what the test
    // sends on purpose (not kept in Erros()).
    void EsperarRejeicao(int cStat);
    // Every rejection by the receipt rules: the key and each failed rule.
    std::vector<std::string> Rejeicoes() const;
    // Receipt queries answer 105 this many times before 104.
    void ProcessamentoPendente(int vezes);
    // The next distribution answers: 138 with these docZip elements (as
    // written), 137 when empty.
    void Distribuicao(std::string docZips);
    // The distribution queue of a CNPJ (digits), which then answers its
    // requests: the packages (schema name, document) are numbered on from
    // the queue's last NSU. After an ultNSU the next 50 at most are answered
    // (137 past the last one), with ultNSU the last answered and maxNSU the
    // queue's last; by NSU that one package (137 when there is none); by key
    // the last package of the key. A document starting with "!" goes as the
    // rest, not zipped (a docZip that does not unzip); an empty schema name
    // is a number the authority does not answer (137 by NSU).
    void Enfileirar(const std::string& cnpj, const std::vector<std::pair<std::string, std::string>>& pacotes);
    // Packages the authority hands only once the recipient has manifested
    // on the key: a manifestation event for it appends them to the queue.
    void AposManifestacao(const std::string& cnpj, const std::string& chave,
                          const std::vector<std::pair<std::string, std::string>>& pacotes);
    // The next `vezes` requests of a queue after an ultNSU answer 656 with
    // the queue's last NSU as ultNSU (queries by NSU are still answered).
    void ConsumoIndevidoDistribuicao(int vezes);
    // The NSU (or "chave:<key>") of each distribution request, in order.
    std::vector<std::string> PedidosDistribuicao() const;
    // The authority's certificate (the client's trusted authority file).
    static std::string CertificadoAutoridadePem();

    std::vector<std::string> Erros() const;
    // Requests of a service ("NFeAutorizacao4") or of a section's service
    // by its path ("/NFe_SVC-AN_H/NFeAutorizacao4").
    int Requisicoes(const std::string& servico) const;
    // Protocol number given to a key ("" when not authorised).
    std::string ProtocoloDe(const std::string& chave) const;
    // The document authorised under a key (its NFe as received; "" when
    // not authorised).
    std::string DocumentoDe(const std::string& chave) const;
    // Every key authorised, with its protocol number. A number (issuer,
    // model, series, number) is authorised under one key only: a second key
    // for it is answered 539, and a query of that key 613. A distribution by key answers the authorised
    // document of the key (with its protocol) unless Distribuicao set others.
    std::map<std::string, std::string> Autorizadas() const;
    // The keys of every document received for authorisation, once each.
    std::vector<std::string> ChavesRecebidas() const;
    // How many requests for authorisation carried the key.
    int VezesRecebida(const std::string& chave) const;
    // How many notes got an answer code.
    int Respostas(int cStat) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quarv::teste
