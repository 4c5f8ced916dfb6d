// The PSP client base: token life cycle, URLs, transmission with redirects
// and decompression, problems and the masked trace.
#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <cstdio>
#include <typeinfo>

#include "payments/pix/REZoPixCD.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Segredos.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"

namespace quarv {

namespace {

// The most an answer may grow to when decompressed.
constexpr size_t kLimiteDescompressao = size_t(16) << 20;

// ScopeToString indexes this table with the number of a TREZoPSPScope, so the entries must stay in
// the order of that enum. A scope inserted in one has to be inserted at the same place in the
// other, or every later scope is sent under the wrong name.
const char* const kScopes[] = {"cob.write",        "cob.read",          "cobv.write",  "cobv.read",
                               "lotecobv.write",   "lotecobv.read",     "pix.write",   "pix.read",
                               "webhook.write",    "webhook.read",      "payloadlocation.write",
                               "payloadlocation.read"};

}  // namespace

// The class name without its namespace ("TREZoPSPSicredi").
std::string NomeClassePIX(const std::type_info& t) {
    // __cxa_demangle allocates its result with malloc, hence the free below, which also accepts
    // the null of a failed call. On failure the mangled name is used instead. "quarv::TREZoPSP" is
    // cut after the last "::" and gives "TREZoPSP".
    int estado = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &estado);
    std::string n = estado == 0 && d ? d : t.name();
    std::free(d);
    const size_t p = n.rfind("::");
    return p == std::string::npos ? n : n.substr(p + 2);
}

namespace {
std::string NomeClasse(const void*, const std::type_info& t) { return NomeClassePIX(t); }

// Scheme, host and port of an address ("https://h:1/x" -> "https://h:1").
std::string Origem(const std::string& url) {
    const size_t esquema = url.find("://");
    if (esquema == std::string::npos) return {};
    size_t fim = url.find_first_of("/?#", esquema + 3);
    std::string o = rtl::LowerCase(url.substr(0, fim == std::string::npos ? url.size() : fim));
    const size_t arroba = o.find('@', esquema + 3);
    if (arroba != std::string::npos) o.erase(esquema + 3, arroba - esquema - 2);
    return o;
}

// Picks the format from the leading bytes of the body, not from the Content-Encoding the server
// declared. The size limit is handed to each decompressor, which is where an answer can grow.
std::string Decompactar(const std::string& corpo) {
    if (corpo.size() >= 2 && static_cast<unsigned char>(corpo[0]) == 0x1F &&
        static_cast<unsigned char>(corpo[1]) == 0x8B)
        return rtl::Inflate(corpo, rtl::TZFormat::Gzip, kLimiteDescompressao);
    // A zlib header read as a 16-bit number is a multiple of 31: 0x789C is 30876, or 31 * 996. The
    // test keeps a plain text that merely starts with 'x' (0x78) from being taken for zlib in most
    // cases.
    if (corpo.size() >= 2 && static_cast<unsigned char>(corpo[0]) == 0x78 &&
        ((static_cast<unsigned char>(corpo[0]) << 8) | static_cast<unsigned char>(corpo[1])) % 31 == 0)
        return rtl::Inflate(corpo, rtl::TZFormat::Zlib, kLimiteDescompressao);
    if (corpo.size() >= 4 && corpo.compare(0, 4, "PK\x03\x04") == 0)
        return rtl::ZipReadFirstEntryFromMemory(corpo, kLimiteDescompressao);
    // No known signature: the body passes through unchanged, which covers a server that declares
    // an encoding but sends plain text.
    return corpo;
}

std::string HeadersTexto(const net::THttpHeaders& h) {
    std::string r;
    for (const auto& [n, v] : h.Items()) r += n + ": " + v + "\r\n";
    return r;
}

// Replaces the value after each `"campo" :` (JSON) or `campo=` (form) by asterisks.
void MascararCampo(std::string& t, const std::string& campo) {
    // The search resumes after the field name, not after the masked value, so every occurrence in
    // the text is visited, in JSON and form notation alike.
    for (size_t p = 0; (p = t.find(campo, p)) != std::string::npos; p += campo.size()) {
        size_t q = p + campo.size();
        // The name must stand between quotes to count as a JSON key, so a longer key that only
        // contains it is left alone.
        if (p > 0 && t[p - 1] == '"' && q < t.size() && t[q] == '"') {
            ++q;
            while (q < t.size() && (t[q] == ' ' || t[q] == ':')) ++q;
            // Only string values are masked here. For a number, an object or null after the colon
            // the text stays as it is.
            if (q < t.size() && t[q] == '"') {
                // Walks to the closing quote, stepping over a backslash together with the
                // character it escapes, so that an escaped quote inside the value does not end the
                // mask early and leave the rest of it in the trace.
                size_t fim = q + 1;
                while (fim < t.size() && t[fim] != '"') fim += t[fim] == '\\' ? 2 : 1;
                // A backslash as the last character moves the index one past the end. The clamp
                // keeps the length right, and a value cut off before its closing quote is masked
                // up to the end of the text.
                fim = std::min(fim, t.size());
                t.replace(q + 1, fim - q - 1, "****");
            }
        } else if (q < t.size() && t[q] == '=' && (p == 0 || t[p - 1] == '&' || t[p - 1] == '?' || t[p - 1] == '\n')) {
            // A form value ends at the next '&' or line break: "client_secret=abc&x=1" becomes
            // "client_secret=****&x=1".
            const size_t fim = t.find_first_of("&\r\n", q + 1);
            t.replace(q + 1, (fim == std::string::npos ? t.size() : fim) - q - 1, "****");
        }
    }
}

}  // namespace

