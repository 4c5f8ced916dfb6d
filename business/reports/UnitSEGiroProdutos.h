#pragma once
// "Giro de Produtos - Seleção": how fast the products move, month by month
// over six consecutive months ("GiroProdutos1") or over one period
// ("GiroProdutos2"), on the basis of all outputs or of the sales.
#include <string>

#include "business/products/filtroProdutos.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TLabel;
class TMaskEdit;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TframeFiltroCampo;
class TframeFiltroColecaoIniFin;
class TframeFiltroDataIniFinH;
class TframeFiltroFornecedor;
class TframeFiltroSecao;

class TFormSEGiroProdutos : public TFormMSelecRel {
public:
    explicit TFormSEGiroProdutos(ui::TComponent* AOwner);

    ui::TComboBox* cbTipoGiro = nullptr;
    ui::TRadioGroup* rgTipoRelatorio = nullptr;
    ui::TLabel* lblPeriodo = nullptr;
    ui::TLabel* lblA = nullptr;
    ui::TMaskEdit *edMesInicial = nullptr, *edMesFinal = nullptr;
    TframeFiltroDataIniFinH* FramePeriodo = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    TframeFiltroColecaoIniFin* frameFiltroColecaoIniFin = nullptr;
    TframeFiltroCampo *FrameLocacaoInicial = nullptr, *FrameLocacaoFinal = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    ui::TCheckBox *chkMostrarItensSemMovimento = nullptr, *chkAgruparColecao = nullptr, *chkAgruparLocacao = nullptr,
                  *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr, *chkMostrarInativos = nullptr,
                  *chkMostrarServicos = nullptr;

    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    TStr16Array FProdutos;
    int FSecao = 0, FFornecedor = 0;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void rgTipoRelatorioClick();
    void edMesInicialChange();
    void FiltroProdutosListaChange();

    // The parameters of a run as the controls stand (the dates validated).
    TParametroArray ParametrosRelatorio() const;

private:
    std::vector<ui::TCheckBox*> agrupamentos() const;
};

}  // namespace quarv
