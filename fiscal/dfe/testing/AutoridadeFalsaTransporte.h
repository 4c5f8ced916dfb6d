#pragma once
// A fake authoriser of the transport documents (CT-e, CT-e OS, GTV-e,
// simplified CT-e) for the tests: an HTTPS server on 127.0.0.1 that requires
// a client certificate of the test authority, checks each request's SOAP 1.2
// action, namespace and header, un-gzips the single-document submissions,
// validates each request against its official schema (layout 3.00 has none),
// verifies the signatures and answers like an authoriser, each answer valid
// against its published schema. Scripted steps put answer codes or
// misbehaviours in front of the default answers. Every problem found is kept
// in Erros().
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quarv::teste {

class TAutoridadeFalsaTransporte {
public:
    enum class TFalha { Nenhuma, Rejeitar656, Demorar, Http500, Truncada, DigValErrado };

    struct TPasso {
        std::string Servico;   // "CTeRecepcaoSincV4", "CteRetRecepcao", ...; "" any
        TFalha Falha = TFalha::Nenhuma;
        int cStat = 0;         // the document's answer code in place of 100 (a receipt's: of its second document)
        int AtrasoMs = 0;      // with Demorar (the document is processed before the answer is lost)
        // The whole body answered in place of the fake's own (the request still
        // processed), written by the test from the request's message.
        std::function<std::string(const std::string& mensagem)> Resposta = nullptr;
    };

    // The folder of the CT-e 4.00 schemas.
    explicit TAutoridadeFalsaTransporte(std::string pastaSchemasCTe);
    ~TAutoridadeFalsaTransporte();

    // The services INI text pointing every CT-e section (document, state or
    // authority, environment) at this server, each under a path of its own.
    std::string IniServicosCTe() const;
    std::string Url(const std::string& caminho) const;

    void Roteiro(TPasso passo);
    // What the distribution answers: each document (schema name, XML) in a
    // docZip, in order; none answers 137.
    void Distribuicao(std::vector<std::pair<std::string, std::string>> documentos);
    // Receipt queries answer 105 this many times before 104.
    void ProcessamentoPendente(int vezes);

    std::vector<std::string> Erros() const;
    // Requests of a service ("CTeRecepcaoSincV4") or of a path ("/CTe_SP_H/CTeStatusServicoV4").
    int Requisicoes(const std::string& servico) const;
    // The request bodies of a service, as received.
    std::vector<std::string> Pedidos(const std::string& servico) const;
    std::string ProtocoloDe(const std::string& chave) const;
    bool Cancelada(const std::string& chave) const;
    // The document as received (the XML sent to authorisation).
    std::string DocumentoRecebido(const std::string& chave) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quarv::teste
