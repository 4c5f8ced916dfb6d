/*
 * Reads and writes the database connection settings in INI files and builds the connection string
 * from them. The getters and setters open their source through Ini at each call, so the object
 * holds no setting itself, just which source to use: a named program, a given file or the
 * program's shared INI. Passwords pass through GuardarSenhaBanco and AbrirSenhaBanco on the way.
 * GravarBaseUsuario and GravarUsuarioDe write the account's file directly, and
 * ConferirArquivoDaMaquina raises when the machine's file is there but its settings cannot be
 * used.
 */
#include "common/ConfiguracaoCaminhoBD.h"

#include <unistd.h>

#include <memory>

#include "common/Credenciais.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

#ifndef QUARV_USUARIO_PADRAO_BD
#error "QUARV_USUARIO_PADRAO_BD comes from the build settings"
#endif
#ifndef QUARV_SENHA_PADRAO_BD
#error "QUARV_SENHA_PADRAO_BD comes from the build settings"
#endif

namespace quarv {

std::string TConfiguracaoCaminhoBD::UsuarioPadrao() { return QUARV_USUARIO_PADRAO_BD; }
std::string TConfiguracaoCaminhoBD::SenhaPadrao() { return QUARV_SENHA_PADRAO_BD; }

std::string GuardarSenhaBanco(const std::string& senha) { return CodificarSegredo(senha); }

std::string AbrirSenhaBanco(const std::string& guardada) {
    // The mark tells a value sealed by CodificarSegredo from the older scrambled form, so both can
    // be read while new writes use the sealed one.
    if (SegredoMarcado(guardada)) return DecodificarSegredo(guardada);
    // An older value holds the bare scrambled bytes, read from the file as
    // Windows-1252 characters: back to those bytes first.
    const std::string valor =
        rtl::StartsStr("B", guardada) ? guardada : rtl::FromUtf8(guardada, rtl::TEncoding::Windows1252);
    // The conversion turns each character back into one byte: a scrambled byte E9 was read as "é",
    // which is C3 A9 in UTF-8, and has to be E9 again before it is decoded. Values starting with
    // "B" skip this.
    return DecodificarTexto(valor);
}

// An empty result means the combination has no connection string: an unknown server type, or a
// remote server with a protocol other than the two handled.
std::string MontarStringConexao(int tipoServidor, int protocolo, const std::string& servidor,
                                const std::string& porta, const std::string& caminho) {
    // Port 3050 is left out as the default. With 3051, server SRV and path /d/x.fdb, the TCP/IP
    // form is "SRV/3051:/d/x.fdb"; with 3050 it is "SRV:/d/x.fdb".
    const std::string comPorta = porta == "3050" ? std::string() : "/" + porta;
    switch (tipoServidor) {
    case tsLocal:
        // Local over TCP/IP still goes through localhost and the port; with another protocol the
        // bare path is the whole string.
        return protocolo == pbTCPIP ? "localhost" + comPorta + ":" + caminho : caminho;
    case tsRemoto:
        if (protocolo == pbTCPIP) return servidor + comPorta + ":" + caminho;
        // This form has no place for a port, so the configured one is ignored.
        if (protocolo == pbNetBEUI) return "\\\\" + servidor + "\\" + caminho;
        return {};
    default:
        return {};
    }
}

std::string TConfiguracaoCaminhoBD::GetStringConnection() const {
    return MontarStringConexao(GetTipoServidor(), GetProtocolo(), GetNomeServidor(), GetPorta(), GetCaminhoBD());
}

namespace {
constexpr const char* SecaoConfiguracoes = "Configurações";
}

TConfiguracaoCaminhoBDIni::TConfiguracaoCaminhoBDIni(std::string arquivoIni) : arquivo_(std::move(arquivoIni)) {}

TConfiguracaoCaminhoBDIni TConfiguracaoCaminhoBDIni::DoPrograma(std::string programa) {
    TConfiguracaoCaminhoBDIni c;
    c.programa_ = std::move(programa);
    return c;
}

namespace {
// The machine-wide INI of the program (the user's values over it), of
// another program, or the file given.
std::unique_ptr<rtl::TCustomIniFile> Ini(const std::string& arquivo, const std::string& programa = {}) {
    // The program name is tested before the file, so it wins when both are set. ArquivoDaMaquina
    // and ArquivoUsuario choose in the same order; changing one alone would make reads, checks and
    // writes disagree on the file.
    if (!programa.empty()) return std::make_unique<TIniComum>(programa);
    if (arquivo.empty()) return std::make_unique<TIniComum>();
    return std::make_unique<rtl::TIniFile>(arquivo);
}
}  // namespace

int TConfiguracaoCaminhoBDIni::GetTipoServidor() const {
    return Ini(arquivo_, programa_)->ReadInteger(SecaoConfiguracoes, "TipoServidor", tsLocal);
}

std::string TConfiguracaoCaminhoBDIni::GetNomeServidor() const {
    // A name left over from an earlier remote setup is not returned once the type is local.
    if (GetTipoServidor() == tsLocal) return "localhost";
    return Ini(arquivo_, programa_)->ReadString(SecaoConfiguracoes, "NomeServidor", "");
}

std::string TConfiguracaoCaminhoBDIni::GetCaminhoBD() const {
    return Ini(arquivo_, programa_)->ReadString(SecaoConfiguracoes, "CaminhoBD", PastaAplicacao() + "DADOS/QUARV.FDB");
}

std::string TConfiguracaoCaminhoBDIni::GetPorta() const {
    return Ini(arquivo_, programa_)->ReadString(SecaoConfiguracoes, "db_Porta", "3050");
}

int TConfiguracaoCaminhoBDIni::GetProtocolo() const {
    return Ini(arquivo_, programa_)->ReadInteger(SecaoConfiguracoes, "db_Protocolo", pbTCPIP);
}

std::string TConfiguracaoCaminhoBDIni::GetUsername() const {
    return Ini(arquivo_, programa_)->ReadString(SecaoConfiguracoes, "db_Username", UsuarioPadrao());
}

std::string TConfiguracaoCaminhoBDIni::GetPassword() const {
    // An absent key is the default.
    const auto ini = Ini(arquivo_, programa_);
    // Presence is tested apart from the value, so a key that is there but empty is not replaced by
    // the default password.
    if (!ini->ValueExists(SecaoConfiguracoes, "db_Password")) return SenhaPadrao();
    return AbrirSenhaBanco(ini->ReadString(SecaoConfiguracoes, "db_Password", ""));
}

void TConfiguracaoCaminhoBDIni::SetTipoServidor(int v) {
    // The INI object lives until the end of this statement, so each setter opens and releases its
    // own, and setting several values means several separate writes.
    Ini(arquivo_, programa_)->WriteInteger(SecaoConfiguracoes, "TipoServidor", v);
}
void TConfiguracaoCaminhoBDIni::SetNomeServidor(const std::string& v) {
    Ini(arquivo_, programa_)->WriteString(SecaoConfiguracoes, "NomeServidor", v);
}
void TConfiguracaoCaminhoBDIni::SetCaminhoBD(const std::string& v) {
    Ini(arquivo_, programa_)->WriteString(SecaoConfiguracoes, "CaminhoBD", v);
}
void TConfiguracaoCaminhoBDIni::SetPorta(const std::string& v) {
    Ini(arquivo_, programa_)->WriteString(SecaoConfiguracoes, "db_Porta", v);
}
void TConfiguracaoCaminhoBDIni::SetProtocolo(int v) {
    Ini(arquivo_, programa_)->WriteInteger(SecaoConfiguracoes, "db_Protocolo", v);
}
void TConfiguracaoCaminhoBDIni::SetUsername(const std::string& v) {
    Ini(arquivo_, programa_)->WriteString(SecaoConfiguracoes, "db_Username", v);
}
void TConfiguracaoCaminhoBDIni::SetPassword(const std::string& v) {
    Ini(arquivo_, programa_)->WriteString(SecaoConfiguracoes, "db_Password", GuardarSenhaBanco(v));
}

// Either key is enough; a port, user or password stored alone does not count as a configured
// database.
bool TConfiguracaoCaminhoBDIni::Configurado() const {
    const auto ini = Ini(arquivo_, programa_);
    return ini->ValueExists(SecaoConfiguracoes, "TipoServidor") || ini->ValueExists(SecaoConfiguracoes, "CaminhoBD");
}

std::string TConfiguracaoCaminhoBDIni::ArquivoDaMaquina() const {
    if (!programa_.empty()) return ArquivoIniComumDe(programa_);
    return arquivo_.empty() ? ArquivoIniComum() : arquivo_;
}

// Tells a machine without settings from one whose settings cannot be used. In the second case the
// getters would quietly answer with their defaults, so this has to run before those are relied on.
void TConfiguracaoCaminhoBDIni::ConferirArquivoDaMaquina() const {
    const std::string arquivo = ArquivoDaMaquina();
    // No file is a normal state, not an error.
    if (::access(rtl::ToNativePath(arquivo).c_str(), F_OK) != 0) return;
    const std::string inicio = "As configurações deste computador em " + arquivo + " não puderam ser lidas: ";
    const std::string fim = " Peça ao administrador que o corrija; nenhuma base de dados desta conta foi criada no lugar.";
    std::string bytes;
    try {
        bytes = rtl::ReadFileBytes(arquivo);
    } catch (const rtl::Exception& e) {
        throw EConfiguracaoIlegivel(inicio + e.Message() + "." + fim);
    }
    // The byte-order marks FF FE and FE FF are looked for in the raw bytes, before the text is
    // parsed as an INI, where the expected sections would not be recognised.
    if (rtl::StartsStr("\xFF\xFE", bytes) || rtl::StartsStr("\xFE\xFF", bytes))
        throw EConfiguracaoIlegivel(inicio + "o arquivo está gravado em UTF-16 (são lidos UTF-8 e Windows-1252)." + fim);
    const rtl::TIniFile ini(arquivo);
    rtl::TStringList secoes;
    ini.ReadSections(secoes);
    for (const std::string& secao : secoes.ToVector()) {
        // The right section is matched without regard to case or outer spaces. In another one the
        // two keys would go unseen: a CaminhoBD under [Banco] would leave the getters on the
        // default path, so it raises and names that section.
        if (rtl::SameText(rtl::Trim(secao), SecaoConfiguracoes)) continue;
        for (const char* chave : {"TipoServidor", "CaminhoBD"})
            if (ini.ValueExists(secao, chave))
                throw EConfiguracaoIlegivel(inicio + "a chave " + chave + " está na seção [" + secao +
                                            "], onde o programa lê a seção [" + SecaoConfiguracoes + "]." + fim);
    }
}

namespace {
// With a file given explicitly there is no separate file for the account: both the machine's and
// the account's paths are that file.
std::string ArquivoUsuario(const std::string& arquivo, const std::string& programa) {
    if (!programa.empty()) return ArquivoIniComumUsuarioDe(programa);
    return arquivo.empty() ? ArquivoIniComumUsuario() : arquivo;
}
}  // namespace

void TConfiguracaoCaminhoBDIni::GravarBaseUsuario(const std::string& caminho) {
    rtl::TIniFile ini(ArquivoUsuario(arquivo_, programa_));
    // Type local with protocol pbLocal makes MontarStringConexao return the path by itself,
    // without host or port, so neither is written here.
    ini.WriteInteger(SecaoConfiguracoes, "TipoServidor", tsLocal);
    ini.WriteInteger(SecaoConfiguracoes, "db_Protocolo", pbLocal);
    ini.WriteString(SecaoConfiguracoes, "CaminhoBD", caminho);
}

// Copies where the database is, not how to log in: user name and password are left out, so they go
// on being read from wherever they were or from the defaults.
void TConfiguracaoCaminhoBDIni::GravarUsuarioDe(const TConfiguracaoCaminhoBD& origem) {
    rtl::TIniFile ini(ArquivoUsuario(arquivo_, programa_));
    const int tipo = origem.GetTipoServidor();
    ini.WriteInteger(SecaoConfiguracoes, "TipoServidor", tipo);
    ini.WriteInteger(SecaoConfiguracoes, "db_Protocolo", origem.GetProtocolo());
    // For a local type GetNomeServidor answers a fixed "localhost", which is not worth storing
    // over a remote name kept in the file.
    if (tipo != tsLocal) ini.WriteString(SecaoConfiguracoes, "NomeServidor", origem.GetNomeServidor());
    ini.WriteString(SecaoConfiguracoes, "db_Porta", origem.GetPorta());
    ini.WriteString(SecaoConfiguracoes, "CaminhoBD", origem.GetCaminhoBD());
}

TConfiguracaoCaminhoBDIni& ConfiguracaoCaminhoBD() {
    // Built at the first call and shared by all callers; the language runs this initialisation
    // once even when two threads arrive together.
    static TConfiguracaoCaminhoBDIni configuracao;
    return configuracao;
}

}  // namespace quarv