// Escapes byte by byte, so a UTF-8 "é" becomes "%C3%A9" and a space "%20", not '+'. A '/' is
// escaped too, which keeps a path segment from splitting in two.
std::string PixURLEncode(std::string_view s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string r;
    r.reserve(s.size());
    // The bytes are taken as unsigned: with a signed char, anything above 0x7F would give a
    // negative index into kHex.
    for (unsigned char c : s) {
        const bool fica = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          std::string_view("!$'()*,-._~").find(static_cast<char>(c)) != std::string_view::npos;
        if (fica) {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += kHex[c >> 4];
            r += kHex[c & 15];
        }
    }
    return r;
}

// ---- query parameters -------------------------------------------------------------------------

void TREZoQueryParams::SetValue(const std::string& nome, std::string valor) {
    // Only the first entry with this name changes, and it keeps its position; names are compared
    // with case. Further entries of the same name stay as they are.
    for (auto& [n, v] : itens_)
        if (n == nome) {
            v = std::move(valor);
            return;
        }
    Add(nome, std::move(valor));
}

// A missing parameter and one with an empty value both give an empty string, so a caller can't
// tell them apart by this.
std::string TREZoQueryParams::Value(const std::string& nome) const {
    for (const auto& [n, v] : itens_)
        if (n == nome) return v;
    return {};
}

std::string TREZoQueryParams::AsURL() const {
    std::string r;
    for (const auto& [n, v] : itens_) {
        // An entry without a name is left out. The '&' depends on what was already written, not on
        // the index, so a skipped first entry leaves no stray separator.
        if (n.empty()) continue;
        if (!r.empty()) r += '&';
        r += PixURLEncode(n) + "=" + PixURLEncode(v);
    }
    return r;
}

void TREZoQueryParams::SetAsURL(std::string_view texto) {
    itens_.clear();
    for (const std::string& parte : rtl::SplitString(texto, "&")) {
        if (parte.empty()) continue;
        // Only the first '=' separates, so "a=b=c" gives the name "a" and the value "b=c". The
        // split happens before decoding, so an escaped "%26" or "%3D" inside a value is not taken
        // for a separator.
        const size_t igual = parte.find('=');
        if (igual == std::string::npos) Add(rtl::UrlDecode(parte), "");
        else Add(rtl::UrlDecode(parte.substr(0, igual)), rtl::UrlDecode(parte.substr(igual + 1)));
    }
}

// ---- scrambled credentials --------------------------------------------------------------------

namespace {
// XORs the text with the repeated key. The same call scrambles and restores, which is why Get and
// Set both use it. An empty text or key returns the text unchanged.
std::string Embaralhar(std::string_view texto, std::string_view chave) {
    std::string r(texto);
    if (r.empty() || chave.empty()) return r;
    for (size_t i = 0; i < r.size(); ++i) {
        // Position counted from 1, modulo the key length, with 0 standing for the last character.
        // With a key of 9 characters, i = 0 uses chave[0], i = 8 uses chave[8] and i = 9 starts
        // again at chave[0].
        const size_t k = (i + 1) % chave.size();
        const char c = chave[k == 0 ? chave.size() - 1 : k - 1];
        // A character equal to its key character is left as it is, since the XOR would give a zero
        // byte. Restoring meets the same equality and leaves it alone again, so the round trip
        // holds for text without zero bytes.
        if (r[i] != c) r[i] = static_cast<char>(r[i] ^ c);
    }
    return r;
}
}  // namespace

// Returns the credential in clear text; the object itself holds only the scrambled form and the
// key.
std::string TSegredoEmbaralhado::Get() const { return Embaralhar(valor_, chave_); }

// Returns whether the value changed, which the credential setters use to decide if the current
// token still counts.
bool TSegredoEmbaralhado::Set(std::string_view valor, rtl::TDateTime agora) {
    // The new value is scrambled with the old key and compared in that form, so the stored
    // credential need not be restored for the test. It must come before the key is replaced below.
    if (!chave_.empty() && Embaralhar(valor, chave_) == valor_) return false;
    if (chave_.empty() && valor_.empty() && valor.empty()) return false;
    // The key is the time of day to the millisecond, nine digits, renewed with each change. valor_
    // has to be scrambled again right after it, because the two only make sense as a pair.
    chave_ = rtl::FormatDateTime("hhnnsszzz", agora);
    valor_ = Embaralhar(valor, chave_);
    return true;
}

// ---- PSP ----------------------------------------------------------------------------------------

TREZoPSP::TREZoPSP() {
    fepPix = std::make_unique<TREZoPixEndPointPix>(this);
    fepCob = std::make_unique<TREZoPixEndPointCob>(this);
    fepCobV = std::make_unique<TREZoPixEndPointCobV>(this);
    // Answers are decompressed here, bounded, not by the transfer library.
    fHttpSend.SetDecodificarConteudo(false);
    // TransmitirHttp follows redirects itself, because it has to rebuild the headers for each hop
    // and withhold the credentials when the origin changes.
    fHttpSend.SetFollowRedirects(false);
}

