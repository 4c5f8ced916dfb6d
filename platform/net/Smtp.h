#pragma once
// E-mail through SMTP (libcurl): implicit SSL or STARTTLS, authentication,
// MIME messages with attachments (base64) and UTF-8 headers (RFC 2047),
// retries of failed connections. Server certificates are always verified.
// A password only travels over TLS: an account without SSL or STARTTLS that
// authenticates has its connection raised with STARTTLS, and a server that
// offers neither is refused before the password is sent. Passwords never go
// to a log or an error text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Http.h"

namespace net {

enum class TSegurancaSmtp { Nenhuma, SSL, STARTTLS };

struct TConfiguracaoSmtp {
    std::string Host;
    int Porta = 587;
    std::string Usuario;   // empty: no authentication
    std::string Senha;
    TSegurancaSmtp Seguranca = TSegurancaSmtp::STARTTLS;
    int TimeoutMs = 60000;           // each wait: the connection, every answer, a stalled upload
    int Tentativas = 3;              // attempts of a send the server put off (4xx) or never took
    int IntervaloTentativasMs = 1000;
    std::string AutoridadesPem;      // trusted in addition to the system's
};

struct TAnexoEmail {
    std::string NomeArquivo;   // name shown to the recipient
    std::string Conteudo;      // the bytes
    std::string ContentType = "application/octet-stream";
};

struct TMensagemEmail {
    std::string De;        // sender address
    std::string NomeDe;    // sender name (UTF-8)
    std::vector<std::string> Para;
    std::vector<std::string> Copia;
    std::vector<std::string> CopiaOculta;
    std::vector<std::string> ResponderPara;   // Reply-To addresses
    std::string Assunto;
    std::string Corpo;       // plain text
    std::string CorpoHtml;   // optional alternative
    bool ConfirmacaoLeitura = false;
    std::vector<TAnexoEmail> Anexos;

    // Adds a file as an attachment (content type from the extension).
    void AnexarArquivo(const std::string& caminho, std::string nomeArquivo = {});
};

// The security of an account's two switches (implicit SSL wins over TLS).
TSegurancaSmtp SegurancaSmtp(bool ssl, bool tls);
// The addresses of a list separated by ";" or ",", trimmed, empty ones left out.
std::vector<std::string> SepararEnderecos(std::string_view lista);
// The recipients a user typed, separated by ";" or "," as in every list:
// the first the addressee, the others copies, each trimmed; an empty piece
// between two separators stays (an address the sender refuses), a last
// piece without "@" is no address (a note after the list) and goes.
struct TDestinatarios {
    std::string Principal;
    std::vector<std::string> Copias;
};
TDestinatarios SepararDestinatarios(std::string_view texto);
// Raises ENetError "E-mail '<a>' inválido" unless `endereco` is one address
// the client can send to (what every recipient of a message is checked by).
void ExigirEnderecoEmail(std::string_view endereco);

// Authorities (PEM) every SMTP client trusts beside the system's and its
// configuration's own: the fake servers' authority in tests.
void ConfiarAutoridadesSmtp(std::string pem);

// A header value in RFC 2047 "encoded words" when it is not plain ASCII.
std::string CodificarCabecalho(std::string_view texto);
// The whole message (headers and MIME body, CRLF lines). Raises ENetError
// for an address or header with a line break (header injection).
std::string MontarMensagem(const TMensagemEmail& m, std::string_view fronteira = {});

class TSmtpClient {
public:
    explicit TSmtpClient(TConfiguracaoSmtp configuracao);
    const TConfiguracaoSmtp& Configuracao() const { return cfg_; }
    // Sends; raises ENetError with the server's refusal or the failure, in
    // Portuguese with the server's own answer. A refusal for good (5xx) is not
    // retried, nor a message whose data went out with no answer after it (the
    // server may have it: the text says so). A recipient refused for good
    // (5xx) while the server takes the others: the message goes to those, then
    // raises naming each refused one with its answer (never retried). A
    // recipient put off (4xx): nothing is sent, and the whole message is tried
    // again as any answer put off.
    void Enviar(const TMensagemEmail& m);

private:
    void enviarUmaVez(const TMensagemEmail& m, const std::string& dados);
    TConfiguracaoSmtp cfg_;
};

}  // namespace net
