#pragma once
// "Produtos por Tributação - Seleção": the products by the fiscal codes they
// carry (ICMS taxation of the company's state, IPI, PIS and COFINS tax
// situations, CSOSN, NCM and CEST prefixes), grouped by one of them
// (template "ProdTributacao1").
#include <string>

#include "framework/UnitMSelecRel.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TMaskEdit;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TFrameFiltroCampoEstrangeiro;

class TFormSEProdTributacao : public TFormMSelecRel {
public:
    explicit TFormSEProdTributacao(ui::TComponent* AOwner);
    ~TFormSEProdTributacao() override;

    TFrameFiltroCampoEstrangeiro* FrameTributacao = nullptr;
    ui::TComboBox *cbCSTIPI = nullptr, *cbCSTPIS = nullptr, *cbCSTCOFINS = nullptr, *cbCSOSN = nullptr;
    ui::TMaskEdit *edNCM = nullptr, *edCEST = nullptr;
    ui::TEdit *edDescricaoNCM = nullptr, *edDescricaoCEST = nullptr;
    ui::TButton *btnPesquisarNCM = nullptr, *btnPesquisarCEST = nullptr;
    ui::TCheckBox *chkMostrarProdutosSemEstoque = nullptr, *chkMostrarProdutosInativos = nullptr,
                  *chkMostrarQuantidade = nullptr, *chkMostrarValor = nullptr;
    ui::TCheckBox *chkAgruparICMS = nullptr, *chkAgruparIPI = nullptr, *chkAgruparPIS = nullptr,
                  *chkAgruparCOFINS = nullptr, *chkAgruparCSOSN = nullptr, *chkAgruparNCM = nullptr,
                  *chkAgruparCEST = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void edNCMChange();
    void edCESTChange();
    void btnPesquisarNCMClick();
    void btnPesquisarCESTClick();

    // The parameters of a run as the controls stand.
    TParametroArray ParametrosRelatorio() const;

private:
    TDMCadastro *FDMTributacoes = nullptr, *FDMNCM = nullptr, *FDMCEST = nullptr;
    std::vector<ui::TCheckBox*> agrupamentos() const;
};

}  // namespace quarv
