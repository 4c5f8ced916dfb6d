// The export screen from the main menu: each target's panel, the remembered
// choices, the sections dialog and the Domínio settings behind a supervisor.
#include "business/declarations/UnitExportar.h"

#include <gtest/gtest.h>

#include "business/declarations/ConfigDominioDados.h"
#include "business/declarations/ConfigDominioForm.h"
#include "business/declarations/MesFiscalTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "framework/CadastroTeste.h"
#include "framework/SelecaoMultiplaDialog.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/db/DBClient.h"
#include "platform/os/Folders.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/testing/Digitar.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Fixture with the shared company database registered as the main one, a temporary folder and a
// main menu made on first use. It changes the global Usuario and the registered database, so
// TearDown has to put both back.
class TelaExportar : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, "exportar");
#endif
        // The inherited dialogs are handed over here, so the base SetUp has to come first.
        teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-exportar-");
        // Saved before the next two lines overwrite the global. The supervisor test also sets
        // Master to 0 and relies on this copy being restored.
        usuarioAntes = Usuario;
        Usuario.Codigo = 501;
        Usuario.Master = 1;
        // The sections are matched by CODIGO, so a repeated SetUp updates the same rows instead of
        // duplicating them. Codes 3 and 12 are the source of "00003:BEBIDAS" and "3;12;" in the
        // tests.
        Executar(*bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (3, 'BEBIDAS') matching (CODIGO)",
                       "update or insert into SECOES (CODIGO, DESCRICAO) values (12, 'LIMPEZA') matching (CODIGO)"});
    }
    void TearDown() override {
        Usuario = usuarioAntes;
        LiberarParametros();
        // An empty function takes the place of the lambda registered in SetUp, before the base is
        // torn down.
        RegistrarBancoPrincipal({});
        rtl::DeleteTree(pasta);
        ui::UiTest::TearDown();
    }
    // The screen as the menu opens it; Agir works on it while it is modal
    // (it closes it when it is still open).
    void PeloMenu(const std::function<void(TFormExportar&)>& Agir) {
        // The menu is kept for later openings in the same test, while the screen is registered
        // anew for each opening and the registrations are cleared at the end.
        if (!menu) menu = teste::NovoMenuPrincipal();
        RegistrarExportarDados();
        // Queued before the menu runs, because the modal window opens inside Executar and Agir has
        // to be waiting for it.
        dialogs->ExpectModal("FormExportar", [&](ui::TCustomForm& f) {
            Agir(dynamic_cast<TFormExportar&>(f));
            // An action that ended in a successful export has already set mrOk, which must not be
            // overwritten. An action that only looked at the screen leaves mrNone and is cancelled
            // here.
            if (f.ModalResult() == ui::mrNone) f.SetModalResult(ui::mrCancel);
        });
        menu->Executar("ExportarDados1");
        LimparRegistrosMenu();
    }
    db::TIBDatabase* bd = nullptr;
    TMenuPrincipal* menu = nullptr;
    std::string pasta;
    TUsuario usuarioAntes;
};

