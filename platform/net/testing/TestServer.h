#pragma once
// A real HTTPS (or plain HTTP) server on 127.0.0.1 for tests: a free port,
// certificates issued at test time by a test authority, routes answered by
// functions. Requests are served on the server's own threads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/testing/TestCertificates.h"

namespace net::teste {

struct TParteRecebida {
    std::string Nome;
    std::string Conteudo;
    std::string NomeArquivo;
    std::string ContentType;
};

struct TRequisicaoTeste {
    std::string Metodo;
    std::string Caminho;        // as received (absolute form when sent to a proxy)
    std::string Versao;         // of the request line: "HTTP/1.1"
    std::string Corpo;
    std::vector<std::pair<std::string, std::string>> Cabecalhos;
    std::vector<std::pair<std::string, std::string>> Parametros;  // query and form fields
    std::vector<TParteRecebida> Partes;                            // multipart/form-data
    std::string CertificadoCliente;  // common name of the client's certificate, "" when none
    int PortaCliente = 0;            // the client's port: the same for a reused connection

    std::string Cabecalho(std::string_view nome) const;   // without regard to case
    std::string Parametro(std::string_view nome) const;
};

struct TRespostaTeste {
    int Status = 200;
    std::string Corpo;
    std::string ContentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> Cabecalhos;
    int AtrasoMs = 0;  // wait before answering (cut short when the server stops)
    // The request read, the connection closed with no answer at all (a
    // server that drops the client after reading what it sent). HTTPS only.
    bool Fechar = false;
    // The answer's headers (announcing the whole body) and only the first
    // CortarEm bytes of its body written, then the connection closed (a
    // server that drops the client in the middle of its answer). HTTPS only;
    // -1 the whole answer.
    int CortarEm = -1;
};

using TManipulador = std::function<TRespostaTeste(const TRequisicaoTeste&)>;

struct TOpcoesServidorTeste {
    bool Https = true;
    bool ExigirCertificadoCliente = false;  // only certificates of Autoridade() are accepted
    std::vector<std::string> NomesServidor = {"IP:127.0.0.1", "DNS:localhost"};
    // The authority that issues the server's certificate (null: Autoridade()),
    // for a server trusted only through an authority of the test's own.
    const xml::teste::TCertificadoTeste* Emissor = nullptr;
    // The newest TLS version the server speaks (0: OpenSSL's own), for a
    // server of an old make (TLS1_1_VERSION: 1.0 and 1.1 only).
    int VersaoMaximaTls = 0;
};

class TServidorTeste {
public:
    explicit TServidorTeste(TOpcoesServidorTeste opcoes = {});
    ~TServidorTeste();
    TServidorTeste(const TServidorTeste&) = delete;
    TServidorTeste& operator=(const TServidorTeste&) = delete;

    // Answers `metodo` on `caminho` (exact path, query excluded; "*" for any).
    // Later routes win over earlier ones. Unrouted requests get 404.
    void Rota(std::string metodo, std::string caminho, TManipulador manipulador);

    int Porta() const;
    // "https://127.0.0.1:port" + caminho (or http for a plain server).
    std::string Url(std::string_view caminho = "/") const;
    // The authority that issued the server's certificate (and accepts client
    // certificates): clients add its CertPem to their trusted authorities.
    // One per process, unless QUARV_AUTORIDADE_TESTE names a folder: then
    // one for every process of the run, kept there (the fakes of a
    // whole-program test run as processes of their own, and the programs
    // trust the one authority).
    static const xml::teste::TCertificadoTeste& Autoridade();
    static xml::teste::TCertificadoTeste EmitirCertificadoCliente(const std::string& commonName);

    // The next `vezes` connections are dropped in the TLS handshake, before
    // any request could be sent on them (HTTPS only).
    void FecharAntesDoPedido(int vezes);

    // Requests received so far (copies).
    std::vector<TRequisicaoTeste> Recebidas() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace net::teste
