#include "registers/CentroCustoForm.h"

#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/CentroCustoDados.h"

namespace quarv {

TFormCentroCusto::TFormCentroCusto(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormCentroCusto::TFormCentroCusto(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormCentroCusto::montar() {
    SetName("FormCentroCusto");
    SetCaption("Centros de Custo");
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código", "CODIGO", 8, 8, 120);
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição", "DESCRICAO", 8, 52, 250);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data", "DATA_INCLUSAO", 8, 96, 90);
}

TDMCadastro* TFormCentroCusto::CriarDM() { return ui::New<TDMCentroCusto>(this); }

void TFormCentroCusto::AoEntrarEdicao() {
    if (edCodigo->CanFocus()) edCodigo->SetFocus();
}

const TTela* FormCentroCustoPermitido() { return ClasseFormDoMenu("CentrosdeCusto1"); }

}  // namespace quarv
