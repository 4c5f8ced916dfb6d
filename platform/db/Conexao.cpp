/*
 * Splits a connection string into server, port and path, joins them back, and carries a
 * connection's settings from one database object to another. De reads string and parameters;
 * Aplicar writes both.
 */
#include "platform/db/Conexao.h"

#include "platform/db/IBDatabase.h"

namespace db {

TConexao TConexao::Ler(std::string_view cadeia) {
    TConexao c;
    const size_t p = cadeia.find(':');
    // No ":", a drive letter, or a network share: a local path.
    if (p == std::string_view::npos || p < 2 || cadeia.rfind("\\\\", 0) == 0) {
        c.Caminho = std::string(cadeia);
        return c;
    }
    const std::string_view servidor = cadeia.substr(0, p);
    const size_t barra = servidor.find('/');
    // Without "/" barra is npos and substr takes the whole server part; "srv/3051" gives "srv"
    // here and "3051" as the port below.
    c.Servidor = std::string(servidor.substr(0, barra));
    if (barra != std::string_view::npos) c.Porta = std::string(servidor.substr(barra + 1));
    c.Caminho = std::string(cadeia.substr(p + 1));
    return c;
}

TConexao TConexao::De(const TIBDatabase& bd) {
    TConexao c = Ler(bd.DatabaseName);
    c.Usuario = bd.ParamValue("user_name");
    c.Senha = bd.ParamValue("password");
    c.CharacterSet = bd.ParamValue("lc_ctype");
    c.Papel = bd.ParamValue("sql_role_name");
    return c;
}

std::string TConexao::ServidorComPorta() const { return Porta.empty() ? Servidor : Servidor + "/" + Porta; }

std::string TConexao::Cadeia() const { return Local() ? Caminho : ServidorComPorta() + ":" + Caminho; }

void TConexao::AplicarParametros(TIBDatabase& bd) const {
    // Cleared first, so a role or character set the target had does not survive when this value
    // has none. The user line is written even when empty.
    bd.Params().Clear();
    bd.Params().Add("user_name=" + Usuario);
    if (!Senha.empty()) bd.Params().Add("password=" + Senha);
    if (!CharacterSet.empty()) bd.Params().Add("lc_ctype=" + CharacterSet);
    if (!Papel.empty()) bd.Params().Add("sql_role_name=" + Papel);
}

void TConexao::Aplicar(TIBDatabase& bd) const {
    bd.DatabaseName = Cadeia();
    AplicarParametros(bd);
}

}  // namespace db
