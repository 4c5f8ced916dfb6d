/*
 * Tests the cheque settlement against a real test database: what the filters pick up, the totals,
 * the two refusals, the all-or-nothing commit and the separation between stations. The fixture
 * recreates seven cheques before each test and opens an empty list for ESTACAO-A; the tests then
 * act through the module and read the tables back with SQL.
 */
#include "business/banking/QuitacaoChequesDados.h"

#include <gtest/gtest.h>

#include "business/banking/BancoTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

class QuitacaoCheques : public teste::TesteBanco {
protected:
    void SetUp() override {
        TesteBanco::SetUp();
        // ITENSLOTECHQ and CHEQUE_PAGAMENTO refer to cheques by entry number, so they are emptied
        // before CHEQUES.
        Executar(*bd, {"delete from LOG_TABELAS where TABELA = 'CHEQUES'", "delete from QTCHEQUES", "delete from ITENSLOTECHQ", "delete from LOTESCHEQUES",
                       "delete from CHEQUE_PAGAMENTO", "delete from CHEQUES"});
        // Five open received cheques due 01/05 to 05/05, one issued, one settled.
        for (int n = 1; n <= 5; ++n)
            Executar(*bd, {rtl::Format("insert into CHEQUES (NUMLANCTO, TIPO, NUMBANCO, AGENCIA, CONTAEMIT, NUMCHEQUE, "
                                       "DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FAVORECIDO) values (%d, 'R', '001', "
                                       "'1234', '0000012345', %d, '2026-04-01', '2026-05-0%d', 100, %d, 'ANTIGO')",
                                       {n, 700 + n, n, n == 2 ? 2 : 0})});
        // Both are due on 1 May, inside the ranges used below, so only TIPO 'E' on the first and
        // SITUACAO 1 on the second can keep them out.
        Executar(*bd, {"insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, CONTA, DATAVENCTO, VALOR, SITUACAO) values "
                       "(6, 'E', 900, 21, '2026-05-01', 50, 0)",
                       "insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, DATAVENCTO, VALOR, SITUACAO) values "
                       "(7, 'R', 901, '2026-05-01', 60, 1)"});
        // The station is named so that the tests do not depend on the computer's name.
        dm = ui::New<TDMQuitacaoCheques>(nullptr, bd, "ESTACAO-A");
        dm->NovaQuitacao();
    }
    void TearDown() override {
        // The module holds a transaction on bd, so it is freed before the base class ends the
        // test.
        ui::Free(dm);
        TesteBanco::TearDown();
    }
    // Gives the five cheques as number:situation, "1:0 2:2 3:0 4:0 5:0" right after SetUp.
    std::string Situacoes() {
        return Texto("select list(NUMLANCTO || ':' || SITUACAO, ' ') from (select NUMLANCTO, SITUACAO from CHEQUES "
                     "where NUMLANCTO <= 5 order by NUMLANCTO)");
    }
    TDMQuitacaoCheques* dm = nullptr;
};

TEST_F(QuitacaoCheques, AddingAndTotals) {
    EXPECT_TRUE(TDMQuitacaoCheques::FiltroVazio(0, 0, 0, 0));
    EXPECT_EQ(dm->Adicionar(EncodeDate(2026, 5, 1), EncodeDate(2026, 5, 3), 0, 0), 3);
    // Cheques 2 to 5 fall in this range, but 2 and 3 are already listed, so just 4 and 5 are
    // added.
    EXPECT_EQ(dm->Adicionar(EncodeDate(2026, 5, 2), EncodeDate(2026, 5, 5), 0, 0), 2) << "each cheque once";
    EXPECT_EQ(dm->QyQtCheques.RecordCount(), 5) << "the issued and the settled ones are left out";
    EXPECT_EQ(dm->Total(), Currency(500));
    ASSERT_TRUE(dm->QyQtCheques.Locate("NUMLANCTO", 3));
    dm->QyQtCheques.Edit();
    dm->QyQtCheques.FieldByName("JUROS")->SetAsCurrency(teste::Reais("1,50"));
    dm->QyQtCheques.FieldByName("DESCONTO")->SetAsCurrency(teste::Reais("0,25"));
    dm->QyQtCheques.Post();
    EXPECT_EQ(dm->QyQtCheques.FieldByName("VALORTOTAL")->AsCurrency(), teste::Reais("101,25"));
    EXPECT_EQ(dm->Total(), teste::Reais("501,25"));
    EXPECT_EQ(Texto("select count(*) from QTCHEQUES where ESTACAO = 'ESTACAO-A'"), "5") << "kept for the station";

    // A settled cheque typed by its entry number is taken as it is.
    dm->QyQtCheques.Append();
    dm->QyQtCheques.FieldByName("NUMLANCTO")->SetAsInteger(7);
    // The values are there before Post, because setting NUMLANCTO is what fills the row.
    EXPECT_EQ(dm->QyQtCheques.FieldByName("VALOR")->AsCurrency(), Currency(60));
    EXPECT_EQ(dm->QyQtCheques.FieldByName("NUMCHEQUE")->AsInteger(), 901);
    dm->QyQtCheques.Post();
    dm->Quitar(EncodeDate(2026, 5, 10), "", "");
    // Cheque 7 was inserted without a payee and an empty one is given, so the column stays null
    // and shows as '-'.
    EXPECT_EQ(Texto("select SITUACAO || ' ' || DATA_SITUACAO || ' ' || coalesce(FAVORECIDO, '-') from CHEQUES where NUMLANCTO = 7"),
              "1 2026-05-10 -");
    EXPECT_EQ(Texto("select JUROS || ' ' || DESCONTO || ' ' || FAVORECIDO from CHEQUES where NUMLANCTO = 3"),
              "1.5000 0.2500 ANTIGO") << "an empty payee keeps the cheque's";
    EXPECT_EQ(Texto("select count(*) from QTCHEQUES"), "0");
    EXPECT_TRUE(dm->Vazia());
}

