/*
 * Checks the correction-letter dialog against the test database, first with scripted answers to
 * its message and modal loop, then, when QUARV_TESTE_QT is defined, as a real Qt window saved to
 * an image. Each test starts a new letter on the data module and gives it up at the end, so no
 * letter is stored.
 */
#include "business/invoices/issuing/CartaCorrecaoDialog.h"

#include <gtest/gtest.h>

#include "common/PastasTeste.h"
#include "business/invoices/issuing/CartaCorrecaoDados.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

class DialogoCarta : public ui::UiTest {};

// The legal notice at every opening; the text bound to the letter with its
// counter.
TEST_F(DialogoCarta, TheNoticeShowsAtEveryOpening) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseEmissao();
    auto dm = teste::NovoModulo<TDMCartaCorrecao>(bd);
    dm->SetNotaFiscal(0);
    // A new dialog each time round, so the second pass shows that the notice does not depend on an
    // earlier opening.
    for (int vez = 0; vez < 2; ++vez) {
        auto* dlg = ui::New<TdlgCartaCorrecao>(nullptr);
        dlg->SetDataModule(dm.get());
        // Both answers are queued before ShowModal, which would otherwise wait for a user. The
        // text given is only the beginning of the notice.
        dialogs->ExpectMessage("A Carta de Correção é disciplinada pelo § 1º-A", ui::mrOk, ui::mtInformation);
        dialogs->ExpectModal("dlgCartaCorrecao", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
        dlg->ShowModal();
        ui::Free(dlg);
    }
    // This dialog is never shown, so no notice is expected; binding and counter work without a
    // window.
    auto* dlg = ui::New<TdlgCartaCorrecao>(nullptr);
    dlg->SetDataModule(dm.get());
    dm->Novo();
    dlg->mmCorrecao->SetText("Correção do endereço");
    EXPECT_EQ(dlg->lblContador->Caption(), "20 de 1000 caracteres");
    EXPECT_EQ(dlg->mmCorrecao->MaxLength(), 1000);
    // Ends the pending insert before the dialog bound to it is freed.
    dm->Desistir();
    ui::Free(dlg);
}

}  // namespace

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace {

class DialogoCartaJanela : public ui::qt::QtUiTest {};

// The dialog as a real window on a new letter (screenshot kept under the
// build folder).
TEST_F(DialogoCartaJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseEmissao();
    auto dm = teste::NovoModulo<TDMCartaCorrecao>(bd);
    dm->SetNotaFiscal(0);
    auto* dlg = ui::New<TdlgCartaCorrecao>(nullptr);
    dlg->SetDataModule(dm.get());
    dm->Novo();
    // Written to the field, not the memo, so the picture also shows the binding carrying data to
    // the control.
    dm->TabelaPrincipal.FieldByName("TEXTO_CORRECAO")->SetAsString(
        "Onde se lê \"RUA DA EMPRESA\", leia-se \"RUA DA EMPRESA, 100 - CENTRO\".");
    dialogs->ExpectMessage("A Carta de Correção é disciplinada", ui::mrOk);
    // Shown without a modal loop, so the test goes on; the pending messages are processed before
    // the picture is taken.
    dlg->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*dlg, OutputDir() + "/dlgCartaCorrecao.png"));
    dm->Desistir();
    ui::Free(dlg);
}

}  // namespace
#endif
