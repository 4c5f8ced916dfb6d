/*
 * Runs a small TCP server, with or without TLS, that records what each client sent, and uses it to
 * check a client's send function against sound and unsound servers. The constructor prepares the
 * certificate and socket and starts one thread; Laco accepts connections one at a time and Servir
 * reads, answers and records each. The records are shared under a mutex, while an atomic flag
 * tells Conexoes when the thread has gone idle. ConferirTabelaTransporte starts fresh servers for
 * each case and inspects those records.
 */
#include "platform/net/testing/ServidorTransporte.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Exception.h"
#include "platform/xml/testing/TestCertificates.h"

namespace net::teste {

namespace {

// Set by the handshake's own check of the client's certificate (one
// connection at a time).
thread_local bool certificadoVisto = false;

// Returning 1 overrides OpenSSL's own verdict, so the handshake goes on with whatever certificate
// the client shows. It runs inside SSL_accept on the server's thread, the same one that reads the
// flag in Servir.
int AceitarQualquer(int, X509_STORE_CTX* ctx) {
    if (X509_STORE_CTX_get_current_cert(ctx)) certificadoVisto = true;
    return 1;
}

xml::teste::TCertificadoTeste CertificadoDoServidor(const TOpcoesServidorTransporte& o) {
    static std::mutex m;
    static long serial = 5000;
    std::lock_guard lock(m);
    // Created once, under the lock, and reused as issuer for every server that must not be
    // trusted.
    static const xml::teste::TCertificadoTeste estranha = [] {
        xml::teste::TOpcoesCertificadoTeste a;
        a.CommonName = "AUTORIDADE ESTRANHA";
        a.Organization = "Ninguem confia";
        a.Autoridade = true;
        return xml::teste::GerarCertificadoTeste(a);
    }();
    xml::teste::TOpcoesCertificadoTeste c;
    // Drops the type prefix: "DNS:sefaz.outro.exemplo" gives "sefaz.outro.exemplo". Without a
    // colon, npos + 1 wraps to 0 and the whole name is kept.
    c.CommonName = o.NomesServidor.empty() ? "servidor" : o.NomesServidor.front().substr(o.NomesServidor.front().find(':') + 1);
    c.Organization = "Servidor de teste";
    c.AltNames = o.NomesServidor;
    c.Emissor = o.AutoridadeEstranha ? &estranha : &TServidorTeste::Autoridade();
    // The counter gives each certificate made in this process its own serial: process 12345 starts
    // at 12350000, then 12350001.
    c.Serial = static_cast<long>(::getpid() % 100000) * 1000 + serial++;
    if (o.Vencido) {
        c.DiasInicio = -30;
        c.DiasValidade = -1;
    }
    return xml::teste::GerarCertificadoTeste(c);
}

// Whether the bytes hold a whole HTTP request.
bool PedidoInteiro(const std::string& b) {
    // A request is whole when the blank line has arrived along with as many body bytes as
    // Content-Length declares. With the blank line at 100 and a length of 20, that is 124 bytes.
    const size_t fim = b.find("\r\n\r\n");
    if (fim == std::string::npos) return false;
    size_t tamanho = 0;
    for (size_t p = 0; p < fim;) {
        // Always found, because the last header line ends at the CRLF that starts the blank line.
        const size_t f = b.find("\r\n", p);
        std::string linha = b.substr(p, f - p);
        // Header names are case-insensitive. The unsigned cast keeps bytes above 127 from reaching
        // tolower as negative numbers.
        for (char& ch : linha) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (linha.rfind("content-length:", 0) == 0) tamanho = std::strtoul(linha.c_str() + 15, nullptr, 10);
        p = f + 2;
    }
    return b.size() >= fim + 4 + tamanho;
}

}  // namespace

struct TServidorTransporte::Impl {
    TOpcoesServidorTransporte opcoes;
    int escuta = -1;
    int porta = 0;
    SSL_CTX* ctx = nullptr;
    std::atomic<bool> parar{false};
    std::thread linha;
    mutable std::mutex m;
    std::vector<TConexaoRecebida> conexoes;

