/*
 * Exercises the address dialog, the e-mail list and the person history window. The address tests
 * run against the test database: Mostrar plays the calling screen, and a script acts as the user
 * while the dialog is modal. The postal-code test points the settings at a test server of its own,
 * and the history test uses data sets in memory. A last test, built only with QUARV_TESTE_QT,
 * opens two of the dialogs as real windows and saves their pictures.
 */
#include "registers/EnderecoDialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/db/DBClient.h"
#include "platform/net/testing/ServidorCEP.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/EnderecoDados.h"
#include "registers/HistoricoAlteracaoPessoaForm.h"
#include "registers/ListaEmailsDialog.h"
#include "registers/PessoasTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class DialogosEndereco : public teste::CadastroPessoas {
protected:
    void SetUp() override {
        teste::CadastroPessoas::SetUp();
        // Clears rows left by earlier runs. The prefix also covers "RUA DO DIALOGO 2" of the
        // cancel case.
        Executar(*bd, {"delete from ENDERECOS where LOGRADOURO starting with 'RUA DO DIALOGO'"});
    }
    // What a caller does: a new address in its module, the dialog shown.
    ui::TModalResult Mostrar(TDMEndereco& dm, std::function<void(TdlgEndereco&)> script, int& id) {
        // No person filter: the new address is not tied to anyone yet.
        dm.SetPessoa(0);
        dm.Novo();
        auto* dlg = ui::New<TdlgEndereco>(nullptr);
        dlg->SetDMEndereco(&dm);
        // Must be registered before ShowModal, which does not return until the script has closed
        // the dialog.
        dialogs->ExpectModal("dlgEndereco", [&](ui::TCustomForm& f) { script(static_cast<TdlgEndereco&>(f)); });
        const ui::TModalResult r = dlg->ShowModal();
        // Read while the dialog still exists, and only after OK. On cancel the caller's id keeps
        // its value.
        if (r == ui::mrOk) id = dlg->GetIDEndereco();
        ui::Free(dlg);
        return r;
    }
};

TEST_F(DialogosEndereco, AFailedSaveKeepsTheDialogOpenAndOkGivesTheNewId) {
    // One module serves both rounds of this test, as it would for a screen that opens the dialog
    // repeatedly.
    auto dm = teste::NovoModulo<TDMEndereco>(*bd);
    const int campinas = CodigoCidade("Campinas", "SP", bd);
    int id = 0;
    const ui::TModalResult r = Mostrar(*dm, [&](TdlgEndereco& d) {
        // Focus starts away from the CEP box, so finding it there later proves that the refused
        // save moved it.
        d.edCidade->SetFocus();
        db::TDataSet& e = dm->TabelaPrincipal;
        // Only the code is set. Name and UF appear in the boxes because the field's validation
        // writes them.
        e.FieldByName("CIDADE")->SetAsInteger(campinas);
        EXPECT_EQ(d.edCidade->Text(), "Campinas");
        EXPECT_EQ(d.edUF->Text(), "SP");
        // No street and no CEP: refused, the base says why, the dialog stays.
        dialogs->ExpectMessage("", ui::mrOk);
        d.btnOk->Click();
        EXPECT_EQ(d.ModalResult(), ui::mrNone);
        EXPECT_TRUE(dm->EmEdicao());
        EXPECT_TRUE(d.edCEP->Focused());
        EXPECT_TRUE(d.btnOk->Enabled());
        EXPECT_TRUE(d.btnCancelar->Enabled());
        // Supplies what the refused save lacked. The second OK works on the same record, still in
        // edit.
        e.FieldByName("LOGRADOURO")->SetAsString("RUA DO DIALOGO");
        e.FieldByName("NUMERO")->SetAsString("7");
        e.FieldByName("CEP")->SetAsString("13.010-000");
        d.btnOk->Click();
    }, id);
    ASSERT_EQ(r, ui::mrOk);
    ASSERT_GT(id, 0);
    // The three columns are joined with bars so that one query checks them all, straight from the
    // table and not through the module.
    EXPECT_EQ(Valor(*bd, "select LOGRADOURO || '|' || CEP || '|' || CIDADE from ENDERECOS where ID = " +
                             std::to_string(id)),
              "RUA DO DIALOGO|13.010-000|" + std::to_string(campinas));
    // Cancel gives up the new address.
    const std::string antes = Valor(*bd, "select count(*) from ENDERECOS");
    EXPECT_EQ(Mostrar(*dm, [](TdlgEndereco& d) {
        d.edLogradouro->SetFocus();
        d.edLogradouro->SetText("RUA DO DIALOGO 2");
        d.btnCancelar->Click();
    }, id), ui::mrCancel);
    EXPECT_FALSE(dm->EmEdicao());
    EXPECT_EQ(Valor(*bd, "select count(*) from ENDERECOS"), antes);
}

