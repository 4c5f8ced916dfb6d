/*
 * Finds a product by its code and shows the description beside it. Typing, SetProduto, Limpar and
 * a search result all work by changing the code box, whose OnChange leads to codigoAlterado; that
 * refreshes the description, the owner's string and the listener. The data module stays null when
 * the products service is not available, and lookup and search then do nothing.
 */
#include "framework/filtroProduto.h"

#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastro.h"
#include "framework/InterfacesProdutos.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TframeFiltroProduto::TframeFiltroProduto(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 419, 22);
    lblProduto = ui::Place<ui::TLabel>(this, this, "lblProduto", 0, 4, 42, 13, "Produto:");
    edProduto = ui::Place<ui::TEdit>(this, this, "edProduto", 92, 0, 113, 21);
    lblProduto->FocusControl = edProduto;
    edDescProduto = ui::Place<ui::TEdit>(this, this, "edDescProduto", 208, 0, 185, 21);
    edDescProduto->SetReadOnly(true);
    edDescProduto->SetColor(ui::clBtnFace);
    edDescProduto->TabStop = false;
    btnPesqProduto = ui::Place<ui::TSpeedButton>(this, this, "btnPesqProduto", 396, 0, 23, 22);
    btnPesqProduto->Flat = true;
    btnPesqProduto->SetHint("Pesquisar (F5)");
    ui::LoadStockGlyph(btnPesqProduto->Glyph(), "search");
    btnPesqProduto->ShowHint = true;
    btnPesqProduto->OnClick = [this](ui::TObject*) { Pesquisar(); };
    edProduto->OnChange = [this](ui::TObject*) { codigoAlterado(); };
    edProduto->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        // A zeroed key counts as handled, so F5 goes no further.
        k = 0;
        Pesquisar();
    };
    if (ServicosProdutosDisponiveis()) {
        FDataModule = ServicosProdutos().CriarDMProdutos(this, nullptr, true);
        ServicosProdutos().SetMostrarInativos(*FDataModule, false);
    }
}

void TframeFiltroProduto::codigoAlterado() {
    // Cleared before the lookup, so that an unknown code does not keep the previous product's
    // description.
    edDescProduto->Clear();
    const std::string codigo = edProduto->Text();
    if (FDataModule && FDataModule->Localizar("CODIGO", codigo, 0, false) && ModuloTemRegistro(FDataModule))
        edDescProduto->SetText(FDataModule->TabelaPrincipal.FieldByName("DESCRICAO")->AsString());
    // Stored even when no product matches: on the way to "P1" the owner's string holds "P". It is
    // written before FOnChange runs, so the listener already sees the new code.
    if (Produto) *Produto = codigo;
    if (FOnChange) FOnChange(this);
}

void TframeFiltroProduto::Pesquisar() {
    // A cancelled search or one without a record leaves the typed code as it was.
    if (!FDataModule || !FDataModule->Pesquisar(false) || !ModuloTemRegistro(FDataModule)) return;
    Escolher(FDataModule->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TframeFiltroProduto::Escolher(const std::string& codigo) {
    edProduto->SetText(codigo);
    // The codes compare as text: an end of "150" is raised by a start of "200", but an end of "9"
    // stays with a start of "10", because "9" sorts after "1".
    if (FFrameFinal && FFrameFinal->GetProduto() < codigo) FFrameFinal->SetProduto(codigo);
}

void TframeFiltroProduto::SetCaption(std::string_view s) {
    lblProduto->SetCaption(rtl::EndsStr(":", s) ? std::string(s) : std::string(s) + ":");
}

void TframeFiltroProduto::SetFocus() {
    if (edProduto->CanFocus()) edProduto->SetFocus();
}

void TframeFiltroProduto::SetEnabled(bool e) {
    ui::TFrame::SetEnabled(e);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblProduto, edProduto, edDescProduto, btnPesqProduto})
        c->SetEnabled(e);
}

}  // namespace quarv
