#pragma once
// "Produtos em Promoção - Seleção": the products of a code range, section
// and supplier with a promotion in force now whose percentage lies in the
// range, each with its promotion of the highest level.
#include <string>

#include "framework/UnitMSelecRel.h"

namespace ui {
class TEdit;
class TEditNumero;
}

namespace quarv {

class TframeFiltroProduto;
class TframeFiltroSecao;
class TframeFiltroFornecedor;

class TFormSEProdPromocao : public TFormMSelecRel {
public:
    explicit TFormSEProdPromocao(ui::TComponent* AOwner);
    TframeFiltroProduto *FrameProdutoInicial = nullptr, *FrameProdutoFinal = nullptr;
    TframeFiltroSecao* FrameSecao = nullptr;
    TframeFiltroFornecedor* FrameFornecedor = nullptr;
    ui::TEditNumero *edPercINI = nullptr, *edPercFIN = nullptr;
    int FSecao = 0, FFornecedor = 0;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
