/*
 * Lays out the price-list fields on the edit panel and binds each to its column by name; loading
 * and saving are left to the base window and the TDMPrecos module.
 */
#include "registers/UnitPrecos.h"

#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/PequenosCadastrosDados.h"

namespace quarv {

TFormPrecos::TFormPrecos(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormPrecos::TFormPrecos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormPrecos::montar() {
    SetName("FormPrecos");
    SetCaption("Preços");
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código", "CODIGO", 8, 8, 60);
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição", "DESCRICAO", 76, 8, 300);
    // Here 0 is the normal state and 1 the inactive one, whereas in the two check boxes below 1
    // means ticked.
    rgSituacao = CaixaOpcoesCadastro(*this, SBEdicao, "rgSituacao", "Situação", "SITUACAO",
                                     {{"Normal", "0"}, {"Inativo", "1"}}, 8, 52, 160, 70);
    chkMostrarNaConsulta = MarcaCadastro(*this, SBEdicao, "chkMostrarNaConsulta", "Mostrar na consulta de preços",
                                         "MOSTRAR_NA_CONSULTA", "1", "0", 184, 60);
    chkPermitirDesconto = MarcaCadastro(*this, SBEdicao, "chkPermitirDesconto", "Permitir desconto na venda",
                                        "PERMITIR_DESCONTO", "1", "0", 184, 84);
}

// The window is the module's owner.
TDMCadastro* TFormPrecos::CriarDM() { return ui::New<TDMPrecos>(this, nullptr, false, true); }

void TFormPrecos::AoEntrarEdicao() {
    // Editing starts in the description; the focus is left alone when the field can't take it.
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
}

const TTela* ClasseFormPrecos() { return ClasseFormDoMenu("Precos"); }

}  // namespace quarv
