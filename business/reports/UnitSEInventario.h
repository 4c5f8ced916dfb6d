#pragma once
// "Inventário - Seleção": the products with their stock at a date, valued at
// the cost chosen (shared with the inventory of the tax files), grouped by
// section, location or tax situation, or as a count sheet ("Conferência de
// estoque"); template "Inventario1".
#include <string>

#include "business/products/filtroProdutos.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TRadioGroup;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TEdicaoData;
class TframeFiltroCampo;
class TframeFiltroDataIniFinH;
class TframeFiltroFornecedor;
class TframeFiltroSecao;

class TFormSEInventario : public TFormMSelecRel {
public:
    explicit TFormSEInventario(ui::TComponent* AOwner);

    TframeFiltroProdutos* FrameProdutos = nullptr;
    TframeFiltroSecao* FrameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    TframeFiltroCampo *frameFiltroLocacaoIni = nullptr, *frameFiltroLocacaoFin = nullptr;
    TframeFiltroDataIniFinH* FrameUltVenda = nullptr;
    TEdicaoData* edDataEstoque = nullptr;
    ui::TRadioGroup *rgOrdenacao = nullptr, *rgPreco = nullptr;
    ui::TComboBox* cbImpostoCST = nullptr;
    ui::TEdit* edCodCST = nullptr;
    ui::TCheckBox *chkUsarCustoAtual = nullptr, *chkAgruparSecao = nullptr, *chkAgruparLocacao = nullptr,
                  *chkAgruparCST = nullptr, *chkConferencia = nullptr, *chkMostrarEstoqueAtual = nullptr,
                  *chkIgnorarInativos = nullptr, *chkMostrarZeradoNegativo = nullptr,
                  *chkMostrarZeradoNegativoInativo = nullptr, *chkMostrarUsoConsumo = nullptr,
                  *chkMostrarAtivoImobilizado = nullptr, *chkMostrarDetalhesSeriacao = nullptr;
    ui::TSpinEdit *edCasasDecimaisQtd = nullptr, *edCasasDecimaisValorUnit = nullptr;
    // Shown only where the older layouts are enabled.
    ui::TCheckBox* chkUsarModeloAntigo = nullptr;

    TStr16Array FProdutos;
    int FSecao = 0, FFornecedor = 0;
    rtl::TDateTime FUltVendaIni = 0, FUltVendaFin = 0;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void chkConferenciaClick();
    void AtualizarInativos();
    void rgPrecoClick();
    void AtualizarCST();
    void chkUsarModeloAntigoClick();
    bool ModeloAntigo() const;

    // The parameters of a run as the controls stand.
    TParametroArray ParametrosRelatorio() const;

private:
    void executarAntigo(bool visualizar);
};

}  // namespace quarv
