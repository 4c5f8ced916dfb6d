/*
 * Builds an e-mail as MIME text and delivers it over SMTP with libcurl. Enviar composes the
 * message once and hands the same text to enviarUmaVez for each attempt; that method sets up a new
 * curl handle, runs the transfer and turns the outcome into an ENetError whose type decides
 * whether Enviar tries again. While curl runs, observarDialogo notes each command and answer in a
 * TDialogo, and lerDados feeds the message and stops it if a recipient was put off. Authorities
 * added for the whole process sit behind a mutex and are joined to the account's own on each
 * attempt.
 */
#include "platform/net/Smtp.h"

#include <utility>
#include <vector>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "platform/net/CurlShared.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace net {

namespace {

// True when the text can stand in a header as it is. A literal "=?" also fails, although it is
// ASCII, because a reader would take it for the start of an encoded word.
bool plainAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c < 32 || c > 126) return false;
    return s.find("=?") == std::string_view::npos;
}

// A CR or LF inside a value would end the header and start another one of the value's choosing, so
// such text is refused rather than cleaned.
void checkHeader(std::string_view value, const char* what) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw ENetError(std::string("Quebra de linha não permitida em ") + what + " do e-mail", TTipoFalhaRede::Outro);
}

void checkAddress(std::string_view a) {
    checkHeader(a, "endereço");
    const size_t arroba = a.find('@');
    if (a.empty() || a.find_first_of("<>\" ,;\t") != std::string_view::npos || arroba == std::string_view::npos ||
        arroba == 0 || arroba + 1 == a.size())
        throw ENetError("E-mail '" + std::string(a) + "' inválido", TTipoFalhaRede::Outro);
}

