/*
 * Declares the selection forms whose fields hold the user's filters between editing and running a
 * report. Their controls are public pointers that start null and are filled by the constructors,
 * while the dates and lists are plain members that the filter frames reach by address. NovaSelecao
 * and VisualizaImprime override the base form's steps for resetting and for running. One class
 * covers both by-product documents, and two thin subclasses fix its mode.
 */
#pragma once
// Service orders and quotations by period ("OrdemServPeriodo1",
// "OrcamentosPeriodo1") and by product ("OrdemServProduto1",
// "OrcamentosProduto1/2").
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

// Forward declarations suffice because the classes below hold only pointers to these types.
class TDMCadastro;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TFrameFiltroVendedor;
class TframeFiltroDataIniFin;
class TframeFiltroFuncionarios;
class TframeFiltroProdutos;

// Service orders by period, with a list of sellers, one client and optional grouping by either.
class TFormSEOrdServ : public TFormMSelecRel {
public:
    explicit TFormSEOrdServ(ui::TComponent* AOwner);
    ui::TRadioGroup* RGRelatorio = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroFuncionarios* FrameVendedores = nullptr;
    ui::TCheckBox *chkAgruparCliente = nullptr, *chkAgruparVendedor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The period frame is given the addresses of these fields, so they must not be replaced by
    // temporaries or moved elsewhere while the form lives.
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<int> FVendedores;
};

// Service orders (TipoDocumento 'S') or quotations ('O') by product.
class TFormSEDocumentosProduto : public TFormMSelecRel {
public:
    TFormSEDocumentosProduto(ui::TComponent* AOwner, bool Orcamentos);
    ~TFormSEDocumentosProduto() override;
    // The forecast frame exists only for quotations and is null for service orders.
    TframeFiltroDataIniFin *FramePeriodo = nullptr, *FramePeriodoPrevisao = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    // Section and supplier are present in both modes, brand only for quotations and team only for
    // service orders.
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr, *FrameMarca = nullptr,
                                 *FrameEquipe = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroFuncionarios* FrameVendedores = nullptr;
    // The grouping boxes are created only for quotations, the two chkMostrar boxes only for
    // service orders. Test for null before using them in shared code.
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr, *chkAgruparCliente = nullptr,
                  *chkAgruparMarca = nullptr, *chkAgruparVendedor = nullptr, *chkMostrarProdutos = nullptr,
                  *chkMostrarServicos = nullptr;
    ui::TRadioGroup* rgTipoRelatorio = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The forecast pair stays 0 for service orders, as no frame is bound to it.
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0, FPrevIni = 0, FPrevFin = 0;
    std::vector<std::string> FProdutos;
    std::vector<int> FVendedores;

private:
    // Set once from the constructor argument, it must keep matching the controls created there.
    bool FOrcamentos;
    // Data modules behind the lookup frames, freed by the destructor.
    std::vector<TDMCadastro*> modulos_;
};

// Fixes the mode to service orders, so callers can create the form with an owner alone.
class TFormSEOrdServProd : public TFormSEDocumentosProduto {
public:
    explicit TFormSEOrdServProd(ui::TComponent* AOwner) : TFormSEDocumentosProduto(AOwner, false) {}
};

// The quotation counterpart, which passes true.
class TFormSEOrcamentosProduto : public TFormSEDocumentosProduto {
public:
    explicit TFormSEOrcamentosProduto(ui::TComponent* AOwner) : TFormSEDocumentosProduto(AOwner, true) {}
};

// Quotations by period, with a second period for the forecast dates and a single seller code.
class TFormSEOrcamentos : public TFormMSelecRel {
public:
    explicit TFormSEOrcamentos(ui::TComponent* AOwner);
    TframeFiltroDataIniFin *FramePeriodo = nullptr, *FramePeriodoPrevisao = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    ui::TCheckBox *chkAgruparVendedor = nullptr, *chkAgruparCliente = nullptr;
    ui::TRadioGroup* rgTipoRel = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0, FPrevIni = 0, FPrevFin = 0;
};

// The goods taken on approval, by period ("CondicionaisPeriodo1") and by
// product ("CondicionaisProduto1"); neither disables its buttons.
class TFormCondicionaisPeriodoSelecao : public TFormMSelecRel {
public:
    explicit TFormCondicionaisPeriodoSelecao(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    ui::TRadioGroup* RGRelatorio = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

// Has no report type choice, unlike the form by period.
class TFormCondicionaisProdutoSelecao : public TFormMSelecRel {
public:
    explicit TFormCondicionaisProdutoSelecao(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    // Filled through the product frame, which holds a pointer to it.
    std::vector<std::string> FProdutos;
};

}  // namespace quarv
