#include "platform/net/testing/TestServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace net::teste {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

X509* ReadCert(const std::string& pem) {
    BIO* b = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    return x;
}

EVP_PKEY* ReadKey(const std::string& pem) {
    BIO* b = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    return k;
}

const xml::teste::TCertificadoTeste& ServerCertificate(const std::vector<std::string>& names) {
    static std::mutex m;
    static std::map<std::vector<std::string>, xml::teste::TCertificadoTeste> cache;
    std::lock_guard lock(m);
    auto it = cache.find(names);
    if (it != cache.end()) return it->second;
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = names.empty() ? "servidor" : names.front().substr(names.front().find(':') + 1);
    o.Organization = "Servidor de teste";
    o.AltNames = names;
    o.Emissor = &TServidorTeste::Autoridade();
    // Processes of one run share the authority: their serials differ.
    o.Serial = static_cast<long>(::getpid() % 1000000) * 1000 + 100 + static_cast<long>(cache.size());
    return cache.emplace(names, xml::teste::GerarCertificadoTeste(o)).first->second;
}

std::string PeerCommonName(const SSL* ssl) {
    if (!ssl) return {};
    X509* peer = SSL_get1_peer_certificate(const_cast<SSL*>(ssl));
    if (!peer) return {};
    char buf[256] = {0};
    X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, buf, sizeof buf);
    X509_free(peer);
    return buf;
}

}  // namespace

std::string TRequisicaoTeste::Cabecalho(std::string_view nome) const {
    for (const auto& [k, v] : Cabecalhos)
        if (SameName(k, nome)) return v;
    return {};
}

std::string TRequisicaoTeste::Parametro(std::string_view nome) const {
    for (const auto& [k, v] : Parametros)
        if (k == nome) return v;
    return {};
}

struct TServidorTeste::Impl {
    TOpcoesServidorTeste opcoes;
    xml::teste::TCertificadoTeste certificadoProprio;  // when opcoes.Emissor names its issuer
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::vector<std::tuple<std::string, std::string, TManipulador>> routes;
    std::vector<TRequisicaoTeste> received;
    std::atomic<int> dropHandshakes{0};

    void Handle(const httplib::Request& req, httplib::Response& res) {
        TRequisicaoTeste r;
        r.Metodo = req.method;
        r.Caminho = req.path;
        r.Versao = req.version;
        r.Corpo = req.body;
        for (const auto& [k, v] : req.headers) r.Cabecalhos.emplace_back(k, v);
        for (const auto& [k, v] : req.params) r.Parametros.emplace_back(k, v);
        for (const auto& [k, f] : req.files) r.Partes.push_back({f.name, f.content, f.filename, f.content_type});
        r.CertificadoCliente = PeerCommonName(req.ssl);
        r.PortaCliente = req.remote_port;

        TManipulador handler;
        {
            std::lock_guard lock(mutex);
            received.push_back(r);
            for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
                const auto& [m, p, h] = *it;
                if ((m == r.Metodo || (m == "GET" && r.Metodo == "HEAD")) && (p == "*" || p == r.Caminho)) {
                    handler = h;
                    break;
                }
            }
        }
        if (!handler) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        TRespostaTeste a = handler(r);
        if (a.AtrasoMs > 0) {
            std::unique_lock lock(mutex);
            stopping.wait_for(lock, std::chrono::milliseconds(a.AtrasoMs), [&] { return stopped; });
        }
        if (a.Fechar && req.ssl) {
            // Both ways shut: nothing of the answer reaches the client.
            ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
            return;
        }
        if (a.CortarEm >= 0 && req.ssl) {
            // Written here as the server would write it, cut where asked.
            std::string bruto = "HTTP/1.1 " + std::to_string(a.Status) + " OK\r\nContent-Type: " + a.ContentType +
                                "\r\nContent-Length: " + std::to_string(a.Corpo.size()) + "\r\n";
            for (const auto& [k, v] : a.Cabecalhos) bruto += k + ": " + v + "\r\n";
            bruto += "\r\n" + a.Corpo.substr(0, std::min(a.Corpo.size(), static_cast<size_t>(a.CortarEm)));
            SSL_write(const_cast<SSL*>(req.ssl), bruto.data(), static_cast<int>(bruto.size()));
            ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
            return;
        }
        res.status = a.Status;
        for (const auto& [k, v] : a.Cabecalhos) res.set_header(k.c_str(), v);
        res.set_content(a.Corpo, a.ContentType.c_str());
    }
};

