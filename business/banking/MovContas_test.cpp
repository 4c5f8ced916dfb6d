/*
 * Tests the account movements module against a test database and, when QUARV_TESTE_QT is defined,
 * its window as well. The database tests start from two rows: number 1, a payment of 40 from
 * account 21, and number 2, 10 into the cash desk with no other account. They set fields through
 * the dataset, so the module's handlers run as they would for a user, then save and read the
 * stored row back with SQL.
 */
#include "business/banking/MovContasDados.h"

#include <gtest/gtest.h>

#include "business/banking/BancoTeste.h"
#include "business/banking/UnitMovContas.h"
#include "common/MenuPrincipal.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

// Every movement the register lists.
void Listar(TDMMovContas& dm) {
    // The condition matches both seeded rows, so whatever is left out of the list is left out by
    // the module's own where clause.
    dm.FFiltro.Clear();
    dm.FFiltro.Add("MC.NUMLANCTO > 0");
    dm.AplicarFiltro();
}

class MovContas : public teste::TesteBanco {
protected:
    void SetUp() override {
        TesteBanco::SetUp();
        // Raises the generator to at least 100 so new rows cannot collide with the fixed numbers 1
        // and 2: at 7 it adds 100 - 7 = 93, at 250 it adds 0. Row 1 has type "PG", which makes it
        // another module's movement.
        Executar(*bd, {"delete from MOVCONTAS",
                       "select gen_id(GEN_MOVCONTAS_NUMLANCTO, iif(gen_id(GEN_MOVCONTAS_NUMLANCTO, 0) < 100, 100 - "
                       "gen_id(GEN_MOVCONTAS_NUMLANCTO, 0), 0)) from RDB$DATABASE",
                       "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, VALOR, HISTORICO, TIPOLANCTO) values "
                       "(1, '2026-03-02', 21, 40, 'PAGAMENTO 9/1', 'PG')",
                       "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO) values "
                       "(2, '2026-03-02', 99999, 10, 'SÓ O CAIXA')"});
        dm = ui::New<TDMMovContas>(nullptr, bd);
    }
    void TearDown() override {
        // The module works on the base fixture's database, so it is freed before that fixture is
        // torn down.
        ui::Free(dm);
        TesteBanco::TearDown();
    }
    db::TField& F(const char* nome) { return *dm->TabelaPrincipal.FieldByName(nome); }
    // Starts a row with value and history but no account, leaving each test to choose the sides.
    void Novo(const char* historico = "TRANSFERENCIA") {
        dm->Novo();
        F("HISTORICO").SetAsString(historico);
        F("VALOR").SetAsCurrency(Currency(25));
    }
    // Returns the message of the exception raised, or an empty string when there is none, so
    // comparing with a message also fails if nothing was refused.
    std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    TDMMovContas* dm = nullptr;
};

