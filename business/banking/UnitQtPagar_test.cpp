/*
 * Drives the payables settlement window as a user would: opened from the menu, filled by filters,
 * then settled, with the stored rows read back by SQL. The fixture prepares three open payables of
 * one creditor, and the tests work on the window's controls, its data module and the database
 * together. Dialogs are answered from a queue, so an expectation has to be queued before the click
 * or key that raises it. Some change and click handlers are called by hand right after a control
 * is set from code. The whole suite is compiled when QUARV_TESTE_QT is defined.
 */
#ifdef QUARV_TESTE_QT
#include "business/banking/UnitQtPagar.h"

#include <gtest/gtest.h>

#include <optional>

#include "business/banking/BancoTeste.h"
#include "business/banking/DesdobramentoPagamentos.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroDataIniFin.h"
#include "business/purchases/filtroCompra.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/testing/DatasDigitadas.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtUiTest.h"
#include "platform/ui/testing/Digitar.h"
#include "registers/GruposDados.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

// Holds the state the tests share: the database, a clock session tied to it, the open window and
// the user who was logged in before.
class QtPagarJanela : public ui::qt::QtUiTest {
protected:
    // The order counts: the clock session, the user and the main database are in place before the
    // menu item is clicked, because the window is built on them and shows the shop's date from the
    // start.
    void SetUp() override {
        ui::qt::QtUiTest::SetUp();
        bd = &teste::BaseBanco();
        relogio.emplace(*bd);
        antes = Usuario;
        Usuario.Codigo = 77;
        Usuario.Master = 1;
        RegistrarBancoPrincipal([this] { return bd; });
        // The tables are emptied because the tests count without filtering: a leftover cheque, for
        // instance, would appear in the list expected to read "120 121 122 123".
        Executar(*bd, {"delete from CHEQUE_PAGAMENTO", "delete from CHEQUES", "delete from MOVCONTAS",
                       "delete from PAGAMENTOS", "delete from PAGAR", "delete from FICHA_PESSOA where PESSOA = 502",
                       "update or insert into CLIENTES (CODIGO, LIMITE) values (502, 0) matching (CODIGO)"});
        // Gives payables 9101, 9102 and 9103, of 10 each, due on 1, 5 and 20 April 2026. The comma
        // before ++id keeps the insert and the increment in one statement, so the loop needs no
        // braces.
        int id = 9101;
        for (const char* venc : {"2026-04-01", "2026-04-05", "2026-04-20"})
            Executar(*bd, {rtl::Format("insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, "
                                       "VALOR, FORNECEDOR, NOME_CREDOR, QUITADO) values (%d, 'D%d', '2026-03-01', "
                                       "'2026-03-01', '%s', 10, 502, 'FORNECEDOR DOIS', 'N')",
                                       {id, id, std::string(venc)})}),
                ++id;
        auto* menu = teste::NovoMenuPrincipal(RegistrarQuitacaoPagar);
        menu->Item("Quitao1")->Click();
        f = ui::Screen().FindForm<TFormQtPagar>();
    }
    // The window is closed and its pending messages handled while the database and the test user
    // are still registered; the global user is put back afterwards, so that the next suite doesn't
    // inherit code 77.
    void TearDown() override {
        if (f) f->Close();
        ui::Application().ProcessMessages();
        RegistrarBancoPrincipal({});
        Usuario = antes;
        relogio.reset();
        ui::qt::QtUiTest::TearDown();
    }
    db::TIBDatabase* bd = nullptr;
    std::optional<teste::TSessaoNoRelogioDaLoja> relogio;
    TFormQtPagar* f = nullptr;
    TUsuario antes;
};

