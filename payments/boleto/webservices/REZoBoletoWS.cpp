/*
 * Sends boleto operations to the banks' web services, title by title, and reads the answers back
 * into the titles. The front picks a request class and a reader class from registered factories,
 * by collection type or by integrator; the request class then builds the body, gets its
 * authorization, sends, and leaves status and text in the reader, which is called last. The
 * request class and its token client share one HTTP client, so a certificate or timeout set by one
 * applies to the other. Base methods that a bank must supply throw a "nao Implementado" error. Log
 * lines pass through a masking step that hides credentials before a handler or the log file gets
 * them.
 */
#include "payments/boleto/webservices/REZoBoletoWS.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <map>
#include <thread>

#include "platform/json/Json.h"
#include "platform/rtl/Cipher.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/xml/Xml.h"

namespace quarv::boleto {

namespace {

// The masking loops step over this text with a literal 8, its length; another length here needs
// those steps changed too.
constexpr const char* Asteriscos = "********";

// Compares in place, without a lowered copy of the text. A key that would run past the end is no
// match, so callers may pass any position up to the size.
bool inicioSemCaixa(std::string_view s, size_t pos, std::string_view chave) {
    if (pos + chave.size() > s.size()) return false;
    for (size_t i = 0; i < chave.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[pos + i])) != std::tolower(static_cast<unsigned char>(chave[i])))
            return false;
    return true;
}

// Replaces the value of every "name=value" of a form text.
void mascararCampoForm(std::string& t, std::string_view nome) {
    // The equals sign is part of the search text, so a name that merely begins with this one, as
    // in "password_hint=", does not match.
    const std::string chave = std::string(nome) + "=";
    for (size_t p = 0; (p = t.find(chave, p)) != std::string::npos;) {
        // A letter, digit or underscore just before the match means the tail of a longer name:
        // searching "password", the field "old_password=x" is passed over and the search goes on
        // behind it.
        if (p > 0 && (std::isalnum(static_cast<unsigned char>(t[p - 1])) || t[p - 1] == '_')) {
            p += chave.size();
            continue;
        }
        const size_t ini = p + chave.size();
        size_t fim = ini;
        // The value ends at the next field, a line end, a blank or a quote, so a form text quoted
        // inside a log line loses its value but not what follows.
        while (fim < t.size() && t[fim] != '&' && t[fim] != '\r' && t[fim] != '\n' && t[fim] != ' ' && t[fim] != '"')
            ++fim;
        // An empty value stays empty, which lets the log show that the field was sent without
        // content.
        if (fim > ini) t.replace(ini, fim - ini, Asteriscos);
        // The search resumes behind the mask, or behind the equals sign when nothing was replaced,
        // so each round moves forward and the loop ends.
        p = ini + (fim > ini ? 8 : 0);
    }
}

// Replaces the text value of a JSON key.
void mascararCampoJSON(std::string& t, std::string_view nome) {
    // With both quotes in the search text, a key that only contains the name, such as
    // "old_access_token" for "access_token", is not taken for it.
    const std::string chave = "\"" + std::string(nome) + "\"";
    for (size_t p = 0; (p = t.find(chave, p)) != std::string::npos;) {
        size_t i = p + chave.size();
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
        // Without a colon the quoted word is a value and not a key, so it is left alone.
        if (i >= t.size() || t[i] != ':') {
            p = i;
            continue;
        }
        ++i;
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) ++i;
        // Only text values are masked; a number, null, object or array after the colon is left,
        // and the search goes on from there.
        if (i < t.size() && t[i] == '"') {
            const size_t ini = i + 1;
            // A backslash skips two characters, so an escaped quote does not end the value: in
            // "ab\"cd" the mask covers all of it, not just the part before the inner quote.
            size_t fim = ini;
            while (fim < t.size() && t[fim] != '"') fim += t[fim] == '\\' ? 2 : 1;
            // A backslash as the last character moves fim one past the end, hence the clamp. A
            // value with no closing quote, as in a truncated answer, is masked to the end of the
            // text.
            fim = std::min(fim, t.size());
            t.replace(ini, fim - ini, Asteriscos);
            p = ini + 8;
        } else {
            p = i;
        }
    }
}

// Text given directly wins over the file, which is then not read. With neither set the result is
// empty, which callers take as "no certificate" or "no key".
std::string pemOuArquivo(const std::string& texto, const std::string& arquivo) {
    if (!texto.empty()) return texto;
    if (arquivo.empty()) return {};
    return rtl::ReadFileBytes(arquivo);
}

// Gives the local zone's offset as written in the log: tm_gmtoff of -10800 seconds becomes -180
// minutes, then "-03:00".
std::string utcOffset() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    long off = local.tm_gmtoff / 60;
    // The sign is taken before the absolute value below. Dividing a negative offset directly would
    // put a minus on both hours and minutes.
    const char sinal = off < 0 ? '-' : '+';
    off = (off < 0 ? -off : off) % (24 * 60);
    char b[32];
    std::snprintf(b, sizeof b, "%c%02d:%02d", sinal, static_cast<int>(off / 60), static_cast<int>(off % 60));
    return b;
}

// Built on the first call, so a registration that runs during static initialization finds the map
// ready whatever the order of the source files.
std::map<TREZoTipoCobranca, TFabricaClientesWS>& fabricas() {
    static std::map<TREZoTipoCobranca, TFabricaClientesWS> m;
    return m;
}

std::map<TREZoIntegradoraBoleto, TFabricaClientesWS>& fabricasIntegradoras() {
    static std::map<TREZoIntegradoraBoleto, TFabricaClientesWS> m;
    return m;
}

std::string linhasCabecalho(const net::THttpHeaders& h) {
    std::string r;
    for (const auto& [n, v] : h.Items()) r += n + ": " + v + "\r\n";
    return r;
}

}  // namespace

// ---- Helpers -------------------------------------------------------------------------------------

