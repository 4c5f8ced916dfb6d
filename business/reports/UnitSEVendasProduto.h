/*
 * Declares two selection forms on one pattern: each derives from TFormMSelecRel, keeps pointers to
 * its filter controls and overrides NovaSelecao and VisualizaImprime. The control pointers are
 * public and start as null, so a method may use them only once they have been assigned. Beside
 * them sit plain members for the chosen period and, in the product form, for lists of products and
 * sellers.
 */
#pragma once
// Sales by product (templates "VendasProduto3", complete, and
// "VendasProduto4", simplified) and sales by period ("VendasPeriodo1").
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TRadioGroup;
}  // namespace ui

namespace quarv {

// Used here only through pointers, so a forward declaration is enough; a source file that calls
// into one of them has to include its header.
class TDMCadastro;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TframeFiltroCidadeRegiao;
class TframeFiltroDataIniFin;
class TframeFiltroFuncionarios;
class TframeFiltroProdutos;

class TFormSEVendasProduto : public TFormMSelecRel {
public:
    explicit TFormSEVendasProduto(ui::TComponent* AOwner);
    ~TFormSEVendasProduto() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TframeFiltroFuncionarios* FrameVendedores = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr, *FrameCliente = nullptr,
                                 *FrameMarca = nullptr, *FrameTransportador = nullptr, *FrameClasse = nullptr,
                                 *FrameEquipe = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr, *chkAgruparCliente = nullptr,
                  *chkAgruparMarca = nullptr, *chkAgruparTransportador = nullptr, *chkAgruparClasse = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    ui::TComboBox* cbUF = nullptr;
    ui::TEdit *edTamIni = nullptr, *edTamFin = nullptr, *edNumeroSerie = nullptr, *edChassi = nullptr;
    ui::TRadioGroup *RGTipoVenda = nullptr, *RGTipoRel = nullptr;
    ui::TCheckBox *chkMostrarSeriacao = nullptr, *chkMostrarProdutos = nullptr, *chkMostrarServicos = nullptr,
                  *chkAbaterDevolucoes = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void RGTipoRelClick();

    // TDateTime counts days from 30 December 1899, so this 0 is that day and not today's date.
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<std::string> FProdutos;
    std::vector<int> FVendedores;

private:
    // Plain pointers: clearing or destroying the vector does not delete the modules it lists.
    std::vector<TDMCadastro*> modulos_;
};

class TFormSEVendasPeriodo : public TFormMSelecRel {
public:
    explicit TFormSEVendasPeriodo(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    ui::TCheckBox *chkAbaterDevolucoes = nullptr, *chkMostrarParcelamento = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

}  // namespace quarv
