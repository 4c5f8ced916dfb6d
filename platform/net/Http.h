#pragma once
// HTTP(S) client. One THttpClient per service, reused across requests so that
// connections (and TLS sessions) are kept. Server certificates are always
// verified, against the system's authorities plus any the caller adds, and
// their name within the handshake itself, so that a client certificate goes
// only to the server named; there is no switch to turn that off. Redirects
// are followed only when asked, and never from https to http.
// Request bodies, passwords and keys are never written to the log.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/Exception.h"

namespace net {

enum class TTipoFalhaRede {
    Conexao,         // name resolution, refused or dropped connection
    TempoEsgotado,   // the time-out ran out
    Certificado,     // the server's certificate was not accepted (or ours refused)
    Cancelado,       // a progress callback asked to stop
    Outro
};

class ENetError : public rtl::Exception {
public:
    ENetError(std::string message, TTipoFalhaRede tipo, int codigo = 0)
        : rtl::Exception(std::move(message)), Tipo(tipo), Codigo(codigo) {}
    TTipoFalhaRede Tipo;
    int Codigo;  // the transfer library's error code
};

// Whether the failure is a server that could not be reached (its name, the
// connection, the time-out): what a request made later may get past. A
// certificate refused is not one (the set-up must change).
bool FalhaDeConexao(const std::exception& e);
// Whether the request went out whole and the connection then ended without
// an answer (an empty reply, a reset or a close while the answer was
// awaited): the server may have acted on it, as after a time-out.
bool RespostaPerdida(const std::exception& e);

// Header list in order; names compared without regard to case.
class THttpHeaders {
public:
    using Item = std::pair<std::string, std::string>;
    void Add(std::string_view name, std::string_view value);
    // Replaces every header of this name by one.
    void Set(std::string_view name, std::string_view value);
    void Remove(std::string_view name);
    bool Contains(std::string_view name) const;
    // The first value of this name ("" when absent).
    std::string Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<Item>& Items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<Item> items_;
};

struct TParteMultipart {
    std::string Nome;
    std::string Valor;           // the content, when not from a file
    std::string Arquivo;         // path of a file to send as the content
    std::string NomeArquivo;     // filename shown to the server (empty: a plain field)
    std::string ContentType;     // empty: the library's default
};

struct THttpRequest {
    std::string Method = "GET";  // any method: GET, POST, PUT, PATCH, DELETE, HEAD, OPTIONS...
    std::string Url;
    THttpHeaders Headers;
    std::string Body;
    std::string ContentType;
    std::vector<TParteMultipart> Multipart;  // when not empty, the body is multipart/form-data
    int TimeoutMs = -1;                      // -1: the client's time-out
    // The HTTP version asked for: "1.0" or "1.1" speak only that version;
    // empty lets the connection choose (HTTP/2 where the server offers it).
    std::string ProtocolVersion;
    // Sent once at most: a kept connection the server dropped after reading
    // the request is not tried again with the request sent a second time, and
    // the failure is the answer lost (RespostaPerdida), as for a request that
    // acts on the server (a document sent for authorisation).
    bool EnviarUmaVez = false;

    // Body helpers.
    void SetJson(std::string json);
    // application/x-www-form-urlencoded from name/value pairs.
    void SetForm(const std::vector<std::pair<std::string, std::string>>& fields);
    void AddPart(std::string name, std::string value);
    void AddFile(std::string name, std::string path, std::string fileName = {}, std::string contentType = {});
};

struct THttpResponse {
    int StatusCode = 0;
    std::string StatusText;
    THttpHeaders Headers;
    std::string Body;
    std::string Url;  // the final address (differs after a followed redirect)

