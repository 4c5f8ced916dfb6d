#pragma once
// A small SMTP server on 127.0.0.1 for tests: plain, STARTTLS or implicit TLS
// (certificate issued by TServidorTeste::Autoridade()), AUTH PLAIN and LOGIN
// checked against one user, messages kept as received. One connection at a
// time, served on the server's own thread. Each accepted message is also
// kept as an .eml sample of the running test (<area>/<test>-email-<n>.eml),
// and what each connection sent before any TLS is logged as it came.
#include <memory>
#include <string>
#include <vector>

namespace net::teste {

enum class TModoTlsSmtp { Nenhum, StartTls, Implicito };

// What one connection answers beside the ordinary road (empty: the ordinary
// answer).
struct TRoteiroConexaoSmtp {
    std::string Saudacao{};          // e.g. "421 4.3.2 sobrecarregado": closed after it
    std::string RespostaFimDados{};  // the answer to the final ".", e.g. "552 5.3.4 ..."
    bool CairAposDados = false;      // message kept, connection closed with no answer
    int AtrasoFimDadosMs = 0;        // message kept, its "250" only after this wait
};

struct TOpcoesSmtpTeste {
    TModoTlsSmtp Tls = TModoTlsSmtp::Nenhum;
    std::string Usuario;   // empty: no authentication offered or required
    std::string Senha;
    int FalharConexoes = 0;   // the first n connections are dropped at once (retries)
    std::string AreaAmostras = "email";   // folder of the .eml samples
    std::vector<TRoteiroConexaoSmtp> Roteiro{};     // per connection served, in order
    std::vector<std::string> DestinatariosRecusados{};   // answered "550 5.1.1" at RCPT
    int AtrasoRespostaMs = 0;                       // wait before every answer
    // The server's certificate: the names it carries, issued by an
    // authority no client trusts, expired yesterday.
    std::vector<std::string> NomesServidor = {"IP:127.0.0.1", "DNS:localhost"};
    bool AutoridadeEstranha = false;
    bool CertificadoVencido = false;
};

struct TEmailRecebido {
    std::string De;                  // MAIL FROM address
    std::vector<std::string> Para;   // RCPT TO addresses
    std::string Dados;               // the message, dot-stuffing undone
    std::string Usuario;             // the authenticated user
    bool Tls = false;                // received over TLS
};

class TServidorSmtpTeste {
public:
    explicit TServidorSmtpTeste(TOpcoesSmtpTeste opcoes = {});
    ~TServidorSmtpTeste();
    TServidorSmtpTeste(const TServidorSmtpTeste&) = delete;
    TServidorSmtpTeste& operator=(const TServidorSmtpTeste&) = delete;

    int Porta() const;
    std::vector<TEmailRecebido> Recebidos() const;
    int Conexoes() const;
    // The lines each connection sent in the clear (before TLS started, or all
    // of them without TLS), one text per connection.
    std::vector<std::string> RegistroSemTls() const;
    // The AUTH commands received, in the clear or over TLS, whatever came
    // of them.
    int Autenticacoes() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace net::teste