TEST_F(TelaExportar, EachTargetShowsItsPanelAndTheChoicesComeBack) {
    // The trailing delimiter is stripped here and from the box's text, so the comparisons do not
    // depend on a final slash.
    const std::string documentos = rtl::ExcludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Documents));
    // Target 0, the documents folder and "(todas)" are the values expected with nothing
    // remembered, so this opening has to come before the steps that write the INI.
    PeloMenu([&](TFormExportar& f) {
        EXPECT_EQ(f.Caption(), "Exportar Dados");
        EXPECT_EQ(f.CBSistema->ItemIndex(), 0);
        EXPECT_EQ(f.CBSistema->Items().Count(), 7);
        EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter(f.edPastaDestino->Text()), documentos);
        EXPECT_EQ(f.edSecoes->Text(), "(todas)");
    });
    // Every target opened as the remembered one: its panel and height.
    struct TAlvo {
        bool Periodo, Dominio, Secoes, SCI, DFe;
    };
    // Rows follow the target numbers, since the loop index is both the stored target and the row.
    // Row 3, deDominio, expects the period and the Domínio panel; row 6, deDFe, the period and the
    // DFe panel.
    const TAlvo alvos[] = {{false, false, false, false, false}, {false, false, true, false, false},
                           {false, false, true, false, false},  {true, true, false, false, false},
                           {true, false, false, false, false},  {false, false, false, true, false},
                           {true, false, false, false, true}};
    for (int i = 0; i < 7; ++i) {
        {
            // The inner block writes the file and ends the INI object before the screen is opened
            // to read it.
            rtl::TIniFile ini(ArquivoIniUsuario());
            ini.WriteInteger("Preferencias", "ExportarPara", i);
            ini.UpdateFile();
        }
        // CBSistemaChange is not called by the test here: the panels must already be right from
        // the opening alone.
        PeloMenu([&](TFormExportar& f) {
            EXPECT_EQ(f.CBSistema->ItemIndex(), i);
            EXPECT_EQ(f.FramePeriodo->Visible(), alvos[i].Periodo) << i;
            EXPECT_EQ(f.pnDominio->Visible(), alvos[i].Dominio) << i;
            EXPECT_EQ(f.pnlSecoes->Visible(), alvos[i].Secoes) << i;
            EXPECT_EQ(f.pnSCI->Visible(), alvos[i].SCI) << i;
            EXPECT_EQ(f.pnDFe->Visible(), alvos[i].DFe) << i;
            if (i == deYamaha) {
                // A TDateTime counts in days, so minus 1 is yesterday, set by the opening without
                // a date being typed.
                EXPECT_EQ(f.DataInicial, rtl::Date() - 1);
            }
        });
    }

    // Sections 3 and 12 chosen in the dialog, the Domínio target exported
    // into a folder of its own.
    PeloMenu([&](TFormExportar& f) {
        f.CBSistema->SetItemIndex(deTSC);
        // The test runs the change handler itself after setting the index, so that the window
        // follows the new target.
        f.CBSistemaChange();
        // The expectation precedes the button's click, as the dialog is modal and its steps run
        // inside btnSelecionarSecoesClick.
        dialogs->ExpectModal("dlgSelecaoMultipla", [](ui::TCustomForm& form) {
            auto& d = dynamic_cast<TdlgSelecaoMultipla&>(form);
            EXPECT_EQ(d.Caption(), "Seleção múltipla");
            for (int i = 0; i < d.lbDisponivel->Count(); ++i) {
                const std::string item = d.lbDisponivel->Items()[i];
                // Setting true or false on each item also clears a selection already there, and
                // the two sections are found by text wherever other sections place them.
                d.lbDisponivel->SetSelected(i, item == "00003:BEBIDAS" || item == "00012:LIMPEZA");
            }
            d.btnAdicionar->Click();
            EXPECT_EQ(d.GetSelecao(), (std::vector<std::string>{"00003:BEBIDAS", "00012:LIMPEZA"}));
            // A chosen section has to leave the available list, or it could be added twice.
            for (int i = 0; i < d.lbDisponivel->Count(); ++i) EXPECT_NE(d.lbDisponivel->Items()[i], "00003:BEBIDAS");
            d.btnOk->Click();
        });
        f.btnSelecionarSecoesClick();
        // The dialog gives texts and the form keeps numbers: "00003:BEBIDAS" becomes 3 and
        // "00012:LIMPEZA" becomes 12.
        EXPECT_EQ(f.Secoes, (std::vector<int>{3, 12}));
        EXPECT_EQ(f.edSecoes->Text(), "00003:BEBIDAS; 00012:LIMPEZA");
        // The fiscal documents refuse empty dates; the window stays open.
        f.CBSistema->SetItemIndex(deDFe);
        f.CBSistemaChange();
        try {
            // The refusal arrives as an exception out of the handler, so reaching the next line
            // means that empty dates were accepted.
            f.BtExportarClick();
            ADD_FAILURE() << "empty dates accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Informe a data inicial");
        }
        // After a refusal the user must be able to correct the dates and try again: no modal
        // result set and the button enabled. The test does just that in this same window.
        EXPECT_EQ(f.ModalResult(), ui::mrNone);
        EXPECT_TRUE(f.BtExportar->Enabled());
        f.CBSistema->SetItemIndex(deDominio);
        f.CBSistemaChange();
        // Typed after CBSistemaChange, because changing the target puts that target's own folder
        // in the box and would replace this one.
        f.edPastaDestino->SetText(pasta);
        f.FramePeriodo->edDataINI->SetText("01/01/2024");
        f.FramePeriodo->edDataFIN->SetText("31/01/2024");
        // The file name carries the period as year, month and day: 01/01/2024 gives 20240101 and
        // 31/01/2024 gives 20240131.
        dialogs->ExpectMessage("Arquivo gerado com sucesso no caminho " + pasta +
                                   "/DOMINIO_LC_12345678000195_20240101_20240131.txt",
                               ui::mrOk);
        f.BtExportarClick();
        EXPECT_EQ(f.ModalResult(), ui::mrOk) << "closed after the export";
    });
    PeloMenu([&](TFormExportar& f) {
        EXPECT_EQ(f.CBSistema->ItemIndex(), deDominio);
        EXPECT_EQ(f.edPastaDestino->Text(), pasta);
        // The sections were picked under deTSC but the export ran for deDominio, so they are
        // remembered whichever of the two was exported.
        EXPECT_EQ(f.edSecoes->Text(), "00003:BEBIDAS; 00012:LIMPEZA");
        f.CBSistema->SetItemIndex(deSistemaECF);
        f.CBSistemaChange();
        EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter(f.edPastaDestino->Text()), documentos) << "each target its folder";
    });
    // Opened after the windows have closed, to read what the export stored. Each code is followed
    // by a semicolon, the last one included, so {3, 12} gives "3;12;".
    rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_EQ(ini.ReadString("Exportar", "Seções", ""), "3;12;");
}

