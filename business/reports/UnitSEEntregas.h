/*
 * Two selection forms built on TFormMSelecRel let the user filter and group the items still to
 * deliver and the deliveries themselves. Both override NovaSelecao and VisualizaImprime, and keep
 * their filter frames and check boxes as public pointers beside the plain date and product fields.
 * The grouping boxes of each form share one click handler.
 */
#pragma once
// The sale items still to deliver ("Entregas3") and the deliveries made,
// scheduled or under way ("Entregas2").
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
// Forward declarations are enough here because the forms hold pointers only. A source file that
// calls a frame or box must include its full header.
class TCheckBox;
class TComboBox;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TFrameFiltroEntrega;
class TFrameFiltroVendedor;
class TframeFiltroDataIniFin;
class TframeFiltroPedido;
class TframeFiltroPedidos2;
class TframeFiltroProduto;
class TframeFiltroProdutos;

class TFormSEItensAEntregar : public TFormMSelecRel {
public:
    explicit TFormSEItensAEntregar(ui::TComponent* AOwner);
    ~TFormSEItensAEntregar() override;
    // The control pointers of both forms start as null, so none may be used before it has been
    // assigned.
    TframeFiltroDataIniFin* FrameDataVenda = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr, *FrameMarca = nullptr,
                                 *FrameTransportador = nullptr;
    TframeFiltroPedidos2* FramePedidos = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    ui::TCheckBox *chkAgruparCliente = nullptr, *chkAgruparProduto = nullptr, *chkAgruparSecao = nullptr,
                  *chkAgruparFornecedor = nullptr, *chkAgruparMarca = nullptr, *chkAgruparPedido = nullptr;
    ui::TCheckBox *chkMostrarValores = nullptr, *chkMostrarSeriacao = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // At most one grouping box checked.
    void chkAgruparClick(ui::TObject* Sender);
    // Both limits start at 0, the zero value of a TDateTime, so they hold a defined value before
    // any date is chosen.
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<std::string> FProdutos;

private:
    // The vector holds raw pointers, so destroying it does not delete the modules it lists.
    std::vector<TDMCadastro*> modulos_;
};

class TFormSEEntregas : public TFormMSelecRel {
public:
    explicit TFormSEEntregas(ui::TComponent* AOwner);
    ~TFormSEEntregas() override;
    TframeFiltroDataIniFin *FrameDataEntrega = nullptr, *FrameDataVenda = nullptr;
    // "Entrega nº:" with the search of the deliveries register (button or F5).
    TFrameFiltroEntrega* FrameEntrega = nullptr;
    TEdicaoNumero* edNumEntrega = nullptr;
    TframeFiltroPedido* FramePedido = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroProduto* FrameProduto = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameTransportador = nullptr;
    ui::TComboBox* cbSituacao = nullptr;
    ui::TCheckBox *chkAgruparEntrega = nullptr, *chkAgruparCliente = nullptr, *chkAgruparProduto = nullptr,
                  *chkAgruparPedido = nullptr, *chkAgruparSituacao = nullptr;
    ui::TCheckBox *chkMostrarValores = nullptr, *chkMostrarEntregasNaVenda = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void AgruparCheckClick(ui::TObject* Sender);
    void btnPesquisarEntregaClick();
    // Two separate ranges, one by delivery date and one by sale date, matching FrameDataEntrega
    // and FrameDataVenda.
    rtl::TDateTime FEntregaInicial = 0, FEntregaFinal = 0, FVendaInicial = 0, FVendaFinal = 0;
    std::string FProduto;

private:
    TDMCadastro* FDMTransportadores = nullptr;
};

}  // namespace quarv
