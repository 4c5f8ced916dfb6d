#pragma once
// A server on 127.0.0.1 that tells what a client sent it on the connection
// itself, for the transport checks: whether a client certificate was
// presented in the handshake (any is asked for and taken) and every byte
// that came after it (the request, its body), whatever became of the
// request. Its certificate is the test authority's for the names given,
// or one of an authority no client trusts, or one that has expired; or it
// speaks no TLS at all (a plain HTTP server, which answers a handshake with
// "400 Bad Request"). Connections are served one at a time on its own
// thread.
//
// ConferirTabelaTransporte runs the transport table over a client: an
// authority the client does not trust, a certificate of another name, an
// expired one, a server without TLS, an https answer redirecting to http,
// and a sound server; in every case but the sound one the client must fail,
// and the server (or the plain server the redirect names) must have been
// given neither the client's certificate nor the body.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net::teste {

struct TOpcoesServidorTransporte {
    bool Tls = true;
    std::vector<std::string> NomesServidor = {"IP:127.0.0.1", "DNS:localhost"};
    bool AutoridadeEstranha = false;   // issued by an authority no client trusts
    bool Vencido = false;              // expired yesterday
    // Written once a request has come whole (its headers and the body its
    // Content-Length announces).
    std::string Resposta = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 4\r\nConnection: close\r\n\r\n<ok/>";
};

struct TConexaoRecebida {
    bool CertificadoCliente = false;   // one was presented in the handshake
    std::string Bytes;                 // all that came after the handshake (or, without TLS, all)
};

class TServidorTransporte {
public:
    explicit TServidorTransporte(TOpcoesServidorTransporte opcoes = {});
    ~TServidorTransporte();
    TServidorTransporte(const TServidorTransporte&) = delete;
    TServidorTransporte& operator=(const TServidorTransporte&) = delete;

    int Porta() const;
    // "https://127.0.0.1:<port>" + caminho ("http" for the plain server).
    std::string Url(std::string_view caminho = "/") const;
    std::vector<TConexaoRecebida> Conexoes() const;
    bool RecebeuCertificado() const;
    // Whether the text came in any connection.
    bool Recebeu(std::string_view texto) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// How a client under test sends the body to an address: raises (an
// rtl::Exception) when it does not get an answer.
using TEnvioTransporte = std::function<void(const std::string& url, const std::string& corpo)>;

// The table above over one client (its name in the failures). The client
// presents a certificate of the test authority and trusts that authority;
// it follows redirects if it ever does. Each failing case's message must
// hold its text (for the server without TLS and the redirect: what the
// user is told of them).
void ConferirTabelaTransporte(const std::string& transporte, const TEnvioTransporte& enviar);

}  // namespace net::teste
