#pragma once
// "Centros de Custo": the cost-centre register window.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBEdit;
}

namespace quarv {

struct TTela;

class TFormCentroCusto : public TFormMCadastro {
public:
    explicit TFormCentroCusto(ui::TComponent* AOwner);
    TFormCentroCusto(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TDBEdit* edData = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

// The window's class when "Centros de c&usto..." is visible to the user.
const TTela* FormCentroCustoPermitido();

}  // namespace quarv
