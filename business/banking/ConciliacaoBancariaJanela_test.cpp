/*
 * Drives the bank reconciliation window from the main menu click to the row stored in the
 * database. The fixture prepares the tables, the user and the database callback, then opens the
 * form; the test loads a statement, tries the settlement commands, types a movement and saves.
 * Dialog answers are queued on dialogs before the click that opens each one, and their checks run
 * inside the callbacks. The steps build on one another through the cursor of cdsExtrato and the
 * rows written so far.
 */
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include "business/banking/BancoTeste.h"
#include "business/banking/ConciliacaoBancaria.h"
#include "business/banking/MovContasDados.h"
#include "business/banking/ServicosBanco.h"
#include "business/banking/UnitMovContas.h"
#include "business/banking/UnitQtPagar.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoData.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

const std::string kExtrato = std::string(QUARV_SOURCE_DIR) + "/business/banking/testdata/extrato_bb.ofx";

class ConciliacaoJanela : public ui::qt::QtUiTest {
protected:
    void SetUp() override {
        ui::qt::QtUiTest::SetUp();
        bd = &teste::BaseBanco();
        antes = Usuario;
        Usuario.Codigo = 77;
        Usuario.Master = 1;
        // The callback captures this, so TearDown has to replace it before the fixture goes away.
        RegistrarBancoPrincipal([this] { return bd; });
        // Leaves one movement, a debit of 300 on account 21 dated 2024-01-20. The period start and
        // the record counts in the test depend on it being alone.
        Executar(*bd, {"delete from CAIXA where CONTA = 21", "delete from CHEQUE_PAGAMENTO", "delete from CHEQUES",
                       "delete from MOVCONTAS", "delete from PAGAMENTOS", "delete from PAGAR",
                       "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, NUMDOC, VALOR, HISTORICO) values "
                       "(gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), '2024-01-20', 21, '123', 300, 'CHEQUE SEM VINCULO')"});
        auto* menu = teste::NovoMenuPrincipal(RegistrarBanco);
        menu->Item("ConciliaoBancria1")->Click();
        f = ui::Screen().FindForm<TFormConciliacaoBancaria>();
    }
    // The form closes and pending messages run while the database callback and the test user are
    // still in place.
    void TearDown() override {
        if (f) f->Close();
        ui::Application().ProcessMessages();
        RegistrarBancoPrincipal({});
        Usuario = antes;
        ui::qt::QtUiTest::TearDown();
    }
    // Gives the exception's message, or an empty string when nothing was thrown, so comparing with
    // an expected text also fails if the action is wrongly accepted.
    std::string Erro(const std::function<void()>& acao) {
        try {
            acao();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    db::TIBDatabase* bd = nullptr;
    TFormConciliacaoBancaria* f = nullptr;
    TUsuario antes;
};

// "Conciliação bancária..." loads the BB statement for account 12345 from
// the oldest unreconciled day; a movement typed for the TED line comes back
// reconciled with it; a payables settlement from the fee line is pre-filled.
TEST_F(ConciliacaoJanela, FromTheMenu) {
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Conciliação Bancária");
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {kExtrato});
    f->btnProcurar->Click();
    EXPECT_EQ(f->edArquivo->Text(), kExtrato);
    EXPECT_EQ(f->FrameConta->CodigoConta, teste::kContaBB);
    EXPECT_EQ(f->FramePeriodoMovimento->GetDataInicial(), EncodeDate(2024, 1, 20)) << "the oldest unreconciled";
    EXPECT_EQ(f->FramePeriodoMovimento->GetDataFinal(), EncodeDate(2024, 2, 2));
    TDMConciliacaoBancaria& dm = f->Modulo();
    EXPECT_EQ(dm.cdsExtrato.RecordCount(), 3);
    EXPECT_EQ(dm.cdsMovimento.RecordCount(), 1);
    // The inserted row has NUMDOC 123 but no cheque linked to it, and the document number alone
    // must not reconcile it.
    EXPECT_EQ(dm.QtdConciliado(), 0) << "a movement without a cheque is not matched";

    // Settlements need a line of their side.
    ASSERT_TRUE(dm.cdsExtrato.Locate("LINHA", 2));
    EXPECT_EQ(Erro([&] { f->Iniciarquitaodecontasapagar1Click(); }),
              "Esta opção exige que o lançamento seja um débito (D)");
    ASSERT_TRUE(dm.cdsExtrato.Locate("LINHA", 3));
    EXPECT_EQ(Erro([&] { f->Iniciarquitaodecontasareceber1Click(); }),
              "Esta opção exige que o lançamento seja um crédito (C)");
    dialogs->ExpectModal("FormQtPagar", [&](ui::TCustomForm& form) {
        auto& q = dynamic_cast<TFormQtPagar&>(form);
        EXPECT_EQ(q.edDataQuitacao->Data(), EncodeDate(2024, 2, 2));
        EXPECT_EQ(q.Modulo().DataQuitacao(), EncodeDate(2024, 2, 2));
        EXPECT_EQ(q.FrameConta->CodigoConta, teste::kContaBB);
        EXPECT_EQ(q.edLimite->Text(), "50,00");
        EXPECT_TRUE(q.chkEmitirCheques->Enabled());
        q.BtCancelar->Click();
    });
    f->Iniciarquitaodecontasapagar1Click();

    // A movement typed for the TED line (credit 200 on 01/02/2024).
    ASSERT_TRUE(dm.cdsExtrato.Locate("LINHA", 2));
    dialogs->ExpectModal("FormMovContas", [&](ui::TCustomForm& form) {
        auto& m = dynamic_cast<TFormMovContas&>(form);
        db::TDataSet& t = m.DMMovContas()->TabelaPrincipal;
        EXPECT_EQ(t.FieldByName("VALOR")->AsCurrency(), Currency(200));
        EXPECT_EQ(t.FieldByName("CONTA_CREDITO")->AsInteger(), teste::kContaBB);
        EXPECT_EQ(t.FieldByName("HISTORICO")->AsString(), "TED RECEBIDA");
        // The statement line fills only the credit side; the account on the other side has to be
        // typed.
        t.FieldByName("NUMCONTA_DEBITO")->SetAsString("9876");
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(m), std::vector<std::string>{});
        m.BtGravar->Click();
    });
    f->Lanarmovimento1Click();
    // A dialog that never opened would skip the checks in its callback unnoticed; this makes it
    // fail.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_EQ(dm.cdsMovimento.RecordCount(), 2);
    ASSERT_TRUE(dm.cdsMovimento.Locate("HISTORICO", std::string("TED RECEBIDA")));
    EXPECT_EQ(dm.cdsMovimento.FieldByName("CONCILIADO")->AsInteger(), 1);
    // ID holds the statement line's number, here 2, which ties the movement to the TED line.
    EXPECT_EQ(dm.cdsMovimento.FieldByName("ID")->AsInteger(), 2);
    EXPECT_EQ(dm.cdsMovimento.FieldByName("DC")->AsString(), "C");

    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    const std::string pasta = OutputDir() + "/banco";
    std::filesystem::create_directories(pasta);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, pasta + "/FormConciliacaoBancaria.png"));

    // "&Gravar" stores the mark: the reloaded list no longer has it.
    f->btnGravar->Click();
    // The account is on the credit side of this movement, so the mark goes to the CREDITO columns,
    // with the statement line's date.
    EXPECT_EQ(teste::Valor(*bd, "select CREDITO_CONCILIADO || ' ' || CREDITO_DATA_CONCILIACAO from MOVCONTAS where "
                                "HISTORICO = 'TED RECEBIDA'"),
              "1 2024-02-01");
    // Of the two movements, the one now stored as reconciled drops out and the 300 debit stays.
    EXPECT_EQ(dm.cdsMovimento.RecordCount(), 1);
}

}  // namespace
#endif
