#pragma once
// The commission percentages registered on the products and their quantity
// discounts, as layouts of their own.
#include <string>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TEdit;
class TEditNumero;
}

namespace quarv {

class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroProduto;
class TframeFiltroSecao;

// What both windows share: the product code range, section and supplier.
class TFormSEProdutosFaixa : public TFormMSelecRel {
public:
    TframeFiltroProduto *FrameProdutoIni = nullptr, *FrameProdutoFin = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    std::string FCodigoInicial, FCodigoFinal;

protected:
    TFormSEProdutosFaixa(ui::TComponent* AOwner, const char* nome, const char* titulo, int altura);
    void LimparFaixa();
    int y = 0;
    int FSecao = 0, FFornecedor = 0;
};

class TFormSEProdComissao : public TFormSEProdutosFaixa {
public:
    explicit TFormSEProdComissao(ui::TComponent* AOwner);
    ui::TEditNumero *edComINI = nullptr, *edComFIN = nullptr;
    TframeFiltroDataIniFin* FrameUltimaCompra = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FCompraIni = 0, FCompraFin = 0;
};

class TFormSEProdDesconto : public TFormSEProdutosFaixa {
public:
    explicit TFormSEProdDesconto(ui::TComponent* AOwner);
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