TREZoPSP::~TREZoPSP() {
    // Detaches from the component so that it isn't left pointing at a destroyed PSP.
    if (fPixCD) fPixCD->Desligar(this);
}

// fPixCD is not assigned here: both linking and unlinking go through the component's SetPSP, so
// that the two ends of the link are handled in one place. Passing the current component again does
// nothing.
void TREZoPSP::SetREZoPixCD(TREZoPixCD* cd) {
    if (cd == fPixCD) return;
    if (cd) {
        cd->SetPSP(this);
    } else if (fPixCD) {
        TREZoPixCD* antigo = fPixCD;
        antigo->SetPSP(nullptr);
    }
}

void TREZoPSP::SetChavePIX(std::string_view v) {
    if (v == fChavePIX) return;
    // The kind is determined before anything is stored, so a rejected key leaves the earlier key
    // and its kind in place.
    const TREZoPIXTipoChave tipo = PixKeyKind(v);
    if (tipo == TREZoPIXTipoChave::tchNenhuma)
        throw EREZoPixException(rtl::Format("Chave Inválida: %s", {std::string(v)}));
    fChavePIX = rtl::Trim(v);
    fTipoChave = tipo;
}

void TREZoPSP::SetClientID(std::string_view v) {
    // A different client makes the current token useless, so the next PrepararHTTP authenticates
    // again. Setting the same value once more keeps the token.
    if (fClientID.Set(v, AgoraPSP())) fpAutenticado = false;
}

void TREZoPSP::SetClientSecret(std::string_view v) {
    if (fClientSecret.Set(v, AgoraPSP())) fpAutenticado = false;
}

void TREZoPSP::VerificarPSPAtribuido() const {
    if (!fPixCD) throw EREZoPixException("Componente REZoPSP não atribuido");
}

// Logs, then throws by the concrete type. A plain "throw e" copies only the static type
// EREZoPixException, and handlers for the HTTP or PSP exception would no longer catch it.
void TREZoPSP::DispararExcecao(const EREZoPixException& e) {
    RegistrarLog(NomeClasse(&e, typeid(e)) + ": " + e.what(), 1);
    if (auto* h = dynamic_cast<const EREZoPixHttpException*>(&e)) throw *h;
    if (auto* p = dynamic_cast<const EREZoPSPException*>(&e)) throw *p;
    throw e;
}

// Works on its own copy of the text. The passes by name come first; the last one looks for the
// current token, refresh token and client secret by value, wherever they appear.
std::string TREZoPSP::Mascarar(std::string t) const {
    // Header values.
    for (const char* cab : {"Authorization:", "authorization:"}) {
        for (size_t p = 0; (p = t.find(cab, p)) != std::string::npos;) {
            const size_t ini = p + std::string_view(cab).size();
            const size_t fim = t.find_first_of("\r\n", ini);
            t.replace(ini, (fim == std::string::npos ? t.size() : fim) - ini, " ****");
            // Continues after the header name, otherwise the search would find the same header
            // again and never end.
            p = ini;
        }
    }
    for (const char* campo : {"client_secret", "secret_key", "access_key", "access_token", "refresh_token"})
        MascararCampo(t, campo);
    // A "Secret: ..." line (the client secret of a certificate answer).
    for (size_t p = 0; (p = t.find("Secret", p)) != std::string::npos; p += 6) {
        size_t q = p + 6;
        while (q < t.size() && t[q] == ' ') ++q;
        // Without a colon after the word and optional spaces it is ordinary text and stays.
        // "Secret : abc" becomes "Secret : ****".
        if (q >= t.size() || t[q] != ':') continue;
        const size_t fim = t.find_first_of("\r\n", q + 1);
        t.replace(q + 1, (fim == std::string::npos ? t.size() : fim) - q - 1, " ****");
    }
    // Whatever else may carry them.
    const std::string segredo = ClientSecret();
    return rtl::MascararSegredos(std::move(t), {fpToken, fpRefreshToken, segredo});
}

void TREZoPSP::RegistrarLog(const std::string& linha, int nivel) {
    // Every trace line of this class passes through here and is masked before it reaches the
    // component. Without a component nothing is logged.
    if (fPixCD) fPixCD->RegistrarLog(Mascarar(linha), nivel);
}

// A PSP class has to supply its own address. This fallback throws and names the concrete class,
// taken from the dynamic type of the object.
std::string TREZoPSP::ObterURLAmbiente(TREZoPixCDAmbiente) {
    throw EREZoPixHttpException(
        rtl::Format("Método %s não implementado na Classe %s", {"ObterURLAmbiente", NomeClasse(this, typeid(*this))}));
}

void TREZoPSP::ConfigurarHTTP() {
    RegistrarLog("ConfigurarHTTP", 3);
    ConfigurarProxy();
    ConfigurarTimeOut();
}

void TREZoPSP::ConfigurarProxy() {
    RegistrarLog("ConfigurarProxy", 4);
    if (!fPixCD) return;
    const TREZoHttpProxy& p = fPixCD->Proxy;
    // Set on each transmission, so a change in the component's proxy takes effect with the next
    // request. A port that isn't a number becomes 0.
    fHttpSend.SetProxy(p.Host, rtl::StrToIntDef(p.Port, 0), p.User, p.Pass);
}

