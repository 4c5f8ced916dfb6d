/*
 * Tests the access-code dialog directly and then through the functions that ask for a new code and
 * check an existing one. Responder queues the answer to the next dialog, so it has to be called
 * before the function that opens it.
 */
#include "framework/UnitSenha.h"

#include <gtest/gtest.h>

#include "common/Senhas.h"
#include "common/Global.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

class CodigoAcesso : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        // Hashing runs with the minimum number of iterations during these tests. The setting is
        // not part of the fixture, so TearDown puts the default back for whatever runs next.
        DefinirIteracoesSenha(IteracoesSenhaMinimo);
    }
    void TearDown() override {
        DefinirIteracoesSenha(IteracoesSenhaPadrao);
        ui::UiTest::TearDown();
    }
    // Types the two texts in the dialog when it shows and closes it.
    void Responder(std::string codigo, std::string confirmacao, ui::TModalResult r = ui::mrOk) {
        // Captures by value because the dialog opens after Responder has returned and its
        // parameters are gone.
        dialogs->ExpectModal("FormSenha", [=](ui::TCustomForm& f) {
            auto& d = static_cast<TFormSenha&>(f);
            ui::TypeText(d.edCodigoAcesso, codigo);
            // The second text is typed only if the dialog asks for it, so it has no effect on
            // ConferirCodigoAcesso.
            if (d.edConfirmacao->Visible()) ui::TypeText(d.edConfirmacao, confirmacao);
            (r == ui::mrOk ? d.btnOk : d.btnCancelar)->Click();
        });
    }
};

TEST_F(CodigoAcesso, DialogoComESemConfirmacao) {
    auto* d = ui::New<TFormSenha>(nullptr);
    EXPECT_EQ(d->Caption(), "Código de acesso");
    EXPECT_EQ(d->Height(), 142);
    EXPECT_FALSE(d->edConfirmacao->Visible());
    ui::TypeText(d->edCodigoAcesso, "12345678901234");
    EXPECT_EQ(d->edCodigoAcesso->Text(), "1234567890") << "at most 10 characters";
    EXPECT_EQ(d->edCodigoAcesso->PasswordChar(), U'*');
    ui::TypeText(d->edConfirmacao, "outra");
    EXPECT_EQ(d->GetCodigoAcesso(), "1234567890") << "the confirmation is not compared when not asked";
    d->SetConfirmar(true);
    EXPECT_EQ(d->Height(), 194);
    EXPECT_TRUE(d->lblConfirmacao->Visible());
    // The edits still hold "1234567890" and "outra"; turning the confirmation on is enough to make
    // the same read fail.
    EXPECT_THROW(d->GetCodigoAcesso(), rtl::Exception);
    d->edCodigoAcesso->SetText("Segredo");
    d->edConfirmacao->SetText("segredo");
    try {
        d->GetCodigoAcesso();
        ADD_FAILURE() << "letter case counts";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), MsgConfirmacaoSenhaNaoConfere);
    }
    ui::Free(d);
}

TEST_F(CodigoAcesso, NovoCodigoEConferencia) {
    Responder("abc123", "abc123");
    // Kept for the checks further down, which compare later answers with this hash.
    const std::string armazenado = PedirNovoCodigoAcesso();
    EXPECT_TRUE(VerificarSenha("abc123", armazenado));
    EXPECT_EQ(armazenado.rfind(PrefixoSenhaPBKDF2, 0), 0u) << "through the one password routine";

    Responder("x", "y");
    EXPECT_THROW(PedirNovoCodigoAcesso(), rtl::Exception);
    Responder("abc", "abc", ui::mrCancel);
    EXPECT_THROW(PedirNovoCodigoAcesso(), rtl::EAbort) << "cancelled: the row is not posted";

    Responder("abc123", "");
    EXPECT_TRUE(ConferirCodigoAcesso(armazenado));
    Responder("abc124", "");
    try {
        ConferirCodigoAcesso(armazenado);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), MsgCodigoAcessoInvalido);
    }
    // The code is wrong as well, but a cancel returns false before any comparison.
    Responder("errado", "", ui::mrCancel);
    EXPECT_FALSE(ConferirCodigoAcesso(armazenado)) << "cancel: no message";
    // A code stored by older versions (MD5) still opens.
    Responder("velho", "");
    EXPECT_TRUE(ConferirCodigoAcesso(CalcularMD5("velho")));
}

}  // namespace
