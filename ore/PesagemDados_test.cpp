/*
 * Tests the weighing module against a database: the life of one lot from numbering to deletion,
 * the person search by part of a name, and the date question with manual numbering. Expected
 * dialogs are queued before the call that opens them. The numbering mode is a stored parameter
 * shared by the tests, so those that depend on it set it first.
 */
#include "ore/PesagemDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "ore/AnaliseDados.h"
#include "framework/FiltrosTeste.h"
#include "ore/TesteVovozez.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::vovozez;
using namespace quarv::vovozez::teste;

namespace {

// Sets up the data before each test and makes person 501 a member. The person's own row is not
// written here, though the tests rely on the name "JOSE DA MINA".
class Pesagem : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        PrepararFaturamento();
        Executar(Dados().bdQuarv, "update or insert into COOPERADOS (CODIGO) values (501) matching (CODIGO)");
    }
    // Runs a statement on bdDados, where the lots and seals are; people and the log are reached
    // through bdQuarv.
    static std::string Proprio(const std::string& sql) { return Valor(Dados().bdDados, sql); }
};

// Returns the message of the exception, or "(nenhum)" when none came, so a missing refusal shows
// up as a plain text mismatch. Exceptions of other types pass through and fail the test.
std::string Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return "(nenhum)";
}

TEST_F(Pesagem, LoteNovoComLacresNumeradoPeloGerador) {
    Parametros().SetNumeracaoLoteManual(false);
    std::unique_ptr<TDMPesagem, LiberarModulo> dm(ui::New<TDMPesagem>(nullptr));
    db::TIBDataSet& t = dm->TabelaPrincipal;
    dm->Novo();
    const int previsto = t.FieldByName("NUMERO_LOTE")->AsInteger();
    // A step of 0 leaves the generator where it is, so the check does not disturb the number it
    // compares.
    EXPECT_EQ(previsto, std::stoi(Proprio("select gen_id(GEN_LOTE_NUMERO, 0) from RDB$DATABASE")) + 1);
    EXPECT_EQ(t.FieldByName("PRODUTO")->AsString(), "CAS");   // the program's product
    EXPECT_EQ(t.FieldByName("DATA")->AsDateTime(), DiaDaLoja());
    // Required fields.
    dialogs->ExpectMessage("Informe o valor do campo 'Cooperado'", ui::mrOk);
    // Lot number, date and product were filled in by the new record and the weight is 0, not null,
    // which leaves the member as the missing field.
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Erro([&] { t.FieldByName("COOPERADO")->SetAsInteger(999); }), "Cooperado '999' não encontrado");
    // Part of a name: the member chosen in the search window, the name the register's.
    dialogs->ExpectModal("FormPesquisar", quarv::teste::EscolherNaPesquisa("CODIGO", "501"));
    // The assignment opens the search window, takes code 501 and ends with the register's full
    // name in place of "JOSE".
    t.FieldByName("NOME_COOPERADO")->SetAsString("JOSE");
    EXPECT_EQ(t.FieldByName("COOPERADO")->AsInteger(), 501);
    EXPECT_EQ(t.FieldByName("NOME_COOPERADO")->AsString(), "JOSE DA MINA");
    EXPECT_EQ(Erro([&] { t.FieldByName("DESTINATARIO")->SetAsInteger(999); }), "Destinatário '999' não cadastrado");
    // An inactive member, and a client without an address, are refused as their lookups leave them out.
    Executar(Dados().bdQuarv, "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) "
                              "values (9811, 'F', 'MARIA INATIVA', 2) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into COOPERADOS (CODIGO) values (9811) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) "
                              "values (9812, 'J', 'SEM ENDERECO', 0) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into CLIENTES (CODIGO) values (9812) matching (CODIGO)");
    EXPECT_THROW(t.FieldByName("COOPERADO")->SetAsInteger(9811), rtl::Exception);
    EXPECT_THROW(t.FieldByName("DESTINATARIO")->SetAsInteger(9812), rtl::Exception);
    // The refused code 9811 has not replaced the one chosen before.
    EXPECT_EQ(t.FieldByName("COOPERADO")->AsInteger(), 501);
    t.FieldByName("PESO_UMIDO")->SetAsFloat(1250.5);
    // Two seals typed one after the other: a blank new one follows each.
    dm->NovoLacre();
    dm->ConfirmarLacre(1234, 56);
    EXPECT_EQ(dm->EstadoLacre, 1);
    dm->ConfirmarLacre(1235, 57);
    // Another station weighed a lot meanwhile: the number is the next one.
    Proprio("select gen_id(GEN_LOTE_NUMERO, 1) from RDB$DATABASE");
    ASSERT_TRUE(dm->Gravar());
    // With the generator at g the preview was g + 1. The other station drew g + 1, so this save
    // draws g + 2, which is previsto + 1.
    EXPECT_EQ(t.FieldByName("NUMERO_LOTE")->AsInteger(), previsto + 1);
    EXPECT_EQ(t.FieldByName("SITUACAO")->AsInteger(), slPesado);
    const int lote = t.FieldByName("ID")->AsInteger();
    const std::string id = std::to_string(lote);
    // Seal numbers are padded to seven digits, 1234 to 0001234 and 56 to 0000056. The text is read
    // by the lot's ID and again from the module's own data.
    EXPECT_EQ(TextoLacres(lote), "0001234 (0000056) 0001235 (0000057)");
    EXPECT_EQ(dm->TextoLacres(), "0001234 (0000056) 0001235 (0000057)");
    // Changed: the first seal removed, one added.
    dm->Alterar();
    // The cursor goes to the first seal, 1234, so that the removal leaves 1235 in place beside the
    // added 2000.
    dm->dstEntradaLacre.First();
    dm->RemoverLacre();
    dm->NovoLacre();
    dm->ConfirmarLacre(2000, 3);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(TextoLacres(lote), "0001235 (0000057) 0002000 (0000003)");
    // Removing a seal has to delete its LACRE row as well as the link; a row used by neither an
    // entry nor a shipment would be counted here.
    EXPECT_EQ(Proprio("select count(*) from LACRE where ID not in (select LACRE_ID from ENTRADA_LACRE) and ID not in "
                      "(select LACRE_ID from EMBARQUE_LACRE)"),
              "0");
    // A seal removed and the edit cancelled: it is back.
    dm->Alterar();
    dm->RemoverLacre();
    dm->Desistir();
    // Finds the lot again so that the seals compared are the stored ones.
    ASSERT_TRUE(dm->Localizar("ID", id));
    EXPECT_EQ(dm->TextoLacres(), "0001235 (0000057) 0002000 (0000003)");
    // One letter for each save: the new lot and the one change. The cancelled edit has left no
    // entry.
    EXPECT_EQ(Valor(Dados().bdQuarv, "select list(TIPO, '') from (select TIPO from LOG_TABELAS where TABELA = "
                                     "'ENTRADA_VOVOZEZ' and CHAVE = '" + id + "' order by ID)"),
              "IA");
    // An analysed lot cannot be changed here any more.
    auto* analise = ui::New<TDMAnalise>(nullptr);
    // A second module plays the other station: it saves an analysis while dm still holds the row
    // as weighed.
    ASSERT_TRUE(analise->Localizar("ID", id));
    analise->Alterar();
    analise->TabelaPrincipal.FieldByName("PERC_UMIDADE")->SetAsFloat(5);
    ASSERT_TRUE(analise->Gravar());
    // Alterar reads the row again, so it sees the new situation and refuses.
    EXPECT_EQ(Erro([&] { dm->Alterar(); }), MsgLoteAnalisado);
    EXPECT_TRUE(analise->Excluir());   // weighed again
    // This module is held by a plain pointer, so it is freed by hand, unlike dm.
    ui::Free(analise);
    // Deleting the lot deletes its seals in the same save.
    ASSERT_TRUE(dm->Localizar("ID", id));
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Proprio("select count(*) from ENTRADA where ID = " + id), "0");
    EXPECT_EQ(Proprio("select count(*) from ENTRADA_LACRE where ENTRADA_ID = " + id), "0");
    EXPECT_EQ(Proprio("select count(*) from LACRE where ID not in (select LACRE_ID from ENTRADA_LACRE) and ID not in "
                      "(select LACRE_ID from EMBARQUE_LACRE)"),
              "0");
}