void TREZoPSP::ConfigurarTimeOut() {
    RegistrarLog("ConfigurarTimeOut", 4);
    // A TimeOut of 0 means "not configured" and leaves the limits fHttpSend already has.
    if (!fPixCD || fPixCD->TimeOut == 0) return;
    fHttpSend.SetTimeout(fPixCD->TimeOut);
    fHttpSend.SetConnectTimeout(fPixCD->TimeOut);
}

void TREZoPSP::ConfigurarHeaders(const std::string& method, const std::string& url) {
    RegistrarLog("ConfigurarHeaders( " + method + ", " + url + " )", 3);
    fHttp.Headers.Set("Accept-Encoding", "gzip, compress, deflate");
}

void TREZoPSP::ConfigurarAutenticacao(const std::string& method, const std::string& endPoint) {
    RegistrarLog("ConfigurarAutenticacao( " + method + ", " + endPoint + " )", 3);
    // Without a token no header is added. Otherwise the list is rebuilt with Authorization in
    // first place and any earlier one dropped, whatever its case, so that exactly one is sent.
    if (!fpToken.empty()) {
        net::THttpHeaders h;
        h.Add("Authorization", "Bearer " + fpToken);
        for (const auto& [n, v] : fHttp.Headers.Items())
            if (!rtl::SameText(n, "Authorization")) h.Add(n, v);
        fHttp.Headers = h;
    }
}

void TREZoPSP::AjustarCaminhoEndPoint(const std::string&, const std::string&) {}
void TREZoPSP::AjustarParametrosEndPoint(const std::string&, const std::string&) {}
void TREZoPSP::AjustarCorpoEndPoint(const std::string&, const std::string&, std::string&) {}

void TREZoPSP::LimparHTTP() {
    RegistrarLog("LimparHTTP", 3);
    fHttp.Limpar();
    fURLPathParams.clear();
    fURLQueryParams.Clear();
}

// Authentication must come before LimparHTTP: requesting a token uses the same fHttp, and its body
// and credentials would otherwise leak into the request about to be built. Callers therefore fill
// in body and parameters after this call.
void TREZoPSP::PrepararHTTP() {
    RegistrarLog("PrepararHTTP", 3);
    VerificarPSPAtribuido();
    VerificarAutenticacao();
    LimparHTTP();
}

std::string TREZoPSP::CalcularEndPointPath(const std::string&, const std::string& endPoint) {
    return rtl::Trim(endPoint);
}

std::string TREZoPSP::CalcularURLEndPoint(const std::string& method, const std::string& endPoint) {
    RegistrarLog("CalcularURLEndPoint( " + method + ", " + endPoint + " )", 4);
    const std::string caminho = CalcularEndPointPath(method, endPoint);
    std::string url = rtl::Trim(ObterURLAmbiente(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste));
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += caminho;
    // Both hooks run before the lists are read below, so segments or parameters that an override
    // adds still reach the URL.
    AjustarCaminhoEndPoint(method, endPoint);
    AjustarParametrosEndPoint(method, endPoint);
    for (const std::string& segmento : fURLPathParams) {
        if (url.empty() || url.back() != '/') url += '/';
        url += PixURLEncode(segmento);
    }
    const std::string query = fURLQueryParams.AsURL();
    if (!query.empty()) url += "?" + query;
    RegistrarLog("  " + url, 4);
    return url;
}

std::string TREZoPSP::ScopeToString(TREZoPSPScope scope) { return kScopes[int(scope)]; }

std::string TREZoPSP::ScopesToString(const TREZoPSPScopes& scopes) {
    std::string r;
    // Walks the enum rather than the set, so the names come out in a fixed order, separated by
    // spaces as OAuth expects: "cob.write cob.read".
    for (int i = 0; i <= int(TREZoPSPScope::scPayloadLocationRead); ++i) {
        const auto s = static_cast<TREZoPSPScope>(i);
        if (!scopes.Contem(s)) continue;
        if (!r.empty()) r += ' ';
        r += ScopeToString(s);
    }
    return r;
}

void TREZoPSP::ChamarEventoQuandoAcessarEndPoint(const std::string& endPoint, std::string& url, std::string& method) {
    if (!fpQuandoAcessarEndPoint) return;
    RegistrarLog("ChamarEventoQuandoAcessarEndPoint( " + endPoint + ", " + url + ", " + method + " )", 3);
    // Copies taken before the handler runs, only to report what it changed. The handler works on
    // the caller's url and method directly, so its changes are what gets transmitted.
    const std::string u = url, m = method, b = fHttp.Body;
    fpQuandoAcessarEndPoint(endPoint, url, method);
    if (u != url) RegistrarLog("  URL modificada: " + u + " -> " + url, 3);
    if (m != method) RegistrarLog("  Method modificado: " + m + " -> " + method, 3);
    if (b != fHttp.Body) {
        RegistrarLog("  Body Modificado", 3);
        RegistrarLog("  Body Original:\r\n" + b, 4);
    }
}

void TREZoPSP::ChamarEventoQuandoReceberRespostaEndPoint(const std::string& endPoint, const std::string& url,
                                                         const std::string& method, int& resultCode,
                                                         std::string& body) {
    if (!fpQuandoReceberRespostaEndPoint) return;
    RegistrarLog("ChamarEventoQuandoReceberRespostaEndPoint( " + endPoint + ", " + url + ", " + method + " )", 3);
    const int c = resultCode;
    const std::string b = body;
    // Status and body are passed by reference: what the handler leaves in them is what
    // AcessarEndPoint gives its caller. The success flag is not among them and stays as the
    // transmission set it.
    fpQuandoReceberRespostaEndPoint(endPoint, url, method, resultCode, body);
    if (c != resultCode)
        RegistrarLog("  ResultCode modificado: " + std::to_string(c) + " -> " + std::to_string(resultCode), 3);
    if (b != body) {
        RegistrarLog("  RespostaHttp Original:\r\n" + b, 4);
        RegistrarLog("  RespostaHTTP Modificada:", 3);
    }
}

