// An interested transporter added from the note register opened through the
// menu (its dialog shown and checked for layout) and its event sent to the
// fake authority from the same window.
#include <gtest/gtest.h>

#include "business/invoices/windows/NotasFiscais.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/invoices/issuing/InclusaoAutorizacaoTransportadorNFeDialog.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

class RegistroTransportadores : public TEmissaoTeste {
protected:
    void SetUp() override {
        TEmissaoTeste::SetUp();
        // Runs after the base set-up because it hands bd on as the program's main connection and
        // clears the tables the windows read.
        PrepararTelasNotas(bd);
    }
    void TearDown() override {
        // The registered main connection refers to bd, so it is dropped before the base fixture is
        // torn down.
        EncerrarTelasNotas();
        TEmissaoTeste::TearDown();
    }
};

TEST_F(RegistroTransportadores, AnInterestedTransporterIsAddedAndSentFromTheRegister) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    novoModulo();
    const int id = NotaDeVenda(bd, "55", 9413, 9201, {{"NF1", "UN", 1, 10, "10"}}, 33);
    // Each expected message or modal window is announced before the action that opens it, since
    // the dialog is answered while that action is still running.
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    TDMNotasFiscais& m = form->DMNotas();
    ApontarAutoridadeFalsa(m);
    // Puts the register on the note just issued, so both button clicks below act on it.
    ASSERT_TRUE(m.Localizar("ID_NOTAFISCAL", std::to_string(id)));
    dialogs->ExpectModal("dlgInclusaoAutorizacaoTransportadorNFe", [](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgInclusaoAutorizacaoTransportadorNFe&>(f);
        d.edNome->SetText("TRANSPORTES RAPIDOS LTDA");
        d.edCPFCNPJ->SetText("11444777000161");
        d.btnOk->Click();
    });
    form->btnIncluirAutorizacaoTransportador->Click();
    // The row added through the dialog must be the current one, with the same TIPO_ENVIO that the
    // closing query filters on.
    ASSERT_EQ(m.dstTransportador.FieldByName("TIPO_ENVIO")->AsInteger(), 2);
    dialogs->ExpectMessage("Resultado do processamento do evento obtido:\r\n\r\n135 - ", ui::mrOk);
    form->btnEnviarAutorizacaoTransportador->Click();
    semErros();
    // Reads the table rather than the window's dataset, so a non-empty value shows that the
    // protocol reached the database.
    EXPECT_FALSE(Valor(bd, "select PROTOCOLO_AUTORIZACAO from NF_TRANSPORTADOR where ID_NOTAFISCAL = " +
                               std::to_string(id) + " and TIPO_ENVIO = 2")
                     .empty());
    ui::Free(form);
}

}  // namespace
