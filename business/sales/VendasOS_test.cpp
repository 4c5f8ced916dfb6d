// The service order of an order: its row and object, the state it takes
// when it becomes a sale, and the checks before one is opened.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "business/sales/VendasTeste.h"
#include "common/UnitDados.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;

namespace {

// Adds to the sales fixture short access to the service-order row and its object, and a helper
// that stores a complete order. Each test starts with no service orders and no objects, so the
// tests can count whole tables.
class OrdemServico : public teste::VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        // Rows of ORDSERV go before the objects they point to. Without the two settings the code
        // uses its defaults: no limit of open orders, and billing that closes the service order.
        teste::Executar(*bd, {"delete from ORDSERV", "delete from OBJETO_OS",
                              "delete from CONFIGURACAO where NOME starting with 'parametros.qtd_maxima_os'",
                              "delete from CONFIGURACAO where NOME = 'os.modo_faturamento'"});
    }
    void TearDown() override {
        // Puts back what a test may have changed in shared data: the limit, and the client refused
        // service orders. It comes before the base teardown, while the fixture's database is still
        // in use.
        teste::Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'parametros.qtd_maxima_os'",
                              "update CLIENTES set PERMITIR_OS = 1"});
        VendasTeste::TearDown();
    }
    // Both helpers read the current row of their dataset at the moment of the call, so they follow
    // the order being edited.
    db::TField& OS(const char* c) { return *dm->dstOS.FieldByName(c); }
    db::TField& Objeto(const char* c) { return *dm->dstObjetoOS.FieldByName(c); }
    // A stored service order of the client with one service item.
    int NovaOS(int cliente, const std::function<void()>& preencher = {}) {
        // The callback runs after the item is added and before the save, the moment to change the
        // row and the object. The save uses EXPECT and not ASSERT, because ASSERT cannot be used
        // in a function that returns a value.
        NovaVenda(cliente, 1, "S");
        NovoItem("SERV", 1);
        if (preencher) preencher();
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsInteger();
    }
    std::string Num(int n) { return std::to_string(n); }
};

// Follows one object through two orders of different clients: the first creates it, the second
// recalls it by number and takes it over.
TEST_F(OrdemServico, AKnownObjectBringsItsDataAndTheLastOrdersOwner) {
    const int primeira = NovaOS(201, [&] {
        // Choosing type "S" has already started the row, so the object fields can be filled
        // without appending anything.
        ASSERT_EQ(dm->dstOS.State(), db::TDataSetState::dsInsert);
        Objeto("DESCRICAO").SetAsString("TRATOR");
        Objeto("NUMERO_SERIE").SetAsString("CH-778");
        Objeto("MARCA").SetAsString("VALMET");
        Objeto("MODELO").SetAsString("885");
        OS("PROPRIETARIO").SetAsString("JOSE");
        OS("RESPCONS").SetAsString("MARIA");
        OS("ODOMETRO").SetAsFloat(4100);
    });
    const std::string id = Texto("select OBJETO_ID from ORDSERV where NUMERO = " + Num(primeira));
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Texto("select CLIENTE from OBJETO_OS where ID = " + id), "201") << "the object took the client";
    // Joining a date to text in Firebird gives it as year, month and day, hence the format
    // expected here. State 0 is the default set by dstOSNewRecord.
    EXPECT_EQ(Texto("select SITUACAO || ' ' || DATA_ABERTURA from ORDSERV where NUMERO = " + Num(primeira)),
              "0 " + rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()));

    // A later order of another client types the object's number.
    NovaVenda(202, 1, "S");
    NovoItem("SERV", 1);
    // Setting the number runs dstOSOBJETO_IDValidate, which fills everything checked below, with
    // no search window involved.
    OS("OBJETO_ID").SetAsInteger(std::stoi(id));
    EXPECT_EQ(Objeto("ID").AsString(), id);
    EXPECT_EQ(Objeto("DESCRICAO").AsString(), "TRATOR");
    EXPECT_EQ(Objeto("NUMERO_SERIE").AsString(), "CH-778");
    EXPECT_EQ(Objeto("MARCA").AsString() + " " + Objeto("MODELO").AsString(), "VALMET 885");
    // The object was stored under client 201, but in this order it already carries 202.
    EXPECT_EQ(Objeto("CLIENTE").AsInteger(), 202);
    EXPECT_EQ(OS("PROPRIETARIO").AsString(), "JOSE");
    EXPECT_EQ(OS("RESPCONS").AsString(), "MARIA");
    EXPECT_EQ(OS("ODOMETRO").AsFloat(), 4100);
    EXPECT_EQ(OS("DESCRICAO").AsString(), "TRATOR") << "the row shows its object";
    // A number no object has changes nothing.
    OS("OBJETO_ID").SetAsInteger(987654);
    EXPECT_EQ(Objeto("ID").AsString(), id);
    EXPECT_EQ(OS("PROPRIETARIO").AsString(), "JOSE");
    // The unknown number was accepted by the field even though nothing was loaded for it, so the
    // valid one is set again before saving.
    OS("OBJETO_ID").SetAsInteger(std::stoi(id));
    ASSERT_TRUE(dm->Gravar());
    const int segunda = Cab("NUMERO").AsInteger();
    EXPECT_EQ(Texto("select count(*) from OBJETO_OS"), "1") << "the object was updated, not copied";
    EXPECT_EQ(Texto("select CLIENTE from OBJETO_OS"), "202");
    EXPECT_EQ(Texto("select OBJETO_ID || ' ' || PROPRIETARIO from ORDSERV where NUMERO = " + Num(segunda)),
              id + " JOSE");
}

