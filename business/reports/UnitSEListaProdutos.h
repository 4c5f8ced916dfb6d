#pragma once
// "Listagem de produtos": the product register filtered by section,
// supplier, last purchase, situation, type, stock, profit margin and input
// (template "ListagemProdutos1").
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TEditNumero;
}  // namespace ui

namespace quarv {

class TframeFiltroSecao;
class TframeFiltroFornecedor;
class TframeFiltroDataIniFin;
class TframeFiltroProduto;

class TFormSEListaProdutos : public TFormMSelecRel {
public:
    explicit TFormSEListaProdutos(ui::TComponent* AOwner);
    TframeFiltroSecao* FrameSecao = nullptr;
    TframeFiltroFornecedor* FrameFornecedor = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TCheckBox *chkComEstoque = nullptr, *chkSituacaoAtivo = nullptr, *chkSituacaoInativo = nullptr,
                  *chkMostrarProdutos = nullptr, *chkMostrarServicos = nullptr, *chkOrdenarMargem = nullptr,
                  *chkMLPos = nullptr, *chkMLNeg = nullptr, *chkMLZer = nullptr, *chkMostrarInsumos = nullptr;
    ui::TEditNumero *edMargemInicial = nullptr, *edMargemFinal = nullptr;
    ui::TComboBox* cbTipoMLAExibir = nullptr;
    TframeFiltroProduto* FrameInsumo = nullptr;
    int FSecao = 0, FFornecedor = 0;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

    // A margin below zero ticks "Negativa", above zero "Positiva".
    void MargemChange(ui::TEditNumero& Edit);
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
