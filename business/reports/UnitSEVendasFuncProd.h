/*
 * Declares the selection form of a sales report by seller and product. Frames and check boxes hold
 * the filters and options, the click handlers keep the grouping boxes consistent with their
 * summary boxes, and VisualizaImprime overrides the base form's run step. The frames and boxes are
 * public, so code outside the class can read and set them directly.
 */
#pragma once
// Sales by seller and product ("VendasFuncProd1").
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
}

namespace quarv {

class TDMCadastro;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TFrameFiltroDataHoraIniFin;
class TFrameFiltroVendedor;
class TframeFiltroCampo;
class TframeFiltroCidadeRegiao;
class TframeFiltroProduto;

class TFormSEVendasFuncProd : public TFormMSelecRel {
public:
    explicit TFormSEVendasFuncProd(ui::TComponent* AOwner);
    ~TFormSEVendasFuncProd() override;
    // Null until assigned, like the frames and boxes below; none may be dereferenced before the
    // form has been built.
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroDataHoraIniFin* FramePeriodo = nullptr;
    TframeFiltroProduto *FrameProdutoIni = nullptr, *FrameProdutoFin = nullptr;
    TframeFiltroCampo* FrameColecao = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameEquipe = nullptr, *FrameSecao = nullptr, *FrameFornecedor = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    ui::TCheckBox *chkMostrarProdutos = nullptr, *chkMostrarServicos = nullptr, *chkMostrarComissao = nullptr,
                  *chkAbaterDevolucoes = nullptr, *chkAgruparColecao = nullptr, *chkSimplificadoColecao = nullptr,
                  *chkAgruparCidade = nullptr, *chkSimplificadoCidade = nullptr;
    ui::TGroupBox* gbMostrar = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The rules of the groupings and of their summary forms.
    void chkAgruparClick(ui::TObject* Sender);
    void chkSimplificadoClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::string FCodigoInicial, FCodigoFinal;

private:
    // The vector holds plain pointers, so its own destruction frees none of the modules.
    std::vector<TDMCadastro*> modulos_;
};

}  // namespace quarv