// Covers the three outcomes of GravarObjetosOS for blank data: the row kept without an object, the
// row removed with its object, and the row of a plain sale dropped.
TEST_F(OrdemServico, AnEmptyOrderStoresNoObjectAndASaleNoRow) {
    const int os = NovaOS(201);
    EXPECT_EQ(Texto("select count(*) from OBJETO_OS"), "0");
    // The coalesce to -1 tells a null link from a missing row, which would give an empty text
    // instead.
    EXPECT_EQ(Texto("select coalesce(OBJETO_ID, -1) from ORDSERV where NUMERO = " + Num(os)), "-1")
        << "the row keeps its opening date without an object";
    // The opening date and the quick bay are what would keep the row. With both cleared, and no
    // closing date, nothing is left to store.
    const int os2 = NovaOS(201, [&] {
        EXPECT_EQ(OS("BOX_RAPIDO").AsInteger(), 1) << "vendas.validar_box_rapido 0: the quick bay";
        OS("DATA_ABERTURA").Clear();
        OS("BOX_RAPIDO").SetAsInteger(0);
    });
    EXPECT_EQ(Texto("select count(*) from ORDSERV where NUMERO = " + Num(os2)), "0")
        << "nothing at all in the service order: no row";

    // A sale without equipment takes the branch that discards whatever was prepared for a service
    // order.
    NovaVenda(201, 1);
    NovoItem("P1", 1);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from ORDSERV where NUMERO = " + Cab("NUMERO").AsString()), "0");
    EXPECT_EQ(Texto("select count(*) from OBJETO_OS"), "0");
}