// MIME limits a Base64 line to 76 characters. 100 characters become lines of 76 and 24, each
// closed by CRLF; empty input gives an empty result.
std::string wrap76(const std::string& b64) {
    std::string out;
    for (size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
    return out;
}

std::string hexRandom(int bytes) {
    // One generator per thread, seeded on that thread's first use, so concurrent sends need no
    // lock here.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string r;
    for (int i = 0; i < bytes; ++i) {
        // One byte gives two digits, so the text is twice as long as the count asked for: 12 gives
        // 24 characters.
        unsigned v = static_cast<unsigned>(rng() & 0xFF);
        r += hex[v >> 4];
        r += hex[v & 15];
    }
    return r;
}

std::string rfc5322Date() {
    // Day and month names come from fixed English tables, as the mail format demands, whatever the
    // process's locale.
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::time(nullptr);
    std::tm g{};
    // The time is taken in UTC, which is what makes the constant "+0000" at the end of the text
    // true.
    gmtime_r(&t, &g);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[g.tm_wday], g.tm_mday,
                  months[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
    return buf;
}

std::string mailbox(const std::string& name, const std::string& addr) {
    if (name.empty()) return "<" + addr + ">";
    if (plainAscii(name)) {
        std::string q;
        for (char c : name) {
            // Inside the quoted form a quote or backslash needs a backslash before it; without
            // that, a name containing a quote would end the string early.
            if (c == '"' || c == '\\') q += '\\';
            q += c;
        }
        return "\"" + q + "\" <" + addr + ">";
    }
    return CodificarCabecalho(name) + " <" + addr + ">";
}

std::string addressList(const std::vector<std::string>& list) {
    std::string r;
    // Each address after the first goes on a line of its own, and the leading space marks it as a
    // continuation of the same header.
    for (auto& a : list) r += (r.empty() ? "" : ",\r\n ") + ("<" + a + ">");
    return r;
}

std::string contentTypeFor(const std::string& file) {
    static const std::pair<const char*, const char*> types[] = {
        {".pdf", "application/pdf"}, {".xml", "application/xml"}, {".png", "image/png"},
        {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},     {".txt", "text/plain"},
        {".zip", "application/zip"}, {".html", "text/html"},      {".csv", "text/csv"}};
    for (auto& [ext, type] : types)
        if (rtl::EndsText(ext, file)) return type;
    return "application/octet-stream";
}

// Base64 keeps accents and long lines of the body within 7-bit lines of limited length. Its
// alphabet has no "-", so no line of the encoded text can be taken for a boundary.
std::string textPart(const std::string& type, const std::string& body) {
    return "Content-Type: " + type + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           wrap76(rtl::Base64Encode(body));
}

// Each part brings its own headers, blank line and content. The result starts with a Content-Type
// header too, so it can serve as a part of another multipart or follow the message's headers
// directly.
std::string multipart(const std::string& subtype, const std::string& boundary, const std::vector<std::string>& parts) {
    std::string r = "Content-Type: multipart/" + subtype + "; boundary=\"" + boundary + "\"\r\n\r\n";
    for (auto& p : parts) r += "--" + boundary + "\r\n" + p + "\r\n";
    return r + "--" + boundary + "--\r\n";
}

// Cursor over the message while curl pulls it. It points to the text and to the dialogue's flag
// without owning them, so both must outlive the transfer.
struct TLeitura {
    const std::string* dados;
    size_t pos = 0;
    bool entregue = false;   // every byte handed over: the final "." goes next
    // A recipient put off (4xx): the data is not sent to the others, so that
    // the next attempt takes every recipient at once.
    const bool* adiado = nullptr;
};

// Copies as much as fits in curl's buffer and moves the cursor; returning 0 tells curl that the
// data has ended.
size_t lerDados(char* buf, size_t size, size_t n, void* user) {
    auto* l = static_cast<TLeitura*>(user);
    // Recipients are answered before the data is asked for, so the flag is already settled at the
    // first call. Aborting here ends the transfer without the final ".", and the server has no
    // complete message to deliver.
    if (l->adiado && *l->adiado) return CURL_READFUNC_ABORT;
    size_t k = std::min(size * n, l->dados->size() - l->pos);
    std::memcpy(buf, l->dados->data() + l->pos, k);
    l->pos += k;
    // Set on the call that finds nothing left, not on the one that copies the last bytes.
    // enviarUmaVez uses it to tell a message cut short from one sent whole and left unconfirmed.
    if (k == 0) l->entregue = true;
    return k;
}

// Multiplies the account's time-out to bound the whole connection phase: 30000 ms per wait allows
// 240000 ms in all.
constexpr long kRespostasAoConectar = 8;

// What the dialogue last said: the command sent (never its arguments for
// AUTH) and the server's last answer line.
struct TDialogo {
    std::string comando;      // "MAIL", "RCPT", "DATA", ...
    std::string destinatario; // of the last RCPT
    std::string resposta;     // last answer line, as the server wrote it
    bool saindo = false;      // QUIT sent
    // The recipients the server refused for good, each with its answer line.
    std::vector<std::pair<std::string, std::string>> recusados;
    // A recipient the server put off, with its answer line.
    bool adiado = false;
    std::string adiadoDestinatario, adiadoResposta;
};

std::string semFimDeLinha(const char* p, size_t n) {
    std::string s(p, n);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

// curl's debug callback, which sees each command sent and each answer line received. It is the
// source of the details that the error messages quote, so it works only with CURLOPT_VERBOSE on.
// Other kinds of debug data are ignored, and it returns 0 as curl requires.
int observarDialogo(CURL*, curl_infotype tipo, char* dados, size_t n, void* user) {
    auto* d = static_cast<TDialogo*>(user);
    if (tipo == CURLINFO_HEADER_OUT) {
        std::string linha = semFimDeLinha(dados, n);
        // Only the first word is compared and kept: "AUTH PLAIN ..." is recorded as "AUTH",
        // without what follows.
        std::string verbo = rtl::UpperCase(linha.substr(0, linha.find(' ')));
        static const char* const verbos[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                             "RCPT", "DATA", "RSET", "NOOP", "QUIT"};
        if (std::find(std::begin(verbos), std::end(verbos), verbo) == std::end(verbos))
            return 0;   // an AUTH continuation (credentials): never kept
        // The farewell after a failure: what it answers is not the failure.
        if (verbo == "QUIT") {
            d->saindo = true;
            return 0;
        }
        d->comando = verbo;
        if (verbo == "RCPT") {
            const size_t a = linha.find('<'), b = linha.rfind('>');
            d->destinatario = a != std::string::npos && b > a ? linha.substr(a + 1, b - a - 1) : std::string();
        }
    } else if (tipo == CURLINFO_HEADER_IN && !d->saindo) {
        std::string linha = semFimDeLinha(dados, n);
        // Answers carry no recipient, so each is matched to the last RCPT sent. A 5xx is recorded
        // and the delivery goes on to the others; a 4xx raises the flag that makes lerDados stop,
        // and the first one is kept for the message.
        if (d->comando == "RCPT" && linha.rfind('5', 0) == 0) d->recusados.emplace_back(d->destinatario, linha);
        if (d->comando == "RCPT" && linha.rfind('4', 0) == 0 && !d->adiado) {
            d->adiado = true;
            d->adiadoDestinatario = d->destinatario;
            d->adiadoResposta = linha;
        }
        if (!linha.empty()) d->resposta = std::move(linha);
    }
    return 0;
}

// What the handshake is told: the authorities trusted beside the system's,
// and the server's name, checked in the handshake itself.
struct TConfiancaTLS {
    std::string pem, host;
};

// curl calls this with the OpenSSL context before the handshake. It ties the handshake to the
// host's name, and gives up the connection if that cannot be done, then adds the extra authorities
// to those the context already trusts.
CURLcode addAuthorities(CURL*, void* sslctx, void* user) {
    const auto& confianca = *static_cast<const TConfiancaTLS*>(user);
    if (!detail::ExigirNomeNoHandshake(sslctx, confianca.host)) return CURLE_SSL_CONNECT_ERROR;
    const std::string& pem = confianca.pem;
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
    // The BIO reads from the string's own memory without copying it, so the text must stay
    // unchanged until the BIO is freed.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    while (X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, x);
        // The store holds its own reference to the certificate, so the one obtained from the read
        // is released here.
        X509_free(x);
    }
    BIO_free(bio);
    // The loop ends when no further certificate can be read, which leaves an error in OpenSSL's
    // per-thread queue; left there, it could be taken for a failure of the handshake that follows.
    ERR_clear_error();
    return CURLE_OK;
}

// Guards autoridadesGerais; both places that use that text hold this lock. Being static inside a
// function, it exists by the first use, even during the start-up of other static objects.
std::mutex& mutexAutoridades() {
    static std::mutex m;
    return m;
}

std::string& autoridadesGerais() {
    static std::string pem;
    return pem;
}

}  // namespace

// Adds authorities for every later send in the process, whatever the account. Text already
// contained in the list is not added twice, so calling it again does no harm.
void ConfiarAutoridadesSmtp(std::string pem) {
    std::lock_guard lock(mutexAutoridades());
    if (autoridadesGerais().find(pem) == std::string::npos) autoridadesGerais() += pem;
}

// Reads the file at once, so the message keeps the content of this moment even if the file later
// changes or is deleted.
void TMensagemEmail::AnexarArquivo(const std::string& caminho, std::string nomeArquivo) {
    if (!rtl::FileExists(caminho)) throw ENetError("Arquivo " + caminho + " inexistente", TTipoFalhaRede::Outro);
    TAnexoEmail a;
    a.NomeArquivo = nomeArquivo.empty() ? rtl::ExtractFileName(caminho) : std::move(nomeArquivo);
    a.Conteudo = rtl::ReadFileBytes(caminho);
    // The type follows the name shown to the recipient, not the path: a file "tmp001" attached as
    // "nota.pdf" goes as application/pdf.
    a.ContentType = contentTypeFor(a.NomeArquivo);
    Anexos.push_back(std::move(a));
}

// Returns plain text as it came and turns the rest into encoded words, one per line, joined by a
// folding line break.
std::string CodificarCabecalho(std::string_view texto) {
    if (plainAscii(texto)) return std::string(texto);
    // Encoded words of at most 75 characters, never splitting a character.
    std::string out;
    std::string chunk;
    auto flush = [&] {
        if (chunk.empty()) return;
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + rtl::Base64Encode(chunk) + "?=";
        chunk.clear();
    };
    for (const std::string& ch : rtl::Chars(texto)) {
        // 45 bytes make 60 Base64 characters, and with the 12 of "=?UTF-8?B?" and "?=" the word
        // has 72, within the limit of 75. Going character by character, a two-byte letter arriving
        // at 44 bytes starts the next word instead of being cut.
        if (chunk.size() + ch.size() > 45) flush();
        chunk += ch;
    }
    flush();
    return out;
}

// Checks every field that goes into a header before composing, then returns headers and body as
// one text. A boundary may be passed in to make the structure predictable; the date and the
// Message-ID still change with each call.
std::string MontarMensagem(const TMensagemEmail& m, std::string_view fronteira) {
    checkAddress(m.De);
    checkHeader(m.NomeDe, "nome do remetente");
    checkHeader(m.Assunto, "assunto");
    // A message with blind copies alone is accepted. CopiaOculta is checked like the other lists
    // but is not written to any header; those addresses travel only in the SMTP commands.
    if (m.Para.empty() && m.Copia.empty() && m.CopiaOculta.empty())
        throw ENetError("E-mail sem destinatário", TTipoFalhaRede::Outro);
    for (auto* l : {&m.Para, &m.Copia, &m.CopiaOculta, &m.ResponderPara})
        for (auto& a : *l) checkAddress(a);
    std::string base = fronteira.empty() ? "=_quarv_" + hexRandom(12) : std::string(fronteira);
    std::string h;
    h += "Date: " + rfc5322Date() + "\r\n";
    h += "From: " + mailbox(m.NomeDe, m.De) + "\r\n";
    if (!m.Para.empty()) h += "To: " + addressList(m.Para) + "\r\n";
    if (!m.Copia.empty()) h += "Cc: " + addressList(m.Copia) + "\r\n";
    if (!m.ResponderPara.empty()) h += "Reply-To: " + addressList(m.ResponderPara) + "\r\n";
    h += "Subject: " + CodificarCabecalho(m.Assunto) + "\r\n";
    h += "Message-ID: <" + hexRandom(16) + m.De.substr(m.De.find('@')) + ">\r\n";
    if (m.ConfirmacaoLeitura) h += "Disposition-Notification-To: <" + m.De + ">\r\n";
    h += "MIME-Version: 1.0\r\n";

    // The plain text is always present. When there is HTML it comes second, since in
    // multipart/alternative the last form a reader can show is the preferred one.
    std::string body = m.CorpoHtml.empty()
                           ? textPart("text/plain", m.Corpo)
                           : multipart("alternative", base + "_alt",
                                       {textPart("text/plain", m.Corpo), textPart("text/html", m.CorpoHtml)});
    if (!m.Anexos.empty()) {
        // The text, or the pair of text and HTML, becomes the first part, and the attachments
        // follow it in order.
        std::vector<std::string> parts{body};
        for (auto& a : m.Anexos) {
            checkHeader(a.NomeArquivo, "nome do anexo");
            checkHeader(a.ContentType, "tipo do anexo");
            std::string nome = CodificarCabecalho(a.NomeArquivo);
            std::string q;
            for (char c : nome) {
                // The name goes inside quotes in two headers, so a quote or backslash in it has to
                // be escaped.
                if (c == '"' || c == '\\') q += '\\';
                q += c;
            }
            parts.push_back("Content-Type: " + a.ContentType + "; name=\"" + q + "\"\r\n" +
                            "Content-Transfer-Encoding: base64\r\n" + "Content-Disposition: attachment; filename=\"" +
                            q + "\"\r\n\r\n" + wrap76(rtl::Base64Encode(a.Conteudo)));
        }
        body = multipart("mixed", base, parts);
    }
    // No blank line is added between the two: the body begins with its own Content-Type header,
    // which completes the message's headers and brings the blank line after it.
    return h + body;
}

TSegurancaSmtp SegurancaSmtp(bool ssl, bool tls) {
    // When both flags are set, implicit SSL wins.
    return ssl ? TSegurancaSmtp::SSL : tls ? TSegurancaSmtp::STARTTLS : TSegurancaSmtp::Nenhuma;
}

namespace {
// Every piece between the separators, trimmed, the empty ones kept.
std::vector<std::string> partesDaLista(std::string_view lista) {
    std::vector<std::string> r;
    size_t i = 0;
    for (;;) {
        const size_t f = lista.find_first_of(";,", i);
        // With no separator left, the rest of the text is the last piece. There is therefore at
        // least one piece, even for an empty text, and "a;b;" gives "a", "b" and an empty one.
        r.push_back(rtl::Trim(std::string(lista.substr(i, f == std::string_view::npos ? f : f - i))));
        if (f == std::string_view::npos) return r;
        i = f + 1;
    }
}
}  // namespace

std::vector<std::string> SepararEnderecos(std::string_view lista) {
    std::vector<std::string> r;
    for (std::string& a : partesDaLista(lista))
        if (!a.empty()) r.push_back(std::move(a));
    return r;
}

TDestinatarios SepararDestinatarios(std::string_view texto) {
    std::vector<std::string> partes = partesDaLista(texto);
    TDestinatarios d;
    // The list has at least one piece, so front() is valid even for an empty text, which gives an
    // empty main recipient.
    d.Principal = std::move(partes.front());
    for (size_t i = 1; i < partes.size(); ++i)
        if (i + 1 < partes.size() || partes[i].find('@') != std::string::npos) d.Copias.push_back(std::move(partes[i]));
    return d;
}

void ExigirEnderecoEmail(std::string_view endereco) { checkAddress(endereco); }

TSmtpClient::TSmtpClient(TConfiguracaoSmtp configuracao) : cfg_(std::move(configuracao)) {}

void TSmtpClient::Enviar(const TMensagemEmail& m) {
    if (cfg_.Host.empty()) throw ENetError("Servidor SMTP não configurado", TTipoFalhaRede::Outro);
    // Composed once, outside the loop, so every attempt carries the same Message-ID and date.
    // Invalid addresses or fields also fail here, before any connection is made.
    std::string dados = MontarMensagem(m);
    // Counts attempts, not repetitions: 3 means at most two retries, and zero or a negative number
    // still sends once.
    int tentativas = cfg_.Tentativas < 1 ? 1 : cfg_.Tentativas;
    for (int i = 1;; ++i) {
        try {
            enviarUmaVez(m, dados);
            return;
        } catch (const ENetError& e) {
            // The error's type is the signal to retry. enviarUmaVez gives Outro to whatever must
            // not be repeated, such as a message partly delivered or left unconfirmed, so changing
            // a type there changes what is sent twice.
            bool transitoria = e.Tipo == TTipoFalhaRede::Conexao || e.Tipo == TTipoFalhaRede::TempoEsgotado;
            if (!transitoria || i >= tentativas) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(cfg_.IntervaloTentativasMs));
    }
}

// Makes one attempt with a handle of its own. It returns normally only when the server took the
// message for every recipient; other outcomes raise ENetError, with the specific explanations
// tested before the general ones.
void TSmtpClient::enviarUmaVez(const TMensagemEmail& m, const std::string& dados) {
    detail::CurlGlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw ENetError("Falha ao iniciar o envio de e-mail", TTipoFalhaRede::Outro);
    CURL* c = curl.get();
    bool ssl = cfg_.Seguranca == TSegurancaSmtp::SSL;
    std::string servidor = cfg_.Host + ":" + std::to_string(cfg_.Porta);
    std::string url = (ssl ? "smtps://" : "smtp://") + servidor;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for its time-outs, which would disturb the other threads of
    // the process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The account's time-out bounds each wait (connecting, every answer, an
    // upload that stalls), never the whole send: a large attachment on a slow
    // line takes what it takes.
    const long espera = cfg_.TimeoutMs > 0 ? cfg_.TimeoutMs : 60000;
    // These curl options take whole seconds, so the value is rounded up: 1500 ms gives 2, and 500
    // ms gives 1 rather than 0, which would not set the limit asked for.
    const long esperaSegundos = (espera + 999) / 1000;
    // Connecting takes in the greeting, EHLO, STARTTLS and the login: as
    // many waits as it has answers.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, espera * kRespostasAoConectar);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, esperaSegundos);
    // Together with the next option this ends a transfer that stays below one byte per second for
    // the whole wait, while a slow but moving upload goes on.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, esperaSegundos);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    TConfiancaTLS confianca{cfg_.AutoridadesPem, cfg_.Host};
    {
        std::lock_guard lock(mutexAutoridades());
        // The shared text is copied under the lock, which is released before the transfer, so a
        // slow server does not hold up other senders.
        confianca.pem += autoridadesGerais();
    }
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &addAuthorities);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &confianca);
    // A password goes only over TLS: without implicit SSL, STARTTLS is
    // demanded whenever the account authenticates.
    const bool autentica = !cfg_.Usuario.empty();
    // Seguranca set to Nenhuma stays without encryption only when there is no user. With one,
    // CURLUSESSL_ALL makes curl fail if the server offers no STARTTLS, before the login is
    // attempted.
    const bool startTls = cfg_.Seguranca == TSegurancaSmtp::STARTTLS || (!ssl && autentica);
    if (startTls) curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (autentica) {
        curl_easy_setopt(c, CURLOPT_USERNAME, cfg_.Usuario.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, cfg_.Senha.c_str());
    }
    std::string from = "<" + m.De + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_slist* rcpt = nullptr;
    // The envelope holds all three lists; this is where blind copies get their delivery.
    for (auto* l : {&m.Para, &m.Copia, &m.CopiaOculta})
        for (auto& a : *l) rcpt = curl_slist_append(rcpt, ("<" + a + ">").c_str());
    // curl keeps the pointer and does not copy the list, so the owner holds it until the transfer
    // is over and frees it on every way out, exceptions included.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcptOwner(rcpt, &curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    // A recipient the server refuses does not keep the message from the
    // others it accepts; the refused ones are named after the delivery.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
    TDialogo dialogo;
    TLeitura leitura{&dados};
    // Links the two callbacks: observarDialogo raises the flag and lerDados obeys it.
    leitura.adiado = &dialogo.adiado;
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &lerDados);
    curl_easy_setopt(c, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &observarDialogo);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogo);
    // Without this curl does not call the debug function, and refused or postponed recipients
    // would go unnoticed.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    char erro[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    CURLcode rc = curl_easy_perform(c);
    // The buffer is a local declared after the handle, so it is destroyed first; detaching it
    // keeps curl from writing there during the clean-up.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (rc == CURLE_OK) {
        // Since refused recipients are allowed, success from curl means that the message was
        // delivered to at least one; the list tells whether others were left out.
        if (dialogo.recusados.empty()) return;
        // Delivered to the others: told, never sent again (the accepted
        // ones would get it twice).
        std::string nomes;
        for (const auto& [destinatario, linha] : dialogo.recusados)
            nomes += (nomes.empty() ? "" : "; ") + destinatario + " (resposta: " + linha + ")";
        throw ENetError("E-mail enviado aos demais destinatários, mas recusado pelo servidor SMTP " + servidor +
                            " para: " + nomes,
                        TTipoFalhaRede::Outro, rc);
    }
    // A recipient put off while the others were taken: nothing was sent, and
    // the whole message is tried again later.
    if (rc == CURLE_ABORTED_BY_CALLBACK && dialogo.adiado)
        throw ENetError("O servidor SMTP " + servidor + " não aceitou o e-mail agora para " +
                            dialogo.adiadoDestinatario + " (resposta: " + dialogo.adiadoResposta +
                            "). Tente de novo mais tarde.",
                        TTipoFalhaRede::Conexao, rc);
    long codigo = 0;
    // The last code the server sent, or 0 if it never answered. The tests below depend on it.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigo);
    // The data went out and no answer came to the final ".": the server may
    // hold the message, so it is never sent again on a guess.
    if (leitura.entregue && dialogo.comando == "DATA" && codigo == 354) {
        if (rc == CURLE_OPERATION_TIMEDOUT)
            throw ENetError("Tempo esgotado esperando o servidor SMTP " + servidor +
                                " confirmar a mensagem já enviada (" + std::to_string(esperaSegundos) +
                                " s): o servidor pode tê-la recebido. Confira com o destinatário antes de enviar "
                                "de novo.",
                            TTipoFalhaRede::Outro, rc);
        throw ENetError("A conexão com o servidor SMTP " + servidor +
                            " caiu depois de enviada a mensagem, antes da confirmação: o servidor pode tê-la "
                            "recebido. Confira com o destinatário antes de enviar de novo.",
                        TTipoFalhaRede::Outro, rc);
    }
    const std::string resposta = dialogo.resposta.empty() ? std::string() : " (resposta: " + dialogo.resposta + ")";
    // Tested before the codes, because a refused login usually comes with a 5xx such as 535 and
    // would otherwise be reported as a refused message.
    if (rc == CURLE_LOGIN_DENIED)
        throw ENetError("Usuário ou senha do SMTP recusados por " + servidor, TTipoFalhaRede::Outro, rc);
    // Applies to an account set up without security that has a user: STARTTLS was demanded for the
    // password's sake, so the message points to the configuration.
    if (rc == CURLE_USE_SSL_FAILED && cfg_.Seguranca == TSegurancaSmtp::Nenhuma)
        throw ENetError("O servidor SMTP " + servidor +
                            " não oferece conexão segura (SSL ou STARTTLS): a senha não é enviada sem criptografia. "
                            "Configure a conta de e-mail com SSL ou TLS.",
                        TTipoFalhaRede::Certificado, rc);
    if (codigo >= 400 && codigo < 500)   // put off: another attempt may pass
        throw ENetError("O servidor SMTP " + servidor + " não aceitou o e-mail agora" + resposta +
                            ". Tente de novo mais tarde.",
                        TTipoFalhaRede::Conexao, rc);
    if (codigo >= 500 && codigo < 600) {   // refused for good
        // Reached when the transfer itself failed on a recipient. It comes before the size test,
        // since a 552 answering RCPT concerns the recipient's mailbox and not the size of this
        // message.
        if (dialogo.comando == "RCPT")
            throw ENetError("E-mail não enviado: destinatário recusado pelo servidor SMTP " + servidor + ": " +
                                dialogo.destinatario + resposta,
                            TTipoFalhaRede::Outro, rc);
        // A server may refuse the size as early as MAIL, so this is tested before the sender is
        // blamed.
        if (codigo == 552 || dialogo.resposta.find("5.3.4") != std::string::npos)
            throw ENetError("E-mail não enviado: mensagem grande demais para o servidor SMTP " + servidor + resposta +
                                ". Diminua os anexos.",
                            TTipoFalhaRede::Outro, rc);
        if (dialogo.comando == "MAIL")
            throw ENetError("E-mail não enviado: remetente " + m.De + " recusado pelo servidor SMTP " + servidor +
                                resposta,
                            TTipoFalhaRede::Outro, rc);
        throw ENetError("E-mail não enviado: o servidor SMTP " + servidor + " recusou a mensagem" + resposta,
                        TTipoFalhaRede::Outro, rc);
    }
    if (detail::SemTLS(rc, erro))
        throw ENetError("O servidor SMTP " + servidor +
                            " não respondeu com uma conexão segura (TLS): a porta é de um serviço sem criptografia "
                            "(use STARTTLS nela) ou de outro serviço (" + erro + ")",
                        TTipoFalhaRede::Outro, rc);
    TTipoFalhaRede tipo = detail::TipoFalhaCurl(rc);
    // A server without the security demanded counts as a matter of set-up whatever the general
    // mapping says, so Enviar does not retry it.
    if (rc == CURLE_USE_SSL_FAILED) tipo = TTipoFalhaRede::Certificado;
    std::string texto;
    switch (tipo) {
        case TTipoFalhaRede::TempoEsgotado: texto = "Tempo esgotado esperando o servidor SMTP " + servidor; break;
        case TTipoFalhaRede::Certificado:
            texto = "Falha de certificado na conexão segura com o servidor SMTP " + servidor;
            break;
        case TTipoFalhaRede::Conexao: texto = "Falha na conexão com o servidor SMTP " + servidor; break;
        default:
            texto = "Falha ao enviar e-mail por " + servidor + " (erro " + std::to_string(static_cast<int>(rc)) + ")";
            break;
    }
    // The server's last answer, when there was one, closes the text, and the curl code goes along
    // in the exception.
    throw ENetError(texto + resposta, tipo, rc);
}

}  // namespace net
