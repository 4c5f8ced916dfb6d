/*
 * Joins a number box to the search of the collections data module. F5 in the box and a click on
 * the button both reach Pesquisar, which copies NUMERO of the module's current record into the
 * box. GetNumero reads the box alone, so a typed number is never looked up.
 */
#include "framework/filtroCobranca.h"

#include "framework/DadosMCadastro.h"
#include "framework/InterfacesCobranca.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TFrameFiltroCobranca::TFrameFiltroCobranca(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    // The module first, as the components rely on it.
    if (ServicosCobrancaDisponiveis()) FDMCobranca = ServicosCobranca().CriarDMCobranca(this, nullptr, false);
    SetBounds(0, 0, 163, 22);
    lblCobranca = ui::Place<ui::TLabel>(this, "lblCobranca", 0, 4, 70, 13, "Nº Cobrança:");
    edCobranca = ui::Place<TEdicaoNumero>(this, "edCobranca", 74, 0, 65, 21);
    edCobranca->SetDisplayFormat("0000000");
    lblCobranca->FocusControl = edCobranca;
    btnPesquisarCobranca = ui::Place<ui::TSpeedButton>(this, "btnPesquisarCobranca", 140, 0, 23, 22);
    btnPesquisarCobranca->Flat = true;
    btnPesquisarCobranca->SetHint("Pesquisar (F5)");
    btnPesquisarCobranca->ShowHint = true;
    ui::LoadStockGlyph(btnPesquisarCobranca->Glyph(), "search");
    edCobranca->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            // Zeroing the key marks F5 as handled, so it goes no further once the search has run.
            k = 0;
            Pesquisar();
        }
    };
    btnPesquisarCobranca->OnClick = [this](ui::TObject*) { Pesquisar(); };
}

TFrameFiltroCobranca::~TFrameFiltroCobranca() {
    ui::Free(FDMCobranca);
    FDMCobranca = nullptr;
}

void TFrameFiltroCobranca::SetFocus() {
    if (CanFocus()) TWinControl::SetFocus();
    if (edCobranca->CanFocus()) edCobranca->SetFocus();
}

void TFrameFiltroCobranca::Limpar() { edCobranca->Limpar(); }

int TFrameFiltroCobranca::GetNumero() const { return static_cast<int>(edCobranca->Valor()); }

void TFrameFiltroCobranca::Pesquisar() {
    // The constructor skips creation when the service is not available, so creation is tried again
    // here, this time without that test.
    if (!FDMCobranca) FDMCobranca = ServicosCobranca().CriarDMCobranca(this, nullptr, false);
    if (!FDMCobranca) return;
    FDMCobranca->Pesquisar(false);
    db::TIBDataSet& t = FDMCobranca->TabelaPrincipal;
    // With the table closed or empty, the number already in the box stays.
    if (t.Active() && !t.IsEmpty()) edCobranca->SetValor(t.FieldByName("NUMERO")->AsInteger());
}

}  // namespace quarv
