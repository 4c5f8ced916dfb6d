// A user's way through the fiscal-note windows: from a sale, "Gerar Nota
// Fiscal", the generation dialog, the register on the new note (volumes and
// a text edited and saved), "Imprimir"; and "Emitir NFC-e" with a typed CPF.
// Headless, and in real Qt windows whose pictures are kept under the build
// folder.
#include <gtest/gtest.h>

#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "common/MenuPrincipal.h"
#include "fiscal/issuing/NotasFiscaisDados.h"
#include "fiscal/notas/EmitirNFCeForm.h"
#include "fiscal/notas/GerarNotaFiscalDialog.h"
#include "fiscal/notas/NotasFiscais.h"
#include "fiscal/notas/TelasNotasTeste.h"
#include "fiscal/notas/filtroPedidos2.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using teste::Executar;
using teste::Valor;

namespace {

// The pictures of a run (none headless).
struct TFotos {
    // Folder the pictures are written to; when it is empty, no picture is taken.
    std::string pasta;
    void operator()(ui::TCustomForm& f, const std::string& nome) const {
#ifdef QUARV_TESTE_QT
        if (pasta.empty()) return;
        // Pending messages are handled first so that the picture shows the values just set.
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, pasta + "/" + nome + ".png")) << nome;
#else
        (void)f;
        (void)nome;
#endif
    }
};

// Finds the register among the open windows, since the dialog that opens it does not hand it back.
// Gives null when none is open, which callers must check.
TFormNotasFiscais* RegistroAberto() {
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<TFormNotasFiscais*>(ui::Screen().Forms(i))) return f;
    return nullptr;
}

// Follows one sale from its window to the printed note, then tries to generate a second note for
// it. Both the headless and the windowed test run this body; only the picture folder differs. The
// menu registrations are global, so they are cleared before and after, and nothing is left for the
// next test.
void GerarImprimirDaVenda(ui::TScriptedInteraction& dialogs, db::TIBDatabase& bd, const TFotos& foto) {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    new TMenuPrincipal(*principal);
    RegistrarTelasNotasFiscais();
    // Sale 7601 for customer 9201, with two items.
    teste::VendaTeste(bd, 7601, 9201, {{"NF1", "UN", 1, 3, "10"}, {"NF2", "UN", 1, 2, "5"}});
    auto* vendas = ui::New<TDMVendas>(nullptr);
    vendas->SetBancoDados(&bd);
    auto* form = ui::New<TFormVendas>(nullptr, vendas, false);
    form->Show();
    ASSERT_TRUE(vendas->Localizar("NUMERO", "7601"));
    // The sale the window shows is the one the dialog gets.
    const int venda = vendas->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    ASSERT_TRUE(form->btnGerarNotaFiscal->Enabled());
    // The answer to a modal window is queued before the click that opens it, because the click
    // returns only after the window has closed. The checks inside run while the dialog is open.
    dialogs.ExpectModal("dlgGerarNotaFiscal", [&](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgGerarNotaFiscal&>(f);
        EXPECT_EQ(d.framePedido->GetNumero(), venda);
        EXPECT_EQ(d.Modelo(), "55");
        d.chkDadosAdicionais[0]->SetChecked(true);
        foto(d, "dlgGerarNotaFiscal");
        d.btnGerar->Click();
    });
    form->btnGerarNotaFiscal->Click();
    // The register is not modal here, so it is still open after the click and can be used
    // directly.
    TFormNotasFiscais* notas = RegistroAberto();
    ASSERT_NE(notas, nullptr) << "the register opens on the new note";
    TDMNotasFiscais& dm = notas->DMNotas();
    // The note's key is read once and used in the queries below, so they check the row this window
    // is showing.
    const int id = dm.GetIDNotaFiscal();
    EXPECT_EQ(Valor(bd, "select count(*) from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(venda) + " and ID_NOTAFISCAL = " +
                            std::to_string(id)),
              "1");
    EXPECT_EQ(notas->edModelo->Text(), "55");
    EXPECT_EQ(notas->gbDestinatario->Caption(), "Destinatário");
    notas->BtAlterar->Click();
    ASSERT_TRUE(dm.EmEdicao());
    notas->PCEdicao->SetActivePage(notas->tsFrete);
    notas->edQuantVolumes->SetText("2");
    // SetText changes only the box; UpdateRecord passes the text on to the record, as leaving the
    // field would. Without it, saving would not include the new value.
    notas->edQuantVolumes->UpdateRecord();
    EXPECT_TRUE(notas->edEspecie->Enabled());
    notas->edEspecie->SetText("CAIXA");
    notas->edEspecie->UpdateRecord();
    foto(*notas, "FormNotasFiscais_Frete");
    notas->PCEdicao->SetActivePage(notas->tsDadosAdicionais);
    notas->mmDadosAdicionais->SetText("ENTREGA AGENDADA");
    notas->mmDadosAdicionais->UpdateRecord();
    foto(*notas, "FormNotasFiscais_DadosAdicionais");
    notas->BtGravar->Click();
    EXPECT_FALSE(dm.EmEdicao());
    // The cast drops the decimals of the quantity, so that the joined text can be compared with
    // 2|CAIXA.
    EXPECT_EQ(Valor(bd, "select cast(QUANT_VOLUMES_TRANSP as integer) || '|' || ESPECIE_VOLUMES_TRANSP from NOTASFISCAIS where "
                        "ID_NOTAFISCAL = " + std::to_string(id)),
              "2|CAIXA");
    // Only the presence of the typed text is checked, since the field may also hold text from the
    // generation.
    EXPECT_NE(Valor(bd, "select DADOS_ADICIONAIS from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id))
                  .find("ENTREGA AGENDADA"),
              std::string::npos);
    notas->PCEdicao->SetActivePageIndex(0);
    foto(*notas, "FormNotasFiscais");
    // "Imprimir" hands the NF-e to the issuing module's print road.
    EXPECT_TRUE(notas->btnImprimir->Enabled());
    // Two outcomes pass: the click goes through, or it raises exactly this message. An exception
    // with any other text fails the test.
    try {
        notas->btnImprimir->Click();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Esta tela não está disponível nesta versão.");
    }
    // A second note for the same sale is refused.
    dialogs.ExpectModal("dlgGerarNotaFiscal", [&](ui::TCustomForm& f) {
        // The refusal leaves the dialog open, so it has to be cancelled for the outer click to
        // return. The error box appears during the first of these clicks, and its answer is queued
        // below, before the dialog opens.
        auto& d = dynamic_cast<TdlgGerarNotaFiscal&>(f);
        d.btnGerar->Click();
        d.btnCancelar->Click();
    });
    dialogs.ExpectMessage("Já existe nota fiscal autorizada ou em edição para a origem selecionada", ui::mrOk,
                          ui::mtError);
    form->btnGerarNotaFiscal->Click();
    // The count covers the whole table, so it also relies on the test starting without notes.
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "1");
    // The sales window works on the data module vendas, so the window is freed before the module.
    ui::Free(notas);
    ui::Free(form);
    ui::Free(vendas);
    LimparRegistrosMenu();
}

