/*
 * Reads and writes the connection settings of two databases in INI files passed in by reference,
 * which must outlive these objects. Getters go to the file on each call and fall back to a default
 * when the key is absent; setters flush with UpdateFile at once. For the business database a flag
 * in the file decides section and key names at each read, so a change of the flag affects objects
 * that already exist.
 */
#include "ore/ConfiguracaoBD.h"

#include "common/Funcoes.h"
#include "common/Global.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv::vovozez {

std::string SubstituirNomePrograma(const std::string& caminho) {
    // Only below the maker's folder (the program's folder and file): the
    // folders above it (a home folder named after the program) stay.
    const std::string fabricante = std::string("/") + PastaFabricante + "/";
    // The last occurrence counts, so an equally named folder higher up is left alone.
    const size_t i = caminho.rfind(fabricante);
    // Without the maker's folder the start is 0 and the whole path is subject to the replacement.
    // Below the folder, "Vovozez2/Vovozez2.ini" becomes "QUARV2/QUARV2.ini", since the name is
    // also replaced inside longer names.
    const size_t inicio = i == std::string::npos ? 0 : i + fabricante.size();
    return caminho.substr(0, inicio) +
           rtl::StringReplace(caminho.substr(inicio), "Vovozez", "QUARV", rtl::rfReplaceAll | rtl::rfIgnoreCase);
}
std::string ArquivoIniVovozez() { return SubstituirNomePrograma(ArquivoIniComum()); }
std::string ArquivoIniVovozezUsuario() { return SubstituirNomePrograma(ArquivoIniComumUsuario()); }

namespace {
// A stored password: absent is the installation's default.
std::string LerSenha(const rtl::TCustomIniFile& ini, const std::string& secao, const std::string& chave) {
    // Absent and empty differ: only a missing key means the default, while an empty value still
    // goes through AbrirSenhaBanco. SetPassword depends on this when it stores the default by
    // removing the key.
    if (!ini.ValueExists(secao, chave)) return TConfiguracaoCaminhoBD::SenhaPadrao();
    return AbrirSenhaBanco(ini.ReadString(secao, chave, ""));
}
}  // namespace

// ---- Own database ----------------------------------------------------------------

int TConfiguracaoBDVovozez::GetTipoServidor() const { return ini_.ReadInteger(SecaoVovozez, "TipoServidor", tsLocal); }
std::string TConfiguracaoBDVovozez::GetNomeServidor() const {
    return ini_.ReadString(SecaoVovozez, "NomeServidor", "localhost");
}
std::string TConfiguracaoBDVovozez::GetCaminhoBD() const {
    // The own database defaults to the data folder, the business one to the application folder.
    return ini_.ReadString(SecaoVovozez, "CaminhoBD", PastaDados() + "DADOS/VOVOZEZ.FDB");
}
std::string TConfiguracaoBDVovozez::GetPorta() const { return ini_.ReadString(SecaoVovozez, "db_Porta", "3050"); }
int TConfiguracaoBDVovozez::GetProtocolo() const {
    return ini_.ReadInteger(SecaoVovozez, "db_ProtocoloFirebird", pbTCPIP);
}
std::string TConfiguracaoBDVovozez::GetUsername() const {
    return ini_.ReadString(SecaoVovozez, "db_Username", "sysdba");
}
std::string TConfiguracaoBDVovozez::GetPassword() const { return LerSenha(ini_, SecaoVovozez, "db_Password"); }
void TConfiguracaoBDVovozez::SetTipoServidor(int v) {
    ini_.WriteInteger(SecaoVovozez, "TipoServidor", v);
    ini_.UpdateFile();
}
void TConfiguracaoBDVovozez::SetNomeServidor(const std::string& v) {
    ini_.WriteString(SecaoVovozez, "NomeServidor", v);
    ini_.UpdateFile();
}
void TConfiguracaoBDVovozez::SetCaminhoBD(const std::string& v) {
    ini_.WriteString(SecaoVovozez, "CaminhoBD", v);
    ini_.UpdateFile();
}
void TConfiguracaoBDVovozez::SetPorta(const std::string& v) {
    ini_.WriteString(SecaoVovozez, "db_Porta", v);
    ini_.UpdateFile();
}
void TConfiguracaoBDVovozez::SetProtocolo(int v) {
    ini_.WriteInteger(SecaoVovozez, "db_ProtocoloFirebird", v);
    ini_.UpdateFile();
}
void TConfiguracaoBDVovozez::SetUsername(const std::string& v) {
    ini_.WriteString(SecaoVovozez, "db_Username", v);
    ini_.UpdateFile();
}
void TConfiguracaoBDVovozez::SetPassword(const std::string& v) {
    // Deleting first covers both cases: the default password leaves no key behind, and LerSenha
    // turns that absence back into the default.
    ini_.DeleteKey(SecaoVovozez, "db_Password");
    if (v != SenhaPadrao()) ini_.WriteString(SecaoVovozez, "db_Password", GuardarSenhaBanco(v));
    ini_.UpdateFile();
}

