/*
 * Shows a list of products at their minimum stock in a modal window, one grid row each.
 * MostrarAvisoEstoque creates the form, hands it the list, waits for it to close and frees it. The
 * form keeps a pointer to the list, which must therefore outlive it. Setting a list redraws the
 * whole grid; the window's position is restored on creation and saved on closing.
 */
#include "business/products/AvisoEstoque.h"

#include "common/Funcoes.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Takes over the item and returns its zero-based position, which Itens accepts.
int TLista::Adicionar(std::unique_ptr<TItemLista> Item) {
    FItens.push_back(std::move(Item));
    return Count() - 1;
}

TFormAvisoEstoque::TFormAvisoEstoque(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormAvisoEstoque");
    SetCaption("Aviso de estoque baixo");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(490);
    SetClientHeight(260);
    lblLabel = ui::Place<ui::TLabel>(this, this, "lblLabel", 8, 8, 474, 14,
                                     "Os itens abaixo relacionados atingiram o estoque mínimo");
    grdItems = ui::Place<ui::TStringGrid>(this, this, "grdItems", 8, 28, 474, 190);
    grdItems->SetColCount(5);
    grdItems->SetFixedRows(1);
    const int larguras[] = {69, 228, 30, 64, 64};
    for (int i = 0; i < 5; ++i) grdItems->SetColWidths(i, larguras[i]);
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 396, 226, 86, 25, "&Fechar");
    // Cancel makes Esc work as a click on this button.
    btnFechar->Cancel = true;
    btnFechar->ModalResult = ui::mrCancel;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { FormClose(); };
    FormCreate();
}

void TFormAvisoEstoque::FormCreate() {
    RestaurarPosicaoForm(*this);
    // Draws the titles over an empty body, so the form is complete before a list is set.
    SetLista(nullptr);
}

void TFormAvisoEstoque::FormClose() { SalvarPosicaoForm(*this); }

void TFormAvisoEstoque::SetLista(const TLista* Lista) {
    FLista = Lista;
    PreencherGrade();
}

void TFormAvisoEstoque::PreencherGrade() {
    const int n = FLista ? FLista->Count() : 0;
    grdItems->ClearBody();
    // Row 0 holds the titles, so three items need four rows. With no items a blank row stays below
    // the titles, since a grid needs at least one row that is not fixed.
    grdItems->SetRowCount(n > 0 ? n + 1 : 2);
    grdItems->SetFixedRows(1);
    const char* titulos[] = {"Produto", "Descrição", "Un.", "Est. atual", "Est. mínimo"};
    for (int c = 0; c < 5; ++c) grdItems->SetCells(c, 0, titulos[c]);
    for (int r = 1; r <= n; ++r) {
        const TItemLista& i = FLista->Itens(r - 1);
        grdItems->SetCells(0, r, i.Codigo);
        grdItems->SetCells(1, r, i.Descricao);
        grdItems->SetCells(2, r, i.Unidade);
        grdItems->SetCells(3, r, rtl::FloatToStr(i.EstoqueAtual));
        grdItems->SetCells(4, r, rtl::FloatToStr(i.EstoqueMinimo));
    }
}

void MostrarAvisoEstoque(const TLista& Lista) {
    if (Lista.Count() == 0) return;
    auto* f = ui::New<TFormAvisoEstoque>(nullptr);
    f->SetLista(&Lista);
    f->ShowModal();
    ui::Free(f);
}

}  // namespace quarv