TEST_F(DialogosEndereco, F4InThePostalCodeBoxFillsTheAddressAndTheButtonComesBackAfterAFailure) {
    net::teste::TServidorCEPTeste cep(false);
    // Registered by digits alone, while the test types "01.001-000". The look-up has to match the
    // two forms.
    cep.Adicionar("01001000", {"Praça da Sé", "", "Sé", "São Paulo", "SP", "3550308"});
    // Sends the look-up to the test server. "matching (NOME)" replaces an existing setting instead
    // of adding a second one.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.cep.url', 4, '" +
                   cep.Url() + "') matching (NOME)"});
    auto dm = teste::NovoModulo<TDMEndereco>(*bd);
    int id = 0;
    Mostrar(*dm, [&](TdlgEndereco& d) {
        d.edCEP->SetFocus();
        d.edCEP->SetText("01.001-000");
        // Goes through the box's key handler, unlike the direct call to BuscarCEP further down.
        ui::SendKey(d.edCEP, ui::VK_F4);
        // The server's "Praça da Sé" arrives upper-cased, accents included, because the module
        // converts the street.
        EXPECT_EQ(dm->TabelaPrincipal.FieldByName("LOGRADOURO")->AsString(), "PRAÇA DA SÉ");
        EXPECT_EQ(dm->TabelaPrincipal.FieldByName("CIDADE")->AsInteger(), CodigoCidade("São Paulo", "SP", bd));
        EXPECT_TRUE(d.edNumero->Focused()) << "a street found moves on to the number";
        EXPECT_TRUE(d.btnBuscarCEP->Enabled());
        d.edCEP->SetFocus();
        // A CEP the server was not given, so the look-up raises. The button must be enabled again
        // all the same.
        d.edCEP->SetText("99.999-999");
        EXPECT_THROW(d.BuscarCEP(), rtl::Exception);
        EXPECT_TRUE(d.btnBuscarCEP->Enabled());
        // Closes the dialog; without it the modal loop would not end.
        d.btnCancelar->Click();
    }, id);
}

TEST_F(DialogosEndereco, TheEmailListRefusesInvalidAndRepeatedAddresses) {
    auto* d = ui::New<TdlgListaEmails>(nullptr);
    // Three parts, the middle one blank: it is dropped and the others are trimmed, which leaves
    // two lines.
    d->SetEmails(" a@x.com.br ; ;b@y.com");
    ASSERT_EQ(d->lstEmails->Items().Count(), 2);
    EXPECT_EQ(d->GetEmails(), "a@x.com.br;b@y.com");
    d->edEmail->SetText("c@z.com");
    // Text in the box is enough for adding, but removing needs a selected line and none is
    // selected yet.
    EXPECT_TRUE(d->btnAdicionar->Enabled());
    EXPECT_FALSE(d->btnRemover->Enabled());
    d->btnAdicionar->Click();
    EXPECT_EQ(d->GetEmails(), "a@x.com.br;b@y.com;c@z.com");
    // The first address in capitals, which must count as a repeat.
    d->edEmail->SetText("A@X.COM.BR");
    EXPECT_THROW(
        {
            try {
                d->Adicionar();
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "E-mail já está na lista");
                // The inner catch checks the text, and rethrowing lets EXPECT_THROW see the
                // exception as well.
                throw;
            }
        },
        rtl::Exception);
    d->edEmail->SetText("sem arroba");
    EXPECT_THROW(d->Adicionar(), rtl::Exception);
    // The second line changed into the first is refused; the list stays.
    d->lstEmails->SetItemIndex(1);
    // Called by hand, since setting the index from code is not a click.
    d->LinhaClicada();
    EXPECT_EQ(d->edEmail->Text(), "b@y.com");
    EXPECT_TRUE(d->btnAlterar->Enabled());
    d->edEmail->SetText("a@x.com.br");
    EXPECT_THROW(d->Alterar(), rtl::Exception);
    d->edEmail->SetText("novo@y.com");
    // Replaces the line in place: the new address stays second and is still the selected line,
    // which Remover then takes out.
    d->Alterar();
    EXPECT_EQ(d->GetEmails(), "a@x.com.br;novo@y.com;c@z.com");
    d->Remover();
    EXPECT_EQ(d->GetEmails(), "a@x.com.br;c@z.com");
    ui::Free(d);
}