// "Contas a pagar" > "Quitação...": adding everything asks first (No adds
// nothing); the cash desk issues no cheques; overdue rows are red.
TEST_F(QtPagarJanela, FromTheMenu) {
    // An ASSERT rather than an EXPECT: if the menu opened no window, the test has to stop before
    // it follows a null pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Quitação de contas a pagar");
    EXPECT_EQ(f->FrameConta->CodigoConta, ContaCaixa);
    EXPECT_FALSE(f->chkEmitirCheques->Enabled());
    EXPECT_EQ(f->FrameFormaPagto->GetCodigo(), 1);
    EXPECT_TRUE(f->chkCooperado->Checked());
    EXPECT_EQ(f->edDataQuitacao->Data(), teste::DiaDaLojaDoTeste()) << "the shop's today";

    // The failure line is reached when the click returns normally, so a limit accepted by mistake
    // fails the test as surely as a wrong message does.
    f->edLimite->SetText("-1");
    try {
        f->BtAdicionar->Click();
        ADD_FAILURE() << "a negative limit";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Limite não pode ser inferior a 0");
    }
    f->edLimite->SetText("");
    // With neither filter nor limit, the window asks before it adds. The first answer is No and
    // the selection must stay empty; the second is Yes and brings the three rows of 10, hence the
    // total "30,00".
    dialogs->ExpectMessage("Você está prestes a adicionar TODAS as contas a pagar! Confirma?", ui::mrNo,
                           ui::mtConfirmation);
    f->BtAdicionar->Click();
    EXPECT_TRUE(f->Modulo().SelecaoVazia());
    dialogs->ExpectMessage("TODAS as contas a pagar", ui::mrYes, ui::mtConfirmation);
    f->BtAdicionar->Click();
    EXPECT_EQ(f->Modulo().cdsSelecao.RecordCount(), 3);
    EXPECT_EQ(f->edTotalQuitacao->Text(), "30,00");

    // 10/04: the first two are overdue, the third not; moving the date
    // recolours at once.
    f->edDataQuitacao->SetData(EncodeDate(2026, 4, 10));
    f->edDataQuitacaoChange();
    db::TDataSet& s = f->Modulo().cdsSelecao;
    // CorLinha judges the current row, so Locate has to come first. Row 9103, due on 20/04, is
    // green for a settlement on 10/04 and turns red on 25/04 without moving to another row.
    ASSERT_TRUE(s.Locate("ID", 9101));
    EXPECT_EQ(f->CorLinha(), ui::clRed);
    ASSERT_TRUE(s.Locate("ID", 9103));
    EXPECT_EQ(f->CorLinha(), ui::clGreen);
    f->edDataQuitacao->SetData(EncodeDate(2026, 4, 25));
    f->edDataQuitacaoChange();
    EXPECT_EQ(f->CorLinha(), ui::clRed);

    // A bank account issues cheques; back on the cash desk the box clears.
    f->FrameConta->SetConta(teste::kContaBB);
    EXPECT_TRUE(f->chkEmitirCheques->Enabled());
    f->chkEmitirCheques->SetChecked(true);
    f->chkEmitirChequesClick();
    EXPECT_TRUE(f->rgEmitirCheques->Enabled());
    f->FrameConta->SetConta(ContaCaixa);
    EXPECT_FALSE(f->chkEmitirCheques->Enabled());
    EXPECT_FALSE(f->chkEmitirCheques->Checked());
    // The second tab is brought to the front and the messages are processed before the layout is
    // checked, so that the page is laid out when it is measured and photographed.
    f->pcPagamentos->SetActivePage(f->tsTotalCredor);
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    const std::string pasta = OutputDir() + "/banco";
    std::filesystem::create_directories(pasta);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, pasta + "/FormQtPagar.png"));
}

// A settlement's date typed key by key or pasted is the day it names, and
// so are the payment and its movement as stored ("2/10/27" became
// 21/02/2007, "29/2/2028" was refused); a date that is none is refused
// naming the field, and nothing is paid.
TEST_F(QtPagarJanela, ASettlementDateTypedOrPastedIsTheDayItNames) {
    ASSERT_NE(f, nullptr);
    // Receipts are turned off because settling with them on asks a question, and no answer is
    // queued in these loops.
    f->chkImprimirRecibos->SetChecked(false);
    int id = 9200;
    auto adicionar = [&] {
        // The values stand in a braced list, which C++ evaluates from left to right: ++id runs
        // first and both places receive the new number, 9201 and D9201 on the first call.
        Executar(*bd, {rtl::Format("insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, "
                                   "VALOR, FORNECEDOR, NOME_CREDOR, QUITADO) values (%d, 'D%d', '2026-03-01', "
                                   "'2026-03-01', '2029-06-01', 10, 502, 'FORNECEDOR DOIS', 'N')",
                                   {++id, id})});
        f->FrameCredor->SetCodigo(502);
        f->BtAdicionar->Click();
    };
    // Each sample date goes through the whole path twice, first typed and then pasted, with a
    // fresh payable each time so that the row read back belongs to that round.
    for (const bool colado : {false, true})
        for (const rtl::teste::TDataExemplar& c : rtl::teste::DatasExemplares()) {
            SCOPED_TRACE(std::string(c.Texto) + (colado ? " colado" : " digitado"));
            ui::teste::Digitar(f->edDataQuitacao, c.Texto, colado);
            f->edDataQuitacaoChange();
            adicionar();
            f->BtQuitar->Click();
            // The expected day is built from the sample's year, month and day, not from its text,
            // so a misreading of the text can't hide in the expectation. The payment is found by
            // the payable's own id.
            const std::string dia = rtl::FormatDateTime("dd/mm/yyyy", EncodeDate(c.Ano, c.Mes, c.Dia));
            EXPECT_EQ(teste::Valor(*bd, "select DATAPAGTO from PAGAMENTOS where ID = " + std::to_string(id)), dia);
            EXPECT_EQ(teste::Valor(*bd, "select DATA from MOVCONTAS where PAGAR_ID = " + std::to_string(id)), dia);
        }
    for (const char* recusada : rtl::teste::DatasRecusadas) {
        SCOPED_TRACE(recusada);
        ui::teste::Digitar(f->edDataQuitacao, recusada, false);
        f->edDataQuitacaoChange();
        adicionar();
        try {
            f->BtQuitar->Click();
            ADD_FAILURE() << "paid on " << recusada;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Data de quitação inválida");
        }
        EXPECT_EQ(teste::Valor(*bd, "select count(*) from PAGAMENTOS where ID = " + std::to_string(id)), "0");
        // A refused settlement leaves its rows selected, so they are cleared before the next
        // round. The payables refused earlier are still open and may be added again, which is why
        // the count above looks at the newest id.
        f->Modulo().cdsSelecao.EmptyDataSet();
    }
}

