/*
 * Builds the editing window for economic indices on the generic register form. Both constructors
 * end in montar, which binds three edits to the fields that TDMIndices defines, so the field names
 * must match there.
 */
#include "registers/Indices.h"

#include "framework/ControlesCadastro.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/IndicesDados.h"

namespace quarv {

TFormIndices::TFormIndices(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormIndices::TFormIndices(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormIndices::montar() {
    SetName("FormIndices");
    SetCaption("Índices");
    edID = CampoCadastro(*this, SBEdicao, "edID", "ID:", "ID", 8, 8, 70);
    // The number can't be typed, and Tab skips it; the data module names a generator for it.
    edID->SetReadOnly(true);
    edID->SetColor(ui::clBtnFace);
    edID->TabStop = false;
    edSigla = CampoCadastro(*this, SBEdicao, "edSigla", "Sigla:", "SIGLA", 8, 52, 50);
    edIndice = CampoCadastro(*this, SBEdicao, "edIndice", "Índice:", "INDICE", 8, 96, 120);
}

TDMCadastro* TFormIndices::CriarDM() { return ui::New<TDMIndices>(this); }

void TFormIndices::AoEntrarEdicao() {
    if (edSigla->CanFocus()) edSigla->SetFocus();
}

}  // namespace quarv
