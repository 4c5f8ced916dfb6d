/*
 * Builds the countries window: both constructors end in montar, which places the two edit boxes
 * bound to CODIGO and NOME, and CriarDM supplies the TDMPaises module.
 */
#include "registers/Paises.h"

#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/PaisesDados.h"

namespace quarv {

TFormPaises::TFormPaises(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormPaises::TFormPaises(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormPaises::montar() {
    SetName("FormPaises");
    SetCaption("Países");
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código", "CODIGO", 8, 8, 70);
    edNome = CampoCadastro(*this, SBEdicao, "edNome", "Nome do país", "NOME", 8, 52, 250);
}

TDMCadastro* TFormPaises::CriarDM() { return ui::New<TDMPaises>(this); }

// The empty body replaces the base's handler, so nothing the base would do at this point happens.
void TFormPaises::AoEntrarEdicao() {}

const TTela* ClasseFormPaises() { return ClasseFormDoMenu("Pases1"); }

}  // namespace quarv