// Billed "today", the sale and the order's closing take the shop's day,
// not the station's clock's: the shop at 23:45 of the day before the
// station's (a station some minutes fast at a month's last 23:45).
TEST_F(OrdemServico, AServiceOrderBilledTakesState4AndTodaysClosing) {
    // The connection's clock as the program set it, given back after.
    const std::string antes = Texto("select coalesce(rdb$get_context('USER_SESSION', 'RELOGIO_LOJA'), '0') from RDB$DATABASE");
    // Restores the clock in a destructor so that it also happens when a failed ASSERT leaves the
    // test early; otherwise later tests would run on the shifted clock.
    struct Volta {
        db::TIBDatabase& bd;
        std::function<void(db::TIBTransaction&)> gancho;
        double segundos;
        ~Volta() {
            // The saved offset is in seconds and dates count in days, hence the division: 43200
            // seconds is 0.5 day. The hook is put back after the clock is set, so the one saved at
            // the start is the one that remains.
            AcertarRelogioLoja(bd, DataHoraServidor(&bd) + segundos / 86400.0);
            bd.AfterStartTransaction = gancho;
        }
    } volta{*bd, bd->AfterStartTransaction, std::stod(antes)};
    const rtl::TDateTime hoje = rtl::Date();
    // Fifteen minutes are 15/1440 of a day, so midnight of today less that is 23:45 of yesterday.
    AcertarRelogioLoja(*bd, hoje - 15.0 / (24 * 60));
    const rtl::TDateTime dia = DiaLoja(bd);
    // If both clocks gave the same day, the checks below could not tell which one was used, so the
    // test stops here.
    ASSERT_EQ(dia, hoje - 1) << "the shop's day is the one before the station's";
    const int os = NovaOS(201);
    // The state is changed directly in the database, so the order is located again to load it
    // before it is edited.
    teste::Executar(*bd, {"update ORDSERV set SITUACAO = 1 where NUMERO = " + Num(os)});
    ASSERT_TRUE(dm->Localizar("NUMERO", Num(os)));
    dm->Alterar();
    // The answer is queued before the type changes, since the question comes up during the
    // operation. "Yes" moves the sale to the shop's day.
    VendasTeste::dialogs->ExpectMessage("Deseja alterar a data da venda para a data atual?", ui::mrYes);
    Cab("TIPO").SetAsString("V");
    ASSERT_TRUE(dm->Gravar());
    // The sale's date is read as a plain field and comes in the local format, while the next check
    // joins a date to text and gets it year first.
    EXPECT_EQ(Texto("select DATA from VENDAS where NUMERO = " + Num(os)), rtl::FormatDateTime("dd/mm/yyyy", dia));
    EXPECT_EQ(Texto("select SITUACAO || ' ' || DATA_ENCERRAMENTO from ORDSERV where NUMERO = " + Num(os)),
              "4 " + rtl::FormatDateTime("yyyy-mm-dd", dia));
    EXPECT_FALSE(Texto("select HORA_ENCERRAMENTO from ORDSERV where NUMERO = " + Num(os)).empty());

    // Back to a service order: active again; billed once more, the closing
    // date already set stays.
    teste::Executar(*bd, {"update ORDSERV set DATA_ENCERRAMENTO = '2026-01-05' where NUMERO = " + Num(os)});
    // Loading the order again makes "V" the type it was loaded with, which AtualizarSituacaoOS
    // compares with the new "S" to reactivate it.
    ASSERT_TRUE(dm->Localizar("NUMERO", Num(os)));
    dm->Alterar();
    Cab("TIPO").SetAsString("S");
    Cab("PRAZO").SetAsInteger(1);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select SITUACAO from ORDSERV where NUMERO = " + Num(os)), "1");
    dm->Alterar();
    // "No" keeps the sale's date. The closing must still be the one written directly above, not
    // today's.
    VendasTeste::dialogs->ExpectMessage("Deseja alterar a data da venda para a data atual?", ui::mrNo);
    Cab("TIPO").SetAsString("V");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select SITUACAO || ' ' || DATA_ENCERRAMENTO from ORDSERV where NUMERO = " + Num(os)),
              "4 2026-01-05");
}