// The split window from the amount's column (F4), a payment larger than
// what remains refused; a settlement by cheques 120 to 122 prints them and
// offers the receipts.
TEST_F(QtPagarJanela, SplitChequesAndReceipts) {
    ASSERT_NE(f, nullptr);
    f->edDataQuitacao->SetData(EncodeDate(2026, 4, 10));
    f->edDataQuitacaoChange();
    f->FrameCredor->SetCodigo(502);
    f->BtAdicionar->Click();
    ASSERT_EQ(f->Modulo().cdsSelecao.RecordCount(), 3);
    db::TDataSet& s = f->Modulo().cdsSelecao;
    // F4 acts on the current row and on the selected column, so both are set first: payable 9101
    // and VALOR_PAGO.
    ASSERT_TRUE(s.Locate("ID", 9101));
    f->GrdQuitacao->SetSelectedField(s.FieldByName("VALOR_PAGO"));
    // The callback runs while the split window is open. The payment of 10,00 is changed to 4,00,
    // which leaves 6,00; 6,01 is refused for one cent too many, and 6,00 completes the payable as
    // a second payment.
    dialogs->ExpectModal("FormDesdobramentoPagamentos", [&](ui::TCustomForm& form) {
        auto& d = dynamic_cast<TFormDesdobramentoPagamentos&>(form);
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(d), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(d, OutputDir() + "/banco/FormDesdobramentoPagamentos.png"));
        EXPECT_EQ(d.edValorPago->Text(), "10,00") << "the row's payment, in change mode";
        d.edValorPago->SetText("4,00");
        d.btnConfirmarClick();
        d.edValorPago->SetText("6,01");
        try {
            d.btnConfirmarClick();
            ADD_FAILURE() << "more than remains";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Valor pago não pode ser superior ao valor da conta");
        }
        d.edValorPago->SetText("6,00");
        d.btnConfirmarClick();
        d.btnFechar->Click();
    });
    // The handler takes the key by reference so that it can consume it, hence a variable and not
    // the constant.
    ui::TKey f4 = ui::VK_F4;
    f->GrdQuitacao->OnKeyDown(f->GrdQuitacao, f4, 0);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    // Payable 9101 now has two payments and the other two have one each: 2 + 1 + 1 = 4.
    EXPECT_EQ(f->Modulo().cdsPagamentos.RecordCount(), 4);

    teste::TPaginasCapturadas paginas("banco");
    f->FrameConta->SetConta(teste::kContaBB);
    f->chkEmitirCheques->SetChecked(true);
    f->chkEmitirChequesClick();
    f->chkImprimirCheques->SetChecked(true);
    f->chkImprimirRecibos->SetChecked(true);
    // A first cheque's number answered that is none, or longer than a
    // cheque's six digits, is refused naming it and nothing is paid.
    const std::string cheques = teste::Valor(*bd, "select count(*) from CHEQUES");
    // The first answer ends in the letter O, not a zero; the second has a separator; the third is
    // a number, but seven digits long.
    for (const char* resposta : {"12O", "1.20", "1000120"}) {
        dialogs->ExpectInput("Informe o nº do primeiro cheque: ", std::string(resposta));
        try {
            f->BtQuitar->Click();
            ADD_FAILURE() << resposta << " taken";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.what(), std::string("'") + resposta + "' não é um valor válido para o campo 'Nº do primeiro cheque'");
        }
        EXPECT_EQ(teste::Valor(*bd, "select count(*) from CHEQUES"), cheques) << resposta;
    }
    dialogs->ExpectInput("Informe o nº do primeiro cheque: ", std::string("000120"));
    // Payable 9101 is listed twice because it was split: receipts go by payment, not by document.
    dialogs->ExpectMessage("Confirma a emissão do(s) recibo(s) de pagamento(s) abaixo?\r\n\r\nDocumento nº: 9101, "
                           "pagamento nº 1\r\nDocumento nº: 9101, pagamento nº 2\r\nDocumento nº: 9102",
                           ui::mrNo, ui::mtConfirmation);
    f->BtQuitar->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    // One cheque goes to each of the four payments, numbered on from 120, so the last is 123. The
    // inner select sorts the numbers before they are joined into one text.
    EXPECT_EQ(teste::Valor(*bd, "select list(NUMCHEQUE, ' ') from (select NUMCHEQUE from CHEQUES order by NUMCHEQUE)"),
              "120 121 122 123");
    EXPECT_NE(paginas.Texto.find("FORNECEDOR DOIS"), std::string::npos) << paginas.Texto;
    paginas.Amostra("cheques-quitacao-pagar.txt");
    EXPECT_TRUE(f->Modulo().SelecaoVazia()) << "a new settlement after success";
    EXPECT_EQ(f->FrameConta->CodigoConta, ContaCaixa);
}

}  // namespace
#endif