bool TREZoPSP::AcessarEndPoint(const std::string& method, const std::string& endPoint, int& resultCode,
                               std::string& respostaHttp) {
    respostaHttp.clear();
    resultCode = 0;
    RegistrarLog("AcessarEndPoint( " + method + ", " + endPoint + " )", 2);
    // The token goes in before the URL is calculated and before the event, so the handler is
    // called with the complete request and has the last word on URL and method.
    ConfigurarAutenticacao(method, endPoint);
    std::string url = CalcularURLEndPoint(method, endPoint);
    std::string metodo = method;
    ChamarEventoQuandoAcessarEndPoint(endPoint, url, metodo);
    const bool ok = TransmitirHttp(metodo, url, resultCode, respostaHttp);
    ChamarEventoQuandoReceberRespostaEndPoint(endPoint, url, metodo, resultCode, respostaHttp);
    RegistrarLog("  ResultCode:" + std::to_string(resultCode), 2);
    RegistrarLog("  RespostaHttp: " + respostaHttp, 3);
    return ok;
}

bool TREZoPSP::TransmitirHttp(const std::string& method, const std::string& urlInicial, int& resultCode,
                              std::string& respostaHttp) {
    VerificarPSPAtribuido();
    RegistrarLog("TransmitirHttp( " + method + ", " + urlInicial + " )", 2);
    // The request as the caller prepared it. Each redirect starts from this copy, so that headers
    // added for one hop don't pile up on the next.
    const TREZoHttpEstado salvo = fHttp;
    std::string url = urlInicial, metodo = method;
    const std::string origem = Origem(urlInicial);
    bool outraOrigem = false;
    net::THttpResponse resp;
    bool ok = false;
    int redirecionamentos = 0;
    for (;;) {
        // Repeated for each hop, since the headers and the client certificate may depend on method
        // and URL, and restoring the saved state discards what was set before.
        ConfigurarHTTP();
        ConfigurarHeaders(metodo, url);
        if (QuandoTransmitirHttp) {
            RegistrarLog("ChamarEventoQuandoTransmitirHttp( " + url + ", " + metodo + " )", 3);
            const std::string u = url, m = metodo, b = fHttp.Body;
            QuandoTransmitirHttp(url, metodo, fHttp.Headers, fHttp.Body);
            if (u != url) RegistrarLog("  URL modificada: " + u + " -> " + url, 3);
            if (m != metodo) RegistrarLog("  Method modificado: " + m + " -> " + metodo, 3);
            if (b != fHttp.Body) {
                RegistrarLog("  Body Modificado:", 3);
                RegistrarLog("  Body Original:\r\n" + b, 4);
            }
        }
        // Credentials go only to the origin they were meant for.
        if (outraOrigem) {
            // Comes after the configuration and the event, so an Authorization header set by
            // either of them is removed as well. Clearing UserName also stops the Basic header
            // below.
            fHttp.Headers.Remove("Authorization");
            fHttp.UserName.clear();
            fHttp.Password.clear();
        }
        RegistrarLog("  Req.Headers:\r\n" + HeadersTexto(fHttp.Headers), 3);
        RegistrarLog("  Req.Body:\r\n" + fHttp.Body, 3);

        net::THttpRequest req;
        req.Method = metodo;
        req.Url = url;
        req.Headers = fHttp.Headers;
        // User and password become a Basic header only if no Authorization is present; a Bearer
        // token therefore wins. Token requests rely on this, as PrepararTokenJSON puts the client
        // credentials in these two fields.
        if (!fHttp.UserName.empty() && !req.Headers.Contains("Authorization"))
            req.Headers.Add("Authorization",
                            "Basic " + rtl::Base64Encode(fHttp.UserName + ":" + fHttp.Password));
        req.Body = fHttp.Body;
        req.ContentType = fHttp.ContentType;
        req.ProtocolVersion = fHttp.ProtocolVersion;
        try {
            resp = fHttpSend.Execute(req);
            ok = true;
            resultCode = resp.StatusCode;
        } catch (const net::ENetError& e) {
            ok = false;
            // Resets the response, which may still hold the previous redirect's headers and body.
            // A network failure thus ends as status 0 with the error text as its reason.
            resp = net::THttpResponse();
            resp.StatusText = e.what();
            resultCode = 0;
        }
        fHttp.RespHeaders = resp.Headers;
        fHttp.ReasonPhrase = resp.StatusText;
        RegistrarLog("  ResultCode: " + std::to_string(resultCode) + " - " + resp.StatusText, 2);
        RegistrarLog("  Resp.Headers:\r\n" + HeadersTexto(resp.Headers), 4);

        const int s = resp.StatusCode;
        // The counter is tested before it grows, so hops 0 to 10 pass and eleven redirects are
        // followed at most. After that the redirect answer itself is returned as the result.
        if (!ok || !(s == 301 || s == 302 || s == 303 || s == 307) || redirecionamentos > 10) break;
        ++redirecionamentos;
        RegistrarLog("  Redirect: " + std::to_string(redirecionamentos), 3);
        std::string destino;
        for (const auto& [n, v] : resp.Headers.Items())
            if (rtl::SameText(n, "Location")) {
                destino = v;
                break;
            }
        const size_t pv = destino.find(';');
        if (pv != std::string::npos) destino.erase(pv);
        destino = rtl::Trim(destino);
        // The lower-case copy serves only to recognise the form of the address; the URL is built
        // from destino, since paths are case sensitive.
        const std::string d = rtl::LowerCase(destino);
        if (d.rfind("//", 0) == 0) {
            url = url.substr(0, url.find(':') + 1) + destino;
        } else if (d.rfind("http://", 0) == 0 || d.rfind("https://", 0) == 0 || d.rfind("ftp://", 0) == 0) {
            url = destino;
        } else if (d.rfind("www.", 0) == 0) {
            url = url.substr(0, url.find("://") + 3) + destino;
        } else if (d.rfind("/", 0) == 0) {   // relative to the host, as HTTP means it
            url = Origem(url) + destino;
        } else {
            url = url.substr(0, url.rfind('/') + 1) + destino;
        }
        // Once set, the flag stays set: a chain that leaves the first origin and returns to it
        // doesn't get the credentials back.
        outraOrigem = outraOrigem || Origem(url) != origem;
        fHttp = salvo;
        const std::string antes = metodo;
        // 303 turns any method into GET, 301 and 302 only a POST. A 307 repeats the method, so a
        // POST stays a POST, and a PUT answered with 302 stays a PUT.
        if (s == 303 || ((s == 301 || s == 302) && metodo == "POST")) metodo = "GET";
        if (metodo == "GET" && antes != "GET") {   // the body belonged to the request that moved
            fHttp.Body.clear();
            fHttp.ContentType.clear();
        }
    }

    // Kept for RenovarTokenRecusado: a refusal from another origin, where no token was sent, says
    // nothing about the token.
    fpRespostaDeOutraOrigem = outraOrigem;
    respostaHttp = resp.Body;
    const std::string codificacao = rtl::LowerCase(resp.Headers.Get("Content-Encoding"));
    if (ok && (codificacao.find("gzip") != std::string::npos || codificacao.find("compress") != std::string::npos ||
               codificacao.find("deflate") != std::string::npos)) {
        RegistrarLog("    Decompress Content", 3);
        try {
            respostaHttp = Decompactar(respostaHttp);
        } catch (const rtl::Exception& e) {
            // A damaged or oversized answer is not an answer.
            ok = false;
            // Status 0 marks the exchange as failed, like a network error, even if the server
            // answered 200. The reason goes to ReasonPhrase, from where CompletarProblema takes it
            // as the title.
            resultCode = 0;
            fHttp.ReasonPhrase = std::string("Resposta compactada inválida: ") + e.what();
            respostaHttp.clear();
        }
    }
    RegistrarLog("Resp.Body:\r\n" + respostaHttp, 3);

    if (QuandoReceberRespostaHttp) {
        RegistrarLog("ChamarEventoQuandoReceberRespostaHttp( " + url + ", " + metodo + " )", 3);
        const int c = resultCode;
        const std::string b = respostaHttp;
        // Called after failures too, then with status 0. URL and method are those of the last hop,
        // not the ones the caller passed in.
        QuandoReceberRespostaHttp(url, metodo, resp.Headers, resultCode, respostaHttp);
        if (c != resultCode)
            RegistrarLog("  ResultCode modificado: " + std::to_string(c) + " -> " + std::to_string(resultCode), 3);
        if (b != respostaHttp) {
            RegistrarLog("  RespostaHttp Original:\r\n" + b, 4);
            RegistrarLog("  RespostaHttp Modificada:", 3);
        }
    }
    return ok;
}

