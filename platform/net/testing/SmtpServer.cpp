#include "platform/net/testing/SmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/net/Smtp.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/testing/Amostras.h"

namespace net::teste {

namespace {

// One connection: plain socket, TLS once started.
struct TConexao {
    int fd = -1;
    SSL* ssl = nullptr;
    std::string buffer;
    std::function<void(const std::string&)> registrarSemTls;   // each line that came in the clear

    bool readLine(std::string& line, const std::atomic<bool>& stop) {
        for (;;) {
            size_t p = buffer.find("\r\n");
            if (p != std::string::npos) {
                line = buffer.substr(0, p);
                buffer.erase(0, p + 2);
                if (!ssl && registrarSemTls) registrarSemTls(line);
                return true;
            }
            if (!ssl || SSL_pending(ssl) == 0) {
                pollfd pf{fd, POLLIN, 0};
                int r = poll(&pf, 1, 100);
                if (stop) return false;
                if (r == 0) continue;
                if (r < 0) return false;
            }
            char tmp[4096];
            int n = ssl ? SSL_read(ssl, tmp, sizeof tmp) : static_cast<int>(::read(fd, tmp, sizeof tmp));
            if (n <= 0) return false;
            buffer.append(tmp, static_cast<size_t>(n));
        }
    }
    int atrasoMs = 0;
    void write(const std::string& s) {
        if (atrasoMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(atrasoMs));
        // A client gone while the answer waited: nothing to write to (a write
        // would end the test program by SIGPIPE).
        pollfd pf{fd, POLLRDHUP, 0};
        if (poll(&pf, 1, 0) > 0 && (pf.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) return;
        if (ssl) SSL_write(ssl, s.data(), static_cast<int>(s.size()));
        else if (::send(fd, s.data(), s.size(), MSG_NOSIGNAL) < 0) return;
    }
};

std::string between(const std::string& s, char open, char close) {
    size_t a = s.find(open), b = s.rfind(close);
    if (a == std::string::npos || b == std::string::npos || b < a) return {};
    return s.substr(a + 1, b - a - 1);
}

bool startsNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

struct TServidorSmtpTeste::Impl {
    TOpcoesSmtpTeste opcoes;
    int listenFd = -1;
    int porta = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    mutable std::mutex m;
    std::vector<TEmailRecebido> recebidos;
    std::vector<std::string> registros;
    int conexoes = 0;
    SSL_CTX* ctx = nullptr;

    int autenticacoes = 0;

    void setupTls() {
        static const xml::teste::TCertificadoTeste estranha = [] {
            xml::teste::TOpcoesCertificadoTeste a;
            a.CommonName = "AUTORIDADE ESTRANHA SMTP";
            a.Autoridade = true;
            return xml::teste::GerarCertificadoTeste(a);
        }();
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "127.0.0.1";
        o.Organization = "Servidor SMTP de teste";
        o.AltNames = opcoes.NomesServidor;
        o.Emissor = opcoes.AutoridadeEstranha ? &estranha : &TServidorTeste::Autoridade();
        o.Serial = 900;
        if (opcoes.CertificadoVencido) {
            o.DiasInicio = -30;
            o.DiasValidade = -1;
        }
        xml::teste::TCertificadoTeste c = xml::teste::GerarCertificadoTeste(o);
        ctx = SSL_CTX_new(TLS_server_method());
        BIO* b = BIO_new_mem_buf(c.CertPem.data(), static_cast<int>(c.CertPem.size()));
        X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        b = BIO_new_mem_buf(c.KeyPem.data(), static_cast<int>(c.KeyPem.size()));
        EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        if (!x || !k || SSL_CTX_use_certificate(ctx, x) != 1 || SSL_CTX_use_PrivateKey(ctx, k) != 1)
            throw std::runtime_error("certificado do servidor SMTP de teste");
        X509_free(x);
        EVP_PKEY_free(k);
    }

    bool startTls(TConexao& c) {
        c.ssl = SSL_new(ctx);
        SSL_set_fd(c.ssl, c.fd);
        if (SSL_accept(c.ssl) != 1) {
            ERR_clear_error();
            return false;
        }
        c.buffer.clear();
        return true;
    }