std::string MascararCredenciais(std::string t, const std::vector<std::string>& segredos) {
    // Each secret in every form a request or an answer may carry it: as
    // written, escaped for XML or JSON, percent-encoded, in Base64.
    std::vector<std::string> s;
    // Empty texts are dropped because a search for one matches at each position. Many secrets read
    // the same in several encodings, so repeats are dropped too.
    auto juntar = [&s](std::string v) {
        if (!v.empty() && std::find(s.begin(), s.end(), v) == s.end()) s.push_back(std::move(v));
    };
    for (const std::string& v : segredos) {
        if (v.empty()) continue;
        juntar(v);
        juntar(xml::EscapeText(v));
        juntar(xml::EscapeAttribute(v));
        // The JSON writer does the escaping, and its enclosing quotes are cut off so that the
        // secret is also found inside a longer JSON text.
        const std::string json = json::TJSONValue(v).ToJSON();
        if (json.size() >= 2) juntar(json.substr(1, json.size() - 2));
        juntar(rtl::UrlEncode(v, rtl::TUrlEncoding::Form));
        juntar(rtl::UrlEncode(v, rtl::TUrlEncoding::Component));
        juntar(rtl::Base64Encode(v));
    }
    // Longest first. With secrets "abc" and "abcdef", replacing "abc" first would turn "abcdef"
    // into "********def" and leave its end readable.
    std::sort(s.begin(), s.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& v : s)
        for (size_t p = 0; (p = t.find(v, p)) != std::string::npos;) {
            t.replace(p, v.size(), Asteriscos);
            // Stepping over the mask keeps the loop finite even when a secret itself consists of
            // asterisks.
            p += 8;
        }
    // "Authorization: <scheme> <value>": the value after the scheme word.
    for (size_t p = 0; p < t.size(); ++p) {
        // Works on any line with this header name, in upper or lower case, whether or not its
        // value is among the secrets passed in.
        if (!inicioSemCaixa(t, p, "authorization:")) continue;
        size_t i = p + 14;
        while (i < t.size() && t[i] == ' ') ++i;
        size_t fimLinha = t.find_first_of("\r\n", i);
        if (fimLinha == std::string::npos) fimLinha = t.size();
        const size_t espaco = t.find(' ', i);
        // "Authorization: Basic Zm9v" keeps the scheme and becomes "Authorization: Basic
        // ********". With no blank before the line end there is no scheme word, and the whole
        // value is masked.
        const size_t ini = espaco != std::string::npos && espaco < fimLinha ? espaco + 1 : i;
        if (fimLinha > ini) t.replace(ini, fimLinha - ini, Asteriscos);
        p = ini;
    }
    // These fields are masked by name since their values may not be known as secrets yet, such as
    // the token in an answer that is logged while it is being read.
    for (const char* k : {"client_secret", "password", "assertion"}) mascararCampoForm(t, k);
    for (const char* k : {"access_token", "client_secret", "refresh_token", "chaveTransacao"}) mascararCampoJSON(t, k);
    return t;
}

// Fills the interest code only when the title has none: "1" for an amount per day, "2" for a
// monthly rate, "3" for any other kind. A code already set is kept.
void CodigoMoraPadraoWS(TREZoTitulo& t) {
    if (t.GetCodigoMora().empty())
        t.SetCodigoMora(t.CodigoMoraJuros == VALOR_POR_DIA ? "1" : t.CodigoMoraJuros == TAXA_MENSAL ? "2" : "3");
}

std::string DecimalFixoWS(rtl::Currency v, int casas) { return json::TJSONValue::Fixed(v, casas).ToJSON(); }

