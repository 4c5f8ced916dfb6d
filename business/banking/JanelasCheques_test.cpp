/*
 * Drives the cheque settlement, batch and forecast windows as a user would, and is compiled only
 * when QUARV_TESTE_QT is defined. The fixture points the program's global user and main database
 * at the test's own, then puts the user back and clears the database hook. A dialog is announced
 * to dialogs before the click that raises it, because the click does not return until the dialog
 * is answered. Results are checked both on the controls and by SQL on the stored cheques.
 */
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include "business/banking/BancoTeste.h"
#include "business/banking/QuitacaoChequesDados.h"
#include "business/banking/ServicosBanco.h"
#include "business/banking/UnitLotesCheques.h"
#include "business/banking/UnitQtCheques.h"
#include "business/banking/UnitSEPrevPagamentos.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoData.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/testing/DatasDigitadas.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtUiTest.h"
#include "platform/ui/testing/Digitar.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

// Each test starts from the same two open cheques, a fresh menu and a user of its own.
class JanelasCheques : public ui::qt::QtUiTest {
protected:
    void SetUp() override {
        ui::qt::QtUiTest::SetUp();
        bd = &teste::BaseBanco();
        // Usuario is global, so its value is kept before being overwritten and restored in
        // TearDown.
        antes = Usuario;
        Usuario.Codigo = 77;
        Usuario.Master = 1;
        RegistrarBancoPrincipal([this] { return bd; });
        // Lists and links to cheques are emptied before CHEQUES itself. The issuer is updated or
        // inserted, so a row left by an earlier test does no harm. The cheques of 100 and 50 give
        // the total of 150,00 checked later.
        Executar(*bd, {"delete from QTCHEQUES", "delete from ITENSLOTECHQ", "delete from LOTESCHEQUES",
                       "delete from CHEQUE_PAGAMENTO", "delete from CHEQUES",
                       "update or insert into EMITENTES (CPFCNPJ, NOMERAZAO) values ('111.444.777-35', 'JOSE DA SILVA') "
                       "matching (CPFCNPJ)",
                       "insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) "
                       "values (1, 'R', 301, '2026-01-02', '2026-01-10', 100, 0)",
                       "insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) "
                       "values (2, 'R', 302, '2026-01-02', '2026-01-12', 50, 0)"});
        menu = teste::NovoMenuPrincipal([this] {
            RegistrarBanco();
            // The register's module on the test's database.
            RegistrarTela("LotesdeCheques1",
                          TTela{&typeid(TFormLotesCheques), [this](ui::TComponent* dono) -> ui::TCustomForm* {
                                    auto* modulo = ui::New<TDMLotesCheque>(nullptr, bd);
                                    return ui::New<TFormLotesCheques>(dono, modulo, true);
                                }, {}});
        });
        // Creating the folder again is no error, so every test can do it.
        pasta = OutputDir() + "/banco";
        std::filesystem::create_directories(pasta);
    }
    void TearDown() override {
        // Pending events run while the database hook is still registered; the hook is then cleared
        // because its lambda holds this fixture.
        ui::Application().ProcessMessages();
        RegistrarBancoPrincipal({});
        Usuario = antes;
        ui::qt::QtUiTest::TearDown();
    }
    // Lets pending events finish so the layout has settled, fails on any layout fault not already
    // known, then saves the picture under nome.
    void Fotografar(ui::TCustomForm& f, const std::string& nome) {
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{}) << nome;
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, pasta + "/" + nome + ".png"));
    }
    db::TIBDatabase* bd = nullptr;
    TMenuPrincipal* menu = nullptr;
    std::string pasta;
    TUsuario antes;
};

