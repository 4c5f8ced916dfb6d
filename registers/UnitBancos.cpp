/*
 * Builds the bank register window: both constructors end in montar, which adds the edits for
 * NUMBANCO and NOME, and CriarDM supplies a TDMBancos as its data module.
 */
#include "registers/UnitBancos.h"

#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/BancosDados.h"

namespace quarv {

TFormBancos::TFormBancos(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormBancos::TFormBancos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormBancos::montar() {
    SetName("FormBancos");
    SetCaption("Bancos");
    edNumBanco = CampoCadastro(*this, SBEdicao, "edNumBanco", "Nº Banco", "NUMBANCO", 8, 8, 50);
    edNome = CampoCadastro(*this, SBEdicao, "edNome", "Nome", "NOME", 8, 52, 250);
}

TDMCadastro* TFormBancos::CriarDM() { return ui::New<TDMBancos>(this); }

void TFormBancos::AoEntrarEdicao() {
    // SetFocus fails on a control that is hidden or disabled, so the focus moves only when the
    // edit can take it.
    if (edNumBanco->CanFocus()) edNumBanco->SetFocus();
}

const TTela* ClasseFormBancos() { return ClasseFormDoMenu("Bancos1"); }

}  // namespace quarv
