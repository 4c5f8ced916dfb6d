/*
 * Shows a caller's data set in a read-only grid and reports whether a row was confirmed.
 * SelecionarLinhaGrid builds the dialog, attaches the set, runs it modally and frees it. The set
 * is shared, not copied: moving in the grid moves the caller's own cursor, so no row is handed
 * back. The dialog also hangs a link of its own on the set, to redo the titles when the set opens
 * or closes.
 */
#include "framework/SelecaoGridDialog.h"

#include "framework/LayoutForm.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"

namespace quarv {

struct TdlgSelecaoGrid::TLigacao : db::TDataLink {
    explicit TLigacao(TdlgSelecaoGrid& d) : dlg(d) {}
    void ActiveChanged() override { dlg.TitulosMaiusculos(); }
    TdlgSelecaoGrid& dlg;
};

TdlgSelecaoGrid::TdlgSelecaoGrid(ui::TComponent* AOwner)
    : ui::TForm(AOwner), FLigacao(std::make_unique<TLigacao>(*this)) {
    SetName("dlgSelecaoGrid");
    SetCaption("Selecione o item desejado");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(320);
    grdGrid = ui::Place<ui::TDBGrid>(this, this, "grdGrid", ui::alClient);
    grdGrid->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                        ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdGrid->SetReadOnly(true);
    grdGrid->SetDataSource(&dsGrid);
    grdGrid->OnDblClick = [this](ui::TObject*) { SetModalResult(ui::mrOk); };
    grdGrid->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        // Taken here, so that the grid does not also move to the next row.
        if (k == ui::VK_RETURN) {
            SetModalResult(ui::mrOk);
            k = 0;
        } else if (k == ui::VK_ESCAPE) {
            SetModalResult(ui::mrCancel);
            k = 0;
        }
    };
    OnCreate = [this](ui::TObject*) { RestaurarLayoutForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        if (ModalResult() == ui::mrOk) SalvarLayoutForm(*this);
    };
}

TdlgSelecaoGrid::~TdlgSelecaoGrid() {
    // The set outlives the dialog, so the link has to leave its list before FLigacao is destroyed;
    // otherwise the set would notify a freed object.
    if (dsGrid.DataSet()) dsGrid.DataSet()->RemoveLink(FLigacao.get());
}

void TdlgSelecaoGrid::SetDataSet(db::TDataSet* DataSet) {
    // Done while dsGrid still names the old set, which would otherwise go on notifying this
    // dialog.
    if (dsGrid.DataSet()) dsGrid.DataSet()->RemoveLink(FLigacao.get());
    dsGrid.SetDataSet(DataSet);
    if (DataSet) DataSet->AddLink(FLigacao.get());
    // A set that is already open gets its titles here, without waiting for ActiveChanged.
    TitulosMaiusculos();
}

void TdlgSelecaoGrid::TitulosMaiusculos() {
    db::TDataSet* d = dsGrid.DataSet();
    if (!d || !d->Active()) return;
    for (int i = 0; i < grdGrid->Columns().Count(); ++i) {
        ui::TColumn* c = grdGrid->Columns()[i];
        c->Title.Caption = rtl::AnsiUpperCase(c->TitleCaption());
    }
}

}  // namespace quarv

namespace quarv {

bool SelecionarLinhaGrid(db::TDataSet& DataSet) {
    auto* dlg = ui::New<TdlgSelecaoGrid>(nullptr);
    dlg->SetDataSet(&DataSet);
    // A result other than mrOk counts as cancelled.
    const bool ok = dlg->ShowModal() == ui::mrOk;
    ui::Free(dlg);
    return ok;
}

}  // namespace quarv