// Cheques' "Quitação...": adding everything asks first; the total follows
// the interest typed; settling empties the list; closing with a list asks.
TEST_F(JanelasCheques, TheChequeSettlement) {
    menu->Item("Quitao3")->Click();
    auto* f = ui::Screen().FindForm<TFormQtCheques>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Quitação de cheques");
    EXPECT_EQ(f->edDataQuitacao->Data(), rtl::Date());
    // Answering No must leave the list empty; the same click answered Yes then adds both cheques.
    dialogs->ExpectMessage("Você está prestes a adicionar TODOS os cheques! Confirma?", ui::mrNo, ui::mtConfirmation);
    f->BtAdicionar->Click();
    EXPECT_TRUE(f->Modulo().Vazia());
    dialogs->ExpectMessage("TODOS os cheques", ui::mrYes, ui::mtConfirmation);
    f->BtAdicionar->Click();
    EXPECT_EQ(f->edTotal->Text(), "150,00");
    db::TDataSet& q = f->Modulo().QyQtCheques;
    ASSERT_TRUE(q.Locate("NUMLANCTO", 1));
    // Interest adds and discount subtracts: 150,00 + 1,50 - 0,25 = 151,25. The total must follow
    // on Post, with no button pressed.
    q.Edit();
    q.FieldByName("JUROS")->SetAsCurrency(teste::Reais("1,50"));
    q.FieldByName("DESCONTO")->SetAsCurrency(teste::Reais("0,25"));
    q.Post();
    EXPECT_EQ(f->edTotal->Text(), "151,25");
    Fotografar(*f, "FormQtCheques");
    f->edTelefone->SetText("(11) 5555-0000");
    f->BtQuitar->Click();
    // Both cheques are joined into one text, each as situation:telephone, so one comparison shows
    // that both were settled with the phone typed.
    EXPECT_EQ(teste::Valor(*bd, "select list(SITUACAO || ':' || TELEFONE, ' ') from (select SITUACAO, TELEFONE from "
                                "CHEQUES order by NUMLANCTO)"),
              "1:(11) 5555-0000 1:(11) 5555-0000");
    EXPECT_TRUE(f->Modulo().Vazia());
    EXPECT_EQ(f->edTotal->Text(), "0,00");
    // Closing with a list asks; No keeps the window.
    Executar(*bd, {"update CHEQUES set SITUACAO = 0"});
    // With a number typed, only that cheque is added and no question about all cheques is
    // expected. Both were set back to open just above, as the settlement had closed them.
    f->edCheque->SetText("302");
    f->BtAdicionar->Click();
    dialogs->ExpectMessage("A quitação atual será cancelada.\r\nConfirma?", ui::mrNo, ui::mtConfirmation);
    f->Close();
    EXPECT_NE(ui::Screen().FindForm<TFormQtCheques>(), nullptr);
    dialogs->ExpectMessage("A quitação atual será cancelada.", ui::mrYes, ui::mtConfirmation);
    f->Close();
    ui::Application().ProcessMessages();
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from QTCHEQUES"), "0") << "closing empties the station's list";
    // An announced dialog that never appeared would still be pending here.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// The settlement's date typed key by key or pasted is the day it names, and
// so is the cheque's situation date as stored (a day and month without
// zeros went into the cheque shifted); a date that is none is refused naming
// the field ("não pode ser nula" was said of it), nothing settled.
TEST_F(JanelasCheques, TheSettlementsDateTypedOrPastedIsTheDayItNames) {
    menu->Item("Quitao3")->Click();
    auto* f = ui::Screen().FindForm<TFormQtCheques>();
    ASSERT_NE(f, nullptr);
    // Reopens cheque 1 and adds it again, since every accepted date settles it. An ASSERT inside a
    // lambda leaves only the lambda, not the test.
    auto adicionar = [&] {
        Executar(*bd, {"update CHEQUES set SITUACAO = 0, DATA_SITUACAO = null where NUMLANCTO = 1"});
        f->edCheque->SetText("301");
        f->BtAdicionar->Click();
        ASSERT_FALSE(f->Modulo().Vazia());
    };
    // Every sample date is tried typed and then pasted; the trace names the sample and the way it
    // was entered if a check fails.
    for (const bool colado : {false, true})
        for (const rtl::teste::TDataExemplar& c : rtl::teste::DatasExemplares()) {
            SCOPED_TRACE(std::string(c.Texto) + (colado ? " colado" : " digitado"));
            adicionar();
            ui::teste::Digitar(f->edDataQuitacao, c.Texto, colado);
            f->BtQuitar->Click();
            // The stored date reads as year-month-day after the situation, so 10 January 2026
            // would give "1 2026-01-10".
            EXPECT_EQ(teste::Valor(*bd, "select SITUACAO || ' ' || DATA_SITUACAO from CHEQUES where NUMLANCTO = 1"),
                      "1 " + rtl::FormatDateTime("yyyy-mm-dd", rtl::EncodeDate(c.Ano, c.Mes, c.Dia)));
        }
    for (const char* recusada : rtl::teste::DatasRecusadas) {
        SCOPED_TRACE(recusada);
        adicionar();
        ui::teste::Digitar(f->edDataQuitacao, recusada, false);
        dialogs->ExpectMessage("Data de quitação inválida", ui::mrOk, ui::mtError);
        f->BtQuitar->Click();
        // In SQL, joining a null gives null, so the missing date is turned into "-"; "0 -" means
        // still open and undated.
        EXPECT_EQ(teste::Valor(*bd, "select SITUACAO || ' ' || coalesce(DATA_SITUACAO, '-') from CHEQUES where "
                                    "NUMLANCTO = 1"),
                  "0 -");
    }
    // The last refused date left its cheque in the list, so closing asks and must be answered Yes.
    dialogs->ExpectMessage("A quitação atual será cancelada.", ui::mrYes, ui::mtConfirmation);
    f->Close();
    ui::Application().ProcessMessages();
}

// "Lotes de cheques..." (register and selection) from the menu, and the
// forecast through the screen registry.
TEST_F(JanelasCheques, BatchesAndForecast) {
    menu->Item("LotesdeCheques1")->Click();
    auto* f = ui::Screen().FindForm<TFormLotesCheques>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Lotes de Cheques");
    // Cheques can be added only once a batch has been started with BtNovo.
    EXPECT_FALSE(f->btnAdicionarCheques->Enabled());
    f->BtNovo->Click();
    EXPECT_TRUE(f->btnAdicionarCheques->Enabled());
    // The callback runs inside the click further down, while the filter window is open, so it has
    // to be set first.
    dialogs->ExpectModal("FormFiltraCheques", [&](ui::TCustomForm& form) {
        auto& d = dynamic_cast<TFormFiltraCheques&>(form);
        // The issuer's number formatted, with its name from the register.
        d.edEmitente->SetText("11144477735");
        // Setting the text from code does not move the focus, so the exit handler is called by
        // hand.
        d.edEmitenteExit();
        EXPECT_EQ(d.edEmitente->Text(), "111.444.777-35");
        EXPECT_EQ(d.lbNomeEmitente->Caption(), "JOSE DA SILVA");
        Fotografar(d, "FormFiltraCheques");
        // The issuer is cleared before OK because the fixture's cheques have none; with the filter
        // blank both are found, hence the two rows expected below.
        d.edEmitente->SetText("");
        d.edEmitenteExit();
        d.BtOKClick();
    });
    f->btnAdicionarCheques->Click();
    EXPECT_EQ(f->DMLotes()->TabelaDetalhe.RecordCount(), 2);
    Fotografar(*f, "FormLotesCheques");
    // The batch is abandoned before closing, and no dialog is expected from the close.
    f->DMLotes()->Desistir();
    f->Close();

    menu->Item("LotesdeCheques2")->Click();
    auto* s = ui::Screen().FindForm<TFormSELotesCheques1>();
    ASSERT_NE(s, nullptr);
    Fotografar(*s, "FormSELotesCheques1");
    s->Close();

    // The forecast is created through the registry instead of a menu click. It has no owner, so
    // the test frees it itself.
    const TTela* tela = TelaDoItem("TFormSEPrevPagamentos");
    ASSERT_NE(tela, nullptr);
    ui::TCustomForm* p = tela->Criar(nullptr);
    p->Show();
    EXPECT_EQ(p->Caption(), "Previsão de Pagamentos - Seleção");
    Fotografar(*p, "FormSEPrevPagamentos");
    ui::Free(p);
}

}  // namespace
#endif