    bool Ok() const { return StatusCode >= 200 && StatusCode < 300; }
    std::string Header(std::string_view name) const { return Headers.Get(name); }
    // The body in UTF-8, decoded by the charset its Content-Type declares
    // (none: UTF-8). Raises rtl::EEncodingError for a charset unknown here.
    std::string TextoUtf8() const;
    // The body of a text answer (XML, JSON, a page) in UTF-8 by the charset
    // it declares: an XML document's own declaration (which is then made
    // UTF-8's), else the Content-Type's, else UTF-8; a body of another kind
    // (a PDF) as it came. A text that is not of its charset, or a charset
    // unknown here, raises rtl::EEncodingError naming it: it is never kept
    // as bytes under another declaration.
    std::string TextoDeclaradoUtf8() const;
};

// Progress of a transfer: bytes so far and expected (0 when unknown). Return
// false to cancel.
using TProgressoHttp = std::function<bool(int64_t atual, int64_t total)>;
// Receives one line per request: method, address without query or
// credentials, status and time; never bodies, headers or passwords.
using TLogHttp = std::function<void(const std::string& linha)>;

// The oldest TLS version a client accepts (Padrao: the library's own floor).
enum class TVersaoTLS { Padrao, TLSv1_0, TLSv1_1, TLSv1_2, TLSv1_3 };

class THttpClient {
public:
    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Whole-request time-out (0: none) and connection time-out, in milliseconds.
    void SetTimeout(int ms);
    void SetConnectTimeout(int ms);
    void SetProxy(std::string host, int port, std::string user = {}, std::string password = {});
    void SetVersaoMinimaTLS(TVersaoTLS versao);
    void SetUserAgent(std::string userAgent);
    // Headers sent with every request (a request's own header of the same
    // name wins).
    THttpHeaders& DefaultHeaders();
    void SetFollowRedirects(bool follow, int maxRedirects = 5);
    // On (the default) the client asks for compressed answers and
    // decompresses them; off, it sends no Accept-Encoding of its own and
    // hands the body over as received (Content-Encoding kept), for callers
    // that decompress themselves.
    void SetDecodificarConteudo(bool decodificar);

    // Client certificate for mutual TLS; all kept in memory.
    void SetClientCertificatePem(std::string certificatePem, std::string keyPem, std::string keyPassword = {});
    void SetClientCertificateFiles(std::string certificatePath, std::string keyPath, std::string keyPassword = {});
    void SetClientCertificatePkcs12(std::string pkcs12, std::string password);
    void ClearClientCertificate();

    // Authorities (PEM, one or more certificates) trusted in addition to the
    // system's; one already trusted is not added again. Raises ENetError
    // when the text holds no certificate.
    void AddTrustedAuthorities(std::string_view pem);
    // The authorities (PEM) trusted beside the system's and those added are
    // these, and only these (empty: none): the list given before is replaced,
    // so one taken off it is no longer trusted, and no connection made under
    // the former list is used again. Those added (AddTrustedAuthorities)
    // stay. The same list given again changes nothing. Raises ENetError
    // when a text that is not empty holds no certificate.
    void SetTrustedAuthorities(std::string_view pem);

    void SetLog(TLogHttp log);

    // Performs the request; a status of 4xx or 5xx is a response, not an
    // error. Raises ENetError when no response came.
    THttpResponse Execute(const THttpRequest& request, const TProgressoHttp& progress = nullptr);

    THttpResponse Get(std::string_view url, const THttpHeaders& headers = {});
    THttpResponse Delete(std::string_view url, const THttpHeaders& headers = {});
    THttpResponse Post(std::string_view url, std::string body, std::string contentType,
                       const THttpHeaders& headers = {});
    THttpResponse Put(std::string_view url, std::string body, std::string contentType,
                      const THttpHeaders& headers = {});
    THttpResponse PostJson(std::string_view url, std::string json, const THttpHeaders& headers = {});

    // Downloads to `path`: the bytes go to "path.XXXXXX.partial" (a new file
    // of a name of its own) and are renamed into
    // place only when a 2xx response is complete; otherwise (error, status or
    // cancel) the partial file is removed and nothing is left at `path`.
    // The response's Body stays empty for a 2xx response and holds the
    // server's answer otherwise.
    THttpResponse Download(std::string_view url, const std::string& path, const TProgressoHttp& progress = nullptr,
                           const THttpHeaders& headers = {});

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The address without credentials and without the query (safe to log).
std::string UrlParaLog(std::string_view url);

}  // namespace net
