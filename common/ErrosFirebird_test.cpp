/*
 * Checks how an engine error becomes the Portuguese text the user reads, first with codes and
 * messages built by hand, then with errors provoked in a real database. The hand-built cases pin
 * the exact explanation, the layout of the whole text and the box that shows it. The database
 * cases run their statements through one fixture, which hands back the error of the last statement
 * and rolls everything back. The lists of exceptions and raising objects come from the database's
 * catalogue, so a refusal added to the schema without its text or its case here makes a test fail.
 */
#include "common/ErrosFirebird.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "common/BaseTesteParametros.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBError.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

// One error as the engine gives it and the exact explanation expected; an empty explanation means
// the codes are known to neither table.
struct CasoErro {
    int32_t isc;
    int sql;
    const char* mensagem;
    const char* explicacao;
};

// The same pair of codes can need different explanations, so the message takes part in the choice:
// 335544466 with -530 adds "Registro não encontrado" only when the message says the reference
// target does not exist.
TEST(ErrosFirebird, ExplicacaoPorCodigoFirebirdESQL) {
    // SQL codes 913 and -913 expect the same text, so the sign makes no difference there. The row
    // for -13 keeps its "%s" unfilled, and the two 335544517 rows show that only a third line of
    // the message is repeated to the user.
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
        // A connection that broke under the operation: what it is, not the
        // SQL code's missing right.
        {335544727, -902, "Error writing data to the connection.", db::ConnectionLostText()},
        {335544726, -902, "Error reading data from the connection.", db::ConnectionLostText()},
        {335544741, -902, "Connection lost to database", db::ConnectionLostText()},
        {335544856, -902, "connection shutdown", db::ConnectionLostText()},
        {1, -104, "syntax", ""},
    };
    // The codes are printed with a failure because the loop alone would not tell which row failed.
    for (const auto& c : casos)
        EXPECT_EQ(ExplicacaoErroFirebird(c.isc, c.sql, c.mensagem), c.explicacao) << c.isc << " " << c.sql;
}

// The order is explanation, complement, codes, original message, parted by bare \r; the server's
// own \n inside its message is left as it came.
TEST(ErrosFirebird, TextoCompletoComComplemento) {
    // With no explanation and no complement the text still opens with the two \r that come before
    // the codes.
    EXPECT_EQ(TextoErroFirebird(1, -104, "Dynamic SQL Error\nToken unknown"),
              "\r\rCódigo de Erro Firebird: 1\rCódigo de Erro SQL: -104\r\rMensagem original: \r"
              "Dynamic SQL Error\nToken unknown");
    // The complement takes a line of its own right below the explanation, ahead of the codes.
    EXPECT_EQ(TextoErroFirebird(335544345, -901, "lock", "Pedido 12"),
              "Registro bloqueado para alteração por outro usuário.\rPedido 12\r\rCódigo de Erro Firebird: "
              "335544345\rCódigo de Erro SQL: -901\r\rMensagem original: \rlock");
}

// The server's death under an operation, as the engine reports it (the
// network's code first, the broken connection's after): told as what it is,
// its own message below, without the explanation twice.
TEST(ErrosFirebird, AConexaoPerdidaEDitaComoE) {
    // The leading code 335544721 alone is explained as a server that could not be reached; the
    // 335544727 further down the list must win over it.
    const db::EIBError erro(335544721, -902,
                            {"Unable to complete network request to host \"127.0.0.1\".",
                             "Error writing data to the connection."},
                            {335544721, 335544727});
    ASSERT_TRUE(erro.IsConnectionLost());
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with"; the tests below use the same idiom.
    EXPECT_EQ(erro.Message().rfind(db::ConnectionLostText(), 0), 0u) << erro.Message();
    const std::string texto = TextoErroFirebird(erro);
    EXPECT_EQ(texto.rfind(db::ConnectionLostText(), 0), 0u) << texto;
    EXPECT_EQ(texto.find("Você não tem Acesso"), std::string::npos) << texto;
    // The search starts at 1 to step over the sentence already found at 0, so a hit would be a
    // second telling.
    EXPECT_EQ(texto.find(db::ConnectionLostText(), 1), std::string::npos) << "told twice: " << texto;
    // Message() opens with the explanation too, yet the part under "Mensagem original" must go
    // straight to the server's words.
    EXPECT_NE(texto.find("Mensagem original: \rUnable to complete network request"), std::string::npos) << texto;
    // A server never reached says so.
    const db::EIBError recusa(335544721, -902, {"Unable to complete network request to host \"127.0.0.1\"."},
                              {335544721, 335544722});
    // The leading code is the same as above; with 335544722 after it instead of 335544727, the
    // error reads as a server not reached.
    EXPECT_EQ(recusa.Message().rfind(db::ServerUnreachableText(), 0), 0u) << recusa.Message();
}

