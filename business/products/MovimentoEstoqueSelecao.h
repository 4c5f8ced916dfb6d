#pragma once
// "Movimento do estoque - Seleção": the stock movement report ("MovEstoque1")
// of one product (or of every product) over a period. From the product
// register the product comes fixed.
#include <string>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TframeFiltroDataIniFin;
class TframeFiltroProduto;

class TFormMovimentoEstoqueSelecao : public TFormMSelecRel {
public:
    explicit TFormMovimentoEstoqueSelecao(ui::TComponent* AOwner);
    // A selection whose product stays fixed.
    TFormMovimentoEstoqueSelecao(ui::TComponent* AOwner, const std::string& Produto);

    TframeFiltroProduto* FrameProduto = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    std::string FProduto;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

    void FormCreate() override;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    void montar();
};

void RegistrarMovimentoEstoque();

}  // namespace quarv