void TREZoPSP::TratarRetornoComErro(int resultCode, const std::string& respostaHttp, TREZoPIXProblema& problema) {
    RegistrarLog("TratarRetornoComErro( " + std::to_string(resultCode) + " )", 3);
    // Drops the authenticated mark, so the next PrepararHTTP obtains a token again. The token
    // itself is kept.
    if (resultCode == 401) fpAutenticado = false;
    problema.Clear();
    const std::string corpo = rtl::Trim(respostaHttp);
    if (!corpo.empty()) {
        try {
            problema.SetAsJSON(corpo);
        } catch (const rtl::Exception&) {
            problema.Clear();   // not JSON: the body becomes the detail below
        }
    }
    // A problem without a detail is completed even if its JSON was valid; what the PSP did send is
    // preserved.
    if (corpo.empty() || problema.detail.empty()) CompletarProblema(problema, resultCode, respostaHttp);
}

void TREZoPSP::CompletarProblema(TREZoPIXProblema& problema, int resultCode, const std::string& respostaHttp) {
    // Fills only what is still empty. For a plain-text answer this yields the HTTP status, the
    // reason phrase and the raw body.
    if (problema.status == 0) problema.status = resultCode;
    if (problema.title.empty()) problema.title = fHttp.ReasonPhrase;
    if (problema.detail.empty()) problema.detail = respostaHttp;
}

void TREZoPSP::Clear() {
    // Resets request data and endpoints; the token, its expiry and the credentials are not touched
    // here.
    fHttp.Limpar();
    fURLQueryParams.Clear();
    fepPix->Clear();
    fepCob->Clear();
    fepCobV->Clear();
}