// Issues an NFC-e for a sale to a customer without a CPF, using the recipient typed in the window.
void EmitirNFCeComCPF(ui::TScriptedInteraction& dialogs, db::TIBDatabase& bd, const TFotos& foto) {
    teste::VendaTeste(bd, 7602, 9202, {{"NF1", "UN", 1, 1, "10"}});
    // With the registered CPF blank, the number found on the note can only be the typed one.
    Executar(bd, {"update PESSOAS set CPF_CNPJ = '' where CODIGO = 9202"});
    auto* f = ui::New<TFormEmitirNFCe>(nullptr);
    f->Show();
    f->InformarPedido(7602);
    f->edCPFCNPJ->SetText("111.444.777-35");
    f->edNomeDestinatario->SetText("CONSUMIDOR FINAL");
    f->edLogradouro->SetText("RUA NOVA");
    f->edComplemento->SetText("FUNDOS");
    f->edCidade->SetText("São Paulo");
    f->edUF->SetText("SP");
    foto(*f, "FormEmitirNFCe");
    // Until the issuing module's print road is in, the emission reports
    // its error and the register opens on the note.
    dialogs.ExpectMessage("", ui::mrOk, ui::mtError);
    // The register opens as a modal window on this path, so the callback must set a result, or the
    // click below would not return.
    dialogs.ExpectModal("FormNotasFiscais", [&](ui::TCustomForm& r) {
        foto(r, "FormNotasFiscais_NFCe");
        r.SetModalResult(ui::mrCancel);
    });
    f->btnEmitirCupom->Click();
    // An assertion that stops the test, since the queries below need a real key.
    ASSERT_GT(f->IdNotaFiscal(), 0);
    const std::string id = std::to_string(f->IdNotaFiscal());
    // Joining with a null gives null in SQL, so the complement goes through coalesce; otherwise a
    // note without one would lose the whole line. Model 65 is the NFC-e, where the other flow
    // expects 55.
    EXPECT_EQ(Valor(bd, "select MODELO || '|' || CPFCNPJ_DESTINATARIO || '|' || NOME_DESTINATARIO || '|' || "
                        "LOGRADOURO_DESTINATARIO || '|' || UF_DESTINATARIO || '|' || coalesce(COMPLEMENTO_DESTINATARIO, '') "
                        "from NOTASFISCAIS where ID_NOTAFISCAL = " + id),
              "65|111.444.777-35|CONSUMIDOR FINAL|RUA NOVA|SP|");
    EXPECT_TRUE(f->btnEmitirCupom->Enabled());
    ui::Free(f);
}

class FluxoNotas : public teste::TelasNotasTeste {};

TEST_F(FluxoNotas, FromTheSaleToPrinting) { GerarImprimirDaVenda(*dialogs, *bd, {}); }

TEST_F(FluxoNotas, EmitNFCeWithATypedCPF) { EmitirNFCeComCPF(*dialogs, *bd, {}); }

#ifdef QUARV_TESTE_QT
// Runs the same flows in real windows. It is a separate fixture because the Qt backend has to be
// installed before any form is created.
class FluxoNotasJanela : public teste::TelasNotasTeste {
protected:
    void SetUp() override {
        // The base set-up comes first, so the backend and the clock installed below are the ones
        // that remain in force.
        teste::TelasNotasTeste::SetUp();
        pasta = ui::qt::InstallForTest(dialogs, "notas");
        ui::Application().SetClock(std::make_shared<ui::TRealClock>());
    }
    std::string pasta;
};

TEST_F(FluxoNotasJanela, FromTheSaleToPrinting) { GerarImprimirDaVenda(*dialogs, *bd, {pasta}); }

TEST_F(FluxoNotasJanela, EmitNFCeWithATypedCPF) { EmitirNFCeComCPF(*dialogs, *bd, {pasta}); }
#endif

}  // namespace
