// An NF-e mailed to a client and to an accountant of two addresses each,
// through an SMTP server written here from the protocol alone (RFC 5321,
// STARTTLS of RFC 3207, implicit TLS of RFC 8314, AUTH only once the
// connection is secure) under a certificate authority of its own: a 421
// greeting, a 451 on one recipient of several, a 552 after the data and a
// connection dropped after the final "." — each message delivered once to
// every address, or the user told exactly why.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "common/Usuario.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "fiscal/printouts/REZoNFeDANFEFRDM.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;
using quarv::teste::Configurar;
using quarv::teste::Executar;

namespace {

// The server's authority and its certificate for 127.0.0.1.
struct TCertificadosSmtp {
    // Autoridade is generated first because Servidor is signed with it through Emissor. The tests
    // hand the authority's PEM to the mail client, which is how the server's certificate comes to
    // be accepted.
    xml::teste::TCertificadoTeste Autoridade, Servidor;
    TCertificadosSmtp() {
        xml::teste::TOpcoesCertificadoTeste a;
        a.CommonName = "AUTORIDADE DO CORREIO DA LOJA";
        a.Organization = "CORREIO DA LOJA";
        a.Autoridade = true;
        a.Serial = 71;
        Autoridade = xml::teste::GerarCertificadoTeste(a);
        xml::teste::TOpcoesCertificadoTeste s;
        s.CommonName = "smtp.loja.test";
        s.Organization = "CORREIO DA LOJA";
        // The client connects to the loopback address, so the certificate has to name that IP for
        // the host check to pass.
        s.AltNames = {"IP:127.0.0.1", "DNS:localhost"};
        s.Emissor = &Autoridade;
        s.Serial = 72;
        Servidor = xml::teste::GerarCertificadoTeste(s);
    }
};
// Made on first use and shared by the whole run, so the server and the client's trusted authority
// come from the same pair of certificates.
const TCertificadosSmtp& Certificados() {
    static const TCertificadosSmtp c;
    return c;
}

// A small SMTP server on a thread of its own, serving one connection at a time. The test thread
// loads the script and reads the results while the server thread consumes and fills them, so the
// vectors are guarded by m_ and the counters are atomic. Each accepted connection takes the next
// script entry, or the defaults once the script is used up.
class TServidorSmtp {
public:
    enum class TModo { StartTls, Implicito };
    // What one connection does differently (connections after the script
    // behave well).
    struct TConexao {
        bool Indisponivel = false;          // a 421 greeting, then closed
        std::string RecusarTemporario;      // this recipient answered 451
        int AposDados = 250;                // the reply to the final "."
        bool CairAposDados = false;         // the message kept, the connection closed unanswered
    };
    struct TMensagem {
        std::vector<std::string> Para;
        std::string Dados;
    };

    // Loads the certificate and key, opens the listening socket and only then starts the thread,
    // which uses both. Since the thread starts in the constructor's body, the members declared
    // after thread_ are already built.
    explicit TServidorSmtp(TModo modo) : modo_(modo) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        BIO* b = BIO_new_mem_buf(Certificados().Servidor.CertPem.data(), int(Certificados().Servidor.CertPem.size()));
        X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        b = BIO_new_mem_buf(Certificados().Servidor.KeyPem.data(), int(Certificados().Servidor.KeyPem.size()));
        EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        SSL_CTX_use_certificate(ctx_, x);
        SSL_CTX_use_PrivateKey(ctx_, k);
        // The context keeps its own references to the certificate and the key, so these can be
        // released here.
        X509_free(x);
        EVP_PKEY_free(k);
        escuta_ = socket(AF_INET, SOCK_STREAM, 0);
        const int um = 1;
        setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(escuta_, 8);
        // The port was left at 0, so the system picked a free one; getsockname reads it back for
        // the client's settings.
        socklen_t n = sizeof a;
        getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { aceitar(); });
    }
    // The thread is joined before the socket and the TLS context go away, because it uses them
    // until it ends.
    ~TServidorSmtp() {
        parar_ = true;
        thread_.join();
        close(escuta_);
        SSL_CTX_free(ctx_);
    }
    int Porta() const { return porta_; }
    void Roteiro(std::vector<TConexao> r) {
        std::lock_guard<std::mutex> l(m_);
        roteiro_ = std::move(r);
    }
    std::vector<TMensagem> Mensagens() const {
        std::lock_guard<std::mutex> l(m_);
        return mensagens_;
    }
    int Conexoes() const { return conexoes_; }
    // How many messages each address received.
    std::map<std::string, int> Entregas() const {
        std::map<std::string, int> r;
        for (const TMensagem& m : Mensagens())
            for (const std::string& p : m.Para) ++r[p];
        return r;
    }
    std::vector<std::string> SenhaSemTls() const {
        std::lock_guard<std::mutex> l(m_);
        return senhaSemTls_;
    }

