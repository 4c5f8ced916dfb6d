/*
 * Lets the user pick one row of a data set that belongs to the caller, and answers with a bool.
 * Pesquisar builds the window on its stack, so construction, the modal loop and destruction all
 * happen inside that one call. The choice itself comes back through the data set, whose current
 * record is the row selected in the grid.
 */
#include "pos/TelaPesq.h"

#include "common/Funcoes.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::pdv {

TFTelaPesq::TFTelaPesq(ui::TComponent* owner, const std::string& titulo, db::TDataSet& dados) : ui::TForm(owner) {
    SetName("FTelaPesq");
    SetCaption("Resultado da Pesquisa");
    SetClientWidth(640);
    SetClientHeight(416);
    fonte_.SetDataSet(&dados);
    lblTitulo = ui::Place<ui::TLabel>(this, "lblTitulo", 8, 6, 624, 16, titulo);
    grdPesquisa = ui::Place<ui::TDBGrid>(this, "grdPesquisa", 8, 26, 624, 344);
    grdPesquisa->SetReadOnly(true);
    grdPesquisa->SetOptions((ui::dgDefaultOptions & ~ui::dgEditing) | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdPesquisa->SetDataSource(&fonte_);
    // Alternate rows in grey; the selected one in the highlight colours.
    grdPesquisa->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                          ui::TFont& fonte) {
        if (estado & ui::gdSelected) {
            fundo = ui::clHighlight;
            fonte.Color = ui::clHighlightText;
            return;
        }
        // Record numbers from 1: the even ones in the window colour.
        fundo = (grdPesquisa->PaintedRow() + 1) % 2 == 0 ? ui::clWindow : static_cast<ui::TColor>(0xC0C0C0);
        fonte.Color = static_cast<ui::TColor>(0);
    };
    grdPesquisa->OnDblClick = [this](ui::TObject*) { SetModalResult(ui::mrOk); };
    btnOK = ui::Place<ui::TButton>(this, "btnOK", 466, 380, 80, 28, "OK");
    btnOK->SetDefault(true);
    btnOK->ModalResult = ui::mrOk;
    btnCancelar = ui::Place<ui::TButton>(this, "btnCancelar", 552, 380, 80, 28, "Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
    RestaurarPosicaoForm(*this);
}

TFTelaPesq::~TFTelaPesq() {
    SalvarPosicaoForm(*this);
    // The data set outlives this window, so the source lets go of it here.
    fonte_.SetDataSet(nullptr);
}

bool TFTelaPesq::Pesquisar(const std::string& titulo, db::TDataSet& dados) {
    TFTelaPesq tela(nullptr, titulo, dados);
    return tela.ShowModal() == ui::mrOk;
}

}  // namespace quarv::pdv