// Default for a PSP without a token step: it only sets the mark. With fpToken empty,
// ConfigurarAutenticacao then sends no Authorization header.
void TREZoPSP::Autenticar() { fpAutenticado = true; }

std::string HostPSP(std::string_view host) {
    std::string h = rtl::Trim(host);
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h;
}

void TREZoPSP::DesligarRegrasBacen() {
    // Cleared before the endpoints are rebuilt, so that whatever they read from this object while
    // being constructed sees the new value. The old endpoints are destroyed with their data, and
    // pointers to them become invalid.
    fpIsBacen = false;
    fepPix = std::make_unique<TREZoPixEndPointPix>(this);
    fepCob = std::make_unique<TREZoPixEndPointCob>(this);
    fepCobV = std::make_unique<TREZoPixEndPointCobV>(this);
}

// Prepares the request that SolicitarToken sends. The client credentials are not in the body but
// in UserName and Password, which TransmitirHttp turns into a Basic header.
void TREZoPSP::PrepararTokenJSON(bool comScope) {
    LimparHTTP();
    json::TJSONObject o;
    o.AddPair("grant_type", "client_credentials");
    if (comScope) o.AddPair("scope", ScopesToString(Scopes));
    fHttp.Body = o.ToJSON();
    fHttp.ContentType = "application/json";
    fHttp.UserName = ClientID();
    fHttp.Password = ClientSecret();
}

std::string URLComNovoTxId(std::string url) {
    if (url.empty() || url.back() != '/') url += '/';
    return url + NewPixId();
}

void TREZoPSP::SolicitarToken(const std::string& url, int esperado, bool comRefresh, const std::string* clientId) {
    int status = 0;
    std::string resposta;
    TransmitirHttp("POST", url, status, resposta);
    // The result of TransmitirHttp isn't needed: a network or decompression failure leaves status
    // 0, which differs from the expected code and throws here.
    if (status != esperado)
        DispararExcecao(EREZoPixHttpException(
            rtl::Format("Erro HTTP: %d, Metodo: %s, URL: %s", {status, std::string("POST"), url})));
    json::TJSONObject o;
    try {
        o = json::TJSONObject::Parse(resposta);
    } catch (const rtl::Exception&) {
        // An unreadable answer is treated as an empty object, so it ends in the authentication
        // error below instead of a parser exception.
        o.Clear();
    }
    // Issued for another client: not ours to keep.
    if (clientId && rtl::Trim(o.GetString("client_id")) != *clientId)
        throw EREZoPixHttpException("Cliente_Id diferente do Informado");
    const std::string token = rtl::Trim(o.GetString("access_token"));
    if (token.empty()) DispararExcecao(EREZoPixHttpException("Erro de Autenticação"));
    // The token fields change only after all checks, so a failed request leaves the previous token
    // and expiry as they were.
    fpToken = token;
    // Without comRefresh an earlier refresh token is discarded, so it can't outlive the token it
    // came with.
    fpRefreshToken = comRefresh ? o.GetString("refresh_token") : std::string();
    // expires_in counts seconds from now: 3600 gives an expiry one hour after AgoraPSP.
    fpValidadeToken = rtl::IncSecond(AgoraPSP(), o.GetInt64("expires_in"));
    fpAutenticado = true;
}

void TREZoPSP::VerificarValidadeToken() {
    // An expiry of 0 means none is known, and such a token is never renewed by time. Otherwise
    // renewal starts only once the moment has passed.
    if (double(fpValidadeToken) != 0 && double(AgoraPSP()) > double(fpValidadeToken)) {
        RegistrarLog("RenovarToken", 3);
        RenovarToken();
    }
}

void TREZoPSP::RenovarToken() {
    Autenticar();
    if (OnDepoisAutenticar) OnDepoisAutenticar(fpToken, fpValidadeToken);
}

// For a token the PSP refused before its expiry. Returns true only if a different token was
// obtained, which is the case in which repeating the request makes sense.
bool TREZoPSP::RenovarTokenRecusado() {
    const std::string antes = fpToken;
    if (antes.empty() || !TokenDoServico() || fpRespostaDeOutraOrigem) return false;
    // Authentication reuses fHttp and the parameter lists. They are saved here and put back
    // afterwards, so the refused request can be sent again as it was.
    const TREZoHttpEstado http = fHttp;
    const std::vector<std::string> caminho = fURLPathParams;
    const TREZoQueryParams consulta = fURLQueryParams;
    RegistrarLog("RenovarToken: token recusado pelo PSP", 2);
    fpAutenticado = false;
    RenovarToken();
    fHttp = http;
    fURLPathParams = caminho;
    fURLQueryParams = consulta;
    return fpAutenticado && !fpToken.empty() && fpToken != antes;
}

void TREZoPSP::VerificarAutenticacao() {
    if (!fpAutenticado) {
        std::string token;
        rtl::TDateTime validade = 0;
        if (OnAntesAutenticar) OnAntesAutenticar(token, validade);
        // A token from the handler counts only together with an expiry. If either is missing, the
        // normal authentication runs.
        if (!token.empty() && double(validade) != 0) {
            fpToken = token;
            fpValidadeToken = validade;
            fpAutenticado = true;
            RegistrarLog("Efetuada autenticação manual\r\n - Token: ****\r\n - Validade: " +
                             rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", validade),
                         2);
        } else {
            RegistrarLog("Autenticar", 3);
            Autenticar();
            if (OnDepoisAutenticar) OnDepoisAutenticar(fpToken, fpValidadeToken);
        }
    }
    // Also applies to a token just supplied by the handler: if its expiry is already past, it is
    // renewed at once.
    VerificarValidadeToken();
}