namespace {

xml::teste::TCertificadoTeste NovaAutoridade() {
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = "Autoridade de teste";
    o.Organization = "Autoridade de teste";
    o.Autoridade = true;
    o.Serial = 7;
    return xml::teste::GerarCertificadoTeste(o);
}

std::string LerArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The authority kept in the folder (its certificate and key in one file):
// the first process to need it makes it, and every other one of the run
// takes that one, so that fakes running as processes of their own are
// trusted through a single authority. The file appears whole (written
// aside, then linked in: a second maker takes the first one's).
xml::teste::TCertificadoTeste AutoridadeDaPasta(const std::string& pasta) {
    const std::string arquivo = pasta + "/autoridade-teste.pem";
    std::string texto = LerArquivo(arquivo);
    if (texto.find("PRIVATE KEY-----") == std::string::npos) {
        xml::teste::TCertificadoTeste nova = NovaAutoridade();
        const std::string aparte = arquivo + "." + std::to_string(::getpid());
        {
            std::ofstream f(aparte, std::ios::binary | std::ios::trunc);
            f << nova.CertPem << nova.KeyPem;
            if (!f) throw std::runtime_error("não foi possível gravar " + aparte);
        }
        const bool minha = ::link(aparte.c_str(), arquivo.c_str()) == 0;
        ::unlink(aparte.c_str());
        if (minha) return nova;
        texto = LerArquivo(arquivo);
    }
    const size_t chave = texto.find("-----BEGIN PRIVATE KEY-----") != std::string::npos
                             ? texto.find("-----BEGIN PRIVATE KEY-----")
                             : texto.find("-----BEGIN RSA PRIVATE KEY-----");
    if (chave == std::string::npos) throw std::runtime_error("autoridade de teste sem chave: " + arquivo);
    xml::teste::TCertificadoTeste ca;
    ca.CertPem = texto.substr(0, chave);
    ca.KeyPem = texto.substr(chave);
    return ca;
}

}  // namespace

const xml::teste::TCertificadoTeste& TServidorTeste::Autoridade() {
    static const xml::teste::TCertificadoTeste ca = [] {
        const char* pasta = std::getenv("QUARV_AUTORIDADE_TESTE");
        return pasta && *pasta ? AutoridadeDaPasta(pasta) : NovaAutoridade();
    }();
    return ca;
}

xml::teste::TCertificadoTeste TServidorTeste::EmitirCertificadoCliente(const std::string& commonName) {
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = commonName;
    o.Emissor = &Autoridade();
    o.Serial = 1000 + static_cast<long>(commonName.size());
    return xml::teste::GerarCertificadoTeste(o);
}