    // Reads what comes, up to a whole request or a second of silence.
    static void Ler(int fd, SSL* ssl, std::string& bytes, bool tls) {
        for (;;) {
            if (PedidoInteiro(bytes)) return;
            // A plain server meeting a handshake: not a request at all.
            if (!tls && !bytes.empty() && !std::isupper(static_cast<unsigned char>(bytes[0]))) return;
            // Bytes OpenSSL has already decrypted no longer show on the socket, so polling then
            // could wait a full second for data already at hand.
            if (!ssl || SSL_pending(ssl) == 0) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 1000) <= 0) return;
            }
            char buf[4096];
            const int n = ssl ? SSL_read(ssl, buf, sizeof buf) : static_cast<int>(::read(fd, buf, sizeof buf));
            if (n <= 0) return;
            bytes.append(buf, static_cast<size_t>(n));
        }
    }

    void Servir(int fd) {
        TConexaoRecebida c;
        SSL* ssl = nullptr;
        // The thread serves many connections, so the flag left by the previous one has to be
        // cleared.
        certificadoVisto = false;
        bool aberta = true;
        if (ctx) {
            ssl = SSL_new(ctx);
            SSL_set_fd(ssl, fd);
            // After a failed handshake nothing is read or answered, but the connection is still
            // recorded, with empty Bytes.
            aberta = SSL_accept(ssl) == 1;
            // The error queue belongs to the thread; entries left here could confuse SSL calls of
            // the next connection.
            ERR_clear_error();
        }
        if (aberta) {
            Ler(fd, ssl, c.Bytes, ctx != nullptr);
            // Over TLS the configured answer goes out even if the request was cut short. A plain
            // server gives it only to a whole request, so a TLS handshake sent to it gets the 400.
            const std::string resposta = ctx || PedidoInteiro(c.Bytes)
                                             ? opcoes.Resposta
                                             : "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            if (ssl) SSL_write(ssl, resposta.data(), static_cast<int>(resposta.size()));
            else if (::write(fd, resposta.data(), resposta.size()) < 0) {
            }
            if (ssl) SSL_shutdown(ssl);
        }
        // The callback's flag also covers a certificate shown in a handshake that failed later.
        c.CertificadoCliente = certificadoVisto;
        if (ssl) {
            // This call hands over a reference of its own, which must be freed.
            if (X509* x = SSL_get1_peer_certificate(ssl)) {
                c.CertificadoCliente = true;
                X509_free(x);
            }
            SSL_free(ssl);
        }
        ::close(fd);
        // Locked only for the append, so slow network work never blocks a reader.
        std::lock_guard lock(m);
        conexoes.push_back(std::move(c));
    }

    // Busy serving, or a connection waiting to be taken.
    std::atomic<bool> ocupado{false};

    void Laco() {
        while (!parar) {
            pollfd p{escuta, POLLIN, 0};
            // The short wait lets the loop notice parar. The busy flag falls only when no
            // connection is waiting, so queued ones are served first.
            if (::poll(&p, 1, 20) <= 0) {
                ocupado = false;
                continue;
            }
            ocupado = true;
            const int fd = ::accept(escuta, nullptr, nullptr);
            if (fd >= 0) Servir(fd);
        }
    }
};

