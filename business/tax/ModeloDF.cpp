/*
 * Builds the edit form for the fiscal document models and registers the tax screens. Both
 * constructors end in montar, which names the form and lays out four edits, each tied to a column
 * by name. CriarDM supplies the data module that defines those columns, so the two must agree.
 */
#include "business/tax/ModeloDF.h"

#include "business/tax/ApuracaoPisCofins.h"
#include "business/tax/ManutencaoTabelas.h"

#include <string>

#include "business/tax/ModeloDFDados.h"
#include "business/tax/UnitImpFiscais.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/DBCtrls.h"

namespace quarv {

TFormModeloDF::TFormModeloDF(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }
TFormModeloDF::TFormModeloDF(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormModeloDF::montar() {
    // A second window of the register (Shift held) takes the next free name.
    std::string nome = "FormModeloDF";
    // With "FormModeloDF" and "FormModeloDF_1" taken, the loop stops at "FormModeloDF_2"; without
    // an owner the plain name stands.
    for (int n = 1; Owner() && Owner()->FindComponent(nome); ++n) nome = "FormModeloDF_" + std::to_string(n);
    SetName(nome);
    SetCaption("Modelos de Documentos Fiscais");
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código:", "CODIGO", 8, 8, 60);
    edModelo = CampoCadastro(*this, SBEdicao, "edModelo", "Modelo:", "MODELO", 88, 8, 80);
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição:", "DESCRICAO", 8, 52, 400);
    edCodigoDominio = CampoCadastro(*this, SBEdicao, "edCodigoDominio", "Cód. Domínio:", "CODIGO_DOMINIO", 8, 96, 100);
}

TDMCadastro* TFormModeloDF::CriarDM() { return ui::New<TDMModeloDF>(this); }

void TFormModeloDF::AoEntrarEdicao() {
    // SetFocus on a control that cannot take the focus raises an exception in VCL-style forms,
    // hence the test.
    if (edCodigo->CanFocus()) edCodigo->SetFocus();
}

void RegistrarTelasTributos() {
    RegistrarTela<TFormModeloDF>("ModelosdeDocumentosFiscais1");
    RegistrarManutencaoTabelas();
    RegistrarApuracaoPisCofins();
    RegistrarTela<TFormImpFiscais>("ImpressorasFiscais1");
}

}  // namespace quarv