TEST_F(DialogosEndereco, TheHistoryWindowShowsTheVersionsWithTheirTypesInWordsAndRefusesEditing) {
    db::TClientDataSet historico, pessoa;
    for (const char* c : {"DATA_HORA", "SITUACAO", "TIPO_PESSOA", "NOME_RAZAOSOCIAL", "LOGRADOURO"})
        historico.AddField(c, db::TFieldType::ftString, 60);
    historico.AddField("TIPO_IE", db::TFieldType::ftInteger);
    historico.CreateDataSet();
    auto versao = [&](const char* tipo, const char* nome, int ie) {
        historico.Append();
        historico.FieldByName("TIPO_PESSOA")->SetAsString(tipo);
        historico.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
        historico.FieldByName("TIPO_IE")->SetAsInteger(ie);
        historico.Post();
    };
    // The long name is there for the width check below, where the column must shrink once this row
    // is gone.
    versao("J", "UM NOME MUITO MAIS LONGO QUE OS OUTROS DA LISTA", 9);
    versao("F", "MARIA", 1);
    historico.First();
    pessoa.AddField("CODIGO", db::TFieldType::ftInteger);
    pessoa.CreateDataSet();
    auto* f = ui::New<TFormHistoricoAlteracaoPessoa>(nullptr);
    f->SetDataSets(&historico, &pessoa);
    EXPECT_EQ(f->edTipoPessoa->Text(), "Jurídica");
    EXPECT_EQ(f->edTipoIE->Text(), "9 - Não-Contribuinte");
    // Moving the cursor alone must refresh the boxes: "F" reads "Feminino" and 1 reads "1 -
    // Contribuinte ICMS".
    historico.Next();
    EXPECT_EQ(f->edTipoPessoa->Text(), "Feminino");
    EXPECT_EQ(f->edTipoIE->Text(), "1 - Contribuinte ICMS");
    ui::TDBGrid& g = *f->grdHistoricoAlteracaoPessoa;
    // The column is found by field name, so its position does not matter. If it is missing, -1
    // stops the test before it is used as an index.
    int nome = -1;
    for (int i = 0; i < g.Columns().Count(); ++i)
        if (g.Columns()[i]->FieldName() == "NOME_RAZAOSOCIAL") nome = i;
    ASSERT_GE(nome, 0);
    // Kept from the first opening, to compare with the width after the set is reopened.
    const int largura = g.Columns()[nome]->Width();
    historico.Close();
    historico.Open();   // reopened without rows: the titles alone count
    EXPECT_LT(g.Columns()[nome]->Width(), largura) << "fitted whenever the query opens";
    EXPECT_EQ(f->edTipoPessoa->Text(), "");
    // With AutoEdit off, typing in a bound box cannot put the data set in edit.
    EXPECT_FALSE(f->dsHistorico.AutoEdit);
    EXPECT_FALSE(f->dsPessoa.AutoEdit);
    ui::Free(f);
}

}  // namespace

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"

namespace {

class DialogosEnderecoJanela : public ui::qt::QtUiTest {};

// The address dialog on a new address and the e-mail list as real windows
// (screenshots kept under the build folder).
TEST_F(DialogosEnderecoJanela, Screenshots) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    auto dm = teste::NovoModulo<TDMEndereco>(bd);
    // The record must be in edit before its fields are set below.
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("LOGRADOURO")->SetAsString("RUA DAS FLORES");
    dm->TabelaPrincipal.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("Campinas", "SP", &bd));
    auto* endereco = ui::New<TdlgEndereco>(nullptr);
    endereco->SetDMEndereco(dm.get());
    auto* emails = ui::New<TdlgListaEmails>(nullptr);
    emails->SetEmails("compras@cliente.com.br;financeiro@cliente.com.br");
    // The pair type is written out because the two dialogs are of different classes and the loop
    // needs their common base.
    for (std::pair<ui::TCustomForm*, const char*> j : {std::pair<ui::TCustomForm*, const char*>{endereco, "dlgEndereco.png"},
                                                       {emails, "dlgListaEmails.png"}}) {
        // Show returns at once, unlike ShowModal. The pending messages are then processed so that
        // the window is drawn before its picture is taken.
        j.first->Show();
        ui::Application().ProcessMessages();
        const std::string arquivo = OutputDir() + "/" + j.second;
        EXPECT_TRUE(ui::qt::SaveScreenshot(*j.first, arquivo));
        EXPECT_TRUE(std::filesystem::exists(arquivo));
    }
    ui::Free(emails);
    // The dialog's data source points at the module's table, so the dialog goes first. The unsaved
    // address is given up after it.
    ui::Free(endereco);
    dm->Desistir();
}

}  // namespace
#endif
