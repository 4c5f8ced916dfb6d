#include "platform/db/FbApi.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/rtl/Strings.h"

extern "C" {
ISC_LONG ISC_EXPORT isc_sqlcode(const ISC_STATUS*);
}

namespace db {

EIBError::EIBError(int32_t iscCode, int sqlCode, std::vector<std::string> lines,
                   std::vector<int32_t> codes)
    : EDatabaseError(""), iscCode_(iscCode), sqlCode_(sqlCode), lines_(std::move(lines)),
      codes_(std::move(codes)) {
    // The server's words are English and name no cause a user knows: a lost
    // connection, or a server not reached, says first what it is.
    std::string m = IsConnectionLost() ? std::string(quebraDaConexao() ? ConnectionLostText() : ServerUnreachableText())
                                       : std::string();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!m.empty()) m += '\n';
        m += lines_[i];
    }
    SetMessage(std::move(m));
}

bool EIBError::quebraDaConexao() const {
    for (int32_t c : {isc::conn_lost, isc::net_read_err, isc::net_write_err, isc::lost_db_connection,
                      isc::att_shutdown, isc::shutdown})
        if (HasCode(c) || iscCode_ == c) return true;
    return false;
}

const char* ServerUnreachableText() {
    return "Não foi possível conectar-se ao servidor do banco de dados: ele não está em execução, ou a rede não "
           "chega a ele.";
}

const char* ConnectionLostText() {
    return "A conexão com o servidor do banco de dados foi perdida (o servidor parou ou a rede caiu): a operação "
           "não foi feita. Tente de novo: a próxima operação conecta outra vez.";
}

bool EIBError::IsConnectionLost() const {
    // (A server starting or stopping rejects the connection.)
    for (int32_t c : {isc::conn_lost, isc::network_error, isc::net_read_err, isc::net_write_err,
                      isc::lost_db_connection, isc::att_shutdown, isc::shutdown, isc::connect_reject})
        if (HasCode(c) || iscCode_ == c) return true;
    return false;
}

bool EIBError::HasCode(int32_t code) const {
    for (int32_t c : codes_)
        if (c == code) return true;
    return false;
}

bool EIBError::IsUpdateConflict() const {
    return HasCode(isc::lock_conflict) || HasCode(isc::update_conflict) || HasCode(isc::deadlock) ||
           HasCode(isc::lock_timeout);
}

namespace fb {

Firebird::IMaster* Master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* Util() {
    static Firebird::IUtil* u = Master()->getUtilInterface();
    return u;
}

Firebird::IProvider* Provider() {
    static Firebird::IProvider* p = Master()->getDispatcher();
    return p;
}


void TextCodec::converter(const char* p, size_t n, std::string& out) const {
    out = rtl::ToUtf8(std::string_view(p, n), enc);
}

std::string TextCodec::ToUtf8(const char* p, size_t n) const {
    std::string s;
    ToUtf8(p, n, s);
    return s;
}

std::string TextCodec::FromUtf8(std::string_view s) const {
    std::string out;
    FromUtf8(s, out);
    return out;
}

void TextCodec::FromUtf8(std::string_view s, std::string& out) const {
    if (enc == rtl::TEncoding::UTF8 || IsAscii(s.data(), s.size())) out.assign(s);
    else out = rtl::FromUtf8(s, enc, rtl::Unmappable::Raise);
}

TextCodec CodecFor(std::string_view name) {
    TextCodec c;
    std::string n;
    for (char ch : name) n += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    if (n == "UTF8" || n == "UNICODE_FSS") {
        c.enc = rtl::TEncoding::UTF8;
        c.bytesPerChar = n == "UTF8" ? 4 : 3;
    } else if (n == "WIN1252") {
        c.enc = rtl::TEncoding::Windows1252;
    } else {
        // ISO8859_1, NONE and the other single-byte sets are read as Latin-1,
        // which maps every byte to one character.
        c.enc = rtl::TEncoding::ISO8859_1;
    }
    return c;
}

EIBError MakeError(const Firebird::IStatus* st, const TextCodec* codec) {
    const intptr_t* errors = st->getErrors();
    std::vector<int32_t> codes;
    for (const intptr_t* p = errors; *p != isc_arg_end;) {
        intptr_t kind = *p++;
        if (kind == isc_arg_gds) codes.push_back(static_cast<int32_t>(*p));
        if (kind == isc_arg_cstring) ++p;   // length then pointer
        ++p;
    }
    int32_t primary = codes.empty() ? 0 : codes.front();
    int sqlCode = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(errors)));
    std::vector<std::string> lines;
    char buf[1024];
    const ISC_STATUS* vec = reinterpret_cast<const ISC_STATUS*>(errors);
    while (fb_interpret(buf, sizeof buf, &vec) > 0) {
        size_t n = std::strlen(buf);
        // The engine's own words are ASCII, a value of the database is in the
        // connection's character set, and the operating system's reason (a
        // file the engine could not open) comes in the system's own, UTF-8:
        // a line that reads as UTF-8 with letters beyond ASCII is taken as it
        // is (a value in the connection's set rarely does).
        const std::string_view linha(buf, n);
        const bool soAscii = std::all_of(linha.begin(), linha.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        lines.push_back(codec && (soAscii || !rtl::IsValidUtf8(linha)) ? codec->ToUtf8(buf, n) : std::string(linha));
    }
    return EIBError(primary, sqlCode, std::move(lines), std::move(codes));
}

void Status::Raise(const TextCodec* codec) {
    EIBError e = MakeError(st_, codec);
    w_.init();
    // The first operation that fails on a dead attachment marks it: the
    // connection drops it at its next use (when it may reconnect).
    if (codec && codec->conexao && e.IsConnectionLost()) codec->conexao->MarcarConexaoPerdida();
    throw e;
}

}  // namespace fb
}  // namespace db
