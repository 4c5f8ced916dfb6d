/*
 * Asks for a number of days without purchases, a target situation and a motive, then has
 * AtualizarSituacaoClientes apply the change to the clients. The constructor lays out the controls
 * and takes the modal result away from the OK button, so the click handler alone decides when OK
 * ends the dialog. The handler turns the combo's index into a one-letter code and sets the OK
 * result once the update has returned without an exception.
 */
#include "business/reports/AtualizarSituacaoClientes.h"

#include "framework/EdicaoNumero.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DadosClientes.h"

namespace quarv {

namespace {
// One code for each entry of CBSituacaoCliente, in the same order: index 0, "VIP", gives 'V' and
// index 4, "Inativo", gives 'I'. Changing the order of one list without the other would send the
// wrong code.
const char kCodigos[] = {'V', 'P', 'R', 'N', 'I'};
}

TFAtualizarSituacaoClientes::TFAtualizarSituacaoClientes(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("FAtualizarSituacaoClientes");
    SetCaption("Atualizar Situação de Clientes");
    SetClientWidth(420);
    SetClientHeight(210);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 404, 156);
    btnOk->SetBounds(256, 175, 75, 25);
    btnCancelar->SetBounds(337, 175, 75, 25);
    auto* p = pnlDialog;
    ui::Place<ui::TLabel>(p, this, "lblDias", 12, 16, 160, 13, "Clientes que não compram há");
    edDias = ui::Place<TEdicaoNumero>(p, this, "edDias", 178, 12, 60, 21);
    edDias->SetDisplayFormat("0");
    ui::Place<ui::TLabel>(p, this, "lblDiasFim", 244, 16, 40, 13, "dias.");
    chkIncluirInativos = ui::Place<ui::TCheckBox>(p, this, "chkIncluirInativos", 12, 42, 150, 17, "Incluir inativos");
    chkIncluirNegativados =
        ui::Place<ui::TCheckBox>(p, this, "chkIncluirNegativados", 180, 42, 170, 17, "Incluir negativados");
    ui::Place<ui::TLabel>(p, this, "lblSituacao", 12, 74, 60, 13, "Situação:");
    CBSituacaoCliente = ui::Place<ui::TComboBox>(p, this, "CBSituacaoCliente", 80, 70, 170, 21);
    CBSituacaoCliente->SetStyle(ui::csDropDownList);
    for (const char* s : {"VIP", "Padrão", "Com Restrições", "Negativado", "Inativo"}) CBSituacaoCliente->Items().Add(s);
    // Starts on "Com Restrições", which kCodigos maps to 'R'.
    CBSituacaoCliente->SetItemIndex(2);
    ui::Place<ui::TLabel>(p, this, "lblMotivo", 12, 106, 60, 13, "Motivo:");
    edMotivo = ui::Place<ui::TEdit>(p, this, "edMotivo", 80, 102, 310, 21);
    // The update runs first; only then the dialog closes.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { btnOkClick(); };
}

void TFAtualizarSituacaoClientes::btnOkClick() {
    const int i = CBSituacaoCliente->ItemIndex();
    // The index is -1 when nothing is chosen; the upper bound keeps the lookup inside kCodigos.
    if (i < 0 || i >= static_cast<int>(std::size(kCodigos))) {
        ui::MessageDlg("Informe a situação!", ui::mtWarning, ui::mbOK);
        return;
    }
    try {
        AtualizarSituacaoClientes(kCodigos[i], edMotivo->Text(), static_cast<int>(edDias->Valor()),
                                  chkIncluirInativos->Checked(), chkIncluirNegativados->Checked());
    } catch (const rtl::Exception& e) {
        // Returning here leaves the modal result unset, so what was typed is still there for
        // another try.
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return;
    }
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
