#pragma once
// A fake MDF-e authoriser for the tests: an HTTPS server on 127.0.0.1 that
// requires a client certificate of the test authority, checks each
// request's SOAP 1.2 action, namespace and header (mdfeCabecMsg with cUF and
// versaoDados), un-gzips the manifest submission, validates each request
// against its official schema, verifies the signatures and answers like the
// authoriser, each answer valid against its published schema. It keeps the
// manifests it authorised with their cancellation or closing. Scripted
// steps put answer codes in front of the default answers. Every problem
// found is kept in Erros().
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quarv::teste {

class TAutoridadeFalsaMDFe {
public:
    struct TPasso {
        std::string Servico;   // "MDFeRecepcaoSinc", "MDFeRecepcaoEvento", ...; "" any
        int cStat = 0;         // the answer's code in place of the default
        // The whole body answered in place of the fake's own (the request still
        // processed, the manifest authorised), written by the test from the
        // request's message.
        std::function<std::string(const std::string& mensagem)> Resposta = nullptr;
    };

    // The folder of the MDF-e 3.00 schemas.
    explicit TAutoridadeFalsaMDFe(std::string pastaSchemas);
    ~TAutoridadeFalsaMDFe();

    // The services INI text pointing every MDF-e section at this server.
    std::string IniServicos() const;
    std::string Url(const std::string& caminho) const;

    void Roteiro(TPasso passo);
    // What the distribution answers: each document (schema name, XML) in a
    // docZip, in order; none answers 137.
    void Distribuicao(std::vector<std::pair<std::string, std::string>> documentos);
    std::vector<std::string> Erros() const;
    int Requisicoes(const std::string& servico) const;
    std::vector<std::string> Pedidos(const std::string& servico) const;
    std::string ProtocoloDe(const std::string& chave) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quarv::teste