TEST_F(TelaExportar, TheDominioSettingsNeedASupervisorAndSaveTogether) {
    const std::string senha = "chefe";
    // The two employees share a password and differ in MASTER, so that flag decides who may
    // authorise. SENHA takes the hash, while the access form is given the plain password. Account
    // 99999 starts with 5 so that clearing it can be seen, and the exportar.dominio. settings are
    // deleted so that the window opens with its defaults, such as "[HISTORICO]".
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (990300, 'F', "
                   "'SUPERVISOR') matching (CODIGO)",
                   "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (990300, "
                   "'SUPERVISOR', '" + GerarHashSenha(senha, 1000) + "', 'S', 1) matching (CODIGO)",
                   "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (990301, 'F', "
                   "'CAIXA') matching (CODIGO)",
                   "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (990301, "
                   "'CAIXA', '" + GerarHashSenha(senha, 1000) + "', 'S', 0) matching (CODIGO)",
                   "update CONTAS set CODIGO_CONTABIL = 5 where CODIGO = 99999",
                   "delete from CONFIGURACAO where NOME starting with 'exportar.dominio.'"});
    // SetUp made the user a master; without that, the settings button has to ask for another
    // person's authorisation.
    Usuario.Master = 0;
    auto autorizar = [&](const char* matricula) {
        // The copy capture matters: this callback runs after autorizar has returned, when a
        // reference to its parameter would dangle. One call prepares one access window, so it is
        // repeated before each click.
        dialogs->ExpectModal("FormAcesso", [=](ui::TCustomForm& form) {
            auto& f = dynamic_cast<TFormAcesso&>(form);
            ui::TypeText(f.edMatricula, matricula);
            ui::TypeText(f.edSenha, senha);
            f.BtOK->Click();
        });
    };
    PeloMenu([&](TFormExportar& f) {
        f.CBSistema->SetItemIndex(deDominio);
        f.CBSistemaChange();
        // No settings window is expected yet, because the refusal has to come before it opens.
        autorizar("CAIXA");
        try {
            f.btnConfigurarDominioClick();
            ADD_FAILURE() << "a user without full access cannot authorise";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Autorizador sem permissões suficientes");
        }
        // The expectations are queued in the order of the windows: first the access form, then the
        // settings it unlocks.
        autorizar("SUPERVISOR");
        dialogs->ExpectModal("FormConfigDominio", [&](ui::TCustomForm& form) {
            auto& c = dynamic_cast<TFormConfigDominio&>(form);
            EXPECT_EQ(c.Caption(), "Configurações de exportação - Domínio Contabil");
            EXPECT_EQ(c.ClientWidth(), 784);
            EXPECT_EQ(c.ClientHeight(), 521);
            EXPECT_EQ(c.edHistoricoPagamentos->Text(), "[HISTORICO]");
            auto& p = c.DM->cdsCfgPessoas;
            // The filter: a number matches the code, text the name.
            c.edtFiltro->SetText("990300");
            EXPECT_EQ(p.RecordCount(), 1);
            c.edtFiltro->SetText("supervis");
            EXPECT_EQ(p.RecordCount(), 1);
            EXPECT_EQ(p.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "SUPERVISOR");
            p.Edit();
            p.FieldByName("CCTB_FORNECEDOR")->SetAsInteger(2101);
            p.Post();
            // CellColors receives the colour and font and alters them in place, so plain ones are
            // given and the style is read afterwards.
            ui::TColor fundo = ui::clWindow;
            ui::TFont fonte;
            c.grdCfgPessoas->CellColors(0, 0, fundo, fonte);
            EXPECT_TRUE(fonte.Style & ui::fsBold) << "a changed row is drawn in bold";
            // Enter skips the read-only columns to the two accounts.
            c.grdCfgPessoas->SetSelectedIndex(0);
            // The handler takes the key by reference and zeroes it once used, which is why it is
            // set to '\r' again before the second press.
            char32_t enter = '\r';
            c.grdCfgPessoas->OnKeyPress(c.grdCfgPessoas, enter);
            EXPECT_EQ(c.grdCfgPessoas->SelectedField()->FieldName(), "CCTB_CLIENTE");
            EXPECT_EQ(enter, U'\0') << "the key is taken";
            enter = '\r';
            c.grdCfgPessoas->OnKeyPress(c.grdCfgPessoas, enter);
            EXPECT_EQ(c.grdCfgPessoas->SelectedField()->FieldName(), "CCTB_FORNECEDOR");
            c.edtFiltro->SetText("");
            auto& contas = c.DM->cdsCfgContas;
            ASSERT_TRUE(contas.Locate("CODIGO", rtl::Variant(99999)));
            EXPECT_EQ(contas.FieldByName("CCTB_CONTA")->AsInteger(), 5);
            contas.Edit();
            // Clear leaves the field null, which is different from account 0; the checks after
            // saving depend on that.
            contas.FieldByName("CCTB_CONTA")->Clear();
            contas.Post();
            // A marker over the selected part of the template.
            c.edHistoricoPagamentos->SetText("Pagto XX");
            // "Pagto " has 6 characters, so a start of 6 and a length of 2 select just "XX", and
            // the marker replaces it while the rest stays.
            c.edHistoricoPagamentos->SetSelStart(6);
            c.edHistoricoPagamentos->SetSelLength(2);
            c.pmPagamentos->Items().Items(2)->Click();
            EXPECT_EQ(c.edHistoricoPagamentos->Text(), "Pagto [NOTAFISCAL]");
            // Opens the four pages in turn; an exception from any of them would fail the test.
            for (int i = 0; i < 4; ++i) c.tsDados->SetActivePageIndex(i);
            // A company code typed or pasted that is no code is refused
            // naming the box before anything is asked or saved; a code is
            // taken as typed.
            struct Caso {
                const char* texto;
                bool colado;
            };
            c.tsDados->SetActivePage(c.tsHistoricos);
            // The refused texts cover a letter, a thousands dot, a negative sign and a number
            // beyond 32 bits. The flag tells whether the text is pasted or typed.
            for (const Caso& caso : {Caso{"12a", false}, Caso{"1.250", true}, Caso{"-7", false},
                                     Caso{"99999999999", true}}) {
                ui::teste::Digitar(c.edCodEmpresa, caso.texto, caso.colado);
                try {
                    c.btnGravar->Click();
                    ADD_FAILURE() << caso.texto << " saved";
                } catch (const rtl::EConvertError& e) {
                    EXPECT_EQ(e.what(),
                              std::string("'") + caso.texto + "' não é um valor válido para o campo 'Cód. Empresa'");
                }
                // The window stays open after a refusal, so the next text goes into the same one.
                EXPECT_EQ(c.ModalResult(), ui::mrNone);
            }
            // The last refused text is still in the box; selecting it makes the typing replace it
            // instead of adding to it.
            c.edCodEmpresa->SelectAll();
            ui::TypeText(c.edCodEmpresa, "042");
            // Queued only now, since the refused codes must not get as far as the confirmation.
            dialogs->ExpectMessage("Confirma as alterações", ui::mrYes);
            c.btnGravar->Click();
        });
        f.btnConfigurarDominioClick();
    });
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'exportar.dominio.conta_contabil_fornecedor.990300'"),
              "2101");
    EXPECT_EQ(TDMConfigDominio::ContaContabilFornecedor(990300), "2101");
    // Null is turned into -1 to tell a cleared account from a stored number.
    EXPECT_EQ(Valor(*bd, "select coalesce(CODIGO_CONTABIL, -1) from CONTAS where CODIGO = 99999"), "-1")
        << "a cleared account is no account";
    EXPECT_EQ(TDMConfigDominio::ContaContabilConta(99999), "");
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'exportar.dominio.reg_5110.historico'"),
              "Pagto [NOTAFISCAL]");
    // "042" was typed and 42 is stored: the code is kept as a number, without its leading zero.
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'exportar.dominio.cod_empresa'"), "42");
    // The database is shared between tests, so the account goes back to the value it had before
    // the window cleared it.
    Executar(*bd, {"update CONTAS set CODIGO_CONTABIL = 5 where CODIGO = 99999"});
}

}  // namespace