private:
    // One client connection, plain until Tls() succeeds in setting ssl. Reads and writes then go
    // through TLS, so the conversation code is the same in both modes.
    struct TCanal {
        explicit TCanal(int f) : fd(f) {}
        int fd;
        SSL* ssl = nullptr;
        std::string buffer;
        bool Escrever(const std::string& s) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
            // could end the test process.
            return ssl ? SSL_write(ssl, s.data(), int(s.size())) > 0 : ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) > 0;
        }
        // Returns the next line without its CRLF and keeps what follows in buffer, so several
        // commands arriving together come out one by one. It gives false when the client closes,
        // on a read error, or after 10 seconds without data.
        bool Linha(std::string& linha) {
            for (;;) {
                const size_t f = buffer.find("\r\n");
                if (f != std::string::npos) {
                    linha = buffer.substr(0, f);
                    buffer.erase(0, f + 2);
                    return true;
                }
                pollfd p{fd, POLLIN, 0};
                // Bytes that TLS has already decrypted are not visible to poll, so SSL_pending is
                // asked first; otherwise the wait could run out with data at hand.
                if (!(ssl && SSL_pending(ssl) > 0) && poll(&p, 1, 10000) <= 0) return false;
                char b[4096];
                const int n = ssl ? SSL_read(ssl, b, sizeof b) : int(::recv(fd, b, sizeof b, 0));
                if (n <= 0) return false;
                buffer.append(b, size_t(n));
            }
        }
        bool Tls(SSL_CTX* ctx) {
            ssl = SSL_new(ctx);
            SSL_set_fd(ssl, fd);
            return SSL_accept(ssl) == 1;
        }
    };

    void aceitar() {
        while (!parar_) {
            pollfd p{escuta_, POLLIN, 0};
            // The wait is cut into 100 ms steps so that parar_ is noticed when no client comes.
            if (poll(&p, 1, 100) <= 0) continue;
            const int fd = accept(escuta_, nullptr, nullptr);
            if (fd < 0) continue;
            TConexao roteiro;
            {
                std::lock_guard<std::mutex> l(m_);
                // The entry is removed when taken, so a client that reconnects meets the next one.
                if (!roteiro_.empty()) {
                    roteiro = roteiro_.front();
                    roteiro_.erase(roteiro_.begin());
                }
            }
            // Counted before the conversation begins, so refused connections and failed handshakes
            // count as well.
            ++conexoes_;
            TCanal c(fd);
            conversar(c, roteiro);
            // SSL_set_fd does not pass ownership of the socket to the SSL object, so the
            // descriptor is closed separately afterwards.
            if (c.ssl) {
                SSL_shutdown(c.ssl);
                SSL_free(c.ssl);
            }
            close(fd);
        }
    }

    // Runs one SMTP session until QUIT, a scripted drop or a failed read. The order it enforces is
    // TLS, AUTH, MAIL, RCPT, DATA. remetente holds a value while a message is open, and para holds
    // the recipients accepted for it.
    void conversar(TCanal& c, const TConexao& roteiro) {
        // With implicit TLS the handshake comes before the greeting, so even the 421 travels
        // encrypted.
        if (modo_ == TModo::Implicito && !c.Tls(ctx_)) return;
        if (roteiro.Indisponivel) {
            c.Escrever("421 4.3.2 smtp.loja.test Servico temporariamente indisponivel\r\n");
            return;
        }
        c.Escrever("220 smtp.loja.test ESMTP pronto\r\n");
        bool autenticado = false;
        std::optional<std::string> remetente;
        std::vector<std::string> para;
        std::string linha;
        // Takes the address between the angle brackets: "RCPT TO:<a@b>" gives "a@b", and a line
        // without brackets gives an empty string.
        auto endereco = [](const std::string& l) {
            const size_t a = l.find('<'), f = l.find('>');
            return a == std::string::npos || f == std::string::npos ? std::string() : l.substr(a + 1, f - a - 1);
        };
        while (c.Linha(linha)) {
            std::string verbo = linha.substr(0, linha.find(' '));
            for (char& ch : verbo) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            if (verbo == "EHLO" || verbo == "HELO") {
                std::string r = "250-smtp.loja.test\r\n";
                // What is offered depends on the channel: STARTTLS while it is still plain, AUTH
                // once it is encrypted. A client has to send EHLO again after the handshake to see
                // AUTH.
                if (modo_ == TModo::StartTls && !c.ssl) r += "250-STARTTLS\r\n";
                if (c.ssl) r += "250-AUTH PLAIN LOGIN\r\n";
                c.Escrever(r + "250-SIZE 20971520\r\n250 8BITMIME\r\n");
            } else if (verbo == "STARTTLS") {
                if (c.ssl) {
                    c.Escrever("503 5.5.1 TLS ja ativo\r\n");
                    continue;
                }
                c.Escrever("220 2.0.0 Pronto para iniciar TLS\r\n");
                // Anything received in plain text after the STARTTLS line is thrown away, so it
                // cannot be taken for commands sent under TLS.
                c.buffer.clear();
                if (!c.Tls(ctx_)) return;
            } else if (verbo == "AUTH") {
                if (!c.ssl) {
                    std::lock_guard<std::mutex> l(m_);
                    // The line is kept before it is refused, which lets the test prove that no
                    // credentials were offered in the clear.
                    senhaSemTls_.push_back(linha);
                    c.Escrever("538 5.7.11 Encryption required for requested authentication mechanism\r\n");
                    continue;
                }
                std::string usuario, senha;
                if (linha.find("PLAIN") != std::string::npos) {
                    // "AUTH PLAIN " is 11 characters long, so the rest is the initial response. A
                    // client that sends none gets a 334 and replies on the next line.
                    std::string b64 = linha.size() > 11 ? linha.substr(11) : std::string();
                    if (b64.empty()) {
                        c.Escrever("334 \r\n");
                        if (!c.Linha(b64)) return;
                    }
                    const std::string d = rtl::Base64Decode(b64);
                    // PLAIN carries identity, user and password separated by zero bytes. With no
                    // identity the text starts with a zero, so the search begins at 1: for
                    // "\0loja\0segredo" z is 5, the user is the 4 characters from 1 and the
                    // password starts at 6.
                    const size_t z = d.find('\0', 1);
                    usuario = d.substr(1, z == std::string::npos ? 0 : z - 1);
                    senha = z == std::string::npos ? std::string() : d.substr(z + 1);
                } else {
                    std::string u, s;
                    c.Escrever("334 VXNlcm5hbWU6\r\n");
                    if (!c.Linha(u)) return;
                    c.Escrever("334 UGFzc3dvcmQ6\r\n");
                    if (!c.Linha(s)) return;
                    usuario = rtl::Base64Decode(u);
                    senha = rtl::Base64Decode(s);
                }
                autenticado = usuario == "loja" && senha == "segredo";
                c.Escrever(autenticado ? "235 2.7.0 Autenticado\r\n" : "535 5.7.8 Credenciais invalidas\r\n");
            } else if (verbo == "MAIL") {
                if (!autenticado) {
                    c.Escrever("530 5.7.0 Autenticacao necessaria\r\n");
                    continue;
                }
                remetente = endereco(linha);
                para.clear();
                c.Escrever("250 2.1.0 Ok\r\n");
            } else if (verbo == "RCPT") {
                const std::string a = endereco(linha);
                if (!remetente) {
                    c.Escrever("503 5.5.1 MAIL primeiro\r\n");
                } else if (a == roteiro.RecusarTemporario) {
                    c.Escrever("451 4.2.0 <" + a + ">: caixa temporariamente indisponivel, tente mais tarde\r\n");
                } else {
                    para.push_back(a);
                    c.Escrever("250 2.1.5 Ok\r\n");
                }
            } else if (verbo == "DATA") {
                if (para.empty()) {
                    c.Escrever("554 5.5.1 Nenhum destinatario valido\r\n");
                    continue;
                }
                c.Escrever("354 Termine com <CRLF>.<CRLF>\r\n");
                std::string dados;
                for (;;) {
                    if (!c.Linha(linha)) return;
                    // A lone dot ends the message. A line that begins with two dots had one added
                    // by the sender, and it is removed here: "..x" is stored as "..x" less its
                    // first dot.
                    if (linha == ".") break;
                    dados += (linha.rfind("..", 0) == 0 ? linha.substr(1) : linha) + "\r\n";
                }
                // A dropped connection keeps the message although the client gets no reply; that
                // is the doubtful case the client must not resolve by sending again. A refusal
                // such as 552 stores nothing.
                if (roteiro.AposDados == 250 || roteiro.CairAposDados) {
                    std::lock_guard<std::mutex> l(m_);
                    mensagens_.push_back({para, dados});
                }
                if (roteiro.CairAposDados) return;
                if (roteiro.AposDados == 250) c.Escrever("250 2.0.0 Ok: enfileirada\r\n");
                else if (roteiro.AposDados == 552) c.Escrever("552 5.3.4 Mensagem excede o tamanho permitido\r\n");
                else c.Escrever(std::to_string(roteiro.AposDados) + " Recusada\r\n");
                // A message closes its transaction, so another one on the same connection has to
                // start with MAIL.
                remetente.reset();
                para.clear();
            } else if (verbo == "RSET") {
                remetente.reset();
                para.clear();
                c.Escrever("250 2.0.0 Ok\r\n");
            } else if (verbo == "NOOP") {
                c.Escrever("250 2.0.0 Ok\r\n");
            } else if (verbo == "QUIT") {
                c.Escrever("221 2.0.0 Ate logo\r\n");
                return;
            } else {
                c.Escrever("502 5.5.2 Comando nao reconhecido\r\n");
            }
        }
    }

    TModo modo_;
    SSL_CTX* ctx_ = nullptr;
    int escuta_ = -1, porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> conexoes_{0};
    std::thread thread_;
    mutable std::mutex m_;
    std::vector<TConexao> roteiro_;
    std::vector<TMensagem> mensagens_;
    std::vector<std::string> senhaSemTls_;
};