// Takes the UI fixture for its scripted dialogs, which answer the box and keep its caption and
// buttons for checking.
class ErrosFirebirdCaixa : public ui::UiTest {};

TEST_F(ErrosFirebirdCaixa, MostraCaixaFirebird) {
    db::EIBError erro(335544472, -902, {"Your user name and password are not defined."});
    // The answer has to be queued before the call, since the box is shown and answered inside it.
    dialogs->ExpectMessage("Nome de usuário ou senha inválidos.", ui::mrOk, ui::mtError);
    MostrarErroFirebird(erro);
    ASSERT_EQ(dialogs->Shown().size(), 1u);
    EXPECT_EQ(dialogs->Shown()[0].Caption, "Firebird");
    EXPECT_EQ(dialogs->Shown()[0].Buttons, ui::mbOK);
}

}  // namespace

namespace {

// Every exception the schema declares and every procedure and trigger that
// raises one, found from the database's own catalogue: each refusal reaches
// the user as plain text, nothing of the engine's in it.
class RecusasDoEsquema : public ::testing::Test {
protected:
    // The file takes the running test's name, so two tests of this fixture never open the same
    // database.
    void SetUp() override {
        teste::AbrirBaseNova(bd, std::string("recusas-") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".fdb");
    }
    // Returns the first column of each row. The names are trimmed because the catalogue keeps them
    // padded with blanks, and a padded name would equal none of the names written here. The
    // transaction is finished before returning.
    std::vector<std::string> Lista(const std::string& sql) {
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText(sql);
        std::vector<std::string> r;
        for (q.ExecQuery(); !q.Eof(); q.Next()) r.push_back(rtl::Trim(q.Fields(0)->AsString()));
        q.Close();
        tr.Commit();
        return r;
    }
    // Runs the statements on one transaction, undone afterwards; the error
    // the last one raised.
    std::optional<db::EIBError> Provocar(const std::vector<std::string>& passos) {
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        std::optional<db::EIBError> erro;
        // All steps share one transaction, so a later step sees the rows of the earlier ones
        // without a commit.
        for (size_t i = 0; i < passos.size(); ++i) {
            q.SQL().SetText(passos[i]);
            try {
                q.ExecQuery();
                q.Close();
            } catch (const db::EIBError& e) {
                // Only the last step may fail: with two steps, an error at i = 0 gives 1 against 2
                // and is reported. EXPECT is used because ASSERT cannot return from a function
                // that yields a value.
                EXPECT_EQ(i + 1, passos.size()) << "a setting-up step failed: " << passos[i] << "\n" << e.what();
                // Copied out, as the caught error ends with its handler.
                erro = e;
                break;
            }
        }
        // Undoing the rows lets cases reuse keys: both duplicate-key cases begin by inserting ID
        // -1, and the second would fail at its first step if the first had stayed.
        tr.Rollback();
        return erro;
    }
    db::TIBDatabase bd;
};

// A key the row repeats, as the server tells it (one text for a primary and
// a unique key): explained by the kind of the constraint it names.
TEST_F(RecusasDoEsquema, UmaChaveRepetidaEDitaPeloTipoDaRestricao) {
    // Gives the fixture's database as the main one while the cases run. The function captures this
    // fixture, so it must not outlast it.
    RegistrarBancoPrincipal([this] { return &bd; });
    // Each case breaks one key only: the first repeats ID -1 under two names, the second repeats
    // the name 'R1' under two IDs.
    const struct {
        std::vector<std::string> Passos;
        const char* Explicacao;
    } casos[] = {
        {{"insert into RELATORIO (ID, NOME) values (-1, 'R1')", "insert into RELATORIO (ID, NOME) values (-1, 'R2')"},
         "*** VIOLAÇÃO DE CHAVE PRIMÁRIA ***\r\rRegistro duplicado."},
        {{"insert into RELATORIO (ID, NOME) values (-1, 'R1')", "insert into RELATORIO (ID, NOME) values (-2, 'R1')"},
         "Campo com informação já existente"},
    };
    for (const auto& c : casos) {
        std::optional<db::EIBError> erro = Provocar(c.Passos);
        ASSERT_TRUE(erro) << c.Passos.back();
        // The code may lead the error or stand further down its list, and either will do; this
        // proves the insert failed on a repeated key and not for some other reason.
        ASSERT_TRUE(erro->HasCode(db::isc::unique_key_violation) ||
                    erro->IBErrorCode() == db::isc::unique_key_violation)
            << erro->what();
        const std::string texto = TextoErroFirebird(*erro);
        EXPECT_EQ(texto.rfind(c.Explicacao, 0), 0u) << texto;
    }
    RegistrarBancoPrincipal({});
}

// Looks for words the engine adds around an exception, its code 335544517 and the label of the
// codes; the search is case-sensitive.
void SemTextoDoMotor(const std::string& texto) {
    for (const char* motor : {"exception", "At procedure", "At trigger", "EXCEÇÃO", "335544517", "Código de Erro"})
        EXPECT_EQ(texto.find(motor), std::string::npos) << motor << " in " << texto;
}

// Works in both directions: whatever the catalogue lists must be known here, and each case written
// here must still match an object that raises.
TEST_F(RecusasDoEsquema, CadaRecusaDoEsquemaChegaEmTextoSimples) {
    // Each declared exception is known, and raised bare it reads as its text.
    const std::vector<std::string> excecoes =
        Lista("select RDB$EXCEPTION_NAME from RDB$EXCEPTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(excecoes.empty());
    for (const std::string& nome : excecoes) {
        const auto r = std::find_if(RecusasDoBanco().begin(), RecusasDoBanco().end(),
                                    [&](const TRecusaBanco& x) { return nome == x.Excecao; });
        ASSERT_NE(r, RecusasDoBanco().end()) << nome << " is not known as a refusal";
        // Raised without a text of its own, the exception must fall back on the one RecusasDoBanco
        // gives for it.
        std::optional<db::EIBError> erro = Provocar({"execute block as begin exception " + nome + "; end"});
        ASSERT_TRUE(erro) << nome;
        const std::optional<std::string> texto = RecusaDoBanco(*erro);
        ASSERT_TRUE(texto) << erro->what();
        EXPECT_EQ(*texto, r->Mensagem) << nome;
        // For a refusal the whole box text is the plain text, with no codes or original message
        // after it.
        EXPECT_EQ(TextoErroFirebird(*erro), *texto);
        SemTextoDoMotor(*texto);
    }

    // Each procedure and trigger that raises one, provoked as a user would.
    struct Caso {
        // The object's name must be spelled as in the catalogue. The last of Passos is the one to
        // be refused, the others prepare it. Inicio holds only the beginning of the text, because
        // what follows can vary, such as the day after "Data: ".
        const char* Objeto;
        std::vector<std::string> Passos;
        const char* Inicio;
    };
    // In the first case the day is closed and then posted to. The renegotiation needs a person,
    // the renegotiation, its instalment and a receipt before the delete can be refused. The clock
    // case sets 1860 seconds, 31 x 60.
    const std::vector<Caso> casos = {
        {"SP_RECUSAR_DIA_FECHADO",
         {"execute procedure SP_FECHAR_CAIXA(99999, current_date, null, null, 0)",
          "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO, TIPOLANCTO) values "
          "(gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), current_date, 99999, 5, 'SUPRIMENTO', 'LD')"},
         "Movimento do dia já está fechado!\r\n\r\nConta: 99999\r\nData: "},
        {"PRODUTOS_CUSTOS",
         {"insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, "
          "DESP_OPERACIONAIS) values ('RECUSA', 'RECUSA', 1, 'UN', 1, 1, 10, 100)"},
         "Percentual inválido"},
        {"RENEGOCIACAO_RECEBER_BD",
         {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (990801, 'F', 'RENEGOCIADO') "
          "matching (CODIGO)",
          "insert into RENEGOCIACAO_RECEBER (NUMERO, DATA, PESSOA) values (990801, current_date, 990801)",
          "insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, RENEGOCIACAO_NUMERO, RENEGOCIACAO_PARCELA) values "
          "('RN990801', 990801, current_date, 10, 990801, 1)",
          "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
          "('RN990801', 1, current_date, 10, 1, 99999)",
          "delete from RENEGOCIACAO_RECEBER where NUMERO = 990801"},
         "Renegociação com recebimentos lançados não pode ser excluída."},
        // A station told 31 minutes ahead of its server, a payable typed there.
        {"CONFERIR_RELOGIO_ESTACAO",
         {"select rdb$set_context('USER_TRANSACTION', 'RELOGIO_ERRO', '1860') from RDB$DATABASE",
          "insert into PAGAR (ID, NOME_CREDOR, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR) values (990801, "
          "'ENERGIA', current_date, current_date, current_date, 10)"},
         "O relógio desta estação ("},
        // A payable written by a tool, due on day 0.
        {"CONFERIR_DATA_DE_DINHEIRO",
         {"insert into PAGAR (ID, NOME_CREDOR, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR) values (990802, "
          "'ENERGIA', current_date, current_date, '1899-12-30', 10)"},
         "A data 30/12/1899 do campo DATAVENCTO de PAGAR está fora das datas aceitas"},
        // A sale written by a tool without its term.
        {"VENDAS_PRAZO",
         {"insert into VENDAS (NUMERO, TIPO, DATA, FUNCIONARIO) values (990801, 'V', current_date, 1)"},
         "A venda 990801 não tem prazo: informe o prazo da venda"},
    };
    // Finds the raising objects by their source text: the word "exception" with whitespace on both
    // sides, in procedures and triggers that are not the system's.
    const std::vector<std::string> objetos =
        Lista("select RDB$PROCEDURE_NAME from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
              "RDB$PROCEDURE_SOURCE similar to '%[[:WHITESPACE:]]exception[[:WHITESPACE:]]%' "
              "union select RDB$TRIGGER_NAME from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
              "RDB$TRIGGER_SOURCE similar to '%[[:WHITESPACE:]]exception[[:WHITESPACE:]]%'");
    ASSERT_FALSE(objetos.empty());
    for (const std::string& objeto : objetos) {
        const auto c = std::find_if(casos.begin(), casos.end(), [&](const Caso& x) { return objeto == x.Objeto; });
        ASSERT_NE(c, casos.end()) << objeto << " raises an exception and has no case here";
        std::optional<db::EIBError> erro = Provocar(c->Passos);
        ASSERT_TRUE(erro) << objeto << " refused nothing";
        // The engine's message names the object it was raised in; without this check another
        // trigger refusing the same statement could pass for this one.
        EXPECT_NE(std::string(erro->what()).find(objeto), std::string::npos) << "raised elsewhere: " << erro->what();
        const std::optional<std::string> texto = RecusaDoBanco(*erro);
        ASSERT_TRUE(texto) << erro->what();
        EXPECT_EQ(texto->rfind(c->Inicio, 0), 0u) << *texto;
        SemTextoDoMotor(*texto);
    }
    // The reverse check: a case whose object was dropped, renamed or no longer raises is reported.
    for (const Caso& c : casos)
        EXPECT_NE(std::find(objetos.begin(), objetos.end(), c.Objeto), objetos.end()) << c.Objeto << " raises nothing";
}

// An error that is no refusal keeps the engine's explanation and codes.
TEST(ErrosFirebird, ErroQueNaoEhRecusaMantemOsCodigos) {
    // Carries the code of a raised exception, but the name E_OUTRA is not among the known ones, so
    // the code alone does not make a refusal.
    db::EIBError desconhecida(335544517, -836, {"exception 9", "E_OUTRA", "texto"}, {335544517});
    EXPECT_FALSE(RecusaDoBanco(desconhecida));
    EXPECT_NE(TextoErroFirebird(desconhecida).find("Código de Erro Firebird: 335544517"), std::string::npos);
    // A lock conflict has a code of its own and is not a raised exception.
    db::EIBError conflito(335544345, -901, {"lock conflict on no wait transaction"}, {335544345});
    EXPECT_FALSE(RecusaDoBanco(conflito));
}

}  // namespace
