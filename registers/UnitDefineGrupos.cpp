/*
 * Lays out one toggle button for each character of LetrasGrupos and wraps the set in a small
 * OK/Cancelar dialog. botoes_ is filled in the order of that string, so one index serves both, and
 * the methods depend on it. Buttons start disabled and a selection ignores disabled ones, so
 * SetGruposDisponiveis has to be called before SetGruposSelecionados.
 */
#include "registers/UnitDefineGrupos.h"

#include <cstring>

#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"
#include "registers/GruposDados.h"

namespace quarv {

namespace {
constexpr int LadoBotao = 28;
constexpr int PorLinha = 12;
}  // namespace

TBotoesGrupos::TBotoesGrupos(ui::TComponent* dono, ui::TWinControl* pai, int esquerda, int topo) {
    const size_t n = std::strlen(LetrasGrupos);
    for (size_t i = 0; i < n; ++i) {
        const char letra = LetrasGrupos[i];
        auto* b = new ui::TSpeedButton(dono);
        b->SetName(std::string("btnGrupo") + letra);
        // In rows of PorLinha buttons.
        b->SetParent(pai);
        b->SetCaption(std::string(1, letra));
        // The remainder gives the column and the quotient the row: button 13 falls in column 1 of
        // row 1, 30 pixels right of and below the first.
        b->SetBounds(esquerda + static_cast<int>(i % PorLinha) * (LadoBotao + 2),
                     topo + static_cast<int>(i / PorLinha) * (LadoBotao + 2), LadoBotao, LadoBotao);
        // Each button its own group, so that each toggles alone.
        b->GroupIndex = static_cast<int>(i) + 1;
        // A speed button alone in its group could not be released by a click without this.
        b->AllowAllUp = true;
        b->ShowHint = true;
        b->SetEnabled(false);
        // The handler keeps this, so the object must stay at its address. OnClick is looked up at
        // click time and may therefore be assigned after construction.
        b->OnClick = [this, b, letra](ui::TObject*) {
            if (OnClick) OnClick(letra, b->Down());
        };
        botoes_.push_back(b);
    }
}

ui::TSpeedButton* TBotoesGrupos::Botao(char letra) const {
    const char* p = std::strchr(LetrasGrupos, letra);
    // strchr also finds the terminating zero, so without the test of letra a zero character would
    // index one past the last button.
    return p && letra ? botoes_[static_cast<size_t>(p - LetrasGrupos)] : nullptr;
}

void TBotoesGrupos::SetGruposDisponiveis(const std::string& letras, db::TIBDatabase* bd) {
    for (size_t i = 0; i < botoes_.size(); ++i) {
        const char letra = LetrasGrupos[i];
        const bool existe = letras.find(letra) != std::string::npos;
        botoes_[i]->SetEnabled(existe);
        botoes_[i]->SetHint(existe ? DescricaoGrupo(letra, bd) : std::string());
        // A group that is gone loses its mark, so it does not come back pressed if enabled later.
        // Groups that exist keep their state.
        if (!existe) botoes_[i]->SetDown(false);
    }
}

void TBotoesGrupos::SetGruposSelecionados(const std::string& letras) {
    for (size_t i = 0; i < botoes_.size(); ++i)
        botoes_[i]->SetDown(botoes_[i]->Enabled() && letras.find(LetrasGrupos[i]) != std::string::npos);
}

std::string TBotoesGrupos::GetGruposSelecionados() const {
    std::string r;
    for (size_t i = 0; i < botoes_.size(); ++i)
        if (botoes_[i]->Enabled() && botoes_[i]->Down()) r += LetrasGrupos[i];
    return r;
}

TFormDefineGrupos::TFormDefineGrupos(ui::TComponent* AOwner)
    : ui::TForm(AOwner), Grupos(this, this, 12, 12) {
    SetName("FormDefineGrupos");
    SetCaption("Definir grupos");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    // Twelve buttons of 28 plus a gap of 2 make 360, with the margins 382 wide; three such rows
    // and the button strip make 152 high.
    SetClientWidth(12 + PorLinha * (LadoBotao + 2) + 10);
    SetClientHeight(12 + 3 * (LadoBotao + 2) + 50);

    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", ClientWidth() - 180, ClientHeight() - 38, 80, 28, "OK");
    btnOK->SetDefault(true);
    btnOK->ModalResult = ui::mrOk;

    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", ClientWidth() - 92, ClientHeight() - 38, 80, 28,
                                         "Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
}

}  // namespace quarv