TEST_F(QuitacaoCheques, Refusals) {
    EXPECT_THROW(
        {
            try {
                // The list is empty too, yet the date's message comes, since the date is checked
                // first.
                dm->Quitar(0, "", "");
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "Data da quitação não pode ser nula");
                // Thrown again so that EXPECT_THROW sees it after the message was compared.
                throw;
            }
        },
        rtl::Exception);
    EXPECT_THROW(
        {
            try {
                dm->Quitar(EncodeDate(2026, 5, 10), "", "");
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "Seleção vazia");
                throw;
            }
        },
        rtl::Exception);
}

// Another station holding the third cheque: the settlement of all five
// fails and none of them changes; the list stays.
TEST_F(QuitacaoCheques, AnErrorOnTheThirdChangesNone) {
    dm->Adicionar(0, 0, 0, 0);
    ASSERT_EQ(dm->QyQtCheques.RecordCount(), 5);
    auto outra = NovaTransacao(bd);
    outra->StartTransaction();
    db::TIBSQL trava(bd, outra.get());
    // The uncommitted update holds cheque 3, so the settlement gets through 1 and 2 before it
    // fails.
    trava.SQL().SetText("update CHEQUES set OBSERVACOES = 'EM USO' where NUMLANCTO = 3");
    trava.ExecQuery();
    EXPECT_THROW(dm->Quitar(EncodeDate(2026, 5, 10), "NOVO", "1234"), std::exception);
    outra->Rollback();
    // Cheque 2 is back at situation 2, not 0: the rollback restores what each one had.
    EXPECT_EQ(Situacoes(), "1:0 2:2 3:0 4:0 5:0");
    EXPECT_EQ(dm->QyQtCheques.RecordCount(), 5);
    dm->Quitar(EncodeDate(2026, 5, 10), "NOVO", "1234");
    EXPECT_EQ(Situacoes(), "1:1 2:1 3:1 4:1 5:1");
    // A distinct query with a single result shows that all five got the same payee and phone.
    EXPECT_EQ(Texto("select distinct FAVORECIDO || ' ' || TELEFONE from CHEQUES where NUMLANCTO <= 5"), "NOVO 1234");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'CHEQUES' and TIPO = 'A' and CHAVE in ('1', "
                    "'2', '3', '4', '5')"),
              "5");
}

// Two stations, two lists: each settles and empties its own.
TEST_F(QuitacaoCheques, TwoStationsSettleTheirOwnLists) {
    auto* b = ui::New<TDMQuitacaoCheques>(nullptr, bd, "ESTACAO-B");
    b->NovaQuitacao();
    dm->Adicionar(EncodeDate(2026, 5, 1), EncodeDate(2026, 5, 2), 0, 0);
    b->Adicionar(EncodeDate(2026, 5, 4), EncodeDate(2026, 5, 5), 0, 0);
    EXPECT_EQ(dm->QyQtCheques.RecordCount(), 2);
    EXPECT_EQ(b->QyQtCheques.RecordCount(), 2);
    b->Quitar(EncodeDate(2026, 5, 10), "", "");
    EXPECT_EQ(Situacoes(), "1:0 2:2 3:0 4:1 5:1");
    // Only the rows of station A remain after B settles, though both lists share the table.
    EXPECT_EQ(Texto("select list(ESTACAO || ':' || NUMLANCTO, ' ') from QTCHEQUES"), "ESTACAO-A:1 ESTACAO-A:2");
    dm->Quitar(EncodeDate(2026, 5, 11), "", "");
    EXPECT_EQ(Situacoes(), "1:1 2:1 3:0 4:1 5:1");
    // It was created without an owner, so the test frees it.
    ui::Free(b);
}

}  // namespace
