/*
 * Builds a register window with two data-bound boxes, for CODIGO and NOME_EQUIPE, and supplies the
 * data module behind them. Both constructors end in montar(), so the window gets the same controls
 * whichever way it is opened.
 */
#include "registers/EquipesFuncionarios.h"

#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/PequenosCadastrosDados.h"

namespace quarv {

TFormEquipesFuncionarios::TFormEquipesFuncionarios(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormEquipesFuncionarios::TFormEquipesFuncionarios(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormEquipesFuncionarios::montar() {
    SetName("FormEquipesFuncionarios");
    SetCaption("Equipes de Funcionários");
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código:", "CODIGO", 8, 8, 60);
    edNome = CampoCadastro(*this, SBEdicao, "edNome", "Nome:", "NOME_EQUIPE", 76, 8, 250);
}

TDMCadastro* TFormEquipesFuncionarios::CriarDM() { return ui::New<TDMEquipesFuncionarios>(this); }

// Editing starts in the name box, past the code; if that box cannot take the focus, the focus
// stays where it was.
void TFormEquipesFuncionarios::AoEntrarEdicao() {
    if (edNome->CanFocus()) edNome->SetFocus();
}

const TTela* ClasseFormEquipesFuncionarios() { return ClasseFormDoMenu("EquipesdeFuncionrios1"); }

}  // namespace quarv
