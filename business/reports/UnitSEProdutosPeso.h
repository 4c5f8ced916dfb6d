#pragma once
// "Peso de Produtos - Seleção": the net and gross weight of each active
// product of a section and supplier, with the weight of its stock; or only
// the products without weight.
#include "framework/UnitMSelecRel.h"

namespace ui {
class TCheckBox;
}

namespace quarv {

class TframeFiltroSecao;
class TframeFiltroFornecedor;

class TFormSEProdutosPeso : public TFormMSelecRel {
public:
    explicit TFormSEProdutosPeso(ui::TComponent* AOwner);
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    ui::TCheckBox* chkSemPeso = nullptr;
    int FSecao = 0, FFornecedor = 0;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
