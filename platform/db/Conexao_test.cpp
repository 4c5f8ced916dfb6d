/*
 * Checks that connection strings are split into server, port and path and joined back unchanged,
 * and that settings taken from one connection replace those of another. No database is opened: the
 * checks look at the values and the parameter texts.
 */
#include "platform/db/Conexao.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/db/IBDatabase.h"

using db::TConexao;

namespace {

TEST(Conexao, CadeiasLocaisEDeServidor) {
    struct Caso {
        const char* cadeia;
        const char* servidor;
        const char* porta;
        const char* caminho;
    };
    // The first ":" alone separates the server, so a drive letter after it stays in the path. The
    // port part may also be a service name.
    for (const Caso& c : std::vector<Caso>{
             {"/dados/quarv.fdb", "", "", "/dados/quarv.fdb"},
             {"C:\\Dados\\QUARV.FDB", "", "", "C:\\Dados\\QUARV.FDB"},
             {"quarv.fdb", "", "", "quarv.fdb"},
             {"\\\\arquivos\\dados\\QUARV.FDB", "", "", "\\\\arquivos\\dados\\QUARV.FDB"},
             {"servidor:/dados/quarv.fdb", "servidor", "", "/dados/quarv.fdb"},
             {"servidor:C:\\Dados\\QUARV.FDB", "servidor", "", "C:\\Dados\\QUARV.FDB"},
             {"10.0.0.5/3051:quarv", "10.0.0.5", "3051", "quarv"},
             {"srv/gds_db:/x.fdb", "srv", "gds_db", "/x.fdb"},
             {"srv/3051:C:\\Dados\\EMPRESA.FDB", "srv", "3051", "C:\\Dados\\EMPRESA.FDB"},
             {":x.fdb", "", "", ":x.fdb"},   // the server part needs two characters
         }) {
        const TConexao x = TConexao::Ler(c.cadeia);
        EXPECT_EQ(x.Servidor, c.servidor) << c.cadeia;
        EXPECT_EQ(x.Porta, c.porta) << c.cadeia;
        EXPECT_EQ(x.Caminho, c.caminho) << c.cadeia;
        EXPECT_EQ(x.Local(), *c.servidor == '\0') << c.cadeia;
        EXPECT_EQ(x.Cadeia(), c.cadeia);   // composed back as it was
    }
    EXPECT_EQ(TConexao::Ler("10.0.0.5/3051:quarv").ServidorComPorta(), "10.0.0.5/3051");
    EXPECT_EQ(TConexao::Ler("/x.fdb").ServidorComPorta(), "");
}

// A connection made from another one's value is configured like it: the
// character set and role included, the parameters it had before replaced.
TEST(Conexao, DeUmaConexaoParaOutra) {
    db::TIBDatabase principal;
    principal.DatabaseName = "srv/3051:/dados/quarv.fdb";
    principal.Params().Add("user_name=QUARV");
    principal.Params().Add("password=segredo");
    principal.Params().Add("lc_ctype=ISO8859_1");
    principal.Params().Add("lc_ctype=WIN1252");   // the later line wins
    principal.Params().Add("sql_role_name=CAIXA");
    const TConexao c = TConexao::De(principal);
    EXPECT_EQ(c.Servidor, "srv");
    EXPECT_EQ(c.CharacterSet, "WIN1252");
    EXPECT_EQ(c.Papel, "CAIXA");

    db::TIBDatabase outra;
    // A setting from before, which Aplicar must replace; left in place, it would show in the text
    // compared below.
    outra.Params().Add("lc_ctype=UTF8");
    c.Aplicar(outra);
    EXPECT_EQ(outra.DatabaseName, "srv/3051:/dados/quarv.fdb");
    // Comparing the whole text also fixes the order of the lines and shows that the repeated
    // lc_ctype came over as one line.
    EXPECT_EQ(outra.Params().Text(), "user_name=QUARV\r\npassword=segredo\r\nlc_ctype=WIN1252\r\nsql_role_name=CAIXA\r\n");

    // No password, character set or role: their lines must be absent, not present with an empty
    // value, and those of the earlier Aplicar must be gone.
    TConexao semSenha = TConexao::Ler("/x.fdb");
    semSenha.Usuario = "SYSDBA";
    semSenha.AplicarParametros(outra);
    EXPECT_EQ(outra.Params().Text(), "user_name=SYSDBA\r\n");
}

}  // namespace
