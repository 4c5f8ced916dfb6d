/*
 * Places two column filters side by side, both over PRODUTOS.COLECAO, to give the two ends of a
 * range. The ends are read and cleared separately, and their order is not compared here.
 */
#include "framework/filtroColecaoIniFin.h"

#include "framework/filtroCampo.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TframeFiltroColecaoIniFin::TframeFiltroColecaoIniFin(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 316, 21);
    // Each half is sized after Inicializar has laid out its caption, then its combo is narrowed to fit.
    frameInicial = new TframeFiltroCampo(this);
    frameInicial->SetName("frameColecaoInicial");
    frameInicial->SetParent(this);
    frameInicial->Inicializar("Coleção:", "PRODUTOS", "COLECAO", 0);
    frameInicial->SetBounds(0, 0, 183, 21);
    // The caption keeps the first 60 pixels and the combo fills the rest: 60 + 123 = 183, the
    // width of this half.
    frameInicial->cbCampo->SetBounds(60, 0, 123, 21);
    frameFinal = new TframeFiltroCampo(this);
    frameFinal->SetName("frameColecaoFinal");
    frameFinal->SetParent(this);
    frameFinal->Inicializar("a", "PRODUTOS", "COLECAO", 0);
    // Begins 6 pixels after the first half and ends at the frame's edge: 189 + 127 = 316.
    frameFinal->SetBounds(189, 0, 127, 21);
    frameFinal->cbCampo->SetBounds(14, 0, 113, 21);
}

// Trimmed, so a text of blanks reads as an empty end.
std::string TframeFiltroColecaoIniFin::GetColecaoInicial() const { return rtl::Trim(frameInicial->Text()); }
std::string TframeFiltroColecaoIniFin::GetColecaoFinal() const { return rtl::Trim(frameFinal->Text()); }

void TframeFiltroColecaoIniFin::Limpar() {
    frameInicial->Limpar();
    frameFinal->Limpar();
}

void TframeFiltroColecaoIniFin::SetFocus() { frameInicial->SetFocus(); }

}  // namespace quarv
