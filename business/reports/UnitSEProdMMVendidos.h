#pragma once
// "Produtos Mais/Menos Vendidos": the first products of a period by quantity
// or value sold, the most or the least sold (template "VendasProduto1").
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TLabel;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TEdicaoNumero;
class TframeFiltroDataIniFin;
class TframeFiltroSecao;
class TframeFiltroFornecedor;
class TFrameFiltroVendedor;

class TFormSEProdMMVendidos : public TFormMSelecRel {
public:
    explicit TFormSEProdMMVendidos(ui::TComponent* AOwner);
    ui::TRadioGroup *rgListar = nullptr, *rgTipoSelecao = nullptr;
    TEdicaoNumero* edQuantItens = nullptr;
    ui::TLabel* lblDescricaoMMVendidos = nullptr;
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    TFrameFiltroVendedor* frameFiltroFuncionario = nullptr;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    int FSecao = 0, FFornecedor = 0;

    void rgListarClick();
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
