/*
 * Joins a code box to a read-only description by way of a cost-centre data module. Typing,
 * SetCentroCusto and the search all end in the code box, whose OnChange runs codigoAlterado; that
 * one path refreshes the description and then tells the listener.
 */
#include "registers/FiltroCCustoFrame.h"

#include "common/UnitDados.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/CentroCustoDados.h"

namespace quarv {

TFrameFiltroCCusto::TFrameFiltroCCusto(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 373, 22);
    lblCCusto = ui::Place<ui::TLabel>(this, "lblCCusto", 0, 4, 84, 13, "Centro de custo:");
    edCCusto = ui::Place<ui::TEdit>(this, "edCCusto", 88, 0, 77, 21);
    lblCCusto->FocusControl = edCCusto;
    edDescricaoCCusto = ui::Place<ui::TEdit>(this, "edDescricaoCCusto", 167, 0, 181, 21);
    edDescricaoCCusto->SetReadOnly(true);
    edDescricaoCCusto->SetColor(ui::clBtnFace);
    edDescricaoCCusto->TabStop = false;
    btnPesquisar = ui::Place<ui::TSpeedButton>(this, "btnPesquisar", 350, 0, 23, 22);
    btnPesquisar->Flat = true;
    btnPesquisar->SetHint("Pesquisar (F5)");
    btnPesquisar->ShowHint = true;
    ui::LoadStockGlyph(btnPesquisar->Glyph(), "search");
    // The module after the components.
    FDMCentroCusto = ui::New<TDMCentroCusto>(this);
    // Connected only now because codigoAlterado and Pesquisar use FDMCentroCusto without a null
    // check.
    edCCusto->OnChange = [this](ui::TObject*) { codigoAlterado(); };
    edCCusto->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            // A key set to 0 counts as handled, so F5 goes no further than this box.
            k = 0;
            Pesquisar();
        }
    };
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
}

TFrameFiltroCCusto::~TFrameFiltroCCusto() {
    ui::Free(FDMCentroCusto);
    FDMCentroCusto = nullptr;
}

void TFrameFiltroCCusto::Limpar() {
    edCCusto->SetText("");
    edDescricaoCCusto->SetText("");
}

std::string TFrameFiltroCCusto::GetCentroCusto() const { return edCCusto->Text(); }

void TFrameFiltroCCusto::SetCentroCusto(const std::string& codigo) { edCCusto->SetText(codigo); }

void TFrameFiltroCCusto::codigoAlterado() {
    // One look-up per change: the description only for a whole code.
    edDescricaoCCusto->SetText("");
    if (FDMCentroCusto->Localizar("CODIGO", edCCusto->Text(), 0, false))
        edDescricaoCCusto->SetText(FDMCentroCusto->TabelaPrincipal.FieldByName("DESCRICAO")->AsString());
    // Called whether or not the code was found, and after the description is settled, so a
    // listener can read both boxes.
    if (FOnAlterar) FOnAlterar(this);
}

void TFrameFiltroCCusto::Pesquisar() {
    FDMCentroCusto->Pesquisar(false);
    db::TIBDataSet& t = FDMCentroCusto->TabelaPrincipal;
    // With no open row the typed code stays as it was; otherwise this write runs codigoAlterado,
    // which fills in the description.
    if (t.Active() && !t.IsEmpty()) edCCusto->SetText(t.FieldByName("CODIGO")->AsString());
}

}  // namespace quarv
