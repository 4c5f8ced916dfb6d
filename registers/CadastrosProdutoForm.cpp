/*
 * Builds the three windows and makes them reachable from the menu. Both constructors of a window
 * end in montar, which places the edits and ties them to field names. CriarDM supplies the
 * matching register module, and AoEntrarEdicao puts the focus on the first field to type. The menu
 * names link registration and lookup: RegistrarTelasCadastrosProduto stores each class under its
 * item, and the ClasseForm accessors ask for it by the same string.
 */
#include "registers/CadastrosProdutoForm.h"

#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

namespace {
// Does nothing for a null control or one that cannot take the focus at the moment, so callers need
// not check first.
void focar(ui::TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}
}  // namespace

// ---- Units ------------------------------------------------------------------

TFormUnidades::TFormUnidades(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }
TFormUnidades::TFormUnidades(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormUnidades::montar() {
    SetName("FormUnidades");
    SetCaption("Unidades de Medida");
    edUnidade = CampoCadastro(*this, SBEdicao, "edUnidade", "Unidade", "UNIDADE", 8, 8, 80);
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição", "DESCRICAO", 8, 52, 280);
    edFator = CampoCadastro(*this, SBEdicao, "edFator", "Fator de conversão", "FATOR", 8, 96, 120);
    edUnidadeReduzida =
        CampoCadastro(*this, SBEdicao, "edUnidadeReduzida", "Un. Reduzida", "UNIDADE_REDUZIDA", 148, 96, 80);
}

// The module is created with the window as its owner, so it is freed along with it.
TDMCadastro* TFormUnidades::CriarDM() { return ui::New<TDMUnidades>(this); }
void TFormUnidades::AoEntrarEdicao() { focar(edUnidade); }

// ---- Brands -----------------------------------------------------------------

TFormMarcas::TFormMarcas(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }
TFormMarcas::TFormMarcas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormMarcas::montar() {
    SetName("FormMarcas");
    SetCaption("Marcas");
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código:", "CODIGO", 8, 8, 80);
    // The user does not type the code, so the edit is read-only and Tab skips it; AoEntrarEdicao
    // starts at the description for the same reason.
    edCodigo->SetReadOnly(true);
    edCodigo->TabStop = false;
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição:", "DESCRICAO", 8, 52, 250);
}

TDMCadastro* TFormMarcas::CriarDM() { return ui::New<TDMMarcas>(this); }
void TFormMarcas::AoEntrarEdicao() { focar(edDescricao); }

// ---- Sections ---------------------------------------------------------------

TFormSecoes::TFormSecoes(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }
TFormSecoes::TFormSecoes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormSecoes::montar() {
    SetName("FormSecoes");
    SetCaption("Seções");
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Seção", "CODIGO", 8, 8, 80);
    edCodigo->SetReadOnly(true);
    edCodigo->TabStop = false;
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição", "DESCRICAO", 8, 52, 280);
    edComissao = CampoCadastro(*this, SBEdicao, "edComissao", "Comissão relativa", "COMISSAOREL", 8, 96, 110);
    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 8, 140);
    // The memo is placed and bound to DSLocal by hand, because CampoCadastro yields a single-line
    // edit.
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 8, 156, 380, 80);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    // The box stores "S" when checked and "N" when not, in a text field.
    ckBalanca = MarcaCadastro(*this, SBEdicao, "ckBalanca", "Exportar para balança", "BALANCA", "S", "N", 8, 244);
    // Kept for the stored value; the screen does not offer it.
    ckSeriacaoUnica =
        MarcaCadastro(*this, SBEdicao, "ckSeriacaoUnica", "Seriação única", "SERIACAO_UNICA", "1", "0", 200, 244);
    ckSeriacaoUnica->SetVisible(false);
}

TDMCadastro* TFormSecoes::CriarDM() { return ui::New<TDMSecoes>(this); }

// Decides on each entry into editing whether the commission can be typed, from the commission type
// of the module's own database. The window must therefore have its module by then.
void TFormSecoes::AoEntrarEdicao() {
    focar(edDescricao);
    TParametros parametros(FDM->FBancoDados);
    const bool porSecao = parametros.GetTipoComissao() == 'F';
    edComissao->SetEnabled(porSecao);
    // Set together with Enabled, so that Tab stops at the edit only when it accepts text.
    edComissao->TabStop = porSecao;
}

// ---- Menu -------------------------------------------------------------------

const TTela* ClasseFormUnidades() { return ClasseFormDoMenu("UnidadesdeMedida1"); }
// Null when the menu does not offer the item to the user, so callers must test it before opening
// the window.
const TTela* ClasseFormMarcas() { return ClasseFormDoMenu("Marcas1"); }
const TTela* ClasseFormSecoes() { return ClasseFormDoMenu("Sees1"); }

// The three names must equal those the accessors above look up; a name changed on one side alone
// makes its accessor find nothing.
void RegistrarTelasCadastrosProduto() {
    RegistrarTela<TFormUnidades>("UnidadesdeMedida1");
    RegistrarTela<TFormMarcas>("Marcas1");
    RegistrarTela<TFormSecoes>("Sees1");
}

}  // namespace quarv