struct TCasoSmtp {
    const char* Nome;
    TServidorSmtp::TModo Modo;
    std::vector<TServidorSmtp::TConexao> Roteiro;
    const char* Erro;   // the text the user is told (nullptr: delivered once to each address)
    int Mensagens;      // the messages the server holds afterwards
    int Conexoes;       // the connections the client opened
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const TCasoSmtp& c, std::ostream* os) { *os << c.Nome; }

// Runs each case against a server of its own, with the TLS mode taken from the parameter.
class EmailNFeSmtp : public teste::TEmissaoTeste, public ::testing::WithParamInterface<TCasoSmtp> {
protected:
    teste::TSpoolerTeste spooler;
    std::unique_ptr<TServidorSmtp> smtp;
    std::optional<rtl::test::TVariavelDefinida> tmpdir;

    void SetUp() override {
        teste::TEmissaoTeste::SetUp();
        // The server comes first because the port it was given goes into the mail settings on the
        // next line.
        smtp = std::make_unique<TServidorSmtp>(GetParam().Modo);
        teste::ConfigurarImpressaoEmail(bd, pastas.raiz, smtp->Porta());
        // The account as its window keeps it: implicit SSL on the port of
        // SMTPS, STARTTLS on the port of submission.
        const bool ssl = GetParam().Modo == TServidorSmtp::TModo::Implicito;
        Configurar(bd, "email.smtp.SSL", ssl ? "1" : "0", 1);
        Configurar(bd, "email.smtp.TLS", ssl ? "0" : "1", 1);
        novoModulo();
        // Set on the module just made by novoModulo(), so that the client trusts the test
        // authority.
        dm->ModuloImpressao().Mail.AutoridadesPem = Certificados().Autoridade.CertPem;
        // A static pointer to a member of this fixture; TearDown clears it before the fixture is
        // destroyed.
        TREZoNFeFRClass::Spooler = &spooler;
        Usuario.Master = 1;
        // The folder is created before TMPDIR points to it, so temporary files stay under the
        // test's own root.
        rtl::ForceDirectories(pastas.raiz + "/tmp");
        tmpdir.emplace("TMPDIR", pastas.raiz + "/tmp");
        // Gives company 1 an accountant with two addresses in a single field. Together with the
        // client's two they make the four recipients expected below. Matching on CODIGO lets the
        // statements run again when the rows already exist.
        Executar(bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, EMAIL, SITUACAO) values "
                      "(9291, 'CONTADOR DA LOJA', 'F', 'contador@escritorio.com.br; fiscal@escritorio.com.br', 0) "
                      "matching (CODIGO)",
                      "update or insert into CONTABILISTA (CODIGO, EMPRESA) values (9291, 1) matching (CODIGO)"});
        Configurar(bd, "parametros.contabilista.incluir_email_dfe", "1", 1);
    }
    void TearDown() override {
        TREZoNFeFRClass::Spooler = nullptr;
        tmpdir.reset();
        Usuario.Master = 0;
        // The settings and the accountant go away while the database fixture is still up; the base
        // TearDown comes after.
        Executar(bd, {"delete from CONFIGURACAO where NOME in ('parametros.contabilista.incluir_email_dfe', "
                      "'email.smtp.SSL', 'email.smtp.TLS')",
                      "delete from CONTABILISTA where CODIGO = 9291"});
        teste::TEmissaoTeste::TearDown();
        smtp.reset();
    }
};