// A member by part of the name, in any case; a "%" or "_" typed is a letter
// of the name, so it matches no member whose name lacks it.
TEST_F(Pesagem, MembroPorParteDoNomeComOsCaracteresComoDigitados) {
    // Read as patterns, the last four would match "JOSE DA MINA": "%" fits any text and the "_" of
    // "JOSE_DA" would stand for the space. Taken as letters they match nothing.
    struct TCaso {
        const char* nome;
        bool achado;
    } casos[] = {{"DA MI", true}, {"jose da mina", true}, {"%", false}, {"JOSE%MINA", false}, {"JOSE_DA", false},
                 {"_", false}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        int achado = 0;
        std::string nome;
        // The code 0 plays no part, since a name is given.
        EXPECT_EQ(LocalizarPessoa(Dados().bdQuarv, "COOPERADOS", 0, c.nome, achado, nome), c.achado);
        if (c.achado) {
            EXPECT_EQ(achado, 501);
            EXPECT_EQ(nome, "JOSE DA MINA");
        }
    }
}

TEST_F(Pesagem, DataAnteriorPerguntaENumeracaoManual) {
    Parametros().SetNumeracaoLoteManual(true);
    std::unique_ptr<TDMPesagem, LiberarModulo> dm(ui::New<TDMPesagem>(nullptr));
    db::TIBDataSet& t = dm->TabelaPrincipal;
    dm->Novo();
    // Manual mode gives no preview; the number stays null until it is typed.
    EXPECT_TRUE(t.FieldByName("NUMERO_LOTE")->IsNull());
    std::string pergunta;
    // Answers No in place of the dialog and keeps the question for the checks below.
    dm->ConfirmarData = [&](const std::string& p) {
        pergunta = p;
        return false;
    };
    const rtl::TDateTime hoje = t.FieldByName("DATA")->AsDateTime();
    EXPECT_EQ(Erro([&] { t.FieldByName("DATA")->SetAsDateTime(hoje - 1); }), MsgOperacaoCancelada);
    EXPECT_NE(pergunta.find("Data da pesagem informada é INFERIOR à data atual"), std::string::npos);
    // The refused date has left the old one in the field.
    EXPECT_EQ(t.FieldByName("DATA")->AsDateTime(), hoje);
    // Emptied so that the earlier question cannot be taken for a new one.
    pergunta.clear();
    t.FieldByName("DATA")->SetAsDateTime(hoje + 1);   // a later date without a question
    EXPECT_TRUE(pergunta.empty());
    t.FieldByName("COOPERADO")->SetAsInteger(501);
    t.FieldByName("PESO_UMIDO")->SetAsFloat(800);
    // The lot number is now the one required field still empty, so the save stops there.
    dialogs->ExpectMessage("Informe o valor do campo 'Lote'", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    t.FieldByName("NUMERO_LOTE")->SetAsInteger(4711);
    ASSERT_TRUE(dm->Gravar());
    // Read from the table itself, to prove that saving kept the typed number and drew none from
    // the generator.
    EXPECT_EQ(Proprio("select NUMERO_LOTE from ENTRADA where ID = " + t.FieldByName("ID")->AsString()), "4711");
    // Puts automatic numbering back, since the parameter outlives this module.
    Parametros().SetNumeracaoLoteManual(false);
}

}  // namespace
