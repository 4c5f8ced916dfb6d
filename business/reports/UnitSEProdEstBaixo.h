#pragma once
// "Produtos com estoque baixo - Seleção": the products whose stock is not
// above their minimum (template "Estoque3"), filtered by a product list,
// section, supplier, brand and location, each of which may also group.
#include "business/products/filtroProdutos.h"
#include "framework/UnitMSelecRel.h"

namespace ui {
class TCheckBox;
}

namespace quarv {

class TDMCadastro;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroCampo;

class TFormSEProdEstBaixo : public TFormMSelecRel {
public:
    explicit TFormSEProdEstBaixo(ui::TComponent* AOwner);
    ~TFormSEProdEstBaixo() override;

    TframeFiltroProdutos* FrameProdutos = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr, *FrameMarca = nullptr;
    TframeFiltroCampo* FrameLocacao = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr, *chkAgruparMarca = nullptr,
                  *chkAgruparLocacao = nullptr, *chkExibirZerados = nullptr, *chkExibirInativos = nullptr;
    TStr16Array FProdutos;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    TDMCadastro *FDMSecoes = nullptr, *FDMFornecedores = nullptr, *FDMMarcas = nullptr;
};

}  // namespace quarv
