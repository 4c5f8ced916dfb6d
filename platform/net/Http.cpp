/*
 * Sends HTTP requests through one libcurl handle per client and returns the status, headers and
 * body, or throws ENetError when the transfer fails. The request methods all end in Impl::Perform,
 * which holds a mutex while Configure sets the handle's options afresh and curl runs, calling
 * OnHeader, OnBody and OnProgress with a Transfer on the stack. HTTP error statuses are ordinary
 * answers. A change of proxy, client certificate or trusted authorities replaces the handle, so
 * connections kept from before are dropped. The closing section lends start-up, error sorting and
 * the host check to other curl clients.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/net/CurlShared.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Xml.h"

namespace net {

namespace {

// Compares header names and schemes without regard to case, for ASCII letters only, so the
// program's locale cannot change the result.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Threads that arrive together wait until the first has finished, so no handle is made on a
// half-started library.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Older PKCS#12 client certificates need the legacy provider too.
        xml::CarregarProvedoresOpenSSL();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// Fills in the reason phrase when the server sends none, as HTTP/2 does; an unlisted code gives an
// empty text.
std::string_view StandardReason(int code) {
    switch (code) {
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 409: return "Conflict";
        case 422: return "Unprocessable Entity";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

// Owns the header list for one request. curl_slist_append copies the text, so temporaries may be
// passed in, but the list itself must outlive the transfer.
struct CurlSlist {
    curl_slist* list = nullptr;
    ~CurlSlist() { curl_slist_free_all(list); }
    void Add(const std::string& s) { list = curl_slist_append(list, s.c_str()); }
};

// Owns the multipart form, so it is freed even when Configure throws halfway through building it.
struct CurlMime {
    curl_mime* mime = nullptr;
    ~CurlMime() { curl_mime_free(mime); }
};

// A body that cannot be rewound: curl never sends it twice.
struct CorpoUmaVez {
    std::string_view resto;
};

// What the callbacks share during one request. It lives on Perform's stack, so its address is
// valid only while that call runs. With file set, the body goes to disk and the response's Body
// stays empty.
struct Transfer {
    THttpResponse* response;
    std::FILE* file = nullptr;
    const TProgressoHttp* progress = nullptr;
    bool fileWriteFailed = false;
    CorpoUmaVez corpo = {};
};

// Hands curl the next piece of the body and moves past it; returning 0 tells curl that the body
// has ended. A 10-byte body read through a 4-byte buffer goes out as 4, 4, 2 and then 0.
size_t OnReadBody(char* buffer, size_t size, size_t n, void* user) {
    auto* c = static_cast<CorpoUmaVez*>(user);
    const size_t k = std::min(size * n, c->resto.size());
    std::memcpy(buffer, c->resto.data(), k);
    c->resto.remove_prefix(k);
    return k;
}
// When curl wants to send the body again, for instance after a kept connection was dropped, the
// refused rewind makes the transfer fail instead of repeating the request.
int OnSeekBody(void*, curl_off_t, int) { return CURL_SEEKFUNC_CANTSEEK; }

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after a redirect or a 100 Continue): start over.
        t->response->Headers.Clear();
        // The reason phrase is what follows the second space: "HTTP/1.1 404 Not Found" gives "Not
        // Found". Without a second space it stays empty and Perform fills it in.
        auto sp = line.find(' ');
        auto sp2 = sp == std::string_view::npos ? sp : line.find(' ', sp + 1);
        t->response->StatusText = sp2 == std::string_view::npos ? std::string() : std::string(line.substr(sp2 + 1));
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        t->response->Headers.Add(line.substr(0, colon), value);
    }
    // The whole length is reported as used even for a line that was ignored; a smaller number
    // would make curl abort the transfer.
    return size * n;
}

size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    if (t->file) {
        if (std::fwrite(data, 1, bytes, t->file) != bytes) {
            // Returning fewer bytes than were given stops curl with a write error; the flag lets
            // Perform report a disk failure and not a network one.
            t->fileWriteFailed = true;
            return 0;
        }
    } else {
        t->response->Body.append(data, bytes);
    }
    return bytes;
}

// Reports the upload until the first byte of the answer arrives, then the download: 300 of 1000
// sent, later 50 of 200 received. The total is 0 while the size is unknown. A false from the
// caller's function becomes 1, which makes curl abort, and TipoDe then gives Cancelado.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->progress || !*t->progress) return 0;
    int64_t now = dlnow ? dlnow : ulnow;
    int64_t total = dlnow ? dltotal : (ultotal ? ultotal : dltotal);
    return (*t->progress)(now, total) ? 0 : 1;
}

// Sorts curl's codes into the few kinds that callers act on. FalhaDeConexao and RespostaPerdida
// rest on this grouping, so moving a code to another kind changes what they answer.
TTipoFalhaRede TipoDe(CURLcode rc) {
    switch (rc) {
        case CURLE_OPERATION_TIMEDOUT: return TTipoFalhaRede::TempoEsgotado;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return TTipoFalhaRede::Certificado;
        case CURLE_ABORTED_BY_CALLBACK: return TTipoFalhaRede::Cancelado;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_SEND_FAIL_REWIND:
        case CURLE_GOT_NOTHING: return TTipoFalhaRede::Conexao;
        default: return TTipoFalhaRede::Outro;
    }
}

bool Https(std::string_view url) {
    return url.size() >= 8 && SameName(url.substr(0, 8), "https://");
}

// Builds the message shown to the user. The address goes through UrlParaLog, so a query string or
// password in it does not reach the text; curl's own detail is added in brackets when there is
// one.
std::string TextoFalha(TTipoFalhaRede tipo, const std::string& url, const char* detail) {
    // A server that offers only a version of TLS older than 1.2 (which the
    // secure connection no longer accepts: refused as a version, or for the
    // old versions' signature) is told as such, not as a bad certificate.
    if (tipo == TTipoFalhaRede::Certificado && detail &&
        (std::strstr(detail, "unsupported protocol") || std::strstr(detail, "protocol version") ||
         std::strstr(detail, "no protocols available") || std::strstr(detail, "legacy sigalg")))
        return "O servidor " + UrlParaLog(url) +
               " só aceita uma versão antiga do TLS (anterior à 1.2), que a conexão segura não usa: peça ao "
               "responsável pelo servidor que o atualize (" + std::string(detail) + ")";
    std::string what;
    switch (tipo) {
        case TTipoFalhaRede::TempoEsgotado: what = "Tempo esgotado na comunicação com "; break;
        case TTipoFalhaRede::Certificado: what = "Falha de certificado na conexão segura com "; break;
        case TTipoFalhaRede::Cancelado: what = "Transferência cancelada: "; break;
        default: what = "Falha na comunicação com "; break;
    }
    std::string r = what + UrlParaLog(url);
    if (detail && *detail) r += " (" + std::string(detail) + ")";
    return r;
}

}  // namespace

// True for a broken connection or a time-out. An exception that is not an ENetError, or one of
// another kind such as a certificate failure or a cancellation, gives false.
bool FalhaDeConexao(const std::exception& e) {
    const auto* rede = dynamic_cast<const ENetError*>(&e);
    return rede && (rede->Tipo == TTipoFalhaRede::Conexao || rede->Tipo == TTipoFalhaRede::TempoEsgotado);
}

// Narrower than FalhaDeConexao: the connection had been made and then ended without a whole
// answer, so the server may already have acted on the request. A refused connection, an unresolved
// name and a time-out give false.
bool RespostaPerdida(const std::exception& e) {
    const auto* rede = dynamic_cast<const ENetError*>(&e);
    return rede && rede->Tipo == TTipoFalhaRede::Conexao &&
           (rede->Codigo == CURLE_GOT_NOTHING || rede->Codigo == CURLE_RECV_ERROR ||
            // the answer cut short, or a kept connection dropped after a
            // request sent once at most went out on it
            rede->Codigo == CURLE_PARTIAL_FILE || rede->Codigo == CURLE_SEND_FAIL_REWIND);
}

std::string THttpResponse::TextoUtf8() const {
    const std::string tipo = Header("Content-Type");
    const std::string minusc = rtl::LowerCase(tipo);
    // Searched in lower case, but the name is cut from the original text. From 'text/xml;
    // charset="ISO-8859-1"; x=y' the steps below leave '"ISO-8859-1"' and then the bare name.
    // Without a charset the bytes are returned untouched.
    const size_t p = minusc.find("charset=");
    if (p == std::string::npos) return Body;
    std::string nome = tipo.substr(p + 8);
    nome = nome.substr(0, nome.find(';'));
    nome = rtl::Trim(nome);
    if (nome.size() >= 2 && nome.front() == '"' && nome.back() == '"') nome = nome.substr(1, nome.size() - 2);
    const rtl::TEncoding codificacao = rtl::EncodingFromName(nome);
    return codificacao == rtl::TEncoding::UTF8 ? Body : rtl::ToUtf8(Body, codificacao);
}

// Stricter than TextoUtf8: a text that does not turn out to be valid UTF-8 raises EEncodingError
// instead of being returned.
std::string THttpResponse::TextoDeclaradoUtf8() const {
    const std::string tipo = rtl::LowerCase(Header("Content-Type"));
    const bool texto = tipo.empty() || tipo.find("xml") != std::string::npos ||
                       tipo.find("json") != std::string::npos || tipo.rfind("text/", 0) == 0;
    // Binary content goes back byte for byte, and a PDF is recognised by its first bytes even when
    // the server labels it as text.
    if (!texto || Body.rfind("%PDF-", 0) == 0) return Body;
    // An XML document says its encoding itself; its declaration without one
    // leaves it to the Content-Type.
    std::string_view t = Body;
    // The byte order mark and leading blanks are skipped only in the view, to find the
    // declaration; Body itself is decoded whole.
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    while (!t.empty() && (t[0] == ' ' || t[0] == '\t' || t[0] == '\r' || t[0] == '\n')) t.remove_prefix(1);
    const bool declarado = t.rfind("<?xml", 0) == 0 && t.substr(0, t.find("?>")).find("encoding") != std::string_view::npos;
    std::string r;
    try {
        // An encoding written in the XML declaration, or a UTF-16 byte order mark, wins over the
        // Content-Type; the charset header decides in the other cases.
        r = declarado || Body.rfind("\xFF\xFE", 0) == 0 || Body.rfind("\xFE\xFF", 0) == 0 ? xml::TextoXmlEmUtf8(Body)
                                                                                        : TextoUtf8();
    } catch (const xml::EXmlError& e) {
        // Callers then have a single exception type for an answer whose encoding cannot be read.
        throw rtl::EEncodingError(e.Message());
    }
    if (!rtl::IsValidUtf8(r))
        throw rtl::EEncodingError("A resposta não está na codificação que declara (UTF-8)");
    return r;
}

// ---------------------------------------------------------------- headers

void THttpHeaders::Add(std::string_view name, std::string_view value) { items_.emplace_back(name, value); }

// Removes each earlier entry of that name, whatever its case, so exactly one is left; Add keeps
// the earlier ones beside the new one.
void THttpHeaders::Set(std::string_view name, std::string_view value) {
    Remove(name);
    Add(name, value);
}

void THttpHeaders::Remove(std::string_view name) {
    std::erase_if(items_, [&](const Item& i) { return SameName(i.first, name); });
}

bool THttpHeaders::Contains(std::string_view name) const {
    for (const auto& i : items_)
        if (SameName(i.first, name)) return true;
    return false;
}

// Gives the first value in order of arrival. A missing header and one with an empty value look the
// same here; Contains tells them apart.
std::string THttpHeaders::Get(std::string_view name) const {
    for (const auto& i : items_)
        if (SameName(i.first, name)) return i.second;
    return {};
}

// For headers that may come several times, such as Set-Cookie, where Get would show only the
// first.
std::vector<std::string> THttpHeaders::GetAll(std::string_view name) const {
    std::vector<std::string> r;
    for (const auto& i : items_)
        if (SameName(i.first, name)) r.push_back(i.second);
    return r;
}

// ---------------------------------------------------------------- request

void THttpRequest::SetJson(std::string json) {
    Body = std::move(json);
    ContentType = "application/json; charset=utf-8";
}

void THttpRequest::SetForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    Body.clear();
    for (const auto& [k, v] : fields) {
        // Each field writes at least "=", so the body is empty only before the first one, and the
        // separator is right even when a name and its value are both empty.
        if (!Body.empty()) Body += '&';
        Body += rtl::UrlEncode(k, rtl::TUrlEncoding::Form);
        Body += '=';
        Body += rtl::UrlEncode(v, rtl::TUrlEncoding::Form);
    }
    ContentType = "application/x-www-form-urlencoded";
}

void THttpRequest::AddPart(std::string name, std::string value) {
    Multipart.push_back({std::move(name), std::move(value), {}, {}, {}});
}

void THttpRequest::AddFile(std::string name, std::string path, std::string fileName, std::string contentType) {
    // Sends the file's base name, not its local path, when the caller gives no name.
    if (fileName.empty()) fileName = std::filesystem::path(path).filename().string();
    Multipart.push_back({std::move(name), {}, std::move(path), std::move(fileName), std::move(contentType)});
}

std::string UrlParaLog(std::string_view url) {
    std::string u(url);
    if (auto q = u.find_first_of("?#"); q != std::string::npos) u.erase(q);
    auto scheme = u.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t pathStart = u.find('/', hostStart);
    size_t at = u.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
    if (at != std::string::npos && at >= hostStart) u.erase(hostStart, at + 1 - hostStart);
    return u;
}

// ---------------------------------------------------------------- client

struct THttpClient::Impl {
    CURL* curl = nullptr;
    // Held for a whole transfer, since a curl handle serves one request at a time: calls from
    // several threads queue up. It is not recursive, so the log and progress functions must not
    // call the same client.
    std::mutex mutex;
    int timeoutMs = 30000;
    int connectTimeoutMs = 15000;
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxyUser, proxyPassword;
    std::string userAgent = "QUARV";
    THttpHeaders defaultHeaders;
    bool followRedirects = false;
    bool decodificarConteudo = true;
    int maxRedirects = 5;
    TVersaoTLS versaoTLS = TVersaoTLS::Padrao;

    // Decides what cert and key hold: the PEM texts themselves (Pem), paths of PEM files (Files),
    // or the PKCS#12 bytes in cert with key left empty (Pkcs12).
    enum class Cert { None, Pem, Files, Pkcs12 } certKind = Cert::None;
    std::string cert, key, certPassword;

    // Those added (AddTrustedAuthorities), kept for the client's life, and
    // the list set as a whole (SetTrustedAuthorities), replaced each time.
    std::vector<X509*> authorities, authoritiesSet;
    TLogHttp log;

    ~Impl() {
        // The handle goes first, because its options may still point into the strings and
        // authorities released below.
        if (curl) curl_easy_cleanup(curl);
        for (X509* x : authorities) X509_free(x);
        for (X509* x : authoritiesSet) X509_free(x);
        // Overwrites the secrets before the memory is given back; a plain destructor would leave
        // them readable there.
        OPENSSL_cleanse(certPassword.data(), certPassword.size());
        OPENSSL_cleanse(key.data(), key.size());
        OPENSSL_cleanse(proxyPassword.data(), proxyPassword.size());
    }

    // A new handle: connections made with other credentials, proxy or
    // authorities are never reused.
    void Renew() {
        // Waits for a running transfer to end before its handle is replaced. The new handle needs
        // no set-up here, as Configure sets the options for each request.
        std::lock_guard lock(mutex);
        if (curl) curl_easy_cleanup(curl);
        curl = curl_easy_init();
        if (!curl) throw ENetError("Falha ao iniciar o cliente HTTP", TTipoFalhaRede::Outro);
    }

    // Adds our authorities to the store curl has filled with the system's,
    // and gives the handshake the name the server's certificate must carry:
    // a server of another name is refused before our certificate (an
    // e-CNPJ, an e-CPF) reaches it, not after.
    static CURLcode OnSslContext(CURL* curl, void* sslctx, void* user) {
        auto* self = static_cast<Impl*>(user);
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
        // The store takes a reference of its own to each certificate, so the vectors still own
        // theirs and can serve the next handshake.
        for (X509* x : self->authorities) X509_STORE_add_cert(store, x);
        for (X509* x : self->authoritiesSet) X509_STORE_add_cert(store, x);
        ERR_clear_error();  // an authority already present is not an error
        // (The address being connected: a redirect followed is its own.)
        char* url = nullptr;
        curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &url);
        // An address whose host cannot be read gives an empty name, which is refused: the
        // handshake fails rather than go on without the name check.
        return detail::ExigirNomeNoHandshake(sslctx, detail::HostDaUrl(url ? url : "")) ? CURLE_OK
                                                                                       : CURLE_SSL_CONNECT_ERROR;
    }

    void Configure(const THttpRequest& req, Transfer& t, CurlSlist& headers, CurlMime& mime) {
        // Clears the options of the previous request but keeps open connections, so requests to
        // the same server can still share one. Whatever a request needs must therefore be set
        // below each time.
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, req.Url.c_str());
        // Other schemes that curl knows, such as file, are refused.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its time-outs, which is not allowed in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
        if (req.ProtocolVersion == "1.0") curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
        else if (req.ProtocolVersion == "1.1") curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        // With this on, curl asks for compressed content and unpacks it, so Body holds the decoded
        // bytes; with it off, the body is kept as it came.
        if (decodificarConteudo) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        // A request's own time-out wins when it is 0 or more; a negative one means the client's.
        // To curl, 0 means no limit on the whole transfer.
        long timeout = req.TimeoutMs >= 0 ? req.TimeoutMs : timeoutMs;
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
        // Connecting may not take longer than the whole request: a total of 5000 with a connect
        // limit of 15000 gives 5000, while totals of 30000 or 0 leave 15000.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(timeout > 0 && timeout < connectTimeoutMs ? timeout : connectTimeoutMs));

        // Server certificates: always verified, host name included.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &Impl::OnSslContext);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, this);

        // Each value sets the lowest version accepted; newer ones can still be agreed on. Padrao
        // leaves the choice to curl and OpenSSL.
        switch (versaoTLS) {
            case TVersaoTLS::Padrao: break;
            case TVersaoTLS::TLSv1_0: curl_easy_setopt(curl, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_0); break;
            case TVersaoTLS::TLSv1_1: curl_easy_setopt(curl, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_1); break;
            case TVersaoTLS::TLSv1_2: curl_easy_setopt(curl, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2); break;
            case TVersaoTLS::TLSv1_3: curl_easy_setopt(curl, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_3); break;
        }

        if (followRedirects) {
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects));
            // What went out encrypted is never sent again in the clear.
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, Https(req.Url) ? "https" : "http,https");
        }

        if (!proxyHost.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXY, proxyHost.c_str());
            if (proxyPort > 0) curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(proxyPort));
            if (!proxyUser.empty()) {
                curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.c_str());
                curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
            }
        } else {
            // Not even an environment variable may send our traffic elsewhere.
            curl_easy_setopt(curl, CURLOPT_PROXY, "");
        }

        switch (certKind) {
            case Cert::None: break;
            case Cert::Pem: {
                // NOCOPY leaves curl pointing into cert and key, so the strings must stay
                // unchanged until the transfer ends. The small curl_blob structures are copied and
                // may be local.
                curl_blob c{cert.data(), cert.size(), CURL_BLOB_NOCOPY};
                curl_blob k{key.data(), key.size(), CURL_BLOB_NOCOPY};
                curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &c);
                curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
                curl_easy_setopt(curl, CURLOPT_SSLKEY_BLOB, &k);
                curl_easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
                break;
            }
            case Cert::Files:
                curl_easy_setopt(curl, CURLOPT_SSLCERT, cert.c_str());
                curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
                curl_easy_setopt(curl, CURLOPT_SSLKEY, key.c_str());
                curl_easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
                break;
            case Cert::Pkcs12: {
                curl_blob c{cert.data(), cert.size(), CURL_BLOB_NOCOPY};
                curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &c);
                curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "P12");
                break;
            }
        }
        // The same option opens an encrypted PEM key and a PKCS#12 file.
        if (certKind != Cert::None && !certPassword.empty())
            curl_easy_setopt(curl, CURLOPT_KEYPASSWD, certPassword.c_str());

        // Method and body.
        const std::string& m = req.Method;
        // A GET or DELETE that carries a body has to take the POST route below, with the method's
        // name put over it.
        bool hasBody = !req.Body.empty() || !req.Multipart.empty();
        if (m == "HEAD") {
            // Tells curl not to wait for a body, which a HEAD answer announces in its headers but
            // never sends.
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        } else if (m == "GET" && !hasBody) {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        } else {
            // Changes only the word sent as the method; whether a body goes along is decided by
            // the options that follow.
            if (m != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m.c_str());
            if (!req.Multipart.empty()) {
                mime.mime = curl_mime_init(curl);
                for (const auto& p : req.Multipart) {
                    curl_mimepart* part = curl_mime_addpart(mime.mime);
                    curl_mime_name(part, p.Nome.c_str());
                    if (!p.Arquivo.empty()) {
                        // Fails here, before anything is sent, when the file cannot be reached.
                        // Its content is read during the transfer and not loaded now.
                        if (curl_mime_filedata(part, p.Arquivo.c_str()) != CURLE_OK)
                            throw ENetError("Arquivo não encontrado para envio: " + p.Arquivo, TTipoFalhaRede::Outro);
                    } else {
                        curl_mime_data(part, p.Valor.data(), p.Valor.size());
                    }
                    // Has to follow curl_mime_filedata, which sets the name to the local file's
                    // own and would overwrite one given earlier.
                    if (!p.NomeArquivo.empty()) curl_mime_filename(part, p.NomeArquivo.c_str());
                    if (!p.ContentType.empty()) curl_mime_type(part, p.ContentType.c_str());
                }
                curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.mime);
            } else if (m == "POST" || m == "PUT" || m == "PATCH" || hasBody) {
                curl_easy_setopt(curl, CURLOPT_POST, 1L);
                if (req.EnviarUmaVez) {
                    // The view points into the request's body, which the caller keeps alive until
                    // Perform returns.
                    t.corpo.resto = req.Body;
                    curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnReadBody);
                    curl_easy_setopt(curl, CURLOPT_READDATA, &t.corpo);
                    curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, OnSeekBody);
                } else {
                    // curl does not copy this buffer either. Body may hold zero bytes, so its
                    // length is given apart and not found by a terminator.
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.Body.data());
                }
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.Body.size()));
            }
        }

        // Headers: the request's own win over the defaults.
        for (const auto& [k, v] : defaultHeaders.Items())
            if (!req.Headers.Contains(k) && !(SameName(k, "Content-Type") && !req.ContentType.empty()))
                headers.Add(k + ": " + v);
        // "Name;" is curl's way to send a header with an empty value; "Name:" would remove the
        // header instead.
        for (const auto& [k, v] : req.Headers.Items()) headers.Add(v.empty() ? k + ";" : k + ": " + v);
        // A Content-Type among the request's headers wins over the ContentType field, which wins
        // over the default headers. For a multipart form curl writes the header itself, as it
        // alone knows the boundary between the parts.
        if (!req.ContentType.empty() && !req.Headers.Contains("Content-Type") && req.Multipart.empty())
            headers.Add("Content-Type: " + req.ContentType);
        // Stops curl from adding "Expect: 100-continue" to larger bodies, which costs a wait at
        // servers that do not answer it. A request that sets the header itself keeps it.
        if (!req.Headers.Contains("Expect")) headers.Add("Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        // curl leaves its progress callback uncalled unless NOPROGRESS is turned off, so without a
        // function there is nothing to pay for.
        if (t.progress && *t.progress) {
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        }
    }

    // Runs one request from start to end on the calling thread. The response, the Transfer, the
    // header list and the form are locals declared before Configure, so the pointers given to curl
    // stay good until the transfer ends and are released on an exception too.
    THttpResponse Perform(const THttpRequest& req, const TProgressoHttp* progress, std::FILE* file) {
        std::lock_guard lock(mutex);
        THttpResponse resp;
        Transfer t{&resp, file, progress};
        CurlSlist headers;
        CurlMime mime;
        Configure(req, t, headers, mime);
        char error[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

        auto started = std::chrono::steady_clock::now();
        CURLcode rc = curl_easy_perform(curl);
        // The request's buffers go away with this call; curl must not keep them.
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
        long ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());

        if (rc != CURLE_OK) {
            // Comes first, because curl reports the refused write as an error of its own that
            // would read like a network failure.
            if (t.fileWriteFailed)
                throw ENetError("Falha ao gravar o arquivo recebido de " + UrlParaLog(req.Url), TTipoFalhaRede::Outro,
                                rc);
            TTipoFalhaRede tipo = TipoDe(rc);
            if (log) log(req.Method + " " + UrlParaLog(req.Url) + " -> falha (" + curl_easy_strerror(rc) + ", " +
                         std::to_string(ms) + " ms)");
            const std::string detalhe = error[0] ? error : curl_easy_strerror(rc);
            // The request's own address is https, so the protocol refused can only be that of a
            // redirect to plain http.
            if (rc == CURLE_UNSUPPORTED_PROTOCOL && followRedirects && Https(req.Url))
                throw ENetError("O servidor de " + UrlParaLog(req.Url) +
                                    " mandou a requisição para um endereço sem criptografia (http): ela não foi "
                                    "reenviada para lá (" + detalhe + ")",
                                TTipoFalhaRede::Outro, rc);
            // Tested before the general message, which would call a server without TLS a
            // certificate failure; the kind is Outro for the same reason.
            if (detail::SemTLS(rc, detalhe))
                throw ENetError("O servidor de " + UrlParaLog(req.Url) +
                                    " não respondeu com uma conexão segura (TLS): o endereço é de um serviço sem "
                                    "criptografia (http) ou de outra porta (" + detalhe + ")",
                                TTipoFalhaRede::Outro, rc);
            throw ENetError(TextoFalha(tipo, req.Url, detalhe.c_str()), tipo, rc);
        }
        // From here on there is an answer, whatever its status: a 404 or 500 is returned and left
        // for the caller to judge by StatusCode.
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        resp.StatusCode = static_cast<int>(code);
        if (resp.StatusText.empty()) resp.StatusText = std::string(StandardReason(resp.StatusCode));
        char* effective = nullptr;
        curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
        // The last address reached, which differs from the one asked after a redirect. The text
        // belongs to the curl handle, so it is copied.
        resp.Url = effective ? effective : req.Url;
        if (log) log(req.Method + " " + UrlParaLog(req.Url) + " -> " + std::to_string(code) + " (" +
                     std::to_string(ms) + " ms)");
        return resp;
    }
};

THttpClient::THttpClient() : impl_(std::make_unique<Impl>()) {
    // Must come before the first curl_easy_init, which would otherwise start the library itself
    // without the OpenSSL providers.
    GlobalInit();
    impl_->curl = curl_easy_init();
    if (!impl_->curl) throw ENetError("Falha ao iniciar o cliente HTTP", TTipoFalhaRede::Outro);
}

THttpClient::~THttpClient() = default;

// A negative time counts as 0, which lifts the limit on the whole request.
void THttpClient::SetTimeout(int ms) { impl_->timeoutMs = ms < 0 ? 0 : ms; }
void THttpClient::SetConnectTimeout(int ms) { impl_->connectTimeoutMs = ms < 0 ? 0 : ms; }

// Renews the handle, so a connection opened directly or through the former proxy is not used for
// later requests.
void THttpClient::SetProxy(std::string host, int port, std::string user, std::string password) {
    impl_->proxyHost = std::move(host);
    impl_->proxyPort = port;
    impl_->proxyUser = std::move(user);
    impl_->proxyPassword = std::move(password);
    impl_->Renew();
}

void THttpClient::SetVersaoMinimaTLS(TVersaoTLS versao) { impl_->versaoTLS = versao; }

void THttpClient::SetUserAgent(std::string userAgent) { impl_->userAgent = std::move(userAgent); }
THttpHeaders& THttpClient::DefaultHeaders() { return impl_->defaultHeaders; }

void THttpClient::SetDecodificarConteudo(bool decodificar) { impl_->decodificarConteudo = decodificar; }

// Redirects are not followed unless this is called; the 3xx answer itself is then returned.
void THttpClient::SetFollowRedirects(bool follow, int maxRedirects) {
    impl_->followRedirects = follow;
    impl_->maxRedirects = maxRedirects;
}

void THttpClient::SetClientCertificatePem(std::string certificatePem, std::string keyPem, std::string keyPassword) {
    // Drops the former certificate together with the connections made under it before the new one
    // is stored.
    ClearClientCertificate();
    impl_->certKind = Impl::Cert::Pem;
    impl_->cert = std::move(certificatePem);
    impl_->key = std::move(keyPem);
    impl_->certPassword = std::move(keyPassword);
}

void THttpClient::SetClientCertificateFiles(std::string certificatePath, std::string keyPath, std::string keyPassword) {
    ClearClientCertificate();
    impl_->certKind = Impl::Cert::Files;
    impl_->cert = std::move(certificatePath);
    impl_->key = std::move(keyPath);
    impl_->certPassword = std::move(keyPassword);
}

void THttpClient::SetClientCertificatePkcs12(std::string pkcs12, std::string password) {
    ClearClientCertificate();
    impl_->certKind = Impl::Cert::Pkcs12;
    impl_->cert = std::move(pkcs12);
    impl_->certPassword = std::move(password);
}

void THttpClient::ClearClientCertificate() {
    // The order matters: the old handle may still point into these strings, so it goes first. The
    // secrets are then overwritten before clear, which only resets the length and leaves the bytes
    // in memory.
    impl_->Renew();
    OPENSSL_cleanse(impl_->key.data(), impl_->key.size());
    OPENSSL_cleanse(impl_->certPassword.data(), impl_->certPassword.size());
    impl_->certKind = Impl::Cert::None;
    impl_->cert.clear();
    impl_->key.clear();
    impl_->certPassword.clear();
}

void THttpClient::AddTrustedAuthorities(std::string_view pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    int read = 0, added = 0;
    // Reads one certificate after another until the next cannot be read. The normal end of the
    // text also leaves an OpenSSL error behind, hence the clearing after the loop.
    while (X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        ++read;
        // One already trusted is not added again (a setting applied anew).
        const bool known = std::any_of(impl_->authorities.begin(), impl_->authorities.end(),
                                       [x](X509* a) { return X509_cmp(a, x) == 0; });
        if (known) {
            X509_free(x);
        } else {
            impl_->authorities.push_back(x);
            ++added;
        }
    }
    BIO_free(bio);
    ERR_clear_error();
    // Only a text without any readable certificate is an error; one whose certificates are all
    // known already is accepted. With one known and one new, read is 2 and added is 1.
    if (read == 0) throw ENetError("Nenhum certificado de autoridade válido foi informado", TTipoFalhaRede::Certificado);
    // Open connections are given up only when the trust has really changed.
    if (added > 0) impl_->Renew();
}

void THttpClient::SetTrustedAuthorities(std::string_view pem) {
    std::vector<X509*> novas;
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    while (X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) novas.push_back(x);
    BIO_free(bio);
    ERR_clear_error();
    // A blank text is a valid way to empty the list, while other text without a certificate
    // raises. Nothing has been replaced by then, so the former list stays in force.
    if (novas.empty() && !rtl::Trim(std::string(pem)).empty())
        throw ENetError("Nenhum certificado de autoridade válido foi informado", TTipoFalhaRede::Certificado);
    std::vector<X509*>& atuais = impl_->authoritiesSet;
    // Compared in order, so the same certificates in another order count as a change. An equal
    // list keeps the handle and its connections, which makes it cheap to apply a setting again.
    const bool iguais = novas.size() == atuais.size() &&
                        std::equal(novas.begin(), novas.end(), atuais.begin(),
                                   [](X509* a, X509* b) { return X509_cmp(a, b) == 0; });
    if (iguais) {
        for (X509* x : novas) X509_free(x);
        return;
    }
    for (X509* x : atuais) X509_free(x);
    atuais = std::move(novas);
    // No connection made under the former list is used again.
    impl_->Renew();
}

// The function receives one line per request: the method, the shortened address, the result and
// the time taken. Headers and bodies are not passed to it.
void THttpClient::SetLog(TLogHttp log) { impl_->log = std::move(log); }

// An empty progress function is allowed. Only its address is passed on, which is enough because
// the call does not return before the transfer ends.
THttpResponse THttpClient::Execute(const THttpRequest& request, const TProgressoHttp& progress) {
    return impl_->Perform(request, &progress, nullptr);
}

namespace {
THttpRequest Simple(std::string method, std::string_view url, std::string body, std::string contentType,
                    const THttpHeaders& headers) {
    THttpRequest r;
    r.Method = std::move(method);
    r.Url = url;
    r.Body = std::move(body);
    r.ContentType = std::move(contentType);
    r.Headers = headers;
    return r;
}
}  // namespace

THttpResponse THttpClient::Get(std::string_view url, const THttpHeaders& headers) {
    return Execute(Simple("GET", url, {}, {}, headers));
}

THttpResponse THttpClient::Delete(std::string_view url, const THttpHeaders& headers) {
    return Execute(Simple("DELETE", url, {}, {}, headers));
}

THttpResponse THttpClient::Post(std::string_view url, std::string body, std::string contentType,
                                const THttpHeaders& headers) {
    return Execute(Simple("POST", url, std::move(body), std::move(contentType), headers));
}

THttpResponse THttpClient::Put(std::string_view url, std::string body, std::string contentType,
                               const THttpHeaders& headers) {
    return Execute(Simple("PUT", url, std::move(body), std::move(contentType), headers));
}

THttpResponse THttpClient::PostJson(std::string_view url, std::string json, const THttpHeaders& headers) {
    THttpRequest r = Simple("POST", url, {}, {}, headers);
    r.SetJson(std::move(json));
    return Execute(r);
}

// Writes the answer to a temporary file and moves it over the target only after a successful
// status and a clean close, so a failed download leaves an existing target as it was. An HTTP
// error does not raise: the response comes back with its status and, up to 1 MiB, the server's
// text in Body.
THttpResponse THttpClient::Download(std::string_view url, const std::string& path, const TProgressoHttp& progress,
                                    const THttpHeaders& headers) {
    THttpRequest r = Simple("GET", url, {}, {}, headers);
    // A name of its own beside the target, made new (no link or file
    // another account left is written into), renamed into place when whole.
    std::string partial = rtl::ToNativePath(path) + ".XXXXXX.partial";
    // The 8 is the length of ".partial", which follows the six characters that are replaced to
    // make the name unique.
    const int fd = ::mkostemps(partial.data(), 8, O_CLOEXEC);
    // mkostemps makes the file private to its owner; this gives it the rights of an ordinary new
    // file, such as 0644 under a umask of 022.
    if (fd >= 0) ::fchmod(fd, 0666 & ~static_cast<mode_t>(rtl::ProcessUmask()));
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        // Saved at once, since close and unlink may overwrite errno.
        const int e = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(partial.c_str());
        }
        throw rtl::EInOutError("Não foi possível criar o arquivo: " + partial, e);
    }
    THttpResponse resp;
    try {
        resp = impl_->Perform(r, &progress, f);
    } catch (...) {
        // The file has to be closed and removed on every failure of the transfer, a cancellation
        // by the progress function included.
        std::fclose(f);
        std::remove(partial.c_str());
        throw;
    }
    // Buffered bytes are written only now, so a full disk may show up here and not in OnBody.
    bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (resp.Ok() && closed) {
        // The temporary file lies beside the target, so this replaces it in one step and a reader
        // sees the old file or the whole new one.
        std::filesystem::rename(partial, path, ec);
        if (ec) {
            std::filesystem::remove(partial, ec);
            throw rtl::EInOutError("Não foi possível gravar o arquivo: " + path, ec.value());
        }
    } else {
        // Keep what the server said (an error page, usually) for the caller.
        if (closed && std::filesystem::file_size(partial, ec) <= (1u << 20) && !ec) resp.Body = rtl::ReadFileBytes(partial);
        std::filesystem::remove(partial, ec);
        if (!closed) throw rtl::EInOutError("Falha ao gravar o arquivo: " + partial);
    }
    return resp;
}

}  // namespace net

// Shared with the other curl-based clients of this folder.
namespace net::detail {
void CurlGlobalInit() { GlobalInit(); }
TTipoFalhaRede TipoFalhaCurl(int rc) { return TipoDe(static_cast<CURLcode>(rc)); }

std::string HostDaUrl(const char* url) {
    CURLU* u = curl_url();
    std::string host;
    char* h = nullptr;
    if (u && curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK && h)
        host = h;
    // curl allocates the host text, so it is freed by curl. Both releases accept null, which
    // covers an address that could not be read.
    curl_free(h);
    curl_url_cleanup(u);
    // An IPv6 address comes in brackets.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host;
}

bool ExigirNomeNoHandshake(void* sslctx, const std::string& host) {
    if (host.empty()) return false;
    // The parameters belong to the SSL_CTX and are not freed here; connections made from it take
    // them over.
    X509_VERIFY_PARAM* p = SSL_CTX_get0_param(static_cast<SSL_CTX*>(sslctx));
    // A certificate for "*.example.com" still matches, but one such as "www*.example.com" does
    // not.
    X509_VERIFY_PARAM_set_hostflags(p, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // An address is matched as an address, a name as a name.
    const bool ok = X509_VERIFY_PARAM_set1_ip_asc(p, host.c_str()) == 1 ||
                    (ERR_clear_error(), X509_VERIFY_PARAM_set1_host(p, host.c_str(), host.size()) == 1);
    // Trying a name as an address leaves an error in OpenSSL's queue, which the handshake could
    // later take for its own.
    ERR_clear_error();
    return ok;
}

// A server that answers in plain text sends bytes that OpenSSL tries to read as a TLS record,
// which gives one of these messages. The test rests on OpenSSL's wording: a text it does not know
// is reported as an ordinary certificate failure.
bool SemTLS(int rc, const std::string& detalhe) {
    return rc == CURLE_SSL_CONNECT_ERROR &&
           (detalhe.find("wrong version number") != std::string::npos ||
            detalhe.find("packet length too long") != std::string::npos ||
            detalhe.find("record layer failure") != std::string::npos);
}
}  // namespace net::detail