// The cash desk alone is the cash screen's; against a bank it is listed.
TEST_F(MovContas, TheCashDeskNeedsAnotherAccount) {
    Listar(*dm);
    EXPECT_FALSE(dm->TabelaPrincipal.Locate("NUMLANCTO", 2)) << "a movement of the cash desk alone";
    EXPECT_TRUE(dm->TabelaPrincipal.Locate("NUMLANCTO", 1));

    Novo();
    // A refused save leaves the row in insertion, and the following steps go on filling in the
    // same one.
    EXPECT_EQ(Erro([&] { dm->Gravar(); }), "Nenhuma conta informada");
    F("CONTA_DEBITO").SetAsInteger(99999);
    EXPECT_EQ(Erro([&] { dm->Gravar(); }),
              "Movimento CAIXA inválido neste módulo.\r\n\r\nInforme a conta de contrapartida ou use o módulo "
              "\"Movimentação -> Movimento do caixa\"");
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS"), "2") << "nothing written";

    // The same account on both sides is refused with the side being typed.
    EXPECT_EQ(Erro([&] { F("CONTA_CREDITO").SetAsInteger(99999); }),
              "Conta para crédito não pode ser a mesma conta para débito");
    F("NUMCONTA_CREDITO").SetAsString("9876");
    EXPECT_EQ(F("CONTA_CREDITO").AsInteger(), teste::kContaSicoob) << "the number selects the account";
    EXPECT_EQ(F("BANCO_CREDITO").AsString(), "SICOOB");
    // The account that the number 9876 selected for credit is now refused for debit, so accounts
    // chosen by number count in the comparison too.
    EXPECT_EQ(Erro([&] { F("CONTA_DEBITO").SetAsInteger(teste::kContaSicoob); }),
              "Conta para débito não pode ser a mesma conta para crédito");
    EXPECT_EQ(Erro([&] { F("NUMCONTA_DEBITO").SetAsString("777"); }), "Número da conta (D) '777' não encontrada");
    EXPECT_EQ(Erro([&] { F("CONTA_DEBITO").SetAsInteger(4242); }), "Conta (D) '4242' não encontrada");
    EXPECT_EQ(F("CONTA_DEBITO").AsInteger(), 99999) << "a refused account leaves the one before";
    ASSERT_TRUE(dm->Gravar());
    const std::string numero = F("NUMLANCTO").AsString();
    // Reads the row as stored: cash to account 23, type "LD" though the module's insert does not
    // name TIPOLANCTO, and responsible 77. A null in any of them would make the whole
    // concatenation null and fail the comparison.
    EXPECT_EQ(Texto("select CONTA_DEBITO || '>' || CONTA_CREDITO || ' ' || TIPOLANCTO || ' ' || RESPONSAVEL from "
                    "MOVCONTAS where NUMLANCTO = " + numero),
              "99999>23 LD 77");
    Listar(*dm);
    EXPECT_TRUE(dm->TabelaPrincipal.Locate("NUMLANCTO", std::stoi(numero))) << "listed";
}

// Each side's mark takes today's date, loses it when cleared and cannot be
// saved without one; a side without account loses its mark on saving.
TEST_F(MovContas, ReconciliationMarks) {
    Novo();
    F("CONTA_DEBITO").SetAsInteger(teste::kContaBB);
    F("CONTA_CREDITO").SetAsInteger(teste::kContaSicoob);
    F("DEBITO_CONCILIADO").SetAsInteger(1);
    EXPECT_EQ(F("DEBITO_DATA_CONCILIACAO").AsDateTime(), rtl::Date());
    F("DEBITO_CONCILIADO").SetAsInteger(0);
    EXPECT_TRUE(F("DEBITO_DATA_CONCILIACAO").IsNull());
    F("CREDITO_CONCILIADO").SetAsInteger(1);
    // Emptying the date does not touch the mark, and only a change of mark fills a date in, so the
    // save finds a mark without one.
    F("CREDITO_DATA_CONCILIACAO").Clear();
    EXPECT_EQ(Erro([&] { dm->Gravar(); }), "Informe o valor do campo 'Data da conciliação (C)'");
    F("CREDITO_DATA_CONCILIACAO").SetAsDateTime(rtl::EncodeDate(2026, 3, 5));
    // Setting the mark again must keep 5 March, since today's date goes only into an empty field.
    F("CREDITO_CONCILIADO").SetAsInteger(1);
    F("DEBITO_CONCILIADO").SetAsInteger(1);
    // The debit side is marked and dated when its account goes. The save then has to reset the
    // mark to 0, and its date with it, instead of storing them for no account.
    F("NUMCONTA_DEBITO").SetAsString("");
    EXPECT_TRUE(F("CONTA_DEBITO").IsNull()) << "an empty number clears the account";
    ASSERT_TRUE(dm->Gravar());
    // coalesce shows the missing debit date as "-"; a bare null would turn the whole text into
    // null.
    EXPECT_EQ(Texto("select DEBITO_CONCILIADO || ' ' || coalesce(DEBITO_DATA_CONCILIACAO, '-') || ' ' || "
                    "CREDITO_CONCILIADO || ' ' || CREDITO_DATA_CONCILIACAO from MOVCONTAS where NUMLANCTO = " +
                    F("NUMLANCTO").AsString()),
              "0 - 1 2026-03-05");
}

