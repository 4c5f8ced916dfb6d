#pragma once
// The sales by payment method with hours ("VendasFormaPagto1", by term in
// short "VendasFormaPagtoPz1") and the profit of the sales by period
// ("LucroVendaPeriodo1", the items' average cost brought up to date first).
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TFrameFiltroDataHoraIniFin;
class TFrameFiltroFormaPagto;
class TFrameFiltroFuncionario;
class TFrameFiltroVendedor;
class TframeFiltroCidadeRegiao;
class TframeFiltroDataIniFin;

class TFormSEVendasFormaPagto : public TFormMSelecRel {
public:
    explicit TFormSEVendasFormaPagto(ui::TComponent* AOwner);
    ~TFormSEVendasFormaPagto() override;
    TFrameFiltroFormaPagto* FrameFormaPagto = nullptr;
    TFrameFiltroDataHoraIniFin* FramePeriodo = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroCampoEstrangeiro* FramePrazo = nullptr;
    TFrameFiltroFuncionario* FrameFaturador = nullptr;
    ui::TCheckBox *chkAgruparCidadeRegiao = nullptr, *chkAgruparPrazo = nullptr, *chkSimplificado = nullptr,
                  *chkAbaterDevolucoes = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // "Simplificado" only while grouping by term.
    void chkAgruparPrazoClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMCadastro *FDMFormaPagto = nullptr, *FDMPrazos = nullptr;
};

class TFormSELucroVendaPeriodo : public TFormMSelecRel {
public:
    explicit TFormSELucroVendaPeriodo(ui::TComponent* AOwner);
    ~TFormSELucroVendaPeriodo() override;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TEdicaoNumero *edPedidoINI = nullptr, *edPedidoFIN = nullptr;
    ui::TCheckBox* chkServicos = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr, *FrameCliente = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkSimplificadoSecao = nullptr, *chkAgruparFornecedor = nullptr,
                  *chkSimplificadoFornecedor = nullptr, *chkAgruparVendedor = nullptr,
                  *chkSimplificadoVendedor = nullptr, *chkAgruparCliente = nullptr, *chkSimplificadoCliente = nullptr;
    ui::TRadioGroup *rgTipoVenda = nullptr, *rgPrecoAMostrar = nullptr, *rgOrdenacao = nullptr;
    ui::TCheckBox *chkUsarCustoAtual = nullptr, *chkAbaterDevolucoes = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The groupings exclude one another; each "Simplificado" only under its own.
    void chkAgruparClick(ui::TObject* Sender);
    // A chosen seller (customer) leaves nothing to group by.
    void FrameVendedorChange();
    void FrameClienteChange();
    void rgPrecoAMostrarClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    std::vector<TDMCadastro*> modulos_;
};

}  // namespace quarv
