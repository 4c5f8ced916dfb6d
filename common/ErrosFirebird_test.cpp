#include "common/ErrosFirebird.h"

#include <gtest/gtest.h>

#include "platform/db/IBError.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

struct CasoErro {
    int32_t isc;
    int sql;
    const char* mensagem;
    const char* explicacao;
};

TEST(ErrosFirebird, ExplicacaoPorCodigoFirebirdESQL) {
    const CasoErro casos[] = {
        {335544344, -902, "I/O error", "Erro de E/S. O arquivo não existe ou você não tem permissões para acessá-lo."},
        {335544345, -901, "lock conflict", "Registro bloqueado para alteração por outro usuário."},
        {335544472, -902, "Your user name and password are not defined", "Nome de usuário ou senha inválidos."},
        {335544466, -530, "violation of FOREIGN KEY constraint \"FK\"\nForeign key reference target does not exist",
         "*** VIOLAÇÃO DE INTEGRIDADE REFERENCIAL ***\r\rRegistro não encontrado.\r\nEm caso de dúvida contate o "
         "administrador do sistema."},
        {335544466, -530, "other", "*** VIOLAÇÃO DE INTEGRIDADE REFERENCIAL ***\r\r"},
        {335544517, -836, "exception 1\nE_SALDO\nSaldo insuficiente", "*** EXCEÇÃO GERADA ***\r\rSaldo insuficiente"},
        {335544517, -836, "exception 1\nE_SALDO", "*** EXCEÇÃO GERADA ***\r\r"},
        {335544665, -803, "violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"X\"\nprimary key",
         "*** VIOLAÇÃO DE CHAVE PRIMÁRIA ***\r\rRegistro duplicado."},
        {335544665, -803, "violation of unique key", "Campo com informação já existente"},
        // Neither key named (the tests are case-sensitive): the SQL code decides.
        {335544665, -913, "violation of PRIMARY or UNIQUE KEY", "Transação será revertida. Registro em uso na rede"},
        {1, 913, "", "Transação será revertida. Registro em uso na rede"},
        {1, -13, "", "(Teste do IB Erros) internal gds software consistency check (%s)"},
        {335544721, -902, "", "Não foi possível conectar-se ao servidor de banco de dados.\rVerifique a configuração da rede."},
        {1, -104, "syntax", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExplicacaoErroFirebird(c.isc, c.sql, c.mensagem), c.explicacao) << c.isc << " " << c.sql;
}

TEST(ErrosFirebird, TextoCompletoComComplemento) {
    EXPECT_EQ(TextoErroFirebird(1, -104, "Dynamic SQL Error\nToken unknown"),
              "\r\rCódigo de Erro Firebird: 1\rCódigo de Erro SQL: -104\r\rMensagem original: \r"
              "Dynamic SQL Error\nToken unknown");
    EXPECT_EQ(TextoErroFirebird(335544345, -901, "lock", "Pedido 12"),
              "Registro bloqueado para alteração por outro usuário.\rPedido 12\r\rCódigo de Erro Firebird: "
              "335544345\rCódigo de Erro SQL: -901\r\rMensagem original: \rlock");
}

class ErrosFirebirdCaixa : public ui::UiTest {};

TEST_F(ErrosFirebirdCaixa, MostraCaixaFirebird) {
    db::EIBError erro(335544472, -902, {"Your user name and password are not defined."});
    dialogs->ExpectMessage("Nome de usuário ou senha inválidos.", ui::mrOk, ui::mtError);
    MostrarErroFirebird(erro);
    ASSERT_EQ(dialogs->Shown().size(), 1u);
    EXPECT_EQ(dialogs->Shown()[0].Caption, "Firebird");
    EXPECT_EQ(dialogs->Shown()[0].Buttons, ui::mbOK);
}

}  // namespace
