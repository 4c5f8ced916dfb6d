#pragma once
// "Sugestão de produção - Seleção": what to produce of each product, the
// exits planned by pre-sales and quotations of a period less its stock
// ("SugestaoProducao1").
#include <string>

#include "business/products/filtroProdutos.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TframeFiltroDataIniFin;
class TframeFiltroSecao;

class TFormSESugestaoProducao : public TFormMSelecRel {
public:
    explicit TFormSESugestaoProducao(ui::TComponent* AOwner = nullptr);

    ui::TGroupBox* gbPrevisao = nullptr;
    ui::TCheckBox *chkPreVendas = nullptr, *chkOrcamentos = nullptr;
    TframeFiltroSecao* frameSecao = nullptr;
    ui::TCheckBox* chkAgruparSecao = nullptr;
    TframeFiltroProdutos* frameProdutos = nullptr;
    ui::TCheckBox* chkApenasSugestao = nullptr;
    TframeFiltroDataIniFin* framePeriodo = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int FSecao = 0;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    TStr16Array FProdutos;
};

void RegistrarSugestaoProducao();

}  // namespace quarv