// Walks the count up to the limit: two open orders pass, three ask for authorisation, and a
// supervisor without the right is refused before one with it is accepted.
TEST_F(OrdemServico, TheOpenOrderLimitAsksForAFourthAndCountsOnlyOpenOnes) {
    teste::Executar(*bd, {"insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                          "('parametros.qtd_maxima_os_aberta_funcionario', 0, '3')"});
    // With a limit of 3 the third order sees only two others open, so all three are stored without
    // a warning.
    const int a = NovaOS(201), b = NovaOS(201), c = NovaOS(201);
    (void)a;
    (void)b;
    // State 3 is outside the states counted as open, so this order frees a place.
    teste::Executar(*bd, {"update ORDSERV set SITUACAO = 3 where NUMERO = " + Num(c)});
    // A master user would pass with the warning alone; an ordinary one is needed to reach the
    // authorisation.
    UsuarioComum();
    // Two open and one closed: a fourth opens without a word.
    const int d = NovaOS(201);
    EXPECT_GT(d, 0);

    // Three open now: the warning, then the supervisor.
    NovaVenda(201, 1);
    VendasTeste::dialogs->ExpectMessage(
        "Quantidade máxima de ordens de serviço abertas para o funcionário atingida", ui::mrOk, ui::mtWarning);
    Autoriza(SemDireitos());
    // The check runs as soon as the type is assigned, and its exception rejects the value, leaving
    // the field at "V".
    EXPECT_THROW(Cab("TIPO").SetAsString("S"), rtl::Exception);
    EXPECT_EQ(Cab("TIPO").AsString(), "V") << "refused: still a sale";
    TUsuario liberador = SemDireitos();
    liberador.LiberarOS = true;
    VendasTeste::dialogs->ExpectMessage("Quantidade máxima", ui::mrOk, ui::mtWarning);
    Autoriza(liberador);
    Cab("TIPO").SetAsString("S");
    Cab("PRAZO").SetAsInteger(1);
    // One request was refused and one accepted; the index 1 below is the accepted one.
    ASSERT_EQ(Pedidos.size(), 2u);
    EXPECT_EQ(Pedidos[1].Texto, "Quantidade máxima de ordens de serviço abertas para o funcionário atingida");
    NovoItem("SERV", 1);
    // The authorisation marked the order as opened with type "S", which makes ValidarAberturaOS
    // return before counting.
    ASSERT_TRUE(dm->Gravar()) << "authorised once, the save does not ask again";
    const int e = Cab("NUMERO").AsInteger();

    // Editing an order that already was a service order is not counted again.
    ASSERT_TRUE(dm->Localizar("NUMERO", Num(e)));
    // There are now four open orders, this one included, so a new count for the same employee
    // would exceed the limit. Loaded as "S", the order may change its employee and be saved
    // without a dialog.
    dm->Alterar();
    Cab("FUNCIONARIO").SetAsInteger(101);
    ASSERT_TRUE(dm->Gravar());
}

// The client's refusal is checked on two paths: changing the type with the client already set, and
// changing the client with the type already "S".
TEST_F(OrdemServico, AClientRefusedServiceOrdersIsWarnedEvenForAMaster) {
    teste::Executar(*bd, {"update CLIENTES set PERMITIR_OS = 0 where CODIGO = 202"});
    NovaVenda(202, 1);
    VendasTeste::dialogs->ExpectMessage("Cliente não autorizado para abertura de ordem de serviço", ui::mrOk,
                                        ui::mtWarning);
    Cab("TIPO").SetAsString("S");
    EXPECT_EQ(Cab("TIPO").AsString(), "S") << "a master user only sees the warning";
    // Discards the order, so the second half starts from a new one under an ordinary user.
    dm->Desistir(false);

    UsuarioComum();
    NovaVenda(201, 1, "S");
    VendasTeste::dialogs->ExpectMessage("Cliente não autorizado", ui::mrOk, ui::mtWarning);
    Autoriza(SemDireitos());
    // Assigning the client runs the same validation as assigning the type. The authoriser lacks
    // the right, so the exception leaves the previous client in place.
    EXPECT_THROW(Cab("CLIENTE").SetAsInteger(202), rtl::Exception);
    EXPECT_EQ(Cab("CLIENTE").AsInteger(), 201);
}

}  // namespace

namespace {

// The sale window from the main menu on a service order: the object group
// shows above the seller's row, its fields wait for a description, and the
// "Ordem de serviço" tab shows the row.
TEST_F(OrdemServico, TheSaleWindowInKindS) {
    auto* menu = teste::NovoMenuPrincipal([this] { teste::TelaNoModulo<TFormVendas>("SadasVendas1", dm); });
    menu->Item("SadasVendas1")->Click();
    auto* f = ui::Screen().FindForm<TFormVendas>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    EXPECT_FALSE(f->gbObjetoOS->Visible()) << "a sale has no object";
    // The position is taken while the object group is hidden, so the difference after the type
    // changes must be exactly the height of the group.
    const int topoVendedor = f->edVendedor->Top();
    f->cbTipo->UserSelect(2);
    ASSERT_EQ(Cab("TIPO").AsString(), "S");
    EXPECT_TRUE(f->gbObjetoOS->Visible());
    EXPECT_EQ(f->edVendedor->Top(), topoVendedor + TFormVendas::AlturaObjetoOS);
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    // Checked for null first because the pointer found by name is used just below.
    EXPECT_FALSE(f->FindComponent("edMarcaObjeto") == nullptr);
    auto* marca = dynamic_cast<ui::TControl*>(f->FindComponent("edMarcaObjeto"));
    EXPECT_FALSE(marca->Enabled()) << "no description yet";
    // Typing alone enables the other object fields. Only UpdateRecord, on the line after the
    // check, passes the text from the control to the dataset.
    ui::TypeText(f->edObjetoOS, "BETONEIRA 400L");
    EXPECT_TRUE(marca->Enabled());
    f->edObjetoOS->UpdateRecord();
    EXPECT_EQ(dm->dstObjetoOS.FieldByName("DESCRICAO")->AsString(), "BETONEIRA 400L");
    f->tsItens->SetActivePageIndex(6);
    EXPECT_EQ(f->tsItens->ActivePageIndex(), 6);
    // The text for state 0, the one a new service order starts with.
    EXPECT_EQ(f->cbSituacaoOS->Text(), "Pendente");
    f->tsItens->SetActivePageIndex(0);
    NovoItem("SERV", 1);
    f->BtGravar->Click();
    EXPECT_FALSE(dm->CabecalhoEmEdicao());
    // The inner join gives a text only if the row was stored with a link to its object. The client
    // 201 comes from the order's header, since nobody typed it into the object.
    EXPECT_EQ(Texto("select OB.DESCRICAO || '/' || OB.CLIENTE from ORDSERV OS join OBJETO_OS OB on OB.ID = OS.OBJETO_ID "
                    "where OS.NUMERO = " + Cab("NUMERO").AsString()),
              "BETONEIRA 400L/201");
    ui::Free(f);
    LimparRegistrosMenu();
}

// A periodic service in a service order: its item shows the next execution
// (the sale's date plus the periodicity), the save writes the schedule row
// with the order's object and client, the reload joins its date back, and a
// date cleared takes the row away.
TEST_F(OrdemServico, APeriodicServiceIsScheduledOnSave) {
    // The periodicity of 30 days gives the date expected below. The schedule table is emptied so
    // that the final count refers to this order alone.
    teste::Executar(*bd, {"update PRODUTOS set SERVICO_PERIODICO = 1, SERVICO_PERIODICIDADE = 30 where CODIGO = 'SERV'",
                          "delete from AGENDA_SERVICOS"});
    auto* menu = teste::NovoMenuPrincipal([this] { teste::TelaNoModulo<TFormVendas>("SadasVendas1", dm); });
    menu->Item("SadasVendas1")->Click();
    auto* f = ui::Screen().FindForm<TFormVendas>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    f->cbTipo->UserSelect(2);
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    ui::TypeText(f->edObjetoOS, "ROCADEIRA");
    f->edObjetoOS->UpdateRecord();
    NovoItem("SERV", 1);
    // The hour is removed before the days are added: an order of 10 March at 14:00 gives 9 April
    // at midnight.
    const rtl::TDateTime proxima = rtl::IncDay(rtl::DateOf(Cab("DATA").AsDateTime()), 30);
    EXPECT_EQ(Item("DATA_AGENDAMENTO").AsDateTime(), proxima);
    // The column is looked up by field name, as its position in the grid may vary. If it does not
    // exist the flag stays false and the check fails.
    bool coluna = false;
    for (int i = 0; i < f->GrdDetalhe->Columns().Count(); ++i)
        if (f->GrdDetalhe->Columns()[i]->FieldName() == "DATA_AGENDAMENTO") coluna = f->GrdDetalhe->Columns()[i]->Visible();
    EXPECT_TRUE(coluna) << "the next-execution column of a service order";
    f->BtGravar->Click();
    ASSERT_FALSE(dm->CabecalhoEmEdicao());
    const std::string numero = Cab("NUMERO").AsString();
    // One text checks the whole chain from item to schedule to object, because a missing link in
    // the inner joins would leave it empty. The trim removes the padding of a fixed-length code.
    EXPECT_EQ(Texto("select AG.SITUACAO || '/' || AG.CLIENTE || '/' || trim(AG.SERVICO) || '/' || AG.DATA || '/' || "
                    "OB.DESCRICAO from ITVENDA IT join AGENDA_SERVICOS AG on AG.ID = IT.AGENDA_SERVICOS_ID join "
                    "OBJETO_OS OB on OB.ID = AG.OBJETO_ID where IT.NUMERO = " + numero),
              "0/201/SERV/" + rtl::FormatDateTime("yyyy-mm-dd", proxima) + "/ROCADEIRA");
    // Loading the order again shows that the item's date comes back from the database and is not
    // just what the edit left in memory.
    dm->Localizar("NUMERO", numero);
    dm->TabelaDetalhe.First();
    EXPECT_EQ(Item("DATA_AGENDAMENTO").AsDateTime(), proxima) << "joined from the schedule";

    f->BtAlterar->Click();
    dm->TabelaDetalhe.Edit();
    // Clearing the date on the item is the only step needed. The save has to remove the schedule
    // row and also the item's reference to it, which the two checks confirm separately.
    Item("DATA_AGENDAMENTO").Clear();
    dm->TabelaDetalhe.Post();
    f->BtGravar->Click();
    EXPECT_EQ(Texto("select count(*) from AGENDA_SERVICOS"), "0");
    EXPECT_EQ(Texto("select coalesce(AGENDA_SERVICOS_ID, 0) from ITVENDA where NUMERO = " + numero), "0");
    ui::Free(f);
    LimparRegistrosMenu();
    // The product is shared with other tests, and the fixture's setup does not reset this flag.
    teste::Executar(*bd, {"update PRODUTOS set SERVICO_PERIODICO = 0 where CODIGO = 'SERV'"});
}

}  // namespace