// ---- PSP with a client certificate ------------------------------------------------------------

void TREZoPSPCertificate::SetArquivoCertificado(std::string_view v) {
    fArquivoCertificado = rtl::Trim(v);
    // File and in-memory content exclude each other, and the one set last wins. An empty path does
    // not discard content already loaded. The five setters below follow the same rule for their
    // pairs.
    if (!fArquivoCertificado.empty()) fCertificado.clear();
}
void TREZoPSPCertificate::SetArquivoChavePrivada(std::string_view v) {
    fArquivoChavePrivada = rtl::Trim(v);
    if (!fArquivoChavePrivada.empty()) fChavePrivada.clear();
}
void TREZoPSPCertificate::SetArquivoPFX(std::string_view v) {
    fArquivoPFX = rtl::Trim(v);
    if (!fArquivoPFX.empty()) fPFX.clear();
}
void TREZoPSPCertificate::SetCertificado(std::string v) {
    fCertificado = std::move(v);
    if (!fCertificado.empty()) fArquivoCertificado.clear();
}
void TREZoPSPCertificate::SetChavePrivada(std::string v) {
    fChavePrivada = std::move(v);
    if (!fChavePrivada.empty()) fArquivoChavePrivada.clear();
}
void TREZoPSPCertificate::SetPFX(std::string v) {
    fPFX = std::move(v);
    if (!fPFX.empty()) fArquivoPFX.clear();
}

bool TREZoPSPCertificate::TemPFX(const std::string&, const std::string&) {
    return !fPFX.empty() || !fArquivoPFX.empty();
}
bool TREZoPSPCertificate::TemCertificado(const std::string&, const std::string&) {
    return !fCertificado.empty() || !fArquivoCertificado.empty();
}
bool TREZoPSPCertificate::TemChavePrivada(const std::string&, const std::string&) {
    return !fChavePrivada.empty() || !fArquivoChavePrivada.empty();
}

namespace {
// PEM text as it is; DER bytes wrapped as PEM of the given kind.
std::string ComoPEM(const std::string& conteudo, const char* tipo) {
    // Text containing BEGIN and, after it, END is taken for PEM and returned unchanged; everything
    // else is treated as DER.
    const size_t begin = conteudo.find("BEGIN");
    if (begin != std::string::npos && conteudo.find("END", begin) != std::string::npos) return conteudo;
    std::string b64 = rtl::Base64Encode(conteudo), r = std::string("-----BEGIN ") + tipo + "-----\n";
    // PEM lines hold 64 characters: 100 bytes of DER give 136 characters of Base64, written as
    // lines of 64, 64 and 8.
    for (size_t i = 0; i < b64.size(); i += 64) r += b64.substr(i, 64) + "\n";
    return r + "-----END " + tipo + "-----\n";
}
}  // namespace

// Runs before each transmission and each redirect hop, so files are read again every time and a
// replaced certificate takes effect without a restart.
void TREZoPSPCertificate::ConfigurarHeaders(const std::string& method, const std::string& url) {
    TREZoPSP::ConfigurarHeaders(method, url);
    // For content held in memory only its presence is logged, never the content; for files, the
    // path.
    RegistrarLog(std::string("\r\nHttp.Sock.SSL.CertificateFile: ") + fArquivoCertificado +
                     "\r\nHttp.Sock.SSL.PrivateKeyFile: " + fArquivoChavePrivada +
                     "\r\nCertificado: " + (fCertificado.empty() ? "não" : "sim") +
                     "\r\nChavePrivada: " + (fChavePrivada.empty() ? "não" : "sim") +
                     "\r\nPFX: " + (fPFX.empty() ? "não" : "sim"),
                 4);
    // A PFX takes precedence, and a separately configured certificate or key is then ignored.
    if (TemPFX(method, url)) {
        const std::string pfx = !fPFX.empty() ? fPFX : rtl::ReadFileBytes(fArquivoPFX);
        fHttpSend.SetClientCertificatePkcs12(pfx, SenhaPFX());
        return;
    }
    const bool cert = TemCertificado(method, url), chave = TemChavePrivada(method, url);
    if (!cert && !chave) {
        // fHttpSend keeps its settings between requests, so a certificate from an earlier
        // configuration has to be removed explicitly.
        fHttpSend.ClearClientCertificate();
        return;
    }
    const std::string c = cert ? ComoPEM(!fCertificado.empty() ? fCertificado : rtl::ReadFileBytes(fArquivoCertificado),
                                         "CERTIFICATE")
                               : std::string();
    const std::string k = chave ? ComoPEM(!fChavePrivada.empty() ? fChavePrivada
                                                                  : rtl::ReadFileBytes(fArquivoChavePrivada),
                                          "PRIVATE KEY")
                                : std::string();
    // With only one of the two configured, the other is passed as an empty string. The PFX
    // password is handed over here as well.
    fHttpSend.SetClientCertificatePem(c, k, SenhaPFX());
}

}  // namespace quarv