// Flattens a text to one unaccented line: breaks and tabs count as blanks and a run of blanks
// becomes one, so "Rua  A\r\nB" gives "Rua A B".
std::string TextoLimpoWS(std::string_view s) {
    std::string r;
    for (char c : rtl::RemoveAccents(s)) {
        const char x = (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
        // Leading blanks are dropped here as well, so the final Trim has at most one trailing
        // blank to remove.
        if (x == ' ' && (r.empty() || r.back() == ' ')) continue;
        r += x;
    }
    return rtl::Trim(r);
}

// to_chars ignores the locale, so the decimal mark is a point, and writes the shortest text that
// reads back as the same double: 0.1 gives "0.1". Very large or small values come with an
// exponent, as in "1e+22".
std::string NumeroTexto(double v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// An entry that is present but empty counts as missing, so clearing an address in the settings
// brings the default back.
std::string EnderecoWS(const TREZoBoleto& boleto, const std::string& chave, const std::string& padrao) {
    const auto& m = boleto.Configuracoes.WebService.Enderecos;
    auto i = m.find(chave);
    return i == m.end() || i->second.empty() ? padrao : i->second;
}

// Accepts "V1" to "V3" in either case and plain numbers from 1 to 3: " v2 " and "02" both give 2.
// Anything else, "V4" or "2.0" included, gives 0, which the factories receive as the version.
int VersaoWS(std::string_view versaoDF) {
    const std::string u = rtl::UpperCase(rtl::Trim(versaoDF));
    for (int n = 1; n <= 3; ++n)
        if (u == "V" + std::to_string(n)) return n;
    if (u.empty() || !rtl::IsDigits(u)) return 0;
    int n = 0;
    // Ten digits or more may not fit an int, so they are refused before the conversion.
    if (u.size() > 9) return 0;
    std::from_chars(u.data(), u.data() + u.size(), n);
    return n >= 1 && n <= 3 ? n : 0;
}

// POST is the answer for any value without a case of its own.
const char* TextoMetodoHTTP(TMetodoHTTP m) {
    switch (m) {
    case htGET: return "GET";
    case htPATCH: return "PATCH";
    case htPUT: return "PUT";
    case htDELETE: return "DELETE";
    default: return "POST";
    }
}

namespace {

// A UTF-8 byte-order mark in front of the text left out.
std::string SemBOM(std::string t) {
    // compare cuts the range to the text's length, so a text shorter than three bytes is unequal
    // and stays as it is.
    if (t.compare(0, 3, "\xEF\xBB\xBF") == 0) t.erase(0, 3);
    return t;
}

// Goes by the body's first bytes and not by the answer's headers. A body with none of these
// signatures is returned unchanged, so plain JSON or XML passes straight through.
std::string descompactar(const std::string& b) {
    auto marca = [&](std::initializer_list<unsigned char> m) {
        // The length is checked first, so a short or empty body is not read past its end.
        if (b.size() < m.size()) return false;
        size_t i = 0;
        for (unsigned char c : m)
            if (static_cast<unsigned char>(b[i++]) != c) return false;
        return true;
    };
    const bool gzip = marca({0x1F, 0x8B, 0x08}), zlib = marca({0x78, 0x9C}), zip = marca({0x50, 0x4B, 0x03, 0x04});
    if (!gzip && !zlib && !zip) return b;
    try {
        if (zip) return rtl::ZipReadFirstEntryFromMemory(b, kLimiteRespostaBoletoWS);
        return rtl::Inflate(b, gzip ? rtl::TZFormat::Gzip : rtl::TZFormat::Zlib, kLimiteRespostaBoletoWS);
    } catch (const std::exception& e) {
        // Beyond the limit the answer is refused; otherwise it is taken as it came.
        const std::string m = e.what();
        // The message text decides which failure it was: one that speaks of a limit or a size
        // refuses the answer, while any other returns the raw bytes, so a body that merely starts
        // like a compressed one is kept.
        if (rtl::ContainsText(m, "limit") || rtl::ContainsText(m, "large") || rtl::ContainsText(m, "grande") ||
            rtl::ContainsText(m, "maior"))
            throw EREZoBoletoWSException(
                rtl::Format("Resposta do banco maior que o limite de %d MiB depois de descompactada",
                            {static_cast<int>(kLimiteRespostaBoletoWS >> 20)}));
        return b;
    }
}

}  // namespace

// The byte-order mark belongs to the inner text, so it can be looked for only after decompression.
std::string DescompactarRespostaWS(const std::string& b) { return SemBOM(descompactar(b)); }

// The first Trim lets a mark behind leading blanks be found, the second removes blanks behind the
// mark. A body of blanks alone ends up empty, which LerResposta treats as no content.
void TRetornoEnvioClass::SetRetWS(std::string_view v) { RetWS = rtl::Trim(SemBOM(rtl::Trim(v))); }

// ---- Log -------------------------------------------------------------------------------------------

TLogBoletoWS::TLogBoletoWS(TREZoBoleto* boleto) : boleto_(boleto) {
    // Without a boleto there are no settings: the file name stays empty, and Registra answers
    // false for any level.
    if (!boleto) return;
    TREZoArquivos& a = boleto->Configuracoes.Arquivos;
    // The folder is created only when logging is on, so a silent setup leaves no directories
    // behind.
    if (a.LogNivel > logNenhum && !a.PathGravarRegistro.empty() && !rtl::DirectoryExists(a.PathGravarRegistro))
        rtl::ForceDirectories(a.PathGravarRegistro);
    // The default name is written back into the boleto's own settings, where other users of them
    // will see it.
    if (a.NomeArquivoLog.empty()) a.NomeArquivoLog = "ArqBoletoWS.log";
    // With an existing folder, any path inside NomeArquivoLog is cut off and its bare file name
    // goes into that folder. Otherwise the name is used as given.
    if (!a.PathGravarRegistro.empty() && rtl::DirectoryExists(a.PathGravarRegistro))
        arquivoLog_ = rtl::IncludeTrailingPathDelimiter(a.PathGravarRegistro) + rtl::ExtractFileName(a.NomeArquivoLog);
    else
        arquivoLog_ = a.NomeArquivoLog;
}

// Decides whether a line is wanted at all. With a handler set, any positive level is, whatever
// LogNivel says; without one, LogNivel must reach the line's level. Levels of zero or below are
// not logged.
bool TLogBoletoWS::Registra(int nivel) const {
    if (nivel <= 0 || !boleto_) return false;
    const TREZoArquivos& a = boleto_->Configuracoes.Arquivos;
    return a.OnGravarLog || static_cast<int>(a.LogNivel) >= nivel;
}

void TLogBoletoWS::GravarLog(std::string_view texto, int nivel, const std::vector<std::string>& segredos) const {
    if (!Registra(nivel)) return;
    // Masking comes before both outputs, so handler and file get the same text without
    // credentials.
    const std::string linha = MascararCredenciais(std::string(texto), segredos);
    const TREZoArquivos& a = boleto_->Configuracoes.Arquivos;
    bool tratado = false;
    if (a.OnGravarLog) a.OnGravarLog(linha, tratado);
    // A handler that turns tratado to true sends the line to the file even when its level is above
    // LogNivel. Left false, LogNivel alone decides.
    if (tratado || static_cast<int>(a.LogNivel) >= nivel) EscreverLog(linha);
}

void TLogBoletoWS::EscreverLog(std::string_view linha) const {
    if (arquivoLog_.empty()) return;
    const std::string texto =
        rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) + " " + utcOffset() + " - " + std::string(linha) + "\r\n";
    // Payers' names and documents go into it: readable by the owner only.
    const int fd = ::open(arquivoLog_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // A log that cannot be opened is skipped in silence, so logging trouble does not stop a bank
    // operation.
    if (fd < 0) return;
    size_t feito = 0;
    // write may take fewer bytes than offered, so the loop continues from where it stopped. On an
    // error the rest of the line is given up.
    while (feito < texto.size()) {
        const ssize_t n = ::write(fd, texto.data() + feito, texto.size() - feito);
        if (n <= 0) break;
        feito += static_cast<size_t>(n);
    }
    ::close(fd);
}

// ---- JWT -------------------------------------------------------------------------------------------

std::string TREZoJWTAuth::Base64URL(std::string_view texto, bool codificar) {
    // With codificar false the text is taken as Base64 already and only its alphabet is changed:
    // "ab+/cQ==" becomes "ab-_cQ". Padding and line breaks go, since a JWT part may hold neither.
    std::string t = codificar ? rtl::Base64Encode(texto) : std::string(texto);
    std::string r;
    r.reserve(t.size());
    for (char c : t) {
        if (c == '+') r += '-';
        else if (c == '/') r += '_';
        else if (c == '=' || c == '\r' || c == '\n' || c == ' ') continue;
        else r += c;
    }
    return r;
}

std::string TREZoJWTAuth::Assinar(std::string_view texto) const {
    // Windows line ends are converted before lone carriage returns. The other way round, each
    // "\r\n" would become two line feeds and put blank lines into the key's PEM text.
    std::string chave = rtl::StringReplace(rtl::Trim(ChavePrivada), "\r\n", "\n", rtl::rfReplaceAll);
    chave = rtl::StringReplace(chave, "\r", "\n", rtl::rfReplaceAll);
    chave += "\n";
    // The signature's bytes are encoded once here; false tells Base64URL to convert that text and
    // not encode it again.
    return Base64URL(rtl::Base64Encode(rtl::AssinarRSASHA256(chave, texto)), false);
}

// The signature covers the encoded header and claims with the dot between them, so the same string
// must be both signed and sent.
std::string TREZoJWTAuth::GerarJWT(std::string_view claims) const {
    const std::string entrada =
        Base64URL(R"({"alg": "RS256","typ": "JWT"})", true) + "." + Base64URL(claims, true);
    return entrada + "." + Assinar(entrada);
}

// ---- Token client --------------------------------------------------------------------------------------

TOAuth::TOAuth(net::THttpClient* http, TREZoBoleto* boleto, TBoletoWS* front)
    : Ambiente(boleto ? boleto->Configuracoes.WebService.Ambiente : tawsHomologacao),
      http_(http), boleto_(boleto), front_(front) {
    // The credentials are taken once, at construction. GetClientID, GetClientSecret and GetScope
    // read these copies, not the beneficiary's settings.
    if (boleto) {
        const TREZoCedenteWS& c = boleto->Cedente.CedenteWS;
        ClientID = c.ClientID;
        ClientSecret = c.ClientSecret;
        Scope = c.Scope;
    }
}

const std::string& TOAuth::GetURL() const {
    if (url_.empty()) throw rtl::Exception("Método de Autenticação inválido. URL não definida!");
    return url_;
}
std::string TOAuth::GetContentType() const {
    return contentType_.empty() ? "application/x-www-form-urlencoded" : contentType_;
}
std::string TOAuth::GetGrantType() const { return grantType_.empty() ? "client_credentials" : grantType_; }
const std::string& TOAuth::GetClientID() const {
    if (ClientID.empty()) throw rtl::Exception("Client_ID não Informado");
    return ClientID;
}
// When the bank takes no secret the result is empty even if one is configured, so it does not slip
// into the Basic header.
std::string TOAuth::GetClientSecret() const {
    if (!ClientSecretObrigatorio) return {};
    if (ClientSecret.empty()) throw rtl::Exception("Client_Secret não Informado");
    return ClientSecret;
}
const std::string& TOAuth::GetScope() const {
    if (Scope.empty()) throw rtl::Exception("Scope não Informado");
    return Scope;
}

void TOAuth::log(std::string_view texto, int nivel) const {
    if (front_) front_->GravarLog(texto, nivel);
}

void TOAuth::carregarCertificados() {
    if (!boleto_ || !http_) return;
    const TREZoWebService& w = boleto_->Configuracoes.WebService;
    if (w.UseCertificateHTTP) {
        // The pair becomes the client certificate only when both parts are there, but the key
        // alone is still kept for signing a JWT.
        const std::string chave = pemOuArquivo(w.GetChavePrivada(), w.ArquivoKEY);
        const std::string cert = pemOuArquivo(w.GetCertificado(), w.ArquivoCRT);
        if (!chave.empty() && !cert.empty()) http_->SetClientCertificatePem(cert, chave);
        chaveJWT_ = chave;
    } else if (TipoAutenticacao == 2) {
        // For the signed assertion the private key is enough, so no certificate is read or
        // installed here.
        chaveJWT_ = pemOuArquivo(w.GetChavePrivada(), w.ArquivoKEY);
    }
}

// Dates are counted in days, hence the division by 86400. If the margin were 60 seconds, a token
// ending at 12:00:00 would stop being used at 11:59:00. An expiry of 0 makes the token unusable,
// so the next GerarToken asks for a new one.
bool TOAuth::TokenValido() const {
    return !Token.empty() && ValidadeToken - MargemRenovacaoSegundos / 86400.0 > rtl::Now();
}

// Reuses a token while it is valid and asks the bank for one otherwise. A failed request leaves by
// exception from enviarRequisicao, so the closing handler call happens only with a usable outcome.
bool TOAuth::GerarToken() {
    if (boleto_ && boleto_->OnAntesAutenticar) {
        carregarCertificados();
        std::string t;
        rtl::TDateTime v = 0;
        boleto_->OnAntesAutenticar(t, v);
        // A kept token the bank has refused is no token.
        if (!t.empty() && t == tokenRecusado_) {
            t.clear();
            v = 0;
        }
        // What the handler gave replaces the token in memory, even when it gave nothing; an empty
        // one leads to a new request.
        Token = t;
        ValidadeToken = v;
    }
    bool r = true;
    // Both getters run for any authentication type, so a missing Client_ID, or a missing secret
    // where it is compulsory, stops the call before anything is sent.
    if (!TokenValido())
        r = enviarRequisicao("Basic " + rtl::Base64Encode(GetClientID() + ":" + GetClientSecret()));
    if (boleto_ && boleto_->OnDepoisAutenticar) boleto_->OnDepoisAutenticar(Token, ValidadeToken);
    return r;
}

void TOAuth::DescartarToken() {
    if (Token.empty()) return;
    // The refused token is remembered before it is cleared, so GerarToken can recognise it if the
    // handler offers it again.
    tokenRecusado_ = Token;
    Token.clear();
    ValidadeToken = 0;
    // Passing on the empty token lets whoever stores it drop the stored one as well.
    if (boleto_ && boleto_->OnDepoisAutenticar) boleto_->OnDepoisAutenticar(Token, ValidadeToken);
}

bool TOAuth::enviarRequisicao(const std::string& autorizacao) {
    ErroAutenticacao.clear();
    if (!http_) throw EREZoBoletoWSException(rtl::Format("TOAuthMetodo %s nao Implementado ", {"DFeSSL"}));
    carregarCertificados();
    const TREZoWebService* w = boleto_ ? &boleto_->Configuracoes.WebService : nullptr;
    if (w) http_->SetTimeout(w->TimeOut);
    net::THttpRequest req;
    req.Method = "POST";
    if (TipoAutenticacao == 1) {
        req.Headers.Add("Authorization", autorizacao);
    } else if (TipoAutenticacao == 2) {
        TREZoJWTAuth jwt(chaveJWT_);
        // The key signs the assertion only: no client certificate then.
        if (w && !w->UseCertificateHTTP) http_->ClearClientCertificate();
        // Payload holds the claims on entry and the finished form text afterwards. It must
        // therefore be set anew before each request, as GerarTokenAutenticacao does; otherwise the
        // form text itself would be signed as claims.
        Payload = "grant_type=" + rtl::UrlEncode(grantType_, rtl::TUrlEncoding::Form) +
                  "&assertion=" + jwt.GerarJWT(Payload);
    }
    for (const auto& [n, v] : ParamsHeader) req.Headers.Add(n, v);
    req.ContentType = GetContentType();
    net::THttpResponse resp;
    bool ok = false;
    try {
        log("Comando Enviar: TOAuth", 1);
        log("Header Envio:" + linhasCabecalho(req.Headers), 4);
        if (PayloadNoCorpo) {
            log("URL: [POST] " + GetURL(), 1);
            log("Body Envio (Payload):" + Payload, 4);
            req.Url = GetURL();
            req.Body = Payload;
        } else {
            log("URL: [POST] " + GetURL() + "?" + Payload, 1);
            req.Url = GetURL() + "?" + Payload;
        }
        // Counted before the call, so attempts that fail on the network are included.
        ++RequisicoesToken;
        resp = http_->Execute(req);
        processarResposta(resp);
        log("Header:" + linhasCabecalho(resp.Headers), 4);
        ok = true;
    } catch (const std::exception& e) {
        ErroAutenticacao = e.what();
    }
    log("Header Resposta:" + linhasCabecalho(resp.Headers), 4);
    log("Body Resposta (payload):" + resp.Body, 4);
    // Network failures and refusals by the bank both arrive here as text in ErroAutenticacao. The
    // token is wiped before throwing, so no later request can go out with a half-read one.
    if (!ErroAutenticacao.empty()) {
        Token.clear();
        ValidadeToken = 0;
        throw EREZoBoletoWSException("Falha na Autenticação: " + ErroAutenticacao);
    }
    return ok;
}

void TOAuth::processarResposta(const net::THttpResponse& r) {
    // The former token is dropped before the answer is read, so a failure below cannot leave it in
    // use.
    Token.clear();
    ValidadeToken = 0;
    ErroAutenticacao.clear();
    const std::string corpo = rtl::Trim(DescompactarRespostaWS(r.Body));
    json::TJSONObject o;
    bool lido = false;
    try {
        o = json::TJSONObject::Parse(corpo);
        lido = true;
    } catch (const std::exception&) {
    }
    const std::string codigo = "HTTP_Code=" + std::to_string(r.StatusCode);
    // An answer that is no JSON object, such as a proxy's HTML page, goes into the error whole,
    // with its HTTP code.
    if (!lido) {
        ErroAutenticacao = codigo + " Erro=" + corpo;
    } else if (r.StatusCode < 200 || r.StatusCode > 205) {
        std::string d = o.GetString("error_description");
        if (d.empty()) d = o.GetString("error_title");
        ErroAutenticacao = codigo + " Erro=" + d;
    } else {
        Token = o.GetString("access_token");
        // A token answer without a token is a failure: no request goes out
        // with an empty bearer.
        if (Token.empty()) {
            ErroAutenticacao = codigo + " Erro=access_token não informado";
        } else if (const json::TJSONValue* e = o.Find("expires_in"); e && (e->IsNumber() || e->IsString())) {
            int64_t s = 0;
            if (e->IsNumber()) s = e->AsInt64();
            else if (!rtl::TryStrToInt64(rtl::Trim(e->AsString()), s)) s = 0;
            // 3600 seconds are 3600 / 86400, about 0.0417 of a day, so the token ends one hour
            // from now. Without a positive lifetime the expiry stays 0: the token serves this
            // request, and the next one asks again.
            if (s > 0) ValidadeToken = rtl::Now() + static_cast<double>(s) / 86400.0;
            log("Validade: " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", ValidadeToken), 1);
        }
    }
    if (!ErroAutenticacao.empty()) log("Erro: " + ErroAutenticacao, 1);
}

// ---- Bases -------------------------------------------------------------------------------------------------

TBoletoWSClass::TBoletoWSClass(TBoletoWS* front)
    : HTTPSend(std::make_unique<net::THttpClient>()), BoletoWS(front) {
    REZoBoleto = front ? front->REZoBoleto : nullptr;
    if (REZoBoleto) {
        DFeSSL = &REZoBoleto->Configuracoes.WebService;
        HTTPSend->SetTimeout(DFeSSL->TimeOut);
        if (!DFeSSL->AutoridadesConfiaveis.empty()) HTTPSend->AddTrustedAuthorities(DFeSSL->AutoridadesConfiaveis);
    }
    // Answers are inflated here, within a size limit.
    HTTPSend->SetDecodificarConteudo(false);
    // The token client holds a plain pointer to HTTPSend, which must live as long as it does.
    OAuth = std::make_unique<TOAuth>(HTTPSend.get(), REZoBoleto, front);
}

TBoletoWSClass::~TBoletoWSClass() = default;

void TBoletoWSClass::naoImplementado(const char* metodo) const {
    throw EREZoBoletoWSException(NomeClasse() + rtl::Format("Metodo %s nao Implementado ", {metodo}));
}

void TBoletoWSClass::operacaoNaoImplementada(TOperacao op) const {
    throw EREZoBoletoWSException(NomeClasse() +
                                 rtl::Format("Operação %s nao Implementado para este Banco", {TipoOperacaoToStr(op)}));
}

// The front falls back to this base class when no factory supplies a client, so sending for such a
// bank ends in this error and nothing goes out.
std::string TBoletoWSClass::GerarRemessa() { naoImplementado("Gerar Remessa"); }
bool TBoletoWSClass::Enviar() { naoImplementado("Enviar"); }

void TRetornoEnvioClass::naoImplementado(const char* metodo) const {
    throw EREZoBoletoWSException(NomeClasse() + rtl::Format("Metodo %s nao Implementado ", {metodo}));
}
// The status and the sent body must already be in this object; the front stores the body just
// before it calls LerResposta.
void TRetornoEnvioClass::IniciarRetorno(TREZoBoletoRetornoWS& r) const {
    r.HTTPResultCode = HTTPResultCode;
    r.DadosEnviados = DadosEnviados;
    if (REZoBoleto) r.Header.Operacao = REZoBoleto->Configuracoes.WebService.Operacao;
}

void TRetornoEnvioClass::LerResposta(int indice) {
    // One reader serves all titles in turn, so the former title's error and pointer are cleared
    // first.
    ErroLeitura.clear();
    Titulo = nullptr;
    RetornoEnvio(indice);
    // A registration's or a title's query's success is the title's data: an
    // answer of success without a body (a 204) that its reader did not take
    // as the bank's refusal is none. Another operation's (a write-off, a
    // change) may come without one.
    const TOperacao op = REZoBoleto ? REZoBoleto->Configuracoes.WebService.Operacao : tpInclui;
    // With no boleto the operation is taken as a registration, the stricter case. A 204 to a
    // registration then sets an error, while a 204 to a write-off passes.
    const bool sucesso = HTTPResultCode >= 200 && HTTPResultCode < 300;
    if (sucesso && ErroLeitura.empty() && RetWS.empty() && (op == tpInclui || op == tpConsultaDetalhe) &&
        !(Titulo && !Titulo->RetornoWeb().ListaRejeicao.empty()))
        ErroLeitura = rtl::Format("sem conteúdo, e a operação %s exige os dados do título", {TipoOperacaoToStr(op)});
    // An unreadable body is raised only for a success status. With a 500, say, the status already
    // reports the failure and the text stays in RetornoHTTP.
    if (ErroLeitura.empty() || !sucesso) return;
    const std::string erro =
        rtl::Format("Resposta do banco não pôde ser lida (HTTP %d): %s", {HTTPResultCode, ErroLeitura});
    // The engine reports the answer's text: the reason goes with it.
    RetornoHTTP = rtl::Trim(RetornoHTTP + "\r\n" + erro);
    // The exception also ends the front's loop, so titles after this one are not sent.
    throw EREZoBoletoWSException(erro);
}

TREZoBoletoRetornoWS& TRetornoEnvioClass::NovoRetornoLista() const {
    TREZoBoletoRetornoWS& r = REZoBoleto->AdicionarRetornoWeb();
    IniciarRetorno(r);
    return r;
}

bool TRetornoEnvioClass::LerListaRetorno() { naoImplementado("LerListaRetorno"); }
bool TRetornoEnvioClass::LerRetorno(TREZoBoletoRetornoWS&) { naoImplementado("LerRetorno"); }
bool TRetornoEnvioClass::RetornoEnvio(int indice) {
    if (REZoBoleto && indice >= 0 && indice < REZoBoleto->QuantidadeTitulos())
        Titulo = REZoBoleto->ListadeBoletos[static_cast<size_t>(indice)].get();
    naoImplementado("Retorno Envio");
}

// ---- REST base ----------------------------------------------------------------------------------------------

TBoletoWSREST::TBoletoWSREST(TBoletoWS* front) : TBoletoWSClass(front) { FormatoArquivo = "json"; }

void TBoletoWSREST::DefinirAuthorization() { naoImplementado("Authorization"); }
// A content type set earlier, by a derived class for example, is kept; the XML one is only a
// fallback.
void TBoletoWSREST::DefinirContentType() {
    if (ContentType.empty()) ContentType = "text/xml; charset=utf-8";
}
void TBoletoWSREST::DefinirURL() { naoImplementado("DefinirURL"); }
void TBoletoWSREST::GerarHeader() { naoImplementado("GerarHeader"); }
void TBoletoWSREST::GerarDados() { naoImplementado("GerarDados"); }

void TBoletoWSREST::DefinirParamOAuth() {
    DefinirCertificado();
    // GetScope throws on an empty scope, so this default text serves only beneficiaries with one
    // configured.
    ParamsOAuth = "grant_type=" + OAuth->GetGrantType() + "&scope=" + OAuth->GetScope();
}

std::string TBoletoWSREST::GerarTokenAutenticacao() {
    if (!OAuth) return {};
    BoletoWS->GravarLog("Autenticando Token... ", 1);
    DefinirParamOAuth();
    OAuth->Payload = ParamsOAuth;
    if (OAuth->GerarToken()) return OAuth->Token;
    BoletoWS->GravarLog(rtl::Format("Erro ao gerar token de Autenticação: %s", {OAuth->ErroAutenticacao}), 1);
    return {};
}

std::string TBoletoWSREST::GerarRemessa() {
    // The same object serves title after title; without this, the headers that GerarHeader adds
    // would pile up from one request to the next.
    ListaHeaders.clear();
    GerarHeader();
    GerarDados();
    return DadosEnvio;
}

void TBoletoWSREST::DefinirCertificado() {
    if (!DFeSSL) return;
    const std::string chave = pemOuArquivo(DFeSSL->GetChavePrivada(), DFeSSL->ArquivoKEY);
    const std::string cert = pemOuArquivo(DFeSSL->GetCertificado(), DFeSSL->ArquivoCRT);
    // Nothing is installed unless both parts are present, so a bank that needs no client
    // certificate works with these settings left empty.
    if (!chave.empty() && !cert.empty()) HTTPSend->SetClientCertificatePem(cert, chave);
}

void TBoletoWSREST::DefinirProxy() {
    if (!DFeSSL || DFeSSL->ProxyHost.empty()) return;
    int porta = 0;
    rtl::TryStrToInt(DFeSSL->ProxyPort, porta);
    HTTPSend->SetProxy(DFeSSL->ProxyHost, porta, DFeSSL->ProxyUser, DFeSSL->ProxyPass);
}

bool TBoletoWSREST::Enviar() {
    TRetornoEnvioClass* p = BoletoWS->RetornoBancoWS.get();
    if (p) {
        // Cleared before the first step that can fail, so the front's error log does not report
        // the former title's answer for this one.
        p->CodigoErroSocket = 0;
        p->RetornoHTTP.clear();
    }
    // Runs before DefinirCertificado because it may request a token, and a signed assertion can
    // remove the client certificate from the shared HTTP client. The later step puts it back for
    // the bank's request.
    DefinirAuthorization();
    DefinirURL();
    DefinirContentType();
    DefinirCertificado();
    DefinirProxy();
    BoletoWS->GravarLog("Comando Enviar: " + NomeClasse(), 1);
    // The body holds the payer's data: with the headers, at the detailed level.
    BoletoWS->GravarLog("Comando Enviar: " + DadosEnvio, 4);
    // Logs whatever resposta_ and RetornoWS hold at that moment. It runs once per answer: for the
    // refused one before the retry, and for the last one whether the send ends normally or by
    // exception.
    auto registrar = [&] {
        const int s = resposta_.StatusCode;
        BoletoWS->GravarLog("Retorno Envio: " + NomeClasse(), 1);
        BoletoWS->GravarLog("Código do Envio: " + std::to_string(s) + " HTTP/1.1 " + resposta_.StatusText, 1);
        if (s >= 200 && s <= 207) {
            BoletoWS->GravarLog("Retorno Envio: " + RetornoWS, 4);
        } else {
            const int erro = p ? p->CodigoErroSocket : 0;
            BoletoWS->GravarLog("Retorno Envio: " + (erro > 0 ? "\r\nErrorCode=" + std::to_string(erro) : std::string()) +
                                    "\r\nResult=" + RetornoWS,
                                4);
        }
        BoletoWS->GravarLog("Header:\r\n" + linhasCabecalho(resposta_.Headers), 4);
    };
    try {
        Executar();
        // A token the bank issued and now refuses (revoked, or ended before
        // its time): dropped, a new one asked once and the request sent once
        // more with it.
        const std::string usado = OAuth ? OAuth->Token : std::string();
        // The retry is only for a request that carried the issued token. Where the header holds a
        // fixed credential, as with a client id used as bearer, a 401 is final.
        if (resposta_.StatusCode == 401 && !usado.empty() && Authorization.find(usado) != std::string::npos) {
            registrar();
            BoletoWS->GravarLog("Token recusado pelo banco (HTTP 401): pedindo um novo", 1);
            // Must come before DefinirAuthorization: a token still within its time would otherwise
            // count as valid and be used again.
            OAuth->DescartarToken();
            DefinirAuthorization();
            // The request is repeated only with a different token. A second 401 is not retried and
            // becomes the result.
            if (!OAuth->Token.empty() && OAuth->Token != usado) Executar();
        }
    } catch (...) {
        registrar();
        throw;
    }
    registrar();
    return resposta_.StatusCode >= 200 && resposta_.StatusCode <= 207;
}

void TBoletoWSREST::Executar() {
    // Emptied first, so after a network failure neither the log nor the caller sees the former
    // answer.
    resposta_ = {};
    RetornoWS.clear();
    if (DFeSSL) HTTPSend->SetTimeout(DFeSSL->TimeOut);
    net::THttpRequest req;
    req.Method = TextoMetodoHTTP(MetodoHTTP);
    req.Url = URL;
    auto linha = [&](const std::string& l) {
        // Splits at the first colon, so colons in the value survive: "X-Chave: a:b" gives the name
        // "X-Chave" and the value "a:b". A line without a colon is left out.
        const size_t dp = l.find(':');
        if (dp == std::string::npos) return;
        req.Headers.Add(rtl::Trim(l.substr(0, dp)), rtl::Trim(l.substr(dp + 1)));
    };
    if (!Accept.empty()) req.Headers.Add("Accept", Accept);
    if (!Authorization.empty()) linha(Authorization);
    if (!KeyUser.empty()) linha(KeyUser);
    if (!Identificador.empty()) linha(Identificador);
    for (const std::string& l : ListaHeaders) linha(l);
    for (const auto& [n, v] : HeaderParams) req.Headers.Add(n, v);
    // A value from the settings or the title never makes a header line of its own.
    for (const auto& [n, v] : req.Headers.Items())
        if ((n + v).find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw EREZoBoletoWSException(NomeClasse() + " Cabeçalho " + n.substr(0, n.find_first_of("\r\n")) +
                                         " com quebra de linha: requisição não enviada.");
    req.ContentType = ContentType;
    req.Body = DadosEnvio;
    BoletoWS->GravarLog(std::string("URL: [") + req.Method + "] " + URL, 1);
    BoletoWS->GravarLog("Header:\r\n" + linhasCabecalho(req.Headers), 4);
    TRetornoEnvioClass* p = BoletoWS->RetornoBancoWS.get();
    try {
        resposta_ = HTTPSend->Execute(req);
    } catch (const net::ENetError& e) {
        if (p) {
            // At least 1, so that a network failure whose own code is 0 still differs from no
            // error. The front's log tests this value.
            p->CodigoErroSocket = e.Codigo > 0 ? e.Codigo : 1;
            p->RetornoHTTP = "HTTP_Code=0 " + e.Message();
            p->HTTPResultCode = 0;
        }
        throw;
    }
    RetornoWS = DescompactarRespostaWS(resposta_.Body);
    if (p) {
        p->CodigoErroSocket = 0;
        // Status and body are kept together as one text, which the front writes to the log when
        // reading the answer fails.
        p->RetornoHTTP = rtl::Trim("HTTP_Code=" + std::to_string(resposta_.StatusCode) + " " + resposta_.StatusText +
                                   " " + RetornoWS);
        p->HTTPResultCode = resposta_.StatusCode;
    }
}

bool TRetornoEnvioREST::RetornoEnvio(int indice) {
    if (!REZoBoleto) return false;
    // A list query's answer belongs to no single title, so it goes to LerListaRetorno even when
    // titles are loaded.
    if (REZoBoleto->ListadeBoletos.empty() || REZoBoleto->Configuracoes.WebService.Operacao == tpConsulta)
        return LerListaRetorno();
    // at() throws on an index outside the list, so a wrong index does not end in a stray pointer.
    Titulo = REZoBoleto->ListadeBoletos.at(static_cast<size_t>(indice)).get();
    const bool r = LerRetorno(Titulo->RetornoWeb());
    Titulo->GetQrCode();
    return r;
}

// ---- Front ------------------------------------------------------------------------------------------------

void RegistrarClientesWS(TREZoTipoCobranca tipo, TFabricaClientesWS fabrica) { fabricas()[tipo] = std::move(fabrica); }
// Registering the same integrator again replaces the earlier factory. A client already created
// stays in use until the front chooses its classes again.
void RegistrarIntegradoraWS(TREZoIntegradoraBoleto integradora, TFabricaClientesWS fabrica) {
    fabricasIntegradoras()[integradora] = std::move(fabrica);
}

TBoletoWS::TBoletoWS(TREZoBoleto& boleto) : REZoBoleto(&boleto), log_(&boleto) {
    // The wait is a replaceable function, so a caller can put its own in place of the blocking
    // sleep.
    Pausar = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    // A base client stands in until DefinirClasseWS chooses the real one, so BancoWS is not null
    // in between.
    BancoWS = std::make_unique<TBoletoWSClass>(this);
}

TBoletoWS::~TBoletoWS() = default;

// Gathered afresh for each logged line, so a token obtained a moment ago is masked too. Empty
// entries are allowed here; the masking skips them.
std::vector<std::string> TBoletoWS::Segredos() const {
    std::vector<std::string> s;
    if (REZoBoleto) {
        const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
        s = {c.ClientID, c.ClientSecret, c.KeyUser};
        const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
        s.push_back(w.ProxyPass);
    }
    if (BancoWS && BancoWS->OAuth) {
        s.push_back(BancoWS->OAuth->Token);
        s.push_back(BancoWS->OAuth->ClientSecret);
    }
    // Only REST clients have an Authorization line. Its credential is added because it can differ
    // from all the settings above, like the Base64 text of a Basic header.
    if (auto* r = dynamic_cast<TBoletoWSREST*>(BancoWS.get())) {
        const size_t dp = r->Authorization.find(':');
        if (dp != std::string::npos) {
            // The credential after the scheme word ("Bearer", "Basic").
            const std::string v = rtl::Trim(r->Authorization.substr(dp + 1));
            const size_t sp = v.find(' ');
            // "Authorization: Bearer abc" and "Authorization: abc" both yield "abc".
            s.push_back(sp == std::string::npos ? v : rtl::Trim(v.substr(sp + 1)));
        }
    }
    return s;
}

void TBoletoWS::GravarLog(std::string_view texto, int nivel) const {
    // Registra is asked first, which saves collecting secrets for lines nobody wants.
    if (log_.Registra(nivel)) log_.GravarLog(texto, nivel, Segredos());
}

void TBoletoWS::DefinirClasseWS(TREZoTipoCobranca tipo) {
    // While the collection type stays the same the pair is kept, and with it the OAuth object and
    // its token, so several sends can share one token.
    if (tipo == TipoCobrancaAtual) return;
    TipoCobrancaAtual = tipo;
    BancoWS.reset();
    RetornoBancoWS.reset();
    TParClientesWS par;
    auto i = fabricas().find(tipo);
    const int versao = VersaoWS(REZoBoleto->Configuracoes.WebService.VersaoDF);
    if (REZoBoleto->Cedente.IntegradoraBoleto == tibNenhum) {
        // A factory may be registered but empty; calling it would throw, so it is treated like a
        // missing one.
        if (i != fabricas().end() && i->second) par = i->second(*this, versao);
    } else if (auto k = fabricasIntegradoras().find(REZoBoleto->Cedente.IntegradoraBoleto);
               k != fabricasIntegradoras().end() && k->second) {
        // An integrator serves the beneficiary whatever the bank.
        par = k->second(*this, versao);
    }
    // A factory may leave out either half. The base class fills the gap, and its methods raise the
    // "nao Implementado" error when used.
    if (!par.Requisicao) par.Requisicao = std::make_unique<TBoletoWSClass>(this);
    if (!par.Retorno) par.Retorno = std::make_unique<TRetornoEnvioClass>(REZoBoleto);
    BancoWS = std::move(par.Requisicao);
    RetornoBancoWS = std::move(par.Retorno);
    BancoWS->REZoBoleto = REZoBoleto;
}

bool TBoletoWS::Enviar() {
    DefinirClasseWS(REZoBoleto->Banco.GetTipoCobranca());
    bool resultado = false;
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    BancoWS->HTTPSend->SetTimeout(w.TimeOut);
    try {
        if (REZoBoleto->ListadeBoletos.empty()) {
            // Without titles only a list query makes sense; any other operation returns false
            // without sending.
            if (w.Operacao != tpConsulta) return false;
            BancoWS->Titulo = nullptr;
            const std::string corpo = BancoWS->GerarRemessa();
            resultado = BancoWS->Enviar();
            RetornoWS = BancoWS->RetornoWS;
            // Text and sent body go to the reader before LerResposta, which reads the first and
            // copies the second into the results it fills.
            RetornoBancoWS->SetRetWS(RetornoWS);
            RetornoBancoWS->DadosEnviados = corpo;
            RetornoBancoWS->LerResposta(0);
            return resultado;
        }
        for (size_t i = 0; i < REZoBoleto->ListadeBoletos.size(); ++i) {
            BancoWS->Titulo = REZoBoleto->ListadeBoletos[i].get();
            const std::string corpo = BancoWS->GerarRemessa();
            // Each title overwrites resultado, so the value returned at the end is the last
            // title's; the others' outcomes are in their own results.
            resultado = BancoWS->Enviar();
            RetornoWS = BancoWS->RetornoWS;
            RetornoBancoWS->SetRetWS(RetornoWS);
            RetornoBancoWS->DadosEnviados = corpo;
            RetornoBancoWS->LerResposta(static_cast<int>(i));
            const int lote = BancoWS->LoteRequisicoes;
            // With a batch of 10 the pause comes after indexes 10, 20 and so on, the first one
            // thus after the eleventh title. Index 0 is excluded because 0 % 10 is also 0.
            if (lote > 0 && i > 0 && i % static_cast<size_t>(lote) == 0 && BancoWS->IntervaloLote > 0)
                Pausar(BancoWS->IntervaloLote);
        }
    } catch (const std::exception& e) {
        // No socket code and no HTTP text means the failure came before an answer, for example a
        // missing credential, so only the exception is logged. Otherwise the code and the bank's
        // text are added.
        if (!RetornoBancoWS || (RetornoBancoWS->CodigoErroSocket == 0 && rtl::Trim(RetornoBancoWS->RetornoHTTP).empty()))
            GravarLog(std::string("Falha Envio: ") + e.what(), 1);
        else
            GravarLog("Erro Envio: " + std::to_string(RetornoBancoWS->CodigoErroSocket) + "\r\n" +
                          RetornoBancoWS->RetornoHTTP + "\r\n" + e.what(),
                      1);
        // Logged and passed on: the caller gets the exception, and the remaining titles stay
        // unsent.
        throw;
    }
    return resultado;
}

}  // namespace quarv::boleto