// A payment's movement keeps what its module wrote: only the notes and the
// marks change, and it is not deleted here.
TEST_F(MovContas, OtherModulesMovementsAreReadOnly) {
    Listar(*dm);
    ASSERT_TRUE(dm->TabelaPrincipal.Locate("NUMLANCTO", 1));
    EXPECT_FALSE(dm->LancamentoEditavel());
    EXPECT_THROW(dm->Excluir(), rtl::Exception);
    dm->Alterar();
    // Changes a locked field from the stored 40 to 41; putting 40 back below is enough for the
    // save to pass, because the check compares values.
    F("VALOR").SetAsCurrency(Currency(41));
    EXPECT_EQ(Erro([&] { dm->Gravar(); }), "Lançamento de outro módulo: o campo 'Valor R$' não pode ser alterado");
    F("VALOR").SetAsCurrency(Currency(40));
    F("OBSERVACOES").SetAsString("VISTO NO EXTRATO");
    F("DEBITO_CONCILIADO").SetAsInteger(1);
    ASSERT_TRUE(dm->Gravar());
    // The amount reads 40.0000 because four decimals are stored, and the type is still "PG" after
    // the edit.
    EXPECT_EQ(Texto("select VALOR || ' ' || DEBITO_CONCILIADO || ' ' || DEBITO_DATA_CONCILIACAO || ' ' || TIPOLANCTO "
                    "from MOVCONTAS where NUMLANCTO = 1"),
              "40.0000 1 " + rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()) + " PG");
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS"), "2");
}

#ifdef QUARV_TESTE_QT
// Does not derive from the MovContas fixture, so the test seeds its own row and creates its own
// module.
class MovContasJanela : public ui::qt::QtUiTest {};

// "Movimento de contas..." of the main menu: a payment's movement shows
// its fields locked and no deletion.
TEST_F(MovContasJanela, FromTheMenu) {
    db::TIBDatabase& bd = teste::BaseBanco();
    Executar(bd, {"delete from MOVCONTAS",
                  "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, VALOR, HISTORICO, TIPOLANCTO) values "
                  "(1, '2026-03-02', 21, 40, 'PAGAMENTO 9/1', 'PG')"});
    // The current user is global state: it is copied here and put back at the end so later tests
    // see the former one.
    const TUsuario antes = Usuario;
    Usuario.Codigo = 77;
    Usuario.Master = 1;
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    // Registered under the name of the menu item clicked below, which is how the click finds the
    // window to create.
    RegistrarTela("ControleBancrio1", TTela{&typeid(TFormMovContas), [&bd](ui::TComponent* dono) -> ui::TCustomForm* {
                                               auto* modulo = ui::New<TDMMovContas>(nullptr, &bd);
                                               return ui::New<TFormMovContas>(dono, modulo, true);
                                           }, {}});
    menu->Item("ControleBancrio1")->Click();
    auto* f = ui::Screen().FindForm<TFormMovContas>();
    ASSERT_NE(f, nullptr);
    Listar(*f->DMMovContas());
    ASSERT_TRUE(f->DMMovContas()->TabelaPrincipal.Locate("NUMLANCTO", 1));
    // Lets pending events run so the controls reflect row 1 before their state is checked.
    ui::Application().ProcessMessages();
    // Deletion, amount and account are locked for a "PG" row, while notes and the reconciliation
    // mark stay open, the same split AntesGravar enforces on saving.
    EXPECT_FALSE(f->BtExcluir->Enabled());
    EXPECT_FALSE(f->edValor->Enabled());
    EXPECT_FALSE(f->FrameContaDebito->Enabled());
    EXPECT_TRUE(f->mmObservacoes->Enabled());
    EXPECT_TRUE(f->chkDebitoConciliado->Enabled());
    const std::string pasta = OutputDir() + "/banco";
    std::filesystem::create_directories(pasta);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, pasta + "/FormMovContas.png"));
    f->Close();
    ui::Application().ProcessMessages();
    ui::Free(principal);
    LimparRegistrosMenu();
    Usuario = antes;
}
#endif

}  // namespace