TServidorTransporte::TServidorTransporte(TOpcoesServidorTransporte opcoes) : impl_(std::make_unique<Impl>()) {
    // A client that went away before the answer must not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    impl_->opcoes = std::move(opcoes);
    if (impl_->opcoes.Tls) {
        const xml::teste::TCertificadoTeste c = CertificadoDoServidor(impl_->opcoes);
        impl_->ctx = SSL_CTX_new(TLS_server_method());
        // The memory BIO reads straight from the string without copying, so the certificate object
        // must outlive the parsing.
        BIO* b = BIO_new_mem_buf(c.CertPem.data(), static_cast<int>(c.CertPem.size()));
        X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        b = BIO_new_mem_buf(c.KeyPem.data(), static_cast<int>(c.KeyPem.size()));
        EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        const bool ok = x && k && SSL_CTX_use_certificate(impl_->ctx, x) == 1 &&
                        SSL_CTX_use_PrivateKey(impl_->ctx, k) == 1;
        // The context holds its own references by now, and both free functions accept null.
        X509_free(x);
        EVP_PKEY_free(k);
        if (!ok) throw std::runtime_error("servidor de transporte: certificado");
        // Every client certificate is asked for, and taken.
        SSL_CTX_set_verify(impl_->ctx, SSL_VERIFY_PEER, AceitarQualquer);
    }
    // The port stays zero in the address, so the system picks a free one; getsockname then reads
    // it back.
    impl_->escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(impl_->escuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(impl_->escuta, 8) != 0 ||
        ::getsockname(impl_->escuta, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("servidor de transporte: porta");
    impl_->porta = ntohs(a.sin_port);
    // Started last, because the loop reads the context, the socket and the options without a lock.
    impl_->linha = std::thread([this] { impl_->Laco(); });
}

TServidorTransporte::~TServidorTransporte() {
    impl_->parar = true;
    // The thread must end before the socket and the context it uses are released.
    impl_->linha.join();
    ::close(impl_->escuta);
    if (impl_->ctx) SSL_CTX_free(impl_->ctx);
}

int TServidorTransporte::Porta() const { return impl_->porta; }

std::string TServidorTransporte::Url(std::string_view caminho) const {
    return std::string(impl_->opcoes.Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->porta) +
           std::string(caminho);
}

std::vector<TConexaoRecebida> TServidorTransporte::Conexoes() const {
    // What the client sent is told once the server has done with it.
    for (int i = 0; i < 250; ++i) {
        // Sleeping before the first check gives the loop, which polls every 20 ms, time to take a
        // connection just made. After 250 rounds, about five seconds, the records are returned as
        // they stand.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!impl_->ocupado) break;
    }
    std::lock_guard lock(impl_->m);
    return impl_->conexoes;
}

bool TServidorTransporte::RecebeuCertificado() const {
    for (const TConexaoRecebida& c : Conexoes())
        if (c.CertificadoCliente) return true;
    return false;
}

// Searches the raw bytes, headers included, of each connection separately. Each call goes through
// Conexoes and so waits at least 20 ms.
bool TServidorTransporte::Recebeu(std::string_view texto) const {
    for (const TConexaoRecebida& c : Conexoes())
        if (c.Bytes.find(texto) != std::string::npos) return true;
    return false;
}

// The send function must report failure by throwing; a normal return counts as success. The body
// holds a recognisable phrase, so its arrival can be looked for in the servers' records.
void ConferirTabelaTransporte(const std::string& transporte, const TEnvioTransporte& enviar) {
    const std::string corpo = "<NFe><infNFe Id=\"NFe35240111222333000181550010000000011000000010\">segredo do "
                              "cliente</infNFe></NFe>";
    struct TCaso {
        const char* nome;
        TOpcoesServidorTransporte opcoes;
        bool redirecionar;
        const char* texto;   // what the failure says ("" for the sound case)
    };
    TOpcoesServidorTransporte estranha, outroNome, vencido, semTls, sadio;
    estranha.AutoridadeEstranha = true;
    outroNome.NomesServidor = {"DNS:sefaz.outro.exemplo"};
    vencido.Vencido = true;
    semTls.Tls = false;
    const TCaso casos[] = {
        {"an authority the client does not trust", estranha, false, "certificado"},
        {"a certificate of another name", outroNome, false, "certificado"},
        {"an expired certificate", vencido, false, "certificado"},
        {"a server without TLS", semTls, false, "conexão segura (TLS)"},
        {"a redirect to http", sadio, true, "sem criptografia (http)"},
        {"a sound server", sadio, false, ""},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(transporte + ", " + caso.nome);
        // The redirect's target: a plain server that would take the body.
        TOpcoesServidorTransporte alvo;
        alvo.Tls = false;
        // Made before the server under test, whose redirect answer needs this one's address. New
        // servers for each case keep the records of one case out of the next.
        TServidorTransporte destino(alvo);
        TOpcoesServidorTransporte opcoes = caso.opcoes;
        // A 307 asks the client to repeat the same method and body, so following it would send the
        // document unencrypted.
        if (caso.redirecionar)
            opcoes.Resposta = "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + destino.Url("/ws") +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        TServidorTransporte servidor(opcoes);
        std::string falha;
        try {
            // (An https address, also for the server that speaks no TLS.)
            enviar("https://127.0.0.1:" + std::to_string(servidor.Porta()) + "/ws", corpo);
        } catch (const rtl::Exception& e) {
            // Caught first so that the failure text comes from Message().
            falha = e.Message();
        } catch (const std::exception& e) {
            falha = e.what();
        }
        if (*caso.texto == '\0') {
            EXPECT_EQ(falha, "") << "the sound server was refused";
            EXPECT_TRUE(servidor.RecebeuCertificado()) << "the sound server was not shown the certificate";
            EXPECT_TRUE(servidor.Recebeu("segredo do cliente")) << "the sound server did not get the body: "
                                                                << (servidor.Conexoes().empty() ? std::string("none")
                                                                                                : servidor.Conexoes()[0].Bytes);
            continue;
        }
        EXPECT_NE(falha, "") << "the client took the answer";
        EXPECT_NE(falha.find(caso.texto), std::string::npos) << falha;
        // In the redirect case the first server is a sound one, so it may rightly have received
        // the certificate and the body; only the target must stay untouched.
        if (!caso.redirecionar) {
            EXPECT_FALSE(servidor.RecebeuCertificado()) << "the server was shown the client's certificate";
            EXPECT_FALSE(servidor.Recebeu("segredo")) << "the server got the body";
        }
        EXPECT_TRUE(destino.Conexoes().empty()) << "the body went in the clear to " << destino.Url("/ws");
    }
}

}  // namespace net::teste
