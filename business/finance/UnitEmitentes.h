#pragma once
// "Emitentes": the cheque issuers' register window, the issuer above and
// its bank accounts in the grid below.
#include "framework/Interfaces.h"
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TDBEdit;
class TDBMemo;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMEmitentes;

class TFormEmitentes : public TFormMCadastro1xN {
public:
    explicit TFormEmitentes(ui::TComponent* AOwner);
    TFormEmitentes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCPFCNPJ = nullptr;
    ui::TDBEdit* edNomeRazao = nullptr;
    ui::TDBEdit* edApelido = nullptr;
    ui::TDBEdit* edTelefone = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TLabel* lbContas = nullptr;

    TDMEmitentes* DMEmitentes() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

// The issuers' window while the main menu's "EmitentesdeCheques1" is
// visible to the user, else none.
const TTela* ClasseFormEmitentes();

}  // namespace quarv