    void contarAutenticacao() {
        std::lock_guard lock(m);
        ++autenticacoes;
    }

    bool checkAuth(const std::string& user, const std::string& pass) {
        return user == opcoes.Usuario && pass == opcoes.Senha;
    }

    void serve(int fd, size_t servida) {
        const TRoteiroConexaoSmtp roteiro =
            servida < opcoes.Roteiro.size() ? opcoes.Roteiro[servida] : TRoteiroConexaoSmtp{};
        TConexao c;
        c.fd = fd;
        c.atrasoMs = opcoes.AtrasoRespostaMs;
        size_t registro;
        {
            std::lock_guard lock(m);
            registro = registros.size();
            registros.emplace_back();
        }
        c.registrarSemTls = [this, registro](const std::string& linha) {
            std::lock_guard lock(m);
            registros[registro] += linha + "\r\n";
        };
        if (opcoes.Tls == TModoTlsSmtp::Implicito && !startTls(c)) return finish(c);
        if (!roteiro.Saudacao.empty()) {
            c.write(roteiro.Saudacao + "\r\n");
            return finish(c);
        }
        c.write("220 127.0.0.1 ESMTP teste\r\n");
        TEmailRecebido mail;
        std::string user;
        std::string line;
        bool needAuth = !opcoes.Usuario.empty();
        while (c.readLine(line, stop)) {
            if (startsNoCase(line, "AUTH")) contarAutenticacao();
            if (startsNoCase(line, "EHLO") || startsNoCase(line, "HELO")) {
                std::string r = "250-127.0.0.1\r\n250-8BITMIME\r\n";
                if (opcoes.Tls == TModoTlsSmtp::StartTls && !c.ssl) r += "250-STARTTLS\r\n";
                if (needAuth && (c.ssl || opcoes.Tls == TModoTlsSmtp::Nenhum)) r += "250-AUTH PLAIN LOGIN\r\n";
                r += "250 SIZE 10485760\r\n";
                c.write(r);
            } else if (startsNoCase(line, "STARTTLS") && opcoes.Tls == TModoTlsSmtp::StartTls && !c.ssl) {
                c.write("220 pronto\r\n");
                if (!startTls(c)) break;
            } else if (startsNoCase(line, "AUTH PLAIN")) {
                std::string arg = line.size() > 11 ? line.substr(11) : std::string();
                if (arg.empty()) {
                    c.write("334 \r\n");
                    if (!c.readLine(arg, stop)) break;
                }
                std::string d;
                try {
                    d = rtl::Base64Decode(arg);
                } catch (...) {
                }
                size_t a = d.find('\0'), b = a == std::string::npos ? a : d.find('\0', a + 1);
                if (b != std::string::npos && checkAuth(d.substr(a + 1, b - a - 1), d.substr(b + 1))) {
                    user = d.substr(a + 1, b - a - 1);
                    c.write("235 autenticado\r\n");
                } else {
                    c.write("535 5.7.8 falha de autenticacao\r\n");
                }
            } else if (startsNoCase(line, "AUTH LOGIN")) {
                std::string u, p;
                c.write("334 VXNlcm5hbWU6\r\n");
                if (!c.readLine(u, stop)) break;
                c.write("334 UGFzc3dvcmQ6\r\n");
                if (!c.readLine(p, stop)) break;
                try {
                    u = rtl::Base64Decode(u);
                    p = rtl::Base64Decode(p);
                } catch (...) {
                }
                if (checkAuth(u, p)) {
                    user = u;
                    c.write("235 autenticado\r\n");
                } else {
                    c.write("535 5.7.8 falha de autenticacao\r\n");
                }
            } else if (startsNoCase(line, "MAIL FROM:")) {
                if (needAuth && user.empty()) {
                    c.write("530 5.7.0 autenticacao exigida\r\n");
                    continue;
                }
                mail = {};
                mail.De = between(line, '<', '>');
                c.write("250 ok\r\n");
            } else if (startsNoCase(line, "RCPT TO:")) {
                const std::string para = between(line, '<', '>');
                const auto& recusados = opcoes.DestinatariosRecusados;
                if (std::find(recusados.begin(), recusados.end(), para) != recusados.end()) {
                    c.write("550 5.1.1 caixa postal inexistente\r\n");
                    continue;
                }
                mail.Para.push_back(para);
                c.write("250 ok\r\n");
            } else if (startsNoCase(line, "DATA")) {
                c.write("354 envie\r\n");
                std::string data, l;
                bool ended = false;
                while (c.readLine(l, stop)) {
                    if (l == ".") {
                        ended = true;
                        break;
                    }
                    if (!l.empty() && l[0] == '.') l.erase(0, 1);
                    data += l + "\r\n";
                }
                if (!ended) break;
                if (!roteiro.RespostaFimDados.empty()) {
                    c.write(roteiro.RespostaFimDados + "\r\n");
                    continue;
                }
                mail.Dados = std::move(data);
                mail.Usuario = user;
                mail.Tls = c.ssl != nullptr;
                {
                    std::lock_guard lock(m);
                    recebidos.push_back(mail);
                }
                amostra(mail.Dados);
                if (roteiro.CairAposDados) break;
                if (roteiro.AtrasoFimDadosMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(roteiro.AtrasoFimDadosMs));
                c.write("250 2.0.0 aceito\r\n");
            } else if (startsNoCase(line, "RSET") || startsNoCase(line, "NOOP")) {
                c.write("250 ok\r\n");
            } else if (startsNoCase(line, "QUIT")) {
                c.write("221 tchau\r\n");
                break;
            } else {
                c.write("502 comando desconhecido\r\n");
            }
        }
        finish(c);
    }

