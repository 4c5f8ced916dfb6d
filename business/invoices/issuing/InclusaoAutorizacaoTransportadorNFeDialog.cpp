/*
 * Builds the dialog's controls in code and wires them to two actions: Pesquisar fills the three
 * text fields from the register, and Confirmar checks the CNPJ before it lets the dialog close.
 * The fields stay editable after a search, and the getters read the controls at the moment of the
 * call, so nothing is copied aside on OK.
 */
#include "business/invoices/issuing/InclusaoAutorizacaoTransportadorNFeDialog.h"

#include "common/Funcoes.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

TdlgInclusaoAutorizacaoTransportadorNFe::TdlgInclusaoAutorizacaoTransportadorNFe(ui::TComponent* AOwner)
    : TdlgModelo(AOwner) {
    SetName("dlgInclusaoAutorizacaoTransportadorNFe");
    SetCaption("Inclusão de autorização de transportador interessado");
    SetClientWidth(452);
    SetClientHeight(190);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 436, 140);
    btnOk->SetBounds(288, 157, 75, 25);
    btnCancelar->SetBounds(369, 157, 75, 25);
    // With mrNone the click alone does not close the dialog; Confirmar sets mrOk once the CNPJ has
    // passed.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { Confirmar(); };
    ui::TWinControl* p = pnlDialog;
    ui::Place<ui::TLabel>(p, this, "lblNome", 12, 10, 200, 15, "Nome");
    edNome = ui::Place<ui::TEdit>(p, this, "edNome", 12, 26, 380, 21);
    btnPesquisar = ui::Place<ui::TSpeedButton>(p, this, "btnPesquisar", 396, 26, 23, 21, "...");
    btnPesquisar->SetHint("Pesquisar transportador");
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
    edNome->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            // Zeroing the key marks F5 as handled, so the edit does not process it as well.
            k = 0;
            btnPesquisar->Click();
        }
    };
    ui::Place<ui::TLabel>(p, this, "lblCPFCNPJ", 12, 54, 150, 15, "CPF/CNPJ");
    edCPFCNPJ = ui::Place<ui::TEdit>(p, this, "edCPFCNPJ", 12, 70, 150, 21);
    // Formatting is for display: GetCNPJ filters the text again, so the punctuation does not reach
    // the caller.
    edCPFCNPJ->OnExit = [this](ui::TObject*) { edCPFCNPJ->SetText(FormatarCPFCNPJ(edCPFCNPJ->Text())); };
    ui::Place<ui::TLabel>(p, this, "lblIE", 172, 54, 150, 15, "IE");
    edIE = ui::Place<ui::TEdit>(p, this, "edIE", 172, 70, 150, 21);
    chkPermitirAutorizar =
        ui::Place<ui::TCheckBox>(p, this, "chkPermitirAutorizar", 12, 104, 300, 17, "Permitir autorizar terceiros");
    SetActiveControl(edNome);
}

TdlgInclusaoAutorizacaoTransportadorNFe::~TdlgInclusaoAutorizacaoTransportadorNFe() { ui::Free(FTransportadores); }

// The CNPJ as typed, an alphanumeric one's letters kept (in capitals).
std::string TdlgInclusaoAutorizacaoTransportadorNFe::GetCNPJ() const { return rtl::CaracteresCPFCNPJ(edCPFCNPJ->Text()); }
std::string TdlgInclusaoAutorizacaoTransportadorNFe::GetIE() const { return edIE->Text(); }
std::string TdlgInclusaoAutorizacaoTransportadorNFe::GetNome() const { return rtl::Trim(edNome->Text()); }
bool TdlgInclusaoAutorizacaoTransportadorNFe::GetPermiteAutorizar() const { return chkPermitirAutorizar->Checked(); }

void TdlgInclusaoAutorizacaoTransportadorNFe::Pesquisar() {
    // Created at the first search and kept for later ones; the destructor releases it.
    if (!FTransportadores) FTransportadores = ui::New<TDMTransportadores>(nullptr, nullptr, true);
    // A search given up, or one that leaves no open row, returns here and keeps what was typed.
    if (!FTransportadores->Pesquisar() || !FTransportadores->TabelaPrincipal.Active() ||
        FTransportadores->TabelaPrincipal.IsEmpty())
        return;
    db::TDataSet& t = FTransportadores->TabelaPrincipal;
    edNome->SetText(t.FieldByName("NOME_RAZAOSOCIAL")->AsString());
    edCPFCNPJ->SetText(t.FieldByName("CPF_CNPJ")->AsString());
    edIE->SetText(t.FieldByName("RG_IE")->AsString());
}

void TdlgInclusaoAutorizacaoTransportadorNFe::Confirmar() {
    const std::string cnpj = GetCNPJ();
    // The length test refuses an 11-digit CPF, even a valid one, which the register search may
    // well have put in the field.
    if (cnpj.size() < 14 || !CPFCNPJValido(cnpj)) {
        ui::MessageDlg("CNPJ inválido", ui::mtError, ui::mbOK);
        edCPFCNPJ->SetFocus();
        return;
    }
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