namespace {

TEST_F(TelaExportar, TheMultipleSelectionKindsAndCodes) {
    for (int tipo : {smRegioes, smLocacoes}) {
        try {
            // The constructor itself must throw for these kinds, so there is no dialog to free.
            ui::New<TdlgSelecaoMultipla>(nullptr, std::vector<int>{}, tipo);
            ADD_FAILURE() << "kind " << tipo << " has no codes";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "no sql query");
        }
    }
    Executar(*bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (123456, 'GRANDE') matching (CODIGO)"});
    auto* d = ui::New<TdlgSelecaoMultipla>(nullptr, std::vector<int>{123456, 3, 777}, smSecoes);
    // Codes are padded to five digits and longer ones stay whole: 3 gives "00003" and 123456 keeps
    // its six. 777 has no row expected, so it stays with an empty description, and the order given
    // is kept.
    EXPECT_EQ(d->GetSelecao(), (std::vector<std::string>{"123456:GRANDE", "00003:BEBIDAS", "00777:"}));
    EXPECT_EQ(d->GetCodigosSelecionados(), (std::vector<int>{123456, 3, 777}));
    for (int i = 0; i < d->lbDisponivel->Count(); ++i) {
        EXPECT_NE(d->lbDisponivel->Items()[i], "00003:BEBIDAS") << "a chosen code is not offered";
        EXPECT_NE(d->lbDisponivel->Items()[i], "123456:GRANDE");
    }
    d->SetSelecao({"00012:limpeza"});
    for (int i = 0; i < d->lbDisponivel->Count(); ++i)
        EXPECT_NE(d->lbDisponivel->Items()[i], "00012:LIMPEZA") << "letter case ignored";
    // Removing one item empties the list, which also shows that SetSelecao replaced the three
    // earlier codes instead of adding to them.
    d->lbSelecao->SetSelected(0, true);
    d->btnRemover->Click();
    EXPECT_TRUE(d->GetCodigosSelecionados().empty());
    // Created without an owner, so the test has to free it.
    ui::Free(d);
    Executar(*bd, {"delete from SECOES where CODIGO = 123456"});
}

}  // namespace