    // The message as a sample of the running test, numbered within it.
    void amostra(const std::string& dados) {
        static std::mutex mx;
        static std::string caso;
        static int n = 0;
        std::lock_guard lock(mx);
        const std::string atual = rtl::teste::CasoDeTeste();
        if (atual != caso) {
            caso = atual;
            n = 0;
        }
        rtl::teste::GuardarAmostra(opcoes.AreaAmostras, "email-" + std::to_string(++n) + ".eml", dados);
    }

    void finish(TConexao& c) {
        if (c.ssl) {
            SSL_shutdown(c.ssl);
            SSL_free(c.ssl);
        }
        ::close(c.fd);
    }

    void loop() {
        size_t servidas = 0;
        while (!stop) {
            pollfd pf{listenFd, POLLIN, 0};
            if (poll(&pf, 1, 100) <= 0) continue;
            int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            int n;
            {
                std::lock_guard lock(m);
                n = ++conexoes;
            }
            if (n <= opcoes.FalharConexoes) {
                ::close(fd);
                continue;
            }
            serve(fd, servidas++);
        }
    }
};

TServidorSmtpTeste::TServidorSmtpTeste(TOpcoesSmtpTeste opcoes) : impl_(std::make_unique<Impl>()) {
    impl_->opcoes = std::move(opcoes);
    if (impl_->opcoes.Tls != TModoTlsSmtp::Nenhum) {
        impl_->setupTls();
        net::ConfiarAutoridadesSmtp(TServidorTeste::Autoridade().CertPem);
    }
    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(impl_->listenFd, 8) != 0 ||
        ::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("servidor SMTP de teste: porta");
    impl_->porta = ntohs(a.sin_port);
    impl_->thread = std::thread([this] { impl_->loop(); });
}

TServidorSmtpTeste::~TServidorSmtpTeste() {
    impl_->stop = true;
    impl_->thread.join();
    ::close(impl_->listenFd);
    if (impl_->ctx) SSL_CTX_free(impl_->ctx);
}

int TServidorSmtpTeste::Porta() const { return impl_->porta; }

std::vector<TEmailRecebido> TServidorSmtpTeste::Recebidos() const {
    std::lock_guard lock(impl_->m);
    return impl_->recebidos;
}

std::vector<std::string> TServidorSmtpTeste::RegistroSemTls() const {
    std::lock_guard lock(impl_->m);
    return impl_->registros;
}

int TServidorSmtpTeste::Autenticacoes() const {
    std::lock_guard lock(impl_->m);
    return impl_->autenticacoes;
}

int TServidorSmtpTeste::Conexoes() const {
    std::lock_guard lock(impl_->m);
    return impl_->conexoes;
}

}  // namespace net::teste