// ---- Business-management database --------------------------------------------------

bool TConfiguracaoBDQuarv::UsarConfiguracoesQuarv() const {
    // A missing flag counts as true, so a new machine starts with the business program's settings.
    return ini_.ReadBool(SecaoVovozez, "UsarConfiguracoesQUARV", true);
}
std::string TConfiguracaoBDQuarv::secao() const {
    return UsarConfiguracoesQuarv() ? SecaoConfiguracoesQuarv : SecaoVovozez;
}
std::string TConfiguracaoBDQuarv::Chave(const std::string& nome) const {
    // With base_ "FILIAL2", "CaminhoBDQUARV" becomes "CaminhoBDQUARV.FILIAL2"; an empty base_
    // leaves the name bare.
    return base_.empty() ? nome : nome + "." + base_;
}
// Two names are needed because in section "Vovozez" the plain "CaminhoBD" already belongs to the
// own database. The suffix goes only on the program's own key, never on the business program's.
std::string TConfiguracaoBDQuarv::chaveLida(const std::string& propria, const std::string& quarv) const {
    return UsarConfiguracoesQuarv() ? quarv : Chave(propria);
}
int TConfiguracaoBDQuarv::GetTipoServidor() const {
    const int tipo = ini_.ReadInteger(secao(), chaveLida("TipoServidorQUARV", "TipoServidor"), tsLocal);
    // Reading has a visible effect here, so extra calls to this getter repeat the message. The
    // value is still returned unchanged, and the caller has to deal with tsMultiplo.
    if (tipo == tsMultiplo) ui::MessageBox("", MsgAcessoMultiplo, ui::mtError, ui::mbOK);
    return tipo;
}
std::string TConfiguracaoBDQuarv::GetNomeServidor() const {
    return ini_.ReadString(secao(), chaveLida("NomeServidorQUARV", "NomeServidor"), "localhost");
}
std::string TConfiguracaoBDQuarv::GetCaminhoBD() const {
    return ini_.ReadString(secao(), chaveLida("CaminhoBDQUARV", "CaminhoBD"), PastaAplicacao() + "DADOS/QUARV.FDB");
}
std::string TConfiguracaoBDQuarv::GetPorta() const {
    return ini_.ReadString(secao(), chaveLida("db_Porta", "db_Porta"), "3050");
}
int TConfiguracaoBDQuarv::GetProtocolo() const {
    return ini_.ReadInteger(secao(), chaveLida("db_Protocolo", "db_Protocolo"), pbTCPIP);
}
std::string TConfiguracaoBDQuarv::GetUsername() const {
    // The default's letter case follows the section in use.
    return ini_.ReadString(secao(), chaveLida("db_Username", "db_Username"),
                           UsarConfiguracoesQuarv() ? "SYSDBA" : "sysdba");
}
std::string TConfiguracaoBDQuarv::GetPassword() const {
    return LerSenha(ini_, secao(), chaveLida("db_Password", "db_Password"));
}
void TConfiguracaoBDQuarv::SetTipoServidor(int v) {
    // Returns silently, without telling the caller. A window that switches to own settings must
    // therefore store the flag before it calls these setters, or the new values are dropped.
    if (UsarConfiguracoesQuarv()) return;
    ini_.WriteInteger(SecaoVovozez, Chave("TipoServidorQUARV"), v);
    ini_.UpdateFile();
}
void TConfiguracaoBDQuarv::SetNomeServidor(const std::string& v) {
    if (UsarConfiguracoesQuarv()) return;
    ini_.WriteString(SecaoVovozez, Chave("NomeServidorQUARV"), v);
    ini_.UpdateFile();
}
void TConfiguracaoBDQuarv::SetCaminhoBD(const std::string& v) {
    if (UsarConfiguracoesQuarv()) return;
    ini_.WriteString(SecaoVovozez, Chave("CaminhoBDQUARV"), v);
    ini_.UpdateFile();
}

}  // namespace quarv::vovozez
