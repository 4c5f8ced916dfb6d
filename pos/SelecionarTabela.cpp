/*
 * Shows a list of price tables in a modal grid and leaves the choice in the data set itself: the
 * grid moves the current row of the caller's data set, and Selecionar reports whether the dialog
 * closed with Ok. Cancelling does not move the row back.
 */
#include "pos/SelecionarTabela.h"

#include <tuple>

#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"

namespace quarv::pdv {

TdlgSelecionarTabela::TdlgSelecionarTabela(ui::TComponent* owner, db::TDataSet& precos) : ui::TForm(owner) {
    SetName("dlgSelecionarTabela");
    SetCaption("Tabela de Preços");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(320);
    SetClientHeight(260);
    KeyPreview = true;
    EnterAsTab = true;
    fonte_.SetDataSet(&precos);
    lblTabela = CriarControle<ui::TLabel>(this, this, "lblTabela", 8, 8, 300, 16);
    lblTabela->SetCaption("Selecione a tabela:");
    grdTabelas = CriarControle<ui::TDBGrid>(this, this, "grdTabelas", 8, 28, 304, 186);
    grdTabelas->SetReadOnly(true);
    // Whole rows are selected and cells are not edited, since the answer is the current row, not a
    // cell.
    grdTabelas->SetOptions((ui::dgDefaultOptions & ~ui::dgEditing) | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdTabelas->SetDataSource(&fonte_);
    for (auto [campo, titulo, largura] : {std::tuple{"CODIGO", "Código", 45}, std::tuple{"DESCRICAO", "Descrição", 226}}) {
        ui::TColumn* c = grdTabelas->Columns().Add();
        c->SetFieldName(campo);
        c->Title.Caption = titulo;
        c->SetWidth(largura);
    }
    btnOk = CriarControle<ui::TButton>(this, this, "btnOk", 150, 224, 78, 28);
    btnOk->SetCaption("Ok");
    btnOk->ModalResult = ui::mrOk;
    btnCancelar = CriarControle<ui::TButton>(this, this, "btnCancelar", 234, 224, 78, 28);
    btnCancelar->SetCaption("Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
}

// The data set belongs to the caller and outlives the dialog, so it is unlinked before fonte_ and
// the grid are destroyed.
TdlgSelecionarTabela::~TdlgSelecionarTabela() { fonte_.SetDataSet(nullptr); }

bool TdlgSelecionarTabela::Selecionar(db::TDataSet& precos) {
    TdlgSelecionarTabela d(nullptr, precos);
    return d.ShowModal() == ui::mrOk;
}

}  // namespace quarv::pdv