// Issues a note, loads the script and mails the note, then compares what the user was told with
// what the server received. Looking at both sides shows a message sent twice as well as one
// reported wrongly.
TEST_P(EmailNFeSmtp, UmaVezACadaEnderecoOuOMotivoExato) {
    const TCasoSmtp& caso = GetParam();
    const int id = teste::NotaDeVenda(bd, "55", 9701, 9201, {{"NF1", "UN", 1, 2, "10"}}, 171);
    teste::AbrirNota(*dm, id);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirImprimirNFe(false);
    // Loaded after the note is issued, so its first entry falls to the first connection opened
    // from here on.
    smtp->Roteiro(caso.Roteiro);
    teste::AbrirNota(*dm, id);
    // The confirmation is expected to show the accountant's second address on a line of its own,
    // and the password typed is the one the server accepts.
    dialogs->ExpectMessage("\rfiscal@escritorio.com.br\r", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    std::string erro;
    try {
        dm->EnviarEmailNFe("compras@cliente.com.br;financeiro@cliente.com.br");
    } catch (const std::exception& e) {
        erro = e.what();
    }
    // An empty erro means that nothing was thrown. In the failure cases a fragment of the text is
    // enough, and the full message is printed when it is missing.
    if (caso.Erro) {
        EXPECT_NE(erro.find(caso.Erro), std::string::npos) << erro;
    } else {
        EXPECT_EQ(erro, "");
        const std::map<std::string, int> cada{{"compras@cliente.com.br", 1},
                                              {"financeiro@cliente.com.br", 1},
                                              {"contador@escritorio.com.br", 1},
                                              {"fiscal@escritorio.com.br", 1}};
        EXPECT_EQ(smtp->Entregas(), cada);
    }
    EXPECT_EQ(int(smtp->Mensagens().size()), caso.Mensagens);
    EXPECT_EQ(smtp->Conexoes(), caso.Conexoes);
    EXPECT_TRUE(smtp->SenhaSemTls().empty()) << "the password offered before TLS";
    // Each stored message must carry an attachment and mention an .xml name. In the 552 case there
    // are no messages and the loop has nothing to check.
    for (const auto& m : smtp->Mensagens()) {
        EXPECT_NE(m.Dados.find("Content-Disposition: attachment"), std::string::npos);
        EXPECT_NE(m.Dados.find(".xml"), std::string::npos);
    }
}

using TC = TServidorSmtp::TConexao;
// The last two numbers of a case are messages stored and connections opened. The 421 and the 451
// are temporary, so a second connection is expected; with one refused recipient the count is still
// 1 message, as the first attempt must not deliver to the other three. After the 552 and after the
// drop a single connection is expected, since repeating would be useless in one and could deliver
// twice in the other.
INSTANTIATE_TEST_SUITE_P(
    Casos, EmailNFeSmtp,
    ::testing::Values(
        TCasoSmtp{"StartTls", TServidorSmtp::TModo::StartTls, {}, nullptr, 1, 1},
        TCasoSmtp{"TlsImplicito", TServidorSmtp::TModo::Implicito, {}, nullptr, 1, 1},
        TCasoSmtp{"SaudacaoIndisponivelDepoisAceita", TServidorSmtp::TModo::StartTls, {TC{true, "", 250, false}},
                  nullptr, 1, 2},
        TCasoSmtp{"UmDestinatarioAdiadoDepoisAceito", TServidorSmtp::TModo::StartTls,
                  {TC{false, "fiscal@escritorio.com.br", 250, false}}, nullptr, 1, 2},
        TCasoSmtp{"GrandeDemaisDepoisDosDados", TServidorSmtp::TModo::Implicito, {TC{false, "", 552, false}},
                  "mensagem grande demais", 0, 1},
        TCasoSmtp{"CaiDepoisDoPontoFinal", TServidorSmtp::TModo::StartTls, {TC{false, "", 250, true}},
                  "o servidor pode tê-la recebido", 1, 1}),
    [](const auto& i) { return std::string(i.param.Nome); });

}  // namespace