TServidorTeste::TServidorTeste(TOpcoesServidorTeste opcoes) : impl_(std::make_unique<Impl>()) {
    impl_->opcoes = std::move(opcoes);
    Impl* self = impl_.get();
    if (impl_->opcoes.Https) {
        if (impl_->opcoes.Emissor) {
            xml::teste::TOpcoesCertificadoTeste o;
            o.CommonName = "servidor";
            o.Organization = "Servidor de teste";
            o.AltNames = impl_->opcoes.NomesServidor;
            o.Emissor = impl_->opcoes.Emissor;
            o.Serial = static_cast<long>(::getpid() % 1000000) * 1000 + 900;
            impl_->certificadoProprio = xml::teste::GerarCertificadoTeste(o);
        }
        const auto& cert = impl_->opcoes.Emissor ? impl_->certificadoProprio
                                                 : ServerCertificate(impl_->opcoes.NomesServidor);
        bool requireClient = impl_->opcoes.ExigirCertificadoCliente;
        const int versaoMaxima = impl_->opcoes.VersaoMaximaTls;
        impl_->server = std::make_unique<httplib::SSLServer>([&cert, requireClient, versaoMaxima, self](SSL_CTX& ctx) {
            if (versaoMaxima) {
                // An old server: the old versions, which need the lowest
                // security level of this OpenSSL.
                SSL_CTX_set_security_level(&ctx, 0);
                SSL_CTX_set_min_proto_version(&ctx, TLS1_VERSION);
                SSL_CTX_set_max_proto_version(&ctx, versaoMaxima);
            }
            X509* x = ReadCert(cert.CertPem);
            EVP_PKEY* k = ReadKey(cert.KeyPem);
            bool ok = x && k && SSL_CTX_use_certificate(&ctx, x) == 1 && SSL_CTX_use_PrivateKey(&ctx, k) == 1;
            X509_free(x);
            EVP_PKEY_free(k);
            // A handshake dropped on purpose: the client has sent nothing yet.
            SSL_CTX_set_client_hello_cb(
                &ctx,
                [](SSL* ssl, int*, void* arg) {
                    auto* impl = static_cast<TServidorTeste::Impl*>(arg);
                    int n = impl->dropHandshakes.load();
                    while (n > 0 && !impl->dropHandshakes.compare_exchange_weak(n, n - 1)) {
                    }
                    if (n <= 0) return static_cast<int>(SSL_CLIENT_HELLO_SUCCESS);
                    ::shutdown(SSL_get_fd(ssl), SHUT_RDWR);
                    return static_cast<int>(SSL_CLIENT_HELLO_ERROR);
                },
                self);
            if (requireClient) {
                X509* ca = ReadCert(Autoridade().CertPem);
                X509_STORE_add_cert(SSL_CTX_get_cert_store(&ctx), ca);
                X509_free(ca);
                SSL_CTX_set_verify(&ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
                // Without a session id context a client that resumes its
                // session (after a dropped connection) gets an internal error.
                static const unsigned char contexto[] = "quarv-teste";
                SSL_CTX_set_session_id_context(&ctx, contexto, sizeof contexto - 1);
            }
            return ok;
        });
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& s = *impl_->server;
    if (!s.is_valid()) throw std::runtime_error("test server: invalid TLS setup");
    auto h = [self](const httplib::Request& req, httplib::Response& res) { self->Handle(req, res); };
    s.Get(".*", h);
    s.Post(".*", h);
    s.Put(".*", h);
    s.Patch(".*", h);
    s.Delete(".*", h);
    s.Options(".*", h);
    // Idle kept-alive connections hold the server's stop for this long.
    s.set_keep_alive_timeout(1);
    impl_->port = s.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("test server: cannot bind");
    impl_->thread = std::thread([&s] { s.listen_after_bind(); });
    for (int i = 0; i < 500 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TServidorTeste::~TServidorTeste() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

void TServidorTeste::Rota(std::string metodo, std::string caminho, TManipulador manipulador) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.emplace_back(std::move(metodo), std::move(caminho), std::move(manipulador));
}

int TServidorTeste::Porta() const { return impl_->port; }

std::string TServidorTeste::Url(std::string_view caminho) const {
    return std::string(impl_->opcoes.Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port) +
           std::string(caminho);
}

void TServidorTeste::FecharAntesDoPedido(int vezes) { impl_->dropHandshakes = vezes; }

std::vector<TRequisicaoTeste> TServidorTeste::Recebidas() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

}  // namespace net::teste
