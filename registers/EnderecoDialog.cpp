/*
 * Builds the address dialog and drives a TDMEndereco module that the caller supplies. The boxes
 * are bound to the module's table through dsEndereco, so typed text goes to the record and the
 * dialog only triggers saving, giving up and the look-ups. SetDMEndereco must come before the
 * dialog is shown; without a module the look-ups do nothing and Ok cannot succeed. After mrOk the
 * caller reads GetIDEndereco.
 */
#include "registers/EnderecoDialog.h"

#include "framework/ControlesCadastro.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "registers/EnderecoDados.h"

namespace quarv {

namespace {

ui::TDBEdit* caixaEndereco(TdlgEndereco& dlg, const char* nome, const char* rotulo, const char* campo, int x, int y,
                           int largura) {
    RotuloCadastro(dlg, dlg.pnlDialog, std::string("lbl") + nome, rotulo, x, y);
    // The label sits at y and the box 16 below it. The city row at 92 puts its box at 108, level
    // with its search button at 107.
    auto* e = ui::Place<ui::TDBEdit>(dlg.pnlDialog, &dlg, std::string("ed") + nome, x, y + 16, largura, 21);
    e->SetDataSource(&dlg.dsEndereco);
    e->SetDataField(campo);
    return e;
}

ui::TSpeedButton* botaoEndereco(TdlgEndereco& dlg, const char* nome, const char* dica, int x, int y) {
    auto* b = ui::Place<ui::TSpeedButton>(dlg.pnlDialog, &dlg, nome, x, y, 23, 22, "...");
    b->SetHint(dica);
    return b;
}

}  // namespace

TdlgEndereco::TdlgEndereco(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgEndereco");
    SetCaption("Endereço");
    SetClientHeight(230);
    pnlDialog->SetHeight(177);
    btnOk->SetTop(195);
    btnCancelar->SetTop(195);
    edLogradouro = caixaEndereco(*this, "Logradouro", "Logradouro", "LOGRADOURO", 8, 8, 330);
    edNumero = caixaEndereco(*this, "Numero", "Número", "NUMERO", 346, 8, 80);
    edComplemento = caixaEndereco(*this, "Complemento", "Complemento", "COMPLEMENTO", 8, 50, 200);
    edBairro = caixaEndereco(*this, "Bairro", "Bairro", "BAIRRO", 216, 50, 210);
    // Bound to the city's name, not its code. The module turns a typed name into the code.
    edCidade = caixaEndereco(*this, "Cidade", "Cidade", "NOME_CIDADE", 8, 92, 270);
    btnPesquisarCidade = botaoEndereco(*this, "btnPesquisarCidade", "Pesquisar cidade", 280, 107);
    edUF = caixaEndereco(*this, "UF", "UF", "UF", 308, 92, 40);
    edCEP = caixaEndereco(*this, "CEP", "CEP", "CEP", 8, 134, 100);
    btnBuscarCEP = botaoEndereco(*this, "btnBuscarCEP", "Buscar CEP", 110, 149);
    // With mrNone a click does not close the dialog by itself. Ok and Cancelar set the result once
    // their work is done.
    btnOk->ModalResult = ui::mrNone;
    btnCancelar->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { Ok(); };
    btnCancelar->OnClick = [this](ui::TObject*) { Cancelar(); };
    btnBuscarCEP->OnClick = [this](ui::TObject*) { BuscarCEP(); };
    btnPesquisarCidade->OnClick = [this](ui::TObject*) {
        // Checked at each click, because the module is set after construction and may be null.
        if (FDM) FDM->PesquisarCidade();
    };
    edCEP->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F4) BuscarCEP();
    };
    for (ui::TDBEdit* e : {edCidade, edUF})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5 && FDM) FDM->PesquisarCidade();
        };
}

void TdlgEndereco::SetDMEndereco(TDMEndereco* DM) {
    FDM = DM;
    dsEndereco.SetDataSet(DM ? &DM->TabelaPrincipal : nullptr);
}

int TdlgEndereco::GetIDEndereco() const {
    // Gives 0 when there is no module, its table is closed or it has no record.
    return FDM && FDM->TabelaPrincipal.Active() && !FDM->TabelaPrincipal.IsEmpty()
               ? FDM->TabelaPrincipal.FieldByName("ID")->AsInteger()
               : 0;
}

void TdlgEndereco::Ok() {
    // Both buttons stay off during the save, so a second click cannot start another one or cancel
    // midway.
    btnOk->SetEnabled(false);
    btnCancelar->SetEnabled(false);
    // Counts as saved only if Gravar succeeds and the record has also left edit.
    const bool gravado = FDM && FDM->Gravar() && !FDM->EmEdicao();
    btnOk->SetEnabled(true);
    btnCancelar->SetEnabled(true);
    if (gravado)
        SetModalResult(ui::mrOk);
    else if (edCEP->CanFocus())
        edCEP->SetFocus();
}

void TdlgEndereco::Cancelar() {
    btnOk->SetEnabled(false);
    btnCancelar->SetEnabled(false);
    // The record is given up before the dialog closes, so the caller gets the module back out of
    // edit.
    if (FDM) FDM->Desistir(false);
    btnOk->SetEnabled(true);
    btnCancelar->SetEnabled(true);
    SetModalResult(ui::mrCancel);
}

void TdlgEndereco::BuscarCEP() {
    if (!FDM) return;
    btnBuscarCEP->SetEnabled(false);
    try {
        // Lives only inside the try block, so the wait cursor is released before an error reaches
        // the caller.
        ui::TWaitCursor espera;
        FDM->BuscarCEP(edCEP->Text());
    } catch (...) {
        // The button must come back before the error goes on, or the look-up could not be tried
        // again.
        btnBuscarCEP->SetEnabled(true);
        throw;
    }
    btnBuscarCEP->SetEnabled(true);
}

}  // namespace quarv
