#pragma once
// Where a database is and how a connection speaks to it, in one value: a
// local path (the embedded engine opens it) or a server (host, with a port or
// service after "/") and the path on it; the user, password, character set
// and role. Read from a connection string or from an open connection, and put
// back on a connection, so that every connection of the program is made the
// same way.
#include <string>
#include <string_view>

namespace db {

class TIBDatabase;

struct TConexao {
    std::string Servidor;   // empty: a local path
    std::string Porta;      // empty: the server's default
    std::string Caminho;
    std::string Usuario, Senha;
    std::string CharacterSet;   // lc_ctype; empty: none
    std::string Papel;          // sql_role_name; empty: none

    // "C:\x.fdb", "/x.fdb", "\\srv\share\x.fdb" and a text without ":" are
    // local; "srv:path" and "srv/3051:path" name a server.
    static TConexao Ler(std::string_view cadeia);
    // The string, the user, password, character set and role of a connection.
    static TConexao De(const TIBDatabase& bd);

    bool Local() const { return Servidor.empty(); }
    // "srv" or "srv/3051" ("" for a local path), as the services take it.
    std::string ServidorComPorta() const;
    // "srv/3051:path", or the path.
    std::string Cadeia() const;
    // The connection's parameters (user_name, password, lc_ctype,
    // sql_role_name) in place of the ones it had.
    void AplicarParametros(TIBDatabase& bd) const;
    // The string and the parameters.
    void Aplicar(TIBDatabase& bd) const;
};

}  // namespace db
