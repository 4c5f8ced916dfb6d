/*
 * Builds the cheque issuers' window: montar lays out the issuer's fields and sets the columns of
 * the inherited grid for the bank accounts. The records come from a TDMEmitentes module that
 * CriarDM supplies to the base form.
 */
#include "business/finance/UnitEmitentes.h"

#include "business/finance/EmitentesDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormEmitentes::TFormEmitentes(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormEmitentes::TFormEmitentes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormEmitentes::montar() {
    SetName("FormEmitentes");
    SetCaption("Emitentes");
    SetClientWidth(720);
    SetClientHeight(450);
    auto* sb = SBEdicao;
    edCPFCNPJ = CampoCadastro(*this, sb, "edCPFCNPJ", "CPF/CNPJ:", "CPFCNPJ", 8, 8, 150);
    edNomeRazao = CampoCadastro(*this, sb, "edNomeRazao", "Nome / Razão Social:", "NOMERAZAO", 166, 8, 420);
    edApelido = CampoCadastro(*this, sb, "edApelido", "Apelido / Nome de Fantasia:", "APELIDOFANTASIA", 8, 52, 300);
    edTelefone = CampoCadastro(*this, sb, "edTelefone", "Telefone:", "TELEFONE", 316, 52, 130);
    RotuloCadastro(*this, sb, "lbObservacoes", "Observações:", 8, 96);
    mmObservacoes = ui::Place<ui::TDBMemo>(sb, this, "mmObservacoes", 8, 112, 578, 60);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    // This heading belongs to the inherited detail grid, which keeps the place the base form gives
    // it, so it has to remain the lowest item of the panel.
    lbContas = RotuloCadastro(*this, sb, "lbContas", "C O N T A S   B A N C Á R I A S   D O   E M I T E N T E", 8,
                              184);
    ColunasCadastro(*GrdDetalhe, {{"NUMBANCO", 70}, {"AGENCIA", 70}, {"CONTA", 120}});
}

// Gives null when FDM is empty or is another kind of module, so test the result before using it.
TDMEmitentes* TFormEmitentes::DMEmitentes() const { return dynamic_cast<TDMEmitentes*>(FDM); }

TDMCadastro* TFormEmitentes::CriarDM() { return ui::New<TDMEmitentes>(this); }

void TFormEmitentes::AoEntrarEdicao() {
    // A hidden or disabled field cannot take the focus, hence the test.
    if (edCPFCNPJ->CanFocus()) edCPFCNPJ->SetFocus();
}

const TTela* ClasseFormEmitentes() { return ClasseFormDoMenu("EmitentesdeCheques1"); }

}  // namespace quarv
