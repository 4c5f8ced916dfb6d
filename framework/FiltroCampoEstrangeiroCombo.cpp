/*
 * Shows the description in a combo box instead of the base frame's edit. The hidden edit still
 * receives each description the base class finds, and the overrides run the base step first and
 * then copy its text into the combo.
 */
#include "framework/FiltroCampoEstrangeiroCombo.h"

#include "framework/filtroCampo.h"

namespace quarv {

TFrameFiltroCampoEstrangeiroCombo::TFrameFiltroCampoEstrangeiroCombo(ui::TComponent* AOwner)
    : TFrameFiltroCampoEstrangeiro(AOwner) {
    edDescricao->SetWidth(0);
    edDescricao->Hide();
    cbDescricao = ui::Place<ui::TComboBox>(this, this, "cbDescricao", 119, 0, 250, 21);
    cbDescricao->OnKeyDown = [this](ui::TObject* s, ui::TKey& k, ui::TShiftState sh) { Tecla(s, k, sh); };
}

// The text is set before the callback, so that it can already read the new one, and again once the
// list is rebuilt. The found description becomes entry 0, even when empty or already among FItems.
void TFrameFiltroCampoEstrangeiroCombo::recarregar(const std::string& encontrada) {
    cbDescricao->SetText(encontrada);
    cbDescricao->Items().Clear();
    if (FOnCarregarItens) FOnCarregarItens(edCodigo);
    cbDescricao->Items().AddStrings(FItems);
    cbDescricao->Items().Insert(0, encontrada);
    cbDescricao->SetText(encontrada);
}

void TFrameFiltroCampoEstrangeiroCombo::BuscarPorCodigo() {
    // The base search notifies the owner before returning, so at that moment the combo still shows
    // the previous text.
    TFrameFiltroCampoEstrangeiro::BuscarPorCodigo();
    recarregar(edDescricao->Text());
}

void TFrameFiltroCampoEstrangeiroCombo::CarregarRegistroAtual() {
    TFrameFiltroCampoEstrangeiro::CarregarRegistroAtual();
    recarregar(edDescricao->Text());
}

void TFrameFiltroCampoEstrangeiroCombo::Limpar() {
    TFrameFiltroCampoEstrangeiro::Limpar();
    // FItems is kept, so the next reload lists its entries again.
    cbDescricao->Items().Clear();
    cbDescricao->SetText("");
}

void TFrameFiltroCampoEstrangeiroCombo::AtualizarHabilitacao() {
    TFrameFiltroCampoEstrangeiro::AtualizarHabilitacao();
    cbDescricao->SetEnabled(Enabled());
}

void TFrameFiltroCampoEstrangeiroCombo::SetItems(const rtl::TStringList& itens) {
    // Copied first, because the reload fills the combo from FItems; the text shown is kept.
    CopiarLista(itens, FItems);
    recarregar(cbDescricao->Text());
}

}  // namespace quarv
